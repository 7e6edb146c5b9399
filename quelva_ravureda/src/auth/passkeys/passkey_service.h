#pragma once
// The two passkey ceremonies against the platform's passkey endpoints:
// sign-in (an assertion) and registration (a new passkey for the signed-in
// account, whose requests carry the client's bearer token). Neither stores
// the session the platform answers with; the callers decide.

#include "quelva_ravureda/src/auth/passkeys/platform_authenticator.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <string>

namespace quelva {
class HttpClient;
class Json;
struct AuthResponse;
}

namespace ravureda {

// A refusal that the service words itself (see the message table).
class PasskeyServiceError : public std::exception {
 public:
  explicit PasskeyServiceError(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}
  [[nodiscard]] const QString& message() const { return message_; }
  [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString message_;
  std::string what_;
};

class PasskeyService {
 public:
  // Both outlive the service.
  PasskeyService(quelva::HttpClient& client, PlatformAuthenticator& authenticator);

  [[nodiscard]] bool isSupported() const;
  QCoro::Task<quelva::Json> startAuthentication();
  QCoro::Task<quelva::AuthResponse> authenticate();
  QCoro::Task<quelva::Json> startRegistration(std::optional<QString> deviceName);
  QCoro::Task<quelva::AuthResponse> registerPasskey(std::optional<QString> deviceName);

  // The request the authenticator gets from a start reply; exposed for tests.
  [[nodiscard]] static PasskeyCreationRequest creationRequest(const quelva::Json& options);
  [[nodiscard]] static PasskeyAssertionRequest assertionRequest(const quelva::Json& options);

 private:
  quelva::HttpClient& client_;
  PlatformAuthenticator& authenticator_;
};

}  // namespace ravureda
