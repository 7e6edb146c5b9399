/*
 * Drives the order export dialog with on-screen presses against a fake platform server and checks
 * what comes out at the far end: the requests sent, the bytes handed to the share step, the snack
 * bar texts and the files left on disk. A fixture fills in the dialog's collaborators, so a test
 * sets only the orders and then follows one export from scope and format to its end, be that
 * success, cancel, an error or closing. Loading all orders pauses between pages on a test clock,
 * so a test that steps through the pages creates the clock before pressing export and then
 * advances it by hand. Two suites need no dialog: one pins the list query built from the filters,
 * the other the desktop share step that copies the file to a chosen path.
 */
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"

#include "quelva/core/json_raw.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/orders/export/order_export_loader.h"
#include "testing/fake_platform/order_generator.h"
#include "tests/quelva_ravureda/core/helpers/chosen_path_dialog.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using ravureda::common_views_test::pressOnScreen;

using namespace ravureda;
using namespace ravureda::testing_orders;
using namespace std::chrono_literals;
using test_support::waitUntil;

// What the share step was handed, read while the file still exists.
class RecordingFileShare final : public FileShareService {
 public:
  // The file's content and its folder's permissions have to be taken during this call, because the
  // dialog removes both once the share step has returned; afterwards only the path string in
  // `shared` is left. A file that cannot be opened is recorded as empty bytes, so a content check
  // fails rather than the share step itself.
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    shared.append(file);
    QFile in(file.path);
    bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    // The inner QFileInfo yields the folder that holds the file and the outer one reads that
    // folder's permissions, not those of the file.
    folderPermissions = QFileInfo(QFileInfo(file.path).absolutePath()).permissions();
    std::optional<QString> result = answer;
    co_return result;
  }
  void openContainingFolder(const QString& path) override { opened.append(path); }

  QList<SharedFile> shared;
  QByteArray bytes;
  QFileDevice::Permissions folderPermissions;
  // A path means the file was saved there. An empty optional is what SaveDialogFileShare gives
  // when the user declines, as the last share test shows.
  std::optional<QString> answer = QStringLiteral("/home/merchant/orders.csv");
  QStringList opened;
};

// Shared ground for the dialog tests: the fake server and window come from the base class, while
// the recording share step and a temporary root of its own are added here, so each test starts
// with an empty folder and no recorded files.
class ExportOrdersDialogTest : public OrdersScreenTest {
 protected:
  // Overwrites the repository, share step, temporary root and store id, whatever the caller put
  // there; the selected and visible orders and the other params pass through. `dialog_` follows
  // the dialog opened last and turns null when it is destroyed, whereas the returned raw pointer
  // does not, so code that runs after an export may have closed the dialog has to ask `dialog_`.
  ExportOrdersDialog* open(ExportOrdersParams params) {
    params.repository = &orders_;
    params.share = &share_;
    params.temporaryRoot = root_.path();
    params.storeId = QStringLiteral("sto_atlas01");
    auto* dialog = showExportOrdersDialog(window(), std::move(params));
    dialog_ = dialog;
    return dialog;
  }
  // Only `count` generated orders in the sample store.
  void onlyGeneratedOrders(int count) {
    // The new orders are added first and everything whose id lacks the "ord_gen_" prefix is erased
    // afterwards. Generated orders from an earlier call therefore survive, and a test that calls
    // this more than once has to empty the collection itself. A record without an id counts as an
    // empty string and goes too.
    fake_platform::addGeneratedOrders(server(), QStringLiteral("sto_atlas01"), count);
    auto& all = server().mutableCollection(QStringLiteral("orders"));
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const auto& o) { return !QString::fromStdString(o.value("id", std::string())).startsWith("ord_gen_"); }),
              all.end());
  }
  // The list grows over the whole test, across several dialogs, so a test that exports twice
  // compares with an earlier count or expects the running total.
  [[nodiscard]] QList<fake_platform::Request> listRequests() {
    return server().requests("GET", QStringLiteral("/v1/orders"));
  }
  // An export of all orders that has loaded its first page and pauses.
  ExportOrdersDialog* exportAllAfterFirstPage(ExportOrdersParams params = {}) {
    // Needs more than 100 orders on the server and a TestClock already alive in the caller;
    // otherwise the export would not stay in the pause after page 1. The wait is an EXPECT because
    // a gtest ASSERT cannot be used in a function that returns a value, so callers assert the
    // count of 100 again.
    ExportOrdersDialog* dialog = open(std::move(params));
    dialog->setScope(ExportScope::all);
    pressOnScreen(dialog->exportButton());
    EXPECT_TRUE(waitUntil([&] { return dialog->loadedCount() == 100; }));
    return dialog;
  }
  // Hidden entries are listed as well, so a leftover file or folder whose name starts with a dot
  // still makes the check fail.
  [[nodiscard]] QStringList leftInRoot() const {
    return QDir(root_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
  }

  RecordingFileShare share_;
  QTemporaryDir root_;
  QPointer<ExportOrdersDialog> dialog_;
  SnackBarTexts snacks_;
};

