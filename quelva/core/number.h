#pragma once
#include "quelva/core/json.h"

#include <QString>

#include <cstddef>
#include <variant>

namespace quelva {

// A JSON number held as it came: an integer stays an integer and a real stays a
// real, so that writing it back gives the same text ("1500" against "1500.0").
// Compared and hashed by value: 2 equals 2.0, and 0.0 equals -0.0.
class Number {
 public:
  Number() = default;  // the integer 0
  Number(int value) : value_(static_cast<qint64>(value)) {}
  Number(qint64 value) : value_(value) {}
  Number(double value) : value_(value) {}

  [[nodiscard]] bool isInteger() const noexcept { return std::holds_alternative<qint64>(value_); }
  [[nodiscard]] bool isReal() const noexcept { return !isInteger(); }
  [[nodiscard]] double toDouble() const noexcept;
  // A real is truncated toward zero (saturating at the int64 range).
  [[nodiscard]] qint64 toInt() const noexcept;

  [[nodiscard]] Json toJson() const;
  // Throws TypeError when the value is not a JSON number.
  [[nodiscard]] static Number fromJson(const Json::Raw& value);
  // Integers in decimal; reals in their shortest round-trip form, "2.0" when whole.
  [[nodiscard]] QString toText() const;

  friend bool operator==(const Number& a, const Number& b) noexcept { return Json::equal(a.toJson().raw(), b.toJson().raw()); }
  friend std::size_t qHash(const Number& value, std::size_t seed = 0) noexcept {
    return Json::hash(value.toJson().raw(), seed);
  }

 private:
  std::variant<qint64, double> value_{qint64{0}};
};

}  // namespace quelva
