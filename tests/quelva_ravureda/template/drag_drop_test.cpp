/*
 * Tests drag and drop in two halves: the validator that says whether a payload may land on a
 * target, and the handler that turns a drop into an edit of the template. Small builder functions
 * make payloads and targets out of indices into one sample document, and table-driven tests run
 * them. The validator is given positions and a full flag but no document, while the handler works
 * on a controller freshly built for each case. A session object counts the running drags.
 */
#include "quelva_ravureda/src/template/drag_drop.h"

#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace ravureda {
namespace {


// One section: A, a box B with a slot "s" [B1, B2] (room for 2) and a slot
// "o" [P, Q], a grid G [G0, G1 (grid) [G10]]; a second section "aside" [S].
const char* const kDropData = R"({"pages": {"home": {"sections": {
  "main": {"components": [
    {"type": "text", "instanceId": "A"},
    {"type": "box", "instanceId": "B", "slotsSchema": {"s": {"maxChildren": 2}},
     "slots": {"s": [{"type": "text", "instanceId": "B1"}, {"type": "text", "instanceId": "B2"}],
               "o": [{"type": "text", "instanceId": "P"}, {"type": "box", "instanceId": "Q"}]}},
    {"type": "grid", "instanceId": "G", "children": [{"type": "text", "instanceId": "G0"},
                                                     {"type": "grid", "instanceId": "G1", "children": [{"type": "text", "instanceId": "G10"}]}]}]},
  "aside": {"components": [{"type": "text", "instanceId": "S"}]}}}}})";

// Index 0 is the gap before the first component, and an index equal to the length is the gap after
// the last.
DropTargetInfo sectionTarget(const char* section, int insertIndex) {
  DropTargetInfo target;
  target.sectionKey = QString::fromLatin1(section);
  target.insertIndex = insertIndex;
  return target;
}

// The path leads from the root component down through child indices: root 2 with {} is G itself,
// root 2 with {1} is G1. Without an insert position the item is appended.
DropTargetInfo layoutTarget(const char* section, int root, QList<int> path, std::optional<int> insert) {
  DropTargetInfo target;
  target.sectionKey = QString::fromLatin1(section);
  target.gridComponentIndex = root;
  target.gridPath = std::move(path);
  target.gridInsertIndex = insert;
  return target;
}

// Without a path the slot belongs to the root component; the step {"o", 1} goes on to the item at
// index 1 of slot "o", which under B is Q. The full flag is the caller's word and is not worked
// out from the document.
DropTargetInfo slotTarget(const char* section, int root, const char* slot, int insert, bool full,
                          std::optional<QList<SlotPathSegment>> path = std::nullopt) {
  DropTargetInfo target;
  target.sectionKey = QString::fromLatin1(section);
  target.slotComponentIndex = root;
  target.slotKey = QString::fromLatin1(slot);
  target.slotInsertIndex = insert;
  target.slotFull = full;
  target.slotPath = std::move(path);
  return target;
}

SectionComponentPayload rootPayload(const char* section, int index) {
  SectionComponentPayload payload;
  payload.sectionKey = QString::fromLatin1(section);
  payload.componentIndex = index;
  return payload;
}

// Names a child by its parent layout and its index there: (2, {1}, 0) is G10.
GridChildPayload gridPayload(int root, QList<int> path, int child) {
  GridChildPayload payload;
  payload.sectionKey = QStringLiteral("main");
  payload.componentIndex = root;
  payload.gridPath = std::move(path);
  payload.childIndex = child;
  return payload;
}

// In the sample, (1, "o", 0) is P and (1, "s", 0) is B1.
SlotChildPayload slotPayload(int root, const char* slot, int child,
                             std::optional<QList<SlotPathSegment>> path = std::nullopt) {
  SlotChildPayload payload;
  payload.sectionKey = QStringLiteral("main");
  payload.componentIndex = root;
  payload.slotKey = QString::fromLatin1(slot);
  payload.childIndex = child;
  payload.slotPath = std::move(path);
  return payload;
}

// Has no place of origin, so no gap can be its own; in the cases below a full slot is the one
// target that refuses it.
NewComponentPayload freshPayload() {
  NewComponentPayload payload;
  payload.componentType = QStringLiteral("text");
  return payload;
}