// The second name starts with "=", which a spreadsheet would take for a formula; the CSV test uses
// it to see that the cell is defused.
OrderList exportSampleOrders() {
  return {shareOrder(sampleOrder(R"({"id": "ord_1", "customerName": "Amina"})")),
          shareOrder(sampleOrder(R"({"id": "ord_2", "customerName": "=cmd"})")),
          shareOrder(sampleOrder(R"({"id": "ord_3"})"))};
}

TEST_F(ExportOrdersDialogTest, StartsOnTheSelectionWhenThereIsOneAndDisablesEmptyScopes) {
  ExportOrdersParams params;
  const OrderList orders = exportSampleOrders();
  // Two of the three orders, in reverse, so that an export which fell back to the visible list or
  // its order would differ from the expected {ord_3, ord_1}.
  params.selected = {orders[2], orders[0]};
  params.visible = orders;
  ExportOrdersDialog* dialog = open(params);
  EXPECT_EQ(dialog->scope(), ExportScope::selection);
  EXPECT_EQ(dialog->format(), ExportFormat::csv);
  EXPECT_FALSE(dialog->isBottomSheet());
  EXPECT_NE(dialog->closeButton(), nullptr);
  const QStringList texts = [&] {
    QStringList out;
    for (auto* label : dialog->scopeTile(ExportScope::selection)->findChildren<QLabel*>()) out << label->text();
    return out;
  }();
  EXPECT_TRUE(texts.contains(QStringLiteral("2 طلب محدد"))) << texts.join(u'|').toStdString();
  // The selection goes out in the order it was made.
  EXPECT_EQ(dialog->localOrders(), (OrderList{orders[2], orders[0]}));
  dialog->dismiss();

  // Nothing selected nor shown: "current" is chosen but cannot be used, and
  // exporting says there is nothing to export.
  ExportOrdersDialog* empty = open({});
  EXPECT_EQ(empty->scope(), ExportScope::current);
  EXPECT_FALSE(empty->isScopeEnabled(ExportScope::current));
  EXPECT_FALSE(empty->isScopeEnabled(ExportScope::selection));
  // Choosing a disabled scope has no effect: the dialog stays on "current" even though that one is
  // disabled too.
  empty->setScope(ExportScope::selection);
  EXPECT_EQ(empty->scope(), ExportScope::current);
  // The button can still be pressed with nothing to export. The outcome is a message inside the
  // dialog, which stays open and never reaches the share step.
  pressOnScreen(empty->exportButton());
  ASSERT_TRUE(waitUntil([&] { return empty->exportError().has_value(); }));
  EXPECT_EQ(*empty->exportError(), QStringLiteral("لا توجد طلبات للتصدير"));
  EXPECT_EQ(empty->errorLabel()->text(), QStringLiteral("لا توجد طلبات للتصدير"));
  EXPECT_FALSE(empty->exporting());
  EXPECT_FALSE(empty->isClosed());
  EXPECT_TRUE(share_.shared.isEmpty());
}

TEST_F(ExportOrdersDialogTest, ANarrowWindowGetsASheetWithoutCloseButton) {
  // The two widths sit on either side of the limit: 599 gives a sheet at the bottom without a
  // close button, 600 already gives the centred dialog with one.
  for (const int width : {599, 600}) {
    window()->resize(width, 700);
    ExportOrdersDialog* dialog = open({});
    EXPECT_EQ(dialog->isBottomSheet(), width < 600) << width;
    EXPECT_EQ(dialog->closeButton() == nullptr, width < 600) << width;
    EXPECT_EQ(dialog->placement(), width < 600 ? ModalOverlay::Placement::bottom : ModalOverlay::Placement::centre);
    dialog->dismiss();
  }
}

