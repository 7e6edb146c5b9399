/*
 * Checks the rules for text typed into forms and the words shown when a rule is broken. Two
 * families are covered: the domain and slug validators, which take an optional value and the
 * tables, and the FieldCheck objects, which runFieldChecks applies in order to one value. In both,
 * an empty optional means the value passed and a text is the message to show. Tables of cases give
 * the value and the exact result, so a changed wording fails here just as a changed rule does. One
 * test changes the application's current locale and has to put it back.
 */
#include "quelva_ravureda/src/core/helpers/validators.h"

#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace ravureda {
namespace {

// Chooses the validator a case runs through, so both can share one table and one test body.
enum class Field { domain, slug };

struct ValidatorCase {
  const char* name;
  Field field;
  // None and an empty string are separate inputs. The domain rows try both, and both pass.
  std::optional<QString> value;
  bool passes;
};

// Makes GoogleTest print the case by its name when a test fails, not as raw bytes.
void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }

class ValidatorTest : public ::testing::TestWithParam<ValidatorCase> {};

// A refused domain and a refused slug get the same Arabic message, so one expected text serves
// both.
TEST_P(ValidatorTest, AcceptsOrGivesTheSlugMessage) {
  const ValidatorCase& c = GetParam();
  // The tables are built here and passed on, so the result does not depend on the locale the
  // application is set to.
  const auto ar = buildTranslationsSync(AppLocale::ar);
  const auto message = c.field == Field::domain ? domainValidator(c.value, *ar) : slugValidator(c.value, *ar);
  if (c.passes) {
    EXPECT_EQ(message, std::nullopt);
  } else {
    EXPECT_EQ(message, QStringLiteral("يجب أن يكون الرابط باللغة الإنجليزية ويحتوي فقط على حروف صغيرة وأرقام وشرطات"));
  }
}

// Empty values pass in both validators, so a field that must be filled needs a check of its own. A
// domain may be a single label such as localhost, but not hold a capital, a scheme, an empty label
// as in "shop..com", or a hyphen at its start. A slug must begin with a letter. The rows with a
// newline at the end make sure the whole text is matched: in many regular expressions "$" also
// matches just before a final line break, which would let "shop\n" through.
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

// The same kind of mistake is worded by whichever tables are passed in, without touching the
// current locale.
TEST(ValidatorMessage, FollowsTheLocaleOfTheTexts) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const auto fr = test_support::runTask(buildTranslations(AppLocale::fr));
  EXPECT_EQ(slugValidator(QStringLiteral("Shop"), *en),
            QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens"));
  EXPECT_EQ(domainValidator(QStringLiteral("Shop.com"), *fr),
            QStringLiteral("Doit être en anglais, minuscules, chiffres et tirets uniquement"));
}

// Covers the form without tables, which takes its words from the current locale of the
// application.
TEST(ValidatorMessage, DefaultsToTheCurrentLocale) {
  LocaleSettings& settings = LocaleSettings::instance();
  // The settings object is shared by the whole process, so the locale found here is kept and set
  // again at the end; otherwise later tests in the same run would start in French.
  const AppLocale before = settings.currentLocale();
  test_support::runTask(settings.setLocale(AppLocale::fr));
  // EXPECT and not ASSERT matters here: a mismatch lets the test go on to the line that restores
  // the locale, while ASSERT would leave the function first.
  EXPECT_EQ(slugValidator(QStringLiteral("1shop")),
            QStringLiteral("Doit être en anglais, minuscules, chiffres et tirets uniquement"));
  test_support::runTask(settings.setLocale(before));
}


// One check, one value and the message expected from the English tables.
struct FieldCheckCase {
  const char* name;
  // A factory, so the check is built when its test runs, and each row can give its own limit,
  // pattern or way of treating empty values.
  std::function<FieldCheck()> check;
  QString value;
  std::optional<QString> message;  // English; none: passes
};

// Same purpose as the printer above: the case's name stands in for the struct, whose std::function
// has no readable form.
void PrintTo(const FieldCheckCase& c, std::ostream* os) { *os << c.name; }

// The web address rows draw the widest set of limits. The scheme may be left out, as in "shop.dz",
// but ws and javascript are refused. A single label fails except localhost, and a top level of
// digits fails unless the host is an IP address. Ports 0 and 70000 are refused while 65535 passes.
// The long row has 16 characters before its 2068 letters, 2084 in all, and is refused for its
// length.
class FieldCheckTest : public ::testing::TestWithParam<FieldCheckCase> {};

TEST_P(FieldCheckTest, GivesTheEnglishMessageOrPasses) {
  const FieldCheckCase& c = GetParam();
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  // The check runs alone in its list, so the message can come from no other check.
  EXPECT_EQ(runFieldChecks({c.check()}, c.value, *en), c.message);
}

// Also the answer of checks that are not about presence. maxLengthCheck(3) on a single blank gives
// this text, although one character is within the limit, because blank values fail by default.
const QString kRequired = QStringLiteral("This field cannot be empty.");
// slugCheck and slugValidator share these words but differ on an empty value: slugCheck answers
// with the required message, slugValidator lets it pass.
const QString kSlugMessage =
    QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens");

