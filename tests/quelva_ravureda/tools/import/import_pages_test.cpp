// The import hub and the WooCommerce and YouCan importer pages, offscreen with
// real widgets, against the test double: the hub's width rule and routes, and
// each importer's three steps as a merchant goes through them. With
// QUELVA_SCREENSHOT_DIR set, every step is kept as a picture (Arabic and
// English, narrow and wide).
#include "quelva_ravureda/src/tools/import/views/import_pages.h"

#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/tools/import/providers/woo_commerce_import_provider.h"
#include "quelva_ravureda/src/tools/import/providers/you_can_import_provider.h"
#include "quelva_ravureda/src/tools/import/views/import_product_grid.h"
#include "quelva_ravureda/src/tools/import/views/import_tools_page.h"
#include "quelva_ravureda/src/tools/import/views/product_import_view.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/tools/import/import_page_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>

namespace ravureda {
namespace {

using common_views_test::CommonViewsWindow;
using import_page_test::keepImportShot;
using test_support::waitUntil;

void importSettle() { QCoreApplication::processEvents(); }

TEST(ImportToolsPageTest, CardsFollowTheWidthRuleAndLeadBelowTheHub) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(420, 900), QSize(1400, 900)}) {
      SCOPED_TRACE(size.width());
      CommonViewsWindow screen(locale, size);
      QStringList visited;
      auto* page = new ImportToolsPage([&](const QString& to) { visited.append(to); },
                                       QStringLiteral("/stores/sto_atlas01/tools/import"), &screen.window);
      page->resize(size);
      page->show();
      importSettle();
      const QList<QWidget*> cards = {
          page->findChild<QWidget*>(QStringLiteral("importPlatformCard_woocommerce")),
          page->findChild<QWidget*>(QStringLiteral("importPlatformCard_foorweb")),
          page->findChild<QWidget*>(QStringLiteral("importPlatformCard_storeino")),
          page->findChild<QWidget*>(QStringLiteral("importPlatformCard_youcan")),
          page->findChild<QWidget*>(QStringLiteral("importPlatformCard_lightfunnels"))};
      for (QWidget* card : cards) ASSERT_NE(card, nullptr);
      const int scroll = page->findChild<QWidget*>(QStringLiteral("importToolsScroll"))->width();
      if (size.width() < 600) {
        // One a row, full width inside margins of 16.
        for (QWidget* card : cards) EXPECT_NEAR(card->width(), scroll - 32, 20);
        EXPECT_GT(cards[1]->y(), cards[0]->y());
      } else {
        for (QWidget* card : cards) EXPECT_EQ(card->width(), 360);
        EXPECT_EQ(cards[0]->y(), cards[1]->y());
        EXPECT_GT(cards[2]->y(), cards[0]->y());
        // The fifth alone on the third row, centred.
        const QPoint centre = cards[4]->mapTo(page, cards[4]->rect().center());
        EXPECT_NEAR(centre.x(), page->width() / 2, 12);
      }
      // The heading speaks the merchant's language.
      EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("importToolsHeading"))->text(),
                locale == AppLocale::ar ? u"اختر منصة الاستيراد" : u"Choose the import platform");
      keepImportShot(screen.window, "hub", size, locale);
      // The button and the rest of the card lead to the same importer.
      common_views_test::pressOnScreen(cards[1]->findChild<QPushButton*>(QStringLiteral("importPlatformStart")));
      QTest::mouseClick(cards[1], Qt::LeftButton, {}, QPoint(10, 10));
      EXPECT_EQ(visited, QStringList({QStringLiteral("/stores/sto_atlas01/tools/import/foorweb"),
                                      QStringLiteral("/stores/sto_atlas01/tools/import/foorweb")}));
    }
  }
}

class ImportPageFlowTest : public import_page_test::ImportPageTest {
 protected:
  static QPushButton* primary(QWidget* page) { return page->findChild<QPushButton*>(QStringLiteral("importPrimaryAction")); }
  static QString primaryText(QWidget* page) {
    return page->findChild<QLabel*>(QStringLiteral("importPrimaryLabel"))->text();
  }
  static void confirmDialog(QWidget& window) { answerDialog(window, "confirmDialogConfirm"); }
};

