// The partner portal against the test double: the gate that waits for the
// configuration, the cards by sub-switch and approval, the layout by width,
// the deposit flow's busy flag and user re-read, errors, and the WhatsApp
// links.

#include "quelva_ravureda/src/partner/partner_portal_view.h"

#include "quelva/configs/app_config.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/app/store_screens.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "tests/quelva_ravureda/app/test_native_plugins.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using fake_platform::Override;
using test_support::waitUntil;

// Stands in for the system's launcher: it keeps the fully encoded text of each URL and reports
// success, so a test can compare the exact link, escapes included.
class PartnerPortalRecordingLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened.append(url.toString(QUrl::FullyEncoded));
    return true;
  }
  QStringList opened;
};

// Runs the portal against the test server with its ways out replaced: navigation lands in `went`,
// links in `launcher`, and a top-up waits on `gate`. A test calls signIn() first, because open()
// uses the client that it initialises, and then setProgramme() and open(). A configuration changed
// after the view has loaded reaches it only through applyServedConfig().
class PartnerPortalTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
  }
  void TearDown() override {
    // Members are destroyed in reverse order of declaration, which would take `gate`, `launcher`
    // and `configs` away before the window whose view and provider use them. Resetting the window
    // here ends those users first, and does so while the base fixture is still set up.
    window.reset();
    FreshQuelvaTest::TearDown();
  }

  // The sample merchant, approved as a partner or not, signed in.
  void signIn(bool approved) {
    // The record is changed before init(), so the user that the client reads from then on already
    // has the approval or the null.
    Json user = server().record(QStringLiteral("users"), kSampleMerchantId);
    user["partnerApprovedAt"] = approved ? Json("2026-11-02T09:00:00.000Z") : Json(nullptr);
    server().putRecord(QStringLiteral("users"), user);
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  // Changes the double's configuration entry "partnersProgram" (null: removes it).
  void setProgramme(const Json& entry, std::optional<bool> showWallet = std::nullopt) {
    // The whole configuration is read, edited and put back, so entries not named here keep their
    // values.
    Json configs = server().configs();
    if (entry.is_null()) {
      configs["features"].erase("partnersProgram");
    } else {
      configs["features"]["partnersProgram"] = entry;
    }
    // Without a value the served flag stays as it is; it is not switched off.
    if (showWallet) configs["extra"]["showWallet"] = *showWallet;
    server().setConfigs(configs);
  }

  PartnerPortalServices services() {
    PartnerPortalServices s = PartnerPortalServices::platform([this](const QString& to) { went.append(to); }, quelva::qv().users());
    s.source = platformWalletSource(quelva::qv());
    // With hostLauncher set, the launcher chosen by platform() stays in place. The flag is read
    // here, so it has to be set before open().
    if (!hostLauncher) s.launcher = &launcher;
    // The count goes up before the coroutine suspends, so a test can see that the top-up was
    // started while it is still held open by `gate`.
    s.topUp = [this](QWidget*) -> QCoro::Task<void> {
      ++topUps;
      co_await qCoro(&gate, &QAction::triggered);
    };
    // Finishes without waiting, so a press on the send button goes straight on to what follows a
    // completed transfer.
    s.sendMoney = [this](QWidget*) -> QCoro::Task<bool> {
      ++sends;
      co_return true;
    };
    return s;
  }

  // The portal under a configuration provider that loads from the double.
  PartnerPortalView* open(QSize size = {1280, 820}, AppLocale locale = AppLocale::en) {
    // Assigning alone would build the new window before destroying the old one. The explicit reset
    // also ends the old provider before the repository it refers to is replaced below.
    window.reset();
    window = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    auto* view = new PartnerPortalView(services());
    // A repository of its own: it fetches now, whatever the client's kept.
    configs = std::make_unique<quelva::ConfigRepository>(quelva::qv().client());
    // The view becomes part of the window's object tree through the provider, which is why
    // loaded() finds it there and why neither is deleted by hand.
    auto* provider = new ConfigProviderWidget(*configs, view, &window->window);
    provider->setGeometry(window->window.rect());
    provider->show();
    return view;
  }
  bool loaded() {
    // Needs an open window, since it is dereferenced. A provider without a configuration counts as
    // still loading.
    const ConfigProvider* provider = ConfigProvider::of(window->window.findChild<PartnerPortalView*>());
    return provider && provider->config();
  }
  // The double's configuration as now set, handed to the loaded provider
  // (the repository keeps the configuration it fetched first).
  void applyServedConfig() {
    // Waiting first keeps the provider's own fetch from arriving later and replacing the
    // configuration set below. ASSERT_TRUE leaves only this helper, not the calling test, and it
    // needs the helper to return void.
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    auto* provider = window->window.findChild<ConfigProviderWidget*>();
    provider->provider().setConfig(
        std::make_shared<const quelva::AppConfig>(quelva::AppConfig::fromJson(server().configs())));
  }
  // Counts all such requests so far, those of signing in included, so tests compare with a count
  // taken beforehand.
  int userReads() { return int(server().requests("GET", QStringLiteral("/v1/users/auth")).size()); }

  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<quelva::ConfigRepository> configs;
  PartnerPortalRecordingLauncher launcher;
  // The launcher of the installed host plugins rather than the fixture's.
  bool hostLauncher = false;
  QStringList went;
  QAction gate;  // triggered when the held top-up may end
  int topUps = 0;
  int sends = 0;
};

