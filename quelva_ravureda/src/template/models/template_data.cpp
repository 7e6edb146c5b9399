/*
 * Reads a template from JSON and writes it back: pages hold sections, sections hold components,
 * and components hold children and slots. Reading goes down through the fromJson of each record
 * into the anonymous helpers, which call one another for nested parts and pass on a path for
 * errors and a level for the depth limit. Required structure of the wrong kind throws, while
 * looser parts such as props and schemas fall back to empty or absent. Members the records do not
 * know are set aside on reading and written back after the known ones, but stay out of the texts
 * and hashes.
 */
#include "quelva_ravureda/src/template/models/template_data.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/template/models/template_json_read.h"

#include <QHash>
#include <QStringList>

namespace ravureda {

using quelva::Json;
using quelva::record::unknownMembersOf;
using quelva::record::writeUnknownMembers;
using template_json::failKind;
using template_json::indexPath;
using template_json::keyPath;

namespace {

// The readers below count the level they read at (0 for the outermost
// component or layout node, 1 for what is nested in it) and refuse the whole
// template past the limit, so that every walker over a read template
// (writer, equality, hashes, copies, the editor's tree) recurses at most that
// deep.
[[noreturn]] void templateNestedTooDeep(const QString& path) {
  // The message is handed over as a function of the translation tables, so no language is fixed at
  // the place of the throw.
  throw TemplateNestingError(
      [](const Translations& tables) {
        return tables.templateEditor().nestedTooDeep(QString::number(TemplateData::kMaxNesting));
      },
      path);
}

// Declared ahead because the readers form a circle: a component reads its children and slots,
// which read lists, which read components.
TemplateComponent templateReadComponentAt(const Json& value, const QString& path, int level);
std::optional<TemplateSlots> templateReadSlotsAt(const Json& value, const QString& path, int level);

// A list of components read in order, each at `level`; an element that is not
// an object fails.
TemplateComponentList templateReadComponents(const Json& list, const QString& path, int level) {
  // One bad element fails the whole list instead of being skipped, so an index in the result is
  // the same index in the JSON.
  TemplateComponentList out;
  out.reserve(list.size());
  for (qsizetype i = 0; i < list.size(); ++i) {
    const Json element = list.at(i);
    if (!element.isObject()) failKind(indexPath(path, i), "an object", element);
    out.append(templateReadComponentAt(element, indexPath(path, i), level));
  }
  return out;
}

// Gives nothing, not an error, for a value that is no object, has no type or has no "children"
// array. These tests come before the depth check, so such a node past the limit is dropped and not
// refused.
std::optional<SlotLayoutNode> templateReadLayoutAt(const Json& value, const QString& path, int level) {
  if (!value.isObject()) return std::nullopt;
  const std::optional<QString> type = template_json::optionalText(value, QStringLiteral("type"), path);
  if (!type || type->isEmpty()) return std::nullopt;
  const Json children = value.value(QStringLiteral("children"));
  if (!children.isArray()) return std::nullopt;
  // A node at exactly kMaxNesting is still read; the first one refused is at kMaxNesting + 1.
  if (level > TemplateData::kMaxNesting) templateNestedTooDeep(path);
  SlotLayoutNode node;
  node.type = *type;
  // The names listed must be those this reader handles. One listed but not read would be lost on
  // the next write, and one read but not listed would be kept twice.
  node.unknownMembers = unknownMembersOf(value, {"type", "children"});
  const QString childrenPath = keyPath(path, QStringLiteral("children"));
  // Children of other kinds, and nested nodes that could not be read, are left out. In ["a", 5,
  // {...}] a valid nested node has index 2 in its error path but index 1 in `node.children`.
  for (qsizetype i = 0; i < children.size(); ++i) {
    const Json child = children.at(i);
    if (child.isString()) {
      node.children.append(SlotLayoutSlotKey{child.toString()});
    } else if (child.isObject()) {
      // The nested node is held as shared and const, so copies of a layout can point to one node
      // without either changing it for the other.
      if (auto nested = templateReadLayoutAt(child, indexPath(childrenPath, i), level + 1))
        node.children.append(SlotLayoutNested{std::make_shared<const SlotLayoutNode>(std::move(*nested))});
    }
  }
  return node;
}

std::optional<TemplateSlotsLayout> templateReadSlotsLayout(const Json& value, const QString& path) {
  if (!value.isObject()) return std::nullopt;
  TemplateSlotsLayout layout;
  // Each key's node starts at level 0 again: layout depth is counted apart from the depth of the
  // component that owns the layout. Keys without a usable node are dropped.
  for (const QString& key : value.keys())
    if (auto node = templateReadLayoutAt(value.value(key), keyPath(path, key), 0)) layout.insert(key, std::move(*node));
  // An empty map becomes absent, so a "slotsLayout" of {} is written back as null.
  if (layout.isEmpty()) return std::nullopt;
  return layout;
}

// `level` is that of the components inside the slots, already raised by the caller, so it is not
// raised again here.
std::optional<TemplateSlots> templateReadSlotsAt(const Json& value, const QString& path, int level) {
  if (!value.isObject()) return std::nullopt;
  TemplateSlots slotComponents;
  for (const QString& key : value.keys()) {
    // A key whose value is no array stays, with an empty list, so the slot itself does not vanish;
    // a layout key with an unusable node does.
    const Json list = value.value(key);
    slotComponents.insert(key, list.isArray() ? templateReadComponents(list, keyPath(path, key), level)
                                              : TemplateComponentList());
  }
  if (slotComponents.isEmpty()) return std::nullopt;
  return slotComponents;
}

TemplateComponent templateReadComponentAt(const Json& value, const QString& path, int level) {
  if (!value.isObject()) failKind(path, "an object", value);
  if (level > TemplateData::kMaxNesting) templateNestedTooDeep(path);
  TemplateComponent component;
  const Json type = value.value(QStringLiteral("type"));
  // The one member a component must have: a missing type fails like one that is not a string,
  // though an empty string passes.
  if (!type.isString()) failKind(keyPath(path, QStringLiteral("type")), "a string", type);
  component.type = type.toString();
  component.instanceId = template_json::optionalText(value, QStringLiteral("instanceId"), path);
  component.title = template_json::optionalText(value, QStringLiteral("title"), path);
  component.code = template_json::optionalText(value, QStringLiteral("code"), path);
  // A schema that is not an object counts as absent, with no error; its contents stay raw JSON and
  // are not checked here.
  component.propsSchema = SafeNullableMapConverter::fromJson(value.value(QStringLiteral("propsSchema")));
  component.slotsSchema = SafeNullableMapConverter::fromJson(value.value(QStringLiteral("slotsSchema")));
  component.slotsLayout =
      templateReadSlotsLayout(value.value(QStringLiteral("slotsLayout")), keyPath(path, QStringLiteral("slotsLayout")));
  component.props = SafeMapConverter::fromJson(value.value(QStringLiteral("props")));
  const Json children = value.value(QStringLiteral("children"));
  // Missing or null children leave the list empty, but any other kind that is no array fails.
  // Slots are more lenient: a non-object there counts as absent.
  if (!children.isNull()) {
    if (!children.isArray()) failKind(keyPath(path, QStringLiteral("children")), "an array", children);
    // Children and slots each add one level: a root at 0, a component in its slot at 1, and that
    // component's child at 2.
    component.children = templateReadComponents(children, keyPath(path, QStringLiteral("children")), level + 1);
  }
  component.slotComponents =
      templateReadSlotsAt(value.value(QStringLiteral("slots")), keyPath(path, QStringLiteral("slots")), level + 1);
  // The same ten names that toJson writes itself; the two have to change together.
  component.unknownMembers = unknownMembersOf(value, {"type", "instanceId", "title", "code", "propsSchema",
                                                      "slotsSchema", "slotsLayout", "props", "children", "slots"});
  return component;
}

Json templateWriteComponents(const TemplateComponentList& components) {
  Json out = Json::array();
  for (const TemplateComponent& component : components) out.append(component.toJson());
  return out;
}

QString templateComponentsText(const TemplateComponentList& components) {
  QStringList parts;
  parts.reserve(components.size());
  for (const TemplateComponent& component : components) parts.append(component.toString());
  return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// Order counts here, since each hash is mixed into the one before, whereas orderedMapHash sums its
// entries. An empty list gives the fixed start value.
std::size_t templateComponentsHash(const TemplateComponentList& components) {
  std::size_t h = 0x7c0u;
  for (const TemplateComponent& component : components) h = template_json::hashMix(h, qHash(component));
  return h;
}

// Entries appear in the map's own order, so two equal maps can give different texts; compare the
// maps instead.
template <typename T, typename TextOf>
QString templateMapText(const OrderedMap<T>& map, TextOf textOf) {
  QStringList parts;
  parts.reserve(map.size());
  for (const auto& entry : map) parts.append(entry.first + QStringLiteral(": ") + textOf(entry.second));
  return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace

// ---- slot layouts ------------------------------------------------------------

bool operator==(const SlotLayoutNested& a, const SlotLayoutNested& b) {
  // Copies may share a node, so the pointer test can save the walk down. It also makes two null
  // nodes equal, which leaves the next line just the case of a single null.
  if (a.node == b.node) return true;
  if (!a.node || !b.node) return false;
  return *a.node == *b.node;
}

std::optional<SlotLayoutNode> SlotLayoutNode::fromJson(const Json& value, const QString& path) {
  return templateReadLayoutAt(value, path, 0);
}

Json SlotLayoutNode::toJson() const {
  // This local hides the member of the same name, hence `this->children` in the loop.
  Json children = Json::array();
  for (const SlotLayoutChild& child : this->children) {
    // A nested child without a node adds nothing to the array, which keeps the recursion off a
    // null pointer.
    if (const auto* key = std::get_if<SlotLayoutSlotKey>(&child))
      children.append(key->key);
    else if (const auto& nested = std::get<SlotLayoutNested>(child); nested.node)
      children.append(nested.node->toJson());
  }
  Json out = Json::object();
  out.set(QStringLiteral("type"), type);
  out.set(QStringLiteral("children"), std::move(children));
  writeUnknownMembers(out, unknownMembers);
  return out;
}

QString SlotLayoutNode::toString() const {
  QStringList parts;
  for (const SlotLayoutChild& child : children) {
    if (const auto* key = std::get_if<SlotLayoutSlotKey>(&child))
      parts.append(key->key);
    else if (const auto& nested = std::get<SlotLayoutNested>(child); nested.node)
      parts.append(nested.node->toString());
  }
  return QStringLiteral("SlotLayoutNode(type: ") + type + QStringLiteral(", children: [") +
         parts.join(QStringLiteral(", ")) + QStringLiteral("])");
}

// Children are mixed in order, and nested nodes get a seed of their own to set them apart from
// slot keys. A null node adds nothing, so layouts with and without one share a hash although they
// differ, which a hash may do.
std::size_t qHash(const SlotLayoutNode& node, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(seed, qHash(node.type));
  for (const SlotLayoutChild& child : node.children) {
    if (const auto* key = std::get_if<SlotLayoutSlotKey>(&child))
      h = template_json::hashMix(h, qHash(key->key));
    else if (const auto& nested = std::get<SlotLayoutNested>(child); nested.node)
      h = template_json::hashMix(h, qHash(*nested.node, 0x4e57u));
  }
  return h;
}

// ---- slot paths ----------------------------------------------------------------

QString SlotPathSegment::toString() const {
  return QStringLiteral("SlotPathSegment(slotKey: ") + slotKey + QStringLiteral(", index: ") + QString::number(index) +
         u')';
}

// The key goes in first and the index second. The `::` is needed because the index is a plain
// number: lookup by argument finds nothing for it, and the bare name would stop at this
// namespace's overloads.
std::size_t qHash(const SlotPathSegment& step, std::size_t seed) noexcept {
  return template_json::hashMix(template_json::hashMix(seed, qHash(step.slotKey)), ::qHash(step.index));
}

// ---- converters ----------------------------------------------------------------

Json SafeMapConverter::fromJson(const Json& value) { return value.isObject() ? value : Json::object(); }

// An empty object stays present, so {} and null remain apart through a read and a write.
std::optional<Json> SafeNullableMapConverter::fromJson(const Json& value) {
  if (!value.isObject()) return std::nullopt;
  return value;
}

Json SafeNullableMapConverter::toJson(const std::optional<Json>& map) { return map ? *map : Json(); }

// Read on its own, a slots object puts its components at level 0; inside a component they start
// one level below their owner.
std::optional<TemplateSlots> SlotsConverter::fromJson(const Json& value, const QString& path) {
  return templateReadSlotsAt(value, path, 0);
}

// Absent becomes null. A map that is present but empty becomes {}, which reads back as absent,
// since templateReadSlotsAt gives no empty map.
Json SlotsConverter::toJson(const std::optional<TemplateSlots>& slotComponents) {
  if (!slotComponents) return Json();
  Json out = Json::object();
  for (const auto& [key, components] : *slotComponents) out.set(key, templateWriteComponents(components));
  return out;
}

std::optional<TemplateSlotsLayout> SlotsLayoutConverter::fromJson(const Json& value, const QString& path) {
  return templateReadSlotsLayout(value, path);
}

Json SlotsLayoutConverter::toJson(const std::optional<TemplateSlotsLayout>& layout) {
  if (!layout) return Json();
  Json out = Json::object();
  for (const auto& [breakpoint, node] : *layout) out.set(breakpoint, node.toJson());
  return out;
}

// ---- components ----------------------------------------------------------------

TemplateComponent TemplateComponent::fromJson(const Json& value, const QString& path) {
  return templateReadComponentAt(value, path, 0);
}

// Known members are written even when they hold nothing: optional ones as null, children as an
// empty array. A component read without "children" thus goes out with [].
Json TemplateComponent::toJson() const {
  Json out = Json::object();
  out.set(QStringLiteral("type"), type);
  out.set(QStringLiteral("instanceId"), instanceId ? Json(*instanceId) : Json());
  out.set(QStringLiteral("title"), title ? Json(*title) : Json());
  out.set(QStringLiteral("code"), code ? Json(*code) : Json());
  out.set(QStringLiteral("propsSchema"), SafeNullableMapConverter::toJson(propsSchema));
  out.set(QStringLiteral("slotsSchema"), SafeNullableMapConverter::toJson(slotsSchema));
  out.set(QStringLiteral("slotsLayout"), SlotsLayoutConverter::toJson(slotsLayout));
  out.set(QStringLiteral("props"), props);
  out.set(QStringLiteral("children"), templateWriteComponents(children));
  out.set(QStringLiteral("slots"), SlotsConverter::toJson(slotComponents));
  writeUnknownMembers(out, unknownMembers);
  return out;
}

QString TemplateComponent::toString() const {
  const QString layoutText =
      slotsLayout ? templateMapText(*slotsLayout, [](const SlotLayoutNode& node) { return node.toString(); })
                  : QStringLiteral("null");
  const QString slotsText =
      slotComponents ? templateMapText(*slotComponents,
                                       [](const TemplateComponentList& list) { return templateComponentsText(list); })
                     : QStringLiteral("null");
  return QStringLiteral("TemplateComponent(type: ") + type + QStringLiteral(", instanceId: ") +
         template_json::optionalText(instanceId) + QStringLiteral(", title: ") + template_json::optionalText(title) +
         QStringLiteral(", code: ") + template_json::optionalText(code) + QStringLiteral(", propsSchema: ") +
         template_json::jsonText(propsSchema) + QStringLiteral(", slotsSchema: ") +
         template_json::jsonText(slotsSchema) + QStringLiteral(", slotsLayout: ") + layoutText +
         QStringLiteral(", props: ") + template_json::jsonText(props) + QStringLiteral(", children: ") +
         templateComponentsText(children) + QStringLiteral(", slots: ") + slotsText + u')';
}

// Unknown members take no part: components that differ just there are equal, so a test by == does
// not notice a change in them. Slots compare without regard to key order, children with it.
bool operator==(const TemplateComponent& a, const TemplateComponent& b) {
  return a.type == b.type && a.instanceId == b.instanceId && a.title == b.title && a.code == b.code &&
         a.propsSchema == b.propsSchema && a.slotsSchema == b.slotsSchema && a.slotsLayout == b.slotsLayout &&
         a.props == b.props && a.children == b.children && a.slotComponents == b.slotComponents;
}

// Mixes the ten fields operator== compares. unknownMembers has to stay out, because equal
// components may differ there and still need equal hashes.
std::size_t qHash(const TemplateComponent& c, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(seed, 0xc0u);
  h = template_json::hashMix(h, qHash(c.type));
  h = template_json::hashMix(h, template_json::optionalHash(c.instanceId));
  h = template_json::hashMix(h, template_json::optionalHash(c.title));
  h = template_json::hashMix(h, template_json::optionalHash(c.code));
  h = template_json::hashMix(h, template_json::optionalHash(c.propsSchema));
  h = template_json::hashMix(h, template_json::optionalHash(c.slotsSchema));
  // An absent layout adds a fixed number, so the field keeps its place in the mix. The lambda
  // picks one qHash, whose overloaded name cannot be passed as it stands.
  h = template_json::hashMix(
      h, c.slotsLayout ? orderedMapHash(*c.slotsLayout, [](const SlotLayoutNode& n) { return qHash(n); }) : 0x51ed27u);
  h = template_json::hashMix(h, quelva::qHash(c.props));
  h = template_json::hashMix(h, templateComponentsHash(c.children));
  h = template_json::hashMix(h,
                             c.slotComponents ? orderedMapHash(*c.slotComponents, templateComponentsHash) : 0x51ed27u);
  return h;
}

// ---- sections, pages, the template ---------------------------------------------

TemplateSectionData TemplateSectionData::fromJson(const Json& value, const QString& path) {
  if (!value.isObject()) failKind(path, "an object", value);
  TemplateSectionData section;
  // Taken before the early return, so a section without components still keeps its other members.
  section.unknownMembers = unknownMembersOf(value, {"components"});
  const Json components = value.value(QStringLiteral("components"));
  if (components.isNull()) return section;
  if (!components.isArray()) failKind(keyPath(path, QStringLiteral("components")), "an array", components);
  // Components directly in a section are at level 0, so pages and sections do not count towards
  // the depth limit.
  section.components = templateReadComponents(components, keyPath(path, QStringLiteral("components")), 0);
  return section;
}

Json TemplateSectionData::toJson() const {
  Json out = Json::object();
  out.set(QStringLiteral("components"), templateWriteComponents(components));
  writeUnknownMembers(out, unknownMembers);
  return out;
}

QString TemplateSectionData::toString() const {
  return QStringLiteral("TemplateSectionData(components: ") + templateComponentsText(components) + u')';
}

std::size_t qHash(const TemplateSectionData& section, std::size_t seed) noexcept {
  return template_json::hashMix(template_json::hashMix(seed, 0x5ec0u), templateComponentsHash(section.components));
}

TemplatePage TemplatePage::fromJson(const Json& value, const QString& path) {
  if (!value.isObject()) failKind(path, "an object", value);
  TemplatePage page;
  page.props = SafeMapConverter::fromJson(value.value(QStringLiteral("props")));
  const QString sectionsPath = keyPath(path, QStringLiteral("sections"));
  const Json sections = value.value(QStringLiteral("sections"));
  // Unlike a section's "components", this member must be there: missing or null it fails, while {}
  // gives a page with no sections.
  if (!sections.isObject()) failKind(sectionsPath, "an object", sections);
  for (const QString& key : sections.keys())
    page.sections.insert(key, TemplateSectionData::fromJson(sections.value(key), keyPath(sectionsPath, key)));
  page.unknownMembers = unknownMembersOf(value, {"props", "sections"});
  return page;
}

Json TemplatePage::toJson() const {
  Json sectionsJson = Json::object();
  for (const auto& [key, section] : sections) sectionsJson.set(key, section.toJson());
  Json out = Json::object();
  out.set(QStringLiteral("props"), props);
  out.set(QStringLiteral("sections"), std::move(sectionsJson));
  writeUnknownMembers(out, unknownMembers);
  return out;
}

QString TemplatePage::toString() const {
  return QStringLiteral("TemplatePage(props: ") + template_json::jsonText(props) + QStringLiteral(", sections: ") +
         templateMapText(sections, [](const TemplateSectionData& s) { return s.toString(); }) + u')';
}

// The sections' hashes are summed, so pages with the same sections in another order hash alike, as
// OrderedMap's equality requires.
std::size_t qHash(const TemplatePage& page, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(seed, 0xa9e0u);
  h = template_json::hashMix(h, quelva::qHash(page.props));
  return template_json::hashMix(h,
                                orderedMapHash(page.sections, [](const TemplateSectionData& s) { return qHash(s); }));
}

TemplateData TemplateData::fromJson(const Json& value, const QString& path) {
  if (!value.isObject()) failKind(path, "an object", value);
  TemplateData data;
  const QString pagesPath = keyPath(path, QStringLiteral("pages"));
  const Json pages = value.value(QStringLiteral("pages"));
  // "pages" is required, but "props" of a wrong kind quietly becomes {}, so {"pages": {}} is
  // enough for a template.
  if (!pages.isObject()) failKind(pagesPath, "an object", pages);
  for (const QString& key : pages.keys())
    data.pages.insert(key, TemplatePage::fromJson(pages.value(key), keyPath(pagesPath, key)));
  data.props = SafeMapConverter::fromJson(value.value(QStringLiteral("props")));
  data.unknownMembers = unknownMembersOf(value, {"pages", "props"});
  return data;
}

Json TemplateData::toJson() const {
  Json pagesJson = Json::object();
  for (const auto& [key, page] : pages) pagesJson.set(key, page.toJson());
  Json out = Json::object();
  out.set(QStringLiteral("pages"), std::move(pagesJson));
  out.set(QStringLiteral("props"), props);
  writeUnknownMembers(out, unknownMembers);
  return out;
}

QString TemplateData::toString() const {
  return QStringLiteral("TemplateData(pages: ") +
         templateMapText(pages, [](const TemplatePage& p) { return p.toString(); }) + QStringLiteral(", props: ") +
         template_json::jsonText(props) + u')';
}

// Walks the whole template on each call, as no hash is kept, so the cost grows with the template's
// size.
std::size_t qHash(const TemplateData& data, std::size_t seed) noexcept {
  std::size_t h = template_json::hashMix(seed, 0xda7au);
  h = template_json::hashMix(h, orderedMapHash(data.pages, [](const TemplatePage& p) { return qHash(p); }));
  return template_json::hashMix(h, quelva::qHash(data.props));
}

}  // namespace ravureda
