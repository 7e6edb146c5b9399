/*
 * Turns the rows of a bulk send reply into failure items, and those into the text a user reads.
 * objectRows picks the rows out of a reply list, tryParse reads one row, and
 * deliveryBulkFailedItemFromMap puts a generic failure where tryParse gives none.
 * deliveryBulkFailedUserMessage then gathers lines in a UniqueLines, from the field errors if the
 * item has them, otherwise from its details.
 */
#include "quelva/integrations/delivery/bulk_send_result.h"

#include "quelva/core/json_raw.h"

#include <algorithm>

namespace quelva {

namespace {

// Reply rows are read in place: a bulk reply holds thousands of them, and
// copying each member out of its row cost a good part of a frame.
using BulkRaw = Json::Raw;

// The text of a reply member: a string as it is, anything else as JSON
// (as Json::dumpString writes it).
QString rawMemberText(const BulkRaw& value) {
  if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
  // The replace handler turns invalid UTF-8 into the replacement character; the library's strict
  // default would throw here and lose the whole row.
  const std::string text = value.dump(-1, ' ', false, BulkRaw::error_handler_t::replace);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString memberText(const Json& value) { return rawMemberText(value.raw()); }

// The member `key` of an object; none for another kind or a missing key.
const BulkRaw* rawMember(const BulkRaw& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  // The pointer reaches into `object`, so it is valid only while that value lives unchanged.
  return it == object.end() ? nullptr : &*it;
}

std::optional<QString> presentText(const BulkRaw& object, const char* key) {
  const BulkRaw* member = rawMember(object, key);
  // A null member counts as absent, but an empty string is returned as present, so callers still
  // have to test for blank text.
  if (!member || member->is_null()) return std::nullopt;
  return rawMemberText(*member);
}

std::optional<QString> presentText(const Json& object, const char* key) { return presentText(object.raw(), key); }

// Lines added at most once each, trimmed, never empty.
class UniqueLines {
 public:
  void add(const QString& candidate) {
    const QString line = candidate.trimmed();
    if (line.isEmpty() || lines_.contains(line)) return;
    lines_ << line;
  }
  [[nodiscard]] QString joined() const {
    // With no line added the result is the generic failure, so callers can add blanks freely and
    // still get a text to show.
    return lines_.isEmpty() ? kDeliverySendFailed : lines_.join(QLatin1Char('\n'));
  }

 private:
  QStringList lines_;
};

// Runs once for the details and again for their "carrier" object, into the same `lines`, so a
// message that both repeat appears once.
void addDetailsObject(UniqueLines& lines, const Json& object) {
  if (auto message = presentText(object, "message")) lines.add(*message);
  if (auto error = presentText(object, "error")) lines.add(*error);
  const Json errors = object.value(QStringLiteral("errors"));
  if (errors.isObject()) {
    for (const QString& key : errors.keys()) {
      const Json value = errors.value(key);
      if (value.isNull()) continue;
      if (value.isArray()) {
        if (value.size() == 0) continue;
        QStringList texts;
        for (const auto& element : value.raw()) texts << rawMemberText(element);
        // {"errors": {"phone": ["too short", "digits only"]}} becomes the line "phone: too short,
        // digits only".
        lines.add(key + QStringLiteral(": ") + texts.join(QStringLiteral(", ")));
      } else if (const QString text = memberText(value); !text.trimmed().isEmpty()) {
        lines.add(key + QStringLiteral(": ") + text);
      }
    }
  } else if (errors.isString() && !errors.toString().trimmed().isEmpty()) {
    lines.add(errors.toString());
  }
  for (const char* key : {"commune", "to_commune_name", "city", "district"}) {
    const auto text = presentText(object, key);
    if (text && !text->trimmed().isEmpty()) lines.add(QString::fromLatin1(key) + QStringLiteral(": ") + text->trimmed());
  }
}

}  // namespace

QString DeliveryBulkFailedItem::effectiveMessage() const {
  if (!message.isEmpty()) return message;
  if (error) return *error;
  return message;
}

std::optional<DeliveryBulkFailedItem> DeliveryBulkFailedItem::tryParse(const Json& value) {
  if (!value.isObject() || value.size() == 0) return std::nullopt;
  const BulkRaw& row = value.raw();
  DeliveryBulkFailedItem item;

  if (const BulkRaw* fields = rawMember(row, "fields"); fields && fields->is_object()) {
    QMap<QString, QStringList> errors;
    for (auto it = fields->begin(); it != fields->end(); ++it) {
      const BulkRaw& messages = it.value();
      // A field whose value is not a list is left out of the field errors.
      if (!messages.is_array()) continue;
      QStringList texts;
      texts.reserve(static_cast<qsizetype>(messages.size()));
      for (const BulkRaw& element : messages) texts << rawMemberText(element);
      errors.insert(QString::fromStdString(it.key()), texts);
    }
    // With no usable field, fieldErrors stays unset, which sends deliveryBulkFailedUserMessage to
    // the details instead.
    if (!errors.isEmpty()) item.fieldErrors = std::move(errors);
  }

  item.error = presentText(row, "error");
  // An empty "message" gives way to "error": {"message": "", "error": "no stock"} yields "no
  // stock". A row with neither member gets the generic text.
  QString message = presentText(row, "message").value_or(item.error.value_or(QString()));
  if (message.isEmpty()) message = item.error.value_or(kDeliverySendFailed);
  item.message = message;
  if (const BulkRaw* details = rawMember(row, "details"); details && !details->is_null()) item.details = Json(*details);
  return item;
}

DeliveryBulkFailedItem deliveryBulkFailedItemFromMap(const JsonObject& row) {
  if (auto item = DeliveryBulkFailedItem::tryParse(row)) return *item;
  DeliveryBulkFailedItem generic;
  generic.message = kDeliverySendFailed;
  return generic;
}

QString deliveryBulkFailedUserMessage(const DeliveryBulkFailedItem& item) {
  UniqueLines lines;
  QString main = item.effectiveMessage().trimmed();
  // The generic text is taken out here so that it does not stand above more exact lines; joined()
  // brings it back if nothing else is found.
  if (main == kDeliverySendFailed) main.clear();
  lines.add(main);

  if (!item.fieldErrors || item.fieldErrors->isEmpty()) {
    if (item.details && item.details->isObject()) {
      addDetailsObject(lines, *item.details);
      const Json carrier = item.details->value(QStringLiteral("carrier"));
      if (carrier.isObject()) addDetailsObject(lines, carrier);
    }
    return lines.joined();
  }

  // QMap orders its keys by code units, as the lines must be.
  for (auto it = item.fieldErrors->cbegin(); it != item.fieldErrors->cend(); ++it) {
    QStringList messages;
    for (const QString& message : it.value())
      if (!message.trimmed().isEmpty()) messages << message.trimmed();
    // A field with nothing but blank messages adds no line, not even its name.
    if (!messages.isEmpty()) lines.add(it.key() + QStringLiteral(": ") + messages.join(QStringLiteral(", ")));
  }
  return lines.joined();
}

QList<JsonObject> objectRows(const Json& list) {
  QList<JsonObject> rows;
  if (!list.isArray()) return rows;
  for (const auto& entry : list.raw())
    if (entry.is_object()) rows << JsonObject(Json(entry));
  return rows;
}

}  // namespace quelva
