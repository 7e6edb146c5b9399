/*
 * Drives a UiScale through zoom changes and checks what follows it: fonts and style sheet through
 * a ThemeController, single lengths through callbacks bound to a widget, and plain pixel
 * conversions. The fixture holds one scale per test, and a controller built on it must apply a
 * theme before fonts or colours can be checked. Zoom changes are expected to show at once, with no
 * event loop turn between setting and reading.
 */
#include "quelva_ravureda/src/core/ui_scale.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "tests/quelva_ravureda/application_reset.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// The controller changes the whole application; put it back for the tests
// that follow in this program.
class UiScaleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    resetApplicationLook();
  }
  UiScale scale_;
};

TEST_F(UiScaleTest, ZoomChangeReappliesFontsAndLengthsAtOnce) {
  ThemeController controller(scale_);
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("طلبات اليوم"));
  auto* strip = new QWidget;
  auto* button = new QPushButton(QStringLiteral("Confirm"));
  setThemeRole(button, ThemeRole::filledButton);
  layout->addWidget(label);
  layout->addWidget(strip);
  layout->addWidget(button);
  scale_.bind(strip, [this, strip] { strip->setFixedHeight(scale_.px(24)); });
  window.show();

  // These are the sizes at zoom 1. At 1.5 they become 14 * 1.5 = 21, 24 * 1.5 = 36 and at least 44
  // * 1.5 = 66.
  EXPECT_EQ(label->font().pixelSize(), 14);
  EXPECT_EQ(strip->height(), 24);
  const int buttonHeight = button->sizeHint().height();
  EXPECT_GE(buttonHeight, 44);

  scale_.setZoom(1.5);
  EXPECT_EQ(label->font().pixelSize(), 21);
  EXPECT_EQ(strip->height(), 36);
  EXPECT_GE(button->sizeHint().height(), 66);

  scale_.setZoom(0.2);  // limited to 0.6
  EXPECT_EQ(scale_.zoom(), 0.6);
  // Lengths are rounded to whole pixels after the limit: 24 * 0.6 = 14.4 gives 14, and the font's
  // 14 * 0.6 = 8.4 gives 8.
  EXPECT_EQ(strip->height(), 14);
  EXPECT_EQ(label->font().pixelSize(), 8);
}

TEST_F(UiScaleTest, BindingEndsWithTheWidget) {
  int runs = 0;
  {
    QWidget widget;
    scale_.bind(&widget, [&runs] { ++runs; });
    scale_.setZoom(1.2);
  }
  scale_.setZoom(1.3);
  // One run comes from bind() itself and one from zoom 1.2. Zoom 1.3 comes after the widget is
  // destroyed and adds none.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(scale_.px(10), 13);
  // 5 * 1.3 = 6.5 rounds up to 7.
  EXPECT_EQ(scale_.margins(10, 0, 20, 5), QMargins(13, 0, 26, 7));
}

TEST_F(UiScaleTest, SwitchingToTheDarkThemeRepaintsTheApplication) {
  ThemeController controller(scale_);
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  QWidget page;
  page.show();
  EXPECT_EQ(page.palette().color(QPalette::Window).rgba(), 0xFFF5F5F5u);
  controller.apply(getTheme(Brightness::dark, QColor::fromRgba(0xFF18AC18)));
  EXPECT_EQ(page.palette().color(QPalette::Window).rgba(), 0xFF181818u);
  // The highlight is the seed colour given to getTheme, the same for both brightnesses, while the
  // window colour follows the brightness.
  EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), 0xFF18AC18u);
}

}  // namespace
}  // namespace ravureda