TEST_F(ExportOrdersDialogTest, CurrentOrdersGoToAPrivateFileThatIsHandedOnAndRemoved) {
  timing::TestClock clock;
  ExportOrdersParams params;
  params.visible = exportSampleOrders();
  ExportOrdersDialog* dialog = open(params);
  // Switching to JSON and back shows that the last choice decides; the MIME type, file ending and
  // bytes below must all be CSV.
  dialog->setFormat(ExportFormat::json);
  dialog->setFormat(ExportFormat::csv);
  pressOnScreen(dialog->exportButton());
  // A finished export closes the dialog and may already have deleted it, so the wait looks at the
  // guarded `dialog_` and not at the raw pointer.
  ASSERT_TRUE(waitUntil([&] { return dialog_.isNull() || dialog_->isClosed(); }));
  ASSERT_EQ(share_.shared.size(), 1);
  const SharedFile& file = share_.shared.front();
  EXPECT_EQ(file.mimeType, QStringLiteral("text/csv"));
  EXPECT_EQ(file.subject, QStringLiteral("تصدير الطلبات"));
  EXPECT_TRUE(QFileInfo(file.path).fileName().startsWith(QStringLiteral("orders_")));
  EXPECT_TRUE(file.path.endsWith(QStringLiteral(".csv")));
  EXPECT_EQ(share_.bytes, ordersToCsv(exportSampleOrders()).toUtf8());
  // Comparing with ordersToCsv alone would not notice a fault inside that function, so the guarded
  // cell is spelled out: the name "=cmd" is written with an apostrophe in front, inside the
  // quotes.
  EXPECT_TRUE(share_.bytes.contains("\"'=cmd\""));
  // Only the user may enter the folder; it is gone once the file was handed on.
  EXPECT_EQ(share_.folderPermissions & 0x0077, 0);
  // The mask 0x0077 above covers Qt's read, write and execute bits for group and others. The
  // owner's execute bit must be set, since without it the folder could not be entered.
  EXPECT_TRUE(share_.folderPermissions.testFlag(QFileDevice::ExeOwner));
  // The file sits in a folder of its own directly below the temporary root, so going up two levels
  // from the file arrives at the root.
  EXPECT_EQ(QFileInfo(QFileInfo(file.path).absolutePath()).absolutePath(), QFileInfo(root_.path()).absoluteFilePath());
  EXPECT_TRUE(leftInRoot().isEmpty()) << leftInRoot().join(u' ').toStdString();
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("تم تصدير 3 طلب بنجاح"));
}

// The file is made on a worker while the dialog shows the orders written:
// Cancel meanwhile stops it, keeps the dialog open and leaves no file; an
// export let run hands on the whole file.
TEST_F(ExportOrdersDialogTest, CancelWhileTheFileIsWrittenLeavesNoFileAndAFinishedOneIsWhole) {
  // One shared order repeated 20,000 times makes a list that is cheap to build but long enough to
  // write that the export is still under way when Cancel is pressed.
  const OrderRef one = shareOrder(sampleOrder(R"({"id": "ord_1", "customerName": "Amina"})"));
  ExportOrdersParams params;
  params.visible = OrderList(20'000, one);
  ExportOrdersDialog* dialog = open(params);
  pressOnScreen(dialog->formatTile(ExportFormat::json)->findChild<QRadioButton*>());
  ASSERT_EQ(dialog->format(), ExportFormat::json);
  pressOnScreen(dialog->exportButton());
  ASSERT_TRUE(dialog->exporting());
  EXPECT_TRUE(dialog->progressCountLabel()->isVisible());
  // Only the total is compared. The number before the slash moves while the worker writes, so an
  // exact text would depend on timing.
  EXPECT_TRUE(dialog->progressCountLabel()->text().endsWith(QStringLiteral(" / 20000")))
      << dialog->progressCountLabel()->text().toStdString();
  ASSERT_TRUE(dialog->cancelButton()->isEnabled());
  pressOnScreen(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return !dialog->exporting(); }));
  EXPECT_FALSE(dialog->isClosed());
  // A cancelled export is not a failure: no message appears and the dialog is ready for another
  // try.
  EXPECT_FALSE(dialog->exportError().has_value());
  EXPECT_TRUE(share_.shared.isEmpty());
  EXPECT_TRUE(leftInRoot().isEmpty()) << leftInRoot().join(u' ').toStdString();
  dialog->dismiss();
  // The first dialog has to be gone before the next `open`, which points `dialog_` at the new one
  // and would make the later wait ambiguous.
  ASSERT_TRUE(waitUntil([&] { return dialog_.isNull(); }));

  ExportOrdersParams few;
  few.visible = exportSampleOrders();
  ExportOrdersDialog* whole = open(few);
  pressOnScreen(whole->formatTile(ExportFormat::json)->findChild<QRadioButton*>());
  pressOnScreen(whole->exportButton());
  ASSERT_TRUE(waitUntil([&] { return dialog_.isNull() || dialog_->isClosed(); }));
  ASSERT_EQ(share_.shared.size(), 1);
  EXPECT_EQ(share_.shared.front().mimeType, QStringLiteral("application/json"));
  EXPECT_EQ(share_.bytes, exportFileContent(exportSampleOrders(), ExportFormat::json));
  // Parsing the bytes checks independently of exportFileContent that the file is a complete JSON
  // document with three entries.
  EXPECT_EQ(quelva::Json::parse(share_.bytes).size(), 3);
  EXPECT_TRUE(leftInRoot().isEmpty()) << leftInRoot().join(u' ').toStdString();
}

