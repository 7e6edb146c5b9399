/*
 * Checks the store overview page, first through its plain figure helpers and then as a whole page
 * talking to a fake platform. A bloc loads the summary and the daily chart and hands each summary
 * to the shared stores state, while the page's widgets show what was loaded. The page tests look
 * widgets up by object name and compare them with the requests the server recorded. A reply meant
 * for the first load has to be set before the page is opened, and loading is asynchronous, so
 * results are waited for before they are read.
 */
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/overview.h"

#include "quelva/analytics/analytics.h"
#include "quelva/core/date_time.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_date_filter.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/stores/overview/store_overview_bloc.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include "quelva_ravureda/src/stores/views/widgets/analytics_summary_pie.h"
#include "tests/quelva_ravureda/stores/stores_views_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/laid_line.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QDateTime>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;

using test_support::waitUntil;

// The share is divided first, then multiplied and cut, not rounded: 29 / 100 is slightly under
// 0.29 in binary, so times 100 it is 28.999… and shows as 28. Likewise 2 of 3 gives 66, not 67. A
// total of zero gives 0 instead of a division by zero.
TEST(SummaryFigures, CardPercentsAreCutAfterTheDivision) {
  EXPECT_EQ(summaryCardPercent(29, 100), 28);
  EXPECT_EQ(summaryCardPercent(2, 3), 66);
  EXPECT_EQ(summaryCardPercent(1, 3), 33);
  EXPECT_EQ(summaryCardPercent(5, 0), 0);
  EXPECT_EQ(summaryShare(5, 0), 0.0);
}

