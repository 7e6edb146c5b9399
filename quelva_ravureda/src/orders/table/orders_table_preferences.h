#pragma once
// Keys of the orders table in the preferences store.

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda::orders_table_preferences {

// The keys of the data columns the merchant turned off ("cart", "total",
// "shipping", "date"); the order column cannot be turned off.
inline const PreferenceKey<QStringList> kHiddenColumns{QStringLiteral("orders_hidden_columns")};

}  // namespace ravureda::orders_table_preferences
