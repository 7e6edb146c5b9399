// The Foorweb and Storeino importers against the test double: what each
// sends for an address, the products it creates from the sample shops, and
// how a refused product or an unreadable reply ends a fetch or a run.
#include "quelva_ravureda/src/tools/import/providers/shop_import_provider.h"

#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;

const QString kShopStore = QStringLiteral("sto_atlas01");
const QString kFoorwebFetchPath = QStringLiteral("/v1/actions/fetchFoorwebProductsBySubdomain");
const QString kStoreinoFetchPath = QStringLiteral("/v1/actions/fetchStoreinoProductsByUrl");

// Read through the current translations, so the expected failures are in the same language as
// those the importers produce.
const auto& shopImportTexts() { return LocaleSettings::instance().currentTranslations().app().general().import(); }

// Only the first label of the host is taken, in lower case; path and query play no part. "www" is
// treated as a subdomain like any other, and the ending after "foorweb" need not be "com".
TEST(FoorwebService, TakesTheSubdomainOfFoorwebHostsOnly) {
  const std::pair<const char*, const char*> good[] = {{"https://myshop.foorweb.com", "myshop"},
                                                      {"https://MyShop.Foorweb.com/products?x=1", "myshop"},
                                                      {"https://www.foorweb.com", "www"},
                                                      {"http://a.foorweb.co.uk", "a"}};
  for (const auto& [address, subdomain] : good)
    EXPECT_EQ(FoorwebService::extractSubdomain(QString::fromLatin1(address)), QString::fromLatin1(subdomain)) << address;
  // The refused forms, in turn: no subdomain, another domain, no scheme, an empty text, and a
  // scheme without a host. They all end in the same message.
  for (const char* bad : {"https://foorweb.com", "https://myshop.example.com", "myshop.foorweb.com", "", "https://"}) {
    try {
      (void)FoorwebService::extractSubdomain(QString::fromLatin1(bad));
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the next address.
      ADD_FAILURE() << bad;
    } catch (const LocalizedFailure& failure) {
      EXPECT_EQ(failure.text(), shopImportTexts().invalidFoorwebStoreUrl()) << bad;
    }
  }
}

TEST(FoorwebConversion, OptionsColoursAndOffers) {
  FoorwebProductOption first;
  first.title = QStringLiteral("   ");
  // The three cases of a colour: a readable one, one that is not hexadecimal, and none at all. The
  // blank name of the second also has to be replaced.
  first.colorOption = {FoorwebProductColorOption{QStringLiteral("Rouge"), QStringLiteral("#FF0000")},
                       FoorwebProductColorOption{QStringLiteral(" "), QStringLiteral("#GG0000")},
                       FoorwebProductColorOption{QStringLiteral("Unie"), std::nullopt}};
  // The second option is empty and adds nothing: the three results below all come from the first.
  const std::optional<quelva::ProductVariant> variant = foorwebConvertOptions({first, FoorwebProductOption{}});
  ASSERT_TRUE(variant);
  // The blank title is replaced by a made-up name. Only its length and its upper case are checked,
  // not its characters.
  EXPECT_EQ(variant->name.size(), 10);
  EXPECT_EQ(variant->name, variant->name.toUpper());
  EXPECT_EQ(variant->view, quelva::ProductVariantView::chips);
  ASSERT_EQ(variant->options.size(), 3);
  EXPECT_EQ(variant->options[0].type, quelva::VariantOptionType::color);
  // The colour is stored as a number with full opacity in front: #FF0000 becomes FF followed by
  // FF0000, which is 4294901760. That is beyond a signed 32-bit integer, hence the 64-bit value.
  EXPECT_EQ(variant->options[0].value, quelva::Json(qint64{0xFFFF0000}));
  EXPECT_EQ(variant->options[1].type, quelva::VariantOptionType::color);
  // An unreadable colour keeps the type color with a null value, whereas a missing one turns the
  // option into plain text.
  EXPECT_TRUE(variant->options[1].value.isNull());
  EXPECT_EQ(variant->options[1].name, *variant->options[1].sku);
  EXPECT_EQ(variant->options[2].type, quelva::VariantOptionType::text);
  EXPECT_FALSE(foorwebConvertOptions({}));

  // Figures arrive as text, as numbers or not at all. The text "4500" becomes 4500 and a missing
  // price becomes 0, but a quantity that cannot be read, such as "abc", is left out rather than
  // set to 0.
  const QList<quelva::ProductOffer> offers = foorwebConvertOffers(
      {FoorwebProductOffer{QString(), quelva::Json(QStringLiteral("4500")), quelva::Json(QStringLiteral("abc")), true},
       FoorwebProductOffer{QStringLiteral(" Duo "), quelva::Json(qint64{8000}), quelva::Json(qint64{2}), false},
       FoorwebProductOffer{QStringLiteral("Rien"), quelva::Json(), quelva::Json(), false}});
  ASSERT_EQ(offers.size(), 3);
  // An offer without a title is given its own six-character code as title.
  EXPECT_EQ(offers[0].title, offers[0].code);
  EXPECT_EQ(offers[0].code.size(), 6);
  EXPECT_EQ(offers[0].price, quelva::Number(qint64{4500}));
  EXPECT_FALSE(offers[0].minQuantity);
  // The spaces stay, unlike those of the Storeino option name in the next test, which are trimmed.
  EXPECT_EQ(offers[1].title, QStringLiteral(" Duo "));
  EXPECT_EQ(offers[1].minQuantity, quelva::Number(qint64{2}));
  EXPECT_EQ(offers[2].price, quelva::Number(qint64{0}));
}

