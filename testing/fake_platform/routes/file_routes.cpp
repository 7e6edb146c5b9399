// The file storage service: folder listings, flat object listings, metadata
// and multipart uploads. Stored objects live in the collection
// "storage_objects", one record per object keyed by its path.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QCryptographicHash>

namespace fake_platform {

namespace {

const QString kObjects = QStringLiteral("storage_objects");

struct Part {
  QByteArray name;
  QByteArray fileName;
  QByteArray contentType;
  QByteArray body;
};

// Enough of multipart/form-data for what the client sends: named parts, each
// with an optional file name and content type.
std::optional<std::vector<Part>> parseMultipart(const Request& r) {
  const QByteArray type = r.header("Content-Type");
  const int at = type.indexOf("boundary=");
  if (!type.startsWith("multipart/form-data") || at < 0) return std::nullopt;
  QByteArray boundary = type.mid(at + 9);
  if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
  const QByteArray delimiter = "--" + boundary;
  std::vector<Part> parts;
  qsizetype pos = r.body.indexOf(delimiter);
  while (pos >= 0) {
    pos += delimiter.size();
    if (r.body.mid(pos, 2) == "--") return parts;
    pos += 2;  // CRLF after the delimiter
    const qsizetype headerEnd = r.body.indexOf("\r\n\r\n", pos);
    const qsizetype next = r.body.indexOf(delimiter, pos);
    if (headerEnd < 0 || next < 0) return std::nullopt;
    Part part;
    for (const QByteArray& line : r.body.mid(pos, headerEnd - pos).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      if (trimmed.toLower().startsWith("content-type:")) part.contentType = trimmed.mid(13).trimmed();
      if (!trimmed.toLower().startsWith("content-disposition:")) continue;
      for (const QByteArray& item : trimmed.split(';')) {
        const QByteArray t = item.trimmed();
        if (t.startsWith("name=")) part.name = t.mid(5).replace('"', "");
        if (t.startsWith("filename=")) part.fileName = t.mid(9).replace('"', "");
      }
    }
    part.body = r.body.mid(headerEnd + 4, next - headerEnd - 4 - 2);  // without the CRLF before the delimiter
    parts.push_back(std::move(part));
    pos = next;
  }
  return std::nullopt;
}

Json metadataOf(const Json& object) {
  Json m = Json::object();
  m["exists"] = true;
  m["path"] = object["path"];
  m["contentType"] = object["contentType"];
  m["size"] = object["size"];
  m["etag"] = object["etag"];
  m["lastModified"] = object["updatedAt"];
  m["extra"] = nullptr;
  return m;
}

Json entry(const std::string& name, const std::string& path, const Json* object) {
  Json e = Json::object();
  e["name"] = name;
  e["path"] = path;
  e["type"] = object ? "file" : "directory";
  e["size"] = object ? (*object)["size"] : Json();
  e["lastModified"] = object ? (*object)["updatedAt"] : Json();
  e["metadata"] = nullptr;
  return e;
}

// One page from the position the token holds.
Reply page(const Request& r, const Json& entries) {
  bool ok = false;
  const int limit = r.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("50")).toInt(&ok);
  const int first = r.queryValue(QStringLiteral("paginationToken")).value_or(QStringLiteral("0")).toInt();
  Json objects = Json::array();
  for (int i = first; i < int(entries.size()) && i < first + (ok && limit > 0 ? limit : 50); ++i)
    objects.push_back(entries[size_t(i)]);
  Json body = Json::object();
  const int end = first + int(objects.size());
  body["objects"] = objects;
  body["paginationToken"] = end < int(entries.size()) ? Json(std::to_string(end)) : Json();
  return Reply::json(body);
}

}  // namespace

FAKE_PLATFORM_ROUTES(files) {
  FakePlatform* p = &platform;
  auto stored = [p]() -> Json& {
    if (!p->hasCollection(kObjects)) p->setCollection(kObjects, Json::array());
    return p->mutableCollection(kObjects);
  };

  p->addRoute("GET", QStringLiteral("/v1/services/files"), [stored](const Request& r) {
    const std::string prefix = r.queryValue(QStringLiteral("path")).value_or(QString()).toStdString();
    Json entries = Json::array();
    std::vector<std::string> folders;
    for (const Json& object : stored()) {
      const std::string path = object.value("path", std::string());
      if (path.rfind(prefix, 0) != 0) continue;
      const std::string rest = path.substr(prefix.size());
      const auto slash = rest.find('/');
      if (slash == std::string::npos) {
        entries.push_back(entry(rest, path, &object));
      } else if (std::find(folders.begin(), folders.end(), rest.substr(0, slash)) == folders.end()) {
        folders.push_back(rest.substr(0, slash));
        entries.push_back(entry(folders.back() + "/", prefix + folders.back() + "/", nullptr));
      }
    }
    return page(r, entries);
  });

  p->addRoute("GET", QStringLiteral("/v1/services/files/objects"), [stored](const Request& r) {
    const std::string prefix = r.queryValue(QStringLiteral("path")).value_or(QString()).toStdString();
    Json entries = Json::array();
    for (const Json& object : stored()) {
      const std::string path = object.value("path", std::string());
      if (path.rfind(prefix, 0) == 0) entries.push_back(entry(path.substr(prefix.size()), path, &object));
    }
    return page(r, entries);
  });

  p->addRoute("GET", QStringLiteral("/v1/services/files/metadata"), [stored](const Request& r) {
    const auto path = r.queryValue(QStringLiteral("path"));
    if (!path) return Reply::validation(Json::array({violation(QStringLiteral("The path is required"),
                                                               QStringLiteral("required"), QStringLiteral("path"))}));
    for (const Json& object : stored())
      if (object.value("path", std::string()) == path->toStdString()) return Reply::json(metadataOf(object));
    return Reply::notFound();
  });

  p->addRoute("POST", QStringLiteral("/v1/services/files"), [p, stored](const Request& r) {
    const auto parts = parseMultipart(r);
    if (!parts) return Reply::error(400, QStringLiteral("The body must be multipart/form-data"));
    QString folder;
    const Part* file = nullptr;
    for (const Part& part : *parts) {
      if (part.name == "folder") folder = QString::fromUtf8(part.body);
      if (part.name == "file" && !part.fileName.isEmpty()) file = &part;
    }
    if (!file) return Reply::validation(Json::array({violation(QStringLiteral("The file is required"),
                                                              QStringLiteral("required"), QStringLiteral("file"))}));
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    const QString name = QString::fromUtf8(file->fileName);
    const QString path = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    Json& objects = stored();
    for (auto it = objects.begin(); it != objects.end(); ++it)
      if (it->value("path", std::string()) == path.toStdString()) {
        objects.erase(it);
        break;
      }
    Json object = Json::object();
    object["id"] = path.toStdString();
    object["path"] = path.toStdString();
    object["contentType"] = file->contentType.isEmpty() ? std::string("application/octet-stream")
                                                         : file->contentType.toStdString();
    object["size"] = file->body.size();
    object["etag"] = QCryptographicHash::hash(file->body, QCryptographicHash::Md5).toHex().toStdString();
    object = p->putRecord(kObjects, std::move(object));
    Json reply = entry(name.toStdString(), path.toStdString(), &object);
    reply["metadata"] = metadataOf(object);
    return Reply::json(reply, 201);
  });
}

}  // namespace fake_platform
