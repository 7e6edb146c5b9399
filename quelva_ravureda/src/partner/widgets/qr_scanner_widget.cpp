/*
 * Finds QR codes in camera frames or in a picked picture and gives the payload of the first code
 * to whoever awaits the scan. A frame goes from the source to the camera area for display and to
 * the reader, which decodes it on a pool thread; the codes come back to handleDetect on the UI
 * thread, as do those of a picture file. handleDetect either emits scanned, on which the sheet
 * closes with the payload, or reports an error and lets scanning go on. The processing flag keeps
 * a second code out while one is handled.
 */
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"

#include "modules/media/media_module.h"
#include "modules/qr_codes/qr_codes_module.h"
#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_partners_program.h"
#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/on_demand_module.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <chrono>

namespace ravureda {

using namespace std::chrono_literals;

namespace {

const auto& scannerTexts() { return LocaleSettings::instance().currentTranslations().partnersProgram().scanner(); }

// How far the handle must be dragged down to close the sheet, in logical pixels.
constexpr int kScannerDragToClose = 60;
// A picture file is read at most this large on its longer side: a phone
// photo holds a code far larger than the decoder needs.
constexpr int kScannerPictureSide = 1920;

// The default camera through the media module, looked up at each start.
class CameraFrameSource final : public QRFrameSource {
 public:
  // The callbacks given to the camera hold a bare this, so the camera is stopped and released
  // before this object goes.
  ~CameraFrameSource() override { CameraFrameSource::stop(); }

  void start() override {
    // A second start while a camera is held does nothing. After a start that got no camera the
    // pointer is still null, so start can be tried again.
    if (camera_) return;
    quelva_modules::Media* media = systemMedia();
    quelva_modules::CameraCapture::Callbacks callbacks;
    callbacks.frame = [this](const QImage& frame) { emit frameReady(frame); };
    callbacks.started = [this] { emit started(); };
    callbacks.failed = [this](const QString& message) { emit errorOccurred(message); };
    callbacks.torchChanged = [this](bool on) { emit torchChanged(on); };
    camera_ = media != nullptr ? media->newCameraCapture(std::move(callbacks)) : nullptr;
    if (!camera_) {
      emit errorOccurred(scannerTexts().noCamera());
      return;
    }
    // Started after camera_ is set, so a callback that comes during the start finds the camera
    // there: the scanner answers started by asking for the torch, which reads camera_.
    camera_->start();
  }

  void stop() override {
    if (!camera_) return;
    camera_->stop();
    camera_.reset();
  }

  // Webcams rarely have one; the button stays disabled then.
  [[nodiscard]] bool isTorchSupported() const override { return camera_ && camera_->isTorchSupported(); }
  [[nodiscard]] bool isTorchOn() const override { return camera_ && camera_->isTorchOn(); }
  void setTorch(bool on) override {
    // Without a camera isTorchSupported is false, so this also guards the pointer.
    if (isTorchSupported()) camera_->setTorch(on);
  }

