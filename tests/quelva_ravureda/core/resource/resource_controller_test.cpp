/*
 * Drives a landing pages controller against the fake platform and checks both the state it ends in
 * and the requests the server saw. Calls that load return at once, so the tests wait on settled()
 * before reading state. Request counts matter as much as records: they show that a refused or
 * finished paging call sent nothing. The last two tests change records locally, without a server
 * reply to the change.
 */
#include "quelva_ravureda/src/core/resource/product_landing_page_resource_controller.h"

#include "quelva/core/http_client.h"
#include "tests/support/async_helpers.h"
#include "tests/quelva_ravureda/core/resource/landing_page_controller_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;

// The name is put into the JSON text as it is, so pass one without quotes or backslashes. It also
// goes into the filter's id, which keeps two filters with different names distinct.
SavedFilter landingPageNamed(const QString& name) {
  return SavedFilter(QStringLiteral("s_") + name, name,
                     quelva::Json::parse(QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"name","operation":"equals","value":"%1"}]}})")
                                     .arg(name)));
}

// Gives an empty list both when nothing was loaded and when the loaded list is empty; check items
// itself where that difference matters.
QStringList idsOf(const ProductLandingPageResourceController& controller) {
  QStringList ids;
  for (const auto& page : controller.state().items.value_or(QList<quelva::ProductLandingPage>{})) ids.append(page.id);
  return ids;
}

class ResourceControllerTest : public LandingPageControllerTest {};

TEST_F(ResourceControllerTest, LateReplyOfAnEarlierFilterNeverReplacesTheLaterOne) {
  // Only the first request is held back for 1500 ms; the second gets its normal reply, so the
  // replies would arrive in the wrong order if both were awaited.
  server().overrideRoute("GET", QStringLiteral("/v1/product_landing_pages"), fake_platform::Override::delayed(1500ms, 1));
  controller_->setFilters(ResourceFilters(std::nullopt, landingPageNamed(QStringLiteral("Robe kabyle"))));
  // The first request must have reached the server before the filter changes, or the test would
  // not cover a reply that is still under way.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/v1/product_landing_pages")).size() == 1; }));
  controller_->setFilters(ResourceFilters(std::nullopt, landingPageNamed(QStringLiteral("Caftan brodé"))));

  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(controller_->state().status, ResourceStatus::success);
  EXPECT_EQ(idsOf(*controller_), QStringList{QStringLiteral("lpg_001")});
  EXPECT_EQ(controller_->state().total, 1);
  // The first request was given up, not merely outrun.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/product_landing_pages")).size(), 2);
}

TEST_F(ResourceControllerTest, QueryCarriesFiltersPagingAndFixedParametersOverThem) {
  controller_->setLimit(2);
  controller_->setSearch(QStringLiteral("robe"));
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/product_landing_pages"));
  ASSERT_TRUE(request);
  // Fixed parameters follow the controller's own: store_id comes from the fixture's params, after
  // page, limit and search.
  EXPECT_EQ(request->rawQuery, QByteArray("page=1&limit=2&q=robe&store_id=sto_atlas01"));

  quelva::Json fixedLimit = quelva::Json::object();
  fixedLimit.set(QStringLiteral("limit"), 7);
  fixedLimit.set(QStringLiteral("q"), QStringLiteral("fixed"));
  // This controller has its own fixed parameters, so no store_id is sent. Both fixed keys collide
  // with ones the controller writes itself.
  ProductLandingPageResourceController overridden(*repository_, fixedLimit);
  overridden.setSearch(QStringLiteral("typed"));
  // settled() looks only at the fixture's controller, so this one is polled directly.
  ASSERT_TRUE(waitUntil([&] { return !overridden.isBusy(); }));
  // The fixed 7 and "fixed" win over the controller's limit and the typed search, and each key
  // still appears once.
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/product_landing_pages"))->rawQuery,
            QByteArray("page=1&limit=7&q=fixed"));
}

TEST_F(ResourceControllerTest, PagesAppendUntilTheTotalAndStopAfterIt) {
  controller_->setLimit(3);
  controller_->load();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  // Four records at three a page: the first page leaves one to fetch, so hasMore() holds.
  EXPECT_EQ(controller_->state().total, 4);
  EXPECT_TRUE(controller_->state().hasMore());
  controller_->loadMore();
  controller_->loadMore();  // refused: the first is queued
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(idsOf(*controller_), (QStringList{"lpg_001", "lpg_002", "lpg_003", "lpg_004"}));
  EXPECT_EQ(controller_->state().page, 2);
  EXPECT_FALSE(controller_->state().hasMore());
  // All 4 of 4 records are listed, so this call starts nothing. The count of 2 below covers it and
  // the refused call above.
  controller_->loadMore();
  EXPECT_FALSE(controller_->isBusy());
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/product_landing_pages")).size(), 2);
}

