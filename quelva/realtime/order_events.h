#pragma once
// The order changes of one store, read once from its orders channel for
// every screen that shows its orders: screens listen to a StoreOrderEvents
// instead of joining the channel and reading its messages themselves.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <variant>

namespace transmit {
class Subscription;
}

namespace quelva {

class Json;
class Realtime;
struct Order;

enum class OrderChangeKind { created, updated, deleted };

struct OrderChange {
  OrderChangeKind kind = OrderChangeKind::updated;
  QString orderId;
  // Read once and shared by every listener: an order carries its metadata
  // tree, and thousands of rows may point at it. Null only for a deletion
  // that names the order by its id alone: the id is all it needs.
  std::shared_ptr<const Order> order;
};

// A channel message that is not an order change, or a channel that could
// not be joined.
struct OrderChangeFailure {
  // The order's id when the message names one; empty otherwise.
  QString orderId;
  // In English, for the developer log.
  QString reason;
};

// One message of a store's orders channel: the change, or why it is none.
[[nodiscard]] std::variant<OrderChange, OrderChangeFailure> readOrderChange(const Json& payload);

// Made only by Realtime::storeOrderEvents, which hands every caller for the
// same store the same stream while one of them holds it; the channel is
// joined when the stream is made and left when the last holder lets go.
class StoreOrderEvents final : public QObject {
  Q_OBJECT

 public:
  StoreOrderEvents(Realtime& realtime, QString storeId);
  ~StoreOrderEvents() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  // Whether the service took the subscription (false while it is asked).
  [[nodiscard]] bool isJoined() const;

  // Reads one message and tells the listeners; the channel's messages come
  // through here.
  void receive(const Json& payload);

 signals:
  void changed(const quelva::OrderChange& change);
  // Each failure is also written to the developer log with the order's id.
  void failed(const quelva::OrderChangeFailure& failure);

 private:
  static QCoro::Task<void> join(QPointer<StoreOrderEvents> self, QPointer<Realtime> realtime, QString channel);
  static QCoro::Task<void> leave(std::shared_ptr<transmit::Subscription> subscription);

  QString storeId_;
  std::shared_ptr<transmit::Subscription> subscription_;
  QMetaObject::Connection listener_;
};

}  // namespace quelva
