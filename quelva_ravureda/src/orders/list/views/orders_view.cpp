#include "quelva_ravureda/src/orders/list/views/orders_view.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order_repository.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/filters/orders_filter_row.h"
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/risk/return_risk_check.h"
#include "quelva_ravureda/src/orders/table/orders_table_fields.h"
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"
#include "quelva_ravureda/src/orders/tags/order_tag_widgets.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/src/orders/list/views/order_list_effects.h"
#include "quelva_ravureda/src/orders/list/views/order_list_pull_refresh.h"
#include "quelva_ravureda/src/orders/list/views/order_swipe_row.h"
#include "quelva_ravureda/src/orders/list/views/orders_form_sheet.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "timing/clock.h"
#include "transmit_client/subscription.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QContextMenuEvent>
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
constexpr std::chrono::milliseconds kSheetDuration{300};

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
  rows.store = [this]() -> const quelva::Store* { return rowStore_ ? &*rowStore_ : nullptr; };
  rows.signedInUserId = [this]() -> std::optional<QString> {
    return session_.signedInUserId ? session_.signedInUserId() : std::nullopt;
  };
  rows.searchText = [this] { return searchText_; };
  rows.columns = [this] { return columns_; };
  rows.windowWidth = [this] { return windowWidth(); };
  rows.firstWidth = [this] { return firstWidth_.value_or(windowWidth()); };
  rows.isSelected = [this](const QString& id) {
    return std::any_of(selectedOrders_.begin(), selectedOrders_.end(), [&](const OrderRef& o) { return o->id == id; });
  };
  rows.isFocused = [this](const QString& id) { return focusedOrder_ && focusedOrder_->id == id; };
  rows.isCovered = [this](const quelva::Order& order) { return isCovered(order); };
  rows.listWidth = [this] { return list_ ? list_->viewport()->width() : 0; };
  delegate_ = std::make_unique<OrderListDelegate>(std::move(rows));
  effects_ = std::make_unique<OrderListEffects>();
  dayCache_ = std::make_unique<OrderDayCache>();
  swipeToken_ = std::make_unique<quelva::CancelToken>();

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
  // The cards' control lines wrap within the width: a new width, new heights.
  list_->setResizeMode(QListView::Adjust);
  list_->setLayoutMode(QListView::Batched);
  list_->setBatchSize(200);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->viewport()->installEventFilter(this);
  setUpSwipeRow();
  pull_ = std::make_unique<OrderListPullRefresh>(*list_);
  connect(pull_.get(), &OrderListPullRefresh::refreshRequested, this, &OrdersView::pullToRefresh);
  delegate_->setMotionSources(effects_.get(), swipe_.get());
  connect(effects_.get(), &OrderListEffects::rowLeft, this, [this](const QString& key) { model_->removeById(key); });
  connect(effects_.get(), &OrderListEffects::frame, this, [this] {
    // Rows that grow or shrink move the rows below them: the list lays its
    // (at most a hundred) rows out again.
    emit delegate_->sizeHintChanged({});
    list_->viewport()->update();
  });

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
  QFont big = scaledFont(emptyTitle_->font(), 1.3);
  big.setBold(true);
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
  // The filter bar's row ends with the column chooser.
  auto* filterRow = new QHBoxLayout;
  filterRow->setContentsMargins(0, 0, 0, 0);
  filterRow->addWidget(filterSlot_, 1);
  if (session_.preferences) {
    hiddenColumns_ = OrdersColumnChooser::hiddenColumns(*session_.preferences);
    QStringList titles;
    for (const OrderField& field : ordersTableFields({})) titles.append(field.title());
    auto* chooser = new OrdersColumnChooser(*session_.preferences, titles, main_);
    chooser->setObjectName(QStringLiteral("ordersColumnChooser"));
    connect(chooser, &OrdersColumnChooser::hiddenColumnsChanged, this, [this](const QStringList& hidden) {
      hiddenColumns_ = hidden;
      chooseColumns();
    });
    filterRow->addWidget(chooser, 0, Qt::AlignVCenter);
    filterRow->addSpacing(8);
  }
  column->addLayout(filterRow);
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

  auto* sheet = new OrdersFormSheet(this);
  sheet_ = sheet;
  sheet_->hide();
  sheetMotion_ = new AnimationController(kSheetDuration, this);
  connect(sheetMotion_, &AnimationController::valueChanged, this, [this](double value) {
    static const QEasingCurve ease = easeInOutCurve();
    applySheetSize(sheetFrom_ + (sheetTo_ - sheetFrom_) * ease.valueForProgress(value));
  });
  connect(sheet, &OrdersFormSheet::toggleRequested, this,
          [this] { animateSheetTo(sheetSize_ >= OrdersFormSheet::kExpandedFrom ? 0 : 1); });
  connect(sheet, &OrdersFormSheet::closeRequested, this, [this] {
    focusedOrder_.reset();
    emit formOrderChanged(focusedOrder_);
    render();
    animateSheetTo(0);
  });
  connect(sheet, &OrdersFormSheet::gripDragged, this, [this](int y) {
    if (height() > 0) setSheetSize(static_cast<double>(height() - y) / height());
  });
  addButton_ = new QToolButton(this);
  addButton_->setObjectName(QStringLiteral("ordersAddButton"));
  addButton_->setText(QStringLiteral("+"));
  addButton_->setFixedSize(56, 56);
  addButton_->setAutoRaise(false);

  connect(&bloc_, &OrdersBloc::stateChanged, this, &OrdersView::render);
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &OrdersView::onScrolled);
  // A card's menu hangs from its row: it goes when the row moves away.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &OrdersView::closeCardMenu);
  connect(loadMore_, &QPushButton::clicked, this, [this] { loadMore(bloc_.state().page + 1); });
  connect(addButton_, &QToolButton::clicked, this, [this] {
    // The panel is always shown on wide windows; the sheet opens in full.
    if (!isWide_) animateSheetTo(1);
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

  installOrderFilterRegions(*this, bloc_, session_);
  // A change of the store (its statuses, tags, members) redraws the cards.
  if (session_.watchStores) {
    session_.watchStores(this, [this] {
      refreshRowStore();
      list_->viewport()->update();
    });
  }
  setRouteStoreId(storeId);
  render();
}

OrdersView::~OrdersView() {
  closeCardMenu();
  swipeToken_->cancel();
  stopRealtime();
}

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
  emit filtersChanged();
  scheduleLoad(1);
}

