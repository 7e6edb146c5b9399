/*
 * Each reader here fetches one member, checks its kind and, on a mismatch, throws through failKind
 * with the full key path, so callers simply let the exception pass. The other helpers combine
 * field hashes and print values; no state is kept between calls.
 */
#include "quelva_ravureda/src/template/models/template_json_read.h"

#include "quelva/core/format_error.h"

#include <QHash>

namespace ravureda::template_json {

void failKind(const QString& path, const char* expected, const quelva::Json& got) {
  throw quelva::TypeError(path + QStringLiteral(": expected ") + QString::fromLatin1(expected) +
                          QStringLiteral(", got ") + QString::fromLatin1(got.kindName()));
}

QString keyPath(const QString& path, const QString& key) { return path + u'.' + key; }

// Extends a path made by keyPath: "layout.wide" with index 2 gives "layout.wide[2]".
QString indexPath(const QString& path, qsizetype index) { return path + u'[' + QString::number(index) + u']'; }

// An empty string counts as present, so a caller's value_or default does not replace it.
std::optional<QString> optionalText(const quelva::Json& object, const QString& key, const QString& path) {
  const quelva::Json value = object.value(key);
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) failKind(keyPath(path, key), "a string", value);
  return value.toString();
}

quelva::Json objectOrEmpty(const quelva::Json& object, const QString& key, const QString& path) {
  quelva::Json value = object.value(key);
  if (value.isNull()) return quelva::Json::object();
  if (!value.isObject()) failKind(keyPath(path, key), "an object", value);
  return value;
}

std::size_t hashMix(std::size_t seed, std::size_t value) noexcept {
  // The shifted seed makes the result depend on order, so fields must be mixed in one fixed
  // sequence.
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t optionalHash(const std::optional<QString>& text) noexcept { return text ? qHash(*text) : 0x51ed27u; }

std::size_t optionalHash(const std::optional<quelva::Json>& value) noexcept {
  return value ? quelva::qHash(*value) : 0x51ed27u;
}

QString optionalText(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }

QString jsonText(const quelva::Json& value) { return value.dumpString(); }

// An absent value and a stored JSON null print alike.
QString jsonText(const std::optional<quelva::Json>& value) {
  return value ? value->dumpString() : QStringLiteral("null");
}

}  // namespace ravureda::template_json
