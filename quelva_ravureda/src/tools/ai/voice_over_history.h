#pragma once
// The voice-overs made on this machine and the requests that make them. One
// holder lives as long as the program: a voice-over the merchant paid for
// joins the history when its reply comes, also when the screen that asked
// has gone meanwhile, and every screen open then lists it.
//
// The stored history is the JSON array of a preferences document with a
// journal beside it: a voice-over that comes back adds its line to the
// journal (a few hundred bytes) instead of writing the array anew, and the
// journal is folded into the array, on a worker, when a screen reads the
// history and when it grows past kVoiceHistoryJournalBound. Nothing is ever
// taken out of the array, and lines are only ever added to the journal, so
// the voice-overs of two screens, or an element this version cannot read,
// never shorten the stored list.

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quelva {
class Actions;
}

namespace ravureda {

class PreferencesStore;

// ---- the stored history's files ----------------------------------------

struct VoiceHistoryFiles {
  QString history;
  QString journal;
  QString unreadable;
};
// A journal this long (bytes) is folded into the array after the next voice-over.
inline constexpr qint64 kVoiceHistoryJournalBound = 64 * 1024;
// The files of `preferences`, a copy of the history that an earlier version
// kept in the INI file first written into a file of its own. Throws
// PreferencesException.
[[nodiscard]] VoiceHistoryFiles voiceHistoryFiles(PreferencesStore& preferences);
// Adds the entries' lines to the journal in one write; returns its size
// after it. Throws PreferencesException.
qint64 appendVoiceHistory(const VoiceHistoryFiles& files, const QList<AiVoiceHistoryEntry>& entries);
// The history as stored: the array and then the journal's entries it does
// not hold yet. When the journal has any, they are written into the array
// (a text that is no list kept aside first) and leave the journal; a fold
// cut short leaves them in both, and they are read once. Takes long for a
// long history: for a worker thread. The folds of the program run one at a
// time, and lines added meanwhile stay in the journal. Throws
// PreferencesException.
[[nodiscard]] StoredVoiceHistory foldVoiceHistory(const VoiceHistoryFiles& files);

// ---- the holder ----------------------------------------------------------

// A voice-over request, with what the screen showed when it was sent.
struct VoiceOverRequest {
  // Trimmed; may be empty beside attachments.
  QString text;
  QList<quelva::Attachment> attachments;
  bool enhanceScript = true;
  std::optional<QString> model;
  QString voiceName;
};

// What a finished voice-over's entry records besides its script: the
// screen's choices when the reply arrives.
struct VoiceOverChoices {
  std::optional<QString> modelId;
  std::optional<QString> voiceName;
  bool enhancedScript = true;
};

// How a request ended: the stored entry, or why it failed (none when the
// reply gave no reason), worded when shown.
struct VoiceOverOutcome {
  std::optional<AiVoiceHistoryEntry> entry;
  std::optional<FailureReason> failure;
};

class VoiceOverHistory final : public QObject {
  Q_OBJECT

 public:
  // `actions` outlives the holder. Without `preferences` the history is
  // neither read nor kept beyond the program's run.
  VoiceOverHistory(quelva::Actions& actions, PreferencesStore* preferences, QObject* parent = nullptr);
  ~VoiceOverHistory() override;

  // The asker's choices when the reply arrives; none (the asker has gone):
  // the ones sent.
  using ChoicesNow = std::function<std::optional<VoiceOverChoices>()>;

  // Sends the request. No cancel token: a request the merchant pays for
  // runs to its end. A reply with an address becomes an entry of the
  // history, kept and announced by entryAdded before the outcome returns.
  // A failure of the request itself is thrown.
  QCoro::Task<VoiceOverOutcome> generate(VoiceOverRequest request, ChoicesNow choices);

  // The stored history with the journal folded in, read on a worker; none
  // (the reason logged) when it cannot be read.
  QCoro::Task<std::optional<StoredVoiceHistory>> read();

 signals:
  // A voice-over joined the history, whichever screen asked for it.
  void entryAdded(const AiVoiceHistoryEntry& entry);

 private:
  // The history's files, found once; none (the reason logged) when the
  // store cannot give them.
  const VoiceHistoryFiles* files();
  // Adds the entry's line to the journal, with the lines of earlier
  // voice-overs that could not be written.
  void keep(const AiVoiceHistoryEntry& entry);

  quelva::Actions& actions_;
  PreferencesStore* preferences_;
  std::optional<VoiceHistoryFiles> files_;
  QList<AiVoiceHistoryEntry> unwritten_;
};

}  // namespace ravureda
