#pragma once
// Keys of the filter bars' pins in the preferences store. Both keys serve
// every smart filter bar (orders and products): a pin made in one list is a
// pin in the other, where a key or id that list lacks is never shown. The
// words of these keys survive a logout.

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda::filter_preferences {

// JSON array text of the pinned quick-filter keys; order carries no meaning.
inline const PreferenceKey<QString> kPinnedFilters{QStringLiteral("orders_pinned_filters")};
// JSON array text of the pinned saved-filter ids.
inline const PreferenceKey<QString> kPinnedSavedFilters{QStringLiteral("orders_pinned_saved_filters")};

}  // namespace ravureda::filter_preferences

namespace ravureda::filter_preferences {

// JSON array texts of the saved filters of each list ({"id","name","queryJson"}).
inline const PreferenceKey<QString> kOrdersSavedFilters{QStringLiteral("orders_saved_filters")};
inline const PreferenceKey<QString> kProductsSavedFilters{QStringLiteral("products_saved_filters")};
inline const PreferenceKey<QString> kResourceSavedFilters{QStringLiteral("resource_saved_filters")};
inline const PreferenceKey<QString> kResourcePinnedFilters{QStringLiteral("resource_pinned_filters")};

}  // namespace ravureda::filter_preferences
