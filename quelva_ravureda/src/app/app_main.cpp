#include "quelva_ravureda/src/app/app_main.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/realtime/realtime.h"
#include "quelva/configs/config_repository.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/services/shared_preferences_quelva_storage.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/auth_shell_hooks.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/app/app_root.h"
#include "quelva_ravureda/src/app/app_services.h"
#include "quelva_ravureda/src/app/application.h"
#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/local_unlock.h"
#include "quelva_ravureda/src/app/main_log.h"
#include "quelva_ravureda/src/app/plugin_registry.h"
#include "quelva_ravureda/src/app/program_quit_guard.h"
#include "quelva_ravureda/src/app/startup.h"
#include "quelva_ravureda/src/app/store_screens.h"
#include "quelva_ravureda/src/config/config_refetch.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/helpers/assets.h"
#include "quelva_ravureda/src/core/first_paint_watch.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/facebook_marketing_connection.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_ledger_keeper.h"
#include "quelva_ravureda/src/remote_config/config_handler.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/updater/desktop_update_services.h"
#include "quelva_ravureda/src/updater/installed_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

namespace ravureda {
namespace {

// Everything that lives for the whole run, owned by the application object so
// it goes after the window.
class AppObjects final : public QObject {
 public:
  explicit AppObjects(QObject* parent) : QObject(parent) {}
  ~AppObjects() override { setFacebookMarketingConnection(nullptr); }

