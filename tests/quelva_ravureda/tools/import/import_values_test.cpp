// The importers' value conversions: cuts that keep surrogate pairs whole,
// price texts, and colour previews.
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

TEST(CutUtf16, NeverSplitsASurrogatePair) {
  // An emoji whose two units are the 255th and 256th.
  const QString text = QString(254, u'a') + QStringLiteral("\U0001F600") + QStringLiteral("tail");
  // The high half of the emoji sits at index 254 and the low half at 255, so a plain cut at 255
  // units would end on a lone high half. The cut gives up one unit instead, leaving 254.
  const QString cut = cutUtf16(text, 255);
  EXPECT_EQ(cut.size(), 254);
  EXPECT_EQ(cut, QString(254, u'a'));
  EXPECT_TRUE(cut.isValidUtf16());
  // The pair fits whole one unit later; short texts come back unchanged.
  EXPECT_EQ(cutUtf16(text, 256), QString(254, u'a') + QStringLiteral("\U0001F600"));
  EXPECT_EQ(cutUtf16(QStringLiteral("short"), 255), QStringLiteral("short"));
  // With no pair at the edge the full limit is used, so 300 units come back as exactly 255.
  EXPECT_EQ(cutUtf16(QString(300, u'b'), 255).size(), 255);
}

struct NumberCase {
  const char* name;
  const char* text;
  quelva::Number expected;
  bool integer;
};

class ParseImportNumber : public ::testing::TestWithParam<NumberCase> {};

// The integer flag is checked apart from the value, so a rejected text has to give a whole zero
// and 1500.50 has to stay fractional.
TEST_P(ParseImportNumber, ReadsPlainNumbersAndGivesZeroForTheRest) {
  const NumberCase& c = GetParam();
  const quelva::Number n = parseImportNumber(QString::fromUtf8(c.text));
  EXPECT_EQ(n, c.expected);
  EXPECT_EQ(n.isInteger(), c.integer);
}

// The first field becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores and refuses duplicates.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseImportNumber,
    ::testing::Values(NumberCase{"Whole", "1500", qint64{1500}, true},
                      NumberCase{"BlanksAround", " 1500 ", qint64{1500}, true},
                      NumberCase{"Decimal", "1500.50", 1500.5, false},
                      NumberCase{"Negative", "-20", qint64{-20}, true},
                      NumberCase{"Empty", "", qint64{0}, true},
                      NumberCase{"ThousandsSeparator", "1,500", qint64{0}, true},
                      NumberCase{"Word", "abc", qint64{0}, true},
                      NumberCase{"NotANumber", "NaN", qint64{0}, true},
                      NumberCase{"Infinity", "Infinity", qint64{0}, true},
                      NumberCase{"HexLooking", "0x10", qint64{0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertHexColor, GivesOpaqueArgbForSixHexDigitsOnly) {
  // 4294901760 is 0xFFFF0000: alpha FF is put in front of the six digits.
  EXPECT_EQ(convertHexColor(QStringLiteral("#ff0000")), qint64{4294901760});
  EXPECT_EQ(convertHexColor(QStringLiteral("1A2B3C")), qint64{0xFF1A2B3C});
  EXPECT_EQ(convertHexColor(QStringLiteral("#1a2b3c")), qint64{0xFF1A2B3C});
  // A sign or blank followed by five digits is also six characters long, so checking the length
  // alone would let the last two through.
  for (const char* bad : {"red", "#FFF", "", "#", "##ff0000", "#ggggggg", "#gggggg", "#-12345", "# 12345"})
    EXPECT_EQ(convertHexColor(QString::fromLatin1(bad)), std::nullopt) << bad;
}

}  // namespace
}  // namespace ravureda
