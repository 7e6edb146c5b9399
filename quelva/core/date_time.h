#pragma once
#include <QDateTime>
#include <QString>

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>

namespace quelva {

// An instant with microsecond precision plus the mark of whether it is held in
// UTC or in the machine's local time. The platform sends microseconds and tells
// UTC texts ("...Z") from local ones, and two values of the same instant with
// different marks are different values, which QDateTime does not keep apart.
class DateTime {
 public:
  enum class Zone { Utc, Local };

  DateTime() = default;  // the epoch, in UTC
  DateTime(qint64 microsecondsSinceEpoch, Zone zone) : micros_(microsecondsSinceEpoch), zone_(zone) {}

  // Calendar fields in the given zone; throws FormatException on a field out of range.
  [[nodiscard]] static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                    int millisecond = 0, int microsecond = 0);
  [[nodiscard]] static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0, int microsecond = 0);
  [[nodiscard]] static DateTime fromQDateTime(const QDateTime& value);

  // ISO 8601 text: "2024-03-01", "2024-03-01T10:15", "2024-03-01 10:15:30.123456",
  // basic form "20240301T101530", zone "Z", "+01", "+0100" or "+01:00" (read as
  // UTC), none (read as local time). Fractions beyond microseconds are cut.
  // Throws FormatException naming the text.
  [[nodiscard]] static DateTime parse(const QString& text);
  [[nodiscard]] static std::optional<DateTime> tryParse(const QString& text);

  // "2024-03-01T10:15:30.123Z": milliseconds always, microseconds when not zero,
  // "Z" only in UTC; a local value carries no zone.
  [[nodiscard]] QString toIso8601() const;
  // The text form of records: as toIso8601 with a blank in place of the "T".
  [[nodiscard]] QString toText() const;

  [[nodiscard]] qint64 microsecondsSinceEpoch() const noexcept { return micros_; }
  [[nodiscard]] qint64 millisecondsSinceEpoch() const noexcept;
  [[nodiscard]] Zone zone() const noexcept { return zone_; }
  [[nodiscard]] bool isUtc() const noexcept { return zone_ == Zone::Utc; }

  [[nodiscard]] DateTime toUtc() const noexcept { return {micros_, Zone::Utc}; }
  [[nodiscard]] DateTime toLocal() const noexcept { return {micros_, Zone::Local}; }
  [[nodiscard]] DateTime addMicroseconds(qint64 micros) const noexcept { return {micros_ + micros, zone_}; }
  [[nodiscard]] QDateTime toQDateTime() const;  // milliseconds only

  // "Now" in local time, from the process clock (timing::clock()).
  [[nodiscard]] static DateTime now();

  // Same instant and same mark; ordering is by instant first.
  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  qint64 micros_ = 0;  // declared first: ordering follows the instant
  Zone zone_ = Zone::Utc;
};

inline std::size_t qHash(const DateTime& value, std::size_t seed = 0) noexcept {
  return seed ^ (std::hash<qint64>{}(value.microsecondsSinceEpoch()) * 31 + (value.isUtc() ? 1 : 2));
}

}  // namespace quelva