TEST(SummaryFigures, AxisLabels) {
  // The left axis is labelled at 0, 5 and 10, and the positions halfway between stay bare.
  for (double labelled : {0.0, 5.0, 10.0}) EXPECT_FALSE(SimpleModelViewChartLine::leftTitle(labelled).isEmpty());
  for (double bare : {2.5, 7.5}) EXPECT_TRUE(SimpleModelViewChartLine::leftTitle(bare).isEmpty());
  SimpleModelViewChartLine chart({});
  // Built in local time, so it is noon on the 3rd whatever zone the machine runs in.
  const double noon = double(QDateTime(QDate(2026, 12, 3), QTime(12, 0)).toMSecsSinceEpoch());
  EXPECT_EQ(chart.bottomTitle(noon), QStringLiteral("3"));
  // A day's number is written at noon only: an hour later (3,600,000 ms) the title is empty, and a
  // full day later (86,400,000 ms) it is the next day's.
  EXPECT_EQ(chart.bottomTitle(noon + 3600'000), QString());
  EXPECT_EQ(chart.bottomTitle(noon + 86'400'000), QStringLiteral("4"));
}

TEST(SummaryFigures, BadgesGoToTheTouchedSectionAndSharesAboveFivePercent) {
  // Without a summary the list still holds the statuses, so the test can fill in its own counts.
  // They add up to the 1000 given to the ring.
  QList<SummaryStatus> statuses = summaryStatuses(std::nullopt);
  statuses[0].count = 1;      // draft, 1 % but touched before any touch
  statuses[1].count = 50;     // pending, exactly 5 %
  statuses[2].count = 51;     // review, 5.1 %
  statuses[3].count = 898;
  SummaryRing ring(statuses, 1000);
  // With no pointer event yet, section 0 counts as the touched one and gets its badge whatever its
  // share. For the others the limit is strict: 50 of 1000 is exactly 5 % and gets none, 51 of 1000
  // does.
  EXPECT_TRUE(ring.hasBadge(0));
  EXPECT_FALSE(ring.hasBadge(1));
  EXPECT_TRUE(ring.hasBadge(2));
}

TEST(SummaryFigures, EachStatusHasAGlyphOfItsOwn) {
  QList<LineIcon> glyphs;
  for (const SummaryStatus& status : summaryStatuses(std::nullopt)) {
    // Checked before the glyph is appended, so a status is compared only with those before it and
    // the message names the second user of a shared glyph.
    EXPECT_FALSE(glyphs.contains(status.glyph)) << status.name.toStdString();
    glyphs.append(status.glyph);
  }
  // Fails when a status is added or removed, a reminder that the set of seven is relied on
  // elsewhere in these tests.
  EXPECT_EQ(glyphs.size(), 7);
}

// The pointer near a point marks it and shows how long ago its day was and
// its count, in the current language; away from every point nothing shows.
TEST(SummaryFigures, TheLineChartTellsTheTouchedDay) {
  // The language is shared by the whole process, so the global state is kept before the loop below
  // switches it.
  const test_support::KeptGlobalStates kept;
  const qint64 day = 86'400'000;
  // The chart's x values are milliseconds. The same now is passed to tooltipText later, so the
  // point's age is exactly three days however long the test takes.
  const qint64 now = quelva::DateTime::now().microsecondsSinceEpoch() / 1000;
  // Four points one day apart are evenly spaced, which is what puts the second at a third of the
  // plot's width.
  SimpleModelViewChartLine chart({QPointF(double(now - 4 * day), 2), QPointF(double(now - 3 * day), 7),
                                  QPointF(double(now - 2 * day), 4), QPointF(double(now - day), 9)});
  chart.resize(400, 250);
  chart.show();
  // The plot runs from 30 to width - 8: the second point sits a third of the way.
  const double second = 30 + (400 - 38) / 3.0;
  // In numbers: 30 + 362 / 3 is about 150.7, so the pointer goes to x = 154, close enough to mark
  // index 1. At x = 200 it is far from this point and from the next one, near 271, and the index
  // is -1. At x = 147 the point is marked again, now from its left side.
  QTest::mouseMove(&chart, QPoint(int(second) + 4, 120));
  EXPECT_EQ(chart.touchedIndex(), 1);
  QTest::mouseMove(&chart, QPoint(int(second) + 50, 120));
  EXPECT_EQ(chart.touchedIndex(), -1);
  QTest::mouseMove(&chart, QPoint(int(second) - 3, 120));
  EXPECT_EQ(chart.touchedIndex(), 1);
  // Taken while the second point is still marked, so the picture includes the tooltip.
  test_support::keepScreenshot(chart.grab().toImage(), QStringLiteral("orders_line_chart_tooltip"));

  const QPointF point(double(now - 3 * day), 7);
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    // The switch is a task; running it to its end first makes the text below come out in the new
    // language.
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    const QString text = SimpleModelViewChartLine::tooltipText(point, now);
    EXPECT_TRUE(text.endsWith(QStringLiteral(" : 7"))) << text.toStdString();
    // Three days back is 72 hours, and the wording has to be the shared relative time of that
    // language, not one of the chart's own.
    EXPECT_TRUE(text.contains(formatRelativeTime(locale, std::chrono::hours(72)))) << text.toStdString();
    // Left to right in every language: the count ends the line on the right.
    const QList<qreal> xs = test_support::cursorXs(text, QFont(), Qt::LeftToRight);
    // The count is the single digit 7, so it is the last character of the string. Its x is
    // compared with that of every other character, with half a pixel of tolerance; in Arabic a
    // line laid out right to left would fail this.
    const qreal count = xs[text.size() - 1];
    for (qsizetype at = 0; at < text.size() - 1; ++at) EXPECT_LT(xs[at], count + 0.5) << at;
  }
  // The loop ends in Arabic; leave English behind.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

class StoreOverviewTest : public stores_test::StoresViewsTest {
 protected:
  // Signs in, puts the sample store in the shared state, then builds the page and returns once the
  // first summary is there. The store is set before the page exists, so the page has it from the
  // start.
  StoreOverview* open(QSize size = {900, 640}, AppLocale locale = AppLocale::en) {
    signIn(kSampleMerchantId, locale, size);
    const quelva::Json store(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01")));
    source().setCurrent(quelva::Store::fromJson(store));
    // The callback is the path from the bloc to the shared state: without it source().summary()
    // would stay empty and the wait below would run out.
    auto* holder = new StoreOverviewBloc(*services().stores, QStringLiteral("sto_atlas01"),
                                         [this](const quelva::StoreSummary& summary) { source().setSummary(summary); });
    auto* page = new StoreOverview(services(), *holder, &window());
    // The page works on *holder by reference, so the two are tied together: the bloc becomes the
    // page's child and goes with it.
    holder->setParent(page);
    overview = holder;
    auto* layout = new QVBoxLayout(&window());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    page->show();
    // An EXPECT, since the fatal ASSERT macros only work in functions returning void. On a timeout
    // the page is returned all the same and the test goes on.
    EXPECT_TRUE(waitUntil([&] { return source().summary().has_value(); }));
    return page;
  }
  // Becomes null by itself when the page, the bloc's parent, is deleted.
  QPointer<StoreOverviewBloc> overview;
  QList<fake_platform::Request> summaries() {
    return server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/summary"));
  }
  // Takes the JSON text of the whole orders object, which is pasted in as it is, so it has to be
  // valid JSON. Override routes are written with the :storeId pattern, while recorded requests are
  // looked up by their real path.
  void answerSummary(const char* orders) {
    server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/summary"),
                           fake_platform::Override::reply(200, QByteArray(R"({"orders":)") + orders + "}"));
  }
};

TEST_F(StoreOverviewTest, ShowsTheSummaryOfTheServersDefaultPeriodWithItsCards) {
  // A total of 100 makes the counts look like percentages, yet the 29 pending orders show as 28%
  // because the share is cut.
  answerSummary(R"({"total":100,"draft":1,"pending":29,"review":10,"processing":10,"accepted":20,"completed":25,"cancelled":5})");
  StoreOverview* page = open();
  ASSERT_EQ(summaries().size(), 1);
  // The first load sends no from or to at all; the period is then the server's choice.
  EXPECT_TRUE(summaries().front().rawQuery.isEmpty());
  // The state has the summary by now, but the cards are built from it on their own, so wait for
  // one.
  ASSERT_TRUE(waitUntil([&] { return page->findChild<QWidget*>(QStringLiteral("summaryCard_pending")) != nullptr; }));
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("summaryCard_pending"))->accessibleName(),
            QStringLiteral("New 29 28%"));
  EXPECT_NE(page->findChild<SummaryRing*>(), nullptr);
  EXPECT_EQ(page->columnCount(), 2);
  QApplication::processEvents();
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("store_overview_en"));

  QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("summaryCard_pending")), Qt::LeftButton);
  QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("quickAbandonedCarts")), Qt::LeftButton);
  // Both go to the same orders page with a status in the query: the card with its own, the
  // abandoned carts link with draft.
  EXPECT_EQ(locations, (QStringList{QStringLiteral("/stores/sto_atlas01/orders?status=pending"),
                                    QStringLiteral("/stores/sto_atlas01/orders?status=draft")}));

  // The cards the strip cannot hold are reached with its arrows.
  auto* strip = page->findChild<ScrollableArea*>(QStringLiteral("summaryStrip"));
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->forwardArrow()->isVisible());
  // At the start of the strip there is nothing to go back to, so only the forward arrow shows. One
  // press has to move the strip and bring the backward arrow up.
  EXPECT_FALSE(strip->backwardArrow()->isVisible());
  const int start = strip->horizontalScrollBar()->value();
  pressOnScreen(strip->forwardArrow());
  EXPECT_GT(strip->horizontalScrollBar()->value(), start);
  EXPECT_TRUE(strip->backwardArrow()->isVisible());
}

