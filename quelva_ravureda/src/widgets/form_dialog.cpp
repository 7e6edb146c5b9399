/*
 * Builds forms and runs their submit sequence. Fields register checks with a FormKey;
 * FormShell::submit runs them, starts the caller's coroutine and, on failure, puts the error back
 * into the key, whose errorChanged signal updates both the fields and the alert. On success the
 * shell emits succeeded, and the FormDialog or FormPanel around it closes. Both wrappers also
 * register a draft with OpenDrafts at the first edit and remove it when the form is finished,
 * whichever way it closes.
 */
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;

const Translations& formTexts() { return LocaleSettings::instance().currentTranslations(); }

QFrame* formDivider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setObjectName(QStringLiteral("formDivider"));
  return line;
}

// A form's title on the reading side of its form whatever script it is
// written in: a label aligns by its text's own direction, which would put a
// Latin name at the left of an Arabic form, beside its close button. It is
// shown whole: a title longer than its row takes a second line.
class FormTitleLabel final : public WrappedLabel {
 public:
  explicit FormTitleLabel(const QString& text) : WrappedLabel(text) { alignToReadingSide(); }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LayoutDirectionChange) alignToReadingSide();
    WrappedLabel::changeEvent(event);
  }

 private:
  void alignToReadingSide() {
    setAlignment(startSide(*this) | Qt::AlignVCenter);
  }
};

QLabel* formTitle(FormText title) {
  auto* label = new FormTitleLabel(QString());
  bindTexts(label, [label, title = std::move(title)] { label->setText(title.text()); });
  label->setObjectName(QStringLiteral("formTitle"));
  // Plain text keeps a title that contains markup characters from being rendered as rich text.
  label->setTextFormat(Qt::PlainText);
  TextStyle style = currentTheme().textTheme.titleMedium;
  style.weight = 600;
  style.size = 15;
  label->setFont(UiScale::instance().font(style));
  return label;
}


// The line quitting shows for an edited form, named by its title.
OpenDrafts::Describe formDraftLine(FormText title) {
  // The closure keeps its own copy of the title and words it only when called, so the line is in
  // the language in use at that moment.
  return [title = std::move(title)] {
    const auto& texts = formTexts().app().desktopUpdate().unsavedOnQuit();
    const QString shown = title.text();
    return shown.isEmpty() ? texts.untitledForm() : texts.form(isolatedText(shown));
  };
}

}  // namespace

bool FormKey::validate() {
  bool valid = true;
  // The call stands left of && on purpose. Written as valid && check(), the loop would skip every
  // check after the first failure, and those fields would show no message.
  for (const auto& check : checks_) valid = check() && valid;
  return valid;
}

// Emits for a cleared error too, which is how the alert and the fields' server messages go away.
void FormKey::setError(std::optional<QuelvaValidationException> error) {
  error_ = std::move(error);
  emit errorChanged();
}

// Without a validator the field passes. The result is kept in ownMessage_ because the handlers for
// server errors and language changes depend on it. A pass also hides a server message left from an
// earlier attempt.
bool FormTextField::check() {
  ownMessage_ = validator_ ? validator_(edit_->text()) : std::nullopt;
  showMessage(ownMessage_);
  return !ownMessage_.has_value();
}

