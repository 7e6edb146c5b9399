/*
 * Decides whether a dragged component may land on a target, and turns an accepted drop into one
 * call on the template editor controller. The payload's type says where the component comes from:
 * new, a section, a layout component's child or a slot. The target is a slot, a layout component
 * or a plain section position. DropHandler does not ask DragDropValidator itself, so canAccept()
 * has to be consulted before handleDrop(). DragDropSession separately counts the drags in progress
 * and announces each change.
 */
#include "quelva_ravureda/src/template/drag_drop.h"

#include "quelva_ravureda/src/template/template_editor_controller.h"

namespace ravureda {

namespace {

// An absent path equals only another absent path; absent and empty count as different here, unlike
// in dropPathGiven().
bool dropSamePaths(const std::optional<QList<SlotPathSegment>>& a, const std::optional<QList<SlotPathSegment>>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// Absent and empty both mean a slot directly on the component, not a nested one.
bool dropPathGiven(const std::optional<QList<SlotPathSegment>>& path) { return path && !path->isEmpty(); }

}  // namespace

bool DragDropValidator::canAccept(const AnyDragPayload& payload, const DropTargetInfo& target) {
  // slotFull counts only when the target is a slot; for others it is ignored.
  const bool fullSlot = target.isSlotTarget() && target.slotFull;
  if (std::holds_alternative<NewComponentPayload>(payload)) return !fullSlot;
  if (const auto* root = std::get_if<SectionComponentPayload>(&payload)) {
    if (fullSlot) return false;
    const bool sameSection = target.sectionKey == root->sectionKey;
    // Refuses a drop that would leave the component where it is: component 2 at insert index 2 of
    // its own section is refused, at index 3 accepted.
    if (!target.isSlotTarget() && !target.isLayoutTarget() && sameSection && target.insertIndex == root->componentIndex)
      return false;
    // A layout component must not land inside itself. Comparing the root index is enough, whatever
    // the depth of gridPath.
    if (target.isLayoutTarget() && sameSection && target.gridComponentIndex == root->componentIndex) return false;
    return true;
  }
  if (const auto* child = std::get_if<GridChildPayload>(&payload)) {
    if (fullSlot) return false;
    // Only the child's exact present place is refused; another index or path in the same layout
    // component is accepted.
    if (target.isLayoutTarget() && target.sectionKey == child->sectionKey &&
        target.gridComponentIndex == child->componentIndex && target.gridPath == child->gridPath &&
        target.gridInsertIndex == child->childIndex)
      return false;
    return true;
  }
  // Whatever the tests above leave is taken for a slot child; std::get throws if the variant holds
  // something else.
  const auto& slotChild = std::get<SlotChildPayload>(payload);
  if (!target.isSlotTarget()) return true;
  const bool ownSlot = target.sectionKey == slotChild.sectionKey &&
                       target.slotComponentIndex == slotChild.componentIndex && target.slotKey == slotChild.slotKey &&
                       dropSamePaths(target.slotPath, slotChild.slotPath);
  // Moving within its own slot adds nothing, so slotFull does not matter here: in a full slot
  // child 0 may go to index 2, but not to index 0.
  if (ownSlot) return target.slotInsertIndex != slotChild.childIndex;
  return !target.slotFull;
}

// Slot targets are split off first; the rest divides by payload and then by layout or section.
// Missing insert indexes become 0, the front, except that a new component's gridInsertIndex is
// passed on as it is.
void DropHandler::handleDrop(const AnyDragPayload& payload, const DropTargetInfo& target) {
  if (target.isSlotTarget()) {
    dropIntoSlot(payload, target);
    return;
  }
  // The layout branches dereference gridComponentIndex and gridPath unchecked, so a layout target
  // must carry both.
  const bool layout = target.isLayoutTarget();
  if (const auto* fresh = std::get_if<NewComponentPayload>(&payload)) {
    if (layout)
      controller_.addChildToLayoutComponentAtPath(fresh->componentType, target.gridInsertIndex, target.layoutIndex,
                                                  target.sectionKey, *target.gridComponentIndex, *target.gridPath);
    else
      controller_.insertComponentIntoSection(fresh->componentType, target.insertIndex.value_or(0), target.layoutIndex,
                                             target.sectionKey);
    return;
  }
  if (const auto* root = std::get_if<SectionComponentPayload>(&payload)) {
    if (layout)
      controller_.moveComponentIntoLayoutComponentAtPath(
          root->sectionKey, root->componentIndex, target.gridInsertIndex.value_or(0), *target.gridPath,
          *target.gridComponentIndex, target.layoutIndex, target.sectionKey);
    else
      controller_.moveComponent(root->layoutIndex, root->sectionKey, root->componentIndex, target.layoutIndex,
                                target.sectionKey, target.insertIndex.value_or(0));
    return;
  }
  if (const auto* child = std::get_if<GridChildPayload>(&payload)) {
    const bool sameRoot =
        layout && target.sectionKey == child->sectionKey && target.gridComponentIndex == child->componentIndex;
    // The same path in the same layout component is a reorder, and another path there is a move
    // within the root. A different component or a plain section takes the child out.
    if (sameRoot && *target.gridPath == child->gridPath)
      controller_.reorderChildAtPath(child->childIndex, target.layoutIndex, child->gridPath, child->componentIndex,
                                     child->sectionKey, target.gridInsertIndex.value_or(0));
    else if (sameRoot)
      controller_.moveChildWithinLayoutRootAtPath(child->childIndex, child->gridPath, target.layoutIndex,
                                                  child->componentIndex, child->sectionKey,
                                                  target.gridInsertIndex.value_or(0), *target.gridPath);
    else
      // A layout target has no insert index: the child goes first in its section.
      controller_.moveChildOutOfLayoutComponentAtPath(child->childIndex, child->sectionKey, child->gridPath,
                                                      child->componentIndex, target.insertIndex.value_or(0),
                                                      target.layoutIndex, target.sectionKey);
    return;
  }
  const auto& slotChild = std::get<SlotChildPayload>(payload);
  // An absent slotPath is passed as an empty list, which stands for a slot directly on the
  // component.
  controller_.moveComponentOutOfSlot(slotChild.sectionKey, slotChild.componentIndex,
                                     slotChild.slotPath.value_or(QList<SlotPathSegment>()), slotChild.slotKey,
                                     slotChild.childIndex, target.sectionKey, target.insertIndex.value_or(0));
}

// The target must carry slotKey and slotComponentIndex, which are dereferenced unchecked. Whether
// the slot is full is not looked at here.
void DropHandler::dropIntoSlot(const AnyDragPayload& payload, const DropTargetInfo& target) {
  const int position = target.slotInsertIndex.value_or(0);
  const QString& slotKey = *target.slotKey;
  const int owner = *target.slotComponentIndex;
  // Chooses between the controller's two families of calls: a target path with at least one
  // segment goes to the AtPath variant, an absent or empty one to the plain variant.
  const bool nested = dropPathGiven(target.slotPath);
  const QList<SlotPathSegment> path = target.slotPath.value_or(QList<SlotPathSegment>());
  if (const auto* fresh = std::get_if<NewComponentPayload>(&payload)) {
    if (nested)
      controller_.addComponentToSlotAtPath(path, target.sectionKey, position, slotKey, owner, std::nullopt,
                                           fresh->componentType);
    else
      controller_.addComponentToSlot(fresh->componentType, target.sectionKey, owner, slotKey, position);
    return;
  }
  if (const auto* root = std::get_if<SectionComponentPayload>(&payload)) {
    if (nested)
      controller_.moveComponentIntoSlotAtPath(root->sectionKey, root->componentIndex, target.sectionKey, owner, path,
                                              slotKey, position);
    else
      controller_.moveComponentIntoSlot(root->sectionKey, root->componentIndex, target.sectionKey, owner, slotKey,
                                        position);
    return;
  }
  if (const auto* child = std::get_if<GridChildPayload>(&payload)) {
    if (nested)
      controller_.moveGridChildIntoSlotAtPath(child->childIndex, child->sectionKey, child->gridPath,
                                              child->componentIndex, target.sectionKey, position, slotKey, owner, path);
    else
      controller_.moveGridChildIntoSlot(child->childIndex, child->sectionKey, child->gridPath, child->componentIndex,
                                        target.sectionKey, position, slotKey, owner);
    return;
  }
  const auto& slotChild = std::get<SlotChildPayload>(payload);
  // The plain call takes no paths, so one nested end is enough to need the other. From an unnested
  // slot into a nested one, the source path goes along as an empty list.
  if (nested || dropPathGiven(slotChild.slotPath))
    controller_.moveSlotChildToSlotAtPath(slotChild.sectionKey, slotChild.componentIndex,
                                          slotChild.slotPath.value_or(QList<SlotPathSegment>()), slotChild.slotKey,
                                          slotChild.childIndex, target.sectionKey, owner, path, slotKey, position);
  else
    controller_.moveSlotChild(slotChild.sectionKey, slotChild.componentIndex, slotChild.slotKey, slotChild.childIndex,
                              target.sectionKey, owner, slotKey, position);
}

void DragDropSession::startDrag() {
  ++count_;
  emit countChanged(count_);
}

void DragDropSession::endDrag() {
  // An end without a matching start is ignored and emits nothing, so the count never drops below
  // zero: one start and two ends announce 1 and then 0.
  if (count_ == 0) return;
  --count_;
  emit countChanged(count_);
}

}  // namespace ravureda

#include "moc_drag_drop.cpp"