void OrdersView::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  render();
}

void OrdersView::refresh() { scheduleLoad(1); }

void OrdersView::pullToRefresh() {
  scheduleLoad(1);
  // The next sync fills the list anew, as on its first load.
  animatedForm_ = false;
  effects_->reset();
  if (visibleOrders_ && !syncScheduled_) {
    syncScheduled_ = true;
    QTimer::singleShot(0, this, [this] { syncRows(); });
  }
}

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

void OrdersView::refreshRowStore() {
  rowStore_ = session_.currentStore ? session_.currentStore() : std::nullopt;
}

void OrdersView::render() {
  refreshRowStore();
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
    QTimer::singleShot(0, this, [this] { syncRows(); });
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

void OrdersView::syncRows() {
  syncScheduled_ = false;
  if (!visibleOrders_) return;
  const QDate today = QDateTime::fromMSecsSinceEpoch(quelva::DateTime::now().millisecondsSinceEpoch()).date();
  const QList<OrderListItem> items = buildOrdersWithDateSeparators(*visibleOrders_, today, ordersTexts(), *dayCache_);
  // A hundred rows animate, separators included; longer lists change at once.
  if (items.size() > kMaxAnimatedRows) {
    if (animatedForm_) effects_->reset();
    animatedForm_ = false;
    syncOrderList(*model_, items);
    return;
  }
  // A new animated list: every row comes in, as on the first load.
  const bool fresh = !animatedForm_ || model_->rowCount() == 0;
  if (fresh) effects_->reset();
  animatedForm_ = true;
  const OrderListSync result = syncOrderList(*model_, items, fresh ? nullptr : effects_.get());
  QStringList keys;
  keys.reserve(items.size());
  for (const OrderListItem& item : items) keys.append(orderListItemKey(item));
  if (fresh) {
    for (const QString& key : std::as_const(keys)) effects_->rowInserted(key);
  } else if (result == OrderListSync::replaced) {
    // Replaced without animation: only the entrances play again.
    effects_->reset();
  }
  effects_->playEntrances(keys);
}

void OrdersView::setUpSwipeRow() {
  OrderSwipeHandlers handlers;
  UrlLauncher* launcher = session_.launcher ? session_.launcher : &systemUrlLauncher();
  handlers.call = [this, launcher](const quelva::Order& order) {
    OrderRowActionInputs inputs;
    inputs.launcher = launcher;
    OrderRowActions(this, std::move(inputs)).callCustomer(order);
  };
  handlers.sms = [this, launcher](const quelva::Order& order) {
    if (!order.customerPhone || order.customerPhone->isEmpty()) return;
    const QUrl address = QUrl::fromEncoded(QByteArrayLiteral("sms:") + QUrl::toPercentEncoding(*order.customerPhone),
                                           QUrl::StrictMode);
    if (!launcher->open(address))
      SnackbarContextX::showErrorSnackBar(this, ordersTexts().ordersView().swipeRow().smsFailed());
  };
  handlers.assign = [this](const quelva::Order& order) { emit assignRequested(shareOrder(order)); };
  handlers.moveStatus = [this](const quelva::Order& order, quelva::OrderStatus status) {
    // Straight to the platform: the moved order comes back on the channel.
    [](QPointer<OrdersView> view, quelva::OrderUpdate update, QString id, quelva::OrderStatus target,
       quelva::CancelToken token) -> QCoro::Task<void> {
      QString failure;
      try {
        auto request = quelva::qv().orders().update(std::move(update), std::move(id), {}, token);
        co_await std::move(request);
        if (view) SnackbarContextX::showSuccessSnackBar(view, quelva::enumText(target));
        co_return;
      } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
      }
      if (view && !token.isCancelled()) SnackbarContextX::showErrorSnackBar(view, failure);
    }(QPointer<OrdersView>(this), statusChangeUpdate(order, status), order.id, status, *swipeToken_);
  };
  swipe_ = std::make_unique<OrderSwipeRow>(
      *list_, [handlers](const quelva::Order& order, OrderSwipeSide side) { return orderSwipeActions(order, side, handlers); });
  connect(swipe_.get(), &OrderSwipeRow::moved, list_->viewport(), qOverload<>(&QWidget::update));
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, swipe_.get(), &OrderSwipeRow::close);
  // A changed order is a new row: an open swipe closes.
  connect(model_.get(), &QAbstractItemModel::dataChanged, swipe_.get(), [this](const QModelIndex& from, const QModelIndex& to) {
    const int row = model_->rowOfId(swipe_->key());
    if (row >= from.row() && row <= to.row()) swipe_->drop();
  });
  connect(model_.get(), &QAbstractItemModel::rowsRemoved, swipe_.get(), [this] {
    if (swipe_->isOpen() && !model_->contains(swipe_->key())) swipe_->drop();
  });
  connect(model_.get(), &QAbstractItemModel::modelReset, swipe_.get(), [this] {
    if (swipe_->isOpen() && !model_->contains(swipe_->key())) swipe_->drop();
  });
}