TEST(DragDropValidator, FullSlotsTakeNothingFromElsewhereAndNoItemTakesItsOwnGap) {
  struct Case {
    const char* name;
    AnyDragPayload payload;
    DropTargetInfo target;
    bool accepted;
  };
  // Three refusals recur. A full slot takes nothing from outside, but its own child may move
  // within it because the number of items stays the same: B1 may go to gap 2 of "s". An item is
  // refused at the gap with its own index, 1 for B, while gap 2 right behind it is accepted. A
  // root may not enter a layout inside itself, as G into G1 would.
  const std::vector<Case> cases = {
      {"NewIntoAFullSlot", freshPayload(), slotTarget("main", 1, "s", 0, true), false},
      {"NewIntoASectionGap", freshPayload(), sectionTarget("main", 0), true},
      {"NewIntoALayout", freshPayload(), layoutTarget("main", 2, {}, 0), true},
      {"NewIntoASlotWithRoom", freshPayload(), slotTarget("main", 1, "o", 0, false), true},
      {"RootBeforeItself", rootPayload("main", 1), sectionTarget("main", 1), false},
      {"RootAfterItself", rootPayload("main", 1), sectionTarget("main", 2), true},
      {"RootSameIndexOtherSection", rootPayload("main", 0), sectionTarget("aside", 0), true},
      {"RootIntoItsOwnLayout", rootPayload("main", 2), layoutTarget("main", 2, {1}, 0), false},
      {"RootIntoAnotherLayout", rootPayload("main", 0), layoutTarget("main", 2, {}, 0), true},
      {"RootIntoAFullSlot", rootPayload("main", 0), slotTarget("main", 1, "s", 0, true), false},
      {"ChildBeforeItself", gridPayload(2, {}, 1), layoutTarget("main", 2, {}, 1), false},
      {"ChildElsewhereInItsLayout", gridPayload(2, {}, 1), layoutTarget("main", 2, {}, 0), true},
      {"ChildIntoAFullSlot", gridPayload(2, {}, 0), slotTarget("main", 1, "s", 0, true), false},
      {"SlotChildIntoAnotherFullSlot", slotPayload(1, "o", 0), slotTarget("main", 1, "s", 0, true), false},
      {"SlotChildElsewhereInItsOwnFullSlot", slotPayload(1, "s", 0), slotTarget("main", 1, "s", 2, true), true},
      {"SlotChildBeforeItselfInAFullSlot", slotPayload(1, "s", 0), slotTarget("main", 1, "s", 0, true), false},
      {"SlotChildBeforeItself", slotPayload(1, "o", 1), slotTarget("main", 1, "o", 1, false), false},
      {"SlotChildSameIndexOtherPath", slotPayload(1, "o", 1), slotTarget("main", 1, "o", 1, false, QList<SlotPathSegment>{{"o", 1}}), true},
      {"SlotChildToASection", slotPayload(1, "o", 0), sectionTarget("aside", 0), true},
      {"SlotChildToALayout", slotPayload(1, "o", 0), layoutTarget("main", 2, {}, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DragDropValidator::canAccept(c.payload, c.target), c.accepted);
  }
}

// Members are public because the readers in the case table are lambdas that reach them through a
// DropHandling reference, which protected access from the derived test class would not allow.
class DropHandling : public ::testing::Test {
 public:
  DropHandling() {
    const quelva::Json data = quelva::Json::parse(QByteArray(kDropData));
    controller = std::make_unique<TemplateEditorController>(
        QStringLiteral("sm"), QStringLiteral("home"), TemplateData::fromJson(data), TemplateData::fromJson(data),
        std::nullopt, TemplateSchema());
  }

  [[nodiscard]] QStringList ids(const TemplateComponentList& list) const {
    QStringList out;
    for (const TemplateComponent& c : list) out.append(c.instanceId.value_or(c.type));
    return out;
  }
  // The home page and the section key must exist, as neither find result is checked.
  [[nodiscard]] const TemplateComponentList& section(const char* key) const {
    return controller->data().pages.find("home")->sections.find(QString::fromLatin1(key))->components;
  }
  [[nodiscard]] QStringList slot(int root, const char* key) const {
    return ids(*section("main").at(root).slotComponents->find(QString::fromLatin1(key)));
  }

  // Declared before the controller, so it is there when the controller is built and outlives it.
  timing::TestClock clock;
  std::unique_ptr<TemplateEditorController> controller;
};

TEST_F(DropHandling, EachDropIsOneControllerEdit) {
  struct Case {
    const char* name;
    AnyDragPayload payload;
    DropTargetInfo target;
    std::function<QStringList(const DropHandling&)> read;
    QStringList expected;
  };
  const auto roots = [](const DropHandling& t) { return t.ids(t.section("main")); };
  const auto aside = [](const DropHandling& t) { return t.ids(t.section("aside")); };
  // Reads root 2, so it fits only cases in which no root before G is moved away.
  const auto gridChildren = [](const DropHandling& t) { return t.ids(t.section("main").at(2).children); };
  // Insert indices count the list before the move. A going from 0 to gap 2 lands at index 1 once
  // its old place closes, which gives B, A, G. Moving A away also shifts G from root 2 to root 1,
  // so that case reads its result there; likewise G1 becomes child 0 once G0 has left. A child
  // dropped on the layout of another root ignores the position and goes to the front of that
  // root's section. The slot "inner" does not exist in the sample and is made by the drop.
  const std::vector<Case> cases = {
      {"NewIntoASection", freshPayload(), sectionTarget("aside", 0), aside, {"text_1735689600000", "S"}},
      {"NewIntoALayoutAppendsWithoutAPosition", freshPayload(), layoutTarget("main", 2, {}, std::nullopt), gridChildren,
       {"G0", "G1", "text_1735689600000"}},
      {"NewIntoANestedSlot", freshPayload(), slotTarget("main", 1, "inner", 0, false, QList<SlotPathSegment>{{"o", 1}}),
       [](const DropHandling& t) { return t.ids(*t.section("main").at(1).slotComponents->find("o")->at(1).slotComponents->find("inner")); },
       {"text_1735689600000"}},
      {"RootBetweenRoots", rootPayload("main", 0), sectionTarget("main", 2), roots, {"B", "A", "G"}},
      {"RootIntoALayout", rootPayload("main", 0), layoutTarget("main", 2, {1}, 0),
       [](const DropHandling& t) { return t.ids(t.section("main").at(1).children.at(1).children); }, {"A", "G10"}},
      {"RootIntoASlot", rootPayload("aside", 0), slotTarget("main", 1, "o", 1, false),
       [](const DropHandling& t) { return t.slot(1, "o"); }, {"P", "S", "Q"}},
      {"ChildReorderedInItsLayout", gridPayload(2, {}, 0), layoutTarget("main", 2, {}, 2), gridChildren, {"G1", "G0"}},
      {"ChildIntoANestedLayoutOfItsRoot", gridPayload(2, {}, 0), layoutTarget("main", 2, {1}, 1),
       [](const DropHandling& t) { return t.ids(t.section("main").at(2).children.at(0).children); }, {"G10", "G0"}},
      {"ChildOnAnotherRootsLayoutGoesFirstInThatSection", gridPayload(2, {1}, 0), layoutTarget("aside", 0, {}, 3),
       aside, {"G10", "S"}},
      {"ChildIntoASlot", gridPayload(2, {}, 0), slotTarget("main", 1, "o", 0, false),
       [](const DropHandling& t) { return t.slot(1, "o"); }, {"G0", "P", "Q"}},
      {"SlotChildReorderedInItsSlot", slotPayload(1, "s", 0), slotTarget("main", 1, "s", 2, true),
       [](const DropHandling& t) { return t.slot(1, "s"); }, {"B2", "B1"}},
      {"SlotChildBetweenRoots", slotPayload(1, "o", 0), sectionTarget("aside", 1), aside, {"S", "P"}},
      {"SlotChildOnALayoutGoesFirst", slotPayload(1, "o", 0), layoutTarget("main", 2, {}, 1), roots,
       {"P", "A", "B", "G"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const quelva::Json data = quelva::Json::parse(QByteArray(kDropData));
    // Each case starts from the untouched document. The spy is attached after construction, so
    // signals sent while building are not counted.
    controller = std::make_unique<TemplateEditorController>(
        QStringLiteral("sm"), QStringLiteral("home"), TemplateData::fromJson(data), TemplateData::fromJson(data),
        std::nullopt, TemplateSchema());
    QSignalSpy changes(controller.get(), &TemplateEditorController::changed);
    DropHandler(*controller).handleDrop(c.payload, c.target);
    EXPECT_EQ(c.read(*this), c.expected);
    EXPECT_GE(changes.count(), 1);
  }
}

TEST(DragDropSession, CountsDragsAndNeverGoesBelowZero) {
  DragDropSession session;
  QSignalSpy counts(&session, &DragDropSession::countChanged);
  session.startDrag();
  session.endDrag();
  session.startDrag();
  session.endDrag();
  // Finds the count at 0 and changes nothing. The calls before it gave 1, 0, 1, 0, which makes the
  // four signals expected below.
  session.endDrag();
  EXPECT_EQ(session.count(), 0);
  EXPECT_EQ(counts.count(), 4);
}

}  // namespace
}  // namespace ravureda
