/*
 * Checks how a merchant connects, edits and disconnects two delivery carriers, from bare text
 * checks up to whole panels driven by clicks. The plain checks call conversion functions directly,
 * and the frame tests move a hand-driven clock to measure slides and fades halfway and after their
 * end. The view tests open a store on a fake server, press and type by object name, then compare
 * three things: the messages shown, the requests received and the stored record. Work finishes
 * asynchronously there, so a step waits for its widget or message before the next one relies on
 * it.
 */
#include "quelva_ravureda/src/integrations/widgets/ecotrack_connection_panel.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_settings_panel.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_summary_card.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_connection_panel.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_settings_panel.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_cards.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "testing/fake_platform/fake_platform.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using ConnectJson = fake_platform::Json;
using integrations_testing::kAtlas;
using integrations_testing::kSahel;
using test_support::drainEvents;
using test_support::waitUntil;

// Long enough for the wizard, which accepts 20 characters and refuses 19.
const char* const kZrKey = "zr-key-abcdefghijklmnop";  // 23 characters
// The third group starts with 4 and the fourth with a, a version and a variant the wizard accepts.
// The refused values further down change just these digits, or are the nil UUID.
const char* const kZrTenant = "3f2a6c1e-9b4d-4e8a-a1c2-5d6e7f8a9b0c";

// ---- the checks and conversions ---------------------------------------------

// The texts are compared in English.
class CarrierChecksTest : public ::testing::Test {
 protected:
  // kept_ is a member, so it is built before SetUp runs and can hold the language that was set
  // before this change.
  void SetUp() override { test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en)); }
  // Puts back the language the test set.
  test_support::KeptGlobalStates kept_;
};
using ZrexpressWizardChecks = CarrierChecksTest;
using EcotrackAddress = CarrierChecksTest;
using EcotrackFigures = CarrierChecksTest;

// The suite name is an alias of the fixture class, so the checks are reported as separate suites
// while sharing one SetUp.
TEST_F(ZrexpressWizardChecks, KeyAndTenant) {
  // Spaces around a key of exactly 20 characters do not spoil it. One character fewer is refused
  // below, which pins the lower limit.
  EXPECT_EQ(zrexpressWizardKeyError(QStringLiteral("  ") + QString(20, QLatin1Char('k')) + QStringLiteral(" ")),
            std::nullopt);
  EXPECT_EQ(zrexpressWizardKeyError(QString(19, QLatin1Char('k'))), QStringLiteral("You can get it from API settings"));
  // A key of blanks counts as missing, so it gets the "required" text and not the one for a key
  // that is too short.
  EXPECT_EQ(zrexpressWizardKeyError(QStringLiteral("   ")), QStringLiteral("API key is required"));
  EXPECT_EQ(zrexpressWizardTenantError(QString::fromLatin1(kZrTenant)), std::nullopt);
  // In order: version digit 0, version digit 6, variant digit c, and the nil UUID. The first three
  // differ from kZrTenant in a single digit. The settings panel is less strict and accepts the nil
  // UUID.
  for (const char* refused : {"3f2a6c1e-9b4d-0e8a-a1c2-5d6e7f8a9b0c", "3f2a6c1e-9b4d-6e8a-a1c2-5d6e7f8a9b0c",
                              "3f2a6c1e-9b4d-4e8a-c1c2-5d6e7f8a9b0c", "00000000-0000-0000-0000-000000000000"})
    EXPECT_EQ(zrexpressWizardTenantError(QString::fromLatin1(refused)), QStringLiteral("Tenant ID must be a valid UUID"))
        << refused;
}

TEST_F(ZrexpressWizardChecks, PastedJson) {
  // Only text that cannot be parsed as JSON should leave a log line; the other problems are shown
  // to the user without one.
  test_support::LogCapture log;
  struct Case {
    const char* json;
    const char* key;
    const char* error;
    bool logged;
  };
  const QString tenant = QString::fromLatin1(kZrTenant);
  // The array and the bare string parse well but are not objects, so they share the "invalid" text
  // with the cut-off object yet log nothing. Keys are looked for at the top level only, which is
  // why the nested pair counts as missing. When both are absent, secretKey is the one reported.
  const QList<Case> cases{
      {"[1, 2]", "", "JSON format is invalid", false},
      {"\"text\"", "", "JSON format is invalid", false},
      {"{\"secretKey\": ", "", "JSON format is invalid", true},
      {"", "", "Please paste the JSON payload", false},
      {"{\"inner\": {\"secretKey\": \"k\", \"tenantId\": \"t\"}}", "", "secretKey is missing in the JSON payload", false},
      {"{\"secretKey\": \"short\"}", "", "tenantId is missing in the JSON payload", false},
  };
  for (const Case& c : cases) {
    // One capture serves all the cases. Without the clear, the line logged for the cut-off object
    // would still be found in the cases after it.
    log.clear();
    const ZrexpressPastedCredentials found = zrexpressCredentialsFromJson(QString::fromUtf8(c.json));
    // Must stop here when no problem was found, because the next line dereferences the optional.
    ASSERT_TRUE(found.problem) << c.json;
    EXPECT_EQ(zrexpressPasteProblemText(*found.problem), QString::fromUtf8(c.error)) << c.json;
    EXPECT_EQ(log.contains(QStringLiteral("ZR Express JSON parse error")), c.logged) << c.json;
  }
  // A number is taken as its text, so 12345 becomes "12345", and a member with another name is
  // ignored.
  const ZrexpressPastedCredentials numeric = zrexpressCredentialsFromJson(
      QStringLiteral("{\"secretKey\": 12345, \"tenantId\": \"%1\", \"other\": true}").arg(tenant));
  EXPECT_EQ(numeric.problem, std::nullopt);
  EXPECT_EQ(numeric.apiKey, QStringLiteral("12345"));  // shorter than a typed key may be
  EXPECT_EQ(numeric.tenantId, tenant);
  // Eleven characters become the first six, three dots and the last four, so only the g is
  // dropped. Ten characters are shown whole, since six and four already cover them.
  EXPECT_EQ(zrexpressShortKey(QStringLiteral("abcdefghijk")), QStringLiteral("abcdef...hijk"));
  EXPECT_EQ(zrexpressShortKey(QStringLiteral("abcdefghij")), QStringLiteral("abcdefghij"));
}

