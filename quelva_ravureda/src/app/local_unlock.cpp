/*
 * Works out whether the service can authenticate at all, and only then locks, asks the user and
 * takes the answer as the new state. Listeners follow that state through the change signal.
 */
#include "quelva_ravureda/src/app/local_unlock.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/main_log.h"

#include <QPointer>

namespace ravureda {

LocalUnlock::LocalUnlock(LocalAuthService& service, QObject* parent) : QObject(parent), service_(service) {}

void LocalUnlock::setUnlocked(bool unlocked) {
  unlocked_ = unlocked;
  // Emitted even when the value stays the same, so an error before the lock signals true twice
  // over for listeners.
  emit unlockedChanged(unlocked_);
}

QCoro::Task<void> LocalUnlock::handleLocalAuth() {
  // The object may be destroyed during an await; no member is touched after one until this pointer
  // is checked.
  QPointer<LocalUnlock> self(this);
  try {
    bool possible = co_await service_.canCheckBiometrics();
    if (!self) co_return;
    if (!possible) {
      possible = co_await service_.isDeviceSupported();
      if (!self) co_return;
    }
    if (!possible) co_return;
    setUnlocked(false);
    const QString reason = LocaleSettings::instance().currentTranslations().app().general().useLocalAuthenticationHide();
    const bool passed = co_await service_.authenticate(reason, LocalAuthOptions{});
    if (!self) co_return;
    setUnlocked(passed);
  } catch (const std::exception& error) {
    if (!self) co_return;
    setUnlocked(true);
    mainPrint(QStringLiteral("Authentication error: ") + QString::fromUtf8(error.what()));
  } catch (...) {
    if (!self) co_return;
    setUnlocked(true);
    mainPrint(QStringLiteral("Authentication error: ") + currentExceptionText());
  }
}

}  // namespace ravureda

#include "moc_local_unlock.cpp"
