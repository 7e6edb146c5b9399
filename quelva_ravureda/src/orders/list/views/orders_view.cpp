#include "quelva_ravureda/src/orders/list/views/orders_view.h"

#include "quelva/integrations/delivery/dispatch_ledger.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/filters/orders_filter_row.h"
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/views/order_card_list_view.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_mark.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/table/orders_table_fields.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/filter_faces.h"
#include "quelva_ravureda/src/widgets/floating_button.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/pull_to_refresh.h"
#include "quelva_ravureda/src/orders/list/views/order_swipe_row.h"
#include "quelva_ravureda/src/orders/list/views/orders_card_menus.h"
#include "quelva_ravureda/src/orders/list/views/orders_form_sheet.h"
#include "quelva_ravureda/src/orders/list/views/orders_list_feed.h"
#include "quelva_ravureda/src/orders/list/views/orders_list_tail.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/orders_bulk_dialogs.h"
#include "quelva_ravureda/src/orders/list/views/orders_link_actions.h"
#include "quelva_ravureda/src/orders/list/views/orders_selection_bar.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

QString statusChangedForOrdersText(qint64 count) {
  const AppLocale locale = LocaleSettings::instance().currentLocale();
  return countedText(locale, LocaleSettings::instance().currentTranslations().ordersView().ui().statusChangedForOrders(),
                     count, formatInteger(locale, count));
}

namespace {

constexpr int kWideFrom = 1400;
constexpr int kFormPanelWidth = 400;

const Translations& ordersTexts() { return LocaleSettings::instance().currentTranslations(); }

// A region that another part of the screen fills: an empty box until then.
QWidget* ordersSlot(const char* name, int margin, QWidget* parent) {
  auto* slot = new QWidget(parent);
  slot->setObjectName(QString::fromLatin1(name));
  slot->setLayout(new QHBoxLayout);
  slot->layout()->setContentsMargins(margin * 2, margin, margin * 2, margin);
  return slot;
}

}  // namespace