// The user may be known only after the page is built: the greeting follows.
// The page is built on the turn after its store is known, once it stands in
// its window: the changes of the stores' state before that turn build it
// once, not once each.
TEST_F(StoreOverviewTest, IsBuiltOnceOnTheTurnAfterItsStoreIsKnown) {
  signIn(kSampleMerchantId);
  // Declared before the page, so at the end of the test the page is destroyed first, while the
  // bloc it uses still exists.
  StoreOverviewBloc holder(*services().stores, QStringLiteral("sto_atlas01"));
  StoreOverview page(services(), holder, &window());
  page.show();
  QApplication::processEvents();
  // Signed in but without a current store, the page stays without content even after the event
  // loop has run.
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("overviewGreeting")), nullptr);
  // Three state changes follow with no event loop turn between them, so they all fall before the
  // one build.
  source().setCurrent(quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01")))));
  source().setUser(source().signedInUser());
  source().setUser(source().signedInUser());
  ASSERT_TRUE(waitUntil([&] { return page.findChild<QLabel*>(QStringLiteral("overviewGreeting")) != nullptr; }));
  // One more turn, so that a second build still waiting in the queue would show up in the counts
  // below.
  QApplication::processEvents();
  EXPECT_EQ(page.findChildren<QLabel*>(QStringLiteral("overviewGreeting")).size(), 1);
  EXPECT_EQ(page.findChildren<StoreOrdersCountLineChart*>().size(), 1);
}

TEST_F(StoreOverviewTest, TheGreetingNamesTheUserOnceKnown) {
  StoreOverview* page = open();
  auto* greeting = page->findChild<QLabel*>(QStringLiteral("overviewGreeting"));
  ASSERT_NE(greeting, nullptr);
  // The name sits in its direction isolate.
  EXPECT_TRUE(greeting->text().contains(QStringLiteral("\u2068Yacine Benali\u2069 👋"))) << greeting->text().toStdString();
  // A copy of the signed-in user, changed here and put back with setUser. The greeting is read
  // straight afterwards, so it has to follow within that call.
  std::optional<quelva::User> renamed = source().signedInUser();
  // The greeting is rich text, so markup in a name has to be escaped or it would be rendered as
  // bold.
  renamed->name = QStringLiteral("Yacine <b>B</b>");
  source().setUser(renamed);
  EXPECT_TRUE(greeting->text().contains(QStringLiteral("\u2068Yacine &lt;b&gt;B&lt;/b&gt;\u2069 👋"))) << greeting->text().toStdString();
  // Without a name the isolate characters go too: nothing but the space is left between the
  // opening of the span and the wave.
  renamed->name.reset();
  source().setUser(renamed);
  EXPECT_TRUE(greeting->text().contains(QStringLiteral("</span> <span style=\"font-weight:900\"> 👋")))
      << greeting->text().toStdString();
}

