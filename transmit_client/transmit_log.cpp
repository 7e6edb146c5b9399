/*
 * Holds the single definition of the log category its header declares.
 */
#include "transmit_client/transmit_log.h"

namespace transmit {
Q_LOGGING_CATEGORY(lcTransmit, "transmit_client")
}
