#pragma once
#include <QObject>

#include <memory>
#include <utility>

namespace quelva {

// The Qt signal under every Broadcast. It carries the address of the value
// being announced, which lives for the duration of the (direct) emission.
class BroadcastEmitter : public QObject {
  Q_OBJECT
 signals:
  void announced(const void* value);
};

// A broadcast stream of T: many listeners, each called for every value
// announced while it listens, in the order of announcement; no replay. A
// listener stops by disconnecting the returned connection or by the
// destruction of its context object.
template <typename T>
class Broadcast {
 public:
  Broadcast() : emitter_(std::make_unique<BroadcastEmitter>()) {}

  template <typename Listener>
  QMetaObject::Connection listen(const QObject* context, Listener&& listener) const {
    // Direct, so the announced value is still alive when the listener runs;
    // all of the client's code is on the UI thread.
    return QObject::connect(
        emitter_.get(), &BroadcastEmitter::announced, context,
        [f = std::forward<Listener>(listener)](const void* value) { f(*static_cast<const T*>(value)); },
        Qt::DirectConnection);
  }

  void announce(const T& value) const { emit emitter_->announced(&value); }

 private:
  std::unique_ptr<BroadcastEmitter> emitter_;
};

}  // namespace quelva