TEST_F(EcotrackAddress, Normalize) {
  struct Case {
    const char* typed;
    const char* normalized;
  };
  for (const Case& c : QList<Case>{{"dhd.ecotrack.example/api/v1", "https://dhd.ecotrack.example"},
                                   {"  https://dhd.ecotrack.example/ ", "https://dhd.ecotrack.example"},
                                   {"http://dhd.ecotrack.example/x?y=1", "http://dhd.ecotrack.example"},
                                   {"https://dhd.ecotrack.example:8443/api", "https://dhd.ecotrack.example"},
                                   {"carrier", "https://"}})
    EXPECT_EQ(ecotrackNormalizeUrl(QString::fromLatin1(c.typed)), QString::fromLatin1(c.normalized)) << c.typed;
  // The check looks at what was typed: "carrier" is no usable host, blanks count as nothing
  // entered, and an address without a scheme but with a path passes, because normalizing can
  // repair it.
  EXPECT_EQ(ecotrackHostError(QStringLiteral("carrier")), QStringLiteral("Enter a valid URL"));
  EXPECT_EQ(ecotrackHostError(QStringLiteral("   ")), QStringLiteral("Please enter a valid server URL"));
  EXPECT_EQ(ecotrackHostError(QStringLiteral("dhd.ecotrack.example/api")), std::nullopt);
  // A correction is offered for an address that normalizing would change, and not for one that is
  // already in its final form.
  EXPECT_TRUE(ecotrackSuggestsFix(QStringLiteral("dhd.ecotrack.example/api")));
  EXPECT_FALSE(ecotrackSuggestsFix(QStringLiteral("https://dhd.ecotrack.example")));
  // The name is found from the full host: with the last letter missing there is no match, and the
  // result is nullopt rather than a near guess.
  EXPECT_EQ(ecotrackCompanyName(QStringLiteral("https://dhd.ecotrack.example")), QStringLiteral("DHD"));
  EXPECT_EQ(ecotrackCompanyName(QStringLiteral("https://dhd.ecotrack.exampl")), std::nullopt);
  // The length must be exactly 60, so both neighbours, 59 and 61, are tried. An empty token has
  // its own text.
  EXPECT_EQ(ecotrackTokenError(QString(60, QLatin1Char('t'))), std::nullopt);
  EXPECT_EQ(ecotrackTokenError(QString(59, QLatin1Char('t'))), QStringLiteral("Token must be 60 characters"));
  EXPECT_EQ(ecotrackTokenError(QString(61, QLatin1Char('t'))), QStringLiteral("Token must be 60 characters"));
  EXPECT_EQ(ecotrackTokenError(QString()), QStringLiteral("Token is required"));
}

TEST_F(EcotrackFigures, Summary) {
  // The fraction is cut off, not rounded: rounding would give 1235 for 1234.9, and rounding down
  // would give -13 for -12.7.
  EXPECT_EQ(ecotrackSummaryFigure(1234.9), QStringLiteral("1234"));
  EXPECT_EQ(ecotrackSummaryFigure(-12.7), QStringLiteral("-12"));
  // 12 / 8 = 1.5, shown as 150.0%, so a ratio above one is not capped. A zero divisor gives 0.0%
  // instead of dividing.
  EXPECT_EQ(ecotrackRatioText(12, 8), QStringLiteral("150.0%"));
  EXPECT_EQ(ecotrackRatioText(5, 0), QStringLiteral("0.0%"));
}

// ---- the wizard frame's moves, on the test clock -----------------------------

class CarrierWizardMoves : public ::testing::Test {
 protected:
  // Declared before the window, so it exists before any widget is built and is destroyed after
  // them. Time in these tests passes only through advance().
  timing::TestClock clock;
  QWidget window;
  // Owned by the window, which becomes its parent through the layout in SetUp; never deleted here.
  CarrierWizardFrame* frame = nullptr;
  void SetUp() override {
    window.resize(600, 500);
    auto* column = new QVBoxLayout(&window);
    frame = new CarrierWizardFrame(3);
    column->addWidget(frame);
  }
  // A step's body, shown at `step`; the body's name is its identity.
  QWidget* show(int step, const QString& identity) {
    // setBody takes no step, so the step has to be handed over with the header first for the frame
    // to know which way the new body should move.
    frame->setHeader(QStringLiteral("⚙"), QColor(Qt::blue), identity, QString(), step);
    auto* body = new QWidget;
    body->setObjectName(identity);
    frame->setBody(body, identity);
    // Lets the layout and posted events run, so that positions read by the caller are those of a
    // laid-out body.
    QApplication::processEvents();
    return body;
  }
  // nullopt means that the widget carries no opacity effect at all, which is different from an
  // effect at full opacity. The tests use this to see that the effect is taken off once a move
  // ends.
  static std::optional<double> opacity(QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? std::optional(effect->opacity()) : std::nullopt;
  }
};

