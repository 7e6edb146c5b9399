#pragma once
// What travels in the template editor's drags, how a drop target tells what it
// is, whether it takes a hovering item, and what a drop does: exactly one
// operation of the editor controller.

#include "quelva_ravureda/src/template/models/template_data.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <variant>

namespace ravureda {

class TemplateEditorController;

// Where the dragged item comes from, as the canvas last built it.
struct DragPayload {
  int layoutIndex = 0;
  QString sectionKey;
};

// A root component of a section.
struct SectionComponentPayload : DragPayload {
  int componentIndex = 0;
};

// A child of a layout component: `gridPath` leads from the root component to
// that layout component (empty when the root is the layout component).
struct GridChildPayload : DragPayload {
  int componentIndex = 0;
  QList<int> gridPath;
  int childIndex = 0;
};

// A type from the component library; its section fields are not read.
struct NewComponentPayload : DragPayload {
  QString componentType;
};

// A child of a slot: `slotPath` leads from the root component to the slot's
// owner, absent when the root owns the slot.
struct SlotChildPayload : DragPayload {
  int componentIndex = 0;
  QString slotKey;
  int childIndex = 0;
  std::optional<QList<SlotPathSegment>> slotPath;
};

using AnyDragPayload = std::variant<SectionComponentPayload, GridChildPayload, NewComponentPayload, SlotChildPayload>;

// What a drop target says of itself. A slot target has `slotKey` and
// `slotComponentIndex`; otherwise a layout target has `gridComponentIndex`
// and `gridPath`; anything else is a section target.
struct DropTargetInfo {
  int layoutIndex = 0;
  QString sectionKey;
  std::optional<int> insertIndex;
  std::optional<int> gridComponentIndex;
  std::optional<QList<int>> gridPath;
  std::optional<int> gridInsertIndex;
  std::optional<int> slotComponentIndex;
  std::optional<QString> slotKey;
  std::optional<int> slotInsertIndex;
  std::optional<QList<SlotPathSegment>> slotPath;
  bool slotFull = false;

  [[nodiscard]] bool isSlotTarget() const { return slotKey && slotComponentIndex; }
  [[nodiscard]] bool isLayoutTarget() const { return !isSlotTarget() && gridComponentIndex && gridPath; }
};

namespace DragDropValidator {
// Whether the target takes the payload: a full slot takes nothing from
// elsewhere, and no item is taken by the gap right before itself or by a
// layout inside itself.
[[nodiscard]] bool canAccept(const AnyDragPayload& payload, const DropTargetInfo& target);
}  // namespace DragDropValidator

class DropHandler {
 public:
  explicit DropHandler(TemplateEditorController& controller) : controller_(controller) {}
  // Calls the one controller operation that the payload and target name.
  void handleDrop(const AnyDragPayload& payload, const DropTargetInfo& target);

 private:
  void dropIntoSlot(const AnyDragPayload& payload, const DropTargetInfo& target);

  TemplateEditorController& controller_;
};

// The number of an editor's drags under way, which its canvas watches to
// show the drop overlays and scroll at its edges. Each editor screen's drag
// manager holds one, so two editors never share a drag.
class DragDropSession : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  [[nodiscard]] int count() const { return count_; }
  void startDrag();
  // A drag may say it ended more than once; the count stays at 0 or above.
  void endDrag();

 signals:
  void countChanged(int count);

 private:
  int count_ = 0;
};

}  // namespace ravureda
