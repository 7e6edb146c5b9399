// The language and theme switches reach every view at once: each screen,
// switched while it shows, looks as the same screen opened afresh in the new
// setting (its direction, its texts, its colours and icons). Pictures of both
// and of their difference are kept where a test's pictures go. A zoom
// switched on each screen leaves it standing.

#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/settings/settings_event.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"
#include "quelva_ravureda/src/status/app_status_bar.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace ravureda::store_window_test {
namespace {

using namespace std::chrono_literals;

struct Setting {
  AppLocale locale = AppLocale::en;
  ThemeMode theme = ThemeMode::light;
  double zoom = 1.0;
};

const QSize kWindow{1400, 900};
// A cell of the comparison grid; a cell differs when this many of its
// pixels differ by more than the tolerance in some channel.
constexpr int kCell = 8;
constexpr int kCellPixels = 6;
constexpr int kTolerance = 48;

bool pixelsDiffer(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > kTolerance || std::abs(qGreen(a) - qGreen(b)) > kTolerance ||
         std::abs(qBlue(a) - qBlue(b)) > kTolerance;
}

class SwitchesFollowTest : public StoreWindowTest {
 protected:
  // The window in `setting`, before any screen shows.
  void openIn(const Setting& setting) {
    open(kWindow, setting.locale);
    apply(setting);
  }
  void apply(const Setting& setting) {
    if (window->settings->state().localeCode() != languageCode(setting.locale)) {
      window->settings->add(settings_event::SetLocale{languageCode(setting.locale)});
      ASSERT_TRUE(test_support::waitUntil(
          [&] { return window->settings->state().localeCode() == languageCode(setting.locale); }));
    }
    if (window->settings->state().themeMode() != setting.theme) {
      window->settings->add(settings_event::ThemeEvent{setting.theme, kSeedColor});
      ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().themeMode() == setting.theme; }));
    }
    if (std::abs(window->settings->state().zoom() - setting.zoom) > 1e-9) {
      window->settings->add(settings_event::ZoomChanged{setting.zoom});
      ASSERT_TRUE(
          test_support::waitUntil([&] { return std::abs(window->settings->state().zoom() - setting.zoom) < 1e-9; }));
    }
    test_support::drainEvents();
  }

  // The window's picture once nothing moves: no page slides, no logo spins,
  // no list row enters, and two pictures in a row are alike.
  QImage steadyPicture() {
    EXPECT_TRUE(test_support::waitUntil([&] {
      if (!settled()) return false;
      const QList<OrdersView*> orders = window->root->findChildren<OrdersView*>();
      const QList<MerchantStoreProductsView*> products = window->root->findChildren<MerchantStoreProductsView*>();
      // The lists hold their rows and no row still slides in.
      return std::none_of(orders.begin(), orders.end(),
                          [](const OrdersView* view) { return view->isVisible() && view->listEffects().isRunning(); }) &&
             std::none_of(products.begin(), products.end(),
                          [](const MerchantStoreProductsView* view) { return view->isVisible() && !view->rowsSettled(); });
    }, 10s));
    QImage last;
    QImage now;
    QElapsedTimer since;
    since.start();
    test_support::waitUntil([&] {
      if (since.elapsed() < 120) return false;
      since.restart();
      now = picture();
      const bool same = !last.isNull() && differingCells(last, now).isEmpty();
      last = now;
      return same;
    }, 5s);
    return now;
  }

  QImage picture() const {
    QImage image = window->root->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The status bar counts the realtime messages as they come.
    if (auto* bar = window->root->findChild<AppStatusBar*>()) {
      QPainter painter(&image);
      painter.fillRect(QRect(bar->mapTo(window->root.get(), QPoint(0, 0)), bar->size()), Qt::magenta);
    }
    return image;
  }

  // The cells (top-left corners) in which the pictures differ.
  static QList<QPoint> differingCells(const QImage& a, const QImage& b) {
    QList<QPoint> cells;
    if (a.size() != b.size()) return {QPoint(0, 0)};
    for (int y = 0; y < a.height(); y += kCell)
      for (int x = 0; x < a.width(); x += kCell) {
        int count = 0;
        for (int dy = 0; dy < kCell && y + dy < a.height(); ++dy) {
          const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y + dy));
          const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y + dy));
          for (int dx = 0; dx < kCell && x + dx < a.width(); ++dx) count += pixelsDiffer(la[x + dx], lb[x + dx]);
        }
        if (count >= kCellPixels) cells.append(QPoint(x, y));
      }
    return cells;
  }

  // What lies under the differing cells: the names of the widgets there.
  QStringList widgetsAt(const QList<QPoint>& cells) const {
    QStringList names;
    for (const QPoint& cell : cells) {
      const QWidget* widget = window->root->childAt(cell + QPoint(kCell / 2, kCell / 2));
      QString name = widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("-");
      if (widget && !widget->objectName().isEmpty()) name += u'#' + widget->objectName();
      if (widget && widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        name += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
        if (!parent->objectName().isEmpty()) name += u'#' + parent->objectName();
      }
      if (!names.contains(name)) names.append(name);
    }
    return names;
  }

  // The picture of both and of their difference (the differing cells red).
  static void keep(const QString& name, const QImage& switched, const QImage& fresh, const QList<QPoint>& cells) {
    test_support::keepScreenshot(switched, name + QStringLiteral("_switched"));
    test_support::keepScreenshot(fresh, name + QStringLiteral("_fresh"));
    QImage marked = fresh;
    QPainter painter(&marked);
    for (const QPoint& cell : cells) painter.fillRect(QRect(cell, QSize(kCell, kCell)), QColor(255, 0, 0, 160));
    painter.end();
    test_support::keepScreenshot(marked, name + QStringLiteral("_difference"));
  }

  // Each route switched from `from` to `to` against the same route opened
  // in `to`.
  void compareRoutes(const QString& switchName, const Setting& from, const Setting& to) {
    for (const QString& route : routes()) {
      SCOPED_TRACE(route.toStdString());
      openIn(from);
      if (HasFatalFailure()) return;
      go(route);
      steadyPicture();
      apply(to);
      if (HasFatalFailure()) return;
      const QImage switched = steadyPicture();
      openIn(to);
      if (HasFatalFailure()) return;
      go(route);
      const QImage fresh = steadyPicture();
      const QList<QPoint> cells = differingCells(switched, fresh);
      QString name = route;
      name.replace(u'/', u'_');
      keep(QStringLiteral("switch_") + switchName + name, switched, fresh, cells);
      EXPECT_TRUE(cells.isEmpty()) << cells.size() << " cells differ, under: "
                                   << widgetsAt(cells).join(QStringLiteral(", ")).toStdString();
    }
  }

  static QStringList routes() {
    const QString store = QStringLiteral("/stores/sto_atlas01");
    return {QStringLiteral("/stores"),
            store,
            store + QStringLiteral("/orders"),
            store + QStringLiteral("/products"),
            store + QStringLiteral("/pos"),
            store + QStringLiteral("/productLandingPages"),
            store + QStringLiteral("/shipping_methods"),
            store + QStringLiteral("/integrations"),
            store + QStringLiteral("/settings")};
  }
};