// Forward, the new body comes from the reading end and the old one leaves
// toward the start, each fading, over 280 ms; back, the other way; within a
// step the last direction holds, and a body drawn again under the same
// identity swaps at once.
TEST_F(CarrierWizardMoves, BodiesSlideAndFadeTowardTheReadingDirection) {
  // Both directions run on the same frame. The second pass therefore starts with the "methodJson"
  // body of the first still in place.
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    window.setLayoutDirection(direction);
    window.show();
    // Multiplying x by this sign makes a positive result mean "toward the reading end" in both
    // layouts, so one set of comparisons serves both. For example, x = -50 in a right-to-left
    // window gives 50.
    const int towardEnd = direction == Qt::RightToLeft ? -1 : 1;
    QWidget* first = show(0, QStringLiteral("method"));
    // Longer than the 280 ms of a move, so whatever the first body started is over before the
    // measured one begins.
    clock.advance(std::chrono::milliseconds(300));
    QPointer<QWidget> leaving(first);
    QWidget* second = show(1, QStringLiteral("credentials"));
    // The old body stays in the frame while it slides out, but it is disabled, so it cannot take a
    // click or a key meant for the new step.
    ASSERT_EQ(frame->leavingBody(), first);
    EXPECT_FALSE(first->isEnabled());
    // Half of 280 ms. The opacity bounds are wide, 0.2 to 0.8, so the test holds for an eased
    // curve as well as for a straight one.
    clock.advance(std::chrono::milliseconds(140));
    EXPECT_GT(second->x() * towardEnd, 0);
    EXPECT_LT(first->x() * towardEnd, 0);
    ASSERT_TRUE(opacity(second).has_value());
    EXPECT_GT(*opacity(second), 0.2);
    EXPECT_LT(*opacity(second), 0.8);
    // 140 + 150 = 290 ms, just past the end. The old body is then no longer reported, the new one
    // stands at 0 and its opacity effect is gone.
    clock.advance(std::chrono::milliseconds(150));
    QApplication::processEvents();
    EXPECT_EQ(frame->leavingBody(), nullptr);
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(opacity(second), std::nullopt);
    // The same identity: drawn again, no move.
    QWidget* again = show(1, QStringLiteral("credentials"));
    EXPECT_EQ(frame->leavingBody(), nullptr);
    EXPECT_EQ(again->x(), 0);
    // Back: from the reading start.
    QWidget* back = show(0, QStringLiteral("method"));
    // Halfway again, now from step 1 to step 0: the new body is still on the start side, the
    // mirror of the forward move.
    clock.advance(std::chrono::milliseconds(140));
    EXPECT_LT(back->x() * towardEnd, 0);
    // Another choice within the step moves as the last move did.
    clock.advance(std::chrono::milliseconds(300));
    // Step 0 again but under another identity, so there is a move without a step change to give it
    // a direction. It keeps the backward one from the move before.
    QWidget* other = show(0, QStringLiteral("methodJson"));
    clock.advance(std::chrono::milliseconds(140));
    EXPECT_LT(other->x() * towardEnd, 0);
    // Finishes the last move, so the next pass begins with no body leaving.
    clock.advance(std::chrono::milliseconds(300));
    QApplication::processEvents();
    EXPECT_EQ(frame->leavingBody(), nullptr);
  }
}

// A tile's choice moves over 220 ms, both ways.
TEST_F(CarrierWizardMoves, TileChoiceMovesOver220Ms) {
  // Made unchosen, so the selection starts at 0.0 and the first setChecked has the full way to go.
  CarrierWizardTile tile(QStringLiteral("API token\nI already have a token"), false, 64);
  EXPECT_EQ(tile.selection(), 0.0);
  tile.setChecked(true);
  // Half of the 220 ms; the 115 ms that follow bring it to 225 ms, past the end, where the value
  // must be exactly 1.0.
  clock.advance(std::chrono::milliseconds(110));
  EXPECT_GT(tile.selection(), 0.3);
  EXPECT_LT(tile.selection(), 0.7);
  clock.advance(std::chrono::milliseconds(115));
  EXPECT_EQ(tile.selection(), 1.0);
  // The way back is timed from this call and takes the same 220 ms, ending at exactly 0.0.
  tile.setChecked(false);
  clock.advance(std::chrono::milliseconds(110));
  EXPECT_LT(tile.selection(), 0.7);
  clock.advance(std::chrono::milliseconds(115));
  EXPECT_EQ(tile.selection(), 0.0);
  // A tile made chosen starts chosen.
  EXPECT_EQ(CarrierWizardTile(QStringLiteral("DHD"), true, 54).selection(), 1.0);
}

// ---- the views over the test double -----------------------------------------

