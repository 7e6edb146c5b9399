#include "tools/screen_session/screen_session.h"

#include "quelva/core/http_client.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva.h"
#include "quelva/realtime/realtime.h"
#include "quelva/stores/store_extensions.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/app_root.h"
#include "quelva_ravureda/src/app/app_services.h"
#include "quelva_ravureda/src/app/auth_shell_hooks.h"
#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/local_unlock.h"
#include "quelva_ravureda/src/app/store_screens.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/observable_flag.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/ai_image_toolbar_widget.h"
#include "quelva_ravureda/src/image_editor/custom_frosted_glass_action_bar.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/product/landing_page_card.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/tools/ai/ai_consent.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_preferences.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/held_replies.h"
#include "tools/screen_session/attachment_dialogs.h"
#include "tools/screen_session/dispatch_dialogs.h"
#include "tools/screen_session/integration_dialogs.h"
#include "tools/screen_session/media_dialogs.h"
#include "tools/screen_session/modifier_dialogs.h"
#include "tools/screen_session/paint_record.h"
#include "tools/screen_session/product_dialogs.h"
#include "tools/screen_session/record_dialogs.h"
#include "tools/screen_session/screen_settle.h"
#include "tools/screen_session/settings_dialogs.h"
#include "tools/screen_session/uploader_dialogs.h"
#include "tools/screen_session/variants_dialogs.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace screen_session {

using namespace ravureda;

namespace {

// A picture with something to see in it: a sky, a sun and hills.
ImageDocument sessionSampleImageDocument() {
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

// The first account of the sample data: the merchant the double knows.
std::pair<QString, QString> sessionSampleAccount(const QString& dataDir) {
  QFile file(dataDir + QStringLiteral("/accounts.json"));
  if (!file.open(QIODevice::ReadOnly)) throw SessionFailure("cannot read the sample accounts in " + dataDir.toStdString());
  const QJsonArray accounts = QJsonDocument::fromJson(file.readAll()).array();
  if (accounts.isEmpty()) throw SessionFailure("the sample data holds no account");
  const QJsonObject first = accounts.first().toObject();
  return {first.value(QStringLiteral("email")).toString(), first.value(QStringLiteral("password")).toString()};
}

QString sessionErrorKindName(RouterError::Kind kind) {
  switch (kind) {
    case RouterError::Kind::NoRoute: return QStringLiteral("no such route");
    case RouterError::Kind::RedirectLimit: return QStringLiteral("too many redirects");
    case RouterError::Kind::GroupLoad: return QStringLiteral("its screens failed to load");
    case RouterError::Kind::PageBuild: return QStringLiteral("its page could not be built");
  }
  return {};
}

// Taps `widget` at `point` as a mouse click does.
void sessionTap(QWidget* widget, QPointF point) {
  QMouseEvent down(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &down);
  QCoreApplication::sendEvent(widget, &up);
}

// Presses `button` as a click does. A button that pops up a menu of its own
// (a tool button in instant-popup mode, a push button with a menu) would run
// the menu's own event loop inside click() and hold the session there until
// the menu closes: its menu is shown where Qt places it, without that loop,
// so the next step can press one of its entries.
void sessionClick(QAbstractButton* button) {
  QMenu* menu = nullptr;
  if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu() &&
                                                        tool->popupMode() == QToolButton::InstantPopup)
    menu = tool->menu();
  else if (auto* push = qobject_cast<QPushButton*>(button))
    menu = push->menu();
  if (!menu) {
    button->click();
    return;
  }
  const QSize size = menu->sizeHint();
  QPoint at = button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 1));
  if (button->isRightToLeft()) at.rx() += button->width() - size.width();
  menu->popup(at);
}

// Triggers `action` of `menu` as a click does: an entry that opens a submenu
// opens it; another closes the whole chain of menus first.
void sessionTriggerMenuEntry(QMenu* menu, QAction* action) {
  if (QMenu* sub = action->menu()) {
    menu->setActiveAction(action);
    // Beside its entry on the menu's far side, the left one in right to
    // left (a right-to-left menu ends at the point it is given), kept on the
    // screen by the menu itself.
    const QRect entry = menu->actionGeometry(action);
    sub->popup(menu->mapToGlobal(menu->isRightToLeft() ? entry.topLeft() : entry.topRight()));
    return;
  }
  for (QWidget* open : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<QMenu*>(open); shown && shown->isVisible()) shown->close();
  action->trigger();
}

QList<QMenu*> sessionOpenMenus() {
  QList<QMenu*> menus;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) menus.append(menu);
  return menus;
}

