#include "quelva_ravureda/src/settings/settings_bloc.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"

#include <QDebug>
#include <QTimer>

#include <cmath>
#include <exception>

namespace ravureda {

namespace keys = settings_preferences;

namespace {
// Zooms closer than this count as equal: 1.4 + 0.1 must match a stored 1.5.
constexpr double kZoomTolerance = 0.0001;

ThemeMode nextThemeMode(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::system: return ThemeMode::light;
    case ThemeMode::light: return ThemeMode::dark;
    case ThemeMode::dark: break;
  }
  return ThemeMode::system;
}
}  // namespace

QString textLocaleFor(const QString& languageCode) {
  if (languageCode == QLatin1String("ar")) return QStringLiteral("ar");
  if (languageCode == QLatin1String("fr")) return QStringLiteral("fr");
  return QStringLiteral("en");
}

SettingsBloc::SettingsBloc(const QString& localeCode, PreferencesStore& store, SettingsLocaleTarget& locales,
                           QObject* parent)
    : QObject(parent), store_(store), locales_(locales), state_(SettingsState::initial(localeCode)) {
  add(settings_event::Started{});
}

SettingsBloc::~SettingsBloc() { *alive_ = false; }

void SettingsBloc::add(SettingsEvent event) {
  pending_.push_back(std::move(event));
  if (draining_) return;
  draining_ = true;
  // Always a later turn, so whoever created the holder can connect to it
  // before the first restored state is emitted.
  QTimer::singleShot(0, this, [this] { drain(); });
}

QCoro::Task<void> SettingsBloc::drain() {
  const std::shared_ptr<bool> alive = alive_;
  while (*alive && !pending_.empty()) {
    const SettingsEvent event = std::move(pending_.front());
    pending_.pop_front();
    try {
      co_await handle(event);
    } catch (const std::exception& error) {
      if (!*alive) co_return;
      qCWarning(lcApp).noquote() << "[SettingsBloc]" << toString(event) << "failed:" << error.what();
      emit errorOccurred(QString::fromUtf8(error.what()));
    }
  }
  if (*alive) draining_ = false;
}

QCoro::Task<void> SettingsBloc::handle(const SettingsEvent& event) {
  using namespace settings_event;
  if (std::holds_alternative<Started>(event)) {
    co_await onStarted();
  } else if (const auto* theme = std::get_if<ThemeEvent>(&event)) {
    onTheme(theme->themeMode);
  } else if (std::holds_alternative<ToggleThemeMode>(event)) {
    onTheme(nextThemeMode(state_.themeMode()));
  } else if (const auto* locale = std::get_if<SetLocale>(&event)) {
    co_await onSetLocale(locale->code);
  } else if (const auto* zoom = std::get_if<ZoomChanged>(&event)) {
    onZoom(zoom->value);
  }
}

QCoro::Task<void> SettingsBloc::onStarted() {
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<QString> storedLocale = store_.get(keys::kLocale);
  const std::optional<double> storedZoom = store_.get(keys::kZoom);
  const std::optional<QString> storedThemeMode = store_.get(keys::kThemeMode);

  SettingsState next = state_;
  if (storedLocale && canonicalLanguageCode(*storedLocale) != next.localeCode()) {
    next = next.withLocaleCode(canonicalLanguageCode(*storedLocale));
    const QString textLocale = textLocaleFor(next.localeCode());
    co_await locales_.switchTexts(textLocale);
    if (!*alive) co_return;
    co_await locales_.switchFormatting(textLocale);
    if (!*alive) co_return;
  }
  if (storedZoom && *storedZoom != next.zoom()) next = next.withZoom(clampZoom(*storedZoom));
  if (storedThemeMode) next = next.withThemeMode(themeModeFromName(*storedThemeMode));
  // Whatever the current state is now (normally the initial one), the
  // restored values keep its kind.
  emitState(next);
}

void SettingsBloc::onTheme(ThemeMode mode) {
  emitState(SettingsState::theme(mode, state_.localeCode(), state_.zoom()));
  store_.set(keys::kThemeMode, themeModeName(mode));
}

QCoro::Task<void> SettingsBloc::onSetLocale(QString code) {
  const std::shared_ptr<bool> alive = alive_;
  const QString canonical = canonicalLanguageCode(code);
  const QString textLocale = textLocaleFor(canonical);
  co_await locales_.switchTexts(textLocale);
  if (!*alive) co_return;
  emitState(SettingsState::locale(state_.themeMode(), canonical, state_.zoom()));
  co_await locales_.switchFormatting(textLocale);
  if (!*alive) co_return;
  store_.set(keys::kLocale, canonical);
}

void SettingsBloc::onZoom(double value) {
  const double zoom = clampZoom(value);
  if (std::abs(zoom - state_.zoom()) < kZoomTolerance) return;
  emitState(state_.withZoom(zoom));
  store_.set(keys::kZoom, zoom);
}

void SettingsBloc::emitState(const SettingsState& next) {
  if (next == state_) return;
  state_ = next;
  emit stateChanged(state_);
}

}  // namespace ravureda
