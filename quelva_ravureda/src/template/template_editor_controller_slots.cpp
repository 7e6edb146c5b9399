/*
 * Edits the component lists of a page's sections and the slots nested in those components. The
 * methods look the data up through rootAt, sectionData or pageData, return early when the source
 * does not resolve, and change a copy rather than the list they looked up. The copy goes back
 * whole through commitSections, or through replaceComponent when one root changed in place. The
 * write comes first, then changed() or a new selection, so that whoever reacts finds the new data.
 * For slots, updateComponentAtSlotPath yields a new root in which the slot's owner was replaced by
 * the result of a step function.
 */
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/template/template_editor_steps.h"

namespace ravureda {

using quelva::Json;
using namespace template_editor_steps;

// ---- root components and slots -----------------------------------------------------------

void TemplateEditorController::removeComponent(const QString& sectionKey, int componentIndex) {
  const TemplateSectionData* section = sectionData(sectionKey);
  // A key without a section or an index outside the list ends here, so removeAt below gets a valid
  // position.
  if (!section || !editorInRange(componentIndex, section->components.size())) return;
  // The section is read through a const pointer; the removal happens on this copy and reaches the
  // page through commitSections.
  TemplateComponentList list = section->components;
  list.removeAt(componentIndex);
  commitSections({{sectionKey, list}});
  emit changed();
}

void TemplateEditorController::duplicateComponent(int layoutIndex, const QString& sectionKey, int componentIndex) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  // New ids keep the copy distinct from its original, which stays in the same section.
  const TemplateComponent copy = cloneComponentWithNewIds(*root);
  // rootAt has just found a component under this key, so the section exists and is not tested
  // again.
  TemplateComponentList list = sectionData(sectionKey)->components;
  // The copy goes right behind its original: index 1 of three components gives position 2, and
  // index 2 gives 3, which appends.
  list.insert(editorClamp(componentIndex + 1, list.size()), copy);
  commitSections({{sectionKey, list}});
  // The copy sits one place behind the original, in the same section. The method ends in select
  // and emits no changed() itself.
  TemplateSelection selection = editorSelectionOf(layoutIndex, sectionKey, componentIndex + 1);
  select(std::move(selection));
}

void TemplateEditorController::copyRootComponentToOtherPageSection(int componentIndex, const QString& sectionKey,
                                                                   const QString& targetPageId,
                                                                   const QString& targetSectionKey) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  // The source section is not written here; the clone alone is handed on, and the target is found
  // by its page id and section key.
  const TemplateComponent copy = cloneComponentWithNewIds(*root);
  appendClonedComponentToPageSection(copy, targetPageId, targetSectionKey);
  emit changed();
}

void TemplateEditorController::removeComponentFromSlot(const QString& sectionKey, int indexInSlot,
                                                       const QString& slotKey, int componentIndex) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root || !root->slotComponents) return;
  const TemplateComponentList* slot = root->slotComponents->find(slotKey);
  // The index is tested against the slot's list, not the section's; componentIndex has already
  // been resolved by rootAt.
  if (!slot || !editorInRange(indexInSlot, slot->size())) return;
  TemplateComponentList list = *slot;
  list.removeAt(indexInSlot);
  // The root's other slots are kept. Taking out the last child leaves the slot key in the map with
  // an empty list.
  const TemplateComponent rebuilt = editorWithSlotList(*root, slotKey, std::move(list));
  replaceComponent(componentIndex, rebuilt, sectionKey);
  emit changed();
}

