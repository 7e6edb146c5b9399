#include "quelva/integrations/delivery/bulk_send_result.h"

#include "quelva/core/json_raw.h"

#include <algorithm>

namespace quelva {

namespace {

// The text of a reply member: a string as it is, anything else as JSON.
QString memberText(const Json& value) { return value.isString() ? value.toString() : value.dumpString(); }

std::optional<QString> presentText(const Json& object, const char* key) {
  const QString name = QString::fromLatin1(key);
  if (!object.contains(name) || object.value(name).isNull()) return std::nullopt;
  return memberText(object.value(name));
}

// Lines added at most once each, trimmed, never empty.
class UniqueLines {
 public:
  void add(const QString& candidate) {
    const QString line = candidate.trimmed();
    if (line.isEmpty() || lines_.contains(line)) return;
    lines_ << line;
  }
  [[nodiscard]] QString joined() const {
    return lines_.isEmpty() ? kDeliverySendFailed : lines_.join(QLatin1Char('\n'));
  }

 private:
  QStringList lines_;
};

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
        for (const auto& element : value.raw()) texts << memberText(Json(element));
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
  DeliveryBulkFailedItem item;

  const Json fields = value.value(QStringLiteral("fields"));
  if (fields.isObject()) {
    QMap<QString, QStringList> errors;
    for (const QString& key : fields.keys()) {
      const Json messages = fields.value(key);
      if (!messages.isArray()) continue;
      QStringList texts;
      for (const auto& element : messages.raw()) texts << memberText(Json(element));
      errors.insert(key, texts);
    }
    if (!errors.isEmpty()) item.fieldErrors = std::move(errors);
  }

  item.error = presentText(value, "error");
  QString message = presentText(value, "message").value_or(item.error.value_or(QString()));
  if (message.isEmpty()) message = item.error.value_or(kDeliverySendFailed);
  item.message = message;
  if (value.contains(QStringLiteral("details")) && !value.value(QStringLiteral("details")).isNull())
    item.details = value.value(QStringLiteral("details"));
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
