#pragma once
// The one state holder of an open template editor: the template being edited,
// the schema, the page and breakpoint on view and the merchant's selection,
// and every change made to the template.
//
// Edits are synchronous: `changed()` is emitted inside the operation, so a
// caller that inserts a component and then sets its properties (the AI apply
// steps, the drop handling) sees each step's result at once. Records are
// values: an edit copies only the lists and maps on the way from the changed
// node up to the template, and shares everything else with the old one.
//
// Components are named by coordinates (section key, root index, child or slot
// path), never by instance id. An operation given coordinates that no longer
// resolve changes nothing and emits nothing; the selection keeps its
// coordinates across edits and is resolved anew each time it is read.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/models/template_schema.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ravureda {

// What the merchant has selected: a section, a root component, a layout child
// (through `childPath`) or a slot child (through `slotPath`). No operation
// sets both paths. Selections are compared by nothing: a caller that keeps
// one keeps it whole.
struct TemplateSelection {
  std::optional<int> layout;  // the layout row that shows the section, carried along
  std::optional<QString> section;
  std::optional<int> component;
  std::optional<QList<int>> childPath;
  std::optional<QList<SlotPathSegment>> slotPath;

  // Layout, section and component set, and a non-empty path.
  [[nodiscard]] bool hasChild() const;
  [[nodiscard]] QString toString() const;
  [[nodiscard]] static const TemplateSelection& empty();
};

// A section a component can be copied to, as the duplicate menu lists it.
struct TemplateSectionTarget {
  QString label;
  int layoutIndex = 0;
  QString sectionKey;
};

// Which of a layout's breakpoints serves `current`: itself when the layout has
// it, else the nearest ("sm" → "md" → "lg", "md" → "sm" → "lg", "lg" → "md" →
// "sm"), else the first; no keys gives `current` (so the lookup finds
// nothing). The canvas, the slot areas and the copy targets share it.
[[nodiscard]] QString resolveSlotLayoutKey(const QString& current, const QStringList& keys);

namespace LayoutComponentTypes {
// "grid", "flex" and "container" hold their nested components in `children`.
[[nodiscard]] bool isLayout(const QString& type);
}  // namespace LayoutComponentTypes

class TemplateEditorController : public QObject {
  Q_OBJECT

 public:
  // Builds the component library from the schema (with the raw schema's
  // "items" and "propsSchema" of each property) and lifts the fields of
  // older custom components out of their props. Emits nothing.
  TemplateEditorController(QString breakpoint, QString currentPage, TemplateData data, TemplateData defaults,
                           std::optional<quelva::Json> rawSchema, TemplateSchema schema, QObject* parent = nullptr);

  [[nodiscard]] const TemplateData& data() const { return data_; }
  [[nodiscard]] const TemplateSchema& schema() const { return schema_; }
  [[nodiscard]] const TemplateData& defaults() const { return defaults_; }
  [[nodiscard]] const std::optional<quelva::Json>& rawSchema() const { return rawSchema_; }
  [[nodiscard]] const QString& currentPage() const { return currentPage_; }
  [[nodiscard]] const QString& breakpoint() const { return breakpoint_; }
  // Type to {"name", "category", "imageUrl", "propsSchema"}; each property
  // {"name", "type", "description", "tool", "default"} and, from the raw
  // schema, "items" and "propsSchema".
  [[nodiscard]] const quelva::Json& componentLibrary() const { return componentLibrary_; }
  [[nodiscard]] const TemplateSelection& selection() const { return selection_; }
  // Restores a selection kept across a dialog; emits nothing.
  void setSelection(TemplateSelection selection) { selection_ = std::move(selection); }

  // ---- data, pages, selection ---------------------------------------------
  // Replaces the template by the one read from `json` (no migration), clears
  // the selection, moves to the first page when the current one is gone.
  // A document without pages throws before anything changes, as an
  // unreadable one does. Emits twice.
  void updateData(const quelva::Json& json);
  void clearSelection();
  // Clears the selection and, when the page's layout lacks the breakpoint,
  // takes its first; emits twice. The page on view: nothing.
  void setPage(const QString& pageId);
  // "sm", "md" or "lg" other than the current one; anything else: nothing.
  void setBreakpoint(const QString& breakpoint);
  void selectSection(int layoutIndex, const QString& sectionKey);
  void selectComponent(int layoutIndex, const QString& sectionKey, int componentIndex);
  void selectChildPath(int layoutIndex, const QString& sectionKey, int componentIndex, const QList<int>& childPath);
  // An empty path selects the root component.
  void selectSlotChild(int layoutIndex, const QString& sectionKey, int componentIndex,
                       const QList<SlotPathSegment>& slotPath);
  [[nodiscard]] std::optional<TemplateComponent> selectedComponent() const;
  // The component that holds the selected child; nothing without a child.
  [[nodiscard]] std::optional<TemplateComponent> selectedParentComponent() const;
  [[nodiscard]] QList<TemplateSectionTarget> sectionTargetsForPage(const QString& pageId) const;
  // The schema's pages, in its order, that the template holds, but the current one.
  [[nodiscard]] QStringList otherPageIdsForDuplicate() const;

