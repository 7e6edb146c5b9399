/*
 * Turns a JSON object into compact text once and then answers questions by walking that text
 * instead of building a tree. A lookup steps from member to member, cuts out the matching value as
 * a view and parses at most that slice. A change goes the long way: the text is parsed to a tree,
 * altered and dumped again, which invalidates the views taken before. An empty text has a meaning
 * throughout: an empty object for the owner, an absent value for a view.
 */
#include "quelva/core/packed_json_object.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <utility>

namespace quelva {

namespace {

// The texts walked here are always the library's own compact dump: no white
// space, every string closed, every bracket matched. The walk relies on that
// and reads no other text.

// The end of the string that opens at `at` (a quote), past its closing quote;
// `escaped` tells whether it holds an escape.
std::size_t packedStringEnd(std::string_view text, std::size_t at, bool& escaped) {
  escaped = false;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      escaped = true;
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

// The end of the value that starts at `at`.
std::size_t packedValueEnd(std::string_view text, std::size_t at) {
  bool escaped = false;
  if (text[at] == '"') return packedStringEnd(text, at, escaped);
  // A number, true, false or null ends at the first comma or closing bracket: in {"a":5,"b":6} the
  // value at 5 stops before the comma.
  if (text[at] != '{' && text[at] != '[') {
    std::size_t i = at;
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
    return i;
  }
  // One counter serves both kinds of bracket, which is enough because they are known to match.
  int depth = 0;
  for (std::size_t i = at; i < text.size();) {
    switch (text[i]) {
      // Strings are jumped over whole, so the bracket in {"a":"}"} is not counted. The index is
      // then already past the closing quote, and `continue` avoids the ++i below.
      case '"': i = packedStringEnd(text, i, escaped); continue;
      case '{':
      case '[': ++depth; break;
      case '}':
      case ']':
        if (--depth == 0) return i + 1;
        break;
      default: break;
    }
    ++i;
  }
  return text.size();
}

std::string_view packedValueAt(std::string_view text, std::size_t at) {
  // packedValueEnd reads text[at] unchecked, so a position past the end has to be caught here.
  if (at >= text.size()) return {};
  return text.substr(at, packedValueEnd(text, at) - at);
}

struct PackedMember {
  std::string_view key;  // as written, without its quotes
  bool escapedKey = false;
  std::string_view value;
};

// Calls `visit` with each member of the object `object` in order until it
// returns true; whether it did.
template <typename Visit>
bool findPackedMember(std::string_view object, Visit&& visit) {
  // Callers may pass a value of any kind: one that is not an object simply has no members. A
  // nested {} passes this test but fails the loop's, as its second byte is no quote.
  if (object.empty() || object.front() != '{') return false;
  std::size_t i = 1;
  while (i < object.size() && object[i] == '"') {
    PackedMember member;
    const std::size_t keyEnd = packedStringEnd(object, i, member.escapedKey);
    // In {"ab":5} the key opens at 1 and keyEnd is 5, so the key is the 5 - 1 - 2 = 2 bytes from
    // 2. The value lies at 6, and the next i is 8, the end of the text.
    member.key = object.substr(i + 1, keyEnd - i - 2);
    member.value = packedValueAt(object, keyEnd + 1);  // past ':'
    if (visit(member)) return true;
    i = keyEnd + 1 + member.value.size() + 1;  // past ',' (or '}', which ends the loop)
  }
  return false;
}

// A string's text as written, with its quotes, read with its escapes.
std::string packedUnescaped(std::string_view quoted) {
  return Json::Raw::parse(quoted.begin(), quoted.end()).get<std::string>();
}

std::string packedKeyText(const PackedMember& member) {
  // Stepping back one byte is valid only because key is a view into the object's text, with its
  // quote right before it. A key copied elsewhere must not be passed.
  if (!member.escapedKey) return std::string(member.key);
  // The quotes around the key are part of the text.
  return packedUnescaped({member.key.data() - 1, member.key.size() + 2});
}

// A key looked for as a QString, compared with the keys as written without
// making a text of either for the usual keys (ASCII, written without escapes).
class PackedKeyNeedle {
 public:
  // One character outside ASCII is enough to switch to comparing UTF-8, and only then is the
  // converted key stored.
  explicit PackedKeyNeedle(const QString& key) : key_(key) {
    for (const QChar c : key) {
      if (c.unicode() >= 0x80) {
        ascii_ = false;
        utf8_ = key.toStdString();
        break;
      }
    }
  }

  [[nodiscard]] bool matches(const PackedMember& member) const {
    // An escaped key can spell the same text in other bytes, so it is decoded before comparing.
    if (member.escapedKey) return packedKeyText(member) == (ascii_ ? key_.toStdString() : utf8_);
    if (!ascii_) return member.key == utf8_;
    // An ASCII key has as many UTF-16 units as UTF-8 bytes, so lengths can be compared directly.
    // The cast through unsigned char below keeps bytes from 0x80 up from being sign-extended.
    if (member.key.size() != static_cast<std::size_t>(key_.size())) return false;
    const QChar* c = key_.constData();
    for (const char byte : member.key)
      if (static_cast<char16_t>(static_cast<unsigned char>(byte)) != (c++)->unicode()) return false;
    return true;
  }

 private:
  // Held by reference: the key must outlive the needle, as it does in packedValueOf, where the
  // needle lasts for one lookup.
  const QString& key_;
  bool ascii_ = true;
  std::string utf8_;
};

// Gives an empty view when nothing matches. A value that is present takes at least one byte, even
// "" or {}, so empty can stand for absent, and contains relies on that.
template <typename Matches>
std::string_view packedMemberValue(std::string_view object, Matches&& matches) {
  std::string_view found;
  findPackedMember(object, [&](const PackedMember& member) {
    if (!matches(member)) return false;
    found = member.value;
    return true;
  });
  return found;
}

std::string_view packedValueOf(std::string_view object, const QString& key) {
  if (object.empty()) return {};
  const PackedKeyNeedle needle(key);
  return packedMemberValue(object, [&needle](const PackedMember& member) { return needle.matches(member); });
}

// The texts were read or built as trees already: a depth the tree held is
// read back whatever it is.
Json parsePackedText(std::string_view text) {
  if (text.empty()) return {};
  // fromRawData wraps the bytes without copying them, so the text has to stay alive and unchanged
  // while it is parsed.
  return Json::parse(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                     Json::kMaxTemplateCarrierNestingDepth);
}

QByteArray packedTextOf(const Json::Raw& object) {
  if (!object.is_object())
    throw TypeError(QStringLiteral("expected an object, got %1").arg(QLatin1String(Json::kindName(object))));
  if (object.empty()) return {};
  // The indent of -1 gives the form without white space that the walk needs. The replace handler
  // writes invalid UTF-8 as U+FFFD where the default one would throw.
  const std::string text = object.dump(-1, ' ', false, Json::Raw::error_handler_t::replace);
  return {text.data(), static_cast<qsizetype>(text.size())};
}

std::string_view packedTextView(const QByteArray& text) {
  return {text.constData(), static_cast<std::size_t>(text.size())};
}

}  // namespace

Json::Kind PackedJsonValue::kind() const noexcept {
  if (text_.empty()) return Json::Kind::Null;
  // The first byte decides the kind in JSON; what remains for the default case is a digit or a
  // minus sign.
  switch (text_.front()) {
    case '{': return Json::Kind::Object;
    case '[': return Json::Kind::Array;
    case '"': return Json::Kind::String;
    case 't':
    case 'f': return Json::Kind::Bool;
    case 'n': return Json::Kind::Null;
    default: return Json::Kind::Number;
  }
}

PackedJsonValue PackedJsonValue::member(std::string_view key) const {
  return PackedJsonValue(packedMemberValue(text_, [key](const PackedMember& member) {
    return member.escapedKey ? packedKeyText(member) == key : member.key == key;
  }));
}

PackedJsonValue PackedJsonValue::firstElement() const noexcept {
  if (text_.size() < 2 || text_.front() != '[' || text_[1] == ']') return {};
  return PackedJsonValue(packedValueAt(text_, 1));
}

PackedJsonValue PackedJsonValue::nextElement(const PackedJsonValue& element) const noexcept {
  // `element` must be a view into this list's text, since its offset comes from the two pointers.
  // In [10,20] the first element lies at 1 with size 2, so end is 3, a comma, and the next starts
  // at 4. A closing bracket there means the last was reached.
  const std::size_t end = static_cast<std::size_t>(element.text_.data() - text_.data()) + element.text_.size();
  if (kind() != Json::Kind::Array || end >= text_.size() || text_[end] != ',') return {};
  return PackedJsonValue(packedValueAt(text_, end + 1));
}

bool PackedJsonValue::isText(QStringView text) const {
  if (kind() != Json::Kind::String) return false;
  const std::string_view inner = text_.substr(1, text_.size() - 2);
  // Without a backslash the bytes between the quotes are the text itself and are compared in
  // place; otherwise the string is parsed first.
  if (inner.find('\\') == std::string_view::npos)
    return QAnyStringView::equal(QUtf8StringView(inner.data(), static_cast<qsizetype>(inner.size())), text);
  const std::string read = packedUnescaped(text_);
  return QAnyStringView::equal(QUtf8StringView(read.data(), static_cast<qsizetype>(read.size())), text);
}

std::string PackedJsonValue::text() const {
  if (kind() != Json::Kind::String) return {};
  const std::string_view inner = text_.substr(1, text_.size() - 2);
  if (inner.find('\\') == std::string_view::npos) return std::string(inner);
  return packedUnescaped(text_);
}

Json PackedJsonValue::read() const { return parsePackedText(text_); }

PackedJsonObject::PackedJsonObject(const JsonObject& object) : text_(packedTextOf(object.raw())) {}

PackedJsonObject::PackedJsonObject(const Json& value) : text_(packedTextOf(value.raw())) {}

PackedJsonObject PackedJsonObject::fromRaw(const Json::Raw& object) {
  PackedJsonObject packed;
  packed.text_ = packedTextOf(object);
  return packed;
}

JsonObject PackedJsonObject::object() const {
  if (text_.isEmpty()) return {};
  return JsonObject(parsePackedText(packedTextView(text_)));
}

qsizetype PackedJsonObject::size() const noexcept {
  qsizetype count = 0;
  // The visitor returns false to keep the walk going, so the count costs a pass over the whole
  // text.
  findPackedMember(packedTextView(text_), [&count](const PackedMember&) {
    ++count;
    return false;
  });
  return count;
}

bool PackedJsonObject::contains(const QString& key) const {
  return !packedValueOf(packedTextView(text_), key).empty();
}

Json PackedJsonObject::value(const QString& key) const {
  // A stored null and a missing key both come back as null; contains tells them apart.
  return parsePackedText(packedValueOf(packedTextView(text_), key));
}

Json::Kind PackedJsonObject::kindOf(const QString& key) const {
  return PackedJsonValue(packedValueOf(packedTextView(text_), key)).kind();
}

QStringList PackedJsonObject::keys() const {
  QStringList out;
  findPackedMember(packedTextView(text_), [&out](const PackedMember& member) {
    out.append(member.escapedKey ? QString::fromStdString(packedKeyText(member))
                                 : QString::fromUtf8(member.key.data(), static_cast<qsizetype>(member.key.size())));
    return false;
  });
  return out;
}

PackedJsonValue PackedJsonObject::member(std::string_view key) const {
  return PackedJsonValue(packedTextView(text_)).member(key);
}

void PackedJsonObject::set(const QString& key, Json value) {
  // The text is replaced last, so an exception while parsing or changing the tree leaves the
  // object as it was.
  JsonObject changed = object();
  changed.set(key, std::move(value));
  text_ = packedTextOf(changed.raw());
}

void PackedJsonObject::remove(const QString& key) {
  // A missing key is found out by the walk alone, which spares parsing and dumping the object for
  // no change.
  if (!contains(key)) return;
  JsonObject changed = object();
  changed.remove(key);
  text_ = packedTextOf(changed.raw());
}

QByteArray PackedJsonObject::dump() const { return text_.isEmpty() ? QByteArrayLiteral("{}") : text_; }

bool operator==(const PackedJsonObject& a, const PackedJsonObject& b) {
  // Equal texts settle it without parsing. Different ones prove nothing, as {"a":1,"b":2} and
  // {"b":2,"a":1} are equal, so the trees decide below.
  if (a.text_ == b.text_) return true;
  // A text always holds a member: an empty object equals no other.
  if (a.text_.isEmpty() || b.text_.isEmpty()) return false;
  return Json::equal(a.object().raw(), b.object().raw());
}

bool operator==(const PackedJsonObject& a, const Json& b) { return Json::equal(a.object().raw(), b.raw()); }

// Hashes the tree rather than the text, because equal objects may have different texts and must
// still hash alike.
std::size_t qHash(const PackedJsonObject& value, std::size_t seed) { return qHash(value.object(), seed); }

}  // namespace quelva
