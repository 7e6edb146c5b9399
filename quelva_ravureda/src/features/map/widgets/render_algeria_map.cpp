/*
 * Draws the wilayas and turns pointer, wheel and button input into hover, selection and zoom.
 * calculateBoundaries finds the extent in degrees, updateLayout picks the phase and the fitted map
 * size, and projectPoint turns positions into map pixels, called child space below. transform_
 * carries child space to the widget: painting applies it, hit tests apply its inverse. Buttons,
 * double taps and zooms to a state move the view through animateTransform, drags and the wheel
 * through setViewTransform, which stops a running animation. hovered_ and selected_ are indexes
 * into states_, so they must be cleared whenever that list is replaced.
 */
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_algeria_map.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/features/map/services/algeria_states_service.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QAbstractButton>
#include <QDebug>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleHints>
#include <QTextOption>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ravureda {

namespace {

constexpr std::chrono::milliseconds kMapDefaultDuration{300};
constexpr std::chrono::milliseconds kMapDoubleTapDuration{250};
constexpr std::chrono::milliseconds kMapBounceDuration{100};
constexpr std::chrono::milliseconds kMapStateZoomDuration{400};
constexpr std::chrono::milliseconds kMapResetDuration{500};
// A second press this close to the first tap's release makes a double tap.
constexpr double kMapDoubleTapSlop = 100;
constexpr double kMapButtonSize = 40;
constexpr double kMapButtonGap = 8;
constexpr double kMapButtonInset = 16;
// Label widths are estimated from this rather than measured: a name of ten characters counts as 65
// pixels.
constexpr double kMapLabelCharWidth = 6.5;
constexpr double kMapLabelHeight = 12;

// The toolkit's ease-out-exponential curve.
QEasingCurve mapEaseOutExpo() { return cubicBezierCurve(0.19, 1.0, 0.22, 1.0); }

// The map's transforms only ever scale and translate (no rotation or shear),
// so the tween interpolates the scales and the translation apart.
QTransform mapTweenTransform(const QTransform& from, const QTransform& to, double t) {
  // At t = 0 this gives `from`, at t = 1 `to`; halfway between the scales 1 and 2 it gives 1.5.
  const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
  return QTransform(lerp(from.m11(), to.m11()), lerp(from.m12(), to.m12()), lerp(from.m21(), to.m21()),
                    lerp(from.m22(), to.m22()), lerp(from.dx(), to.dx()), lerp(from.dy(), to.dy()));
}

// Even-odd ray crossing of one ring of projected points.
bool mapPointInPolygon(const QPointF& p, const std::vector<QPointF>& ring) {
  bool inside = false;
  const std::size_t n = ring.size();
  // j trails i by one and starts at the last point, so the closing edge is tested too. With an
  // empty ring n - 1 wraps around, but the loop does not run and j is never used.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const QPointF& a = ring[i];
    const QPointF& b = ring[j];
    // One strict and one non-strict side make a corner lying exactly at the height of p count for
    // one of its two edges, and rule out horizontal edges, so the division never meets zero. For
    // the square from (0, 0) to (10, 10) and p = (5, 5), the edge at x = 10 flips `inside` and the
    // edge at x = 0 does not: the point is inside.
    if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
      inside = !inside;
  }
  return inside;
}

// Three box passes each way, close to a Gaussian of `sigma` pixels, on a
// premultiplied image; the edges count as transparent.
void mapBlurImage(QImage& image, double sigma) {
  const int radius = std::max(1, int(std::lround(sigma)));
  const int width = image.width();
  const int height = image.height();
  std::vector<QRgb> line(std::size_t(std::max(width, height)));
  const auto pass = [&](QRgb* start, int count, int step) {
    // The results overwrite the pixels being read, so the pass works from a copy; otherwise the
    // running sums would take in values already blurred.
    for (int k = 0; k < count; ++k) line[std::size_t(k)] = start[k * step];
    const int window = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    // The sums start with the pixels 0 to radius. Those before the start are missing, yet the
    // divisor stays the full window, which is how the edges count as transparent. With radius 1,
    // the alphas 90, 0, 0 become 30, 30, 0.
    for (int k = 0; k <= radius && k < count; ++k) {
      const QRgb c = line[std::size_t(k)];
      sum[0] += qAlpha(c), sum[1] += qRed(c), sum[2] += qGreen(c), sum[3] += qBlue(c);
    }
    for (int k = 0; k < count; ++k) {
      start[k * step] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
      // The window slides by one: the pixel entering on the right is added and the one leaving on
      // the left taken away, so the cost per pixel does not grow with the radius.
      const int enter = k + radius + 1;
      const int leave = k - radius;
      if (enter < count) {
        const QRgb c = line[std::size_t(enter)];
        sum[0] += qAlpha(c), sum[1] += qRed(c), sum[2] += qGreen(c), sum[3] += qBlue(c);
      }
      if (leave >= 0) {
        const QRgb c = line[std::size_t(leave)];
        sum[0] -= qAlpha(c), sum[1] -= qRed(c), sum[2] -= qGreen(c), sum[3] -= qBlue(c);
      }
    }
  };
  auto* pixels = reinterpret_cast<QRgb*>(image.bits());
  // Rows are stepped by the image's own line length in pixels, not by its width, so padding at the
  // end of a line would be stepped over.
  const int stride = int(image.bytesPerLine() / 4);
  for (int round = 0; round < 3; ++round) {
    for (int y = 0; y < height; ++y) pass(pixels + y * stride, width, 1);
    for (int x = 0; x < width; ++x) pass(pixels + x, height, stride);
  }
}

