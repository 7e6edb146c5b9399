/*
 * Checks the status strip at the bottom of the application against a test server: its realtime,
 * version and request items. The fixture brings up a real connection on the ordinary clock, and
 * many tests then install a test clock before building the bar, so that blinks, polls and ages
 * move only when told to. Failures are provoked by overriding a route and reach the bar through
 * the shared StatusMonitor, later than the exception reaches the caller. Language and layout
 * direction belong to the whole application, so the fixture sets them at the start and puts them
 * back at the end.
 */
#include "quelva_ravureda/src/status/app_status_bar.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_status_bar.h"
#include "quelva_ravureda/src/status/realtime_status_item.h"
#include "quelva_ravureda/src/status/request_status_view.h"
#include "quelva_ravureda/src/status/status_monitor.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"
#include "transmit_client/transmit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QToolButton>
#include <QScrollArea>
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

// With no subscription the event count is left out even when it is not zero: 0 channels and 7
// events give "(0)", while 3 and 42 give "(3 • 42)".
TEST(RealtimeStatusLabel, EventsShowOnlyWithSubscriptions) {
  EXPECT_EQ(realtimeStatusLabel(QStringLiteral("Connected"), 3, 42), u"Connected (3 • 42)");
  EXPECT_EQ(realtimeStatusLabel(QStringLiteral("Connected"), 0, 7), u"Connected (0)");
  EXPECT_EQ(realtimeStatusLabel(QStringLiteral("Disconnected"), 0, 0), u"Disconnected (0)");
}

// Each part falls back on its own: an empty build number leaves the version readable, and no
// package information at all gives dashes for both.
TEST(VersionLabel, MissingPartsReadAsDashes) {
  EXPECT_EQ(versionLabel(PackageInfo{QStringLiteral("1.4.2"), QStringLiteral("118")}), u"v1.4.2+118");
  EXPECT_EQ(versionLabel(PackageInfo{QStringLiteral("1.4.2"), QString()}), u"v1.4.2+--");
  EXPECT_EQ(versionLabel(std::nullopt), u"v--+--");
}

class AppStatusBarTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    // Saved because tests apply other languages to the application, which can turn its direction;
    // TearDown() restores it.
    direction = QGuiApplication::layoutDirection();
    http = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http->setHeader("Authorization", sampleMerchantBearer());
    monitor = std::make_unique<StatusMonitor>(*http);
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    // A fixed id instead of a generated one, the same in each run.
    options.uidGenerator = [] { return QStringLiteral("r0statusbartest000000001"); };
    quelva::useHttpClients(options, *http, streams);
    // The pauses are cut to a few milliseconds because the fixture connects in real time.
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime = std::make_unique<quelva::Realtime>(std::make_unique<transmit::Transmit>(options));
    realtime->init();
    // The connection must be up before a test installs its clock; after that, its waits would
    // stand still until the test moved the time.
    ASSERT_TRUE(waitUntil([&] { return realtime->transmit().status() == transmit::TransmitStatus::Connected; }));
  }
  // Taken down in the reverse order of SetUp(): the connection and the monitor both work on *http,
  // so the client goes last.
  void TearDown() override {
    realtime.reset();
    monitor.reset();
    http.reset();
    runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    QGuiApplication::setLayoutDirection(direction);
    QLocale::setDefault(defaultLocale);
    FakePlatformTest::TearDown();
  }

  Qt::LayoutDirection direction = Qt::LeftToRight;
  // Built without arguments, a QLocale takes the application's default of that moment. That is
  // before SetUp() runs, so TearDown() can hand the same default back.
  QLocale defaultLocale;

  std::unique_ptr<quelva::HttpClient> http;
  quelva::HttpClient streams;
  std::unique_ptr<StatusMonitor> monitor;
  std::unique_ptr<quelva::Realtime> realtime;
};

