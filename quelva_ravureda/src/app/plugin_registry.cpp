#include "quelva_ravureda/src/app/plugin_registry.h"

#include <stdexcept>

namespace ravureda {

void PluginRegistry::registerPlugin(const QString& name, std::unique_ptr<NativePlugin> plugin) {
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

}  // namespace ravureda