// A small round button of the map's corner column.
class MapActionButton final : public QAbstractButton {
 public:
  MapActionButton(LineIcon icon, QWidget* parent) : QAbstractButton(parent), icon_(icon) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    UiScale::instance().bind(this, [this] { setFixedSize(UiScale::instance().size(kMapButtonSize, kMapButtonSize)); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme& scheme = currentTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel leaves room inside the widget for the shadow disc, which is drawn one
    // pixel lower.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor shadow = currentTheme().roles.shadow;
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(box.translated(0, 1));
    QColor fill = isDown() ? scheme.secondaryContainer : scheme.primaryContainer;
    if (underMouse() && !isDown()) fill = fill.lighter(104);
    painter.setBrush(fill);
    painter.drawEllipse(box);
    const double side = box.width() * 0.5;
    paintLineIcon(painter, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), icon_,
                  scheme.onPrimaryContainer);
  }
  void enterEvent(QEnterEvent* event) override {
    // paintEvent reads underMouse() for the lighter fill, so entering and leaving both have to ask
    // for a repaint.
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }

 private:
  LineIcon icon_;
};

// The look used when the options bring no style builder. Selection wins over hover: a selected
// state keeps its own fill and a border of 2 while the pointer is on it. The widths are on-screen
// pixels, since paintMapLayer divides them by the scale.
StateStyle mapPlainStyle(bool isHovered, bool isSelected) {
  const ColorScheme& scheme = currentTheme().colorScheme;
  StateStyle style;
  style.fillColor = isSelected ? scheme.secondaryContainer : scheme.surfaceContainerHighest;
  if (isHovered && !isSelected) style.fillColor = scheme.primaryContainer;
  style.borderColor = scheme.outline;
  style.borderWidth = isSelected ? 2 : 1;
  return style;
}

}  // namespace

RenderAlgeriaMap::RenderAlgeriaMap(Options options, QWidget* parent, AlgeriaStatesService* service)
    : QWidget(parent),
      options_(std::move(options)),
      animation_(new AnimationController(kMapDefaultDuration, this)),
      logo_(nullptr),
      message_(new QLabel(this)),
      zoomInButton_(new MapActionButton(LineIcon::plus, this)),
      zoomOutButton_(new MapActionButton(LineIcon::minus, this)),
      resetButton_(new MapActionButton(LineIcon::fitScreen, this)) {
  // Without tracking, Qt sends move events only while a button is held, and hovering would never
  // be noticed.
  setMouseTracking(true);
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  message_->hide();
  zoomInButton_->setObjectName(QStringLiteral("zoomIn"));
  zoomOutButton_->setObjectName(QStringLiteral("zoomOut"));
  resetButton_->setObjectName(QStringLiteral("resetView"));
  connect(zoomInButton_, &QAbstractButton::clicked, this, &RenderAlgeriaMap::zoomIn);
  connect(zoomOutButton_, &QAbstractButton::clicked, this, &RenderAlgeriaMap::zoomOut);
  connect(resetButton_, &QAbstractButton::clicked, this, &RenderAlgeriaMap::resetView);
  bindTexts(this, [this] { applyTexts(); });
  onThemeChanged(this, [this] {
    // The layer's key holds no colours, so a new theme has to drop the key or the cached image
    // would go on showing the old ones.
    layerKey_.reset();
    applyTexts();
    update();
  });
  UiScale::instance().bind(this, [this] { placeButtons(); });

  AlgeriaStatesService& source = service ? *service : AlgeriaStatesService::instance();
  // The outlines come from the application's resources and are read once per
  // process, so they are at hand before the first paint.
  try {
    takeStates(source.loadStatesNow());
  } catch (const quelva::FormatException& error) {
    // A failed load is logged and leaves states_ empty; updateLayout below then settles on the
    // loading phase and shows the logo.
    qWarning().noquote() << "Error loading states: " + error.message();
  }
  updateLayout();
}

// Cuts the tick and done handlers while the members they use still exist.
RenderAlgeriaMap::~RenderAlgeriaMap() { stopTransformAnimation(); }

// Hover and selection are cleared without their signals, because their indexes belong to the old
// list. The bounds are worked out anew since projectPoint depends on them, and the dropped key
// makes the next paint draw the new outlines.
void RenderAlgeriaMap::takeStates(const QList<AlgeriaStateModel>& states) {
  states_ = states;
  hovered_.reset();
  selected_.reset();
  calculateBoundaries();
  layerKey_.reset();
}

void RenderAlgeriaMap::calculateBoundaries() {
  // The extremes start reversed, so the first point sets all four. If no state has a point they
  // stay infinite, the ratio in updateLayout becomes not-a-number, and the phase stays
  // calculatingBounds.
  minLat_ = minLng_ = std::numeric_limits<double>::infinity();
  maxLat_ = maxLng_ = -std::numeric_limits<double>::infinity();
  for (const AlgeriaStateModel& state : std::as_const(states_))
    for (const Polygon& polygon : state.geometry.coordinates)
      for (const Ring& ring : polygon)
        for (const Point& point : ring) {
          minLat_ = std::min(minLat_, point.latitude);
          maxLat_ = std::max(maxLat_, point.latitude);
          minLng_ = std::min(minLng_, point.longitude);
          maxLng_ = std::max(maxLng_, point.longitude);
        }
}

void RenderAlgeriaMap::setPhase(Phase phase) {
  if (phase_ == phase) return;
  phase_ = phase;
  emit phaseChanged(phase);
}

