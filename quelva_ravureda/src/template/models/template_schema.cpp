/*
 * Turns a template schema's JSON into records and gives those records their text forms and hashes.
 * TemplateSchema::fromMap drives the read: it walks the components and pages, hands each entry to
 * a helper that fills one record, and passes the key path down so that an error names the exact
 * spot. Map entries that are not objects are skipped, while a text field of the wrong kind inside
 * an accepted entry throws and ends the whole read. Records are built in local variables, so a
 * failed read hands nothing back.
 */
#include "quelva_ravureda/src/template/models/template_schema.h"

#include "quelva_ravureda/src/template/models/template_json_read.h"

#include <QHash>

namespace ravureda {

using quelva::Json;
using template_json::failKind;
using template_json::indexPath;
using template_json::keyPath;
using template_json::objectOrEmpty;

namespace {

// The lambda is needed because qHash is an overloaded name with a seed parameter and cannot be
// passed by itself.
std::size_t templateSchemaPropsHash(const PropSchemaMap& map) {
  return orderedMapHash(map, [](const PropSchema& s) { return qHash(s); });
}

// Texts, numbers and the like as their text; a JSON text as itself.
QString templateSchemaElementText(const Json& element) {
  // dumpString would put quotes around a text, so a string takes the other branch: "hero" stays
  // hero, the number 3 becomes "3", and a null element becomes the text "null" instead of being
  // dropped.
  return element.isString() ? element.toString() : element.dumpString();
}

// The caller has already checked that the value is an object. A row without a type is a "row".
TemplatePageRowSchema templateSchemaReadRow(const Json& object, const QString& path) {
  TemplatePageRowSchema row;
  row.type = template_json::optionalText(object, QStringLiteral("type"), path).value_or(QStringLiteral("row"));
  const Json children = object.value(QStringLiteral("children"));
  // Absent or null children mean an empty row; this test must come before the array check, which
  // would otherwise throw for them.
  if (children.isNull()) return row;
  if (!children.isArray()) failKind(keyPath(path, QStringLiteral("children")), "an array", children);
  for (qsizetype i = 0; i < children.size(); ++i) row.children.append(templateSchemaElementText(children.at(i)));
  return row;
}

// The id is the page's key in the pages map; an "id" member inside the object is not read. Name
// and path fall back to it: key "about" with neither gives the name "about" and the path "/about".
TemplatePageSchema templateSchemaReadPage(const QString& id, const Json& object, const QString& path) {
  TemplatePageSchema page;
  page.id = id;
  page.name = template_json::optionalText(object, QStringLiteral("name"), path).value_or(id);
  page.path = template_json::optionalText(object, QStringLiteral("path"), path).value_or(u'/' + id);
  page.propsSchema = readPropSchemaMap(objectOrEmpty(object, QStringLiteral("propsSchema"), path),
                                       keyPath(path, QStringLiteral("propsSchema")));
  // Kept outside the loop because each section extends it: a bad name in section "hero" of page
  // "home" is reported at "TemplateSchema.pages.home.sections.hero.name".
  const QString sectionsPath = keyPath(path, QStringLiteral("sections"));
  const Json sections = objectOrEmpty(object, QStringLiteral("sections"), path);
  for (const QString& key : sections.keys()) {
    const Json value = sections.value(key);
    // One entry of another kind is left out and the other sections are still read; only the fields
    // of an accepted section can throw.
    if (!value.isObject()) continue;
    const QString sectionPath = keyPath(sectionsPath, key);
    TemplateSectionSchema section;
    // The map key stands in for a missing name, whereas a missing description stays absent.
    section.name = template_json::optionalText(value, QStringLiteral("name"), sectionPath).value_or(key);
    section.description = template_json::optionalText(value, QStringLiteral("description"), sectionPath);
    section.propsSchema = readPropSchemaMap(objectOrEmpty(value, QStringLiteral("propsSchema"), sectionPath),
                                            keyPath(sectionPath, QStringLiteral("propsSchema")));
    page.sections.insert(key, std::move(section));
  }
  const QString layoutPath = keyPath(path, QStringLiteral("layout"));
  const Json layout = objectOrEmpty(object, QStringLiteral("layout"), path);
  for (const QString& breakpoint : layout.keys()) {
    const Json rows = layout.value(breakpoint);
    QList<TemplatePageRowSchema> list;
    // A breakpoint whose value is not a list still keeps its key, with no rows, so the layout
    // holds every breakpoint the JSON names.
    if (rows.isArray()) {
      for (qsizetype i = 0; i < rows.size(); ++i) {
        const Json row = rows.at(i);
        // The path carries the position in the JSON, not in the list built here: if element 0 is
        // skipped, the next row is the first in the list, but its errors still name [1].
        if (row.isObject()) list.append(templateSchemaReadRow(row, indexPath(keyPath(layoutPath, breakpoint), i)));
      }
    }
    page.layout.insert(breakpoint, std::move(list));
  }
  return page;
}

// As for pages, the id comes from the map key. A missing category reads as "general", but a
// missing imageUrl stays absent, so callers must test for it.
TemplateComponentSchema templateSchemaReadComponent(const QString& id, const Json& object, const QString& path) {
  TemplateComponentSchema component;
  component.id = id;
  component.name = template_json::optionalText(object, QStringLiteral("name"), path).value_or(id);
  component.category =
      template_json::optionalText(object, QStringLiteral("category"), path).value_or(QStringLiteral("general"));
  component.imageUrl = template_json::optionalText(object, QStringLiteral("imageUrl"), path);
  component.propsSchema = readPropSchemaMap(objectOrEmpty(object, QStringLiteral("propsSchema"), path),
                                            keyPath(path, QStringLiteral("propsSchema")));
  return component;
}

// Works for any record type that has a toString. Entries print in the map's iteration order, and
// an empty map gives "{}".
template <typename T>
QString templateSchemaMapText(const OrderedMap<T>& map) {
  QStringList parts;
  for (const auto& [key, value] : map) parts.append(key + QStringLiteral(": ") + value.toString());
  return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace

TemplateSchema TemplateSchema::fromMap(const Json& map) {
  const QString path = QStringLiteral("TemplateSchema");
  // Checked first because a schema that is no object has nothing to fall back to; null is refused
  // here too, unlike for the nested maps, where it reads as empty.
  if (!map.isObject()) failKind(path, "an object", map);
  TemplateSchema schema;
  // The fallback is the value a new TemplateSchema starts with, so the default is stated once, in
  // the record's own definition.
  schema.name = template_json::optionalText(map, QStringLiteral("name"), path).value_or(schema.name);
  schema.version = template_json::optionalText(map, QStringLiteral("version"), path).value_or(schema.version);
  const Json components = objectOrEmpty(map, QStringLiteral("components"), path);
  for (const QString& key : components.keys()) {
    const Json value = components.value(key);
    // Components and pages of another kind are passed over, so one malformed entry does not cost
    // the rest of the schema.
    if (value.isObject())
      schema.components.insert(
          key, templateSchemaReadComponent(key, value, keyPath(keyPath(path, QStringLiteral("components")), key)));
  }
  const Json pages = objectOrEmpty(map, QStringLiteral("pages"), path);
  for (const QString& key : pages.keys()) {
    const Json value = pages.value(key);
    if (value.isObject())
      schema.pages.insert(key,
                          templateSchemaReadPage(key, value, keyPath(keyPath(path, QStringLiteral("pages")), key)));
  }
  schema.sharedComponentsPropsSchema =
      readPropSchemaMap(objectOrEmpty(map, QStringLiteral("sharedComponentsPropsSchema"), path),
                        keyPath(path, QStringLiteral("sharedComponentsPropsSchema")));
  schema.propsSchema = readPropSchemaMap(objectOrEmpty(map, QStringLiteral("propsSchema"), path),
                                         keyPath(path, QStringLiteral("propsSchema")));
  return schema;
}

// Copies every field and then replaces the pages, so a field added to the record is carried over
// with no change here. The schema it is called on stays as it was.
TemplateSchema TemplateSchema::withPages(OrderedMap<TemplatePageSchema> pages) const {
  TemplateSchema copy = *this;
  copy.pages = std::move(pages);
  return copy;
}

QString TemplatePageRowSchema::toString() const {
  return QStringLiteral("TemplatePageRowSchema(type: ") + type + QStringLiteral(", children: [") +
         children.join(QStringLiteral(", ")) + QStringLiteral("])");
}

QString TemplateSectionSchema::toString() const {
  return QStringLiteral("TemplateSectionSchema(name: ") + name + QStringLiteral(", description: ") +
         template_json::optionalText(description) + QStringLiteral(", propsSchema: ") + propSchemaMapText(propsSchema) +
         u')';
}

// The layout is a map of lists, which templateSchemaMapText cannot print because a list has no
// toString, so it is put together by hand: one row under "wide" gives "wide:
// [TemplatePageRowSchema(...)]".
QString TemplatePageSchema::toString() const {
  QStringList layoutParts;
  for (const auto& [breakpoint, rows] : layout) {
    QStringList rowTexts;
    for (const TemplatePageRowSchema& row : rows) rowTexts.append(row.toString());
    layoutParts.append(breakpoint + QStringLiteral(": [") + rowTexts.join(QStringLiteral(", ")) + u']');
  }
  return QStringLiteral("TemplatePageSchema(id: ") + id + QStringLiteral(", name: ") + name +
         QStringLiteral(", path: ") + path + QStringLiteral(", propsSchema: ") + propSchemaMapText(propsSchema) +
         QStringLiteral(", sections: ") + templateSchemaMapText(sections) + QStringLiteral(", layout: {") +
         layoutParts.join(QStringLiteral(", ")) + QStringLiteral("})");
}

QString TemplateComponentSchema::toString() const {
  return QStringLiteral("TemplateComponentSchema(id: ") + id + QStringLiteral(", name: ") + name +
         QStringLiteral(", category: ") + category + QStringLiteral(", imageUrl: ") +
         template_json::optionalText(imageUrl) + QStringLiteral(", propsSchema: ") + propSchemaMapText(propsSchema) +
         u')';
}

QString TemplateSchema::toString() const {
  return QStringLiteral("TemplateSchema(name: ") + name + QStringLiteral(", version: ") + version +
         QStringLiteral(", components: ") + templateSchemaMapText(components) + QStringLiteral(", pages: ") +
         templateSchemaMapText(pages) + QStringLiteral(", propsSchema: ") + propSchemaMapText(propsSchema) +
         QStringLiteral(", sharedComponentsPropsSchema: ") + propSchemaMapText(sharedComponentsPropsSchema) + u')';
}

// Each record's hash first mixes in a constant of its own type, so that records of different types
// holding the same texts are unlikely to collide. Children are mixed in list order, so swapping
// two normally changes the hash.
std::size_t qHash(const TemplatePageRowSchema& row, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(template_json::hashMix(seed, 0x4011u), qHash(row.type));
  for (const QString& child : row.children) h = template_json::hashMix(h, qHash(child));
  return h;
}

std::size_t qHash(const TemplateSectionSchema& s, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(template_json::hashMix(seed, 0x5ec5u), qHash(s.name));
  // The optional hash keeps the number of mixing steps the same whether or not a description is
  // present.
  h = template_json::hashMix(h, template_json::optionalHash(s.description));
  return template_json::hashMix(h, templateSchemaPropsHash(s.propsSchema));
}

std::size_t qHash(const TemplatePageSchema& p, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(template_json::hashMix(seed, 0x9a9eu), qHash(p.id));
  h = template_json::hashMix(h, qHash(p.name));
  h = template_json::hashMix(h, qHash(p.path));
  h = template_json::hashMix(h, templateSchemaPropsHash(p.propsSchema));
  h = template_json::hashMix(h, orderedMapHash(p.sections, [](const TemplateSectionSchema& s) { return qHash(s); }));
  return template_json::hashMix(h, orderedMapHash(p.layout, [](const QList<TemplatePageRowSchema>& rows) {
                                  // The rows start from a fixed number, so a breakpoint with no
                                  // rows still contributes a value of its own, and their order
                                  // counts as well.
                                  std::size_t rowsHash = 0x7003u;
                                  for (const TemplatePageRowSchema& row : rows)
                                    rowsHash = template_json::hashMix(rowsHash, qHash(row));
                                  return rowsHash;
                                }));
}

std::size_t qHash(const TemplateComponentSchema& c, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(template_json::hashMix(seed, 0xc05cu), qHash(c.id));
  h = template_json::hashMix(h, qHash(c.name));
  h = template_json::hashMix(h, qHash(c.category));
  h = template_json::hashMix(h, template_json::optionalHash(c.imageUrl));
  return template_json::hashMix(h, templateSchemaPropsHash(c.propsSchema));
}

// Equal schemas must hash alike, so a field that equality ignores must not be mixed in here. The
// nested records go through their own qHash, which carries a change in any field they mix up to
// this value.
std::size_t qHash(const TemplateSchema& s, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(template_json::hashMix(seed, 0x5c4eu), qHash(s.name));
  h = template_json::hashMix(h, qHash(s.version));
  h = template_json::hashMix(h,
                             orderedMapHash(s.components, [](const TemplateComponentSchema& c) { return qHash(c); }));
  h = template_json::hashMix(h, orderedMapHash(s.pages, [](const TemplatePageSchema& p) { return qHash(p); }));
  // The two property maps are mixed in separate steps, so moving a definition from one to the
  // other normally gives a different hash.
  h = template_json::hashMix(h, templateSchemaPropsHash(s.propsSchema));
  return template_json::hashMix(h, templateSchemaPropsHash(s.sharedComponentsPropsSchema));
}

}  // namespace ravureda
