#include "quelva_ravureda/src/template/template_editor_controller.h"

#include "quelva/core/format_error.h"
#include "timing/clock.h"

#include <QStringList>

#include <algorithm>
#include <chrono>

namespace ravureda {

using quelva::Json;

namespace {

int editorClamp(int position, qsizetype length) { return std::clamp(position, 0, int(length)); }

bool editorInRange(int index, qsizetype length) { return index >= 0 && index < length; }

// Copies of slot lists and of a component's slots map, the steps of every
// nested write.
TemplateComponentList editorSlotList(const TemplateComponent& owner, const QString& slotKey) {
  if (!owner.slotComponents) return {};
  const TemplateComponentList* list = owner.slotComponents->find(slotKey);
  return list ? *list : TemplateComponentList();
}

TemplateComponent editorWithSlotList(TemplateComponent owner, const QString& slotKey, TemplateComponentList list) {
  TemplateSlots slotMap = owner.slotComponents.value_or(TemplateSlots());
  slotMap.insert(slotKey, std::move(list));
  owner.slotComponents = std::move(slotMap);
  return owner;
}

TemplateComponent editorSlotRemoved(const TemplateComponent& owner, const QString& slotKey, int position) {
  TemplateComponentList list = editorSlotList(owner, slotKey);
  list.removeAt(position);
  return editorWithSlotList(owner, slotKey, std::move(list));
}

// The position is clamped, so a large one appends.
TemplateComponent editorSlotInserted(const TemplateComponent& owner, const QString& slotKey, int position,
                                     const TemplateComponent& element) {
  TemplateComponentList list = editorSlotList(owner, slotKey);
  list.insert(editorClamp(position, list.size()), element);
  return editorWithSlotList(owner, slotKey, std::move(list));
}

TemplateComponent editorChildRemoved(const TemplateComponent& node, int position) {
  TemplateComponent out = node;
  out.children.removeAt(position);
  return out;
}

TemplateComponent editorChildInserted(const TemplateComponent& node, int position, const TemplateComponent& child) {
  TemplateComponent out = node;
  out.children.insert(position, child);
  return out;
}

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
  for (TemplateComponent& child : out.children) child = editorMigrateCustomFields(child);
  if (component.type != u"custom") return out;
  Json props = component.props;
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
  for (const char* key : {"code", "propsSchema", "slotsLayout"}) props.remove(QString::fromLatin1(key));
  out.props = std::move(props);
  return out;
}

// The section with other components and everything else it holds.
TemplateSectionData editorSectionWith(TemplateSectionData section, TemplateComponentList components) {
  section.components = std::move(components);
  return section;
}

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

qsizetype editorNodeCount(const TemplateComponent& component) {
  qsizetype count = 1;
  for (const TemplateComponent& child : component.children) count += editorNodeCount(child);
  if (component.slotComponents)
    for (const auto& entry : *component.slotComponents)
      for (const TemplateComponent& element : entry.second) count += editorNodeCount(element);
  return count;
}

// The slots value an AI edit sends: slot key to a list of component objects.
TemplateSlots editorSlotsFromJson(const Json& value) {
  TemplateSlots slotMap;
  for (const QString& key : value.keys()) {
    const Json list = value.value(key);
    if (!list.isArray()) continue;
    TemplateComponentList components;
    for (qsizetype i = 0; i < list.size(); ++i) {
      const Json element = list.at(i);
      // Neither a component nor a map: nothing to place.
      if (element.isObject()) components.append(TemplateComponent::fromJson(element, QStringLiteral("slots.") + key));
    }
    slotMap.insert(key, std::move(components));
  }
  return slotMap;
}

// The lists a move writes: the source section's and, for another section,
// the target's. Both ends in one section share one list, so that no second
// copy of it is copied again, element by element, at the first write.
struct EditorMoveLists {
  QString sourceKey;
  QString targetKey;
  TemplateComponentList source;
  TemplateComponentList other;

  [[nodiscard]] bool sameSection() const { return sourceKey == targetKey; }
  TemplateComponentList& target() { return sameSection() ? source : other; }
  [[nodiscard]] QList<QPair<QString, TemplateComponentList>> writes() const {
    if (sameSection()) return {{sourceKey, source}};
    return {{sourceKey, source}, {targetKey, other}};
  }
};

// The lists of a move whose target section may not exist yet (it is made).
EditorMoveLists editorMoveListsCreating(const TemplatePage& page, const QString& sourceKey, const QString& targetKey,
                                        TemplateComponentList source) {
  const bool same = sourceKey == targetKey;
  return {sourceKey, targetKey, std::move(source),
          same ? TemplateComponentList() : page.sections.value(targetKey).value_or(TemplateSectionData()).components};
}

// A root component taken out to go into another root of an existing section:
// the lists, the component, and the target root's index as it reads after
// the removal. Nothing when the target is the component itself (it cannot go
// inside itself) or the coordinates do not resolve.
struct EditorRootMove {
  EditorMoveLists lists;
  TemplateComponent moved;
  int targetIndex = 0;
};

std::optional<EditorRootMove> editorTakeRoot(const TemplatePage& page, const QString& sourceKey, int sourceIndex,
                                             const QString& targetKey, int targetIndex) {
  const TemplateSectionData* source = page.sections.find(sourceKey);
  const TemplateSectionData* target = page.sections.find(targetKey);
  if (!source || !target || !editorInRange(sourceIndex, source->components.size())) return std::nullopt;
  const bool same = sourceKey == targetKey;
  if (same && sourceIndex == targetIndex) return std::nullopt;
  TemplateComponentList sourceList = source->components;
  TemplateComponent moved = sourceList.takeAt(sourceIndex);
  EditorRootMove move{{sourceKey, targetKey, std::move(sourceList), same ? TemplateComponentList() : target->components},
                      std::move(moved),
                      same && sourceIndex < targetIndex ? targetIndex - 1 : targetIndex};
  if (!editorInRange(move.targetIndex, move.lists.target().size())) return std::nullopt;
  return move;
}

TemplateSelection editorSelectionOf(int layoutIndex, const QString& sectionKey, std::optional<int> componentIndex) {
  TemplateSelection selection;
  selection.layout = layoutIndex;
  selection.section = sectionKey;
  selection.component = componentIndex;
  return selection;
}

bool editorPathStartsWith(const QList<SlotPathSegment>& path, const QList<SlotPathSegment>& prefix) {
  if (path.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i)
    if (!(path.at(i) == prefix.at(i))) return false;
  return true;
}

}  // namespace

