/*
 * Keeps the state of a template being edited: its data, schema, current page, breakpoint and
 * selection. A lookup starts at the current page and goes down through a section to a root
 * component, then along child indexes or slot steps. The pointers it returns lead into data_ and
 * hold only until data_ is next replaced. Edits copy the affected part, change the copy and assign
 * it back; the helpers that write components emit nothing, while the methods that change the page,
 * breakpoint, selection or whole template emit changed().
 */
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/template/template_editor_steps.h"

#include "quelva/core/format_error.h"
#include "timing/clock.h"

#include <QStringList>

#include <algorithm>
#include <chrono>

namespace ravureda {

using quelva::Json;
using namespace template_editor_steps;

namespace {

// A property without a tool becomes a JSON null, not an empty object. Unset limits are written as
// nulls too: a slider with min 0, no max and step 1 carries min 0, max null and step 1, so the
// three keys are present for both sliders and ranges.
Json editorToolMap(const PropTool& tool) {
  if (tool.as<PropToolNone>()) return Json();
  Json map = Json::object();
  map.set(QStringLiteral("type"), tool.kindName());
  const auto numbers = [&map](const auto& t) {
    map.set(QStringLiteral("min"), t.min ? Json(*t.min) : Json());
    map.set(QStringLiteral("max"), t.max ? Json(*t.max) : Json());
    map.set(QStringLiteral("step"), t.step ? Json(*t.step) : Json());
  };
  if (const auto* slider = tool.as<PropToolSlider>()) numbers(*slider);
  if (const auto* range = tool.as<PropToolRange>()) numbers(*range);
  if (const auto* code = tool.as<PropToolCode>()) map.set(QStringLiteral("lang"), code->lang);
  if (const auto* select = tool.as<PropToolSelect>()) {
    Json options = Json::array();
    for (const Json& option : select->options) options.append(option);
    map.set(QStringLiteral("options"), std::move(options));
  }
  return map;
}

// The custom-component fields that older data kept among the props.
TemplateComponent editorMigrateCustomFields(const TemplateComponent& component) {
  TemplateComponent out = component;
  // Children are handled before the type check, so a custom component inside a grid is still
  // reached although the grid itself returns early.
  for (TemplateComponent& child : out.children) child = editorMigrateCustomFields(child);
  if (component.type != u"custom") return out;
  Json props = component.props;
  // A field that is already set wins over the older prop, and a prop is taken over only when it is
  // of the expected kind.
  if (!out.code) {
    const Json code = props.value(QStringLiteral("code"));
    if (code.isString()) out.code = code.toString();
  }
  if (!out.propsSchema) {
    const Json schema = props.value(QStringLiteral("propsSchema"));
    if (schema.isObject()) out.propsSchema = schema;
  }
  if (!out.slotsLayout) {
    const Json layout = props.value(QStringLiteral("slotsLayout"));
    if (layout.isObject()) out.slotsLayout = SlotsLayoutConverter::fromJson(layout);
  }
  // The three keys leave the props whether or not they were taken over, so running the migration
  // again on its own result changes nothing.
  for (const char* key : {"code", "propsSchema", "slotsLayout"}) props.remove(QString::fromLatin1(key));
  out.props = std::move(props);
  return out;
}

// The section with other components and everything else it holds.
TemplateSectionData editorSectionWith(TemplateSectionData section, TemplateComponentList components) {
  section.components = std::move(components);
  return section;
}

// Pages and sections are inserted again in the order they are walked, because that order carries
// meaning: updateData, for one, falls back to the first page. Starting from copies of the data and
// of each page keeps their other fields.
TemplateData editorMigrateCustomFieldsInData(const TemplateData& data) {
  TemplateData out = data;
  OrderedMap<TemplatePage> pages;
  for (const auto& [pageId, page] : data.pages) {
    TemplatePage migrated = page;
    OrderedMap<TemplateSectionData> sections;
    for (const auto& [sectionKey, section] : page.sections) {
      TemplateComponentList components;
      for (const TemplateComponent& component : section.components)
        components.append(editorMigrateCustomFields(component));
      sections.insert(sectionKey, editorSectionWith(section, std::move(components)));
    }
    migrated.sections = std::move(sections);
    pages.insert(pageId, std::move(migrated));
  }
  out.pages = std::move(pages);
  return out;
}

// Number nodes in post-order: children, then slot lists in key order, then
// the node itself.
TemplateComponent editorRenumber(const TemplateComponent& component, qint64& counter) {
  // With the counter at 500, a node with one childless child and one childless slot element gives
  // the child 500, the slot element 501 and itself 502. The caller finds the counter at 503, one
  // past the last number used.
  TemplateComponent out = component;
  for (TemplateComponent& child : out.children) child = editorRenumber(child, counter);
  if (out.slotComponents) {
    TemplateSlots slotMap;
    for (const auto& [slotKey, list] : *out.slotComponents) {
      TemplateComponentList renumbered;
      renumbered.reserve(list.size());
      for (const TemplateComponent& element : list) renumbered.append(editorRenumber(element, counter));
      slotMap.insert(slotKey, std::move(renumbered));
    }
    out.slotComponents = std::move(slotMap);
  }
  out.instanceId = out.type + u'_' + QString::number(counter++);
  return out;
}

}  // namespace

// ---- selection ------------------------------------------------------------------

bool TemplateSelection::hasChild() const {
  // An engaged but empty path counts as no path, so the selection then means the root component.
  // selectedParentComponent relies on this: once it is true, layout, section and component are set
  // and at least one path has a last step to cut off.
  return layout && section && component && ((childPath && !childPath->isEmpty()) || (slotPath && !slotPath->isEmpty()));
}

// One shared instance, built on first use and never changed, so the reference stays good for the
// whole run.
const TemplateSelection& TemplateSelection::empty() {
  static const TemplateSelection kEmpty;
  return kEmpty;
}

// Unset parts print as null, while an engaged empty path prints as []. A child selection may read
// "TemplateSelection(layout: 0, section: hero, component: 2, childPath: [1, 0], slotPath: null)".
QString TemplateSelection::toString() const {
  const auto number = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("null"); };
  QString child = QStringLiteral("null");
  if (childPath) {
    QStringList parts;
    for (int step : *childPath) parts.append(QString::number(step));
    child = u'[' + parts.join(QStringLiteral(", ")) + u']';
  }
  QString slot = QStringLiteral("null");
  if (slotPath) {
    QStringList parts;
    for (const SlotPathSegment& step : *slotPath) parts.append(step.toString());
    slot = u'[' + parts.join(QStringLiteral(", ")) + u']';
  }
  return QStringLiteral("TemplateSelection(layout: ") + number(layout) + QStringLiteral(", section: ") +
         section.value_or(QStringLiteral("null")) + QStringLiteral(", component: ") + number(component) +
         QStringLiteral(", childPath: ") + child + QStringLiteral(", slotPath: ") + slot + u')';
}

