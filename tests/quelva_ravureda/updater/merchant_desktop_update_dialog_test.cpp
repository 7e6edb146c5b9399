/*
 * Tests the update dialog and the config handler that opens it, over the real Linux facility and
 * the test double's update service. Setting a config makes the handler probe for a newer build
 * and, when there is one, schedule a dialog that is mandatory or optional by the force number. The
 * dialog then checks, downloads and restarts through the services the fixture supplies, which
 * record restarts and opened addresses instead of acting on them. Other tests build the dialog
 * directly to see what it says when an update is absent or fails.
 */
#include "quelva_ravureda/src/updater/merchant_desktop_update_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/remote_config/config_handler.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"
#include "quelva_ravureda/src/updater/linux_self_update_facility.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "testing/fake_platform/update_feed_control.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

// 0.456 is 45.6 percent and rounds to 46. Values outside the range are held at its ends: 1.7 gives
// 100 and -0.2 gives 0. French puts a space before the sign and Arabic uses its own sign, with the
// same digits.
TEST(DownloadPercentTextTest, RoundsHoldsAndWritesThePercentSignPerLocale) {
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  EXPECT_EQ(downloadPercentText(en, 0.456), u"46%");
  EXPECT_EQ(downloadPercentText(fr, 0.456), u"46 %");
  EXPECT_EQ(downloadPercentText(ar, 0.456), u"46٪");
  EXPECT_EQ(downloadPercentText(en, 1.7), u"100%");
  EXPECT_EQ(downloadPercentText(en, -0.2), u"0%");
}

// The update part of the handler against the test double's update service,
// over a build-120 install folder, with a window to open dialogs on.
class UpdateFlowTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The double offers its sample builds only when asked to.
    fake_platform::setUpdateOffered(server());
    QFile build(install_.filePath(QStringLiteral("build-number")));
    ASSERT_TRUE(build.open(QIODevice::WriteOnly));
    build.write("120\n");
    // Closed here so that the number is on disk before anything reads it.
    build.close();
    router_.signInAsOwner();
    window_.resize(720, 560);
    window_.show();
  }

  // Builds a new set of services on each call, all sharing this fixture's install folder and
  // counters; the callbacks hold the fixture's address and must not outlive it.
  DesktopUpdateServices services() {
    DesktopUpdateServices s;
    s.manifestUrl = QUrl(hostUrl() + QStringLiteral("/ravureda/app-archive.json"));
    s.webFallbackUrl = QUrl(QStringLiteral("https://app.quelva.dz/"));
    const InstalledProgram program{install_.path()};
    // The file is read on each call, not once, so a number changed by an update is seen.
    s.readBuildNumber = [program] { return program.buildNumber(); };
    s.makeFacility = [this, program](const QUrl& url) -> std::unique_ptr<SelfUpdateFacility> {
      return std::make_unique<LinuxSelfUpdateFacility>(url, program, [this](const InstalledProgram&) { ++restarts_; });
    };
    // Stands in for the browser: the address is noted, and true reports it as opened.
    s.openExternal = [this](const QUrl& url) {
      opened_.append(url.toString());
      return true;
    };
    return s;
  }

  // Starts the handler with `force` as the update rule; true when the probe
  // ended with a dialog scheduled.
  bool startHandler(std::optional<qint64> force, QString whatsnew = {}) {
    ConfigHandlerEnvironment env;
    // The handler asks for the window when it needs one; dialogs are opened on this one.
    env.navigator = [this] { return &window_; };
    env.updates = services();
    // The handler comes first and the config last: the probe starts from the config's arrival, and
    // the signal must be connected by then or its result could be missed.
    handler_ = std::make_unique<ConfigHandler>(provider_, store_, router_.router, std::move(env));
    auto config = std::make_shared<quelva::AppConfig>();
    config->update.force = force;
    config->update.whatsnew = std::move(whatsnew);
    bool found = false;
    bool done = false;
    QObject::connect(handler_.get(), &ConfigHandler::updateProbeFinished, handler_.get(), [&](bool f) {
      found = f;
      done = true;
    });
    provider_.setConfig(std::move(config));
    // If no signal comes within five seconds the expectation fails, and the function returns false
    // as if nothing had been found.
    EXPECT_TRUE(waitUntil([&] { return done; }, 5s));
    return found;
  }

  MerchantDesktopUpdateDialog* waitForDialog() {
    // A dialog is scheduled, not opened at once, so this waits for it to be both created and
    // visible. The result can still be null after two seconds, which is why the tests assert on
    // it.
    waitUntil([&] { return handler_->updateDialog() != nullptr && handler_->updateDialog()->isVisible(); }, 2s);
    return handler_->updateDialog();
  }

  QTemporaryDir install_;
  // Must stay above store_, whose initialiser takes its file path from this folder.
  QTemporaryDir prefsDir_;
  PreferencesStore store_{prefsDir_.filePath(QStringLiteral("p.ini"))};
  router_testing::RouterFixture router_;
  ConfigProvider provider_;
  QWidget window_;
  // Declared after the provider, store, router and window it works with, so it is destroyed before
  // them.
  std::unique_ptr<ConfigHandler> handler_;
  QStringList opened_;
  int restarts_ = 0;
};

