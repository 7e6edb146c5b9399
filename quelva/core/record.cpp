#include "quelva/core/record_codec.h"
#include "quelva/core/written_as_read.h"

// A record read from the platform of a kind written as read keeps, with the
// members its field table does not declare, the keys its object held (as a
// filter of 64 bits: a key it may have held counts as held), for
// writtenAsRead (written_as_read.h). A record of any other kind, an update
// payload (a record with setToNull) and a value read by hand keep nothing of
// the kind, and reading them costs nothing for it.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelva::record {

void failKind(const Raw& value, const char* wanted) {
  throw ReadFailure{{}, QStringLiteral("expected %1, got %2").arg(QLatin1String(wanted), QLatin1String(Json::kindName(value)))};
}

QString joinPath(const QString& segment, const QString& rest) {
  if (rest.isEmpty()) return segment;
  if (rest.startsWith(QLatin1Char('['))) return segment + rest;
  return segment + QLatin1Char('.') + rest;
}

QString indexSegment(qsizetype index) { return QStringLiteral("[%1]").arg(index); }

QString keySegment(const QString& key) { return key; }

void appendJsonText(QString& out, const Raw& value) {
  switch (value.type()) {
    case Raw::value_t::string: out += QString::fromStdString(value.get_ref<const std::string&>()); return;
    case Raw::value_t::array: {
      out += QLatin1Char('[');
      bool first = true;
      for (const Raw& element : value) {
        if (!first) out += QLatin1String(", ");
        first = false;
        appendJsonText(out, element);
      }
      out += QLatin1Char(']');
      return;
    }
    case Raw::value_t::object: {
      out += QLatin1Char('{');
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += QLatin1String(", ");
        first = false;
        out += QString::fromStdString(key);
        out += QLatin1String(": ");
        appendJsonText(out, member);
      }
      out += QLatin1Char('}');
      return;
    }
    default: out += QString::fromUtf8(Json(value).dump());
  }
}

namespace {
// Where in the object read last the last field was found. Replies list their
// members in about the order of the field table, so the next key is looked
// for from there on first: a record costs about one comparison per field
// rather than one per member for every field. A nested record moves the
// cursor to its own object; the outer one's next field then looks from the
// start, and the cursor follows it again.
struct RecordFieldCursor {
  const Raw* object = nullptr;
  std::size_t next = 0;
};
thread_local RecordFieldCursor recordFieldCursor;

const Raw* recordMember(const Raw& object, std::string_view key, SeenMembers& seen) {
  const Raw::object_t& members = object.get_ref<const Raw::object_t&>();
  RecordFieldCursor& cursor = recordFieldCursor;
  const std::size_t count = members.size();
  if (cursor.object != &object || cursor.next >= count) cursor = {&object, 0};
  for (std::size_t looked = 0, at = cursor.next; looked < count; ++looked, at = at + 1 == count ? 0 : at + 1) {
    // By position: the map's own operator[] takes a key.
    const auto member = members.begin() + static_cast<std::ptrdiff_t>(at);
    if (member->first == key) {
      cursor.next = at + 1;
      if (at < 64) seen.positions |= std::uint64_t{1} << at;
      return member->second.is_null() ? nullptr : &member->second;
    }
  }
  return nullptr;
}
}  // namespace

const Raw* fieldValue(const Raw& object, const char* key, const char* altKey, unsigned policy, SeenMembers& seen) {
  const Raw* value = recordMember(object, key, seen);
  if (!value && altKey) value = recordMember(object, altKey, seen);
  if (value && (policy & kEmptyObjectAsNull) && value->is_object() && value->empty()) value = nullptr;
  return value;
}

Json numberFromText(const Raw& text) {
  Json parsed;
  try {
    parsed = Json::parse(QByteArray::fromStdString(text.get<std::string>()));
  } catch (const FormatException&) {
  }
  if (!parsed.isNumber()) throw ReadFailure{{}, QStringLiteral("expected a number, got a text that holds none")};
  return parsed;
}

