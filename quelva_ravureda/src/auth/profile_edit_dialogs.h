#pragma once
// The profile's edit dialogs: one field (name, e-mail or phone) or the
// password change. Each checks its input, hands it to the submit operation it
// was given, and shows the outcome in a card at its top and in a snack bar;
// it stays open until the user closes it. Closing does not cancel a request.
// A failure is kept as its reason (the platform's own words, or none for the
// general text) and worded each time it is shown, in the language of then.

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/fetch_status.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quelva {
class QuelvaValidationException;
}

namespace ravureda {

class QuelvaAnimatedLogo;

// A field of the dialogs: the edit with its guidance or error line.
struct ProfileDialogField {
  QLineEdit* edit = nullptr;
  QLabel* line = nullptr;
  QString guidance;
};

class ProfileEditDialog : public ModalOverlay {
  Q_OBJECT

 public:
  [[nodiscard]] FutureStatus status() const { return status_; }
  // The last save's failure as it is worded now; none without one.
  [[nodiscard]] std::optional<QString> errorText() const;
  // The text of the status card; empty while none is shown.
  [[nodiscard]] QString cardText() const;
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  // Save: ignored while a request runs.
  virtual void save() = 0;

 protected:
  ProfileEditDialog(QWidget* context, const QString& title);
  ProfileDialogField addField(const QString& label, const QString& guidance, const QString& hint, int maxLength,
                              bool masked);
  // The error line replaces the guidance while there is one.
  static void showFieldLine(ProfileDialogField& field, const std::optional<QString>& error);
  void setStatus(FutureStatus status, const QString& successCardText = {});
  void setFailure(std::optional<FailureReason> failure) { failure_ = std::move(failure); }
  // The platform's own words, when it gave some; else the general text.
  [[nodiscard]] static FailureReason platformWords(const std::optional<QString>& words);

 private:
  QVBoxLayout* column_;
  QLabel* card_;
  QPushButton* save_;
  QPushButton* cancel_;
  QuelvaAnimatedLogo* busy_;
  FutureStatus status_ = FutureStatus::initial;
  std::optional<FailureReason> failure_;
};

enum class ProfileField { name, email, phone };

class ProfileFieldDialog final : public ProfileEditDialog {
  Q_OBJECT

 public:
  using Submit = std::function<QCoro::Task<void>(QString value)>;
  ProfileFieldDialog(QWidget* context, ProfileField field, const std::optional<QString>& current, Submit submit);

  [[nodiscard]] QLineEdit* edit() const { return field_.edit; }
  // The line under the field: its error, else the guidance.
  [[nodiscard]] QString fieldLine() const;
  void save() override;

 private:
  QCoro::Task<void> run(QString value);
  bool validate();

  ProfileField kind_;
  Submit submit_;
  ProfileDialogField field_;
  bool touched_ = false;
};

class ChangePasswordDialog final : public ProfileEditDialog {
  Q_OBJECT

 public:
  using Submit = std::function<QCoro::Task<void>(QString oldPassword, QString newPassword)>;
  ChangePasswordDialog(QWidget* context, Submit submit);

  [[nodiscard]] QLineEdit* oldEdit() const { return old_.edit; }
  [[nodiscard]] QLineEdit* newEdit() const { return new_.edit; }
  [[nodiscard]] QString oldLine() const;
  [[nodiscard]] QString newLine() const;
  void save() override;

 private:
  QCoro::Task<void> run(QString oldPassword, QString newPassword);
  bool validate();

  Submit submit_;
  ProfileDialogField old_;
  ProfileDialogField new_;
  // The last rejection's messages for each field.
  std::optional<QString> oldServer_;
  std::optional<QString> newServer_;
};

}  // namespace ravureda
