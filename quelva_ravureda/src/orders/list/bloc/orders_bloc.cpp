#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/core/worker_task.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"
#include "quelva/orders/order_repository.h"
#include "quelva/realtime/order_events.h"
#include "quelva/realtime/realtime.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "timing/turn_slices.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace ravureda {

using quelva::Json;
using quelva::Order;

namespace {

constexpr std::chrono::milliseconds kOrdersEndLoadPause{1500};
// A pause in the typing this long sends the search to the platform: a word
// typed asks once, not once a letter.
constexpr std::chrono::milliseconds kOrdersSearchPause{400};

// Orders whose search texts are made in one turn of the event loop ahead
// of a search: a few milliseconds.
constexpr qsizetype kSearchKeysPerTurn = 2000;

// Orders in one reply that are made shared on a worker.
constexpr qsizetype kLargeOrderPage = 1000;

// Where each order stands in a holder's loaded and visible lists, for the
// realtime changes of one order: a child of the holder, made at its first
// change of one order.
class OrdersBlocPositions final : public QObject {
 public:
  using QObject::QObject;
  OrderPositions orders;
  OrderPositions visible;
  // The selection, held so that its storage is not taken by another list
  // while indexed.
  OrderList selectedList;
  OrderPositions selected;
  // The next publish narrows the loaded orders whole: one of them changed
  // in the list's own storage, and may belong to the visible ones now.
  bool ordersChangedInPlace = false;

  static OrdersBlocPositions& of(QObject& holder) {
    for (QObject* child : holder.children())
      if (auto* positions = dynamic_cast<OrdersBlocPositions*>(child)) return *positions;
    return *new OrdersBlocPositions(&holder);
  }
};

void forgetOrdersBlocPositions(OrdersBlocPositions& positions, const OrdersState& now, const OrdersState& next) {
  // A list made anew may take the storage of the one it replaces.
  if (!next.orders || !now.orders || !next.orders->isSharedWith(*now.orders)) positions.orders.clear();
  if (!next.visible || !now.visible || !next.visible->isSharedWith(*now.visible)) positions.visible.clear();
}

// Puts `order` at `at` of the list's own storage, without the copy a
// write through the list would make while the storage is shared: every list
// sharing it (the earlier states, the rows the screen shows) holds the new
// order from now on. For an order replaced by one of the same id only, so
// that no holder of the storage finds its orders moved.
void replaceInPlace(const OrderList& list, qsizetype at, const OrderRef& order) {
  Q_ASSERT(at >= 0 && at < list.size() && list.at(at) && order && list.at(at)->id == order->id);
  const_cast<OrderRef&>(list.constData()[at]) = order;
}

Json ordersQueryTextList(const QStringList& texts) {
  Json out = Json::array();
  for (const QString& text : texts) out.append(text);
  return out;
}

}  // namespace

quelva::OrderListQuery ordersListQuery(const orders_event::Load& load) {
  const OrderListFilters& filters = load.filters;
  quelva::OrderListQuery query;
  query.page = load.page;
  query.storeId = load.storeId;
  if (filters.status) query.status = QList<quelva::OrderStatus>{*filters.status};
  // The platform reads the bounds in UTC.
  if (filters.createdAfter) query.createdAfter = filters.createdAfter->toUtc();
  if (filters.createdBefore) query.createdBefore = filters.createdBefore->toUtc();
  query.q = load.q ? load.q : filters.q;
  if (filters.member) query.confirmer = filters.member->userId;
  query.shippingState = filters.shippingState;
  query.shippingCity = filters.shippingCity;
  if (!filters.tags.isEmpty())
    query.tags = filters.tags;
  else if (filters.tag)
    query.tags = QStringList{filters.tag->name};
  if (filters.product) query.products = QStringList{filters.product->id};
  if (filters.deliveryService) query.deliveryService = quelva::enumText(*filters.deliveryService);
  query.deliveryStatus = filters.deliveryStatus;
  query.paymentStatus = filters.paymentStatus;

  Json extra = Json::object();
  // Several sources go out as a list; the typed query holds one text only.
  // Put first among the extras, a list lands where the single source would.
  if (!filters.sources.isEmpty())
    extra.set(QStringLiteral("source"), ordersQueryTextList(filters.sources));
  else
    query.source = filters.source;
  extra.set(QStringLiteral("orderBy[column]"), QStringLiteral("created_at"));
  extra.set(QStringLiteral("orderBy[direction]"), QStringLiteral("desc"));
  if (filters.customStatus) extra.set(QStringLiteral("customStatus"), *filters.customStatus);
  if (filters.savedFilter) extra.set(QStringLiteral("filterator"), filters.savedFilter->queryText());
  query.params = std::move(extra);
  return query;
}

OrderListFilters ordersRouteFilters(const QVariantMap& query) {
  const auto text = [&](const char* key) -> std::optional<QString> {
    const QVariant value = query.value(QString::fromLatin1(key));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
  };
  OrderListFilters presets;
  if (const auto status = text("status")) presets.status = quelva::enumFromText<quelva::OrderStatus>(*status);
  if (const auto service = text("deliveryService"))
    presets.deliveryService = quelva::enumFromText<DeliveryServiceFilter>(*service);
  presets.shippingState = text("shippingState");
  presets.shippingCity = text("shippingCity");
  presets.source = text("source");
  return presets;
}

std::optional<QString> storeConfirmer(const std::optional<quelva::Store>& store, const std::optional<QString>& userId) {
  if (!userId || !store) return std::nullopt;
  const auto member = store->members.constFind(*userId);
  if (member == store->members.constEnd() || member->role != quelva::StoreMemberRole::confermer) return std::nullopt;
  return *userId;
}

