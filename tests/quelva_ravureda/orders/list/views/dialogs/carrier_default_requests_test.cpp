// The carriers' default requests and the Yalidine matcher against the
// platform test double: the sample communes carry "v1_city_index" and, in
// Blida, Algiers and Oran, the carriers' ids; the second sample store has
// every carrier connected.

#include "quelva/core/http_error.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"
#include "quelva/orders/order.h"
#include "quelva/places/place_repositories.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using fake_platform::Override;
using test_support::runTask;

// Fixture shared by the tests below: a fresh platform double, a signed-in client, the English
// locale and a parsed copy of one sample store. A test shapes an order with orderTo, hands it to a
// carrier's builder and reads the request that comes out. Requests sent to the platform are
// counted as well, because whether a builder had to ask for the commune list is part of what is
// checked.
class CarrierDefaultsTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    // The locale decides the language of failure texts, and the Berrouaghia test compares one in
    // English.
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    store = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    // Drops what init has sent, so that citiesAsked starts from zero in each test.
    server().clearRequests();
  }
  // The locale lives in a process-wide instance, so it has to be put back or it would carry over
  // into the next test.
  void TearDown() override {
    resetApplicationLocale();
    FreshQuelvaTest::TearDown();
  }

  // Builds a minimal order. An empty state or city leaves the field unset instead of storing an
  // empty string, which is how tests get an order without a wilaya or a commune.
  static quelva::Order orderTo(const QString& state, const QString& city,
                               quelva::ShippingType type = quelva::ShippingType::home) {
    quelva::Order order;
    order.id = QStringLiteral("ord_x");
    order.storeId = QStringLiteral("sto_sahel02");
    order.customerName = QStringLiteral("Amina Khelifi");
    order.customerPhone = QStringLiteral("0550 12 34 56");
    if (!state.isEmpty()) order.shippingState = state;
    if (!city.isEmpty()) order.shippingCity = city;
    order.shippingCountry = QStringLiteral("DZ");
    order.shippingType = type;
    // The fraction is deliberate input for the price check: 2500.7 must end as 2500, while
    // rounding would give 2501.
    order.total = quelva::Number(2500.7);
    return order;
  }

  // Runs the builder to its end with the store's own integration, which must be present since it
  // is dereferenced unchecked. A failure inside the coroutine comes out of this call as an
  // exception.
  quelva::YalidineOrderCreateRequest yalidine(const quelva::Order& order) {
    return runTask(buildDefaultYalidineRequest(order, store, *store.integrations.yalidine, quelva::qv().client()));
  }
  qsizetype citiesAsked() { return server().requests("GET", QStringLiteral("/v1/cities")).size(); }

  // A member rather than a constant, so a test may change its integrations without affecting
  // another test.
  quelva::Store store;
};

// ---- Yalidine ----------------------------------------------------------------

QCoro::Task<void> prepareYalidineRows(QList<quelva::Order> orders, quelva::Store store,
                                      quelva::YalidineDeliveryIntegration integration,
                                      std::shared_ptr<std::optional<QList<YalidineBulkOrderState>>> out) {
  // The arguments are taken by value and so live in the coroutine's frame while it is suspended.
  // The result slot is filled only after the whole list is ready; until then it stays empty.
  QList<YalidineBulkOrderState> built = co_await initializeOrderStatesWithCityMatching(
      std::move(orders), std::move(store), std::move(integration), quelva::qv().client());
  *out = built;
}

// The order holds a commune number counted from 1, the platform an index counted from 0: "3" finds
// the commune with index 2, and the request carries that index as its cityCode.
TEST_F(CarrierDefaultsTest, YalidineCommuneNumberIsTheCityIndexPlusOne) {
  const quelva::YalidineOrderCreateRequest request = yalidine(orderTo(QStringLiteral("16"), QStringLiteral("3")));
  EXPECT_EQ(request.cityCode, QStringLiteral("2"));
  EXPECT_EQ(request.toCommuneName, QStringLiteral("Alger Centre"));
  EXPECT_EQ(request.toWilayaName, QStringLiteral("Alger"));
  // The origin comes from the integration, not from the order, whose wilaya is Alger.
  EXPECT_EQ(request.fromWilayaName, QStringLiteral("Oran"));
  EXPECT_EQ(request.contactPhone, QStringLiteral("0550 12 34 56"));
  EXPECT_EQ(request.price, 2500);
  EXPECT_TRUE(request.freeShipping);
  EXPECT_FALSE(request.stopDeskId);
}

