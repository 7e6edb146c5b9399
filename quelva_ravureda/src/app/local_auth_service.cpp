/*
 * Answers both capability questions with no and turns a request into a failed task, all through
 * one shared service object.
 */
#include "quelva_ravureda/src/app/local_auth_service.h"

#include <stdexcept>

namespace ravureda {

QCoro::Task<bool> UnavailableLocalAuthService::canCheckBiometrics() { co_return false; }

QCoro::Task<bool> UnavailableLocalAuthService::isDeviceSupported() { co_return false; }

QCoro::Task<bool> UnavailableLocalAuthService::authenticate(QString, LocalAuthOptions) {
  // The co_return below makes this a coroutine, so the exception surfaces where the caller awaits.
  throw std::runtime_error("local authentication is not available on this platform");
  co_return false;
}

LocalAuthService& localAuthService() {
  static UnavailableLocalAuthService* service = new UnavailableLocalAuthService;  // lives until the process ends
  return *service;
}

}  // namespace ravureda
