#include "tests/quelva_ravureda/stores/store_window_fixture.h"

#include <QMap>

#include <gtest/gtest.h>

namespace ravureda::store_window_test {
namespace {

// "GET /v1/stores/x?y" of every request but the event stream's.
QStringList requestLines(const QList<fake_platform::Request>& requests) {
  QStringList lines;
  for (const fake_platform::Request& request : requests) {
    if (request.path.startsWith(QStringLiteral("/__transmit/events"))) continue;
    QString line = QString::fromLatin1(request.method) + u' ' + request.path;
    if (!request.rawQuery.isEmpty()) line += u'?' + QString::fromUtf8(request.rawQuery);
    // Subscriptions differ by their channel only.
    if (!request.body.isEmpty()) line += u' ' + QString::fromUtf8(request.body);
    lines.append(line);
  }
  return lines;
}

QStringList repeated(const QStringList& lines) {
  QMap<QString, int> counts;
  for (const QString& line : lines) ++counts[line];
  QStringList out;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > 1) out.append(QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
  return out;
}

// Opening a store, then its orders: the overview page was built again under
// the orders page and every store's activity report asked for again.
TEST_F(StoreWindowTest, OpeningAStoreAndItsOrdersAsksForEachThingOnce) {
  open({1400, 900});
  go(QStringLiteral("/stores"));
  server().clearRequests();
  go(QStringLiteral("/stores/sto_atlas01"));
  go(QStringLiteral("/stores/sto_atlas01/orders"));
  const QStringList lines = requestLines(server().requests());
  EXPECT_TRUE(repeated(lines).isEmpty()) << repeated(lines).join(u'\n').toStdString() << "\nall:\n"
                                         << lines.join(u'\n').toStdString();
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/summary")).size(), 1);
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/chart")).size(), 1);
}

}  // namespace
}  // namespace ravureda::store_window_test
