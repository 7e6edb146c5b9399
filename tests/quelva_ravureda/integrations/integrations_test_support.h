#pragma once
// The platform client signed in as the sample merchant over a fresh test
// double, and the application's stores holder over it with a store open,
// for the carrier settings' tests.

#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <memory>

namespace ravureda::integrations_testing {

using stores_testing::kAtlas;
using stores_testing::kSahel;

class SignedInStoreTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    holder = std::make_unique<ReravuzaStoresBloc>(quelva::qv());
  }
  void TearDown() override {
    holder.reset();
    FreshQuelvaTest::TearDown();
  }

  // Changes the stored store with `edit`, then opens it in the holder.
  template <typename Edit>
  void openStore(const QString& id, Edit edit) {
    fake_platform::Json record = server().record(fake_platform::FakePlatform::kStores, id);
    edit(record);
    server().putRecord(fake_platform::FakePlatform::kStores, record);
    openStore(id);
  }
  void openStore(const QString& id) {
    holder->add(stores_event::Find{id});
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return !holder->isBusy() && holder->state().store && holder->state().store->id == id; }));
    server().clearRequests();
  }
  [[nodiscard]] fake_platform::Json stored(const QString& id) {
    return server().record(fake_platform::FakePlatform::kStores, id);
  }

  std::unique_ptr<ReravuzaStoresBloc> holder;
};

}  // namespace ravureda::integrations_testing
