#pragma once
// Field validators shared by the store forms. Each returns the message to show
// under the field, or nothing when the value passes. An empty value passes:
// the required-field check is a separate validator put before these.

#include <QString>

#include <optional>

namespace ravureda {

class Translations;

// A store's own domain (shop.example.com, xn--mgbaa.com): lower-case labels
// only, checked case-sensitively.
[[nodiscard]] std::optional<QString> domainValidator(const std::optional<QString>& value);
// A store slug: a lower-case letter, then lower-case letters, digits and "-".
[[nodiscard]] std::optional<QString> slugValidator(const std::optional<QString>& value);

// The same checks with the message taken from `texts` instead of the current
// locale's texts.
[[nodiscard]] std::optional<QString> domainValidator(const std::optional<QString>& value, const Translations& texts);
[[nodiscard]] std::optional<QString> slugValidator(const std::optional<QString>& value, const Translations& texts);

}  // namespace ravureda
