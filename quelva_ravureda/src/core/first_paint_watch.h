#pragma once
// Calls back once, in the turn of the event loop after the first frame in
// which `widget` or anything inside it was painted on its window (a widget
// drawn into a picture before its window shows paints no frame). Widgets fully covered by
// opaque children get no paint event of their own, so every paint inside the
// subtree counts. With `shown`, the frame counted is the first one painted
// while `shown` holds after which the window shows that state whole: every
// visible widget of the window that holds no visible widget has painted all
// of itself that is on the screen since the watch began (a window may paint
// newly shown widgets over two frames; the toolkit paints a widget again
// whenever it is shown, moved or resized).

#include <QObject>
#include <QPointer>
#include <QHash>
#include <QRegion>

#include <functional>

class QWidget;

namespace ravureda {

class FirstPaintWatch final : public QObject {
 public:
  // Owned by `widget`; ends with it, or after calling back.
  static void afterFirstPaint(QWidget* widget, std::function<void()> callback);
  static void afterFirstPaintWhere(QWidget* widget, std::function<bool()> shown, std::function<void()> callback);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FirstPaintWatch(QWidget* widget, std::function<bool()> shown, std::function<void()> callback);
  void fire();
  void watchFrames(QObject* watched, QEvent* event);
  [[nodiscard]] bool paintedWhole() const;

  QPointer<QWidget> widget_;
  std::function<bool()> shown_;
  std::function<void()> callback_;
  bool fired_ = false;
  // With `shown`: what each widget painted of itself since the watch
  // began, and whether a check after the frame in hand is queued.
  QHash<const QObject*, QRegion> painted_;
  bool checkQueued_ = false;
};

}  // namespace ravureda
