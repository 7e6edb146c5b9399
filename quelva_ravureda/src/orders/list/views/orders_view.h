#pragma once
// The orders screen of one store: its orders grouped by day as painted
// cards, loaded page by page from the orders holder, narrowed on the client
// by the filters, the search text and the confirmer rule, kept live by the
// store's orders channel; beside the list on wide windows (1400 px and
// more) the order form panel, on narrow ones a sheet from the bottom.
//
// Regions that other parts of the screen fill are slots: the status tabs,
// the filter bar (with the selection bar), the order form.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace transmit {
class Subscription;
}

namespace ravureda {

class OrdersBloc;
class OrderListDelegate;
template <typename T>
class RecordListModel;
using OrderListModel = RecordListModel<OrderListItem>;

// What the screen reads of the signed-in session and the stores holder.
struct OrdersSession {
  std::function<std::optional<quelva::Store>()> currentStore;
  std::function<std::optional<QString>()> signedInUserId;
};

class OrdersView final : public QWidget {
  Q_OBJECT

 public:
  OrdersView(OrdersBloc& bloc, OrdersSession session, QString storeId, QVariantMap query, QWidget* parent = nullptr);
  ~OrdersView() override;

  // The route's store changed under the same view.
  void setRouteStoreId(const QString& storeId);
  // The filter bar, menus and status tabs change the filters here; page 1
  // is loaded again.
  void updateFilters(OrderListFilters filters);
  [[nodiscard]] const OrderListFilters& filters() const { return filters_; }
  // The search box's text (the filter bar's).
  void setSearchText(const QString& text);
  void loadMore(qint64 page);
  void refresh();

  // ---- read by the screen's other regions ----
  [[nodiscard]] const std::optional<OrderList>& visibleOrders() const { return visibleOrders_; }
  [[nodiscard]] const QList<OrderRef>& selectedOrders() const { return selectedOrders_; }
  [[nodiscard]] const OrderRef& focusedOrder() const { return focusedOrder_; }
  [[nodiscard]] bool isWide() const { return isWide_; }
  [[nodiscard]] double sheetSize() const { return sheetSize_; }
  [[nodiscard]] OrderListModel& listModel() const { return *model_; }
  [[nodiscard]] QListView& listView() const { return *list_; }
  void toggleSelection(const OrderRef& order);
  void toggleFocus(const OrderRef& order);
  void setSheetSize(double size);

  // Slots for the regions other parts fill; each is an empty box until then.
  [[nodiscard]] QWidget& statusTabsSlot() const { return *tabsSlot_; }
  [[nodiscard]] QWidget& filterBarSlot() const { return *filterSlot_; }
  [[nodiscard]] QWidget& formPanelSlot() const { return *formPanel_; }
  [[nodiscard]] QWidget& formSheetSlot() const { return *sheet_; }
  // "Export orders" (also Ctrl+E): the filter row's menu lists it.
  [[nodiscard]] QAction* exportAction() const { return exportAction_; }

  // Client-side narrowing: the filters with the trimmed search text, then,
  // for a confirmer, only orders without a confirmer or confirmed by them.
  [[nodiscard]] static OrderList narrowOrders(const OrderList& orders, OrderListFilters filters, const QString& search,
                                              const std::optional<quelva::Store>& store,
                                              const std::optional<QString>& userId);

 signals:
  // The form is to show this order ("edit order X"), or a new one (null).
  void formOrderChanged(const ravureda::OrderRef& order);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render();
  void renderLayout();
  void scheduleLoad(qint64 page);
  void onScrolled();
  void startRealtime();
  void stopRealtime();
  void onRealtimeMessage(const quelva::Json& payload);
  void showStatusMenu(const OrderRef& order, const QPoint& at);
  [[nodiscard]] bool isCovered(const quelva::Order& order) const;

  OrdersBloc& bloc_;
  OrdersSession session_;
  QString routeStoreId_;
  OrderListFilters filters_;
  QString searchText_;
  std::optional<OrderList> visibleOrders_;
  QList<OrderRef> selectedOrders_;
  OrderRef focusedOrder_;
  bool isWide_ = false;
  double sheetSize_ = 0;
  std::optional<qint64> lastLoadMoreAtMs_;
  std::shared_ptr<transmit::Subscription> channel_;
  QMetaObject::Connection channelListener_;
  // The rows the list shows are synced once per turn of the event loop.
  bool syncScheduled_ = false;

  std::unique_ptr<OrderListModel> model_;
  std::unique_ptr<OrderListDelegate> delegate_;
  QWidget* main_ = nullptr;
  QWidget* tabsSlot_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QWidget* filterSlot_ = nullptr;
  QListView* list_ = nullptr;
  QWidget* tail_ = nullptr;
  QPushButton* loadMore_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptyLine_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* divider_ = nullptr;
  QWidget* formPanel_ = nullptr;
  QWidget* sheet_ = nullptr;
  QToolButton* addButton_ = nullptr;
  QAction* exportAction_ = nullptr;
};

}  // namespace ravureda
