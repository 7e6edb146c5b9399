#pragma once
#include <QString>

namespace quelva {

// A fresh collision-resistant identifier of `length` characters (24 unless
// told; at least 1) whose first character is a letter, drawn from the
// system's secure random source. It names this process to the realtime
// service for the whole run, and the records a screen creates with an id of
// its own (a product, a category's metadata).
QString makeClientId(int length = 24);

// The same, upper-cased: the codes a merchant may read or type (variant and
// option codes, generated SKUs).
QString makeUpperClientId(int length);

}  // namespace quelva
