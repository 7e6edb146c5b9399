// The products screen's holder against the test double: the list request,
// paging, the search delay, filter changes that outrank older loads,
// overlapping pages, announced products, the status change and the delete,
// the bulk actions and the saved filters kept in the preferences store.

#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "timing/test_clock.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;
using test_support::waitUntil;

const QString kProductsPath = QStringLiteral("/v1/products");
// The default of both setProducts and open: the store id in the list request matches the products
// only while the two agree.
const QString kAtlas = QStringLiteral("sto_atlas01");

class ProductsBlocTest : public test_support::FreshQuelvaTest {
 protected:
  // The base class comes first, as the client is started against its server address. The start is
  // run to its end, so a test body begins with a signed-in client.
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  // The holder listens to the client and may have requests under way, so it goes before the base
  // class takes its surroundings down.
  void TearDown() override {
    bloc.reset();
    FreshQuelvaTest::TearDown();
  }

  // `count` products of the store, newest first as the platform lists them.
  void setProducts(int count, const char* storeId = "sto_atlas01") {
    // The sample must be read before the collection is replaced. Afterwards prd_001 is gone, so a
    // test calls this once, and names p01, p02 and so on from then on.
    const Json sample = server().record(QStringLiteral("products"), QStringLiteral("prd_001"));
    Json products = Json::array();
    for (int i = 1; i <= count; ++i) {
      Json product = sample;
      // Padded to two digits, so 1 becomes p01 and 12 becomes p12; from 100 on the id simply grows
      // to p100.
      product["id"] = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
      product["name"] = QStringLiteral("Product %1").arg(i).toStdString();
      product["storeId"] = storeId;
      // Even numbers are drafts and odd ones published: of 12 products 6 are drafts, a split the
      // filter tests count on.
      product["status"] = i % 2 == 0 ? "draft" : "published";
      products.push_back(product);
    }
    server().setCollection(QStringLiteral("products"), std::move(products));
  }

  // Builds a new holder and returns once its first page is in. Anything that should affect that
  // first request, such as an override or a clock, has to be set up before the call. A test that
  // holds back the first reply cannot use it, since the wait would not end.
  ProductsBloc& open(const QString& storeId = kAtlas, ProductsServices services = {}) {
    bloc = std::make_unique<ProductsBloc>(services);
    bloc->add(products_event::Open{storeId});
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that has a return
    // value.
    EXPECT_TRUE(settled());
    return *bloc;
  }
  // Not loading is not enough by itself: before the open event is handled there is neither a load
  // nor a list.
  bool settled() {
    return waitUntil([this] { return bloc->state().products && !bloc->state().isLoading(); });
  }
  // Counts from the start of the test, so the load made by open is request 1 and the tests expect
  // 2 for the next one.
  [[nodiscard]] QList<fake_platform::Request> lists() { return server().requests("GET", kProductsPath); }
  // Reads the rows after the client's own filtering, not the loaded list. A list not yet loaded
  // gives no ids, the same as an empty one.
  [[nodiscard]] QStringList ids() const {
    QStringList out;
    for (const ProductRef& product : filteredProducts(bloc->state()).value_or(ProductList()))
      out.append(product->id);
    return out;
  }

  std::unique_ptr<ProductsBloc> bloc;
};

// 45 products at 20 a page come as 20, 20 and 5.
TEST_F(ProductsBlocTest, FirstPageThenLoadMoreUntilTheTotalIsReached) {
  setProducts(45);
  open();
  ASSERT_EQ(lists().size(), 1);
  // The whole query is compared, so the first request is also shown to carry no page parameter.
  EXPECT_EQ(lists()[0].rawQuery, QByteArray("limit=20&with=lor&store_id=sto_atlas01"));
  EXPECT_EQ(ids().size(), 20);
  EXPECT_TRUE(bloc->state().hasMorePages());

  // The page number doubles as the expected count of list requests: page 2 is the second request,
  // page 3 the third.
  for (const int page : {2, 3}) {
    bloc->add(products_event::LoadMore{});
    // The server has counted the request before the holder has dealt with its reply, so the end of
    // the load is awaited as well.
    ASSERT_TRUE(waitUntil([&] { return lists().size() == page && !bloc->state().isLoading(); }));
    EXPECT_EQ(lists().last().queryValue(QStringLiteral("page")), QString::number(page));
  }
  EXPECT_EQ(ids().size(), 45);
  // 3 × 20 ≥ 45: the button gives way to the band.
  EXPECT_FALSE(bloc->state().hasMorePages());
  // The event must be ignored. There is no change to wait for, so the queued events are run to
  // give a wrong fourth request the chance to show.
  bloc->add(products_event::LoadMore{});
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 3);
}

