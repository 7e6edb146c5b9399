/*
 * Wires the store side of the application: it turns the platform client, the stores bloc, the
 * session and the router into the service bundles the screens take, and registers those screens.
 * The StoreScreens constructor fills the shared shell first, then registers the stores, orders,
 * products, product editor and product report pages at once, and leaves the other pages to
 * route-group initializers that build their services later. Closures such as currentStore read the
 * bloc when they are called, so the pages follow a change of store without being registered again.
 * Pickers, report holders and the voice history are owned by StoreScreens and lent out as plain
 * pointers, so it has to outlive the pages. followSessionUser() empties and refills the stores and
 * reports when another user signs in.
 */
#include "quelva_ravureda/src/app/store_screens.h"

#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/partner/partner_portal_view.h"
#include "quelva_ravureda/src/tools/ai/ai_consent.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"
#include "quelva_ravureda/src/tools/ai/image_generations_gallery_view.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_view.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_view.h"
#include "quelva_ravureda/src/tools/import/views/import_pages.h"
#include "quelva_ravureda/src/widgets/first_start/languge_menu_button.h"
#include "quelva_ravureda/src/stores/views/widgets/profile_icon_button.h"
#include "quelva_ravureda/src/stores/views/widgets/wallet.h"
#include "quelva_ravureda/src/stores/analytics/analytics_bloc.h"
#include "quelva_ravureda/src/stores/views/analytics_view.h"
#include "quelva_ravureda/src/stores/views/leaderboard_view.h"
#include "quelva_ravureda/src/stores/views/statistics_view.h"

#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva/realtime/realtime.h"
#include "quelva/configs/config_repository.h"
#include "quelva/files/file_service.h"
#include "quelva/files/storage_service.h"
#include "quelva/categories/category_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva/stores/store_extensions.h"
#include "quelva/users/user_repository.h"
#include "quelva/deposits/deposit_repository.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/transfers/transfer_repository.h"
#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/partner/widgets/wallet_actions.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/integrations/widgets/data_integration_cards.h"
#include "quelva_ravureda/src/integrations/widgets/pixel_integration_cards.h"
#include "quelva_ravureda/src/stores/views/template_editor/ai_dialogs.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_field.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_panel.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/orders/filters/orders_filter_row.h"
#include "quelva_ravureda/src/orders/list/views/orders_page.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_resource_page.h"
#include "quelva/realtime/landing_page_events.h"
#include "quelva_ravureda/src/orders/update/update_order_view.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"
#include "quelva_ravureda/src/pos/pos_view.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/shipping_methods/list/shipping_methods_list_page.h"
#include "quelva_ravureda/src/shipping_prices/create/shipping_price_create_view.h"
#include "quelva_ravureda/src/store_settings/dialogs.h"
#include "quelva_ravureda/src/store_settings/member_dialogs.h"
#include "quelva_ravureda/src/store_settings/sections/regional_settings_pages.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/store_settings_pages.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_form.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_countries_widget.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_currencies_widget.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_languages_widget.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/stores/views/widgets/lor_chart.h"
#include "quelva_ravureda/src/stores/holder_stores_view_source.h"
#include "quelva_ravureda/src/stores/stores_router_facts.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"
#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_view.h"
#include "quelva_ravureda/src/stores/views/product_report_dialog.h"
#include "quelva_ravureda/src/stores/views/stores_pages.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"

#include "quelva_ravureda/src/feedback/screenshot_feedback_wrapper.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"

#include <QFileDialog>
#include <QPointer>
#include <QUrl>

#include <map>
#include <memory>

namespace ravureda {

namespace {

// The product editor's media grid (its add cell and its empty state): several
// pictures of the kinds a product page shows, uploads at the library's root.
class ProductLibraryPictures final : public ProductMediaPicker {
 public:
  explicit ProductLibraryPictures(quelva::FileService& files) : files_(files) {}
  // Opens the picker and waits for it, then turns the chosen files into their addresses in the
  // order the picker gave them. No value from the picker is passed on as no value, which stays
  // distinct from an empty list: nullopt gives nullopt, while two files give a list of two
  // addresses.
  QCoro::Task<std::optional<QStringList>> pickImages(QWidget* context) override {
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("webp")};
    // The folder and the options are locals of the coroutine, so they live in its frame and are
    // still there while the picker is open and this function is suspended. The folder is left
    // empty, which is how the uploads land at the root.
    const QString root;
    auto picking = showMediaPicker(context, root, options, mediaPickerServicesOver(&files_));
    const std::optional<QList<quelva::FileObject>> files = co_await std::move(picking);
    if (!files) co_return std::nullopt;
    QStringList urls;
    for (const quelva::FileObject& file : *files) urls.append(file.url());
    co_return urls;
  }

 private:
  // Borrowed, not owned: the file service has to outlive this picker. StoreScreens creates the
  // picker over the client's own service.
  quelva::FileService& files_;
};

}  // namespace