// The order keeps the default home type, yet the request must switch to stop desk and carry a
// centre id. The wilaya is given as "9" and comes back padded to "09".
TEST_F(CarrierDefaultsTest, MouzaiaGoesToAPickupCentreEvenForHome) {
  const quelva::YalidineOrderCreateRequest request = yalidine(orderTo(QStringLiteral("9"), QStringLiteral("Mouzaia")));
  EXPECT_EQ(request.stateCode, QStringLiteral("09"));
  EXPECT_TRUE(request.isStopDesk);
  ASSERT_TRUE(request.stopDeskId);
  EXPECT_FALSE(request.stopDeskId->isEmpty());
}

// When delivery needs a centre and the commune has none, the builder throws instead of returning a
// request without one.
TEST_F(CarrierDefaultsTest, BerrouaghiaHasNoCentre) {
  try {
    yalidine(orderTo(QStringLiteral("26"), QStringLiteral("Berrouaghia")));
    FAIL() << "built";
  } catch (const LocalizedFailure& error) {
    EXPECT_EQ(error.text(), QStringLiteral("No centers available for this city"));
  }
}

// Without a wilaya there is nothing to look the commune up in, so no list is requested and the
// order's text serves as both name and code. A pickup order then gets no centre id, and this case
// does not throw.
TEST_F(CarrierDefaultsTest, NoWilayaGivesUnknownAndNoCentre) {
  const quelva::YalidineOrderCreateRequest request =
      yalidine(orderTo(QString(), QStringLiteral("Bab Ezzouar"), quelva::ShippingType::pickup));
  EXPECT_EQ(request.stateCode, QStringLiteral("00"));
  EXPECT_EQ(request.toWilayaName, QStringLiteral("unknown"));
  EXPECT_EQ(request.toCommuneName, QStringLiteral("Bab Ezzouar"));
  EXPECT_EQ(request.cityCode, QStringLiteral("Bab Ezzouar"));
  EXPECT_FALSE(request.stopDeskId);
  EXPECT_EQ(citiesAsked(), 0);
}

// The integration's "state" as a number, and centre ids that are no list,
// used to fail every build of the store.
TEST_F(CarrierDefaultsTest, NumericOriginAndOddCentreIdsStillBuild) {
  // A copy, so the changed origin stays out of the fixture's store.
  quelva::YalidineDeliveryIntegration integration = *store.integrations.yalidine;
  integration.metadata.set(QStringLiteral("state"), 16);
  fake_platform::Json cities = server().collection(QStringLiteral("cities"));
  // Only wilaya 31 gets a text where a list of ids belongs. The build must treat that as having no
  // centre ids and still keep the pickup type.
  for (auto& city : cities)
    if (city["stateCode"] == "31") city["metadata"]["yalidine"] = {{"centerIds", "3101"}};
  // The loop worked on a copy of the collection, so it has to be stored again before the platform
  // serves it.
  server().setCollection(QStringLiteral("cities"), cities);
  const quelva::YalidineOrderCreateRequest request = runTask(
      buildDefaultYalidineRequest(orderTo(QStringLiteral("31"), QStringLiteral("1"), quelva::ShippingType::pickup),
                                  store, integration, quelva::qv().client(), true));
  EXPECT_EQ(request.fromWilayaName, QStringLiteral("Alger"));
  EXPECT_TRUE(request.isStopDesk);
  EXPECT_FALSE(request.stopDeskId);

  // The text form of the origin must work like the number above: 16 gave Alger, "09" gives Blida.
  integration.metadata.set(QStringLiteral("state"), QStringLiteral("09"));
  EXPECT_EQ(runTask(buildDefaultYalidineRequest(orderTo(QStringLiteral("31"), QStringLiteral("1")), store, integration,
                                                quelva::qv().client()))
                .fromWilayaName,
            QStringLiteral("Blida"));
}

