/*
 * Keeps a list's saved filters as one JSON text under a preference key and turns a failed read
 * into an empty list plus a report.
 */
#include "quelva_ravureda/src/widgets/filter/saved_filters_store.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>

namespace ravureda {

QList<SavedFilter> loadSavedFilters(const PreferencesStore& store, const PreferenceKey<QString>& key, QWidget* context) {
  const std::optional<QString> text = store.get(key);
  // Missing or blank text means no saved filters and is reported nowhere, unlike text that fails
  // to parse.
  if (!text || text->trimmed().isEmpty()) return {};
  try {
    return SavedFilter::listFromJsonText(*text);
  } catch (const quelva::FormatException& error) {
    qWarning().noquote() << QStringLiteral("❌ Failed to load saved filters (%1): %2").arg(key.name, error.message());
    if (context) {
      try {
        SnackbarContextX::showErrorSnackBar(
            context, LocaleSettings::instance().currentTranslations().filterBuilder().savedFiltersUnreadable());
      } catch (const std::logic_error&) {
        // A view not yet in a window: the log line stands alone.
      }
    }
    return {};
  }
}

// Replaces the whole stored text, so `filters` must be the complete list, not only the changed
// entry.
void storeSavedFilters(PreferencesStore& store, const PreferenceKey<QString>& key, const QList<SavedFilter>& filters) {
  store.set(key, SavedFilter::listToJsonText(filters));
}

}  // namespace ravureda
