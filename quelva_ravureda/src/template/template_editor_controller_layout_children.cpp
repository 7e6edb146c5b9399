/*
 * Edits the nested children of layout components on the page in view and carries them between
 * layouts, sections and slots. An edit first resolves its coordinates and builds the new root or
 * section lists as copies, and writes them only after its checks have passed, so an early return
 * leaves the template as it was. The moves that start from a child get it from takeLayoutChild and
 * place it elsewhere. A removal shifts later siblings down by one, so paths and positions counted
 * before it are corrected first. Most edits then select the result; the copy to another page and
 * the moves into a slot leave the selection alone and emit changed() themselves.
 */
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/template/template_editor_steps.h"

namespace ravureda {

using quelva::Json;
using namespace template_editor_steps;

// ---- layout children ------------------------------------------------------------------------

void TemplateEditorController::addChildToLayoutComponentAtPath(const QString& componentType,
                                                               std::optional<int> position, int layoutIndex,
                                                               const QString& sectionKey, int rootIndex,
                                                               const QList<int>& childPath) {
  // An empty childPath addresses the root itself, so the same code serves a root layout and one
  // nested at any depth.
  const TemplateComponent* root = rootAt(sectionKey, rootIndex);
  if (!root) return;
  const TemplateComponent* layout = componentAtPath(*root, childPath);
  if (!layout || !LayoutComponentTypes::isLayout(layout->type)) return;
  // Without a position the child goes to the end. The index is fixed here, outside the rebuild,
  // because the selection below needs the same number: a layout with 3 children and no position
  // gives 3, and childPath [1] then selects [1, 3].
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
  // Works on lists taken from the page, with the root already out of its section. Nothing is
  // stored until commitSections, so a target that turns out not to be a layout leaves the root
  // where it was.
  auto move = editorTakeRoot(*page, sourceSectionKey, sourceIndex, targetSectionKey, targetRootIndex);
  if (!move) return;
  EditorMoveLists& lists = move->lists;
  const TemplateComponent& moved = move->moved;
  TemplateComponentList& targetList = lists.target();
  // The index that came back with the lists serves the lookup, the write and the selection.
  // targetRootIndex was counted before the root was taken out and may be off by one within a
  // single section.
  const int rootIndex = move->targetIndex;
  const TemplateComponent* layout = componentAtPath(targetList.at(rootIndex), targetChildPath);
  if (!layout || !LayoutComponentTypes::isLayout(layout->type)) return;
  // layout points into targetList, so its size has to be read before the element is overwritten
  // below.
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

// Returns values and stores nothing: until the caller commits rootWithout, the child is still in
// the template, and a caller may give up at any point. The node at childPath is not tested for a
// layout type; having a child at childPosition is enough.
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
  // A taken child proves that the source section and its root exist, which is why neither is
  // tested again here.
  TemplateComponentList sourceList = sectionData(sourceSectionKey)->components;
  // The shortened root goes into the list before the move lists are built from it. In the other
  // order, a move within one section would insert the child and still keep it in its old layout.
  sourceList[sourceRootIndex] = *rebuilt;
  EditorMoveLists lists = editorMoveListsCreating(*page, sourceSectionKey, targetSectionKey, std::move(sourceList));
  // The source root stays in its section, so the number of roots before the insertion is unchanged
  // and targetPosition needs no shift, even when both sections are the same.
  const int at = editorClamp(targetPosition, lists.target().size());
  lists.target().insert(at, moved);
  commitSections(lists.writes());
  selectComponent(targetLayoutIndex, targetSectionKey, at);
}

void TemplateEditorController::moveChildWithinLayoutRootAtPath(int childPosition, const QList<int>& sourceChildPath,
                                                               int layoutIndex, int rootIndex,
                                                               const QString& sectionKey, int targetPosition,
                                                               const QList<int>& targetChildPath) {
  // Removal and insertion both happen inside one root: the second rebuild starts from the root
  // without the child, and only its result is stored.
  const auto taken = takeLayoutChild(sectionKey, rootIndex, sourceChildPath, childPosition);
  if (!taken) return;
  const TemplateComponent& moved = taken->child;
  const TemplateComponent* removed = &taken->rootWithout;
  // The target path as it read before the removal.
  QList<int> targetPath = targetChildPath;
  // Only a target path that runs through the source layout is affected by the removal, and only in
  // its step at this depth. With sourceChildPath [0] and childPosition 1, target [0, 3] becomes
  // [0, 2], [0, 0] stays, and [0, 1] is the moved child itself, which cannot be put inside itself.
  const qsizetype depth = sourceChildPath.size();
  if (targetPath.size() > depth && targetPath.mid(0, depth) == sourceChildPath) {
    int& step = targetPath[depth];
    if (step == childPosition) return;  // the target lies inside the moved child
    if (step > childPosition) --step;
  }
  // The corrected path is valid only in the root without the child, so it must be looked up there
  // and not in the stored root.
  const TemplateComponent* target = componentAtPath(*removed, targetPath);
  if (!target || !LayoutComponentTypes::isLayout(target->type)) return;
  int position = targetPosition;
  // Within the same layout the target position was counted with the child still in place. Moving
  // child 0 of A, B, C to position 2 inserts at 1 of B, C and gives B, A, C.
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
  // Set inside the rebuild, where the list without the child is at hand, and read again for the
  // selection once the rebuild has run.
  int at = 0;
  const auto rebuilt = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& node) {
    TemplateComponent out = node;
    // takeAt needs a valid index; the range test above was made on this same node, so it holds
    // here.
    const TemplateComponent moved = out.children.takeAt(childPosition);
    // targetPosition counts in the list before the removal, so a move forward loses one. With A,
    // B, C, D, moving 0 to 3 inserts at 2 and gives B, C, A, D; moving 3 to 1 inserts at 1 and
    // gives A, D, B, C.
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
  // The selection goes up to the root component, however deep the child was. Its old path would
  // now name the next sibling: after removing child 1 of 3, index 1 is the former child 2.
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
  // The clone draws new ids from the controller's counter, so it is made only after the
  // coordinates have been accepted. Inserting the child as it is would put the same ids into the
  // template twice.
  const TemplateComponent copy = cloneComponentWithNewIds(layout->children.at(childPosition));
  const auto rebuilt = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& node) {
    return editorChildInserted(node, childPosition + 1, copy);
  });
  if (!rebuilt) return;
  replaceComponent(rootIndex, *rebuilt, sectionKey);
  QList<int> selected = childPath;
  // The copy sits directly after its original and becomes the selection. No clamp is needed, since
  // childPosition is at most size - 1 and the insertion index therefore at most size.
  selected.append(childPosition + 1);
  selectChildPath(layoutIndex, sectionKey, rootIndex, selected);
}

