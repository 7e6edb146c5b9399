#pragma once
// The two built-in template documents that new landing pages start with.
// Each call gives a new document; numbers keep the kind they are written in
// (1000.0 goes out as a real, 0 as an integer), since the storefront reads
// them so.
#include "quelva/core/json_object.h"

#include <QString>

namespace quelva {

// A page built around one product image; its image component's "src" holds
// the placeholder "{{image url}}". Pages get it through defaultsWithImageUrl.
[[nodiscard]] JsonObject imageLandingPageDefaults();
// A nearly empty page: a navigation bar, the floating order button and a space.
[[nodiscard]] JsonObject emptyLandingPageDefaults();
// The image document with every "src" that holds exactly the placeholder set
// to `imageUrl`, searched through nested objects and objects inside lists.
[[nodiscard]] JsonObject defaultsWithImageUrl(const QString& imageUrl);

}  // namespace quelva
