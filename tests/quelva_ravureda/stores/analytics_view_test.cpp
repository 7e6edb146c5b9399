// The store analytics screen against the test double: what opening sends,
// chips folded once into every query, the newest load winning, the error
// card, and where a status card leads.

#include "quelva_ravureda/src/stores/views/analytics_view.h"

#include "quelva/analytics/analytics.h"
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_orders_distribution_map.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/stores/analytics/analytics_bloc.h"
#include "quelva_ravureda/src/stores/views/widgets/analytics_summary_pie.h"
#include "quelva_ravureda/src/stores/views/widgets/financial_analytics_card.h"
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QScrollArea>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <QImage>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace ravureda {

// This declaration has to stay outside the unnamed namespace. Inside it, the line would name a
// separate function with internal linkage and no definition, and the calls below could not be
// resolved.
QString analyticsSuccessRate(qint64 completed, qint64 total);

namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Only posts to these three paths are counted by posts() and quiet(). A query sent to another path
// goes unnoticed by the counts of 6, 12 and 18, so a new analytics endpoint has to be listed here
// before the tests can see it.
const QStringList kAnalyticsActions = {QStringLiteral("/v1/actions/analytics/getFinancialTimeline"),
                                       QStringLiteral("/v1/actions/analytics/getOrdersTimeline"),
                                       QStringLiteral("/v1/actions/analytics/getOrdersCountByField")};

// Each test prepares the replies of the test double, calls open(), waits with quiet() until the
// expected number of posts is reached and the bloc is idle, and then reads the requests, the
// bloc's state or the widgets. One chain of ownership runs through it: the window owns the view,
// and the view owns the bloc.
class AnalyticsViewTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The client comes before the two services, since both are constructed from *http_.
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    analytics_ = std::make_unique<quelva::Analytics>(*http_);
    products_ = std::make_unique<quelva::ProductRepository>(*http_);
  }
  void TearDown() override {
    // The window goes first because the bloc inside it holds plain pointers to analytics_ and
    // products_ and talks to the test double. Nothing on the screen may still be running when the
    // base class tears its part down.
    screen.reset();
    FakePlatformTest::TearDown();
  }

  // Opening the screen starts its queries, so overrides and the server's clock have to be set
  // before this call. A second call replaces the window and with it the earlier view and bloc, so
  // pointers taken from the first screen are then invalid.
  AnalyticsView* open(AppLocale locale = AppLocale::ar, QSize size = {420, 900}) {
    screen = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    // The services are passed as plain pointers that the fixture keeps alive. The third entry is a
    // function giving the current store, and it returns the same id the view is given below.
    AnalyticsBloc::Services services{analytics_.get(), products_.get(), [] {
                                       quelva::Store store;
                                       store.id = QStringLiteral("sto_atlas01");
                                       return std::optional<quelva::Store>(store);
                                     }};
    holder = new AnalyticsBloc(std::move(services));
    // Navigation is recorded and not carried out: each location the view asks for is appended to
    // went, where a test can read it after a click.
    view = new AnalyticsView(*holder, QStringLiteral("sto_atlas01"), [this](const QString& to) { went.append(to); });
    // The view's constructor needs the bloc, so the bloc is created without a parent and handed to
    // the view only now. From here on deleting the view deletes the bloc too.
    holder->setParent(view);
    auto* layout = new QVBoxLayout(&screen->window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the view to the layout makes the window its parent, which is why screen.reset() is
    // enough to delete view and bloc.
    layout->addWidget(view);
    return view;
  }
  // The orders timeline replies these counts by status (a JSON object) and this total.
  void serveStatusCounts(const char* counts, qint64 total) {
    // Each arg() fills the lowest numbered marker still left, so the counts go into %1 and the
    // total into %2. The counts are pasted in as raw JSON and must be a complete object. The total
    // is not derived from them, so callers pass the matching sum.
    const QString reply = QStringLiteral(R"({"timeline": {}, "statusCounts": %1, "totalOrders": %2,
        "from": "2024-05-13T00:00:00.000Z", "to": "2024-05-14T00:00:00.000Z", "storeId": "sto_atlas01",
        "groupBy": "status", "step": 86400})")
                              .arg(QString::fromUtf8(counts))
                              .arg(total);
    server().overrideRoute("POST", QStringLiteral("/v1/actions/analytics/getOrdersTimeline"),
                           fake_platform::Override::reply(200, quelva::Json::Raw::parse(reply.toUtf8())));
  }
  // The list covers what the server has recorded since the last clearRequests(), in the order of
  // its record.
  [[nodiscard]] QList<fake_platform::Request> posts() {
    QList<fake_platform::Request> out;
    for (const auto& request : server().requests())
      if (request.method == "POST" && kAnalyticsActions.contains(request.path)) out.append(request);
    return out;
  }
  // The count must match exactly, so one post too many makes this time out and return false. It
  // can also turn true just before a late extra post, which is why some tests drain the events and
  // count again. Counts add up over a test unless clearRequests() is called: 6, then 12, then 18.
  [[nodiscard]] bool quiet(qsizetype count) {
    return test_support::waitUntil([&] { return posts().size() == count && !holder->isBusy() && !holder->state().loading; });
  }

  // The order of these members matters: they are destroyed from the bottom up, so the window goes
  // before the services and the services before the client they refer to.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::Analytics> analytics_;
  std::unique_ptr<quelva::ProductRepository> products_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  // Neither pointer owns anything. Both dangle after screen.reset() until open() sets them again.
  AnalyticsBloc* holder = nullptr;
  AnalyticsView* view = nullptr;
  QStringList went;
};

