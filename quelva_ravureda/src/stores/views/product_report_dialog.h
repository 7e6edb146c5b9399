#pragma once
// The report of one product of a store: the period control, the summary
// cards and the spread of sales over the wilayas, drawn from the holder's one
// report. While loading, failed or empty the screen shows only its title
// ("Product Report") and that state; with a report, the product's title, a
// reload button and the three panels.

#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace quelva {
class ProductRepository;
}

namespace ravureda {

class PageRegistry;
class ProductReportBloc;
class QuelvaAnimatedLogo;
class StateDistributionWidget;
class SummaryStatsWidget;
class TimelineController;
struct ProductReportState;

class ProductReportView final : public QWidget {
  Q_OBJECT

 public:
  // Takes `bloc` as its own: the playback ends with the screen.
  explicit ProductReportView(ProductReportBloc* bloc, QWidget* parent = nullptr);
  ~ProductReportView() override;

  [[nodiscard]] ProductReportBloc& bloc() const { return *bloc_; }
  [[nodiscard]] QString title() const;
  [[nodiscard]] QAbstractButton* reloadButton() const { return reload_; }
  [[nodiscard]] QAbstractButton* retryButton() const { return retry_; }
  [[nodiscard]] QLabel* errorText() const { return error_; }
  [[nodiscard]] QLabel* emptyText() const { return empty_; }
  [[nodiscard]] TimelineController* timeline() const { return timeline_; }
  [[nodiscard]] SummaryStatsWidget* summary() const { return summary_; }
  [[nodiscard]] StateDistributionWidget* distribution() const { return distribution_; }
  // The form on show: the logo, the error, the empty text or the panels.
  [[nodiscard]] QWidget* currentForm() const;

 private:
  void render();

  ProductReportBloc* bloc_;
  QLabel* title_;
  QAbstractButton* reload_;
  QStackedWidget* forms_;
  QuelvaAnimatedLogo* logo_;
  QWidget* failed_;
  QLabel* error_;
  QAbstractButton* retry_;
  QLabel* empty_;
  QScrollArea* panels_;
  TimelineController* timeline_;
  SummaryStatsWidget* summary_;
  StateDistributionWidget* distribution_;
};

// The route's page: "ProductReportView" with the route's product and store.
void registerProductReportPage(PageRegistry& pages, quelva::ProductRepository& products);

}  // namespace ravureda
