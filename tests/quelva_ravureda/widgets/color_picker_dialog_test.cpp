/*
 * Opens the colour picker on a test window, drives it by buttons, swatches, wheel, slider and
 * keyboard, and checks the colour handed back to the coroutine that awaits it. Opening starts that
 * coroutine and then finds its dialog among the window's children; test and coroutine share only
 * the answer, which stays empty until pickColor gives its result. Tests therefore act on the
 * dialog first and wait for the answer before comparing it. The parameterised tests run in English
 * and Arabic, while the layout test goes through three languages itself.
 */
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"

#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ravureda {
namespace {

// Opens the picker the way a screen does and keeps its answer (held apart
// from the run, which the caller gets as a copy).
struct ColorPickerRun {
  std::shared_ptr<std::optional<QColor>> answer = std::make_shared<std::optional<QColor>>();
  ColorPickerDialog* dialog = nullptr;
};

// The answer comes by value, so the coroutine's frame holds its own share of it: the write after
// co_await lands in live memory even when the ColorPickerRun is already gone.
QCoro::Task<void> colorPickerAwait(QWidget* context, QColor start, std::shared_ptr<std::optional<QColor>> answer) {
  *answer = co_await pickColor(context, start);
}

ColorPickerRun colorPickerOpen(QWidget* context, const QColor& start) {
  ColorPickerRun run;
  // The returned task is not kept: a QCoro task starts at once and goes on without its handle. The
  // search below relies on pickColor having made the dialog before it first suspends; if none is
  // open, run.dialog stays null, so callers assert on it first.
  colorPickerAwait(context, start, run.answer);
  // The one just opened: a picker closed before it may not have gone yet.
  for (ColorPickerDialog* dialog : context->findChildren<ColorPickerDialog*>())
    if (!dialog->isClosed()) run.dialog = dialog;
  return run;
}

class ColorPickerDialogTest : public ::testing::TestWithParam<AppLocale> {};

TEST_P(ColorPickerDialogTest, GivesTheChosenColourOrTheStartOne) {
  const char* locale = GetParam() == AppLocale::ar ? "ar" : "en";
  // The width goes into the screenshot names, so the two sizes and two languages give separate
  // pictures.
  for (const QSize size : {QSize(420, 760), QSize(1400, 900)}) {
    common_views_test::CommonViewsWindow screen(GetParam(), size);
    ColorPickerRun run = colorPickerOpen(&screen.window, QColor::fromRgba(0xFF2196F3));
    ASSERT_NE(run.dialog, nullptr);
    EXPECT_EQ(run.dialog->pages(), (QList<ColorPickerDialog::Page>{ColorPickerDialog::Page::primary,
                                                                   ColorPickerDialog::Page::accent,
                                                                   ColorPickerDialog::Page::wheel}));
    QApplication::processEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("color_picker_primary_%1_%2")
                                                                     .arg(QString::fromLatin1(locale))
                                                                     .arg(size.width()));
    run.dialog->showPage(ColorPickerDialog::Page::wheel);
    QApplication::processEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("color_picker_wheel_%1_%2")
                                                                     .arg(QString::fromLatin1(locale))
                                                                     .arg(size.width()));
    run.dialog->setColor(QColor(0, 255, 0));
    common_views_test::pressOnScreen(run.dialog->selectButton());
    // The press only starts the closing; the answer is there once the coroutine has resumed, which
    // may take further turns of the event loop.
    ASSERT_TRUE(test_support::waitUntil([&] { return run.answer->has_value(); }));
    // rgba() packs alpha first, so 4278255360 is 0xFF00FF00: the check covers full opacity as well
    // as the green.
    EXPECT_EQ((*run.answer)->rgba(), 4278255360u) << "pure green";
  }
}

TEST_P(ColorPickerDialogTest, CancelTapOutsideAndEscapeGiveTheStartColour) {
  common_views_test::CommonViewsWindow screen(GetParam(), {900, 760});
  const QColor start = QColor::fromRgba(0xFF2196F3);
  // Way 0 presses Cancel, way 1 clicks the dialog near its top left corner, outside the card, and
  // way 2 sends Escape. All three use one window, so each round must find its own new picker and
  // not the closed one before it.
  for (int way = 0; way < 3; ++way) {
    ColorPickerRun run = colorPickerOpen(&screen.window, start);
    ASSERT_NE(run.dialog, nullptr);
    // Moves the picker off the start colour first; otherwise an answer that wrongly gave the
    // current colour would pass too. The 4280391411 expected below is 0xFF2196F3, the start.
    run.dialog->setColor(QColor(0xF4, 0x43, 0x36));
    if (way == 0) common_views_test::pressOnScreen(run.dialog->cancelButton());
    if (way == 1) QTest::mouseClick(run.dialog, Qt::LeftButton, {}, QPoint(3, 3));
    if (way == 2) QTest::keyClick(run.dialog, Qt::Key_Escape);
    ASSERT_TRUE(test_support::waitUntil([&] { return run.answer->has_value(); }));
    EXPECT_EQ((*run.answer)->rgba(), 4280391411u) << "way " << way;
  }
}

