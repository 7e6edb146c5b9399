#pragma once
// The wilayas of the packaged map, read once per process and shared by every
// map: the first load that succeeds is kept for the life of the process and
// every later call returns that same list (QList shares its data, so no map
// copies the outlines). A failed load keeps nothing, so the next call reads
// the asset again.

#include "quelva_ravureda/src/features/map/models/state_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <optional>

namespace ravureda {

// The features as read, before their records are built: debug messages, off
// unless the category is switched on (the dump is about 128 KB).
Q_DECLARE_LOGGING_CATEGORY(lcAlgeriaStates)

class AlgeriaStatesService final {
 public:
  // The packaged GeoJSON of the 58 wilayas, from the application's resources.
  static constexpr const char* kAssetPath = ":/assets/maps/dz.json";

  // The process's one service, over the packaged asset.
  [[nodiscard]] static AlgeriaStatesService& instance();

  // A service of its own over another file, for tests and tools.
  explicit AlgeriaStatesService(QString assetPath = QString::fromLatin1(kAssetPath));
  AlgeriaStatesService(const AlgeriaStatesService&) = delete;
  AlgeriaStatesService& operator=(const AlgeriaStatesService&) = delete;

  // The wilayas in file order. Fails with a FormatException whose message is
  // "Failed to load states data: " followed by what went wrong: a file that
  // cannot be read, text that is not JSON, a top level that is not an object,
  // "features" that is not an array of objects, or a feature that its record
  // cannot read.
  [[nodiscard]] QCoro::Task<QList<AlgeriaStateModel>> loadStates();
  // The same, at once: what loadStates would give, for callers outside a
  // coroutine.
  [[nodiscard]] QList<AlgeriaStateModel> loadStatesNow();

  // The kept list, once a load has succeeded.
  [[nodiscard]] std::optional<QList<AlgeriaStateModel>> cachedStates() const { return cache_; }

 private:
  QString assetPath_;
  std::optional<QList<AlgeriaStateModel>> cache_;
};

}  // namespace ravureda
