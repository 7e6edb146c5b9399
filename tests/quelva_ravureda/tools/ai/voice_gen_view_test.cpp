/*
 * Drives the voice-over view against a fake server: which models it offers, what price it shows,
 * how its voice button adapts to the width and how a generation runs from click to finished entry.
 * The fixture builds the client, actions, configuration and history anew for each test, and open()
 * puts a view in a window and waits for the configuration to load. Tests therefore prepare server
 * models and stored history before open(), and hold back an answer with a delayed route whose
 * clock they control. The last test goes through the same states in two languages and two widths
 * to keep pictures of them.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_view.h"

#include "quelva/actions/actions.h"
#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_preferences.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::drainEvents;
using test_support::waitUntil;
using common_views_test::shownSnackText;

const QString kVoiceViewPath = QStringLiteral("/v1/actions/generateVoiceover");

// Makes one entry for the configuration's model list with a single capability and no pricing, so
// that the rows of a test differ just in id, name, capability and the active flag.
fake_platform::Json voiceModel(const char* id, const char* name, const char* capability, bool active) {
  return {{"id", id},
          {"name", name},
          {"description", ""},
          {"pricing", fake_platform::Json::array()},
          {"capabilities", fake_platform::Json::array({capability})},
          {"active", active}};
}

class VoiceGenViewTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the client below is built from the address of the fake
    // server.
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    configs_ = std::make_unique<quelva::ConfigRepository>(*client_);
    // The preferences go to a file in this test's own temporary folder, so history stored by one
    // test is not found by the next.
    preferences_ = std::make_unique<PreferencesStore>(folder_.filePath(QStringLiteral("prefs.ini")));
    history_ = std::make_unique<VoiceOverHistory>(*actions_, preferences_.get());
  }
  void TearDown() override {
    // Users go before what they use: the window with its view first, then the history, which the
    // view knows by a bare pointer, and the client last. `preferences_` is not reset here and
    // lives until the fixture is destroyed, so it outlasts the history that holds its pointer.
    screen_.reset();
    history_.reset();
    configs_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  void withVoiceModels() {
    fake_platform::Json configs = server().configs();
    // `models` refers into the local `configs`; the pushes below reach the server only through
    // setConfigs().
    fake_platform::Json& models = configs["aiModels"]["models"];
    models.push_back(voiceModel("tts-flash", "Voice Flash", "voice", true));
    models.push_back(voiceModel("tts-old", "Old", "audio", false));
    models.push_back(voiceModel("tts-pro", "Voice Pro", "audio", true));
    server().setConfigs(configs);
  }
  // The screen in a window of `size`, under the loaded configuration.
  VoiceGenView* open(QSize size, AppLocale locale = AppLocale::en, QVariantMap arguments = {}) {
    // Closes the window of an earlier call, so a test can open the view several times. A view
    // pointer from the earlier call must not be used after this.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    auto* column = new QVBoxLayout(&screen_->window);
    column->setContentsMargins(0, 0, 0, 0);
    VoiceGenViewServices services;
    services.studio = {history_.get()};
    auto* view = new VoiceGenView(std::move(services), arguments);
    auto* provider = new ConfigProviderWidget(*configs_, view, &screen_->window);
    column->addWidget(provider);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. After a
    // timeout the view is still returned, with the failure recorded.
    EXPECT_TRUE(waitUntil([&] { return provider->provider().config() != nullptr; }));
    drainEvents();
    return view;
  }
  QList<fake_platform::Request> voiceoverRequests() { return server().requests("POST", kVoiceViewPath); }

  // Declared first and so destroyed last: the preferences file lies in this folder.
  QTemporaryDir folder_;
  std::unique_ptr<quelva::HttpClient> client_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<quelva::ConfigRepository> configs_;
  std::unique_ptr<PreferencesStore> preferences_;
  std::unique_ptr<VoiceOverHistory> history_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
};

TEST_F(VoiceGenViewTest, TheOfferedModelsAreTheActiveVoiceOnesAndTheFirstIsChosen) {
  withVoiceModels();
  VoiceGenView* view = open(QSize(1000, 800));
  // Both capabilities, "voice" and "audio", count as voice models. `tts-old` has a fitting
  // capability but is inactive, so it drops out from between the other two, whose configured order
  // stays.
  QStringList ids;
  for (const quelva::AIModel& model : view->offeredModels()) ids.append(model.id);
  EXPECT_EQ(ids, (QStringList{"tts-flash", "tts-pro"}));
  // The choice of the first model reaches the state through the event loop, so it is waited for
  // and not read straight after open().
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().selectedModelId == QStringLiteral("tts-flash"); }));
  drainEvents();
  EXPECT_TRUE(view->modelSelector()->isVisibleTo(&screen_->window));
  EXPECT_EQ(view->modelButton()->text(), "Voice Flash");
  // A chosen model the configuration no longer offers.
  view->bloc().add(voice_gen_event::SetModel{QStringLiteral("gone")});
  // An unknown id gives a placeholder text, and the button stays enabled so that the user can
  // still choose another model.
  ASSERT_TRUE(waitUntil([&] { return view->modelButton()->text() == QStringLiteral("Model?"); }));
  EXPECT_TRUE(view->modelButton()->isEnabled());
}

TEST_F(VoiceGenViewTest, WithoutVoiceModelsThereIsNoSelectorAndThePriceIsForTheDefaultModel) {
  // withVoiceModels() is not called here, so the server's stock configuration leaves the view
  // without a voice model to offer.
  VoiceGenView* view = open(QSize(1000, 800));
  EXPECT_FALSE(view->modelSelector()->isVisibleTo(&screen_->window));
  view->composer()->field()->editor()->setPlainText(QStringLiteral("  Hello there  "));
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().script == QStringLiteral("  Hello there  "); }));
  // The state keeps the script as typed, 15 characters with its two blanks on either side, but the
  // price counts the trimmed text: "Hello there" has 11.
  const double expected =
      aiCalculatorFor(view).estimateVoiceover(0, true, QStringLiteral("gemini-2.5-pro-preview-tts"), 11).userCostDzd;
  EXPECT_DOUBLE_EQ(view->estimatedPrice(), expected);
  auto* label = view->generateButton()->findChild<AiGenerateLabelWithPrice*>();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->badge(), nullptr);
  EXPECT_EQ(label->badge()->text(), moneyText(MoneyForm::aiPrice, expected));
  // The switch changes the price on its rebuild.
  QTest::mouseClick(view->enhanceButton(), Qt::LeftButton);
  // Enhancement starts switched on, as the `true` in the estimate above shows, so a single click
  // turns it off.
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().enhanceScript; }));
  EXPECT_EQ(view->enhanceButton()->toolTip(), "Script enhancement OFF");
  EXPECT_DOUBLE_EQ(view->estimatedPrice(),
                   aiCalculatorFor(view).estimateVoiceover(0, false, QStringLiteral("gemini-2.5-pro-preview-tts"), 11)
                       .userCostDzd);
}

TEST_F(VoiceGenViewTest, TheVoiceButtonShowsTheNameFromFiveHundredAndATooltipBelow) {
  // `text` tells where `shown` is expected: within the button's text when true, or as the whole
  // tooltip, with no button text, when false.
  struct Case {
    int width;
    AppLocale locale;
    bool text;
    const char* shown;
  };
  // 500 and 499 lie on either side of the limit: the name is still shown at 500 and moves to the
  // tooltip one pixel below. The Arabic row checks that the name itself is translated too.
  for (const Case& c : QList<Case>{{500, AppLocale::en, true, "Leda"}, {499, AppLocale::en, false, "Voice: Leda (Female)"},
                                   {800, AppLocale::ar, true, "ليلى"}}) {
    SCOPED_TRACE(c.width);
    VoiceGenView* view = open(QSize(c.width, 700), c.locale);
    QToolButton* button = view->voiceButton();
    if (c.text) {
      EXPECT_TRUE(button->text().contains(QString::fromUtf8(c.shown)));
    } else {
      EXPECT_TRUE(button->text().isEmpty());
      EXPECT_EQ(button->toolTip(), c.shown);
    }
  }
}

TEST_F(VoiceGenViewTest, GeneratingShowsTheTaskThenTheVoiceOverAndTheRouteStartFillsTheComposer) {
  // The delayed answer is timed on this clock, so the running state can be examined for as long as
  // needed; nothing arrives until the test advances it.
  timing::TestClock serverClock;
  server().setClock(serverClock);
  server().overrideRoute("POST", kVoiceViewPath, fake_platform::Override::delayed(2s, 1));
  VoiceGenView* view =
      open(QSize(1000, 800), AppLocale::en,
           {{QStringLiteral("initialPrompt"), QStringLiteral("  Summer sale  ")},
            {QStringLiteral("initialProductId"), QStringLiteral("prd_1")},
            {QStringLiteral("initialProductName"), QStringLiteral("Caftan")}});
  // The prompt from the route arrives trimmed, and the product id and name together become one
  // attachment.
  EXPECT_EQ(view->composer()->field()->editor()->toPlainText(), "Summer sale");
  ASSERT_EQ(view->attachmentStrip()->attachments().size(), 1);
  EXPECT_TRUE(view->emptyState()->isVisibleTo(&screen_->window));

  QTest::mouseClick(view->generateButton(), Qt::LeftButton);
  // The request has to be at the server before the clock is advanced. An advance made earlier
  // could pass before the delay had begun, and the answer would then never be released.
  ASSERT_TRUE(waitUntil([&] { return voiceoverRequests().size() == 1; }));
  drainEvents();
  EXPECT_FALSE(view->generateButton()->isEnabled());
  EXPECT_EQ(view->generateLabelText(), "Generating...");
  EXPECT_TRUE(view->list()->isVisibleTo(&screen_->window));
  // The running task takes a row of its own, so the list replaces the empty state before there is
  // any result.
  EXPECT_EQ(view->listModel()->rowCount(), 1);
  // The selectors stay usable.
  EXPECT_TRUE(view->voiceButton()->isEnabled());
  EXPECT_TRUE(view->enhanceButton()->isEnabled());

  serverClock.advance(2s);
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().isGenerating; }));
  drainEvents();
  // Still one row: the finished voice-over takes the place of the task and is not added beside it.
  EXPECT_EQ(view->listModel()->rowCount(), 1);
  EXPECT_TRUE(view->listModel()->recordAt(0).entry.has_value());
  EXPECT_TRUE(view->composer()->field()->editor()->toPlainText().isEmpty());
  EXPECT_EQ(shownSnackText(), "✅ Voiceover generated successfully!");
  // `serverClock` is a local of this test, so the server must let go of it before it is destroyed.
  server().setClock(timing::systemClock());
}

// Pictures (QUELVA_SCREENSHOT_DIR): empty, with a running task and with
// history, in Arabic and English, narrow and wide.
TEST_F(VoiceGenViewTest, LooksInArabicAndEnglishNarrowAndWide) {
  withVoiceModels();
  quelva::Json array = quelva::Json::array();
  const char* scripts[] = {"Discover our new summer collection, light fabrics and bright colours for every day.",
                           "تخفيضات نهاية الأسبوع على جميع القفاطين", "Free delivery to all 58 wilayas this week only"};
  int day = 1;
  for (const char* script : scripts) {
    AiVoiceHistoryEntry entry;
    entry.audioUrl = QStringLiteral("https://cdn.example/v%1.wav").arg(day);
    entry.text = QString::fromUtf8(script);
    // Ages on the clock the pictures are taken under.
    const qint64 start = std::chrono::duration_cast<std::chrono::microseconds>(
                             timing::TestClock::kDefaultStart.time_since_epoch()).count();
    // The square spreads the ages: 9, 36 and 81 hours before the start for `day` 1, 2 and 3. The
    // value is in microseconds, and the qint64 conversion at the front keeps the product from
    // overflowing an int.
    entry.createdAt = quelva::DateTime(start - qint64(day * day) * 3600 * 1'000'000 * 9, quelva::DateTime::Zone::Local);
    array.append(voiceHistoryEntryJson(entry));
    ++day;
  }
  // 480 lies below the 500 pixels from which the voice button shows its name and 1400 above, so
  // the pictures cover both forms of the button.
  const struct {
    AppLocale locale;
    int width;
    const char* name;
  } looks[] = {{AppLocale::ar, 480, "ar_480"}, {AppLocale::en, 480, "en_480"},
               {AppLocale::ar, 1400, "ar_1400"}, {AppLocale::en, 1400, "en_1400"}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    // Each round stores three entries further down; without this removal the "empty" picture of
    // the next round would show them.
    preferences_->remove(voice_gen_preferences::kVoiceGenHistory);
    VoiceGenView* view = open(QSize(look.width, 820), look.locale);
    drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("voice_gen_empty_") + look.name);

    preferences_->set(voice_gen_preferences::kVoiceGenHistory, array.dumpString());
    timing::TestClock serverClock;
    server().setClock(serverClock);
    // `serverClock` is never advanced in this loop, so the answer stays out and the task is still
    // running when its picture is taken.
    server().overrideRoute("POST", kVoiceViewPath, fake_platform::Override::delayed(60s, 1));
    view = open(QSize(look.width, 820), look.locale);
    ASSERT_TRUE(waitUntil([&] { return view->bloc().state().history.size() == 3; }));
    drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("voice_gen_history_") + look.name);
    {
      // Separate from `serverClock`: the 12 seconds advanced below age the task in the picture
      // without using up the server's delay.
      timing::TestClock clock;
      view->composer()->field()->editor()->setPlainText(look.locale == AppLocale::ar
                                                            ? QStringLiteral("عرض خاص على العطور")
                                                            : QStringLiteral("A special offer on perfumes"));
      QTest::mouseClick(view->generateButton(), Qt::LeftButton);
      ASSERT_TRUE(waitUntil([&] { return view->bloc().state().isGenerating; }));
      clock.advance(12s);
      drainEvents();
      test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("voice_gen_running_") + look.name);
      // The window is closed inside this block so that the view is gone before `clock` is.
      screen_.reset();
    }
    server().clearOverrides();
    server().setClock(timing::systemClock());
  }
}

}  // namespace
}  // namespace ravureda