TEST(StoreinoConversion, VariantsTakeTheirStyleAndPictures) {
  StoreinoOption option;
  option.name = QStringLiteral(" Couleur ");
  option.style = QStringLiteral("IMAGE");
  StoreinoVariant red;
  red.name = QStringLiteral("Rouge");
  red.imageId = QStringLiteral("img-2");
  // Prices lose their fraction without rounding: 1300.9 gives 1300. For the blank variant below,
  // 0.9 gives 0, and the option then has no price at all.
  red.price = StoreinoPrice{0, 1300.9, 0};
  red.quantity = StoreinoVariantQuantity{3, 0, 1};
  StoreinoVariant blank;
  blank.name = QStringLiteral("  ");
  blank.price = StoreinoPrice{0, 0.9, 0};
  // Both pictures carry the id that the red variant refers to, so the test can tell which of them
  // wins.
  StoreinoImage one{QStringLiteral("https://cdn.example/a.jpg"), std::nullopt, 0, 0, QStringLiteral("img-2")};
  StoreinoImage two{QStringLiteral("https://cdn.example/b.jpg"), std::nullopt, 0, 0, QStringLiteral("img-2")};
  const auto variant = storeinoConvertVariants({option}, {red, blank}, {one, two});
  ASSERT_TRUE(variant);
  EXPECT_EQ(variant->name, QStringLiteral("Couleur"));
  EXPECT_EQ(variant->view, quelva::ProductVariantView::chips);
  EXPECT_EQ(variant->options[0].type, quelva::VariantOptionType::image);
  EXPECT_EQ(variant->options[0].value, quelva::Json(QStringLiteral("https://cdn.example/b.jpg")));  // the later image of the id
  EXPECT_EQ(variant->options[0].price, quelva::Number(qint64{1300}));
  EXPECT_EQ(variant->options[0].stock, quelva::Number(qint64{3}));
  EXPECT_EQ(variant->options[1].name, *variant->options[1].sku);
  EXPECT_FALSE(variant->options[1].price);
  EXPECT_TRUE(variant->options[1].value.isNull());
  // The same variant under another style: the view becomes a list, and the value stays null
  // although a matching picture is passed, since a picture's address is no colour.
  option.style = QStringLiteral("COLOR");
  const auto colours = storeinoConvertVariants({option}, {red}, {one});
  EXPECT_EQ(colours->view, quelva::ProductVariantView::list);
  EXPECT_EQ(colours->options[0].type, quelva::VariantOptionType::color);
  EXPECT_TRUE(colours->options[0].value.isNull());
  // A variant needs both an option and at least one entry for it; with either list empty there is
  // none.
  EXPECT_FALSE(storeinoConvertVariants({option}, {}, {}));
  EXPECT_FALSE(storeinoConvertVariants({}, {red}, {}));
}

