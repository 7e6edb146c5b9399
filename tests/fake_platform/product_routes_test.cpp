// The double's product creation, the products list's own query keys and the
// store list paging that the copy dialog relies on, over real HTTP.

#include "quelva/core/http_client.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using fake_platform::Json;

class ProductRoutesTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // Belongs to usr_someone, so the store exists without being the merchant's. Without this
    // record the SomeoneElsesStore case would name an unknown store, for which 404 is expected,
    // not 403.
    server().putRecord(fake_platform::FakePlatform::kStores,
                       Json{{"id", "sto_other09"}, {"name", "Autre"}, {"slug", "autre"}, {"userId", "usr_someone"}});
  }
  // Appends pathAndQuery unchanged, so the caller percent-encodes what needs it. An empty body is
  // left out of the request altogether, and a request that gets no reply comes back with status 0,
  // which fails the status checks.
  fake_platform_test::HttpResult send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {}) {
    return fake_platform_test::send(client, method, apiBaseUrl() + pathAndQuery, body,
                                    {{"Authorization", sampleMerchantBearer()}});
  }
  quelva::HttpClient client;
};

struct CreateCase {
  const char* name;
  const char* body;
  int status;
};

class ProductCreateCheckTest : public ProductRoutesTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(ProductCreateCheckTest, AnswersAsThePlatform) {
  const auto reply = send("POST", QStringLiteral("/products"), GetParam().body);
  EXPECT_EQ(reply.status, GetParam().status) << reply.body.toStdString();
  // The branches follow the expected status, not the received one. A key absent from the reply
  // object reads as null, so the comparison fails instead of passing unnoticed.
  if (GetParam().status == 422) {
    EXPECT_EQ(reply.json()["errors"][0]["field"], "name");
  }
  if (GetParam().status == 201) {
    EXPECT_EQ(reply.json()["storeId"], "sto_sahel02");
  }
}

// Apart from the array body, each refused case changes one thing in the accepted body. A missing
// storeId is answered like an unknown store, with 404, while a missing and an empty name both get
// 422. [1] parses as JSON but is no object, hence 400.
INSTANTIATE_TEST_SUITE_P(
    Products, ProductCreateCheckTest,
    ::testing::Values(CreateCase{"OwnStore", R"({"name":"Sac","storeId":"sto_sahel02","price":10})", 201},
                      CreateCase{"SomeoneElsesStore", R"({"name":"Sac","storeId":"sto_other09","price":10})", 403},
                      CreateCase{"UnknownStore", R"({"name":"Sac","storeId":"sto_nowhere","price":10})", 404},
                      CreateCase{"NoStore", R"({"name":"Sac","price":10})", 404},
                      CreateCase{"NoName", R"({"storeId":"sto_sahel02","price":10})", 422},
                      CreateCase{"EmptyName", R"({"name":"","storeId":"sto_sahel02","price":10})", 422},
                      CreateCase{"NotAnObject", R"([1])", 400}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProductsQueryCase {
  const char* name;
  // After "store_id=sto_sahel02&limit=50&".
  const char* query;
  // A filterator to send, or none.
  const char* filterator;
  // Compared as a sequence, so the order counts as well as the membership.
  std::vector<std::string> ids;
};

class ProductsListQueryTest : public ProductRoutesTest, public ::testing::WithParamInterface<ProductsQueryCase> {};

TEST_P(ProductsListQueryTest, NarrowsAndOrdersAsThePlatform) {
  // With an empty query the path ends in "limit=50&" and the filterator brings its own "&", so the
  // route has to pass over an empty pair.
  QString path = QStringLiteral("/products?store_id=sto_sahel02&limit=50&") + QString::fromUtf8(GetParam().query);
  // The filterator is JSON, whose quotes and braces, and any & or # in a value, cannot stand raw
  // in a query string.
  if (GetParam().filterator)
    path += QStringLiteral("&filterator=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(GetParam().filterator)));
  const auto reply = send("GET", path);
  ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
  const Json body = reply.json();
  std::vector<std::string> ids;
  for (const Json& record : body["data"]) ids.push_back(record["id"].get<std::string>());
  EXPECT_EQ(ids, GetParam().ids);
}

// limit=50 is above the sample's 20 products, so paging cuts nothing off. Without an ordering the
// ids are expected ascending; with created_at descending, prd_020 comes before prd_019.
// DerivedMedia expects an empty list, so a filter that was ignored would show up as extra records.
// OrderedBySold matches ten products, prd_011 to prd_020, which makes it a check of the order
// above all.
INSTANTIATE_TEST_SUITE_P(
    Products, ProductsListQueryTest,
    ::testing::Values(
        ProductsQueryCase{"CreatedBetween", "createdAfter=2025-09-20T00:00:00.000Z&createdBefore=2025-09-27T10:00:00.000Z",
                          nullptr, {"prd_017", "prd_018", "prd_019"}},
        ProductsQueryCase{"CreatedAfterOnly", "createdAfter=2025-09-28T00:00:00.000Z", nullptr, {"prd_020"}},
        ProductsQueryCase{"StatusKeyStillFilters", "status=draft", nullptr, {"prd_014"}},
        ProductsQueryCase{"DerivedInStock", "",
                          R"({"filtering":{"condition":"and","filters":[{"field":"in_stock","operation":"equals","value":false}]}})",
                          {"prd_016", "prd_017"}},
        ProductsQueryCase{"DerivedMedia", "",
                          R"({"filtering":{"condition":"and","filters":[{"field":"has_media","operation":"equals","value":false}]}})",
                          {}},
        ProductsQueryCase{"SnakeCaseDateWithOrdering", "",
                          R"({"filtering":{"condition":"and","filters":[{"field":"created_at","operation":"greaterOrEqual","value":"2025-09-25T00:00:00.000"}]},"ordering":[{"field":"created_at","dir":"desc"}]})",
                          {"prd_020", "prd_019"}},
        ProductsQueryCase{"OrderedBySold", "",
                          R"({"filtering":{"condition":"and","filters":[{"field":"type","operation":"equals","value":"physical"}]},"ordering":[{"field":"sold","dir":"desc"}]})",
                          {"prd_019", "prd_016", "prd_015", "prd_013", "prd_017", "prd_014", "prd_018", "prd_020",
                           "prd_011", "prd_012"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A bound that is no date must be refused by its key's name; dropping it would answer 200 with an
// unfiltered list.
TEST_F(ProductRoutesTest, AnUnreadableCreationBoundIsRefused) {
  const auto reply = send("GET", QStringLiteral("/products?store_id=sto_sahel02&createdAfter=yesterday"));
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.json()["errors"][0]["field"], "createdAfter");
}

TEST_F(ProductRoutesTest, StoresOfAUserComePageByPage) {
  // These 23 join the merchant's two sample stores, which makes 25; sto_other09 from SetUp has
  // another owner and is not counted. The requests give no limit, so the default page of 20
  // applies and page 2 holds the remaining 5.
  for (int i = 0; i < 23; ++i)
    server().putRecord(fake_platform::FakePlatform::kStores,
                       Json{{"id", "sto_extra" + std::to_string(i)}, {"name", "Extra"}, {"userId", "usr_merchant01"}});
  const auto first = send("GET", QStringLiteral("/stores?user_id=usr_merchant01"));
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json()["data"].size(), 20u);
  EXPECT_EQ(first.json()["meta"]["total"], 25);
  const auto second = send("GET", QStringLiteral("/stores?user_id=usr_merchant01&page=2"));
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(second.json()["data"].size(), 5u);
  EXPECT_EQ(second.json()["meta"]["currentPage"], 2);
}

}  // namespace
