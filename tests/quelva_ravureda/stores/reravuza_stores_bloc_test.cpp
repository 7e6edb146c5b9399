/*
 * Sends events to the stores state holder and checks the state it ends in, the statuses it passes
 * through and the requests the fake server recorded. The holder changes in three ways here: by
 * events the test sends, by realtime events carrying JSON, and by announcements that follow calls
 * on the store repository. `states` gathers what the holder emits, and a test clears it when the
 * statuses to compare should start from one event. Repository calls go round the holder, so
 * `settle()` comes before their effect on the state is read.
 */
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva_ravureda/i18n/strings.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace stores_testing;
using Status = ReravuzaStoresStatus;
using fake_platform::Override;

// `id` fills both the id and the slug. The three values go into the JSON text unescaped, so they
// must hold no quotes or backslashes.
quelva::Json storeJsonForHolder(const QString& id, const QString& name, const QString& owner) {
  return quelva::Json::parse(QStringLiteral(R"({"id":"%1","createdAt":"2026-01-01T00:00:00.000Z","updatedAt":"2026-01-01T00:00:00.000Z","slug":"%1","name":"%2","userId":"%3"})")
                                 .arg(id, name, owner));
}

// The holder's failure as a screen in `locale` words it.
std::optional<QString> wordedIn(const ReravuzaStoresState& state, AppLocale locale = AppLocale::en) {
  // Loaded here: the suite's process may hold no other texts than Arabic.
  static const std::unique_ptr<Translations> english = test_support::runTask(buildTranslations(AppLocale::en));
  static const std::unique_ptr<Translations> french = test_support::runTask(buildTranslations(AppLocale::fr));
  // Both languages are built on the first call, whichever is asked for. A locale other than French
  // is worded in English.
  return state.errorMessage(locale == AppLocale::fr ? *french : *english);
}

// Takes JSON text instead of a store, so that a test can pass a partial object such as
// {"name":"Atlas 2"} or a member of the wrong type.
quelva::RealtimeCrudEvent realtimeEvent(quelva::RealtimeCrudEvents kind, const QString& data) {
  return quelva::RealtimeCrudEvent{kind, quelva::Json::parse(data)};
}

TEST_F(StoresHolderTest, LoadFetchesTheUsersStoresWithTheirReportAndTheInvitesOnce) {
  send(stores_event::Load{});
  const auto listed = server().requests("GET", QStringLiteral("/v1/stores"));
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed.first().queryValue(QStringLiteral("user_id")), kSampleMerchantId);
  // The order report travels with the list request itself, as a query member, not as a request per
  // store.
  EXPECT_TRUE(listed.first().rawQuery.contains("lor"));
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/me/store-invites")), 1);
  EXPECT_EQ(statuses(), (QList<Status>{Status::loading, Status::loaded}));
  ASSERT_EQ(state().stores.size(), 2);
  EXPECT_EQ(state().stores[0].id, kAtlas);

  // Loaded with stores: a second load asks nothing; a reload always does.
  send(stores_event::Load{});
  // The count is still the one from the first load; the reload below brings it to 2.
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/stores")), 1);
  send(stores_event::Reload{});
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/stores")), 2);
}

TEST_F(StoresHolderTest, WithoutASessionNothingIsAskedAndReloadDropsTheCurrentStore) {
  // Makes a store current without loading the list, which the load and the reload below then treat
  // differently.
  send(stores_event::Find{kSahel});
  ASSERT_TRUE(state().store);
  // Ends the session: from here a load finishes as loaded with an empty list instead of failing.
  userId.reset();
  send(stores_event::Load{});
  EXPECT_EQ(state().status, Status::loaded);
  EXPECT_TRUE(state().stores.isEmpty());
  EXPECT_TRUE(state().store) << "a load keeps the current store";
  send(stores_event::Reload{});
  // Comparing the whole state shows that the reload left nothing behind except the loaded status.
  ReravuzaStoresState loadedEmpty;
  loadedEmpty.status = Status::loaded;
  EXPECT_EQ(state(), loadedEmpty);
  // The find above asked for a path with the store's id, which does not count as the list path.
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/stores")), 0);
}