// ---- selection ------------------------------------------------------------------

bool TemplateSelection::hasChild() const {
  return layout && section && component && ((childPath && !childPath->isEmpty()) || (slotPath && !slotPath->isEmpty()));
}

const TemplateSelection& TemplateSelection::empty() {
  static const TemplateSelection kEmpty;
  return kEmpty;
}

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
    componentLibrary_.set(type, std::move(entry));
  }
}

// ---- lookups --------------------------------------------------------------------

const TemplatePage* TemplateEditorController::pageData() const { return data_.pages.find(currentPage_); }

const TemplateSectionData* TemplateEditorController::sectionData(const QString& sectionKey) const {
  const TemplatePage* page = pageData();
  return page ? page->sections.find(sectionKey) : nullptr;
}

const TemplateComponent* TemplateEditorController::rootAt(const QString& sectionKey, int index) const {
  const TemplateSectionData* section = sectionData(sectionKey);
  if (!section || !editorInRange(index, section->components.size())) return nullptr;
  return &section->components.at(index);
}

const TemplateComponent* TemplateEditorController::componentAtPath(const TemplateComponent& root,
                                                                   const QList<int>& path) {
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
  list[index] = root;
  commitSections({{sectionKey, list}});
}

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
  return limit >= 0 && editorSlotList(owner, slotKey).size() >= limit;
}

// ---- new components and copies ----------------------------------------------------------

qint64 TemplateEditorController::nextMillisecondId() {
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  lastMillisecondId_ = std::max<qint64>(now, lastMillisecondId_ + 1);
  return lastMillisecondId_;
}

Json TemplateEditorController::buildDefaultPropsForComponent(const QString& type) const {
  Json props = Json::object();
  const Json schema = componentLibrary_.value(type).value(QStringLiteral("propsSchema"));
  for (const QString& key : schema.keys()) {
    const Json fallback = schema.value(key).value(QStringLiteral("default"));
    if (!fallback.isNull()) props.set(key, fallback);
  }
  return props;
}

TemplateComponent TemplateEditorController::newComponent(const QString& type) {
  TemplateComponent component;
  component.type = type;
  component.instanceId = type + u'_' + QString::number(nextMillisecondId());
  Json props = buildDefaultPropsForComponent(type);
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
  qint64 counter = std::max<qint64>(now, lastMicrosecondId_ + 1);
  const qint64 first = counter;
  TemplateComponent copy = editorRenumber(component, counter);
  lastMicrosecondId_ = std::max<qint64>(first, counter - 1);
  return copy;
}

// ---- data, pages, selection ---------------------------------------------------------------

void TemplateEditorController::updateData(const Json& json) {
  TemplateData next = TemplateData::fromJson(json);
  // Checked before anything changes: a template without pages would leave
  // the editor with nothing to show.
  if (next.pages.isEmpty()) throw quelva::FormatException(QStringLiteral("TemplateData.pages: no page"));
  data_ = std::move(next);
  clearSelection();
  if (!data_.pages.contains(currentPage_)) currentPage_ = data_.pages.entryAt(0).first;
  emit changed();
}

void TemplateEditorController::clearSelection() { select(TemplateSelection::empty()); }

void TemplateEditorController::setPage(const QString& pageId) {
  if (pageId == currentPage_) return;
  currentPage_ = pageId;
  clearSelection();
  if (const TemplatePageSchema* page = schema_.pages.find(pageId)) {
    const QStringList keys = page->layout.keys();
    if (!keys.isEmpty() && !keys.contains(breakpoint_)) breakpoint_ = keys.first();
  }
  emit changed();
}

void TemplateEditorController::setBreakpoint(const QString& breakpoint) {
  if (breakpoint == breakpoint_) return;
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
  if (!slotPath.isEmpty()) selection.slotPath = slotPath;
  select(std::move(selection));
}

std::optional<TemplateComponent> TemplateEditorController::selectedComponent() const {
  if (!selection_.layout || !selection_.section || !selection_.component) return std::nullopt;
  const TemplateComponent* root = rootAt(*selection_.section, *selection_.component);
  if (!root) return std::nullopt;
  if (!selection_.hasChild()) return *root;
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
  for (const QString& id : schema_.pages.keys())
    if (id != currentPage_ && data_.pages.contains(id)) ids.append(id);
  return ids;
}

// ---- root components and slots -----------------------------------------------------------

