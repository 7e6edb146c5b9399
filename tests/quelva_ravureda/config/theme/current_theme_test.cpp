#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ravureda {
namespace {

using quelva::OrderStatus;

Theme lightBrandTheme() { return getTheme(Brightness::light, QColor::fromRgba(kBrandSeedColor)); }
Theme darkBrandTheme() { return getTheme(Brightness::dark, QColor::fromRgba(kBrandSeedColor)); }

// Paints itself in a role of the current theme each time it paints.
class RoleProbe final : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter(this).fillRect(rect(), currentTheme().roles.mutedText);
  }
};

QRgb centreOf(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(CurrentTheme, FollowsTheControllerFromLightToDarkAndFallsBackToTheBrandThemeWhenItGoes) {
  const auto restore = qScopeGuard([] { resetApplicationLook(); });
  const Theme& theme = currentTheme();
  ASSERT_EQ(theme.brightness, Brightness::light);
  ASSERT_EQ(theme.seed.rgba(), kBrandSeedColor);
  QSignalSpy changes(&ThemeChanges::instance(), &ThemeChanges::changed);
  {
    ThemeController controller(UiScale::instance());
    controller.apply(lightBrandTheme());
    EXPECT_EQ(theme.cardColor.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(theme.roles.mutedText, lightBrandTheme().roles.mutedText);

    controller.apply(darkBrandTheme());
    // The reference handed out before the change shows the new theme.
    EXPECT_EQ(theme.brightness, Brightness::dark);
    EXPECT_EQ(theme.cardColor.rgba(), 0xFF222222u);
    EXPECT_EQ(theme.roles.mutedText, darkBrandTheme().roles.mutedText);
    EXPECT_NE(theme.roles.mutedText, lightBrandTheme().roles.mutedText);
    EXPECT_EQ(theme.roles.divider, theme.dividerColor);
    EXPECT_EQ(changes.count(), 2);
  }
  EXPECT_EQ(theme.brightness, Brightness::light);
  EXPECT_EQ(theme.cardColor.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(changes.count(), 3);
}

TEST(CurrentTheme, AnOlderControllerGoingAwayLeavesTheNewerOnesTheme) {
  const auto restore = qScopeGuard([] { resetApplicationLook(); });
  ThemeController newer(UiScale::instance());
  {
    ThemeController older(UiScale::instance());
    older.apply(lightBrandTheme());
    newer.apply(darkBrandTheme());
  }
  EXPECT_EQ(currentTheme().brightness, Brightness::dark);
}

TEST(CurrentTheme, ViewsRepaintInTheNewThemesColours) {
  const auto restore = qScopeGuard([] { resetApplicationLook(); });
  ThemeController controller(UiScale::instance());
  controller.apply(lightBrandTheme());

  QWidget window;
  window.resize(320, 160);
  auto* probe = new RoleProbe;
  probe->setParent(&window);
  probe->setGeometry(0, 0, 160, 160);
  // A card takes its fill when it is built and must follow a change too.
  auto* card = new QuelvaCard(nullptr, &window);
  card->setGeometry(160, 0, 160, 160);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return probe->paints > 0; }));
  const QRgb lightMuted = centreOf(*probe);
  EXPECT_EQ(card->fillColor().rgba(), 0xFFFFFFFFu);
  EXPECT_GT(qGray(centreOf(*card)), 200);
  test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("current_theme_light"));

  const int paintsBefore = probe->paints;
  controller.apply(darkBrandTheme());
  // The change itself schedules the repaint; nothing here asks for one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return probe->paints > paintsBefore; }));
  EXPECT_NE(centreOf(*probe), lightMuted);
  EXPECT_EQ(card->fillColor().rgba(), 0xFF222222u);
  EXPECT_LT(qGray(centreOf(*card)), 80);
  test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("current_theme_dark"));
}

