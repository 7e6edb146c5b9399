/*
 * Adapts HttpClient to the realtime client's options. A TransmitRequest is rebuilt as an
 * HttpRequest, sent, and its reply converted back, with the original request attached.
 * useHttpClients puts that sender into the HTTP clients its factory makes and gives event streams
 * a connector over a second client.
 */
#include "quelva/realtime/platform_request_sender.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva/realtime/http_stream_connector.h"
#include "quelva/realtime/realtime.h"

#include <QPointer>

namespace quelva {

namespace {

transmit::TransmitResponse toTransmitResponse(const HttpResponse& reply, transmit::TransmitRequest request) {
  transmit::TransmitResponse response;
  // Status 0 is passed on as 500, so the receiver reads a server error instead of a number outside
  // HTTP.
  response.statusCode = reply.statusCode() == 0 ? 500 : reply.statusCode();
  response.body = QString::fromUtf8(reply.body());
  for (const auto& [name, value] : reply.headers()) {
    const QString key = QString::fromUtf8(name);
    // Header names that differ only in case share one entry under the first spelling: "Vary: a"
    // then "vary: b" gives "Vary" with "a,b".
    auto same = std::find_if(response.headers.begin(), response.headers.end(),
                             [&](const auto& header) { return header.first.compare(key, Qt::CaseInsensitive) == 0; });
    if (same != response.headers.end())
      same->second += u',' + QString::fromUtf8(value);
    else
      response.headers.emplace_back(key, QString::fromUtf8(value));
  }
  response.request = std::move(request);
  return response;
}

}  // namespace

transmit::TransmitRequestSender platformRequestSender(HttpClient& client) {
  // The returned lambda may outlive the client; the QPointer then reads null, and a new request
  // throws instead of following a dangling pointer.
  QPointer<HttpClient> guarded(&client);
  return [guarded](transmit::TransmitRequest request) -> QCoro::Task<transmit::TransmitResponse> {
    if (!guarded) throw std::runtime_error("the platform HTTP client is gone");
    HttpRequest wire;
    wire.method = request.method.toUtf8();
    wire.path = request.url;
    for (const auto& [name, value] : request.headers) wire.headers.append({name.toUtf8(), value.toUtf8()});
    const QByteArray body = request.bodyText();
    if (!body.isEmpty()) wire.body = RawBody{body, QByteArray()};
    try {
      // `guarded` lives in the lambda object, not in the coroutine's frame, so it is read only
      // before the suspension. `request` is a by-value parameter and survives it.
      const HttpResponse reply = co_await guarded->send(std::move(wire));
      co_return toTransmitResponse(reply, std::move(request));
    } catch (const HttpError& error) {
      // A refusal is an answer for the subscription to judge; only a missing
      // reply is a failure here.
      if (!error.response()) throw;
      co_return toTransmitResponse(*error.response(), std::move(request));
    }
  };
}

void useHttpClients(transmit::TransmitOptions& options, HttpClient& requests, HttpClient& streams) {
  options.httpClientFactory = [sender = platformRequestSender(requests)](const QString& baseUrl, const QString& uid) {
    return std::make_shared<transmit::TransmitHttpClient>(baseUrl, uid, transmit::Headers{}, sender);
  };
  options.streamConnector = httpStreamConnector(streams);
}

void readTemplateChannelsDeep(transmit::TransmitOptions& options) {
  options.maxDeepMessageDepth = Json::kMaxTemplateCarrierNestingDepth;
  options.deepChannel = [](const QString& channel) { return Realtime::carriesTemplates(channel); };
}

}  // namespace quelva
