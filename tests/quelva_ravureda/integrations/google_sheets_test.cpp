// The Google Sheets integration against the test double: the column
// editor's rules, the file record, the file and tab selector (its start,
// its stale and late replies, the address it opens), a product's export
// dialog, the store's settings page (linking, saving, then the header row)
// and the hub's card.

#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_card.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_columns_editor.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_file.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_integration_settings_page.h"
#include "quelva_ravureda/src/stores/views/dialogs/google_sheets_integration_data_edit_dialog.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ravureda {
namespace {

using common_views_test::shownSnackText;
using common_views_test::waitForOpenOverlay;
using integrations_testing::kAtlas;
using integrations_testing::kSahel;
using quelva::GoogleSheetsColumn;
using test_support::waitUntil;

// The sync path has the store's id written into it, unlike the two others, so it fits only tests
// on that store. Those that use it open kAtlas.
const QString kTabsPath = QStringLiteral("/v1/actions/fetchGoogleSheetsTabsByFileId");
const QString kFilesPath = QStringLiteral("/v1/actions/fetchGoogleSheetsFilesByStoreId");
const QString kSyncPath = QStringLiteral("/v1/stores/sto_atlas01/integrations/google-sheets/sync-headers");

// Reduces columns to their fields so that an order can be compared as a list of words. A column
// without a field shows as "-", which keeps its position visible.
QStringList columnFields(const QList<GoogleSheetsColumn>& columns) {
  QStringList fields;
  for (const GoogleSheetsColumn& column : columns) fields.append(column.field.value_or(QStringLiteral("-")));
  return fields;
}

// sheetColumn("a") gives an enabled column with field "a", name "A" and no default value.
GoogleSheetsColumn sheetColumn(const char* field) {
  return GoogleSheetsColumn{QString::fromLatin1(field), QString::fromLatin1(field).toUpper(), true, quelva::Json()};
}

// ---- the column rules ----

struct ReorderRow {
  // Becomes part of the test's name, so it has to be unique among the rows and made of letters,
  // digits and underscores.
  const char* name;
  int from;
  // The gap the column is dropped into, counted before it is taken out. Moving down, it therefore
  // ends one place earlier: from 0 to 2, "a" is taken out of a, b, c and put back at 1, giving b,
  // a, c.
  int to;
  QStringList expected;
};

class GoogleSheetsColumnReorder : public ::testing::TestWithParam<ReorderRow> {};

TEST_P(GoogleSheetsColumnReorder, MovesAsTheListReportsTheDrop) {
  // With three columns the valid gaps run from 0 to 3, while a column can be taken from 0 to 2
  // only. That is why the row starting at 3 leaves the list as it was.
  const QList<GoogleSheetsColumn> columns{sheetColumn("a"), sheetColumn("b"), sheetColumn("c")};
  EXPECT_EQ(columnFields(reorderedGoogleSheetsColumns(columns, GetParam().from, GetParam().to)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, GoogleSheetsColumnReorder,
    ::testing::Values(ReorderRow{"FirstDroppedAfterTheLastGoesLast", 0, 3, {"b", "c", "a"}},
                      ReorderRow{"LastDroppedFirstGoesFirst", 2, 0, {"c", "a", "b"}},
                      ReorderRow{"FirstDroppedBeforeTheSecondStays", 0, 1, {"a", "b", "c"}},
                      ReorderRow{"FirstDroppedBeforeTheThird", 0, 2, {"b", "a", "c"}},
                      ReorderRow{"OutOfRangeChangesNothing", 3, 0, {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<ReorderRow>& info) { return std::string(info.param.name); });

TEST(GoogleSheetsColumns, TheAddMenuOffersTheDefaultFieldsNoColumnHas) {
  const QList<GoogleSheetsColumn>& defaults = quelva::defaultGoogleSheetsColumns();
  // Position 15, used below and in the product dialog's test, is the "status" column. A change in
  // the default list's order or length has to be followed in both places.
  ASSERT_EQ(defaults.size(), 22);
  EXPECT_TRUE(addableGoogleSheetsColumns(defaults).isEmpty());

  // A disabled column is still there: not offered again.
  QList<GoogleSheetsColumn> columns = toggledGoogleSheetsColumn(defaults, defaults.at(15), false);
  EXPECT_FALSE(columns.at(15).enabled);
  // Turning a column off changes its flag and leaves its name alone.
  EXPECT_EQ(columns.at(15).name, defaults.at(15).name);
  EXPECT_TRUE(addableGoogleSheetsColumns(columns).isEmpty());

  // Deleted, "status" comes back at the end as the default one, whatever it was.
  columns[15].name = QStringLiteral("Renamed");
  columns = withoutGoogleSheetsColumn(columns, columns.at(15));
  const QList<GoogleSheetsColumn> offered = addableGoogleSheetsColumns(columns);
  ASSERT_EQ(offered.size(), 1);
  // Compared as a whole, so the enabled flag is back as well, although the deleted column had been
  // turned off.
  EXPECT_EQ(offered.first(), defaults.at(15));
  EXPECT_EQ(offered.first().name, QStringLiteral("الحالة"));

  // A column of another field never counts as a default one.
  QList<GoogleSheetsColumn> none{sheetColumn("custom")};
  // A list with just a custom column gets the same offer as an empty list: all the defaults, in
  // their order.
  EXPECT_EQ(addableGoogleSheetsColumns(none), defaults);
  EXPECT_EQ(addableGoogleSheetsColumns({}), defaults);
}

// ---- the file record and the address it opens ----

TEST(GoogleSheetsFileRecord, ReadsWholeFilesAndRefusesAListWithAnIncompleteOne) {
  const quelva::JsonObject whole(quelva::Json::parse(
      QByteArray(R"({"id":"s1","name":"Orders","webViewLink":"https://docs.google.com/spreadsheets/d/s1/edit",)"
                 R"("createdTime":"2026-10-02T08:30:00.000Z","modifiedTime":"2026-12-14T17:05:12.000Z"})")));
  // The reader takes a list of objects and gives records with parsed times; both times use the
  // same ISO form with milliseconds and "Z".
  const QList<GoogleSheetsFile> files = readGoogleSheetsFiles({whole});
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files.first().name, QStringLiteral("Orders"));
  EXPECT_EQ(files.first().modifiedTime, quelva::DateTime::parse(QStringLiteral("2026-12-14T17:05:12.000Z")));
  EXPECT_TRUE(files.first().toString().startsWith(QStringLiteral("GoogleSheetsFile(id: s1, name: Orders, webViewLink: ")));
  // Written out and read again, the record has to be equal to itself, so no field may get lost on
  // either way.
  EXPECT_EQ(GoogleSheetsFile::fromJson(files.first().toJson()), files.first());

  quelva::JsonObject partial = whole;
  partial.remove(QStringLiteral("modifiedTime"));
  // The incomplete file stands beside a whole one, and still the call throws instead of returning
  // the good one. The kind of exception is left open.
  EXPECT_ANY_THROW((void)readGoogleSheetsFiles({whole, partial}));
  // Starts again from the whole record, so the unreadable time is the one thing wrong with it.
  quelva::JsonObject badTime = whole;
  badTime.set(QStringLiteral("createdTime"), QStringLiteral("yesterday"));
  EXPECT_ANY_THROW((void)readGoogleSheetsFiles({badTime}));
}

TEST(GoogleSheetsFileRecord, TheOpenAddressHoldsTheIdAsOneEncodedSegment) {
  // In "a/b?c" the slash becomes %2F and the question mark %3F. Unencoded they would add a path
  // segment and begin a query, and the address would name another file.
  EXPECT_EQ(googleSheetsOpenUrl(QStringLiteral("a/b?c")).toString(QUrl::FullyEncoded),
            QStringLiteral("https://docs.google.com/spreadsheets/d/a%2Fb%3Fc"));
  EXPECT_EQ(googleSheetsOpenUrl(QStringLiteral("1AbC_d-9")).toString(), QStringLiteral("https://docs.google.com/spreadsheets/d/1AbC_d-9"));
}

// ---- against the double ----

class RecordingSheetsLauncher final : public UrlLauncher {
 public:
  // Notes the address and reports success, so the code under test goes on as if a browser had
  // opened and no window appears.
  bool open(const QUrl& url) override {
    opened.append(url);
    return true;
  }
  QList<QUrl> opened;
};

// Counts the replies of one path as the client receives them.
class ReplyCounter final : public quelva::HttpInterceptor {
 public:
  explicit ReplyCounter(QString path) : path_(std::move(path)) {}
  // Gives the tests something to wait for when a reply must have no visible effect: the count
  // shows that it has arrived.
  void onResponse(const quelva::HttpResponse& response) override {
    // Compares the path without its query, so the tab requests of different files are counted
    // together.
    if (response.url().path() == path_) ++replies;
  }
  int replies = 0;

 private:
  QString path_;
};

// Common ground of the selector, page and product dialog tests: one window to put widgets in, a
// launcher that records, and the list of what a selector reported.
class GoogleSheetsTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    // Several tests compare messages with their English text, so the language is fixed before any
    // widget is built.
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(1200, 900);
    // The layout belongs to the window, and widgets added to it become the window's children.
    // TearDown relies on this to find and delete them.
    new QVBoxLayout(&window);
    // isVisible() is false for a child of a hidden window, so the window has to be shown for the
    // visibility checks to mean anything.
    window.show();
  }
  void TearDown() override {
    // Dialogs and menus may be windows of their own. They are closed first; the fixture's own
    // window is a member and stays.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    // Deleting one child may take others with it (an overlay its panel).
    QList<QPointer<QWidget>> children;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) children.append(child);
    // A pointer whose widget went with an earlier one has become null, and deleting null does
    // nothing. The widgets go before the base's TearDown, as they hold pointers to the store
    // holder and the actions.
    for (const QPointer<QWidget>& child : children) delete child.data();
    SnackBarQueue::instance().clear();
    resetApplicationLocale();
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }

  // One call of the selector's callback. Without a sheet name it says that a file was chosen or an
  // id typed whose tab is not known yet.
  struct Report {
    QString spreadsheetId;
    std::optional<QString> sheetName;
    friend bool operator==(const Report&, const Report&) = default;
  };

  // Builds a selector on the real actions, which talk to the test double, with the recording
  // launcher. The window owns it, and its callback points into this fixture, so it must not
  // outlive the test.
  GoogleSheetFileAndTabSelector* selector(const QString& storeId, std::optional<QString> id,
                                          std::optional<QString> tab) {
    GoogleSheetFileAndTabSelector::Services services;
    services.launcher = &launcher;
    services.actions = &quelva::qv().actions();
    auto* made = new GoogleSheetFileAndTabSelector(
        std::move(id), std::move(tab),
        [this](const QString& spreadsheetId, const std::optional<QString>& sheetName) {
          reports.append({spreadsheetId, sheetName});
        },
        storeId, services);
    window.layout()->addWidget(made);
    return made;
  }
  // Tells that no load is running, not that one succeeded. Callers therefore pair it with files(),
  // tabs() or fileError().
  static bool settled(const GoogleSheetFileAndTabSelector* s) { return !s->filesLoading() && !s->tabsLoading(); }

  // The events are drained before returning, as callers ask for the page's linkView() or
  // settings() straight away.
  GoogleSheetsIntegrationSettingsPage* page() {
    GoogleSheetsPageServices services;
    services.stores = holder.get();
    services.actions = &quelva::qv().actions();
    services.launcher = &launcher;
    auto* made = new GoogleSheetsIntegrationSettingsPage(services);
    window.layout()->addWidget(made);
    test_support::drainEvents();
    return made;
  }

  // Gives an empty Json when no such request was made, so a missing request shows up as a failed
  // comparison in the caller.
  fake_platform::Json lastBody(const QByteArray& method, const QString& path) {
    const auto requests = server().requests(method, path);
    if (requests.isEmpty()) return {};
    return fake_platform::Json::parse(requests.last().body.toStdString());
  }

  ThemeController themes{UiScale::instance()};
  // The launcher and the reports are declared after the window and are thus destroyed before it.
  // This holds because TearDown has already deleted the children that refer to them.
  QWidget window;
  RecordingSheetsLauncher launcher;
  QList<Report> reports;
};

TEST_F(GoogleSheetsTest, AnInitialFileOfTheListLoadsItsTabsAndReportsTheChosenOne) {
  openStore(kAtlas);
  // The sample files have two tabs each, "Sheet1" and one titled like the file's id. Asking for
  // the second shows that the given name decides and not the position.
  GoogleSheetFileAndTabSelector* s = selector(kAtlas, QStringLiteral("sheet_orders"), QStringLiteral("sheet_orders"));
  ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
  // Exactly one report, with file and tab together. The initial file is not reported on its own
  // while its tabs are still loading.
  EXPECT_EQ(reports, (QList<Report>{{QStringLiteral("sheet_orders"), QStringLiteral("sheet_orders")}}));
  EXPECT_TRUE(s->fileBox()->isVisible());
  EXPECT_EQ(s->fileBox()->currentText(), QStringLiteral("Orders export"));
  EXPECT_EQ(s->fileEdit()->text(), QStringLiteral("Orders export"));
  ASSERT_TRUE(s->tabs());
  EXPECT_EQ(s->tabs()->size(), 2);
  EXPECT_EQ(s->tabBox()->currentText(), QStringLiteral("sheet_orders"));
  const auto tabRequest = server().lastRequest("GET", kTabsPath);
  ASSERT_TRUE(tabRequest);
  EXPECT_EQ(tabRequest->queryValue(QStringLiteral("fileId")).value_or(QString()), QStringLiteral("sheet_orders"));
  EXPECT_EQ(tabRequest->queryValue(QStringLiteral("storeId")).value_or(QString()), kAtlas);

  // Picking the other file reports it at once, then its first tab.
  reports.clear();
  s->selectFile(1);
  // Checked without waiting: the file is reported from within selectFile, still without a tab. The
  // second report follows when its tabs have arrived.
  EXPECT_EQ(reports, (QList<Report>{{QStringLiteral("sheet_stock"), std::nullopt}}));
  ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
  EXPECT_EQ(reports.last(), (Report{QStringLiteral("sheet_stock"), QStringLiteral("Sheet1")}));
}

TEST_F(GoogleSheetsTest, AnInitialSheetNameNotAmongTheTabsReportsTheFirstTab) {
  openStore(kAtlas);
  // The stored tab may have been renamed or deleted in the spreadsheet. "Gone" is not among the
  // loaded titles, so "Sheet1", the first of them, takes its place.
  selector(kAtlas, QStringLiteral("sheet_orders"), QStringLiteral("Gone"));
  ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
  EXPECT_EQ(reports.first(), (Report{QStringLiteral("sheet_orders"), QStringLiteral("Sheet1")}));
}

TEST_F(GoogleSheetsTest, NoFilesOrAnIncompleteFileLeaveTheTypedIdField) {
  // An account without spreadsheets: the typed field, no error, no report.
  openStore(kSahel);
  GoogleSheetFileAndTabSelector* empty = selector(kSahel, QStringLiteral("typed-id"), std::nullopt);
  // An account without files ends with a list that is there but empty. The failed load further
  // down leaves the list unset and has an error instead.
  ASSERT_TRUE(waitUntil([&] { return settled(empty) && empty->files(); }));
  EXPECT_TRUE(empty->files()->isEmpty());
  EXPECT_FALSE(empty->fileError());
  EXPECT_TRUE(empty->fileEdit()->isVisible());
  EXPECT_FALSE(empty->fileBox()->isVisible());
  // The id given at the start stays in the field even though no list confirms it.
  EXPECT_EQ(empty->fileEdit()->text(), QStringLiteral("typed-id"));
  EXPECT_TRUE(reports.isEmpty());

  // One file without its modification time fails the whole list.
  for (fake_platform::Json& file : server().mutableCollection(QStringLiteral("google_sheets_files"))) file["listed"] = true;
  GoogleSheetFileAndTabSelector* broken = selector(kAtlas, std::nullopt, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return settled(broken) && broken->fileError(); }));
  EXPECT_FALSE(broken->files());
  EXPECT_TRUE(broken->fileEdit()->isVisible());
  // The message has to be the text for this very error in the current language, and the next check
  // makes sure that this text is not empty.
  EXPECT_EQ(broken->fileMessage()->text(),
            failureText(*broken->fileError(), LocaleSettings::instance().currentTranslations()));
  EXPECT_FALSE(broken->fileMessage()->text().isEmpty());
}

