/*
 * Parses a platform rule into an immutable shared tree, evaluates it against platform flags, and
 * can print or compare it. evaluateFeatureRules runs the whole path: trim, parse, eval. In the
 * parser each level calls the next tighter one, parseRule to parseTerm to parseFactor, so
 * precedence follows from the call order. Those levels share pos_, which only moves forward.
 */
#include "quelva/configs/feature_rules.h"

#include <algorithm>
#include <optional>

namespace quelva {

namespace {

// Recursive descent over the trimmed text; the only nesting the language has
// is a run of "!", read in a loop, so the descent is three calls deep for any
// rule. Each rule returns nothing on a syntax error or a rule nested deeper
// than kFeatureRulesMaxDepth, which the caller turns into
// FeatureRulesParseError.
class Parser {
 public:
  // Keeps a view and no copy, so the string must outlive the parser.
  explicit Parser(QStringView text) : text_(text) {}

  std::optional<FeatureRulesExprPtr> parseAll() {
    auto rule = parseRule();
    skipSpace();
    // Leftover text is an error: "ios web" stops before "web". Depth is checked again here because
    // lists add levels above the "!" run: 255 "!" before "ios" give 256 and pass, but adding
    // "+web" gives 257 and fails.
    if (!rule || pos_ != text_.size() || rule->depth > kFeatureRulesMaxDepth) return std::nullopt;
    return rule->expr;
  }

 private:
  // Carries the depth beside the node, so the limit is checked without walking the tree.
  struct Parsed {
    FeatureRulesExprPtr expr;
    int depth;
  };

