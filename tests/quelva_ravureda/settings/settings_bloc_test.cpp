/*
 * Drives SettingsBloc through its events and checks three things it affects: the emitted states,
 * the preferences store and the locale target. The fixture gives each test its own store file in a
 * temporary folder, a recording locale target and a clock moved by hand. A test fills the store
 * first if it needs stored choices, calls start() to build the bloc and let the restore finish,
 * then adds events and settles before it reads results. Slow text loading is played out on the
 * test clock, so overlapping changes and early destruction need no real waiting.
 */
#include "quelva_ravureda/src/settings/settings_bloc.h"

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "tests/quelva_ravureda/core/test_state_recorder.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
namespace settings_keys = settings_preferences;

// Records the switches; a switch to a locale listed in `textDelays` takes
// that long on the clock, as loading English or French texts does on first use.
class RecordingLocales final : public SettingsLocaleTarget {
 public:
  // Notes the locale in `started` before the wait and in `texts` only after it, so a locale found
  // in the first list alone is still loading. The coroutine uses this object after it resumes, so
  // the object must outlive a pending switch.
  QCoro::Task<void> switchTexts(QString textLocale) override {
    started << textLocale;
    if (auto delay = textDelays.find(textLocale); delay != textDelays.end()) co_await timing::clock().sleep(delay->second);
    texts << textLocale;
  }
  QCoro::Task<void> switchFormatting(QString textLocale) override {
    formatting << textLocale;
    co_return;
  }
  std::map<QString, std::chrono::milliseconds> textDelays;
  QStringList started;
  QStringList texts;
  QStringList formatting;
};

class SettingsBlocTest : public ::testing::Test {
 protected:
  // Attaches the recorder before settling, so states emitted by the restore are counted too. Store
  // contents and text delays meant for the restore must be in place before this call.
  std::unique_ptr<SettingsBloc> start(const QString& locale = QStringLiteral("ar")) {
    auto bloc = std::make_unique<SettingsBloc>(locale, store_, locales_);
    states_ = std::make_unique<test_support_bloc::StateRecorder<SettingsBloc>>(*bloc);
    settle(*bloc);
    return bloc;
  }
  // A failed ASSERT leaves only this function, not the calling test, which then goes on with its
  // own checks.
  static void settle(SettingsBloc& bloc) {
    ASSERT_TRUE(test_support::waitUntil([&] { return !bloc.isBusy(); }));
  }
  SettingsState emitted(int index) const { return states_->at(index); }

  // Member order matters: the store's path is built from dir_, so dir_ must come first. A bloc
  // held in a test body is destroyed before these members.
  timing::TestClock clock_;
  QTemporaryDir dir_;
  PreferencesStore store_{dir_.filePath(QStringLiteral("prefs.ini"))};
  RecordingLocales locales_;
  std::unique_ptr<test_support_bloc::StateRecorder<SettingsBloc>> states_;
};

TEST_F(SettingsBlocTest, FirstRunKeepsTheDefaultsAndEmitsNothing) {
  auto bloc = start(QStringLiteral("fr"));
  EXPECT_EQ(bloc->state(), SettingsState::initial(QStringLiteral("fr")));
  EXPECT_EQ(bloc->state().themeMode(), ThemeMode::system);
  EXPECT_EQ(bloc->state().color(), 0xFF18AC18u);
  EXPECT_EQ(bloc->state().zoom(), 1.0);
  EXPECT_EQ(states_->count(), 0);
  EXPECT_TRUE(locales_.texts.isEmpty());
}

// Three stored values arrive as one emission, not one for each key, and the kind stays initial
// because no event asked for a change.
TEST_F(SettingsBlocTest, StoredChoicesAreRestoredInTheInitialKind) {
  store_.set(settings_keys::kLocale, QStringLiteral("en"));
  store_.set(settings_keys::kThemeMode, QStringLiteral("dark"));
  store_.set(settings_keys::kZoom, 1.2);
  auto bloc = start(QStringLiteral("ar"));
  ASSERT_EQ(states_->count(), 1);
  const SettingsState& state = bloc->state();
  EXPECT_EQ(state.kind(), SettingsState::Kind::initial);
  EXPECT_EQ(state.localeCode(), QStringLiteral("en"));
  EXPECT_EQ(state.themeMode(), ThemeMode::dark);
  EXPECT_EQ(state.zoom(), 1.2);
  EXPECT_EQ(locales_.texts, QStringList{QStringLiteral("en")});
  EXPECT_EQ(locales_.formatting, QStringList{QStringLiteral("en")});
  EXPECT_EQ(emitted(0), state);
}

// An unknown mode name falls back to system, and a zoom of 3.0 is cut to the upper limit of 1.5.
TEST_F(SettingsBlocTest, StoredValuesOutsideTheirRangeAreMended) {
  store_.set(settings_keys::kThemeMode, QStringLiteral("sepia"));
  store_.set(settings_keys::kZoom, 3.0);
  store_.set(settings_keys::kLocale, QStringLiteral("ar"));
  auto bloc = start(QStringLiteral("ar"));
  EXPECT_EQ(bloc->state().themeMode(), ThemeMode::system);
  EXPECT_EQ(bloc->state().zoom(), 1.5);
  // The stored language is the current one: nothing to switch.
  EXPECT_TRUE(locales_.texts.isEmpty());
}

