/*
 * Builds JSON POST requests that carry the client id and passes them to an injected sender.
 * Building and sending are separate steps, so a caller can inspect or change a request in between.
 */
#include "transmit_client/transmit_http_client.h"

#include <algorithm>
#include <stdexcept>

namespace transmit {

QByteArray TransmitRequest::bodyText() const {
  // A null body gives no bytes; dump() would write the text "null".
  if (body.is_null()) return {};
  return QByteArray::fromStdString(body.dump());
}

QString TransmitResponse::toString() const {
  // Reason and body go in through one arg() call, so a "%3" inside the reason is not taken for a
  // placeholder.
  return QStringLiteral("TransmitResponse(statusCode: %1, reasonPhrase: %2, body: %3)")
      .arg(statusCode)
      .arg(reasonPhrase, body);
}

TransmitHttpClient::TransmitHttpClient(QString baseUrl, QString uid, Headers extraHeaders,
                                       TransmitRequestSender sender)
    : baseUrl_(std::move(baseUrl)), uid_(std::move(uid)), extraHeaders_(std::move(extraHeaders)),
      sender_(std::move(sender)) {}

TransmitRequest TransmitHttpClient::createRequest(const QString& path, const nlohmann::ordered_json& params) const {
  TransmitRequest request;
  request.method = QStringLiteral("POST");
  request.url = baseUrl_ + path;
  request.body = nlohmann::ordered_json::object();
  request.body["uid"] = uid_.toStdString();
  // Params that are not an object, null included, add nothing and leave only the uid.
  if (params.is_object()) {
    for (const auto& [key, value] : params.items()) request.body[key] = value;
  }
  request.headers = {{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
                     {QStringLiteral("X-XSRF-TOKEN"), QString()}};
  for (const auto& [name, value] : extraHeaders_) {
    // Names match without regard to case, so an extra "content-type" replaces the default value in
    // place, and of repeated extras the last wins.
    auto same = std::find_if(request.headers.begin(), request.headers.end(),
                             [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (same != request.headers.end())
      same->second = value;
    else
      request.headers.emplace_back(name, value);
  }
  return request;
}

QCoro::Task<TransmitResponse> TransmitHttpClient::send(TransmitRequest request) const {
  // Inside a coroutine this exception reaches the caller when the task is awaited.
  if (!sender_) throw std::logic_error("TransmitHttpClient has no request sender");
  co_return co_await sender_(std::move(request));
}

}  // namespace transmit
