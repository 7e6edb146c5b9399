/*
 * Keeps one entry per order for carrier sends, in memory and, when a keeper is set, in a JSON
 * document that is rewritten whole at each step. The constructor loads that document. A send then
 * moves its entries from sending to answered, to an unknown outcome or to removal, and each change
 * goes through keep() before the changed signal is emitted. The standing of an order is worked out
 * from its entry, never stored. A read or write failure sets a damage flag that nothing here
 * resets, and unconfirmed orders then ask before sending. A fresh read of the order can settle its
 * entry.
 */
#include "quelva/integrations/delivery/dispatch_ledger.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_log.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"

namespace quelva {

namespace {

const QString kDispatchLedgerName = QStringLiteral("quelvaDispatchLedger");

// A mark counts only when it is an object whose "status" is exactly the text "sent"; a "pending"
// status or a bare string under the key gives false.
bool ledgerMarkSent(const Order& order, const char* key) {
  const Json mark = order.metadata.value(QString::fromLatin1(key));
  return mark.isObject() && mark.value(QStringLiteral("status")).isString() &&
         mark.value(QStringLiteral("status")).toString() == u"sent";
}

// The static lives inside the function, so it is built on first use, and the reference lets
// setKeeper replace it in place.
std::shared_ptr<DispatchLedgerKeeper>& processKeeper() {
  static std::shared_ptr<DispatchLedgerKeeper> keeper;
  return keeper;
}

const QString kVersion = QStringLiteral("version");
const QString kEntries = QStringLiteral("entries");
const QString kStore = QStringLiteral("store");
const QString kCarrier = QStringLiteral("carrier");
const QString kStep = QStringLiteral("step");
const QString kReply = QStringLiteral("reply");
const QString kError = QStringLiteral("error");
const QString kSendingWord = QStringLiteral("sending");
const QString kAnsweredWord = QStringLiteral("answered");
const QString kDamaged = QStringLiteral("damaged");
const QString kConfirmed = QStringLiteral("confirmed");

// A missing or non-text field becomes an empty string, so an entry with an odd store or carrier is
// still loaded and still blocks its order.
QString textOf(const Json& value) { return value.isString() ? value.toString() : QString(); }

}  // namespace

// The keeper is copied here once, so setKeeper must run before the first current(); a journal that
// exists already keeps the one it had. Nothing can be connected yet while restore() runs, so
// damage found there is learned from damaged() or takeDamageNotice(), not from the signal.
DispatchLedger::DispatchLedger(QObject* parent) : QObject(parent), keeper_(processKeeper()) {
  setObjectName(kDispatchLedgerName);
  restore();
}

void DispatchLedger::setKeeper(std::shared_ptr<DispatchLedgerKeeper> keeper) { processKeeper() = std::move(keeper); }

// Logs each reason but signals only the first. It does not write the document itself: keep() calls
// it after a failed write, and the flag reaches the disk with the next write that succeeds.
void DispatchLedger::markDamaged(const QString& why) {
  qCWarning(lcQuelva).noquote() << "The carrier send journal is damaged:" << why;
  if (damaged_) return;
  damaged_ = true;
  emit damagedChanged();
}

// Whether the merchant was told is not part of the document, so a journal still damaged in the
// next run gives its notice once more.
bool DispatchLedger::takeDamageNotice() {
  if (!damaged_ || damageTold_) return false;
  damageTold_ = true;
  return true;
}

bool DispatchLedger::asksBeforeSending(const QString& orderId) const {
  return damaged_ && !confirmed_.contains(orderId);
}

// {"version": 2, "entries": {order id: {"store", "carrier", "step":
// "sending" | "answered", "reply", "error"}}, "damaged", "confirmed": [order
// ids]}. A send under way is kept as sending: if the program ends before its
// answer, nobody knows. A damaged journal stays damaged in the next run,
// with the orders the merchant confirmed since.
bool DispatchLedger::keep() {
  // Without a keeper, memory is all there is, and the step counts as kept.
  if (!keeper_) return true;
  Json entries = Json::object();
  for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
    Json entry = Json::object();
    entry.set(kStore, it->storeId);
    entry.set(kCarrier, it->carrier);
    // underWay is not written, so a request in flight and an unknown outcome look the same on
    // disk.
    entry.set(kStep, it->step == Step::answered ? kAnsweredWord : kSendingWord);
    if (it->step == Step::answered) {
      entry.set(kReply, it->reply);
      entry.set(kError, it->error);
    }
    entries.set(it.key(), std::move(entry));
  }
  Json document = Json::object();
  document.set(kVersion, kDocumentVersion);
  document.set(kEntries, std::move(entries));
  if (damaged_) {
    document.set(kDamaged, true);
    Json confirmed = Json::array();
    for (const QString& id : std::as_const(confirmed_)) confirmed.append(id);
    document.set(kConfirmed, std::move(confirmed));
  }
  try {
    keeper_->write(document.dump());
  } catch (const std::exception& error) {
    markDamaged(QStringLiteral("it cannot be written: ") + QString::fromUtf8(error.what()));
    return false;
  }
  return true;
}

