/*
 * Turns typed credentials into events for the sign-in holder and redraws itself from the states
 * that come back. submit() checks the fields through their common FormKey and adds a sign-in
 * event; the holder's stateChanged then leads to render(), which swaps the error card, hands field
 * messages to the key and locks the inputs while loading. The token dialog adds its event and
 * finishes without waiting, so its outcome arrives by the same path, whereas the reset dialog
 * waits for its request and reports by itself. The free functions near the top build the card and
 * button that SignupForm uses too.
 */
#include "quelva_ravureda/src/auth/signin_form.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_field_rules.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Looked up at each call, so a text read after a language change comes from the new language.
const Translations& signinTexts() { return LocaleSettings::instance().currentTranslations(); }

// The format is fixed because a QLabel left to itself guesses it, and a message with tags in it
// would be drawn as rich text instead of being shown as written.
QLabel* plainLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// An empty body passes no content widget, which leaves the title alone: the reset dialog uses the
// card that way, the token dialog gives both.
AlertCard* infoCard(const QString& title, const QString& body = {}) {
  const QColor blue(0x21, 0x96, 0xF3);
  return new AlertCard(new LineIconWidget(LineIcon::infoOutline, blue, 22), blue, title,
                       body.isEmpty() ? nullptr : plainLabel(body));
}

}  // namespace

// A direction set explicitly is no longer inherited from the parent or the application, so a
// right-to-left language leaves both the field and its inner line edit as they are.
void keepLeftToRight(FormTextField* field) {
  field->setLayoutDirection(Qt::LeftToRight);
  field->edit()->setLayoutDirection(Qt::LeftToRight);
}

// The button paints its own label; the layout inside it holds just the logo, which the stretch
// keeps at the leading edge. `busyLogo` is written without a check and must not be null. The logo
// starts hidden, and the form's render() shows it while loading.
QPushButton* authSubmitButton(const QString& label, QuelvaAnimatedLogo** busyLogo) {
  const UiScale& scale = UiScale::instance();
  auto* button = new QPushButton(label);
  setThemeRole(button, ThemeRole::filledButton);
  button->setMinimumHeight(scale.px(44));
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(scale.px(12), 0, scale.px(12), 0);
  auto* logo = new QuelvaAnimatedLogo;
  logo->setFixedSize(scale.size(20, 20));
  logo->setColor(currentTheme().colorScheme.onPrimary);
  logo->hide();
  row->addWidget(logo);
  row->addStretch(1);
  *busyLogo = logo;
  return button;
}

void showAuthErrorCard(QVBoxLayout* slot, AlertCard*& card, const AuthState& state) {
  // deleteLater() waits for the event loop, so the old card is hidden first or it would stand
  // beside its successor until then. Clearing `card`, the form's own pointer, also covers the
  // early return below, after which the form has no card.
  if (card != nullptr) {
    card->hide();
    card->deleteLater();
    card = nullptr;
  }
  if (state.kind() != AuthStateKind::error && state.kind() != AuthStateKind::validationError) return;
  card = authErrorCard(state.errorText());
  // The state keeps the failure as its wording: a new language words the
  // card again.
  AlertCard* shown = card;
  // `card` is a reference to the form's member, which the next state replaces, so the callback
  // captures this card's pointer by value together with its own copy of the state.
  onLanguageChange(shown, [shown, state] {
    if (shown->titleLabel() != nullptr) shown->titleLabel()->setText(signinTexts().app().general().error());
    if (const auto labels = shown->findChildren<QLabel*>(); !labels.isEmpty()) labels.back()->setText(state.errorText());
  });
  slot->addWidget(card);
}

// Reads the last QLabel under the card as its message. The language callback in
// showAuthErrorCard() writes to the same one, so a label added after the message would break both.
QString authErrorCardText(const AlertCard* card) {
  if (card == nullptr) return {};
  const auto labels = card->findChildren<QLabel*>();
  return labels.isEmpty() ? QString() : labels.back()->text();
}

