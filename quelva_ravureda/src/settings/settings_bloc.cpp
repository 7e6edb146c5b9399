/*
 * Turns settings events into new states and keeps locale, zoom and theme mode in the preferences
 * store. Construction queues the event that restores stored values; handle() then passes each
 * event to the coroutine or function for its kind. Theme, locale and zoom changes set the state
 * before they write, so a failed write is reported but leaves the new value in the state. After
 * each wait on the locale target, the handlers test `run` and stop if it no longer holds.
 */
#include "quelva_ravureda/src/settings/settings_bloc.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QFuture>

#include <cmath>
#include <exception>

namespace ravureda {

namespace keys = settings_preferences;

namespace {
// Zooms closer than this count as equal: 1.4 + 0.1 must match a stored 1.5.
constexpr double kZoomTolerance = 0.0001;

// Cycles system, light, dark and back to system; dark leaves the switch to reach the final return.
ThemeMode nextThemeMode(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::system: return ThemeMode::light;
    case ThemeMode::light: return ThemeMode::dark;
    case ThemeMode::dark: break;
  }
  return ThemeMode::system;
}
}  // namespace

// Compares exactly, so "AR" would give "en"; callers here pass a canonical code. Only the texts
// and formatting fall back: with a canonical "de" they use "en", while the state keeps "de".
QString textLocaleFor(const QString& languageCode) {
  if (languageCode == QLatin1String("ar")) return QStringLiteral("ar");
  if (languageCode == QLatin1String("fr")) return QStringLiteral("fr");
  return QStringLiteral("en");
}

SettingsBloc::SettingsBloc(const QString& localeCode, PreferencesStore& store, SettingsLocaleTarget& locales,
                           QObject* parent)
    : Bloc(SettingsState::initial(localeCode), EventOrder::inOrder, parent), store_(store), locales_(locales) {
  add(settings_event::Started{});
}

SettingsBloc::~SettingsBloc() = default;

void SettingsBloc::onFailure(const SettingsEvent& event, const std::exception& error) {
  qCWarning(lcApp).noquote() << "[SettingsBloc]" << toString(event) << "failed:" << error.what();
  emit errorOccurred(QString::fromUtf8(error.what()));
}

// The event is taken by value so that it lives in the coroutine's frame: the pointers from get_if
// stay valid across the waits below.
QCoro::Task<void> SettingsBloc::handle(SettingsEvent event, Run run) {
  using namespace settings_event;
  if (std::holds_alternative<Started>(event)) {
    co_await onStarted(run);
  } else if (const auto* theme = std::get_if<ThemeEvent>(&event)) {
    onTheme(run, theme->themeMode);
  } else if (std::holds_alternative<ToggleThemeMode>(event)) {
    // Worked out from the state at handling time, so two toggles from system give light, then
    // dark.
    onTheme(run, nextThemeMode(state().themeMode()));
  } else if (const auto* locale = std::get_if<SetLocale>(&event)) {
    co_await onSetLocale(run, locale->code);
  } else if (const auto* zoom = std::get_if<ZoomChanged>(&event)) {
    co_await onZoom(run, zoom->value);
  }
}

QCoro::Task<void> SettingsBloc::onStarted(Run run) {
  const std::optional<QString> storedLocale = store_.get(keys::kLocale);
  const std::optional<double> storedZoom = store_.get(keys::kZoom);
  const std::optional<QString> storedThemeMode = store_.get(keys::kThemeMode);

  SettingsState next = state();
  // Texts and formatting are switched only when the stored language differs from the one the state
  // started with.
  if (storedLocale && canonicalLanguageCode(*storedLocale) != next.localeCode()) {
    next = next.withLocaleCode(canonicalLanguageCode(*storedLocale));
    const QString textLocale = textLocaleFor(next.localeCode());
    co_await locales_.switchTexts(textLocale);
    if (!run) co_return;
    co_await locales_.switchFormatting(textLocale);
    if (!run) co_return;
  }
  if (storedZoom && *storedZoom != next.zoom()) next = next.withZoom(clampZoom(*storedZoom));
  if (storedThemeMode) next = next.withThemeMode(themeModeFromName(*storedThemeMode));
  // Whatever the current state is now (normally the initial one), the
  // restored values keep its kind.
  run.setState(next);
}

void SettingsBloc::onTheme(const Run& run, ThemeMode mode) {
  run.setState(SettingsState::theme(mode, state().localeCode(), state().zoom()));
  // Not waited for; a failure still reaches the start-up guard.
  store_.set(keys::kThemeMode, themeModeName(mode));
  store_.onWriteFailure(this, [this](const QString& reason) {
    qCWarning(lcApp).noquote() << "[SettingsBloc] the theme mode was not stored:" << reason;
    emit errorOccurred(reason);
  });
}

QCoro::Task<void> SettingsBloc::onSetLocale(Run run, QString code) {
  const QString canonical = canonicalLanguageCode(code);
  const QString textLocale = textLocaleFor(canonical);
  // Texts come before the state, so whatever redraws on the new locale already finds them
  // switched.
  co_await locales_.switchTexts(textLocale);
  if (!run) co_return;
  run.setState(SettingsState::locale(state().themeMode(), canonical, state().zoom()));
  co_await locales_.switchFormatting(textLocale);
  if (!run) co_return;
  // The file is written on a worker; a failure ends the handler here.
  store_.set(keys::kLocale, canonical);
  co_await store_.written();
}

QCoro::Task<void> SettingsBloc::onZoom(Run run, double value) {
  const double zoom = clampZoom(value);
  // Compared after clamping, so a step past the limit while already at it changes and writes
  // nothing.
  if (std::abs(zoom - state().zoom()) < kZoomTolerance) co_return;
  run.setState(state().withZoom(zoom));
  store_.set(keys::kZoom, zoom);
  co_await store_.written();
}

}  // namespace ravureda

#include "moc_settings_bloc.cpp"