namespace {

// The AI tools' back button: one route back, or the stores when the tool
// was the first page.
std::function<void()> backOrToStores(Router& router) {
  // The choice is made when the button is pressed, not when the function is built. With a page
  // beneath, pop() uncovers it; for a tool opened directly by its address canPop() is false, and
  // the press goes to /stores. The closure keeps the router's address, so the router must outlive
  // the button.
  return [router = &router] {
    if (router->canPop()) {
      router->pop();
    } else {
      router->go(QStringLiteral("/stores"));
    }
  };
}

// The app bars' wallet badge over the application's client.
QWidget* appWalletBadge() { return makeAppBarWalletBadge(platformWalletSheetServices(quelva::qv())); }

// The product editor's image prompt wizard over the application's client
// and the desktop's share step.
ProductImagePromptWizardServices appImagePromptWizardServices() {
  // The bundle holds addresses of the client's own repositories and of the native share step;
  // nothing is owned here. The wizard using it therefore depends on the application's client
  // staying alive, and building a new bundle for each opening costs little.
  quelva::Quelva& client = quelva::qv();
  ProductImagePromptWizardServices services;
  services.holder.generations = &client.imageGenerations();
  services.holder.plainClient = &client.plainClient();
  services.holder.share = &nativeFileShare();
  services.templates = &client.imagePromptTemplates();
  return services;
}

// The image studio over the application's client, realtime and app-bar buttons.
ImageStudioViewServices appImageStudioServices(Router& router, StoreShellContext& shell, AttachmentStripServices strip) {
  quelva::Quelva& client = quelva::qv();
  ImageStudioViewServices services;
  services.studio.generations = &client.imageGenerations();
  services.studio.images = &client.plainClient();
  // Without a signed-in user the events stay at their default, as the realtime stream is asked for
  // by user id. The user is read when the bundle is built, so a bundle made before a sign-in does
  // not pick up that user's events later; a new one does.
  if (const std::optional<QString> user = client.signedInUserId())
    services.studio.events = client.realtime().userImageGenerationEvents(*user);
  services.promptTemplates = &client.imagePromptTemplates();
  services.templatePropsForm = [](const quelva::JsonObject& schema, const quelva::Json& values,
                                  std::function<void(QString, quelva::Json)> changed) -> QWidget* {
    // The form is created without a parent, so whoever calls templatePropsForm has to place it in
    // a layout or otherwise take ownership of it.
    return new SchemaPropsForm(quelva::Json(schema), values,
                               [changed = std::move(changed)](const QString& key, const quelva::Json& value) {
                                 changed(key, value);
                               });
  };
  services.strip = std::move(strip);
  // Without settings the callback stays empty, so the view must test it before calling. The
  // settings pointer is copied now, while the profile button beneath keeps the shell's address and
  // reads the shell when it is made.
  if (shell.settings) services.languageButton = [settings = shell.settings] { return new LangugeMenuButton(*settings); };
  services.profileButton = [shell = &shell] { return new ProfileIconButton(*shell); };
  services.walletBadge = [] { return appWalletBadge(); };
  services.back = backOrToStores(router);
  services.home = [router = &router] { router->go(QStringLiteral("/")); };
  // Edits one picture and returns the result. Bytes win over the address when both are given. The
  // lambda captures nothing and takes its arguments by value, so the coroutine depends on no
  // closure after it suspends; the context widget is still a plain pointer and must be alive when
  // the editor opens.
  services.editImage = [](QWidget* context, std::optional<QByteArray> bytes,
                          std::optional<QString> url) -> QCoro::Task<std::optional<QByteArray>> {
    // Shared between this coroutine and the editor's callback, so the callback may be called or
    // destroyed at any time without pointing into a frame that has ended. It starts as no value:
    // an editor closed without handing over a picture leaves it so, and the caller gets nullopt
    // rather than an empty picture.
    auto edited = std::make_shared<std::optional<QByteArray>>();
    ImageEditorOpenOptions options;
    options.onImageEdited = [edited](QByteArray png) { *edited = std::move(png); };
    if (bytes) {
      auto editing = openImageEditorOnBytes(context, *bytes, std::move(options));
      co_await std::move(editing);
    } else {
      auto editing = openImageEditor(context, url.value_or(QString()), std::move(options));
      co_await std::move(editing);
    }
    // Read after the editor has finished, since the callback fills it in the meantime. If the
    // callback ran more than once, the last picture is the one returned.
    std::optional<QByteArray> result = *edited;
    co_return result;
  };
  return services;
}

// The landing-page image generator over the application's client, the
// user's shared generation changes and the app-bar buttons.
ImageLandingPageGenViewServices appImageLandingPageGenServices(Router& router, StoreShellContext& shell,
                                                               AttachmentStripServices strip) {
  // Differs from the image studio in going through the actions and file services for its work, and
  // in taking a general go() for locations. As there, the realtime events are set for the user
  // signed in at this moment and stay at their default without one.
  quelva::Quelva& client = quelva::qv();
  ImageLandingPageGenViewServices services;
  services.generator.actions = &client.actions();
  services.generator.files = &client.files();
  services.generator.images = &client.plainClient();
  if (const std::optional<QString> user = client.signedInUserId())
    services.generator.events = client.realtime().userImageGenerationEvents(*user);
  services.generations = &client.imageGenerations();
  services.strip = std::move(strip);
  if (shell.settings) services.languageButton = [settings = shell.settings] { return new LangugeMenuButton(*settings); };
  services.profileButton = [shell = &shell] { return new ProfileIconButton(*shell); };
  services.walletBadge = [] { return appWalletBadge(); };
  services.home = [router = &router] { router->go(QStringLiteral("/")); };
  services.go = [router = &router](const QString& location) { router->go(location); };
  return services;
}

// The landing-page wizard over the application's client; the user's shared
// generation changes are taken when an image generation starts.
ProductLandingPageWizardViewServices appLandingPageWizardServices(std::function<std::optional<quelva::Store>()> currentStore,
                                                                  AttachmentStripServices strip,
                                                                  RecordPickerServices pickers) {
  quelva::Quelva& client = quelva::qv();
  ProductLandingPageWizardViewServices services;
  services.wizard.actions = &client.actions();
  services.wizard.files = &client.files();
  services.wizard.generations = &client.imageGenerations();
  services.wizard.pages = &client.productLandingPages();
  services.wizard.templates = &client.productLandingPageTemplates();
  services.wizard.currentStore = std::move(currentStore);
  // Looks the user up on each call instead of storing a stream in the bundle, so a wizard built
  // before the session changed still gets the events of the user signed in when the generation
  // starts. With nobody signed in the result is null, which the wizard has to expect.
  services.wizard.userEvents = []() -> std::shared_ptr<quelva::UserImageGenerationEvents> {
    quelva::Quelva& platform = quelva::qv();
    if (const std::optional<QString> user = platform.signedInUserId())
      return platform.realtime().userImageGenerationEvents(*user);
    return nullptr;
  };
  services.strip = std::move(strip);
  services.pickers = pickers;
  return services;
}

// The logo studio over the application's client, the merchant's stores and
// the app-bar buttons.
LogoStudioViewServices appLogoStudioServices(Router& router, StoreShellContext& shell, ReravuzaStoresBloc& stores,
                                             AttachmentStripServices strip) {
  // Unlike the other studios, this one works on the merchant's stores: it gets the saver shared
  // through the shell, and reloadStores adds a Reload event to the same bloc the dashboard reads.
  // The stores callback returns the bloc's present list at each call, so the list after a reload
  // is seen without building the bundle again.
  quelva::Quelva& client = quelva::qv();
  LogoStudioViewServices services;
  services.studio.actions = &client.actions();
  services.studio.generations = &client.imageGenerations();
  services.studio.images = &client.plainClient();
  services.studio.storeSaver = shell.storeSaver;
  services.studio.reloadStores = [stores = &stores] { stores->add(stores_event::Reload{}); };
  services.strip = std::move(strip);
  services.stores = [stores = &stores] { return stores->state().stores; };
  if (shell.settings) services.languageButton = [settings = shell.settings] { return new LangugeMenuButton(*settings); };
  services.profileButton = [shell = &shell] { return new ProfileIconButton(*shell); };
  services.walletBadge = [] { return appWalletBadge(); };
  services.back = backOrToStores(router);
  return services;
}

}  // namespace

