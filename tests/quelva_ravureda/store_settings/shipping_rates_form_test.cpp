// The two wilaya rate screens against the test double: the exact bodies of
// a default-rates save, a method's creation and its edit, the one-second
// pause (closing within it sends nothing), the server's per-field messages,
// the copy of a carrier's fees, also when the carrier fails, and the store's
// shipping defaults written in turn with the store's other saves.

#include "quelva_ravureda/src/store_settings/shipping_rates_form.h"

#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_bloc.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_save_bloc.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_view_model.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/quelva_ravureda/store_settings/shipping_screens_fixture.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/sample_stores.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <chrono>
#include <algorithm>
#include <memory>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using fake_platform::Json;
using test_support::runTask;
using test_support::waitUntil;

// A form is built over a store that the stores holder has found, driven through its model and
// save(), and judged by the requests the test server got, by the form's bloc and model, and by the
// holder's own copy. Time stands still unless the test moves it: save() starts the pause, and
// finishSave() moves the clock past it and waits for the outcome. Route overrides that end in 1
// serve a single request, so a second save in the same test meets the normal route.
class ShippingRatesFormTest : public shipping_testing::ShippingScreensTest {
 protected:
  // The fixture's TearDown calls this before it drops the stores holder. The forms are built over
  // that holder, so they have to go while it is still alive; a test that has already reset its
  // form loses nothing here.
  void closeScreens() override { form.reset(); }
  // Lets the save's one-second pause pass and waits for its ending.
  void finishSave() {
    // A full second is enough whatever the test has advanced before: after 999 ms it brings the
    // pause to 1999 ms.
    clock.advance(std::chrono::seconds(1));
    // The wait ends on success and on error alike, so the caller checks which one it got. It
    // relies on save() having been called before, since a form that is not saving passes at once.
    // A failed ASSERT here leaves this helper, not the test that called it.
    ASSERT_TRUE(waitUntil([&] { return form->bloc().state().status != FutureStatus::inProgress; }));
  }
  // With no matching request this gives an empty Json instead of reading through a missing one, so
  // a comparison with the expected body fails plainly.
  [[nodiscard]] Json lastBody(const QByteArray& method, const QString& path) {
    const auto request = server().lastRequest(method, path);
    return request ? Json::parse(request->body.toStdString()) : Json();
  }
  // Builds the expected rates list: pairs(58, [300, null]) is 58 equal entries, one per wilaya,
  // and a test then overwrites the entries that differ.
  [[nodiscard]] static Json pairs(int count, const Json& pair) {
    Json all = Json::array();
    for (int i = 0; i < count; ++i) all.push_back(pair);
    return all;
  }
  // The list is dereferenced without a check, so a store must have been found first. The result is
  // a copy, which a test may change without touching the holder; an unknown id gives a default
  // method with an empty name.
  [[nodiscard]] quelva::ShippingMethod method(const QString& id) const {
    for (const quelva::ShippingMethod& m : *stores->state().shippingMethods)
      if (m.id == id) return m;
    return {};
  }

  // No form is handed this clock, yet advancing it ends their pause. It is declared before the
  // form because members are destroyed in reverse order, so the clock outlives a form that is
  // still open.
  timing::TestClock clock;
  std::unique_ptr<ShippingRatesForm> form;
  int closed = 0;
};