// Works out the phase first, then fits the largest box with the map's ratio into the widget, then
// shows and places the children that suit the phase. For a map of ratio 2, a widget of 300 x 100
// gives a box of 200 x 100, and one of 200 x 200 gives 200 x 100 as well.
void RenderAlgeriaMap::updateLayout() {
  const double width = this->width();
  const double height = this->height();
  viewportSize_ = QSizeF(width, height);
  const double ratio = (maxLng_ - minLng_) / (maxLat_ - minLat_);
  Phase phase = Phase::ready;
  if (states_.isEmpty()) {
    phase = Phase::loading;
  } else if (!std::isfinite(ratio) || !(ratio > 0)) {
    // Reached when the points span no area: no height makes the ratio infinite, no width makes it
    // 0, a single point makes it not-a-number.
    phase = Phase::calculatingBounds;
  } else {
    double w = width;
    double h = height;
    // A box without height is wider than any ratio (W / 0 is infinite).
    if (width / height > ratio) {
      h = height;
      w = ratio * height;
    } else {
      w = width;
      h = width / ratio;
    }
    if (!(w > 0) || !(h > 0)) phase = Phase::zeroSize;
    if (phase == Phase::ready) {
      const QSizeF size(w, h);
      // The projection depends on the map size, which the layer's key does not hold, so a change
      // of it drops the layer here.
      if (size != mapSize_) layerKey_.reset();
      mapSize_ = size;
      // Applies while the view is still untouched, so a later resize leaves a moved view alone.
      // The product works from left to right: centre to the origin, scale, and back. For a box of
      // 200 x 100 and a scale of 2, the centre (100, 50) stays and the corner (0, 0) goes to
      // (-100, -50).
      if (transform_.isIdentity() && options_.initialScale != 1.0) {
        transform_ = QTransform::fromTranslate(-w / 2, -h / 2) *
                     QTransform::fromScale(options_.initialScale, options_.initialScale) *
                     QTransform::fromTranslate(w / 2, h / 2);
      }
    }
  }
  // An empty size switches the geometry off: projectPoint answers (0, 0), indexAt finds nothing,
  // and resetView and zoomToState return at once. It is settled before setPhase, so listeners of
  // phaseChanged see a size that fits the phase.
  if (phase != Phase::ready) mapSize_ = QSizeF();
  setPhase(phase);

  const bool busy = phase == Phase::loading || phase == Phase::calculatingBounds;
  // The logo animates for as long as it lives, so it lives only while shown.
  if (busy && !logo_) {
    logo_ = new QuelvaAnimatedLogo(this);
    logo_->show();
  } else if (!busy && logo_) {
    delete logo_;
    logo_ = nullptr;
  }
  message_->setVisible(phase == Phase::calculatingBounds || phase == Phase::zeroSize);
  for (QAbstractButton* button : {zoomInButton_, zoomOutButton_, resetButton_}) button->setVisible(phase == Phase::ready);
  // Has to follow setPhase, since the message's text and colour depend on the phase, and come
  // before the measuring below, which needs the new text.
  applyTexts();

  const QSize logoSize = logo_ ? logo_->sizeHint() : QSize();
  const int gap = UiScale::instance().px(8);
  const int messageHeight = message_->isVisible() ? message_->heightForWidth(std::max(1, int(width) - 16)) : 0;
  // Logo, gap and message are centred as one stack. With a height of 400, a logo of 100, a gap of
  // 8 and a message of 32, the total is 140, the logo starts at 130 and the message at 238.
  const int total = (busy ? logoSize.height() : 0) + (busy && message_->isVisible() ? gap : 0) + messageHeight;
  int top = (int(height) - total) / 2;
  if (busy) {
    logo_->setGeometry(QRect(QPoint((int(width) - logoSize.width()) / 2, top), logoSize));
    top += logoSize.height() + gap;
  }
  if (message_->isVisible()) message_->setGeometry(8, top, std::max(1, int(width) - 16), messageHeight);
  placeButtons();
  update();
}

// Runs on a change of language, theme or layout, because what it sets depends on all three. The
// buttons show nothing but an icon, so their names for assistive tools are set along with the
// tooltips.
void RenderAlgeriaMap::applyTexts() {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().algeriaMap();
  zoomInButton_->setToolTip(texts.zoomIn());
  zoomOutButton_->setToolTip(texts.zoomOut());
  resetButton_->setToolTip(texts.resetView());
  zoomInButton_->setAccessibleName(texts.zoomIn());
  zoomOutButton_->setAccessibleName(texts.zoomOut());
  resetButton_->setAccessibleName(texts.resetView());
  const ColorScheme& scheme = currentTheme().colorScheme;
  QPalette palette = message_->palette();
  palette.setColor(QPalette::WindowText, phase_ == Phase::zeroSize ? scheme.error : scheme.onSurfaceVariant);
  message_->setPalette(palette);
  message_->setText(phase_ == Phase::zeroSize ? texts.zeroSize() : texts.calculatingBoundaries());
  update();
}

void RenderAlgeriaMap::placeButtons() {
  const UiScale& scale = UiScale::instance();
  const int inset = scale.px(kMapButtonInset);
  const int gap = scale.px(kMapButtonGap);
  const int side = scale.px(kMapButtonSize);
  // The column is filled from the bottom up, with the reset button lowest. With the sizes unscaled
  // and a height of 300, the buttons stand at y = 244, 196 and 148.
  int y = height() - inset - side;
  for (QAbstractButton* button : {resetButton_, zoomOutButton_, zoomInButton_}) {
    button->move(width() - inset - side, y);
    y -= side + gap;
  }
}

// ---- geometry --------------------------------------------------------------

