/*
 * Converts between microseconds since 1970, calendar fields and ISO 8601 text. Reading goes from
 * text through parseIso to build, which checks the fields and turns them into an instant; writing
 * goes back through fieldsOf to format. The calendar arithmetic is done here on integers, and Qt
 * is asked only for the machine's zone rules, because QDateTime stops at milliseconds. Divisions
 * of instants round down rather than toward zero, so that times before 1970 break into correct
 * fields.
 */
#include "quelva/core/date_time.h"

#include "quelva/core/format_error.h"
#include "timing/clock.h"

#include <QTimeZone>

#include <chrono>

namespace quelva {

namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000;
constexpr qint64 kMicrosPerDay = 86'400 * kMicrosPerSecond;

// C++ division cuts toward zero, so one is taken off when there is a remainder and the signs
// differ: floorDiv(-1, 1000) is 0 - 1 = -1. The divisor must not be zero.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
  // Counts years from March, which puts the leap day last and lets January and February belong to
  // the year before.
  y -= m <= 2;
  const qint64 era = floorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 here. The -3 is added in unsigned arithmetic, where the wrap-around still
  // gives the right month.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days; 719468 days lie between 0000-03-01 and 1970-01-01. For
  // 2024-03-01: era 5, yoe 24, doy 0, doe 8766, so 730485 + 8766 - 719468 = 19783.
  return era * 146097 + static_cast<qint64>(doe) - 719468;
}

// Calendar fields that carry no zone. Month and day count from 1, and micro holds the whole
// fraction of the second, 0 to 999999.
struct Civil {
  qint64 year;
  int month, day, hour, minute, second, micro;
};

Civil civilFromMicros(qint64 micros) {
  // Rounding down keeps the rest of the day non-negative: -1 microsecond is day -1 with
  // 86399999999 left, hence 1969-12-31 23:59:59.999999.
  const qint64 days = floorDiv(micros, kMicrosPerDay);
  qint64 rest = micros - days * kMicrosPerDay;
  const qint64 z = days + 719468;
  const qint64 era = floorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days gathered so far, so that a plain division by 365 gives the year within
  // the era; doe 8766 becomes 8760 and yields 24.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Undoes the March-based count: January and February go to the next calendar year.
  const qint64 y = static_cast<qint64>(yoe) + era * 400 + (m <= 2);
  Civil c{y, static_cast<int>(m), static_cast<int>(d), 0, 0, 0, 0};
  c.hour = static_cast<int>(rest / (3600 * kMicrosPerSecond));
  rest %= 3600 * kMicrosPerSecond;
  c.minute = static_cast<int>(rest / (60 * kMicrosPerSecond));
  rest %= 60 * kMicrosPerSecond;
  c.second = static_cast<int>(rest / kMicrosPerSecond);
  c.micro = static_cast<int>(rest % kMicrosPerSecond);
  return c;
}

// The month indexes the table unchecked and must be from 1 to 12; build tests it before calling.
int daysInMonth(qint64 year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Wall-clock fields to an instant; for local time through the machine's zone rules.
qint64 microsFromFields(const Civil& c, DateTime::Zone zone) {
  const qint64 wall = daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) * kMicrosPerDay +
                      ((c.hour * 60LL + c.minute) * 60 + c.second) * kMicrosPerSecond + c.micro;
  if (zone == DateTime::Zone::Utc) return wall;
  // QDateTime holds whole milliseconds, so the microseconds below them are set aside and added
  // back after the zone conversion.
  const qint64 wallMs = floorDiv(wall, 1000);
  const qint64 subMs = wall - wallMs * 1000;
  const QDateTime asUtc = QDateTime::fromMSecsSinceEpoch(wallMs, Qt::UTC);
  // Takes the same date and clock time as local time. Where a clock change skips or repeats that
  // time, Qt picks the instant.
  const QDateTime local(asUtc.date(), asUtc.time(), Qt::LocalTime);
  return local.toMSecsSinceEpoch() * 1000 + subMs;
}

Civil fieldsOf(qint64 micros, DateTime::Zone zone) {
  if (zone == DateTime::Zone::Utc) return civilFromMicros(micros);
  const qint64 ms = floorDiv(micros, 1000);
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
  // The offset is the one in force at this very instant, so summer and winter dates each get their
  // own. Shifting by it lets the UTC arithmetic produce local fields with their microseconds
  // intact.
  const qint64 offsetMicros = static_cast<qint64>(local.offsetFromUtc()) * kMicrosPerSecond;
  return civilFromMicros(micros + offsetMicros);
}

