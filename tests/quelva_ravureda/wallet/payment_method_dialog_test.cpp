// The wallet top-up against the test doubles: the bodies of every flow, the
// pages opened (web addresses only), the CCP invoice on a stand-in for the
// gateway's host, the manual request with its proof, the failures and their
// texts, and the dialog's steps on screen.

#include "quelva_ravureda/src/auth/payment_method_dialog.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "testing/fake_platform/slickpay_host.h"
#include "tests/quelva_ravureda/app/test_native_plugins.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/ink_span.h"
#include "tests/support/screenshots.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace ravureda {
namespace {

using fake_platform::Json;
using fake_platform::Override;
using test_support::PendingTask;
using test_support::waitUntil;

// Helpers look up this path in the platform double's request log, and the invoice path below in
// the gateway's. The gateway address given in services() already ends in /api/v2, so the invoice
// path has to repeat that prefix to match what the gateway receives.
const QString kTopUpDepositsSend = QStringLiteral("/v1/deposits/send");
const QString kTopUpInvoices = QStringLiteral("/api/v2/users/invoices");
// SetUp() stores this value in the gateway's slickpay_tokens collection and services() hands the
// same one to the bloc. The two must stay equal, or every CCP case that expects an invoice is
// turned away.
const char* const kTopUpGatewayToken = "12345|AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcd";

// Records what was opened; answers as told, or throws.
class TopUpRecordingLauncher final : public UrlLauncher {
 public:
  // The address is recorded before the throw, so a launch that fails still counts as an attempt in
  // `opened`.
  bool open(const QUrl& url) override {
    opened << url;
    if (throws) throw std::runtime_error("no handler");
    return answer;
  }
  QList<QUrl> opened;
  bool answer = true;
  bool throws = false;
};

// The list is taken by value because a coroutine's frame then owns it; a reference could outlive
// the temporary that the callers pass. An empty optional plays the cancelled picker.
QCoro::Task<std::optional<QList<quelva::FileObject>>> topUpPicked(std::optional<QList<quelva::FileObject>> files) {
  co_return files;
}

// The co_return after the throw is never reached, but it makes this a coroutine: the exception is
// kept in the task and surfaces where the task is awaited, not at the call itself.
QCoro::Task<std::optional<QList<quelva::FileObject>>> topUpPickFails() {
  throw std::runtime_error("upload refused");
  co_return std::nullopt;
}

// Builds equal values on each call, so a test can compare the proof the bloc holds with
// topUpProofFile().url() without sharing an object.
quelva::FileObject topUpProofFile() {
  quelva::FileObject file;
  file.name = QStringLiteral("receipt.png");
  file.path = QStringLiteral("deposit-proofs/receipt.png");
  return file;
}

// Two doubles take part: server(), from the base fixture, plays the platform, and `gateway` plays
// the invoice host. Each payWith() or payManually() makes a fresh bloc, while the request logs,
// overrides and recorded pages carry on through the test, so a test that counts them clears them
// first or counts the total.
class PaymentMethodDialogTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    gateway.setAuthRequired(false);
    fake_platform::installSlickpayHostRoutes(gateway);
    // Port 0 lets the system choose a free port, so the gateway's address is known only after this
    // call. services() reads hostUrl() and must therefore run later.
    ASSERT_TRUE(gateway.start(0)) << gateway.errorString().toStdString();
    gateway.setCollection(QStringLiteral("slickpay_tokens"), Json::array({{{"token", kTopUpGatewayToken}}}));
  }
  void TearDown() override {
    // The task runs the dialog that was opened over the window, so it goes before the window. The
    // base class comes last, after everything that still works with the client and the platform
    // double is gone.
    task.reset();
    window.reset();
    bloc.reset();
    FreshQuelvaTest::TearDown();
  }

  // Starts from the real platform services and replaces what a test must control. The flags are
  // read here, once for each bloc or dialog, so `hostLauncher` has to be set before newBloc(),
  // payWith() or payManually().
  TopUpServices services() {
    TopUpServices chosen = TopUpServices::overPlatformClient();
    if (!hostLauncher) chosen.launcher = &launcher;
    chosen.settings.slickpayApiUrl = QUrl(gateway.hostUrl() + QStringLiteral("/api/v2"));
    chosen.settings.slickpayToken = QString::fromLatin1(kTopUpGatewayToken);
    chosen.settings.supportChatUrl = QUrl(QStringLiteral("https://t.me/quelva_support"));
    // The lambda looks up the member at the moment of picking, so a test can put another picker in
    // `pickProof` while a bloc already exists. ProofPickerCancelledOrFailing depends on this.
    chosen.pickProof = [this] { return pickProof(); };
    return chosen;
  }
  // The launcher of the installed host plugins rather than the fixture's.
  bool hostLauncher = false;
  std::function<QCoro::Task<std::optional<QList<quelva::FileObject>>>()> pickProof = [] {
    return topUpPicked(QList<quelva::FileObject>{topUpProofFile()});
  };

  // Destroys the previous bloc, so a reference from an earlier call must not be kept. Without a
  // loaded configuration the bloc gets no payment settings.
  TopUpBloc& newBloc() {
    const auto& config = quelva::qv().configs().config();
    bloc = std::make_unique<TopUpBloc>(config ? config->payments : std::nullopt, services());
    return *bloc;
  }
  void settle() {
    // A failed ASSERT leaves only this helper: on a timeout the test is marked as failed, but the
    // caller carries on with its next line.
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
  }
  // From step 1 to the last step of `type`, with `choose` applied in step 2.
  void reachLastStep(PaymentType type, const std::function<void()>& choose, const QString& amount) {
    // The first Proceed leads from step 1 to step 2, where `choose` has its place; calling it
    // earlier would choose a method before its step. The second Proceed submits choice and amount
    // together, and leads to twoAndHalf for an automatic payment or to three for a manual one.
    bloc->add(top_up_event::ChooseType{type});
    bloc->add(top_up_event::Proceed{});
    choose();
    bloc->add(top_up_event::AmountEdited{amount});
    bloc->add(top_up_event::Proceed{});
    settle();
  }
  void payWith(PaymentMethod method, const QString& amount) {
    newBloc();
    reachLastStep(PaymentType::automatic, [&] { bloc->add(top_up_event::ChooseGateway{method}); }, amount);
    ASSERT_EQ(bloc->state().model.step, PaymentStep::twoAndHalf);
    // On step twoAndHalf this Proceed starts the payment itself. If the amount was refused, the
    // check above ends the helper here and no request is made.
    bloc->add(top_up_event::Proceed{});
    settle();
  }
  void payManually(const QString& key, const QString& amount) {
    newBloc();
    reachLastStep(PaymentType::manual, [&] { bloc->add(top_up_event::ChooseManual{key}); }, amount);
    ASSERT_EQ(bloc->state().model.step, PaymentStep::three);
    // The proof has to arrive before the last Proceed, because the request is not offered without
    // one. Picking is asynchronous, hence a settle() after the upload as well as after the
    // sending.
    bloc->add(top_up_event::UploadProof{});
    settle();
    bloc->add(top_up_event::Proceed{});
    settle();
  }
  void renameMerchant(const Json& name, const Json& phone) {
    // The stored record is read, changed in two fields and put back whole, so the merchant's other
    // fields, such as the email the invoice carries, survive. me() then fetches the user again, so
    // that the client does not go on with the former name.
    Json user = server().record(QStringLiteral("users"), kSampleMerchantId);
    user["name"] = name;
    user["phone"] = phone;
    server().putRecord(QStringLiteral("users"), user);
    test_support::runTask(quelva::qv().users().me());
  }
  // Both lists hold everything since the last clearRequests() on their double, not just the latest
  // flow.
  [[nodiscard]] QList<fake_platform::Request> depositsSent() { return server().requests("POST", kTopUpDepositsSend); }
  [[nodiscard]] QList<fake_platform::Request> invoices() { return gateway.requests("POST", kTopUpInvoices); }
  // The newest deposit the double made (its ids grow; the samples are "dep_...").
  [[nodiscard]] QString lastDepositId() {
    QString newest;
    for (const Json& deposit : server().collection(QStringLiteral("deposits"))) {
      const QString id = QString::fromStdString(deposit["id"].get<std::string>());
      // Ids are compared as text, which finds the newest as long as they also grow in text order.
      // With only sample deposits present the result is an empty string.
      if (!id.startsWith(u"dep_") && id > newest) newest = id;
    }
    return newest;
  }

  fake_platform::FakePlatform gateway;
  // The services given to the bloc and the dialog point at this launcher, so it is declared before
  // them and, as members are destroyed in reverse order, outlives them.
  TopUpRecordingLauncher launcher;
  std::unique_ptr<TopUpBloc> bloc;
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<PendingTask<void>> task;
};

