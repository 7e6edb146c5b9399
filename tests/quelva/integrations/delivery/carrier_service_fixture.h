#pragma once
// Carrier service tests: the process's platform client initialised and
// signed in as the sample merchant over a fresh test double, so that sends
// go through the double's carrier routes and attach writes the double's
// orders as the app does.

#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "tests/support/async_helpers.h"
#include "tests/support/clock_steps.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "timing/test_clock.h"

#include <chrono>
#include <exception>
#include <optional>

namespace test_support {

class CarrierServiceTest : public FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    auto& qv = quelva::qv();
    qv.setRealtimeBaseUrl(hostUrl());
    const quelva::PushTokenGetter noPushToken = []() -> QCoro::Task<std::optional<QString>> {
      co_return std::nullopt;
    };
    runTask(qv.init(apiBaseUrl(), nullptr, noPushToken, signedInStorage()));
    server().clearRequests();
  }

  // The order as the double holds it now.
  [[nodiscard]] quelva::Order storedOrder(const QString& id) {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), id)));
  }
  // A sample order of the merchant's first store, with its metadata replaced.
  [[nodiscard]] quelva::Order sampleOrder(const QString& id, const quelva::Json& metadata = quelva::Json::object()) {
    fake_platform::Json record = server().record(QStringLiteral("orders"), id);
    record["metadata"] = metadata.raw();
    server().putRecord(QStringLiteral("orders"), record);
    return storedOrder(id);
  }
  [[nodiscard]] static quelva::Json parse(const char* json) { return quelva::Json::parse(QByteArray(json)); }
  // The parcels the double created for `carrier`.
  [[nodiscard]] int parcelCount(const char* carrier) {
    int count = 0;
    for (const auto& parcel : server().collection(QStringLiteral("carrier_parcels")))
      if (parcel.value("carrier", "") == carrier) ++count;
    return count;
  }
  // A send that the carrier answers late (holdCarrierReplies), run on
  // `clock` (the process clock since before `task` began) until it ends:
  // how long the send was to wait once the carrier held `parcels` parcels of
  // `carrier`, and how it ended.
  struct HeldSend {
    std::optional<std::chrono::milliseconds> waited;
    std::exception_ptr failure;
  };
  template <typename T>
  HeldSend runHeldSend(timing::TestClock& clock, QCoro::Task<T> task, const char* carrier, int parcels) {
    PendingTask<T> pending(std::move(task));
    HeldSend held;
    if (!waitUntil([&] { return parcelCount(carrier) >= parcels || pending.done(); })) return held;
    if (const auto due = clock.nextDue()) held.waited = std::chrono::duration_cast<std::chrono::milliseconds>(*due);
    // A second at a time: the start of the answer lands first however late
    // the network thread gives it, and moves the time-out on.
    advanceInSteps(clock, [&] { return pending.done(); }, std::chrono::seconds(1), 200);
    held.failure = pending.error();
    return held;
  }
  // The last request's body to `path` (under "/v1").
  [[nodiscard]] quelva::Json lastBody(const char* method, const QString& path) {
    const auto request = server().lastRequest(method, QStringLiteral("/v1") + path);
    return request ? quelva::Json(request->json) : quelva::Json();
  }

  static inline const QString kStore = QStringLiteral("sto_atlas01");
};

}  // namespace test_support
