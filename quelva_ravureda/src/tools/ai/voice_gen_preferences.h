#pragma once
// The voice-over studio's keys in the preferences store.

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda::voice_gen_preferences {

// The voice-overs made on this machine: one JSON array, oldest first. It
// grows with every voice-over, so it is a document of its own.
inline const PreferenceDocument kVoiceGenHistory{QStringLiteral("voice_gen_history")};
// The voice-overs not yet written into the history's array, one a line (see
// voice_gen_bloc.h).
inline const PreferenceDocument kVoiceGenHistoryJournal{QStringLiteral("voice_gen_history_journal")};
// A stored history that was no JSON list, kept aside before a new list is
// written in its place.
inline const PreferenceDocument kVoiceGenHistoryUnreadable{QStringLiteral("voice_gen_history_unreadable")};

}  // namespace ravureda::voice_gen_preferences
