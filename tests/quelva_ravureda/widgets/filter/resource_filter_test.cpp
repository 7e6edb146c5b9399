/*
 * Drives the resource filter bar as a user would: entries are chosen from its menus, its dialogs
 * are answered, and the tests compare the active filters and the queries sent. The plain fixture
 * plays the host by recording what the callbacks report and handing pins back through new params.
 * The controller fixture wires the bar to a landing page controller and its test server, so a
 * choice is followed up to the records shown. Queries are compared as JSON text, and the menus are
 * walked in English.
 */
#include "quelva_ravureda/src/widgets/filter/resource_filter.h"

#include "quelva_ravureda/src/widgets/filter/date_picker_sheet.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
#include "tests/quelva_ravureda/widgets/filter_render_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/quelva_ravureda/core/resource/landing_page_controller_fixture.h"
#include "tests/support/screenshots.h"
#include "quelva/core/json_raw.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

// One field of each kind the tests need: a date, a select with two options, a text and a boolean.
// Their order here is the order the menu test expects, and the labels are the texts chooseFromMenu
// looks for.
QList<FilterFieldConfig> resourceTestFields() {
  return {{.field = QStringLiteral("created_at"), .label = QStringLiteral("Created At"), .type = FilterFieldType::date},
          {.field = QStringLiteral("status"),
           .label = QStringLiteral("Status"),
           .type = FilterFieldType::select,
           .options = QList<FilterFieldOption>{{QStringLiteral("draft"), QStringLiteral("Draft")},
                                               {QStringLiteral("live"), QStringLiteral("Live")}}},
          {.field = QStringLiteral("name"), .label = QStringLiteral("Name"), .type = FilterFieldType::text},
          {.field = QStringLiteral("active"), .label = QStringLiteral("Active"), .type = FilterFieldType::boolean}};
}

// A cleared filter reports no query at all, which is written as "none" so that it shows up in the
// list of queries as an entry of its own.
QString queryText(const std::optional<filterator::ApiQuery>& query) {
  return query ? quelva::Json(query->toJson()).dumpString() : QStringLiteral("none");
}

// Compared as text with what dumpString gives, so key order and the lack of spaces matter. Both
// arguments go into one arg call, which fills the places in a single pass: a "%1" inside a value
// would not be filled again.
QString equalsQuery(const QString& field, const QString& value) {
  return QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"%1","operation":"equals","value":"%2"}]}})")
      .arg(field, value);
}

// A half-open range: `from` belongs to it, `before` does not. The place %1 occurs twice and arg
// fills both with the field.
QString rangeQuery(const QString& field, const QString& from, const QString& before) {
  return QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"%1","operation":"greaterOrEqual","value":"%2"},)"
                        R"({"field":"%1","operation":"lessThan","value":"%3"}]}})")
      .arg(field, from, before);
}

// Presses the bar's "Filters" button, then the entries of `path`, by their
// texts, in the menu and the submenus it opens. A bar not yet on screen is
// shown first.
void chooseFromMenu(ResourceFilter& bar, const QStringList& path) {
  // The ASSERT_ macros need a function that returns void, and a failure here leaves this helper
  // alone; the calling test goes on unless it checks for it.
  if (!bar.isVisible()) {
    bar.resize(UiScale::instance().px(900), UiScale::instance().px(56));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  }
  // One pick per menu level: {"Status", "Draft"} opens the Status submenu and takes Draft there,
  // while {"Active"} is a single pick in the top menu.
  QList<common_views_test::EntryPick> picks;
  for (const QString& text : path) picks.append(common_views_test::entryWithText(text));
  common_views_test::chooseInMenuOf(bar.menuButton(), picks);
}

// The menus are walked by their English texts.
class ResourceFilterEnglish {
 public:
  // The destructor sets Arabic rather than the locale found here, so whatever runs after a test
  // with this member starts in Arabic.
  ResourceFilterEnglish() { test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en)); }
  ~ResourceFilterEnglish() { test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar)); }
};