// Picks the layout to use when the wanted breakpoint has none. With current "sm" and keys "lg" and
// "md" the result is "md", whatever their order; with current "lg" and only "sm" it is "sm".
// Without keys the current value comes back, so a caller still has to handle a lookup that finds
// nothing.
QString resolveSlotLayoutKey(const QString& current, const QStringList& keys) {
  if (keys.isEmpty()) return current;
  if (keys.contains(current)) return current;
  const auto firstOf = [&keys](std::initializer_list<const char*> order) {
    for (const char* key : order)
      if (keys.contains(QString::fromLatin1(key))) return QString::fromLatin1(key);
    return keys.first();
  };
  if (current == u"sm") return firstOf({"md", "lg"});
  if (current == u"md") return firstOf({"sm", "lg"});
  if (current == u"lg") return firstOf({"md", "sm"});
  return keys.first();
}

bool LayoutComponentTypes::isLayout(const QString& type) {
  return type == u"grid" || type == u"flex" || type == u"container";
}

// ---- construction -------------------------------------------------------------------

TemplateEditorController::TemplateEditorController(QString breakpoint, QString currentPage, TemplateData data,
                                                   TemplateData defaults, std::optional<Json> rawSchema,
                                                   TemplateSchema schema, QObject* parent)
    : QObject(parent),
      data_(editorMigrateCustomFieldsInData(data)),
      schema_(std::move(schema)),
      defaults_(std::move(defaults)),
      rawSchema_(std::move(rawSchema)),
      currentPage_(std::move(currentPage)),
      breakpoint_(std::move(breakpoint)),
      componentLibrary_(Json::object()) {
  for (const auto& [type, component] : schema_.components) {
    Json props = Json::object();
    // The parsed schema does not carry everything the library needs, so the raw reply is consulted
    // beside it. Without a raw schema this stays null and the extra keys below are left out.
    const Json rawProps =
        rawSchema_ ? rawSchema_->value(QStringLiteral("components")).value(type).value(QStringLiteral("propsSchema"))
                   : Json();
    for (const auto& [key, prop] : component.propsSchema) {
      Json entry = Json::object();
      entry.set(QStringLiteral("name"), prop.label);
      entry.set(QStringLiteral("type"), prop.type);
      entry.set(QStringLiteral("description"), prop.description ? Json(*prop.description) : Json());
      entry.set(QStringLiteral("tool"), editorToolMap(prop.tool));
      entry.set(QStringLiteral("default"), prop.defaultValue.value_or(Json()));
      const Json raw = rawProps.value(key);
      // Copied only when the raw definition has them, so an absent key stays absent and does not
      // turn into a null.
      for (const char* extra : {"items", "propsSchema"})
        if (raw.contains(QString::fromLatin1(extra)))
          entry.set(QString::fromLatin1(extra), raw.value(QString::fromLatin1(extra)));
      props.set(key, std::move(entry));
    }
    Json entry = Json::object();
    entry.set(QStringLiteral("name"), component.name);
    entry.set(QStringLiteral("category"), component.category);
    entry.set(QStringLiteral("imageUrl"), component.imageUrl ? Json(*component.imageUrl) : Json());
    entry.set(QStringLiteral("propsSchema"), std::move(props));
    // The library is keyed by component type; buildDefaultPropsForComponent later reads each
    // property's "default" back from here.
    componentLibrary_.set(type, std::move(entry));
  }
}

