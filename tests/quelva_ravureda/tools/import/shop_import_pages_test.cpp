// The Foorweb, Storeino and Lightfunnels importer pages, offscreen with real
// widgets, against the test double: each page's steps as a merchant goes
// through them, their failures and outcomes. With QUELVA_SCREENSHOT_DIR set,
// every step is kept as a picture (Arabic and English, narrow and wide).
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/tools/import/providers/lightfunnels_import_provider.h"
#include "quelva_ravureda/src/tools/import/providers/shop_import_provider.h"
#include "quelva_ravureda/src/tools/import/views/import_pages.h"
#include "quelva_ravureda/src/tools/import/views/import_product_grid.h"
#include "quelva_ravureda/src/tools/import/views/import_tools_page.h"
#include "quelva_ravureda/src/tools/import/views/lightfunnels_import_view.h"
#include "quelva_ravureda/src/tools/import/views/shop_import_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/quelva_ravureda/tools/import/import_page_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace ravureda {
namespace {

using common_views_test::CommonViewsWindow;
using test_support::waitUntil;

// The lookup runs again at each call, so an expectation reads the texts of the locale in force at
// that moment. The tests change locale from one pass of their loops to the next, and a reference
// kept across passes would not follow such a change.
const auto& shopPageTexts() { return LocaleSettings::instance().currentTranslations().app().general().import(); }

class ShopImportPageTest : public import_page_test::ImportPageTest {
 protected:
  // Searches the whole widget tree below the page by object name and by type, and gives null when
  // nothing matches. The tests use both results: they dereference what must be there, and compare
  // with null to show that a box is gone. T has to fit the real widget, so a container is looked
  // up as QWidget.
  template <typename T = QPushButton>
  static T* named(QWidget* page, const char* name) {
    return page->findChild<T*>(QString::fromLatin1(name));
  }
  // Counts the creation requests that reached the server, refused ones included. The count may
  // already hold requests from earlier loop passes, so the tests take it before a run and compare
  // the difference.
  std::size_t createdCount() { return server().requests("POST", QStringLiteral("/v1/products")).size(); }
  // Pending events run first, so that layouts and repaints caused by the last press are in the
  // picture.
  static void shot(CommonViewsWindow& screen, const char* name, const QSize& size, AppLocale locale) {
    QCoreApplication::processEvents();
    import_page_test::keepImportShot(screen.window, name, size, locale);
  }
};

// Walks the whole path of a merchant whose second product is refused: an address without a scheme,
// a good address, the choice, the confirmation, a run that stops halfway and the way back to the
// tools. The two locales and two sizes make four passes, each with its own window and page.
TEST_F(ShopImportPageTest, FoorwebShowsItsFailuresAndImportsOnce) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(420, 860), QSize(1400, 860)}) {
      SCOPED_TRACE(size.width());
      CommonViewsWindow screen(locale, size);
      // The page is deleted by hand at the end of the pass, while the window still exists. A
      // QObject takes itself out of its parent when destroyed, so the window does not delete it a
      // second time.
      auto* page = new ShopImportPage(ShopImportKind::foorweb, quelva::qv().actions(), quelva::qv().products(), services());
      placePage(screen, page);
      // The cast holds only because the page was built with the foorweb kind just above. Changing
      // one of the two means changing the other.
      auto& provider = static_cast<FoorwebImportProvider&>(page->provider());
      // Nothing typed: no search, no bar.
      EXPECT_FALSE(named(page, "importSearch")->isEnabled());
      EXPECT_FALSE(named<QWidget>(page, "importBottomBar")->isVisible());
      shot(screen, "foorweb_address", size, locale);

      auto* field = named<QLineEdit>(page, "importUrlField");
      // The host is a Foorweb one but the scheme is missing, which is enough to have the address
      // refused and to keep the page on its first step.
      field->setText(QStringLiteral("myshop.foorweb.com"));
      common_views_test::pressOnScreen(named(page, "importSearch"));
      ASSERT_TRUE(waitUntil([&] { return provider.error().has_value(); }));
      // The wait ends as soon as the provider holds its error. Running the events then gives the
      // page its turn to show it.
      QCoreApplication::processEvents();
      EXPECT_EQ(page->view().currentStep(), 0);
      EXPECT_NE(named<QWidget>(page, "importErrorBox"), nullptr);
      shot(screen, "foorweb_address_error", size, locale);

      field->setText(QStringLiteral("https://reject.foorweb.com"));
      // Editing the address is enough to remove the error. No events run in between, and the
      // lookup finds no box at all, not merely a hidden one.
      EXPECT_EQ(named<QWidget>(page, "importErrorBox"), nullptr);
      common_views_test::pressOnScreen(named(page, "importSearch"));
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
      EXPECT_EQ(named<QLabel>(page, "importFoundLine")->text(), shopPageTexts().productsFound(3));
      EXPECT_FALSE(named(page, "importNext")->isEnabled());
      // "Next" is tied to the choice, not to the list: with three products found and none chosen
      // it stays disabled, and choosing them all enables it.
      common_views_test::pressOnScreen(named(page, "importSelectAll"));
      EXPECT_TRUE(named(page, "importNext")->isEnabled());
      auto* grid = page->findChildren<ImportProductGrid*>().first();
      // A tile has an empty rectangle until the grid has laid it out, so the picture waits for the
      // first product's tile.
      ASSERT_TRUE(waitUntil([&] { return !grid->tileRect(QStringLiteral("fw-1")).isEmpty(); }));
      shot(screen, "foorweb_selection", size, locale);
      // Back to the address keeps the list, and "Next" with it.
      common_views_test::pressOnScreen(named(page, "importPrevious"));
      EXPECT_TRUE(named(page, "importNext")->isVisible());
      // Two presses are needed because "Previous" led back to step 0: the first press returns to
      // the selection (step 1), the second goes on to the confirmation (step 2). The three chosen
      // products are still counted there, so going back lost nothing.
      common_views_test::pressOnScreen(named(page, "importNext"));
      common_views_test::pressOnScreen(named(page, "importNext"));
      EXPECT_EQ(page->view().currentStep(), 2);
      EXPECT_EQ(named<QLabel>(page, "importSelectedLine")->text(), shopPageTexts().productsSelected(3));
      EXPECT_FALSE(named(page, "importNext")->isVisible());
      shot(screen, "foorweb_confirm", size, locale);

      // Pressed twice: one run, which stops at the refused second product.
      const std::size_t before = createdCount();
      // Slows each creation down by 200 ms, which leaves time for the second press and for seeing
      // the run between two products. The override stays in force until it is cleared after the
      // run.
      server().overrideRoute("POST", QStringLiteral("/v1/products"),
                             fake_platform::Override::delayed(std::chrono::milliseconds(200)));
      common_views_test::pressOnScreen(named(page, "importStart"));
      // This press arrives while the first run is still waiting for its reply. Had it started a
      // run of its own, more than two creation requests would be counted below.
      test_support::clickThroughWindow(named(page, "importStart"));
      // Both conditions are needed to catch the middle of the run: one product is created and the
      // run has not ended yet. It is the delay on the second creation that keeps this state open
      // long enough to check "1 of 3".
      ASSERT_TRUE(waitUntil([&] { return provider.importedCount() == 1 && provider.isImporting(); }));
      QCoreApplication::processEvents();
      EXPECT_EQ(named<QLabel>(page, "importProgressLine")->text(), shopPageTexts().importedProducts(1, 3));
      shot(screen, "foorweb_importing", size, locale);
      ASSERT_TRUE(waitUntil([&] { return !provider.isImporting() && provider.importError().has_value(); }));
      server().clearOverrides();
      QCoreApplication::processEvents();
      // Two requests: the first product, created, and the second, refused. The third is not sent,
      // because the refusal ends the run.
      EXPECT_EQ(createdCount(), before + 2);
      // The outcome area is a stack whose page follows the state of the run. Index 1 is shown
      // after a failure here, and index 3 after the complete run in the Storeino test, so
      // reordering the stack's pages breaks both checks.
      EXPECT_EQ(named<QStackedWidget>(page, "importOutcome")->currentIndex(), 1);
      EXPECT_EQ(named<QLabel>(page, "importErrorLine")->text(), *provider.importError());
      shot(screen, "foorweb_failed", size, locale);
      // The first product shows as imported.
      EXPECT_TRUE(provider.isImported(QStringLiteral("fw-1")));
      // findChildren returns the buttons of this name from the whole page, also those on stack
      // pages that are not shown. A merchant can press only the visible one, so the others are
      // passed over.
      for (QPushButton* back : page->findChildren<QPushButton*>(QStringLiteral("importBackToHub")))
        if (back->isVisible()) common_views_test::pressOnScreen(back);
      EXPECT_EQ(visited.last(), QStringLiteral("/stores/sto_atlas01/tools/import"));
      delete page;
    }
  }
}