// Built once, the page's texts follow a language switch.
TEST_F(StoreOverviewTest, ItsTextsFollowALanguageSwitch) {
  StoreOverview* page = open();
  const auto switchTo = [](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    // Widgets replaced during the switch are released with deleteLater. Sending those events by
    // hand removes them now, so the searches below cannot find an old widget under the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  const auto shown = [&](const char* name) {
    // Several buttons may carry the same name, so the one visible within the page is taken. With
    // none visible the empty text makes the comparisons fail.
    for (QPushButton* button : page->findChildren<QPushButton*>(QString::fromLatin1(name)))
      if (button->isVisibleTo(page)) return button->text();
    return QString();
  };
  const auto greeting = [&] { return page->findChild<QLabel*>(QStringLiteral("overviewGreeting"))->text(); };
  // The page opens in English, so French comes first to make every step a real change, and the
  // last step returns to English.
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar, AppLocale::en}) {
    switchTo(locale);
    SCOPED_TRACE(languageCode(locale).toStdString());
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    EXPECT_EQ(shown("overviewPeriod"), texts.app().dateFilter().custom());
    // The welcome text is escaped before the comparison because the greeting holds HTML.
    EXPECT_TRUE(greeting().contains(texts.app().dashboard().welcome().toHtmlEscaped())) << greeting().toStdString();
    EXPECT_TRUE(shown("quickAddProduct").contains(texts.app().dashboard().sections().overview().quickLinks().addProduct()))
        << shown("quickAddProduct").toStdString();
  }
  // Rebuilt from the holder's state: no request again.
  EXPECT_EQ(summaries().size(), 1);
}

// The wilaya counts and Ecotrack's figures are read once: a language switch
// words what was read again, in the cards that read it, and asks the
// platform for nothing.
TEST_F(StoreOverviewTest, ALanguageSwitchKeepsTheWilayaCountsAndEcotracksFiguresItRead) {
  // Does not use open(), because the page has to be built with services that include analytics,
  // the source of the map card's counts.
  signIn(kSampleMerchantId, AppLocale::en, {900, 640});
  const quelva::Json record(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01")));
  const quelva::Store store = quelva::Store::fromJson(record);
  // The sample store has to have Ecotrack connected, otherwise there would be no such card to
  // follow.
  ASSERT_TRUE(store.integrations.ecotrack);
  source().setCurrent(store);
  quelva::HttpClient client{QUrl(apiBaseUrl())};
  client.setHeader("Authorization", "Bearer " + server().issueToken(kSampleMerchantId).toUtf8());
  quelva::Analytics analytics(client);
  // A copy of the fixture's services with only the analytics pointer changed.
  StoresViewServices withMap = services();
  withMap.analytics = &analytics;
  // No callback is given, so this bloc does not hand its summary to the shared state.
  auto* holder = new StoreOverviewBloc(*withMap.stores, QStringLiteral("sto_atlas01"), {});
  auto* page = new StoreOverview(withMap, *holder, &window());
  holder->setParent(page);
  auto* layout = new QVBoxLayout(&window());
  layout->addWidget(page);
  page->show();
  const auto counts = [&] {
    return server().requests("POST", QStringLiteral("/v1/actions/analytics/getOrdersCountByField")).size();
  };
  // The title of the first row found, or empty while there is none or it is hidden, so it also
  // serves as the sign that the list has been filled.
  const auto rowTitle = [&] {
    auto* title = page->findChild<QLabel*>(QStringLiteral("distributionRowTitle"));
    return title && title->isVisibleTo(page) ? title->text() : QString();
  };
  ASSERT_TRUE(waitUntil([&] { return counts() == 1 && !rowTitle().isEmpty(); }));
  test_support::drainEvents();
  // These pointers become null if a switch deletes the cards. A plain pointer could by chance
  // equal the address of a new widget and hide the rebuild.
  const QPointer<QWidget> map = page->findChild<QWidget*>(QStringLiteral("OrdersDistributionMap"));
  const QPointer<QWidget> ecotrack = page->findChild<QWidget*>(QStringLiteral("ecotrackSummaryCard"));
  ASSERT_TRUE(map && ecotrack);
  // Counts the requests to every route, taken after the queued events have run, so the last check
  // covers more than the two cards' own routes.
  const qsizetype before = server().requests().size();
  const QString latin = rowTitle();
  const auto switchTo = [](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // French uses Latin script as English does, so the wilaya's name stays the same; Arabic has to
  // change it.
  switchTo(AppLocale::fr);
  EXPECT_EQ(rowTitle(), latin);
  // The wilaya names follow the interface's script.
  switchTo(AppLocale::ar);
  EXPECT_NE(rowTitle(), latin);
  EXPECT_FALSE(rowTitle().isEmpty());
  switchTo(AppLocale::en);
  EXPECT_EQ(rowTitle(), latin);
  // The same objects as before the switches, not new ones that read their figures again.
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("OrdersDistributionMap")), map.data());
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("ecotrackSummaryCard")), ecotrack.data());
  EXPECT_TRUE(map->isVisibleTo(page) && ecotrack->isVisibleTo(page));
  EXPECT_EQ(server().requests().size(), before);
}