TEST_F(GoogleSheetsTest, TheTabsOfAFileNoLongerChosenNeverReplaceTheCurrentOnes) {
  openStore(kAtlas);
  auto counter = std::make_shared<ReplyCounter>(kTabsPath);
  // The interceptor sits on the client that the whole program shares, so it is removed again
  // before the test ends.
  quelva::qv().client().addInterceptor(counter);
  GoogleSheetFileAndTabSelector* s = selector(kAtlas, std::nullopt, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return settled(s) && s->files(); }));
  // The tabs of the first file come late, after those of the second.
  server().overrideRoute("GET", kTabsPath, fake_platform::Override::delayed(std::chrono::milliseconds(500), 1));
  // This request is held back for 500 ms and uses up the override; the one for the second file is
  // answered normally. The replies thus arrive in the opposite order of the choices.
  s->selectFile(0);
  s->selectFile(1);
  // Both replies have to be in before anything is checked, or the test would pass simply because
  // the late one had not come yet. Draining the events then lets its handling finish.
  ASSERT_TRUE(waitUntil([&] { return counter->replies == 2; }));
  test_support::drainEvents();
  ASSERT_TRUE(s->chosenFile());
  EXPECT_EQ(s->chosenFile()->id, QStringLiteral("sheet_stock"));
  ASSERT_TRUE(s->tabs());
  EXPECT_EQ(s->tabs()->last().title, QStringLiteral("sheet_stock"));
  EXPECT_EQ(reports.last(), (Report{QStringLiteral("sheet_stock"), QStringLiteral("Sheet1")}));
  // The report of the first file without a tab is right, as it was chosen for a moment. One with a
  // tab would mean that the late reply had been used.
  EXPECT_EQ(std::count_if(reports.cbegin(), reports.cend(),
                          [](const Report& r) { return r.spreadsheetId == QStringLiteral("sheet_orders") && r.sheetName; }),
            0);

  // A typed id drops the tabs; the late load of the file chosen before does
  // not bring them back.
  server().overrideRoute("GET", kTabsPath, fake_platform::Override::delayed(std::chrono::milliseconds(300), 1));
  s->selectFile(0);
  FormDialog* manual = s->openSpreadsheetIdDialog();
  // The id is typed while the tabs of the first file are still under way, the reply being held
  // back for 300 ms.
  manual->findChild<FormTextField*>()->edit()->setText(QStringLiteral("typed"));
  manual->shell().submit();
  // Third reply in all, counted on from the two above.
  ASSERT_TRUE(waitUntil([&] { return counter->replies == 3; }));
  test_support::drainEvents();
  quelva::qv().client().removeInterceptor(counter);
  EXPECT_EQ(s->effectiveSpreadsheetId(), QStringLiteral("typed"));
  EXPECT_FALSE(s->tabs());
  // The load that was given up must not leave the selector showing that it is still loading.
  EXPECT_FALSE(s->tabsLoading());
  EXPECT_EQ(reports.last(), (Report{QStringLiteral("typed"), std::nullopt}));
}

