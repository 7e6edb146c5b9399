#pragma once
// The extra fields a store's order form asks for.
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(CustomFieldType, text, phone, email, image, file, date, time, datetime, timerange, daterange,
            datetimerange)

struct CustomField {
  QString id;  // the key of its value in an order's customFields
  QString label;
  CustomFieldType type = CustomFieldType::text;  // required on the wire
  bool required = false;
  bool multiple = false;
  std::optional<qint64> minCount;
  std::optional<qint64> maxCount;
  std::optional<QString> placeholder;
  std::optional<QString> helpText;
  std::optional<QString> regexPattern;
  Json defaultValue;  // any JSON value, null included, kept exactly as read
  qint64 order = 0;
  bool active = true;
  JsonObject metadata;

  QUELVA_RECORD(CustomField, QF(id), QF(label), QF(type), QF(required).orDefault(), QF(multiple).orDefault(),
                QF(minCount), QF(maxCount), QF(placeholder), QF(helpText), QF(regexPattern), QF(defaultValue),
                QF(order).orDefault(), QF(active).orDefault(), QF(metadata).orDefault())
};

struct CustomFieldsIntegration {
  QList<CustomField> fields;
  bool active = true;
  JsonObject metadata;

  QUELVA_RECORD(CustomFieldsIntegration, QF(fields).orDefault(), QF(active).orDefault(), QF(metadata).orDefault())
};

}  // namespace quelva
