/*
 * Builds a ReravuzaStoresBloc on an HTTP client that talks to the fake platform, and records each
 * state it signals. A test calls send with an event, which waits until the bloc is idle, then
 * checks the state, the recorded statuses or the number of requests the server received. The
 * objects form a chain in which later ones are built from earlier ones, so setup and teardown run
 * in opposite orders.
 */
#pragma once
// The stores holder over its own repositories, signed in as the sample
// merchant of a fresh test double, for the stores tests.

#include "quelva/core/http_client.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <QUrl>

#include <memory>
#include <vector>

namespace ravureda::stores_testing {

inline const QString kAtlas = QStringLiteral("sto_atlas01");
inline const QString kSahel = QStringLiteral("sto_sahel02");
inline const QString kConfirmer = QStringLiteral("usr_confirmer01");

class StoresHolderTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http->setHeader("Authorization", sampleMerchantBearer());
    stores = std::make_unique<quelva::StoreRepository>(*http);
    saver = std::make_unique<IntegrationSaver>(*stores);
    shippingMethods = std::make_unique<quelva::ShippingMethodRepository>(*http);
    // The id is read through the lambda at each call, so a test can change or clear userId after
    // SetUp and the bloc sees it.
    bloc = std::make_unique<ReravuzaStoresBloc>(*stores, *shippingMethods, [this] { return userId; });
    // The state before the first signal is not in states; entries start with the first change.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [this] { states.push_back(bloc->state()); });
  }
  void TearDown() override {
    bloc.reset();
    shippingMethods.reset();
    saver.reset();
    stores.reset();
    http.reset();
    FakePlatformTest::TearDown();
  }

  // Adds the event and waits until the holder has handled everything.
  void send(ReravuzaStoresEvent event) {
    bloc->add(std::move(event));
    settle();
  }
  // On a timeout ASSERT_TRUE leaves only this method: the failure is recorded, but the calling
  // test goes on.
  void settle() { ASSERT_TRUE(test_support::waitUntil([&] { return !bloc->isBusy(); })); }
  [[nodiscard]] const ReravuzaStoresState& state() const { return bloc->state(); }
  [[nodiscard]] qsizetype requestCount(const QByteArray& method, const QString& path) {
    return server().requests(method, path).size();
  }
  [[nodiscard]] QList<ReravuzaStoresStatus> statuses() const {
    QList<ReravuzaStoresStatus> out;
    for (const ReravuzaStoresState& s : states) out.append(s.status);
    return out;
  }

  std::optional<QString> userId = kSampleMerchantId;
  std::unique_ptr<quelva::HttpClient> http;
  std::unique_ptr<quelva::StoreRepository> stores;
  // The stores' one writer, over `stores`.
  std::unique_ptr<IntegrationSaver> saver;
  std::unique_ptr<quelva::ShippingMethodRepository> shippingMethods;
  std::unique_ptr<ReravuzaStoresBloc> bloc;
  std::vector<ReravuzaStoresState> states;
};

}  // namespace ravureda::stores_testing
