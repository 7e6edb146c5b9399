// The inspector of the template editor: the value rules of the field
// editors, the property and theme panels over a controller, the props-schema
// editor, and the two AI dialogs against the test double.

#include "quelva/actions/actions.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/stores/views/template_editor/ai_dialogs.h"
#include "quelva_ravureda/src/stores/views/template_editor/array_item.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"
#include "quelva_ravureda/src/stores/views/template_editor/code_dialogs.h"
#include "quelva_ravureda/src/stores/views/template_editor/editor_fields.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_field.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_panel.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QCalendarWidget>
#include <QGlyphRun>
#include <QGraphicsOpacityEffect>
#include <QTextLayout>
#include <QToolButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QTimeEdit>
#include <QPointer>
#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;
using fake_platform::Override;
using stores_testing::kAtlas;
using test_support::runTask;
using test_support::waitUntil;

// Each call parses its text afresh, so a test that edits the value it gets cannot change what
// another test, or another argument of the same call, starts from.
quelva::Json inspectorJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

// ---- value rules ------------------------------------------------------------

TEST(TemplateFieldValues, ColoursReadAsTheButtonShowsThem) {
  // Numbers are read as alpha, red, green, blue from the highest byte down: 4278190335 is
  // 0xFF0000FF, opaque blue, and the label keeps that order behind the "#". Texts may hold the
  // number in hexadecimal with "0x" or in decimal. A value that gives no number falls back to
  // opaque white, and the last row sets bit 32 on the first row's number and must give the same
  // label.
  const struct {
    quelva::Json value;
    const char* shown;
  } cases[] = {
      {quelva::Json(qint64(4278190335)), "#FF0000FF"},
      {quelva::Json(QStringLiteral("0xFF00FF00")), "#FF00FF00"},
      {quelva::Json(QStringLiteral("4294967295")), "#FFFFFFFF"},
      // A "#" text is no number: opaque white until a colour is picked.
      {quelva::Json(QStringLiteral("#FF0000")), "#FFFFFFFF"},
      {quelva::Json(), "#FFFFFFFF"},
      {quelva::Json(qint64(0x1FF0000FF)), "#FF0000FF"},  // only the low 32 bits count
  };
  // The failure text dumps the input value, because several rows expect the same white label and
  // the label alone would not tell which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(templateColorLabel(templateColorValue(c.value)), QString::fromLatin1(c.shown)) << c.value.dumpString().toStdString();
}

// Covers three helpers behind the slider field: how many steps a range has, how a bound is written
// in a message, and which message the number box shows for a typed text.
TEST(TemplateFieldValues, SliderStepsAndTheNumberBoxMessages) {
  const test_support::KeptGlobalStates kept;
  // The messages are compared with English texts below, so the locale has to be set before the
  // first of them is built.
  runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  EXPECT_EQ(templateSliderDivisions(0, 100, 1), 100);
  // The count is a whole number of steps even when the step does not divide the range: 1 / 0.3 is
  // about 3.33 and gives 3.
  EXPECT_EQ(templateSliderDivisions(0, 1, 0.3), 3);
  // An empty range and a step of zero have no usable number of steps. Both give no value instead
  // of a count of zero or a division by zero, so callers must handle the missing result.
  EXPECT_EQ(templateSliderDivisions(5, 5, 1), std::nullopt);
  EXPECT_EQ(templateSliderDivisions(0, 10, 0), std::nullopt);
  // A whole number keeps one decimal, which is why the bounds in the messages further down read
  // "0.0" and "100.0".
  EXPECT_EQ(templateDecimalText(100), u"100.0");
  EXPECT_EQ(templateDecimalText(2.5), u"2.5");
  // The shortest digits that read back equal.
  for (const double value : {12.7, 0.1, 1.0 / 3.0, -0.3, 1e-7}) {
    // Two conditions together pin the format: the text must read back to the very same double, and
    // it may not be longer than the 17 significant digits that are enough for any double. Neither
    // alone would do, since a rounded text is short and a 17-digit text is exact.
    const QString text = templateDecimalText(value);
    EXPECT_EQ(text.toDouble(), value) << text.toStdString();
    EXPECT_LE(text.size(), QString::number(value, 'g', 17).size()) << text.toStdString();
  }
  // With 17 digits this value would read 12.699999999999999, so the expected text shows that the
  // shorter form is chosen.
  EXPECT_EQ(templateDecimalText(12.7), u"12.7");
  EXPECT_EQ(templateSliderBoxMessage(QStringLiteral("0"), 0.1, 1), u"This field must be greater than 0.1");
  // The range is 0 to 100 and an empty message means the text is accepted. A text that is no
  // number is reported like a missing one, before the bounds are looked at, so "abc" gives the
  // "required" message and not a bound.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"50", ""},
      {"abc", "This field is required"},
      {"-1", "This field must be greater than 0.0"},
      {"101", "This field must be less than 100.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(templateSliderBoxMessage(QString::fromLatin1(c.text), 0, 100), QString::fromUtf8(c.message)) << c.text;
}

// The parse result holds either a schema or a problem that can be put into words. Text that is
// valid JSON but has another root than an object gets its own message, apart from text that cannot
// be parsed at all.
TEST(TemplateFieldValues, PropsSchemaTextMustBeAnObject) {
  const test_support::KeptGlobalStates kept;
  runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  EXPECT_EQ(parsePropsSchemaText(QStringLiteral("{}")).schema, quelva::Json::object());
  // An array and null both parse without error, so it is the check of the root, not the parser,
  // that has to refuse them.
  EXPECT_EQ(propsSchemaProblemText(parsePropsSchemaText(QStringLiteral("[]"))),
            u"propsSchema must be a JSON object at root.");
  EXPECT_EQ(propsSchemaProblemText(parsePropsSchemaText(QStringLiteral("null"))),
            u"propsSchema must be a JSON object at root.");
  // A comma before the closing brace is not JSON. Only the start of the message is compared,
  // because what follows it is the parser's own wording.
  const PropsSchemaParse comma = parsePropsSchemaText(QStringLiteral(R"({"a": 1,})"));
  EXPECT_FALSE(comma.schema);
  EXPECT_TRUE(propsSchemaProblemText(comma).startsWith(u"Invalid JSON: "))
      << propsSchemaProblemText(comma).toStdString();
  // Nested past the reader's limit: refused like any text that is no JSON.
  const QString deep = QStringLiteral("{\"a\":") + QString(quelva::Json::kMaxNestingDepth + 10, u'[') +
                       QString(quelva::Json::kMaxNestingDepth + 10, u']') + u'}';
  // The brackets are balanced and the object adds one more level, so the text is refused for its
  // depth alone: the limit plus 11 levels.
  const PropsSchemaParse tooDeep = parsePropsSchemaText(deep);
  EXPECT_FALSE(tooDeep.schema);
  EXPECT_TRUE(propsSchemaProblemText(tooDeep).startsWith(u"Invalid JSON: "))
      << propsSchemaProblemText(tooDeep).toStdString();
}

TEST(TemplateFieldValues, AttachmentsSentAreImagesLinksAndProductsWithAValue) {
  // These two kinds are left out even though their values are filled in, so the payload can be
  // empty while the user has attachments on screen.
  const QList<quelva::Attachment> onlyAudioAndStore{quelva::AudioAttachment{QStringLiteral("https://a/x.mp3"), {}, {}},
                                                    quelva::StoreAttachment{QStringLiteral("sto_1"), {}, {}}};
  EXPECT_TRUE(templateAttachmentsPayload(onlyAudioAndStore).isEmpty());
  // Four attachments go in and three come out, in the same order. The first has only blanks for a
  // value and is dropped, so the trimmed image moves up to index 0.
  const QList<quelva::Attachment> mixed{
      quelva::ImageAttachment{QStringLiteral("   "), {}, {}},
      quelva::ImageAttachment{QStringLiteral(" https://a/p.png "), QStringLiteral("  Hero  "), {}},
      quelva::UrlAttachment{QStringLiteral("https://a"), QStringLiteral("  "), {}},
      quelva::ProductAttachment{QStringLiteral("prd_1"), QStringLiteral("Robe"), {}}};
  const QList<quelva::Json> sent = templateAttachmentsPayload(mixed);
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent.at(0), inspectorJson(R"({"type":"image","value":"https://a/p.png","label":"Hero"})"));
  // A label of blanks counts as none, and the key is then left out of the object rather than sent
  // as an empty text.
  EXPECT_EQ(sent.at(1), inspectorJson(R"({"type":"url","value":"https://a"})"));
  EXPECT_EQ(sent.at(2), inspectorJson(R"({"type":"product","value":"prd_1","label":"Robe"})"));
}

// The result is handed over one property at a time through a writer callback. The order is part of
// the contract: code and its schema first, then the props, then the title and the slots.
TEST(TemplateFieldValues, AComponentResultIsWrittenInItsOrder) {
  TemplateAiComponentResult result;
  result.code = QStringLiteral("<b/>");
  result.propsSchema = inspectorJson(R"({"a":{}})");
  result.props = inspectorJson(R"({"b":1,"a":2})");
  result.title = QStringLiteral("  Hero  ");
  result.slotsSchema = inspectorJson(R"({"s":{}})");
  result.slotComponents = inspectorJson(R"({"s":[]})");
  QStringList keys;
  QList<quelva::Json> values;
  // The callback only records what it is given, which lets the test check keys and values by
  // position without a controller.
  applyAiComponentResultThrough(
      [&](const QString& key, const quelva::Json& value) {
        keys.append(key);
        values.append(value);
      },
      result);
  // The props are written one by one under their own names and in their own order, so "b" comes
  // before "a" here. The slot components go out under the key "slots", not under the name of the
  // field that holds them.
  EXPECT_EQ(keys, (QStringList{"code", "propsSchema", "b", "a", "title", "slotsSchema", "slots"}));
  // Index 4 is the title: code, propsSchema, "b" and "a" take 0 to 3. It arrives trimmed.
  EXPECT_EQ(values.at(4), quelva::Json(QStringLiteral("Hero")));
  // A blank title leaves the component's own.
  result.title = QStringLiteral("   ");
  keys.clear();
  applyAiComponentResultThrough([&](const QString& key, const quelva::Json&) { keys.append(key); }, result);
  EXPECT_FALSE(keys.contains(QStringLiteral("title")));
}

// ---- fields and panels -------------------------------------------------------

const char* const kInspectorSchema = R"({
  "components": {
    "text": {"name": "Text", "propsSchema": {"content": {"type": "string"}, "size": {"type": "number", "tool": {"type": "slider"}}}},
    "custom": {"name": "Custom", "propsSchema": {"code": {"tool": "customComponentCode"}, "propsSchema": {"type": "object"}, "tone": {"type": "string"}}}
  },
  "pages": {"home": {"sections": {"main": {"name": "Main"}}, "layout": {"sm": [{"children": ["main"]}]}}},
  "sharedComponentsPropsSchema": {"hidden": {"type": "boolean"}},
  "propsSchema": {"accent": {"type": "string", "name": "Accent", "default": "#123456"}, "radius": {"type": "number"}}
})";

// Index 0 of "main" is the plain text component, without a "size", and index 1 is the custom one,
// which brings its own propsSchema. "accent" is absent from the props while "radius" is set, so
// the theme tests can tell a default from a stored value.
const char* const kInspectorData = R"({
  "pages": {"home": {"sections": {"main": {"components": [
    {"type": "text", "instanceId": "T", "props": {"content": "Hello"}},
    {"type": "custom", "instanceId": "C", "code": "<b/>",
     "propsSchema": {"items": {"type": "array", "items": {"type": "object", "propsSchema": {"label": {"type": "string"}}}}, "headline": {"type": "string"}},
     "props": {"headline": "Hi"}}
  ]}}}},
  "props": {"radius": 4}
})";

