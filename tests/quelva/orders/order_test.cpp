/*
 * Checks how orders are read from JSON, written back, compared, hashed and turned into text. Many
 * cases take the small order from minimalOrder(), change or erase a key through raw(), and pass
 * the result to Order::fromJson. Rows of data drive the cases that differ in input alone. Writers
 * are compared by dumped text or by key count, so a change in key order or in the handling of
 * nulls fails here. Two cases open sample files below QUELVA_SOURCE_DIR, so the source tree must
 * be there at run time.
 */
#include "quelva/orders/order.h"

#include "quelva/core/json_raw.h"
#include "quelva/core/shared_texts.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// Builds a new document on each call, so a case may change it freely. The defaults case needs
// paymentStatus, deliveryStatus, shippingType, discount, tags and the item's addons to stay out of
// it.
Json minimalOrder() {
  return Json::parse(QByteArrayLiteral(R"({
    "id": "ord_1", "createdAt": "2026-12-13T23:12:00.000Z", "updatedAt": "2026-12-14T18:00:00.000Z",
    "items": [{"productId": "p1", "productName": "Robe"}],
    "subtotal": 100, "total": 100.5, "calculatedTotal": 100, "storeId": "st_1", "status": "pending"})"));
}

TEST(OrderTest, AbsentFieldsTakeTheirDefaults) {
  const Order order = Order::fromJson(minimalOrder());
  EXPECT_EQ(order.paymentStatus, PaymentStatus::unpaid);
  EXPECT_EQ(order.deliveryStatus, DeliveryStatus::pending);
  EXPECT_EQ(order.shippingType, ShippingType::home);
  EXPECT_EQ(order.discount, Number(0));
  EXPECT_TRUE(order.tags.isEmpty());
  EXPECT_TRUE(order.items.at(0).addons == std::nullopt);
  const Json written = order.toJson();
  // Nine keys went in and 39 come out, since absent fields are written too. A field added to the
  // writer changes this count.
  EXPECT_EQ(written.raw().size(), 39u);
  EXPECT_TRUE(written.raw()["items"][0]["addons"].is_null());
  EXPECT_EQ(written.raw()["total"].dump(), "100.5");
  EXPECT_EQ(Order::fromJson(written), order);
}

struct BadOrder {
  const char* name;
  const char* key;
  const char* value;  // JSON text; empty removes the key
  const char* message;
};

class BadOrderTest : public ::testing::TestWithParam<BadOrder> {};

TEST_P(BadOrderTest, FailsWhole) {
  Json json = minimalOrder();
  // Tests the first character: an empty string starts with the terminating zero, so the key is
  // erased instead of replaced.
  if (*GetParam().value)
    json.raw()[GetParam().key] = Json::Raw::parse(GetParam().value);
  else
    json.raw().erase(GetParam().key);
  try {
    (void)Order::fromJson(json);
    FAIL() << "read a bad order";
  } catch (const ArgumentError& error) {
    // The status errors are compared in full, list of supported values included, while a
    // FormatException need only contain the path of the bad value.
    EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
  } catch (const FormatException& error) {
    EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().message))) << error.message().toStdString();
  }
}

// The add-on row expects the index of the item in the path, as in Order.items[0].addons.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadOrderTest,
    ::testing::Values(
        BadOrder{"StatusAbsent", "status", "",
                 "A value must be provided. Supported values: draft, pending, review, accepted, processing, "
                 "completed, cancelled"},
        BadOrder{"StatusMisspelt", "status", "\"canceled\"",
                 "`canceled` is not one of the supported values: draft, pending, review, accepted, processing, "
                 "completed, cancelled"},
        BadOrder{"TotalAsText", "total", "\"100\"", "Order.total"},
        BadOrder{"StoreWithoutName", "store", R"({"id": "sto_1"})", "Order.store"},
        BadOrder{"AddonValueNotNumber", "items", R"([{"productId":"p","productName":"n","addons":{"a":"x"}}])",
                 "Order.items[0].addons"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderTest, SampleOrdersRead) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/orders.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Json all = Json::parse(file.readAll());
  // No values are compared. The case passes when no sample order makes the reader or the two
  // metadata helpers throw.
  for (const auto& raw : all.raw()) {
    const Order order = Order::fromJson(Json(raw));
    (void)orderHistory(order);
    (void)customOrderTagHistories(order);
  }
}

