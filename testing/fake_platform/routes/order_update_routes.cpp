// The update of an order as the platform does it (PUT and PATCH merge the
// given members): the caller must work in the order's store, which never
// changes; the lines and the custom fields are checked; the totals follow the
// lines and a manual amount when one of them is sent; a change of the
// order's statuses is written first into its history; the stored order is
// announced on the store's orders channel.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/order_checks.h"
#include "testing/fake_platform/order_generator.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QRegularExpression>

#include <cmath>

namespace fake_platform {

namespace {

const QString kOrderRecords = QStringLiteral("orders");

// Whole amounts stay integers on the wire, as the platform writes them.
Json orderAmount(double value) {
  if (std::floor(value) == value && std::abs(value) < 9.0e15) return static_cast<std::int64_t>(value);
  return value;
}

// Decides whether a required custom field has a value. Null, an empty string and an empty array do
// not count; 0 and false do, since they are real answers.
bool orderFieldFilled(const Json& value) {
  if (value.is_null()) return false;
  if (value.is_string()) return !value.get<std::string>().empty();
  if (value.is_array()) return !value.empty();
  return true;
}

// The platform's own entry of a status change (its own statuses or the
// store's), put first in the order's history (metadata "history", newest
// first), unless the caller wrote an entry of its own into the history it
// sent with the change.
void recordStatusChange(Json& order, const Json& before, const Json& sent, const std::string& userId) {
  // The missing parts default to null, so an order that never had metadata or a history compares
  // without a special case.
  const Json sentMetadata = sent.value("metadata", Json());
  const Json beforeMetadata = before.value("metadata", Json());
  const Json beforeHistory = beforeMetadata.is_object() ? beforeMetadata.value("history", Json()) : Json();
  // Compared with the old history rather than tested for presence: a client that sends the whole
  // metadata back unchanged still gets the platform's entry, while one that added its own entry
  // does not get a second.
  if (sentMetadata.is_object() && sentMetadata.contains("history") && sentMetadata["history"] != beforeHistory) return;
  const auto statusOf = [](const Json& o, const char* key) { return o.value(key, Json()); };
  const auto textOf = [](const Json& o, const char* key) {
    return o.value(key, Json()).is_string() ? o[key].get<std::string>() : std::string();
  };
  bool changed = false;
  // A status that is missing and one that is null both read as null, so going from one to the
  // other is no change.
  for (const char* key : {"status", "deliveryStatus", "paymentStatus"})
    changed = changed || statusOf(order, key) != statusOf(before, key);
  // Clearing the custom status is not recorded by itself; it must change to a text that is not
  // empty.
  const bool custom = textOf(order, "customStatus") != textOf(before, "customStatus") &&
                      !textOf(order, "customStatus").empty();
  if (!changed && !custom) return;
  // Indexing creates a null member when the order has no metadata, and anything but an object is
  // replaced, because the value call on the next line throws on other types.
  if (!order["metadata"].is_object()) order["metadata"] = Json::object();
  Json history = order["metadata"].value("history", Json());
  if (!history.is_array()) history = Json::array();
  // The entry holds all three statuses as they are after the change, even if one alone moved. A
  // new custom status takes precedence in the message and the code: with "called twice" the
  // message is "status changed to called twice" and the code order.customStatus.
  Json entry{{"createdAt", FakePlatform::nowText().toStdString()},
             {"status", statusOf(order, "status")},
             {"deliveryStatus", statusOf(order, "deliveryStatus")},
             {"paymentStatus", statusOf(order, "paymentStatus")},
             {"message", "status changed to " + (custom ? textOf(order, "customStatus") : textOf(order, "status"))},
             {"code", custom ? "order.customStatus" : "order.status"},
             {"userId", userId}};
  // Inserting at the front keeps the newest entry first; the older entries stay as they are.
  history.insert(history.begin(), std::move(entry));
  order["metadata"]["history"] = std::move(history);
}

}  // namespace

// Checks the values against the field rules in the store's record, for both the create and the
// update of an order. It gathers the problems of all the fields instead of stopping at the first.
// A store that is unknown or has no such rules accepts whatever is sent.
std::optional<Json> customFieldsViolations(const FakePlatform& platform, const QString& storeId,
                                           const Json& customFields) {
  const Json store = platform.record(QStringLiteral("stores"), storeId);
  if (!store.is_object() || !store.contains("integrations") || !store["integrations"].is_object()) return std::nullopt;
  const Json config = store["integrations"].value("customFields", Json());
  if (!config.is_object() || !config.contains("fields") || !config["fields"].is_array()) return std::nullopt;
  Json errors = Json::array();
  for (const Json& field : config["fields"]) {
    // A field without an "active" member counts as active; an inactive one is not checked, even if
    // it is required.
    if (!field.is_object() || !field.value("active", true)) continue;
    const std::string id = field.value("id", std::string());
    // Custom fields that are no object are treated as having no values, so the required fields are
    // then reported.
    const Json value = customFields.is_object() ? customFields.value(id, Json()) : Json();
    if (field.value("required", false) && !orderFieldFilled(value)) {
      errors.push_back(violation(QStringLiteral("The %1 field is required").arg(QString::fromStdString(id)),
                                 QStringLiteral("required"), QStringLiteral("customFields")));
      // A field that is required but empty gets this one error and is not tested against its
      // pattern as well.
      continue;
    }
    // The pattern is applied to non-empty strings alone, so an optional field may stay empty. A
    // match anywhere in the value is enough: "[0-9]{4}" accepts "a12345" unless the pattern is
    // anchored. A pattern that does not compile never matches, so the value is reported.
    const std::string pattern = field.value("regexPattern", Json()).is_string() ? field["regexPattern"].get<std::string>() : "";
    if (!pattern.empty() && value.is_string() && !value.get<std::string>().empty() &&
        !QRegularExpression(QString::fromStdString(pattern)).match(QString::fromStdString(value.get<std::string>())).hasMatch())
      errors.push_back(violation(QStringLiteral("The value does not match the pattern"), QStringLiteral("regex"),
                                 QStringLiteral("customFields.") + QString::fromStdString(id)));
  }
  // An empty list becomes nullopt, so callers can take a filled optional as a failure.
  if (errors.empty()) return std::nullopt;
  return errors;
}

FAKE_PLATFORM_ROUTES(order_updates) {
  FakePlatform* p = &platform;

  // One handler for both verbs. It changes a local copy of the order and writes it at the end, so
  // each refusal on the way leaves the stored record as it was.
  const auto update = [p](const Request& r) {
    Json order = p->record(kOrderRecords, r.param(QStringLiteral("id")));
    if (order.is_null()) return Reply::notFound();
    if (const auto refused = refuseNonJsonObject(r)) return *refused;
    // Access is judged by the stored order's store, not by a storeId in the body, which the merge
    // below drops anyway.
    if (const auto refused = refuseStoreAccess(*p, r, textMember(order, "storeId"))) return *refused;
    // Leaving the items out is fine and keeps the stored ones; sending them empty is refused, as
    // an order must keep at least one line.
    if (r.json.contains("items") && (!r.json["items"].is_array() || r.json["items"].empty()))
      return Reply::validation(Json::array({violation(QStringLiteral("The items field must have at least 1 items"),
                                                      QStringLiteral("minLength"), QStringLiteral("items"))}));
    if (r.json.contains("customerPhone") && textMember(r.json, "customerPhone").trimmed().isEmpty())
      return Reply::validation(Json::array({violation(QStringLiteral("The customerPhone field must be defined"),
                                                      QStringLiteral("required"), QStringLiteral("customerPhone"))}));
    // Kept from before the merge, so the status change can be told from the difference.
    const Json before = order;
    // The merge is one level deep: metadata or customFields that are sent replace the stored
    // object whole, and a null is stored as null.
    for (auto it = r.json.begin(); it != r.json.end(); ++it) {
      // These members are dropped silently instead of refused, so a client may send back a
      // complete order.
      if (it.key() == "id" || it.key() == "createdAt" || it.key() == "storeId") continue;
      order[it.key()] = it.value();
    }
    // Runs after the merge, which would otherwise overwrite the new history entry with the
    // metadata that was sent. The request body goes along to show whether the caller wrote an
    // entry itself.
    recordStatusChange(order, before, r.json, p->authenticatedUser(r).value_or(QString()).toStdString());
    // Checked on the merged order, so an update that leaves the custom fields out is still held to
    // the store's rules with the stored values.
    if (const auto problems = customFieldsViolations(*p, textMember(order, "storeId"), order.value("customFields", Json())))
      return Reply::validation(*problems);
    // Set after the merge, so it replaces an updatedAt sent by the caller.
    order["updatedAt"] = FakePlatform::nowText().toStdString();
    // Presence alone counts, even with a null: sending manualTotal as null removes the manual
    // amount and returns the total to the calculated one.
    const bool repriced = r.json.contains("items") || r.json.contains("shippingPrice") || r.json.contains("discount") ||
                          r.json.contains("manualTotal");
    // A status or address change keeps the stored totals, or a total that was sent, without
    // recalculation.
    if (!repriced) {
      Json stored = p->putRecord(kOrderRecords, std::move(order));
      pushOrderEvent(*p, "updated", stored);
      return Reply::json(stored);
    }
    double subtotal = 0;
    for (const Json& item : order.value("items", Json::array()))
      if (item.is_object())
        subtotal += (item.value("price", 0.0) - item.value("discount", 0.0)) * item.value("quantity", 0.0);
    order["subtotal"] = orderAmount(subtotal);
    const double shipping = order.value("shippingPrice", Json()).is_number() ? order["shippingPrice"].get<double>() : 0.0;
    // For two pieces at 1000 with a discount of 100 each, shipping of 400 and an order discount of
    // 200, this is 1800 + 400 - 200 = 2000. Shipping or a discount that is null counts as 0.
    order["calculatedTotal"] =
        orderAmount(subtotal + shipping - (order.value("discount", Json()).is_number() ? order["discount"].get<double>() : 0.0));
    // A manual amount overrides the calculated one, which is still stored beside it. On this path
    // a total in the body is replaced.
    order["total"] = order.value("manualTotal", Json()).is_number() ? order["manualTotal"] : order["calculatedTotal"];
    Json stored = p->putRecord(kOrderRecords, std::move(order));
    pushOrderEvent(*p, "updated", stored);
    return Reply::json(stored);
  };
  // The store-scoped update of an order's metadata alone (the carriers'
  // marks): an order of another store is not found there.
  p->addRoute("PATCH", QStringLiteral("/v1/stores/:storeId/orders/:orderId"), [p](const Request& r) {
    Json order = p->record(kOrderRecords, r.param(QStringLiteral("orderId")));
    // Both cases give the same 404, before the body or the caller's access is looked at.
    if (order.is_null() || textMember(order, "storeId") != r.param(QStringLiteral("storeId"))) return Reply::notFound();
    if (const auto refused = refuseNonJsonObject(r)) return *refused;
    if (const auto refused = refuseStoreAccess(*p, r, textMember(order, "storeId"))) return *refused;
    if (!r.json.contains("metadata") || !r.json["metadata"].is_object())
      return Reply::validation(Json::array({violation(QStringLiteral("The metadata field must be an object"),
                                                      QStringLiteral("type"), QStringLiteral("metadata"))}));
    // Replaces the metadata whole, so the caller must send the parts it wants to keep, the history
    // included. Other members of the body are ignored.
    order["metadata"] = r.json["metadata"];
    order["updatedAt"] = FakePlatform::nowText().toStdString();
    Json stored = p->putRecord(kOrderRecords, std::move(order));
    pushOrderEvent(*p, "updated", stored);
    return Reply::json(stored);
  });
  p->addRoute("PUT", QStringLiteral("/v1/orders/:id"), update);
  p->addRoute("PATCH", QStringLiteral("/v1/orders/:id"), update);
}

}  // namespace fake_platform
