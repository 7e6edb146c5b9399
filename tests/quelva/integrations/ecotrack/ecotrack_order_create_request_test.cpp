/*
 * Checks the mapping between the general parcel and Ecotrack's order request in both directions.
 * From parcel to request, a table changes one detail of a base parcel at a time and compares a
 * single written member. From request to parcel, a filled request is converted and then stripped
 * of its quantities and name to reach the fallbacks. What the general parcel has no field for
 * travels in its extras.
 */
#include "quelva/integrations/delivery/parcel.h"
#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace quelva;

// The starting point of the cases: one phone, home shipping, and no package, opening flag or
// extras. A case that passes it on unchanged shows the default, so adding a value here can alter
// several expectations.
ParcelCreate baseParcel() {
  ParcelCreate parcel;
  parcel.storeId = QStringLiteral("sto_atlas01");
  parcel.orderId = QStringLiteral("ord_1");
  parcel.contact.firstName = QStringLiteral("Amina");
  parcel.contact.phones = {QStringLiteral("0550123456")};
  parcel.address = {QStringLiteral("Rue Didouche"), QStringLiteral("Alger Centre"), QStringLiteral("16"),
                    QStringLiteral("DZ")};
  parcel.codAmount = 3200;
  parcel.declaredValue = 3200;
  parcel.shippingType = ShippingType::home;
  parcel.lineItems = {{QStringLiteral("Caftan"), 2}, {QStringLiteral("Ceinture"), 1}};
  parcel.productSummary = QStringLiteral("Caftan x2");
  return parcel;
}

// The change is applied to a fresh base parcel for its own case, so the cases do not depend on
// their order.
struct ParcelMappingCase {
  const char* name;
  std::function<void(ParcelCreate&)> change;
  const char* key;
  const char* expected;  // the written member, as compact JSON
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ParcelMappingCase& c, std::ostream* os) { *os << c.name; }

class EcotrackRequestFromParcel : public ::testing::TestWithParam<ParcelMappingCase> {};

TEST_P(EcotrackRequestFromParcel, WritesTheMember) {
  ParcelCreate parcel = baseParcel();
  GetParam().change(parcel);
  const Json body = ecotrackOrderFromParcelCreateRequest(parcel, QStringLiteral("Atlas")).toJson();
  // The member is compared as written JSON, so its type counts as well: 3200.0 is not 3200, and
  // null is not an empty text.
  EXPECT_EQ(body.value(QString::fromLatin1(GetParam().key)).dump(), QByteArray(GetParam().expected));
}

Json extras(const char* json) { return Json::parse(QByteArray(json)); }

