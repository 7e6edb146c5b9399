/*
 * Opens the saved filter editor at window widths on both sides of 500 pixels and checks which form
 * it takes: a bottom sheet inside the window below that width, a modal dialog from it on.
 * SavedFilterDialog::show() returns only when the editor has closed, so each test first queues a
 * step with whenShown, which a timer runs from inside that wait. The step inspects the editor and
 * must close it, or show() would not return.
 */
#include "quelva_ravureda/src/core/widgets/filter_builder/saved_filter_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/widgets/filter_builder/filter_builder.h"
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

using quelva::Json;

// The filter under edit. Its id and query must come back unchanged when only the name is edited.
const SavedFilter kEdited(QStringLiteral("sf_7"), QStringLiteral("Old"),
                          Json::parse(QStringLiteral(
                              R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"pending"}]}})")));

// Runs `step` once the editor is up, from inside its wait.
void whenShown(std::function<void()> step) {
  // Allocated on the heap because whenShown returns at once, while the timer has to live until the
  // editor appears. The lambda holds its own copies of the pointer and the step for the same
  // reason.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
    const bool sheet = !QApplication::allWidgets().isEmpty() &&
                       std::any_of(QApplication::allWidgets().cbegin(), QApplication::allWidgets().cend(), [](QWidget* w) {
                         return w->objectName() == QLatin1String(SavedFilterDialog::kSheetName) && w->isVisible();
                       });
    // Either form ends the wait, a visible sheet or an active modal dialog, so a step that expects
    // one form still runs and can fail when the other appears.
    if (!sheet && !qobject_cast<QDialog*>(QApplication::activeModalWidget())) return;
    // Stopped before the step runs, so that events handled inside the step cannot start it a
    // second time.
    poll->stop();
    poll->deleteLater();
    step();
  });
  poll->start();
}

// Looks only among this window's children and skips hidden sheets, so one that was closed but not
// yet deleted is not taken for the current one.
QWidget* shownSheet(QWidget& window) {
  for (QWidget* widget : window.findChildren<QWidget*>(QString::fromLatin1(SavedFilterDialog::kSheetName)))
    if (widget->isVisible()) return widget;
  return nullptr;
}

TEST(SavedFilterSheetTest, BelowFiveHundredPixelsTheEditorIsABottomSheetThatRefusesByASnackBar) {
  // 420 pixels is under the limit of 500, so the sheet is expected.
  common_views_test::CommonViewsWindow screen(AppLocale::en, {420, 760});
  bool refusedSeen = false;
  whenShown([&] {
    QWidget* sheet = shownSheet(screen.window);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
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
    sheet->findChild<QPushButton*>(QStringLiteral("savedFilterSubmit"))->click();
    // Both must hold at the same moment: the refusal is on screen and the sheet is still open. The
    // result is kept outside the lambda, so the test also fails if the step never ran.
    refusedSeen = SnackBarQueue::instance().isShowing() && shownSheet(screen.window) != nullptr;
    builder->nameField()->setText(QStringLiteral("New"));
    sheet->findChild<QPushButton*>(QStringLiteral("savedFilterSubmit"))->click();
  });
  const std::optional<SavedFilter> result = SavedFilterDialog::show(&screen.window, {}, kEdited);
  EXPECT_TRUE(refusedSeen);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->id(), QStringLiteral("sf_7"));
  EXPECT_EQ(result->name(), QStringLiteral("New"));
  EXPECT_EQ(result->queryJson(), kEdited.queryJson());

  // Its close and cancel give none.
  for (const char* button : {"savedFilterSheetClose", "savedFilterSheetCancel"}) {
    // A poll serves one editor only, as it stops itself after its step, so each opening queues its
    // own.
    whenShown([&, button] {
      QWidget* sheet = shownSheet(screen.window);
      ASSERT_TRUE(sheet);
      sheet->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
    });
    EXPECT_FALSE(SavedFilterDialog::show(&screen.window, {}, kEdited)) << button;
  }
}

TEST(SavedFilterSheetTest, FromFiveHundredPixelsItIsTheDialog) {
  // Exactly 500 pixels, the smallest width that gets the dialog.
  common_views_test::CommonViewsWindow screen(AppLocale::en, {500, 760});
  bool dialogSeen = false;
  whenShown([&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    dialogSeen = dialog->objectName() == QLatin1String("savedFilterDialog") && !shownSheet(screen.window);
    // Rejecting ends the wait in show(), which then gives no filter.
    dialog->reject();
  });
  EXPECT_FALSE(SavedFilterDialog::show(&screen.window, {}, kEdited));
  EXPECT_TRUE(dialogSeen);
}

}  // namespace
}  // namespace ravureda
