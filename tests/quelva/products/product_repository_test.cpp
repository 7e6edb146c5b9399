/*
 * Drives ProductRepository through a real HttpClient against the fake platform server. The tests
 * check both ends of a call: the path, query or body the server received, and the typed result or
 * exception the caller gets. Records placed on the server with putRecord set up a case before the
 * repository reads it, and route overrides make the server answer with an error or a reply of the
 * wrong shape.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/products/product_repository.h"
#include "quelva/reports/product_report.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class ProductRepositoryTest : public test_support::FakePlatformTest {
 protected:
  // The base SetUp comes first, before the address and bearer token are asked for. The header is
  // set on the client before the repository is built on it.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    products_ = std::make_unique<ProductRepository>(*http_);
  }
  // Reads the result of lastRequest without checking it, so call this only after a list request
  // has reached the server.
  [[nodiscard]] QByteArray lastQuery() { return server().lastRequest("GET", "/v1/products")->rawQuery; }

  // Declared before products_, which is built from it: members are destroyed in reverse order, so
  // the repository goes first.
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<ProductRepository> products_;
};

// A product's metadata may carry its own storefront template, nested far
// deeper than records: it is read whole to a template's depth, with another
// client's members kept.
TEST_F(ProductRepositoryTest, AProductCarryingADeepTemplateIsReadWhole) {
  // This is a local copy; the changes below reach the server only through putRecord.
  fake_platform::Json product = server().record(QStringLiteral("products"), QStringLiteral("prd_001"));
  ASSERT_FALSE(product.is_null());
  fake_platform::Json deep = {{"otherClient", {{"kept", true}}}};
  // The starting value is already two objects deep and each pass wraps it once more, so the result
  // has exactly kMaxTemplateNestingDepth levels. With a limit of 5, the loop would run for levels
  // 2, 3 and 4 and give 2 + 3 = 5.
  for (int level = 2; level < Json::kMaxTemplateNestingDepth; ++level) deep = fake_platform::Json{{"nested", std::move(deep)}};
  product["metadata"]["templateData"] = deep;
  server().putRecord(QStringLiteral("products"), product);
  const Product read = runTask(products_->find(QStringLiteral("prd_001")));
  EXPECT_EQ(read.metadata.value(QStringLiteral("templateData")), Json(product["metadata"]["templateData"]));
}

TEST_F(ProductRepositoryTest, ListQueryPutsTheStoreAfterTheParams) {
  struct Row {
    const char* name;
    ProductListOptions options;
    const char* query;
  };
  Json params = Json::object();
  params.set(QStringLiteral("store_id"), QStringLiteral("sto_sahel02"));
  params.set(QStringLiteral("status"), QStringLiteral("published"));
  // A storeId option overwrites store_id from the params and keeps its place, so it still comes
  // before status in the first row. When the params have no store_id, it is added at the end,
  // after limit.
  for (const Row& row : {
           Row{"StoreReplacesTheOneInParams", {std::nullopt, std::nullopt, params, QStringLiteral("sto_atlas01")},
               "store_id=sto_atlas01&status=published"},
           Row{"LimitAndStore", {std::nullopt, 100, Json(), QStringLiteral("sto_atlas01")}, "limit=100&store_id=sto_atlas01"},
           Row{"PageAndLimitOnly", {2, 5, Json(), std::nullopt}, "page=2&limit=5"},
       }) {
    const ListResponse<Product> page = runTask(products_->list(row.options));
    EXPECT_EQ(lastQuery(), QByteArray(row.query)) << row.name;
    // The third row names no store, so its products are not compared with one.
    for (const Product& product : page.data)
      if (row.options.storeId) { EXPECT_EQ(product.storeId, *row.options.storeId) << row.name; }
  }
  // The total can equal the number of items only while the store's products fit in one page of
  // 100.
  const ListResponse<Product> sample = runTask(products_->list({1, 100, Json(), QStringLiteral("sto_atlas01")}));
  EXPECT_GT(sample.data.size(), 0);
  EXPECT_EQ(sample.total, sample.data.size());

  // From here the server answers with a plain list, which has no place for a total; the items must
  // still be read and total stay empty.
  server().setBareList(QStringLiteral("products"));
  const ListResponse<Product> bare = runTask(products_->list({std::nullopt, std::nullopt, Json(), QStringLiteral("sto_sahel02")}));
  EXPECT_GT(bare.data.size(), 0);
  EXPECT_FALSE(bare.total.has_value());
}

TEST_F(ProductRepositoryTest, CreateUpdateAndDeleteGoThroughTheGenericOperations) {
  ProductCreate create;
  create.id = QStringLiteral("prd_new");
  create.name = QStringLiteral("Sac en cuir");
  create.storeId = QStringLiteral("sto_atlas01");
  // Given as a real number on purpose of the check below: the stored price must read 4500.0, not
  // 4500.
  create.price = Number(4500.0);
  const Product created = runTask(products_->create(create));
  EXPECT_EQ(server().lastRequest("POST", "/v1/products")->body, create.toJson().dump());
  EXPECT_EQ(created.id, QStringLiteral("prd_new"));
  EXPECT_EQ(Json(server().record(QStringLiteral("products"), QStringLiteral("prd_new"))["price"]).dump(), "4500.0");

  ProductUpdate update;
  update.status = ProductStatus::published;
  // A cleared key is sent as an explicit null. It takes its place in the record's key order, so
  // sku comes before status in the body although status was set first.
  update.setToNull = {QStringLiteral("sku")};
  const Product updated = runTask(products_->update(update, QStringLiteral("prd_new")));
  EXPECT_EQ(server().lastRequest("PUT", "/v1/products/prd_new")->body, QByteArray(R"({"sku":null,"status":"published"})"));
  EXPECT_EQ(updated.status, ProductStatus::published);
  EXPECT_EQ(runTask(products_->find(QStringLiteral("prd_new"))), updated);

  server().overrideRoute("PUT", "/v1/products/:id",
                         fake_platform::Override::validation(Json::Raw::parse(R"([{"message": "Too low", "rule": "min", "field": "price"}])"), 1));
  try {
    runTask(products_->update(update, QStringLiteral("prd_new")));
    // FAIL() returns from the test, so the removal below is not reached when no exception is
    // thrown.
    FAIL() << "no validation error";
  } catch (const QuelvaValidationException& error) {
    EXPECT_EQ(error.getFieldMessage(QStringLiteral("price")), std::optional<QString>(QStringLiteral("Too low")));
  }
  runTask(products_->remove(QStringLiteral("prd_new")));
  EXPECT_TRUE(server().record(QStringLiteral("products"), QStringLiteral("prd_new")).is_null());
}

TEST_F(ProductRepositoryTest, ReportIsReadFromTheStorePath) {
  // Two orders of the product today, in two states.
  fake_platform::Json order = server().collection(QStringLiteral("orders"))[0];
  // A sample order serves as the base, and the fields the report depends on are overwritten:
  // store, status, creation time, state and items.
  order["id"] = "ord_report_1";
  order["storeId"] = "sto_atlas01";
  order["status"] = "pending";
  order["createdAt"] = fake_platform::FakePlatform::nowText().toStdString();
  order["shippingState"] = "16";
  order["items"] = Json::Raw::parse(R"([{"productId": "prd_001", "productName": "Caftan", "quantity": 2, "price": 12500}])");
  server().putRecord(QStringLiteral("orders"), order);
  // The same object is stored again under a new id, which makes it a second order: one piece sent
  // to state 31, after two pieces sent to state 16.
  order["id"] = "ord_report_2";
  order["shippingState"] = "31";
  order["items"][0]["quantity"] = 1;
  server().putRecord(QStringLiteral("orders"), order);

  const ProductReport report = runTask(products_->report(QStringLiteral("prd_001"), QStringLiteral("sto_atlas01")));
  ASSERT_TRUE(server().lastRequest("GET", "/v1/stores/sto_atlas01/products/prd_001/report").has_value());
  // The lower bounds count only the two orders added above, since the sample data may hold others:
  // 2 + 1 = 3 pieces, 2 of them for state 16, and 3 x 12500 = 37500 in revenue.
  EXPECT_GE(report.totals.sales.today, 3);
  EXPECT_GE(report.totals.states.today.value(QStringLiteral("16")), 2);
  EXPECT_GE(report.totals.revenue.month, 37500);

  try {
    // The same product asked for under another store must give a 404, not an empty report.
    runTask(products_->report(QStringLiteral("prd_001"), QStringLiteral("sto_sahel02")));
    FAIL() << "no error for another store";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 404);
  }
  server().overrideRoute("GET", "/v1/stores/:storeId/products/:id/report",
                         fake_platform::Override::reply(200, Json::Raw::array(), 1));
  // A successful status does not make the reply readable: a list where the report object belongs
  // raises TypeError.
  EXPECT_THROW(runTask(products_->report(QStringLiteral("prd_001"), QStringLiteral("sto_atlas01"))), TypeError);
}

}  // namespace