// The rows for blank values show the three ways a check can treat them. By default the required
// message comes back; with failWithOwnMessage the check uses its own words, so two blanks under
// maxLengthCheck(3) are told the length rule although they are short enough; with pass the value
// is accepted. The number rows fix further edges: "inf" is not numeric, "+7" is an integer and
// "2.5" is not, and minCheck on "x" answers that the value must be numeric. A pattern has to cover
// the whole text, so one letter after a valid phone number fails it.
INSTANTIATE_TEST_SUITE_P(
    Checks, FieldCheckTest,
    ::testing::Values(
        FieldCheckCase{"required_blank_is_empty", [] { return requiredCheck(); }, QStringLiteral("  \t"), kRequired},
        FieldCheckCase{"required_text", [] { return requiredCheck(); }, QStringLiteral("a"), std::nullopt},
        FieldCheckCase{"max_length_fails_blank", [] { return maxLengthCheck(3); }, QStringLiteral(" "), kRequired},
        FieldCheckCase{"max_length_blank_in_its_own_words",
                       [] { return maxLengthCheck(3, EmptyValues::failWithOwnMessage); }, QStringLiteral("  "),
                       QStringLiteral("Value must have a length less than or equal to 3.")},
        FieldCheckCase{"min_length_blank_in_its_own_words",
                       [] { return minLengthCheck(2, EmptyValues::failWithOwnMessage); }, QString(),
                       QStringLiteral("Value must have a length greater than or equal to 2.")},
        FieldCheckCase{"numeric_blank_in_its_own_words", [] { return numericCheck(EmptyValues::failWithOwnMessage); },
                       QStringLiteral(" "), QStringLiteral("Value must be numeric.")},
        FieldCheckCase{"max_length_own_words_over", [] { return maxLengthCheck(3, EmptyValues::failWithOwnMessage); },
                       QStringLiteral("abcd"), QStringLiteral("Value must have a length less than or equal to 3.")},
        FieldCheckCase{"max_length_own_words_within",
                       [] { return maxLengthCheck(3, EmptyValues::failWithOwnMessage); }, QStringLiteral("abc"),
                       std::nullopt},
        FieldCheckCase{"max_length_lets_empty_pass", [] { return maxLengthCheck(3, EmptyValues::pass); }, {},
                       std::nullopt},
        FieldCheckCase{"max_length_over", [] { return maxLengthCheck(3); }, QStringLiteral("abcd"),
                       QStringLiteral("Value must have a length less than or equal to 3.")},
        FieldCheckCase{"min_length_under", [] { return minLengthCheck(2); }, QStringLiteral("a"),
                       QStringLiteral("Value must have a length greater than or equal to 2.")},
        FieldCheckCase{"numeric_real", [] { return numericCheck(); }, QStringLiteral(" -3.5 "), std::nullopt},
        FieldCheckCase{"numeric_words", [] { return numericCheck(); }, QStringLiteral("12a"),
                       QStringLiteral("Value must be numeric.")},
        FieldCheckCase{"numeric_inf", [] { return numericCheck(); }, QStringLiteral("inf"),
                       QStringLiteral("Value must be numeric.")},
        FieldCheckCase{"integer_real", [] { return integerCheck(); }, QStringLiteral("2.5"),
                       QStringLiteral("This field requires a valid integer.")},
        FieldCheckCase{"integer_signed", [] { return integerCheck(); }, QStringLiteral("+7"), std::nullopt},
        FieldCheckCase{"min_under", [] { return minCheck(0); }, QStringLiteral("-1"),
                       QStringLiteral("Value must be greater than or equal to 0.")},
        FieldCheckCase{"min_not_a_number", [] { return minCheck(0); }, QStringLiteral("x"),
                       QStringLiteral("Value must be numeric.")},
        FieldCheckCase{"max_over", [] { return maxCheck(100); }, QStringLiteral("100.5"),
                       QStringLiteral("Value must be less than or equal to 100.")},
        FieldCheckCase{"pattern_whole_text", [] { return patternCheck(QStringLiteral("0[5-7]\\d{8}")); },
                       QStringLiteral("0550123456x"), QStringLiteral("Value does not match the expected format.")},
        FieldCheckCase{"pattern_own_message",
                       [] { return patternCheck(QStringLiteral("\\d+"), QStringLiteral("Digits only")); },
                       QStringLiteral("a1"), QStringLiteral("Digits only")},
        FieldCheckCase{"url_https", [] { return urlCheck(); }, QStringLiteral("https://shop.example.dz/a"),
                       std::nullopt},
        FieldCheckCase{"url_other_scheme", [] { return urlCheck(); }, QStringLiteral("javascript:alert(1)"),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_https", [] { return webAddressCheck(); },
                       QStringLiteral("https://shop.example.dz/sale?x=1"), std::nullopt},
        FieldCheckCase{"web_address_without_scheme", [] { return webAddressCheck(); }, QStringLiteral("shop.dz"),
                       std::nullopt},
        FieldCheckCase{"web_address_ftp_ip_port", [] { return webAddressCheck(); },
                       QStringLiteral("ftp://192.168.1.20:21/files"), std::nullopt},
        FieldCheckCase{"web_address_localhost", [] { return webAddressCheck(); }, QStringLiteral("localhost:8080"),
                       std::nullopt},
        FieldCheckCase{"web_address_empty", [] { return webAddressCheck(); }, QString(), kRequired},
        FieldCheckCase{"web_address_single_label", [] { return webAddressCheck(); }, QStringLiteral("shop"),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_numeric_top_level", [] { return webAddressCheck(); }, QStringLiteral("shop.12"),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_other_scheme", [] { return webAddressCheck(); },
                       QStringLiteral("javascript://shop.dz"), QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_space_inside", [] { return webAddressCheck(); }, QStringLiteral("shop .dz"),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_blank_before", [] { return webAddressCheck(); }, QStringLiteral(" http://a.dz"),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_websocket_scheme", [] { return webAddressCheck(); }, QStringLiteral("ws://a.dz"),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_port_over_range", [] { return webAddressCheck(); },
                       QStringLiteral("https://a.dz:70000/x"), QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_port_zero", [] { return webAddressCheck(); }, QStringLiteral("a.dz:0"),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"web_address_highest_port", [] { return webAddressCheck(); }, QStringLiteral("a.dz:65535"),
                       std::nullopt},
        FieldCheckCase{"web_address_too_long", [] { return webAddressCheck(); },
                       QStringLiteral("https://shop.dz/") + QString(2068, u'a'),
                       QStringLiteral("This field requires a valid URL address.")},
        FieldCheckCase{"slug_letters_digit_hyphen", [] { return slugCheck(); }, QStringLiteral("a-1"), std::nullopt},
        FieldCheckCase{"slug_empty_is_required", [] { return slugCheck(); }, QString(), kRequired},
        FieldCheckCase{"slug_digit_first_refused", [] { return slugCheck(); }, QStringLiteral("1a"), kSlugMessage},
        FieldCheckCase{"slug_hyphen_first_refused", [] { return slugCheck(); }, QStringLiteral("-a"), kSlugMessage},
        FieldCheckCase{"slug_capital_refused", [] { return slugCheck(); }, QStringLiteral("A"), kSlugMessage},
        FieldCheckCase{"slug_underscore_refused", [] { return slugCheck(); }, QStringLiteral("a_b"), kSlugMessage},
        FieldCheckCase{"slug_blank_inside_refused", [] { return slugCheck(); }, QStringLiteral("a b"), kSlugMessage},
        FieldCheckCase{"email_with_blanks_around", [] { return emailCheck(); }, QStringLiteral(" amina@shop.dz "),
                       std::nullopt},
        FieldCheckCase{"email_empty_is_required", [] { return emailCheck(); }, QString(), kRequired},
        FieldCheckCase{"email_without_dotted_domain", [] { return emailCheck(); }, QStringLiteral("amina@shop"),
                       QStringLiteral("This field requires a valid email address.")},
        FieldCheckCase{"email_blank_inside", [] { return emailCheck(); }, QStringLiteral("amina b@shop.dz"),
                       QStringLiteral("This field requires a valid email address.")},
        FieldCheckCase{"email_two_ats", [] { return emailCheck(); }, QStringLiteral("a@b@shop.dz"),
                       QStringLiteral("This field requires a valid email address.")},
        FieldCheckCase{"uuid_upper_case", [] { return uuidCheck(); },
                       QStringLiteral("123E4567-E89B-12D3-A456-426614174000"), std::nullopt},
        FieldCheckCase{"uuid_short", [] { return uuidCheck(); }, QStringLiteral("123e4567-e89b-12d3-a456"),
                       QStringLiteral("Value must be a valid UUID.")}),
    [](const ::testing::TestParamInfo<FieldCheckCase>& info) { return std::string(info.param.name); });