 private:
  std::unique_ptr<quelva_modules::CameraCapture> camera_;
};

}  // namespace

std::unique_ptr<QRFrameSource> makeCameraFrameSource() { return std::make_unique<CameraFrameSource>(); }

// False as well when the media module is not there.
bool cameraListed() {
  quelva_modules::Media* media = systemMedia();
  return media != nullptr && media->cameraListed();
}

// Runs on a pool thread for camera frames and on the caller's thread for picture files, so it
// keeps no state. The result is empty for a null image, a missing decoder module or an image in
// which no code is found.
QStringList readQRCodes(const QImage& image) {
  if (image.isNull()) return {};
  // Named so that it lives through the call below, which gets a bare pointer to its pixels.
  const QImage grey =
      image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
  auto* codes = onDemandModule<quelva_modules::QrCodes>();
  if (codes == nullptr) return {};
  // Rows are passed with their real stride, because QImage pads each row to a multiple of four
  // bytes: a grey image 101 pixels wide has rows of 104 bytes. Taking the width as the stride
  // would shift each row against the last.
  return codes->read(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

// ---- reader ------------------------------------------------------------------

QRCodeReader::QRCodeReader(QObject* parent)
    : QObject(parent), watcher_(std::make_unique<QFutureWatcher<QStringList>>()) {
  // Runs on the UI thread once the pool's task has finished. The flag falls before the signal goes
  // out, so a slot connected to read can offer the next image at once.
  connect(watcher_.get(), &QFutureWatcher<QStringList>::finished, this, [this] {
    const QStringList codes = watcher_->future().result();
    reading_ = false;
    emit read(codes);
  });
}

// A read still under way finishes on the pool with its own copy of the image;
// its result goes with the watcher.
QRCodeReader::~QRCodeReader() { watcher_->disconnect(this); }

// Until its result is reported here: the pool's task can end before the UI
// thread hears of it, and a frame taken in between would be read beside it.
bool QRCodeReader::isReading() const { return reading_; }

// Takes one image at a time. An image offered during a read is dropped, not queued, so a slow
// decoder skips frames instead of falling ever further behind the camera. The result tells whether
// the image was taken.
bool QRCodeReader::offer(const QImage& image) {
  if (isReading() || image.isNull()) return false;
  ++taken_;
  reading_ = true;
  // The lambda holds its own QImage, which shares the pixels and keeps them alive after the
  // caller's frame is gone.
  watcher_->setFuture(QtConcurrent::run([image] { return readQRCodes(image); }));
  return true;
}

// ---- camera area ---------------------------------------------------------------

// The live picture with the scan window: the picture around the window
// blurred and darkened, a white frame, a pulsing frame and a moving line;
// the processing layer over everything while a code is handled.
class QRScannerWidget::CameraArea final : public QWidget {
 public:
  explicit CameraArea(QWidget* parent) : QWidget(parent), pulse_(1500ms, this), line_(2200ms, this) {
    setObjectName(QStringLiteral("qrCameraArea"));
    const UiScale& scale = UiScale::instance();
    starting_ = new ProgressSpinner(scale.px(36), this);
    starting_->setColor(Qt::white);
    processingSpinner_ = new ProgressSpinner(scale.px(40), this);
    processingText_ = new QLabel(scannerTexts().processing(), this);
    processingText_->setObjectName(QStringLiteral("qrProcessingText"));
    processingText_->setTextFormat(Qt::PlainText);
    processingText_->setAlignment(Qt::AlignCenter);
    processingText_->setFont(scale.font(currentTheme().textTheme.titleMedium));
    processingText_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Child widgets show along with their parent unless hidden, so the processing layer is
    // switched off before the area first appears.
    setProcessing(false);
    for (AnimationController* run : {&pulse_, &line_}) {
      // Each step of either animation repaints the area, so the frame and the line move even while
      // no camera frames arrive.
      connect(run, &AnimationController::valueChanged, this, [this] { update(); });
      run->repeat();
    }
  }

  // A frame of 1920 x 1080 gives a blurred copy of 80 x 45. Sides under 24 pixels would come out
  // as 0 and make the copy a null image, hence the lower bound of 1.
  void setFrame(const QImage& frame) {
    frame_ = frame;
    // The blur of the surroundings: a small copy drawn large.
    blurred_ = frame.isNull() ? QImage() : frame.scaled(std::max(1, frame.width() / 24), std::max(1, frame.height() / 24),
                                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
  }
  void setRunning(bool running) {
    // The spinner must not come back over the text that says there is no camera.
    starting_->setVisible(!running && !noCamera_);
    update();
  }
  // No camera: the starting spinner gives way to `text`.
  void setNoCamera(const QString& text) {
    // Each call makes a new label; the scanner calls this at most once, from its constructor, when
    // it has no source.
    noCamera_ = new QLabel(text, this);
    noCamera_->setObjectName(QStringLiteral("qrNoCameraText"));
    noCamera_->setTextFormat(Qt::PlainText);
    noCamera_->setAlignment(Qt::AlignCenter);
    noCamera_->setWordWrap(true);
    noCamera_->setFont(UiScale::instance().font(currentTheme().textTheme.titleMedium));
    noCamera_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    starting_->hide();
    placeNoCamera();
  }
  void setProcessing(bool processing) {
    processing_ = processing;
    processingSpinner_->setVisible(processing);
    processingText_->setVisible(processing);
    if (processing) {
      // Both go on top of the area's other children, the picture button among them.
      processingSpinner_->raise();
      processingText_->raise();
    }
    update();
  }
  // A tenth is taken off each side: an area of 400 x 600 has a window of 320 x 480 that starts at
  // 40, 60. The window guides the eye and nothing more, since the reader gets the whole frame and
  // a code outside the window is read too.
  [[nodiscard]] QRect scanWindow() const {
    const int dx = width() / 10;
    const int dy = height() / 10;
    return rect().adjusted(dx, dy, -dx, -dy);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    placeNoCamera();
    const QPoint centre = rect().center();
    starting_->move(centre - starting_->rect().center());
    // Lifted by half its height so that spinner and text together sit near the centre. The text
    // below takes its place from the spinner's new geometry, so the spinner has to move first.
    processingSpinner_->move(centre - processingSpinner_->rect().center() - QPoint(0, processingSpinner_->height() / 2));
    const int gap = UiScale::instance().px(16);
    processingText_->setGeometry(0, processingSpinner_->geometry().bottom() + gap, width(),
                                 processingText_->sizeHint().height());
  }

  // Paints from back to front: black, the blurred picture, the dark veil, the sharp picture in the
  // window, the two frames, the line and last the processing layer. Before the first frame the
  // ground stays black.
  void paintEvent(QPaintEvent*) override {
    const Theme& theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = scale.px(20);
    QPainterPath shape;
    // Square top corners, rounded bottom ones.
    shape.moveTo(0, 0);
    shape.lineTo(width(), 0);
    shape.lineTo(width(), height() - radius);
    shape.quadTo(width(), height(), width() - radius, height());
    shape.lineTo(radius, height());
    shape.quadTo(0, height(), 0, height() - radius);
    shape.closeSubpath();
    painter.setClipPath(shape);
    painter.fillRect(rect(), Qt::black);

    const QRect window = scanWindow();
    if (!frame_.isNull()) {
      const QRect cover = coverRect(frame_.size());
      // The small copy is stretched over the same rectangle as the sharp frame below, so the two
      // line up at the window's edge.
      painter.drawImage(cover, blurred_);
      painter.fillRect(rect(), QColor(0, 0, 0, 90));
      painter.save();
      // Intersected with the rounded outline set above, not put in its place. The restore
      // afterwards brings the full outline back for the frames and the line.
      painter.setClipRect(window, Qt::IntersectClip);
      painter.drawImage(cover, frame_);
      painter.restore();
    }

    const double corner = scale.px(16);
    painter.setBrush(Qt::NoBrush);
    // The pulse: a frame that grows out of the window and fades.
    const double pulse = pulse_.value();
    QColor pulseColor = theme.colorScheme.primary;
    // At a pulse of 0 the frame lies on the window with an opacity of 0.6; at 0.5 it is 5 scaled
    // pixels out with 0.3; at 1 it is 10 out and invisible, so the jump back to 0 does not show
    // its end.
    pulseColor.setAlphaF(0.6 * (1.0 - pulse));
    painter.setPen(QPen(pulseColor, scale.px(2)));
    const double grow = pulse * scale.px(10);
    painter.drawRoundedRect(QRectF(window).adjusted(-grow, -grow, grow, grow), corner + grow, corner + grow);
    painter.setPen(QPen(Qt::white, scale.px(3)));
    painter.drawRoundedRect(QRectF(window), corner, corner);

    // The scan line, down and up again.
    const double phase = line_.value();
    // Folds one run into a way down and a way up: a phase of 0.25 gives 0.5, 0.5 gives 1 at the
    // bottom, and 0.75 gives 0.5 again. Start and end meet at the top, so the repeat has no jump.
    const double travel = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
    // Keeps one corner radius away from the top and bottom, so the line does not run into the
    // rounded corners.
    const double y = window.top() + corner + travel * (window.height() - 2 * corner);
    QLinearGradient gradient(window.left(), y, window.right(), y);
    QColor edge = theme.colorScheme.primary;
    edge.setAlpha(0);
    gradient.setColorAt(0, edge);
    gradient.setColorAt(0.5, theme.colorScheme.primary);
    gradient.setColorAt(1, edge);
    painter.setPen(QPen(QBrush(gradient), scale.px(2)));
    painter.drawLine(QPointF(window.left() + corner, y), QPointF(window.right() - corner, y));

    // Darkens all that is painted above. The spinner and the text are child widgets, painted after
    // this one, and stay bright.
    if (processing_) painter.fillRect(rect(), QColor(0, 0, 0, 178));
  }

 private:
  void placeNoCamera() {
    // Each resize calls this, with or without the label.
    if (!noCamera_) return;
    const QRect window = scanWindow();
    const int inset = UiScale::instance().px(16);
    noCamera_->setGeometry(window.adjusted(inset, inset, -inset, -inset));
  }
  // The frame scaled to cover the whole area, centred.
  [[nodiscard]] QRect coverRect(QSize frame) const {
    // A frame of 1600 x 1200 in an area of 400 x 600 becomes 800 x 600 and starts at x = -200;
    // what sticks out at the sides is clipped away.
    const QSize scaled = frame.scaled(size(), Qt::KeepAspectRatioByExpanding);
    return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
  }

  AnimationController pulse_;
  AnimationController line_;
  QImage frame_;
  QImage blurred_;
  bool processing_ = false;
  ProgressSpinner* starting_;
  ProgressSpinner* processingSpinner_;
  QLabel* processingText_;
  // Set means that there is no camera; setRunning and placeNoCamera read it in that sense.
  QLabel* noCamera_ = nullptr;
};

// ---- scanner screen ----------------------------------------------------------------

QRScannerWidget::QRScannerWidget(std::unique_ptr<QRFrameSource> source, QRScannerOptions options, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), options_(std::move(options)), reader_(new QRCodeReader(this)) {
  setObjectName(QStringLiteral("qrScanner"));
  const UiScale& scale = UiScale::instance();
  const auto& texts = scannerTexts();
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();

  auto* column = new QVBoxLayout(this);
  // The strip at the top is kept free for the handle, which paintEvent draws there.
  // mousePressEvent uses the same 28 pixels, so the two must change together.
  column->setContentsMargins(0, scale.px(28), 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(scale.margins(16, 12, 16, 12));
  close_ = new QToolButton;
  close_->setObjectName(QStringLiteral("qrScannerClose"));
  setThemeRole(close_, ThemeRole::iconButton);
  close_->setToolTip(general.close());
  close_->setIcon(lineIcon(LineIcon::close, Qt::white, scale.px(22)));
  close_->setIconSize(QSize(scale.px(22), scale.px(22)));
  connect(close_, &QToolButton::clicked, this, &QRScannerWidget::closeRequested);
  header->addWidget(close_);
  title_ = new QLabel(texts.title());
  title_->setObjectName(QStringLiteral("qrScannerTitle"));
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignCenter);
  TextStyle titleStyle = currentTheme().textTheme.titleMedium;
  titleStyle.size = 18;
  titleStyle.weight = 600;
  title_->setFont(scale.font(titleStyle));
  title_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  header->addWidget(title_, 1);
  torch_ = new QToolButton;
  torch_->setObjectName(QStringLiteral("qrScannerTorch"));
  setThemeRole(torch_, ThemeRole::iconButton);
  torch_->setIconSize(QSize(scale.px(22), scale.px(22)));
  // The button's look is not touched here; it follows once the source reports torchChanged.
  // Without a source the button is hidden, so the unchecked pointer is not reached by a click.
  connect(torch_, &QToolButton::clicked, this, [this] { source_->setTorch(!source_->isTorchOn()); });
  header->addWidget(torch_);
  column->addLayout(header);

  area_ = new CameraArea(this);
  column->addWidget(area_, 1);

  // A child of the area but in no layout: resizeEvent puts it in the corner.
  picture_ = new QToolButton(area_);
  picture_->setObjectName(QStringLiteral("qrScannerPicture"));
  setThemeRole(picture_, ThemeRole::iconButton);
  picture_->setToolTip(texts.pickPicture());
  picture_->setIcon(lineIcon(LineIcon::image, Qt::white, scale.px(20)));
  picture_->setIconSize(QSize(scale.px(20), scale.px(20)));
  picture_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0, 0, 0, 110); border-radius: %1px; padding: %2px; }")
                              .arg(scale.px(20))
                              .arg(scale.px(10)));
  connect(picture_, &QToolButton::clicked, this, &QRScannerWidget::pickPicture);

  connect(reader_, &QRCodeReader::read, this, &QRScannerWidget::handleDetect);
  if (!source_) {
    // Nothing to start: the picture button is the one way in.
    torch_->hide();
    area_->setNoCamera(texts.noCamera());
    return;
  }
  connect(source_.get(), &QRFrameSource::frameReady, this, [this](const QImage& frame) {
    area_->setFrame(frame);
    // The live picture goes on while a code is handled; just the decoding pauses.
    if (!processing_) reader_->offer(frame);
  });
  connect(source_.get(), &QRFrameSource::started, this, [this] {
    running_ = true;
    area_->setRunning(true);
    // Whether there is a torch can be asked once the camera runs, so the button is drawn anew
    // here.
    renderTorch();
  });
  connect(source_.get(), &QRFrameSource::torchChanged, this, [this] { renderTorch(); });
  connect(source_.get(), &QRFrameSource::errorOccurred, this, &QRScannerWidget::handleError);
  renderTorch();
  // Started once the screen stands, so that an error at once has a window
  // to show its snack bar in.
  QTimer::singleShot(0, this, [this] { source_->start(); });
}

QRScannerWidget::~QRScannerWidget() {
  // The snack bar belongs to the shared queue and is set to stay for a day, so it would otherwise
  // outlast the scanner.
  if (errorSnackBar_ != 0) SnackBarQueue::instance().close(errorSnackBar_);
  if (source_) source_->stop();
}

// Moved from the area's coordinates into those of this widget.
QRect QRScannerWidget::scanWindow() const { return area_->scanWindow().translated(area_->pos()); }

void QRScannerWidget::renderTorch() {
  if (!source_) return;
  const bool on = source_->isTorchOn();
  const UiScale& scale = UiScale::instance();
  torch_->setEnabled(source_->isTorchSupported());
  torch_->setToolTip(on ? scannerTexts().torchOff() : scannerTexts().torchOn());
  // A torch that is on shows as a thicker stroke of the same icon.
  torch_->setIcon(lineIcon(LineIcon::flashlight, Qt::white, scale.px(22), on ? 2.6 : kLineIconStroke));
}

// The flag stops new reads and new codes, the area shows it to the user; both change here
// together.
void QRScannerWidget::setProcessing(bool processing) {
  processing_ = processing;
  area_->setProcessing(processing);
}

// An error with "Invalid" in it, such as "Invalid QR code format", is replaced by the translated
// text for a wrong format; others are shown as they come. The match is case-sensitive, so the
// messages thrown in handleDetect depend on that word.
QString QRScannerWidget::readErrorText(const QString& error) {
  const auto& texts = scannerTexts();
  return texts.readError(error.contains(QLatin1String("Invalid")) ? texts.wrongFormat() : error);
}

// Takes the first code and ignores the rest. The early return matters for a read that was already
// under way when processing began: its result arrives late and is dropped.
void QRScannerWidget::handleDetect(const QStringList& codes) {
  if (processing_) return;
  if (codes.isEmpty() || codes.first().isEmpty()) return;
  setProcessing(true);
  const QString raw = codes.first();
  std::optional<QRCodePayload> payload;
  try {
    // Text in braces is parsed here, so that a failure keeps its own message. Other text goes to
    // fromJsonString, which trims first: a payload with spaces around its braces is still accepted
    // that way.
    if (raw.startsWith(u'{') && raw.endsWith(u'}')) {
      const quelva::Json json = quelva::Json::parse(raw);
      if (!json.isObject() || !json.contains(QStringLiteral("version")) || !json.contains(QStringLiteral("type")) ||
          !json.contains(QStringLiteral("data")))
        throw quelva::FormatException(QStringLiteral("Invalid QR code payload structure"));
      // The keys are known to be there now, but a value of the wrong kind, such as a text as
      // version, still throws here.
      payload = QRCodePayload::fromJson(json);
    } else {
      payload = QRCodePayload::fromJsonString(raw);
      if (!payload) throw quelva::FormatException(QStringLiteral("Invalid QR code format"));
    }
  } catch (const quelva::FormatException& error) {
    handleError(error.message());
    return;
  } catch (const std::exception& error) {
    handleError(QString::fromUtf8(error.what()));
    return;
  }
  // Processing stays on after a good code, so no further code is reported until
  // setProcessing(false) is called.
  emit scanned(*payload);
}

// Serves both bad codes and errors of the frame source. Processing ends first, so the next frame
// is read again while the message still shows.
void QRScannerWidget::handleError(const QString& error) {
  setProcessing(false);
  SnackBarQueue& queue = SnackBarQueue::instance();
  // One read error at a time: the same code still in front of the camera
  // replaces its snack bar rather than queueing another.
  if (errorSnackBar_ != 0) queue.close(errorSnackBar_);
  const Theme& theme = currentTheme();
  SnackBarAction retry;
  retry.label = scannerTexts().retry();
  // The snack bar's action may be pressed after the scanner is gone, so it holds a guarded
  // pointer.
  QPointer<QRScannerWidget> self(this);
  retry.onPressed = [self] {
    if (self) self->setProcessing(false);
  };
  // Stays until dismissed.
  errorSnackBar_ = SnackbarContextX::showSnackBar(this, textContent(readErrorText(error)), std::move(retry),
                                                  theme.colorScheme.errorContainer, std::chrono::hours(24));
}

void QRScannerWidget::pickPicture() {
  const QString path = options_.pickPicture
                           ? options_.pickPicture(this)
                           : QFileDialog::getOpenFileName(this, scannerTexts().pickPicture(), QString(),
                                                          QStringLiteral("*.png *.jpg *.jpeg *.webp *.bmp *.gif"));
  // An empty path means that nothing was chosen; no error is shown then.
  if (!path.isEmpty()) readPictureFile(path);
}

void QRScannerWidget::readPictureFile(const QString& path) {
  // The camera may have read a code while the file dialog was open; that code wins and the picture
  // is left aside.
  if (processing_) return;
  const QImage picture = decodePictureFile(path, kScannerPictureSide).image;
  // Read directly and not through reader_, which turns an image down while it is busy with a
  // camera frame.
  const QStringList codes = picture.isNull() ? QStringList() : readQRCodes(picture);
  if (codes.isEmpty()) {
    // The list is empty in both cases, so the picture itself tells an unreadable file from one
    // without a code.
    handleError(picture.isNull() ? pictureUnreadableText() : scannerTexts().noCodeInPicture());
    return;
  }
  handleDetect(codes);
}

void QRScannerWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int inset = UiScale::instance().px(16);
  const QSize button = picture_->sizeHint();
  // The trailing corner: with an area 400 wide, a button of 40 and an inset of 16 the button
  // starts at 344, and in a right-to-left layout at 16.
  const int x = layoutDirection() == Qt::RightToLeft ? inset : area_->width() - inset - button.width();
  picture_->setGeometry(QRect(QPoint(x, area_->height() - inset - button.height()), button));
  picture_->raise();
}

