/*
 * Drives the filter editor at three levels: the functions that change a condition, the row widget
 * that edits one condition, and the whole builder with its dialog. A test builds a condition or a
 * group tree, hands it over, acts on it by calls, keys or presses on screen, then reads back the
 * condition, the control shown or the JSON of the query. A row shares its condition with the test
 * by pointer, so edits show in the object passed in. Choices can replace widgets, and the old ones
 * go through the event loop, so steps wait or send posted events before looking again.
 */
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_condition_widget.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/quelva_ravureda/widgets/filter_render_fixture.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QPointer>
#include <QTimeEdit>
#include <QTimer>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace ravureda {
namespace {


// Four fields of four different types, so a switch between them crosses types. Only status carries
// options; the other three pass nullopt for them.
FilterBuilderConfig orderFilterConfig() {
  FilterBuilderConfig config;
  config.maxDepth = 3;
  config.fields = {
      {QStringLiteral("status"), QStringLiteral("Status"), QIcon(), FilterFieldType::select,
       QList<FilterFieldOption>{{QStringLiteral("pending"), QStringLiteral("Pending")},
                                {QStringLiteral("accepted"), QStringLiteral("Accepted")}}},
      {QStringLiteral("customerName"), QStringLiteral("Customer"), QIcon(), FilterFieldType::text, std::nullopt},
      {QStringLiteral("paid"), QStringLiteral("Paid"), QIcon(), FilterFieldType::boolean, std::nullopt},
      {QStringLiteral("createdAt"), QStringLiteral("Created"), QIcon(), FilterFieldType::date, std::nullopt},
  };
  return config;
}

// Keeps an absent list apart from an empty one: no list gives "none", a list without elements
// gives "[]". The tests below rely on that difference.
QString valuesJson(const FilterCondition& condition) {
  if (!condition.values) return QStringLiteral("none");
  quelva::Json list = quelva::Json::array();
  for (const auto& element : *condition.values) list.append(element);
  return list.dumpString();
}

// Typing in a list operation writes to values and leaves the single value unset, with one change
// notice per typed text.
TEST(FilterConditionEditing, ListTextsSplitOnCommasAndDropBlankPieces) {
  struct Row {
    const char* typed;
    const char* values;
  };
  // " a, ,b ," splits into " a", " ", "b " and "", which trim to a and b. Text of blanks alone
  // removes the list, while ",,," counts as typed and leaves an empty list.
  const Row rows[] = {{" a, ,b ,", R"(["a","b"])"}, {"   ", "none"}, {",,,", "[]"}, {"x", R"(["x"])"}};
  const FilterBuilderConfig config = orderFilterConfig();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    auto condition = std::make_shared<FilterCondition>();
    condition->field = QStringLiteral("customerName");
    condition->operation = QueryOperation::inList;
    int changes = 0;
    FilterConditionWidget editor(condition, config, [&] { ++changes; }, [] {});
    editor.typeValue(QString::fromUtf8(row.typed));
    EXPECT_EQ(valuesJson(*condition), QString::fromUtf8(row.values));
    EXPECT_FALSE(condition->value);
    EXPECT_EQ(changes, 1);
  }
}

