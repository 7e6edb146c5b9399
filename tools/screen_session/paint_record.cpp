#include "tools/screen_session/paint_record.h"

#include "quelva_ravureda/src/core/paint_probe.h"
#include "quelva_ravureda/src/widgets/shown_picture.h"

#include <QAbstractScrollArea>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocumentFragment>
#include <QTextItem>

#include <limits>
#include <optional>

namespace screen_session {

namespace {

// Every feature, so that the painter hands over text, paths and pictures as
// they are instead of flattening them first.
class RecordingPaintEngine final : public QPaintEngine, public ravureda::PaintProbe {
 public:
  explicit RecordingPaintEngine(PaintRecord& record) : QPaintEngine(QPaintEngine::AllFeatures), record_(record) {}

  void startWidget(QWidget* widget) {
    widget_ = widget;
    viewport_ = isScrollViewport(*widget);
    widgetRect_ = QRectF(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
    firstUnclaimed_ = record_.texts.size();
    labelDirection_.reset();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      const QString text = label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())
                               ? label->text()
                               : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
      labelDirection_ = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    }
  }

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState&) override {}

  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { picture(r); }
  void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { picture(r); }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { picture(r); }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) ink(rects[i]);
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) ink(QRectF(rects[i]));
  }
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawEllipse(const QRectF& r) override { ink(r); }
  void drawEllipse(const QRect& r) override { ink(QRectF(r)); }
  void drawPath(const QPainterPath& path) override { ink(path.boundingRect()); }
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    ink(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override {
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) polygon << QPointF(points[i]);
    ink(polygon.boundingRect());
  }

  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    const QString text = item.text();
    const QRectF logical(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    const bool rightToLeftRun = item.renderFlags().testFlag(QTextItem::RightToLeft);
    if (text.trimmed().isEmpty()) {
      if (!text.isEmpty()) record_.blanks.push_back({widget_, transform().mapRect(logical), rightToLeftRun});
      return;
    }
    PaintedText painted;
    painted.widget = widget_;
    painted.order = order_++;
    painted.text = text;
    painted.rect = transform().mapRect(logical);
    painted.clip = clip();
    painted.font = item.font();
    painted.color = penColor();
    painted.direction = lineDirection(text);
    painted.rightToLeftRun = rightToLeftRun;
    record_.texts.push_back(std::move(painted));
  }

  // What the painting helpers report, for a painter of this recorder only.
  void dataText(const QPainter& painter, const QRectF& box, int flags, const QString& text,
                const QString& shown) override {
    if (painter.paintEngine() != this) return;
    const QRectF room = painter.deviceTransform().mapRect(box);
    // The runs the helper has just drawn: those since the last report that
    // lie in its box.
    // A run of no width (the closing mark of an isolated text) is claimed
    // by where it stands: a rectangle of no width intersects nothing.
    const QRectF near = room.adjusted(-1, -1, 1, 1);
    for (std::size_t i = firstUnclaimed_; i < record_.texts.size(); ++i) {
      PaintedText& run = record_.texts[i];
      const bool inRoom = run.rect.isEmpty() ? near.contains(run.rect.center()) : near.intersects(run.rect);
      if (run.widget != widget_ || !inRoom) continue;
      run.fromData = true;
      run.fullText = text;
      run.room = room;
      run.flags = flags;
    }
    firstUnclaimed_ = record_.texts.size();
  }

  void lineIcon(const QPainter& painter, const QRectF& box, int icon) override {
    if (painter.paintEngine() != this) return;
    record_.icons.push_back({widget_, icon, painter.deviceTransform().mapRect(box), order_++});
  }

 private:
  [[nodiscard]] QTransform transform() const { return painter()->deviceTransform(); }

  // The direction the run's line was laid out in: a label's text's own, or
  // the painter's; a painter left to the text's own direction takes that of
  // the run, the first of its line to come.
  [[nodiscard]] Qt::LayoutDirection lineDirection(const QString& run) const {
    if (labelDirection_) return *labelDirection_;
    const Qt::LayoutDirection direction = painter()->layoutDirection();
    if (direction != Qt::LayoutDirectionAuto) return direction;
    return run.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  }

  // A gradient pen reads as the mean of its stops.
  [[nodiscard]] QColor penColor() const {
    const QBrush brush = painter()->pen().brush();
    QColor color = brush.color();
    if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty()) {
      double r = 0, g = 0, b = 0, a = 0;
      for (const QGradientStop& stop : gradient->stops()) {
        r += stop.second.redF();
        g += stop.second.greenF();
        b += stop.second.blueF();
        a += stop.second.alphaF();
      }
      const auto n = static_cast<double>(gradient->stops().size());
      color = QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n),
                               static_cast<float>(a / n));
    }
    color.setAlphaF(static_cast<float>(color.alphaF() * painter()->opacity()));
    return color;
  }

  [[nodiscard]] QRectF clip() const {
    constexpr double kFar = 1e6;
    QRectF shown = viewport_ ? QRectF(-kFar, -kFar, 2 * kFar, 2 * kFar) : widgetRect_;
    if (painter()->hasClipping()) shown &= transform().mapRect(painter()->clipBoundingRect());
    return shown;
  }

  // A picture always covers what lies under it; a shape only when it is
  // filled, in a solid colour of no transparency. Strokes (outlines, focus
  // frames, underlines) are left out.
  void picture(const QRectF& logical) { keepInk(logical, true); }
  void ink(const QRectF& logical) {
    const QBrush& brush = painter()->brush();
    if (brush.style() == Qt::NoBrush) return;
    const bool solid = brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 &&
                       painter()->opacity() >= 1.0;
    if (brush.color().alpha() == 0 && !brush.gradient() && brush.style() != Qt::TexturePattern) return;
    keepInk(logical, solid);
  }
  void keepInk(const QRectF& logical, bool opaque) {
    const QRectF rect = transform().mapRect(logical) & clip();
    if (rect.isEmpty()) return;
    record_.ink.push_back({widget_, order_++, rect, opaque});
  }

  PaintRecord& record_;
  QWidget* widget_ = nullptr;
  bool viewport_ = false;
  std::optional<Qt::LayoutDirection> labelDirection_;
  QRectF widgetRect_;
  std::size_t firstUnclaimed_ = 0;
  int order_ = 0;
};

