#include "quelva_ravureda/src/auth/passkeys/passkey_dialogs.h"

#include "quelva/users/user.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& passkeyTexts() { return LocaleSettings::instance().currentTranslations().app().authForm().passkey(); }

// The centred loader; a tap outside does not close it.
ModalOverlay* showPasskeyLoader(QWidget* context) {
  auto* loader = new ModalOverlay(context, false);
  loader->setObjectName(QStringLiteral("passkeyLoader"));
  loader->holdsNoDraft();
  auto* layout = new QVBoxLayout(loader->card());
  auto* logo = new QuelvaAnimatedLogo;
  logo->setFixedSize(48, 48);
  layout->addWidget(logo);
  return loader;
}

// What a merchant can act on: the platform's own words when it refused, else
// the failure's text in the interface language; the authenticator's English
// detail goes to the log only.
QString passkeyFailureDetail(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const PasskeyServiceError& e) {
    if (!e.platformText().isEmpty()) return e.platformText();
    return LocaleSettings::instance().currentTranslations().app().failures().unexpected();
  } catch (...) {
    return errorText(failure);
  }
}

bool isMissingPasskey(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const PasskeyServiceError& e) {
    return e.kind() == PasskeyServiceError::Kind::noCredentials;
  } catch (...) {
    return false;
  }
}

}  // namespace

QCoro::Task<std::optional<quelva::AuthResponse>> showPasskeyAuthenticationDialog(QWidget* context,
                                                                               PasskeyService& service) {
  QPointer<QWidget> view(context);
  if (!service.isSupported()) {
    if (view) SnackbarContextX::showErrorSnackBar(view, passkeyTexts().unsupported());
    co_return std::nullopt;
  }
  QPointer<ModalOverlay> loader = showPasskeyLoader(context);
  std::exception_ptr failure;
  std::optional<quelva::AuthResponse> session;
  try {
    auto running = service.authenticate();
    session = co_await std::move(running);
  } catch (...) {
    failure = std::current_exception();
  }
  if (loader) loader->dismiss();
  if (failure) {
    qWarning().noquote() << "[PasskeyService] Passkey sign-in failed:" << errorLogText(failure);
    if (view)
      SnackbarContextX::showErrorSnackBar(view, isMissingPasskey(failure)
                                                    ? passkeyTexts().noPasskeys()
                                                    : passkeyTexts().signinFailed(passkeyFailureDetail(failure)));
    co_return std::nullopt;
  }
  if (view) SnackbarContextX::showSuccessSnackBar(view, passkeyTexts().signedIn());
  co_return session;
}

QCoro::Task<std::optional<quelva::AuthResponse>> showPasskeyRegistrationDialog(QWidget* context,
                                                                             PasskeyService& service) {
  QPointer<QWidget> view(context);
  if (!service.isSupported()) {
    if (view) SnackbarContextX::showErrorSnackBar(view, passkeyTexts().unsupported());
    co_return std::nullopt;
  }
  // The only name ever sent.
  const QString deviceName = QStringLiteral("Device");
  QPointer<ModalOverlay> loader = showPasskeyLoader(context);
  std::exception_ptr failure;
  std::optional<quelva::AuthResponse> session;
  try {
    auto running = service.registerPasskey(deviceName);
    session = co_await std::move(running);
  } catch (...) {
    failure = std::current_exception();
  }
  if (loader) loader->dismiss();
  if (failure) {
    if (view)
      SnackbarContextX::showErrorSnackBar(view,
                                          passkeyTexts().registerFailed(passkeyFailureDetail(failure)));
    co_return std::nullopt;
  }
  if (view) SnackbarContextX::showSuccessSnackBar(view, passkeyTexts().registered());
  co_return session;
}

void addPasskeyButton(SigninForm& form, AuthBloc& auth, PasskeyService& service) {
  auto* button = new PasskeyIconButton;
  QObject::connect(button, &QToolButton::clicked, &form, [form = QPointer<SigninForm>(&form), &auth, &service] {
    [](QPointer<SigninForm> form, AuthBloc& auth, PasskeyService& service) -> QCoro::Task<void> {
      auto running = showPasskeyAuthenticationDialog(form, service);
      const std::optional<quelva::AuthResponse> session = co_await std::move(running);
      if (form && session && session->token.token) auth.add(AuthSigninWithToken{*session->token.token});
    }(form, auth, service);
  });
  form.addMethodButton(button);
}

PasskeyIconButton::PasskeyIconButton(QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("passkeyButton"));
  bindTexts(this, [this] { setToolTip(passkeyTexts().signinTooltip()); });
  setIcon(lineIcon(LineIcon::lock, currentTheme().colorScheme.onSurface, 24));
  setIconSize(QSize(24, 24));
  setMinimumSize(44, 44);
  setThemeRole(this, ThemeRole::iconButton);
}

void PasskeyIconButton::setBusy(bool busy) { setEnabled(!busy); }

void PasskeyIconButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) setDown(false);
  QToolButton::changeEvent(event);
}

}  // namespace ravureda

#include "moc_passkey_dialogs.cpp"