void TemplateEditorController::removeComponentFromSlotAtPath(const QList<SlotPathSegment>& slotPath,
                                                             const QString& sectionKey, int componentIndex) {
  // An empty path names the root itself, which is no slot child.
  if (slotPath.isEmpty()) return;
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  if (!root) return;
  // With one segment the slot's owner is the root, so the simpler method does the work. It emits
  // changed() itself, hence the return.
  if (slotPath.size() == 1) {
    removeComponentFromSlot(sectionKey, slotPath.first().index, slotPath.first().slotKey, componentIndex);
    return;
  }
  // The leading segments lead to the owner, the last one names the slot and the index in it. For
  // the path (a, 0), (b, 2) the owner is child 0 of slot a, and its slot b loses child 2.
  const QList<SlotPathSegment> parentPath = slotPath.mid(0, slotPath.size() - 1);
  const SlotPathSegment last = slotPath.last();
  const TemplateComponent* parent = componentAtSlotPath(*root, parentPath);
  if (!parent || !parent->slotComponents) return;
  const TemplateComponentList* slot = parent->slotComponents->find(last.slotKey);
  // editorSlotRemoved does not check its position, so the range has to be tested before the
  // rebuild.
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
  // The last segment gives the slot and the place of the original; what precedes it is the path to
  // the owner, empty for a direct child of the root.
  const SlotPathSegment last = slotPath.last();
  const QList<SlotPathSegment> parentPath = slotPath.mid(0, slotPath.size() - 1);
  // The write and its changed() are left to addComponentToSlotAtPath. Duplicating child 1 puts the
  // copy at 2 and moves the former child 2 to 3.
  addComponentToSlotAtPath(parentPath, sectionKey, last.index + 1, last.slotKey, componentIndex, copy);
  TemplateSelection selection = editorSelectionOf(layoutIndex, sectionKey, componentIndex);
  // The copy's path differs from the original's in the last index alone. It is built from local
  // values, since root and addressed were looked up before the write.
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
  // The original stays in its slot, so the clone needs ids of its own.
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
  // The slot's limit is tested on the owner at the end of the path, which is the root when
  // parentPath is empty.
  if (!parent || slotIsFull(*parent, slotKey)) return;
  // Without a ready component or a type there is nothing to insert. Given both, the component wins
  // and the type is ignored.
  if (!component && !componentType) return;
  // Made after the checks, so a refused call creates no component.
  const TemplateComponent element = component ? *component : newComponent(*componentType);
  // position is passed on unchecked because editorSlotInserted clamps it.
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
  // A section the page lacks reads as an empty list, so its first component can be added the same
  // way as later ones.
  TemplateComponentList list = page->sections.value(sectionKey).value_or(TemplateSectionData()).components;
  list.append(newComponent(componentType));
  // Taken after the append: three components become four, and the new one is at 3.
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
  // Taken out before the target list is chosen, so that within one section the insertion works on
  // the shortened list.
  const TemplateComponent moved = sourceList.takeAt(sourceIndex);
  EditorMoveLists lists = editorMoveListsCreating(*page, sourceSectionKey, targetSectionKey, std::move(sourceList));
  const bool same = lists.sameSection();
  // targetPosition counts places as they were before the removal. In A B C D, moving index 0 to
  // position 3 becomes 2 in B C D and gives B C A D, with A still before D. Moving index 3 to 1
  // needs no shift and gives A D B C.
  const int wanted = same && sourceIndex < targetPosition ? targetPosition - 1 : targetPosition;
  // Clamped after the shift and against the list without the component; the clamped value is also
  // the one selected below.
  const int position = editorClamp(wanted, lists.target().size());
  lists.target().insert(position, moved);
  // One commit carries both sections of a move between sections, so no write in between leaves the
  // component in both or in neither.
  commitSections(lists.writes());
  // Within one section the source's layout index is kept and the target's is ignored.
  selectComponent(same ? sourceLayoutIndex : targetLayoutIndex, targetSectionKey, position);
}

void TemplateEditorController::insertComponentIntoSection(const QString& componentType, int targetPosition,
                                                          int layoutIndex, const QString& sectionKey) {
  const TemplatePage* page = pageData();
  if (!page) return;
  TemplateComponentList list = page->sections.value(sectionKey).value_or(TemplateSectionData()).components;
  // For a list of two, -4 becomes 0 and 9 becomes 2. The selection uses this value too, so it
  // points at the component's real place.
  const int position = editorClamp(targetPosition, list.size());
  list.insert(position, newComponent(componentType));
  commitSections({{sectionKey, list}});
  selectComponent(layoutIndex, sectionKey, position);
}

void TemplateEditorController::moveComponentIntoSlot(const QString& sourceSectionKey, int sourceIndex,
                                                     const QString& targetSectionKey, int targetComponentIndex,
                                                     const QString& slotKey, int position) {
  // The empty path makes the target root itself the owner of the slot.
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
  // This index already allows for the removal: root 1 moved into root 3 of the same section finds
  // its target at 2.
  const int targetIndex = move->targetIndex;
  // The owner is looked up in the lists after the removal. They are copies, so returning here
  // leaves the page as it was, moved component included.
  const TemplateComponent* owner = componentAtSlotPath(targetList.at(targetIndex), slotPath);
  if (!owner || slotIsFull(*owner, slotKey)) return;
  // position needs no shift, because the component left a section's list and not the slot it
  // enters.
  targetList[targetIndex] = updateComponentAtSlotPath(
      targetList.at(targetIndex), slotPath,
      [&](const TemplateComponent& at) { return editorSlotInserted(at, slotKey, position, moved); });
  commitSections(lists.writes());
  emit changed();
}

