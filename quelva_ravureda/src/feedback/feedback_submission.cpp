/*
 * Builds a feedback report and sends it through the functions held in a FeedbackServices value.
 * sendFeedback runs the whole path: it uploads the screenshot if there is one, keeps its address
 * in the draft, turns draft, device description and user id into the create body, and hands that
 * body to the create service. The body builders take the time and the user id as arguments, so
 * their output depends on nothing but their input. platformFeedbackServices fills the services
 * with the local coroutines, which look up the platform client at each call.
 */
#include "quelva_ravureda/src/feedback/feedback_submission.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva.h"
#include "quelva/core/http_client.h"
#include "quelva/feedbacks/feedback_repository.h"
#include "quelva/files/storage_service.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QtDebug>

#include <charconv>
#include <cmath>

namespace ravureda {
namespace {

const QString kUntitled = QStringLiteral("ملاحظات المستخدم");
// The platform's makers sort reports by these.
const char* const kSource = "mobile_app";
const char* const kAppVersion = "1.15.7";

QCoro::Task<QByteArray> downloadPlain(QString url, quelva::CancelToken token) {
  // Stored files live on another host: the plain client, no platform headers.
  auto download = quelva::qv().plainClient().get(url, {}, std::move(token));
  const quelva::HttpResponse reply = co_await std::move(download);
  QByteArray bytes = reply.body();
  co_return bytes;
}

// Every argument is taken by value, so the coroutine's frame owns the bytes and names for as long
// as the upload is suspended.
QCoro::Task<QString> uploadToStorage(QByteArray bytes, QString fileName, QString folder, quelva::CancelToken token) {
  quelva::StorageService::UploadOptions options;
  options.cancelToken = std::move(token);
  auto upload = quelva::qv().storage().uploadBytes(std::move(bytes), std::move(fileName), std::move(folder),
                                                   std::move(options));
  const QString url = co_await std::move(upload);
  co_return url;
}

// The files go up one after another, each read whole into memory, and the addresses keep the order
// of the chosen paths. A file that can't be opened, or an upload that fails, ends the run by
// exception, and the addresses gathered so far are not returned. A closed chooser gives no paths,
// so the result is an empty list.
QCoro::Task<QStringList> pickAndUpload(QWidget* context, quelva::CancelToken token) {
  const QStringList paths = QFileDialog::getOpenFileNames(context);
  QStringList urls;
  for (const QString& path : paths) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    urls << co_await uploadToStorage(file.readAll(), QFileInfo(path).fileName(),
                                     QString::fromLatin1(kFeedbackAttachmentsFolder), token);
  }
  co_return urls;
}

}  // namespace

// `repository` is held by reference across the suspension, so it must outlive the returned task;
// the body and the token are the coroutine's own.
QCoro::Task<void> createFeedback(quelva::FeedbackRepository& repository, quelva::Json body,
                                 std::optional<quelva::CancelToken> token) {
  // Named values, not temporaries: g++ 12 destroys a temporary built inside
  // a co_await expression twice.
  quelva::FeedbackCreate payload = quelva::FeedbackCreate::fromJson(body);
  quelva::Json params;
  co_await repository.create(std::move(payload), std::move(params), std::move(token));
}

FeedbackServices platformFeedbackServices() {
  FeedbackServices services;
  services.uploadBytes = uploadToStorage;
  services.createFeedback = [](quelva::Json body, quelva::CancelToken token) {
    return createFeedback(quelva::qv().feedbacks(), std::move(body), std::move(token));
  };
  // Asked at each call, not once when the services are built, so a sign-in or sign-out in between
  // is seen.
  services.currentUserId = [] { return quelva::qv().signedInUserId(); };
  services.pickAttachments = pickAndUpload;
  services.editImage = editImageWithStickers;
  services.download = downloadPlain;
  return services;
}

QString generateFeedbackTitle(const QString& text) {
  if (text.isEmpty()) return kUntitled;
  // The cut comes before the line breaks are replaced and counts UTF-16 units: a text of 60 gives
  // 50 plus the three dots, one of exactly 50 stays whole.
  QString title = text.size() > 50 ? text.left(50) + QStringLiteral("...") : text;
  // The pair has to go first: "a\r\nb" becomes "a b", while replacing the single characters first
  // would leave two blanks.
  title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  title.replace(u'\n', u' ');
  title.replace(u'\r', u' ');
  title = title.trimmed();
  // A text of nothing but blanks or line breaks passes the first check and is empty only after
  // trimming, so it is caught here.
  return title.isEmpty() ? kUntitled : title;
}

