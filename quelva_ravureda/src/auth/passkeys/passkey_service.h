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
  // noCredentials: this computer holds no passkey for the platform;
  // platform: the platform refused, `platformText` holds its own words when it
  // gave some; device: the authenticator failed (its message is for the log).
  enum class Kind { noCredentials, platform, device };

  explicit PasskeyServiceError(QString message, Kind kind = Kind::device, QString platformText = {})
      : message_(std::move(message)), what_(message_.toStdString()), kind_(kind), platformText_(std::move(platformText)) {}
  [[nodiscard]] const QString& message() const { return message_; }
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const QString& platformText() const noexcept { return platformText_; }
  [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString message_;
  std::string what_;
  Kind kind_;
  QString platformText_;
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
