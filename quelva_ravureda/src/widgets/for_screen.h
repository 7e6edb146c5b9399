#pragma once
// Picks one of up to five values by a width in logical pixels, so that a
// screen can say "2 columns on a phone-sized window, 4 on a large one" once.

#include <QPointer>
#include <QWidget>

#include <cmath>
#include <optional>

namespace ravureda {

// The values of each width class; any may be left out.
template <typename T>
struct ScreenValues {
  std::optional<T> sm, md, lg, xl, xxl;
};

// The first present value in the width class's order of preference; absent
// when all are absent. The breakpoints 500, 960, 1280 and 1920 belong to the
// larger class. A width that is not a number only looks at sm.
template <typename T>
[[nodiscard]] std::optional<T> forScreen(double width, const ScreenValues<T>& v) {
  const auto first = [](std::initializer_list<const std::optional<T>*> order) -> std::optional<T> {
    for (const std::optional<T>* value : order)
      if (value->has_value()) return *value;
    return std::nullopt;
  };
  if (std::isnan(width)) return v.sm;
  if (width < 500) return first({&v.sm, &v.md, &v.lg, &v.xl, &v.xxl});
  if (width < 960) return first({&v.md, &v.lg, &v.xl, &v.xxl, &v.sm});
  if (width < 1280) return first({&v.lg, &v.xl, &v.xxl, &v.md, &v.sm});
  if (width < 1920) return first({&v.xl, &v.xxl, &v.lg, &v.md, &v.sm});
  return first({&v.xxl, &v.xl, &v.lg, &v.md, &v.sm});
}

// Shows the one of its views that forScreen picks for the current width:
// the window's (mediaQuery) or its own, which its parent gives it
// (layoutBuilder), chosen again whenever that width changes. The views not
// shown stay hidden and keep what the user typed into them.
class ForScreen final : public QWidget {
  Q_OBJECT

 public:
  enum class WidthOf { mediaQuery, layoutBuilder };

  // Takes the views; at least one must be given (std::invalid_argument).
  ForScreen(QWidget* sm, QWidget* md, QWidget* lg, WidthOf widthOf = WidthOf::mediaQuery, QWidget* parent = nullptr);

  [[nodiscard]] QWidget* current() const { return current_; }
  // Picks again for the width in logical pixels now.
  void choose();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* sm_;
  QWidget* md_;
  QWidget* lg_;
  WidthOf widthOf_;
  QWidget* current_ = nullptr;
  QPointer<QWidget> watchedWindow_;
};

}  // namespace ravureda