class ResourceFilterTest : public ::testing::Test {
 protected:
  // Declared first and therefore destroyed last: the bar is gone before the locale changes back.
  ResourceFilterEnglish english_;
  // Takes `saved` and `pinned` as they are at the moment of the call. A test that changes them
  // later has to pass a new params() to setParams before the bar can know. The callbacks hold
  // `this`, so the bar may not outlive the fixture.
  ResourceFilterParams params() {
    ResourceFilterParams p;
    p.fields = resourceTestFields();
    p.onFilteratorChanged = [this](const std::optional<filterator::ApiQuery>& query) { queries.append(queryText(query)); };
    p.savedFilters = saved;
    p.onSavedFiltersChanged = [this](const QList<SavedFilter>& list) { savedReports.append(list); };
    p.pinnedFilters = pinned;
    // Acts as a host that keeps the pins: the new list is stored first, because params() reads it
    // to build what goes back to the bar. It uses `bar`, so it may run only once makeBar has
    // filled that pointer.
    p.onPinnedFiltersChanged = [this](const QList<quelva::Json>& list) {
      pinned = list;
      bar->setParams(params());
    };
    return p;
  }
  void makeBar() { bar = std::make_unique<ResourceFilter>(params()); }
  // Polls until a child of the bar with this type and name is visible, since dialogs open some
  // time after the choice that asks for them. The result is null if the last look found no such
  // child, so callers check it before use.
  template <typename T>
  T* dialog(const char* name) {
    T* found = nullptr;
    waitUntil([&] { return (found = bar->findChild<T*>(QLatin1String(name))) && found->isVisible(); });
    return found;
  }
  // Gives "id=value" for each active filter in the bar's order, for instance
  // "filterator_status=draft". A filter without a value ends at the sign, as in "saved_s1=".
  QStringList values() const {
    QStringList out;
    for (const auto& filter : bar->activeFilters()) out.append(filter->id + u'=' + filter->value.value_or(QString()));
    return out;
  }

  QList<SavedFilter> saved;
  QList<quelva::Json> pinned;
  QStringList queries;
  QList<QList<SavedFilter>> savedReports;
  // Last member, so first destroyed: the lists its callbacks write to are still alive while the
  // bar goes away.
  std::unique_ptr<ResourceFilter> bar;
};

TEST_F(ResourceFilterTest, DateTextsCarryNoZoneAndAlwaysMilliseconds) {
  EXPECT_EQ(resourceFilterDateText(QDateTime(QDate(2026, 12, 14), QTime(0, 0))), QStringLiteral("2026-12-14T00:00:00.000"));
  // 42 milliseconds are padded to three digits, ".042", and midnight above still writes ".000".
  // The fixed width keeps such texts in time order when they are compared as text.
  EXPECT_EQ(resourceFilterDateText(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7, 42))), QStringLiteral("2026-03-01T09:05:07.042"));
}

TEST_F(ResourceFilterTest, MenuOffersCustomFieldsBuilderAndSavedSectionsInOrder) {
  makeBar();
  // Built without a parent, so the test owns the menu and has to delete it.
  std::unique_ptr<QMenu> menu(bar->buildMenu(nullptr));
  QStringList texts;
  for (const QAction* action : menu->actions()) texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
  // With no saved filters the menu ends at the builder entry, with no separator trailing after it,
  // and with nothing active there is no "Clear All".
  EXPECT_EQ(texts, (QStringList{"Created At", "Status", "Name", "Active", "---", "Advanced Filter"}));

  saved = {SavedFilter(QStringLiteral("s1"), QStringLiteral("Drafts"), quelva::Json::object())};
  // The bar was built while `saved` was still empty, so the list has to be handed over again.
  bar->setParams(params());
  std::unique_ptr<QMenu> withSaved(bar->buildMenu(nullptr));
  EXPECT_EQ(withSaved->actions().last()->text(), QStringLiteral("Drafts"));
  EXPECT_TRUE(withSaved->actions()[withSaved->actions().size() - 2]->isSeparator());
}

