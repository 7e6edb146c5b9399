// The send-money dialog against the test double: the search and its debounce,
// the scanned codes, the checks against the wallet, the transfer and what
// follows it.

#include "quelva_ravureda/src/partner/widgets/send_money_dialog.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/partner/widgets/send_money_bloc.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>

namespace ravureda {
namespace {

using fake_platform::Json;
using fake_platform::Override;
using test_support::PendingTask;
using test_support::waitUntil;
using namespace std::chrono_literals;

const QString kSendMoneySearchPath = QStringLiteral("/v1/actions/searchUser");
const QString kSendMoneyTransferPath = QStringLiteral("/v1/users/auth/transfer");

// Counts the search replies that reached the client.
class SendMoneySearchReplies final : public quelva::HttpInterceptor {
 public:
  // The path is matched by its ending, so the base URL in front of it does not matter, and
  // successful replies to other calls through the same client stay out of the count.
  void onResponse(const quelva::HttpResponse& response) override {
    if (response.url().path().endsWith(QLatin1String("/searchUser"))) ++count;
  }
  // Errors are counted without looking at their path, so a search that fails or is cut short still
  // moves the count and a wait for two replies can end.
  void onError(const quelva::HttpError&) override { ++count; }
  int count = 0;
};

// The payload is taken by value because the coroutine must own it in its frame; a reference could
// dangle once the scan function's temporary is gone. Nothing is awaited, so the scan is finished
// as soon as the dialog asks for its result.
QCoro::Task<std::optional<QRCodePayload>> sendMoneyScanned(QRCodePayload payload) { co_return payload; }

// Signs in against the double before each test and keeps the dialog under test: window is the
// screen it opens over, task the running showSendMoneyDialog, whose bool is the outcome. The tests
// drive the dialog with key and mouse events and use waitUntil for what happens asynchronously.
class SendMoneyDialogTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    // The shared quelva::qv() is set up before a dialog opens, since setBalance and the tests
    // reach the signed-in user and the client through it.
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  void TearDown() override {
    // The task goes first: its coroutine was given a pointer to window->window, so the window has
    // to outlive it. Both go before the base fixture is torn down.
    task.reset();
    window.reset();
    FreshQuelvaTest::TearDown();
  }

  // Shows the dialog in a new window and returns it once its overlay is up. A test may call this
  // several times, but each call destroys the earlier window and task, so a dialog pointer from a
  // previous call must not be used afterwards.
  SendMoneyDialog* open(AppLocale locale = AppLocale::en, QSize size = {900, 760},
                        std::optional<QRCodePayload> initial = std::nullopt, SendMoneyServices services = {}) {
    // Same order as in TearDown. Assigning the new window straight away would destroy the old one
    // while the old task still pointed to it.
    task.reset();
    window.reset();
    window = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    task = std::make_unique<PendingTask<bool>>(showSendMoneyDialog(&window->window, std::move(initial), std::move(services)));
    return common_views_test::waitForOpenOverlay<SendMoneyDialog>(window->window);
  }
  // Writes the balance on the server and then fetches the user through me(), so that client and
  // server agree. A test that wants them to differ writes the record without the fetch, as
  // AmountChecksKeepTheFields does with 700 against 900.
  void setBalance(double balance) {
    Json user = server().record(QStringLiteral("users"), kSampleMerchantId);
    user["wallet"]["balance"] = balance;
    server().putRecord(QStringLiteral("users"), user);
    test_support::runTask(quelva::qv().users().me());
  }
  // Replaces the text by key events, so the field's input checks and edit signals run as they do
  // for a user. Selecting all and pressing Backspace empties the field first, so an empty text
  // simply clears it.
  static void type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  // Types a recipient the double knows and confirms it once it is found.
  static void chooseFound(SendMoneyDialog* dialog, const QString& text) {
    type(dialog->recipientField(), text);
    // The card and the enabled button are both awaited, as the press below needs them. ASSERT_TRUE
    // leaves this helper on failure, which is why it returns void; the calling test itself goes
    // on.
    ASSERT_TRUE(waitUntil([&] { return !dialog->foundCardTexts().isEmpty() && dialog->confirmButton()->isEnabled(); }));
    common_views_test::pressOnScreen(dialog->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return dialog->isAmountStep(); }));
  }
  // Fills both fields and presses once without waiting: the caller waits for the banner or for the
  // task to be done. The note is written on each call, so leaving it out clears the note of an
  // earlier attempt.
  static void send(SendMoneyDialog* dialog, const QString& amount, const QString& note = {}) {
    type(dialog->amountField(), amount);
    dialog->noteField()->setPlainText(note);
    common_views_test::pressOnScreen(dialog->sendButton());
  }
  // Lists the requests and not the accepted transfers: one that the server refuses is in here too.
  [[nodiscard]] QList<fake_platform::Request> transfers() { return server().requests("POST", kSendMoneyTransferPath); }
  // Compared before and after a transfer, because the log may already hold session requests from
  // earlier steps.
  [[nodiscard]] int sessionChecks() { return int(server().requests("GET", QStringLiteral("/v1/users/auth")).size()); }
  void addUser(const char* id, const char* name, const char* email, const char* phone) {
    server().putRecord(QStringLiteral("users"),
                       Json{{"id", id}, {"name", name}, {"email", email}, {"phone", phone}, {"photoUrl", nullptr},
                            {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"},
                            {"wallet", Json{{"currency", "DZD"}, {"balance", 0}}}});
  }

  // Declared before task: members are destroyed in reverse order, so the task ends before its
  // window here as well.
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<PendingTask<bool>> task;
};

