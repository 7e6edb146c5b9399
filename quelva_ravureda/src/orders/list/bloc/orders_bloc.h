#pragma once
// The holder of the orders screen: one store's orders loaded page by page
// with the screen's filters, the search text and selection, the store's
// order changes (realtime, the order form), and the requests sent from the
// cards: status and custom status, tags, the return-risk check.
//
// Ordering:
// - Loads are latest-wins: a load started while another runs (a filter or
//   search change during a page load) cancels the older one, whose reply is
//   never shown.
// - An order created anywhere in the program (the order form, the point of
//   sale) through the orders repository is listed as soon as the platform
//   has answered its create; the realtime echo then changes it where it
//   stands (orders are keyed by id), never listing it twice.
// - Add, edit and delete change the list as they arrive (inside add()), on
//   the state of that moment, and never supersede a running load: a
//   realtime event during a page load must not cost the page. So do the
//   filter, search and selection events; a filter change then loads page 1.
// - A search narrows the loaded orders at once; once the typing pauses it
//   asks the platform for page 1 with the text, whose total the counts
//   show, and further pages continue that search. A cleared search asks
//   for the list without it. The text is trimmed once, as it comes
//   (ordersSearchText); nothing reads it otherwise.
// - One model of the list: the query (the filters with the kept search
//   text), the orders the platform gave for it, newest first, and its
//   total. The loaded orders are always the first ones of the platform's
//   set for the query, at their places; every count shown (the tabs, "All",
//   the badge, "N selected") is read from this state. Every change of one
//   order (realtime, the order form, a status change or bulk action here)
//   goes through putOrder or deleteOrder, which keep that rule: an order
//   that leaves the query leaves the list, the selection and the total; one
//   that enters it takes its place by creation time when that place is among
//   the pages read, and is left to a later page otherwise.
// - Paging by position: the API pages by number over the set as it stands
//   when asked. "Load More" asks for the page holding the first order not
//   held (the orders held, unreadable ones included, are the set's first
//   ones), and when part of that page was held already, the page after it
//   too, so that a press brings at least a page and the next one starts on
//   a page's edge. Reloading the pages read would cost a request per page
//   read for each change; the position costs nothing and stays right as
//   long as every change reaches the list, which the realtime channel does.
// - The tabs' counts are the store's orders by status (the summary's
//   figures): read when the store opens, moved by each change of an order
//   whose state before it is known (a held one, or one seen leaving), and
//   read again after every change once no read runs; a read is taken only
//   when no change came while it ran. The total, whose change the list
//   cannot tell for an order changed on a page not read yet, is read again
//   the same way in that case alone.
// - One question decides where a changed order goes, inOrdersQuery (the
//   filters with the search): the rows show the orders it keeps, and a
//   change of one order moves the total only when its answer changes.
// - Changes over a page's reply: a page is the set as it stood when the
//   platform made it, and a change made meanwhile may reach the list (by
//   realtime, or as the answer of a change made here) before that reply,
//   which then holds the order as it was, or an order deleted since. So
//   every change that comes while a load is out is applied as it comes and
//   noted, and once the reply is in the list the noted changes are applied
//   over it again, in the order they came: the newer state wins. A change
//   applied again moves only the rows: the counts and the total, which the
//   reply cannot tell with or without it, are read again from the platform.
//   A load started later asks after those changes and drops the notes of
//   the one it replaces. Loads are the only replies that set more than one
//   order (the counts' read sets figures only, under its own rule above).
// - The newer state of one order wins: a put older by its updatedAt than the
//   copy held or seen (the answer of a change here overtaken by another
//   client's change, whose message came first; a reply's copy made after a
//   noted change) leaves that copy. A state without its time is taken.
// - Bursts (the echoes of a bulk change: hundreds of realtime messages in
//   one chunk, which the stream hands on in slices of half a frame): every
//   change of one order is applied as it comes, and one that moves no row
//   (an order changed where it stands, or one not shown) goes through a
//   burst's turn (setStateInBurst): the first of a turn is emitted at once,
//   the later ones of that turn become the state at once and are emitted
//   once, together, as the turn ends, through the window's one queue of
//   slices (timing/turn_slices.h), with every row they changed in rowChanges.
//   So the screen, its tabs and its counts render at most once per event of
//   a burst, never once per message. A change that moves rows (an order
//   added or gone) emits what its turn held first, then itself.
// - Status changes run beside the loads and are not cancelled by them; they
//   leave the list's fetch status alone, so paging goes on, and end in a
//   notice (the new status, or the failure).
//
// A failed load keeps the orders on display with the status "error" and
// keeps the failure and its page for Retry (LoadMore): a passing network
// failure does not blank the merchant's list. Orders of a page that do not
// read are left out and counted.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_event.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/orders/risk/return_risk_scoring.h"
#include "timing/clock.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace quelva {
class Actions;
class HttpClient;
class OrderRepository;
class Realtime;
class StoreRepository;
class StoreOrderEvents;
struct Order;
struct OrderChange;
struct OrderListQuery;
struct Store;
}  // namespace quelva

