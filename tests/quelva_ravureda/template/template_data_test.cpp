/*
 * Tests how a template document turns into TemplateData records and back to JSON. Hand-written,
 * sample and generated documents go through fromJson, and the tests compare what toJson, equality,
 * hash and text forms make of them. Together they pin three treatments of input: what the editor
 * can go on without becomes an empty or absent value, unread members are carried along and written
 * back, and wrong shapes or too deep nesting refuse the whole template with an exception that
 * names the place. The nesting tests go to the limit and one level past it.
 */
#include "quelva_ravureda/src/template/models/template_data.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "tests/quelva_ravureda/template/template_documents.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>

namespace ravureda {
namespace {

using test_support::runTask;


quelva::Json templateJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

TemplateComponent readComponent(const char* text) { return TemplateComponent::fromJson(templateJson(text)); }

// The sample document of the test double: the storefront's default content.
quelva::Json sampleDefaults() {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/template/defaults.json"));
  // A function that returns a value cannot use ASSERT_TRUE, so a missing file is noted as a
  // failure and the parse below still runs, on an empty text.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return quelva::Json::parse(file.readAll());
}

TEST(TemplateData, ReadsTheSampleDocumentAndWritesItBackInTheSameOrder) {
  const quelva::Json stored = sampleDefaults();
  const TemplateData data = TemplateData::fromJson(stored);
  // Keys keep the order of the document. Sorting would show here: "Product-Details" would come
  // first by its capital letter.
  EXPECT_EQ(data.pages.keys(), (QStringList{"home", "landing_page", "Product-Details"}));
  EXPECT_EQ(data.pages.find("home")->sections.keys(), (QStringList{"header", "main", "footer"}));
  const TemplateComponent& container = data.pages.find("landing_page")->sections.find("main")->components.at(1);
  EXPECT_EQ(container.type, u"container");
  EXPECT_EQ(container.props.value("maxWidth").value("md").toInt(), 800);
  ASSERT_EQ(container.children.size(), 1);
  EXPECT_EQ(container.children.at(0).props.value("fit").toString(), u"cover");
  // Absent slots and layouts are empty optionals, unlike children, where absence is an empty list.
  EXPECT_FALSE(container.slotComponents.has_value());
  EXPECT_FALSE(container.slotsLayout.has_value());

  const quelva::Json written = data.toJson();
  EXPECT_EQ(written.keys(), (QStringList{"pages", "props"}));
  EXPECT_EQ(written.value("pages").keys(), stored.value("pages").keys());
  EXPECT_EQ(written.value("props").keys(), stored.value("props").keys());
  // Every key of every component is written, absent ones as null.
  const quelva::Json navbar = written.value("pages").value("home").value("sections").value("header").value("components").at(0);
  EXPECT_EQ(navbar.keys(), (QStringList{"type", "instanceId", "title", "code", "propsSchema", "slotsSchema",
                                        "slotsLayout", "props", "children", "slots"}));
  EXPECT_TRUE(navbar.value("slotsLayout").isNull());
  // Presence is checked apart from the null value, as the key must be written even when there is
  // nothing to say.
  EXPECT_TRUE(navbar.contains("slotsLayout"));
  // Read again, the written form is the same template.
  EXPECT_EQ(TemplateData::fromJson(written), data);
}

// Another client stores keys this program does not read, at any depth; a
// template read and written back unchanged gives every one of them back,
// after the record's own keys and in the order they came.
TEST(TemplateData, KeepsWhatItDoesNotReadAtEveryLevelAndWritesItAfterItsOwnKeys) {
  const quelva::Json stored = template_testing::templateWithUnknownMembers();
  const quelva::Json written = TemplateData::fromJson(stored).toJson();
  // The full key list of a component in written order, shared by the four component levels of the
  // table.
  const QStringList componentKeys{"type", "instanceId", "title", "code", "propsSchema",
                                  "slotsSchema", "slotsLayout", "props", "children", "slots"};
  const std::string grid = "/pages/Product-Details/sections/main/components/0";
  struct Level {
    const char* name;
    std::string pointer;
    QStringList known;
    QStringList kept;
  };
  // Each row names a place by JSON pointer, the keys its record reads and the keys it merely
  // carries. The empty pointer is the whole document.
  const std::vector<Level> levels = {
      {"template", "", {"pages", "props"}, {"formatVersion", "publishedAt"}},
      {"page", "/pages/Product-Details", {"props", "sections"}, {"seo"}},
      {"section", "/pages/Product-Details/sections/main", {"components"}, {"backdrop"}},
      {"component", grid, componentKeys, {"visibility"}},
      {"child", grid + "/children/0", componentKeys, {"animation"}},
      {"slot element", grid + "/slots/left/0", componentKeys, {"lazy"}},
      {"nested slot element", grid + "/slots/left/0/slots/body/0", componentKeys, {"tracking"}},
      {"layout node", grid + "/slotsLayout/md", {"type", "children"}, {"align"}},
      {"nested layout node", grid + "/slotsLayout/md/children/1", {"type", "children"}, {"weight"}},
  };
  for (const Level& level : levels) {
    SCOPED_TRACE(level.name);
    const quelva::Json::Raw::json_pointer at(level.pointer);
    ASSERT_TRUE(written.raw().contains(at));
    const quelva::Json object{quelva::Json::Raw(written.raw().at(at))};
    // Compares in order, so own keys have to come first: a section gives "components" and then
    // "backdrop".
    EXPECT_EQ(object.keys(), level.known + level.kept);
    for (const QString& key : level.kept)
      EXPECT_EQ(object.value(key), quelva::Json(quelva::Json::Raw(stored.raw().at(at))).value(key));
  }
  EXPECT_EQ(written, stored);
  // Read again, the written form keeps them as well.
  EXPECT_EQ(TemplateData::fromJson(written).toJson(), stored);
}

// A record compares, hashes and prints by what it reads: the kept members
// are another client's and may hold anything.
TEST(TemplateData, KeptMembersTakeNoPartInEqualityHashOrText) {
  const quelva::Json stored = template_testing::templateWithUnknownMembers();
  // The same document without the members no record reads.
  quelva::Json::Raw bare = stored.raw();
  // A std::function that captures itself by reference, since a plain lambda cannot call itself by
  // name. It removes the names at every depth, so none of them may also be a key that a record
  // reads or that stands inside props.
  const std::function<void(quelva::Json::Raw&)> strip = [&strip](quelva::Json::Raw& value) {
    if (value.is_object())
      for (const char* key : {"formatVersion", "publishedAt", "seo", "backdrop", "visibility", "animation", "lazy",
                              "tracking", "align", "weight"})
        value.erase(key);
    // Arrays have no keys of their own to drop but may hold objects that do.
    if (value.is_structured())
      for (quelva::Json::Raw& inner : value) strip(inner);
  };
  strip(bare);
  const TemplateData kept = TemplateData::fromJson(stored);
  const TemplateData plain = TemplateData::fromJson(quelva::Json(quelva::Json::Raw(bare)));
  // Two conditions for the checks below to mean something: the stripped document holds nothing
  // unread, and the full one really writes more.
  ASSERT_EQ(plain.toJson(), quelva::Json(quelva::Json::Raw(bare)));
  ASSERT_NE(kept.toJson(), plain.toJson());
  EXPECT_EQ(kept, plain);
  EXPECT_EQ(qHash(kept), qHash(plain));
  EXPECT_EQ(kept.toString(), plain.toString());
}

TEST(TemplateData, ReadsWhatTheEditorCanContinueWithAndRepairsNothingElse) {
  struct Case {
    const char* name;
    const char* component;
    std::function<void(const TemplateComponent&)> check;
  };
  // The rows show where reading is lenient. Props that are not an object become an empty object,
  // but a propsSchema given as a list counts as absent. Of the dropped layouts one has an empty
  // type, one has a text for children and one is a number; none is left, so slotsLayout itself is
  // absent. A layout type that is a number, by contrast, refuses the template, as a later test
  // shows.
  const std::vector<Case> cases = {
      {"EmptySlotsAreNoSlots", R"({"type":"a","slots":{}})", [](const TemplateComponent& c) { EXPECT_FALSE(c.slotComponents); }},
      {"ASlotThatIsNoListKeepsItsKeyEmpty", R"({"type":"a","slots":{"header":"x"}})",
       [](const TemplateComponent& c) {
         ASSERT_TRUE(c.slotComponents);
         EXPECT_EQ(c.slotComponents->keys(), QStringList{"header"});
         // The key outlives its unusable value, and an empty list takes the value's place.
         EXPECT_TRUE(c.slotComponents->find("header")->isEmpty());
       }},
      {"PropsAsAListIsEmpty", R"({"type":"a","props":[]})",
       [](const TemplateComponent& c) { EXPECT_TRUE(c.props.isObject() && c.props.size() == 0); }},
      {"PropsAsATextIsEmpty", R"({"type":"a","props":"x"})", [](const TemplateComponent& c) { EXPECT_EQ(c.props.size(), 0); }},
      {"PropsNullIsEmpty", R"({"type":"a","props":null})", [](const TemplateComponent& c) { EXPECT_TRUE(c.props.isObject()); }},
      {"PropsSchemaAsAListIsAbsent", R"({"type":"a","propsSchema":[]})",
       [](const TemplateComponent& c) { EXPECT_FALSE(c.propsSchema); }},
      {"DroppedLayoutsLeaveNoLayout",
       R"({"type":"a","slotsLayout":{"sm":{"type":"","children":["a"]},"md":{"type":"row","children":"a"},"lg":3}})",
       [](const TemplateComponent& c) { EXPECT_FALSE(c.slotsLayout); }},
      {"LayoutChildrenOfOtherKindsAreDropped",
       R"({"type":"a","slotsLayout":{"md":{"type":"column","children":["a",{"type":"row","children":["b"]},5,{"children":[]}]}}})",
       [](const TemplateComponent& c) {
         ASSERT_TRUE(c.slotsLayout);
         const SlotLayoutNode& node = *c.slotsLayout->find("md");
         // Of four entries two stay: the key "a" and the row. The number 5 and the object without
         // a type are dropped.
         ASSERT_EQ(node.children.size(), 2);
         // std::get throws if the entry is of the other kind, so the order of kinds is checked as
         // well.
         EXPECT_EQ(std::get<SlotLayoutSlotKey>(node.children.at(0)).key, u"a");
         const SlotLayoutNode& row = *std::get<SlotLayoutNested>(node.children.at(1)).node;
         EXPECT_EQ(row.type, u"row");
         ASSERT_EQ(row.children.size(), 1);
         EXPECT_EQ(std::get<SlotLayoutSlotKey>(row.children.at(0)).key, u"b");
       }},
      {"NoChildrenIsAnEmptyList", R"({"type":"a","children":null})",
       [](const TemplateComponent& c) { EXPECT_TRUE(c.children.isEmpty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(readComponent(c.component));
  }
}

TEST(TemplateData, AnEmptySlotsMapIsWrittenAsItIsAndReadsBackAsNoSlots) {
  TemplateComponent component;
  component.type = QStringLiteral("grid");
  // Set but empty, which is not the same as unset: it is written as {}, and reading turns {} into
  // unset. The difference is lost in a round trip.
  component.slotComponents = TemplateSlots();
  const quelva::Json written = component.toJson();
  EXPECT_TRUE(written.value("slots").isObject());
  EXPECT_EQ(written.value("slots").size(), 0);
  EXPECT_FALSE(TemplateComponent::fromJson(written).slotComponents);
}

// Stored templates and AI replies are outside input: what the rules refuse
// ends in one FormatException that says where, never in a crash or a record
// built halfway.
TEST(TemplateData, RefusedValuesFailTheWholeReadNamingTheirPlace) {
  struct Case {
    const char* document;
    const char* path;
  };
  // Some rows give the full path and others just its end, as the message need only contain it. A
  // missing "pages" and one that is a list are reported at the same place. The slot element row
  // shows the full form: page, section, component index, slot key, then the position in the slot.
  const Case cases[] = {
      {R"({"pages":[]})", "TemplateData.pages"},
      {R"({"props":{}})", "TemplateData.pages"},
      {R"({"pages":{"home":{"props":{}}}})", "TemplateData.pages.home.sections"},
      {R"({"pages":{"home":{"sections":{"main":{"components":{}}}}}})", "TemplateData.pages.home.sections.main.components"},
      {R"({"pages":{"home":{"sections":{"main":{"components":[{"type":"a","slots":{"h":[1]}}]}}}}})",
       "TemplateData.pages.home.sections.main.components[0].slots.h[0]"},
      {R"({"pages":{"home":{"sections":{"main":{"components":[{"type":"a","slotsLayout":{"sm":{"type":3,"children":[]}}}]}}}}})",
       "components[0].slotsLayout.sm.type"},
      {R"({"pages":{"home":{"sections":{"main":{"components":[{"props":{}}]}}}}})", "components[0].type"},
      {R"({"pages":{"home":{"sections":{"main":{"components":[{"type":"a","children":[{"type":"b","title":4}]}]}}}}})",
       "components[0].children[0].title"},
      {R"({"pages":{"home":{"sections":{"main":{"components":[{"type":"a","children":{"type":"b"}}]}}}}})",
       "components[0].children"},
      {R"({"pages":{"home":{"sections":{"main":{"components":["navbar"]}}}}})", "components[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // A try block, since the message has to be read. An exception of an unrelated type is not
    // caught here and fails the test.
    try {
      (void)TemplateData::fromJson(templateJson(c.document));
      ADD_FAILURE() << "read without a failure";
    } catch (const quelva::FormatException& error) {
      EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.path))) << error.message().toStdString();
    }
  }
}

// 200 components nested through children, then 200 through slots: a
// document the AI may well write, read and written without trouble.
TEST(TemplateData, ADeeplyNestedDocumentReadsAndWrites) {
  // Built from the inside out. The innermost component is a text; levels 0 to 99 wrap it through
  // children and levels 100 to 199 through slots, so the finished document has its slots on the
  // outside.
  quelva::Json component = quelva::Json::object();
  component.set("type", "text");
  for (int level = 0; level < 200; ++level) {
    quelva::Json parent = quelva::Json::object();
    parent.set("type", level % 2 ? "flex" : "container");
    if (level < 100) {
      quelva::Json children = quelva::Json::array();
      // Moved, as a copy at each level would copy all the levels below it again.
      children.append(std::move(component));
      parent.set("children", std::move(children));
    } else {
      quelva::Json slot = quelva::Json::array();
      slot.append(std::move(component));
      quelva::Json slotComponents = quelva::Json::object();
      slotComponents.set("body", std::move(slot));
      parent.set("slots", std::move(slotComponents));
    }
    component = std::move(parent);
  }
  const TemplateComponent read = TemplateComponent::fromJson(component);
  int depth = 0;
  const TemplateComponent* at = &read;
  // Goes down one component per step. Each wrapper has either one child or one item in "body", and
  // the text at the bottom has neither, which ends the loop after 200 steps.
  while (true) {
    if (!at->children.isEmpty()) at = &at->children.at(0);
    else if (at->slotComponents && !at->slotComponents->find("body")->isEmpty()) at = &at->slotComponents->find("body")->at(0);
    else break;
    ++depth;
  }
  EXPECT_EQ(depth, 200);
  EXPECT_EQ(at->type, u"text");
  EXPECT_EQ(TemplateComponent::fromJson(read.toJson()), read);
}

// Components nest up to 200 levels below the outermost ones, through
// children and slots alike, and layout nodes as many below their root; one
// level more refuses the whole template with the merchant's text.
TEST(TemplateData, NestingReachesTwoHundredLevelsAndOneMoreRefusesTheTemplateWithItsText) {
  const test_support::KeptGlobalStates kept;
  runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // The level counts below are written as numbers, so a changed limit has to stop the test here.
  ASSERT_EQ(TemplateData::kMaxNesting, 200);
  // Puts a layout into a template without nested components. Each level wraps the node in one more
  // row, so withLayout(200) holds 201 nodes, the deepest of them 200 levels below the root. The
  // nested node is second in its row, after the key "content", which is why the refused path ends
  // in .children[1].
  const auto withLayout = [](int levels) {
    using Raw = quelva::Json::Raw;
    Raw node = Raw::object({{"type", "column"}, {"children", Raw::array({"content"})}});
    for (int level = 0; level < levels; ++level)
      node = Raw::object({{"type", "row"}, {"children", Raw::array({Raw("content"), std::move(node)})}});
    quelva::Json::Raw document = template_testing::nestedTemplate(0).raw();
    document["pages"]["Product-Details"]["sections"]["main"]["components"][0]["slotsLayout"] = {
        {"md", std::move(node)}};
    return quelva::Json(std::move(document));
  };
  const struct {
    const char* name;
    quelva::Json document;
    const char* refusedAt;  // the end of the path named, or nothing for a document that reads
  } cases[] = {
      {"ChildrenAndSlots", template_testing::nestedTemplate(200), nullptr},
      {"SlotsOnly", template_testing::nestedTemplate(200, true), nullptr},
      {"Layout", withLayout(200), nullptr},
      {"ChildrenAndSlotsPast", template_testing::nestedTemplate(201), ".children[0]"},  // 201 under 200's children
      {"SlotsOnlyPast", template_testing::nestedTemplate(201, true), ".slots.content[0]"},
      {"LayoutPast", withLayout(201), ".children[1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.refusedAt) {
      const TemplateData read = TemplateData::fromJson(c.document);
      EXPECT_EQ(read.toJson(), c.document);
      // Copying, comparing, hashing and printing have to cope with the whole tree too, so each is
      // tried at the limit.
      const TemplateData copy = read;
      EXPECT_EQ(copy, read);
      EXPECT_EQ(qHash(copy), qHash(read));
      EXPECT_TRUE(read.toString().endsWith(u')'));
      continue;
    }
    try {
      (void)TemplateData::fromJson(c.document);
      ADD_FAILURE() << "read";
    } catch (const TemplateNestingError& error) {
      // The text is compared whole and carries no path; the place is read from path() instead.
      EXPECT_EQ(error.text(), u"The template nests its components more than 200 levels deep");
      EXPECT_TRUE(error.path().endsWith(QString::fromLatin1(c.refusedAt))) << error.path().toStdString();
    }
  }
}

// The deepest text a template reader takes (components nested to the limit
// through slots, and values filling the rest of the JSON levels) is read,
// walked and written on a secondary thread's default stack as well.
TEST(TemplateData, TheDeepestTemplateTextIsWalkedSafelyOffTheMainThread) {
  // Dumped on the main thread, so the worker starts from plain bytes and does the parsing and all
  // work on the records itself.
  const QByteArray text = template_testing::nestedTemplate(TemplateData::kMaxNesting, true,
                                                           TemplateData::kMaxJsonNesting - 4)
                              .dump();
  // Written by the worker and read only after wait() has returned, so it needs no lock. It stays
  // false if the worker does not get as far as setting it.
  bool done = false;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    const quelva::Json document = quelva::Json::parse(text, TemplateData::kMaxJsonNesting);
    const TemplateData read = TemplateData::fromJson(document);
    const TemplateData copy = read;
    // One flag for the whole chain: && stops at the first failure, and the dump must equal the
    // text byte for byte.
    done = copy == read && qHash(copy) == qHash(read) && read.toJson().dump() == text &&
           !read.toString().isEmpty();
  }));
  thread->start();
  ASSERT_TRUE(thread->wait());
  EXPECT_TRUE(done);
  // The text uses the JSON limit in full, so one more array around it is a level too deep.
  EXPECT_THROW((void)quelva::Json::parse("[" + text + "]", TemplateData::kMaxJsonNesting), quelva::FormatException);
}