// Starts from system, the default with an empty store, so three toggles pass light and dark and
// come back to system.
TEST_F(SettingsBlocTest, ToggleCyclesThroughTheModesAndStoresEach) {
  auto bloc = start();
  QStringList stored;
  for (int i = 0; i < 3; ++i) {
    bloc->add(settings_event::ToggleThemeMode{});
    settle(*bloc);
    stored << store_.get(settings_keys::kThemeMode).value_or(QString());
  }
  EXPECT_EQ(stored, (QStringList{QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("system")}));
  ASSERT_EQ(states_->count(), 3);
  EXPECT_EQ(emitted(2).kind(), SettingsState::Kind::theme);
  EXPECT_EQ(emitted(2).themeMode(), ThemeMode::system);
}

// Equality includes the kind, so going from initial to theme is a new state even though mode,
// language and zoom are the same.
TEST_F(SettingsBlocTest, SettingTheCurrentModeStillEmitsBecauseTheKindChanges) {
  auto bloc = start();
  bloc->add(settings_event::ThemeEvent{ThemeMode::system});
  settle(*bloc);
  ASSERT_EQ(states_->count(), 1);
  EXPECT_EQ(emitted(0), SettingsState::theme(ThemeMode::system, QStringLiteral("ar"), 1.0));
  EXPECT_EQ(store_.get(settings_keys::kThemeMode), QStringLiteral("system"));
  // The same event again is the same state: no rebuild.
  bloc->add(settings_event::ThemeEvent{ThemeMode::system});
  settle(*bloc);
  EXPECT_EQ(states_->count(), 1);
}

TEST_F(SettingsBlocTest, ZoomIsClampedAndAnUnchangedZoomWritesNothing) {
  store_.set(settings_keys::kZoom, 1.5);
  auto bloc = start();
  ASSERT_EQ(bloc->state().zoom(), 1.5);
  states_->clear();
  // Removes the key behind the bloc's back as a probe: if it is there again later, the bloc has
  // written it.
  store_.remove(settings_keys::kZoom);

  // 1.6 is clamped to 1.5, which equals the current zoom, so there is neither an emission nor a
  // write.
  bloc->add(settings_event::ZoomChanged{1.5 + 0.1});
  settle(*bloc);
  EXPECT_EQ(states_->count(), 0);
  EXPECT_FALSE(store_.contains(settings_keys::kZoom));

  // Comes to about 1.3 with a rounding error from the binary fractions, hence the tolerance below.
  // Clamped results are compared exactly, since they are the limit itself.
  bloc->add(settings_event::ZoomChanged{1.4 + 0.1 - 0.2});
  settle(*bloc);
  ASSERT_EQ(states_->count(), 1);
  EXPECT_NEAR(bloc->state().zoom(), 1.3, 1e-9);
  EXPECT_EQ(bloc->state().kind(), SettingsState::Kind::initial);
  EXPECT_NEAR(store_.get(settings_keys::kZoom).value_or(0), 1.3, 1e-9);

  // Below the lower limit, so the result is 0.6.
  bloc->add(settings_event::ZoomChanged{0.1});
  settle(*bloc);
  EXPECT_EQ(bloc->state().zoom(), 0.6);
}