// The path without failures: a slow search, one product chosen by a click on its tile, and a run
// that ends with the message of success.
TEST_F(ShopImportPageTest, StoreinoImportsTheChosenProducts) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(420, 860), QSize(1400, 860)}) {
      SCOPED_TRACE(size.width());
      CommonViewsWindow screen(locale, size);
      auto* page = new ShopImportPage(ShopImportKind::storeino, quelva::qv().actions(), quelva::qv().products(), services());
      placePage(screen, page);
      auto& provider = static_cast<StoreinoImportProvider&>(page->provider());
      named<QLineEdit>(page, "importUrlField")->setText(QStringLiteral("https://atlas.storeino.com"));
      // The reply is held back for 300 ms so that the loading state can be checked and pictured
      // before the page moves on by itself.
      server().overrideRoute("GET", QStringLiteral("/v1/actions/fetchStoreinoProductsByUrl"),
                             fake_platform::Override::delayed(std::chrono::milliseconds(300), 1));
      common_views_test::pressOnScreen(named(page, "importSearch"));
      ASSERT_TRUE(waitUntil([&] { return provider.isLoading(); }));
      EXPECT_EQ(named<QLabel>(page, "importSearchLabel")->text(), shopPageTexts().fixedTexts().searchingProducts());
      // The address cannot be edited while its search is under way.
      EXPECT_FALSE(named<QLineEdit>(page, "importUrlField")->isEnabled());
      shot(screen, "storeino_loading", size, locale);
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
      server().clearOverrides();
      auto* grid = page->findChildren<ImportProductGrid*>().first();
      QRect tile;
      // The condition also assigns: each try stores the current rectangle, so when the wait ends,
      // tile holds the non-empty one that the click needs.
      ASSERT_TRUE(waitUntil([&] { return !(tile = grid->tileRect(QStringLiteral("st-1"))).isEmpty(); }));
      // The click goes to the view's viewport, because the tile is given as a rectangle inside it
      // and is not looked up as a widget of its own.
      QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, tile.center());
      EXPECT_TRUE(provider.isSelected(QStringLiteral("st-1")));
      shot(screen, "storeino_selection", size, locale);
      common_views_test::pressOnScreen(named(page, "importNext"));
      common_views_test::pressOnScreen(named(page, "importStart"));
      // The provider is not importing before the run starts either, so the first condition alone
      // could hold too early. The count of 1 shows that the run took place.
      ASSERT_TRUE(waitUntil([&] { return !provider.isImporting() && provider.importedCount() == 1; }));
      QCoreApplication::processEvents();
      EXPECT_EQ(named<QStackedWidget>(page, "importOutcome")->currentIndex(), 3);
      EXPECT_EQ(named<QLabel>(page, "importImportedLine")->text(), shopPageTexts().productsImported(1));
      shot(screen, "storeino_done", size, locale);
      delete page;
    }
  }
}

