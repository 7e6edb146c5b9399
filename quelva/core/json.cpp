#include "quelva/core/json_raw.h"

#include "quelva/core/format_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelva {

namespace {

// A number as either an exact integer or a real that is not a whole number in
// the int64 range; 20 and 20.0 both become the integer 20, so that equality and
// hash agree on them.
struct NumberKey {
  enum { Signed, Unsigned, Real } form;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double d = 0;
};

NumberKey numberKey(const Json::Raw& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return {NumberKey::Signed, static_cast<std::int64_t>(u), 0, 0};
    return {NumberKey::Unsigned, 0, u, 0};
  }
  if (v.is_number_integer()) return {NumberKey::Signed, v.get<std::int64_t>(), 0, 0};
  const double d = v.get<double>();
  // 2^63 is exactly representable; anything below it and whole fits int64.
  if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
    return {NumberKey::Signed, static_cast<std::int64_t>(d), 0, 0};
  if (std::isfinite(d) && std::trunc(d) == d && d >= 0 && d < 18446744073709551616.0)
    return {NumberKey::Unsigned, 0, static_cast<std::uint64_t>(d), 0};
  return {NumberKey::Real, 0, 0, d};
}

std::size_t mix(std::size_t seed, std::size_t value) noexcept {
  // The boost hash_combine step, widened to 64 bits.
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Where the brackets outside strings first nest deeper than `limit`, or -1.
// One pass without recursion, so that the reader never sees such a text; a
// text that is malformed in any other way is left to the reader's message.
qsizetype tooDeepAt(const QByteArray& text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > limit) return i;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return -1;
}

// Builds the tree of one text as the JSON library's own reader does, with
// the same values, kinds and errors, but cheaper for the replies of
// thousands of records: the members of an open object or list wait on one
// stack and move into their container, sized once, when it closes (the
// library's reader grows every object one member at a time, copying its
// keys at each growth, and looks each new key up among the members before
// it). A key given twice keeps its first place and its last value, as the
// library's reader keeps it.
//
// Given a `records` handler, the builder keeps no record of a list reply
// (see Json::parseList): each element of the top list, or of the list under
// the top object's "data", goes to the handler when it closes.
class JsonTreeBuilder {
 public:
  using Raw = Json::Raw;

  JsonTreeBuilder() = default;
  explicit JsonTreeBuilder(const std::function<void(Json&&)>* records) : records_(records) {}

  Raw take() { return std::move(root_); }

  bool null() { return put(Raw(nullptr)); }
  bool boolean(bool value) { return put(Raw(value)); }
  bool number_integer(Raw::number_integer_t value) { return put(Raw(value)); }
  bool number_unsigned(Raw::number_unsigned_t value) { return put(Raw(value)); }
  bool number_float(Raw::number_float_t value, const Raw::string_t&) { return put(Raw(value)); }
  bool string(Raw::string_t& value) { return put(Raw(std::move(value))); }
  bool binary(Raw::binary_t& value) { return put(Raw::binary(std::move(value))); }

  bool start_object(std::size_t) {
    open_.push_back({values_.size(), keys_.size(), false});
    return true;
  }
  bool key(Raw::string_t& key) {
    keys_.push_back(std::move(key));
    return true;
  }
  bool end_object() {
    const Open open = open_.back();
    open_.pop_back();
    Raw object(Raw::value_t::object);
    auto& members = object.get_ref<Raw::object_t&>();
    const std::size_t count = values_.size() - open.values;
    members.reserve(count);
    if (count > kSievedMembers) {
      placeIndexed(members, open, count);
      return put(std::move(object));
    }
    // A cheap sieve of the keys placed so far: a key none of whose bits is
    // set is new, and only the others are looked for among the members.
    std::uint64_t placed[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
      std::string& key = keys_[open.keys + i];
      Raw& value = values_[open.values + i];
      const std::size_t bit = std::hash<std::string_view>{}(key) & 255;
      std::uint64_t& word = placed[bit >> 6];
      const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
      if (word & mask) {
        const auto same = std::find_if(members.begin(), members.end(), [&key](const auto& m) { return m.first == key; });
        if (same != members.end()) {
          same->second = std::move(value);
          continue;
        }
      }
      word |= mask;
      // The vector's own append: the map's would look the key up again.
      members.emplace_back(std::move(key), std::move(value));
    }
    values_.resize(open.values);
    keys_.resize(open.keys);
    return put(std::move(object));
  }

