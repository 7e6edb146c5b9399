// The product report screen against the test double: its forms and titles,
// reloads that overtake each other, playback on the test clock, and the
// panels drawn from the reply's totals.

#include "quelva_ravureda/src/stores/views/product_report_dialog.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"
#include "quelva_ravureda/src/stores/bloc/product_report_bloc.h"
#include "quelva_ravureda/src/stores/views/product_report_panels.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QTest>

#include <array>
#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;

// A route pattern with placeholders, which is what overrideRoute takes. The request counts are
// asked for with the concrete path instead, such as
// /v1/stores/sto_atlas01/products/prd_001/report.
const QString kReportPath = QStringLiteral("/v1/stores/:storeId/products/:id/report");

// A reply in the platform's shape with these view counts (today, yesterday,
// week, month) and these counts per wilaya in every frame.
quelva::Json::Raw reportReply(std::array<qint64, 4> views, const quelva::Json::Raw& states = quelva::Json::Raw::object()) {
  // Each frame carries the same five empty metrics, so the numbers of this reply sit under totals
  // alone.
  quelva::Json::Raw metrics = quelva::Json::Raw::object();
  for (const char* key : {"sales", "revenue", "profit", "views", "states"}) metrics[key] = quelva::Json::Raw::object();
  quelva::Json::Raw reply = quelva::Json::Raw::object();
  for (const char* frame : {"today", "yesterday", "week", "month"}) reply[frame] = metrics;
  quelva::Json::Raw totals = quelva::Json::Raw::object();
  const char* frames[] = {"today", "yesterday", "week", "month"};
  // The four numbers are repeated for each figure, not just for views. A reply made from {12500,
  // 0, 0, 0} therefore has 12500 as today's sales, revenue and profit too, and the currency test
  // depends on that.
  for (const char* figure : {"views", "sales", "revenue", "profit"}) {
    totals[figure] = quelva::Json::Raw::object();
    for (int i = 0; i < 4; ++i) totals[figure][frames[i]] = views[std::size_t(i)];
  }
  totals["states"] = quelva::Json::Raw::object();
  // A frame left out of states becomes an empty object, so a test may name only the frames it
  // needs and the reply still has all four.
  for (const char* frame : frames) totals["states"][frame] = states.value(frame, quelva::Json::Raw::object());
  reply["totals"] = totals;
  return reply;
}

// Drops the invisible direction marks U+2066 to U+2069 that surround inserted names and numbers.
// With them left in, a title that looks the same on screen would not equal the plain literal it is
// compared with.
QString withoutIsolates(QString text) {
  text.remove(QChar(0x2068));
  text.remove(QChar(0x2069));
  text.remove(QChar(0x2066));
  text.remove(QChar(0x2067));
  return text;
}

// Holds a signed-in client and a repository for each test, but opens no screen itself: a test
// first sets the reply it wants and then calls open(), since the screen fetches without being
// asked.
class ProductReportViewTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base goes first, because the client below takes its address from apiBaseUrl().
    FakePlatformTest::SetUp();
    // The titles and figures read are those of the Arabic screen.
    resetApplicationLocale();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    products_ = std::make_unique<quelva::ProductRepository>(*http_);
  }
  void TearDown() override {
    // The screen is destroyed while the platform double is still up. A test that has already reset
    // the view loses nothing, as resetting an empty pointer does nothing.
    view.reset();
    FakePlatformTest::TearDown();
  }

  // With times at its default of -1 the reply is not used up: the currency test sets it once and
  // opens three screens on it. A positive count answers that many requests, as the 1 in the
  // overtaking test does.
  void setReply(const quelva::Json::Raw& reply, std::chrono::milliseconds delay = 0ms, int times = -1) {
    fake_platform::Override answer = fake_platform::Override::reply(200, reply, times);
    answer.delay = delay;
    server().overrideRoute("GET", kReportPath, answer);
  }

  void open(QSize size = {1000, 900}) {
    // The view takes over the holder passed as a raw pointer; the playback test sees it die with
    // its view.
    view = std::make_unique<ProductReportView>(
        new ProductReportBloc(*products_, QStringLiteral("prd_001"), QStringLiteral("sto_atlas01")));
    view->resize(size);
    view->show();
  }
  // True as soon as nothing is loading, which a failed fetch satisfies as well. A test that needs
  // figures must still look at the report or at what is drawn from it.
  bool waitLoaded() {
    return test_support::waitUntil([&] { return !view->bloc().state().loading; });
  }
  qint64 viewsToday() const {
    // Without a report the answer is -1, which no count in these replies equals, so "nothing
    // loaded" cannot be mistaken for zero views.
    const auto& report = view->bloc().state().report;
    return report ? report->totals.views.today : -1;
  }

  // Members are destroyed in reverse order: the view, then the repository it fetches through, then
  // the client under the repository. Keep this order when adding members.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::ProductRepository> products_;
  std::unique_ptr<ProductReportView> view;
};

