// capture_screen: writes a PNG of one route of the back office as a merchant
// sees it. It starts the platform test double in this process with its
// sample data, signs in as the sample merchant through the users
// repository, opens the route in the real application root at the given
// size, locale and theme, waits until the route has settled and the window
// has painted, and saves the window.
//
//   capture_screen --route /stores/sto_atlas01 --size 1400x900 --locale ar --theme light --out shot.png
//   capture_screen --first-start --locale ar --out language.png
//   capture_screen --signed-out --route /auth --locale en --out signin.png
//   capture_screen --route /stores/sto_sahel02 --dialog yalidine-send:ord_0118 --locale en --out send.png
//   capture_screen --route /stores/sto_sahel02 --dialog yalidine-bulk:ord_0118,ord_0115,ord_0111 --out bulk.png
//   capture_screen --route /stores/sto_atlas01 --dialog record-audio:stopped --size 400x800 --out record.png
//   capture_screen --route /stores/sto_atlas01/media --dialog media-picker-browse --out picker.png
//   capture_screen --route /stores/sto_atlas01/products/prd_001 --dialog product-modifiers --out modifiers.png
//   capture_screen --route /stores/sto_atlas01 --dialog offer-form:prd_001 --out offer.png
//
// Exits 0 with the PNG written; 1 with the reason on stderr when the route
// does not exist or fails to load; 2 on bad arguments.

#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva.h"
#include "quelva/files/file_object.h"
#include "quelva/core/http_client.h"
#include "quelva/realtime/realtime.h"
#include "quelva/stores/store_extensions.h"
#include "quelva/stores/store_repository.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/auth_shell_hooks.h"
#include "quelva_ravureda/src/app/app_root.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/app/app_services.h"
#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/local_unlock.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/first_paint_watch.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_preferences.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/app/store_screens.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"
#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/router/router_session.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "tools/capture_screen/attachment_dialogs.h"
#include "tools/capture_screen/dispatch_dialogs.h"
#include "tools/capture_screen/media_dialogs.h"
#include "tools/capture_screen/uploader_dialogs.h"
#include "tools/capture_screen/modifier_dialogs.h"
#include "tools/capture_screen/product_dialogs.h"
#include "tools/capture_screen/record_dialogs.h"
#include "tools/capture_screen/integration_dialogs.h"
#include "tools/capture_screen/settings_dialogs.h"
#include "tools/capture_screen/variants_dialogs.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/image_editor/ai_image_toolbar_widget.h"
#include "quelva_ravureda/src/image_editor/custom_frosted_glass_action_bar.h"
#include "quelva_ravureda/src/core/observable_flag.h"
#include "quelva_ravureda/src/stores/views/product/landing_page_card.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"
#include "quelva_ravureda/src/tools/ai/ai_consent.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace ravureda;

struct CaptureFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  QString route;
  QSize size{1400, 900};
  QString locale = QStringLiteral("ar");
  QString theme = QStringLiteral("light");
  QString out;
  QString data;
  bool firstStart = false;
  // Nobody signed in: the sign-in screen and its guards.
  bool signedOut = false;
  // Over the route's store: its onboarding, opened as the merchant opens it by hand.
  bool onboarding = false;
  // The merchant agreed to the AI tools' outside service before: gated tools open at once.
  bool aiConsent = false;
  int timeoutSeconds = 60;
  // A dispatch dialog over the settled route: its name and the order ids.
  QString dialog;
  QStringList dialogOrders;
  // The image editor over the settled route, on a drawn sample picture.
  bool imageEditor = false;
  // With the frosted action bar and the AI prompt bar in place of its own bars.
  bool imageEditorBars = false;
  // Orders of the orders screen to select, then the object names of the
  // buttons and menu entries to press, in turn, each once the screen settled.
  QStringList select;
  QStringList press;
  // A widget, by object name, scrolled into view in its scroll area last.
  QString show;
};

// A picture with something to see in it: a sky, a sun and hills.
ImageDocument captureSampleImageDocument() {
  QImage picture(1200, 800, QImage::Format_ARGB32);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, 800);
  sky.setColorAt(0, QColor(material::blue));
  sky.setColorAt(1, QColor(material::amber));
  painter.fillRect(picture.rect(), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(material::orange));
  painter.drawEllipse(QPointF(880, 260), 120, 120);
  painter.setBrush(QColor(material::green700));
  painter.drawEllipse(QRectF(-200, 520, 900, 600));
  painter.setBrush(QColor(material::green));
  painter.drawEllipse(QRectF(400, 580, 1100, 500));
  painter.end();
  ImageDocument document;
  document.picture = makeSharedPicture(std::move(picture));
  return document;
}

