/*
 * Defines the log category; its QtInfoMsg threshold leaves debug lines off by default.
 */
#include "testing/fake_platform/fake_platform_log.h"

namespace fake_platform {
Q_LOGGING_CATEGORY(lcFakePlatform, "fake_platform", QtInfoMsg)
}