  // ---- root components and slots ------------------------------------------
  void removeComponent(const QString& sectionKey, int componentIndex);
  void duplicateComponent(int layoutIndex, const QString& sectionKey, int componentIndex);
  void copyRootComponentToOtherPageSection(int componentIndex, const QString& sectionKey, const QString& targetPageId,
                                           const QString& targetSectionKey);
  void removeComponentFromSlot(const QString& sectionKey, int indexInSlot, const QString& slotKey, int componentIndex);
  void removeComponentFromSlotAtPath(const QList<SlotPathSegment>& slotPath, const QString& sectionKey,
                                     int componentIndex);
  void duplicateSlotChildAtPath(int layoutIndex, const QList<SlotPathSegment>& slotPath, const QString& sectionKey,
                                int componentIndex);
  void copySlotChildToOtherPageSection(const QList<SlotPathSegment>& slotPath, int componentIndex,
                                       const QString& sectionKey, const QString& targetPageId,
                                       const QString& targetSectionKey);
  // Inserts `component`, or else a new component of `componentType`, into the
  // slot of the component that `parentPath` reaches, when the slot has room.
  void addComponentToSlotAtPath(const QList<SlotPathSegment>& parentPath, const QString& sectionKey, int position,
                                const QString& slotKey, int componentIndex,
                                std::optional<TemplateComponent> component = std::nullopt,
                                std::optional<QString> componentType = std::nullopt);
  void addComponentToSection(const QString& componentType, int layoutIndex, const QString& sectionKey);
  void moveComponent(int sourceLayoutIndex, const QString& sourceSectionKey, int sourceIndex, int targetLayoutIndex,
                     const QString& targetSectionKey, int targetPosition);
  void insertComponentIntoSection(const QString& componentType, int targetPosition, int layoutIndex,
                                  const QString& sectionKey);
  void moveComponentIntoSlot(const QString& sourceSectionKey, int sourceIndex, const QString& targetSectionKey,
                             int targetComponentIndex, const QString& slotKey, int position);
  void moveComponentIntoSlotAtPath(const QString& sourceSectionKey, int sourceIndex, const QString& targetSectionKey,
                                   int targetComponentIndex, const QList<SlotPathSegment>& slotPath,
                                   const QString& slotKey, int position);
  void addComponentToSlot(const QString& componentType, const QString& sectionKey, int componentIndex,
                          const QString& slotKey, int position);
  void moveSlotChild(const QString& sourceSectionKey, int sourceComponentIndex, const QString& sourceSlotKey,
                     int sourcePosition, const QString& targetSectionKey, int targetComponentIndex,
                     const QString& targetSlotKey, int targetPosition);
  void moveSlotChildToSlotAtPath(const QString& sourceSectionKey, int sourceComponentIndex,
                                 const QList<SlotPathSegment>& sourceSlotPath, const QString& sourceSlotKey,
                                 int sourcePosition, const QString& targetSectionKey, int targetComponentIndex,
                                 const QList<SlotPathSegment>& targetSlotPath, const QString& targetSlotKey,
                                 int targetPosition);
  void moveComponentOutOfSlot(const QString& sourceSectionKey, int sourceComponentIndex,
                              const QList<SlotPathSegment>& sourceSlotPath, const QString& sourceSlotKey,
                              int sourcePosition, const QString& targetSectionKey, int targetPosition);

  // ---- layout children ----------------------------------------------------
  void addChildToLayoutComponentAtPath(const QString& componentType, std::optional<int> position, int layoutIndex,
                                       const QString& sectionKey, int rootIndex, const QList<int>& childPath);
  void moveComponentIntoLayoutComponentAtPath(const QString& sourceSectionKey, int sourceIndex, int position,
                                              const QList<int>& targetChildPath, int targetRootIndex, int layoutIndex,
                                              const QString& targetSectionKey);
  void moveChildOutOfLayoutComponentAtPath(int childPosition, const QString& sourceSectionKey,
                                           const QList<int>& sourceChildPath, int sourceRootIndex, int targetPosition,
                                           int targetLayoutIndex, const QString& targetSectionKey);
  void moveChildWithinLayoutRootAtPath(int childPosition, const QList<int>& sourceChildPath, int layoutIndex,
                                       int rootIndex, const QString& sectionKey, int targetPosition,
                                       const QList<int>& targetChildPath);
  void reorderChildAtPath(int childPosition, int layoutIndex, const QList<int>& childPath, int rootIndex,
                          const QString& sectionKey, int targetPosition);
  void removeChildFromLayoutComponentAtPath(int childPosition, int layoutIndex, const QList<int>& childPath,
                                            int rootIndex, const QString& sectionKey);
  void duplicateChildInLayoutComponentAtPath(int childPosition, int layoutIndex, const QList<int>& childPath,
                                             int rootIndex, const QString& sectionKey);
  void copyLayoutChildToOtherPageSection(int childPosition, const QList<int>& childPath, int rootIndex,
                                         const QString& sectionKey, const QString& targetPageId,
                                         const QString& targetSectionKey);
  void moveGridChildIntoSlot(int childPosition, const QString& sourceSectionKey, const QList<int>& sourceChildPath,
                             int sourceRootIndex, const QString& targetSectionKey, int slotPosition,
                             const QString& slotKey, int targetRootIndex);
  void moveGridChildIntoSlotAtPath(int childPosition, const QString& sourceSectionKey,
                                   const QList<int>& sourceChildPath, int sourceRootIndex,
                                   const QString& targetSectionKey, int slotPosition, const QString& slotKey,
                                   int targetRootIndex, const QList<SlotPathSegment>& slotPath);

