// The Lightfunnels importer: its colour and offer rules as tables, and its
// holder against the test double (links fetched one at a time, failures
// skipped, runs that never create a product twice).
#include "quelva_ravureda/src/tools/import/providers/lightfunnels_import_provider.h"

#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/products/product.h"
#include "quelva/products/product_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;

const QString kLightfunnelsStore = QStringLiteral("sto_atlas01");
const QString kLightfunnelsFetchPath = QStringLiteral("/v1/actions/fetchLightfunnelsProductByUrl");

// Builds an option labelled Colour with no values yet. The second argument is a JSON array whose
// entries are copied one by one into options_types; the default leaves the option without
// described channels.
LightfunnelsProductOption lightfunnelsOption(const char* type, const char* optionsTypes = "[]") {
  LightfunnelsProductOption option;
  option.id = QStringLiteral("o");
  option.type = QString::fromLatin1(type);
  option.label = QStringLiteral("Colour");
  for (const auto& entry : quelva::Json::Raw::parse(optionsTypes)) option.options_types.append(quelva::Json(entry));
  return option;
}

TEST(LightfunnelsColours, WordsNamesAndDescribedChannels) {
  // Hex codes count with six or eight digits, but not with four. Being a colour here doesn't
  // promise a value: silver passes, while the name table below has nothing for it.
  for (const char* colour : {"Redwood", "NAVY", "#FF5733", "#FF573380", "Pirate", "silver"})
    EXPECT_TRUE(lightfunnelsIsColorValue(QString::fromLatin1(colour))) << colour;
  for (const char* other : {"XL", "#FF57", "Cotton", ""})
    EXPECT_FALSE(lightfunnelsIsColorValue(QString::fromLatin1(other))) << other;

  // A two-word name need not take the value of its first word: Navy Blue gives plain blue, 0000FF,
  // while navy alone gives 000080. Pirate Gold likewise has its own shade, not that of gold.
  const std::pair<const char*, std::optional<qint64>> names[] = {
      {"Navy Blue", 0xFF0000FF}, {"navy", 0xFF000080},       {"Pirate Gold", 0xFFCE8428},
      {"gold", 0xFFFFD700},      {"Chalk", 0xFFFFECCE},      {"Silver", std::nullopt},
      {"XL", std::nullopt},      {"Dark grey", 0xFF808080}};
  for (const auto& [name, value] : names) EXPECT_EQ(lightfunnelsColorNameValue(QString::fromLatin1(name)), value) << name;

  // The entries mix usable and unusable shapes: one without a value, a bare number, and a first
  // Sea lacking its blue channel. None of them may stop the lookup from reaching the complete Sea
  // entry.
  const LightfunnelsProductOption described = lightfunnelsOption(
      "", R"([{"option_id": "Teal"}, 7, {"option_id": "Sea", "value": {"r": 10, "g": 20}},
              {"option_id": "Sea", "value": {"r": 10, "g": 20, "b": 30}},
              {"option_id": "Half", "value": {"r": 10.9, "g": 20, "b": 30, "a": 0.5}},
              {"option_id": "Loud", "value": {"r": 300, "g": -5, "b": 1}},
              {"option_id": "Opaque", "value": {"r": 0, "g": 0, "b": 0, "a": 1}}])");
  // 10, 20 and 30 are 0A, 14 and 1E in hex; with no alpha given, the colour is opaque.
  EXPECT_EQ(lightfunnelsColorValue(described, QStringLiteral("Sea")), 0xFF0A141Ell);
  // Fractions are dropped, so 10.9 becomes 0A. An alpha of 0.5 ends as 00, not as half of FF,
  // whereas the alpha of 1 in Opaque gives FF.
  EXPECT_EQ(lightfunnelsColorValue(described, QStringLiteral("Half")), 0x000A141Ell);
  // Channels from outside never spill into their neighbours.
  EXPECT_EQ(lightfunnelsColorValue(described, QStringLiteral("Loud")), 0xFFFF0001ll);
  EXPECT_EQ(lightfunnelsColorValue(described, QStringLiteral("Opaque")), 0xFF000000ll);
  EXPECT_EQ(lightfunnelsColorValue(described, QStringLiteral("Teal")), 0xFF008080ll);  // undescribed: by name
  // A hex code passes as a colour value but gets no preview from its own digits.
  EXPECT_EQ(lightfunnelsColorValue(described, QStringLiteral("#FF5733")), std::nullopt);
}

