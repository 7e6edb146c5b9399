// The Google Analytics card on the integrations page against the test
// double: the settings panel saves the trimmed id through the store's saver
// and the card turns to its settings and disconnect buttons; a blank id is
// refused before anything is sent; a refused save keeps the panel open and
// says why; the disconnect sends every other integration and, refused,
// says so and leaves the card connected.

#include "quelva_ravureda/src/integrations/widgets/google_analytics_card.h"
#include "quelva_ravureda/src/integrations/widgets/payment_integration_card.h"

#include "quelva/configs/config_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/integrations/dialogs/payment_methods_dialog_content.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/google_analytics_dialog_content.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/window_click.h"
#include "tests/support/async_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <variant>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using test_support::waitUntil;

// Carries the same name as its base in the other namespace, so the base has to stay qualified
// here, and an unqualified IntegrationHubTest further down, as in PaymentCardTest, means this
// class.
class IntegrationHubTest : public integrations_testing::IntegrationHubTest {
 protected:
  // Takes the button's object name, because the same form is reached from Connect on an
  // unconnected card and from Settings on a connected one. Callers check the pointer before they
  // use it.
  GoogleAnalyticsDialogContent* openSettings(const QString& button) {
    return openForm<GoogleAnalyticsDialogContent>(button, QStringLiteral("googleAnalyticsDialogContent"));
  }
};

TEST_F(IntegrationHubTest, GoogleAnalyticsSavesTheTrimmedIdAndTheCardTurnsConnected) {
  // With the entry erased the card starts on its Connect button. Left in, there would be Settings
  // and Disconnect instead and openSettings would look for a button that is not there.
  openStore(kAtlas, [](fake_platform::Json& store) { store["integrations"].erase("googleAnalytics"); });
  showPage();
  GoogleAnalyticsDialogContent* form = openSettings(QStringLiteral("googleAnalyticsCardConnect"));
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->idField()->text().isEmpty());
  // A new Google Analytics form starts switched off, unlike the payment form, which starts
  // switched on.
  EXPECT_FALSE(form->activeSwitch()->isChecked());

  // Spaces alone are no id: the field says so and nothing goes out.
  QTest::keyClicks(form->idField()->edit(), QStringLiteral("   "));
  // The message is already there from typing, before submit() is called.
  EXPECT_EQ(form->idField()->message(), QStringLiteral("This field cannot be empty."));
  submit();
  // A request would leave on a later turn of the event loop, so the loop is drained first.
  // Counting straight after submit() could pass merely because nothing had had time to go out.
  test_support::drainEvents();
  EXPECT_EQ(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).size(), 0);

  // setText replaces the three spaces typed before. The spaces around the id are what the trimming
  // is tested on: "  G-1  " has to arrive as "G-1", both in the request and in the program's own
  // store.
  form->idField()->edit()->setText(QStringLiteral("  G-1  "));
  // A fatal failure inside a helper only returns from that helper; the macro makes it stop this
  // test too. The switch starts off, so one press gives the "active": true expected below.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(form->activeSwitch()));
  submit();
  // The panel closes when the save has passed, so its disappearance is the sign that the request
  // can be read.
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  const fake_platform::Json body = lastPutBody();
  // The request holds the integrations and nothing else of the store. A save that sent the whole
  // record would fail here.
  ASSERT_EQ(body.size(), 1U);
  EXPECT_EQ(body["integrations"]["googleAnalytics"],
            (fake_platform::Json{{"id", "G-1"}, {"active", true}, {"metadata", fake_platform::Json::object()}}));
  // The card is waited for first; once Disconnect is there, the absence of Connect can be checked
  // without waiting.
  EXPECT_TRUE(waitFor(QStringLiteral("googleAnalyticsCardDisconnect")));
  EXPECT_FALSE(shown(QStringLiteral("googleAnalyticsCardConnect")));
  // ASSERT rather than EXPECT, because the next line reads through the optional.
  ASSERT_TRUE(holder->state().store->integrations.googleAnalytics);
  EXPECT_EQ(holder->state().store->integrations.googleAnalytics->id, QStringLiteral("G-1"));

  // Opened again, the form shows what is stored.
  form = openSettings(QStringLiteral("googleAnalyticsCardSettings"));
  // The form is a new object after the panel was closed, so the old pointer is replaced and
  // checked again.
  ASSERT_TRUE(form);
  EXPECT_EQ(form->idField()->text(), QStringLiteral("G-1"));
  EXPECT_TRUE(form->activeSwitch()->isChecked());
}