class CarrierConnectionTest : public integrations_testing::SignedInStoreTest {
 protected:
  // The base class goes first, because the rest builds on the signed-in state it prepares.
  void SetUp() override {
    SignedInStoreTest::SetUp();
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(1400, 900);
    column = new QVBoxLayout(&window);
    cardHost = new QWidget;
    cardHost->setObjectName(QStringLiteral("cardHost"));
    column->addWidget(cardHost);
    window.show();
    // An earlier test's messages may still hold the queue and its layer.
    SnackBarQueue::instance().clear();
    // Records the text of each message as it is shown and sends it off at once, so the queue moves
    // on without waiting out the display time. It is connected after the clear, so messages of an
    // earlier test are not recorded. The window is the context object, which ends the connection
    // when the window is destroyed.
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &window, [this](SnackBarView* view) {
      // The content may be the label itself or a widget that holds one. Without a label an empty
      // text is recorded, so the number of messages stays right.
      auto* label = qobject_cast<QLabel*>(view->content());
      if (!label && view->content()) label = view->content()->findChild<QLabel*>();
      snacks.append(label ? label->text() : QString());
      // The next one comes once this one has left.
      view->startExit();
    });
  }
  // Undone in reverse: messages and extra top-level windows first, then the language and look
  // shared by the application, and the base class last. The fixture's own window is skipped, as it
  // is a member and goes with the fixture.
  void TearDown() override {
    SnackBarQueue::instance().clear();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    resetApplicationLocale();
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }
  template <typename T = QPushButton>
  [[nodiscard]] T* find(const QString& name) {
    // Searches the whole tree below the window, so panels and dialogs opened over it are found
    // too. Gives null when nothing matches, which the waits rely on.
    return window.findChild<T*>(name);
  }
  // Looks the button up again on each try, because a wizard step may replace its widgets. A failed
  // wait ends this helper only and marks the test as failed; the calls after it in the test still
  // run.
  void press(const QString& name) {
    ASSERT_TRUE(waitUntil([&] { return find(name) && find(name)->isVisible() && find(name)->isEnabled(); }))
        << name.toStdString();
    common_views_test::pressOnScreen(find(name));
  }
  void type(const QString& field, const QString& text) {
    ASSERT_TRUE(waitUntil([&] { return find<FormTextField>(field) != nullptr; })) << field.toStdString();
    // Cleared first, so the text replaces a value the panel filled in from the stored entry
    // instead of being added to it.
    QLineEdit* edit = find<FormTextField>(field)->edit();
    edit->clear();
    edit->insert(text);
  }
  [[nodiscard]] QPushButton* forward() { return find(QStringLiteral("carrierWizardForward")); }
  [[nodiscard]] QPushButton* back() { return find(QStringLiteral("carrierWizardBack")); }
  // Counts the saves that reached the server for one store. Zero after a refused form proves that
  // the check stopped it before anything was sent.
  [[nodiscard]] qsizetype storePuts(const QString& id = kAtlas) {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + id).size();
  }
  // A route that is closing may still be in the tree, so its presence alone does not mean that the
  // panel is open.
  [[nodiscard]] bool panelOpen() {
    PanelRoute* route = window.findChild<PanelRoute*>();
    return route && !route->isClosed();
  }
  // Matches any message since the test began, as the list is not emptied in between. Waiting twice
  // for the same text would succeed at once the second time.
  void waitSnack(const QString& text) {
    ASSERT_TRUE(waitUntil([&] { return snacks.contains(text); })) << text.toStdString() << " in "
                                                                   << snacks.join(QStringLiteral(" | ")).toStdString();
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
  QVBoxLayout* column = nullptr;
  QWidget* cardHost = nullptr;
  QStringList snacks;
};

// Passed to openStore to edit the record before it is opened. The metadata is there to show that a
// save through the panel keeps members that the form does not edit.
void zrEntry(ConnectJson& store) {
  store["integrations"]["zrexpress"] = {{"id", "zr_1"}, {"apiKey", kZrKey}, {"tenantId", kZrTenant},
                                        {"active", true}, {"autoSend", true}, {"metadata", {{"k", 1}}}};
}

// Both after-connect actions run after the save, in that order, and the
// messages follow; a new entry takes a fresh id.
TEST_F(CarrierConnectionTest, ZrexpressWizardConnectsAndRunsBothActions) {
  openStore(kAtlas);
  showZrexpressSetupWizard(cardHost, *holder, *holder->state().store);
  // The first step is left as it opens: its preselected choice leads to the typed key and tenant,
  // not to the pasted JSON.
  press(QStringLiteral("carrierWizardForward"));
  // Typed with outer spaces; the stored key is compared below without them.
  type(QStringLiteral("zrexpressWizardKey"), QStringLiteral("  ") + QString::fromLatin1(kZrKey) + QStringLiteral(" "));
  type(QStringLiteral("zrexpressWizardTenant"), QString::fromLatin1(kZrTenant));
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return find<QCheckBox>(QStringLiteral("zrexpressCopyRatesAfter")) != nullptr; }));
  EXPECT_EQ(window.findChild<CarrierWizardFrame*>()->pillText(), QStringLiteral("3/3"));
  find<QCheckBox>(QStringLiteral("zrexpressSetupWebhookAfter"))->setChecked(true);
  find<QCheckBox>(QStringLiteral("zrexpressCopyRatesAfter"))->setChecked(true);
  press(QStringLiteral("carrierWizardForward"));
  // Waits for all four messages, since they are shown one after another and a shorter wait would
  // compare an unfinished list.
  ASSERT_TRUE(waitUntil([&] { return snacks.size() >= 4; })) << snacks.join(QStringLiteral(" | ")).toStdString();
  // The rates text is expected twice: once ahead of the "connected" message, and once after the
  // webhook message, in the order the actions ran.
  EXPECT_EQ(snacks, (QStringList{QStringLiteral("Rates copied successfully"), QStringLiteral("ZR Express connected successfully"),
                                 QStringLiteral("Webhook setup successfully"), QStringLiteral("Rates copied successfully")}));
  ASSERT_TRUE(waitUntil([&] { return !panelOpen(); }));
  const ConnectJson entry = stored(kAtlas)["integrations"]["zrexpress"];
  EXPECT_EQ(entry["apiKey"], kZrKey);
  EXPECT_EQ(entry["active"], true);
  // The store had no entry before, so the id must have been made during this save. Its value is
  // not fixed, only that it is not empty.
  EXPECT_FALSE(entry["id"].get<std::string>().empty());
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/integrations/zrexpress/setupWebhook")).size(), 1);
}

