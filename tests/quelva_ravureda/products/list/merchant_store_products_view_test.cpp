// The products screen offscreen against the test double: rows and footer as
// pages come, the row menu and what its entries do, the picker use, the
// status chip's notice and the delete dialog's wait; the status tabs and the
// filter area (type, category, date, search, selection bar, bulk deletion).

#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"

#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/products/list/bloc/products_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/products/list/views/product_row_delegate.h"
#include "quelva_ravureda/src/products/list/views/products_filter_area.h"
#include "quelva_ravureda/src/products/list/views/products_status_tab_bar.h"
#include "quelva_ravureda/src/products/views/products_smart_filter_bar.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/stores/views/widgets/product_lor_chart.h"
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"
#include "quelva_ravureda/src/widgets/filter/date_filter_control.h"
#include "quelva_ravureda/src/widgets/filter/date_picker_sheet.h"
#include "quelva_ravureda/src/widgets/filter/filter_menu_button.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/steady_selection.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QTest>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QImage>
#include <QWidgetAction>
#include <QMenu>
#include <QElapsedTimer>
#include <QHash>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using ProductsViewJson = fake_platform::Json;
using test_support::waitUntil;

class ProductsViewClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { text_ = text; }
  [[nodiscard]] QString text() const override { return text_; }

 private:
  QString text_;
};

class ProductsViewTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    store = quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"))));
  }
  void TearDown() override {
    view.reset();
    bloc.reset();
    window.reset();
    FreshQuelvaTest::TearDown();
  }

  void setProducts(int count) {
    const ProductsViewJson sample = server().record(QStringLiteral("products"), QStringLiteral("prd_001"));
    ProductsViewJson products = ProductsViewJson::array();
    for (int i = 1; i <= count; ++i) {
      ProductsViewJson product = sample;
      product["id"] = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
      product["name"] = QStringLiteral("Product %1").arg(i).toStdString();
      products.push_back(product);
    }
    server().setCollection(QStringLiteral("products"), std::move(products));
  }

  void open(QVariant extra = {}, QSize size = QSize(1400, 900), bool settle = true) {
    window = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    bloc = std::make_unique<ProductsBloc>();
    ProductsViewSession session;
    session.currentStore = [this] { return std::optional(store); };
    session.go = [this](const QString& location, const QVariant& extra) { went.append({location, extra}); };
    session.closeWithResult = [this](const QVariant& result) { result_ = result; };
    session.clipboard = &clipboard;
    view = std::make_unique<MerchantStoreProductsView>(*bloc, session, std::move(extra), &window->window);
    view->resize(window->window.size());
    view->show();
    bloc->add(products_event::Open{QStringLiteral("sto_atlas01")});
    if (settle) { ASSERT_TRUE(waitUntil([&] { return view->rowsSettled() && !bloc->state().isLoading(); })); }
  }
  static QString snackText() {
    SnackBarView* shown = SnackBarQueue::instance().current();
    if (shown == nullptr || shown->content() == nullptr) return {};
    if (auto* label = qobject_cast<QLabel*>(shown->content())) return label->text();
    auto* label = shown->content()->findChild<QLabel*>();
    return label ? label->text() : QString();
  }
  static QAction* entry(QMenu* menu, const QString& key) {
    for (QAction* action : menu->actions())
      if (action->data().toString() == key) return action;
    return nullptr;
  }
  // Presses the cell `column` of the row `row` at its place on the window.
  void pressCell(int row, ProductColumn column) {
    const QRect place = view->list()->visualRect(view->listModel().index(row, 0));
    pressOnScreen(view->list()->viewport(), view->delegate().cellRect(place, column, view->layoutDirection()).center());
  }
  // The menu that a press on the cell opens, shown.
  QMenu* openCellMenu(int row, ProductColumn column) {
    pressCell(row, column);
    QMenu* menu = nullptr;
    if (HasFatalFailure() || !waitUntil([&] { return (menu = common_views_test::shownMenu()) != nullptr; })) return nullptr;
    return menu;
  }
  // Opens the cell's menu by a press and presses its entry `key` in it.
  void chooseInCell(int row, ProductColumn column, const QString& key) {
    common_views_test::chooseInMenu([&] { pressCell(row, column); }, common_views_test::entryWithData(key));
  }

  AppLocale locale = AppLocale::en;
  quelva::Store store;
  ProductsViewClipboard clipboard;
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<ProductsBloc> bloc;
  std::unique_ptr<MerchantStoreProductsView> view;
  QList<std::pair<QString, QVariant>> went;
  QVariant result_;
};

TEST_F(ProductsViewTest, LoadMoreAppendsRowsUntilTheBandAndARepeatedIdShowsOnce) {
  setProducts(45);
  open();
  EXPECT_EQ(view->listModel().rowCount(), 20);
  EXPECT_TRUE(view->loadMoreButton()->isVisible());
  EXPECT_FALSE(view->footerBand()->isVisible());
  const int syncsBefore = view->rows().syncCount();

  // Page 2 overlaps page 1 by one product.
  ProductsViewJson page = ProductsViewJson::object();
  ProductsViewJson data = ProductsViewJson::array();
  for (int i = 20; i < 40; ++i)
    data.push_back(server().record(QStringLiteral("products"), QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'))));
  page["data"] = data;
  page["meta"] = ProductsViewJson{{"total", 45}, {"currentPage", 2}, {"perPage", 20}};
  server().overrideRoute("GET", QStringLiteral("/v1/products"), fake_platform::Override::reply(200, page, 1));
  pressOnScreen(view->loadMoreButton());
  ASSERT_TRUE(waitUntil([&] { return view->rowsSettled() && view->listModel().rowCount() == 39; }));
  // One sync per change of the list (the load's start, its reply): the rows
  // settle and ask for no more.
  const int syncsAfter = view->rows().syncCount();
  EXPECT_LE(syncsAfter - syncsBefore, 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->rows().syncCount(), syncsAfter);

  pressOnScreen(view->loadMoreButton());
  // Page 3 of the double holds p41 to p45.
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().isLoading() && view->listModel().rowCount() == 44; }));
  EXPECT_FALSE(view->loadMoreButton()->isVisible());
  EXPECT_TRUE(view->footerBand()->isVisible());
}

