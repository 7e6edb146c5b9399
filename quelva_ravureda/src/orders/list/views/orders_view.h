#pragma once
// The orders screen of one store: the orders holder's visible orders grouped
// by day as painted cards; beside the list on wide windows (1400 px and
// more) the order form panel, on narrow ones a sheet from the bottom. The
// holder owns the orders, filters, search, selection, the store's order
// changes and every request; the view turns clicks into its events.
//
// Regions that other parts of the screen fill are slots: the status tabs,
// the filter bar (with the selection bar), the order form.

#include "quelva/stores/store.h"
#include "quelva/stores/store_summary.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"
#include "quelva_ravureda/src/orders/list/views/order_card_geometry.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QHBoxLayout;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quelva {
struct CustomOrderTag;
class DispatchLedger;
}

namespace ravureda {

class FloatingButton;

class FilterFaces;
class OrdersBloc;
class OrdersCardMenus;
class OrdersListTail;
class OrdersSelectionBar;
class OrderListDelegate;
struct OrderRowContext;
class OrdersFormSheet;
class OrdersListFeed;
class RecordListEffects;
class PullToRefresh;
class OrderSwipeRow;
class UrlLauncher;
class PreferencesStore;
template <typename T>
class RecordListModel;
using OrderListModel = RecordListModel<OrderListItem>;

class ClipboardService;

// What the screen reads of the signed-in session and the stores holder.
struct OrdersSession {
  std::function<std::optional<quelva::Store>()> currentStore;
  std::function<std::optional<QString>()> signedInUserId;
  // Where calls, messages and web pages open and what the copies go to;
  // none: the desktop's own.
  UrlLauncher* launcher = nullptr;
  ClipboardService* clipboard = nullptr;
  // Keeps the merchant's column choice and saved filters; none: the columns
  // follow the width alone, there is no column chooser, and saved filters
  // last as long as the screen.
  PreferencesStore* preferences = nullptr;
  // Goes to the order's edit page (the orders path + "/" + the id).
  std::function<void(const QString& orderId)> editOrder;
  // The store's counts by status the stores holder holds for that store
  // (read by its summary), or none.
  std::function<std::optional<quelva::StoreOrdersSummary>(const QString& storeId)> heldCounts;
  // Calls `changed` whenever the stores holder's state changes, while
  // `context` lives; none: the screen reads the holder only as it redraws.
  std::function<void(QObject* context, std::function<void()> changed)> watchStores;
  // Leaves the screen (the status tabs' back button).
  std::function<void()> back;
  // Asks for a product (the product quick filter); none: that filter
  // offers nothing to choose from.
  std::function<void(QWidget* context, std::function<void(const quelva::Product&)> chosen)> pickProduct;
  // The store settings' dialogs of the tag menu: a new store tag, and the
  // deletion of a store tag; none: the menu offers neither.
  std::function<void(QWidget* context)> addNewTag;
  std::function<void(QWidget* context, const quelva::CustomOrderTag& tag)> deleteStoreTag;
};

// The snack bar's text once the status of `count` selected orders has been
// changed, in the interface language and its grammar of counts.
[[nodiscard]] QString statusChangedForOrdersText(qint64 count);

class OrdersView final : public QWidget {
  Q_OBJECT

 public:
  OrdersView(OrdersBloc& bloc, OrdersSession session, QString storeId, QVariantMap query, QWidget* parent = nullptr);
  ~OrdersView() override;

  // The route's store changed under the same view.
  void setRouteStoreId(const QString& storeId);
  // Shortcuts to the holder's events (the filter bar and tests send them).
  void updateFilters(OrderListFilters filters);
  [[nodiscard]] const OrderListFilters& filters() const;
  void setSearchText(const QString& text);
  void loadMore();
  void refresh();
  // Pull to refresh: page 1 again, and the rows shown start over as a new
  // list (their entrance plays again); the pull ends at once.
  void pullToRefresh();

  // ---- read by the screen's other regions ----
  [[nodiscard]] const std::optional<OrderList>& visibleOrders() const;
  [[nodiscard]] const QList<OrderRef>& selectedOrders() const;
  [[nodiscard]] const OrderRef& focusedOrder() const { return focusedOrder_; }
  [[nodiscard]] bool isWide() const { return isWide_; }
  [[nodiscard]] double sheetSize() const;
  [[nodiscard]] OrderListModel& listModel() const { return *model_; }
  [[nodiscard]] QListView& listView() const { return *list_; }
  [[nodiscard]] const OrderListDelegate& delegate() const { return *delegate_; }
  [[nodiscard]] OrderListDelegate& delegate() { return *delegate_; }
  // The row menu or tag menu opened from a card; null when none is open.
  [[nodiscard]] QWidget* cardMenu() const;
  // The keys of the data columns each row shows, in order.
  [[nodiscard]] QStringList activeColumnKeys() const;
  [[nodiscard]] const RecordListEffects& listEffects() const { return *effects_; }
  [[nodiscard]] OrderSwipeRow& swipeRow() const { return *swipe_; }
  [[nodiscard]] OrdersSelectionBar& selectionBar() const { return *selectionBar_; }
  void toggleSelection(const OrderRef& order);
  // Focuses `order` (the press on its card), or closes its form when it is
  // the focused one; past the form change check.
  void toggleFocus(const OrderRef& order);
  // At once; animateSheetTo moves it there in 300 ms, easing in and out.
  void setSheetSize(double size);
  void animateSheetTo(double size);