// Narrowed below 500 the parts stand in one column, in its order; widened
// again each is back where the first layout put it.
TEST_F(StoreOverviewTest, APartMovesBetweenOneColumnAndTwoAndBackToItsPlace) {
  StoreOverview* page = open({900, 640});
  test_support::drainEvents();
  // Listed in the order the single column shows them; the loop over the narrow layout relies on
  // it.
  const QStringList parts = {QStringLiteral("overviewFigures"),       QStringLiteral("OrdersDistributionMap"),
                             QStringLiteral("ordersCountChart"),      QStringLiteral("ecotrackSummaryCard"),
                             QStringLiteral("TiktokPixelIntegrationCard"), QStringLiteral("ImportToolsCard"),
                             QStringLiteral("overviewTutorials"),     QStringLiteral("overviewQuickLinks")};
  const auto part = [&](const QString& name) { return page->findChild<QWidget*>(name); };
  // One line per part with its parent, its position within the page and its size. A hidden part is
  // recorded as such, so comparing two of these lists also covers visibility.
  const auto places = [&] {
    QStringList out;
    for (const QString& name : parts) {
      QWidget* widget = part(name);
      if (!widget || !widget->isVisible()) {
        out.append(name + QStringLiteral(" hidden"));
        continue;
      }
      const QPoint at = widget->mapTo(page, QPoint(0, 0));
      out.append(QStringLiteral("%1 in %2 at %3,%4 %5x%6")
                     .arg(name, widget->parentWidget()->objectName())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(widget->width())
                     .arg(widget->height()));
    }
    return out;
  };
  ASSERT_EQ(page->columnCount(), 2);
  const QStringList wide = places();
  // A missing part would be written down as hidden in both lists and pass unnoticed, so each one
  // has to exist.
  for (const QString& name : parts) ASSERT_NE(part(name), nullptr) << name.toStdString();

  window().resize(450, 640);
  test_support::drainEvents();
  ASSERT_EQ(page->columnCount(), 1);
  // In one column the start column takes in all the parts and the end column is hidden.
  auto* start = page->findChild<QWidget*>(QStringLiteral("overviewStart"));
  EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("overviewEnd"))->isVisible());
  // The last pixel row of the part above. Beginning at -1 allows the first part to sit at y = 0;
  // after a part at 0 with height 100 it is 99, so the next may start at 100 but not overlap.
  int below = -1;
  for (const QString& name : parts) {
    QWidget* widget = part(name);
    // This card is not shown here, so it has no place to check and must not move the lower edge
    // along.
    if (name == u"TiktokPixelIntegrationCard") {
      EXPECT_FALSE(widget->isVisible());
      continue;
    }
    // All parts share the parent start, which is what makes their y values comparable.
    EXPECT_TRUE(widget->isVisible() && widget->parentWidget() == start) << name.toStdString();
    EXPECT_GT(widget->y(), below) << name.toStdString();
    below = widget->y() + widget->height() - 1;
  }

  window().resize(900, 640);
  test_support::drainEvents();
  // Exact equality: parent, position and size of every part have to return to what the first
  // layout gave.
  EXPECT_EQ(places(), wide);
}

TEST_F(StoreOverviewTest, TheBackButtonShowsOnlyBelowFiveHundredOfWindowWidth) {
  // The two widths on either side of the limit: 499 shows the button, 500 does not.
  for (const int width : {499, 500}) {
    StoreOverview* page = open({width, 800});
    QApplication::processEvents();
    auto* back = page->findChild<QToolButton*>(QStringLiteral("overviewBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->isVisibleTo(page), width < 500) << width;
  }
}

// The period button gives its text the whole width the word needs, menu
// caret aside: "Personnalisé" was cut to "ersonnalis" at 400 px in French.
TEST_F(StoreOverviewTest, ThePeriodButtonShowsItsWholeWordOnANarrowWindow) {
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar, AppLocale::en}) {
    StoreOverview* page = open({400, 844}, locale);
    QApplication::processEvents();
    QPushButton* period = nullptr;
    // The name is not unique on the page, so the button that is visible within it is chosen.
    for (QPushButton* button : page->findChildren<QPushButton*>(QStringLiteral("overviewPeriod")))
      if (button->isVisibleTo(page)) period = button;
    ASSERT_NE(period, nullptr);
    SCOPED_TRACE(period->text().toStdString());
    // The button's own initStyleOption is protected, so the option is filled in by hand with what
    // matters for the width: state, text and the menu.
    QStyleOptionButton option;
    option.initFrom(period);
    option.text = period->text();
    option.features |= QStyleOptionButton::HasMenu;
    const QRect contents = period->style()->subElementRect(QStyle::SE_PushButtonContents, &option, period);
    const int caret = period->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, period);
    const qreal advance = QFontMetricsF(period->font()).horizontalAdvance(period->text());
    EXPECT_GE(period->width(), period->sizeHint().width());
    // The caret's width comes off the contents, and what is left has to hold the text as the
    // button's font measures it. Being as wide as the size hint alone would not prove this.
    EXPECT_GE(contents.width() - caret, advance);
  }
}

