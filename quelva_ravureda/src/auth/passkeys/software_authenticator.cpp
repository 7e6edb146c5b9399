#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"

#include "modules/passkey_keys/passkey_keys_module.h"
#include "quelva/core/quelva_storage.h"
#include "quelva_ravureda/src/core/on_demand_module.h"

#include <QCborMap>
#include <QCborValue>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace ravureda {

namespace {

constexpr QByteArray::Base64Options kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// User present, user verified; attested credential data follows.
constexpr quint8 kFlagsAssertion = 0x01 | 0x04;
constexpr quint8 kFlagsCreation = 0x01 | 0x04 | 0x40;

QString toBase64Url(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64(kBase64Url)); }

}  // namespace

// Not in the anonymous namespace: the authenticator's coroutine frames,
// types with linkage, hold the stored passkeys.
namespace software_authenticator_detail {

// One stored passkey.
struct StoredCredential {
  QString id;  // base64url
  QString rpId;
  QString userHandle;  // as the server named the user
  QByteArray privateKeyPem;
  quint32 signCount = 0;
};

}  // namespace software_authenticator_detail

namespace {

using software_authenticator_detail::StoredCredential;

[[noreturn]] void cryptoFailure(const QString& step) {
  throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::other,
                                  QStringLiteral("the key operation failed (%1)").arg(step));
}

quelva_modules::PasskeyKeys& passkeyKeys() {
  auto* keys = onDemandModule<quelva_modules::PasskeyKeys>();
  if (keys == nullptr)
    throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::other,
                                    QStringLiteral("the key operations are not available (their module does not load)"));
  return *keys;
}

QByteArray randomBytes(int count) {
  QString failedStep;
  std::optional<QByteArray> bytes = passkeyKeys().randomBytes(count, failedStep);
  if (!bytes) cryptoFailure(failedStep);
  return std::move(*bytes);
}

QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256); }

QByteArray clientData(const char* type, const QString& challenge, const QString& rpId) {
  QJsonObject data;
  data.insert(QStringLiteral("type"), QLatin1String(type));
  data.insert(QStringLiteral("challenge"), challenge);
  data.insert(QStringLiteral("origin"), QStringLiteral("https://") + rpId);
  data.insert(QStringLiteral("crossOrigin"), false);
  return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

QByteArray counterBytes(quint32 counter) {
  QByteArray out(4, Qt::Uninitialized);
  qToBigEndian(counter, out.data());
  return out;
}

QList<StoredCredential> readCredentials(const std::optional<QString>& text) {
  QList<StoredCredential> out;
  if (!text) return out;
  for (const QJsonValue& value : QJsonDocument::fromJson(text->toUtf8()).array()) {
    const QJsonObject o = value.toObject();
    out.append({o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("rpId")).toString(),
                o.value(QStringLiteral("userHandle")).toString(),
                o.value(QStringLiteral("privateKey")).toString().toLatin1(),
                quint32(o.value(QStringLiteral("signCount")).toInteger())});
  }
  return out;
}

