/*
 * Both switches pass the given code through the same AppLocaleUtils match, so texts and Qt's
 * default number and date formats settle on one locale.
 */
#include "quelva_ravureda/src/app/app_services.h"

#include "quelva_ravureda/i18n/strings.h"

namespace ravureda {

QCoro::Task<void> LocaleSettingsTarget::switchTexts(QString textLocale) {
  co_await LocaleSettings::instance().setLocale(AppLocaleUtils::instance().match(textLocale));
}

QCoro::Task<void> LocaleSettingsTarget::switchFormatting(QString textLocale) {
  QLocale::setDefault(qtLocale(AppLocaleUtils::instance().match(textLocale)));
  co_return;
}

}  // namespace ravureda