TEST_F(ProductsBlocTest, ABareListKeepsLoadMoreAndAsksForPageTwo) {
  setProducts(5);
  // A bare list comes without a total, so the holder cannot tell that five rows are everything and
  // goes on offering another page.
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
  // The last argument limits the override to one request, so a further try would get the normal
  // reply.
  server().overrideRoute("GET", kProductsPath,
                         fake_platform::Override::validation(
                             Json::array({fake_platform::violation(QStringLiteral("The page is too far"),
                                                                   QStringLiteral("max"), QStringLiteral("page")),
                                          fake_platform::violation(QStringLiteral("The limit is too big"),
                                                                   QStringLiteral("max"), QStringLiteral("limit"))}),
                             1));
  bloc->add(products_event::LoadMore{});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::loadFailed; }));
  // The messages of both violations are joined by a line break, in the order the server gave them.
  EXPECT_EQ(errorText(bloc->state().notice.error), QStringLiteral("The page is too far\nThe limit is too big"));
  EXPECT_EQ(ids(), before);
  EXPECT_FALSE(bloc->state().isLoading());
  // The failed page does not count as loaded, and the user can ask for it again.
  EXPECT_TRUE(bloc->state().hasMorePages());
}

TEST_F(ProductsBlocTest, TypingNarrowsAtOnceAndOnlyASubmissionAsksTheServerAfterTheDelay) {
  setProducts(12);
  // While this clock stands still no delay runs out, so the steps below measure the search delay
  // to the millisecond.
  timing::TestClock clock;
  open();
  bloc->add(products_event::SearchTyped{QStringLiteral("Product 1")});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().searchText == QStringLiteral("Product 1"); }));
  // "Product 1", "Product 10" .. "Product 12" on the client.
  EXPECT_EQ(ids().size(), 4);
  // Far longer than the delay of a submission: typing has started no timer.
  clock.advance(std::chrono::seconds(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 1);

  bloc->add(products_event::SearchSubmitted{QStringLiteral("Product 1")});
  // The event has to be handled before the clock moves. Otherwise the delay would begin only after
  // the advance and the sums below would be off.
  ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
  clock.advance(std::chrono::milliseconds(200));
  // The second submission starts the delay of 350 ms anew. 349 ms later, 549 ms after the first
  // submission, nothing has been sent; one more millisecond sends the request.
  bloc->add(products_event::SearchSubmitted{QStringLiteral("Product 1")});
  ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
  clock.advance(std::chrono::milliseconds(349));
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 1);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2 && !bloc->state().isLoading(); }));
  EXPECT_EQ(lists().last().queryValue(QStringLiteral("q")), QStringLiteral("Product 1"));
  // Were the first submission's delay still pending, it would send a third request in this second.
  clock.advance(std::chrono::seconds(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(lists().size(), 2);
}

TEST_F(ProductsBlocTest, AFilterChangeCancelsAPendingSearchAndCarriesItsText) {
  setProducts(12);
  timing::TestClock clock;
  open();
  // The clock is not moved after this, so the search is still waiting when the filter change
  // arrives.
  bloc->add(products_event::SearchSubmitted{QStringLiteral("Product")});
  ProductListFilters drafts = ProductListFilters().copyWith({.statuses = QList{quelva::ProductStatus::draft}});
  bloc->add(products_event::UpdateFilters{drafts});
  // The filter change loads without any delay: the second request arrives with the clock standing
  // still, and already carries the typed text.
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2 && !bloc->state().isLoading(); }));
  // Lets the delay of the earlier search pass, which must not send the same text once more.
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
  // The server's delays run on the test clock too, so the slow reply comes exactly when the clock
  // is advanced below.
  server().setClock(clock);
  server().overrideRoute("GET", kProductsPath, fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  // Built by hand, because open would wait for a list that cannot come before the clock moves.
  bloc = std::make_unique<ProductsBloc>();
  bloc->add(products_event::Open{kAtlas});
  // The unfiltered request must have reached the server first, since the delay applies to one
  // request and would otherwise hit the filtered one.
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 1; }));
  ProductListFilters drafts = ProductListFilters().copyWith({.statuses = QList{quelva::ProductStatus::draft}});
  bloc->add(products_event::UpdateFilters{drafts});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().products.has_value(); }));
  EXPECT_EQ(bloc->state().products->size(), 6);
  // Now the old reply falls due. Had the holder taken it in, the list would hold the published
  // products too.
  clock.advance(std::chrono::seconds(5));
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().isLoading(); }));
  // Only drafts: the published half of the slow first page never came in.
  ASSERT_EQ(bloc->state().products->size(), 6);
  for (const ProductRef& product : *bloc->state().products)
    EXPECT_EQ(product->status, quelva::ProductStatus::draft) << product->id.toStdString();
}

TEST_F(ProductsBlocTest, ALateLoadMoreOfTheOldListIsDropped) {
  setProducts(45);
  open();
  timing::TestClock clock;
  server().setClock(clock);
  // Set after open, so the delayed request is the one for page 2.
  server().overrideRoute("GET", kProductsPath, fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  bloc->add(products_event::LoadMore{});
  // The order matters: page 2 takes the delayed reply, then the reload gets a prompt one and
  // becomes the newer load.
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 2; }));
  bloc->add(products_event::Reload{});
  ASSERT_TRUE(waitUntil([&] { return lists().size() == 3; }));
  clock.advance(std::chrono::seconds(5));
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().isLoading(); }));
  // Had the late page been appended there would be 40 rows, and the last response would name page
  // 2.
  EXPECT_EQ(ids().size(), 20);
  EXPECT_EQ(bloc->state().lastResponse->currentPage, 1);
}

