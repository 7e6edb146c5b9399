#include "quelva_ravureda/i18n/locale_format.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"

#include "quelva/core/number.h"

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

QString formatInteger(AppLocale locale, qint64 value) {
  return qtLocale(locale).toString(value);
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

QString formatMoney(AppLocale locale, double amount, const QString& symbol) {
  const double cents = std::round(amount * 100.0);
  const bool whole = std::fmod(cents, 100.0) == 0.0;
  const QLocale l = qtLocale(locale);
  QString number = whole ? l.toString(cents / 100.0, 'f', 0) : l.toString(cents / 100.0, 'f', 2);
  // Arabic (Algeria) groups thousands with "." — "12.500 دج" reads as twelve
  // and a half to many merchants. Amounts group with the narrow no-break
  // space the French form uses instead.
  if (locale == AppLocale::ar) number.replace(l.groupSeparator(), QString(QChar(0x202F)));
  if (symbol.isEmpty()) return number;
  return number + QChar(0x00A0) + symbol;
}

QString formatMoney(double amount, const QString& symbol) {
  return formatMoney(LocaleSettings::instance().currentLocale(), amount, symbol);
}

QString defaultCurrencySymbol() {
  return LocaleSettings::instance().currentTranslations().app().general().selectedCurrency().symbol();
}

QString formatTicketMoney(const quelva::Number& amount, const QString& symbol) { return amount.toText() + symbol; }

QString formatTicketLineMoney(double amount, const QString& symbol) {
  return QString::number(amount, 'f', 2) + symbol;
}

}  // namespace ravureda
