// The WooCommerce importer's holder against the test double: what names the
// shop to the platform, the products it creates (bodies as they reach the
// platform), failures of the fetch and of a run, and runs that never create a
// product twice.
#include "quelva_ravureda/src/tools/import/providers/woo_commerce_import_provider.h"

#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;

const QString kWooStore = QStringLiteral("sto_atlas01");
const QString kWooFetchPath = QStringLiteral("/v1/actions/fetchWoocommerceProductsByHost");

// Gives every test an initialised platform client with a signed-in user, talking to the test
// double, and an importer built on its actions and products.
class WooCommerceImportProviderTest : public test_support::FreshQuelvaTest {
 protected:
  // The order matters: the base sets up first, init is run to its end, and only then are actions()
  // and products() taken for the provider.
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    provider = std::make_unique<WooCommerceImportProvider>(quelva::qv().actions(), quelva::qv().products());
  }
  void TearDown() override {
    // The provider goes before the base tears down, since it was built on services that belong to
    // the client.
    provider.reset();
    FreshQuelvaTest::TearDown();
  }

  // Runs the fetch to its end, so a test can read the provider's state on the next line.
  void fetch(const QString& address) { runTask(provider->fetchProducts(address)); }
  [[nodiscard]] QString sentHost() {
    const auto request = server().lastRequest("GET", kWooFetchPath);
    return request ? request->queryValue(QStringLiteral("host")).value_or(QStringLiteral("<none>")) : QString();
  }
  // Lists the creation requests in the order they were received, refused ones included. Its size
  // therefore counts attempts, not products created.
  [[nodiscard]] QList<Json> createdBodies() {
    QList<Json> bodies;
    for (const auto& request : server().requests("POST", QStringLiteral("/v1/products")))
      bodies.append(Json::parse(request.body.toStdString()));
    return bodies;
  }

  std::unique_ptr<WooCommerceImportProvider> provider;
};

