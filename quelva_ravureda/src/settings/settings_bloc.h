#pragma once
// The application-wide holder of the display settings. Restores what earlier
// runs stored, switches the texts and formatting when the language changes,
// and stores every change.
//
// Events are handled strictly one after another, in the order they were
// added: a language switch that waits for texts to load holds back the next
// event, so a quick series of changes always ends in (and stores) the last.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/settings/settings_event.h"
#include "quelva_ravureda/src/settings/settings_state.h"

#include <QCoro/QCoroTask>

namespace ravureda {

class PreferencesStore;

// What the holder needs of the text and formatting machinery. `textLocale` is
// always "ar", "en" or "fr": a language without texts of its own gets the
// English ones.
class SettingsLocaleTarget {
 public:
  virtual ~SettingsLocaleTarget() = default;
  // Completes once the texts of `textLocale` are current.
  virtual QCoro::Task<void> switchTexts(QString textLocale) = 0;
  // Prepares date and relative-time formatting for `textLocale` and makes it
  // their default.
  virtual QCoro::Task<void> switchFormatting(QString textLocale) = 0;
};

// "ar" for Arabic, "fr" for French, "en" for every other language code: the
// one fallback for the texts, the formatting and the layout direction.
[[nodiscard]] QString textLocaleFor(const QString& languageCode);

class SettingsBloc final : public Bloc<SettingsState, SettingsEvent> {
  Q_OBJECT

 public:
  // Starts in SettingsState::initial(localeCode) and adds Started at once;
  // the stored settings arrive as a second state. `store` and `locales` must
  // outlive the holder.
  SettingsBloc(const QString& localeCode, PreferencesStore& store, SettingsLocaleTarget& locales,
               QObject* parent = nullptr);
  ~SettingsBloc() override;

 signals:
  // A handler stopped on a failure of the preferences store or of the
  // formatting data; states emitted before it stay. The start-up guard
  // prints these.
  void errorOccurred(const QString& message);

 protected:
  QCoro::Task<void> handle(SettingsEvent event, Run run) override;
  void onFailure(const SettingsEvent& event, const std::exception& error) override;

 private:
  QCoro::Task<void> onStarted(Run run);
  void onTheme(const Run& run, ThemeMode mode);
  QCoro::Task<void> onSetLocale(Run run, QString code);
  QCoro::Task<void> onZoom(Run run, double value);

  PreferencesStore& store_;
  SettingsLocaleTarget& locales_;
};

}  // namespace ravureda