// No loading logo turns and no panel or snack bar slides: what a press acts
// on is there.
bool captureSettled(const QWidget& root) {
  const QList<QuelvaAnimatedLogo*> logos = root.findChildren<QuelvaAnimatedLogo*>();
  const QList<PanelRoute*> panels = root.findChildren<PanelRoute*>();
  const QList<SnackBarView*> snacks = root.findChildren<SnackBarView*>();
  return std::none_of(logos.begin(), logos.end(), [](const QuelvaAnimatedLogo* logo) { return logo->isVisible(); }) &&
         std::all_of(panels.begin(), panels.end(), [](const PanelRoute* panel) { return panel->entryOffset() <= 0; }) &&
         std::all_of(snacks.begin(), snacks.end(),
                     [](const SnackBarView* snack) { return snack->isExiting() || snack->presence() >= 1.0; });
}

// Presses the shown button or menu entry of that object name: a button is
// clicked, an entry that opens a submenu opens it, another is triggered.
bool pressNamed(const QString& name) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != name || !widget->isVisible()) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->click();
      return true;
    }
    // Any other widget (a card, a tile) gets a tap at its centre; a painted
    // list, at the centre of its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent down(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QCoreApplication::sendEvent(widget, &up);
    return true;
  }
  // A button that its parent draws (through a mask) is hidden itself.
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->objectName() != name || !button->parentWidget() || !button->parentWidget()->isVisible())
      continue;
    button->click();
    return true;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(widget);
    if (!menu || !menu->isVisible()) continue;
    for (QAction* action : menu->actions()) {
      if (action->objectName() != name) continue;
      if (QMenu* sub = action->menu()) {
        menu->setActiveAction(action);
        sub->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
      } else {
        // As a click does: the whole chain of menus closes first.
        for (QWidget* open : QApplication::topLevelWidgets())
          if (auto* shown = qobject_cast<QMenu*>(open); shown && shown->isVisible()) shown->close();
        action->trigger();
      }
      return true;
    }
  }
  return false;
}

// Scrolls the shown widget of that object name into view in every scroll
// area that holds it.
bool showNamed(const QString& name) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != name || !widget->isVisible()) continue;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(widget, 0, 0);
    return true;
  }
  return false;
}

// The first account of the sample data: the merchant the double knows.
std::pair<QString, QString> sampleAccount(const QString& dataDir) {
  QFile file(dataDir + QStringLiteral("/accounts.json"));
  if (!file.open(QIODevice::ReadOnly)) throw CaptureFailure("cannot read the sample accounts in " + dataDir.toStdString());
  const QJsonArray accounts = QJsonDocument::fromJson(file.readAll()).array();
  if (accounts.isEmpty()) throw CaptureFailure("the sample data holds no account");
  const QJsonObject first = accounts.first().toObject();
  return {first.value(QStringLiteral("email")).toString(), first.value(QStringLiteral("password")).toString()};
}

// Runs the event loop until `done` holds; false when the time ran out.
template <typename Predicate>
bool waitFor(Predicate done, const QDeadlineTimer& deadline) {
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

template <typename T>
T await(QCoro::Task<T> task, const QDeadlineTimer& deadline, const char* what) {
  std::optional<T> result;
  std::exception_ptr failure;
  bool finished = false;
  [](QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& failure, bool& finished) -> QCoro::Task<void> {
    try {
      result.emplace(co_await std::move(task));
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  }(std::move(task), result, failure, finished);
  if (!waitFor([&] { return finished; }, deadline)) throw CaptureFailure(std::string(what) + ": timed out");
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      throw CaptureFailure(std::string(what) + ": " + e.what());
    }
  }
  return std::move(*result);
}

void awaitVoid(QCoro::Task<void> task, const QDeadlineTimer& deadline, const char* what) {
  await([](QCoro::Task<void> task) -> QCoro::Task<bool> {
    co_await std::move(task);
    co_return true;
  }(std::move(task)), deadline, what);
}

QString errorKindName(RouterError::Kind kind) {
  switch (kind) {
    case RouterError::Kind::NoRoute: return QStringLiteral("no such route");
    case RouterError::Kind::RedirectLimit: return QStringLiteral("too many redirects");
    case RouterError::Kind::GroupLoad: return QStringLiteral("its screens failed to load");
    case RouterError::Kind::PageBuild: return QStringLiteral("its page could not be built");
  }
  return {};
}

