#include "quelva_ravureda/src/orders/list/views/orders_view.h"

#include "quelva/core/quelva.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "timing/clock.h"
#include "transmit_client/subscription.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

namespace ravureda {

namespace {

constexpr int kWideFrom = 1400;
constexpr int kFormPanelWidth = 400;
constexpr qint64 kLoadMorePauseMs = 1500;

const Translations& ordersTexts() { return LocaleSettings::instance().currentTranslations(); }

qint64 ordersNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow().time_since_epoch()).count();
}

}  // namespace

OrdersView::OrdersView(OrdersBloc& bloc, OrdersSession session, QString storeId, QVariantMap query, QWidget* parent)
    : QWidget(parent), bloc_(bloc), session_(std::move(session)), model_(makeOrderListModel()) {
  setObjectName(QStringLiteral("OrdersView"));
  OrderRowContext rows;
  rows.texts = [] () -> const Translations& { return ordersTexts(); };
  rows.storeConfigs = [this]() -> std::optional<quelva::StoreConfigs> {
    const auto store = session_.currentStore ? session_.currentStore() : std::nullopt;
    return store ? store->configs : std::nullopt;
  };
  rows.isSelected = [this](const QString& id) {
    return std::any_of(selectedOrders_.begin(), selectedOrders_.end(), [&](const OrderRef& o) { return o->id == id; });
  };
  rows.isFocused = [this](const QString& id) { return focusedOrder_ && focusedOrder_->id == id; };
  rows.isCovered = [this](const quelva::Order& order) { return isCovered(order); };
  delegate_ = std::make_unique<OrderListDelegate>(std::move(rows));

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The panel's width must not hold the window wide: it goes when the
  // window becomes narrow, which only the new width tells.
  outer->setSizeConstraint(QLayout::SetNoConstraint);
  main_ = new QWidget(this);
  auto* column = new QVBoxLayout(main_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  tabsSlot_ = new QWidget(main_);
  tabsSlot_->setObjectName(QStringLiteral("ordersStatusTabsSlot"));
  tabsSlot_->setLayout(new QHBoxLayout);
  tabsSlot_->layout()->setContentsMargins(0, 0, 0, 0);
  progress_ = new QProgressBar(main_);
  progress_->setObjectName(QStringLiteral("ordersProgress"));
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(2);
  filterSlot_ = new QWidget(main_);
  filterSlot_->setObjectName(QStringLiteral("ordersFilterBarSlot"));
  filterSlot_->setMinimumHeight(48);
  filterSlot_->setLayout(new QHBoxLayout);
  filterSlot_->layout()->setContentsMargins(8, 4, 8, 4);
  list_ = new QListView(main_);
  list_->setObjectName(QStringLiteral("ordersList"));
  list_->setModel(model_.get());
  delegate_->installOn(list_);
  // Separators are lower than cards.
  list_->setUniformItemSizes(false);
  list_->setLayoutMode(QListView::Batched);
  list_->setBatchSize(200);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->viewport()->installEventFilter(this);

  tail_ = new QWidget(main_);
  auto* tail = new QVBoxLayout(tail_);
  tail->setContentsMargins(24, 8, 24, 8);
  loading_ = new QuelvaAnimatedLogo(tail_);
  loading_->setObjectName(QStringLiteral("ordersLoading"));
  loading_->setFixedSize(20, 20);
  loadMore_ = new QPushButton(tail_);
  loadMore_->setObjectName(QStringLiteral("ordersLoadMore"));
  loadMore_->setFlat(true);
  emptyTitle_ = new QLabel(tail_);
  emptyTitle_->setObjectName(QStringLiteral("ordersEmptyTitle"));
  QFont big = emptyTitle_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.3);
  emptyTitle_->setFont(big);
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyLine_ = new QLabel(tail_);
  emptyLine_->setAlignment(Qt::AlignCenter);
  emptyLine_->setWordWrap(true);
  emptyTitle_->setWordWrap(true);
  tail->addWidget(loading_, 0, Qt::AlignHCenter);
  tail->addWidget(loadMore_);
  tail->addWidget(emptyTitle_);
  tail->addWidget(emptyLine_);

  column->addWidget(tabsSlot_);
  column->addWidget(progress_);
  column->addWidget(filterSlot_);
  column->addWidget(list_, 1);
  column->addWidget(tail_);

  divider_ = new QFrame(this);
  static_cast<QFrame*>(divider_)->setFrameShape(QFrame::VLine);
  formPanel_ = new QWidget(this);
  formPanel_->setObjectName(QStringLiteral("ordersFormPanel"));
  formPanel_->setFixedWidth(kFormPanelWidth);
  formPanel_->setLayout(new QVBoxLayout);
  outer->addWidget(main_, 1);
  outer->addWidget(divider_);
  outer->addWidget(formPanel_);

  sheet_ = new QFrame(this);
  sheet_->setObjectName(QStringLiteral("ordersFormSheet"));
  sheet_->setAutoFillBackground(true);
  sheet_->setLayout(new QVBoxLayout);
  sheet_->hide();
  addButton_ = new QToolButton(this);
  addButton_->setObjectName(QStringLiteral("ordersAddButton"));
  addButton_->setText(QStringLiteral("+"));
  addButton_->setFixedSize(56, 56);
  addButton_->setAutoRaise(false);

  connect(&bloc_, &OrdersBloc::stateChanged, this, &OrdersView::render);
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &OrdersView::onScrolled);
  connect(loadMore_, &QPushButton::clicked, this, [this] { loadMore(bloc_.state().page + 1); });
  connect(addButton_, &QToolButton::clicked, this, [this] {
    // The panel is always shown on wide windows; the sheet opens in full.
    if (!isWide_) setSheetSize(1);
    emit formOrderChanged(focusedOrder_);
  });
  exportAction_ = new QAction(this);
  exportAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  exportAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(exportAction_);
  connect(exportAction_, &QAction::triggered, this, [this] {
    const auto store = session_.currentStore ? session_.currentStore() : std::nullopt;
    showExportOrdersDialog(*this, store ? store->id : routeStoreId_);
  });
  connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, [this] { render(); });

  // The route's presets; the first load, after this turn, reads them.
  const auto text = [&](const char* key) -> std::optional<QString> {
    const QVariant value = query.value(QString::fromLatin1(key));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
  };
  if (const auto status = text("status")) filters_.status = quelva::enumFromText<quelva::OrderStatus>(*status);
  if (const auto service = text("deliveryService")) filters_.deliveryService = quelva::enumFromText<DeliveryServiceFilter>(*service);
  filters_.shippingState = text("shippingState");
  filters_.shippingCity = text("shippingCity");
  filters_.source = text("source");

  setRouteStoreId(storeId);
  render();
}

