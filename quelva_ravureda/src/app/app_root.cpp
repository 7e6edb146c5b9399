#include "quelva_ravureda/src/app/app_root.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/app/main_log.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/feedback/screenshot_feedback_wrapper.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/settings/settings_state.h"
#include "quelva_ravureda/src/status/request_status_view.h"
#include "quelva_ravureda/src/status/status_monitor.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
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

AppRoot::AppRoot(SettingsBloc& settings, ThemeController& themes, Router& router, const PageRegistry& pages,
                 QWidget* parent)
    : QWidget(parent), settings_(settings), themes_(themes) {
  mainLog(21, QStringLiteral("App.initState()"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Snack bars and the shell's dialogs cover the whole root, and take the
  // installed theme.
  markOverlayLayer(this);
  SnackBarQueue::instance().setThemeSource([themes = QPointer<ThemeController>(&themes)] {
    return themes ? themes->current() : std::nullopt;
  });
  // The feedback wrapper holds the pages and the status strip, so that a
  // screenshot shows both.
  auto* feedback = new ScreenshotFeedbackWrapper(platformFeedbackServices(), this);
  layout->addWidget(feedback, 1);
  auto* area = new QVBoxLayout(feedback->content());
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(0);
  routerView_ = new RouterView(router, pages, feedback->content());
  area->addWidget(routerView_, 1);
  // The status bar's strip: 24 logical pixels across the full width.
  statusStrip_ = new QWidget(feedback->content());
  statusStrip_->setObjectName(QStringLiteral("appStatusStrip"));
  statusStrip_->setAutoFillBackground(true);
  area->addWidget(statusStrip_);
  auto* strip = new QHBoxLayout(statusStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->addWidget(new RequestStatusView(StatusMonitor::instance(), statusStrip_));
  UiScale::instance().bind(statusStrip_, [this] { statusStrip_->setFixedHeight(UiScale::instance().px(24)); });

  connect(&settings_, &SettingsBloc::stateChanged, this, &AppRoot::build);
  build(settings_.state());
}

void AppRoot::build(const SettingsState& state) {
  mainLog(22, QStringLiteral("App.build()"));
  UiScale::instance().setZoom(state.zoom());
  const bool dark = state.themeMode() == ThemeMode::dark ||
                    (state.themeMode() == ThemeMode::system && systemPrefersDark());
  themes_.apply(dark ? state.darkTheme() : state.lightTheme());
  applyLocaleToApplication(AppLocaleUtils::instance().match(state.locale().name().section(u'_', 0, 0)));
}

}  // namespace ravureda
