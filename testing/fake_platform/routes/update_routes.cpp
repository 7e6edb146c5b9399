// The desktop update service: the manifest "app-archive.json" under
// "/ravureda/" (listing its builds only once offered) and, per build,
// "hashes.json" beside the build's files. The
// builds are the folders of data/updates/builds; their hash lists are made
// from the files themselves, so the sample data cannot drift from them. The
// manifest's "{host}" stands for this double's own address.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/update_feed_control.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace fake_platform {

namespace {

const QString kUpdateFeed = QStringLiteral("__update_feed");

QString updatesDir() { return defaultDataDir() + QStringLiteral("/updates"); }

std::optional<QByteArray> readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

Reply fileReply(const QString& path) {
  const auto bytes = readFile(path);
  if (!bytes) return Reply::notFound();
  Reply reply;
  reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
  reply.body = *bytes;
  return reply;
}

// Every file of a build, relative to its folder, in name order.
QStringList buildFiles(const QString& buildDir) {
  QStringList files;
  QDirIterator it(buildDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(QDir(buildDir).relativeFilePath(it.next()));
  files.sort();
  return files;
}

// The hash list of the build in `buildDir`, as the update service serves it.
Json updateHashesJson(const QString& buildDir) {
  Json list = Json::array();
  for (const QString& relative : buildFiles(buildDir)) {
    const QByteArray bytes = readFile(buildDir + u'/' + relative).value_or(QByteArray());
    list.push_back(Json{{"path", relative.toStdString()},
                        {"calculatedHash",
                         QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_512).toBase64().toStdString()},
                        {"length", bytes.size()}});
  }
  return list;
}

}  // namespace

void setUpdateOffered(FakePlatform& platform, bool offered) {
  platform.putRecord(kUpdateFeed, Json{{"id", "feed"}, {"offered", offered}});
}

FAKE_PLATFORM_ROUTES(updates) {
  platform.addRoute(
      "GET", QStringLiteral("/ravureda/app-archive.json"),
      [&platform](const Request&) {
        const auto bytes = readFile(updatesDir() + QStringLiteral("/app-archive.json"));
        if (!bytes) return Reply::notFound();
        QByteArray body = *bytes;
        body.replace("{host}", platform.hostUrl().toUtf8());
        const Json feed = platform.record(kUpdateFeed, QStringLiteral("feed"));
        if (!feed.is_object() || !feed.value("offered", false)) {
          Json manifest = Json::parse(body.toStdString(), nullptr, false);
          if (!manifest.is_object()) return Reply::error(500, QStringLiteral("The sample manifest does not read"));
          manifest["items"] = Json::array();
          body = QByteArray::fromStdString(manifest.dump());
        }
        Reply reply;
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        reply.body = body;
        return reply;
      },
      Access::Public);

  const QDir builds(updatesDir() + QStringLiteral("/builds"));
  for (const QString& build : builds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString buildDir = builds.filePath(build);
    const QString base = QStringLiteral("/ravureda/builds/") + build;
    platform.addRoute(
        "GET", base + QStringLiteral("/hashes.json"),
        [buildDir](const Request&) { return Reply::json(updateHashesJson(buildDir)); }, Access::Public);
    for (const QString& relative : buildFiles(buildDir)) {
      platform.addRoute(
          "GET", base + u'/' + relative,
          [path = buildDir + u'/' + relative](const Request&) { return fileReply(path); }, Access::Public);
    }
  }
}

}  // namespace fake_platform