// Until the first page comes, rows of placeholders fill the list; then the
// edges fade as far as the rows can still scroll that way.
TEST_F(ProductsViewTest, PlaceholdersUntilTheFirstPageThenTheEdgesFadeWithTheScroll) {
  setProducts(45);
  server().overrideRoute("GET", QStringLiteral("/v1/products"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(800), 1));
  open({}, QSize(1400, 900), /*settle=*/false);
  ASSERT_TRUE(waitUntil([&] { return view->placeholderRows()->isVisible(); }));
  EXPECT_GE(view->placeholderRows()->rowCount(), 8);
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("products_placeholder_rows"));
  EXPECT_EQ(view->listModel().rowCount(), 0);
  ASSERT_TRUE(waitUntil([&] { return view->rowsSettled() && !bloc->state().isLoading(); }));
  EXPECT_FALSE(view->placeholderRows()->isVisible());
  // The list lays its rows out after they settle, so the scroll range may
  // still grow for a moment on a busy machine: wait for the whole range.
  QScrollBar* bar = view->scrollArea()->verticalScrollBar();
  EXPECT_TRUE(waitUntil([&] { return view->edgeFade()->fades() == ScrollFades{0, 1}; }));
  ASSERT_GE(bar->maximum(), 80);
  bar->setValue(bar->maximum());
  EXPECT_TRUE(waitUntil([&] {
    bar->setValue(bar->maximum());
    return view->edgeFade()->fades() == ScrollFades{1, 0};
  }));
}

// The band under the filter area, the header row, the painted rows and the
// footer scroll as one column; the filter area stays across the top.
TEST_F(ProductsViewTest, HeaderRowsAndFooterScrollTogetherUnderTheFilterArea) {
  setProducts(45);
  open();
  QScrollArea* area = view->scrollArea();
  QWidget* column = area->widget();
  auto* header = view->findChild<ProductHeaderRow*>();
  ASSERT_NE(header, nullptr);
  for (QWidget* part : {static_cast<QWidget*>(header), static_cast<QWidget*>(view->list()),
                        static_cast<QWidget*>(view->loadMoreButton())})
    EXPECT_TRUE(column->isAncestorOf(part));
  EXPECT_FALSE(column->isAncestorOf(&view->filterAreaSlot()));
  // One painted row per product: no widget per row.
  EXPECT_EQ(view->list()->model()->rowCount(), 20);

  const auto top = [&](QWidget* widget) { return widget->mapTo(area->viewport(), QPoint(0, 0)).y(); };
  // The band is the filter area's room: 48 at least, more when its row is taller.
  const int band = view->filterAreaSlot().height();
  EXPECT_GE(band, UiScale::instance().px(48));
  EXPECT_EQ(top(header), band);
  EXPECT_EQ(top(view->list()), band + header->height());
  EXPECT_EQ(view->list()->height(), 20 * UiScale::instance().px(ProductRowDelegate::kRowHeight));
  EXPECT_EQ(view->filterAreaSlot().geometry().top(), area->geometry().top());
  const QPoint filterAt = view->filterAreaSlot().mapTo(view.get(), QPoint(0, 0));

  // The wheel over a row scrolls the column.
  const QPoint over = view->list()->visualRect(view->listModel().index(0, 0)).center();
  QWheelEvent wheel(over, view->list()->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->list()->viewport(), &wheel);
  QScrollBar* bar = area->verticalScrollBar();
  ASSERT_GT(bar->value(), 0);
  bar->setValue(100);
  EXPECT_EQ(top(header), band - 100);
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("products_scrolled_under_the_filter_area"));
  EXPECT_EQ(view->filterAreaSlot().mapTo(view.get(), QPoint(0, 0)), filterAt);
  bar->setValue(bar->maximum());
  EXPECT_LE(top(view->loadMoreButton()) + view->loadMoreButton()->height(), area->viewport()->height());
}

// At the end of the list the floating Add button covers neither the last
// row (its menu button at the end side) nor Load More, narrow or wide.
TEST_F(ProductsViewTest, AtTheEndTheAddButtonCoversNoRowAndNoLoadMore) {
  setProducts(45);
  open({}, QSize(420, 900));
  ASSERT_TRUE(view->loadMoreButton()->isVisibleTo(view.get()));
  for (const int width : {420, 1400}) {
    SCOPED_TRACE(width);
    window->window.resize(width, 900);
    view->resize(width, 900);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    const auto inView = [&](QWidget* widget, QRect rect) { return QRect(widget->mapTo(view.get(), rect.topLeft()), rect.size()); };
    auto* add = view->findChild<QPushButton*>(QStringLiteral("productsAdd"));
    ASSERT_NE(add, nullptr);
    const QModelIndex last = view->listModel().index(view->listModel().rowCount() - 1, 0);
    EXPECT_FALSE(add->geometry().intersects(inView(view->list()->viewport(), view->list()->visualRect(last))));
    EXPECT_FALSE(add->geometry().intersects(inView(view->loadMoreButton(), view->loadMoreButton()->rect())));
  }
}