// The wallet starts at 12450, as the 500 left at the end shows. With a floor of 500 the most that
// can go out is 12450 - 500 = 11950, and the test tries one cent above that and then exactly that.
TEST_F(SendMoneyDialogTest, SendsUpToTheBalanceLessTheFloorAndThenRefreshesTheUser) {
  SendMoneyDialog* dialog = open();
  chooseFound(dialog, QStringLiteral("amina@example.dz"));
  EXPECT_EQ(dialog->recipientCardTexts(), (QStringList{"Amin*********fi", "amin*na@example.dz"}));

  // One cent too much is stopped by the dialog itself: the banner names the limit and no request
  // leaves.
  send(dialog, QStringLiteral("11950.01"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->errorBannerText().isEmpty(); }));
  EXPECT_EQ(dialog->errorBannerText(), "Amount exceeds the allowed limit. You can send up to 11950 DZD");
  EXPECT_TRUE(transfers().isEmpty());

  // Read just before the press, so the difference further down covers what the transfer causes and
  // nothing earlier.
  const int checks = sessionChecks();
  send(dialog, QStringLiteral("11950"), QStringLiteral("   "));
  ASSERT_TRUE(waitUntil([&] { return task->done(); }));
  EXPECT_TRUE(task->value());
  ASSERT_EQ(transfers().size(), 1);
  // The whole object is compared, so an additional key, such as an empty note, would fail the
  // test.
  EXPECT_EQ(transfers().at(0).json, (Json{{"amount", 11950.0}, {"recipientId", "usr_confirmer01"}}))
      << "a note of spaces is no note";
  // The transfer is followed by exactly one request for the session, after which the client's own
  // user shows the new balance, 12450 - 11950 = 500.
  EXPECT_EQ(sessionChecks(), checks + 1);
  EXPECT_EQ(quelva::qv().users().auth()->user.wallet.balance, 500);
  EXPECT_EQ(server().record(QStringLiteral("users"), QStringLiteral("usr_confirmer01"))["wallet"]["balance"], 11950.0);
  // The wallet lists it as a transfer between the two accounts.
  fake_platform::Json moved = fake_platform::Json::array();
  // The collection can hold other transfers, so this one is picked out by type and amount. The
  // size is asserted before moved[0] is read.
  for (const fake_platform::Json& transfer : server().collection(QStringLiteral("transfers")))
    if (transfer.value("type", "") == "user_transfer" && transfer.value("amount", 0.0) == 11950.0) moved.push_back(transfer);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0]["debitAccountId"], "usr_merchant01");
  EXPECT_EQ(moved[0]["creditAccountId"], "usr_confirmer01");
  EXPECT_EQ(moved[0]["amount"], 11950.0);
  EXPECT_EQ(common_views_test::shownSnackText(), "Successfully sent 11950 DZD");
}

