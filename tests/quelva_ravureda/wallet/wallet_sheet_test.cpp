// The wallet sheet against the test double: both lists asked for together
// with the wallet's owner, Load More and its failure, rows that arrive
// between pages, the reload after a dialog, and when the sheet does not open.

#include "quelva_ravureda/src/stores/views/widgets/wallet.h"

#include "quelva/core/quelva.h"
#include "quelva/deposits/deposit.h"
#include "quelva/transfers/transfer.h"
#include "quelva/users/user.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/src/app/store_screens.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/laid_line.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshots.h"
#include "tests/support/text_recording_device.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using fake_platform::Override;
using test_support::waitUntil;

const QString kWalletTransfersPath = QStringLiteral("/v1/transfers");
const QString kWalletDepositsPath = QStringLiteral("/v1/deposits");

QCoro::Task<bool> walletSheetSent() { co_return true; }
QCoro::Task<void> walletSheetToppedUp() { co_return; }

class WalletSheetTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  void TearDown() override {
    window.reset();
    FreshQuelvaTest::TearDown();
  }
  WalletSheet* open(AppLocale locale = AppLocale::en, QSize size = {1280, 820},
                    WalletSheetServices services = platformWalletSheetServices(quelva::qv())) {
    window.reset();
    window = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    showWalletSheet(&window->window, std::move(services));
    PanelRoute* route = common_views_test::waitForOpenOverlay<PanelRoute>(window->window);
    return route ? route->findChild<WalletSheet*>() : nullptr;
  }
  QStringList queries(const QString& path) {
    QStringList all;
    for (const auto& request : server().requests("GET", path)) all << QString::fromUtf8(request.rawQuery);
    return all;
  }
  static QSet<QString> ids(const RecordListModelBase& model) {
    QSet<QString> seen;
    for (int row = 0; row < model.rowCount(); ++row)
      seen.insert(model.index(row, 0).data(RecordListModelBase::IdRole).toString());
    return seen;
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> window;
};

TEST_F(WalletSheetTest, OpensWithBothListsAndPagesTheTransfers) {
  WalletSheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  // Both in flight together.
  EXPECT_TRUE(sheet->transfers().isFetching() && sheet->deposits().isFetching());
  ASSERT_TRUE(waitUntil([&] { return !queries(kWalletTransfersPath).isEmpty() && !queries(kWalletDepositsPath).isEmpty(); }));
  EXPECT_EQ(queries(kWalletTransfersPath), QStringList{"page=1&limit=15&accountId=usr_merchant01"});
  EXPECT_EQ(queries(kWalletDepositsPath), QStringList{"page=1&limit=15&userId=usr_merchant01"});
  ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 15 && !sheet->deposits().isFetching(); }));
  EXPECT_EQ(sheet->shownState(0), "list");
  EXPECT_EQ(sheet->deposits().rowCount(), 5) << "the merchant's own deposits only";
  ASSERT_TRUE(sheet->loadMoreButton(0)->isVisibleTo(sheet));
  QApplication::processEvents();
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("wallet_sheet_en_1280"));

  // A transfer arriving between the pages shifts the offsets: no row twice.
  Json extra = server().collection(QStringLiteral("transfers")).at(0);
  extra["id"] = "trf_new";
  extra["createdAt"] = "2026-12-16T09:00:00.000Z";
  Json all = server().collection(QStringLiteral("transfers"));
  all.insert(all.begin(), extra);
  server().setCollection(QStringLiteral("transfers"), all);

  // A failed Load More keeps the rows and asks for the same page again.
  server().overrideRoute("GET", kWalletTransfersPath, Override::reply(503, Json{{"message", "down"}}, 1));
  common_views_test::pressOnScreen(sheet->loadMoreButton(0));
  ASSERT_TRUE(waitUntil([&] { return !sheet->transfers().isFetching() && sheet->transfers().fetchError(); }));
  EXPECT_EQ(sheet->transfers().rowCount(), 15);
  EXPECT_TRUE(common_views_test::shownSnackText().startsWith(u"Error loading transfers: "));
  ASSERT_TRUE(sheet->loadMoreButton(0)->isEnabled());
  common_views_test::pressOnScreen(sheet->loadMoreButton(0));
  ASSERT_TRUE(waitUntil([&] { return !sheet->transfers().isFetching() && sheet->transfers().rowCount() > 15; }));
  const QStringList asked = queries(kWalletTransfersPath);
  EXPECT_EQ(asked.mid(1), (QStringList{"page=2&limit=15&accountId=usr_merchant01",
                                       "page=2&limit=15&accountId=usr_merchant01"}));
  EXPECT_EQ(ids(sheet->transfers()).size(), sheet->transfers().rowCount()) << "no id twice";
  EXPECT_FALSE(sheet->loadMoreButton(0)->isVisibleTo(sheet)) << "19 records: two pages";
}

