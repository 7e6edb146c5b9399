#include "host/generated_plugin_registrant.h"

#include "quelva_ravureda/src/app/plugin_registry.h"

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

struct PluginEntry {
  const char* name;
  bool available;
};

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
    {"FileSaverPlugin", true},             // file saving
    {"FileSelectorPlugin", true},          // file and folder selection
    {"PushCorePlugin", false},             // push-messaging service core: no push service
    {"PushMessagingPlugin", false},        // push messaging: no push service
    {"WebAuthPlugin", false},              // web authentication session
    {"GallerySaverPlugin", true},          // images and videos saved to the Pictures folder
    {"GoogleSignInPlugin", false},         // Google sign-in
    {"EngineContextPlugin", true},         // engine context for native extensions
    {"LocalAuthPlugin", false},            // biometric or device password
    {"ScannerPlugin", false},              // camera barcode and QR scanning: no camera
    {"PackageInfoPlugin", true},           // package name, version, build
    {"PasskeysPlugin", false},             // platform authenticator
    {"PrintingPlugin", true},              // printing and PDF
    {"ImageEditorPlugin", true},           // image editor support
    {"SharePlugin", false},                // share sheet
    {"PreferencesPlugin", true},           // key-value preferences store
    {"AppleSignInPlugin", false},          // Sign in with Apple
    {"SqlitePlugin", false},               // SQLite database: not used on this desktop
    {"ClipboardPlugin", true},             // clipboard and drag and drop
    {"ClientHintsPlugin", true},           // user-agent client hints
    {"UrlLauncherPlugin", true},           // URL launching
    {"WindowToFrontPlugin", true},         // bringing the window to the front
}};

}  // namespace

void registerGeneratedPlugins(ravureda::PluginRegistry& registry) {
  for (const PluginEntry& entry : kPlugins) {
    registry.registerPlugin(QString::fromLatin1(entry.name), std::make_unique<DesktopPlugin>(entry.available));
  }
}

}  // namespace host