QString formatLogicalLength(double value) {
  char buffer[64];
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // double, at most 24 characters, so the buffer is ample. It also ignores the locale: the point
  // stays a point.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  QString text = QString::fromLatin1(buffer, result.ptr - buffer);
  // 1280 comes out as "1280" and gets ".0"; 1280.5 already has its point. Exponent forms such as
  // "1e+05", and infinities and NaN, stay as they are, since a suffix would spoil them.
  if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
  return text;
}

// A size of 1280 by 720.5 is written as "1280.0x720.5".
quelva::Json feedbackDeviceInfo(QSizeF logicalSize, const quelva::DateTime& now) {
  quelva::Json info = quelva::Json::object();
  info.set(QStringLiteral("platform"), QStringLiteral("qt"));
  info.set(QStringLiteral("timestamp"), now.toLocal().toIso8601());
  info.set(QStringLiteral("screen_size"),
           formatLogicalLength(logicalSize.width()) + u'x' + formatLogicalLength(logicalSize.height()));
  return info;
}

quelva::Json feedbackCreateBody(const FeedbackDraft& draft, const quelva::Json& deviceInfo,
                                const std::optional<QString>& userId, const quelva::DateTime& now) {
  quelva::Json tags = quelva::Json::array();
  for (const char* tag : {"app_feedback", "user_report", "screenshot"}) tags.append(QString::fromLatin1(tag));
  quelva::Json attachments = quelva::Json::array();
  // The screenshot leads the list but is not part of "attachment_count": with a screenshot and two
  // added files the array holds three addresses, the count is 2 and "has_screenshot" is true.
  if (draft.screenshotUrl) attachments.append(*draft.screenshotUrl);
  for (const QString& url : draft.attachments) attachments.append(url);

  quelva::Json metadata = quelva::Json::object();
  metadata.set(QStringLiteral("source"), QString::fromLatin1(kSource));
  metadata.set(QStringLiteral("device_info"), deviceInfo);
  metadata.set(QStringLiteral("user_id"), userId ? quelva::Json(*userId) : quelva::Json());
  metadata.set(QStringLiteral("submission_time"), now.toLocal().toIso8601());
  metadata.set(QStringLiteral("app_version"), QString::fromLatin1(kAppVersion));
  metadata.set(QStringLiteral("has_screenshot"), draft.screenshotUrl.has_value());
  metadata.set(QStringLiteral("attachment_count"), static_cast<int>(draft.attachments.size()));

  const QString details = draft.text.trimmed();
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("id"), quelva::Json());
  // The title is made from the trimmed details, so leading blanks don't use up its 50 characters.
  body.set(QStringLiteral("title"), generateFeedbackTitle(details));
  body.set(QStringLiteral("details"), details);
  body.set(QStringLiteral("tags"), tags);
  body.set(QStringLiteral("attachments"), attachments);
  body.set(QStringLiteral("priority"), QStringLiteral("medium"));
  body.set(QStringLiteral("metadata"), metadata);
  body.set(QStringLiteral("appVersion"), quelva::Json());
  return body;
}

// Services, text and screenshot are copies in the coroutine's frame, so the caller may go away
// while a request is pending.
QCoro::Task<void> sendFeedback(FeedbackServices services, QString text, QStringList attachments,
                               std::optional<QByteArray> screenshot, QSizeF logicalSize, quelva::CancelToken token) {
  FeedbackDraft draft{text, attachments, std::nullopt};
  // Until an upload succeeds the draft's address stays unset, and the body then reports no
  // screenshot and lists only the attachments.
  if (screenshot && !screenshot->isEmpty()) {
    try {
      const QString name =
          QStringLiteral("feedback_screenshot_%1.png").arg(quelva::DateTime::now().millisecondsSinceEpoch());
      draft.screenshotUrl =
          co_await services.uploadBytes(*screenshot, name, QString::fromLatin1(kFeedbackScreenshotsFolder), token);
    } catch (...) {
      // Only a failed upload goes on without its screenshot; a cancelled
      // send stops here.
      if (token.isCancelled()) throw;
      QUELVA_CO_DEBUG(lcApp).noquote() << QStringLiteral("Failed to upload screenshot: ") + errorText(std::current_exception());
    }
  }
  // Read once, after the upload, so "timestamp" and "submission_time" in the body agree.
  const quelva::DateTime now = quelva::DateTime::now();
  const std::optional<QString> userId = services.currentUserId ? services.currentUserId() : std::nullopt;
  const quelva::Json body = feedbackCreateBody(draft, feedbackDeviceInfo(logicalSize, now), userId, now);
  co_await services.createFeedback(body, token);
}

}  // namespace ravureda
