#pragma once
// The holder of a store's overview page: the figures of the chosen period and
// the orders-per-day series.
//
// Period changes are latest-wins: a newer period supersedes the request of an
// older one, whose reply (however late) never replaces the newer figures. A
// failed request leaves the figures it had and keeps its text, so the card
// can offer Retry instead of waiting for ever. The series is the holder's own
// work beside the events (a period change never cancels it), asked for once
// when the holder starts and again by retryChart().

#include "quelva/core/date_time.h"
#include "quelva/stores/store_summary.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace quelva {
class StoreRepository;
}

namespace ravureda {

enum class OverviewLoad { loading, loaded, failed };

struct StoreOverviewState {
  // The period asked for; none: the server's default period.
  std::optional<quelva::DateTime> from;
  std::optional<quelva::DateTime> to;
  OverviewLoad summaryLoad = OverviewLoad::loading;
  // The last figures received, kept through a later failure.
  std::optional<quelva::StoreSummary> summary;
  // The failure of the last summary request: what failed, worded when shown.
  std::optional<FailureReason> summaryError;
  OverviewLoad chartLoad = OverviewLoad::loading;
  QMap<qint64, qint64> chart;  // milliseconds since the epoch to count
  std::optional<FailureReason> chartError;

  friend bool operator==(const StoreOverviewState&, const StoreOverviewState&) = default;
};

namespace overview_event {
// The figures of that period (none: the server's default).
struct ChangePeriod {
  std::optional<quelva::DateTime> from;
  std::optional<quelva::DateTime> to;
  friend bool operator==(const ChangePeriod&, const ChangePeriod&) = default;
};
// The current period's figures again, after a failure.
struct RetrySummary {
  friend bool operator==(const RetrySummary&, const RetrySummary&) = default;
};
}  // namespace overview_event

using StoreOverviewEvent =
    std::variant<overview_event::ChangePeriod, overview_event::RetrySummary>;

class StoreOverviewBloc final : public Bloc<StoreOverviewState, StoreOverviewEvent> {
  Q_OBJECT

 public:
  // `stores` outlives the holder. `published` gets every summary received
  // (the application-wide stores holder keeps the open store's figures).
  StoreOverviewBloc(quelva::StoreRepository& stores, QString storeId,
                    std::function<void(const quelva::StoreSummary&)> published = {}, QObject* parent = nullptr);
  ~StoreOverviewBloc() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  // Asks for the default period's figures and the series; once.
  void start();
  // The series again, unless it is being asked for.
  void retryChart();

 protected:
  QCoro::Task<void> handle(StoreOverviewEvent event, Run run) override;

 private:
  QCoro::Task<void> loadSummary(Run run, std::optional<quelva::DateTime> from, std::optional<quelva::DateTime> to);
  QCoro::Task<void> loadChart(Run run);

  quelva::StoreRepository& stores_;
  const QString storeId_;
  std::function<void(const quelva::StoreSummary&)> published_;
  bool started_ = false;
  bool chartRunning_ = false;
};

}  // namespace ravureda