// A badge and a card of the ring are worded in the interface language: the
// status's name of the screen's own filter, the count grouped as the language
// groups it (Arabic with a narrow no-break space) and its own percent form;
// the percent is cut towards zero.
TEST(AnalyticsPieBadges, WordedInTheInterfaceLanguage) {
  const test_support::KeptGlobalStates kept;
  // The counts are tried against different totals: 1 of 3 is 33.3 %, shown as 33, and 1,000 of
  // 1,234 is 81.04 %, shown as 81. The second also needs a thousands separator, which differs by
  // language.
  const SummaryStatus cancelled{QStringLiteral("cancelled"), QColor(Qt::red), 1, LineIcon::close};
  const SummaryStatus pending{QStringLiteral("pending"), QColor(Qt::yellow), 1000, LineIcon::calendar};
  const SummaryStatus draft{QStringLiteral("draft"), QColor(Qt::gray), 0, LineIcon::edit};
  const struct {
    AppLocale locale;
    QString cancelledOfThree, pendingOfOver1000, draftOfNone;
  } cases[] = {
      {AppLocale::en, u"Cancelled: 1 (33%)"_s, u"Pending: 1,000 (81%)"_s, u"Draft: 0 (0%)"_s},
      {AppLocale::fr, u"Annulée\u00A0: 1 (33\u202F%)"_s, u"En attente\u00A0: 1\u202F000 (81\u202F%)"_s,
       u"Brouillon\u00A0: 0 (0\u202F%)"_s},
      {AppLocale::ar, u"ملغى: 1 (33٪)"_s, u"معلق: 1\u202F000 (81٪)"_s, u"مسودة: 0 (0٪)"_s},
  };
  const AppLocale was = LocaleSettings::instance().currentLocale();
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.locale));
    // setLocale() gives a task, which has to finish before the texts are read, or they could still
    // be in the previous row's language.
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    EXPECT_EQ(summaryBadgeText(cancelled, 3, SummaryLook::analytics), c.cancelledOfThree);
    EXPECT_EQ(summaryBadgeText(pending, 1234, SummaryLook::analytics), c.pendingOfOver1000);
    // With a total of 0 there is no share to compute, and the badge must still read 0 % in each
    // language's form.
    EXPECT_EQ(summaryBadgeText(draft, 0, SummaryLook::analytics), c.draftOfNone);
  }
  // The language is global, so it is put back for the tests that follow. The loop uses EXPECT and
  // not ASSERT, so a wrong text does not return early and skip this line.
  test_support::runTask(LocaleSettings::instance().setLocale(was));
}