void rethrowWithin(const QString& segment) {
  try {
    throw;
  } catch (ReadFailure& f) {
    f.path = joinPath(segment, f.path);
    throw;
  } catch (const ArgumentError& e) {
    throw ArgumentError(e.message(), joinPath(segment, e.path()), e.value());
  } catch (const FormatException& e) {
    // A custom codec's or a leaf parser's own error (a bad date-time text).
    throw ReadFailure{segment, e.message()};
  }
}

std::size_t combine(std::size_t seed, std::size_t value) noexcept {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

void rethrowAsRecordError(const char* recordName, const ReadFailure& failure) {
  const QString name = QLatin1String(recordName);
  const QString where = failure.path.isEmpty() ? name : joinPath(name, failure.path);
  throw TypeError(where + QLatin1String(": ") + failure.problem);
}

void rethrowAsRecordError(const char* recordName, const ArgumentError& failure) {
  throw ArgumentError(failure.message(), joinPath(QLatin1String(recordName), failure.path()), failure.value());
}

const Raw* UnknownMembers::object() const noexcept { return members_ ? &members_->raw() : nullptr; }

void UnknownMembers::assign(Json object) {
  if (!object.isObject() || object.size() == 0) {
    members_.reset();
    return;
  }
  members_ = std::make_shared<const Json>(std::move(object));
}

void KnownKeys::add(const char* key, const char* altKey) {
  // A field kept out of the JSON still names its key: the record knows it and
  // leaves it out on purpose (a report fetched apart, an update's own list of
  // keys to clear), so a member of that name is not written back either.
  keys_.emplace_back(key);
  if (altKey) keys_.emplace_back(altKey);
}

void KnownKeys::finish() {
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
}

bool KnownKeys::contains(std::string_view key) const noexcept {
  return std::binary_search(keys_.begin(), keys_.end(), key);
}

namespace {

// The member of the kept members that holds the keys read; no JSON key of
// the platform starts with a control character.
constexpr const char* kHeldKeys = "\x01heldKeys";

std::uint64_t keyBits(std::string_view key) {
  const std::size_t hash = std::hash<std::string_view>{}(key);
  return (std::uint64_t{1} << (hash % 64)) | (std::uint64_t{1} << ((hash >> 6) % 64));
}

std::uint64_t heldKeyBits(const Raw& object) {
  std::uint64_t bits = 0;
  for (auto it = object.begin(); it != object.end(); ++it) bits |= keyBits(it.key());
  return bits;
}

// The kept members of an object read with nothing unknown: one shared value
// for each set of keys (on each thread), so that no record read allocates
// for them.
UnknownMembers heldKeysOnly(std::uint64_t bits) {
  thread_local std::unordered_map<std::uint64_t, UnknownMembers> shared;
  auto found = shared.find(bits);
  if (found == shared.end()) {
    Json members = Json::object();
    members.raw()[kHeldKeys] = bits;
    UnknownMembers kept;
    kept.assign(std::move(members));
    found = shared.emplace(bits, std::move(kept)).first;
  }
  return found->second;
}

void keepMembers(UnknownMembers& out, const Raw& object, const KnownKeys& known, const SeenMembers& seen,
                 bool keepHeldKeys) {
  const std::uint64_t bits = keepHeldKeys ? heldKeyBits(object) : 0;
  // The fields found most members by position: when they found them all,
  // nothing is left to look for.
  const std::size_t count = object.size();
  const auto nothingUnknown = [&] {
    if (keepHeldKeys) out = heldKeysOnly(bits);
  };
  if (count <= 64 && static_cast<std::size_t>(std::popcount(seen.positions)) == count) return nothingUnknown();
  // Most objects hold nothing unknown: nothing is allocated for them.
  Raw* kept = nullptr;
  Json members;
  std::size_t at = 0;
  for (auto it = object.begin(); it != object.end(); ++it, ++at) {
    if (at < 64 && (seen.positions >> at) & 1) continue;
    if (known.contains(it.key())) continue;
    if (!kept) {
      members = Json::object();
      kept = &members.raw();
    }
    (*kept)[it.key()] = it.value();
  }
  if (!kept) return nothingUnknown();
  if (keepHeldKeys) (*kept)[kHeldKeys] = bits;
  out.assign(std::move(members));
}

}  // namespace

namespace {
// The field tables of the kinds written as read, sorted: filled before main
// (QUELVA_WRITTEN_AS_READ), only read after.
std::vector<const KnownKeys*>& writtenAsReadKinds() {
  static std::vector<const KnownKeys*> kinds;
  return kinds;
}
}  // namespace

bool declareWrittenAsRead(const KnownKeys& known) {
  std::vector<const KnownKeys*>& kinds = writtenAsReadKinds();
  const auto at = std::lower_bound(kinds.begin(), kinds.end(), &known, std::less<>());
  if (at != kinds.end() && *at == &known) return false;
  kinds.insert(at, &known);
  return true;
}

bool writtenAsReadKind(const KnownKeys& known) noexcept {
  const std::vector<const KnownKeys*>& kinds = writtenAsReadKinds();
  return std::binary_search(kinds.begin(), kinds.end(), &known, std::less<>());
}

void keepUnknownMembers(UnknownMembers& out, const Raw& object, const KnownKeys& known, const SeenMembers& seen) {
  // An update payload (a record with keys to clear) sends what it sets and
  // clears, as it always has.
  keepMembers(out, object, known, seen, writtenAsReadKind(known) && !known.contains("setToNull"));
}

namespace {
thread_local bool recordWritersSkipUnknownMembers = false;
thread_local bool recordWritersWriteAsRead = false;
}  // namespace

bool writingUnknownMembers() noexcept { return !recordWritersSkipUnknownMembers; }

ModelledOnly::ModelledOnly() noexcept : before_(recordWritersSkipUnknownMembers) {
  recordWritersSkipUnknownMembers = true;
}

ModelledOnly::~ModelledOnly() { recordWritersSkipUnknownMembers = before_; }

void writeUnknownMembers(Raw& out, const UnknownMembers& members) {
  const Raw* object = members.object();
  if (!object) return;
  const auto held = object->find(kHeldKeys);
  if (recordWritersWriteAsRead && held != object->end() && held->is_number_unsigned() && out.is_object()) {
    // A member the object read did not hold, still empty, stays out.
    const auto bits = held->get<std::uint64_t>();
    std::vector<std::string> absent;
    for (auto it = out.begin(); it != out.end(); ++it)
      if (it.value().is_null() && (keyBits(it.key()) & bits) != keyBits(it.key())) absent.push_back(it.key());
    for (const std::string& key : absent) out.erase(key);
  }
  for (auto it = object->begin(); it != object->end(); ++it)
    if (it.key() != kHeldKeys && out.find(it.key()) == out.end()) out[it.key()] = it.value();
}

Json writtenAsRead(const std::function<Json()>& write) {
  struct Scope {
    bool before = recordWritersWriteAsRead;
    Scope() { recordWritersWriteAsRead = true; }
    ~Scope() { recordWritersWriteAsRead = before; }
  } scope;
  return write();
}

UnknownMembers unknownMembersOf(const Json& object, std::initializer_list<const char*> known) {
  UnknownMembers out;
  if (!object.isObject()) return out;
  KnownKeys keys;
  for (const char* key : known) keys.add(key, nullptr);
  keys.finish();
  // A value read by hand writes every member it declares.
  keepMembers(out, object.raw(), keys, {}, false);
  return out;
}

void writeUnknownMembers(Json& out, const UnknownMembers& members) {
  if (members.empty() || !out.isObject()) return;
  writeUnknownMembers(out.raw(), members);
}

Json toUpdateJson(const Json& written, const QStringList& setToNull) {
  Json body = Json::object();
  if (!written.isObject()) return body;
  for (const auto& [key, value] : written.raw().items()) {
    if (!value.is_null()) {
      body.raw()[key] = value;
    } else {
      const QString name = QString::fromStdString(key);
      if (name != QLatin1String("setToNull") && setToNull.contains(name)) body.raw()[key] = nullptr;
    }
  }
  return body;
}

Json dropNullMembers(Json object) {
  if (!object.isObject()) return object;
  Json out = Json::object();
  for (const auto& [key, value] : object.raw().items())
    if (!value.is_null()) out.raw()[key] = value;
  return out;
}

}  // namespace quelva::record