TEST_F(PaymentMethodDialogTest, PlatformGatewaysSendTheirBodiesAndOpenTheirPages) {
  struct Case {
    PaymentMethod method;
    const char* path;
    const char* currency;
    std::optional<int> status;
  };
  // Stripe answering 201: the platform made the deposit, so it passes like 200.
  for (const Case c : {Case{PaymentMethod::stripe, "/v1/deposits/stripe/create-session", "USD", 201},
                       Case{PaymentMethod::paypal, "/v1/deposits/paypal/create-order", "USD", std::nullopt},
                       Case{PaymentMethod::chargily, "/v1/deposits/chargily/create-checkout", "DZD", std::nullopt}}) {
    SCOPED_TRACE(c.path);
    // All three gateways run in one fixture, so pages and requests of the case before must go for
    // the counts of one below to hold.
    launcher.opened.clear();
    server().clearRequests();
    const QString path = QString::fromLatin1(c.path);
    // The override answers in place of the platform's own route, so the double files no deposit
    // for this case. That is why the request number is later expected from the reply and not from
    // lastDepositId().
    if (c.status)
      server().overrideRoute("POST", path,
                             Override::reply(*c.status, Json{{"success", true},
                                                             {"stripe", {{"url", "https://pay.example.com/cs_1"}}},
                                                             {"deposit", {{"id", "dep_stripe_created"}}}}));
    payWith(c.method, QStringLiteral("1500.5"));
    const auto sent = server().requests("POST", path);
    ASSERT_EQ(sent.size(), 1);
    // Comparing the whole body also catches an extra field. The typed text "1500.5" has to arrive
    // as the number 1500.5.
    EXPECT_EQ(sent.at(0).json, (Json{{"amount", 1500.5}, {"currency", c.currency}}));
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_TRUE(isWebAddress(launcher.opened.at(0))) << launcher.opened.at(0).toString().toStdString();
    EXPECT_EQ(bloc->state().requestNumber, c.status ? QStringLiteral("dep_stripe_created") : lastDepositId());
    EXPECT_FALSE(bloc->state().errorMessage());
    server().clearOverrides();
  }
}

