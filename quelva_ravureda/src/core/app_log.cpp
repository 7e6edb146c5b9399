/*
 * Defines the log category that the header declares, with its name.
 */
#include "quelva_ravureda/src/core/app_log.h"

namespace ravureda {
Q_LOGGING_CATEGORY(lcApp, "quelva_ravureda")
}