struct LocaleCase {
  const char* name;
  QString code;
  QString texts;      // the texts switched to
  QString stateCode;  // the state's and the store's language
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

// SettingsBlocTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SettingsLocaleTest : public SettingsBlocTest, public ::testing::WithParamInterface<LocaleCase> {};

// The Arabic case asks for the language already in use, yet texts are switched and a state is
// emitted. This differs from the restore, which skips a stored language equal to the current one.
TEST_P(SettingsLocaleTest, SwitchesTextsThenEmitsThenStores) {
  auto bloc = start(QStringLiteral("ar"));
  bloc->add(settings_event::SetLocale{GetParam().code});
  settle(*bloc);
  EXPECT_EQ(locales_.texts, QStringList{GetParam().texts});
  EXPECT_EQ(locales_.formatting, QStringList{GetParam().texts});
  ASSERT_EQ(states_->count(), 1);
  EXPECT_EQ(emitted(0), SettingsState::locale(ThemeMode::system, GetParam().stateCode, 1.0));
  EXPECT_EQ(store_.get(settings_keys::kLocale), GetParam().stateCode);
}

// Texts and state can part ways: "de" shows English texts but is kept and stored as "de", while
// "iw" is kept and stored as "he".
INSTANTIATE_TEST_SUITE_P(Codes, SettingsLocaleTest,
                         ::testing::Values(LocaleCase{"French", "fr", "fr", "fr"},
                                           LocaleCase{"Arabic", "ar", "ar", "ar"},
                                           LocaleCase{"GermanGetsEnglishTexts", "de", "en", "de"},
                                           LocaleCase{"DeprecatedCodeIsCanonical", "iw", "en", "he"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsBlocTest, QuickSeriesOfLanguageChangesEndsInTheLastOne) {
  auto bloc = start(QStringLiteral("ar"));
  // French texts load slowly; English ones are ready. Handled side by side,
  // French would finish last and win.
  locales_.textDelays[QStringLiteral("fr")] = 80ms;
  bloc->add(settings_event::SetLocale{QStringLiteral("fr")});
  bloc->add(settings_event::SetLocale{QStringLiteral("en")});
  bloc->add(settings_event::ZoomChanged{1.1});
  // Covers the whole French delay, so the first switch can end and the events queued behind it can
  // follow.
  clock_.advance(80ms);
  settle(*bloc);
  EXPECT_EQ(locales_.texts, (QStringList{QStringLiteral("fr"), QStringLiteral("en")}));
  EXPECT_EQ(bloc->state().localeCode(), QStringLiteral("en"));
  EXPECT_EQ(bloc->state().zoom(), 1.1);
  EXPECT_EQ(store_.get(settings_keys::kLocale), QStringLiteral("en"));
  // One state for each event, in the order they were added: French, English, then the zoom, which
  // keeps English.
  ASSERT_EQ(states_->count(), 3);
  EXPECT_EQ(emitted(0).localeCode(), QStringLiteral("fr"));
}

TEST_F(SettingsBlocTest, StoreFailureIsReportedAndTheEmittedStateStays) {
  auto bloc = start();
  QSignalSpy errors(bloc.get(), &SettingsBloc::errorOccurred);
  // Turn the file into a folder: the next write cannot land.
  QFile::remove(store_.filePath());
  // This is the step that must succeed. The removal above may find no file, as nothing has been
  // stored yet, and its result is ignored.
  ASSERT_TRUE(QDir().mkpath(store_.filePath()));
  bloc->add(settings_event::ThemeEvent{ThemeMode::dark});
  bloc->add(settings_event::ZoomChanged{1.2});
  bloc->add(settings_event::SetLocale{QStringLiteral("fr")});
  settle(*bloc);
  // Waits for the three errors separately, then the exact count below rejects a surplus one. Each
  // event fails on its own, and a failed write does not stop the events behind it.
  ASSERT_TRUE(test_support::waitUntil([&] { return errors.count() >= 3; }));
  EXPECT_EQ(errors.count(), 3);
  EXPECT_EQ(bloc->state().themeMode(), ThemeMode::dark);
  EXPECT_EQ(bloc->state().zoom(), 1.2);
  EXPECT_EQ(bloc->state().localeCode(), QStringLiteral("fr"));
}

// The locale target belongs to the fixture and outlives the bloc, so the pending switch can still
// resume and finish after the bloc is gone.
TEST_F(SettingsBlocTest, DestroyedWhileTextsLoadDoesNotTouchTheStore) {
  locales_.textDelays[QStringLiteral("fr")] = 100ms;
  {
    auto bloc = start();
    bloc->add(settings_event::SetLocale{QStringLiteral("fr")});
    // Destroyed right after the switch began, with no turn of the event loop
    // in between, so the switch is still waiting however slow the machine is.
    ASSERT_TRUE(test_support::waitUntil([&] { return locales_.started.contains(QStringLiteral("fr")); }));
  }
  clock_.advance(100ms);  // the texts are there now
  test_support::drainEvents();
  // Shows that the switch really ran to its end, so the missing key below is not just the result
  // of a load that never resumed.
  EXPECT_EQ(locales_.texts, QStringList{QStringLiteral("fr")});
  EXPECT_FALSE(store_.contains(settings_keys::kLocale));
}

// Whole zoom values print with one decimal, as "1.0", and the colour as eight lowercase hex
// digits. withZoom keeps the kind it started from, and map calls the first of its three functions
// for an initial state, which gives 1.
TEST(SettingsStateTest, TextFormsAndEqualityIncludeTheKind) {
  const SettingsState initial = SettingsState::initial(QStringLiteral("ar"));
  EXPECT_EQ(initial.toString(),
            QStringLiteral("SettingsState.initial(themeMode: ThemeMode.system, color: Color(0xff18ac18), locale: ar, "
                           "zoom: 1.0)"));
  const SettingsState theme = SettingsState::theme(ThemeMode::system, QStringLiteral("ar"), 1.0);
  EXPECT_NE(initial, theme);
  EXPECT_NE(initial.hash(), theme.hash());
  EXPECT_EQ(theme.withZoom(1.2).kind(), SettingsState::Kind::theme);
  EXPECT_TRUE(theme.toString().startsWith(QStringLiteral("SettingsState.theme(themeMode: ")));
  EXPECT_EQ(toString(settings_event::ZoomChanged{1.2}), QStringLiteral("SettingsEvent.zoomChanged(value: 1.2)"));
  EXPECT_EQ(toString(settings_event::SetLocale{QStringLiteral("fr")}), QStringLiteral("SettingsEvent.setLocale(code: fr)"));
  EXPECT_EQ(initial.map([](const auto&) { return 1; }, [](const auto&) { return 2; }, [](const auto&) { return 3; }), 1);
}

}  // namespace
}  // namespace ravureda