TEST_F(PaymentMethodDialogTest, GatewayRepliesThatFailShowTheirGatewaysText) {
  const QString paypalText = QStringLiteral("حدث خطأ أثناء إعداد الدفع عبر PayPal. الرجاء المحاولة مرة أخرى.");
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  const QString path = QStringLiteral("/v1/deposits/paypal/create-order");
  struct Case {
    const char* what;
    Json reply;
  };
  // All three replies have status 200, so the failure has to come from the content: a file address
  // where a web page is due, no address at all, and a good address beside success false.
  for (const Case& c :
       {Case{"a page that is no web address", Json{{"success", true}, {"approvalUrl", "file:///etc/passwd"}, {"deposit", {{"id", "d1"}}}}},
        Case{"no page", Json{{"success", true}, {"deposit", {{"id", "d1"}}}}},
        Case{"success false", Json{{"success", false}, {"approvalUrl", "https://pay.example.com/x"}}}}) {
    SCOPED_TRACE(c.what);
    launcher.opened.clear();
    server().overrideRoute("POST", path, Override::reply(200, c.reply));
    payWith(PaymentMethod::paypal, QStringLiteral("100"));
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_EQ(bloc->state().errorMessage(), paypalText);
    EXPECT_FALSE(bloc->state().requestNumber);
    EXPECT_EQ(bloc->state().amountText, "100") << "the amount stays";
  }
  // With the override gone the platform answers normally, so this run gets as far as the launcher.
  // The one page counted below is this attempt, since the loop's last case cleared the list and
  // opened nothing.
  server().clearOverrides();
  // A launcher that does not open the page fails the flow too.
  launcher.answer = false;
  payWith(PaymentMethod::paypal, QStringLiteral("100"));
  EXPECT_EQ(launcher.opened.size(), 1);
  EXPECT_EQ(bloc->state().errorMessage(), paypalText);
}

TEST_F(PaymentMethodDialogTest, PagesOpenThroughTheHostsUrlLauncherAndNotWithoutOne) {
  // Read by services(), so it has to be set before the first payWith().
  hostLauncher = true;
  app_testing::RecordingUrlLauncher hostPages;
  PluginRegistry plugins;
  plugins.registerPlugin(QStringLiteral("UrlLauncherPlugin"),
                         std::make_unique<app_testing::TestFacilityPlugin<UrlLauncher>>(hostPages));
  {
    // The block ends this installation before the empty registry is installed further down, so the
    // two never overlap.
    app_testing::ScopedNativeFacilities installed(&plugins);
    payWith(PaymentMethod::paypal, QStringLiteral("100"));
    ASSERT_EQ(hostPages.opened.size(), 1);
    EXPECT_TRUE(isWebAddress(hostPages.opened.at(0)));
    EXPECT_EQ(bloc->state().requestNumber, lastDepositId());
  }

  // No URL launching: the gateway refuses before any request, with the
  // not-available text, and the amount stays; the manual request is still
  // filed, without its chat.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  PluginRegistry none;
  app_testing::ScopedNativeFacilities installed(&none);
  // Drops the PayPal order of the first half, which would otherwise break the checks that nothing
  // was posted.
  server().clearRequests();
  // CCP gets a whole amount on purpose: a fraction fails with that gateway's own text, which would
  // hide the not-available text expected here.
  for (const auto& [method, amount] : {std::pair{PaymentMethod::paypal, "100"}, std::pair{PaymentMethod::satim, "2500"},
                                       std::pair{PaymentMethod::ccp, "1500"}}) {
    payWith(method, QString::fromLatin1(amount));
    EXPECT_EQ(bloc->state().errorMessage(), "This is not available on this computer");
    EXPECT_FALSE(bloc->state().requestNumber);
    EXPECT_EQ(bloc->state().amountText, QString::fromLatin1(amount));
  }
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/deposits/paypal/create-order")).isEmpty());
  EXPECT_TRUE(depositsSent().isEmpty());
  // Wider than the checks on single paths: reads are allowed, but no POST of any kind may have
  // reached the platform.
  for (const fake_platform::Request& request : server().requests())
    EXPECT_NE(request.method, "POST") << request.path.toStdString();
  EXPECT_TRUE(invoices().isEmpty());
  payManually(QStringLiteral("binance"), QStringLiteral("50"));
  EXPECT_EQ(depositsSent().size(), 1);
  EXPECT_EQ(bloc->state().requestNumber, lastDepositId());
  // Still the one page from the first half: neither the refused gateways nor the manual request
  // reached the launcher that is no longer installed.
  EXPECT_EQ(hostPages.opened.size(), 1);
}