  // Slots for the regions other parts fill; each is an empty box until then.
  [[nodiscard]] QWidget& statusTabsSlot() const { return *tabsSlot_; }
  [[nodiscard]] QWidget& filterBarSlot() const { return *filterSlot_; }
  [[nodiscard]] QWidget& formPanelSlot() const { return *formPanel_; }
  [[nodiscard]] QWidget& formSheetSlot() const;
  // Asked before the form is to show `next` (another order, a new one, or
  // the same again) in place of what it shows: the card's press, the sheet's
  // close, the add button all go through it; true lets the change happen.
  // The form's host asks the editor's question there when the change would
  // drop an edited form. A change asked for while one is being asked is
  // dropped.
  using FormChangeCheck = std::function<QCoro::Task<bool>(const OrderRef& next)>;
  void setFormChangeCheck(FormChangeCheck check) { formChangeCheck_ = std::move(check); }
  // "Export orders" (also Ctrl+E): the filter row's menu lists it.
  [[nodiscard]] QAction* exportAction() const { return exportAction_; }

 signals:
  // The form is to show this order ("edit order X"), or a new one (null).
  void formOrderChanged(const ravureda::OrderRef& order);
  // The swipe row's "Assign": the assignment of this one order.
  void assignRequested(const ravureda::OrderRef& order);
  // The holder's selection changed; `count` orders are selected now.
  void selectionChanged(qsizetype count);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The one way the form's order changes: asks formChangeCheck_, then moves
  // the narrow window's sheet to `sheetTo` (when given), focuses `next` and
  // tells the form.
  QCoro::Task<void> focusWhenAllowed(OrderRef next, std::optional<double> sheetTo);
  FormChangeCheck formChangeCheck_;
  bool askingFormChange_ = false;
  // The constructor's parts: what the cards read of the screen, the list,
  // the filter bar's row and the form's panel and sheet with the add button.
  [[nodiscard]] OrderRowContext rowContext();
  void setUpList();
  // A change of the dispatch ledger's word on an order measures and
  // repaints that order's row alone.
  void followDispatchLedger();
  [[nodiscard]] QHBoxLayout* filterRowWithColumnChooser();
  void setUpFormRegions(QHBoxLayout& outer);
  void render();
  void refreshRowStore();
  void setUpSwipeRow();
  // The selection bar in place of the filter bar's row, or the row again.
  void showSelectionBar(bool shown);
  void renderLayout();
  void onScrolled();
  // The holder's notice, once per serial, as a snack bar.
  void showNotice(const OrdersNotice& notice);
  // The damaged send journal, told once.
  void tellDamagedJournal();
  // The active columns, once the window's width is known, and again when
  // the merchant changes the column choice.
  void chooseColumns();
  [[nodiscard]] const quelva::Store* heldStore();
  [[nodiscard]] double windowWidth() const {
    const QWidget* top = window();
    return top ? top->width() : width();
  }

  OrdersBloc& bloc_;
  OrdersSession session_;
  QString routeStoreId_;
  OrderRef focusedOrder_;
  quint64 noticeShown_ = 0;
  bool isWide_ = false;
  // The selection the cards were last painted with.
  OrderList paintedSelection_;
  // The same orders in the same places, by id (a newer copy of one counts
  // as the same).
  [[nodiscard]] static bool sameMembers(const OrderList& a, const OrderList& b);
  // The store the cards are drawn and measured with, read again at every
  // redraw, whenever the stores holder changes and when a row menu opens
  // (the menus take it by pointer).
  std::optional<quelva::Store> rowStore_;
  // The window width the columns were chosen for.
  std::optional<double> columnsWidth_;
  QStringList hiddenColumns_;
  QList<OrderColumnSlot> columns_;
  bool wasNarrow_ = false;

  // The platform client's ledger of carrier sends, whose marks the cards show.
  QPointer<quelva::DispatchLedger> ledger_;
  std::unique_ptr<OrderListModel> model_;
  std::unique_ptr<OrderListDelegate> delegate_;
  std::unique_ptr<RecordListEffects> effects_;
  std::unique_ptr<OrdersListFeed> feed_;
  std::unique_ptr<OrderSwipeRow> swipe_;
  std::unique_ptr<OrdersCardMenus> menus_;
  std::unique_ptr<PullToRefresh> pull_;
  QWidget* main_ = nullptr;
  QWidget* tabsSlot_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QWidget* filterSlot_ = nullptr;
  // The filter row and the selection bar, one shown at a time in one place
  // as tall as the taller of them: ticking the first order or unticking the
  // last moves nothing under them.
  FilterFaces* filterFaces_ = nullptr;
  OrdersSelectionBar* selectionBar_ = nullptr;
  QListView* list_ = nullptr;
  OrdersListTail* tail_ = nullptr;
  QWidget* divider_ = nullptr;
  QWidget* formPanel_ = nullptr;
  OrdersFormSheet* sheet_ = nullptr;
  QToolButton* addButton_ = nullptr;
  // Stands the add button in the main area's bottom end corner and keeps
  // the list's room for it.
  FloatingButton* addPlace_ = nullptr;
  QAction* exportAction_ = nullptr;
};

}  // namespace ravureda