QPointF RenderAlgeriaMap::projectPoint(double latitude, double longitude) const {
  const double w = mapSize_.width();
  const double h = mapSize_.height();
  // Without a map size there is nothing to project onto; the early return also keeps the divisions
  // below away from an empty box.
  if (!(w > 0) || !(h > 0)) return {0, 0};
  const double spanLng = maxLng_ - minLng_;
  const double spanLat = maxLat_ - minLat_;
  const double ratio = spanLng / spanLat;
  double drawW = 0;
  double drawH = 0;
  double left = 0;
  double top = 0;
  // The drawing keeps the map's ratio and a margin of 20 pixels on the side that limits it, and is
  // centred on the other. With 20 by 10 degrees in a box of 200 x 100, the second branch gives a
  // drawing of 160 x 80 at (20, 10).
  if (w / h > ratio) {
    drawH = h - 40;
    drawW = ratio * drawH;
    top = 20;
    left = (w - drawW) / 2;
  } else {
    drawW = w - 40;
    drawH = drawW / ratio;
    left = 20;
    top = (h - drawH) / 2;
  }
  // Longitude counts from the west edge, latitude down from the north edge, because y grows
  // downwards on screen; this keeps north at the top.
  return {left + (longitude - minLng_) / spanLng * drawW, top + (maxLat_ - latitude) / spanLat * drawH};
}

// The longer of the two transformed unit axes. The translation plays no part, so for the
// transforms used here this is the zoom: entries of 1.5 on the diagonal give 1.5.
double RenderAlgeriaMap::scaleOf(const QTransform& m) {
  const double x = m.m11() * m.m11() + m.m12() * m.m12();
  const double y = m.m21() * m.m21() + m.m22() * m.m22();
  return std::sqrt(std::max(x, y));
}

// Takes a point in child space and tries the states in list order, so where outlines overlap the
// earlier one wins. Each ring is tested by itself, so a point in a hole still hits its state, just
// as paintMapLayer fills holes over.
std::optional<int> RenderAlgeriaMap::indexAt(const QPointF& p) const {
  if (mapSize_.isEmpty()) return std::nullopt;
  std::vector<QPointF> projected;
  for (int i = 0; i < states_.size(); ++i) {
    for (const Polygon& polygon : states_[i].geometry.coordinates) {
      for (const Ring& ring : polygon) {
        if (ring.isEmpty()) continue;
        projected.clear();
        projected.reserve(std::size_t(ring.size()));
        for (const Point& point : ring) projected.push_back(projectPoint(point.latitude, point.longitude));
        if (mapPointInPolygon(p, projected)) return i;
      }
    }
  }
  return std::nullopt;
}

std::optional<AlgeriaStateModel> RenderAlgeriaMap::stateAt(const QPointF& mapPoint) const {
  const std::optional<int> index = indexAt(mapPoint);
  if (!index) return std::nullopt;
  return states_[*index];
}

// Looks for an equal record, not the same object, because callers hold copies handed out by
// stateAt or the signals' getters. Of equal records the first is found.
std::optional<int> RenderAlgeriaMap::indexOf(const AlgeriaStateModel& state) const {
  for (int i = 0; i < states_.size(); ++i)
    if (states_[i] == state) return i;
  return std::nullopt;
}

