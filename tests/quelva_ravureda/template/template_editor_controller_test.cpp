/*
 * Drives a template editor controller through its public calls and checks the resulting template,
 * selection, page, breakpoint and number of change notifications. The fixture builds the
 * controller from JSON and attaches a signal spy, and its readers turn component lists into lists
 * of ids, so an expected order can be written out as letters. Table-driven tests that edit rebuild
 * the controller for each case, because an edit shifts the indices that the next case would use.
 * The last test needs no fixture: it edits a document with foreign members and inspects the JSON
 * written back.
 */
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "tests/quelva_ravureda/template/template_documents.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <nlohmann/json.hpp>

namespace ravureda {
namespace {


quelva::Json editorJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

// The schema of the tests: two pages, a few library types, the shared
// "responsive" prop.
const char* const kEditorSchema = R"({
  "components": {
    "text": {"name": "Text", "propsSchema": {"content": {"default": "Hello"}, "align": {"tool": "select", "selectOptions": ["start"]}}},
    "grid": {"name": "Grid", "category": "layout", "propsSchema": {"columns": {"type": "number", "default": 3}}},
    "list": {"propsSchema": {"items": {"type": "array", "items": {"type": "string"}}}},
    "custom": {"propsSchema": {"code": {"default": "<b>hi</b>"}, "propsSchema": {"default": {"x": {"type": "string"}}}, "tone": {"default": "warm"}}}
  },
  "pages": {
    "home": {"sections": {"main": {"name": " Main "}, "aside": {"name": ""}},
             "layout": {"sm": [{"children": ["main"]}, {"children": ["aside"]}], "md": [{"type": "row", "children": ["main", "aside"]}]}},
    "about": {"sections": {"main": {}}, "layout": {"md": [{"children": ["main"]}]}},
    "shop": {"sections": {"main": {}}, "layout": {"sm": [{"children": ["main"]}]}}
  },
  "sharedComponentsPropsSchema": {"responsive": {"type": "object"}}
})";

// Components named by their instance id, so a test reads as letters.
const char* const kEditorData = R"({
  "pages": {
    "home": {"sections": {
      "main": {"components": [
        {"type": "text", "instanceId": "A"},
        {"type": "box", "instanceId": "B", "slotsSchema": {"full": {"maxChildren": 2}, "open": {"maxChildren": -1}, "shut": {"maxChildren": 0}},
         "slots": {"full": [{"type": "text", "instanceId": "B1"}, {"type": "text", "instanceId": "B2"}],
                   "open": [{"type": "text", "instanceId": "P"},
                            {"type": "box", "instanceId": "Q", "slots": {"inner": [{"type": "text", "instanceId": "Q1"}, {"type": "text", "instanceId": "Q2"}]}},
                            {"type": "text", "instanceId": "R"}]}},
        {"type": "grid", "instanceId": "G", "children": [
          {"type": "text", "instanceId": "G0"},
          {"type": "grid", "instanceId": "G1", "children": [{"type": "text", "instanceId": "G10"}]},
          {"type": "text", "instanceId": "G2"}],
         "slots": {"head": [{"type": "text", "instanceId": "H"}]}}
      ]},
      "aside": {"components": [{"type": "text", "instanceId": "S"}]}
    }},
    "about": {"sections": {"main": {"components": [{"type": "text", "instanceId": "T"}]}}}
  },
  "props": {"theme": {"primary": "#000"}}
})";

// GoogleTest builds a new fixture for each test, so tests share no template, selection or
// notification count. A test that needs another document, or an unedited one again, calls reset().
class TemplateEditorControllerTest : public ::testing::Test {
 public:
  TemplateEditorControllerTest() { reset(editorJson(kEditorData)); }

  // Replaces the controller and its spy together. The same document serves as the edited data and
  // as the defaults, so a test can tell what was changed in one but left alone in the other.
  void reset(const quelva::Json& data) {
    controller = std::make_unique<TemplateEditorController>(
        QStringLiteral("sm"), QStringLiteral("home"), TemplateData::fromJson(data), TemplateData::fromJson(data),
        editorJson(kEditorSchema), TemplateSchema::fromMap(editorJson(kEditorSchema)));
    // The spy is attached after construction, so a count covers just what happens after reset()
    // and starts at zero. It must be rebuilt with the controller, since a spy stays bound to the
    // object it was made for.
    changes = std::make_unique<QSignalSpy>(controller.get(), &TemplateEditorController::changed);
  }

  // Both lookups are dereferenced unchecked, so the page and the section must exist. The reference
  // points into the controller's own data: reset() destroys it, and after an edit the section
  // should be read again.
  [[nodiscard]] const TemplateComponentList& section(const char* key, const char* page = "home") const {
    return controller->data().pages.find(QString::fromLatin1(page))->sections.find(QString::fromLatin1(key))->components;
  }
  // Falls back to the type when a component has no instance id, so every component gives one entry
  // and the length of the result equals that of the list.
  [[nodiscard]] static QStringList ids(const TemplateComponentList& list) {
    QStringList out;
    for (const TemplateComponent& c : list) out.append(c.instanceId.value_or(c.type));
    return out;
  }
  [[nodiscard]] QStringList rootIds(const char* key = "main") const { return ids(section(key)); }
  // Gives an empty list for an owner without slots, for a slot that does not exist and for an
  // empty slot alike; a test cannot tell these apart through this reader.
  [[nodiscard]] static QStringList slotIds(const TemplateComponent& owner, const char* slot) {
    const TemplateComponentList* list = owner.slotComponents ? owner.slotComponents->find(QString::fromLatin1(slot)) : nullptr;
    return list ? ids(*list) : QStringList();
  }
  // The index is the current position among the section's roots. In the starting data 0 is A, 1 is
  // B and 2 is G, but a move or copy shifts them, so tests ask for a later index after such an
  // edit.
  [[nodiscard]] const TemplateComponent& root(int index, const char* key = "main") const { return section(key).at(index); }