TEST_F(ProductReportViewTest, TitlesAndFormsOfLoadingFailureAndReport) {
  // The failure is good for one request, so the retry further down gets past it to the double's
  // ordinary answer.
  server().overrideRoute("GET", kReportPath, fake_platform::Override::reply(500, quelva::Json::Raw::object(), 1));
  open();
  EXPECT_EQ(view->title(), QStringLiteral("Product Report"));
  // isVisibleTo asks whether the button itself is hidden within the view, and does not depend on
  // whether the window has reached the screen.
  EXPECT_FALSE(view->reloadButton()->isVisibleTo(view.get()));
  ASSERT_TRUE(waitLoaded());
  EXPECT_EQ(view->title(), QStringLiteral("Product Report"));
  // The error text is a child of the error form, so its parent identifies the form that should be
  // current.
  EXPECT_EQ(view->currentForm(), view->errorText()->parentWidget());
  EXPECT_TRUE(view->errorText()->text().startsWith(QStringLiteral("Failed to load report: ")))
      << view->errorText()->text().toStdString();
  EXPECT_EQ(view->retryButton()->text(), QStringLiteral("Retry"));

  // "Retry" fetches again; this time the double's own figures come.
  pressOnScreen(view->retryButton());
  // Loading was already false before the press, so the wait asks for the report too and cannot end
  // on the old state.
  ASSERT_TRUE(test_support::waitUntil([&] { return view->bloc().state().report.has_value() && !view->bloc().state().loading; }));
  EXPECT_EQ(withoutIsolates(view->title()), QStringLiteral("تقرير المنتج prd_001"));
  EXPECT_TRUE(view->reloadButton()->isVisibleTo(view.get()));
  EXPECT_FALSE(view->bloc().state().error.has_value());
  // One request from opening and one from the retry: nothing fetched a further time on its own.
  ASSERT_EQ(server().requests("GET", "/v1/stores/sto_atlas01/products/prd_001/report").size(), 2);

  // A failed reload shows the error form and keeps the report it had.
  server().overrideRoute("GET", kReportPath, fake_platform::Override::reply(404, quelva::Json::Raw::object(), 1));
  pressOnScreen(view->reloadButton());
  // The error was seen to be empty a few lines up, so only the failed reload can end this wait.
  ASSERT_TRUE(test_support::waitUntil([&] { return view->bloc().state().error.has_value(); }));
  // The title goes back to the general one although the report is kept: it follows the form on
  // show, not the presence of a report.
  EXPECT_EQ(view->title(), QStringLiteral("Product Report"));
  EXPECT_TRUE(view->bloc().state().report.has_value());
}

// Reload while a fetch runs: the newest fetch wins, whatever lands last.
TEST_F(ProductReportViewTest, TheNewestFetchWins) {
  timing::TestClock clock;
  // The double measures its reply delay on this clock, so the first answer is held back until the
  // test advances it.
  server().setClock(clock);
  setReply(reportReply({111, 0, 0, 0}), 1000ms, 1);
  open();
  // The first request must have reached the double before the reply is replaced, or it would be
  // answered with 222 as well and nothing would be overtaken.
  ASSERT_TRUE(test_support::waitUntil([&] { return server().requests("GET", "/v1/stores/sto_atlas01/products/prd_001/report").size() == 1; }));
  setReply(reportReply({222, 0, 0, 0}));
  // The reload button is hidden while a fetch runs: the holder is asked as the button would ask it.
  EXPECT_FALSE(view->reloadButton()->isVisible());
  view->bloc().reload();
  // The second reply has no delay, so it arrives while the clock stands still and the first is
  // still held.
  ASSERT_TRUE(test_support::waitUntil([&] { return viewsToday() == 222; }));
  // The first reply goes out now; it must not replace the newer figures.
  clock.advance(1000ms);
  test_support::drainEvents();
  // This wait is meant to run out: it ends early, and fails the test, only if the figure leaves
  // 222 within the 300 ms.
  EXPECT_FALSE(test_support::waitUntil([&] { return viewsToday() != 222; }, 300ms));
  EXPECT_FALSE(view->bloc().state().loading);
}

