/*
 * Gathers the new account's details and sends them to the sign-in holder as one sign-up event.
 * submit() is a chain of gates in a fixed order: not loading, terms accepted, fields valid, then
 * the referral rule, which decides between sending at once and asking for a code first. Both ways
 * end in send(), and the holder's answer returns through stateChanged to render(). The terms
 * answer is kept apart from the field validation, in termsAccepted_, and setTermsAccepted() keeps
 * the box and its warning in step with it.
 */
#include "quelva_ravureda/src/auth/signup_form.h"

#include "quelva/configs/app_config.h"
#include "quelva/configs/config_repository.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_field_rules.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "timing/clock.h"

#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Not kept between calls, so the labels set after a language change use the new texts.
const Translations& signupTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// The configuration must hold an entry for the feature whose popup flag is set; a missing flag
// counts as off. After that either sign of activity is enough: an entry with the popup on and
// `active` false still gives true when isFeatureActive() says so, while a feature without an entry
// gives false whatever that call would answer.
bool shouldShowReferralSignupPopup(const quelva::ConfigRepository& configs) {
  const QString feature = QStringLiteral("referralProgram");
  // Without the configuration there is no entry, so no flag asking for it.
  const std::optional<quelva::AppConfig>& config = configs.config();
  if (!config) return false;
  const auto entry = config->features.constFind(feature);
  if (entry == config->features.constEnd() || !entry->enableSignupPopup.value_or(false)) return false;
  return entry->active || configs.isFeatureActive(feature);
}

// Labels start empty and are set by the bindTexts() callback near the end, once the widgets it
// names exist. `referralRule` may be empty, in which case submit() never asks for a code.
SignupForm::SignupForm(AuthBloc& auth, ReferralRule referralRule, QWidget* parent)
    : QWidget(parent), auth_(auth), referralRule_(std::move(referralRule)), key_(new FormKey(this)) {
  setObjectName(QStringLiteral("signup_form"));
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.px(16), scale.px(16), scale.px(16), scale.px(16));
  column->setSpacing(scale.px(16));
  errorSlot_ = new QVBoxLayout;
  errorSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(errorSlot_);

  name_ = new FormTextField(*key_, QString(), QStringLiteral("name"),
                            authFieldValidator({.required = true, .minLength = 1, .maxLength = kNameMaxLength}));
  column->addWidget(name_);
  email_ = new FormTextField(*key_, QString(), QStringLiteral("email"),
                             authFieldValidator({.required = true, .email = true, .maxLength = kEmailMaxLength}));
  keepLeftToRight(email_);
  column->addWidget(email_);
  // The one field that is not required: it has a maximum length but may stay blank, and send()
  // then passes no phone at all.
  phone_ = new FormTextField(*key_, QString(), QStringLiteral("phone"),
                             authFieldValidator({.maxLength = kPhoneMaxLength}));
  phone_->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  keepLeftToRight(phone_);
  column->addWidget(phone_);
  password_ = new FormTextField(
      *key_, QString(), QStringLiteral("password"),
      authFieldValidator({.required = true, .minLength = kPasswordMinLength, .maxLength = kPasswordMaxLength}));
  password_->edit()->setEchoMode(QLineEdit::Password);
  keepLeftToRight(password_);
  column->addWidget(password_);

  auto* termsBox = new QVBoxLayout;
  termsBox->setSpacing(scale.px(2));
  // A check box draws its text on one line, which cuts the sentence at every
  // width: the sentence is a wrapping label beside a bare switch.
  auto* termsLine = new QHBoxLayout;
  termsLine->setSpacing(scale.px(8));
  terms_ = new QCheckBox;
  terms_->setObjectName(QStringLiteral("termsSwitch"));
  terms_->setChecked(true);
  termsLine->addWidget(terms_, 0, Qt::AlignTop);
  termsText_ = new QLabel;
  termsText_->setObjectName(QStringLiteral("termsText"));
  termsText_->setTextFormat(Qt::PlainText);
  termsText_->setWordWrap(true);
  termsText_->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter() turns a release on the sentence into a toggle
  // of the box.
  termsText_->installEventFilter(this);
  termsLine->addWidget(termsText_, 1);
  termsBox->addLayout(termsLine);
  termsWarning_ = new QLabel;
  termsWarning_->setTextFormat(Qt::PlainText);
  termsWarning_->setWordWrap(true);
  termsWarning_->setStyleSheet(
      QStringLiteral("color: %1;").arg(cssColor(currentTheme().colorScheme.error)));
  // Its room is kept while it is hidden: unticking the terms shows it
  // without pushing "Sign Up" down as a person reaches for it.
  QSizePolicy warningRoom = termsWarning_->sizePolicy();
  warningRoom.setRetainSizeWhenHidden(true);
  termsWarning_->setSizePolicy(warningRoom);
  termsWarning_->hide();
  termsBox->addWidget(termsWarning_);
  column->addLayout(termsBox);
  // Clicks on the box and toggles from the sentence both arrive here, so the stored answer and the
  // warning follow whichever was used.
  connect(terms_, &QCheckBox::toggled, this, [this](bool on) { setTermsAccepted(on); });

  signup_ = authSubmitButton(QString(), &busyLogo_);
  signup_->setObjectName(QStringLiteral("signupButton"));
  column->addWidget(signup_);
  connect(signup_, &QPushButton::clicked, this, &SignupForm::submit);

  bindTexts(this, [this] {
    const Translations& texts = signupTexts();
    const auto& fields = texts.app().users().fields();
    name_->setLabel(fields.name().label());
    email_->setLabel(fields.email().label());
    phone_->setLabel(fields.phone().label());
    password_->setLabel(fields.password().label());
    termsText_->setText(texts.app().auth().signingUpAgreeTerms());
    // The box carries no text of its own, so without this name a screen reader could not tell what
    // it switches.
    terms_->setAccessibleName(texts.app().auth().signingUpAgreeTerms());
    termsWarning_->setText(texts.app().auth().mustAcceptTermsConditions());
    signup_->setText(texts.app().auth().signUp());
  });
  connect(&auth_, &AuthBloc::stateChanged, this, [this] { render(auth_.state()); });
  render(auth_.state());
}

