/*
 * Picks the sample-data folder: QUELVA_TEST_DATA when it is set and not empty, otherwise the
 * compiled-in path.
 */
#include "testing/fake_platform/fake_platform_data_dir.h"

namespace fake_platform {

QString defaultDataDir() {
  const QString fromEnv = qEnvironmentVariable("QUELVA_TEST_DATA");
  return fromEnv.isEmpty() ? QStringLiteral(FAKE_PLATFORM_DATA_DIR) : fromEnv;
}

}  // namespace fake_platform
