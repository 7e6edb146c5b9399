// The YouCan importer's holder against the test double: only the host is sent,
// and the created bodies follow the source's prices and colour options.
#include "quelva_ravureda/src/tools/import/providers/you_can_import_provider.h"

#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;

const QString kYouCanStore = QStringLiteral("sto_atlas01");
// Must equal the route the provider calls: the tests look requests up by it, and a difference
// leaves lastRequest() with nothing to return.
const QString kYouCanFetchPath = QStringLiteral("/v1/actions/fetchYoucanProductsByHost");

// Gives each test a client signed in against the double and a provider built on that client. Tests
// act through the provider and then read two sides: its own state, and the requests the double
// recorded.
class YouCanImportProviderTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    // The client has to be initialised before the next line, which hands its actions and products
    // to the provider.
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    provider = std::make_unique<YouCanImportProvider>(quelva::qv().actions(), quelva::qv().products());
  }
  void TearDown() override {
    // Released before the base tears down, because the provider was built on the client's actions
    // and products.
    provider.reset();
    FreshQuelvaTest::TearDown();
  }
  // Runs the task to its end, so the lines after a fetch see the final products and error.
  void fetch(const QString& address) { runTask(provider->fetchProducts(address)); }

  std::unique_ptr<YouCanImportProvider> provider;
};

TEST_F(YouCanImportProviderTest, SendsOnlyTheHost) {
  // Carries all that must be dropped: capitals, the port 8443, a path, a query and a fragment.
  // What is left to send is atlas.youcan.shop, in lower case.
  fetch(QStringLiteral("https://Atlas.YouCan.shop:8443/products/sac?ref=1#top"));
  const auto request = server().lastRequest("GET", kYouCanFetchPath);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->queryValue(QStringLiteral("host")), QStringLiteral("atlas.youcan.shop"));
  EXPECT_EQ(provider->products().size(), 3);
  EXPECT_FALSE(provider->error());
  // No scheme: an empty host, which the platform refuses; the products stay.
  provider->toggleProductSelection(QStringLiteral("yc-1"));
  // The selection of yc-1 is made just before this failing fetch, so the checks below can show
  // that a failure keeps the selection as well as the list.
  fetch(QStringLiteral("atlas.youcan.shop"));
  EXPECT_EQ(server().lastRequest("GET", kYouCanFetchPath)->queryValue(QStringLiteral("host")), QString());
  ASSERT_TRUE(provider->error());
  const auto& texts = LocaleSettings::instance().currentTranslations().app().general().import();
  // With an empty reason the translated sentence is a prefix of the real message, so the check
  // holds in any language and leaves the reason open. It needs a translation that puts the reason
  // last.
  EXPECT_TRUE(provider->error()->startsWith(texts.fetchProductsFailed(QString())));
  EXPECT_EQ(provider->products().size(), 3);
  EXPECT_TRUE(provider->isSelected(QStringLiteral("yc-1")));
  // A fetch starts by clearing the error.
  fetch(QStringLiteral("https://empty.example"));
  // This host gets a successful but empty reply, so the three products are replaced by none; only
  // a failed fetch keeps the old list.
  EXPECT_FALSE(provider->error());
  EXPECT_TRUE(provider->products().isEmpty());
}

TEST_F(YouCanImportProviderTest, SelectAllBeforeAnyFetchDoesNothing) {
  QSignalSpy changes(provider.get(), &ProductImportProvider::changed);
  provider->selectAllProducts();
  // A call that changes nothing must not emit changed() either, or listeners would refresh for no
  // reason.
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(provider->selectedCount(), 0);
}