// Describes the wallet through three callbacks that ask the client anew each time. They test
// isInitialized() before touching the configs or the users, so the source can be made before the
// client is ready: until then the wallet counts as inactive and there is no user. The callbacks
// keep the client's address, so it must outlive them.
WalletSource platformWalletSource(quelva::Quelva& client) {
  WalletSource source;
  quelva::Quelva* platform = &client;
  source.walletActive = [platform] {
    return platform->isInitialized() && platform->configs().isFeatureActive(QStringLiteral("wallet"));
  };
  // The pointer leads into the client's current session and is null without one. It is meant for
  // reading at once; a caller that needs the user after the session may have changed must ask
  // again or copy the value.
  source.user = [platform]() -> const quelva::User* {
    if (!platform->isInitialized()) return nullptr;
    const auto& auth = platform->users().auth();
    return auth ? &auth->user : nullptr;
  };
  // Called before the client is initialised, this makes no subscription, and `changed` is not
  // called later for that request. Otherwise the callback carries no data: the listener is
  // expected to read user() and walletActive() again.
  source.watch = [platform](QObject* context, std::function<void()> changed) {
    if (!platform->isInitialized()) return;
    platform->users().authStream().listen(context, [changed](const std::optional<quelva::AuthResponse>&) {
      // The session's new value is in place by the time the listeners run.
      changed();
    });
  };
  return source;
}

// Adds to the wallet source the paged lists of transfers and deposits and the two dialogs. The
// user id and the cancel token are moved through to the repositories, so each page request carries
// its own token and can be cancelled apart from the others.
WalletSheetServices platformWalletSheetServices(quelva::Quelva& client) {
  WalletSheetServices services;
  quelva::Quelva* platform = &client;
  services.source = platformWalletSource(client);
  services.transfers = [platform](qint64 page, QString userId, quelva::CancelToken token) {
    return platform->transfers().list(page, std::move(userId), std::move(token));
  };
  services.deposits = [platform](qint64 page, QString userId, quelva::CancelToken token) {
    return platform->deposits().list(page, std::move(userId), std::move(token));
  };
  services.topUp = [](QWidget* context) { return showPaymentMethodDialog(context); };
  services.sendMoney = [](QWidget* context) { return openSendMoneyDialog(context); };
  return services;
}