TEST_F(ProductReportViewTest, PlaybackStepsEveryTwoSecondsAndStops) {
  timing::TestClock clock;
  open();
  ASSERT_TRUE(waitLoaded());
  ProductReportBloc& bloc = view->bloc();
  // Reads the period anew at each call, so it can be used after every step of the clock.
  const auto key = [&] { return reportPeriodKey(bloc.state().period); };

  // From "today": every period once, then it stops on "today".
  pressOnScreen(view->timeline()->playButton());
  bloc.startPlayback();  // a second start keeps the one timer
  ASSERT_TRUE(bloc.state().playing);
  QStringList shown;
  for (int i = 0; i < 5; ++i) {
    // One period per two seconds. Were there two timers after the double start, the first advance
    // would make two steps and the list would begin with "week".
    clock.advance(2s);
    shown.append(key());
  }
  EXPECT_EQ(shown, (QStringList{"yesterday", "week", "month", "alltime", "today"}));
  EXPECT_FALSE(bloc.state().playing);
  clock.advance(10s);
  EXPECT_EQ(key(), QStringLiteral("today"));

  // From "alltime": one step.
  bloc.selectPeriod(ReportPeriod::alltime);
  bloc.startPlayback();
  clock.advance(2s);
  EXPECT_EQ(key(), QStringLiteral("today"));
  EXPECT_FALSE(bloc.state().playing);

  // The stop control at "week" keeps "week"; a period chosen by hand is
  // where the next step goes on from.
  bloc.startPlayback();
  // A single advance can cover several steps: four seconds take it from "today" over "yesterday"
  // to "week".
  clock.advance(4s);
  EXPECT_EQ(key(), QStringLiteral("week"));
  // The play button is also the stop control while playback runs.
  pressOnScreen(view->timeline()->playButton());
  EXPECT_FALSE(bloc.state().playing);
  // A timer still running would have gone on to "month", "alltime" and "today" in this time, so
  // staying at "week" shows that it stopped.
  clock.advance(10s);
  EXPECT_EQ(key(), QStringLiteral("week"));
  bloc.startPlayback();
  bloc.selectPeriod(ReportPeriod::yesterday);
  // Choosing by hand does not end playback. The step goes from "yesterday" to "week"; from the
  // earlier "week" it would have been "month".
  clock.advance(2s);
  EXPECT_EQ(key(), QStringLiteral("week"));
  bloc.stopPlayback();

  // The timer ends with the screen.
  bloc.startPlayback();
  // The reference bloc dangles once the view is gone. QPointer turns null when its object is
  // destroyed, so it can still be asked.
  QPointer<ProductReportBloc> holder(&bloc);
  view.reset();
  EXPECT_TRUE(holder.isNull());
  // Nothing is expected here beyond getting through: a step firing now would work on a destroyed
  // holder.
  clock.advance(10s);
}

TEST_F(ProductReportViewTest, TheSliderChoosesThePeriod) {
  open();
  ASSERT_TRUE(waitLoaded());
  TimelineController* timeline = view->timeline();
  // The slider counts the periods from 0 for "today" to 4 for "alltime", so 2 is "week".
  timeline->slider()->setValue(2);
  EXPECT_EQ(view->bloc().state().period, ReportPeriod::week);
  // Doubling the value compares halves without a rounding division, whatever the bar's maximum is.
  EXPECT_EQ(timeline->progress()->value() * 2, timeline->progress()->maximum()) << "the bar shows half";
  // The other direction: a period set on the holder must move both the slider and the bar.
  view->bloc().selectPeriod(ReportPeriod::alltime);
  EXPECT_EQ(timeline->slider()->value(), 4);
  EXPECT_EQ(timeline->progress()->value(), timeline->progress()->maximum());
}

TEST_F(ProductReportViewTest, SummaryCardsShowValuesAndChanges) {
  // Views: T 10, Y 5, W 70, M 0.
  setReply(reportReply({10, 5, 70, 0}));
  open();
  ASSERT_TRUE(waitLoaded());
  const QList<StatCard*>& cards = view->summary()->cards();
  ASSERT_EQ(cards.size(), 4);
  // The first card is views. Its figure is compared in the default locale's digits, not as a bare
  // "10".
  EXPECT_EQ(cards[0]->valueText(), QLocale().toString(10));
  EXPECT_FALSE(cards[0]->badgeText().has_value()) << "today: 10 against (70 - 10) / 6 = 10";
  view->bloc().selectPeriod(ReportPeriod::yesterday);
  // Yesterday is measured against today: 5 is half of 10, a fall of 50.0%. Against the week's
  // other six days, (70 - 5) / 6 = 10.83, it would have been 53.8%. The badge text has no sign;
  // badgeRises tells the direction.
  EXPECT_EQ(cards[0]->badgeText(), QStringLiteral("50.0%"));
  EXPECT_FALSE(cards[0]->badgeRises());
  view->bloc().selectPeriod(ReportPeriod::month);
  EXPECT_FALSE(cards[0]->badgeText().has_value()) << "month of 0 against 0";
}