QString ordersSearchText(const QString& typed) { return typed.trimmed(); }

namespace {

// The filters of the query: the kept search text as their "q".
OrderListFilters ordersQueryFilters(OrderListFilters filters, const QString& search) {
  filters.q = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
  return filters;
}

OrderList narrowOrdersWith(const OrderList& orders, OrderListFilters filters, const QString& search,
                           const std::optional<QString>& confirmer, OrderSearchKeys* keys, OrderSearchKeys* keptKeys) {
  filters = ordersQueryFilters(std::move(filters), search);
  const QList<qsizetype> rows = keys ? filters.matchingRows(orders, *keys) : filters.matchingRows(orders);
  // Every order kept: the list itself, shared, not a copy of it.
  if (rows.size() == orders.size() && !confirmer) {
    if (keptKeys) *keptKeys = *keys;
    return orders;
  }
  OrderList kept;
  kept.reserve(rows.size());
  if (keptKeys) {
    keptKeys->clear();
    keptKeys->reserve(rows.size());
  }
  for (const qsizetype row : rows) {
    const OrderRef& order = orders[row];
    if (confirmer && order->confirmerId && *order->confirmerId != *confirmer) continue;
    kept.append(order);
    if (keptKeys) {
      const OrderSearchKeys::Entry* entry = keys->at(orders, row);
      keptKeys->append(entry ? *entry : OrderSearchKeys::entryOf(order));
    }
  }
  return kept;
}

}  // namespace

bool inOrdersQuery(const Order& order, const OrderListFilters& filters, const QString& search) {
  return ordersQueryFilters(filters, search).matches(order, search.toLower());
}

OrderList narrowOrders(const OrderList& orders, OrderListFilters filters, const QString& search,
                       const std::optional<QString>& confirmer) {
  return narrowOrdersWith(orders, std::move(filters), search, confirmer, nullptr, nullptr);
}

OrderList narrowOrders(const OrderList& orders, OrderListFilters filters, const QString& search,
                       const std::optional<QString>& confirmer, OrderSearchKeys& keys, OrderSearchKeys& keptKeys) {
  keys.follow(orders);
  return narrowOrdersWith(orders, std::move(filters), search, confirmer, &keys, &keptKeys);
}

OrdersBloc::OrdersBloc(OrdersServices services, QObject* parent)
    : Bloc(OrdersState::initial(), EventOrder::latestWins, parent), services_(services) {}

OrdersBloc::~OrdersBloc() {
  searchPause_.cancel();
  QObject::disconnect(eventsListener_);
  QObject::disconnect(createdListener_);
  close();
}

quelva::OrderRepository& OrdersBloc::repository() const {
  return services_.repository ? *services_.repository : quelva::qv().orders();
}

quelva::StoreRepository& OrdersBloc::stores() const {
  return services_.stores ? *services_.stores : quelva::qv().stores();
}

quelva::HttpClient& OrdersBloc::http() const { return services_.http ? *services_.http : quelva::qv().client(); }

quelva::HttpClient& OrdersBloc::plainHttp() const {
  return services_.plainHttp ? *services_.plainHttp : quelva::qv().plainClient();
}

OrderTagWriter& OrdersBloc::tagWriter() {
  if (!tagWriter_) tagWriter_ = std::make_unique<OrderTagWriter>(repository());
  return *tagWriter_;
}

EcotrackScoring OrdersBloc::returnRiskScoring(const QString& storeId) const {
  quelva::HttpClient* client = &http();
  return [client, storeId](QStringList phones) { return quelva::ecotrackScoring(*client, std::move(phones), storeId); };
}

void OrdersBloc::setViewer(OrdersViewer viewer) {
  viewer_ = std::move(viewer);
  viewerChanged();
}

void OrdersBloc::viewerChanged() { publish(guard(), state()); }

std::optional<QString> OrdersBloc::confirmer() const {
  return storeConfirmer(viewer_.currentStore ? viewer_.currentStore() : std::nullopt,
                        viewer_.signedInUserId ? viewer_.signedInUserId() : std::nullopt);
}

bool OrdersBloc::isCovered(const Order& order) const {
  const std::optional<QString> rule = confirmer();
  return order.confirmerId && rule && *order.confirmerId != *rule;
}

