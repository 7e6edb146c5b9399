/*
 * Builds the sign-in and profile screens for the page registry, and the logout page that the
 * profile opens over its window. One context of shared services is copied into each page factory,
 * which turns it into the hooks its view calls back through for navigation, links and dialogs. The
 * logout page is not registered: it is an overlay made after the router's leave question is
 * answered, and its own hooks close it or go on to the home location.
 */
#include "quelva_ravureda/src/auth/auth_pages.h"

#include "quelva/users/user.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "quelva_ravureda/src/auth/logout_view.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_dialogs.h"
#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/auth/profile_bloc.h"
#include "quelva_ravureda/src/auth/profile_view.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/signup_form.h"
#include "quelva_ravureda/src/auth/social_sign_in.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Signing out leaves every page: an editor's draft is asked about first, as
// any way of leaving asks.
QCoro::Task<void> openLogoutPageWhenLeft(QPointer<QWidget> asked, AuthPagesContext services) {
  if (services.router) {
    const bool allowed = co_await services.router->askLeaveGuard();
    if (!allowed) co_return;
  }
  // The widget can be destroyed while the question is open; the QPointer then reads null and no
  // page is made.
  if (!asked) co_return;
  QWidget* context = asked.data();
  auto* overlay = new ModalOverlay(context, false);
  overlay->setObjectName(QStringLiteral("logoutPage"));
  // Signing out, after every draft was asked about.
  overlay->holdsNoDraft();
  overlay->setPlacement(ModalOverlay::Placement::fill);
  // The hooks below are kept by the view inside this overlay and may run after a wait, so they
  // watch the page through a QPointer and skip the dismissal once it is gone.
  QPointer<ModalOverlay> page(overlay);
  Router* router = services.router;
  LogoutHooks hooks;
  hooks.deletePushToken = services.deletePushToken;
  hooks.close = [page] {
    if (page) page->dismiss();
  };
  hooks.navigateHome = [page, router] {
    if (page) page->dismiss();
    // The merchant let the drafts go before signing out.
    router->goPastLeaveGuard(QStringLiteral("/"));
  };
  auto* layout = new QVBoxLayout(overlay->card());
  layout->addWidget(new LogoutView(*services.auth, *services.preferences, std::move(hooks)));
}

}  // namespace

// Both arguments go over as copies, because the coroutine may still be waiting for the answer
// after this call has returned and the caller's reference has ended. The task is not awaited: it
// carries on by itself, and the page may not exist yet on return.
void openLogoutPage(QWidget* context, const AuthPagesContext& services) {
  openLogoutPageWhenLeft(QPointer<QWidget>(context), services);
}

void registerAuthPages(PageRegistry& pages, AuthPagesContext context) {
  // The factory runs on later requests, after this function has returned, so it holds its own copy
  // of the context.
  pages.registerPage(QStringLiteral("AuthView"), [context](const PageRequest& request) -> QWidget* {
    AuthViewHooks hooks;
    Router* router = context.router;
    AuthRouterSession* session = context.session;
    hooks.navigate = [router](const QString& location) { router->go(location); };
    hooks.refreshRoutes = [session] {
      if (session) session->refreshRoutes();
    };
    hooks.openUrl = [](const QUrl& url) { nativeUrlLauncher().open(url); };
    hooks.website = context.website;
    hooks.deletePushToken = context.deletePushToken;
    if (quelva::ConfigRepository* configs = context.configs)
      hooks.referralRule = [configs] { return shouldShowReferralSignupPopup(*configs); };
    // Runs while a sign-in form is being built; the sign-up form never gets these. Each way in is
    // left out when its service is null.
    hooks.addSigninMethods = [context](SigninForm& form) {
      if (context.webAuth) addSocialButtons(form, *context.auth, *context.webAuth, context.apiBaseUrl);
      if (context.passkeys) addPasskeyButton(form, *context.auth, *context.passkeys);
    };
    // A request without a "form" argument gives the sign-in form, as does any value but "signup".
    const AuthForm mode = authFormFromQuery(request.arguments.value(QStringLiteral("form")).toString());
    return new AuthView(*context.auth, mode, std::move(hooks), request.parent);
  });

  pages.registerPage(QStringLiteral("ProfileView"), [context](const PageRequest& request) -> QWidget* {
    ProfileHooks hooks;
    Router* router = context.router;
    hooks.navigate = [router](const QString& location) { router->go(location); };
    hooks.openUrl = [](const QUrl& url) { return nativeUrlLauncher().open(url); };
    hooks.walletActive = context.walletActive;
    hooks.openTopUp = [](QWidget* view) { return showPaymentMethodDialog(view); };
    hooks.apiBaseUrl = context.apiBaseUrl;
    hooks.contactEmail = context.contactEmail;
    if (context.passkeys) {
      PasskeyService* passkeys = context.passkeys;
      hooks.registerPasskey = [passkeys](QWidget* view) { return showPasskeyRegistrationDialog(view, *passkeys); };
    }
    hooks.openLogout = [context](QWidget* view) { openLogoutPage(view, context); };
    // The screen's holder lives as long as the screen.
    auto* profile = new ProfileBloc(*context.users);
    auto* view = new ProfileView(*context.auth, *profile, std::move(hooks), request.parent);
    // The view takes the holder by reference, so the holder has to be made first, without a
    // parent, and is handed over here. As a child it is deleted after the view's own destructor
    // has run.
    profile->setParent(view);
    return view;
  });
}

}  // namespace ravureda
