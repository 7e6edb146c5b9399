// The host's plugins: all of them, once each, in their order; the facilities
// they carry; the window's frame kept through the set-up; the quit rule.

#include "host/application_rules.h"
#include "host/generated_plugin_registrant.h"
#include "host/main_window.h"
#include "quelva_ravureda/src/app/plugin_registry.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace host {
namespace {

class HostFlagPlugin final : public ravureda::NativePlugin {
 public:
  [[nodiscard]] bool isAvailable() const override { return true; }
};

TEST(HostPlugins, RegistersEveryPluginOnceInItsOrder) {
  ravureda::PluginRegistry registry;
  registerGeneratedPlugins(registry);
  const QStringList expected{
      "AppLinksPlugin",      "AudioplayersPlugin",  "ConnectivityPlugin", "CryptographyPlugin",
      "DesktopUpdaterPlugin", "WebviewWindowPlugin", "DeviceInfoPlugin",   "EmojiPickerPlugin",
      "FilePickerPlugin",    "FileSaverPlugin",     "FileSelectorPlugin", "PushCorePlugin",
      "PushMessagingPlugin", "WebAuthPlugin",       "GallerySaverPlugin", "GoogleSignInPlugin",
      "EngineContextPlugin", "LocalAuthPlugin",     "ScannerPlugin",      "PackageInfoPlugin",
      "PasskeysPlugin",      "PrintingPlugin",      "ImageEditorPlugin",  "SharePlugin",
      "PreferencesPlugin",   "AppleSignInPlugin",   "SqlitePlugin",       "ClipboardPlugin",
      "ClientHintsPlugin",   "UrlLauncherPlugin",   "WindowToFrontPlugin"};
  EXPECT_EQ(registry.names(), expected);

  // A second registration of a name is refused, whichever plugin it brings,
  // and leaves the first in place.
  ravureda::NativePlugin* first = registry.plugin(QStringLiteral("ClipboardPlugin"));
  EXPECT_THROW(registry.registerPlugin(QStringLiteral("ClipboardPlugin"), std::make_unique<HostFlagPlugin>()),
               std::logic_error);
  EXPECT_EQ(registry.plugin(QStringLiteral("ClipboardPlugin")), first);
  EXPECT_EQ(registry.names().size(), 31);
  ravureda::PluginRegistry again;
  registerGeneratedPlugins(again);
  EXPECT_THROW(registerGeneratedPlugins(again), std::logic_error);
}

TEST(HostPlugins, CarryTheDesktopsFacilitiesAndFlagsCarryNone) {
  ravureda::PluginRegistry registry;
  registerGeneratedPlugins(registry);
  EXPECT_EQ(registry.facility<ravureda::UrlLauncher>(QStringLiteral("UrlLauncherPlugin")),
            &ravureda::systemUrlLauncher());
  EXPECT_EQ(registry.facility<ravureda::ClipboardService>(QStringLiteral("ClipboardPlugin")),
            &ravureda::systemClipboard());
  EXPECT_EQ(registry.facility<ravureda::FileShareService>(QStringLiteral("FileSaverPlugin")),
            &ravureda::systemFileShare());
  ravureda::PreferencesStore* store =
      registry.facility<ravureda::PreferencesStore>(QStringLiteral("PreferencesPlugin"));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(registry.facility<ravureda::PreferencesStore>(QStringLiteral("PreferencesPlugin")), store);
  EXPECT_TRUE(store->filePath().endsWith(u'/' + QCoreApplication::applicationName() + QStringLiteral(".ini")))
      << store->filePath().toStdString();
  // The scanner follows the system's list of cameras.
  EXPECT_EQ(registry.facility<ravureda::QRFrameSourceFactory>(QStringLiteral("ScannerPlugin")) != nullptr,
            ravureda::cameraListed());
  EXPECT_TRUE(registry.plugin(QStringLiteral("ScannerPlugin")) != nullptr);
  // A flag, an unavailable plugin, a facility of another kind, no plugin.
  EXPECT_EQ(registry.facility<ravureda::UrlLauncher>(QStringLiteral("AppLinksPlugin")), nullptr);
  EXPECT_EQ(registry.facility<ravureda::UrlLauncher>(QStringLiteral("SharePlugin")), nullptr);
  EXPECT_EQ(registry.facility<ravureda::UrlLauncher>(QStringLiteral("ClipboardPlugin")), nullptr);
  EXPECT_EQ(registry.facility<ravureda::UrlLauncher>(QStringLiteral("NoSuchPlugin")), nullptr);
  EXPECT_FALSE(registry.plugin(QStringLiteral("SharePlugin"))->isAvailable());
  EXPECT_TRUE(registry.plugin(QStringLiteral("AppLinksPlugin"))->isAvailable());
}

TEST(HostWindow, KeepsTheFrameItHadBeforeTheSetUp) {
  MainWindow window;
  const QRect frame(140, 90, 1111, 733);
  window.setGeometry(frame);
  ravureda::PluginRegistry registry;
  window.setUp(registry);
  EXPECT_EQ(window.geometry(), frame);
  EXPECT_EQ(registry.names().size(), 31);
  window.show();
  EXPECT_EQ(window.geometry().size(), frame.size());
}

TEST(HostWindow, QuitsWhenItsLastWindowCloses) {
  applyApplicationRules();
  MainWindow window;
  QWidget second;
  window.show();
  second.show();
  bool runningAfterMainClosed = false;
  // Each step is a turn of the event loop: the quit, if any, is posted.
  QTimer::singleShot(0, &window, [&] {
    window.close();
    QTimer::singleShot(0, &second, [&] {
      runningAfterMainClosed = true;
      second.close();
    });
  });
  // Ends the loop if the quit never came, so that the test fails instead of
  // hanging.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
  watchdog.start(30000);
  const int code = QCoreApplication::exec();
  EXPECT_TRUE(runningAfterMainClosed);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(watchdog.isActive());
}

}  // namespace
}  // namespace host