TEST_F(CarrierDefaultsTest, TwelveOrdersArePreparedFiveAtATimeInOrder) {
  timing::TestClock clock;
  // Replies now wait on the test's clock, so a batch stays open until the test moves the time on.
  server().setClock(clock);
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::delayed(1s));
  QList<quelva::Order> orders;
  for (int i = 0; i < 12; ++i) {
    // Commune numbers run from 1 to 12, so the rows should end with indexes 0 to 11.
    quelva::Order order = orderTo(QStringLiteral("16"), QString::number(i + 1));
    order.id = QStringLiteral("ord_%1").arg(i, 2, 10, QChar(u'0'));
    orders << order;
  }
  auto rows = std::make_shared<std::optional<QList<YalidineBulkOrderState>>>();
  QCoro::Task<void> running = prepareYalidineRows(orders, store, *store.integrations.yalidine, rows);
  QList<qsizetype> waiting;
  for (qsizetype expected : {5, 10, 12}) {
    ASSERT_TRUE(test_support::waitUntil([&] { return citiesAsked() >= expected; }));
    // Gives a surplus request the chance to show up before counting. Waiting for "at least" the
    // expected number would not notice a sixth request in the first batch; the recorded count
    // does.
    test_support::drainEvents();
    waiting << citiesAsked();
    // Releases the current batch, after which the next may start: totals go 5, 10, then 12 for the
    // last two orders.
    clock.advance(1s);
  }
  runTask(std::move(running));
  EXPECT_EQ(waiting, (QList<qsizetype>{5, 10, 12}));
  ASSERT_TRUE(*rows);
  ASSERT_EQ((*rows)->size(), 12);
  for (int i = 0; i < 12; ++i) {
    // Rows must keep the order of the input.
    EXPECT_EQ((**rows)[i].order.id, orders[i].id);
    EXPECT_EQ((**rows)[i].request.cityCode, QString::number(i));
    EXPECT_FALSE((**rows)[i].isSending);
  }
}

TEST_F(CarrierDefaultsTest, AnOvertakenCommuneLoadChangesNothing) {
  timing::TestClock clock;
  server().setClock(clock);
  // Only the first commune request is held back; the second load below finishes without the clock
  // moving.
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::delayed(1s, 1));
  YalidineMatchingState first;
  first.request.isStopDesk = true;
  // The name to look for once communes arrive. It belongs to Blida, so only the later load can
  // match it, and with stop desk set the match also selects a centre.
  first.communeNameToMatch = QStringLiteral("Mouzaia");
  YalidineAddressMatcher matcher(orderTo(QStringLiteral("16"), QString()), store, first,
                                 YalidineAddressMatcher::Variant::send, quelva::qv().client());
  QCoro::Task<void> slow = matcher.loadCommunesForState(QStringLiteral("16"));
  ASSERT_TRUE(test_support::waitUntil([&] { return citiesAsked() == 1; }));
  runTask(matcher.loadCommunesForState(QStringLiteral("9")));
  // Snapshot of the state after the newer load, compared as a whole once the older reply has come
  // in.
  const YalidineMatchingState blida = matcher.state();
  EXPECT_EQ(blida.request.toCommuneName, QStringLiteral("Mouzaia"));
  ASSERT_TRUE(blida.request.stopDeskId);
  EXPECT_FALSE(blida.centers.isEmpty());
  EXPECT_TRUE(blida.communesLoaded);
  EXPECT_FALSE(blida.isLoadingCommunes);
  // Now the reply for wilaya 16 arrives late. It must be dropped, or Algiers' communes would
  // replace Blida's under the user's newer choice.
  clock.advance(1s);
  runTask(std::move(slow));
  EXPECT_EQ(matcher.state(), blida);
}

TEST_F(CarrierDefaultsTest, ALoadWhoseMatcherHasGoneEndsQuietly) {
  timing::TestClock clock;
  server().setClock(clock);
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::delayed(1s, 1));
  auto matcher =
      std::make_unique<YalidineAddressMatcher>(orderTo(QStringLiteral("16"), QString()), store, YalidineMatchingState{},
                                               YalidineAddressMatcher::Variant::edit, quelva::qv().client());
  int redraws = 0;
  QObject::connect(matcher.get(), &YalidineAddressMatcher::changed, [&] { ++redraws; });
  QCoro::Task<void> load = matcher->loadCommunesForState(QStringLiteral("16"));
  ASSERT_TRUE(test_support::waitUntil([&] { return citiesAsked() == 1; }));
  // Taken after the load has begun, since starting it may already have signalled a change.
  const int before = redraws;
  // Destroys the matcher while its load is suspended on the reply. When resumed, the load has to
  // notice this and return without touching members or emitting changed.
  matcher.reset();
  clock.advance(1s);
  runTask(std::move(load));
  EXPECT_EQ(redraws, before);
}

