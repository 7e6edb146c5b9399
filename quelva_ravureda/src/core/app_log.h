#pragma once
// The application library's log category, "quelva_ravureda": the developer
// log lines of its screens, holders and services.
#include <QLoggingCategory>

namespace ravureda {
Q_DECLARE_LOGGING_CATEGORY(lcApp)
}
