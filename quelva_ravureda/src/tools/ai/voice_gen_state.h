#pragma once
// What the voice-over studio holds for one visit: the composer's choices,
// the requests sent from it and the voice-overs made on this machine, with
// the pure helpers the screen draws them with (labels, progress, the voice
// table) and the stored form of the history.

#include "quelva/attachments/attachment.h"
#include "quelva/core/date_time.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "timing/clock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <span>

namespace ravureda {

// ---- requests and history -------------------------------------------------

enum class VoiceGenerationTaskStatus { sending, completed, failed };

// The trimmed text; "Voice" when that is empty; past 50 characters its
// first 50 followed by "...".
[[nodiscard]] QString voiceGenShortLabel(const QString& text);

// One press of the generate button that passed the checks.
struct AiVoiceGenerationTaskEntry {
  // The press as microseconds since the epoch.
  QString id;
  VoiceGenerationTaskStatus status = VoiceGenerationTaskStatus::sending;
  // The trimmed script that was sent.
  QString text;
  [[nodiscard]] QString shortLabel() const { return voiceGenShortLabel(text); }
  bool operator==(const AiVoiceGenerationTaskEntry&) const = default;
};

// One voice-over that came back.
struct AiVoiceHistoryEntry {
  QString audioUrl;
  QString text;
  std::optional<QString> modelId;
  std::optional<QString> voiceName;
  bool enhancedScript = false;
  // Local time, when the reply arrived.
  quelva::DateTime createdAt;
  [[nodiscard]] QString shortLabel() const { return voiceGenShortLabel(text); }
  bool operator==(const AiVoiceHistoryEntry&) const = default;
};

// The task card's progress: 0.02375 a second, held at 0.95 from 40 s on.
[[nodiscard]] double voiceGenProgressPercentage(std::chrono::milliseconds elapsed);
// The task card's elapsed time: "7s", "1m 5s", "12m 30s".
[[nodiscard]] QString voiceGenFormatDuration(std::chrono::milliseconds elapsed);

// ---- the stored history ---------------------------------------------------

// The JSON object of an entry, keys in the stored order; "createdAt" in local
// ISO form without zone, milliseconds always and microseconds when set.
[[nodiscard]] quelva::Json voiceHistoryEntryJson(const AiVoiceHistoryEntry& entry);
// Reads one stored element; throws std::runtime_error naming what is wrong.
[[nodiscard]] AiVoiceHistoryEntry voiceHistoryEntryFromJson(const quelva::Json& element);

// The stored array as it was read. Every element is kept as stored, so that
// writing the history back never drops one that this version cannot read.
struct StoredVoiceHistory {
  // The stored text is no JSON array at all (kept in `unreadableText`).
  bool unreadable = false;
  QString unreadableText;
  // The stored array's text as read, which a write extends.
  QString text;
  QList<quelva::Json> elements;
  // One per element: the entry, or none for an element that does not read.
  QList<std::optional<AiVoiceHistoryEntry>> entries;
  // The reasons of the elements (or the text) that did not read.
  QStringList errors;
};
// None (no text stored) reads as an empty history.
[[nodiscard]] StoredVoiceHistory readVoiceHistory(const std::optional<QString>& text);
// What the screen lists, oldest first: the stored entries that read, then
// the entries of this visit that the store does not hold yet.
[[nodiscard]] QList<AiVoiceHistoryEntry> visibleVoiceHistory(const StoredVoiceHistory& stored,
                                                             const QList<AiVoiceHistoryEntry>& visit);

// The voice-overs not yet written into the stored array: one JSON element a
// line, each line added at the end in one write, so that a voice-over never
// rewrites the whole array.
struct VoiceHistoryJournal {
  QList<quelva::Json> elements;
  // The lines that are no JSON (a write cut short), as they were.
  QByteArray unreadableLines;
};
// The journal's lines of `entries`. Each begins with its line break, so that
// a line cut short before it ends there and spoils no other.
[[nodiscard]] QByteArray voiceHistoryJournalLines(const QList<AiVoiceHistoryEntry>& entries);
[[nodiscard]] VoiceHistoryJournal readVoiceHistoryJournal(const QByteArray& bytes);
// Adds to `stored`, in order, the journal's elements it does not hold yet
// (a fold cut short leaves them in both), its text extended by them. A stored
// text that is no list gives way to a fresh list: the caller keeps it aside
// first. Returns whether anything was added.
bool addVoiceHistoryJournal(StoredVoiceHistory& stored, const VoiceHistoryJournal& journal);

// ---- voices ---------------------------------------------------------------

struct VoiceGenVoice {
  const char* name;
  // "Male" or "Female"; only "Male" counts as male.
  const char* gender;
  const char* arabicName;
  // The sample clip's file stem.
  const char* sampleStem;
  [[nodiscard]] QString nameText() const { return QString::fromLatin1(name); }
  [[nodiscard]] bool isMale() const;
};

// The 30 voices, in the menu's order.
[[nodiscard]] std::span<const VoiceGenVoice> voiceGenVoices();
// The first voice of that name, else the first of the table.
[[nodiscard]] const VoiceGenVoice& voiceGenVoiceNamed(const QString& name);
// The Arabic name in Arabic (the name when there is none), the name otherwise.
[[nodiscard]] QString voiceGenShownName(const VoiceGenVoice& voice, bool arabic);
// The voice's sample clip at the speech service's public sample host.
[[nodiscard]] QString voiceGenDemoUrl(const QString& voiceName);
// That host (scheme and host, no trailing "/"): a setting of the deployment.
[[nodiscard]] QString voiceSamplesHost();
void setVoiceSamplesHost(const QString& host);

// The model the price is estimated for when none is chosen.
inline constexpr char kVoiceGenDefaultEstimateModel[] = "gemini-2.5-pro-preview-tts";

// The playback time "mm:ss": whole minutes, at least two digits and not
// wrapped at 60, then the seconds: 0 s "00:00", 65 s "01:05", 3725 s "62:05".
[[nodiscard]] QString voiceGenFormatPosition(std::chrono::milliseconds position);

// What a voice-over file is saved under: the script's first 30 characters,
// then only ASCII letters, digits, "_", "-" and white space, trimmed; else
// "quelva_voice_" and `nowMs`.
[[nodiscard]] QString voiceFileBaseName(const QString& text, qint64 nowMs);

// ---- the screen's state ---------------------------------------------------

struct VoiceGenNotice {
  enum class Kind { none, error, success };
  enum class Text { noText, generationFailed, generated, message, playback, pause, noSound };
  Kind kind = Kind::none;
  Text text = Text::message;
  QString detail;
  // Counts the notices, so that the same one twice is shown twice.
  int serial = 0;
  bool operator==(const VoiceGenNotice&) const = default;
};

struct VoiceGenState {
  QString script;
  // Moves when the holder changes the script (start, a success, a tap on
  // an entry), so that the field takes it; typing does not move it.
  int scriptRevision = 0;
  QList<quelva::Attachment> attachments;
  std::optional<QString> selectedModelId;
  QString selectedVoice = QStringLiteral("Leda");
  bool enhanceScript = true;
  // Oldest first.
  QList<AiVoiceHistoryEntry> history;
  std::optional<QString> selectedHistoryAudioUrl;
  // Requests of this visit, in the order started.
  QList<AiVoiceGenerationTaskEntry> tasks;
  bool isGenerating = false;
  std::optional<timing::SteadyTime> generationStartedAt;
  std::chrono::milliseconds elapsed{0};
  VoiceGenNotice notice;

