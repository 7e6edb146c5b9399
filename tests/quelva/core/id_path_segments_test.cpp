// Every operation that puts ids into a path sends each as exactly one
// segment, whatever the id holds; checked on the path as it reached the
// test double.
#include <gtest/gtest.h>

#include <functional>

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/reports/product_report.h"
#include "quelva/stores/store_repository.h"
#include "quelva/users/user_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

namespace {

using namespace quelva;
using test_support::runTask;

// Bundles the repositories by reference, so that a row's function can pick the one it needs
// without access to the fixture. It must not outlive the fixture that owns them.
struct PathRepositories {
  StoreRepository& stores;
  OrderRepository& orders;
  ProductRepository& products;
  UserRepository& users;
};

struct IdPathRow {
  const char* name;
  // Checked along with the path, because some rows share one path and differ only here, such as
  // EditMember and RemoveMember.
  QByteArray method;
  // Sends the request with these two ids: a store's and another record's.
  std::function<void(PathRepositories&, const QString& store, const QString& other)> call;
  // The raw path, "{store}" and "{other}" standing for the encoded ids.
  QByteArray path;
};

// Ids that would reach another path, another query or another segment if
// they went out as they are.
const QString kPathStoreId = QStringLiteral("s/1?x#y");
// Written out and not computed with pathSegment, so that a mistake in the encoder cannot hide in
// the expectation. The slash becomes %2F, the question mark %3F and the hash %23.
const QByteArray kPathStoreSegment = "s%2F1%3Fx%23y";
// The percent sign has to become %25, or it could be read as the start of an escape. The two dots
// stay as they are, since the encoded slash keeps them inside a longer segment.
const QString kPathOtherId = QStringLiteral("u 2%/..");
const QByteArray kPathOtherSegment = "u%202%25%2F..";

class IdPathSegments : public test_support::FakePlatformTest, public ::testing::WithParamInterface<IdPathRow> {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // Set here because the address is known only once the server has started, while the client was
    // built with an empty address when the fixture object was created.
    client_.setBaseUrl(QUrl(apiBaseUrl()));
    client_.setHeader("Authorization", sampleMerchantBearer());
  }
  // Declared before the repositories, which are built from it. Members are initialised in this
  // order and destroyed in reverse, so the client is there for as long as they are.
  HttpClient client_{QUrl()};
  StoreRepository stores_{client_};
  OrderRepository orders_{client_};
  ProductRepository products_{client_};
  UserRepository users_{client_};
};

TEST_P(IdPathSegments, EachIdIsOneSegment) {
  const IdPathRow& row = GetParam();
  PathRepositories repositories{stores_, orders_, products_, users_};
  try {
    row.call(repositories, kPathStoreId, kPathOtherId);
  } catch (const std::exception&) {
    // The double knows no such records; only the path it was asked for counts.
  }
  // The check rests on the last logged request, so a row's call must not send another one after
  // the request it is about.
  const auto request = server().lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, row.method);
  QByteArray expected = row.path;
  // For the first row, /stores/{store}/members/{other} becomes
  // /stores/s%2F1%3Fx%23y/members/u%202%25%2F.. and the comparison below adds the /v1 of the base
  // address.
  expected.replace("{store}", kPathStoreSegment).replace("{other}", kPathOtherSegment);
  // Uses the path before decoding. Once decoded, an encoded slash looks like a separator, and one
  // segment could not be told from two.
  EXPECT_EQ(request->rawPath, "/v1" + expected);
}

// Runs a task to its end and drops the value, so that operations with different result types fit
// the one void signature of the rows. Exceptions pass through: the table test catches them, and
// the refusal test below expects them.
template <typename T>
void awaitIgnoringResult(QCoro::Task<T> task) {
  (void)runTask(std::move(task));
}

