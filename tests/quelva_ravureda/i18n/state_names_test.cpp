/*
 * Checks the wilaya and commune names in the Arabic, English and French state texts: their counts,
 * order, spelling and how the lists line up. A name is found by its position alone, from 1-based
 * numbers, so an entry added, dropped or moved shifts what the numbers after it mean. The helpers
 * turn such numbers into names from data that state() parses once and keeps, while the first test
 * also loads each file itself.
 */
#include "tests/quelva_ravureda/i18n/test_state_json.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using nlohmann::json;

// The first call parses all three files, whichever locale it asks for, and later calls share the
// result, so the returned reference stays valid through every test. A locale other than "ar" or
// "en" reads the French texts. An unreadable file throws out of the call.
const json& state(const std::string& locale) {
  static const json ar = test_support::loadStateJson("ar");
  static const json en = test_support::loadStateJson("en");
  static const json fr = test_support::loadStateJson("fr");
  const json& root = locale == "ar" ? ar : locale == "en" ? en : fr;
  return root.at("state");
}

// Wilaya and commune numbers as orders store them, 1-based; empty when the
// number names nothing, as the views then fall back to the order's own text.
std::string communeName(const std::string& locale, int wilaya, int commune) {
  const json& cities = state(locale).at("cities");
  // Both numbers are checked before 1 is taken off, so 0 never becomes index -1. Wilaya 1, commune
  // 16 reads cities[0][15]; commune 17 there is past the end and gives an empty name.
  if (wilaya < 1 || wilaya > int(cities.size())) return {};
  const json& list = cities.at(wilaya - 1);
  if (commune < 1 || commune > int(list.size())) return {};
  return list.at(commune - 1).get<std::string>();
}

std::string wilayaName(const std::string& locale, int wilaya) {
  const json& names = state(locale).at("names");
  if (wilaya < 1 || wilaya > int(names.size())) return {};
  return names.at(wilaya - 1).get<std::string>();
}

TEST(StateNames, EveryLocaleHoldsOnlyTheStateNamespaceWith58Wilayas) {
  for (const std::string locale : {"ar", "en", "fr"}) {
    SCOPED_TRACE(locale);
    const json root = test_support::loadStateJson(locale);
    ASSERT_EQ(root.size(), 1u);
    const json& s = root.at("state");
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(s.at("names").size(), 58u);
    ASSERT_EQ(s.at("cities").size(), 58u);
    size_t total = 0;
    // The sum notices a lost or added commune but not one moved to another wilaya, which keeps the
    // total at 1542.
    for (const json& list : s.at("cities")) total += list.size();
    EXPECT_EQ(total, 1542u);
  }
  // With the two Latin files equal, the later checks made on "en" alone hold for "fr" too.
  EXPECT_EQ(state("en"), state("fr"));
}

TEST(StateNames, ArabicListsMatchTheLatinListsPositionForPosition) {
  const json& latin = state("en").at("cities");
  const json& arabic = state("ar").at("cities");
  for (size_t i = 0; i < latin.size(); ++i) {
    EXPECT_EQ(arabic.at(i).size(), latin.at(i).size()) << "wilaya " << i + 1;
  }
  // Indexes are one below the wilaya number: 15, 36 and 18 are wilayas 16, 37 and 19.
  EXPECT_EQ(latin.at(15).size(), 57u);
  EXPECT_EQ(latin.at(36).size(), 2u);
  EXPECT_EQ(latin.at(18).size(), 60u);
}