TEST_F(StoreOverviewTest, ATotalOfZeroShowsSevenEmptyCardsAndNoRing) {
  answerSummary(R"({"total":0,"draft":0,"pending":0,"review":0,"processing":0,"accepted":0,"completed":0,"cancelled":0})");
  // 420 is below 500, hence the single column expected further down.
  StoreOverview* page = open({420, 800}, AppLocale::ar);
  ASSERT_TRUE(waitUntil([&] { return page->findChild<QWidget*>(QStringLiteral("summaryCard_draft")) != nullptr; }));
  int cards = 0;
  for (const char* status : {"draft", "pending", "review", "accepted", "processing", "completed", "cancelled"}) {
    QWidget* card = page->findChild<QWidget*>(QStringLiteral("summaryCard_") + QLatin1String(status));
    ASSERT_NE(card, nullptr) << status;
    // Count and percent, the latter with the Arabic percent sign. The share of a zero total is 0,
    // so no card shows an undefined number.
    EXPECT_TRUE(card->accessibleName().endsWith(QStringLiteral(" 0 0٪"))) << status;
    ++cards;
  }
  EXPECT_EQ(cards, 7);
  EXPECT_EQ(page->findChild<SummaryRing*>(), nullptr);
  QStringList texts;
  // More than one chart can show such a label, so all texts are collected and one match is enough.
  for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("chartNoDataText"))) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("لا يوجد بيانات")));
  EXPECT_EQ(page->columnCount(), 1);
  QApplication::processEvents();
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("store_overview_ar"));
}

TEST_F(StoreOverviewTest, PresetsSendTheirPeriodAsTheServerReadsIt) {
  // The periods are sent as local time without an offset, so the texts below match only on a
  // machine set to UTC.
  if (QDateTime::currentDateTime().offsetFromUtc() != 0) GTEST_SKIP() << "the expected texts are written for UTC";
  StoreOverview* page = open();
  const timing::WallTime afternoon(std::chrono::seconds(1'797'345'000));  // 2026-12-15 14:30:00 UTC
  timing::TestClock clock(afternoon);
  struct Row {
    StoreSummaryFilter filter;
    const char* from;
    const char* to;
  };
  // Periods start at midnight and end at the present moment, except yesterday, which ends at
  // today's midnight. The week goes back seven days, from the 15th to the 8th, and the month one
  // calendar month, to 15 November.
  const Row rows[] = {
      {StoreSummaryFilter::today, "2026-12-15 00:00:00.000", "2026-12-15 14:30:00.000"},
      {StoreSummaryFilter::yesterday, "2026-12-14 00:00:00.000", "2026-12-15 00:00:00.000"},
      {StoreSummaryFilter::lastWeek, "2026-12-08 00:00:00.000", "2026-12-15 14:30:00.000"},
      {StoreSummaryFilter::lastMonth, "2026-11-15 00:00:00.000", "2026-12-15 14:30:00.000"},
  };
  // The client's own timers run on the test clock: move it along while waiting.
  auto sent = [&] {
    // One millisecond per poll. The result is true while no summary request has reached the
    // server, so the waits below negate it.
    clock.advance(std::chrono::milliseconds(1));
    return summaries().isEmpty();
  };
  for (const Row& row : rows) {
    server().clearRequests();
    // The polls of the previous row moved the clock on; put back, it gives an end of exactly
    // 14:30:00.000 again. The requests are cleared for a similar reason: front() is then this
    // row's own.
    clock.setWallTime(afternoon);
    page->applyFilter(row.filter);
    ASSERT_TRUE(waitUntil([&] { return !sent(); }));
    const fake_platform::Request request = summaries().front();
    EXPECT_EQ(request.queryValue(QStringLiteral("from")), QString::fromLatin1(row.from));
    EXPECT_EQ(request.queryValue(QStringLiteral("to")), QString::fromLatin1(row.to));
  }

  // A custom range counts its last day whole; a dismissed picker sends nothing.
  server().clearRequests();
  // This picker never calls back, which is how a dismissed one behaves.
  page->setRangePicker([](QWidget*, auto) {});
  page->applyFilter(StoreSummaryFilter::custom);
  // Gives a request sent by mistake the time to arrive before the list is checked.
  test_support::drainEvents();
  EXPECT_TRUE(summaries().isEmpty());
  // Answers at once with both dates, so applyFilter goes on without a dialog.
  page->setRangePicker([](QWidget*, auto chosen) { chosen(QDate(2026, 12, 1), QDate(2026, 12, 3)); });
  page->applyFilter(StoreSummaryFilter::custom);
  ASSERT_TRUE(waitUntil([&] { return !sent(); }));
  EXPECT_EQ(summaries().front().queryValue(QStringLiteral("from")), QStringLiteral("2026-12-01 00:00:00.000"));
  // The 3rd was chosen as the last day, so the end is its last millisecond and not its midnight.
  EXPECT_EQ(summaries().front().queryValue(QStringLiteral("to")), QStringLiteral("2026-12-03 23:59:59.999"));
}

TEST_F(StoreOverviewTest, AFailedSummaryShowsItsTextWithRetryAndKeepsTheFiguresItHad) {
  answerSummary(R"({"total":3,"draft":0,"pending":1,"review":0,"processing":0,"accepted":2,"completed":0,"cancelled":0})");
  StoreOverview* page = open();
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/summary"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"Summary service down"})"), 1));
  // Set up before the filter is applied, so the signal cannot be missed. It is emitted for a load
  // that fails as well.
  QSignalSpy settled(page, &StoreOverview::summaryLoaded);
  page->applyFilter(StoreSummaryFilter::today);
  ASSERT_TRUE(settled.wait(5000));
  ASSERT_TRUE(waitUntil([&] { return page->findChild<QPushButton*>(QStringLiteral("storesFailureRetry")) != nullptr; }));
  // The search for the text stays within the figures, since other parts of the page use the same
  // names for their failures.
  auto* figures = page->findChild<QWidget*>(QStringLiteral("overviewFigures"));
  auto* text = figures->findChild<QLabel*>(QStringLiteral("storesFailureText"));
  ASSERT_NE(text, nullptr);
  // A server fault shows the text for it, not the server's diagnosis.
  EXPECT_EQ(text->text(), LocaleSettings::instance().currentTranslations().app().failures().serverError());
  // The failed load leaves the earlier summary in the state, and its cards stay beside the failure
  // text.
  EXPECT_EQ(source().summary()->orders.total, 3);
  EXPECT_NE(figures->findChild<QWidget*>(QStringLiteral("summaryCard_pending")), nullptr);

  // Retry asks for the same period again, and its figures replace the failure.
  answerSummary(R"({"total":9,"draft":0,"pending":9,"review":0,"processing":0,"accepted":0,"completed":0,"cancelled":0})");
  // Read before the click, so it can be compared with the start of the period that the retry
  // sends.
  const std::optional<QString> from = summaries().back().queryValue(QStringLiteral("from"));
  QTest::mouseClick(figures->findChild<QPushButton*>(QStringLiteral("storesFailureRetry")), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return source().summary()->orders.total == 9; }));
  EXPECT_EQ(summaries().back().queryValue(QStringLiteral("from")), from);
  // The failure notice has to leave the page, not just be joined by the new figures.
  EXPECT_TRUE(waitUntil([&] { return figures->findChild<QPushButton*>(QStringLiteral("storesFailureRetry")) == nullptr; }));
}

