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

QCoro::Task<std::optional<QString>> ProcessQuelvaStorage::get(QString key) {
  if (!values_.contains(key)) co_return std::nullopt;
  co_return values_.value(key);
}

QCoro::Task<void> ProcessQuelvaStorage::set(QString key, QString value) {
  values_.insert(key, value);
  co_return;
}

QCoro::Task<void> ProcessQuelvaStorage::remove(QString key) {
  values_.remove(key);
  co_return;
}

}  // namespace ravureda