namespace ravureda {

class OrderTagWriter;

// The list request of one load, built from the typed filters: the search
// text over the filters' own, sorted by creation time, newest first, with
// no page size of its own.
[[nodiscard]] quelva::OrderListQuery ordersListQuery(const orders_event::Load& load);

// The filters a route presets: "status", "deliveryService", "shippingState",
// "shippingCity" and "source"; an unknown status or carrier is no filter.
[[nodiscard]] OrderListFilters ordersRouteFilters(const QVariantMap& query);

// The search text as the holder keeps it (OrdersState::search): the box's
// text trimmed, here and nowhere else. The narrowing of the loaded orders
// and the platform's request both read the kept text as it stands, so the
// rows a search shows at once are those the platform then gives.
[[nodiscard]] QString ordersSearchText(const QString& typed);

// Whether `order` belongs to the list the platform is asked for: the
// filters (tab included) with the kept search text as "q". The platform's
// total counts exactly these; the rows are these under the confirmer rule.
// A change of one order moves the total only when this answer changes.
[[nodiscard]] bool inOrdersQuery(const quelva::Order& order, const OrderListFilters& filters, const QString& search);

// Client-side narrowing: the orders of the query (the filters with the kept
// search text), then, with a confirmer, only orders without a confirmer or
// confirmed by them.
[[nodiscard]] OrderList narrowOrders(const OrderList& orders, OrderListFilters filters, const QString& search,
                                     const std::optional<QString>& confirmer);
// The same, reading the search texts of `keys` (made to follow `orders`),
// with those of the orders kept, row by row, put in `keptKeys`.
[[nodiscard]] OrderList narrowOrders(const OrderList& orders, OrderListFilters filters, const QString& search,
                                     const std::optional<QString>& confirmer, OrderSearchKeys& keys,
                                     OrderSearchKeys& keptKeys);

// The signed-in member when the store gives them the confirmer role.
[[nodiscard]] std::optional<QString> storeConfirmer(const std::optional<quelva::Store>& store,
                                                    const std::optional<QString>& userId);

// The body of the form-less Zimou Express send: the customer's first and
// last word (`noName` and an empty last name without a name), the wilaya
// code as a number (16 when there is none), the item lines' count.
[[nodiscard]] quelva::Json zimouDirectSendBody(const quelva::Order& order, const QString& noName);

// Who looks at the screen: read again whenever viewerChanged() is called.
struct OrdersViewer {
  std::function<std::optional<quelva::Store>()> currentStore;
  std::function<std::optional<QString>()> signedInUserId;
};

// Where the holder sends its requests; each one left null is the platform
// client's.
struct OrdersServices {
  quelva::OrderRepository* repository = nullptr;
  quelva::HttpClient* http = nullptr;
  // The client for hosts other than the platform (Noest's own API).
  quelva::HttpClient* plainHttp = nullptr;
  quelva::Realtime* realtime = nullptr;
  // The store's order counts.
  quelva::StoreRepository* stores = nullptr;
};

class OrdersBloc final : public Bloc<OrdersState, OrdersEvent> {
  Q_OBJECT

 public:
  explicit OrdersBloc(OrdersServices services = {}, QObject* parent = nullptr);
  ~OrdersBloc() override;

  void setViewer(OrdersViewer viewer);
  // The store or the signed-in member changed: the confirmer rule again.
  void viewerChanged();
  [[nodiscard]] bool isCovered(const quelva::Order& order) const;

