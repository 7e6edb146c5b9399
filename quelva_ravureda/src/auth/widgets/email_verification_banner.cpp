#include "quelva_ravureda/src/auth/widgets/email_verification_banner.h"

#include "quelva/core/http_error.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_preferences.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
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

using namespace std::chrono_literals;

const auto& bannerTexts() { return LocaleSettings::instance().currentTranslations().app().emailVerificationBanner(); }

std::optional<QString> signedInUserId(const AuthBloc& auth) {
  const auto& session = auth.state().auth();
  if (!session) return std::nullopt;
  return session->user.id;
}

// The detail of a failed request: the HTTP error's message ("unknown"
// without one), or the failure's own text.
QString failureDetail(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const quelva::HttpError& e) {
    const QString message = e.message().value_or(QString());
    return message.isEmpty() ? QStringLiteral("unknown") : message;
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown");
  }
}

}  // namespace

EmailVerificationGlobalBanner::EmailVerificationGlobalBanner(AuthBloc& auth, quelva::UserRepository& users,
                                                             PreferencesStore& preferences, QWidget* parent)
    : QWidget(parent), auth_(auth), users_(users), preferences_(preferences) {
  setObjectName(QStringLiteral("emailVerificationBanner"));
  const UiScale& scale = UiScale::instance();
  const Theme theme = SnackBarQueue::instance().theme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, scale.px(10));
  auto* card = new QuelvaCard(nullptr);
  outer->addWidget(card);
  auto* line = new QHBoxLayout;
  line->addWidget(new LineIconWidget(LineIcon::infoOutline, theme.colorScheme.secondary, 18));
  auto* text = new QLabel(bannerTexts().verifyEmailNowGet());
  text->setWordWrap(true);
  QColor textColour = theme.colorScheme.onSurface;
  textColour.setAlphaF(0.78);
  text->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(cssColor(textColour)));
  line->addWidget(text, 1);
  card->contentLayout()->addLayout(line);
  auto* buttons = new QHBoxLayout;
  verify_ = new QPushButton(bannerTexts().verify());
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

  connect(&auth_, &AuthBloc::stateChanged, this, &EmailVerificationGlobalBanner::followState);
  followState();
}

EmailVerificationGlobalBanner::~EmailVerificationGlobalBanner() = default;

void EmailVerificationGlobalBanner::followState() {
  const auto& session = auth_.state().auth();
  const std::optional<QString> user = session ? std::optional<QString>(session->user.id) : std::nullopt;
  const bool verified = session && session->user.emailVerifiedAt.has_value();
  setVisible(session && !verified);
  // Other changes of the state leave the banner as it is.
  if (user == shownUser_ && verified == shownVerified_) return;
  shownUser_ = user;
  shownVerified_ = verified;
  loadCooldownForUser();
}

void EmailVerificationGlobalBanner::loadCooldownForUser() {
  const std::optional<QString> id = signedInUserId(auth_);
  if (id == userId_) {
    render();
    return;
  }
  userId_ = id;
  ticker_.cancel();
  cooldownEnd_.reset();
  if (id) {
    const std::optional<qint64> stored = preferences_.get(auth_preferences::kEmailVerifyResendAfter.with(*id));
    if (stored) cooldownEnd_ = timing::WallTime(std::chrono::milliseconds(*stored)) + kCooldown;
  }
  render();
  ensureTicker();
}

bool EmailVerificationGlobalBanner::isCooldownActive() const {
  return cooldownEnd_ && timing::clock().wallNow() < *cooldownEnd_;
}

std::chrono::milliseconds EmailVerificationGlobalBanner::remaining() const {
  if (!isCooldownActive()) return 0ms;
  return std::chrono::duration_cast<std::chrono::milliseconds>(*cooldownEnd_ - timing::clock().wallNow());
}

QString EmailVerificationGlobalBanner::remainingLabel() const {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining()).count();
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void EmailVerificationGlobalBanner::ensureTicker() {
  ticker_.cancel();
  if (!isCooldownActive()) return;
  ticker_ = timing::clock().repeating(1s, this, [this] {
    if (!isCooldownActive()) ticker_.cancel();
    render();
  });
}

void EmailVerificationGlobalBanner::saveCooldownNow(const QString& userId) {
  const timing::WallTime now = timing::clock().wallNow();
  const qint64 millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  preferences_.set(auth_preferences::kEmailVerifyResendAfter.with(userId), millis);
  cooldownEnd_ = now + kCooldown;
  render();
  ensureTicker();
}

