#include "quelva/configs/feature_rules.h"

#include <optional>

namespace quelva {

namespace {

// Recursive descent over the trimmed text. Each rule returns nothing on a
// syntax error, which the caller turns into FeatureRulesParseError.
class Parser {
 public:
  explicit Parser(QStringView text) : text_(text) {}

  std::optional<FeatureRulesExprPtr> parseAll() {
    auto rule = parseRule();
    skipSpace();
    if (!rule || pos_ != text_.size()) return std::nullopt;
    return rule;
  }

 private:
  void skipSpace() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
  }
  bool take(QChar c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  template <typename Node, typename Next>
  std::optional<FeatureRulesExprPtr> parseList(QChar op, Next next) {
    auto first = (this->*next)();
    if (!first) return std::nullopt;
    std::vector<FeatureRulesExprPtr> operands{*first};
    while (take(op)) {
      auto operand = (this->*next)();
      if (!operand) return std::nullopt;
      operands.push_back(*operand);
    }
    if (operands.size() == 1) return operands.front();
    return std::make_shared<const FeatureRulesExpr>(Node{std::move(operands)});
  }

  std::optional<FeatureRulesExprPtr> parseRule() { return parseList<FeatureRulesOr>(u'+', &Parser::parseTerm); }
  std::optional<FeatureRulesExprPtr> parseTerm() { return parseList<FeatureRulesAnd>(u'*', &Parser::parseFactor); }

  std::optional<FeatureRulesExprPtr> parseFactor() {
    if (take(u'!')) {
      auto operand = parseFactor();
      if (!operand) return std::nullopt;
      return std::make_shared<const FeatureRulesExpr>(FeatureRulesNot{*operand});
    }
    skipSpace();
    for (const char* name : {"android", "ios", "web", "macos"}) {
      const QLatin1StringView word(name);
      if (text_.mid(pos_).startsWith(word)) {
        pos_ += word.size();
        return std::make_shared<const FeatureRulesExpr>(FeatureRulesVar{QString(word)});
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
    bool operator()(const FeatureRulesNot& node) const { return !eval(*node.expr, context); }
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

bool operator==(const FeatureRulesExpr& a, const FeatureRulesExpr& b) {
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
  const QString trimmed = rule.trimmed();
  if (trimmed.isEmpty()) return FeatureRulesParseError{};
  // A fresh parser for every rule: it keeps no state between calls.
  Parser parser(trimmed);
  if (auto expr = parser.parseAll()) return FeatureRulesParseOk{*expr};
  return FeatureRulesParseError{};
}

bool evaluateFeatureRules(const QString& rule, const FeatureRulesContext& context) {
  const QString trimmed = rule.trimmed();
  if (trimmed.isEmpty()) return true;
  const FeatureRulesParseResult parsed = parseFeatureRules(trimmed);
  if (const auto* ok = std::get_if<FeatureRulesParseOk>(&parsed)) return eval(*ok->expr, context);
  return false;
}

}  // namespace quelva
