/*
 * Runs store saves against a fake platform and checks each one where it leaves a trace: the PUT
 * body, the stored record, the store kept in the holder and the snack bar on screen. The fixture
 * adds a window, which the snacks need, and the saver that belongs to the signed-in holder.
 * Configuration saves go through saveStoreConfigs with a function that turns the stored configs
 * into the new ones. Route overrides delay or fail a set number of PUTs, after which the route
 * answers normally again. Snacks are read through one shared queue, so their texts are awaited and
 * not read straight after a call.
 */
#include "quelva_ravureda/src/store_settings/store_settings_update.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/store_settings/regional_settings.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;

// The text of the snack bar on screen; empty when none shows.
QString settingsSaveSnackText() {
  SnackBarView* view = SnackBarQueue::instance().current();
  // A view on its way out counts as no snack, so a wait for the next text is not met by the one
  // that is closing.
  if (view == nullptr || view->content() == nullptr || view->isExiting()) return {};
  // The content may itself be the label, and findChild searches only descendants, so the cast has
  // to come first.
  if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
  auto* label = view->content()->findChild<QLabel*>();
  return label ? label->text() : QString();
}

class StoreSettingsUpdateTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    // The base goes first because the saver is looked up from the holder it provides. TearDown
    // runs the other way round, dropping the window while the signed-in store is still there.
    SignedInStoreTest::SetUp();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en);
    saver = &IntegrationSaver::of(*holder);
  }
  void TearDown() override {
    window.reset();
    SignedInStoreTest::TearDown();
  }
  [[nodiscard]] QList<fake_platform::Request> puts() {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  }
  // Runs a regional save to its end; true when it was saved.
  bool saveConfigs(ConfigsChange change, RegionalSaveSnacks snacks = RegionalSaveSnacks::quiet) {
    // The save yields an optional store, empty when it failed, and only that presence is passed
    // on. The change is moved in, so it is spent after this call.
    const auto saved = test_support::runTask(
        saveStoreConfigs(QPointer<QWidget>(&window->window), *saver, kAtlas, std::move(change), snacks));
    return saved.has_value();
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  // Not owned: it points at the saver obtained from the holder in SetUp.
  IntegrationSaver* saver = nullptr;
};

TEST_F(StoreSettingsUpdateTest, StoreWithoutConfigurationSendsOnlyConfigs) {
  // With the key erased there are no stored configs to merge into, so every value checked below
  // other than the languages has to come from the defaults.
  openStore(kAtlas, [](fake_platform::Json& record) { record.erase("configs"); });
  LanguageSelection working;
  working.add(storeLanguageTable()[2]);
  ASSERT_TRUE(saveConfigs([working](const auto& stored) { return withLanguages(stored, working); }));

  const QList<fake_platform::Request> sent = puts();
  ASSERT_EQ(sent.size(), 1);
  // The size of a JSON object is its number of keys: "configs" is the only one, so the save sends
  // no other field of the store.
  ASSERT_EQ(sent[0].json.size(), 1u);
  const fake_platform::Json configs = sent[0].json["configs"];
  // Entry 2 of the language table has to be French for this to hold, so reordering that table
  // breaks the test.
  EXPECT_EQ(configs["languages"], fake_platform::Json::parse(R"([{"code":"fr","name":"French",
      "nativeName":"Français","rtl":false}])"));
  // The selection was never given a default code. The single language added to it has become the
  // default.
  EXPECT_EQ(configs["defaultLanguage"], "fr");
  // Empty lists are sent as [] and the flag as false; none of them is left out or sent as null.
  EXPECT_EQ(configs["currencies"], fake_platform::Json::array());
  EXPECT_EQ(configs["countries"], fake_platform::Json::array());
  EXPECT_EQ(configs["customStatusMappings"], fake_platform::Json::array());
  EXPECT_EQ(configs["customStatusEnabled"], false);
}