void QRScannerWidget::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = scale.px(20);
  // Rounded at the top and square at the bottom, the reverse of the camera area, so that together
  // they form one sheet.
  QPainterPath shape;
  shape.moveTo(0, height());
  shape.lineTo(0, radius);
  shape.quadTo(0, 0, radius, 0);
  shape.lineTo(width() - radius, 0);
  shape.quadTo(width(), 0, width(), radius);
  shape.lineTo(width(), height());
  shape.closeSubpath();
  painter.fillPath(shape, Qt::black);
  const QRectF handle((width() - scale.px(40)) / 2.0, scale.px(12), scale.px(40), scale.px(4));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 77));
  painter.drawRoundedRect(handle, scale.px(2), scale.px(2));
}

// The handle's drag: pulled far enough down, the sheet closes.
void QRScannerWidget::mousePressEvent(QMouseEvent* event) {
  // A press below the handle's strip leaves pressY_ empty, so a drag that starts in the picture
  // cannot close the sheet.
  if (event->position().y() < UiScale::instance().px(28)) pressY_ = int(event->position().y());
  QWidget::mousePressEvent(event);
}

void QRScannerWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Measured on release: at a scale of 1, a press at y = 10 closes the sheet when let go at 70 or
  // lower. A shorter pull does nothing, and the start is forgotten either way.
  if (pressY_ && event->position().y() - *pressY_ >= UiScale::instance().px(kScannerDragToClose)) emit closeRequested();
  pressY_.reset();
  QWidget::mouseReleaseEvent(event);
}