TEST_F(ProductsBlocTest, APageThatRepeatsALoadedIdAddsItOnce) {
  setProducts(45);
  open();
  // Products came in between the loads: page 2 starts with the last of page 1.
  Json page = Json::object();
  Json data = Json::array();
  // The reply holds p20 to p39. The first page already showed p01 to p20, so 20 + 20 rows with one
  // in common make 39.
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
  // Runs on the records the server starts with, hence the ids of the form prd_002 instead of p02.
  open();
  // Taken as a copy, because the status change replaces the list the row belongs to.
  const quelva::Product product = *bloc->state().products->at(1);
  ASSERT_EQ(product.id, QStringLiteral("prd_002"));
  // Two changes queued directly after each other must end in one request with the later choice,
  // archived.
  bloc->add(products_event::ChangeStatus{product, quelva::ProductStatus::published});
  bloc->add(products_event::ChangeStatus{product, quelva::ProductStatus::archived});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::statusChanged; }));
  const auto puts = server().requests("PUT", QStringLiteral("/v1/products/prd_002"));
  ASSERT_EQ(puts.size(), 1);
  // Comparing the whole body shows that no other field of the product is sent along, which could
  // write old values back.
  EXPECT_EQ(puts[0].body, QByteArray(R"({"storeId":"sto_atlas01","status":"archived"})"));
  EXPECT_EQ(bloc->state().notice.text, QStringLiteral("archived"));
  EXPECT_EQ(bloc->state().products->at(1)->status, quelva::ProductStatus::archived);
}

TEST_F(ProductsBlocTest, AnnouncedProductsFollowTheStoreAndArriveOnlyIntoALoadedList) {
  setProducts(3);
  // Before the first reply, and with no store open: nothing to patch, no crash.
  bloc = std::make_unique<ProductsBloc>();
  quelva::ProductUpdate rename;
  rename.name = QStringLiteral("Renamed");
  // The change goes through the client's repository and not through the holder, which learns of it
  // from the announcement.
  runTask(quelva::qv().products().update(rename, QStringLiteral("p01")));
  EXPECT_FALSE(bloc->state().products.has_value());
  bloc->add(products_event::Open{kAtlas});
  ASSERT_TRUE(settled());

  quelva::ProductCreate elsewhere;
  elsewhere.name = QStringLiteral("In Sahel");
  elsewhere.storeId = QStringLiteral("sto_sahel02");
  // This product belongs to another store, so its announcement must not add a row; the exact list
  // of ids below would show it.
  runTask(quelva::qv().products().create(elsewhere));
  quelva::ProductCreate here;
  here.name = QStringLiteral("New here");
  here.storeId = kAtlas;
  here.status = quelva::ProductStatus::published;
  const quelva::Product created = runTask(quelva::qv().products().create(here));
  // The product created in the open store goes in front, matching the newest-first order of the
  // platform.
  EXPECT_EQ(ids(), (QStringList{created.id, QStringLiteral("p01"), QStringLiteral("p02"), QStringLiteral("p03")}));

  quelva::ProductUpdate cleared;
  // Names sku as set to null, which is different from leaving it out: a field left out keeps its
  // value, this one has to be emptied in the row.
  cleared.setToNull = {QStringLiteral("sku")};
  cleared.name = QStringLiteral("Renamed again");
  runTask(quelva::qv().products().update(cleared, QStringLiteral("p02")));
  // Index 2, as the created product now stands at 0 and p01 at 1.
  const quelva::Product& p02 = *bloc->state().products->at(2);
  EXPECT_EQ(p02.name, QStringLiteral("Renamed again"));
  EXPECT_FALSE(p02.sku.has_value());
}

TEST_F(ProductsBlocTest, DeleteWaitsASecondThenSendsAndDropsTheRow) {
  timing::TestClock clock;
  open();
  // The copy outlives the row, so its name can still be compared with the notice after the
  // deletion.
  const quelva::Product product = *bloc->state().products->at(0);
  bool done = false;
  bool sent = false;
  // The task is connected instead of awaited: it waits on the test clock, which the test itself
  // still has to advance.
  QCoro::connect(bloc->deleteProduct(product, quelva::CancelToken()), bloc.get(), [&](bool result) {
    sent = result;
    done = true;
  });
  // One millisecond short of the second: nothing may have gone out yet.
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
  const quelva::Product product = *bloc->state().products->at(0);
  quelva::CancelToken cancelled;
  bool done = false;
  QCoro::connect(bloc->deleteProduct(product, cancelled), bloc.get(), [&](bool) { done = true; });
  // Half of the wait has passed when the cancellation comes, and the second half brings the clock
  // to the full second at which the request would go out.
  clock.advance(std::chrono::milliseconds(500));
  cancelled.cancel();
  clock.advance(std::chrono::milliseconds(500));
  // The task ends after a cancellation too; a caller waiting for its result is not left hanging.
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).isEmpty());
  EXPECT_TRUE(ids().contains(QStringLiteral("prd_001")));
}