TEST_F(GoogleSheetsTest, RepliesAfterTheSelectorHasGoneAreDropped) {
  openStore(kAtlas);
  auto counter = std::make_shared<ReplyCounter>(kFilesPath);
  quelva::qv().client().addInterceptor(counter);
  server().overrideRoute("GET", kFilesPath, fake_platform::Override::delayed(std::chrono::milliseconds(300), 1));
  // Deleted right after it was made, with its request for the files still waiting for the delayed
  // reply.
  delete selector(kAtlas, QStringLiteral("sheet_orders"), QStringLiteral("Sheet1"));
  ASSERT_TRUE(waitUntil([&] { return counter->replies == 1; }));
  test_support::drainEvents();
  quelva::qv().client().removeInterceptor(counter);
  EXPECT_TRUE(reports.isEmpty());
  // With this initial file a living selector would go on to load the tabs. No such request may
  // follow from a reply that came after its end.
  EXPECT_TRUE(server().requests("GET", kTabsPath).isEmpty());
}

TEST_F(GoogleSheetsTest, ManualEntriesAndTheOpenAddress) {
  // This account has no spreadsheets, so the selector shows the field for a typed id.
  openStore(kSahel);
  GoogleSheetFileAndTabSelector* s = selector(kSahel, std::nullopt, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return settled(s) && s->files(); }));
  EXPECT_FALSE(s->openButton()->isVisible());
  QTest::keyClicks(s->fileEdit(), QStringLiteral("a/b?c"));
  // "a/b?c" has five characters and each one is reported, as there is no confirm step for this
  // field.
  EXPECT_EQ(reports.size(), 5) << "every keystroke";
  EXPECT_EQ(reports.last(), (Report{QStringLiteral("a/b?c"), std::nullopt}));
  EXPECT_TRUE(s->openButton()->isVisible());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(s->openButton()));
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_EQ(launcher.opened.first().toString(QUrl::FullyEncoded),
            QStringLiteral("https://docs.google.com/spreadsheets/d/a%2Fb%3Fc"));

  // An empty manual sheet name changes nothing; a name is reported with the id.
  reports.clear();
  // Submitted empty, the dialog just closes. The test waits for that, so the check for no report
  // does not come too early.
  FormDialog* empty = s->openSheetNameDialog();
  empty->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return empty->isClosed(); }));
  EXPECT_TRUE(reports.isEmpty());
  FormDialog* named = s->openSheetNameDialog();
  named->findChild<FormTextField*>()->edit()->setText(QStringLiteral("Orders"));
  named->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
  // The typed name is reported together with the id typed into the field before.
  EXPECT_EQ(reports.last(), (Report{QStringLiteral("a/b?c"), QStringLiteral("Orders")}));
}

