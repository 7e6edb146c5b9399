/*
 * Checks how Product and its nested parts are read from JSON, written back, compared, hashed and
 * printed, and what ProductCreate and ProductUpdate send. Most cases start from one minimal
 * product and change a single key, so a failure points at that key. The recurring rule is that
 * reading what was written gives an equal product, with number forms and other clients' keys kept.
 * Bad input must make the whole read fail with a message that names the place or the wrong value.
 */
#include "quelva/products/product.h"

#include "quelva/core/json_raw.h"

#include "tests/support/json_members.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// Has the required keys and little else, so the other fields show their defaults. The price is an
// integer and both times end in Z; the equality rows rely on these forms when they replace one of
// them.
Json minimalProduct() {
  return Json::parse(QByteArrayLiteral(R"({
    "id": "prd_1", "createdAt": "2026-12-01T10:00:00.000Z", "updatedAt": "2026-12-02T10:00:00.000Z",
    "slug": "caftan", "name": "Caftan", "media": [], "storeId": "sto_1", "price": 100})"));
}

// Takes the JSON by value, so the caller's object is not changed. An empty text removes the key,
// while the text null keeps the key with a JSON null, which lets a row tell the two cases apart.
// The pointer is read at once and must not be null.
Json with(Json json, const char* key, const char* valueText) {
  if (*valueText)
    json.raw()[key] = Json::Raw::parse(valueText);
  else
    json.raw().erase(key);
  return json;
}

// An absent value does not have one single default: counters become 0, metadata an empty object,
// offers stays without a value and decoration is a JSON null.
TEST(ProductTest, MinimalObjectTakesTheDefaultsAndWritesAllKeysInOrder) {
  const Product product = Product::fromJson(minimalProduct());
  EXPECT_EQ(product.sold, Number(0));
  EXPECT_EQ(product.dislikes, Number(0));
  EXPECT_EQ(product.status, ProductStatus::draft);
  EXPECT_EQ(product.type, ProductType::physical);
  EXPECT_TRUE(product.metadata.raw().empty());
  EXPECT_FALSE(product.offers.has_value());
  EXPECT_TRUE(product.decoration.isNull());

  const Json written = product.toJson();
  // The literal pieces are joined before the split, so each piece but the last must end with a
  // space; without it two key names would run together.
  const QStringList expectedKeys = QStringLiteral(
      "id createdAt updatedAt slug decoration name photoUrl media storeId shippingMethodId shippingPriceId "
      "categoryId category categoryRelation title description body sku barcode price cost discount stock sold "
      "views likes variant offers addons dislikes status type integrationsData verifiedAt blockedAt metadata")
                                       .split(QLatin1Char(' '));
  EXPECT_EQ(written.keys(), expectedKeys);
  EXPECT_EQ(written.dumpString(), QStringLiteral(
      R"({"id":"prd_1","createdAt":"2026-12-01T10:00:00.000Z","updatedAt":"2026-12-02T10:00:00.000Z",)"
      R"("slug":"caftan","decoration":null,"name":"Caftan","photoUrl":null,"media":[],"storeId":"sto_1",)"
      R"("shippingMethodId":null,"shippingPriceId":null,"categoryId":null,"category":null,"categoryRelation":null,)"
      R"("title":null,"description":null,"body":null,"sku":null,"barcode":null,"price":100,"cost":null,)"
      R"("discount":null,"stock":null,"sold":0,"views":0,"likes":0,"variant":null,"offers":null,"addons":null,)"
      R"("dislikes":0,"status":"draft","type":"physical","integrationsData":null,"verifiedAt":null,)"
      R"("blockedAt":null,"metadata":{}})"));
  // The written form holds explicit nulls where the input had no key at all, and both must read as
  // the same product.
  EXPECT_EQ(Product::fromJson(written), product);
}

