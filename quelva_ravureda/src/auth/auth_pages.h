#pragma once
// Registers the sign-in screens' pages with the page registry: "AuthView"
// and "ProfileView" (with the logout page that the profile opens over the
// window).

#include "quelva_ravureda/src/auth/auth_view.h"

namespace quelva {
class ConfigRepository;
class UserRepository;
}

namespace ravureda {

class AuthBloc;
class AuthRouterSession;
class PageRegistry;
class PasskeyService;
class PreferencesStore;
class Router;
class WebAuthSession;

struct AuthPagesContext {
  AuthBloc* auth = nullptr;
  // None: the router's session is not the sign-in holder's (tools).
  AuthRouterSession* session = nullptr;
  Router* router = nullptr;
  quelva::UserRepository* users = nullptr;
  PreferencesStore* preferences = nullptr;
  WebAuthSession* webAuth = nullptr;
  PasskeyService* passkeys = nullptr;
  // The platform client's API base URL, for the provider pages.
  QString apiBaseUrl;
  // The public web site of the privacy and terms pages.
  QUrl website;
  QString contactEmail;
  std::function<bool()> walletActive;
  // The remote configuration, for the sign-up's referral rule; none: the
  // sign-up never asks for a referral code.
  quelva::ConfigRepository* configs = nullptr;
  std::function<void()> deletePushToken;
};

// Every member of `context` outlives the registry's pages.
void registerAuthPages(PageRegistry& pages, AuthPagesContext context);

// Shows the logout page over the whole window of `context`, once the
// router's leave question (when an editor holds a draft) let it.
void openLogoutPage(QWidget* context, const AuthPagesContext& services);

}  // namespace ravureda
