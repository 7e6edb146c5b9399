#include "quelva_ravureda/src/tools/import/services/import_fetch.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"

namespace ravureda {

// Thrown by the importers' address readers.
void throwImportFetchFailure(std::exception_ptr cause) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().general().import();
  QString reason;
  try {
    std::rethrow_exception(cause);
  } catch (const ImportAddressError&) {
    reason = texts.invalidStoreAddress();
  } catch (...) {
    reason = errorText(std::current_exception());
  }
  throw LocalizedFailure(texts.fetchProductsFailed(reason));
}

}  // namespace ravureda