TEST_F(ProductsBlocTest, TheDoubleRefusesAnotherMerchantsStore) {
  // The owner in userId is not the signed-in user, which is why the double refuses the list.
  server().putRecord(QStringLiteral("stores"), Json{{"id", "sto_other"}, {"name", "Other"}, {"slug", "other"},
                                                    {"userId", "usr_someone"}});
  bloc = std::make_unique<ProductsBloc>();
  bloc->add(products_event::Open{QStringLiteral("sto_other")});
  // A refused first load leaves the list without a value, so settled would never hold; the notice
  // is what marks the end.
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::loadFailed; }));
  EXPECT_FALSE(bloc->state().products.has_value());
}

// The rows' sparkline reports are asked by the holder, of the store open
// now, and forgotten when another store opens.
TEST_F(ProductsBlocTest, ProductReportsAreAskedOfTheOpenStoreAndForgottenWithIt) {
  open();
  StoreActivityBloc& activity = bloc->productActivity();
  activity.add(activity_event::Fetch{QStringLiteral("prd_001")});
  ASSERT_TRUE(waitUntil([&] {
    // The product has no entry until the fetch is handled, so the lookup is checked before its
    // status is read.
    const auto found = activity.state().stores.constFind(QStringLiteral("prd_001"));
    return found != activity.state().stores.constEnd() && found->status == StoreActivity::Status::loaded;
  }));
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/products/prd_001/analytics/lor")).size(), 1);

  // The same activity object stays in use across the change of store. Its entries go, and the next
  // fetch of the same product id asks under the new store's path.
  bloc->add(products_event::Open{QStringLiteral("sto_sahel02")});
  ASSERT_TRUE(waitUntil([&] { return activity.state().stores.isEmpty(); }));
  activity.add(activity_event::Fetch{QStringLiteral("prd_001")});
  ASSERT_TRUE(waitUntil([&] {
    return !server().requests("GET", QStringLiteral("/v1/stores/sto_sahel02/products/prd_001/analytics/lor")).isEmpty();
  }));
}

// ---- bulk actions ----

class ProductsBulkTest : public ProductsBlocTest {
 protected:
  // Toggles one id after the other, which also fixes the order of the selection. The ids must be
  // distinct and unselected: a second toggle would take an id out again and the wait would fail.
  void select(const QStringList& productIds) {
    for (const QString& id : productIds) bloc->add(products_event::ToggleSelection{id});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().selection.size() == productIds.size(); }));
  }
  // The kind of the notice is what proves the end, since bulkRunning is also false before the
  // action has begun.
  bool bulkEnded(ProductsNotice::Kind kind) {
    return waitUntil([&] { return !bloc->state().bulkRunning && bloc->state().notice.kind == kind; });
  }
  // The requests of one product each, in arrival order.
  [[nodiscard]] QList<fake_platform::Request> sent(const QByteArray& method) {
    // The slash after the collection path keeps out requests to the collection itself, such as the
    // list loads.
    QList<fake_platform::Request> out;
    for (const auto& request : server().requests())
      if (request.method == method && request.path.startsWith(kProductsPath + u'/')) out.append(request);
    return out;
  }
  [[nodiscard]] QStringList sentPaths(const QByteArray& method) {
    QStringList out;
    for (const auto& request : sent(method)) out.append(request.path);
    return out;
  }
};

TEST_F(ProductsBulkTest, StatusGoesToEachSelectedInTurnThenTheSelectionEmpties) {
  setProducts(6);
  open();
  // p05 is selected first on purpose: the requests must follow the order of selection, not that of
  // the rows.
  select({"p05", "p01", "p02", "p03", "p04"});
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
  ASSERT_TRUE(bulkEnded(ProductsNotice::Kind::bulkStatusChanged));
  const auto puts = sent("PUT");
  ASSERT_EQ(puts.size(), 5);
  QStringList paths;
  for (const auto& put : puts) {
    paths.append(put.path);
    EXPECT_EQ(put.body, QByteArray(R"({"storeId":"sto_atlas01","status":"archived"})"));
  }
  EXPECT_EQ(paths, (QStringList{"/v1/products/p05", "/v1/products/p01", "/v1/products/p02", "/v1/products/p03",
                                "/v1/products/p04"}));
  EXPECT_TRUE(bloc->state().selection.isEmpty());
  EXPECT_EQ(bloc->state().notice.text, QStringLiteral("archived"));
}

TEST_F(ProductsBulkTest, ARefusedUpdateStopsTheRunAndKeepsTheSelection) {
  setProducts(3);
  open();
  select({"p01", "p02", "p03"});
  // Only p02 fails. p01 has been changed by then, and p03 must not be sent at all.
  server().overrideRoute("PUT", QStringLiteral("/v1/products/p02"), fake_platform::Override::reply(500, Json{{"message", "Down"}}, 1));
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::draft});
  ASSERT_TRUE(bulkEnded(ProductsNotice::Kind::bulkStatusFailed));
  EXPECT_EQ(sentPaths("PUT"), (QStringList{"/v1/products/p01", "/v1/products/p02"}));
  // All three stay selected, p01 too although its change went through; a failed deletion below
  // treats its finished rows differently.
  EXPECT_EQ(bloc->state().selection.size(), 3);
}