FormTextField::FormTextField(FormKey& key, FormText label, QString field, Validator validator, QWidget* parent)
    : QWidget(parent),
      key_(key),
      field_(std::move(field)),
      validator_(std::move(validator)),
      edit_(new QLineEdit),
      label_(std::move(label)),
      caption_(new QLabel),
      message_(new QLabel) {
  bindTexts(caption_, [this] { caption_->setText(label_.text()); });
  setObjectName(QStringLiteral("formField_") + field_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  caption_->setTextFormat(Qt::PlainText);
  column->addWidget(caption_);
  edit_->setObjectName(QStringLiteral("formFieldEdit"));
  column->addWidget(edit_);
  message_->setObjectName(QStringLiteral("formFieldMessage"));
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  setThemeRole(message_, ThemeRole::fieldErrorText);
  message_->setStyleSheet(
      QStringLiteral("color: %1;").arg(cssColor(currentTheme().colorScheme.error)));
  message_->hide();
  column->addWidget(message_);
  // The key keeps this closure and has no call to remove it, so the field must exist whenever the
  // key validates.
  key_.addValidator([this] { return check(); });
  connect(&key_, &FormKey::errorChanged, this, [this] {
    // The field's own message wins over the server's. Otherwise an error that does not mention
    // this field would blank a message that still applies.
    if (ownMessage_) return;
    showMessage(key_.error() ? key_.error()->getFieldMessage(field_) : std::nullopt);
  });
  // The field's own check speaks the interface language: a message it shows
  // is asked for again in the new one. The platform's messages stay as sent.
  onLanguageChange(this, [this] {
    // Only a message already set is worded again, so a language change does not mark a field that
    // has not been checked yet.
    if (!ownMessage_ || !validator_) return;
    ownMessage_ = validator_(edit_->text());
    showMessage(ownMessage_);
  });
}

void FormTextField::addTrailing(QWidget* widget) {
  // The first call wraps the edit in a row at the edit's old place. With the caption at 0, the
  // edit at 1 and the message at 2, the row goes in at 1, so the message stays below. Later calls
  // only append to that row.
  if (row_ == nullptr) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    row_ = new QHBoxLayout;
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(2);
    const int at = column->indexOf(edit_);
    column->removeWidget(edit_);
    column->insertLayout(at, row_);
    row_->addWidget(edit_, 1);
  }
  row_->addWidget(widget, 0, Qt::AlignVCenter);
}

void FormTextField::makeSecret() {
  edit_->setEchoMode(QLineEdit::Password);
  // A repeated call must not add a second eye.
  if (reveal_) return;
  reveal_ = edit_->addAction(QIcon(), QLineEdit::TrailingPosition);
  reveal_->setObjectName(QStringLiteral("secretReveal"));
  reveal_->setCheckable(true);
  // One closure serves the toggle, a language change and the first drawing. It reads the checked
  // state from the action, so none of them has to pass it in.
  const auto show = [this] {
    const bool shown = reveal_->isChecked();
    edit_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    reveal_->setIcon(lineIcon(shown ? LineIcon::eyeOff : LineIcon::eye, currentTheme().colorScheme.onSurfaceVariant,
                              UiScale::instance().px(18)));
    const auto& texts = formTexts().g();
    reveal_->setToolTip(shown ? texts.hideSecret() : texts.showSecret());
    reveal_->setText(reveal_->toolTip());
  };
  connect(reveal_, &QAction::toggled, this, show);
  onLanguageChange(this, show);
  show();
}

// Replacing label_ matters as much as setting the caption: the bound text reads label_ at the next
// language change and would otherwise bring the old caption back.
void FormTextField::setLabel(FormText label) {
  label_ = std::move(label);
  caption_->setText(label_.text());
}

QString FormTextField::label() const { return caption_->text(); }

// isHidden reports only whether the label itself was hidden, so a message is returned even while
// the surrounding window is not on screen.
QString FormTextField::message() const { return message_->isHidden() ? QString() : message_->text(); }

void FormTextField::showMessage(const std::optional<QString>& message) {
  message_->setText(message.value_or(QString()));
  message_->setVisible(message.has_value());
}