TEST_F(WooCommerceImportProviderTest, NamesTheShopByItsHostOrItsExactPath) {
  // The host is put in lower case and the port dropped. With the exact path the path follows,
  // without its query and without one closing slash: "/store/" becomes "/store", but "/store//"
  // keeps a slash and becomes "/store/". The last two addresses have no scheme, which works here
  // because the exact path is on.
  struct {
    const char* address;
    bool exact;
    const char* host;
  } const cases[] = {
      {"https://Shop.example:8080/store/", false, "shop.example"},
      {"https://Shop.example:8080/store/", true, "shop.example/store"},
      {"https://shop.example/store//", true, "shop.example/store/"},
      {"  http://SHOP.example/  ", false, "shop.example"},
      {"shop.example/store/", true, "shop.example/store"},
      {"shop.example/store?page=2", true, "shop.example/store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // One provider serves all rows, so the setting has to be made each time or the previous row's
    // would remain.
    provider->setUseExactPath(c.exact);
    fetch(QString::fromLatin1(c.address));
    EXPECT_EQ(sentHost(), QString::fromLatin1(c.host));
    // Still four after several fetches: a new reply replaces the list and is not added to it.
    EXPECT_EQ(provider->products().size(), 4);
  }
}

TEST_F(WooCommerceImportProviderTest, AFailedFetchKeepsTheEarlierProductsAndTellsWhy) {
  fetch(QStringLiteral("https://shop.example"));
  // Selected before anything fails, so that the checks below can show that the selection outlives
  // both failures.
  provider->toggleProductSelection(QStringLiteral("101"));
  const auto& texts = LocaleSettings::instance().currentTranslations().app().general().import();
  // No scheme and no exact path: nothing is sent.
  server().clearRequests();
  fetch(QStringLiteral("shop.example"));
  // Holds only because the log was cleared after the first fetch, which had sent a request to this
  // path.
  EXPECT_TRUE(server().requests("GET", kWooFetchPath).isEmpty());
  EXPECT_EQ(provider->error(), texts.fetchProductsFailed(texts.invalidStoreAddress()));
  // A malformed product fails the whole reply.
  fetch(QStringLiteral("https://broken.example"));
  // Asserted, since the next line dereferences the error.
  ASSERT_TRUE(provider->error());
  // Only the start is compared: the text built without a detail is the beginning of the text with
  // one, and the detail of a malformed product is left open.
  EXPECT_TRUE(provider->error()->startsWith(texts.fetchProductsFailed(QString())));
  EXPECT_EQ(provider->products().size(), 4);
  EXPECT_TRUE(provider->isSelected(QStringLiteral("101")));
  // Loading has to end on a failure as well, not only after a good reply.
  EXPECT_FALSE(provider->isLoading());
  // An empty reply is no failure, and leaves the earlier error until the address changes.
  fetch(QStringLiteral("https://empty.example"));
  // Unlike a failure, a good reply without products does replace the list, so the four earlier
  // ones are gone.
  EXPECT_TRUE(provider->products().isEmpty());
  EXPECT_TRUE(provider->error());
  provider->updateUrl(QStringLiteral("https://other.example"));
  EXPECT_FALSE(provider->error());
}

TEST_F(WooCommerceImportProviderTest, CreatesTheChosenProductsAsTheirTablesSay) {
  fetch(QStringLiteral("https://shop.example"));
  // Attached after the fetch, so the signals of loading are not counted. Seven remain, and
  // selecting all four products accounts for just one of them.
  QSignalSpy changes(provider.get(), &ProductImportProvider::changed);
  provider->selectAllProducts();
  runTask(provider->importProducts(kWooStore));
  EXPECT_EQ(provider->importedCount(), 4);
  EXPECT_DOUBLE_EQ(provider->importProgress(), 1.0);
  EXPECT_FALSE(provider->isImporting());
  EXPECT_FALSE(provider->importError());
  // Selected, started, four created, ended.
  EXPECT_EQ(changes.count(), 1 + 1 + 4 + 1);
  // Products are created one after another in the order of the list, so the index of a body is
  // that of its product.
  const QList<Json> bodies = createdBodies();
  ASSERT_EQ(bodies.size(), 4);

  const Json& onSale = bodies[0];
  EXPECT_EQ(onSale["name"], "Caftan Tlemcen");
  EXPECT_EQ(onSale["title"], "Caftan Tlemcen");
  EXPECT_EQ(onSale["storeId"], kWooStore.toStdString());
  // The written form is compared, because a JSON comparison would take 2000 and 2000.0 as equal.
  // Whole amounts must go out without a fraction, while the last product keeps its 1500.5.
  EXPECT_EQ(onSale["price"].dump(), "2000");
  EXPECT_EQ(onSale["discount"].dump(), "500");
  EXPECT_EQ(onSale["sku"], "CAF-101");
  EXPECT_EQ(onSale["status"], "draft");
  EXPECT_EQ(onSale["type"], "physical");
  // Sent as an empty object and not as null, unlike the unset fields checked at the end of this
  // product.
  EXPECT_EQ(onSale["metadata"], Json::object());
  EXPECT_EQ(onSale["slug"].get<std::string>().size(), 24u);
  EXPECT_EQ(onSale["photoUrl"], "http://127.0.0.1:9/images/caftan.jpg");
  EXPECT_EQ(onSale["media"].size(), 2u);
  EXPECT_EQ(onSale["description"], "Silk caftan embroidered by hand");
  const std::string body = onSale["body"].get<std::string>();
  // Measured as a QString, in UTF-16 units. The size of the std::string would count UTF-8 bytes,
  // which are more for any text outside ASCII.
  EXPECT_LE(QString::fromStdString(body).size(), 10000);
  // The body is made from the shop's HTML: script text must not reach it, and a heading arrives in
  // Markdown form.
  EXPECT_EQ(body.find("alert"), std::string::npos);
  EXPECT_NE(body.find("## Hand-made caftan"), std::string::npos);
  // The attribute with variations, trimmed; a blank term is named by its code.
  const Json& variant = onSale["variant"];
  EXPECT_EQ(variant["name"], "Colour");
  EXPECT_EQ(variant["view"], "chips");
  EXPECT_EQ(variant["required"], false);
  // Asserted before the options are indexed below.
  ASSERT_EQ(variant["options"].size(), 2u);
  EXPECT_EQ(variant["options"][0]["name"], "Red");
  EXPECT_EQ(variant["options"][0]["type"], "text");
  // The code is checked by its form, ten characters that upper-casing leaves unchanged, and then
  // used as the expected name of the blank term.
  const std::string code = variant["options"][1]["sku"].get<std::string>();
  EXPECT_EQ(code.size(), 10u);
  EXPECT_EQ(QString::fromStdString(code), QString::fromStdString(code).toUpper());
  EXPECT_EQ(variant["options"][1]["name"], code);
  // Nothing in the product fills these fields. They are looked up in a const object, which adds no
  // missing key, so each is expected in the body with the value null.
  for (const char* unset : {"id", "decoration", "shippingMethodId", "categoryId", "barcode", "cost", "stock", "offers"})
    EXPECT_TRUE(onSale[unset].is_null()) << unset;

  // No name: the id in decimal; not on sale: its price, no discount, whatever
  // the regular price; no images: no photo, empty media; no HTML: no body.
  const Json& unnamed = bodies[1];
  EXPECT_EQ(unnamed["name"], "102");
  EXPECT_EQ(unnamed["title"], "102");
  EXPECT_EQ(unnamed["price"].dump(), "3500");
  EXPECT_TRUE(unnamed["discount"].is_null());
  EXPECT_TRUE(unnamed["photoUrl"].is_null());
  EXPECT_EQ(unnamed["media"], Json::array());
  EXPECT_TRUE(unnamed["body"].is_null());
  EXPECT_TRUE(unnamed["variant"].is_null());
  // " 1500 " against "1,500" (read as 0): the sale price, no discount.
  EXPECT_EQ(bodies[2]["price"].dump(), "1500");
  EXPECT_TRUE(bodies[2]["discount"].is_null());
  EXPECT_EQ(bodies[2]["variant"]["name"], "Size");
  // A price with a fraction goes out unrounded.
  EXPECT_EQ(bodies[3]["price"].dump(), "1500.5");
}

TEST_F(WooCommerceImportProviderTest, LongTextsAreCutToTheirLengths) {
  // One product whose short text runs past 255 units with an emoji across the
  // cut, and whose body runs past 10,000.
  Json product = Json::parse(R"({"id": 7, "name": "Long", "slug": "long", "type": "simple", "permalink": "p",
      "sku": "", "on_sale": false, "price_html": "", "images": [], "categories": [], "has_options": false,
      "is_purchasable": true, "is_in_stock": true, "is_on_backorder": false, "sold_individually": false,
      "prices": {"price": "10", "regular_price": "10", "sale_price": "10", "currency_code": "DZD",
                 "currency_symbol": "DA", "currency_minor_unit": 0, "currency_decimal_separator": ".",
                 "currency_thousand_separator": ",", "currency_prefix": "", "currency_suffix": ""},
      "add_to_cart": {"text": "", "description": "", "url": "", "minimum": 1, "maximum": 1, "multiple_of": 1}})");
  // The emoji takes two UTF-16 units, the 255th and the 256th, so a plain cut at 255 would leave
  // half of a surrogate pair. The whole emoji has to go, which leaves the 254 letters before it.
  product["short_description"] = std::string(254, 'a') + "\U0001F600" + std::string(50, 'b');
  std::string html;
  // Each paragraph has 38 characters of text, so 300 of them make 11,400, past the limit even
  // before any breaks between them are counted.
  for (int i = 0; i < 300; ++i) html += "<p>A paragraph of forty characters, more.</p>";
  product["description"] = html;
  // The route answers with this one product for the rest of the test. The product is captured by
  // copy, since the handler runs later, during the fetch.
  server().addRoute("GET", kWooFetchPath,
                    [product](const fake_platform::Request&) { return fake_platform::Reply::json(Json::array({product})); });
  fetch(QStringLiteral("https://shop.example"));
  provider->selectAllProducts();
  runTask(provider->importProducts(kWooStore));
  const QList<Json> bodies = createdBodies();
  ASSERT_EQ(bodies.size(), 1);
  const QString description = QString::fromStdString(bodies[0]["description"].get<std::string>());
  EXPECT_EQ(description, QString(254, u'a'));
  const QString body = QString::fromStdString(bodies[0]["body"].get<std::string>());
  // Cut inside the last paragraph that fits, within a few characters of the length.
  EXPECT_LE(body.size(), 10000);
  EXPECT_GE(body.size(), 9990);
  EXPECT_TRUE(body.startsWith(QStringLiteral("A paragraph of forty characters, more.")));
}