// The last argument turns the case names into test names, so they must be unique and hold only
// letters, digits and underscores. Several rows pin which source wins: a flag or field of the
// parcel over the extras for can_open, but the extras over the shipping type for stop_desk. A null
// under "can_open" is passed over and the value under "canOpen" is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, EcotrackRequestFromParcel,
    ::testing::Values(
        ParcelMappingCase{"ReferenceIsTheOrder", [](ParcelCreate&) {}, "reference", R"("ord_1")"},
        ParcelMappingCase{"BlankPhonesDropped",
                          [](ParcelCreate& p) { p.contact.phones = {"", " 0661 ", "0770"}; }, "telephone", R"("0661")"},
        ParcelMappingCase{"SecondPhone", [](ParcelCreate& p) { p.contact.phones = {"", " 0661 ", "0770"}; },
                          "telephone_2", R"("0770")"},
        ParcelMappingCase{"NoSecondPhone", [](ParcelCreate&) {}, "telephone_2", "null"},
        ParcelMappingCase{"CommuneLabelWins",
                          [](ParcelCreate& p) { p.ext.set("ecotrackCommuneLabel", " Sidi M'hamed "); }, "commune",
                          R"("Sidi M'hamed")"},
        ParcelMappingCase{"WilayaNumber", [](ParcelCreate&) {}, "code_wilaya", "16"},
        ParcelMappingCase{"WilayaNotANumber", [](ParcelCreate& p) { p.address.stateCode = "Alger"; }, "code_wilaya", "0"},
        ParcelMappingCase{"AmountAsReal", [](ParcelCreate&) {}, "montant", "3200.0"},
        ParcelMappingCase{"Quantities", [](ParcelCreate&) {}, "quantite", R"("2, 1")"},
        ParcelMappingCase{"OtherTypeFromExtras",
                          [](ParcelCreate& p) {
                            // An order type without a code of its own leaves the choice to the
                            // extras, here 2.
                            p.orderType = "swap";
                            p.ext.set("ecotrack", extras(R"({"type": 2})"));
                          },
                          "type", "2"},
        ParcelMappingCase{"ReturnWhateverTheExtras",
                          [](ParcelCreate& p) {
                            // For a return the type is 3, and the 2 in the extras is not
                            // consulted.
                            p.orderType = "return";
                            p.ext.set("ecotrack", extras(R"({"type": 2})"));
                          },
                          "type", "3"},
        ParcelMappingCase{"StoreShippingIsStopDesk", [](ParcelCreate& p) { p.shippingType = ShippingType::store; },
                          "stop_desk", "1"},
        ParcelMappingCase{"StopDeskExtraWins",
                          [](ParcelCreate& p) {
                            // Store shipping alone would give 1; a 0 in the extras is a value, not
                            // an absence, and replaces it.
                            p.shippingType = ShippingType::store;
                            p.ext.set("ecotrack", extras(R"({"stop_desk": 0})"));
                          },
                          "stop_desk", "0"},
        ParcelMappingCase{"StockFromExtras", [](ParcelCreate& p) { p.ext.set("ecotrack", extras(R"({"stock": 1})")); },
                          "stock", "1"},
        ParcelMappingCase{"PackageWeight", [](ParcelCreate& p) { p.package = ParcelPackage{1.5, true}; }, "weight", "1.5"},
        ParcelMappingCase{"WeightFromExtras", [](ParcelCreate& p) { p.ext.set("ecotrack", extras(R"({"weight": 2})")); },
                          "weight", "2.0"},
        ParcelMappingCase{"FragilePackage", [](ParcelCreate& p) { p.package = ParcelPackage{std::nullopt, true}; },
                          "fragile", "1"},
        ParcelMappingCase{"CanOpenUnsaid", [](ParcelCreate&) {}, "can_open", "null"},
        ParcelMappingCase{"CanOpenFromCamelCaseExtra",
                          [](ParcelCreate& p) { p.ext.set("ecotrack", extras(R"({"can_open": null, "canOpen": 1})")); },
                          "can_open", "1"},
        ParcelMappingCase{"CanOpenFlagWins",
                          [](ParcelCreate& p) {
                            p.canOpen = false;
                            p.ext.set("ecotrack", extras(R"({"can_open": 1})"));
                          },
                          "can_open", "0"},
        ParcelMappingCase{"NoPostalCode", [](ParcelCreate&) {}, "code_postal", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EcotrackParcelFromRequest, SplitsTheNameAndSumsTheQuantities) {
  EcotrackOrderCreateRequest request;
  // The first word becomes the first name and the rest the last name, with the blanks between
  // words reduced to one: "Amina" and "Bent Ali".
  request.nomClient = QStringLiteral("  Amina  Bent   Ali ");
  request.telephone = QStringLiteral(" 0550 ");
  request.telephone2 = QStringLiteral(" ");
  request.commune = QStringLiteral("Bab Ezzouar");
  request.codeWilaya = 16;
  request.montant = 2500;
  // The request holds quantities but no separate lines, so they are added into one line: 2 + 1 =
  // 3, with the word passed over. No product is set, hence the line's name "Item".
  request.quantite = QStringLiteral("2, deux, 1");
  request.stopDesk = 1;
  // A stock of 4 does not read as true.
  request.stock = 4;
  request.type = 2;
  const ParcelCreate parcel = parcelCreateFromEcotrackOrder(request, QStringLiteral("DZ"), QStringLiteral("o1"),
                                                            QStringLiteral("s1"));
  EXPECT_EQ(parcel.contact.firstName, QStringLiteral("Amina"));
  EXPECT_EQ(parcel.contact.lastName, QStringLiteral("Bent Ali"));
  EXPECT_EQ(parcel.contact.phones, QStringList{QStringLiteral("0550")});
  ASSERT_EQ(parcel.lineItems.size(), 1);
  EXPECT_EQ(parcel.lineItems.at(0).quantity, 3);
  EXPECT_EQ(parcel.lineItems.at(0).name, QStringLiteral("Item"));
  EXPECT_EQ(parcel.shippingType, ShippingType::pickup);
  EXPECT_FALSE(parcel.stock);
  EXPECT_EQ(parcel.orderType, QStringLiteral("exchange"));
  EXPECT_EQ(parcel.address.stateCode, QStringLiteral("16"));
  // The commune and the stop desk code are kept in the extras under the keys the other direction
  // reads, so converting back finds them.
  EXPECT_EQ(parcel.ext.dump(), R"({"ecotrackCommuneLabel":"Bab Ezzouar","ecotrack":{"stop_desk":1}})");

  // The same request again, with no quantity and a blank name. The quantity falls back to 1 rather
  // than 0, and the last name is absent, not empty.
  request.quantite.clear();
  request.nomClient = QStringLiteral(" ");
  const ParcelCreate fallback = parcelCreateFromEcotrackOrder(request, QStringLiteral("DZ"), QStringLiteral("o1"),
                                                              QStringLiteral("s1"));
  EXPECT_EQ(fallback.lineItems.at(0).quantity, 1);
  EXPECT_EQ(fallback.contact.firstName, QStringLiteral("Client"));
  EXPECT_FALSE(fallback.contact.lastName);
}

}  // namespace