// The financial chart's axis shortens large figures in the interface
// language's words for thousands and millions.
TEST(FinancialAxisLabels, ShortFormsInTheInterfaceLanguage) {
  const test_support::KeptGlobalStates kept;
  const struct {
    AppLocale locale;
    QString small, thousands, millions;
  } cases[] = {
      {AppLocale::en, u"500"_s, u"70.5K"_s, u"1.5M"_s},
      {AppLocale::fr, u"500"_s, u"70,5\u00A0k"_s, u"1,5\u00A0M"_s},
      {AppLocale::ar, u"500"_s, u"70,5\u00A0ألف"_s, u"1,5\u00A0مليون"_s},
  };
  const AppLocale was = LocaleSettings::instance().currentLocale();
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.locale));
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    // 500 is below a thousand and stays as it is, 70,500 / 1,000 gives 70.5 and 1,500,000 /
    // 1,000,000 gives 1.5. French and Arabic write the decimal with a comma and put a no-break
    // space before the word.
    EXPECT_EQ(financialCompact(500), c.small);
    EXPECT_EQ(financialCompact(70'500), c.thousands);
    EXPECT_EQ(financialCompact(1'500'000), c.millions);
  }
  test_support::runTask(LocaleSettings::instance().setLocale(was));
}

// In an Arabic window the ring's cards read Arabic: no wire name, no
// English percent, the counts grouped as Arabic counts are.
TEST_F(AnalyticsViewTest, TheRingsCardsReadTheWindowsLanguage) {
  // The two counts add up to the total, 1000 + 234 = 1234, and the override is set before open()
  // because opening sends the queries.
  serveStatusCounts(R"({"pending": 1000, "accepted": 234})", 1234);
  open(AppLocale::ar, {1400, 900});
  ASSERT_TRUE(quiet(6));
  QWidget* accepted = nullptr;
  QWidget* pending = nullptr;
  // quiet() watches the requests and the bloc, not the widgets, so the cards are polled for
  // separately. Both pointers are looked up again on each try.
  ASSERT_TRUE(test_support::waitUntil([&] {
    accepted = view->findChild<QWidget*>(QStringLiteral("summaryCard_accepted"));
    pending = view->findChild<QWidget*>(QStringLiteral("summaryCard_pending"));
    return accepted != nullptr && pending != nullptr;
  }));
  // 234 / 1234 is 18.96 %, which rounding would show as 19, so this card shows that the percent is
  // cut. The pending card's 81.04 % gives 81 either way.
  EXPECT_EQ(accepted->accessibleName(), u"مقبول 234 18٪"_s);
  EXPECT_EQ(pending->accessibleName(), u"معلق 1\u202F000 81٪"_s);
  // The success rate keeps one decimal, unlike the whole percents on the cards, and uses the
  // Arabic decimal comma and percent sign.
  EXPECT_EQ(analyticsSuccessRate(1, 3), u"33,3٪"_s);
  // A condition that is never true turns waitUntil() into a fixed pause of 300 ms before the
  // picture is taken, so its result is ignored.
  test_support::waitUntil([] { return false; }, 300ms);
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("analytics_ring_ar_1400"));
}

