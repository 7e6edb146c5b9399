/*
 * Looks up values in a parsed request, builds replies with their JSON bodies and splits multipart
 * form bodies into parts. The lookups scan lists in sending order, so the first of several equal
 * keys wins. The reply builders with a body go through Reply::json, which serialises it and sets
 * the content type. Nothing here keeps state between calls, apart from two compiled patterns.
 */
#include "testing/fake_platform/http_message.h"

#include <QRegularExpression>

namespace fake_platform {

// The contains() check has to come before body[key]: on a const JSON object, operator[] with an
// absent key is undefined behaviour.
QString textMember(const Json& body, const char* key) {
  return body.is_object() && body.contains(key) && body[key].is_string()
             ? QString::fromStdString(body[key].get<std::string>())
             : QString();
}

// An absent header and one sent without a value both read as empty here; hasHeader() tells them
// apart.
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

// An absent rule or field is written as an explicit null, so all three keys are present in each
// entry.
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

// The body is walked delimiter by delimiter, and a break in the structure gives nothing rather
// than the parts read so far. With boundary=XY the delimiter is "--XY", and "--XY--" ends the
// body.
std::optional<QList<FormPart>> parseMultipart(const Request& request) {
  const QByteArray type = request.header("Content-Type");
  const int at = type.indexOf("boundary=");
  if (!type.startsWith("multipart/form-data") || at < 0) return std::nullopt;
  QByteArray boundary = type.mid(at + 9);
  if (const int end = boundary.indexOf(';'); end >= 0) boundary.truncate(end);
  if (boundary.startsWith('"') && boundary.endsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
  const QByteArray delimiter = "--" + boundary;
  QList<FormPart> parts;
  const QByteArray& body = request.body;
  qsizetype pos = body.indexOf(delimiter);
  if (pos < 0) return std::nullopt;
  while (true) {
    // At the top of each round pos stands on a delimiter's first dash, so this steps past it to
    // either the closing "--" or the line end before the part's headers.
    pos += delimiter.size();
    if (body.mid(pos, 2) == "--") break;  // the closing delimiter
    pos = body.indexOf("\r\n", pos);
    if (pos < 0) return std::nullopt;
    pos += 2;
    const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
    // The line break before a delimiter belongs to the delimiter, not to the content, so the
    // search includes it and the part's body ends in front of it.
    const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
    if (headersEnd < 0 || next < 0 || headersEnd > next) return std::nullopt;
    FormPart part;
    for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      const QByteArray lower = trimmed.toLower();
      if (lower.startsWith("content-disposition:")) {
        // The word boundary keeps this from matching inside "filename=", where an "e" stands
        // before "name".
        static const QRegularExpression name(QStringLiteral("\\bname=\"([^\"]*)\""));
        static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
        const QString text = QString::fromUtf8(trimmed);
        if (const auto m = name.match(text); m.hasMatch()) part.name = m.captured(1);
        if (const auto m = file.match(text); m.hasMatch()) part.fileName = m.captured(1);
      } else if (lower.startsWith("content-type:")) {
        // The 13 characters of "content-type:" are cut from the line as sent, not from the
        // lower-cased copy, so the value keeps its case.
        part.contentType = trimmed.mid(13).trimmed();
      }
    }
    part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
    parts.append(part);
    // Skips only the line break, which leaves pos on the next delimiter's dashes as the loop
    // expects.
    pos = next + 2;
  }
  return parts;
}

}  // namespace fake_platform
