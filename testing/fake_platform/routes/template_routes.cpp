// The template service, a host apart from the platform that serves the
// storefront template's schema and its default content to anyone: two GETs,
// no session. Here it answers beside the platform's API. The sample
// documents are data/template/schema.json and data/template/defaults.json;
// tests change a reply with an override of its route.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "testing/fake_platform/route_registry.h"

#include <QFile>

namespace fake_platform {

namespace {

Reply templateDocumentReply(const Request& request, const char* name) {
  // The service is not the platform: a client that sends it the platform's
  // sign-in token leaks it to another host.
  if (!request.header("Authorization").isEmpty())
    return Reply::error(400, QStringLiteral("This service takes no credentials"));
  if (request.method != "GET") return Reply::error(405, QStringLiteral("Method not allowed"));
  QFile file(defaultDataDir() + QStringLiteral("/template/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return Reply::notFound();
  Reply reply;
  reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  reply.body = file.readAll();
  return reply;
}

}  // namespace

FAKE_PLATFORM_ROUTES(template_service) {
  platform.addRoute(
      "*", QStringLiteral("/api/template/schema"),
      [](const Request& r) { return templateDocumentReply(r, "schema.json"); }, Access::Public);
  platform.addRoute(
      "*", QStringLiteral("/api/template/defaults"),
      [](const Request& r) { return templateDocumentReply(r, "defaults.json"); }, Access::Public);
}

}  // namespace fake_platform
