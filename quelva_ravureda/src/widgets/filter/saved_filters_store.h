#pragma once
// A list's saved filters in the preferences store. A stored list that cannot
// be read is not shown: the developer log gets the reason and the merchant a
// message in the current language, and the stored text is left as it is so
// that nothing is lost by opening the list.

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"

#include <QList>

class QWidget;

namespace ravureda {

// `context`: the view that tells the merchant (none: the log only).
[[nodiscard]] QList<SavedFilter> loadSavedFilters(const PreferencesStore& store, const PreferenceKey<QString>& key,
                                                  QWidget* context);
void storeSavedFilters(PreferencesStore& store, const PreferenceKey<QString>& key, const QList<SavedFilter>& filters);

}  // namespace ravureda
