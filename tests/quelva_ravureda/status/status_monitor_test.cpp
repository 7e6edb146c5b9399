/*
 * Checks how finished HTTP requests become the figures and failure messages of the status strip. A
 * StatusMonitor listens to one client: an answered request raises the count of its kind, worked
 * out from the path, and a failed one is announced by a signal. The tests drive the real client
 * against a test server whose routes they override to fail. Signals come after the request's own
 * result, so each test waits for them before it reads. The last test puts a RequestStatusView on
 * the same monitor and follows both paths to the texts on screen.
 */
#include "quelva/core/cancel_token.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/status/request_status_view.h"
#include "quelva_ravureda/src/status/status_monitor.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::runTask;

// One row of the path table. The name becomes the end of the test's name, where GoogleTest accepts
// letters, digits and underscores and wants each name once.
struct PathRow {
  const char* name;
  const char* path;
  OperationType expected;
};

class OperationTypeFromPath : public ::testing::TestWithParam<PathRow> {};

TEST_P(OperationTypeFromPath, TheFirstWordThePathHoldsWins) {
  EXPECT_EQ(operationTypeFromPath(QString::fromLatin1(GetParam().path)), GetParam().expected);
}

// The order of the words decides, not their place in the path: "order" beats "store" in
// /v1/stores/s1/orders, and "store" beats "product" in /v1/stores/s1/products. A path that holds
// none of the words is system. The upload path falls there because "storage" does not contain
// "store", and /v1/Products because the match minds capitals.
INSTANTIATE_TEST_SUITE_P(
    Paths, OperationTypeFromPath,
    ::testing::Values(PathRow{"storeScopedOrders", "/v1/stores/s1/orders", OperationType::order},
                      PathRow{"stores", "/v1/stores/s1", OperationType::store},
                      PathRow{"productsOfAStore", "/v1/stores/s1/products", OperationType::store},
                      PathRow{"products", "/v1/products/p1", OperationType::product},
                      PathRow{"usersAuth", "/v1/users/auth", OperationType::user},
                      PathRow{"configs", "/v1/configs", OperationType::system},
                      PathRow{"upload", "/v1/services/storage/upload", OperationType::system},
                      PathRow{"capitalP", "/v1/Products", OperationType::system}),
    [](const auto& info) { return std::string(info.param.name); });

class StatusMonitorTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The strip's texts are read in Arabic: set here, whatever an earlier test left.
    runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    client = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client->setHeader("Authorization", sampleMerchantBearer());
    monitor = std::make_unique<StatusMonitor>(*client);
  }
  std::unique_ptr<quelva::HttpClient> client;
  // Declared after the client, so it is destroyed before the client it was built on.
  std::unique_ptr<StatusMonitor> monitor;
};

TEST_F(StatusMonitorTest, AnsweredRequestsAreCountedByKindInFirstSeenOrder) {
  const OperationCounts before = monitor->operationCounts();
  runTask(client->get(QStringLiteral("/orders")));
  runTask(client->get(QStringLiteral("/stores")));
  runTask(client->get(QStringLiteral("/orders")));
  const OperationCounts counts = monitor->operationCounts();
  // The kinds stand in the order they were first seen; the second orders request raises the first
  // entry to 2 instead of adding another.
  const QList<QPair<QString, int>> expected{{QStringLiteral("order"), 2}, {QStringLiteral("store"), 1}};
  EXPECT_EQ(counts.entries(), expected);
  EXPECT_EQ(counts.total(), 3);
  // A copy taken earlier keeps its numbers.
  EXPECT_TRUE(before.isEmpty());
}

TEST_F(StatusMonitorTest, AFailedRequestIsReportedOnceLaterInTheInterfaceLanguageAndNotCounted) {
  // The spy must be in place before the first request, since it records only what is emitted after
  // it is made.
  QSignalSpy spy(monitor.get(), &StatusMonitor::notifications);
  // A request this program stopped (a sign-out cancels what is in flight)
  // is no failure: it is not reported at all.
  quelva::CancelToken signingOut;
  // Cancelled before the request is made, so get() fails at once, yet no notification may follow.
  signingOut.cancel();
  EXPECT_THROW(runTask(client->get(QStringLiteral("/stores"), {}, signingOut)), quelva::HttpError);

  const AppLocale original = LocaleSettings::instance().currentLocale();
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    const qsizetype before = spy.count();
    server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, fake_platform::Json::object()));
    EXPECT_THROW(runTask(client->get(QStringLiteral("/orders"))), quelva::HttpError);
    // The signal may already have come while runTask() ran the event loop. QSignalSpy::wait()
    // waits for a new one, so the count is looked at first.
    ASSERT_TRUE(spy.count() > before || spy.wait(2000));
    ASSERT_EQ(spy.count(), before + 1);
    // A copy of the notification, kept through the language switches below.
    const auto notification = spy.last().at(0).value<SystemNotification>();
    EXPECT_EQ(notification.type, SystemNotificationType::error);
    // The tables' text, never the client's English "Request failed with status code 500".
    EXPECT_EQ(notification.message(), LocaleSettings::instance().currentTranslations().app().failures().serverError());
    // Kept as its reason: shown after a switch, it reads in the new language.
    runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    EXPECT_EQ(notification.message(), QStringLiteral("Server error. Please try again later."));
    runTask(LocaleSettings::instance().setLocale(locale));
    EXPECT_FALSE(notification.time.isUtc());

    // The platform's own message is shown as it came.
    server().overrideRoute("GET", QStringLiteral("/v1/orders"),
                           fake_platform::Override::reply(422, QByteArray(R"({"message":"Stock épuisé"})")));
    EXPECT_THROW(runTask(client->get(QStringLiteral("/orders"))), quelva::HttpError);
    // The 500 above already took the count to before + 1, so this failure is there only once the
    // count passes that.
    ASSERT_TRUE(spy.count() > before + 1 || spy.wait(2000));
    EXPECT_EQ(spy.last().at(0).value<SystemNotification>().message(), QStringLiteral("Stock épuisé"));
  }
  runTask(LocaleSettings::instance().setLocale(original));
  // Five requests failed by now, the cancelled one and two in each language, and none of them
  // counts as an operation.
  EXPECT_TRUE(monitor->operationCounts().isEmpty());

  // No connection at all: the tables' text for it.
  server().stop();
  const qsizetype before = spy.count();
  EXPECT_THROW(runTask(client->get(QStringLiteral("/stores"))), quelva::HttpError);
  ASSERT_TRUE(spy.wait(2000));
  ASSERT_EQ(spy.count(), before + 1);
  EXPECT_EQ(spy.last().at(0).value<SystemNotification>().message(),
            LocaleSettings::instance().currentTranslations().app().failures().connection());
}