// Fixture with a controller over the data and schema above and a window that owns the widgets
// under test. The base class supplies the server double, the HTTP object and the stores bloc.
// Tests create panels with the window as parent and do not delete them, so the window's lifetime
// decides theirs.
class TemplateInspector : public stores_testing::StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    // The data is passed twice as two separately parsed copies. The page and the layout key have
    // to exist in the schema above, which holds "home" with an "sm" layout.
    controller = std::make_unique<TemplateEditorController>(
        QStringLiteral("sm"), QStringLiteral("home"), TemplateData::fromJson(inspectorJson(kInspectorData)),
        TemplateData::fromJson(inspectorJson(kInspectorData)), inspectorJson(kInspectorSchema),
        TemplateSchema::fromMap(inspectorJson(kInspectorSchema)));
    window = std::make_unique<QWidget>();
    window->resize(1400, 900);
    actions = std::make_unique<quelva::Actions>(*http);
    // Loads the store and waits for it, because the AI services read the store from the bloc's
    // state and the requests carry its id.
    send(stores_event::Find{kAtlas});
    settle();
  }
  void TearDown() override {
    // The window goes first: it owns the panels, and they were given the controller by reference.
    // The actions object was built on the base class's HTTP object, so it has to go before the
    // base is torn down.
    window.reset();
    controller.reset();
    actions.reset();
    StoresHolderTest::TearDown();
  }
  // The services hold a raw pointer to the fixture's actions and a callback that captures the
  // fixture, so they may not outlive the test. The store is looked up at each call of the
  // callback, not when the services are built.
  [[nodiscard]] TemplateAiServices aiServices() {
    TemplateAiServices services;
    services.actions = actions.get();
    services.currentStore = [this] { return bloc->state().store; };
    return services;
  }
  // Reads the props from the controller's data, so checks made with it see what was really written
  // and not what a field displays. The page, the section and the index are not checked, so it may
  // only be used while the controller holds the "home" data of this fixture.
  [[nodiscard]] quelva::Json componentProps(int index) const {
    return controller->data().pages.find(QStringLiteral("home"))->sections.find(QStringLiteral("main"))->components.at(index).props;
  }
  // Gives the body of the latest POST to the path, or a null value when there was none, so a check
  // on its keys then fails instead of reading past an empty list.
  [[nodiscard]] quelva::Json lastBody(const char* path) {
    const QList<fake_platform::Request> sent = server().requests("POST", QString::fromLatin1(path));
    return sent.isEmpty() ? quelva::Json() : quelva::Json::parse(sent.last().body);
  }

  std::unique_ptr<TemplateEditorController> controller;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<quelva::Actions> actions;
};

