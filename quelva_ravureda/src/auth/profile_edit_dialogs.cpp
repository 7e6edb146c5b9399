/*
 * Builds the modal dialogs that edit one profile field or the password, on a shared base that
 * holds the heading, the result card, the fields and the buttons. A save validates, sets the
 * status to in progress and starts a coroutine around the submit callback, whose outcome returns
 * as field lines, a snack bar and the card. A failure is kept as a reason and not as text, so that
 * it can be worded again in another language. setFailure() therefore comes before anything that
 * reads errorText(), including setStatus() with an error.
 */
#include "quelva_ravureda/src/auth/profile_edit_dialogs.h"

#include "quelva/core/quelva_validation_exception.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_profile_screen.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& profileTexts() { return LocaleSettings::instance().currentTranslations().app().profileScreen(); }

QString tinted(const QColor& colour) {
  // One theme colour gives the whole card: at a tenth of its opacity for the ground, unchanged for
  // the text.
  QColor fill = colour;
  fill.setAlphaF(0.1);
  return QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 10px;")
      .arg(cssColor(fill), cssColor(colour));
}

}  // namespace

ProfileEditDialog::ProfileEditDialog(QWidget* context, const QString& title) : ModalOverlay(context) {
  // Named by its title while what is typed in it is not saved.
  OpenDrafts::instance().watch(this, this, [title] {
    // Looked up when the text is asked for, so the sentence follows the language of that moment;
    // the title stays the one the dialog opened with.
    return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().form(
        isolatedText(title));
  });
  const UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(card());
  layout->setContentsMargins(scale.px(24), scale.px(20), scale.px(24), scale.px(16));
  card()->setMinimumWidth(scale.px(380));
  auto* heading = new QLabel(title);
  heading->setObjectName(QStringLiteral("profileDialogTitle"));
  QFont font = scaledFont(heading->font(), 1.2);
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);
  card_ = new QLabel;
  card_->setObjectName(QStringLiteral("profileDialogCard"));
  card_->setWordWrap(true);
  card_->hide();
  onLanguageChange(card_, [this] {
    // Only a failure can be worded again, from its kept reason. A success text came in ready-made
    // and stays as it was.
    if (status_ == FutureStatus::error) card_->setText(errorText().value_or(QString()));
  });
  layout->addWidget(card_);
  // Left empty here: the derived constructors fill it through addField(), and the fields land
  // between the card and the buttons.
  column_ = new QVBoxLayout;
  column_->setSpacing(scale.px(16));
  layout->addLayout(column_);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();
  cancel_ = new QPushButton(general.cancel());
  setThemeRole(cancel_, ThemeRole::textButton);
  save_ = new QPushButton(lineIcon(LineIcon::check, currentTheme().colorScheme.primary, 18),
                          general.save());
  save_->setObjectName(QStringLiteral("profileDialogSave"));
  setThemeRole(save_, ThemeRole::filledButton);
  // A child of the button but in no layout, hence the fixed size and position. setStatus() shows
  // it while a save is under way.
  busy_ = new QuelvaAnimatedLogo(save_);
  busy_->setFixedSize(scale.size(20, 20));
  busy_->move(scale.px(6), scale.px(6));
  busy_->hide();
  actions->addWidget(cancel_);
  actions->addWidget(save_);
  layout->addLayout(actions);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
}

// isHidden() asks about the card's own flag, so the text is also reported while the dialog itself
// is not on screen.
QString ProfileEditDialog::cardText() const { return card_->isHidden() ? QString() : card_->text(); }

ProfileDialogField ProfileEditDialog::addField(const QString& label, const QString& guidance, const QString& hint,
                                               int maxLength, bool masked) {
  auto* caption = new QLabel(label);
  auto* edit = new QLineEdit;
  edit->setPlaceholderText(hint);
  // Input stops at the limit.
  edit->setMaxLength(maxLength);
  if (masked) edit->setEchoMode(QLineEdit::Password);
  auto* line = new QLabel(guidance);
  line->setWordWrap(true);
  auto* counter = new QLabel(QStringLiteral("0/%1").arg(maxLength));
  counter->setAlignment(Qt::AlignTrailing);
  // Follows text set by code as well as typing: a ten-digit phone number filled in at opening
  // turns "0/10" into "10/10". size() counts UTF-16 units, so many emoji count as two or more.
  connect(edit, &QLineEdit::textChanged, counter,
          [counter, maxLength](const QString& text) { counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(maxLength)); });
  auto* box = new QVBoxLayout;
  box->setSpacing(2);
  box->addWidget(caption);
  box->addWidget(edit);
  auto* under = new QHBoxLayout;
  under->addWidget(line, 1);
  under->addWidget(counter);
  box->addLayout(under);
  // The widgets were made without a parent. `column_` already sits in the card's layout, so adding
  // the box here makes the card their parent and owner.
  column_->addLayout(box);
  // The guidance travels with the field because the line's label is overwritten by errors;
  // showFieldLine() restores it from this copy.
  return {edit, line, guidance};
}

