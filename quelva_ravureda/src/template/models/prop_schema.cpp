#include "quelva_ravureda/src/template/models/prop_schema.h"

#include "quelva_ravureda/src/template/models/template_json_read.h"

#include <QHash>
#include <QStringList>

namespace ravureda {

using quelva::Json;
using template_json::keyPath;

namespace {

std::size_t propSchemaMix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

PropSchema PropSchema::parse(const Json& definition, const QString& path) {
  PropSchema schema;
  schema.id = template_json::optionalText(definition, QStringLiteral("id"), path).value_or(QString());
  schema.label = template_json::optionalText(definition, QStringLiteral("name"), path).value_or(schema.id);
  schema.type = template_json::optionalText(definition, QStringLiteral("type"), path).value_or(QStringLiteral("string"));
  schema.description = template_json::optionalText(definition, QStringLiteral("description"), path);
  schema.tool = PropTool::parse(definition.value(QStringLiteral("tool")), definition, keyPath(path, QStringLiteral("tool")));
  if (definition.contains(QStringLiteral("default"))) schema.defaultValue = definition.value(QStringLiteral("default"));
  return schema;
}

QString PropSchema::toString() const {
  return QStringLiteral("PropSchema(id: ") + id + QStringLiteral(", label: ") + label + QStringLiteral(", type: ") +
         type + QStringLiteral(", description: ") + template_json::optionalText(description) +
         QStringLiteral(", tool: ") + tool.toString() + QStringLiteral(", defaultValue: ") +
         template_json::jsonText(defaultValue) + u')';
}

PropSchemaMap readPropSchemaMap(const Json& object, const QString& path) {
  PropSchemaMap map;
  for (const QString& key : object.keys()) {
    const Json value = object.value(key);
    if (!value.isObject()) continue;
    Json definition = Json::object();
    definition.set(QStringLiteral("id"), key);
    for (const QString& member : value.keys()) definition.set(member, value.value(member));
    map.insert(key, PropSchema::parse(definition, keyPath(path, key)));
  }
  return map;
}

std::size_t qHash(const PropSchema& s, std::size_t seed) noexcept {
  std::size_t h = propSchemaMix(seed, 0x9b05u);
  h = propSchemaMix(h, qHash(s.id));
  h = propSchemaMix(h, qHash(s.label));
  h = propSchemaMix(h, qHash(s.type));
  h = propSchemaMix(h, s.description ? qHash(*s.description) : 0x51ed27u);
  h = propSchemaMix(h, qHash(s.tool));
  return propSchemaMix(h, s.defaultValue ? quelva::qHash(*s.defaultValue) : 0x51ed27u);
}

QString propSchemaMapText(const PropSchemaMap& map) {
  QStringList parts;
  for (const auto& [key, schema] : map) parts.append(key + QStringLiteral(": ") + schema.toString());
  return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace ravureda
