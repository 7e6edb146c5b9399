#pragma once
// The one scale of the interface. Views take every length (sizes, margins,
// spacing, radii, font sizes) in logical pixels through it, so that the
// user's zoom (0.6 .. 1.5) applies at once: a change re-runs each view's
// metrics and the theme re-applies its fonts and style sheet.

#include <QFont>
#include <QMargins>
#include <QObject>
#include <QSize>

#include <functional>

class QWidget;

namespace ravureda {

struct TextStyle;

inline constexpr double kMinZoom = 0.6;
inline constexpr double kMaxZoom = 1.5;
[[nodiscard]] double clampZoom(double value);

class UiScale final : public QObject {
  Q_OBJECT

 public:
  explicit UiScale(QObject* parent = nullptr);

  // The application's scale; views that are not handed another use this one.
  [[nodiscard]] static UiScale& instance();

  [[nodiscard]] double zoom() const { return zoom_; }
  // Limited to 0.6 .. 1.5; emits zoomChanged when the value changes.
  void setZoom(double zoom);

  // `logical` pixels at the current zoom, rounded to whole device-independent
  // pixels (what widget geometry takes).
  [[nodiscard]] int px(double logical) const;
  [[nodiscard]] double scaled(double logical) const { return logical * zoom_; }
  [[nodiscard]] QSize size(double width, double height) const { return {px(width), px(height)}; }
  [[nodiscard]] QMargins margins(double left, double top, double right, double bottom) const;
  [[nodiscard]] QMargins margins(double all) const { return margins(all, all, all, all); }
  [[nodiscard]] QFont font(const TextStyle& style) const;

  // Runs `apply` now and again after every zoom change, for as long as
  // `widget` lives. `apply` sets the widget's lengths and fonts through px()
  // and font().
  void bind(QWidget* widget, std::function<void()> apply);

 signals:
  void zoomChanged(double zoom);

 private:
  double zoom_ = 1.0;
};

// `font` enlarged or shrunk by `factor`, whether its size is held in pixels
// (the theme's fonts) or in points.
[[nodiscard]] QFont scaledFont(QFont font, double factor);

}  // namespace ravureda
