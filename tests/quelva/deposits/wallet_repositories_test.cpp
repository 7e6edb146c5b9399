/*
 * Drives the deposit and transfer repositories against the fake platform's HTTP server, then reads
 * wallet records straight from JSON text. The fixture sends requests with the sample merchant's
 * authorization, and runTask waits for each reply. Tests then ask the server for its last request
 * on a route and compare the body or query exactly. The record tests need no server: they call
 * fromJson on literals built from two shared macros.
 */
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/deposits/deposit_repository.h"
#include "quelva/transfers/transfer_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace quelva;
using test_support::runTask;

// Each test gets a fresh client and fresh repositories.
class WalletRepositoriesTest : public test_support::FakePlatformTest {
 protected:
  // This override replaces the base fixture's SetUp, so the base one has to be called explicitly,
  // and it comes before the base address is asked for.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    deposits_ = std::make_unique<DepositRepository>(*http_);
    transfers_ = std::make_unique<TransferRepository>(*http_);
  }
  // A full manual deposit for the sample merchant; tests change single members of it. Its
  // completed status lets the send test show that the body says pending whatever the caller set.
  [[nodiscard]] static DepositCreate manualTopUp() {
    DepositCreate d;
    d.userId = kSampleMerchantId;
    d.amount = 2500;
    d.currency = QStringLiteral("DZD");
    d.paymentMethod = QStringLiteral("ccp");
    d.attachment = QStringLiteral("https://cdn.example/proof.png");
    d.status = DepositStatus::completed;  // never sent as such
    d.metadata = JsonObject(Json::parse(QByteArray(R"({"paymentType":"manual","paymentMethod":"ccp"})")));
    return d;
  }

  // Declared before the repositories built on it, so it is destroyed after them.
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<DepositRepository> deposits_;
  std::unique_ptr<TransferRepository> transfers_;
};

TEST_F(WalletRepositoriesTest, SendPostsTheTenKeysAsPendingAndReadsTheDeposit) {
  const Deposit deposit = runTask(deposits_->send(manualTopUp()));
  // The body is compared as text, so key order, the explicit nulls for unset members and the form
  // of the amount (2500 is sent as 2500.0) all count.
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/deposits/send"))->body,
            R"({"id":null,"externalId":null,"userId":"usr_merchant01","amount":2500.0,"currency":"DZD",)"
            R"("paymentMethod":"ccp","attachment":"https://cdn.example/proof.png","status":"pending","note":null,)"
            R"("metadata":{"paymentType":"manual","paymentMethod":"ccp"}})");
  EXPECT_EQ(deposit.status, DepositStatus::pending);
  EXPECT_EQ(deposit.attachment, QStringLiteral("https://cdn.example/proof.png"));
  ASSERT_EQ(deposit.history.size(), 1);

  // The wallet's list shows it among the sample deposits, 15 a page.
  const auto page = runTask(deposits_->list(1, kSampleMerchantId));
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/deposits"))->rawQuery,
            "page=1&limit=15&userId=usr_merchant01");
  const auto listed = std::find_if(page.data.cbegin(), page.data.cend(),
                                   [&](const Deposit& shown) { return shown.id == deposit.id; });
  // An ASSERT, because the next line dereferences the iterator and must not run with the end of
  // the list.
  ASSERT_NE(listed, page.data.cend());
  // The listed deposit must equal the one returned by send in the whole record, not just in its
  // id.
  EXPECT_EQ(*listed, deposit);
  for (const Deposit& listed : page.data) EXPECT_EQ(listed.userId, kSampleMerchantId);
}

// Relies on the sample data: the merchant's first page of deposits must show four different
// statuses, one deposit without a payment method and one in USD.
TEST_F(WalletRepositoriesTest, DepositsOfEveryStatusAndOnlyTheCallersOwn) {
  const auto page = runTask(deposits_->list(1, kSampleMerchantId));
  std::set<DepositStatus> statuses;
  bool withoutMethod = false;
  bool inDollars = false;
  for (const Deposit& listed : page.data) {
    statuses.insert(listed.status);
    withoutMethod = withoutMethod || !listed.paymentMethod;
    inDollars = inDollars || listed.currency == u"USD";
  }
  // The set drops duplicates, so this counts the different statuses and not the deposits.
  EXPECT_EQ(statuses.size(), 4);
  EXPECT_TRUE(withoutMethod);
  EXPECT_TRUE(inDollars);
  // Asking for another user's deposits fails with an HttpError instead of giving an empty page.
  EXPECT_THROW((void)runTask(deposits_->list(1, QStringLiteral("usr_confirmer01"))), HttpError);
}

