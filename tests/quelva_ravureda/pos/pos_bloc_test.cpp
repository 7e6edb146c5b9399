// The counter's holder alone, without its widgets: where its store comes
// from, and what presses and cart edits do while a checkout runs.
#include "quelva_ravureda/src/pos/pos_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;
namespace ev = pos_event;

// Members are destroyed in reverse order of declaration, so http_ stands before the repositories
// built on it and goes after them.
class PosBlocTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    orders_ = std::make_unique<quelva::OrderRepository>(*http_);
    products_ = std::make_unique<quelva::ProductRepository>(*http_);
    stores_ = std::make_unique<quelva::StoreRepository>(*http_);
  }

  // The holder of a counter whose store is known only by its id.
  std::unique_ptr<PosBloc> openedById() {
    // The store getter and the printing service are left out, so the store has to come from
    // stores_ by the id at the end.
    PosServices services{products_.get(), orders_.get(), {}, nullptr, stores_.get(), QStringLiteral("sto_atlas01")};
    auto bloc = std::make_unique<PosBloc>(services);
    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. After a
    // timeout the holder is still returned, with the failure recorded.
    EXPECT_TRUE(waitUntil([&] {
      const PosState& s = bloc->state();
      return s.store && !s.loading && !s.products.isEmpty() && !s.recentProducts.isEmpty();
    }));
    return bloc;
  }

  // The id must be in the loaded catalogue, because the search result is dereferenced. The
  // reference points into the holder's own list.
  [[nodiscard]] static const quelva::Product& product(const PosBloc& bloc, const QString& id) {
    const QList<quelva::Product>& products = bloc.state().products;
    return *std::find_if(products.cbegin(), products.cend(), [&](const quelva::Product& p) { return p.id == id; });
  }

  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::OrderRepository> orders_;
  std::unique_ptr<quelva::ProductRepository> products_;
  std::unique_ptr<quelva::StoreRepository> stores_;
};

TEST_F(PosBlocTest, AStoreKnownByItsIdIsFetchedAndItsCatalogueFollows) {
  auto bloc = openedById();
  EXPECT_EQ(bloc->state().store->id, QStringLiteral("sto_atlas01"));
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01")).size(), 1);
  EXPECT_EQ(bloc->state().currencySymbol(), QStringLiteral("DA"));
}

TEST_F(PosBlocTest, ACheckoutSellsTheCartOnceAndWhatIsAddedMeanwhileWaitsForTheNextSale) {
  auto bloc = openedById();
  int sold = 0;
  QObject::connect(bloc.get(), &PosBloc::orderCreated, bloc.get(), [&] { ++sold; });
  bloc->add(ev::Add{product(*bloc, QStringLiteral("prd_003"))});
  // The member pointer names the field of the state that receives the text.
  bloc->add(ev::SetCustomer{&PosState::customerName, QStringLiteral("Amina")});
  bloc->add(ev::Checkout{});
  bloc->add(ev::Checkout{});  // a double press
  // The press and the product below have to arrive while the checkout runs, so processing must be
  // seen first.
  ASSERT_TRUE(waitUntil([&] { return bloc->state().processing; }));
  bloc->add(ev::Checkout{});
  bloc->add(ev::Add{product(*bloc, QStringLiteral("prd_005"))});
  // The count alone does not show that the queued events are done; the holder must be idle too
  // before its state is read.
  ASSERT_TRUE(waitUntil([&] { return sold == 1 && !bloc->isBusy(); }));

  const auto created = server().requests("POST", QStringLiteral("/v1/orders"));
  ASSERT_EQ(created.size(), 1);
  ASSERT_EQ(created.first().json["items"].size(), 1u);
  EXPECT_EQ(created.first().json["items"][0]["productId"], "prd_003");
  EXPECT_EQ(created.first().json["customerName"], "Amina");
  const PosState& after = bloc->state();
  // prd_003 left the cart with its order while prd_005 stayed; the customer's name went with the
  // sold cart.
  ASSERT_EQ(after.cart.size(), 1);
  EXPECT_EQ(after.cart.first().productId, QStringLiteral("prd_005"));
  EXPECT_TRUE(after.customerName.isEmpty());
  EXPECT_FALSE(after.processing);
}

}  // namespace
}  // namespace ravureda