// Each painted row asks once for its product's order activity; a click on
// the sparkline opens the report's panel under the product's name, whose
// action asks again.
TEST_F(ProductsViewTest, TheSparklineLoadsItsReportOnceAndOpensItsPanel) {
  open();
  const QString lor = QStringLiteral("/v1/stores/sto_atlas01/products/prd_001/analytics/lor");
  ASSERT_TRUE(waitUntil([&] {
    return view->lorChart()->statusOf(QStringLiteral("prd_001")) == StoreLorChart::Status::loaded;
  }));
  view->list()->viewport()->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(server().requests("GET", lor).size(), 1);

  const QRect row = view->list()->visualRect(view->listModel().index(0, 0));
  const QRect chart = view->delegate().lorChartRect(row, view->layoutDirection());
  ASSERT_FALSE(chart.isEmpty());
  EXPECT_EQ(chart.size(), UiScale::instance().size(ProductLorChart::kWidth, ProductLorChart::kHeight));
  QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, chart.center());
  QLabel* title = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    title = window->window.findChild<QLabel*>(QStringLiteral("lorPanelTitle"));
    return title != nullptr && title->isVisible();
  }));
  EXPECT_EQ(title->text(), isolatedText(QStringLiteral("Caftan brodé")));
  EXPECT_TRUE(went.isEmpty());  // the row's own tap did not run
  auto* reload = window->window.findChild<QToolButton*>(QStringLiteral("lorPanelReload"));
  ASSERT_NE(reload, nullptr);
  // The panel asks once on opening and again on its refresh button.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", lor).size() == 2 && reload->isEnabled(); }));
  pressOnScreen(reload);
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", lor).size() == 3; }));
}

TEST_F(ProductsViewTest, TheRowMenuOffersItsEntriesInOrderAndEachLeadsWhereItSays) {
  open();
  const quelva::Product product = *view->listModel().recordAt(0);
  QMenu* menu = openCellMenu(0, ProductColumn::actions);
  ASSERT_TRUE(menu);
  QStringList keys;
  for (QAction* action : menu->actions()) keys.append(action->isSeparator() ? QStringLiteral("-") : action->data().toString());
  EXPECT_EQ(keys, (QStringList{"openProductPage", "copyProductLink", "-", "copyProduct", "copyEmbedCode", "-",
                               "createImageLandingPage", "createVoiceOver", "-", "edit", "delete"}));
  EXPECT_EQ(entry(menu, QStringLiteral("edit"))->text(), QStringLiteral("Edit"));
  // Only the two AI entries draw through the gradient; a click on one
  // leads where its entry does.
  EXPECT_EQ(menu->findChildren<NiceMask*>().size(), 2);
  test_support::keepScreenshot(menu->grab().toImage(), QStringLiteral("products_row_menu"));
  auto* landing = qobject_cast<QWidgetAction*>(entry(menu, QStringLiteral("createImageLandingPage")));
  ASSERT_NE(landing, nullptr);
  ASSERT_NE(landing->defaultWidget()->findChild<NiceMask*>(), nullptr);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressMenuEntry(menu, landing));
  ASSERT_EQ(went.size(), 1);
  EXPECT_EQ(went.takeFirst().first, QStringLiteral("/tools/imageLandingPageGen"));

  ASSERT_NO_FATAL_FAILURE(chooseInCell(0, ProductColumn::actions, QStringLiteral("copyProductLink")));
  EXPECT_EQ(clipboard.text(), productPageUrl(store, product));
  EXPECT_TRUE(clipboard.text().endsWith(QStringLiteral("/p/") + product.slug));
  EXPECT_EQ(snackText(), QStringLiteral("Product link copied"));

  ASSERT_NO_FATAL_FAILURE(chooseInCell(0, ProductColumn::actions, QStringLiteral("createVoiceOver")));
  ASSERT_NO_FATAL_FAILURE(chooseInCell(0, ProductColumn::actions, QStringLiteral("edit")));
  ASSERT_EQ(went.size(), 2);
  EXPECT_EQ(went[0].first, QStringLiteral("/tools/voiceGen"));
  EXPECT_EQ(went[0].second.toMap().value(QStringLiteral("initialPrompt")).toString(), productVoiceOverPrompt());
  EXPECT_EQ(went[0].second.toMap().value(QStringLiteral("initialStoreName")).toString(), store.name);
  EXPECT_EQ(went[1].first, QStringLiteral("/stores/sto_atlas01/products/prd_001"));
}

// The two AI entries, which paint their own icon and text through the
// gradient, keep the text right beside the icon at the reading start in
// either direction: in a menu wider than the entry, a text set at the far
// side of the row stood away from its icon in Arabic.
TEST_F(ProductsViewTest, TheRowMenusAiEntriesKeepTheirTextBesideTheirIconInEitherDirection) {
  for (const AppLocale shown : {AppLocale::en, AppLocale::ar}) {
    SCOPED_TRACE(shown == AppLocale::ar ? "ar" : "en");
    locale = shown;
    open();
    QMenu* menu = openCellMenu(0, ProductColumn::actions);
    ASSERT_TRUE(menu);
    for (const char* key : {"createImageLandingPage", "createVoiceOver"}) {
      auto* action = qobject_cast<QWidgetAction*>(entry(menu, QString::fromLatin1(key)));
      ASSERT_NE(action, nullptr) << key;
      QWidget* row = action->defaultWidget();
      const QImage shot = row->grab().toImage();
      const QColor ground = shot.pixelColor(1, 1);
      // The columns that hold ink, from the row's reading start.
      std::vector<bool> ink(static_cast<std::size_t>(shot.width()), false);
      for (int x = 0; x < shot.width(); ++x)
        for (int y = 2; y < shot.height() - 2; ++y) {
          const QColor c = shot.pixelColor(x, y);
          if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 120)
            ink[static_cast<std::size_t>(x)] = true;
        }
      if (shown == AppLocale::ar) std::reverse(ink.begin(), ink.end());
      const auto first = std::find(ink.begin(), ink.end(), true);
      ASSERT_NE(first, ink.end()) << key << " shows nothing";
      EXPECT_LT(std::distance(ink.begin(), first), row->width() / 4) << key << ": the icon is not at the reading start";
      // Past the icon, no blank wider than the room between it and the
      // text, and a word space: the text follows the icon.
      const auto last = std::find(ink.rbegin(), ink.rend(), true).base();
      int blank = 0;
      int widest = 0;
      for (auto at = first; at != last; ++at) {
        blank = *at ? 0 : blank + 1;
        widest = std::max(widest, blank);
      }
      EXPECT_LE(widest, UiScale::instance().px(8) + 8) << key << ": the text stands away from its icon";
    }
    menu->close();
    view.reset();
    bloc.reset();
    window.reset();
  }
}

