#pragma once
// The short texts of a media entry: its size, its date and the extension
// shown on the pill of a file that is neither a picture nor a video.
#include "quelva/core/date_time.h"

#include <QString>

#include <optional>

namespace ravureda {

// One decimal and the unit of the largest power of 1024 below it, up to TB
// ("500.0 B", "1.5 KB"); none gives the "Unknown size" text.
[[nodiscard]] QString mediaSizeText(std::optional<qint64> bytes);
// dd/MM/yyyy HH:mm in the zone the record holds, not converted to local
// time; none gives the "Unknown date" text.
[[nodiscard]] QString mediaDateText(const std::optional<quelva::DateTime>& date);
// The part of the name after its last "." in capitals, or the whole name.
[[nodiscard]] QString mediaExtensionBadge(const QString& name);

}  // namespace ravureda