TEST_F(ResourceFilterTest, SecondValueOfAFieldReplacesItsChipInPlaceAndRequeries) {
  makeBar();
  chooseFromMenu(*bar, {"Status", "Draft"});
  chooseFromMenu(*bar, {"Active"});
  // A boolean field has no submenu; choosing it opens a dialog with one button per answer, and the
  // answer is part of the button's name.
  auto* no = dialog<QPushButton>("resourceFilterBool_false");
  ASSERT_NE(no, nullptr);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(no));
  chooseFromMenu(*bar, {"Status", "Live"});
  // Status was chosen first and then again after Active. It still stands first with its new value,
  // so the filter was changed where it was and not removed and added at the end.
  EXPECT_EQ(values(), (QStringList{"filterator_status=live", "filterator_active=false"}));
  // The boolean travels as the text "false", not as a JSON false.
  EXPECT_EQ(queries.last(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"live"},)"
                           R"({"field":"active","operation":"equals","value":"false"}]}})"));
  EXPECT_EQ(bar->chips().size(), 2);
}

TEST_F(ResourceFilterTest, TextDialogTrimsAndIgnoresBlanks) {
  makeBar();
  // Three spaces trim to nothing and must add no filter; "  robe " must become "robe". The blank
  // goes first, so a filter it wrongly added would be seen before the real one replaces it.
  for (const auto& [typed, expected] : {std::pair{QStringLiteral("   "), QStringList{}},
                                        std::pair{QStringLiteral("  robe "), QStringList{"filterator_name=robe"}}}) {
    chooseFromMenu(*bar, {"Name"});
    // The dialog deletes itself once it has closed.
    QPointer<QDialog> dialogBox = dialog<QDialog>("resourceFilterTextDialog");
    ASSERT_TRUE(dialogBox);
    auto* input = dialogBox->findChild<QLineEdit*>();
    EXPECT_EQ(input->placeholderText(), QStringLiteral("Enter name"));
    input->setText(typed);
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialogBox->findChild<QPushButton*>(QStringLiteral("resourceFilterApply"))));
    // The pointer turns null when the dialog has deleted itself; gone and merely hidden both count
    // as closed.
    EXPECT_TRUE(!dialogBox || !dialogBox->isVisible());
    EXPECT_EQ(values(), expected);
    // Removes a dialog that is closed but not yet deleted, since the next round searches the bar's
    // children by the same name. Deleting null does nothing.
    delete dialogBox.data();
  }
  // One query for two rounds: applying the blank text sent nothing.
  EXPECT_EQ(queries, QStringList{equalsQuery("name", "robe")});
}

TEST_F(ResourceFilterTest, EditingASelectChipOffersItsOptionsWithTheCurrentOneChosen) {
  makeBar();
  bar->applyFilter(QStringLiteral("status"), QStringLiteral("draft"));
  // The id of a field's filter is "filterator_" followed by the field, here "status".
  bar->editFilter(QStringLiteral("filterator_status"));
  QPointer<QDialog> edit = dialog<QDialog>("resourceFilterSelectDialog");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->windowTitle(), QStringLiteral("Edit Status"));
  const auto options = edit->findChildren<QRadioButton*>();
  ASSERT_EQ(options.size(), 2);
  EXPECT_EQ(options[0]->text(), QStringLiteral("Draft"));
  EXPECT_TRUE(options[0]->isChecked());
  EXPECT_FALSE(options[1]->isChecked());
  // Pressing the other option applies it at once; there is no separate button to confirm.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(options[1]));
  EXPECT_TRUE(!edit || !edit->isVisible());
  EXPECT_EQ(values(), QStringList{"filterator_status=live"});
  EXPECT_EQ(queries.last(), equalsQuery("status", "live"));
  // It deletes itself as it closes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(edit.isNull());

  // Cancel leaves the chip and the query as they were.
  bar->editFilter(QStringLiteral("filterator_status"));
  edit = dialog<QDialog>("resourceFilterSelectDialog");
  ASSERT_TRUE(edit);
  // The dialog opens on the value chosen a moment ago, "live", not on the one the chip began with.
  EXPECT_TRUE(edit->findChildren<QRadioButton*>()[1]->isChecked());
  // Counted before Cancel, because the earlier steps have already sent queries.
  const qsizetype sent = queries.size();
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(edit->findChild<QPushButton*>(QStringLiteral("resourceFilterCancel"))));
  EXPECT_TRUE(!edit || !edit->isVisible());
  EXPECT_EQ(values(), QStringList{"filterator_status=live"});
  EXPECT_EQ(queries.size(), sent);
}