// Revenue and profit are dinars in the language's currency form with the
// dinar's code: no dollars, and no Arabic symbol in English or French.
TEST_F(ProductReportViewTest, RevenueAndProfitInTheLanguagesCurrencyFormWithTheDinarsCode) {
  // The language is shared by the whole application, so the one found here is put back at the end.
  const AppLocale before = LocaleSettings::instance().currentLocale();
  const struct {
    AppLocale locale;
    // U+202F, a narrow no-break space, parts the thousands and U+00A0, a no-break space, parts
    // code and amount. A plain space in either place would not match.
    QString revenue;
  } cases[] = {{AppLocale::en, QStringLiteral("DZD12,500.00")},
               {AppLocale::fr, QStringLiteral("12\u202F500,00\u00A0DZD")},
               {AppLocale::ar, QStringLiteral("DZD\u00A012\u202F500,00")}};
  setReply(reportReply({12500, 0, 0, 0}));
  for (const auto& c : cases) {
    // The language is set before the screen is built, and each screen is gone before the next
    // change, so every round tests a screen made in its own language.
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    open();
    ASSERT_TRUE(waitLoaded());
    const QList<StatCard*>& cards = view->summary()->cards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(cards[2]->valueText(), c.revenue) << cards[2]->valueText().toStdString();
    EXPECT_EQ(cards[3]->valueText(), c.revenue) << cards[3]->valueText().toStdString();
    view.reset();
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));
}

TEST_F(ProductReportViewTest, DistributionRanksTheWilayas) {
  quelva::Json::Raw week = quelva::Json::Raw::object();
  // Key "16" gets the highest count, 12, and the ranking runs 16, 15, 14, 13, 12, so the fifth row
  // is "12" with a count of 8.
  for (int i = 1; i <= 12; ++i) week[QString::number(i + 4).toStdString()] = i;  // keys "5" to "16"
  week["99"] = 0;
  quelva::Json::Raw states = quelva::Json::Raw::object();
  states["week"] = week;
  states["today"] = quelva::Json::Raw::parse(R"({"31": 4})");
  setReply(reportReply({1, 1, 1, 1}, states));
  open({390, 844});
  ASSERT_TRUE(waitLoaded());
  StateDistributionWidget* distribution = view->distribution();

  // One key: min equals max, half a bar.
  QApplication::processEvents();
  ASSERT_NE(distribution->list(), nullptr);
  ASSERT_EQ(distribution->list()->rows().size(), 1);
  EXPECT_DOUBLE_EQ(distribution->list()->rows()[0].share, 0.5);

  // Thirteen keys, the narrow layout lists the first 5, highest first.
  view->bloc().selectPeriod(ReportPeriod::week);
  QApplication::processEvents();
  ASSERT_NE(distribution->list(), nullptr);
  // The rows are copied, so they stay readable however the list widget changes afterwards.
  const QList<StateStatsSection::Row> narrow = distribution->list()->rows();
  ASSERT_EQ(narrow.size(), 5);
  EXPECT_EQ(withoutIsolates(narrow[0].title), QStringLiteral("ولاية ") + getStateByCode("16")->name);
  EXPECT_DOUBLE_EQ(narrow[0].share, 1.0);
  // Arabic puts the noun in the singular after 12, unlike after 3 in the language test below.
  EXPECT_EQ(narrow[0].count, QStringLiteral("12 طلبًا"));
  EXPECT_EQ(withoutIsolates(narrow[4].title), QStringLiteral("ولاية ") + getStateByCode("12")->name);
  ASSERT_NE(distribution->map(), nullptr);
  EXPECT_EQ(distribution->map()->height(), 300);

  // Only the size changes: the period is still the week with its thirteen keys, of which the wide
  // layout lists ten.
  view->resize(1400, 900);
  QApplication::processEvents();
  ASSERT_NE(distribution->list(), nullptr);
  EXPECT_EQ(distribution->list()->rows().size(), 10);

  // A key that is no wilaya number is shown as it is.
  quelva::Json::Raw odd = quelva::Json::Raw::object();
  odd["month"] = quelva::Json::Raw::parse(R"({"99": 3, "Oran": 1})");
  setReply(reportReply({1, 1, 1, 1}, odd));
  pressOnScreen(view->reloadButton());
  // The first reply had no counts for the month, so "99" there can only come from the reload.
  ASSERT_TRUE(test_support::waitUntil([&] {
    const auto& state = view->bloc().state();
    return !state.loading && state.report && state.report->totals.states.month.contains("99");
  }));
  view->bloc().selectPeriod(ReportPeriod::month);
  QApplication::processEvents();
  ASSERT_NE(distribution->list(), nullptr);
  EXPECT_EQ(withoutIsolates(distribution->list()->rows()[0].title), QStringLiteral("ولاية 99"));
  EXPECT_EQ(withoutIsolates(distribution->list()->rows()[1].title), QStringLiteral("ولاية Oran"));

  // No counts for the week: the pin and the empty text, nothing else.
  view->bloc().selectPeriod(ReportPeriod::week);
  QApplication::processEvents();
  EXPECT_EQ(distribution->list(), nullptr);
  EXPECT_EQ(distribution->emptyText()->text(), QStringLiteral("لا توجد بيانات للولايات في هذا الأسبوع"));
  EXPECT_TRUE(distribution->emptyText()->isVisibleTo(view.get()));
}