TEST(OrderUpdateTest, SendsOnlyWhatIsSetAndTheKnownKeysItClears) {
  OrderUpdate update;
  update.deliveryStatus = DeliveryStatus::delivered;
  EXPECT_EQ(update.toUpdateJson().raw().dump(), R"({"deliveryStatus":"delivered"})");
  // Of these four names two reach the output as null; setToNull, the name of the member itself,
  // and bogus are dropped without an error.
  update.setToNull = {QStringLiteral("trackingCode"), QStringLiteral("tags"), QStringLiteral("setToNull"),
                      QStringLiteral("bogus")};
  // Exactly these three keys, in the writer's field order.
  EXPECT_EQ(update.toUpdateJson().raw().dump(),
            R"({"trackingCode":null,"tags":null,"deliveryStatus":"delivered"})");
}

TEST(OrderCreateTest, SendsEveryKeyWithNulls) {
  OrderCreate create;
  create.id = QStringLiteral("ord_new");
  const Json::Raw written = create.toJson().raw();
  // A create writes its unset fields as null, where an update leaves them out. The shippingType
  // checked below differs: it is home without being set.
  EXPECT_EQ(written.size(), 32u);
  EXPECT_TRUE(written["tags"].is_null());
  EXPECT_TRUE(written["references"].is_null());
  EXPECT_TRUE(written["status"].is_null());
  EXPECT_EQ(written["shippingType"], "home");
}

struct KindRow {
  const char* name;
  const char* json;
  ShippingType expected;
};

class ShippingTypeTest : public ::testing::TestWithParam<KindRow> {};

// Unlike the order status, which throws on an unknown text, the shipping type falls back to home
// for an unknown text, a blank one, a number or null. Case and outer spaces are ignored: "
// STOP_DESK " reads as pickup.
TEST_P(ShippingTypeTest, ReadsTolerantly) {
  EXPECT_EQ(shippingTypeFromJson(Json::Raw::parse(GetParam().json)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShippingTypeTest,
                         ::testing::Values(KindRow{"StopDeskPadded", R"("  STOP_DESK ")", ShippingType::pickup},
                                           KindRow{"PickupPoint", R"("pickup-point")", ShippingType::pickup},
                                           KindRow{"Branch", R"("BRANCH")", ShippingType::store},
                                           KindRow{"Empty", R"("  ")", ShippingType::home},
                                           KindRow{"Number", "7", ShippingType::home},
                                           KindRow{"Null", "null", ShippingType::home},
                                           KindRow{"Unknown", R"("drone")", ShippingType::home}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShippingTypeTest, NullableWriter) {
  // The nullable writer keeps an absent type as null and does not turn it into home as the reader
  // does.
  EXPECT_TRUE(shippingTypeNullableToJson(std::nullopt).isNull());
  EXPECT_EQ(shippingTypeNullableToJson(ShippingType::pickup).raw(), "pickup");
}

TEST(OrderMetadataTest, HistoryAndTags) {
  Json json = minimalOrder();
  EXPECT_TRUE(orderHistory(Order::fromJson(json)).isEmpty());

  // The history entry has no userId, yet the order below still reads: the error comes when
  // orderHistory() parses the entries, not from Order::fromJson.
  json.raw()["metadata"] = Json::Raw::parse(R"({"customOrderTagHistories": [
      {"tag": {"name": "VIP", "color": 4283215696.9}, "createdAt": "2026-12-14T10:00:00"}],
    "history": [{"createdAt": "2026-12-14T10:00:00", "status": "pending", "deliveryStatus": "pending",
                 "paymentStatus": "unpaid", "message": "m", "code": "c"}]})");
  const Order order = Order::fromJson(json);
  const auto tags = customOrderTagHistories(order);
  ASSERT_EQ(tags.size(), 1);
  // The fraction is cut off, not rounded: 4283215696.9 becomes 4283215696. The value is above
  // 2147483647, so a signed 32-bit integer cannot hold it.
  EXPECT_EQ(tags[0].tag.color, 4283215696);
  EXPECT_EQ(tags[0].tag.toJson().raw()["color"].dump(), "4283215696");
  EXPECT_THROW((void)orderHistory(order), FormatException);  // the entry lacks "userId"

  JsonObject store(Json::parse(QByteArrayLiteral(R"({"customOrderTags": [{"name": "x"}]})")));
  EXPECT_THROW((void)customOrderTags(store), FormatException);  // a tag without a colour
}

}  // namespace