  // ---- what the card menus, the export and the tag editors send through ----
  [[nodiscard]] quelva::OrderRepository& repository() const;
  [[nodiscard]] quelva::HttpClient& http() const;
  [[nodiscard]] quelva::HttpClient& plainHttp() const;
  // The platform's actions (the pixel events) over http().
  [[nodiscard]] quelva::Actions actions() const;
  // The address of the Noest label of one order, made without a request;
  // empty without the store's Noest settings or the order's tracking.
  [[nodiscard]] QUrl noestLabelUrl(const quelva::Order& order, const quelva::Store& store) const;
  // Runs the tag edits of one order one after another.
  [[nodiscard]] OrderTagWriter& tagWriter();
  // The return-risk request of the store's Ecotrack integration.
  [[nodiscard]] EcotrackScoring returnRiskScoring(const QString& storeId) const;
  // The address of one document holding the labels of these Ecotrack
  // trackings (empty ones left out, the others in their order); a reply
  // without a text "url" fails like any other failure.
  [[nodiscard]] QCoro::Task<QString> ecotrackLabelsUrl(QString storeId, QStringList trackings) const;
  // The label of one sent order: Ecotrack's address for its tracking, or
  // the first per-parcel file (A6) of ZR Express or Maystro for
  // `trackingNumber`; an empty address when the carrier made no file. A
  // store without the carrier's settings fails.
  [[nodiscard]] QCoro::Task<QUrl> carrierLabelUrl(quelva::Order order, QString service, QString trackingNumber) const;
  // One ZR Express file holding the labels of these tracking numbers.
  [[nodiscard]] QCoro::Task<QUrl> zrexpressLabelsUrl(QStringList trackingNumbers) const;
  // The store's order changes; null before Open.
  [[nodiscard]] quelva::StoreOrderEvents* orderEvents() const { return events_.get(); }
  // No load, status change or read of the counts runs, and none waits.
  [[nodiscard]] bool idle() const;
  // How many of the loaded orders have their search texts made.
  [[nodiscard]] qsizetype searchTextsMade() const { return orderKeys_.size(); }

 protected:
  QCoro::Task<void> handle(OrdersEvent event, Run run) override;
  bool admit(const OrdersEvent& event) override;

 private:
  // `continued`: the page after a part page, read in the same load.
  QCoro::Task<void> onLoad(orders_event::Load load, Run run, bool continued = false);
  QCoro::Task<void> onUpdate(orders_event::Update update, QString statusName, Run guard);
  QCoro::Task<void> onSelectedStatus(quelva::OrderStatus status, Run guard);
  QCoro::Task<void> onSync(bool force, Run guard);
  // The actions of orders_bloc_actions.cpp.
  QCoro::Task<void> onCancelLink(OrderRef order, QString service, Run guard);
  QCoro::Task<void> onCancelSelectedLinks(QString service, Run guard);
  QCoro::Task<void> onDeleteSelected(Run guard);
  // `single`: that order alone, the selection untouched; null: the selection.
  QCoro::Task<void> onAssign(OrderRef single, QString memberId, Run guard);
  QCoro::Task<void> onDispatch(quelva::OrdersDispatchStrategy strategy, Run guard);
  QCoro::Task<void> onPixelEvents(orders_event::SendSelectedPixelEvents send, Run guard);
  QCoro::Task<void> onSendToZimou(OrderRef order, QString noName, Run guard);
  [[nodiscard]] std::optional<quelva::Store> currentStore() const;
  [[nodiscard]] quelva::StoreRepository& stores() const;
  // The page that holds the first order of the query not held.
  [[nodiscard]] qint64 nextPage() const;
  // The counts (and, with `total`, the query's total) read again once no
  // read runs; see the header.
  void readCountsAgain(bool total = false);
  QCoro::Task<void> readCounts(Run guard);
  // Where `order` stands among the loaded ones by creation time, newest
  // first; -1 when beyond the pages read.
  [[nodiscard]] qsizetype placeAmongLoaded(const quelva::Order& order) const;
  // The store's counts after `before` (null: not known) became `after`
  // (null: deleted); false when they cannot tell.
  static bool countChange(OrdersState& next, const OrderRef& before, const OrderRef& after);
  static void followPaging(OrdersState& next);
  void clearSelection(const Run& run);
  void notify(const Run& run, OrdersNotice notice);
  // Every change of one order, wherever it was made (realtime, the order
  // form, a status change here), goes through these two: the order replaces
  // those of its id in place, or comes first when the list has none (put),
  // or leaves the list (delete, with its last state when the change gives
  // it); the rows show it when it belongs to the query (inOrdersQuery) under
  // the confirmer rule, and the total moves by one only when it enters or
  // leaves the query. A put older than the copy held or seen is dropped;
  // while a load is out both note the change (applyOverReply).
  void putOrder(const OrderRef& order);
  // A change that moves no row, set in a burst's turn (see the header).
  void setStateInBurst(OrdersState next);
  // Emits the state its turn held, if any.
  void releaseHeldState();
  void deleteOrder(const QString& orderId, const OrderRef& last = nullptr);
  // The changes noted while the load that has just put its reply in the
  // list was out, applied over it again (see the header).
  void applyOverReply();
  // The search text the total counts for: the one the last page 1 was
  // asked with (the box's may be ahead of it until the platform answers).
  [[nodiscard]] QString countedSearch() const;
  // Whether the order belonged to the query (with `search`) before the
  // change: as the list holds it (`held`); one the list does not hold was
  // outside it when the pages read cover the query (no further page, or it
  // is newer than their last order), and is taken as it is now (`order`)
  // otherwise, since it may stand on a page not read yet.
  [[nodiscard]] bool heldInQuery(const OrderRef& held, const quelva::Order& order, const QString& search) const;
  static void countQueryChange(OrdersState& next, bool wasInQuery, bool inQuery);
  void onOrderChange(const quelva::OrderChange& change);
  void openStore(const QString& storeId, std::optional<quelva::StoreOrdersSummary> counts);
  // Page 1 asks with the search box's text; a later page continues the
  // search that page 1 was asked with, so the pages are one list.
  void requestLoad(qint64 page);
  // The typing paused: page 1 of the text, unless that was asked for last.
  void searchSettled();
  // Makes the loaded orders' search texts a part per turn of the event
  // loop, once the search box has had the focus or a search runs; a search
  // reads them once they are made for every order.
  void prepareSearchKeys();
  // Sets `next` with its visible orders made again.
  void publish(const Run& run, OrdersState next);
  [[nodiscard]] std::optional<QString> confirmer() const;