// ---- lookups --------------------------------------------------------------------

const TemplatePage* TemplateEditorController::pageData() const { return data_.pages.find(currentPage_); }

// Null both when the current page has no data and when the page lacks the section, so callers need
// a single check.
const TemplateSectionData* TemplateEditorController::sectionData(const QString& sectionKey) const {
  const TemplatePage* page = pageData();
  return page ? page->sections.find(sectionKey) : nullptr;
}

// The index comes from a selection or a caller and may be out of date after an edit, hence the
// range check before at().
const TemplateComponent* TemplateEditorController::rootAt(const QString& sectionKey, int index) const {
  const TemplateSectionData* section = sectionData(sectionKey);
  if (!section || !editorInRange(index, section->components.size())) return nullptr;
  return &section->components.at(index);
}

const TemplateComponent* TemplateEditorController::componentAtPath(const TemplateComponent& root,
                                                                   const QList<int>& path) {
  // Each step indexes the children of the node reached so far: [1, 0] is the first child of the
  // root's second child. An empty path gives the root itself, and one step out of range gives
  // null, not the last node that was found.
  const TemplateComponent* at = &root;
  for (int step : path) {
    if (!editorInRange(step, at->children.size())) return nullptr;
    at = &at->children.at(step);
  }
  return at;
}

const TemplateComponent* TemplateEditorController::componentAtSlotPath(const TemplateComponent& root,
                                                                       const QList<SlotPathSegment>& path) {
  const TemplateComponent* at = &root;
  for (const SlotPathSegment& step : path) {
    // A slot step needs both a slot key and an index within that slot's list; a missing slot map,
    // an unknown key or a bad index ends the walk with null.
    if (!at->slotComponents) return nullptr;
    const TemplateComponentList* list = at->slotComponents->find(step.slotKey);
    if (!list || !editorInRange(step.index, list->size())) return nullptr;
    at = &list->at(step.index);
  }
  return at;
}

std::optional<TemplateComponent> TemplateEditorController::updateComponentAtPath(const TemplateComponent& root,
                                                                                 const QList<int>& path,
                                                                                 const Rebuild& rebuild) {
  // Recursion ends at the target, where rebuild makes the replacement. On the way back each
  // ancestor is copied with one child exchanged, so for [1, 0] the target, its parent and the root
  // are new values and the given root is untouched. A step out of range travels up as nullopt,
  // which tells the caller that nothing was rebuilt.
  if (path.isEmpty()) return rebuild(root);
  const int step = path.first();
  if (!editorInRange(step, root.children.size())) return std::nullopt;
  std::optional<TemplateComponent> child = updateComponentAtPath(root.children.at(step), path.mid(1), rebuild);
  if (!child) return std::nullopt;
  TemplateComponent out = root;
  out.children[step] = std::move(*child);
  return out;
}

