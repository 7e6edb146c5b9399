/*
 * Drives the store invitation calls through a real client against a fake platform server, checking
 * both the requests it received and the results or exceptions that come back. The fixture signs in
 * as a merchant, and a test may sign in again to act as the invitee with the same client and
 * repository. Refused creations are tested from a table of replies, where a refusal becomes either
 * a list of form errors or a plain HTTP error. The last test covers the listing calls, which treat
 * a 400 differently from creation.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using fake_platform::Override;
using quelva::Json;
using quelva::QuelvaViolation;
using quelva::StoreMemberRole;
using test_support::runTask;

const QString kAtlasStore = QStringLiteral("sto_atlas01");

class StoreInvitesTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    signInAs(QStringLiteral("usr_merchant01"));
  }
  // Sets the Authorization header on the shared client, so later requests from the existing
  // repository act for the new user.
  void signInAs(const QString& userId) {
    client_.setHeader("Authorization", "Bearer " + server().issueToken(userId).toUtf8());
  }
  // The client is declared before the repository because members are initialised in declaration
  // order and the repository is built on it. Its URL stays empty until SetUp has the server's
  // address.
  quelva::HttpClient client_{QUrl()};
  quelva::StoreRepository stores_{client_};
};

TEST_F(StoreInvitesTest, InviteeSeesAcceptsAndBecomesAMember) {
  auto invites = stores_.invites();
  const auto created = runTask(invites.create(kAtlasStore, QStringLiteral("amina@example.dz"), StoreMemberRole::editor,
                                              QStringList{"orders", "products.read"}));
  EXPECT_EQ(Json(server().lastRequest("POST", "/v1/stores/sto_atlas01/invites")->json).dump(),
            R"({"email":"amina@example.dz","role":"editor","scopes":["orders","products.read"]})");
  EXPECT_EQ(created.status, quelva::StoreInviteStatus::pending);

  const auto pending = runTask(invites.list(kAtlasStore));
  EXPECT_EQ(server().lastRequest("GET", "/v1/stores/sto_atlas01/invites")->rawQuery, "status=pending");
  EXPECT_EQ(pending.size(), 2);  // the sample one and ours

  signInAs(QStringLiteral("usr_confirmer01"));
  const auto mine = runTask(invites.listPendingForMe());
  ASSERT_EQ(mine.size(), 1);
  // The token is optional and is dereferenced for accept below, so a missing one has to stop the
  // test here.
  ASSERT_TRUE(mine[0].token);
  EXPECT_EQ(runTask(invites.get(kAtlasStore, mine[0].id)), mine[0]);
  const auto member = runTask(invites.accept(kAtlasStore, mine[0].id, *mine[0].token));
  EXPECT_EQ(member.userId, "usr_confirmer01");
  EXPECT_EQ(member.role, StoreMemberRole::editor);
  EXPECT_EQ(member.scopes, (QStringList{"orders", "products.read"}));
  EXPECT_TRUE(runTask(invites.listPendingForMe()).isEmpty());
}

TEST_F(StoreInvitesTest, EmptyScopesAreNotSentAndRevokeAndDeclineEndInvitations) {
  auto invites = stores_.invites();
  const auto viewer =
      runTask(invites.create(kAtlasStore, QStringLiteral("karim@example.dz"), StoreMemberRole::viewer, QStringList{}));
  // An empty scope list leaves the key out of the body. Editing a member differs: there an empty
  // list is sent as [].
  EXPECT_FALSE(server().lastRequest("POST", "/v1/stores/sto_atlas01/invites")->json.contains("scopes"));
  runTask(invites.revoke(kAtlasStore, viewer.id));
  runTask(invites.decline(kAtlasStore, QStringLiteral("inv_atlas_nadia")));
  EXPECT_TRUE(server().lastRequest("POST", "/v1/stores/sto_atlas01/invites/inv_atlas_nadia/decline")->body.isEmpty());
  // Two invitations were pending, the one created here and the sample one. One was revoked and the
  // other declined, so nothing is left.
  EXPECT_TRUE(runTask(invites.list(kAtlasStore)).isEmpty());
  // A wrong secret is the server's 422, read as a validation error.
  EXPECT_THROW(runTask(invites.accept(kAtlasStore, QStringLiteral("inv_atlas_nadia"), QStringLiteral("guess"))),
               quelva::QuelvaValidationException);
}

struct CreateRefusal {
  const char* name;
  int status;
  const char* body;
  QList<QuelvaViolation> expected;  // empty: the HTTP error passes on
};

class InviteCreateRefusal : public StoreInvitesTest, public testing::WithParamInterface<CreateRefusal> {};

TEST_P(InviteCreateRefusal, BecomesTheFormsErrors) {
  // The override answers for whichever store id is asked, so the table's status and body alone
  // decide the outcome.
  server().overrideRoute("POST", "/v1/stores/:id/invites",
                         Override::reply(GetParam().status, QByteArray(GetParam().body)));
  try {
    runTask(stores_.invites().create(kAtlasStore, QStringLiteral("x@y.dz"), StoreMemberRole::viewer));
    FAIL() << "a refusal passed as success";
  } catch (const quelva::QuelvaValidationException& error) {
    EXPECT_EQ(error.errors(), GetParam().expected);
  } catch (const quelva::HttpError& error) {
    EXPECT_TRUE(GetParam().expected.isEmpty()) << error.what();
    EXPECT_EQ(error.statusCode(), GetParam().status);
  }
}

// An entry without a message gets "Request failed" and keeps its field, and a bare string becomes
// a message with no field. So [{"field": "email"}, "taken"] gives two violations. An empty message
// yields none, and a 500 stays an HTTP error even with a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, InviteCreateRefusal,
    testing::Values(
        CreateRefusal{"BareMessageLandsOnEmail", 400, R"({"message": "Already a member"})",
                      {{"Already a member", std::nullopt, "email"}}},
        CreateRefusal{"ErrorWithoutField", 403, R"({"errors": [{"message": "Plan limit reached"}]})",
                      {{"Plan limit reached", std::nullopt, std::nullopt}}},
        CreateRefusal{"ErrorWithoutMessage", 409, R"({"errors": [{"field": "email"}, "taken"]})",
                      {{"Request failed", std::nullopt, "email"}, {"taken", std::nullopt, std::nullopt}}},
        CreateRefusal{"ValidationBody", 422,
                      R"({"errors": [{"message": "Invalid", "rule": "email", "field": "email"}]})",
                      {{"Invalid", "email", "email"}}},
        CreateRefusal{"NothingToShow", 400, R"({"message": ""})", {}},
        CreateRefusal{"ServerFailure", 500, R"({"message": "Boom"})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreInvitesTest, OtherOperationsConvertOnly422) {
  server().overrideRoute("GET", "/v1/stores/:id/invites",
                         Override::reply(400, fake_platform::Json{{"message", "Bad store"}}));
  EXPECT_THROW(runTask(stores_.invites().list(kAtlasStore)), quelva::HttpError);
  // A 200 whose data is the number 1 fails while being read, so it surfaces as a type error and
  // not as an HTTP error.
  server().overrideRoute("GET", "/v1/me/store-invites", Override::reply(200, fake_platform::Json{{"data", 1}}));
  EXPECT_THROW(runTask(stores_.invites().listPendingForMe()), quelva::TypeError);
}

}  // namespace
