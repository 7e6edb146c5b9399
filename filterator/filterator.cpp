/*
 * Puts a backslash before each backslash, comma or pipe, so a,b becomes a\,b.
 */
#include "filterator/filterator.h"

namespace filterator {

QString escapeValue(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (QChar c : value) {
    if (c == u'\\' || c == u',' || c == u'|') out += u'\\';
    out += c;
  }
  return out;
}

}  // namespace filterator