// The hub left open while the merchant turns to the dark theme: the cards'
// ground, their titles and descriptions and the subtitle read on the new
// ground, not the light one kept from when the hub was made.
TEST(ImportToolsPageTest, FollowsAThemeChangedWhileItIsOpen) {
  CommonViewsWindow screen(AppLocale::ar, QSize(1400, 900));
  auto* page = new ImportToolsPage([](const QString&) {}, QStringLiteral("/stores/sto_atlas01/tools/import"), &screen.window);
  page->resize(1400, 900);
  page->show();
  importSettle();
  ThemeController dark{UiScale::instance()};
  dark.apply(getTheme(Brightness::dark, QColor::fromRgba(0xFF18AC18)));
  importSettle();
  const Theme& theme = currentTheme();
  const auto* card = page->findChild<QWidget*>(QStringLiteral("importPlatformCard_foorweb"));
  ASSERT_NE(card, nullptr);
  const QImage shot = page->grab().toImage();
  // The card's ground, inside its border below the description.
  const QPoint inside = card->mapTo(page, QPoint(card->width() / 2, card->height() - 6));
  EXPECT_LT(contrastRatio(shot.pixelColor(inside), theme.cardColor), 1.1) << shot.pixelColor(inside).name().toStdString();
  // The darkest and lightest pixels of each text's box: the glyphs against their ground.
  const auto reads = [&](const QWidget* label) {
    const QRect box(label->mapTo(page, QPoint(0, 0)), label->size());
    double least = 1, most = 0;
    QColor dim, bright;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) {
        const QColor pixel = shot.pixelColor(x, y);
        if (pixel.lightnessF() <= least) least = pixel.lightnessF(), dim = pixel;
        if (pixel.lightnessF() >= most) most = pixel.lightnessF(), bright = pixel;
      }
    return contrastRatio(dim, bright);
  };
  EXPECT_GE(reads(card->findChild<QLabel*>(QStringLiteral("importPlatformTitle"))), 4.5);
  EXPECT_GE(reads(page->findChild<QLabel*>(QStringLiteral("importToolsSubtitle"))), 4.5);
}