// The gate for calendar fields, from callers and from parsed text alike. Hour 24 and second 60 are
// refused, and so is February 29 outside a leap year.
DateTime build(qint64 year, int month, int day, int hour, int minute, int second, int micro, DateTime::Zone zone) {
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59 || micro < 0 || micro > 999'999)
    throw FormatException(QStringLiteral("Invalid date-time fields: %1-%2-%3 %4:%5:%6.%7")
                              .arg(year).arg(month).arg(day).arg(hour).arg(minute).arg(second).arg(micro));
  return {microsFromFields({year, month, day, hour, minute, second, micro}, zone), zone};
}

// A cursor over the text, which it holds by reference: the string must outlive it. A failed read
// may already have moved the cursor, so parseIso gives up at the first failure instead of trying
// again.
class Reader {
 public:
  explicit Reader(const QString& text) : s_(text) {}
  [[nodiscard]] bool atEnd() const { return i_ >= s_.size(); }
  [[nodiscard]] QChar peek() const { return atEnd() ? QChar() : s_.at(i_); }
  bool take(QChar c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  // Exactly n digits.
  std::optional<int> digits(int n) {
    int value = 0;
    for (int k = 0; k < n; ++k) {
      // isDigit also accepts digits of other scripts, which the comparison with '9' keeps out.
      if (atEnd() || !s_.at(i_).isDigit() || s_.at(i_).unicode() > '9') return std::nullopt;
      value = value * 10 + (s_.at(i_).unicode() - '0');
      ++i_;
    }
    return value;
  }
  // One or more digits, at most `keep` of them counted, as a fraction in microseconds.
  std::optional<int> fraction() {
    int value = 0, count = 0;
    while (!atEnd() && s_.at(i_).unicode() >= '0' && s_.at(i_).unicode() <= '9') {
      if (count < 6) value = value * 10 + (s_.at(i_).unicode() - '0');
      ++count;
      ++i_;
    }
    if (count == 0) return std::nullopt;
    // Pads short fractions to six places: ".5" becomes 500000, while ".1234567" was cut to 123456
    // without rounding.
    for (int k = count; k < 6; ++k) value *= 10;
    return value;
  }

 private:
  const QString& s_;
  qsizetype i_ = 0;
};

std::optional<DateTime> parseIso(const QString& text) {
  Reader r(text);
  qint64 year = 0;
  if (r.peek() == '+' || r.peek() == '-') {
    // Consumes exactly one sign: a '-' ends the test at once, otherwise the '+' is taken and the
    // result is false. A signed year needs six digits.
    const bool negative = r.take('-') || !r.take('+');
    const auto y = r.digits(6);
    if (!y) return std::nullopt;
    year = negative ? -*y : *y;
  } else {
    const auto y = r.digits(4);
    if (!y) return std::nullopt;
    year = *y;
  }
  const bool extended = r.take('-');
  const auto month = r.digits(2);
  // A dash after the year demands one after the month too; mixed forms such as "2024-0301" fail.
  if (!month || (extended && !r.take('-'))) return std::nullopt;
  const auto day = r.digits(2);
  if (!day) return std::nullopt;
  int hour = 0, minute = 0, second = 0, micro = 0;
  bool hasZone = false;
  int offsetMinutes = 0;
  if (!r.atEnd()) {
    if (!(r.take('T') || r.take('t') || r.take(' '))) return std::nullopt;
    const auto h = r.digits(2);
    if (!h) return std::nullopt;
    hour = *h;
    const bool colon = r.take(':');
    const auto mi = r.digits(2);
    if (!mi) return std::nullopt;
    minute = *mi;
    // Seconds are optional but must follow the style of the minutes: a second colon after "10:15",
    // or bare digits after "1015".
    if ((colon && r.take(':')) || (!colon && r.peek().isDigit())) {
      const auto sec = r.digits(2);
      if (!sec) return std::nullopt;
      second = *sec;
      if (r.take('.') || r.take(',')) {
        const auto f = r.fraction();
        if (!f) return std::nullopt;
        micro = *f;
      }
    }
    if (r.take('Z') || r.take('z')) {
      hasZone = true;
    } else if (r.peek() == '+' || r.peek() == '-') {
      const int sign = r.take('-') ? -1 : (r.take('+'), 1);
      const auto oh = r.digits(2);
      if (!oh) return std::nullopt;
      int om = 0;
      if (!r.atEnd()) {
        r.take(':');
        const auto m = r.digits(2);
        if (!m) return std::nullopt;
        om = *m;
      }
      if (*oh > 23 || om > 59) return std::nullopt;
      hasZone = true;
      offsetMinutes = sign * (*oh * 60 + om);
    }
    // Leftover characters make the whole text invalid.
    if (!r.atEnd()) return std::nullopt;
  }
  try {
    if (!hasZone) return build(year, *month, *day, hour, minute, second, micro, DateTime::Zone::Local);
    const DateTime wall = build(year, *month, *day, hour, minute, second, micro, DateTime::Zone::Utc);
    // Local time is ahead of UTC by a positive offset, so the offset is subtracted: 10:15+01:00
    // becomes 09:15 UTC.
    return wall.addMicroseconds(-static_cast<qint64>(offsetMinutes) * 60 * kMicrosPerSecond);
  } catch (const FormatException&) {
    // Well-formed text with impossible fields, such as "2024-02-30", ends up here and counts as
    // unparsable.
    return std::nullopt;
  }
}

}  // namespace

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int microsecond) {
  return build(year, month, day, hour, minute, second, millisecond * 1000 + microsecond, Zone::Utc);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         int microsecond) {
  return build(year, month, day, hour, minute, second, millisecond * 1000 + microsecond, Zone::Local);
}

