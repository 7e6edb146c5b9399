// The Meta Business card of the Meta pixel form against the test double: a
// connection keeps the grant in the form and opens the picker, whose rows
// of pixels the form holds are ticked and locked; the ticked pixels are added
// in the order they were ticked, with their access tokens, and the saved
// record carries the grant. No log line holds a token.

#include "quelva_ravureda/src/integrations/dialogs/facebook_connection_card.h"

#include "quelva/integrations/pixel_integrations.h"
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_pixel_rows.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "tests/quelva_ravureda/integrations/facebook_test_browser.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::waitUntil;

// A Qt message handler is a plain function without room for a context, so it finds the list to
// fill through this pointer. While it is null, messages are dropped.
QStringList* capturedConnectionLog = nullptr;
void captureConnectionLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedConnectionLog) capturedConnectionLog->append(message);
}

// Puts the application's ad account connection in place of a test one for the length of each test.
// The browser double needs the address of the running test server, so it is built after the base
// set-up.
class FacebookCardTest : public integrations_testing::IntegrationHubTest {
 protected:
  void SetUp() override {
    IntegrationHubTest::SetUp();
    browser = std::make_unique<integrations_testing::FacebookTestBrowser>(apiBaseUrl());
    setFacebookMarketingConnection(&browser->connection);
  }
  // The connection is unregistered first, but the browser that owns it is destroyed last, so the
  // object still exists while the base fixture takes down its own parts.
  void TearDown() override {
    setFacebookMarketingConnection(nullptr);
    IntegrationHubTest::TearDown();
    browser.reset();
  }
  PixelDialogContent* openMetaForm() {
    return openForm<PixelDialogContent>(QStringLiteral("metaPixelCardSettings"), QStringLiteral("metaPixelDialogContent"));
  }
  FacebookPixelPicker* picker() { return waitFor<FacebookPixelPicker>(QStringLiteral("facebookPixelPickerContent")); }

  std::unique_ptr<integrations_testing::FacebookTestBrowser> browser;
};

// The picks 2, 1, 3, 1 come out as 2 and 1: the order of ticking counts, not that of the fetched
// list. Pixel 3 is already in the form and the second 1 is a repeat. Of the two fetched entries
// with id 1 the first gives name and token, and pixel 2, which has no name, gets the fallback text
// and no key.
TEST(FacebookPixelPick, TakesTheFirstOfAnIdAndSkipsTheFormsOwn) {
  const QList<FacebookMarketingPixel> fetched = {
      {QStringLiteral("1"), QStringLiteral("First"), std::nullopt, QStringLiteral("t1")},
      {QStringLiteral("1"), QStringLiteral("Second"), std::nullopt, QStringLiteral("t2")},
      {QStringLiteral("2"), std::nullopt, std::nullopt, std::nullopt},
      {QStringLiteral("3"), QStringLiteral("Held"), std::nullopt, QStringLiteral("t3")}};
  const QList<quelva::MetaPixel> picked = pickedFacebookPixels(
      fetched, {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1")},
      {QStringLiteral("3")}, QStringLiteral("Unnamed pixel"));
  ASSERT_EQ(picked.size(), 2);
  EXPECT_EQ(picked[0].id, QStringLiteral("2"));
  EXPECT_EQ(picked[0].name, QStringLiteral("Unnamed pixel"));
  EXPECT_FALSE(picked[0].key);
  EXPECT_EQ(picked[1].name, QStringLiteral("First"));
  EXPECT_EQ(picked[1].key, QStringLiteral("t1"));
}

TEST_F(FacebookCardTest, ConnectionFillsThePickerAndTheSavedRecordCarriesTheGrant) {
  // The record starts with a pixel but no grant: having pixels alone doesn't make the card
  // connected.
  openStore(kAtlas, [](Json& store) {
    store["integrations"]["metaPixel"] = {{"pixels", Json::array({Json{{"name", "Main"}, {"id", "1203344556677889"}}})}};
  });
  showPage();
  PixelDialogContent* form = openMetaForm();
  ASSERT_TRUE(form);
  auto* card = form->findChild<FacebookConnectionCard*>();
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->isConnected());

  QStringList log;
  // Logging is captured from before the press until the picker is up, so the whole exchange, with
  // the reply that carries the tokens, falls inside it.
  capturedConnectionLog = &log;
  const QtMessageHandler previous = qInstallMessageHandler(captureConnectionLog);
  common_views_test::pressOnScreen(card->connectButton());
  EXPECT_TRUE(card->isConnecting());
  FacebookPixelPicker* shownPicker = picker();
  // The old handler comes back before the assertion that may leave the test early. Otherwise later
  // messages would be appended through a pointer to a list that has gone out of scope.
  qInstallMessageHandler(previous);
  capturedConnectionLog = nullptr;
  ASSERT_TRUE(shownPicker);
  EXPECT_FALSE(card->isConnecting());
  EXPECT_TRUE(card->isConnected());
  // The sample tokens expected in this test share this beginning, so one search covers the grant
  // and the pixel's key alike.
  for (const QString& line : log) EXPECT_FALSE(line.contains(QStringLiteral("EAAG-sample"))) << line.toStdString();

  // The form's own pixel is ticked and locked; nothing selected, no add.
  const ProductPixelRow* held = shownPicker->rows()->rows().recordById(QStringLiteral("1203344556677889"));
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->locked);
  EXPECT_TRUE(held->subtitle.startsWith(QStringLiteral("Already added • ")));
  EXPECT_FALSE(shownPicker->addButton()->isEnabled());
  // Toggling a locked row changes nothing: it is shown as ticked but never enters the selection,
  // so it can't be added twice or taken out from here.
  shownPicker->toggle(QStringLiteral("1203344556677889"), false);
  EXPECT_TRUE(shownPicker->selection().isEmpty());
  // These two join the one pixel the form holds, which makes three, at positions 1 and 2 in the
  // order ticked.
  shownPicker->toggle(QStringLiteral("1205550001112223"), true);
  shownPicker->toggle(QStringLiteral("1209988776655443"), true);
  EXPECT_EQ(shownPicker->addButton()->text(), QStringLiteral("Add (2)"));
  common_views_test::pressOnScreen(shownPicker->addButton());
  ASSERT_TRUE(waitUntil([&] { return !shown<FacebookPixelPicker>(QStringLiteral("facebookPixelPickerContent")); }));
  ASSERT_EQ(form->pixels().size(), 3);
  // The first of them came without name and token: the form gives it the fallback name and leaves
  // its secret absent. It still counts in the message about the two added pixels.
  EXPECT_EQ(form->pixels()[1].name, QStringLiteral("Unnamed pixel"));
  EXPECT_FALSE(form->pixels()[1].secret);
  EXPECT_EQ(form->pixels()[2].secret, QStringLiteral("EAAG-sample-capi-2"));
  EXPECT_TRUE(waitUntil(
      [] { return common_views_test::shownSnackText() == QStringLiteral("Added 2 pixel(s) with CAPI keys"); }));

  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  // The saved grant writes out its empty parts too: the expiry date as null and the scopes as an
  // empty list.
  const Json meta = lastPutBody()["integrations"]["metaPixel"];
  EXPECT_EQ(meta["oauth2"], (Json{{"accessToken", "EAAG-sample-marketing-token"},
                                  {"tokenType", "bearer"},
                                  {"expiresIn", 5183944},
                                  {"expiresAt", nullptr},
                                  {"scopes", Json::array()}}));
  EXPECT_EQ(meta["pixels"][2]["key"], "EAAG-sample-capi-2");
}

