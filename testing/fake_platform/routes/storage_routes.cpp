// The storage service's byte upload ("/services/storage/upload", a multipart
// form with the part "file" and an optional field "folder") and the public
// addresses of the stored files ("/storage/<folder>/<name>"), kept in memory
// for the life of the double. One short sample clip is there from the
// start ("/storage/ai/audio/sample_clip.wav"), for the screens that play
// audio attachments.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QHash>
#include <QtEndian>

#include <cstring>

#include <memory>

namespace fake_platform {

namespace {

struct StoredFile {
  QByteArray bytes;
  QByteArray contentType;
};

// A tenth of a second of 16-bit mono silence at 8 kHz.
QByteArray storageSampleClipWav() {
  constexpr quint32 dataBytes = 800 * 2;
  QByteArray wav(44 + dataBytes, '\0');
  char* h = wav.data();
  std::memcpy(h, "RIFF", 4);
  qToLittleEndian<quint32>(36 + dataBytes, h + 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, h + 16);
  qToLittleEndian<quint16>(1, h + 20);
  qToLittleEndian<quint16>(1, h + 22);
  qToLittleEndian<quint32>(8000, h + 24);
  qToLittleEndian<quint32>(16000, h + 28);
  qToLittleEndian<quint16>(2, h + 32);
  qToLittleEndian<quint16>(16, h + 34);
  std::memcpy(h + 36, "data", 4);
  qToLittleEndian<quint32>(dataBytes, h + 40);
  return wav;
}

}  // namespace

FAKE_PLATFORM_ROUTES(storage) {
  auto files = std::make_shared<QHash<QString, StoredFile>>();
  files->insert(QStringLiteral("ai/audio/sample_clip.wav"), {storageSampleClipWav(), QByteArray("audio/wav")});
  FakePlatform* p = &platform;

  p->addRoute("POST", QStringLiteral("/v1/services/storage/upload"), [p, files](const Request& r) {
    const auto parts = parseMultipart(r);
    if (!parts) return Reply::error(400, QStringLiteral("Expected a multipart/form-data body"));
    const FormPart* file = nullptr;
    QString folder;
    for (const FormPart& part : *parts) {
      if (part.name == QLatin1String("file") && part.fileName) file = &part;
      if (part.name == QLatin1String("folder") && !part.fileName) folder = QString::fromUtf8(part.body);
    }
    if (file == nullptr || file->body.isEmpty())
      return Reply::validation(Json::array({violation(QStringLiteral("The file field is required"),
                                                      QStringLiteral("required"), QStringLiteral("file"))}));
    // Stored under a fresh id so equal names never overwrite each other; the
    // name stays the last segment, as the client shows it.
    const QString path = (folder.isEmpty() ? QString() : folder + u'/') + p->newId() + u'/' + *file->fileName;
    files->insert(path, {file->body, file->contentType});
    const QString url = p->hostUrl() + QStringLiteral("/storage/") +
                        QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
    return Reply::json(Json{{"url", url.toStdString()}}, 201);
  });

  const Handler serve = [files](const Request& r) {
    const QString path = r.path.mid(QStringLiteral("/storage/").size());
    const auto found = files->constFind(path);
    if (found == files->constEnd()) return Reply::notFound();
    Reply reply;
    reply.headers.append(
        {"Content-Type", found->contentType.isEmpty() ? QByteArray("application/octet-stream") : found->contentType});
    reply.body = found->bytes;
    return reply;
  };
  // With and without a folder.
  p->addRoute("GET", QStringLiteral("/storage/:folder/:id/:name"), serve, Access::Public);
  p->addRoute("GET", QStringLiteral("/storage/:id/:name"), serve, Access::Public);
}

}  // namespace fake_platform