TEST(StoreinoConversion, LongTextsAreCutAndSlugsSuffixed) {
  StoreinoProduct product;
  product.name = QStringLiteral("Bag");
  product.slug = QStringLiteral("bag");
  // Longer than the limit on purpose: 12000 characters are cut to 10000, and the 300 of the SEO
  // description below to 255.
  product.description = QString(12000, u'd');
  product.seo = StoreinoSeo{QString(), QString(300, u's'), {}, false};
  // The result is a value of its own. The product is changed further down, but the checks on
  // create still concern this first conversion.
  const quelva::ProductCreate create = storeinoProductCreate(product, kShopStore);
  EXPECT_EQ(create.body->size(), 10000);
  // The body is converted as every importer's is, without what could run in the storefront.
  product.description = QStringLiteral("<p>Sac <b>cuir</b></p><script>steal()</script><img src=x onerror=steal()>");
  // Bold text becomes Markdown, the script goes together with its content, and the image with its
  // handler leaves nothing behind.
  EXPECT_EQ(storeinoProductCreate(product, kShopStore).body, QStringLiteral("Sac **cuir**"));
  EXPECT_EQ(create.description->size(), 255);
  EXPECT_EQ(create.title, QStringLiteral("Bag"));  // an empty SEO title falls back
  EXPECT_TRUE(create.slug->startsWith(QStringLiteral("bag")));
  // The three letters of "bag" and six added characters. Without a slug to start from, the next
  // case gets one of 30 characters.
  EXPECT_EQ(create.slug->size(), 9);
  product.slug.reset();
  EXPECT_EQ(storeinoProductCreate(product, kShopStore).slug->size(), 30);
}

class ShopImportProviderTest : public test_support::FreshQuelvaTest {
 protected:
  // The base class comes first, as the calls below use its server address and its signed-in
  // storage. The importers take their repositories from the instance initialised here, so this
  // must precede building a provider.
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  // Gives the bodies of all creation requests so far, in the order in which the tests index them.
  // A refused request is included, so the size is the number of attempts and not of products
  // created.
  std::vector<Json> createdBodies() {
    std::vector<Json> bodies;
    for (const auto& request : server().requests("POST", QStringLiteral("/v1/products")))
      bodies.push_back(Json::parse(request.body.toStdString()));
    return bodies;
  }
};

TEST_F(ShopImportProviderTest, FoorwebCreatesProductsFromTheSampleShop) {
  FoorwebImportProvider provider(quelva::qv().actions(), quelva::qv().products());
  // The address is typed in mixed case to show that the request carries the subdomain in lower
  // case.
  runTask(provider.fetchProducts(QStringLiteral("https://MyShop.Foorweb.com")));
  EXPECT_EQ(server().lastRequest("GET", kFoorwebFetchPath)->queryValue(QStringLiteral("subdomain")), QStringLiteral("myshop"));
  ASSERT_FALSE(provider.error()) << provider.error()->toStdString();
  ASSERT_EQ(provider.products().size(), 3);
  EXPECT_EQ(provider.products()[1].id, QStringLiteral("1234"));
  provider.selectAllProducts();
  runTask(provider.importProducts(kShopStore));
  const std::vector<Json> bodies = createdBodies();
  ASSERT_EQ(bodies.size(), 3u);
  const Json& robe = bodies[0];
  EXPECT_EQ(robe["price"], 3000);
  EXPECT_EQ(robe["discount"], 500);
  EXPECT_EQ(robe["metadata"], Json({{"foorwebProductId", "fw-1"}}));
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // "begins with". The reference RK-01- takes six characters and the added part eight, 14 in all.
  EXPECT_EQ(robe["sku"].get<std::string>().rfind("RK-01-", 0), 0u);
  EXPECT_EQ(robe["sku"].get<std::string>().size(), 14u);
  EXPECT_EQ(robe["photoUrl"], "http://127.0.0.1:9/images/robe.jpg");
  EXPECT_EQ(robe["media"].size(), 2u);
  // The same text goes out twice: plain in the description, and as Markdown with its bold kept in
  // the body.
  EXPECT_EQ(robe["description"], "Robe brodée à la main");
  EXPECT_EQ(robe["body"], "Robe **brodée** à la main.");
  EXPECT_EQ(robe["status"], "draft");
  EXPECT_EQ(robe["offers"].size(), 2u);
  EXPECT_EQ(robe["variant"]["options"][0]["value"], 0xFFFF0000ll);
  // No number and no old price: 0, no discount; a name of nothing is "no name".
  EXPECT_EQ(bodies[1]["price"], 0);
  // On a const object, operator[] of nlohmann's Json needs the key to exist. These checks
  // therefore rely on missing values being sent as explicit nulls rather than left out.
  EXPECT_TRUE(bodies[1]["discount"].is_null());
  EXPECT_EQ(bodies[1]["name"], "no name");
  EXPECT_EQ(bodies[1]["title"], "no name");
  EXPECT_TRUE(bodies[1]["variant"].is_null());
  EXPECT_TRUE(bodies[1]["offers"].is_null());
  // The old price under the price: the price, no discount.
  EXPECT_EQ(bodies[2]["price"], 3000);
  EXPECT_TRUE(bodies[2]["discount"].is_null());
  EXPECT_EQ(provider.importedCount(), 3);
}