// One condition runs through all the switches in turn, so each step starts from what the step
// before left behind.
TEST(FilterConditionEditing, OperationAndFieldSwitchesKeepOrDropTheValue) {
  const FilterBuilderConfig config = orderFilterConfig();
  FilterCondition condition;
  chooseConditionField(condition, config, QStringLiteral("customerName"));
  chooseConditionOperation(condition, QueryOperation::equals);
  condition.value = quelva::Json("x");
  // Going from a single value to a list wraps the value: "x" becomes ["x"], and the single slot is
  // emptied so that the two never hold data together.
  chooseConditionOperation(condition, QueryOperation::inList);
  EXPECT_EQ(valuesJson(condition), QStringLiteral(R"(["x"])"));
  EXPECT_FALSE(condition.value);
  condition.values = QList<quelva::Json>{quelva::Json("a"), quelva::Json("b")};
  // The way back keeps the first element: of a and b, a becomes the value and b is lost.
  chooseConditionOperation(condition, QueryOperation::equals);
  EXPECT_EQ(condition.value, quelva::Json("a"));
  EXPECT_FALSE(condition.values);

  chooseConditionOperation(condition, QueryOperation::contains);
  // A boolean field does not offer contains, so the operation falls back to equals. The value goes
  // too, as it belonged to the old field.
  chooseConditionField(condition, config, QStringLiteral("paid"));
  EXPECT_EQ(condition.operation, QueryOperation::equals);
  EXPECT_FALSE(condition.value);
  chooseConditionOperation(condition, QueryOperation::equals);
  // Set directly on the condition, since the field is still the boolean one. The date field
  // accepts greaterThan, so the operation survives the switch while the value "2024" does not.
  condition.operation = QueryOperation::greaterThan;
  condition.value = quelva::Json("2024");
  chooseConditionField(condition, config, QStringLiteral("createdAt"));
  EXPECT_EQ(condition.operation, QueryOperation::greaterThan);
  EXPECT_FALSE(condition.value);
}

TEST(FilterConditionEditing, DateValueIsPickedAsADayThenATimeOfDay) {
  // Text that cannot be read as a date gives no caption, which lets a caller show a placeholder
  // instead.
  EXPECT_EQ(filterDateTimeCaption(QStringLiteral("yesterday"), AppLocale::en), std::nullopt);
  const auto caption = filterDateTimeCaption(QStringLiteral("2024-03-01T09:05:00.000"), AppLocale::en);
  ASSERT_TRUE(caption);
  // Start and end are checked apart, so the kind of space that the locale data puts before AM does
  // not matter.
  EXPECT_TRUE(caption->startsWith(QStringLiteral("Mar 1, 2024 9:05"))) << caption->toStdString();
  EXPECT_TRUE(caption->endsWith(QStringLiteral("AM"))) << caption->toStdString();

  const FilterBuilderConfig config = orderFilterConfig();
  auto condition = std::make_shared<FilterCondition>();
  condition->field = QStringLiteral("createdAt");
  condition->operation = QueryOperation::greaterThan;
  // Starts from an unreadable value on purpose: the button must show the placeholder text, and a
  // cancel must leave even this value alone.
  condition->value = quelva::Json("not a date");
  int changes = 0;
  FilterConditionWidget editor(condition, config, [&] { ++changes; }, [] {});
  editor.show();
  editor.activateWindow();
  // The focus check at the end needs an active window, so the test stops here if the platform does
  // not grant one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  auto* button = qobject_cast<QPushButton*>(editor.valueInput());
  ASSERT_NE(button, nullptr);
  // Turns null when the button is deleted, which later proves that the row was really built again
  // and not just given a new text.
  const QPointer<QPushButton> first(button);
  EXPECT_EQ(button->text(), LocaleSettings::instance().currentTranslations().filterBuilder().value());

  // Cancelling the day leaves the value; a day and a time replace it.
  for (const bool confirm : {false, true}) {
    // The same button serves both passes, because cancelling does not rebuild the row. Only the
    // confirmed second pass replaces it.
    common_views_test::pressOnScreen(button);
    QPointer<QDialog> day = editor.findChild<QDialog*>(QStringLiteral("dayPicker"));
    ASSERT_TRUE(day);
    auto* calendar = day->findChild<QCalendarWidget*>();
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    calendar->setSelectedDate(QDate(2024, 2, 29));
    common_views_test::pressOnScreen(
        day->findChild<QPushButton*>(confirm ? QStringLiteral("pickerConfirm") : QStringLiteral("pickerCancel")));
    // It deletes itself as it closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(day.isNull());
    if (!confirm) {
      // No time picker may follow a cancelled day, so the second dialog depends on the first being
      // confirmed.
      EXPECT_EQ(editor.findChild<QDialog*>(QStringLiteral("timePicker")), nullptr);
      EXPECT_EQ(condition->value, quelva::Json("not a date"));
      continue;
    }
    auto* time = editor.findChild<QDialog*>(QStringLiteral("timePicker"));
    ASSERT_NE(time, nullptr);
    // The seconds are set to 45 to show that they are dropped: the stored text ends in
    // 14:30:00.000.
    time->findChild<QTimeEdit*>()->setTime(QTime(14, 30, 45));
    common_views_test::pressOnScreen(time->findChild<QPushButton*>(QStringLiteral("pickerConfirm")));
  }
  EXPECT_EQ(condition->value, quelva::Json("2024-02-29T14:30:00.000"));
  EXPECT_FALSE(condition->values);
  // One notice covers both passes: the cancelled day sends none, and the confirmed day and time
  // count together as one change.
  EXPECT_EQ(changes, 1);
  // The row was built again with the picked value; its new date button is
  // the control the window gives the focus back to once the pickers have gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(editor.valueInput(), nullptr);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(editor.focusWidget(), editor.valueInput());
}