// A deletion failing half way: what was deleted leaves the list and the
// selection at once; what remains stays selected for another try.
TEST_F(ProductsBulkTest, ADeletionFailingHalfWayDropsOnlyWhatWasDeleted) {
  setProducts(4);
  open();
  select({"p01", "p02", "p03"});
  server().overrideRoute("DELETE", QStringLiteral("/v1/products/p02"),
                         fake_platform::Override::reply(500, Json{{"message", "Down"}}, 1));
  bloc->add(products_event::BulkDelete{});
  ASSERT_TRUE(bulkEnded(ProductsNotice::Kind::bulkDeleteFailed));
  EXPECT_EQ(sentPaths("DELETE"), (QStringList{"/v1/products/p01", "/v1/products/p02"}));
  // p01 is gone and p03 was never tried; p04 had not been selected and just stays.
  EXPECT_EQ(ids(), (QStringList{"p02", "p03", "p04"}));
  EXPECT_EQ(bloc->state().selection.order(), (QList<QString>{"p02", "p03"}));
  EXPECT_FALSE(errorText(bloc->state().notice.error).isEmpty());
}

TEST_F(ProductsBulkTest, DeletingAllDropsTheRowsAndEmptiesTheSelection) {
  setProducts(3);
  open();
  // Selects against the order of the rows and leaves p02 between the two, so the wrong row going
  // would be noticed.
  select({"p03", "p01"});
  bloc->add(products_event::BulkDelete{});
  ASSERT_TRUE(bulkEnded(ProductsNotice::Kind::bulkDeleted));
  EXPECT_EQ(ids(), (QStringList{"p02"}));
  EXPECT_TRUE(bloc->state().selection.isEmpty());
}

// Two choices in a row: the second waits for nothing and starts nothing, so
// the requests of the two never interleave.
TEST_F(ProductsBulkTest, ASecondActionWhileOneRunsIsIgnored) {
  setProducts(3);
  open();
  select({"p01", "p02", "p03"});
  // The three events are queued together, so the last two are handled while the first action is
  // running.
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
  bloc->add(products_event::BulkDelete{});
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::draft});
  ASSERT_TRUE(bulkEnded(ProductsNotice::Kind::bulkStatusChanged));
  EXPECT_TRUE(sent("DELETE").isEmpty());
  const auto puts = sent("PUT");
  ASSERT_EQ(puts.size(), 3);
  // A draft in any body would mean that the third action had run or had changed the status of the
  // first.
  for (const auto& put : puts) EXPECT_TRUE(put.body.contains("archived"));
}

TEST_F(ProductsBulkTest, SelectAllTakesTheShownRowsAndAnEmptySelectionSendsNothing) {
  setProducts(4);
  open();
  // With the draft filter only p02 and p04 of the four products are shown, and selecting all must
  // stop at those two.
  bloc->add(products_event::UpdateFilters{ProductListFilters().copyWith({.statuses = QList{quelva::ProductStatus::draft}})});
  ASSERT_TRUE(settled());
  bloc->add(products_event::SelectAll{true});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().selection.size() == 2; }));
  EXPECT_EQ(bloc->state().selection.order(), (QList<QString>{"p02", "p04"}));
  // The events are handled in order, so the selection is empty by the time both actions are
  // handled. They end without a request and without staying marked as running.
  bloc->add(products_event::SelectAll{false});
  bloc->add(products_event::BulkDelete{});
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::draft});
  QCoreApplication::processEvents();
  EXPECT_TRUE(bloc->state().selection.isEmpty());
  EXPECT_FALSE(bloc->state().bulkRunning);
  EXPECT_TRUE(sent("DELETE").isEmpty());
  EXPECT_TRUE(sent("PUT").isEmpty());
}

// A bulk action over many products writes the list in batches by time: at
// most one new list a display frame, never in the event of a reply (the
// next request has gone out first), and its end at once. The frames are the
// test clock's, stepped after every few replies. Its progress is told as
// each request is answered.
class ProductsBulkAtSizeTest : public ProductsBulkTest {
 protected:
  // Eight pages of 20, enough for the run to span many frames: at 8 replies a frame about 20 pass.
  static constexpr int kProducts = 160;
  static constexpr int kRepliesAFrame = 8;

