/*
 * Loads one store's ranking for the chosen period and publishes it as state. An event first passes
 * admit, which notes a new period in wanted_; handle then reads wanted_ instead of the event, so a
 * first load, a retry and a period change share one path: the loading state, the request, then the
 * items or the error.
 */
#include "quelva_ravureda/src/stores/bloc/leaderboard_bloc.h"

#include "quelva_ravureda/src/core/error_text.h"

#include <exception>

namespace ravureda {

LeaderboardBloc::LeaderboardBloc(quelva::HttpClient& client, QString storeId, QObject* parent)
    : Bloc(LeaderboardState{}, EventOrder::latestWins, parent), service_(client), storeId_(std::move(storeId)) {}

LeaderboardBloc::~LeaderboardBloc() { close(); }

bool LeaderboardBloc::admit(const LeaderboardEvent& event) {
  if (const auto* change = std::get_if<leaderboard_event::ChangePeriod>(&event)) {
    // Compared with wanted_, not with state().period, which only catches up once handle has run.
    if (change->period == wanted_) return false;
    wanted_ = change->period;
  }
  return true;
}

QCoro::Task<void> LeaderboardBloc::handle(LeaderboardEvent, Run run) {
  LeaderboardState asking = state();
  asking.period = wanted_;
  asking.loading = true;
  asking.error.reset();
  run.setState(asking);
  std::exception_ptr failure;
  QList<quelva::LeaderboardItem> items;
  try {
    QCoro::Task<QList<quelva::LeaderboardItem>> pending = service_.leaderboard(storeId_, asking.period, run.token());
    items = co_await std::move(pending);
  } catch (...) {
    failure = std::current_exception();
  }
  // One check after the try covers both outcomes: a superseded run publishes neither its items nor
  // the error its cancellation raised.
  if (!run) co_return;
  LeaderboardState next = state();
  next.loading = false;
  if (failure)
    next.error = failureReason(failure);
  else
    next.items = std::move(items);
  run.setState(next);
}

}  // namespace ravureda

#include "moc_leaderboard_bloc.cpp"
