// The file storage service: folder listings, flat object listings, metadata
// and multipart uploads. Stored objects live in the collection
// "storage_objects", one record per object keyed by its path.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QCryptographicHash>

namespace fake_platform {

namespace {

const QString kObjects = QStringLiteral("storage_objects");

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
    const FormPart* file = nullptr;
    for (const FormPart& part : *parts) {
      if (part.name == QLatin1String("folder")) folder = QString::fromUtf8(part.body);
      if (part.name == QLatin1String("file") && part.fileName && !part.fileName->isEmpty()) file = &part;
    }
    if (!file) return Reply::validation(Json::array({violation(QStringLiteral("The file is required"),
                                                              QStringLiteral("required"), QStringLiteral("file"))}));
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    const QString name = *file->fileName;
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