AlertCard* authErrorCard(const QString& text) {
  const QColor red = currentTheme().colorScheme.error;
  auto* card = new AlertCard(new LineIconWidget(LineIcon::errorOutline, red, 22), red,
                             signinTexts().app().general().error(), plainLabel(text));
  card->setObjectName(QStringLiteral("authErrorCard"));
  return card;
}

// The widgets are made with empty texts and filled by the bindTexts() callback, which uses both
// fields and both buttons and so is registered after they exist. The same holds for render(): it
// touches the fields, the buttons and the logo, and comes last.
SigninForm::SigninForm(AuthBloc& auth, QWidget* parent)
    : QWidget(parent), auth_(auth), key_(new FormKey(this)) {
  setObjectName(QStringLiteral("signin_form"));
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.px(16), scale.px(16), scale.px(16), scale.px(16));
  column->setSpacing(scale.px(16));
  errorSlot_ = new QVBoxLayout;
  errorSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(errorSlot_);

  email_ = new FormTextField(*key_, QString(), QStringLiteral("email"),
                             authFieldValidator({.required = true, .email = true, .maxLength = kEmailMaxLength}));
  email_->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  keepLeftToRight(email_);
  column->addWidget(email_);

  password_ = new FormTextField(
      *key_, QString(), QStringLiteral("password"),
      authFieldValidator(
          {.required = true, .minLength = kPasswordMinLength, .maxLength = kPasswordMaxLength}));
  password_->edit()->setEchoMode(QLineEdit::Password);
  keepLeftToRight(password_);
  column->addWidget(password_);
  connect(password_->edit(), &QLineEdit::returnPressed, this, &SigninForm::submit);

  auto* resetRow = new QHBoxLayout;
  resetRow->addStretch(1);
  reset_ = new QPushButton;
  reset_->setObjectName(QStringLiteral("resetPasswordButton"));
  setThemeRole(reset_, ThemeRole::textButton);
  resetRow->addWidget(reset_);
  column->addLayout(resetRow);
  connect(reset_, &QPushButton::clicked, this, &SigninForm::openResetPasswordDialog);

  signin_ = authSubmitButton(QString(), &busyLogo_);
  signin_->setObjectName(QStringLiteral("signinButton"));
  signin_->setDefault(true);
  signin_->installEventFilter(this);
  column->addWidget(signin_);
  connect(signin_, &QPushButton::clicked, this, [this] {
    // The release that ends a long press is not a press of its own.
    if (longPressFired_) {
      longPressFired_ = false;
      return;
    }
    submit();
  });

  // Two stretches with nothing between them yet; addMethodButton() puts its buttons there, which
  // keeps the row centred.
  methods_ = new QHBoxLayout;
  methods_->setSpacing(scale.px(16));
  methods_->addStretch(1);
  methods_->addStretch(1);
  column->addLayout(methods_);

  bindTexts(this, [this] {
    const Translations& texts = signinTexts();
    email_->setLabel(texts.app().users().fields().email().label());
    password_->setLabel(texts.app().users().fields().password().label());
    reset_->setText(texts.app().auth().resetPassword());
    signin_->setText(texts.app().auth().signIn());
  });
  connect(&auth_, &AuthBloc::stateChanged, this, [this] { render(auth_.state()); });
  // Draws the state the holder is already in, since the connection above reports later changes
  // only.
  render(auth_.state());
}

SigninForm::~SigninForm() = default;

// Inserting before the closing stretch keeps the order of the calls: the first button finds two
// items and goes to index 1, the second finds three and goes to index 2. render() walks the stored
// raw pointers, so a button must live as long as the form. Its enabled state is set here as well
// because the next render() may be far off.
void SigninForm::addMethodButton(QAbstractButton* button) {
  methods_->insertWidget(methods_->count() - 1, button);
  methodButtons_.append(button);
  button->setEnabled(!auth_.state().isLoading());
}

