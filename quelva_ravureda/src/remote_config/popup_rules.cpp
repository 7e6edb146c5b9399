/*
 * Everything here is decided from the arguments alone, with no stored state; matchesRoute builds
 * on injectParams, while strategyAllows weighs a record against the time it is given.
 */
#include "quelva_ravureda/src/remote_config/popup_rules.h"

#include <QUrl>

namespace ravureda {
namespace {

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A location that strict parsing refuses is cut by hand at its first "?" and then "#", so it still
// yields a path.
QString locationPath(const QString& location) {
  const QUrl url(location, QUrl::StrictMode);
  if (url.isValid()) return url.path();
  return location.section(u'?', 0, 0).section(u'#', 0, 0);
}

QString normalised(QString path) {
  if (!path.startsWith(u'/')) path.prepend(u'/');
  // The size test keeps "/" whole, which is also what an empty path has become by now.
  if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

bool hasPlaceholder(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u':' && isNameCharacter(text[i + 1])) return true;
  return false;
}

}  // namespace

QString injectParams(const QString& text, const QMap<QString, QString>& parameters) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] != u':') {
      out.append(text[i++]);
      continue;
    }
    // In "/s/:id/x" with id 7, `end` stops at the second slash, "7" is appended and the scan
    // resumes at "/x". A lone ":" gives an empty name and is copied.
    qsizetype end = i + 1;
    while (end < text.size() && isNameCharacter(text[end])) ++end;
    const QString name = text.mid(i + 1, end - i - 1);
    const auto found = parameters.constFind(name);
    if (!name.isEmpty() && found != parameters.constEnd()) {
      out.append(found.value());
    } else {
      out.append(text.mid(i, end - i));
    }
    i = end;
  }
  return out;
}

bool matchesRoute(const QString& pattern, const QString& location, const QMap<QString, QString>& parameters) {
  const QString filled = injectParams(pattern, parameters);
  if (hasPlaceholder(filled)) return false;
  const QString wanted = normalised(filled);
  const QString path = normalised(locationPath(location));
  if (wanted == u"/") return path == u"/";
  // The added slash keeps the match on whole segments: "/orders" takes "/orders/5" but not
  // "/orders2".
  return path == wanted || path.startsWith(wanted + u'/');
}

bool strategyAllows(quelva::PopupStrategy strategy, const PopupRecord& record, qint64 nowMs) {
  using quelva::PopupStrategy;
  // Exactly 24 hours, 86,400,000 ms, counts as passed. If the clock was set back, the difference
  // is negative and the popup waits.
  const auto dayPassed = [&] {
    if (!record.lastShownMs) return true;
    const auto since = std::chrono::milliseconds(nowMs - *record.lastShownMs);
    return since >= kPopupRepeatInterval;
  };
  switch (strategy) {
    case PopupStrategy::once: return !record.lastShownMs.has_value();
    case PopupStrategy::always: return true;
    case PopupStrategy::eachDay: return dayPassed();
    case PopupStrategy::tillInteract: return !record.interacted;
    case PopupStrategy::dailyTillInteract: return !record.interacted && dayPassed();
  }
  return false;
}

}  // namespace ravureda
