#pragma once
// The two shells around the create and edit forms: FormDialog, a modal
// dialog, and FormPanel, the same inside a side panel or sheet. They own
// what surrounds the fields: validation on submit only, the busy state while
// the caller's submit runs (one at a time: presses while busy do nothing),
// the server's messages in a red alert and per field, Cancel and Save, and
// closing with the result. The fields are the caller's; they stay as typed
// across failed attempts.
//
// The shells word their own texts when drawn, through bindTexts: the title
// (in the header, the full-screen app bar and the draft's line on quitting),
// Cancel, the close button's tip and the submit label follow a change of
// language. A title or label the caller gives as a FormText that words
// itself follows with them; one given as a fixed text stays as given.

#include "quelva/core/quelva_validation_exception.h"
#include "quelva_ravureda/src/core/helpers/fetch_status.h"
#include "quelva_ravureda/src/widgets/form_text.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class AlertCard;
class PanelRoute;
class QuelvaAnimatedLogo;

// The form's validation: each field adds its check, which marks the field
// itself; the shell runs them all on submit. It also hands the server's last
// validation error to the fields that want their own message from it.
class FormKey final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // `check` returns true when its field is valid.
  void addValidator(std::function<bool()> check) { checks_.push_back(std::move(check)); }
  // Runs every check, so every invalid field shows its message.
  [[nodiscard]] bool validate();

  [[nodiscard]] const std::optional<quelva::QuelvaValidationException>& error() const { return error_; }
  void setError(std::optional<quelva::QuelvaValidationException> error);

 signals:
  void errorChanged();

 private:
  std::vector<std::function<bool()>> checks_;
  std::optional<quelva::QuelvaValidationException> error_;
};

// A labelled line edit with its message line: the validator's message after
// a submit, else the server's message for `field`. A caption given as a
// FormText that words itself is worded again on every change of language;
// what the merchant typed stays.
class FormTextField final : public QWidget {
  Q_OBJECT

 public:
  using Validator = std::function<std::optional<QString>(const QString& text)>;
  FormTextField(FormKey& key, FormText label, QString field, Validator validator = {}, QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* edit() const { return edit_; }
  [[nodiscard]] QString text() const { return edit_->text(); }
  // The caption over the field, in place of the one it was made with.
  void setLabel(FormText label);
  [[nodiscard]] QString label() const;
  // The message shown under the field; empty when none.
  [[nodiscard]] QString message() const;
  // Runs the field's own check now and shows its message (a form that checks
  // as the merchant types calls it on every edit); true when it passes.
  bool check();
  // A control at the end of the text row (a field's own action); the field
  // takes it.
  void addTrailing(QWidget* widget);
  // A secret (a key, a token): hidden as typed, with the eye at the end of
  // the field that shows it and hides it again. Every secret field uses it.
  void makeSecret();
  [[nodiscard]] QAction* revealAction() const { return reveal_; }

 private:
  void showMessage(const std::optional<QString>& message);

  FormKey& key_;
  QString field_;
  Validator validator_;
  QLineEdit* edit_;
  FormText label_;
  QLabel* caption_;
  QLabel* message_;
  QHBoxLayout* row_ = nullptr;
  QAction* reveal_ = nullptr;
  std::optional<QString> ownMessage_;
};

// The shared body of both shells: the alert, the caller's fields in a
// scroll area, and the buttons. The submit sequence lives here.
class FormShell final : public QWidget {
  Q_OBJECT

 public:
  using Submit = std::function<QCoro::Task<QVariant>()>;
  struct Options {
    FormText title;
    // Builds the fields once; they read later errors through the key.
    std::function<QWidget*(FormKey& key)> builder;
    Submit onSubmit;
    // Replaces the Save button; handed the shell's own submit sequence.
    std::function<QWidget*(std::function<void()> submit)> submitButtonBuilder;
    std::optional<FormText> submitLabel;
    // The Cancel button's text; the tables' "Cancel" when none.
    std::optional<FormText> cancelLabel;
    bool showCancel = true;
    bool closeOnSuccess = true;
    // Panel shells clear the previous error when a new attempt starts.
    bool clearErrorOnStart = false;
    // Where the title goes: the shell's own header (dialogs, panels) or none
    // (the full-screen page shows it in its app bar).
    bool showHeader = true;
    // The submit button across the whole button row (forms without Cancel).
    bool fullWidthSubmit = false;
  };

