#include "quelva_ravureda/src/app/app_root.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/local_unlock.h"
#include "quelva_ravureda/src/app/lock_panel_widget.h"
#include "quelva_ravureda/src/app/main_log.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/widgets/blur_feature.h"
#include "quelva_ravureda/src/core/first_paint_watch.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/widgets/first_start/languge_menu_button.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/feedback/screenshot_feedback_wrapper.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/settings/settings_state.h"
#include "quelva_ravureda/src/status/app_status_bar.h"
#include "quelva_ravureda/src/status/status_monitor.h"
#include "quelva_ravureda/src/stores/views/widgets/stores_utility_bar.h"
#include "quelva_ravureda/src/widgets/app_notification_overlay.h"
#include "quelva_ravureda/src/widgets/menu_columns.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QTimer>
#include <QStyleHints>
#include <QVBoxLayout>

namespace ravureda {
namespace {
// The system's colour scheme where the platform tells it; Qt 6.4 has no
// direct query, so the window palette's brightness stands in.
bool systemPrefersDark() {
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  return window.lightness() < 128;
}
}  // namespace

AppRoot::AppRoot(AppRootParts parts, QWidget* parent) : QWidget(parent), parts_(std::move(parts)) {
  mainLog(21, QStringLiteral("App.initState()"));
  // The theme, zoom and locale first: the tree is then built and polished
  // once, in its final look and direction.
  build(parts_.settings.state());
  mirrorColumnsOfEveryMenu();
  // In the quiet time after the first frame.
  QTimer::singleShot(0, this, [] {
    prepareFlagGlyphs();
    prepareUtilityGlyphs();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Snack bars and the shell's dialogs cover the whole root.
  markOverlayLayer(this);
  // The feedback wrapper holds the pages and the status strip, so that a
  // screenshot shows both.
  auto* feedback = new ScreenshotFeedbackWrapper(platformFeedbackServices(), this);
  layout->addWidget(feedback, 1);
  auto* area = new QVBoxLayout(feedback->content());
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(0);
  routerView_ = new RouterView(parts_.router, parts_.pages);
  lockPanel_ = new LockPanelWidget;
  blur_ = new BlurFeature(routerView_, lockPanel_);
  blur_->setBlurEnabled(!parts_.unlock.isUnlocked());
  // App-wide notifications and dialogs show over the main area. Made from
  // the outside in: a polished tree that moves to another parent is
  // polished again, and the first-start page is polished as it is made.
  auto* notifications = new AppNotificationOverlay(nullptr);
  area->addWidget(new AppDialogOverlay(notifications, feedback->content()), 1);
  // The first-start language page takes the main area; the status bar stays.
  firstTimeSetup_ = new FirstTimeSetupWrapper(blur_, parts_.settings, parts_.preferences, notifications);
  notifications->setChild(firstTimeSetup_);
  // Behind the language page the routed pages wait until they are shown.
  if (firstTimeSetup_->languagePage()) routerView_->buildPagesWhenShown();
  // The status bar's strip: 24 logical pixels across the full width.
  statusStrip_ = new QWidget(feedback->content());
  statusStrip_->setObjectName(QStringLiteral("appStatusStrip"));
  statusStrip_->setAutoFillBackground(true);
  area->addWidget(statusStrip_);
  auto* strip = new QHBoxLayout(statusStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  statusBar_ = new AppStatusBar(StatusMonitor::instance(), parts_.realtime, runningPackageInfo, statusStrip_);
  strip->addWidget(statusBar_);
  UiScale::instance().bind(statusStrip_, [this] { statusStrip_->setFixedHeight(UiScale::instance().px(24)); });

  connect(&parts_.unlock, &LocalUnlock::unlockedChanged, this,
          [this](bool unlocked) { blur_->setBlurEnabled(!unlocked); });
  connect(lockPanel_, &LockPanelWidget::confirmClicked, this, [this] { parts_.unlock.handleLocalAuth(); });
  connect(&parts_.links, &AppLinksService::linkReceived, this, &AppRoot::navigateToDeepLink);
  connect(&parts_.settings, &SettingsBloc::stateChanged, this, [this] { build(parts_.settings.state()); });
  onLanguageChange(this, [this] { applyTitle(); });
  // After the first frame, so the launch link lands on top of the first
  // location instead of being replaced by it.
  FirstPaintWatch::afterFirstPaint(this, [this] {
    if (const auto& link = parts_.links.initialLink()) navigateToDeepLink(*link);
  });
}

bool AppRoot::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) applyTitle();
  return QWidget::event(event);
}

bool AppRoot::showsPageWhole() const {
  if (firstTimeSetup_->isLoading() || firstTimeSetup_->isSwitching()) return false;
  if (const FirstTimeLanguageDialog* language = firstTimeSetup_->languagePage()) {
    // The page comes in by its entrance; the last card loses its fade when
    // the entrance has ended.
    const QAbstractButton* lastCard = language->languageCard(firstTimeLanguages().back().code);
    return language->isVisible() && lastCard && lastCard->graphicsEffect() == nullptr;
  }
  const QWidget* page = routerView_->currentPage();
  return page && page->isVisible() && !routerView_->rootStack()->isTransitioning();
}

void AppRoot::applyTitle() {
  if (QWidget* top = window(); top != this) {
    top->setWindowTitle(LocaleSettings::instance().currentTranslations().app().title());
  }
}

void AppRoot::navigateToDeepLink(const QUrl& link) {
  const std::optional<QString> location = deepLinkLocation(link, parts_.linkRules);
  if (!location) return;
  parts_.router.go(*location);
}

void AppRoot::build(const SettingsState& state) {
  mainLog(22, QStringLiteral("App.build()"));
  UiScale::instance().setZoom(state.zoom());
  const bool dark = state.themeMode() == ThemeMode::dark ||
                    (state.themeMode() == ThemeMode::system && systemPrefersDark());
  parts_.themes.switchTo(dark ? state.darkTheme() : state.lightTheme());
  // The direction follows the texts: a stored language the program has no
  // texts for is shown in English, left to right, by the settings' one rule.
  applyLocaleToApplication(AppLocaleUtils::instance().match(textLocaleFor(state.localeCode())));
}

}  // namespace ravureda

#include "moc_app_root.cpp"
