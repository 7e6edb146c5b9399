#include "tests/quelva_ravureda/stores/store_window_fixture.h"

#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"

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

// Below 500 px the stores list shows its top bar and the store its bottom bar
// and switcher. A merchant gets there by narrowing a wide window, in any
// language, whatever the status bar at its foot holds: nothing may hold the
// window wider.
TEST_F(StoreWindowTest, AWindowNarrowedTo400ShowsTheNarrowLayoutsInEveryLanguage) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    SCOPED_TRACE(languageCode(locale).toStdString());
    AppRoot& root = open({1000, 800}, locale);
    const auto narrowTo400 = [&] {
      root.resize(400, 800);
      test_support::drainEvents();
      EXPECT_EQ(root.width(), 400);
      EXPECT_LE(root.minimumSizeHint().width(), 400);
    };
    go(QStringLiteral("/stores"));
    narrowTo400();
    const auto* topBar = root.findChild<QWidget*>(QStringLiteral("storesTopBar"));
    ASSERT_NE(topBar, nullptr);
    EXPECT_TRUE(topBar->isVisible());

    root.resize(1000, 800);
    go(QStringLiteral("/stores/sto_atlas01"));
    narrowTo400();
    const auto* shell = root.findChild<MerchantStoresDashboardView*>();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->bottomBar(), nullptr);
    EXPECT_TRUE(shell->bottomBar()->isVisible());
    const auto* switcher = root.findChild<QWidget*>(QStringLiteral("storeSwitcher"));
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switcher->isVisible());
    // Nothing of the narrow shell reaches past the window's edge.
    for (const QWidget* part : {static_cast<const QWidget*>(shell->bottomBar()), switcher})
      EXPECT_LE(part->mapTo(&root, QPoint(part->width(), 0)).x(), 400) << part->objectName().toStdString();
    if (HasFailure()) {
      for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (w->isVisible() && w->minimumSizeHint().width() > 400)
          ADD_FAILURE() << "held wide by " << w->metaObject()->className() << " " << w->objectName().toStdString()
                        << ": " << w->minimumSizeHint().width();
      }
      return;
    }
  }
}

}  // namespace
}  // namespace ravureda::store_window_test