void TemplateEditorController::removeComponent(const QString& sectionKey, int componentIndex) {
  const TemplateSectionData* section = sectionData(sectionKey);
  if (!section || !editorInRange(componentIndex, section->components.size())) return;
  TemplateComponentList list = section->components;
  list.removeAt(componentIndex);
  commitSections({{sectionKey, list}});
  emit changed();
}

void TemplateEditorController::duplicateComponent(int layoutIndex, const QString& sectionKey, int componentIndex) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  const TemplateComponent copy = cloneComponentWithNewIds(*root);
  TemplateComponentList list = sectionData(sectionKey)->components;
  list.insert(editorClamp(componentIndex + 1, list.size()), copy);
  commitSections({{sectionKey, list}});
  TemplateSelection selection = editorSelectionOf(layoutIndex, sectionKey, componentIndex + 1);
  select(std::move(selection));
}

void TemplateEditorController::copyRootComponentToOtherPageSection(int componentIndex, const QString& sectionKey,
                                                                   const QString& targetPageId,
                                                                   const QString& targetSectionKey) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  const TemplateComponent copy = cloneComponentWithNewIds(*root);
  appendClonedComponentToPageSection(copy, targetPageId, targetSectionKey);
  emit changed();
}

void TemplateEditorController::removeComponentFromSlot(const QString& sectionKey, int indexInSlot,
                                                       const QString& slotKey, int componentIndex) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root || !root->slotComponents) return;
  const TemplateComponentList* slot = root->slotComponents->find(slotKey);
  if (!slot || !editorInRange(indexInSlot, slot->size())) return;
  TemplateComponentList list = *slot;
  list.removeAt(indexInSlot);
  const TemplateComponent rebuilt = editorWithSlotList(*root, slotKey, std::move(list));
  replaceComponent(componentIndex, rebuilt, sectionKey);
  emit changed();
}

void TemplateEditorController::removeComponentFromSlotAtPath(const QList<SlotPathSegment>& slotPath,
                                                             const QString& sectionKey, int componentIndex) {
  if (slotPath.isEmpty()) return;
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  if (slotPath.size() == 1) {
    removeComponentFromSlot(sectionKey, slotPath.first().index, slotPath.first().slotKey, componentIndex);
    return;
  }
  const QList<SlotPathSegment> parentPath = slotPath.mid(0, slotPath.size() - 1);
  const SlotPathSegment last = slotPath.last();
  const TemplateComponent* parent = componentAtSlotPath(*root, parentPath);
  if (!parent || !parent->slotComponents) return;
  const TemplateComponentList* slot = parent->slotComponents->find(last.slotKey);
  if (!slot || !editorInRange(last.index, slot->size())) return;
  const TemplateComponent rebuilt = updateComponentAtSlotPath(*root, parentPath, [&](const TemplateComponent& owner) {
    return editorSlotRemoved(owner, last.slotKey, last.index);
  });
  replaceComponent(componentIndex, rebuilt, sectionKey);
  emit changed();
}

void TemplateEditorController::duplicateSlotChildAtPath(int layoutIndex, const QList<SlotPathSegment>& slotPath,
                                                        const QString& sectionKey, int componentIndex) {
  if (slotPath.isEmpty()) return;
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  const TemplateComponent* addressed = componentAtSlotPath(*root, slotPath);
  if (!addressed) return;
  const TemplateComponent copy = cloneComponentWithNewIds(*addressed);
  const SlotPathSegment last = slotPath.last();
  const QList<SlotPathSegment> parentPath = slotPath.mid(0, slotPath.size() - 1);
  addComponentToSlotAtPath(parentPath, sectionKey, last.index + 1, last.slotKey, componentIndex, copy);
  TemplateSelection selection = editorSelectionOf(layoutIndex, sectionKey, componentIndex);
  QList<SlotPathSegment> after = parentPath;
  after.append({last.slotKey, last.index + 1});
  selection.slotPath = std::move(after);
  select(std::move(selection));
}

void TemplateEditorController::copySlotChildToOtherPageSection(const QList<SlotPathSegment>& slotPath,
                                                               int componentIndex, const QString& sectionKey,
                                                               const QString& targetPageId,
                                                               const QString& targetSectionKey) {
  if (slotPath.isEmpty()) return;
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  const TemplateComponent* addressed = componentAtSlotPath(*root, slotPath);
  if (!addressed) return;
  const TemplateComponent copy = cloneComponentWithNewIds(*addressed);
  appendClonedComponentToPageSection(copy, targetPageId, targetSectionKey);
  emit changed();
}

void TemplateEditorController::addComponentToSlotAtPath(const QList<SlotPathSegment>& parentPath,
                                                        const QString& sectionKey, int position, const QString& slotKey,
                                                        int componentIndex, std::optional<TemplateComponent> component,
                                                        std::optional<QString> componentType) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  const TemplateComponent* parent = componentAtSlotPath(*root, parentPath);
  if (!parent || slotIsFull(*parent, slotKey)) return;
  if (!component && !componentType) return;
  const TemplateComponent element = component ? *component : newComponent(*componentType);
  const TemplateComponent rebuilt = updateComponentAtSlotPath(*root, parentPath, [&](const TemplateComponent& owner) {
    return editorSlotInserted(owner, slotKey, position, element);
  });
  replaceComponent(componentIndex, rebuilt, sectionKey);
  emit changed();
}