// A failing webhook registration leaves the saved entry, skips the rates and
// keeps the wizard; saving again keeps the id that was stored.
TEST_F(CarrierConnectionTest, ZrexpressFailedActionKeepsTheSavedId) {
  openStore(kAtlas);
  showZrexpressSetupWizard(cardHost, *holder, *holder->state().store);
  press(QStringLiteral("zrexpressJsonChoice"));
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return find<QPlainTextEdit>(QStringLiteral("zrexpressJson")) != nullptr; }));
  find<QPlainTextEdit>(QStringLiteral("zrexpressJson"))
      ->setPlainText(QStringLiteral("{\"secretKey\": \"%1\", \"tenantId\": \"%2\"}").arg(kZrKey, kZrTenant));
  // The Extract button is not pressed: moving forward reads the pasted JSON by itself.
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return find<QCheckBox>(QStringLiteral("zrexpressSetupWebhookAfter")) != nullptr; }));
  find<QCheckBox>(QStringLiteral("zrexpressSetupWebhookAfter"))->setChecked(true);
  find<QCheckBox>(QStringLiteral("zrexpressCopyRatesAfter"))->setChecked(true);
  const QString setupPattern = QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/setupWebhook");
  // Refuses one registration only. The second press of the forward button below then meets the
  // normal route and can finish.
  server().overrideRoute("POST", setupPattern, fake_platform::Override::reply(500, ConnectJson{{"message", "refused"}}, 1));
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return !snacks.isEmpty(); }));
  // The button comes back once the failed run is over; pressing it earlier would be no new
  // attempt.
  ASSERT_TRUE(waitUntil([&] { return forward()->isEnabled(); }));
  EXPECT_TRUE(snacks.first().startsWith(QStringLiteral("Error "))) << snacks.first().toStdString();
  EXPECT_TRUE(panelOpen());
  // Read from the server, which shows that the entry was saved before the webhook failed. It is
  // compared again after the second run.
  const std::string firstId = stored(kAtlas)["integrations"]["zrexpress"]["id"].get<std::string>();
  // Copying rates would start by reading the fees, so no such request means that the failure
  // stopped the second action.
  EXPECT_TRUE(server().requests("GET", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/integrations/zrexpress/fees")).isEmpty());
  // The holder must have the saved entry too, not just the server: the second run takes the known
  // id from there instead of making a new one.
  EXPECT_TRUE(holder->state().store->integrations.zrexpress.has_value());
  // Again: the same entry, not a second one with a new id.
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return !panelOpen(); }));
  EXPECT_EQ(stored(kAtlas)["integrations"]["zrexpress"]["id"].get<std::string>(), firstId);
}

// The settings panel's own checks: any UUID form, the text as typed.
TEST_F(CarrierConnectionTest, ZrexpressSettingsChecksAndSave) {
  openStore(kAtlas, zrEntry);
  showZrexpressSettingsPanel(cardHost, *holder, *holder->state().store);
  // The leading space alone makes this fail: the same value without it is accepted and saved
  // further down. The wizard does the opposite, trimming the text but refusing the nil UUID.
  type(QStringLiteral("zrexpressTenantId"), QStringLiteral(" 00000000-0000-0000-0000-000000000000"));
  press(QStringLiteral("zrexpressSettingsSave"));
  // Gives a save that slipped past the check the chance to be sent, so that the count of zero
  // below means something.
  drainEvents();
  EXPECT_EQ(find<FormTextField>(QStringLiteral("zrexpressTenantId"))->message(), QStringLiteral("Value must be a valid UUID."));
  EXPECT_EQ(storePuts(), 0);
  type(QStringLiteral("zrexpressTenantId"), QStringLiteral("00000000-0000-0000-0000-000000000000"));
  // Three blanks and 17 letters make 20 characters as typed, and that is the length checked. The
  // stored key is trimmed, so it holds only the 17.
  type(QStringLiteral("zrexpressApiKey"), QStringLiteral("   ") + QString(17, QLatin1Char('k')));
  type(QStringLiteral("zrexpressSecret"), QStringLiteral("   "));
  find<QCheckBox>(QStringLiteral("zrexpressActive"))->setChecked(false);
  press(QStringLiteral("zrexpressSettingsSave"));
  waitSnack(QStringLiteral("Settings saved"));
  const ConnectJson entry = stored(kAtlas)["integrations"]["zrexpress"];
  EXPECT_EQ(entry["apiKey"], std::string(17, 'k'));
  EXPECT_EQ(entry["tenantId"], "00000000-0000-0000-0000-000000000000");
  // A blank secret is none: the entry read without one stays without it.
  EXPECT_TRUE(entry.value("webhookSecret", ConnectJson()).is_null());
  EXPECT_EQ(entry["active"], false);
  // Id and metadata have no field in the form; they must come through the save unchanged.
  EXPECT_EQ(entry["id"], "zr_1");
  EXPECT_EQ(entry["metadata"], (ConnectJson{{"k", 1}}));
}

// One registration at a time; an empty reply shows an empty address.
TEST_F(CarrierConnectionTest, ZrexpressWebhookIsBusyWhileItRuns) {
  openStore(kAtlas, zrEntry);
  // A record with no address in it, so the dialog has a reply to show but nothing to put in the
  // label.
  server().putRecord(QStringLiteral("zrexpress_webhook_empty"), {{"id", "e1"}, {"storeId", kAtlas.toStdString()}});
  showZrexpressWebhookDialog(cardHost, kAtlas);
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>(QStringLiteral("zrexpressWebhookAddress")) != nullptr; }));
  EXPECT_EQ(find<QLabel>(QStringLiteral("zrexpressWebhookAddress"))->text(), QString());
  const QString setupPath = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/integrations/zrexpress/setupWebhook");
  // Holds the first registration open for 50 ms, long enough for the second click to arrive while
  // it is still running.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/setupWebhook"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(50), 1));
  // Guarded, because the press may lead the dialog to replace the button. The second click is made
  // only if it still exists.
  QPointer<QPushButton> setup(find(QStringLiteral("zrexpressWebhookSetup")));
  common_views_test::pressOnScreen(setup);
  // Again at once, where it stood, whatever it shows now.
  if (setup) test_support::clickThroughWindow(setup);
  waitSnack(QStringLiteral("Webhook setup successfully"));
  EXPECT_EQ(server().requests("POST", setupPath).size(), 1);
}