void OrdersBloc::publish(const Run& run, OrdersState next) {
  forgetOrdersBlocPositions(OrdersBlocPositions::of(*this), state(), next);
  if (!next.orders) {
    next.visible.reset();
    return run.setState(std::move(next));
  }
  const std::optional<QString> rule = confirmer();
  const OrdersState& now = state();
  // The same list is not the same orders after a change in place.
  const bool changedInPlace = std::exchange(OrdersBlocPositions::of(*this).ordersChangedInPlace, false);
  const bool sameOrders = now.visible && now.orders && now.orders->isSharedWith(*next.orders) &&
                          now.filters == next.filters && rule == visibleConfirmer_ && !changedInPlace;
  const QString& was = now.search;
  const QString& wanted = next.search;
  if (!sameOrders || !narrowedOrders_.isSharedWith(*next.orders)) narrowedFrom_.clear();
  const auto shorter = std::find_if(narrowedFrom_.cbegin(), narrowedFrom_.cend(),
                                    [&](const NarrowedSearch& step) { return step.search == wanted; });
  // Without a search nothing reads the search texts: a store whose
  // merchant never searches never makes them.
  const bool searching = !wanted.isEmpty();
  // The search texts are read once they are made for the loaded orders, but
  // for a part's worth (an order or two the platform sent since, which the
  // search makes then); until then (keys typed right after a store's list
  // came) the fields are read where they lie, and the texts go on being
  // made a part per turn.
  const bool keyed = searching && orderKeys_.size() + kSearchKeysPerTurn >= next.orders->size();
  if (shorter != narrowedFrom_.cend()) {
    next.visible = shorter->visible;
    visibleKeys_ = shorter->keys;
    narrowedFrom_.erase(shorter, narrowedFrom_.cend());
  } else if (sameOrders && wanted.contains(was)) {
    // A keystroke that lengthens the search keeps a part of the orders
    // shown: only those are read.
    if (keyed) {
      // The visible orders are the loaded ones, or some of them in their
      // order: their texts are those made for the loaded ones.
      orderKeys_.follow(*now.orders);
      visibleKeys_.follow(*now.visible, &orderKeys_);
    } else {
      visibleKeys_.clear();
    }
    if (wanted != was) {
      narrowedFrom_.append({was, *now.visible, visibleKeys_});
      narrowedOrders_ = *next.orders;
    }
    if (keyed) {
      OrderSearchKeys kept;
      next.visible = narrowOrders(*now.visible, next.filters, next.search, rule, visibleKeys_, kept);
      visibleKeys_ = std::move(kept);
    } else {
      next.visible = narrowOrders(*now.visible, next.filters, next.search, rule);
    }
  } else {
    narrowedFrom_.clear();
    if (keyed) {
      next.visible = narrowOrders(*next.orders, next.filters, next.search, rule, orderKeys_, visibleKeys_);
    } else {
      next.visible = narrowOrders(*next.orders, next.filters, next.search, rule);
      visibleKeys_.clear();
    }
  }
  if (narrowedFrom_.isEmpty()) narrowedOrders_.clear();
  visibleConfirmer_ = rule;
  if (!now.visible || !next.visible->isSharedWith(*now.visible)) OrdersBlocPositions::of(*this).visible.clear();
  run.setState(std::move(next));
  // Made for the search just set (the state before may have none).
  if (searching && !keyed) prepareSearchKeys();
}


bool OrdersBloc::admit(const OrdersEvent& event) {
  namespace ev = orders_event;
  if (const auto* add = std::get_if<ev::Add>(&event)) {
    putOrder(shareOrder(add->order));
  } else if (const auto* edit = std::get_if<ev::Edit>(&event)) {
    putOrder(shareOrder(edit->order));
  } else if (const auto* removal = std::get_if<ev::Delete>(&event)) {
    deleteOrder(removal->orderId);
  } else if (const auto* update = std::get_if<ev::Update>(&event)) {
    onUpdate(*update, QString(), guard());
  } else if (const auto* change = std::get_if<ev::ChangeStatus>(&event)) {
    if (change->order)
      onUpdate(ev::Update{change->order->id, statusChangeUpdate(*change->order, change->status)},
               quelva::enumText(change->status), guard());
  } else if (const auto* custom = std::get_if<ev::ChangeCustomStatus>(&event)) {
    if (custom->order)
      onUpdate(ev::Update{custom->order->id, customStatusChangeUpdate(*custom->order, custom->name)}, custom->name,
               guard());
  } else if (const auto* open = std::get_if<ev::Open>(&event)) {
    openStore(open->storeId, open->counts);
  } else if (const auto* filters = std::get_if<ev::SetFilters>(&event)) {
    OrdersState next = state();
    next.filters = filters->filters;
    publish(guard(), std::move(next));
    requestLoad(1);
  } else if (std::holds_alternative<ev::PrepareSearch>(event)) {
    searchFocused_ = true;
    prepareSearchKeys();
  } else if (const auto* search = std::get_if<ev::SetSearch>(&event)) {
    if (QString text = ordersSearchText(search->text); text != state().search) {
      OrdersState next = state();
      next.search = std::move(text);
      publish(guard(), std::move(next));
      searchPause_ = timing::clock().singleShot(kOrdersSearchPause, this, [this] { searchSettled(); });
    }
  } else if (std::holds_alternative<ev::Refresh>(event)) {
    requestLoad(1);
    readCountsAgain();
  } else if (std::holds_alternative<ev::LoadMore>(event)) {
    // A load that runs already answers for the same page.
    if (state().status != FetchStatus::loading)
      requestLoad(state().loadFailure && state().failedPage == 1 ? 1 : nextPage());
  } else if (std::holds_alternative<ev::ReachedEnd>(event)) {
    const OrdersState& now = state();
    if (now.status != FetchStatus::loaded || !now.orders) return false;
    if (!now.hasMore && !(now.total && now.orders->size() < *now.total)) return false;
    const timing::SteadyTime at = timing::clock().steadyNow();
    if (lastEndLoadAt_ && at - *lastEndLoadAt_ <= kOrdersEndLoadPause) return false;
    lastEndLoadAt_ = at;
    requestLoad(nextPage());
  } else if (const auto* toggle = std::get_if<ev::ToggleSelection>(&event)) {
    if (!toggle->order) return false;
    OrdersState next = state();
    const auto it = std::find_if(next.selected.begin(), next.selected.end(), [&](const OrderRef& o) {
      // By id alone: realtime may have changed the order since it was
      // selected, and it must still unselect (never be held twice).
      return o && o->id == toggle->order->id;
    });
    if (it != next.selected.end())
      next.selected.erase(it);
    else
      next.selected.append(toggle->order);
    guard().setState(std::move(next));
  } else if (const auto* bulk = std::get_if<ev::ChangeSelectedStatus>(&event)) {
    if (!state().selected.isEmpty()) onSelectedStatus(bulk->status, guard());
  } else if (const auto* sync = std::get_if<ev::SyncOrders>(&event)) {
    if (!state().syncing) onSync(sync->force, guard());
  } else if (const auto* cancel = std::get_if<ev::CancelLink>(&event)) {
    if (cancel->order) onCancelLink(cancel->order, cancel->service, guard());
  } else if (const auto* cancelMany = std::get_if<ev::CancelSelectedLinks>(&event)) {
    onCancelSelectedLinks(cancelMany->service, guard());
  } else if (std::holds_alternative<ev::DeleteSelected>(event)) {
    if (!state().selected.isEmpty()) onDeleteSelected(guard());
  } else if (const auto* assignMany = std::get_if<ev::AssignSelected>(&event)) {
    onAssign(nullptr, assignMany->memberId, guard());
  } else if (const auto* assignOne = std::get_if<ev::AssignOrder>(&event)) {
    if (assignOne->order) onAssign(assignOne->order, assignOne->memberId, guard());
  } else if (const auto* dispatch = std::get_if<ev::DispatchSelected>(&event)) {
    onDispatch(dispatch->strategy, guard());
  } else if (const auto* pixels = std::get_if<ev::SendSelectedPixelEvents>(&event)) {
    onPixelEvents(*pixels, guard());
  } else if (const auto* zimou = std::get_if<ev::SendToZimou>(&event)) {
    if (zimou->order) onSendToZimou(zimou->order, zimou->noName, guard());
  } else if (const auto* all = std::get_if<ev::SelectAll>(&event)) {
    OrdersState next = state();
    next.selected = all->all ? next.visible.value_or(OrderList{}) : OrderList{};
    guard().setState(std::move(next));
  } else {
    return true;
  }
  return false;
}

