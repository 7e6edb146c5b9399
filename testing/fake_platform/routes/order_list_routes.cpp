// The orders list as the platform serves the orders screen: scoped to a
// store the caller works in, filtered by the screen's keys, sorted by
// "orderBy", paged; and the store's orders channel told of every change.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/order_generator.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QDateTime>

#include <algorithm>

namespace fake_platform {

namespace {

// Serves the orders list by collecting pointers to matching records, sorting them and leaving the
// remaining query keys and the paging to listReply. It also deletes orders, announces order events
// on a per-store channel, and fills a store with generated orders cloned from existing ones. The
// list, the delete and the generator share the platform's one orders collection, so pointers or
// references into it must not be held while another step changes it. Generating orders sends no
// channel events.
const QString kOrderWord = QStringLiteral("orders");

// The carrier an order was sent to, as the platform keeps it.
QString deliveryServiceOf(const Json& order) {
  // Each level is tested before it is read, because operator[] on a const Json must not meet a
  // missing key. A broken chain gives an empty text, so an empty deliveryService filter selects
  // the orders without a carrier.
  if (!order.contains("metadata") || !order["metadata"].is_object()) return {};
  const Json& metadata = order["metadata"];
  if (!metadata.contains("delivery") || !metadata["delivery"].is_object()) return {};
  return textMember(metadata["delivery"], "service");
}

// The platform's order search: customer name, phone or order id.
bool orderMatchesSearch(const Json& order, const QString& q) {
  // A match anywhere in one of the three fields is enough, ignoring case: "hadd" finds "Yacine
  // Haddad".
  if (q.isEmpty()) return true;
  for (const char* key : {"customerName", "customerPhone", "id"})
    if (textMember(order, key).contains(q, Qt::CaseInsensitive)) return true;
  return false;
}

// Both bounds are exclusive: an order created exactly at created_after is dropped, one a
// millisecond later is kept. Parsed times are compared, not texts, and an absent bound does not
// limit.
bool orderInWindow(const Json& order, const std::optional<QString>& after, const std::optional<QString>& before) {
  const QDateTime created = QDateTime::fromString(textMember(order, "createdAt"), Qt::ISODateWithMs);
  if (after && !(created > QDateTime::fromString(*after, Qt::ISODateWithMs))) return false;
  if (before && !(created < QDateTime::fromString(*before, Qt::ISODateWithMs))) return false;
  return true;
}

// Keys read here; the rest go to the generic list filter.
const QSet<QString>& orderListKeys() {
  // Keys in this set are taken out of the query before the generic filter sees it, so a filter
  // added to orderList needs its key here too, or it is applied a second time.
  static const QSet<QString> keys{QStringLiteral("status"),         QStringLiteral("q"),
                                  QStringLiteral("created_after"),  QStringLiteral("created_before"),
                                  QStringLiteral("deliveryService"), QStringLiteral("confirmer"),
                                  QStringLiteral("tags"),           QStringLiteral("products"),
                                  QStringLiteral("orderBy[column]"), QStringLiteral("orderBy[direction]")};
  return keys;
}

Reply orderList(FakePlatform& platform, const Request& request) {
  const std::optional<QString> storeId = request.queryValue(QStringLiteral("store_id"));
  if (storeId && !storeId->isEmpty())
    if (const auto refusal = refuseStoreAccess(platform, request, *storeId)) return *refusal;
  // Repeated status keys work as alternatives: an order passes when it has one of them.
  const QStringList statuses = request.queryValues(QStringLiteral("status"));
  const QString q = request.queryValue(QStringLiteral("q")).value_or(QString());
  const auto after = request.queryValue(QStringLiteral("created_after"));
  const auto before = request.queryValue(QStringLiteral("created_before"));
  const auto service = request.queryValue(QStringLiteral("deliveryService"));
  const auto confirmer = request.queryValue(QStringLiteral("confirmer"));
  const QStringList tags = request.queryValues(QStringLiteral("tags"));

  const Json& all = platform.records(kOrderWord);
  // Pointers spare copying whole orders, but they hold only while the collection is unchanged,
  // which must be so until listReply has returned.
  std::vector<const Json*> kept;
  for (const Json& order : all) {
    if (!statuses.isEmpty() && !statuses.contains(textMember(order, "status"))) continue;
    if (!orderMatchesSearch(order, q) || !orderInWindow(order, after, before)) continue;
    if (service && deliveryServiceOf(order) != *service) continue;
    if (confirmer && textMember(order, "confirmerId") != *confirmer) continue;
    // One shared tag is enough: tags "vip" and "gift" keep an order tagged only "gift". Orders
    // without a tag list drop out once this filter is used.
    if (!tags.isEmpty()) {
      bool tagged = false;
      if (order.contains("tags") && order["tags"].is_array())
        for (const Json& tag : order["tags"]) tagged = tagged || (tag.is_string() && tags.contains(QString::fromStdString(tag.get<std::string>())));
      if (!tagged) continue;
    }
    kept.push_back(&order);
  }
  const QString column = request.queryValue(QStringLiteral("orderBy[column]")).value_or(QString());
  // Any other column leaves the orders in stored order.
  if (column == QLatin1String("created_at")) {
    // Only the exact text "asc" sorts oldest first; a missing direction means newest first.
    const bool descending = request.queryValue(QStringLiteral("orderBy[direction]")) != QStringLiteral("asc");
    // ISO 8601 UTC texts of one form sort as their instants do.
    std::stable_sort(kept.begin(), kept.end(), [descending](const Json* a, const Json* b) {
      // Descending swaps the operands instead of reversing the result, so orders with equal times
      // keep their stored order in both directions.
      const QString x = textMember(*a, "createdAt");
      const QString y = textMember(*b, "createdAt");
      return descending ? y < x : x < y;
    });
  }
  // The request is const, so the keys are removed from a copy. store_id is not among them and
  // stays in the query for the generic filter; the loop above does not compare stores.
  Request rest = request;
  rest.query.removeIf([](const auto& item) { return orderListKeys().contains(item.first); });
  return platform.listReply(kOrderWord, rest, kept);
}

}  // namespace

// Store "st_1" gives "stores/st_1/orders"; subscribers must use the same text to receive the
// events.
QString storeOrdersChannelOf(const QString& storeId) { return QStringLiteral("stores/%1/orders").arg(storeId); }

void pushOrderEvent(FakePlatform& platform, const char* event, const Json& order) {
  const QString storeId = textMember(order, "storeId");
  // An order without a store has no channel, so its event is dropped silently.
  if (storeId.isEmpty()) return;
  platform.push(storeOrdersChannelOf(storeId), Json{{"event", event}, {"data", order}});
}

// Clones existing orders in turn and overwrites the fields that should differ; other fields stay
// as in the sample. Returns 0 and adds nothing when the store is unknown or there is no order to
// copy.
int addGeneratedOrders(FakePlatform& platform, const QString& storeId, int count) {
  if (platform.record(FakePlatform::kStores, storeId).is_null()) return 0;
  // Must be a copy: the loop appends to this same collection, which could move its elements and
  // would change the size used to pick samples.
  const Json samples = platform.collection(kOrderWord);
  if (samples.empty()) return 0;
  static const char* const kStatuses[] = {"pending", "review", "accepted", "processing", "completed", "cancelled", "draft"};
  static const char* const kNames[] = {"أمين بن علي", "Sarah Belkacem", "Yacine Haddad", "فاطمة الزهراء", "Karim Ouali"};
  Json& orders = platform.mutableCollection(kOrderWord);
  QDateTime at = QDateTime::currentDateTimeUtc();
  for (int n = 0; n < count; ++n) {
    // Samples are used in rotation: with 3 of them, n = 4 takes the one at index 1. The check for
    // an empty list above keeps this from dividing by zero.
    Json order = samples[static_cast<size_t>(n) % samples.size()];
    order["id"] = QStringLiteral("ord_gen_%1_%2").arg(storeId).arg(n).toStdString();
    order["storeId"] = storeId.toStdString();
    // The steps of 1, 2 and 3 hours add up, so the first four orders lie 1, 3, 6 and 7 hours back
    // and each is older than the one before.
    at = at.addSecs(-3600 * (1 + n % 3));
    const std::string created = at.toString(Qt::ISODateWithMs).toStdString();
    order["createdAt"] = created;
    order["updatedAt"] = created;
    // The divisor is the length of kStatuses, as 5 is that of kNames below; change them together
    // with the lists.
    order["status"] = kStatuses[n % 7];
    order["customStatus"] = nullptr;
    order["confirmerId"] = nullptr;
    order["customerName"] = kNames[n % 5];
    // The sum starts at 10000000 and so has eight digits, ten with the "05" prefix: n = 1 gives
    // "0510007919".
    order["customerPhone"] = QStringLiteral("05%1").arg(10000000 + (n * 7919) % 89999999).toStdString();
    orders.push_back(std::move(order));
  }
  return count;
}

FAKE_PLATFORM_ROUTES(order_list) {
  FakePlatform* p = &platform;
  p->addRoute("GET", QStringLiteral("/v1/orders"), [p](const Request& r) { return orderList(*p, r); });

  // The delete, with the channel told (the update is in order_update_routes).
  p->addRoute("DELETE", QStringLiteral("/v1/orders/:id"), [p](const Request& r) {
    // A copy, which the event below still needs after the record has been erased.
    const Json found = p->record(kOrderWord, r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    if (const auto refusal = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refusal;
    Json& records = p->mutableCollection(kOrderWord);
    // Drops every record with this id, not just the first. The is_object test comes first because
    // value() throws on other types.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const Json& o) { return o.is_object() && o.value("id", Json()) == found["id"]; }),
                  records.end());
    // Sent after the removal, so a subscriber that reloads the list on this event no longer finds
    // the order.
    pushOrderEvent(*p, "deleted", found);
    return Reply::noContent();
  });
}

}  // namespace fake_platform
