#pragma once
// Qt's own texts (the file and print dialogs, the standard buttons, the
// context menus of text fields) in the interface's language.

#include <QString>

namespace ravureda {

enum class AppLocale;

// Replaces the toolkit's translation with the one of `locale` (English needs
// none: it is the toolkit's own language). Installing or removing it sends
// every widget a QEvent::LanguageChange. Returns false when the system has no
// catalogue for the language; the toolkit's English texts stay then.
bool installToolkitTranslations(AppLocale locale);

// The folder the catalogues are read from: the toolkit's translations folder
// unless replaced (tests).
void setToolkitTranslationsFolder(const QString& folder);

}  // namespace ravureda
