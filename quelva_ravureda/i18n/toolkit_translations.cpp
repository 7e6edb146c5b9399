/*
 * Keeps at most one Qt catalogue installed, owned by a single static record, and swaps it when the
 * language changes.
 */
#include "quelva_ravureda/i18n/toolkit_translations.h"

#include "quelva_ravureda/i18n/strings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ravureda {

namespace {

struct ToolkitTranslationsState {
  std::unique_ptr<QTranslator> installed;
  QString installedCode;
  QString folder;
};

ToolkitTranslationsState& toolkitTranslationsState() {
  static ToolkitTranslationsState state;
  return state;
}

}  // namespace

// Takes effect at the next load; a catalogue already installed for the same language stays.
void setToolkitTranslationsFolder(const QString& folder) { toolkitTranslationsState().folder = folder; }

bool installToolkitTranslations(AppLocale locale) {
  auto& state = toolkitTranslationsState();
  // Empty means English: going from fr to en removes the French catalogue and loads nothing.
  const QString code = locale == AppLocale::en ? QString() : languageCode(locale);
  if (state.installed && state.installedCode == code) return true;
  // Removed before the new load, so a failure leaves no previous language behind and the next call
  // tries again.
  if (state.installed) {
    QCoreApplication::removeTranslator(state.installed.get());
    state.installed.reset();
    state.installedCode.clear();
  }
  if (code.isEmpty()) return true;
  const QString folder =
      state.folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : state.folder;
  auto translator = std::make_unique<QTranslator>();
  // qtbase holds the widgets' texts; the "qt_" meta catalogue would also pull
  // in modules the program does not use.
  if (!translator->load(QStringLiteral("qtbase_") + code, folder)) return false;
  QCoreApplication::installTranslator(translator.get());
  // The application does not own the translator, so it must live on here.
  state.installed = std::move(translator);
  state.installedCode = code;
  return true;
}

}  // namespace ravureda
