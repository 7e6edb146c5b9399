// The shipping price list holder against the test double: the load, its
// failure, the changes announced by the repository, and the order of two
// overlapping loads.

#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"

#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;
using test_support::waitUntil;
using Kind = ShippingPricesListState::Kind;

// The cubit is built for this store, and the load must send the same id as store_id. The test
// server starts with one table for it, shp_atlas.
const QString kListStore = QStringLiteral("sto_atlas01");

class ShippingPricesListCubitTest : public test_support::FreshQuelvaTest {
 protected:
  // init() runs to its end before the cubit is made, so the first load already has a signed-in
  // client aimed at the test server.
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    cubit = std::make_unique<ShippingPricesListCubit>(kListStore);
  }
  // The cubit goes first, while the global client whose repository it follows is still there.
  void TearDown() override {
    cubit.reset();
    FreshQuelvaTest::TearDown();
  }
  // load() only starts the request; isBusy() turns false after a success and after a failure
  // alike, so callers check the kind themselves. A failed ASSERT here leaves this helper, not the
  // calling test.
  void loadAndSettle() {
    cubit->load();
    ASSERT_TRUE(waitUntil([&] { return !cubit->isBusy(); }));
  }
  [[nodiscard]] QStringList ids() const {
    QStringList out;
    for (const quelva::ShippingPrice& price : cubit->all()) out.append(price.id);
    return out;
  }
  // Sets just the name and the store; the other fields keep the defaults of ShippingPriceCreate.
  [[nodiscard]] static quelva::ShippingPriceCreate table(const QString& store, const QString& name) {
    quelva::ShippingPriceCreate create;
    create.name = name;
    create.storeId = store;
    return create;
  }

  std::unique_ptr<ShippingPricesListCubit> cubit;
};

TEST_F(ShippingPricesListCubitTest, LoadsTheStoresFirstPageOnlyAndKeepsItThroughAFailedReload) {
  EXPECT_EQ(cubit->state().kind(), Kind::initial);
  EXPECT_TRUE(cubit->all().isEmpty());
  EXPECT_EQ(cubit->state().toString(), QStringLiteral("ShippingPricesListState.initial(pages: null)"));

  loadAndSettle();
  EXPECT_EQ(cubit->state().kind(), Kind::loaded);
  EXPECT_EQ(ids(), QStringList{QStringLiteral("shp_atlas")});
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/shipping_prices"));
  ASSERT_TRUE(request);
  // The whole query is compared, so one more parameter, such as a page number, would fail here as
  // surely as a wrong store.
  EXPECT_EQ(request->query, (QList<QPair<QString, QString>>{{QStringLiteral("store_id"), kListStore}}));

  server().overrideRoute("GET", QStringLiteral("/v1/shipping_prices"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}));
  loadAndSettle();
  EXPECT_EQ(cubit->state().kind(), Kind::error);
  EXPECT_TRUE(cubit->state().failure());
  // What was shown stays shown.
  EXPECT_EQ(ids(), QStringList{QStringLiteral("shp_atlas")});
  // The opening bracket shows that the error state carries the pages of the last good load, where
  // the initial state printed null.
  EXPECT_TRUE(cubit->state().toString().startsWith(QStringLiteral("ShippingPricesListState.error(pages: [")));

  server().clearOverrides();
  loadAndSettle();
  EXPECT_EQ(cubit->state().kind(), Kind::loaded);
}

TEST_F(ShippingPricesListCubitTest, ASlowEarlierLoadNeverReplacesALaterOne) {
  timing::TestClock clock;
  // The server counts its delay on this clock, so the slow answer stays out until the test moves
  // the time.
  server().setClock(clock);
  fake_platform::Override stale = fake_platform::Override::reply(200, Json{{"data", Json::array()}}, 1);
  stale.delay = std::chrono::seconds(5);
  server().overrideRoute("GET", QStringLiteral("/v1/shipping_prices"), stale);
  cubit->load();
  // The slow reply serves one request. Without this wait the second load could reach the server
  // first and take it.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/v1/shipping_prices")).size() == 1; }));
  cubit->load();
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == Kind::loaded; }));
  EXPECT_EQ(ids(), QStringList{QStringLiteral("shp_atlas")});

  // 6 s is past the 5 s delay, so the empty stale answer is now due. If it were applied, ids()
  // would be empty.
  clock.advance(std::chrono::seconds(6));
  test_support::drainEvents();
  ASSERT_TRUE(waitUntil([&] { return !cubit->isBusy(); }));
  EXPECT_EQ(ids(), QStringList{QStringLiteral("shp_atlas")});
}

