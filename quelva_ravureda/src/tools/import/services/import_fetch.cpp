#include "quelva_ravureda/src/tools/import/services/import_fetch.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"

namespace ravureda {

namespace {

QString importFetchReason(std::exception_ptr cause) {
  try {
    std::rethrow_exception(cause);
  } catch (const ImportFormatFailure& failure) {
    return QStringLiteral("FormatException: ") + failure.text();
  } catch (const ImportAddressError&) {
    return LocaleSettings::instance().currentTranslations().app().general().import().invalidStoreAddress();
  } catch (...) {
    return errorText(std::current_exception());
  }
}

}  // namespace

void throwImportFetchFailure(std::exception_ptr cause) {
  const QString reason = importFetchReason(cause);
  throw LocalizedFailure(LocaleSettings::instance().currentTranslations().app().general().import().fetchProductsFailed(reason));
}

}  // namespace ravureda