TEST(ProductTest, NestedPartsAndPassThroughValuesSurviveAWriteAndARead) {
  // Several values are there for their form: updatedAt has no Z, the colour number is larger than
  // a signed 32-bit integer can hold, option values are a number, an object and a string, and the
  // innermost variant level has no name or view.
  const Json json = Json::parse(QByteArrayLiteral(R"({
    "id": "prd_2", "createdAt": "2026-12-01T10:00:00.000Z", "updatedAt": "2026-12-02T10:00:00",
    "slug": "robe", "name": "Robe", "media": ["a.webp", "b.webp"], "storeId": "sto_1", "price": 1500.5,
    "decoration": [1, {"x": "y"}], "lor": {"totalOrders": 3},
    "category": {"name": "Robes"},
    "variant": {"name": "Couleur", "view": "dropdown", "required": true, "options": [
      {"name": "Rouge", "type": "color", "value": 4294901760, "child": {"name": "Taille", "options": [
        {"name": "M", "value": {"w": 2}, "child": {"options": [{"name": "long", "price": 200, "mustSelectChild": true}]}}]}},
      {"name": "Bleu", "type": "image", "value": "blue.png", "hidden": true}]},
    "offers": [{"code": "x2", "title": "Deux", "price": 2800.0, "minQuantity": 2}],
    "addons": [{"title": "Gift box", "price": 500}],
    "status": "published", "type": "digital", "verifiedAt": "2026-12-03T00:00:00.000Z",
    "integrationsData": {"paymentMethodData": {}, "metaPixelData": {"ids": ["px1"], "objective": "purchase"}},
    "metadata": {"b": 1, "a": [true]}})"));
  const Product product = Product::fromJson(json);
  ASSERT_TRUE(product.variant.has_value());
  // A reference into product, valid only as long as product is neither changed nor destroyed. The
  // tree is followed level by level, and each child is asserted before it is dereferenced.
  const ProductVariantOption& red = product.variant->options.at(0);
  EXPECT_EQ(red.value.dump(), "4294901760");
  ASSERT_TRUE(red.child);
  const ProductVariantOption& medium = red.child->options.at(0);
  EXPECT_EQ(medium.value.dump(), R"({"w":2})");
  ASSERT_TRUE(medium.child);
  // The innermost level gives no name, so it takes the default one.
  EXPECT_EQ(medium.child->name, QStringLiteral("option"));
  EXPECT_TRUE(medium.child->options.at(0).mustSelectChild);
  // The lor key is in the input but is neither read here nor written below, unlike unknown keys,
  // which are carried through.
  EXPECT_FALSE(product.lor);
  ASSERT_TRUE(product.integrationsData.has_value());
  // An empty object is not the same as an absent one: it is read as a record and written with its
  // defaults filled in.
  EXPECT_EQ(product.toJson().raw()["integrationsData"]["paymentMethodData"].dump(), R"({"enabled":false,"methodIds":[]})");
  // Without the Z the time is taken as local, and that difference must not be lost in reading.
  EXPECT_FALSE(product.updatedAt.isUtc());

  const Json written = product.toJson();
  EXPECT_FALSE(written.contains(QStringLiteral("lor")));
  // Numbers keep the form they were read in: 1500.5 stays as it is, and the offer's 2800.0 does
  // not turn into 2800.
  EXPECT_EQ(written.value(QStringLiteral("price")).dump(), "1500.5");
  EXPECT_EQ(written.value(QStringLiteral("decoration")).dump(), R"([1,{"x":"y"}])");
  EXPECT_EQ(written.raw()["offers"][0]["price"].dump(), "2800.0");
  EXPECT_EQ(written.raw()["variant"]["options"][0]["child"]["options"][0]["child"]["view"], "chips");
  EXPECT_EQ(Product::fromJson(written), product);
  // Equal products must have equal hashes, or a hashed container would not find one by the other.
  EXPECT_EQ(qHash(Product::fromJson(written)), qHash(product));
}

// Another client's keys at every level of a product (the top, the variant
// tree's levels and options, offers, add-ons, the integrations data and its
// parts, a custom field) come back from a read and a write, unchanged.
TEST(ProductTest, AReadAndAWriteGiveBackEveryMemberOfAnotherClient) {
  // The keys foreign to the records sit beside declared ones at several depths, and some hold
  // lists or objects, so a writer that keeps only simple or top-level extras would fail.
  Json::Raw j = Json::Raw::parse(R"({
    "id": "prd_3", "createdAt": "2026-12-01T10:00:00.000Z", "updatedAt": "2026-12-02T10:00:00.000Z",
    "slug": "robe", "name": "Robe", "media": [], "storeId": "sto_1", "price": 1500, "seoScore": 71,
    "translations": {"ar": {"name": "فستان"}},
    "variant": {"name": "Couleur", "extraLevel": {"name": "Tissu"}, "options": [
      {"name": "Rouge", "photoUrl": "red.webp", "newKey": [1, 2.5], "child": {"name": "Taille", "options": [
        {"name": "M", "badge": "new"}]}}]},
    "offers": [{"code": "x2", "title": "Deux", "badge": "Best"}],
    "addons": [{"title": "Gift box", "price": 500, "sort": 2}],
    "integrationsData": {"metaPixelData": {"ids": ["px1"], "capiEvents": ["Purchase"]},
                         "customFieldsData": {"fields": [{"id": "f", "label": "Size", "type": "text", "mask": "##"}],
                                              "layout": "grid"},
                         "snapchatPixelData": {"ids": ["s1"]}},
    "metadata": {"a": 1}})");
  // The writer adds the declared keys it did not find, with their defaults;
  // every member of j must be among what it wrote.
  const Json written = Product::fromJson(Json(j)).toJson();
  EXPECT_TRUE(test_support::holdsEveryMemberOf(j, written.raw()));
  // Read again and written again, nothing is doubled or lost.
  EXPECT_EQ(Product::fromJson(written).toJson().dump(), written.dump());
}

