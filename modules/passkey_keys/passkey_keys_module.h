#pragma once
// The software passkeys' key operations: P-256 keys made, exported as PEM
// and used for ES256 signatures through OpenSSL, in a module loaded when a
// passkey is first made or used.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quelva_modules {

class PasskeyKeys {
 public:
  static constexpr const char* kModuleName = "quelva_passkey_keys";
  static constexpr int kVersion = 1;

  struct KeyPair {
    QByteArray privateKeyPem;
    // The uncompressed point 0x04 || x || y.
    QByteArray publicPoint;
  };

  virtual ~PasskeyKeys() = default;
  // Each answers nothing when OpenSSL fails, and names the step that failed
  // in `failedStep` ("key generation", "key export", "public key",
  // "key import", "signature", "random").
  virtual std::optional<KeyPair> newP256Key(QString& failedStep) = 0;
  // ECDSA over SHA-256 of `data` with the PEM private key, DER-encoded.
  virtual std::optional<QByteArray> signSha256(const QByteArray& privateKeyPem, const QByteArray& data,
                                               QString& failedStep) = 0;
  virtual std::optional<QByteArray> randomBytes(int count, QString& failedStep) = 0;
};

}  // namespace quelva_modules
