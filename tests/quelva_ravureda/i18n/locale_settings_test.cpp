/*
 * Drives LocaleSettings through start-up, explicit switches and device changes, then checks what
 * depends on the chosen language: tag matching, the provider above widgets, formats, layout
 * direction, toolkit texts and bound labels. A switch is a task: a test either runs it to its end
 * with runTask or holds it to look at the state in between. Except for the binding test, which
 * uses the shared instance, each test that needs settings builds its own. Tests that apply a
 * locale to the whole application hold a KeptGlobalStates and set the locale back before they end.
 */
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>

#include <memory>

namespace ravureda {
namespace {

using test_support::runTask;

// The start-up: the device switch first, the Arabic switch right after it,
// neither waited for; then the loop runs until both are done.
void startUp(LocaleSettings& settings, const QStringList& deviceTags) {
  // The lambda keeps its own copy of the tags, since callers pass temporaries that are gone once
  // startUp returns while the settings still hold the source.
  settings.setDeviceLocalesSource([deviceTags] { return deviceTags; });
  // Both tasks are created before either is run, so the Arabic switch is requested while the
  // device switch is still pending.
  auto device = settings.useDeviceLocale();
  auto arabic = settings.setLocale(AppLocale::ar);
  runTask(std::move(device));
  runTask(std::move(arabic));
}

// Only the Arabic root exists from construction. Addresses are compared to show that
// currentTranslations hands out that root itself, not a copy.
TEST(LocaleSettings, BeforeAnySwitchTheLocaleIsArabic) {
  LocaleSettings settings;
  EXPECT_EQ(settings.currentLocale(), AppLocale::ar);
  EXPECT_EQ(&settings.currentTranslations(), settings.root(AppLocale::ar));
  EXPECT_EQ(settings.root(AppLocale::en), nullptr);
  EXPECT_FALSE(settings.followsDevice());
}

// One device and the state expected after start-up. The first tag alone decides: {"fr-CA",
// "en-US"} gives French, while {"de-DE", "fr-FR"} gives Arabic although French comes second.
struct StartRow {
  const char* name;
  QStringList device;
  AppLocale locale;
  bool follows;
};

class StartUpLocale : public testing::TestWithParam<StartRow> {};

TEST_P(StartUpLocale, FollowsAnEnglishOrFrenchDeviceAndIsArabicOtherwise) {
  LocaleSettings settings;
  startUp(settings, GetParam().device);
  EXPECT_EQ(settings.currentLocale(), GetParam().locale);
  EXPECT_EQ(settings.followsDevice(), GetParam().follows);
  // Checked apart from currentLocale, because the locale can change before its texts are there.
  EXPECT_EQ(settings.currentTranslations().locale(), GetParam().locale);
}

// The last argument names each case after its row, so row names must be unique and hold only
// characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Devices, StartUpLocale,
    testing::Values(StartRow{"EnglishUS", {"en-US"}, AppLocale::en, true},
                    StartRow{"FrenchCanada", {"fr-CA", "en-US"}, AppLocale::fr, true},
                    StartRow{"ArabicAlgeria", {"ar-DZ"}, AppLocale::ar, false},
                    StartRow{"GermanGermany", {"de-DE", "fr-FR"}, AppLocale::ar, false},
                    StartRow{"ChineseSimplified", {"zh-Hans-CN"}, AppLocale::ar, false},
                    StartRow{"NoLanguage", {}, AppLocale::ar, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocaleSettings, SwitchingBackReusesTheSameRootAndItsGroups) {
  LocaleSettings settings;
  // This reference and the group pointer below are read again after two switches, so a root and
  // its groups must stay in place while another language is current.
  const Translations& arabic = settings.currentTranslations();
  const auto* general = &arabic.app().general();
  runTask(settings.setLocale(AppLocale::en));
  const Translations* english = &settings.currentTranslations();
  EXPECT_EQ(english->locale(), AppLocale::en);
  runTask(settings.setLocale(AppLocale::en));
  EXPECT_EQ(&settings.currentTranslations(), english);
  runTask(settings.setLocale(AppLocale::ar));
  EXPECT_EQ(&settings.currentTranslations(), &arabic);
  EXPECT_EQ(&settings.currentTranslations().app().general(), general);
}

TEST(LocaleSettings, AnEnglishOrFrenchRootIsNeverBuiltWithinTheCallingStep) {
  LocaleSettings settings;
  auto task = settings.setLocale(AppLocale::fr);
  // Looked at before the event loop has run: the request alone must leave the current locale and
  // the roots as they were.
  EXPECT_EQ(settings.currentLocale(), AppLocale::ar);
  EXPECT_EQ(settings.root(AppLocale::fr), nullptr);
  EXPECT_EQ(runTask(std::move(task)), AppLocale::fr);
  EXPECT_NE(settings.root(AppLocale::fr), nullptr);
  EXPECT_TRUE(translationsLoaded(AppLocale::fr));
  EXPECT_EQ(buildTranslationsSync(AppLocale::fr)->locale(), AppLocale::fr);
}

TEST(LocaleSettings, ASwitchToALocaleStillLoadingShowsArabicUntilItIsLoaded) {
  LocaleSettings settings;
  // The first call owns the load. The second finds it under way and finishes without it, so for a
  // while currentLocale says English while currentTranslations still gives the Arabic root.
  auto first = settings.setLocale(AppLocale::en);
  auto second = settings.setLocale(AppLocale::en);
  runTask(std::move(second));  // did not wait for the load
  EXPECT_EQ(settings.currentLocale(), AppLocale::en);
  EXPECT_EQ(settings.currentTranslations().locale(), AppLocale::ar);
  runTask(std::move(first));
  EXPECT_EQ(settings.currentTranslations().locale(), AppLocale::en);
}

TEST(LocaleSettings, FollowsTheDeviceOnlyWhileTheFlagIsOn) {
  LocaleSettings settings;
  startUp(settings, {"en-GB"});
  ASSERT_TRUE(settings.followsDevice());
  // There is no task to run here, so the test polls until the switch shows. Falling back to Arabic
  // for "FR" or an empty list does not end following: "en" is still taken up afterwards.
  settings.deviceLocalesChanged({"fr-FR"});
  ASSERT_TRUE(test_support::waitUntil([&] { return settings.currentLocale() == AppLocale::fr; }));
  EXPECT_TRUE(settings.followsDevice());
  settings.deviceLocalesChanged({"FR"});  // not a language tag: Arabic
  ASSERT_TRUE(test_support::waitUntil([&] { return settings.currentLocale() == AppLocale::ar; }));
  settings.deviceLocalesChanged({"en"});
  ASSERT_TRUE(test_support::waitUntil([&] { return settings.currentLocale() == AppLocale::en; }));
  settings.deviceLocalesChanged({});
  ASSERT_TRUE(test_support::waitUntil([&] { return settings.currentLocale() == AppLocale::ar; }));

  runTask(settings.setLocale(AppLocale::fr));  // a choice of the user ends following
  EXPECT_FALSE(settings.followsDevice());
  settings.deviceLocalesChanged({"en-US"});
  // Gives a wrongly started switch the chance to happen; without it the check below would pass too
  // early.
  test_support::drainEvents();
  EXPECT_EQ(settings.currentLocale(), AppLocale::fr);
}

// Arabic is the answer both for a tag that does not match and for a language without texts. An
// underscore, a script and a numeric region are accepted, but "EN-us" is not, so case counts.
TEST(LocaleTags, OnlyWellFormedTagsAreMatched) {
  const auto& utils = AppLocaleUtils::instance();
  EXPECT_EQ(utils.parseLanguageTag("fr_CA"), AppLocale::fr);
  EXPECT_EQ(utils.parseLanguageTag("en-Latn-419"), AppLocale::en);
  EXPECT_EQ(utils.parseLanguageTag("english"), AppLocale::ar);
  EXPECT_EQ(utils.parseLanguageTag("EN-us"), AppLocale::ar);
  EXPECT_EQ(utils.parseLanguageTag("de-DE"), AppLocale::ar);
  const auto supported = utils.supportedLocales();
  ASSERT_EQ(supported.size(), 3);
  EXPECT_EQ(supported[2].language(), QLocale::French);
}

TEST(TranslationProvider, PublishesEachNewRootOnceAndIsRequiredAboveAView) {
  LocaleSettings settings;
  auto* label = new QLabel;
  TranslationProvider provider(settings, label);
  EXPECT_EQ(&Translations::of(label), settings.root(AppLocale::ar));
  // Attached after construction, so it counts switches only; the repeated switch to English must
  // not publish again.
  QSignalSpy published(&provider, &TranslationProvider::translationsChanged);
  runTask(settings.setLocale(AppLocale::en));
  runTask(settings.setLocale(AppLocale::en));
  EXPECT_EQ(published.count(), 1);
  EXPECT_EQ(t(label).app().general().save(), u"Save");

  QLabel orphan;
  try {
    (void)Translations::of(&orphan);
    // Reached only if the lookup above did not throw.
    FAIL() << "read without a provider";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Please wrap your app with \"TranslationProvider\".");
  }
}

TEST(LocaleFormat, WritesNumbersDatesAndAgesPerLanguage) {
  EXPECT_EQ(formatDecimal(AppLocale::en, 1234.5), u"1,234.5");
  // Either kind of no-break space may group the digits, so both are removed and only the decimal
  // comma is pinned.
  EXPECT_EQ(formatDecimal(AppLocale::fr, 1234.5).remove(QChar(0x202F)).remove(QChar(0xA0)), u"1234,5");
  EXPECT_EQ(formatInteger(AppLocale::ar, 1500).back(), u'0');  // Latin digits, as in Algeria
  EXPECT_EQ(formatDate(AppLocale::fr, QDate(2024, 3, 5), QLocale::LongFormat), u"mardi 5 mars 2024");
  using namespace std::chrono_literals;
  // Positive ages lie in the past, negative ones in the future. Under a minute reads as "just
  // now", and 2 h 5 min drops its minutes. Arabic changes the noun with the count: a dual without
  // a figure for 2, a plural for 3, a singular for 11.
  EXPECT_EQ(formatRelativeTime(AppLocale::fr, 30s), u"à l'instant");
  EXPECT_EQ(formatRelativeTime(AppLocale::fr, 2h + 5min), u"il y a 2 h");
  EXPECT_EQ(formatRelativeTime(AppLocale::ar, 3 * 24h), u"منذ 3 أيام");
  EXPECT_EQ(formatRelativeTime(AppLocale::ar, 2min), u"منذ دقيقتين");
  EXPECT_EQ(formatRelativeTime(AppLocale::ar, -11 * 3600s), u"بعد 11 ساعة");
  EXPECT_EQ(formatRelativeTime(AppLocale::en, -10min), u"in 10 min");
}

TEST(LocaleFormat, ArabicIsLaidOutRightToLeft) {
  const test_support::KeptGlobalStates kept;
  applyLocaleToApplication(AppLocale::ar);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
  applyLocaleToApplication(AppLocale::fr);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(QLocale().language(), QLocale::French);
  applyLocaleToApplication(AppLocale::en);
  // These two lines come after the last apply, which sets direction and default locale itself and
  // would overwrite them.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  QLocale::setDefault(QLocale::c());
}

// The toolkit's own dialogs speak the interface's language, and English
// leaves no earlier catalogue behind.
TEST(LocaleFormat, ToolkitTextsFollowTheLanguage) {
  const test_support::KeptGlobalStates kept;
  // Looked up anew on each call, as the answer depends on the catalogue installed at that moment.
  // With none, translate returns the source text, which is what English relies on.
  const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
  applyLocaleToApplication(AppLocale::fr);
  EXPECT_EQ(yes(), u"&Oui");
  applyLocaleToApplication(AppLocale::ar);
  EXPECT_NE(yes(), u"&Yes");
  EXPECT_NE(yes(), u"&Oui");
  applyLocaleToApplication(AppLocale::en);
  EXPECT_EQ(yes(), u"&Yes");
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  QLocale::setDefault(QLocale::c());
}

// A switch of the application's language runs every binding once, after the
// texts and the formats are the new ones, whether or not the toolkit has a
// catalogue of its own for the language; applying the same language again
// runs none.
TEST(BindTextsTest, EachLanguageSwitchRetranslatesOnceWithTheNewTexts) {
  const test_support::KeptGlobalStates kept;
  // Settings and application both start in Arabic with no events pending, so no earlier language
  // change is counted below.
  applyLocaleToApplication(AppLocale::ar);
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  test_support::drainEvents();
  auto label = std::make_unique<QLabel>();
  QWidget* child = new QWidget(label.get());
  int runs = 0;
  int childRuns = 0;
  // Runs the callback at once as well as on each switch, whereas onLanguageChange waits for the
  // first switch; hence 3 runs against 2 after English and French. The text joins a translation
  // and a formatted number to show that both are new when the callback runs.
  bindTexts(label.get(), [&] {
    ++runs;
    label->setText(LocaleSettings::instance().currentTranslations().app().general().back() + u' ' +
                   QLocale().toString(1.5));
  });
  onLanguageChange(child, [&] { ++childRuns; });
  EXPECT_EQ(runs, 1);
  const QString arabic = label->text();

  struct Step {
    AppLocale locale;
    const char* text;
  };
  for (const Step& step : {Step{AppLocale::en, "Back 1.5"}, Step{AppLocale::fr, "Retour 1,5"},
                           Step{AppLocale::fr, "Retour 1,5"}}) {
    // The texts are loaded before the locale is applied, because applying sets off the binding,
    // which reads currentTranslations.
    test_support::runTask(LocaleSettings::instance().setLocale(step.locale));
    applyLocaleToApplication(step.locale);
    test_support::drainEvents();
    EXPECT_EQ(label->text(), QString::fromUtf8(step.text)) << languageCode(step.locale).toStdString();
  }
  // ar -> en -> fr, and fr again changes nothing.
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(childRuns, 2);

  resetApplicationLocale();
  test_support::drainEvents();
  EXPECT_EQ(label->text(), arabic);
  EXPECT_EQ(runs, 4);
  // The binding ends with its widget.
  label.reset();
  // With the label gone, a binding that outlived it would use an empty pointer here. The reset
  // afterwards leaves the application in its starting language.
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
  resetApplicationLocale();
  test_support::drainEvents();
}

}  // namespace
}  // namespace ravureda
