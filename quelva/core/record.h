#pragma once
// Records of the platform: plain structs whose members are declared once, with
// one field table that the generic reader, writer, text form, equality and hash
// walk. Declare a record like this:
//
//   struct OrderItem {
//     QString productId;                         // required: absent or null fails
//     std::optional<QString> sku;                // optional: absent or null is nullopt
//     Number quantity = 0;                       // .orDefault(): absent or null keeps 0
//     std::optional<QMap<QString, Number>> addons;
//     std::optional<QString> apiKey;             // shown masked in the text form
//     QStringList setToNull;                     // update payloads: keys to clear
//
//     QUELVA_RECORD(OrderItem,
//                   QF(productId), QF(sku), QF(quantity).orDefault(), QF(addons),
//                   QF(apiKey).credential(), QF(setToNull).notInJson())
//   };
//
// The macro gives `OrderItem::fromJson(json)`, `toJson()`, `toString()`,
// `operator==`, `qHash` and, for records with a `setToNull` member,
// `toUpdateJson()`. `QF(name)` is a field whose JSON key is its name;
// `field("key", &Self::member)` names another key. Policies, chained on a field:
//   .orDefault()          absent or null keeps the member's initializer
//   .credential()         the text form shows a mask instead of the value (null when absent)
//   .notInJson()          neither read nor written (still compared and shown)
//   .notInValue()         read and written, but not compared, hashed or shown
//   .alt("other_key")     read from this key when the main one is absent or null
//   .emptyObjectAsNull()  an empty JSON object reads as absent
//   .numbersFromText()    a JSON text holding a number is read as that number
//   .readWith(fn) / .writeWith(fn)  custom codec: T fn(const Json::Raw&), Json fn(const T&)
// Member types: QString, bool, int, qint64, double, Number, DateTime, Json,
// JsonObject, QUELVA_ENUM enumerations, other records, closed unions
// (std::variant of QUELVA_UNION_RECORD alternatives), and std::optional,
// QList, std::vector and QMap<QString, ...> of any of them.
// Readers fail whole: a missing required value or a value of another JSON kind
// throws TypeError naming the record and the key path ("Order.items[1].price:
// expected a number, got a string"); an enumeration text outside its table
// throws ArgumentError with the system's exact message and the path beside it.

#include "quelva/core/date_time.h"
#include "quelva/core/enum.h"
#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "quelva/core/json_object.h"
#include "quelva/core/number.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quelva::record {

using Raw = Json::Raw;

// The fixed text that stands for a credential in text forms.
inline constexpr const char* kMask = "****";

enum Policy : unsigned {
  kDefault = 1u << 0,
  kCredential = 1u << 1,
  kNotInJson = 1u << 2,
  kNotInValue = 1u << 3,
  kEmptyObjectAsNull = 1u << 4,
  kNumbersFromText = 1u << 5,
};

template <typename R, typename T>
struct Field {
  using Record = R;
  using Type = T;
  const char* key;
  T R::*member;
  unsigned policy = 0;
  const char* altKey = nullptr;
  T (*reader)(const Raw&) = nullptr;
  Json (*writer)(const T&) = nullptr;

  constexpr Field orDefault() const { return with(kDefault); }
  constexpr Field credential() const { return with(kCredential); }
  constexpr Field notInJson() const { return with(kNotInJson); }
  constexpr Field notInValue() const { return with(kNotInValue); }
  constexpr Field emptyObjectAsNull() const { return with(kEmptyObjectAsNull); }
  constexpr Field numbersFromText() const { return with(kNumbersFromText); }
  constexpr Field alt(const char* other) const {
    Field f = *this;
    f.altKey = other;
    return f;
  }
  constexpr Field readWith(T (*fn)(const Raw&)) const {
    Field f = *this;
    f.reader = fn;
    return f;
  }
  constexpr Field writeWith(Json (*fn)(const T&)) const {
    Field f = *this;
    f.writer = fn;
    return f;
  }
  [[nodiscard]] constexpr bool has(unsigned p) const { return (policy & p) != 0; }

