/*
 * Reads a store's orders channel and tells listeners about each change or failure. Messages reach
 * receive, which lets readOrderChange decide between an OrderChange and an OrderChangeFailure and
 * emits the matching signal. The constructor starts the join, which reports a refused channel
 * through the same failed signal, and the destructor starts the leave. Both run as static
 * coroutines, so neither depends on the object outliving them.
 */
#include "quelva/realtime/order_events.h"

#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_log.h"
#include "quelva/orders/order.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "transmit_client/subscription.h"

#include <QDebug>

namespace quelva {

namespace {

// Accepts text ids only: "o5" gives "o5", while a number such as 42 gives the empty string that
// stands for no id.
QString orderChangeIdOf(const Json& data) {
  const Json id = data.value(QStringLiteral("id"));
  return id.isString() ? id.toString() : QString();
}

OrderChangeKind orderChangeKindOf(RealtimeCrudEvents event) {
  switch (event) {
    case RealtimeCrudEvents::created: return OrderChangeKind::created;
    case RealtimeCrudEvents::updated: return OrderChangeKind::updated;
    case RealtimeCrudEvents::deleted: return OrderChangeKind::deleted;
  }
  // Reached only by a value outside the three enumerators. With no default case, compilers can
  // warn when an enumerator is added but not handled.
  return OrderChangeKind::updated;
}

}  // namespace

std::variant<OrderChange, OrderChangeFailure> readOrderChange(const Json& payload) {
  const std::optional<RealtimeCrudEvent> event = RealtimeCrudEvent::fromPayload(payload);
  if (!event) {
    // A message that is no change may still name an order, and the failure then carries that id
    // into the log.
    const QString id = payload.isObject() ? orderChangeIdOf(payload.value(QStringLiteral("data"))) : QString();
    return OrderChangeFailure{id, QStringLiteral("not a change message")};
  }
  const QString id = event->data.isObject() ? orderChangeIdOf(event->data) : QString();
  OrderChange change;
  change.kind = orderChangeKindOf(event->event);
  change.orderId = id;
  try {
    // Parsed for deletions too, so one that carries the whole order hands it on.
    change.order = std::make_shared<const Order>(Order::fromJson(event->data));
    return change;
  } catch (const std::exception& error) {
    // If {"id": "o5"} does not parse as an order, a deletion still succeeds with orderId "o5" and
    // a null order. A created or updated event with the same data becomes a failure holding "o5"
    // and the parser's message.
    if (change.kind == OrderChangeKind::deleted && !id.isEmpty()) return change;
    return OrderChangeFailure{id, QString::fromUtf8(error.what())};
  }
}

StoreOrderEvents::StoreOrderEvents(Realtime& realtime, QString storeId) : storeId_(std::move(storeId)) {
  (void)join(QPointer<StoreOrderEvents>(this), QPointer<Realtime>(&realtime), Realtime::storeOrdersChannel(storeId_));
}

StoreOrderEvents::~StoreOrderEvents() {
  QObject::disconnect(listener_);
  if (subscription_) (void)leave(std::move(subscription_));
}

bool StoreOrderEvents::isJoined() const {
  return subscription_ && subscription_->status() == transmit::SubscriptionStatus::Created;
}

void StoreOrderEvents::receive(const Json& payload) {
  auto read = readOrderChange(payload);
  if (auto* change = std::get_if<OrderChange>(&read)) {
    emit changed(*change);
    return;
  }
  // The variant has just two alternatives, so once the change is ruled out this std::get cannot
  // throw.
  const OrderChangeFailure failure = std::get<OrderChangeFailure>(read);
  qCWarning(lcQuelva).noquote() << "Order change not read" << (failure.orderId.isEmpty() ? QString() : failure.orderId)
                                << "in store" << storeId_ << ":" << failure.reason;
  emit failed(failure);
}

QCoro::Task<void> StoreOrderEvents::join(QPointer<StoreOrderEvents> self, QPointer<Realtime> realtime, QString channel) {
  std::shared_ptr<transmit::Subscription> subscription;
  QString failure;
  try {
    auto pending = realtime->subscribe(channel);
    subscription = co_await std::move(pending);
  } catch (const std::exception& error) {
    // Copied out because the exception ends with the catch block, while the text is needed further
    // down.
    failure = QString::fromUtf8(error.what());
  }
  if (!self) {
    // The screens let go while the service answered.
    if (subscription) (void)leave(std::move(subscription));
    co_return;
  }
  if (!subscription) {
    // The id is empty because the whole channel failed, not one order.
    const OrderChangeFailure notJoined{QString(), QStringLiteral("could not join %1: %2").arg(channel, failure)};
    QUELVA_CO_WARNING(lcQuelva).noquote() << "Order changes unavailable:" << notJoined.reason;
    emit self->failed(notJoined);
    co_return;
  }
  // From here on the destructor is responsible for leaving the channel, and isJoined has a status
  // to read.
  self->subscription_ = subscription;
  StoreOrderEvents* events = self.data();
  self->listener_ = QObject::connect(subscription.get(), &transmit::Subscription::message, events,
                                     [events](const nlohmann::ordered_json& payload) { events->receive(Json(payload)); });
}

// Touches no member and owns the subscription through its parameter, since it is started from the
// destructor or after the object is gone.
QCoro::Task<void> StoreOrderEvents::leave(std::shared_ptr<transmit::Subscription> subscription) {
  try {
    co_await subscription->deleteSubscription();
  } catch (const std::exception&) {
    // Leaving is best effort: the service drops the channel with the stream.
  }
}

}  // namespace quelva

#include "moc_order_events.cpp"