void OrdersView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!firstWidth_ && width() > 0) {
    firstWidth_ = windowWidth();
    chooseColumns();
  }
  // Narrow cards carry the cart and the total under the tile: taller rows.
  const bool narrow = windowWidth() < 500;
  if (narrow != wasNarrow_) {
    wasNarrow_ = narrow;
    if (model_->rowCount() > 0) emit delegate_->sizeHintChanged(model_->index(0, 0));
  }
  closeCardMenu();
  renderLayout();
}

double OrdersView::windowWidth() const {
  const QWidget* top = window();
  return top ? top->width() : width();
}

void OrdersView::chooseColumns() {
  const QList<OrderField> fields = withHiddenColumns(ordersTableFields({}), hiddenColumns_);
  const QStringList keys = orderFieldKeys();
  columns_.clear();
  for (const qsizetype index : activeOrderFieldIndexes(fields, firstWidth_.value_or(windowWidth())))
    columns_.append({keys.value(index), fields[index].layout()});
  list_->viewport()->update();
}

QStringList OrdersView::activeColumnKeys() const {
  QStringList keys;
  for (const OrderColumnSlot& column : columns_) keys.append(column.key);
  return keys;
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
  sheetMotion_->stop();
  applySheetSize(size);
}

void OrdersView::applySheetSize(double size) {
  sheetSize_ = std::clamp(size, 0.0, 1.0);
  static_cast<OrdersFormSheet*>(sheet_)->showSize(sheetSize_);
  renderLayout();
}