// In English and French no text of an importer's first page stays Arabic:
// texts fixed in one language go through the tables like the rest.
TEST_F(ShopImportPageTest, NoImporterTextStaysArabicInEnglishOrFrench) {
  // True as soon as one character belongs to the Arabic script. Digits, spaces and common
  // punctuation belong to no single script and do not count, and an empty text gives false.
  const auto arabic = [](const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
  };
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr}) {
    CommonViewsWindow screen(locale, QSize(1400, 860));
    // Functions rather than finished pages: each page is built only when its turn comes, after the
    // window has been set up for the locale, and is deleted before the next one is made. The shop
    // page appears twice, once for each kind of shop.
    const std::function<QWidget*()> pages[] = {
        [&] { return new ImportToolsPage([](const QString&) {}, QStringLiteral("/stores/sto_atlas01/tools/import")); },
        [&] { return new ShopImportPage(ShopImportKind::foorweb, quelva::qv().actions(), quelva::qv().products(), services()); },
        [&] { return new ShopImportPage(ShopImportKind::storeino, quelva::qv().actions(), quelva::qv().products(), services()); },
        [&] { return new WooCommerceImportPage(quelva::qv().actions(), quelva::qv().products(), services()); },
        [&] { return new YouCanImportPage(quelva::qv().actions(), quelva::qv().products(), services()); },
        [&] { return new LightfunnelsImportPage(quelva::qv().actions(), quelva::qv().products(), services()); },
    };
    for (const auto& make : pages) {
      QWidget* page = make();
      placePage(screen, page);
      SCOPED_TRACE(page->metaObject()->className());
      QStringList texts;
      for (auto* label : page->findChildren<QLabel*>()) texts.append(label->text());
      for (auto* button : page->findChildren<QAbstractButton*>()) texts.append(button->text());
      // The fields are empty on a first page, so what a merchant reads in them is the placeholder.
      for (auto* field : page->findChildren<QLineEdit*>()) texts.append(field->placeholderText());
      for (auto* field : page->findChildren<QPlainTextEdit*>()) texts.append(field->placeholderText());
      for (const QString& text : texts) EXPECT_FALSE(arabic(text)) << text.toStdString();
      // One window serves all the pages, and a QWidget holds a single layout, so the old one has
      // to go before the next page can be placed. Deleting a layout leaves its widgets alive,
      // which is why the page is deleted separately.
      delete screen.window.layout();
      delete page;
    }
  }
}

