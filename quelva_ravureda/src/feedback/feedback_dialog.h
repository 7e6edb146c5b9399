#pragma once
// The feedback dialog: the screenshot (editable, removable), the description
// checked as the user types, further attachments (each image editable) and
// the Cancel and submit buttons. It sends nothing itself: the submit callback
// does, and tells whether the report went out.

#include "quelva_ravureda/src/feedback/feedback_submission.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QByteArray>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class FeedbackDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  // Gets the trimmed description, the attachment addresses and the current
  // screenshot; true when the report was sent (the dialog then closes).
  using SubmitCallback =
      std::function<QCoro::Task<bool>(QString text, QStringList attachments, std::optional<QByteArray> screenshot)>;

  static constexpr int kMaxLength = 1000;

  FeedbackDialog(QWidget* context, std::optional<QByteArray> screenshot, SubmitCallback submit,
                 FeedbackServices services);

  // The rule the description breaks, in the order checked; none when it passes.
  [[nodiscard]] static std::optional<QString> validateDescription(const QString& text);
  // Whether an address names a picture (by the part after its last point).
  [[nodiscard]] static bool isImageAddress(const QString& url);

  [[nodiscard]] const QStringList& attachments() const { return attachments_; }
  [[nodiscard]] const std::optional<QByteArray>& screenshot() const { return screenshot_; }
  [[nodiscard]] QPlainTextEdit* descriptionField() const { return description_; }
  [[nodiscard]] QLabel* fieldError() const { return fieldError_; }
  [[nodiscard]] QLabel* submitError() const { return submitError_; }
  [[nodiscard]] QPushButton* submitButton() const { return submit_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] QPushButton* addFilesButton() const { return addFiles_; }
  [[nodiscard]] bool isSubmitting() const { return submitting_; }

  // The dialog's actions, as its buttons run them.
  QCoro::Task<void> addFiles();
  QCoro::Task<void> editAttachment(int position);
  void removeAttachment(int position);
  QCoro::Task<void> editScreenshot();
  void deleteScreenshot();
  QCoro::Task<void> submit();

 signals:
  // The attachments or the screenshot changed and the content was rebuilt.
  void rebuilt();

 private:
  void rebuild();
  void showFieldError();
  [[nodiscard]] QWidget* buildScreenshotSection();
  [[nodiscard]] QWidget* buildAttachmentCard(int position, const QString& url);
  void setSubmitting(bool running);

  std::optional<QByteArray> screenshot_;
  SubmitCallback submitCallback_;
  FeedbackServices services_;
  QStringList attachments_;
  bool touched_ = false;
  bool submitting_ = false;

  QVBoxLayout* screenshotHolder_ = nullptr;
  QVBoxLayout* attachmentHolder_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* fieldError_ = nullptr;
  QLabel* submitError_ = nullptr;
  QPushButton* addFiles_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* submit_ = nullptr;
};

}  // namespace ravureda
