// The file storage service: folder listings, flat object listings, metadata,
// multipart uploads and removals. Stored objects live in the collection
// "storage_objects", one record per object keyed by its path, with the
// uploaded bytes (base64 under "data") that the storage host serves. As on
// the platform, a caller sees the objects of the stores they work in (the
// path's first segment names the store) and the objects they uploaded
// elsewhere; objects of the sample data outside any store are everyone's.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QCryptographicHash>
#include <QMimeDatabase>

namespace fake_platform {

namespace {

// Answers listings, metadata, uploads and removals from one collection in which an object's path
// is also its id. fileVisibleTo decides what a caller may reach: listings, metadata and removals
// ask it for the objects they consider, and an upload asks it before replacing one. The handlers
// get the collection through the stored lambda, which creates it on first use. Both listings build
// their full result first and leave the cutting to page.
const QString kObjects = QStringLiteral("storage_objects");

Json metadataOf(const Json& object) {
  Json m = Json::object();
  m["exists"] = true;
  // Indexing a const object requires the member to exist, so unlike the fields below, the path
  // must be in the record.
  m["path"] = object["path"];
  // A record that lacks a field (written by a test) answers null for it.
  m["contentType"] = object.value("contentType", Json());
  m["size"] = object.value("size", Json());
  m["etag"] = object.value("etag", Json());
  m["lastModified"] = object.value("updatedAt", Json());
  m["extra"] = nullptr;
  return m;
}

// A null object stands for a folder, which has neither size nor date. The metadata stays null in
// listings; the upload handler fills it in afterwards.
Json entry(const std::string& name, const std::string& path, const Json* object) {
  Json e = Json::object();
  e["name"] = name;
  e["path"] = path;
  e["type"] = object ? "file" : "directory";
  e["size"] = object ? object->value("size", Json()) : Json();
  e["lastModified"] = object ? object->value("updatedAt", Json()) : Json();
  e["metadata"] = nullptr;
  return e;
}

// A request without a user gives the empty string, which matches no named owner in fileVisibleTo.
std::string fileCallerOf(const FakePlatform& p, const Request& r) {
  return p.authenticatedUser(r).value_or(QString()).toStdString();
}

// The store a path lies in, when its first segment names one.
Json fileStoreOf(const FakePlatform& p, const std::string& path) {
  const QString first = QString::fromStdString(path).section(u'/', 0, 0, QString::SectionSkipEmpty);
  if (first.isEmpty()) return Json();
  return p.record(FakePlatform::kStores, first);
}

// Inside a store, working there decides alone: even the uploader no longer sees an object after
// leaving the store. Outside one the ownerId decides, and an object without an owner is visible to
// everyone. When the platform requires no sign-in, none of this is checked.
bool fileVisibleTo(const FakePlatform& p, const Json& object, const std::string& caller) {
  if (!p.authRequired()) return true;
  const std::string path = object.value("path", std::string());
  const Json store = fileStoreOf(p, path);
  if (!store.is_null() && !store.empty()) return worksInStore(store, caller);
  const std::string owner = object.value("ownerId", std::string());
  return owner.empty() || owner == caller;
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
  // Returns a reference to the live collection, so changes made through it take effect at once.
  auto stored = [p]() -> Json& {
    if (!p->hasCollection(kObjects)) p->setCollection(kObjects, Json::array());
    return p->mutableCollection(kObjects);
  };

  p->addRoute("GET", QStringLiteral("/v1/services/files"), [p, stored](const Request& r) {
    const std::string prefix = r.queryValue(QStringLiteral("path")).value_or(QString()).toStdString();
    const std::string caller = fileCallerOf(*p, r);
    Json entries = Json::array();
    std::vector<std::string> folders;
    for (const Json& object : stored()) {
      if (!fileVisibleTo(*p, object, caller)) continue;
      const std::string path = object.value("path", std::string());
      // A search from position 0 can match only at the start, so this tests a prefix of plain
      // text, not of whole segments.
      if (path.rfind(prefix, 0) != 0) continue;
      const std::string rest = path.substr(prefix.size());
      // With the prefix a/ the path a/b.png leaves b.png, a file of this level. a/x/1.png and
      // a/x/2.png both leave a rest beginning with x/, and the folders list makes them one entry
      // with the name x/ and the path a/x/.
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

  p->addRoute("GET", QStringLiteral("/v1/services/files/objects"), [p, stored](const Request& r) {
    const std::string prefix = r.queryValue(QStringLiteral("path")).value_or(QString()).toStdString();
    const std::string caller = fileCallerOf(*p, r);
    Json entries = Json::array();
    for (const Json& object : stored()) {
      if (!fileVisibleTo(*p, object, caller)) continue;
      const std::string path = object.value("path", std::string());
      // No folders are formed here, so the name may itself contain slashes.
      if (path.rfind(prefix, 0) == 0) entries.push_back(entry(path.substr(prefix.size()), path, &object));
    }
    return page(r, entries);
  });

  p->addRoute("GET", QStringLiteral("/v1/services/files/metadata"), [p, stored](const Request& r) {
    const auto path = r.queryValue(QStringLiteral("path"));
    if (!path) return Reply::validation(Json::array({violation(QStringLiteral("The path is required"),
                                                               QStringLiteral("required"), QStringLiteral("path"))}));
    // An object the caller may not see is passed over and ends in the same 404 as a missing one.
    for (const Json& object : stored())
      if (object.value("path", std::string()) == path->toStdString() && fileVisibleTo(*p, object, fileCallerOf(*p, r)))
        return Reply::json(metadataOf(object));
    return Reply::notFound();
  });

  p->addRoute("POST", QStringLiteral("/v1/services/files"), [p, stored](const Request& r) {
    const auto parts = parseMultipart(r);
    if (!parts) return Reply::error(400, QStringLiteral("The body must be multipart/form-data"));
    QString folder;
    const FormPart* file = nullptr;
    for (const FormPart& part : *parts) {
      if (part.name == QLatin1String("folder")) folder = QString::fromUtf8(part.body);
      // A part with an empty file name counts as no file, while a named file without any bytes is
      // accepted.
      if (part.name == QLatin1String("file") && part.fileName && !part.fileName->isEmpty()) file = &part;
    }
    if (!file) return Reply::validation(Json::array({violation(QStringLiteral("The file is required"),
                                                              QStringLiteral("required"), QStringLiteral("file"))}));
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    while (folder.startsWith(QLatin1Char('/'))) folder.remove(0, 1);
    const QString name = *file->fileName;
    // The name has to be a single segment, because without a folder it is the whole path and would
    // otherwise choose the store.
    if (name.contains(u'/') || name == u".." || name == u".")
      return Reply::validation(Json::array({violation(QStringLiteral("The file name is not valid"),
                                                      QStringLiteral("invalid"), QStringLiteral("file"))}));
    // With the outer slashes gone, the folders /s1/img/ and s1/img both give s1/img/a.png, so a
    // second upload finds and replaces the first.
    const QString path = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    const std::string caller = fileCallerOf(*p, r);
    const Json store = fileStoreOf(*p, path.toStdString());
    if (!store.is_null() && !store.empty())
      if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    Json& objects = stored();
    for (auto it = objects.begin(); it != objects.end(); ++it)
      if (it->value("path", std::string()) == path.toStdString()) {
        // Someone else's object of that path is not theirs to overwrite.
        if (!fileVisibleTo(*p, *it, caller)) return Reply::error(403, QStringLiteral("The path belongs to another account"));
        // No refusal follows this point, so an object is removed only when its replacement is
        // about to be stored.
        objects.erase(it);
        break;
      }
    // What the part says, else what the name says, as the storage would sniff it.
    QString contentType = file->contentType;
    if (contentType.isEmpty() || contentType == u"application/octet-stream")
      contentType = QMimeDatabase().mimeTypeForFileNameAndData(name, file->body).name();
    Json object = Json::object();
    object["id"] = path.toStdString();
    object["path"] = path.toStdString();
    object["contentType"] = contentType.toStdString();
    object["ownerId"] = caller;
    object["data"] = file->body.toBase64().toStdString();
    // Counts the raw bytes, not the stored text: 10 bytes have the size 10 but take 16 characters
    // in base64.
    object["size"] = file->body.size();
    object["etag"] = QCryptographicHash::hash(file->body, QCryptographicHash::Md5).toHex().toStdString();
    // The answer is built from the record that comes back, since its lastModified is read from
    // updatedAt, which this handler does not set.
    object = p->putRecord(kObjects, std::move(object));
    Json reply = entry(name.toStdString(), path.toStdString(), &object);
    reply["metadata"] = metadataOf(object);
    return Reply::json(reply, 201);
  });

  // Removals, one by path or many at once, of the caller's own objects.
  auto removePaths = [p, stored](const QStringList& paths, const std::string& caller) {
    Json& objects = stored();
    const auto before = objects.size();
    // Survivors go into a new array, so nothing is erased during the loop. An object stays when
    // its path was not asked for or the caller may not see it. The returned count covers only what
    // really went, and on 0 both removal routes answer 404.
    Json kept = Json::array();
    for (const Json& object : objects)
      if (!paths.contains(QString::fromStdString(object.value("path", ""))) || !fileVisibleTo(*p, object, caller))
        kept.push_back(object);
    objects = kept;
    return int(before - objects.size());
  };
  p->addRoute("DELETE", QStringLiteral("/v1/services/files"), [p, removePaths](const Request& r) {
    const auto path = r.queryValue(QStringLiteral("path"));
    if (!path || path->isEmpty())
      return Reply::validation(Json::array({violation(QStringLiteral("The path is required"), QStringLiteral("required"),
                                                      QStringLiteral("path"))}));
    if (removePaths({*path}, fileCallerOf(*p, r)) == 0) return Reply::notFound();
    return Reply::noContent();
  });
  p->addRoute("DELETE", QStringLiteral("/v1/services/files/many"), [p, removePaths](const Request& r) {
    const QStringList paths = r.queryValues(QStringLiteral("paths"));
    if (paths.isEmpty())
      return Reply::validation(Json::array({violation(QStringLiteral("The paths are required"), QStringLiteral("required"),
                                                      QStringLiteral("paths"))}));
    // Unknown paths among known ones are passed over; none known at all is 404.
    if (removePaths(paths, fileCallerOf(*p, r)) == 0) return Reply::notFound();
    return Reply::noContent();
  });
}

}  // namespace fake_platform
