#pragma once
// What the store shell and its parts are built from: the application-wide
// holders, the router, and the sign-in side's answers and actions, given as
// functions so that the shell does not depend on how sign-in is built. Every
// part outlives the shell.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFont;
class QWidget;

namespace quelva {
class FileService;
class Realtime;
class StoreRepository;
struct AppConfig;
}  // namespace quelva

namespace ravureda {

class IntegrationSaver;
class ReravuzaStoresBloc;
class Router;
class SettingsBloc;

struct StoreShellContext {
  ReravuzaStoresBloc& stores;
  Router& router;
  // The signed-in user's id; empty when signed out.
  std::function<QString()> userId;
  // The profile menu's language, theme and zoom; without it they are left out.
  SettingsBloc* settings = nullptr;
  // Without it the shell has no live updates.
  quelva::Realtime* realtime = nullptr;
  // The signed-in user's photo, none without one.
  std::function<std::optional<QString>()> userPhotoUrl;
  // Opens the sign-out confirmation over `context`.
  std::function<void(QWidget* context)> confirmSignOut;
  // Opens the screenshot feedback dialog over `context`.
  std::function<void(QWidget* context)> showFeedback;
  // The sign-in side's offline flag and its retry.
  std::function<bool()> isOffline;
  std::function<void()> retryOnline;
  // The one writer of the stores, through which the onboarding saves; without
  // it nothing is saved.
  IntegrationSaver* storeSaver = nullptr;
  // The stores' repository, over which the onboarding's members step lists
  // and invites; without it that step says it is not there yet.
  quelva::StoreRepository* storeRepository = nullptr;
  // The platform's API address, which begins the carriers' webhook addresses
  // that the onboarding's delivery step shows.
  QString apiBaseUrl;
  // Lets the merchant choose one local image; its path, or empty when the
  // choice was cancelled. With `files`, where it is uploaded; without either
  // the onboarding's image field takes no picture.
  std::function<QString(QWidget* context)> pickImage;
  quelva::FileService* files = nullptr;
  // The banner that asks to verify the e-mail address, made anew for each
  // screen that shows it; none: no banner.
  std::function<QWidget*()> emailVerificationBanner;
  // The top bar's wallet badge, made anew for each bar; none: no badge.
  std::function<QWidget*()> walletBadge;
  // The remote configuration, none until loaded.
  std::function<std::shared_ptr<const quelva::AppConfig>()> remoteConfig;

  // The current route's pattern ("/stores/:storeId/orders") and path.
  [[nodiscard]] QString routePattern() const;
  [[nodiscard]] QString routePath() const;
  // The current store's id, empty when there is none.
  [[nodiscard]] QString currentStoreId() const;
};

// A font of the theme's family at `size` logical pixels and CSS `weight`, at
// the current zoom.
[[nodiscard]] QFont storeViewFont(double size, int weight = 400);

}  // namespace ravureda
