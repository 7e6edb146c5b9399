#pragma once
// The definition of one editable property of the template schema: its key,
// label, value type, help text, editor tool and default.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/template/models/ordered_map.h"
#include "quelva_ravureda/src/template/models/prop_tool.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace ravureda {

struct PropSchema {
  QString id;
  QString label;                            // the definition's "name", else the id
  QString type = QStringLiteral("string");  // "string", "text", "number", "boolean", "object", "array" ...
  std::optional<QString> description;
  PropTool tool;
  std::optional<quelva::Json> defaultValue;  // present only when the definition has "default"; a null stays null

  // `definition` with its "id" already set. A member of the wrong kind
  // throws FormatException naming `path`.
  [[nodiscard]] static PropSchema parse(const quelva::Json& definition,
                                        const QString& path = QStringLiteral("PropSchema"));
  [[nodiscard]] QString toString() const;

  friend bool operator==(const PropSchema& a, const PropSchema& b) {
    return a.id == b.id && a.label == b.label && a.type == b.type && a.description == b.description &&
           a.tool == b.tool && a.defaultValue == b.defaultValue;
  }
  friend bool operator!=(const PropSchema& a, const PropSchema& b) { return !(a == b); }
};

using PropSchemaMap = OrderedMap<PropSchema>;

// A "propsSchema" object: entries that are not objects are skipped; each
// definition gets the entry's key as its "id" unless it names its own.
[[nodiscard]] PropSchemaMap readPropSchemaMap(const quelva::Json& object, const QString& path);

[[nodiscard]] std::size_t qHash(const PropSchema& schema, std::size_t seed = 0) noexcept;
[[nodiscard]] QString propSchemaMapText(const PropSchemaMap& map);

}  // namespace ravureda