// The row changes its layout at a width of 500 scaled pixels: from there on the value stands
// beside the menus, below that under them.
TEST(FilterConditionEditing, NarrowWindowsPutTheValueUnderTheMenus) {
  const FilterBuilderConfig config = orderFilterConfig();
  auto condition = std::make_shared<FilterCondition>();
  condition->field = QStringLiteral("customerName");
  condition->operation = QueryOperation::contains;
  FilterConditionWidget editor(condition, config, [] {}, [] {});
  editor.show();
  // 499 and 500 pin the two sides of the limit, and 320 comes last so that the layout also has to
  // switch back from wide to narrow.
  for (const auto& [width, below] : {std::pair{499, true}, std::pair{500, false}, std::pair{320, true}}) {
    editor.resize(UiScale::instance().px(width), editor.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.valueBelowRow(), below) << width;
    const QWidget* value = editor.valueInput();
    const QWidget* field = editor.findChild<QWidget*>(QStringLiteral("conditionField"));
    // Compares the real positions as well as the flag, so a flag that changes without the layout
    // following it would fail.
    EXPECT_EQ(value->geometry().top() > field->geometry().bottom(), below) << width;
  }
}

// The given tree is an "and" root holding one "or" group with the condition inside. Its JSON is
// taken before the builder sees it and compared at the end.
TEST(FilterBuilderChecks, NameFirstThenConditionsAndTheGivenTreeStaysAsItWas) {
  FilterGroup given;
  auto condition = std::make_shared<FilterCondition>();
  condition->field = QStringLiteral("status");
  condition->operation = QueryOperation::equals;
  condition->value = quelva::Json("pending");
  auto nested = std::make_shared<FilterGroup>(false);
  nested->filters.append(condition);
  given.groups.append(nested);
  const QString before = given.toJson().dumpString();

  // A name of blanks counts as missing. The tree is already valid here, so the name is the one
  // thing left to complain about.
  FilterBuilder builder(orderFilterConfig(), &given, QStringLiteral("   "));
  EXPECT_EQ(builder.validate(), LocaleSettings::instance().currentTranslations().filterBuilder().nameRequired());
  // The surrounding blanks are allowed while typing and trimmed in the result, so "  Pending  " is
  // saved as "Pending".
  builder.nameField()->setText(QStringLiteral("  Pending  "));
  EXPECT_EQ(builder.validate(), std::nullopt);
  const auto result = builder.getResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->name, QStringLiteral("Pending"));
  EXPECT_EQ(quelva::Json(result->query.toJson()).dumpString(),
            QStringLiteral(R"({"filtering":{"condition":"and","groups":[{"condition":"or","filters":[{"field":"status","operation":"equals","value":"pending"}]}]}})"));

  // Empties the builder's own tree while the name stays valid, which brings up the second check.
  // The given tree must not change with it.
  builder.rootGroup()->groups.clear();
  EXPECT_EQ(builder.validate(), LocaleSettings::instance().currentTranslations().filterBuilder().conditionRequired());
  EXPECT_EQ(given.toJson().dumpString(), before);
}