  // The ids expected of copies and new components are counted from this clock. Being the first
  // member, it is constructed before the controller and destroyed after it.
  timing::TestClock clock;
  std::unique_ptr<TemplateEditorController> controller;
  std::unique_ptr<QSignalSpy> changes;
};

// The schema may shorten a tool to a plain string: "select" must come out as an object with a
// type, while a prop without a tool reads as null.
TEST_F(TemplateEditorControllerTest, BuildsTheLibraryAndLiftsOlderCustomFieldsOutOfTheProps) {
  const quelva::Json library = controller->componentLibrary();
  EXPECT_EQ(library.keys(), (QStringList{"text", "grid", "list", "custom"}));
  EXPECT_TRUE(library.value("text").value("propsSchema").value("content").value("tool").isNull());
  EXPECT_EQ(library.value("text").value("propsSchema").value("align").value("tool").value("type").toString(), u"select");
  EXPECT_EQ(library.value("list").value("propsSchema").value("items").value("items").value("type").toString(), u"string");
  EXPECT_EQ(library.value("grid").value("propsSchema").value("columns").value("default").toInt(), 3);

  // The components cover one rule each: special props move to their fields, a field already set
  // wins over the prop, a value of the wrong type is dropped, and the search goes down into
  // children but not into slots.
  reset(editorJson(R"({"pages": {"home": {"sections": {"main": {"components": [
      {"type": "custom", "props": {"code": "<i/>", "propsSchema": {"a": {}}, "slotsLayout": {"md": {"type": "row", "children": ["x"]}}, "keep": 1}},
      {"type": "custom", "code": "own", "props": {"code": "old"}},
      {"type": "custom", "props": {"code": 5}},
      {"type": "grid", "children": [{"type": "custom", "props": {"code": "child"}}],
       "slots": {"s": [{"type": "custom", "props": {"code": "slotted"}}]}}]}}}}})"));
  const TemplateComponent& first = root(0);
  EXPECT_EQ(first.code, u"<i/>");
  EXPECT_TRUE(first.propsSchema && first.propsSchema->contains("a"));
  ASSERT_TRUE(first.slotsLayout);
  EXPECT_EQ(first.slotsLayout->find("md")->type, u"row");
  // The lifted keys must be gone from the props, or the same value would live in two places; an
  // ordinary prop such as "keep" stays.
  EXPECT_EQ(first.props.keys(), QStringList{"keep"});
  EXPECT_EQ(root(1).code, u"own");
  EXPECT_FALSE(root(1).props.contains("code"));
  // The number 5 is no valid code, so the field stays unset, yet the prop is removed all the same.
  EXPECT_FALSE(root(2).code);
  EXPECT_FALSE(root(2).props.contains("code"));
  EXPECT_EQ(root(3).children.at(0).code, u"child");
  // The component in the slot keeps its field unset, in contrast to the child of the same grid one
  // line above.
  EXPECT_FALSE(root(3).slotComponents->find("s")->at(0).code);
  // The defaults stay as they were given.
  EXPECT_TRUE(controller->defaults().pages.find("home")->sections.find("main")->components.at(0).props.contains("code"));
  EXPECT_EQ(changes->count(), 0);
}

// Covers the two ways the current page can change: new data that no longer holds it, and an
// explicit switch. Both clear the selection, whose indices belong to the old page.
TEST_F(TemplateEditorControllerTest, ReplacingTheDataAndSwitchingPages) {
  controller->selectComponent(0, "main", 0);
  changes->clear();
  // The new data has no "home", so the controller must move to "shop", the one page left. Unlike
  // the constructor, this path does not lift "code" out of the props.
  controller->updateData(editorJson(R"({"pages": {"shop": {"sections": {"main": {"components": [{"type": "custom", "props": {"code": "x"}}]}}}}})"));
  EXPECT_EQ(changes->count(), 2);
  EXPECT_EQ(controller->currentPage(), u"shop");
  EXPECT_FALSE(controller->selection().section);
  EXPECT_TRUE(section("main", "shop").at(0).props.contains("code")) << "new data is taken as it is";

  // A template without pages is refused before anything changes.
  const TemplateData before = controller->data();
  changes->clear();
  // An empty object and a value that is not an object are both refused. Comparing with the saved
  // copy shows that the exception leaves no half-applied state.
  EXPECT_THROW(controller->updateData(editorJson(R"({"pages": {}})")), quelva::FormatException);
  EXPECT_THROW(controller->updateData(editorJson(R"({"pages": []})")), quelva::FormatException);
  EXPECT_EQ(controller->data(), before);
  EXPECT_EQ(changes->count(), 0);

  reset(editorJson(kEditorData));
  controller->selectComponent(0, "main", 1);
  changes->clear();
  // Choosing the page already shown does nothing: no notification, and the selection survives.
  controller->setPage("home");
  EXPECT_EQ(changes->count(), 0);
  EXPECT_TRUE(controller->selection().component);
  controller->setPage("about");  // its layout has "md" only
  EXPECT_EQ(changes->count(), 2);
  EXPECT_EQ(controller->breakpoint(), u"md");
  EXPECT_FALSE(controller->selection().component);
  // Going from "about" to "shop" brings the breakpoint back from "md" to "sm", because the layout
  // of "shop" has no "md". An unknown page has no layout to choose from, so the breakpoint stays.
  controller->setPage("shop");  // has "sm"
  EXPECT_EQ(controller->breakpoint(), u"sm");
  controller->setPage("nowhere");
  EXPECT_EQ(controller->breakpoint(), u"sm");
  changes->clear();
  // Neither call notifies: "xl" is not taken as a breakpoint here, and "sm" is already the current
  // one. "lg" is accepted although the schema's layouts do not define it.
  controller->setBreakpoint("xl");
  controller->setBreakpoint("sm");
  EXPECT_EQ(changes->count(), 0);
  controller->setBreakpoint("lg");
  EXPECT_EQ(changes->count(), 1);
}

