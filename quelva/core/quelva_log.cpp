/*
 * Holds the single definition of lcQuelva; a second would break linking.
 */
#include "quelva/core/quelva_log.h"

namespace quelva {
Q_LOGGING_CATEGORY(lcQuelva, "quelva")
}
