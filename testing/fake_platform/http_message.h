#pragma once
// The request and reply values that the test double's routes see and give
// back. Kept free of sockets so that routes stay plain functions.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace fake_platform {

using Json = nlohmann::ordered_json;
using HeaderList = QList<QPair<QByteArray, QByteArray>>;
using QueryList = QList<QPair<QString, QString>>;

struct Request {
  QByteArray method;
  // Percent-decoded path without the query, for example "/v1/orders/12".
  QString path;
  // The request target's path exactly as it came on the wire.
  QByteArray rawPath;
  // Values of the ":name" segments of the matched route, percent-decoded.
  QHash<QString, QString> pathParams;
  // Decoded query items in the order they were sent; keys may repeat.
  QueryList query;
  QByteArray rawQuery;
  // Header names as sent; look them up with header(), which ignores case.
  HeaderList headers;
  QByteArray body;
  // The body parsed as JSON; null when the body is empty, is not JSON or
  // does not come with a JSON content type.
  Json json;
  bool jsonValid = false;

  [[nodiscard]] QByteArray header(const QByteArray& name) const;
  [[nodiscard]] bool hasHeader(const QByteArray& name) const;
  [[nodiscard]] QString param(const QString& name) const { return pathParams.value(name); }
  // First value of a query key, or nothing when the key was not sent.
  [[nodiscard]] std::optional<QString> queryValue(const QString& key) const;
  [[nodiscard]] QStringList queryValues(const QString& key) const;
};

struct Reply {
  int status = 200;
  HeaderList headers;
  QByteArray body;
  // Nothing is sent: the connection closes instead (the work is done all
  // the same).
  bool closeUnanswered = false;
  // Nothing is sent and the connection stays open (the work is done all the
  // same): the client waits until it gives up.
  bool neverAnswered = false;

  // A JSON body with "Content-Type: application/json".
  static Reply json(const Json& body, int status = 200);
  // {"message": ...} with the given status.
  static Reply error(int status, const QString& message);
  static Reply noContent();
  // The body of a rejected request as the platform sends it for status 422.
  static Reply validation(const Json& errors);
  static Reply notFound() { return error(404, QStringLiteral("Not found")); }
};

// One violation of a 422 body: {"message", "rule", "field"}; rule and field
// may be null.
[[nodiscard]] Json violation(const QString& message, const std::optional<QString>& rule = std::nullopt,
                             const std::optional<QString>& field = std::nullopt);

[[nodiscard]] QByteArray reasonPhrase(int status);

// The text under `key` of a JSON body; empty when the body is not an object
// or the member is absent or not a text.
[[nodiscard]] QString textMember(const Json& body, const char* key);

// One part of a multipart/form-data body.
struct FormPart {
  QString name;
  // Set for file parts ("filename=" in the part's Content-Disposition).
  std::optional<QString> fileName;
  QByteArray contentType;
  QByteArray body;
};

// The parts of a multipart/form-data body, or nothing when the request is
// not one or its body is malformed.
[[nodiscard]] std::optional<QList<FormPart>> parseMultipart(const Request& request);

}  // namespace fake_platform