QString writeCredentials(const QList<StoredCredential>& credentials) {
  QJsonArray array;
  for (const StoredCredential& c : credentials) {
    QJsonObject o;
    o.insert(QStringLiteral("id"), c.id);
    o.insert(QStringLiteral("rpId"), c.rpId);
    o.insert(QStringLiteral("userHandle"), c.userHandle);
    o.insert(QStringLiteral("privateKey"), QString::fromLatin1(c.privateKeyPem));
    o.insert(QStringLiteral("signCount"), qint64(c.signCount));
    array.append(o);
  }
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace

SoftwareAuthenticator::SoftwareAuthenticator(std::shared_ptr<quelva::QuelvaStorage> storage)
    : storage_(std::move(storage)) {}

QCoro::Task<PasskeyCreation> SoftwareAuthenticator::createCredential(PasskeyCreationRequest request) {
  const std::shared_ptr<quelva::QuelvaStorage> storage = storage_;
  bool es256 = request.pubKeyCredParams.isEmpty();
  for (const auto& [alg, type] : request.pubKeyCredParams) es256 = es256 || alg == -7;
  if (!es256)
    throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::other,
                                    QStringLiteral("no supported public-key algorithm was offered"));
  auto read = storage->get(QString::fromLatin1(kStorageKey));
  QList<StoredCredential> credentials = readCredentials(co_await std::move(read));
  for (const PasskeyCredentialDescriptor& excluded : request.excludeCredentials)
    for (const StoredCredential& held : credentials)
      if (held.id == excluded.id)
        throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::other,
                                        QStringLiteral("a passkey of this device is already registered"));

  QString failedStep;
  std::optional<quelva_modules::PasskeyKeys::KeyPair> key = passkeyKeys().newP256Key(failedStep);
  if (!key) cryptoFailure(failedStep);
  const QByteArray& point = key->publicPoint;
  const QByteArray credentialId = randomBytes(16);
  QCborMap cose;
  cose.insert(1, 2);    // kty: EC2
  cose.insert(3, -7);   // alg: ES256
  cose.insert(-1, 1);   // crv: P-256
  cose.insert(-2, QCborValue(point.mid(1, 32)));
  cose.insert(-3, QCborValue(point.mid(33, 32)));
  QByteArray authData = sha256(request.rpId.toUtf8());
  authData.append(char(kFlagsCreation));
  authData.append(counterBytes(0));
  authData.append(QByteArray(16, '\0'));  // AAGUID: none
  authData.append(char((credentialId.size() >> 8) & 0xFF));
  authData.append(char(credentialId.size() & 0xFF));
  authData.append(credentialId);
  authData.append(cose.toCborValue().toCbor());
  QCborMap attestation;
  attestation.insert(QStringLiteral("fmt"), QStringLiteral("none"));
  attestation.insert(QStringLiteral("attStmt"), QCborMap());
  attestation.insert(QStringLiteral("authData"), QCborValue(authData));

  const QString id = toBase64Url(credentialId);
  credentials.append({id, request.rpId, request.userId, key->privateKeyPem, 0});
  auto write = storage->set(QString::fromLatin1(kStorageKey), writeCredentials(credentials));
  co_await std::move(write);
  PasskeyCreation creation{id, id, toBase64Url(clientData("webauthn.create", request.challenge, request.rpId)),
                           toBase64Url(attestation.toCborValue().toCbor())};
  co_return creation;
}

QCoro::Task<PasskeyAssertion> SoftwareAuthenticator::getAssertion(PasskeyAssertionRequest request) {
  const std::shared_ptr<quelva::QuelvaStorage> storage = storage_;
  auto read = storage->get(QString::fromLatin1(kStorageKey));
  QList<StoredCredential> credentials = readCredentials(co_await std::move(read));
  qsizetype chosen = -1;
  for (qsizetype i = credentials.size() - 1; i >= 0 && chosen < 0; --i) {
    if (credentials[i].rpId != request.rpId) continue;
    bool allowed = request.allowCredentials.isEmpty();
    for (const PasskeyCredentialDescriptor& d : request.allowCredentials) allowed = allowed || d.id == credentials[i].id;
    if (allowed) chosen = i;
  }
  if (chosen < 0)
    throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::noCredentials,
                                    QStringLiteral("No credential of this relying party on this device"));
  StoredCredential& credential = credentials[chosen];
  credential.signCount += 1;
  QByteArray authData = sha256(request.rpId.toUtf8());
  authData.append(char(kFlagsAssertion));
  authData.append(counterBytes(credential.signCount));
  const QByteArray data = clientData("webauthn.get", request.challenge, request.rpId);
  QString failedStep;
  const std::optional<QByteArray> signature =
      passkeyKeys().signSha256(credential.privateKeyPem, authData + sha256(data), failedStep);
  if (!signature) cryptoFailure(failedStep);
  const PasskeyAssertion assertion{credential.id,         credential.id,         toBase64Url(data),
                                   toBase64Url(authData), toBase64Url(*signature), credential.userHandle};
  // The counter moves on before the answer leaves, so a replay of it is refused.
  auto write = storage->set(QString::fromLatin1(kStorageKey), writeCredentials(credentials));
  co_await std::move(write);
  co_return assertion;
}

}  // namespace ravureda
