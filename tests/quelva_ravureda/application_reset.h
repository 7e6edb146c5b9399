#pragma once
// Render tests change the application as a whole (theme, font, locale);
// each puts it back so that the next test starts as the program does.

#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/async_helpers.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>

namespace ravureda {

// No style sheet, the style's own palette, the platform's default font (a
// default-made QFont is the application's font of the moment, whatever an
// earlier test set).
inline void resetApplicationLook() {
  qApp->setStyleSheet(QString());
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

// Switches the interface to `locale` under the open screens, as the language
// menu does: the settings, then the application, with the change delivered
// to every widget before this returns.
inline void switchApplicationLanguage(AppLocale locale) {
  test_support::runTask(LocaleSettings::instance().setLocale(locale));
  applyLocaleToApplication(locale);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Arabic, the locale of a first start, in the application and its settings.
inline void resetApplicationLocale() {
  applyLocaleToApplication(AppLocale::ar);
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

}  // namespace ravureda
