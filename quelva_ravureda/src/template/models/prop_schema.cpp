/*
 * Turns the JSON definitions of a template's editable properties into PropSchema records, with a
 * text form and a hash for each. The map reader lays each entry's key under the entry's own
 * members and hands the result to parse. parse in turn leaves the choice of editor to PropTool and
 * passes the path along, so that an error can name its place.
 */
#include "quelva_ravureda/src/template/models/prop_schema.h"

#include "quelva_ravureda/src/template/models/template_json_read.h"

#include <QHash>
#include <QStringList>

namespace ravureda {

using quelva::Json;
using template_json::keyPath;

PropSchema PropSchema::parse(const Json& definition, const QString& path) {
  PropSchema schema;
  schema.id = template_json::optionalText(definition, QStringLiteral("id"), path).value_or(QString());
  // The label falls back to the id, so an entry "width" with no "name" is labelled "width".
  schema.label = template_json::optionalText(definition, QStringLiteral("name"), path).value_or(schema.id);
  schema.type =
      template_json::optionalText(definition, QStringLiteral("type"), path).value_or(QStringLiteral("string"));
  schema.description = template_json::optionalText(definition, QStringLiteral("description"), path);
  // The whole definition goes along because "toolOptions" and "selectOptions" sit beside "tool",
  // not inside it.
  schema.tool =
      PropTool::parse(definition.value(QStringLiteral("tool")), definition, keyPath(path, QStringLiteral("tool")));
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
    // Set before the members are copied, so an "id" of the entry's own replaces it; the map still
    // files the schema under the entry's key.
    definition.set(QStringLiteral("id"), key);
    for (const QString& member : value.keys()) definition.set(member, value.value(member));
    map.insert(key, PropSchema::parse(definition, keyPath(path, key)));
  }
  return map;
}

// Mixes the six fields that operator== compares; mixing one that equality ignores would let equal
// schemas hash apart.
std::size_t qHash(const PropSchema& s, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(seed, 0x9b05u);
  h = template_json::hashMix(h, qHash(s.id));
  h = template_json::hashMix(h, qHash(s.label));
  h = template_json::hashMix(h, qHash(s.type));
  h = template_json::hashMix(h, template_json::optionalHash(s.description));
  h = template_json::hashMix(h, qHash(s.tool));
  return template_json::hashMix(h, template_json::optionalHash(s.defaultValue));
}

QString propSchemaMapText(const PropSchemaMap& map) {
  QStringList parts;
  for (const auto& [key, schema] : map) parts.append(key + QStringLiteral(": ") + schema.toString());
  return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace ravureda
