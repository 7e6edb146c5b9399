#pragma once
// What the feedback dialog shows, as one value: the screenshot, the
// attachments with the thumbnails that have arrived, where the sending
// stands, and the last message for the user. The holder replaces it whole;
// views only read it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda {

inline constexpr int kFeedbackMaxLength = 1000;

// The rules of the description, in the order checked (on the trimmed text).
enum class FeedbackDescriptionProblem { empty, tooShort, tooLong };
[[nodiscard]] std::optional<FeedbackDescriptionProblem> checkFeedbackDescription(const QString& text);

// Whether an address names a picture (by the part after its last point).
[[nodiscard]] bool isFeedbackImageAddress(const QString& url);
// The part of an address after its last "/", the attachment's title.
[[nodiscard]] QString feedbackFileName(const QString& url);

enum class FeedbackSending {
  idle,
  invalid,  // a submit was refused: the description breaks a rule
  sending,
  failed,   // everything stays for another try
  sent,
};

// A message for the user (a snack bar), shown once: each new message gets a
// new serial, so the same message twice in a row still shows twice.
struct FeedbackNotice {
  enum class Kind {
    none,
    attachmentAddFailed,
    imageEditFailed,
    editedImageUploadFailed,
    imageEdited,
    attachmentRemoved,
    screenshotEdited,
    screenshotEditFailed,
    screenshotDeleted,
    sending,
    sendFailed,
    sent,
  };
  Kind kind = Kind::none;
  QString detail;  // the failure's own text
  quint64 serial = 0;
  friend bool operator==(const FeedbackNotice&, const FeedbackNotice&) = default;
};

struct FeedbackState {
  std::optional<QByteArray> screenshot;  // PNG
  QStringList attachments;               // addresses, in the order added
  // The bytes of each attachment picture that arrived, by address; one that
  // is missing shows a grey box.
  QHash<QString, QByteArray> thumbnails;
  FeedbackSending sending = FeedbackSending::idle;
  FeedbackNotice notice;
  friend bool operator==(const FeedbackState&, const FeedbackState&) = default;
};

}  // namespace ravureda