void TemplateEditorController::copyLayoutChildToOtherPageSection(int childPosition, const QList<int>& childPath,
                                                                 int rootIndex, const QString& sectionKey,
                                                                 const QString& targetPageId,
                                                                 const QString& targetSectionKey) {
  const TemplateComponent* root = rootAt(sectionKey, rootIndex);
  if (!root) return;
  // The child's own path is its layout's path plus its position, so [0] and 2 give [0, 2], and one
  // lookup covers both the layout and the range of the position.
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
  // With an empty slot path the slot belongs to the target root itself.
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
  // For a move within one section the second list stays empty, and target() has to give the source
  // list, which already lacks the child. Removal and insertion then land in one list, and
  // targetRootIndex still fits because no root was removed.
  EditorMoveLists lists{sourceSectionKey, targetSectionKey, std::move(sourceList),
                        sameSection ? TemplateComponentList() : targetSection->components};
  TemplateComponentList& targetList = lists.target();
  if (!editorInRange(targetRootIndex, targetList.size())) return;
  const TemplateComponent& targetRoot = targetList.at(targetRootIndex);
  const TemplateComponent* owner = componentAtSlotPath(targetRoot, slotPath);
  // A full slot ends the move before anything is committed, so the child stays in its layout and
  // is not lost.
  if (!owner || slotIsFull(*owner, slotKey)) return;
  // The right side is evaluated before targetList is written, so targetRoot can still be read
  // there. The assignment replaces that element; neither targetRoot nor owner may be relied on for
  // the old component afterwards.
  targetList[targetRootIndex] = updateComponentAtSlotPath(targetRoot, slotPath, [&](const TemplateComponent& at) {
    return editorSlotInserted(at, slotKey, slotPosition, moved);
  });
  commitSections(lists.writes());
  // commitSections is silent, so the change is announced here, after both sections are in place.
  emit changed();
}

}  // namespace ravureda
