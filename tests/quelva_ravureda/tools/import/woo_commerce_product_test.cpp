// WooCommerce product records read from the sample reply of the test double:
// defaults of missing keys, failures per kind of field, the writer's round
// trip, equality and the text form.
#include "quelva_ravureda/src/tools/import/models/woo_commerce_product.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace ravureda {
namespace {

// Reads the file anew on each call, so a test may change its copy freely. Opening is checked with
// EXPECT because ASSERT cannot be used in a function that returns a value. An index past the end
// throws from at().
quelva::Json wooSample(int index) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/import/woocommerce.json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return quelva::Json(quelva::Json::parse(file.readAll()).raw().at(static_cast<std::size_t>(index)));
}

TEST(WooCommerceProductRecord, MissingAndNullKeysTakeTheirDefaults) {
  quelva::Json json = wooSample(1);  // has no "tags", "attributes" or "variations"
  // Keys are removed in some fields and set to null in others, as both must lead to the default.
  json.raw().erase("parent");
  json.raw()["review_count"] = nullptr;
  json.raw().erase("average_rating");
  json.raw()["variation"] = nullptr;
  json.raw()["short_description"] = nullptr;
  json.raw()["description"] = nullptr;
  json.raw().erase("low_stock_remaining");
  const WooCommerceProduct product = WooCommerceProduct::fromJson(json);
  EXPECT_TRUE(product.tags.isEmpty());
  EXPECT_TRUE(product.attributes.isEmpty());
  EXPECT_TRUE(product.variations.isEmpty());
  EXPECT_EQ(product.parent, 0);
  EXPECT_EQ(product.review_count, 0);
  // The rating is text, so its default is the string "0", while review_count and parent fall back
  // to the number.
  EXPECT_EQ(product.average_rating, QStringLiteral("0"));
  EXPECT_EQ(product.variation, QString());
  EXPECT_EQ(product.short_description, QString());
  EXPECT_EQ(product.description, QString());
  // This field is held as a JSON value, so a missing key leaves a null in it and no number.
  EXPECT_TRUE(product.low_stock_remaining.isNull());
  EXPECT_FALSE(product.prices.price_range.has_value());
  const quelva::Json written = product.toJson();
  // The writer fills the gaps: a list that was absent comes back as an empty array, and an unset
  // value as an explicit null. A reply with missing keys is therefore not reproduced key for key.
  EXPECT_EQ(written.raw().at("tags"), quelva::Json::array().raw());
  EXPECT_EQ(written.raw().at("attributes"), quelva::Json::array().raw());
  EXPECT_TRUE(written.raw().at("low_stock_remaining").is_null());
  EXPECT_TRUE(written.raw().at("prices").at("price_range").is_null());
}

TEST(WooCommerceProductRecord, ReadsWritesAndComparesTheWholeProduct) {
  const quelva::Json json = wooSample(0);
  const WooCommerceProduct product = WooCommerceProduct::fromJson(json);
  EXPECT_EQ(product.id, 101);
  ASSERT_EQ(product.attributes.size(), 2);
  // The taxonomy, like the value of a variation's attribute, may be empty. Both stay unset and do
  // not turn into empty text.
  EXPECT_FALSE(product.attributes[1].taxonomy.has_value());
  EXPECT_EQ(product.variations[0].attributes[1].value, std::nullopt);
  EXPECT_EQ(product.low_stock_remaining, quelva::Json(3));
  // The writer gives back every key of the reply, in the record's order.
  EXPECT_EQ(WooCommerceProduct::fromJson(product.toJson()), product);
  // Compares with the reply itself, which works only because this sample has every key; the second
  // one, without tags, would come back with more than it had. On a mismatch the written JSON is
  // printed.
  EXPECT_TRUE(quelva::Json::equal(product.toJson().raw(), json.raw())) << product.toJson().dumpString().toStdString();
  EXPECT_EQ(qHash(WooCommerceProduct::fromJson(json)), qHash(product));
  EXPECT_TRUE(product.toString().startsWith(QStringLiteral("WooCommerceProduct(id: 101, name: Caftan Tlemcen, ")));
  // The images' order is part of the value.
  quelva::Json swapped = json;
  std::swap(swapped.raw()["images"][0], swapped.raw()["images"][1]);
  EXPECT_NE(WooCommerceProduct::fromJson(swapped), product);
  // A low stock of any kind is held as it came.
  for (const quelva::Json& held : {quelva::Json(QStringLiteral("few")), quelva::Json(quelva::Json::parse(QByteArray("{\"a\":[1]}")))}) {
    // Each value goes into a fresh copy, then through reader and writer, and must come out
    // unchanged, whether text or a nested object.
    quelva::Json changed = json;
    changed.raw()["low_stock_remaining"] = held.raw();
    EXPECT_EQ(WooCommerceProduct::fromJson(changed).toJson().raw().at("low_stock_remaining"), held.raw());
  }
}

// One way to spoil a good product. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique; change edits the parsed JSON in place.
struct WooFailureCase {
  const char* name;
  std::function<void(quelva::Json::Raw&)> change;
};

class WooCommerceProductFailure : public ::testing::TestWithParam<WooFailureCase> {};

TEST_P(WooCommerceProductFailure, FailsTheWholeProduct) {
  // Starts from the complete sample, which reads without error, so the one change is the sole
  // cause of the failure.
  quelva::Json json = wooSample(0);
  GetParam().change(json.raw());
  // The error must come out of the outermost reader, even when the fault sits as deep as a term
  // inside an attribute.
  EXPECT_THROW((void)WooCommerceProduct::fromJson(json), quelva::TypeError);
}

// Covers a wrong kind, a missing key and a null, at the top level and inside nested records. These
// fields have no defaults, unlike those of the first test. A price must be text, so the number
// 1500 fails, while an id must be a number, so "17" fails.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WooCommerceProductFailure,
    ::testing::Values(WooFailureCase{"IdAsText", [](quelva::Json::Raw& j) { j["id"] = "17"; }},
                      WooFailureCase{"MissingName", [](quelva::Json::Raw& j) { j.erase("name"); }},
                      WooFailureCase{"NullSku", [](quelva::Json::Raw& j) { j["sku"] = nullptr; }},
                      WooFailureCase{"OnSaleAsText", [](quelva::Json::Raw& j) { j["on_sale"] = "true"; }},
                      WooFailureCase{"PricesMissing", [](quelva::Json::Raw& j) { j.erase("prices"); }},
                      WooFailureCase{"PriceAsNumber", [](quelva::Json::Raw& j) { j["prices"]["price"] = 1500; }},
                      WooFailureCase{"ImagesAsObject", [](quelva::Json::Raw& j) { j["images"] = quelva::Json::object().raw(); }},
                      WooFailureCase{"ImageNotAnObject", [](quelva::Json::Raw& j) { j["images"][0] = "x.png"; }},
                      WooFailureCase{"TermWithoutSlug", [](quelva::Json::Raw& j) { j["attributes"][0]["terms"][0].erase("slug"); }},
                      WooFailureCase{"AddToCartMinimumNull", [](quelva::Json::Raw& j) { j["add_to_cart"]["minimum"] = nullptr; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WooCommerceProductRecord, ADecimalIdIsTruncated) {
  quelva::Json json = wooSample(0);
  // A number with a fraction still counts as a number and is cut to 17, whereas the text "17"
  // fails the product above.
  json.raw()["id"] = 17.9;
  EXPECT_EQ(WooCommerceProduct::fromJson(json).id, 17);
}

}  // namespace
}  // namespace ravureda