TEST_F(StoresHolderTest, FailingInvitesLeaveTheListLoadedAndAFailingListKeepsWhatWasThere) {
  // The invites fail while the list route still answers, so the list alone decides the status.
  server().overrideRoute("GET", QStringLiteral("/v1/me/store-invites"), Override::reply(500, quelva::Json::object().raw()));
  send(stores_event::Load{});
  EXPECT_EQ(state().status, Status::loaded);
  EXPECT_EQ(state().stores.size(), 2);
  EXPECT_TRUE(state().pendingInvites.isEmpty());

  server().overrideRoute("GET", QStringLiteral("/v1/stores"), Override::reply(500, quelva::Json::object().raw()));
  send(stores_event::Reload{});
  EXPECT_EQ(state().status, Status::loadError);
  EXPECT_EQ(wordedIn(state()), u"Failed to load stores. Please try again.");
  EXPECT_EQ(wordedIn(state(), AppLocale::fr), u"Impossible de charger les boutiques. Veuillez réessayer.")
      << "kept as the step that failed, worded in the language asked";
  // The failure is not put in `error`; the wording comes from `errorMessage`, which is why it can
  // follow the language asked for.
  EXPECT_FALSE(state().error);
  EXPECT_EQ(state().stores.size(), 2);
}

TEST_F(StoresHolderTest, FindOfAListedStoreAsksOnlyForItsShippingMethods) {
  send(stores_event::Load{});
  // Gives the state a summary, so that its removal by the find can be seen.
  send(stores_event::LoadSummary{quelva::StoreSummary{}});
  states.clear();
  send(stores_event::Find{kAtlas});
  // The find first goes back to initial, which drops the summary, and only then starts finding.
  EXPECT_EQ(statuses(), (QList<Status>{Status::initial, Status::finding, Status::found}));
  EXPECT_FALSE(states.front().summary) << "the previous store's summary goes";
  // The store itself comes from the loaded list, so its own path is not requested.
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/stores/") + kAtlas), 0);
  const auto methods = server().requests("GET", QStringLiteral("/v1/shipping_methods"));
  ASSERT_EQ(methods.size(), 1);
  EXPECT_EQ(methods.first().queryValue(QStringLiteral("store_id")), kAtlas);
  ASSERT_TRUE(state().store);
  EXPECT_EQ(state().store->id, kAtlas);
  EXPECT_TRUE(state().shippingMethods);

  states.clear();
  send(stores_event::Find{kAtlas});
  EXPECT_TRUE(states.empty()) << "the store already found is not asked again";
}

TEST_F(StoresHolderTest, FindOfAnUnlistedStoreFetchesItAndAppendsIt) {
  // Seeds the list with one store and no load, so kSahel exists on the server but not in the list.
  send(stores_event::Set{quelva::Store::fromJson(storeJsonForHolder(QStringLiteral("s_other"), QStringLiteral("Other"),
                                                                    kSampleMerchantId))});
  send(stores_event::Find{kSahel});
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/stores/") + kSahel), 1);
  // The fetched store goes behind the seeded one, at index 1.
  ASSERT_EQ(state().stores.size(), 2);
  EXPECT_EQ(state().stores[1].id, kSahel);
  EXPECT_EQ(state().store->id, kSahel);
}

TEST_F(StoresHolderTest, AFailedFindKeepsTheListAndShowsTheFixedText) {
  send(stores_event::Load{});
  // The server has no store of this id, so the fetch fails and the two loaded stores must stay.
  send(stores_event::Find{QStringLiteral("sto_missing")});
  EXPECT_EQ(state().status, Status::findError);
  EXPECT_EQ(wordedIn(state()), u"Failed to load store. Please try again.");
  EXPECT_FALSE(state().error);
  EXPECT_EQ(state().stores.size(), 2);
  // The next find clears the failure.
  send(stores_event::Find{kAtlas});
  EXPECT_EQ(state().status, Status::found);
  EXPECT_FALSE(wordedIn(state()));
}

