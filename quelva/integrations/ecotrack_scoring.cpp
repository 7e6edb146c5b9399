#include "quelva/integrations/ecotrack_scoring.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"

#include <QDebug>

namespace quelva {

namespace {
qint64 scoreCountOf(const Json& entry, const char* key) {
  const Json value = entry.value(QString::fromLatin1(key));
  return value.isNumber() ? value.toInt() : 0;
}
}  // namespace

QCoro::Task<QMap<QString, EcotrackScore>> ecotrackScoring(HttpClient& client, QStringList phones, QString storeId) {
  QMap<QString, EcotrackScore> scores;
  const QStringList asked = phones.mid(0, kEcotrackScoringMaxPhones);
  try {
    Json list = Json::array();
    for (const QString& phone : asked) list.raw().push_back(phone.toStdString());
    Json request = Json::object();
    request.set(QStringLiteral("phones"), list);
    const HttpBody body = request;
    const QString path =
        QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/integrations/ecotrack/scoring");
    const HttpResponse response = co_await client.post(path, body);
    const Json result = Json::parse(response.body()).value(QStringLiteral("result"));
    if (result.isObject()) {
      for (const QString& phone : asked) {
        const Json entry = result.value(phone);
        if (entry.isNull()) continue;
        scores.insert(phone, EcotrackScore{scoreCountOf(entry, "delivered"), scoreCountOf(entry, "failed")});
      }
    }
  } catch (const std::exception& e) {
    qDebug().noquote() << "Ecotrack scoring failed:" << e.what();
    scores.clear();
  }
  co_return scores;
}

}  // namespace quelva