OrdersView::~OrdersView() { stopRealtime(); }

void OrdersView::setRouteStoreId(const QString& storeId) {
  if (storeId.isEmpty() || storeId == routeStoreId_) return;
  routeStoreId_ = storeId;
  selectedOrders_.clear();
  focusedOrder_.reset();
  QTimer::singleShot(0, this, [this] {
    stopRealtime();
    startRealtime();
  });
  scheduleLoad(1);
}

void OrdersView::updateFilters(OrderListFilters filters) {
  filters_ = std::move(filters);
  render();
  scheduleLoad(1);
}

void OrdersView::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  render();
}

void OrdersView::refresh() { scheduleLoad(1); }

void OrdersView::scheduleLoad(qint64 page) {
  // After this turn: the request reads the filters, search and store as
  // they stand once the current changes are done.
  QTimer::singleShot(0, this, [this, page] {
    const QString q = searchText_;
    bloc_.add(orders_event::Load{routeStoreId_, filters_, page, q.isEmpty() ? std::nullopt : std::optional<QString>(q)});
  });
}

void OrdersView::loadMore(qint64 page) {
  if (bloc_.state().status == FetchStatus::loading) return;
  scheduleLoad(page);
}

void OrdersView::onScrolled() {
  const QScrollBar* bar = list_->verticalScrollBar();
  if (bar->maximum() <= 0 || bar->value() < 0.9 * bar->maximum()) return;
  const OrdersState& state = bloc_.state();
  if (state.status != FetchStatus::loaded || !state.orders) return;
  if (!state.hasMore && !(state.total && state.orders->size() < *state.total)) return;
  const qint64 now = ordersNowMs();
  if (lastLoadMoreAtMs_ && now - *lastLoadMoreAtMs_ <= kLoadMorePauseMs) return;
  lastLoadMoreAtMs_ = now;
  loadMore(state.page + 1);
}

OrderList OrdersView::narrowOrders(const OrderList& orders, OrderListFilters filters, const QString& search,
                                   const std::optional<quelva::Store>& store, const std::optional<QString>& userId) {
  const QString trimmed = search.trimmed();
  filters.q = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  const QList<qsizetype> rows = filters.matchingRows(orders);
  std::optional<QString> confirmer;
  if (userId && store) {
    const auto member = store->members.constFind(*userId);
    if (member != store->members.constEnd() && member->role == quelva::StoreMemberRole::confermer) confirmer = *userId;
  }
  OrderList kept;
  kept.reserve(rows.size());
  for (const qsizetype row : rows) {
    const OrderRef& order = orders[row];
    if (confirmer && order->confirmerId && *order->confirmerId != *confirmer) continue;
    kept.append(order);
  }
  return kept;
}

