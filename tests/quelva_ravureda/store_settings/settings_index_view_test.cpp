/*
 * Runs the store settings index page in a window against the fake platform server. It covers the
 * wait for a store, the tiles, the dialogs for the tagline, the name and the domain, and the
 * receive code. show() wires the page to the signed-in store holder and to a push callback that
 * records locations instead of navigating, so a test can read where a tile leads. Saves are
 * checked through the PUT bodies the server has logged, and after a save or a refusal the tests
 * wait for the server or look at the messages under the fields.
 */
#include "quelva_ravureda/src/store_settings/settings_index_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;

// Keeps the window, the page and the recorded locations of one test. The page may be shown before
// or after a store is opened, and the tests do both.
class SettingsIndexTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1000, 800));
  }
  void TearDown() override {
    // The page is a child of the window and also owned by `index`, so it has to go first. If the
    // window went first it would delete the page, and `index` would delete it again.
    index.reset();
    window.reset();
    SignedInStoreTest::TearDown();
  }
  StoreSettingsIndexPage* show() {
    StoreSettingsIndexServices services;
    services.stores = holder.get();
    services.saver = &IntegrationSaver::of(*holder);
    // The callback holds `this` and writes to `pushed`, so the page must not outlive the fixture;
    // TearDown ends it in time.
    services.push = [this](const QString& location) { pushed.append(location); };
    auto* page = new StoreSettingsIndexPage(services, &window->window);
    // The page is not put in a layout, so it would not fill the window by itself.
    page->resize(window->window.size());
    page->show();
    index.reset(page);
    return page;
  }
  [[nodiscard]] QList<fake_platform::Request> puts() {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  }
  // Searches the whole window and not just the page, because dialog fields are looked up this way
  // as well. Gives the first match, or null.
  template <typename T>
  T* find(const QString& name) {
    return window->window.findChild<T*>(name);
  }
  // Submits and waits until a new PUT is logged and the form is no longer in progress. True means
  // that the request has finished, not that it was accepted: a 422 ends the wait too. If the form
  // refuses its own fields no PUT is made and the wait runs out.
  bool submitAndWait(FormDialog* dialog) {
    // Counted before submitting, so that PUTs made earlier in a test are not taken for this one.
    const qsizetype before = puts().size();
    // The dialog deletes itself once it closes after a successful save.
    QPointer<FormDialog> open(dialog);
    dialog->shell().submit();
    return test_support::waitUntil(
        [&] { return (!open || open->shell().status() != FutureStatus::inProgress) && puts().size() > before; });
  }

  // Declared before `index`, so the page would also be destroyed first if the members were left to
  // clean up by themselves.
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<QWidget> index;
  QStringList pushed;
};

TEST_F(SettingsIndexTest, ShowsTheLogoUntilAStoreIsOpenThenItsTiles) {
  // No store is open yet, which is the state in which the logo shows. The same page must then
  // switch to the tiles by itself once the store arrives.
  StoreSettingsIndexPage* page = show();
  EXPECT_TRUE(page->loadingLogo()->isVisible());
  openStore(kAtlas);
  // Laid out, so that the press lands inside the row.
  ASSERT_TRUE(test_support::waitUntil([&] {
    QWidget* tile = find<QWidget>(QStringLiteral("settingsTileContacts"));
    // The limits are chosen for the press at (30, 10) further down: a tile wider than 40 and
    // taller than 12 contains that point.
    return tile != nullptr && tile->isVisible() && tile->width() > 40 && tile->height() > 12;
  }));
  EXPECT_FALSE(page->loadingLogo()->isVisible());
  // No domain: no delete button.
  EXPECT_EQ(find<QToolButton>(QStringLiteral("settingsDeleteDomain")), nullptr);
  EXPECT_NE(find<QWidget>(QStringLiteral("settingsVerified")), nullptr);
  QTest::mouseClick(find<QWidget>(QStringLiteral("settingsTileContacts")), Qt::LeftButton, {}, QPoint(30, 10));
  // The location holds the id of the open store, and one press must push exactly one location.
  EXPECT_EQ(pushed, QStringList{QStringLiteral("/stores/sto_atlas01/settings/contacts")});
}