TEST_F(PaymentMethodDialogTest, SatimSendsItsOrderAndOpensTheFormPage) {
  payWith(PaymentMethod::satim, QStringLiteral("2500"));
  const auto sent = server().requests("POST", QStringLiteral("/v1/deposits/satim/create"));
  ASSERT_EQ(sent.size(), 1);
  // The raw bytes are compared, since parsed JSON would treat 2500 and 2500.0 as equal. This fixes
  // the order of the keys, the decimal form of the amount and the nulls that are written out.
  EXPECT_EQ(sent.at(0).body,
            QByteArray(R"({"amount":2500.0,"currency":"DZD","depositId":null,"language":"AR","description":null})"));
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_TRUE(launcher.opened.at(0).path().contains(u"/satim/pay/"));
  EXPECT_EQ(bloc->state().requestNumber, lastDepositId());
}

TEST_F(PaymentMethodDialogTest, CcpFilesTheDepositThenAsksTheGatewayForTheInvoice) {
  struct Case {
    Json name;
    Json phone;
    const char* first;
    const char* last;
    const char* sentPhone;
  };
  // The name is split at its first space, and an empty first part becomes "User". " Ali" has
  // nothing before the space, so it gives "User" and "Ali"; "A  B" gives "A" and " B", the second
  // space staying with the last name; "Amina Zohra Mansouri" keeps two words in the last name.
  // Missing names and phones get fixed fillers.
  for (const Case& c : {Case{"Yacine Benali", "0550123456", "Yacine", "Benali", "0550123456"},
                        Case{" Ali", "0550123456", "User", "Ali", "0550123456"},
                        Case{"A  B", "0550123456", "A", " B", "0550123456"},
                        Case{"Amina Zohra Mansouri", nullptr, "Amina", "Zohra Mansouri", "000000000"},
                        Case{nullptr, nullptr, "User", "lastname", "000000000"}}) {
    SCOPED_TRACE(c.name.dump());
    renameMerchant(c.name, c.phone);
    // One flow writes to both logs, the deposit to the platform and the invoice to the gateway, so
    // both are emptied for each name.
    gateway.clearRequests();
    server().clearRequests();
    launcher.opened.clear();
    payWith(PaymentMethod::ccp, QStringLiteral("1500"));
    ASSERT_EQ(depositsSent().size(), 1);
    const Json deposit = depositsSent().at(0).json;
    EXPECT_EQ(deposit["paymentMethod"], "slickpay");
    // value() with a null default accepts an attachment that is left out as well as one sent as
    // null.
    EXPECT_EQ(deposit.value("attachment", Json()), Json());
    EXPECT_EQ(deposit["metadata"], (Json{{"paymentType", "automatic"}, {"paymentMethod", "slickpay"}}));
    ASSERT_EQ(invoices().size(), 1);
    const fake_platform::Request invoice = invoices().at(0);
    EXPECT_EQ(invoice.header("Authorization"), QByteArray("Bearer ") + kTopUpGatewayToken);
    EXPECT_EQ(invoice.header("Accept"), "application/json");
    const Json body = invoice.json;
    // The keys are collected in the order of the body, so the comparison fails on a moved, missing
    // or extra field.
    std::vector<std::string> keys;
    for (const auto& item : body.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"amount", "firstname", "lastname", "phone", "email", "address", "url",
                                              "webhook_url", "items", "metadata"}));
    EXPECT_EQ(body["amount"], 1500);
    // The comparison with 1500 would also pass for 1500.0, so the integer form needs a check of
    // its own.
    EXPECT_TRUE(body["amount"].is_number_integer());
    EXPECT_EQ(body["firstname"], c.first);
    EXPECT_EQ(body["lastname"], c.last);
    EXPECT_EQ(body["phone"], c.sentPhone);
    EXPECT_EQ(body["email"], "merchant@example.dz");
    EXPECT_EQ(body["address"], "Not specified");
    // Both callback addresses lead to the platform, not to the gateway, and name the user in the
    // query.
    const std::string callback =
        apiBaseUrl().toStdString() + "/actions/slickpayChargeWalletWebhook?user_id=usr_merchant01";
    EXPECT_EQ(body["url"], callback);
    EXPECT_EQ(body["webhook_url"], callback);
    EXPECT_EQ(body["items"], (Json::array({{{"name", "Quelva Wallet Recharge"}, {"price", 1500}, {"quantity", 1}}})));
    EXPECT_EQ(body["metadata"]["user_id"], "usr_merchant01");
    // The invoice can name the deposit only because the deposit was filed first; this pins down
    // the order of the two requests.
    EXPECT_EQ(body["metadata"]["deposit_id"], lastDepositId().toStdString());
    // The time differs on every run, so only its form is checked: ISO with milliseconds.
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(body["metadata"]["timestamp"].get<std::string>()),
                                      Qt::ISODateWithMs)
                    .isValid());
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_TRUE(launcher.opened.at(0).path().startsWith(u"/invoice/"));
    EXPECT_EQ(bloc->state().requestNumber, lastDepositId());
  }
}

