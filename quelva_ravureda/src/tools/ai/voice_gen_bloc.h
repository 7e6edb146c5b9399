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
// The stored history is read again before every write and merged with the
// voice-overs of this visit, so a reply that lands before the first read,
// or an element this version cannot read, never shortens the stored list.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"

#include <variant>

namespace quelva {
class Actions;
}

namespace ravureda {

class PreferencesStore;

struct VoiceGenServices {
  quelva::Actions* actions = nullptr;
  // None: the history is neither read nor kept.
  PreferencesStore* preferences = nullptr;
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
}  // namespace voice_gen_event

using VoiceGenEvent =
    std::variant<voice_gen_event::LoadHistory, voice_gen_event::SetScript, voice_gen_event::SetAttachments,
                 voice_gen_event::SetModel, voice_gen_event::DefaultModel, voice_gen_event::SetVoice,
                 voice_gen_event::SetEnhanceScript, voice_gen_event::Generate>;

// The state at the start of a visit: the trimmed prompt (a blank one leaves
// the script empty), then the store and the product as attachments.
[[nodiscard]] VoiceGenState initialVoiceGenState(const VoiceGenStart& start);

class VoiceGenBloc final : public Bloc<VoiceGenState, VoiceGenEvent> {
  Q_OBJECT

 public:
  VoiceGenBloc(VoiceGenServices services, const VoiceGenStart& start, QObject* parent = nullptr);
  ~VoiceGenBloc() override;

 signals:
  // A voice-over came back: playback of the screen stops.
  void generationCompleted();

 protected:
  QCoro::Task<void> handle(VoiceGenEvent event, Run run) override;

 private:
  void apply(VoiceGenState next) { guard().setState(std::move(next)); }
  void startGenerate();
  QCoro::Task<void> sendGenerate(QString taskId, QString text, QList<quelva::Attachment> attachments, bool enhance,
                                 std::optional<QString> model, QString voice);
  void onTick();
  // Reads the store into stored_; false (with the reason logged) when it
  // cannot be read at all.
  bool readStore();
  void loadHistory(VoiceGenState& next);
  void saveHistory();

  VoiceGenServices services_;
  timing::Timer progress_;
  StoredVoiceHistory stored_;
  // The voice-overs of this visit, oldest first.
  QList<AiVoiceHistoryEntry> visit_;
};

}  // namespace ravureda
