/*
 * Fetches a product's report and keeps it beside the period on show. Two paths write the state:
 * handle, around the request, and the direct calls selectPeriod, startPlayback, stopPlayback and
 * the timer's step, which need no event. Both start from a fresh copy of state() and change their
 * own fields, so a fetch and a running playback do not undo each other.
 */
#include "quelva_ravureda/src/stores/bloc/product_report_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <exception>

namespace ravureda {

ProductReportBloc::ProductReportBloc(quelva::ProductRepository& products, QString productId, QString storeId,
                                     QObject* parent)
    : Bloc(ProductReportState{}, EventOrder::latestWins, parent),
      products_(products),
      productId_(std::move(productId)),
      storeId_(std::move(storeId)) {
  add(ProductReportFetch{});
}

ProductReportBloc::~ProductReportBloc() {
  // The timer goes first, so no step fires on a holder that is already closed.
  playback_.cancel();
  close();
}

QCoro::Task<void> ProductReportBloc::handle(ProductReportFetch, Run run) {
  ProductReportState asking = state();
  asking.loading = true;
  asking.error.reset();
  run.setState(asking);
  const quelva::CancelToken token = run.token();
  std::optional<quelva::ProductReport> report;
  std::exception_ptr failure;
  try {
    QCoro::Task<quelva::ProductReport> pending = products_.report(productId_, storeId_, token);
    const quelva::ProductReport fetched = co_await std::move(pending);
    report = fetched;
  } catch (...) {
    failure = std::current_exception();
  }
  // A newer fetch, or the screen's end, has taken over.
  if (!run) co_return;
  // Read again after the wait instead of reusing asking: the period or playing may have changed
  // meanwhile, and the older copy would set them back.
  ProductReportState next = state();
  next.loading = false;
  if (report) {
    next.report = *report;
  } else {
    // A report kept from an earlier fetch stays kept.
    next.error = failureReason(failure);
  }
  run.setState(next);
}

void ProductReportBloc::selectPeriod(ReportPeriod period) {
  ProductReportState next = state();
  next.period = period;
  guard().setState(next);
}

void ProductReportBloc::startPlayback() {
  // A second start returns here, so the running timer keeps its rhythm.
  if (state().playing) return;
  ProductReportState next = state();
  next.playing = true;
  guard().setState(next);
  playback_ = timing::clock().repeating(kPlaybackStep, this, [this] { step(); });
}

void ProductReportBloc::stopPlayback() {
  playback_.cancel();
  if (!state().playing) return;
  ProductReportState next = state();
  next.playing = false;
  guard().setState(next);
}

void ProductReportBloc::step() {
  ProductReportState next = state();
  // Moves on before testing: a playback started on today leaves it with the first step and ends
  // when it comes back to it, with today on show.
  next.period = nextReportPeriod(next.period);
  // Round to "today": the playback has shown every period once.
  if (next.period == ReportPeriod::today) {
    playback_.cancel();
    next.playing = false;
  }
  guard().setState(next);
}

}  // namespace ravureda

#include "moc_product_report_bloc.cpp"