 private:
  constexpr Field with(unsigned p) const {
    Field f = *this;
    f.policy |= p;
    return f;
  }
};

template <typename R, typename T>
constexpr Field<R, T> field(const char* key, T R::*member) {
  return {key, member};
}

// A reading failure on its way out: `path` grows as it climbs through nested
// records, lists and maps; the record's fromJson turns it into a TypeError.
struct ReadFailure {
  QString path;
  QString problem;
};

[[noreturn]] void failKind(const Raw& value, const char* wanted);
QString joinPath(const QString& segment, const QString& rest);
QString indexSegment(qsizetype index);
QString keySegment(const QString& key);
void appendJsonText(QString& out, const Raw& value);
std::size_t combine(std::size_t seed, std::size_t value) noexcept;

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
concept Record = requires { T::quelvaRecordFields(); T::quelvaRecordName(); };

template <typename T>
concept UnionAlternative = Record<T> && requires {
  { T::quelvaUnionTag() } -> std::convertible_to<const char*>;
  { T::quelvaUnionKey() } -> std::convertible_to<const char*>;
  { T::quelvaUnionName() } -> std::convertible_to<const char*>;
};

template <typename T>
struct Codec;

// Runs `step` and, when it fails, puts `segment` in front of the failure's path.
template <typename F>
decltype(auto) within(const QString& segment, F&& step) {
  try {
    return step();
  } catch (ReadFailure& f) {
    f.path = joinPath(segment, f.path);
    throw;
  } catch (const ArgumentError& e) {
    throw ArgumentError(e.message(), joinPath(segment, e.path()));
  } catch (const FormatException& e) {
    // A custom codec's or a leaf parser's own error (a bad date-time text).
    throw ReadFailure{segment, e.message()};
  }
}

template <>
struct Codec<QString> {
  static QString read(const Raw& v) {
    if (!v.is_string()) failKind(v, "a string");
    return QString::fromStdString(v.get_ref<const std::string&>());
  }
  static void write(Raw& out, const QString& v) { out = v.toStdString(); }
  static void text(QString& out, const QString& v) { out += v; }
  static std::size_t hash(const QString& v, std::size_t seed) { return qHash(v, seed); }
};

template <>
struct Codec<bool> {
  static bool read(const Raw& v) {
    if (!v.is_boolean()) failKind(v, "a boolean");
    return v.get<bool>();
  }
  static void write(Raw& out, bool v) { out = v; }
  static void text(QString& out, bool v) { out += v ? QLatin1String("true") : QLatin1String("false"); }
  static std::size_t hash(bool v, std::size_t seed) { return combine(seed, v ? 1 : 2); }
};

template <typename I>
  requires(std::is_same_v<I, int> || std::is_same_v<I, qint64>)
struct Codec<I> {
  // Any JSON number; a real is truncated toward zero.
  static I read(const Raw& v) {
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      const auto i = v.get<std::int64_t>();
      if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max()) outOfRange(v);
      return static_cast<I>(i);
    }
    if (v.is_number()) {
      const double d = std::trunc(v.get<double>());
      if (!(d >= static_cast<double>(std::numeric_limits<I>::min()) && d < -static_cast<double>(std::numeric_limits<I>::min())))
        outOfRange(v);
      return static_cast<I>(d);
    }
    failKind(v, "a number");
  }
  [[noreturn]] static void outOfRange(const Raw& v) {
    throw ReadFailure{{}, QStringLiteral("the number %1 is out of range").arg(QString::fromUtf8(Json(v).dump()))};
  }
  static void write(Raw& out, I v) { out = static_cast<std::int64_t>(v); }
  static void text(QString& out, I v) { out += QString::number(v); }
  static std::size_t hash(I v, std::size_t seed) { return qHash(Number(static_cast<qint64>(v)), seed); }
};

template <>
struct Codec<double> {
  static double read(const Raw& v) {
    if (!v.is_number()) failKind(v, "a number");
    return v.get<double>();
  }
  static void write(Raw& out, double v) { out = v; }
  static void text(QString& out, double v) { out += Number(v).toText(); }
  static std::size_t hash(double v, std::size_t seed) { return qHash(Number(v), seed); }
};