// Typing writes to the controller, which sends the value back to the field. That round trip must
// not disturb the text being edited, whereas a value set by someone else must show.
TEST_F(TemplateInspector, AFieldKeepsTheCaretWhileItsValueComesBack) {
  controller->selectComponent(0, QStringLiteral("main"), 0);
  auto* panel = new TemplatePropertyPanel(*controller, {}, window.get());
  panel->resize(320, 800);
  window->show();
  TemplatePropertyField* content = panel->field(QStringLiteral("content"));
  ASSERT_TRUE(content);
  EXPECT_EQ(content->editor(), TemplatePropertyField::Editor::string);
  QLineEdit* line = content->input()->line();
  line->setFocus();
  // The caret is put inside "Hello" on purpose. After "X" the text is "HeXllo" and the caret
  // stands at 3; if the returning value were set again with setText, QLineEdit would move it to
  // the end, at 6.
  line->setCursorPosition(2);
  QTest::keyClicks(line, QStringLiteral("X"));
  EXPECT_EQ(componentProps(0).value(QStringLiteral("content")), quelva::Json(QStringLiteral("HeXllo")));
  EXPECT_EQ(line->cursorPosition(), 3);
  // The panel has laid out its fields only once, so the edit did not rebuild them. A rebuild would
  // replace the line edit and take away its focus.
  EXPECT_EQ(panel->layouts(), 1);
  // A value from elsewhere replaces the text.
  controller->updateComponentProperty(QStringLiteral("content"), quelva::Json(QStringLiteral("Reset")));
  EXPECT_EQ(line->text(), u"Reset");
  // Clearing removes the value.
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Delete);
  // The key itself has to go. An empty text left in the props would be a value of its own.
  EXPECT_FALSE(componentProps(0).contains(QStringLiteral("content")));
}

// The slider and the number box show one value. The slider can only give values on its steps,
// while the box accepts anything typed and comments on it.
TEST_F(TemplateInspector, TheSliderMovesInWholeStepsAndTheBoxFollows) {
  controller->selectComponent(0, QStringLiteral("main"), 0);
  auto* panel = new TemplatePropertyPanel(*controller, {}, window.get());
  window->show();
  TemplatePropertyField* size = panel->field(QStringLiteral("size"));
  ASSERT_TRUE(size);
  ASSERT_EQ(size->editor(), TemplatePropertyField::Editor::slider);
  // The schema gives neither bounds nor a step for "size", so these 100 divisions come from the
  // field's defaults, a range of 0 to 100.
  EXPECT_EQ(size->slider()->divisions(), 100);
  EXPECT_EQ(size->slider()->slider()->value(), 0);  // no value: the minimum
  // The slider has to stand somewhere without a value, but the box stays blank, which keeps "not
  // set" apart from a real 0.
  EXPECT_TRUE(size->sliderBox()->text().isEmpty());
  // The inner slider counts steps, not values. With 100 steps over 0 to 100, step 38 is the value
  // 38.0, and it is written as a decimal number.
  size->slider()->slider()->setValue(38);
  EXPECT_EQ(componentProps(0).value(QStringLiteral("size")), quelva::Json(38.0));
  EXPECT_EQ(size->sliderBox()->text(), u"38");
  // The digit is added behind the "38" that the slider left in the box. The result lies outside
  // the range and is still written as typed, without clamping; the message is the only sign of it.
  QTest::keyClicks(size->sliderBox(), QStringLiteral("0"));  // 380
  EXPECT_EQ(componentProps(0).value(QStringLiteral("size")), quelva::Json(380.0));
  EXPECT_EQ(size->sliderMessage()->text(), u"This field must be less than 100.0");
}

TEST_F(TemplateInspector, ACustomComponentListsItsOwnSchemaAfterTheLibrarysCodeFields) {
  controller->selectComponent(0, QStringLiteral("main"), 1);
  auto* panel = new TemplatePropertyPanel(*controller, {}, window.get());
  window->show();
  // The component's own schema takes the place of the library's, so the library's "tone" is
  // missing while its code fields stay in front. The groups run from simple props over structured
  // ones to the props shared by all components.
  EXPECT_EQ(panel->groups(), (QList<QStringList>{{"code", "headline"}, {"propsSchema", "items"}, {"hidden"}}));
  // Without the component opener the code prop is a plain JavaScript box.
  EXPECT_EQ(panel->field(QStringLiteral("code"))->editor(), TemplatePropertyField::Editor::code);
  EXPECT_EQ(panel->field(QStringLiteral("items"))->editor(), TemplatePropertyField::Editor::objectList);
  // The title row writes the title, and clearing it removes it.
  QTest::keyClicks(panel->titleInput()->line(), QStringLiteral("Promo"));
  // Read from the data at each call, because the title is optional and the last step has to see it
  // absent, not empty.
  const auto title = [&] {
    return controller->data().pages.find(QStringLiteral("home"))->sections.find(QStringLiteral("main"))->components.at(1).title;
  };
  EXPECT_EQ(title(), u"Promo");
  panel->titleInput()->line()->clear();
  // QLineEdit sends textEdited only for edits by the user, and clear() does not count as one. The
  // signal is therefore sent by hand, or the field would not hear of the change.
  Q_EMIT panel->titleInput()->line()->textEdited(QString());
  EXPECT_FALSE(title());
  // The list of objects: adding appends the defaults, open.
  TemplatePropertyField* items = panel->field(QStringLiteral("items"));
  // "label" has no default in the item schema, so the new item is an empty object.
  items->addItem();
  items = panel->field(QStringLiteral("items"));
  EXPECT_EQ(componentProps(1).value(QStringLiteral("items")), inspectorJson(R"([{}])"));
  EXPECT_EQ(items->expandedFlags(), QList<bool>{true});
  // An outside change of length keeps the first flags and opens the new.
  items->setItemExpanded(0, false);
  controller->updateComponentProperty(QStringLiteral("items"), inspectorJson(R"([{"label":"a"},{"label":"b"},{}])"));
  EXPECT_EQ(items->expandedFlags(), (QList<bool>{false, true, true}));
  // The target is a gap between items as counted before the move, so 3 in a list of three means
  // behind the last one. The expanded flag travels with its item: the closed "a" ends up last and
  // is still closed.
  items->moveItem(0, 3);
  EXPECT_EQ(componentProps(1).value(QStringLiteral("items")), inspectorJson(R"([{"label":"b"},{},{"label":"a"}])"));
  EXPECT_EQ(items->expandedFlags(), (QList<bool>{true, true, false}));
  // Selections the panel cannot edit say why.
  controller->selectComponent(0, QStringLiteral("main"), 2);
  EXPECT_EQ(panel->message(), u"Component not found");
  controller->clearSelection();
  EXPECT_EQ(panel->message(), u"Select a component to edit its properties");
}