void OrdersBloc::openStore(const QString& storeId, std::optional<quelva::StoreOrdersSummary> counts) {
  if (storeId.isEmpty() || storeId == state().storeId) return;
  OrdersState next = state();
  next.storeId = storeId;
  next.selected.clear();
  next.counts = counts;
  guard().setState(std::move(next));
  QObject::disconnect(eventsListener_);
  events_.reset();
  quelva::Realtime* realtime = services_.realtime;
  if (!realtime && quelva::qv().isInitialized()) realtime = &quelva::qv().realtime();
  if (realtime) {
    events_ = realtime->storeOrderEvents(storeId);
    eventsListener_ = connect(events_.get(), &quelva::StoreOrderEvents::changed, this, &OrdersBloc::onOrderChange);
  }
  known_.clear();
  if (!counts) readCountsAgain();
  if (!createdListener_ && (services_.repository || quelva::qv().isInitialized()))
    createdListener_ = repository().modelCreateStream().listen(this, [this](const quelva::Order& order) {
      if (order.storeId == state().storeId) putOrder(shareOrder(order));
    });
  requestLoad(1);
}

void OrdersBloc::onOrderChange(const quelva::OrderChange& change) {
  switch (change.kind) {
    case quelva::OrderChangeKind::created:
    case quelva::OrderChangeKind::updated: putOrder(change.order); break;
    case quelva::OrderChangeKind::deleted: deleteOrder(change.orderId, change.order); break;
  }
}

void OrdersBloc::requestLoad(qint64 page) {
  const OrdersState& now = state();
  // Before Open there is no store to ask for: Open loads.
  if (now.storeId.isEmpty()) return;
  std::optional<QString> q = pagedSearch_;
  if (page == 1) {
    searchPause_.cancel();
    q = now.search.isEmpty() ? std::nullopt : std::optional<QString>(now.search);
    pagedSearch_ = q;
  }
  add(orders_event::Load{now.storeId, now.filters, page, std::move(q)});
}

void OrdersBloc::prepareSearchKeys() {
  const OrdersState& now = state();
  if (preparingKeys_ || (!searchFocused_ && now.search.isEmpty())) return;
  if (!now.orders || orderKeys_.size() >= now.orders->size()) return;
  preparingKeys_ = true;
  QTimer::singleShot(0, this, [this] {
    preparingKeys_ = false;
    const OrdersState& current = state();
    if (!current.orders) return;
    orderKeys_.followSome(*current.orders, kSearchKeysPerTurn);
    prepareSearchKeys();
  });
}

void OrdersBloc::searchSettled() {
  const QString& text = state().search;
  if ((text.isEmpty() ? std::nullopt : std::optional<QString>(text)) != pagedSearch_) requestLoad(1);
}

QCoro::Task<void> OrdersBloc::handle(OrdersEvent event, Run run) {
  if (std::holds_alternative<orders_event::Started>(event)) {
    OrdersState next = OrdersState::initial();
    next.storeId = state().storeId;
    forgetOrdersBlocPositions(OrdersBlocPositions::of(*this), state(), next);
    orderKeys_.clear();
    visibleKeys_.clear();
    run.setState(std::move(next));
    co_return;
  }
  if (auto* load = std::get_if<orders_event::Load>(&event)) co_await onLoad(std::move(*load), run);
}