// The add-on is filled in directly, without a JSON read. Unset fields are printed as null and
// strings without quotes.
TEST(ProductTest, TextFormListsTheFieldsInOrder) {
  ProductAddon addon;
  addon.title = QStringLiteral("Gift box");
  addon.price = Number(500);
  EXPECT_EQ(addon.toString(), QStringLiteral(
      "ProductAddon(photoUrl: null, title: Gift box, subtitle: null, stock: null, price: 500, min: null, max: null)"));
}

// A variant can be read from an empty object because each of its four fields has a default;
// options becomes an empty list, not null.
TEST(ProductTest, EmptyVariantReadsItsDefaultsAndWritesAnEmptyOptionList) {
  const ProductVariant variant = ProductVariant::fromJson(Json::object());
  EXPECT_EQ(variant.toJson().dumpString(), QStringLiteral(R"({"name":"option","view":"chips","required":false,"options":[]})"));
  // An offer, in contrast, needs its code and title, so these two are the least it can be read
  // from.
  const ProductOffer offer = ProductOffer::fromJson(Json::parse(QByteArrayLiteral(R"({"code":"c","title":"t"})")));
  EXPECT_FALSE(offer.freeShipping);
}

// One key of the minimal product with two values for it. As the texts go through with(), an empty
// one removes the key.
struct EqualityRow {
  const char* name;
  const char* key;
  const char* left;   // JSON texts of the key's value in the two readings
  const char* right;
  bool equal;
};

class ProductEqualityTest : public ::testing::TestWithParam<EqualityRow> {};

// Both products start from the same minimal JSON and differ only in the row's key. Hashes are
// compared just for equal products, because unequal ones may share a hash by chance.
TEST_P(ProductEqualityTest, ComparesByValue) {
  const EqualityRow& row = GetParam();
  const Product a = Product::fromJson(with(minimalProduct(), row.key, row.left));
  const Product b = Product::fromJson(with(minimalProduct(), row.key, row.right));
  EXPECT_EQ(a == b, row.equal);
  if (row.equal) { EXPECT_EQ(qHash(a), qHash(b)); }
}

