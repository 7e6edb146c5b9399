/*
 * Converts a description together with a note that is looked up on each call, needed or not, and
 * is part of the returned text once used.
 */
#include "quelva_ravureda/src/tools/import/services/imported_product_body.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"

namespace ravureda {

QString importedProductBody(const QString& description) {
  return importedBodyMarkdown(
      description,
      LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts().descriptionImportedAsPlainText());
}

}  // namespace ravureda