// Presses the shown button or menu entry of that object name: a button is
// clicked, a menu entry triggered; any other widget (a card, a tile) gets a
// tap at its centre, a painted list at the centre of its viewport.
bool sessionPressNamed(const QString& name) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != name || !widget->isVisible()) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      sessionClick(button);
      return true;
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    // Under the centre, the innermost widget that shows the pointing hand
    // takes the tap, as a click there does: a card held by a named host
    // opens. Else the named widget itself.
    const QPointF centre = QRectF(widget->rect()).center();
    QWidget* target = widget->childAt(centre.toPoint());
    while (target && target != widget && target->cursor().shape() != Qt::PointingHandCursor)
      target = target->parentWidget();
    if (!target) target = widget;
    sessionTap(target, centre - QPointF(target->mapTo(widget, QPoint(0, 0))));
    return true;
  }
  // A button that its parent draws (through a mask) is hidden itself.
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->objectName() != name || !button->parentWidget() || !button->parentWidget()->isVisible())
      continue;
    sessionClick(button);
    return true;
  }
  for (QMenu* menu : sessionOpenMenus()) {
    for (QAction* action : menu->actions()) {
      // An entry that opens a submenu goes by its own name or its submenu's.
      if (action->objectName() != name && !(action->menu() && action->menu()->objectName() == name)) continue;
      sessionTriggerMenuEntry(menu, action);
      return true;
    }
  }
  return false;
}

QString sessionPlainText(QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  text.remove(QChar(0x2068));
  text.remove(QChar(0x2069));
  return text.trimmed();
}

// The entry of an open menu, or a shown button, by object name, text or
// number (from 1, among the entries one can press).
// The buttons shown now, top to bottom.
QList<QPointer<QAbstractButton>> sessionShownButtons() {
  QList<QPointer<QAbstractButton>> buttons;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isVisible()) buttons.append(button);
  return buttons;
}

// Presses the entry of the menu just opened: a menu's action, or one of the
// buttons the press brought out (those not in `before`), by object name,
// by its text or by its number from 1; a row's own menu button ("⋮"), which
// may show only while its row is pressed, is none of them.
bool sessionPressEntry(const QString& entry, const QList<QPointer<QAbstractButton>>& before, const QWidget* mark) {
  bool isNumber = false;
  const int number = entry.toInt(&isNumber);
  for (QMenu* menu : sessionOpenMenus()) {
    int position = 0;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || !action->isVisible()) continue;
      ++position;
      if (action->objectName() == entry || sessionPlainText(action->text()) == entry || (isNumber && position == number)) {
        sessionTriggerMenuEntry(menu, action);
        return true;
      }
    }
  }
  // A menu drawn as a card of buttons.
  QList<QAbstractButton*> brought;
  for (const QPointer<QAbstractButton>& button : sessionShownButtons())
    if (!before.contains(button) && button != mark && sessionPlainText(button->text()) != QStringLiteral("\u22EE"))
      brought.append(button.data());
  std::sort(brought.begin(), brought.end(), [](const QAbstractButton* a, const QAbstractButton* b) {
    return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y();
  });
  for (int i = 0; i < brought.size(); ++i) {
    QAbstractButton* button = brought[i];
    if (button->objectName() == entry || sessionPlainText(button->text()) == entry || (isNumber && i + 1 == number)) {
      sessionClick(button);
      return true;
    }
  }
  return sessionPressNamed(entry);
}

bool sessionShowNamed(const QString& name) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != name || !widget->isVisible()) continue;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(widget, 0, 0);
    return true;
  }
  return false;
}

}  // namespace

struct ScreenSession::Parts {
  explicit Parts(const SessionSetup& given) : setup(given) {}

  // First: the program's clock is the settle's from the start.
  ScreenSettle settle;
  SessionSetup setup;
  fake_platform::FakePlatform platform;
  QTemporaryDir folder;
  std::unique_ptr<PreferencesStore> preferences;
  LocaleSettingsTarget localeTarget;
  RouteGroups groups;
  std::unique_ptr<AuthBloc> signIn;
  std::unique_ptr<AuthRouterSession> session;
  std::unique_ptr<Router> router;
  std::unique_ptr<ReravuzaStoresBloc> stores;
  std::unique_ptr<StoreScreens> storeScreens;
  std::unique_ptr<SoftwareAuthenticator> passkeyAuthenticator;
  std::unique_ptr<PasskeyService> passkeys;
  std::unique_ptr<BrowserWebAuthSession> webAuth;
  std::unique_ptr<SettingsBloc> settings;
  std::unique_ptr<ThemeController> themes;
  std::unique_ptr<LocalUnlock> unlock;
  std::unique_ptr<AppRoot> root;
  // What the pickers used before the session gave them the client's storage.
  NativeFacilities facilitiesBefore;
  // The window: `root` leaves it first, at the session's end.
  ConfigProviderWidget* configs = nullptr;
  // What the overlays opened since the route opened may change.
  std::shared_ptr<const quelva::AppConfig> config;
  QList<QPointer<QObject>> rootChildren;
  QList<QPointer<QWidget>> windows;