// Each change of the list (a page that arrives, a refresh) draws the row
// again: a chip's menu open meanwhile stays under the pointer, and what is
// chosen in it is done.
TEST_F(ResourceFilterTest, AChipsOpenMenuStaysWhileTheListChanges) {
  makeBar();
  bar->applyFilter(QStringLiteral("status"), QStringLiteral("draft"));
  bar->resize(UiScale::instance().px(900), UiScale::instance().px(56));
  bar->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
  ASSERT_EQ(bar->chips().size(), 1);
  // Held weakly, as drawing the row again may replace the chip object.
  const QPointer<DynamicFilterChip> chip = bar->chips()[0];
  // The first argument opens the menu and then disturbs it while it is up; the second names the
  // entry to take afterwards. "Remove" therefore has to work in a menu whose row has been redrawn
  // since it opened.
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenu(
      [&] {
        ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(chip));
        ASSERT_TRUE(waitUntil([] { return common_views_test::shownMenu() != nullptr; }));
        bar->setParams(params());
        // Without this, a chip or menu marked for deletion by the redraw would still be there at
        // the check below, and the check would pass too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(common_views_test::shownMenu(), nullptr) << "the chip's menu closed as the row was drawn again";
      },
      common_views_test::entryWithText(QStringLiteral("Remove"))));
  // Waits, since the removal need not be finished when the menu helper returns.
  ASSERT_TRUE(waitUntil([&] { return bar->chips().isEmpty(); }));
  EXPECT_TRUE(bar->activeFilters().isEmpty());
  EXPECT_EQ(common_views_test::shownMenu(), nullptr);
}

TEST_F(ResourceFilterTest, SavedFilterAppliesItsOwnGroupAndItsChipGoesWithClearAll) {
  // The "or" and the "inList" with its `values` are things the field filters of these tests don't
  // produce, so the query compared below can't have been rebuilt from them.
  saved = {SavedFilter(QStringLiteral("s1"), QStringLiteral("Drafts or live"),
                       quelva::Json::parse(QStringLiteral(R"({"filtering":{"condition":"or","filters":[)"
                                                  R"({"field":"status","operation":"equals","value":"draft"},)"
                                                  R"({"field":"status","operation":"inList","values":["live"]}]}})")))};
  makeBar();
  chooseFromMenu(*bar, {"Drafts or live"});
  ASSERT_EQ(queries.size(), 1);
  EXPECT_EQ(queries[0], QStringLiteral(R"({"filtering":{"condition":"or","filters":[{"field":"status","operation":"equals","value":"draft"},)"
                                       R"({"field":"status","operation":"inList","values":["live"]}]}})"));
  // The saved filter stands as one entry under "saved_" and its id, without a value, however many
  // conditions it holds.
  EXPECT_EQ(values(), QStringList{"saved_s1="});
  ASSERT_EQ(bar->chips().size(), 1);

  // A field filter now sends the field filters' query in place of the saved one.
  chooseFromMenu(*bar, {"Status", "Draft"});
  // Nothing of the saved query is merged in: neither its "or" nor its list of values is left.
  EXPECT_EQ(queries.last(), equalsQuery("status", "draft"));
  chooseFromMenu(*bar, {"Clear All"});
  EXPECT_EQ(queries.last(), QStringLiteral("none"));
  EXPECT_TRUE(bar->chips().isEmpty());
}

