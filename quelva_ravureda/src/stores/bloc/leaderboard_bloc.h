#pragma once
// The confirmers' ranking of one store for the chosen period. Latest wins: a
// period change or a refresh while a load runs supersedes it, so only the
// newest request's reply is shown.

#include "quelva/leaderboard/leaderboard.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace ravureda {

struct LeaderboardState {
  bool loading = true;
  // What failed, worded when shown; the items stay but are not shown while
  // it is set.
  std::optional<FailureReason> error;
  QList<quelva::LeaderboardItem> items;
  quelva::LeaderboardPeriod period = quelva::LeaderboardPeriod::all;
  friend bool operator==(const LeaderboardState&, const LeaderboardState&) = default;
};

namespace leaderboard_event {
// The first load, Refresh and Retry: the current period again.
struct Load {
  friend bool operator==(const Load&, const Load&) = default;
};
// Refused when it names the period already chosen.
struct ChangePeriod {
  quelva::LeaderboardPeriod period;
  friend bool operator==(const ChangePeriod&, const ChangePeriod&) = default;
};
}  // namespace leaderboard_event

using LeaderboardEvent = std::variant<leaderboard_event::Load, leaderboard_event::ChangePeriod>;

class LeaderboardBloc final : public Bloc<LeaderboardState, LeaderboardEvent> {
  Q_OBJECT

 public:
  // `client` (the platform client) outlives the holder.
  LeaderboardBloc(quelva::HttpClient& client, QString storeId, QObject* parent = nullptr);
  ~LeaderboardBloc() override;

 protected:
  QCoro::Task<void> handle(LeaderboardEvent event, Run run) override;
  bool admit(const LeaderboardEvent& event) override;

 private:
  quelva::LeaderboardService service_;
  QString storeId_;
  // The period of the newest admitted event, ahead of the state.
  quelva::LeaderboardPeriod wanted_ = quelva::LeaderboardPeriod::all;
};

}  // namespace ravureda
