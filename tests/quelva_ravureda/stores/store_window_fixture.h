#pragma once
// The whole window as the program assembles it (the route table, the stores
// holder and screens, the window root with its status bar) over a fresh test
// double, signed in as the sample merchant, for tests that go through the
// window root: request logs of a path through the screens, narrow windows.

#include "quelva/core/quelva.h"
#include "quelva/realtime/realtime.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/app_root.h"
#include "quelva_ravureda/src/app/auth_shell_hooks.h"
#include "quelva_ravureda/src/app/app_services.h"
#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/local_unlock.h"
#include "quelva_ravureda/src/app/store_screens.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_preferences.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace ravureda::store_window_test {

// How the window starts: as a run after the first start left it (the
// language chosen and stored), or as the very first start (nothing stored).
enum class StoreWindowStart { afterFirstStart, firstStart };

struct StoreWindow {
  explicit StoreWindow(AppLocale locale, StoreWindowStart start = StoreWindowStart::afterFirstStart)
      : preferences(folder.filePath(QStringLiteral("preferences.ini"))),
        session(signIn),
        router(session, groups),
        stores(quelva::qv()),
        screens(stores, router, session, appPages(), groups, &preferences),
        themes(UiScale::instance()),
        unlock(localAuthService()) {
    if (start == StoreWindowStart::afterFirstStart) {
      preferences.set(settings_preferences::kLocale, languageCode(locale));
      preferences.set(first_time_setup_preferences::kHasSeenLanguageSelection, true);
    }
    settings = std::make_unique<SettingsBloc>(languageCode(locale), preferences, localeTarget);
    screens.shell().realtime = &quelva::qv().realtime();
    screens.shell().settings = settings.get();
    AuthPagesContext signInPages;
    signInPages.auth = &signIn;
    signInPages.router = &router;
    signInPages.users = &quelva::qv().users();
    signInPages.preferences = &preferences;
    connectAuthToShell(signIn, screens.shell(), signInPages);
    root = std::make_unique<AppRoot>(AppRootParts{*settings, themes, router, appPages(), AppLinksService::instance(),
                                                  appLinkRules(), unlock, preferences, &quelva::qv().realtime()});
  }
  ~StoreWindow() {
    root.reset();
    settings.reset();
    stores.closeHolder();
  }

  QTemporaryDir folder;
  PreferencesStore preferences;
  LocaleSettingsTarget localeTarget;
  RouteGroups groups;
  AuthBloc signIn{quelva::qv().users()};
  AuthRouterSession session;
  Router router;
  ReravuzaStoresBloc stores;
  StoreScreens screens;
  ThemeController themes;
  LocalUnlock unlock;
  std::unique_ptr<SettingsBloc> settings;
  std::unique_ptr<AppRoot> root;
};

class StoreWindowTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    quelva::qv().setRealtimeBaseUrl(hostUrl());
    test_support::runTask(quelva::qv().init(apiBaseUrl(), std::make_shared<RavuredaQuelvaConfig>(), nullptr,
                                            signedInStorage()));
  }
  void TearDown() override {
    window.reset();
    resetApplicationLocale();
    // The window's theme left its style sheet, palette and font.
    resetApplicationLook();
    FreshQuelvaTest::TearDown();
  }

  // The window at `size` in `locale`, shown, its stored settings applied.
  AppRoot& open(QSize size, AppLocale locale = AppLocale::en) {
    window.reset();
    applyLocaleToApplication(locale);
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    window = std::make_unique<StoreWindow>(locale);
    window->root->resize(size);
    window->root->show();
    EXPECT_TRUE(test_support::waitUntil([&] { return window->settings->state().localeCode() == languageCode(locale); }));
    return *window->root;
  }

  // Goes to `location` and waits until its pages are in place and nothing
  // shows a loading logo.
  void go(const QString& location) {
    test_support::runTask(window->router.navigate(Router::Mode::Go, location));
    EXPECT_TRUE(test_support::waitUntil([&] { return settled(); })) << location.toStdString();
    test_support::drainEvents();
  }
  [[nodiscard]] bool settled() const {
    const QList<PageStack*> stacks = window->root->findChildren<PageStack*>();
    if (std::any_of(stacks.begin(), stacks.end(), [](const PageStack* stack) { return stack->isTransitioning(); }))
      return false;
    const QList<QuelvaAnimatedLogo*> logos = window->root->findChildren<QuelvaAnimatedLogo*>();
    return std::none_of(logos.begin(), logos.end(), [](const QuelvaAnimatedLogo* logo) { return logo->isVisible(); });
  }

  std::unique_ptr<StoreWindow> window;
};

}  // namespace ravureda::store_window_test