// Watches the sign-in button without consuming anything, so the button still handles the press and
// may emit clicked. A press starts the timer; a release or the pointer leaving the button cancels
// it. A hold of 500 ms opens the token dialog and sets longPressFired_, which makes the clicked
// handler skip submit() once.
bool SigninForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == signin_) {
    if (event->type() == QEvent::MouseButtonPress) {
      // A long press released outside the button gives no click to clear the flag, and a leftover
      // flag would swallow the next mouse click.
      longPressFired_ = false;
      // Loading is checked when the timer fires, not at the press, because the state can change
      // during the hold. If it is loading, the flag stays false and the release counts as an
      // ordinary click.
      longPress_ = timing::clock().singleShot(kLongPress, this, [this] {
        if (auth_.state().isLoading()) return;
        longPressFired_ = true;
        openTokenDialog();
      });
    } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave) {
      longPress_.cancel();
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString SigninForm::errorText() const { return authErrorCardText(errorCard_); }

// Runs for the first state and again at each stateChanged. The sign-in button itself stays enabled
// while busy; submit() and the long-press timer look at isLoading() themselves, and those checks
// are what prevent a second request.
void SigninForm::render(const AuthState& state) {
  const bool busy = state.isLoading();
  showAuthErrorCard(errorSlot_, errorCard_, state);
  // The per-field messages come from the last rejection only.
  key_->setError(state.kind() == AuthStateKind::validationError ? state.exception() : std::nullopt);
  email_->setEnabled(!busy);
  password_->setEnabled(!busy);
  reset_->setEnabled(!busy);
  for (QAbstractButton* button : methodButtons_) button->setEnabled(!busy);
  busyLogo_->setVisible(busy);
  // The check icon makes way for the busy logo and returns when loading ends.
  signin_->setIcon(busy ? QIcon()
                        : lineIcon(LineIcon::check, currentTheme().colorScheme.onPrimary,
                                   UiScale::instance().px(18)));
}

void SigninForm::submit() {
  // Every field shows its message, even when the holder is busy.
  const bool valid = key_->validate();
  if (!valid || auth_.state().isLoading()) return;
  auth_.add(AuthSignin{email_->text(), password_->text()});
}

// The builder stores the field it has just made in `tokenField`, which the submit handler shares.
// Should the builder run again, the handler reads the newest field, and the QPointer turns null
// once that field is destroyed.
void SigninForm::openTokenDialog() {
  const auto& texts = signinTexts().app().authForm().signin();
  AuthBloc* auth = &auth_;
  auto tokenField = std::make_shared<QPointer<FormTextField>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = false;
  options.form.title = texts.tokenTitle();
  options.form.submitLabel = texts.tokenSubmit();
  options.form.showCancel = true;
  options.form.closeOnSuccess = true;
  options.form.builder = [auth, tokenField, &texts](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(infoCard(texts.tokenHintTitle(), texts.tokenHintBody()));
    // The sign-in's outcome, when the dialog has no rejection of its own.
    const AuthState& state = auth->state();
    // A rejection held by the dialog's own key takes precedence over the holder's last state. A
    // general error gets the token title with the state's message, a validation error the shared
    // card with its wording.
    if (!key.error() && state.kind() == AuthStateKind::error) {
      const QColor red = currentTheme().colorScheme.error;
      column->addWidget(new AlertCard(new LineIconWidget(LineIcon::errorOutline, red, 22), red, texts.tokenFailed(),
                                      plainLabel(state.message())));
    } else if (!key.error() && state.kind() == AuthStateKind::validationError) {
      column->addWidget(authErrorCard(state.errorText()));
    }
    auto* field = new FormTextField(key, texts.tokenLabel(), QStringLiteral("token"),
                                    authFieldValidator({.required = true}));
    field->setObjectName(QStringLiteral("tokenField"));
    // A bearer token is a secret: it is never shown on screen.
    field->edit()->setEchoMode(QLineEdit::Password);
    field->edit()->setPlaceholderText(texts.tokenSupporting());
    field->edit()->setToolTip(texts.tokenSupporting());
    auto* paste = field->edit()->addAction(
        lineIcon(LineIcon::copy, currentTheme().colorScheme.onSurface, 18),
        QLineEdit::TrailingPosition);
    paste->setToolTip(texts.paste());
    paste->setObjectName(QStringLiteral("pasteToken"));
    // Pasting replaces the whole content; an empty clipboard leaves what was typed.
    QObject::connect(paste, &QAction::triggered, field, [field] {
      const QString clip = nativeClipboard().text();
      if (!clip.isEmpty()) field->edit()->setText(clip);
    });
    const bool busy = state.isLoading();
    field->setEnabled(!busy);
    paste->setEnabled(!busy);
    column->addWidget(field);
    *tokenField = field;
    return body;
  };
  options.form.onSubmit = [auth, tokenField]() -> QCoro::Task<QVariant> {
    // Not awaited: the outcome shows on the sign-in form.
    const QString token = *tokenField ? (*tokenField)->text() : QString();
    if (!auth->state().isLoading() && !token.isEmpty()) auth->add(AuthSigninWithToken{token});
    co_return QVariant(true);
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(QStringLiteral("tokenDialog"));
}

// Unlike the token dialog, this one stays open until its request has completed. A result of true
// is what tells the closed handler below to announce the sent mail; a cancelled dialog announces
// nothing.
void SigninForm::openResetPasswordDialog() {
  const auto& texts = signinTexts().app().authForm().signin();
  AuthBloc* auth = &auth_;
  QPointer<FormTextField> formEmail = email_;
  QPointer<SigninForm> self(this);
  auto dialogField = std::make_shared<QPointer<FormTextField>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = false;
  options.form.title = texts.resetTitle();
  options.form.showCancel = true;
  options.form.closeOnSuccess = true;
  options.form.builder = [formEmail, dialogField, &texts](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(infoCard(texts.resetInfo()));
    auto* field = new FormTextField(
        key, texts.resetEmail(), QStringLiteral("email"),
        authFieldValidator({.required = true, .email = true, .maxLength = kEmailMaxLength}));
    field->setObjectName(QStringLiteral("resetEmailField"));
    keepLeftToRight(field);
    // One text for both: what was typed in the form is here, and edits here
    // carry back to the form.
    if (formEmail) {
      field->edit()->setText(formEmail->text());
      // The comparisons end the round trip: typing here sets the form's text, whose own signal
      // comes back and finds this field already equal. Without them setText() would run here again
      // and throw the cursor to the end while someone edits in the middle.
      QObject::connect(field->edit(), &QLineEdit::textChanged, formEmail, [formEmail](const QString& text) {
        if (formEmail->edit()->text() != text) formEmail->edit()->setText(text);
      });
      QObject::connect(formEmail->edit(), &QLineEdit::textChanged, field, [field](const QString& text) {
        if (field->edit()->text() != text) field->edit()->setText(text);
      });
    }
    column->addWidget(field);
    *dialogField = field;
    return body;
  };
  options.form.onSubmit = [auth, dialogField, self]() -> QCoro::Task<QVariant> {
    const QString email = *dialogField ? (*dialogField)->text() : QString();
    if (email.isEmpty()) co_return QVariant();
    // The bar needs a living form, but the request goes out either way, through the holder.
    // Captures belong to the lambda object and not to the coroutine, so they are all read before
    // the co_await.
    if (self) SnackbarContextX::showLoadingSnackBar(self, signinTexts().app().auth().resetPassword());
    auto request = auth->sendResetPasswordEmail(email);
    co_await std::move(request);
    co_return QVariant(true);
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(QStringLiteral("resetPasswordDialog"));
  connect(dialog, &ModalOverlay::closed, this, [this, dialog] {
    if (dialog->result() && dialog->result()->toBool())
      SnackbarContextX::showSuccessAlertDialog(this, signinTexts().app().authForm().signin().resetSent());
  });
}

}  // namespace ravureda

#include "moc_signin_form.cpp"
