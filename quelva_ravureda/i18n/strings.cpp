#include "quelva_ravureda/i18n/strings.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/toolkit_translations.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <stdexcept>
#include <utility>

namespace ravureda {

namespace {

// Whether the English and French tables have been "loaded". They are linked in,
// but a switch behaves as if they came from a separate unit: building their
// root completes in a later turn of the event loop, never within the calling
// step, so a start-up's Arabic switch always completes first.
bool& loadedFlag(AppLocale locale) {
  static bool en = false;
  static bool fr = false;
  return locale == AppLocale::en ? en : fr;
}

std::unique_ptr<Translations> newRoot(AppLocale locale) {
  switch (locale) {
    case AppLocale::en: return std::make_unique<TranslationsEn>();
    case AppLocale::fr: return std::make_unique<TranslationsFr>();
    case AppLocale::ar: break;
  }
  return std::make_unique<Translations>();
}

}  // namespace

QString languageCode(AppLocale locale) {
  switch (locale) {
    case AppLocale::en: return QStringLiteral("en");
    case AppLocale::fr: return QStringLiteral("fr");
    case AppLocale::ar: break;
  }
  return QStringLiteral("ar");
}

QLocale qtLocale(AppLocale locale) {
  switch (locale) {
    case AppLocale::en: return QLocale(QLocale::English, QLocale::UnitedStates);
    case AppLocale::fr: return QLocale(QLocale::French, QLocale::France);
    case AppLocale::ar: break;
  }
  return QLocale(QLocale::Arabic, QLocale::Algeria);
}

Qt::LayoutDirection layoutDirection(AppLocale locale) {
  return locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight;
}

void applyLocaleToApplication(AppLocale locale) {
  static std::optional<AppLocale> applied;
  QLocale::setDefault(qtLocale(locale));
  QGuiApplication::setLayoutDirection(layoutDirection(locale));
  installToolkitTranslations(locale);
  if (applied == locale) return;
  applied = locale;
  // Every view retranslates on this one event (bind_texts.h). The toolkit's
  // catalogue sends it only when its own language changes, and not at all
  // where the system lacks one; the events posted for one switch merge into
  // one per widget.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(app, &change);
  }
}

AppLocaleUtils& AppLocaleUtils::instance() {
  static AppLocaleUtils utils;
  return utils;
}

AppLocaleUtils::AppLocaleUtils() : locales_{AppLocale::ar, AppLocale::en, AppLocale::fr} {}

QList<QLocale> AppLocaleUtils::supportedLocales() const {
  QList<QLocale> out;
  for (AppLocale l : locales_) out.append(QLocale(languageCode(l)));
  return out;
}

AppLocale AppLocaleUtils::match(const QString& language, const QString& script, const QString& region) const {
  Q_UNUSED(script);
  Q_UNUSED(region);
  for (AppLocale l : locales_)
    if (languageCode(l) == language) return l;
  return baseLocale();
}

AppLocale AppLocaleUtils::parseLanguageTag(const QString& tag) const {
  static const QRegularExpression form(
      QStringLiteral("^([a-z]{2,3})(?:[-_]([A-Za-z]{4}))?(?:[-_]([A-Z]{2}|[0-9]{3}))?$"));
  const auto m = form.match(tag);
  if (!m.hasMatch()) return baseLocale();
  return match(m.captured(1), m.captured(2), m.captured(3));
}

QCoro::Task<std::unique_ptr<Translations>> buildTranslations(AppLocale locale) {
  if (locale != AppLocale::ar) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    loadedFlag(locale) = true;
  }
  co_return newRoot(locale);
}

std::unique_ptr<Translations> buildTranslationsSync(AppLocale locale) {
  if (!translationsLoaded(locale))
    throw std::logic_error("the texts of locale " + languageCode(locale).toStdString() + " are not loaded");
  return newRoot(locale);
}

bool translationsLoaded(AppLocale locale) {
  return locale == AppLocale::ar || loadedFlag(locale);
}

LocaleSettings& LocaleSettings::instance() {
  static auto* settings = new LocaleSettings;  // kept until the process ends
  return *settings;
}

LocaleSettings::LocaleSettings() : deviceLocales_([] { return QLocale::system().uiLanguages(); }) {
  roots_[AppLocale::ar] = buildTranslationsSync(AppLocale::ar);
}

LocaleSettings::~LocaleSettings() = default;

const Translations& LocaleSettings::currentTranslations() const {
  const auto it = roots_.find(currentLocale());
  return it != roots_.end() ? *it->second : *roots_.at(AppLocale::ar);
}