// The request log is never cleared in this test, so the counts accumulate: 6 for opening, 12 after
// the refresh event and 18 after the wheel.
TEST_F(AnalyticsViewTest, OpeningSendsSixQueriesOverThirtyDaysWithoutEmptyKeys) {
  open();
  ASSERT_TRUE(quiet(6));
  // quiet() returns as soon as it sees six posts. Draining the events and counting again catches a
  // seventh that was still on its way.
  test_support::drainEvents();
  EXPECT_EQ(posts().size(), 6);
  for (const auto& request : posts()) {
    SCOPED_TRACE(request.path.toStdString());
    const quelva::Json::Raw& body = request.json;
    EXPECT_EQ(body.value("storeId", ""), "sto_atlas01");
    // The keys must be absent altogether. An empty string or a null under one of them would fail
    // too, since contains() looks only for the key.
    for (const char* key : {"status", "productId", "tags", "confirmerId"}) EXPECT_FALSE(body.contains(key)) << key;
    const QDateTime from = QDateTime::fromString(QString::fromStdString(body.value("from", "")), Qt::ISODateWithMs);
    const QDateTime to = QDateTime::fromString(QString::fromStdString(body.value("to", "")), Qt::ISODateWithMs);
    // Thirty days are 30 * 86,400 = 2,592,000 seconds, with two seconds of tolerance. A missing or
    // unreadable date is caught as well, because secsTo() returns 0 when either side is invalid.
    EXPECT_NEAR(double(from.secsTo(to)), 2'592'000.0, 2.0);
    if (request.path.endsWith(u"getOrdersTimeline")) {
      // The step is in seconds, so 86400 asks for one point a day.
      EXPECT_EQ(body.value("step", 0), 86400);
      EXPECT_EQ(body.value("groupBy", ""), "status");
    }
    if (request.path.endsWith(u"getFinancialTimeline")) { EXPECT_EQ(body.value("step", 0), 86400); }
    if (request.path.endsWith(u"getOrdersCountByField")) {
      EXPECT_EQ(body.value("field", ""), "shipping_state");
      EXPECT_EQ(body.value("limit", 0), 60);
    }
  }
  // One chip, the default one, without a delete control.
  QWidget* chip = view->findChild<QWidget*>(QStringLiteral("analyticsChip_default_date"));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->findChild<QWidget*>(QStringLiteral("analyticsChipRemove")), nullptr);
  test_support::waitUntil([] { return false; }, 300ms);
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("analytics_open_ar_420"));

  // A refresh folds again: six more.
  holder->add(analytics_event::Refresh{});
  ASSERT_TRUE(quiet(12));

  // Pulling the page down past its top is a refresh too (one notch is not).
  QWidget* viewport = view->findChild<QScrollArea*>(QStringLiteral("analyticsScroll"))->viewport();
  // 120 is one notch of a common mouse wheel in Qt's units, and a positive value scrolls up. The
  // event goes to the viewport, where a QScrollArea receives its wheel events, and the page is
  // still at its top because nothing has scrolled it.
  const auto wheelUp = [&] {
    QWheelEvent event(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
  };
  wheelUp();
  test_support::drainEvents();
  // The events are drained first, so a refresh wrongly started by the first notch would already
  // show in the count.
  EXPECT_EQ(posts().size(), 12);
  // This notch is no larger than the first, so the view has to remember the earlier pull for the
  // two together to start a refresh.
  wheelUp();
  ASSERT_TRUE(quiet(18));
}

TEST_F(AnalyticsViewTest, TwoStatusChipsFoldToTheLastInEveryQuery) {
  open(AppLocale::en, {1400, 900});
  ASSERT_TRUE(quiet(6));
  // With the log cleared before each change, quiet(6) stands for one complete load of the new
  // filters and posts() holds that load alone.
  server().clearRequests();
  const auto status = [](const char* name) {
    const QString text = QString::fromLatin1(name);
    // The id contains the status, so two different statuses make two chips side by side, while
    // applying the same status twice yields the same id.
    return AppliedFilter{QStringLiteral("status_") + text, AnalyticsFilterType::status, text, text, QColor(Qt::blue)};
  };
  holder->add(analytics_event::Apply{status("pending")});
  ASSERT_TRUE(quiet(6));
  server().clearRequests();
  holder->add(analytics_event::Apply{status("completed")});
  // The same chip again changes nothing.
  holder->add(analytics_event::Apply{status("completed")});
  // Two Apply events were added, yet only six posts may follow. A second load for the repeated
  // chip would make twelve.
  ASSERT_TRUE(quiet(6));
  test_support::drainEvents();
  ASSERT_EQ(posts().size(), 6);
  // The pending chip is still held at this point, but each query carries a single status, that of
  // the chip applied last.
  for (const auto& request : posts()) EXPECT_EQ(request.json.value("status", ""), "completed") << request.path.toStdString();
  // The three are the default date chip, pending and completed. Folding affects the queries only
  // and drops no chip.
  EXPECT_EQ(holder->state().filters.size(), 3);
}