// The check button shows its whole label in every language, narrow or wide.
TEST_F(ShopImportPageTest, TheLightfunnelsCheckButtonShowsItsWholeLabel) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    for (const QSize size : {QSize(420, 860), QSize(1400, 860)}) {
      SCOPED_TRACE(size.width());
      CommonViewsWindow screen(locale, size);
      auto* page = new LightfunnelsImportPage(quelva::qv().actions(), quelva::qv().products(), services());
      placePage(screen, page);
      (void)import_page_test::importPagePicture(screen.window);
      auto* label = named<QLabel>(page, "importPrimaryLabel");
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), shopPageTexts().checkProduct());
      // Compares the label's width with the width its text needs in the label's own font. A label
      // squeezed by the narrow window would be smaller than that and would cut the text.
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
      const QWidget* button = named(page, "importPrimaryAction");
      // A wide enough label could still stick out of the button, so its rectangle is moved into
      // the button's coordinates and must lie wholly inside. mapTo asks for an ancestor, so the
      // label has to stay a descendant of the button.
      EXPECT_TRUE(button->rect().contains(QRect(label->mapTo(button, QPoint(0, 0)), label->size())));
      delete page;
    }
  }
}

// One button, importPrimaryAction, carries this page: on step 0 it checks the links, on step 1 it
// asks for confirmation and imports. The test follows it through both roles, including a cancelled
// dialog and a return to the links.
TEST_F(ShopImportPageTest, LightfunnelsChecksLinksConfirmsAndOpensTheProducts) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(420, 860), QSize(1400, 860)}) {
      SCOPED_TRACE(size.width());
      // The end of the import is recognised by visited being no longer empty. An entry left from
      // the previous pass would end that wait at once.
      visited.clear();
      CommonViewsWindow screen(locale, size);
      auto* page = new LightfunnelsImportPage(quelva::qv().actions(), quelva::qv().products(), services());
      placePage(screen, page);
      LightfunnelsImportProvider& provider = page->provider();
      // No links: "Check Product" does nothing.
      const auto checks = server().requests("GET", QStringLiteral("/v1/actions/fetchLightfunnelsProductByUrl")).size();
      common_views_test::pressOnScreen(named(page, "importPrimaryAction"));
      EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/actions/fetchLightfunnelsProductByUrl")).size(), checks);
      shot(screen, "lightfunnels_links", size, locale);
      named<QPlainTextEdit>(page, "importLinksField")
          ->setPlainText(QStringLiteral("https://shop.example.com/products/sneaker\n\nhttps://shop.example.com/products/hoodie"));
      server().overrideRoute("GET", QStringLiteral("/v1/actions/fetchLightfunnelsProductByUrl"),
                             fake_platform::Override::delayed(std::chrono::milliseconds(300), 1));
      common_views_test::pressOnScreen(named(page, "importPrimaryAction"));
      ASSERT_TRUE(waitUntil([&] { return provider.isLoading(); }));
      EXPECT_FALSE(named(page, "importPrimaryAction")->isEnabled());
      EXPECT_EQ(named<QLabel>(page, "importPrimaryLabel")->text(), shopPageTexts().checking());
      shot(screen, "lightfunnels_checking", size, locale);
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
      server().clearOverrides();
      // The field held two links with a blank line between them. Two products come back, so the
      // blank line counts for nothing.
      EXPECT_EQ(provider.products().size(), 2);
      // On the second step the same button waits for a choice: it is disabled while nothing is
      // selected and enabled by the click on the tile below.
      EXPECT_FALSE(named(page, "importPrimaryAction")->isEnabled());
      auto* grid = page->findChildren<ImportProductGrid*>().first();
      QRect tile;
      ASSERT_TRUE(waitUntil([&] { return !(tile = grid->tileRect(QStringLiteral("815"))).isEmpty(); }));
      QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, tile.center());
      EXPECT_TRUE(provider.isSelected(QStringLiteral("815")));
      EXPECT_TRUE(named(page, "importPrimaryAction")->isEnabled());
      shot(screen, "lightfunnels_confirm", size, locale);

      // Cancelled: nothing is created.
      const std::size_t before = createdCount();
      common_views_test::pressOnScreen(named(page, "importPrimaryAction"));
      answerDialog(screen.window, "confirmDialogCancel");
      QCoreApplication::processEvents();
      EXPECT_EQ(createdCount(), before);
      // "Back" keeps the links and the products.
      common_views_test::pressOnScreen(named(page, "importBack"));
      EXPECT_EQ(page->view().currentStep(), 0);
      // The provider's address is the whole text of the field, line breaks included, not a single
      // link.
      EXPECT_EQ(named<QPlainTextEdit>(page, "importLinksField")->toPlainText(), *provider.url());
      common_views_test::pressOnScreen(named(page, "importPrimaryAction"));  // checks again: a new list
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
      // The second check brought a new list without a choice, so this toggle selects the product.
      // If the earlier choice had survived, the toggle would remove it and the button would have
      // nothing to import.
      provider.toggleProductSelection(QStringLiteral("815"));
      common_views_test::pressOnScreen(named(page, "importPrimaryAction"));
      answerDialog(screen.window, "confirmDialogConfirm");
      // The page leaves for the product list by itself once the import is done, so the recorded
      // visit serves as the signal for its end.
      ASSERT_TRUE(waitUntil([&] { return !visited.isEmpty(); }));
      EXPECT_EQ(visited.last(), QStringLiteral("/stores/sto_atlas01/products"));
      // Measured from the count taken before the cancelled dialog: only the confirmed run added a
      // request.
      EXPECT_EQ(createdCount(), before + 1);
      EXPECT_EQ(common_views_test::shownSnackText(), shopPageTexts().productImportedSuccessfully());
      // The queue is shared by the whole process. Without clearing it, the next pass could read
      // this message instead of its own.
      SnackBarQueue::instance().clear();
      delete page;
    }
  }
}