class RecordingPaintDevice final : public QPaintDevice {
 public:
  RecordingPaintDevice(RecordingPaintEngine& engine, QSize size) : engine_(engine), size_(size) {}
  ~RecordingPaintDevice() override = default;
  [[nodiscard]] QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  [[nodiscard]] int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return std::numeric_limits<int>::max();
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  RecordingPaintEngine& engine_;
  QSize size_;
};

void recordWidgetTree(QWidget& widget, QWidget& window, RecordingPaintEngine& engine, RecordingPaintDevice& device) {
  if (!widget.isVisible() || widget.width() <= 0 || widget.height() <= 0) return;
  QGraphicsEffect* effect = widget.graphicsEffect();
  const bool effectOn = effect && effect->isEnabled();
  if (effectOn) effect->setEnabled(false);
  engine.startWidget(&widget);
  // Painted alone, as the window shows it (a leading alignment mirrored):
  // the window over its background; a widget inside it only with the
  // background it paints on the screen (its own fill or style), so that a
  // see-through overlay (a scroll fade, a floating bar's frame) covers
  // nothing of what lies under it.
  ravureda::renderAsShown(widget, device, widget.mapTo(&window, QPoint(0, 0)), QRegion(),
                          &widget == &window ? QWidget::RenderFlags(QWidget::DrawWindowBackground) : QWidget::RenderFlags());
  if (effectOn) effect->setEnabled(true);
  for (QObject* child : widget.children()) {
    auto* childWidget = qobject_cast<QWidget*>(child);
    if (childWidget && !childWidget->isWindow()) recordWidgetTree(*childWidget, window, engine, device);
  }
}

}  // namespace

bool isScrollViewport(const QWidget& widget) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
  return area && area->viewport() == &widget;
}

PaintRecord recordPaint(QWidget& window) {
  PaintRecord record;
  RecordingPaintEngine engine(record);
  RecordingPaintDevice device(engine, window.size());
  ravureda::PaintProbe* previous = ravureda::activePaintProbe;
  ravureda::activePaintProbe = &engine;
  recordWidgetTree(window, window, engine, device);
  ravureda::activePaintProbe = previous;
  return record;
}

}  // namespace screen_session
