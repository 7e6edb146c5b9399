/*
 * Checks the label dialog through the task that showing it returns: saving yields the trimmed
 * text, even an empty one, while cancelling or tapping outside the card yields no value. After the
 * closing press the tests wait for that task, since its result comes through the event loop.
 * Another test builds the dialog directly to compare its texts in three languages, and the last
 * covers the history row with its dot, trailing widget and tap callback.
 */
#include "quelva_ravureda/src/tools/ai/widgets/ai_sudio_edit_label_dialog.h"

#include "quelva_ravureda/src/tools/ai/widgets/history_item_widget.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::PendingTask;
using test_support::waitUntil;

class AiSudioEditLabelDialogTest : public ::testing::Test {
 protected:
  // Waits for the dialog to appear over the window. The result can be null, so callers assert on
  // it before using it.
  AiSudioEditLabelDialog* openDialog() {
    return common_views_test::waitForOpenOverlay<AiSudioEditLabelDialog>(screen_.window);
  }
  common_views_test::CommonViewsWindow screen_{AppLocale::en, {900, 600}};
};

TEST_F(AiSudioEditLabelDialogTest, ShowsTheLabelItsCountAndClearsIt) {
  PendingTask pending(showAiSudioEditLabelDialog(&screen_.window, QStringLiteral("logo")));
  AiSudioEditLabelDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->field()->text(), QStringLiteral("logo"));
  EXPECT_EQ(dialog->field()->layoutDirection(), Qt::RightToLeft);
  // The focus is examined only after the queued events have run, as the dialog has just been
  // opened.
  test_support::drainEvents();
  EXPECT_EQ(dialog->window()->focusWidget(), dialog->field());
  EXPECT_TRUE(dialog->clearAction()->isVisible());
  EXPECT_EQ(dialog->clearAction()->toolTip(), QStringLiteral("Clear"));
  EXPECT_EQ(dialog->countLabel()->text(), QStringLiteral("4/30"));
  EXPECT_EQ(dialog->field()->placeholderText(), QStringLiteral("Example: Company logo"));
  // A fatal failure inside a helper ends only that helper; this wrapper makes it end the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressActionButton(dialog->clearAction()));
  EXPECT_EQ(dialog->field()->text(), QString());
  EXPECT_FALSE(dialog->clearAction()->isVisible());
  EXPECT_EQ(dialog->countLabel()->text(), QStringLiteral("0/30"));
  // The field refuses a 31st character.
  QTest::keyClicks(dialog->field(), QString(35, QLatin1Char('a')));
  // Of the 35 characters typed into the emptied field the first 30 stay and the last five are
  // dropped.
  EXPECT_EQ(dialog->field()->text().size(), 30);
  EXPECT_EQ(dialog->countLabel()->text(), QStringLiteral("30/30"));
  common_views_test::pressOnScreen(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return pending.done(); }));
  // Cancelling gives no value at all, which a caller can tell from a saved empty label.
  EXPECT_FALSE(pending.value());
}

TEST_F(AiSudioEditLabelDialogTest, SaveGivesTheTrimmedTextAnEmptyOneTooAndEnterClosesNothing) {
  {
    PendingTask pending(showAiSudioEditLabelDialog(&screen_.window, QString()));
    AiSudioEditLabelDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->field(), QStringLiteral("  style  "));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    test_support::drainEvents();
    // Return in the field neither saves nor cancels; the dialog stays open until the button is
    // pressed.
    EXPECT_FALSE(dialog->isClosed());
    common_views_test::pressOnScreen(dialog->saveButton());
    ASSERT_TRUE(waitUntil([&] { return pending.done(); }));
    EXPECT_EQ(pending.value(), std::optional<QString>(QStringLiteral("style")));
  }
  {
    PendingTask pending(showAiSudioEditLabelDialog(&screen_.window, QStringLiteral("old")));
    AiSudioEditLabelDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->field()->setText(QStringLiteral("   "));
    common_views_test::pressOnScreen(dialog->saveButton());
    ASSERT_TRUE(waitUntil([&] { return pending.done(); }));
    // Three blanks trim to nothing, and the result is an optional that holds an empty string. That
    // means "remove the label", unlike the missing value after a cancel.
    EXPECT_EQ(pending.value(), std::optional<QString>(QString()));
  }
  {
    PendingTask pending(showAiSudioEditLabelDialog(&screen_.window, QStringLiteral("old")));
    AiSudioEditLabelDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // A tap on the scrim, outside the card.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return pending.done(); }));
    EXPECT_FALSE(pending.value());
  }
}

TEST_F(AiSudioEditLabelDialogTest, TextsFollowTheLanguage) {
  const struct {
    AppLocale locale;
    const char* title;
    const char* save;
  } cases[] = {{AppLocale::en, "Reference Image Label", "Save"},
               {AppLocale::fr, "Étiquette de l'image de référence", "Enregistrer"},
               {AppLocale::ar, "تسمية الصورة المرجعية", "حفظ"}};
  for (const auto& c : cases) {
    common_views_test::CommonViewsWindow screen(c.locale, {900, 600});
    // Built without the function that shows it, so there is no task to wait for and the test
    // deletes the dialog itself, before `screen` goes.
    auto* dialog = new AiSudioEditLabelDialog(&screen.window, QString());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("labelDialogTitle"))->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(dialog->saveButton()->text(), QString::fromUtf8(c.save));
    // Right to left whatever the language.
    EXPECT_EQ(dialog->field()->layoutDirection(), Qt::RightToLeft);
    delete dialog;
  }
}

TEST(HistoryItemWidgetTest, SelectedShowsTheDotUnlessItHasATrailingElementAndATapCallsBack) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {400, 300});
  int taps = 0;
  HistoryItemWidget plain(nullptr, QStringLiteral("Create new"), false, [&] { ++taps; });
  EXPECT_FALSE(plain.showsDot());
  HistoryItemWidget selected(nullptr, QStringLiteral("Red kaftan on sand"), true, [&] { ++taps; });
  EXPECT_TRUE(selected.showsDot());
  // Created without a parent: the row adopts it, as the parent check below confirms, and so
  // deletes it too.
  auto* menu = new QPushButton(QStringLiteral("⋮"));
  HistoryItemWidget withMenu(nullptr, QStringLiteral("Red kaftan"), true, [&] { ++taps; }, menu);
  EXPECT_FALSE(withMenu.showsDot());
  EXPECT_EQ(withMenu.trailing(), menu);
  EXPECT_EQ(menu->parentWidget(), &withMenu);
  selected.resize(300, selected.height());
  selected.show();
  QTest::mouseClick(&selected, Qt::LeftButton, {}, selected.rect().center());
  // All three rows count into `taps`, but only `selected` is shown and clicked, so 1 means that
  // its callback ran exactly once.
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace ravureda
