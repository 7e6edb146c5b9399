#pragma once
// A store's ranking of its order confirmers for a period, as the platform
// computes it: the reply's order is the ranking order.
#include "quelva/core/cancel_token.h"
#include "quelva/core/record.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace quelva {

class HttpClient;

QUELVA_ENUM(LeaderboardPeriod, today, week, month, all)

struct LeaderboardItem {
  QString id;
  QString name;
  std::optional<QString> avatar;
  qint64 assigned = 0;
  qint64 inReview = 0;
  qint64 inDelivery = 0;
  qint64 success = 0;
  qint64 failed = 0;
  qint64 totalCompleted = 0;
  double successRate = 0;
  qint64 xp = 0;
  qint64 rank = 0;

  QUELVA_RECORD(LeaderboardItem, QF(id), QF(name), QF(avatar), QF(assigned).orDefault(), QF(inReview).orDefault(),
                QF(inDelivery).orDefault(), QF(success).orDefault(), QF(failed).orDefault(),
                QF(totalCompleted).orDefault(), QF(successRate).orDefault(), QF(xp).orDefault(),
                QF(rank).orDefault())
};

class LeaderboardService final {
 public:
  explicit LeaderboardService(HttpClient& client) : client_(&client) {}

  // GET "/stores/<store>/leaderboard?period=<period>". The body must be an
  // array of items; anything else, or an item that does not read, fails the
  // whole request like an HTTP error.
  QCoro::Task<QList<LeaderboardItem>> leaderboard(QString storeId, LeaderboardPeriod period,
                                                  std::optional<CancelToken> token = std::nullopt);

 private:
  HttpClient* client_;
};

}  // namespace quelva
