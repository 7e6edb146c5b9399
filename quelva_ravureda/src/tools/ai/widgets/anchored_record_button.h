#pragma once
// The microphone button placed beside a composer (and as the attachment
// strip's record button): a press lays the recording overlay over it and
// hands the result of that recording to `onRecorded`.

#include "quelva_ravureda/src/tools/ai/widgets/record_audio_overlay.h"

#include <QPointer>
#include <QToolButton>

namespace ravureda {

struct AnchoredRecordButtonOptions {
  // One audio attachment, or none when nothing is to be added.
  RecordOverlayCompletion onRecorded;
  // The side of the square button and of the box the overlay centres on.
  int size = 40;
  int borderRadius = 20;
  // None: "Hold to record" in the current language.
  std::optional<QString> tooltip;
  RecordOverlayParams overlay;
};

class AnchoredRecordButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit AnchoredRecordButton(AnchoredRecordButtonOptions options, QWidget* parent = nullptr);
  ~AnchoredRecordButton() override;

  // The overlay of the press under way, if any.
  [[nodiscard]] RecordAudioOverlay* overlay() const { return overlay_; }

 private:
  void openOverlay();

  AnchoredRecordButtonOptions options_;
  QPointer<RecordAudioOverlay> overlay_;
};

}  // namespace ravureda
