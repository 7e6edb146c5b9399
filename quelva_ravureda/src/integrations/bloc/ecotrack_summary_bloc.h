#pragma once
// The figures of the store overview's Ecotrack card: the account's finance
// summary and its parcel statistics, asked for together, and which of the two
// the card shows. A load is refused while one runs; "Refresh" after a failure
// loads again.

#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QString>

#include <optional>
#include <variant>

namespace ravureda {

enum class EcotrackSummaryView { finance, stats };

struct EcotrackSummaryState {
  bool loading = false;
  // Why the load failed, worded when shown; the card says only that it failed.
  std::optional<FailureReason> error;
  std::optional<quelva::EcotrackFinanceData> finance;
  std::optional<quelva::EcotrackStatisticsData> stats;
  EcotrackSummaryView view = EcotrackSummaryView::finance;
  friend bool operator==(const EcotrackSummaryState&, const EcotrackSummaryState&) = default;
};

namespace ecotrack_summary_event {
struct Load {
  friend bool operator==(const Load&, const Load&) = default;
};
struct Show {
  EcotrackSummaryView view = EcotrackSummaryView::finance;
  friend bool operator==(const Show&, const Show&) = default;
};
}  // namespace ecotrack_summary_event

using EcotrackSummaryEvent = std::variant<ecotrack_summary_event::Load, ecotrack_summary_event::Show>;

class EcotrackSummaryBloc final : public Bloc<EcotrackSummaryState, EcotrackSummaryEvent> {
  Q_OBJECT

 public:
  // `store` has an Ecotrack entry.
  explicit EcotrackSummaryBloc(quelva::Store store, QObject* parent = nullptr);
  ~EcotrackSummaryBloc() override;

  [[nodiscard]] const QString& storeId() const { return store_.id; }

 protected:
  QCoro::Task<void> handle(EcotrackSummaryEvent event, Run run) override;
  bool admit(const EcotrackSummaryEvent& event) override;

 private:
  QCoro::Task<void> load(Run run);

  quelva::Store store_;
  bool loadQueued_ = false;
};

}  // namespace ravureda
