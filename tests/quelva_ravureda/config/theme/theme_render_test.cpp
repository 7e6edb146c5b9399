/*
 * Renders a window of themed controls once per appearance and checks single pixels of the grabbed
 * image against the colours of the theme that was applied. The theme goes on through the
 * controller first, then the widgets are built, shown and grabbed, so the picture holds what a
 * user would see. A second test draws one button right to left and finds its icon and its text by
 * colour alone. Theme and layout direction belong to the whole application, so each test has to
 * leave them as it found them.
 */
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPixmap>
#include <QScopeGuard>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// The window is held by value and owns the others through Qt's parent links, so the pointers are
// null before build() and dangle once the Gallery is gone.
struct Gallery {
  QWidget window;
  QFrame* card = nullptr;
  QLineEdit* field = nullptr;
  QLineEdit* invalid = nullptr;
  QPushButton* filled = nullptr;
};

// A page with a card of the common controls, in Arabic and Latin text.
void build(Gallery& g) {
  g.window.resize(560, 420);
  g.window.setAutoFillBackground(true);
  auto* page = new QVBoxLayout(&g.window);
  // The margin keeps a bare strip of window around the content. The test samples the background 4
  // pixels in from the lower left corner, inside these 16.
  page->setContentsMargins(16, 16, 16, 16);
  auto* tabs = new QTabBar;
  tabs->addTab(QStringLiteral("الكل"));
  tabs->addTab(QStringLiteral("Nouvelles"));
  tabs->addTab(QStringLiteral("Confirmed"));
  page->addWidget(tabs);

  g.card = new QFrame;
  setThemeRole(g.card, ThemeRole::card);
  auto* body = new QVBoxLayout(g.card);
  // Leaves the top 16 pixels of the card empty, so a sample 6 pixels below its upper edge meets
  // the card's own colour and no child.
  body->setContentsMargins(16, 16, 16, 16);
  body->addWidget(new QLabel(QStringLiteral("اسم المتجر — Store name")));
  g.field = new QLineEdit(QStringLiteral("ma-boutique"));
  body->addWidget(g.field);
  g.invalid = new QLineEdit(QStringLiteral("Ma Boutique"));
  setFieldError(g.invalid, true);
  body->addWidget(g.invalid);
  auto* error = new QLabel(QStringLiteral("The slug must be in English and contain only lowercase letters"));
  setThemeRole(error, ThemeRole::fieldErrorText);
  body->addWidget(error);
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("الجزائر"), QStringLiteral("Oran")});
  body->addWidget(combo);
  auto* checks = new QHBoxLayout;
  auto* on = new QCheckBox(QStringLiteral("تفعيل"));
  on->setChecked(true);
  checks->addWidget(on);
  checks->addWidget(new QCheckBox(QStringLiteral("Off")));
  auto* progress = new QProgressBar;
  progress->setValue(60);
  progress->setTextVisible(false);
  progress->setMaximumHeight(6);
  checks->addWidget(progress);
  body->addLayout(checks);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  body->addWidget(line);
  auto* buttons = new QHBoxLayout;
  g.filled = new QPushButton(QStringLiteral("تأكيد"));
  setThemeRole(g.filled, ThemeRole::filledButton);
  auto* outlined = new QPushButton(QStringLiteral("Annuler"));
  setThemeRole(outlined, ThemeRole::outlinedButton);
  auto* text = new QPushButton(QStringLiteral("Details"));
  setThemeRole(text, ThemeRole::textButton);
  auto* icon = new QToolButton;
  icon->setText(QStringLiteral("⋮"));
  setThemeRole(icon, ThemeRole::iconButton);
  buttons->addWidget(g.filled);
  buttons->addWidget(outlined);
  buttons->addWidget(new QPushButton(QStringLiteral("Elevated")));
  buttons->addWidget(text);
  buttons->addWidget(icon);
  body->addLayout(buttons);
  // Adding the card to the window's layout makes it a child of the window, which mapTo() in the
  // test needs: it accepts only an ancestor.
  page->addWidget(g.card);
  page->addStretch();
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, which doesn't look into an unnamed
// namespace. It makes failure messages say "dark" or "light".
void PrintTo(Brightness b, std::ostream* out) { *out << (b == Brightness::dark ? "dark" : "light"); }