OrdersView::OrdersView(OrdersBloc& bloc, OrdersSession session, QString storeId, QVariantMap query, QWidget* parent)
    : QWidget(parent), bloc_(bloc), session_(std::move(session)), model_(makeOrderListModel()) {
  setObjectName(QStringLiteral("OrdersView"));
  ledger_ = &quelva::DispatchLedger::current();
  // A damaged send journal is told once, when the orders show, or when it
  // becomes damaged while they do; every send asks first from then on.
  connect(ledger_, &quelva::DispatchLedger::damagedChanged, this, &OrdersView::tellDamagedJournal);
  QMetaObject::invokeMethod(this, &OrdersView::tellDamagedJournal, Qt::QueuedConnection);
  delegate_ = std::make_unique<OrderListDelegate>(rowContext());
  effects_ = std::make_unique<RecordListEffects>();
  feed_ = std::make_unique<OrdersListFeed>(*model_, *effects_, [this]() -> const std::optional<OrderList>& {
    return bloc_.state().visible;
  });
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
  tabsSlot_ = ordersSlot("ordersStatusTabsSlot", 0, main_);
  progress_ = new QProgressBar(main_);
  progress_->setObjectName(QStringLiteral("ordersProgress"));
  progress_->setTextVisible(false);
  progress_->setFixedHeight(2);
  filterSlot_ = ordersSlot("ordersFilterBarSlot", 4, main_);
  filterSlot_->setMinimumHeight(48);
  auto* faces = new FilterFaces(filterSlot_);
  faces->setObjectName(QStringLiteral("ordersFilterFaces"));
  filterFaces_ = faces;
  filterSlot_->layout()->addWidget(faces);
  setUpList();
  tail_ = new OrdersListTail(main_);
  connect(tail_, &OrdersListTail::loadMoreRequested, this, &OrdersView::loadMore);
  column->addWidget(tabsSlot_);
  column->addWidget(progress_);
  column->addLayout(filterRowWithColumnChooser());
  column->addWidget(list_, 1);
  column->addWidget(tail_);
  outer->addWidget(main_, 1);
  setUpFormRegions(*outer);

  connect(&bloc_, &OrdersBloc::stateChanged, this, &OrdersView::render);
  exportAction_ = new QAction(this);
  exportAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  exportAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(exportAction_);
  connect(exportAction_, &QAction::triggered, this, [this] { showExportOrdersDialog(this, bloc_); });
  onLanguageChange(this, [this] {
    feed_->relabel();
    render();
    // The cards' texts have other widths: the rows are measured again,
    // unless every card has room for them as it stands.
    if (!delegate_->keepsHeightsInTexts()) emit delegate_->sizeHintChanged({});
    list_->viewport()->update();
  });
  // The route's presets; the holder's first load reads them.
  bloc_.setViewer({session_.currentStore, session_.signedInUserId});
  bloc_.add(orders_event::SetFilters{ordersRouteFilters(query)});
  installOrderFilterRegions(*tabsSlot_, *faces, bloc_, session_, [this] { exportAction_->trigger(); });
  // While orders are selected the selection bar stands in for the filter
  // bar, in its place and at its height.
  selectionBar_ = new OrdersSelectionBar(bloc_, session_.currentStore, session_.signedInUserId,
                                         launcherOrNative(session_.launcher), faces);
  filterFaces_->setSelectionFace(selectionBar_);
  // A change of the store (its statuses, tags, members) redraws the cards
  // and may change the confirmer rule.
  if (session_.watchStores) {
    session_.watchStores(this, [this] {
      refreshRowStore();
      bloc_.viewerChanged();
      list_->viewport()->update();
    });
  }
  setRouteStoreId(storeId);
  // The swipe's "Assign": that one order, whatever is selected.
  connect(this, &OrdersView::assignRequested, this, [this](const OrderRef& order) {
    showAssignDialog(window(), bloc_, session_.currentStore ? session_.currentStore() : std::nullopt, order);
  });
  // Ecotrack's statuses, when the store syncs them by itself.
  bloc_.add(orders_event::SyncOrders{false});
  render();
}

OrderRowContext OrdersView::rowContext() {
  OrderRowContext rows;
  rows.texts = []() -> const Translations& { return ordersTexts(); };
  rows.store = [this]() -> const quelva::Store* { return rowStore_ ? &*rowStore_ : nullptr; };
  rows.signedInUserId = [this]() -> std::optional<QString> {
    return session_.signedInUserId ? session_.signedInUserId() : std::nullopt;
  };
  rows.searchText = [this] { return bloc_.state().search; };
  rows.columns = [this] { return columns_; };
  rows.windowWidth = [this] { return windowWidth(); };
  rows.firstWidth = [this] { return columnsWidth_.value_or(windowWidth()); };
  rows.isSelected = [this](const QString& id) {
    const OrderList& selected = bloc_.state().selected;
    return std::any_of(selected.begin(), selected.end(), [&](const OrderRef& o) { return o->id == id; });
  };
  rows.isFocused = [this](const QString& id) { return focusedOrder_ && focusedOrder_->id == id; };
  rows.isCovered = [this](const quelva::Order& order) { return bloc_.isCovered(order); };
  rows.listWidth = [this] { return list_ ? list_->viewport()->width() : 0; };
  rows.dispatchStanding = [this](const QString& id) {
    return ledger_ ? ledger_->standing(id) : quelva::DispatchStanding::clear;
  };
  return rows;
}

