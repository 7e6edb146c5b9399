/*
 * Turns loosely typed JSON values into ids, numbers, flags and date-times for the import records.
 * The public readers branch on the JSON kind, and texts go through the small helpers of the
 * unnamed namespace. Ids, numbers and flags always get some value, by a fallback if need be,
 * whereas a timestamp of the wrong kind or range throws and fails the reading. Numbers out of the
 * 64-bit range are clamped or refused before any cast.
 */
#include "quelva_ravureda/src/tools/import/models/source_json_values.h"

#include "quelva/core/client_id.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/record.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ravureda {
namespace {

// Gives nothing for NaN and the infinities, so that the caller's fallback applies. -3.9 becomes -3
// and 1e30 becomes the largest qint64.
std::optional<qint64> sourceTruncated(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // As a double this literal rounds up to 2^63, one more than qint64 holds. Hence >= below:
  // casting a value equal to it would be undefined behaviour.
  constexpr double kHigh = 9223372036854775807.0;
  if (value >= kHigh) return std::numeric_limits<qint64>::max();
  if (value <= -kHigh) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(std::trunc(value));
}

// An integer text: a whole number of parseImportNumber, or an optional sign,
// "0x" and hexadecimal digits.
std::optional<qint64> sourceIntegerText(const QString& text) {
  if (const auto number = tryParseImportNumber(text); number && number->isInteger()) return number->toInt();
  static const QRegularExpression hex(QStringLiteral("^([+-]?)0[xX]([0-9A-Fa-f]+)$"));
  const QRegularExpressionMatch match = hex.match(text);
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  // Only the digits are converted, the sign being applied afterwards: "-0x1F" gives -31. Digits
  // above 7FFFFFFFFFFFFFFF don't fit and give nothing.
  const qint64 value = match.captured(2).toLongLong(&ok, 16);
  if (!ok) return std::nullopt;
  return match.captured(1) == u'-' ? -value : value;
}

// Knows no "0x" form of its own; the callers pair it with sourceIntegerText for that.
std::optional<double> sourceDecimalText(const QString& text) {
  if (const auto number = tryParseImportNumber(text)) return number->toDouble();
  return std::nullopt;
}

// The value must already be known to be a string, since get_ref throws on another kind.
QString sourceText(const quelva::Json::Raw& value) {
  return QString::fromStdString(value.get_ref<const std::string&>());
}

// Reads one half of a timestamp. A fraction such as 1.5 or a text "12" fails instead of being
// converted.
qint64 sourceTimestampPart(const quelva::Json::Raw& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return 0;
  if (!found->is_number_integer()) quelva::record::failKind(*found, "an integer");
  // Checked before the signed read below, where a larger unsigned value would wrap to a negative
  // one.
  if (found->is_number_unsigned() && found->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
    throw quelva::record::ReadFailure{QString::fromLatin1(key), QStringLiteral("a date-time out of range")};
  return found->get<qint64>();
}

}  // namespace

// Not repeatable for null or blank input: reading the same source twice gives two different ids.
// 42 becomes "42" and " a1 " keeps its blanks; a flag, array or object becomes its JSON text.
QString importIdFromJson(const quelva::Json::Raw& value) {
  if (value.is_null()) return quelva::makeClientId(24);
  if (value.is_string()) {
    const QString text = sourceText(value);
    return text.trimmed().isEmpty() ? quelva::makeClientId(24) : text;
  }
  if (value.is_number_integer()) return QString::fromStdString(value.dump());
  if (value.is_number_float()) return quelva::Number(value.get<double>()).toText();
  return QString::fromStdString(value.dump());
}

qint64 importWholeFromJson(const quelva::Json::Raw& value, qint64 fallback) {
  // Comes before the signed test, which also accepts unsigned values and would let large ones
  // wrap.
  if (value.is_number_unsigned()) {
    const auto whole = value.get<quint64>();
    return whole > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(whole);
  }
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) return sourceTruncated(value.get<double>()).value_or(fallback);
  if (value.is_string()) {
    const QString text = sourceText(value).trimmed();
    // Integer texts go first, which covers "0x1F" as 31; "12.7" then falls to the decimal step and
    // gives 12. A text that neither step reads, or a flag or null, ends at the fallback.
    if (const auto whole = sourceIntegerText(text)) return *whole;
    if (const auto real = sourceDecimalText(text)) return sourceTruncated(*real).value_or(fallback);
  }
  return fallback;
}

qint64 importNumberFromJson(const quelva::Json::Raw& value) { return importWholeFromJson(value, 0); }

qint64 importReviewFromJson(const quelva::Json::Raw& value) { return importWholeFromJson(value, 5); }

double importDoubleFromJson(const quelva::Json::Raw& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const QString text = sourceText(value).trimmed();
    // The reverse order of importWholeFromJson: decimals first, so "19.5" keeps its fraction, and
    // the integer step is left for forms such as "0x10", which gives 16.
    if (const auto real = sourceDecimalText(text)) return *real;
    if (const auto whole = sourceIntegerText(text)) return static_cast<double>(*whole);
  }
  return 0;
}

bool importBoolFromJson(const quelva::Json::Raw& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    const QString text = sourceText(value);
    // The text is compared untrimmed, so "False" is false, but " 0 ", "0.0", "no" and an empty
    // text are all true.
    return !(text == u'0' || text.toLower() == QLatin1String("false"));
  }
  return true;
}

std::optional<quelva::DateTime> importTimestampFromJson(const quelva::Json::Raw& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_object()) quelva::record::failKind(value, "an object");
  const qint64 seconds = sourceTimestampPart(value, "_seconds");
  const qint64 nanos = sourceTimestampPart(value, "_nanoseconds");
  // The widest instant a date-time holds: 100,000,000 days either side of the epoch.
  constexpr qint64 kMaxMillis = 8'640'000'000'000'000;
  // Division and remainder both follow the sign of nanos. 1,500,000 gives 1 with rest 500,000 and
  // rounds to 2; -1,500,000 gives -1 with rest -500,000 and rounds to -2.
  qint64 millis = nanos / 1'000'000;
  const qint64 rest = nanos % 1'000'000;
  if (rest >= 500'000) ++millis;
  if (rest <= -500'000) --millis;
  // Both parts are bounded first, so the sum cannot overflow.
  if (seconds > kMaxMillis / 1000 || seconds < -kMaxMillis / 1000)
    throw quelva::record::ReadFailure{{}, QStringLiteral("a date-time out of range")};
  const qint64 total = seconds * 1000 + millis;
  // Needed besides the check on seconds: 8,640,000,000,000 seconds pass that one, yet one more
  // millisecond from the nanoseconds goes past the limit.
  if (total > kMaxMillis || total < -kMaxMillis)
    throw quelva::record::ReadFailure{{}, QStringLiteral("a date-time out of range")};
  // At most 8.64e18 after the multiplication, below the qint64 limit of about 9.22e18, thanks to
  // the range check above.
  return quelva::DateTime(total * 1000, quelva::DateTime::Zone::Local);
}

}  // namespace ravureda