TEST_F(AppStatusBarTest, RealtimeItemCountsMessagesBlinksOnceAndFollowsTheChannels) {
  ASSERT_EQ(runTask(realtime->subscribe(quelva::Realtime::storeChannel(QStringLiteral("S"))))->status(),
            transmit::SubscriptionStatus::Created);
  // From here on every wait of the bar is on the test clock.
  timing::TestClock clock;
  AppStatusBar bar(*monitor, realtime.get(),
                   [] { return std::optional<PackageInfo>(PackageInfo{QStringLiteral("1.4.2"), QStringLiteral("118")}); });
  RealtimeStatusItem* item = bar.realtimeItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), u"Connected (1 • 0)");
  EXPECT_EQ(item->toolTip(),
            u"Realtime: Connected\nClick to see connection details\nSubscriptions: 1\nTotal Events: 0\nClick for stats");

  for (int i = 0; i < 10; ++i) server().push(QStringLiteral("stores/S"), nlohmann::ordered_json{{"n", i}});
  // Messages arrive through the event loop, so the text is read only after all ten are counted.
  ASSERT_TRUE(waitUntil([&] { return item->totalEvents() == 10; }));
  EXPECT_EQ(item->text(), u"Connected (1 • 10)");
  EXPECT_TRUE(item->isBlinking());
  // Ten messages in a row make one blink, not ten: the clock has not moved since the first, so the
  // item is still lit when the others come.
  EXPECT_EQ(item->blinkCount(), 1);
  // 999 ms and then 1 ms pin the end of the blink at exactly 1 s.
  clock.advance(999ms);
  EXPECT_TRUE(item->isBlinking());
  clock.advance(1ms);
  EXPECT_FALSE(item->isBlinking());

  // An unsubscribed channel leaves the count at the next check, within 1 s.
  runTask(realtime->unsubscribe(quelva::Realtime::storeChannel(QStringLiteral("S"))));
  // The item learns of channels by asking at intervals, so it still holds 1 here although the
  // subscription is gone. After the check the label also drops its 10 events, as no channel is
  // left.
  EXPECT_EQ(item->knownChannelCount(), 1);
  clock.advance(1s);
  EXPECT_EQ(item->text(), u"Connected (0)");

  // The application follows the English texts, as the root keeps it.
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
  // Arabic comes first because the bar already shows English; each round is then a true switch.
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    bar.setLayoutDirection(layoutDirection(locale));
    bar.resize(1100, 24);
    bar.show();
    test_support::drainEvents();
    // The switch alone retranslates the bar, nothing else redraws it.
    const auto& texts = LocaleSettings::instance().currentTranslations().statusBar();
    EXPECT_EQ(bar.requestItems()->reportItem()->text(), texts.reportIssue());
    // The figures are read from the item rather than written out: by now there are 0 channels and
    // still 10 events, since the total does not fall with the subscriptions.
    EXPECT_TRUE(item->toolTip().endsWith(texts.realtime().statsTooltip(item->knownChannelCount(), item->totalEvents())));
    test_support::keepScreenshot(bar.grab().toImage(), QStringLiteral("status_bar_") + languageCode(locale));
  }
}

TEST_F(AppStatusBarTest, AConnectionNotYetUpShowsDisconnectedUntilItsNextStatus) {
  server().closeStream(realtime->transmit().uid());
  // The bar must be built while the connection is down, so the test first waits for the client to
  // notice that its stream was closed.
  ASSERT_TRUE(waitUntil([&] { return realtime->transmit().status() != transmit::TransmitStatus::Connected; }));
  AppStatusBar bar(*monitor, realtime.get());
  const transmit::TransmitStatus shown = bar.realtimeItem()->status();
  // Both are accepted, as the client may already have begun its retry when the bar reads the
  // status.
  EXPECT_TRUE(shown == transmit::TransmitStatus::Disconnected || shown == transmit::TransmitStatus::Reconnecting);
  // No test clock here: the connection comes back by its own retry, and the item follows without a
  // click.
  ASSERT_TRUE(waitUntil([&] { return bar.realtimeItem()->status() == transmit::TransmitStatus::Connected; }));
  EXPECT_TRUE(bar.realtimeItem()->text().startsWith(u"Connected ("));
}

// The text of the snack bar on screen.
QString shownSnackBarText() {
  // Empty when no snack bar is up. The content may be the label itself or a widget with the label
  // somewhere inside, so both are tried.
  SnackBarView* view = SnackBarQueue::instance().current();
  if (!view || !view->content()) return {};
  if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
  auto* label = view->content()->findChild<QLabel*>();
  return label ? label->text() : QString();
}