// A bare list reply (no paging numbers) keeps Load More until a page comes
// back empty; the log tells each reply's own count and total.
TEST_F(WalletSheetTest, ABareTransfersReplyKeepsLoadMoreUntilAnEmptyPage) {
  // Pages answered as bare lists, each once: 15 rows, the rest, then none.
  const Json stored = server().collection(QStringLiteral("transfers"));
  ASSERT_GT(stored.size(), 15U);
  const int all = static_cast<int>(stored.size());
  const auto bare = [&](size_t from, size_t to) {
    Json page = Json::array();
    for (size_t i = from; i < to; ++i) page.push_back(stored.at(i));
    return Override::reply(200, page, 1);
  };
  server().overrideRoute("GET", kWalletTransfersPath, bare(0, 15));
  test_support::LogCapture log;
  WalletSheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 15 && !sheet->transfers().isFetching(); }));
  EXPECT_TRUE(log.contains(QStringLiteral("Transfers loaded: page=1, count=15, total=null, hasMore=true")))
      << log.texts().join(u'\n').toStdString();
  ASSERT_TRUE(sheet->loadMoreButton(0)->isVisibleTo(sheet));
  server().overrideRoute("GET", kWalletTransfersPath, bare(15, stored.size()));
  common_views_test::pressOnScreen(sheet->loadMoreButton(0));
  ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == all && !sheet->transfers().isFetching(); }));
  EXPECT_TRUE(
      log.contains(QStringLiteral("Transfers loaded: page=2, count=%1, total=null, hasMore=true").arg(all - 15)));
  ASSERT_TRUE(sheet->loadMoreButton(0)->isVisibleTo(sheet)) << "a short bare page does not end the list";
  server().overrideRoute("GET", kWalletTransfersPath, bare(0, 0));
  common_views_test::pressOnScreen(sheet->loadMoreButton(0));
  ASSERT_TRUE(waitUntil([&] { return queries(kWalletTransfersPath).size() == 3 && !sheet->transfers().isFetching(); }));
  EXPECT_TRUE(log.contains(QStringLiteral("Transfers loaded: page=3, count=0, total=null, hasMore=false")));
  EXPECT_FALSE(sheet->loadMoreButton(0)->isVisibleTo(sheet));

  // A paged reply gives its total.
  server().clearOverrides();
  log.clear();
  sheet = open();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 15 && !sheet->transfers().isFetching(); }));
  const QStringList paged = log.texts().filter(QStringLiteral("Transfers loaded: page=1, count=15, total="));
  ASSERT_EQ(paged.size(), 1) << log.texts().join(u'\n').toStdString();
  EXPECT_FALSE(paged[0].contains(QStringLiteral("total=null"))) << paged[0].toStdString();
}

TEST_F(WalletSheetTest, ADialogClosingReloadsBothFromPageOneOnce) {
  WalletSheetServices services = platformWalletSheetServices(quelva::qv());
  int sends = 0;
  services.sendMoney = [&](QWidget*) {
    ++sends;
    return walletSheetSent();
  };
  services.topUp = [](QWidget*) { return walletSheetToppedUp(); };
  WalletSheet* sheet = open(AppLocale::en, {1280, 820}, services);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 15; }));
  common_views_test::pressOnScreen(sheet->loadMoreButton(0));
  ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 18; }));
  server().clearRequests();
  common_views_test::pressOnScreen(sheet->sendButton());
  ASSERT_TRUE(waitUntil([&] { return !sheet->transfers().isFetching() && !sheet->deposits().isFetching() &&
                                     !queries(kWalletDepositsPath).isEmpty(); }));
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(queries(kWalletTransfersPath), QStringList{"page=1&limit=15&accountId=usr_merchant01"});
  EXPECT_EQ(queries(kWalletDepositsPath), QStringList{"page=1&limit=15&userId=usr_merchant01"});
  EXPECT_EQ(sheet->transfers().rowCount(), 15);
}

