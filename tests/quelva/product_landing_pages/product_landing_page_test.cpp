/*
 * Checks landing pages and their default documents without a server. A table of rows changes one
 * key of the page from pageJson() and states whether the page still reads; other cases compare
 * written pages and updates as exact text. The defaults cases look into the empty and the image
 * document, whose number kinds, key order and component lists must stay as they are, and into the
 * documents that defaultsWithImageUrl makes.
 */
#include "quelva/product_landing_pages/landing_page_defaults.h"

#include "quelva/core/json_raw.h"
#include "quelva/product_landing_pages/product_landing_page.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace quelva;

constexpr const char* kTemplate = R"({"id": "tpl_1", "createdAt": "2026-12-01T10:00:00.000Z",
  "updatedAt": "2026-12-01T10:00:00.000Z", "name": "Simple", "description": "Une image", "imageUrl": "t.png",
  "defaults": {}})";

// The page holds an empty pages object as its defaults and no optional keys, which the exact text
// in the thirteen-key case depends on.
Json pageJson() {
  return Json::parse(QByteArrayLiteral(R"({"id": "lp_1", "createdAt": "2026-12-01T10:00:00.000Z",
    "updatedAt": "2026-12-02T10:00:00.000Z", "name": "Caftan", "defaults": {"pages": {}},
    "productId": "prd_1", "storeId": "sto_1"})"));
}

struct PageRow {
  const char* name;
  const char* key;
  const char* value;  // JSON text; empty removes the key
  // False means that fromJson must throw a TypeError; true means that the page must also survive
  // being written and read again.
  bool reads;
};

class LandingPageReadTest : public ::testing::TestWithParam<PageRow> {};

TEST_P(LandingPageReadTest, ReadsOrFailsWhole) {
  const PageRow& row = GetParam();
  Json json = pageJson();
  // An empty string starts with the terminating zero and so takes the branch that erases the key.
  if (*row.value)
    json.raw()[row.key] = Json::Raw::parse(row.value);
  else
    json.raw().erase(row.key);
  if (!row.reads) {
    EXPECT_THROW((void)ProductLandingPage::fromJson(json), TypeError);
    return;
  }
  const ProductLandingPage page = ProductLandingPage::fromJson(json);
  EXPECT_EQ(ProductLandingPage::fromJson(page.toJson()), page);
}

// The defaults must be an object, so null and a missing key both fail, while schema and template
// may be null. An embedded record is optional as well, but once present it must be complete: a
// product or store with just an id fails the whole page.
INSTANTIATE_TEST_SUITE_P(
    Rows, LandingPageReadTest,
    ::testing::Values(PageRow{"NoDefaults", "defaults", "", false}, PageRow{"NullDefaults", "defaults", "null", false},
                      PageRow{"EmptyDefaults", "defaults", "{}", true},
                      PageRow{"SchemaList", "schema", "[]", false}, PageRow{"NullSchema", "schema", "null", true},
                      PageRow{"NullTemplate", "template", "null", true},
                      PageRow{"WholeTemplate", "template", kTemplate, true},
                      PageRow{"TemplateWithoutImage", "template",
                              R"({"id": "t", "createdAt": "2026-12-01T10:00:00Z", "updatedAt": "2026-12-01T10:00:00Z",
                                  "name": "n", "description": "d", "defaults": {}})",
                              false},
                      PageRow{"BadEmbeddedProduct", "product", R"({"id": "prd_1"})", false},
                      PageRow{"BadEmbeddedStore", "store", R"({"id": "sto_1"})", false},
                      PageRow{"Lor", "lor", R"({"totalOrders": 3})", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LandingPageTest, EmbedsASampleStoreWhole) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/stores.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Json stores = Json::parse(file.readAll());
  Json json = pageJson();
  json.raw()["store"] = stores.raw()[0];
  const ProductLandingPage page = ProductLandingPage::fromJson(json);
  ASSERT_TRUE(page.store.has_value());
  EXPECT_EQ(page.store->id, QString::fromStdString(stores.raw()[0]["id"].get<std::string>()));
  EXPECT_EQ(ProductLandingPage::fromJson(page.toJson()), page);
}

TEST(LandingPageTest, WritesThirteenKeysWithNullsForTheAbsentOnes) {
  const ProductLandingPage page = ProductLandingPage::fromJson(pageJson());
  EXPECT_FALSE(page.schema.has_value());
  // Compared as one text, so key order counts. Absent values are written as null, but the lor key
  // that a row above accepts does not appear.
  EXPECT_EQ(page.toJson().dumpString(), QStringLiteral(
      R"({"id":"lp_1","createdAt":"2026-12-01T10:00:00.000Z","updatedAt":"2026-12-02T10:00:00.000Z",)"
      R"("name":"Caftan","description":null,"templateId":null,"schema":null,"defaults":{"pages":{}},)"
      R"("productId":"prd_1","storeId":"sto_1","template":null,"product":null,"store":null})"));
}

