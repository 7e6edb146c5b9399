#pragma once
// Registry of the host's native plugins. The host registers each plugin once,
// in its fixed order, before the application starts; the application reaches a
// native facility only through the plugin registered under its name.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace quelva {
class FileService;
}

namespace ravureda {

class NativePlugin {
 public:
  virtual ~NativePlugin() = default;
  // False where this machine lacks the facility; callers then show
  // "not available" instead of calling it. Asked at each use: a facility
  // may come and go (a camera plugged in).
  [[nodiscard]] virtual bool isAvailable() const = 0;
};

// A plugin that carries its facility behind one of the app's own interfaces
// (UrlLauncher, ClipboardService, ...).
template <typename Facility>
class FacilityPlugin : public NativePlugin {
 public:
  // Called only while isAvailable().
  [[nodiscard]] virtual Facility& facility() = 0;
};

// The names of the plugins whose facility the app takes.
namespace plugin_names {
inline constexpr char urlLauncher[] = "UrlLauncherPlugin";
inline constexpr char clipboard[] = "ClipboardPlugin";
inline constexpr char fileSaver[] = "FileSaverPlugin";
inline constexpr char preferences[] = "PreferencesPlugin";
inline constexpr char scanner[] = "ScannerPlugin";
}  // namespace plugin_names

class PluginRegistry {
 public:
  // Registers `plugin` under `name`; a second registration of one name is a
  // programming error and throws.
  void registerPlugin(const QString& name, std::unique_ptr<NativePlugin> plugin);
  [[nodiscard]] NativePlugin* plugin(const QString& name) const;
  // Names in the order they were registered.
  [[nodiscard]] const QStringList& names() const { return order_; }

  // The facility of the plugin under `name`; null when no plugin has that
  // name, it carries no `Facility`, or it is unavailable here.
  template <typename Facility>
  [[nodiscard]] Facility* facility(const QString& name) const {
    auto* carrier = dynamic_cast<FacilityPlugin<Facility>*>(plugin(name));
    return carrier && carrier->isAvailable() ? &carrier->facility() : nullptr;
  }

 private:
  std::map<QString, std::unique_ptr<NativePlugin>> plugins_;
  QStringList order_;
};

// Fills the app's native facilities (native_facilities.h) from `registry`:
// URL launching, the clipboard, file saving and the scanner's camera, and
// `files` as the pickers' file storage. A missing or unavailable plugin
// leaves its facility empty; the camera is looked up at each scan, so
// `registry` must outlive the app. Null: none.
void installNativeFacilities(const PluginRegistry* registry, quelva::FileService* files);

}  // namespace ravureda