// Signing in fills the trimmed token; the password goes only to the action
// and is emptied; going back to the token drops the fetched token only.
TEST_F(CarrierConnectionTest, EcotrackSignInAndBack) {
  // Started before the wizard opens, so it covers everything logged while the password is typed
  // and sent.
  test_support::LogCapture log;
  openStore(kAtlas);
  showEcotrackSetupWizard(cardHost, *holder, *holder->state().store);
  press(QStringLiteral("ecotrackCarrier2"));  // DHD
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>(QStringLiteral("ecotrackCompanyName"))->isVisible(); }));
  EXPECT_EQ(find<QLabel>(QStringLiteral("ecotrackCompanyName"))->text(), QStringLiteral("DHD"));
  press(QStringLiteral("carrierWizardForward"));
  press(QStringLiteral("ecotrackLoginChoice"));
  press(QStringLiteral("carrierWizardForward"));
  // With email and password still empty there is nothing to sign in with, so the step cannot be
  // left.
  EXPECT_FALSE(forward()->isEnabled());
  type(QStringLiteral("ecotrackEmail"), QStringLiteral(" depot@ecotrack.example "));
  type(QStringLiteral("ecotrackPassword"), QStringLiteral("carrier-pass"));
  // The step is replaced after signing in and may take the field with it. A field already deleted
  // passes the check below just as an emptied one does.
  QPointer<FormTextField> password(find<FormTextField>(QStringLiteral("ecotrackPassword")));
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>(QStringLiteral("ecotrackSignedAs")) != nullptr; }));
  EXPECT_EQ(find<QLabel>(QStringLiteral("ecotrackSignedAs"))->text(), QStringLiteral("Signed in as Atlas depot"));
  EXPECT_TRUE(password.isNull() || password->text().isEmpty());
  for (const QString& line : log.texts()) EXPECT_FALSE(line.contains(QStringLiteral("carrier-pass"))) << line.toStdString();
  int carrying = 0;
  // Goes through all requests, not just the sign-in route, so a password sent along with a store
  // save would be noticed. Exactly one request may carry it.
  for (const fake_platform::Request& request : server().requests())
    if (request.body.contains("carrier-pass")) {
      ++carrying;
      EXPECT_EQ(request.path, QStringLiteral("/v1/actions/createTokenForEcotrackByEmailAndPassword"));
    }
  EXPECT_EQ(carrying, 1);
  // Back and "API token": the fetched token is gone.
  common_views_test::pressOnScreen(back());
  press(QStringLiteral("ecotrackTokenChoice"));
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return find<FormTextField>(QStringLiteral("ecotrackToken")) != nullptr; }));
  EXPECT_EQ(find<FormTextField>(QStringLiteral("ecotrackToken"))->text(), QString());
  // An empty token is refused before anything is sent.
  press(QStringLiteral("carrierWizardForward"));
  waitSnack(QStringLiteral("Token is required"));
  EXPECT_EQ(storePuts(), 0);
  // A typed token survives the same round trip and is saved with the carrier.
  type(QStringLiteral("ecotrackToken"), QString(60, QLatin1Char('t')));
  // The token is 60 characters, the length the wizard demands. Choosing "API token" again after
  // going back must not empty it, since it was typed and not fetched.
  common_views_test::pressOnScreen(back());
  press(QStringLiteral("ecotrackTokenChoice"));
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return find<FormTextField>(QStringLiteral("ecotrackToken")) != nullptr; }));
  EXPECT_EQ(find<FormTextField>(QStringLiteral("ecotrackToken"))->text(), QString(60, QLatin1Char('t')));
  press(QStringLiteral("carrierWizardForward"));
  ASSERT_TRUE(waitUntil([&] { return !panelOpen(); }));
  // The address comes from the carrier chosen in the first step, the token from the third. A new
  // entry gets autoSync switched on without being asked.
  const ConnectJson entry = stored(kAtlas)["integrations"]["ecotrack"];
  EXPECT_EQ(entry["baseUrl"], "https://dhd.ecotrack.example");
  EXPECT_EQ(entry["active"], true);
  EXPECT_EQ(entry["metadata"], (ConnectJson{{"autoSync", true}}));
}

TEST_F(CarrierConnectionTest, EcotrackSettingsKeepsMetadata) {
  // The metadata has no autoSync member on purpose: the box must then show as checked, and saving
  // must write the member while leaving parcelStock alone.
  openStore(kAtlas, [](ConnectJson& store) {
    store["integrations"]["ecotrack"] = {{"baseUrl", "https://dhd.ecotrack.example"},
                                         {"token", std::string(60, 't')},
                                         {"active", true},
                                         {"metadata", {{"parcelStock", false}}}};
  });
  showEcotrackSettingsPanel(cardHost, *holder, *holder->state().store);
  ASSERT_TRUE(waitUntil([&] { return find<QCheckBox>(QStringLiteral("ecotrackAutoSync")) != nullptr; }));
  EXPECT_TRUE(find<QCheckBox>(QStringLiteral("ecotrackAutoSync"))->isChecked());
  // One below the panel's limit of 20. The panel asks only for a minimum, while the wizard wants
  // exactly 60, so the 20 letters saved below would be refused there.
  type(QStringLiteral("ecotrackSettingsToken"), QString(19, QLatin1Char('s')));
  press(QStringLiteral("ecotrackSettingsSave"));
  drainEvents();
  EXPECT_EQ(find<FormTextField>(QStringLiteral("ecotrackSettingsToken"))->message(),
            QStringLiteral("Value must have a length greater than or equal to 20."));
  EXPECT_EQ(storePuts(), 0);
  type(QStringLiteral("ecotrackSettingsToken"), QString(20, QLatin1Char('s')));
  // Typed without scheme and with a path; the saved address shows that the settings panel
  // normalizes as the wizard does.
  type(QStringLiteral("ecotrackSettingsHost"), QStringLiteral("dhd.ecotrack.example/api"));
  press(QStringLiteral("ecotrackSettingsSave"));
  waitSnack(QStringLiteral("Settings saved"));
  const ConnectJson entry = stored(kAtlas)["integrations"]["ecotrack"];
  EXPECT_EQ(entry["token"], std::string(20, 's'));
  EXPECT_EQ(entry["baseUrl"], "https://dhd.ecotrack.example");
  EXPECT_EQ(entry["metadata"], (ConnectJson{{"parcelStock", false}, {"autoSync", true}}));
}

