#include "quelva_ravureda/src/updater/update_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace ravureda {

bool isAllowedUpdateUrl(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == u"https") return true;
  if (scheme != u"http") return false;
  const QString host = url.host().toLower();
  if (host == u"localhost") return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

std::optional<QString> cleanRelativePath(const QString& relative) {
  if (relative.isEmpty() || relative.contains(u'\\') || relative.contains(QChar(0))) return std::nullopt;
  if (relative.startsWith(u'/') || QDir::isAbsolutePath(relative)) return std::nullopt;
  // "C:x" is relative to a drive on other systems; no build lists one.
  if (relative.size() >= 2 && relative[1] == u':') return std::nullopt;
  const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
  QStringList kept;
  for (const QString& part : parts) {
    if (part == u".") continue;
    if (part == u"..") return std::nullopt;
    kept.append(part);
  }
  if (kept.isEmpty() || kept.first().startsWith(QLatin1String(kUpdateWorkPrefix))) return std::nullopt;
  return kept.join(u'/');
}

std::optional<QString> pathInside(const QString& root, const QString& relative) {
  const auto clean = cleanRelativePath(relative);
  if (!clean) return std::nullopt;
  const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
  if (canonicalRoot.isEmpty()) return std::nullopt;
  const QString target = canonicalRoot + u'/' + *clean;
  // The deepest folder of the path that exists must resolve inside the root,
  // so that a linked folder cannot carry the file elsewhere.
  QString folder = QFileInfo(target).absolutePath();
  while (!QFileInfo::exists(folder) && folder.size() > canonicalRoot.size()) folder = QFileInfo(folder).absolutePath();
  const QString resolved = QFileInfo(folder).canonicalFilePath();
  if (resolved != canonicalRoot && !resolved.startsWith(canonicalRoot + u'/')) return std::nullopt;
  // The file itself as a link would be replaced, not followed; still refuse
  // one that points outside, which no build of ours ships.
  const QFileInfo file(target);
  if (file.isSymLink()) {
    const QString linked = file.canonicalFilePath();
    if (!linked.isEmpty() && linked != canonicalRoot && !linked.startsWith(canonicalRoot + u'/')) return std::nullopt;
  }
  return target;
}

}  // namespace ravureda
