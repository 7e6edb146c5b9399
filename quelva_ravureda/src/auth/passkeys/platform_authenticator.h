#pragma once
// The passkey facility of the system, seen from the passkey ceremonies: it
// answers an assertion request (sign-in) or a creation request (a new
// passkey) for a relying party, acting as both the client (it writes the
// client data) and the authenticator. Byte values travel as base64url texts,
// as the server sends and expects them.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <string>

namespace ravureda {

struct PasskeyCredentialDescriptor {
  QString id;
  QString type;
  QStringList transports;
};

struct PasskeyAssertionRequest {
  QString rpId;
  QString challenge;
  std::optional<qint64> timeout;
  std::optional<QString> userVerification;
  QList<PasskeyCredentialDescriptor> allowCredentials;
  QString mediation = QStringLiteral("optional");
  bool preferImmediatelyAvailableCredentials = true;
};

struct PasskeyAssertion {
  QString id;
  QString rawId;
  QString clientDataJSON;
  QString authenticatorData;
  QString signature;
  QString userHandle;
};

struct PasskeyAuthenticatorSelection {
  std::optional<QString> authenticatorAttachment;
  bool requireResidentKey = false;
  QString residentKey;  // "required" or "preferred"
  QString userVerification;
};

struct PasskeyCreationRequest {
  QString challenge;
  QString rpId;
  QString rpName;
  QString userId;
  QString userName;
  QString userDisplayName;
  QList<PasskeyCredentialDescriptor> excludeCredentials;
  // (alg, type) pairs, for example (-7, "public-key").
  QList<std::pair<qint64, QString>> pubKeyCredParams;
  std::optional<PasskeyAuthenticatorSelection> authenticatorSelection;
  std::optional<qint64> timeout;
  std::optional<QString> attestation;
};

struct PasskeyCreation {
  QString id;
  QString rawId;
  QString clientDataJSON;
  QString attestationObject;
};

// A refusal of the authenticator. noCredentials: it holds no passkey of the
// relying party (or none of the allowed ones).
class PasskeyAuthenticatorError : public std::exception {
 public:
  enum class Kind { noCredentials, other };
  PasskeyAuthenticatorError(Kind kind, QString message)
      : kind_(kind), message_(std::move(message)), what_(message_.toStdString()) {}
  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] const QString& message() const { return message_; }
  [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

 private:
  Kind kind_;
  QString message_;
  std::string what_;
};

class PlatformAuthenticator {
 public:
  virtual ~PlatformAuthenticator() = default;
  // Whether it can authenticate on this machine.
  [[nodiscard]] virtual bool isSupported() const = 0;
  // Throw PasskeyAuthenticatorError on a refusal.
  virtual QCoro::Task<PasskeyAssertion> getAssertion(PasskeyAssertionRequest request) = 0;
  virtual QCoro::Task<PasskeyCreation> createCredential(PasskeyCreationRequest request) = 0;
};

}  // namespace ravureda