// A refused disconnect is reported and the card stays connected.
TEST_F(CarrierConnectionTest, EcotrackDisconnectFailureIsShown) {
  openStore(kAtlas, [](ConnectJson& store) {
    store["integrations"]["ecotrack"] = {{"baseUrl", "https://dhd.ecotrack.example"}, {"token", "t"}};
  });
  cardHost->setLayout(new QVBoxLayout);
  cardHost->layout()->addWidget(ecotrackIntegrationCard(*holder, *holder->state().store));
  // Refuses one save. Disconnecting is a PUT of the whole store, so this is the request that has
  // to fail.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:id"),
                         fake_platform::Override::reply(500, ConnectJson{{"message", "Down for a moment"}}, 1));
  press(QStringLiteral("ecotrackDisconnect"));
  ASSERT_TRUE(waitUntil([&] { return window.findChild<IconDialog*>() != nullptr; }));
  // Pressing the card's button only opens a question. The last of its actions is the one that
  // confirms; the emptiness check comes first because last() needs an entry.
  IconDialog* confirm = window.findChild<IconDialog*>();
  ASSERT_FALSE(confirm->actions().isEmpty());
  common_views_test::pressOnScreen(qobject_cast<QPushButton*>(confirm->actions().last()));
  ASSERT_TRUE(waitUntil([&] { return !snacks.isEmpty(); }));
  EXPECT_TRUE(snacks.first().startsWith(QStringLiteral("Error "))) << snacks.first().toStdString();
  // The entry must survive in both places. If the holder dropped it before the reply came, the
  // card would show the carrier as disconnected while the server still had it.
  EXPECT_TRUE(holder->state().store->integrations.ecotrack.has_value());
  EXPECT_TRUE(stored(kAtlas)["integrations"].contains("ecotrack"));
}

TEST_F(CarrierConnectionTest, EcotrackSummaryCardFigures) {
  openStore(kAtlas, [](ConnectJson& store) {
    store["integrations"]["ecotrack"] = {{"baseUrl", "https://dhd.ecotrack.example"}, {"token", "t"}};
  });
  // The finance reply holds just one amount. The other figures on that tab must cope with missing
  // values: the rate shows 0.0% and the end of distribution a dash.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/finance"),
                         fake_platform::Override::reply(200, ConnectJson{{"success", true}, {"encaissed", 1234.9}}));
  // A total of 0 makes the overall delivery rate 0.0% rather than a division by zero, and 12
  // delivered of 8 sent today gives 150.0%.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/statistics"),
                         fake_platform::Override::reply(200, ConnectJson{{"global", {{"total", 0}}},
                                                                         {"today_act", {{"expedie", 8}, {"delivered", 12}}}}));
  // The view's cross-fade runs on the test clock.
  timing::TestClock clock;
  // The card is built after the clock above, so its animations are measured in the steps this test
  // takes.
  cardHost->setLayout(new QVBoxLayout);
  cardHost->layout()->addWidget(ecotrackSummaryCard(holder->state().store, {}));
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>(QStringLiteral("ecotrackCollectedValue")) != nullptr; }));
  EXPECT_EQ(find<QLabel>(QStringLiteral("ecotrackCollectedValue"))->text(), QStringLiteral("1234"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("ecotrackCollectionRateValue"))->text(), QStringLiteral("0.0%"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("ecotrackDistributionEnd"))->text(), QStringLiteral("—"));
  press(QStringLiteral("ecotrackSummaryStatsTab"));
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>(QStringLiteral("ecotrackTodaySuccessValue")) != nullptr; }));
  EXPECT_TRUE(find(QStringLiteral("ecotrackSummaryStatsTab"))->isChecked());
  EXPECT_FALSE(find(QStringLiteral("ecotrackSummaryFinanceTab"))->isChecked());
  // The segments trade places over 250 ms: half way at 125 ms.
  const auto chosenLevel = [&](const char* name) {
    // A button without this property would read as 0.0, so the checks for 0.5 and 1.0 also prove
    // that it is set.
    return find(QString::fromLatin1(name))->property("chosenLevel").toDouble();
  };
  // No time has passed since the press, so the new tab is still near its unchosen level although
  // isChecked() is already true.
  EXPECT_LT(chosenLevel("ecotrackSummaryStatsTab"), 0.2);
  clock.advance(std::chrono::milliseconds(125));
  drainEvents();
  EXPECT_NEAR(chosenLevel("ecotrackSummaryStatsTab"), 0.5, 0.15);
  EXPECT_NEAR(chosenLevel("ecotrackSummaryFinanceTab"), 0.5, 0.15);
  // 125 + 135 = 260 ms: past the 250 ms of the tabs but short of the 350 ms of the cross-fade, so
  // one is finished while the other still shows.
  clock.advance(std::chrono::milliseconds(135));
  drainEvents();
  EXPECT_DOUBLE_EQ(chosenLevel("ecotrackSummaryStatsTab"), 1.0);
  EXPECT_DOUBLE_EQ(chosenLevel("ecotrackSummaryFinanceTab"), 0.0);
  // The old section's picture fades into the new one's over 350 ms.
  QPointer<QWidget> fade(find<QWidget>(QStringLiteral("ecotrackSummaryCrossFade")));
  ASSERT_TRUE(fade);
  EXPECT_TRUE(fade->isVisible()) << "260 ms of the 350 ms cross-fade have passed";
  // 360 ms in all, past the end. The picture may then be hidden or already deleted, hence the
  // guarded pointer.
  clock.advance(std::chrono::milliseconds(100));
  drainEvents();
  EXPECT_FALSE(fade && fade->isVisible());
  EXPECT_EQ(find<QLabel>(QStringLiteral("ecotrackTodaySuccessValue"))->text(), QStringLiteral("150.0%"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("ecotrackDeliveryRateValue"))->text(), QStringLiteral("0.0%"));
}

