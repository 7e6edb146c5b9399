/*
 * Loads an Ecotrack account's finance and statistics figures into one state and switches which of
 * them is viewed. admit() turns away repeated loads; handle() applies a Show directly and passes a
 * Load on to load(), which publishes the loading state, awaits both replies and publishes the
 * result. A failed request ends up as an error in the state instead of leaving the coroutine.
 */
#include "quelva_ravureda/src/integrations/bloc/ecotrack_summary_bloc.h"

#include "quelva/core/quelva.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QtDebug>

#include <stdexcept>

namespace ravureda {

EcotrackSummaryBloc::EcotrackSummaryBloc(quelva::Store store, QObject* parent)
    : Bloc(EcotrackSummaryState{}, EventOrder::inOrder, parent), store_(std::move(store)) {}

// Closing here, not in a base destructor, lets close() run while store_ still exists.
EcotrackSummaryBloc::~EcotrackSummaryBloc() { close(); }

bool EcotrackSummaryBloc::admit(const EcotrackSummaryEvent& event) {
  if (!std::holds_alternative<ecotrack_summary_event::Load>(event)) return true;
  // A second press of "Refresh" while a load runs asks nothing more.
  if (loadQueued_ || state().loading) return false;
  // Covers the gap between admission and handling, when state().loading is still false; handle()
  // clears it just before load() sets loading.
  loadQueued_ = true;
  return true;
}

QCoro::Task<void> EcotrackSummaryBloc::handle(EcotrackSummaryEvent event, Run run) {
  if (const auto* show = std::get_if<ecotrack_summary_event::Show>(&event)) {
    EcotrackSummaryState next = state();
    next.view = show->view;
    run.setState(std::move(next));
    co_return;
  }
  loadQueued_ = false;
  co_await load(run);
}

QCoro::Task<void> EcotrackSummaryBloc::load(Run run) {
  EcotrackSummaryState starting = state();
  starting.loading = true;
  starting.error.reset();
  run.setState(std::move(starting));
  std::optional<quelva::EcotrackFinanceData> finance;
  std::optional<quelva::EcotrackStatisticsData> stats;
  std::exception_ptr failure;
  try {
    if (!store_.integrations.ecotrack) throw std::runtime_error("The store is not connected to Ecotrack");
    quelva::EcotrackDeliveryIntegrationApi api(*store_.integrations.ecotrack, store_.id, quelva::qv().client());
    // Both asked at once; the card waits for the two.
    auto financeTask = api.getFinancialData();
    auto statsTask = api.getStatistics();
    finance = co_await std::move(financeTask);
    if (!run) co_return;
    stats = co_await std::move(statsTask);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  EcotrackSummaryState next = state();
  next.loading = false;
  // All or nothing: if finance arrives but statistics fail, neither is stored, and the figures of
  // an earlier load stay in the state beside the error.
  if (failure) {
    qWarning().noquote() << "Ecotrack summary: load failed:" << errorLogText(failure);
    next.error = failureReason(failure);
  } else {
    next.finance = finance;
    next.stats = stats;
  }
  run.setState(std::move(next));
}

}  // namespace ravureda

#include "moc_ecotrack_summary_bloc.cpp"
