/*
 * Keeps the answer controls as records in one collection of the host and applies them to a reply
 * that the caller has already built. The setters amend a single record per carrier, so a status, a
 * fault and a hold can be in force together. controlledCarrierReply reads the records afresh on
 * each call and applies status, then fault, then hold, so a later step may replace what an earlier
 * one set.
 */
#include "testing/fake_platform/carrier_host_controls.h"

#include "testing/fake_platform/fake_platform.h"

namespace fake_platform {

namespace {

const QString kCarrierControls = QStringLiteral("carrier_controls");

// Finds or appends the carrier's record. The reference points into the collection's array, so use
// it before anything else is added there.
Json& carrierControlOf(FakePlatform& host, const QString& carrier) {
  Json& controls = host.mutableCollection(kCarrierControls);
  if (!controls.is_array()) controls = Json::array();
  for (Json& control : controls)
    if (control.value("carrier", "") == carrier.toStdString()) return control;
  controls.push_back({{"carrier", carrier.toStdString()}});
  return controls.back();
}

}  // namespace

void answerCarrierSendsWith(FakePlatform& host, const QString& carrier, int status) {
  carrierControlOf(host, carrier)["status"] = status;
}

void answerCarrierSendsWith(FakePlatform& host, const QString& carrier, CarrierFault fault) {
  const char* name = "";
  // These names are matched as text in controlledCarrierReply: a new fault needs a case here and a
  // branch there.
  switch (fault) {
    case CarrierFault::noContent: name = "noContent"; break;
    case CarrierFault::emptyBody: name = "emptyBody"; break;
    case CarrierFault::otherShape: name = "otherShape"; break;
    case CarrierFault::closeUnanswered: name = "closeUnanswered"; break;
    case CarrierFault::silent: name = "silent"; break;
    case CarrierFault::serverError: name = "serverError"; break;
    case CarrierFault::gatewayPage: name = "gatewayPage"; break;
    case CarrierFault::redirect: name = "redirect"; break;
  }
  carrierControlOf(host, carrier)["fault"] = name;
}

void holdCarrierReplies(FakePlatform& host, const QString& carrier) { carrierControlOf(host, carrier)["hold"] = true; }

void clearCarrierControls(FakePlatform& host) { host.setCollection(kCarrierControls, Json::array()); }

Reply controlledCarrierReply(const FakePlatform& host, const QString& carrier, Reply reply) {
  if (!host.hasCollection(kCarrierControls)) return reply;
  for (const Json& control : host.collection(kCarrierControls)) {
    if (control.value("carrier", "") != carrier.toStdString()) continue;
    const Json status = control.value("status", Json());
    // Set before the fault: 201 with otherShape stays 201, while 201 with emptyBody ends as 200.
    if (status.is_number_integer()) reply.status = status.get<int>();
    const std::string fault = control.value("fault", "");
    if (fault == "noContent") {
      reply.status = 204;
      reply.body.clear();
    } else if (fault == "emptyBody") {
      reply.status = 200;
      reply.body.clear();
    } else if (fault == "otherShape") {
      // JSON, but none of the carriers' replies: a page of a gateway, a
      // changed API.
      reply.body = R"({"received":true,"queue":"parcels"})";
    } else if (fault == "closeUnanswered") {
      reply.closeUnanswered = true;
    } else if (fault == "silent") {
      reply.neverAnswered = true;
    } else if (fault == "serverError") {
      // Replaces the whole reply, so a status set above and the route's own headers are gone.
      reply = Reply::error(500, QStringLiteral("Server Error"));
    } else if (fault == "gatewayPage") {
      reply.status = 502;
      // The route's headers go first, or its own Content-Type would be sent beside this one.
      reply.headers.clear();
      reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
      reply.body = "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>";
    } else if (fault == "redirect") {
      reply.status = 302;
      reply.headers.clear();
      reply.headers.append(qMakePair(QByteArray("Location"), QByteArray("/maintenance")));
      reply.body.clear();
    }
    // Comes last because it measures the final body: the 35 bytes of otherShape are announced as
    // 36. sendReply keeps a Content-Length it is given.
    if (control.value("hold", false)) {
      // A length one byte past the body: the client waits for a byte that
      // never comes, and its own time-out ends the wait.
      reply.headers.append({"Content-Length", QByteArray::number(reply.body.size() + 1)});
    }
  }
  return reply;
}

}  // namespace fake_platform
