#pragma once
// The small language in which a remote feature switch says on which
// platforms it is on: the names android, ios, web and macos joined by "!"
// (not, tightest), "*" (and) and "+" (or, loosest). No parentheses.

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace quelva {

// Which platform the program runs on. The desktop build is "macos" on the
// platform, on every desktop operating system.
struct PlatformRulesContext {
  bool isAndroid = false;
  bool isIOS = false;
  bool isWeb = false;
  bool isMacOS = false;

  [[nodiscard]] static PlatformRulesContext current() { return {false, false, false, true}; }
};
using FeatureRulesContext = PlatformRulesContext;

struct FeatureRulesVar;
struct FeatureRulesNot;
struct FeatureRulesAnd;
struct FeatureRulesOr;
using FeatureRulesExpr = std::variant<FeatureRulesVar, FeatureRulesNot, FeatureRulesAnd, FeatureRulesOr>;
using FeatureRulesExprPtr = std::shared_ptr<const FeatureRulesExpr>;

struct FeatureRulesVar {
  QString name;
};
struct FeatureRulesNot {
  FeatureRulesExprPtr expr;
};
// At least two operands, in source order; chains stay flat ("a*b*c" is one And).
struct FeatureRulesAnd {
  std::vector<FeatureRulesExprPtr> operands;
};
struct FeatureRulesOr {
  std::vector<FeatureRulesExprPtr> operands;
};

[[nodiscard]] bool eval(const FeatureRulesExpr& expr, const FeatureRulesContext& context);
// Without spaces or parentheses; parsing it gives the same tree back.
[[nodiscard]] QString toString(const FeatureRulesExpr& expr);
[[nodiscard]] bool operator==(const FeatureRulesExpr& a, const FeatureRulesExpr& b);

struct FeatureRulesParseOk {
  FeatureRulesExprPtr expr;
};
// Carries nothing: an unreadable rule only ever turns its feature off.
struct FeatureRulesParseError {};
using FeatureRulesParseResult = std::variant<FeatureRulesParseOk, FeatureRulesParseError>;

// The deepest tree a rule may give (a name alone is 1, each operator around it
// adds 1), as for the JSON the rules arrive in: a deeper rule is unreadable.
inline constexpr int kFeatureRulesMaxDepth = 256;

[[nodiscard]] FeatureRulesParseResult parseFeatureRules(const QString& rule);
// Blank is true; a parse error is false.
[[nodiscard]] bool evaluateFeatureRules(const QString& rule,
                                        const FeatureRulesContext& context = PlatformRulesContext::current());

}  // namespace quelva
