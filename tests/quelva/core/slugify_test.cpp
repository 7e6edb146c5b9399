/*
 * Runs a table of texts through quelva::slugify and compares each result with the slug its row
 * expects, character for character. The row's name becomes the suffix of the generated test, so a
 * failing text is identified in the test report.
 */
#include "quelva/core/slugify.h"

#include <gtest/gtest.h>

namespace {

// The name must be unique in the table and hold only letters, digits and underscores, as gtest
// requires of the names given to parameterised tests.
struct SlugCase {
  const char* name;
  QString text;
  QString slug;
};

class SlugifyTest : public ::testing::TestWithParam<SlugCase> {};

TEST_P(SlugifyTest, MakesTheSlug) { EXPECT_EQ(quelva::slugify(GetParam().text), GetParam().slug); }

INSTANTIATE_TEST_SUITE_P(
    Texts, SlugifyTest,
    ::testing::Values(
        SlugCase{"DigitsDropped", QStringLiteral("Hello World 2024"), QStringLiteral("hello-world")},
        SlugCase{"DashesUnderscoresAndOuterBlanks", QStringLiteral("  --Summer_Sale--  "), QStringLiteral("summer-sale")},
        SlugCase{"OnlyDigits", QStringLiteral("2024"), QString()},
        SlugCase{"ArabicWordsJoined", QStringLiteral("متجر  الجزائر"), QStringLiteral("متجر-الجزائر")},
        // Short-vowel marks sit outside the kept Arabic range; Arabic-Indic digits are kept.
        SlugCase{"ArabicMarksDroppedIndicDigitsKept", QStringLiteral("مَتجر ١٢"), QStringLiteral("متجر-١٢")},
        SlugCase{"AccentsAndPunctuationDropped", QStringLiteral("Café, Crème!"), QStringLiteral("caf-crme")},
        SlugCase{"PunctuationBetweenBlanksIsOneRun", QStringLiteral("a . b"), QStringLiteral("a-b")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