// A selection is stored as indices and paths, not as a component, so it can point at nothing. The
// component and its parent are looked up separately, and either may be absent.
TEST_F(TemplateEditorControllerTest, TheSelectionResolvesAgainstTheCurrentTemplate) {
  // An empty optional in `selected` or `parent` means that the lookup must find nothing, which is
  // different from finding the wrong component.
  struct Case {
    const char* name;
    std::function<void(TemplateEditorController&)> select;
    std::optional<const char*> selected;
    std::optional<const char*> parent;
  };
  // Trace of "SlotChildTwoDeep": root 1 is B, its slot "open" at 1 is Q, and Q's slot "inner" at 1
  // is Q2, so Q is the parent. The parent needs all steps except the last, which is why it is
  // still found when the last key is missing or the last index is -1.
  const std::vector<Case> cases = {
      {"Root", [](auto& c) { c.selectComponent(0, "main", 1); }, "B", std::nullopt},
      {"EmptySlotPathIsTheRoot", [](auto& c) { c.selectSlotChild(0, "main", 1, {}); }, "B", std::nullopt},
      {"SlotChildTwoDeep", [](auto& c) { c.selectSlotChild(0, "main", 1, {{"open", 1}, {"inner", 1}}); }, "Q2", "Q"},
      {"SlotChildOneDeep", [](auto& c) { c.selectSlotChild(0, "main", 1, {{"open", 0}}); }, "P", "B"},
      {"MissingKeyAtTheSecondStep", [](auto& c) { c.selectSlotChild(0, "main", 1, {{"open", 1}, {"nope", 0}}); },
       std::nullopt, "Q"},
      {"ChildPath", [](auto& c) { c.selectChildPath(0, "main", 2, {1, 0}); }, "G10", "G1"},
      {"ChildPathMinusOne", [](auto& c) { c.selectChildPath(0, "main", 2, {-1}); }, std::nullopt, "G"},
      {"IndexPastTheEnd", [](auto& c) { c.selectComponent(0, "main", 3); }, std::nullopt, std::nullopt},
      {"NoLayout", [](auto& c) {
         // Section and component are valid here, but the layout index is left unset, and that
         // alone keeps the selection from resolving.
         TemplateSelection s;
         s.section = QStringLiteral("main");
         s.component = 0;
         c.setSelection(s);
       }, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No reset between cases: each call replaces the whole selection. If a slot path were left
    // behind, the child path cases that follow would resolve to the wrong component.
    c.select(*controller);
    const auto selected = controller->selectedComponent();
    EXPECT_EQ(selected ? selected->instanceId : std::optional<QString>(),
              c.selected ? std::optional<QString>(QString::fromLatin1(*c.selected)) : std::nullopt);
    const auto parent = controller->selectedParentComponent();
    EXPECT_EQ(parent ? parent->instanceId : std::optional<QString>(),
              c.parent ? std::optional<QString>(QString::fromLatin1(*c.parent)) : std::nullopt);
  }
}

// Ids must be unique even when the clock stands still, as it does here until it is advanced by
// hand.
TEST_F(TemplateEditorControllerTest, CopiesNumberEveryNodeInPostOrderAndIdsNeverRepeat) {
  // The copied root is G. Children are numbered before slots and a component after all it holds:
  // G0 gets t, G10 t + 1, G1 t + 2, G2 t + 3, H t + 4 and G itself t + 5.
  controller->duplicateComponent(0, "main", 2);
  const qint64 t = 1'735'689'600'000'000;
  const TemplateComponent& copy = root(3);
  EXPECT_EQ(rootIds(), (QStringList{"A", "B", "G", QStringLiteral("grid_%1").arg(t + 5)}));
  EXPECT_EQ(ids(copy.children), (QStringList{QStringLiteral("text_%1").arg(t), QStringLiteral("grid_%1").arg(t + 2),
                                             QStringLiteral("text_%1").arg(t + 3)}));
  EXPECT_EQ(ids(copy.children.at(1).children), QStringList{QStringLiteral("text_%1").arg(t + 1)});
  EXPECT_EQ(slotIds(copy, "head"), QStringList{QStringLiteral("text_%1").arg(t + 4)});
  EXPECT_EQ(copy.props, root(2).props);
  EXPECT_EQ(*controller->selection().component, 3);

  // In the same microsecond and the same millisecond, the numbers count on.
  controller->duplicateComponent(0, "main", 0);
  // The copy stands directly after its original, so A's copy is root 1. Its number goes on from
  // the last one used, t + 5, because the clock still reads t.
  EXPECT_EQ(root(1).instanceId, QStringLiteral("text_%1").arg(t + 6));
  controller->addComponentToSection("text", 0, "aside");
  controller->addComponentToSection("text", 0, "aside");
  // Components added from the library are numbered in milliseconds, copies in microseconds; this
  // is the same instant as t, divided by 1000.
  const qint64 ms = 1'735'689'600'000;
  EXPECT_EQ(ids(section("aside")), (QStringList{"S", QStringLiteral("text_%1").arg(ms), QStringLiteral("text_%1").arg(ms + 1)}));
  // Once the clock has passed the last number used, ids follow the clock again: ms + 5, not ms +
  // 2.
  clock.advance(std::chrono::milliseconds(5));
  controller->addComponentToSection("grid", 0, "aside");
  EXPECT_EQ(section("aside").last().instanceId, QStringLiteral("grid_%1").arg(ms + 5));
  EXPECT_EQ(section("aside").last().props.value("columns").toInt(), 3);
}

TEST_F(TemplateEditorControllerTest, NewComponentsTakeTheirDefaults) {
  // Position 99 is past the end and is clamped: with three roots the new one lands at index 3, and
  // the selection follows it there.
  controller->insertComponentIntoSection("custom", 99, 0, "main");
  const TemplateComponent& custom = root(3);
  EXPECT_EQ(custom.code, u"<b>hi</b>");
  ASSERT_TRUE(custom.propsSchema);
  EXPECT_TRUE(custom.propsSchema->contains("x"));
  // The defaults of "code" and "propsSchema" went to the component's own fields, so "tone" is the
  // one default left in the props.
  EXPECT_EQ(custom.props.keys(), QStringList{"tone"});
  EXPECT_EQ(*controller->selection().component, 3);
  // A type missing from the library is still added, just without default props, and a section that
  // does not exist yet is created after the existing ones.
  controller->addComponentToSection("unknown", 0, "fresh");
  EXPECT_EQ(section("fresh").at(0).props.size(), 0);
  EXPECT_EQ(controller->data().pages.find("home")->sections.keys(), (QStringList{"main", "aside", "fresh"}));
}

TEST_F(TemplateEditorControllerTest, SlotCapacityAndPositions) {
  struct Case {
    const char* slot;
    int position;
    QStringList expected;  // empty: refused
  };
  // "full" already holds its limit of 2 and "shut" allows 0, so both refuse. A limit of -1 means
  // no limit, and a slot that the owner does not declare is created on demand. Positions are
  // clamped: 99 becomes the end, -3 the front.
  const Case cases[] = {
      {"full", 0, {}},
      {"shut", 0, {}},
      {"open", 99, {"P", "Q", "R", "new"}},
      {"open", -3, {"new", "P", "Q", "R"}},
      {"fresh", 0, {"new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    reset(editorJson(kEditorData));
    TemplateComponent fresh;
    fresh.type = QStringLiteral("text");
    fresh.instanceId = QStringLiteral("new");
    // The empty path makes root 1, B, the owner itself; a longer path would lead to an owner
    // nested in its slots.
    controller->addComponentToSlotAtPath({}, "main", c.position, c.slot, 1, fresh);
    EXPECT_EQ(changes->count(), c.expected.isEmpty() ? 0 : 1);
    if (!c.expected.isEmpty()) { EXPECT_EQ(slotIds(root(1), c.slot), c.expected); }
  }
  // A nested owner, and a copy next to the copied child.
  reset(editorJson(kEditorData));
  // The path leads to Q1 inside Q. The copy goes to index 1 and Q2 moves to index 2.
  controller->duplicateSlotChildAtPath(0, {{"open", 1}, {"inner", 0}}, "main", 1);
  const TemplateComponent& q = root(1).slotComponents->find("open")->at(1);
  EXPECT_EQ(slotIds(q, "inner").size(), 3);
  EXPECT_EQ(slotIds(q, "inner").at(0), u"Q1");
  // One notification is for the new child and one for the selection; the refused copy below gives
  // just the second.
  EXPECT_EQ(changes->count(), 2);
  // A full slot takes no copy, yet the selection moves on.
  changes->clear();
  controller->duplicateSlotChildAtPath(4, {{"full", 0}}, "main", 1);
  EXPECT_EQ(slotIds(root(1), "full"), (QStringList{"B1", "B2"}));
  EXPECT_EQ(changes->count(), 1);
  // The selection goes to the index after the copied child whether or not a copy was made. In the
  // full slot that index holds B2.
  EXPECT_EQ(controller->selectedComponent()->instanceId, u"B2");
}

// The steps build on each other: once P is removed, index 0 of "open" is Q, which the later copy
// to "about" relies on.
TEST_F(TemplateEditorControllerTest, RemovesAndCopiesAcrossPages) {
  TemplateEditorController& c = *controller;
  c.removeComponentFromSlotAtPath({{"open", 1}, {"inner", 0}}, "main", 1);
  EXPECT_EQ(slotIds(root(1).slotComponents->find("open")->at(1), "inner"), QStringList{"Q2"});
  c.removeComponentFromSlotAtPath({{"open", 0}}, "main", 1);
  EXPECT_EQ(slotIds(root(1), "open"), (QStringList{"Q", "R"}));
  changes->clear();
  // Each call names something that cannot be resolved: an empty path, an index past the end, an
  // unknown slot or section, or B moved into its own slot. Such calls must return without a
  // notification.
  for (auto refused : std::initializer_list<std::function<void()>>{
           [&] { c.removeComponentFromSlotAtPath({}, "main", 1); },
           [&] { c.removeComponentFromSlotAtPath({{"open", 9}}, "main", 1); },
           [&] { c.removeComponentFromSlot("main", 0, "nope", 1); },
           [&] { c.removeComponent("main", 7); },
           [&] { c.removeComponent("nope", 0); },
           [&] { c.moveComponentIntoSlot("main", 1, "main", 1, "open", 0); },
           [&] { c.copySlotChildToOtherPageSection({{"open", 9}}, 1, "main", "about", "main"); }})
    refused();
  EXPECT_EQ(changes->count(), 0);

  // "about" has no "footer", so the copy creates that section. The target page need not be the one
  // being edited.
  c.copyRootComponentToOtherPageSection(0, "main", "about", "footer");
  EXPECT_EQ(ids(section("footer", "about")).size(), 1);
  c.copySlotChildToOtherPageSection({{"open", 0}}, 1, "main", "about", "main");
  EXPECT_EQ(ids(section("main", "about")).size(), 2);
  // The slot child that was copied is Q, a "box", and it is appended after T.
  EXPECT_EQ(section("main", "about").last().type, u"box");
  changes->clear();
  const TemplateData before = c.data();
  c.copyRootComponentToOtherPageSection(0, "main", "nowhere", "main");
  EXPECT_EQ(c.data(), before);
  EXPECT_EQ(changes->count(), 1) << "a lookup that succeeded notifies even when the page is missing";
}

// Target positions and paths are given as they stand before the move. Taking the item out shifts
// everything behind it in the same list, so the controller has to correct the target by one.
TEST_F(TemplateEditorControllerTest, MovesOfRootsAndSlotChildrenCorrectTheirTargets) {
  struct Case {
    const char* name;
    std::function<void(TemplateEditorController&)> move;
    std::function<QStringList(const TemplateEditorControllerTest&)> read;
    QStringList expected;
  };
  const auto roots = [](const TemplateEditorControllerTest& t) { return t.rootIds(); };
  // Reads the slot of root 1, so it suits the cases in which B keeps that place.
  const auto open = [](const TemplateEditorControllerTest& t) { return slotIds(t.root(1), "open"); };
  // "RootToPosition2Swaps": A leaves index 0, target 2 becomes 1, giving B, A, G; target 1 becomes
  // 0, so nothing moves. Owners shift too: when A goes into a slot of G, G drops from root 2 to
  // root 1, and when P goes into Q, Q drops from index 1 to 0, where the readers look for them.
  const std::vector<Case> cases = {
      {"RootToPosition1Stays", [](auto& c) { c.moveComponent(0, "main", 0, 0, "main", 1); }, roots, {"A", "B", "G"}},
      {"RootToPosition2Swaps", [](auto& c) { c.moveComponent(0, "main", 0, 0, "main", 2); }, roots, {"B", "A", "G"}},
      {"RootToANewSection", [](auto& c) { c.moveComponent(0, "main", 0, 1, "new", 5); },
       [](const auto& t) { return ids(t.section("new")); }, {"A"}},
      {"SlotChildToPosition1Stays", [](auto& c) { c.moveSlotChild("main", 1, "open", 0, "main", 1, "open", 1); }, open,
       {"P", "Q", "R"}},
      {"SlotChildToPosition2", [](auto& c) { c.moveSlotChild("main", 1, "open", 0, "main", 1, "open", 2); }, open,
       {"Q", "P", "R"}},
      {"SlotChildToPosition3", [](auto& c) { c.moveSlotChild("main", 1, "open", 0, "main", 1, "open", 3); }, open,
       {"Q", "R", "P"}},
      {"RootIntoASlotOfALaterRoot", [](auto& c) { c.moveComponentIntoSlot("main", 0, "main", 2, "head", 0); },
       [](const auto& t) { return slotIds(t.root(1), "head"); }, {"A", "H"}},
      {"SlotChildIntoItsLaterSibling",
       [](auto& c) { c.moveSlotChildToSlotAtPath("main", 1, {}, "open", 0, "main", 1, {{"open", 1}}, "inner", 0); },
       [](const auto& t) { return slotIds(t.root(1).slotComponents->find("open")->at(0), "inner"); },
       {"P", "Q1", "Q2"}},
      {"NestedSlotChildOutToASection",
       [](auto& c) { c.moveComponentOutOfSlot("main", 1, {{"open", 1}}, "inner", 1, "aside", 0); },
       [](const auto& t) { return ids(t.section("aside")); }, {"Q2", "S"}},
      {"IntoTheMovedChildItself",
       [](auto& c) { c.moveSlotChildToSlotAtPath("main", 1, {}, "open", 1, "main", 1, {{"open", 1}}, "inner", 0); },
       open, {"P", "Q", "R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case counts its indices from the starting document, so the edits of the case before
    // must be undone.
    reset(editorJson(kEditorData));
    c.move(*controller);
    EXPECT_EQ(c.read(*this), c.expected);
  }
  // A move refused because the target lies inside the moved item keeps the
  // whole subtree and says nothing.
  reset(editorJson(kEditorData));
  const TemplateData before = controller->data();
  // Three ways to ask for the impossible: Q into its own slot, G into its own child G1, and G1
  // into itself. Removing the item first would take the target away with it, so the refusal has to
  // come before the removal.
  controller->moveSlotChildToSlotAtPath("main", 1, {}, "open", 1, "main", 1, {{"open", 1}}, "inner", 0);
  controller->moveComponentIntoLayoutComponentAtPath("main", 2, 0, {1}, 2, 0, "main");
  controller->moveChildWithinLayoutRootAtPath(1, {}, 0, 2, "main", 0, {1});
  EXPECT_EQ(controller->data(), before);
  EXPECT_EQ(changes->count(), 0);
}

// Child moves follow the same correction as moves of roots, and the selection has to follow the
// child to its final place.
TEST_F(TemplateEditorControllerTest, LayoutChildren) {
  struct Case {
    const char* name;
    std::function<void(TemplateEditorController&)> edit;
    std::function<QStringList(const TemplateEditorControllerTest&)> read;
    QStringList expected;
    // The child path expected in the selection after the edit. It is given in corrected indices,
    // not in those passed to the call.
    QList<int> selectedPath;
  };
  const auto grid = [](const TemplateEditorControllerTest& t) { return ids(t.root(2).children); };
  // G1, once G0 has moved into it, stands first.
  const auto nested = [](const TemplateEditorControllerTest& t) { return ids(t.root(2).children.at(0).children); };
  // "IntoTheNestedGrid": G0 leaves index 0, so the target path {1} becomes {0}, and the child ends
  // at {0, 0}. "AddAppends" gives no index, so the new child follows G10 at {1, 1}; its id is
  // generated, which is why the reader returns the count instead.
  const std::vector<Case> cases = {
      {"ReorderTo2", [](auto& c) { c.reorderChildAtPath(0, 0, {}, 2, "main", 2); }, grid, {"G1", "G0", "G2"}, {1}},
      {"ReorderTo3", [](auto& c) { c.reorderChildAtPath(0, 0, {}, 2, "main", 3); }, grid, {"G1", "G2", "G0"}, {2}},
      {"ReorderTo1", [](auto& c) { c.reorderChildAtPath(0, 0, {}, 2, "main", 1); }, grid, {"G0", "G1", "G2"}, {0}},
      {"IntoTheNestedGrid", [](auto& c) { c.moveChildWithinLayoutRootAtPath(0, {}, 0, 2, "main", 0, {1}); }, nested,
       {"G0", "G10"}, {0, 0}},
      {"AddAppends", [](auto& c) { c.addChildToLayoutComponentAtPath("text", std::nullopt, 0, "main", 2, {1}); },
       [](const auto& t) { return QStringList{QString::number(t.root(2).children.at(1).children.size())}; }, {"2"},
       {1, 1}},
      {"RootIntoALaterGrid", [](auto& c) { c.moveComponentIntoLayoutComponentAtPath("main", 0, 0, {}, 2, 0, "main"); },
       [](const auto& t) { return ids(t.root(1).children); }, {"A", "G0", "G1", "G2"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset(editorJson(kEditorData));
    c.edit(*controller);
    EXPECT_EQ(c.read(*this), c.expected);
    // An unset path reads as an empty list here. No case expects an empty path, so a lost
    // selection still fails.
    EXPECT_EQ(controller->selection().childPath.value_or(QList<int>()), c.selectedPath);
    // The edit and the new selection are announced together, in one notification.
    EXPECT_EQ(changes->count(), 1);
  }

  reset(editorJson(kEditorData));
  controller->addChildToLayoutComponentAtPath("text", 0, 0, "main", 0, {});  // "text" holds no children
  EXPECT_EQ(changes->count(), 0);
  // Copies G1 along with its child, so the children are now G0, G1, the copy and G2. The steps
  // from here on work on the result of the one before.
  controller->duplicateChildInLayoutComponentAtPath(1, 0, {}, 2, "main");
  EXPECT_EQ(ids(root(2).children).size(), 4);
  EXPECT_NE(root(2).children.at(2).instanceId, u"G1");
  EXPECT_EQ(root(2).children.at(2).children.size(), 1);
  EXPECT_EQ(*controller->selection().childPath, QList<int>{2});
  // G0 becomes the first root, which pushes G from root 2 to root 3 and B from 1 to 2. The
  // selection now names a root, so it must not keep a child path.
  controller->moveChildOutOfLayoutComponentAtPath(0, "main", {}, 2, 0, 0, "main");
  EXPECT_EQ(rootIds(), (QStringList{"G0", "A", "B", "G"}));
  EXPECT_EQ(*controller->selection().component, 0);
  EXPECT_FALSE(controller->selection().childPath);
  // Index 0 of the grid is G1 now that G0 has left. Position 9 is clamped to the end of B's slot,
  // and the grid keeps two of its four children.
  controller->moveGridChildIntoSlot(0, "main", {}, 3, "main", 9, "open", 2);
  EXPECT_EQ(slotIds(root(2), "open"), (QStringList{"P", "Q", "R", "G1"}));
  EXPECT_EQ(root(3).children.size(), 2);
}

TEST_F(TemplateEditorControllerTest, PropertyUpdatesKeepStoredPropsNormalised) {
  controller->selectComponent(0, "main", 0);
  // All breakpoints true is the default of this shared prop, so it is not stored; a single false
  // makes it worth storing.
  controller->updateComponentProperty("responsive", editorJson(R"({"sm":true,"md":true,"lg":true,"xl":true})"));
  EXPECT_FALSE(root(0).props.contains("responsive"));
  controller->updateComponentProperty("responsive", editorJson(R"({"sm":true,"md":false,"lg":true,"xl":true})"));
  EXPECT_TRUE(root(0).props.contains("responsive"));
  controller->updateComponentProperty("content", "Bonjour");
  EXPECT_EQ(root(0).props.value("content").toString(), u"Bonjour");
  controller->updateComponentProperty("content", quelva::Json());
  EXPECT_FALSE(root(0).props.contains("content"));
  // "title" is a field of the component, not a prop, and a number is turned into text on the way
  // in.
  controller->updateComponentProperty("title", 12);
  EXPECT_EQ(root(0).title, u"12");
  EXPECT_FALSE(root(0).props.contains("title"));
  controller->updateComponentProperty("code", "x");
  EXPECT_EQ(root(0).props.value("code").toString(), u"x") << "a prop on a component that is not custom";

  // The reverse of the stored form: a shared prop left out because it equals the default is filled
  // in again for the reader.
  const quelva::Json denormalized = controller->denormalizeComponentProps(quelva::Json::object());
  EXPECT_TRUE(denormalized.value("responsive").value("xl").toBool());
  EXPECT_TRUE(TemplateEditorController::isDefaultSharedPropValue("responsive",
                                                                  editorJson(R"({"sm":true,"md":true,"lg":true,"xl":true,"xxl":false})")));

  // A custom component: the special keys reach its fields.
  reset(editorJson(R"({"pages": {"home": {"sections": {"main": {"components": [{"type": "custom", "instanceId": "C"}]}}}}})"));
  controller->selectComponent(0, "main", 0);
  // Values of the wrong type leave the field unset: text is no schema, and a number is no layout.
  controller->updateComponentProperty("propsSchema", "text");
  EXPECT_FALSE(root(0).propsSchema);
  controller->updateComponentProperty("slotsLayout", 5);
  EXPECT_FALSE(root(0).slotsLayout);
  // Entries of "slots" that are not lists are dropped, while the valid ones beside them are kept.
  controller->updateComponentProperty(
      "slots", editorJson(R"({"body": [{"type": "text", "instanceId": "N"}], "drop": "x"})"));
  ASSERT_TRUE(root(0).slotComponents);
  EXPECT_EQ(root(0).slotComponents->keys(), QStringList{"body"});
  EXPECT_EQ(slotIds(root(0), "body"), QStringList{"N"});
  controller->updateComponentProperty("code", "<p/>");
  EXPECT_EQ(root(0).code, u"<p/>");
  // Checked last, so it covers all four special keys: none of them may leave a trace in the props.
  EXPECT_TRUE(root(0).props.keys().isEmpty());
}

TEST_F(TemplateEditorControllerTest, AnEditCopiesOnlyThePathToTheChangedNode) {
  // This copy shares its lists with the controller's data until an edit detaches them, which is
  // what the sharing checks below measure.
  const TemplateData before = controller->data();
  controller->selectSlotChild(0, "main", 1, {{"open", 1}, {"inner", 0}});
  controller->updateComponentProperty("content", "deep");
  const TemplateComponent& b = root(1);
  EXPECT_EQ(b.slotComponents->find("open")->at(1).slotComponents->find("inner")->at(0).props.value("content").toString(),
            u"deep");
  const TemplateComponent& oldB = before.pages.find("home")->sections.find("main")->components.at(1);
  // The edit ran through B, "open", Q and "inner" to Q1. The sibling slot, the other section and
  // the other page lie off that path and must still share their storage with the old data.
  EXPECT_TRUE(b.slotComponents->find("full")->isSharedWith(*oldB.slotComponents->find("full")));
  EXPECT_TRUE(section("aside").isSharedWith(before.pages.find("home")->sections.find("aside")->components));
  EXPECT_TRUE(section("main", "about").isSharedWith(before.pages.find("about")->sections.find("main")->components));

  // A child path past the end changes nothing.
  changes->clear();
  controller->selectChildPath(0, "main", 2, {7});
  controller->updateComponentProperty("content", "x");
  controller->updateChildProperty("content", "x");
  // The single notification comes from the selection, so both updates were silent. The grid has
  // three children, and index 7 finds none of them.
  EXPECT_EQ(changes->count(), 1);

  controller->selectChildPath(0, "main", 2, {1, 0});
  controller->updateChildProperty("title", "Inner");
  // Children go through the same normalising as roots: the default value of the shared prop is not
  // stored.
  controller->updateChildProperty("responsive", editorJson(R"({"sm":true,"md":true,"lg":true,"xl":true})"));
  EXPECT_EQ(root(2).children.at(1).children.at(0).title, u"Inner");
  EXPECT_FALSE(root(2).children.at(1).children.at(0).props.contains("responsive"));
  controller->updateChildProperty("title", quelva::Json());
  EXPECT_FALSE(root(2).children.at(1).children.at(0).title);
  // Theme properties live in the props of the template itself; a null removes the key, so "theme"
  // goes and "padding" stays.
  controller->updateThemeProperty("padding", 8);
  controller->updateThemeProperty("theme", quelva::Json());
  EXPECT_EQ(controller->data().props.keys(), QStringList{"padding"});
}

TEST_F(TemplateEditorControllerTest, CopyTargetsFollowTheSchemaAndTheBreakpoint) {
  // At "sm" the layout of "home" has two nodes with one section each, so "aside" has layout index
  // 1. Labels are trimmed, and an empty name falls back to the section's key.
  const QList<TemplateSectionTarget> small = controller->sectionTargetsForPage("home");
  ASSERT_EQ(small.size(), 2);
  EXPECT_EQ(small.at(0).label, u"Main");
  EXPECT_EQ(small.at(1).label, u"aside");
  EXPECT_EQ(small.at(1).layoutIndex, 1);
  controller->setBreakpoint("lg");  // falls back to "md": one row of two
  const QList<TemplateSectionTarget> large = controller->sectionTargetsForPage("home");
  ASSERT_EQ(large.size(), 2);
  // In the one row of "md" both sections belong to the same layout node, hence index 0 for the
  // second as well.
  EXPECT_EQ(large.at(1).layoutIndex, 0);
  EXPECT_TRUE(controller->sectionTargetsForPage("nowhere").isEmpty());
  // "shop" is in the schema but not in the data, and "home" is the current page, which leaves
  // "about" as a target.
  EXPECT_EQ(controller->otherPageIdsForDuplicate(), QStringList{"about"});

  // An exact match is not among these cases. The nearest smaller key is preferred: "md" takes "sm"
  // over "lg". With nothing smaller, the nearest larger one is used, whatever the order of the
  // list, and without any keys the request comes back unchanged.
  EXPECT_EQ(resolveSlotLayoutKey("sm", {"lg", "md"}), u"md");
  EXPECT_EQ(resolveSlotLayoutKey("md", {"lg", "sm"}), u"sm");
  EXPECT_EQ(resolveSlotLayoutKey("lg", {"sm"}), u"sm");
  EXPECT_EQ(resolveSlotLayoutKey("xl", {"md", "sm"}), u"md");
  EXPECT_EQ(resolveSlotLayoutKey("sm", {}), u"sm");
}

// Edits rebuild the sections, pages and components they touch; what another
// client stored beside the edited values stays with them.
TEST(TemplateEditorControllerEdits, KeepWhatTheTemplateHeldBesideTheEditedValues) {
  const TemplateData stored = TemplateData::fromJson(template_testing::templateWithUnknownMembers());
  TemplateEditorController c(QStringLiteral("md"), QStringLiteral("Product-Details"), stored, stored,
                             editorJson(kEditorSchema), TemplateSchema::fromMap(editorJson(kEditorSchema)));
  c.duplicateComponent(0, QStringLiteral("main"), 0);
  // The target is the same page and section, so the section now holds the original, its duplicate
  // and this copy: the three components checked below.
  c.copyRootComponentToOtherPageSection(0, QStringLiteral("main"), QStringLiteral("Product-Details"), QStringLiteral("main"));
  c.selectComponent(0, QStringLiteral("main"), 0);
  c.updateComponentProperty(QStringLiteral("gap"), quelva::Json(4));
  // A copy, whose lookups of a lost member read null instead of failing.
  quelva::Json::Raw written = c.data().toJson().raw();
  // These references point into `written`, which has to outlive them.
  quelva::Json::Raw& page = written["pages"]["Product-Details"];
  quelva::Json::Raw& main = page["sections"]["main"];
  // Stops the test here if the count is wrong, since the checks below index into this list.
  ASSERT_EQ(main["components"].size(), 3u);
  EXPECT_EQ(main["components"][0]["props"]["gap"], 4);
  // From here on one foreign member is checked at each level, from the document down to a slot
  // nested in a slot. Each edit rebuilt the levels above it, so a level that copied just its known
  // fields would lose its member.
  EXPECT_EQ(written["formatVersion"], 3);
  EXPECT_EQ(page["seo"]["title"], "Caftan");
  EXPECT_EQ(main["backdrop"], "#f5f5f5");
  EXPECT_EQ(main["components"][0]["visibility"]["md"], true);
  EXPECT_EQ(main["components"][0]["children"][0]["animation"]["kind"], "fade");
  EXPECT_EQ(main["components"][0]["slots"]["left"][0]["slots"]["body"][0]["tracking"]["event"], "order_click");
}

}  // namespace
}  // namespace ravureda
