/*
 * Runs the catalogue repositories (landing pages, templates, prompt templates, products,
 * categories, feedback) against the fake platform server. A case calls a repository through
 * runTask, then checks the result and, where the wire form matters, the last request the server
 * recorded. Some cases first change a server collection or override a route to get the reply they
 * need. The repositories are built on the client that SetUp creates, so they share its base
 * address and authorization header.
 */
#include "quelva/categories/category_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_object.h"
#include "quelva/core/json_raw.h"
#include "quelva/feedbacks/feedback_repository.h"
#include "quelva/image_prompt_templates/image_prompt_template_repository.h"
#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva/product_landing_pages/landing_page_defaults.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/products/product_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class CatalogueRepositoriesTest : public test_support::FakePlatformTest {
 protected:
  // The base class goes first because the client takes its address from apiBaseUrl(). The header
  // is set here so that the requests of all cases carry the sample merchant's authorization.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
  }
  // Built in SetUp, not in the constructor, hence the pointer. The repositories are locals of the
  // test bodies, so they are gone before the client is destroyed.
  std::unique_ptr<HttpClient> http_;
};

TEST_F(CatalogueRepositoriesTest, LandingPagesListWithTheirParamsAndSaveTheirDocument) {
  ProductLandingPageRepository pages(*http_);
  Json params = Json::object();
  params.set(QStringLiteral("store_id"), QStringLiteral("sto_atlas01"));
  params.set(QStringLiteral("product_id"), QStringLiteral("prd_001"));
  params.set(QStringLiteral("with"), QStringLiteral("product"));
  const ListResponse<ProductLandingPage> list = runTask(pages.list({std::nullopt, std::nullopt, params}));
  // The first two list options were passed as nullopt and leave no trace in the query; the
  // parameters keep the order in which they were set.
  EXPECT_EQ(server().lastRequest("GET", "/v1/product_landing_pages")->rawQuery,
            QByteArray("store_id=sto_atlas01&product_id=prd_001&with=product"));
  ASSERT_EQ(list.data.size(), 1);
  EXPECT_EQ(list.data[0].productId, QStringLiteral("prd_001"));

  ProductLandingPageCreate create;
  create.name = QStringLiteral("Caftan — page");
  create.productId = QStringLiteral("prd_001");
  create.storeId = QStringLiteral("sto_atlas01");
  create.defaults = defaultsWithImageUrl(QStringLiteral("https://cdn.example.dz/products/prd_001.webp"));
  const ProductLandingPage created = runTask(pages.create(create));
  EXPECT_EQ(created.defaults, create.defaults);
  // The decimal point has to survive the trip: 1000.0 sent as 1000 would change the kind of number
  // in the document.
  EXPECT_TRUE(server().lastRequest("POST", "/v1/product_landing_pages")->body.contains(R"("maxWidth":1000.0)"));

  ProductLandingPageUpdate update;
  update.defaults = emptyLandingPageDefaults();
  const ProductLandingPage saved = runTask(pages.update(update, created.id));
  const QByteArray body = server().lastRequest("PUT", QStringLiteral("/v1/product_landing_pages/") + created.id)->body;
  // When set, name is written before defaults, so a body that starts with defaults shows that the
  // unset name was left out.
  EXPECT_TRUE(body.startsWith(R"({"defaults":{"pages":)")) << body.constData();
  EXPECT_TRUE(body.contains(R"("maxWidth":1000.9999999999999)"));
  EXPECT_EQ(saved.defaults, emptyLandingPageDefaults());
}

// A page's content is a storefront template, nested far deeper than records:
// the page's replies are read whole to a template's depth.
TEST_F(CatalogueRepositoriesTest, ALandingPageWithADeepTemplateIsCreatedAndReadBackWhole) {
  ProductLandingPageRepository pages(*http_);
  Json::Raw deep = {{"otherClient", {{"kept", true}}}};
  // Brings the document to exactly the allowed depth. The start value has 2 levels, the loop adds
  // one for each step from 3 up to the limit less one, and the object with pages and props below
  // adds the last. With a limit of 10 that is 2 + 7 + 1.
  for (int level = 3; level < Json::kMaxTemplateNestingDepth; ++level) deep = Json::Raw{{"nested", std::move(deep)}};
  ProductLandingPageCreate create;
  create.name = QStringLiteral("Caftan — page");
  create.productId = QStringLiteral("prd_001");
  create.storeId = QStringLiteral("sto_atlas01");
  create.defaults = JsonObject(Json(Json::Raw{{"pages", Json::Raw::object()}, {"props", std::move(deep)}}));
  const ProductLandingPage created = runTask(pages.create(create));
  EXPECT_EQ(created.defaults, create.defaults);
  // The reply to create and the reply to find are read separately, so both must accept the full
  // depth.
  EXPECT_EQ(runTask(pages.find(created.id)).defaults, create.defaults);
}

