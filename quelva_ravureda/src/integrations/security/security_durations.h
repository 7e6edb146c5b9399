#pragma once
// The cooldowns of the order protection page: a count typed by the merchant
// and a unit, stored by the platform as whole seconds.

#include <QString>

#include <optional>

namespace ravureda {

class Translations;

// In the order the unit menu lists them.
enum class DurationUnit { seconds, minutes, hours, days };

// The unit's length in seconds.
[[nodiscard]] qint64 durationUnitSeconds(DurationUnit unit);
// Its text form, "_DurationUnit.hours".
[[nodiscard]] QString durationUnitText(DurationUnit unit);
// Its label in the tables `texts`.
[[nodiscard]] QString durationUnitLabel(DurationUnit unit, const Translations& texts);

// The unit a stored number of seconds is shown in: hours for 0 or less,
// else the largest unit that divides it exactly.
[[nodiscard]] DurationUnit durationUnitFromSeconds(qint64 seconds);

// The count and unit a stored value is shown as (`fallback` seconds when it
// is absent): the seconds in that unit, or "0" for 0 or less.
struct DurationDisplay {
  QString count;
  DurationUnit unit = DurationUnit::hours;
  friend bool operator==(const DurationDisplay&, const DurationDisplay&) = default;
};
[[nodiscard]] DurationDisplay durationDisplay(std::optional<qint64> seconds, qint64 fallback);

// The count (trimmed) in seconds: none for an empty text, a text that is no
// whole number, a number of 0 or less, or one whose seconds do not fit in 64
// bits (a long digit string times a day's seconds must not wrap).
[[nodiscard]] std::optional<qint64> durationInSeconds(const QString& text, DurationUnit unit);

// The cooldown field's message while server protection is on: "Please enter
// a duration" when blank, "Enter a value greater than zero" when it gives no
// seconds in `unit`; none otherwise, and always none while it is off.
[[nodiscard]] std::optional<QString> validateDuration(const QString& text, DurationUnit unit, bool serverProtection,
                                                      const Translations& texts);

}  // namespace ravureda
