#pragma once
// What a storefront template may hold, as the template service describes it:
// the pages with their sections and per-breakpoint layouts, the component
// library, and the definition of every editable property. Read-only values
// with deep equality.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/template/models/ordered_map.h"
#include "quelva_ravureda/src/template/models/prop_schema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace ravureda {

// One row of a page layout: the sections it shows, side by side for "row".
struct TemplatePageRowSchema {
  QString type = QStringLiteral("row");
  QStringList children;  // section ids

  [[nodiscard]] QString toString() const;
  friend bool operator==(const TemplatePageRowSchema&, const TemplatePageRowSchema&) = default;
};

struct TemplateSectionSchema {
  QString name;
  std::optional<QString> description;
  PropSchemaMap propsSchema;

  [[nodiscard]] QString toString() const;
  friend bool operator==(const TemplateSectionSchema& a, const TemplateSectionSchema& b) {
    return a.name == b.name && a.description == b.description && a.propsSchema == b.propsSchema;
  }
};

struct TemplatePageSchema {
  QString id;
  QString name;  // the id when the schema gives none
  QString path;  // "/" + id when the schema gives none
  PropSchemaMap propsSchema;
  OrderedMap<TemplateSectionSchema> sections;
  OrderedMap<QList<TemplatePageRowSchema>> layout;  // "sm", "md", "lg" to rows

  [[nodiscard]] QString toString() const;
  friend bool operator==(const TemplatePageSchema& a, const TemplatePageSchema& b) {
    return a.id == b.id && a.name == b.name && a.path == b.path && a.propsSchema == b.propsSchema &&
           a.sections == b.sections && a.layout == b.layout;
  }
};

// A type of the component library.
struct TemplateComponentSchema {
  QString id;
  QString name;
  QString category = QStringLiteral("general");
  std::optional<QString> imageUrl;
  PropSchemaMap propsSchema;

  [[nodiscard]] QString toString() const;
  friend bool operator==(const TemplateComponentSchema& a, const TemplateComponentSchema& b) {
    return a.id == b.id && a.name == b.name && a.category == b.category && a.imageUrl == b.imageUrl &&
           a.propsSchema == b.propsSchema;
  }
};

struct TemplateSchema {
  QString name = QStringLiteral("unknown");
  QString version = QStringLiteral("1.0.0");
  OrderedMap<TemplateComponentSchema> components;
  OrderedMap<TemplatePageSchema> pages;       // the first is where the editor starts
  PropSchemaMap propsSchema;                  // template-wide (the theme)
  PropSchemaMap sharedComponentsPropsSchema;  // every component has these

  // A member of a kind the reading rules refuse throws FormatException; an
  // entry of the wrong kind inside a map or a layout list is skipped.
  [[nodiscard]] static TemplateSchema fromMap(const quelva::Json& map);
  [[nodiscard]] TemplateSchema withPages(OrderedMap<TemplatePageSchema> pages) const;
  [[nodiscard]] QString toString() const;

  friend bool operator==(const TemplateSchema& a, const TemplateSchema& b) {
    return a.name == b.name && a.version == b.version && a.components == b.components && a.pages == b.pages &&
           a.propsSchema == b.propsSchema && a.sharedComponentsPropsSchema == b.sharedComponentsPropsSchema;
  }
};

[[nodiscard]] std::size_t qHash(const TemplatePageRowSchema& row, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplateSectionSchema& section, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplatePageSchema& page, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplateComponentSchema& component, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplateSchema& schema, std::size_t seed = 0) noexcept;

}  // namespace ravureda
