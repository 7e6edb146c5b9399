#pragma once
// The local-unlock state of the application root. The window starts unlocked
// and nothing locks it on its own; only the lock panel's button runs the
// unlock routine, which locks while it asks the service and unlocks on a pass.
// Where the service has neither biometrics nor device authentication (this
// desktop) the routine changes nothing.

#include <QCoro/QCoroTask>
#include <QObject>

namespace ravureda {

class LocalAuthService;

class LocalUnlock final : public QObject {
  Q_OBJECT

 public:
  // `service` outlives this object.
  explicit LocalUnlock(LocalAuthService& service, QObject* parent = nullptr);

  [[nodiscard]] bool isUnlocked() const { return unlocked_; }

  // Never fails: an error of the request is printed and leaves the window
  // unlocked. The reason shown is the lock message of the current locale.
  QCoro::Task<void> handleLocalAuth();

 signals:
  void unlockedChanged(bool unlocked);

 private:
  void setUnlocked(bool unlocked);

  LocalAuthService& service_;
  bool unlocked_ = true;
};

}  // namespace ravureda