template <>
struct Codec<Number> {
  static Number read(const Raw& v) {
    if (!v.is_number()) failKind(v, "a number");
    return Number::fromJson(v);
  }
  static void write(Raw& out, const Number& v) { out = std::move(v.toJson().raw()); }
  static void text(QString& out, const Number& v) { out += v.toText(); }
  static std::size_t hash(const Number& v, std::size_t seed) { return qHash(v, seed); }
};

template <>
struct Codec<DateTime> {
  static DateTime read(const Raw& v) {
    if (!v.is_string()) failKind(v, "a date-time text");
    const auto parsed = DateTime::tryParse(QString::fromStdString(v.get_ref<const std::string&>()));
    if (!parsed)
      throw ReadFailure{{}, QStringLiteral("not an ISO 8601 date-time: \"%1\"")
                                .arg(QString::fromStdString(v.get_ref<const std::string&>()))};
    return *parsed;
  }
  static void write(Raw& out, const DateTime& v) { out = v.toIso8601().toStdString(); }
  static void text(QString& out, const DateTime& v) { out += v.toText(); }
  static std::size_t hash(const DateTime& v, std::size_t seed) { return qHash(v, seed); }
};

template <>
struct Codec<Json> {
  static Json read(const Raw& v) { return Json(v); }
  static void write(Raw& out, const Json& v) { out = v.raw(); }
  static void text(QString& out, const Json& v) { appendJsonText(out, v.raw()); }
  static std::size_t hash(const Json& v, std::size_t seed) { return qHash(v, seed); }
};

template <>
struct Codec<JsonObject> {
  static JsonObject read(const Raw& v) {
    if (!v.is_object()) failKind(v, "an object");
    return JsonObject(Json(v));
  }
  static void write(Raw& out, const JsonObject& v) { out = v.raw(); }
  static void text(QString& out, const JsonObject& v) { appendJsonText(out, v.raw()); }
  static std::size_t hash(const JsonObject& v, std::size_t seed) { return qHash(v, seed); }
};

template <QuelvaEnum E>
struct Codec<E> {
  static E read(const Raw& v) {
    if constexpr (TolerantEnum<E>)
      return quelvaEnumTolerant(E{}, v);
    else
      return enumFromJson<E>(v);
  }
  static void write(Raw& out, E v) { out = enumText(v).toStdString(); }
  static void text(QString& out, E v) { out += enumDisplay(v); }
  static std::size_t hash(E v, std::size_t seed) { return combine(seed, static_cast<std::size_t>(v) + 1); }
};

template <typename T>
struct Codec<std::optional<T>> {
  static std::optional<T> read(const Raw& v) {
    if (v.is_null()) return std::nullopt;
    return Codec<T>::read(v);
  }
  static void write(Raw& out, const std::optional<T>& v) {
    if (v)
      Codec<T>::write(out, *v);
    else
      out = nullptr;
  }
  static void text(QString& out, const std::optional<T>& v) {
    if (v)
      Codec<T>::text(out, *v);
    else
      out += QLatin1String("null");
  }
  static std::size_t hash(const std::optional<T>& v, std::size_t seed) {
    return v ? Codec<T>::hash(*v, combine(seed, 7)) : combine(seed, 0x5bd1e995);
  }
};

template <typename List>
struct ListCodec {
  using T = typename List::value_type;
  static List read(const Raw& v) {
    if (!v.is_array()) failKind(v, "an array");
    List out;
    out.reserve(static_cast<qsizetype>(v.size()));
    qsizetype index = 0;
    for (const Raw& element : v) {
      out.push_back(within(indexSegment(index), [&] { return Codec<T>::read(element); }));
      ++index;
    }
    return out;
  }
  static void write(Raw& out, const List& v) {
    out = Raw::array();
    for (const T& element : v) {
      Raw item;
      Codec<T>::write(item, element);
      out.push_back(std::move(item));
    }
  }
  static void text(QString& out, const List& v) {
    out += QLatin1Char('[');
    bool first = true;
    for (const T& element : v) {
      if (!first) out += QLatin1String(", ");
      first = false;
      Codec<T>::text(out, element);
    }
    out += QLatin1Char(']');
  }
  static std::size_t hash(const List& v, std::size_t seed) {
    std::size_t h = combine(seed, static_cast<std::size_t>(v.size()));
    for (const T& element : v) h = Codec<T>::hash(element, h);
    return h;
  }
};