TEST_F(CatalogueRepositoriesTest, TemplatesAndPromptTemplatesList) {
  ProductLandingPageTemplateRepository templates(*http_);
  Json params = Json::object();
  params.set(QStringLiteral("store_id"), QStringLiteral("sto_atlas01"));
  EXPECT_GT(runTask(templates.list({1, 20, params})).data.size(), 0);

  ImagePromptTemplateRepository prompts(*http_);
  const ListResponse<ImagePromptTemplate> list = runTask(prompts.list({1, 10}));
  ASSERT_GT(list.data.size(), 0);
  EXPECT_EQ(runTask(prompts.find(list.data[0].id)), list.data[0]);

  // One malformed record is left out and named; it hides no other.
  fake_platform::Json broken = server().collection(QStringLiteral("image_prompt_templates"));
  // A number where text is expected. Below, value stays empty for such a wrong type, whereas an
  // unknown status or objective is quoted in it.
  broken[0]["prompt"] = 7;
  server().setCollection(QStringLiteral("image_prompt_templates"), broken);
  const ListResponse<ImagePromptTemplate> kept = runTask(prompts.list({1, 10}));
  EXPECT_EQ(kept.data.size(), list.data.size() - 1);
  ASSERT_EQ(kept.unreadable.size(), 1);
  EXPECT_EQ(kept.unreadable[0].id, QString::fromStdString(broken[0]["id"].get<std::string>()));
  EXPECT_EQ(kept.unreadable[0].path, QStringLiteral("ImagePromptTemplate.prompt"));
  EXPECT_TRUE(kept.unreadable[0].value.isEmpty());
}

// A value the reader does not know (a status, a pixel objective) is named
// with where it was met; every other product of the page is read.
TEST_F(CatalogueRepositoriesTest, AProductWithAnUnknownValueIsNamedAndHidesNoOther) {
  ProductRepository products(*http_);
  fake_platform::Json all = server().collection(QStringLiteral("products"));
  ASSERT_GE(all.size(), 2u);
  all[0]["status"] = "archivedOnWeb";
  all[1]["integrationsData"] = fake_platform::Json{{"metaPixelData", {{"objective", "subscribe"}}}};
  server().setCollection(QStringLiteral("products"), all);
  ProductListOptions options;
  options.storeId = QStringLiteral("sto_atlas01");
  options.limit = 100;
  const ListResponse<Product> list = runTask(products.list(options));
  qsizetype atlas = 0;
  for (const auto& product : all) atlas += product["storeId"] == "sto_atlas01" ? 1 : 0;
  // The count comes from the raw collection and still includes the two broken products. Both must
  // belong to sto_atlas01 and the store must have no more than 100 products, or the numbers do not
  // match.
  EXPECT_EQ(list.data.size(), atlas - 2);
  ASSERT_EQ(list.unreadable.size(), 2);
  EXPECT_EQ(list.unreadable[0].id, QString::fromStdString(all[0]["id"].get<std::string>()));
  EXPECT_EQ(list.unreadable[0].name, QString::fromStdString(all[0]["name"].get<std::string>()));
  EXPECT_EQ(list.unreadable[0].value, QStringLiteral("archivedOnWeb"));
  EXPECT_EQ(list.unreadable[0].path, QStringLiteral("Product.status"));
  EXPECT_EQ(list.unreadable[1].value, QStringLiteral("subscribe"));
  EXPECT_TRUE(list.unreadable[1].path.endsWith(QStringLiteral("objective"))) << list.unreadable[1].path.toStdString();
}

TEST_F(CatalogueRepositoriesTest, CategoriesAndFeedback) {
  CategoryRepository categories(*http_);
  Json params = Json::object();
  params.set(QStringLiteral("store_id"), QStringLiteral("sto_atlas01"));
  const ListResponse<Category> list = runTask(categories.list({std::nullopt, std::nullopt, params}));
  ASSERT_GT(list.data.size(), 0);
  for (const Category& c : list.data) EXPECT_EQ(c.storeId, QStringLiteral("sto_atlas01"));

  CategoryUpdate rename;
  rename.name = QStringLiteral("Tenues");
  // The listed category's metadata is sent back with the new name; the expected body therefore
  // relies on it being empty in the sample data.
  rename.metadata = list.data[0].metadata;
  const Category renamed = runTask(categories.update(rename, list.data[0].id));
  EXPECT_EQ(server().lastRequest("PUT", QStringLiteral("/v1/categories/") + list.data[0].id)->body,
            QByteArray(R"({"name":"Tenues","metadata":{}})"));
  EXPECT_EQ(renamed.name, QStringLiteral("Tenues"));

  FeedbackRepository feedbacks(*http_);
  FeedbackCreate create;
  create.title = QStringLiteral("Capture");
  create.metadata = JsonObject(Json(Json::Raw::parse(R"({"appVersion": "1.4.0", "platform": "macos"})")));
  // The canned reply has no metadata though the request carries some, so the metadata is checked
  // on the recorded request and not on the returned feedback.
  server().overrideRoute("POST", "/v1/feedbacks",
                         fake_platform::Override::reply(201, Json::Raw::parse(R"({
    "id": "fb_1", "userId": "usr_merchant01", "title": "Capture", "status": "pending",
    "createdAt": "2026-12-15T09:00:00.000Z", "updatedAt": "2026-12-15T09:00:00.000Z"})"), 1));
  const Feedback feedback = runTask(feedbacks.create(create));
  EXPECT_EQ(feedback.id, QStringLiteral("fb_1"));
  EXPECT_EQ(server().lastRequest("POST", "/v1/feedbacks")->body, create.toJson().dump());
}

}  // namespace