TEST_F(ShippingRatesFormTest, DefaultRatesSendOnlyTheirFiftyEightPairsAfterTheOneSecondPause) {
  findStore(QStringLiteral("sto_atlas01"));
  form = std::make_unique<StoreShippingRatesView>(*stores->state().store, IntegrationSaver::of(*stores));
  form->resize(1000, 800);
  form->show();
  // Empties the 58 rows first, so the expected body does not depend on the rates the sample store
  // came with.
  form->model().fillAll(QString(), QString());
  form->model().setDesk(0, QStringLiteral("400"));
  form->model().setHome(0, QStringLiteral("450.5"));
  form->model().setDesk(1, QStringLiteral("abc"));
  form->save();
  // A second save inside the pause must not add a request; the count of one PUT below depends on
  // it.
  form->save();
  clock.advance(std::chrono::milliseconds(999));
  // A request that left too early needs the event loop to reach the server. Without this the empty
  // list would prove nothing.
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/sto_atlas01")).isEmpty());
  finishSave();
  ASSERT_EQ(server().requests("PUT", QStringLiteral("/v1/stores/sto_atlas01")).size(), 1);
  // Row 0 holds "400" and "450.5": the fraction is no whole number and goes out as null, giving
  // [400, null]. Row 1 holds "abc", which also becomes null, so it equals the untouched rows.
  // Comparing the whole object shows as well that no other store field is sent.
  Json expected = pairs(58, Json::array({nullptr, nullptr}));
  expected[0] = Json::array({400, nullptr});
  EXPECT_EQ(lastBody("PUT", QStringLiteral("/v1/stores/sto_atlas01")), Json({{"defaultShippingRates", expected}}));
  EXPECT_EQ(form->bloc().state().status, FutureStatus::success);
}

TEST_F(ShippingRatesFormTest, ClosingWithinTheSecondSendsNothing) {
  findStore(QStringLiteral("sto_atlas01"));
  form = std::make_unique<StoreShippingRatesView>(*stores->state().store, IntegrationSaver::of(*stores));
  form->show();
  form->save();
  test_support::drainEvents();
  // Destroying the form has to cancel the waiting save. The two seconds that follow are well past
  // the pause, so a save that survived its form would show up as a PUT.
  form.reset();
  clock.advance(std::chrono::seconds(2));
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/sto_atlas01")).isEmpty());
}

TEST_F(ShippingRatesFormTest, TheServersMessageShowsUnderItsFieldAndGoesWithTheNextSave) {
  findStore(QStringLiteral("sto_atlas01"));
  form = std::make_unique<StoreShippingRatesView>(*stores->state().store, IntegrationSaver::of(*stores));
  form->show();
  // The field path is the list's name, the row and the column: defaultShippingRates.15.0 is the
  // sixteenth wilaya's desk price, which the model gives back as errorText(15, 0). Column 1 of the
  // same row must stay without a message.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/sto_atlas01"),
                         fake_platform::Override::validation(
                             Json::array({{{"message", "Too low"}, {"rule", "min"}, {"field", "defaultShippingRates.15.0"}}}), 1));
  form->save();
  finishSave();
  EXPECT_EQ(form->bloc().state().status, FutureStatus::error);
  EXPECT_EQ(form->model().errorText(15, 0), QStringLiteral("Too low"));
  EXPECT_EQ(form->model().errorText(15, 1), std::nullopt);
  form->save();
  // The clock is not moved here, so the message has to go when the new save starts, not when its
  // reply arrives.
  test_support::drainEvents();
  EXPECT_EQ(form->model().errorText(15, 0), std::nullopt);
  finishSave();
  EXPECT_EQ(form->bloc().state().status, FutureStatus::success);
}