// The badge of a tile at its top right corner, as painted: its colour a
// little inside the badge's end.
QColor shopTileBadgeColour(ImportProductGrid* grid, const QString& id) {
  // Worked through for a tile at (0, 0) that is 200 wide: QRect::right() is 199, so x is 199 - 8 -
  // 8 - 3 = 180 and y is 8 + 8 + 10 = 26. The point depends on the gap, the inset and the badge's
  // size, and has to move when one of them changes.
  const QRect tile = grid->tileRect(id);
  // grab() paints the viewport afresh into the picture, so the colour is the current one even when
  // no repaint event has run since the last press.
  const QImage picture = grid->view()->viewport()->grab().toImage();
  // The tile's gap (16 wide: 8 each side), the badge's inset of 8, then
  // half its height.
  return picture.pixelColor(tile.right() - 8 - 8 - 3, tile.top() + 8 + 8 + 10);
}

// Follows one tile that gets imported and one that is refused through the badge's states: none,
// chosen, imported. The badge is judged by its painted colour, the choice by the provider.
TEST_F(ShopImportPageTest, TileBadgesShowTheStateAndImportedTilesTakeNoPresses) {
  CommonViewsWindow screen(AppLocale::ar, QSize(1400, 860));
  auto* page = new ShopImportPage(ShopImportKind::foorweb, quelva::qv().actions(), quelva::qv().products(), services());
  placePage(screen, page);
  auto& provider = static_cast<FoorwebImportProvider&>(page->provider());
  named<QLineEdit>(page, "importUrlField")->setText(QStringLiteral("https://reject.foorweb.com"));
  common_views_test::pressOnScreen(named(page, "importSearch"));
  ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
  auto* grid = page->findChildren<ImportProductGrid*>().first();
  // fw-3 is the last of the three products, so once it has a rectangle the tiles before it can be
  // expected to have theirs.
  ASSERT_TRUE(waitUntil([&] { return !grid->tileRect(QStringLiteral("fw-3")).isEmpty(); }));
  const Theme& theme = currentTheme();
  // No choice yet: no badge, and no choice button either.
  EXPECT_NE(shopTileBadgeColour(grid, QStringLiteral("fw-1")), theme.colorScheme.primary);
  common_views_test::pressOnScreen(named(page, "importSelectAll"));
  EXPECT_EQ(shopTileBadgeColour(grid, QStringLiteral("fw-1")), theme.colorScheme.primary);
  // The run creates the first and stops at the refused second ("1234").
  common_views_test::pressOnScreen(named(page, "importNext"));
  common_views_test::pressOnScreen(named(page, "importStart"));
  ASSERT_TRUE(waitUntil([&] { return !provider.isImporting() && provider.importError().has_value(); }));
  common_views_test::pressOnScreen(named(page, "importPrevious"));
  QCoreApplication::processEvents();
  // Both products are still chosen at this point. The imported one shows the colour of success
  // instead of the choice's, while the refused one keeps the choice's, since it was not created.
  EXPECT_EQ(shopTileBadgeColour(grid, QStringLiteral("fw-1")), theme.roles.success);
  EXPECT_EQ(shopTileBadgeColour(grid, QStringLiteral("1234")), theme.colorScheme.primary);
  shot(screen, "foorweb_badges", QSize(1400, 860), AppLocale::ar);
  // A press on the imported tile changes nothing; on another, it deselects.
  QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, grid->tileRect(QStringLiteral("fw-1")).center());
  QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, grid->tileRect(QStringLiteral("1234")).center());
  EXPECT_TRUE(provider.isSelected(QStringLiteral("fw-1")));
  EXPECT_FALSE(provider.isSelected(QStringLiteral("1234")));
  EXPECT_NE(shopTileBadgeColour(grid, QStringLiteral("1234")), theme.colorScheme.primary);
  // "Deselect All" still clears an imported one.
  common_views_test::pressOnScreen(named(page, "importDeselectAll"));
  EXPECT_FALSE(provider.isSelected(QStringLiteral("fw-1")));
  // The choice is gone but the badge stays: having been imported counts for the badge whether or
  // not the product is selected.
  EXPECT_EQ(shopTileBadgeColour(grid, QStringLiteral("fw-1")), theme.roles.success);
  delete page;
}