void OrdersView::animateSheetTo(double size) {
  sheetFrom_ = sheetSize_;
  sheetTo_ = std::clamp(size, 0.0, 1.0);
  sheetMotion_->setValue(0);
  sheetMotion_->animateTo(1, kSheetDuration);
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
  if (!isWide_) animateSheetTo(closing ? 0 : 0.27);
  focusedOrder_ = closing ? OrderRef() : order;
  emit formOrderChanged(focusedOrder_);
  render();
}

bool OrdersView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && (pull_->handleViewportEvent(event) || swipe_->handleViewportEvent(event)))
    return true;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  const bool context = event->type() == QEvent::ContextMenu;
  if (watched != list_->viewport() || (!release && !context)) return QWidget::eventFilter(watched, event);
  const QPoint pos = release ? static_cast<QMouseEvent*>(event)->position().toPoint()
                             : static_cast<QContextMenuEvent*>(event)->pos();
  if (release && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
  const QModelIndex index = list_->indexAt(pos);
  const auto* item = index.data(RecordListModelBase::RecordRole).value<const OrderListItem*>();
  if (!item || !std::holds_alternative<order_list::OrderItem>(*item)) return false;
  const OrderRef order = std::get<order_list::OrderItem>(*item).order;
  if (!order || isCovered(*order)) return true;
  const QRect rowRect = list_->visualRect(index);
  if (context) {
    // The row's menu, as from its button at the end of the cells.
    showRowMenu(order, delegate_->partRect(rowRect, OrderCardPart::rowMenu, layoutDirection(), *order, list_->font()));
    return true;
  }
  const OrderCardHit hit = delegate_->partAt(rowRect, pos, layoutDirection(), *order, list_->font());
  switch (hit.part) {
    case OrderCardPart::checkbox: toggleSelection(order); break;
    case OrderCardPart::statusButton:
      showStatusMenu(order, list_->viewport()->mapToGlobal(hit.rect.bottomLeft()));
      break;
    case OrderCardPart::tagChip: editTag(order, hit.tag); break;
    case OrderCardPart::addTag: showTagMenu(order, hit.rect); break;
    case OrderCardPart::rowMenu: showRowMenu(order, hit.rect); break;
    case OrderCardPart::body: toggleFocus(order); break;
    case OrderCardPart::none: break;
  }
  return true;
}

const quelva::Store* OrdersView::heldStore() {
  refreshRowStore();
  return rowStore_ ? &*rowStore_ : nullptr;
}

OrderTagWriter& OrdersView::tagWriter() {
  if (!tagWriter_) tagWriter_ = std::make_unique<OrderTagWriter>(quelva::qv().orders());
  return *tagWriter_;
}

OrderTagInputs OrdersView::tagInputs() {
  OrderTagInputs inputs;
  inputs.writer = &tagWriter();
  inputs.store = [this] { return heldStore(); };
  inputs.signedInUserId = session_.signedInUserId;
  return inputs;
}

