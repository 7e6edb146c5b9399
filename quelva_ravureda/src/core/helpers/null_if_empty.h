#pragma once
// Empty-to-none conversions for optional form values and lists.

#include <QString>

#include <optional>

namespace ravureda {

// None for an empty text; a blank text stays (nothing is trimmed).
[[nodiscard]] inline std::optional<QString> nullIfEmpty(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// None for an empty list of any kind (QList, std::vector, ...).
template <typename Container>
  requires requires(const Container& c) { c.empty(); }
[[nodiscard]] std::optional<Container> nullIfEmpty(const Container& list) {
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace ravureda