TEST_F(AnalyticsViewTest, OnlyTheNewestLoadsFiguresAreApplied) {
  timing::TestClock clock;
  // The server measures reply delays on this clock, so the slow reply stays held back until the
  // test moves the time forward.
  server().setClock(clock);
  // The total of 99 marks the outdated reply, so that its figures can be told apart from those of
  // the newer load.
  quelva::Json::Raw slow = {{"timeline", quelva::Json::Raw::object()}, {"statusCounts", {{"completed", 99}}}, {"totalOrders", 99},
                    {"from", "x"}, {"to", "y"}, {"storeId", "sto_atlas01"}, {"groupBy", "status"}, {"step", 86400}};
  // The last argument limits the override to one reply. The first request for the orders timeline
  // gets it, and the newer load is answered with the server's regular data.
  fake_platform::Override late = fake_platform::Override::reply(200, slow, 1);
  late.delay = 800ms;
  server().overrideRoute("POST", QStringLiteral("/v1/actions/analytics/getOrdersTimeline"), late);
  open();
  // Waiting for posts of the first load makes sure that the date change below starts a second load
  // while the first is still open.
  ASSERT_TRUE(test_support::waitUntil([&] { return posts().size() >= 3; }));
  holder->add(analytics_event::ApplyDate{AppliedFilter{QStringLiteral("date_today"), AnalyticsFilterType::dateRange,
                                                       QStringLiteral("اليوم"), AnalyticsDateFilter::today, QColor()}});
  ASSERT_TRUE(test_support::waitUntil([&] { return holder->state().orders.has_value() && !holder->state().loading; }));
  const qint64 today = holder->state().orders->totalOrders;
  // A total of 99 here would mean that the delayed reply had been taken for the new load's.
  EXPECT_NE(today, 99);
  // This releases the old reply after the new figures are already in place, the order in which it
  // could overwrite them.
  clock.advance(800ms);
  test_support::drainEvents();
  // Here running out of time is the success: for 300 ms the total must not change.
  EXPECT_FALSE(test_support::waitUntil([&] { return holder->state().orders->totalOrders != today; }, 300ms));
}

TEST_F(AnalyticsViewTest, AFailedQueryShowsTheErrorCardAndARefreshBringsTheSectionsBack) {
  // Only two replies fail, so the refresh later in this test gets regular data again.
  server().overrideRoute("POST", QStringLiteral("/v1/actions/analytics/getFinancialTimeline"),
                         fake_platform::Override::reply(500, quelva::Json::Raw::object(), 2));
  open();
  ASSERT_TRUE(test_support::waitUntil([&] { return holder->state().error.has_value(); }));
  test_support::drainEvents();
  auto* error = view->findChild<QLabel*>(QStringLiteral("analyticsErrorText"));
  ASSERT_NE(error, nullptr);
  // isVisibleTo() asks whether the label would show if the view did. The label is kept when there
  // is no error and only hidden, so the same pointer serves for the check after the refresh.
  EXPECT_TRUE(error->isVisibleTo(view));
  EXPECT_TRUE(error->text().startsWith(QStringLiteral("خطأ في تحميل البيانات: "))) << error->text().toStdString();
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("analytics_error_ar"));
  // The failure is kept as such, not as the Arabic words: a switch words it
  // again, whole, in the new language.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // The badge tests only call functions, so for them setLocale() is enough. With a window open the
  // application is told as well, and the events are drained before the labels are read.
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
  EXPECT_EQ(error->text(), QStringLiteral("Error loading data: ") +
                               LocaleSettings::instance().currentTranslations().app().failures().serverError());
  holder->add(analytics_event::Refresh{});
  // Both conditions are needed, because a load that ended in an error is not loading either.
  ASSERT_TRUE(test_support::waitUntil([&] { return !holder->state().loading && !holder->state().error; }));
  test_support::drainEvents();
  EXPECT_FALSE(error->isVisibleTo(view));
  EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("FinancialAnalyticsCard"))->isVisibleTo(view));
}