template <typename T>
struct Codec<QList<T>> : ListCodec<QList<T>> {};
template <typename T>
struct Codec<std::vector<T>> : ListCodec<std::vector<T>> {};

template <typename T>
struct Codec<QMap<QString, T>> {
  static QMap<QString, T> read(const Raw& v) {
    if (!v.is_object()) failKind(v, "an object");
    QMap<QString, T> out;
    for (const auto& [key, value] : v.items()) {
      const QString k = QString::fromStdString(key);
      out.insert(k, within(keySegment(k), [&] { return Codec<T>::read(value); }));
    }
    return out;
  }
  static void write(Raw& out, const QMap<QString, T>& v) {
    out = Raw::object();
    for (auto it = v.cbegin(); it != v.cend(); ++it) Codec<T>::write(out[it.key().toStdString()], it.value());
  }
  static void text(QString& out, const QMap<QString, T>& v) {
    out += QLatin1Char('{');
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
      if (it != v.cbegin()) out += QLatin1String(", ");
      out += it.key();
      out += QLatin1String(": ");
      Codec<T>::text(out, it.value());
    }
    out += QLatin1Char('}');
  }
  // QMap keeps its keys sorted, so walking it in order is already independent
  // of the order in which the entries came.
  static std::size_t hash(const QMap<QString, T>& v, std::size_t seed) {
    std::size_t h = combine(seed, static_cast<std::size_t>(v.size()));
    for (auto it = v.cbegin(); it != v.cend(); ++it) h = Codec<T>::hash(it.value(), qHash(it.key(), h));
    return h;
  }
};

// ---- records -----------------------------------------------------------------

template <typename F>
void readField(typename F::Record& r, const F& f, const Raw& object) {
  using T = typename F::Type;
  if (f.has(kNotInJson)) return;
  const Raw* value = nullptr;
  if (const auto it = object.find(f.key); it != object.end() && !it->is_null()) value = &*it;
  if (!value && f.altKey) {
    if (const auto it = object.find(f.altKey); it != object.end() && !it->is_null()) value = &*it;
  }
  if (value && f.has(kEmptyObjectAsNull) && value->is_object() && value->empty()) value = nullptr;
  const QString segment = QString::fromLatin1(f.key);
  if (!value) {
    if (f.has(kDefault) || IsOptional<T>::value) return;
    if constexpr (std::is_same_v<T, Json>) {
      return;
    } else if constexpr (QuelvaEnum<T>) {
      // Strict enumerations give their own "A value must be provided" message;
      // tolerant ones choose their value for null.
      static const Raw null;
      if (f.reader)
        r.*f.member = within(segment, [&] { return f.reader(null); });
      else
        r.*f.member = within(segment, [&] { return Codec<T>::read(null); });
      return;
    } else {
      throw ReadFailure{segment, QStringLiteral("a value is required")};
    }
  }
  if (f.has(kNumbersFromText) && value->is_string()) {
    Json parsed;
    try {
      parsed = Json::parse(QByteArray::fromStdString(value->get<std::string>()));
    } catch (const FormatException&) {
    }
    if (!parsed.isNumber()) throw ReadFailure{segment, QStringLiteral("expected a number, got a text that holds none")};
    r.*f.member = within(segment, [&] { return Codec<T>::read(parsed.raw()); });
    return;
  }
  if (f.reader)
    r.*f.member = within(segment, [&] { return f.reader(*value); });
  else
    r.*f.member = within(segment, [&] { return Codec<T>::read(*value); });
}