// In English and French a wilaya is named in Latin letters and a count takes
// its language's singular or plural.
TEST_F(ProductReportViewTest, TheDistributionSpeaksTheInterfacesLanguage) {
  struct Case {
    AppLocale locale;
    const char* wilaya;  // before the Latin name
    const char* three;
    const char* one;
  };
  const Case cases[] = {{AppLocale::en, "Wilaya of ", "3 orders", "1 order"},
                        {AppLocale::fr, "Wilaya de ", "3 commandes", "1 commande"},
                        {AppLocale::ar, "ولاية ", "3 طلبات", "طلب واحد"}};
  quelva::Json::Raw states = quelva::Json::Raw::object();
  states["today"] = quelva::Json::Raw::parse(R"({"31": 3, "16": 1})");
  setReply(reportReply({1, 1, 1, 1}, states));
  const AppLocale before = LocaleSettings::instance().currentLocale();
  for (const Case& c : cases) {
    // Names the language round in a failure message, since all three share the same expectations.
    SCOPED_TRACE(int(c.locale));
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    open({390, 844});
    ASSERT_TRUE(waitLoaded());
    QApplication::processEvents();
    StateDistributionWidget* distribution = view->distribution();
    ASSERT_NE(distribution->list(), nullptr);
    const QList<StateStatsSection::Row> rows = distribution->list()->rows();
    ASSERT_EQ(rows.size(), 2);
    const AlgeriaScript script = c.locale == AppLocale::ar ? AlgeriaScript::arabic : AlgeriaScript::latin;
    // Wilaya 31 leads with 3 against 1: rows go by count, not by code.
    EXPECT_EQ(withoutIsolates(rows[0].title), QString::fromUtf8(c.wilaya) + getStateByCode("31", script)->name);
    EXPECT_EQ(rows[0].count, QString::fromUtf8(c.three));
    EXPECT_EQ(withoutIsolates(rows[1].title), QString::fromUtf8(c.wilaya) + getStateByCode("16", script)->name);
    EXPECT_EQ(rows[1].count, QString::fromUtf8(c.one));
    view.reset();
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));
}

TEST_F(ProductReportViewTest, ATapOnTheMapNamesTheWilayaAndStartsTheMapAfresh) {
  timing::TestClock clock;
  quelva::Json::Raw states = quelva::Json::Raw::object();
  states["today"] = quelva::Json::Raw::parse(R"({"11": 6, "01": 2})");
  setReply(reportReply({1, 1, 1, 1}, states));
  open({1400, 900});
  ASSERT_TRUE(waitLoaded());
  QApplication::processEvents();
  RenderAlgeriaMap* map = view->distribution()->map();
  ASSERT_NE(map, nullptr);
  // A copy of the wilaya, needed after the tap: the map is then replaced by a fresh one, so it is
  // also asked for again below instead of being reached through the old pointer.
  const AlgeriaStateModel tamanrasset = *map->findStateByCode("11");
  const QRectF box = map->stateBounds(tamanrasset);
  const QPoint centre = box.center().toPoint();
  // The centre of a bounding box can lie outside an irregular outline, so the point is checked to
  // hit a wilaya before it is clicked.
  ASSERT_TRUE(map->stateAt(centre).has_value());
  QTest::mouseClick(map, Qt::LeftButton, {}, centre);
  // The click counts as a single tap once the time for a second one has run out on the clock.
  clock.advance(RenderAlgeriaMap::kDoubleTapTimeout);
  test_support::drainEvents();
  EXPECT_EQ(view->distribution()->badge()->text(), *tamanrasset.properties.nameAr);
  EXPECT_NE(view->distribution()->map(), nullptr);
  EXPECT_FALSE(view->distribution()->map()->selectedState().has_value()) << "a fresh map";
  clock.advance(500ms);
}