TEST_F(WooCommerceImportProviderTest, ARefusedProductStopsTheRunAndIsLogged) {
  fetch(QStringLiteral("https://reject.example"));
  provider->selectAllProducts();
  // Takes the fourth product out again, leaving three chosen. That is why one created product
  // makes a progress of one third.
  provider->toggleProductSelection(QStringLiteral("104"));
  // Must exist before the run, or the error would be logged unseen.
  test_support::LogCapture log;
  // The refusal reaches the caller as an exception and is also kept in importError(), so a caller
  // has to handle the throw even if it only shows the stored text.
  EXPECT_THROW(runTask(provider->importProducts(kWooStore)), quelva::QuelvaValidationException);
  EXPECT_EQ(createdBodies().size(), 2);  // the first, then the refused one; the third is never tried
  EXPECT_EQ(provider->importedCount(), 1);
  // Progress counts products created out of those chosen; the refused one adds nothing.
  EXPECT_NEAR(provider->importProgress(), 1.0 / 3.0, 1e-9);
  EXPECT_TRUE(provider->isImported(QStringLiteral("101")));
  EXPECT_FALSE(provider->isImported(QStringLiteral("102")));
  // The flag has to drop when a run throws, since a run asked for while it is set is refused and
  // no retry could start.
  EXPECT_FALSE(provider->isImporting());
  // The stored error is the platform's own message, without the prefix that goes to the log.
  EXPECT_EQ(provider->importError(), QStringLiteral("The name is not allowed"));
  EXPECT_TRUE(log.contains(QStringLiteral("Error importing product REJECT-ME: ")));
}

