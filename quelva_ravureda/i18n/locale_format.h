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

}  // namespace ravureda