  bool start_array(std::size_t) {
    open_.push_back({values_.size(), kList, records_ && isRecordList()});
    return true;
  }
  bool end_array() {
    const Open open = open_.back();
    open_.pop_back();
    Raw list(Raw::value_t::array);
    auto& elements = list.get_ref<Raw::array_t&>();
    elements.reserve(values_.size() - open.values);
    for (auto it = values_.begin() + static_cast<std::ptrdiff_t>(open.values); it != values_.end(); ++it)
      elements.push_back(std::move(*it));
    values_.resize(open.values);
    return put(std::move(list));
  }

  // The library's own error, of its own type, as its reader throws it.
  template <class Error>
  bool parse_error(std::size_t, const std::string&, const Error& error) {
    throw error;
  }

 private:
  static constexpr std::size_t kList = static_cast<std::size_t>(-1);
  struct Open {
    std::size_t values;
    std::size_t keys;  // kList for a list
    bool records;      // its elements go to records_
  };

  // Whether the list that starts is the records' list: the top value, or
  // the top object's "data" (the key read last, at the object's level).
  bool isRecordList() {
    if (open_.empty()) return true;
    if (open_.size() != 1 || open_.front().keys == kList || keys_.back() != "data") return false;
    if (recordLists_++ > 0) throw FormatException(QStringLiteral("A list reply holds \"data\" twice"));
    return true;
  }

  // Beyond this many members the sieve's 256 bits are mostly set and each
  // key would be looked for among all the members before it.
  static constexpr std::size_t kSievedMembers = 64;

  // The members of a large object (a map of days, of ids) through a hash of
  // the keys placed; a repeated key keeps its first place and takes the last
  // value, as with the sieve. The members are reserved: their keys stay put.
  void placeIndexed(Raw::object_t& members, const Open& open, std::size_t count) {
    std::unordered_map<std::string_view, std::size_t> placedAt;
    placedAt.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      std::string& key = keys_[open.keys + i];
      Raw& value = values_[open.values + i];
      const auto same = placedAt.find(std::string_view(key));
      if (same != placedAt.end()) {
        (members.begin() + static_cast<std::ptrdiff_t>(same->second))->second = std::move(value);
        continue;
      }
      members.emplace_back(std::move(key), std::move(value));
      placedAt.emplace(std::string_view(members.back().first), members.size() - 1);
    }
    values_.resize(open.values);
    keys_.resize(open.keys);
  }

  bool put(Raw&& value) {
    if (!open_.empty() && open_.back().records) {
      (*records_)(Json(std::move(value)));
      return true;
    }
    if (open_.empty())
      root_ = std::move(value);
    else
      values_.push_back(std::move(value));
    return true;
  }

  const std::function<void(Json&&)>* records_ = nullptr;
  int recordLists_ = 0;
  Raw root_;
  std::vector<Open> open_;
  std::vector<Raw> values_;
  std::vector<std::string> keys_;
};

Json::Raw parseTree(const char* begin, const char* end, const std::function<void(Json&&)>* records = nullptr) {
  JsonTreeBuilder builder(records);
  Json::Raw::sax_parse(begin, end, &builder);
  return builder.take();
}

}  // namespace

static_assert(sizeof(Json::Raw) == sizeof(Json) && alignof(Json::Raw) <= alignof(Json),
              "Json's buffer must hold an ordered_json exactly");

Json::Json() noexcept { new (storage_) Raw(); }
Json::Json(std::nullptr_t) noexcept { new (storage_) Raw(nullptr); }
Json::Json(const Raw& value) { new (storage_) Raw(value); }
Json::Json(Raw&& value) noexcept { new (storage_) Raw(std::move(value)); }
Json::Json(bool value) noexcept { new (storage_) Raw(value); }
Json::Json(int value) noexcept { new (storage_) Raw(value); }
Json::Json(qint64 value) noexcept { new (storage_) Raw(static_cast<std::int64_t>(value)); }
Json::Json(double value) noexcept { new (storage_) Raw(value); }
Json::Json(const char* value) { new (storage_) Raw(value); }
Json::Json(const QString& value) { new (storage_) Raw(value.toStdString()); }
Json::Json(const Json& other) { new (storage_) Raw(other.raw()); }
Json::Json(Json&& other) noexcept { new (storage_) Raw(std::move(other.raw())); }
Json::~Json() { raw().~Raw(); }

Json& Json::operator=(const Json& other) {
  raw() = other.raw();
  return *this;
}

Json& Json::operator=(Json&& other) noexcept {
  raw() = std::move(other.raw());
  return *this;
}