// Chooses the `downs`-th entry of the menu that a key is about to open, with
// the keys, once it shows (the menu runs its own loop until closed).
void chooseInNextMenu(int downs) {
  // The timer has no parent and deletes itself after its one choice. Its ticks arrive inside the
  // menu's own loop, so it has to be started before the key that opens the menu.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, downs] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    // Stopped before the keys are sent, so a tick that comes while they are handled cannot choose
    // a second time.
    poll->stop();
    poll->deleteLater();
    for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  poll->start();
}

// A choice made with the keys rebuilds the row or the cards it was made in;
// the same control of the new ones keeps the focus, so the next key goes on
// from there.
TEST(FilterBuilderKeys, AChoiceMadeWithTheKeysKeepsTheFocusOnItsControl) {
  struct Case {
    const char* control;
    qsizetype index;  // among the controls of that name, in the tree's order
    std::function<void(QWidget*)> keys;
  };
  // Builds the step as a function to be called later: it arms the menu helper first and then
  // presses Space, because the key press may not return until the menu has closed.
  const auto openAndChoose = [](int downs) {
    return [downs](QWidget* focused) {
      chooseInNextMenu(downs);
      QTest::keyClick(focused, Qt::Key_Space);
    };
  };
  const auto press = [](Qt::Key key) { return [key](QWidget* focused) { QTest::keyClick(focused, key); }; };
  // The index picks one of several controls with the same name. Chip 1 is the second option of the
  // list condition, and groupOr 1 belongs to the nested group, as the root card comes first.
  const Case cases[] = {
      {"conditionField", 0, openAndChoose(2)},
      {"conditionOperation", 0, openAndChoose(2)},
      {"conditionSelect", 0, openAndChoose(2)},
      {"conditionChip", 1, press(Qt::Key_Space)},
      {"conditionChipsAll", 0, press(Qt::Key_Space)},
      {"groupOr", 1, press(Qt::Key_Right)},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.control);
    common_views_test::CommonViewsWindow screen(AppLocale::en, {900, 640});
    // A fresh tree for each step, as a choice changes it. The single condition, the list condition
    // and the empty nested group together supply the controls named in the table.
    FilterGroup given;
    auto single = std::make_shared<FilterCondition>();
    single->field = QStringLiteral("status");
    single->operation = QueryOperation::equals;
    single->value = quelva::Json("pending");
    given.filters.append(single);
    auto several = std::make_shared<FilterCondition>();
    several->field = QStringLiteral("status");
    several->operation = QueryOperation::inList;
    several->values = QList<quelva::Json>{quelva::Json("pending")};
    given.filters.append(several);
    given.groups.append(std::make_shared<FilterGroup>(true));
    auto* builder = new FilterBuilder(orderFilterConfig(), &given, QStringLiteral("Mine"));
    auto* layout = new QVBoxLayout(&screen.window);
    layout->addWidget(builder);
    screen.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));

    // groupOr is reached from its card's groupAnd, as the arrow moves along.
    const QString start = step.control == std::string_view("groupOr") ? QStringLiteral("groupAnd")
                                                                      : QString::fromLatin1(step.control);
    const QList<QWidget*> named = builder->findChildren<QWidget*>(start);
    ASSERT_GT(named.size(), step.index);
    QPointer<QWidget> before = named.at(step.index);
    before->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(screen.window.focusWidget(), before.data());
    step.keys(before);
    // Waits for the old control to be deleted. Without this the focus check could pass on a
    // control that had never been replaced.
    ASSERT_TRUE(test_support::waitUntil([&] { return before.isNull(); })) << "the control was not built again";
    QApplication::processEvents();
    // The window's focus: the menu, a window of its own here, may have taken
    // the activation for a moment, and the offscreen platform gives it back
    // to no window.
    QWidget* focused = screen.window.focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName().toStdString(), step.control);
    EXPECT_TRUE(focused->isVisible());
    // Looks the controls up again after the rebuild, so the focus must be on the one at the same
    // position and not on a namesake in another row or card.
    EXPECT_EQ(builder->findChildren<QWidget*>(QString::fromLatin1(step.control)).indexOf(focused), step.index);
  }
}