TEST_F(ShippingRatesFormTest, ANewMethodIsCreatedOnceAndJoinsTheStoresList) {
  findStore(QStringLiteral("sto_atlas01"));
  // No method is passed, which makes this form create one. The callback counts how often the form
  // asks to be closed, and a creation must ask exactly once.
  form = std::make_unique<ShippingMethodForm>(QStringLiteral("sto_atlas01"), std::nullopt, *stores, [this] { ++closed; });
  form->show();
  form->model().fillAll(QStringLiteral("300"), QString());
  form->nameField()->setText(QStringLiteral("Express"));
  form->save();
  finishSave();
  ASSERT_EQ(form->bloc().state().status, FutureStatus::success) << errorText(form->bloc().state().error).toStdString();
  // Closing is waited for apart from the status, because success may be visible before the
  // callback has run.
  ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
  const Json body = lastBody("POST", QStringLiteral("/v1/shipping_methods"));
  EXPECT_EQ(body["name"], Json("Express"));
  EXPECT_EQ(body["storeId"], Json("sto_atlas01"));
  EXPECT_EQ(body["status"], Json("published"));
  EXPECT_EQ(body["policy"], Json("private"));
  EXPECT_EQ(body["price"], Json(0));
  EXPECT_EQ(body["forks"], Json(0));
  // The home column was filled with an empty text, so each pair carries null there: not offered,
  // as opposed to a price of 0.
  EXPECT_EQ(body["rates"], pairs(58, Json::array({300, nullptr})));
  // The holder takes in the new method in its own time, so its list is read once it is idle.
  ASSERT_TRUE(waitUntil([&] { return !stores->isBusy(); }));
  EXPECT_EQ(stores->state().shippingMethods->first().rates.size(), 58);
}

TEST_F(ShippingRatesFormTest, EditingAMethodUpdatesItAndNeverCreatesASecondOne) {
  findStore(QStringLiteral("sto_atlas01"));
  quelva::ShippingMethod edited = method(QStringLiteral("shm_atlas_1"));
  // The form gets a draft, and the body checked below still says published: saving an edit
  // publishes the method.
  edited.status = quelva::ShippingMethodStatus::draft;
  form = std::make_unique<ShippingMethodForm>(QStringLiteral("sto_atlas01"), edited, *stores, [this] { ++closed; });
  form->show();
  form->nameField()->setText(QStringLiteral("Express"));
  // The first PUT is refused and the second goes through. A retry after a refusal must remain an
  // edit, which the empty list of POST requests confirms. Paths of a method's rates start with
  // "rates", so rates.3.1 is the home price of row 3.
  server().overrideRoute("PUT", QStringLiteral("/v1/shipping_methods/shm_atlas_1"),
                         fake_platform::Override::validation(
                             Json::array({{{"message", "Bad home price"}, {"field", "rates.3.1"}}}), 1));
  form->save();
  finishSave();
  EXPECT_EQ(form->model().errorText(3, 1), QStringLiteral("Bad home price"));
  form->save();
  finishSave();
  EXPECT_EQ(form->bloc().state().status, FutureStatus::success);
  const Json body = lastBody("PUT", QStringLiteral("/v1/shipping_methods/shm_atlas_1"));
  EXPECT_EQ(body["name"], Json("Express"));
  EXPECT_EQ(body["status"], Json("published"));
  EXPECT_EQ(body["rates"].size(), 58u);
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/shipping_methods")).isEmpty());
  // Unlike a creation, a saved edit leaves the form open.
  EXPECT_EQ(closed, 0);
  // The stores holder swaps in the saved method, once.
  ASSERT_TRUE(waitUntil([&] { return !stores->isBusy() && method(QStringLiteral("shm_atlas_1")).name == u"Express"; }));
  EXPECT_EQ(std::count_if(stores->state().shippingMethods->cbegin(), stores->state().shippingMethods->cend(),
                          [](const quelva::ShippingMethod& m) { return m.id == u"shm_atlas_1"; }),
            1);
}

