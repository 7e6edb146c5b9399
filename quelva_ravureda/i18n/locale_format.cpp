#include "quelva_ravureda/i18n/locale_format.h"

#include "quelva_ravureda/i18n/strings.h"

#include "quelva/core/number.h"

#include <QList>
#include <QRegularExpression>

#include <cmath>

namespace ravureda {

namespace {

enum Unit { minute, hour, day, month, year };

// English and French: one past and one future phrase per unit; {n} is the count.
struct Phrases {
  const char16_t* justNow;
  const char16_t* past[5];
  const char16_t* future[5];
};

const Phrases& phrases(AppLocale locale) {
  static const Phrases en{u"just now",
                          {u"{n} min ago", u"{n} h ago", u"{n} d ago", u"{n} mo ago", u"{n} y ago"},
                          {u"in {n} min", u"in {n} h", u"in {n} d", u"in {n} mo", u"in {n} y"}};
  static const Phrases fr{u"à l'instant",
                          {u"il y a {n} min", u"il y a {n} h", u"il y a {n} j", u"il y a {n} mois", u"il y a {n} an(s)"},
                          {u"dans {n} min", u"dans {n} h", u"dans {n} j", u"dans {n} mois", u"dans {n} an(s)"}};
  return locale == AppLocale::fr ? fr : en;
}

// Arabic counts take the noun in four forms: one and two are said by the noun
// alone ("دقيقة", "دقيقتين"), 3 to 10 take the plural, 11 and up the singular
// accusative.
struct ArabicNoun {
  const char16_t* one;
  const char16_t* two;
  const char16_t* few;
  const char16_t* many;
};

constexpr ArabicNoun kArabicUnits[5] = {
    {u"دقيقة", u"دقيقتين", u"دقائق", u"دقيقة"},
    {u"ساعة", u"ساعتين", u"ساعات", u"ساعة"},
    {u"يوم", u"يومين", u"أيام", u"يوماً"},
    {u"شهر", u"شهرين", u"أشهر", u"شهراً"},
    {u"سنة", u"سنتين", u"سنوات", u"سنة"},
};

QString arabicAge(int unit, qint64 n, bool future, const QString& digits) {
  const ArabicNoun& noun = kArabicUnits[unit];
  const QString lead = future ? QStringLiteral("بعد ") : QStringLiteral("منذ ");
  if (n == 1) return lead + QString::fromUtf16(noun.one);
  if (n == 2) return lead + QString::fromUtf16(noun.two);
  const qint64 rest = n % 100;
  const bool few = rest >= 3 && rest <= 10;
  return lead + digits + u' ' + QString::fromUtf16(few ? noun.few : noun.many);
}

}  // namespace

int pluralFormIndex(AppLocale locale, qint64 count) {
  // The indexes of zero and two are the counts themselves.
  constexpr int kOne = 1, kFew = 3, kMany = 4, kOther = 5;
  const qint64 n = count < 0 ? -count : count;
  switch (locale) {
    case AppLocale::ar: {
      if (n <= 2) return int(n);  // zero, one, two
      const qint64 hundreds = n % 100;
      if (hundreds >= 3 && hundreds <= 10) return kFew;
      if (hundreds >= 11) return kMany;
      return kOther;
    }
    case AppLocale::fr: return n <= 1 ? kOne : kOther;
    case AppLocale::en: return n == 1 ? kOne : kOther;
  }
  return kOther;
}

QString countedText(AppLocale locale, const QStringList& forms, qint64 count, const QString& countText) {
  return fillTextMarkers(forms.value(pluralFormIndex(locale, count), forms.value(forms.size() - 1)),
                         {{u"count", countText}});
}

QString formatInteger(AppLocale locale, qint64 value) {
  const QLocale l = qtLocale(locale);
  QString text = l.toString(value);
  // Arabic (Algeria) groups thousands with ".", which many merchants read as
  // a decimal point: counts group with the narrow no-break space, as amounts do.
  if (locale == AppLocale::ar) text.replace(l.groupSeparator(), QString(QChar(0x202F)));
  return text;
}

QString formatDecimal(AppLocale locale, double value, int decimals) {
  const QLocale l = qtLocale(locale);
  return decimals < 0 ? l.toString(value, 'f', QLocale::FloatingPointShortest) : l.toString(value, 'f', decimals);
}

QString formatDate(AppLocale locale, QDate date, QLocale::FormatType format) {
  return qtLocale(locale).toString(date, format);
}

QString formatDateTime(AppLocale locale, const QDateTime& dateTime, QLocale::FormatType format) {
  return qtLocale(locale).toString(dateTime, format);
}

QString formatRelativeTime(AppLocale locale, std::chrono::seconds elapsed) {
  const bool future = elapsed.count() < 0;
  const qint64 s = future ? -elapsed.count() : elapsed.count();
  if (s < 60) return locale == AppLocale::ar ? QStringLiteral("الآن") : QString::fromUtf16(phrases(locale).justNow);
  static constexpr qint64 limits[] = {60, 3600, 86400, 30 * 86400, 365 * 86400};
  int unit = year;
  for (int u = minute; u < year; ++u) {
    if (s < limits[u + 1]) {
      unit = u;
      break;
    }
  }
  const qint64 n = s / limits[unit];
  if (locale == AppLocale::ar) return arabicAge(unit, n, future, formatInteger(locale, n));
  const Phrases& p = phrases(locale);
  const QString phrase = QString::fromUtf16(future ? p.future[unit] : p.past[unit]);
  return fillTextMarkers(phrase, {{u"n", formatInteger(locale, n)}});
}

namespace {

// How a money form writes its number.
enum class MoneyDigits : quint8 {
  asReceived,        // the number's own text: 1500, 1500.0, 1299.5; no grouping
  shortest,          // the shortest decimals that read back the same: 1500 for 1500.0, 1299.5
  wholeTowardZero,   // 2500.75 -> 2500
  nearestWhole,      // half away from zero: 12.5 -> 13, -2.5 -> -3
  twoDecimals,       // 325.25, 300.00; a point, no grouping
  threeDecimals,     // 12.500
  languageWhole,     // cut toward zero, in the language's digits and grouping
  languageCurrency,  // the language's currency form, with the dinar's code
  compactMillions,   // from a million on, millions with one decimal and "M"; below, nearestWhole
};

// How the symbol follows the number.
enum class MoneyJoin : quint8 { attached, blank, noBreakSpace, language };

struct MoneyShape {
  MoneyDigits digits;
  MoneyJoin join;
};

MoneyShape moneyShapeOf(MoneyForm form) {
  using D = MoneyDigits;
  using J = MoneyJoin;
  switch (form) {
    case MoneyForm::productsTablePrice:
    case MoneyForm::productEditorFinalPrice:
    case MoneyForm::shippingMethodPrice:
    case MoneyForm::analyticsProductPrice:
    case MoneyForm::counterProductPrice:
    case MoneyForm::ticketAmount: return {D::asReceived, J::attached};
    case MoneyForm::ordersTableAmount: return {D::shortest, J::blank};
    case MoneyForm::productModifierPrice:
    case MoneyForm::importedProductPrice:
    case MoneyForm::orderFormAmount:
    case MoneyForm::topUpAmount: return {D::asReceived, J::blank};
    case MoneyForm::storeinoProductPrice:
    case MoneyForm::ordersTableTotal:
    case MoneyForm::zimouBulkRowTotal: return {D::wholeTowardZero, J::blank};
    case MoneyForm::counterCheckoutSubtotal: return {D::nearestWhole, J::attached};
    case MoneyForm::carrierBulkRowTotal:
    case MoneyForm::carrierFinanceAmount:
    case MoneyForm::walletAmount:
    case MoneyForm::aiPrice: return {D::nearestWhole, J::blank};
    case MoneyForm::counterCartSubtotal:
    case MoneyForm::counterLineTotal:
    case MoneyForm::ticketLineTotal: return {D::twoDecimals, J::attached};
    case MoneyForm::orderFormItemsTotal:
    case MoneyForm::carrierDialogTotal: return {D::twoDecimals, J::blank};
    case MoneyForm::aiCharge: return {D::threeDecimals, J::blank};
    case MoneyForm::profileBalance:
    case MoneyForm::statisticsFigure: return {D::languageWhole, J::noBreakSpace};
    case MoneyForm::financialFigure:
    case MoneyForm::productReportAmount: return {D::languageCurrency, J::language};
    case MoneyForm::walletBadgeBalance: return {D::compactMillions, J::blank};
  }
  return {D::asReceived, J::blank};
}

constexpr MoneyForm kEveryMoneyForm[] = {
    MoneyForm::productsTablePrice,     MoneyForm::productEditorFinalPrice, MoneyForm::productModifierPrice,
    MoneyForm::shippingMethodPrice,    MoneyForm::importedProductPrice,    MoneyForm::storeinoProductPrice,
    MoneyForm::analyticsProductPrice,  MoneyForm::counterProductPrice,     MoneyForm::counterCheckoutSubtotal,
    MoneyForm::counterCartSubtotal,    MoneyForm::counterLineTotal,        MoneyForm::ticketAmount,
    MoneyForm::ticketLineTotal,        MoneyForm::ordersTableAmount,       MoneyForm::ordersTableTotal,
    MoneyForm::orderFormItemsTotal,    MoneyForm::orderFormAmount,         MoneyForm::carrierDialogTotal,
    MoneyForm::carrierBulkRowTotal,    MoneyForm::zimouBulkRowTotal,       MoneyForm::carrierFinanceAmount,
    MoneyForm::walletAmount,           MoneyForm::walletBadgeBalance,
    MoneyForm::profileBalance,         MoneyForm::topUpAmount,              MoneyForm::aiPrice,
    MoneyForm::aiCharge,               MoneyForm::financialFigure,         MoneyForm::productReportAmount,
    MoneyForm::statisticsFigure,
};

// The currency code the figures' currency form names: the platform's amounts
// are dinars whatever the interface language.
const QString kMoneyDinarCode = QStringLiteral("DZD");
constexpr QChar kMoneyNarrowNoBreakSpace(0x202F);
constexpr QChar kMoneyNoBreakSpace(0x00A0);
// Without it, a sign before digits takes the direction of a right-to-left
// line and is drawn after them ("1500+"), even inside an isolate.
constexpr QChar kMoneyLeftToRightMark(0x200E);

// Arabic (Algeria) groups thousands with "." — "12.500 دج" reads as twelve and
// a half to many merchants. Grouped Arabic amounts use the narrow no-break
// space of the French form instead.
QString moneyGroupedForLanguage(AppLocale locale, const QLocale& l, QString number) {
  if (locale == AppLocale::ar) number.replace(l.groupSeparator(), QString(kMoneyNarrowNoBreakSpace));
  return number;
}

// A whole number without "-0".
QString moneyWholeText(double whole) { return QString::number(whole == 0 ? 0.0 : whole, 'f', 0); }

// `decimals` digits after a point; a value that rounds to nothing is 0, never "-0.00".
QString moneyFixedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return QString::number(std::round(std::abs(value) * scale) == 0 ? 0.0 : value, 'f', decimals);
}

QString moneyNumberText(AppLocale locale, MoneyDigits digits, const quelva::Number& amount) {
  const double value = amount.toDouble();
  if (!std::isfinite(value)) return QStringLiteral("0");
  switch (digits) {
    case MoneyDigits::asReceived: return amount.toText();
    case MoneyDigits::shortest:
      return amount.isInteger() ? amount.toText() : QString::number(value, 'f', QLocale::FloatingPointShortest);
    case MoneyDigits::wholeTowardZero: return moneyWholeText(std::trunc(value));
    case MoneyDigits::nearestWhole: return moneyWholeText(std::round(value));
    case MoneyDigits::twoDecimals: return moneyFixedText(value, 2);
    case MoneyDigits::threeDecimals: return moneyFixedText(value, 3);
    case MoneyDigits::languageWhole: {
      const QLocale l = qtLocale(locale);
      const double whole = std::trunc(value);
      return moneyGroupedForLanguage(locale, l, l.toString(whole == 0 ? 0.0 : whole, 'f', 0));
    }
    case MoneyDigits::languageCurrency: {
      // The language's standard currency pattern in CLDR, with the dinar's
      // code for its sign: "¤#,##0.00" in English, "#,##0.00 ¤" in French and
      // "¤ #,##0.00" in Arabic written with Latin digits, as in Algeria (both
      // blanks no-break spaces). A loss is written with the language's minus
      // sign rather than the accounting brackets.
      const QLocale l = qtLocale(locale);
      const QString number = moneyGroupedForLanguage(locale, l, l.toString(std::abs(value), 'f', 2));
      const QString& code = kMoneyDinarCode;
      QString size;
      switch (locale) {
        case AppLocale::en: size = code + number; break;
        case AppLocale::fr: size = number + kMoneyNoBreakSpace + code; break;
        case AppLocale::ar: size = code + kMoneyNoBreakSpace + number; break;
      }
      return value < 0 ? l.negativeSign() + size : size;
    }
    case MoneyDigits::compactMillions:
      if (value >= 1000000.0) return QString::number(value / 1000000.0, 'f', 1) + u'M';
      return moneyWholeText(std::round(value));
  }
  return amount.toText();
}

QString moneyJoined(MoneyJoin join, const QString& number, const QString& symbol) {
  if (symbol.isEmpty() || join == MoneyJoin::language) return number;
  switch (join) {
    case MoneyJoin::attached: return number + symbol;
    case MoneyJoin::blank: return number + u' ' + symbol;
    case MoneyJoin::noBreakSpace: return number + kMoneyNoBreakSpace + symbol;
    case MoneyJoin::language: break;
  }
  return number;
}

// The recogniser's pattern of one form's number in one language.
QString moneyNumberPattern(AppLocale locale, MoneyDigits digits) {
  const QString grouped = locale == AppLocale::en ? QStringLiteral("\\d{1,3}(?:,\\d{3})*")
                                                  : QStringLiteral("\\d{1,3}(?:\\x{202F}\\d{3})*");
  switch (digits) {
    case MoneyDigits::asReceived: return QStringLiteral("\\d+(?:\\.\\d+)?(?:e[-+]?\\d+)?");
    case MoneyDigits::shortest: return QStringLiteral("\\d+(?:\\.\\d+)?");
    case MoneyDigits::wholeTowardZero:
    case MoneyDigits::nearestWhole: return QStringLiteral("\\d+");
    case MoneyDigits::twoDecimals: return QStringLiteral("\\d+\\.\\d{2}");
    case MoneyDigits::threeDecimals: return QStringLiteral("\\d+\\.\\d{3}");
    case MoneyDigits::languageWhole: return grouped;
    case MoneyDigits::languageCurrency:
      switch (locale) {
        case AppLocale::en: return QStringLiteral("DZD") + grouped + QStringLiteral("\\.\\d{2}");
        case AppLocale::fr: return grouped + QStringLiteral(",\\d{2}\\x{00A0}DZD");
        case AppLocale::ar: break;
      }
      return QStringLiteral("DZD\\x{00A0}") + grouped + QStringLiteral(",\\d{2}");
    case MoneyDigits::compactMillions: return QStringLiteral("\\d+(?:\\.\\dM)?");
  }
  return QStringLiteral("\\d+");
}

QString moneyJoinPattern(MoneyJoin join) {
  // A symbol is a currency sign or a short word or two of letters: "دج", "DA",
  // "د.ج", "$", "دينار جزائري".
  const QString word = QStringLiteral("[\\p{L}\\p{Sc}][\\p{L}\\p{Sc}.]{0,11}");
  const QString symbol = word + QStringLiteral("(?: ") + word + QStringLiteral(")?");
  switch (join) {
    case MoneyJoin::attached: return QStringLiteral("(?:") + symbol + QStringLiteral(")?");
    case MoneyJoin::blank: return QStringLiteral("(?: ") + symbol + QStringLiteral(")?");
    case MoneyJoin::noBreakSpace: return QStringLiteral("(?:\\x{00A0}") + symbol + QStringLiteral(")?");
    case MoneyJoin::language: break;
  }
  return {};
}

const QList<QRegularExpression>& moneyPatterns(AppLocale locale) {
  static const auto build = [](AppLocale language) {
    QList<QRegularExpression> patterns;
    for (const MoneyForm form : kEveryMoneyForm) {
      const MoneyShape shape = moneyShapeOf(form);
      const QString pattern = QStringLiteral("^[-+]?") + moneyNumberPattern(language, shape.digits) +
                              moneyJoinPattern(shape.join) + u'$';
      QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
      if (!patterns.contains(expression)) patterns.append(expression);
    }
    return patterns;
  };
  static const QList<QRegularExpression> ar = build(AppLocale::ar);
  static const QList<QRegularExpression> en = build(AppLocale::en);
  static const QList<QRegularExpression> fr = build(AppLocale::fr);
  switch (locale) {
    case AppLocale::en: return en;
    case AppLocale::fr: return fr;
    case AppLocale::ar: break;
  }
  return ar;
}

bool isMoneyDirectionMark(QChar c) {
  const char16_t u = c.unicode();
  return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

QString moneyText(AppLocale locale, MoneyForm form, const quelva::Number& amount, const QString& symbol) {
  const MoneyShape shape = moneyShapeOf(form);
  const QString text = moneyJoined(shape.join, moneyNumberText(locale, shape.digits, amount), symbol);
  return text.startsWith(u'-') ? kMoneyLeftToRightMark + text : text;
}

QString moneyText(MoneyForm form, const quelva::Number& amount, const QString& symbol) {
  return moneyText(LocaleSettings::instance().currentLocale(), form, amount, symbol);
}

QString signedMoneyText(MoneyForm form, QChar sign, const quelva::Number& size, const QString& symbol) {
  return QString(kMoneyLeftToRightMark) + sign + moneyText(form, size, symbol);
}

QString moneyTextAsGiven(MoneyForm form, const QString& amount, const QString& symbol) {
  return moneyJoined(moneyShapeOf(form).join, amount, symbol);
}

bool isRecognisedAmountText(const QString& text, AppLocale locale) {
  QString bare;
  bare.reserve(text.size());
  for (const QChar c : text)
    if (!isMoneyDirectionMark(c)) bare.append(c);
  bare = bare.trimmed();
  if (bare.isEmpty()) return false;
  for (const QRegularExpression& pattern : moneyPatterns(locale))
    if (pattern.match(bare).hasMatch()) return true;
  return false;
}

}  // namespace ravureda
