#pragma once
// Registry of the host's native plugins. The host registers each plugin once,
// in its fixed order, before the application starts; the application reaches a
// native facility only through the plugin registered under its name.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace ravureda {

class NativePlugin {
 public:
  virtual ~NativePlugin() = default;
  // False where this machine lacks the facility; callers then show
  // "not available" instead of calling it.
  [[nodiscard]] virtual bool isAvailable() const = 0;
};

class PluginRegistry {
 public:
  // Registers `plugin` under `name`; a second registration of one name is a
  // programming error and throws.
  void registerPlugin(const QString& name, std::unique_ptr<NativePlugin> plugin);
  [[nodiscard]] NativePlugin* plugin(const QString& name) const;
  // Names in the order they were registered.
  [[nodiscard]] const QStringList& names() const { return order_; }

 private:
  std::map<QString, std::unique_ptr<NativePlugin>> plugins_;
  QStringList order_;
};

}  // namespace ravureda