// Two regional saves close together, both held back by the platform: each
// is built from the store the one before left, so neither loses the other.
TEST_F(StoreSettingsUpdateTest, OverlappingSavesKeepBothChanges) {
  openStore(kAtlas);
  // The count of 2 covers both PUTs, so the second save is also slow and cannot pass merely by
  // being quick.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(60), 2));
  const QPointer<QWidget> screen(&window->window);
  // Started without waiting, so the second is asked while the first runs.
  auto languageOutcome = std::make_shared<test_support::detail::TaskOutcome<std::optional<quelva::Store>>>();
  // Shared ownership lets an outcome outlive this body if an assertion returns while a save is
  // still running.
  auto currencyOutcome = std::make_shared<test_support::detail::TaskOutcome<std::optional<quelva::Store>>>();
  // Each change edits its own part and carries the rest over from what it is given. If the
  // currency change were given the configs from before the first save, its PUT would put the old
  // default language back over "fr".
  ConfigsChange language = [](const std::optional<quelva::StoreConfigs>& stored) {
    LanguageSelection working = languageSelectionOf(stored);
    working.defaultCode = QStringLiteral("fr");
    return withLanguages(stored, working);
  };
  ConfigsChange currency = [](const std::optional<quelva::StoreConfigs>& stored) {
    quelva::StoreConfigs configs = stored.value_or(emptyStoreConfigs());
    configs.currencies.append(quelva::StoreCurrencyConfig{QStringLiteral("EUR"), QStringLiteral("€"), 2, 0.0068});
    return configs;
  };
  auto first = test_support::detail::drive<std::optional<quelva::Store>>(
      saveStoreConfigs(screen, *saver, kAtlas, language, RegionalSaveSnacks::progress), languageOutcome);
  auto second = test_support::detail::drive<std::optional<quelva::Store>>(
      saveStoreConfigs(screen, *saver, kAtlas, currency, RegionalSaveSnacks::progress), currencyOutcome);
  // Both saves must have ended before the PUTs are counted, since a count taken earlier could miss
  // the second.
  ASSERT_TRUE(test_support::waitUntil([&] { return languageOutcome->done && currencyOutcome->done; }));
  ASSERT_EQ(puts().size(), 2);

  const fake_platform::Json configs = stored(kAtlas)["configs"];
  EXPECT_EQ(configs["defaultLanguage"], "fr");
  // The store starts with one currency and the change appends, so EUR lands at index 1 of 2.
  ASSERT_EQ(configs["currencies"].size(), 2u);
  EXPECT_EQ(configs["currencies"][1]["code"], "EUR");
  // The holder's copy is awaited on its own, as it may follow the end of the save. The store and
  // its configs are both optional, so each is tested before it is read.
  ASSERT_TRUE(test_support::waitUntil([&] {
    return holder->state().store && holder->state().store->configs &&
           holder->state().store->configs->currencies.size() == 2;
  }));
  EXPECT_EQ(holder->state().store->configs->defaultLanguage, QStringLiteral("fr"));
}

TEST_F(StoreSettingsUpdateTest, FailedSaveClosesTheLoadingSnackAndShowsError) {
  openStore(kAtlas);
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  // The change hands back the configs as stored; what it sends does not matter, because the one
  // overridden reply is a 500.
  EXPECT_FALSE(saveConfigs([](const auto& stored) { return stored.value_or(emptyStoreConfigs()); },
                           RegionalSaveSnacks::progress));
  // Not the 30 s of the loading snack: the error follows at once.
  ASSERT_TRUE(test_support::waitUntil([] { return settingsSaveSnackText() == QStringLiteral("Error"); }));
  // One item means the error alone. A loading snack left behind would make it two.
  EXPECT_EQ(SnackBarQueue::instance().size(), 1);
}

TEST_F(StoreSettingsUpdateTest, SaveWithoutFormReportsTheFailure) {
  openStore(kAtlas);
  // Limited to one reply, so the first PUT fails and the updateStore call at the end of this test
  // reaches the normal route with the same builder.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  IntegrationSaver::UpdateBuilder build = [](const quelva::Store&) {
    quelva::StoreUpdate update;
    update.name = QStringLiteral("Atlas");
    return update;
  };
  const auto saved =
      test_support::runTask(updateStoreReporting(QPointer<QWidget>(&window->window), *saver, kAtlas, build));
  EXPECT_FALSE(saved);
  // Any text ends the wait. The checks after it rule out the success message without fixing the
  // wording of the error.
  ASSERT_TRUE(test_support::waitUntil([] { return !settingsSaveSnackText().isEmpty(); }));
  EXPECT_EQ(SnackBarQueue::instance().size(), 1);
  EXPECT_NE(settingsSaveSnackText(), QStringLiteral("Updated successfully"));

  // This variant returns the store itself and not an optional, so its result has no empty value to
  // stand for a failure.
  const quelva::Store ok = test_support::runTask(updateStore(QPointer<QWidget>(&window->window), *saver, kAtlas, build));
  EXPECT_EQ(ok.name, QStringLiteral("Atlas"));
}

TEST_F(StoreSettingsUpdateTest, QueueClosesShownAndWaitingItems) {
  const QPointer<QWidget> screen(&window->window);
  const SnackBarId first = SnackbarContextX::showLoadingSnackBar(screen, QStringLiteral("first"));
  const SnackBarId second = SnackbarContextX::showLoadingSnackBar(screen, QStringLiteral("second"));
  SnackbarContextX::showSnackBar(screen, QStringLiteral("third"));
  // The second snack is still waiting behind the first, so closing it takes it straight out of the
  // queue: 3 items become 2, and the first stays on screen.
  SnackBarQueue::instance().close(second);
  EXPECT_EQ(SnackBarQueue::instance().size(), 2);
  SnackBarQueue::instance().close(first);
  // With the second gone, closing the first brings up the third directly.
  ASSERT_TRUE(test_support::waitUntil([] { return settingsSaveSnackText() == QStringLiteral("third"); }));
  // Gone already: nothing changes.
  SnackBarQueue::instance().close(first);
  EXPECT_EQ(SnackBarQueue::instance().size(), 1);
}

}  // namespace
}  // namespace ravureda