TemplateComponent TemplateEditorController::updateComponentAtSlotPath(const TemplateComponent& root,
                                                                      const QList<SlotPathSegment>& path,
                                                                      const Rebuild& rebuild) {
  // Works like updateComponentAtPath but reports a bad step differently: the component at which
  // the walk stops is returned unchanged, so the caller gets an equal tree and no sign of the
  // miss.
  if (path.isEmpty()) return rebuild(root);
  const SlotPathSegment& step = path.first();
  if (!root.slotComponents) return root;
  const TemplateComponentList* list = root.slotComponents->find(step.slotKey);
  if (!list || !editorInRange(step.index, list->size())) return root;
  TemplateComponentList copy = *list;
  copy[step.index] = updateComponentAtSlotPath(list->at(step.index), path.mid(1), rebuild);
  return editorWithSlotList(root, step.slotKey, std::move(copy));
}

// ---- writing back ---------------------------------------------------------------------

void TemplateEditorController::commitSections(const QList<QPair<QString, TemplateComponentList>>& sections) {
  const TemplatePage* page = pageData();
  if (!page) return;
  // The page pointer leads into data_, so the page is copied before data_ is replaced. All the
  // given sections land in one assignment, which lets a move between two sections appear as a
  // single change. A key the page does not have yet starts from a default section.
  TemplatePage next = *page;
  for (const auto& [key, components] : sections)
    next.sections.insert(key, editorSectionWith(next.sections.value(key).value_or(TemplateSectionData()), components));
  TemplateData data = data_;
  data.pages.insert(currentPage_, std::move(next));
  data_ = std::move(data);
}

void TemplateEditorController::replaceComponent(int index, const TemplateComponent& root, const QString& sectionKey) {
  const TemplateSectionData* section = sectionData(sectionKey);
  if (!section || !editorInRange(index, section->components.size())) return;
  TemplateComponentList list = section->components;
  // The list is a copy, so the stored section keeps its old component until commitSections
  // replaces it.
  list[index] = root;
  commitSections({{sectionKey, list}});
}

// Takes the page by id, so it can write to a page other than the current one. The component is
// stored with the ids it arrives with, so a copy needs its new ids beforehand, as
// cloneComponentWithNewIds gives them. An unknown page is ignored; a missing section is created.
void TemplateEditorController::appendClonedComponentToPageSection(const TemplateComponent& component,
                                                                  const QString& pageId, const QString& sectionKey) {
  const TemplatePage* page = data_.pages.find(pageId);
  if (!page) return;
  TemplatePage next = *page;
  TemplateSectionData section = next.sections.value(sectionKey).value_or(TemplateSectionData());
  section.components.append(component);
  next.sections.insert(sectionKey, std::move(section));
  TemplateData data = data_;
  data.pages.insert(pageId, std::move(next));
  data_ = std::move(data);
}

// Emits even when the new selection equals the old one.
void TemplateEditorController::select(TemplateSelection selection) {
  selection_ = std::move(selection);
  emit changed();
}

bool TemplateEditorController::slotIsFull(const TemplateComponent& owner, const QString& slotKey) const {
  if (!owner.slotsSchema) return false;
  const Json maxChildren = owner.slotsSchema->value(slotKey).value(QStringLiteral("maxChildren"));
  // A number of another form than a whole one counts by its integer part.
  if (!maxChildren.isNumber()) return false;
  const qint64 limit = maxChildren.toInt();
  // A negative limit means no limit, as does a missing or non-numeric one. A limit of 0 makes even
  // an empty slot full, and a limit of 2 lets the second component in and refuses the third.
  return limit >= 0 && editorSlotList(owner, slotKey).size() >= limit;
}

// ---- new components and copies ----------------------------------------------------------

