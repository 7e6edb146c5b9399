#pragma once
// The sheet that holds the order form over the orders list on narrow
// windows: a grip to drag it up and down, the expand or collapse button at
// its leading end and the close button at its trailing end, then the form.
// The orders view places it by its size; the sheet reports what the
// merchant asks of it and runs its own opening and closing motion. The
// content it is given scrolls with it: the wheel over it moves the sheet up
// to its full height before the content scrolls, and down again from the
// content's top.

#include <QFrame>
#include <QPointer>

class QAbstractScrollArea;
class QToolButton;
class QWheelEvent;

namespace ravureda {

class AnimationController;

class OrdersFormSheet final : public QFrame {
  Q_OBJECT

 public:
  // At this share of the available height or more the sheet counts as open
  // in full: its button collapses it.
  static constexpr double kExpandedFrom = 0.9;

  explicit OrdersFormSheet(QWidget* parent = nullptr);
  ~OrdersFormSheet() override;

  // The sheet's share of the available height (0 to 1): setSize at once,
  // animateTo in 300 ms, easing in and out. Both tell sizeChanged.
  [[nodiscard]] double size() const { return size_; }
  void setSize(double size);
  void animateTo(double size);
  [[nodiscard]] QToolButton& toggleButton() const { return *toggle_; }
  [[nodiscard]] QToolButton& closeButton() const { return *close_; }
  [[nodiscard]] QWidget& grip() const { return *grip_; }

 signals:
  // The expand or collapse button: to 0 from kExpandedFrom up, else to 1.
  void toggleRequested();
  void closeRequested();
  // The grip was dragged to `y`, in the coordinates of the sheet's parent.
  void gripDragged(int y);
  void gripReleased();
  void sizeChanged(double size);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  // Whether the wheel moved the sheet rather than its content.
  bool moveWithContent(const QWheelEvent& wheel);
  QWidget* grip_;
  QToolButton* toggle_;
  QToolButton* close_;
  void applySize(double size);

  double size_ = 0;
  AnimationController* motion_;
  double from_ = 0;
  double to_ = 0;
  // The scrolled content of the widget the sheet holds.
  QPointer<QAbstractScrollArea> content_;
  const QObject* contentViewport_ = nullptr;
};

}  // namespace ravureda