TEST_F(AppStatusBarTest, AClickShowsTheFiguresAndReconnectsOnlyAConnectionThatIsDown) {
  ASSERT_EQ(runTask(realtime->subscribe(quelva::Realtime::storeChannel(QStringLiteral("S"))))->status(),
            transmit::SubscriptionStatus::Created);
  // The connection's own retry waits on this clock, which the test moves
  // less than the first retry delay: only the click can bring it back.
  timing::TestClock clock;
  // Declared after the clock, so the window, and the bar it owns as its child, are destroyed while
  // the clock is still in place.
  QWidget window;
  markOverlayLayer(&window);
  auto* bar = new AppStatusBar(*monitor, realtime.get(), {}, &window);
  window.resize(900, 200);
  window.show();
  RealtimeStatusItem* item = bar->realtimeItem();
  const QString uid = realtime->transmit().uid();
  // Counts the stream requests seen by the server, which tells a true reconnection from a mere
  // change of the status shown.
  const auto streamsOpened = [&] { return server().requests("GET", QStringLiteral("/__transmit/events")).size(); };

  const auto opened = streamsOpened();
  pressOnScreen(item);
  EXPECT_EQ(shownSnackBarText(), u"Realtime: Connected • 1 subscription(s) • 0 events");
  // Gives a wrongly started reconnection time to reach the server before the count is compared: a
  // click on a live connection must only show the figures.
  test_support::drainEvents();
  EXPECT_EQ(streamsOpened(), opened);

  server().closeStream(uid);
  ASSERT_TRUE(waitUntil([&] { return item->status() == transmit::TransmitStatus::Disconnected ||
                                     item->status() == transmit::TransmitStatus::Reconnecting; }));
  // Removes the first click's snack bar, so that the text read below can only come from the second
  // click.
  SnackBarQueue::instance().clear();
  pressOnScreen(item);
  EXPECT_TRUE(shownSnackBarText().startsWith(u"Realtime: ")) << shownSnackBarText().toStdString();
  // The clock moves at most 300 ms, below the first retry delay; the wait
  // itself is for the reconnection, however slow the machine.
  std::chrono::milliseconds moved{0};
  // The condition itself moves the clock, 1 ms each time it is tried. After 300 tries the time
  // stands still and the wait goes on for the connection alone.
  EXPECT_TRUE(waitUntil([&] {
    if (moved < 300ms) {
      clock.advance(1ms);
      moved += 1ms;
    }
    return item->status() == transmit::TransmitStatus::Connected;
  }));
  EXPECT_GT(streamsOpened(), opened);
  SnackBarQueue::instance().clear();
}

TEST_F(AppStatusBarTest, VersionLoadsThenCopiesItsTwoLines) {
  // Without a realtime object the bar has no realtime item. The loader finds no package
  // information, which must end in dashes and not in a lasting "Loading...".
  AppStatusBar bar(*monitor, nullptr, [] { return std::optional<PackageInfo>(); });
  EXPECT_EQ(bar.realtimeItem(), nullptr);
  // Read before the event loop runs again, while the loader's result has not yet reached the item.
  EXPECT_EQ(bar.versionItem()->text(), u"Loading...");
  EXPECT_EQ(bar.versionItem()->toolTip(), u"Loading version information...");
  // The label ends with U+200E, the invisible left-to-right mark, so a comparison without it would
  // never match. The copied text below carries no such mark.
  ASSERT_TRUE(waitUntil([&] { return bar.versionItem()->text() == QStringLiteral("v--+--\u200E"); }));
  EXPECT_EQ(bar.versionItem()->toolTip(), u"App Version: --\nBuild Number: --\nClick to copy version info");
  bar.resize(900, 24);
  bar.show();
  pressOnScreen(bar.versionItem());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Version: --\nBuild: --");
}

// The age and the "Time: " head are the same words in every language.
TEST_F(AppStatusBarTest, TheFailureAgeReadsAlikeInEveryLanguage) {
  timing::TestClock clock;
  AppStatusBar bar(*monitor, nullptr);
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, fake_platform::Json::object()));
  EXPECT_THROW(runTask(http->get(QStringLiteral("/orders"))), quelva::HttpError);
  QToolButton* error = bar.requestItems()->latestErrorItem();
  // The request has thrown already, but the monitor reports it to the strip later, through the
  // event loop.
  ASSERT_TRUE(waitUntil([&] { return !error->text().isEmpty(); }));
  // The failure in the tables' words of the language it happened in.
  const QString failed = LocaleSettings::instance().currentTranslations().app().failures().serverError();
  clock.advance(60s);
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    // The clock stands still during the loop, so the age stays at 60 s, written "1m ago". The
    // words of the failure are those read once above, before the first switch.
    EXPECT_EQ(error->toolTip(), failed + QStringLiteral("\n\nTime: 1m ago")) << languageCode(locale).toStdString();
  }
}