TEST_F(YouCanImportProviderTest, CreatesTheProductsWithTheirPricesAndColours) {
  fetch(QStringLiteral("https://atlas.youcan.shop"));
  // Chosen out of order; created in the list's order.
  provider->toggleProductSelection(QStringLiteral("yc-3"));
  provider->toggleProductSelection(QStringLiteral("yc-1"));
  provider->toggleProductSelection(QStringLiteral("yc-2"));
  runTask(provider->importProducts(kYouCanStore));
  // One POST is recorded for each product, in the order sent: index 1 is yc-2 although it was
  // toggled last.
  const auto requests = server().requests("POST", QStringLiteral("/v1/products"));
  ASSERT_EQ(requests.size(), 3);
  const Json bag = Json::parse(requests[0].body.toStdString());
  EXPECT_EQ(bag["name"], "Sac en cuir");
  // dump() compares the number as written in the body, so 150 passes and 150.0 would not.
  EXPECT_EQ(bag["price"].dump(), "150");
  EXPECT_EQ(bag["discount"].dump(), "50");
  EXPECT_EQ(bag["photoUrl"], "http://127.0.0.1:9/images/bag.jpg");
  EXPECT_EQ(bag["media"].size(), 2u);
  EXPECT_EQ(bag["description"], "Leather bag, hand stitched");
  const std::string sku = bag["sku"].get<std::string>();
  // Only the shape of the code is held: ten characters, none of them a lower-case letter. Digits
  // pass the comparison too, since toUpper() leaves them alone.
  EXPECT_EQ(sku.size(), 10u);
  EXPECT_EQ(QString::fromStdString(sku), QString::fromStdString(sku).toUpper());
  // The type-3 option, trimmed; colours from their previews.
  const Json& variant = bag["variant"];
  EXPECT_EQ(variant["name"], "Colour");
  ASSERT_EQ(variant["options"].size(), 4u);
  EXPECT_EQ(variant["options"][0]["name"], "Red");
  EXPECT_EQ(variant["options"][0]["type"], "color");
  // A colour is sent as one whole number of alpha, red, green and blue: 4294901760 is 0xFFFF0000,
  // opaque red. It exceeds a signed 32-bit integer, where it would turn negative.
  EXPECT_EQ(variant["options"][0]["value"].dump(), "4294901760");
  EXPECT_EQ(variant["options"][1]["value"].dump(), std::to_string(0xFF0000FFll));
  // A preview that is no colour: still a colour, without value; a blank name is its code.
  EXPECT_EQ(variant["options"][2]["type"], "color");
  EXPECT_TRUE(variant["options"][2]["value"].is_null());
  EXPECT_EQ(variant["options"][2]["name"], variant["options"][2]["sku"]);
  // The type is chosen for each option, not for the whole variant: this one is text beside three
  // colours.
  EXPECT_EQ(variant["options"][3]["type"], "text");
  EXPECT_TRUE(variant["options"][3]["value"].is_null());

  const Json unnamed = Json::parse(requests[1].body.toStdString());
  // Without a name of its own the product takes its id, for the title as well.
  EXPECT_EQ(unnamed["name"], "yc-2");
  EXPECT_EQ(unnamed["title"], "yc-2");
  EXPECT_EQ(unnamed["price"].dump(), "2500");  // compare-at equal to the price: no discount
  EXPECT_TRUE(unnamed["discount"].is_null());
  EXPECT_TRUE(unnamed["body"].is_null());
  EXPECT_TRUE(unnamed["variant"].is_null());
  // No images give an empty list, while the missing discount, body and variant above are null.
  EXPECT_EQ(unnamed["media"], Json::array());

  // Types 1 and 2: the first option.
  const Json scarf = Json::parse(requests[2].body.toStdString());
  EXPECT_EQ(scarf["variant"]["name"], "Pattern");
  // A price with a fraction keeps it, whereas the whole prices above are written without a decimal
  // point.
  EXPECT_EQ(scarf["price"].dump(), "799.5");
  EXPECT_EQ(scarf["body"], "Soft *silk* scarf.");
  EXPECT_EQ(provider->importedCount(), 3);
}

}  // namespace
}  // namespace ravureda
