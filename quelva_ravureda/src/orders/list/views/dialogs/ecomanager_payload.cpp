/*
 * Turns an order into the JSON package sent for Ecomanager, and turns the platform's error keys
 * back into the keys of that package. An unedited order goes through buildDefaultEcomanagerPayload
 * and an edited one through EcomanagerOrder::toPayload; both write the same member names, and the
 * error mapping yields those names too, so that a message can find its field. A name added or
 * changed in one of the two builders has to change in the other. Nothing is kept between calls
 * except constant patterns.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"

#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ravureda {
namespace {

// Halves go away from zero: 1249.5 becomes 1250 and -1249.5 becomes -1250.
qint64 ecomanagerRounded(const quelva::Number& value) { return static_cast<qint64>(std::round(value.toDouble())); }

// A metadata value as text; counts only when not empty. Only that member is
// read: the packed metadata as a tree would be read whole for each order.
std::optional<QString> ecomanagerMetadataText(const quelva::PackedJsonObject& metadata, const QString& key) {
  const quelva::Json value = metadata.value(key);
  if (value.isNull()) return std::nullopt;
  // A number or a boolean counts as filled through its JSON form, so 0 gives the text "0" and not
  // an absent value.
  const QString text = value.isString() ? value.toString() : value.dumpString();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Folds absent and empty into one case, so that callers test for presence alone. Text made of
// spaces still counts as filled.
std::optional<QString> ecomanagerFilled(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

// A whole number of 0 or more, written with at least two digits; any other
// text (a name, a negative number) as it is.
QString ecomanagerPlaceCode(const QString& text) {
  // The anchors make the whole text match, so a name with a number in it is left alone. " 7 "
  // gives "07", "+016" gives "16", and "-3" comes back unchanged.
  static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*([+-]?)(\d+)\s*)")));
  const QRegularExpressionMatch match = whole.match(text);
  if (!match.hasMatch()) return text;
  // Leading zeros go first, but the last digit stays: "007" becomes "7" and then "07", while "000"
  // becomes "0" and then "00".
  QString digits = match.captured(2);
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // Minus zero is still zero, so "-0" goes on and gives "00".
  if (match.captured(1) == u"-" && digits != u"0") return text;
  // Padding does not shorten: a code of three digits keeps its three digits.
  return digits.rightJustified(2, u'0');
}

// A value as a message: a text as it is, anything else as its JSON.
QString ecomanagerMessageText(const quelva::Json::Raw& value) {
  // Strings need their own branch because their JSON form would carry quotes and escapes into the
  // message.
  if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
  return quelva::Json(value).dumpString();
}

// The platform's key of one order in a bulk request ("orders.3.payload.
// telephone") as the payload's own key ("telephone"): every "orders.<n>."
// and every "payload." taken out. A bulk reply holds a key per refused
// order, so this is a plain scan rather than a pattern match.
QString ecomanagerPayloadKey(const QString& raw) {
  static const QString orders = QStringLiteral("orders.");
  QString key;
  key.reserve(raw.size());
  const qsizetype size = raw.size();
  qsizetype at = 0;
  while (at < size) {
    // Tested at each position and not just at the start, so a prefix further inside the key goes
    // too. For "orders.3.payload.telephone" the scan jumps from 0 to 9, copies
    // "payload.telephone", and the removal after the loop leaves "telephone".
    if (QStringView(raw).sliced(at).startsWith(orders)) {
      qsizetype end = at + orders.size();
      while (end < size && raw.at(end).isDigit()) ++end;
      // The prefix counts only with at least one digit and a closing dot. "orders.x.sku" or a key
      // ending in "orders.3" is copied as it stands.
      if (end > at + orders.size() && end < size && raw.at(end) == u'.') {
        at = end + 1;
        // Going back to the loop's head tests the new position for a prefix again, so two in a row
        // are both dropped.
        continue;
      }
    }
    key.append(raw.at(at));
    ++at;
  }
  key.remove(QStringLiteral("payload."));
  return key;
}

}  // namespace

quelva::Json EcomanagerOrderProduct::toJson() const {
  quelva::Json line = quelva::Json::object();
  line.set(QStringLiteral("sku"), sku);
  line.set(QStringLiteral("quantity"), quantity);
  line.set(QStringLiteral("price"), price);
  return line;
}

quelva::Json EcomanagerOrder::toPayload() const {
  quelva::Json payload = quelva::Json::object();
  payload.set(QStringLiteral("full_name"), fullName);
  payload.set(QStringLiteral("telephone"), telephone);
  quelva::Json lines = quelva::Json::array();
  for (const EcomanagerOrderProduct& product : products) lines.append(product.toJson());
  payload.set(QStringLiteral("products"), lines);
  payload.set(QStringLiteral("total_shipping"), totalShipping);
  payload.set(QStringLiteral("total_discount"), totalDiscount);
  payload.set(QStringLiteral("is_stopdesk"), isStopdesk);
  payload.set(QStringLiteral("source_order_id"), sourceOrderId);
  payload.set(QStringLiteral("source_order_number"), sourceOrderNumber);
  const std::pair<const char*, const std::optional<QString>*> whenFilled[] = {
      {"telephone_2", &telephone2}, {"wilaya", &wilaya}, {"commune", &commune}, {"address", &address},
      {"note", &note}};
  for (const auto& [key, value] : whenFilled)
    if (*value && !(*value)->isEmpty()) payload.set(QString::fromLatin1(key), **value);
  if (email) payload.set(QStringLiteral("email"), *email);
  if (refererUrl) payload.set(QStringLiteral("referer_url"), *refererUrl);
  return payload;
}

quelva::Json buildDefaultEcomanagerPayload(const quelva::Order& order) {
  quelva::Json lines = quelva::Json::array();
  for (const quelva::OrderItem& item : order.items) {
    quelva::Json line = quelva::Json::object();
    // The product id stands in for an absent sku; a sku that is present but empty stays empty.
    line.set(QStringLiteral("sku"), item.sku.value_or(item.productId));
    line.set(QStringLiteral("quantity"), ecomanagerRounded(item.quantity));
    line.set(QStringLiteral("price"), ecomanagerRounded(item.price));
    lines.append(line);
  }
  quelva::Json payload = quelva::Json::object();
  // The name and the telephone are written in every case: an absent name becomes "unknown" and an
  // absent phone an empty text.
  payload.set(QStringLiteral("full_name"), order.customerName.value_or(QStringLiteral("unknown")));
  payload.set(QStringLiteral("telephone"), order.customerPhone.value_or(QString()));
  payload.set(QStringLiteral("products"), lines);
  payload.set(QStringLiteral("is_stopdesk"), order.shippingType == quelva::ShippingType::pickup ||
                                                 order.shippingType == quelva::ShippingType::store);
  payload.set(QStringLiteral("source_order_id"), order.id);
  payload.set(QStringLiteral("source_order_number"), order.id);

  if (const auto phone2 = ecomanagerMetadataText(order.metadata, QStringLiteral("customerPhone2")))
    payload.set(QStringLiteral("telephone_2"), *phone2);
  if (const auto address = ecomanagerFilled(order.shippingAddress)) payload.set(QStringLiteral("address"), *address);
  // The customer's note wins, and the shipping note is used when the first is absent or empty. The
  // two are not joined.
  if (const auto note = ecomanagerFilled(order.customerNote) ? ecomanagerFilled(order.customerNote)
                                                             : ecomanagerFilled(order.shippingNote))
    payload.set(QStringLiteral("note"), *note);
  // The order's own e-mail goes before the one in its metadata, which is read only when the first
  // is missing or empty.
  if (const auto email = ecomanagerFilled(order.customerEmail)
                             ? ecomanagerFilled(order.customerEmail)
                             : ecomanagerMetadataText(order.metadata, QStringLiteral("customerEmail")))
    payload.set(QStringLiteral("email"), *email);
  if (const auto referer = ecomanagerMetadataText(order.metadata, QStringLiteral("refererUrl")))
    payload.set(QStringLiteral("referer_url"), *referer);
  if (const auto state = ecomanagerFilled(order.shippingState))
    payload.set(QStringLiteral("wilaya"), ecomanagerPlaceCode(*state));
  if (const auto city = ecomanagerFilled(order.shippingCity))
    payload.set(QStringLiteral("commune"), ecomanagerPlaceCode(*city));
  // Presence decides here, so a shipping price of 0 is written as 0. The discount below goes by
  // its value before rounding: 0 is left out, while 0.4 is written as 0.
  if (order.shippingPrice) payload.set(QStringLiteral("total_shipping"), ecomanagerRounded(*order.shippingPrice));
  if (order.discount.toDouble() != 0) payload.set(QStringLiteral("total_discount"), ecomanagerRounded(order.discount));
  return payload;
}

LaravelValidationError::FieldErrors mapEcomanagerValidationErrors(const quelva::Json& errors) {
  return mapEcomanagerValidationErrors(errors.raw());
}

// Reads the raw tree in place; the overload above forwards to it. A value may be a list of
// messages or a single one, and both end as a list.
LaravelValidationError::FieldErrors mapEcomanagerValidationErrors(const quelva::Json::Raw& errors) {
  LaravelValidationError::FieldErrors mapped;
  if (!errors.is_object()) return mapped;
  for (const auto& member : errors.items()) {
    const QString key = ecomanagerPayloadKey(QString::fromStdString(member.key()));
    const quelva::Json::Raw& value = member.value();
    // Stays empty for a null value, yet the key is still recorded, so the field counts as named
    // without a message.
    QStringList messages;
    if (value.is_array()) {
      for (const quelva::Json::Raw& message : value) messages << ecomanagerMessageText(message);
    } else if (!value.is_null()) {
      messages << ecomanagerMessageText(value);
    }
    // Two keys that clean to one: the later replaces the earlier.
    auto it = std::find_if(mapped.begin(), mapped.end(), [&](const auto& entry) { return entry.first == key; });
    // The entry keeps its place in the list and only its messages change.
    // "orders.0.payload.telephone" followed by "orders.1.payload.telephone" leaves one "telephone"
    // with the messages of the second, so errors of several orders should be mapped order by
    // order.
    if (it != mapped.end()) {
      it->second = messages;
    } else {
      mapped.append({key, messages});
    }
  }
  return mapped;
}

}  // namespace ravureda