TEST_F(AnalyticsViewTest, ThePendingCardLeadsToTheOrdersFilteredByPending) {
  // The location is derived from the current one: the last segment, analytics, gives way to orders
  // and the status becomes the query. This part is checked without a window.
  EXPECT_EQ(analyticsOrdersLocation(QStringLiteral("/stores/sto_atlas01/analytics"), QStringLiteral("pending")),
            QStringLiteral("/stores/sto_atlas01/orders?status=pending"));
  open(AppLocale::en, {1400, 900});
  // The rate has exactly one decimal, even when it is zero: 1 of 3 gives 33.3% and 0 of 5 gives
  // 0.0%. The English form depends on the open() just above.
  EXPECT_EQ(analyticsSuccessRate(1, 3), QStringLiteral("33.3%"));
  EXPECT_EQ(analyticsSuccessRate(0, 5), QStringLiteral("0.0%"));
  ASSERT_TRUE(quiet(6));
  QWidget* card = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    card = view->findChild<QWidget*>(QStringLiteral("summaryCard_pending"));
    return card != nullptr;
  }));
  QTest::mouseClick(card, Qt::LeftButton);
  ASSERT_TRUE(test_support::waitUntil([&] { return !went.isEmpty(); }));
  EXPECT_EQ(went.back(), QStringLiteral("/stores/sto_atlas01/orders?status=pending"));
  test_support::waitUntil([] { return false; }, 300ms);
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("analytics_open_en_1400"));
}