OrderRowActionInputs OrdersView::rowActionInputs() {
  OrderRowActionInputs inputs;
  inputs.orders = &quelva::qv().orders();
  inputs.http = &quelva::qv().client();
  inputs.launcher = session_.launcher ? session_.launcher : &systemUrlLauncher();
  inputs.clipboard = session_.clipboard ? session_.clipboard : &systemClipboard();
  inputs.apiHost = quelva::qv().client().baseUrl();
  inputs.store = [this] { return heldStore(); };
  inputs.editOrder = session_.editOrder;
  QPointer<OrdersView> self(this);
  // The carrier section: for an order sent to Ecotrack, its return-risk check.
  inputs.carrierSection = [self](const quelva::Order& order, std::function<void()> closeMenu) -> QList<QWidget*> {
    if (!self || !quelva::deliveryDataOf(order, QString::fromLatin1(quelva::carrier_names::kEcotrack))) return {};
    const QString text = ordersTexts().ordersView().returnRisk().returnRisk();
    auto* entry = new QPushButton(lineIcon(LineIcon::infoOutline, QColor(0xFF, 0x98, 0x00), 18), text);
    entry->setObjectName(QStringLiteral("returnRisk"));
    entry->setFlat(true);
    QObject::connect(entry, &QPushButton::clicked, self.data(), [self, order, closeMenu] {
      closeMenu();
      if (!self) return;
      QList<quelva::Order> selected;
      for (const OrderRef& ref : self->selectedOrders_) selected.append(*ref);
      // The store as it is now: an integration switched off since the menu
      // was built refuses the check.
      (void)checkReturnRisk(self.data(), order, selected, self->heldStore(), quelva::qv().client());
    });
    return {entry};
  };
  return inputs;
}

void OrdersView::closeCardMenu() {
  if (QWidget* menu = cardMenu_) {
    cardMenu_ = nullptr;
    menu->hide();
    menu->deleteLater();
  }
}

void OrdersView::placeCardMenu(QWidget* menu, MenuController& controller, const QRect& at) {
  closeCardMenu();
  cardMenu_ = menu;
  // The live button sits over the painted one while its menu is open; it
  // goes when the menu closes.
  menu->setGeometry(at);
  menu->show();
  QPointer<QWidget> shown(menu);
  connect(&controller, &MenuController::changed, this, [this, controller = &controller, shown] {
    if (!controller->isOpen() && shown && shown == cardMenu_) closeCardMenu();
  });
  controller.open();
}

void OrdersView::showRowMenu(const OrderRef& order, const QRect& at) {
  auto* menu = new OrderRowMenuButton(*order, OrderRowActions(this, rowActionInputs()), list_->viewport());
  menu->setObjectName(QStringLiteral("ordersRowMenu"));
  placeCardMenu(menu, menu->controller(), at);
}

void OrdersView::showTagMenu(const OrderRef& order, const QRect& at) {
  auto* menu = new AddCustomTagMenu(*order, storeCustomOrderTags(heldStore()), tagInputs(), windowWidth(), list_->viewport());
  menu->setObjectName(QStringLiteral("ordersTagMenu"));
  placeCardMenu(menu, menu->controller(), at);
}

void OrdersView::editTag(const OrderRef& order, int entry) {
  QList<quelva::CustomOrderTagHistory> entries;
  try {
    entries = quelva::customOrderTagHistories(*order);
  } catch (const std::exception&) {
    return;
  }
  if (entry < 0 || entry >= entries.size()) return;
  (void)editCustomOrderTagsHistories(this, *order, entries[entry].tag.name, tagInputs());
}

void OrdersView::showStatusMenu(const OrderRef& order, const QPoint& at) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto store = session_.currentStore ? session_.currentStore() : std::nullopt;
  QList<quelva::CustomStatusMapping> mappings;
  if (store && store->configs && store->configs->customStatusEnabled)
    for (const auto& mapping : store->configs->customStatusMappings)
      if (mapping.enabled) mappings.append(mapping);
  if (!mappings.isEmpty()) {
    for (const auto& mapping : mappings)
      menu->addAction(mapping.name, this, [this, held = *order, name = mapping.name] {
        bloc_.add(orders_event::Update{held.id, customStatusChangeUpdate(held, name)});
      });
  } else {
    using S = quelva::OrderStatus;
    for (const S status : {S::draft, S::pending, S::review, S::accepted, S::processing, S::completed, S::cancelled}) {
      QAction* action = menu->addAction(orderStatusText(status, ordersTexts()) + orderIntegrationSuffix(*order, status), this, [this, held = *order, status] {
        bloc_.add(orders_event::Update{held.id, statusChangeUpdate(held, status)});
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