// Builds the column from top to bottom: header, scrolling body, buttons. The key is made in the
// initializer list because the builder needs it to register the fields' checks.
FormShell::FormShell(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), key_(new FormKey(this)) {
  setObjectName(QStringLiteral("formShell"));
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  if (options_.showHeader && !options_.title.isEmpty()) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("formHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(scale.margins(16, 12, 8, 12));
    row->addWidget(formTitle(options_.title), 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("formCloseButton"));
    setThemeRole(close, ThemeRole::iconButton);
    bindTexts(close, [close] { close->setToolTip(formTexts().app().general().cancel()); });
    close->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(20)));
    connect(close, &QToolButton::clicked, this, &FormShell::cancelled);
    row->addWidget(close);
    column->addWidget(header);
    column->addWidget(formDivider());
  }

  // The dialog grows with an error alert or field messages up to its own
  // limit, and scrolls beyond it.
  auto* scroll = new FittingScrollArea;
  scroll->setObjectName(QStringLiteral("formScroll"));
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("formBody"));
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(scale.margins(16));
  bodyColumn->setSpacing(scale.px(12));
  // An empty layout holds the alert's place above the fields, so showError can add an alert later
  // without searching for a position.
  alertSlot_ = new QVBoxLayout;
  alertSlot_->setContentsMargins(0, 0, 0, 0);
  bodyColumn->addLayout(alertSlot_);
  if (options_.builder) bodyColumn->addWidget(options_.builder(*key_));
  bodyColumn->addStretch(1);
  scroll->setBody(body);
  column->addWidget(scroll, 1);
  connect(key_, &FormKey::errorChanged, this, &FormShell::showError);

  column->addWidget(formDivider());
  buttons_ = new QWidget;
  buttons_->setObjectName(QStringLiteral("formButtons"));
  auto* row = new QHBoxLayout(buttons_);
  row->setContentsMargins(scale.margins(16, 12, 16, 12));
  row->setSpacing(scale.px(8));
  // The stretch pushes the buttons to the end of the row. With fullWidthSubmit it is left out and
  // the standard submit button gets the stretch factor instead.
  if (!options_.fullWidthSubmit) row->addStretch(1);
  if (options_.showCancel) {
    cancelButton_ = new QPushButton;
    bindTexts(cancelButton_, [button = cancelButton_, label = options_.cancelLabel] {
      button->setText(label ? label->text() : formTexts().app().general().cancel());
    });
    cancelButton_->setObjectName(QStringLiteral("formCancelButton"));
    setThemeRole(cancelButton_, ThemeRole::textButton);
    connect(cancelButton_, &QPushButton::clicked, this, &FormShell::cancelled);
    row->addWidget(cancelButton_);
  }
  if (options_.submitButtonBuilder) {
    // The caller's widget may keep this closure for longer than the shell exists; the QPointer
    // then turns the call into a no-op. On this path submitButton_ and busyLogo_ stay null.
    row->addWidget(options_.submitButtonBuilder([self = QPointer<FormShell>(this)] {
      if (self) self->submit();
    }));
  } else {
    submitButton_ = new QPushButton;
    bindTexts(submitButton_, [this] {
      submitButton_->setText(options_.submitLabel ? options_.submitLabel->text() : formTexts().app().general().save());
    });
    submitButton_->setObjectName(QStringLiteral("formSubmitButton"));
    setThemeRole(submitButton_, ThemeRole::filledButton);
    const int iconSize = scale.px(16);
    submitButton_->setIcon(lineIcon(LineIcon::check, theme.colorScheme.onPrimary, iconSize));
    submitButton_->setIconSize(QSize(iconSize, iconSize));
    // The busy logo takes the icon's place; the button stays pressable and
    // the sequence ignores presses while busy.
    busyLogo_ = new QuelvaAnimatedLogo(submitButton_);
    busyLogo_->setFixedSize(iconSize, iconSize);
    busyLogo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    busyLogo_->hide();
    connect(submitButton_, &QPushButton::clicked, this, &FormShell::submit);
    row->addWidget(submitButton_, options_.fullWidthSubmit ? 1 : 0);
  }
  column->addWidget(buttons_);
}

// Validation comes before the busy test, so a press during a running submit still refreshes the
// field messages but starts nothing.
void FormShell::submit() {
  if (!key_->validate()) return;
  if (status_ == FutureStatus::inProgress) return;
  if (options_.clearErrorOnStart) key_->setError(std::nullopt);
  // Must precede runSubmit: a QCoro task starts at once and may fail before it first suspends. Set
  // afterwards, the busy state would overwrite the error state and block further attempts.
  setStatus(FutureStatus::inProgress);
  // Runs on by itself; it checks that the shell still exists after the await.
  runSubmit(QPointer<FormShell>(this), options_.onSubmit);
}