// The box around a state's points in child space, before the view transform. The index must be one
// of states_. Without points the extremes would stay infinite, so a null rectangle is returned,
// which zoomToState tests for.
QRectF RenderAlgeriaMap::boundsOf(int index) const {
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  bool any = false;
  for (const Polygon& polygon : states_[index].geometry.coordinates)
    for (const Ring& ring : polygon)
      for (const Point& point : ring) {
        const QPointF p = projectPoint(point.latitude, point.longitude);
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
        any = true;
      }
  if (!any) return {};
  return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QRectF RenderAlgeriaMap::stateBounds(const AlgeriaStateModel& state) const {
  const std::optional<int> index = indexOf(state);
  return index ? boundsOf(*index) : QRectF();
}

std::optional<AlgeriaStateModel> RenderAlgeriaMap::hoveredState() const {
  if (!hovered_) return std::nullopt;
  return states_[*hovered_];
}

std::optional<AlgeriaStateModel> RenderAlgeriaMap::selectedState() const {
  if (!selected_) return std::nullopt;
  return states_[*selected_];
}

// Returns early when nothing changes, so moving the pointer within one state neither repaints nor
// signals. The new index is stored before the signal, so a listener asking hoveredState() gets the
// new answer.
void RenderAlgeriaMap::setHovered(std::optional<int> index) {
  if (hovered_ == index) return;
  hovered_ = index;
  update();
  emit hoveredStateChanged();
}

void RenderAlgeriaMap::setSelected(std::optional<int> index) {
  if (selected_ == index) return;
  selected_ = index;
  update();
  emit selectedStateChanged();
}

// A code matches the state's number with or without the file's leading zero: "5" finds both "5"
// and "05", while "05" does not find "5". The English and the plain name must match exactly,
// including case. The first match in list order is returned.
std::optional<AlgeriaStateModel> RenderAlgeriaMap::findStateByCode(const QString& code) const {
  const QString padded = QStringLiteral("0") + code;
  for (const AlgeriaStateModel& state : states_) {
    const Properties& p = state.properties;
    const QString ref = p.ref.value_or(QString());
    if (ref == code || ref == padded || p.nameEn.value_or(QString()) == code || p.name.value_or(QString()) == code)
      return state;
  }
  return std::nullopt;
}

// ---- view changes ----------------------------------------------------------

void RenderAlgeriaMap::restyle() {
  // The key knows nothing of styles; dropping it is what makes the next paint ask the style
  // builder again.
  layerKey_.reset();
  update();
}

void RenderAlgeriaMap::restyle(StateStyleBuilder builder) {
  options_.styleBuilder = std::move(builder);
  restyle();
}

// The animation is stopped first, or its next tick would overwrite the transform set here. That
// holds even when the transform is the current one. Drags and the wheel come through here.
void RenderAlgeriaMap::setViewTransform(const QTransform& transform) {
  stopTransformAnimation();
  if (transform_ == transform) return;
  transform_ = transform;
  update();
  emit transformChanged();
}

// The tick connection doubles as the running flag: animateTransform sets it, and both stopping and
// finishing clear it.
bool RenderAlgeriaMap::isAnimating() const { return bool(animationTick_); }

void RenderAlgeriaMap::stopTransformAnimation() {
  // The handlers are cut before the controller stops, so nothing it may signal while stopping can
  // move the view or jump it to the target.
  QObject::disconnect(animationTick_);
  QObject::disconnect(animationDone_);
  animationTick_ = {};
  animationDone_ = {};
  animation_->stop();
}

void RenderAlgeriaMap::animateTransform(const QTransform& target, std::chrono::milliseconds duration) {
  // A new animation cuts the running one off where it stands.
  stopTransformAnimation();
  // Set back to zero while no handler is connected, so the reset does not move the view. The start
  // is the current transform, which lets an interrupted animation carry on without a jump.
  animation_->setValue(0);
  animation_->setDuration(duration);
  animationFrom_ = transform_;
  animationTo_ = target;
  animationTick_ = connect(animation_, &AnimationController::valueChanged, this, [this](double value) {
    static const QEasingCurve curve = mapEaseOutExpo();
    transform_ = mapTweenTransform(animationFrom_, animationTo_, curve.valueForProgress(value));
    update();
    emit transformChanged();
  });
  animationDone_ = connect(animation_, &AnimationController::finished, this, [this] {
    QObject::disconnect(animationTick_);
    QObject::disconnect(animationDone_);
    animationTick_ = {};
    animationDone_ = {};
    // The curve and the interpolation may end a rounding error away from the target, so the exact
    // transform is set at the end. The connections are already cleared by then, so a listener of
    // this last signal sees isAnimating() false.
    if (transform_ != animationTo_) {
      transform_ = animationTo_;
      update();
      emit transformChanged();
    }
  });
  animation_->forward();
}

QPointF RenderAlgeriaMap::viewportCenterInChildSpace() const {
  const QPointF mapCenter(mapSize_.width() / 2, mapSize_.height() / 2);
  // A transform that cannot be inverted has no way back from the screen, so the map's own centre
  // stands in.
  if (transform_.determinant() == 0) return mapCenter;
  const QPointF center = viewportSize_.width() > 0 && viewportSize_.height() > 0
                             ? QPointF(viewportSize_.width() / 2, viewportSize_.height() / 2)
                             : mapCenter;
  // With a scale of 2 and a shift of (-100, -50), the middle (100, 50) of a 200 x 100 widget maps
  // back to (100, 50).
  return transform_.inverted().map(center);
}

// Scales by `factor` about the child-space point `c`, which keeps its place
// on screen.
static QTransform mapZoomedAbout(const QTransform& current, const QPointF& c, double factor) {
  // The three left factors are applied first and leave c where it is, so `current` then puts it at
  // its old place on screen. With c = (100, 50) and a factor of 2, the point (110, 50) moves to
  // (120, 50) before `current` applies.
  return QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(factor, factor) *
         QTransform::fromTranslate(c.x(), c.y()) * current;
}

void RenderAlgeriaMap::applyZoom(double factor) {
  const QPointF c = viewportCenterInChildSpace();
  const double s = scaleOf(transform_);
  // The limit is put on the resulting scale, not on the factor. With a largest scale of 10, going
  // from 9.5 by 1.1 would give 10.45, so the factor becomes 10 / 9.5. The scale is read as it
  // stands, so a press during an animation builds on the scale reached so far.
  const double applied = std::clamp(s * factor, options_.minScale, options_.maxScale) / s;
  animateTransform(mapZoomedAbout(transform_, c, applied), kMapDefaultDuration);
}

// Shows that a zoom limit is reached: a slight scaling, then the way back to the transform held at
// the start. The factor is applied before that transform, so the map's origin keeps its place
// here, unlike in applyZoom.
void RenderAlgeriaMap::bounce(double factor) {
  const QTransform rest = transform_;
  animateTransform(QTransform::fromScale(factor, factor) * rest, kMapBounceDuration);
  // The timer dies with the element, so the way back never reaches a deleted map.
  bounceBack_ = timing::clock().singleShot(kBounceBackDelay, this, [this, rest] {
    animateTransform(rest, kMapBounceDuration);
  });
}

void RenderAlgeriaMap::zoomIn() {
  const double s = scaleOf(transform_);
  if (std::isnan(s) || s >= options_.maxScale) {
    bounce(1.02);
    return;
  }
  // Steps get smaller when zoomed in far: a scale of 2 goes to 2.4, a scale of 10 to 11, if the
  // limit allows.
  applyZoom(s > 8 ? 1.1 : 1.2);
}

void RenderAlgeriaMap::zoomOut() {
  const double s = scaleOf(transform_);
  if (s > options_.minScale) {
    // From 0.6 upwards a step undoes one of 1.2; below that it is finer, so 0.6 goes to 0.5 and
    // 0.55 also goes to 0.5. applyZoom keeps the result above the smallest scale.
    applyZoom(s >= 0.6 ? 1 / 1.2 : 1 / 1.1);
    return;
  }
  bounce(0.98);
}

// Goes back to the initial scale about the centre of the map box, the same transform updateLayout
// gives an untouched view. The selection stays.
void RenderAlgeriaMap::resetView() {
  if (mapSize_.isEmpty()) return;
  const double w = mapSize_.width();
  const double h = mapSize_.height();
  const double k = options_.initialScale;
  animateTransform(QTransform::fromTranslate(-w / 2, -h / 2) * QTransform::fromScale(k, k) *
                       QTransform::fromTranslate(w / 2, h / 2),
                   kMapResetDuration);
}

void RenderAlgeriaMap::zoomToState(int index) {
  if (mapSize_.isEmpty()) return;
  const QRectF b = boundsOf(index);
  // A wilaya without points has no box to zoom to: the view stays.
  if (b.isNull()) return;
  const double w = mapSize_.width();
  const double h = mapSize_.height();
  // A tenth of the shorter side is kept free at both ends. For a map of 200 x 100 that takes 20
  // off each dimension, so a state of 30 x 20 allows the scales 6 and 4, and the smaller one, 4,
  // fits it whole.
  const double pad = 2 * 0.1 * std::min(w, h);
  const double scale = std::clamp(std::min((w - pad) / b.width(), (h - pad) / b.height()), options_.minScale,
                                  options_.maxScale);
  const QPointF c = b.center();
  // The shift brings the state's centre to the centre of the map box: with the scale 4 and a
  // centre of (50, 40) it is (-100, -110), and (50, 40) lands on (100, 50).
  animateTransform(QTransform(scale, 0, 0, scale, w / 2 - c.x() * scale, h / 2 - c.y() * scale),
                   kMapStateZoomDuration);
}

// Selects and zooms at once, without the onStateTap callback. A state that is not in the list
// changes nothing.
void RenderAlgeriaMap::animateToState(const AlgeriaStateModel& state) {
  const std::optional<int> index = indexOf(state);
  if (!index) return;
  setSelected(index);
  zoomToState(*index);
}

// Runs when the double-tap timeout has passed. A tap beside the states clears the selection. A tap
// on a state selects it and tells the callback; the zoom follows at once if the state was selected
// before, otherwise after a delay.
void RenderAlgeriaMap::handleTap(const QPointF& mapPoint) {
  const std::optional<int> found = indexAt(mapPoint);
  if (!found) {
    if (selected_) setSelected(std::nullopt);
    return;
  }
  // Has to be read before setSelected, which would make the comparison true for any tap on a
  // state.
  const bool wasSelected = selected_ == found;
  setSelected(found);
  // The callback may rebuild its caller and so delete this element.
  QPointer<RenderAlgeriaMap> alive(this);
  if (options_.onStateTap) options_.onStateTap(states_[*found]);
  if (!alive) return;
  if (wasSelected) {
    zoomToState(*found);
    return;
  }
  const int index = *found;
  tapZoom_ = timing::clock().singleShot(kTapZoomDelay, this, [this, index] {
    // The list may have been replaced by a shorter one during the delay, so the index is checked
    // again.
    if (index < states_.size()) zoomToState(index);
  });
}

// Doubles the scale about the pressed point, up to the limit: from 6 with a largest scale of 10
// the target is 10. At the limit it does nothing, without the bounce of the button.
void RenderAlgeriaMap::handleDoubleTap(const QPointF& mapPoint) {
  const double s = scaleOf(transform_);
  if (s >= options_.maxScale) return;
  const double target = std::min(2 * s, options_.maxScale);
  animateTransform(mapZoomedAbout(transform_, mapPoint, target / s), kMapDoubleTapDuration);
}

// ---- pointer ---------------------------------------------------------------

void RenderAlgeriaMap::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || phase_ != Phase::ready) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPointF position = event->position();
  pressed_ = true;
  panning_ = false;
  pressPosition_ = position;
  // The transform at the press is the fixed base of a drag, so pointer moves do not add up
  // rounding errors.
  pressTransform_ = transform_;
  pressWasDoubleTap_ = false;
  // An active timer means the first tap is still waiting for its timeout, so this press comes in
  // time. The double tap acts on the press; the flag keeps the release that follows from starting
  // another tap.
  if (pendingTap_.isActive() && QLineF(position, pendingTapPosition_).length() <= kMapDoubleTapSlop) {
    // The second press within the timeout: the first tap was half of a double tap.
    pendingTap_.cancel();
    pressWasDoubleTap_ = true;
    handleDoubleTap(transform_.inverted().map(position));
  }
  event->accept();
}