qint64 TemplateEditorController::nextMillisecondId() {
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  // Taking at least the last value plus one keeps the ids rising when calls share a millisecond or
  // the wall clock steps back: two calls at 1000 give 1000 and 1001.
  lastMillisecondId_ = std::max<qint64>(now, lastMillisecondId_ + 1);
  return lastMillisecondId_;
}

Json TemplateEditorController::buildDefaultPropsForComponent(const QString& type) const {
  Json props = Json::object();
  const Json schema = componentLibrary_.value(type).value(QStringLiteral("propsSchema"));
  for (const QString& key : schema.keys()) {
    const Json fallback = schema.value(key).value(QStringLiteral("default"));
    // A null default is left out, so the component has no such prop instead of one holding null.
    if (!fallback.isNull()) props.set(key, fallback);
  }
  return props;
}

TemplateComponent TemplateEditorController::newComponent(const QString& type) {
  TemplateComponent component;
  component.type = type;
  component.instanceId = type + u'_' + QString::number(nextMillisecondId());
  Json props = buildDefaultPropsForComponent(type);
  // For a custom component the code and schema live in fields of their own, so they are taken out
  // of the defaults. Code that is not a string is kept as its JSON text; a schema that is not an
  // object is dropped.
  if (type == u"custom") {
    const Json code = props.value(QStringLiteral("code"));
    if (!code.isNull()) component.code = code.isString() ? code.toString() : code.dumpString();
    const Json schema = props.value(QStringLiteral("propsSchema"));
    if (schema.isObject()) component.propsSchema = schema;
    props.remove(QStringLiteral("code"));
    props.remove(QStringLiteral("propsSchema"));
  }
  component.props = std::move(props);
  return component;
}

TemplateComponent TemplateEditorController::cloneComponentWithNewIds(const TemplateComponent& component) {
  const qint64 now =
      std::chrono::duration_cast<std::chrono::microseconds>(timing::clock().wallNow().time_since_epoch()).count();
  // One copy uses a run of numbers, one per node. Starting at 5000, three nodes take 5000 to 5002
  // and lastMicrosecondId_ becomes 5002, so the next copy starts at 5003 or later even if the
  // clock has not moved on.
  qint64 counter = std::max<qint64>(now, lastMicrosecondId_ + 1);
  const qint64 first = counter;
  TemplateComponent copy = editorRenumber(component, counter);
  lastMicrosecondId_ = std::max<qint64>(first, counter - 1);
  return copy;
}

// ---- data, pages, selection ---------------------------------------------------------------

void TemplateEditorController::updateData(const Json& json) {
  // Parsed into a local first, so a document that fails to parse leaves the current template and
  // selection as they were.
  TemplateData next = TemplateData::fromJson(json);
  // Checked before anything changes: a template without pages would leave
  // the editor with nothing to show.
  if (next.pages.isEmpty()) throw quelva::FormatException(QStringLiteral("TemplateData.pages: no page"));
  data_ = std::move(next);
  clearSelection();
  // The page check above guarantees that there is a first entry to fall back on.
  if (!data_.pages.contains(currentPage_)) currentPage_ = data_.pages.entryAt(0).first;
  emit changed();
}

void TemplateEditorController::clearSelection() { select(TemplateSelection::empty()); }

void TemplateEditorController::setPage(const QString& pageId) {
  if (pageId == currentPage_) return;
  currentPage_ = pageId;
  // The old selection's section and indexes belong to the page just left. The page is switched
  // first, so listeners called from here already see the new one; the emit at the end covers a
  // breakpoint changed below.
  clearSelection();
  if (const TemplatePageSchema* page = schema_.pages.find(pageId)) {
    // The breakpoint moves only if the page has layouts but none for the current one: with "lg"
    // set and layouts "sm" and "md", in that order, it becomes "sm".
    const QStringList keys = page->layout.keys();
    if (!keys.isEmpty() && !keys.contains(breakpoint_)) breakpoint_ = keys.first();
  }
  emit changed();
}

void TemplateEditorController::setBreakpoint(const QString& breakpoint) {
  if (breakpoint == breakpoint_) return;
  // Any other name is ignored without a signal, which keeps this setter to the three names
  // resolveSlotLayoutKey has fallbacks for.
  if (breakpoint != u"sm" && breakpoint != u"md" && breakpoint != u"lg") return;
  breakpoint_ = breakpoint;
  emit changed();
}