void OrdersBloc::putOrder(const OrderRef& order) {
  if (order && duringLoad_ && !overReply_) duringLoad_->append(ChangeDuringLoad{order->id, order});
  if (!state().orders || !order) return;
  const OrdersState& now = state();
  OrdersState next = now;
  ++changes_;
  OrderPositions& orderPositions = OrdersBlocPositions::of(*this).orders;
  OrderPositions& visiblePositions = OrdersBlocPositions::of(*this).visible;
  // Without filters or search the visible list is the loaded one: changed
  // once for both.
  const bool visibleIsOrders = next.visible && next.visible->isSharedWith(*next.orders);
  const qsizetype inOrders = orderPositions.find(*now.orders, order->id);
  const bool found = inOrders >= 0;
  // The order as it was: held, or seen before; none when it is new here.
  const OrderRef before = found ? now.orders->at(inOrders) : known_.value(order->id);
  // Older than the state held (the answer of a change overtaken by another
  // client's, whose message came first): the newer state stays.
  if (before && order->updatedAt.microsecondsSinceEpoch() != 0 &&
      order->updatedAt.microsecondsSinceEpoch() < before->updatedAt.microsecondsSinceEpoch())
    return;
  // Counted for the query of the total (taken before the order is changed
  // where it stands); shown for the search as it stands.
  const QString counted = countedSearch();
  const bool wasCounted = heldInQuery(before, *order, counted);
  const bool isCounted = inOrdersQuery(*order, next.filters, counted);
  if (!overReply_) {
    countQueryChange(next, wasCounted, isCounted);
    countChange(next, before, order);
  }
  // An order not seen before, older than the pages read: whether it was
  // counted is not known here.
  const qsizetype placeByTime = before ? -1 : placeAmongLoaded(*order);
  const bool totalKnown = before || !now.hasMore || placeByTime >= 0;
  const bool inQuery = counted == next.search ? isCounted : inOrdersQuery(*order, next.filters, next.search);
  // A search's earlier lists would give the order back as it was.
  narrowedFrom_.clear();
  narrowedOrders_.clear();
  // Held from now on: counted, and at a place among the pages read.
  const qsizetype place = found || !isCounted ? -1 : before ? placeAmongLoaded(*order) : placeByTime;
  const bool held = isCounted && (found || place >= 0);
  if (held) known_.remove(order->id);
  else known_.insert(order->id, order);
  if (found && held) {
    // Changed where it stands, in the storage the screen's rows share: a
    // store of 50,000 orders is not copied for each change of one.
    replaceInPlace(*next.orders, inOrders, order);
  } else if (found) {
    // Out of the query: out of the list, the selection and the total.
    next.orders->removeAt(inOrders);
    orderPositions.clear();
  } else if (held && place == 0) {
    next.orders->prepend(order);
    orderPositions.prepended(*now.orders, *next.orders, order->id);
  } else if (held) {
    next.orders->insert(place, order);
    orderPositions.clear();
  }
  followPaging(next);
  const auto sameId = [&](const OrderRef& entry) { return entry && entry->id == order->id; };
  if (found && !held) next.selected.removeIf(sameId);
  // A selected order changes in the selection's storage too: the echo of
  // each order of a bulk change, a thousand selected, reads no other one.
  if (!next.selected.isEmpty() && held) {
    OrdersBlocPositions& positions = OrdersBlocPositions::of(*this);
    if (!positions.selectedList.isSharedWith(now.selected)) {
      positions.selectedList = now.selected;
      positions.selected.clear();
    }
    const qsizetype chosen = positions.selected.find(now.selected, order->id);
    if (chosen >= 0) replaceInPlace(next.selected, chosen, order);
  } else if (OrdersBlocPositions& positions = OrdersBlocPositions::of(*this); !positions.selectedList.isEmpty()) {
    positions.selectedList.clear();
    positions.selected.clear();
  }
  readCountsAgain(!totalKnown);
  if (!next.visible) return publish(guard(), std::move(next));
  // The visible list changes at that order alone: narrowing thousands of
  // orders again for one of them would cost each event a whole pass.
  const bool shown = held && inQuery && !isCovered(*order);
  qsizetype at = visibleIsOrders ? inOrders : visiblePositions.find(*now.visible, order->id);
  const bool wasShown = at >= 0;
  if (shown && wasShown) {
    // The visible list keeps its storage too: the screen's rows tell the
    // change of one order in a list they share from any other change,
    // which makes a new list.
    if (visibleIsOrders)
      next.visible = next.orders;
    else
      replaceInPlace(*next.visible, at, order);
  } else if (!shown && wasShown) {
    if (visibleIsOrders && !held)
      next.visible = next.orders;
    else
      next.visible->removeAt(at);
    visiblePositions.clear();
  } else if (shown && !found && place == 0) {
    if (visibleIsOrders) {
      next.visible = next.orders;
    } else {
      next.visible->prepend(order);
      visiblePositions.prepended(*now.visible, *next.visible, order->id);
    }
  } else if (shown) {
    // In the list at its own place among the others: a whole pass.
    OrdersBlocPositions::of(*this).ordersChangedInPlace = true;
    return publish(guard(), std::move(next));
  } else {
    // Not shown before or after: no row moves (a burst's turn holds it).
    return setStateInBurst(std::move(next));
  }
  next.rowChange = OrdersRowChange{next.rowChange.serial + 1, order->id, shown ? order : OrderRef()};
  if (shown && wasShown) {
    // Changed where it stands: a burst's turn holds it, with the others of
    // the turn told beside it (the header's Bursts).
    if (stateHeld_)
      next.rowChanges.append(next.rowChange);
    else
      next.rowChanges = {next.rowChange};
    return setStateInBurst(std::move(next));
  }
  next.rowChanges = {next.rowChange};
  releaseHeldState();
  guard().setState(std::move(next));
}

void OrdersBloc::setStateInBurst(OrdersState next) {
  if (isClosed()) return;
  if (!burstTurn_) {
    // The first of its turn: emitted at once; the turn's end tells the rest.
    burstTurn_ = true;
    timing::queueTurnSlice([self = QPointer<OrdersBloc>(this)] {
      if (!self) return true;
      self->burstTurn_ = false;
      self->releaseHeldState();
      return true;
    });
    return guard().setState(std::move(next));
  }
  // Made the state now, for the holder's own logic, and told as the turn
  // ends: a later state of any other kind tells it too (it holds it).
  stateHeld_ = true;
  const QSignalBlocker told(this);
  guard().setState(std::move(next));
}

