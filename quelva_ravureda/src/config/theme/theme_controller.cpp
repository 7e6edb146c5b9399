#include "quelva_ravureda/src/config/theme/theme_controller.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace ravureda {

namespace {

// Drawn large: the style sheet scales them down to the indicator's size, so
// they stay sharp at every zoom and pixel density.
constexpr int kImageSize = 64;

// A round-capped line through `points` (fractions of the picture's side).
void drawStroke(const QColor& color, double width, std::initializer_list<QPointF> points, const QString& path) {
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
  image.save(path, "PNG");
}

}  // namespace

ThemeController::ThemeController(UiScale& scale, QObject* parent) : QObject(parent), scale_(scale) {
  connect(&scale_, &UiScale::zoomChanged, this, [this] {
    if (theme_) install();
  });
}

ThemeController::~ThemeController() { releaseCurrentTheme(this); }

void ThemeController::apply(const Theme& theme) {
  const bool same = theme_ && theme_->brightness == theme.brightness && theme_->seed == theme.seed &&
                    installedZoom_ == scale_.zoom();
  if (same) return;
  theme_ = theme;
  holdCurrentTheme(this, theme);
  drawImages(theme);
  install();
  emit ThemeChanges::instance().changed();
}

// One folder per appearance: the style sheet's pictures are cached by path,
// so the dark pictures must not take the light ones' names.
QString ThemeController::imageFolder() const {
  return images_.filePath(theme_ && theme_->brightness == Brightness::dark ? QStringLiteral("dark")
                                                                         : QStringLiteral("light"));
}

void ThemeController::drawImages(const Theme& theme) {
  const QString folder = imageFolder();
  QDir().mkpath(folder);
  drawStroke(theme.colorScheme.onPrimary, 0.12, {{0.22, 0.52}, {0.42, 0.72}, {0.78, 0.32}},
             folder + QStringLiteral("/check.png"));
  drawStroke(theme.colorScheme.onSurface, 0.1, {{0.25, 0.38}, {0.5, 0.63}, {0.75, 0.38}},
             folder + QStringLiteral("/arrow-down.png"));
}

void ThemeController::install() {
  const Theme& theme = *theme_;
  installedZoom_ = scale_.zoom();
  // The style sheet keeps the palette that was current when it was set;
  // dropping it first lets the new palette reach every widget.
  qApp->setStyleSheet(QString());
  QApplication::setPalette(theme.palette());
  QApplication::setFont(scale_.font(theme.textTheme.bodyMedium));
  qApp->setStyleSheet(themeStyleSheet(theme, scale_.zoom(), imageFolder()));
  emit themeApplied();
}

}  // namespace ravureda

#include "moc_theme_controller.cpp"