// A path need not show both ids: StoreSummary uses the store alone, OrderFind the order alone, and
// OrderDispatch passes the order id in a list, so its path holds only the store. A new operation
// that puts an id into its path needs a row here to be covered.
INSTANTIATE_TEST_SUITE_P(
    CallSites, IdPathSegments,
    ::testing::Values(IdPathRow{"EditMember", "PUT",
                                [](PathRepositories& r, const QString& store, const QString& user) {
                                  awaitIgnoringResult(r.stores.editMember(user, std::nullopt, StoreMemberRole::editor,
                                                                          JsonObject(), std::nullopt, store));
                                },
                                "/stores/{store}/members/{other}"},
                      IdPathRow{"RemoveMember", "DELETE",
                                [](PathRepositories& r, const QString& store, const QString& user) {
                                  // The order of arguments differs between operations: member
                                  // calls take the store last, invite calls take it first. Both
                                  // ids are strings, so a swap would compile, but the two
                                  // different test ids make it show in the path.
                                  awaitIgnoringResult(r.stores.removeMember(user, store));
                                },
                                "/stores/{store}/members/{other}"},
                      IdPathRow{"StoreSummary", "GET",
                                [](PathRepositories& r, const QString& store, const QString&) {
                                  awaitIgnoringResult(r.stores.summary(store));
                                },
                                "/stores/{store}/summary"},
                      IdPathRow{"CustomDomain", "POST",
                                [](PathRepositories& r, const QString& store, const QString&) {
                                  awaitIgnoringResult(
                                      r.stores.addCustomDomain(QStringLiteral("shop.example.dz"), store));
                                },
                                "/stores/{store}/domain"},
                      IdPathRow{"InvitesList", "GET",
                                [](PathRepositories& r, const QString& store, const QString&) {
                                  awaitIgnoringResult(r.stores.invites().list(store));
                                },
                                "/stores/{store}/invites"},
                      IdPathRow{"InviteCreate", "POST",
                                [](PathRepositories& r, const QString& store, const QString&) {
                                  awaitIgnoringResult(r.stores.invites().create(
                                      store, QStringLiteral("amina@example.dz"), StoreMemberRole::editor));
                                },
                                "/stores/{store}/invites"},
                      IdPathRow{"InviteGet", "GET",
                                [](PathRepositories& r, const QString& store, const QString& invite) {
                                  awaitIgnoringResult(r.stores.invites().get(store, invite));
                                },
                                "/stores/{store}/invites/{other}"},
                      IdPathRow{"InviteRevoke", "DELETE",
                                [](PathRepositories& r, const QString& store, const QString& invite) {
                                  awaitIgnoringResult(r.stores.invites().revoke(store, invite));
                                },
                                "/stores/{store}/invites/{other}"},
                      IdPathRow{"InviteAccept", "POST",
                                [](PathRepositories& r, const QString& store, const QString& invite) {
                                  awaitIgnoringResult(r.stores.invites().accept(store, invite, QStringLiteral("t")));
                                },
                                "/stores/{store}/invites/{other}/accept"},
                      IdPathRow{"InviteDecline", "POST",
                                [](PathRepositories& r, const QString& store, const QString& invite) {
                                  awaitIgnoringResult(r.stores.invites().decline(store, invite));
                                },
                                "/stores/{store}/invites/{other}/decline"},
                      IdPathRow{"OrderDispatch", "POST",
                                [](PathRepositories& r, const QString& store, const QString& order) {
                                  awaitIgnoringResult(r.orders.dispatch({order}, store, OrdersDispatchStrategy()));
                                },
                                "/stores/{store}/integrations/dispatcher/dispatch"},
                      IdPathRow{"OrderFind", "GET",
                                [](PathRepositories& r, const QString&, const QString& order) {
                                  awaitIgnoringResult(r.orders.find(order));
                                },
                                "/orders/{other}"},
                      IdPathRow{"OrderDelete", "DELETE",
                                [](PathRepositories& r, const QString&, const QString& order) {
                                  awaitIgnoringResult(r.orders.remove(order));
                                },
                                "/orders/{other}"},
                      IdPathRow{"ProductReport", "GET",
                                [](PathRepositories& r, const QString& store, const QString& product) {
                                  awaitIgnoringResult(r.products.report(product, store));
                                },
                                "/stores/{store}/products/{other}/report"},
                      IdPathRow{"UserFind", "GET",
                                [](PathRepositories& r, const QString&,
                                   const QString& user) { awaitIgnoringResult(r.users.find(user)); },
                                "/users/{other}"},
                      IdPathRow{"PasskeyDelete", "DELETE",
                                [](PathRepositories& r, const QString&, const QString& passkey) {
                                  awaitIgnoringResult(r.users.deletePasskey(passkey));
                                },
                                "/passkeys/{other}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Qt decodes "%2E" and resolves dot segments before a request goes out, so
// these ids would reach another resource however they were encoded: each
// call fails before anything is sent.
TEST_F(IdPathSegments, IdsThatCannotBeOneSegmentAreRefused) {
  // This test uses the fixture without a parameter, so GetParam() must not be called in it. The
  // empty id is refused too, as it would leave nothing between or after the slashes.
  for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
    // Counted afresh for each id, so the comparison at the end of the pass covers just these four
    // calls.
    const auto sent = server().requests().size();
    EXPECT_THROW(awaitIgnoringResult(stores_.removeMember(QStringLiteral("u1"), id)), ArgumentError)
        << id.toStdString();
    // Swaps the roles of the call above: now the member id is the bad one, so both positions in
    // the path are tried.
    EXPECT_THROW(awaitIgnoringResult(stores_.removeMember(id, QStringLiteral("sto_atlas01"))), ArgumentError);
    EXPECT_THROW(awaitIgnoringResult(orders_.find(id)), ArgumentError);
    EXPECT_THROW(awaitIgnoringResult(stores_.invites().decline(QStringLiteral("sto_atlas01"), id)), ArgumentError);
    // An unchanged count shows that the error comes from the client itself and not from an answer
    // of the server.
    EXPECT_EQ(server().requests().size(), sent);
  }
  // Three dots are no dot segment: plain text.
  EXPECT_THROW(awaitIgnoringResult(users_.find(QStringLiteral("..."))), HttpError);
  // The HttpError above, unlike an ArgumentError, comes after sending, so the path can be read
  // from the log with its dots unencoded.
  EXPECT_EQ(server().lastRequest()->rawPath, "/v1/users/...");
}

}  // namespace
