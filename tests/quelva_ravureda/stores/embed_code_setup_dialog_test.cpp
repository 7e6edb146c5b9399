// The embed dialog: the choices make the snippet, "Copy Code" puts it on the
// clipboard, and without a current store there is nothing to copy.

#include "quelva_ravureda/src/stores/views/embed_code_setup_dialog.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

// Stands in for the system clipboard and keeps each text in order, so a test can tell one copy
// from two and no copy from an empty one.
class RecordingClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { texts.append(text); }
  [[nodiscard]] QString text() const override { return texts.isEmpty() ? QString() : texts.last(); }
  QStringList texts;
};

// Holds everything the dialog is given from outside: the store, the clipboard and the window it is
// shown in. A test calls open() first, then works through the returned dialog and reads what was
// copied from `clipboard`.
class EmbedCodeSetupDialogTest : public ::testing::Test {
 protected:
  EmbedCodeSetupDialogTest() {
    store.id = QStringLiteral("sto_atlas01");
    store.slug = QStringLiteral("atlas-mode");
    store.name = QStringLiteral("Atlas Mode");
  }
  // Passing nullptr as `current` gives the dialog without a store. The window is kept in the
  // fixture because the dialog must outlive this call; a second open() in one test would destroy
  // the first window.
  EmbedCodeSetupDialog* open(const quelva::Store* current, AppLocale locale = AppLocale::en, QSize size = {900, 760}) {
    window = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    return showEmbedCodeSetupDialog(&window->window, QStringLiteral("prd_001"), current, clipboard);
  }
  // Built from the slug, not from the name or id, so the expected snippets use "atlas-mode."
  // followed by the storefront domain.
  [[nodiscard]] QString host() const { return QStringLiteral("atlas-mode.") + quelva::storefrontDomain(); }

  quelva::Store store;
  RecordingClipboard clipboard;
  // Declared last so that it is destroyed first, while the store and clipboard handed to the
  // dialog still exist.
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
};

TEST_F(EmbedCodeSetupDialogTest, CopyAtOnceGivesTheHtmlFormWithTheDefaults) {
  EmbedCodeSetupDialog* dialog = open(&store);
  // Copying closes the dialog and may delete it, so the raw pointer must not be used after the
  // press. The guard turns null on deletion, and the check below accepts either outcome.
  QPointer<EmbedCodeSetupDialog> guard(dialog);
  EXPECT_EQ(dialog->snippetView()->toPlainText(), htmlCode(EmbedCodeSettings{}, host(), QStringLiteral("prd_001")));
  pressOnScreen(dialog->copyButton());
  ASSERT_EQ(clipboard.texts.size(), 1);
  EXPECT_EQ(clipboard.texts.first(), htmlCode(EmbedCodeSettings{}, host(), QStringLiteral("prd_001")));
  EXPECT_TRUE(clipboard.texts.first().contains(QStringLiteral("https://") + host() + QStringLiteral("/embed.js")));
  EXPECT_TRUE(!guard || guard->isClosed());
  ASSERT_NE(SnackBarQueue::instance().current(), nullptr);
}

TEST_F(EmbedCodeSetupDialogTest, ChoicesReachBothFormsAsTheyAreSwitched) {
  EmbedCodeSetupDialog* dialog = open(&store);
  dialog->themeField()->setCurrentText(QStringLiteral("dark"));
  dialog->widthField()->setText(QStringLiteral("50%"));
  // The fields are set while the HTML form is showing, so the switch has to carry the choices over
  // to the script form.
  pressOnScreen(dialog->scriptSegment());
  EmbedCodeSettings expected;
  expected.theme = QStringLiteral("dark");
  expected.width = QStringLiteral("50%");
  expected.scriptForm = true;
  EXPECT_EQ(dialog->settings(), expected);
  EXPECT_EQ(dialog->snippetView()->toPlainText(), jsCode(expected, host(), QStringLiteral("prd_001")));
  pressOnScreen(dialog->htmlSegment());
  // `expected` still has scriptForm set here, so only the snippet text is compared, not the
  // settings.
  EXPECT_EQ(dialog->snippetView()->toPlainText(), htmlCode(expected, host(), QStringLiteral("prd_001")));
}

TEST_F(EmbedCodeSetupDialogTest, WithoutACurrentStoreItSaysSoAndOffersNoCopy) {
  EmbedCodeSetupDialog* dialog = open(nullptr);
  test_support::drainEvents();
  ASSERT_NE(dialog->noStoreNotice(), nullptr);
  EXPECT_TRUE(dialog->noStoreNotice()->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->copyButton()->isEnabled());
  // Called directly because a disabled button would swallow a press: the method itself must also
  // refuse to copy without a store.
  dialog->copySnippet();
  EXPECT_TRUE(clipboard.texts.isEmpty());
  EXPECT_FALSE(dialog->isClosed());
}

struct EmbedShotCase {
  const char* name;
  AppLocale locale;
  int width;
  bool withStore;
};

class EmbedCodeSetupDialogShotTest : public EmbedCodeSetupDialogTest,
                                     public ::testing::WithParamInterface<EmbedShotCase> {};

TEST_P(EmbedCodeSetupDialogShotTest, KeepsAPicture) {
  EmbedCodeSetupDialog* dialog = open(GetParam().withStore ? &store : nullptr, GetParam().locale, QSize(GetParam().width, 760));
  test_support::drainEvents();
  Q_UNUSED(dialog);
  const QImage shot = window->window.grab().toImage();
  // The picture is kept for looking at and is not compared with a stored one; the test fails only
  // if nothing could be grabbed.
  EXPECT_FALSE(shot.isNull());
  test_support::keepScreenshot(shot, QStringLiteral("embed_code_dialog_") + QString::fromLatin1(GetParam().name));
}

// The names serve both as test suffixes and as screenshot names, so they must stay unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, EmbedCodeSetupDialogShotTest,
                         ::testing::Values(EmbedShotCase{"en_390", AppLocale::en, 390, true},
                                           EmbedShotCase{"en_1280", AppLocale::en, 1280, true},
                                           EmbedShotCase{"ar_390", AppLocale::ar, 390, true},
                                           EmbedShotCase{"ar_1280_no_store", AppLocale::ar, 1280, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
