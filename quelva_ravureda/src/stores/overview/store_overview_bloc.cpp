/*
 * Fetches a store's figures and its daily series and publishes both through one state. The figures
 * are loaded by events, the series by a coroutine started directly under its own guard. Both
 * follow the same steps: mark the part as loading, wait for the repository, check that the run
 * still counts, then change only their own fields.
 */
#include "quelva_ravureda/src/stores/overview/store_overview_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <exception>

namespace ravureda {

StoreOverviewBloc::StoreOverviewBloc(quelva::StoreRepository& stores, QString storeId,
                                     std::function<void(const quelva::StoreSummary&)> published, QObject* parent)
    : Bloc(StoreOverviewState{}, EventOrder::latestWins, parent),
      stores_(stores),
      storeId_(std::move(storeId)),
      published_(std::move(published)) {}

StoreOverviewBloc::~StoreOverviewBloc() { close(); }

void StoreOverviewBloc::start() {
  if (started_) return;
  started_ = true;
  add(overview_event::ChangePeriod{});
  // The returned task is dropped on purpose: a QCoro task starts at once and goes on without being
  // awaited.
  loadChart(guard());
}

QCoro::Task<void> StoreOverviewBloc::handle(StoreOverviewEvent event, Run run) {
  if (auto* change = std::get_if<overview_event::ChangePeriod>(&event)) {
    co_await loadSummary(run, change->from, change->to);
  } else {
    // loadSummary stored the period before asking, so a retry repeats the period that failed.
    const std::optional<quelva::DateTime> from = state().from;
    const std::optional<quelva::DateTime> to = state().to;
    co_await loadSummary(run, from, to);
  }
}

void StoreOverviewBloc::retryChart() {
  if (isClosed()) return;
  loadChart(guard());
}

QCoro::Task<void> StoreOverviewBloc::loadSummary(Run run, std::optional<quelva::DateTime> from,
                                                 std::optional<quelva::DateTime> to) {
  StoreOverviewState asking = state();
  asking.from = from;
  asking.to = to;
  asking.summaryLoad = OverviewLoad::loading;
  asking.summaryError.reset();
  run.setState(asking);
  // Copies in the coroutine's frame, so the request's arguments do not hang on this object while
  // it waits.
  const QString storeId = storeId_;
  const quelva::CancelToken token = run.token();
  std::exception_ptr failure;
  std::optional<quelva::StoreSummary> summary;
  try {
    summary = co_await stores_.summary(storeId, from, to, token);
  } catch (...) {
    failure = std::current_exception();
  }
  // A newer period superseded this one: its reply is not the page's.
  if (!run) co_return;
  // Read again after the wait: the series may have arrived meanwhile, and writing back `asking`
  // would undo it.
  StoreOverviewState next = state();
  if (failure) {
    next.summaryLoad = OverviewLoad::failed;
    next.summaryError = failureReason(failure);
  } else {
    next.summaryLoad = OverviewLoad::loaded;
    next.summary = summary;
    if (published_) published_(*summary);
  }
  run.setState(next);
}

QCoro::Task<void> StoreOverviewBloc::loadChart(Run run) {
  if (chartRunning_) co_return;
  chartRunning_ = true;
  StoreOverviewState asking = state();
  asking.chartLoad = OverviewLoad::loading;
  asking.chartError.reset();
  run.setState(asking);
  const QString storeId = storeId_;
  const quelva::CancelToken token = run.token();
  std::exception_ptr failure;
  QMap<quelva::DateTime, qint64> series;
  try {
    series = co_await stores_.chart(storeId, token);
  } catch (...) {
    failure = std::current_exception();
  }
  // Tested before any member is touched, chartRunning_ included, since the holder may have closed
  // during the wait.
  if (!run) co_return;
  chartRunning_ = false;
  StoreOverviewState next = state();
  if (failure) {
    next.chartLoad = OverviewLoad::failed;
    next.chartError = failureReason(failure);
  } else {
    next.chartLoad = OverviewLoad::loaded;
    next.chart.clear();
    // Whole-number division turns microseconds into milliseconds: 5,001,999 becomes 5,001. Keys
    // within one millisecond share an entry, and the later one stays.
    for (auto it = series.cbegin(); it != series.cend(); ++it)
      next.chart.insert(it.key().microsecondsSinceEpoch() / 1000, it.value());
  }
  run.setState(next);
}

}  // namespace ravureda

#include "moc_store_overview_bloc.cpp"
