#include "host/generated_plugin_registrant.h"

#include "quelva_ravureda/src/app/plugin_registry.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"

#include <array>

namespace host {
namespace {

// A plugin whose facility this desktop either offers through Qt or lacks.
// Plugins that lack it answer "not available" and the screens that use them
// say so instead of failing.
class DesktopPlugin final : public ravureda::NativePlugin {
 public:
  explicit DesktopPlugin(bool available) : available_(available) {}
  [[nodiscard]] bool isAvailable() const override { return available_; }

 private:
  bool available_;
};

// A plugin that carries one of the desktop's facilities, which lives for the
// whole run.
template <typename Facility>
class DesktopFacilityPlugin final : public ravureda::FacilityPlugin<Facility> {
 public:
  explicit DesktopFacilityPlugin(Facility& facility) : facility_(facility) {}
  [[nodiscard]] bool isAvailable() const override { return true; }
  [[nodiscard]] Facility& facility() override { return facility_; }

 private:
  Facility& facility_;
};

// The user's preferences file, opened when the app first asks for it (the
// application's name is set by then).
class PreferencesPlugin final : public ravureda::FacilityPlugin<ravureda::PreferencesStore> {
 public:
  [[nodiscard]] bool isAvailable() const override { return true; }
  [[nodiscard]] ravureda::PreferencesStore& facility() override {
    if (!store_) store_ = ravureda::PreferencesStore::openDefault();
    return *store_;
  }

 private:
  std::unique_ptr<ravureda::PreferencesStore> store_;
};

// The camera through Qt Multimedia, available while the system lists one: a
// camera plugged in after the start counts at the next scan.
class ScannerPlugin final : public ravureda::FacilityPlugin<ravureda::QRFrameSourceFactory> {
 public:
  [[nodiscard]] bool isAvailable() const override { return ravureda::cameraListed(); }
  [[nodiscard]] ravureda::QRFrameSourceFactory& facility() override { return open_; }

 private:
  ravureda::QRFrameSourceFactory open_ = [] { return ravureda::makeCameraFrameSource(); };
};

enum class PluginKind { flag, urlLauncher, clipboard, fileSaver, preferences, scanner };

struct PluginEntry {
  const char* name;
  bool available;  // of a flag; a facility's plugin answers for itself
  PluginKind kind = PluginKind::flag;
};

namespace names = ravureda::plugin_names;

// Order of registration; the names are the plugin classes' own.
constexpr std::array<PluginEntry, 31> kPlugins{{
    {"AppLinksPlugin", true},              // deep links into the app
    {"AudioplayersPlugin", true},          // audio playback
    {"ConnectivityPlugin", true},          // network connectivity status
    {"CryptographyPlugin", true},          // native cryptography
    {"DesktopUpdaterPlugin", true},        // desktop self-update
    {"WebviewWindowPlugin", false},        // web-view windows: no web engine here
    {"DeviceInfoPlugin", true},            // device information
    {"EmojiPickerPlugin", true},           // emoji picker support
    {"FilePickerPlugin", true},            // file picking
    {names::fileSaver, true, PluginKind::fileSaver},  // file saving: the save dialog
    {"FileSelectorPlugin", true},          // file and folder selection
    {"PushCorePlugin", false},             // push-messaging service core: no push service
    {"PushMessagingPlugin", false},        // push messaging: no push service
    {"WebAuthPlugin", false},              // web authentication session
    {"GallerySaverPlugin", true},          // images and videos saved to the Pictures folder
    {"GoogleSignInPlugin", false},         // Google sign-in
    {"EngineContextPlugin", true},         // engine context for native extensions
    {"LocalAuthPlugin", false},            // biometric or device password
    {names::scanner, true, PluginKind::scanner},  // camera QR scanning, while a camera is listed
    {"PackageInfoPlugin", true},           // package name, version, build
    {"PasskeysPlugin", false},             // platform authenticator
    {"PrintingPlugin", true},              // printing and PDF
    {"ImageEditorPlugin", true},           // image editor support
    {"SharePlugin", false},                // share sheet
    {names::preferences, true, PluginKind::preferences},  // key-value preferences store
    {"AppleSignInPlugin", false},          // Sign in with Apple
    {"SqlitePlugin", false},               // SQLite database: not used on this desktop
    {names::clipboard, true, PluginKind::clipboard},       // clipboard and drag and drop
    {"ClientHintsPlugin", true},           // user-agent client hints
    {names::urlLauncher, true, PluginKind::urlLauncher},   // URL launching
    {"WindowToFrontPlugin", true},         // bringing the window to the front
}};

std::unique_ptr<ravureda::NativePlugin> makeDesktopPlugin(const PluginEntry& entry) {
  switch (entry.kind) {
    case PluginKind::urlLauncher:
      return std::make_unique<DesktopFacilityPlugin<ravureda::UrlLauncher>>(ravureda::systemUrlLauncher());
    case PluginKind::clipboard:
      return std::make_unique<DesktopFacilityPlugin<ravureda::ClipboardService>>(ravureda::systemClipboard());
    case PluginKind::fileSaver:
      return std::make_unique<DesktopFacilityPlugin<ravureda::FileShareService>>(ravureda::systemFileShare());
    case PluginKind::preferences:
      return std::make_unique<PreferencesPlugin>();
    case PluginKind::scanner:
      return std::make_unique<ScannerPlugin>();
    case PluginKind::flag:
      break;
  }
  return std::make_unique<DesktopPlugin>(entry.available);
}

}  // namespace

void registerGeneratedPlugins(ravureda::PluginRegistry& registry) {
  for (const PluginEntry& entry : kPlugins) {
    registry.registerPlugin(QString::fromLatin1(entry.name), makeDesktopPlugin(entry));
  }
}

}  // namespace host
