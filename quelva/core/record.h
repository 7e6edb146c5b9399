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
// and, in the record's own .cpp (which includes "quelva/core/record_codec.h"):
//
//   QUELVA_DEFINE_RECORD(OrderItem)
//
// The macro declares `OrderItem::fromJson(json)`, `toJson()`, `toString()`,
// `operator==`, `qHash` and, for records with a `setToNull` member,
// `toUpdateJson()`; QUELVA_DEFINE_RECORD compiles them, once, from the field
// table. A record's codec is never instantiated in the files that use the
// record: a nested record is read, written, compared, hashed and shown
// through the nested record's own compiled functions, so this header stays
// cheap to include. `QF(name)` is a field whose JSON key is its name;
// `QFK("key", member)` names another key. The text form names each field by
// its member, as the code does; readers' errors name the JSON key path.
// A record read from a JSON object also keeps the members its field table
// does not read (`unknownMembers`), in their order, and its writer gives them
// back after the declared fields: other clients of the platform store keys
// this program does not know, and a record written back whole must not erase
// them. They take no part in equality, hash or the text form.
// Policies, chained on a field:
//   .orDefault()          absent or null keeps the member's initializer
//   .credential()         the text form shows a mask instead of the value (null when absent)
//   .notInJson()          neither read nor written (still compared and shown)
//   .notInValue()         read and written, but not compared, hashed or shown
//   .alt("other_key")     read from this key when the main one is absent or null
//   .emptyObjectAsNull()  an empty JSON object reads as absent
//   .numbersFromText()    a JSON text holding a number is read as that number
//   .readWith(fn) / .writeWith(fn)  custom codec: T fn(const Json::Raw&), Json fn(const T&)
// Member types: QString, bool, int, qint64, double, Number, DateTime, Json,
// JsonObject, PackedJsonObject (its own header), QUELVA_ENUM enumerations,
// other records, closed unions (std::variant of QUELVA_UNION_RECORD
// alternatives), and std::optional, QList, std::vector and QMap<QString, ...>
// of any of them.
// Readers fail whole: a missing required value or a value of another JSON kind
// throws TypeError naming the record and the key path ("Order.items[1].price:
// expected a number, got a string"); an enumeration text outside its table
// throws ArgumentError with the system's exact message and the path beside it.

#include "quelva/core/date_time.h"
#include "quelva/core/enum.h"
#include "quelva/core/json.h"
#include "quelva/core/json_object.h"
#include "quelva/core/number.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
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

// The members of a JSON object that a record's field table does not read, in
// the order they came. Shared and never changed once read, so copying a record
// costs one reference; empty for a record built from scratch. Two records
// compare equal whatever these hold, and nothing of them reaches a text form
// or a log line (another client may keep secrets there).
class UnknownMembers {
 public:
  [[nodiscard]] bool empty() const noexcept { return !members_; }
  // The members as one JSON object; null when there are none.
  [[nodiscard]] const Raw* object() const noexcept;
  // Keeps `object`'s members (an object; an empty one keeps nothing).
  void assign(Json object);
  void clear() noexcept { members_.reset(); }

  friend bool operator==(const UnknownMembers&, const UnknownMembers&) noexcept { return true; }

 private:
  std::shared_ptr<const Json> members_;
};

// For value types that read their JSON by hand: the members of `object` whose
// keys are not in `known`, and their return after the members `out` holds.
[[nodiscard]] UnknownMembers unknownMembersOf(const Json& object, std::initializer_list<const char*> known);
void writeUnknownMembers(Json& out, const UnknownMembers& members);