void RenderAlgeriaMap::mouseDoubleClickEvent(QMouseEvent* event) {
  // Double taps are told from the press times on the process clock (above),
  // so Qt's own double click is only a second press here, or nothing when
  // that press came as well and already made the double tap.
  if (pressed_ && pressWasDoubleTap_) {
    event->accept();
    return;
  }
  mousePressEvent(event);
}

void RenderAlgeriaMap::mouseMoveEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  if (pressed_ && (event->buttons() & Qt::LeftButton)) {
    // Below the platform's drag distance the press still counts as a tap, so a slightly shaky
    // click selects. The distance is the sum of both offsets: 4 across and 6 down make 10.
    // Starting a drag also drops an earlier tap that is still waiting.
    if (!panning_ && (position - pressPosition_).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
      panning_ = true;
      pendingTap_.cancel();
      setCursor(Qt::ClosedHandCursor);
    }
    if (panning_) {
      const QPointF delta = position - pressPosition_;
      // The shift comes after the press transform and is therefore in screen pixels: the map
      // follows the pointer one to one at any zoom.
      setViewTransform(pressTransform_ * QTransform::fromTranslate(delta.x(), delta.y()));
    }
    event->accept();
    return;
  }
  if (phase_ == Phase::ready && event->buttons() == Qt::NoButton)
    setHovered(indexAt(transform_.inverted().map(position)));
  QWidget::mouseMoveEvent(event);
}