TEST(LightfunnelsConversion, VariantsOffersAndPrices) {
  // The product has no title, so its id, 815, stands in for both name and title further down.
  LightfunnelsProduct product;
  product.id = 815;
  product.price = quelva::Number(qint64{2000});
  // The mixed case shows that the option's type is matched without regard to case, unlike the
  // bundle types below.
  product.options = {lightfunnelsOption("CoLoR")};
  product.options[0].options = {quelva::Json(QStringLiteral("XL")), quelva::Json(QStringLiteral(" ")),
                                quelva::Json(QStringLiteral("Red"))};
  // One default variant is enough to get a variant tree; its contents don't matter here.
  product.variants = {LightfunnelsVariant{}};
  // The four bundles pair a type with an amount. Only the exact words percentage and fixed lower
  // the price; percent and Fixed are unknown types, which still yield an offer, but at the full
  // 2000.
  product.price_bundles = {
      LightfunnelsPriceBundle{815, QStringLiteral("a"), 2, quelva::Number(qint64{10}), QStringLiteral("percentage"), {}, {}, QStringLiteral("Two")},
      LightfunnelsPriceBundle{815, QStringLiteral("b"), 3, quelva::Number(qint64{300}), QStringLiteral("fixed"), {}, {}, QString()},
      LightfunnelsPriceBundle{815, QStringLiteral("c"), 4, quelva::Number(qint64{10}), QStringLiteral("percent"), {}, {}, QStringLiteral("Four")},
      LightfunnelsPriceBundle{815, QStringLiteral("d"), 5, quelva::Number(qint64{10}), QStringLiteral("Fixed"), {}, {}, QStringLiteral("Five")}};
  const quelva::ProductCreate create = lightfunnelsProductCreate(product, kLightfunnelsStore);
  EXPECT_EQ(create.name, QStringLiteral("815"));
  EXPECT_EQ(create.title, QStringLiteral("815"));
  EXPECT_EQ(create.sku->size(), 10);
  EXPECT_FALSE(create.body);
  ASSERT_TRUE(create.variant);
  EXPECT_EQ(create.variant->name, QStringLiteral("Colour"));
  // A colour option: every value is a colour, XL without value; a blank value is its code.
  EXPECT_EQ(create.variant->options[0].type, quelva::VariantOptionType::color);
  EXPECT_TRUE(create.variant->options[0].value.isNull());
  EXPECT_EQ(create.variant->options[1].name, *create.variant->options[1].sku);
  EXPECT_EQ(create.variant->options[2].value, quelva::Json(qint64{0xFFFF0000}));
  ASSERT_EQ(create.offers->size(), 4);
  // 10 percent off 2000 is 1800. The comparison goes through a double, so it doesn't pin whether
  // the number is stored as whole or fractional.
  EXPECT_EQ((*create.offers)[0].price->toDouble(), 1800);
  EXPECT_EQ((*create.offers)[0].minQuantity, quelva::Number(qint64{2}));
  // A fixed amount is taken off the product's price, not used as the new one: 2000 - 300 = 1700.
  EXPECT_EQ((*create.offers)[1].price, quelva::Number(qint64{1700}));
  // The bundle's title is empty, so the offer shows its generated code instead.
  EXPECT_EQ((*create.offers)[1].title, (*create.offers)[1].code);
  EXPECT_EQ((*create.offers)[1].code.size(), 6);
  EXPECT_EQ((*create.offers)[2].price, quelva::Number(qint64{2000}));
  EXPECT_EQ((*create.offers)[3].price, quelva::Number(qint64{2000}));

  // Each row gives the compare-at price, then the expected price and discount for a selling price
  // of 100. Only a higher compare-at price counts: 120 becomes the price with 20 off, while 80 is
  // ignored.
  const std::tuple<std::optional<qint64>, qint64, std::optional<qint64>> prices[] = {
      {std::nullopt, 100, std::nullopt}, {80, 100, std::nullopt}, {120, 120, 20}};
  for (const auto& [compare, price, discount] : prices) {
    LightfunnelsProduct priced;
    priced.title = QStringLiteral("P");
    priced.price = quelva::Number(qint64{100});
    if (compare) priced.compare_at_price = quelva::Number(*compare);
    const quelva::ProductCreate made = lightfunnelsProductCreate(priced, kLightfunnelsStore);
    EXPECT_EQ(made.price, quelva::Number(price));
    EXPECT_EQ(made.discount, discount ? std::optional(quelva::Number(*discount)) : std::nullopt);
    EXPECT_FALSE(made.variant);
  }

  // A value that is no text fails the product's conversion.
  product.options[0].options.append(quelva::Json(qint64{4}));
  EXPECT_ANY_THROW((void)lightfunnelsProductCreate(product, kLightfunnelsStore));
  // Options without variants: no tree.
  product.variants.clear();
  // The number 4 is still among the values, yet this conversion succeeds, because without variants
  // the values are not turned into a tree.
  EXPECT_FALSE(lightfunnelsProductCreate(product, kLightfunnelsStore).variant);
}

