/*
 * Defines the single lcHost category that the header only declares.
 */
#include "host/host_log.h"

namespace host {
Q_LOGGING_CATEGORY(lcHost, "host")
}
