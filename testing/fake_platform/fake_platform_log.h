#pragma once
// The test double's log category, "fake_platform". Its lines are debug lines,
// off unless asked for: QT_LOGGING_RULES="fake_platform.debug=true".
#include <QLoggingCategory>

namespace fake_platform {
Q_DECLARE_LOGGING_CATEGORY(lcFakePlatform)
}