// ---- a product's export dialog ----

struct ProductDialogRun {
  PanelRoute* route = nullptr;
  GoogleSheetsIntegrationDataEditDialog* dialog = nullptr;
  // The outer optional tells whether the dialog has ended, the inner one is its answer. Both are
  // shared because the coroutine that fills them is still waiting when open() returns the run.
  std::shared_ptr<std::optional<std::optional<quelva::GoogleSheetsData>>> result =
      std::make_shared<std::optional<std::optional<quelva::GoogleSheetsData>>>();
  std::shared_ptr<QList<quelva::GoogleSheetsData>> saves = std::make_shared<QList<quelva::GoogleSheetsData>>();
};

// Takes its arguments by value: they are kept in the coroutine's frame and remain valid while it
// waits for the dialog.
QCoro::Task<void> awaitSheetsDialog(QCoro::Task<std::optional<quelva::GoogleSheetsData>> task,
                                    std::shared_ptr<std::optional<std::optional<quelva::GoogleSheetsData>>> result) {
  *result = co_await std::move(task);
}

// A function of its own, not a coroutine lambda: captures die with the closure, but parameters
// live as long as the coroutine. The co_return is what makes it a coroutine, as it waits for
// nothing.
QCoro::Task<void> recordSheetsSave(std::shared_ptr<QList<quelva::GoogleSheetsData>> saves,
                                   quelva::GoogleSheetsData data) {
  saves->append(data);
  co_return;
}