bool OrdersView::isCovered(const quelva::Order& order) const {
  if (!order.confirmerId) return false;
  const auto userId = session_.signedInUserId ? session_.signedInUserId() : std::nullopt;
  const auto store = session_.currentStore ? session_.currentStore() : std::nullopt;
  if (!userId || !store) return false;
  const auto member = store->members.constFind(*userId);
  return member != store->members.constEnd() && member->role == quelva::StoreMemberRole::confermer &&
         *order.confirmerId != *userId;
}

void OrdersView::render() {
  const OrdersState& state = bloc_.state();
  const Translations& texts = ordersTexts();
  if (state.orders) {
    visibleOrders_ = narrowOrders(*state.orders, filters_, searchText_,
                                  session_.currentStore ? session_.currentStore() : std::nullopt,
                                  session_.signedInUserId ? session_.signedInUserId() : std::nullopt);
  } else {
    visibleOrders_.reset();
  }
  // A list that failed to load keeps the rows shown before.
  if (visibleOrders_ && !syncScheduled_) {
    syncScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
      syncScheduled_ = false;
      if (!visibleOrders_) return;
      const QDate today = QDateTime::fromMSecsSinceEpoch(quelva::DateTime::now().millisecondsSinceEpoch()).date();
      syncOrderList(*model_, buildOrdersWithDateSeparators(*visibleOrders_, today, ordersTexts()));
    });
  }

  const bool loadingNow = state.status == FetchStatus::loading;
  progress_->setRange(0, loadingNow ? 0 : 1);
  progress_->setValue(loadingNow ? 0 : 1);
  loading_->setVisible(loadingNow);
  loadMore_->setText(texts.app().loadMore());
  loadMore_->setVisible(state.status == FetchStatus::loaded && state.hasMore);
  const bool empty = state.status == FetchStatus::loaded && !state.hasMore && visibleOrders_ && visibleOrders_->isEmpty();
  emptyTitle_->setText(texts.app().orders().empty().noOrders());
  emptyLine_->setText(texts.app().orders().empty().ordersAppearHereWhen());
  emptyTitle_->setVisible(empty);
  emptyLine_->setVisible(empty);
  addButton_->setToolTip(texts.ordersView().ui().addOrder());
  exportAction_->setText(texts.ordersView().ui().exportOrders());
  addButton_->setText(focusedOrder_ ? QStringLiteral("✎") : QStringLiteral("+"));
  list_->viewport()->update();
}

void OrdersView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  renderLayout();
}

void OrdersView::renderLayout() {
  isWide_ = width() >= kWideFrom;
  divider_->setVisible(isWide_);
  formPanel_->setVisible(isWide_);
  // The sheet: 400 wide at the bottom end corner, or 500 (so the whole
  // width of windows narrower than that).
  const int sheetWidth = std::min(width(), width() >= 500 ? kFormPanelWidth : 500);
  const int sheetHeight = static_cast<int>(height() * sheetSize_);
  const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - sheetWidth;
  sheet_->setGeometry(x, height() - sheetHeight, sheetWidth, sheetHeight);
  sheet_->setVisible(!isWide_ && sheetHeight > 0);
  if (sheet_->isVisible()) sheet_->raise();
  const int margin = 16;
  const int mainWidth = width() - (isWide_ ? kFormPanelWidth + 1 : 0);
  const int addX = layoutDirection() == Qt::RightToLeft ? width() - mainWidth + margin
                                                         : mainWidth - addButton_->width() - margin;
  addButton_->move(addX, height() - addButton_->height() - margin);
  addButton_->raise();
}

void OrdersView::setSheetSize(double size) {
  sheetSize_ = std::clamp(size, 0.0, 1.0);
  renderLayout();
}

void OrdersView::toggleSelection(const OrderRef& order) {
  const auto it = std::find_if(selectedOrders_.begin(), selectedOrders_.end(),
                               [&](const OrderRef& o) { return o->id == order->id && *o == *order; });
  if (it != selectedOrders_.end())
    selectedOrders_.erase(it);
  else
    selectedOrders_.append(order);
  list_->viewport()->update();
}

void OrdersView::toggleFocus(const OrderRef& order) {
  // A focused order that changed since is opened again, not closed.
  const bool closing = focusedOrder_ && *focusedOrder_ == *order;
  if (!isWide_) setSheetSize(closing ? 0 : 0.27);
  focusedOrder_ = closing ? OrderRef() : order;
  emit formOrderChanged(focusedOrder_);
  render();
}