// The financial figures in the language's currency form with the dinar's
// code; Arabic groups thousands with a narrow space, never the "." that reads
// as a decimal point, and a loss takes the minus sign, not brackets.
TEST_F(AnalyticsViewTest, TheFinancialFiguresInTheLanguagesCurrencyForm) {
  // The totals agree with each other: 604,000 - 605,234.5 = -1,234.5, a loss. The override is set
  // once and answers all three windows of the loop.
  server().overrideRoute(
      "POST", QStringLiteral("/v1/actions/analytics/getFinancialTimeline"),
      fake_platform::Override::reply(200, quelva::Json::Raw::parse(R"({"revenues": {"2024-05-13": 604000},
          "costs": {}, "profits": {}, "orders": {"2024-05-13": 3},
          "totals": {"revenues": 604000, "costs": 605234.5, "profits": -1234.5, "orders": 3},
          "from": "2024-05-13T00:00:00.000Z", "to": "2024-05-14T00:00:00.000Z", "storeId": "sto_atlas01",
          "step": 86400})")));
  const struct {
    AppLocale locale;
    QString revenues;
    // A left-to-right mark, U+200E, stands before the minus sign in all three languages and is
    // part of the text compared.
    QString profits;
  } cases[] = {{AppLocale::ar, QStringLiteral("DZD\u00A0604\u202F000,00"), QStringLiteral("\u200E-DZD\u00A01\u202F234,50")},
               {AppLocale::en, QStringLiteral("DZD604,000.00"), QStringLiteral("\u200E-DZD1,234.50")},
               {AppLocale::fr, QStringLiteral("604\u202F000,00\u00A0DZD"),
                QStringLiteral("\u200E-1\u202F234,50\u00A0DZD")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(languageCode(c.locale).toStdString());
    // The log runs on across the three windows, and quiet(6) needs an exact count, so each round
    // starts from zero.
    server().clearRequests();
    open(c.locale, {1400, 900});
    ASSERT_TRUE(quiet(6));
    // A missing card gives an empty list and no crash, so this can be polled until the card has
    // been built.
    const auto shown = [&](const char* name) {
      QStringList texts;
      if (auto* card = view->findChild<QWidget*>(QString::fromLatin1(name)))
        for (const QLabel* label : card->findChildren<QLabel*>()) texts << label->text();
      return texts;
    };
    ASSERT_TRUE(test_support::waitUntil([&] { return !shown("financialProfits").isEmpty(); }));
    // contains() on a string list compares whole entries, so a label has to match the figure
    // exactly, including its special spaces.
    EXPECT_TRUE(shown("financialRevenues").contains(c.revenues)) << shown("financialRevenues").join(u'|').toStdString();
    EXPECT_TRUE(shown("financialProfits").contains(c.profits)) << shown("financialProfits").join(u'|').toStdString();
    // The old window is removed before the next open(), which would otherwise build the new one
    // while the old one still exists.
    screen.reset();
  }
}

TEST_F(AnalyticsViewTest, TheFinancialFiguresStackWhenTheirCardIsNarrowerThanFiveHundred) {
  open(AppLocale::en, {1400, 900});
  ASSERT_TRUE(quiet(6));
  // The two figures are looked up on each call, so the test does not rely on the same widgets
  // surviving a change of layout.
  const auto figures = [&] {
    return std::pair{view->findChild<QWidget*>(QStringLiteral("financialRevenues")),
                     view->findChild<QWidget*>(QStringLiteral("financialCosts"))};
  };
  ASSERT_TRUE(test_support::waitUntil([&] { return figures().first && figures().second; }));
  auto* card = view->findChild<QWidget*>(QStringLiteral("FinancialAnalyticsCard"));
  ASSERT_NE(card, nullptr);
  test_support::drainEvents();
  // This is a precondition: unless the card is at least 500 wide at first, the check for one row
  // below would say nothing about the limit.
  ASSERT_GE(card->width(), 500);
  EXPECT_EQ(figures().first->y(), figures().second->y()) << "one row";
  // The card's own width decides: narrower than 500, the figures stack.
  screen->window.resize(460, 900);
  ASSERT_TRUE(test_support::waitUntil([&] {
    const auto [revenues, costs] = figures();
    return card->width() < 500 && revenues && costs && revenues->y() != costs->y();
  }));
  EXPECT_EQ(figures().first->x(), figures().second->x()) << "one column";
}

// In Arabic every card's figure starts at the right, under its caption; the
// digits set it at the left. Its ink lies in the right half of its label.
TEST_F(AnalyticsViewTest, FiguresStartUnderTheirCaptionInArabic) {
  open(AppLocale::ar, {420, 900});
  ASSERT_TRUE(quiet(6));
  QList<QLabel*> figures;
  ASSERT_TRUE(test_support::waitUntil([&] {
    // The figures come under two object names, those of the analytics cards and those of the
    // financial card, and are checked as one list.
    figures = view->findChildren<QLabel*>(QStringLiteral("analyticsFigureValue")) +
              view->findChildren<QLabel*>(QStringLiteral("financialValue"));
    return figures.size() >= 5;
  }));
  test_support::drainEvents();
  for (QLabel* figure : figures) {
    // In a narrow label the text can reach into the left half even when it is aligned to the
    // right, so only labels of at least 120 pixels are judged.
    if (!figure->isVisible() || figure->width() < 120) continue;
    const QImage image = figure->grab().toImage();
    // The image width stands for "no ink found yet" and also keeps the outer loop going. Columns
    // are scanned from the left, so the first pixel that differs from the corner pixel, taken as
    // background, gives the left edge of the ink.
    int first = image.width();
    for (int x = 0; x < image.width() && first == image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != image.pixel(0, 0)) {
          first = x;
          break;
        }
    EXPECT_GT(first, figure->width() / 2) << figure->text().toStdString() << " starts at " << first << " of "
                                          << figure->width();
  }
}

// A language switch while the screen is open rewords what it built from its
// figures too: the view's own titles, the period chip, the summary card, the
// ring's card and the financial card, with no English text of theirs left in
// the French window.
TEST_F(AnalyticsViewTest, ALanguageSwitchRewordsTheOpenScreen) {
  serveStatusCounts(R"({"pending": 3, "completed": 2})", 5);
  const AppLocale before = LocaleSettings::instance().currentLocale();
  open(AppLocale::en, {1400, 900});
  ASSERT_TRUE(quiet(6));
  // The texts are read from the current language at each call, so the same function gives the
  // English list before the switch and the French one after it, in the same order.
  const auto wanted = [] {
    const auto& texts = LocaleSettings::instance().currentTranslations().ordersDistributionMap().analytics();
    return QStringList{texts.title(),           texts.distributionTitle(),   texts.filters().title(),
                       texts.summary().title(), texts.summary().totalOrders(), texts.pie().title(),
                       texts.financial().title(), texts.financial().revenues(), texts.filters().date().lastMonth()};
  };
  const auto shown = [&] {
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(view)) continue;
      QString text = label->text();
      // These are the Unicode isolate marks, which steer text direction and are not visible. They
      // are removed so that a label wrapped in them still equals the plain translation.
      for (const char16_t isolate : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(isolate));
      texts << text;
    }
    return texts;
  };
  const QStringList english = wanted();
  // The English texts must all be on screen first. Otherwise their absence after the switch would
  // prove nothing.
  ASSERT_TRUE(test_support::waitUntil([&] {
    const QStringList now = shown();
    return std::all_of(english.begin(), english.end(), [&](const QString& text) { return now.contains(text); });
  })) << shown().join(u'|').toStdString();

  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  applyLocaleToApplication(AppLocale::fr);
  test_support::drainEvents();
  const QStringList french = wanted();
  const QStringList now = shown();
  for (qsizetype i = 0; i < french.size(); ++i) {
    EXPECT_TRUE(now.contains(french[i])) << french[i].toStdString();
    // A text that is the same in both languages is skipped, since it would have to be both present
    // and absent.
    if (french[i] != english[i]) {
      EXPECT_FALSE(now.contains(english[i])) << english[i].toStdString();
    }
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));
}