class GoogleSheetsProductDialogTest : public GoogleSheetsTest {
 protected:
  ProductDialogRun open(std::optional<quelva::GoogleSheetsData> data) {
    ProductDialogRun run;
    GoogleSheetFileAndTabSelector::Services services;
    services.launcher = &launcher;
    services.actions = &quelva::qv().actions();
    auto saves = run.saves;
    auto task = showGoogleSheetsIntegrationDataEditDialog(
        &window, std::move(data), [saves](quelva::GoogleSheetsData d) { return recordSheetsSave(saves, std::move(d)); },
        kAtlas, services);
    // Called without waiting for it. It runs up to its first wait and finishes when the dialog
    // closes, while the test goes on and presses the buttons.
    awaitSheetsDialog(std::move(task), run.result);
    // Inside the open panel: one closed before stays, hidden, until it is
    // deleted on a later turn.
    run.route = waitForOpenOverlay<PanelRoute>(window);
    // Stays null when no panel opened, so each test checks the dialog before using it.
    run.dialog = run.route ? run.route->findChild<GoogleSheetsIntegrationDataEditDialog*>() : nullptr;
    // The panel shows its content on the next turn of the event loop.
    if (run.dialog) waitUntil([&] { return run.dialog->isVisible(); });
    return run;
  }
};

TEST_F(GoogleSheetsProductDialogTest, WithoutSettingsTheDefaultsShowAndNothingCanSync) {
  openStore(kAtlas);
  ProductDialogRun run = open(std::nullopt);
  ASSERT_TRUE(run.dialog);
  EXPECT_TRUE(run.dialog->exportSwitch()->isChecked());
  EXPECT_EQ(run.dialog->columnsEditor()->columns(), quelva::defaultGoogleSheetsColumns());
  // The default columns are there, but the file and the sheet are not, and all of them are needed
  // for a sync.
  EXPECT_FALSE(run.dialog->canSync());
  EXPECT_FALSE(run.dialog->syncButton()->isVisible());
  // Opened just to read its entries, then closed by the second call. All the default columns are
  // in use, so there is nothing to add.
  run.dialog->columnsEditor()->toggleAddMenu();
  EXPECT_TRUE(run.dialog->columnsEditor()->addMenuEntries().isEmpty());
  run.dialog->columnsEditor()->toggleAddMenu();
  // Refused without a file and a sheet: a message, no request.
  run.dialog->syncHeaders();
  EXPECT_EQ(shownSnackText(), QStringLiteral("You must select the file and sheet to sync headers"));
  EXPECT_TRUE(server().requests("POST", kSyncPath).isEmpty());
}

