/*
 * Builds the changed copies that the editor's writes are made of. Slot changes share one path:
 * editorSlotList reads the list, the step alters it, and editorWithSlotList puts it into a copy of
 * the owner. The move helpers take a component out of its list first and then give the target as
 * it reads afterwards. Positions for slot insertion are clamped, while those for removal must
 * already be in range.
 */
#include "quelva_ravureda/src/template/template_editor_steps.h"

#include <algorithm>
#include <utility>

namespace ravureda::template_editor_steps {

// The length itself is allowed, since inserting there appends: for length 3, -2 gives 0 and 7
// gives 3.
int editorClamp(int position, qsizetype length) { return std::clamp(position, 0, int(length)); }

// Here the length is excluded, as the index must name an existing element; an empty list has none.
bool editorInRange(int index, qsizetype length) { return index >= 0 && index < length; }

TemplateComponentList editorSlotList(const TemplateComponent& owner, const QString& slotKey) {
  // An owner without slots and an unknown key both read as an empty list, so a first insertion
  // needs no special case.
  if (!owner.slotComponents) return {};
  const TemplateComponentList* list = owner.slotComponents->find(slotKey);
  return list ? *list : TemplateComponentList();
}

TemplateComponent editorWithSlotList(TemplateComponent owner, const QString& slotKey, TemplateComponentList list) {
  // The map starts from the owner's present slots, or empty when it has none, so the other keys
  // survive.
  TemplateSlots slotMap = owner.slotComponents.value_or(TemplateSlots());
  slotMap.insert(slotKey, std::move(list));
  owner.slotComponents = std::move(slotMap);
  return owner;
}

TemplateComponent editorSlotRemoved(const TemplateComponent& owner, const QString& slotKey, int position) {
  TemplateComponentList list = editorSlotList(owner, slotKey);
  // position must be in range; it is neither tested nor clamped here.
  list.removeAt(position);
  return editorWithSlotList(owner, slotKey, std::move(list));
}

TemplateComponent editorSlotInserted(const TemplateComponent& owner, const QString& slotKey, int position,
                                     const TemplateComponent& element) {
  TemplateComponentList list = editorSlotList(owner, slotKey);
  list.insert(editorClamp(position, list.size()), element);
  return editorWithSlotList(owner, slotKey, std::move(list));
}

TemplateComponent editorChildRemoved(const TemplateComponent& node, int position) {
  TemplateComponent out = node;
  // Unlike slot insertion, the two child steps use the position as given, so it must fit the list.
  out.children.removeAt(position);
  return out;
}

TemplateComponent editorChildInserted(const TemplateComponent& node, int position, const TemplateComponent& child) {
  TemplateComponent out = node;
  out.children.insert(position, child);
  return out;
}

EditorMoveLists editorMoveListsCreating(const TemplatePage& page, const QString& sourceKey, const QString& targetKey,
                                        TemplateComponentList source) {
  const bool same = sourceKey == targetKey;
  return {sourceKey, targetKey, std::move(source),
          same ? TemplateComponentList() : page.sections.value(targetKey).value_or(TemplateSectionData()).components};
}

std::optional<EditorRootMove> editorTakeRoot(const TemplatePage& page, const QString& sourceKey, int sourceIndex,
                                             const QString& targetKey, int targetIndex) {
  const TemplateSectionData* source = page.sections.find(sourceKey);
  const TemplateSectionData* target = page.sections.find(targetKey);
  if (!source || !target || !editorInRange(sourceIndex, source->components.size())) return std::nullopt;
  const bool same = sourceKey == targetKey;
  // Compared before the shift, while both indexes still count the same list.
  if (same && sourceIndex == targetIndex) return std::nullopt;
  TemplateComponentList sourceList = source->components;
  TemplateComponent moved = sourceList.takeAt(sourceIndex);
  // Within one section, taking root 0 out to go into root 2 turns the target into 1.
  EditorRootMove move{{sourceKey, targetKey, std::move(sourceList), same ? TemplateComponentList() : target->components},
                      std::move(moved),
                      same && sourceIndex < targetIndex ? targetIndex - 1 : targetIndex};
  // The target index is tested after the shift, against the list it will be used on: with two
  // roots left, 0 and 1 pass.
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
  // Keeps at() within the path. An empty prefix and an equal path both count as a match.
  if (path.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i)
    if (!(path.at(i) == prefix.at(i))) return false;
  return true;
}

}  // namespace ravureda::template_editor_steps