// A custom range applied in English reads in French once the open screen
// switches: the holder keeps the two days, and the chip is worded from them.
TEST_F(AnalyticsViewTest, ACustomRangeChipReadsInTheLanguageSwitchedTo) {
  const AppLocale before = LocaleSettings::instance().currentLocale();
  open(AppLocale::en, {1400, 900});
  ASSERT_TRUE(quiet(6));
  const QDate today = localNow().date();
  // Two months apart, so that both month names show.
  const QDate first = today.addDays(-62);
  // The ends are 62 - 3 = 59 days apart, longer than any month, so they cannot fall in the same
  // one whatever day the test runs.
  const QDate last = today.addDays(-3);
  server().clearRequests();
  view->applyCustomRange(first, last);
  ASSERT_TRUE(quiet(6));
  // A missing chip, a hidden chip and a missing label all give an empty string, so the text can be
  // polled while the view is being rebuilt.
  const auto chipText = [&] {
    QWidget* chip = view->findChild<QWidget*>(QStringLiteral("analyticsChip_date_custom"));
    if (chip == nullptr || !chip->isVisibleTo(view)) return QString();
    const auto* label = chip->findChild<QLabel*>(QStringLiteral("analyticsChipLabel"));
    if (label == nullptr) return QString();
    QString text = label->text();
    for (const char16_t isolate : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(isolate));
    return text;
  };
  const auto written = [&](AppLocale locale) {
    const QLocale l = qtLocale(locale);
    return l.toString(first, QStringLiteral("MMM dd")) + QStringLiteral(" - ") + l.toString(last, QStringLiteral("MMM dd"));
  };
  // If both languages wrote these two dates alike, the check after the switch would pass without
  // any rewording.
  ASSERT_NE(written(AppLocale::en), written(AppLocale::fr));
  ASSERT_TRUE(test_support::waitUntil([&] { return chipText() == written(AppLocale::en); })) << chipText().toStdString();

  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  applyLocaleToApplication(AppLocale::fr);
  test_support::drainEvents();
  EXPECT_EQ(chipText().toStdString(), written(AppLocale::fr).toStdString());
  // Still the range the queries ask for, not another.
  ASSERT_TRUE(holder->state().customStart);
  EXPECT_EQ(holder->state().customStart->toQDateTime().date(), first);
  test_support::runTask(LocaleSettings::instance().setLocale(before));
  applyLocaleToApplication(before);
}

}  // namespace
}  // namespace ravureda