TEST_F(ProductsViewTest, OpenedAsAPickerATapReturnsTheProduct) {
  open(QVariantMap{{QStringLiteral("mode"), QStringLiteral("select")}, {QStringLiteral("multiple"), true}});
  view->tapRow(*view->listModel().recordAt(2));
  EXPECT_TRUE(went.isEmpty());
  ASSERT_TRUE(result_.canConvert<quelva::Product>());
  EXPECT_EQ(result_.value<quelva::Product>().id, QStringLiteral("prd_003"));
}

TEST_F(ProductsViewTest, AStatusChangeSaysItsNewStatusWhenTheRowHasIt) {
  open();
  const quelva::Product product = *view->listModel().recordAt(1);
  QMenu* menu = openCellMenu(1, ProductColumn::status);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->actions().size(), 4);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressMenuEntry(menu, entry(menu, QStringLiteral("archived"))));
  ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Status updated to archived"); }));
  ASSERT_TRUE(waitUntil([&] { return view->listModel().recordAt(1)->status == quelva::ProductStatus::archived; }));
}

TEST_F(ProductsViewTest, CancellingTheDeleteDuringItsWaitSendsNothing) {
  open();
  timing::TestClock clock;
  const quelva::Product product = *view->listModel().recordAt(0);
  FormDialog* dialog = view->openDeleteDialog(product);
  pressOnScreen(dialog->shell().submitButton());
  clock.advance(std::chrono::milliseconds(500));
  pressOnScreen(dialog->shell().cancelButton());
  clock.advance(std::chrono::milliseconds(1500));
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).isEmpty());
  EXPECT_EQ(view->listModel().recordAt(0)->id, QStringLiteral("prd_001"));

  FormDialog* again = view->openDeleteDialog(product);
  pressOnScreen(again->shell().submitButton());
  clock.advance(std::chrono::milliseconds(1000));
  ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Product \"Caftan brodé\" deleted successfully"); }));
  EXPECT_EQ(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).size(), 1);
  ASSERT_TRUE(waitUntil([&] {
    clock.advance(std::chrono::milliseconds(50));
    return view->listModel().rowCount() == 9;
  }));
}

// While rows leave, each is laid out at its own height as it shrinks; once
// nothing moves, the rows left share one height and are laid out as such.
TEST_F(ProductsViewTest, RowsLeavingShrinkOnTheirOwnThenTheRestShareOneHeight) {
  setProducts(20);
  open();
  const int rowHeight = UiScale::instance().px(ProductRowDelegate::kRowHeight);
  EXPECT_TRUE(view->list()->uniformItemSizes());
  timing::TestClock clock;
  // "Product 1" and "Product 10" to "Product 19" stay: nine rows leave.
  bloc->add(products_event::SearchTyped{QStringLiteral("Product 1")});
  ASSERT_TRUE(waitUntil([&] { return filteredProducts(bloc->state())->size() == 11; }));
  EXPECT_EQ(view->listModel().rowCount(), 20);
  EXPECT_FALSE(view->list()->uniformItemSizes());
  clock.advance(std::chrono::milliseconds(140));
  QCoreApplication::processEvents();
  const QModelIndex leaving = view->listModel().index(view->listModel().rowOfId(QStringLiteral("p02")), 0);
  const QModelIndex staying = view->listModel().index(view->listModel().rowOfId(QStringLiteral("p10")), 0);
  EXPECT_GT(view->list()->visualRect(leaving).height(), 0);
  EXPECT_LT(view->list()->visualRect(leaving).height(), rowHeight);
  EXPECT_EQ(view->list()->visualRect(staying).height(), rowHeight);

  ASSERT_TRUE(waitUntil([&] {
    clock.advance(std::chrono::milliseconds(50));
    return view->listModel().rowCount() == 11 && view->rowsSettled();
  }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->list()->uniformItemSizes());
  for (int row = 0; row < 11; ++row)
    EXPECT_EQ(view->list()->visualRect(view->listModel().index(row, 0)).height(), rowHeight) << row;
  EXPECT_EQ(view->list()->height(), 11 * rowHeight);
}

// ---- status tabs and filter area ----

class ProductsFilterAreaViewTest : public ProductsViewTest {
 protected:
  [[nodiscard]] TabChip* tab(const QString& key) const {
    for (TabChip* chip : view->statusTabs().tabs())
      if (chip->objectName() == QStringLiteral("productStatusTab_") + key) return chip;
    return nullptr;
  }
  [[nodiscard]] QList<fake_platform::Request> lists() { return server().requests("GET", QStringLiteral("/v1/products")); }
  void filterBy(const ProductListFiltersChange& change) {
    const ProductListFilters filters = ProductListFilters().copyWith(change);
    bloc->add(products_event::UpdateFilters{filters});
    ASSERT_TRUE(waitUntil(
        [&] { return bloc->state().filters == filters && !bloc->state().isLoading() && view->rowsSettled(); }));
  }
  [[nodiscard]] QList<QAction*> entries(const QString& key) { return view->filterArea().submenuEntries(key, &menu); }
  // `count` products, loaded page after page, all selected, the rows settled.
  void openWithAllSelected(int count) {
    setProducts(count);
    open();
    while (bloc->state().products->size() < count) {
      const qsizetype before = bloc->state().products->size();
      bloc->add(products_event::LoadMore{});
      ASSERT_TRUE(waitUntil([&] { return bloc->state().products->size() > before && !bloc->state().isLoading(); }));
    }
    bloc->add(products_event::SelectAll{true});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().selection.size() == count && view->rowsSettled(); }));
  }
  QMenu menu;
};

