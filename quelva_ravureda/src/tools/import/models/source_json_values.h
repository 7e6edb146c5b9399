#pragma once
// Readers of single values of the source shops' JSON, as lenient as those
// shops are about types: a number may come as text, a flag as a number, an id
// may be missing. Each takes the value found under its key (the record
// reader supplies the field's default for a missing key or a null).
#include "quelva/core/date_time.h"
#include "quelva/core/json.h"

#include <QString>

#include <optional>

namespace ravureda {

// A missing, null or blank id is a fresh 24-character id; a number is its
// decimal text; a text comes back untrimmed.
[[nodiscard]] QString importIdFromJson(const quelva::Json::Raw& value);

// A whole number: integers as they are, other numbers truncated toward zero
// (saturating at the 64-bit range); a text holding an integer (decimal or
// "0x" hexadecimal, blanks around ignored), else a decimal number truncated.
// Everything else gives `fallback`, texts naming no finite number ("NaN",
// "Infinity") included.
[[nodiscard]] qint64 importWholeFromJson(const quelva::Json::Raw& value, qint64 fallback);
// importWholeFromJson with 0, and with 5 for a review score.
[[nodiscard]] qint64 importNumberFromJson(const quelva::Json::Raw& value);
[[nodiscard]] qint64 importReviewFromJson(const quelva::Json::Raw& value);

// A real: numbers as they are; a text holding a decimal number, else an
// integer ("0x" form too); everything else 0.
[[nodiscard]] double importDoubleFromJson(const quelva::Json::Raw& value);

// A flag: false for false, for a number equal to 0, for the text "0" and for
// "false" in any letter case; true for everything else, null included.
[[nodiscard]] bool importBoolFromJson(const quelva::Json::Raw& value);

// An object {"_seconds", "_nanoseconds"} (each 0 when missing or null, an
// integer otherwise) as the local date-time that many milliseconds after the
// epoch, the nanoseconds rounded to the millisecond with halves away from
// zero. Another kind, or an instant beyond the range of date-times, fails the
// reading.
[[nodiscard]] std::optional<quelva::DateTime> importTimestampFromJson(const quelva::Json::Raw& value);

}  // namespace ravureda
