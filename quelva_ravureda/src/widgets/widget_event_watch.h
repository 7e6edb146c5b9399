#pragma once
// Runs a function on each event of one type that a widget receives, while
// the widget lives: for a view that must act on a change of its own (its
// direction, a child asking for another size) without an event handler of
// its own class. The function runs after nothing else: the event goes on to
// the widget as before.

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace ravureda {

namespace widget_event_watch_detail {

class Watch final : public QObject {
 public:
  Watch(QWidget* target, QEvent::Type type, std::function<void()> run)
      : QObject(target), target_(target), type_(type), run_(std::move(run)) {
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == target_ && event->type() == type_) run_();
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* target_;
  QEvent::Type type_;
  std::function<void()> run_;
};

}  // namespace widget_event_watch_detail

inline void onWidgetEvent(QWidget* widget, QEvent::Type type, std::function<void()> run) {
  new widget_event_watch_detail::Watch(widget, type, std::move(run));
}

}  // namespace ravureda
