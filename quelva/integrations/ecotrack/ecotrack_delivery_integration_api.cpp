/*
 * Asks the platform's store endpoints about a merchant's Ecotrack account and decodes the replies
 * into records. Each request awaits through convertingValidation, and the methods share only the
 * integration, store id and client given at construction. syncOrders does the most: it gathers
 * pages of parcels, picks the key that identifies them, reduces them to one status per key and
 * passes that map to the platform's actions before returning it.
 */
#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"

#include "quelva/actions/actions.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/core/record_codec.h"
#include "quelva/core/validation_conversion.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"

namespace quelva {

// One definition for each record that the header declares with QUELVA_RECORD.
QUELVA_DEFINE_RECORD(EcotrackGlobalStats)
QUELVA_DEFINE_RECORD(EcotrackTodayActivity)
QUELVA_DEFINE_RECORD(EcotrackWilayaData)
QUELVA_DEFINE_RECORD(EcotrackStatisticsData)
QUELVA_DEFINE_RECORD(EcotrackFinanceData)
QUELVA_DEFINE_RECORD(EcotrackSyncResult)

namespace {
constexpr qsizetype kEcotrackSyncLimit = 2000;
}  // namespace

QList<DeliveryFeeRow> deliveryFeeRowsFromJson(const Json& reply) {
  if (!reply.isArray()) throw TypeError(QStringLiteral("fees: expected a list, got %1").arg(QString::fromLatin1(reply.kindName())));
  QList<DeliveryFeeRow> rows;
  for (const auto& rawRow : reply.raw()) {
    const Json row(rawRow);
    // A null row is refused too, although DeliveryFeeRow could express one. rows.size() is the
    // index of the row being read, as a row is appended only once it is complete.
    if (!row.isArray()) throw TypeError(QStringLiteral("fees[%1]: expected a list").arg(rows.size()));
    QList<std::optional<double>> prices;
    for (const auto& price : row.raw()) {
      if (price.is_null()) {
        // A null price keeps its place, because the position tells which delivery type it belongs
        // to: [400, null] stays two entries long.
        prices << std::nullopt;
        continue;
      }
      if (!price.is_number()) throw TypeError(QStringLiteral("fees[%1]: expected numbers").arg(rows.size()));
      prices << price.get<double>();
    }
    rows << prices;
  }
  return rows;
}

QString removeDiacritics(const QString& text) {
  // Decomposition splits "é" into "e" and a combining accent, which the loop then drops: "Livré"
  // becomes "Livre". Marks of other scripts, such as Arabic vowel signs, go the same way. The
  // final composition joins again whatever was split but kept.
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.normalized(QString::NormalizationForm_C);
}

// The client is kept as a pointer and not owned, so it must outlive this object and its running
// tasks.
EcotrackDeliveryIntegrationApi::EcotrackDeliveryIntegrationApi(EcotrackDeliveryIntegration integration,
                                                               QString storeId, HttpClient& client)
    : integration_(std::move(integration)), storeId_(std::move(storeId)), client_(&client) {}

QCoro::Task<EcotrackStatisticsData> EcotrackDeliveryIntegrationApi::getStatistics() {
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/statistics"));
  const HttpResponse reply = co_await convertingValidation(client_->get(path));
  EcotrackStatisticsData statistics = EcotrackStatisticsData::fromJson(reply.data());
  co_return statistics;
}

QCoro::Task<EcotrackFinanceData> EcotrackDeliveryIntegrationApi::getFinancialData() {
  Json query = Json::object();
  query.set(QStringLiteral("api_token"), integration_.token);
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/finance"));
  const HttpResponse reply = co_await convertingValidation(client_->get(path, std::move(query)));
  // Compared with a JSON true, so a missing "success" or the text "true" also fails. The check
  // comes before decoding, where a missing amount would quietly become its default of 0.
  if (reply.data().value(QStringLiteral("success")) != Json(true))
    throw DeliveryException(QStringLiteral("Failed to fetch financial data"));
  EcotrackFinanceData finance = EcotrackFinanceData::fromJson(reply.data());
  co_return finance;
}

QCoro::Task<QList<DeliveryFeeRow>> EcotrackDeliveryIntegrationApi::getDeliveryFees() {
  Json query = Json::object();
  query.set(QStringLiteral("baseUrl"), integration_.baseUrl);
  query.set(QStringLiteral("token"), integration_.token);
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/fees"));
  const HttpResponse reply = co_await convertingValidation(client_->get(path, std::move(query)));
  QList<DeliveryFeeRow> rows = deliveryFeeRowsFromJson(reply.data());
  co_return rows;
}

QCoro::Task<EcotrackSyncResult> EcotrackDeliveryIntegrationApi::triggerSync() {
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/sync"));
  std::optional<Json> refusalBody;
  try {
    const HttpResponse reply = co_await convertingValidation(client_->post(path, Json::object()));
    EcotrackSyncResult result = EcotrackSyncResult::fromJson(reply.data());
    co_return result;
  } catch (const HttpError& error) {
    // A refusal whose body is not an object has nothing to decode and passes on unchanged.
    if (!error.body().isObject()) throw;
    // The body is copied out because the caught error ends with its handler, and the decoding
    // happens after it.
    refusalBody = error.body();
  }
  EcotrackSyncResult refused = EcotrackSyncResult::fromJson(*refusalBody);
  co_return refused;
}

QCoro::Task<QMap<QString, QString>> EcotrackDeliveryIntegrationApi::syncOrders(DateTime start, DateTime end) {
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/orders"));
  QList<Json> parcels;
  qint64 page = 1;
  while (true) {
    Json query = Json::object();
    query.set(QStringLiteral("api_token"), integration_.token);
    // Only the date part is sent: "2024-05-01T10:30:00" becomes "2024-05-01".
    query.set(QStringLiteral("start_date"), start.toIso8601().section(QLatin1Char('T'), 0, 0));
    query.set(QStringLiteral("end_date"), end.toIso8601().section(QLatin1Char('T'), 0, 0));
    query.set(QStringLiteral("page"), page);
    const HttpResponse reply = co_await convertingValidation(client_->get(path, std::move(query)));
    const Json data = reply.data().value(QStringLiteral("data"));
    // A page without a list adds nothing but does not end the loop. The limit is checked for each
    // parcel, so a page that crosses it is taken in part.
    if (data.isArray())
      for (const auto& parcel : data.raw())
        if (parcels.size() < kEcotrackSyncLimit) parcels << Json(parcel);
    const Json lastPage = reply.data().value(QStringLiteral("last_page"));
    // Without "last_page" the first page is taken as the only one. The value is read anew from
    // each reply, so the loop follows a count that changes meanwhile.
    const qint64 last = lastPage.isNull() ? 1 : lastPage.toInt();
    if (page >= last || parcels.size() >= kEcotrackSyncLimit) break;
    ++page;
  }

  qsizetype withReference = 0;
  for (const Json& parcel : parcels) {
    const Json reference = parcel.value(QStringLiteral("reference"));
    if (reference.isString() && !reference.toString().trimmed().isEmpty()) ++withReference;
  }
  // Doubling the count avoids a rounded division: with 10 parcels, 4 references choose the phone
  // (8 < 10) and 5 keep the reference. No parcels at all also keeps the reference.
  const bool byPhone = withReference * 2 < parcels.size();
  const QString key = byPhone ? QStringLiteral("phone") : QStringLiteral("reference");
  QMap<QString, QString> statuses;
  Json data = Json::object();
  for (const Json& parcel : parcels) {
    const Json value = parcel.value(key);
    const Json status = parcel.value(QStringLiteral("status"));
    // A parcel without the chosen key or without a status is left out of both maps.
    if (value.isNull() || status.isNull()) continue;
    const QString id = value.isString() ? value.toString() : value.dumpString();
    const QString text = removeDiacritics(status.isString() ? status.toString() : status.dumpString());
    // Both maps hold the same pairs, one for the caller and one for the action. A repeated key
    // keeps the status of the later parcel, which matters by phone, where one customer may have
    // several.
    statuses.insert(id, text);
    data.set(id, text);
  }
  // The reference is matched with the order's id, which is what EcotrackDeliveryService's sendMany
  // writes into it.
  const QString by = byPhone ? QStringLiteral("customerPhone") : QStringLiteral("id");
  std::exception_ptr failure;
  try {
    // The call is made even when no status was found, with an empty object.
    co_await qv().actions().syncEcotrackOrders(by, std::move(data), storeId_);
  } catch (...) {
    failure = std::current_exception();
  }
  // Rethrown outside the handler, in place of the convertingValidation wrapper used for the
  // requests.
  if (failure) rethrowAsValidation(failure);
  co_return statuses;
}

}  // namespace quelva
