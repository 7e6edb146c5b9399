/*
 * Keeps the merchant's stores, the current store and its shipping methods in one state. Changes
 * arrive as events, which handle passes to one method each and awaits. The repository's streams
 * and the realtime messages do not write the state themselves: they are checked against the listed
 * stores where needed and turned into Set or Removed events, which take their turn in the queue.
 * After each wait a method checks its run and copies state() afresh before publishing.
 */
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include "quelva/core/quelva.h"
#include "quelva/core/quelva_with_includes.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/stores/store_repository.h"

#include <QDebug>

namespace ravureda {

namespace {

using quelva::Store;

// The failure kept: a validation error itself, and the step that failed.
void setFailure(ReravuzaStoresState& state, const std::exception& error, ReravuzaStoresFailure step) {
  // Only a validation error is kept as an object. Any other failure empties the field, so an older
  // validation error cannot stand beside the new failed step.
  if (const auto* validation = dynamic_cast<const quelva::QuelvaValidationException*>(&error)) state.error = *validation;
  else state.error.reset();
  state.failure = step;
}

void clearFailure(ReravuzaStoresState& state) {
  state.error.reset();
  state.failure.reset();
}

// Every store of that id replaced in place; false when none is listed.
bool replaceListed(QList<Store>& stores, const Store& store) {
  bool replaced = false;
  for (Store& candidate : stores) {
    if (candidate.id != store.id) continue;
    candidate = store;
    replaced = true;
  }
  return replaced;
}

}  // namespace

ReravuzaStoresBloc::ReravuzaStoresBloc(quelva::StoreRepository& stores,
                                       quelva::ShippingMethodRepository& shippingMethods, UserIdSource userId,
                                       QObject* parent)
    : Bloc(ReravuzaStoresState{}, EventOrder::inOrder, parent),
      stores_(stores),
      shippingMethods_(shippingMethods),
      userId_(std::move(userId)) {
  subscribeToStreams();
}

// The lambda holds the client by reference, so the client must outlive this holder. It asks for
// the id at each call and so follows a sign-in or sign-out.
ReravuzaStoresBloc::ReravuzaStoresBloc(quelva::Quelva& client, QObject* parent)
    : ReravuzaStoresBloc(client.stores(), client.shippingMethods(),
                         [&client] { return client.signedInUserId(); }, parent) {}

ReravuzaStoresBloc::~ReravuzaStoresBloc() { closeHolder(); }

// The streams are cut before the close, so no callback adds an event to a closed holder. A later
// call, such as the destructor's after an explicit one, finds no subscriptions left.
void ReravuzaStoresBloc::closeHolder() {
  unsubscribeFromStreams();
  close();
}

void ReravuzaStoresBloc::subscribeToStreams() {
  subscriptions_.push_back(stores_.modelCreateStream().listen(this, [this](const Store& store) {
    const std::optional<QString> user = userId_();
    // A store of another user, or one arriving without a session, is ignored. The update and find
    // streams need no such test, because their handlers act on listed stores only.
    if (user && store.userId == *user) handleCreate(store);
  }));
  subscriptions_.push_back(stores_.modelUpdateStream().listen(
      this, [this](const quelva::ModelUpdateEvent<quelva::StoreUpdate>& update) {
        handleUpdate(update.id, update.data.toUpdateJson());
      }));
  subscriptions_.push_back(stores_.modelFindStream().listen(this, [this](const Store& store) { handleFind(store); }));
  subscriptions_.push_back(stores_.modelDeleteStream().listen(
      this, [this](const QString& id) { add(stores_event::Removed{id}); }));
}

void ReravuzaStoresBloc::unsubscribeFromStreams() {
  for (const QMetaObject::Connection& connection : subscriptions_) QObject::disconnect(connection);
  subscriptions_.clear();
}

// One creation can be announced by both the stream and the channel. The second is dropped here
// once the store is listed; if both are already queued, onSet replaces the copy in place, so the
// list gains no duplicate.
void ReravuzaStoresBloc::handleCreate(const Store& store) {
  if (!state().listed(store.id)) add(stores_event::Set{store});
}

// The opposite test to handleCreate: a fetched store refreshes a listed copy but never brings a
// new one into the list.
void ReravuzaStoresBloc::handleFind(const Store& store) {
  if (state().listed(store.id)) add(stores_event::Set{store});
}

// An update carries only the changed members, so they are laid over the listed store's JSON and
// the whole is read back. With a listed {a: 1, b: 2} and an update {b: 3}, the result is {a: 1, b:
// 3}. An unlisted id has nothing to merge into and is ignored.
void ReravuzaStoresBloc::handleUpdate(const QString& id, const quelva::Json& updateJson) {
  const Store* listed = state().listed(id);
  if (!listed) return;
  quelva::Json merged = listed->toJson();
  // Top-level members replaced whole; cleared ones come as null.
  for (const QString& key : updateJson.keys()) merged.set(key, updateJson.value(key));
  add(stores_event::Set{Store::fromJson(merged)});
}

QCoro::Task<void> ReravuzaStoresBloc::handle(ReravuzaStoresEvent event, Run run) {
  using namespace stores_event;
  if (std::holds_alternative<Load>(event)) {
    co_await onLoad(run);
  } else if (std::holds_alternative<Reload>(event)) {
    co_await onReload(run);
  } else if (std::holds_alternative<Reset>(event)) {
    run.setState(ReravuzaStoresState{});
  } else if (const auto* find = std::get_if<Find>(&event)) {
    // The id is copied out of the event, and onFind takes it by value, so it stays valid across
    // the waits.
    const QString storeId = find->storeId;
    co_await onFind(run, storeId);
  } else if (const auto* set = std::get_if<Set>(&event)) {
    onSet(run, set->store);
  } else if (const auto* refresh = std::get_if<Refresh>(&event)) {
    const QString storeId = refresh->storeId;
    co_await onRefresh(run, storeId);
  } else if (std::holds_alternative<RefreshCurrentStore>(event)) {
    co_await onRefreshCurrentStore(run);
  } else if (const auto* summary = std::get_if<LoadSummary>(&event)) {
    ReravuzaStoresState next = state();
    next.summary = summary->summary;
    run.setState(std::move(next));
  } else if (const auto* realtime = std::get_if<HandleRealtimeEvent>(&event)) {
    onHandleRealtimeEvent(*realtime);
  } else if (const auto* added = std::get_if<AddShippingMethod>(&event)) {
    ReravuzaStoresState next = state();
    // The new method goes in front: adding C to [A, B] gives [C, A, B]. When no methods are loaded
    // yet, the list starts with this one alone.
    QList<quelva::ShippingMethod> methods{added->shippingMethod};
    if (next.shippingMethods) methods.append(*next.shippingMethods);
    next.shippingMethods = std::move(methods);
    run.setState(std::move(next));
  } else if (const auto* removed = std::get_if<RemoveShippingMethod>(&event)) {
    ReravuzaStoresState next = state();
    if (next.shippingMethods) {
      next.shippingMethods->removeIf([&](const quelva::ShippingMethod& method) { return method.id == removed->id; });
      run.setState(std::move(next));
    }
  } else if (const auto* gone = std::get_if<Removed>(&event)) {
    onRemoved(run, gone->storeId);
  }
}

QCoro::Task<QList<Store>> ReravuzaStoresBloc::fetchStores(Run run) {
  const std::optional<QString> user = userId_();
  // Without a session the result is an empty list, and no request is sent.
  if (!user) co_return QList<Store>{};
  const quelva::Json params = quelva::QuelvaWithIncludes::withKeys();
  const quelva::ListResponse<Store> reply = co_await stores_.list(*user, params, run.token());
  QList<Store> records = reply.data;
  co_return records;
}

// Shared by Load and Reload. The state turns to loading at once, but the stores and invitations
// are published together at the end, so the earlier list stays in the state during the wait and
// after a failure.
QCoro::Task<void> ReravuzaStoresBloc::fetchStoresList(Run run) {
  ReravuzaStoresState loading = state();
  loading.status = ReravuzaStoresStatus::loading;
  clearFailure(loading);
  run.setState(std::move(loading));
  try {
    QList<Store> stores = co_await fetchStores(run);
    if (!run) co_return;
    QList<quelva::StoreInvite> invites;
    // The inner try keeps invitations optional: when their request fails, it is logged and the
    // stores still load, with an empty invitation list.
    try {
      quelva::StoreInvitesRepository invitesRepository = stores_.invites();
      invites = co_await invitesRepository.listPendingForMe(run.token());
    } catch (const std::exception& error) {
      qInfo().noquote() << "Pending store invites: " + QString::fromUtf8(error.what());
    }
    // Needed after the inner catch too, since an exception from a cancelled request would be
    // swallowed there and the code would carry on.
    if (!run) co_return;
    ReravuzaStoresState next = state();
    next.status = ReravuzaStoresStatus::loaded;
    next.stores = std::move(stores);
    next.pendingInvites = std::move(invites);
    clearFailure(next);
    run.setState(std::move(next));
  } catch (const std::exception& error) {
    if (!run) co_return;
    fail(run, error, "Error loading stores: ", ReravuzaStoresFailure::loadStores, ReravuzaStoresStatus::loadError);
  }
}

QCoro::Task<void> ReravuzaStoresBloc::onLoad(Run run) {
  // Without a session the load settles as loaded with empty lists, so nothing waits for a reply
  // that will not come. The other fields, such as the current store, are left as they are.
  if (!userId_()) {
    ReravuzaStoresState next = state();
    next.status = ReravuzaStoresStatus::loaded;
    next.stores.clear();
    next.pendingInvites.clear();
    clearFailure(next);
    run.setState(std::move(next));
    co_return;
  }
  if (state().status == ReravuzaStoresStatus::loading) {
    qInfo() << "Stores already loading, skipping duplicate load request";
    co_return;
  }
  // An empty loaded list does not count as done: with 3 stores the request is skipped, with 0 it
  // is sent again.
  if (state().status == ReravuzaStoresStatus::loaded && !state().stores.isEmpty()) {
    qInfo().noquote() << QStringLiteral("Stores already loaded (%1 stores), skipping load request")
                             .arg(state().stores.size());
    co_return;
  }
  co_await fetchStoresList(run);
}

QCoro::Task<void> ReravuzaStoresBloc::onReload(Run run) {
  if (!userId_()) {
    // Starts from a default state, not a copy, so unlike onLoad it also drops the current store,
    // its summary and its shipping methods.
    ReravuzaStoresState next;
    next.status = ReravuzaStoresStatus::loaded;
    run.setState(std::move(next));
    co_return;
  }
  if (state().status == ReravuzaStoresStatus::loading) {
    qInfo() << "Stores already loading, skipping duplicate reload request";
    co_return;
  }
  co_await fetchStoresList(run);
}

// Takes one of three ways: nothing to do when the store is already found, a direct return to found
// when only the list was read again, or the full find with its requests.
QCoro::Task<void> ReravuzaStoresBloc::onFind(Run run, QString storeId) {
  if (state().isCurrent(storeId) && state().status == ReravuzaStoresStatus::found) {
    qInfo().noquote() << "Store " + storeId + " is already loaded, skipping API call";
    co_return;
  }
  // The store is still the current one after the stores list was read
  // again (the list page's load): it and its shipping methods are known, so
  // it is found at once, without taking its screens back to their loading
  // state nor waiting for the platform behind the store's other requests.
  if (state().isCurrent(storeId) && state().status == ReravuzaStoresStatus::loaded && state().shippingMethods) {
    ReravuzaStoresState next = state();
    // The listed copy may be newer than the current one, as the list has been read since. If the
    // store is not in the list, the current copy stays.
    if (const Store* listed = next.listed(storeId)) next.store = *listed;
    next.status = ReravuzaStoresStatus::found;
    clearFailure(next);
    run.setState(std::move(next));
    co_return;
  }
  // The summary belongs to the store shown before, so it goes before the search begins. The
  // previous store itself remains in the state until the new one is ready.
  ReravuzaStoresState reset = state();
  reset.status = ReravuzaStoresStatus::initial;
  reset.summary.reset();
  run.setState(std::move(reset));

  // Copied, not kept as a pointer, because the pointer leads into the state's list and the state
  // is replaced just below.
  std::optional<Store> cached;
  if (const Store* listed = state().listed(storeId)) cached = *listed;

  ReravuzaStoresState finding = state();
  finding.status = ReravuzaStoresStatus::finding;
  clearFailure(finding);
  run.setState(std::move(finding));
  try {
    Store store;
    // A listed store saves its own request; the shipping methods are requested either way.
    if (cached) {
      store = *cached;
    } else {
      store = co_await stores_.find(storeId, run.token());
      if (!run) co_return;
    }
    const QString id = store.id;
    const quelva::ListResponse<quelva::ShippingMethod> methods = co_await shippingMethods_.list(id, {}, run.token());
    if (!run) co_return;
    ReravuzaStoresState next = state();
    // replaceListed runs first in every case. The append is left for a store that was fetched and
    // is still not in the list.
    if (!replaceListed(next.stores, store) && !cached) next.stores.append(store);
    next.status = ReravuzaStoresStatus::found;
    next.store = store;
    next.shippingMethods = methods.data;
    clearFailure(next);
    run.setState(std::move(next));
  } catch (const std::exception& error) {
    if (!run) co_return;
    fail(run, error, "Error finding store: ", ReravuzaStoresFailure::loadStore, ReravuzaStoresStatus::findError);
  }
}

// Without a status the present one stays: a failed onRefresh leaves a found store found and only
// records the error, while a failed find moves to findError.
void ReravuzaStoresBloc::fail(const Run& run, const std::exception& error, const char* logPrefix, ReravuzaStoresFailure step,
                              std::optional<ReravuzaStoresStatus> status) {
  qInfo().noquote() << QString::fromLatin1(logPrefix) + QString::fromUtf8(error.what());
  ReravuzaStoresState next = state();
  if (status) next.status = *status;
  setFailure(next, error, step);
  run.setState(std::move(next));
}

// Touches the list and the current store but not the status. Whatever adds a Set event therefore
// also switches the current store to the one it carries.
void ReravuzaStoresBloc::onSet(const Run& run, const Store& store) {
  if (!store.configs) qInfo().noquote() << "store " + store.id + " has no configs";
  ReravuzaStoresState next = state();
  if (!replaceListed(next.stores, store)) next.stores.append(store);
  next.store = store;
  run.setState(std::move(next));
}

QCoro::Task<void> ReravuzaStoresBloc::onRefresh(Run run, QString storeId) {
  try {
    const Store store = co_await stores_.find(storeId, run.token());
    if (!run) co_return;
    ReravuzaStoresState next = state();
    // The result is ignored on purpose: a store that is not listed is not added by a refresh, and
    // the current store changes only if it has the same id.
    replaceListed(next.stores, store);
    if (next.isCurrent(store.id)) next.store = store;
    clearFailure(next);
    run.setState(std::move(next));
  } catch (const std::exception& error) {
    if (!run) co_return;
    fail(run, error, "Error refreshing store: ", ReravuzaStoresFailure::refreshStore, std::nullopt);
  }
}

QCoro::Task<void> ReravuzaStoresBloc::onRefreshCurrentStore(Run run) {
  try {
    std::optional<Store> fetched;
    // With no current store no request is sent, and the state is published with the store still
    // empty and any earlier failure cleared.
    if (state().store) {
      const QString id = state().store->id;
      fetched = co_await stores_.find(id, run.token());
      if (!run) co_return;
    }
    ReravuzaStoresState next = state();
    next.store = fetched;
    clearFailure(next);
    run.setState(std::move(next));
  } catch (const std::exception& error) {
    if (!run) co_return;
    fail(run, error, "Error refreshing store: ", ReravuzaStoresFailure::refreshStore, ReravuzaStoresStatus::loadError);
  }
}

// A deleted store leaves the list: keeping it there would offer it again in
// the switcher and the stores list, and keep it as the store every per-store
// screen works on. The first remaining store takes its place as current.
void ReravuzaStoresBloc::onRemoved(const Run& run, const QString& storeId) {
  ReravuzaStoresState next = state();
  next.stores.removeIf([&](const Store& store) { return store.id == storeId; });
  // Tested apart from the removal, so a current store missing from the list is let go as well.
  // Removing A from [A, B, C] makes B current if A was; if C was, C stays.
  if (next.isCurrent(storeId)) {
    if (next.stores.isEmpty()) {
      next.store.reset();
      next.summary.reset();
      next.shippingMethods.reset();
    } else {
      next.store = next.stores.first();
    }
  }
  run.setState(std::move(next));
}

// Runs inside an event but changes nothing itself: the events it adds wait behind those already
// queued. Updates and deletions go by the message's storeId, not by an id in the payload.
void ReravuzaStoresBloc::onHandleRealtimeEvent(const stores_event::HandleRealtimeEvent& event) {
  // A payload the readers reject fails the event; the state stays.
  switch (event.event.event) {
    case quelva::RealtimeCrudEvents::created:
      handleCreate(Store::fromJson(event.event.data));
      break;
    case quelva::RealtimeCrudEvents::updated: {
      // Passing the payload through StoreUpdate and back gives handleUpdate the same form of JSON
      // as the update stream does.
      const quelva::StoreUpdate update = quelva::StoreUpdate::fromJson(event.event.data);
      handleUpdate(event.storeId, update.toUpdateJson());
      break;
    }
    case quelva::RealtimeCrudEvents::deleted:
      add(stores_event::Removed{event.storeId});
      break;
  }
}

}  // namespace ravureda

#include "moc_reravuza_stores_bloc.cpp"