// In French, with a failure shown: at 1000 px every label fits whole; at
// 480 px the report item and then the failure give up their words (kept in
// their tooltips), so that no item is cut or scrolled away.
TEST_F(AppStatusBarTest, NarrowStripsDropTheLongWordsBeforeCuttingAnItem) {
  runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  applyLocaleToApplication(AppLocale::fr);
  AppStatusBar bar(*monitor, realtime.get(),
                   [] { return std::optional<PackageInfo>(PackageInfo{QStringLiteral("1.4.2"), QStringLiteral("118")}); });
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, fake_platform::Json::object()));
  EXPECT_THROW(runTask(http->get(QStringLiteral("/orders"))), quelva::HttpError);
  RequestStatusView* items = bar.requestItems();
  ASSERT_TRUE(waitUntil([&] { return !items->latestErrorItem()->text().isEmpty(); }));
  // "Loading..." has another width than the version, so the layout is measured only once the
  // version is in.
  ASSERT_TRUE(waitUntil([&] { return bar.versionItem()->text().startsWith(u'v'); }));
  bar.show();
  for (const int width : {1000, 480}) {
    bar.resize(width, 24);
    test_support::drainEvents();
    const std::string at = std::to_string(width);
    // Each group is a scroll area; as long as it is at least as wide as its content asks for,
    // nothing in it is cut or has to be scrolled to.
    for (QScrollArea* group : {items->leadingGroup(), items->trailingGroup()})
      EXPECT_GE(group->width(), group->widget()->sizeHint().width()) << at << " " << group->objectName().toStdString();
    const bool whole = width >= 1000;
    EXPECT_EQ(items->reportItem()->toolButtonStyle(),
              whole ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly) << at;
    // Only the button style changes with the width. The text property keeps its words at 480 px
    // too, where just the icon is drawn.
    EXPECT_EQ(items->reportItem()->text(), u"Signaler un problème");
    EXPECT_TRUE(items->environmentItem()->text().startsWith(u"PROD"));
    test_support::keepScreenshot(bar.grab().toImage(), QStringLiteral("status_bar_fr_%1").arg(width));
  }
  applyLocaleToApplication(AppLocale::ar);
}

// Idle, the strip paints nothing: its poll of the figures finds them as they
// were and leaves the items alone, at a width where the report item shows
// its icon alone as at one where it shows its words.
TEST_F(AppStatusBarTest, IdleThePollPaintsNothing) {
  timing::TestClock clock;
  for (const int width : {1000, 300}) {
    SCOPED_TRACE(width);
    RequestStatusView items(*monitor);
    items.resize(width, 24);
    items.show();
    // Lets the first layout and paint pass before the counter is installed, so that it records
    // just what the idle strip does.
    test_support::drainEvents();
    struct PaintCounter final : QObject {
      bool eventFilter(QObject* watched, QEvent* event) override {
        // Layout requests count as well: an item that sets its text again may ask for a new layout
        // even if little is painted after it.
        if (event->type() == QEvent::Paint || event->type() == QEvent::LayoutRequest)
          painted.append(watched->objectName() + QLatin1Char(' ') + QString::fromLatin1(watched->metaObject()->className()));
        // The event goes on to its widget; the counter watches and never swallows one.
        return QObject::eventFilter(watched, event);
      }
      QStringList painted;
    } counter;
    items.installEventFilter(&counter);
    // An event filter sees only the events of the object it is installed on, so every child needs
    // it besides the strip itself.
    for (QWidget* child : items.findChildren<QWidget*>()) child->installEventFilter(&counter);
    for (int step = 0; step < 10; ++step) {
      clock.advance(1s);
      // Drained after each second, because Qt merges pending repaints and delivers them through
      // the event loop.
      test_support::drainEvents();
    }
    EXPECT_TRUE(counter.painted.isEmpty()) << counter.painted.join(u',').toStdString();
    // Shows that the strip had content all along, so the empty list above does not come from a
    // blank widget.
    EXPECT_TRUE(items.environmentItem()->text().startsWith(u"PROD"));
  }
}

}  // namespace
}  // namespace ravureda