SignupForm::~SignupForm() = default;

// Lets the sentence act as the label of the box. The event type is tested before the cast, as only
// a mouse event may be read as QMouseEvent. The handled release is consumed; everything else goes
// on to the base class.
bool SignupForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == termsText_ && event->type() == QEvent::MouseButtonRelease && terms_->isEnabled() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    terms_->toggle();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

QString SignupForm::errorText() const { return authErrorCardText(errorCard_); }

// Three answers are possible: accepted, refused and none given. The warning shows for a refusal,
// not for a missing answer, though submit() lets neither through.
void SignupForm::setTermsAccepted(std::optional<bool> accepted) {
  termsAccepted_ = accepted;
  const bool on = accepted.value_or(false);
  // setChecked() emits toggled, which calls this method again. With the box ticked and false
  // passed in, the inner call finds it already off and goes no further, so the recursion ends
  // after one step.
  if (terms_->isChecked() != on) terms_->setChecked(on);
  termsWarning_->setVisible(accepted.has_value() && !*accepted);
}

void SignupForm::render(const AuthState& state) {
  const bool busy = state.isLoading();
  showAuthErrorCard(errorSlot_, errorCard_, state);
  // States other than a rejection pass none, so messages from an earlier attempt do not linger
  // beside the fields.
  key_->setError(state.kind() == AuthStateKind::validationError ? state.exception() : std::nullopt);
  // The switch stays usable while busy.
  for (FormTextField* field : {name_, email_, phone_, password_}) field->setEnabled(!busy);
  // Here the button itself is disabled while loading, unlike the one on the sign-in form; submit()
  // checks the state as well.
  signup_->setEnabled(!busy);
  busyLogo_->setVisible(busy);
}

void SignupForm::submit() {
  if (auth_.state().isLoading()) return;
  // Comparing the optional with true stops both a refusal and a missing answer. Recording the
  // refusal unticks the box and brings up the warning under it, in addition to the snack bar.
  if (termsAccepted_ != true) {
    setTermsAccepted(false);
    SnackbarContextX::showWarningSnackBar(this, signupTexts().app().auth().mustAcceptTermsConditions());
    return;
  }
  // Validation comes before the referral question, so the code is asked for only when the other
  // fields can be sent.
  if (!key_->validate()) return;
  // The rule is tested before it is called because calling an empty std::function throws.
  if (referralRule_ && referralRule_()) {
    openReferralDialog();
    return;
  }
  send(QString());
}

// Reads the fields at the moment of sending; after the referral dialog that is when the dialog is
// submitted, not when it was opened. A blank phone becomes no value, whereas a missing referral
// code travels as an empty string.
void SignupForm::send(const QString& referral) {
  SnackbarContextX::showLoadingSnackBar(this, signupTexts().app().auth().signUp());
  const QString phone = phone_->text();
  auth_.add(AuthSignup{referral, name_->text(), email_->text(),
                       phone.isEmpty() ? std::nullopt : std::optional<QString>(phone), password_->text()});
}

// Submitting this dialog is what sends the sign-up, so cancelling it leaves the form filled in and
// nothing sent.
void SignupForm::openReferralDialog() {
  const auto& texts = signupTexts().app().authForm().signup();
  QPointer<SignupForm> self(this);
  auto codeField = std::make_shared<QPointer<FormTextField>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = false;
  options.form.title = texts.referralTitle();
  options.form.showCancel = true;
  options.form.closeOnSuccess = true;
  options.form.builder = [codeField, &texts](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    const QColor blue(0x21, 0x96, 0xF3);
    auto* info = new QLabel(texts.referralInfo());
    info->setWordWrap(true);
    column->addWidget(new AlertCard(new LineIconWidget(LineIcon::infoOutline, blue, 22), blue, QString(), info));
    // No validator is given, so the code may be left blank and the sign-up goes out without one.
    auto* field = new FormTextField(key, texts.referralLabel(), QStringLiteral("referral"));
    field->setObjectName(QStringLiteral("referralField"));
    column->addWidget(field);
    *codeField = field;
    return body;
  };
  options.form.onSubmit = [self, codeField]() -> QCoro::Task<QVariant> {
    // `self` turns null if the form is destroyed while the dialog is open, and then nothing is
    // sent. Both captures are read before the wait because they live in the lambda object, not in
    // the suspended coroutine.
    if (self) self->send(*codeField ? (*codeField)->text() : QString());
    // The dialog closes a moment after the sign-up went out.
    co_await timing::clock().sleep(std::chrono::milliseconds(500));
    co_return QVariant(true);
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(QStringLiteral("referralDialog"));
}

}  // namespace ravureda

#include "moc_signup_form.cpp"