TEST_F(GoogleSheetsProductDialogTest, EmptyColumnsStayEmptyAndEmptyTextsCanSync) {
  openStore(kAtlas);
  quelva::GoogleSheetsData data;
  data.enabled = false;
  // Set, but empty, which is not the same as unset: canSync() counts these as given, and the saved
  // record keeps the empty id.
  data.spreadsheetId = QString();
  data.sheetName = QString();
  // The sheet id and the next row describe the old export. The checks below expect both to be
  // unset in the saved data.
  data.sheetId = QStringLiteral("old-sheet");
  data.nextRow = 40;
  // An empty list is a choice and is kept. Only data without settings, as in the test before,
  // brings the default columns in.
  data.columns = QList<GoogleSheetsColumn>{};
  ProductDialogRun run = open(data);
  ASSERT_TRUE(run.dialog);
  EXPECT_TRUE(run.dialog->columnsEditor()->columns().isEmpty());
  EXPECT_FALSE(run.dialog->canSync()) << "no column";
  run.dialog->columnsEditor()->toggleAddMenu();
  QList<QPushButton*> entries = run.dialog->columnsEditor()->addMenuEntries();
  ASSERT_EQ(entries.size(), 22);
  // Entry 15 is the "status" column, as the menu lists the defaults in their own order when none
  // is in use.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(entries.at(15)));
  EXPECT_EQ(columnFields(run.dialog->columnsEditor()->columns()), QStringList{QStringLiteral("status")});
  EXPECT_TRUE(run.dialog->canSync()) << "empty texts count as set";
  EXPECT_TRUE(run.dialog->syncButton()->isVisible());

  // Save is pressed once the closed menu's layer has gone from over it.
  ASSERT_TRUE(waitUntil([&] { return common_views_test::menuLayersGone(*run.dialog->window()); }));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(run.dialog->saveButton()));
  ASSERT_TRUE(waitUntil([&] { return run.result->has_value(); }));
  // Two stars reach the dialog's answer, three the data in it. The answer is asserted first, as it
  // may be unset.
  ASSERT_TRUE(**run.result);
  const quelva::GoogleSheetsData saved = ***run.result;
  EXPECT_FALSE(saved.enabled);
  EXPECT_FALSE(saved.sheetId);
  EXPECT_FALSE(saved.nextRow);
  EXPECT_EQ(saved.spreadsheetId, QString());
  ASSERT_EQ(run.saves->size(), 1);
  // The saver was called once, with the same data that the dialog then returned.
  EXPECT_EQ(run.saves->first(), saved);
}

// Narrow or wide, the foot's three actions keep their whole labels inside
// the panel: Sync Headers with Cancel and Save on one line where they fit
// (English), above them where they do not (French, the longest labels).
TEST_F(GoogleSheetsProductDialogTest, TheFootKeepsEveryLabelWholeInsideThePanel) {
  // A language, a window width and whether the three actions have to share one line at that width.
  struct Case {
    AppLocale locale;
    int width;
    bool oneLine;
  };
  openStore(kAtlas);
  for (const Case& item : {Case{AppLocale::fr, 420, false}, Case{AppLocale::fr, 1200, false}, Case{AppLocale::en, 1200, true}}) {
    SCOPED_TRACE(languageCode(item.locale).toStdString() + " " + std::to_string(item.width));
    // Set before the dialog is opened, so that its labels are made and measured in this language.
    test_support::runTask(LocaleSettings::instance().setLocale(item.locale));
    window.resize(item.width, 900);
    quelva::GoogleSheetsData data;
    // File, sheet and columns are all given, because the sync button is hidden when a sync is not
    // possible.
    data.spreadsheetId = QStringLiteral("sheet-1");
    data.sheetName = QStringLiteral("Sheet1");
    data.columns = quelva::defaultGoogleSheetsColumns();
    ProductDialogRun run = open(data);
    ASSERT_TRUE(run.dialog);
    ASSERT_TRUE(run.dialog->syncButton()->isVisible());
    QWidget* card = nullptr;
    // Climbs from the dialog to its nearest ancestor with that name. The card's rectangle is the
    // visible edge that the buttons have to stay within.
    for (QWidget* parent = run.dialog->parentWidget(); parent && !card; parent = parent->parentWidget())
      if (parent->objectName() == QStringLiteral("modalCard")) card = parent;
    ASSERT_TRUE(card);
    test_support::drainEvents();
    for (QPushButton* button : {run.dialog->syncButton(), run.dialog->cancelButton(), run.dialog->saveButton()}) {
      SCOPED_TRACE(button->text().toStdString());
      // A button narrower than its size hint would cut its label. The next check maps it into the
      // card's coordinates, so a button of full width that sticks out fails as well.
      EXPECT_GE(button->width(), button->sizeHint().width());
      EXPECT_TRUE(card->rect().contains(QRect(button->mapTo(card, QPoint(0, 0)), button->size())));
    }
    // Equal tops mean one line; a smaller y means that the sync button stands above the others.
    const int syncY = run.dialog->syncButton()->mapTo(card, QPoint(0, 0)).y();
    const int saveY = run.dialog->saveButton()->mapTo(card, QPoint(0, 0)).y();
    if (item.oneLine) {
      EXPECT_EQ(syncY, saveY);
    } else {
      EXPECT_LT(syncY, saveY);
    }
    // Each round closes its panel and waits for the result, so the next one starts without it.
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(run.dialog->cancelButton()));
    ASSERT_TRUE(waitUntil([&] { return run.result->has_value(); }));
  }
}

