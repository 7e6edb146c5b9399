#pragma once
// The platform client's log category, "quelva": its developer log lines (the
// session's progress, the realtime hooks). QT_LOGGING_RULES turns it down.
// Inside coroutines its lines are written with coroutine_log.h's macros.
#include "quelva/core/coroutine_log.h"

#include <QLoggingCategory>

namespace quelva {
Q_DECLARE_LOGGING_CATEGORY(lcQuelva)
}
