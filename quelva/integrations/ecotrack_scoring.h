#pragma once
// Ecotrack's delivery record of customers' phone numbers, asked through the
// platform for one store.

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quelva {

class HttpClient;

struct EcotrackScore {
  qint64 delivered = 0;
  qint64 failed = 0;
  friend bool operator==(const EcotrackScore&, const EcotrackScore&) = default;
};

// The platform answers for at most this many numbers per request.
inline constexpr qsizetype kEcotrackScoringMaxPhones = 50;

// POST "/stores/<storeId>/integrations/ecotrack/scoring" with the first 50
// phones; for each asked phone that the reply's "result" holds, its counts
// (0 when absent). Never fails: any failure is logged and gives an empty map.
QCoro::Task<QMap<QString, EcotrackScore>> ecotrackScoring(HttpClient& client, QStringList phones, QString storeId);

}  // namespace quelva
