#include "testing/fake_platform/http_message.h"

namespace fake_platform {

QByteArray Request::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

bool Request::hasHeader(const QByteArray& name) const {
  for (const auto& entry : headers) {
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

std::optional<QString> Request::queryValue(const QString& key) const {
  for (const auto& [name, value] : query) {
    if (name == key) return value;
  }
  return std::nullopt;
}

QStringList Request::queryValues(const QString& key) const {
  QStringList values;
  for (const auto& [name, value] : query) {
    if (name == key) values << value;
  }
  return values;
}

Reply Reply::json(const Json& body, int status) {
  Reply reply;
  reply.status = status;
  reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
  reply.body = QByteArray::fromStdString(body.dump());
  return reply;
}

Reply Reply::error(int status, const QString& message) {
  return json(Json{{"message", message.toStdString()}}, status);
}

Reply Reply::noContent() {
  Reply reply;
  reply.status = 204;
  return reply;
}

Reply Reply::validation(const Json& errors) {
  return json(Json{{"errors", errors}}, 422);
}

Json violation(const QString& message, const std::optional<QString>& rule, const std::optional<QString>& field) {
  Json entry = Json::object();
  entry["message"] = message.toStdString();
  entry["rule"] = rule ? Json(rule->toStdString()) : Json(nullptr);
  entry["field"] = field ? Json(field->toStdString()) : Json(nullptr);
  return entry;
}

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
  }
}

}  // namespace fake_platform