std::optional<QString> ProfileEditDialog::errorText() const {
  if (!failure_) return std::nullopt;
  // This kind gets the profile screen's own words; all other kinds take the shared failure texts.
  if (failure_->kind == FailureKind::unexpected) return profileTexts().somethingWrong();
  return failureText(*failure_, LocaleSettings::instance().currentTranslations());
}

FailureReason ProfileEditDialog::platformWords(const std::optional<QString>& words) {
  // Missing or empty words still make a reason, the default one, so the failure does not pass for
  // a success.
  if (!words || words->isEmpty()) return FailureReason{};
  return FailureReason{FailureKind::validation, 0, *words};
}

void ProfileEditDialog::showFieldLine(ProfileDialogField& field, const std::optional<QString>& error) {
  field.line->setText(error.value_or(field.guidance));
  // The empty style sheet takes the error colour away again when the guidance returns.
  field.line->setStyleSheet(
      error ? QStringLiteral("color: %1;").arg(cssColor(currentTheme().colorScheme.error))
            : QString());
}

void ProfileEditDialog::setStatus(FutureStatus status, const QString& successCardText) {
  // Stored first, since the card's language handler goes by it. This function leaves the save
  // button enabled, which is why each save() checks the status itself.
  status_ = status;
  // Saved: nothing is left to lose until the next edit.
  if (status == FutureStatus::success) OpenDrafts::instance().remove(this);
  const auto& scheme = currentTheme().colorScheme;
  const bool busy = status == FutureStatus::inProgress;
  busy_->setVisible(busy);
  if (status == FutureStatus::error) {
    // The second text covers an error status set without a failure.
    card_->setText(errorText().value_or(profileTexts().somethingWrong()));
    card_->setStyleSheet(tinted(scheme.error));
    card_->show();
  } else if (status == FutureStatus::success) {
    card_->setText(successCardText);
    card_->setStyleSheet(tinted(currentTheme().roles.successStrong));
    card_->show();
  } else {
    // Idle and in progress both end here, so the result of an earlier try disappears when a new
    // one starts.
    card_->hide();
  }
}

// ---- one field -----------------------------------------------------------------

ProfileFieldDialog::ProfileFieldDialog(QWidget* context, ProfileField field, const std::optional<QString>& current,
                                       Submit submit)
    : ProfileEditDialog(context, field == ProfileField::name    ? profileTexts().editName().title()
                                 : field == ProfileField::email ? profileTexts().editEmail().title()
                                                                : profileTexts().editPhone().title()),
      kind_(field),
      submit_(std::move(submit)) {
  setObjectName(QStringLiteral("profileFieldDialog"));
  const auto& t = profileTexts();
  if (field == ProfileField::name) {
    field_ = addField(t.editName().label(), t.editName().guidance(), t.editName().hint(), 32, false);
  } else if (field == ProfileField::email) {
    field_ = addField(t.editEmail().label(), t.editEmail().guidance(), t.editEmail().hint(), 32, false);
  } else {
    field_ = addField(t.editPhone().label(), t.editPhone().guidance(), t.editPhone().hint(), 10, false);
  }
  // Filled in before the connection below, so that the current value neither counts as the user's
  // edit nor triggers a check. The counter was connected in addField() and does follow.
  field_.edit->setText(current.value_or(QString()));
  connect(field_.edit, &QLineEdit::textChanged, this, [this] {
    touched_ = true;
    validate();
  });
  // A failure under the field is worded again in the new language.
  onLanguageChange(field_.line, [this] {
    // Called for its redraw only; the answer is not needed. Without a failure the line is left
    // alone.
    if (errorText()) validate();
  });
}

QString ProfileFieldDialog::fieldLine() const { return field_.line->text(); }

bool ProfileFieldDialog::validate() {
  // Not trimmed: a name of blanks is a name.
  const bool empty = field_.edit->text().isEmpty();
  // An empty field shows its own guidance in the error colour. A filled one shows the last
  // failure, if any, which thus stays while the user types and goes with the next accepted save.
  // The result depends on emptiness alone: a kept failure does not block another try.
  showFieldLine(field_, empty ? std::optional<QString>(field_.guidance) : errorText());
  return !empty;
}

void ProfileFieldDialog::save() {
  // A second click during the request ends here, so one save sends one request.
  if (status() == FutureStatus::inProgress) return;
  if (!validate()) return;
  setFailure(std::nullopt);
  setStatus(FutureStatus::inProgress);
  // validate() has just drawn the previous failure again; with the reason cleared, the line goes
  // back to plain guidance.
  showFieldLine(field_, std::nullopt);
  // Not awaited: save() returns while the request is under way, and run() reports the outcome
  // itself.
  run(field_.edit->text());
}