bool OrdersView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_->viewport() || event->type() != QEvent::MouseButtonRelease) return QWidget::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QModelIndex index = list_->indexAt(mouse->position().toPoint());
  const auto* item = index.data(RecordListModelBase::RecordRole).value<const OrderListItem*>();
  if (!item || !std::holds_alternative<order_list::OrderItem>(*item)) return false;
  const OrderRef order = std::get<order_list::OrderItem>(*item).order;
  if (!order || isCovered(*order)) return true;
  switch (delegate_->partAt(list_->visualRect(index), mouse->position().toPoint(), layoutDirection())) {
    case OrderCardPart::checkbox: toggleSelection(order); break;
    case OrderCardPart::statusButton: showStatusMenu(order, mouse->globalPosition().toPoint()); break;
    case OrderCardPart::body: toggleFocus(order); break;
    case OrderCardPart::none: break;
  }
  return true;
}

void OrdersView::showStatusMenu(const OrderRef& order, const QPoint& at) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto store = session_.currentStore ? session_.currentStore() : std::nullopt;
  QList<quelva::CustomStatusMapping> mappings;
  if (store && store->configs && store->configs->customStatusEnabled)
    for (const auto& mapping : store->configs->customStatusMappings)
      if (mapping.enabled) mappings.append(mapping);
  const QString orderId = order->id;
  const QString storeId = order->storeId;
  if (!mappings.isEmpty()) {
    for (const auto& mapping : mappings)
      menu->addAction(mapping.name, this, [this, orderId, storeId, name = mapping.name] {
        quelva::OrderUpdate update;
        update.storeId = storeId;
        update.customStatus = name;
        bloc_.add(orders_event::Update{orderId, update});
      });
  } else {
    using S = quelva::OrderStatus;
    for (const S status : {S::draft, S::pending, S::review, S::accepted, S::processing, S::completed, S::cancelled}) {
      QAction* action = menu->addAction(orderStatusText(status, ordersTexts()), this, [this, orderId, storeId, status] {
        quelva::OrderUpdate update;
        update.storeId = storeId;
        update.status = status;
        bloc_.add(orders_event::Update{orderId, update});
      });
      action->setEnabled(status != order->status);
    }
  }
  menu->popup(at);
}

void OrdersView::startRealtime() {
  const auto store = session_.currentStore ? session_.currentStore() : std::nullopt;
  if (!store) return;
  QPointer<OrdersView> self(this);
  const QString channel = quelva::Realtime::storeOrdersChannel(store->id);
  [](QPointer<OrdersView> view, QString channel) -> QCoro::Task<void> {
    std::shared_ptr<transmit::Subscription> subscription;
    try {
      auto pending = quelva::qv().realtime().subscribe(channel);
      subscription = co_await std::move(pending);
    } catch (const std::exception&) {
      // The screen goes on without live updates.
      co_return;
    }
    if (!view || !subscription) co_return;
    view->channel_ = subscription;
    view->channelListener_ = QObject::connect(subscription.get(), &transmit::Subscription::message, view.data(),
                                              [view](const nlohmann::ordered_json& payload) {
                                                if (view) view->onRealtimeMessage(quelva::Json(payload));
                                              });
  }(self, channel);
}

void OrdersView::stopRealtime() {
  QObject::disconnect(channelListener_);
  if (!channel_) return;
  std::shared_ptr<transmit::Subscription> channel = std::move(channel_);
  channel_.reset();
  [](std::shared_ptr<transmit::Subscription> subscription) -> QCoro::Task<void> {
    try {
      co_await subscription->deleteSubscription();
    } catch (const std::exception&) {
      // Leaving the channel is best effort: the service drops it with the stream.
    }
  }(channel);
}

void OrdersView::onRealtimeMessage(const quelva::Json& payload) {
  const auto event = quelva::RealtimeCrudEvent::fromPayload(payload);
  if (!event) return;
  std::optional<quelva::Order> order;
  try {
    order = quelva::Order::fromJson(event->data);
  } catch (const std::exception&) {
    return;  // not a whole order: dropped
  }
  switch (event->event) {
    case quelva::RealtimeCrudEvents::created: bloc_.add(orders_event::Add{*order}); break;
    case quelva::RealtimeCrudEvents::updated: bloc_.add(orders_event::Edit{*order}); break;
    case quelva::RealtimeCrudEvents::deleted: bloc_.add(orders_event::Delete{order->id}); break;
  }
}

}  // namespace ravureda
