#include "quelva_ravureda/src/config/theme/theme_controller.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/png_bytes.h"
#include "timing/turn_slices.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>

namespace ravureda {

namespace {

// Drawn large: the style sheet scales them down to the indicator's size, so
// they stay sharp at every zoom and pixel density.
constexpr int kImageSize = 64;

// A round-capped line through `points` (fractions of the picture's side),
// written whole or not at all, so that a start beside another one never
// reads half a picture. False when it could not be written.
bool drawStroke(const QColor& color, double width, std::initializer_list<QPointF> points, const QString& path) {
  QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, kImageSize * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath line;
  bool first = true;
  for (const QPointF& point : points) {
    const QPointF at = point * kImageSize;
    if (first) line.moveTo(at);
    else line.lineTo(at);
    first = false;
  }
  painter.drawPath(line);
  painter.end();
  const QByteArray png = pngBytes(image);
  QSaveFile file(path);
  return !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
}

const QString kCheckPicture = QStringLiteral("check.png");
const QString kArrowPicture = QStringLiteral("arrow-down.png");

// Draws the two pictures into `folder` unless they are there already.
bool themePicturesIn(const QString& folder, const Theme& theme) {
  if (QFileInfo::exists(folder + u'/' + kCheckPicture) && QFileInfo::exists(folder + u'/' + kArrowPicture))
    return true;
  return QDir().mkpath(folder) &&
         drawStroke(theme.colorScheme.onPrimary, 0.12, {{0.22, 0.52}, {0.42, 0.72}, {0.78, 0.32}},
                    folder + u'/' + kCheckPicture) &&
         drawStroke(theme.colorScheme.onSurface, 0.1, {{0.25, 0.38}, {0.5, 0.63}, {0.75, 0.38}},
                    folder + u'/' + kArrowPicture);
}

}  // namespace

ThemeController::ThemeController(UiScale& scale, QObject* parent) : QObject(parent), scale_(scale) {
  connect(&scale_, &UiScale::zoomChanged, this, [this] {
    if (theme_) install();
  });
}

ThemeController::~ThemeController() {
  releasePaints();
  releaseCurrentTheme(this);
}

bool ThemeController::installed(const Theme& theme) const {
  return theme_ && theme_->brightness == theme.brightness && theme_->seed == theme.seed &&
         installedZoom_ == scale_.zoom();
}

void ThemeController::adopt(const Theme& theme) {
  theme_ = theme;
  holdCurrentTheme(this, theme);
  drawImages(theme);
}

void ThemeController::apply(const Theme& theme) {
  if (installed(theme)) return;
  // A switch under way ends here.
  ++switchSerial_;
  adopt(theme);
  install();
  releasePaints();
  emit ThemeChanges::instance().changed();
}

void ThemeController::switchTo(const Theme& theme) {
  if (!theme_ || installedZoom_ != scale_.zoom()) return apply(theme);
  if (installed(theme)) return;
  const int serial = ++switchSerial_;
  adopt(theme);
  holdPaints();
  timing::queueTurnSlice([self = QPointer<ThemeController>(this), serial, step = 0]() mutable {
    if (!self || serial != self->switchSerial_) return true;
    return self->switchStep(step++);
  });
}

bool ThemeController::switchStep(int step) {
  switch (step) {
    case 0:
      dropSheet();
      return false;
    case 1:
      setSheet();
      return false;
    default:
      emit ThemeChanges::instance().changed();
      releasePaints();
      return true;
  }
}

void ThemeController::holdPaints() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || !window->updatesEnabled()) continue;
    window->setUpdatesEnabled(false);
    held_.append(window);
  }
}

// Painting again, each held window whole.
void ThemeController::releasePaints() {
  for (const QPointer<QWidget>& window : std::as_const(held_))
    if (window) window->setUpdatesEnabled(true);
  held_.clear();
}

namespace {
// One folder per pair of colours, named after them: the style sheet's
// pictures are cached by path, so other colours must not take the same
// names, and the same colours find the pictures of an earlier start.
QString themePicturesName(const Theme& theme) {
  return QStringLiteral("theme-pictures/%1-%2")
      .arg(theme.colorScheme.onPrimary.rgba(), 8, 16, QLatin1Char('0'))
      .arg(theme.colorScheme.onSurface.rgba(), 8, 16, QLatin1Char('0'));
}

QString themePicturesInCache(const Theme& theme) {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return cache.isEmpty() ? QString() : cache + u'/' + themePicturesName(theme);
}
}  // namespace

// The user's cache folder keeps the pictures from one start to the next;
// where it cannot, the controller's own temporary folder takes them.
QString ThemeController::imageFolder() const {
  if (!theme_) return {};
  const QString cached = themePicturesInCache(*theme_);
  if (!cached.isEmpty() && QFileInfo::exists(cached + u'/' + kArrowPicture)) return cached;
  return images_.filePath(themePicturesName(*theme_));
}

void ThemeController::drawImages(const Theme& theme) {
  const QString cached = themePicturesInCache(theme);
  if (!cached.isEmpty() && themePicturesIn(cached, theme)) return;
  themePicturesIn(images_.filePath(themePicturesName(theme)), theme);
}

void ThemeController::install() {
  dropSheet();
  setSheet();
}

// The style sheet keeps the palette that was current when it was set;
// dropping it first lets the new palette reach every widget.
void ThemeController::dropSheet() {
  const Theme& theme = *theme_;
  installedZoom_ = scale_.zoom();
  qApp->setStyleSheet(QString());
  QApplication::setPalette(theme.palette());
  QApplication::setFont(scale_.font(theme.textTheme.bodyMedium));
}

void ThemeController::setSheet() {
  qApp->setStyleSheet(themeStyleSheet(*theme_, scale_.zoom(), imageFolder()));
  emit themeApplied();
}

}  // namespace ravureda

#include "moc_theme_controller.cpp"