// Ages round down: 3599 s is 59 whole minutes and 86399 s is 23 whole hours. From 86400 s on, the
// date and time stand instead, with day and month unpadded but hours and minutes in two digits, as
// in "5/3 09:07".
TEST(RequestStatusTexts, AgesAndCutMessages) {
  const quelva::DateTime now = quelva::DateTime::local(2026, 3, 8, 12, 0, 0);
  const auto ago = [&](qint64 seconds) { return now.addMicroseconds(-seconds * 1000000); };
  EXPECT_EQ(formatNotificationAge(ago(59), now), u"59s ago");
  EXPECT_EQ(formatNotificationAge(ago(60), now), u"1m ago");
  EXPECT_EQ(formatNotificationAge(ago(3599), now), u"59m ago");
  EXPECT_EQ(formatNotificationAge(ago(3600), now), u"1h ago");
  EXPECT_EQ(formatNotificationAge(ago(7200), now), u"2h ago");
  EXPECT_EQ(formatNotificationAge(ago(86399), now), u"23h ago");
  EXPECT_EQ(formatNotificationAge(ago(86400), now), u"7/3 12:00");
  EXPECT_EQ(formatNotificationAge(quelva::DateTime::local(2026, 3, 5, 9, 7), now), u"5/3 09:07");
  EXPECT_EQ(truncateStatusText(QString(30, u'a')), QString(30, u'a'));
  // The limit is 30 characters with the dots included: 31 are cut to 27 plus "...", which makes 30
  // again.
  EXPECT_EQ(truncateStatusText(QString(31, u'a')), QString(27, u'a') + QStringLiteral("..."));
}

TEST_F(StatusMonitorTest, TheStripShowsTheCountsAndTheLatestFailure) {
  // Installed before the view is made, so that the view's timer runs on it.
  timing::TestClock clock;
  RequestStatusView view(*monitor);
  EXPECT_EQ(view.environmentItem()->text(), u"PROD (0 ops)");
  // The view itself is never shown, so isVisible() would be false in any case. isVisibleTo() tells
  // whether the item would appear together with the view.
  EXPECT_FALSE(view.latestErrorItem()->isVisibleTo(&view));
  runTask(client->get(QStringLiteral("/orders")));
  server().overrideRoute("GET", QStringLiteral("/v1/stores"), fake_platform::Override::reply(404, fake_platform::Json::object()));
  EXPECT_THROW(runTask(client->get(QStringLiteral("/stores"))), quelva::HttpError);
  ASSERT_TRUE(test_support::waitUntil([&] { return view.latestErrorItem()->isVisibleTo(&view); }));
  const QString notFound = LocaleSettings::instance().currentTranslations().app().failures().notFound();
  EXPECT_EQ(view.latestErrorItem()->text(), truncateStatusText(notFound));
  EXPECT_EQ(view.latestErrorItem()->toolTip(), notFound + QStringLiteral("\n\nTime: 0s ago"));
  // One operation and not two: the failed stores request shows as the latest error but does not
  // enter the counts.
  EXPECT_EQ(view.environmentItem()->text(), u"PROD (1 ops)");
  EXPECT_EQ(view.environmentItem()->toolTip(), u"إحصائيات العمليات:\n• order: 1");

  // The age is read again every 5 s.
  clock.advance(5s - 1ms);
  // At 4999 ms the old age still stands, for the tooltip is written at the tick and not when it is
  // read.
  EXPECT_EQ(view.latestErrorItem()->toolTip(), notFound + QStringLiteral("\n\nTime: 0s ago"));
  clock.advance(1ms);
  EXPECT_EQ(view.latestErrorItem()->toolTip(), notFound + QStringLiteral("\n\nTime: 5s ago"));
}

}  // namespace
}  // namespace ravureda