void OrdersBloc::releaseHeldState() {
  if (!std::exchange(stateHeld_, false) || isClosed()) return;
  emit stateChanged();
}

std::shared_ptr<void> OrdersBloc::changeRuns() {
  ++changing_;
  const QPointer<OrdersBloc> self(this);
  return std::shared_ptr<void>(nullptr, [self](void*) {
    if (self) --self->changing_;
  });
}

bool OrdersBloc::idle() const {
  return !isBusy() && state().status != FetchStatus::loading && changing_ == 0 && !countsReading_;
}

qsizetype OrdersBloc::placeAmongLoaded(const Order& order) const {
  const OrderList& loaded = state().orders.value_or(OrderList{});
  // Newest first (the platform's order, kept by every change): the first
  // one not newer, found by halves; before the orders made at the same time.
  const auto at = std::partition_point(loaded.cbegin(), loaded.cend(),
                                       [&](const OrderRef& held) { return !held || order.createdAt < held->createdAt; });
  if (at == loaded.cend()) return state().hasMore ? -1 : loaded.size();
  return at - loaded.cbegin();
}

bool OrdersBloc::countChange(OrdersState& next, const OrderRef& before, const OrderRef& after) {
  if (!next.counts) return false;
  const auto count = [&](quelva::OrderStatus status, qint64 by) {
    qint64* figure = nullptr;
    switch (status) {
      case quelva::OrderStatus::draft: figure = &next.counts->draft; break;
      case quelva::OrderStatus::pending: figure = &next.counts->pending; break;
      case quelva::OrderStatus::review: figure = &next.counts->review; break;
      case quelva::OrderStatus::accepted: figure = &next.counts->accepted; break;
      case quelva::OrderStatus::processing: figure = &next.counts->processing; break;
      case quelva::OrderStatus::completed: figure = &next.counts->completed; break;
      case quelva::OrderStatus::cancelled: figure = &next.counts->cancelled; break;
    }
    if (figure) *figure = std::max<qint64>(0, *figure + by);
    next.counts->total = std::max<qint64>(0, next.counts->total + by);
  };
  if (!before) return false;
  count(before->status, -1);
  if (after) count(after->status, 1);
  return true;
}

void OrdersBloc::readCountsAgain(bool total) {
  if (state().storeId.isEmpty() || (!services_.stores && !quelva::qv().isInitialized())) return;
  totalAgain_ = totalAgain_ || total;
  if (countsReading_) {
    countsAgain_ = true;
    return;
  }
  countsReading_ = true;
  readCounts(guard());
}

QCoro::Task<void> OrdersBloc::readCounts(Run guard) {
  for (;;) {
    const quint64 changesBefore = changes_;
    const QString storeId = state().storeId;
    const OrderListFilters filters = state().filters;
    const std::optional<QString> search = pagedSearch_;
    const bool withTotal = std::exchange(totalAgain_, false);
    countsAgain_ = false;
    std::optional<quelva::StoreOrdersSummary> counts;
    std::optional<qint64> total;
    bool failed = false;
    try {
      auto request = stores().summary(storeId, std::nullopt, std::nullopt, guard.token());
      const quelva::StoreSummary summary = co_await std::move(request);
      counts = summary.orders;
      if (withTotal && guard) {
        quelva::OrderListQuery query = ordersListQuery(orders_event::Load{storeId, filters, 1, search});
        query.limit = 1;
        auto listing = repository().list(query, guard.token());
        const quelva::OrderListPage page = co_await std::move(listing);
        total = page.total;
      }
    } catch (const std::exception&) {
      // The figures held stay; the next change asks again.
      failed = true;
    }
    if (!guard) co_return;
    const bool sameStore = storeId == state().storeId;
    const bool sameQuery = sameStore && filters == state().filters && search == pagedSearch_;
    if (!failed && changesBefore == changes_ && sameStore) {
      OrdersState next = state();
      next.counts = counts;
      // Another query's total is the first page's to give.
      if (total && next.orders && sameQuery) {
        next.total = total;
        followPaging(next);
      }
      guard.setState(std::move(next));
    } else if (!sameStore || changesBefore != changes_) {
      // Changed while it ran: read again, the total too when it was asked.
      countsAgain_ = true;
      totalAgain_ = totalAgain_ || withTotal;
    }
    if (failed || !countsAgain_) break;
  }
  countsReading_ = false;
}

void OrdersBloc::followPaging(OrdersState& next) {
  // The orders held are the set's first ones: more follow while they are
  // fewer than its total.
  if (next.perPage > 0 && next.total && next.orders)
    next.hasMore = next.orders->size() + next.unreadable < *next.total;
}

qint64 OrdersBloc::nextPage() const {
  const OrdersState& now = state();
  if (now.perPage <= 0 || !now.orders) return now.page + 1;
  return (now.orders->size() + now.unreadable) / now.perPage + 1;
}

QString OrdersBloc::countedSearch() const { return pagedSearch_.value_or(QString()); }

bool OrdersBloc::heldInQuery(const OrderRef& held, const Order& order, const QString& search) const {
  const OrdersState& now = state();
  if (held) return inOrdersQuery(*held, now.filters, search);
  // The pages read hold every order of the query created after the last
  // of them (newest first): one newer than that was outside it.
  const bool pagesCover = !now.hasMore || (now.orders && !now.orders->isEmpty() && now.orders->last() &&
                                           order.createdAt > now.orders->last()->createdAt);
  return !pagesCover && inOrdersQuery(order, now.filters, search);
}

void OrdersBloc::countQueryChange(OrdersState& next, bool wasInQuery, bool inQuery) {
  if (!next.total || wasInQuery == inQuery) return;
  *next.total = std::max<qint64>(0, *next.total + (inQuery ? 1 : -1));
}

