// The passkey ceremonies, checked as a relying party checks them: the
// challenge is one the double issued for this ceremony (and is used once),
// the client data names the ceremony and the double's origin, the
// authenticator data is for the double's relying party id with the user
// present, an assertion's signature verifies with the registered public key
// and its counter moves forward. Any failure is a 400 with an "error" text.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QCborMap>
#include <QCborValue>
#include <QCryptographicHash>
#include <QtEndian>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

namespace fake_platform {

namespace {

const QString kCeremonyPasskeys = QStringLiteral("passkeys");
// Challenges that were issued and not yet used. Each record has the challenge text as its id, with
// the kind of ceremony and the user it was issued for.
const QString kChallenges = QStringLiteral("passkey_challenges");
// The relying party: the platform's web host; its origin is "https://" and it.
const QString kRpId = QStringLiteral("quelva.dz");
// Base64url without padding, the form WebAuthn uses for binary values in JSON.
constexpr QByteArray::Base64Options kUrl = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Accepts text with or without padding. Empty text gives empty bytes, which the length and format
// checks of the ceremonies then refuse.
QByteArray fromUrl(const std::string& text) { return QByteArray::fromBase64(QByteArray::fromStdString(text), QByteArray::Base64UrlEncoding); }
std::string toUrl(const QByteArray& bytes) { return bytes.toBase64(kUrl).toStdString(); }

Reply refused(const char* why) { return Reply::json(Json{{"error", why}}, 400); }

// Stores the challenge before returning it, so the finish route can find it. The 32 random bytes
// become 43 base64url characters, which serve as both the text sent and the record's id.
std::string issueChallenge(FakePlatform& p, const char* kind, const QString& userId) {
  QByteArray bytes(32, Qt::Uninitialized);
  RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
  const std::string challenge = toUrl(bytes);
  p.putRecord(kChallenges, Json{{"id", challenge}, {"kind", kind}, {"userId", userId.toStdString()}});
  return challenge;
}

// Takes the challenge out of the issued ones; null when it was not issued
// for this kind of ceremony.
Json takeChallenge(FakePlatform& p, const std::string& challenge, const char* kind) {
  if (!p.hasCollection(kChallenges)) return nullptr;
  // A reference to the live collection, so the erase below really removes the challenge from the
  // platform.
  Json& issued = p.mutableCollection(kChallenges);
  for (auto it = issued.begin(); it != issued.end(); ++it) {
    if (it->value("id", "") != challenge) continue;
    // Copied before the erase, which invalidates the iterator and the record behind it.
    Json found = *it;
    issued.erase(it);
    // By now the challenge is gone, so one presented to the wrong ceremony is spent too and cannot
    // be tried again at the right one.
    return found.value("kind", "") == kind ? found : Json();
  }
  return nullptr;
}

// The client data's checks; the challenge record on success.
Json checkClientData(FakePlatform& p, const QByteArray& clientData, const char* type, const char* kind,
                     const char** why) {
  // Parses with exceptions turned off: malformed text gives a discarded value, which is no object,
  // so it is refused below like client data of the wrong type.
  const Json data = Json::parse(clientData.toStdString(), nullptr, false);
  if (!data.is_object() || data.value("type", "") != type) {
    *why = "The client data is not for this ceremony";
    return nullptr;
  }
  if (data.value("origin", "") != "https://" + kRpId.toStdString()) {
    *why = "The origin is not the relying party's";
    return nullptr;
  }
  // Taken after the type and origin checks, so a failure in those leaves the challenge usable.
  // Each null result comes with a text in why, which the callers pass on as the reason.
  Json challenge = takeChallenge(p, data.value("challenge", ""), kind);
  if (challenge.is_null()) *why = "The challenge was not issued or was used already";
  return challenge;
}

// An authenticator puts this SHA-256 of the relying party id in the first 32 bytes of its data;
// both finish routes compare against it.
QByteArray rpIdHash() {
  return QCryptographicHash::hash(kRpId.toUtf8(), QCryptographicHash::Sha256);
}

// Lets a unique_ptr free the OpenSSL key on each way out of verifyEs256.
struct PkeyRelease {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// ES256 over `data` with the P-256 point (x, y).
bool verifyEs256(const QByteArray& x, const QByteArray& y, const QByteArray& data, const QByteArray& signature) {
  // The uncompressed form of a curve point: the byte 0x04, then X, then Y, so 1 + 32 + 32 = 65
  // bytes for P-256.
  const QByteArray point = QByteArray(1, '\x04') + x + y;
  OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
  OSSL_PARAM_BLD_push_utf8_string(build, OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0);
  OSSL_PARAM_BLD_push_octet_string(build, OSSL_PKEY_PARAM_PUB_KEY, point.constData(), size_t(point.size()));
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
  EVP_PKEY_CTX* from = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
  EVP_PKEY* raw = nullptr;
  // The steps stop at the first failure, which leaves raw null. The comparison with 1 matters,
  // because OpenSSL can report an error with a negative number, which would count as true.
  const bool built = from && EVP_PKEY_fromdata_init(from) == 1 &&
                     EVP_PKEY_fromdata(from, &raw, EVP_PKEY_PUBLIC_KEY, params) == 1;
  // Released before the result is looked at, so success and failure both free them. The finished
  // key does not depend on them.
  EVP_PKEY_CTX_free(from);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(build);
  std::unique_ptr<EVP_PKEY, PkeyRelease> key(raw);
  if (!built) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Hashes the data with SHA-256 and checks the signature in one call. OpenSSL expects the ECDSA
  // signature in DER form, as authenticators send it, not as a bare pair of numbers. A mismatch
  // and a malformed signature both end as false.
  const bool ok =
      ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
      EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}

// Issues a fresh bearer token for the user and returns it with the user's record. Both finish
// routes end here, so registering a passkey also gives a new token.
Json sessionFor(FakePlatform& p, const QString& userId) {
  const QString bearer = p.issueToken(userId);
  return Json{{"user", p.record(QStringLiteral("users"), userId)},
              {"token", Json{{"type", "bearer"}, {"name", nullptr}, {"token", bearer.toStdString()},
                             {"abilities", Json::array({"*"})}, {"lastUsedAt", nullptr}, {"expiresAt", nullptr}}}};
}

// Returns a reference into the object, or to a shared null when the member is missing, so nested
// lookups can be chained without checks. The object must outlive the result; the callers pass
// parts of the request, which does.
const Json& member(const Json& object, const char* key) {
  static const Json none;
  return object.is_object() && object.contains(key) ? object[key] : none;
}

// A missing member or one that is not text gives an empty string, so an incomplete answer reaches
// the checks and is refused instead of throwing.
std::string textAt(const Json& object, const char* key) {
  const Json& value = member(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

FAKE_PLATFORM_ROUTES(passkey_ceremonies) {
  FakePlatform* p = &platform;

  p->addRoute("POST", QStringLiteral("/v1/passkeys/register/start"), [p](const Request& r) {
    const QString userId = p->authenticatedUser(r).value_or(QString());
    const Json user = p->record(QStringLiteral("users"), userId);
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    // Lists the user's existing passkeys, so that an authenticator already holding one does not
    // register a second for the same account.
    Json exclude = Json::array();
    if (p->hasCollection(kCeremonyPasskeys))
      for (const Json& key : p->collection(kCeremonyPasskeys))
        if (key.value("userId", "") == userId.toStdString())
          exclude.push_back(Json{{"id", key.value("id", "")}, {"type", "public-key"}});
    // The challenge is tied to this user, which the finish route checks. The user id goes out in
    // base64url and returns as the user handle at sign-in. Algorithm -7 is ES256, the one
    // verifyEs256 can check, so no other is offered.
    return Reply::json(Json{
        {"challenge", issueChallenge(*p, "register", userId)},
        {"rp", Json{{"id", kRpId.toStdString()}, {"name", "Quelva"}}},
        {"user", Json{{"id", toUrl(userId.toUtf8())}, {"name", user.value("email", "")},
                      {"displayName", user.value("name", Json()).is_string() ? user["name"] : user["email"]}}},
        {"excludeCredentials", exclude},
        {"pubKeyCredParams", Json::array({Json{{"alg", -7}, {"type", "public-key"}}})},
        {"authenticatorSelection", Json{{"residentKey", "preferred"}, {"userVerification", "preferred"}}},
        {"timeout", 60000},
        {"attestation", "none"}});
  });

  p->addRoute("POST", QStringLiteral("/v1/passkeys/register/finish"), [p](const Request& r) {
    const QString userId = p->authenticatedUser(r).value_or(QString());
    if (p->record(QStringLiteral("users"), userId).is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    // There are two levels named "response": the outer one in the body is the credential with its
    // id, the inner one holds the authenticator's answer.
    const Json& credential = member(r.json, "response");
    const Json& answer = member(credential, "response");
    const char* why = nullptr;
    const Json challenge =
        checkClientData(*p, fromUrl(textAt(answer, "clientDataJSON")), "webauthn.create", "register", &why);
    if (challenge.is_null()) return refused(why);
    // Stops a challenge issued to one signed-in user from finishing the registration of another.
    if (challenge.value("userId", "") != userId.toStdString()) return refused("The challenge was issued to another user");
    // Bytes that are not valid CBOR give an empty map, whose missing "fmt" fails the next check.
    const QCborMap attestation = QCborValue::fromCbor(fromUrl(textAt(answer, "attestationObject"))).toMap();
    if (attestation.value(QStringLiteral("fmt")).toString() != QLatin1String("none"))
      return refused("Only attestation none is accepted");
    const QByteArray authData = attestation.value(QStringLiteral("authData")).toByteArray();
    // rpIdHash 32, flags 1, counter 4, AAGUID 16, id length 2, id, COSE key.
    if (authData.size() < 55 || authData.left(32) != rpIdHash()) return refused("The authenticator data is for another relying party");
    // The flags follow the 32 byte hash. Bit 0x01 says the user was present, 0x40 that a
    // credential is attached; 0x41 passes and 0x01 alone does not. User verification, bit 0x04, is
    // not demanded, in line with the "preferred" sent at the start.
    const quint8 flags = quint8(authData[32]);
    if (!(flags & 0x01) || !(flags & 0x40)) return refused("The user was not present or no credential was attested");
    // A big-endian length: the bytes 0x00 0x20 give 32, so the id fills offsets 55 to 86 and the
    // key starts at 87. A length past the end leaves no bytes for the key, and the key check below
    // refuses it.
    const int idLength = (quint8(authData[53]) << 8) | quint8(authData[54]);
    const QByteArray credentialId = authData.mid(55, idLength);
    const QCborMap cose = QCborValue::fromCbor(authData.mid(55 + idLength)).toMap();
    // COSE keys use numbered labels: 3 is the algorithm, -1 the curve, -2 and -3 the coordinates.
    const QByteArray x = cose.value(-2).toByteArray();
    const QByteArray y = cose.value(-3).toByteArray();
    // The exact sizes matter later, because verifyEs256 joins the coordinates without checking
    // them.
    if (cose.value(3).toInteger() != -7 || cose.value(-1).toInteger() != 1 || x.size() != 32 || y.size() != 32)
      return refused("The public key is not an ES256 key on P-256");
    // The id outside the attestation must equal the one inside the authenticator data; the stored
    // record uses the latter.
    if (toUrl(credentialId) != textAt(credential, "id")) return refused("The credential id does not match");
    const Json& deviceName = member(r.json, "deviceName");
    // Keeps what a later sign-in needs: the owner, both coordinates and the starting counter, read
    // as four big-endian bytes from offset 33.
    p->putRecord(kCeremonyPasskeys, Json{{"id", toUrl(credentialId)},
                                         {"userId", userId.toStdString()},
                                         {"deviceName", deviceName.is_string() ? deviceName : Json()},
                                         {"publicKeyX", toUrl(x)},
                                         {"publicKeyY", toUrl(y)},
                                         {"signCount", quint32(qFromBigEndian<quint32>(authData.constData() + 33))}});
    return Reply::json(sessionFor(*p, userId));
  });

  p->addRoute(
      "POST", QStringLiteral("/v1/passkeys/authenticate/start"),
      [p](const Request&) {
        // The challenge carries no user, because who is signing in is not known until a passkey
        // answers. For the same reason the route is public.
        return Reply::json(Json{{"challenge", issueChallenge(*p, "authenticate", QString())},
                                {"rpId", kRpId.toStdString()},
                                {"timeout", 60000},
                                {"userVerification", "preferred"}});
      },
      Access::Public);

  p->addRoute(
      "POST", QStringLiteral("/v1/passkeys/authenticate/finish"),
      [p](const Request& r) {
        const Json& credential = member(r.json, "response");
        const Json& answer = member(credential, "response");
        // The raw bytes are kept because the signature covers their hash; JSON written out again
        // could differ in spacing or order and would not verify.
        const QByteArray clientData = fromUrl(textAt(answer, "clientDataJSON"));
        const char* why = nullptr;
        // This uses up the challenge, so a failure in a later check means starting again with a
        // new one.
        if (checkClientData(*p, clientData, "webauthn.get", "authenticate", &why).is_null()) return refused(why);
        if (!p->hasCollection(kCeremonyPasskeys)) return refused("Unknown passkey");
        // Opened for writing, since the new counter is stored straight into the record found
        // below. The pointer to it stays valid as long as the collection is not resized.
        Json& keys = p->mutableCollection(kCeremonyPasskeys);
        Json* stored = nullptr;
        for (Json& key : keys)
          if (key.value("id", "") == textAt(credential, "id")) stored = &key;
        // A passkey record without a public key cannot be verified, so it is answered like an
        // unknown one.
        if (stored == nullptr || !stored->contains("publicKeyX")) return refused("Unknown passkey");
        const QByteArray authData = fromUrl(textAt(answer, "authenticatorData"));
        // 37 bytes are the hash of 32, the flags and the counter of 4, the least an assertion
        // carries; the reads at offsets 32 and 33 depend on it.
        if (authData.size() < 37 || authData.left(32) != rpIdHash())
          return refused("The authenticator data is for another relying party");
        if (!(quint8(authData[32]) & 0x01)) return refused("The user was not present");
        // The signature covers the authenticator data followed by the SHA-256 of the client data,
        // in that order, which ties the challenge and the origin to the signature.
        const QByteArray signed_ = authData + QCryptographicHash::hash(clientData, QCryptographicHash::Sha256);
        if (!verifyEs256(fromUrl(stored->value("publicKeyX", "")), fromUrl(stored->value("publicKeyY", "")), signed_,
                         fromUrl(textAt(answer, "signature"))))
          return refused("The signature does not verify");
        const quint32 counter = qFromBigEndian<quint32>(authData.constData() + 33);
        // With 5 stored, a counter of 6 passes and 5 is refused. Zero on both sides passes,
        // because authenticators without a counter always send 0.
        const quint32 last = stored->value("signCount", 0u);
        // A counter that does not move forward means a cloned authenticator.
        if ((counter != 0 || last != 0) && counter <= last) return refused("The signature counter went backwards");
        (*stored)["signCount"] = counter;
        const QString userId = QString::fromStdString(stored->value("userId", ""));
        // The handle is the user id given out at registration, so it must name the passkey's
        // owner. An answer without a handle is refused as well.
        if (fromUrl(textAt(answer, "userHandle")) != userId.toUtf8()) return refused("The user handle does not match");
        return Reply::json(sessionFor(*p, userId));
      },
      Access::Public);
}

}  // namespace fake_platform