// Gives each test a signed-in client against the test server and a new holder. The holder is built
// after init, from the client's actions and products, and is released before the base class tears
// down.
class LightfunnelsImportProviderTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    provider = std::make_unique<LightfunnelsImportProvider>(quelva::qv().actions(), quelva::qv().products());
  }
  void TearDown() override {
    provider.reset();
    FreshQuelvaTest::TearDown();
  }
  // Lists the links asked for so far, in order. A request without a url parameter appears as an
  // empty text, so the size still equals the number of requests.
  QStringList fetchedUrls() {
    QStringList urls;
    for (const auto& request : server().requests("GET", kLightfunnelsFetchPath))
      urls.append(request.queryValue(QStringLiteral("url")).value_or(QString()));
    return urls;
  }

  std::unique_ptr<LightfunnelsImportProvider> provider;
};

TEST_F(LightfunnelsImportProviderTest, FetchesEachLinkInTurnAndSkipsTheFailingOnes) {
  // The input carries surrounding blanks, trailing slashes and a blank line. The requests must
  // show the links trimmed, with both slashes gone and no entry for the blank line.
  runTask(provider->fetchProduct(QStringLiteral("  https://shop.example.com/products/sneaker//  \n   \n"
                                                "https://shop.example.com/products/hoodie")));
  EXPECT_EQ(fetchedUrls(), QStringList({QStringLiteral("https://shop.example.com/products/sneaker"),
                                        QStringLiteral("https://shop.example.com/products/hoodie")}));
  ASSERT_EQ(provider->products().size(), 2);
  EXPECT_EQ(provider->products()[0].id, 501);
  EXPECT_FALSE(provider->isLoading());

  // Product 501 is chosen here and comes back in the next fetch, so the later count of 0 shows
  // that the choice is dropped even for a product present in both lists.
  provider->toggleProductSelection(QStringLiteral("501"));
  // The server keeps earlier requests, so the next checks count from this point.
  const auto before = fetchedUrls().size();
  runTask(provider->fetchProduct(QStringLiteral("https://shop.example.com/products/coat\n"
                                                "https://shop.example.com/products/unknown\n"
                                                "https://shop.example.com/products/wrong-types\n"
                                                "https://shop.example.com/products/sneaker")));
  // All four links are asked for although the second and third fail; a failure doesn't end the
  // loop.
  EXPECT_EQ(fetchedUrls().size(), before + 4);
  // The new list replaces the old one: just coat and sneaker, the two links that worked.
  ASSERT_EQ(provider->products().size(), 2);
  EXPECT_EQ(provider->products()[0].id, 816);
  EXPECT_EQ(provider->products()[1].id, 501);
  EXPECT_EQ(provider->selectedCount(), 0);  // a new list starts a new choice
  // The text is kept as entered, including the links that failed.
  EXPECT_EQ(provider->url(), QStringLiteral("https://shop.example.com/products/coat\n"
                                            "https://shop.example.com/products/unknown\n"
                                            "https://shop.example.com/products/wrong-types\n"
                                            "https://shop.example.com/products/sneaker"));
  // Blank lines only: nothing is asked, nothing found.
  runTask(provider->fetchProduct(QStringLiteral(" \n\t\n")));
  EXPECT_EQ(fetchedUrls().size(), before + 4);
  EXPECT_TRUE(provider->products().isEmpty());
}