TEST(TemplateData, EqualityIsDeepAndBlindToKeyOrderButNotToListOrder) {
  const TemplateComponent a = readComponent(
      R"({"type":"grid","instanceId":"g1","props":{"gap":8,"columns":3},"children":[{"type":"a"},{"type":"b"}],
          "slotsLayout":{"md":{"type":"row","children":["x",{"type":"column","children":["y"]}]}}})");
  // Differs from a just in the order of gap and columns, while swapped below differs in the order
  // of its two children.
  const TemplateComponent b = readComponent(
      R"({"type":"grid","instanceId":"g1","props":{"columns":3,"gap":8},"children":[{"type":"a"},{"type":"b"}],
          "slotsLayout":{"md":{"type":"row","children":["x",{"type":"column","children":["y"]}]}}})");
  const TemplateComponent swapped = readComponent(
      R"({"type":"grid","instanceId":"g1","props":{"gap":8,"columns":3},"children":[{"type":"b"},{"type":"a"}],
          "slotsLayout":{"md":{"type":"row","children":["x",{"type":"column","children":["y"]}]}}})");
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  EXPECT_NE(a, swapped);
  // Layouts read apart compare by value.
  EXPECT_EQ(*a.slotsLayout->find("md"), *b.slotsLayout->find("md"));

  // Pages inserted in another order still compare equal, although a document's page order is kept
  // when it is written.
  TemplateData one;
  one.pages.insert("home", TemplatePage());
  one.pages.insert("about", TemplatePage());
  TemplateData other;
  other.pages.insert("about", TemplatePage());
  other.pages.insert("home", TemplatePage());
  EXPECT_EQ(one, other);
  EXPECT_EQ(qHash(one), qHash(other));
  // a and b fall together as one entry and swapped is the second; QSet relies on equal values
  // having equal hashes.
  EXPECT_EQ(QSet<TemplateComponent>({a, b, swapped}).size(), 2);
}