TEST_F(WooCommerceImportProviderTest, NothingChosenSendsNothing) {
  fetch(QStringLiteral("https://shop.example"));
  QSignalSpy changes(provider.get(), &ProductImportProvider::changed);
  runTask(provider->importProducts(kWooStore));
  // The one signal announces the error. The run never starts, so there is no pair of signals for
  // its start and its end.
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(provider->importError(),
            LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts().selectProductsToImport());
  EXPECT_FALSE(provider->isImporting());
  EXPECT_TRUE(createdBodies().isEmpty());
}

// A retry after a refusal, a second confirmation while a run goes and a run
// after "Back" must not create any product twice.
TEST_F(WooCommerceImportProviderTest, RunsNeverCreateAProductTwice) {
  fetch(QStringLiteral("https://shop.example"));
  // Three products are chosen: the first is created, the second refused, and the third not reached
  // until the retry.
  for (const char* id : {"101", "102", "103"}) provider->toggleProductSelection(QString::fromLatin1(id));
  int creates = 0;
  // Refuses exactly one creation. The override is set while the second POST is being logged and
  // has to answer that same POST, then it is used up and the retry meets the normal route. Without
  // the count of one the retry would fail as well.
  QObject::connect(&server(), &fake_platform::FakePlatform::requestLogged, &server(),
                   [&](const fake_platform::Request& request) {
                     // Other requests are logged too and must not move the count.
                     if (request.method != "POST" || request.path != QLatin1String("/v1/products")) return;
                     if (++creates == 2)
                       server().overrideRoute("POST", QStringLiteral("/v1/products"),
                                              fake_platform::Override::validation(
                                                  Json::array({Json{{"message", "Try again"}, {"rule", "busy"}}}), 1));
                   });
  EXPECT_THROW(runTask(provider->importProducts(kWooStore)), quelva::QuelvaValidationException);
  EXPECT_EQ(provider->importedCount(), 1);

  // A second run asked for while the retry runs is refused.
  auto retry = provider->importProducts(kWooStore);
  // The run has begun by the time the call returns, before anything awaits it. If it started only
  // when awaited, the next call would be the first run and the refusal would go untested.
  ASSERT_TRUE(provider->isImporting());
  // The refused call ends quietly: it neither throws nor disturbs the run that is under way.
  runTask(provider->importProducts(kWooStore));
  runTask(std::move(retry));
  // The count spans the runs: one product from the first and two from the retry, which passes over
  // the product already created.
  EXPECT_EQ(provider->importedCount(), 3);
  // The message of the earlier refusal is cleared by the retry.
  EXPECT_FALSE(provider->importError());

  // Confirming again after the run creates nothing more.
  runTask(provider->importProducts(kWooStore));
  EXPECT_EQ(provider->importedCount(), 3);
  EXPECT_TRUE(provider->isImported(QStringLiteral("102")));

  // Asks the test double what it stores and not the provider what it believes, so a product
  // created twice would show up here. The filter on the store leaves out products of other stores.
  QStringList created;
  for (const Json& product : server().collection(QStringLiteral("products")))
    if (product.value("storeId", std::string()) == kWooStore.toStdString())
      created.append(QString::fromStdString(product.value("name", std::string())));
  EXPECT_EQ(created.count(QStringLiteral("Caftan Tlemcen")), 1);
  // This product has no name in the shop, so it is stored under its id.
  EXPECT_EQ(created.count(QStringLiteral("102")), 1);
  EXPECT_EQ(created.count(QStringLiteral("Djellaba")), 1);
  EXPECT_EQ(creates, 4);  // three created and the one refused
}

}  // namespace
}  // namespace ravureda
