#pragma once
// A view rebuilt with the height an on-screen keyboard takes from the bottom
// of its window. It watches its window's metrics (size and screen)
// and the input method's keyboard; on every change it reads the bottom inset
// in logical pixels and, when that differs from the last one, builds its view
// anew. A desktop without an on-screen keyboard has an inset of 0.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace ravureda {

class KeyboardHeightBuilder final : public QWidget {
  Q_OBJECT

 public:
  // Returns the view for the context (this widget) and the keyboard height.
  using Builder = std::function<QWidget*(QWidget* context, double keyboardHeight)>;
  // Reads the bottom inset of `window` in logical pixels.
  using InsetReader = std::function<double(const QWidget* window)>;

  explicit KeyboardHeightBuilder(Builder builder, QWidget* parent = nullptr);
  // Reads from `reader` instead of the input method (tests).
  KeyboardHeightBuilder(Builder builder, InsetReader reader, QWidget* parent = nullptr);
  ~KeyboardHeightBuilder() override;

  [[nodiscard]] double keyboardHeight() const { return keyboardHeight_; }
  [[nodiscard]] QWidget* view() const { return view_; }

  // The part of the input method's keyboard rectangle that covers the bottom
  // of `window`, 0 without one.
  [[nodiscard]] static double inputMethodBottomInset(const QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void watchWindow();
  void metricsChanged();
  void rebuild();

  Builder builder_;
  InsetReader reader_;
  double keyboardHeight_ = 0;
  QPointer<QWidget> view_;
  QPointer<QWidget> watched_;
};

}  // namespace ravureda