// The cards of a list of objects: a tap on the header folds the fields away
// after a 160 ms fade, the handle drags a card into a new place at once, a
// long press on the header drags too, and Escape cancels.
TEST_F(TemplateInspector, ListCardsFadeOpenAndShutAndDragIntoANewPlace) {
  // The clock stands still unless advanced, so the fade and the long press can be checked at
  // chosen moments. It is created before the panel, so everything the panel times runs on it.
  timing::TestClock clock;
  controller->selectComponent(0, QStringLiteral("main"), 1);
  controller->updateComponentProperty(QStringLiteral("items"),
                                      inspectorJson(R"([{"label":"a"},{"label":"b"},{"label":"c"}])"));
  auto* panel = new TemplatePropertyPanel(*controller, {}, window.get());
  panel->resize(320, 1200);
  window->show();
  // Looks the cards up again at each call and sorts them by index, since findChildren does not
  // promise the order in which they stand in the list.
  const auto cards = [&] {
    QList<TemplateArrayItemCard*> out;
    for (auto* card : panel->findChildren<TemplateArrayItemCard*>())
      if (card->isVisible()) out.append(card);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index() < b->index(); });
    return out;
  };
  // The order is read from the controller's data, so it proves that a drop was written and not
  // just drawn.
  const auto labels = [&] {
    QStringList out;
    const quelva::Json list = componentProps(1).value(QStringLiteral("items"));
    for (qsizetype i = 0; i < list.size(); ++i) out.append(list.at(i).value(QStringLiteral("label")).toString());
    return out;
  };
  // The pointer positions below are computed from card geometry, which is only usable once the
  // layout has given the cards a height.
  ASSERT_TRUE(waitUntil([&] { return cards().size() == 3 && cards().first()->height() > 0; }));
  // The panel may build its fields again after an edit.
  const auto items = [&] { return panel->field(QStringLiteral("items")); };

  // Tap: closed at once in the flags, the fields fade out and then fold away.
  TemplateArrayItemCard* first = cards().at(0);
  QWidget* header = first->header();
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, header->height() / 2));
  // The flag changes with the tap while the body is still visible, so code that asks for the state
  // during the fade already gets the new one.
  EXPECT_EQ(items()->expandedFlags(), (QList<bool>{false, true, true}));
  EXPECT_TRUE(first->body()->isVisible());
  // Half of the 160 ms have passed, so the opacity is on its way from 1 to 0. The wide bounds of
  // 0.2 and 0.8 leave room for an easing curve.
  clock.advance(std::chrono::milliseconds(80));
  QCoreApplication::processEvents();
  const auto* fade = qobject_cast<QGraphicsOpacityEffect*>(first->body()->graphicsEffect());
  ASSERT_TRUE(fade);
  EXPECT_GT(fade->opacity(), 0.2);
  EXPECT_LT(fade->opacity(), 0.8);
  // Together 180 ms, past the end of the fade. Only then is the body hidden, which is what folds
  // the card.
  clock.advance(std::chrono::milliseconds(100));
  QCoreApplication::processEvents();
  EXPECT_FALSE(first->body()->isVisible());
  // And open again, fading in.
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, header->height() / 2));
  EXPECT_TRUE(first->body()->isVisible());
  clock.advance(std::chrono::milliseconds(200));
  QCoreApplication::processEvents();
  EXPECT_TRUE(first->body()->isVisible());
  // Read through the pointer taken during the closing fade, so the same effect object has to serve
  // both directions and come back to full opacity.
  EXPECT_DOUBLE_EQ(fade->opacity(), 1.0);
  ASSERT_TRUE(waitUntil([&] { return cards().at(2)->height() > 0; }));

  // The handle drags at once: the first card dropped below the last one.
  QWidget* handle = cards().at(0)->handle();
  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  // The press alone starts the drag, without any movement or waiting. That sets the handle apart
  // from the header.
  ASSERT_TRUE(items()->reorder()->dragging());
  // Two pixels above the lower edge of the last card lies in its lower part, which stands for the
  // gap behind it, so the drop index is 3. The point is kept in screen coordinates because the
  // moves are sent to the handle, which has its own.
  const QPoint belowLast = cards().at(2)->mapToGlobal(QPoint(10, cards().at(2)->height() - 2));
  QTest::mouseMove(handle, handle->mapFromGlobal(belowLast));
  EXPECT_EQ(items()->reorder()->dropIndex(), 3);
  EXPECT_TRUE(items()->reorder()->indicator()->isVisible());
  // The list is changed at the release, not while moving. Going from gap 0 to gap 3 turns a, b, c
  // into b, c, a.
  QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(belowLast));
  EXPECT_FALSE(items()->reorder()->dragging());
  EXPECT_EQ(labels(), (QStringList{"b", "c", "a"}));

  // A long press on the header drags as well: the last card to the top.
  ASSERT_TRUE(waitUntil([&] { return cards().size() == 3 && cards().at(2)->height() > 0; }));
  // After the first drag the last card is "a", so moving it to the top restores the original
  // order.
  QWidget* lastHeader = cards().at(2)->header();
  QTest::mousePress(lastHeader, Qt::LeftButton, {}, QPoint(lastHeader->width() / 2, lastHeader->height() / 2));
  EXPECT_FALSE(items()->reorder()->dragging());
  // Until this moment the press could still be a tap, so no drag has begun. Advancing the clock by
  // exactly the long-press time and letting events run turns it into one.
  clock.advance(TemplateArrayItemCard::kLongPress);
  QCoreApplication::processEvents();
  ASSERT_TRUE(items()->reorder()->dragging());
  // Two pixels below the upper edge of the first card stands for the gap in front of it, which is
  // index 0.
  const QPoint aboveFirst = cards().at(0)->mapToGlobal(QPoint(10, 2));
  QTest::mouseMove(lastHeader, lastHeader->mapFromGlobal(aboveFirst));
  EXPECT_EQ(items()->reorder()->dropIndex(), 0);
  QTest::mouseRelease(lastHeader, Qt::LeftButton, {}, lastHeader->mapFromGlobal(aboveFirst));
  EXPECT_EQ(labels(), (QStringList{"a", "b", "c"}));
  // The long press was no tap: every card is still open.
  EXPECT_EQ(items()->expandedFlags(), (QList<bool>{true, true, true}));

  // Escape cancels: nothing moves.
  handle = cards().at(0)->handle();
  QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
  QTest::mouseMove(handle, handle->mapFromGlobal(belowLast));
  // The key goes to the window, not to the handle, so the drag must be cancellable wherever the
  // key press arrives.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(items()->reorder()->dragging());
  // The button is still down after Escape, so a release is bound to follow. It falls on a spot
  // that would have been a valid drop and must change nothing.
  QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(belowLast));
  EXPECT_EQ(labels(), (QStringList{"a", "b", "c"}));
}

// In Arabic a closed object group's arrow points left, the way the text
// reads, and a Latin prop name starts at the right like the Arabic ones.
TEST_F(TemplateInspector, InArabicGroupArrowsAndPropNamesFollowTheReadingSide) {
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // The first call changes the texts, this one the application's layout direction. The arrow and
  // the label depend on the direction, so both are needed.
  applyLocaleToApplication(AppLocale::ar);
  // Builds a new field at each call and deletes it again, so the arrow reflects the direction in
  // force at that moment and not the one an older field was built with.
  const auto arrowOf = [&] {
    auto* field = new TemplatePropertyField(QStringLiteral("box"), inspectorJson(R"({"type":"object","propsSchema":{"a":{"type":"string"}}})"),
                                            quelva::Json::object(), {}, [](const quelva::Json&) {}, std::nullopt, window.get());
    const Qt::ArrowType arrow = field->findChild<QToolButton*>(QStringLiteral("templatePropertyGroup"))->arrowType();
    delete field;
    return arrow;
  };
  EXPECT_EQ(arrowOf(), Qt::LeftArrow);
  auto* shell = new EditorFieldShell(QStringLiteral("headline"), nullptr, nullptr, window.get());
  window->show();
  const auto* label = shell->findChild<QLabel*>(QStringLiteral("editorFieldLabel"));
  ASSERT_TRUE(label);
  // Qt swaps left and right alignment in a right-to-left widget unless AlignAbsolute is set. The
  // flag belongs to the horizontal mask, so this check demands both: the right side, and no
  // mirroring of it.
  EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
  runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // The direction belongs to the whole application, and SetUp sets only the locale of the
  // settings, so it has to be put back here for the tests that follow.
  applyLocaleToApplication(AppLocale::en);
  EXPECT_EQ(arrowOf(), Qt::RightArrow);
}