TEST_F(StoresHolderTest, SetReplacesInPlaceOrAppendsAndLeavesTheStatus) {
  send(stores_event::Load{});
  // The copy keeps its id, and by that id the event finds the entry to replace.
  quelva::Store renamed = state().stores[0];
  renamed.name = QStringLiteral("Atlas Mode DZ");
  send(stores_event::Set{renamed});
  // Setting a store makes it current, yet the status does not turn to found.
  EXPECT_EQ(state().status, Status::loaded);
  EXPECT_EQ(state().stores[0].name, u"Atlas Mode DZ");
  EXPECT_EQ(state().store, renamed);
  const quelva::Store added =
      quelva::Store::fromJson(storeJsonForHolder(QStringLiteral("s_new"), QStringLiteral("New"), kSampleMerchantId));
  // This id is not listed, so the list grows from 2 to 3 and the store goes last.
  send(stores_event::Set{added});
  ASSERT_EQ(state().stores.size(), 3);
  EXPECT_EQ(state().stores[2], added);
  EXPECT_EQ(state().store, added);
}

TEST_F(StoresHolderTest, ShippingMethodEventsPutTheNewOneFirstAndRemoveById) {
  quelva::ShippingMethod first;
  first.id = QStringLiteral("m1");
  quelva::ShippingMethod second;
  second.id = QStringLiteral("m2");
  // Removing before there is a list must not create an empty one: the optional stays unset.
  send(stores_event::RemoveShippingMethod{QStringLiteral("m1")});
  EXPECT_FALSE(state().shippingMethods) << "no list stays no list";
  send(stores_event::AddShippingMethod{first});
  send(stores_event::AddShippingMethod{second});
  // The first add created the list; after the second it reads m2, m1.
  ASSERT_EQ(state().shippingMethods->size(), 2);
  EXPECT_EQ(state().shippingMethods->at(0).id, u"m2");
  send(stores_event::RemoveShippingMethod{QStringLiteral("m2")});
  ASSERT_EQ(state().shippingMethods->size(), 1);
  EXPECT_EQ(state().shippingMethods->at(0).id, u"m1");
}

TEST_F(StoresHolderTest, RefreshOfAListedStoreMakesItCurrentAndRefreshCurrentNeedsOne) {
  // With no current store there is nothing to refresh, so the event ends without a request.
  send(stores_event::RefreshCurrentStore{});
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/stores/") + kAtlas), 0);
  EXPECT_FALSE(state().store);

  send(stores_event::Load{});
  send(stores_event::Find{kAtlas});
  // Refreshes the store that is listed but not current; kAtlas is current at this point.
  send(stores_event::Refresh{kSahel});
  EXPECT_EQ(requestCount("GET", QStringLiteral("/v1/stores/") + kSahel), 1);
  EXPECT_EQ(state().store->id, kSahel) << "the fetch's find announcement makes it current";
  EXPECT_EQ(state().status, Status::found);

  // The pattern matches whichever store id is asked for, so the refresh of the current store fails
  // too.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:id"), Override::reply(500, quelva::Json::object().raw()));
  send(stores_event::RefreshCurrentStore{});
  // A failed refresh reports loadError, not findError, and keeps the store that was current.
  EXPECT_EQ(state().status, Status::loadError);
  EXPECT_EQ(wordedIn(state()), u"Failed to refresh store. Please try again.");
  EXPECT_EQ(state().store->id, kSahel);
}

