// The storage service's byte upload ("/services/storage/upload", a multipart
// form with the part "file" and an optional field "folder") and the public
// addresses of the stored files ("/storage/<path>", at any depth: these
// uploads and the file service's objects), kept in memory for the life of
// the double. One short sample clip is there from the start
// ("/storage/ai/audio/sample_clip.wav"), for the screens that play audio
// attachments, and a drawn PNG stands at every "/storage/ai/<name>.png" the
// AI image actions answer with, a drawn PNG at every picture address of the
// sample records ("/storage/samples/..."), and a one-second tone at every
// voice-over address the voice-over action gave ("/storage/voiceovers/<name>.wav").
// Beside them, the placeholder-photo service of
// the sticker library ("/id/<n>/<w>/<h>").

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QtEndian>

#include <cmath>
#include <cstring>

#include <memory>

namespace fake_platform {

namespace {

struct StoredFile {
  QByteArray bytes;
  QByteArray contentType;
};

// A 96 by 96 picture in two colours taken from the path, as an uncompressed
// BMP (no image library in the double).
QByteArray drawnStoragePicture(const QString& path) {
  const uint seed = qHash(path);
  const int side = 96;
  const int rowBytes = side * 3;
  QByteArray bmp;
  const auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) bmp.append(char((v >> (8 * i)) & 0xff)); };
  const auto put16 = [&](quint16 v) { bmp.append(char(v & 0xff)); bmp.append(char(v >> 8)); };
  bmp.append("BM");
  put32(54 + rowBytes * side);
  put32(0);
  put32(54);
  put32(40);
  put32(side);
  put32(side);
  put16(1);
  put16(24);
  put32(0);
  put32(rowBytes * side);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  const int r1 = 80 + int(seed % 150), g1 = 80 + int((seed >> 8) % 150), b1 = 80 + int((seed >> 16) % 150);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // A diagonal fade with a lighter disc in the middle.
      const double t = (x + y) / double(2 * side);
      const bool disc = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < (side / 4) * (side / 4);
      const double lift = disc ? 1.35 : 1.0;
      bmp.append(char(qMin(255, int(b1 * (1 - t * 0.5) * lift))));
      bmp.append(char(qMin(255, int(g1 * (1 - t * 0.4) * lift))));
      bmp.append(char(qMin(255, int(r1 * (0.6 + t * 0.4) * lift))));
    }
  return bmp;
}

// The same kind of picture as a PNG of `width` by `height` (RGB, filtered
// rows, zlib through Qt), for addresses whose names promise one.
quint32 storagePngCrc(const QByteArray& bytes) {
  quint32 crc = 0xffffffffu;
  for (const char c : bytes) {
    crc ^= quint8(c);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
  }
  return crc ^ 0xffffffffu;
}

