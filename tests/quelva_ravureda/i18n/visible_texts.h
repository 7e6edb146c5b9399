#pragma once
// Checks of what a person sees on screen, for walks through the real window
// and for views that follow a change of language: the visible texts belong to
// the interface language's table (none of another table, no Arabic letters
// outside Arabic) and none of them is a raw failure text.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/translation_catalog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "tests/support/async_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>

namespace ravureda::visible_texts {

// The plain texts of each language's table (texts with values left out: they
// never show as they stand).
struct LanguageTables {
  std::map<AppLocale, QSet<QString>> texts;

  LanguageTables() {
    for (AppLocale locale : AppLocaleUtils::instance().locales()) {
      const std::unique_ptr<Translations> root = test_support::runTask(buildTranslations(locale));
      QSet<QString>& set = texts[locale];
      for (const TranslationMemberInfo& member : translationMembers()) {
        if (member.kind != TranslationMemberKind::text || member.takesValues) continue;
        const QString text = definedText(*root, member.id).trimmed();
        if (!text.isEmpty()) set.insert(text);
      }
    }
  }
};

inline bool hasArabicLetters(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// The text as a person reads it: no markup, no mnemonic marks, no direction
// isolates around data.
inline QString shownText(QString text) {
  if (Qt::mightBeRichText(text))
    text = QTextDocumentFragment::fromHtml(text).toPlainText();
  else
    text.remove(u'&');
  for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
  return text.trimmed();
}

// The texts a person sees under `root`: labels, button texts and empty
// fields' hints of its visible widgets.
inline QStringList visibleTextsUnder(QWidget& root) {
  QStringList out;
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* widget : widgets) {
    if (!widget->isVisible()) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    else if (auto* field = qobject_cast<QLineEdit*>(widget)) text = field->text().isEmpty() ? field->placeholderText() : QString();
    text = shownText(text);
    if (!text.isEmpty()) out.append(text);
  }
  return out;
}

// Switches the interface to `locale` as the language menu does, the change
// delivered to every widget.
inline void switchLanguage(AppLocale locale) {
  test_support::runTask(LocaleSettings::instance().setLocale(locale));
  applyLocaleToApplication(locale);
  test_support::drainEvents();
}

// Every text a person sees, in every visible window.
inline QStringList visibleTexts() {
  QStringList out;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) out += visibleTextsUnder(*window);
  return out;
}

// The names of the languages, written the same whatever the interface language.
inline bool isLanguageName(const QString& text) {
  const auto& languages = firstTimeLanguages();
  return std::any_of(languages.begin(), languages.end(), [&](const FirstTimeLanguage& language) {
    return text.contains(language.nativeName) || text == language.englishName;
  });
}

// The tooltips of the visible widgets under `root`, as a person reads them.
inline QStringList visibleToolTips(const QWidget& root) {
  QStringList out;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    const QString tip = shownText(widget->toolTip());
    if (!tip.isEmpty()) out.append(tip);
  }
  return out;
}

// Those of `texts` that belong to another language than `locale`: a text of
// another table that is not one of this table's, or Arabic letters outside
// Arabic (the names of the languages excepted).
inline QStringList foreignAmong(const LanguageTables& tables, AppLocale locale, const QStringList& texts) {
  const QSet<QString>& own = tables.texts.at(locale);
  QStringList foreign;
  for (const QString& text : texts) {
    if (own.contains(text) || isLanguageName(text)) continue;
    bool other = false;
    for (const auto& [l, set] : tables.texts)
      if (l != locale && set.contains(text)) other = true;
    if (locale != AppLocale::ar && hasArabicLetters(text)) other = true;
    if (other) foreign.append(text);
  }
  foreign.removeDuplicates();
  return foreign;
}

// The visible texts of every window that belong to another language than `locale`.
inline QStringList foreignTexts(const LanguageTables& tables, AppLocale locale) {
  return foreignAmong(tables, locale, visibleTexts());
}

// Visible texts that are a transport's or a library's failure, not a text of
// the tables.
inline QStringList errorTexts() {
  QStringList errors;
  for (const QString& text : visibleTexts())
    if (text.contains(QStringLiteral("status code")) || text.contains(QStringLiteral("Request failed")) ||
        text.contains(QStringLiteral("Exception")) || text.contains(QStringLiteral("what()")))
      errors.append(text);
  return errors;
}

}  // namespace ravureda::visible_texts
