/*
 * Draws the verification card and its code dialog from two sources: the sign-in holder's session
 * decides whether the card is visible, and the verification holder's state decides the buttons,
 * the countdown and the snack bars. Clicks go the other way: a resend becomes an event of the
 * verification holder, a code goes to its `verify`, and the outcome comes back as a state change
 * that `render` shows. The dialog can outlive the card, and a check can outlive the dialog, so
 * both are held through guarded pointers across those gaps.
 */
#include "quelva_ravureda/src/auth/widgets/email_verification_banner.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_email_verification_banner.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/widgets/email_verification_bloc.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Looked up again at each call, so that a text set after a language change is in the new language.
const auto& bannerTexts() { return LocaleSettings::instance().currentTranslations().app().emailVerificationBanner(); }

}  // namespace

// The verification holder is a child of the banner and ends with it. It has already read the
// session when the body runs, so the first `render` can show a bar left from an earlier start.
EmailVerificationGlobalBanner::EmailVerificationGlobalBanner(AuthBloc& auth, quelva::UserRepository& users,
                                                             PreferencesStore& preferences, QWidget* parent)
    : QWidget(parent), auth_(auth), holder_(new EmailVerificationBloc(auth, users, preferences, this)) {
  setObjectName(QStringLiteral("emailVerificationBanner"));
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, scale.px(10));
  // Made without a parent: adding it to the banner's layout gives it one. The labels and buttons
  // below get theirs when their rows join the card's layout.
  auto* card = new QuelvaCard(nullptr);
  outer->addWidget(card);
  auto* line = new QHBoxLayout;
  line->addWidget(new LineIconWidget(LineIcon::infoOutline, theme.colorScheme.secondary, 18));
  auto* text = new QLabel;
  text->setWordWrap(true);
  QColor textColour = theme.colorScheme.onSurface;
  textColour.setAlphaF(0.78);
  text->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(cssColor(textColour)));
  line->addWidget(text, 1);
  card->contentLayout()->addLayout(line);
  auto* buttons = new QHBoxLayout;
  verify_ = new QPushButton;
  verify_->setObjectName(QStringLiteral("verifyEmailButton"));
  resend_ = new QPushButton;
  resend_->setObjectName(QStringLiteral("resendEmailButton"));
  setThemeRole(verify_, ThemeRole::filledButton);
  setThemeRole(resend_, ThemeRole::textButton);
  buttons->addWidget(verify_);
  buttons->addWidget(resend_);
  buttons->addStretch(1);
  card->contentLayout()->addLayout(buttons);
  connect(verify_, &QPushButton::clicked, this, &EmailVerificationGlobalBanner::openVerifyDialog);
  connect(resend_, &QPushButton::clicked, this, &EmailVerificationGlobalBanner::resend);

  connect(&auth_, &AuthBloc::stateChanged, this, &EmailVerificationGlobalBanner::followSession);
  connect(holder_, &EmailVerificationBloc::stateChanged, this, &EmailVerificationGlobalBanner::render);
  // A notice already in the state counts as told; `render` shows those with another serial.
  if (holder_->state().notice) shownNotice_ = holder_->state().notice->serial;
  bindTexts(this, [this, text] {
    text->setText(bannerTexts().verifyEmailNowGet());
    verify_->setText(bannerTexts().verify());
  });
  // The resend text depends on the countdown as well as on the language, so it is set in `render`
  // and not among the bound texts above.
  onLanguageChange(this, [this] { render(); });
  // The connections report later changes only, so the present state is applied once by hand.
  followSession();
  render();
}

EmailVerificationGlobalBanner::~EmailVerificationGlobalBanner() = default;

// Signed out and verified both hide the card: it shows only for a session whose user has no
// verification time.
void EmailVerificationGlobalBanner::followSession() {
  const auto& session = auth_.state().auth();
  setVisible(session && !session->user.emailVerifiedAt.has_value());
}

bool EmailVerificationGlobalBanner::isCooldownActive() const { return holder_->isCooldownActive(); }