QCoro::Task<void> ProfileFieldDialog::run(QString value) {
  // The dialog can be deleted during the wait, which sets this pointer to null. After the co_await
  // no member may be touched before it is checked; `kind_` is therefore read into `serverField`
  // beforehand.
  QPointer<ProfileFieldDialog> self(this);
  const QString serverField = kind_ == ProfileField::name    ? QStringLiteral("name")
                              : kind_ == ProfileField::email ? QStringLiteral("email")
                                                             : QStringLiteral("phone");
  // Empty means success, so both handlers below must set it.
  std::optional<FailureReason> failure;
  try {
    auto request = submit_(value);
    co_await std::move(request);
  } catch (const quelva::QuelvaValidationException& error) {
    // Only the message under this field's name is taken; without one the default reason stands in.
    failure = platformWords(error.getFieldMessage(serverField));
  } catch (...) {
    // Nobody awaits this coroutine, so an exception let through would never reach the user.
    failure = FailureReason{};
  }
  // Closed meanwhile: nothing more to show.
  if (!self || isClosed()) co_return;
  const auto& t = profileTexts();
  if (!failure) {
    const QString success = kind_ == ProfileField::name    ? t.editName().success()
                            : kind_ == ProfileField::email ? t.editEmail().success()
                                                           : t.editPhone().success();
    SnackbarContextX::showSuccessSnackBar(this, success);
    // Nothing here closes the dialog: the card keeps the words after the snack bar has gone.
    setStatus(FutureStatus::success, success);
    co_return;
  }
  setFailure(failure);
  showFieldLine(field_, errorText());
  SnackbarContextX::showErrorSnackBar(this, errorText().value_or(QString()));
  setStatus(FutureStatus::error);
}

// ---- password ------------------------------------------------------------------

ChangePasswordDialog::ChangePasswordDialog(QWidget* context, Submit submit)
    : ProfileEditDialog(context, profileTexts().changePassword().title()), submit_(std::move(submit)) {
  setObjectName(QStringLiteral("changePasswordDialog"));
  const auto& t = profileTexts().changePassword();
  // Neither field is connected to validate(): the passwords are checked when saving, not at each
  // key as in the one-field dialog.
  old_ = addField(t.oldLabel(), t.oldGuidance(), t.oldHint(), 32, true);
  new_ = addField(t.newLabel(), t.newGuidance(), t.newHint(), 32, true);
}

QString ChangePasswordDialog::oldLine() const { return old_.line->text(); }
QString ChangePasswordDialog::newLine() const { return new_.line->text(); }

bool ChangePasswordDialog::validate() {
  const auto& t = profileTexts().changePassword();
  // The check of the text itself comes first; the server's message shows only when the field is
  // filled.
  std::optional<QString> oldError = old_.edit->text().isEmpty() ? std::optional<QString>(t.oldEmpty()) : oldServer_;
  std::optional<QString> newError;
  // Emptiness is tested before equality: with both fields empty the user is asked for a new
  // password, not told that the two must differ.
  if (new_.edit->text().isEmpty())
    newError = t.newEmpty();
  else if (new_.edit->text() == old_.edit->text())
    newError = t.mustDiffer();
  else
    newError = newServer_;
  showFieldLine(old_, oldError);
  showFieldLine(new_, newError);
  // Looks at the texts only, never at the server's messages. "abc" and "abc" fail, "abc" and "abd"
  // pass.
  return !old_.edit->text().isEmpty() && !new_.edit->text().isEmpty() && new_.edit->text() != old_.edit->text();
}

void ChangePasswordDialog::save() {
  if (status() == FutureStatus::inProgress) return;
  // The server's messages belong to the passwords sent last time; kept, they would be drawn again
  // by validate() below.
  oldServer_.reset();
  newServer_.reset();
  if (!validate()) return;
  setFailure(std::nullopt);
  setStatus(FutureStatus::inProgress);
  run(old_.edit->text(), new_.edit->text());
}

QCoro::Task<void> ChangePasswordDialog::run(QString oldPassword, QString newPassword) {
  QPointer<ChangePasswordDialog> self(this);
  std::optional<FailureReason> failure;
  // Gathered in locals because the handler runs before the check that the dialog still exists; the
  // members are written only after it.
  std::optional<QString> oldServer;
  std::optional<QString> newServer;
  try {
    auto request = submit_(oldPassword, newPassword);
    co_await std::move(request);
  } catch (const quelva::QuelvaValidationException& error) {
    const QStringList messages = error.messages();
    // The card and the snack bar get all messages, one to a line, so that one about neither
    // password is still shown. The two lines under the fields take just their own.
    failure = platformWords(messages.isEmpty() ? std::nullopt : std::optional<QString>(messages.join(u'\n')));
    oldServer = error.getFieldMessage(QStringLiteral("oldPassword"));
    newServer = error.getFieldMessage(QStringLiteral("newPassword"));
  } catch (...) {
    failure = FailureReason{};
  }
  if (!self || isClosed()) co_return;
  const auto& t = profileTexts().changePassword();
  if (!failure) {
    SnackbarContextX::showSuccessSnackBar(this, t.successSnack());
    setStatus(FutureStatus::success, t.successCard());
    co_return;
  }
  oldServer_ = oldServer;
  newServer_ = newServer;
  // A field the server did not name gets its guidance back here.
  showFieldLine(old_, oldServer_);
  showFieldLine(new_, newServer_);
  setFailure(failure);
  SnackbarContextX::showErrorSnackBar(this, errorText().value_or(QString()));
  setStatus(FutureStatus::error);
}

}  // namespace ravureda

#include "moc_profile_edit_dialogs.cpp"
