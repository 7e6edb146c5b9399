// The products screen's holder against the test double: the list request,
// paging, the search delay, filter changes that outrank older loads,
// overlapping pages, announced products, the status change and the delete.

#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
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

const QString kProductsPath = QStringLiteral("/v1/products");
const QString kAtlas = QStringLiteral("sto_atlas01");

class ProductsBlocTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  void TearDown() override {
    bloc.reset();
    FreshQuelvaTest::TearDown();
  }

  // `count` products of the store, newest first as the platform lists them.
  void setProducts(int count, const char* storeId = "sto_atlas01") {
    const Json sample = server().record(QStringLiteral("products"), QStringLiteral("prd_001"));
    Json products = Json::array();
    for (int i = 1; i <= count; ++i) {
      Json product = sample;
      product["id"] = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
      product["name"] = QStringLiteral("Product %1").arg(i).toStdString();
      product["storeId"] = storeId;
      product["status"] = i % 2 == 0 ? "draft" : "published";
      products.push_back(product);
    }
    server().setCollection(QStringLiteral("products"), std::move(products));
  }

  ProductsBloc& open(const QString& storeId = kAtlas) {
    bloc = std::make_unique<ProductsBloc>();
    bloc->add(products_event::Open{storeId});
    EXPECT_TRUE(settled());
    return *bloc;
  }
  bool settled() {
    return waitUntil([this] { return bloc->state().products && !bloc->state().isLoading(); });
  }
  [[nodiscard]] QList<fake_platform::Request> lists() { return server().requests("GET", kProductsPath); }
  [[nodiscard]] QStringList ids() const {
    QStringList out;
    for (const quelva::Product& product : filteredProducts(bloc->state()).value_or(QList<quelva::Product>()))
      out.append(product.id);
    return out;
  }

  std::unique_ptr<ProductsBloc> bloc;
};

TEST_F(ProductsBlocTest, FirstPageThenLoadMoreUntilTheTotalIsReached) {
  setProducts(45);
  open();
  ASSERT_EQ(lists().size(), 1);
  EXPECT_EQ(lists()[0].rawQuery, QByteArray("limit=20&with=lor&store_id=sto_atlas01"));
  EXPECT_EQ(ids().size(), 20);
  EXPECT_TRUE(bloc->state().hasMorePages());

  for (const int page : {2, 3}) {
    bloc->add(products_event::LoadMore{});
    ASSERT_TRUE(waitUntil([&] { return lists().size() == page && !bloc->state().isLoading(); }));
    EXPECT_EQ(lists().last().queryValue(QStringLiteral("page")), QString::number(page));
  }
  EXPECT_EQ(ids().size(), 45);
  // 3 × 20 ≥ 45: the button gives way to the band.
  EXPECT_FALSE(bloc->state().hasMorePages());
  bloc->add(products_event::LoadMore{});
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 3);
}

TEST_F(ProductsBlocTest, ABareListKeepsLoadMoreAndAsksForPageTwo) {
  setProducts(5);
  server().setBareList(QStringLiteral("products"));
  open();
  EXPECT_TRUE(bloc->state().hasMorePages());
  bloc->add(products_event::LoadMore{});
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2 && !bloc->state().isLoading(); }));
  EXPECT_EQ(lists().last().queryValue(QStringLiteral("page")), QStringLiteral("2"));
  // The bare list repeats the same five: they show once.
  EXPECT_EQ(ids().size(), 5);
}

TEST_F(ProductsBlocTest, ARefusedPageSaysAllItsMessagesAndKeepsTheRows) {
  setProducts(45);
  open();
  const QStringList before = ids();
  server().overrideRoute("GET", kProductsPath,
                         fake_platform::Override::validation(
                             Json::array({fake_platform::violation(QStringLiteral("The page is too far"),
                                                                   QStringLiteral("max"), QStringLiteral("page")),
                                          fake_platform::violation(QStringLiteral("The limit is too big"),
                                                                   QStringLiteral("max"), QStringLiteral("limit"))}),
                             1));
  bloc->add(products_event::LoadMore{});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::loadFailed; }));
  EXPECT_EQ(errorText(bloc->state().notice.error), QStringLiteral("The page is too far\nThe limit is too big"));
  EXPECT_EQ(ids(), before);
  EXPECT_FALSE(bloc->state().isLoading());
  EXPECT_TRUE(bloc->state().hasMorePages());
}

