#pragma once
// The generic codecs of the record toolkit (see record.h): readers, writers,
// text forms and hashes of every member type, the walkers over a record's
// field table, and QUELVA_DEFINE_RECORD, which compiles a record's functions.
// Include this only in the .cpp that defines records, or where a whole value
// of a container type is read or written at once (record::read<QList<X>>).
#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/packed_json_object.h"
#include "quelva/core/record.h"
#include "quelva/core/shared_texts.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quelva::record {

// Puts `segment` in front of the path of the failure being handled and
// throws it on; a leaf parser's or custom codec's FormatException becomes a
// ReadFailure there. Call it only from a catch handler.
[[noreturn]] void rethrowWithin(const QString& segment);

// Runs `step` and, when it fails, puts `segment` in front of the failure's path.
template <typename F>
decltype(auto) within(const QString& segment, F&& step) {
  try {
    return step();
  } catch (...) {
    rethrowWithin(segment);
  }
}

template <>
struct Codec<QString> {
  static QString read(const Raw& v) {
    if (!v.is_string()) failKind(v, "a string");
    return SharedTexts::read(v.get_ref<const std::string&>());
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

template <>
struct Codec<PackedJsonObject> {
  static PackedJsonObject read(const Raw& v) {
    if (!v.is_object()) failKind(v, "an object");
    return PackedJsonObject::fromRaw(v);
  }
  static void write(Raw& out, const PackedJsonObject& v) { out = std::move(v.object().raw()); }
  static void text(QString& out, const PackedJsonObject& v) { appendJsonText(out, v.object().raw()); }
  static std::size_t hash(const PackedJsonObject& v, std::size_t seed) { return qHash(v, seed); }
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

// The walkers below are instantiated once per record, in its .cpp. They keep
// what each field needs to a call of its type's codec: the key lookup, the
// number-from-text step and the error path are ordinary functions
// (record.cpp), and one handler per record puts the field's key in front of
// a failure's path.

// The members of one object that its record's fields found, by position
// (the first 64), so that only the others are looked for among the known keys.
struct SeenMembers {
  std::uint64_t positions = 0;
};

// The field's value in `object`: under its key, else under its alternative
// key; null when absent, null, or (with kEmptyObjectAsNull) an empty object.
// The members found are marked in `seen`.
const Raw* fieldValue(const Raw& object, const char* key, const char* altKey, unsigned policy, SeenMembers& seen);
// The number held in a JSON text, for kNumbersFromText.
Json numberFromText(const Raw& text);

template <typename R, typename T>
void readField(R& r, const Field<R, T>& f, const Raw& object, SeenMembers& seen) {
  if (f.has(kNotInJson)) return;
  const Raw* value = fieldValue(object, f.key, f.altKey, f.policy, seen);
  if (!value) {
    if (f.has(kDefault) || IsOptional<T>::value) return;
    if constexpr (std::is_same_v<T, Json>) {
      return;
    } else if constexpr (QuelvaEnum<T>) {
      // Strict enumerations give their own "A value must be provided" message;
      // tolerant ones choose their value for null.
      static const Raw null;
      r.*f.member = f.reader ? f.reader(null) : Codec<T>::read(null);
      return;
    } else {
      throw ReadFailure{{}, QStringLiteral("a value is required")};
    }
  }
  if (f.has(kNumbersFromText) && value->is_string()) {
    r.*f.member = Codec<T>::read(numberFromText(*value).raw());
    return;
  }
  r.*f.member = f.reader ? f.reader(*value) : Codec<T>::read(*value);
}

// The JSON keys a field table names (main and alternative keys, and those of
// fields kept out of the JSON), sorted, to tell a record's unknown members
// from its own.
class KnownKeys {
 public:
  void add(const char* key, const char* altKey);
  void finish();
  [[nodiscard]] bool contains(std::string_view key) const noexcept;

 private:
  std::vector<std::string_view> keys_;
};

template <Record R>
const KnownKeys& knownKeys() {
  static const KnownKeys keys = [] {
    KnownKeys k;
    R::template quelvaVisitFields<R>([&](const auto&... f) { (k.add(f.key, f.altKey), ...); });
    k.finish();
    return k;
  }();
  return keys;
}

// The members of `object` that `known` does not name, kept in `out`; the
// members `seen` marks are known already.
void keepUnknownMembers(UnknownMembers& out, const Raw& object, const KnownKeys& known, const SeenMembers& seen = {});
// Appends the kept members to `out` after its own, leaving any key the field
// table wrote as the table wrote it.
void writeUnknownMembers(Raw& out, const UnknownMembers& members);

template <Record R>
R readRecord(const Raw& v) {
  if (!v.is_object()) failKind(v, "an object");
  R r{};
  const char* key = "";
  SeenMembers seen;
  try {
    R::template quelvaVisitFields<R>([&](const auto&... f) { ((key = f.key, readField(r, f, v, seen)), ...); });
  } catch (...) {
    rethrowWithin(QString::fromLatin1(key));
  }
  keepUnknownMembers(r.unknownMembers, v, knownKeys<R>(), seen);
  return r;
}

template <typename R, typename T>
void writeField(Raw& out, const R& r, const Field<R, T>& f) {
  if (f.has(kNotInJson)) return;
  Raw& slot = out[f.key];
  if (f.writer)
    slot = std::move(f.writer(r.*f.member).raw());
  else
    Codec<T>::write(slot, r.*f.member);
}

// Whether the writers on this thread give the kept members back; off inside
// writeModelled.
bool writingUnknownMembers() noexcept;

template <Record R>
void writeRecord(Raw& out, const R& r) {
  out = Raw::object();
  R::template quelvaVisitFields<R>([&](const auto&... f) { (writeField(out, r, f), ...); });
  if (!r.unknownMembers.empty() && writingUnknownMembers()) writeUnknownMembers(out, r.unknownMembers);
}

template <typename R, typename T>
void textField(QString& out, bool& first, const R& r, const Field<R, T>& f) {
  if (f.has(kNotInValue)) return;
  if (!first) out += QLatin1String(", ");
  first = false;
  out += QLatin1String(f.name);
  out += QLatin1String(": ");
  if (f.has(kCredential)) {
    // An absent credential shows as null: that it is missing is no secret.
    if constexpr (IsOptional<T>::value)
      out += (r.*f.member) ? QLatin1String(kMask) : QLatin1String("null");
    else
      out += QLatin1String(kMask);
  } else {
    Codec<T>::text(out, r.*f.member);
  }
}

template <Record R>
void textRecord(QString& out, const R& r) {
  out += QLatin1String(R::quelvaRecordName());
  out += QLatin1Char('(');
  bool first = true;
  R::template quelvaVisitFields<R>([&](const auto&... f) { (textField(out, first, r, f), ...); });
  out += QLatin1Char(')');
}

template <typename R, typename T>
bool equalField(const R& a, const R& b, const Field<R, T>& f) {
  return f.has(kNotInValue) || a.*f.member == b.*f.member;
}

template <Record R>
bool equalRecords(const R& a, const R& b) {
  bool equal = true;
  R::template quelvaVisitFields<R>([&](const auto&... f) { equal = (equalField(a, b, f) && ...); });
  return equal;
}

template <typename R, typename T>
std::size_t hashField(std::size_t h, const R& r, const Field<R, T>& f) {
  return f.has(kNotInValue) ? h : Codec<T>::hash(r.*f.member, h);
}

template <Record R>
std::size_t hashRecord(const R& r, std::size_t seed) {
  std::size_t h = qHash(QLatin1String(R::quelvaRecordName()), seed);
  R::template quelvaVisitFields<R>([&](const auto&... f) { ((h = hashField(h, r, f)), ...); });
  return h;
}

// A nested record goes through its own compiled functions: the walkers
// above run only inside QUELVA_DEFINE_RECORD.
template <Record R>
struct Codec<R> {
  static R read(const Raw& v) { return R::quelvaRead(v); }
  static void write(Raw& out, const R& v) { R::quelvaWrite(out, v); }
  static void text(QString& out, const R& v) { R::quelvaText(out, v); }
  static std::size_t hash(const R& v, std::size_t seed) { return R::quelvaHash(v, seed); }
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
      static_cast<void>(((tag == Alts::quelvaUnionTag() && (out.emplace(Alts::quelvaRead(v)), true)) || ...));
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
    std::visit([&](const auto& alt) { alt.quelvaWrite(out, alt); }, v);
  }
  static void text(QString& out, const V& v) {
    std::visit([&](const auto& alt) { alt.quelvaText(out, alt); }, v);
  }
  static std::size_t hash(const V& v, std::size_t seed) {
    return std::visit([&](const auto& alt) { return alt.quelvaHash(alt, seed); }, v);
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

// While one lives, this thread's writers leave the kept members out.
class ModelledOnly {
 public:
  ModelledOnly() noexcept;
  ~ModelledOnly();
  ModelledOnly(const ModelledOnly&) = delete;
  ModelledOnly& operator=(const ModelledOnly&) = delete;

 private:
  bool before_;
};

// The declared fields alone, at every level: for a form that goes to log
// lines and never back to the platform.
template <typename T>
Json writeModelled(const T& value) {
  const ModelledOnly modelled;
  return write(value);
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

}  // namespace quelva::record

// Compiles the functions that QUELVA_RECORD declares, from the record's field
// table. Use once per record, in the record's own .cpp, in a namespace that
// encloses the record (or with its qualified name).
#define QUELVA_DEFINE_RECORD(Type)                                                                   \
  QUELVA_DEFINE_RECORD_OWN_JSON(Type)                                                                \
  Type Type::fromJson(const ::quelva::Json& json) {                                                  \
    return ::quelva::record::read<Type>(json, Type::quelvaRecordName());                             \
  }                                                                                                  \
  ::quelva::Json Type::toJson() const { return ::quelva::record::write(*this); }

// The same for a record declared with QUELVA_RECORD_OWN_JSON.
#define QUELVA_DEFINE_RECORD_OWN_JSON(Type)                                                          \
  QString Type::toString() const { return ::quelva::record::text(*this); }                           \
  Type Type::quelvaRead(const ::quelva::Json::Raw& value) {                                          \
    return ::quelva::record::readRecord<Type>(value);                                                \
  }                                                                                                  \
  void Type::quelvaWrite(::quelva::Json::Raw& out, const Type& value) {                              \
    ::quelva::record::writeRecord(out, value);                                                       \
  }                                                                                                  \
  void Type::quelvaText(QString& out, const Type& value) { ::quelva::record::textRecord(out, value); } \
  std::size_t Type::quelvaHash(const Type& value, std::size_t seed) {                                \
    return ::quelva::record::hashRecord(value, seed);                                                \
  }                                                                                                  \
  bool Type::quelvaEqual(const Type& a, const Type& b) { return ::quelva::record::equalRecords(a, b); }