TEST_F(LightfunnelsImportProviderTest, CreatesTheSampleProductsAsDraftsWithTheirOffers) {
  runTask(provider->fetchProduct(QStringLiteral("https://shop.example.com/products/sneaker\n"
                                                "https://shop.example.com/products/coat")));
  provider->selectAllProducts();
  runTask(provider->importProducts(kLightfunnelsStore));
  const auto requests = server().requests("POST", QStringLiteral("/v1/products"));
  ASSERT_EQ(requests.size(), 2u);
  const Json sneaker = Json::parse(requests[0].body.toStdString());
  EXPECT_EQ(sneaker["name"], "Sneaker Atlas");
  // The sneaker sells at 2000, sent as 2500 with 500 off.
  EXPECT_EQ(sneaker["price"], 2500);
  EXPECT_EQ(sneaker["discount"], 500);
  EXPECT_EQ(sneaker["status"], "draft");
  EXPECT_EQ(sneaker["body"], "Light *running* shoe.");
  EXPECT_EQ(sneaker["description"], "A light running shoe");
  EXPECT_EQ(sneaker["media"].size(), 2u);
  EXPECT_EQ(sneaker["metadata"], Json::object());
  const Json& options = sneaker["variant"]["options"];
  ASSERT_EQ(options.size(), 4u);
  EXPECT_EQ(options[0]["value"], 0xFF0000FFll);  // Navy Blue
  // Read byte by byte: alpha FF, red FF, green 00, blue 0A.
  EXPECT_EQ(options[1]["value"], 0xFFFF000All);  // Dark Red, its described channels clamped
  EXPECT_TRUE(options[2]["value"].is_null());    // #FF5733, undescribed
  // This option isn't declared as a colour, so the type is decided value by value; in the colour
  // option tested earlier, XL was typed as a colour.
  EXPECT_EQ(options[3]["type"], "text");         // XL
  // Offers start from the selling price: 10 percent off 2000 is 1800, where 2500 would have given
  // 2250.
  EXPECT_EQ(sneaker["offers"][0]["price"], 1800.0);
  EXPECT_EQ(sneaker["offers"][1]["price"], 1700);
  EXPECT_EQ(sneaker["offers"][2]["price"], 2000);
  // Each product's offers come from its own price.
  const Json coat = Json::parse(requests[1].body.toStdString());
  EXPECT_EQ(coat["offers"][0]["price"], 2700.0);
}

TEST_F(LightfunnelsImportProviderTest, ConfirmingAgainAfterAFailureCreatesEachProductOnce) {
  runTask(provider->fetchProduct(QStringLiteral("https://shop.example.com/products/sneaker\n"
                                                "https://shop.example.com/products/coat\n"
                                                "https://shop.example.com/products/hoodie")));
  provider->selectAllProducts();
  const QString path = QStringLiteral("/v1/products");
  // The second create is refused: armed once the first is in the store,
  // before the second is sent.
  bool armed = false;
  // The handler depends on changed being emitted after importedCount reaches 1 and before the next
  // create goes out. The flag keeps it from arming again, which matters because the count may
  // still be 1 when the second run starts.
  QObject::connect(provider.get(), &ProductImportProvider::changed, provider.get(), [&] {
    if (armed || provider->importedCount() != 1) return;
    armed = true;
    server().overrideRoute("POST", path,
                           fake_platform::Override::validation(
                               Json::array({fake_platform::violation("Refused", "unique", "name")}), 1));
  });
  // The refusal reaches the caller as an exception, yet the count of finished products stays and
  // the importing state is cleared, so a second call can start.
  EXPECT_THROW(runTask(provider->importProducts(kLightfunnelsStore)), quelva::QuelvaValidationException);
  EXPECT_EQ(provider->importedCount(), 1);
  EXPECT_FALSE(provider->isImporting());
  server().clearOverrides();
  // The same call with the same selection picks up at the coat.
  runTask(provider->importProducts(kLightfunnelsStore));
  const auto requests = server().requests("POST", path);
  // One create, one refusal and two more creates make four; a repeated sneaker would make five.
  ASSERT_EQ(requests.size(), 4u);  // the first, the refused one, then the last two
  QStringList created;
  for (const auto& request : requests) created.append(QString::fromStdString(Json::parse(request.body.toStdString())["name"].get<std::string>()));
  // Coat appears twice, once refused and once accepted. The last name, 815, is the hoodie's id,
  // used because it has no title.
  EXPECT_EQ(created, QStringList({QStringLiteral("Sneaker Atlas"), QStringLiteral("Coat"), QStringLiteral("Coat"),
                                  QStringLiteral("815")}));
  // The count covers both runs: one product from the first and two from the second.
  EXPECT_EQ(provider->importedCount(), 3);
}

}  // namespace
}  // namespace ravureda