// The code font draws "<!--" and "=>" as the characters typed, never as a
// ligature.
TEST(TemplateCodeFont, ShowsEveryCharacterOfAnOperator) {
  for (const QString& text : {QStringLiteral("<!--"), QStringLiteral("=>"), QStringLiteral("!==")}) {
    // The text is shaped without a widget. A QTextLayout has no glyphs to report until at least
    // one line has been created between beginLayout and endLayout.
    QTextLayout layout(text, templateCodeFont(13));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    // A text can be split into several runs, for instance when a second font steps in, so the
    // glyphs are summed. Four characters of "<!--" need four glyphs; a ligature that merges them
    // would give fewer.
    for (const QGlyphRun& run : layout.glyphRuns()) glyphs += run.glyphIndexes().size();
    EXPECT_EQ(glyphs, text.size()) << text.toStdString();
  }
}

// The panel lays the schema's defaults under the stored props for display only. The template must
// stay free of them, or opening the theme tab would already count as a change.
TEST_F(TemplateInspector, AThemeDefaultShowsWithoutBeingWritten) {
  auto* panel = new TemplateThemePanel(*controller, {}, window.get());
  window->show();
  EXPECT_EQ(panel->themeValues().value(QStringLiteral("accent")), quelva::Json(QStringLiteral("#123456")));
  EXPECT_FALSE(controller->data().props.contains(QStringLiteral("accent")));
  ASSERT_EQ(panel->fields().size(), 2);
  TemplatePropertyField* accent = panel->fields().at(0);
  EXPECT_EQ(accent->input()->text(), u"#123456");
  // The digit is added to the default that is on show, so the first edit writes the whole text
  // "#1234567" and not just the "7".
  QTest::keyClicks(accent->input()->line(), QStringLiteral("7"));
  EXPECT_EQ(controller->data().props.value(QStringLiteral("accent")), quelva::Json(QStringLiteral("#1234567")));
  // Cleared, the key goes and the default shows again.
  accent->input()->line()->clear();
  // As with the title field, clear() alone sends no textEdited.
  Q_EMIT accent->input()->line()->textEdited(QString());
  EXPECT_FALSE(controller->data().props.contains(QStringLiteral("accent")));
  EXPECT_EQ(accent->input()->text(), u"#123456");
}

// A change and its undoing through the editor leave the data as it was read,
// so that the editor tells no draft: one case per kind of editor, and a kind
// added without its case fails here.
TEST_F(TemplateInspector, EveryKindOfFieldChangedAndChangedBackLeavesTheDataAsRead) {
  using Editor = TemplatePropertyField::Editor;
  // Types a digit and then empties the box again, for each kind with a text entry. The fatal
  // checks inside a helper like this only leave the helper, so the callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop the test.
  const auto typeAndErase = [](TemplatePropertyField& field) {
    // The slider's box is asked for first, because a slider field need not have a text input at
    // all. Of the others, an input has either a single line or an area.
    QWidget* box = field.sliderBox() ? static_cast<QWidget*>(field.sliderBox())
                   : field.input()->line() ? static_cast<QWidget*>(field.input()->line())
                                           : static_cast<QWidget*>(field.input()->area());
    // A text area takes the press on its viewport.
    ASSERT_NO_FATAL_FAILURE(pressOnScreen(field.input() && field.input()->area() && !field.sliderBox()
                                              ? field.input()->area()->viewport()
                                              : box));
    QTest::keyClicks(box, QStringLiteral("7"));
    // Selecting everything first makes the Backspace empty the box whatever stood in it, so the
    // helper does not depend on what the digit was added to.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
  };
  // Goes the whole way through the dialog as a user would: open it from the button, set a colour,
  // confirm. It waits for the button to show the colour, so a second pick does not start before
  // the first has come back.
  const auto pickColour = [this](TemplatePropertyField& field, const QColor& colour) {
    ASSERT_NO_FATAL_FAILURE(pressOnScreen(field.colorButton()));
    auto* picker = common_views_test::waitForOpenOverlay<ColorPickerDialog>(*window);
    ASSERT_TRUE(picker);
    picker->setColor(colour);
    ASSERT_NO_FATAL_FAILURE(pressOnScreen(picker->selectButton()));
    ASSERT_TRUE(waitUntil([&] { return field.colorButton()->color() == colour; }));
  };
  // Presses a button inside the field by its object name. With several of that name it takes the
  // first one found.
  const auto pressIn = [](TemplatePropertyField& field, const char* name) {
    auto* button = field.findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_TRUE(button) << name;
    ASSERT_NO_FATAL_FAILURE(pressOnScreen(button));
  };
  // The rows stand in the order of the Editor enum, since the loop compares each row's position
  // with its enum value. A new kind therefore needs its row at the same place. A row without a
  // function only has its definition checked, namely that it leads to the expected editor.
  const struct {
    Editor editor;
    const char* definition;
    std::function<void(TemplatePropertyField&)> changeAndBack;  // none: the kind has no way back
  } cases[] = {
      {Editor::time, R"({"tool":"time"})", {}},  // a picker gives a value, never none again
      {Editor::date, R"({"tool":"date"})", {}},
      {Editor::dateTime, R"({"tool":"datetime"})", {}},
      {Editor::image, R"({"tool":"image"})", {}},  // removing the picture writes none, as read
      {Editor::componentCode, R"({"tool":"customComponentCode"})", typeAndErase},
      {Editor::code, R"({"tool":"code"})", typeAndErase},
      {Editor::color, R"({"tool":"color"})",
       [&](TemplatePropertyField& field) {
         // Red is a real change. White is what the button shows when there is no value, so picking
         // it has to remove the key again instead of storing white.
         ASSERT_NO_FATAL_FAILURE(pickColour(field, QColor::fromRgba(0xFFFF0000)));
         ASSERT_NO_FATAL_FAILURE(pickColour(field, QColor::fromRgba(0xFFFFFFFF)));  // shown for none
       }},
      {Editor::select, R"({"tool":"select","selectOptions":["a","b"]})", {}},  // no choice of none
      {Editor::object, R"({"type":"object","propsSchema":{"on":{"type":"boolean"}}})",
       [&](TemplatePropertyField& field) {
         // The switch sits inside a group that may be folded, and a hidden switch cannot be
         // pressed, so the group is opened first if needed. Turned back, the nested value goes and
         // must take the object around it along.
         ASSERT_EQ(field.nestedFields().size(), 1);
         ToggleSwitch* toggle = field.nestedFields().first()->toggle()->toggle();
         if (!toggle->isVisible()) ASSERT_NO_FATAL_FAILURE(pressIn(field, "templatePropertyGroup"));  // opens the group
         ASSERT_NO_FATAL_FAILURE(pressOnScreen(toggle));
         ASSERT_NO_FATAL_FAILURE(pressOnScreen(toggle));
       }},
      {Editor::objectList, R"({"type":"array","items":{"type":"object","propsSchema":{"label":{"type":"string"}}}})",
       [&](TemplatePropertyField& field) {
         // Removing the only item has to remove the key, not leave an empty array behind, because
         // the data had no such key at the start.
         ASSERT_NO_FATAL_FAILURE(pressIn(field, "templatePropertyAddItem"));
         ASSERT_NO_FATAL_FAILURE(pressIn(field, "templateItemRemove"));
       }},
      {Editor::textList, R"({"type":"array"})",
       [&](TemplatePropertyField& field) {
         ASSERT_NO_FATAL_FAILURE(pressIn(field, "templatePropertyAdd"));
         ASSERT_NO_FATAL_FAILURE(pressIn(field, "templatePropertyRemove"));
       }},
      {Editor::string, R"({"type":"string"})", typeAndErase},
      {Editor::text, R"({"type":"text"})", typeAndErase},
      {Editor::slider, R"({"type":"number","tool":{"type":"slider"}})", typeAndErase},
      {Editor::number, R"({"type":"number"})", typeAndErase},
      {Editor::boolean, R"({"type":"boolean"})",
       [](TemplatePropertyField& field) {
         ASSERT_NO_FATAL_FAILURE(pressOnScreen(field.toggle()->toggle()));
         ASSERT_NO_FATAL_FAILURE(pressOnScreen(field.toggle()->toggle()));
       }},
      {Editor::plain, R"({"type":"colour"})", typeAndErase},
  };
  // Counts on plain being the last value of the enum. Together with the position check in the
  // loop, this makes a missing, doubled or misplaced row fail.
  ASSERT_EQ(std::size(cases), size_t(Editor::plain) + 1) << "every kind of editor has its case";
  // The component's inputs, which a custom component's code box takes.
  struct NoOpener final : TemplateAiComponentOpener {
    void open(QWidget*, TemplateAiComponentRequest, std::function<void(TemplateAiComponentResult)>) override {}
  } opener;
  TemplateFieldHooks hooks;
  // Only a pointer is stored, so the opener has to live as long as the fields made in the loop,
  // which are deleted before the function ends.
  hooks.generateComponent = &opener;
  hooks.writeComponentProp = [](const QString&, const quelva::Json&) {};
  window->show();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.definition);
    ASSERT_EQ(c.editor, Editor(i));
    // The host writes as the panels do and gives the value back.
    const quelva::Json asRead = inspectorJson(R"({"other":1})");
    quelva::Json data = asRead;
    // Declared before the field is built because the callback captures it by reference. It is null
    // until the constructor has returned and again once the field is gone, and the callback checks
    // for that before giving a value back.
    QPointer<TemplatePropertyField> field;
    field = new TemplatePropertyField(
        QStringLiteral("p"), inspectorJson(c.definition), quelva::Json(), hooks,
        [&](const quelva::Json& value) {
          // A field reports "no value" as null, and the host turns that into removing the key.
          // Storing the null instead would leave "p" in the data and the comparison below would
          // fail.
          if (value.isNull())
            data.remove(QStringLiteral("p"));
          else
            data.set(QStringLiteral("p"), value);
          if (field) field->setValue(data.value(QStringLiteral("p")));
        },
        quelva::Json::object(), window.get());
    // Mouse presses need a field with a real size on screen. All fields share the same corner of
    // the window, so each is deleted at the end of its round and cannot cover the next.
    field->setGeometry(0, 0, 400, 400);
    field->show();
    ASSERT_EQ(field->editor(), c.editor);
    if (c.changeAndBack) {
      ASSERT_NO_FATAL_FAILURE(c.changeAndBack(*field));
      // The whole object is compared, so a leftover key, an empty list or a stored null would all
      // show.
      EXPECT_EQ(data, asRead) << data.dumpString().toStdString();
    }
    delete field;
  }
}