  OrdersServices services_;
  OrdersViewer viewer_;
  // The confirmer rule the visible orders were narrowed with.
  std::optional<QString> visibleConfirmer_;
  // A search typed on, each text holding the one before, over the same
  // orders, filters and confirmer: the lists its shorter texts showed, so
  // that taking a character back shows its list again without reading
  // every order. Any other change drops them.
  struct NarrowedSearch {
    QString search;
    OrderList visible;
    OrderSearchKeys keys;
  };
  QList<NarrowedSearch> narrowedFrom_;
  OrderList narrowedOrders_;
  // The search texts of the loaded orders and of the visible ones, made at
  // the first search and kept in step with the lists from then on.
  OrderSearchKeys orderKeys_;
  OrderSearchKeys visibleKeys_;
  // The search box has had the focus in this visit: the search texts of
  // each list loaded are made ahead.
  bool searchFocused_ = false;
  bool preparingKeys_ = false;
  // The search text the last page 1 was asked with; none: without.
  std::optional<QString> pagedSearch_;
  timing::Timer searchPause_;
  // When the last page asked for by a scroll to the end was asked for.
  std::optional<timing::SteadyTime> lastEndLoadAt_;
  std::unique_ptr<OrderTagWriter> tagWriter_;
  // Orders sent to Zimou without a form in this visit: the list learns of
  // their mark only through realtime, and a press before that must not
  // create a second parcel.
  QSet<QString> zimouSent_;
  // The last state of orders seen but not held (those that left the list,
  // those on pages not read): a change of one of them is known.
  QHash<QString, OrderRef> known_;
  // The changes of one order that came while the running load was out
  // (put: the order; delete: none); none while no load is out.
  struct ChangeDuringLoad {
    QString orderId;
    OrderRef order;
  };
  std::optional<QList<ChangeDuringLoad>> duringLoad_;
  // Applying them again: the rows move, the counts do not.
  bool overReply_ = false;
  // Changes of one order applied; a read of the counts is taken only when
  // none came while it ran.
  quint64 changes_ = 0;
  bool countsReading_ = false;
  bool countsAgain_ = false;
  bool totalAgain_ = false;
  // Status changes running; changeRuns() counts one until its end.
  int changing_ = 0;
  [[nodiscard]] std::shared_ptr<void> changeRuns();
  // A burst's turn is open (its end queued), and a state set in it waits.
  bool burstTurn_ = false;
  bool stateHeld_ = false;
  std::shared_ptr<quelva::StoreOrderEvents> events_;
  QMetaObject::Connection eventsListener_;
  QMetaObject::Connection createdListener_;
};

}  // namespace ravureda