  // Playback: the address last loaded into the player (the current one),
  // the player's last state, a new source loading, the position and, once
  // known, the length of what was started last.
  std::optional<QString> currentAudioUrl;
  AudioPlayerState playerState = AudioPlayerState::stopped;
  bool isBuffering = false;
  qint64 positionMs = 0;
  std::optional<qint64> durationMs;

  [[nodiscard]] bool isCurrent(const QString& url) const { return currentAudioUrl == url; }
  [[nodiscard]] bool isPlaying(const QString& url) const {
    return isCurrent(url) && playerState == AudioPlayerState::playing;
  }
  [[nodiscard]] bool isPaused(const QString& url) const {
    return isCurrent(url) && playerState == AudioPlayerState::paused;
  }
  [[nodiscard]] bool isLoading(const QString& url) const { return isCurrent(url) && isBuffering; }
  // The row of `url` shows its position and a slider.
  [[nodiscard]] bool showsProgress(const QString& url) const {
    return (isPlaying(url) || isPaused(url)) && durationMs && *durationMs >= 1;
  }

  [[nodiscard]] bool hasActiveTasks() const;
  // The tasks still sending, newest first (the list's first rows).
  [[nodiscard]] QList<AiVoiceGenerationTaskEntry> activeTasksNewestFirst() const;
  bool operator==(const VoiceGenState&) const = default;
};

}  // namespace ravureda