// The first figures failing left the loading logo up for good.
TEST_F(StoreOverviewTest, AFirstSummaryThatFailsIsNoLongerWaitedFor) {
  // The summary gets no reply at all and the chart gets an error status, so two kinds of failure
  // are covered in one page.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/summary"), fake_platform::Override::drop());
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/chart"),
                         fake_platform::Override::reply(503, QByteArray(R"({"message":"Chart service down"})")));
  // open() waits for a summary, which never comes here, so the page is built by hand.
  signIn(kSampleMerchantId);
  source().setCurrent(quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01")))));
  StoreOverviewBloc holder(*services().stores, QStringLiteral("sto_atlas01"));
  StoreOverview page(services(), holder, &window());
  page.show();
  // A dropped connection is told by the socket, which a loaded machine can
  // take its time over.
  ASSERT_TRUE(waitUntil(
      [&] { return holder.state().summaryLoad == OverviewLoad::failed && holder.state().chartLoad == OverviewLoad::failed; },
      20s));
  // One retry for each of the two failed loads.
  EXPECT_EQ(page.findChildren<QPushButton*>(QStringLiteral("storesFailureRetry")).size(), 2);
  for (QWidget* waiting : page.findChildren<QWidget*>(QStringLiteral("summaryWaiting")))
    EXPECT_FALSE(waiting->isVisibleTo(&page));
  ASSERT_TRUE(holder.state().chartError && holder.state().summaryError);
  // A 503 is worded as a server error, without the message from its body. The dropped connection
  // has no status to go by, so its text only has to be there.
  EXPECT_EQ(failureText(*holder.state().chartError, LocaleSettings::instance().currentTranslations()),
            LocaleSettings::instance().currentTranslations().app().failures().serverError());
  EXPECT_FALSE(failureText(*holder.state().summaryError, LocaleSettings::instance().currentTranslations()).isEmpty());
}

