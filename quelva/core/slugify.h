#pragma once
#include <QString>

namespace quelva {

// The URL slug of a text: Arabic letters (U+0621 to U+064A), Arabic-Indic
// digits and Latin letters kept, runs of blanks (and "-", "_") joined by one
// "-", Latin capitals made small. Everything else, ASCII digits included, is
// dropped; a text with nothing kept gives the empty text.
[[nodiscard]] QString slugify(const QString& text);

}  // namespace quelva
