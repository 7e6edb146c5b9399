#pragma once
#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace transmit {

using Headers = std::vector<std::pair<QString, QString>>;

// A subscribe or unsubscribe request, built before it is sent so that hooks
// can see it.
struct TransmitRequest {
  QString method;
  QString url;
  Headers headers;
  nlohmann::ordered_json body;

  [[nodiscard]] QByteArray bodyText() const;
};

struct TransmitResponse {
  int statusCode = 500;
  QString body;
  // Each header once, its values joined by ",".
  Headers headers;
  bool redirected = false;
  QString reasonPhrase;
  TransmitRequest request;

  [[nodiscard]] bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
  // For log lines: status, reason and body; request headers (which may hold
  // the bearer token) are left out.
  [[nodiscard]] QString toString() const;
};

// Performs a request and gives back the reply whatever its status; throws
// only when the server cannot be reached. The platform client supplies one
// over its own HTTP client, so these requests carry its headers and token.
using TransmitRequestSender = std::function<QCoro::Task<TransmitResponse>(TransmitRequest)>;

// The realtime service's request side: knows the service's base URL and this
// client's id, builds the JSON requests and hands them to the sender.
class TransmitHttpClient {
 public:
  TransmitHttpClient(QString baseUrl, QString uid, Headers extraHeaders, TransmitRequestSender sender);

  // POST to base URL + path with {"uid": ..., <params>}; a "uid" in params
  // replaces the client id.
  [[nodiscard]] TransmitRequest createRequest(const QString& path, const nlohmann::ordered_json& params) const;
  [[nodiscard]] QCoro::Task<TransmitResponse> send(TransmitRequest request) const;

  [[nodiscard]] const QString& baseUrl() const { return baseUrl_; }
  [[nodiscard]] const QString& uid() const { return uid_; }

 private:
  QString baseUrl_;
  QString uid_;
  Headers extraHeaders_;
  TransmitRequestSender sender_;
};

}  // namespace transmit