// The merchant's switch is made over several events: the shown window paints
// nothing until the last, and then shows the new theme whole; a switch back
// before the slices ran ends on the theme asked last, told once.
TEST(CurrentTheme, ASwitchHoldsTheWindowsPaintingUntilItsLastSliceAndTheLastSwitchWins) {
  const auto restore = qScopeGuard([] { resetApplicationLook(); });
  ThemeController controller(UiScale::instance());
  controller.apply(lightBrandTheme());
  QWidget window;
  window.resize(200, 120);
  auto* probe = new RoleProbe;
  probe->setParent(&window);
  probe->setGeometry(20, 20, 160, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QString lightSheet = qApp->styleSheet();
  QSignalSpy changes(&ThemeChanges::instance(), &ThemeChanges::changed);

  controller.switchTo(darkBrandTheme());
  EXPECT_FALSE(window.updatesEnabled());
  EXPECT_EQ(currentTheme().brightness, Brightness::dark);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.updatesEnabled(); }));
  EXPECT_EQ(changes.size(), 1);
  const QString darkSheet = qApp->styleSheet();
  EXPECT_NE(darkSheet, lightSheet);
  EXPECT_LT(window.palette().color(QPalette::Window).lightness(), 128);
  EXPECT_NE(centreOf(*probe), lightBrandTheme().roles.mutedText.rgb());

  // Dark, then light again before the dark one's slices: light, told once.
  changes.clear();
  controller.switchTo(lightBrandTheme());
  controller.switchTo(darkBrandTheme());
  controller.switchTo(lightBrandTheme());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.updatesEnabled(); }));
  test_support::drainEvents();
  EXPECT_EQ(changes.size(), 1);
  EXPECT_EQ(qApp->styleSheet(), lightSheet);
  EXPECT_EQ(currentTheme().brightness, Brightness::light);
  EXPECT_GT(window.palette().color(QPalette::Window).lightness(), 128);

  // A controller that goes mid-switch leaves no window without its painting.
  {
    ThemeController going(UiScale::instance());
    going.apply(lightBrandTheme());
    going.switchTo(darkBrandTheme());
    EXPECT_FALSE(window.updatesEnabled());
  }
  EXPECT_TRUE(window.updatesEnabled());
}

// Each change of style walks every widget of every window: the event that
// asks for the switch makes none, and the sheet dropped and the new sheet
// come on different turns.
TEST(CurrentTheme, ASwitchMakesAtMostOneChangeOfStyleATurnAndNoneInTheCall) {
  const auto restore = qScopeGuard([] { resetApplicationLook(); });
  ThemeController controller(UiScale::instance());
  controller.apply(lightBrandTheme());
  QWidget window;
  window.resize(200, 120);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QString lightSheet = qApp->styleSheet();
  const QRgb lightWindow = QApplication::palette().color(QPalette::Window).rgba();
  const Theme dark = darkBrandTheme();

  controller.switchTo(dark);
  EXPECT_EQ(qApp->styleSheet(), lightSheet);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), lightWindow);
  std::vector<int> sheetChanges;
  for (int turn = 0; turn < 20 && !window.updatesEnabled(); ++turn) {
    const QString was = qApp->styleSheet();
    QCoreApplication::processEvents();
    sheetChanges.push_back(int(qApp->styleSheet() != was));
  }
  ASSERT_TRUE(window.updatesEnabled());
  // Dropped on one turn, set on a later one: two turns changed the sheet.
  EXPECT_EQ(std::count(sheetChanges.begin(), sheetChanges.end(), 1), 2);
  EXPECT_FALSE(qApp->styleSheet().isEmpty());
  EXPECT_NE(qApp->styleSheet(), lightSheet);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), dark.palette().color(QPalette::Window));
}

TEST(OrderStatusColours, OneFixedPaletteInBothAppearances) {
  const auto restore = qScopeGuard([] { resetApplicationLook(); });
  const struct {
    OrderStatus status;
    QRgb colour;
  } table[] = {
      {OrderStatus::draft, 0xFF9E9E9E},      {OrderStatus::pending, 0xFFFF9800},
      {OrderStatus::review, 0xFF009688},     {OrderStatus::accepted, 0xFF4CAF50},
      {OrderStatus::processing, 0xFF2196F3}, {OrderStatus::completed, 0xFF4CAF50},
      {OrderStatus::cancelled, 0xFFF44336},
  };
  ThemeController controller(UiScale::instance());
  for (const Theme& theme : {lightBrandTheme(), darkBrandTheme()}) {
    controller.apply(theme);
    for (const auto& row : table) {
      EXPECT_EQ(ordersScreenStatusColor(row.status).rgba(), row.colour)
          << int(row.status) << (theme.brightness == Brightness::dark ? " dark" : " light");
    }
    // The meanings the screens fix to the same named colours keep them too.
    EXPECT_EQ(currentTheme().roles.success.rgba(), material::green);
    EXPECT_EQ(currentTheme().roles.warning.rgba(), material::orange);
    EXPECT_EQ(currentTheme().roles.danger.rgba(), material::red);
    EXPECT_EQ(currentTheme().roles.neutral.rgba(), material::grey);
  }
}

}  // namespace
}  // namespace ravureda