TEST_F(ExportOrdersDialogTest, AllMatchingOrdersArriveInPagesOfAHundredWithAPauseBetween) {
  onlyGeneratedOrders(250);
  // The pause between pages runs on this clock, so the next request goes out only when the test
  // advances it.
  timing::TestClock clock;
  ExportOrdersParams params;
  ExportOrdersDialog* dialog = open(params);
  dialog->setScope(ExportScope::all);
  pressOnScreen(dialog->exportButton());
  EXPECT_TRUE(waitUntil([&] { return dialog->progressBar()->isVisibleTo(dialog); }));
  // The total is unknown until the first reply arrives, hence the question mark; from then on the
  // label reads "100 / 250" and "200 / 250".
  EXPECT_EQ(dialog->progressCountLabel()->text(), QStringLiteral("0 / ?"));
  for (const int loaded : {100, 200}) {
    ASSERT_TRUE(waitUntil([&] { return dialog->loadedCount() == loaded; })) << loaded;
    EXPECT_EQ(dialog->progressCountLabel()->text(), QStringLiteral("%1 / 250").arg(loaded));
    EXPECT_EQ(listRequests().size(), loaded / 100);
    // The next page waits for the pause.
    clock.advance(99ms);
    // Anything already due gets its chance to run here; without this the unchanged request count
    // would prove little. At 99 ms there is still one request per loaded hundred, and the last
    // millisecond releases the next page.
    QCoreApplication::processEvents();
    EXPECT_EQ(listRequests().size(), loaded / 100);
    clock.advance(1ms);
  }
  ASSERT_TRUE(waitUntil([&] { return !share_.shared.isEmpty(); }));
  const QList<fake_platform::Request> requests = listRequests();
  // 250 orders make pages of 100, 100 and 50; the short third page ends the loading, so no fourth
  // request follows.
  ASSERT_EQ(requests.size(), 3);
  for (int page = 1; page <= 3; ++page) {
    const auto& request = requests[page - 1];
    EXPECT_EQ(request.queryValue("page"), QString::number(page));
    EXPECT_EQ(request.queryValue("limit"), QStringLiteral("100"));
    EXPECT_EQ(request.queryValue("store_id"), QStringLiteral("sto_atlas01"));
    EXPECT_FALSE(request.queryValue("orderBy[column]").has_value());
  }
  // The CSV holds one line break per order, so the count stands for the number of exported orders.
  EXPECT_EQ(share_.bytes.count("\r\n"), 250);
  EXPECT_TRUE(share_.bytes.contains("ord_gen_sto_atlas01_249"));
}

