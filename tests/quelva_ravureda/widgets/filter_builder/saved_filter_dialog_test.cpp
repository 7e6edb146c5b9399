/*
 * Opens the editor for a saved filter in a narrow and a wide window and checks which form appears
 * and what it returns. The call that shows the editor waits until it is closed, so a test first
 * arms a timer that acts from inside that wait. Flags set by the timed steps are checked
 * afterwards, which proves that the steps ran.
 */
#include "quelva_ravureda/src/widgets/filter_builder/saved_filter_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace ravureda {
namespace {


// Shared by all the tests as the filter being edited. Only its name is changed, so the id and the
// query must come back as they are here.
const SavedFilter kEdited(QStringLiteral("sf_7"), QStringLiteral("Old"),
                          quelva::Json::parse(QStringLiteral(
                              R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"pending"}]}})")));

// Skips sheets that are still children of the window but hidden, so the result is the one the user
// sees, or null.
QWidget* shownSheet(QWidget& window) {
  for (QWidget* widget : window.findChildren<QWidget*>(QString::fromLatin1(SavedFilterDialog::kSheetName)))
    if (widget->isVisible()) return widget;
  return nullptr;
}

// Runs `step` from inside the editor's wait once `ready` holds; gives up
// after a few seconds (closing every window's sheets and dialogs) so that a
// fault fails the test instead of leaving it waiting.
void whenShown(std::function<bool()> ready, std::function<void()> step) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, step, tries] {
    if (!ready()) {
      // 600 tries at 5 ms make about three seconds before it gives up.
      if (++*tries < 600) return;
      ADD_FAILURE() << "the editor did not show";
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
      for (QWidget* widget : QApplication::allWidgets())
        if (auto* route = qobject_cast<PanelRoute*>(widget)) route->dismiss();
    } else {
      step();
    }
    poll->stop();
    poll->deleteLater();
  });
  poll->start();
}

TEST(SavedFilterSheetTest, BelowFiveHundredPixelsTheEditorIsABottomSheetThatRefusesByASnackBar) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {420, 760});
  bool refusedSeen = false;
  // Armed before the editor is opened, because nothing after the show call runs until the sheet
  // has closed.
  whenShown([&] { return shownSheet(screen.window) != nullptr; }, [&] {
    QWidget* sheet = shownSheet(screen.window);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(QApplication::activeModalWidget() &&
                 QApplication::activeModalWidget()->objectName() == QLatin1String("savedFilterDialog"));
    // The sheet stands on the window's bottom edge and takes most of its height.
    const QRect area(sheet->mapTo(&screen.window, QPoint(0, 0)), sheet->size());
    EXPECT_GE(area.bottom(), screen.window.height() - 20);
    EXPECT_GT(area.height(), screen.window.height() / 2);
    auto* builder = sheet->findChild<FilterBuilder*>();
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->nameField()->text(), QStringLiteral("Old"));
    test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("saved_filter_sheet"));
    // An empty name is refused in a snack bar and the sheet stays.
    builder->nameField()->setText(QString());
    common_views_test::pressOnScreen(sheet->findChild<QPushButton*>(QStringLiteral("savedFilterSubmit")));
    // Read before the second press, while the refusal is still on screen. It also stays false if
    // an earlier assertion ends the step, since that leaves only this function.
    refusedSeen = SnackBarQueue::instance().isShowing() && shownSheet(screen.window) != nullptr;
    builder->nameField()->setText(QStringLiteral("New"));
    common_views_test::pressOnScreen(sheet->findChild<QPushButton*>(QStringLiteral("savedFilterSubmit")));
  });
  // Returns once the second submit, with the name "New", has been accepted.
  const std::optional<SavedFilter> result = SavedFilterDialog::show(&screen.window, {}, kEdited);
  EXPECT_TRUE(refusedSeen);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->id(), QStringLiteral("sf_7"));
  EXPECT_EQ(result->name(), QStringLiteral("New"));
  EXPECT_EQ(result->queryJson(), kEdited.queryJson());

  // Its close and cancel give none.
  for (const char* button : {"savedFilterSheetClose", "savedFilterSheetCancel"}) {
    // Armed again for each button, as the timer serves one opening and then deletes itself.
    whenShown([&] { return shownSheet(screen.window) != nullptr; }, [&, button] {
      QWidget* sheet = shownSheet(screen.window);
      ASSERT_TRUE(sheet);
      common_views_test::pressOnScreen(sheet->findChild<QAbstractButton*>(QString::fromLatin1(button)));
    });
    EXPECT_FALSE(SavedFilterDialog::show(&screen.window, {}, kEdited)) << button;
  }
}

TEST(SavedFilterSheetTest, FromFiveHundredPixelsItIsTheDialog) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {500, 760});
  bool dialogSeen = false;
  const auto dialogUp = [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->objectName() == QLatin1String("savedFilterDialog");
  };
  whenShown(dialogUp, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    // Also makes sure that no sheet is shown, so 500 pixels gives the dialog alone.
    dialogSeen = dialog->objectName() == QLatin1String("savedFilterDialog") && !shownSheet(screen.window);
    // Ends the modal wait; without it the show call would not return. A rejected dialog gives no
    // filter.
    dialog->reject();
  });
  EXPECT_FALSE(SavedFilterDialog::show(&screen.window, {}, kEdited));
  EXPECT_TRUE(dialogSeen);
}

}  // namespace
}  // namespace ravureda