TEST_F(ShippingRatesFormTest, ACarriersFeesFillTheRowsItAnswersAndAFailureSaysSo) {
  findStore(QStringLiteral("sto_sahel02"));
  form = std::make_unique<ShippingMethodForm>(QStringLiteral("sto_sahel02"), std::nullopt, *stores, [this] { ++closed; });
  form->show();
  // Marker values: a row the carrier answers loses both of them, and a row it leaves out keeps "1"
  // and "2".
  form->model().fillAll(QStringLiteral("1"), QStringLiteral("2"));
  Json answer = Json::array();
  // The carrier answers 48 of the 58 wilayas. Wilaya 48 costs 148 and lands in row 47, because
  // rows count from 0; row 48 is the first one left alone.
  for (int wilaya = 1; wilaya <= 48; ++wilaya) answer.push_back(Json::array({100 + wilaya, nullptr}));
  // Zero is a real fee and must arrive as the text "0", while null empties the field.
  answer[0] = Json::array({0, nullptr});
  server().overrideRoute("GET", QStringLiteral("/v1/stores/sto_sahel02/integrations/ecotrack/fees"),
                         fake_platform::Override::reply(200, answer, 1));
  form->importFees(RateCarrier::ecotrack);
  ASSERT_TRUE(waitUntil([&] { return form->bloc().state().feesSerial == 1 && !form->bloc().state().importing; }));
  EXPECT_EQ(form->model().row(0), (ShippingRateTexts{QStringLiteral("0"), QString()}));
  EXPECT_EQ(form->model().row(47), (ShippingRateTexts{QStringLiteral("148"), QString()}));
  EXPECT_EQ(form->model().row(48), (ShippingRateTexts{QStringLiteral("1"), QStringLiteral("2")}));
  const auto asked = server().lastRequest("GET", QStringLiteral("/v1/stores/sto_sahel02/integrations/ecotrack/fees"));
  ASSERT_TRUE(asked);
  EXPECT_TRUE(asked->queryValue(QStringLiteral("token")).has_value());
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/shipping_methods")).isEmpty());

  // Drops messages left from the first import, so the text awaited below belongs to the failure.
  SnackBarQueue::instance().clear();
  server().overrideRoute("GET", QStringLiteral("/v1/stores/sto_sahel02/integrations/procolis/fees"),
                         fake_platform::Override::validation(Json::array({{{"message", "Wrong key"}, {"field", "key"}}}), 1));
  form->importFees(RateCarrier::procolis);
  ASSERT_TRUE(waitUntil([&] { return form->bloc().state().importErrorSerial == 1; }));
  EXPECT_FALSE(form->bloc().state().importing);
  ASSERT_TRUE(waitUntil([&] { return !common_views_test::shownSnackText().isEmpty(); }));
  EXPECT_TRUE(common_views_test::shownSnackText().contains(QStringLiteral("Wrong key")));
  // A failed copy changes no row: the first carrier's "0" is still there.
  EXPECT_EQ(form->model().row(0), (ShippingRateTexts{QStringLiteral("0"), QString()}));
}

TEST_F(ShippingRatesFormTest, TheRatesMenuOffersOnlyTheConnectedCarriers) {
  // The first store without its carriers: only the fill entry.
  test_support::dropStoreCarriers(server(), QStringLiteral("sto_atlas01"));
  findStore(QStringLiteral("sto_atlas01"));
  form = std::make_unique<ShippingMethodForm>(QStringLiteral("sto_atlas01"), std::nullopt, *stores, [] {});
  QStringList entries;
  for (QAction* action : form->ratesMenu()->actions()) entries.append(action->objectName());
  EXPECT_EQ(entries, QStringList{QStringLiteral("fillAllWithValue")});
  // The form is kept while the holder moves to another store, and its menu follows the holder's
  // current store.
  findStore(QStringLiteral("sto_sahel02"));
  entries.clear();
  for (QAction* action : form->ratesMenu()->actions()) entries.append(action->objectName());
  EXPECT_EQ(entries, (QStringList{QStringLiteral("fillAllWithValue"), QStringLiteral("copy_procolis"),
                                  QStringLiteral("copy_yalidine"), QStringLiteral("copy_ecotrack")}));
}