// A tile's title that takes two lines (French) gets the height of both.
// (Narrower, the page stands in the shell's scroll, which this test leaves
// out: the window would squeeze it.)
TEST_F(SettingsIndexTest, ATileTitleOfTwoLinesIsShownWhole) {
  for (const int width : {1400}) {
    // Replaces the English window made by SetUp. The old one is gone before the French one is
    // built, so that its end cannot disturb the new language.
    index.reset();
    window.reset();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::fr, QSize(width, 800));
    show();
    openStore(kAtlas);
    for (const char* name : {"settingsTileCustomLabels", "settingsTileOnboarding"}) {
      QLabel* title = nullptr;
      ASSERT_TRUE(test_support::waitUntil([&] {
        QWidget* tile = find<QWidget>(QString::fromLatin1(name));
        // Narrower than this the tile is not laid out yet, and the wrapping measured would not be
        // the one on screen.
        if (!tile || !tile->isVisible() || tile->width() < 100) return false;
        // The title has no name to look for, so it is told by wrapping its words and not being the
        // subtitle.
        for (QLabel* label : tile->findChildren<QLabel*>())
          if (label->wordWrap() && label->objectName() != QStringLiteral("settingsRowSubtitle")) title = label;
        return title != nullptr && title->height() > 0;
      })) << name;
      // Applies a pending layout at once, so that the height measured next is the final one.
      title->parentWidget()->layout()->activate();
      // heightForWidth() is what the wrapped text needs at the width the label has. Anything less
      // would cut off the second line.
      EXPECT_GE(title->height(), title->heightForWidth(title->width())) << name << " " << width << " "
                                                                         << title->text().toStdString();
    }
  }
}

// The banner goes back with the stored metadata: another client keeps it there.
TEST_F(SettingsIndexTest, TaglineChecksItsFieldsAndSendsTheBannerKeepingItsMetadata) {
  openStore(kAtlas, [](Json& record) {
    record["banner"] = Json{{"title", "Old"}, {"url", "https://old.dz"}, {"enabled", true}, {"metadata", {{"k", 1}}}};
  });
  StoreSettingsIndexPage* page = show();
  FormDialog* dialog = page->openTaglineDialog();
  ASSERT_NE(dialog, nullptr);
  auto* title = find<FormTextField>(QStringLiteral("taglineTitle"));
  auto* url = find<FormTextField>(QStringLiteral("taglineUrl"));
  // The stored banner is enabled, so the box must start out checked.
  EXPECT_TRUE(find<QCheckBox>(QStringLiteral("taglineShown"))->isChecked());
  // One character over the limit of 255, together with an empty address: one submit has to mark
  // both fields, and nothing may be sent.
  title->edit()->setText(QString(256, u'a'));
  url->edit()->setText(QString());
  dialog->shell().submit();
  EXPECT_EQ(title->message(), QStringLiteral("Value must have a length less than or equal to 255."));
  EXPECT_EQ(url->message(), QStringLiteral("This field cannot be empty."));
  EXPECT_TRUE(puts().isEmpty());

  // Exactly 255 characters is still allowed.
  title->edit()->setText(QString(255, u'a'));
  url->edit()->setText(QStringLiteral("https://atlas.dz/soldes"));
  find<QCheckBox>(QStringLiteral("taglineShown"))->setChecked(false);
  ASSERT_TRUE(submitAndWait(dialog));
  // The whole body is compared, so an extra key would fail as well. "k" appears in no field of the
  // dialog and comes back from the stored banner. The raw string is split to insert the 255
  // letters.
  EXPECT_EQ(puts().last().json, Json::parse(R"({"banner":{"title":")" + std::string(255, 'a') +
                                            R"(","url":"https://atlas.dz/soldes","enabled":false,"metadata":{"k":1}}})"));
}