template <Record R>
R readRecord(const Raw& v) {
  if (!v.is_object()) failKind(v, "an object");
  R r{};
  std::apply([&](const auto&... f) { (readField(r, f, v), ...); }, R::quelvaRecordFields());
  return r;
}

template <Record R>
void writeRecord(Raw& out, const R& r) {
  out = Raw::object();
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              if (f.has(kNotInJson)) return;
              Raw& slot = out[f.key];
              if (f.writer)
                slot = std::move(f.writer(r.*f.member).raw());
              else
                Codec<typename std::decay_t<decltype(f)>::Type>::write(slot, r.*f.member);
            }(),
            ...);
      },
      R::quelvaRecordFields());
}

template <Record R>
void textRecord(QString& out, const R& r) {
  out += QLatin1String(R::quelvaRecordName());
  out += QLatin1Char('(');
  bool first = true;
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              if (f.has(kNotInValue)) return;
              if (!first) out += QLatin1String(", ");
              first = false;
              out += QLatin1String(f.key);
              out += QLatin1String(": ");
              using T = typename std::decay_t<decltype(f)>::Type;
              if (f.has(kCredential)) {
                // An absent credential shows as null: that it is missing is no secret.
                if constexpr (IsOptional<T>::value)
                  out += (r.*f.member) ? QLatin1String(kMask) : QLatin1String("null");
                else
                  out += QLatin1String(kMask);
              } else {
                Codec<T>::text(out, r.*f.member);
              }
            }(),
            ...);
      },
      R::quelvaRecordFields());
  out += QLatin1Char(')');
}

template <Record R>
bool equalRecords(const R& a, const R& b) {
  return std::apply([&](const auto&... f) { return ((f.has(kNotInValue) || a.*f.member == b.*f.member) && ...); },
                    R::quelvaRecordFields());
}

template <Record R>
std::size_t hashRecord(const R& r, std::size_t seed) {
  std::size_t h = qHash(QLatin1String(R::quelvaRecordName()), seed);
  std::apply(
      [&](const auto&... f) {
        ((h = f.has(kNotInValue) ? h : Codec<typename std::decay_t<decltype(f)>::Type>::hash(r.*f.member, h)), ...);
      },
      R::quelvaRecordFields());
  return h;
}

template <Record R>
struct Codec<R> {
  static R read(const Raw& v) { return readRecord<R>(v); }
  static void write(Raw& out, const R& v) { writeRecord(out, v); }
  static void text(QString& out, const R& v) { textRecord(out, v); }
  static std::size_t hash(const R& v, std::size_t seed) { return hashRecord(v, seed); }
};

// ---- closed unions -------------------------------------------------------------

template <UnionAlternative... Alts>
struct Codec<std::variant<Alts...>> {
  using V = std::variant<Alts...>;
  using First = std::tuple_element_t<0, std::tuple<Alts...>>;

  static V read(const Raw& v) {
    if (!v.is_object()) failKind(v, "an object");
    const char* key = First::quelvaUnionKey();
    const auto it = v.find(key);
    std::optional<V> out;
    if (it != v.end() && it->is_string()) {
      const std::string& tag = it->template get_ref<const std::string&>();
      ((!out && tag == Alts::quelvaUnionTag() ? (out.emplace(readRecord<Alts>(v)), true) : false), ...);
    }
    if (!out) {
      const QString shown = it == v.end() || it->is_null()
                                ? QStringLiteral("null")
                                : (it->is_string() ? QString::fromStdString(it->template get<std::string>())
                                                   : QString::fromUtf8(Json(*it).dump()));
      throw ReadFailure{QString::fromLatin1(key), QStringLiteral("Invalid union type \"%1\"!").arg(shown)};
    }
    return std::move(*out);
  }
  static void write(Raw& out, const V& v) {
    std::visit([&](const auto& alt) { writeRecord(out, alt); }, v);
  }
  static void text(QString& out, const V& v) {
    std::visit([&](const auto& alt) { textRecord(out, alt); }, v);
  }
  static std::size_t hash(const V& v, std::size_t seed) {
    return std::visit([&](const auto& alt) { return hashRecord(alt, seed); }, v);
  }
};

