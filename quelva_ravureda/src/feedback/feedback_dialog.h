#pragma once
// The feedback dialog: the screenshot (editable, removable), the description
// checked as the user types, further attachments (each image editable) and
// the Cancel and submit buttons. It draws the state of its FeedbackBloc and
// sends it what the user does; the holder does the work.

#include "quelva_ravureda/src/feedback/feedback_state.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class FeedbackBloc;

class FeedbackDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = kFeedbackMaxLength;

  // `bloc` must outlive the dialog; its creator usually makes it the dialog's
  // child. The dialog closes once the report has been sent.
  FeedbackDialog(QWidget* context, FeedbackBloc& bloc);
  ~FeedbackDialog() override;

  // The message of the rule the description breaks, in the current
  // language; none when it passes.
  [[nodiscard]] static std::optional<QString> validateDescription(const QString& text);

  [[nodiscard]] const QStringList& attachments() const;
  [[nodiscard]] const std::optional<QByteArray>& screenshot() const;
  [[nodiscard]] bool isSubmitting() const;
  [[nodiscard]] QPlainTextEdit* descriptionField() const { return description_; }
  [[nodiscard]] QLabel* fieldError() const { return fieldError_; }
  [[nodiscard]] QLabel* submitError() const { return submitError_; }
  [[nodiscard]] QPushButton* submitButton() const { return submit_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] QPushButton* addFilesButton() const { return addFiles_; }

  // The dialog's actions, as its buttons send them to the holder.
  void addFiles();
  void editAttachment(int position);
  void removeAttachment(int position);
  void editScreenshot();
  void deleteScreenshot();
  // Ignored while a report is on its way.
  void submit();

 signals:
  // The attachments or the screenshot changed and the content was rebuilt.
  void rebuilt();

 private:
  class Thumbnail;

  void render(const FeedbackState& state);
  void rebuild(const FeedbackState& state);
  void showThumbnails(const FeedbackState& state);
  void showNotice(const FeedbackNotice& notice);
  void showFieldError();
  void setSubmitting(bool running);
  [[nodiscard]] QWidget* buildScreenshotSection(const QByteArray& png);
  [[nodiscard]] QWidget* buildAttachmentCard(int position, const QString& url);

  FeedbackBloc& bloc_;
  // What is on screen, so that render() redraws only what changed.
  FeedbackState shown_;
  bool touched_ = false;

  QVBoxLayout* screenshotHolder_ = nullptr;
  QVBoxLayout* attachmentHolder_ = nullptr;
  std::vector<std::pair<QString, QPointer<Thumbnail>>> thumbnails_;
  QPlainTextEdit* description_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* fieldError_ = nullptr;
  QLabel* submitError_ = nullptr;
  QPushButton* addFiles_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* submit_ = nullptr;
};

}  // namespace ravureda