// A reply without pixels keeps the list of the connection before and opens
// the picker on it again; a failure says so and leaves the button usable.
TEST_F(FacebookCardTest, AReplyWithoutPixelsReopensTheEarlierListAndAFailureSaysSo) {
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("metaPixel"); });
  showPage();
  PixelDialogContent* form =
      openForm<PixelDialogContent>(QStringLiteral("metaPixelCardConnect"), QStringLiteral("metaPixelDialogContent"));
  ASSERT_TRUE(form);
  auto* card = form->findChild<FacebookConnectionCard*>();
  ASSERT_TRUE(card);
  // This first connection fills the list that the second one, whose reply has no pixels, must fall
  // back on.
  card->connectAccount();
  ASSERT_TRUE(picker());
  common_views_test::pressOnScreen(shown(QStringLiteral("facebookPickerCancel")));
  // The next picker is looked up by the same name, so this one has to be gone first, or the lookup
  // could find the old one.
  ASSERT_TRUE(waitUntil([&] { return !shown<FacebookPixelPicker>(QStringLiteral("facebookPixelPickerContent")); }));
  EXPECT_TRUE(form->pixels().isEmpty());

  server().overrideRoute("GET", QStringLiteral("/v1/social/facebook/marketing/mobile-result"),
                         fake_platform::Override::reply(200, Json{{"oauth2", Json{{"accessToken", "EAAG-second"}}}}, 1));
  card->connectAccount();
  FacebookPixelPicker* again = picker();
  ASSERT_TRUE(again);
  // Only the list is kept from before: its three rows return, while the grant in the form is
  // already the new one.
  EXPECT_EQ(again->rows()->rows().rowCount(), 3);
  EXPECT_EQ(form->oauth2()->accessToken, QStringLiteral("EAAG-second"));
  common_views_test::pressOnScreen(shown(QStringLiteral("facebookPickerCancel")));

  // Earlier messages are cleared so that the wait below can only be met by the failure.
  SnackBarQueue::instance().clear();
  server().overrideRoute("GET", QStringLiteral("/v1/social/facebook/marketing/mobile-result"),
                         fake_platform::Override::reply(500, Json{{"detail", "down"}}, 1));
  card->connectAccount();
  ASSERT_TRUE(waitUntil([&] {
    return common_views_test::shownSnackText().startsWith(QStringLiteral("Could not connect to Facebook: "));
  }));
  // A failure has to end the connecting state as well, or the merchant couldn't try again.
  EXPECT_FALSE(card->isConnecting());
  EXPECT_TRUE(card->connectButton()->isEnabled());
}

}  // namespace
}  // namespace ravureda