const Json::Raw& Json::raw() const noexcept { return *std::launder(reinterpret_cast<const Raw*>(storage_)); }
Json::Raw& Json::raw() noexcept { return *std::launder(reinterpret_cast<Raw*>(storage_)); }

Json Json::object() { return Json(Raw::object()); }
Json Json::array() { return Json(Raw::array()); }

bool Json::isNull() const noexcept { return raw().is_null(); }
bool Json::isNull(const Raw& value) noexcept { return value.is_null(); }
bool Json::isBool() const noexcept { return raw().is_boolean(); }
bool Json::isNumber() const noexcept { return raw().is_number(); }
bool Json::isInteger() const noexcept { return raw().is_number_integer(); }
bool Json::isReal() const noexcept { return raw().is_number_float(); }
bool Json::isString() const noexcept { return raw().is_string(); }
bool Json::isArray() const noexcept { return raw().is_array(); }
bool Json::isObject() const noexcept { return raw().is_object(); }

Json Json::parse(const QByteArray& text) { return parse(text, kMaxNestingDepth); }

Json Json::parse(const QByteArray& text, int maxNestingDepth) { return parseWith(text, maxNestingDepth, nullptr); }

Json Json::parseList(const QByteArray& text, int maxNestingDepth, const std::function<void(Json&&)>& record) {
  // What the handler throws is its own, not a fault of the text.
  std::exception_ptr fromRecord;
  const std::function<void(Json&&)> guarded = [&record, &fromRecord](Json&& value) {
    try {
      record(std::move(value));
    } catch (...) {
      fromRecord = std::current_exception();
      throw;
    }
  };
  try {
    return parseWith(text, maxNestingDepth, &guarded);
  } catch (...) {
    if (fromRecord) std::rethrow_exception(fromRecord);
    throw;
  }
}

Json Json::parseWith(const QByteArray& text, int maxNestingDepth, const std::function<void(Json&&)>* records) {
  if (const qsizetype at = tooDeepAt(text, maxNestingDepth); at >= 0)
    throw FormatException(QStringLiteral("Invalid JSON at byte %1: nested deeper than %2 levels")
                              .arg(at)
                              .arg(maxNestingDepth));
  try {
    return Json(parseTree(text.constBegin(), text.constEnd(), records));
  } catch (const Raw::parse_error& e) {
    if (text.trimmed().isEmpty()) throw FormatException(QStringLiteral("Invalid JSON: the text is empty"));
    if (e.byte >= static_cast<std::size_t>(text.size()))
      throw FormatException(QStringLiteral("Invalid JSON: the text ends before the value is complete (%1 bytes)")
                                .arg(text.size()));
    throw FormatException(QStringLiteral("Invalid JSON at byte %1: %2").arg(e.byte).arg(QString::fromUtf8(e.what())));
  } catch (const Raw::out_of_range& e) {
    // A number beyond a double ("1e500") is the reader's only other refusal.
    throw FormatException(QStringLiteral("Invalid JSON: %1").arg(QString::fromUtf8(e.what())));
  }
}

