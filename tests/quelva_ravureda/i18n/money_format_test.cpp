// Every money form in every interface language, and the audit's question
// whether a text is an amount written in one of them.

#include "quelva_ravureda/i18n/locale_format.h"

#include "quelva/core/number.h"
#include "quelva_ravureda/i18n/strings.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <limits>

namespace ravureda {
namespace {

using quelva::Number;

constexpr AppLocale kMoneyLocales[] = {AppLocale::ar, AppLocale::en, AppLocale::fr};

// One amount in one form; `en` and `fr` left empty read the same as `ar`.
struct MoneyCase {
  MoneyForm form;
  Number amount;
  const char16_t* symbol;
  const char16_t* ar;
  const char16_t* en = nullptr;
  const char16_t* fr = nullptr;

  [[nodiscard]] QString expected(AppLocale locale) const {
    const char16_t* text = locale == AppLocale::en && en ? en : locale == AppLocale::fr && fr ? fr : ar;
    return QString::fromUtf16(text);
  }
};

const Number kWhole(qint64(1500));
const Number kWholeReal(1500.0);

const MoneyCase kMoneyCases[] = {
    // The catalogue: the number as the platform sent it.
    {MoneyForm::productsTablePrice, qint64(1300), u"دج", u"1300دج"},
    {MoneyForm::productsTablePrice, 1299.5, u"DA", u"1299.5DA"},
    {MoneyForm::productsTablePrice, qint64(12300), u"", u"12300"},
    {MoneyForm::productEditorFinalPrice, 1300.0, u"DA", u"1300.0DA"},
    {MoneyForm::productEditorFinalPrice, qint64(-500), u"DA", u"\u200E-500DA"},
    {MoneyForm::productModifierPrice, qint64(0), u"DA", u"0 DA"},
    {MoneyForm::productModifierPrice, kWholeReal, u"", u"1500.0"},
    {MoneyForm::shippingMethodPrice, qint64(400), u"دج", u"400دج"},
    {MoneyForm::shippingMethodPrice, 350.5, u"", u"350.5"},
    {MoneyForm::importedProductPrice, kWhole, u"دج", u"1500 دج"},
    {MoneyForm::importedProductPrice, 99.9, u"درهم", u"99.9 درهم"},
    {MoneyForm::storeinoProductPrice, 1200.7, u"دج", u"1200 دج"},
    {MoneyForm::storeinoProductPrice, qint64(0), u"دج", u"0 دج"},
    {MoneyForm::analyticsProductPrice, kWhole, u" DZD", u"1500 DZD"},
    {MoneyForm::analyticsProductPrice, 2499.5, u" دج", u"2499.5 دج"},
    // The point of sale and its ticket.
    {MoneyForm::counterProductPrice, qint64(150), u"DA", u"150DA"},
    {MoneyForm::counterProductPrice, 25.25, u"DA", u"25.25DA"},
    {MoneyForm::counterCheckoutSubtotal, 325.25, u"DA", u"325DA"},
    {MoneyForm::counterCheckoutSubtotal, 325.5, u"DA", u"326DA"},
    {MoneyForm::counterCartSubtotal, 325.25, u"DA", u"325.25DA"},
    {MoneyForm::counterCartSubtotal, 300.0, u"DA", u"300.00DA"},
    {MoneyForm::counterLineTotal, 3750.0, u"دج", u"3750.00دج"},
    {MoneyForm::counterLineTotal, 0.25, u"", u"0.25"},
    {MoneyForm::ticketAmount, qint64(32100), u"DA", u"32100DA"},
    {MoneyForm::ticketAmount, 32100.0, u"DA", u"32100.0DA"},
    {MoneyForm::ticketAmount, 99.5, u"دج", u"99.5دج"},
    {MoneyForm::ticketLineTotal, 2500.0, u"DA", u"2500.00DA"},
    {MoneyForm::ticketLineTotal, -0.001, u"DA", u"0.00DA"},
    // Orders.
    {MoneyForm::ordersTableAmount, 2500.75, u"DA", u"2500.75 DA"},
    {MoneyForm::ordersTableAmount, 2500.0, u"DA", u"2500 DA"},
    {MoneyForm::ordersTableAmount, qint64(600), u"دج", u"600 دج"},
    {MoneyForm::ordersTableTotal, 2500.75, u"DA", u"2500 DA"},
    {MoneyForm::ordersTableTotal, -12.9, u"", u"\u200E-12"},
    {MoneyForm::orderFormItemsTotal, 215.0, u"", u"215.00"},
    {MoneyForm::orderFormItemsTotal, 12.346, u"", u"12.35"},
    {MoneyForm::orderFormAmount, qint64(13100), u"DA", u"13100 DA"},
    {MoneyForm::orderFormAmount, 600.0, u"", u"600.0"},
    {MoneyForm::carrierDialogTotal, 3500.5, u"دج", u"3500.50 دج"},
    {MoneyForm::carrierDialogTotal, qint64(3500), u"DA", u"3500.00 DA"},
    {MoneyForm::carrierBulkRowTotal, 2500.5, u"دج", u"2501 دج"},
    {MoneyForm::carrierBulkRowTotal, qint64(27100), u"DZD", u"27100 DZD"},
    {MoneyForm::zimouBulkRowTotal, 2500.75, u"دج", u"2500 دج"},
    {MoneyForm::carrierFinanceAmount, 1234.5, u"DZD", u"1235 DZD"},
    {MoneyForm::carrierFinanceAmount, -2.5, u"DZD", u"\u200E-3 DZD"},
    {MoneyForm::carrierFinanceAmount, 0.4, u"دج", u"0 دج"},
    // Wallet and account.
    {MoneyForm::walletAmount, 1500.4, u"", u"1500"},
    {MoneyForm::walletAmount, qint64(1234567), u"", u"1234567"},
    {MoneyForm::walletAmount, 999999.6, u"", u"1000000"},
    {MoneyForm::walletAmount, -0.4, u"", u"0"},
    {MoneyForm::walletAmount, qint64(-5), u"", u"\u200E-5"},
    {MoneyForm::walletBadgeBalance, qint64(2500000), u"", u"2.5M"},
    {MoneyForm::walletBadgeBalance, qint64(1000000), u"", u"1.0M"},
    {MoneyForm::walletBadgeBalance, qint64(999999), u"", u"999999"},
    {MoneyForm::walletBadgeBalance, 999999.6, u"", u"1000000"},
    {MoneyForm::walletBadgeBalance, qint64(-5), u"", u"\u200E-5"},
    {MoneyForm::profileBalance, 12450.75, u"DZD", u"12\u202F450\u00A0DZD", u"12,450\u00A0DZD", u"12\u202F450\u00A0DZD"},
    {MoneyForm::profileBalance, 950.75, u"DZD", u"950\u00A0DZD"},
    {MoneyForm::profileBalance, -1600.5, u"", u"\u200E-1\u202F600", u"\u200E-1,600", u"\u200E-1\u202F600"},
    {MoneyForm::topUpAmount, qint64(500), u"", u"500"},
    {MoneyForm::topUpAmount, 500.0, u"دينار جزائري", u"500.0 دينار جزائري"},
    // AI tools.
    {MoneyForm::aiPrice, 12.5, u"", u"13"},
    {MoneyForm::aiPrice, 12.4, u"", u"12"},
    {MoneyForm::aiPrice, -2.5, u"", u"\u200E-3"},
    {MoneyForm::aiPrice, qint64(1234567), u"", u"1234567"},
    {MoneyForm::aiPrice, 35.4, u"DZD", u"35 DZD"},
    {MoneyForm::aiPrice, std::numeric_limits<double>::quiet_NaN(), u"", u"0"},
    {MoneyForm::aiCharge, 12.5, u"", u"12.500"},
    {MoneyForm::aiCharge, qint64(12), u"", u"12.000"},
    // Figures: the language's currency form with the dinar's code, the
    // symbol given or not.
    {MoneyForm::financialFigure, qint64(604000), u"", u"DZD\u00A0604\u202F000,00", u"DZD604,000.00",
     u"604\u202F000,00\u00A0DZD"},
    {MoneyForm::financialFigure, -1234.5, u"دج", u"\u200E-DZD\u00A01\u202F234,50", u"\u200E-DZD1,234.50",
     u"\u200E-1\u202F234,50\u00A0DZD"},
    {MoneyForm::productReportAmount, qint64(0), u"", u"DZD\u00A00,00", u"DZD0.00", u"0,00\u00A0DZD"},
    {MoneyForm::productReportAmount, qint64(3000000000), u"", u"DZD\u00A03\u202F000\u202F000\u202F000,00",
     u"DZD3,000,000,000.00", u"3\u202F000\u202F000\u202F000,00\u00A0DZD"},
    // The statistics view's figure: "45,000" would read as 45 in French.
    {MoneyForm::statisticsFigure, qint64(45000), u"DZD", u"45\u202F000\u00A0DZD", u"45,000\u00A0DZD",
     u"45\u202F000\u00A0DZD"},
};

// The figures' form is the language's standard currency pattern in the
// CLDR data the system ships (Arabic as Algeria writes it: Latin digits),
// with the dinar's code for the sign.
TEST(MoneyForms, TheFiguresFollowTheLanguagesCurrencyPatternInCldr) {
  const QString cldr = QStringLiteral("/usr/share/unicode/cldr/common/main/");
  const struct {
    AppLocale locale;
    const char* file;
    const char16_t* number;  // 1234.5 as the language groups it
  } languages[] = {{AppLocale::en, "en.xml", u"1,234.50"},
                   {AppLocale::fr, "fr.xml", u"1\u202F234,50"},
                   {AppLocale::ar, "ar.xml", u"1\u202F234,50"}};
  for (const auto& language : languages) {
    QFile file(cldr + QString::fromLatin1(language.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString xml = QString::fromUtf8(file.readAll());
    const QRegularExpression latin(
        QStringLiteral("<currencyFormats numberSystem=\"latn\">.*?<currencyFormat type=\"standard\">\\s*"
                       "<pattern>([^<;]*)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = latin.match(xml);
    ASSERT_TRUE(found.hasMatch()) << language.file;
    QString expected = found.captured(1);
    expected.remove(QChar(0x200F)).remove(QChar(0x061C));  // bidirectional marks, the line's own concern
    expected.replace(QStringLiteral("#,##0.00"), QString::fromUtf16(language.number));
    expected.replace(QChar(0x00A4), QStringLiteral("DZD"));
    EXPECT_EQ(moneyText(language.locale, MoneyForm::financialFigure, 1234.5, QString()), expected) << language.file;
  }
}

TEST(MoneyForms, EachFormInEachLanguage) {
  for (const MoneyCase& c : kMoneyCases) {
    for (const AppLocale locale : kMoneyLocales) {
      const QString shown = moneyText(locale, c.form, c.amount, QString::fromUtf16(c.symbol));
      EXPECT_EQ(shown, c.expected(locale))
          << int(c.form) << " " << languageCode(locale).toStdString() << " " << c.amount.toText().toStdString()
          << ": " << shown.toStdString();
      // Latin digits in every language, as amounts are written in Algeria.
      EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}]")))) << shown.toStdString();
    }
  }
}

// A sign the place chooses stands in front of the figure, also in a
// right-to-left line: a left-to-right mark leads it, as it leads a negative
// amount.
TEST(MoneyForms, ASignChosenByThePlaceLeadsTheFigure) {
  EXPECT_EQ(signedMoneyText(MoneyForm::walletAmount, u'+', 1500.4), u"\u200E+1500");
  EXPECT_EQ(signedMoneyText(MoneyForm::walletAmount, u'-', 0.0), u"\u200E-0");
  EXPECT_EQ(signedMoneyText(MoneyForm::productsTablePrice, u'-', qint64(200), QStringLiteral("DA")), u"\u200E-200DA");
  EXPECT_TRUE(isRecognisedAmountText(signedMoneyText(MoneyForm::walletAmount, u'+', 1500.4), AppLocale::ar));
}

TEST(MoneyForms, AFigureGivenAsTextStaysAsItIs) {
  EXPECT_EQ(moneyTextAsGiven(MoneyForm::orderFormAmount, QStringLiteral("abc"), QStringLiteral("DA")), u"abc DA");
  EXPECT_EQ(moneyTextAsGiven(MoneyForm::orderFormAmount, QStringLiteral("1500.50"), QString()), u"1500.50");
  EXPECT_EQ(moneyTextAsGiven(MoneyForm::importedProductPrice, QStringLiteral("2 500,00"), QStringLiteral("€")),
            u"2 500,00 €");
  EXPECT_EQ(moneyTextAsGiven(MoneyForm::analyticsProductPrice, QStringLiteral("1500"), QStringLiteral(" دج")),
            u"1500 دج");
}

TEST(MoneyForms, TheAuditRecognisesEveryWrittenFormAndNothingElse) {
  for (const MoneyCase& c : kMoneyCases) {
    for (const AppLocale locale : kMoneyLocales) {
      const QString shown = moneyText(locale, c.form, c.amount, QString::fromUtf16(c.symbol));
      EXPECT_TRUE(isRecognisedAmountText(shown, locale))
          << languageCode(locale).toStdString() << " " << shown.toStdString();
    }
  }
  // As drawn: isolated, or with the marks of a right-to-left line.
  EXPECT_TRUE(isRecognisedAmountText(QStringLiteral("\u2068+1500\u2069"), AppLocale::ar));
  EXPECT_TRUE(isRecognisedAmountText(QStringLiteral("\u2066-200دج\u2069"), AppLocale::ar));
  EXPECT_TRUE(isRecognisedAmountText(QStringLiteral(" 2500 DA "), AppLocale::en));

  const struct {
    AppLocale locale;
    const char16_t* text;
  } strangers[] = {
      {AppLocale::ar, u"DZD\u00A0604.000,00"},  // Arabic grouped with "."
      {AppLocale::ar, u"DZD604\u202F000,00"},  // no blank after the code
      {AppLocale::ar, u"12.500,50 دج"},         // the same in the house form
      {AppLocale::ar, u"1500+"},                // the sign after the figure
      {AppLocale::ar, u"1500+ دج"},
      {AppLocale::en, u"27,100 DA"},            // grouped with a plain space before the symbol
      {AppLocale::en, u"DA 27100"},             // the symbol in front
      {AppLocale::en, u"DZD 12450"},
      {AppLocale::en, u"(DZD1,234.50)"},        // accounting brackets
      {AppLocale::fr, u"579 900,00 DZD"},       // plain spaces in a French grouped form
      {AppLocale::fr, u"12,500\u00A0DA"},       // another language's grouping
      {AppLocale::en, u"Total"},
      {AppLocale::en, u""},
      {AppLocale::en, u"\u2068\u2069"},
      {AppLocale::en, u"Sent: 1500 DA"},
  };
  for (const auto& s : strangers)
    EXPECT_FALSE(isRecognisedAmountText(QString::fromUtf16(s.text), s.locale))
        << QString::fromUtf16(s.text).toStdString();
}

}  // namespace
}  // namespace ravureda