void OrdersView::setUpList() {
  list_ = new OrderCardListView(main_);
  list_->setObjectName(QStringLiteral("ordersList"));
  list_->setModel(model_.get());
  delegate_->installOn(list_);
  // Separators are lower than cards.
  list_->setUniformItemSizes(false);
  // The cards' control lines wrap within the width: a new width, new heights.
  list_->setResizeMode(QListView::Adjust);
  // One pass: the delegate measures each order once per width and keeps
  // its height, so laying out every row is a look-up per row; batches
  // would repaint the list between them, once per 200 rows.
  list_->setLayoutMode(QListView::SinglePass);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->viewport()->installEventFilter(this);
  setUpSwipeRow();
  pull_ = std::make_unique<PullToRefresh>(*list_);
  connect(pull_.get(), &PullToRefresh::refreshRequested, this, &OrdersView::pullToRefresh);
  delegate_->setMotionSources(effects_.get(), swipe_.get());
  connect(effects_.get(), &RecordListEffects::rowLeft, this, [this](const QString& key) { model_->removeById(key); });
  connect(effects_.get(), &RecordListEffects::frame, this, [this] {
    // Rows that grow or shrink move the rows below them: the list lays its
    // (at most a hundred) rows out again.
    emit delegate_->sizeHintChanged({});
    list_->viewport()->update();
  });
  // A list of rows of their own heights lays every row out again for a new
  // height: only a changed row that changed its height asks for it, and a
  // change of many rows at once (the texts again).
  connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    if (from.row() != to.row() || delegate_->rowHeightChanged(from)) emit delegate_->sizeHintChanged(from);
  });
  followDispatchLedger();
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &OrdersView::onScrolled);
  // A card's menu hangs from its row: it goes when the row moves away.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { menus_->closeCardMenu(); });
}

void OrdersView::followDispatchLedger() {
  // The row's text (keyboard search, screen readers) says what the card's
  // mark shows: the customer, then the ledger's word on the send.
  model_->setDisplayText([this](const OrderListItem& item) {
    if (const auto* separator = std::get_if<order_list::DateSeparatorItem>(&item)) return separator->label;
    const OrderRef& order = std::get<order_list::OrderItem>(item).order;
    if (!order) return QString();
    const QString name = order->customerName.value_or(order->id);
    const auto standing = ledger_ ? dispatchMarkOf(*order, ledger_->standing(order->id)) : std::nullopt;
    return standing ? name + QStringLiteral(", ") + dispatchMarkText(*standing, ordersTexts()) : name;
  });
  if (!ledger_) return;
  connect(ledger_, &quelva::DispatchLedger::changed, this, [this](const QString& orderId) {
    const int row = model_->rowOfId(orderId);
    if (row < 0) return;
    const auto* entry = std::get_if<order_list::OrderItem>(&model_->recordAt(row));
    if (!entry) return;
    // The mark widens the status button, which may wrap the control line:
    // the row is measured again (its height kept to compare), and the list
    // laid out only when the height changed.
    entry->measuredGeneration = 0;
    const QModelIndex index = model_->index(row, 0);
    if (delegate_->rowHeightChanged(index)) emit delegate_->sizeHintChanged(index);
    list_->update(index);
  });
}

QHBoxLayout* OrdersView::filterRowWithColumnChooser() {
  auto* filterRow = new QHBoxLayout;
  filterRow->setContentsMargins(0, 0, 0, 0);
  filterRow->addWidget(filterSlot_, 1);
  if (!session_.preferences) return filterRow;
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
  return filterRow;
}

QCoro::Task<void> OrdersView::focusWhenAllowed(OrderRef next, std::optional<double> sheetTo) {
  if (askingFormChange_) co_return;
  QPointer<OrdersView> self(this);
  if (formChangeCheck_) {
    askingFormChange_ = true;
    QCoro::Task<bool> asking = formChangeCheck_(next);
    const bool allowed = co_await std::move(asking);
    if (!self) co_return;
    askingFormChange_ = false;
    if (!allowed) co_return;
  }
  if (sheetTo && !isWide_) animateSheetTo(*sheetTo);
  focusedOrder_ = std::move(next);
  emit formOrderChanged(focusedOrder_);
  render();
  list_->viewport()->update();
}