  void skipSpace() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
  }
  // Leading spaces stay consumed even when c does not follow.
  bool take(QChar c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Reads operands of the tighter level separated by op. For "android+ios*web" the term level
  // returns a name of depth 1 and an And of depth 2, and the rule level wraps them in an Or of
  // depth 3. A trailing operator, as in "ios+", fails because no operand follows.
  template <typename Node, typename Next>
  std::optional<Parsed> parseList(QChar op, Next next) {
    auto first = (this->*next)();
    if (!first) return std::nullopt;
    int deepest = first->depth;
    std::vector<FeatureRulesExprPtr> operands{first->expr};
    while (take(op)) {
      auto operand = (this->*next)();
      if (!operand) return std::nullopt;
      deepest = std::max(deepest, operand->depth);
      operands.push_back(operand->expr);
    }
    // A single operand passes through unwrapped, which keeps the rule that And and Or have at
    // least two.
    if (operands.size() == 1) return first;
    return Parsed{std::make_shared<const FeatureRulesExpr>(Node{std::move(operands)}), deepest + 1};
  }

  std::optional<Parsed> parseRule() { return parseList<FeatureRulesOr>(u'+', &Parser::parseTerm); }
  std::optional<Parsed> parseTerm() { return parseList<FeatureRulesAnd>(u'*', &Parser::parseFactor); }

  std::optional<Parsed> parseFactor() {
    int nots = 0;
    while (take(u'!')) {
      // Refused before any node is built: a long run costs neither memory nor stack.
      if (++nots >= kFeatureRulesMaxDepth) return std::nullopt;
    }
    skipSpace();
    // Matches a case-sensitive prefix without looking for a word end. In "iosx" the name "ios" is
    // taken and the remaining "x" makes parseAll fail. No name is a prefix of another, so their
    // order does not matter.
    for (const char* name : {"android", "ios", "web", "macos"}) {
      const QLatin1StringView word(name);
      if (text_.mid(pos_).startsWith(word)) {
        pos_ += word.size();
        FeatureRulesExprPtr expr = std::make_shared<const FeatureRulesExpr>(FeatureRulesVar{QString(word)});
        for (int i = 0; i < nots; ++i) expr = std::make_shared<const FeatureRulesExpr>(FeatureRulesNot{expr});
        return Parsed{expr, nots + 1};
      }
    }
    return std::nullopt;
  }

  QStringView text_;
  qsizetype pos_ = 0;
};

}  // namespace

bool eval(const FeatureRulesExpr& expr, const FeatureRulesContext& context) {
  struct Visitor {
    const FeatureRulesContext& context;
    bool operator()(const FeatureRulesVar& var) const {
      if (var.name == u"android") return context.isAndroid;
      if (var.name == u"ios") return context.isIOS;
      if (var.name == u"web") return context.isWeb;
      if (var.name == u"macos") return context.isMacOS;
      return false;
    }
    bool operator()(const FeatureRulesNot& node) const {
      // A run of "!" is walked in a loop, not a call for each.
      bool negate = true;
      const FeatureRulesExpr* inner = node.expr.get();
      // For "!!!ios" negate goes true, false, true, and the comparison below then inverts the
      // value of "ios". An even run leaves the value as it is.
      while (const auto* next = std::get_if<FeatureRulesNot>(inner)) {
        negate = !negate;
        inner = next->expr.get();
      }
      return eval(*inner, context) != negate;
    }
    bool operator()(const FeatureRulesAnd& node) const {
      for (const auto& operand : node.operands)
        if (!eval(*operand, context)) return false;
      return true;
    }
    bool operator()(const FeatureRulesOr& node) const {
      for (const auto& operand : node.operands)
        if (eval(*operand, context)) return true;
      return false;
    }
  };
  return std::visit(Visitor{context}, expr);
}

// Brackets are not needed for a parsed tree, since Or can hold And but never the reverse, and Not
// holds only a name or another Not.
QString toString(const FeatureRulesExpr& expr) {
  struct Visitor {
    static QString join(const std::vector<FeatureRulesExprPtr>& operands, QChar op) {
      QString text;
      for (const auto& operand : operands) {
        if (!text.isEmpty()) text += op;
        text += toString(*operand);
      }
      return text;
    }
    QString operator()(const FeatureRulesVar& var) const { return var.name; }
    QString operator()(const FeatureRulesNot& node) const { return u'!' + toString(*node.expr); }
    QString operator()(const FeatureRulesAnd& node) const { return join(node.operands, u'*'); }
    QString operator()(const FeatureRulesOr& node) const { return join(node.operands, u'+'); }
  };
  return std::visit(Visitor{}, expr);
}

// Compares content through the pointers, and operand order counts: "ios+web" differs from
// "web+ios".
bool operator==(const FeatureRulesExpr& a, const FeatureRulesExpr& b) {
  // With equal indexes, the std::get calls on b below cannot throw.
  if (a.index() != b.index()) return false;
  auto sameList = [](const std::vector<FeatureRulesExprPtr>& x, const std::vector<FeatureRulesExprPtr>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (!(*x[i] == *y[i])) return false;
    return true;
  };
  if (auto var = std::get_if<FeatureRulesVar>(&a)) return var->name == std::get<FeatureRulesVar>(b).name;
  if (auto node = std::get_if<FeatureRulesNot>(&a)) return *node->expr == *std::get<FeatureRulesNot>(b).expr;
  if (auto node = std::get_if<FeatureRulesAnd>(&a)) return sameList(node->operands, std::get<FeatureRulesAnd>(b).operands);
  return sameList(std::get<FeatureRulesOr>(a).operands, std::get<FeatureRulesOr>(b).operands);
}

FeatureRulesParseResult parseFeatureRules(const QString& rule) {
  // This local owns the text that the parser views. The tree holds its own copies of the names, so
  // the result can outlive it.
  const QString trimmed = rule.trimmed();
  if (trimmed.isEmpty()) return FeatureRulesParseError{};
  // A fresh parser for every rule: it keeps no state between calls.
  Parser parser(trimmed);
  if (auto expr = parser.parseAll()) return FeatureRulesParseOk{*expr};
  return FeatureRulesParseError{};
}

bool evaluateFeatureRules(const QString& rule, const FeatureRulesContext& context) {
  const QString trimmed = rule.trimmed();
  // Blank must be caught before parsing, because parseFeatureRules reports it as an error, which
  // would turn the feature off.
  if (trimmed.isEmpty()) return true;
  const FeatureRulesParseResult parsed = parseFeatureRules(trimmed);
  if (const auto* ok = std::get_if<FeatureRulesParseOk>(&parsed)) return eval(*ok->expr, context);
  return false;
}

}  // namespace quelva
