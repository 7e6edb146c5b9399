/*
 * Builds the validator a form field calls with its text: it returns the message of the first
 * broken rule, or nothing when the text passes.
 */
#include "quelva_ravureda/src/auth/auth_field_rules.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"

#include <QRegularExpression>

namespace ravureda {

namespace {

// One "@", something before it and a dotted domain after it, no blanks.
bool looksLikeEmail(const QString& text) {
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral(R"([^\s@]+@[^\s@]+\.[^\s@]+)")));
  return pattern.match(text).hasMatch();
}

}  // namespace

FormTextField::Validator authFieldValidator(AuthFieldRules rules) {
  // The rules are copied into the validator, and the messages are looked up on each call, so they
  // follow the current language.
  return [rules](const QString& text) -> std::optional<QString> {
    const auto& texts = LocaleSettings::instance().currentTranslations().app().authForm().validation();
    if (text.isEmpty()) {
      if (rules.required) return texts.required();
      return std::nullopt;
    }
    if (rules.email && !looksLikeEmail(text)) return texts.invalidEmail();
    // Both limits are inclusive: with a minimum of 8, seven characters fail and eight pass. size()
    // counts UTF-16 units, so an emoji outside the basic plane counts as at least two.
    if (rules.minLength > 0 && text.size() < rules.minLength) return texts.minLength(QString::number(rules.minLength));
    if (rules.maxLength > 0 && text.size() > rules.maxLength) return texts.maxLength(QString::number(rules.maxLength));
    return std::nullopt;
  };
}

}  // namespace ravureda
