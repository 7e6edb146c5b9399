/*
 * Keeps plugins by name and hands their facilities to the rest of the app in one step. The
 * registry owns the plugins, so the pointers it gives out are valid only while it lives.
 */
#include "quelva_ravureda/src/app/plugin_registry.h"

#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"

#include <stdexcept>

namespace ravureda {

void PluginRegistry::registerPlugin(const QString& name, std::unique_ptr<NativePlugin> plugin) {
  // Checked before anything changes, so a refused name is not listed a second time in order_.
  if (plugins_.count(name)) {
    throw std::logic_error("plugin registered twice: " + name.toStdString());
  }
  plugins_.emplace(name, std::move(plugin));
  order_.append(name);
}

NativePlugin* PluginRegistry::plugin(const QString& name) const {
  auto it = plugins_.find(name);
  return it == plugins_.end() ? nullptr : it->second.get();
}

void installNativeFacilities(const PluginRegistry* registry, quelva::FileService* files) {
  NativeFacilities facilities;
  facilities.files = files;
  if (registry) {
    // These three are looked up once, at this call; a plugin registered later is not picked up.
    facilities.launcher = registry->facility<UrlLauncher>(QString::fromLatin1(plugin_names::urlLauncher));
    facilities.clipboard = registry->facility<ClipboardService>(QString::fromLatin1(plugin_names::clipboard));
    facilities.fileShare = registry->facility<FileShareService>(QString::fromLatin1(plugin_names::fileSaver));
    facilities.camera = [registry]() -> std::unique_ptr<QRFrameSource> {
      QRFrameSourceFactory* camera = registry->facility<QRFrameSourceFactory>(QString::fromLatin1(plugin_names::scanner));
      // Null covers both a missing plugin and a factory that holds no callable.
      if (!camera || !*camera) return nullptr;
      return (*camera)();
    };
  }
  setNativeFacilities(std::move(facilities));
}

}  // namespace ravureda