  [[nodiscard]] QDeadlineTimer deadline() const { return QDeadlineTimer(std::chrono::seconds(setup.timeoutSeconds)); }

  template <typename T>
  T await(QCoro::Task<T> task, const char* what) {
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
    if (!settle.runUntil([&] { return finished; }, deadline())) throw SessionFailure(std::string(what) + ": timed out");
    if (failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        throw SessionFailure(std::string(what) + ": " + e.what());
      }
    }
    return std::move(*result);
  }

  void awaitVoid(QCoro::Task<void> task, const char* what) {
    await([](QCoro::Task<void> task) -> QCoro::Task<bool> {
      co_await std::move(task);
      co_return true;
    }(std::move(task)), what);
  }

  // Waits for `done`; fails with `what` when it does not come.
  void expect(const std::function<bool()>& done, const char* what) {
    if (!settle.runUntil(done, deadline())) throw SessionFailure(what);
  }

  bool settleWindow() {
    root->update();
    const bool settled = settle.settle(*configs, deadline());
    if (!settled && settle.repliesAwaited() > 0)
      qWarning().noquote() << "the screen did not settle; awaiting" << settle.repliesAwaitedNames().join(QStringLiteral(", "));
    return settled;
  }

  // What lies over the route now, to be closed later.
  void noteOverlays() {
    rootChildren.clear();
    for (QObject* child : root->children()) rootChildren.append(child);
    windows.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
    if (ConfigProvider* provider = ConfigProvider::of(root.get())) config = provider->config();
  }
};

std::optional<quint16> portArgument(const QString& text) {
  bool number = false;
  const int port = text.toInt(&number);
  if (!number || port < 1 || port > 65535) return std::nullopt;
  return static_cast<quint16>(port);
}