// A refused save keeps the panel and what was typed, and says why.
TEST_F(IntegrationHubTest, GoogleAnalyticsRefusedSaveKeepsThePanelOpen) {
  openStore(kAtlas, [](fake_platform::Json& store) { store["integrations"].erase("googleAnalytics"); });
  showPage();
  GoogleAnalyticsDialogContent* form = openSettings(QStringLiteral("googleAnalyticsCardConnect"));
  ASSERT_TRUE(form);
  // The final 1 limits the override to one request. The reply is a 500 with a message of its own,
  // so the form has a failure to put into words.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "Service down"}}, 1));
  form->idField()->edit()->setText(QStringLiteral("G-77"));
  submit();
  // Fetched while the panel is still open, since the rest of the test reads the shell's state
  // through this pointer.
  auto* panel = shown<FormPanel>(QStringLiteral("formPanel"));
  ASSERT_TRUE(panel);
  // The refusal arrives later, so the test waits for the shell's error status before it looks for
  // the alert.
  ASSERT_TRUE(waitUntil([&] { return panel->shell().status() == FutureStatus::error; }));
  ASSERT_TRUE(panel->shell().errorAlert());
  // The failure in the merchant's words, never the developer's.
  const QString said = panel->shell().errorAlert()->titleLabel()->text();
  // Three checks narrow the text down: there is one, it does not show the exception's class name,
  // and it is not the general fallback sentence, so a 500 has to have wording of its own.
  EXPECT_FALSE(said.isEmpty());
  EXPECT_FALSE(said.contains(QStringLiteral("HttpError")));
  EXPECT_NE(said, QStringLiteral("Something went wrong, please try again."));
  EXPECT_EQ(form->idField()->text(), QStringLiteral("G-77"));
  // Submit has to be enabled again after the failure, or the merchant could not retry with the id
  // that is still in the field.
  EXPECT_TRUE(panel->shell().submitButton()->isEnabled());
  // The program's own store must not take over the id before the platform has accepted it.
  EXPECT_FALSE(holder->state().store->integrations.googleAnalytics);
}

