#pragma once
// The full-window page of the very first start: a typing greeting and one
// card per interface language. Choosing a card switches the language through
// the settings holder, remembers that the choice was made and then calls the
// completion action.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace ravureda {

class PreferencesStore;
class SettingsBloc;
class TypingGreetingWidget;

struct FirstTimeLanguage {
  QString code;
  QString flag;
  QString nativeName;
  QString englishName;
};

// Arabic, English, French, in this order. The names are the languages' own
// and stay the same whatever the interface language.
[[nodiscard]] const std::vector<FirstTimeLanguage>& firstTimeLanguages();
// The greetings the page types, in their order.
[[nodiscard]] const QStringList& firstTimeGreetings();

class FirstTimeLanguageDialog final : public QWidget {
  Q_OBJECT

 public:
  // `settings` and `preferences` must outlive the page.
  FirstTimeLanguageDialog(SettingsBloc& settings, PreferencesStore& preferences, std::function<void()> onCompleted,
                          QWidget* parent = nullptr);

  // The card of `code` ("ar", "en", "fr").
  [[nodiscard]] QAbstractButton* languageCard(const QString& code) const;
  [[nodiscard]] TypingGreetingWidget* greeting() const { return greeting_; }

 private:
  void choose(const QString& code);

  SettingsBloc& settings_;
  PreferencesStore& preferences_;
  std::function<void()> onCompleted_;
  TypingGreetingWidget* greeting_;
  std::vector<QAbstractButton*> cards_;
};

}  // namespace ravureda
