/*
 * Keeps an HTTP reply with the outcome of decoding its body, and builds the error that can carry
 * such a reply. decode() and decodeList() settle decoded_ or decodeError_, and data(), takeData()
 * and isJson() read that outcome, so one of the two must run first. decode() only records a parse
 * failure; data() turns it into an exception that names the request. HttpError checks isJson()
 * before it reads a reply's data, so a body that is plain text comes back as a JSON string.
 */
#include "quelva/core/http_error.h"

#include "quelva/core/format_error.h"

namespace quelva {

HttpResponse::HttpResponse(QByteArray method, QUrl url, int statusCode,
                           QList<QPair<QByteArray, QByteArray>> headers, QByteArray body, int maxNestingDepth,
                           bool decodeNow)
    : method_(std::move(method)),
      url_(std::move(url)),
      statusCode_(statusCode),
      headers_(std::move(headers)),
      body_(std::move(body)),
      maxNestingDepth_(maxNestingDepth) {
  if (decodeNow) decode();
}

void HttpResponse::decode() {
  // A failed decode is kept too: the same bytes are not parsed again.
  if (decoded_ || !decodeError_.isEmpty()) return;
  if (body_.trimmed().isEmpty()) {
    decoded_ = Json();
    return;
  }
  try {
    decoded_ = Json::parse(body_, maxNestingDepth_);
  } catch (const FormatException& e) {
    decodeError_ = e.message();
  }
}

void HttpResponse::decodeList(const std::function<void(Json&&)>& record) {
  decoded_.reset();
  decodeError_.clear();
  if (body_.trimmed().isEmpty()) {
    decoded_ = Json();
    return;
  }
  // A record its reader refuses is not a body that is not JSON.
  bool refused = false;
  const std::function<void(Json&&)> reading = [&record, &refused](Json&& value) {
    try {
      record(std::move(value));
    } catch (...) {
      refused = true;
      throw;
    }
  };
  try {
    decoded_ = Json::parseList(body_, maxNestingDepth_, reading);
  } catch (const FormatException& e) {
    // A FormatException from the handler has the same type as one from the parser; it leaves here
    // with both decoded_ and decodeError_ unset.
    if (refused) throw;
    decodeError_ = e.message();
  }
  (void)data();  // for its check: a reply that is not JSON throws here
}

QByteArray HttpResponse::header(const QByteArray& name) const {
  // The first match wins when a header is repeated.
  for (const auto& [key, value] : headers_)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

const Json& HttpResponse::data() const {
  if (!decoded_) {
    // The URL without its query: list filters may hold what users typed.
    throw FormatException(QStringLiteral("The reply to %1 %2 is not valid JSON: %3")
                              .arg(QString::fromLatin1(method_),
                                   url_.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo),
                                   decodeError_));
  }
  return *decoded_;
}

Json HttpResponse::takeData() {
  (void)data();  // for its check: a reply that is not JSON throws here
  Json taken = std::move(*decoded_);
  // A moved-from optional still holds a value, so null is put in: isJson() stays true and a second
  // call returns null.
  decoded_ = Json();
  return taken;
}

// what_ is declared last in the class, so toString() reads members that are already set.
HttpError::HttpError(Kind kind, QByteArray method, QUrl url, std::optional<QString> message,
                     std::optional<HttpResponse> response)
    : kind_(kind),
      method_(std::move(method)),
      url_(std::move(url)),
      message_(std::move(message)),
      response_(std::move(response)),
      what_(toString().toStdString()) {}

Json HttpError::body() const {
  if (!response_) return {};
  if (response_->isJson()) return response_->data();
  return Json(QString::fromUtf8(response_->body()));
}

QString HttpError::toString() const {
  const QString where = QString::fromLatin1(method_) + u' ' +
                        url_.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
  QString head = response_ ? QStringLiteral("%1 %2").arg(response_->statusCode()).arg(where) : where;
  QString text = QStringLiteral("HttpError(") + head + u')';
  if (message_ && !message_->isEmpty()) text += QStringLiteral(": ") + *message_;
  return text;
}

}  // namespace quelva