TEST_F(ResourceControllerTest, EmptyPageWhileTheTotalPromisesMoreEndsThePaging) {
  controller_->setLimit(3);
  controller_->load();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  ASSERT_TRUE(controller_->state().hasMore());
  // Records deleted elsewhere between two pages: the server still counts them.
  server().overrideRoute("GET", QStringLiteral("/v1/product_landing_pages"),
                         fake_platform::Override::reply(
                             200, QByteArray(R"({"data":[],"meta":{"total":4,"currentPage":2,"perPage":3}})"), 1));
  // Three records are loaded and the total says 4, so the controller does ask for page 2 and gets
  // no records.
  controller_->loadMore();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(controller_->state().status, ResourceStatus::success);
  EXPECT_EQ(idsOf(*controller_), (QStringList{"lpg_001", "lpg_002", "lpg_003"}));
  // The empty page lowers the total from 4 to the 3 records held. With 4 kept, hasMore() would
  // stay true and each further loadMore() would ask again.
  EXPECT_EQ(controller_->state().total, 3);
  EXPECT_FALSE(controller_->state().hasMore());
  controller_->loadMore();
  EXPECT_FALSE(controller_->isBusy());
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/product_landing_pages")).size(), 2);
}

TEST_F(ResourceControllerTest, FailedPageKeepsRecordsAndPageAndSameSearchDoesNotReload) {
  controller_->setLimit(2);
  controller_->setSearch(QString());  // the same as none: nothing to do
  EXPECT_FALSE(controller_->isBusy());
  controller_->load();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  server().overrideRoute("GET", QStringLiteral("/v1/product_landing_pages"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"down"})"), 1));
  // Page 1 is already loaded, so the single 500 reply hits the request for page 2.
  controller_->loadMore();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(controller_->state().status, ResourceStatus::error);
  // Kept as the reason, for the view to word; a server fault's body is not for merchants.
  EXPECT_EQ(controller_->state().error, (FailureReason{FailureKind::serverError, 500, QString()}));
  // The page number moves on only when a page arrives. Staying at 1 makes the next loadMore() ask
  // for page 2 again, so no records are skipped.
  EXPECT_EQ(controller_->state().page, 1);
  EXPECT_EQ(idsOf(*controller_), (QStringList{"lpg_001", "lpg_002"}));
  // The override was good for one request, so this retry gets the normal reply: 2 records kept
  // plus 2 new make 4.
  controller_->loadMore();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_FALSE(controller_->state().error) << "a page that arrives clears the failure";
  EXPECT_EQ(controller_->state().page, 2);
  EXPECT_EQ(controller_->state().items->size(), 4);
}

TEST_F(ResourceControllerTest, LocalChangesTouchOnlyLoadedRecords) {
  quelva::ProductLandingPage page;
  page.id = QStringLiteral("lpg_new");
  controller_->replaceItem(page);
  controller_->removeItemById(QStringLiteral("lpg_new"));
  // With nothing loaded, replacing and removing leave items without a value; they do not create an
  // empty list. addItem() below does start one.
  EXPECT_FALSE(controller_->state().items);
  controller_->addItem(page);
  EXPECT_EQ(idsOf(*controller_), QStringList{QStringLiteral("lpg_new")});
  EXPECT_EQ(controller_->state().total, 1);
  controller_->removeItemById(QStringLiteral("lpg_other"));
  EXPECT_EQ(controller_->state().total, 1);
  controller_->removeItemById(QStringLiteral("lpg_new"));
  // The second removal finds no record, so the total stays at 0 and does not drop to -1.
  controller_->removeItemById(QStringLiteral("lpg_new"));
  EXPECT_EQ(controller_->state().total, 0);
  // Items now holds a value that is an empty list, unlike the missing value before the first add.
  EXPECT_TRUE(controller_->state().items->isEmpty());
  EXPECT_EQ(resourceStatusText(ResourceStatus::loading), QStringLiteral("ResourceStatus.loading"));
}

TEST_F(ResourceControllerTest, AChangeOfOneRecordSharesEveryOtherAndAnEqualOneChangesNothing) {
  controller_->load();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  // A copy of the list, not a reference, so it keeps the earlier state to compare with after the
  // changes.
  const SharedRecordList<quelva::ProductLandingPage> before = *controller_->state().items;
  ASSERT_EQ(before.size(), 4);
  int changes = 0;
  // Connected after the load has settled, so only the local changes below are counted.
  QObject::connect(controller_.get(), &BlocBase::stateChanged, [&] { ++changes; });

  // The same record again, as a fresh copy: equal, so no new state.
  controller_->replaceItem(quelva::ProductLandingPage(before[1]));
  EXPECT_EQ(changes, 0);

  quelva::ProductLandingPage renamed = before[1];
  renamed.name = QStringLiteral("Renamed");
  controller_->replaceItem(renamed);
  controller_->removeItemById(before[3].id);
  // One change for the rename and one for the removal; the equal replacement above added none.
  EXPECT_EQ(changes, 2);
  const SharedRecordList<quelva::ProductLandingPage>& after = *controller_->state().items;
  ASSERT_EQ(after.size(), 3);
  EXPECT_EQ(after[1].name, QStringLiteral("Renamed"));
  // The others are the very records of the earlier state, not copies.
  EXPECT_EQ(after.refAt(0), before.refAt(0));
  // The removed record was last, at index 3, so index 2 means the same record in both lists.
  EXPECT_EQ(after.refAt(2), before.refAt(2));
  // The earlier state still holds the record as it was.
  EXPECT_NE(before[1].name, QStringLiteral("Renamed"));
  EXPECT_FALSE(after == before);
}

}  // namespace
}  // namespace ravureda