TEST_F(UpdateFlowTest, BelowForceGivesAMandatoryDialogThatCannotBeLeftAndUpdatesForReal) {
  // The installed build 120 is below the force number 121, which makes the update mandatory,
  // although the build offered is 125.
  ASSERT_TRUE(startHandler(121));
  MerchantDesktopUpdateDialog* dialog = waitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isMandatory());
  EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("updateLater")), nullptr);
  // Neither a press beside the dialog nor reject() may close it, and there is no button for later
  // either.
  dialog->tapBarrier();
  dialog->reject();  // what Escape does
  EXPECT_TRUE(dialog->isVisible());
  // The empty what's-new shows the default sentence.
  EXPECT_TRUE(dialog->findChild<QTextBrowser*>(QStringLiteral("updateWhatsNew"))->toPlainText().contains(
      LocaleSettings::instance().currentTranslations().app().desktopUpdate().newVersionAppAvailable()));

  // Checks and downloads but replaces nothing yet; the main button pressed below then applies the
  // files and restarts.
  runTask(dialog->runUpdate());
  ASSERT_FALSE(dialog->errorText().has_value()) << dialog->errorText()->toStdString();
  ASSERT_TRUE(dialog->isReadyToRestart());
  pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("updateMain")));
  EXPECT_EQ(restarts_, 1);
  EXPECT_EQ(InstalledProgram{install_.path()}.buildNumber(), QStringLiteral("125"));
}

TEST_F(UpdateFlowTest, WithoutForceTheDialogIsOptionalAndLaterClosesItForTheRun) {
  // Build 125 is still newer than 120, so a dialog is due; with no force number it is only an
  // offer.
  ASSERT_TRUE(startHandler(std::nullopt));
  MerchantDesktopUpdateDialog* dialog = waitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isMandatory());
  // The dialog deletes itself after closing; a QPointer turns null then, while the plain pointer
  // would dangle.
  QPointer<MerchantDesktopUpdateDialog> watched(dialog);
  pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("updateLater")));
  EXPECT_FALSE(handler_->updateDialogShowing());
  EXPECT_TRUE(handler_->updateCheckStarted());  // no second dialog in this run
  // Waited for, since the deletion may come in a later turn of the event loop, after the handler
  // has already let go of the dialog.
  EXPECT_TRUE(waitUntil([&] { return watched.isNull(); }, 2s));
}