ScreenSession::ScreenSession(const SessionSetup& setup) : parts_(std::make_unique<Parts>(setup)) {
  Parts& p = *parts_;
  // The double's keep-alives and delays go by the program's time, so that a
  // stream sees its keep-alives as the time of the settles runs on.
  p.platform.setClock(p.settle.clock());
  if (!p.platform.start(setup.port, setup.data))
    throw SessionFailure("the test double did not start: " + p.platform.errorString().toStdString());
  // Stored files are served by the double, as scripts/run points the program at it.
  quelva::setStoragePublicBaseUrl(p.platform.hostUrl() + QStringLiteral("/storage/"));
  // The double serves the template service's schema and defaults as well.
  TemplateService::setTemplateServiceUrl(QUrl(p.platform.hostUrl()));
  // And the sticker library's placeholder photos.
  setStickerPhotoServiceUrl(QUrl(p.platform.hostUrl()));
  // And the landing-page cards' screenshots.
  LandingPageCard::setScreenshotServiceUrl(QUrl(p.platform.hostUrl()));

  // The texts first, so that the first frame already reads in the language.
  const AppLocale locale = AppLocaleUtils::instance().match(setup.locale);
  p.await(LocaleSettings::instance().setLocale(locale), "loading the texts");

  quelva::Quelva& qv = quelva::qv();
  qv.setRealtimeBaseUrl(p.platform.hostUrl());
  quelva::PushTokenGetter noPushToken = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  p.awaitVoid(qv.init(p.platform.apiBaseUrl(), std::make_shared<RavuredaQuelvaConfig>(), noPushToken,
                      std::make_shared<quelva::InMemoryQuelvaStorage>()),
              "starting the platform client");
  // As the program does at start: the pickers' file storage is the client's.
  NativeFacilities facilities = nativeFacilities();
  p.facilitiesBefore = facilities;
  facilities.files = &qv.files();
  setNativeFacilities(std::move(facilities));
  p.settle.watch(qv.client());
  p.settle.watch(qv.plainClient());
  p.settle.watch(NetworkImageCache::instance().client());
  p.settle.awaitOnly(QUrl(p.platform.hostUrl()));
  p.settle.setHeldReplies([&platform = p.platform] { return fake_platform::heldReplies(platform); });
  // The merchant signs in as in the program: the sign-in holder finds the
  // session the client keeps.
  if (!setup.signedOut) {
    const auto [email, password] = sessionSampleAccount(setup.data);
    p.await(qv.users().signin(email, password), "signing in");
  }

  p.preferences = std::make_unique<PreferencesStore>(p.folder.filePath(QStringLiteral("preferences.ini")));
  p.preferences->set(settings_preferences::kLocale, languageCode(locale));
  p.preferences->set(settings_preferences::kThemeMode, setup.theme);
  if (!setup.firstStart) p.preferences->set(first_time_setup_preferences::kHasSeenLanguageSelection, true);
  if (setup.aiConsent) p.preferences->set(ai_preferences::kAiThirdPartyConsent, true);

  p.signIn = std::make_unique<AuthBloc>(qv.users());
  p.session = std::make_unique<AuthRouterSession>(*p.signIn);
  p.router = std::make_unique<Router>(*p.session, p.groups);
  p.stores = std::make_unique<ReravuzaStoresBloc>(qv);
  p.storeScreens =
      std::make_unique<StoreScreens>(*p.stores, *p.router, *p.session, appPages(), p.groups, p.preferences.get());
  p.storeScreens->shell().realtime = &qv.realtime();
  if (!setup.signedOut) p.stores->add(stores_event::Load{});
  p.passkeyAuthenticator = std::make_unique<SoftwareAuthenticator>(std::make_shared<quelva::InMemoryQuelvaStorage>());
  p.passkeys = std::make_unique<PasskeyService>(qv.client(), *p.passkeyAuthenticator);
  p.webAuth = std::make_unique<BrowserWebAuthSession>(AppLinksService::instance(), [](const QUrl&) { return false; });
  // The account's pages (sign-in, profile, passkeys) are part of the program
  // whoever is signed in; the router's guards decide which one shows.
  AuthPagesContext pages;
  pages.auth = p.signIn.get();
  pages.session = p.session.get();
  pages.router = p.router.get();
  pages.users = &qv.users();
  pages.preferences = p.preferences.get();
  pages.webAuth = p.webAuth.get();
  pages.passkeys = p.passkeys.get();
  pages.apiBaseUrl = p.platform.apiBaseUrl();
  pages.configs = &qv.configs();
  connectAuthToShell(*p.signIn, p.storeScreens->shell(), pages);
  registerAuthPages(appPages(), std::move(pages));
  p.settings = std::make_unique<SettingsBloc>(languageCode(locale), *p.preferences, p.localeTarget);
  p.storeScreens->shell().settings = p.settings.get();
  p.themes = std::make_unique<ThemeController>(UiScale::instance());
  p.unlock = std::make_unique<LocalUnlock>(localAuthService());
  p.root = std::make_unique<AppRoot>(AppRootParts{*p.settings, *p.themes, *p.router, appPages(),
                                                       AppLinksService::instance(), appLinkRules(), *p.unlock,
                                                       *p.preferences, &qv.realtime()});
  // The views find the remote configuration above them, as in the program.
  p.configs = new ConfigProviderWidget(qv.configs());
  p.configs->setChild(p.root.get());
  p.configs->resize(setup.size);
  p.configs->show();
  p.root->resize(setup.size);

  // The stored settings come back as the holder's second state.
  const bool dark = setup.theme == u"dark";
  p.expect([&] {
    return p.settings->state().localeCode() == languageCode(locale) &&
           p.settings->state().themeMode() == (dark ? ThemeMode::dark : ThemeMode::light);
  }, "the settings did not arrive");
}

ScreenSession::~ScreenSession() {
  Parts& p = *parts_;
  // The window goes before the holders its views read (and its frame, which
  // reads the client's configuration, with it).
  p.root.reset();
  delete p.configs;
  p.configs = nullptr;
  // Then the holders over the platform client, and the client itself (its
  // realtime connection with it) while the double still answers: the next
  // session of the same process binds a fresh client to its own double.
  p.unlock.reset();
  p.themes.reset();
  p.settings.reset();
  p.webAuth.reset();
  p.passkeys.reset();
  p.passkeyAuthenticator.reset();
  p.storeScreens.reset();
  p.stores.reset();
  p.router.reset();
  p.session.reset();
  p.signIn.reset();
  setNativeFacilities(std::move(p.facilitiesBefore));
  quelva::Quelva::replaceInstanceForTesting();
}