TEST(ImportAddressMessage, AsksForAnAddressThenForAValidOne) {
  const auto& fixed = LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts();
  const struct {
    const char* text;
    std::optional<QString> message;
  } cases[] = {
      {"", fixed.storeLinkRequired()},
      {"   ", fixed.storeLinkRequired()},
      {"shop.example", fixed.storeLinkInvalid()},
      {"https://", fixed.storeLinkInvalid()},
      {"https://shop.example/store", std::nullopt},
      {"http://Shop.example:8080", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ProductImportView::addressMessage(QString::fromUtf8(c.text)), c.message) << c.text;
}

TEST_F(ImportPageFlowTest, WooCommerceGoesThroughItsThreeSteps) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(420, 860), QSize(1400, 860)}) {
      SCOPED_TRACE(size.width());
      CommonViewsWindow screen(locale, size);
      auto* page = new WooCommerceImportPage(quelva::qv().actions(), quelva::qv().products(), services());
      placePage(screen, page);
      const auto& texts = LocaleSettings::instance().currentTranslations().app().general().import();
      // An empty field: no fetch, the field asks for the address.
      auto* message = page->findChild<QLabel*>(QStringLiteral("importUrlMessage"));
      EXPECT_FALSE(message->isVisible());
      common_views_test::pressOnScreen(primary(page));
      importSettle();
      EXPECT_EQ(page->view().currentStep(), 0);
      EXPECT_FALSE(page->provider().isLoading());
      EXPECT_TRUE(message->isVisible());
      EXPECT_EQ(message->text(), texts.fixedTexts().storeLinkRequired());
      keepImportShot(screen.window, "woo_address", size, locale);

      auto* field = page->findChild<QLineEdit*>(QStringLiteral("importUrlField"));
      field->setText(QStringLiteral("https://shop.example/"));
      EXPECT_FALSE(message->isVisible()) << "typing clears the message";
      // The shop's answer waits until the page has been seen checking.
      server().overrideRoute("GET", QStringLiteral("/v1/actions/fetchWoocommerceProductsByHost"),
                             fake_platform::Override::hold(1));
      common_views_test::pressOnScreen(primary(page));
      ASSERT_TRUE(waitUntil([&] { return page->provider().isLoading(); }));
      EXPECT_FALSE(primary(page)->isEnabled());
      EXPECT_EQ(primaryText(page), texts.checking());
      keepImportShot(screen.window, "woo_loading", size, locale);
      ASSERT_TRUE(waitUntil([&] {
        return server().requests("GET", QStringLiteral("/v1/actions/fetchWoocommerceProductsByHost")).size() == 1;
      }));
      server().releaseHeldReplies();
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
      importSettle();
      EXPECT_EQ(page->findChild<QListView*>(QStringLiteral("importProductGridView"))->model()->rowCount(), 4);
      // Three chosen, by a tap on each tile.
      auto* grid = page->findChildren<ImportProductGrid*>().first();
      for (const char* id : {"101", "102", "103"}) {
        QRect tile;
        ASSERT_TRUE(waitUntil([&] { return !(tile = grid->tileRect(QString::fromLatin1(id))).isEmpty(); })) << id;
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, tile.center());
      }
      EXPECT_EQ(primaryText(page), texts.confirmSelectionCount(3));
      // The narrow bar puts the selection buttons above the action.
      auto* selectAll = page->findChild<QPushButton*>(QStringLiteral("importSelectAll"));
      if (size.width() < 600)
        EXPECT_LT(selectAll->mapTo(page, QPoint()).y(), primary(page)->mapTo(page, QPoint()).y());
      else
        EXPECT_EQ(selectAll->mapTo(page, QPoint()).y() / 10, primary(page)->mapTo(page, QPoint()).y() / 10);
      keepImportShot(screen.window, "woo_selection", size, locale);

      // Each product's creation waits for the test: the run is seen with
      // one product made and the next one asked for.
      server().clearRequests();
      server().overrideRoute("POST", QStringLiteral("/v1/products"), fake_platform::Override::hold());
      const auto creations = [&] { return server().requests("POST", QStringLiteral("/v1/products")).size(); };
      common_views_test::pressOnScreen(primary(page));
      confirmDialog(screen.window);
      ASSERT_TRUE(waitUntil([&] { return creations() == 1; }));
      server().releaseHeldReplies();
      ASSERT_TRUE(waitUntil([&] { return page->provider().importedCount() == 1 && creations() == 2; }));
      // The covers of the products still to come show the animated logo while the run goes.
      EXPECT_NE(grid->findChild<QWidget*>(QStringLiteral("importCoverLogo")), nullptr);
      grid->view()->viewport()->repaint();
      keepImportShot(screen.window, "woo_importing", size, locale);
      server().clearOverrides();
      server().releaseHeldReplies();
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 2; }));
      importSettle();
      EXPECT_EQ(grid->findChild<QWidget*>(QStringLiteral("importCoverLogo")), nullptr);
      EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("importResultPercent"))->text(), QStringLiteral("100%"));
      EXPECT_EQ(common_views_test::shownSnackText(), texts.successfullyImportedProducts(3));
      keepImportShot(screen.window, "woo_result", size, locale);
      // On a narrow window the news lies over the bar's action once it has
      // slid in: the merchant closes it, then presses the action.
      if (const QPointer<SnackBarView> shown = SnackBarQueue::instance().current()) {
        ASSERT_TRUE(waitUntil([&] { return !shown || shown->isExiting() || shown->presence() >= 1.0; }));
        if (shown && !shown->isExiting()) common_views_test::pressOnScreen(shown->closeButton());
        ASSERT_TRUE(waitUntil([] { return SnackBarQueue::instance().current() == nullptr; }));
      }
      common_views_test::pressOnScreen(primary(page));
      EXPECT_EQ(visited.last(), QStringLiteral("/stores/sto_atlas01/products"));
      delete page;
    }
  }
}

// Every description of the shop ends the HTML5 parser's process: Confirm
// imports every product all the same, each body the description's plain
// text after the note to the merchant, and this program goes on.
TEST_F(ImportPageFlowTest, ADescriptionThatEndsTheParserIsImportedAsPlainText) {
  CommonViewsWindow screen(AppLocale::en, QSize(1400, 860));
  auto* page = new WooCommerceImportPage(quelva::qv().actions(), quelva::qv().products(), services());
  placePage(screen, page);
  page->findChild<QLineEdit*>(QStringLiteral("importUrlField"))->setText(QStringLiteral("https://hostile.example/"));
  common_views_test::pressOnScreen(primary(page));
  ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
  common_views_test::pressOnScreen(page->findChild<QPushButton*>(QStringLiteral("importSelectAll")));
  common_views_test::pressOnScreen(primary(page));
  confirmDialog(screen.window);
  ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 2; }));
  const auto requests = server().requests("POST", QStringLiteral("/v1/products"));
  ASSERT_EQ(requests.size(), 4);
  const QString note = LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts()
                           .descriptionImportedAsPlainText();
  for (const auto& request : requests) {
    const fake_platform::Json created = fake_platform::Json::parse(request.body.toStdString());
    EXPECT_EQ(QString::fromStdString(created["body"].get<std::string>()), note + QStringLiteral("\n\nRobe ;"));
  }
  delete page;
}

