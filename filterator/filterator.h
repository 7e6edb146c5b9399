#pragma once
#include <QString>

namespace filterator {

// Escapes a value for use inside a list-query text so that separators the
// query language reserves stay literal.
QString escapeValue(const QString& value);

}  // namespace filterator
