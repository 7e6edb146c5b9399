/*
 * Runs a microphone button that floats over the anchor widget: it records into a file, lets the
 * user preview the result, uploads it and hands the completion callback either one audio
 * attachment or nothing. startRecording() runs from the event loop once the widget is built, and a
 * press followed by a release leads to stopRecordingAndUpload(), which gets its WAV from
 * takeUploadFile(). These coroutines hold the overlay through a QPointer, because it may be
 * deleted while they are suspended. The flags recording_, uploading_ and ended_ decide what is
 * painted, which input counts and whether the overlay may still show itself. The callback is
 * called from end(), at most once.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_overlay.h"

#include <stdexcept>
#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/audio/audio_recorder.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_upload_io.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ravureda {

namespace {

// Logical lengths, turned into pixels by the interface scale when drawn. The wave has to fit its
// box: base radius 34 plus full depth 14 is 48, exactly half of 96.
constexpr int kRecordCircleBox = 96;
constexpr int kRecordButtonSide = 52;
constexpr int kWavePointCount = 80;
constexpr double kWaveBaseRadius = 34;
constexpr double kWaveDepth = 14;

// Looked up at each call rather than kept, so a message uses the language current when it is
// worded.
const auto& recordOverlayTexts() {
  return LocaleSettings::instance().currentTranslations().app().stores().views().aiTools().recordOverlay();
}
const auto& recordOverlayDialogTexts() {
  return LocaleSettings::instance().currentTranslations().app().stores().views().aiTools().recordAudio();
}

}  // namespace

// Maps -60..0 dB linearly to 0..1: -30 dB gives 0.5, and levels above 0 dB are clamped to 1. The
// negated comparison also sends NaN to 0, which a plain "db <= -60" would let through.
double normalizeAmplitude(double db) {
  if (!(db > -60)) return 0;
  return std::clamp((db + 60) / 60, 0.0, 1.0);
}

// Samples a circle whose radius swells and shrinks five times per turn. Phase 0 and phase 1 give
// the same shape, so a repeating phase animation has no visible jump.
QPolygonF wavePoints(double amplitude, double phase, QSizeF size) {
  QPolygonF points;
  points.reserve(kWavePointCount + 1);
  // Silence still ripples: amplitude 0 gives a swing of 0.3 * 14 = 4.2, amplitude 1 the full 14,
  // so the loudest radius runs from 20 to 48.
  const double swing = (0.7 * amplitude + 0.3) * kWaveDepth;
  const double turn = 2 * std::numbers::pi * phase;
  for (int i = 0; i <= kWavePointCount; ++i) {
    // The last point is computed from 2π too, so it lands on the first.
    const double t = i == kWavePointCount ? 0 : i * 2 * std::numbers::pi / kWavePointCount;
    const double r = kWaveBaseRadius + swing * std::sin(5 * t + turn);
    points.append(QPointF(size.width() / 2 + r * std::cos(t), size.height() / 2 + r * std::sin(t)));
  }
  return points;
}

// The points are computed for a box at the origin, then moved to the given box. The painter's
// state is restored, so the caller's pen and brush survive.
void paintWaveCircle(QPainter& painter, const QRectF& box, double amplitude, double phase, const QColor& color) {
  QPolygonF ring = wavePoints(amplitude, phase, box.size());
  ring.translate(box.topLeft());
  QPainterPath path;
  path.addPolygon(ring);
  path.closeSubpath();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.restore();
}

// Places the overlay on the anchor's overlay layer as its child, fills in the default recorder and
// permission request, and starts the animations. The scale animation runs once; the wave repeats
// and drives follow().
RecordAudioOverlay::RecordAudioOverlay(QWidget* anchor, QSize anchorSize, RecordOverlayCompletion onComplete,
                                       RecordOverlayParams params)
    : QWidget(overlayLayerOf(anchor)), anchor_(anchor), anchorSize_(anchorSize), onComplete_(std::move(onComplete)),
      params_(std::move(params)),
      recorder_(params_.recorder != nullptr ? params_.recorder : &systemAudioRecorder()),
      scale_(new AnimationController(std::chrono::milliseconds(280), this)),
      wavePhase_(new AnimationController(std::chrono::milliseconds(1600), this)),
      uploadProgress_(new AnimationController(std::chrono::milliseconds(800), this)) {
  setObjectName(QStringLiteral("recordAudioOverlay"));
  if (!params_.permission) params_.permission = [] { return requestMicPermission(); };
  const int side = UiScale::instance().px(kRecordCircleBox);
  resize(side, side);
  for (AnimationController* controller : {scale_, wavePhase_, uploadProgress_}) {
    connect(controller, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  }
  // The phase turns for as long as the overlay lives: its frames also keep
  // the circle on its button when the screen below scrolls or resizes.
  connect(wavePhase_, &AnimationController::valueChanged, this, &RecordAudioOverlay::follow);
  scale_->forward();
  wavePhase_->repeat();
  // A button torn down with its screen takes its recording along.
  connect(anchor, &QObject::destroyed, this, &QObject::deleteLater);
  follow();
  raise();
  show();
  // Deferred to the event loop so that the constructor has returned first; otherwise an early
  // failure could reach the completion callback before the caller has its pointer.
  QTimer::singleShot(0, this, [this] { (void)startRecording(this); });
}

// A recordPath_ still set means that the recorder is writing a file nobody has taken over, so it
// is stopped and the file deleted here. takeUploadFile() clears the path first and then cleans up
// by itself. Exceptions are swallowed because one leaving a destructor would end the program.
RecordAudioOverlay::~RecordAudioOverlay() {
  levelTimer_.cancel();
  uploadToken_.cancel();
  if (preview_) preview_->dismiss();
  if (recordPath_) {
    try {
      recorder_->stopFile();
      recorder_->stopCapture();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the overlay is gone, nobody to tell
    }
    QFile::remove(*recordPath_);
  }
}

// The area that takes presses: the whole widget while the ring shows, otherwise the button's
// square in the middle. mousePressEvent() tests against it and follow() builds the window mask
// from it, so the two agree.
QRect RecordAudioOverlay::hitBox() const {
  if (ringShown()) return rect();
  const int side = UiScale::instance().px(kRecordButtonSide);
  QRect box(0, 0, side, side);
  box.moveCenter(rect().center());
  return box;
}

// Centres the overlay on the anchor in the parent's coordinates. With the anchor's corner at (300,
// 200), an anchor size of 40x40 and an overlay side of 96, it moves to (272, 172). An anchor that
// is hidden or scrolled fully out of view hides the overlay too.
void RecordAudioOverlay::follow() {
  if (!anchor_ || parentWidget() == nullptr) return;
  const bool onScreen = anchor_->isVisible() && !anchor_->visibleRegion().isEmpty();
  if (onScreen) {
    const QPoint corner = anchor_->mapTo(parentWidget(), QPoint(0, 0));
    const int half = width() / 2;
    move(corner + QPoint(anchorSize_.width() / 2 - half, anchorSize_.height() / 2 - half));
  }
  // The wave keeps ticking between end() and the actual deletion; without the ended_ check such a
  // tick would show the hidden overlay again.
  if (onScreen != isVisible() && !ended_) setVisible(onScreen);
  // Presses outside the circle's box fall through to the screen below.
  setMask(QRegion(hitBox(), QRegion::Ellipse).united(ringShown() ? QRegion(rect()) : QRegion()));
}

void RecordAudioOverlay::paintEvent(QPaintEvent*) {
  const Theme theme = currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  // Grows from a fifth of full size to full size. The translate, scale, translate sequence below
  // keeps the centre fixed, where scaling alone would pull the drawing towards the top left
  // corner.
  const double grow = 0.2 + 0.8 * easeOutCurve().valueForProgress(scale_->value());
  painter.translate(centre);
  painter.scale(grow, grow);
  painter.translate(-centre);
  if (ringShown()) {
    QColor ring = scheme.primary;
    ring.setAlphaF(0.8);
    const double side = scale.px(kRecordCircleBox);
    painter.save();
    // The ring's lengths are logical: scaled as one with the interface zoom.
    const double zoom = side / kRecordCircleBox;
    painter.translate(centre.x() - side / 2, centre.y() - side / 2);
    painter.scale(zoom, zoom);
    paintWaveCircle(painter, QRectF(0, 0, kRecordCircleBox, kRecordCircleBox), amplitude_, wavePhase_->value(), ring);
    painter.restore();
  }
  const double button = scale.px(kRecordButtonSide);
  const QRectF buttonBox(centre.x() - button / 2, centre.y() - button / 2, button, button);
  const bool active = recording_ || uploading_;
  painter.setPen(Qt::NoPen);
  painter.setBrush(active ? scheme.primaryContainer : scheme.secondaryContainer);
  painter.drawEllipse(buttonBox);
  // The clip keeps the square fills inside the round button. The level rises from the bottom: at
  // progress 0.25 a 52 pixel button is filled 13 pixels high. The progress is a repeating
  // animation, not a count of bytes sent.
  if (uploading_) {
    QPainterPath circle;
    circle.addEllipse(buttonBox);
    painter.save();
    painter.setClipPath(circle);
    QColor back = scheme.surfaceContainerHighest;
    back.setAlphaF(0.6);
    painter.fillRect(buttonBox, back);
    QColor fill = scheme.primary;
    fill.setAlphaF(0.4);
    const double progress = std::clamp(uploadProgress_->value(), 0.0, 1.0);
    painter.fillRect(QRectF(buttonBox.left(), buttonBox.bottom() - progress * button, button, progress * button), fill);
    painter.restore();
  }
  const double icon = scale.px(26);
  const QRectF iconBox(centre.x() - icon / 2, centre.y() - icon / 2, icon, icon);
  paintLineIcon(painter, iconBox, uploading_ ? LineIcon::upload : LineIcon::microphone,
                active ? scheme.primary : scheme.onSurfaceVariant, active ? kLineIconStroke : 1.5);
}

// An ignored press goes on to the parent widget and leaves pressed_ unset, so its release has no
// effect here.
void RecordAudioOverlay::mousePressEvent(QMouseEvent* event) {
  if (!hitBox().contains(event->position().toPoint())) {
    event->ignore();
    return;
  }
  pressed_ = true;
  event->accept();
}

void RecordAudioOverlay::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  release();
}

bool RecordAudioOverlay::event(QEvent* event) {
  // A grab taken away (a popup, a window change) ends the press as a
  // release would.
  if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::TouchCancel) release();
  return QWidget::event(event);
}

// Reached from a mouse release as well as from a lost grab, possibly both for one press; clearing
// pressed_ first makes the second call do nothing.
void RecordAudioOverlay::release() {
  if (!pressed_) return;
  pressed_ = false;
  // Before the recording runs, and while it stops, uploads or previews, a
  // release does nothing.
  if (recording_) (void)stopRecordingAndUpload(this);
}

// Asks for permission, prepares the recorder, then starts the file and the level timer. The
// overlay may be gone after each co_await, so self is checked again before it is used.
QCoro::Task<void> RecordAudioOverlay::startRecording(QPointer<RecordAudioOverlay> self) {
  if (self->recording_ || self->ended_) co_return;
  bool granted = false;
  try {
    granted = co_await self->params_.permission();
  } catch (...) {
    // The request itself failed: no message names this, the overlay still
    // ends with nothing.
    if (self) self->end(std::nullopt);
    co_return;
  }
  if (!self) co_return;
  if (!granted) {
    SnackbarContextX::showErrorSnackBar(self->parentWidget(), recordOverlayDialogTexts().micPermissionRequired());
    self->end(std::nullopt);
    co_return;
  }
  // Taken before the next suspension, so that the capture can still be stopped when the overlay
  // has gone. The recorder must therefore outlive the overlay.
  AudioRecorder& recorder = *self->recorder_;
  try {
    co_await ensureRecorderInitialized(recorder);
    if (!self) {
      recorder.stopCapture();
      co_return;
    }
    const QString path = getRecordPathForNative();
    recorder.startFile(path);
    // Set only once startFile() has succeeded: from here on the destructor is responsible for
    // stopping the recorder and deleting the file.
    self->recordPath_ = path;
    self->recording_ = true;
    self->amplitude_ = 0;
    self->follow();
    self->update();
    RecordAudioOverlay* overlay = self.data();
    // The raw pointer is enough here, since the destructor cancels this timer before the overlay
    // goes.
    self->levelTimer_ = timing::clock().repeating(kRecordLevelInterval, overlay, [overlay] {
      if (!overlay->recording_) return;
      overlay->amplitude_ = normalizeAmplitude(overlay->recorder_->levelDb());
      overlay->update();
    });
  } catch (...) {
    const QString text = recordOverlayTexts().failedStart(errorText(std::current_exception()));
    // The capture may have started before the file failed.
    recorder.stopCapture();
    if (self) {
      SnackbarContextX::showErrorSnackBar(self->parentWidget(), text);
      self->end(std::nullopt);
    }
  }
}

// Stops the recorder and turns its file into an upload. Returns nothing when there is no
// recording, no bytes could be read or they do not convert to WAV, which the caller reports as too
// short; a recorder that fails to stop throws instead.
QCoro::Task<std::optional<quelva::QuelvaUploadFile>> RecordAudioOverlay::takeUploadFile(
    QPointer<RecordAudioOverlay> self) {
  if (!self->recordPath_) co_return std::nullopt;
  const QString path = *self->recordPath_;
  AudioRecorder& recorder = *self->recorder_;
  // Takes the file over from the destructor, which would otherwise stop the recorder again and
  // delete the file while it is being read. The path and recorder were copied out because self may
  // not survive the read.
  self->recordPath_.reset();
  try {
    recorder.stopFile();
    recorder.stopCapture();
  } catch (...) {
    // A half-written recording is of no use to anyone.
    QFile::remove(path);
    throw;
  }
  // The read deletes the file, short or not.
  std::optional<QByteArray> bytes = co_await readRecordingFileBytesAfterStop(path, kRecordOverlayReadWait);
  // If the read has already deleted the file, this merely returns false.
  QFile::remove(path);
  if (!bytes) co_return std::nullopt;
  std::optional<QByteArray> wav = ensurePcm16WavBytes(*bytes);
  if (!wav) co_return std::nullopt;
  quelva::QuelvaUploadFile file{QStringLiteral("audio_") + recordingMillisNow() + QStringLiteral(".wav"), wav->size(),
                                *wav};
  co_return file;
}

// Goes through three stages: taking the file, waiting for the preview's answer, uploading. The
// flags change before the first suspension, so a further release finds recording_ false and cannot
// start a second run.
QCoro::Task<void> RecordAudioOverlay::stopRecordingAndUpload(QPointer<RecordAudioOverlay> self) {
  self->levelTimer_.cancel();
  self->recording_ = false;
  self->uploading_ = true;
  self->uploadProgress_->repeat();
  self->update();
  std::optional<quelva::QuelvaUploadFile> file;
  try {
    file = co_await takeUploadFile(self);
    if (!self) co_return;
    if (!file) {
      self->completeWithError(recordOverlayTexts().tooShort());
      co_return;
    }
    // The button returns to its resting look while the preview is open; the upload look comes back
    // once the user has accepted.
    self->uploading_ = false;
    self->uploadProgress_->setValue(0);
    self->update();
    QPointer<RecordAudioPreviewDialog> preview =
        openRecordAudioPreviewDialog(self->parentWidget(), *file, self->params_.preview);
    self->preview_ = preview;
    if (preview) co_await qCoro(preview.data(), &ModalOverlay::closed);
    if (!self) co_return;
    // A preview that did not open, or is already destroyed, counts as a refusal. One closed
    // without an answer also differs from true, so in each of these cases the overlay ends with
    // nothing.
    const std::optional<bool> answer = preview ? preview->answer() : std::optional<bool>(false);
    self->preview_ = nullptr;
    if (answer != std::optional<bool>(true)) {
      self->end(std::nullopt);
      co_return;
    }
  } catch (...) {
    const QString text = recordOverlayTexts().stopFailed(errorText(std::current_exception()));
    if (self) self->completeWithError(text);
    co_return;
  }
  self->uploading_ = true;
  self->uploadProgress_->repeat();
  self->update();
  try {
    // Without a place to upload to, the recording cannot become an attachment.
    if (self->params_.files == nullptr) throw std::runtime_error("The recording overlay has no file service");
    quelva::FileService& files = *self->params_.files;
    const QString folder = QStringLiteral("/ai/audio");
    quelva::FileService::UploadOptions options;
    // The destructor cancels this token, so removing the overlay also asks a running upload to
    // stop.
    options.cancelToken = self->uploadToken_;
    quelva::FileObject stored = co_await files.upload(std::move(*file), folder, std::move(options));
    if (!self) co_return;
    quelva::AudioAttachment audio;
    audio.value = stored.url();
    audio.label = QString();
    const QList<quelva::Attachment> list{quelva::Attachment(audio)};
    self->end(list);
  } catch (...) {
    // Failures of the upload end here, the missing file service included. With the overlay gone
    // there is nobody to report to, and the text is dropped.
    const QString text = recordOverlayDialogTexts().uploadFailed(errorText(std::current_exception()));
    if (self) self->completeWithError(text);
  }
}

// The message is shown through the parent, because the overlay itself is about to be hidden and
// deleted. The ended_ check prevents a late failure from showing a message after the result was
// delivered.
void RecordAudioOverlay::completeWithError(const QString& text) {
  if (ended_) return;
  uploading_ = false;
  update();
  SnackbarContextX::showErrorSnackBar(parentWidget(), text);
  end(std::nullopt);
}

// Hides the overlay and delivers the result. Deletion is deferred because the callers are
// coroutines that still hold this object on their way out. The callback is moved into a local
// first, so it stays alive even if it destroys the overlay.
void RecordAudioOverlay::end(RecordOverlayResult result) {
  if (ended_) return;
  ended_ = true;
  levelTimer_.cancel();
  hide();
  deleteLater();
  // Called last: the caller may tear down the screen the button is on.
  RecordOverlayCompletion done = std::move(onComplete_);
  if (done) done(std::move(result));
}

// The overlay belongs to the overlay layer and deletes itself when it ends or its anchor is
// destroyed. Callers must not delete it after that, and should keep the pointer in a QPointer if
// they hold on to it.
RecordAudioOverlay* showRecordOverlay(QWidget* anchor, QSize anchorSize, RecordOverlayCompletion onComplete,
                                      RecordOverlayParams params) {
  return new RecordAudioOverlay(anchor, anchorSize, std::move(onComplete), std::move(params));
}

}  // namespace ravureda

#include "moc_record_audio_overlay.cpp"