// The image is of one colour: nothing was drawn.
bool isBlank(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      if (image.pixel(x, y) != first) return false;
    }
  }
  return true;
}

int capture(const Options& options) {
  const QDeadlineTimer deadline(std::chrono::seconds(options.timeoutSeconds));
  fake_platform::FakePlatform platform;
  if (!platform.start(0, options.data)) throw CaptureFailure("the test double did not start: " + platform.errorString().toStdString());
  // Stored files are served by the double, as scripts/run points the program at it.
  quelva::setStoragePublicBaseUrl(platform.hostUrl() + QStringLiteral("/storage/"));
  // The double serves the template service's schema and defaults as well.
  ravureda::TemplateService::setTemplateServiceUrl(QUrl(platform.hostUrl()));
  // And the sticker library's placeholder photos.
  ravureda::setStickerPhotoServiceUrl(QUrl(platform.hostUrl()));
  // And the landing-page cards' screenshots.
  ravureda::LandingPageCard::setScreenshotServiceUrl(QUrl(platform.hostUrl()));

  // The texts first, so that the first frame already reads in the language.
  const AppLocale locale = AppLocaleUtils::instance().match(options.locale);
  await(LocaleSettings::instance().setLocale(locale), deadline, "loading the texts");

  quelva::Quelva& qv = quelva::qv();
  qv.setRealtimeBaseUrl(platform.hostUrl());
  quelva::PushTokenGetter noPushToken = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  awaitVoid(qv.init(platform.apiBaseUrl(), std::make_shared<RavuredaQuelvaConfig>(), noPushToken,
                    std::make_shared<quelva::InMemoryQuelvaStorage>()),
            deadline, "starting the platform client");
  // The merchant signs in as in the program: the sign-in holder finds the
  // session the client keeps.
  if (!options.signedOut) {
    const auto [email, password] = sampleAccount(options.data);
    await(qv.users().signin(email, password), deadline, "signing in");
  }

  QTemporaryDir folder;
  PreferencesStore preferences(folder.filePath(QStringLiteral("preferences.ini")));
  preferences.set(settings_preferences::kLocale, languageCode(locale));
  preferences.set(settings_preferences::kThemeMode, options.theme);
  if (!options.firstStart) preferences.set(first_time_setup_preferences::kHasSeenLanguageSelection, true);
  if (options.aiConsent) preferences.set(ai_preferences::kAiThirdPartyConsent, true);

  LocaleSettingsTarget localeTarget;
  RouteGroups groups;
  AuthBloc signIn(qv.users());
  AuthRouterSession session(signIn);
  Router router(session, groups);
  ReravuzaStoresBloc stores(qv);
  StoreScreens storeScreens(stores, router, session, appPages(), groups, &preferences);
  storeScreens.shell().realtime = &qv.realtime();
  if (!options.signedOut) {
    // A store route needs its store: one the platform does not give fails here.
    stores.add(stores_event::Load{});
    static const QRegularExpression storePath(QStringLiteral("^/stores/([^/?#]+)"));
    if (const auto match = storePath.match(options.route); match.hasMatch()) {
      const QString storeId = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
      stores.add(stores_event::Find{storeId});
      const auto settled = [&] {
        const auto& state = stores.state();
        return state.isCurrent(storeId) || state.status == ReravuzaStoresStatus::findError;
      };
      if (!waitFor(settled, deadline) || !stores.state().isCurrent(storeId)) {
        const QString reason = stores.state().errorMessage.value_or(QStringLiteral("timed out"));
        throw CaptureFailure(("loading the store " + storeId + ": " + reason).toStdString());
      }
    }
  }
  SoftwareAuthenticator passkeyAuthenticator(std::make_shared<quelva::InMemoryQuelvaStorage>());
  PasskeyService passkeys(qv.client(), passkeyAuthenticator);
  BrowserWebAuthSession webAuth(AppLinksService::instance(), [](const QUrl&) { return false; });
  // The account's pages (sign-in, profile, passkeys) are part of the program
  // whoever is signed in; the router's guards decide which one shows.
  AuthPagesContext pages;
  pages.auth = &signIn;
  pages.session = &session;
  pages.router = &router;
  pages.users = &qv.users();
  pages.preferences = &preferences;
  pages.webAuth = &webAuth;
  pages.passkeys = &passkeys;
  pages.apiBaseUrl = platform.apiBaseUrl();
  pages.configs = &qv.configs();
  connectAuthToShell(signIn, storeScreens.shell(), pages);
  registerAuthPages(appPages(), std::move(pages));
  SettingsBloc settings(languageCode(locale), preferences, localeTarget);
  storeScreens.shell().settings = &settings;
  ThemeController themes(UiScale::instance());
  LocalUnlock unlock(localAuthService());
  AppRoot root({settings, themes, router, appPages(), AppLinksService::instance(), appLinkRules(), unlock, preferences,
                &qv.realtime()});
  // The views find the remote configuration above them, as in the program;
  // the provider is left to the process's end, `root` leaves it first.
  auto* configs = new ConfigProviderWidget(qv.configs());
  configs->setChild(&root);
  configs->resize(options.size);
  configs->show();
  root.resize(options.size);

  // The stored settings come back as the holder's second state.
  const bool dark = options.theme == u"dark";
  if (!waitFor([&] {
        return settings.state().localeCode() == languageCode(locale) &&
               (settings.state().themeMode() == (dark ? ThemeMode::dark : ThemeMode::light));
      }, deadline)) {
    throw CaptureFailure("the settings did not arrive");
  }

  if (!options.firstStart) {
    awaitVoid(router.navigate(Router::Mode::Go, options.route), deadline, "opening the route");
    if (const auto& error = router.currentMatch().error) {
      throw CaptureFailure(QStringLiteral("%1: %2%3")
                               .arg(options.route, errorKindName(error->kind),
                                    error->message.isEmpty() ? QString() : QStringLiteral(" (") + error->message + u')')
                               .toStdString());
    }
  }
  FirstTimeSetupWrapper* setup = root.firstTimeSetup();
  if (!waitFor([&] { return !setup->isLoading() && !setup->isSwitching(); }, deadline)) {
    throw CaptureFailure("the first-start check did not end");
  }
  if (options.firstStart) {
    FirstTimeLanguageDialog* page = setup->languagePage();
    if (!page) throw CaptureFailure("the first-start page did not show");
    // The first greeting typed out in full, not its fade-in.
    if (!waitFor([&] { return page->greeting()->phase() == GreetingPhase::hold && page->greeting()->isCursorShown(); }, deadline)) {
      throw CaptureFailure("the greeting did not appear");
    }
  } else {
    // Pages slide in; the picture shows them in place.
    const auto pagesInPlace = [&] {
      const QList<PageStack*> stacks = root.findChildren<PageStack*>();
      return std::none_of(stacks.begin(), stacks.end(), [](const PageStack* stack) { return stack->isTransitioning(); });
    };
    if (!waitFor(pagesInPlace, deadline)) throw CaptureFailure("the page transition did not end");
    // Screens load their records after they are shown: the picture waits
    // until no loading logo is visible, for a few seconds at most, so a
    // screen that keeps loading is still captured as it looks.
    const auto loaded = [&] {
      const QList<QuelvaAnimatedLogo*> logos = root.findChildren<QuelvaAnimatedLogo*>();
      return std::none_of(logos.begin(), logos.end(), [](const QuelvaAnimatedLogo* logo) { return logo->isVisible(); });
    };
    waitFor(loaded, QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), 5000)));
    // Rows of short lists come in fading and growing: the picture shows them
    // in place.
    const auto rowsInPlace = [&] {
      const QList<OrdersView*> lists = root.findChildren<OrdersView*>();
      const bool ordersListed = std::all_of(lists.begin(), lists.end(), [](const OrdersView* view) {
        const bool listed = view->visibleOrders() && (view->visibleOrders()->isEmpty() || view->listModel().rowCount() > 0);
        return listed && !view->listEffects().isRunning();
      });
      const QList<MerchantStoreProductsView*> products = root.findChildren<MerchantStoreProductsView*>();
      // The media library shows a loading line and skeleton tiles, no logo.
      const QList<MediaBrowserView*> media = root.findChildren<MediaBrowserView*>();
      return ordersListed &&
             std::all_of(products.begin(), products.end(),
                         [](const MerchantStoreProductsView* view) { return view->rowsSettled(); }) &&
             std::none_of(media.begin(), media.end(),
                          [](const MediaBrowserView* view) { return view->controller().state().isLoading; });
    };
    waitFor(rowsInPlace, QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), 2000)));
    // The landing-page wizard's way cards arrive one after another.
    const auto cardsInPlace = [&] {
      const QList<WizardTypeStep*> steps = root.findChildren<WizardTypeStep*>();
      return std::none_of(steps.begin(), steps.end(),
                          [](const WizardTypeStep* step) { return step->entrance()->isAnimating(); });
    };
    waitFor(cardsInPlace, QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), 3000)));
    // The version item reads its information on a later turn of the loop.
    QCoreApplication::processEvents();
    if (options.onboarding) {
      const std::optional<quelva::Store> current = stores.state().store;
      if (!current) throw CaptureFailure("--onboarding needs a store route");
      StoreOnboardingHelper::showOnboardingManually(&root, storeScreens.shell(), *current);
      // The panel slides in: the picture shows it in place.
      const auto panelsInPlace = [&] {
        const QList<PanelRoute*> panels = root.findChildren<PanelRoute*>();
        return !panels.isEmpty() && std::all_of(panels.begin(), panels.end(),
                                                [](const PanelRoute* panel) { return panel->entryOffset() <= 0.0; });
      };
      if (!waitFor(panelsInPlace, deadline)) throw CaptureFailure("the onboarding did not open");
      QCoreApplication::processEvents();
    }
  }

  if (capture_dialogs::attachmentDialogNames().contains(options.dialog)) {
    const std::function<bool()> ready = capture_dialogs::openAttachmentDialog(&root, platform, options.dialog);
    if (!waitFor(ready, deadline)) throw CaptureFailure(("the view " + options.dialog + " did not settle").toStdString());
    waitFor([&] { return captureSettled(root); }, QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), 3000)));
    QCoreApplication::processEvents();
  } else if (capture_dialogs::recordDialogNames().contains(options.dialog)) {
    const QString state = options.dialogOrders.value(0, QStringLiteral("idle"));
    const std::function<bool()> reached = capture_dialogs::openRecordDialog(&root, platform, state);
    if (!waitFor(reached, deadline)) throw CaptureFailure(("the record dialog did not reach " + state).toStdString());
    // The snack bar of the saved copy slides in.
    waitFor([&] { return captureSettled(root); }, QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), 3000)));
    QCoreApplication::processEvents();
  } else if (!options.dialog.isEmpty()) {
    if (!stores.state().store) throw CaptureFailure("--dialog needs a store route");
    if (capture_dialogs::settingsDialogNames().contains(options.dialog)) {
      capture_dialogs::openSettingsDialog(&root, platform, options.dialog, stores.state().store->id);
    } else if (capture_dialogs::integrationDialogNames().contains(options.dialog)) {
      capture_dialogs::openIntegrationDialog(&root, stores, options.dialog);
    } else if (capture_dialogs::uploaderDialogNames().contains(options.dialog)) {
      const std::function<bool()> loaded = capture_dialogs::openUploaderDialog(&root, platform, *stores.state().store);
      if (!waitFor(loaded, deadline)) throw CaptureFailure("the image field's picture did not load");
    } else if (capture_dialogs::mediaDialogNames().contains(options.dialog)) {
      awaitVoid(capture_dialogs::openMediaDialog(&root, options.dialog, stores.state().store->id), deadline,
                "opening the media picker");
    } else if (capture_dialogs::variantsDialogNames().contains(options.dialog)) {
      std::optional<quelva::ProductVariant> tree;
      QStringList images;
      if (!options.dialogOrders.isEmpty()) {
        const auto record = platform.record(QStringLiteral("products"), options.dialogOrders.first());
        if (record.is_null() || record.empty())
          throw CaptureFailure(("no product " + options.dialogOrders.first()).toStdString());
        const quelva::Product product = quelva::Product::fromJson(quelva::Json(record));
        tree = product.variant;
        images = product.media;
      }
      capture_dialogs::openVariantsDialog(&root, options.dialog, tree, images);
    } else if (capture_dialogs::modifierDialogNames().contains(options.dialog)) {
      std::optional<quelva::Product> product;
      if (!options.dialogOrders.isEmpty()) {
        const auto record = platform.record(QStringLiteral("products"), options.dialogOrders.first());
        if (record.is_null() || record.empty())
          throw CaptureFailure(("no product " + options.dialogOrders.first()).toStdString());
        product = quelva::Product::fromJson(quelva::Json(record));
      }
      capture_dialogs::openModifierDialog(&root, options.dialog, product,
                                          quelva::getCurrencySymbol(*stores.state().store));
    } else if (capture_dialogs::productDialogNames().contains(options.dialog)) {
      awaitVoid(capture_dialogs::openProductDialog(&root, stores, options.dialog,
                                                   options.dialogOrders.contains(QStringLiteral("error"))),
                deadline, "opening the dialog");
    } else {
    QList<quelva::Order> orders;
    for (const QString& id : options.dialogOrders) {
      const auto record = platform.record(QStringLiteral("orders"), id);
      if (record.is_null() || record.empty()) throw CaptureFailure(("no order " + id).toStdString());
      orders.append(quelva::Order::fromJson(quelva::Json(record)));
    }
    awaitVoid(capture_dialogs::openDispatchDialog(&root, options.dialog, orders, *stores.state().store), deadline,
              "opening the dialog");
    }
    // The dialog loads its communes and centres, and a panel slides in.
    waitFor([&] { return captureSettled(root); }, QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), 8000)));
    QCoreApplication::processEvents();
  }

  QPointer<ImageEditorPage> editorPage;
  if (options.imageEditor) {
    auto* page = new ImageEditorPage(&root, captureSampleImageDocument());
    editorPage = page;
    EditorLayer label;
    label.kind = LayerKind::text;
    label.text.text = QStringLiteral("Soldes -20%");
    label.text.fontSize = 90;
    page->addLayer(label);
    if (options.imageEditorBars) {
      page->setOwnBarsShown(false);
      page->addMainOverlay(new CustomFrostedGlassActionBar(page, nullptr, [] {}),
                           ImageEditorPage::OverlayScope::everyPage);
      auto* generating = new ObservableFlag(false, page);
      auto* atTop = new ObservableFlag(false, page);
      page->addMainOverlay(new AiImageToolbarWidget(generating, atTop, [] {}, [page] { return page->canvas(); }));
    }
    QCoreApplication::processEvents();
  }

  if (!options.select.isEmpty()) {
    auto* orders = root.findChild<OrdersView*>();
    if (!orders) throw CaptureFailure("--select needs the orders screen");
    if (!waitFor([&] { return orders->visibleOrders().has_value(); }, deadline))
      throw CaptureFailure("the orders did not load");
    for (const QString& id : options.select) {
      const OrderList& shown = *orders->visibleOrders();
      const auto found = std::find_if(shown.begin(), shown.end(), [&](const OrderRef& order) { return order->id == id; });
      if (found == shown.end()) throw CaptureFailure(("no order " + id + " on the screen").toStdString());
      orders->toggleSelection(*found);
    }
    QCoreApplication::processEvents();
  }
  // Settled: nothing turns or slides, and the double has had no request for
  // a while (a press may start requests before it shows anything).
  const auto settleAfterPress = [&] {
    qsizetype seen = platform.requests().size();
    QDeadlineTimer quiet(400);
    const QDeadlineTimer limit(std::min<qint64>(deadline.remainingTime(), 8000));
    waitFor([&] {
      if (const qsizetype now = platform.requests().size(); now != seen) {
        seen = now;
        quiet.setRemainingTime(400);
      }
      return quiet.hasExpired() && captureSettled(root);
    }, limit);
    QCoreApplication::processEvents();
  };
  for (const QString& name : options.press) {
    settleAfterPress();
    if (!pressNamed(name)) throw CaptureFailure(("nothing shown is named " + name).toStdString());
  }
  if (!options.press.isEmpty()) settleAfterPress();
  // A press may have opened the image editor over the window.
  if (!editorPage) editorPage = root.findChild<ImageEditorPage*>();
  if (!options.show.isEmpty()) {
    settleAfterPress();
    if (!showNamed(options.show)) throw CaptureFailure(("nothing shown is named " + options.show).toStdString());
    QCoreApplication::processEvents();
  }

  bool painted = false;
  root.update();
  // The editor's canvas is opaque and covers the window: only it has anything
  // left to paint after an update of the window.
  if (editorPage) editorPage->canvas()->update();
  FirstPaintWatch::afterFirstPaint(&root, [&] { painted = true; });
  if (!waitFor([&] { return painted; }, deadline)) throw CaptureFailure("the window was not painted");

  QImage shot = root.grab().toImage();
  if (shot.isNull() || isBlank(shot)) throw CaptureFailure("the window painted nothing");
  // Open menus are windows of their own: drawn over the picture where they stand.
  {
    QPainter over(&shot);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(widget);
      if (!menu || !menu->isVisible()) continue;
      over.drawPixmap(root.mapFromGlobal(menu->pos()), menu->grab());
    }
  }
  if (!shot.save(options.out, "PNG")) throw CaptureFailure("cannot write " + options.out.toStdString());
  std::printf("%s: %s at %dx%d, %s, %s\n", qPrintable(options.out),
              options.firstStart ? "first-start page" : qPrintable(router.currentMatch().uri()), options.size.width(),
              options.size.height(), qPrintable(languageCode(locale)), qPrintable(options.theme));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless told otherwise: the tool needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen screen is 800x600 by default: menus that open past it are
  // pushed back inside, away from their buttons. A screen larger than any
  // window size keeps them where the window puts them.
  QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/capture_screen_XXXXXX.json"));
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
    screens.write(R"({"screens": [{"name": "capture", "x": 0, "y": 0, "width": 8000, "height": 8000,)"
                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  }
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("quelva-capture"));
  QCoreApplication::setApplicationName(QStringLiteral("capture_screen"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Writes a PNG of one route of the back office over the test double."));
  parser.addHelpOption();
  const QCommandLineOption route(QStringLiteral("route"), QStringLiteral("Location to open, e.g. /stores/sto_atlas01."),
                                 QStringLiteral("PATH"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size WIDTHxHEIGHT (1400x900)."),
                                QStringLiteral("WxH"), QStringLiteral("1400x900"));
  const QCommandLineOption localeOption(QStringLiteral("locale"), QStringLiteral("ar, en or fr (ar)."),
                                        QStringLiteral("CODE"), QStringLiteral("ar"));
  const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light or dark (light)."),
                                 QStringLiteral("MODE"), QStringLiteral("light"));
  const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file to write."), QStringLiteral("FILE"));
  const QCommandLineOption firstStart(QStringLiteral("first-start"),
                                      QStringLiteral("Capture the first-start language page instead of a route."));
  const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Folder of the sample data."),
                                QStringLiteral("DIR"), fake_platform::defaultDataDir());
  const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Seconds to wait at most (60)."),
                                   QStringLiteral("S"), QStringLiteral("60"));
  const QCommandLineOption signedOut(QStringLiteral("signed-out"),
                                     QStringLiteral("Open the route with nobody signed in."));
  const QCommandLineOption dialog(QStringLiteral("dialog"),
                                  QStringLiteral("A dispatch dialog over the route, NAME:ORDER_ID[,ORDER_ID...] (") +
                                      capture_dialogs::dispatchDialogNames().join(QStringLiteral(", ")) +
                                      QStringLiteral("), record-audio[:STATE] (") +
                                      capture_dialogs::recordDialogStates().join(QStringLiteral(", ")) +
                                      QStringLiteral("), or one of ") +
                                      capture_dialogs::attachmentDialogNames().join(QStringLiteral(", ")) +
                                      QStringLiteral(", image-field, domain-setup"),
                                  QStringLiteral("NAME:IDS"));
  const QCommandLineOption imageEditor(QStringLiteral("image-editor"),
                                       QStringLiteral("Open the image editor over the route on a sample picture "
                                                      "(--press imageEditorTool_paint and the like opens its tools)."));
  const QCommandLineOption imageEditorBars(
      QStringLiteral("image-editor-bars"),
      QStringLiteral("With --image-editor: the frosted action bar and the AI prompt bar over it "
                     "(--press imageEditorAction_paint and the like opens its tools)."));
  const QCommandLineOption aiConsent(QStringLiteral("ai-consent"),
                                     QStringLiteral("Store the consent to the AI tools' outside service first, so "
                                                    "that gated AI routes open without the question."));
  const QCommandLineOption onboarding(QStringLiteral("onboarding"),
                                      QStringLiteral("Open the route store's onboarding over the route."));
  const QCommandLineOption select(QStringLiteral("select"),
                                  QStringLiteral("Orders of the orders screen to select, ID[,ID...]."),
                                  QStringLiteral("IDS"));
  const QCommandLineOption press(QStringLiteral("press"),
                                 QStringLiteral("Buttons, menu entries or other widgets (tapped at their centre) to press in turn, by object name, NAME[,NAME...]."),
                                 QStringLiteral("NAMES"));
  const QCommandLineOption show(QStringLiteral("show"),
                                QStringLiteral("A widget to scroll into view before the picture, by object name."),
                                QStringLiteral("NAME"));
  parser.addOptions({route, size, localeOption, theme, out, firstStart, signedOut, onboarding, aiConsent, data, timeout,
                     dialog, select, press, show, imageEditor, imageEditorBars});
  parser.process(app);

  Options options;
  options.route = parser.value(route);
  options.out = parser.value(out);
  options.locale = parser.value(localeOption);
  options.theme = parser.value(theme);
  options.data = parser.value(data);
  options.firstStart = parser.isSet(firstStart);
  options.signedOut = parser.isSet(signedOut);
  options.onboarding = parser.isSet(onboarding);
  options.aiConsent = parser.isSet(aiConsent);
  options.imageEditor = parser.isSet(imageEditor);
  options.imageEditorBars = parser.isSet(imageEditorBars);
  options.timeoutSeconds = parser.value(timeout).toInt();
  options.select = parser.value(select).split(u',', Qt::SkipEmptyParts);
  options.press = parser.value(press).split(u',', Qt::SkipEmptyParts);
  options.show = parser.value(show);
  if (parser.isSet(dialog)) {
    const QString value = parser.value(dialog);
    const qsizetype colon = value.indexOf(u':');
    options.dialog = colon < 0 ? value : value.left(colon);
    if (colon >= 0) options.dialogOrders = value.mid(colon + 1).split(u',', Qt::SkipEmptyParts);
  }
  static const QRegularExpression sizeForm(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
  const auto sizeMatch = sizeForm.match(parser.value(size));
  QString problem;
  if (options.out.isEmpty()) problem = QStringLiteral("--out is required");
  else if (!options.firstStart && !options.route.startsWith(u'/')) problem = QStringLiteral("--route must start with /");
  else if (!sizeMatch.hasMatch()) problem = QStringLiteral("--size must read WIDTHxHEIGHT");
  else if (!QStringList{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")}.contains(options.locale))
    problem = QStringLiteral("--locale must be ar, en or fr");
  else if (options.theme != u"light" && options.theme != u"dark") problem = QStringLiteral("--theme must be light or dark");
  else if (options.timeoutSeconds <= 0) problem = QStringLiteral("--timeout must be a number of seconds");
  else if (parser.isSet(dialog) && capture_dialogs::attachmentDialogNames().contains(options.dialog)) {
    if (!options.dialogOrders.isEmpty()) problem = QStringLiteral("--dialog ") + options.dialog + QStringLiteral(" takes nothing after it");
  } else if (parser.isSet(dialog) && capture_dialogs::recordDialogNames().contains(options.dialog)) {
    if (options.dialogOrders.size() > 1 ||
        (options.dialogOrders.size() == 1 && !capture_dialogs::recordDialogStates().contains(options.dialogOrders[0])))
      problem = QStringLiteral("--dialog record-audio takes one state of ") +
                capture_dialogs::recordDialogStates().join(QStringLiteral(", "));
  } else if (parser.isSet(dialog) && !capture_dialogs::productDialogNames().contains(options.dialog) &&
           !capture_dialogs::modifierDialogNames().contains(options.dialog) &&
           !capture_dialogs::mediaDialogNames().contains(options.dialog) &&
           !capture_dialogs::uploaderDialogNames().contains(options.dialog) &&
           !capture_dialogs::settingsDialogNames().contains(options.dialog) &&
           !capture_dialogs::integrationDialogNames().contains(options.dialog) &&
           !capture_dialogs::variantsDialogNames().contains(options.dialog) &&
           (!capture_dialogs::dispatchDialogNames().contains(options.dialog) || options.dialogOrders.isEmpty()))
    problem = QStringLiteral("--dialog must read NAME:ORDER_ID[,...] with NAME one of ") +
              capture_dialogs::dispatchDialogNames().join(QStringLiteral(", ")) +
              QStringLiteral(", or one of ") + capture_dialogs::productDialogNames().join(QStringLiteral(", ")) +
              QStringLiteral(" with an optional :error, or ") + capture_dialogs::mediaDialogNames().join(QStringLiteral(", ")) +
              QStringLiteral(", or one of ") + capture_dialogs::variantsDialogNames().join(QStringLiteral(", ")) +
              QStringLiteral(" with a product id, or one of ") +
              capture_dialogs::modifierDialogNames().join(QStringLiteral(", ")) +
              QStringLiteral(" with an optional product id");
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "capture_screen: %s\n", qPrintable(problem));
    return 2;
  }
  options.size = QSize(sizeMatch.captured(1).toInt(), sizeMatch.captured(2).toInt());

  try {
    return capture(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "capture_screen: %s\n", e.what());
    return 1;
  }
}