// ---- the settings page ----

TEST_F(GoogleSheetsTest, ARecordWithoutTheGrantShowsTheLinkingStepWhichOpensOnlyWebPages) {
  openStore(kSahel);
  GoogleSheetsIntegrationSettingsPage* p = page();
  // This store has the Google Sheets entry but no grant in it, and the grant decides which of the
  // two views the page shows.
  ASSERT_TRUE(p->linkView());
  EXPECT_FALSE(p->settings());

  server().overrideRoute("GET", QStringLiteral("/v1/oauth2/google/sheets/auth-url"),
                         fake_platform::Override::reply(200, fake_platform::Json{{"authUrl", "file:///etc/passwd"}}, 1));
  // The overridden reply names a local file. It must not reach the launcher, and the step has to
  // go back to its start so that linking can be tried again.
  p->linkView()->link();
  ASSERT_TRUE(waitUntil([&] { return !shownSnackText().isEmpty(); }));
  EXPECT_EQ(shownSnackText(),
            QStringLiteral("Error getting authorization URL: the authorization address is not a web address"));
  EXPECT_TRUE(launcher.opened.isEmpty());
  EXPECT_FALSE(p->linkView()->isAuthorizing());

  // The override is used up, so the double now gives its regular address.
  p->linkView()->link();
  ASSERT_TRUE(waitUntil([&] { return p->linkView()->isAuthorizing(); }));
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_EQ(launcher.opened.first().host(), QStringLiteral("accounts.google.com"));
  // While the merchant is in the browser, the button to refresh takes the place of the one to
  // link.
  EXPECT_TRUE(p->linkView()->refreshButton()->isVisible());
  EXPECT_FALSE(p->linkView()->linkButton()->isVisible());

  // The merchant agreed: "Refresh" reads the store again and the settings show.
  fake_platform::Json record = stored(kSahel);
  // Writes the grant straight into the platform's record. The program does not learn of it until
  // it reads the store again.
  record["integrations"]["googleSheet"]["oauth2"] = fake_platform::Json{{"access_token", "granted"}};
  server().putRecord(fake_platform::FakePlatform::kStores, record);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(p->linkView()->refreshButton()));
  ASSERT_TRUE(waitUntil([&] { return p->settings() != nullptr; }));
}

TEST_F(GoogleSheetsTest, ARefusedSaveSaysWhyKeepsSaveAndWritesNoHeaderRow) {
  openStore(kAtlas);
  GoogleSheetsIntegrationSettingsPage* p = page();
  GoogleSheetsIntegrationSettings* settings = p->settings();
  ASSERT_TRUE(settings);
  ASSERT_TRUE(waitUntil([&] { return settled(settings->selector()) && settings->selector()->tabs(); }));
  EXPECT_EQ(settings->edited().columns, quelva::defaultGoogleSheetsColumns());
  // The selector has loaded its tabs by now. That alone must not count as an edit, so there is
  // still nothing to save.
  EXPECT_FALSE(settings->saveButton()->isEnabled());
  settings->columnsEditor()->toggleColumn(0, false);
  EXPECT_TRUE(settings->saveButton()->isEnabled());

  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:id"),
                         fake_platform::Override::reply(500, fake_platform::Json::object(), 1));
  settings->save();
  // Waits for the end of the saving state rather than for the message, as the state of the button
  // is checked too.
  ASSERT_TRUE(waitUntil([&] { return !settings->isSaving(); }));
  EXPECT_FALSE(shownSnackText().isEmpty());
  EXPECT_TRUE(settings->saveButton()->isEnabled());
  // The header row is written after the record has been stored. A refused record therefore must
  // not be followed by a sync request, or the sheet would show columns that the store does not
  // have.
  EXPECT_TRUE(server().requests("POST", kSyncPath).isEmpty());
}