TEST_F(PaymentMethodDialogTest, CcpLeavesNoStrayDepositsBehind) {
  const QString ccpText = QStringLiteral("حدث خطأ أثناء إعداد الدفع. الرجاء المحاولة مرة أخرى.");
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // A fraction cannot be invoiced: nothing is filed.
  payWith(PaymentMethod::ccp, QStringLiteral("1500.5"));
  EXPECT_TRUE(depositsSent().isEmpty());
  EXPECT_TRUE(invoices().isEmpty());
  EXPECT_EQ(bloc->state().errorMessage(), ccpText);

  // Without the gateway's token nothing is filed either.
  newBloc();
  // The steps are written out here instead of calling payWith(), because the token has to be
  // removed after the services are made and before the last Proceed uses it.
  bloc->services().settings.slickpayToken.clear();
  reachLastStep(PaymentType::automatic, [&] { bloc->add(top_up_event::ChooseGateway{PaymentMethod::ccp}); },
                QStringLiteral("1500"));
  bloc->add(top_up_event::Proceed{});
  settle();
  EXPECT_TRUE(depositsSent().isEmpty());
  EXPECT_EQ(bloc->state().errorMessage(), ccpText);

  // The gateway down, then a retry: one deposit, the one the invoice names.
  gateway.overrideRoute("POST", kTopUpInvoices, Override::reply(503, Json{{"message", "down"}}, 1));
  payWith(PaymentMethod::ccp, QStringLiteral("1500"));
  EXPECT_EQ(bloc->state().errorMessage(), ccpText);
  EXPECT_TRUE(launcher.opened.isEmpty());
  // The retry goes to the same bloc, which stayed on its step after the failure. A new payWith()
  // would start over with a new bloc and lose the deposit already filed.
  bloc->add(top_up_event::Proceed{});
  settle();
  // No log has been cleared in this test, so the single deposit covers the fraction, the missing
  // token and both tries. The two invoices are the failed try and the retry.
  ASSERT_EQ(depositsSent().size(), 1);
  ASSERT_EQ(invoices().size(), 2);
  EXPECT_EQ(invoices().at(1).json["metadata"]["deposit_id"], lastDepositId().toStdString());
  EXPECT_EQ(bloc->state().requestNumber, lastDepositId());

  // A 404 is a reply that fails the status test.
  gateway.overrideRoute("POST", kTopUpInvoices, Override::reply(404, Json{{"url", "https://x.example/1"}}));
  // Removes the page that the successful retry opened, so the list shows only what the 404 case
  // does.
  launcher.opened.clear();
  payWith(PaymentMethod::ccp, QStringLiteral("2000"));
  EXPECT_EQ(bloc->state().errorMessage(), ccpText);
  EXPECT_TRUE(launcher.opened.isEmpty());
  // A wrong token is refused by the gateway.
  gateway.clearOverrides();
  newBloc();
  // Only the bloc's copy changes; the gateway keeps the token from SetUp(), so the two no longer
  // match.
  bloc->services().settings.slickpayToken = QStringLiteral("99999|wrong");
  reachLastStep(PaymentType::automatic, [&] { bloc->add(top_up_event::ChooseGateway{PaymentMethod::ccp}); },
                QStringLiteral("3000"));
  bloc->add(top_up_event::Proceed{});
  settle();
  EXPECT_EQ(bloc->state().errorMessage(), ccpText);
}