TEST_F(ImportPageFlowTest, YouCanShowsItsFailureAndItsResult) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(420, 860), QSize(1400, 860)}) {
      SCOPED_TRACE(size.width());
      CommonViewsWindow screen(locale, size);
      auto* page = new YouCanImportPage(quelva::qv().actions(), quelva::qv().products(), services());
      placePage(screen, page);
      const auto& general = LocaleSettings::instance().currentTranslations().app().general();
      auto* field = page->findChild<QLineEdit*>(QStringLiteral("importUrlField"));
      // No scheme: no check mark, the help card stays, the fetch still runs and fails.
      field->setText(QStringLiteral("atlas.youcan.shop"));
      EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("importHelpCard"))->isVisible());
      common_views_test::pressOnScreen(primary(page));
      ASSERT_TRUE(waitUntil([&] { return page->provider().error().has_value(); }));
      importSettle();
      EXPECT_EQ(page->view().currentStep(), 0);
      EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("importErrorBox")), nullptr);
      // The field says why, beside the failure.
      EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("importUrlMessage"))->text(),
                general.import().fixedTexts().storeLinkInvalid());
      keepImportShot(screen.window, "youcan_address_error", size, locale);

      field->setText(QStringLiteral("https://reject.example"));
      EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("importHelpCard"))->isVisible());
      EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("importErrorBox")), nullptr);
      common_views_test::pressOnScreen(primary(page));
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 1; }));
      common_views_test::pressOnScreen(page->findChild<QPushButton*>(QStringLiteral("importSelectAll")));
      EXPECT_EQ(primaryText(page), QStringLiteral("3 ") + general.import().confirmSelection());
      keepImportShot(screen.window, "youcan_selection", size, locale);
      // The second product is refused: the error message, and step 1 stays.
      common_views_test::pressOnScreen(primary(page));
      confirmDialog(screen.window);
      ASSERT_TRUE(waitUntil([&] { return page->provider().importError().has_value() && !page->provider().isImporting(); }));
      importSettle();
      EXPECT_EQ(page->view().currentStep(), 1);
      EXPECT_TRUE(common_views_test::shownSnackText().startsWith(general.import().errorOccurredDuringImport() + QStringLiteral(": ")));
      keepImportShot(screen.window, "youcan_failed", size, locale);
      SnackBarQueue::instance().clear();
      // Without the refused one, a retry creates only the third.
      page->provider().toggleProductSelection(QStringLiteral("yc-2"));
      const auto before = server().requests("POST", QStringLiteral("/v1/products")).size();
      common_views_test::pressOnScreen(primary(page));
      confirmDialog(screen.window);
      ASSERT_TRUE(waitUntil([&] { return page->view().currentStep() == 2; }));
      importSettle();
      EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/products")).size(), before + 1);
      EXPECT_EQ(common_views_test::shownSnackText(),
                general.import().successfullyImported() + QStringLiteral(" 2 ") + general.import().product() + u' ' +
                    general.operationSuccessful().toLower());
      // Every product's tile, the grid as tall as its rows: the page scrolls, not the grid.
      auto* resultGrid = page->findChildren<ImportProductGrid*>().last();
      QListView* resultView = resultGrid->view();
      ASSERT_TRUE(waitUntil([&] { return resultView->height() > 0 && resultGrid->height() == resultView->height(); }));
      importSettle();
      EXPECT_EQ(resultView->model()->rowCount(), 3);
      EXPECT_EQ(resultView->verticalScrollBar()->maximum(), 0);
      for (const char* id : {"yc-1", "yc-2", "yc-3"}) {
        const QRect tile = resultGrid->tileRect(QString::fromLatin1(id));
        EXPECT_TRUE(resultView->viewport()->rect().contains(tile)) << id;
      }
      keepImportShot(screen.window, "youcan_result", size, locale);
      delete page;
    }
  }
}

}  // namespace
}  // namespace ravureda