TEST_F(ExportOrdersDialogTest, AllOrdersSaysWhichUnreadableOrdersWereLeftOut) {
  // This has to come before the odd order is added, because it would erase "ord_odd" for lacking
  // the generated prefix.
  onlyGeneratedOrders(3);
  // One order the reader refuses (a status it does not know) among them.
  server().putRecord(QStringLiteral("orders"), quelva::Json::parse(QStringLiteral(R"({"id": "ord_odd",
      "createdAt": "2026-12-01T09:30:00.000Z", "updatedAt": "2026-12-01T09:30:00.000Z", "items": [],
      "subtotal": 0, "total": 0, "calculatedTotal": 0, "storeId": "sto_atlas01", "status": "on_hold"})")).raw());
  ExportOrdersDialog* dialog = open({});
  dialog->setScope(ExportScope::all);
  pressOnScreen(dialog->exportButton());
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  // Three line breaks for four stored orders: the unreadable one is skipped without failing the
  // export, and the snack bar counts it on a second line.
  EXPECT_EQ(share_.bytes.count("\r\n"), 3);
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("تم تصدير 3 طلب بنجاح\nOrders left out because they could not be read: 1"));

  // Without the holder's repository there is nothing to load all orders from.
  ExportOrdersParams bare;
  bare.visible = exportSampleOrders();
  // Opened directly and not through `open`, which would fill in the repository whose absence is
  // being tested.
  auto* alone = showExportOrdersDialog(window(), std::move(bare));
  EXPECT_FALSE(alone->isScopeEnabled(ExportScope::all));
  alone->dismiss();
}

TEST(ExportOrdersQuery, TheFiltersOwnValuesAndLocalDatesWithoutAZone) {
  OrderListFilters filters;
  filters.q = QStringLiteral("amina");
  filters.status = quelva::OrderStatus::review;
  // A local date and a UTC date are used on purpose. In the query the local one is written without
  // a zone, "2026-12-01T00:00:00.000", while the UTC one ends in "Z".
  filters.createdAfter = quelva::DateTime::local(2026, 12, 1);
  filters.createdBefore = quelva::DateTime::utc(2026, 12, 8, 23, 59);
  filters.customStatus = QStringLiteral("Rappel");
  filters.deliveryService = DeliveryServiceFilter::yalidine;
  filters.sources = {QStringLiteral("meta"), QStringLiteral("pos")};
  const quelva::OrderListQuery query = exportOrdersQuery(QStringLiteral("sto_atlas01"), filters, 3);
  EXPECT_EQ(query.page, 3);
  EXPECT_EQ(query.limit, 100);
  EXPECT_EQ(query.storeId, QStringLiteral("sto_atlas01"));
  // The whole string is compared, so the order of the keys is pinned too. Page and limit do not
  // appear in it, which is why they are checked as fields above.
  EXPECT_EQ(query.toQuery().dumpString(),
            QStringLiteral(R"({"store_id":"sto_atlas01","status":["review"],"created_before":"2026-12-08T23:59:00.000Z",)"
                           R"("created_after":"2026-12-01T00:00:00.000","q":"amina","deliveryService":"yalidine",)"
                           R"("source":["meta","pos"],"customStatus":"Rappel"})"));
}

TEST_F(ExportOrdersDialogTest, CancelWhileLoadingStopsTheRequestsAndLeavesNoFile) {
  onlyGeneratedOrders(250);
  timing::TestClock clock;
  ExportOrdersDialog* dialog = exportAllAfterFirstPage();
  ASSERT_EQ(dialog->loadedCount(), 100);
  EXPECT_TRUE(dialog->cancelButton()->isEnabled());
  pressOnScreen(dialog->cancelButton());
  // The cancel arrives during the pause. Letting the full 100 ms run out gives a load that had
  // ignored it the chance to ask for page 2; the request count must stay at 1.
  clock.advance(100ms);
  ASSERT_TRUE(waitUntil([&] { return !dialog->exporting(); }));
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_FALSE(dialog->exportError().has_value());
  EXPECT_EQ(listRequests().size(), 1);
  EXPECT_TRUE(share_.shared.isEmpty());
  EXPECT_TRUE(leftInRoot().isEmpty());

  // Closing the dialog while it loads stops it the same way.
  ExportOrdersDialog* again = open({});
  again->setScope(ExportScope::all);
  pressOnScreen(again->exportButton());
  // The count is a running total: one request from the cancelled export plus the first page of
  // this one.
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 2 && again->loadedCount() == 100; }));
  again->dismiss();
  ASSERT_TRUE(waitUntil([&] { return dialog_.isNull(); }));
  // The pause runs out only after the dialog has been destroyed, so this also covers a load that
  // would wake up with its dialog gone.
  clock.advance(100ms);
  EXPECT_EQ(listRequests().size(), 2);
  EXPECT_TRUE(share_.shared.isEmpty());
  EXPECT_TRUE(leftInRoot().isEmpty());
}