TEST(LightfunnelsLinksMessage, AsksForALinkThenForLinksThatStartWithHttp) {
  const auto& fixed = LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts();
  // An absent message means that the links are fine. Spaces and line breaks alone count as no
  // link, spaces round a link and blank lines between links are ignored, and a single line without
  // http or https is enough for the message about the whole list.
  const struct {
    const char* links;
    std::optional<QString> message;
  } cases[] = {
      {"", fixed.enterProductLink()},
      {" \n\t\n", fixed.enterProductLink()},
      {"https://shop.example.com/p/a", std::nullopt},
      {"  https://shop.example.com/p/a/ \n\n http://shop.example.com/p/b", std::nullopt},
      {"https://shop.example.com/p/a\nshop.example.com/p/b", fixed.enterValidLinks()},
      {"ftp://shop.example.com/p/a", fixed.enterValidLinks()},
  };
  for (const auto& c : cases) EXPECT_EQ(lightfunnelsLinksMessage(QString::fromUtf8(c.links)), c.message) << c.links;
}

// The field has to read left to right even when the page around it is Arabic, since links do. The
// second half checks when the message under the field appears, goes away and stays.
TEST_F(ShopImportPageTest, LightfunnelsLinksReadLeftToRightAndSayWhatIsWrong) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    CommonViewsWindow screen(locale, QSize(1400, 860));
    auto* page = new LightfunnelsImportPage(quelva::qv().actions(), quelva::qv().products(), services());
    placePage(screen, page);
    auto* field = named<QPlainTextEdit>(page, "importLinksField");
    // The hint's ink sits at the field's left edge, none in its right part.
    const QImage hint = field->viewport()->grab().toImage();
    // The background is sampled in the middle, three pixels above the bottom, away from the hint
    // at the top. Any pixel of another colour then counts as ink.
    const QColor ground = hint.pixelColor(hint.width() / 2, hint.height() - 3);
    // The two bounds start outside the picture, so the first inked pixel sets both. With no ink at
    // all, left would remain the full width and fail the check below, so a missing hint does not
    // pass.
    int left = hint.width();
    int right = -1;
    for (int y = 0; y < hint.height(); ++y)
      for (int x = 0; x < hint.width(); ++x)
        if (hint.pixelColor(x, y) != ground) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    // In a field 800 pixels wide, the ink must begin before x = 20 and end before x = 600. A hint
    // aligned to the right would fail both.
    EXPECT_LT(left, 20);
    EXPECT_LT(right, hint.width() * 3 / 4);
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);

    auto* message = named<QLabel>(page, "importLinksMessage");
    const auto requests = [&] {
      return server().requests("GET", QStringLiteral("/v1/actions/fetchLightfunnelsProductByUrl")).size();
    };
    const qsizetype before = requests();
    common_views_test::pressOnScreen(named(page, "importPrimaryAction"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), shopPageTexts().fixedTexts().enterProductLink());
    EXPECT_EQ(requests(), before);
    // A line without a scheme: said, and the links are still checked.
    field->setPlainText(QStringLiteral("shop.example.com/products/not-there"));
    // Changing the text hides the message at once, before the button is pressed again.
    EXPECT_FALSE(message->isVisible());
    common_views_test::pressOnScreen(named(page, "importPrimaryAction"));
    EXPECT_EQ(message->text(), shopPageTexts().fixedTexts().enterValidLinks());
    // The provider is also idle before a check begins, so the request count is needed to show that
    // one was really sent. It also shows that the message does not hold the check back.
    ASSERT_TRUE(waitUntil([&] { return !page->provider().isLoading() && requests() == before + 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->view().currentStep(), 0);
    EXPECT_TRUE(message->isVisible()) << "still there once the check found nothing";
    delete page;
  }
}

