#pragma once
// Calls back once, in the turn of the event loop after the first frame in
// which `widget` or anything inside it was painted on its window (a widget
// drawn into a picture before its window shows paints no frame). Widgets fully covered by
// opaque children get no paint event of their own, so every paint inside the
// subtree counts. With `shown`, the frame counted is the first one the
// window paints while `shown` holds.

#include <QObject>
#include <QPointer>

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

  QPointer<QWidget> widget_;
  std::function<bool()> shown_;
  std::function<void()> callback_;
  bool fired_ = false;
};

}  // namespace ravureda