// The disconnect sends every other integration the store holds; refused,
// it says so and the card stays connected; passed, the card offers the
// connection again.
TEST_F(IntegrationHubTest, GoogleAnalyticsDisconnectKeepsTheOtherIntegrations) {
  // Google Analytics is what gets removed; the payment entry is seeded as a neighbour that has to
  // survive the removal.
  openStore(kAtlas, [](fake_platform::Json& store) {
    store["integrations"]["googleAnalytics"] = {{"id", "G-9"}, {"active", true}, {"metadata", {}}};
    store["integrations"]["payment"] = {
        {"active", true}, {"methods", fake_platform::Json::array()}, {"defaultMethod", nullptr}, {"metadata", {}}};
  });
  // Taken from the platform's record before any request, so the later comparison rests on what was
  // stored and not on what the program sent.
  const fake_platform::Json before = stored(kAtlas)["integrations"];
  showPage();
  // Only the first PUT is refused. The second disconnect below passes without the override being
  // taken away.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  QPushButton* disconnect = waitFor(QStringLiteral("googleAnalyticsCardDisconnect"));
  ASSERT_TRUE(disconnect);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(disconnect));
  confirm();
  // No form panel is open during a disconnect, so the refusal is told in a snack bar, and its text
  // is the sign that the reply has been handled.
  ASSERT_TRUE(waitUntil([&] { return !common_views_test::shownSnackText().isEmpty(); }));
  EXPECT_FALSE(common_views_test::shownSnackText().contains(QStringLiteral("HttpError")));
  EXPECT_TRUE(shown(QStringLiteral("googleAnalyticsCardDisconnect")));
  EXPECT_TRUE(holder->state().store->integrations.googleAnalytics);

  // The first attempt left a message and a recorded PUT. Both are cleared so that what is read
  // below belongs to the second attempt.
  SnackBarQueue::instance().clear();
  server().clearRequests();
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(shown(QStringLiteral("googleAnalyticsCardDisconnect"))));
  confirm();
  ASSERT_TRUE(waitFor(QStringLiteral("googleAnalyticsCardConnect")));
  const fake_platform::Json sent = lastPutBody()["integrations"];
  // The removed integration has to be absent as a key; an entry sent as null would still count as
  // contained and fail.
  EXPECT_FALSE(sent.contains("googleAnalytics"));
  // Entries stored as null are skipped, as leaving them out of the request loses nothing. The key
  // is printed on failure to name the integration that went missing.
  for (const auto& [key, value] : before.items())
    if (key != "googleAnalytics" && !value.is_null()) { EXPECT_TRUE(sent.contains(key)) << key; }
  // Checked by name as well, because the loop alone would pass if the stored record had held no
  // other integration.
  EXPECT_TRUE(sent.contains("payment"));
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

using quelva::integrations::PaymentMethodConfig;

// Looks the texts up at each call, so an expected message follows the current language. It is a
// free function so that the lambdas in the table below can use it without capturing and still
// convert to plain function pointers.
const auto& paymentMethodTexts() {
  return LocaleSettings::instance().currentTranslations().app().integrations().payment().method();
}

TEST(PaymentMethodRules, CredentialsShowShortenedAndWebhookIdsAreEncoded) {
  // The first eight characters stay and the rest becomes dots: "sk_live_ABCDEFGH1234" gives
  // "sk_live_...". A shorter credential such as "abcde" keeps all it has and still gets the dots.
  EXPECT_EQ(paymentCredentialPreview(QStringLiteral("sk_live_ABCDEFGH1234")), QStringLiteral("sk_live_..."));
  EXPECT_EQ(paymentCredentialPreview(QStringLiteral("abcde")), QStringLiteral("abcde..."));
  // This base address ends in a slash and the next one does not; both have to give one slash
  // before "stores".
  EXPECT_EQ(paymentWebhookUrl(QStringLiteral("https://api.example.dz/v1/"), QStringLiteral("s1"), QStringLiteral("stripe")),
            QStringLiteral("https://api.example.dz/v1/stores/s1/payment/webhook?method=stripe"));
  // The space and "&" in the store id become %20 and %26, and so does the "&" in the method. Left
  // as it is, that "&" would end the method's value and begin another query item.
  EXPECT_EQ(paymentWebhookUrl(QStringLiteral("https://api.example.dz/v1"), QStringLiteral("s 1&x"), QStringLiteral("a&b")),
            QStringLiteral("https://api.example.dz/v1/stores/s%201%26x/payment/webhook?method=a%26b"));
}

// One row of the confirm table. A row with a `stop` function expects that message and its
// credentials are not looked at; a row without one expects a method holding exactly the
// credentials given.
struct PaymentConfirmCase {
  const char* name;
  // The draft is filled by position: method id, name, API key, client id, client secret, active.
  // Swapping two of the texts would still compile.
  PaymentMethodDraft draft;
  // The stopping message, or the method's stored credentials.
  QString (*stop)();
  // An unset value means that the method must leave the field unset. An empty string in the method
  // would not compare equal to it.
  std::optional<QString> apiKey, clientId, clientSecret;
};

