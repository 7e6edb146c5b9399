/*
 * Fills the shell's callbacks with lambdas that ask the sign-in side at each call, so the shell
 * sees the present state and not a copy from the time of connecting. Retry and the session check
 * run the other way, as events added to the AuthBloc.
 */
#include "quelva_ravureda/src/app/auth_shell_hooks.h"

#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/profile_view.h"
#include "quelva_ravureda/src/auth/widgets/email_verification_banner.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"

#include <QPointer>
#include <QWidget>

namespace ravureda {

void connectAuthToShell(AuthBloc& auth, StoreShellContext& shell, AuthPagesContext pages) {
  AuthBloc* holder = &auth;
  shell.isOffline = [holder] { return holder->state().offline(); };
  shell.retryOnline = [holder] { holder->add(AuthRetry{}); };
  shell.userPhotoUrl = []() -> std::optional<QString> {
    const auto& user = AuthBloc::currentUser().value();
    if (!user || !user->photoUrl || user->photoUrl->isEmpty()) return std::nullopt;
    return user->photoUrl;
  };
  shell.emailVerificationBanner = [holder, users = pages.users, preferences = pages.preferences]() -> QWidget* {
    if (!users || !preferences) return nullptr;
    return new EmailVerificationGlobalBanner(*holder, *users, *preferences);
  };
  // The same question as the profile's, then the logout page.
  shell.confirmSignOut = [pages](QWidget* context) {
    // The answer arrives through a callback, and the asking widget may be gone by then; the
    // QPointer is null in that case and no page opens.
    QPointer<QWidget> asked(context);
    showConfirmLogoutDialog(context, [asked, pages] {
      if (asked) openLogoutPage(asked, pages);
    });
  };
}

void checkRestoredSession(AuthBloc& auth) {
  if (auth.state().isSignedIn()) auth.add(AuthCheck{});
}

}  // namespace ravureda