TEST_F(ShopImportProviderTest, FoorwebFetchFailuresKeepTheEarlierList) {
  FoorwebImportProvider provider(quelva::qv().actions(), quelva::qv().products());
  runTask(provider.fetchProducts(QStringLiteral("https://myshop.foorweb.com")));
  // Makes a choice before the failures, so that the checks below can show that it outlives them
  // together with the list.
  provider.toggleProductSelection(QStringLiteral("fw-1"));
  // The address is refused before any request is made, which an unchanged count proves.
  const auto fetches = server().requests("GET", kFoorwebFetchPath).size();
  // Not a Foorweb address: nothing is asked.
  runTask(provider.fetchProducts(QStringLiteral("myshop.foorweb.com")));
  EXPECT_EQ(server().requests("GET", kFoorwebFetchPath).size(), fetches);
  // The failure's text form: the fetch's failure round the address rule's.
  EXPECT_EQ(provider.error(), QStringLiteral("Exception: ") +
                                  shopImportTexts().fetchProductsFailed(QStringLiteral("FormatException: ") +
                                                                        shopImportTexts().invalidFoorwebStoreUrl()));
  // A time no date holds fails that product, and with it the fetch.
  runTask(provider.fetchProducts(QStringLiteral("https://bigtime.foorweb.com")));
  ASSERT_TRUE(provider.error());
  // Only the beginning is compared, because the detail depends on the date error. Filling the text
  // with an empty detail gives that beginning, which works as long as the detail stands at the end
  // of the translation.
  EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Exception: ") +
                                           shopImportTexts().fetchProductsFailed(QString())));
  // Still the three products of the first fetch: a list is replaced only by a fetch that succeeds,
  // as the empty shop below does.
  EXPECT_EQ(provider.products().size(), 3);
  EXPECT_TRUE(provider.isSelected(QStringLiteral("fw-1")));
  // Typing clears the failure; an empty shop empties the list and the choice.
  provider.updateUrl(QStringLiteral("https://empty.foorweb.com"));
  EXPECT_FALSE(provider.error());
  runTask(provider.fetchProducts(QStringLiteral("https://empty.foorweb.com")));
  EXPECT_FALSE(provider.error());
  EXPECT_TRUE(provider.products().isEmpty());
  EXPECT_EQ(provider.selectedCount(), 0);
}

TEST_F(ShopImportProviderTest, ARefusedProductEndsTheRunAndARetryCreatesOnlyTheRest) {
  FoorwebImportProvider provider(quelva::qv().actions(), quelva::qv().products());
  runTask(provider.fetchProducts(QStringLiteral("https://reject.foorweb.com")));
  provider.selectAllProducts();
  // The refusal reaches the caller as an exception and is also kept in importError for the page.
  // The run is closed all the same: isImporting is false again afterwards.
  EXPECT_THROW(runTask(provider.importProducts(kShopStore)), quelva::QuelvaValidationException);
  EXPECT_EQ(provider.importedCount(), 1);
  EXPECT_TRUE(provider.isImported(QStringLiteral("fw-1")));
  EXPECT_FALSE(provider.isImporting());
  ASSERT_TRUE(provider.importError());
  EXPECT_EQ(createdBodies().size(), 2u);  // the first, and the refused second
  // Without the refused one, another run creates only the third.
  provider.toggleProductSelection(QStringLiteral("1234"));
  runTask(provider.importProducts(kShopStore));
  const std::vector<Json> bodies = createdBodies();
  // Two requests from the first run and one from the second; had the first product been sent
  // again, there would be four.
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[2]["metadata"]["foorwebProductId"], "fw-3");
}

