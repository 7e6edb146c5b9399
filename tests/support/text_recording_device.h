#pragma once
// A paint device that keeps the text runs a painter hands its engine, in the
// order they are drawn, instead of pixels: what a widget or a card paints
// can be read as text, each run with its direction.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTextItem>

namespace test_support {

class TextRecordingEngine final : public QPaintEngine {
 public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    texts.append(item.text());
    origins.append(painter() ? painter()->transform().map(at) : at);
    rightToLeft.append(item.renderFlags().testFlag(QTextItem::RightToLeft));
  }
  [[nodiscard]] Type type() const override { return QPaintEngine::User; }
  void clear() {
    texts.clear();
    origins.clear();
    rightToLeft.clear();
  }

  QStringList texts;
  // Where each run of `texts` starts on the device.
  QList<QPointF> origins;
  // Whether each run of `texts` was laid out right to left.
  QList<bool> rightToLeft;
};

class TextRecordingDevice final : public QPaintDevice {
 public:
  explicit TextRecordingDevice(QSize size) : size_(size) {}
  [[nodiscard]] QPaintEngine* paintEngine() const override { return &engine; }
  mutable TextRecordingEngine engine;

 protected:
  [[nodiscard]] int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  QSize size_;
};

}  // namespace test_support