void TemplateEditorController::selectSection(int layoutIndex, const QString& sectionKey) {
  select(editorSelectionOf(layoutIndex, sectionKey, std::nullopt));
}

void TemplateEditorController::selectComponent(int layoutIndex, const QString& sectionKey, int componentIndex) {
  select(editorSelectionOf(layoutIndex, sectionKey, componentIndex));
}

void TemplateEditorController::selectChildPath(int layoutIndex, const QString& sectionKey, int componentIndex,
                                               const QList<int>& childPath) {
  TemplateSelection selection = editorSelectionOf(layoutIndex, sectionKey, componentIndex);
  selection.childPath = childPath;
  select(std::move(selection));
}

void TemplateEditorController::selectSlotChild(int layoutIndex, const QString& sectionKey, int componentIndex,
                                               const QList<SlotPathSegment>& slotPath) {
  TemplateSelection selection = editorSelectionOf(layoutIndex, sectionKey, componentIndex);
  // An empty path leaves slotPath unset, so the selection is the root component itself.
  if (!slotPath.isEmpty()) selection.slotPath = slotPath;
  select(std::move(selection));
}

std::optional<TemplateComponent> TemplateEditorController::selectedComponent() const {
  if (!selection_.layout || !selection_.section || !selection_.component) return std::nullopt;
  const TemplateComponent* root = rootAt(*selection_.section, *selection_.component);
  if (!root) return std::nullopt;
  if (!selection_.hasChild()) return *root;
  // A non-empty slot path takes precedence over a child path. A path that no longer fits the data
  // gives nullopt, not the root.
  const TemplateComponent* at = selection_.slotPath && !selection_.slotPath->isEmpty()
                                    ? componentAtSlotPath(*root, *selection_.slotPath)
                                    : componentAtPath(*root, selection_.childPath.value_or(QList<int>()));
  return at ? std::optional<TemplateComponent>(*at) : std::nullopt;
}

std::optional<TemplateComponent> TemplateEditorController::selectedParentComponent() const {
  if (!selection_.hasChild()) return std::nullopt;
  const TemplateComponent* root = rootAt(*selection_.section, *selection_.component);
  if (!root) return std::nullopt;
  const TemplateComponent* parent = nullptr;
  // The parent is found by walking the path without its last step: [2, 1] leads to the child at
  // index 2, and a path of one step to the root.
  if (selection_.slotPath && !selection_.slotPath->isEmpty())
    parent = componentAtSlotPath(*root, selection_.slotPath->mid(0, selection_.slotPath->size() - 1));
  else
    parent = componentAtPath(*root, selection_.childPath->mid(0, selection_.childPath->size() - 1));
  return parent ? std::optional<TemplateComponent>(*parent) : std::nullopt;
}

QList<TemplateSectionTarget> TemplateEditorController::sectionTargetsForPage(const QString& pageId) const {
  QList<TemplateSectionTarget> targets;
  const TemplatePageSchema* page = schema_.pages.find(pageId);
  if (!page) return targets;
  const QList<TemplatePageRowSchema>* rows = page->layout.find(resolveSlotLayoutKey(breakpoint_, page->layout.keys()));
  if (!rows) return targets;
  // Rows are walked in layout order and a section shown in two rows yields two targets, told apart
  // by layoutIndex. A name that is blank after trimming gives way to the section key.
  for (int layoutIndex = 0; layoutIndex < rows->size(); ++layoutIndex) {
    for (const QString& sectionKey : rows->at(layoutIndex).children) {
      const TemplateSectionSchema* section = page->sections.find(sectionKey);
      const QString name = section ? section->name.trimmed() : QString();
      targets.append({name.isEmpty() ? sectionKey : name, layoutIndex, sectionKey});
    }
  }
  return targets;
}

QStringList TemplateEditorController::otherPageIdsForDuplicate() const {
  QStringList ids;
  // Ids follow the schema's page order. Pages without data are left out because
  // appendClonedComponentToPageSection would ignore them.
  for (const QString& id : schema_.pages.keys())
    if (id != currentPage_ && data_.pages.contains(id)) ids.append(id);
  return ids;
}

}  // namespace ravureda

#include "moc_template_editor_controller.cpp"
