/*
 * Checks the small rule language that decides whether a feature is on: platform names joined by
 * "+" for or, "*" for and, "!" for not. Parsing gives either a tree or an error, evaluation turns
 * a rule straight into a yes or no, and toString() writes a tree back as a rule. The tests cover
 * the grammar, the shape of the trees, a caller-supplied platform context and the limit on nesting
 * depth.
 */
#include "quelva/configs/feature_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quelva;

struct RuleCase {
  const char* name;
  const char* rule;
  bool expected;
};

class FeatureRuleCases : public testing::TestWithParam<RuleCase> {};

TEST_P(FeatureRuleCases, EvaluatesOnTheDesktop) {
  // No context is passed, so the default one applies, in which macos is the name that holds.
  EXPECT_EQ(evaluateFeatureRules(QString::fromUtf8(GetParam().rule)), GetParam().expected) << GetParam().rule;
}

// A rule that cannot be parsed is false, even when it mentions macos: "macos +" and "ios || macos"
// both turn the feature off. Blank text is the exception and means on.
INSTANTIATE_TEST_SUITE_P(
    Rules, FeatureRuleCases,
    testing::Values(RuleCase{"Macos", "macos", true},
                    RuleCase{"NotMacos", "!macos", false},
                    RuleCase{"NotNotMacos", "!!macos", true},
                    RuleCase{"OrWithoutSpaces", "android+macos", true},
                    RuleCase{"OrWithSpaces", "  android \t+\n macos ", true},
                    RuleCase{"ThreeWayOr", "ios + web + macos", true},
                    RuleCase{"And", "ios * macos", false},
                    RuleCase{"NotIosAndNotWeb", "!ios*!web", true},
                    RuleCase{"AndBindsTighterThanOr", "android + ios * macos", false},
                    RuleCase{"Blank", "", true},
                    RuleCase{"SpacesOnly", "   ", true},
                    RuleCase{"CapitalLetter", "macOS", false},
                    RuleCase{"Parentheses", "(macos)", false},
                    RuleCase{"TrailingOperator", "macos +", false},
                    RuleCase{"TwoNamesSideBySide", "web macos", false},
                    RuleCase{"NamesRunTogether", "iosmacos", false},
                    RuleCase{"OtherName", "linux", false},
                    RuleCase{"OtherOperator", "ios || macos", false},
                    RuleCase{"MissingOperand", "* macos", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeatureRules, TreesAreFlatAndTheirTextReadsBack) {
  // The rules are written without spaces because toString() adds none, which lets its output be
  // compared with the input. "!!ios" must come back with both signs, so a double negation is not
  // simplified.
  for (const char* rule : {"android+ios*macos*!web+!!ios", "macos", "!ios*!web"}) {
    const auto parsed = parseFeatureRules(QString::fromUtf8(rule));
    ASSERT_TRUE(std::holds_alternative<FeatureRulesParseOk>(parsed)) << rule;
    // This reference points into the tree held by parsed, so parsed must stay alive while it is
    // used.
    const auto& expr = *std::get<FeatureRulesParseOk>(parsed).expr;
    const QString text = toString(expr);
    EXPECT_EQ(text.toStdString(), rule);
    const auto again = parseFeatureRules(text);
    ASSERT_TRUE(std::holds_alternative<FeatureRulesParseOk>(again));
    EXPECT_TRUE(*std::get<FeatureRulesParseOk>(again).expr == expr);
  }
  const auto chain = parseFeatureRules("web + ios + macos");
  const auto& top = std::get<FeatureRulesOr>(*std::get<FeatureRulesParseOk>(chain).expr);
  // Three names joined by "+" give one node with three operands, not an or inside an or.
  EXPECT_EQ(top.operands.size(), 3u);
  // Blank text has no tree and is a parse error, although evaluating it gives true. Code that
  // calls the parser directly has to treat blank rules separately.
  EXPECT_TRUE(std::holds_alternative<FeatureRulesParseError>(parseFeatureRules("  ")));
}

TEST(FeatureRules, ContextDecidesTheNames) {
  // The flags are positional. Only the first is set, and the two rules below show that it makes
  // android true and leaves macos false.
  const PlatformRulesContext android{true, false, false, false};
  EXPECT_TRUE(evaluateFeatureRules("android*!macos", android));
  EXPECT_FALSE(evaluateFeatureRules("macos", android));
}

TEST(FeatureRules, RulesNestedDeeperThanTheBoundAreUnreadable) {
  const auto nots = [](qsizetype count, const char* rest) { return QString(count, u'!') + QString::fromUtf8(rest); };
  struct DepthCase {
    QString rule;
    bool readable;
    bool expected;
  };
  // The refused rows are chosen so that the answer shows the refusal. 256 signs before macos are
  // an even run and would give true, and in the "ios+macos" row with 255 signs both sides would be
  // true, so false can only come from the rule being unreadable.
  const DepthCase cases[] = {
      // A name under 255 "!" is 256 deep, the deepest readable; an odd run negates.
      {nots(kFeatureRulesMaxDepth - 1, "macos"), true, false},
      {nots(kFeatureRulesMaxDepth - 2, "macos"), true, true},
      {nots(kFeatureRulesMaxDepth, "macos"), false, false},
      // The "or" above the run is one more level.
      {nots(kFeatureRulesMaxDepth - 1, "ios+macos"), false, false},
      {nots(kFeatureRulesMaxDepth - 2, "ios+macos"), true, true},
      // What a hostile configuration sends: refused, not followed down.
      {nots(10'000, "macos"), false, false},
      {nots(1'000'000, "macos") + QStringLiteral("+macos"), false, false},
  };
  for (const DepthCase& c : cases) {
    const auto parsed = parseFeatureRules(c.rule);
    // Prints the length and not the rule, which can be over a million characters long.
    EXPECT_EQ(std::holds_alternative<FeatureRulesParseOk>(parsed), c.readable) << c.rule.size();
    EXPECT_EQ(evaluateFeatureRules(c.rule), c.expected) << c.rule.size();
    // Only readable rules have a tree to write back, so this also shows that toString() handles
    // the deepest one allowed.
    if (const auto* ok = std::get_if<FeatureRulesParseOk>(&parsed)) {
      EXPECT_EQ(toString(*ok->expr), c.rule);
    }
  }
}

}  // namespace