// Cards, each wizard step, the panels and dialogs, in both directions and
// both widths, for a person to look at.
TEST_F(CarrierConnectionTest, Pictures) {
  openStore(kAtlas, [](ConnectJson& store) {
    store["integrations"]["ecotrack"] = {{"baseUrl", "https://dhd.ecotrack.example"}, {"token", "t"}};
  });
  auto* cards = new QVBoxLayout(cardHost);
  // Guarded and null at first, so the delete at the start of each language pass is harmless the
  // first time.
  QPointer<QWidget> deliveryCards;
  // Waits until the panel has come to rest and no wizard body is leaving before it grabs the
  // window. The waits are not asserted, so a picture is still kept when one of them runs out.
  auto shot = [&](const QString& name, const QString& suffix) {
    drainEvents();
    if (PanelRoute* route = window.findChild<PanelRoute*>()) waitUntil([&] { return route->entryOffset() == 0.0; });
    // A wizard step that still slides in is not what the merchant looks at.
    waitUntil([&] {
      auto* frame = window.findChild<CarrierWizardFrame*>();
      return !frame || !frame->leavingBody();
    });
    drainEvents();
    test_support::keepScreenshot(window.grab().toImage(), name + suffix);
  };
  // Dismissing starts a close that takes time. Waiting until the routes and dialogs are gone keeps
  // the next search by name from finding a widget of the panel before.
  auto closePanels = [&] {
    for (PanelRoute* route : window.findChildren<PanelRoute*>()) route->dismiss();
    for (IconDialog* dialog : window.findChildren<IconDialog*>()) dialog->dismiss();
    waitUntil([&] { return window.findChildren<PanelRoute*>().isEmpty() && window.findChildren<IconDialog*>().isEmpty(); });
  };
  // English comes last on purpose for the code after the loop: the settings pictures are named
  // "_en" and use the language and direction left in place here.
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    window.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    // The cards as the language draws them.
    delete deliveryCards;
    // Built anew in each pass, after the language is set, as the texts are chosen when the cards
    // are made.
    deliveryCards = deliveryServiceCards(*holder, quelva::qv().client().baseUrl().toString());
    cards->addWidget(deliveryCards);
    for (const int width : {420, 1400}) {
      window.resize(width, 900);
      const QString suffix = QStringLiteral("_%1_%2").arg(width).arg(locale == AppLocale::ar ? "ar" : "en");
      shot(QStringLiteral("connect_cards"), suffix);
      showZrexpressSetupWizard(cardHost, *holder, *holder->state().store);
      shot(QStringLiteral("zrexpress_wizard_1"), suffix);
      press(QStringLiteral("zrexpressJsonChoice"));
      press(QStringLiteral("carrierWizardForward"));
      shot(QStringLiteral("zrexpress_wizard_2"), suffix);
      find<QPlainTextEdit>(QStringLiteral("zrexpressJson"))
          ->setPlainText(QStringLiteral("{\"secretKey\": \"%1\", \"tenantId\": \"%2\"}").arg(kZrKey, kZrTenant));
      // Pressed here for the picture of the extracted values; moving forward would work without
      // it.
      press(QStringLiteral("zrexpressExtract"));
      shot(QStringLiteral("zrexpress_wizard_2_extracted"), suffix);
      press(QStringLiteral("carrierWizardForward"));
      shot(QStringLiteral("zrexpress_wizard_3"), suffix);
      closePanels();
      showEcotrackSetupWizard(cardHost, *holder, *holder->state().store);
      shot(QStringLiteral("ecotrack_wizard_1"), suffix);
      press(QStringLiteral("carrierWizardForward"));
      shot(QStringLiteral("ecotrack_wizard_2"), suffix);
      press(QStringLiteral("ecotrackLoginChoice"));
      press(QStringLiteral("carrierWizardForward"));
      shot(QStringLiteral("ecotrack_wizard_3"), suffix);
      closePanels();
      showEcotrackSettingsPanel(cardHost, *holder, *holder->state().store);
      shot(QStringLiteral("ecotrack_settings"), suffix);
      closePanels();
      showZrexpressWebhookDialog(cardHost, kAtlas);
      waitUntil([&] { return find<QLabel>(QStringLiteral("zrexpressWebhookAddress")) != nullptr; });
      shot(QStringLiteral("zrexpress_webhook"), suffix);
      closePanels();
      showEcotrackFinanceDialog(cardHost, *holder->state().store);
      waitUntil([&] { return window.findChild<IconDialog*>(QStringLiteral("ecotrackFinanceDialog")) != nullptr; });
      shot(QStringLiteral("ecotrack_finance"), suffix);
      closePanels();
      // Put on top of the cards for one picture and deleted afterwards, so it does not appear in
      // the pictures of the next width.
      auto* summary = ecotrackSummaryCard(holder->state().store, {});
      cards->insertWidget(0, summary);
      waitUntil([&] { return find<QWidget>(QStringLiteral("ecotrackSummaryFigures")) != nullptr; });
      shot(QStringLiteral("ecotrack_summary"), suffix);
      delete summary;
    }
  }
  // The ZR Express settings need an entry.
  closePanels();
  // Another store is opened with the entry added, because the one used so far has only the other
  // carrier connected.
  openStore(kSahel, zrEntry);
  showZrexpressSettingsPanel(cardHost, *holder, *holder->state().store);
  // The loop ended at width 1400, so the window already has the size this name gives.
  shot(QStringLiteral("zrexpress_settings"), QStringLiteral("_1400_en"));
  closePanels();
  // Resized with the panel closed and then opened again, so the narrow picture shows a panel laid
  // out for 420 from the start.
  window.resize(420, 900);
  drainEvents();
  showZrexpressSettingsPanel(cardHost, *holder, *holder->state().store);
  shot(QStringLiteral("zrexpress_settings"), QStringLiteral("_420_en"));
}

}  // namespace
}  // namespace ravureda