void TemplateEditorController::addComponentToSection(const QString& componentType, int layoutIndex,
                                                     const QString& sectionKey) {
  const TemplatePage* page = pageData();
  if (!page) return;
  TemplateComponentList list = page->sections.value(sectionKey).value_or(TemplateSectionData()).components;
  list.append(newComponent(componentType));
  const int index = int(list.size()) - 1;
  commitSections({{sectionKey, list}});
  selectComponent(layoutIndex, sectionKey, index);
}

void TemplateEditorController::moveComponent(int sourceLayoutIndex, const QString& sourceSectionKey, int sourceIndex,
                                             int targetLayoutIndex, const QString& targetSectionKey,
                                             int targetPosition) {
  const TemplatePage* page = pageData();
  const TemplateSectionData* source = sectionData(sourceSectionKey);
  if (!page || !source || !editorInRange(sourceIndex, source->components.size())) return;
  TemplateComponentList sourceList = source->components;
  const TemplateComponent moved = sourceList.takeAt(sourceIndex);
  EditorMoveLists lists = editorMoveListsCreating(*page, sourceSectionKey, targetSectionKey, std::move(sourceList));
  const bool same = lists.sameSection();
  const int wanted = same && sourceIndex < targetPosition ? targetPosition - 1 : targetPosition;
  const int position = editorClamp(wanted, lists.target().size());
  lists.target().insert(position, moved);
  commitSections(lists.writes());
  selectComponent(same ? sourceLayoutIndex : targetLayoutIndex, targetSectionKey, position);
}

void TemplateEditorController::insertComponentIntoSection(const QString& componentType, int targetPosition,
                                                          int layoutIndex, const QString& sectionKey) {
  const TemplatePage* page = pageData();
  if (!page) return;
  TemplateComponentList list = page->sections.value(sectionKey).value_or(TemplateSectionData()).components;
  const int position = editorClamp(targetPosition, list.size());
  list.insert(position, newComponent(componentType));
  commitSections({{sectionKey, list}});
  selectComponent(layoutIndex, sectionKey, position);
}

void TemplateEditorController::moveComponentIntoSlot(const QString& sourceSectionKey, int sourceIndex,
                                                     const QString& targetSectionKey, int targetComponentIndex,
                                                     const QString& slotKey, int position) {
  moveComponentIntoSlotAtPath(sourceSectionKey, sourceIndex, targetSectionKey, targetComponentIndex, {}, slotKey,
                              position);
}

void TemplateEditorController::moveComponentIntoSlotAtPath(const QString& sourceSectionKey, int sourceIndex,
                                                           const QString& targetSectionKey, int targetComponentIndex,
                                                           const QList<SlotPathSegment>& slotPath,
                                                           const QString& slotKey, int position) {
  const TemplatePage* page = pageData();
  if (!page) return;
  // A component cannot go into its own slots.
  auto move = editorTakeRoot(*page, sourceSectionKey, sourceIndex, targetSectionKey, targetComponentIndex);
  if (!move) return;
  EditorMoveLists& lists = move->lists;
  const TemplateComponent& moved = move->moved;
  TemplateComponentList& targetList = lists.target();
  const int targetIndex = move->targetIndex;
  const TemplateComponent* owner = componentAtSlotPath(targetList.at(targetIndex), slotPath);
  if (!owner || slotIsFull(*owner, slotKey)) return;
  targetList[targetIndex] = updateComponentAtSlotPath(
      targetList.at(targetIndex), slotPath,
      [&](const TemplateComponent& at) { return editorSlotInserted(at, slotKey, position, moved); });
  commitSections(lists.writes());
  emit changed();
}

void TemplateEditorController::addComponentToSlot(const QString& componentType, const QString& sectionKey,
                                                  int componentIndex, const QString& slotKey, int position) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root || slotIsFull(*root, slotKey)) return;
  replaceComponent(componentIndex, editorSlotInserted(*root, slotKey, position, newComponent(componentType)),
                   sectionKey);
  emit changed();
}

void TemplateEditorController::moveSlotChild(const QString& sourceSectionKey, int sourceComponentIndex,
                                             const QString& sourceSlotKey, int sourcePosition,
                                             const QString& targetSectionKey, int targetComponentIndex,
                                             const QString& targetSlotKey, int targetPosition) {
  moveSlotChildToSlotAtPath(sourceSectionKey, sourceComponentIndex, {}, sourceSlotKey, sourcePosition, targetSectionKey,
                            targetComponentIndex, {}, targetSlotKey, targetPosition);
}