TEST(PaymentMethodRules, ConfirmTrimsAndKeepsOnlyTheMethodsCredentials) {
  const auto none = static_cast<QString (*)()>(nullptr);
  // The PayPal row shows both rules at once: "typed-key" is dropped although it was filled in,
  // while " cid " and " sec " come out as "cid" and "sec". Spaces alone count as missing, as in
  // the Chargily row with "   ", and the row without a method is refused although its name and key
  // are filled.
  const PaymentConfirmCase cases[] = {
      {"chargily trimmed", {"chargily", " Chargily ", "  live_sk_1  ", "", "", true}, none, "live_sk_1", {}, {}},
      {"chargily without key", {"chargily", "Chargily", "   ", "", "", true},
       [] { return paymentMethodTexts().apiKeyRequired(); }, {}, {}, {}},
      {"stripe without key", {"stripe", "Stripe", "", "", "", true},
       [] { return paymentMethodTexts().apiKeyRequired(); }, {}, {}, {}},
      {"another method keeps its key", {"baridimob", "BaridiMob", "bm-1", "", "", false}, none, "bm-1", {}, {}},
      {"paypal fills only the client fields", {"paypal", "PayPal", "typed-key", " cid ", " sec ", true}, none, {}, "cid", "sec"},
      {"paypal without client id", {"paypal", "PayPal", "", "", "sec", true},
       [] { return paymentMethodTexts().clientIdRequired(); }, {}, {}, {}},
      {"paypal without secret", {"paypal", "PayPal", "", "cid", " ", true},
       [] { return paymentMethodTexts().clientSecretRequired(); }, {}, {}, {}},
      {"no method", {"", "x", "k", "", "", true}, [] { return paymentMethodTexts().chooseFirst(); }, {}, {}, {}},
  };
  for (const PaymentConfirmCase& c : cases) {
    // Adds the row's name to a failure; without it the rows could not be told apart, since they
    // share the same checks.
    SCOPED_TRACE(c.name);
    const auto confirmed = confirmPaymentMethod({}, c.draft, LocaleSettings::instance().currentTranslations());
    if (c.stop) {
      // The alternative is asserted before std::get, which throws when the variant holds the other
      // type. A wrongly accepted draft thus ends as a plain failure.
      ASSERT_TRUE(std::holds_alternative<QString>(confirmed));
      EXPECT_EQ(std::get<QString>(confirmed), c.stop());
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<PaymentMethodConfig>(confirmed));
    const auto& method = std::get<PaymentMethodConfig>(confirmed);
    // The id is kept exactly as chosen, while the name is compared with its trimmed form: "
    // Chargily " becomes "Chargily".
    EXPECT_EQ(method.id, c.draft.methodId);
    EXPECT_EQ(method.name, c.draft.name.trimmed());
    EXPECT_EQ(method.active, c.draft.active);
    EXPECT_EQ(method.apiKey, c.apiKey);
    EXPECT_EQ(method.clientId, c.clientId);
    EXPECT_EQ(method.clientSecret, c.clientSecret);
    EXPECT_EQ(method.metadata.size(), 0);
  }
}

// Builds a method with just an id, a name and its active flag. Its credentials stay unset, as
// removal and the choice of a default do not depend on them.
PaymentMethodConfig paymentMethod(const char* id, const char* name, bool active) {
  PaymentMethodConfig method;
  method.id = QString::fromLatin1(id);
  method.name = QString::fromLatin1(name);
  method.active = active;
  return method;
}