// The default rates and the default table are written by the store's one
// saver: a write asked while another runs waits for its reply, re-reads the
// store and only then sends, and a change another client made meanwhile is
// what the stores holder ends with.
TEST_F(ShippingRatesFormTest, TheStoresShippingDefaultsAreWrittenInTurnAndKeepAnotherClientsChange) {
  const quelva::ShippingPrice express =
      addPriceTable(QStringLiteral("sto_atlas01"), QStringLiteral("Express"), quelva::ShippingPriceStatus::published);
  findStore(QStringLiteral("sto_atlas01"));
  const QString path = QStringLiteral("/v1/stores/sto_atlas01");
  // Lists the methods of the requests to this one store path in the order they arrived, which is
  // what shows whether two writes overlapped.
  const auto storeRequests = [&] {
    QList<QByteArray> order;
    for (const fake_platform::Request& r : server().requests())
      if (r.path == path) order.append(r.method);
    return order;
  };
  // The store's first load is already in the list; counting from here leaves just the traffic of
  // the two writes.
  const QList<QByteArray> before = storeRequests();
  // The double holds its reply on the test's clock.
  server().setClock(clock);
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"), fake_platform::Override::delayed(1s, 1));

  form = std::make_unique<StoreShippingRatesView>(*stores->state().store, IntegrationSaver::of(*stores));
  form->show();
  form->model().fillAll(QStringLiteral("500"), QStringLiteral("700"));
  form->save();
  // This second ends the form's pause and lets the PUT go out. Its reply is then held for another
  // second, until the clock moves again below.
  clock.advance(1s);
  ASSERT_TRUE(waitUntil([&] { return server().requests("PUT", path).size() == 1; }));
  ShippingSettingsBloc defaults(*stores);
  defaults.add(shipping_settings_event::SelectDefault{QStringLiteral("sto_atlas01"), express.id, express.name});
  // Another client renames the store while the first write is held.
  for (Json& stored : server().mutableCollection(QStringLiteral("stores")))
    if (stored["id"] == "sto_atlas01") stored["title"] = "Renamed elsewhere";
  // Gives the second write room to go out too early. Seeing just GET and PUT shows that it has not
  // even begun its own read.
  test_support::drainEvents(50);
  EXPECT_EQ(storeRequests().mid(before.size()), (QList<QByteArray>{"GET", "PUT"}));

  clock.advance(1s);
  ASSERT_TRUE(waitUntil([&] {
    return form->bloc().state().status == FutureStatus::success && !defaults.isBusy() &&
           defaults.state().notice.has_value();
  }));
  EXPECT_EQ(defaults.state().notice->kind, ShippingSettingsState::Notice::Kind::defaultSet);
  // In turn: the table's write re-read the store after the rates' reply.
  EXPECT_EQ(storeRequests().mid(before.size(), 4), (QList<QByteArray>{"GET", "PUT", "GET", "PUT"}));
  const QList<fake_platform::Request> puts = server().requests("PUT", path);
  ASSERT_EQ(puts.size(), 2);
  EXPECT_EQ(puts[0].json.size(), 1u);
  EXPECT_TRUE(puts[0].json.contains("defaultShippingRates"));
  // Each write carries its own key and nothing else, so neither one can put back the title that
  // changed in between.
  EXPECT_EQ(puts[1].json, Json({{"shippingPriceId", express.id.toStdString()}}));
  const Json stored = server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"));
  EXPECT_EQ(stored["title"], "Renamed elsewhere");
  EXPECT_EQ(stored["shippingPriceId"], express.id.toStdString());
  EXPECT_EQ(stored["defaultShippingRates"][0], Json::array({500, 700}));
  ASSERT_TRUE(waitUntil([&] { return !stores->isBusy() && stores->state().store->shippingPriceId == express.id; }));
  EXPECT_EQ(stores->state().store->title.value_or(QString()), QStringLiteral("Renamed elsewhere"));
  const quelva::ShippingRate first = QList<std::optional<quelva::Number>>{quelva::Number(500), quelva::Number(700)};
  EXPECT_EQ(stores->state().store->defaultShippingRates.value(0), first);
  // The server was given the test's clock, which is destroyed with this test's members, so it gets
  // the system clock back first.
  server().setClock(timing::systemClock());
}

}  // namespace
}  // namespace ravureda