void TemplateEditorController::moveSlotChildToSlotAtPath(const QString& sourceSectionKey, int sourceComponentIndex,
                                                         const QList<SlotPathSegment>& sourceSlotPath,
                                                         const QString& sourceSlotKey, int sourcePosition,
                                                         const QString& targetSectionKey, int targetComponentIndex,
                                                         const QList<SlotPathSegment>& targetSlotPath,
                                                         const QString& targetSlotKey, int targetPosition) {
  const TemplatePage* page = pageData();
  const TemplateComponent* sourceRoot = rootAt(sourceSectionKey, sourceComponentIndex);
  if (!page || !sourceRoot) return;
  const TemplateComponent* sourceOwner = componentAtSlotPath(*sourceRoot, sourceSlotPath);
  if (!sourceOwner || !sourceOwner->slotComponents) return;
  const TemplateComponentList* sourceSlot = sourceOwner->slotComponents->find(sourceSlotKey);
  if (!sourceSlot || !editorInRange(sourcePosition, sourceSlot->size())) return;
  const TemplateComponent moved = sourceSlot->at(sourcePosition);

  // The target's coordinates as they read before the child was taken out.
  const bool sameSection = sourceSectionKey == targetSectionKey;
  const bool sameRoot = sameSection && sourceComponentIndex == targetComponentIndex;
  int position = targetPosition;
  QList<SlotPathSegment> targetPath = targetSlotPath;
  if (sameRoot) {
    const bool sameList = sourceSlotPath == targetSlotPath && sourceSlotKey == targetSlotKey;
    if (sameList && position > sourcePosition) --position;
    if (targetPath.size() > sourceSlotPath.size() && editorPathStartsWith(targetPath, sourceSlotPath) &&
        targetPath.at(sourceSlotPath.size()).slotKey == sourceSlotKey) {
      SlotPathSegment& step = targetPath[sourceSlotPath.size()];
      if (step.index == sourcePosition) return;  // the target lies inside the moved child
      if (step.index > sourcePosition) --step.index;
    }
  }

  const TemplateComponent rebuiltSource = updateComponentAtSlotPath(
      *sourceRoot, sourceSlotPath,
      [&](const TemplateComponent& owner) { return editorSlotRemoved(owner, sourceSlotKey, sourcePosition); });
  TemplateComponentList sourceList = sectionData(sourceSectionKey)->components;
  sourceList[sourceComponentIndex] = rebuiltSource;

  const TemplateSectionData* targetSection = page->sections.find(targetSectionKey);
  if (!targetSection) return;
  EditorMoveLists lists{sourceSectionKey, targetSectionKey, std::move(sourceList),
                        sameSection ? TemplateComponentList() : targetSection->components};
  TemplateComponentList& targetList = lists.target();
  if (!editorInRange(targetComponentIndex, targetList.size())) return;
  const TemplateComponent& targetRoot = targetList.at(targetComponentIndex);
  if (!componentAtSlotPath(targetRoot, targetPath)) return;
  targetList[targetComponentIndex] = updateComponentAtSlotPath(
      targetRoot, targetPath,
      [&](const TemplateComponent& owner) { return editorSlotInserted(owner, targetSlotKey, position, moved); });
  commitSections(lists.writes());
  emit changed();
}

void TemplateEditorController::moveComponentOutOfSlot(const QString& sourceSectionKey, int sourceComponentIndex,
                                                      const QList<SlotPathSegment>& sourceSlotPath,
                                                      const QString& sourceSlotKey, int sourcePosition,
                                                      const QString& targetSectionKey, int targetPosition) {
  const TemplatePage* page = pageData();
  const TemplateComponent* root = rootAt(sourceSectionKey, sourceComponentIndex);
  if (!page || !root) return;
  const TemplateComponent* owner = componentAtSlotPath(*root, sourceSlotPath);
  if (!owner || !owner->slotComponents) return;
  const TemplateComponentList* slot = owner->slotComponents->find(sourceSlotKey);
  if (!slot || !editorInRange(sourcePosition, slot->size())) return;
  const TemplateComponent moved = slot->at(sourcePosition);
  TemplateComponentList sourceList = sectionData(sourceSectionKey)->components;
  sourceList[sourceComponentIndex] = updateComponentAtSlotPath(*root, sourceSlotPath, [&](const TemplateComponent& at) {
    return editorSlotRemoved(at, sourceSlotKey, sourcePosition);
  });
  EditorMoveLists lists = editorMoveListsCreating(*page, sourceSectionKey, targetSectionKey, std::move(sourceList));
  lists.target().insert(editorClamp(targetPosition, lists.target().size()), moved);
  commitSections(lists.writes());
  emit changed();
}

// ---- layout children ------------------------------------------------------------------------

void TemplateEditorController::addChildToLayoutComponentAtPath(const QString& componentType,
                                                               std::optional<int> position, int layoutIndex,
                                                               const QString& sectionKey, int rootIndex,
                                                               const QList<int>& childPath) {
  const TemplateComponent* root = rootAt(sectionKey, rootIndex);
  if (!root) return;
  const TemplateComponent* layout = componentAtPath(*root, childPath);
  if (!layout || !LayoutComponentTypes::isLayout(layout->type)) return;
  const int at = position ? editorClamp(*position, layout->children.size()) : int(layout->children.size());
  const TemplateComponent child = newComponent(componentType);
  const auto rebuilt = updateComponentAtPath(
      *root, childPath, [&](const TemplateComponent& node) { return editorChildInserted(node, at, child); });
  if (!rebuilt) return;
  replaceComponent(rootIndex, *rebuilt, sectionKey);
  QList<int> selected = childPath;
  selected.append(at);
  selectChildPath(layoutIndex, sectionKey, rootIndex, selected);
}

void TemplateEditorController::moveComponentIntoLayoutComponentAtPath(const QString& sourceSectionKey, int sourceIndex,
                                                                      int position, const QList<int>& targetChildPath,
                                                                      int targetRootIndex, int layoutIndex,
                                                                      const QString& targetSectionKey) {
  const TemplatePage* page = pageData();
  if (!page) return;
  auto move = editorTakeRoot(*page, sourceSectionKey, sourceIndex, targetSectionKey, targetRootIndex);
  if (!move) return;
  EditorMoveLists& lists = move->lists;
  const TemplateComponent& moved = move->moved;
  TemplateComponentList& targetList = lists.target();
  const int rootIndex = move->targetIndex;
  const TemplateComponent* layout = componentAtPath(targetList.at(rootIndex), targetChildPath);
  if (!layout || !LayoutComponentTypes::isLayout(layout->type)) return;
  const int at = editorClamp(position, layout->children.size());
  const auto rebuilt =
      updateComponentAtPath(targetList.at(rootIndex), targetChildPath,
                            [&](const TemplateComponent& node) { return editorChildInserted(node, at, moved); });
  if (!rebuilt) return;
  targetList[rootIndex] = *rebuilt;
  commitSections(lists.writes());
  QList<int> selected = targetChildPath;
  selected.append(at);
  selectChildPath(layoutIndex, targetSectionKey, rootIndex, selected);
}

