#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

// QString goes in and out of nlohmann values as UTF-8 text, so that
// `ordered_json j = someQString;` and `j.get<QString>()` work everywhere.
namespace nlohmann {
template <>
struct adl_serializer<QString> {
  template <typename BasicJson>
  static void to_json(BasicJson& j, const QString& s) {
    j = s.toStdString();
  }
  template <typename BasicJson>
  static void from_json(const BasicJson& j, QString& s) {
    s = QString::fromStdString(j.template get_ref<const typename BasicJson::string_t&>());
  }
};
}  // namespace nlohmann

namespace quelva {

// A JSON value of the platform's wire format. The platform depends on key order
// (bodies written "in this order", errors in reply order) and on whole numbers
// staying apart from reals (1000 against 1000.0), so the value is kept in an
// ordered_json, reachable through raw() wherever nlohmann's own API is simplest
// (include "quelva/core/json_raw.h" for that API). Equality and hash are those
// of the data, not of its spelling: object key order does not count, and 20
// equals 20.0.
//
// The header only declares nlohmann's types: the value lives in a buffer of
// its size, so that the many files that pass Json around never compile the
// whole library.
class Json {
 public:
  using Raw = nlohmann::ordered_json;
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Json() noexcept;
  Json(std::nullptr_t) noexcept;
  Json(const Raw& value);
  Json(Raw&& value) noexcept;
  Json(bool value) noexcept;
  Json(int value) noexcept;
  Json(qint64 value) noexcept;
  Json(double value) noexcept;
  Json(const char* value);
  Json(const QString& value);
  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();

  [[nodiscard]] static Json object();
  [[nodiscard]] static Json array();

  // How deep arrays and objects may nest in a text that parse reads. Records
  // nest a few levels; the limit keeps a hostile or broken reply from
  // exhausting the stack of the reader and of everything that walks the value.
  static constexpr int kMaxNestingDepth = 256;
  // A storefront template nests far deeper than any record (each level of
  // its components takes three through a slot): a template document is read
  // to this depth, and the replies and events that carry one a few levels
  // down (a store's metadata, a landing page's content) to the next. Whatever
  // walks such a value stays safe there; everything else keeps the limit above.
  static constexpr int kMaxTemplateNestingDepth = 1024;
  static constexpr int kMaxTemplateCarrierNestingDepth = kMaxTemplateNestingDepth + 16;

  // Throws FormatException on text that is not one whole JSON value (empty,
  // truncated, trailing garbage, invalid UTF-8) and on text nested deeper
  // than kMaxNestingDepth, which is refused before any value is built.
  [[nodiscard]] static Json parse(const QByteArray& text);
  // The same with another nesting limit, for a reader whose documents are
  // allowed to nest deeper and whose walkers are safe at that depth.
  [[nodiscard]] static Json parse(const QByteArray& text, int maxNestingDepth);
  [[nodiscard]] static Json parse(const QString& text) { return parse(text.toUtf8()); }
  // A list reply's text read as parse reads it, but the records are never
  // held together: each element of the list (the text's own list, or the
  // list under its object's "data") goes to `record` as soon as it is read,
  // and its tree is freed before the next is built. The value returned is
  // the rest of the text, that list left empty. A reply of tens of thousands
  // of records thus never stands as one tree: freed at once, such a tree
  // left hundreds of megabytes of pages resident among the records kept.
  // Throws as parse does, and FormatException for an object with "data"
  // twice (which list would be the records?); what `record` throws ends the
  // read and goes to the caller as it was thrown.
  [[nodiscard]] static Json parseList(const QByteArray& text, int maxNestingDepth,
                                      const std::function<void(Json&&)>& record);

  // Compact (indent < 0) or indented UTF-8 text. Reals always carry a fraction
  // or exponent ("1000.0"), integers never do. Invalid UTF-8 inside strings is
  // replaced rather than thrown.
  [[nodiscard]] QByteArray dump(int indent = -1) const;
  [[nodiscard]] QString dumpString(int indent = -1) const { return QString::fromUtf8(dump(indent)); }

  [[nodiscard]] Kind kind() const noexcept;
  // "null", "a boolean", "a number", "a string", "an array" or "an object", for messages.
  [[nodiscard]] static const char* kindName(const Raw& value) noexcept;
  [[nodiscard]] const char* kindName() const noexcept { return kindName(raw()); }

  [[nodiscard]] bool isNull() const noexcept;
  // For headers that hold a Raw while it is only declared (templates among
  // them, which must not call its members there).
  [[nodiscard]] static bool isNull(const Raw& value) noexcept;
  [[nodiscard]] bool isBool() const noexcept;
  [[nodiscard]] bool isNumber() const noexcept;
  [[nodiscard]] bool isInteger() const noexcept;
  [[nodiscard]] bool isReal() const noexcept;
  [[nodiscard]] bool isString() const noexcept;
  [[nodiscard]] bool isArray() const noexcept;
  [[nodiscard]] bool isObject() const noexcept;

  // Strict accessors: a value of another kind throws TypeError. toInt truncates
  // a real toward zero; toDouble accepts integers.
  [[nodiscard]] bool toBool() const;
  [[nodiscard]] qint64 toInt() const;
  [[nodiscard]] double toDouble() const;
  [[nodiscard]] QString toString() const;

  // Number of members of an object or elements of an array; 0 for scalars.
  [[nodiscard]] qsizetype size() const noexcept;
  [[nodiscard]] bool contains(const QString& key) const;
  // The member under key; null when absent or when this is not an object.
  [[nodiscard]] Json value(const QString& key) const;
  // The element at index; null when out of range or when this is not an array.
  [[nodiscard]] Json at(qsizetype index) const;
  // Object keys in their order; empty for non-objects.
  [[nodiscard]] QStringList keys() const;

  // Makes this an object (from null) and sets key, keeping its place when it exists.
  void set(const QString& key, Json value);
  void remove(const QString& key);
  // Makes this an array (from null) and appends.
  void append(Json value);

  // Defined beside the whole type: std::launder needs it complete.
  [[nodiscard]] const Raw& raw() const noexcept;
  [[nodiscard]] Raw& raw() noexcept;

  friend bool operator==(const Json& a, const Json& b) noexcept { return equal(a.raw(), b.raw()); }
  // Deep, order-insensitive comparison of two raw values, for code that holds Raw.
  [[nodiscard]] static bool equal(const Raw& a, const Raw& b) noexcept;
  [[nodiscard]] static std::size_t hash(const Raw& value, std::size_t seed = 0) noexcept;

 private:
  // parse, its records to `records` when given (parseList).
  static Json parseWith(const QByteArray& text, int maxNestingDepth, const std::function<void(Json&&)>* records);

  // The size and alignment of an ordered_json (a type tag and a one-word
  // union); json.cpp checks them against the real type.
  static constexpr std::size_t kRawSize = 16;
  alignas(double) alignas(std::int64_t) alignas(void*) unsigned char storage_[kRawSize];
};

inline std::size_t qHash(const Json& value, std::size_t seed = 0) noexcept {
  return Json::hash(value.raw(), seed);
}

}  // namespace quelva

template <>
struct std::hash<quelva::Json> {
  std::size_t operator()(const quelva::Json& value) const noexcept { return quelva::Json::hash(value.raw()); }
};