const Translations* LocaleSettings::root(AppLocale locale) const {
  const auto it = roots_.find(locale);
  return it != roots_.end() ? it->second.get() : nullptr;
}

QCoro::Task<> LocaleSettings::load(AppLocale locale) {
  // A locale another switch is loading is not waited for: the caller goes on
  // with the Arabic root until that load publishes the locale's own.
  if (roots_.count(locale) || loading_.count(locale)) co_return;
  loading_.insert(locale);
  QPointer<LocaleSettings> self(this);
  auto built = co_await buildTranslations(locale);
  if (!self) co_return;
  roots_[locale] = std::move(built);
  loading_.erase(locale);
}

QCoro::Task<AppLocale> LocaleSettings::setLocale(AppLocale locale, bool followDevice) {
  QPointer<LocaleSettings> self(this);
  co_await load(locale);
  if (!self) co_return locale;
  const bool changed = currentLocale() != locale || !current_;
  current_ = locale;
  if (changed) emit localeChanged(locale);
  for (const auto& provider : QList(providers_)) {
    if (!provider) continue;
    co_await load(locale);  // normally a no-op
    if (!self) co_return locale;
    if (provider) provider->show(root(locale));
  }
  followDevice_ = followDevice;
  co_return locale;
}

QCoro::Task<AppLocale> LocaleSettings::useDeviceLocale() {
  const QStringList tags = deviceLocales_();
  AppLocale chosen = AppLocale::ar;
  if (!tags.isEmpty()) {
    // QLocale reads the tag in canonical form (deprecated codes replaced).
    const QLocale device(tags.first());
    chosen = AppLocaleUtils::instance().match(QLocale::languageToCode(device.language()));
  }
  co_return co_await setLocale(chosen, true);
}

void LocaleSettings::setDeviceLocalesSource(std::function<QStringList()> source) {
  deviceLocales_ = std::move(source);
}

void LocaleSettings::deviceLocalesChanged(const QStringList& tags) {
  if (!followDevice_) return;
  const AppLocale next = tags.isEmpty() ? AppLocale::ar : AppLocaleUtils::instance().parseLanguageTag(tags.first());
  QCoro::connect(setLocale(next, true), this, [](AppLocale) {});
}

void LocaleSettings::addProvider(TranslationProvider* provider) {
  providers_.removeAll(nullptr);
  providers_.append(provider);
}

TranslationProvider::TranslationProvider(LocaleSettings& settings, QWidget* child, QWidget* parent)
    : QWidget(parent), settings_(settings) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) setChild(child);
  settings_.addProvider(this);
  if (qApp) qApp->installEventFilter(this);
}

TranslationProvider::~TranslationProvider() = default;

void TranslationProvider::setChild(QWidget* child) {
  while (QLayoutItem* item = layout()->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  layout()->addWidget(child);
}

const Translations& TranslationProvider::translations() {
  if (!shown_) shown_ = &settings_.currentTranslations();
  return *shown_;
}

void TranslationProvider::show(const Translations* root) {
  const Translations* before = shown_;
  shown_ = root;
  // Without a root yet, the next read takes the current (Arabic) translations.
  if (root && root != before) emit translationsChanged(*root);
}

TranslationProvider& TranslationProvider::of(const QObject* view) {
  for (const QObject* o = view; o; o = o->parent()) {
    if (auto* provider = qobject_cast<const TranslationProvider*>(o))
      return const_cast<TranslationProvider&>(*provider);
  }
  throw std::logic_error("Please wrap your app with \"TranslationProvider\".");
}

bool TranslationProvider::eventFilter(QObject* watched, QEvent* event) {
  // The device's language changed: the application receives LocaleChange.
  if (event->type() == QEvent::LocaleChange && watched == qApp)
    settings_.deviceLocalesChanged(settings_.deviceLocales_());
  return QWidget::eventFilter(watched, event);
}

const Translations& Translations::of(const QObject* view) {
  return TranslationProvider::of(view).translations();
}

// ---- bind_texts.h ----------------------------------------------------------
namespace {

// Lives as the widget's child, so the binding ends with the widget.
class LanguageChangeBinding final : public QObject {
 public:
  LanguageChangeBinding(QWidget* widget, std::function<void()> apply)
      : QObject(widget), apply_(std::move(apply)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LanguageChange && watched == parent()) apply_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> apply_;
};

}  // namespace

void onLanguageChange(QWidget* widget, std::function<void()> apply) {
  new LanguageChangeBinding(widget, std::move(apply));
}

void bindTexts(QWidget* widget, std::function<void()> apply) {
  apply();
  onLanguageChange(widget, std::move(apply));
}

}  // namespace ravureda

#include "moc_strings.cpp"
