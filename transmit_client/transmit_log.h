#pragma once
// The realtime client's log category, "transmit_client".
#include <QLoggingCategory>

namespace transmit {
Q_DECLARE_LOGGING_CATEGORY(lcTransmit)
}
