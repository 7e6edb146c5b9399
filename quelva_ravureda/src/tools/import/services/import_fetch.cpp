/*
 * Wraps the exception that stopped an importer's fetch in one failure for the merchant, keeping
 * the cause so that its wording is made from the tables passed in when the text is asked for.
 */
#include "quelva_ravureda/src/tools/import/services/import_fetch.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"

namespace ravureda {

namespace {

QString importFetchReason(const std::exception_ptr& cause, const Translations& tables) {
  try {
    std::rethrow_exception(cause);
  } catch (const ImportFormatFailure& failure) {
    // The two address failures need their own handlers ahead of the catch-all, which words the
    // rest through errorText.
    return QStringLiteral("FormatException: ") + failure.text(tables);
  } catch (const ImportAddressError&) {
    return tables.app().general().import().invalidStoreAddress();
  } catch (...) {
    return errorText(std::current_exception(), tables);
  }
}

}  // namespace

void throwImportFetchFailure(std::exception_ptr cause) {
  throw LocalizedFailure([cause](const Translations& tables) {
    return tables.app().general().import().fetchProductsFailed(importFetchReason(cause, tables));
  });
}

}  // namespace ravureda
