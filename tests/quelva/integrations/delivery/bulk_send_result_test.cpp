/*
 * Runs failed rows of a bulk send, given as raw JSON, through deliveryBulkFailedItemFromMap and
 * deliveryBulkFailedUserMessage and checks the exact text that comes out. The table covers where
 * the first line of the text comes from and which further lines the field errors or the details
 * add, and in what order. A separate test parses rows with DeliveryBulkFailedItem::tryParse, which
 * can turn a value down instead of giving an item.
 */
#include "quelva/integrations/delivery/bulk_send_result.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

struct FailedRowCase {
  const char* name;
  const char* row;
  QString text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailedRowCase; without it a failing case would be shown as raw bytes.
void PrintTo(const FailedRowCase& c, std::ostream* os) { *os << c.name; }

class FailedRowMessage : public ::testing::TestWithParam<FailedRowCase> {};

TEST_P(FailedRowMessage, BecomesTheMerchantsText) {
  const JsonObject row(Json::parse(QByteArray(GetParam().row)));
  EXPECT_EQ(deliveryBulkFailedUserMessage(deliveryBulkFailedItemFromMap(row)), GetParam().text);
}

// In the field error case commune comes before telephone although the row lists them the other way
// round, the two telephone errors are trimmed and joined by a comma, and note is dropped because
// its value is a string and not a list.
INSTANTIATE_TEST_SUITE_P(
    Rows, FailedRowMessage,
    ::testing::Values(
        FailedRowCase{"MessageTrimmed", R"({"reference": "o1", "message": "  Commune inconnue "})",
                      QStringLiteral("Commune inconnue")},
        FailedRowCase{"EmptyMessageFallsBackToError", R"({"message": "", "error": "Timeout"})", QStringLiteral("Timeout")},
        FailedRowCase{"OnlyAReference", R"({"reference": "o1"})", kDeliverySendFailed},
        FailedRowCase{"EmptyObject", R"({})", kDeliverySendFailed},
        FailedRowCase{"FieldErrorsByNameAndDetailsIgnored",
                      R"({"message": "Invalid", "fields": {"telephone": ["too short", " bad prefix "],
                          "commune": ["unknown"], "note": "not a list"}, "details": {"message": "ignored"}})",
                      QStringLiteral("Invalid\ncommune: unknown\ntelephone: too short, bad prefix")},
        FailedRowCase{"GenericMessageGivesWayToDetails",
                      R"({"message": "فشل الإرسال", "details": {"errors": {"commune": ["Commune not served"]}}})",
                      QStringLiteral("commune: Commune not served")},
        FailedRowCase{"DetailsRepeatingTheMessageAddNothing",
                      R"({"message": "Stop desk closed", "details": {"message": "Stop desk closed", "error": "E42"}})",
                      QStringLiteral("Stop desk closed\nE42")},
        FailedRowCase{"PlaceKeysBeforeTheCarriersOwnMessage",
                      R"({"message": "Refused", "details": {"to_commune_name": " Bab Ezzouar ",
                          "carrier": {"message": "Zone not covered"}}})",
                      QStringLiteral("Refused\nto_commune_name: Bab Ezzouar\nZone not covered")},
        FailedRowCase{"EmptyErrorListsAndNullsAddNoLine",
                      R"({"message": "Refused", "details": {"errors": {"phone": [], "city": null, "code": 7,
                          "blank": " "}}})",
                      QStringLiteral("Refused\ncode: 7")},
        FailedRowCase{"ErrorsAsPlainText", R"({"error": "x", "details": {"errors": "  Quota exceeded "}})",
                      QStringLiteral("x\nQuota exceeded")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeliveryBulkFailedItem, TryParseRefusesNonObjectsAndKeepsTheRowsParts) {
  EXPECT_FALSE(DeliveryBulkFailedItem::tryParse(Json("text")));
  // An empty object gives no item here, whereas deliveryBulkFailedItemFromMap accepts one and its
  // text ends up as kDeliverySendFailed.
  EXPECT_FALSE(DeliveryBulkFailedItem::tryParse(Json::object()));
  const auto item = DeliveryBulkFailedItem::tryParse(
      Json::parse(QByteArray(R"({"error": "E1", "fields": {"a": "x"}, "details": [1]})")));
  ASSERT_TRUE(item);
  // The row has no message member, so the error text E1 fills both.
  EXPECT_EQ(item->message, QStringLiteral("E1"));
  EXPECT_EQ(item->error, QStringLiteral("E1"));
  EXPECT_FALSE(item->fieldErrors);  // no member held a list
  EXPECT_EQ(item->details, Json::parse(QByteArray("[1]")));
}

}  // namespace