// Leads one dialog through several refusals, made first by the dialog and then by the server, to
// show that none of them closes it or empties what was typed.
TEST_F(SendMoneyDialogTest, AmountChecksKeepTheFields) {
  SendMoneyDialog* dialog = open();
  chooseFound(dialog, QStringLiteral("usr_confirmer01"));
  // A zero can be typed and leaves the button enabled; it is the press that refuses it. An empty
  // field, checked below, disables the button instead.
  send(dialog, QStringLiteral("0.00"), QStringLiteral("pour le stock"));
  ASSERT_TRUE(waitUntil([&] { return dialog->errorBannerText() == "Enter a valid amount"; }));
  EXPECT_EQ(dialog->noteField()->toPlainText(), "pour le stock");
  // The field filters while the keys come in: the third decimal is dropped, so 12.345 stays at
  // 12.34.
  type(dialog->amountField(), QStringLiteral("12.345"));
  EXPECT_EQ(dialog->amountField()->text(), "12.34");
  type(dialog->amountField(), QString());
  EXPECT_FALSE(dialog->sendButton()->isEnabled());

  // With 500 in the wallet, 500 - 500 leaves nothing to send, so even 1 is refused, and the
  // message is the one about the floor and not the one about the limit.
  setBalance(500);
  send(dialog, QStringLiteral("1"));
  ASSERT_TRUE(waitUntil(
      [&] { return dialog->errorBannerText() == "You must keep at least 500 DZD in your account to send money"; }));
  // The server's own floor comes back through the refusal table.
  setBalance(900);
  // The client still holds 900 while the server's copy falls to 700. For 300 the dialog counts 900
  // - 500 = 400 available and lets it through; on the server 700 - 300 = 400 is below the floor of
  // 500, so the refusal comes from there.
  Json user = server().record(QStringLiteral("users"), kSampleMerchantId);
  user["wallet"]["balance"] = 700;
  server().putRecord(QStringLiteral("users"), user);
  send(dialog, QStringLiteral("300"));
  // The request is logged before its answer has been handled, so the end of the loading state is
  // awaited too. A size of 1 also shows that the earlier refusals sent nothing.
  ASSERT_TRUE(waitUntil([&] { return !dialog->loadingBox()->isLoading() && transfers().size() == 1; }));
  ASSERT_TRUE(waitUntil(
      [&] { return dialog->errorBannerText() == "You must keep at least 500 DZD in your account to send money"; }));
  EXPECT_EQ(dialog->amountField()->text(), "300");

  // Back to the recipient step: the search is as it was left, the fields empty.
  common_views_test::pressOnScreen(dialog->changeRecipientButton());
  ASSERT_TRUE(waitUntil([&] { return !dialog->isAmountStep(); }));
  EXPECT_EQ(dialog->recipientField()->text(), "usr_confirmer01");
  EXPECT_EQ(dialog->foundCardTexts(), (QStringList{"Amin*********fi", "amin*na@example.dz"}));
  EXPECT_TRUE(dialog->amountField()->text().isEmpty());
  EXPECT_TRUE(dialog->noteField()->toPlainText().isEmpty());
}

// The request keeps the cents and carries the note without its outer spaces, while the message
// shows 10 for 10.25.
TEST_F(SendMoneyDialogTest, SuccessClosesWithTheWholeAmountInArabic) {
  SendMoneyDialog* dialog = open(AppLocale::ar);
  chooseFound(dialog, QStringLiteral("usr_confirmer01"));
  const int checks = sessionChecks();
  send(dialog, QStringLiteral("10.25"), QStringLiteral("  ثمن الطلبية  "));
  ASSERT_TRUE(waitUntil([&] { return task->done(); }));
  EXPECT_TRUE(task->value());
  EXPECT_EQ(transfers().at(0).json,
            (Json{{"amount", 10.25}, {"note", "ثمن الطلبية"}, {"recipientId", "usr_confirmer01"}}));
  EXPECT_EQ(common_views_test::shownSnackText(), "تم إرسال 10 دج بنجاح");
  EXPECT_EQ(sessionChecks(), checks + 1);
}