TEST_F(CarrierDefaultsTest, EditMatcherFindsWilayaCentresAndFailedCityListLeavesNoCommunes) {
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::reply(500, fake_platform::Json::object()));
  YalidineMatchingState first;
  first.request.isStopDesk = true;
  first.selectedStateCode = QStringLiteral("16");
  YalidineAddressMatcher matcher(orderTo(QStringLiteral("16"), QString()), store, first,
                                 YalidineAddressMatcher::Variant::edit, quelva::qv().client());
  runTask(matcher.loadCommunesForState(QStringLiteral("16")));
  EXPECT_TRUE(matcher.state().communes.isEmpty());
  // communesLoaded means the attempt is over, not that it succeeded: a 500 reply leaves an empty
  // list with the flag set.
  EXPECT_TRUE(matcher.state().communesLoaded);
  // An empty commune makes the edit variant look for centres of the selected wilaya through
  // /v1/states instead. The first of the two found becomes the request's stop desk.
  runTask(matcher.loadCentersForCity(YalidineCommune{}));
  ASSERT_EQ(matcher.state().centers.size(), 2);
  EXPECT_EQ(matcher.state().centers[0].name, QStringLiteral("Center 16001"));
  EXPECT_EQ(matcher.state().request.stopDeskId, QStringLiteral("16001"));
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/states"))->queryValue(QStringLiteral("code")),
            QStringLiteral("16"));
}

// ---- Ecotrack -------------------------------------------------------------------

TEST_F(CarrierDefaultsTest, EcotrackParcelFromTheBuiltInTableWithoutARequest) {
  quelva::Order order = orderTo(QStringLiteral("16"), QStringLiteral("12"));
  // Uneven spaces show how the name is split: whitespace is collapsed, the first word becomes the
  // first name and the rest the last name. The Ecotrack request joins them again.
  order.customerName = QStringLiteral("  Amina   Ben    Ali ");
  // A numeric pickup id must come out as the text "123".
  order.metadata.set(QStringLiteral("pickupId"), 123);
  const quelva::ParcelCreate parcel = runTask(buildDefaultParcelCreateRequest(order, store, quelva::qv().client()));
  EXPECT_EQ(citiesAsked(), 0);
  EXPECT_EQ(parcel.contact.firstName, QStringLiteral("Amina"));
  EXPECT_EQ(parcel.contact.lastName, QStringLiteral("Ben Ali"));
  EXPECT_EQ(parcel.ext.value(QStringLiteral("ecotrackCommuneLabel")),
            quelva::Json(getCityByCode(QStringLiteral("12"), QStringLiteral("16"), AlgeriaScript::latin)->name));
  EXPECT_EQ(parcel.stopDeskId, QStringLiteral("123"));
  EXPECT_EQ(parcel.stock, false);
  const quelva::EcotrackOrderCreateRequest ecotrack = quelva::ecotrackOrderFromParcelCreateRequest(parcel, store.name);
  EXPECT_EQ(ecotrack.toJson().value(QStringLiteral("nom_client")), quelva::Json("Amina Ben Ali"));
  // The bulk send's way without the coroutine builds the very same request,
  // and one for an order without a commune; the pickup point read from the
  // packed metadata as from a tree.
  const std::optional<quelva::ParcelCreate> fromTable = defaultParcelCreateRequestFromTable(order, store);
  ASSERT_TRUE(fromTable);
  // Both ways are compared by their JSON, so a field set in only one of them shows up here.
  EXPECT_EQ(fromTable->toJson(), parcel.toJson());
  quelva::Order homeless = orderTo(QStringLiteral("16"), QString());
  // Another key for the pickup point, with spaces around the id that must be trimmed.
  homeless.metadata.set(QStringLiteral("centerId"), QStringLiteral(" 16001 "));
  const std::optional<quelva::ParcelCreate> bare = defaultParcelCreateRequestFromTable(homeless, store);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->toJson(), runTask(buildDefaultParcelCreateRequest(homeless, store, quelva::qv().client())).toJson());
  EXPECT_EQ(bare->stopDeskId, QStringLiteral("16001"));
  EXPECT_EQ(citiesAsked(), 0);
}