namespace {

TEST(OrderValueTest, EqualityFollowsTheDataAndTheShippingMethodIsTyped) {
  Json json = minimalOrder();
  json.raw()["metadata"] = Json::Raw::parse(R"({"a":1,"b":[1,2]})");
  // The first item has no addons and the second has an empty map, which makes both the swap and
  // the erased key below visible to the comparison.
  json.raw()["items"].push_back(Json::Raw::parse(R"({"productId":"p2","productName":"Sac","addons":{}})"));
  json.raw()["shippingMethod"] = Json::Raw::parse(R"({"id":"shm_1","createdAt":"2025-03-08T11:20:00.000Z",
      "updatedAt":"2025-03-08T11:20:00.000Z","name":"Standard","storeId":"st_1","status":"published",
      "policy":"public","rates":[[400,600]]})");
  const Order order = Order::fromJson(json);
  ASSERT_TRUE(order.shippingMethod);
  EXPECT_EQ(order.shippingMethod->policy, ShippingMethodPolicy::public_);
  EXPECT_TRUE(order.toString().startsWith("Order(id: ord_1, "));
  EXPECT_TRUE(order.toString().endsWith(order.shippingMethod->toString() + ")"));
  EXPECT_EQ(Order::fromJson(order.toJson()), order);

  Json reordered = json;
  // Key order inside metadata does not count, and a written 0.0 equals the discount that was left
  // out. Equal orders must also hash alike, or lookups in a QHash would miss them.
  reordered.raw()["metadata"] = Json::Raw::parse(R"({"b":[1,2],"a":1})");
  reordered.raw()["discount"] = 0.0;
  EXPECT_EQ(Order::fromJson(reordered), order);
  EXPECT_EQ(qHash(Order::fromJson(reordered)), qHash(order));

  Json swapped = json;
  std::swap(swapped.raw()["items"][0], swapped.raw()["items"][1]);
  EXPECT_NE(Order::fromJson(swapped), order);
  Json noAddons = json;
  noAddons.raw()["items"][1].erase("addons");
  EXPECT_NE(Order::fromJson(noAddons), order);  // absent add-ons differ from empty ones
  Json badMethod = json;
  // A shipping method without its policy fails the whole order; it is not dropped to leave the
  // order without one.
  badMethod.raw()["shippingMethod"].erase("policy");
  EXPECT_THROW((void)Order::fromJson(badMethod), ArgumentError);
}

TEST(OrderValueTest, TheStoreComesTypedWhenIncluded) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/stores.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Json stores = Json::parse(file.readAll());
  Json json = minimalOrder();
  EXPECT_FALSE(Order::fromJson(json).store);
  json.raw()["store"] = nullptr;
  EXPECT_FALSE(Order::fromJson(json).store);
  json.raw()["store"] = stores.raw()[0];
  json.raw()["store"]["integrations"] = Json::Raw::parse(R"({"yalidine": {"id": "y1", "token": "secret-tok"}})");
  const Order order = Order::fromJson(json);
  ASSERT_TRUE(order.store);
  EXPECT_EQ(order.store->id.toStdString(), stores.raw()[0]["id"].get<std::string>());
  EXPECT_EQ(Order::fromJson(order.toJson()), order);
  // The included store's carrier keys stay out of the order's text form.
  ASSERT_TRUE(order.store->integrations.yalidine);
  // The assertion just before matters: had the carrier entry not been read, a text without the
  // token would prove nothing.
  EXPECT_FALSE(order.toString().contains(QStringLiteral("secret-tok")));
}

}  // namespace

// Orders read while a scope is open share their short repeated texts; a
// long text, or one read outside a scope, is a string of its own, and the
// orders read the same either way.
TEST(OrderTest, OrdersOfOneReplyShareTheirRepeatedTexts) {
  const QString note = QString(80, QLatin1Char('n'));
  Json json = minimalOrder();
  json.raw()["customerNote"] = note.toStdString();
  // Compares the addresses of the character data, not the characters, so equal texts in separate
  // buffers give false. An absent value gives false too, which is why the note's text is checked
  // on its own below.
  const auto sameText = [](const std::optional<QString>& a, const std::optional<QString>& b) {
    return a && b && a->constData() == b->constData();
  };
  Order first;
  Order second;
  {
    const SharedTexts scope;
    first = Order::fromJson(json);
    second = Order::fromJson(json);
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.storeId.constData(), second.storeId.constData());
  EXPECT_FALSE(sameText(first.customerNote, second.customerNote));
  EXPECT_EQ(first.customerNote, note);
  // Read after the scope has closed, so its storeId is equal in text but lies in another buffer.
  const Order outside = Order::fromJson(json);
  EXPECT_EQ(outside, first);
  EXPECT_NE(outside.storeId.constData(), first.storeId.constData());
}