struct NameCase {
  const char* label;
  const char* locale;
  int wilaya;
  int commune;  // 0 reads the wilaya's own name
  const char* expected;  // empty: names nothing
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class StateNameByNumber : public testing::TestWithParam<NameCase> {};

TEST_P(StateNameByNumber, Reads) {
  const NameCase& c = GetParam();
  const std::string name =
      c.commune == 0 ? wilayaName(c.locale, c.wilaya) : communeName(c.locale, c.wilaya, c.commune);
  EXPECT_EQ(name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    StateNames, StateNameByNumber,
    testing::Values(
        NameCase{"LastWilayaEn", "en", 58, 0, "El menia"},
        NameCase{"LastWilayaFr", "fr", 58, 0, "El menia"},
        NameCase{"LastWilayaAr", "ar", 58, 0, "المنيعة"},
        NameCase{"Wilaya59", "en", 59, 0, ""},
        NameCase{"Wilaya0", "ar", 0, 0, ""},
        NameCase{"LastCommuneOfAdrarEn", "en", 1, 16, "Zaouiet Kounta"},
        NameCase{"LastCommuneOfAdrarAr", "ar", 1, 16, "زاوية كنتة"},
        NameCase{"PastAdrar", "en", 1, 17, ""},
        NameCase{"AlgiersFirst", "ar", 16, 1, "عين بنيان"},
        NameCase{"AlgiersLast", "fr", 16, 57, "Zeralda"},
        // From the CSV: hyphens become blanks, and Tabelbala sits in Beni Abbes.
        NameCase{"BecharHyphenated", "en", 8, 3, "Beni Ounif"},
        NameCase{"TabelbalaInBeniAbbes", "en", 52, 8, "Tabelbala"},
        NameCase{"TabelbalaArabic", "ar", 52, 8, "تبلبالة"},
        NameCase{"BecharLast", "en", 8, 11, "Taghit"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StateNames, CommunesAreOrderedByCharacterCodesOfTheLatinName) {
  const json& cities = state("en").at("cities");
  for (size_t i = 0; i < cities.size(); ++i) {
    const auto list = cities.at(i).get<std::vector<std::string>>();
    // UTF-8 byte order is code point order, which is the numbering rule.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << "wilaya " << i + 1;
    // Sorted order still allows equal neighbours, so repeats need this check: the set keeps one of
    // each, and its size falls below the list's.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size())
        << "wilaya " << i + 1 << " names a commune twice";
  }
  EXPECT_EQ(communeName("en", 16, 4), "Bab El Oued");
  EXPECT_EQ(communeName("en", 16, 5), "Bab Ezzouar");
  EXPECT_EQ(communeName("en", 16, 6), "Baba Hesen");
  const auto batna = cities.at(4).get<std::vector<std::string>>();
  const auto tizi = cities.at(14).get<std::vector<std::string>>();
  // Gives the 0-based position, or the list's size when the name is absent.
  auto at = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) - list.begin();
  };
  // A blank (0x20) and an apostrophe (0x27) come before every letter, so "M Doukal" and "M'kira"
  // stand directly ahead of the first "Ma" name.
  EXPECT_EQ(at(batna, "M Doukal") + 1, at(batna, "Maafa"));
  EXPECT_EQ(at(tizi, "M'kira") + 1, at(tizi, "Maatkas"));
}

TEST(StateNames, TiziOuzouCarriesLarbaaNathIrathenUnderTwoSpellings) {
  EXPECT_EQ(state("en").at("cities").at(14).size(), 68u);
  EXPECT_EQ(communeName("en", 15, 44), "Larba Nath Irathen");
  EXPECT_EQ(communeName("en", 15, 45), "Larbaa Nath Irathen");
  // Two Latin entries share one Arabic name, so Arabic lists can't be held to the no-repeats rule.
  EXPECT_EQ(communeName("ar", 15, 44), communeName("ar", 15, 45));
  EXPECT_EQ(communeName("en", 15, 46), "M'kira");
}

TEST(StateNames, NamesAreCleanInBothScripts) {
  const json& latin = state("en").at("cities");
  const json& arabic = state("ar").at("cities");
  for (size_t i = 0; i < latin.size(); ++i) {
    for (size_t j = 0; j < latin.at(i).size(); ++j) {
      const auto lat = latin.at(i).at(j).get<std::string>();
      const auto ar = arabic.at(i).at(j).get<std::string>();
      SCOPED_TRACE(lat);
      EXPECT_FALSE(lat.empty());
      EXPECT_EQ(lat.find_first_of("-.()"), std::string::npos);
      EXPECT_EQ(lat.find("  "), std::string::npos);
      for (size_t k = 0; k < lat.size(); ++k) {
        // A word starts at the first byte or after a blank, and must start with a plain A to Z; an
        // accented capital would fail.
        if (k == 0 || lat[k - 1] == ' ') {
          EXPECT_TRUE(lat[k] >= 'A' && lat[k] <= 'Z') << "every word is capitalised";
        }
      }
      EXPECT_NE(lat.back(), ' ');
      // Arabic entries are in Arabic script only, without elongation marks.
      EXPECT_EQ(ar.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz()"),
                std::string::npos);
      EXPECT_EQ(ar.find("\u0640"), std::string::npos);
      EXPECT_EQ(ar.find("  "), std::string::npos);
    }
  }
}

}  // namespace