TEST_F(WalletRepositoriesTest, SendingForAnotherWalletIsRefused) {
  DepositCreate d = manualTopUp();
  d.userId = QStringLiteral("usr_confirmer01");
  try {
    (void)runTask(deposits_->send(d));
    // FAIL also leaves the test, so it is reached only when send returns without throwing.
    FAIL() << "the deposit went through";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 403);
  }
}

// The request leaves depositId and description unset, and both are still sent as null, which makes
// five keys.
TEST_F(WalletRepositoriesTest, SatimCreateSendsFiveKeysAndReadsTheGatewayOrder) {
  SatimCreateOrderRequest request;
  request.amount = 1000;
  request.currency = QStringLiteral("DZD");
  request.language = QStringLiteral("AR");
  const auto reply = runTask(deposits_->satimCreate(request));
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/deposits/satim/create"))->body,
            R"({"amount":1000.0,"currency":"DZD","depositId":null,"language":"AR","description":null})");
  EXPECT_TRUE(reply.success);
  // The payment form's address must start with the fake platform's own host.
  EXPECT_TRUE(reply.satim.formUrl.startsWith(hostUrl()));
  EXPECT_FALSE(reply.satim.errorMessage);
  EXPECT_TRUE(reply.deposit.contains(QStringLiteral("id")));

  // A refusal by the gateway comes back as it is; a reply lacking the error
  // code fails even with success set.
  server().overrideRoute("POST", QStringLiteral("/v1/deposits/satim/create"),
                         fake_platform::Override::reply(200, QByteArray(R"({"success":false,"deposit":{},
                           "satim":{"orderId":"","formUrl":"","errorCode":"5","errorMessage":"Declined"}})"), 1));
  // The reply has HTTP status 200, so a declined payment is told by success and errorMessage, not
  // by an exception.
  const auto declined = runTask(deposits_->satimCreate(request));
  EXPECT_FALSE(declined.success);
  EXPECT_EQ(declined.satim.errorMessage, QStringLiteral("Declined"));
  server().overrideRoute("POST", QStringLiteral("/v1/deposits/satim/create"),
                         fake_platform::Override::reply(200, QByteArray(R"({"success":true,"deposit":{},
                           "satim":{"orderId":"o","formUrl":"https://pay"}})"), 1));
  EXPECT_THROW((void)runTask(deposits_->satimCreate(request)), TypeError);
}

TEST_F(WalletRepositoriesTest, TransfersPageByAccount) {
  const auto first = runTask(transfers_->list(1, kSampleMerchantId));
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/transfers"))->rawQuery,
            "page=1&limit=15&accountId=usr_merchant01");
  // The first page must be full, 15 being the limit sent in the query, and the second must hold
  // something, so the sample data needs more than 15 transfers.
  ASSERT_EQ(first.data.size(), 15);
  const auto second = runTask(transfers_->list(2, std::nullopt));
  // Without an account the query keeps the bare key accountId, with no equals sign or value.
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/transfers"))->rawQuery, "page=2&limit=15&accountId");
  EXPECT_GT(second.data.size(), 0);
  // Guards the loop below: without it, a page holding no user transfer would pass with nothing
  // checked.
  bool sawUserTransfer = false;
  for (const Transfer& t : first.data) {
    if (t.type != TransferType::userTransfer) continue;
    sawUserTransfer = true;
    EXPECT_EQ(t.toJson().value(QStringLiteral("type")).toString(), QStringLiteral("user_transfer"));
  }
  EXPECT_TRUE(sawUserTransfer);

  // Someone else's account is not listed.
  EXPECT_THROW((void)runTask(transfers_->list(1, QStringLiteral("usr_confirmer01"))), HttpError);
}

