#pragma once
// The social sign-in buttons of the sign-in form: Google, GitHub and
// Facebook obtain an authorization code through the web authentication
// session and hand it to the sign-in holder; Apple has no desktop flow and
// says so.

#include <QCoro/QCoroTask>
#include <QString>
#include <QToolButton>

#include <functional>

namespace ravureda {

class AuthBloc;
class SigninForm;
class WebAuthSession;

// A round provider button; a spinner and disabled while the holder is busy.
class SocialIconButton final : public QToolButton {
  Q_OBJECT

 public:
  SocialIconButton(const QString& tooltip, const QString& provider, QWidget* parent = nullptr);
};

// The flow of one provider's button, exposed for tests: opens
// "<api>/social/<provider>/redirect?callbackScheme=quelva", reads the
// call-back's "code" and sends the matching event; failures end in the
// snack bars of the sign-in screen (a cancel in silence).
QCoro::Task<void> runSocialSignIn(QWidget* context, AuthBloc& auth, WebAuthSession& session, QString apiBaseUrl,
                                  QString provider);

// Adds the four buttons to `form`. `session` and `auth` outlive the form.
void addSocialButtons(SigninForm& form, AuthBloc& auth, WebAuthSession& session, const QString& apiBaseUrl);

}  // namespace ravureda
