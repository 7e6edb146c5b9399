// The storage service's byte upload ("/services/storage/upload", a multipart
// form with the part "file" and an optional field "folder") and the public
// addresses of the stored files ("/storage/<folder>/<name>"), kept in memory
// for the life of the double.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace fake_platform {

namespace {

// Takes a multipart upload, keeps its bytes in memory and serves them at the address given in the
// answer. parseMultipart cuts the body into parts, the upload handler picks the file and folder
// from them and stores the file under a path, and the GET handler looks that same path up. Both
// handlers hold the map through a shared pointer, so it lives on after the routes are registered.
struct FormPart {
  QString name;
  // Set as soon as the header has a filename, even an empty one; this tells a file part from a
  // plain field.
  std::optional<QString> fileName;
  QByteArray contentType;
  QByteArray body;
};

// The parts of a multipart/form-data body, or nothing when it is not one.
std::optional<QList<FormPart>> parseMultipart(const Request& request) {
  const QByteArray type = request.header("Content-Type");
  const int at = type.indexOf("boundary=");
  if (!type.startsWith("multipart/form-data") || at < 0) return std::nullopt;
  // Nine is the length of "boundary=". From boundary="abc"; charset=utf-8 the cut at the semicolon
  // and the removal of the quotes leave abc.
  QByteArray boundary = type.mid(at + 9);
  if (const int end = boundary.indexOf(';'); end >= 0) boundary.truncate(end);
  if (boundary.startsWith('"') && boundary.endsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
  const QByteArray delimiter = "--" + boundary;
  QList<FormPart> parts;
  const QByteArray& body = request.body;
  qsizetype pos = body.indexOf(delimiter);
  if (pos < 0) return std::nullopt;
  // Each round starts with pos on a delimiter. A body that ends without the closing delimiter is
  // refused whole, even when its earlier parts were complete.
  while (true) {
    pos += delimiter.size();
    if (body.mid(pos, 2) == "--") break;  // the closing delimiter
    pos = body.indexOf("\r\n", pos);
    if (pos < 0) return std::nullopt;
    pos += 2;
    const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
    const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
    if (headersEnd < 0 || next < 0 || headersEnd > next) return std::nullopt;
    FormPart part;
    for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      const QByteArray lower = trimmed.toLower();
      if (lower.startsWith("content-disposition:")) {
        // The word boundary keeps this pattern from matching inside filename=.
        static const QRegularExpression name(QStringLiteral("\\bname=\"([^\"]*)\""));
        static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
        const QString text = QString::fromUtf8(trimmed);
        if (const auto m = name.match(text); m.hasMatch()) part.name = m.captured(1);
        if (const auto m = file.match(text); m.hasMatch()) part.fileName = m.captured(1);
      } else if (lower.startsWith("content-type:")) {
        part.contentType = trimmed.mid(13).trimmed();
      }
    }
    // Four skips the blank line after the headers. With headersEnd 80 and next 94 the content is
    // the 10 bytes from 84; the line break before the delimiter is not part of it.
    part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
    parts.append(part);
    pos = next + 2;
  }
  return parts;
}

struct StoredFile {
  QByteArray bytes;
  QByteArray contentType;
};

}  // namespace

FAKE_PLATFORM_ROUTES(feedback_upload) {
  auto files = std::make_shared<QHash<QString, StoredFile>>();
  FakePlatform* p = &platform;

  p->addRoute("POST", QStringLiteral("/v1/services/storage/upload"), [p, files](const Request& r) {
    const auto parts = parseMultipart(r);
    if (!parts) return Reply::error(400, QStringLiteral("Expected a multipart/form-data body"));
    // Points into parts, which must stay unchanged while it is used. Of several matching parts the
    // last one wins.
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
    // The map's key is the plain path, and only the address is encoded: a b/7/x.png becomes
    // /storage/a%20b/7/x.png, with the slashes kept.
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