namespace {

class ThemeRenderTest : public ::testing::TestWithParam<Brightness> {
 protected:
  // Runs after a failed ASSERT as well, so a broken test doesn't hand its look to the next one.
  void TearDown() override {
    resetApplicationLook();
  }
};

TEST_P(ThemeRenderTest, PageCardAndButtonsShowTheThemeColours) {
  UiScale scale;
  ThemeController controller(scale);
  // The expected colours are all read from this one Theme, so the test goes on holding when the
  // palette derived from the seed changes.
  const Theme theme = getTheme(GetParam(), QColor::fromRgba(0xFF18AC18));
  controller.apply(theme);
  Gallery g;
  build(g);
  g.window.show();
  // Lets the events posted by show() run, so the layout has settled before widget positions are
  // read.
  QApplication::processEvents();
  const QImage shot = g.window.grab().toImage();

  test_support::keepScreenshot(shot, GetParam() == Brightness::dark ? QStringLiteral("theme_dark")
                                                                     : QStringLiteral("theme_light"));

  // Turns a point of a widget into a point of the window and reads it from the shot, which takes
  // one image pixel per logical unit. rgb() gives an opaque value, so alpha plays no part in the
  // comparisons.
  const auto pixelAt = [&](QWidget* w, QPoint offset) {
    return QColor(shot.pixel(w->mapTo(&g.window, offset))).rgb();
  };
  EXPECT_EQ(QColor(shot.pixel(4, shot.height() - 4)).rgb(), theme.scaffoldBackgroundColor.rgb());
  EXPECT_EQ(pixelAt(g.card, QPoint(g.card->width() / 2, 6)), theme.cardColor.rgb());
  // Three pixels below the top edge is above the label, so only the fill can be met there.
  EXPECT_EQ(pixelAt(g.filled, QPoint(g.filled->width() / 2, 3)), theme.colorScheme.primary.rgb());
  // Rounded: the corner of the filled button shows the card behind it.
  EXPECT_EQ(pixelAt(g.filled, QPoint(0, 0)), theme.cardColor.rgb());
  // Its label is written in the on-accent colour in both appearances (the
  // generated dark on-primary tone was barely readable on the brand colour).
  bool labelInOnAccent = false;
  // One exact match is enough and ends both loops. Smoothed glyph edges blend into the fill, so
  // only the inside of a stroke carries the pure colour.
  for (int x = 0; x < g.filled->width() && !labelInOnAccent; ++x)
    for (int y = 0; y < g.filled->height() && !labelInOnAccent; ++y)
      labelInOnAccent = pixelAt(g.filled, QPoint(x, y)) == theme.roles.onAccent.rgb();
  EXPECT_TRUE(labelInOnAccent);
}

// In right-to-left text a button's icon leads at the right and its text
// follows right beside it, the two centred together.
TEST_P(ThemeRenderTest, RightToLeftButtonsKeepTheirTextBesideTheIcon) {
  UiScale scale;
  ThemeController controller(scale);
  controller.apply(getTheme(GetParam(), QColor::fromRgba(0xFF18AC18)));
  QPixmap mark(16, 16);
  // Plain red serves as a marker that the scan below can tell from the fill and the label.
  mark.fill(Qt::red);
  QPushButton button(QIcon(mark), QStringLiteral("تسجيل الدخول"));
  setThemeRole(&button, ThemeRole::filledButton);
  // As the program runs in Arabic: the whole application right to left.
  QApplication::setLayoutDirection(Qt::RightToLeft);
  // The direction is set for the whole application; the guard puts it back even when an ASSERT
  // leaves the test early.
  const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
  // Much wider than icon and text together, so a centred label and one pushed to an end land in
  // clearly different columns.
  button.resize(320, 44);
  button.show();
  QApplication::processEvents();
  const QImage shot = button.grab().toImage();
  const QColor fill = shot.pixelColor(button.width() / 2, 3);
  int iconLeft = -1, textLeft = -1, textRight = -1;
  for (int x = 0; x < shot.width(); ++x) {
    // Leaves out 8 rows at the top and bottom, where the button's edge would differ from the fill
    // and pass for text. Of 44 rows, 8 to 35 are read.
    for (int y = 8; y < shot.height() - 8; ++y) {
      const QColor c = shot.pixelColor(x, y);
      // Red is tested first, so that icon pixels are not counted as text by the lightness check.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
        // Columns are read from left to right, so the first hit is the left edge, while textRight
        // is overwritten until the last one.
        if (iconLeft < 0) iconLeft = x;
      } else if (qAbs(c.lightness() - fill.lightness()) > 60) {
        if (textLeft < 0) textLeft = x;
        textRight = x;
      }
    }
  }
  // -1 means nothing was found. Without these two checks a missing label would pass the order test
  // below, since -1 is less than any icon column.
  ASSERT_GE(iconLeft, 0);
  ASSERT_GE(textLeft, 0);
  EXPECT_LT(textRight, iconLeft);
  // With the icon starting at column 200, text ending at 193 leaves 7 and passes; text ending at
  // 188 leaves 12 and fails.
  EXPECT_LT(iconLeft - textRight, 12) << "the text stands beside the icon";
  // A quarter of 320 is 80, so the text has to begin at column 81 or later.
  EXPECT_GT(textLeft, button.width() / 4) << "the label is centred, not at the left end";
}

// The generated suffix becomes part of the test name, so it has to be unique and made of plain
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Appearances, ThemeRenderTest, ::testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "Dark" : "Light"; });

}  // namespace
}  // namespace ravureda