std::optional<TemplateEditorController::TakenChild> TemplateEditorController::takeLayoutChild(
    const QString& sectionKey, int rootIndex, const QList<int>& childPath, int childPosition) const {
  const TemplateComponent* root = rootAt(sectionKey, rootIndex);
  if (!root) return std::nullopt;
  const TemplateComponent* layout = componentAtPath(*root, childPath);
  if (!layout || !editorInRange(childPosition, layout->children.size())) return std::nullopt;
  TemplateComponent child = layout->children.at(childPosition);
  auto rootWithout = updateComponentAtPath(*root, childPath, [childPosition](const TemplateComponent& node) {
    return editorChildRemoved(node, childPosition);
  });
  if (!rootWithout) return std::nullopt;
  return TakenChild{std::move(child), std::move(*rootWithout)};
}

void TemplateEditorController::moveChildOutOfLayoutComponentAtPath(int childPosition, const QString& sourceSectionKey,
                                                                   const QList<int>& sourceChildPath,
                                                                   int sourceRootIndex, int targetPosition,
                                                                   int targetLayoutIndex,
                                                                   const QString& targetSectionKey) {
  const TemplatePage* page = pageData();
  const auto taken = takeLayoutChild(sourceSectionKey, sourceRootIndex, sourceChildPath, childPosition);
  if (!page || !taken) return;
  const TemplateComponent& moved = taken->child;
  const TemplateComponent* rebuilt = &taken->rootWithout;
  TemplateComponentList sourceList = sectionData(sourceSectionKey)->components;
  sourceList[sourceRootIndex] = *rebuilt;
  EditorMoveLists lists = editorMoveListsCreating(*page, sourceSectionKey, targetSectionKey, std::move(sourceList));
  const int at = editorClamp(targetPosition, lists.target().size());
  lists.target().insert(at, moved);
  commitSections(lists.writes());
  selectComponent(targetLayoutIndex, targetSectionKey, at);
}

void TemplateEditorController::moveChildWithinLayoutRootAtPath(int childPosition, const QList<int>& sourceChildPath,
                                                               int layoutIndex, int rootIndex,
                                                               const QString& sectionKey, int targetPosition,
                                                               const QList<int>& targetChildPath) {
  const auto taken = takeLayoutChild(sectionKey, rootIndex, sourceChildPath, childPosition);
  if (!taken) return;
  const TemplateComponent& moved = taken->child;
  const TemplateComponent* removed = &taken->rootWithout;
  // The target path as it read before the removal.
  QList<int> targetPath = targetChildPath;
  const qsizetype depth = sourceChildPath.size();
  if (targetPath.size() > depth && targetPath.mid(0, depth) == sourceChildPath) {
    int& step = targetPath[depth];
    if (step == childPosition) return;  // the target lies inside the moved child
    if (step > childPosition) --step;
  }
  const TemplateComponent* target = componentAtPath(*removed, targetPath);
  if (!target || !LayoutComponentTypes::isLayout(target->type)) return;
  int position = targetPosition;
  if (targetChildPath == sourceChildPath && childPosition < position) --position;
  const int at = editorClamp(position, target->children.size());
  const auto rebuilt = updateComponentAtPath(
      *removed, targetPath, [&](const TemplateComponent& node) { return editorChildInserted(node, at, moved); });
  if (!rebuilt) return;
  replaceComponent(rootIndex, *rebuilt, sectionKey);
  QList<int> selected = targetPath;
  selected.append(at);
  selectChildPath(layoutIndex, sectionKey, rootIndex, selected);
}

void TemplateEditorController::reorderChildAtPath(int childPosition, int layoutIndex, const QList<int>& childPath,
                                                  int rootIndex, const QString& sectionKey, int targetPosition) {
  const TemplateComponent* root = rootAt(sectionKey, rootIndex);
  if (!root) return;
  const TemplateComponent* layout = componentAtPath(*root, childPath);
  if (!layout || !editorInRange(childPosition, layout->children.size())) return;
  int at = 0;
  const auto rebuilt = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& node) {
    TemplateComponent out = node;
    const TemplateComponent moved = out.children.takeAt(childPosition);
    at = editorClamp(childPosition < targetPosition ? targetPosition - 1 : targetPosition, out.children.size());
    out.children.insert(at, moved);
    return out;
  });
  if (!rebuilt) return;
  replaceComponent(rootIndex, *rebuilt, sectionKey);
  QList<int> selected = childPath;
  selected.append(at);
  selectChildPath(layoutIndex, sectionKey, rootIndex, selected);
}

void TemplateEditorController::removeChildFromLayoutComponentAtPath(int childPosition, int layoutIndex,
                                                                    const QList<int>& childPath, int rootIndex,
                                                                    const QString& sectionKey) {
  const auto taken = takeLayoutChild(sectionKey, rootIndex, childPath, childPosition);
  if (!taken) return;
  replaceComponent(rootIndex, taken->rootWithout, sectionKey);
  selectComponent(layoutIndex, sectionKey, rootIndex);
}