// The theme shows a default where the template holds none: switched off,
// false differs from it and is written; switched on again, the key goes.
TEST_F(TemplateInspector, AThemeSwitchTurnedBackToItsDefaultWritesNothing) {
  const char* const schema = R"({"pages": {}, "propsSchema": {"dark": {"type": "boolean", "default": true}}})";
  // Replaces the fixture's controller before any panel refers to it. The new data has no pages, so
  // only the theme panel can be used with it.
  controller = std::make_unique<TemplateEditorController>(
      QStringLiteral("sm"), QStringLiteral("home"), TemplateData::fromJson(inspectorJson(R"({"pages":{},"props":{}})")),
      TemplateData::fromJson(inspectorJson(R"({"pages":{},"props":{}})")), inspectorJson(schema),
      TemplateSchema::fromMap(inspectorJson(schema)));
  auto* panel = new TemplateThemePanel(*controller, {}, window.get());
  panel->resize(400, 400);
  window->show();
  ASSERT_EQ(panel->fields().size(), 1);
  ToggleSwitch* toggle = panel->fields().first()->toggle()->toggle();
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(toggle));
  EXPECT_EQ(controller->data().props.value(QStringLiteral("dark")), quelva::Json(false));
  // The switch is fetched again because the write before may have given the panel new fields.
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(panel->fields().first()->toggle()->toggle()));
  EXPECT_FALSE(controller->data().props.contains(QStringLiteral("dark")));
}

TEST_F(TemplateInspector, DayPickersStartTodayAndWriteIsoTexts) {
  // The time is built from a local date and time, so the expected texts hold in whatever time zone
  // the test runs. The 30 seconds are there to show that they are dropped.
  timing::TestClock clock(std::chrono::system_clock::from_time_t(
      QDateTime(QDate(2025, 3, 7), QTime(14, 5, 30)).toSecsSinceEpoch()));
  const QList<std::pair<const char*, const char*>> cases{{"date", "2025-03-07"},
                                                          {"datetime", "2025-03-07T14:05:00.000"}};
  for (const auto& [tool, written] : cases) {
    quelva::Json value;
    // The stored value is an old day on purpose: the picker must open on the clock's day and not
    // on 2020-01-01.
    auto* field = new TemplatePropertyField(QStringLiteral("when"), quelva::Json::parse(QStringLiteral(R"({"tool":"%1"})").arg(QString::fromLatin1(tool))),
                                            quelva::Json(QStringLiteral("2020-01-01")), {}, [&](const quelva::Json& v) { value = v; },
                                            std::nullopt, window.get());
    window->show();
    field->show();
    common_views_test::pressOnScreen(field->pickerButton());
    auto* day = window->findChild<QDialog*>(QStringLiteral("dayPicker"));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->findChild<QCalendarWidget*>()->selectedDate(), QDate(2025, 3, 7));
    // Accepting without touching the calendar takes the preselected day, so the text that is
    // written can only come from the clock.
    day->accept();
    // For "datetime" the time dialog exists only after the day has been accepted. It starts at
    // 14:05 without seconds, so the text ends in "14:05:00.000".
    if (QString::fromLatin1(tool) == u"datetime") {
      auto* time = window->findChild<QDialog*>(QStringLiteral("timePicker"));
      ASSERT_TRUE(time);
      EXPECT_EQ(time->findChild<QTimeEdit*>()->time(), QTime(14, 5));
      time->accept();
      time->deleteLater();
    }
    EXPECT_EQ(value, quelva::Json(QString::fromLatin1(written))) << tool;
    day->deleteLater();
    delete field;
    // Carries out the pending deleteLater calls now. Otherwise the next round could find the old
    // "dayPicker" in the window instead of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(TemplateInspector, SchemaPropsFormShowsSimplePropsFirstAndHasNoAiButton) {
  // The structured props are mixed in among the simple ones. The form moves "name" and "code"
  // ahead of "box" and "list" and keeps the given order within both halves.
  const quelva::Json definitions = inspectorJson(
      R"({"box": {"type": "object"}, "name": {"type": "string"}, "list": {"type": "array"}, "code": {"tool": "customComponentCode"}})");
  QStringList changed;
  auto* form = new SchemaPropsForm(definitions, quelva::Json::object(), [&](const QString& key, const quelva::Json&) { changed.append(key); },
                                   window.get());
  window->show();
  form->show();
  QStringList keys;
  for (TemplatePropertyField* field : form->fields()) keys.append(field->key());
  EXPECT_EQ(keys, (QStringList{"name", "code", "box", "list"}));
  EXPECT_EQ(form->fields().at(1)->editor(), TemplatePropertyField::Editor::code);
  common_views_test::pressOnScreen(form->fields().at(1)->generateButton());  // nothing to launch
  QTest::keyClicks(form->fields().at(0)->input()->line(), QStringLiteral("a"));
  // Only the typed letter was reported, so the press on the code field before it changed no value.
  EXPECT_EQ(changed, QStringList{"name"});
}