TEST_F(ProductsFilterAreaViewTest, StatusTabsActAsOneChoiceAndAllStillReloads) {
  setProducts(3);
  open();
  EXPECT_EQ(tab(QStringLiteral("all"))->count(), 3);
  ProductListFiltersChange both;
  both.statuses = QList{quelva::ProductStatus::draft, quelva::ProductStatus::published};
  filterBy(both);
  EXPECT_FALSE(tab(QStringLiteral("all"))->isSelected());
  EXPECT_TRUE(tab(QStringLiteral("draft"))->isSelected());
  EXPECT_TRUE(tab(QStringLiteral("published"))->isSelected());

  tab(QStringLiteral("draft"))->tap();
  ASSERT_TRUE(waitUntil([&] { return bloc->state().filters.statuses() == QList{quelva::ProductStatus::draft}; }));
  ASSERT_TRUE(waitUntil([&] { return tab(QStringLiteral("draft")) && !tab(QStringLiteral("published"))->isSelected(); }));
  tab(QStringLiteral("draft"))->tap();
  ASSERT_TRUE(waitUntil([&] { return bloc->state().filters.statuses().isEmpty(); }));
  ASSERT_TRUE(waitUntil([&] {
    return tab(QStringLiteral("all")) && tab(QStringLiteral("all"))->isSelected() && !bloc->state().isLoading();
  }));

  const auto before = lists().size();
  tab(QStringLiteral("all"))->tap();
  EXPECT_TRUE(waitUntil([&] { return lists().size() == before + 1 && !bloc->state().isLoading(); }));
}

// "Digital" over an advanced filter: the type takes the one saved-filter
// place, the request carries it alone, and the chip's clear drops it.
TEST_F(ProductsFilterAreaViewTest, ChoosingATypeReplacesTheSavedFilterAndItsChipClearsIt) {
  setProducts(3);
  open();
  ProductListFiltersChange change;
  change.savedFilter = SavedFilter(QStringLiteral("mine"), QStringLiteral("Mine"), quelva::Json::object());
  change.statuses = QList{quelva::ProductStatus::draft};
  change.categoryId = QStringLiteral("cat_robes");
  filterBy(change);
  // Through the bar's filters menu and its type submenu.
  QToolButton* filters = nullptr;
  for (auto* button : view->findChildren<QToolButton*>(QStringLiteral("smartFilterMenuButton")))
    if (button->isVisible()) filters = button;
  ASSERT_TRUE(filters);
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(
      filters, {common_views_test::entryOpening(QStringLiteral("submenu_type")),
                common_views_test::entryWithData(QStringLiteral("digital"))}));
  ASSERT_TRUE(waitUntil([&] {
    return bloc->state().filters.savedFilter() && bloc->state().filters.savedFilter()->id() == u"temp_type_digital" &&
           !bloc->state().isLoading();
  }));
  const fake_platform::Request sent = lists().last();
  EXPECT_EQ(sent.queryValue(QStringLiteral("filterator")),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"type","operation":"equals","value":"digital"}]}})"));
  for (const char* key : {"status", "categoryId", "createdAfter", "createdBefore"})
    EXPECT_FALSE(sent.queryValue(QString::fromLatin1(key)).has_value()) << key;

  ASSERT_TRUE(waitUntil([&] { return view->filterArea().typeControl() && view->filterArea().typeControl()->chip(); }));
  EXPECT_EQ(view->filterArea().typeControl()->chip()->label(), QStringLiteral("Digital"));
  bool marked = false;
  for (QAction* action : entries(QStringLiteral("type")))
    if (action->data().toString() == u"digital") marked = action->isChecked();
  EXPECT_TRUE(marked);
  pressOnScreen(view->filterArea().typeControl()->chip()->clearButton());
  EXPECT_TRUE(waitUntil([&] { return !bloc->state().filters.savedFilter(); }));
}

// The wide search box holds its whole hint in every language, not only
// the short English one.
TEST_F(ProductsFilterAreaViewTest, TheWideSearchBoxHoldsItsWholeHint) {
  for (const AppLocale shown : {AppLocale::fr, AppLocale::ar}) {
    locale = shown;
    open();
    QLineEdit* field = view->searchBox();
    ASSERT_NE(field, nullptr);
    const int hint = QFontMetrics(field->font()).horizontalAdvance(field->placeholderText());
    // The leading search icon and the field's own margins beside the text.
    EXPECT_LE(hint + UiScale::instance().px(16 + 16), field->width()) << field->placeholderText().toStdString();
    view.reset();
    bloc.reset();
    window.reset();
  }
}

TEST_F(ProductsFilterAreaViewTest, WithoutCategoriesTheMenuOffersOnlyAll) {
  setProducts(1);
  server().setCollection(QStringLiteral("categories"), fake_platform::Json::array());
  open();
  const QList<QAction*> items = entries(QStringLiteral("category"));
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[1]->isEnabled());
  EXPECT_EQ(items[1]->text(), QStringLiteral("No categories available"));
}