void TemplateEditorController::duplicateChildInLayoutComponentAtPath(int childPosition, int layoutIndex,
                                                                     const QList<int>& childPath, int rootIndex,
                                                                     const QString& sectionKey) {
  const TemplateComponent* root = rootAt(sectionKey, rootIndex);
  if (!root) return;
  const TemplateComponent* layout = componentAtPath(*root, childPath);
  if (!layout || !LayoutComponentTypes::isLayout(layout->type) ||
      !editorInRange(childPosition, layout->children.size()))
    return;
  const TemplateComponent copy = cloneComponentWithNewIds(layout->children.at(childPosition));
  const auto rebuilt = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& node) {
    return editorChildInserted(node, childPosition + 1, copy);
  });
  if (!rebuilt) return;
  replaceComponent(rootIndex, *rebuilt, sectionKey);
  QList<int> selected = childPath;
  selected.append(childPosition + 1);
  selectChildPath(layoutIndex, sectionKey, rootIndex, selected);
}

void TemplateEditorController::copyLayoutChildToOtherPageSection(int childPosition, const QList<int>& childPath,
                                                                 int rootIndex, const QString& sectionKey,
                                                                 const QString& targetPageId,
                                                                 const QString& targetSectionKey) {
  const TemplateComponent* root = rootAt(sectionKey, rootIndex);
  if (!root) return;
  QList<int> path = childPath;
  path.append(childPosition);
  const TemplateComponent* child = componentAtPath(*root, path);
  if (!child) return;
  const TemplateComponent copy = cloneComponentWithNewIds(*child);
  appendClonedComponentToPageSection(copy, targetPageId, targetSectionKey);
  emit changed();
}

void TemplateEditorController::moveGridChildIntoSlot(int childPosition, const QString& sourceSectionKey,
                                                     const QList<int>& sourceChildPath, int sourceRootIndex,
                                                     const QString& targetSectionKey, int slotPosition,
                                                     const QString& slotKey, int targetRootIndex) {
  moveGridChildIntoSlotAtPath(childPosition, sourceSectionKey, sourceChildPath, sourceRootIndex, targetSectionKey,
                              slotPosition, slotKey, targetRootIndex, {});
}

void TemplateEditorController::moveGridChildIntoSlotAtPath(int childPosition, const QString& sourceSectionKey,
                                                           const QList<int>& sourceChildPath, int sourceRootIndex,
                                                           const QString& targetSectionKey, int slotPosition,
                                                           const QString& slotKey, int targetRootIndex,
                                                           const QList<SlotPathSegment>& slotPath) {
  const TemplatePage* page = pageData();
  const auto taken = takeLayoutChild(sourceSectionKey, sourceRootIndex, sourceChildPath, childPosition);
  if (!page || !taken) return;
  const TemplateComponent& moved = taken->child;
  const TemplateComponent* rebuilt = &taken->rootWithout;
  TemplateComponentList sourceList = sectionData(sourceSectionKey)->components;
  sourceList[sourceRootIndex] = *rebuilt;
  const bool sameSection = sourceSectionKey == targetSectionKey;
  const TemplateSectionData* targetSection = page->sections.find(targetSectionKey);
  if (!targetSection) return;
  EditorMoveLists lists{sourceSectionKey, targetSectionKey, std::move(sourceList),
                        sameSection ? TemplateComponentList() : targetSection->components};
  TemplateComponentList& targetList = lists.target();
  if (!editorInRange(targetRootIndex, targetList.size())) return;
  const TemplateComponent& targetRoot = targetList.at(targetRootIndex);
  const TemplateComponent* owner = componentAtSlotPath(targetRoot, slotPath);
  if (!owner || slotIsFull(*owner, slotKey)) return;
  targetList[targetRootIndex] = updateComponentAtSlotPath(targetRoot, slotPath, [&](const TemplateComponent& at) {
    return editorSlotInserted(at, slotKey, slotPosition, moved);
  });
  commitSections(lists.writes());
  emit changed();
}

// ---- properties -------------------------------------------------------------------------

Json TemplateEditorController::denormalizeComponentProps(const Json& props) const {
  Json out = props.isObject() ? props : Json::object();
  if (schema_.sharedComponentsPropsSchema.contains(QStringLiteral("responsive")) &&
      !out.contains(QStringLiteral("responsive"))) {
    Json all = Json::object();
    for (const char* size : {"sm", "md", "lg", "xl"}) all.set(QString::fromLatin1(size), true);
    out.set(QStringLiteral("responsive"), std::move(all));
  }
  return out;
}

Json TemplateEditorController::normalizeComponentProps(const Json& props) {
  Json out = Json::object();
  for (const QString& key : props.keys()) {
    const Json value = props.value(key);
    if (!isDefaultSharedPropValue(key, value)) out.set(key, value);
  }
  return out;
}

bool TemplateEditorController::isDefaultSharedPropValue(const QString& key, const Json& value) {
  if (key != u"responsive" || !value.isObject()) return false;
  for (const char* size : {"sm", "md", "lg", "xl"}) {
    const Json flag = value.value(QString::fromLatin1(size));
    if (!flag.isBool() || !flag.toBool()) return false;
  }
  return true;
}