TEST_F(ProductsBlocTest, TypingNarrowsAtOnceAndOnlyASubmissionAsksTheServerAfterTheDelay) {
  setProducts(12);
  timing::TestClock clock;
  open();
  bloc->add(products_event::SearchTyped{QStringLiteral("Product 1")});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().searchText == QStringLiteral("Product 1"); }));
  // "Product 1", "Product 10" .. "Product 12" on the client.
  EXPECT_EQ(ids().size(), 4);
  clock.advance(std::chrono::seconds(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 1);

  bloc->add(products_event::SearchSubmitted{QStringLiteral("Product 1")});
  ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
  clock.advance(std::chrono::milliseconds(200));
  bloc->add(products_event::SearchSubmitted{QStringLiteral("Product 1")});
  ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
  clock.advance(std::chrono::milliseconds(349));
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 1);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2 && !bloc->state().isLoading(); }));
  EXPECT_EQ(lists().last().queryValue(QStringLiteral("q")), QStringLiteral("Product 1"));
  clock.advance(std::chrono::seconds(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 2);
}

TEST_F(ProductsBlocTest, AFilterChangeCancelsAPendingSearchAndCarriesItsText) {
  setProducts(12);
  timing::TestClock clock;
  open();
  bloc->add(products_event::SearchSubmitted{QStringLiteral("Product")});
  ProductListFilters drafts = ProductListFilters().copyWith({.statuses = QList{quelva::ProductStatus::draft}});
  bloc->add(products_event::UpdateFilters{drafts});
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2 && !bloc->state().isLoading(); }));
  clock.advance(std::chrono::seconds(1));
  QCoreApplication::processEvents();
  ASSERT_EQ(lists().size(), 2);
  EXPECT_EQ(lists().last().queryValue(QStringLiteral("q")), QStringLiteral("Product"));
  EXPECT_EQ(lists().last().queryValue(QStringLiteral("status")), QStringLiteral("draft"));
}

// A slow reply of the old filters must not fill the list of the new ones.
TEST_F(ProductsBlocTest, AReplyOfOlderFiltersIsDroppedWhenANewerLoadStarted) {
  setProducts(12);
  timing::TestClock clock;
  server().setClock(clock);
  server().overrideRoute("GET", kProductsPath, fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  bloc = std::make_unique<ProductsBloc>();
  bloc->add(products_event::Open{kAtlas});
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 1; }));
  ProductListFilters drafts = ProductListFilters().copyWith({.statuses = QList{quelva::ProductStatus::draft}});
  bloc->add(products_event::UpdateFilters{drafts});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().products.has_value(); }));
  EXPECT_EQ(bloc->state().products->size(), 6);
  clock.advance(std::chrono::seconds(5));
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().isLoading(); }));
  // Only drafts: the published half of the slow first page never came in.
  ASSERT_EQ(bloc->state().products->size(), 6);
  for (const quelva::Product& product : *bloc->state().products)
    EXPECT_EQ(product.status, quelva::ProductStatus::draft) << product.id.toStdString();
}

TEST_F(ProductsBlocTest, ALateLoadMoreOfTheOldListIsDropped) {
  setProducts(45);
  open();
  timing::TestClock clock;
  server().setClock(clock);
  server().overrideRoute("GET", kProductsPath, fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  bloc->add(products_event::LoadMore{});
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2; }));
  bloc->add(products_event::Reload{});
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 3; }));
  clock.advance(std::chrono::seconds(5));
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().isLoading(); }));
  EXPECT_EQ(ids().size(), 20);
  EXPECT_EQ(bloc->state().lastResponse->currentPage, 1);
}

TEST_F(ProductsBlocTest, APageThatRepeatsALoadedIdAddsItOnce) {
  setProducts(45);
  open();
  // Products came in between the loads: page 2 starts with the last of page 1.
  Json page = Json::object();
  Json data = Json::array();
  for (int i = 20; i < 40; ++i) {
    Json product = server().record(QStringLiteral("products"), QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
    data.push_back(product);
  }
  page["data"] = data;
  page["meta"] = Json{{"total", 46}, {"currentPage", 2}, {"perPage", 20}};
  server().overrideRoute("GET", kProductsPath, fake_platform::Override::reply(200, page, 1));
  bloc->add(products_event::LoadMore{});
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2 && !bloc->state().isLoading(); }));
  const QStringList shown = ids();
  EXPECT_EQ(shown.size(), 39);
  EXPECT_EQ(shown.count(QStringLiteral("p20")), 1);
}