TEST(LandingPageTest, UpdateSendsOnlyWhatIsSet) {
  ProductLandingPageUpdate update;
  update.name = QStringLiteral("Caftan brodé");
  EXPECT_EQ(update.toUpdateJson().dumpString(), QStringLiteral(R"({"name":"Caftan brodé"})"));
  update.defaults = emptyLandingPageDefaults();
  EXPECT_EQ(update.toUpdateJson().keys(), (QStringList{QStringLiteral("name"), QStringLiteral("defaults")}));

  ProductLandingPageCreate create;
  create.name = QStringLiteral("Caftan");
  create.productId = QStringLiteral("prd_1");
  // Unset defaults go out as {} and not as null, which matches the page reader: it accepts an
  // empty object and refuses null.
  EXPECT_EQ(create.toJson().dumpString(), QStringLiteral(
      R"({"name":"Caftan","description":null,"templateId":null,"schema":null,"defaults":{},"productId":"prd_1","storeId":null})"));
}

// Works on dumped text, since as parsed JSON 0 and 0.0 compare equal and a change of kind would go
// unseen. The image document mixes both: zeros in paddingX are 0.0, those in paddingY are 0.
TEST(LandingPageDefaultsTest, NumbersKeepTheirKindOnTheWire) {
  const QByteArray empty = emptyLandingPageDefaults().dump();
  const QByteArray image = imageLandingPageDefaults().dump();
  EXPECT_TRUE(empty.contains(R"("container":{"container":true,"maxWidth":1000.9999999999999})")) << empty.constData();
  EXPECT_TRUE(image.contains(R"("container":{"container":true,"maxWidth":1000.0},"corners":{})")) << image.constData();
  // 4294967295 does not fit a signed 32-bit integer, so a narrower type on the way would change
  // this text.
  EXPECT_TRUE(empty.contains(R"("theme":{"mode":"light","rounded":30,"font":"expoArabic"},"bg":4294967295,)"
                             R"("text_color":4294967295,"padding":0,)"));
  EXPECT_TRUE(image.contains(R"("rounded":60.0)"));
  EXPECT_TRUE(image.contains(R"("maxWidth":{"sm":0,"md":800.0,"lg":850.0},"paddingX":{"sm":0.0,"md":0.0,"lg":0.0},)"
                             R"("paddingY":{"sm":0,"md":0,"lg":0}})"));
  EXPECT_FALSE(empty.contains("corners"));
}

TEST(LandingPageDefaultsTest, ComponentsHaveTheirKeysInOrder) {
  // The return type is plain auto, so the result is a copy and not a reference into the document.
  const auto components = [](const JsonObject& document) {
    return document.raw()["pages"]["landing_page"]["sections"]["main"]["components"];
  };
  const Json::Raw image = components(imageLandingPageDefaults());
  const Json::Raw empty = components(emptyLandingPageDefaults());
  ASSERT_EQ(image.size(), 6u);
  ASSERT_EQ(empty.size(), 3u);
  const QStringList nine = QStringLiteral("type instanceId title code propsSchema slotsSchema props children slots")
                               .split(QLatin1Char(' '));
  // The same names less slotsSchema and slots, which the components of the empty document do not
  // have.
  const QStringList seven = QStringLiteral("type instanceId title code propsSchema props children").split(QLatin1Char(' '));
  for (const auto& component : image) EXPECT_EQ(Json(component).keys(), nine);
  EXPECT_EQ(Json(image[2]["children"][0]).keys(), nine);
  for (const auto& component : empty) EXPECT_EQ(Json(component).keys(), seven);
  EXPECT_EQ(image[1]["props"]["navItems"][2].dump(),
            R"({"label":"اتصل بنا","href":"/contact","icon":"contact","showIcon":false,"external":false})");
  EXPECT_EQ(image[3]["children"][0]["props"]["title"], "اطلب الآن");
  EXPECT_EQ(empty[1]["props"]["action"], "popup");
}

TEST(LandingPageDefaultsTest, ImageUrlGoesOnlyIntoThePlaceholderOfAFreshDocument) {
  JsonObject first = defaultsWithImageUrl(QStringLiteral("https://cdn.example.dz/a.webp"));
  const JsonObject second = defaultsWithImageUrl(QStringLiteral("https://cdn.example.dz/b.webp"));
  const auto imageOf = [](const JsonObject& d) {
    return d.raw()["pages"]["landing_page"]["sections"]["main"]["components"][2]["children"][0]["props"]["src"];
  };
  EXPECT_EQ(imageOf(first), "https://cdn.example.dz/a.webp");
  EXPECT_EQ(imageOf(second), "https://cdn.example.dz/b.webp");
  // The constant still has its placeholder after both calls above.
  EXPECT_EQ(imageOf(imageLandingPageDefaults()), "{{image url}}");

  // Apart from the one src the documents are the constant itself.
  Json::Raw restored = first.raw();
  // Puts the placeholder back; if the text then equals the constant's, the image address was the
  // one difference.
  restored["pages"]["landing_page"]["sections"]["main"]["components"][2]["children"][0]["props"]["src"] =
      "{{image url}}";
  EXPECT_EQ(Json(restored).dump(), imageLandingPageDefaults().dump());

  // Changing the first document must leave the second and the constant alone, so they may not
  // share data. This write is why first is not const.
  first.raw()["props"]["padding"] = 8;
  EXPECT_EQ(second.raw()["props"]["padding"], 0);
  EXPECT_EQ(imageLandingPageDefaults().raw()["props"]["padding"], 0);
}

}  // namespace
