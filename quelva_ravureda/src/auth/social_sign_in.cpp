#include "quelva_ravureda/src/auth/social_sign_in.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QPointer>
#include <QUrlQuery>

namespace ravureda {

namespace {

const auto& socialTexts() { return LocaleSettings::instance().currentTranslations().app().authForm().social(); }

void socialLog(const QString& line) { qInfo().noquote() << "[SocialSignIn]" << line; }

QString displayName(const QString& provider) {
  if (provider == QLatin1String("github")) return QStringLiteral("GitHub");
  if (provider == QLatin1String("facebook")) return QStringLiteral("Facebook");
  if (provider == QLatin1String("apple")) return QStringLiteral("Apple");
  return QStringLiteral("Google");
}

}  // namespace

SocialIconButton::SocialIconButton(const QString& tooltip, const QString& provider, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(QStringLiteral("social_") + provider);
  setToolTip(tooltip);
  setText(tooltip.left(1));
  setMinimumSize(44, 44);
  setThemeRole(this, ThemeRole::iconButton);
}

QCoro::Task<void> runSocialSignIn(QWidget* context, AuthBloc& auth, WebAuthSession& session, QString apiBaseUrl,
                                  QString provider) {
  QPointer<QWidget> view(context);
  QPointer<AuthBloc> holder(&auth);
  const QString name = displayName(provider);
  socialLog(QStringLiteral("Starting the %1 sign-in").arg(name));
  const QUrl start(apiBaseUrl + QStringLiteral("/social/") + provider + QStringLiteral("/redirect?callbackScheme=quelva"));
  std::exception_ptr failure;
  bool cancelled = false;
  QString code;
  try {
    auto waiting = session.authenticate(start, QStringLiteral("quelva"));
    const QUrl callback = co_await std::move(waiting);
    code = QUrlQuery(callback).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  } catch (const WebAuthCancelled&) {
    cancelled = true;
  } catch (...) {
    failure = std::current_exception();
  }
  if (cancelled) {
    socialLog(QStringLiteral("The user cancelled the %1 sign-in").arg(name));
    co_return;
  }
  if (failure) {
    socialLog(QStringLiteral("The %1 sign-in failed: ").arg(name) + errorLogText(failure));
    if (!view) co_return;
    const FailureKind kind = failureReason(failure).kind;
    if (kind == FailureKind::connection || kind == FailureKind::timeout || kind == FailureKind::offline)
      SnackbarContextX::showErrorSnackBar(view, socialTexts().connectionError());
    else if (kind != FailureKind::cancelled)
      SnackbarContextX::showErrorSnackBar(view, socialTexts().signinError(errorText(failure)));
    co_return;
  }
  if (code.isEmpty() || !view || !holder) {
    socialLog(QStringLiteral("No authorization code from ") + name);
    if (view) SnackbarContextX::showErrorSnackBar(view, socialTexts().noCode(name));
    co_return;
  }
  if (provider == QLatin1String("github"))
    holder->add(AuthSigninWithGitHub{code});
  else if (provider == QLatin1String("facebook"))
    holder->add(AuthSigninWithFacebook{code});
  else
    holder->add(AuthSigninWithGoogle{code});
}

void addSocialButtons(SigninForm& form, AuthBloc& auth, WebAuthSession& session, const QString& apiBaseUrl) {
  for (const char* name : {"google", "github", "apple", "facebook"}) {
    const QString provider = QString::fromLatin1(name);
    auto* button = new SocialIconButton(displayName(provider), provider);
    SigninForm* context = &form;
    if (provider == QLatin1String("apple")) {
      QObject::connect(button, &QToolButton::clicked, &form, [context] {
        socialLog(QStringLiteral("Starting the Apple sign-in"));
        SnackbarContextX::showErrorSnackBar(context, socialTexts().webOnly());
      });
    } else {
      QObject::connect(button, &QToolButton::clicked, &form, [context, &auth, &session, apiBaseUrl, provider] {
        runSocialSignIn(context, auth, session, apiBaseUrl, provider);
      });
    }
    form.addMethodButton(button);
  }
}

}  // namespace ravureda