// The number starts with a plus on purpose: the link tests expect to see it escaped as %2B.
const Json kAllSwitches = Json::parse(
    R"({"active":true,"rules":"macos","whatsappNumber":"+213550000000",
        "subfeatures":{"send":true,"receive":true,"deposit":true}})");

TEST_F(PartnerPortalTest, WaitsForTheConfigurationAndLeavesOnlyWhenTheFeatureIsOff) {
  // Still loading: the progress, and no navigation until it has loaded.
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), Override::delayed(std::chrono::milliseconds(500)));
  signIn(true);
  PartnerPortalView* view = open();
  // The reply delayed by 500 ms keeps this check within the loading state.
  EXPECT_TRUE(view->isWaiting());
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  EXPECT_FALSE(view->isWaiting());
  // Gives a navigation that is still queued the chance to run before its absence is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(went.isEmpty());
  server().clearOverrides();

  struct Case {
    const char* name;
    Json entry;
  };
  for (const Case& c : {Case{"no entry", Json(nullptr)},
                        Case{"off", Json::parse(R"({"active":false,"rules":"macos"})")}}) {
    // Each case must produce its own navigation; an entry left from the case before would satisfy
    // the wait below at once.
    went.clear();
    setProgramme(c.entry);
    view = open();
    applyServedConfig();
    ASSERT_TRUE(waitUntil([&] { return !went.isEmpty(); })) << c.name;
    // The configuration has loaded by now, but the view keeps waiting while it leaves, so the
    // cards do not appear on the way out.
    EXPECT_TRUE(view->isWaiting()) << c.name;
    EXPECT_EQ(went, QStringList{"/"}) << c.name;
  }
}

TEST_F(PartnerPortalTest, CardsFollowTheSwitchesTheWalletFlagAndTheApproval) {
  struct Case {
    const char* name;
    bool approved;
    Json entry;
    std::optional<bool> showWallet;
    // Expected outcome. `enabled` is compared only for the buttons whose card is expected to show.
    bool wallet, banner, deposit, send, enabled;
  };
  // With no "subfeatures" at all, both action cards stay hidden. That differs from an object that
  // merely lacks a key.
  const Json noSwitches = Json::parse(R"({"active":true,"rules":""})");
  // A key left out counts as on.
  const Json sendOff = Json::parse(R"({"active":true,"rules":"","subfeatures":{"send":false}})");
  // In "send off" the object holds only "send": false, so deposit shows and is enabled while send
  // is hidden. In "wallet hidden" the merchant is not approved either, yet the banner stays away
  // with the cards. "not approved" shows everything, but with both buttons disabled.
  for (const Case& c : {
           Case{"approved", true, kAllSwitches, std::nullopt, true, false, true, true, true},
           Case{"no sub-switches", true, noSwitches, std::nullopt, true, false, false, false, false},
           Case{"send off", true, sendOff, std::nullopt, true, false, true, false, true},
           Case{"wallet hidden", false, kAllSwitches, false, false, false, false, false, false},
           Case{"not approved", false, kAllSwitches, true, true, true, true, true, false},
       }) {
    // Each case starts from a fresh fixture, so a showWallet set by one case cannot reach the
    // next. The calls stay paired: the framework has made the first SetUp() and makes the last
    // TearDown().
    TearDown();
    SetUp();
    signIn(c.approved);
    setProgramme(c.entry, c.showWallet);
    PartnerPortalView* view = open();
    applyServedConfig();
    ASSERT_TRUE(waitUntil([&] { return !view->isWaiting(); })) << c.name;
    // isVisibleTo() asks whether the card would show if the view did, so the answer does not
    // depend on the window being on screen.
    EXPECT_EQ(view->walletCard()->isVisibleTo(view), c.wallet) << c.name;
    EXPECT_EQ(view->pendingBanner()->isVisibleTo(view), c.banner) << c.name;
    EXPECT_EQ(view->depositCard()->isVisibleTo(view), c.deposit) << c.name;
    EXPECT_EQ(view->sendCard()->isVisibleTo(view), c.send) << c.name;
    EXPECT_TRUE(view->legalCard()->isVisibleTo(view)) << c.name;
    if (c.deposit) { EXPECT_EQ(view->depositButton()->isEnabled(), c.enabled) << c.name; }
    if (c.send) { EXPECT_EQ(view->sendButton()->isEnabled(), c.enabled) << c.name; }
    EXPECT_TRUE(went.isEmpty()) << c.name;
  }
}

