/*
 * Drives the AI image toolbar in a real window, at widths around its layout switch and while a
 * picture is being generated. The toolbar shares two flags with the test: one says that generating
 * is under way, the other whether the bar stands at the top. The test changes or reads the flags
 * and checks the widgets, and it counts sends through the callback.
 */
#include "quelva_ravureda/src/image_editor/ai_image_toolbar_widget.h"

#include "quelva_ravureda/src/core/observable_flag.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace ravureda {
namespace {

class AiToolbarTest : public ::testing::Test {
 protected:
  // May be called again within a test: the old window, and the toolbar that is its child, go
  // first, then new ones are built. The flags and the send count are not reset, so the next
  // toolbar starts from the state the last one left.
  void open(int width, AppLocale locale = AppLocale::en) {
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, QSize(width, 800));
    toolbar_ = new AiImageToolbarWidget(&generating_, &atTop_, [this] { ++sends_; }, {}, &screen_->window);
    toolbar_->resize(screen_->window.size());
    toolbar_->show();
    QApplication::processEvents();
  }
  static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  ObservableFlag generating_;
  ObservableFlag atTop_;
  AiImageToolbarWidget* toolbar_ = nullptr;
  int sends_ = 0;
};

TEST_F(AiToolbarTest, CompactBelowFiveHundredTwentyWithTwoTogglesOfOneFlag) {
  const UiScale& scale = UiScale::instance();
  for (const auto& [width, wide] : {std::pair{519, false}, std::pair{520, true}}) {
    // The width goes through the UI scale, so 519 and 520 straddle the limit at any scale.
    open(scale.px(width));
    EXPECT_EQ(toolbar_->wideLayout(), wide) << width;
    EXPECT_EQ(toolbar_->belowToggle()->isVisible(), !wide) << width;
    const int fieldWidth = toolbar_->field()->width();
    EXPECT_EQ(fieldWidth, wide ? scale.px(AiImageToolbarWidget::kMaxFieldWidth)
                               : toolbar_->width() - 2 * scale.px(AiImageToolbarWidget::kSideGap))
        << width;
    // At the bottom with 100 free below (the compact toggle sits 8 under the field).
    const int lowest = wide ? toolbar_->field()->geometry().bottom() : toolbar_->belowToggle()->geometry().bottom();
    // bottom() is the last pixel row inside the widget, hence the 1: with height 800 and the
    // lowest row at 699, 800 - 1 - 699 leaves 100 free.
    EXPECT_EQ(toolbar_->height() - 1 - lowest, scale.px(AiImageToolbarWidget::kEdgeGap)) << width;
  }
  // Both toggles flip the one flag; the bar then runs to the top.
  click(toolbar_->fieldToggle());
  EXPECT_TRUE(atTop_.value());
  open(scale.px(519));
  click(toolbar_->belowToggle());
  // The flag was still true from before the reopening, so the compact toggle turns it off and the
  // next click turns it on again.
  EXPECT_FALSE(atTop_.value());
  click(toolbar_->fieldToggle());
  ASSERT_TRUE(atTop_.value());
  // Waits for the place instead of reading it at once, because the bar travels there.
  EXPECT_TRUE(test_support::waitUntil(
      [&] { return toolbar_->field()->y() == scale.px(AiImageToolbarWidget::kEdgeGap); }));
}

TEST_F(AiToolbarTest, WhileGeneratingThePromptIsReadOnlyAndSendDoesNothing) {
  open(1400, AppLocale::ar);
  QLineEdit* prompt = toolbar_->promptField();
  EXPECT_EQ(prompt->placeholderText(), QStringLiteral("اكتب ماتريد تعديله في الصورة..."));
  QTest::keyClicks(prompt, QStringLiteral("fond blanc"));
  generating_.set(true);
  EXPECT_TRUE(prompt->isReadOnly());
  QTest::keyClicks(prompt, QStringLiteral(" et ombre"));
  EXPECT_EQ(prompt->text(), QStringLiteral("fond blanc"));
  click(toolbar_->sendButton());
  QTest::keyClick(prompt, Qt::Key_Return);
  // Both ways of sending were tried, the button and Return, and neither may reach the callback.
  EXPECT_EQ(sends_, 0);
  test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("image_editor_ai_toolbar_busy_ar_1400"));

  generating_.set(false);
  EXPECT_FALSE(prompt->isReadOnly());
  click(toolbar_->sendButton());
  QTest::keyClick(prompt, Qt::Key_Return);
  // One send from the button and one from Return, so the earlier block was due to the flag alone.
  EXPECT_EQ(sends_, 2);
}

}  // namespace
}  // namespace ravureda