TEST_F(SendMoneyDialogTest, OneTransferPerPress) {
  SendMoneyDialog* dialog = open();
  chooseFound(dialog, QStringLiteral("usr_confirmer01"));
  type(dialog->amountField(), QStringLiteral("100"));
  // The double click and the further press all come before the test waits for an answer, so the
  // dialog has to ignore presses while the first transfer is under way.
  QTest::mouseDClick(dialog->sendButton(), Qt::LeftButton);
  common_views_test::pressOnScreen(dialog->sendButton());
  ASSERT_TRUE(waitUntil([&] { return task->done(); }));
  // Runs what is still queued after the close, so that a second transfer set off by the extra
  // presses would have its chance to show before the count.
  test_support::drainEvents();
  EXPECT_EQ(transfers().size(), 1);
}

TEST_F(SendMoneyDialogTest, SearchesWaitForThePauseAfterTheLastEdit) {
  // Made before the dialog, so that the waits of the search follow this clock and the test decides
  // when they run out.
  timing::TestClock clock;
  SendMoneyDialog* dialog = open();
  QLineEdit* field = dialog->recipientField();
  const auto searches = [this] { return server().requests("GET", kSendMoneySearchPath).size(); };
  // Each of the six keys is followed by 200 ms, and the finished email waits for 300 ms. As an
  // edit starts the wait again, 1200 ms of typing send nothing.
  for (const QChar c : QStringLiteral("a@b.dz")) {
    QTest::keyClick(field, c.toLatin1());
    // Events are run on both sides of the step: the edit has to start its wait before time moves,
    // and a wait that has run out has to act before the searches are counted.
    test_support::drainEvents();
    clock.advance(200ms);
    test_support::drainEvents();
  }
  EXPECT_EQ(searches(), 0);
  // 200 ms have passed since the last key, so this makes 299 and the next step 300, the moment the
  // search goes out.
  clock.advance(99ms);
  test_support::drainEvents();
  EXPECT_EQ(searches(), 0);
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([&] { return searches() == 1; }));
  EXPECT_EQ(server().lastRequest("GET", kSendMoneySearchPath)->queryValue(QStringLiteral("email")), "a@b.dz");
  // Nobody has that address: it can still be confirmed, shown masked.
  ASSERT_TRUE(waitUntil([&] { return !dialog->previewCardTexts().isEmpty(); }));
  // A local part of one letter is shown as two stars, which gives away neither the letter nor the
  // length.
  EXPECT_EQ(dialog->previewCardTexts(), (QStringList{"Will send to this email", "**@b.dz"}));
  EXPECT_TRUE(dialog->confirmButton()->isEnabled());

  // A user id waits 500 ms, and one that is not found cannot be confirmed.
  type(field, QStringLiteral("usr_nobody"));
  test_support::drainEvents();
  clock.advance(499ms);
  test_support::drainEvents();
  EXPECT_EQ(searches(), 1);
  clock.advance(1ms);
  // The request is counted before its reply is in, so the end of the searching state is awaited
  // before the empty card and the disabled button are checked.
  ASSERT_TRUE(waitUntil([&] { return searches() == 2 && !dialog->isSearchingShown(); }));
  EXPECT_EQ(server().lastRequest("GET", kSendMoneySearchPath)->queryValue(QStringLiteral("id")), "usr_nobody");
  EXPECT_TRUE(dialog->foundCardTexts().isEmpty());
  EXPECT_FALSE(dialog->confirmButton()->isEnabled());

  // Emptying the field searches nothing and clears the banner.
  type(field, QString());
  test_support::drainEvents();
  // One second is longer than both waits, 300 and 500 ms, so a search left over from the earlier
  // edits would have gone out by now.
  clock.advance(1s);
  test_support::drainEvents();
  EXPECT_EQ(searches(), 2);
  EXPECT_FALSE(dialog->isSearchingShown());
  EXPECT_TRUE(dialog->errorBannerText().isEmpty());
}

