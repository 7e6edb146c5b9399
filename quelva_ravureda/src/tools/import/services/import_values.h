#pragma once
// Small conversions every importer applies to a source shop's values before
// they become a product of the store.
#include "quelva/core/number.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda {

// The first `units` UTF-16 code units of `text`, one fewer when the cut would
// fall between the two halves of a surrogate pair, so the result stays valid
// text. Texts no longer than `units` come back whole.
[[nodiscard]] QString cutUtf16(const QString& text, qsizetype units);

// A price or quantity written as text ("1500", " 1500 ", "1500.50"): white
// space at both ends is dropped, then the text is read as a whole number, else
// as a decimal number (plain digits, one optional point, an optional sign and
// exponent); anything else ("", "1,500", "abc", "NaN") reads as 0.
[[nodiscard]] quelva::Number parseImportNumber(const QString& text);
// The same reading, none where parseImportNumber gives 0 for want of a number.
[[nodiscard]] std::optional<quelva::Number> tryParseImportNumber(const QString& text);

// A picture address of a source shop as the product keeps it (its main
// picture, its media, a variant's picture): as written when the body's rule
// for pictures allows it (http or https with a host, body_write_rule.h),
// else none.
[[nodiscard]] std::optional<QString> importedPictureUrl(const QString& address);
[[nodiscard]] std::optional<QString> importedPictureUrl(const std::optional<QString>& address);
// The allowed ones of `addresses`, in order.
[[nodiscard]] QStringList importedPictureUrls(const QStringList& addresses);

// a - b, whole when both are whole.
[[nodiscard]] quelva::Number importNumberDifference(const quelva::Number& a, const quelva::Number& b);

// A colour preview "#RRGGBB" (the "#" optional, letters in either case) as one
// opaque 32-bit ARGB value; none for any other text. A six-character text
// that is not hexadecimal is logged.
[[nodiscard]] std::optional<qint64> convertHexColor(const QString& preview);

}  // namespace ravureda
