#pragma once
// The steps every nested write of the template editor's holder is made of:
// copies of slot and child lists with one element taken out or put in, the
// lists a move writes, and the coordinates of a selection. Values in, values
// out; nothing here emits or keeps state.

#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace ravureda::template_editor_steps {

[[nodiscard]] int editorClamp(int position, qsizetype length);

[[nodiscard]] bool editorInRange(int index, qsizetype length);

// Copies of slot lists and of a component's slots map, the steps of every
// nested write.
[[nodiscard]] TemplateComponentList editorSlotList(const TemplateComponent& owner, const QString& slotKey);
[[nodiscard]] TemplateComponent editorWithSlotList(TemplateComponent owner, const QString& slotKey,
                                                   TemplateComponentList list);
[[nodiscard]] TemplateComponent editorSlotRemoved(const TemplateComponent& owner, const QString& slotKey,
                                                  int position);

// The position is clamped, so a large one appends.
[[nodiscard]] TemplateComponent editorSlotInserted(const TemplateComponent& owner, const QString& slotKey,
                                                   int position, const TemplateComponent& element);

[[nodiscard]] TemplateComponent editorChildRemoved(const TemplateComponent& node, int position);
[[nodiscard]] TemplateComponent editorChildInserted(const TemplateComponent& node, int position,
                                                    const TemplateComponent& child);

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
[[nodiscard]] EditorMoveLists editorMoveListsCreating(const TemplatePage& page, const QString& sourceKey,
                                                      const QString& targetKey, TemplateComponentList source);

// A root component taken out to go into another root of an existing section:
// the lists, the component, and the target root's index as it reads after
// the removal. Nothing when the target is the component itself (it cannot go
// inside itself) or the coordinates do not resolve.
struct EditorRootMove {
  EditorMoveLists lists;
  TemplateComponent moved;
  int targetIndex = 0;
};

[[nodiscard]] std::optional<EditorRootMove> editorTakeRoot(const TemplatePage& page, const QString& sourceKey,
                                                           int sourceIndex, const QString& targetKey,
                                                           int targetIndex);

[[nodiscard]] TemplateSelection editorSelectionOf(int layoutIndex, const QString& sectionKey,
                                                  std::optional<int> componentIndex);

[[nodiscard]] bool editorPathStartsWith(const QList<SlotPathSegment>& path, const QList<SlotPathSegment>& prefix);

}  // namespace ravureda::template_editor_steps
