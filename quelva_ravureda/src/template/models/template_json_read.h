#pragma once
// The checks that the template and schema readers share: a value of the wrong
// kind stops the whole read with a FormatException that names the key path,
// and the text forms of values inside the records' own text forms.

#include "quelva/core/json.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace ravureda::template_json {

// Throws quelva::TypeError: "<path>: expected <expected>, got <kind>".
[[noreturn]] void failKind(const QString& path, const char* expected, const quelva::Json& got);

[[nodiscard]] QString keyPath(const QString& path, const QString& key);
[[nodiscard]] QString indexPath(const QString& path, qsizetype index);

// A text, or nothing for an absent or null member; any other kind fails.
[[nodiscard]] std::optional<QString> optionalText(const quelva::Json& object, const QString& key, const QString& path);
// An object, an empty object for an absent or null member; any other kind fails.
[[nodiscard]] quelva::Json objectOrEmpty(const quelva::Json& object, const QString& key, const QString& path);

// The records' hashes: one step of combining, and the hash of an optional
// value that no present value is likely to share.
[[nodiscard]] std::size_t hashMix(std::size_t seed, std::size_t value) noexcept;
[[nodiscard]] std::size_t optionalHash(const std::optional<QString>& text) noexcept;
[[nodiscard]] std::size_t optionalHash(const std::optional<quelva::Json>& value) noexcept;

// Text forms: nothing prints as "null", a JSON value as its compact text.
[[nodiscard]] QString optionalText(const std::optional<QString>& text);
[[nodiscard]] QString jsonText(const quelva::Json& value);
[[nodiscard]] QString jsonText(const std::optional<quelva::Json>& value);

}  // namespace ravureda::template_json
