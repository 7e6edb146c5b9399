#pragma once
// The body every importer stores for a source product's HTML description:
// the conversion of html_to_markdown.h, with the note to the merchant, in the
// current language, above a description that could only be imported as
// plain text.
#include <QString>

namespace ravureda {

[[nodiscard]] QString importedProductBody(const QString& description);

}  // namespace ravureda