DateTime DateTime::fromQDateTime(const QDateTime& value) {
  // Fixed offsets count as UTC and named zones other than UTC as local; the instant stays the
  // same, but the original zone is not kept.
  const bool utc = value.timeSpec() == Qt::UTC || value.timeSpec() == Qt::OffsetFromUTC ||
                   (value.timeSpec() == Qt::TimeZone && value.timeZone() == QTimeZone::utc());
  return {value.toMSecsSinceEpoch() * 1000, utc ? Zone::Utc : Zone::Local};
}

DateTime DateTime::parse(const QString& text) {
  if (auto parsed = parseIso(text)) return *parsed;
  throw FormatException(QStringLiteral("Invalid date format: \"%1\"").arg(text));
}

std::optional<DateTime> DateTime::tryParse(const QString& text) { return parseIso(text); }

namespace {
QString format(qint64 micros, DateTime::Zone zone, QChar separator) {
  const Civil c = fieldsOf(micros, zone);
  // Years outside 0 to 9999 get a sign and at least six digits, the form parseIso expects: 10000
  // is written "+010000". The sign is added separately so that the zero padding follows it.
  QString year = c.year >= 0 && c.year <= 9999
                     ? QStringLiteral("%1").arg(c.year, 4, 10, QLatin1Char('0'))
                     : (c.year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                           QStringLiteral("%1").arg(c.year < 0 ? -c.year : c.year, 6, 10, QLatin1Char('0'));
  QString out = QStringLiteral("%1-%2-%3%4%5:%6:%7.%8")
                    .arg(year)
                    .arg(c.month, 2, 10, QLatin1Char('0'))
                    .arg(c.day, 2, 10, QLatin1Char('0'))
                    .arg(separator)
                    .arg(c.hour, 2, 10, QLatin1Char('0'))
                    .arg(c.minute, 2, 10, QLatin1Char('0'))
                    .arg(c.second, 2, 10, QLatin1Char('0'))
                    .arg(c.micro / 1000, 3, 10, QLatin1Char('0'));
  // Padded to three places, or 5 microseconds after ".123" would read as ".1235" instead of
  // ".123005".
  if (c.micro % 1000 != 0) out += QStringLiteral("%1").arg(c.micro % 1000, 3, 10, QLatin1Char('0'));
  if (zone == DateTime::Zone::Utc) out += QLatin1Char('Z');
  return out;
}
}  // namespace

QString DateTime::toIso8601() const { return format(micros_, zone_, QLatin1Char('T')); }
QString DateTime::toText() const { return format(micros_, zone_, QLatin1Char(' ')); }

qint64 DateTime::millisecondsSinceEpoch() const noexcept { return floorDiv(micros_, 1000); }

QDateTime DateTime::toQDateTime() const {
  const qint64 ms = millisecondsSinceEpoch();
  return isUtc() ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC) : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

DateTime DateTime::now() {
  const auto since = timing::clock().wallNow().time_since_epoch();
  return {std::chrono::duration_cast<std::chrono::microseconds>(since).count(), Zone::Local};
}

}  // namespace quelva