TEST_F(PaymentMethodDialogTest, ManualRequestCarriesTheProofAndOpensTheSupportChat) {
  payManually(QStringLiteral("binance"), QStringLiteral("50"));
  ASSERT_EQ(depositsSent().size(), 1);
  const Json deposit = depositsSent().at(0).json;
  // The request carries the address of the uploaded file, not its name or path.
  EXPECT_EQ(deposit["attachment"], topUpProofFile().url().toStdString());
  EXPECT_EQ(deposit["currency"], "USDT");
  EXPECT_EQ(deposit["paymentMethod"], "binance");
  EXPECT_EQ(deposit["metadata"], (Json{{"paymentType", "manual"}, {"paymentMethod", "binance"}}));
  EXPECT_EQ(deposit["userId"], "usr_merchant01");
  EXPECT_EQ(launcher.opened, (QList<QUrl>{QUrl(QStringLiteral("https://t.me/quelva_support"))}));
  EXPECT_EQ(bloc->state().requestNumber, lastDepositId());

  // The request exists once it is filed: a chat that cannot open still ends
  // in success, so nobody files it twice.
  server().clearRequests();
  // The recorder notes the address and then throws, so this covers an exception from the launcher,
  // not just a false answer. It must not reach the user as an error, because the deposit is
  // already filed.
  launcher.throws = true;
  payManually(QStringLiteral("redotpay"), QStringLiteral("20"));
  EXPECT_EQ(depositsSent().size(), 1);
  EXPECT_EQ(bloc->state().requestNumber, lastDepositId());
  EXPECT_FALSE(bloc->state().errorMessage());
}

TEST_F(PaymentMethodDialogTest, ProofPickerCancelledOrFailing) {
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  pickProof = [] { return topUpPicked(std::nullopt); };
  newBloc();
  reachLastStep(PaymentType::manual, [&] { bloc->add(top_up_event::ChooseManual{QStringLiteral("ccp")}); },
                QStringLiteral("1500"));
  bloc->add(top_up_event::UploadProof{});
  settle();
  // A cancelled picker is no failure: neither a proof nor an error text results, unlike the
  // throwing picker at the end of this test.
  EXPECT_FALSE(bloc->state().proofImageUrl);
  EXPECT_FALSE(bloc->state().errorMessage());
  // Without a proof, Send is not offered; a proof, then going back and on, stays.
  pickProof = [] { return topUpPicked(QList<quelva::FileObject>{topUpProofFile(), quelva::FileObject{}}); };
  bloc->add(top_up_event::UploadProof{});
  settle();
  EXPECT_EQ(bloc->state().proofImageUrl, topUpProofFile().url());
  bloc->add(top_up_event::Back{});
  // Nothing is chosen or typed again after Back, so reaching step three also shows that the method
  // and the amount were kept.
  bloc->add(top_up_event::Proceed{});
  settle();
  EXPECT_EQ(bloc->state().model.step, PaymentStep::three);
  EXPECT_EQ(bloc->state().proofImageUrl, topUpProofFile().url());
  pickProof = [] { return topUpPickFails(); };
  // The earlier proof is removed first, so the pick that fails starts from an empty step.
  bloc->add(top_up_event::ClearProof{});
  bloc->add(top_up_event::UploadProof{});
  settle();
  EXPECT_EQ(bloc->state().errorMessage(), QStringLiteral("فشل في رفع الصورة. الرجاء المحاولة مرة أخرى."));
  // Picking, failing and going back and forth file nothing; only the final Proceed on step three
  // would.
  EXPECT_TRUE(depositsSent().isEmpty());
}

