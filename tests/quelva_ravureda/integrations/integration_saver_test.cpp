#include "quelva_ravureda/src/integrations/integration_saver.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/support/async_helpers.h"
#include "tests/support/sample_stores.h"

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using stores_testing::kAtlas;
using stores_testing::kSahel;
using test_support::runTask;

// Starts `task` without waiting for it; the outcome fills in when it ends.
template <typename T>
struct Started {
  std::shared_ptr<test_support::detail::TaskOutcome<T>> outcome;
  QCoro::Task<void> driver;
  [[nodiscard]] bool done() const { return outcome->done; }
  [[nodiscard]] bool failed() const { return bool(outcome->error); }
};
template <typename T>
std::unique_ptr<Started<T>> start(QCoro::Task<T> task) {
  auto outcome = std::make_shared<test_support::detail::TaskOutcome<T>>();
  auto driver = test_support::detail::drive<T>(std::move(task), outcome);
  return std::make_unique<Started<T>>(Started<T>{outcome, std::move(driver)});
}

class IntegrationSaverTest : public stores_testing::StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    // The first store before it connected any carrier.
    test_support::dropStoreCarriers(server(), stores_testing::kAtlas);
    saver = std::make_unique<IntegrationSaver>(*stores);
  }
  void TearDown() override {
    saver.reset();
    StoresHolderTest::TearDown();
  }
  [[nodiscard]] fake_platform::Json storedIntegrations(const QString& id) {
    return server().record(fake_platform::FakePlatform::kStores, id).value("integrations", fake_platform::Json());
  }
  [[nodiscard]] QList<fake_platform::Request> puts(const QString& id) {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + id);
  }

  std::unique_ptr<IntegrationSaver> saver;
};

quelva::ProcolisDeliveryIntegration procolisEntry() {
  quelva::ProcolisDeliveryIntegration entry;
  entry.key = QStringLiteral("pk");
  entry.token = QStringLiteral("pt");
  return entry;
}

quelva::NoestDeliveryIntegration noestEntry() {
  quelva::NoestDeliveryIntegration entry;
  entry.guid = QStringLiteral("ng");
  entry.token = QStringLiteral("nt");
  return entry;
}

// Two saves asked back to back, neither awaited before the other starts:
// the second must be built from the store the first left, or it would send
// "integrations" without the first one's entry and remove it.
TEST_F(IntegrationSaverTest, SavesCloseTogetherKeepEachOthersEntries) {
  auto procolis = start(saver->saveIntegrations(
      kAtlas, [](quelva::StoreIntegrations& all) { all.procolis = procolisEntry(); }));
  auto noest = start(
      saver->saveIntegrations(kAtlas, [](quelva::StoreIntegrations& all) { all.noest = noestEntry(); }));
  EXPECT_TRUE(saver->isSaving(kAtlas));
  ASSERT_TRUE(test_support::waitUntil([&] { return procolis->done() && noest->done(); }));
  ASSERT_FALSE(procolis->failed());
  ASSERT_FALSE(noest->failed());
  EXPECT_FALSE(saver->isSaving(kAtlas));

  const fake_platform::Json stored = storedIntegrations(kAtlas);
  EXPECT_EQ(stored["procolis"]["key"], "pk");
  EXPECT_EQ(stored["noest"]["guid"], "ng");
  // In turn: the second save re-read the store after the first one's reply.
  const QList<fake_platform::Request> log = server().requests();
  QList<QByteArray> order;
  for (const fake_platform::Request& r : log)
    if (r.path == QStringLiteral("/v1/stores/") + kAtlas) order.append(r.method);
  EXPECT_EQ(order, (QList<QByteArray>{"GET", "PUT", "GET", "PUT"}));
  const QList<fake_platform::Request> sent = puts(kAtlas);
  ASSERT_EQ(sent.size(), 2);
  EXPECT_TRUE(sent[1].json["integrations"].contains("procolis"));
  // The update carries the one field.
  EXPECT_EQ(sent[0].json.size(), 1u);
  EXPECT_EQ(sent[0].header("Content-Type").left(16), "application/json");
}

TEST_F(IntegrationSaverTest, DisconnectRemovesOnlyThatEntry) {
  const fake_platform::Json before = storedIntegrations(kSahel);
  ASSERT_TRUE(before.contains("yalidine"));
  const quelva::Store saved =
      runTask(saver->saveIntegrations(kSahel, [](quelva::StoreIntegrations& all) { all.yalidine.reset(); }));
  EXPECT_FALSE(saved.integrations.yalidine);
  const fake_platform::Json sent = puts(kSahel).value(0).json["integrations"];
  EXPECT_FALSE(sent.contains("yalidine"));
  for (const char* kept : {"ecotrack", "ecomanager", "procolis", "noest", "zimou", "zrexpress", "maystroDelivery"})
    EXPECT_EQ(sent[kept], before[kept]) << kept;
}

// A refused save reaches its caller, and the saves waiting behind it still run.
TEST_F(IntegrationSaverTest, FailureReachesTheCallerAndReleasesTheTurn) {
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  auto failing = start(saver->saveIntegrations(
      kAtlas, [](quelva::StoreIntegrations& all) { all.procolis = procolisEntry(); }));
  auto next = start(
      saver->saveIntegrations(kAtlas, [](quelva::StoreIntegrations& all) { all.noest = noestEntry(); }));
  ASSERT_TRUE(test_support::waitUntil([&] { return failing->done() && next->done(); }));
  EXPECT_TRUE(failing->failed());
  EXPECT_FALSE(next->failed());
  EXPECT_FALSE(storedIntegrations(kAtlas).contains("procolis"));
  EXPECT_EQ(storedIntegrations(kAtlas)["noest"]["guid"], "ng");
}

// Someone else's store is refused by the platform; the saver sends nothing
// once the re-read fails.
TEST_F(IntegrationSaverTest, UnknownStoreFailsWithoutWriting) {
  auto outcome = start(saver->saveIntegrations(
      QStringLiteral("sto_nobody"), [](quelva::StoreIntegrations& all) { all.noest = noestEntry(); }));
  ASSERT_TRUE(test_support::waitUntil([&] { return outcome->done(); }));
  EXPECT_TRUE(outcome->failed());
  EXPECT_TRUE(puts(QStringLiteral("sto_nobody")).isEmpty());
  EXPECT_FALSE(saver->isSaving(QStringLiteral("sto_nobody")));
}

// The holder sees a saved entry without any screen handing the store over.
TEST_F(IntegrationSaverTest, HolderFollowsTheSave) {
  send(stores_event::Load{});
  runTask(saver->saveIntegrations(kAtlas, [](quelva::StoreIntegrations& all) { all.noest = noestEntry(); }));
  settle();
  const quelva::Store* listed = state().listed(kAtlas);
  ASSERT_TRUE(listed);
  ASSERT_TRUE(listed->integrations.noest);
  EXPECT_EQ(listed->integrations.noest->guid, QStringLiteral("ng"));
}

}  // namespace
}  // namespace ravureda
