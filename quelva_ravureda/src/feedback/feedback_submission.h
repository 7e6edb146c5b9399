#pragma once
// Sending a feedback report: the screenshot upload, the title, the device
// description and metadata, and the create request, with the services they
// go through gathered in one value so that the holder and its tests can be
// given others. Every service that goes over the network takes the caller's
// cancel token: closing the dialog stops its own requests and nobody else's.

#include "quelva/core/date_time.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/json.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace quelva {
class FeedbackRepository;
}

namespace ravureda {

struct FeedbackServices {
  // Stores bytes under a file name in a storage folder; gives the public address.
  std::function<QCoro::Task<QString>(QByteArray bytes, QString fileName, QString folder, quelva::CancelToken token)>
      uploadBytes;
  // Creates the feedback record from its create body.
  std::function<QCoro::Task<void>(quelva::Json body, quelva::CancelToken token)> createFeedback;
  // The signed-in user's id, none when nobody is signed in.
  std::function<std::optional<QString>()> currentUserId;
  // Lets the user choose files and gives their public addresses (uploaded to
  // "feedback_attachments"); an empty list when the user chose nothing.
  std::function<QCoro::Task<QStringList>(QWidget* context, quelva::CancelToken token)> pickAttachments;
  // The image editor: the edited picture's bytes, or none when the user left it.
  std::function<QCoro::Task<std::optional<QByteArray>>(QWidget* context, QByteArray image)> editImage;
  // The bytes at a public address (attachment thumbnails and edits).
  std::function<QCoro::Task<QByteArray>(QString url, quelva::CancelToken token)> download;
};

// Creates the feedback of a create body through `repository`.
QCoro::Task<void> createFeedback(quelva::FeedbackRepository& repository, quelva::Json body,
                                 std::optional<quelva::CancelToken> token = std::nullopt);

// The services over the platform client `qv`: its HTTP client for uploads,
// its feedback repository, a file chooser and the stand-in image editor.
[[nodiscard]] FeedbackServices platformFeedbackServices();

inline constexpr char kFeedbackScreenshotsFolder[] = "feedback_screenshots";
inline constexpr char kFeedbackAttachmentsFolder[] = "feedback_attachments";

// "ملاحظات المستخدم" for an empty text; otherwise the first 50 characters
// (then "..."), line breaks made blanks, trimmed.
[[nodiscard]] QString generateFeedbackTitle(const QString& text);
// A length written with at least one digit after the point ("1280.0", "1280.5").
[[nodiscard]] QString formatLogicalLength(double value);
// {"platform", "timestamp", "screen_size"} of the application area.
[[nodiscard]] quelva::Json feedbackDeviceInfo(QSizeF logicalSize, const quelva::DateTime& now);

struct FeedbackDraft {
  QString text;                         // as typed; trimmed when sent
  QStringList attachments;              // addresses, in the order added
  std::optional<QString> screenshotUrl;  // the uploaded screenshot, when it went up
};

// The create body: "id", "title", "details", "tags", "attachments",
// "priority", "metadata", "appVersion", in this order; absent values null.
[[nodiscard]] quelva::Json feedbackCreateBody(const FeedbackDraft& draft, const quelva::Json& deviceInfo,
                                              const std::optional<QString>& userId, const quelva::DateTime& now);

// Sends one report, its requests under `token`. The screenshot, when present
// and not empty, is uploaded first; a failed upload only leaves it out. A
// failed create, and a cancelled send, leave through their exception.
QCoro::Task<void> sendFeedback(FeedbackServices services, QString text, QStringList attachments,
                               std::optional<QByteArray> screenshot, QSizeF logicalSize, quelva::CancelToken token);

}  // namespace ravureda