  void openAll() {
    setProducts(kProducts);
    // After the client's start, which runs on the system clock.
    clock.emplace();
    open();
    // Each round needs the list to grow, so a page that adds nothing fails the wait instead of
    // looping for ever.
    while (bloc->state().products->size() < kProducts) {
      const qsizetype before = bloc->state().products->size();
      bloc->add(products_event::LoadMore{});
      ASSERT_TRUE(waitUntil([&] { return bloc->state().products->size() > before && !bloc->state().isLoading(); }));
    }
    bloc->add(products_event::SelectAll{true});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().selection.size() == kProducts; }));
    // From here: each new list, with the frame it came in and whether it
    // came in the event of a reply (its announcement's).
    QCoreApplication::instance()->installEventFilter(&events);
    // Records every replacement of the list during the run. A state change that leaves the list
    // alone, such as one of the selection, is passed over.
    QObject::connect(bloc.get(), &ProductsBloc::stateChanged, bloc.get(), [this] {
      const ProductList& now = *bloc->state().products;
      // Equal storage and size mean the same implicitly shared list, which avoids comparing 160
      // products on each change. As listed holds a share itself, its storage cannot be freed and
      // reused for a different list.
      if (now.constData() == listed.constData() && now.size() == listed.size()) return;
      writes.append({frame, events.serial == replyEvent, bloc->state().bulkRunning});
      listed = now;
    });
    // The holder's own listener comes first.
    bloc->products().modelUpdateStream().listen(
        bloc.get(), [this](const quelva::ModelUpdateEvent<quelva::ProductUpdate>&) { replied(); });
    bloc->products().modelDeleteStream().listen(bloc.get(), [this](const QString&) { replied(); });
    QObject::connect(bloc.get(), &ProductsBloc::bulkProgressChanged, bloc.get(),
                     [this] { progress.append(bloc->bulkProgress()); });
    // Taken last, as the starting point: without it the first state change of the run would count
    // as a new list.
    listed = *bloc->state().products;
  }
  // Notes which event brought the reply. A list written while the count is still the same was
  // written in that very event.
  void replied() { replyEvent = events.serial; }
  // The action started runs to its end, a frame passing after every few
  // replies.
  bool runInFrames(ProductsNotice::Kind ended) {
    const auto over = [&] { return !bloc->state().bulkRunning && bloc->state().notice.kind == ended; };
    while (!over()) {
      // Progress is measured from the start of the frame, so each round waits for 8 more answers
      // or for the end, whichever comes first.
      const qsizetype before = bloc->bulkProgress().done;
      if (!waitUntil([&] { return over() || bloc->bulkProgress().done >= before + kRepliesAFrame; })) return false;
      // The frame is counted before the clock moves, so a write set off by the advance belongs to
      // the new frame.
      ++frame;
      clock->advance(FramePace::kFrame);
    }
    return true;
  }
  void expectAtMostOneWriteAFrameAfterItsReplies() {
    QSet<int> framesWritten;
    for (const Write& write : writes) {
      // The closing write is exempt: it comes at once and may share a frame with the last batch.
      if (!write.running) continue;
      EXPECT_FALSE(write.inReply) << "frame " << write.frame;
      EXPECT_FALSE(framesWritten.contains(write.frame)) << "frame " << write.frame;
      framesWritten.insert(write.frame);
    }
    // The list followed the run, not only its end: on the test clock a
    // write costs nothing, so the batches come FramePace::kCostlySpacing
    // apart.
    EXPECT_GE(framesWritten.size(), 2) << frame << " frames";
    ASSERT_FALSE(writes.isEmpty());
    // The last list must come with the action already over, so no batch trails behind its end.
    EXPECT_FALSE(writes.back().running);
  }
  // The progress told: from 0 up to every product, one by one, then none running.
  void expectProgressToldStepByStep() {
    // At least one entry at 0, one for each of the 160 products and the closing one: 162.
    ASSERT_GE(progress.size(), kProducts + 2);
    EXPECT_EQ(progress.front(), (ProductsBulkProgress{0, kProducts, false}));
    for (qsizetype i = 1; i + 1 < progress.size(); ++i) {
      EXPECT_EQ(progress[i].total, kProducts);
      // A step of 0 is allowed, for a signal that tells nothing new; a step of 2 would mean that
      // an answer was skipped.
      EXPECT_LE(progress[i].done - progress[i - 1].done, 1);
      EXPECT_GE(progress[i].done, progress[i - 1].done);
    }
    // The entry before the last has reached 160 of 160. The last one has a total of 0, which
    // stands for no action running.
    EXPECT_EQ(progress[progress.size() - 2].done, kProducts);
    EXPECT_EQ(progress.back().total, 0);
  }

  FramePace::FramesOnProcessClock frames;
  // Optional because the client has to start on the system clock before openAll creates this one.
  // It outlives the holder, which TearDown destroys earlier.
  std::optional<timing::TestClock> clock;
  struct Write {
    int frame = 0;
    bool inReply = false;
    bool running = false;
  };
  // Counts the events the thread hands out: two steps in one event see the
  // same count.
  struct EventCount final : QObject {
    bool eventFilter(QObject*, QEvent*) override {
      ++serial;
      // The filter only counts; returning false lets each event go on to its receiver.
      return false;
    }
    quint64 serial = 0;
  } events;
  QList<Write> writes;
  int frame = 0;
  // Empty until the first reply, and so equal to no event count.
  std::optional<quint64> replyEvent;
  ProductList listed;
  QList<ProductsBulkProgress> progress;
};