TEST_F(ResourceFilterTest, UnreadableSavedFiltersAddNothingAndSendNothing) {
  // Four ways to be unreadable: `filtering` is a text and not an object, a group is a list and not
  // an object, the operation is unknown, and `filtering` is absent. Each parses as JSON, so the
  // failure comes from reading it as a query.
  const QStringList bad{QStringLiteral(R"({"filtering":"status=draft"})"),
                        QStringLiteral(R"({"filtering":{"condition":"and","groups":[[1]]}})"),
                        QStringLiteral(R"({"filtering":{"filters":[{"field":"status","operation":"looksLike","value":"x"}]}})"),
                        QStringLiteral(R"({"other":{}})")};
  makeBar();
  for (const auto& text : bad) {
    SCOPED_TRACE(text.toStdString());
    bar->loadSavedFilter(SavedFilter(QStringLiteral("bad"), QStringLiteral("Bad"), quelva::Json::parse(text)));
    EXPECT_TRUE(bar->activeFilters().isEmpty());
    // `queries` is not emptied between rounds, so this covers the earlier texts too.
    EXPECT_TRUE(queries.isEmpty());
  }
}

TEST_F(ResourceFilterTest, PinnedFilterKeepsTheValueOfItsPinAndComesBackAsAReminder) {
  makeBar();
  chooseFromMenu(*bar, {"Status", "Draft"});
  // The callback has stored the new pin and given the bar fresh params by the time togglePin
  // returns, so `pinned` can be read right away.
  bar->togglePin(bar->activeFilters()[0]);
  ASSERT_EQ(pinned.size(), 1);
  // `icon` and `values` are written as null rather than left out; the render test builds its entry
  // in the same shape.
  EXPECT_EQ(pinned[0].dumpString(),
            QStringLiteral(R"({"id":"filterator_status","label":"Status","icon":null,"value":"draft","values":null})"));
  chooseFromMenu(*bar, {"Status", "Live"});
  // Choosing another value keeps the filter pinned but doesn't touch the pin: the filter says
  // "live" while the stored entry still says "draft".
  EXPECT_TRUE(bar->activeFilters()[0]->isPinned);
  EXPECT_EQ(pinned[0].value(QStringLiteral("value")).toString(), QStringLiteral("draft"));

  // Removing it leaves a reminder of the pinned value; its tap brings it back.
  bar->manager().removeFilter(DynamicFilterRef(bar->activeFilters()[0]));
  // The filter is no longer active, yet one chip remains, drawn from the stored pin.
  ASSERT_EQ(bar->chips().size(), 1);
  EXPECT_TRUE(bar->chips()[0]->text().contains(QStringLiteral("draft")));
  bar->chips()[0]->tap();
  // The tap restores "draft" from the pin, not "live", which was the value at removal.
  EXPECT_EQ(values(), QStringList{"filterator_status=draft"});

  // Unpinned first, then removed: no chip is left.
  bar->togglePin(bar->activeFilters()[0]);
  // With the pin gone there is nothing to draw a reminder from, so the removal below leaves the
  // row empty.
  EXPECT_TRUE(pinned.isEmpty());
  bar->manager().removeFilter(DynamicFilterRef(bar->activeFilters()[0]));
  EXPECT_TRUE(bar->chips().isEmpty());
}

