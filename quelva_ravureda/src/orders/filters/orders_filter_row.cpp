#include "quelva_ravureda/src/orders/filters/orders_filter_row.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/widgets/filter/pinned_filters_service.h"
#include "quelva_ravureda/src/widgets/filter/saved_filters_store.h"
#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/orders_smart_filter_bar.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_pickers.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <array>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace ravureda {

namespace {

// Room for the whole search hint in every language.
constexpr double kOrdersSearchWidest = 260;

const Translations& filterRowTexts() { return LocaleSettings::instance().currentTranslations(); }

// The builder fields of the orders screen, in the current language.
QList<FilterFieldConfig> orderFilterBuilderFields() {
  const auto& b = filterRowTexts().ordersView().filterBuilder();
  const auto& fields = b.fields();
  const auto& s = b.statusOptions();
  const auto& d = b.deliveryStatusOptions();
  const auto& p = b.paymentStatusOptions();
  const auto& o = b.sourceOptions();
  const QColor tint = currentTheme().colorScheme.primary;
  const auto icon = [&](LineIcon glyph) { return lineIcon(glyph, tint, UiScale::instance().px(16)); };
  const auto field = [&](const char* key, const QString& label, LineIcon glyph, FilterFieldType type,
                         QList<FilterFieldOption> options = {}) {
    FilterFieldConfig config;
    config.field = QString::fromLatin1(key);
    config.label = label;
    config.icon = icon(glyph);
    config.type = type;
    if (!options.isEmpty()) config.options = std::move(options);
    return config;
  };
  const auto option = [](const char* value, const QString& label) { return FilterFieldOption{QString::fromLatin1(value), label}; };
  using T = FilterFieldType;
  return {
      field("status", fields.status(), LineIcon::check, T::select,
            {option("draft", s.draft()), option("pending", s.pending()), option("accepted", s.accepted()),
             option("rejected", s.rejected()), option("cancelled", s.cancelled()), option("returned", s.returned())}),
      field("delivery_status", fields.deliveryStatus(), LineIcon::download, T::select,
            {option("pending", d.pending()), option("shipped", d.shipped()), option("delivered", d.delivered()),
             option("returned", d.returned())}),
      field("payment_status", fields.paymentStatus(), LineIcon::lock, T::select,
            {option("unpaid", p.unpaid()), option("paid", p.paid()), option("refunded", p.refunded())}),
      field("custom_status", fields.customStatus(), LineIcon::edit, T::text),
      field("customer_name", fields.customerName(), LineIcon::infoOutline, T::text),
      field("customer_phone", fields.customerPhone(), LineIcon::infoOutline, T::text),
      field("customer_email", fields.customerEmail(), LineIcon::infoOutline, T::text),
      field("shipping_state", fields.shippingState(), LineIcon::store, T::text),
      field("shipping_city", fields.shippingCity(), LineIcon::store, T::text),
      field("source", fields.source(), LineIcon::feedback, T::select,
            {option("meta", o.meta()), option("instagram", o.instagram()), option("youtube", o.youtube()),
             option("google", o.google()), option("tiktok", o.tiktok()), option("direct", o.direct())}),
      field("total", fields.total(), LineIcon::file, T::number),
      field("created_at", fields.createdAt(), LineIcon::calendar, T::date),
      field("updated_at", fields.updatedAt(), LineIcon::calendar, T::date),
  };
}

}  // namespace