TEST_F(ProductsFilterAreaViewTest, TheRowFoldsBelow500AndTheCompactSearchHidesTheBar) {
  setProducts(2);
  open();
  ProductsFilterArea& area = view->filterArea();
  const int wideFrom = UiScale::instance().px(kProductsFilterRowWideFrom);
  // The area is the screen's width less the slot's margins.
  const int margins = view->width() - area.width();
  const auto areaWidth = [&](int width) {
    view->resize(width + margins, view->height());
    return waitUntil([&] { return area.width() == width; });
  };
  ASSERT_TRUE(areaWidth(wideFrom));
  EXPECT_FALSE(area.isCompact());
  ASSERT_TRUE(area.searchField());
  ASSERT_TRUE(areaWidth(wideFrom - 1));
  EXPECT_TRUE(area.isCompact());
  EXPECT_TRUE(area.searchButton()->isVisible());
  EXPECT_EQ(area.searchField(), nullptr);

  const auto before = lists().size();
  pressOnScreen(area.searchButton());
  ASSERT_TRUE(area.searchField());
  EXPECT_FALSE(area.filterBar()->isVisible());
  // Typing narrows the loaded rows only.
  area.searchField()->setText(QStringLiteral("Product 2"));
  emit area.searchField()->textEdited(QStringLiteral("Product 2"));
  ASSERT_TRUE(waitUntil([&] { return view->rowsSettled() && view->listModel().rowCount() == 1; }));
  EXPECT_EQ(lists().size(), before);
  pressOnScreen(area.searchCloseButton());
  EXPECT_TRUE(area.filterBar()->isVisible());
  EXPECT_TRUE(waitUntil([&] {
    return bloc->state().searchText.isEmpty() && lists().size() == before + 1 && !bloc->state().isLoading();
  }));
  EXPECT_FALSE(lists().last().queryValue(QStringLiteral("q")).has_value());
}

// The selection bar stands in the filter row's place: ticking the first
// product and unticking it move no row under the pointer.
TEST_F(ProductsFilterAreaViewTest, TickingTheFirstProductAndUntickingItMoveNothingUnderTheRow) {
  setProducts(3);
  for (const AppLocale shown : {AppLocale::en, AppLocale::ar}) {
    locale = shown;
    for (const int width : {420, 1400}) {
      SCOPED_TRACE(QStringLiteral("%1 px, %2").arg(width).arg(shown == AppLocale::ar ? "ar" : "en").toStdString());
      open({}, QSize(width, 900));
      QListView* list = view->list();
      test_support::SteadySelection screen;
      screen.listTop = [&] { return list->mapTo(list->window(), QPoint(0, 0)); };
      screen.pressFirstBox = [&] {
        const QRect box = view->delegate().cellRect(list->visualRect(view->listModel().index(0, 0)),
                                                    ProductColumn::selection, view->layoutDirection());
        ASSERT_TRUE(box.isValid());
        QTest::mouseClick(list->window()->windowHandle(), Qt::LeftButton, {},
                          list->viewport()->mapTo(list->window(), box.center()));
      };
      screen.selecting = [&] { return bloc->state().selection.size() == 1 && view->filterArea().selectionBarShown(); };
      test_support::expectSelectionMovesNothing(screen);
      view.reset();
      bloc.reset();
      window.reset();
    }
  }
}

TEST_F(ProductsFilterAreaViewTest, TheSelectionBarAsksBeforeABulkDeleteAndNamesAFailureHalfWay) {
  setProducts(3);
  open();
  bloc->add(products_event::ToggleSelection{QStringLiteral("p01")});
  ASSERT_TRUE(waitUntil([&] { return view->filterArea().selectionBarShown(); }));
  EXPECT_EQ(view->filterArea().selectionCount()->text(), QStringLiteral("1 product(s) selected"));
  IconDialog* dialog = view->filterArea().confirmBulkDelete();
  ASSERT_TRUE(dialog);
  auto* text = dialog->findChild<QLabel*>(QStringLiteral("productsBulkDeleteText"));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->text().startsWith(QStringLiteral("Are you sure you want to delete 1 product(s)?")));
  pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("productsBulkDeleteCancel")));
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/products/p01")).isEmpty());
  EXPECT_EQ(bloc->state().selection.size(), 1);

  bloc->add(products_event::ToggleSelection{QStringLiteral("p02")});
  bloc->add(products_event::ToggleSelection{QStringLiteral("p03")});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().selection.size() == 3; }));
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("products_selection_1400"));
  server().overrideRoute("DELETE", QStringLiteral("/v1/products/p02"),
                         fake_platform::Override::reply(500, ProductsViewJson{{"message", "Down"}}, 1));
  dialog = view->filterArea().confirmBulkDelete();
  ASSERT_TRUE(dialog);
  pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("productsBulkDeleteConfirm")));
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::bulkDeleteFailed; }));
  ASSERT_TRUE(waitUntil([&] { return view->rowsSettled(); }));
  EXPECT_EQ(view->listModel().rowCount(), 2);
  EXPECT_EQ(bloc->state().selection.order(), (QList<QString>{"p02", "p03"}));
  EXPECT_EQ(view->filterArea().selectionCount()->text(), QStringLiteral("2 product(s) selected"));
  EXPECT_TRUE(waitUntil([&] { return snackText().startsWith(QStringLiteral("Failed to delete products: ")); }));
}

// While a bulk action runs, the selection bar says how far it has come in
// place of its chips; "Stop", pressed with the pointer, lets the request under
// way finish and sends no other, and the snack bar says how far it came.
TEST_F(ProductsFilterAreaViewTest, ARunningBulkActionShowsItsProgressAndStopsAtTheClick) {
  setProducts(3);
  open();
  timing::TestClock clock;
  server().setClock(clock);
  server().overrideRoute("PUT", QStringLiteral("/v1/products/p02"),
                         fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  ProductsFilterArea& area = view->filterArea();
  for (const char* id : {"p01", "p02", "p03"}) bloc->add(products_event::ToggleSelection{QString::fromLatin1(id)});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().selection.size() == 3 && area.selectionBarShown(); }));
  EXPECT_FALSE(area.bulkProgressText()->isVisible());
  EXPECT_FALSE(area.stopBulkButton()->isVisible());
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
  ASSERT_TRUE(waitUntil([&] {
    return bloc->bulkProgress().done == 1 && !server().requests("PUT", QStringLiteral("/v1/products/p02")).isEmpty();
  }));
  // Shown within a frame.
  EXPECT_TRUE(waitUntil([&] { return area.bulkProgressText()->text() == QStringLiteral("1 of 3 products done"); }));
  EXPECT_EQ(area.bulkProgressBar()->value(), 1);
  EXPECT_EQ(area.bulkProgressBar()->maximum(), 3);
  EXPECT_FALSE(area.statusChip()->isVisible());
  EXPECT_FALSE(area.deleteChip()->isVisible());
  ASSERT_TRUE(area.stopBulkButton()->isVisible());
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("products_bulk_progress_1400"));

  EXPECT_TRUE(test_support::clickReaches(area.stopBulkButton()));
  ASSERT_TRUE(waitUntil([&] { return bloc->bulkProgress().stopping; }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(area.stopBulkButton()->isEnabled());
  clock.advance(std::chrono::seconds(5));
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::bulkStopped; }));
  EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Stopped after 2 of 3 products"); }));
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/products/p03")).isEmpty());
  // The rest stays selected for another try, with the chips back.
  EXPECT_EQ(bloc->state().selection.size(), 3);
  EXPECT_TRUE(area.statusChip()->isVisible());
  EXPECT_FALSE(area.stopBulkButton()->isVisible());
  server().setClock(timing::systemClock());
}

