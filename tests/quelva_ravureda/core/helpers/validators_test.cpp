#include "quelva_ravureda/src/core/helpers/validators.h"

#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

enum class Field { domain, slug };

struct ValidatorCase {
  const char* name;
  Field field;
  std::optional<QString> value;
  bool passes;
};

void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }

class ValidatorTest : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(ValidatorTest, AcceptsOrGivesTheSlugMessage) {
  const ValidatorCase& c = GetParam();
  const auto ar = buildTranslationsSync(AppLocale::ar);
  const auto message = c.field == Field::domain ? domainValidator(c.value, *ar) : slugValidator(c.value, *ar);
  if (c.passes) {
    EXPECT_EQ(message, std::nullopt);
  } else {
    EXPECT_EQ(message, QStringLiteral("يجب أن يكون الرابط باللغة الإنجليزية ويحتوي فقط على حروف صغيرة وأرقام وشرطات"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Validators, ValidatorTest,
    ::testing::Values(
        ValidatorCase{"domain_plain", Field::domain, QStringLiteral("example.com"), true},
        ValidatorCase{"domain_subdomain", Field::domain, QStringLiteral("shop.example.com"), true},
        ValidatorCase{"domain_punycode", Field::domain, QStringLiteral("xn--mgbaa.com"), true},
        ValidatorCase{"domain_single_label", Field::domain, QStringLiteral("localhost"), true},
        ValidatorCase{"domain_empty", Field::domain, QString(), true},
        ValidatorCase{"domain_none", Field::domain, std::nullopt, true},
        ValidatorCase{"domain_capitals", Field::domain, QStringLiteral("Example.com"), false},
        ValidatorCase{"domain_empty_label", Field::domain, QStringLiteral("shop..com"), false},
        ValidatorCase{"domain_leading_hyphen", Field::domain, QStringLiteral("-shop.example.com"), false},
        ValidatorCase{"domain_scheme", Field::domain, QStringLiteral("https://example.com"), false},
        ValidatorCase{"domain_trailing_newline", Field::domain, QStringLiteral("example.com\n"), false},
        ValidatorCase{"slug_letters_digits_hyphen", Field::slug, QStringLiteral("shop-1"), true},
        ValidatorCase{"slug_empty", Field::slug, QString(), true},
        ValidatorCase{"slug_digit_first", Field::slug, QStringLiteral("1shop"), false},
        ValidatorCase{"slug_underscore", Field::slug, QStringLiteral("my_shop"), false},
        ValidatorCase{"slug_capital", Field::slug, QStringLiteral("Shop"), false},
        ValidatorCase{"slug_space", Field::slug, QStringLiteral("my shop"), false},
        ValidatorCase{"slug_trailing_newline", Field::slug, QStringLiteral("shop\n"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValidatorMessage, FollowsTheLocaleOfTheTexts) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const auto fr = test_support::runTask(buildTranslations(AppLocale::fr));
  EXPECT_EQ(slugValidator(QStringLiteral("Shop"), *en),
            QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens"));
  EXPECT_EQ(domainValidator(QStringLiteral("Shop.com"), *fr),
            QStringLiteral("Doit être en anglais, minuscules, chiffres et tirets uniquement"));
}

TEST(ValidatorMessage, DefaultsToTheCurrentLocale) {
  LocaleSettings& settings = LocaleSettings::instance();
  const AppLocale before = settings.currentLocale();
  test_support::runTask(settings.setLocale(AppLocale::fr));
  EXPECT_EQ(slugValidator(QStringLiteral("1shop")),
            QStringLiteral("Doit être en anglais, minuscules, chiffres et tirets uniquement"));
  test_support::runTask(settings.setLocale(before));
}

}  // namespace
}  // namespace ravureda
