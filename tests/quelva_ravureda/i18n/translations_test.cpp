/*
 * Checks the generated text tree against data files and known texts: its shape, its fallbacks, its
 * lazily made groups and its translations. The structural cases read the flat lists
 * translationGroups() and translationMembers(), while the others walk the accessors from a root
 * object per language. Arabic is the base that the other roots stand on, so a text missing in
 * English is answered in Arabic. The counts and the reviewed keys are kept outside the tree, so
 * adding or removing texts means updating them as well.
 */
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_email_verification_banner.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/translation_catalog.h"
#include "tests/quelva_ravureda/i18n/test_i18n_data.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <typeinfo>

namespace ravureda {
namespace {

// The part before the first dot: "app.general.import" gives "app". A path without a dot, the
// namespace's own group, makes find() return npos, and substr then keeps the whole path.
std::string ns(const char* path) {
  const std::string p(path);
  return p.substr(0, p.find('.'));
}

// Groups per namespace, the namespace itself included; the tree holds every
// one of these namespaces with that many groups in full.
TEST(TranslationTree, NamespacesHoldTheirNumberOfGroups) {
  std::map<std::string, int> groups;
  for (const auto& g : translationGroups()) ++groups[ns(g.path)];
  const std::map<std::string, int> expected{
      {"app", 227}, {"appBarActions", 4}, {"createOrUpdateOrderForm", 18}, {"dispatcher", 5},
      {"filterBuilder", 7}, {"g", 2}, {"googleSheetsView", 4}, {"imageLandingPageGen", 12},
      {"imagePromptWizard", 7}, {"integrations", 21}, {"leaderboard", 3},
      {"merchantStoreProductsCreateView", 25}, {"ordersDistributionMap", 12}, {"ordersFilters", 3}, {"ordersView", 39},
      {"partnersProgram", 9}, {"paymentMethodDialog", 5}, {"productLandingPage", 5},
      {"productLandingPageWizard", 9}, {"productsView", 20}, {"recordPickers", 1}, {"resourceFilter", 2}, {"settingsView", 40}, {"shippingPrices", 4},
      {"state", 1}, {"statusBar", 5}, {"templateEditor", 1}, {"templates", 4}, {"voiceGen", 10},
      {"yalidine", 8}, {"zrexpress", 13}};
  int total = 0;
  for (const auto& [_, count] : expected) total += count;
  // The loop below visits just the namespaces that the tree has, so one that is missing altogether
  // shows up here and in the total, which adds up to 526 groups.
  EXPECT_EQ(groups.size(), expected.size());
  EXPECT_EQ(translationGroups().size(), static_cast<std::size_t>(total));
  for (const auto& [name, count] : groups) {
    // Must stop the test before at(), which would throw for a name that is not in the map.
    ASSERT_TRUE(expected.count(name)) << "unknown namespace " << name;
    EXPECT_EQ(count, expected.at(name)) << name;
  }
}

TEST(TranslationTree, EveryGroupHoldsItsTextsInEveryLocale) {
  const auto expected = i18n_test::readDataFile("group_text_counts.json");
  const auto fallbacks = i18n_test::readDataFile("english_uses_arabic.json");
  std::map<std::string, int> englishGaps;
  for (const auto& key : fallbacks) {
    const std::string k = key.get<std::string>();
    // Cut at the last dot, since the group is everything before the text's own key:
    // app.general.selectedCurrency.name counts as one gap of app.general.selectedCurrency.
    ++englishGaps[k.substr(0, k.rfind('.'))];
  }
  std::map<std::string, const TranslationGroupInfo*> byPath;
  for (const auto& g : translationGroups()) byPath[g.path] = &g;
  for (const auto& [path, count] : expected.items()) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(byPath.count(path));
    // Safe to dereference only after the ASSERT above, as operator[] would add a null pointer for
    // an unknown path.
    const auto& g = *byPath[path];
    EXPECT_EQ(g.members, count.get<int>());
    EXPECT_EQ(g.defined[0], g.members) << "ar";
    // `defined` is indexed ar, en, fr. Only English may have gaps, and exactly the listed ones: a
    // group of 5 texts with 1 listed must define 4. For a group without gaps, operator[] adds and
    // returns 0.
    EXPECT_EQ(g.defined[1], g.members - englishGaps[path]) << "en";
    EXPECT_EQ(g.defined[2], g.members) << "fr";
  }
}

// The number is the same in each language, but the sign and the spacing around it come from the
// table: Arabic has its own percent sign and French puts a space before it.
TEST(TranslationTree, ATextBuiltFromValuesFormatsInEveryLocale) {
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  EXPECT_EQ(ar.app().desktopUpdate().progress(46), u"46٪");
  EXPECT_EQ(en.app().desktopUpdate().progress(46), u"46%");
  EXPECT_EQ(fr.app().desktopUpdate().progress(46), u"46 %");
  // Two values, in the order each language puts them.
  EXPECT_EQ(fr.app().general().import().importedProducts(3, 10), u"3 sur 10 produits importés");
  EXPECT_EQ(ar.app().general().import().confirmSelectionCount(4), u"4 تأكيد اختيار");
  // A value that holds braces is not read again as a marker.
  EXPECT_EQ(en.app().emailVerificationBanner().emailVerificationFailed("{error}"),
            u"Email verification failed: {error}");
  EXPECT_EQ(en.app().emailVerificationBanner().emailVerificationFailed("unknown"),
            u"Email verification failed: unknown");
}

TEST(TranslationTree, ATextEnglishLeavesOutIsTheArabicOne) {
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  EXPECT_EQ(en.app().general().selectedCurrency().name(), u"دينار جزائري");
  EXPECT_EQ(en.app().general().selectedCurrency().name(), ar.app().general().selectedCurrency().name());
  EXPECT_EQ(fr.app().general().selectedCurrency().name(), u"Dinar algérien");
  // The same group, deeper down, still answers in English where English speaks.
  EXPECT_EQ(en.app().general().selectedCurrency().label(), u"DZD");
  // Shows that the English "DZD" above is a text of its own and not the Arabic one falling
  // through.
  EXPECT_EQ(ar.app().general().selectedCurrency().label(), u"دج");
}

TEST(TranslationTree, GroupsAreCreatedOnFirstReadAndKeptPerRoot) {
  const Translations first;
  const Translations second;
  // Building a root creates no groups; the first call of an accessor does, even on a const root.
  EXPECT_EQ(first.createdGroupCount(), 0);
  const auto& app = first.app();
  EXPECT_EQ(&app, &first.app());
  EXPECT_NE(&app, &second.app());
  // The count covers direct children made so far, for this root alone: reading second.app() did
  // not raise it, and app itself still has 0 because none of its groups has been read.
  EXPECT_EQ(first.createdGroupCount(), 1);
  EXPECT_EQ(app.createdGroupCount(), 0);
  // One path starts from the kept reference and the other from the root; both must end at the same
  // object, so references to groups stay usable while the root lives.
  EXPECT_EQ(&app.general().import(), &first.app().general().import());
  EXPECT_EQ(&app.general().root(), &first);
}

TEST(TranslationTree, AnEnglishRootOnlyCreatesEnglishGroups) {
  const Translations ar;
  const TranslationsEn en;
  const auto& enGroup = en.app().general().import().navigation();
  const auto& arGroup = ar.app().general().import().navigation();
  // typeid on a reference to a polymorphic object gives its real class, so this tells an English
  // group from an Arabic one even where both are reached through the same base type.
  EXPECT_NE(typeid(enGroup), typeid(arGroup));
  EXPECT_EQ(&enGroup.root(), &en);
  EXPECT_EQ(enGroup.next(), u"Next");
  EXPECT_EQ(arGroup.next(), u"التالي");
  EXPECT_EQ(en.locale(), AppLocale::en);
}

// A text that reads in Arabic or French the same as in English was most likely
// never translated; the few that are meant to (names, codes, units, words that
// French shares with English) are listed, and a listed text that differs fails
// too, so the list stays true.
TEST(TranslationTree, ArabicAndFrenchTextsDifferFromEnglishUnlessReviewed) {
  const auto reviewed = i18n_test::readDataFile("same_as_english.json");
  std::set<std::string> same[2];
  for (const auto& k : reviewed["ar"]) same[0].insert(k.get<std::string>());
  for (const auto& k : reviewed["fr"]) same[1].insert(k.get<std::string>());
  const TranslationsEn en;
  const Translations ar;
  const TranslationsFr fr;
  const Translations* roots[2] = {&ar, &fr};
  // Collects the listed keys that were really compared, so that stale entries can be found after
  // the loop.
  std::set<std::string> seen[2];
  for (const auto& m : translationMembers()) {
    if (m.kind != TranslationMemberKind::text) continue;
    const std::string key = std::string(m.group) + "." + m.key;
    const QString english = definedText(en, m.id);
    if (english.isNull()) continue;  // English shows the Arabic text
    for (int i = 0; i < 2; ++i) {
      // definedText() gives a null string where the language has no text of its own, so a fallback
      // is not mistaken for an equal translation.
      const bool equal = definedText(*roots[i], m.id) == english;
      const bool listed = same[i].count(key) > 0;
      if (listed) seen[i].insert(key);
      // Compares two flags, so it fails both ways: an equal text that is not listed, and a listed
      // text that differs.
      EXPECT_EQ(equal, listed) << (i ? "fr " : "ar ") << key << ": " << english.toStdString();
    }
  }
  // A listed key that no longer exists, or that English leaves out, was never reached above and
  // would otherwise stay in the list unnoticed.
  for (int i = 0; i < 2; ++i)
    for (const auto& k : same[i]) EXPECT_TRUE(seen[i].count(k)) << "no such text: " << k;
}

}  // namespace
}  // namespace ravureda
