#pragma once
// Locations of the sample data (data/*.json) for the program's route
// patterns: each ":parameter" of a pattern is named by the record the sample
// data holds for it ("/stores/:storeId/orders" gives
// "/stores/sto_atlas01/orders"), and the invitation screen ("/join"), which
// reads its invitation from the query, gets the sample invitation's.

#include <QString>

namespace fake_platform {

// Throws std::logic_error for a parameter the sample data has no record for.
[[nodiscard]] QString sampleLocation(const QString& pattern);

}  // namespace fake_platform