TEST_F(SendMoneyDialogTest, AnOvertakenSearchNeverChoosesTheRecipient) {
  addUser("usr_third01", "Karim Haddad", "karim@example.dz", "0770112233");
  auto replies = std::make_shared<SendMoneySearchReplies>();
  quelva::qv().client().addInterceptor(replies);
  // Holds back the first search by 800 ms while the next is answered at once, so the replies
  // arrive in the opposite order to the requests.
  server().overrideRoute("GET", kSendMoneySearchPath, Override::delayed(800ms, 1));
  SendMoneyDialog* dialog = open();
  type(dialog->recipientField(), QStringLiteral("usr_third01"));
  // The first search must be on its way before the text changes. Otherwise the pause after the
  // edit would swallow it and there would be nothing to overtake.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", kSendMoneySearchPath).size() == 1; }));
  type(dialog->recipientField(), QStringLiteral("usr_confirmer01"));
  // Both replies are in: B's first, then the slow one for A.
  ASSERT_TRUE(waitUntil([&] { return replies->count == 2; }));
  // Lets the dialog handle the late reply before the card is read; without this the check could
  // pass too early.
  test_support::drainEvents();
  EXPECT_EQ(dialog->foundCardTexts(), (QStringList{"Amin*********fi", "amin*na@example.dz"}));
  common_views_test::pressOnScreen(dialog->confirmButton());
  ASSERT_TRUE(waitUntil([&] { return dialog->isAmountStep(); }));
  send(dialog, QStringLiteral("100"));
  ASSERT_TRUE(waitUntil([&] { return task->done(); }));
  // The id that is sent is checked as well as the card, because the two could come from different
  // replies.
  EXPECT_EQ(transfers().at(0).json["recipientId"], "usr_confirmer01");
  // The client is shared through quelva::qv(), so the interceptor is taken off again and not left
  // to count for others.
  quelva::qv().client().removeInterceptor(replies);
}

// With the search failing, the typed number itself becomes the recipient. The spaces are removed
// once, and the same digits go into the search and later into the transfer, as recipientPhone
// since no user id is known.
TEST_F(SendMoneyDialogTest, APhoneGoesOutAsTheSearchSentIt) {
  server().overrideRoute("GET", kSendMoneySearchPath, Override::reply(500, Json{{"message", "Search is down"}}));
  SendMoneyDialog* dialog = open();
  type(dialog->recipientField(), QStringLiteral("0661 98 76 54"));
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", kSendMoneySearchPath).size() == 1 && !dialog->isSearchingShown(); }));
  EXPECT_EQ(server().lastRequest("GET", kSendMoneySearchPath)->queryValue(QStringLiteral("phone")), "0661987654");
  EXPECT_EQ(dialog->previewCardTexts(), (QStringList{"Will send to this number", "0661******54"}));
  EXPECT_TRUE(dialog->errorBannerText().isEmpty()) << "a failed search shows nothing";
  common_views_test::pressOnScreen(dialog->confirmButton());
  ASSERT_TRUE(waitUntil([&] { return dialog->isAmountStep(); }));
  EXPECT_EQ(dialog->recipientCardTexts(), QStringList{"0661******54"});
  send(dialog, QStringLiteral("250"));
  ASSERT_TRUE(waitUntil([&] { return task->done(); }));
  EXPECT_EQ(transfers().at(0).json, (Json{{"amount", 250.0}, {"recipientPhone", "0661987654"}}));
  // The double matches the number to usr_confirmer01, whose wallet receives the 250.
  EXPECT_EQ(server().record(QStringLiteral("users"), QStringLiteral("usr_confirmer01"))["wallet"]["balance"], 250.0);
}