// Each product as an announcement of its update alone would leave it.
TEST_F(ProductsBulkAtSizeTest, AStatusChangeWritesTheListOnceAFrameAndTellsItsProgress) {
  openAll();
  // Shares the storage of the list as it was before the run; the holder's later writes do not
  // reach it.
  const ProductList before = listed;
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
  ASSERT_TRUE(runInFrames(ProductsNotice::Kind::bulkStatusChanged));
  EXPECT_EQ(sent("PUT").size(), kProducts);
  ASSERT_EQ(bloc->state().products->size(), before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    const ProductRef& product = (*bloc->state().products)[i];
    EXPECT_EQ(product->status, quelva::ProductStatus::archived) << product->id.toStdString();
    quelva::Json body = quelva::Json::object();
    body.set(QStringLiteral("storeId"), quelva::Json(before[i]->storeId));
    body.set(QStringLiteral("status"), quelva::Json(QStringLiteral("archived")));
    // The expected row comes from the holder's own patch function, applied to a list of this one
    // product with the same body as the request. The batched writes must therefore give the same
    // result as single announcements, in every field.
    const std::optional<ProductList> announced = ProductsBloc::withAnnouncedUpdate({before[i]}, before[i]->id, body);
    ASSERT_TRUE(announced.has_value());
    // Both sides are compared as plain products, which leaves out whatever the row type holds
    // besides.
    EXPECT_EQ(static_cast<const quelva::Product&>(*product), static_cast<const quelva::Product&>(*announced->front()))
        << product->id.toStdString();
  }
  EXPECT_TRUE(bloc->state().selection.isEmpty());
  expectAtMostOneWriteAFrameAfterItsReplies();
  expectProgressToldStepByStep();
}

TEST_F(ProductsBulkAtSizeTest, ADeletionWritesTheListOnceAFrameAndTellsItsProgress) {
  openAll();
  bloc->add(products_event::BulkDelete{});
  ASSERT_TRUE(runInFrames(ProductsNotice::Kind::bulkDeleted));
  EXPECT_EQ(sent("DELETE").size(), kProducts);
  EXPECT_TRUE(bloc->state().products->isEmpty());
  EXPECT_TRUE(bloc->state().selection.isEmpty());
  expectAtMostOneWriteAFrameAfterItsReplies();
  expectProgressToldStepByStep();
}

// One request at a time: while one is unanswered the next is not sent, even
// though the next goes out before the holder's work on a reply.
TEST_F(ProductsBulkAtSizeTest, OnlyOneRequestIsUnansweredAtATime) {
  openAll();
  // Set after openAll, so loading the pages ran without any server delay.
  server().setClock(*clock);
  server().overrideRoute("DELETE", QStringLiteral("/v1/products/p02"),
                         fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  bloc->add(products_event::BulkDelete{});
  // The second request, for p02, is now out and unanswered.
  ASSERT_TRUE(waitUntil([&] { return sent("DELETE").size() == 2; }));
  // Gives a third request sent too early the chance to arrive before the paths are compared.
  test_support::drainEvents();
  EXPECT_EQ(sentPaths("DELETE"), (QStringList{"/v1/products/p01", "/v1/products/p02"}));
  clock->advance(std::chrono::seconds(5));
  ASSERT_TRUE(waitUntil([&] { return sent("DELETE").size() >= 4; }));
  EXPECT_EQ(sentPaths("DELETE").mid(0, 4),
            (QStringList{"/v1/products/p01", "/v1/products/p02", "/v1/products/p03", "/v1/products/p04"}));
  // No frame is stepped here: the end of the run does not wait for the clock.
  ASSERT_TRUE(bulkEnded(ProductsNotice::Kind::bulkDeleted));
  server().setClock(timing::systemClock());
}

// Stopped: no request after the one under way; what was done stays done and
// is said, the rest stays listed and selected for another try.
class ProductsBulkStopTest : public ProductsBulkAtSizeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProductsBulkStopTest, AStoppedActionSendsNothingMoreAndSaysHowFarItCame) {
  const bool deleting = GetParam();
  const QByteArray method = deleting ? "DELETE" : "PUT";
  openAll();
  bool asked = false;
  // Asks for the stop from inside the progress signal, at the third answer. The flag keeps a
  // repeated signal with the same count from asking twice.
  QObject::connect(bloc.get(), &ProductsBloc::bulkProgressChanged, bloc.get(), [&] {
    if (!asked && bloc->bulkProgress().done == 3) {
      asked = true;
      bloc->add(products_event::StopBulk{});
    }
  });
  if (deleting)
    bloc->add(products_event::BulkDelete{});
  else
    bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
  ASSERT_TRUE(bulkEnded(ProductsNotice::Kind::bulkStopped));
  // The stop is an event that is handled a little later, so the fourth request may already be
  // under way: 3 or 4 were sent, and the notice has to name the same number.
  const qsizetype done = sent(method).size();
  EXPECT_GE(done, 3);
  EXPECT_LE(done, 4);
  EXPECT_EQ(bloc->state().notice.done, done);
  EXPECT_EQ(bloc->state().notice.total, kProducts);
  // After 3 deletions 157 rows remain; a status change removes none.
  EXPECT_EQ(bloc->state().products->size(), deleting ? kProducts - done : kProducts);
  // Deleted products leave the selection, while a stopped status change keeps all 160 selected,
  // those already changed included.
  EXPECT_EQ(bloc->state().selection.size(), deleting ? kProducts - done : kProducts);
  EXPECT_EQ(bloc->bulkProgress().total, 0);
  // Nothing more goes out afterwards.
  QCoreApplication::processEvents();
  EXPECT_EQ(sent(method).size(), done);
}

