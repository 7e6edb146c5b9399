#pragma once
// The return-risk check of customers' phone numbers with Ecotrack: the
// numbers to check, the risk level of a delivery record, and the panel that
// shows one card per number.

#include "quelva/integrations/ecotrack_scoring.h"
#include "quelva_ravureda/src/orders/risk/return_risk_scoring.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quelva {
class HttpClient;
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

class PanelRoute;

enum class ReturnRiskLevel { low, medium, high };

// failed x 100 / (delivered + failed), rounded half away from zero; 0 when
// there is no earlier parcel.
[[nodiscard]] int returnRiskPercentage(const quelva::EcotrackScore& score);
// 50 and more is high, below 25 low, medium between.
[[nodiscard]] ReturnRiskLevel returnRiskLevel(int percentage);
[[nodiscard]] QColor returnRiskColor(ReturnRiskLevel level);
[[nodiscard]] QString returnRiskText(ReturnRiskLevel level);

// The selected orders when any are selected (whether or not `menuOrder` is
// among them), else `menuOrder`; their distinct non-empty phones in the
// order first met.
[[nodiscard]] QStringList returnRiskPhones(const quelva::Order& menuOrder, const QList<quelva::Order>& selected);

// The panel body: the header with the count, then the result area, which
// asks `scoring` when it is built.
class ReturnRiskPanelContent final : public QWidget {
  Q_OBJECT
 public:
  ReturnRiskPanelContent(QStringList phones, EcotrackScoring scoring, QWidget* parent = nullptr);
  // Shows the reply (also used by the request when it ends).
  void showScores(const QMap<QString, quelva::EcotrackScore>& scores);
  [[nodiscard]] bool hasResults() const { return hasResults_; }

 private:
  QStringList phones_;
  QVBoxLayout* results_;
  bool hasResults_ = false;
};

enum class ReturnRiskStart { noPhoneNumbers, ecotrackNotAvailable, opened };

// Starts the check from an order's menu: refuses with a snack bar on
// `context` when there is no number or no active Ecotrack integration in
// the store as it is now, else opens the panel, whose request goes through
// `scoring` (the orders holder's).
ReturnRiskStart checkReturnRisk(QWidget* context, const quelva::Order& menuOrder,
                                const QList<quelva::Order>& selected, const quelva::Store* store,
                                EcotrackScoring scoring);

}  // namespace ravureda