TEST_F(GoogleSheetsTest, ASavedRecordIsThenWrittenAsTheHeaderRow) {
  // "total" comes first and has a default value of 0; "status" has none. Both the order and this
  // difference are followed into the requests.
  openStore(kAtlas, [](fake_platform::Json& store) {
    store["integrations"]["googleSheet"]["columns"] = fake_platform::Json::array(
        {fake_platform::Json{{"field", "total"}, {"name", "Total"}, {"enabled", true}, {"defaultValue", 0}},
         fake_platform::Json{{"field", "status"}, {"name", "Status"}, {"enabled", true}}});
  });
  GoogleSheetsIntegrationSettingsPage* p = page();
  GoogleSheetsIntegrationSettings* settings = p->settings();
  ASSERT_TRUE(settings);
  ASSERT_TRUE(waitUntil([&] { return settled(settings->selector()) && settings->selector()->tabs(); }));
  // The 2 is the gap after the last column, so total, status becomes status, total.
  settings->columnsEditor()->moveColumn(0, 2);
  settings->save();
  // The sync request comes after the save, so once it is there the PUT can be read as well.
  ASSERT_TRUE(waitUntil([&] { return !server().requests("POST", kSyncPath).isEmpty(); }));
  const fake_platform::Json put = lastBody("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  EXPECT_EQ(put["integrations"]["googleSheet"]["columns"][0]["field"], "status");
  // The PUT carries the grant along with the edited columns; without it the saved entry would lose
  // the link to the account.
  EXPECT_EQ(put["integrations"]["googleSheet"]["oauth2"]["access_token"], "sample-google-access-token");
  const fake_platform::Json sync = lastBody("POST", kSyncPath);
  // "sheetId" holds the id of the spreadsheet, not of the tab. A column without a default value is
  // sent without that key, while a default of 0 is kept as a value.
  EXPECT_EQ(sync, (fake_platform::Json{
                      {"sheetId", "sheet_orders"},
                      {"sheetName", "Sheet1"},
                      {"columns", fake_platform::Json::array(
                                      {fake_platform::Json{{"field", "status"}, {"name", "Status"}, {"enabled", true}},
                                       fake_platform::Json{{"field", "total"}, {"name", "Total"}, {"enabled", true},
                                                           {"defaultValue", 0}}})}}));
  ASSERT_TRUE(waitUntil([&] { return shownSnackText() == QStringLiteral("Headers synced successfully"); }));
  ASSERT_TRUE(waitUntil([&] { return !settings->saveButton()->isEnabled(); })) << "the stored record is the edited one";
}

TEST_F(GoogleSheetsTest, AnEmptySheetFieldStopsTheSave) {
  openStore(kAtlas);
  GoogleSheetsIntegrationSettingsPage* p = page();
  GoogleSheetsIntegrationSettings* settings = p->settings();
  ASSERT_TRUE(settings);
  ASSERT_TRUE(waitUntil([&] { return settled(settings->selector()) && settings->selector()->tabs(); }));
  // Typing another file id drops the loaded tabs and leaves the sheet field empty.
  FormDialog* manual = settings->selector()->openSpreadsheetIdDialog();
  manual->findChild<FormTextField*>()->edit()->setText(QStringLiteral("typed"));
  manual->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return settings->edited().id == QStringLiteral("typed"); }));
  // The record still has a name, so a check of the record alone would let the save through. It is
  // the field's state that has to stop it.
  EXPECT_EQ(settings->edited().name, QStringLiteral("Sheet1")) << "the older sheet name stays in the record";
  settings->save();
  // Gives a wrongly sent request the time to appear before the requests are counted.
  test_support::drainEvents();
  EXPECT_EQ(settings->selector()->tabMessage()->text(), QStringLiteral("This field cannot be empty."));
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
}

// ---- the hub's card ----

TEST_F(GoogleSheetsTest, TheCardLeadsToThePageAndItsDisconnectSendsTheOtherIntegrations) {
  openStore(kSahel);
  QStringList went;
  IntegrationsPageServices services;
  services.stores = holder.get();
  // Navigation is recorded instead of carried out, so the hub stays in place and its card can
  // still be used afterwards.
  services.go = [&went](const QString& location) { went.append(location); };
  auto* hub = new IntegrationsPage(services);
  window.layout()->addWidget(hub);
  test_support::drainEvents();
  auto* card = window.findChild<QWidget*>(QStringLiteral("googleSheetsCard"));
  ASSERT_TRUE(card);
  EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("googleSheetsCardConnect"))) << "connected without the grant";
  // Searched for by the general button type, so the test does not depend on which kind of button
  // the card uses.
  auto* settingsButton = card->findChild<QAbstractButton*>(QStringLiteral("googleSheetsCardSettings"));
  ASSERT_TRUE(settingsButton);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(settingsButton));
  EXPECT_EQ(went, QStringList{QStringLiteral("/stores/sto_sahel02/integrations/google-sheets")});

  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(card->findChild<QAbstractButton*>(QStringLiteral("googleSheetsCardDisconnect"))));
  QPushButton* confirm = nullptr;
  // The dialog may be in a window of its own, so all top-level windows are searched. Hidden
  // buttons of the same name are passed over.
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QPushButton* b : top->findChildren<QPushButton*>(QStringLiteral("confirmDialogConfirm")))
        if (b->isVisible()) confirm = b;
    return confirm != nullptr;
  }));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(confirm));
  ASSERT_TRUE(waitUntil([&] { return !server().requests("PUT", QStringLiteral("/v1/stores/") + kSahel).isEmpty(); }));
  const fake_platform::Json body = lastBody("PUT", QStringLiteral("/v1/stores/") + kSahel);
  // The integrations are sent with this key left out, not set to null. The two others of the store
  // have to be in the same request.
  EXPECT_FALSE(body["integrations"].contains("googleSheet"));
  EXPECT_TRUE(body["integrations"].contains("yalidine"));
  EXPECT_TRUE(body["integrations"].contains("orderdz"));
  // The card changes once the save has been answered, which is later than the request seen above.
  ASSERT_TRUE(waitUntil([&] { return window.findChild<QPushButton*>(QStringLiteral("googleSheetsCardConnect")); }));
}

}  // namespace
}  // namespace ravureda