template <typename R, typename T>
struct Field {
  using Record = R;
  using Type = T;
  const char* key;
  T R::*member;
  // The member's name in the code, which the text form shows; the key when
  // the field was made without one.
  const char* name = nullptr;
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
constexpr Field<R, T> field(const char* key, T R::*member, const char* name = nullptr) {
  return {key, member, name ? name : key};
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

// A type declared with QUELVA_RECORD. The check reads only declarations, so
// it never instantiates a field table.
template <typename T>
concept Record = requires(const Raw& raw) {
  { T::quelvaRecordName() } -> std::convertible_to<const char*>;
  { T::quelvaRead(raw) } -> std::same_as<T>;
};

template <typename T>
concept UnionAlternative = Record<T> && requires {
  { T::quelvaUnionTag() } -> std::convertible_to<const char*>;
  { T::quelvaUnionKey() } -> std::convertible_to<const char*>;
  { T::quelvaUnionName() } -> std::convertible_to<const char*>;
};

// The reader, writer, text form and hash of one member type. The
// specializations live in record_codec.h, which only the files that compile a
// codec include; a type with a codec of its own (Attachment) specializes it
// beside its declaration.
template <typename T>
struct Codec;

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
#define QF(name) ::quelva::record::field(#name, &Self::name, #name)
// A field whose JSON key differs from its member's name: QFK("order_id", orderId).
#define QFK(key, name) ::quelva::record::field(key, &Self::name, #name)

#define QUELVA_RECORD(Type, ...) QUELVA_NAMED_RECORD(Type, #Type, __VA_ARGS__)

// A record whose text form uses another name than its C++ type.
#define QUELVA_NAMED_RECORD(Type, Name, ...)                                   \
  QUELVA_RECORD_OWN_JSON(Type, Name, __VA_ARGS__)                              \
  [[nodiscard]] static Type fromJson(const ::quelva::Json& json);              \
  [[nodiscard]] ::quelva::Json toJson() const;                                 \
  template <typename Self = Type>                                              \
    requires requires(const Self& s) { s.setToNull; }                          \
  [[nodiscard]] ::quelva::Json toUpdateJson() const {                          \
    return ::quelva::record::toUpdateJson(toJson(), static_cast<const Self&>(*this).setToNull); \
  }

// A record that declares its own fromJson and toJson (and writes them around
// record::read and record::write). Everything else is as QUELVA_NAMED_RECORD.
// The field table is a template that hands every field to a visitor at once
// (no tuple to instantiate), and only QUELVA_DEFINE_RECORD instantiates it;
// the rest are declarations, defined by QUELVA_DEFINE_RECORD, and two inline
// forwarders.
#define QUELVA_RECORD_OWN_JSON(Type, Name, ...)                                                        \
  /* What the JSON held beyond the field table; see record::UnknownMembers. */                         \
  ::quelva::record::UnknownMembers unknownMembers;                                                    \
  static constexpr const char* quelvaRecordName() { return Name; }                                    \
  template <typename Self = Type, typename Visit>                                                     \
  static void quelvaVisitFields(Visit&& visit) {                                                      \
    using namespace ::quelva::record_fields;                                                          \
    visit(__VA_ARGS__);                                                                               \
  }                                                                                                   \
  [[nodiscard]] QString toString() const;                                                             \
  /* The field-table walkers that nesting records call; they throw        */                          \
  /* record::ReadFailure, which fromJson turns into the named error.      */                          \
  static Type quelvaRead(const ::quelva::Json::Raw& value);                                           \
  static void quelvaWrite(::quelva::Json::Raw& out, const Type& value);                               \
  static void quelvaText(QString& out, const Type& value);                                            \
  static std::size_t quelvaHash(const Type& value, std::size_t seed);                                 \
  static bool quelvaEqual(const Type& a, const Type& b);                                              \
  friend bool operator==(const Type& a, const Type& b) { return quelvaEqual(a, b); }                  \
  friend std::size_t qHash(const Type& r, std::size_t seed = 0) { return quelvaHash(r, seed); }

// One alternative of a closed union whose JSON object names its alternative
// under `key`: its text form reads "Union.tag(...)". Declare the discriminator
// as an ordinary last member (`QString type = "roundRobin";` with
// QF(type).notInValue()) so that it is written back as it was read.
#define QUELVA_UNION_RECORD(Type, Union, key, tag, ...)              \
  static constexpr const char* quelvaUnionName() { return Union; } \
  static constexpr const char* quelvaUnionKey() { return key; }    \
  static constexpr const char* quelvaUnionTag() { return tag; }    \
  QUELVA_NAMED_RECORD(Type, Union "." tag, __VA_ARGS__)