void OrdersView::setUpFormRegions(QHBoxLayout& outer) {
  divider_ = new QFrame(this);
  static_cast<QFrame*>(divider_)->setFrameShape(QFrame::VLine);
  formPanel_ = new QWidget(this);
  formPanel_->setObjectName(QStringLiteral("ordersFormPanel"));
  formPanel_->setFixedWidth(kFormPanelWidth);
  formPanel_->setLayout(new QVBoxLayout);
  outer.addWidget(divider_);
  outer.addWidget(formPanel_);
  sheet_ = new OrdersFormSheet(this);
  sheet_->hide();
  connect(sheet_, &OrdersFormSheet::sizeChanged, this, &OrdersView::renderLayout);
  connect(sheet_, &OrdersFormSheet::toggleRequested, this,
          [this] { animateSheetTo(sheetSize() >= OrdersFormSheet::kExpandedFrom ? 0 : 1); });
  connect(sheet_, &OrdersFormSheet::closeRequested, this, [this] { focusWhenAllowed(OrderRef(), 0.0); });
  connect(sheet_, &OrdersFormSheet::gripDragged, this, [this](int y) {
    if (height() > 0) setSheetSize(static_cast<double>(height() - y) / height());
  });
  addButton_ = new QToolButton(this);
  addButton_->setObjectName(QStringLiteral("ordersAddButton"));
  addButton_->setFixedSize(56, 56);
  // A raised round button in the theme's container colour, not the toolkit's grey square.
  bindTheme(addButton_, [button = addButton_] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; background: %1; color: %2;"
                                         " font-size: 26px; }")
                              .arg(cssColor(scheme.primaryContainer), cssColor(scheme.onPrimaryContainer)));
  });
  connect(addButton_, &QToolButton::clicked, this, [this] {
    // The panel is always shown on wide windows; the sheet opens in full.
    focusWhenAllowed(focusedOrder_, 1.0);
  });
  // Over the main area's end corner, beside the form panel of wide windows;
  // scrolled to the end, the last card's row menu stays above it (a bar
  // under the list, "Load More" or a failed page, counts as far as it goes).
  addPlace_ = new FloatingButton(*addButton_, *main_, 16);
  addPlace_->setList(list_, roomAsViewportMargin(*list_));
}

OrdersView::~OrdersView() { menus_->closeCardMenu(); }

QWidget* OrdersView::cardMenu() const { return menus_->cardMenu(); }

const quelva::Store* OrdersView::heldStore() {
  refreshRowStore();
  return rowStore_ ? &*rowStore_ : nullptr;
}

void OrdersView::setRouteStoreId(const QString& storeId) {
  if (storeId.isEmpty() || storeId == routeStoreId_) return;
  routeStoreId_ = storeId;
  focusedOrder_.reset();
  bloc_.add(orders_event::Open{storeId, session_.heldCounts ? session_.heldCounts(storeId) : std::nullopt});
}

void OrdersView::updateFilters(OrderListFilters filters) { bloc_.add(orders_event::SetFilters{std::move(filters)}); }
const OrderListFilters& OrdersView::filters() const { return bloc_.state().filters; }
void OrdersView::setSearchText(const QString& text) { bloc_.add(orders_event::SetSearch{text}); }
const std::optional<OrderList>& OrdersView::visibleOrders() const { return bloc_.state().visible; }
const QList<OrderRef>& OrdersView::selectedOrders() const { return bloc_.state().selected; }
void OrdersView::refresh() { bloc_.add(orders_event::Refresh{}); }
void OrdersView::loadMore() { bloc_.add(orders_event::LoadMore{}); }

void OrdersView::pullToRefresh() {
  refresh();
  // The next sync fills the list anew, as on its first load.
  if (visibleOrders()) feed_->restart();
}

void OrdersView::onScrolled() {
  const QScrollBar* bar = list_->verticalScrollBar();
  if (bar->maximum() > 0 && bar->value() >= 0.9 * bar->maximum()) bloc_.add(orders_event::ReachedEnd{});
}

void OrdersView::refreshRowStore() {
  std::optional<quelva::Store> store = session_.currentStore ? session_.currentStore() : std::nullopt;
  // The cards' statuses and tags come from the store: measured again.
  const bool changed = store != rowStore_;
  if (changed) delegate_->forgetRowHeights();
  rowStore_ = std::move(store);
  if (changed) emit delegate_->sizeHintChanged({});
}

