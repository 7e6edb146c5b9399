#pragma once
// The merchant's Ecotrack account as a whole, through the platform: parcel
// statistics, the finance summary, delivery fees, and bringing parcel
// statuses back into the store's orders. Made by the caller for each load.

#include "quelva/core/date_time.h"
#include "quelva/core/record.h"
#include "quelva/integrations/carrier_integrations.h"

#include <QCoro/QCoroTask>

namespace quelva {

class HttpClient;

struct EcotrackGlobalStats {
  qint64 enTraitement = 0;  // in processing
  qint64 livred = 0;
  qint64 retours = 0;
  qint64 total = 0;
  QUELVA_RECORD(EcotrackGlobalStats, QF(enTraitement).orDefault(), QF(livred).orDefault(), QF(retours).orDefault(),
                QF(total).orDefault())
};

struct EcotrackTodayActivity {
  qint64 expedie = 0;  // shipped
  qint64 delivered = 0;
  qint64 returned = 0;
  qint64 suspended = 0;
  QUELVA_RECORD(EcotrackTodayActivity, QF(expedie).orDefault(), QF(delivered).orDefault(), QF(returned).orDefault(),
                QF(suspended).orDefault())
};

struct EcotrackWilayaData {
  qint64 wilayaId = 0;
  qint64 total = 0;
  qint64 retours = 0;
  qint64 livred = 0;
  QString wilayaName;
  QUELVA_RECORD(EcotrackWilayaData, QFK("wilaya_id", wilayaId).orDefault(), QF(total).orDefault(),
                QF(retours).orDefault(), QF(livred).orDefault(), QFK("wilaya_name", wilayaName).orDefault())
};

struct EcotrackStatisticsData {
  QList<EcotrackWilayaData> topWilaya;
  EcotrackTodayActivity todayAct;
  EcotrackGlobalStats global;
  QUELVA_RECORD(EcotrackStatisticsData, QFK("top_wilaya", topWilaya).orDefault(),
                QFK("today_act", todayAct).orDefault(), QF(global).orDefault())
};

// Amounts in DZD.
struct EcotrackFinanceData {
  bool success = false;
  double amountsNotEncaissed = 0;
  double feesNotEncaissed = 0;
  double notEncaissed = 0;
  double amountsEncaissed = 0;
  double feesEncaissed = 0;
  double encaissed = 0;
  double amountsPaymentReady = 0;
  double feesPaymentReady = 0;
  double paymentReady = 0;
  QUELVA_RECORD(EcotrackFinanceData, QF(success).orDefault(),
                QFK("amounts_not_encaissed", amountsNotEncaissed).orDefault(),
                QFK("fees_not_encaissed", feesNotEncaissed).orDefault(),
                QFK("not_encaissed", notEncaissed).orDefault(),
                QFK("amounts_encaissed", amountsEncaissed).orDefault(),
                QFK("fees_encaissed", feesEncaissed).orDefault(), QF(encaissed).orDefault(),
                QFK("amounts_payment_ready", amountsPaymentReady).orDefault(),
                QFK("fees_payment_ready", feesPaymentReady).orDefault(),
                QFK("payment_ready", paymentReady).orDefault())
};

struct EcotrackSyncResult {
  bool success = false;
  QString message;
  std::optional<QString> syncId;
  std::optional<qint64> totalFetched;
  std::optional<qint64> totalUpdated;
  std::optional<qint64> totalSkipped;
  std::optional<QString> syncedAt;
  std::optional<QStringList> errors;
  QUELVA_RECORD(EcotrackSyncResult, QF(success).orDefault(), QF(message).orDefault(), QF(syncId), QF(totalFetched),
                QF(totalUpdated), QF(totalSkipped), QF(syncedAt), QF(errors))
};

// One destination wilaya's prices, stop desk first then home; index 0 of a
// list of rows is wilaya 1.
using DeliveryFeeRow = std::optional<QList<std::optional<double>>>;

class EcotrackDeliveryIntegrationApi {
 public:
  EcotrackDeliveryIntegrationApi(EcotrackDeliveryIntegration integration, QString storeId, HttpClient& client);

  // A 422 reply to any of these is a QuelvaValidationException; other
  // failures, and replies of another shape, pass on.
  QCoro::Task<EcotrackStatisticsData> getStatistics();
  // Fails with "Failed to fetch financial data" unless the reply says success.
  QCoro::Task<EcotrackFinanceData> getFinancialData();
  QCoro::Task<QList<DeliveryFeeRow>> getDeliveryFees();
  // Any other refusal whose body is an object is read as the result.
  QCoro::Task<EcotrackSyncResult> triggerSync();
  // Up to 2,000 parcels of the period, page by page, keyed by reference (or
  // by phone when fewer than half have one) to their status without
  // accents; handed to the platform and returned.
  QCoro::Task<QMap<QString, QString>> syncOrders(DateTime start, DateTime end);

 private:
  EcotrackDeliveryIntegration integration_;
  QString storeId_;
  HttpClient* client_;
};

// Fee rows of a reply: a list of rows, each a list of numbers or nulls.
[[nodiscard]] QList<DeliveryFeeRow> deliveryFeeRowsFromJson(const Json& reply);

// Accented Latin letters to their base letters, combining marks dropped.
[[nodiscard]] QString removeDiacritics(const QString& text);

}  // namespace quelva