INSTANTIATE_TEST_SUITE_P(Actions, ProductsBulkStopTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Names the two runs after the action, as true and false would say
                           // little in a test report.
                           return std::string(info.param ? "Delete" : "Status");
                         });

// ---- saved filters ----

class ProductsSavedFiltersTest : public ProductsBlocTest {
 protected:
  // Each test gets its own preferences file in a temporary folder, so no stored list carries over
  // to another test.
  void SetUp() override {
    ProductsBlocTest::SetUp();
    preferences = std::make_unique<PreferencesStore>(dir.filePath(QStringLiteral("prefs.ini")));
  }
  // Has to be called before openAndLoad, which reads the stored text.
  void store(const QString& text) { preferences->set(filter_preferences::kProductsSavedFilters, text); }
  [[nodiscard]] std::optional<QString> stored() const { return preferences->get(filter_preferences::kProductsSavedFilters); }
  [[nodiscard]] QStringList savedIds() const {
    QStringList out;
    for (const SavedFilter& filter : bloc->state().savedFilters) out.append(filter.id());
    return out;
  }
  void openAndLoad() {
    setProducts(1);
    ProductsServices services;
    // Handed over as a bare pointer: the fixture keeps the ownership, and TearDown destroys the
    // holder before this member goes.
    services.preferences = preferences.get();
    open(kAtlas, services);
    bloc->add(products_event::LoadSavedFilters{});
    // Runs the queued load, so a test expecting no filters looks at the state after the attempt
    // and not before it.
    QCoreApplication::processEvents();
  }
  [[nodiscard]] static QStringList readyIds() {
    QStringList out;
    for (const SavedFilter& filter : ProductReadyFilters::getAll()) out.append(filter.id());
    return out;
  }

  // Declared before the preferences, so it is destroyed after them and the folder is removed once
  // the store using it is gone.
  QTemporaryDir dir;
  std::unique_ptr<PreferencesStore> preferences;
};

TEST_F(ProductsSavedFiltersTest, TheFirstVisitWritesTheFourteenInOrder) {
  openAndLoad();
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().savedFilters.isEmpty(); }));
  EXPECT_EQ(savedIds(), readyIds());
  ASSERT_TRUE(stored().has_value());
  // Reading the stored text back must give the very list that is shown, so nothing is lost in
  // writing it.
  EXPECT_EQ(SavedFilter::listFromJsonText(*stored()), bloc->state().savedFilters);
}

TEST_F(ProductsSavedFiltersTest, AFullStoredListIsNotWritten) {
  QList<SavedFilter> list = ProductReadyFilters::getAll();
  // One filter of the user's own on top of the fourteen ready ones: 15 in all.
  list.append(SavedFilter(QStringLiteral("mine"), QStringLiteral("Mine"), Json::object()));
  const QString full = SavedFilter::listToJsonText(list);
  // Stored in another spelling: a write would show as the canonical text.
  store(QStringLiteral(" ") + full);
  openAndLoad();
  ASSERT_TRUE(waitUntil([&] { return bloc->state().savedFilters.size() == 15; }));
  // The leading blank has survived, so the text was read but not written again.
  EXPECT_EQ(stored(), QStringLiteral(" ") + full);
  EXPECT_EQ(savedIds().last(), QStringLiteral("mine"));
}

TEST_F(ProductsSavedFiltersTest, AMissingReadyFilterComesBackInFront) {
  QList<SavedFilter> list = ProductReadyFilters::getAll();
  list.append(SavedFilter(QStringLiteral("mine"), QStringLiteral("Mine"), Json::object()));
  // Takes out ready_draft, the second of the ready filters.
  list.removeAt(1);
  store(SavedFilter::listToJsonText(list));
  openAndLoad();
  ASSERT_TRUE(waitUntil([&] { return bloc->state().savedFilters.size() == 15; }));
  // The restored filter goes to the very front and not back to its old second place; the stored
  // text is brought to the same order.
  EXPECT_EQ(savedIds().first(), QStringLiteral("ready_draft"));
  EXPECT_EQ(SavedFilter::listFromJsonText(*stored()).first().id(), QStringLiteral("ready_draft"));
}

// A stored list that does not read is kept as it stands: nothing is shown,
// and a filter created afterwards is not written over it.
TEST_F(ProductsSavedFiltersTest, AnUnreadableStoredListIsNeverOverwritten) {
  // Valid JSON, but the entry's id is a number and its other fields are absent, so it does not
  // make a filter.
  const QString unreadable = QStringLiteral(R"([{"id":1}])");
  store(unreadable);
  openAndLoad();
  EXPECT_TRUE(bloc->state().savedFilters.isEmpty());
  const SavedFilter created(QStringLiteral("new"), QStringLiteral("New"), Json::object());
  bloc->add(products_event::SavedFiltersChanged{{created}});
  // The new filter does reach the state and is shown. Once that has happened, the stored text is
  // compared with what it was before.
  ASSERT_TRUE(waitUntil([&] { return bloc->state().savedFilters.size() == 1; }));
  EXPECT_EQ(stored(), unreadable);
}

}  // namespace
}  // namespace ravureda
