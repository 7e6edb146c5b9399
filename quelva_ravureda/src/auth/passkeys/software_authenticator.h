#pragma once
// The passkey authenticator of this desktop build, where the system offers
// none: P-256 keys made and used through OpenSSL (a module loaded on first
// use), kept with their relying party, user handle and signature counter in
// the session's credential store (never in a plain file). Creation answers
// with attestation "none"; assertions are ES256 signatures over the
// authenticator data and the hash of the client data. Acting as the client
// too, it names the origin "https://" followed by the relying party id.

#include "quelva_ravureda/src/auth/passkeys/platform_authenticator.h"

#include <memory>

namespace quelva {
class QuelvaStorage;
}

namespace ravureda {

class SoftwareAuthenticator final : public PlatformAuthenticator {
 public:
  static constexpr const char* kStorageKey = "passkeys.software.credentials";

  explicit SoftwareAuthenticator(std::shared_ptr<quelva::QuelvaStorage> storage);

  [[nodiscard]] bool isSupported() const override { return storage_ != nullptr; }
  QCoro::Task<PasskeyAssertion> getAssertion(PasskeyAssertionRequest request) override;
  QCoro::Task<PasskeyCreation> createCredential(PasskeyCreationRequest request) override;

 private:
  std::shared_ptr<quelva::QuelvaStorage> storage_;
};

}  // namespace ravureda
