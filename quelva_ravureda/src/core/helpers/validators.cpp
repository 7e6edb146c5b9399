#include "quelva_ravureda/src/core/helpers/validators.h"

#include "quelva_ravureda/i18n/strings.h"

#include <QRegularExpression>

namespace ravureda {
namespace {

// Both fields share the slug's wording: a failing domain shows it too.
std::optional<QString> check(const std::optional<QString>& value, const QRegularExpression& pattern,
                             const Translations& texts) {
  if (!value || value->isEmpty()) return std::nullopt;
  if (pattern.match(*value).hasMatch()) return std::nullopt;
  return texts.app().stores().fields().slug().hint();
}

// "$" alone would also match before a final line break, letting "shop\n"
// through; the patterns must cover the whole text.
QString wholeText(const QString& pattern) { return QRegularExpression::anchoredPattern(pattern); }

const QRegularExpression& domainPattern() {
  static const QRegularExpression pattern(wholeText(QStringLiteral(
      R"(^(((?!-))(xn--|_)?[a-z0-9-]{0,61}[a-z0-9]{1,1}\.)*(xn--)?([a-z0-9][a-z0-9\-]{0,60}|[a-z0-9-]{1,30}\.[a-z]{2,})$)")));
  return pattern;
}

const QRegularExpression& slugPattern() {
  static const QRegularExpression pattern(wholeText(QStringLiteral("^[a-z]+[a-z0-9-]*$")));
  return pattern;
}

}  // namespace

std::optional<QString> domainValidator(const std::optional<QString>& value, const Translations& texts) {
  return check(value, domainPattern(), texts);
}

std::optional<QString> slugValidator(const std::optional<QString>& value, const Translations& texts) {
  return check(value, slugPattern(), texts);
}

std::optional<QString> domainValidator(const std::optional<QString>& value) {
  return domainValidator(value, LocaleSettings::instance().currentTranslations());
}

std::optional<QString> slugValidator(const std::optional<QString>& value) {
  return slugValidator(value, LocaleSettings::instance().currentTranslations());
}

}  // namespace ravureda
