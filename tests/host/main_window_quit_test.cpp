// Quitting with an unsaved edit in the product editor: closing the program's
// main window, and the self-update's restart, ask the editor's leave
// question; Cancel keeps the window and the edit, Confirm lets the program
// go (the restart's own closes then pass without a second question).

#include "host/main_window.h"
#include "quelva_ravureda/src/app/program_quit_guard.h"
#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"
#include "quelva_ravureda/src/updater/installed_program.h"
#include "quelva_ravureda/src/updater/linux_self_update_facility.h"
#include "quelva_ravureda/src/updater/merchant_desktop_update_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "testing/fake_platform/update_feed_control.h"
#include "tests/quelva_ravureda/stores/product/product_editor_view_fixture.h"
#include "tests/support/async_helpers.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace host {
namespace {

using ravureda::test_support_product::kEditorProduct;
using test_support::waitUntil;

class MainWindowQuitTest : public ravureda::test_support_product::ProductEditorViewFixture {
 protected:
  void SetUp() override {
    ProductEditorViewFixture::SetUp();
    mainWindow = std::make_unique<MainWindow>();
    auto* central = new QWidget;
    new QVBoxLayout(central);
    mainWindow->setCentralWidget(central);
    mainWindow->show();
    guard = std::make_unique<ravureda::ProgramQuitGuard>(*mainWindow, routes.router);
    open(kEditorProduct);
    mainWindow->centralWidget()->layout()->addWidget(view);
    typeName(QStringLiteral("Blue Shirt"));
    ASSERT_TRUE(view->hasUnsavedEdits());
  }
  void TearDown() override {
    // The editor and its panels go with the window, before their holders.
    guard.reset();
    mainWindow.reset();
    ProductEditorViewFixture::TearDown();
  }
  QWidget& editorHost() override { return *mainWindow->centralWidget(); }

  [[nodiscard]] QLineEdit* nameEdit() const {
    auto* field = mainWindow->findChild<ravureda::FormTextField*>(QStringLiteral("formField_name"));
    return field ? field->edit() : nullptr;
  }
  void typeName(const QString& text) {
    QLineEdit* edit = nameEdit();
    ASSERT_TRUE(edit);
    edit->setText(text);
    emit edit->textEdited(text);
    settle();
  }
  [[nodiscard]] QPushButton* question(const char* button) const {
    return mainWindow->findChild<QPushButton*>(QString::fromLatin1(button));
  }
  // Answers the leave question that shows, and waits until it has gone.
  void answer(const char* button) {
    ASSERT_TRUE(waitUntil([&] { return question(button) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(press(question(button)));
    ASSERT_TRUE(waitUntil([&] { return !routes.router.isAskingLeaveGuard() && !guard->isAsking(); }));
    test_support::drainEvents();
  }

  std::unique_ptr<MainWindow> mainWindow;
  std::unique_ptr<ravureda::ProgramQuitGuard> guard;
};

TEST_F(MainWindowQuitTest, ClosingTheWindowAsksAndCancelKeepsTheWindowAndTheEdit) {
  QPointer<ravureda::ProductsCreateOrEditView> editorShown(view);
  EXPECT_FALSE(mainWindow->close());
  answer("confirmDialogCancel");
  EXPECT_TRUE(mainWindow->isVisible());
  ASSERT_TRUE(editorShown);
  EXPECT_EQ(nameEdit()->text(), QStringLiteral("Blue Shirt"));
  EXPECT_TRUE(view->hasUnsavedEdits());

  // A second close while the question shows asks nothing more.
  EXPECT_FALSE(mainWindow->close());
  ASSERT_TRUE(waitUntil([&] { return question("confirmDialogConfirm") != nullptr; }));
  EXPECT_FALSE(mainWindow->close());
  EXPECT_EQ(mainWindow->findChildren<QPushButton*>(QStringLiteral("confirmDialogConfirm")).size(), 1);
  answer("confirmDialogConfirm");
  EXPECT_TRUE(waitUntil([&] { return !mainWindow->isVisible(); }));
}

// The update service of the test double offers build 125 over an installed
// build 120. The restart stands in for the program's own: it closes the
// window, as Qt's quit closes every window.
TEST_F(MainWindowQuitTest, TheUpdateRestartAsksFirstAndCancelKeepsTheEditAndTheUpdateReady) {
  QTemporaryDir install;
  QFile build(install.filePath(QStringLiteral("build-number")));
  ASSERT_TRUE(build.open(QIODevice::WriteOnly));
  build.write("120\n");
  build.close();
  const ravureda::InstalledProgram program{install.path()};
  // The double offers its sample builds only when asked to.
  fake_platform::setUpdateOffered(server());
  int restarts = 0;
  ravureda::DesktopUpdateServices services;
  services.manifestUrl = QUrl(hostUrl() + QStringLiteral("/ravureda/app-archive.json"));
  services.webFallbackUrl = QUrl(QStringLiteral("https://app.quelva.dz/"));
  services.readBuildNumber = [program] { return program.buildNumber(); };
  services.makeFacility = [&](const QUrl& url) -> std::unique_ptr<ravureda::SelfUpdateFacility> {
    return std::make_unique<ravureda::LinuxSelfUpdateFacility>(url, program, [&](const ravureda::InstalledProgram&) {
      ++restarts;
      mainWindow->close();
    });
  };
  services.openExternal = [](const QUrl&) { return true; };
  services.quitWhenAllowed = [this](std::function<void()> restart) {
    return guard->quitWhenAllowed(std::move(restart));
  };
  auto* dialog = new ravureda::MerchantDesktopUpdateDialog(mainWindow.get(), {}, false, {}, services);
  dialog->open();
  test_support::runTask(dialog->runUpdate());
  ASSERT_TRUE(dialog->isReadyToRestart());
  QPushButton* restart = dialog->findChild<QPushButton*>(QStringLiteral("updateMain"));

  ASSERT_NO_FATAL_FAILURE(press(restart));
  ASSERT_TRUE(waitUntil([&] { return question("confirmDialogCancel") != nullptr; }));
  // The dialog steps aside for the question.
  EXPECT_FALSE(dialog->isVisible());
  answer("confirmDialogCancel");
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(program.buildNumber(), QStringLiteral("120"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isReadyToRestart());
  EXPECT_TRUE(mainWindow->isVisible());
  EXPECT_EQ(nameEdit()->text(), QStringLiteral("Blue Shirt"));

  ASSERT_NO_FATAL_FAILURE(press(restart));
  answer("confirmDialogConfirm");
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(program.buildNumber(), QStringLiteral("125"));
  // The restart's close was let through: no second question.
  EXPECT_FALSE(mainWindow->isVisible());
  EXPECT_EQ(question("confirmDialogConfirm"), nullptr);
}

}  // namespace
}  // namespace host