TEST_F(WalletSheetTest, NoSheetWithoutAUserOrTheFeature) {
  for (const bool signedIn : {false, true}) {
    WalletSheetServices services = platformWalletSheetServices(quelva::qv());
    if (signedIn)
      services.source.walletActive = [] { return false; };
    else
      services.source.user = []() -> const quelva::User* { return nullptr; };
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1280, 820));
    showWalletSheet(&window->window, services);
    QApplication::processEvents();
    EXPECT_TRUE(window->window.findChildren<WalletSheet*>().isEmpty()) << signedIn;
  }
}

// Given only the source, the sheet asks nothing: both lists show their
// empty state and Deposit and Send are off.
TEST_F(WalletSheetTest, WithoutItsServicesTheSheetAsksNothing) {
  WalletSheetServices sourceOnly;
  sourceOnly.source = platformWalletSource(quelva::qv());
  WalletSheet* sheet = open(AppLocale::en, {1280, 820}, sourceOnly);
  ASSERT_NE(sheet, nullptr);
  QApplication::processEvents();
  for (const int tab : {0, 1}) EXPECT_EQ(sheet->shownState(tab), "empty") << tab;
  EXPECT_FALSE(sheet->depositButton()->isEnabled());
  EXPECT_FALSE(sheet->sendButton()->isEnabled());
  EXPECT_TRUE(queries(kWalletTransfersPath).isEmpty());
  EXPECT_TRUE(queries(kWalletDepositsPath).isEmpty());
}

// Where the sign is drawn against the figure's first digit in a right-to-left
// line: negative when the sign stands before it, as the row must read.
double walletSignAheadOfDigits(const QString& shown) {
  const QList<qreal> xs = test_support::cursorXs(shown, QGuiApplication::font(), Qt::RightToLeft, 400);
  const auto sign = shown.indexOf(QRegularExpression(QStringLiteral("[-+]")));
  const auto digit = shown.indexOf(QRegularExpression(QStringLiteral("\\d")));
  return xs[sign] - xs[digit];
}

TEST_F(WalletSheetTest, RowAmounts) {
  const QString me = QStringLiteral("usr_merchant01");
  struct Case {
    const char* debit;
    const char* credit;
    double amount;
    quelva::TransferType type;
    const char* shown;
  };
  for (const Case c : {Case{"usr_merchant01", "usr_merchant01", 200, quelva::TransferType::userTransfer, "-200"},
                       Case{"usr_merchant01", "platform", 50, quelva::TransferType::refund, "-50"},
                       Case{"platform", "usr_merchant01", 1500.4, quelva::TransferType::deposit, "+1500"},
                       Case{"usr_other", "usr_merchant01", 1234567, quelva::TransferType::userTransfer, "+1234567"}}) {
    quelva::Transfer transfer;
    transfer.debitAccountId = QString::fromLatin1(c.debit);
    transfer.creditAccountId = QString::fromLatin1(c.credit);
    transfer.amount = quelva::Number(c.amount);
    transfer.type = c.type;
    const QString shown = WalletSheet::transferAmountText(transfer, me);
    EXPECT_EQ(shown, QChar(0x200E) + QString::fromLatin1(c.shown)) << c.shown;
    // The sign keeps its place in front of the figure in an Arabic row
    // ("1500+" before).
    EXPECT_LT(walletSignAheadOfDigits(shown), 0) << c.shown;
  }
  quelva::Deposit deposit;
  deposit.amount = quelva::Number(1500.4);
  EXPECT_EQ(WalletSheet::depositAmountText(deposit), QStringLiteral("\u200E+1500"));
  EXPECT_LT(walletSignAheadOfDigits(WalletSheet::depositAmountText(deposit)), 0);
}