// The dialog on screen: every step, clicked through, grabbed for a person
// to look at in both languages at a narrow and a wide window.
TEST_F(PaymentMethodDialogTest, StepsOnScreenFromChoiceToSuccess) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(400, 820), QSize(1280, 820)}) {
      const QString tag = QStringLiteral("top_up_%1_%2").arg(locale == AppLocale::ar ? "ar" : "en").arg(size.width());
      SCOPED_TRACE(tag.toStdString());
      // Same order as in TearDown(): the dialog's task of the previous pass ends before the window
      // it was opened over.
      task.reset();
      window.reset();
      window = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
      // The dialog makes its own bloc here and the fixture's `bloc` stays empty, so settle() and
      // the pay helpers cannot be used; the waits go through the dialog.
      task = std::make_unique<PendingTask<void>>(showPaymentMethodDialog(&window->window, services()));
      PanelRoute* route = common_views_test::waitForOpenOverlay<PanelRoute>(window->window);
      ASSERT_NE(route, nullptr);
      EXPECT_FALSE(route->isSidePanel()) << "always a sheet";
      auto* dialog = route->findChild<PaymentMethodDialog*>();
      ASSERT_NE(dialog, nullptr);
      const auto shot = [&](const char* step) {
        // Pending layout and paint events run first, so that the picture shows the step just
        // reached.
        QApplication::processEvents();
        test_support::keepScreenshot(window->window.grab().toImage(), tag + QStringLiteral("_") + step);
      };
      shot("1");
      // A tap outside does nothing.
      QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
      ASSERT_FALSE(route->isClosed());
      // Next is pressed without choosing a type, and the gateway cards checked below appear: the
      // automatic payment is preselected.
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpNext")));
      ASSERT_TRUE(waitUntil([&] { return dialog->step() == PaymentStep::two; }));
      ASSERT_NE(dialog->button(QStringLiteral("topUpGateway:stripe")), nullptr);
      EXPECT_EQ(dialog->button(QStringLiteral("topUpGateway:edahabia")), nullptr) << "not one of the five";
      // A gateway's Latin name and instructions start at the reading side,
      // on their icon's side of the card, in Arabic as in English.
      for (const char* key : {"stripe", "paypal"}) {
        QPushButton* card = dialog->button(QStringLiteral("topUpGateway:") + QLatin1String(key));
        const auto* icon = card->findChild<LineIconWidget*>();
        ASSERT_NE(icon, nullptr);
        for (QLabel* line : card->findChildren<QLabel*>()) {
          // Gives the first and last columns of the label that hold painted pixels. The label's
          // own position would not show on which side of it the text is drawn.
          const auto ink = test_support::inkColumns(*line);
          ASSERT_TRUE(ink) << key;
          // Both positions are mapped to the card, because icon and label need not share a parent
          // and their own coordinates could not be compared.
          const bool iconRight = icon->mapTo(card, QPoint()).x() > line->mapTo(card, QPoint()).x();
          EXPECT_EQ(iconRight, locale == AppLocale::ar) << key;
          // The distance from the reading edge to the nearest ink. In Arabic, a label 200 wide
          // whose ink ends at column 196 gives 200 - 1 - 196 = 3, which is within the 6 allowed;
          // in English it is simply the first inked column.
          const int reading = locale == AppLocale::ar ? line->width() - 1 - ink->second : ink->first;
          EXPECT_LE(reading, 6) << key << " " << line->text().toStdString() << " ink " << ink->first << "-"
                                << ink->second << " of " << line->width();
        }
      }
      // The longer step makes the sheet taller: it scrolls only once it takes
      // most of the window.
      QApplication::processEvents();
      const auto* scroll = dialog->findChild<QScrollArea*>();
      ASSERT_NE(scroll, nullptr);
      // Either all of the content fits, or the scroll area already has at least half the height of
      // the route. In a route 820 high, scrolling is accepted from a height of 410.
      EXPECT_TRUE(scroll->verticalScrollBar()->maximum() == 0 || scroll->height() >= route->height() / 2)
          << scroll->height() << " of " << route->height();
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpGateway:satim")));
      ASSERT_TRUE(waitUntil([&] { return dialog->bloc().state().model.method == PaymentMethod::satim; }));
      // The amount is still empty, so this press has to be refused with a message while the dialog
      // stays on step two.
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpNext")));
      ASSERT_TRUE(waitUntil([&] { return !dialog->amountMessage().isEmpty(); }));
      shot("2_refused");
      // Just under the smallest amount accepted for this gateway; the message has to name the
      // limit of 500.
      QTest::keyClicks(dialog->amountField(), QStringLiteral("499.5"));
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpNext")));
      ASSERT_TRUE(waitUntil([&] { return dialog->amountMessage().contains(u"500"); }));
      // Typing replaces the selected text; without the selection the field would hold "499.52500".
      dialog->amountField()->selectAll();
      QTest::keyClicks(dialog->amountField(), QStringLiteral("2500"));
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpNext")));
      ASSERT_TRUE(waitUntil([&] { return dialog->step() == PaymentStep::twoAndHalf; }));
      shot("2_5");
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpBack")));
      ASSERT_TRUE(waitUntil([&] { return dialog->step() == PaymentStep::two; }));
      EXPECT_EQ(dialog->amountField()->text(), "2500") << "going back keeps the amount";
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpHeaderBack")));
      ASSERT_TRUE(waitUntil([&] { return dialog->step() == PaymentStep::one; }));
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpType:manual")));
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpNext")));
      // Waits for the card as well as the step, so that the next press does not look for a button
      // that is not there yet.
      ASSERT_TRUE(waitUntil([&] { return dialog->step() == PaymentStep::two && dialog->button(QStringLiteral("topUpManual:binance")); }));
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpManual:binance")));
      ASSERT_TRUE(waitUntil([&] { return dialog->bloc().state().model.manualMethod == u"binance"; }));
      EXPECT_EQ(dialog->amountField()->text(), "2500") << "another manual card keeps the amount";
      shot("2_manual");
      dialog->amountField()->selectAll();
      QTest::keyClicks(dialog->amountField(), QStringLiteral("50"));
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpNext")));
      ASSERT_TRUE(waitUntil([&] { return dialog->step() == PaymentStep::three; }));
      // Send stays disabled until a proof is chosen, which happens a few lines below.
      EXPECT_FALSE(dialog->button(QStringLiteral("topUpSend"))->isEnabled());
      // The bar between the texts keeps the digits of two neighbouring ones from forming the
      // number by accident.
      EXPECT_TRUE(dialog->shownTexts().join(u'|').contains(u"458210377"));
      shot("3");
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpChooseProof")));
      ASSERT_TRUE(waitUntil([&] { return dialog->button(QStringLiteral("topUpClearProof")) != nullptr; }));
      shot("3_proof");
      // The platform's log grows over all four passes, so the check is on the increase and not on
      // a total.
      const qsizetype before = depositsSent().size();
      common_views_test::pressOnScreen(dialog->button(QStringLiteral("topUpSend")));
      // The task finishes when the dialog has closed. The success message may appear a little
      // later, so it gets a wait of its own.
      ASSERT_TRUE(waitUntil([&] { return task->done(); }));
      EXPECT_EQ(depositsSent().size(), before + 1);
      ASSERT_TRUE(waitUntil([] { return !common_views_test::shownSnackText().isEmpty(); }));
      EXPECT_TRUE(common_views_test::shownSnackText().contains(lastDepositId()));
      shot("success");
    }
  }
}

