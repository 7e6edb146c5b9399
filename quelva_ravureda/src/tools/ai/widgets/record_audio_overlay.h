#pragma once
// The recording circle that a record button lays over itself: it records
// from the microphone at once, shows the input level as a turning wave
// ring, and the next press on the circle stops when released. The recording
// is then offered in the preview dialog; on Attach it is uploaded to
// "/ai/audio" and handed back as one audio attachment.
//
// Only the circle takes presses; everything around it reaches the screen
// below, so the merchant can go on typing while recording. Every path ends
// the overlay once, with the completion called once; an overlay destroyed
// meanwhile (its button gone) calls nothing and drops what was under way.

#include "quelva/attachments/attachment.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva_upload_file.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_preview_dialog.h"
#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QPolygonF>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace quelva {
class FileService;
}

namespace ravureda {

class AnimationController;
class AudioRecorder;

// A level in dB as 0 to 1: -60 dB or below is silence, 0 dB and above full.
[[nodiscard]] double normalizeAmplitude(double db);

// The wave ring in a `size` box: 81 points (the last on the first) around a
// radius of 34 swinging by (0.7 × amplitude + 0.3) × 14 in five bulges
// turned by `phase` (0 to 1 a turn).
[[nodiscard]] QPolygonF wavePoints(double amplitude, double phase, QSizeF size = QSizeF(96, 96));

// Strokes the ring of wavePoints in `box`, 2 wide with round joins.
void paintWaveCircle(QPainter& painter, const QRectF& box, double amplitude, double phase, const QColor& color);

// One recording's result: one audio attachment, or none (Not now, nothing
// usable recorded, a failure).
using RecordOverlayResult = std::optional<QList<quelva::Attachment>>;
using RecordOverlayCompletion = std::function<void(RecordOverlayResult)>;

struct RecordOverlayParams {
  // Where the recording is uploaded; none: the upload fails, and says so.
  quelva::FileService* files = nullptr;
  // None: the process-wide recorder.
  AudioRecorder* recorder = nullptr;
  // Whether the microphone may be used; none: requestMicPermission.
  std::function<QCoro::Task<bool>()> permission;
  RecordAudioPreviewParams preview;
};

inline constexpr timing::Duration kRecordLevelInterval{80};
inline constexpr timing::Duration kRecordOverlayReadWait{600};

class RecordAudioOverlay final : public QWidget {
  Q_OBJECT

 public:
  RecordAudioOverlay(QWidget* anchor, QSize anchorSize, RecordOverlayCompletion onComplete, RecordOverlayParams params);
  ~RecordAudioOverlay() override;

  [[nodiscard]] bool recording() const { return recording_; }
  [[nodiscard]] double amplitude() const { return amplitude_; }
  [[nodiscard]] bool uploading() const { return uploading_; }
  [[nodiscard]] bool ended() const { return ended_; }
  // The preview dialog while it is open.
  [[nodiscard]] RecordAudioPreviewDialog* preview() const { return preview_; }
  // The circle's box in the overlay: the wave ring's while it shows, else
  // the button's.
  [[nodiscard]] QRect hitBox() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  static QCoro::Task<void> startRecording(QPointer<RecordAudioOverlay> self);
  static QCoro::Task<void> stopRecordingAndUpload(QPointer<RecordAudioOverlay> self);
  static QCoro::Task<std::optional<quelva::QuelvaUploadFile>> takeUploadFile(QPointer<RecordAudioOverlay> self);
  void release();
  void completeWithError(const QString& text);
  void end(RecordOverlayResult result);
  void follow();
  [[nodiscard]] bool ringShown() const { return recording_ || amplitude_ > 0; }

  QPointer<QWidget> anchor_;
  QSize anchorSize_;
  RecordOverlayCompletion onComplete_;
  RecordOverlayParams params_;
  AudioRecorder* recorder_;
  bool recording_ = false;
  double amplitude_ = 0;
  bool uploading_ = false;
  bool ended_ = false;
  // A press that began on the circle; its release stops the recording.
  bool pressed_ = false;
  timing::Timer levelTimer_;
  std::optional<QString> recordPath_;
  AnimationController* scale_;
  AnimationController* wavePhase_;
  AnimationController* uploadProgress_;
  QPointer<RecordAudioPreviewDialog> preview_;
  quelva::CancelToken uploadToken_;
};

// Lays a new overlay over the overlay layer of `anchor`, centred on it, and
// returns at once; `onComplete` gets the result after the overlay is gone.
RecordAudioOverlay* showRecordOverlay(QWidget* anchor, QSize anchorSize, RecordOverlayCompletion onComplete,
                                      RecordOverlayParams params = {});

}  // namespace ravureda