// A row's amount stands at its end, away from its title: at the right in
// French, at the left in Arabic (decided once on the row's visual box, and
// not mirrored again by the painter), in the side panel and the bottom sheet.
TEST_F(WalletSheetTest, EachRowsAmountStandsAtTheRowsEndInEitherDirection) {
  const QRegularExpression amount(QStringLiteral("^\u200E?[+-][0-9]"));
  for (const auto& [locale, size] : {std::pair{AppLocale::fr, QSize(1400, 900)}, std::pair{AppLocale::ar, QSize(1400, 900)},
                                     std::pair{AppLocale::fr, QSize(420, 860)}, std::pair{AppLocale::ar, QSize(420, 860)}}) {
    SCOPED_TRACE(QStringLiteral("%1 at %2").arg(languageCode(locale)).arg(size.width()).toStdString());
    WalletSheet* sheet = open(locale, size);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 15 && !sheet->deposits().isFetching(); }));
    QApplication::processEvents();
    QListView* list = nullptr;
    for (QListView* view : sheet->findChildren<QListView*>())
      if (view->isVisible() && view->model() == &sheet->transfers()) list = view;
    ASSERT_NE(list, nullptr);
    // The picture once a side panel has slid to its place.
    if (auto* route = window->window.findChild<PanelRoute*>())
      EXPECT_TRUE(waitUntil([&] { return route->entryOffset() == 0; }));
    test_support::keepScreenshot(window->window.grab().toImage(),
                                 QStringLiteral("wallet_rows_%1_%2").arg(languageCode(locale)).arg(size.width()));
    test_support::TextRecordingDevice device(list->viewport()->size());
    list->viewport()->render(&device);
    const double middle = list->viewport()->width() / 2.0;
    const QString currency = LocaleSettings::instance().currentTranslations().app().wallet().dzd();
    const auto& runs = device.engine;
    int amounts = 0;
    for (qsizetype i = 0; i < runs.texts.size(); ++i) {
      if (!amount.match(runs.texts[i]).hasMatch()) continue;
      ++amounts;
      const double x = runs.origins[i].x();
      if (locale == AppLocale::ar) EXPECT_LT(x, middle) << runs.texts[i].toStdString();
      else EXPECT_GT(x, middle) << runs.texts[i].toStdString();
      if (locale != AppLocale::ar) continue;
      // Right to left, the amount and the currency under it start together
      // at the row's end (the left): mirrored once more, they ended together
      // towards the title instead.
      qsizetype below = -1;
      for (qsizetype j = 0; j < runs.texts.size(); ++j)
        if (runs.texts[j] == currency && runs.origins[j].y() > runs.origins[i].y() &&
            (below < 0 || runs.origins[j].y() < runs.origins[below].y()))
          below = j;
      if (below < 0) continue;  // the row's foot lies below the list's edge
      EXPECT_NEAR(runs.origins[below].x(), x, 2.0) << runs.texts[i].toStdString();
    }
    EXPECT_GE(amounts, 2);
  }
}

// Opened as a side panel in a wide window, the sheet takes a window made
// narrow in place: its controls stay inside the window (they stood outside
// it, the panel keeping the width it had when built).
TEST_F(WalletSheetTest, ASidePanelOpenedWideFitsAWindowMadeNarrow) {
  WalletSheet* sheet = open(AppLocale::en, {1280, 820});
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 15 && !sheet->deposits().isFetching(); }));
  for (const int width : {420, 1280}) {
    SCOPED_TRACE(width);
    window->window.resize(width, 820);
    ASSERT_TRUE(waitUntil([&] {
      for (QWidget* control : {static_cast<QWidget*>(sheet->sendButton()), static_cast<QWidget*>(sheet->depositButton())}) {
        const QRect place(control->mapTo(&window->window, QPoint(0, 0)), control->size());
        if (!QRect(QPoint(0, 0), window->window.size()).contains(place)) return false;
      }
      return true;
    })) << "a control of the panel stands outside the window";
  }
}

TEST_F(WalletSheetTest, NarrowWindowsGetTheBottomSheet) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    WalletSheet* sheet = open(locale, {400, 820});
    ASSERT_NE(sheet, nullptr);
    auto* route = qobject_cast<PanelRoute*>(window->window.findChild<PanelRoute*>());
    ASSERT_NE(route, nullptr);
    EXPECT_FALSE(route->isSidePanel());
    ASSERT_TRUE(waitUntil([&] { return sheet->transfers().rowCount() == 15 && sheet->deposits().rowCount() == 5; }));
    sheet->tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    test_support::keepScreenshot(window->window.grab().toImage(),
                                 QStringLiteral("wallet_sheet_%1_400").arg(locale == AppLocale::ar ? "ar" : "en"));
  }
}

}  // namespace
}  // namespace ravureda