// Removing the default clears it; a deactivated default stays the default
// but is no longer offered; a method configured twice is offered once.
TEST(PaymentMethodRules, DefaultFollowsRemovalAndOffersActiveMethodsOncePerId) {
  quelva::PaymentIntegration integration;
  // The positions matter below: 0 is the active Chargily, 1 the inactive Stripe, 2 a second
  // Chargily under another name, 3 PayPal.
  integration.methods = {paymentMethod("chargily", "Chargily", true), paymentMethod("stripe", "Stripe", false),
                         paymentMethod("chargily", "Chargily bis", true), paymentMethod("paypal", "PayPal", true)};
  integration.defaultMethod = QStringLiteral("stripe");
  const QList<std::pair<QString, QString>> offered = defaultPaymentMethodChoices(integration.methods);
  // Four methods give two choices: Stripe is left out as inactive, and the second "chargily" as a
  // repeated id. The first entry's name wins, so "Chargily bis" is not offered.
  ASSERT_EQ(offered.size(), 2);
  EXPECT_EQ(offered[0], std::make_pair(QStringLiteral("chargily"), QStringLiteral("Chargily")));
  EXPECT_EQ(offered[1], std::make_pair(QStringLiteral("paypal"), QStringLiteral("PayPal")));
  // PayPal goes first because it is last in the list, which leaves Stripe at position 1 for the
  // next removal. It is not the default, so the default stays.
  removePaymentMethodAt(integration, 3);
  EXPECT_EQ(integration.defaultMethod, QStringLiteral("stripe"));
  removePaymentMethodAt(integration, 1);
  EXPECT_FALSE(integration.defaultMethod);
  // Both Chargily entries are still in the list. Repeats are dropped from the choices offered, not
  // from the configured methods.
  ASSERT_EQ(integration.methods.size(), 2);
  EXPECT_EQ(integration.methods[1].name, QStringLiteral("Chargily bis"));
}

// Qt's message handler is a plain function and cannot capture, so the list it writes to is reached
// through this pointer. It is set only while a test is collecting.
QStringList* capturedPaymentLog = nullptr;
// While installed it takes the place of the previous handler, so messages of every type go to the
// list and are not printed.
void capturePaymentLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedPaymentLog) capturedPaymentLog->append(message);
}

class PaymentCardTest : public IntegrationHubTest {
 protected:
  void SetUp() override {
    // The base sets up first. runTask then drives the configs' initialisation to its end, so it is
    // finished before a test opens a store.
    IntegrationHubTest::SetUp();
    test_support::runTask(quelva::qv().configs().init());
  }
  // Works for an unconnected card only, as it looks for the Connect button; a connected card is
  // opened through Settings. It returns null when the button, the press or the form fails.
  PaymentMethodsDialogContent* openPaymentSettings() {
    QPushButton* open = waitFor(QStringLiteral("paymentIntegrationCardConnect"));
    if (!open) return nullptr;
    // Not wrapped in ASSERT_NO_FATAL_FAILURE: that macro returns without a value, which a function
    // returning a pointer does not allow. The failure is looked up by hand instead.
    common_views_test::pressOnScreen(open);
    // A press that missed gives no settings: the caller's check of the result stops it.
    if (::testing::Test::HasFatalFailure()) return nullptr;
    return waitFor<PaymentMethodsDialogContent>(QStringLiteral("paymentMethodsDialogContent"));
  }
};

// Connected at once, the form saves an enabled integration without methods;
// the save builds on the store as the platform holds it, so an entry that
// another client added meanwhile stays.
TEST_F(PaymentCardTest, FirstSaveSendsAnEmptyIntegrationAndKeepsOthersEntries) {
  // Payment is erased so that the card offers Connect, and Google Analytics so that the entry
  // found in the request later can only have come from the other client's change.
  openStore(kAtlas, [](fake_platform::Json& store) {
    store["integrations"].erase("payment");
    store["integrations"].erase("googleAnalytics");
  });
  showPage();
  PaymentMethodsDialogContent* form = openPaymentSettings();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->activeSwitch()->isChecked());
  EXPECT_TRUE(shown<QWidget>(QStringLiteral("paymentNoMethods")));
  // The record changes on the platform after the form was opened, so the program's own copy knows
  // nothing of "G-OTHER". A save built on that copy would send the integrations without it.
  fake_platform::Json elsewhere = stored(kAtlas);
  elsewhere["integrations"]["googleAnalytics"] = {{"id", "G-OTHER"}, {"active", true}, {"metadata", {}}};
  server().putRecord(fake_platform::FakePlatform::kStores, elsewhere);
  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  const fake_platform::Json sent = lastPutBody()["integrations"];
  // Nothing is left out for being empty: the methods go as an empty array, the missing default as
  // null and the metadata as an empty object.
  EXPECT_EQ(sent["payment"], (fake_platform::Json{{"active", true},
                                                  {"methods", fake_platform::Json::array()},
                                                  {"defaultMethod", nullptr},
                                                  {"metadata", fake_platform::Json::object()}}));
  EXPECT_EQ(sent["googleAnalytics"]["id"], "G-OTHER");
  EXPECT_TRUE(waitFor(QStringLiteral("paymentIntegrationCardDisconnect")));
}