// ---- AI dialogs --------------------------------------------------------------

TEST_F(TemplateInspector, TheAiEditSendsTheCurrentComponentAndHandsBackTheReply) {
  window->show();
  TemplateAiComponentRequest request;
  request.currentCode = QStringLiteral("<b/>");
  request.propsSchema = inspectorJson(R"({"headline":{"type":"string"}})");
  request.props = inspectorJson(R"({"headline":"Hi"})");
  std::optional<TemplateAiComponentResult> result;
  auto* dialog = new AICustomComponentDialog(window.get(), aiServices(), request,
                                             [&](TemplateAiComponentResult r) { result = std::move(r); });
  // The request carries code, so the dialog opens for editing by itself.
  EXPECT_EQ(dialog->mode(), quelva::AICodeGenerationMode::edit);
  EXPECT_EQ(dialog->hint(), u"Describe how you want to change the current component...");
  // Neither kind can be sent, so the body below must have no key for attachments at all.
  dialog->setAttachments({quelva::AudioAttachment{QStringLiteral("https://a/x.mp3"), {}, {}},
                          quelva::StoreAttachment{QStringLiteral("sto_1"), {}, {}}});
  dialog->promptEditor()->setPlainText(QStringLiteral("  make it red  "));
  // The dialog deletes itself after closing. The guarded pointer turns null then, where the plain
  // one would dangle.
  QPointer<AICustomComponentDialog> open(dialog);
  dialog->generate();
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  const quelva::Json body = lastBody("/v1/actions/generateCustomComponentCode");
  // The keys are compared as an ordered list, so an additional key or a changed order fails as
  // well.
  EXPECT_EQ(body.keys(), (QStringList{"storeId", "input", "mode", "currentCode", "currentPropsSchema", "currentProps"}));
  EXPECT_EQ(body.value(QStringLiteral("input")), quelva::Json(QStringLiteral("make it red")));
  EXPECT_EQ(body.value(QStringLiteral("mode")), quelva::Json(QStringLiteral("edit")));
  EXPECT_EQ(body.value(QStringLiteral("currentProps")), request.props);
  EXPECT_EQ(result->code, u"<section>{{ props.title }}</section>");
  EXPECT_EQ(result->title, u"Hero");
  ASSERT_TRUE(result->slotComponents);
  EXPECT_EQ(result->slotComponents->value(QStringLiteral("items")).at(0).value(QStringLiteral("type")),
            quelva::Json(QStringLiteral("text")));
  ASSERT_TRUE(result->slotsLayout);
  EXPECT_TRUE(result->slotsLayout->contains(QStringLiteral("sm")));
  // The callback runs before the dialog is gone, so the deletion has to be waited for separately.
  EXPECT_TRUE(waitUntil([&] { return !open; }));

  // Create mode sends none of the current values; a blank image is not sent.
  result.reset();
  auto* create = new AICustomComponentDialog(window.get(), aiServices(), request,
                                             [&](TemplateAiComponentResult r) { result = std::move(r); });
  create->promptEditor()->setPlainText(QStringLiteral("a banner"));
  create->setMode(quelva::AICodeGenerationMode::create);
  EXPECT_EQ(create->promptEditor()->toPlainText(), u"a banner");  // the prompt stays
  // This image has no value, so its list of attachments is as good as empty and the body stays at
  // three keys.
  create->setAttachments({quelva::ImageAttachment{QStringLiteral("  "), {}, {}}});
  create->generate();
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  EXPECT_EQ(lastBody("/v1/actions/generateCustomComponentCode").keys(), (QStringList{"storeId", "input", "mode"}));
}

