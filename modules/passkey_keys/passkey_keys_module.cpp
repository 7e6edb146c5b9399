/*
 * Makes P-256 keys, signs with them and draws random bytes through OpenSSL, keeping no key between
 * calls. A new key leaves as PEM text and a public point; signing takes the PEM back and parses it
 * afresh each time. OpenSSL objects that need freeing sit in a unique_ptr with the matching free
 * function, so early returns release them.
 */
#include "modules/passkey_keys/passkey_keys_module.h"

#include "modules/module_entry.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <memory>

namespace quelva_modules {

namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::optional<QByteArray> privateKeyPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  // The null cipher writes the key without a passphrase, so readPrivateKey can parse it without
  // asking for one.
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return std::nullopt;
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  // data points into the BIO's own memory; the copy is made before the BIO is freed on return.
  return QByteArray(data, qsizetype(size));
}

std::optional<QByteArray> publicPoint(EVP_PKEY* key) {
  // One prefix byte and two 32-byte coordinates: 1 + 32 + 32 = 65. A compressed point, 33 bytes
  // starting with 0x02 or 0x03, is refused below.
  unsigned char buffer[65];
  size_t size = 0;
  if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, buffer, sizeof buffer, &size) != 1 ||
      size != sizeof buffer || buffer[0] != 0x04)
    return std::nullopt;
  return QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
}

Pkey readPrivateKey(const QByteArray& pem) {
  // The BIO reads the caller's bytes in place, so pem must outlive it.
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
  return Pkey(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

class OpenSslPasskeyKeys final : public PasskeyKeys {
 public:
  std::optional<KeyPair> newP256Key(QString& failedStep) override {
    const Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key) return fail(failedStep, "key generation");
    std::optional<QByteArray> pem = privateKeyPem(key.get());
    if (!pem) return fail(failedStep, "key export");
    std::optional<QByteArray> point = publicPoint(key.get());
    if (!point) return fail(failedStep, "public key");
    return KeyPair{std::move(*pem), std::move(*point)};
  }

  std::optional<QByteArray> signSha256(const QByteArray& pem, const QByteArray& data, QString& failedStep) override {
    const Pkey key = readPrivateKey(pem);
    if (!key) return fail(failedStep, "key import");
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // With a null buffer, EVP_DigestSign only reports the largest possible size. DER signatures
    // vary in length: for P-256 that is 72 bytes, and a signature of 70 is trimmed by the resize
    // below.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, bytes, size_t(data.size())) != 1)
      return fail(failedStep, "signature");
    QByteArray signature(qsizetype(size), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                       size_t(data.size())) != 1)
      return fail(failedStep, "signature");
    signature.resize(qsizetype(size));
    return signature;
  }

  std::optional<QByteArray> randomBytes(int count, QString& failedStep) override {
    QByteArray bytes(count, Qt::Uninitialized);
    // On failure the uninitialised buffer is discarded, never returned.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) return fail(failedStep, "random");
    return bytes;
  }

 private:
  static std::nullopt_t fail(QString& failedStep, const char* step) {
    failedStep = QString::fromLatin1(step);
    return std::nullopt;
  }
};

}  // namespace

}  // namespace quelva_modules

QUELVA_MODULE_ENTRY(quelva_modules::PasskeyKeys, quelva_modules::OpenSslPasskeyKeys)
