#include "quelva_ravureda/src/template/models/template_json_read.h"

#include "quelva/core/format_error.h"

namespace ravureda::template_json {

void failKind(const QString& path, const char* expected, const quelva::Json& got) {
  throw quelva::TypeError(path + QStringLiteral(": expected ") + QString::fromLatin1(expected) +
                          QStringLiteral(", got ") + QString::fromLatin1(got.kindName()));
}

QString keyPath(const QString& path, const QString& key) { return path + u'.' + key; }

QString indexPath(const QString& path, qsizetype index) {
  return path + u'[' + QString::number(index) + u']';
}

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

QString optionalText(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }

QString jsonText(const quelva::Json& value) { return value.dumpString(); }

QString jsonText(const std::optional<quelva::Json>& value) {
  return value ? value->dumpString() : QStringLiteral("null");
}

}  // namespace ravureda::template_json
