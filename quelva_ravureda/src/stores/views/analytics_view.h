#pragma once
// The store's analytics screen: the filter bar with its chips and pickers,
// then the money card, the orders by status, the orders summary and the
// orders by wilaya, each card fed the screen's folded filters.

#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QScrollArea;

namespace ravureda {

class AnalyticsBloc;
struct AnalyticsBlocServices;
class AnalyticsSummaryPie;
class FinancialAnalyticsCard;
class MenuController;
class OrdersDistributionMap;
class PageRegistry;
class PullToRefresh;
class QuelvaAnimatedLogo;
struct AppliedFilter;

class AnalyticsView final : public QWidget {
  Q_OBJECT

 public:
  // `analytics` outlives the view; opens it on `storeId`. `go` replaces the
  // location (a status card leads to the orders screen).
  AnalyticsView(AnalyticsBloc& analytics, QString storeId, std::function<void(const QString&)> go,
                QWidget* parent = nullptr);
  ~AnalyticsView() override;

  // The pickers, as the add-filter menu opens them.
  void showDatePicker();
  void showStatusPicker();
  void showProductPicker();
  void showTagPicker();
  void showConfirmerPicker();
  // The custom range as the range picker gives it (days at their midnight).
  void applyCustomRange(const QDate& start, const QDate& end);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render();
  void renderChips();
  void showCustomRangePicker();
  void openProductPickerWith();

  AnalyticsBloc& analytics_;
  QString storeId_;
  std::function<void(const QString&)> go_;
  QScrollArea* scroll_ = nullptr;
  PullToRefresh* pull_ = nullptr;
  QWidget* chips_ = nullptr;
  QuelvaAnimatedLogo* busy_ = nullptr;
  QWidget* errorCard_ = nullptr;
  QLabel* errorText_ = nullptr;
  QWidget* sections_ = nullptr;
  FinancialAnalyticsCard* financial_ = nullptr;
  AnalyticsSummaryPie* pie_ = nullptr;
  QWidget* summary_ = nullptr;
  OrdersDistributionMap* distribution_ = nullptr;
  MenuController* menu_ = nullptr;
  int productsSeen_ = 0;
  bool productsWanted_ = false;
  // What the chips and the summary show, so that a state change that does
  // not touch them leaves them standing: the fold of the chips shown, and
  // the total and counts of the summary shown (total -1 for none).
  quint64 chipsFold_ = 0;
  qint64 shownTotal_ = -1;
  QMap<QString, qint64> shownCounts_;
};

// "AnalyticsView" of the store routes; `services` gives each page its holder's services.
void registerAnalyticsPage(PageRegistry& pages, std::function<AnalyticsBlocServices()> services);

}  // namespace ravureda