QWidget& ScreenSession::window() { return *parts_->configs; }
AppRoot& ScreenSession::root() { return *parts_->root; }
fake_platform::FakePlatform& ScreenSession::platform() { return parts_->platform; }
ReravuzaStoresBloc& ScreenSession::stores() { return *parts_->stores; }
Router& ScreenSession::router() { return *parts_->router; }
ScreenSettle& ScreenSession::settler() { return parts_->settle; }
QDeadlineTimer ScreenSession::deadline() const { return parts_->deadline(); }
QSize ScreenSession::size() const { return parts_->configs->size(); }

void ScreenSession::useStore(const QString& storeId) {
  Parts& p = *parts_;
  // What the holder still has under way ends first: a re-read of the store
  // shown before announces that store when its reply comes, and the
  // announcement makes it current again, after ours.
  p.expect([&] { return !p.stores->isBusy(); }, "the stores holder did not finish its work");
  if (p.stores->state().isCurrent(storeId)) return;
  p.stores->add(stores_event::Find{storeId});
  // Found once the holder is idle with it current. Another store made
  // current meanwhile (a fetch of it announced from elsewhere) is answered
  // as the store's shell answers it: ours is asked for again.
  const auto found = [&] {
    if (p.stores->isBusy()) return false;
    const auto& state = p.stores->state();
    if (state.isCurrent(storeId) || state.status == ReravuzaStoresStatus::findError) return true;
    p.stores->add(stores_event::Find{storeId});
    return false;
  };
  if (!p.settle.runUntil(found, p.deadline()) || !p.stores->state().isCurrent(storeId)) {
    const QStringList awaited = p.settle.repliesAwaitedNames();
    const QString waited = awaited.isEmpty() ? QStringLiteral("timed out")
                                             : QStringLiteral("timed out awaiting ") + awaited.join(QStringLiteral(", "));
    const QString reason =
        p.stores->state().errorMessage(LocaleSettings::instance().currentTranslations()).value_or(waited);
    throw SessionFailure(("loading the store " + storeId + ": " + reason).toStdString());
  }
}

void ScreenSession::navigate(const QString& location) {
  Parts& p = *parts_;
  // What the presses on the screen before left unsaved (a switch turned and
  // turned back, a field typed into) is dropped as a person done with that
  // screen drops it, answering the leave question "Confirm": the screen is
  // left past the question, then the route opened as always.
  if (p.router->hasLeaveGuard() && RouteLocation::parse(location).toString() != p.router->currentMatch().uri()) {
    bool landed = false;
    const QMetaObject::Connection watch =
        QObject::connect(p.router.get(), &Router::locationChanged, [&landed] { landed = true; });
    p.router->goPastLeaveGuard(location);
    const bool left = p.settle.runUntil([&] { return landed; }, p.deadline());
    QObject::disconnect(watch);
    if (!left) throw SessionFailure("leaving the screen before, past its drafts: timed out");
  }
  p.awaitVoid(p.router->navigate(Router::Mode::Go, location), "opening the route");
  if (const auto& error = p.router->currentMatch().error) {
    throw SessionFailure(QStringLiteral("%1: %2%3")
                             .arg(location, sessionErrorKindName(error->kind),
                                  error->message.isEmpty() ? QString() : QStringLiteral(" (") + error->message + u')')
                             .toStdString());
  }
}

void ScreenSession::open(const QString& location) {
  Parts& p = *parts_;
  // A store route needs its store: one the platform does not give fails here.
  // Another store is reached from the stores list, as the merchant reaches
  // it: the shell of the store shown before would ask for its own store back
  // were another made current under it.
  static const QRegularExpression storePath(QStringLiteral("^/stores/([^/?#]+)"));
  if (const auto match = storePath.match(location); match.hasMatch() && p.session->isSignedIn()) {
    const QString storeId = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    if (p.stores->state().store && !p.stores->state().isCurrent(storeId)) {
      navigate(QStringLiteral("/stores"));
      p.settleWindow();
    }
    useStore(storeId);
  }
  navigate(location);
  FirstTimeSetupWrapper* setup = p.root->firstTimeSetup();
  p.expect([&] { return !setup->isLoading() && !setup->isSwitching(); }, "the first-start check did not end");
  p.settleWindow();
  p.noteOverlays();
}

