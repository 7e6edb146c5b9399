#pragma once
// The product report screen's holder: the one report fetched for a product
// of a store, the period on show and the playback that steps through the
// periods every 2 seconds. Every period is computed from that one reply.
//
// Fetches are latest-wins: a reload while one runs cancels it, so an older
// reply that would land last can never show an older report. The period and
// the playback are the holder's own, set at once and kept across fetches.
// The playback timer lives with the holder, which lives with its screen.

#include "quelva/reports/product_report.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/product_report_figures.h"
#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace quelva {
class ProductRepository;
}

namespace ravureda {

struct ProductReportState {
  std::optional<quelva::ProductReport> report;
  bool loading = true;
  // Why the last fetch failed; shown as "Failed to load report: " and the
  // failure, worded when shown.
  std::optional<FailureReason> error;
  ReportPeriod period = ReportPeriod::today;
  bool playing = false;
  friend bool operator==(const ProductReportState&, const ProductReportState&) = default;
};

struct ProductReportFetch {
  friend bool operator==(const ProductReportFetch&, const ProductReportFetch&) = default;
};

class ProductReportBloc final : public Bloc<ProductReportState, ProductReportFetch> {
  Q_OBJECT

 public:
  static constexpr std::chrono::seconds kPlaybackStep{2};

  // `products` outlives the holder. The first fetch starts at once.
  ProductReportBloc(quelva::ProductRepository& products, QString productId, QString storeId,
                    QObject* parent = nullptr);
  ~ProductReportBloc() override;

  [[nodiscard]] const QString& productId() const { return productId_; }

  // Fetches again (reload, "Retry"), replacing a fetch under way.
  void reload() { add(ProductReportFetch{}); }
  // Shows `period`; nothing is fetched. During playback the next step goes
  // on from it.
  void selectPeriod(ReportPeriod period);
  // Steps to the next period every 2 s until it wraps round to "today";
  // nothing when already playing.
  void startPlayback();
  void stopPlayback();

 protected:
  QCoro::Task<void> handle(ProductReportFetch event, Run run) override;

 private:
  void step();

  quelva::ProductRepository& products_;
  QString productId_;
  QString storeId_;
  timing::Timer playback_;
};

}  // namespace ravureda