// A bulk action's progress, told at each answered request, is drawn at most
// once a display frame, and its end at once: over a hundred products the
// bar moves no more often than the frames that passed allow.
TEST_F(ProductsFilterAreaViewTest, ABulkActionShowsItsProgressAtMostOnceAFrame) {
  constexpr int kProducts = 120;
  ASSERT_NO_FATAL_FAILURE(openWithAllSelected(kProducts));
  QProgressBar* bar = view->filterArea().bulkProgressBar();
  int moves = 0;
  QObject::connect(bar, &QProgressBar::valueChanged, bar, [&] { ++moves; });
  int told = 0;
  QObject::connect(bloc.get(), &ProductsBloc::bulkProgressChanged, bar, [&] { ++told; });
  QElapsedTimer took;
  took.start();
  bloc->add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().notice.kind == ProductsNotice::Kind::bulkStatusChanged; }));
  const qint64 frames = took.elapsed() / FramePace::kFrame.count();
  EXPECT_GE(told, kProducts);
  // The start and the end at once, else one a frame.
  EXPECT_LE(moves, frames + 3) << told << " steps told in " << took.elapsed() << " ms";
  EXPECT_FALSE(bar->isVisible());
}

// A bulk action's count, shown once a frame, changes its text and no
// layout: the text keeps one size for the run, wide enough for every count
// of the run whole in the language shown, so a new count neither lays the
// selection bar out again (and the window with it, each frame) nor is cut.
// The frames are the test clock's, stepped after every few replies.
TEST_F(ProductsFilterAreaViewTest, ABulkActionsCountChangesWithoutLayingTheBarOut) {
  constexpr int kProducts = 120;
  constexpr int kRepliesAFrame = 6;
  ASSERT_NO_FATAL_FAILURE(openWithAllSelected(kProducts));
  QLabel* text = view->filterArea().bulkProgressText();
  QProgressBar* bar = view->filterArea().bulkProgressBar();
  struct Layouts final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (counting && event->type() == QEvent::LayoutRequest) ++requests;
      return QObject::eventFilter(watched, event);
    }
    bool counting = false;
    int requests = 0;
  } layouts;
  text->parentWidget()->installEventFilter(&layouts);
  int shownCounts = 0;
  QObject::connect(bar, &QProgressBar::valueChanged, &layouts, [&](int value) {
    // The start's showing lays the bar out (its chips give way); the counts
    // after it do not.
    if (value < kRepliesAFrame || value == kProducts) return;
    layouts.counting = true;
    ++shownCounts;
    EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
  });
  // The end gives the chips back: a layout of its own.
  QObject::connect(bloc.get(), &BlocBase::stateChanged, &layouts, [&] {
    if (!bloc->state().bulkRunning) layouts.counting = false;
  });
  FramePace::FramesOnProcessClock frames;
  timing::TestClock clock;
  bool archiving = true;
  for (const AppLocale shown : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    SCOPED_TRACE(shown == AppLocale::ar ? "ar" : shown == AppLocale::fr ? "fr" : "en");
    test_support::runTask(LocaleSettings::instance().setLocale(shown));
    bloc->add(products_event::SelectAll{true});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().selection.size() == kProducts; }));
    test_support::drainEvents();
    shownCounts = 0;
    layouts.requests = 0;
    const auto noticed = bloc->state().notice.serial;
    bloc->add(products_event::BulkUpdateStatus{archiving ? quelva::ProductStatus::archived : quelva::ProductStatus::draft});
    archiving = !archiving;
    const auto over = [&] {
      const ProductsNotice& notice = bloc->state().notice;
      return notice.serial != noticed && notice.kind == ProductsNotice::Kind::bulkStatusChanged;
    };
    while (!over()) {
      QCoreApplication::processEvents();
      clock.advance(FramePace::kFrame);
      const qsizetype before = bloc->bulkProgress().done;
      ASSERT_TRUE(waitUntil([&] { return over() || bloc->bulkProgress().done >= before + kRepliesAFrame; }));
    }
    EXPECT_GE(shownCounts, 4);
    EXPECT_EQ(layouts.requests, 0);
  }
  text->parentWidget()->removeEventFilter(&layouts);
}

