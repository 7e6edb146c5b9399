#pragma once
// The state holder of the voice-over studio: the composer's choices, the
// voice-over request with its task and one-second progress, and the list of
// voice-overs made on this machine. The screen renders its state and adds
// its events.
//
// Only one request runs at a time: a press while one runs is ignored. The
// request runs beside the events, so the selectors stay usable meanwhile. It
// belongs to the history's holder (VoiceOverHistory), which outlives the
// screen: when the screen goes first, the voice-over still joins the
// history, and nothing else of the screen runs.
//
// Playback: one player for the visit plays the voices' samples and the
// voice-overs, one at a time. Presses on play are taken one after another,
// and of those that wait only the latest runs, so the player's source and
// the current address always agree at the end.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/tools/ai/generated_file_saver.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"
#include "quelva_ravureda/src/tools/ai/voice_over_history.h"

#include <QByteArray>

#include <memory>
#include <variant>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class FileShareService;

struct VoiceGenServices {
  // The program's voice-overs and their requests; it outlives the holder.
  // None: nothing is generated or listed.
  VoiceOverHistory* history = nullptr;
  // None: the system player.
  AudioPlayerFactory players;
  // A plain client (no platform headers) for the voice-overs' bytes.
  quelva::HttpClient* downloads = nullptr;
  // A download that grows beyond this is abandoned.
  qint64 maxAudioBytes = 100LL * 1024 * 1024;
  // Where a saved or shared voice-over goes; none: the desktop's save dialog.
  FileShareService* share = nullptr;
  // Where the files handed over are written first; empty: the system's
  // temporary folder.
  QString shareFolder;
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
  // Hands a voice-over's bytes to the merchant as a WAV file named for its
  // script (the save dialog on the desktop).
  QCoro::Task<GeneratedFileHandOver> handOverAudio(QByteArray bytes, QString text, QString subject);

 protected:
  QCoro::Task<void> handle(VoiceGenEvent event, Run run) override;

 private:
  void apply(VoiceGenState next) { guard().setState(std::move(next)); }
  void startGenerate();
  QCoro::Task<void> sendGenerate(QString taskId, VoiceOverRequest request);
  // A voice-over joined the history, this screen's or another's.
  void listEntry(const AiVoiceHistoryEntry& entry);
  void onTick();
  void listenToPlayer();
  QCoro::Task<void> runPlayback();
  QCoro::Task<void> playAudio(QString url);
  void seedDurationAndPosition();
  // Reads the stored history, then lists it.
  QCoro::Task<void> loadHistory(Run run);

  VoiceGenServices services_;
  GeneratedFileSaver files_;
  timing::Timer progress_;
  // The voice-overs that joined the history during this visit, oldest
  // first: a read that ends after them still lists them.
  QList<AiVoiceHistoryEntry> visit_;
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
