#pragma once
#include <QString>

namespace quelva {

// A fresh collision-resistant identifier of 24 characters whose first character
// is a letter, drawn from the system's secure random source. It names this
// process to the realtime service for the whole run.
QString makeClientId();

}  // namespace quelva