void OrdersBloc::deleteOrder(const QString& orderId, const OrderRef& last) {
  if (duringLoad_ && !overReply_) duringLoad_->append(ChangeDuringLoad{orderId, OrderRef()});
  if (!state().orders) return;
  OrdersState next = state();
  ++changes_;
  const auto sameId = [&](const OrderRef& entry) { return entry && entry->id == orderId; };
  const auto heldAt = std::find_if(next.orders->cbegin(), next.orders->cend(), sameId);
  const OrderRef held = heldAt != next.orders->cend() ? *heldAt : OrderRef();
  const OrderRef seen = known_.take(orderId);
  // Without the order or its last state (which the message gives), nothing
  // tells that it was counted.
  const OrderRef before = held ? held : seen ? seen : last;
  if (before && !overReply_) countQueryChange(next, heldInQuery(held ? held : seen, *before, countedSearch()), false);
  if (!overReply_) countChange(next, before, nullptr);
  OrdersBlocPositions& positions = OrdersBlocPositions::of(*this);
  positions.orders.clear();
  positions.visible.clear();
  next.orders->removeIf(sameId);
  next.selected.removeIf(sameId);
  followPaging(next);
  if (next.visible && next.visible->removeIf(sameId) > 0) {
    next.rowChange = OrdersRowChange{next.rowChange.serial + 1, orderId, OrderRef()};
    next.rowChanges = {next.rowChange};
    releaseHeldState();
  }
  readCountsAgain(!before);
  guard().setState(std::move(next));
}

void OrdersBloc::applyOverReply() {
  const std::optional<QList<ChangeDuringLoad>> changes = std::exchange(duringLoad_, std::nullopt);
  if (!changes || changes->isEmpty()) return;
  overReply_ = true;
  for (const ChangeDuringLoad& change : *changes) {
    if (!change.order) {
      deleteOrder(change.orderId);
      continue;
    }
    // A reply's copy made after the change stays (putOrder keeps the newer).
    putOrder(change.order);
  }
  overReply_ = false;
  readCountsAgain(true);
}

QCoro::Task<void> OrdersBloc::onLoad(orders_event::Load load, Run run, bool continued) {
  run.setState(state().withStatus(FetchStatus::loading));
  // A further page of which some orders are held already (the set moved
  // since the pages before were read): the page after it follows.
  const qint64 heldBefore = state().orders ? state().orders->size() + state().unreadable : 0;
  const bool partPage = load.page > 1 && !continued && state().perPage > 0 &&
                        heldBefore > (load.page - 1) * state().perPage;
  try {
    const quelva::OrderListQuery query = ordersListQuery(load);
    const std::optional<quelva::DateTime> createdAfter = query.createdAfter;
    duringLoad_.emplace();
    auto request = repository().list(query, run.token());
    quelva::OrderListPage reply = co_await std::move(request);
    if (!run) co_return;
    if (reply.currentPage && (!reply.total || !reply.perPage))
      throw quelva::FormatException(QStringLiteral("A paged order list must give its total and page size"));

    const bool large = reply.data.size() >= kLargeOrderPage;
    OrderList merged;
    qsizetype added = 0;
    if (load.page == 1 && large) {
      // Tens of thousands of allocations, and the release of the orders
      // they were moved from, on a worker: the window's thread takes the
      // list ready to show. (Named values: see OrderRepository::list.)
      std::function<OrderList()> share = [orders = std::make_shared<QList<Order>>(std::move(reply.data))] {
        return shareOrders(std::move(*orders));
      };
      QCoro::Task<OrderList> sharing = quelva::onWorker<OrderList>(std::move(share));
      merged = co_await std::move(sharing);
      if (!run) co_return;
      added = merged.size();
    } else if (load.page == 1) {
      merged = shareOrders(std::move(reply.data));
      added = merged.size();
    } else {
      merged = state().orders.value_or(OrderList{});
      QSet<QString> known;
      known.reserve(merged.size());
      for (const OrderRef& order : std::as_const(merged)) known.insert(order->id);
      for (Order& order : reply.data) {
        if (known.contains(order.id)) continue;
        known.insert(order.id);
        merged.append(shareOrder(std::move(order)));
        ++added;
      }
    }
    qint64 page = 1;
    bool hasMore = true;
    if (reply.currentPage) {
      page = *reply.currentPage;
      hasMore = *reply.currentPage * *reply.perPage < *reply.total;
    } else if (load.page > 1) {
      // A bare list has no paging to follow: a further page that brings
      // nothing new ends the paging instead of asking for it for ever.
      // Unreadable orders count as something new: they are still to come.
      page = load.page;
      hasMore = added > 0 || !reply.unreadable.isEmpty();
    }
    // The texts held for the orders before are of orders no longer shown.
    orderKeys_.clear();
    visibleKeys_.clear();
    OrdersState next = state();
    next.orders = std::move(merged);
    next.page = page;
    next.total = reply.total.value_or(0);
    next.createdAfter = createdAfter;
    next.hasMore = hasMore;
    next.status = FetchStatus::loaded;
    next.unreadable = (load.page == 1 ? 0 : state().unreadable) + reply.unreadable.size();
    next.loadFailure = nullptr;
    next.failedPage = 0;
    next.perPage = reply.currentPage ? *reply.perPage : 0;
    if (load.page == 1 && !next.selected.isEmpty()) {
      // Orders are selected in the list: those the new list does not hold
      // are no longer.
      QSet<QString> listed;
      listed.reserve(next.orders->size());
      for (const OrderRef& order : std::as_const(*next.orders)) listed.insert(order->id);
      next.selected.removeIf([&](const OrderRef& order) { return !order || !listed.contains(order->id); });
    }
    publish(run, std::move(next));
    applyOverReply();
    const bool more = state().hasMore;
    prepareSearchKeys();
    if (partPage && more) {
      orders_event::Load following = load;
      following.page = nextPage();
      co_await onLoad(std::move(following), run, true);
    }
  } catch (const std::exception&) {
    if (!run) co_return;
    // The orders held took every change as it came.
    duringLoad_.reset();
    OrdersState next = state().withStatus(FetchStatus::error);
    next.loadFailure = std::current_exception();
    next.failedPage = load.page;
    run.setState(std::move(next));
  }
}