// ---- sheet ------------------------------------------------------------------

// Not in an anonymous namespace: the scan's coroutine frame, a type with
// linkage, holds a pointer to it.
class QRScannerSheet final : public ModalOverlay {
 public:
  QRScannerSheet(QWidget* context, std::unique_ptr<QRFrameSource> source, QRScannerOptions options)
      : ModalOverlay(context) {
    setObjectName(QStringLiteral("qrScannerSheet"));
    // A code read closes it with the code at once: nothing is held.
    holdsNoDraft();
    setPlacement(Placement::bottom);
    setPaintsCardSurface(false);
    scanner_ = new QRScannerWidget(std::move(source), std::move(options), card());
    auto* layout = new QVBoxLayout(card());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scanner_);
    connect(scanner_, &QRScannerWidget::scanned, this, [this](const QRCodePayload& payload) {
      // Stored before the dismissal, because whoever waits for closed reads the payload then.
      payload_ = payload;
      dismiss();
    });
    // Closes with payload_ still empty, which the caller sees as no scan.
    connect(scanner_, &QRScannerWidget::closeRequested, this, [this] { dismiss(); });
    fitHeight();
    show();
    raise();
    scanner_->setFocus();
  }

  [[nodiscard]] const std::optional<QRCodePayload>& payload() const { return payload_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    ModalOverlay::resizeEvent(event);
    fitHeight();
  }

 private:
  // 85 % of the screen's height.
  void fitHeight() {
    // An overlay 1000 high gives the scanner 850. A height of 0 is skipped, and resizeEvent sets
    // the value once there is a real one.
    if (height() > 0) scanner_->setFixedHeight(int(height() * 0.85));
  }

  QRScannerWidget* scanner_;
  std::optional<QRCodePayload> payload_;
};

// Completes when the sheet has closed: with the payload after a good scan, empty when the user
// closed it. The options come by value because the coroutine outlives the caller's expression.
QCoro::Task<std::optional<QRCodePayload>> showQRScanner(QWidget* context, QRScannerOptions options) {
  // The source is made before the options are moved into the sheet below. It may be null, and the
  // scanner then offers picture files alone.
  std::unique_ptr<QRFrameSource> source = options.frameSource ? options.frameSource() : openNativeCamera();
  QPointer<QRScannerSheet> sheet(new QRScannerSheet(context, std::move(source), std::move(options)));
  co_await qCoro(sheet.data(), &ModalOverlay::closed);
  // closed() comes before the sheet deletes itself, so its payload is still there.
  std::optional<QRCodePayload> payload = sheet ? sheet->payload() : std::nullopt;
  co_return payload;
}

}  // namespace ravureda

#include "moc_qr_scanner_widget.cpp"