void DispatchLedger::restore() {
  if (!keeper_) return;
  std::optional<QByteArray> bytes;
  Json document;
  try {
    bytes = keeper_->read();
    // Nothing kept yet is a normal first run: empty and undamaged.
    if (!bytes) return;
    document = Json::parse(*bytes);
  } catch (const std::exception& error) {
    markDamaged(QStringLiteral("it cannot be read: ") + QString::fromUtf8(error.what()));
    return;
  }
  // The form the program kept before the journal (no version, its entries
  // under "orders"): with none, nothing was under way and the journal
  // starts clean; with any, it cannot say at which carrier, and fails closed.
  if (document.isObject() && !document.contains(kVersion)) {
    const Json earlier = document.value(QStringLiteral("orders"));
    if (earlier.isObject() && earlier.keys().isEmpty()) return;
  }
  const Json version = document.value(kVersion);
  const Json entries = document.value(kEntries);
  if (!document.isObject() || !version.isNumber() || version.toInt() != kDocumentVersion || !entries.isObject()) {
    markDamaged(QStringLiteral("its document is of another version or shape"));
    return;
  }
  // A journal marked damaged still has its entries loaded below, so what is known of each order
  // goes on blocking its send.
  if (document.value(kDamaged) == Json(true)) {
    markDamaged(QStringLiteral("it was damaged in an earlier run"));
    const Json confirmed = document.value(kConfirmed);
    if (confirmed.isArray())
      for (const auto& id : confirmed.raw())
        if (Json(id).isString()) confirmed_.insert(Json(id).toString());
  }
  for (const QString& id : entries.keys()) {
    const Json kept = entries.value(id);
    const Json step = kept.value(kStep);
    Entry entry;
    entry.storeId = textOf(kept.value(kStore));
    entry.carrier = textOf(kept.value(kCarrier));
    if (step == Json(kAnsweredWord)) {
      entry.step = Step::answered;
      entry.reply = kept.value(kReply);
      entry.error = textOf(kept.value(kError));
    } else if (step == Json(kSendingWord)) {
      // Whatever was under way when the program ended has no known outcome.
      entry.step = Step::sending;
    } else {
      // Only this entry is dropped and the rest still load. Its order does not become free to send
      // by that, because the damage makes every unconfirmed order ask.
      markDamaged(QStringLiteral("an entry has no step it knows"));
      continue;
    }
    entries_.insert(id, std::move(entry));
  }
}

DispatchLedger& DispatchLedger::current() {
  // A child of the platform client, so that it goes with it.
  HttpClient& client = qv().client();
  // Found by the object name set in the constructor; without that name each call would make
  // another journal with its own entries.
  if (auto* found = client.findChild<DispatchLedger*>(kDispatchLedgerName, Qt::FindDirectChildrenOnly)) return *found;
  return *new DispatchLedger(&client);
}

DispatchStanding DispatchLedger::standing(const QString& orderId) const {
  const auto found = entries_.constFind(orderId);
  if (found == entries_.cend()) return DispatchStanding::clear;
  if (found->step == Step::answered) return DispatchStanding::unrecorded;
  // An entry restored from disk has underWay false, so a send cut off by the end of the program
  // reads as outcomeUnknown.
  return found->underWay ? DispatchStanding::sending : DispatchStanding::outcomeUnknown;
}

std::optional<UnrecordedParcel> DispatchLedger::unrecorded(const QString& orderId) const {
  const auto found = entries_.constFind(orderId);
  if (found == entries_.cend() || found->step != Step::answered) return std::nullopt;
  return UnrecordedParcel{orderId, found->reply, found->error, found->carrier};
}

std::optional<QString> DispatchLedger::carrierOf(const QString& orderId) const {
  const auto found = entries_.constFind(orderId);
  if (found == entries_.cend()) return std::nullopt;
  return found->carrier;
}