void OrdersView::render() {
  refreshRowStore();
  const OrdersState& state = bloc_.state();
  const Translations& texts = ordersTexts();
  feed_->follow(state);
  const bool loadingNow = state.status == FetchStatus::loading;
  progress_->setRange(0, loadingNow ? 0 : 1);
  progress_->setValue(loadingNow ? 0 : 1);
  tail_->render(state);
  // An empty list gives its page to the message, which stands in the middle.
  list_->setVisible(!tail_->showsEmpty());
  static_cast<QBoxLayout*>(main_->layout())->setStretchFactor(tail_, tail_->showsEmpty() ? 1 : 0);
  if (state.notice.serial > noticeShown_) showNotice(state.notice);
  addButton_->setToolTip(texts.ordersView().ui().addOrder());
  exportAction_->setText(texts.ordersView().ui().exportOrders());
  addButton_->setText(focusedOrder_ ? QStringLiteral("✎") : QStringLiteral("+"));
  // Changed rows repaint themselves; the selection marks are painted on
  // every card, so only a change of the selection repaints them all. A
  // selected order changed (each echo of a bulk change) keeps the marks.
  if (!state.selected.isSharedWith(paintedSelection_)) {
    if (!sameMembers(state.selected, paintedSelection_)) list_->viewport()->update();
    paintedSelection_ = state.selected;
    showSelectionBar(!state.selected.isEmpty());
    emit selectionChanged(state.selected.size());
  }
}

bool OrdersView::sameMembers(const OrderList& a, const OrderList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && (!a[i] || !b[i] || a[i]->id != b[i]->id)) return false;
  return true;
}

void OrdersView::showSelectionBar(bool shown) {
  if (!selectionBar_) return;
  filterFaces_->showSelection(shown);
  if (shown) selectionBar_->render();
}

void OrdersView::setUpSwipeRow() {
  menus_ = std::make_unique<OrdersCardMenus>(bloc_, session_, *list_, this, [this] { return heldStore(); });
  const OrderSwipeHandlers handlers = menus_->swipeHandlers([this](const OrderRef& order) { emit assignRequested(order); });
  swipe_ = std::make_unique<OrderSwipeRow>(
      *list_, [handlers](const quelva::Order& order, OrderSwipeSide side) { return orderSwipeActions(order, side, handlers); });
  connect(swipe_.get(), &OrderSwipeRow::moved, list_->viewport(), qOverload<>(&QWidget::update));
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, swipe_.get(), &OrderSwipeRow::close);
}

void OrdersView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The add button and the sheet stand at the end side of the list.
  if (event->type() == QEvent::LayoutDirectionChange && sheet_ && addButton_) renderLayout();
}

void OrdersView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The columns are those of the window's width now: a window made narrow
  // drops the wide ones, made wide again brings them back, as a screen
  // opened at that width shows them.
  if (width() > 0 && columnsWidth_ != windowWidth()) {
    columnsWidth_ = windowWidth();
    chooseColumns();
  }
  // Narrow cards carry the cart and the total under the tile: taller rows.
  const bool narrow = windowWidth() < 500;
  if (narrow != wasNarrow_) {
    wasNarrow_ = narrow;
    if (model_->rowCount() > 0) emit delegate_->sizeHintChanged(model_->index(0, 0));
  }
  menus_->closeCardMenu();
  renderLayout();
}

void OrdersView::chooseColumns() {
  const QList<OrderField> fields = withHiddenColumns(ordersTableFields({}), hiddenColumns_);
  const QStringList keys = orderFieldKeys();
  columns_.clear();
  for (const qsizetype index : activeOrderFieldIndexes(fields, columnsWidth_.value_or(windowWidth())))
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
  const int sheetHeight = static_cast<int>(height() * sheetSize());
  const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - sheetWidth;
  sheet_->setGeometry(x, height() - sheetHeight, sheetWidth, sheetHeight);
  sheet_->setVisible(!isWide_ && sheetHeight > 0);
  if (sheet_->isVisible()) sheet_->raise();
  // The open sheet holds the form and its own buttons: the add button would
  // cover its save button and fields.
  addButton_->setVisible(!sheet_->isVisible());
  addPlace_->place();
}