void RenderAlgeriaMap::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  if (panning_) {
    panning_ = false;
    unsetCursor();
  } else if (!pressWasDoubleTap_) {
    const QPointF position = event->position();
    // Mapped now rather than when the timer fires, because the view may have moved by then and the
    // same screen position would hit another state.
    const QPointF mapPoint = transform_.inverted().map(position);
    pendingTapPosition_ = position;
    // A tap counts once no second press has followed it in time.
    pendingTap_ = timing::clock().singleShot(kDoubleTapTimeout, this, [this, mapPoint] { handleTap(mapPoint); });
  }
  pressWasDoubleTap_ = false;
  event->accept();
}

void RenderAlgeriaMap::leaveEvent(QEvent* event) {
  setHovered(std::nullopt);
  QWidget::leaveEvent(event);
}

void RenderAlgeriaMap::wheelEvent(QWheelEvent* event) {
  if (phase_ != Phase::ready) {
    QWidget::wheelEvent(event);
    return;
  }
  // Qt reports 120 for one notch of a usual wheel, and finer devices send parts of it. A whole
  // notch scales by 1.2, half a notch by the square root of that, about 1.095.
  const double steps = event->angleDelta().y() / 120.0;
  const double s = scaleOf(transform_);
  // Written as a negated comparison so that a scale that is not a number is turned away too.
  if (steps == 0 || !(s > 0)) return;
  const double target = std::clamp(s * std::pow(1.2, steps), options_.minScale, options_.maxScale);
  // The child-space point under the pointer becomes the fixed point of the zoom, so the map grows
  // or shrinks around the pointer. The change is immediate, not animated.
  const QPointF anchor = transform_.inverted().map(event->position());
  setViewTransform(mapZoomedAbout(transform_, anchor, target / s));
  event->accept();
}

void RenderAlgeriaMap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateLayout();
}

void RenderAlgeriaMap::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutDirectionChange) update();
  QWidget::changeEvent(event);
}

// ---- painting --------------------------------------------------------------

void RenderAlgeriaMap::paintEvent(QPaintEvent*) {
  if (phase_ != Phase::ready) return;
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  // The outlines are drawn into an image that is reused until one of these values changes, so
  // other repaints only copy it. Theme, styles, states and map size are not part of the key:
  // whoever changes them must reset layerKey_.
  LayerKey key{transform_, hovered_, selected_, size(), ratio};
  if (!layerKey_ || !(*layerKey_ == key)) {
    // The image is sized in device pixels and told its ratio, so the layer is drawn in logical
    // units yet stays sharp: 300 x 200 at a ratio of 2 makes 600 x 400.
    layer_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer_.setDevicePixelRatio(ratio);
    layer_.fill(Qt::transparent);
    QPainter layerPainter(&layer_);
    paintMapLayer(layerPainter);
    layerKey_ = key;
  }
  painter.drawImage(QPointF(0, 0), layer_);
  // Labels and attribution are drawn on top of the layer at each paint, so a change of language
  // needs a repaint but no new layer.
  if (options_.showLabels) paintLabels(painter);
  paintAttribution(painter);
}

