#pragma once
// Local (biometric or device-credential) authentication. This desktop has no
// such facility: the process-wide service says so, and the application root
// therefore never locks the window.

#include <QCoro/QCoroTask>
#include <QString>

namespace ravureda {

struct LocalAuthOptions {
  bool biometricOnly = false;        // the device's own credential is accepted too
  bool useErrorDialogs = true;       // the system shows its own error dialogs
  bool stickyAuth = false;           // not kept alive while the app is in the background
  bool sensitiveTransaction = true;
};

class LocalAuthService {
 public:
  virtual ~LocalAuthService() = default;
  virtual QCoro::Task<bool> canCheckBiometrics() = 0;
  virtual QCoro::Task<bool> isDeviceSupported() = 0;
  // True when the user passed, false when refused or cancelled; throws when
  // the request itself fails.
  virtual QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) = 0;
};

// The stand-in of this platform: neither biometrics nor device authentication
// is available, and a request fails with "not available".
class UnavailableLocalAuthService final : public LocalAuthService {
 public:
  QCoro::Task<bool> canCheckBiometrics() override;
  QCoro::Task<bool> isDeviceSupported() override;
  QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) override;
};

// The process-wide service, created on first use.
[[nodiscard]] LocalAuthService& localAuthService();

}  // namespace ravureda
