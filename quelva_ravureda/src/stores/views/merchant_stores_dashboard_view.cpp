/*
 * Runs the shell as a reaction to the stores holder's state. The constructor builds two fixed
 * pages in a stack, loading and content, asks the holder for the route's store and opens its
 * realtime channel, whose messages go back into the holder as events. The holder's changes then
 * come back through onState(), which decides whether to leave the route, check the member's role,
 * ask for the store again or redraw. render() picks the stack page and buildChrome() fills the
 * bars around it; neither draws before the widget is visible, so the first drawing comes from
 * showEvent(). Route changes and repeated finds are put off to a later event loop turn, where most
 * check again whether they are still needed.
 */
#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"

#include "quelva/core/json_raw.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/store_roles.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/app_bar_actions.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/stores/views/widgets/store_error_state.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "transmit_client/subscription.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

using Status = ReravuzaStoresStatus;

// The channel name is taken by value because the closure that starts this coroutine dies with the
// view, while the coroutine may still be waiting for the service.
QCoro::Task<void> endStoreSubscription(quelva::Realtime* realtime, QString channel) {
  co_await realtime->unsubscribe(channel);
}

}  // namespace

// The holder's state is copied into last_ here, so the first change onState() hears of is compared
// with what held when the shell was made.
MerchantStoresDashboardView::MerchantStoresDashboardView(StoreShellContext& context, QString storeId, QWidget* child,
                                                         QWidget* parent)
    : QWidget(parent), context_(context), storeId_(std::move(storeId)), child_(child), last_(context.stores.state()) {
  setObjectName(QStringLiteral("merchantStoresDashboardView"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  stack_ = new QStackedWidget(this);
  outer->addWidget(stack_, 1);
  bottomBox_ = new QWidget(this);
  auto* bottomLayout = new QVBoxLayout(bottomBox_);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(bottomBox_);

  auto* logo = new QuelvaAnimatedLogo;
  logo->setObjectName(QStringLiteral("shellLoadingLogo"));
  logo->setFixedSize(64, 64);
  logo->setColor(QColor::fromRgba(0x496D6D6D));
  loading_ = new QWidget;
  auto* loadingLayout = new QVBoxLayout(loading_);
  loadingLayout->addWidget(logo, 0, Qt::AlignCenter);
  stack_->addWidget(loading_);

  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("storeContent"));
  contentRow_ = new QHBoxLayout(content_);
  contentRow_->setContentsMargins(0, 0, 0, 0);
  contentRow_->setSpacing(0);
  sidebarBox_ = new QWidget;
  auto* sidebarLayout = new QVBoxLayout(sidebarBox_);
  sidebarLayout->setContentsMargins(0, 0, 0, 0);
  contentRow_->addWidget(sidebarBox_);
  auto* columnBox = new QWidget;
  column_ = new QVBoxLayout(columnBox);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  appBar_ = new QWidget;
  appBar_->setObjectName(QStringLiteral("shellAppBar"));
  appBar_->setFixedHeight(56);
  appBarRow_ = new QHBoxLayout(appBar_);
  appBarRow_->setContentsMargins(0, 0, 8, 0);
  column_->addWidget(appBar_);
  // The page takes the place right after the top bar, index 1 of the column; buildChrome() relies
  // on this when it inserts the offline notice between the two.
  column_->addWidget(new AppContentMask(child_), 1);
  contentRow_->addWidget(columnBox, 1);
  stack_->addWidget(content_);

  connect(&context_.stores, &BlocBase::stateChanged, this, &MerchantStoresDashboardView::onState);
  // Either bar may be missing: a narrow window has no sidebar, and the other widths have no bottom
  // bar.
  connect(&context_.router, &Router::locationChanged, this, [this] {
    if (sidebar_) sidebar_->rebuild();
    if (bottomBar_) bottomBar_->rebuild();
  });
  // Usually does nothing yet, as a widget under construction is not visible; showEvent() draws for
  // the first time.
  render();
  loadStoreIfNeeded();
  initRealtimeSubscription();
}

// If the subscription is still being confirmed there is nothing to call here: the waiting
// coroutine finds the view gone and unsubscribes by itself.
MerchantStoresDashboardView::~MerchantStoresDashboardView() {
  if (unsubscribe_) unsubscribe_();
}

NavigationSidebar* MerchantStoresDashboardView::sidebar() const { return sidebar_; }
NavigationSidebar* MerchantStoresDashboardView::bottomBar() const { return bottomBar_; }
StoreHeader* MerchantStoresDashboardView::header() const { return header_; }

// Measures the whole window, not this widget, so the sidebar's own width cannot tip the choice.
// 499 is narrow, 500 and 959 are medium, 960 is large.
MerchantStoresDashboardView::WidthClass MerchantStoresDashboardView::widthClass() const {
  const int width = window()->width();
  if (width < 500) return WidthClass::narrow;
  if (width < 960) return WidthClass::medium;
  return WidthClass::large;
}

QString MerchantStoresDashboardView::shownContent() const {
  if (stack_->currentWidget() == content_) return QStringLiteral("store");
  if (error_ && stack_->currentWidget() == error_) return QStringLiteral("error");
  return QStringLiteral("loading");
}

// Asks the holder for the route's store at most once. The flag is also set when the store is
// already there, because onState() asks again for a displaced store only once storeRequested_ is
// true.
void MerchantStoresDashboardView::loadStoreIfNeeded() {
  const ReravuzaStoresState& state = context_.stores.state();
  if (state.isCurrent(storeId_) && state.status == Status::found) {
    storeRequested_ = true;
    return;
  }
  // After the current frame, never while drawing.
  QTimer::singleShot(0, this, [this] {
    // The timer has this view as its context, so a shell that goes before the next turn sends no
    // event.
    if (storeRequested_) return;
    storeRequested_ = true;
    context_.stores.add(stores_event::Find{storeId_});
  });
}

// Subscribes in the background and leaves the closure that ends the subscription in unsubscribe_.
// Without a realtime service the shell simply has no live updates.
void MerchantStoresDashboardView::initRealtimeSubscription() {
  quelva::Realtime* realtime = context_.realtime;
  if (!realtime) return;
  const QString channel = quelva::Realtime::storeChannel(storeId_);
  QPointer<MerchantStoresDashboardView> self(this);
  QPointer<quelva::Realtime> service(realtime);
  // The lambda captures nothing and takes all it needs as parameters: those are copied into the
  // coroutine's frame, while captures would die with the temporary lambda at the first suspension.
  [](QPointer<MerchantStoresDashboardView> self, QPointer<quelva::Realtime> service,
     QString channel) -> QCoro::Task<void> {
    try {
      std::shared_ptr<transmit::Subscription> subscription = co_await service->subscribe(channel);
      // Both the service and the view may have gone during the wait. The service is checked first
      // because ending a late subscription needs it.
      if (!service) co_return;
      if (!self) {
        // The shell went before the service confirmed: end the late one.
        co_await service->unsubscribe(channel);
        co_return;
      }
      if (!subscription) co_return;
      // The id and the holder's address are taken out for the message callback, which touches
      // neither until it has seen that the view still lives.
      const QString storeId = self->storeId_;
      ReravuzaStoresBloc* stores = &self->context_.stores;
      std::function<void()> stopListening = subscription->onMessage([self, stores, storeId](const nlohmann::ordered_json& payload) {
        if (!self) return;
        // A payload that is not an object, or does not read, changes nothing.
        std::optional<quelva::RealtimeCrudEvent> event = quelva::RealtimeCrudEvent::fromPayload(quelva::Json(payload));
        if (!event) return;
        stores->add(stores_event::HandleRealtimeEvent{storeId, *event});
      });
      self->subscribed_ = true;
      // The closure holds no pointer to the view, so the destructor can call it. It stops the
      // listener first, so that no message is delivered while the unsubscribing is under way, and
      // skips the service's part if the service went first.
      self->unsubscribe_ = [service, channel, stopListening] {
        stopListening();
        if (service) QCoro::connect(endStoreSubscription(service.data(), channel), service.data(), [] {});
      };
    } catch (const std::exception&) {
      // Without a subscription the shell works on without live updates.
    }
  }(self, service, channel);
}

// Compares the new state with the one before it. last_ is replaced before any early return, so
// that each change is measured against its direct predecessor.
void MerchantStoresDashboardView::onState() {
  const ReravuzaStoresState state = context_.stores.state();
  const ReravuzaStoresState previous = last_;
  last_ = state;
  if (state.status == Status::findError) {
    SnackbarContextX::showErrorSnackBar(this, LocaleSettings::instance().currentTranslations().app().general().error());
  }
  const bool wasOurs = previous.store && previous.store->id == storeId_;
  const bool stillListed = state.listed(storeId_) != nullptr;
  // The holder back at its start (the session ended) took every store away
  // at once: that deleted nothing, and the route leaves with the session.
  const bool reset = state.status == Status::initial && state.stores.isEmpty() && !state.store;
  // All five conditions are needed. If store A was current and the holder now has B while A is
  // still listed, another store was merely picked, and the branch below asks for A again; if A has
  // left the list too, it is gone and the shell leaves.
  if (wasOurs && !state.isCurrent(storeId_) && !stillListed && !leaving_ && !reset) {
    // Our store was deleted (here, in another window or by another member):
    // nothing is left to show under this route.
    leaving_ = true;
    SnackbarContextX::showErrorSnackBar(
        this, LocaleSettings::instance().currentTranslations().app().stores().dashboard().storeWasDeleted());
    QTimer::singleShot(0, this, [this] {
      // The route may have changed by the time this runs; someone who already left the store's
      // pages is not sent to the list.
      if (context_.routePath().startsWith(storeLocation(storeId_))) context_.router.go(QStringLiteral("/stores"));
    });
    // Nothing is redrawn on the way out: what shows stays until the route changes.
    return;
  }
  if (state.status == Status::found && state.store) {
    if (state.store->id == storeId_) {
      judgeAccess();
      if (!onboardingStarted_) {
        // Set before the call, so a state change caused by the onboarding cannot start it a second
        // time.
        onboardingStarted_ = true;
        StoreOnboardingHelper::showIfNeeded(this, context_);
      }
    } else if (storeRequested_) {
      // Another store became current under this shell's route: ask for ours
      // again, so that the pages never act on the other one.
      QTimer::singleShot(0, this, [this] {
        // The state is read afresh on the later turn; if our store is current again by then, or a
        // find is running, no further find is sent.
        const ReravuzaStoresState& now = context_.stores.state();
        if (now.status == Status::found && now.store && now.store->id != storeId_)
          context_.stores.add(stores_event::Find{storeId_});
      });
    }
  }
  // A change of the stores list alone does not redraw. That matters because render() replaces the
  // bars and the header each time the store shows, not only when they differ.
  const bool redraw = previous.status != state.status || previous.store.has_value() != state.store.has_value() ||
                      (state.store && previous.store &&
                       (previous.store->id != state.store->id || !(*previous.store == *state.store)));
  if (redraw) render();
}

// Needs the route's store to be the current one, which onState() has checked. The owner may go
// anywhere, someone without a membership is sent to the stores list, and a confermer is kept to
// the orders pages: on "/products" under the store's path they are moved to "/orders" under it.
void MerchantStoresDashboardView::judgeAccess() {
  const quelva::Store& store = *context_.stores.state().store;
  const QString user = context_.userId();
  if (isStoreOwner(store, user)) return;
  const QString path = context_.routePath();
  const QString storePath = storeLocation(storeId_);
  const quelva::StoreMember* member = storeMembership(store, user);
  if (!member) {
    // The store's path is captured by value, since the reference to the store may no longer hold
    // when the timer fires.
    QTimer::singleShot(0, this, [this, storePath] {
      if (context_.routePath().startsWith(storePath)) context_.router.go(QStringLiteral("/stores"));
    });
    return;
  }
  if (member->role == quelva::StoreMemberRole::confermer && !path.startsWith(storePath + QStringLiteral("/orders"))) {
    QTimer::singleShot(0, this, [this, storePath] { context_.router.go(storePath + QStringLiteral("/orders")); });
  }
}

// Chooses among content, error and loading, then rebuilds the bottom bar. It can be called at any
// time, as it starts from the holder's present state and does nothing while the shell is hidden.
void MerchantStoresDashboardView::render() {
  // The layout depends on the window's width, known once the shell is shown.
  if (!isVisible()) return;
  const ReravuzaStoresState& state = context_.stores.state();
  // The route's store is shown once it is current, whatever the holder did
  // after finding it (a list reload, a summary); only a find of it waits.
  const bool failed = state.status == Status::findError || state.status == Status::loadError;
  // A failure wins over a store that is still current: after a failed find the error view shows
  // even if the holder kept the store.
  const bool ours = state.isCurrent(storeId_) && state.status != Status::finding && !failed;
  if (ours) {
    buildChrome();
    stack_->setCurrentWidget(content_);
  } else if (failed) {
    // Each drawing of a failure gets a new error view, and the one before it is dropped.
    if (error_) error_->deleteLater();
    error_ = new StoreErrorState(context_.stores, storeId_);
    stack_->addWidget(error_);
    stack_->setCurrentWidget(error_);
  } else {
    stack_->setCurrentWidget(loading_);
  }
  // The old bottom bar goes in every case, so that none is left under the loading or error page or
  // after the window has grown.
  if (bottomBar_) bottomBar_->deleteLater();
  if (widthClass() == WidthClass::narrow && ours) {
    bottomBar_ = new NavigationSidebar(context_, NavigationSidebarItemMode::square, Qt::Horizontal);
    bottomBox_->layout()->addWidget(bottomBar_);
  }
}

// Builds the sidebar, the top bar and the offline notice for the present width. It is called by
// render() and by the sidebar's own collapse button, and records the width class so that
// resizeEvent() can tell when the result no longer fits.
void MerchantStoresDashboardView::buildChrome() {
  const WidthClass width = widthClass();
  builtFor_ = width;
  // Deleted later, not at once: the collapse callback below runs inside this very sidebar, which
  // must outlive the call.
  if (sidebar_) sidebar_->deleteLater();
  if (width != WidthClass::narrow) {
    // Only a large window has the full sidebar of 250 pixels, and only while it is not collapsed;
    // a medium one has the 68 pixel form whatever collapsed_ says.
    const bool wide = width == WidthClass::large && !collapsed_;
    const NavigationSidebarItemMode mode = wide ? NavigationSidebarItemMode::full : NavigationSidebarItemMode::squareWithTitle;
    sidebar_ = new NavigationSidebar(context_, mode, Qt::Vertical, [this](bool collapse) {
      // The width is asked at the moment of the click. Outside a large window there is nothing to
      // collapse, so the same button leads back to the stores list.
      if (widthClass() != WidthClass::large) {
        context_.router.go(QStringLiteral("/stores"));
        return;
      }
      collapsed_ = collapse;
      buildChrome();
    });
    sidebarBox_->setFixedWidth(wide ? 250 : 68);
    sidebarBox_->layout()->addWidget(sidebar_);
    sidebarBox_->show();
  } else {
    sidebarBox_->hide();
  }
  if (header_) header_->deleteLater();
  // takeAt() hands the layout item over to the caller, and deleting the item does not delete its
  // widget, so both are dealt with. The stretch has no widget.
  while (QLayoutItem* item = appBarRow_->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  appBarRow_->setContentsMargins(width == WidthClass::narrow ? 8 : 0, 0, 8, 0);
  const auto& store = context_.stores.state().store;
  // The holder may have no store when the collapse button calls this; the top bar then has its
  // actions but no header.
  if (store) {
    header_ = new StoreHeader(context_, *store, width == WidthClass::narrow);
    appBarRow_->addWidget(header_);
  }
  appBarRow_->addStretch(1);
  appBarRow_->addWidget(new AppBarActions(context_));
  if (offline_) offline_->deleteLater();
  // The callback is optional; without one the shell counts as online. The answer is read when the
  // chrome is built, not watched.
  const bool offline = context_.isOffline && context_.isOffline();
  if (offline) {
    offline_ = new OfflineIndicator(true, [this] {
      if (context_.retryOnline) context_.retryOnline();
    });
    column_->insertWidget(1, offline_);
  }
}

// Draws what render() refused to draw while the shell was hidden.
void MerchantStoresDashboardView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  render();
}

void MerchantStoresDashboardView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Rebuilds only when a limit is crossed: 700 to 800 pixels changes nothing, 950 to 970 goes from
  // medium to large. Before the first chrome there is nothing to compare with.
  if (builtFor_ && *builtFor_ != widthClass()) render();
}

void MerchantStoresDashboardView::paintEvent(QPaintEvent*) {
  // The background picture stands on the surface colour, under a veil of the
  // lowest surface container at 70 %.
  QPainter painter(this);
  // The theme is read at each paint, so a repaint is enough to show a new one.
  const Theme theme = currentTheme();
  painter.fillRect(rect(), theme.colorScheme.surface);
  QColor veil = theme.colorScheme.surfaceContainerLowest;
  veil.setAlphaF(0.7);
  painter.fillRect(rect(), veil);
}

void registerStoreShell(PageRegistry& pages, StoreShellContext& context) {
  pages.registerWrapper(QString::fromLatin1(kStoreDashboard), [&context](QWidget* content, const PageRequest& request) -> QWidget* {
    const QString storeId = request.arguments.value(QStringLiteral("storeId")).toString();
    // Without a store id no shell is made. The page still gets a parent, which will delete it, and
    // stays hidden in an empty widget.
    if (storeId.isEmpty()) {
      auto* empty = new QWidget(request.parent);
      content->setParent(empty);
      content->hide();
      return empty;
    }
    return new MerchantStoresDashboardView(context, storeId, content, request.parent);
  });
}

}  // namespace ravureda

#include "moc_merchant_stores_dashboard_view.cpp"
