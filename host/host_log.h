#pragma once
// The host program's log category, "host".
#include <QLoggingCategory>

namespace host {
Q_DECLARE_LOGGING_CATEGORY(lcHost)
}