// A slow reply of an older period arriving after a newer one kept the older
// figures on screen.
TEST_F(StoreOverviewTest, OnlyTheNewestPeriodsFiguresAreKept) {
  StoreOverview* page = open();
  timing::TestClock clock;
  // The server now measures its delays on the test clock, so a reply is held until the clock is
  // moved past its time.
  server().setClock(clock);
  // The figures of a period tell which period they answer.
  server().addRoute("GET", QStringLiteral("/v1/stores/:storeId/summary"), [](const fake_platform::Request& request) {
    // Whatever the period, the reply is the same but for the total: 111 for the custom range that
    // starts on 1 December, 7 for anything else.
    const bool custom = request.queryValue(QStringLiteral("from")).value_or(QString()).startsWith(QStringLiteral("2026-12-01"));
    const qint64 total = custom ? 111 : 7;
    fake_platform::Json orders = {{"total", total}, {"draft", 0},    {"pending", total},  {"review", 0},
                                  {"processing", 0}, {"accepted", 0}, {"completed", 0}, {"cancelled", 0}};
    return fake_platform::Reply::json({{"orders", orders}});
  });
  // Earlier overrides are cleared first. The delay then applies to one request only, so the custom
  // range waits five seconds and the next request is answered at once.
  server().clearOverrides();
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/summary"),
                         fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  // The client's own timers run on the test clock: move it along while waiting.
  const auto moving = [&](auto condition) {
    return waitUntil([&] {
      clock.advance(std::chrono::milliseconds(1));
      return condition();
    });
  };
  server().clearRequests();
  page->setRangePicker([](QWidget*, auto chosen) { chosen(QDate(2026, 12, 1), QDate(2026, 12, 3)); });
  page->applyFilter(StoreSummaryFilter::custom);
  // The older request has to reach the server before the newer one is sent; otherwise the delay
  // could fall on the wrong one.
  ASSERT_TRUE(moving([&] { return summaries().size() == 1; }));
  page->applyFilter(StoreSummaryFilter::today);
  ASSERT_TRUE(moving([&] { return overview->state().summaryLoad == OverviewLoad::loaded; }));
  // The newer period is in while the older reply is still held back.
  EXPECT_EQ(overview->state().summary->orders.total, 7);

  // The old reply goes out now; a request sent after it tells when it is in.
  clock.advance(std::chrono::seconds(6));
  // Set by the probe below once its own reply is in. The clock was just moved six seconds, past
  // the five of the delay, so the old reply is due.
  bool probed = false;
  // Pointers are passed as parameters and nothing is captured: parameters are copied into the
  // coroutine's frame, while the lambda is a temporary that is gone before the coroutine ends. The
  // task starts running when called, so its result need not be kept.
  [](quelva::StoreRepository* stores, bool* done) -> QCoro::Task<void> {
    co_await stores->chart(QStringLiteral("sto_atlas01"));
    *done = true;
  }(services().stores, &probed);
  ASSERT_TRUE(moving([&] { return probed; }));
  test_support::drainEvents();
  // The server belongs to the fixture and outlives the local clock, so it gets the system clock
  // back before the test ends.
  server().setClock(timing::systemClock());
  // The late 111 must not appear in any of the three places: the bloc's state, the shared state
  // and the card on the page.
  EXPECT_EQ(overview->state().summary->orders.total, 7);
  EXPECT_EQ(source().summary()->orders.total, 7);
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("summaryCard_pending"))->accessibleName(),
            QStringLiteral("New 7 100%"));
}

TEST_F(StoreOverviewTest, TheDailyChartNeedsTwoDays) {
  // The last argument limits this reply to one request, so the second chart further down gets the
  // platform's own days.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/chart"),
                         fake_platform::Override::reply(200, QByteArray(R"({"orders":{"2026-12-01":4}})"), 1));
  StoreOverview* page = open();
  auto* chart = page->findChild<StoreOrdersCountLineChart*>();
  ASSERT_TRUE(waitUntil([&] { return chart->data().size() == 1; }));
  // One day makes a single point and no line is drawn. The text shown instead is not the one used
  // when there are no data at all.
  EXPECT_EQ(chart->findChild<SimpleModelViewChartLine*>(), nullptr);
  EXPECT_EQ(chart->findChild<QLabel*>(QStringLiteral("chartNoDataText"))->text(), QStringLiteral("لا يوجد بيانات كافية"));

  // A bloc without a page: nothing else starts it, so the test calls start() itself, after the
  // chart is attached. Both belong to the window.
  auto* second = new StoreOverviewBloc(*services().stores, QStringLiteral("sto_atlas01"), {}, &window());
  auto* secondChart = new StoreOrdersCountLineChart(*second, &window());
  second->start();
  ASSERT_TRUE(waitUntil([&] { return secondChart->data().size() >= 2; }));
  EXPECT_NE(secondChart->findChild<SimpleModelViewChartLine*>(), nullptr);
}

}  // namespace
}  // namespace ravureda