OrdersFilterRow::OrdersFilterRow(OrdersFilterRowServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("ordersFilterRow"));
  const UiScale& scale = UiScale::instance();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(4));

  bar_ = new OrdersSmartFilterBar({}, PinnedFiltersService(preferences()), this);
  row->addWidget(bar_, 1);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("ordersSearch"));
  search_->setMaximumWidth(scale.px(kOrdersSearchWidest));
  search_->setFixedHeight(scale.px(38));
  QAction* searchMark = search_->addAction(QIcon(), QLineEdit::LeadingPosition);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (services_.onSearchChanged) services_.onSearchChanged(text);
  });
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::returnPressed, this, [this] {
    if (services_.onSearchSubmitted) services_.onSearchSubmitted();
  });
  row->addWidget(search_);

  searchButton_ = new QToolButton(this);
  searchButton_->setObjectName(QStringLiteral("ordersSearchButton"));
  searchButton_->setAutoRaise(true);
  connect(searchButton_, &QToolButton::clicked, this, [this] { setSearchOpen(true); });
  row->addWidget(searchButton_);

  searchClose_ = new QToolButton(this);
  searchClose_->setObjectName(QStringLiteral("ordersSearchClose"));
  searchClose_->setAutoRaise(true);
  connect(searchClose_, &QToolButton::clicked, this, [this] { setSearchOpen(false); });
  row->addWidget(searchClose_);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("ordersRowMenu"));
  menuButton_ = new QToolButton(this);
  menuButton_->setObjectName(QStringLiteral("ordersRowMenuButton"));
  menuButton_->setAutoRaise(true);
  menuButton_->setMenu(menu_);
  menuButton_->setPopupMode(QToolButton::InstantPopup);
  row->addWidget(menuButton_);
  syncingLogo_ = new QuelvaAnimatedLogo(this);
  syncingLogo_->setFixedSize(scale.size(16, 16));
  row->addWidget(syncingLogo_);

  // The icons are drawn in the theme's colour of the moment.
  bindTheme(this, [this, searchMark] {
    const QColor ink = currentTheme().colorScheme.onSurface;
    const UiScale& scale = UiScale::instance();
    searchMark->setIcon(lineIcon(LineIcon::search, ink, scale.px(16)));
    searchButton_->setIcon(lineIcon(LineIcon::search, ink, scale.px(20)));
    searchClose_->setIcon(lineIcon(LineIcon::close, ink, scale.px(18)));
    menuButton_->setIcon(lineIcon(LineIcon::moreVertical, ink, scale.px(20)));
  });
  // The chips and the builder's field icons too.
  onThemeChanged(this, [this] { renderRow(); });
  onLanguageChange(this, [this] { renderRow(); });
  renderRow();
}

OrdersFilterRow::~OrdersFilterRow() = default;

PreferencesStore& OrdersFilterRow::preferences() {
  if (services_.preferences) return *services_.preferences;
  if (!privatePreferences_) {
    privateDir_ = std::make_unique<QTemporaryDir>();
    privatePreferences_ = std::make_unique<PreferencesStore>(privateDir_->filePath(QStringLiteral("orders_filters.ini")));
  }
  return *privatePreferences_;
}

void OrdersFilterRow::setState(OrdersFilterRowState state) {
  // The holder reports every load; rebuilding the chips then would close a
  // menu the merchant has open.
  if (state == state_) return;
  OrdersFilterRowState countsOnly = state_;
  countsOnly.visibleCount = state.visibleCount;
  countsOnly.selectedCount = state.selectedCount;
  const bool onlyCounts = countsOnly == state;
  state_ = std::move(state);
  // A search keystroke changes the count alone: the chips and menus stay.
  if (onlyCounts) return bar_->setCounts(state_.visibleCount, state_.selectedCount);
  renderRow();
}

void OrdersFilterRow::loadSavedFilters() {
  try {
    setSavedFilters(ravureda::loadSavedFilters(preferences(), filter_preferences::kOrdersSavedFilters, nullptr));
  } catch (const std::exception&) {
    // Preferences that cannot be read leave the list as it was.
  }
}

void OrdersFilterRow::setSavedFilters(const QList<SavedFilter>& filters) {
  savedFilters_ = filters;
  pushBarParams();
}

void OrdersFilterRow::applySavedFilter(const SavedFilter& filter, bool activate) {
  OrderListFilters next = state_.filters;
  if (activate)
    next.savedFilter = filter;
  else if (next.savedFilter && next.savedFilter->id() == filter.id())
    next.savedFilter.reset();
  else
    return;
  if (services_.onFiltersChanged) services_.onFiltersChanged(next);
}

void OrdersFilterRow::setSearchOpen(bool open) {
  if (open == searchOpen_) return;
  searchOpen_ = open;
  if (!open && !search_->text().isEmpty()) {
    search_->clear();
    if (services_.onSearchSubmitted) services_.onSearchSubmitted();
  }
  renderRow();
  if (open) search_->setFocus();
}

void OrdersFilterRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = width() < UiScale::instance().px(kOrdersFilterRowNarrowBelow);
  if (narrow == narrow_) return;
  narrow_ = narrow;
  renderRow();
}