void ScreenSession::showFirstStart() {
  Parts& p = *parts_;
  FirstTimeSetupWrapper* setup = p.root->firstTimeSetup();
  p.expect([&] { return !setup->isLoading() && !setup->isSwitching(); }, "the first-start check did not end");
  FirstTimeLanguageDialog* page = setup->languagePage();
  if (!page) throw SessionFailure("the first-start page did not show");
  // The first greeting typed out in full, not its fade-in.
  p.expect([&] { return page->greeting()->phase() == GreetingPhase::hold && page->greeting()->isCursorShown(); },
           "the greeting did not appear");
  p.noteOverlays();
}

bool ScreenSession::settle() { return parts_->settleWindow(); }

void ScreenSession::setLocale(const QString& code) {
  Parts& p = *parts_;
  const AppLocale locale = AppLocaleUtils::instance().match(code);
  p.settings->add(settings_event::SetLocale{languageCode(locale)});
  p.expect([&] {
    return p.settings->state().localeCode() == languageCode(locale) &&
           LocaleSettings::instance().currentLocale() == locale;
  }, "the language did not change");
  p.settleWindow();
}

void ScreenSession::setTheme(const QString& mode) {
  Parts& p = *parts_;
  const ThemeMode wanted = mode == u"dark" ? ThemeMode::dark : ThemeMode::light;
  p.settings->add(settings_event::ThemeEvent{wanted});
  p.expect([&] { return p.settings->state().themeMode() == wanted; }, "the theme did not change");
  p.settleWindow();
}

void ScreenSession::resize(QSize size) {
  Parts& p = *parts_;
  p.configs->resize(size);
  p.root->resize(size);
  p.settleWindow();
}

void ScreenSession::signOut() {
  Parts& p = *parts_;
  p.signIn->add(AuthSignout{});
  p.expect([&] { return !p.session->isSignedIn(); }, "signing out did not end");
  p.settleWindow();
}

void ScreenSession::signIn() {
  Parts& p = *parts_;
  const auto [email, password] = sessionSampleAccount(p.setup.data);
  p.signIn->add(AuthSignin{email, password});
  p.expect([&] { return p.session->isSignedIn(); }, "signing in did not end");
  p.stores->add(stores_event::Load{});
  p.settleWindow();
}

QStringList ScreenSession::dialogNames() {
  return capture_dialogs::dispatchDialogNames() + capture_dialogs::recordDialogNames() +
         capture_dialogs::attachmentDialogNames() + capture_dialogs::productDialogNames() +
         capture_dialogs::copyDialogNames() +
         capture_dialogs::modifierDialogNames() + capture_dialogs::mediaDialogNames() +
         capture_dialogs::uploaderDialogNames() + capture_dialogs::settingsDialogNames() +
         capture_dialogs::integrationDialogNames() + capture_dialogs::variantsDialogNames();
}

QString ScreenSession::dialogProblem(const QString& name, const QStringList& arguments) {
  using namespace capture_dialogs;
  if (attachmentDialogNames().contains(name) || uploaderDialogNames().contains(name) ||
      settingsDialogNames().contains(name) || integrationDialogNames().contains(name) ||
      mediaDialogNames().contains(name)) {
    return arguments.isEmpty() ? QString() : QStringLiteral("--dialog ") + name + QStringLiteral(" takes nothing after it");
  }
  if (recordDialogNames().contains(name)) {
    if (arguments.size() > 1 || (arguments.size() == 1 && !recordDialogStates().contains(arguments[0])))
      return QStringLiteral("--dialog record-audio takes one state of ") + recordDialogStates().join(QStringLiteral(", "));
    return {};
  }
  if (productDialogNames().contains(name)) {
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != u"error"))
      return QStringLiteral("--dialog ") + name + QStringLiteral(" takes nothing or :error after it");
    return {};
  }
  if (modifierDialogNames().contains(name) || variantsDialogNames().contains(name)) {
    return arguments.size() > 1 ? QStringLiteral("--dialog ") + name + QStringLiteral(" takes one product id at most")
                                : QString();
  }
  if (copyDialogNames().contains(name)) {
    return arguments.size() != 1 ? QStringLiteral("--dialog ") + name + QStringLiteral(" needs one product id")
                                 : QString();
  }
  if (dispatchDialogNames().contains(name)) {
    return arguments.isEmpty() ? QStringLiteral("--dialog ") + name + QStringLiteral(" needs ORDER_ID[,ORDER_ID...]")
                               : QString();
  }
  return QStringLiteral("--dialog must be one of ") + dialogNames().join(QStringLiteral(", "));
}