void TemplateEditorController::addComponentToSlot(const QString& componentType, const QString& sectionKey,
                                                  int componentIndex, const QString& slotKey, int position) {
  const TemplateComponent* root = rootAt(sectionKey, componentIndex);
  // The full slot is refused before newComponent runs. The owner here is the root; deeper slots go
  // through addComponentToSlotAtPath.
  if (!root || slotIsFull(*root, slotKey)) return;
  replaceComponent(componentIndex, editorSlotInserted(*root, slotKey, position, newComponent(componentType)),
                   sectionKey);
  emit changed();
}

void TemplateEditorController::moveSlotChild(const QString& sourceSectionKey, int sourceComponentIndex,
                                             const QString& sourceSlotKey, int sourcePosition,
                                             const QString& targetSectionKey, int targetComponentIndex,
                                             const QString& targetSlotKey, int targetPosition) {
  // Two empty paths: both slots belong directly to root components.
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
  // Copied out now, because the source root rebuilt below no longer holds the child.
  const TemplateComponent moved = sourceSlot->at(sourcePosition);

  // The target's coordinates as they read before the child was taken out.
  const bool sameSection = sourceSectionKey == targetSectionKey;
  // Taking the child out can shift the target's coordinates within one root alone. Other roots
  // keep their own slots, and the section's list keeps its length.
  const bool sameRoot = sameSection && sourceComponentIndex == targetComponentIndex;
  int position = targetPosition;
  QList<SlotPathSegment> targetPath = targetSlotPath;
  if (sameRoot) {
    const bool sameList = sourceSlotPath == targetSlotPath && sourceSlotKey == targetSlotKey;
    // Moving child 0 of A B C D to position 3 becomes position 2 in B C D and gives B C A D.
    if (sameList && position > sourcePosition) --position;
    // The target path needs a change when it runs through the very list the child leaves. With the
    // child at index 1 of the root's slot a, the target path (a, 3), (b, 0) becomes (a, 2), (b,
    // 0), while (a, 0), (b, 0) stays. The size test comes first, so that at() has a segment to
    // read.
    if (targetPath.size() > sourceSlotPath.size() && editorPathStartsWith(targetPath, sourceSlotPath) &&
        targetPath.at(sourceSlotPath.size()).slotKey == sourceSlotKey) {
      SlotPathSegment& step = targetPath[sourceSlotPath.size()];
      if (step.index == sourcePosition) return;  // the target lies inside the moved child
      if (step.index > sourcePosition) --step.index;
    }
  }

  // The removal comes before the insertion, and the shifted coordinates above are valid for this
  // rebuilt root alone.
  const TemplateComponent rebuiltSource = updateComponentAtSlotPath(
      *sourceRoot, sourceSlotPath,
      [&](const TemplateComponent& owner) { return editorSlotRemoved(owner, sourceSlotKey, sourcePosition); });
  // The root is replaced in its place, so the indexes of all roots hold and targetComponentIndex
  // needs no shift.
  TemplateComponentList sourceList = sectionData(sourceSectionKey)->components;
  sourceList[sourceComponentIndex] = rebuiltSource;

  const TemplateSectionData* targetSection = page->sections.find(targetSectionKey);
  // The child goes into an existing component, so a missing target section ends the move instead
  // of being made.
  if (!targetSection) return;
  // In one section the second list stays empty and target() gives the source list with the child
  // already gone, so the insertion builds on the removal instead of undoing it.
  EditorMoveLists lists{sourceSectionKey, targetSectionKey, std::move(sourceList),
                        sameSection ? TemplateComponentList() : targetSection->components};
  TemplateComponentList& targetList = lists.target();
  if (!editorInRange(targetComponentIndex, targetList.size())) return;
  const TemplateComponent& targetRoot = targetList.at(targetComponentIndex);
  // Tests the shifted path against the tree after the removal. Nothing is committed yet, so a path
  // that leads nowhere leaves the child where it was.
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
  // root still points at the component as held; the version without the child goes into the copied
  // list, at the same index.
  sourceList[sourceComponentIndex] = updateComponentAtSlotPath(*root, sourceSlotPath, [&](const TemplateComponent& at) {
    return editorSlotRemoved(at, sourceSlotKey, sourcePosition);
  });
  // A target section the page lacks starts here as an empty list and is written with the child in
  // it.
  EditorMoveLists lists = editorMoveListsCreating(*page, sourceSectionKey, targetSectionKey, std::move(sourceList));
  // No shift is needed even within one section, since the root list does not get shorter when a
  // slot child leaves. A child of root 0 moved to position 1 lands right behind that root.
  lists.target().insert(editorClamp(targetPosition, lists.target().size()), moved);
  commitSections(lists.writes());
  emit changed();
}

}  // namespace ravureda