// Only one message is given for a value, that of the earliest check that fails, so the order of
// the list decides what the user reads.
TEST(FieldChecksTest, TheFirstFailingCheckSpeaksInTheTablesLanguage) {
  // The order counts for "abc": it is not numeric and, with 3 characters, also over the limit of
  // 2, and the numeric message wins because that check stands first.
  const QList<FieldCheck> checks{requiredCheck(), numericCheck(), maxLengthCheck(2)};
  const auto ar = buildTranslationsSync(AppLocale::ar);
  const auto fr = test_support::runTask(buildTranslations(AppLocale::fr));
  EXPECT_EQ(runFieldChecks(checks, QStringLiteral(" "), *ar), QStringLiteral("هذا الحقل يجب ملؤه."));
  EXPECT_EQ(runFieldChecks(checks, QStringLiteral("abc"), *fr), QStringLiteral("La valeur doit être numérique."));
  // "123" gets past the first two checks, so the length message is reached; "12" below is exactly
  // at the limit and passes all three.
  EXPECT_EQ(runFieldChecks(checks, QStringLiteral("123"), *fr),
            QStringLiteral("La valeur doit avoir une longueur inférieure ou égale à 2."));
  EXPECT_EQ(runFieldChecks(checks, QStringLiteral("12"), *ar), std::nullopt);
}

}  // namespace
}  // namespace ravureda