TEST_F(SendMoneyDialogTest, ScannedCodes) {
  // A store stands for its owner: the card names the store, the transfer the owner.
  addUser("usr_owner02", "Nadia Belkacem", "nadia@example.dz", "0555000111");
  server().putRecord(fake_platform::FakePlatform::kStores,
                     Json{{"id", "sto_other01"}, {"name", "Nadia Shop"}, {"slug", "nadia"}, {"userId", "usr_owner02"}});
  // A payload given at the start is resolved by the dialog itself: the amount step opens with
  // nothing typed or confirmed.
  SendMoneyDialog* dialog = open(AppLocale::en, {900, 760}, QRCodePayload::store(QStringLiteral("sto_other01")));
  ASSERT_TRUE(waitUntil([&] { return dialog->isAmountStep(); }));
  // Nadia Belkacem has 14 characters: the first four stay, 14 - 4 = 10 stars follow, then the last
  // two.
  EXPECT_EQ(dialog->recipientCardTexts(), (QStringList{"Nadia Shop", "Store • Nadi**********em"}));
  send(dialog, QStringLiteral("40"));
  ASSERT_TRUE(waitUntil([&] { return task->done(); }));
  EXPECT_EQ(transfers().at(0).json, (Json{{"amount", 40.0}, {"recipientId", "usr_owner02"}}));

  // A scanned id is outside input: one encoded segment of the store path.
  server().clearRequests();
  SendMoneyServices services;
  // The slashes and dots in this id would lead from the stores to a user's record if they were put
  // into the path as they are.
  services.scan = [](QWidget*) { return sendMoneyScanned(QRCodePayload::store(QStringLiteral("../users/usr_merchant01"))); };
  dialog = open(AppLocale::en, {900, 760}, std::nullopt, services);
  common_views_test::pressOnScreen(dialog->scanButton());
  ASSERT_TRUE(waitUntil([&] { return dialog->errorBannerText() == "Could not find the store"; }));
  EXPECT_FALSE(dialog->isAmountStep());
  QList<QByteArray> asked;
  // Paths under /v1/users/ are collected too, so a request that had left the store path would show
  // up in the list.
  for (const fake_platform::Request& request : server().requests())
    if (request.path.startsWith(QLatin1String("/v1/stores")) || request.path.startsWith(QLatin1String("/v1/users/")))
      asked << request.rawPath;
  // The raw path is compared because it keeps the percent encoding: each slash of the id is %2F,
  // so the id remains a single segment.
  EXPECT_EQ(asked, QList<QByteArray>{"/v1/stores/..%2Fusers%2Fusr_merchant01"});

  // A user code fills the field and searches at once.
  services.scan = [](QWidget*) { return sendMoneyScanned(QRCodePayload::uid(QStringLiteral("usr_confirmer01"))); };
  // open() takes the services by value, so the replaced scan function counts from this dialog on.
  dialog = open(AppLocale::en, {900, 760}, std::nullopt, services);
  common_views_test::pressOnScreen(dialog->scanButton());
  ASSERT_TRUE(waitUntil([&] { return !dialog->foundCardTexts().isEmpty(); }));
  EXPECT_EQ(dialog->recipientField()->text(), "usr_confirmer01");
}

// Two languages and two widths with two steps each make eight pictures, named for example
// send_money_recipient_ar_400.
TEST_F(SendMoneyDialogTest, Pictures) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const int width : {400, 1280}) {
      const QString suffix = QStringLiteral("%1_%2")
                                 .arg(locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en"))
                                 .arg(width);
      SendMoneyDialog* dialog = open(locale, {width, 820});
      type(dialog->recipientField(), QStringLiteral("amina@example.dz"));
      ASSERT_TRUE(waitUntil([&] { return !dialog->foundCardTexts().isEmpty(); }));
      test_support::drainEvents();
      test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("send_money_recipient_") + suffix);
      common_views_test::pressOnScreen(dialog->confirmButton());
      ASSERT_TRUE(waitUntil([&] { return dialog->isAmountStep(); }));
      // 99999 is above the balance, so the picture of the amount step includes the error banner.
      send(dialog, QStringLiteral("99999"), QStringLiteral("Commande 1042"));
      ASSERT_TRUE(waitUntil([&] { return !dialog->errorBannerText().isEmpty(); }));
      test_support::drainEvents();
      test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("send_money_amount_") + suffix);
    }
  }
}

}  // namespace
}  // namespace ravureda
