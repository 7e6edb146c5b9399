/*
 * Builds an enumeration's name table from its declaration text and reads JSON values against it.
 * Positions in the table equal the enumerators' numbers, so the order of texts must stay that of
 * the declaration.
 */
#include "quelva/core/enum.h"
#include "quelva/core/json_raw.h"

namespace quelva::enum_detail {

Table parseSpec(std::string_view spec) {
  Table table;
  const auto bar = spec.find('|');
  // Relies on the '|' that QUELVA_ENUM puts between name and values.
  table.name = QString::fromLatin1(spec.data(), static_cast<qsizetype>(bar));
  const QString values = QString::fromLatin1(spec.data() + bar + 1, static_cast<qsizetype>(spec.size() - bar - 1));
  for (QString text : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    text = text.trimmed();
    // Drops one underscore only: "private_" is stored as "private".
    if (text.endsWith(QLatin1Char('_'))) text.chop(1);
    table.texts.append(text);
  }
  table.joined = table.texts.join(QStringLiteral(", "));
  return table;
}

void throwMissing(const Table& table) {
  throw ArgumentError(QStringLiteral("A value must be provided. Supported values: ") + table.joined);
}

void throwUnknown(const Table& table, const Json::Raw& value) {
  // Strings are shown bare, other kinds as JSON text, so the number 5 appears as `5`.
  const QString shown = value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>())
                                          : QString::fromUtf8(Json(value).dump());
  throw ArgumentError(QLatin1Char('`') + shown + QStringLiteral("` is not one of the supported values: ") + table.joined,
                      QString(), shown);
}

qsizetype indexFromJson(const Table& table, const Json::Raw& value) {
  if (value.is_null()) throwMissing(table);
  if (value.is_string()) {
    const qsizetype index = table.texts.indexOf(QString::fromStdString(value.get_ref<const std::string&>()));
    if (index >= 0) return index;
  }
  // Reached by unlisted strings and by every non-string kind except null; numbers are not taken as
  // indexes.
  throwUnknown(table, value);
}

}  // namespace quelva::enum_detail
