// Every operation that puts ids into a path sends each as exactly one
// segment, whatever the id holds; checked on the path as it reached the
// test double.
#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/reports/product_report.h"
#include "quelva/stores/store_repository.h"
#include "quelva/users/user_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace quelva;
using test_support::runTask;

struct Repositories {
  StoreRepository& stores;
  OrderRepository& orders;
  ProductRepository& products;
  UserRepository& users;
};

struct PathRow {
  const char* name;
  QByteArray method;
  // Sends the request with these two ids: a store's and another record's.
  std::function<void(Repositories&, const QString& store, const QString& other)> call;
  // The raw path, "{store}" and "{other}" standing for the encoded ids.
  QByteArray path;
};

// Ids that would reach another path, another query or another segment if
// they went out as they are.
const QString kStoreId = QStringLiteral("s/1?x#y");
const QByteArray kStoreSegment = "s%2F1%3Fx%23y";
const QString kOtherId = QStringLiteral("u 2%/..");
const QByteArray kOtherSegment = "u%202%25%2F..";

class IdPathSegments : public test_support::FakePlatformTest, public ::testing::WithParamInterface<PathRow> {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(QUrl(apiBaseUrl()));
    client_.setHeader("Authorization", sampleMerchantBearer());
  }
  HttpClient client_{QUrl()};
  StoreRepository stores_{client_};
  OrderRepository orders_{client_};
  ProductRepository products_{client_};
  UserRepository users_{client_};
};

TEST_P(IdPathSegments, EachIdIsOneSegment) {
  const PathRow& row = GetParam();
  Repositories repositories{stores_, orders_, products_, users_};
  try {
    row.call(repositories, kStoreId, kOtherId);
  } catch (const std::exception&) {
    // The double knows no such records; only the path it was asked for counts.
  }
  const auto request = server().lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, row.method);
  QByteArray expected = row.path;
  expected.replace("{store}", kStoreSegment).replace("{other}", kOtherSegment);
  EXPECT_EQ(request->rawPath, "/v1" + expected);
}

template <typename T>
void run(QCoro::Task<T> task) {
  (void)runTask(std::move(task));
}

INSTANTIATE_TEST_SUITE_P(
    CallSites, IdPathSegments,
    ::testing::Values(
        PathRow{"EditMember", "PUT",
                [](Repositories& r, const QString& store, const QString& user) {
                  run(r.stores.editMember(user, std::nullopt, StoreMemberRole::editor, JsonObject(), std::nullopt, store));
                },
                "/stores/{store}/members/{other}"},
        PathRow{"RemoveMember", "DELETE",
                [](Repositories& r, const QString& store, const QString& user) { run(r.stores.removeMember(user, store)); },
                "/stores/{store}/members/{other}"},
        PathRow{"StoreSummary", "GET",
                [](Repositories& r, const QString& store, const QString&) { run(r.stores.summary(store)); },
                "/stores/{store}/summary"},
        PathRow{"CustomDomain", "POST",
                [](Repositories& r, const QString& store, const QString&) {
                  run(r.stores.addCustomDomain(QStringLiteral("shop.example.dz"), store));
                },
                "/stores/{store}/domain"},
        PathRow{"InvitesList", "GET",
                [](Repositories& r, const QString& store, const QString&) { run(r.stores.invites().list(store)); },
                "/stores/{store}/invites"},
        PathRow{"InviteCreate", "POST",
                [](Repositories& r, const QString& store, const QString&) {
                  run(r.stores.invites().create(store, QStringLiteral("amina@example.dz"), StoreMemberRole::editor));
                },
                "/stores/{store}/invites"},
        PathRow{"InviteGet", "GET",
                [](Repositories& r, const QString& store, const QString& invite) {
                  run(r.stores.invites().get(store, invite));
                },
                "/stores/{store}/invites/{other}"},
        PathRow{"InviteRevoke", "DELETE",
                [](Repositories& r, const QString& store, const QString& invite) {
                  run(r.stores.invites().revoke(store, invite));
                },
                "/stores/{store}/invites/{other}"},
        PathRow{"InviteAccept", "POST",
                [](Repositories& r, const QString& store, const QString& invite) {
                  run(r.stores.invites().accept(store, invite, QStringLiteral("t")));
                },
                "/stores/{store}/invites/{other}/accept"},
        PathRow{"InviteDecline", "POST",
                [](Repositories& r, const QString& store, const QString& invite) {
                  run(r.stores.invites().decline(store, invite));
                },
                "/stores/{store}/invites/{other}/decline"},
        PathRow{"OrderDispatch", "POST",
                [](Repositories& r, const QString& store, const QString& order) {
                  run(r.orders.dispatch({order}, store, OrdersDispatchStrategy()));
                },
                "/stores/{store}/integrations/dispatcher/dispatch"},
        PathRow{"OrderFind", "GET",
                [](Repositories& r, const QString&, const QString& order) { run(r.orders.find(order)); },
                "/orders/{other}"},
        PathRow{"OrderDelete", "DELETE",
                [](Repositories& r, const QString&, const QString& order) { run(r.orders.remove(order)); },
                "/orders/{other}"},
        PathRow{"ProductReport", "GET",
                [](Repositories& r, const QString& store, const QString& product) {
                  run(r.products.report(product, store));
                },
                "/stores/{store}/products/{other}/report"},
        PathRow{"UserFind", "GET",
                [](Repositories& r, const QString&, const QString& user) { run(r.users.find(user)); },
                "/users/{other}"},
        PathRow{"PasskeyDelete", "DELETE",
                [](Repositories& r, const QString&, const QString& passkey) { run(r.users.deletePasskey(passkey)); },
                "/passkeys/{other}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Qt decodes "%2E" and resolves dot segments before a request goes out, so
// these ids would reach another resource however they were encoded: each
// call fails before anything is sent.
TEST_F(IdPathSegments, IdsThatCannotBeOneSegmentAreRefused) {
  for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
    const auto sent = server().requests().size();
    EXPECT_THROW(run(stores_.removeMember(QStringLiteral("u1"), id)), ArgumentError) << id.toStdString();
    EXPECT_THROW(run(stores_.removeMember(id, QStringLiteral("sto_atlas01"))), ArgumentError);
    EXPECT_THROW(run(orders_.find(id)), ArgumentError);
    EXPECT_THROW(run(stores_.invites().decline(QStringLiteral("sto_atlas01"), id)), ArgumentError);
    EXPECT_EQ(server().requests().size(), sent);
  }
  // Three dots are no dot segment: plain text.
  EXPECT_THROW(run(users_.find(QStringLiteral("..."))), HttpError);
  EXPECT_EQ(server().lastRequest()->rawPath, "/v1/users/...");
}

}  // namespace
