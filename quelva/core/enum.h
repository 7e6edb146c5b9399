#pragma once
#include "quelva/core/format_error.h"
#include "quelva/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <type_traits>

// Enumerations of the platform, declared once:
//
//   QUELVA_ENUM(OrderStatus, draft, pending, review, accepted, processing, completed, cancelled)
//
// makes `enum class OrderStatus` and its name table. Each value's JSON text is
// its name; a trailing underscore is dropped, so that C++ keywords can be
// values (`private_` travels as "private"). Values are numbered from 0 in
// order: never give them explicit numbers. A field of an enumeration type is
// read strictly (enumFromJson below) unless a tolerant reader is declared:
//
//   ShippingType shippingTypeFromJson(const quelva::Json::Raw& value);
//   QUELVA_ENUM_TOLERANT(ShippingType, shippingTypeFromJson)
//
// after which every field of that type is read through it, null included.
#define QUELVA_ENUM(Name, ...)                                                      \
  enum class Name { __VA_ARGS__ };                                                  \
  [[maybe_unused]] constexpr std::string_view quelvaEnumSpec(Name) { return #Name "|" #__VA_ARGS__; }

#define QUELVA_ENUM_TOLERANT(Name, reader)                                                        \
  [[maybe_unused]] inline Name quelvaEnumTolerant(Name, const ::quelva::Json::Raw& value) {       \
    return reader(value);                                                                         \
  }

namespace quelva {

template <typename E>
concept QuelvaEnum = std::is_enum_v<E> && requires(E e) {
  { quelvaEnumSpec(e) } -> std::convertible_to<std::string_view>;
};

template <typename E>
concept TolerantEnum = QuelvaEnum<E> && requires(E e, const Json::Raw& raw) {
  { quelvaEnumTolerant(e, raw) } -> std::same_as<E>;
};

namespace enum_detail {
struct Table {
  QString name;       // "OrderStatus"
  QStringList texts;  // JSON texts in declaration order
  QString joined;     // texts joined by ", ", for the messages
};
// Splits "Name|a, b, c" once per enumeration.
Table parseSpec(std::string_view spec);
[[noreturn]] void throwMissing(const Table& table);
[[noreturn]] void throwUnknown(const Table& table, const Json::Raw& value);
// The index of the value's text in the table, or the errors of enumFromJson.
qsizetype indexFromJson(const Table& table, const Json::Raw& value);
}  // namespace enum_detail

template <QuelvaEnum E>
const enum_detail::Table& enumTable() {
  static const enum_detail::Table table = enum_detail::parseSpec(quelvaEnumSpec(E{}));
  return table;
}

// The enumeration's name, as in "OrderStatus".
template <QuelvaEnum E>
const QString& enumName() {
  return enumTable<E>().name;
}

template <QuelvaEnum E>
const QStringList& enumTexts() {
  return enumTable<E>().texts;
}

// The value's JSON text ("pending").
template <QuelvaEnum E>
const QString& enumText(E value) {
  return enumTable<E>().texts.at(static_cast<qsizetype>(value));
}

// "OrderStatus.pending", the value's text form.
template <QuelvaEnum E>
QString enumDisplay(E value) {
  return enumName<E>() + QLatin1Char('.') + enumText(value);
}

// The value whose text equals `text` exactly, case included.
template <QuelvaEnum E>
std::optional<E> enumFromText(const QString& text) {
  const qsizetype index = enumTable<E>().texts.indexOf(text);
  if (index < 0) return std::nullopt;
  return static_cast<E>(index);
}

// Strict reading. Null fails with "A value must be provided. Supported values: "
// and the texts; anything but one of the texts fails with the value in
// backquotes and " is not one of the supported values: " and the texts. Both are
// ArgumentError.
template <QuelvaEnum E>
E enumFromJson(const Json::Raw& value) {
  return static_cast<E>(enum_detail::indexFromJson(enumTable<E>(), value));
}

// Strict reading where null gives a default.
template <QuelvaEnum E>
E enumFromJson(const Json::Raw& value, E fallback) {
  return Json::isNull(value) ? fallback : enumFromJson<E>(value);
}

}  // namespace quelva
