/*
 * Picks a platform's newest build, parses build-number text and defines the manifest's record
 * types.
 */
#include "quelva_ravureda/src/updater/update_manifest.h"

#include "quelva/core/record_codec.h"

namespace ravureda {

std::optional<UpdateManifestItem> newestItem(const UpdateManifest& manifest, const QString& platform) {
  std::optional<UpdateManifestItem> best;
  for (const UpdateManifestItem& item : manifest.items) {
    if (item.platform != platform) continue;
    // Only a strictly higher number replaces the pick, so of 41, 43 and 43 the first 43 stays.
    if (!best || item.shortVersion > best->shortVersion) best = item;
  }
  return best;
}

qint64 buildNumberValue(const QString& buildNumber) {
  bool ok = false;
  // "1.2" or an overflowing number gives 0.
  const qint64 value = buildNumber.trimmed().toLongLong(&ok, 10);
  return ok ? value : 0;
}

}  // namespace ravureda

namespace ravureda {

QUELVA_DEFINE_RECORD(UpdateChange)
QUELVA_DEFINE_RECORD(UpdateManifestItem)
QUELVA_DEFINE_RECORD(UpdateManifest)
QUELVA_DEFINE_RECORD(UpdateFileHash)

}  // namespace ravureda