// A step change fades the old step out over the new one in 300 ms, on the
// clock; a hidden page changes at once.
TEST(ImportStepFade, FadesOverThreeHundredMillisecondsAndOnlyOnScreen) {
  // The fade is timed by this clock, so the test moves through it in exact steps instead of
  // waiting.
  timing::TestClock clock;
  QWidget window;
  window.resize(400, 300);
  auto* column = new QVBoxLayout(&window);
  auto* steps = new QStackedWidget;
  steps->addWidget(new QLabel(QStringLiteral("first")));
  steps->addWidget(new QLabel(QStringLiteral("second")));
  steps->addWidget(new QLabel(QStringLiteral("third")));
  column->addWidget(steps);
  // The window has not been shown yet, so the step changes without leaving a fade behind.
  importShowStep(steps, 1);
  EXPECT_EQ(steps->currentIndex(), 1);
  EXPECT_EQ(steps->findChild<QWidget*>(QStringLiteral("importStepFade")), nullptr);
  window.show();
  QCoreApplication::processEvents();
  importShowStep(steps, 2);
  EXPECT_EQ(steps->currentIndex(), 2) << "the new step takes its place at once";
  // The pointer turns null when the fade is destroyed, which lets the test tell a deleted fade
  // from one that is still there.
  QPointer<QWidget> fade = steps->findChild<QWidget*>(QStringLiteral("importStepFade"));
  ASSERT_TRUE(fade);
  EXPECT_TRUE(fade->isVisible());
  // The fade lies over the new step, so it has to let mouse events through for that step to be
  // usable at once.
  EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Another change meanwhile: one fade, from what showed.
  clock.advance(std::chrono::milliseconds(150));
  // Halfway through the first fade, a further change deletes it on the spot, before any events
  // run, and puts a single new one in its place.
  importShowStep(steps, 0);
  EXPECT_FALSE(fade);
  EXPECT_EQ(steps->findChildren<QWidget*>(QStringLiteral("importStepFade")).size(), 1);
  fade = steps->findChild<QWidget*>(QStringLiteral("importStepFade"));
  // The new fade has its own 300 ms. At 290 it is still visible, although 440 ms have passed since
  // the first one began; 15 ms later, at 305, it is over.
  clock.advance(std::chrono::milliseconds(290));
  QCoreApplication::processEvents();
  EXPECT_TRUE(fade && fade->isVisible());
  clock.advance(std::chrono::milliseconds(15));
  QCoreApplication::processEvents();
  // A fade that was deleted and one that is merely hidden both satisfy this.
  EXPECT_FALSE(fade && fade->isVisible());
}

}  // namespace
}  // namespace ravureda