// States are painted in list order, so the border and shadow of a later one lie over its earlier
// neighbours. The style builder is asked once per state whenever the layer is drawn.
void RenderAlgeriaMap::paintMapLayer(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(transform_);
  const double scale = scaleOf(transform_);
  const qreal ratio = painter.device()->devicePixelRatioF();
  for (int i = 0; i < states_.size(); ++i) {
    const AlgeriaStateModel& state = states_[i];
    const bool isHovered = hovered_ == i;
    const bool isSelected = selected_ == i;
    const StateStyle style = options_.styleBuilder ? options_.styleBuilder(this, state, isHovered, isSelected)
                                                   : mapPlainStyle(isHovered, isSelected);
    // The painter's transform also widens pens, so the width is divided beforehand: a border of 2
    // at scale 4 is drawn as 0.5 and shows as 2 pixels.
    QPen stroke(style.borderColor, style.borderWidth / scale);
    stroke.setJoinStyle(Qt::RoundJoin);
    for (const Polygon& polygon : state.geometry.coordinates) {
      for (const Ring& ring : polygon) {
        if (ring.isEmpty()) continue;
        // Each ring is a path of its own: holes are filled over, not cut out.
        QPainterPath path;
        path.moveTo(projectPoint(ring.front().latitude, ring.front().longitude));
        for (qsizetype k = 1; k < ring.size(); ++k) path.lineTo(projectPoint(ring[k].latitude, ring[k].longitude));
        path.closeSubpath();
        // A fully transparent shadow is skipped, which saves an image and a blur per ring. The
        // offset is added before the view transform and so grows with the zoom, while the blur
        // keeps its on-screen size.
        if (style.shadow && style.shadow->color.alpha() > 0) {
          // The blur, given in on-screen pixels, is drawn in device pixels
          // after the transform, which is what dividing by the scale keeps.
          const QPainterPath onScreen = transform_.map(path.translated(style.shadow->offset));
          const double sigma = style.shadow->blurRadius * ratio;
          // Room for the blur to fade out inside the image. A radius of 4 at a ratio of 2 gives a
          // sigma of 8 and a margin of 26 device pixels; the three box passes reach 24. The box
          // itself is in logical pixels, hence the division by the ratio.
          const double margin = std::ceil(3 * sigma) + 2;
          const QRectF box = onScreen.boundingRect().adjusted(-margin / ratio, -margin / ratio, margin / ratio,
                                                              margin / ratio);
          QImage shade((box.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
          shade.fill(Qt::transparent);
          {
            // This painter lives in a block of its own because it must have finished before
            // mapBlurImage changes the pixels directly.
            QPainter shadePainter(&shade);
            shadePainter.setRenderHint(QPainter::Antialiasing);
            shadePainter.scale(ratio, ratio);
            shadePainter.translate(-box.topLeft());
            shadePainter.fillPath(onScreen, style.shadow->color);
          }
          // mapBlurImage never uses a radius below 1, so a softer blur than half a pixel is left
          // out rather than drawn too wide.
          if (sigma > 0.5) mapBlurImage(shade, sigma);
          shade.setDevicePixelRatio(ratio);
          painter.save();
          // The shade already carries the view transform through onScreen; drawn under the
          // painter's transform it would be scaled and shifted twice.
          painter.resetTransform();
          painter.drawImage(box.topLeft(), shade);
          painter.restore();
        }
        painter.fillPath(path, style.fillColor);
        painter.strokePath(path, stroke);
      }
    }
  }
}

QList<RenderAlgeriaMap::Label> RenderAlgeriaMap::visibleLabels() const {
  QList<Label> labels;
  if (!options_.showLabels || phase_ != Phase::ready) return labels;
  if (scaleOf(transform_) < options_.labelMinScale) return labels;
  for (const AlgeriaStateModel& state : states_) {
    const Properties& p = state.properties;
    // The first text that is present is taken, Arabic first. One that is present but empty is not
    // replaced by the next: the state goes without a label.
    const QString text = p.nameAr ? *p.nameAr
                         : p.name ? *p.name
                         : p.nameEn ? *p.nameEn
                         : p.ref ? *p.ref
                                 : QStringLiteral("Unknown");
    if (text.isEmpty() || text == QLatin1String("Unknown")) continue;
    const double width = double(text.size()) * kMapLabelCharWidth;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    double sumLat = 0;
    double sumLng = 0;
    qsizetype count = 0;
    for (const Polygon& polygon : state.geometry.coordinates)
      for (const Ring& ring : polygon)
        for (const Point& point : ring) {
          const QPointF q = transform_.map(projectPoint(point.latitude, point.longitude));
          minX = std::min(minX, q.x());
          maxX = std::max(maxX, q.x());
          minY = std::min(minY, q.y());
          maxY = std::max(maxY, q.y());
          sumLat += point.latitude;
          sumLng += point.longitude;
          ++count;
        }
    if (count == 0) continue;
    // A label appears once the state is large enough on screen to hold it with 16 pixels to spare.
    // A name of six characters counts as 39 wide, so the state must measure at least 55 x 28.
    if (maxX - minX < width + 16 || maxY - minY < kMapLabelHeight + 16) continue;
    // The anchor is the mean of the outline's points, not the centre of its area, so a finely
    // drawn stretch of border pulls the label towards it.
    const QPointF anchor = transform_.map(projectPoint(sumLat / double(count), sumLng / double(count)));
    // The box includes 4 pixels of padding left and right and 2 above and below, which paintLabels
    // takes off again.
    labels.append({text, QRectF(anchor.x() - width / 2, anchor.y() - 6, width + 8, kMapLabelHeight + 4)});
  }
  return labels;
}

void RenderAlgeriaMap::paintLabels(QPainter& painter) const {
  const QList<Label> labels = visibleLabels();
  if (labels.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = this->font();
  // A fixed pixel size, with no view transform on the painter: names stay the same size at any
  // zoom, and the fixed widths used in visibleLabels keep their meaning.
  font.setPixelSize(10);
  font.setWeight(QFont::DemiBold);
  painter.setFont(font);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  // Two soft black shadows (one in place, one a pixel lower), drawn as a faint halo.
  const QColor halo(0, 0, 0, 70);
  static const QPointF kHaloOffsets[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 2}, {-1, 1}, {1, 1}};
  for (const Label& label : labels) {
    // After the padding is removed, the area is widened by 20 on both sides. The width is just an
    // estimate, and this leaves a longer text room without moving its centre.
    const QRectF inner = label.box.adjusted(4, 2, -4, -2).adjusted(-20, 0, 20, 0);
    painter.setPen(halo);
    // The dark copies go first, so the white text lies on top of them.
    for (const QPointF& offset : kHaloOffsets) painter.drawText(inner.translated(offset), label.text, option);
    painter.setPen(Qt::white);
    painter.drawText(inner, label.text, option);
  }
  painter.restore();
}

void RenderAlgeriaMap::paintAttribution(QPainter& painter) const {
  // The outlines are OpenStreetMap data (ODbL): the attribution stays visible.
  const QString text = LocaleSettings::instance().currentTranslations().app().algeriaMap().attribution();
  painter.save();
  QFont font = this->font();
  // Follows the interface scale but never goes below 9 pixels, so the text stays legible on a
  // small scale.
  font.setPixelSize(std::max(9, UiScale::instance().px(10)));
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double pad = 4;
  // Sits in the bottom left corner, away from the buttons on the right, and is sized from the
  // measured text with 4 pixels to spare on either side.
  const QRectF box(pad, height() - pad - metrics.height() - 2, metrics.horizontalAdvance(text) + 8,
                   metrics.height() + 2);
  QColor backdrop = currentTheme().colorScheme.surface;
  backdrop.setAlpha(190);
  painter.setPen(Qt::NoPen);
  painter.setBrush(backdrop);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.drawRoundedRect(box, 3, 3);
  painter.setPen(currentTheme().colorScheme.onSurfaceVariant);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(Qt::LeftToRight);
  painter.drawText(box, text, option);
  painter.restore();
}

}  // namespace ravureda

#include "moc_render_algeria_map.cpp"
