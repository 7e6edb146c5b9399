// The double's product creation and the store list paging that the copy
// dialog relies on, over real HTTP.

#include "quelva/core/http_client.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using fake_platform::Json;

class ProductRoutesTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    server().putRecord(fake_platform::FakePlatform::kStores,
                       Json{{"id", "sto_other09"}, {"name", "Autre"}, {"slug", "autre"}, {"userId", "usr_someone"}});
  }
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
  if (GetParam().status == 422) {
    EXPECT_EQ(reply.json()["errors"][0]["field"], "name");
  }
  if (GetParam().status == 201) {
    EXPECT_EQ(reply.json()["storeId"], "sto_sahel02");
  }
}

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

TEST_F(ProductRoutesTest, StoresOfAUserComePageByPage) {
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
