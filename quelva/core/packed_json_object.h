#pragma once
#include "quelva/core/json_object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>

namespace quelva {

// A value inside a PackedJsonObject's text, read where it lies, without a
// tree: for the filters that ask one thing of thousands of records. It points
// into the object's text, so it lives no longer than the object unchanged.
class PackedJsonValue {
 public:
  PackedJsonValue() noexcept = default;  // absent

  [[nodiscard]] bool isAbsent() const noexcept { return text_.empty(); }
  // Null when absent.
  [[nodiscard]] Json::Kind kind() const noexcept;
  // An object's member under key; absent when there is none or this is no object.
  [[nodiscard]] PackedJsonValue member(std::string_view key) const;
  // A list's first element, and the one after `element` of this list;
  // absent past the last and for anything but a list.
  [[nodiscard]] PackedJsonValue firstElement() const noexcept;
  [[nodiscard]] PackedJsonValue nextElement(const PackedJsonValue& element) const noexcept;
  // Whether this is a text equal to `text`.
  [[nodiscard]] bool isText(QStringView text) const;
  // A text's UTF-8, its escapes read; empty for anything but a text.
  [[nodiscard]] std::string text() const;
  // The value as a tree; null when absent.
  [[nodiscard]] Json read() const;

 private:
  friend class PackedJsonObject;
  explicit PackedJsonValue(std::string_view text) noexcept : text_(text) {}
  // The value's own compact text.
  std::string_view text_;
};

// A JSON object field kept as its compact text and read when asked: for a
// record held by the thousand whose object is read for one record at a time
// (an order's metadata: its history, the carriers' marks). As a tree, such an
// object takes about four times its text, a block for each member, list and
// text; as text it takes one, and none when it is empty.
//
// It reads and writes as JsonObject does, whose interface it offers: the text
// is the object's own compact form, so key order, 20 against 20.0 and every
// member another client stored come back exactly. Equality and hash are
// JsonObject's (key order does not count, 20 equals 20.0). Changing it
// (set, remove) rewrites the text: build a JsonObject for many changes.
class PackedJsonObject {
 public:
  PackedJsonObject() noexcept = default;
  // Implicit both ways, so that code written for JsonObject reads and
  // assigns it as one.
  PackedJsonObject(const JsonObject& object);  // NOLINT(google-explicit-constructor)
  // Throws TypeError when the value is not an object.
  explicit PackedJsonObject(const Json& value);
  // Throws TypeError when the value is not an object.
  [[nodiscard]] static PackedJsonObject fromRaw(const Json::Raw& object);

  operator JsonObject() const { return object(); }  // NOLINT(google-explicit-constructor)
  // The object as a tree, read from the text.
  [[nodiscard]] JsonObject object() const;

  [[nodiscard]] bool isEmpty() const noexcept { return text_.isEmpty(); }
  [[nodiscard]] qsizetype size() const noexcept;
  [[nodiscard]] bool contains(const QString& key) const;
  // The member under key; null when absent. Only that member is read.
  [[nodiscard]] Json value(const QString& key) const;
  // The kind of the member under key without reading it; Null when absent.
  [[nodiscard]] Json::Kind kindOf(const QString& key) const;
  // Keys in their order.
  [[nodiscard]] QStringList keys() const;
  // The member under key where it lies in the text (see PackedJsonValue).
  [[nodiscard]] PackedJsonValue member(std::string_view key) const;

  // As JsonObject's: a key that exists keeps its place.
  void set(const QString& key, Json value);
  void remove(const QString& key);

  // The compact text, "{}" when empty (the object's Json::dump()).
  [[nodiscard]] QByteArray dump() const;

  friend bool operator==(const PackedJsonObject& a, const PackedJsonObject& b);
  friend bool operator==(const PackedJsonObject& a, const Json& b);

 private:
  // The object's compact text; empty (no block at all) for an empty object,
  // so that a text here always holds at least one member.
  QByteArray text_;
};

[[nodiscard]] std::size_t qHash(const PackedJsonObject& value, std::size_t seed = 0);

}  // namespace quelva