// A reply can succeed and still hold slots that cannot be used. It is refused as a whole, although
// its code would be usable, and the dialog stays open with the error.
TEST_F(TemplateInspector, AReplyWhoseSlotsAreNoComponentsAppliesNothing) {
  window->show();
  // Slot items without "type", as the double once answered.
  server().overrideRoute("POST", QStringLiteral("/v1/actions/generateCustomComponentCode"),
                         Override::reply(200, QByteArray(R"({"success":true,"code":"<i/>","propsSchema":{},"props":{},
                                                 "slots":{"items":[{"label":"One"}]}})")));
  bool applied = false;
  // The request is empty, so there is nothing to edit and the dialog offers only creation.
  auto* dialog = new AICustomComponentDialog(window.get(), aiServices(), {}, [&](TemplateAiComponentResult) { applied = true; });
  EXPECT_TRUE(dialog->createOnly());
  dialog->promptEditor()->setPlainText(QStringLiteral("cards"));
  dialog->generate();
  ASSERT_TRUE(waitUntil([&] { return !dialog->generating(); }));
  ASSERT_TRUE(dialog->error());
  // Only the prefix is fixed; the reason behind it comes from reading the reply.
  EXPECT_TRUE(dialog->error()->startsWith(u"Failed to generate the component: ")) << dialog->error()->toStdString();
  EXPECT_FALSE(applied);
  EXPECT_FALSE(dialog->isClosed());

  // Neither prompt nor attachment: no request.
  server().clearRequests();
  dialog->promptEditor()->clear();
  dialog->generate();
  EXPECT_EQ(dialog->error(), LocaleSettings::instance().currentTranslations().templateEditor().aiComponentNothing());
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/actions/generateCustomComponentCode")).isEmpty());
}

TEST_F(TemplateInspector, AReplyAfterTheDialogClosedIsDropped) {
  window->show();
  bool applied = false;
  auto* dialog = new AICustomComponentDialog(window.get(), aiServices(), {}, [&](TemplateAiComponentResult) { applied = true; });
  dialog->promptEditor()->setPlainText(QStringLiteral("cards"));
  QPointer<AICustomComponentDialog> open(dialog);
  dialog->generate();
  // The request is on its way when the dialog closes, so its reply arrives with nobody waiting for
  // it.
  dialog->dismiss();
  ASSERT_TRUE(waitUntil([&] { return !open; }));
  // A later request's reply comes after the first one's, which found no dialog.
  const quelva::AICodeGenerationResponse later = runTask(actions->generateSimpleCode(
      QStringLiteral("x"), quelva::GenerateSimpleCodeLanguage::html, quelva::AICodeGenerationMode::create, kAtlas));
  EXPECT_TRUE(later.success);
  // The request did go out, so the callback stayed silent because the reply was dropped and not
  // because nothing was sent.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/actions/generateCustomComponentCode")).size(), 1);
  EXPECT_FALSE(applied);
}

// This dialog keeps the generated code until it is applied, in contrast to the component dialog,
// which hands its reply over by itself.
TEST_F(TemplateInspector, TheCodeDialogFollowsTheTrimmedCodeAndAppliesOnce) {
  window->show();
  QStringList applied;
  // Code made only of blanks counts as no code, so the dialog opens for creation and has no edit
  // mode.
  auto* blank = new AICodeGenerationDialog(window.get(), aiServices(), quelva::GenerateSimpleCodeLanguage::html,
                                           QStringLiteral("   "), [&](const QString& code) { applied.append(code); });
  EXPECT_TRUE(blank->createOnly());
  EXPECT_EQ(blank->mode(), quelva::AICodeGenerationMode::create);
  EXPECT_EQ(blank->hint(), u"Describe what you want to create...");
  blank->promptEditor()->setPlainText(QStringLiteral("   "));
  blank->generate();
  EXPECT_EQ(blank->error(), u"Please describe what you want to create");
  blank->dismiss();

  // The last argument rewrites the prompt before it is sent. Here it puts a mark in front, which
  // makes its effect visible in the request body.
  auto* dialog = new AICodeGenerationDialog(window.get(), aiServices(), quelva::GenerateSimpleCodeLanguage::markdown,
                                            QStringLiteral("# Old"), [&](const QString& code) { applied.append(code); },
                                            [](const QString& prompt) { return std::optional<QString>(QStringLiteral("[product] ") + prompt); });
  EXPECT_EQ(dialog->mode(), quelva::AICodeGenerationMode::edit);
  EXPECT_EQ(dialog->examples().first().title, u"Improve the documentation");
  dialog->useExample(2);
  // Changing the mode clears the prompt, since the example came from the edit list. The component
  // dialog keeps its prompt in the same situation.
  dialog->setMode(quelva::AICodeGenerationMode::create);
  EXPECT_TRUE(dialog->promptEditor()->toPlainText().isEmpty());
  EXPECT_EQ(dialog->examples().first().title, u"README file");
  dialog->promptEditor()->setPlainText(QStringLiteral(" notes "));
  dialog->generate();
  ASSERT_TRUE(waitUntil([&] { return dialog->generatedCode().has_value(); }));
  // The prompt is trimmed before the mark is added: " notes " becomes "notes" and then "[product]
  // notes".
  EXPECT_EQ(lastBody("/v1/actions/generateSimpleCode"),
            inspectorJson(R"({"storeId":"sto_atlas01","language":"markdown","input":"[product] notes","mode":"create"})"));
  EXPECT_EQ(dialog->generatedCode(), u"**[product] notes**");
  EXPECT_EQ(dialog->successMessage(), u"Code generated");
  QPointer<AICodeGenerationDialog> open(dialog);
  dialog->applyGenerated();
  // The second call stands for a double click. The code may be handed over only once, and the
  // dialog must still bear the call after it has begun to close.
  dialog->applyGenerated();
  EXPECT_EQ(applied, QStringList{"**[product] notes**"});
  // How far the closing has come at this point is left open: the dialog may be gone already or
  // still wait for its deletion.
  EXPECT_TRUE(!open || open->isClosed());
}


// Pictures of the Properties tab on the custom component, the theme tab and
// both AI dialogs, narrow and wide, in Arabic and English.
TEST_F(TemplateInspector, KeepsPicturesOfThePanelsAndTheDialogs) {
  // The selection lives in the controller, so one call serves the panels of all four rounds.
  controller->selectComponent(0, QStringLiteral("main"), 1);
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    // Right to left in Arabic, as the application is.
    applyLocaleToApplication(locale);
    const QString tag = locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en");
    for (const int width : {390, 1400}) {
      const QString size = QString::number(width);
      // Each round builds its own window after the locale is set, so the texts and the direction
      // are right from the start. The window goes at the end of the round with everything in it.
      auto shown = std::make_unique<QWidget>();
      shown->resize(width, 900);
      auto* row = new QHBoxLayout(shown.get());
      row->addStretch(width < 600 ? 0 : 1);
      auto* scroll = new QScrollArea;
      scroll->setWidgetResizable(true);
      // The narrow window gives the column nearly its whole width, 390 - 20 = 370. The wide one
      // fixes it at 320 and lets the stretch push it to the far side.
      scroll->setFixedWidth(width < 600 ? width - 20 : 320);
      auto* column = new QWidget;
      auto* columnLayout = new QVBoxLayout(column);
      TemplatePanelHooks hooks;
      TemplateAiDialogOpener opener(aiServices());
      hooks.aiOpener = &opener;
      columnLayout->addWidget(new TemplatePropertyPanel(*controller, hooks));
      auto* theme = new TemplateThemePanel(*controller, hooks);
      columnLayout->addWidget(theme);
      scroll->setWidget(column);
      row->addWidget(scroll);
      shown->show();
      // The layout has to run before the window is grabbed, or the picture would show widgets
      // without their final places.
      QCoreApplication::processEvents();
      test_support::keepScreenshot(shown->grab().toImage(), QStringLiteral("inspector_properties_%1_%2").arg(tag, size));
      scroll->ensureWidgetVisible(theme);
      QCoreApplication::processEvents();
      test_support::keepScreenshot(shown->grab().toImage(), QStringLiteral("inspector_theme_%1_%2").arg(tag, size));
      TemplateAiComponentRequest request;
      request.currentCode = QStringLiteral("<b/>");
      auto* component = new AICustomComponentDialog(shown.get(), aiServices(), request, [](TemplateAiComponentResult) {});
      component->generate();  // no prompt: the error box
      QCoreApplication::processEvents();
      test_support::keepScreenshot(shown->grab().toImage(), QStringLiteral("inspector_ai_component_%1_%2").arg(tag, size));
      component->dismiss();
      auto* code = new AICodeGenerationDialog(shown.get(), aiServices(), quelva::GenerateSimpleCodeLanguage::html,
                                              QStringLiteral("<p>old</p>"), [](const QString&) {});
      code->promptEditor()->setPlainText(QStringLiteral("hero"));
      code->generate();
      // The picture should show the generated code, so the reply is awaited first.
      ASSERT_TRUE(waitUntil([&] { return code->generatedCode().has_value(); }));
      QCoreApplication::processEvents();
      test_support::keepScreenshot(shown->grab().toImage(), QStringLiteral("inspector_ai_code_%1_%2").arg(tag, size));
      code->dismiss();
    }
  }
  runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
}

}  // namespace
}  // namespace ravureda
