/*
 * Loads a module's shared library on first request and hands out the interface its entry function
 * gives for the version asked. The outcome is remembered per name and version under one lock,
 * which is held while the library loads.
 */
#include "quelva_ravureda/src/core/on_demand_module.h"

#include "modules/module_entry.h"
#include "modules/module_folder.h"
#include "quelva_ravureda/src/core/app_log.h"

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <map>
#include <string>

namespace ravureda::on_demand_module_detail {

void* moduleInterface(const char* name, int version) {
  static QMutex mutex;
  // What each module and version gave, the first time it was asked for.
  static std::map<std::pair<std::string, int>, void*> loaded;
  const QMutexLocker lock(&mutex);
  const auto key = std::make_pair(std::string(name), version);
  // A remembered null is returned too: a failed module is neither tried nor logged again in this
  // run.
  if (const auto found = loaded.find(key); found != loaded.end()) return found->second;

  const QString path = QStringLiteral(QUELVA_MODULE_FOLDER "/lib%1.so").arg(QLatin1String(name));
  // Kept loaded for the rest of the run: its interface is handed out.
  auto* library = new QLibrary(path);
  // A missing symbol then fails the load here, not a later call into the module.
  library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  void* interface = nullptr;
  if (!library->load()) {
    qCWarning(lcApp).noquote() << "The module" << name << "does not load:" << library->errorString();
  } else if (auto entry = reinterpret_cast<QuelvaModuleEntry>(library->resolve(QUELVA_MODULE_ENTRY_NAME)); !entry) {
    qCWarning(lcApp).noquote() << "The module" << name << "has no entry:" << library->errorString();
  } else if (interface = entry(version); interface == nullptr) {
    qCWarning(lcApp).noquote() << "The module" << name << "was built for another version than" << version;
  }
  // Deleting a QLibrary does not unload the library; only the handle goes.
  if (interface == nullptr) delete library;
  loaded.emplace(key, interface);
  return interface;
}

}  // namespace ravureda::on_demand_module_detail
