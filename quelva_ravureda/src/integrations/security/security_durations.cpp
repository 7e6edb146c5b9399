/*
 * Converts cooldowns between the platform's whole seconds and the count and unit the page works
 * with. Reading goes from seconds through durationUnitFromSeconds to durationDisplay; writing goes
 * from typed text through durationInSeconds, which validateDuration also uses, so the form check
 * and the saved value agree on what counts as a duration. The functions keep no changing state and
 * take the translation tables as an argument.
 */
#include "quelva_ravureda/src/integrations/security/security_durations.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"

#include <QRegularExpression>

#include <limits>

namespace ravureda {

qint64 durationUnitSeconds(DurationUnit unit) {
  switch (unit) {
    case DurationUnit::seconds: return 1;
    case DurationUnit::minutes: return 60;
    case DurationUnit::hours: return 3600;
    case DurationUnit::days: return 86400;
  }
  return 1;
}

QString durationUnitText(DurationUnit unit) {
  switch (unit) {
    case DurationUnit::seconds: return QStringLiteral("_DurationUnit.seconds");
    case DurationUnit::minutes: return QStringLiteral("_DurationUnit.minutes");
    case DurationUnit::hours: return QStringLiteral("_DurationUnit.hours");
    case DurationUnit::days: return QStringLiteral("_DurationUnit.days");
  }
  return {};
}

QString durationUnitLabel(DurationUnit unit, const Translations& texts) {
  const auto& units = texts.app().integrations().security().units();
  switch (unit) {
    case DurationUnit::seconds: return units.seconds();
    case DurationUnit::minutes: return units.minutes();
    case DurationUnit::hours: return units.hours();
    case DurationUnit::days: return units.days();
  }
  return {};
}

DurationUnit durationUnitFromSeconds(qint64 seconds) {
  if (seconds <= 0) return DurationUnit::hours;
  // Tried from the largest unit down, so the first exact division wins: 259200 gives days, while
  // 5400 fails for days and hours and gives minutes, shown as 90.
  for (DurationUnit unit : {DurationUnit::days, DurationUnit::hours, DurationUnit::minutes})
    if (seconds % durationUnitSeconds(unit) == 0) return unit;
  return DurationUnit::seconds;
}

DurationDisplay durationDisplay(std::optional<qint64> seconds, qint64 fallback) {
  const qint64 value = seconds.value_or(fallback);
  const DurationUnit unit = durationUnitFromSeconds(value);
  return {value > 0 ? QString::number(value / durationUnitSeconds(unit)) : QStringLiteral("0"), unit};
}

std::optional<qint64> durationInSeconds(const QString& text, DurationUnit unit) {
  // A sign passes the pattern, so "-5" is refused by the count check below, while "1.5" fails
  // here.
  static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral(R"([+-]?\d+)")));
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || !whole.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  // ok turns false when the digits exceed 64 bits.
  const qint64 count = trimmed.toLongLong(&ok);
  if (!ok || count < 1) return std::nullopt;
  const qint64 length = durationUnitSeconds(unit);
  // Dividing first avoids a signed overflow, which is undefined in C++: for days the largest
  // accepted count is 106751991167300.
  if (count > std::numeric_limits<qint64>::max() / length) return std::nullopt;
  return count * length;
}

std::optional<QString> validateDuration(const QString& text, DurationUnit unit, bool serverProtection,
                                        const Translations& texts) {
  if (!serverProtection) return std::nullopt;
  const auto& messages = texts.app().integrations().security().orders().validation();
  if (text.trimmed().isEmpty()) return messages.enterDuration();
  if (!durationInSeconds(text, unit)) return messages.enterValueGreaterThan();
  return std::nullopt;
}

}  // namespace ravureda