void ScreenSession::openDialog(const QString& name, const QStringList& arguments) {
  using namespace capture_dialogs;
  Parts& p = *parts_;
  if (const QString problem = dialogProblem(name, arguments); !problem.isEmpty()) throw SessionFailure(problem.toStdString());
  AppRoot* root = p.root.get();
  if (attachmentDialogNames().contains(name)) {
    const std::function<bool()> ready = openAttachmentDialog(root, p.platform, name);
    if (!p.settle.runUntil(ready, p.deadline())) throw SessionFailure(("the view " + name + " did not settle").toStdString());
  } else if (recordDialogNames().contains(name)) {
    const QString state = arguments.value(0, QStringLiteral("idle"));
    const std::function<bool()> reached = openRecordDialog(root, p.platform, state);
    if (!p.settle.runUntil(reached, p.deadline()))
      throw SessionFailure(("the record dialog did not reach " + state).toStdString());
  } else {
    if (!p.stores->state().store) throw SessionFailure("--dialog needs a store route");
    const quelva::Store store = *p.stores->state().store;
    const auto product = [&]() -> std::optional<quelva::Product> {
      if (arguments.isEmpty()) return std::nullopt;
      const auto record = p.platform.record(QStringLiteral("products"), arguments.first());
      if (record.is_null() || record.empty()) throw SessionFailure(("no product " + arguments.first()).toStdString());
      return quelva::Product::fromJson(quelva::Json(record));
    };
    if (settingsDialogNames().contains(name)) {
      const std::function<bool()> ready = openSettingsDialog(root, p.platform, *p.stores, name, store.id);
      if (!p.settle.runUntil(ready, p.deadline())) throw SessionFailure(("the view " + name + " did not settle").toStdString());
    } else if (integrationDialogNames().contains(name)) {
      openIntegrationDialog(root, *p.stores, name);
    } else if (uploaderDialogNames().contains(name)) {
      const std::function<bool()> loaded = openUploaderDialog(root, p.platform, store);
      if (!p.settle.runUntil(loaded, p.deadline())) throw SessionFailure("the image field's picture did not load");
    } else if (mediaDialogNames().contains(name)) {
      p.awaitVoid(openMediaDialog(root, name, store.id, p.platform), "opening the media picker");
    } else if (variantsDialogNames().contains(name)) {
      const std::optional<quelva::Product> given = product();
      openVariantsDialog(root, name, given ? given->variant : std::nullopt, given ? given->media : QStringList());
    } else if (modifierDialogNames().contains(name)) {
      openModifierDialog(root, name, product(), quelva::getCurrencySymbol(store));
    } else if (copyDialogNames().contains(name)) {
      const std::function<bool()> listed = openCopyDialog(root, *product());
      if (!p.settle.runUntil(listed, p.deadline())) throw SessionFailure("the copy dialog's stores did not load");
    } else if (productDialogNames().contains(name)) {
      p.awaitVoid(openProductDialog(root, *p.stores, name, arguments.contains(QStringLiteral("error"))),
                  "opening the dialog");
    } else {
      QList<quelva::Order> orders;
      for (const QString& id : arguments) {
        const auto record = p.platform.record(QStringLiteral("orders"), id);
        if (record.is_null() || record.empty()) throw SessionFailure(("no order " + id).toStdString());
        orders.append(quelva::Order::fromJson(quelva::Json(record)));
      }
      p.awaitVoid(openDispatchDialog(root, name, orders, store), "opening the dialog");
    }
  }
  p.settleWindow();
}

void ScreenSession::openOnboarding() {
  Parts& p = *parts_;
  const std::optional<quelva::Store> current = p.stores->state().store;
  if (!current) throw SessionFailure("--onboarding needs a store route");
  StoreOnboardingHelper::showOnboardingManually(p.root.get(), p.storeScreens->shell(), *current);
  p.expect([&] { return !p.root->findChildren<PanelRoute*>().isEmpty(); }, "the onboarding did not open");
  p.settleWindow();
}

void ScreenSession::openImageEditor(bool bars) {
  Parts& p = *parts_;
  auto* page = new ImageEditorPage(p.root.get(), sessionSampleImageDocument());
  EditorLayer label;
  label.kind = LayerKind::text;
  label.text.text = QStringLiteral("Soldes -20%");
  label.text.fontSize = 90;
  page->addLayer(label);
  if (bars) {
    // As the image field configures it: its bars and the sticker library.
    page->setStickerTab(stickerLibraryTab());
    page->setOwnBarsShown(false);
    page->addMainOverlay(new CustomFrostedGlassActionBar(page, nullptr, [] {}), ImageEditorPage::OverlayScope::everyPage);
    auto* generating = new ObservableFlag(false, page);
    auto* atTop = new ObservableFlag(false, page);
    page->addMainOverlay(new AiImageToolbarWidget(generating, atTop, [] {}, [page] { return page->canvas(); }));
  }
  p.settleWindow();
}

