/*
 * Asks for the delivery counts of a list of phones in one request and returns them keyed by the
 * phones exactly as asked. A phone without an entry is left out of the map, which keeps "no
 * record" apart from counts of zero.
 */
#include "quelva/integrations/ecotrack_scoring.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json.h"
#include "quelva/integrations/delivery/delivery_service.h"

namespace quelva {

namespace {
// A count sent as text, such as "3", also reads as 0.
qint64 scoreCountOf(const Json& entry, const char* key) {
  const Json value = entry.value(QString::fromLatin1(key));
  return value.isNumber() ? value.toInt() : 0;
}
}  // namespace

QCoro::Task<QMap<QString, EcotrackScore>> ecotrackScoring(HttpClient& client, QStringList phones, QString storeId) {
  QMap<QString, EcotrackScore> scores;
  const QStringList asked = phones.mid(0, kEcotrackScoringMaxPhones);
  try {
    Json body = Json::object();
    body.set(QStringLiteral("phones"), jsonTextList(asked));
    const HttpResponse reply =
        co_await client.post(storeIntegrationPath(storeId, QStringLiteral("ecotrack/scoring")), std::move(body));
    const Json result = reply.data().value(QStringLiteral("result"));
    if (result.isObject()) {
      for (const QString& phone : asked) {
        const Json entry = result.value(phone);
        if (entry.isNull()) continue;
        scores.insert(phone, EcotrackScore{scoreCountOf(entry, "delivered"), scoreCountOf(entry, "failed")});
      }
    }
  } catch (const std::exception& error) {
    deliveryLog(QStringLiteral("Error fetching Ecotrack scoring: ") + QString::fromUtf8(error.what()));
    // The failure may strike while the map is being filled, so partial counts are dropped.
    scores.clear();
  }
  co_return scores;
}

}  // namespace quelva