TEST_F(ExportOrdersDialogTest, ABareListEndsTheLoadingWithoutPaging) {
  // A platform that ignores the paging sends the whole list each time: the
  // first reply already holds more than a page, or the second brings back
  // only orders already seen.
  struct Row {
    // Orders on the server, and the requests expected for them. 250 is more than a page and ends
    // after one request; 40 is less than a page and does too; exactly 100 looks like a full page,
    // so a second request is needed, and it brings nothing new.
    int orders;
    qsizetype requests;
  };
  for (const Row row : {Row{250, 1}, Row{100, 2}, Row{40, 1}}) {
    SCOPED_TRACE(row.orders);
    // Emptied for each round because `onlyGeneratedOrders` keeps earlier generated orders. The
    // seed is present while the new ones are generated and is then erased, as its id lacks the
    // prefix.
    server().mutableCollection(QStringLiteral("orders")) = fake_platform::Json::array();
    server().putRecord(QStringLiteral("orders"), quelva::Json::parse(QStringLiteral(R"({"id": "seed",
        "createdAt": "2026-12-01T09:30:00.000Z", "updatedAt": "2026-12-01T09:30:00.000Z", "items": [],
        "subtotal": 0, "total": 0, "calculatedTotal": 0, "storeId": "sto_atlas01", "status": "pending"})")).raw());
    onlyGeneratedOrders(row.orders);
    server().setBareList(QStringLiteral("orders"));
    // The loop and the waits below take a non-empty list as the sign that the export is done, so
    // the previous round's file must not remain.
    share_.shared.clear();
    const qsizetype before = listRequests().size();
    timing::TestClock clock;
    // Guarded, because the dialog can finish and be deleted while the loop is still stepping.
    const QPointer<ExportOrdersDialog> dialog = open({});
    dialog->setScope(ExportScope::all);
    pressOnScreen(dialog->exportButton());
    // Each page, then the pause after it, until the file is handed on (and
    // the dialog, done, goes).
    qsizetype seen = -1;
    // `seen` starts at -1 so that the first wait passes even at a count of 0. Each later wait
    // needs a new count, a shared file or a vanished dialog, and the limit of five steps keeps an
    // endless load from hanging the test.
    for (int step = 0; step < 5 && share_.shared.isEmpty(); ++step) {
      ASSERT_TRUE(waitUntil([&] { return !share_.shared.isEmpty() || !dialog || dialog->loadedCount() != seen; }));
      if (!dialog) break;
      seen = dialog->loadedCount();
      clock.advance(100ms);
    }
    ASSERT_TRUE(waitUntil([&] { return !share_.shared.isEmpty(); }));
    // Requests of the earlier rounds are subtracted, as the server's record is not reset between
    // them.
    EXPECT_EQ(listRequests().size() - before, row.requests);
    EXPECT_EQ(share_.bytes.count("\r\n"), row.orders);
  }
}

TEST_F(ExportOrdersDialogTest, AFailingPageShowsItsNumberAndKeepsTheDialogOpen) {
  onlyGeneratedOrders(250);
  timing::TestClock clock;
  ExportOrdersDialog* dialog = exportAllAfterFirstPage();
  ASSERT_EQ(dialog->loadedCount(), 100);
  // Set while the export rests after page 1, so the first page succeeds and page 2 is the one that
  // gets the 500 reply.
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, QByteArray("{}")));
  clock.advance(100ms);
  ASSERT_TRUE(waitUntil([&] { return dialog->exportError().has_value(); }));
  // Only the start is compared, up to and including the page number 2; the text after the colon
  // describes the failure itself.
  EXPECT_TRUE(dialog->exportError()->startsWith(QStringLiteral("Exception: فشل تحميل الصفحة 2: ")))
      << dialog->exportError()->toStdString();
  EXPECT_FALSE(dialog->exporting());
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_TRUE(dialog->errorBox()->isVisibleTo(dialog));
  EXPECT_TRUE(share_.shared.isEmpty());
}

