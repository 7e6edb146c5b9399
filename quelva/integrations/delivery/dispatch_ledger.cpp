#include "quelva/integrations/delivery/dispatch_ledger.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"

namespace quelva {

namespace {

const QString kDispatchLedgerName = QStringLiteral("quelvaDispatchLedger");

bool ledgerMarkSent(const Order& order, const char* key) {
  const Json mark = order.metadata.value(QString::fromLatin1(key));
  return mark.isObject() && mark.value(QStringLiteral("status")).isString() &&
         mark.value(QStringLiteral("status")).toString() == u"sent";
}

}  // namespace

DispatchLedger::DispatchLedger(QObject* parent) : QObject(parent) { setObjectName(kDispatchLedgerName); }

DispatchLedger& DispatchLedger::current() {
  // A child of the platform client, so that it goes with it.
  HttpClient& client = qv().client();
  if (auto* found = client.findChild<DispatchLedger*>(kDispatchLedgerName, Qt::FindDirectChildrenOnly)) return *found;
  return *new DispatchLedger(&client);
}

DispatchStanding DispatchLedger::standing(const QString& orderId) const {
  if (unrecorded_.contains(orderId)) return DispatchStanding::unrecorded;
  if (sending_.contains(orderId)) return DispatchStanding::sending;
  if (unknown_.contains(orderId)) return DispatchStanding::outcomeUnknown;
  return DispatchStanding::clear;
}

std::optional<UnrecordedParcel> DispatchLedger::unrecorded(const QString& orderId) const {
  const auto found = unrecorded_.constFind(orderId);
  if (found == unrecorded_.cend()) return std::nullopt;
  return *found;
}

void DispatchLedger::noteSending(const QStringList& orderIds) {
  for (const QString& id : orderIds) {
    sending_.insert(id);
    emit changed(id);
  }
}

void DispatchLedger::noteAnswered(const QStringList& orderIds) {
  for (const QString& id : orderIds) {
    sending_.remove(id);
    unknown_.remove(id);
    emit changed(id);
  }
}

void DispatchLedger::noteOutcomeUnknown(const QStringList& orderIds) {
  for (const QString& id : orderIds) {
    sending_.remove(id);
    unknown_.insert(id);
    emit changed(id);
  }
}

void DispatchLedger::noteUnrecorded(UnrecordedParcel parcel) {
  const QString id = parcel.orderId;
  sending_.remove(id);
  unknown_.remove(id);
  unrecorded_.insert(id, std::move(parcel));
  emit changed(id);
}

void DispatchLedger::clear(const QString& orderId) {
  const bool inSending = sending_.remove(orderId);
  const bool inUnknown = unknown_.remove(orderId);
  const bool inUnrecorded = unrecorded_.remove(orderId) > 0;
  if (inSending || inUnknown || inUnrecorded) emit changed(orderId);
}

bool DispatchLedger::settleFrom(const Order& order) {
  if (standing(order.id) == DispatchStanding::clear || standing(order.id) == DispatchStanding::sending) return false;
  if (!orderShowsDispatch(order)) return false;
  clear(order.id);
  return true;
}

QCoro::Task<std::optional<Order>> settleDispatchOf(QString orderId) {
  const Order fresh = co_await qv().orders().find(orderId);
  if (!orderShowsDispatch(fresh)) co_return std::nullopt;
  DispatchLedger::current().settleFrom(fresh);
  std::optional<Order> shown = fresh;
  co_return shown;
}

bool orderShowsDispatch(const Order& order) {
  const Json delivery = order.metadata.value(QStringLiteral("delivery"));
  if (delivery.isObject()) return true;
  return ledgerMarkSent(order, "zimou") || ledgerMarkSent(order, "orderdz") || ecomanagerData(order).has_value();
}

}  // namespace quelva

#include "moc_dispatch_ledger.cpp"