TEST_F(PartnerPortalTest, LaysTheBodyOutByWidth) {
  struct Case {
    int width, columns, margin, content, card;
  };
  // The content is the width less both margins, and from 1200 on a fixed 1100. Two columns share
  // it with 16 between them, rounded down: 960 gives 960 - 48 = 912 and (912 - 16) / 2 = 448, and
  // 1199 gives 1135 and 559. The fixed width starts only at 1200, so 1199 has wider content than
  // 1200. The pairs 959/960 and 1199/1200 hold the two steps in place.
  for (const Case c : {Case{400, 1, 16, 368, 368}, Case{640, 1, 24, 592, 592}, Case{959, 1, 24, 911, 911},
                       Case{960, 2, 24, 912, 448}, Case{1024, 2, 32, 960, 472}, Case{1199, 2, 32, 1135, 559},
                       Case{1200, 2, 32, 1100, 542}, Case{1920, 2, 32, 1100, 542}}) {
    const PartnerPortalLayout layout = partnerPortalLayout(c.width);
    EXPECT_EQ(layout.columns, c.columns) << c.width;
    EXPECT_EQ(layout.margin, c.margin) << c.width;
    EXPECT_EQ(layout.contentWidth, c.content) << c.width;
    EXPECT_EQ(layout.cardWidth, c.card) << c.width;
  }
  // On screen at 1280: the content centred, the two cards side by side.
  signIn(true);
  setProgramme(kAllSwitches);
  PartnerPortalView* view = open({1280, 820});
  // The width is part of the condition because the layout may settle only after the view has
  // stopped waiting.
  ASSERT_TRUE(waitUntil([&] { return !view->isWaiting() && view->content()->width() == 1100; }));
  const QRect content(view->content()->mapTo(view, QPoint(0, 0)), view->content()->size());
  // QRect::right() is left + width - 1, so the free space on the right needs the extra 1. The two
  // sides may differ by up to 20 pixels.
  EXPECT_NEAR(content.left(), view->width() - content.right() - 1, 20);
  EXPECT_EQ(view->depositCard()->width(), 542);
  EXPECT_EQ(view->sendCard()->width(), 542);
  EXPECT_EQ(view->depositCard()->y(), view->sendCard()->y());
}

