#pragma once
// The state holder of the voice-over studio: the composer's choices, the
// voice-over request with its task and one-second progress, and the history
// of voice-overs kept in the preferences store. The screen renders its state
// and adds its events.
//
// Only one request runs at a time: a press while one runs is ignored. The
// request runs beside the events, so the selectors stay usable meanwhile; it
// is not cancelled when the screen goes, and its reply then changes nothing.
//
// Playback: one player for the visit plays the voices' samples and the
// voice-overs, one at a time. Presses on play are taken one after another,
// and of those that wait only the latest runs, so the player's source and
// the current address always agree at the end.
//
// The stored history is the JSON array of a preferences document with a
// journal beside it: a voice-over that comes back adds its line to the
// journal (a few hundred bytes) instead of writing the array anew, and the
// journal is folded into the array, on a worker, at the start of a visit and
// when it grows past kVoiceHistoryJournalBound. Nothing is ever taken out of
// the array, so a reply that lands before the first read, or an element
// this version cannot read, never shortens the stored list.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"

#include <QByteArray>

#include <memory>
#include <variant>

namespace quelva {
class Actions;
class HttpClient;
}

namespace ravureda {

class PreferencesStore;

struct VoiceGenServices {
  quelva::Actions* actions = nullptr;
  // None: the history is neither read nor kept.
  PreferencesStore* preferences = nullptr;
  // None: the system player.
  AudioPlayerFactory players;
  // A plain client (no platform headers) for the voice-overs' bytes.
  quelva::HttpClient* downloads = nullptr;
  // A download that grows beyond this is abandoned.
  qint64 maxAudioBytes = 100LL * 1024 * 1024;
};

// The route's extra values.
struct VoiceGenStart {
  std::optional<QString> initialPrompt;
  std::optional<QString> initialStoreId;
  std::optional<QString> initialProductId;
  std::optional<QString> initialStoreName;
  std::optional<QString> initialProductName;
};

namespace voice_gen_event {
struct LoadHistory {};
struct SetScript { QString text; };
struct SetAttachments { QList<quelva::Attachment> attachments; };
struct SetModel { QString modelId; };
// The first offered model, taken only while none is chosen.
struct DefaultModel { QString modelId; };
struct SetVoice { QString name; };
struct SetEnhanceScript { bool on = true; };
struct Generate {};
// Plays, pauses or resumes the address (a sample or a voice-over).
struct PlayAudio { QString url; };
struct PauseAudio {};
struct SeekAudio { qint64 positionMs = 0; };
// A tap on a history row: it is selected and its script goes into the composer.
struct SelectEntry { QString audioUrl; QString text; };
}  // namespace voice_gen_event

using VoiceGenEvent =
    std::variant<voice_gen_event::LoadHistory, voice_gen_event::SetScript, voice_gen_event::SetAttachments,
                 voice_gen_event::SetModel, voice_gen_event::DefaultModel, voice_gen_event::SetVoice,
                 voice_gen_event::SetEnhanceScript, voice_gen_event::Generate, voice_gen_event::PlayAudio,
                 voice_gen_event::PauseAudio, voice_gen_event::SeekAudio, voice_gen_event::SelectEntry>;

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

// The state at the start of a visit: the trimmed prompt (a blank one leaves
// the script empty), then the store and the product as attachments.
[[nodiscard]] VoiceGenState initialVoiceGenState(const VoiceGenStart& start);

class VoiceGenBloc final : public Bloc<VoiceGenState, VoiceGenEvent> {
  Q_OBJECT

 public:
  VoiceGenBloc(VoiceGenServices services, const VoiceGenStart& start, QObject* parent = nullptr);
  ~VoiceGenBloc() override;

  [[nodiscard]] AudioPlayer& player() const { return *player_; }

  // A voice-over's bytes by a plain GET: none for a status other than 200
  // or a body over the limit; other failures are thrown.
  QCoro::Task<std::optional<QByteArray>> fetchAudio(QString url);

 protected:
  QCoro::Task<void> handle(VoiceGenEvent event, Run run) override;

 private:
  void apply(VoiceGenState next) { guard().setState(std::move(next)); }
  void startGenerate();
  QCoro::Task<void> sendGenerate(QString taskId, QString text, QList<quelva::Attachment> attachments, bool enhance,
                                 std::optional<QString> model, QString voice);
  void onTick();
  void listenToPlayer();
  QCoro::Task<void> runPlayback();
  QCoro::Task<void> playAudio(QString url);
  void seedDurationAndPosition();
  // The history's files, found once; none (the reason logged) when the
  // store cannot give them.
  const VoiceHistoryFiles* historyFiles();
  // Folds and reads the store on a worker, then lists it.
  QCoro::Task<void> loadHistory(Run run);
  // Adds this visit's voice-overs not yet kept to the journal.
  void saveHistory();

  VoiceGenServices services_;
  timing::Timer progress_;
  std::optional<VoiceHistoryFiles> files_;
  // The history as last read.
  StoredVoiceHistory stored_;
  // The voice-overs of this visit, oldest first, and how many of them are
  // in the journal.
  QList<AiVoiceHistoryEntry> visit_;
  qsizetype journaled_ = 0;
  std::unique_ptr<AudioPlayer> player_;
  // The latest press on play still waiting, and whether presses are being
  // worked through.
  std::optional<QString> pendingPlay_;
  bool playing_ = false;
  // The player reported the end of a run: position reports it queued before
  // that end come late and are dropped until it plays again.
  bool runEnded_ = false;
};

}  // namespace ravureda