  explicit FormShell(Options options, QWidget* parent = nullptr);

  // Validates, then runs the caller's submit unless one is running.
  void submit();

  [[nodiscard]] FutureStatus status() const { return status_; }
  [[nodiscard]] const std::optional<quelva::QuelvaValidationException>& error() const { return key_->error(); }
  [[nodiscard]] FormKey& key() const { return *key_; }
  [[nodiscard]] QPushButton* submitButton() const { return submitButton_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancelButton_; }
  [[nodiscard]] AlertCard* errorAlert() const { return alert_; }
  [[nodiscard]] QWidget* buttonRow() const { return buttons_; }
  [[nodiscard]] const Options& options() const { return options_; }

 signals:
  // The submit succeeded and the shell should close with `value`.
  void succeeded(QVariant value);
  // Cancel or the header's close button.
  void cancelled();
  // Busy while the submit runs, error after a failed one.
  void statusChanged(ravureda::FutureStatus status);

 private:
  static QCoro::Task<void> runSubmit(QPointer<FormShell> self, Submit onSubmit);
  void setStatus(FutureStatus status);
  void showError();

  Options options_;
  FormKey* key_;
  FutureStatus status_ = FutureStatus::initial;
  QVBoxLayout* alertSlot_ = nullptr;
  AlertCard* alert_ = nullptr;
  QWidget* buttons_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* submitButton_ = nullptr;
  QuelvaAnimatedLogo* busyLogo_ = nullptr;
};

// The modal dialog around a form, over the overlay layer of its context.
// It closes with the submit's value (closeOnSuccess), or with none when
// cancelled; closed() fires once and result() holds the value.
// Once the merchant edits a field of it (types, picks, ticks), it holds a
// draft that quitting names by the dialog's title (see OpenDrafts), until it
// is saved or closed.
class FormDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  struct Options {
    FormShell::Options form;
    bool fullscreenOnMobile = false;
  };
  FormDialog(QWidget* context, Options options);

  [[nodiscard]] FormShell& shell() const { return *shell_; }
  [[nodiscard]] bool isFullscreen() const { return fullscreen_; }
  [[nodiscard]] bool holdsDraft() const { return holdsDraft_; }

 private:
  void holdDraft();
  void dropDraft();

  FormShell* shell_;
  bool fullscreen_;
  bool holdsDraft_ = false;
};

// The form embedded without dialog chrome (asDialog false): the title, the
// body and the buttons in a column, for a frame of the caller's own.
[[nodiscard]] FormShell* embeddedForm(FormShell::Options options);

// A form shown through showPanel: a side panel on desktop-like windows
// (wider than 700, or landscape), else a sheet. Closes the route with no
// value after a successful submit. Edited, it holds a draft as FormDialog
// does, until it is saved, cancelled or gone.
class FormPanel final : public QWidget {
  Q_OBJECT

 public:
  // `onSubmit`'s value is not used.
  FormPanel(PanelRoute& route, FormText title, std::function<QWidget*(FormKey& key)> builder,
            FormShell::Submit onSubmit, double width = 400);

  [[nodiscard]] FormShell& shell() const { return *shell_; }
  [[nodiscard]] bool isDesktop() const { return desktop_; }
  [[nodiscard]] bool holdsDraft() const { return holdsDraft_; }

 private:
  void holdDraft();
  void dropDraft();

  FormShell* shell_;
  bool desktop_;
  bool holdsDraft_ = false;
  bool done_ = false;
};

// The desktop rule of FormPanel for a window in logical pixels.
[[nodiscard]] bool formPanelIsDesktop(double windowWidth, double windowHeight);

}  // namespace ravureda