void EmailVerificationGlobalBanner::render() {
  const bool cooling = isCooldownActive();
  resend_->setEnabled(!sending_ && !cooling);
  resend_->setText(cooling ? bannerTexts().resendIn(remainingLabel()) : bannerTexts().resendVerificationEmail());
  verify_->setEnabled(!verifying_);
}

void EmailVerificationGlobalBanner::resend() {
  if (sending_ || isCooldownActive() || !userId_) return;
  [](QPointer<EmailVerificationGlobalBanner> self, QString userId) -> QCoro::Task<void> {
    self->sending_ = true;
    self->render();
    std::exception_ptr failure;
    try {
      auto request = self->users_.resendVerificationEmail();
      co_await std::move(request);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    const auto& texts = bannerTexts();
    if (!failure) {
      self->saveCooldownNow(userId);
      SnackbarContextX::showSnackBar(self, texts.verificationEmailSentCheck());
    } else {
      bool tooSoon = false;
      try {
        std::rethrow_exception(failure);
      } catch (const quelva::HttpError& e) {
        tooSoon = e.statusCode() == 429;
      } catch (...) {
      }
      // Refused as too frequent: barred like a sent one, so the button
      // offers nothing the server would refuse.
      if (tooSoon) {
        self->saveCooldownNow(userId);
        SnackbarContextX::showSnackBar(self, texts.requestNewEmailAfter());
      } else {
        SnackbarContextX::showSnackBar(self, texts.failedSendVerificationEmail(failureDetail(failure)));
      }
    }
    self->sending_ = false;
    self->render();
  }(QPointer<EmailVerificationGlobalBanner>(this), *userId_);
}

QCoro::Task<bool> EmailVerificationGlobalBanner::verifyWithCode(QString code) {
  if (verifying_) co_return false;
  QPointer<EmailVerificationGlobalBanner> self(this);
  verifying_ = true;
  render();
  std::exception_ptr failure;
  try {
    auto request = users_.confirmEmailVerification(code);
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return false;
  const auto& texts = bannerTexts();
  if (failure) {
    SnackbarContextX::showSnackBar(this, texts.emailVerificationFailed(failureDetail(failure)));
    verifying_ = false;
    render();
    co_return false;
  }
  // The refreshed user carries the verification, which hides the banner.
  try {
    auto refresh = users_.me();
    co_await std::move(refresh);
    if (self) auth_.add(AuthCheck{});
  } catch (...) {
  }
  if (!self) co_return false;
  SnackbarContextX::showSnackBar(this, texts.emailVerifiedSuccessfully());
  verifying_ = false;
  render();
  co_return true;
}

void EmailVerificationGlobalBanner::openVerifyDialog() {
  QPointer<EmailVerificationGlobalBanner> banner(this);
  showPanel(this, [banner](PanelRoute& route) -> QWidget* {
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
      if (kept != text) code->setText(kept);
    });
    auto* cancel = new QPushButton(LocaleSettings::instance().currentTranslations().app().general().cancel());
    cancel->setObjectName(QStringLiteral("verifyCancel"));
    auto* confirm = new QPushButton(texts.confirmVerification());
    confirm->setObjectName(QStringLiteral("verifyConfirm"));
    auto submitting = std::make_shared<bool>(false);
    const auto refresh = [code, cancel, confirm, submitting] {
      cancel->setEnabled(!*submitting);
      confirm->setEnabled(!*submitting && code->text().trimmed().size() == 6);
    };
    QObject::connect(code, &QLineEdit::textChanged, confirm, refresh);
    refresh();
    QPointer<PanelRoute> routePointer(&route);
    QObject::connect(cancel, &QPushButton::clicked, &route, [routePointer] {
      if (routePointer) routePointer->dismiss();
    });
    QObject::connect(confirm, &QPushButton::clicked, &route, [banner, routePointer, code, refresh, submitting] {
      if (!banner) return;
      *submitting = true;
      refresh();
      [](QPointer<EmailVerificationGlobalBanner> banner, QPointer<PanelRoute> route, QString text,
         std::function<void()> refresh, std::shared_ptr<bool> submitting) -> QCoro::Task<void> {
        auto verification = banner->verifyWithCode(text);
        const bool ok = co_await std::move(verification);
        if (!route) co_return;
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
