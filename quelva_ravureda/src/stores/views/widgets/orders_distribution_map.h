#pragma once
// How a store's orders of a period spread over the wilayas: the map shaded by
// each wilaya's orders and a ranked list beside it (below it when narrow)
// whose rows bring their wilaya into view. The card asks for the counts
// itself, again whenever its period or filter changes.

#include "quelva/core/date_time.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/stores/analytics/order_analytics_filter.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace quelva {
class Analytics;
struct OrdersCountByField;
}

namespace ravureda {

struct AlgeriaStateModel;
class AlgeriaStatesService;
class LoadingBox;
class RenderAlgeriaMap;
template <typename Reply>
class AnalyticsQueryBloc;

// The key a wilaya's count is looked up under: its "ref" as a decimal
// integer ("07" gives "7"); empty when absent or no number.
[[nodiscard]] QString distributionCountKey(const AlgeriaStateModel& state);
// The wilaya's count (by key, then English name, then name), 0 when none.
[[nodiscard]] qint64 distributionCount(const QMap<QString, qint64>& counts, const AlgeriaStateModel& state);
// The wilaya's shading, 0.1 (fewest) to 1.0 (most); 0.1 when all are equal.
[[nodiscard]] double distributionShade(const QMap<QString, qint64>& counts, const AlgeriaStateModel& state);
// The counts, most first.
[[nodiscard]] QList<QPair<QString, qint64>> distributionEntries(const QMap<QString, qint64>& counts);
// A row's title: the name of a wilaya number 1 to 58 in `script` (the
// interface's: Arabic names in Arabic, Latin ones otherwise), else the key.
[[nodiscard]] QString distributionRowTitle(const QString& key, AlgeriaScript script = AlgeriaScript::arabic);

class OrdersDistributionMap final : public QWidget {
  Q_OBJECT

 public:
  // Rows of the ranked list by layout.
  static constexpr int kNarrowRows = 5;
  static constexpr int kWideRows = 10;

  // The first setPeriod or setFilter starts the first fetch (without dates
  // the last 30 days). `analytics` outlives the card; `service` none: the
  // process's one service over the outlines.
  OrdersDistributionMap(quelva::Analytics& analytics, QString storeId, QWidget* parent = nullptr,
                        AlgeriaStatesService* service = nullptr);
  ~OrdersDistributionMap() override;

  // The period when no filter gives one; fetches the first time and when it changed.
  void setPeriod(std::optional<quelva::DateTime> from, std::optional<quelva::DateTime> to);
  // The analytics screen's record and the number of its fold: fetches when
  // the number changed.
  void setFilter(const OrderAnalyticsFilter& filter, quint64 fold);

  [[nodiscard]] RenderAlgeriaMap* map() const { return map_; }
  [[nodiscard]] bool isLoading() const;
  [[nodiscard]] const QMap<QString, qint64>& counts() const;
  // The keys of the ranked list's rows, in order.
  [[nodiscard]] QStringList rowKeys() const;
  // What a tap on a row does: selects and zooms to that wilaya.
  void animateToState(const QString& key);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fetch();
  void render();
  void renderList();

  std::optional<quelva::DateTime> from_;
  std::optional<quelva::DateTime> to_;
  std::optional<OrderAnalyticsFilter> filter_;
  quint64 fold_ = 0;
  bool started_ = false;
  AnalyticsQueryBloc<quelva::OrdersCountByField>* counts_ = nullptr;
  int shownFailures_ = 0;
  bool wide_ = false;
  RenderAlgeriaMap* map_ = nullptr;
  LoadingBox* loading_ = nullptr;
  QWidget* listHolder_ = nullptr;
  QBoxLayout* body_ = nullptr;
};

}  // namespace ravureda