TEST(TemplateData, SlotPathStepsCompareByKeyAndPosition) {
  const SlotPathSegment a{QStringLiteral("header"), 2};
  const SlotPathSegment b{QStringLiteral("header"), 2};
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  EXPECT_NE(a, (SlotPathSegment{QStringLiteral("header"), 3}));
  EXPECT_EQ(a.toString(), u"SlotPathSegment(slotKey: header, index: 2)");
}

TEST(TemplateData, TextFormsNameTheRecordAndItsFieldsInOrder) {
  // Absent fields still take their place in the text, as null; children without entries prints as
  // [] and props as compact JSON.
  const TemplateComponent component = readComponent(R"({"type":"navbar","instanceId":"n1","props":{"sticky":false}})");
  EXPECT_EQ(component.toString(),
            u"TemplateComponent(type: navbar, instanceId: n1, title: null, code: null, propsSchema: null, "
            u"slotsSchema: null, slotsLayout: null, props: {\"sticky\":false}, children: [], slots: null)");
  TemplateSectionData section;
  section.components.append(component);
  EXPECT_TRUE(section.toString().startsWith(u"TemplateSectionData(components: [TemplateComponent(type: navbar"));
  TemplatePage page;
  EXPECT_EQ(page.toString(), u"TemplatePage(props: {}, sections: {})");
  TemplateData data;
  data.pages.insert("home", page);
  EXPECT_EQ(data.toString(), u"TemplateData(pages: {home: TemplatePage(props: {}, sections: {})}, props: {})");
}

}  // namespace
}  // namespace ravureda