TemplateComponent TemplateEditorController::applyPropertyUpdate(const TemplateComponent& component, const QString& key,
                                                                const Json& value) const {
  TemplateComponent out = component;
  Json props = denormalizeComponentProps(component.props);
  const bool custom = component.type == u"custom";
  if (custom) {
    const Json code = props.value(QStringLiteral("code"));
    if (!out.code && code.isString()) out.code = code.toString();
    const Json schema = props.value(QStringLiteral("propsSchema"));
    if ((!out.propsSchema || out.propsSchema->size() == 0) && schema.isObject()) out.propsSchema = schema;
    for (const char* moved : {"code", "propsSchema", "slotsLayout"}) props.remove(QString::fromLatin1(moved));
  }
  const auto asText = [](const Json& v) { return v.isString() ? v.toString() : v.dumpString(); };
  if (key == u"title") {
    out.title = value.isNull() ? std::nullopt : std::optional<QString>(asText(value));
  } else if (custom && key == u"code") {
    out.code = value.isNull() ? std::nullopt : std::optional<QString>(asText(value));
  } else if (custom && key == u"propsSchema") {
    out.propsSchema = value.isObject() ? std::optional<Json>(value) : std::nullopt;
  } else if (custom && key == u"slotsSchema") {
    out.slotsSchema = value.isObject() ? std::optional<Json>(value) : std::nullopt;
  } else if (custom && key == u"slots") {
    if (value.isNull())
      out.slotComponents.reset();
    else if (value.isObject())
      out.slotComponents = editorSlotsFromJson(value);
  } else if (custom && key == u"slotsLayout") {
    if (value.isNull())
      out.slotsLayout.reset();
    else if (value.isObject())
      out.slotsLayout = SlotsLayoutConverter::fromJson(value);
  } else if (value.isNull()) {
    props.remove(key);
  } else {
    props.set(key, value);
  }
  out.props = normalizeComponentProps(props);
  return out;
}

void TemplateEditorController::updateComponentProperty(const QString& key, const Json& value) {
  if (!selection_.layout || !selection_.section || !selection_.component) return;
  const QString sectionKey = *selection_.section;
  const int index = *selection_.component;
  const TemplateComponent* root = rootAt(sectionKey, index);
  if (!root) return;
  if (selection_.slotPath && !selection_.slotPath->isEmpty()) {
    const TemplateComponent* target = componentAtSlotPath(*root, *selection_.slotPath);
    if (!target) return;
    const TemplateComponent updated = applyPropertyUpdate(*target, key, value);
    const TemplateComponent rebuilt = updateComponentAtSlotPath(
        *root, *selection_.slotPath, [&updated](const TemplateComponent&) { return updated; });
    replaceComponent(index, rebuilt, sectionKey);
  } else if (!selection_.childPath || selection_.childPath->isEmpty()) {
    replaceComponent(index, applyPropertyUpdate(*root, key, value), sectionKey);
  } else {
    const TemplateComponent* target = componentAtPath(*root, *selection_.childPath);
    if (!target) return;
    const TemplateComponent updated = applyPropertyUpdate(*target, key, value);
    const auto rebuilt =
        updateComponentAtPath(*root, *selection_.childPath, [&updated](const TemplateComponent&) { return updated; });
    if (!rebuilt) return;
    replaceComponent(index, *rebuilt, sectionKey);
  }
  emit changed();
}

void TemplateEditorController::updateChildProperty(const QString& key, const Json& value) {
  if (!selection_.hasChild() || !selection_.childPath || selection_.childPath->isEmpty()) return;
  const QString sectionKey = *selection_.section;
  const int index = *selection_.component;
  const TemplateComponent* root = rootAt(sectionKey, index);
  if (!root) return;
  const QList<int> parentPath = selection_.childPath->mid(0, selection_.childPath->size() - 1);
  const int last = selection_.childPath->last();
  const TemplateComponent* parent = componentAtPath(*root, parentPath);
  if (!parent || !editorInRange(last, parent->children.size())) return;
  TemplateComponent child = parent->children.at(last);
  Json props = denormalizeComponentProps(child.props);
  const bool custom = child.type == u"custom";
  if (custom) {
    const Json code = props.value(QStringLiteral("code"));
    if (!child.code && code.isString()) child.code = code.toString();
    const Json schema = props.value(QStringLiteral("propsSchema"));
    if ((!child.propsSchema || child.propsSchema->size() == 0) && schema.isObject()) child.propsSchema = schema;
    props.remove(QStringLiteral("code"));
    props.remove(QStringLiteral("propsSchema"));
  }
  const auto asText = [](const Json& v) { return v.isString() ? v.toString() : v.dumpString(); };
  if (key == u"title")
    child.title = value.isNull() ? std::nullopt : std::optional<QString>(asText(value));
  else if (custom && key == u"code")
    child.code = value.isNull() ? std::nullopt : std::optional<QString>(asText(value));
  else if (custom && key == u"propsSchema")
    child.propsSchema = value.isObject() ? std::optional<Json>(value) : std::nullopt;
  else if (value.isNull())
    props.remove(key);
  else
    props.set(key, value);
  child.props = normalizeComponentProps(props);
  const auto rebuilt = updateComponentAtPath(*root, parentPath, [&](const TemplateComponent& node) {
    TemplateComponent out = node;
    out.children[last] = child;
    return out;
  });
  if (!rebuilt) return;
  replaceComponent(index, *rebuilt, sectionKey);
  emit changed();
}

void TemplateEditorController::updateThemeProperty(const QString& key, const Json& value) {
  TemplateData data = data_;
  Json props = data.props;
  if (value.isNull())
    props.remove(key);
  else
    props.set(key, value);
  data.props = std::move(props);
  data_ = std::move(data);
  emit changed();
}

}  // namespace ravureda

#include "moc_template_editor_controller.cpp"