TEST_F(SwitchesFollowTest, FrenchToArabicOnEachScreenLooksAsTheScreenOpenedInArabic) {
  compareRoutes(QStringLiteral("fr_ar"), {AppLocale::fr}, {AppLocale::ar});
}

TEST_F(SwitchesFollowTest, LightToDarkOnEachScreenLooksAsTheScreenOpenedDark) {
  compareRoutes(QStringLiteral("light_dark"), {AppLocale::en, ThemeMode::light}, {AppLocale::en, ThemeMode::dark});
}

// A zoom changes the lengths of every screen while Qt walks its widgets to
// restyle them: no screen may take widgets away under that walk.
TEST_F(SwitchesFollowTest, AZoomOnEachScreenLeavesTheScreenStanding) {
  for (const QString& route : routes()) {
    SCOPED_TRACE(route.toStdString());
    openIn({AppLocale::en, ThemeMode::light, 1.0});
    if (HasFatalFailure()) return;
    go(route);
    steadyPicture();
    for (const double zoom : {1.2, 0.8, 1.0}) {
      apply({AppLocale::en, ThemeMode::light, zoom});
      if (HasFatalFailure()) return;
      EXPECT_FALSE(steadyPicture().isNull());
    }
    EXPECT_EQ(window->router.currentMatch().location.path, route);
  }
}

}  // namespace
}  // namespace ravureda::store_window_test
