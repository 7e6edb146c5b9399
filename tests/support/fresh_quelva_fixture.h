#pragma once
// A fixture for tests of the process-wide platform client (qv()): each test
// gets a fresh, uninitialised client over its own test double, so the whole
// test program runs in one process as well as one test per process. Only
// for test programs that link the quelva library.

#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva.h"
#include "quelva/users/user_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <memory>

namespace test_support {

class FreshQuelvaTest : public FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    quelva::Quelva::replaceInstanceForTesting();
  }
  // The used client goes while its test double still answers.
  void TearDown() override {
    quelva::Quelva::replaceInstanceForTesting();
    FakePlatformTest::TearDown();
  }

  // Session storage holding the sample merchant's session, as a previous
  // run would have left it: init restores it and checks it with the double.
  [[nodiscard]] std::shared_ptr<quelva::InMemoryQuelvaStorage> signedInStorage() {
    using quelva::UserRepository;
    const QString token = sampleMerchantToken();
    const quelva::Json user(server().record(QStringLiteral("users"), kSampleMerchantId));
    auto storage = std::make_shared<quelva::InMemoryQuelvaStorage>();
    runTask(storage->set(QString::fromLatin1(UserRepository::kTokenKey), token));
    runTask(storage->set(QString::fromLatin1(UserRepository::kUserKey), user.dumpString()));
    runTask(storage->set(QString::fromLatin1(UserRepository::kTokenDataKey),
                         QStringLiteral(R"({"type":"bearer","token":"%1","abilities":["*"]})").arg(token)));
    return storage;
  }
};

}  // namespace test_support