// The report is the store's: a member may read it, anyone else is refused.
TEST_F(ProductReportViewTest, OnlyThoseWhoWorkInTheStoreGetItsReport) {
  quelva::HttpClient http{QUrl(apiBaseUrl())};
  http.setHeader("Authorization", "Bearer " + server().issueToken(QStringLiteral("usr_confirmer01")).toUtf8());
  quelva::ProductRepository confirmer(http);
  // Neither screen is ever shown, yet both load: the fetch does not wait for show(). Declared
  // after the repository and client, they are destroyed before them.
  ProductReportView member(new ProductReportBloc(confirmer, QStringLiteral("prd_001"), QStringLiteral("sto_atlas01")));
  ProductReportView outsider(new ProductReportBloc(confirmer, QStringLiteral("prd_011"), QStringLiteral("sto_sahel02")));
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return !member.bloc().state().loading && !outsider.bloc().state().loading; }));
  EXPECT_TRUE(member.bloc().state().report.has_value());
  EXPECT_FALSE(outsider.bloc().state().report.has_value());
  EXPECT_TRUE(outsider.bloc().state().error.has_value());
  EXPECT_EQ(outsider.currentForm(), outsider.errorText()->parentWidget());
}

// One picture to take; the name goes into both the test's name and the screenshot's, so it must be
// unique.
struct ReportShot {
  const char* name;
  AppLocale locale;
  QSize size;
};

class ProductReportPictures : public ProductReportViewTest, public testing::WithParamInterface<ReportShot> {};

TEST_P(ProductReportPictures, Screenshot) {
  const ReportShot& shot = GetParam();
  quelva::Json::Raw states = quelva::Json::Raw::object();
  states["today"] = quelva::Json::Raw::parse(R"({"16": 12, "31": 7, "25": 5, "09": 4, "11": 1, "01": 2, "19": 3})");
  quelva::Json::Raw reply = reportReply({340, 280, 1900, 7200}, states);
  // Replaces the copied view counts for revenue, then for sales; profit keeps them. The month's
  // 3000000000 does not fit a signed 32-bit integer.
  reply["totals"]["revenue"] = quelva::Json::Raw::parse(R"({"today": 45000, "yesterday": 52000, "week": 310000, "month": 3000000000})");
  reply["totals"]["sales"] = quelva::Json::Raw::parse(R"({"today": 12, "yesterday": 15, "week": 80, "month": 300})");
  setReply(reply);
  common_views_test::CommonViewsWindow screen(shot.locale, shot.size);
  screen.window.setLayoutDirection(layoutDirection(shot.locale));
  // The window is the Qt parent and deletes this view; the fixture's own view stays empty here.
  auto* shown = new ProductReportView(
      new ProductReportBloc(*products_, QStringLiteral("prd_001"), QStringLiteral("sto_atlas01")), &screen.window);
  shown->resize(shot.size);
  shown->show();
  ASSERT_TRUE(test_support::waitUntil([&] { return !shown->bloc().state().loading; }));
  // Without this a failed load would leave a picture of the error form.
  ASSERT_TRUE(shown->bloc().state().report.has_value());
  QApplication::processEvents();
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("product_report_%1").arg(shot.name));
}

INSTANTIATE_TEST_SUITE_P(Shots, ProductReportPictures,
                         testing::Values(ReportShot{"ar_390", AppLocale::ar, {390, 844}},
                                         ReportShot{"en_390", AppLocale::en, {390, 844}},
                                         ReportShot{"ar_1400", AppLocale::ar, {1400, 900}},
                                         ReportShot{"en_1400", AppLocale::en, {1400, 900}}),
                         [](const testing::TestParamInfo<ReportShot>& info) { return info.param.name; });

}  // namespace
}  // namespace ravureda