TEST_F(ResourceFilterTest, SelectAllShowsTheLoadedCountAndReportsTheTick) {
  QList<bool> reports;
  // A copy the test changes and hands over again, playing the host that keeps the tick.
  auto p = params();
  p.showSelectAll = true;
  p.loadedItemCount = [] { return std::optional<qsizetype>(3); };
  p.onSelectAllChanged = [&](bool all) { reports.append(all); };
  bar = std::make_unique<ResourceFilter>(p);
  ASSERT_NE(bar->selectAllBox(), nullptr);
  // The box is labelled with the loaded count as it is, 3.
  EXPECT_EQ(bar->selectAllBox()->text(), QStringLiteral("3"));
  bar->resize(UiScale::instance().px(900), UiScale::instance().px(56));
  bar->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(bar->selectAllBox()));
  // The press reported true; the host answers by setting allSelected and passing the params back.
  // The second press then starts from a ticked box and reports false.
  p.allSelected = true;
  bar->setParams(p);
  EXPECT_TRUE(bar->selectAllBox()->isChecked());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(bar->selectAllBox()));
  EXPECT_EQ(reports, (QList<bool>{true, false}));

  p.showSelectAll = false;
  bar->setParams(p);
  // Turned off, the box is not just hidden: the accessor gives null, so callers have to check it.
  EXPECT_EQ(bar->selectAllBox(), nullptr);
}

TEST_F(ResourceFilterTest, AdvancedFilterSendsItsQueryAndIsSavedOnYes) {
  makeBar();
  chooseFromMenu(*bar, {"Advanced Filter"});
  auto* builder = dialog<FilterBuilderDialog>("resourceFilterBuilder");
  ASSERT_NE(builder, nullptr);
  // This name becomes the label of the active filter and the name of the saved one.
  builder->builder()->nameField()->setText(QStringLiteral("Live pages"));
  auto condition = std::make_shared<FilterCondition>();
  condition->field = QStringLiteral("status");
  condition->operation = QueryOperation::equals;
  condition->value = quelva::Json(QStringLiteral("live"));
  // The condition goes straight into the builder's root group, without its widgets, so the test
  // covers what submit does with the model and not how rows are edited.
  builder->builder()->rootGroup()->filters.append(condition);
  builder->submit();

  // The query is already sent here, before the question about saving is answered; Yes decides just
  // whether the filter is kept.
  EXPECT_EQ(queries, QStringList{equalsQuery("status", "live")});
  ASSERT_EQ(bar->activeFilters().size(), 1);
  // The rest of the id is left open; the prefix tells it from "filterator_" and "saved_" ids.
  EXPECT_TRUE(bar->activeFilters()[0]->id.startsWith(QStringLiteral("advanced_")));
  EXPECT_EQ(bar->activeFilters()[0]->label, QStringLiteral("Live pages"));
  auto* yes = dialog<QPushButton>("resourceFilterYes");
  ASSERT_NE(yes, nullptr);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(yes));
  // One report, carrying the whole new list: `saved` was empty, so it holds this one filter.
  ASSERT_EQ(savedReports.size(), 1);
  ASSERT_EQ(savedReports[0].size(), 1);
  EXPECT_EQ(savedReports[0][0].name(), QStringLiteral("Live pages"));
  EXPECT_EQ(savedReports[0][0].queryJson().dumpString(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"live"}]}})"));
}

TEST_F(ResourceFilterTest, CustomFilterShowsTheLabelAndQueriesTheValue) {
  auto p = params();
  p.customFilters = {{.key = QStringLiteral("product_id"),
                      .label = QStringLiteral("Product"),
                      .iconKey = QStringLiteral("shopping_cart"),
                      .picker = [](QWidget*) -> QCoro::Task<std::optional<ResourceCustomFilterResult>> {
                        co_return ResourceCustomFilterResult{QStringLiteral("Robe kabyle"), QStringLiteral("prd_001")};
                      }}};
  bar = std::make_unique<ResourceFilter>(p);
  chooseFromMenu(*bar, {"Product"});
  // The query is awaited because it can't be sent before the picker's task has finished.
  ASSERT_TRUE(waitUntil([&] { return !queries.isEmpty(); }));
  EXPECT_EQ(queries.last(), equalsQuery("product_id", "prd_001"));
  EXPECT_EQ(values(), QStringList{"filterator_product_id=Robe kabyle"});
}