// The webhook link's copy tells "copied" only when the clipboard holds it:
// without a clipboard, or with one that drops the text, the failure text.
class PaymentTestClipboard final : public ClipboardService {
 public:
  explicit PaymentTestClipboard(bool keeps) : keeps_(keeps) {}
  // With `keeps_` off the text is dropped without a sign to the caller. Reading it back through
  // text() is the one way to notice.
  void setText(const QString& text) override {
    if (keeps_) held_ = text;
  }
  [[nodiscard]] QString text() const override { return held_; }

 private:
  bool keeps_;
  QString held_;
};

TEST_F(PaymentCardTest, TheWebhookCopySaysCopiedOnlyWhenTheClipboardHoldsTheLink) {
  // The sample store is used unchanged, as it already has a payment method whose details hold a
  // webhook link.
  openStore(kAtlas);
  showPage();
  QPushButton* settings = waitFor(QStringLiteral("paymentIntegrationCardSettings"));
  ASSERT_TRUE(settings);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(settings));
  auto* form = waitFor<PaymentMethodsDialogContent>(QStringLiteral("paymentMethodsDialogContent"));
  ASSERT_TRUE(form);
  auto* copy = form->findChild<QPushButton*>(QStringLiteral("paymentWebhookCopy"));
  ASSERT_TRUE(copy);
  // The link is in the method's details, which its head unfolds.
  auto* details = form->findChild<QWidget*>(QStringLiteral("paymentMethodDetails"));
  ASSERT_TRUE(details && details->isAncestorOf(copy));
  // The search goes through all descendants of the parent, labels inside the details included.
  // Those are skipped, so the first one left belongs to the head that can be clicked.
  QLabel* head = nullptr;
  for (QLabel* label : details->parentWidget()->findChildren<QLabel*>())
    if (!head && !details->isAncestorOf(label)) head = label;
  ASSERT_TRUE(head);
  // Pressed once the panel has come in: it slides from past the window's edge.
  ASSERT_TRUE(waitUntil([&] { return common_views_test::panelsEntered(*head->window()); }));
  test_support::clickThroughWindow(head);
  // The copy button can be pressed only when the details are unfolded, so the test waits until
  // they are visible.
  ASSERT_TRUE(waitUntil([&] { return details->isVisible(); }));
  const auto& texts = LocaleSettings::instance().currentTranslations();
  PaymentTestClipboard keeping(true), dropping(false);
  // One clipboard and the text its press has to show. A null clipboard stands for a desktop that
  // offers none.
  struct Row {
    const char* name;
    ClipboardService* clipboard;
    QString told;
  };
  const QList<Row> rows{{"no clipboard", nullptr, texts.g().copyFailed()},
                        {"a clipboard that drops it", &dropping, texts.g().copyFailed()},
                        {"a clipboard that keeps it", &keeping, texts.app().integrations().payment().webhookCopied()}};
  // The facilities are shared by the whole program. They are copied here, each row changes just
  // the clipboard in a copy of its own, and the original is put back after the loop.
  const NativeFacilities before = nativeFacilities();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first two rows expect the same text, so a bar left over from the first would let the
    // second pass without showing anything.
    SnackBarQueue::instance().clear();
    NativeFacilities facilities = before;
    facilities.clipboard = row.clipboard;
    setNativeFacilities(facilities);
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(copy));
    SnackBarView* view = SnackBarQueue::instance().current();
    ASSERT_TRUE(view && view->content());
    // The bar's content may be the label itself or a widget that holds it, so both are tried.
    auto* label = qobject_cast<QLabel*>(view->content());
    if (!label) label = view->content()->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), row.told);
  }
  // The test clipboards are locals of this function; the shared facilities must not point at them
  // once it has returned.
  setNativeFacilities(before);
  // The message alone does not show what was copied, so the kept text is checked to be a web
  // address.
  EXPECT_TRUE(keeping.text().startsWith(QStringLiteral("http")));
}