TEST_F(ShopImportProviderTest, StoreinoSendsTheAddressAsTypedAndConvertsTheSampleShop) {
  StoreinoImportProvider provider(quelva::qv().actions(), quelva::qv().products());
  // Unlike the Foorweb importer, this one makes no check of its own: even an address of spaces is
  // sent unchanged, and the error comes from the reply.
  runTask(provider.fetchProducts(QStringLiteral("   ")));
  EXPECT_EQ(server().lastRequest("GET", kStoreinoFetchPath)->queryValue(QStringLiteral("url")), QStringLiteral("   "));
  EXPECT_TRUE(provider.error());
  runTask(provider.fetchProducts(QStringLiteral("https://atlas.storeino.com")));
  ASSERT_FALSE(provider.error()) << provider.error()->toStdString();
  ASSERT_EQ(provider.products().size(), 3);
  provider.selectAllProducts();
  runTask(provider.importProducts(kShopStore));
  const std::vector<Json> bodies = createdBodies();
  ASSERT_EQ(bodies.size(), 3u);
  const Json& caftan = bodies[0];
  EXPECT_EQ(caftan["price"], 1500);
  EXPECT_EQ(caftan["discount"], 300);
  EXPECT_EQ(caftan["stock"], 5);
  EXPECT_EQ(caftan["status"], "published");
  EXPECT_EQ(caftan["type"], "physical");
  EXPECT_EQ(caftan["title"], "Caftan brodé");
  EXPECT_EQ(caftan["description"], "Caftan brodé à la main");
  EXPECT_EQ(caftan["body"], "Caftan **brodé**");  // converted as every importer's body
  EXPECT_EQ(caftan["sku"], "CF-1");
  // The slug is compared only by its beginning, since characters are added after it.
  EXPECT_EQ(caftan["slug"].get<std::string>().rfind("caftan", 0), 0u);
  EXPECT_EQ(caftan["photoUrl"], "http://127.0.0.1:9/images/caftan.jpg");
  EXPECT_EQ(caftan["metadata"], Json({{"storeinoProductId", "st-1"}, {"storeinoReference", "CF-1"}, {"storeinoType", "SIMPLE"}}));
  EXPECT_EQ(caftan["variant"]["options"][0]["value"], "http://127.0.0.1:9/images/caftan-red.jpg");
  // Sale 100.2, compare 100.7: equal once truncated.
  EXPECT_EQ(bodies[1]["price"], 100);
  // Both prices become 100 before they are compared, so the difference is 0 and no discount is
  // sent. Comparing them with their fractions would have found 0.5.
  EXPECT_TRUE(bodies[1]["discount"].is_null());
  EXPECT_EQ(bodies[1]["name"], "no name");
  EXPECT_EQ(bodies[1]["status"], "draft");
  EXPECT_EQ(bodies[1]["type"], "physical");
  EXPECT_TRUE(bodies[1]["photoUrl"].is_null());
  EXPECT_TRUE(bodies[1]["metadata"]["storeinoReference"].is_null());
  EXPECT_TRUE(bodies[2]["stock"].is_null());
  EXPECT_TRUE(bodies[2]["sku"].is_null());
  EXPECT_EQ(bodies[2]["type"], "digital");
  // An empty reference is kept as it came in the metadata, but the product gets a null sku instead
  // of an empty one. The product before it has no reference at all, and there the metadata holds
  // null.
  EXPECT_EQ(bodies[2]["metadata"]["storeinoReference"], "");
  EXPECT_EQ(bodies[2]["variant"]["options"][0]["type"], "color");
}

}  // namespace
}  // namespace ravureda