QCoro::Task<void> OrdersBloc::onUpdate(orders_event::Update update, QString statusName, Run guard) {
  const std::shared_ptr<void> running = changeRuns();
  std::optional<quelva::QuelvaValidationException> failure;
  std::exception_ptr error;
  try {
    auto request = repository().update(update.order, update.orderId, {}, guard.token());
    const Order updated = co_await std::move(request);
    if (!guard) co_return;
    // Changed as any change of one order is, its row, the total and the
    // counts with it (an order moved off the open tab leaves both).
    putOrder(shareOrder(updated));
    if (!statusName.isEmpty()) {
      OrdersNotice notice;
      notice.kind = OrdersNotice::Kind::statusChanged;
      notice.statusName = statusName;
      notify(guard, std::move(notice));
    }
    co_return;
  } catch (const quelva::QuelvaValidationException& validation) {
    failure = validation;
    error = std::current_exception();
  } catch (const std::exception&) {
    failure = quelva::QuelvaValidationException({quelva::QuelvaViolation{errorText(std::current_exception()), {}, {}}});
    error = std::current_exception();
  }
  if (!guard) co_return;
  OrdersState next = state();
  next.exception = failure;
  OrdersNotice notice;
  notice.serial = state().notice.serial + 1;
  notice.kind = OrdersNotice::Kind::statusChangeFailed;
  notice.statusName = statusName;
  notice.error = error;
  next.notice = std::move(notice);
  guard.setState(std::move(next));
}

QCoro::Task<QString> OrdersBloc::ecotrackLabelsUrl(QString storeId, QStringList trackings) const {
  quelva::Json list = quelva::Json::array();
  for (const QString& tracking : trackings)
    if (!tracking.isEmpty()) list.append(quelva::Json(tracking));
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("trackings"), std::move(list));
  const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("ecotrack/labels"));
  const quelva::HttpResponse reply = co_await http().post(path, std::move(body));
  const quelva::Json url = reply.data().value(QStringLiteral("url"));
  if (!url.isString()) throw quelva::FormatException(QStringLiteral("The labels reply holds no address"));
  QString address = url.toString();
  co_return address;
}

void OrdersBloc::notify(const Run& run, OrdersNotice notice) {
  OrdersState next = state();
  notice.serial = state().notice.serial + 1;
  next.notice = std::move(notice);
  run.setState(std::move(next));
}

QCoro::Task<void> OrdersBloc::onSelectedStatus(quelva::OrderStatus status, Run guard) {
  // The orders as selected now; a later change of the selection does not
  // change what this run sends.
  const OrderList orders = state().selected;
  qsizetype changed = 0;
  std::exception_ptr failure;
  const std::shared_ptr<void> running = changeRuns();
  for (const OrderRef& order : orders) {
    try {
      auto request = repository().update(statusChangeUpdate(*order, status), order->id, {}, guard.token());
      const Order updated = co_await std::move(request);
      // Each order as it changes: out of the tab it leaves, with the total,
      // the counts and the paging.
      if (guard) putOrder(shareOrder(updated));
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    if (!guard) co_return;
    if (failure) break;
    ++changed;
  }
  OrdersNotice notice;
  if (failure) {
    notice.kind = OrdersNotice::Kind::selectedStatusFailed;
    notice.error = failure;
    notify(guard, std::move(notice));
    co_return;
  }
  OrdersState next = state();
  next.selected.clear();
  guard.setState(std::move(next));
  notice.kind = OrdersNotice::Kind::selectedStatusChanged;
  notice.count = changed;
  notify(guard, std::move(notice));
}

QCoro::Task<void> OrdersBloc::onSync(bool force, Run guard) {
  OrdersState started = state();
  started.syncing = true;
  guard.setState(std::move(started));
  std::exception_ptr failure;
  bool synced = false;
  try {
    const std::optional<quelva::Store> store = viewer_.currentStore ? viewer_.currentStore() : std::nullopt;
    if (store && store->integrations.ecotrack) {
      const quelva::Json autoSync = store->integrations.ecotrack->metadata.value(QStringLiteral("autoSync"));
      if (force || (autoSync.isBool() && autoSync.toBool())) {
        quelva::EcotrackDeliveryIntegrationApi api(*store->integrations.ecotrack, store->id, http());
        const quelva::DateTime end = quelva::DateTime::now();
        const quelva::DateTime start = end.addMicroseconds(-5184000LL * 1000000);
        (void)co_await api.syncOrders(start, end);
        synced = true;
      }
    }
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (!guard) co_return;
  OrdersState ended = state();
  ended.syncing = false;
  guard.setState(std::move(ended));
  OrdersNotice notice;
  if (synced) {
    notice.kind = OrdersNotice::Kind::synced;
  } else if (failure && force) {
    // The merchant asked for this sync: its failure is told, never dropped.
    notice.kind = OrdersNotice::Kind::syncFailed;
    notice.error = failure;
  } else {
    co_return;
  }
  notify(guard, std::move(notice));
}

}  // namespace ravureda

#include "moc_orders_bloc.cpp"