void OrdersFilterRow::renderRow() {
  const Translations& texts = filterRowTexts();
  const UiScale& scale = UiScale::instance();
  search_->setPlaceholderText(texts.ordersView().ui().searchHint());
  search_->setToolTip(texts.app().dashboard().sections().orders().searchOrders());
  searchButton_->setToolTip(texts.app().dashboard().sections().orders().searchOrders());
  menuButton_->setToolTip(texts.app().general().more());
  const bool fieldShown = !narrow_ || searchOpen_;
  search_->setVisible(fieldShown);
  search_->setMaximumWidth(narrow_ ? QWIDGETSIZE_MAX : scale.px(kOrdersSearchWidest));
  searchButton_->setVisible(narrow_ && !searchOpen_);
  searchClose_->setVisible(narrow_ && searchOpen_);
  bar_->setVisible(!(narrow_ && searchOpen_));
  menuButton_->setVisible(!state_.syncing);
  syncingLogo_->setVisible(state_.syncing);

  menu_->clear();
  const auto& ui = texts.ordersView().ui();
  QAction* sync = menu_->addAction(ui.syncOrders(), this, [this] {
    if (services_.onSync) services_.onSync();
  });
  sync->setObjectName(QStringLiteral("ordersSyncAction"));
  QAction* exportAction = menu_->addAction(ui.exportOrders(), this, [this] {
    if (services_.onExport) services_.onExport(this);
  });
  exportAction->setObjectName(QStringLiteral("ordersExportAction"));
  pushBarParams();
}

void OrdersFilterRow::pushBarParams() {
  OrdersSmartFilterBarParams params;
  params.filters = state_.filters;
  params.store = state_.store;
  params.onFiltersChanged = [this](const OrderListFilters& next) {
    if (services_.onFiltersChanged) services_.onFiltersChanged(next);
  };
  params.chooseProduct = services_.chooseProduct;
  params.savedFilters = savedFilters_;
  params.activeSavedFilterId = state_.filters.savedFilter ? std::optional<QString>(state_.filters.savedFilter->id()) : std::nullopt;
  params.onSavedFiltersChanged = [this](const QList<SavedFilter>& filters) {
    savedFilters_ = filters;
    // A failed write keeps the list in memory as it is (the store logs it).
    storeSavedFilters(preferences(), filter_preferences::kOrdersSavedFilters, savedFilters_);
    // A removed saved filter stops applying.
    if (state_.filters.savedFilter &&
        std::none_of(filters.begin(), filters.end(), [&](const SavedFilter& f) { return f.id() == state_.filters.savedFilter->id(); }))
      applySavedFilter(*state_.filters.savedFilter, false);
    QTimer::singleShot(0, this, [this] { pushBarParams(); });
  };
  params.onSavedFilterToggled = [this](const SavedFilter& filter, bool activate) { applySavedFilter(filter, activate); };
  params.itemCount = state_.visibleCount;
  params.selectedCount = state_.selectedCount;
  params.onSelectionChanged = services_.onSelectAll;
  params.filterFields = orderFilterBuilderFields();
  bar_->setParams(std::move(params));
}

std::function<void(QWidget*, std::function<void(const quelva::Product&)>)> orderProductChooser(
    std::shared_ptr<PickerStores> stores, quelva::ProductRepository* products) {
  return [stores, products](QWidget* context, std::function<void(const quelva::Product&)> chosen) {
    [](QPointer<QWidget> context, std::shared_ptr<PickerStores> stores, quelva::ProductRepository* products,
       std::function<void(const quelva::Product&)> chosen) -> QCoro::Task<void> {
      std::optional<quelva::Product> product;
      try {
        const RecordPickerServices services{stores.get(), products, nullptr};
        auto pending = showProductPicker(context, services);
        product = co_await std::move(pending);
      } catch (const std::exception&) {
        // The picker reports its own failures; the filters stay as they are.
        co_return;
      }
      if (context && product && chosen) chosen(*product);
    }(context, stores, products, std::move(chosen));
  };
}