TEST_P(ColorPickerDialogTest, SwatchesAndWheelPickByPress) {
  common_views_test::CommonViewsWindow screen(GetParam(), {900, 760});
  ColorPickerRun run = colorPickerOpen(&screen.window, QColor(Qt::white));
  ASSERT_NE(run.dialog, nullptr);
  QApplication::processEvents();
  QWidget* primary = run.dialog->pageWidget(ColorPickerDialog::Page::primary);
  // The tenth main swatch is Material green; its page then offers its shades.
  const int columns = 7;
  // The swatch size comes from the page's size hint, seven to a row, so the press follows the
  // swatches if their size changes.
  const int diameter = primary->sizeHint().width() / columns;
  // Index 9 in rows of 7 is column 2 (9 % 7), row 1 (9 / 7). A third of a diameter into that cell
  // lies about 0.24 diameters from its centre, well inside a circle of radius 0.5.
  QPoint green(diameter * (9 % columns) + diameter / 3, diameter * (9 / columns) + diameter / 3);
  // Right to left the first column is at the right edge, so x is mirrored; the 1 is there because
  // pixels run from 0 to width - 1.
  if (primary->isRightToLeft()) green.setX(primary->width() - 1 - green.x());
  QTest::mouseClick(primary, Qt::LeftButton, {}, green);
  EXPECT_EQ(run.dialog->color().rgba(), 0xFF4CAF50u);

  run.dialog->showPage(ColorPickerDialog::Page::wheel);
  QApplication::processEvents();
  QWidget* wheel = run.dialog->pageWidget(ColorPickerDialog::Page::wheel)->findChild<QWidget*>(
      QStringLiteral("colorPickerWheel"));
  ASSERT_NE(wheel, nullptr);
  // Full brightness is needed for the red above 240 expected below; a darker setting would scale
  // every channel down.
  run.dialog->brightnessSlider()->setValue(255);
  // The right edge of the wheel is hue 0 at full saturation.
  QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(wheel->width() - 3, wheel->height() / 2));
  // Limits instead of exact values: the press lands 3 pixels in from the edge, so saturation may
  // be just short of full and the hue slightly off 0.
  EXPECT_GT(run.dialog->color().red(), 240);
  EXPECT_LT(run.dialog->color().green(), 30);
  run.dialog->brightnessSlider()->setValue(0);
  // rgb() reports an opaque alpha, so black comes as 0xFF000000; the mask leaves the three colour
  // channels to compare with 0.
  EXPECT_EQ(run.dialog->color().rgb() & 0xFFFFFFu, 0u) << "no brightness is black";
  common_views_test::pressOnScreen(run.dialog->selectButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return run.answer->has_value(); }));
}

// On a telephone the card stays inside the window on every page, in every
// language: the French "Roue chromatique" beside two other page names once
// held it wider than the window, cutting the swatches and "Choisir".
TEST(ColorPickerDialogLayout, EveryPageFitsANarrowWindow) {
  // The languages are looped over here because the suite's parameters leave out French.
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar, AppLocale::en}) {
    common_views_test::CommonViewsWindow screen(locale, {420, 860});
    ColorPickerRun run = colorPickerOpen(&screen.window, QColor::fromRgba(0xFF2196F3));
    ASSERT_NE(run.dialog, nullptr);
    for (const ColorPickerDialog::Page page : run.dialog->pages()) {
      run.dialog->showPage(page);
      QApplication::processEvents();
      // Card and buttons have different parents, so both are mapped to window coordinates before
      // they are compared.
      const QRect card(run.dialog->card()->mapTo(&screen.window, QPoint()), run.dialog->card()->size());
      EXPECT_TRUE(screen.window.rect().contains(card)) << int(locale) << " page " << int(page);
      for (QPushButton* inside : run.dialog->card()->findChildren<QPushButton*>()) {
        // Buttons not on show are skipped, as their geometry need not be up to date.
        if (!inside->isVisible()) continue;
        const QRect shown(inside->mapTo(&screen.window, QPoint()), inside->size());
        EXPECT_TRUE(card.contains(shown)) << int(locale) << " " << inside->text().toStdString();
        // A button can lie inside the card and still be squeezed; narrower than its size hint, it
        // may cut its text.
        EXPECT_GE(inside->width(), inside->sizeHint().width()) << int(locale) << " " << inside->text().toStdString();
      }
    }
    test_support::keepScreenshot(screen.window.grab().toImage(),
                                 QStringLiteral("color_picker_narrow_%1").arg(int(locale)));
    test_support::clickThroughWindow(run.dialog->cancelButton());
    EXPECT_TRUE(test_support::waitUntil([&] { return run.answer->has_value(); }));
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, ColorPickerDialogTest, ::testing::Values(AppLocale::en, AppLocale::ar),
                         [](const auto& info) { return std::string(info.param == AppLocale::ar ? "ar" : "en"); });

}  // namespace
}  // namespace ravureda