TEST_F(UpdateFlowTest, NoNewerBuildMeansNoDialogAndTheDialogSaysSo) {
  // The only item has the installed number, 120, and is for another platform, so there is nothing
  // to install here.
  fake_platform::Json manifest{{"appName", "quelva"},
                               {"description", ""},
                               {"items", fake_platform::Json::array({{{"version", "1.2.0"},
                                                                      {"shortVersion", 120},
                                                                      {"url", (hostUrl() + "/ravureda/builds/124").toStdString()},
                                                                      {"platform", "macos"}}})}};
  server().overrideRoute("GET", QStringLiteral("/ravureda/app-archive.json"), fake_platform::Override::reply(200, manifest));
  // Build 120 is below the force number 130, yet no dialog comes: force makes an update mandatory
  // but cannot conjure up one the service does not offer.
  EXPECT_FALSE(startHandler(130));
  // A probe that found nothing schedules no dialog, however long the run goes on.
  router_.clock.advance(1h);
  EXPECT_EQ(handler_->updateDialog(), nullptr);

  // Opened anyway (the service changed meanwhile), the dialog tells that
  // there is nothing to install instead of blaming the download.
  MerchantDesktopUpdateDialog dialog(&window_, {}, false, {}, services());
  runTask(dialog.runUpdate());
  // No update is a state of its own and not an error, so errorText() stays empty and the message
  // label carries the sentence.
  EXPECT_TRUE(dialog.saysNoUpdate());
  EXPECT_FALSE(dialog.errorText().has_value());
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("updateMessage"))->text(),
            LocaleSettings::instance().currentTranslations().app().desktopUpdate().noUpdateAvailable());
}

TEST_F(UpdateFlowTest, AMissingHashListShowsTheDownloadTextAndTheWebsite) {
  server().overrideRoute("GET", QStringLiteral("/ravureda/builds/125/hashes.json"),
                         fake_platform::Override::reply(404, fake_platform::Json{{"message", "Not found"}}));
  MerchantDesktopUpdateDialog dialog(&window_, {}, false, {}, services());
  dialog.open();
  // The hash list already fails the check, before any file is fetched, and the dialog still shows
  // the download text.
  runTask(dialog.runUpdate());
  EXPECT_EQ(dialog.errorText(), LocaleSettings::instance().currentTranslations().app().desktopUpdate().couldNotDownloadUpdate());
  // Besides the text, the merchant is offered the web address from services(); the fake opener
  // records it.
  pressOnScreen(dialog.findChild<QPushButton*>(QStringLiteral("updateOpenWebsite")));
  EXPECT_EQ(opened_, QStringList{QStringLiteral("https://app.quelva.dz/")});
}

// The service's own failures are developer texts: the log gets them, the
// merchant reads the download text in the interface language.
TEST_F(UpdateFlowTest, AFailedDownloadShowsTheDownloadTextNotTheServicesWords) {
  // Only the program file fails: the manifest and the hash list are served, so the error arises in
  // the download itself.
  server().overrideRoute("GET", QStringLiteral("/ravureda/builds/125/bin/quelva_ravureda"),
                         fake_platform::Override::reply(500, QByteArray("boom")));
  for (const char* language : {"ar", "en", "fr"}) {
    // Awaited before the dialog is built, so the dialog and the expected text use the same
    // language.
    runTask(LocaleSettings::instance().setLocale(AppLocaleUtils::instance().match(QString::fromLatin1(language))));
    MerchantDesktopUpdateDialog dialog(&window_, {}, false, {}, services());
    runTask(dialog.runUpdate());
    EXPECT_EQ(dialog.errorText(),
              LocaleSettings::instance().currentTranslations().app().desktopUpdate().couldNotDownloadUpdate())
        << language;
    // The facility's own errors say that the update service "answered" with a status; that English
    // word must not appear in any language.
    EXPECT_FALSE(dialog.errorText().value_or(QString()).contains(u"answered")) << language;
  }
  // The locale belongs to the whole process, so it is set back to Arabic for the tests that run
  // after this one.
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

}  // namespace
}  // namespace ravureda