// Static, with parameters by value, so the coroutine frame holds its own copies. The shell can be
// destroyed during the wait, and the copy of onSubmit keeps a lambda's captures alive while its
// coroutine is suspended.
QCoro::Task<void> FormShell::runSubmit(QPointer<FormShell> self, Submit onSubmit) {
  std::optional<QuelvaValidationException> failure;
  QVariant value;
  try {
    // The call itself is inside the try, so a callback that throws before returning a task is
    // handled like a failed one.
    QCoro::Task<QVariant> running = onSubmit();
    value = co_await std::move(running);
  } catch (const QuelvaValidationException& error) {
    failure = error;
  } catch (...) {
    // The error itself is not shown: network failures and faults of the
    // caller's own code read alike to the merchant.
    failure = QuelvaValidationException(
        QList<QuelvaViolation>{QuelvaViolation{formTexts().g().somethingWentWrong(), std::nullopt, std::nullopt}});
  }
  // From here on the shell is needed, and it may have been destroyed while the submit ran. The
  // result is then dropped.
  if (!self) co_return;
  if (failure) {
    // The error goes in before the status changes, so listeners to statusChanged already find it
    // in error().
    self->key_->setError(std::move(failure));
    self->setStatus(FutureStatus::error);
    co_return;
  }
  // Stays busy: the shell is closing now, by itself or through the caller.
  if (self->options_.closeOnSuccess) emit self->succeeded(value);
}

// The status is stored before the signal, so listeners read the new value. With a caller-built
// submit button there is no logo, and statusChanged is that button's only sign of the busy state.
void FormShell::setStatus(FutureStatus status) {
  status_ = status;
  emit statusChanged(status);
  if (busyLogo_ == nullptr) return;
  const bool busy = status == FutureStatus::inProgress;
  const int iconSize = UiScale::instance().px(16);
  submitButton_->setIcon(busy ? QIcon()
                              : lineIcon(LineIcon::check, currentTheme().colorScheme.onPrimary,
                                         iconSize));
  if (busy) {
    const bool rtl = submitButton_->layoutDirection() == Qt::RightToLeft;
    // Worked out at each start, since the button's size and direction can change between attempts.
    // The logo sits 16 from the start side: at scale 1, a right-to-left button 120 wide gives 120
    // - 16 - 16 = 88.
    const int x = rtl ? submitButton_->width() - UiScale::instance().px(16) - iconSize : UiScale::instance().px(16);
    busyLogo_->move(x, (submitButton_->height() - iconSize) / 2);
  }
  busyLogo_->setVisible(busy);
}

// Replaces the alert instead of updating it. The old one is deleted later, from the event loop,
// but alert_ is cleared at once, so errorAlert() does not return a widget about to go. A cleared
// error ends here with no alert.
void FormShell::showError() {
  if (alert_ != nullptr) {
    alert_->deleteLater();
    alert_ = nullptr;
  }
  if (!key_->error()) return;
  const QColor red = currentTheme().roles.danger;
  alert_ = new AlertCard(new LineIconWidget(LineIcon::errorOutline, red, 24), red,
                         key_->error()->messages().join(u'\n'));
  alert_->setObjectName(QStringLiteral("formErrorAlert"));
  alertSlot_->addWidget(alert_);
}

FormDialog::FormDialog(QWidget* context, Options options)
    : ModalOverlay(context),
      fullscreen_(options.fullscreenOnMobile && logicalWindowWidthOf(context) < 600) {
  setObjectName(QStringLiteral("formDialog"));
  // It answers for its form itself, by the form's title.
  OpenDrafts::instance().unwatch(this);
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  auto* layout = new QVBoxLayout(card());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Copied because options.form is moved into the shell below, while the full-screen app bar needs
  // the title too.
  const FormText title = options.form.title;
  if (fullscreen_) {
    setPlacement(Placement::fill);
    // Only the header is turned off. The title stays in the options, where holdDraft reads it.
    options.form.showHeader = false;
    auto* appBar = new QWidget;
    appBar->setObjectName(QStringLiteral("formAppBar"));
    setThemeRole(appBar, ThemeRole::appBar);
    auto* row = new QHBoxLayout(appBar);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("formCloseButton"));
    setThemeRole(close, ThemeRole::iconButton);
    close->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(20)));
    connect(close, &QToolButton::clicked, this, [this] { dismiss(); });
    row->addWidget(close);
    row->addWidget(formTitle(title), 1);
    layout->addWidget(appBar);
  } else {
    card()->setMaximumSize(scale.size(500, 600));
    // Wide enough for a form, but never wider than the window leaves.
    card()->setMinimumWidth(std::min(scale.px(420), std::max(0, context->window()->width() - scale.px(80))));
  }
  shell_ = new FormShell(std::move(options.form));
  layout->addWidget(shell_);
  connect(shell_, &FormShell::cancelled, this, [this] { dismiss(); });
  connect(shell_, &FormShell::succeeded, this, [this](const QVariant& value) {
    dropDraft();
    dismissWith(value);
  });
  // Covers closing without a save. After a successful submit the draft is already gone, and
  // dropDraft then returns at its flag.
  connect(this, &ModalOverlay::closed, this, &FormDialog::dropDraft);
  watchEdits(shell_, [this] { holdDraft(); });
}