// Builds the services and registers the pages, in an order that matters: the shell is filled
// before it is registered, and the owned holders exist before their addresses are handed out. The
// captures of the form `session = &session` store the address of the caller's object, not of the
// reference parameter, so they stay valid after the constructor returns for as long as that object
// lives. `preferences` may be null.
StoreScreens::StoreScreens(ReravuzaStoresBloc& stores, Router& router, AuthRouterSession& session, PageRegistry& pages,
                           RouteGroups& groups, PreferencesStore* preferences, QObject* parent)
    : QObject(parent), shell_{stores, router} {
  // The facts answer the router's questions from the stores bloc and the session's user id. They
  // are made before joinStores(), which receives them by reference, and are kept as a member so
  // they last beyond this constructor.
  facts_ = std::make_unique<StoresRouterFacts>(stores, [session = &session] { return session->userId(); });
  session.joinStores(*facts_, stores);

  shell_.userId = [session = &session] { return session->userId(); };
  shell_.storeSaver = &IntegrationSaver::of(stores);
  // From here the client's services are taken by address, so the client must be able to hand them
  // out before StoreScreens is constructed. The base address beneath is different: it is copied as
  // text once and does not follow a later change.
  shell_.storeRepository = &quelva::qv().stores();
  shell_.apiBaseUrl = quelva::qv().client().baseUrl().toString();
  shell_.pickImage = [](QWidget* context) {
    return QFileDialog::getOpenFileName(context, QString(), QString(),
                                        QStringLiteral("*.png *.jpg *.jpeg *.gif *.webp"));
  };
  shell_.files = &quelva::qv().files();
  shell_.showFeedback = [](QWidget* context) {
    // The dialog runs on its own; the menu that asked has closed.
    [](QPointer<QWidget> from) -> QCoro::Task<void> {
      // The task this coroutine returns is dropped, so no caller could receive an error from it;
      // the catch prints the message instead. The QPointer turns null if the widget has been
      // destroyed, and then no dialog is opened.
      try {
        if (from) co_await ScreenshotFeedbackHelper::showFeedbackDialog(from);
      } catch (const std::exception& e) {
        qWarning().noquote() << QString::fromUtf8(e.what());
      }
    }(context);
  };
  shell_.walletBadge = [] { return appWalletBadge(); };
  // Comes after the callbacks above are set, so the shell's page starts with them in place. shell_
  // is a member, which lets the later initializers keep its address.
  registerStoreShell(pages, shell_);

  source_ = std::make_unique<HolderStoresViewSource>(stores, []() -> std::optional<quelva::User> {
    if (const auto& user = AuthBloc::currentUser().value()) return user;
    // Until the first check confirms it, the signed-in user is the stored session's.
    if (const auto& session = quelva::qv().users().auth()) return session->user;
    return std::nullopt;
  });
  // The screens greet the user by name, which may arrive after they are built.
  connect(&AuthBloc::currentUser(), &CurrentUser::changed, source_.get(), &StoresViewSource::stateChanged);
  StoresViewServices services;
  services.source = source_.get();
  services.stores = &quelva::qv().stores();
  // The dialog needs the member entry as well as the store, so the entry is looked up by user id
  // first. A user who is not among the store's members gets no dialog.
  services.leaveStore = [stores = &stores](QWidget* context, const quelva::Store& store, const QString& userId) {
    const auto member = store.members.constFind(userId);
    if (member == store.members.constEnd()) return;
    showLeaveStoreDialog(context, MemberDialogServices{stores, &quelva::qv().stores()}, *member, store.id);
  };
  // Created before followSessionUser() is called, because the listener installed there adds events
  // to activity_ when the account changes.
  activity_ = std::make_unique<StoreActivityBloc>(quelva::qv().stores());
  services.activity = activity_.get();
  followSessionUser(stores);
  services.analytics = &quelva::qv().analytics();
  services.go = [router = &router](const QString& location) { router->go(location); };
  // Reports whether there was a page to go back to. On false nothing has happened, and the caller
  // can choose another destination.
  services.back = [router = &router] {
    if (!router->canPop()) return false;
    router->pop();
    return true;
  };
  services.storefrontDomain = quelva::storefrontDomain();
  services.openUrl = [](const QString& url) { openWebAddress(url); };
  services.isFeatureActive = [](const QString& feature) { return quelva::qv().configs().isFeatureActive(feature); };
  services.pickImage = shell_.pickImage;
  services.storage = &quelva::qv().storage();
  services.shell = &shell_;
  // The card gets the bloc and the store's id, not the store value passed in, so it can look up
  // the store's present data after a save instead of showing the copy it was built with.
  services.tiktokPixelCard = [stores = &stores](const quelva::Store& store) {
    return followingTiktokPixelIntegrationCard(*stores, store.id, platformPixelCardServices(quelva::qv().actions()));
  };
  services.importToolsCard = [router = &router](const quelva::Store& store) {
    return importToolsCard(store.id, [router](const QString& location) { router->go(location); });
  };
  // The sheet's services are built when the card is pressed, not with the card. The callback holds
  // `context` as a plain pointer, so that widget has to live at least as long as the card.
  services.walletCard = [](QWidget* context) -> QWidget* {
    return new WalletCard([context] { showWalletSheet(context, platformWalletSheetServices(quelva::qv())); }, {},
                          platformWalletSource(quelva::qv()));
  };
  registerStoresPages(pages, services);

  // Returns a copy of the store the bloc holds at the moment of the call, or nothing. Many bundles
  // below copy this closure: after a switch from store A to store B, the same closure yields B,
  // while a store obtained earlier remains A.
  const auto currentStore = [stores = &stores]() -> std::optional<quelva::Store> { return stores->state().store; };
  // The session reports a missing user as an empty id; the screens expect nullopt. An empty id is
  // translated here so that it is not sent on as if it were a user.
  const auto signedInUserId = [session = &session]() -> std::optional<QString> {
    const QString id = session->userId();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
  };
  // Without a current store there are no order form services at all, and the pages must handle
  // nullopt. With one, the bundle is built for that store and user at the time of the call, so it
  // should not be kept across a change of store.
  const auto formServices = [currentStore, signedInUserId]() -> std::optional<OrderFormServices> {
    const auto store = currentStore();
    if (!store) return std::nullopt;
    return orderFormServicesOf(quelva::qv(), *store, signedInUserId());
  };
  OrdersSession orders{currentStore, signedInUserId};
  orders.preferences = preferences;
  // The order's edit page, under the store of the current location.
  orders.editOrder = [router = &router](const QString& orderId) {
    const QString storeId = router->currentMatch().pathParameter(QStringLiteral("storeId"));
    router->go(storeLocation(storeId, {QStringLiteral("orders"), orderId}));
  };
  // Gives the order counts already held by the bloc, provided they belong to the store asked
  // about. The bloc holds one store and one summary: if it is on store B and a page still asks for
  // store A, the answer is nullopt rather than B's numbers. The same holds while no store or no
  // summary is loaded.
  orders.heldCounts = [stores = &stores](const QString& storeId) -> std::optional<quelva::StoreOrdersSummary> {
    const ReravuzaStoresState& now = stores->state();
    if (!now.summary || !now.store || now.store->id != storeId) return std::nullopt;
    return now.summary->orders;
  };
  // `context` is the receiver of the connection, so Qt removes the connection when that object is
  // destroyed and the callback cannot run for a page that is gone. The products, product editor
  // and template editor pages use this same watcher.
  orders.watchStores = [stores = &stores](QObject* context, std::function<void()> changed) {
    QObject::connect(stores, &BlocBase::stateChanged, context, std::move(changed));
  };
  orders.back = [router = &router] {
    if (router->canPop()) router->pop();
  };
  // The dialog is opened on the top-level window instead of the widget that asked, so it does not
  // depend on a short-lived widget such as a menu. The saver is copied from the shell, which is
  // why shell_.storeSaver has to be set before this point.
  orders.addNewTag = [stores = &stores, saver = shell_.storeSaver](QWidget* context) {
    showAddCustomTagDialog(context->window(), CustomTagDialogServices{stores, saver});
  };
  orders.deleteStoreTag = [stores = &stores, saver = shell_.storeSaver](QWidget* context,
                                                                        const quelva::CustomOrderTag& tag) {
    showDeleteCustomTagDialog(context->window(), CustomTagDialogServices{stores, saver}, tag);
  };
  orders.pickProduct = orderProductChooser(std::make_shared<StoresBlocPickerStores>(stores), &quelva::qv().products());
  // `orders` is passed without std::move on purpose of its later use: its watchStores and back
  // callbacks are copied into the products and editor sessions below, and a moved-from
  // std::function could no longer be relied on.
  registerOrdersPage(pages, orders, formServices);
  registerUpdateOrderPage(pages, formServices, [router = &router] { router->pop(); });
  ProductsViewSession products;
  products.currentStore = currentStore;
  // Lets the page tell stores that are still loading from a finished load without a store;
  // currentStore alone returns nullopt in both cases.
  products.storesLoading = [stores = &stores] { return stores->state().status == ReravuzaStoresStatus::loading; };
  products.watchStores = orders.watchStores;
  // The row actions replace the current location rather than stack a page.
  products.go = [router = &router](const QString& location, const QVariant& extra) { router->go(location, extra); };
  products.closeWithResult = [router = &router](const QVariant& result) { router->popWithResult(result); };
  products.back = orders.back;
  products.preferences = preferences;
  registerProductsPage(pages, std::move(products));
  ProductEditorSession editor;
  editor.products = &quelva::qv().products();
  editor.categories = &quelva::qv().categories();
  editor.files = &quelva::qv().files();
  editor.currentStore = currentStore;
  editor.watchStores = orders.watchStores;
  editor.panels.stores = &stores;
  editor.panels.actions = &quelva::qv().actions();
  editor.panels.configs = &quelva::qv().configs();
  // The store id is read when the picture is edited, so it names the store that is current then.
  // Without a store an empty id is passed on.
  editor.bodyImageEdit = [currentStore](QWidget* context, QString url, QString folder) {
    const std::optional<quelva::Store> store = currentStore();
    return editAndStoreImage(context, std::move(url), std::move(folder), store ? store->id : QString());
  };
  // The editor session receives plain pointers to both pickers, so they are kept in members here.
  // Held in locals they would be destroyed at the end of the constructor, while the registered
  // page still pointed at them.
  productPictures_ = std::make_unique<ProductLibraryPictures>(quelva::qv().files());
  bodyPictures_ = std::make_unique<LazyMediaPickerDialog>(&quelva::qv().files());
  editor.mediaPicker = productPictures_.get();
  editor.bodyMediaPicker = bodyPictures_.get();
  editor.actions = &quelva::qv().actions();
  // The services are gathered at each opening, so the wizard starts from the client's present
  // repositories and shares no bundle with an earlier opening.
  editor.imagePrompt = [](QWidget* context, ProductImagePromptRequest request) {
    return openProductImagePromptWizard(context, std::move(request), appImagePromptWizardServices());
  };
  // The body's AI writing: the code dialog in Markdown, with the product's
  // data put before the merchant's words.
  editor.bodyAiDialog = [currentStore](QWidget* context, QString language, std::optional<QString> currentCode,
                                       std::function<void(QString)> apply, BodyAiPromptBuilder buildPrompt) {
    TemplateAiServices ai;
    ai.actions = &quelva::qv().actions();
    ai.currentStore = currentStore;
    AICodeGenerationDialog::PromptWrapper wrapper;
    // When a prompt builder is given, the merchant's text goes through it and the result is always
    // a value. Without one the wrapper stays empty, and the dialog has to test for that before
    // calling it.
    if (buildPrompt) wrapper = [buildPrompt](const QString& prompt) { return std::optional<QString>(buildPrompt(prompt)); };
    new AICodeGenerationDialog(context, std::move(ai), templateCodeLanguage(language), std::move(currentCode),
                               std::move(apply), std::move(wrapper));
  };
  // Owned by this object because its address goes into the attachment strip and into the
  // landing-page closures below. The null third entry of the pickers stands where the wizard's
  // bundles put the landing-page templates; the strip is given none.
  aiPickerStores_ = std::make_unique<StoresBlocPickerStores>(stores);
  editor.aiComposer.strip.picks.pickers = RecordPickerServices{aiPickerStores_.get(), &quelva::qv().products(), nullptr};
  editor.aiComposer.record.files = &quelva::qv().files();
  // Follows the request for folder, file types and multiple choice, where ProductLibraryPictures
  // above fixes them itself. This callback is part of the strip that is copied into studioStrip,
  // so a change here also reaches the AI tools and the landing-page wizards.
  editor.aiComposer.strip.picks.mediaPicker = [](QWidget* context, MediaPickerRequest request) {
    MediaPickerOptions options;
    options.allowMultiSelect = request.allowMultiSelect;
    options.allowedFileTypes = request.allowedFileTypes;
    return showMediaPicker(context, request.folder, options, mediaPickerServicesOver(&quelva::qv().files()));
  };
  // The image studio picks its attachments the same way.
  AttachmentStripServices studioStrip = editor.aiComposer.strip;
  // The product's landing pages in the editor's tabs, with the wizard embedded.
  editor.landingPages.repository = &quelva::qv().productLandingPages();
  editor.landingPages.currentStore = currentStore;
  editor.landingPages.aiActions = &quelva::qv().actions();
  // Builds a wizard to sit inside the editor's tab. The product and the two callbacks go in
  // through Embedding, so creation and cancelling are reported to the editor. The pickers here
  // include the template repository, and `push` is set only for this embedded use. The widget has
  // no parent yet; the caller must take it.
  editor.landingPages.wizard = [currentStore, studioStrip, pickerStores = aiPickerStores_.get(), router = &router](
                                   const std::optional<quelva::Product>& product,
                                   std::function<void(const quelva::ProductLandingPage&)> onCreated,
                                   std::function<void()> onCancel) -> QWidget* {
    ProductLandingPageWizardViewServices services = appLandingPageWizardServices(
        currentStore, studioStrip,
        RecordPickerServices{pickerStores, &quelva::qv().products(), &quelva::qv().productLandingPageTemplates()});
    services.push = [router](const QString& location, const QVariant& extra) { router->go(location, extra); };
    return new ProductLandingPageWizardView(std::move(services),
                                            ProductLandingPageWizardView::Embedding{product, std::move(onCreated),
                                                                                    std::move(onCancel)});
  };
  // The session is moved away here, so nothing may read `editor` afterwards. studioStrip was
  // copied from it earlier for that reason, after the strip's pickers and media callback had been
  // filled in.
  registerProductEditorPage(pages, std::move(editor));
  registerProductReportPage(pages, quelva::qv().products());
  // The AI tools' consent gate comes with their route group. Without a store
  // the gate could not keep the answer, and the tools show their placeholder
  // frame instead.
  if (preferences) {
    // Initializers can run after this constructor has returned, so they capture pointers to
    // objects that outlive it and copies of the small bundles, not references to locals. The same
    // rule applies to the initializers below.
    groups.addInitializer(RouteGroup::Tools, [pages = &pages, preferences] {
      registerAiConsentGate(*pages, *preferences, nativeUrlLauncher());
    });
  }
  // The product import hub and its importers.
  groups.addInitializer(RouteGroup::Tools, [pages = &pages] {
    registerImportPages(*pages, quelva::qv().actions(), quelva::qv().products());
  });
  // Two steps of delay: the initializer registers the page, and the inner closure builds the
  // services when the page asks for them. The signed-in user and the shell's settings are
  // therefore read at that later time, not at start-up.
  groups.addInitializer(RouteGroup::Tools, [pages = &pages, router = &router, shell = &shell_, studioStrip] {
    registerImageStudioPage(*pages, [router, shell, studioStrip] { return appImageStudioServices(*router, *shell, studioStrip); });
  });
  groups.addInitializer(RouteGroup::Tools, [pages = &pages, router = &router, shell = &shell_, studioStrip] {
    registerImageLandingPageGenPage(*pages, [router, shell, studioStrip] {
      return appImageLandingPageGenServices(*router, *shell, studioStrip);
    });
  });
  groups.addInitializer(RouteGroup::Tools, [pages = &pages, router = &router, shell = &shell_] {
    registerImageGenerationsGalleryPage(*pages, [router, shell] {
      // Shorter than the studios' bundles: the gallery takes no attachment strip and no wallet
      // badge. The back step is the shared one, so a gallery opened directly leads to the stores.
      ImageGenerationsGalleryViewServices services;
      services.generations = &quelva::qv().imageGenerations();
      services.go = [router](QString location) { router->go(location); };
      services.back = backOrToStores(*router);
      if (shell->settings) services.languageButton = [settings = shell->settings] { return new LangugeMenuButton(*settings); };
      services.profileButton = [shell] { return new ProfileIconButton(*shell); };
      return services;
    });
  });
  groups.addInitializer(RouteGroup::Tools, [pages = &pages, router = &router, shell = &shell_, stores = &stores,
                                           studioStrip] {
    registerLogoStudioPage(*pages, [router, shell, stores, studioStrip] {
      return appLogoStudioServices(*router, *shell, *stores, studioStrip);
    });
  });
  // The template editor's AI dialog picks and records its attachments as the studio does.
  ProductAiComposerServices templateComposer;
  // A reduced composer for the template editor: it gets the file service for recordings and the
  // shared strip, and its other fields keep their defaults. It is a local, so the Store
  // initializer below captures a copy.
  templateComposer.record.files = &quelva::qv().files();
  templateComposer.strip = studioStrip;
  // `history` is the address of the member pointer, not of a history object, because none exists
  // yet. The first opening of the page creates it and stores it in voiceHistory_; a second opening
  // finds it there and reuses it.
  groups.addInitializer(RouteGroup::Tools, [pages = &pages, router = &router, shell = &shell_, studioStrip, preferences,
                                           history = &voiceHistory_] {
    registerVoiceGenPage(*pages, [router, shell, studioStrip, preferences, history] {
      VoiceGenViewServices services;
      // One for the run: a voice-over whose screen went first is still kept.
      if (!*history) *history = std::make_unique<VoiceOverHistory>(quelva::qv().actions(), preferences);
      // The view borrows the history and must not delete it. Ownership stays with voiceHistory_,
      // so closing the screen leaves the object and any work it still holds in place.
      services.studio.history = history->get();
      services.studio.downloads = &quelva::qv().plainClient();
      services.strip = studioStrip;
      if (shell->settings) services.languageButton = [settings = shell->settings] { return new LangugeMenuButton(*settings); };
      services.profileButton = [shell] { return new ProfileIconButton(*shell); };
      services.walletBadge = [] { return appWalletBadge(); };
      services.goHome = [router] { router->go(QStringLiteral("/")); };
      return services;
    });
  });
  groups.addInitializer(RouteGroup::Store, [pages = &pages, currentStore, saver = shell_.storeSaver,
                                           watch = orders.watchStores, templateComposer] {
    registerLeaderboardPage(*pages, quelva::qv().client());
    registerAnalyticsPage(*pages, [currentStore] {
      return AnalyticsBloc::Services{&quelva::qv().analytics(), &quelva::qv().products(), currentStore};
    });
    // The composer services are copied once into a shared constant object, so the editor pages can
    // hold on to them without depending on this closure. The saver and the store watcher were
    // copied into the initializer from the shell and the orders session.
    registerTemplateEditorPages(
        *pages, [currentStore, saver] { return TemplateEditorServices{currentStore, saver, {}}; }, watch,
        &quelva::qv().actions(), std::make_shared<const ProductAiComposerServices>(templateComposer));
  });
  // The landing-page cards' eight-day order activity: one report holder per
  // store, kept while the screens live.
  if (!landingPageBadge_) {
    // The map is held through a shared_ptr because std::function needs a copyable callable, and a
    // map of unique_ptr cannot be copied. It also means that copies of the badge, such as the one
    // placed in the landing pages' services, share the same reports instead of loading their own.
    auto activity = std::make_shared<std::map<QString, std::unique_ptr<StoreActivityBloc>>>();
    landingPageBadge_ = [activity](const QString& storeId, const quelva::ProductLandingPage& page,
                                   QWidget* parent) -> QWidget* {
      // The lookup inserts an empty entry for a new store, and the test beneath fills it. Two
      // pages of store s1 thus give two charts over one report holder, and a page of s2 adds a
      // second holder. References into a std::map stay valid when other stores are inserted.
      std::unique_ptr<StoreActivityBloc>& reports = (*activity)[storeId];
      if (!reports)
        reports = std::make_unique<StoreActivityBloc>(
            StoreActivityBloc::landingPageReports(quelva::qv().productLandingPages(), storeId));
      return new LandingPageLorChart(*reports, page.id, page.name, parent);
    };
  }
  // The landing pages list and editor come with their route group.
  groups.addInitializer(RouteGroup::ProductLandingPages, [pages = &pages, currentStore, studioStrip,
                                                          pickerStores = aiPickerStores_.get()] {
    // The same bundle as for the wizard in the editor's tab, but for the page with its own route:
    // no Embedding is made here and `push` is left unset.
    registerProductLandingPageWizardPage(*pages, [currentStore, studioStrip, pickerStores] {
      return appLandingPageWizardServices(currentStore, studioStrip,
                                          RecordPickerServices{pickerStores, &quelva::qv().products(),
                                                               &quelva::qv().productLandingPageTemplates()});
    });
  });
  groups.addInitializer(RouteGroup::ProductLandingPages, [pages = &pages, router = &router, currentStore,
                                                          pickerStores = aiPickerStores_.get(), preferences, this] {
    // Captures `this` so that landingPageBadge_ is read when the services are built. The pages
    // therefore must not ask for services after this object has been destroyed.
    registerProductLandingPagesPages(*pages, [router, currentStore, pickerStores, preferences, this] {
      LandingPagesServices services;
      services.repository = &quelva::qv().productLandingPages();
      services.currentStore = currentStore;
      // The stream is chosen by the id passed in, not by currentStore, so the page decides which
      // store it listens to.
      services.events = [](const QString& storeId) { return quelva::qv().realtime().storeLandingPageEvents(storeId); };
      services.go = [router](const QString& location, const QVariant& extra) { router->go(location, extra); };
      services.openUrl = [](const QString& address) { nativeUrlLauncher().open(QUrl(address)); };
      services.pickers = RecordPickerServices{pickerStores, &quelva::qv().products(),
                                              &quelva::qv().productLandingPageTemplates()};
      services.preferences = preferences;
      // The cards' order-activity chart, once it is built.
      services.badge = landingPageBadge_;
      services.aiActions = &quelva::qv().actions();
      return services;
    });
  });
  groups.addInitializer(RouteGroup::Media, [pages = &pages] { registerMediaLibraryPage(*pages); });
  groups.addInitializer(RouteGroup::Partner, [pages = &pages, router = &router] {
    registerPartnerPortalPage(*pages, [router] {
      PartnerPortalServices services = PartnerPortalServices::platform(
          [router](const QString& location) { router->go(location); }, quelva::qv().users());
      // Assigned after platform() has filled the bundle, so this wallet source is the one in
      // effect. Setting it earlier is not possible, since platform() returns a whole new bundle.
      services.source = platformWalletSource(quelva::qv());
      return services;
    });
  });
  groups.addInitializer(RouteGroup::Statistics, [pages = &pages] { registerStatisticsPage(*pages); });
  groups.addInitializer(RouteGroup::Integration,
                        [pages = &pages, stores = &stores] {
                          registerIntegrationsPage(*pages, *stores, platformPaymentCardServices(quelva::qv()),
                                                   quelva::qv().actions(),
                                                   quelva::qv().client().baseUrl().toString());
                        });
  groups.addInitializer(RouteGroup::Pos, [pages = &pages, currentStore] {
    registerPosPage(*pages, quelva::qv(), currentStore);
  });
  // Shipping: the price editor and the legacy methods pages in their group,
  // the shipping page with the settings.
  groups.addInitializer(RouteGroup::Shipping, [pages = &pages, stores = &stores] {
    registerShippingPricePage(*pages);
    registerShippingMethodsPages(*pages, *stores, nativeUrlLauncher(), quelva::qv().shippingMethods());
  });
  // The store settings: the index, the regional pages and the contacts,
  // branches, colours, subdomain and location pages.
  groups.addInitializer(RouteGroup::Settings, [pages = &pages, stores = &stores, shell = &shell_] {
    registerRegionalSettingsPages(*pages, *stores);
    StoreSettingsIndexServices index;
    index.regionalEditor = [stores](RegionalEditor editor) -> QWidget* {
      // There is no default case, so a compiler that warns about unhandled enumerators points here
      // when RegionalEditor grows. The null return after the switch covers a value outside the
      // listed ones. The widgets are made without a parent, and the caller takes them.
      switch (editor) {
        case RegionalEditor::languages: return new ModularLanguagesWidget(*stores);
        case RegionalEditor::countries: return new ModularCountriesWidget(*stores);
        case RegionalEditor::currencies: return new ModularCurrenciesWidget(*stores);
      }
      return nullptr;
    };
    index.showOnboarding = [shell](QWidget* context, const quelva::Store& store) {
      StoreOnboardingHelper::showOnboardingManually(context, *shell, store);
    };
    SettingsPageServices services{stores, shell->storeSaver, &nativeUrlLauncher(), {}};
    // Reads the user through the shell, whose userId callback may be empty; that case and an empty
    // id both become nullopt. For example, a session with id "7" gives "7", and a signed-out one
    // gives no value.
    services.signedInUserId = [shell]() -> std::optional<QString> {
      const QString id = shell->userId ? shell->userId() : QString();
      return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    services.repository = &quelva::qv().stores();
    registerStoreSettingsPages(*pages, std::move(services), std::move(index), quelva::qv().categories());
  });
  groups.addInitializer(RouteGroup::Settings, [pages = &pages, stores = &stores, router = &router] {
    ShippingSettingsActions shipping;
    // The price editor goes through the router, while the method form is a dialog opened on the
    // calling widget; this is why one callback takes a context and the other does not. In both,
    // the optional argument may be empty.
    shipping.openPriceEditor = [router](const QString& storeId, const std::optional<quelva::ShippingPrice>& price) {
      showShippingPriceDialog(*router, storeId, price);
    };
    shipping.openMethodForm = [stores](QWidget* context, const QString& storeId,
                                       const std::optional<quelva::ShippingMethod>& method) {
      showShippingMethodDialog(context, *stores, storeId, method);
    };
    registerShippingSettingsPage(*pages, *stores, std::move(shipping));
    registerStoreShippingRatesPage(*pages, *stores);
  });
}

// Keeps the stores and the report holder in step with the signed-in user. Starting from restored
// user 7: a renewal for 7 does nothing; a sign-out clears the messages and resets the stores; user
// 9 signing in then resets again, reloads the reports and loads the stores. A direct change from 7
// to 9 does all of these in one pass.
void StoreScreens::followSessionUser(ReravuzaStoresBloc& stores) {
  // The session restored at start is the one the holders fill for.
  quelva::Quelva& client = quelva::qv();
  // Recorded before listening starts, so that a first notice about the restored user compares
  // equal and does not reset stores that are already being filled.
  sessionUser_ = client.signedInUserId();
  client.users().authStream().listen(this, [this, stores = &stores](const std::optional<quelva::AuthResponse>& auth) {
    const std::optional<QString> user = auth ? std::optional<QString>(auth->user.id) : std::nullopt;
    // A session renewed for the same user keeps what was loaded.
    if (user == sessionUser_) return;
    // Taken before sessionUser_ is overwritten, since afterwards the previous state is lost. It is
    // false when nobody was signed in, so messages shown on the way to a sign-in are kept.
    const bool ended = sessionUser_.has_value();
    sessionUser_ = user;
    // Without a word: the messages of the session that ended are no news for
    // the next one.
    if (ended) SnackBarQueue::instance().clear();
    // Added ahead of Load, so what the previous account left is dropped before the new account's
    // stores are asked for. In the other order the reset could discard what the load brought.
    stores->add(stores_event::Reset{});
    // After a sign-out the work ends with the reset: there is no account to load stores or reports
    // for.
    if (!user) return;
    // The reports of the account before are forgotten before the new
    // account's cards show (forgotten at the sign-out, the cards still
    // leaving would ask for them again without a session).
    activity_->add(activity_event::Reload{});
    stores->add(stores_event::Load{});
  });
}

// Defined here, where the types behind the unique_ptr members are complete, as their deletion
// requires. The pickers, sources and holders lent out as plain pointers go with this object, so
// the pages using them must be finished by then.
StoreScreens::~StoreScreens() = default;

}  // namespace ravureda

#include "moc_store_screens.cpp"