void ScreenSession::selectOrders(const QStringList& ids) {
  Parts& p = *parts_;
  auto* orders = p.root->findChild<OrdersView*>();
  if (!orders) throw SessionFailure("--select needs the orders screen");
  p.expect([&] { return orders->visibleOrders().has_value(); }, "the orders did not load");
  for (const QString& id : ids) {
    const OrderList& shown = *orders->visibleOrders();
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const OrderRef& order) { return order->id == id; });
    if (found == shown.end()) throw SessionFailure(("no order " + id + " on the screen").toStdString());
    orders->toggleSelection(*found);
  }
  p.settleWindow();
}

void ScreenSession::press(const QString& name) {
  if (!sessionPressNamed(name)) throw SessionFailure(("nothing shown is named " + name).toStdString());
  parts_->settleWindow();
}

void ScreenSession::pressRowMenu(int row, const QString& entry) {
  Parts& p = *parts_;
  // The row menus as the screen draws them: the "⋮" mark, as text or as the
  // line icon, on the window, top to bottom.
  struct Mark {
    QPointer<QWidget> widget;
    QRectF rect;
  };
  std::vector<Mark> marks;
  const PaintRecord record = recordPaint(*p.configs);
  for (const PaintedText& text : record.texts)
    if (text.widget && sessionPlainText(text.text) == QStringLiteral("\u22EE")) marks.push_back({text.widget, text.rect});
  for (const PaintedIcon& icon : record.icons)
    if (icon.widget && icon.icon == static_cast<int>(LineIcon::moreVertical)) marks.push_back({icon.widget, icon.rect});
  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
    return std::pair(qRound(a.rect.center().y()), a.rect.center().x()) < std::pair(qRound(b.rect.center().y()), b.rect.center().x());
  });
  if (row < 1 || row > static_cast<int>(marks.size()))
    throw SessionFailure(QStringLiteral("no row menu %1 on the screen (it shows %2)").arg(row).arg(marks.size()).toStdString());
  const Mark& mark = marks[static_cast<std::size_t>(row - 1)];
  const QList<QPointer<QAbstractButton>> before = sessionShownButtons();
  if (auto* button = qobject_cast<QAbstractButton*>(mark.widget.data())) {
    sessionClick(button);
  } else {
    const QPoint offset = mark.widget->mapTo(p.configs, QPoint(0, 0));
    sessionTap(mark.widget, mark.rect.center() - QPointF(offset));
  }
  p.settleWindow();
  if (entry.isEmpty()) return;
  if (!sessionPressEntry(entry, before, mark.widget)) throw SessionFailure(("the row menu has no entry " + entry).toStdString());
  p.settleWindow();
}

void ScreenSession::show(const QString& name) {
  if (!sessionShowNamed(name)) throw SessionFailure(("nothing shown is named " + name).toStdString());
  QCoreApplication::processEvents();
}

void ScreenSession::closeOverlays() {
  Parts& p = *parts_;
  for (QMenu* menu : sessionOpenMenus()) menu->close();
  for (QObject* child : p.root->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || p.rootChildren.contains(child)) continue;
    // A dialog closes as a person's Escape closes it: whoever awaits its
    // answer hears no and goes on.
    if (auto* overlay = qobject_cast<ModalOverlay*>(widget)) overlay->dismiss();
    widget->deleteLater();
  }
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != p.configs && window->isVisible() && !p.windows.contains(window)) window->deleteLater();
  if (ConfigProvider* provider = ConfigProvider::of(p.root.get()); provider && provider->config() != p.config)
    provider->setConfig(p.config);
  p.platform.clearOverrides();
  // A reply the double holds back for a loading state would keep one of the
  // few connections to it busy for good.
  p.settle.abortOpenReplies();
  // A message a screen raised goes with it, and so do those waiting behind
  // it, also what its dialogs and its ended replies raised as they went (a
  // held upload reports its failure): the next screen shows its own as it
  // raises them.
  SnackBarQueue::instance().clear();
  if (p.stores->state().store) p.stores->add(stores_event::RefreshCurrentStore{});
  p.settleWindow();
}

}  // namespace screen_session