QWidget& OrdersView::formSheetSlot() const { return *sheet_; }
double OrdersView::sheetSize() const { return sheet_->size(); }
void OrdersView::setSheetSize(double size) { sheet_->setSize(size); }
void OrdersView::animateSheetTo(double size) { sheet_->animateTo(size); }

void OrdersView::toggleSelection(const OrderRef& order) { bloc_.add(orders_event::ToggleSelection{order}); }

void OrdersView::tellDamagedJournal() {
  if (ledger_ && ledger_->takeDamageNotice()) SnackbarContextX::showErrorSnackBar(this, dispatchJournalDamagedText());
}

void OrdersView::showNotice(const OrdersNotice& notice) {
  noticeShown_ = notice.serial;
  const auto& view = ordersTexts().ordersView();
  using Kind = OrdersNotice::Kind;
  switch (notice.kind) {
    case Kind::statusChanged: SnackbarContextX::showSuccessSnackBar(this, notice.statusName); break;
    case Kind::statusChangeFailed:
      SnackbarContextX::showErrorSnackBar(this, view.listNotices().statusChangeFailed(errorText(notice.error)));
      break;
    case Kind::selectedStatusChanged:
      SnackbarContextX::showSuccessSnackBar(this, statusChangedForOrdersText(notice.count));
      break;
    case Kind::selectedStatusFailed: SnackbarContextX::showErrorSnackBar(this, errorText(notice.error)); break;
    case Kind::synced: SnackbarContextX::showSuccessSnackBar(this, view.ui().syncedWithEcotrack()); break;
    case Kind::syncFailed:
      SnackbarContextX::showErrorSnackBar(this, view.listNotices().syncFailed(errorText(notice.error)));
      break;
    case Kind::zimouSent:
      SnackbarContextX::showSuccessSnackBar(this, view.deliveryServices().orderSent());
      // The parcel exists but the mark that stops a second send is missing.
      if (notice.error)
        SnackbarContextX::showErrorSnackBar(this, view.dialogs().zimou().markFailed(errorText(notice.error)));
      break;
    case Kind::zimouSendFailed:
      // A send of unknown outcome, or one the journal held back, says so in
      // the journal's words; a refusal gives its text.
      if (const std::optional<QString> held = dispatchFailureText(notice.error))
        SnackbarContextX::showErrorSnackBar(this, *held);
      else
        SnackbarContextX::showErrorSnackBar(
            this, fillTextMarkers(view.deliveryServices().errorWithMessage(), {{u"error", errorText(notice.error)}}));
      break;
    case Kind::zimouAlreadySent: SnackbarContextX::showErrorSnackBar(this, view.dialogs().zimou().alreadySent()); break;
    case Kind::none: break;
    default: {
      bool isError = false;
      QString text = linkNoticeText(notice, &isError);
      if (text.isEmpty()) text = bulkNoticeText(notice, &isError);
      if (text.isEmpty()) break;
      if (isError)
        SnackbarContextX::showErrorSnackBar(this, text);
      else
        SnackbarContextX::showSuccessSnackBar(this, text);
      break;
    }
  }
}

void OrdersView::toggleFocus(const OrderRef& order) {
  // A focused order that changed since is opened again, not closed.
  const bool closing = focusedOrder_ && *focusedOrder_ == *order;
  focusWhenAllowed(closing ? OrderRef() : order, closing ? 0.0 : 0.27);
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
  return menus_->handleCardEvent(pos, context, *delegate_, [this](const OrderRef& order) { toggleSelection(order); },
                                 [this](const OrderRef& order) { toggleFocus(order); });
}

}  // namespace ravureda

#include "moc_orders_view.cpp"