// The deposit flag picks the reader, Deposit when true and Transfer when false; fails expects an
// exception of whatever type.
struct WalletReadCase {
  const char* name;
  const char* json;
  bool deposit;
  bool fails;
};

class WalletRecordReading : public testing::TestWithParam<WalletReadCase> {};

TEST_P(WalletRecordReading, FailsOnlyWhereTheRecordIsUnusable) {
  const auto& c = GetParam();
  const Json json = Json::parse(QByteArray(c.json));
  // Both branches are cast to void because the two readers return different types, which the
  // conditional operator could not otherwise join.
  auto read = [&] { c.deposit ? (void)Deposit::fromJson(json) : (void)Transfer::fromJson(json); };
  if (c.fails)
    EXPECT_ANY_THROW(read());
  else
    EXPECT_NO_THROW(read());
}

// The members a deposit is read from at the least, without the braces, so that a row can append
// more before closing the object. The compiler joins the adjacent literals into one text.
#define WALLET_DEPOSIT R"("id":"d","createdAt":"2026-12-01T10:00:00.000Z","updatedAt":"2026-12-01T10:00:00.000Z","userId":"u","amount":5,"currency":"DZD")"
#define WALLET_TRANSFER R"("id":"t","createdAt":"2026-12-01T10:00:00.000Z","debitAccountId":"a","creditAccountId":"b","amount":5.5)"

// DepositBadDate spells out its whole object because the macro already holds a valid createdAt.
// The type is read in its written form only: "ai_generation" is accepted, while "userTransfer"
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletRecordReading,
    testing::Values(WalletReadCase{"DepositBare", "{" WALLET_DEPOSIT "}", true, false},
                    WalletReadCase{"DepositUnknownStatus", "{" WALLET_DEPOSIT R"(,"status":"lost"})", true, true},
                    WalletReadCase{"DepositBadDate", R"({"id":"d","createdAt":"yesterday","updatedAt":"2026-12-01T10:00:00Z","userId":"u","amount":5,"currency":"DZD"})", true, true},
                    WalletReadCase{"DepositHistoryNotObject", "{" WALLET_DEPOSIT R"(,"history":["x"]})", true, true},
                    WalletReadCase{"TransferTyped", "{" WALLET_TRANSFER R"(,"type":"ai_generation"})", false, false},
                    WalletReadCase{"TransferWithoutType", "{" WALLET_TRANSFER "}", false, true},
                    WalletReadCase{"TransferCodeCaseType", "{" WALLET_TRANSFER R"(,"type":"userTransfer"})", false, true}),
    [](const auto& info) { return info.param.name; });

// Covers three things the table cannot show: the values absent members take, the part order plays
// in comparing histories, and the text of the error for an unknown type.
TEST(WalletRecordValues, DefaultsAndOrderedHistory) {
  const Deposit bare = Deposit::fromJson(Json::parse(QByteArray("{" WALLET_DEPOSIT "}")));
  EXPECT_EQ(bare.status, DepositStatus::pending);
  EXPECT_TRUE(bare.history.isEmpty());
  EXPECT_EQ(bare.metadata.size(), 0);

  const Deposit a = Deposit::fromJson(Json::parse(QByteArray("{" WALLET_DEPOSIT R"(,"history":[
      {"status":"pending","timestamp":"2026-12-01T10:00:00Z"},{"status":"completed","timestamp":"2026-12-02T10:00:00Z"}]})")));
  Deposit b = a;
  // Both deposits hold the same two entries, so only their order can make them differ.
  std::swap(b.history[0], b.history[1]);
  EXPECT_NE(a, b);

  try {
    (void)Transfer::fromJson(Json::parse(QByteArray("{" WALLET_TRANSFER R"(,"type":"gift"})")));
    FAIL();
  } catch (const ArgumentError& error) {
    // The message must name an accepted value in its written form as well as the rejected one.
    EXPECT_TRUE(error.message().contains(QStringLiteral("user_transfer"))) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(QStringLiteral("gift")));
  }
}

}  // namespace