class ResourceFilterControllerTest : public LandingPageControllerTest {
 protected:
  ResourceFilterEnglish english_;
};

TEST_F(ResourceFilterControllerTest, ChosenDatesBecomeTheControllersFilterAndClearAllClearsIt) {
  ResourceFilterParams p;
  p.fields = resourceTestFields();
  p.onFilteratorChanged = resourceFilterQueryAction(*controller_);
  p.controller = controller_.get();
  // A local, so it is destroyed before the fixture's controller, to which its params hold a plain
  // pointer.
  ResourceFilter bar(p);

  chooseFromMenu(bar, {"Created At", "Today"});
  // The choice reaches the controller asynchronously: wait until it has settled and holds a
  // filter.
  ASSERT_TRUE(waitUntil([&] { return settled() && controller_->state().filters.savedFilter(); }));
  const auto& filter = *controller_->state().filters.savedFilter();
  // The bar passes on a bare query, so the filter the controller holds gets a stock name and a
  // "temp_" id.
  EXPECT_EQ(filter.name(), QStringLiteral("Custom Filter"));
  EXPECT_TRUE(filter.id().startsWith(QStringLiteral("temp_")));
  const QDate day = localNow().date();
  // Today runs from its own midnight up to, but not including, the next one.
  EXPECT_EQ(filter.queryJson().dumpString(),
            rangeQuery("created_at", resourceFilterDateText(QDateTime(day, QTime(0, 0))),
                       resourceFilterDateText(QDateTime(day.addDays(1), QTime(0, 0)))));
  EXPECT_EQ(controller_->state().status, ResourceStatus::success);
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/product_landing_pages"));
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->rawQuery.contains("filterator="));

  // A custom range queries from its start to its end, in place of the shortcut.
  chooseFromMenu(bar, {"Created At", "Custom Date"});
  DatePickerSheet* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (sheet = bar.findChild<DatePickerSheet*>()) != nullptr; }));
  sheet->content()->setStartDate(QDate(2026, 11, 2));
  sheet->content()->setEndDate(QDate(2026, 11, 9));
  sheet->content()->apply();
  // The shortcut's filter is still set when the range is applied, so having a filter proves
  // nothing; the wait compares the query itself. The end day is included: choosing 9 November
  // gives "before 10 November, 00:00".
  ASSERT_TRUE(waitUntil([&] {
    return settled() && controller_->state().filters.savedFilter() &&
           controller_->state().filters.savedFilter()->queryJson().dumpString() ==
               rangeQuery("created_at", "2026-11-02T00:00:00.000", "2026-11-10T00:00:00.000");
  }));
  // The range replaced the shortcut, as both belong to the field created_at.
  EXPECT_EQ(bar.activeFilters().size(), 1);

  chooseFromMenu(bar, {"Clear All"});
  ASSERT_TRUE(waitUntil([&] { return settled() && !controller_->state().filters.savedFilter(); }));
}

