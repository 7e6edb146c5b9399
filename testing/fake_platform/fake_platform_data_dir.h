#pragma once
#include <QString>

namespace fake_platform {

// Folder of the sample data the test double loads unless told otherwise.
QString defaultDataDir();

}  // namespace fake_platform