TEST_F(PartnerPortalTest, ANarrowBannerPutsItsButtonUnderTheMessageAndDescriptionsShowWhole) {
  signIn(false);
  setProgramme(kAllSwitches);
  PartnerPortalView* view = open({400, 900});
  ASSERT_TRUE(waitUntil([&] { return !view->isWaiting() && view->pendingBanner()->isVisible(); }));
  test_support::drainEvents();
  auto* message = view->pendingBanner()->findChild<QLabel*>(QStringLiteral("partnerBannerMessage"));
  ASSERT_NE(message, nullptr);
  EXPECT_GE(view->bannerContactButton()->y(), message->geometry().bottom()) << "the button under the message";
  // Every wrapped text of the cards as tall as its lines at its width.
  const auto cut = [&]() -> QString {
    // Yields the first label that is lower than its text needs, with both heights for the failure
    // message, or an empty string when none is cut.
    for (QWidget* card : {view->depositCard(), view->sendCard()})
      for (const QLabel* label : card->findChildren<QLabel*>())
        if (label->wordWrap() && !label->text().isEmpty() && label->height() < label->heightForWidth(label->width()))
          return label->text() + QStringLiteral(": %1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()));
    return QString();
  };
  // Polled, since the heights may follow the widths only after further layout passes. The streamed
  // text is worked out only if the check fails.
  EXPECT_TRUE(waitUntil([&] { return cut().isEmpty(); })) << cut().toStdString();

  // Wide, the button stands beside the message again.
  window->window.findChild<ConfigProviderWidget*>()->resize(1280, 900);
  // The same message pointer is used on purpose: the banner rearranges its widgets and does not
  // build new ones.
  ASSERT_TRUE(waitUntil([&] { return view->bannerContactButton()->y() < message->geometry().bottom(); }));
}

TEST_F(PartnerPortalTest, TheTextsFollowALiveChangeOfLanguage) {
  signIn(false);
  setProgramme(kAllSwitches);
  PartnerPortalView* view = open({1280, 820}, AppLocale::en);
  ASSERT_TRUE(waitUntil([&] { return !view->isWaiting(); }));
  EXPECT_EQ(view->depositButton()->text(), QStringLiteral("Deposit Now"));
  // Storing the language and applying it to the running application are two steps, and the texts
  // are compared only once the pending events have run.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  applyLocaleToApplication(AppLocale::ar);
  test_support::drainEvents();
  EXPECT_EQ(view->depositButton()->text(), QStringLiteral("إيداع الآن"));
  EXPECT_EQ(view->sendButton()->text(), QStringLiteral("إرسال الآن"));
  EXPECT_EQ(view->bannerContactButton()->text(), QStringLiteral("تواصل عبر واتساب"));
  EXPECT_EQ(view->legalContactButton()->text(), QStringLiteral("تواصل مع الدعم"));
  EXPECT_EQ(view->whatsappButton()->toolTip(), QStringLiteral("واتساب"));
  // LocaleSettings is one shared instance. Going back checks the other direction and also returns
  // it to the language the view was opened in.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
  EXPECT_EQ(view->depositButton()->text(), QStringLiteral("Deposit Now"));
}

TEST_F(PartnerPortalTest, DepositIsBusyUntilTheDialogClosedAndTheUserIsReadAgain) {
  signIn(true);
  setProgramme(kAllSwitches);
  PartnerPortalView* view = open();
  ASSERT_TRUE(waitUntil([&] { return !view->isWaiting(); }));
  // Signing in and opening may already have read the user, so only the difference counts.
  const int readsBefore = userReads();
  common_views_test::pressOnScreen(view->depositButton());
  // The top-up is still suspended on `gate`, which makes the state in between visible: one flow
  // disables the buttons of both.
  EXPECT_TRUE(view->isBusy());
  EXPECT_FALSE(view->depositButton()->isEnabled());
  EXPECT_FALSE(view->sendButton()->isEnabled());
  // A second press on the disabled button opens nothing.
  test_support::clickThroughWindow(view->depositButton());
  EXPECT_EQ(topUps, 1);
  // The user is not read again while the top-up is open, only after it has ended.
  EXPECT_EQ(userReads(), readsBefore);
  // Ends the held top-up. The busy flag then stays up through the one further read of the user.
  gate.trigger();
  ASSERT_TRUE(waitUntil([&] { return !view->isBusy(); }));
  EXPECT_EQ(userReads(), readsBefore + 1);
  EXPECT_TRUE(view->depositButton()->isEnabled());

  // A failed re-read after sending: the message, nothing stays busy.
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"), Override::reply(500, Json{{"message", "down"}}));
  common_views_test::pressOnScreen(view->sendButton());
  ASSERT_TRUE(waitUntil([] { return !common_views_test::shownSnackText().isEmpty(); }));
  EXPECT_TRUE(common_views_test::shownSnackText().startsWith("An error occurred: "))
      << common_views_test::shownSnackText().toStdString();
  // The transfer itself ran once; it was the read after it that failed.
  EXPECT_EQ(sends, 1);
  EXPECT_TRUE(view->sendButton()->isEnabled());
}

TEST_F(PartnerPortalTest, WhatsappLinksUseTheProgrammesNumberOrTheSupportNumber) {
  // The support number is shared by the whole process, so it is kept here and put back at the end
  // of the test.
  const QString before = partnerSupportWhatsappNumber();
  setPartnerSupportWhatsappNumber(QStringLiteral("213770001122"));
  quelva::AppConfig config;
  // The support number is used at three stages: without a configuration, without an entry for the
  // programme, and with an active entry that has no number.
  EXPECT_EQ(partnerWhatsappUrl(nullptr).toString(), "https://wa.me/213770001122");
  EXPECT_EQ(partnerWhatsappUrl(&config).toString(), "https://wa.me/213770001122");
  quelva::FeatureConfig entry;
  entry.active = true;
  config.features.insert(QStringLiteral("partnersProgram"), entry);
  EXPECT_EQ(partnerWhatsappUrl(&config).toString(), "https://wa.me/213770001122");
  // The configured number is one path segment, whatever it holds.
  config.features[QStringLiteral("partnersProgram")].whatsappNumber = QStringLiteral("213/../x?y");
  // The escaped slashes keep ".." from acting as a step up in the path, and the escaped question
  // mark keeps "x" and "y" in one segment with no query after it.
  EXPECT_EQ(partnerWhatsappUrl(&config).toString(QUrl::FullyEncoded), "https://wa.me/213%2F..%2Fx%3Fy");
  EXPECT_EQ(partnerWhatsappUrl(&config).path(QUrl::FullyEncoded), "/213%2F..%2Fx%3Fy");

  // The app bar, the banner and the legal card open the same link.
  signIn(false);
  setProgramme(kAllSwitches);
  PartnerPortalView* view = open();
  ASSERT_TRUE(waitUntil([&] { return !view->isWaiting(); }));
  common_views_test::pressOnScreen(view->whatsappButton());
  common_views_test::pressOnScreen(view->bannerContactButton());
  common_views_test::pressOnScreen(view->legalContactButton());
  // The programme's own number wins over the support number set above, and its plus is escaped as
  // %2B. Three equal entries stand for the three buttons.
  EXPECT_EQ(launcher.opened, QStringList(3, QStringLiteral("https://wa.me/%2B213550000000")));
  setPartnerSupportWhatsappNumber(before);
}

TEST_F(PartnerPortalTest, WhatsappGoesThroughTheHostsUrlLauncherOrSaysItIsNotAvailable) {
  signIn(false);
  setProgramme(kAllSwitches);
  // Declared before the registry, so it outlives the plugin that passes links on to it.
  app_testing::RecordingUrlLauncher hostLinks;
  PluginRegistry plugins;
  plugins.registerPlugin(QStringLiteral("UrlLauncherPlugin"),
                         std::make_unique<app_testing::TestFacilityPlugin<UrlLauncher>>(hostLinks));
  // Has to come before open(), where services() decides which launcher the view gets.
  hostLauncher = true;
  {
    // The inner scope takes this registry out again before the empty one is installed below.
    app_testing::ScopedNativeFacilities installed(&plugins);
    PartnerPortalView* view = open();
    ASSERT_TRUE(waitUntil([&] { return !view->isWaiting(); }));
    common_views_test::pressOnScreen(view->whatsappButton());
    EXPECT_EQ(hostLinks.opened, QList<QUrl>{QUrl(QStringLiteral("https://wa.me/%2B213550000000"))});
  }

  // No URL launching plugin: the button says so and opens nothing.
  PluginRegistry none;
  app_testing::ScopedNativeFacilities installed(&none);
  PartnerPortalView* view = open();
  ASSERT_TRUE(waitUntil([&] { return !view->isWaiting(); }));
  common_views_test::pressOnScreen(view->bannerContactButton());
  EXPECT_EQ(common_views_test::shownSnackText(), "This is not available on this computer");
  // Still the one link from the first part. The fixture's own launcher stayed out of both parts.
  EXPECT_EQ(hostLinks.opened.size(), 1);
  EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST(PartnerPortalSwitches, ReadTheProgrammesSubSwitches) {
  quelva::AppConfig config;
  // No configuration means off, and so does an active entry without sub-switches further down.
  EXPECT_FALSE(isPartnerSubfeatureEnabled(nullptr, QStringLiteral("deposit")));
  quelva::FeatureConfig entry;
  entry.active = true;
  config.features.insert(QStringLiteral("partnersProgram"), entry);
  EXPECT_FALSE(isPartnerSubfeatureEnabled(&config, QStringLiteral("deposit")));
  quelva::PartnersProgramSubfeatures switches;
  switches.send = false;
  config.features[QStringLiteral("partnersProgram")].subfeatures = switches;
  // "deposit" was never set, so a fresh set of switches has it on; "chargePoints", not set either,
  // reads as off.
  EXPECT_TRUE(isPartnerSubfeatureEnabled(&config, QStringLiteral("deposit")));
  EXPECT_FALSE(isPartnerSubfeatureEnabled(&config, QStringLiteral("send")));
  EXPECT_FALSE(isPartnerSubfeatureEnabled(&config, QStringLiteral("chargePoints")));
}

}  // namespace
}  // namespace ravureda
