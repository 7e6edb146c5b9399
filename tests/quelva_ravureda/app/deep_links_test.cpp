/*
 * Runs each link through deepLinkLocation under fixed scheme and host rules. Both invite link
 * forms become the join location, other links on the host keep their path and query, and a
 * different scheme or host gives nullopt.
 */
#include "quelva_ravureda/src/app/deep_links.h"

#include <gtest/gtest.h>

using ravureda::deepLinkLocation;

namespace {
const ravureda::DeepLinkRules kRules{QStringLiteral("quelva"), QStringLiteral("app.quelva.test")};

struct Row {
  const char* link;
  std::optional<QString> expected;
};
}  // namespace

TEST(DeepLinks, MapsLinksToLocations) {
  // Ids are decoded and encoded again as query values, so "s%201" comes out as "s+1" while the
  // token keeps "a%2Fb". One segment past the invite id leaves the path as it was.
  const Row rows[] = {
      {"quelva://app.quelva.test/stores/s1/invites/i1?token=t1", QStringLiteral("/join?storeId=s1&inviteId=i1&token=t1")},
      {"quelva://app.quelva.test/store-invites/s1/i1", QStringLiteral("/join?storeId=s1&inviteId=i1")},
      {"quelva://app.quelva.test/store-invites/s%201/i1?token=a%2Fb", QStringLiteral("/join?storeId=s+1&inviteId=i1&token=a%2Fb")},
      {"quelva://app.quelva.test/stores/s1/invites/i1/extra", QStringLiteral("/stores/s1/invites/i1/extra")},
      {"quelva://app.quelva.test?a=1", QStringLiteral("/?a=1")},
      {"quelva://app.quelva.test/stores/s1/orders?status=new", QStringLiteral("/stores/s1/orders?status=new")},
      {"quelva://elsewhere.test/stores/s1", std::nullopt},
      {"https://app.quelva.test/stores/s1", std::nullopt},
      {"javascript://app.quelva.test/x", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(deepLinkLocation(QUrl(QString::fromLatin1(row.link)), kRules), row.expected) << row.link;
  }
}