TEST_F(ProductsBlocTest, StatusChangeSendsOnlyStoreAndStatusAndTheAnnouncementUpdatesTheRow) {
  open();
  const quelva::Product product = bloc->state().products->at(1);
  ASSERT_EQ(product.id, QStringLiteral("prd_002"));
  bloc->add(products_event::ChangeStatus{product, quelva::ProductStatus::published});
  bloc->add(products_event::ChangeStatus{product, quelva::ProductStatus::archived});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::statusChanged; }));
  const auto puts = server().requests("PUT", QStringLiteral("/v1/products/prd_002"));
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].body, QByteArray(R"({"storeId":"sto_atlas01","status":"archived"})"));
  EXPECT_EQ(bloc->state().notice.text, QStringLiteral("archived"));
  EXPECT_EQ(bloc->state().products->at(1).status, quelva::ProductStatus::archived);
}

TEST_F(ProductsBlocTest, AnnouncedProductsFollowTheStoreAndArriveOnlyIntoALoadedList) {
  setProducts(3);
  // Before the first reply, and with no store open: nothing to patch, no crash.
  bloc = std::make_unique<ProductsBloc>();
  quelva::ProductUpdate rename;
  rename.name = QStringLiteral("Renamed");
  runTask(quelva::qv().products().update(rename, QStringLiteral("p01")));
  EXPECT_FALSE(bloc->state().products.has_value());
  bloc->add(products_event::Open{kAtlas});
  ASSERT_TRUE(settled());

  quelva::ProductCreate elsewhere;
  elsewhere.name = QStringLiteral("In Sahel");
  elsewhere.storeId = QStringLiteral("sto_sahel02");
  runTask(quelva::qv().products().create(elsewhere));
  quelva::ProductCreate here;
  here.name = QStringLiteral("New here");
  here.storeId = kAtlas;
  here.status = quelva::ProductStatus::published;
  const quelva::Product created = runTask(quelva::qv().products().create(here));
  EXPECT_EQ(ids(), (QStringList{created.id, QStringLiteral("p01"), QStringLiteral("p02"), QStringLiteral("p03")}));

  quelva::ProductUpdate cleared;
  cleared.setToNull = {QStringLiteral("sku")};
  cleared.name = QStringLiteral("Renamed again");
  runTask(quelva::qv().products().update(cleared, QStringLiteral("p02")));
  const quelva::Product& p02 = bloc->state().products->at(2);
  EXPECT_EQ(p02.name, QStringLiteral("Renamed again"));
  EXPECT_FALSE(p02.sku.has_value());
}

TEST_F(ProductsBlocTest, DeleteWaitsASecondThenSendsAndDropsTheRow) {
  timing::TestClock clock;
  open();
  const quelva::Product product = bloc->state().products->at(0);
  bool done = false;
  bool sent = false;
  QCoro::connect(bloc->deleteProduct(product, quelva::CancelToken()), bloc.get(), [&](bool result) {
    sent = result;
    done = true;
  });
  clock.advance(std::chrono::milliseconds(999));
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).isEmpty());
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_TRUE(sent);
  EXPECT_EQ(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).size(), 1);
  EXPECT_FALSE(ids().contains(QStringLiteral("prd_001")));
  EXPECT_EQ(bloc->state().notice.kind, ProductsNotice::Kind::deleted);
  EXPECT_EQ(bloc->state().notice.text, product.name);
}

TEST_F(ProductsBlocTest, CancelDuringTheWaitSendsNoDelete) {
  timing::TestClock clock;
  open();
  const quelva::Product product = bloc->state().products->at(0);
  quelva::CancelToken cancelled;
  bool done = false;
  QCoro::connect(bloc->deleteProduct(product, cancelled), bloc.get(), [&](bool) { done = true; });
  clock.advance(std::chrono::milliseconds(500));
  cancelled.cancel();
  clock.advance(std::chrono::milliseconds(500));
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).isEmpty());
  EXPECT_TRUE(ids().contains(QStringLiteral("prd_001")));
}

TEST_F(ProductsBlocTest, TheDoubleRefusesAnotherMerchantsStore) {
  server().putRecord(QStringLiteral("stores"), Json{{"id", "sto_other"}, {"name", "Other"}, {"slug", "other"},
                                                    {"userId", "usr_someone"}});
  bloc = std::make_unique<ProductsBloc>();
  bloc->add(products_event::Open{QStringLiteral("sto_other")});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::loadFailed; }));
  EXPECT_FALSE(bloc->state().products.has_value());
}

}  // namespace
}  // namespace ravureda