QByteArray Json::dump(int indent) const {
  const std::string text = raw().dump(indent, ' ', false, Raw::error_handler_t::replace);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

Json::Kind Json::kind() const noexcept {
  switch (raw().type()) {
    case Raw::value_t::boolean: return Kind::Bool;
    case Raw::value_t::number_integer:
    case Raw::value_t::number_unsigned:
    case Raw::value_t::number_float: return Kind::Number;
    case Raw::value_t::string: return Kind::String;
    case Raw::value_t::array: return Kind::Array;
    case Raw::value_t::object: return Kind::Object;
    default: return Kind::Null;
  }
}

const char* Json::kindName(const Raw& value) noexcept {
  switch (value.type()) {
    case Raw::value_t::boolean: return "a boolean";
    case Raw::value_t::number_integer:
    case Raw::value_t::number_unsigned: return "an integer";
    case Raw::value_t::number_float: return "a real number";
    case Raw::value_t::string: return "a string";
    case Raw::value_t::array: return "an array";
    case Raw::value_t::object: return "an object";
    case Raw::value_t::binary: return "binary data";
    default: return "null";
  }
}

namespace {
[[noreturn]] void wrongKind(const Json::Raw& v, const char* wanted) {
  throw TypeError(QStringLiteral("expected %1, got %2").arg(QLatin1String(wanted), QLatin1String(Json::kindName(v))));
}
}  // namespace

bool Json::toBool() const {
  if (!raw().is_boolean()) wrongKind(raw(), "a boolean");
  return raw().get<bool>();
}

qint64 Json::toInt() const {
  if (raw().is_number_integer()) return raw().get<std::int64_t>();
  if (raw().is_number_float()) {
    const double d = raw().get<double>();
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
      throw TypeError(QStringLiteral("expected an integer, got %1, out of range").arg(d));
    return static_cast<qint64>(d);  // truncates toward zero
  }
  wrongKind(raw(), "a number");
}

double Json::toDouble() const {
  if (!raw().is_number()) wrongKind(raw(), "a number");
  return raw().get<double>();
}

QString Json::toString() const {
  if (!raw().is_string()) wrongKind(raw(), "a string");
  return QString::fromStdString(raw().get_ref<const std::string&>());
}

qsizetype Json::size() const noexcept {
  return raw().is_object() || raw().is_array() ? static_cast<qsizetype>(raw().size()) : 0;
}

bool Json::contains(const QString& key) const {
  return raw().is_object() && raw().contains(key.toStdString());
}

Json Json::value(const QString& key) const {
  if (!raw().is_object()) return {};
  const auto it = raw().find(key.toStdString());
  return it == raw().end() ? Json() : Json(*it);
}

Json Json::at(qsizetype index) const {
  if (!raw().is_array() || index < 0 || index >= static_cast<qsizetype>(raw().size())) return {};
  return Json(raw()[static_cast<std::size_t>(index)]);
}

QStringList Json::keys() const {
  QStringList out;
  if (!raw().is_object()) return out;
  out.reserve(static_cast<qsizetype>(raw().size()));
  for (const auto& [key, _] : raw().items()) out.append(QString::fromStdString(key));
  return out;
}

void Json::set(const QString& key, Json value) {
  if (raw().is_null()) raw() = Raw::object();
  if (!raw().is_object()) wrongKind(raw(), "an object");
  raw()[key.toStdString()] = std::move(value.raw());
}

void Json::remove(const QString& key) {
  if (raw().is_object()) raw().erase(key.toStdString());
}

void Json::append(Json value) {
  if (raw().is_null()) raw() = Raw::array();
  if (!raw().is_array()) wrongKind(raw(), "an array");
  raw().push_back(std::move(value.raw()));
}

bool Json::equal(const Raw& a, const Raw& b) noexcept {
  if (a.is_number() && b.is_number()) {
    const NumberKey x = numberKey(a), y = numberKey(b);
    if (x.form != y.form) return false;
    switch (x.form) {
      case NumberKey::Signed: return x.i == y.i;
      case NumberKey::Unsigned: return x.u == y.u;
      case NumberKey::Real: return x.d == y.d;
    }
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Raw::value_t::object: {
      if (a.size() != b.size()) return false;
      for (const auto& [key, value] : a.items()) {
        const auto it = b.find(key);
        if (it == b.end() || !equal(value, *it)) return false;
      }
      return true;
    }
    case Raw::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!equal(a[i], b[i])) return false;
      return true;
    }
    default: return a == b;
  }
}

std::size_t Json::hash(const Raw& value, std::size_t seed) noexcept {
  std::size_t h = mix(seed, static_cast<std::size_t>(value.is_number() ? 100 : static_cast<int>(value.type())));
  switch (value.type()) {
    case Raw::value_t::null: return h;
    case Raw::value_t::boolean: return mix(h, value.get<bool>() ? 1 : 2);
    case Raw::value_t::number_integer:
    case Raw::value_t::number_unsigned:
    case Raw::value_t::number_float: {
      const NumberKey k = numberKey(value);
      switch (k.form) {
        case NumberKey::Signed: return mix(h, std::hash<std::int64_t>{}(k.i));
        case NumberKey::Unsigned: return mix(h, std::hash<std::uint64_t>{}(k.u));
        case NumberKey::Real: return mix(h, std::hash<double>{}(k.d));
      }
      return h;
    }
    case Raw::value_t::string: return mix(h, std::hash<std::string>{}(value.get_ref<const std::string&>()));
    case Raw::value_t::array:
      for (const auto& element : value) h = mix(h, hash(element));
      return h;
    case Raw::value_t::object: {
      // Summing the members' hashes makes the result independent of key order.
      std::size_t sum = 0;
      for (const auto& [key, member] : value.items()) sum += mix(std::hash<std::string>{}(key), hash(member));
      return mix(h, sum);
    }
    default: return mix(h, std::hash<std::string>{}(value.dump(-1, ' ', false, Raw::error_handler_t::replace)));
  }
}

}  // namespace quelva