using FilterBuilderDialogRenderTest = FilterRenderTest;

TEST_P(FilterBuilderDialogRenderTest, FreshSaveAsksForANameAndAFilledTreeSaves) {
  FilterBuilderDialog dialog(orderFilterConfig(), [](const FilterBuilderResult& r) { return r; });
  dialog.setLayoutDirection(layoutDirection(GetParam()));
  // Calls the plain widget show, which returns at once, so the test can go on to drive the dialog
  // itself.
  dialog.QWidget::show();
  dialog.submit();
  const auto& t = LocaleSettings::instance().currentTranslations().filterBuilder();
  EXPECT_EQ(dialog.errorText(), t.nameRequired());

  auto* addCondition = dialog.findChild<QPushButton*>(QStringLiteral("addCondition"));
  ASSERT_TRUE(addCondition);
  // A fatal failure inside a helper only leaves that helper; the wrapper makes it end this test
  // too.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(addCondition));
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog.findChild<FilterConditionWidget*>() != nullptr; }));
  auto* row = dialog.findChild<FilterConditionWidget*>();
  chooseConditionField(*row->condition(), orderFilterConfig(), QStringLiteral("customerName"));
  chooseConditionOperation(*row->condition(), QueryOperation::contains);
  // Set after the field and operation, because choosing a field drops the value.
  row->condition()->value = quelva::Json("Amine");
  dialog.builder()->nameField()->setText(QStringLiteral("Amine"));
  // The row rebuilt with the new condition: the old buttons are hidden until
  // they are deleted, the shown one is pressed.
  QPushButton* addGroup = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    for (QPushButton* button : dialog.findChildren<QPushButton*>(QStringLiteral("addGroup")))
      if (button->isVisible()) addGroup = button;
    return addGroup != nullptr;
  }));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(addGroup));
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog.findChild<QWidget*>(QStringLiteral("nestedFilterGroup")) != nullptr; }));
  QApplication::processEvents();
  test_support::keepScreenshot(dialog.grab().toImage(), shotName("filter_builder_dialog"));

  // The group just added is still empty, so the saved query has no "groups" key and holds the one
  // condition alone.
  dialog.submit();
  ASSERT_TRUE(dialog.result());
  EXPECT_EQ(quelva::Json(dialog.result()->query.toJson()).dumpString(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"customerName","operation":"contains","value":"Amine"}]}})"));
}

TEST_P(FilterBuilderDialogRenderTest, DateConditionRowsWideAndNarrow) {
  const FilterBuilderConfig config = orderFilterConfig();
  // One width on each side of the 500 limit, so each locale yields a wide and a narrow picture.
  for (const int width : {720, 420}) {
    auto condition = std::make_shared<FilterCondition>();
    condition->field = QStringLiteral("createdAt");
    condition->operation = QueryOperation::greaterThan;
    condition->value = quelva::Json("2024-03-01T09:05:00.000");
    FilterConditionWidget editor(condition, config, [] {}, [] {});
    editor.setLayoutDirection(layoutDirection(GetParam()));
    editor.resize(UiScale::instance().px(width), UiScale::instance().px(100));
    editor.show();
    ASSERT_TRUE(test_support::waitUntil([&] { return editor.valueBelowRow() == (width < 500); }));
    QApplication::processEvents();
    auto* button = qobject_cast<QPushButton*>(editor.valueInput());
    ASSERT_NE(button, nullptr);
    // The button must show the caption of the locale under test, worked out by the same function
    // that the earlier test checks for English.
    EXPECT_EQ(button->text(), filterDateTimeCaption(QStringLiteral("2024-03-01T09:05:00.000"), GetParam()));
    test_support::keepScreenshot(editor.grab().toImage(),
                                 shotName(width < 500 ? "filter_condition_narrow" : "filter_condition_wide"));
  }
}

// Arabic and English let the layouts be drawn in both reading directions.
INSTANTIATE_TEST_SUITE_P(Locales, FilterBuilderDialogRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         filterRenderLocaleName);

}  // namespace
}  // namespace ravureda