TEST_F(StoresHolderTest, RepositoryUpdatesAndCreationsReachTheHolder) {
  send(stores_event::Load{});
  quelva::StoreUpdate update;
  update.name = QStringLiteral("Sahel Electro Plus");
  // The update goes through the repository and not through an event; the holder hears of it by the
  // repository's announcement.
  test_support::runTask(stores->update(update, kSahel));
  settle();
  EXPECT_EQ(state().listed(kSahel)->name, u"Sahel Electro Plus");
  // No find was sent in this test: the update alone makes the store current.
  EXPECT_EQ(state().store->id, kSahel);

  // Through the store's channel a created store is taken whoever owns it.
  const QString otherStore = storeJsonForHolder(QStringLiteral("s_x"), QStringLiteral("X"), kConfirmer).dumpString();
  // The owner is kConfirmer and not the signed-in merchant, and the store still joins the two
  // loaded ones as the third.
  send(stores_event::HandleRealtimeEvent{QStringLiteral("s_x"),
                                         realtimeEvent(quelva::RealtimeCrudEvents::created, otherStore)});
  EXPECT_EQ(state().stores.size(), 3);
  EXPECT_EQ(state().store->id, u"s_x");
}

TEST_F(StoresHolderTest, RealtimeUpdatesMergeIntoListedStoresOnly) {
  send(stores_event::Load{});
  send(stores_event::HandleRealtimeEvent{
      kAtlas, realtimeEvent(quelva::RealtimeCrudEvents::updated, QStringLiteral(R"({"name":"Atlas 2"})"))});
  EXPECT_EQ(state().listed(kAtlas)->name, u"Atlas 2");
  EXPECT_EQ(state().listed(kAtlas)->slug, u"atlas-mode") << "members not in the update stay";
  EXPECT_EQ(state().store->id, kAtlas);

  // Taken after the merge that worked; both events below must leave the state equal to this copy.
  const ReravuzaStoresState before = state();
  send(stores_event::HandleRealtimeEvent{
      QStringLiteral("s_unknown"), realtimeEvent(quelva::RealtimeCrudEvents::updated, QStringLiteral(R"({"name":"?"})"))});
  EXPECT_EQ(state(), before);
  // Data the reader rejects changes nothing either.
  send(stores_event::HandleRealtimeEvent{
      kAtlas, realtimeEvent(quelva::RealtimeCrudEvents::updated, QStringLiteral(R"({"name":42})"))});
  EXPECT_EQ(state(), before);
}

// A deleted store must not stay on offer in the list nor stay the store the
// per-store screens act on.
TEST_F(StoresHolderTest, ADeletedStoreLeavesTheListAndStopsBeingCurrent) {
  send(stores_event::Load{});
  send(stores_event::Find{kAtlas});
  // The payload is empty: the store to drop is known from the id that goes with the event.
  send(stores_event::HandleRealtimeEvent{kAtlas, realtimeEvent(quelva::RealtimeCrudEvents::deleted, QStringLiteral("{}"))});
  ASSERT_EQ(state().stores.size(), 1);
  EXPECT_EQ(state().stores[0].id, kSahel);
  // When the current store is deleted, the store left in the list takes its place.
  EXPECT_EQ(state().store->id, kSahel);

  // Removes the last store, this time through the repository, so there is none left to become
  // current.
  test_support::runTask(stores->remove(kSahel));
  settle();
  EXPECT_TRUE(state().stores.isEmpty());
  EXPECT_FALSE(state().store);
}

TEST_F(StoresHolderTest, ResetGoesBackToTheInitialStateAndClosingStopsTheStreams) {
  send(stores_event::Load{});
  send(stores_event::Reset{});
  EXPECT_EQ(state(), ReravuzaStoresState{});
  bloc->closeHolder();
  quelva::StoreUpdate update;
  update.name = QStringLiteral("After close");
  // The same kind of update reaches an open holder in the test of repository updates; after
  // closing it must leave the state initial and the holder idle.
  test_support::runTask(stores->update(update, kSahel));
  EXPECT_FALSE(bloc->isBusy());
  EXPECT_EQ(state(), ReravuzaStoresState{});
}

}  // namespace
}  // namespace ravureda