// Counts the gateway replies and errors that reached the client.
class TopUpGatewayReplies final : public quelva::HttpInterceptor {
 public:
  // Replies and errors are both counted, because the test only needs to know that the request has
  // ended, whatever its result.
  void onResponse(const quelva::HttpResponse& response) override {
    if (response.url().path().endsWith(QLatin1String("/create-session"))) ++count;
  }
  void onError(const quelva::HttpError& error) override {
    if (error.url().path().endsWith(QLatin1String("/create-session"))) ++count;
  }
  int count = 0;
};

// Escape closes the sheet; a flow still under way then opens nothing.
TEST_F(PaymentMethodDialogTest, ClosedWhileAFlowRunsChangesNothingAfterwards) {
  // Shared because the client is handed the same object that this test reads, and that it later
  // passes back for removal.
  auto replies = std::make_shared<TopUpGatewayReplies>();
  quelva::qv().client().addInterceptor(replies);
  window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(900, 760));
  task = std::make_unique<PendingTask<void>>(showPaymentMethodDialog(&window->window, services()));
  PanelRoute* route = common_views_test::waitForOpenOverlay<PanelRoute>(window->window);
  ASSERT_NE(route, nullptr);
  auto* dialog = route->findChild<PaymentMethodDialog*>();
  ASSERT_NE(dialog, nullptr);
  // This bloc belongs to the dialog, so the reference is good only while the sheet is open;
  // nothing after the Escape key may use it.
  TopUpBloc& holder = dialog->bloc();
  // The delay of 100 ms keeps the request under way long enough for the sheet to be closed in
  // between.
  server().overrideRoute("POST", QStringLiteral("/v1/deposits/stripe/create-session"),
                         Override::delayed(std::chrono::milliseconds(100)));
  // Five events without a pause: on to step two, gateway, amount, on to twoAndHalf, and the start
  // of the payment. The wait for isProcessing then makes sure that Escape meets a running flow.
  holder.add(top_up_event::Proceed{});
  holder.add(top_up_event::ChooseGateway{PaymentMethod::stripe});
  holder.add(top_up_event::AmountEdited{QStringLiteral("100")});
  holder.add(top_up_event::Proceed{});
  holder.add(top_up_event::Proceed{});
  ASSERT_TRUE(waitUntil([&] { return holder.state().isProcessing; }));
  QTest::keyClick(route, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return task->done(); }));
  // Without this wait the checks below would pass simply because the reply had not arrived yet.
  ASSERT_TRUE(waitUntil([&] { return replies->count > 0; }));
  // Gives whatever the reply has set off a chance to run before the checks that no page and no
  // message appeared.
  QCoreApplication::processEvents();
  EXPECT_TRUE(launcher.opened.isEmpty());
  EXPECT_TRUE(common_views_test::shownSnackText().isEmpty());
  quelva::qv().client().removeInterceptor(replies);
}

}  // namespace
}  // namespace ravureda
