#include "quelva/integrations/delivery/dispatch_ledger.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_log.h"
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

std::shared_ptr<DispatchLedgerKeeper>& processKeeper() {
  static std::shared_ptr<DispatchLedgerKeeper> keeper;
  return keeper;
}

const QString kStanding = QStringLiteral("standing");
const QString kUnknownWord = QStringLiteral("outcomeUnknown");
const QString kUnrecordedWord = QStringLiteral("unrecorded");

}  // namespace

DispatchLedger::DispatchLedger(QObject* parent) : QObject(parent), keeper_(processKeeper()) {
  setObjectName(kDispatchLedgerName);
  restore();
}

void DispatchLedger::setKeeper(std::shared_ptr<DispatchLedgerKeeper> keeper) { processKeeper() = std::move(keeper); }

// {"orders": {id: {"standing": "outcomeUnknown"} | {"standing": "unrecorded",
// "reply": ..., "error": ...}}}. A send under way is kept as of unknown
// outcome: if the program ends before its answer, nobody knows.
void DispatchLedger::keep() const {
  if (!keeper_) return;
  Json orders = Json::object();
  for (const QString& id : sending_) {
    Json entry = Json::object();
    entry.set(kStanding, kUnknownWord);
    orders.set(id, std::move(entry));
  }
  for (const QString& id : unknown_) {
    Json entry = Json::object();
    entry.set(kStanding, kUnknownWord);
    orders.set(id, std::move(entry));
  }
  for (auto it = unrecorded_.cbegin(); it != unrecorded_.cend(); ++it) {
    Json entry = Json::object();
    entry.set(kStanding, kUnrecordedWord);
    entry.set(QStringLiteral("reply"), it->reply);
    entry.set(QStringLiteral("error"), it->error);
    orders.set(it.key(), std::move(entry));
  }
  Json document = Json::object();
  document.set(QStringLiteral("orders"), std::move(orders));
  try {
    keeper_->write(document.dump());
  } catch (const std::exception& error) {
    qCWarning(lcQuelva).noquote() << "The dispatch ledger could not be kept:" << error.what();
  }
}

void DispatchLedger::restore() {
  if (!keeper_) return;
  std::optional<QByteArray> bytes;
  Json document;
  try {
    bytes = keeper_->read();
    if (!bytes) return;
    document = Json::parse(*bytes);
  } catch (const std::exception& error) {
    qCWarning(lcQuelva).noquote() << "The kept dispatch ledger could not be read:" << error.what();
    return;
  }
  const Json orders = document.value(QStringLiteral("orders"));
  if (!orders.isObject()) return;
  for (const QString& id : orders.keys()) {
    const Json entry = orders.value(id);
    const Json standing = entry.value(kStanding);
    if (standing == Json(kUnrecordedWord)) {
      const Json error = entry.value(QStringLiteral("error"));
      unrecorded_.insert(id, UnrecordedParcel{id, entry.value(QStringLiteral("reply")),
                                              error.isString() ? error.toString() : QString()});
    } else if (standing == Json(kUnknownWord)) {
      unknown_.insert(id);
    }
  }
}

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
  // Every change is kept at once, before the request goes out: the program
  // may end at any moment after a parcel was created.
  keep();
}

void DispatchLedger::noteAnswered(const QStringList& orderIds) {
  for (const QString& id : orderIds) {
    sending_.remove(id);
    unknown_.remove(id);
    emit changed(id);
  }
  keep();
}

void DispatchLedger::noteOutcomeUnknown(const QStringList& orderIds) {
  for (const QString& id : orderIds) {
    sending_.remove(id);
    unknown_.insert(id);
    emit changed(id);
  }
  keep();
}

void DispatchLedger::noteUnrecorded(UnrecordedParcel parcel) {
  const QString id = parcel.orderId;
  sending_.remove(id);
  unknown_.remove(id);
  unrecorded_.insert(id, std::move(parcel));
  keep();
  emit changed(id);
}

void DispatchLedger::clear(const QString& orderId) {
  const bool inSending = sending_.remove(orderId);
  const bool inUnknown = unknown_.remove(orderId);
  const bool inUnrecorded = unrecorded_.remove(orderId) > 0;
  if (!inSending && !inUnknown && !inUnrecorded) return;
  keep();
  emit changed(orderId);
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