TEST_F(ShippingPricesListCubitTest, FollowsCreatesUpdatesAndDeletesMadeAnywhere) {
  auto& repository = quelva::qv().shippingPrices();
  // Nothing loaded: a creation for this store loads the list instead.
  const quelva::ShippingPrice first = runTask(repository.create(table(kListStore, QStringLiteral("Express"))));
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == Kind::loaded && !cubit->isBusy(); }));
  EXPECT_TRUE(ids().contains(first.id));

  // Another store's table changes nothing.
  const auto before = cubit->state();
  runTask(repository.create(table(QStringLiteral("sto_sahel02"), QStringLiteral("Sahel"))));
  // No change is expected, so there is no condition to wait for; draining gives a wrong change its
  // chance to show.
  test_support::drainEvents();
  EXPECT_EQ(cubit->state(), before);

  const qint64 total = cubit->pages()->first().total.value_or(0);
  const quelva::ShippingPrice second = runTask(repository.create(table(kListStore, QStringLiteral("Eco"))));
  // A created table goes to the head of the list without a new load being asked for, and the total
  // of the first page rises by one.
  ASSERT_TRUE(waitUntil([&] { return !cubit->all().isEmpty() && cubit->all().first().id == second.id; }));
  EXPECT_EQ(cubit->pages()->first().total, total + 1);

  quelva::ShippingPriceUpdate rename;
  rename.name = QStringLiteral("Eco plus");
  rename.prices = second.prices;
  runTask(repository.update(rename, second.id));
  ASSERT_TRUE(waitUntil([&] { return cubit->all().first().name == QStringLiteral("Eco plus"); }));
  // The server's version comes last, with its own timestamps.
  EXPECT_NE(cubit->all().first().updatedAt, second.updatedAt);

  runTask(repository.remove(second.id));
  ASSERT_TRUE(waitUntil([&] { return !ids().contains(second.id); }));
  EXPECT_EQ(cubit->pages()->first().total, total);
}

TEST_F(ShippingPricesListCubitTest, ADeleteOfAnUnknownIdStillLowersTheTotalButNotBelowZero) {
  auto& repository = quelva::qv().shippingPrices();
  // Announced straight on the stream, with no request to the server. Before any load there is no
  // total to lower, so the state stays initial.
  repository.modelDeleteStream().announce(QStringLiteral("shp_nowhere"));
  test_support::drainEvents();
  EXPECT_EQ(cubit->state().kind(), Kind::initial);

  loadAndSettle();
  ASSERT_EQ(cubit->pages()->first().total, 1);
  repository.modelDeleteStream().announce(QStringLiteral("shp_nowhere"));
  ASSERT_TRUE(waitUntil([&] { return cubit->pages()->first().total == 0; }));
  EXPECT_EQ(ids(), QStringList{QStringLiteral("shp_atlas")});
  // The first announcement took the total from 1 to 0 while the shp_atlas row stayed; this one
  // must leave it at 0, not -1.
  repository.modelDeleteStream().announce(QStringLiteral("shp_nowhere"));
  test_support::drainEvents();
  EXPECT_EQ(cubit->pages()->first().total, 0);
}

TEST_F(ShippingPricesListCubitTest, NothingIsEmittedAfterClosing) {
  cubit->load();
  int changes = 0;
  // Connected after load(), so a change emitted at once by the start of the load is not counted.
  // What remains to arrive is the answer in flight and the deletion below, and neither may emit
  // once the list is closed.
  QObject::connect(cubit.get(), &BlocBase::stateChanged, [&] { ++changes; });
  cubit->closeList();
  quelva::qv().shippingPrices().modelDeleteStream().announce(QStringLiteral("shp_atlas"));
  test_support::drainEvents();
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace ravureda