// Equality goes by value, not by text: 100 equals 100.0, also inside an offer, and the key order
// of metadata is ignored. List order counts. Null metadata equals an empty object, but null offers
// differ from an empty list. The same clock time with and without Z is unequal. For lor, the empty
// right text removes the key, and the products are still equal.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProductEqualityTest,
    ::testing::Values(EqualityRow{"IntegerAndRealPrice", "price", "100", "100.0", true},
                      EqualityRow{"MetadataInAnotherOrder", "metadata", R"({"a":1,"b":2})", R"({"b":2,"a":1})", true},
                      EqualityRow{"NullAndAbsentMetadata", "metadata", "null", "{}", true},
                      EqualityRow{"MediaInAnotherOrder", "media", R"(["a","b"])", R"(["b","a"])", false},
                      EqualityRow{"NullOffersAndNoOffers", "offers", "null", "[]", false},
                      EqualityRow{"OfferPriceIntegerAndReal", "offers", R"([{"code":"c","title":"t","price":2}])",
                                  R"([{"code":"c","title":"t","price":2.0}])", true},
                      EqualityRow{"UtcAndLocalTime", "updatedAt", R"("2026-12-02T10:00:00.000Z")",
                                  R"("2026-12-02T10:00:00.000")", false},
                      EqualityRow{"LorIgnored", "lor", R"({"totalOrders":1})", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The message is the whole text for an ArgumentError but may be a part of it for a
// FormatException; see the two handlers in the test.
struct BadRow {
  const char* name;
  const char* key;
  const char* value;  // JSON text; empty removes the key
  const char* message;
};

class BadProductTest : public ::testing::TestWithParam<BadRow> {};

// Reading must throw and not return a partly filled product. The two handlers accept just these
// error types; an exception of another type fails the test.
TEST_P(BadProductTest, FailsWhole) {
  const BadRow& row = GetParam();
  try {
    (void)Product::fromJson(with(minimalProduct(), row.key, row.value));
    // Reached only when the read succeeded; it ends the test as failed.
    FAIL() << "read a bad product";
  } catch (const ArgumentError& error) {
    EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
  } catch (const FormatException& error) {
    // The text is matched as a part, so a row can give only the path, such as Product.slug, and
    // leave the rest of the message free.
    EXPECT_TRUE(error.message().contains(QString::fromUtf8(row.message))) << error.message().toStdString();
  }
}

// Paths start at Product and count list items from zero: in ["a", 3] the number is item 1, hence
// Product.media[1]. Values are not converted, so the text "100" is no price, and an empty list is
// not taken for an empty object. An unknown enum value is reported by its supported names without
// a path, even when it lies deep in the variant or the integrations data.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadProductTest,
    ::testing::Values(
        BadRow{"UnknownStatus", "status", R"("live")",
               "`live` is not one of the supported values: draft, published, archived, unlisted"},
        BadRow{"NumberInMedia", "media", R"(["a", 3])", "Product.media[1]: expected a string"},
        BadRow{"NoMedia", "media", "", "Product.media: a value is required"},
        BadRow{"PriceAsText", "price", R"("100")", "Product.price: expected a number"},
        BadRow{"NoSlug", "slug", "", "Product.slug"},
        BadRow{"CategoryNotAnObject", "category", R"("Robes")", "Product.category: expected an object"},
        BadRow{"OfferWithoutCode", "offers", R"([{"title":"t"}])", "Product.offers[0].code"},
        BadRow{"OfferWithoutTitle", "offers", R"([{"code":"c"}])", "Product.offers[0].title"},
        BadRow{"UnknownOptionType", "variant", R"({"options":[{"type":"colour"}]})",
               "`colour` is not one of the supported values: color, image, text"},
        BadRow{"BadDate", "blockedAt", R"("yesterday")", "Product.blockedAt"},
        BadRow{"UnknownPixelObjective", "integrationsData", R"({"metaPixelData":{"objective":"buyNow"}})",
               "`buyNow` is not one of the supported values: none, lead, purchase, viewContent, addToCart, initiateCheckout"},
        BadRow{"IntegrationsNotAnObject", "integrationsData", "[]", "Product.integrationsData: expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// toUpdateJson sends only what was set, so fields left alone on the server are not overwritten.
TEST(ProductTest, UpdateSendsTheSetFieldsAndTheClearedKeys) {
  ProductUpdate update;
  update.status = ProductStatus::archived;
  update.storeId = QStringLiteral("sto_1");
  EXPECT_EQ(update.toUpdateJson().dumpString(), QStringLiteral(R"({"storeId":"sto_1","status":"archived"})"));
  // Clearing adds the key with a null in the record's own order: category lands between storeId
  // and status, not at the end.
  update.setToNull = {QStringLiteral("category")};
  EXPECT_EQ(update.toUpdateJson().dumpString(),
            QStringLiteral(R"({"storeId":"sto_1","category":null,"status":"archived"})"));
  // toJson, unlike toUpdateJson, writes unset fields too, so this number changes whenever a field
  // is added or removed.
  EXPECT_EQ(update.toJson().keys().size(), 26);
}

// A create sends its unset fields as nulls, the id included, instead of leaving them out. Status,
// type and metadata have real defaults. The key order differs from that of Product: here name and
// slug come before decoration.
TEST(ProductTest, CreateWritesEveryKeyWithItsDefaults) {
  ProductCreate create;
  create.name = QStringLiteral("Robe");
  create.storeId = QStringLiteral("sto_1");
  create.media = {QStringLiteral("a.webp")};
  create.price = Number(2500);
  EXPECT_EQ(create.toJson().dumpString(), QStringLiteral(
      R"({"id":null,"name":"Robe","slug":null,"decoration":null,"photoUrl":null,"media":["a.webp"],)"
      R"("storeId":"sto_1","shippingMethodId":null,"shippingPriceId":null,"categoryId":null,"category":null,)"
      R"("title":null,"description":null,"body":null,"sku":null,"barcode":null,"price":2500,"cost":null,)"
      R"("discount":null,"stock":null,"variant":null,"offers":null,"addons":null,"integrationsData":null,)"
      R"("status":"draft","type":"physical","metadata":{}})"));
}

TEST(ProductTest, SampleProductsRead) {
  // QUELVA_SOURCE_DIR must be a string literal, since it is joined with the path at compile time.
  // The file is read from the source tree, so the test needs that tree when it runs.
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/products.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Json all = Json::parse(file.readAll());
  // Without this check an empty file list would let the loop below pass without testing a product.
  ASSERT_GT(all.size(), 0);
  for (const auto& raw : all.raw()) {
    const Product product = Product::fromJson(Json(raw));
    EXPECT_EQ(Product::fromJson(product.toJson()), product) << product.id.toStdString();
  }
}

}  // namespace