// ---- entry points ----------------------------------------------------------------

[[noreturn]] void rethrowAsRecordError(const char* recordName, const ReadFailure& failure);
[[noreturn]] void rethrowAsRecordError(const char* recordName, const ArgumentError& failure);

// Reads a whole value of type T (a record, a union, a list of records...) from
// JSON, naming `name` in its errors.
template <typename T>
T read(const Json& json, const char* name) {
  try {
    return Codec<T>::read(json.raw());
  } catch (const ReadFailure& f) {
    rethrowAsRecordError(name, f);
  } catch (const ArgumentError& e) {
    rethrowAsRecordError(name, e);
  }
}

template <typename T>
Json write(const T& value) {
  Json out;
  Codec<T>::write(out.raw(), value);
  return out;
}

template <typename T>
QString text(const T& value) {
  QString out;
  Codec<T>::text(out, value);
  return out;
}

template <typename T>
std::size_t hash(const T& value, std::size_t seed = 0) {
  return Codec<T>::hash(value, seed);
}

// The body of an update: the members that are set, in their order, plus as null
// the null members named in setToNull. A name the writer does not emit (or
// "setToNull" itself) sends nothing.
Json toUpdateJson(const Json& written, const QStringList& setToNull);

// Removes the members whose value is null, keeping the others' order.
Json dropNullMembers(Json object);

}  // namespace quelva::record

namespace quelva::record_fields {
using ::quelva::record::field;
}  // namespace quelva::record_fields

// Qualified, so that a record may have a member named `field`.
#define QF(name) ::quelva::record::field(#name, &Self::name)

#define QUELVA_RECORD(Type, ...) QUELVA_NAMED_RECORD(Type, #Type, __VA_ARGS__)

// A record whose text form uses another name than its C++ type.
#define QUELVA_NAMED_RECORD(Type, Name, ...)                                                          \
  static constexpr const char* quelvaRecordName() { return Name; }                                    \
  static constexpr auto quelvaRecordFields() {                                                        \
    using namespace ::quelva::record_fields;                                                          \
    using Self = Type;                                                                                \
    return std::make_tuple(__VA_ARGS__);                                                              \
  }                                                                                                   \
  template <typename J = ::quelva::Json>                                                              \
  [[nodiscard]] static Type fromJson(const J& json) {                                                 \
    return ::quelva::record::read<Type>(json, Name);                                                  \
  }                                                                                                   \
  template <typename J = ::quelva::Json>                                                              \
  [[nodiscard]] J toJson() const {                                                                    \
    return ::quelva::record::write(*this);                                                            \
  }                                                                                                   \
  template <typename S = QString>                                                                     \
  [[nodiscard]] S toString() const {                                                                  \
    return ::quelva::record::text(*this);                                                             \
  }                                                                                                   \
  template <typename Self = Type>                                                                     \
    requires requires(const Self& s) { s.setToNull; }                                                 \
  [[nodiscard]] ::quelva::Json toUpdateJson() const {                                                 \
    return ::quelva::record::toUpdateJson(toJson(), static_cast<const Self&>(*this).setToNull);       \
  }                                                                                                   \
  friend bool operator==(const Type& a, const Type& b) { return ::quelva::record::equalRecords(a, b); } \
  friend std::size_t qHash(const Type& r, std::size_t seed = 0) { return ::quelva::record::hashRecord(r, seed); }

// One alternative of a closed union whose JSON object names its alternative
// under `key`: its text form reads "Union.tag(...)". Declare the discriminator
// as an ordinary last member (`QString type = "roundRobin";` with
// QF(type).notInValue()) so that it is written back as it was read.
#define QUELVA_UNION_RECORD(Type, Union, key, tag, ...)              \
  static constexpr const char* quelvaUnionName() { return Union; } \
  static constexpr const char* quelvaUnionKey() { return key; }    \
  static constexpr const char* quelvaUnionTag() { return tag; }    \
  QUELVA_NAMED_RECORD(Type, Union "." tag, __VA_ARGS__)
