#pragma once
// A blocking HTTP helper for the double's own tests: one request through
// QNetworkAccessManager, waited for on the event loop.

#include "tests/support/async_helpers.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace fake_platform_test {

struct HttpResult {
  int status = 0;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QByteArray body;
  QHash<QByteArray, QByteArray> headers;

  [[nodiscard]] nlohmann::ordered_json json() const {
    return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
  }
};

inline HttpResult waitFor(QNetworkReply* reply) {
  std::unique_ptr<QNetworkReply> owner(reply);
  if (!reply->isFinished()) test_support::waitForSignal(reply, &QNetworkReply::finished, std::chrono::seconds(5));
  HttpResult result;
  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result.error = reply->error();
  result.body = reply->readAll();
  for (const auto& [name, value] : reply->rawHeaderPairs()) result.headers.insert(name.toLower(), value);
  return result;
}

inline QNetworkRequest request(const QString& url, const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
  QNetworkRequest r{QUrl(url)};
  for (const auto& [name, value] : headers) r.setRawHeader(name, value);
  return r;
}

inline HttpResult send(QNetworkAccessManager& nam, const QByteArray& method, const QString& url,
                       const QByteArray& body = {}, const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
  QNetworkRequest r = request(url, headers);
  if (!body.isEmpty() && !r.hasRawHeader("Content-Type")) r.setRawHeader("Content-Type", "application/json");
  return waitFor(nam.sendCustomRequest(r, method, body));
}

}  // namespace fake_platform_test
