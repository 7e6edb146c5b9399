#pragma once
// The locales of the interface, the process-wide locale settings and the
// provider at the top of the view tree through which views reach the current
// texts. The text tree itself is generated (strings_ar.h).

#include "quelva_ravureda/i18n/strings_ar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace ravureda {

[[nodiscard]] QString languageCode(AppLocale locale);
// The toolkit locale used for numbers and dates: Arabic as written in Algeria
// (Latin digits), English (United States), French (France).
[[nodiscard]] QLocale qtLocale(AppLocale locale);
[[nodiscard]] Qt::LayoutDirection layoutDirection(AppLocale locale);
// Gives the application the locale's layout direction and default QLocale; the
// application root calls it whenever it rebuilds with a new locale.
void applyLocaleToApplication(AppLocale locale);

class AppLocaleUtils {
 public:
  static AppLocaleUtils& instance();

  [[nodiscard]] AppLocale baseLocale() const { return AppLocale::ar; }
  // ar, en, fr: the enumeration order, which the matching rule relies on.
  [[nodiscard]] const QList<AppLocale>& locales() const { return locales_; }
  // A new list of the three locales as toolkit values carrying the language only.
  [[nodiscard]] QList<QLocale> supportedLocales() const;

  // The locale with this language code, else ar. Our locales carry a language
  // only, so script and region never change the result.
  [[nodiscard]] AppLocale match(const QString& language, const QString& script = {},
                                const QString& region = {}) const;
  // A BCP 47 tag such as "fr-CA" or "zh_Hans_CN"; any other form reads as ar.
  [[nodiscard]] AppLocale parseLanguageTag(const QString& tag) const;

 private:
  AppLocaleUtils();
  QList<AppLocale> locales_;
};

// English and French texts are loaded on first use; the first load completes in
// a later turn of the event loop. Arabic is always at hand.
QCoro::Task<std::unique_ptr<Translations>> buildTranslations(AppLocale locale);
// Throws std::logic_error for a locale whose texts are not loaded yet.
[[nodiscard]] std::unique_ptr<Translations> buildTranslationsSync(AppLocale locale);
[[nodiscard]] bool translationsLoaded(AppLocale locale);

class TranslationProvider;

class LocaleSettings : public QObject {
  Q_OBJECT

 public:
  // The process-wide settings, created on first use and kept until the end.
  static LocaleSettings& instance();
  // A separate instance, for tests; the Arabic root is built at once.
  LocaleSettings();
  ~LocaleSettings() override;

  // Loads the locale's texts when needed, makes it current, hands the new root
  // to every provider and sets the follow-device flag; completes with `locale`.
  QCoro::Task<AppLocale> setLocale(AppLocale locale, bool followDevice = false);
  // Switches to the locale of the device's first preferred language, following it.
  QCoro::Task<AppLocale> useDeviceLocale();

  [[nodiscard]] AppLocale currentLocale() const { return current_.value_or(AppLocale::ar); }
  // The root of the current locale; the Arabic root while that one is not loaded.
  [[nodiscard]] const Translations& currentTranslations() const;
  [[nodiscard]] bool followsDevice() const { return followDevice_; }
  // The root kept for `locale`, null when it was never built.
  [[nodiscard]] const Translations* root(AppLocale locale) const;

  // The device's preferred languages as tags, first preferred first; the
  // system's UI languages unless replaced (tests).
  void setDeviceLocalesSource(std::function<QStringList()> source);
  // The device's preferred languages changed: followed only while the flag is on.
  void deviceLocalesChanged(const QStringList& tags);

 signals:
  void localeChanged(ravureda::AppLocale locale);

 private:
  friend class TranslationProvider;
  QCoro::Task<> load(AppLocale locale);
  void addProvider(TranslationProvider* provider);

  std::map<AppLocale, std::unique_ptr<Translations>> roots_;
  std::set<AppLocale> loading_;
  std::optional<AppLocale> current_;
  bool followDevice_ = false;
  std::function<QStringList()> deviceLocales_;
  QList<QPointer<TranslationProvider>> providers_;
};

// The outermost widget of the view tree. It shows the root of its locale
// settings and tells the views below when that root is replaced by another
// object; it also forwards changes of the device's language to the settings.
class TranslationProvider : public QWidget {
  Q_OBJECT

 public:
  explicit TranslationProvider(LocaleSettings& settings, QWidget* child = nullptr, QWidget* parent = nullptr);
  ~TranslationProvider() override;

  void setChild(QWidget* child);
  // The root shown; taken from the settings' current translations when none is held.
  [[nodiscard]] const Translations& translations();
  // The provider above `view`; throws std::logic_error
  // "Please wrap your app with \"TranslationProvider\"." when there is none.
  static TranslationProvider& of(const QObject* view);

 signals:
  // A different root object is now shown; views reading through the provider rebuild.
  void translationsChanged(const ravureda::Translations& translations);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class LocaleSettings;
  void show(const Translations* root);

  LocaleSettings& settings_;
  const Translations* shown_ = nullptr;
};

// Reads the texts through a view's provider (the `t` of a view).
[[nodiscard]] inline const Translations& t(const QObject* view) { return Translations::of(view); }

}  // namespace ravureda
