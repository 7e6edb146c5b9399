/*
 * Checks the rules behind the regional settings as plain functions and values, with no window,
 * server or event loop. The language table is the common input: searches, candidates and
 * selections are fed from it by index, so its order and size matter to most of these tests.
 * Selections carry a list and an optional default. The later tests follow them from adding and
 * removing, through the refusals before a save, to the configuration that is sent, and end with
 * the question of when an editor has to read the store again.
 */
#include "quelva_ravureda/src/store_settings/regional_settings.h"

#include "quelva/places/country.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// `name` becomes the last part of the test's name, so it has to be unique within the suite and
// made of letters and digits.
struct RegionalFlagCase {
  const char* name;
  QString code;
  QString flag;
};

class RegionalFlagTest : public testing::TestWithParam<RegionalFlagCase> {};

// The flag character is followed by a variation selector. Strings are compared exactly, so a
// result without the selector would not be equal.
const QString kRegionalWhiteFlag = QStringLiteral("\U0001F3F3\U0000FE0F");

TEST_P(RegionalFlagTest, FlagOfCode) { EXPECT_EQ(countryFlag(GetParam().code), GetParam().flag); }

// A letter's flag symbol is U+1F1E6 plus its place in the alphabet counted from zero: D is 3,
// giving U+1F1E9, and Z is 25, giving U+1F1FF. "12" has the right length but no letters, so it
// falls back to the white flag just as codes of a wrong length do.
INSTANTIATE_TEST_SUITE_P(
    Codes, RegionalFlagTest,
    testing::Values(RegionalFlagCase{"lower", QStringLiteral("dz"), QStringLiteral("\U0001F1E9\U0001F1FF")},
                    RegionalFlagCase{"upper", QStringLiteral("DZ"), QStringLiteral("\U0001F1E9\U0001F1FF")},
                    RegionalFlagCase{"three", QStringLiteral("DZA"), kRegionalWhiteFlag},
                    RegionalFlagCase{"one", QStringLiteral("D"), kRegionalWhiteFlag},
                    RegionalFlagCase{"empty", QString(), kRegionalWhiteFlag},
                    RegionalFlagCase{"digits", QStringLiteral("12"), kRegionalWhiteFlag}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the table's size, its two ends and its right-to-left languages in table order. Tests below
// take entries 0, 1 and 2 as ar, en and fr, so reordering the table changes what they check.
TEST(RegionalSettingsTest, LanguageTableInOrder) {
  const auto& table = storeLanguageTable();
  ASSERT_EQ(table.size(), 24);
  EXPECT_EQ(table.first().code, QStringLiteral("ar"));
  EXPECT_EQ(table.last().code, QStringLiteral("sw"));
  QStringList rtl;
  for (const auto& language : table)
    if (language.rtl) rtl.append(language.code);
  EXPECT_EQ(rtl, (QStringList{"ar", "ur", "fa", "he"}));
}

struct RegionalSearchCase {
  const char* name;
  QString query;
  QStringList found;
};

class RegionalSearchTest : public testing::TestWithParam<RegionalSearchCase> {};

// The modular editor's search text: code, name and native name.
TEST_P(RegionalSearchTest, PanelSearchOverTheLanguageTable) {
  // One text per language, in table order, so that an index found by the search is also the index
  // of the language in the table.
  QStringList texts;
  for (const auto& language : storeLanguageTable())
    texts.append(language.code + u' ' + language.name + u' ' + language.nativeName);
  QStringList found;
  for (qsizetype index : settingsSearchMatches(texts, GetParam().query))
    found.append(storeLanguageTable()[index].code);
  EXPECT_EQ(found, GetParam().found);
}

// Each text begins with the code, as in "ar Arabic العربية". So "fr fre" matches across the blank
// between code and name, while " ar Arabic" finds nothing: no blank stands before the code, and
// the query is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Queries, RegionalSearchTest,
    testing::Values(RegionalSearchCase{"code", QStringLiteral("ara"), {"ar"}},
                    RegionalSearchCase{"capitals", QStringLiteral("ARABIC"), {"ar"}},
                    RegionalSearchCase{"native", QStringLiteral("العربية"), {"ar"}},
                    RegionalSearchCase{"codeSpaceName", QStringLiteral("fr fre"), {"fr"}},
                    RegionalSearchCase{"leadingBlank", QStringLiteral(" ar Arabic"), {}},
                    RegionalSearchCase{"letter", QStringLiteral("ع"), {"ar"}}),
    [](const auto& info) { return std::string(info.param.name); });

// This search takes languages and gives languages back, in place of the indexes into joined texts
// used above. An empty query keeps the whole table.
TEST(RegionalSettingsTest, PageSearchOfLanguages) {
  const auto codes = [](const QList<quelva::StoreLanguageConfig>& list) {
    QStringList result;
    for (const auto& language : list) result.append(language.code);
    return result;
  };
  EXPECT_EQ(codes(filterLanguages(storeLanguageTable(), QStringLiteral("ara"))), QStringList{"ar"});
  EXPECT_EQ(codes(filterLanguages(storeLanguageTable(), QStringLiteral("ع"))), QStringList{"ar"});
  // The leading blanks count as part of the query, so the page finds nothing, although "fr" alone
  // would match the code.
  EXPECT_TRUE(filterLanguages(storeLanguageTable(), QStringLiteral("  fr")).isEmpty());
  EXPECT_EQ(filterLanguages(storeLanguageTable(), QString()).size(), 24);
  // "FRAN" is neither in the code "fr" nor in "French". It matches "Français", which shows that
  // native names are searched too and without regard to capitals.
  EXPECT_EQ(codes(filterLanguages(storeLanguageTable(), QStringLiteral("FRAN"))), QStringList{"fr"});
}

TEST(RegionalSettingsTest, CandidatesSkipTheWorkingCodes) {
  // Takes ar and fr, leaving 24 - 2 = 22 candidates. The first of them is en, the entry that stood
  // between the two.
  QList<quelva::StoreLanguageConfig> working{storeLanguageTable()[0], storeLanguageTable()[2]};
  const auto candidates = languageCandidates(working);
  EXPECT_EQ(candidates.size(), 22);
  EXPECT_EQ(candidates.first().code, QStringLiteral("en"));
  EXPECT_TRUE(languageCandidates(storeLanguageTable()).isEmpty());
}

TEST(RegionalSettingsTest, CustomLanguageIsTrimmedAndChecked) {
  LanguageSelection working{{storeLanguageTable()[1]}, QStringLiteral("en")};
  // Trimmed and lower-cased, "  EN " is the "en" already in the working list. Without either step
  // it would pass as a new language.
  EXPECT_EQ(customLanguage(QStringLiteral("  EN "), QStringLiteral("E"), QStringLiteral("E"), false, working).refusal,
            CustomLanguageRefusal::alreadyAdded);
  // The code is new and the native name is filled, so the refusal comes from the name, where a
  // single blank counts as empty.
  EXPECT_EQ(customLanguage(QStringLiteral("kab"), QStringLiteral(" "), QStringLiteral("T"), false, working).refusal,
            CustomLanguageRefusal::emptyField);
  const auto added =
      customLanguage(QStringLiteral("ar-DZ"), QStringLiteral(" Algerian "), QStringLiteral("الدارجة"), true, working);
  // `language` is set when the input is accepted. The assertion guards the dereferences that
  // follow.
  ASSERT_TRUE(added.language);
  EXPECT_EQ(added.language->code, QStringLiteral("ar-dz"));
  EXPECT_EQ(added.language->name, QStringLiteral("Algerian"));
  EXPECT_TRUE(added.language->rtl);
}

TEST(RegionalSettingsTest, AddRemoveAndDefaultRules) {
  LanguageSelection languages;
  // Adding to an empty selection also sets the default.
  languages.add(storeLanguageTable()[2]);
  EXPECT_EQ(languages.defaultCode, QStringLiteral("fr"));

  LanguageSelection three{{storeLanguageTable()[0], storeLanguageTable()[1], storeLanguageTable()[2]},
                          QStringLiteral("ar")};
  // Removing the default hands the role to the first language left, "en" out of en and fr.
  // Removing fr afterwards does not touch the default, and removing the last language leaves none
  // at all.
  three.remove(QStringLiteral("ar"));
  EXPECT_EQ(three.defaultCode, QStringLiteral("en"));
  ASSERT_EQ(three.languages.size(), 2);
  three.remove(QStringLiteral("fr"));
  EXPECT_EQ(three.defaultCode, QStringLiteral("en"));
  three.remove(QStringLiteral("en"));
  EXPECT_FALSE(three.defaultCode);

  RegionalSelection countries{{"TN", "DZ", "MA"}, QStringLiteral("TN")};
  // DZ is already in the list, so adding it again changes nothing and the count stays at 3.
  countries.add(QStringLiteral("DZ"));
  EXPECT_EQ(countries.codes.size(), 3);
  countries.remove(QStringLiteral("TN"));
  // After TN is gone the list is DZ, MA. The default follows the order of the list, not that of
  // the alphabet or of a loaded list.
  EXPECT_EQ(countries.defaultCode, QStringLiteral("DZ"));
}

TEST(RegionalSettingsTest, RefusalsInTheirOrder) {
  // An empty selection has no default either, so two refusals would fit. The missing currency is
  // the one reported.
  EXPECT_EQ(currenciesSaveRefusal(RegionalSelection{}), RegionalRefusal::noCurrency);
  EXPECT_EQ(currenciesSaveRefusal(RegionalSelection{{"DZD"}, std::nullopt}), RegionalRefusal::noDefaultCurrency);
  EXPECT_FALSE(currenciesSaveRefusal(RegionalSelection{{"DZD"}, QStringLiteral("DZD")}));
  // An empty country or language list may be saved; a list without a default may not.
  EXPECT_FALSE(countriesSaveRefusal(RegionalSelection{}));
  EXPECT_EQ(countriesSaveRefusal(RegionalSelection{{"DZ"}, std::nullopt}), RegionalRefusal::noDefaultCountry);
  EXPECT_FALSE(languagesSaveRefusal(LanguageSelection{}));
  EXPECT_EQ(languagesSaveRefusal(LanguageSelection{{storeLanguageTable()[0]}, std::nullopt}),
            RegionalRefusal::noDefaultLanguage);
}

// Leaves the native name unset, which lets the test below see what is saved in its place.
quelva::Country regionalCountry(const char* code, const char* name) {
  quelva::Country country;
  country.code = QString::fromLatin1(code);
  country.name = QString::fromLatin1(name);
  return country;
}

// The name is set to the code. Pass std::nullopt as the symbol for a currency that has none.
quelva::Currency regionalCurrency(const char* code, std::optional<QString> symbol, qint64 decimals, double rate) {
  quelva::Currency currency;
  currency.code = QString::fromLatin1(code);
  currency.name = currency.code;
  currency.symbol = std::move(symbol);
  currency.decimals = decimals;
  currency.rate = rate;
  return currency;
}

TEST(RegionalSettingsTest, SavedConfigurationKeepsTheOtherFields) {
  quelva::StoreConfigs stored;
  stored.customStatusEnabled = true;
  stored.selectedCurrency = QStringLiteral("DZD");
  stored.countries = {quelva::StoreCountryConfig{QStringLiteral("XK"), QStringLiteral("Kosovo"),
                                                 QStringLiteral("Kosova")}};
  const QList<quelva::Country> loaded{regionalCountry("DZ", "Algeria"), regionalCountry("TN", "Tunisia")};
  // Added TN, then DZ; the stored XK is missing from the loaded list.
  const RegionalSelection working{{"XK", "TN", "DZ"}, QStringLiteral("TN")};
  // The result follows the loaded list, so DZ and TN come first although TN was added before DZ.
  // XK is not in that list and comes last, taken over from the stored configuration.
  const quelva::StoreConfigs sent = withCountries(stored, loaded, working);
  ASSERT_EQ(sent.countries.size(), 3);
  EXPECT_EQ(sent.countries[0].code, QStringLiteral("DZ"));
  // The loaded country has no native name of its own here, so its name "Algeria" is used.
  EXPECT_EQ(sent.countries[0].nativeName, QStringLiteral("Algeria"));
  EXPECT_EQ(sent.countries[1].code, QStringLiteral("TN"));
  // Kept as stored rather than dropped.
  EXPECT_EQ(sent.countries[2].nativeName, QStringLiteral("Kosova"));
  EXPECT_EQ(sent.selectedCountry, QStringLiteral("TN"));
  // This switch and the currency below have nothing to do with countries, so they must come
  // through unchanged.
  EXPECT_TRUE(sent.customStatusEnabled);
  EXPECT_EQ(sent.selectedCurrency, QStringLiteral("DZD"));

  const QList<quelva::Currency> currencies{regionalCurrency("DZD", QStringLiteral("DA"), 2, 1),
                                           regionalCurrency("XOF", std::nullopt, 0, 0.0091)};
  // With no stored configuration the other fields take their defaults, as the last two checks
  // show. The currencies go in loaded order, which puts XOF at index 1 although it was added
  // first.
  const quelva::StoreConfigs money =
      withCurrencies(std::nullopt, currencies, RegionalSelection{{"XOF", "DZD"}, QStringLiteral("XOF")});
  ASSERT_EQ(money.currencies.size(), 2);
  EXPECT_EQ(money.currencies[1].symbol, QStringLiteral("XOF"));
  EXPECT_EQ(money.currencies[1].precision, 0);
  EXPECT_EQ(money.currencies[1].rate, quelva::Number(0.0091));
  EXPECT_TRUE(money.languages.isEmpty());
  EXPECT_FALSE(money.customStatusEnabled);
}

TEST(RegionalSettingsTest, EditorRereadsAnyChangeOutsideItsSaves) {
  quelva::StoreConfigs before;
  before.countries = {quelva::StoreCountryConfig{QStringLiteral("DZ"), QStringLiteral("Algeria"),
                                                 QStringLiteral("Algeria")}};
  before.selectedCountry = QStringLiteral("DZ");
  // Starts as a full copy, so the renamed country below is the single difference between the two.
  quelva::StoreConfigs after = before;
  // Same count, same default, another list.
  after.countries[0].name = QStringLiteral("Algérie");
  // The content has to be compared: the number of countries and the default are the same before
  // and after, so checking just those would miss the change.
  EXPECT_TRUE(regionalEditorRereads(before, after, false));
  // The last argument tells that the change comes from the editor's own save. The same difference
  // then does not make it read again.
  EXPECT_FALSE(regionalEditorRereads(before, after, true));
  EXPECT_FALSE(regionalEditorRereads(before, before, false));
  // A configuration that appears where there was none counts as a change; having none both times
  // does not.
  EXPECT_TRUE(regionalEditorRereads(std::nullopt, before, false));
  EXPECT_FALSE(regionalEditorRereads(std::nullopt, std::nullopt, false));
}

}  // namespace
}  // namespace ravureda
