#pragma once
// The application library's log category, "quelva_ravureda": the developer
// log lines of its screens, holders and services. Inside coroutines its
// lines are written with coroutine_log.h's macros.
#include "quelva/core/coroutine_log.h"

#include <QLoggingCategory>

namespace ravureda {
Q_DECLARE_LOGGING_CATEGORY(lcApp)
}
