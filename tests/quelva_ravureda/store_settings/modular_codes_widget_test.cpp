/*
 * Drives the country and currency editors of a store against a fake server, where each choice in
 * the sheet or in a tile's menu is saved at once with a PUT. open() needs an opened store; it puts
 * the editor into the window and waits for the reference list that the sheet offers. From there
 * addButton() leads to the sheet, panel() finds it, and puts() shows what was saved. A test that
 * opens several sheets has to wait for panelClosed() in between.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_countries_widget.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_currencies_widget.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;

// The helpers work on the common base ModularCodesWidget, so the country and the currency tests
// share them.
class ModularCodesWidgetTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(900, 700));
    // The window takes ownership of the layout given to it as parent, and open() later reaches it
    // through layout().
    new QVBoxLayout(&window->window);
  }
  void TearDown() override {
    // The editor is a child of the window but owned by the pointer here. Destroying the window
    // first would delete it as a child, and the pointer would then delete it a second time.
    editor.reset();
    window.reset();
    SignedInStoreTest::TearDown();
  }
  template <typename Editor>
  Editor* open() {
    auto* made = new Editor(*holder, &window->window);
    editor.reset(made);
    window->window.layout()->addWidget(made);
    made->show();
    // EXPECT and not ASSERT, because the function returns a value. After a timeout the test goes
    // on with a list that is not loaded.
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return made->referenceList().status() == RegionalReferenceList::Status::loaded; }));
    return made;
  }
  [[nodiscard]] QList<fake_platform::Request> puts() {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  }
  [[nodiscard]] QWidget* tile(const QString& code) const {
    // Hidden tiles are skipped since a render may leave replaced ones behind for a while. Null
    // means that no tile with this code is visible now.
    for (auto* widget : editor->findChildren<QWidget*>(QStringLiteral("regionalCodeTile")))
      if (widget->property("regionalCode").toString() == code && widget->isVisible()) return widget;
    return nullptr;
  }
  // Presses the tile's menu button, then its entry with that value; false
  // when the menu has none.
  bool choose(const QString& code, const QString& value) {
    QWidget* found = tile(code);
    if (!found) return false;
    auto* more = found->findChild<QToolButton*>(QStringLiteral("regionalMenuButton"));
    // The entries are read without opening the menu, so a missing one gives a plain false that a
    // test can expect, not a failure.
    const QList<QAction*> entries = more->menu()->actions();
    if (std::none_of(entries.begin(), entries.end(), [&](const QAction* entry) { return entry->data().toString() == value; }))
      return false;
    common_views_test::chooseInMenuOf(more, common_views_test::entryWithData(value));
    return !HasFatalFailure();
  }
  // The add button shown now: a render replaces the content, and the one it
  // replaced lingers hidden until it is deleted.
  SettingsAddButton* addButton() {
    // Stays null when no button shows up in time. The failure is recorded, but the caller still
    // gets the null pointer.
    SettingsAddButton* shown = nullptr;
    EXPECT_TRUE(test_support::waitUntil([&] {
      for (SettingsAddButton* button : editor->findChildren<SettingsAddButton*>())
        if (button->isVisible()) shown = button;
      return shown != nullptr;
    }));
    return shown;
  }
  // Searches from the top-level window, because the sheet does not lie inside the editor.
  SettingsSearchableListContent* panel() {
    SettingsSearchableListContent* found = nullptr;
    EXPECT_TRUE(test_support::waitUntil([&] {
      found = window->window.window()->findChild<SettingsSearchableListContent*>();
      return found != nullptr;
    }));
    return found;
  }
  // A chosen entry closes the sheet on a later turn of the event loop (later
  // still on a loaded machine): until then panel() would find that one again.
  [[nodiscard]] bool panelClosed() {
    return test_support::waitUntil(
        [&] { return window->window.window()->findChild<SettingsSearchableListContent*>() == nullptr; });
  }
  void keep(const QString& name) {
    // Lets pending layout and paint work finish, so that the picture shows the settled page.
    QApplication::processEvents();
    test_support::keepScreenshot(window->window.grab().toImage(), name);
  }

  // Declared before the editor, so that even without TearDown() the members would be destroyed in
  // the order needed: editor first, then window.
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<ModularCodesWidget> editor;
};

TEST_F(ModularCodesWidgetTest, CountriesSaveAtOnceInLoadedOrder) {
  openStore(kAtlas);
  auto* countries = open<ModularCountriesWidget>();
  // A tile added to a shown page shows on a later turn of the event loop.
  ASSERT_TRUE(test_support::waitUntil([&] { return tile(QStringLiteral("DZ")) != nullptr; }));
  // choose() is false here because the menu of a single country has no delete entry.
  EXPECT_FALSE(choose(QStringLiteral("DZ"), QStringLiteral("delete"))) << "the only country cannot go";
  QTest::mouseClick(addButton(), Qt::LeftButton);
  SettingsSearchableListContent* sheet = panel();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->shownIndexes().size(), 3);
  // The query runs from the code into the name, as in "fr France", so that it narrows three
  // entries down to one.
  sheet->searchField()->setText(QStringLiteral("fr fra"));
  ASSERT_EQ(sheet->shownIndexes().size(), 1);
  common_views_test::pressOnScreen(sheet->itemWidget(0)->findChild<QPushButton*>());
  // The request is logged before the editor has dealt with the answer, so isSaving() is awaited as
  // well.
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !countries->isSaving(); }));
  ASSERT_TRUE(test_support::waitUntil([&] { return tile(QStringLiteral("FR")) != nullptr; }));
  keep(QStringLiteral("modular_countries_two"));

  // Now that France is listed too, the menu of the first country does offer the deletion.
  ASSERT_TRUE(choose(QStringLiteral("DZ"), QStringLiteral("delete")));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 2 && !countries->isSaving(); }));
  // The second save, index 1, is the deletion; index 0 was the adding of France.
  const fake_platform::Json configs = puts()[1].json["configs"];
  ASSERT_EQ(configs["countries"].size(), 1u);
  EXPECT_EQ(configs["countries"][0], (fake_platform::Json{{"code", "FR"}, {"name", "France"}, {"nativeName", "France"}}));
  EXPECT_EQ(configs["selectedCountry"], "FR") << "the removed default passes on";
}

TEST_F(ModularCodesWidgetTest, CurrenciesShowTheCodeOfAMissingSymbolAndSayWhenAllAreAdded) {
  openStore(kAtlas);
  fake_platform::Json currencies = server().collection(QStringLiteral("currencies"));
  // The symbol is null on purpose, to make the editor fall back to the code.
  currencies.push_back({{"code", "XOF"}, {"name", "CFA franc"}, {"symbol", nullptr}, {"decimals", 0}, {"rate", 0.55},
                        {"metadata", fake_platform::Json::object()}, {"createdAt", "2024-01-01T00:00:00.000Z"}});
  // Has to come before open(), which waits until the reference list is loaded.
  server().setCollection(QStringLiteral("currencies"), currencies);
  auto* editorOfCurrencies = open<ModularCurrenciesWidget>();
  QTest::mouseClick(addButton(), Qt::LeftButton);
  SettingsSearchableListContent* sheet = panel();
  ASSERT_TRUE(sheet);
  sheet->searchField()->setText(QStringLiteral("cfa"));
  ASSERT_EQ(sheet->shownIndexes().size(), 1);
  common_views_test::pressOnScreen(sheet->itemWidget(0)->findChild<QPushButton*>());
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !editorOfCurrencies->isSaving(); }));
  // Index 1 because the new currency goes behind the one the store already has. The fallback is
  // saved and not merely shown.
  EXPECT_EQ(puts()[0].json["configs"]["currencies"][1]["symbol"], "XOF");
  ASSERT_TRUE(test_support::waitUntil([&] { return tile(QStringLiteral("XOF")) != nullptr; }));
  EXPECT_EQ(tile(QStringLiteral("XOF"))->findChild<QLabel*>(QStringLiteral("regionalBadge"))->text(), QStringLiteral("XOF"));
  keep(QStringLiteral("modular_currencies_two"));
  ASSERT_TRUE(panelClosed());

  // These two are the last currencies not yet in the store. Once both are added the sheet would
  // have nothing to offer.
  for (const char* code : {"EUR", "USD"}) {
    QTest::mouseClick(addButton(), Qt::LeftButton);
    SettingsSearchableListContent* more = panel();
    ASSERT_TRUE(more);
    more->searchField()->setText(QString::fromLatin1(code));
    ASSERT_EQ(more->shownIndexes().size(), 1);
    // Counted afresh in each round: the first goes from 1 save to 2, the second from 2 to 3.
    const int before = int(puts().size());
    common_views_test::pressOnScreen(more->itemWidget(0)->findChild<QPushButton*>());
    ASSERT_TRUE(test_support::waitUntil([&] { return int(puts().size()) == before + 1 && !editorOfCurrencies->isSaving(); }));
    ASSERT_TRUE(panelClosed());
  }
  // The queue is shared by the whole process, so it is emptied to keep an older message from being
  // taken for the expected one.
  SnackBarQueue::instance().clear();
  QTest::mouseClick(addButton(), Qt::LeftButton);
  ASSERT_TRUE(test_support::waitUntil([] {
    SnackBarView* view = SnackBarQueue::instance().current();
    if (view == nullptr || view->content() == nullptr) return false;
    // The label may be the content itself or lie inside it, and findChild() does not consider the
    // widget it is called on.
    auto* label = qobject_cast<QLabel*>(view->content()) ? qobject_cast<QLabel*>(view->content())
                                                         : view->content()->findChild<QLabel*>();
    return label && label->text() == QStringLiteral("All currencies have been added");
  }));
}

}  // namespace
}  // namespace ravureda