// The day shortcuts find what was made at any moment of the days they name,
// and nothing of the day before or after.
TEST_F(ResourceFilterControllerTest, TheDayShortcutsFindTheWholeDays) {
  const QDate today = localNow().date();
  const QDate firstOfMonth(today.year(), today.month(), 1);
  // Copies a record the server already has, so the other fields stay valid, and changes its id and
  // creation time. The time is written by the function that also writes the bounds of the queries,
  // so both have the same form without a zone.
  const auto made = [&](const char* id, const QDateTime& at) {
    quelva::Json record(server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001")));
    record.set(QStringLiteral("id"), QString::fromLatin1(id));
    record.set(QStringLiteral("created_at"), resourceFilterDateText(at));
    server().putRecord(QStringLiteral("product_landing_pages"), record.raw());
  };
  // These sit on the edges: the first and last millisecond of today must be found, the first of
  // tomorrow must not. The last one below is one millisecond before the month begins.
  made("lpg_midnight", QDateTime(today, QTime(0, 0)));
  made("lpg_morning", QDateTime(today, QTime(10, 30, 5, 250)));
  made("lpg_late", QDateTime(today, QTime(23, 59, 59, 999)));
  made("lpg_tomorrow", QDateTime(today.addDays(1), QTime(0, 0)));
  made("lpg_month_start", QDateTime(firstOfMonth, QTime(8, 0)));
  made("lpg_last_month", QDateTime(firstOfMonth.addDays(-1), QTime(23, 59, 59, 999)));

  ResourceFilterParams p;
  p.fields = resourceTestFields();
  p.onFilteratorChanged = resourceFilterQueryAction(*controller_);
  p.controller = controller_.get();
  ResourceFilter bar(p);
  // Sorted, so the comparison doesn't depend on the order in which the list shows the records. No
  // items yet counts as an empty list.
  const auto shownIds = [&] {
    QStringList ids;
    for (const auto& page : controller_->state().items.value_or(QList<quelva::ProductLandingPage>{})) ids << page.id;
    ids.sort();
    return ids;
  };
  // On the second call the filter of the first is still set, so the first wait can pass before the
  // new choice has arrived. Events are therefore run and settling is awaited once more before the
  // ids are read.
  const auto shownAfter = [&](const char* shortcut) {
    chooseFromMenu(bar, {"Created At", QString::fromLatin1(shortcut)});
    EXPECT_TRUE(waitUntil([&] { return settled() && controller_->state().filters.savedFilter(); }));
    test_support::drainEvents();
    EXPECT_TRUE(waitUntil([&] { return settled(); }));
    return shownIds();
  };

  QStringList todays{"lpg_late", "lpg_midnight", "lpg_morning"};
  // On the first day of a month, the record made at 08:00 on the first is one of today's as well.
  if (today == firstOfMonth) todays << QStringLiteral("lpg_month_start");
  todays.sort();
  EXPECT_EQ(shownAfter("Today"), todays);
  // lpg_tomorrow is missing even when tomorrow lies in the same month: the shortcut is expected to
  // end with today.
  EXPECT_EQ(shownAfter("This Month"), (QStringList{"lpg_late", "lpg_midnight", "lpg_month_start", "lpg_morning"}));
}

class ResourceFilterRenderTest : public FilterRenderTest {};

// Three chips come from three sources: a select value, a date shortcut, and a pin on "name" that
// no active filter matches and that therefore shows as a reminder.
TEST_P(ResourceFilterRenderTest, BarWithChipsAndReminder) {
  ResourceFilterParams p;
  p.fields = resourceTestFields();
  p.showSelectAll = true;
  p.loadedItemCount = [] { return std::optional<qsizetype>(12); };
  // Built by hand in the shape togglePin reports, since the bar has to start with the pin already
  // stored.
  quelva::Json entry = quelva::Json::object();
  entry.set(QStringLiteral("id"), QStringLiteral("filterator_name"));
  entry.set(QStringLiteral("label"), QStringLiteral("Name"));
  entry.set(QStringLiteral("icon"), quelva::Json());
  entry.set(QStringLiteral("value"), QStringLiteral("robe"));
  entry.set(QStringLiteral("values"), quelva::Json());
  p.pinnedFilters = {entry};
  ResourceFilter bar(p);
  bar.applyFilter(QStringLiteral("status"), QStringLiteral("draft"));
  bar.applyDateShortcut(QStringLiteral("created_at"), DatePresetKind::thisMonth);
  bar.resize(UiScale::instance().px(900), UiScale::instance().px(56));
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  EXPECT_EQ(bar.chips().size(), 3);
  EXPECT_FALSE(bar.chips()[0]->text().isEmpty());
  const QImage shot = bar.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  test_support::keepScreenshot(shot, shotName("resource_filter_bar"));
}

// Runs the render test once in Arabic and once in English, which covers both reading directions.
INSTANTIATE_TEST_SUITE_P(Locales, ResourceFilterRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         filterRenderLocaleName);

}  // namespace
}  // namespace ravureda
