#pragma once
// Numbers, dates and relative times written the way each interface language
// writes them. Numbers and dates come from QLocale; the relative-time phrases
// are our own, since the toolkit has none.

#include "quelva_ravureda/i18n/translation_node.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <chrono>

namespace quelva {
class Number;
}

namespace ravureda {

[[nodiscard]] QString formatInteger(AppLocale locale, qint64 value);
// `decimals` digits after the separator; -1 keeps as many as the value needs.
[[nodiscard]] QString formatDecimal(AppLocale locale, double value, int decimals = -1);
[[nodiscard]] QString formatDate(AppLocale locale, QDate date, QLocale::FormatType format = QLocale::ShortFormat);
[[nodiscard]] QString formatDateTime(AppLocale locale, const QDateTime& dateTime,
                                     QLocale::FormatType format = QLocale::ShortFormat);
// How long ago (positive `elapsed`) or how far ahead (negative) a moment is:
// under a minute "just now", then whole minutes, hours, days, months (30 days)
// and years (365 days), rounded down.
[[nodiscard]] QString formatRelativeTime(AppLocale locale, std::chrono::seconds elapsed);

// Money, one form on every screen: the amount in the language's digits and
// grouping, whole amounts without decimals and others with two, then a
// no-break space and the currency symbol ("12.500 دج", "12,500 دج",
// "12 500 دج"); the amount alone when the symbol is empty (a store without a
// selected currency shows none).
[[nodiscard]] QString formatMoney(AppLocale locale, double amount, const QString& symbol);
// The same in the current interface language.
[[nodiscard]] QString formatMoney(double amount, const QString& symbol);
// The symbol written when no store is current: the tables' default, the same in every language.
[[nodiscard]] QString defaultCurrencySymbol();

// The printed ticket keeps its own form: the amount's plain number text as the
// order holds it (a whole number without decimals, a real with at least one),
// directly followed by the symbol ("32100.0دج"); a line total with exactly two
// decimals ("2500.00دج").
[[nodiscard]] QString formatTicketMoney(const quelva::Number& amount, const QString& symbol);
[[nodiscard]] QString formatTicketLineMoney(double amount, const QString& symbol);

}  // namespace ravureda
