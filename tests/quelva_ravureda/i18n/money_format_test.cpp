// One written form of money per language, and the printed ticket's own form.

#include "quelva_ravureda/i18n/locale_format.h"

#include "quelva/core/number.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

const QString kDinar = QStringLiteral("دج");
constexpr QChar kNoBreakSpace(0x00A0);

TEST(MoneyFormat, EachLanguageGroupsAndPlacesTheSymbolAfterTheAmount) {
  const struct {
    AppLocale locale;
    double amount;
    QString expected;
  } cases[] = {
      {AppLocale::en, 27100, QStringLiteral("27,100") + kNoBreakSpace + kDinar},
      {AppLocale::en, 12500.0, QStringLiteral("12,500") + kNoBreakSpace + kDinar},
      {AppLocale::en, 32100.5, QStringLiteral("32,100.50") + kNoBreakSpace + kDinar},
      {AppLocale::en, 99.999, QStringLiteral("100") + kNoBreakSpace + kDinar},
      {AppLocale::en, -600, QStringLiteral("-600") + kNoBreakSpace + kDinar},
      {AppLocale::fr, 12450, QStringLiteral("12\u202F450") + kNoBreakSpace + kDinar},
      {AppLocale::fr, 18500.25, QStringLiteral("18\u202F500,25") + kNoBreakSpace + kDinar},
      {AppLocale::ar, 12500, QStringLiteral("12\u202F500") + kNoBreakSpace + kDinar},
      {AppLocale::ar, 1234567, QStringLiteral("1\u202F234\u202F567") + kNoBreakSpace + kDinar},
      {AppLocale::ar, 0, QStringLiteral("0") + kNoBreakSpace + kDinar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(formatMoney(c.locale, c.amount, kDinar), c.expected) << formatMoney(c.locale, c.amount, kDinar).toStdString();
  }
  // A store without a selected currency shows the amount alone.
  EXPECT_EQ(formatMoney(AppLocale::en, 1500, QString()), u"1,500");
  // Latin digits in Arabic, as written in Algeria.
  EXPECT_FALSE(formatMoney(AppLocale::ar, 1234567.5, kDinar).contains(QChar(0x0661)));
  // No Arabic amount carries a "." that could be read as its decimal point.
  for (const double amount : {12500.0, 1234567.5, 999.25})
    EXPECT_FALSE(formatMoney(AppLocale::ar, amount, kDinar).contains(QLatin1Char('.'))) << amount;
}

TEST(MoneyFormat, TheTicketWritesTheOrdersNumberDirectlyBeforeTheSymbol) {
  EXPECT_EQ(formatTicketMoney(quelva::Number(qint64(32100)), QStringLiteral("DA")), u"32100DA");
  EXPECT_EQ(formatTicketMoney(quelva::Number(32100.0), QStringLiteral("DA")), u"32100.0DA");
  EXPECT_EQ(formatTicketMoney(quelva::Number(99.5), kDinar), QStringLiteral("99.5") + kDinar);
  EXPECT_EQ(formatTicketLineMoney(2 * 1250.0, QStringLiteral("DA")), u"2500.00DA");
}

}  // namespace
}  // namespace ravureda