// A bulk action over many rows edits the rows' model at most once a display
// frame (one state, one sync, whatever the replies of the frame) and
// repaints the rows at most once a frame: neither its batches nor the
// reports and pictures of the rows that come into view as others leave
// repaint them more often; its end shows at once, so the last frame of the
// run may hold one more. The frames are the test clock's, stepped after
// every few replies. Both actions, started from the
// selection bar's menus by the pointer.
class ProductsBulkRowsViewTest : public ProductsFilterAreaViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProductsBulkRowsViewTest, ABulkActionEditsAndRepaintsTheRowsAtMostOnceAFrame) {
  constexpr int kProducts = 120;
  constexpr int kRepliesAFrame = 6;
  const bool deleting = GetParam();
  ASSERT_NO_FATAL_FAILURE(openWithAllSelected(kProducts));
  test_support::drainEvents();
  FramePace::FramesOnProcessClock frames;
  timing::TestClock clock;
  // Per frame of the run: the edits of the rows' model (the signals of one
  // sync count once) and the paints of the rows.
  struct PerFrame final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints[frame];
      return QObject::eventFilter(watched, event);
    }
    int frame = 0;
    bool edited = false;
    QHash<int, int> edits;
    QHash<int, int> paints;
  } counted;
  view->list()->viewport()->installEventFilter(&counted);
  const ProductListModel* model = &view->listModel();
  const auto edited = [&] { counted.edited = true; };
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, &counted, edited);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &counted, edited);
  QObject::connect(model, &QAbstractItemModel::dataChanged, &counted, edited);
  QObject::connect(model, &QAbstractItemModel::modelReset, &counted, edited);
  // After the view's own render: the sync of that state is over.
  QObject::connect(bloc.get(), &BlocBase::stateChanged, &counted, [&] {
    if (std::exchange(counted.edited, false)) ++counted.edits[counted.frame];
  });
  const auto reportsAsked = [&] {
    qsizetype asked = 0;
    for (const fake_platform::Request& request : server().requests())
      if (request.path.endsWith(QStringLiteral("/analytics/lor"))) ++asked;
    return asked;
  };
  const qsizetype reportsBefore = reportsAsked();
  ProductsNotice::Kind ended = ProductsNotice::Kind::bulkStatusChanged;
  if (deleting) {
    ended = ProductsNotice::Kind::bulkDeleted;
    IconDialog* dialog = view->filterArea().confirmBulkDelete();
    ASSERT_TRUE(dialog);
    pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("productsBulkDeleteConfirm")));
  } else {
    ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(
        view->filterArea().statusChip(), common_views_test::entryWithData(QStringLiteral("archived"))));
  }
  // Frame 0, not counted: the menu or the dialog closes over the rows.
  clock.advance(std::chrono::seconds(1));
  const auto over = [&] { return bloc->state().notice.kind == ended && !bloc->state().bulkRunning; };
  while (!over()) {
    // What the replies of the frame asked is drawn before the next.
    QCoreApplication::processEvents();
    ++counted.frame;
    clock.advance(FramePace::kFrame);
    const qsizetype before = bloc->bulkProgress().done;
    ASSERT_TRUE(waitUntil([&] { return over() || bloc->bulkProgress().done >= before + kRepliesAFrame; }));
  }
  ASSERT_TRUE(waitUntil([&] { return view->rowsSettled(); }));
  test_support::drainEvents();
  const int last = counted.frame;
  EXPECT_EQ(view->listModel().rowCount(), deleting ? 0 : kProducts);
  EXPECT_TRUE(bloc->state().selection.isEmpty());
  EXPECT_GE(last, 4);
  for (int frame = 1; frame <= last; ++frame) {
    const int end = frame == last ? 1 : 0;
    EXPECT_LE(counted.edits.value(frame), 1 + end) << "frame " << frame << " of " << last;
    EXPECT_LE(counted.paints.value(frame), 1 + end) << "frame " << frame << " of " << last;
  }
  // The rows followed the run, not only its end: on the test clock a write
  // costs nothing, so the batches come FramePace::kCostlySpacing apart.
  int framesEdited = 0;
  for (int frame = 1; frame < last; ++frame) framesEdited += counted.edits.value(frame) > 0 ? 1 : 0;
  EXPECT_GE(framesEdited, 2);
  // The rows that come into view as deleted ones leave are going too: none
  // asks for its report.
  if (deleting) EXPECT_EQ(reportsAsked(), reportsBefore);
  view->list()->viewport()->removeEventFilter(&counted);
}

INSTANTIATE_TEST_SUITE_P(Actions, ProductsBulkRowsViewTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Delete" : "Status"; });

// Cancel in the wide card shuts the card and leaves the screen where it is;
// below 500 the chooser is a sheet, which Cancel closes alone.
TEST_F(ProductsFilterAreaViewTest, TheDateChooserIsACardFrom500AndCancelClosesOnlyIt) {
  setProducts(2);
  open();
  ProductListFiltersChange dates;
  dates.createdAfter = quelva::DateTime::fromQDateTime(QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
  dates.createdBefore = quelva::DateTime::fromQDateTime(QDateTime(QDate(2025, 5, 7), QTime(23, 59, 59)));
  filterBy(dates);
  ASSERT_TRUE(waitUntil([&] { return view->filterArea().dateControl() && view->filterArea().dateControl()->chip(); }));
  DateFilterControl* date = view->filterArea().dateControl();
  EXPECT_EQ(date->chip()->label(), QStringLiteral("05/01 - 05/07"));
  date->open();
  EXPECT_TRUE(date->menuController()->isOpen());
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("products_date_card_1400"));
  date->cardPanel()->cancel();
  EXPECT_FALSE(date->menuController()->isOpen());
  EXPECT_TRUE(went.isEmpty());
  EXPECT_TRUE(view->isVisible());

  window->window.resize(UiScale::instance().px(kListDateMenuFrom) - 1, 844);
  view->resize(window->window.size());
  test_support::drainEvents();
  // The narrow filter row builds its controls anew.
  date = view->filterArea().dateControl();
  ASSERT_TRUE(date && date->chip());
  date->open();
  auto* sheet = window->window.findChild<DatePickerSheet*>();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->isVisible());
  test_support::keepScreenshot(sheet->grab().toImage(), QStringLiteral("products_date_sheet"));
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("products_date_chip_narrow"));
  sheet->content()->cancel();
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_TRUE(bloc->state().filters.createdAfter().has_value());
  pressOnScreen(date->chip()->clearButton());
  EXPECT_TRUE(waitUntil([&] { return !bloc->state().filters.createdAfter() && !bloc->state().isLoading(); }));
}

}  // namespace
}  // namespace ravureda