// The desktop's share step: the save dialog, a copy where the user chose,
// and the folder opened on request.
TEST(SaveDialogFileShare, CopiesToTheChosenPathAndOpensItsFolder) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("orders_20260309_070503.json"));
  QFile out(source);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("[]");
  // Closing flushes the two bytes to disk, so that the share step finds a complete file to copy.
  out.close();
  const QString target = dir.filePath(QStringLiteral("chosen/mine.json"));
  // The folder has to exist beforehand, since opening or copying a file with Qt does not create
  // missing folders.
  QDir().mkpath(dir.filePath(QStringLiteral("chosen")));
  testing_helpers::ChosenPathDialog chosen(target);
  RecordingUrlLauncher launcher;
  SaveDialogFileShare share(chosen, launcher);
  const auto saved = test_support::runTask(share.share(SharedFile{source, QStringLiteral("application/json"), {}}));
  EXPECT_EQ(saved, target);
  // The save dialog is offered the source file's own name, and the permitted ending "json" matches
  // that name.
  EXPECT_EQ(chosen.suggested, QStringLiteral("orders_20260309_070503.json"));
  EXPECT_EQ(chosen.allowed, QStringList{QStringLiteral("json")});
  QFile copy(target);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "[]");
  share.openContainingFolder(target);
  // The launcher receives the folder that holds the saved file, not the file.
  EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("chosen")))});

  // An empty optional stands for a user who closes the save dialog without choosing; the share
  // step passes that on as its own empty result.
  testing_helpers::ChosenPathDialog declined(std::nullopt);
  SaveDialogFileShare none(declined, launcher);
  EXPECT_EQ(test_support::runTask(none.share(SharedFile{source, {}, {}})), std::nullopt);
}

}  // namespace

namespace {

// Adds nothing to the fixture; the separate suite name lets gtest filter the tests that take
// screenshots.
class ExportOrdersDialogLookTest : public ExportOrdersDialogTest {};

TEST_F(ExportOrdersDialogLookTest, ReadsFromTheRightInEveryLanguageWhileItLoads) {
  onlyGeneratedOrders(250);
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    const QString name = locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en");
    SCOPED_TRACE(name.toStdString());
    // The old window is destroyed before its successor is built. Assigning the new one directly
    // would construct it first and have both alive for a moment.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, QSize(1000, 700));
    timing::TestClock clock;
    ExportOrdersParams params;
    const OrderList orders = exportSampleOrders();
    params.selected = {orders[0], orders[1]};
    params.visible = orders;
    ExportOrdersDialog* dialog = open(params);
    QApplication::processEvents();
    test_support::keepScreenshot(window()->grab().toImage(), QStringLiteral("export-dialog-choices-") + name);
    // Its texts are Arabic in every language: the title on the right, the
    // close button on the left.
    const QWidget* title = dialog->findChild<QWidget*>(QStringLiteral("exportTitle"));
    const int titleX = title->mapTo(window(), QPoint(0, 0)).x();
    // Both positions are mapped to the window, as x values relative to different parents could not
    // be compared.
    const int closeX = dialog->closeButton()->mapTo(window(), QPoint(0, 0)).x();
    EXPECT_LT(closeX, titleX);

    dialog->setScope(ExportScope::all);
    dialog->setFormat(ExportFormat::json);
    pressOnScreen(dialog->exportButton());
    ASSERT_TRUE(waitUntil([&] { return dialog->loadedCount() == 100; }));
    EXPECT_EQ(dialog->exportButton()->text(), QStringLiteral("جاري التصدير..."));
    EXPECT_FALSE(dialog->exportButton()->isEnabled());
    // The scope choice is locked along with the export button while the export runs, so the
    // settings cannot change under it.
    EXPECT_FALSE(dialog->scopeTile(ExportScope::current)->findChild<QRadioButton*>()->isEnabled());
    QApplication::processEvents();
    test_support::keepScreenshot(window()->grab().toImage(), QStringLiteral("export-dialog-loading-") + name);
    pressOnScreen(dialog->cancelButton());
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return !dialog->exporting(); }));
    dialog->dismiss();
    // The wide dialog must be gone before the window shrinks to 420, below the limit of 600, where
    // the next one opens as a sheet.
    ASSERT_TRUE(waitUntil([&] { return dialog_.isNull(); }));

    window()->resize(420, 760);
    ExportOrdersDialog* sheet = open({});
    // Exporting with no orders brings up the error message, so the height is checked with that
    // extra content in the sheet.
    pressOnScreen(sheet->exportButton());
    ASSERT_TRUE(waitUntil([&] { return sheet->exportError().has_value(); }));
    // The sheet takes the height it needs: nothing to scroll once laid out.
    auto* scroll = sheet->findChild<QScrollArea*>();
    EXPECT_TRUE(waitUntil([&] { return !scroll->verticalScrollBar()->isVisible(); }));
    test_support::keepScreenshot(window()->grab().toImage(), QStringLiteral("export-sheet-empty-") + name);
    sheet->dismiss();
  }
}

}  // namespace
