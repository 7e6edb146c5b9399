/*
 * Changes single properties of the selected component, of a selected layout child and of the
 * template itself. A component edit expands the stored props with their shared defaults, changes
 * one key, strips the defaults again and rebuilds the root around the new component before storing
 * it. Some keys are fields of the component and not props, mostly for the "custom" type. The
 * target is found through the selection, whose coordinates must still resolve, otherwise nothing
 * is changed or emitted.
 */
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/template/template_editor_steps.h"

namespace ravureda {

using quelva::Json;
using namespace template_editor_steps;

namespace {

// The slots value an AI edit sends: slot key to a list of component objects.
TemplateSlots editorSlotsFromJson(const Json& value) {
  // The result replaces a component's slots as a whole. A key whose value is not a list is
  // dropped, an empty list stays as an empty slot, and skipped elements leave no gap: an object, a
  // number and an object become components 0 and 1.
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

}  // namespace

// ---- properties -------------------------------------------------------------------------

Json TemplateEditorController::denormalizeComponentProps(const Json& props) const {
  // Props that are not an object count as empty, so callers can set keys on the result.
  // "responsive" is filled in only when the schema shares it and the key is absent; a stored
  // value, even a partial one, is kept.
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
  // The counterpart of denormalizeComponentProps: an all-true "responsive" is left out of the
  // stored props, so editing another property does not add it to the component.
  Json out = Json::object();
  for (const QString& key : props.keys()) {
    const Json value = props.value(key);
    if (!isDefaultSharedPropValue(key, value)) out.set(key, value);
  }
  return out;
}

bool TemplateEditorController::isDefaultSharedPropValue(const QString& key, const Json& value) {
  if (key != u"responsive" || !value.isObject()) return false;
  // All four sizes must be present and true. {"sm": true} alone is not the default and is kept, as
  // is a set with one size false.
  for (const char* size : {"sm", "md", "lg", "xl"}) {
    const Json flag = value.value(QString::fromLatin1(size));
    if (!flag.isBool() || !flag.toBool()) return false;
  }
  return true;
}

TemplateComponent TemplateEditorController::applyPropertyUpdate(const TemplateComponent& component, const QString& key,
                                                                const Json& value) const {
  // Works on a copy and stores nothing; the caller puts the result into the tree.
  TemplateComponent out = component;
  Json props = denormalizeComponentProps(component.props);
  const bool custom = component.type == u"custom";
  if (custom) {
    const Json code = props.value(QStringLiteral("code"));
    // An existing field wins over the prop of the same name, and an empty propsSchema object
    // counts as absent. The props are removed afterwards, so that the value lives in one place
    // only.
    if (!out.code && code.isString()) out.code = code.toString();
    const Json schema = props.value(QStringLiteral("propsSchema"));
    if ((!out.propsSchema || out.propsSchema->size() == 0) && schema.isObject()) out.propsSchema = schema;
    for (const char* moved : {"code", "propsSchema", "slotsLayout"}) props.remove(QString::fromLatin1(moved));
  }
  // Text fields take any JSON value: a string as it is, anything else as its JSON text, so the
  // number 42 becomes "42". Null is handled before this is called.
  const auto asText = [](const Json& v) { return v.isString() ? v.toString() : v.dumpString(); };
  // "title" is a field on every type. The other names below are fields only on "custom"; on a
  // "grid", for example, "slots" falls through and is set as an ordinary prop.
  if (key == u"title") {
    out.title = value.isNull() ? std::nullopt : std::optional<QString>(asText(value));
  } else if (custom && key == u"code") {
    out.code = value.isNull() ? std::nullopt : std::optional<QString>(asText(value));
  } else if (custom && key == u"propsSchema") {
    // Anything but an object clears the schema, whereas for "slots" and "slotsLayout" only null
    // clears and other non-objects leave the field unchanged.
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
  // Runs whichever key was changed. Setting "responsive" to true for all four sizes therefore
  // removes the prop from storage, and denormalizing brings it back.
  out.props = normalizeComponentProps(props);
  return out;
}

void TemplateEditorController::updateComponentProperty(const QString& key, const Json& value) {
  if (!selection_.layout || !selection_.section || !selection_.component) return;
  const QString sectionKey = *selection_.section;
  const int index = *selection_.component;
  const TemplateComponent* root = rootAt(sectionKey, index);
  if (!root) return;
  // A non-empty slot path is tried first, then the root when there is no child path, then the
  // layout child. An empty path counts as none.
  if (selection_.slotPath && !selection_.slotPath->isEmpty()) {
    const TemplateComponent* target = componentAtSlotPath(*root, *selection_.slotPath);
    if (!target) return;
    const TemplateComponent updated = applyPropertyUpdate(*target, key, value);
    // The rebuild ignores the node it is given, because updated was already made from the node at
    // this same path.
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
  // hasChild() guarantees the section and component read below, but a slot child satisfies it too,
  // so the layout path is tested separately.
  if (!selection_.hasChild() || !selection_.childPath || selection_.childPath->isEmpty()) return;
  const QString sectionKey = *selection_.section;
  const int index = *selection_.component;
  const TemplateComponent* root = rootAt(sectionKey, index);
  if (!root) return;
  // The child is replaced through its parent: path [2, 0, 1] splits into parent [2, 0] and index
  // 1, and [1] into an empty path, the root, and index 1.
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
    // Only these two leave the props here. "slotsLayout", "slots" and "slotsSchema" remain
    // ordinary props on this route, unlike in applyPropertyUpdate.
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
    // The index was checked against this same parent above; the siblings are kept as they are.
    out.children[last] = child;
    return out;
  });
  if (!rebuilt) return;
  replaceComponent(index, *rebuilt, sectionKey);
  emit changed();
}

void TemplateEditorController::updateThemeProperty(const QString& key, const Json& value) {
  // The template's own props are stored as given, without the expanding and stripping that
  // component props go through, and no selection is needed. Null for a key that is not set still
  // emits.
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
