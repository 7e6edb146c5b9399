/*
 * Keeps one order report per key and fetches each when first asked for. An event passes admit() on
 * arrival, where asked_ filters out repeats, and then reaches handle(), which starts a fetch() or
 * empties the state. fetch() writes a loading entry, awaits the report and replaces the entry with
 * the outcome. asked_ therefore runs ahead of the state: a key can be in it before its entry
 * exists. request() uses the same fetch_ but touches neither.
 */
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/stores/store_repository.h"

#include <QDebug>

#include <exception>

namespace ravureda {

StoreActivityBloc::StoreActivityBloc(quelva::StoreRepository& stores, QObject* parent)
    : StoreActivityBloc(
          [&stores](QString storeId, quelva::CancelToken token) { return stores.liteOrdersReport(storeId, token); },
          parent) {}

StoreActivityBloc::StoreActivityBloc(ReportFetch fetch, QObject* parent)
    : Bloc(StoreActivityState{}, EventOrder::inOrder, parent), fetch_(std::move(fetch)) {}

StoreActivityBloc::~StoreActivityBloc() { close(); }

StoreActivityBloc::ReportFetch StoreActivityBloc::landingPageReports(quelva::ProductLandingPageRepository& pages,
                                                                     QString storeId) {
  // The repository is held by reference, so it must outlive the returned function; the store id is
  // a copy.
  return [&pages, storeId](QString pageId, quelva::CancelToken token) {
    return pages.liteOrdersReport(pageId, storeId, token);
  };
}

QCoro::Task<quelva::LiteOrdersReport> StoreActivityBloc::request(QString key) {
  const Run run = guard();
  co_return co_await fetch_(key, run.token());
}

bool StoreActivityBloc::admit(const StoreActivityEvent& event) {
  if (const auto* wanted = std::get_if<activity_event::Fetch>(&event)) {
    // Marked here and not in handle(), so of two Fetch events for "a" in a row the second is
    // refused even while the first still waits. A failed fetch stays marked as well; only Refresh
    // or Reload asks again.
    if (wanted->storeId.isEmpty() || asked_.contains(wanted->storeId)) return false;
    asked_.insert(wanted->storeId);
    return true;
  }
  if (const auto* again = std::get_if<activity_event::Refresh>(&event)) {
    if (again->storeId.isEmpty()) return false;
    asked_.insert(again->storeId);
    return true;
  }
  // Reload forgets the keys on arrival, before its own handling empties the state, so a Fetch sent
  // right after it is admitted and queues behind it.
  asked_.clear();
  return true;
}

QCoro::Task<void> StoreActivityBloc::handle(StoreActivityEvent event, Run run) {
  if (auto* wanted = std::get_if<activity_event::Fetch>(&event)) {
    // The reports come one after another; each one starts at once, so a
    // slow store holds back none of the others.
    fetch(guard(), wanted->storeId);
    co_return;
  }
  if (auto* again = std::get_if<activity_event::Refresh>(&event)) {
    fetch(guard(), again->storeId);
    co_return;
  }
  run.setState(StoreActivityState{});
}

QCoro::Task<void> StoreActivityBloc::fetch(Run run, QString storeId) {
  StoreActivityState asking = state();
  // Puts the entry back to loading, which on a Refresh also drops the report shown until then.
  asking.stores.insert(storeId, StoreActivity{});
  run.setState(asking);
  const quelva::CancelToken token = run.token();
  std::optional<quelva::LiteOrdersReport> report;
  try {
    QCoro::Task<quelva::LiteOrdersReport> pending = fetch_(storeId, token);
    const quelva::LiteOrdersReport fetched = co_await std::move(pending);
    report = fetched;
  } catch (const std::exception& error) {
    // A fetch given up (its screen left) failed nothing worth a line.
    const auto* http = dynamic_cast<const quelva::HttpError*>(&error);
    if (!http || http->kind() != quelva::HttpError::Kind::cancel)
      qInfo() << "The order activity of a store could not be loaded:" << error.what();
  }
  // After a Reload the key is no longer in asked_, so a report that was under way is dropped
  // instead of reappearing in the emptied state.
  if (!run || !asked_.contains(storeId)) co_return;
  // Read again after the wait, since other fetches write meanwhile: if "b" finished while "a"
  // waited, writing back the earlier copy would lose the result of "b".
  StoreActivityState next = state();
  StoreActivity activity;
  activity.status = report ? StoreActivity::Status::loaded : StoreActivity::Status::failed;
  if (report) activity.report = *report;
  next.stores.insert(storeId, activity);
  run.setState(next);
}

}  // namespace ravureda

#include "moc_store_activity_bloc.cpp"