  // The host's preferences plugin owns the store.
  PreferencesStore* preferences = nullptr;
  LocaleSettingsTarget localeTarget;
  AuthBloc* auth = nullptr;
  AuthRouterSession* session = nullptr;
  std::unique_ptr<SoftwareAuthenticator> passkeyAuthenticator;
  std::unique_ptr<PasskeyService> passkeys;
  BrowserWebAuthSession* webAuth = nullptr;
  quelva::HttpClient* marketingClient = nullptr;
  std::unique_ptr<FacebookMarketingConnection> facebookMarketing;
  RouteGroups* groups = nullptr;
  Router* router = nullptr;
  // Asks the router's leave guard before the window closes or the program
  // restarts.
  ProgramQuitGuard* quitGuard = nullptr;
  SettingsBloc* settings = nullptr;
  ReravuzaStoresBloc* stores = nullptr;
  AuthPagesContext authPages;
  StoreScreens* storeScreens = nullptr;
  ThemeController* themes = nullptr;
  LocalUnlock* unlock = nullptr;
  ConfigRefetch* configRefetch = nullptr;
};

// Popups and the update check cover the host's window once it is shown.
void startConfigHandler(const HostContext& context, AppObjects* objects, ConfigProviderWidget* configs,
                        QWidget* owner) {
  ConfigHandlerEnvironment env;
  env.navigator = [window = QPointer<QMainWindow>(context.window)]() -> QWidget* {
    return window && window->isVisible() ? window.data() : nullptr;
  };
  // Self-update replaces the files beside the program, so it runs only from
  // an installed build, which carries its build number; a build tree does
  // not. The update service shares the platform's host.
  const InstalledProgram program = InstalledProgram::running();
  if (program.buildNumber()) {
    const QUrl webApp(QStringLiteral("https://") + appLinkRules().webAppHost + u'/');
    env.updates = DesktopUpdateServices::forProgram(context.deployment.apiHost, webApp, program);
    // The guard goes with the application object, after the dialog.
    env.updates->quitWhenAllowed = [guard = objects->quitGuard](std::function<void()> restart) {
      return guard->quitWhenAllowed(std::move(restart));
    };
  } else {
    qCInfo(lcApp).noquote() << "Self-update off: no build number in" << program.folder;
  }
  new ConfigHandler(configs->provider(), *objects->preferences, *objects->router, std::move(env), owner);
}

// The realtime service, when the client's start got as far as building it.
quelva::Realtime* realtimeService() {
  try {
    return &quelva::qv().realtime();
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

transmit::Transmit* realtimeConnection() {
  quelva::Realtime* realtime = realtimeService();
  return realtime ? &realtime->transmit() : nullptr;
}

StartupSteps realSteps(const HostContext& context, AppObjects* objects) {
  StartupSteps steps;
  steps.initPushMessaging = [] { return initFirebaseServices(); };
  steps.switchLocale = [] {
    // Device first, then Arabic; neither awaited. Arabic is always loaded, so
    // it lands first and a device in English or French wins when its texts
    // arrive.
    runGuarded([]() -> QCoro::Task<void> { co_await LocaleSettings::instance().useDeviceLocale(); });
    runGuarded([]() -> QCoro::Task<void> { co_await LocaleSettings::instance().setLocale(AppLocale::ar); });
  };
  steps.openPreferences = [plugins = context.plugins, objects]() -> QCoro::Task<void> {
    objects->preferences =
        plugins ? plugins->facility<PreferencesStore>(QString::fromLatin1(plugin_names::preferences)) : nullptr;
    // Every screen keeps its choices there: without it the start stops.
    if (!objects->preferences) throw PreferencesException("The host registered no preferences store");
    // Before any carrier send: the dispatch ledger starts from what the last
    // run kept.
    keepDispatchLedgerIn(*objects->preferences);
    co_return;
  };
  const QString realtimeHost = context.deployment.apiHost.toString(QUrl::StripTrailingSlash);
  const QString baseUrl = realtimeHost + QStringLiteral("/v1");
  steps.initClient = [baseUrl, realtimeHost, objects]() -> QCoro::Task<void> {
    // The realtime service lives at the API host's root, not under /v1.
    quelva::qv().setRealtimeBaseUrl(realtimeHost);
    quelva::PushTokenGetter noPushToken = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    // The session holds the bearer token: it goes to the system's credential
    // store, or stays in this process when none answers.
    try {
      co_await quelva::qv().init(baseUrl, std::make_shared<RavuredaQuelvaConfig>(), noPushToken,
                                 std::make_shared<quelva_ravureda::SharedPreferencesQuelvaStorage>());
    } catch (...) {
      // Started offline: the view tree comes up without a configuration,
      // which is fetched as soon as the server is seen again.
      objects->configRefetch = new ConfigRefetch(quelva::qv().configs(), quelva::qv().client(),
                                                 realtimeConnection(), objects);
      throw;
    }
  };
  steps.initMetaSdk = []() -> QCoro::Task<void> { co_return; };
  steps.loadDateFormatting = [] {};
  steps.startViewTree = [context, objects] {
    objects->auth = new AuthBloc(quelva::qv().users(), {}, objects);
    objects->session = new AuthRouterSession(*objects->auth, objects);
    objects->stores = new ReravuzaStoresBloc(quelva::qv(), objects);
    objects->groups = new RouteGroups(objects);

    objects->router = new Router(*objects->session, *objects->groups, objects);
    objects->quitGuard = new ProgramQuitGuard(*context.window, *objects->router, objects);
    // Passkeys on this desktop come from our own authenticator, its keys in
    // the system's credential store.
    objects->passkeyAuthenticator = std::make_unique<SoftwareAuthenticator>(
        std::make_shared<quelva_ravureda::SharedPreferencesQuelvaStorage>());
    objects->passkeys = std::make_unique<PasskeyService>(quelva::qv().client(), *objects->passkeyAuthenticator);
    objects->webAuth = new BrowserWebAuthSession(
        AppLinksService::instance(), [](const QUrl& url) { return nativeUrlLauncher().open(url); }, objects);
    // The Meta ad account's result comes over a plain client: no platform
    // headers, no sign-in token.
    objects->marketingClient = new quelva::HttpClient(objects);
    objects->facebookMarketing = std::make_unique<FacebookMarketingConnection>(
        *objects->webAuth, *objects->marketingClient, quelva::qv().client().baseUrl().toString(QUrl::StripTrailingSlash));
    setFacebookMarketingConnection(objects->facebookMarketing.get());
    AuthPagesContext authPages;
    authPages.auth = objects->auth;
    authPages.session = objects->session;
    authPages.router = objects->router;
    authPages.users = &quelva::qv().users();
    authPages.preferences = objects->preferences;
    authPages.webAuth = objects->webAuth;
    authPages.passkeys = objects->passkeys.get();
    authPages.apiBaseUrl = quelva::qv().client().baseUrl().toString(QUrl::StripTrailingSlash);
    authPages.website = QUrl(QStringLiteral("https://") + appLinkRules().webAppHost);
    authPages.contactEmail = QStringLiteral("support@quelva.dz");
    authPages.walletActive = [] { return quelva::qv().configs().isFeatureActive(QStringLiteral("wallet")); };
    authPages.configs = &quelva::qv().configs();
    objects->authPages = authPages;
    registerAuthPages(appPages(), std::move(authPages));
    objects->settings = new SettingsBloc(languageCode(LocaleSettings::instance().currentLocale()),
                                         *objects->preferences, objects->localeTarget, objects);
    QObject::connect(objects->settings, &SettingsBloc::errorOccurred, objects,
                     [](const QString& message) { mainLogError(message); });
    objects->storeScreens =
        new StoreScreens(*objects->stores, *objects->router, *objects->session, appPages(), *objects->groups,
                         objects->preferences, objects);
    StoreShellContext& shell = objects->storeScreens->shell();
    shell.settings = objects->settings;
    shell.realtime = realtimeService();
    connectAuthToShell(*objects->auth, shell, objects->authPages);
    objects->themes = new ThemeController(UiScale::instance(), objects);
    objects->unlock = new LocalUnlock(localAuthService(), objects);
    auto* root = new AppRoot({*objects->settings, *objects->themes, *objects->router, appPages(),
                              AppLinksService::instance(), appLinkRules(), *objects->unlock, *objects->preferences,
                              realtimeService()});
    // In the window before the tree moves in: a polished tree is polished
    // again at each move to another parent.
    auto* configs = new ConfigProviderWidget(quelva::qv().configs());
    shell.remoteConfig = [provider = &configs->provider()] { return provider->config(); };
    context.window->setCentralWidget(configs);
    configs->setChild(root);
    if (objects->configRefetch) {
      // Started offline: the views get the configuration once it arrives.
      QObject::connect(objects->configRefetch, &ConfigRefetch::configurationLoaded, &configs->provider(),
                       [provider = &configs->provider()](const quelva::AppConfig& config) {
                         provider->setConfig(std::make_shared<const quelva::AppConfig>(config));
                       });
    }
    startConfigHandler(context, objects, configs, root);
    if (context.startPagePainted) {
      // The sign-in route may come after a redirect, and its page through a
      // transition: the frame that counts shows it whole.
      FirstPaintWatch::afterFirstPaintWhere(
          root,
          [root, router = objects->router] {
            return root->showsPageWhole() && (root->firstTimeSetup()->languagePage() ||
                                              router->currentMatch().location.path == QLatin1String("/auth"));
          },
          context.startPagePainted);
    }
    objects->router->go(QStringLiteral("/"));
    checkRestoredSession(*objects->auth);
  };
  return steps;
}

}  // namespace

DeepLinkRules appLinkRules() {
  return {QStringLiteral(QUELVA_APP_LINK_SCHEME), QStringLiteral(QUELVA_WEB_APP_HOST)};
}

void appMain(const HostContext& context) {
  mainLog(0, QStringLiteral("main() 0 level"));
  Application::installToolkitErrorHandler();
  applyDeploymentSettings(context.deployment);
  // Every window of the program carries its mark.
  QApplication::setWindowIcon(QIcon(assets::kQuelvaIcon.resourcePath()));
  // Before any screen: each takes its native facilities and the pickers'
  // file storage from here.
  installNativeFacilities(context.plugins, &quelva::qv().files());
  auto* objects = new AppObjects(QCoreApplication::instance());
  runGuarded([context, objects] { return runStartup(realSteps(context, objects)); });
}

}  // namespace ravureda