TEST_F(CarrierDefaultsTest, EcotrackCommuneByNameFromThePlatformAndStockFieldOff) {
  quelva::Order order = orderTo(QStringLiteral("31"), QStringLiteral("arzew"));
  quelva::OrderItem item;
  item.productName = QStringLiteral("Écouteurs sans fil");
  item.quantity = 2;
  order.items = {item};
  store.integrations.ecotrack->metadata.set(QStringLiteral("parcelStock"), false);
  const quelva::ParcelCreate parcel = runTask(buildDefaultParcelCreateRequest(order, store, quelva::qv().client()));
  // A commune given by name costs one request; the match ignores case, so "arzew" yields the label
  // "Arzew".
  EXPECT_EQ(citiesAsked(), 1);
  EXPECT_EQ(parcel.ext.value(QStringLiteral("ecotrackCommuneLabel")), quelva::Json("Arzew"));
  EXPECT_FALSE(parcel.stock);
  // The 18-character name is cut to "Écouteurs sans" plus three dots. The summary adds the
  // quantity after it, while the line item carries the shortened name alone.
  EXPECT_EQ(parcel.productSummary, QStringLiteral("Écouteurs sans...   (x2)"));
  ASSERT_EQ(parcel.lineItems.size(), 1);
  EXPECT_EQ(parcel.lineItems[0].name, QStringLiteral("Écouteurs sans..."));
  // A commune the table cannot name is left to the platform's lookup.
  EXPECT_FALSE(defaultParcelCreateRequestFromTable(order, store));
  // A numeric code is not enough either: 999 is not in the table for wilaya 16, so there is no
  // result.
  EXPECT_FALSE(defaultParcelCreateRequestFromTable(orderTo(QStringLiteral("16"), QStringLiteral("999")), store));
}

// ---- ZR Express -----------------------------------------------------------------

TEST_F(CarrierDefaultsTest, ZrexpressTerritoryFromTheCommuneMetadata) {
  const quelva::ZrexpressParcelCreateRequest request = runTask(
      buildDefaultZrexpressRequest(orderTo(QStringLiteral("16"), QStringLiteral("5")), store, quelva::qv().client()));
  // Spaces are removed and the leading 0 gives way to +213: "0550 12 34 56" becomes
  // "+213550123456".
  EXPECT_EQ(request.customer.phone.number1, QStringLiteral("+213550123456"));
  // As with Yalidine, commune number 5 becomes index 4, and the territory id comes from that
  // commune's metadata.
  EXPECT_EQ(request.cityCode, QStringLiteral("4"));
  EXPECT_EQ(request.deliveryAddress.cityTerritoryId, QStringLiteral("zr-city-16-04"));
  EXPECT_EQ(request.deliveryAddress.districtTerritoryId, QStringLiteral("zr-district-16"));
  // The district is filled with the wilaya's name from the built-in table.
  EXPECT_EQ(request.deliveryAddress.district, getStateByCode(QStringLiteral("16"))->name);
  EXPECT_EQ(request.deliveryAddress.postalCode, QStringLiteral("16000"));
}

TEST_F(CarrierDefaultsTest, ZrexpressFailedCityListGivesTheTablesName) {
  // A failed list must not fail the build. The commune's name then comes from the built-in table,
  // the code stays the order's own "3" because no index was found, and the territory id remains
  // unset.
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::reply(500, fake_platform::Json::object()));
  const quelva::ZrexpressParcelCreateRequest request = runTask(
      buildDefaultZrexpressRequest(orderTo(QStringLiteral("16"), QStringLiteral("3")), store, quelva::qv().client()));
  EXPECT_EQ(request.deliveryAddress.city,
            getCityByCode(QStringLiteral("3"), QStringLiteral("16"), AlgeriaScript::latin)->name);
  EXPECT_EQ(request.cityCode, QStringLiteral("3"));
  EXPECT_FALSE(request.deliveryAddress.cityTerritoryId);
}

// ---- validation replies over HTTP --------------------------------------------------

TEST_F(CarrierDefaultsTest, ARealRefusalReadsIntoFieldMessages) {
  // Sends a validation refusal through the real client, so the parser is tested on an HttpError as
  // list throws it.
  server().overrideRoute("GET", QStringLiteral("/v1/cities"),
                         Override::validation({{"stateCode", {"The state code is invalid."}}}));
  try {
    runTask(quelva::qv().cities().list());
    FAIL() << "listed";
  } catch (const quelva::HttpError& error) {
    const std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(error);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->message(), QStringLiteral("Error!"));
    // The reply holds a list of messages per field; the reader returns the text of this one as a
    // plain string.
    EXPECT_EQ(read->getFieldError(QStringLiteral("stateCode")), QStringLiteral("The state code is invalid."));
  }
}

}  // namespace
}  // namespace ravureda