  // ---- properties ---------------------------------------------------------
  // A null value removes a prop (or clears a field).
  void updateComponentProperty(const QString& key, const quelva::Json& value);
  // The same for a selected layout child, where "slots" and the like are props.
  void updateChildProperty(const QString& key, const quelva::Json& value);
  void updateThemeProperty(const QString& key, const quelva::Json& value);
  [[nodiscard]] quelva::Json denormalizeComponentProps(const quelva::Json& props) const;
  [[nodiscard]] static quelva::Json normalizeComponentProps(const quelva::Json& props);
  [[nodiscard]] static bool isDefaultSharedPropValue(const QString& key, const quelva::Json& value);

  // ---- the pieces the edits are made of -------------------------------------
  [[nodiscard]] static const TemplateComponent* componentAtPath(const TemplateComponent& root, const QList<int>& path);
  [[nodiscard]] static const TemplateComponent* componentAtSlotPath(const TemplateComponent& root,
                                                                    const QList<SlotPathSegment>& path);
  using Rebuild = std::function<TemplateComponent(const TemplateComponent&)>;
  // Nothing when a step does not resolve.
  [[nodiscard]] static std::optional<TemplateComponent> updateComponentAtPath(const TemplateComponent& root,
                                                                              const QList<int>& path,
                                                                              const Rebuild& rebuild);
  // A step that does not resolve leaves that branch as it was.
  [[nodiscard]] static TemplateComponent updateComponentAtSlotPath(const TemplateComponent& root,
                                                                   const QList<SlotPathSegment>& path,
                                                                   const Rebuild& rebuild);
  [[nodiscard]] TemplateComponent applyPropertyUpdate(const TemplateComponent& component, const QString& key,
                                                      const quelva::Json& value) const;
  [[nodiscard]] quelva::Json buildDefaultPropsForComponent(const QString& type) const;
  // A new component of a library type, with its default props and a new id.
  [[nodiscard]] TemplateComponent newComponent(const QString& type);
  // A deep copy whose every node has a new id: post-order numbers from one counter.
  [[nodiscard]] TemplateComponent cloneComponentWithNewIds(const TemplateComponent& component);

 signals:
  void changed();

 private:
  [[nodiscard]] const TemplatePage* pageData() const;
  [[nodiscard]] const TemplateSectionData* sectionData(const QString& sectionKey) const;
  [[nodiscard]] const TemplateComponent* rootAt(const QString& sectionKey, int index) const;
  // Writes sections of the current page, in order (a later write of the same
  // key wins), and the page into a new template. Emits nothing.
  void commitSections(const QList<QPair<QString, TemplateComponentList>>& sections);
  void replaceComponent(int index, const TemplateComponent& root, const QString& sectionKey);
  void appendClonedComponentToPageSection(const TemplateComponent& component, const QString& pageId,
                                          const QString& sectionKey);
  void select(TemplateSelection selection);
  // A layout child taken out: the child and its root without it; nothing
  // when the coordinates do not resolve.
  struct TakenChild {
    TemplateComponent child;
    TemplateComponent rootWithout;
  };
  [[nodiscard]] std::optional<TakenChild> takeLayoutChild(const QString& sectionKey, int rootIndex,
                                                          const QList<int>& childPath, int childPosition) const;
  [[nodiscard]] bool slotIsFull(const TemplateComponent& owner, const QString& slotKey) const;
  [[nodiscard]] qint64 nextMillisecondId();

  TemplateData data_;
  TemplateSchema schema_;
  TemplateData defaults_;
  std::optional<quelva::Json> rawSchema_;
  QString currentPage_;
  QString breakpoint_;
  quelva::Json componentLibrary_;
  TemplateSelection selection_;
  // The last numbers given out: ids made within one millisecond (or copies
  // within one microsecond) count on from there, so no two tiles share a key.
  qint64 lastMillisecondId_ = 0;
  qint64 lastMicrosecondId_ = 0;
};

}  // namespace ravureda