QByteArray drawnStoragePng(const QString& seedText, int width, int height) {
  const uint seed = qHash(seedText);
  const int r1 = 80 + int(seed % 150), g1 = 80 + int((seed >> 8) % 150), b1 = 80 + int((seed >> 16) % 150);
  QByteArray raw;
  raw.reserve((width * 3 + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.append('\0');  // no filter
    for (int x = 0; x < width; ++x) {
      const double t = (double(x) / width + double(y) / height) / 2;
      raw.append(char(qMin(255, int(r1 * (0.6 + t * 0.4)))));
      raw.append(char(qMin(255, int(g1 * (1 - t * 0.4)))));
      raw.append(char(qMin(255, int(b1 * (1 - t * 0.5)))));
    }
  }
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  const auto chunk = [&](const char* type, const QByteArray& data) {
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    const QByteArray typed = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(storagePngCrc(typed), crc.data());
    png += length + typed + crc;
  };
  QByteArray header(13, '\0');
  qToBigEndian<quint32>(quint32(width), header.data());
  qToBigEndian<quint32>(quint32(height), header.data() + 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  chunk("IHDR", header);
  // qCompress puts the length before the zlib stream.
  chunk("IDAT", qCompress(raw).mid(4));
  chunk("IEND", QByteArray());
  return png;
}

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

// One second of a 440 Hz tone, 16-bit mono at 8 kHz: what the voice-over
// action's addresses serve.
QByteArray storageVoiceoverWav() {
  constexpr quint32 samples = 8000;
  QByteArray wav = storageSampleClipWav().left(44);
  char* h = wav.data();
  qToLittleEndian<quint32>(36 + samples * 2, h + 4);
  qToLittleEndian<quint32>(samples * 2, h + 40);
  wav.resize(44 + samples * 2);
  for (quint32 i = 0; i < samples; ++i) {
    const double phase = 2 * 3.14159265358979 * 440 * i / 8000.0;
    qToLittleEndian<qint16>(qint16(8000 * std::sin(phase)), wav.data() + 44 + i * 2);
  }
  return wav;
}

}  // namespace

FAKE_PLATFORM_ROUTES(storage) {
  // The placeholder-photo service of the sticker library: "/id/<n>/<w>/<h>"
  // gives a PNG of that size (1 to 1000 a side) drawn from n.
  platform.addRoute("GET", QStringLiteral("/id/:n/:w/:h"), [](const Request& r) {
    bool okN = false, okW = false, okH = false;
    const int n = r.param(QStringLiteral("n")).toInt(&okN);
    const int w = r.param(QStringLiteral("w")).toInt(&okW);
    const int h = r.param(QStringLiteral("h")).toInt(&okH);
    if (!okN || !okW || !okH || n < 0 || w < 1 || h < 1 || w > 1000 || h > 1000) return Reply::notFound();
    Reply reply;
    reply.headers.append({QByteArray("Content-Type"), QByteArray("image/png")});
    reply.body = drawnStoragePng(QStringLiteral("photo-%1").arg(n), w, h);
    return reply;
  }, Access::Public);

  // The web-page screenshot service of the landing-page cards:
  // "/v1/screenshot?url=<page>&width=<w>&height=<h>" gives a PNG of that size
  // (at most 1024 x 1024) drawn from the page's address, which must be a web
  // address.
  platform.addRoute("GET", QStringLiteral("/v1/screenshot"), [](const Request& r) {
    const QUrl page(r.queryValue(QStringLiteral("url")).value_or(QString()), QUrl::StrictMode);
    if (!page.isValid() || (page.scheme() != u"http" && page.scheme() != u"https") || page.host().isEmpty())
      return Reply::error(400, QStringLiteral("url must be a web address"));
    bool okW = false, okH = false;
    const double w = r.queryValue(QStringLiteral("width")).value_or(QString()).toDouble(&okW);
    const double h = r.queryValue(QStringLiteral("height")).value_or(QString()).toDouble(&okH);
    if (!okW || !okH || w < 1 || h < 1 || w > 1024 || h > 1024)
      return Reply::error(400, QStringLiteral("width and height must be between 1 and 1024"));
    Reply reply;
    reply.headers.append({QByteArray("Content-Type"), QByteArray("image/png")});
    reply.body = drawnStoragePng(page.toString(QUrl::RemoveQuery), int(w), int(h));
    return reply;
  }, Access::Public);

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

  // Files of the storage service first, then the file service's objects at
  // any depth: their uploaded bytes, or for a sample picture without any a
  // small drawn one, so previews show something.
  p->addRoute("GET", QStringLiteral("/storage/**"), [p, files](const Request& r) {
    const QString path = r.param(QStringLiteral("**"));
    Reply reply;
    const auto found = files->constFind(path);
    if (found != files->constEnd()) {
      reply.headers.append({"Content-Type", found->contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                                         : found->contentType});
      reply.body = found->bytes;
      return reply;
    }
    // The voice-overs the action made (see action_routes.cpp).
    if (path.startsWith(QLatin1String("voiceovers/")) && p->hasCollection(QStringLiteral("voiceovers")) &&
        !p->record(QStringLiteral("voiceovers"), path.mid(11)).is_null()) {
      reply.headers.append({QByteArray("Content-Type"), QByteArray("audio/wav")});
      reply.body = storageVoiceoverWav();
      return reply;
    }
    // The AI image actions answer with addresses under "ai/": a picture stands there.
    if (path.startsWith(QLatin1String("ai/")) && path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
      reply.headers.append({QByteArray("Content-Type"), QByteArray("image/png")});
      reply.body = drawnStoragePng(path, 256, 256);
      return reply;
    }
    // The sample records' pictures (products, orders, templates, pop-ups).
    static const QRegularExpression samplePicture(QStringLiteral("^samples/.+\\.(webp|png|jpe?g)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (samplePicture.match(path).hasMatch()) {
      reply.headers.append({QByteArray("Content-Type"), QByteArray("image/png")});
      reply.body = drawnStoragePng(path, 320, 320);
      return reply;
    }
    if (!p->hasCollection(QStringLiteral("storage_objects"))) return Reply::notFound();
    for (const Json& object : p->collection(QStringLiteral("storage_objects"))) {
      if (QString::fromStdString(object.value("path", "")) != path) continue;
      const std::string data = object.value("data", std::string());
      const std::string type = object.value("contentType", std::string());
      if (!data.empty()) {
        reply.headers.append({"Content-Type", QByteArray::fromStdString(type.empty() ? "application/octet-stream" : type)});
        reply.body = QByteArray::fromBase64(QByteArray::fromStdString(data));
        return reply;
      }
      if (type.rfind("image/", 0) != 0) return Reply::notFound();
      reply.headers.append({QByteArray("Content-Type"), QByteArray("image/bmp")});
      reply.body = drawnStoragePicture(path);
      return reply;
    }
    return Reply::notFound();
  }, Access::Public);
}

}  // namespace fake_platform