// Both parts are padded to two digits: 125 seconds give 125 / 60 = 2 and 125 % 60 = 5, so "02:05";
// a full bar of 600 gives "10:00".
QString EmailVerificationGlobalBanner::remainingLabel() const {
  const qint64 seconds = holder_->state().remainingSeconds;
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Runs on every state change, including the countdown's, so it must stay repeatable: the buttons
// are simply set again, while a notice is shown once.
void EmailVerificationGlobalBanner::render() {
  const EmailVerificationState& state = holder_->state();
  const bool cooling = holder_->isCooldownActive();
  resend_->setEnabled(!state.sending && !cooling);
  resend_->setText(cooling ? bannerTexts().resendIn(remainingLabel()) : bannerTexts().resendVerificationEmail());
  verify_->setEnabled(!state.verifying);
  // A notice stays in the state after it was told. Without the serial check, the next tick of the
  // countdown would show the same snack bar again.
  if (!state.notice || state.notice->serial == shownNotice_) return;
  shownNotice_ = state.notice->serial;
  const auto& texts = bannerTexts();
  // `detail` carries a text for the two failures alone; the other kinds are worded without it.
  switch (state.notice->kind) {
    case EmailVerificationNotice::Kind::sent:
      SnackbarContextX::showSnackBar(this, texts.verificationEmailSentCheck());
      break;
    case EmailVerificationNotice::Kind::tooSoon:
      SnackbarContextX::showSnackBar(this, texts.requestNewEmailAfter());
      break;
    case EmailVerificationNotice::Kind::sendFailed:
      SnackbarContextX::showSnackBar(this, texts.failedSendVerificationEmail(state.notice->detail));
      break;
    case EmailVerificationNotice::Kind::verified:
      SnackbarContextX::showSnackBar(this, texts.emailVerifiedSuccessfully());
      break;
    case EmailVerificationNotice::Kind::verifyFailed:
      SnackbarContextX::showSnackBar(this, texts.emailVerificationFailed(state.notice->detail));
      break;
  }
}

void EmailVerificationGlobalBanner::resend() { holder_->add(EmailVerificationResend{}); }

// `holder_` is read before the wait and only the local result after it, so the banner may go away
// while the code is being checked. False also covers a check refused because another one runs.
QCoro::Task<bool> EmailVerificationGlobalBanner::verifyWithCode(QString code) {
  auto verification = holder_->verify(std::move(code));
  const bool accepted = co_await std::move(verification);
  co_return accepted;
}

// The panel may stay open after the banner is gone, so its handlers hold the banner through a
// QPointer and not through `this`.
void EmailVerificationGlobalBanner::openVerifyDialog() {
  QPointer<EmailVerificationGlobalBanner> banner(this);
  showPanel(this, [banner](PanelRoute& route) -> QWidget* {
    // A code read from the mail and checked at once: nothing to keep.
    route.holdsNoDraft();
    const auto& texts = bannerTexts();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* title = new QLabel(texts.verifyEmail());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* line = new QLabel(texts.enterVerificationCodeEmail());
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    auto* code = new QLineEdit;
    code->setObjectName(QStringLiteral("verificationCode"));
    code->setPlaceholderText(texts.verificationCode());
    code->setAlignment(Qt::AlignCenter);
    code->setFixedWidth(UiScale::instance().px(180));
    code->setMaxLength(6);
    column->addWidget(code, 0, Qt::AlignHCenter);
    // Letters and digits only: anything else typed or pasted is dropped.
    QObject::connect(code, &QLineEdit::textEdited, code, [code](const QString& text) {
      QString kept;
      for (const QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) kept.append(c);
      kept.truncate(6);
      // `setText` emits `textChanged` but not `textEdited`, so this handler does not call itself,
      // while the confirm button still follows the cleaned text. Typing "-" after "ab1" puts "ab1"
      // back.
      if (kept != text) code->setText(kept);
    });
    auto* cancel = new QPushButton(LocaleSettings::instance().currentTranslations().app().general().cancel());
    cancel->setObjectName(QStringLiteral("verifyCancel"));
    auto* confirm = new QPushButton(texts.confirmVerification());
    confirm->setObjectName(QStringLiteral("verifyConfirm"));
    // Shared, because `refresh`, the click handler and the running check all need the same flag
    // after this function has returned.
    auto submitting = std::make_shared<bool>(false);
    const auto refresh = [code, cancel, confirm, submitting] {
      cancel->setEnabled(!*submitting);
      // Five characters leave the button disabled and six enable it; a running check disables it
      // whatever the field holds.
      confirm->setEnabled(!*submitting && code->text().trimmed().size() == 6);
    };
    QObject::connect(code, &QLineEdit::textChanged, confirm, refresh);
    // The field starts empty and has not changed yet, so this call is what disables the confirm
    // button at first.
    refresh();
    QPointer<PanelRoute> routePointer(&route);
    QObject::connect(cancel, &QPushButton::clicked, &route, [routePointer] {
      if (routePointer) routePointer->dismiss();
    });
    QObject::connect(confirm, &QPushButton::clicked, &route, [banner, routePointer, code, refresh, submitting] {
      if (!banner) return;
      *submitting = true;
      // Disables both buttons until the check ends, so a second click cannot start another check.
      refresh();
      // The coroutine takes its values as parameters, which are copied into its frame. Captures
      // would live in the lambda object, which is gone at the end of this statement while the
      // coroutine still waits.
      [](QPointer<EmailVerificationGlobalBanner> banner, QPointer<PanelRoute> route, QString text,
         std::function<void()> refresh, std::shared_ptr<bool> submitting) -> QCoro::Task<void> {
        auto verification = banner->verifyWithCode(text);
        const bool ok = co_await std::move(verification);
        // `refresh` holds plain pointers to the panel's widgets, so it must not run once the route
        // is gone.
        if (!route) co_return;
        // An accepted code closes the panel. A refused one leaves it open with the typed code for
        // another try; the reason is told by the banner, through the holder's notice.
        if (ok) {
          route->dismiss();
          co_return;
        }
        *submitting = false;
        refresh();
      }(banner, routePointer, code->text().trimmed(), refresh, submitting);
    });
    StandardPanelContent::Options options;
    options.width = 420;
    options.actions = {cancel, confirm};
    return new StandardPanelContent(route, body, std::move(options));
  });
}

}  // namespace ravureda

#include "moc_email_verification_banner.cpp"