bool DispatchLedger::noteSending(const QString& storeId, const QString& carrier, const QStringList& orderIds) {
  for (const QString& id : orderIds) {
    Entry entry;
    entry.storeId = storeId;
    entry.carrier = carrier;
    entry.underWay = true;
    entries_.insert(id, std::move(entry));
  }
  // On disk before the request goes out: the program may end at any moment
  // after a parcel was created.
  const bool kept = keep();
  // A failed keep() has set the damage flag, so the question is now whether each order was
  // confirmed. With A confirmed and B not, the whole send is refused and both entries go; with
  // both confirmed it may leave, its entries held in memory only.
  bool may = true;
  if (!kept) {
    for (const QString& id : orderIds)
      if (asksBeforeSending(id)) may = false;
    // Nothing leaves: the entries go as they came.
    if (!may)
      for (const QString& id : orderIds) entries_.remove(id);
  }
  for (const QString& id : orderIds) emit changed(id);
  return may;
}

// With orders A and B and a parcel for A alone, A becomes answered and keeps its reply, while B's
// entry is removed. A failed write is not reported to the caller, but it marks the journal
// damaged.
void DispatchLedger::noteAnswered(const QStringList& orderIds, const QHash<QString, Json>& parcels) {
  for (const QString& id : orderIds) {
    const auto parcel = parcels.constFind(id);
    if (parcel == parcels.cend()) {
      entries_.remove(id);
      continue;
    }
    Entry& entry = entries_[id];
    entry.step = Step::answered;
    entry.underWay = false;
    entry.reply = *parcel;
    entry.error.clear();
  }
  keep();
  for (const QString& id : orderIds) emit changed(id);
}

void DispatchLedger::noteOutcomeUnknown(const QStringList& orderIds) {
  for (const QString& id : orderIds) {
    Entry& entry = entries_[id];
    entry.step = Step::sending;
    entry.underWay = false;
  }
  keep();
  // Emitted after all entries are updated and written, so a slot that asks for a standing sees the
  // final state of the whole batch.
  for (const QString& id : orderIds) emit changed(id);
}

void DispatchLedger::noteUnrecorded(UnrecordedParcel parcel) {
  // Copied first, since the parcel's other fields are moved out below and the id is needed for the
  // signal.
  const QString id = parcel.orderId;
  Entry& entry = entries_[id];
  entry.step = Step::answered;
  entry.underWay = false;
  entry.reply = std::move(parcel.reply);
  entry.error = std::move(parcel.error);
  // A parcel that names no carrier leaves the one noted when the send began.
  if (!parcel.carrier.isEmpty()) entry.carrier = std::move(parcel.carrier);
  keep();
  emit changed(id);
}

void DispatchLedger::clear(const QString& orderId) {
  // Without an entry there is no write and no signal, so clearing twice is harmless.
  if (entries_.remove(orderId) == 0) return;
  keep();
  emit changed(orderId);
}

void DispatchLedger::confirmSendAgain(const QString& orderId) {
  // Added before keep(), so a damaged journal's document already lists the confirmation. The
  // signal follows even when there was no entry, because the answer of asksBeforeSending may have
  // changed.
  confirmed_.insert(orderId);
  entries_.remove(orderId);
  keep();
  emit changed(orderId);
}

bool DispatchLedger::settleFrom(const Order& order) {
  const DispatchStanding now = standing(order.id);
  // A send still under way is left alone: its own end will write the entry.
  if (now == DispatchStanding::clear || now == DispatchStanding::sending) return false;
  if (!orderShowsDispatch(order)) return false;
  clear(order.id);
  return true;
}

QCoro::Task<std::optional<Order>> settleDispatchOf(QString orderId) {
  const Order fresh = co_await qv().orders().find(orderId);
  if (!orderShowsDispatch(fresh)) co_return std::nullopt;
  // The journal is looked up after the wait, so no reference to it is held while the coroutine is
  // suspended. The order is returned even when there was no entry to settle.
  DispatchLedger::current().settleFrom(fresh);
  std::optional<Order> shown = fresh;
  co_return shown;
}

bool orderShowsDispatch(const Order& order) {
  const Json delivery = order.metadata.value(QStringLiteral("delivery"));
  // A cleared dispatch leaves "delivery" null, which is not an object, so such an order counts as
  // dispatched only through the marks below.
  if (delivery.isObject()) return true;
  return ledgerMarkSent(order, "zimou") || ledgerMarkSent(order, "orderdz") || ecomanagerData(order).has_value();
}

}  // namespace quelva

#include "moc_dispatch_ledger.cpp"
