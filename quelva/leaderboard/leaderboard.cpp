/*
 * Fetches a store's leaderboard for one period and reads the reply's array into items, in the
 * order received.
 */
#include "quelva/leaderboard/leaderboard.h"

#include "quelva/core/http_client.h"
#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(LeaderboardItem)

QCoro::Task<QList<LeaderboardItem>> LeaderboardService::leaderboard(QString storeId, LeaderboardPeriod period,
                                                                    std::optional<CancelToken> token) {
  Json query = Json::object();
  query.set(QStringLiteral("period"), enumText(period));
  const HttpResponse reply =
      co_await client_->get(QStringLiteral("/stores/") + storeId + QStringLiteral("/leaderboard"), std::move(query), token);
  const Json body = reply.data();
  // Checked before the loop, so an object or null body raises a TypeError that names the kind
  // received instead of passing for an empty ranking.
  if (!body.isArray())
    throw TypeError(QStringLiteral("LeaderboardItem list: expected an array, got %1")
                        .arg(QString::fromLatin1(body.kindName())));
  QList<LeaderboardItem> items;
  items.reserve(body.size());
  // An exception from one item leaves the function at once, so no partial list is returned.
  for (qsizetype index = 0; index < body.size(); ++index) items.append(LeaderboardItem::fromJson(body.at(index)));
  co_return items;
}

}  // namespace quelva
