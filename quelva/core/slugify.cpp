#include "quelva/core/slugify.h"

namespace quelva {

namespace {
bool kept(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x0621 && u <= 0x064A) || (u >= 0x0660 && u <= 0x0669) || (u >= u'a' && u <= u'z') ||
         (u >= u'A' && u <= u'Z');
}
}  // namespace

QString slugify(const QString& text) {
  QString slug;
  slug.reserve(text.size());
  bool pendingBlank = false;
  for (QChar c : text) {
    if (c == u'-' || c == u'_' || c.isSpace()) {
      pendingBlank = true;
      continue;
    }
    if (!kept(c)) continue;
    if (pendingBlank) slug += u'-';
    pendingBlank = false;
    slug += (c.unicode() >= u'A' && c.unicode() <= u'Z') ? QChar(c.unicode() + 32) : c;
  }
  if (pendingBlank) slug += u'-';
  // A leading or trailing run became one "-" each; they are not part of the slug.
  if (slug.startsWith(u'-')) slug.remove(0, 1);
  if (slug.endsWith(u'-')) slug.chop(1);
  return slug;
}

}  // namespace quelva