void FormDialog::holdDraft() {
  // Runs on every edit, but only the first one registers. An edit reported after closing must not
  // register, because the closed signal that removes the draft has already passed.
  if (holdsDraft_ || isClosed()) return;
  holdsDraft_ = true;
  OpenDrafts::instance().add(this, formDraftLine(shell_->options().title));
}

void FormDialog::dropDraft() {
  if (!holdsDraft_) return;
  holdsDraft_ = false;
  OpenDrafts::instance().remove(this);
}

void FormPanel::holdDraft() {
  // done_ does here what isClosed does in FormDialog: once the panel is finished, a late edit
  // cannot bring the draft back.
  if (holdsDraft_ || done_) return;
  holdsDraft_ = true;
  OpenDrafts::instance().add(this, formDraftLine(shell_->options().title));
}

void FormPanel::dropDraft() {
  // Set before the early return, so a panel finished without any edit is also barred from taking a
  // draft later.
  done_ = true;
  if (!holdsDraft_) return;
  holdsDraft_ = false;
  OpenDrafts::instance().remove(this);
}

FormShell* embeddedForm(FormShell::Options options) { return new FormShell(std::move(options)); }

// Either condition is enough: 701 by 900 counts by its width and 600 by 500 by its landscape
// shape, while 700 by 900 gets the sheet.
bool formPanelIsDesktop(double windowWidth, double windowHeight) {
  return windowWidth > 700 || windowWidth > windowHeight;
}

FormPanel::FormPanel(PanelRoute& route, FormText title, std::function<QWidget*(FormKey& key)> builder,
                     FormShell::Submit onSubmit, double width)
    : desktop_(formPanelIsDesktop(logicalWindowWidthOf(&route), logicalWindowHeightOf(&route))) {
  setObjectName(QStringLiteral("formPanel"));
  FormShell::Options form;
  form.title = std::move(title);
  form.builder = std::move(builder);
  form.onSubmit = std::move(onSubmit);
  form.clearErrorOnStart = true;
  shell_ = new FormShell(std::move(form));
  // The panel does not own the route. The closures below hold this guarded pointer, so a cancel, a
  // success or the frame's close request does nothing once the route is gone.
  QPointer<PanelRoute> routePointer(&route);
  connect(shell_, &FormShell::cancelled, this, [this, routePointer] {
    dropDraft();
    if (routePointer) routePointer->dismiss();
  });
  connect(shell_, &FormShell::succeeded, this, [this, routePointer] {
    dropDraft();
    if (routePointer) routePointer->dismiss();
  });
  watchEdits(shell_, [this] { holdDraft(); });
  // Closed any way (a tap beside the panel, its close button): nothing is held.
  connect(&route, &ModalOverlay::closed, this, &FormPanel::dropDraft);
  QuelvaCard::Options cardOptions;
  cardOptions.radius = 28;
  cardOptions.color = currentTheme().colorScheme.surface;
  cardOptions.clip = ClipBehavior::hardEdge;
  auto* card = new QuelvaCard(shell_, cardOptions);
  QWidget* frame = framePanelCard(card, desktop_, width, logicalWindowHeightOf(&route), true, [routePointer] {
    if (routePointer) routePointer->dismiss();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
}

}  // namespace ravureda

#include "moc_form_dialog.cpp"