namespace {

// What the status tabs were last built from: the tabs are widgets built
// anew, so a state change that leaves them as they are (a realtime change of
// one order) must not rebuild them and move the list under them.
struct OrderTabsShown {
  OrderListFilters filters;
  std::optional<quelva::Store> store;
  // The summary's counts.
  std::optional<std::array<qint64, 8>> counts;
  std::optional<qint64> total;
};

bool sameOrderTabs(const OrderTabsShown& a, const OrderTabsShown& b) {
  return a.filters == b.filters && a.store == b.store && a.counts == b.counts && a.total == b.total;
}

}  // namespace

bool OrdersFilterRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::FocusIn && services_.onSearchFocused) services_.onSearchFocused();
  return QWidget::eventFilter(watched, event);
}

void installOrderFilterRegions(QWidget& tabsSlot, QWidget& filterSlot, OrdersBloc& bloc, const OrdersSession& session,
                               std::function<void()> exportOrders) {
  QPointer<OrdersBloc> holder(&bloc);
  auto* tabs = new OrdersStatusTabBar(&tabsSlot);
  tabsSlot.layout()->addWidget(tabs);

  OrdersFilterRowServices services;
  services.onFiltersChanged = [holder](const OrderListFilters& next) {
    if (holder) holder->add(orders_event::SetFilters{next});
  };
  services.onSearchChanged = [holder](const QString& text) {
    if (holder) holder->add(orders_event::SetSearch{text});
  };
  services.onSearchFocused = [holder] {
    if (holder) holder->add(orders_event::PrepareSearch{});
  };
  services.onSearchSubmitted = [holder] {
    if (holder) holder->add(orders_event::Refresh{});
  };
  services.onSelectAll = [holder](bool all) {
    if (holder) holder->add(orders_event::SelectAll{all});
  };
  // Until the list syncs with the delivery companies, "Sync Orders" loads it
  // again and says so.
  services.onSync = [holder] {
    if (holder) holder->add(orders_event::SyncOrders{true});
  };
  services.onExport = [exportOrders](QWidget*) {
    if (exportOrders) exportOrders();
  };
  services.preferences = session.preferences;
  services.chooseProduct = session.pickProduct;
  auto* row = new OrdersFilterRow(std::move(services), &filterSlot);
  filterSlot.layout()->addWidget(row);
  // Read after this turn, without holding up the screen's start.
  QTimer::singleShot(0, row, [row] { row->loadSavedFilters(); });

  auto shown = std::make_shared<std::optional<OrderTabsShown>>();
  const auto render = [holder, tabs, row, session, shown] {
    if (!holder) return;
    const OrdersState& held = holder->state();
    const auto store = session.currentStore ? session.currentStore() : std::nullopt;
    OrdersStatusTabsInput input;
    input.filters = held.filters;
    input.store = store;
    // Every count from the list's holder: the tabs count the store's orders
    // by status as it keeps them. "All" counts the list while no tab
    // narrows it, and the store's orders while one does.
    if (held.counts) {
      input.summary.emplace();
      input.summary->orders = *held.counts;
    }
    const bool byStatus = held.filters.status || held.filters.customStatus;
    if (!byStatus)
      input.total = held.total;
    else if (held.counts)
      input.total = held.counts->total;
    input.onChange = [holder](const OrderListFilters& next) {
      if (holder) holder->add(orders_event::SetFilters{next});
    };
    input.onBack = session.back;
    std::optional<std::array<qint64, 8>> counts;
    if (const auto& o = input.summary; o)
      counts = std::array<qint64, 8>{o->orders.total,      o->orders.draft,    o->orders.pending,   o->orders.review,
                                     o->orders.processing, o->orders.accepted, o->orders.completed, o->orders.cancelled};
    OrderTabsShown now{input.filters, input.store, counts, input.total};
    if (!*shown || !sameOrderTabs(**shown, now)) {
      *shown = std::move(now);
      tabs->setInput(std::move(input));
    }
    OrdersFilterRowState state;
    state.filters = held.filters;
    state.store = store;
    if (held.visible) state.visibleCount = int(held.visible->size());
    state.selectedCount = int(held.selected.size());
    state.syncing = held.syncing;
    row->setState(std::move(state));
  };
  QObject::connect(&bloc, &OrdersBloc::stateChanged, row, render);
  // The store's custom statuses come from the stores holder.
  if (session.watchStores) session.watchStores(row, render);
  render();
}

}  // namespace ravureda

#include "moc_orders_filter_row.cpp"