// A method added through its dialog, then a refused save: the form keeps
// the method and no log line holds its key.
TEST_F(PaymentCardTest, ARefusedSaveLogsNoKeyAndKeepsTheMethods) {
  openStore(kAtlas, [](fake_platform::Json& store) { store["integrations"].erase("payment"); });
  showPage();
  PaymentMethodsDialogContent* form = openPaymentSettings();
  ASSERT_TRUE(form);
  form->showMethodDialog();
  auto* choice = waitFor<QComboBox>(QStringLiteral("paymentMethodChoice"));
  ASSERT_TRUE(choice);
  // The choice offers four methods, and the name field starts with the name of the first one.
  EXPECT_EQ(choice->count(), 4);
  auto* name = shown<FormTextField>(QStringLiteral("paymentMethodName"));
  auto* key = shown<FormTextField>(QStringLiteral("paymentMethodApiKey"));
  ASSERT_TRUE(name && key);
  EXPECT_EQ(name->text(), QStringLiteral("Chargily Pay"));
  // The spaces stay in the field, also after the method is changed, and are gone from the key once
  // the dialog has been confirmed.
  key->edit()->setText(QStringLiteral("  sk_live_ABCDEFGH1234  "));
  // Another method: its configured name, the typed key kept.
  choice->setCurrentIndex(1);
  // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex, so the
  // signal is sent by hand to act as a pick.
  emit choice->activated(1);
  EXPECT_EQ(name->text(), QStringLiteral("Stripe"));
  EXPECT_EQ(key->text(), QStringLiteral("  sk_live_ABCDEFGH1234  "));
  QPushButton* confirmButton = shown(QStringLiteral("paymentMethodConfirm"));
  ASSERT_TRUE(confirmButton);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(confirmButton));
  ASSERT_TRUE(waitUntil([&] { return form->integration().methods.size() == 1; }));
  // A copy, so the checks do not depend on the form's list staying as it is.
  const PaymentMethodConfig added = form->integration().methods.first();
  EXPECT_EQ(added.id, QStringLiteral("stripe"));
  EXPECT_EQ(added.apiKey, QStringLiteral("sk_live_ABCDEFGH1234"));

  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  QStringList log;
  // The list is set before the handler is installed, so no message is lost between the two.
  capturedPaymentLog = &log;
  const QtMessageHandler previous = qInstallMessageHandler(capturePaymentLog);
  submit();
  auto* panel = shown<FormPanel>(QStringLiteral("formPanel"));
  ASSERT_TRUE(panel);
  // The outcome is kept and asserted later. An ASSERT here could return with the handler still
  // installed and pointing at a list that no longer exists.
  const bool failed = waitUntil([&] { return panel->shell().status() == FutureStatus::error; });
  qInstallMessageHandler(previous);
  capturedPaymentLog = nullptr;
  ASSERT_TRUE(failed);
  // Without at least one captured line the loop below would check nothing and pass.
  EXPECT_FALSE(log.isEmpty());
  // The search is for the middle of the key, so a line with the shortened form "sk_live_..." is
  // allowed, while one that shows more of the key fails.
  for (const QString& line : log) EXPECT_FALSE(line.contains(QStringLiteral("ABCDEFGH"))) << line.toStdString();
  EXPECT_EQ(form->integration().methods.size(), 1);
  EXPECT_TRUE(panel->shell().submitButton()->isEnabled());
}

}  // namespace
}  // namespace ravureda
