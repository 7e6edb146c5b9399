/*
 * Draws snack bars, a confirm dialog and the animated logo offscreen, once in Arabic and once in
 * English, and checks where things stand and the colour of single pixels. A test clock moves the
 * animations, so a test advances it to a known moment and lets the event loop run before it
 * measures or grabs. Sides are compared by left edges in window coordinates, and the grabs are
 * kept as screenshots named by locale.
 */
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"
#include "tests/support/screenshots.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using namespace SnackbarContextX;

class WidgetsRenderTest : public ::testing::TestWithParam<AppLocale> {
 protected:
  void SetUp() override {
    auto* page = new QVBoxLayout(&window);
    page->addWidget(new QLabel(GetParam() == AppLocale::ar ? QStringLiteral("الطلبات") : QStringLiteral("Orders")));
    page->addStretch(1);
  }
  [[nodiscard]] QString name(const char* what) const {
    return QString::fromLatin1(what) + (GetParam() == AppLocale::ar ? QStringLiteral("_ar") : QStringLiteral("_en"));
  }
  // The snack bar on screen once it has slid in.
  SnackBarView* rested() {
    // Advancing the clock ends the slide; the event loop then delivers what that has queued. Null
    // comes back when no bar shows, so the callers check for it.
    clock.advance(SnackBarQueue::kEnterDuration);
    QApplication::processEvents();
    return SnackBarQueue::instance().current();
  }

  // Declared before the window, so the clock is in place when the window is made and outlives it.
  // `window` and `controller` refer into `screen` and so must stand after it.
  timing::TestClock clock;
  common_views_test::CommonViewsWindow screen{GetParam(), {560, 420}};
  QWidget& window = screen.window;
  const ThemeController& controller = screen.controller();
};

TEST_P(WidgetsRenderTest, SnackBarsSitAtTheBottomCentreWithTheIconAtTheStartingSide) {
  const bool rtl = GetParam() == AppLocale::ar;
  showSuccessSnackBar(&window, rtl ? QStringLiteral("تم حفظ الطلب") : QStringLiteral("Order saved"),
                      SnackBarAction{rtl ? QStringLiteral("تراجع") : QStringLiteral("Undo"), [] {}});
  SnackBarView* view = rested();
  ASSERT_NE(view, nullptr);
  const QRect surface = view->restingRect();
  EXPECT_NEAR(surface.center().x(), window.width() / 2, 2);
  // QRect::bottom() is the last row inside the rectangle, hence the extra 1: in a window 420 high
  // with 16 pixels left free, the bar ends at 403.
  EXPECT_EQ(surface.bottom(), window.height() - 16 - 1);
  const auto* icon = view->findChild<LineIconWidget*>();
  const auto* text = view->findChild<QLabel*>(QStringLiteral("snackBarText"));
  ASSERT_TRUE(icon && text);
  // Right to left puts the icon on the right of its text, and the action on the left.
  const int iconX = icon->mapTo(&window, QPoint()).x();
  const int textX = text->mapTo(&window, QPoint()).x();
  const int actionX = view->actionButton()->mapTo(&window, QPoint()).x();
  // One comparison serves both directions: it must hold in Arabic and fail in English.
  EXPECT_EQ(rtl, iconX > textX);
  EXPECT_EQ(rtl, actionX < textX);
  test_support::keepScreenshot(window.grab().toImage(), name("snack_bar_success"));

  // The success bar is cleared out, so the bar that rested() returns next is the error one.
  SnackBarQueue::instance().clear();
  showErrorSnackBar(&window, rtl ? QStringLiteral("فشل في إرسال الملاحظات: انقطع الاتصال بالخادم أثناء الإرسال")
                                 : QStringLiteral("Failed to send the feedback: the connection to the server was lost"));
  SnackBarView* error = rested();
  ASSERT_NE(error, nullptr);
  test_support::keepScreenshot(window.grab().toImage(), name("snack_bar_error"));
  // The error colour fills the surface behind the text.
  const QRect inner = error->restingRect();
  // Samples near the left edge at mid height. Window coordinates serve as image coordinates, which
  // holds at a device pixel ratio of 1.
  const QColor sampled = window.grab().toImage().pixel(inner.left() + 4, inner.center().y());
  EXPECT_EQ(sampled.rgb(), controller.current()->colorScheme.error.rgb());
}

TEST_P(WidgetsRenderTest, TheConfirmDialogAndTheLogo) {
  const bool rtl = GetParam() == AppLocale::ar;
  IconDialog* dialog =
      showConfirmDialog(&window, rtl ? QStringLiteral("هل تريد حذف هذا المنتج؟") : QStringLiteral("Delete this product?"), [] {});
  QApplication::processEvents();
  const auto* cancel = dialog->findChild<QWidget*>(QStringLiteral("confirmDialogCancel"));
  const auto* confirm = dialog->findChild<QWidget*>(QStringLiteral("confirmDialogConfirm"));
  // The bar sits at the end: confirm is the last button in reading order.
  EXPECT_EQ(rtl, confirm->mapTo(&window, QPoint()).x() < cancel->mapTo(&window, QPoint()).x());
  test_support::keepScreenshot(window.grab().toImage(), name("confirm_dialog"));
  dialog->dismiss();

  QWidget logos;
  logos.resize(240, 90);
  logos.setAutoFillBackground(true);
  // The layout makes the three logos children of `logos`, which stands on the stack and deletes
  // them when the test ends.
  auto* row = new QHBoxLayout(&logos);
  auto* looping = new QuelvaAnimatedLogo;
  looping->setFixedSize(64, 64);
  auto* progress = new QuelvaAnimatedLogo(nullptr, 0.6);
  progress->setFixedSize(64, 64);
  auto* small = new QuelvaAnimatedLogo(nullptr, 1.0);
  small->setFixedSize(24, 24);
  row->addWidget(looping);
  row->addWidget(progress);
  row->addWidget(small);
  logos.show();
  clock.advance(1000ms);  // faded in and traced: the hold begins
  // The pixel check below needs the looping logo in its hold, so a wrong phase stops the test
  // here.
  ASSERT_EQ(looping->phase(), QuelvaAnimatedLogo::Phase::holding);
  ASSERT_NEAR(progress->progressValue(), 0.6, 1e-9);
  QApplication::processEvents();
  const QImage shot = logos.grab().toImage();
  test_support::keepScreenshot(shot, name("animated_logo"));
  // The held mark shows the primary colour along its short leg (the tall
  // one is drawn in the translucent second colour).
  const QRectF box = looping->logoBox();
  // Two pixels in from the right edge and one below the top of the lower 40 percent: in a box 50
  // high, 19 above its bottom. The box is in the logo's own coordinates, so the point is mapped to
  // the widget that was grabbed.
  const QPoint shortLeg =
      looping->mapTo(&logos, QPointF(box.right() - 2, box.bottom() - 0.4 * box.height() + 1).toPoint());
  EXPECT_EQ(QColor(shot.pixel(shortLeg)).rgb(), controller.current()->colorScheme.primary.rgb());
}

// The returned words end the test names in place of the indexes 0 and 1.
INSTANTIATE_TEST_SUITE_P(Locales, WidgetsRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         [](const auto& info) { return info.param == AppLocale::ar ? "Arabic" : "English"; });

}  // namespace
}  // namespace ravureda