TEST_F(SettingsIndexTest, NameMadeOfBlanksIsRequiredAndA422NamesTheField) {
  openStore(kAtlas);
  StoreSettingsIndexPage* page = show();
  FormDialog* dialog = page->openTextDialog(StoreTextField::name);
  auto* name = find<FormTextField>(QStringLiteral("settingsTextField"));
  // The field is not empty as typed, so the refusal shows that blanks do not count as a name.
  name->edit()->setText(QStringLiteral("   "));
  dialog->shell().submit();
  EXPECT_EQ(name->message(), QStringLiteral("This field cannot be empty."));
  EXPECT_TRUE(puts().isEmpty());

  // Set up after the local check, so that the PUT which gets this answer is the one for "Atlas".
  // The violation carries the path "name", which is how its message finds the field.
  server().overrideRoute(
      "PUT", QStringLiteral("/v1/stores/:storeId"),
      fake_platform::Override::validation(
          Json::array({fake_platform::violation(QStringLiteral("The name is taken"), QStringLiteral("unique"),
                                                QStringLiteral("name"))}),
          1));
  name->edit()->setText(QStringLiteral("Atlas"));
  ASSERT_TRUE(submitAndWait(dialog));
  EXPECT_EQ(name->message(), QStringLiteral("The name is taken"));
  // After a refusal by the server the dialog stays, so `name` still points to a live field and the
  // merchant can correct it.
  EXPECT_FALSE(dialog->isClosed());
}

TEST_F(SettingsIndexTest, DomainDeletionSendsDomainNullOnlyWhenConfirmed) {
  openStore(kAtlas, [](Json& record) {
    record["domain"] = Json{{"name", "atlas.dz"}, {"verifiedAt", nullptr}, {"metadata", Json::object()}};
  });
  StoreSettingsIndexPage* page = show();
  // The delete button is there because the record now has a domain, even though it is not
  // verified.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QToolButton>(QStringLiteral("settingsDeleteDomain")) != nullptr; }));
  page->deleteDomain();
  // Looks the button up afresh on each call and skips hidden ones. It goes by the English text, so
  // it depends on the window being in AppLocale::en.
  auto cancel = [&] {
    for (auto* button : window->window.findChildren<QPushButton*>())
      if (button->isVisible() && button->text() == QStringLiteral("Cancel")) return button;
    return static_cast<QPushButton*>(nullptr);
  };
  ASSERT_TRUE(test_support::waitUntil([&] { return cancel() != nullptr; }));
  common_views_test::pressOnScreen(cancel());
  // Lets a request started by mistake go out before the check that there is none.
  QCoreApplication::processEvents();
  EXPECT_TRUE(puts().isEmpty());

  page->deleteDomain();
  QPushButton* confirm = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    for (auto* button : window->window.findChildren<QPushButton*>())
      if (button->isVisible() && button->text() == QStringLiteral("Delete")) confirm = button;
    return confirm != nullptr;
  }));
  common_views_test::pressOnScreen(confirm);
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1; }));
  // The domain is cleared by an explicit null. Leaving the key out would be a different request,
  // so the exact body matters.
  EXPECT_EQ(puts()[0].json, Json::parse(R"({"domain":null})"));
  // The page must follow the store after the save: with the domain gone its delete button goes
  // too, without the page being opened again.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QToolButton>(QStringLiteral("settingsDeleteDomain")) == nullptr; }));
}

TEST_F(SettingsIndexTest, ReceiveCodeCopiesThePayloadNotTheId) {
  openStore(kAtlas);
  StoreSettingsIndexPage* page = show();
  page->showQrCode();
  QRCodeDialog* dialog = nullptr;
  // The assignment inside the condition keeps the dialog that ended the wait for the checks below.
  ASSERT_TRUE(test_support::waitUntil([&] { return (dialog = window->window.findChild<QRCodeDialog*>()) != nullptr; }));
  EXPECT_EQ(dialog->valueLabel()->text().contains(QStringLiteral("sto_atlas01")), true);
  dialog->copy();
  // The label shows the store's id, while the clipboard gets the JSON that wraps it with a version
  // and a type. The text is compared exactly, so the order of the keys counts as well.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(R"({"version":1,"type":"store","data":"sto_atlas01"})"));
}

}  // namespace
}  // namespace ravureda
