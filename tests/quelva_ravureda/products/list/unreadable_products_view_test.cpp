// Products the program cannot read (a status, an option type, a pixel
// objective or a custom-field type it does not know) against the test
// double: the screen shows every other product, and one row for each of
// them naming it and the value; a click on the row explains. The settings'
// categories and every list over the records' own controller (landing
// pages, templates, generations) do the same.

#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/products/list/bloc/products_state.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_resource_controller.h"
#include "quelva_ravureda/src/store_settings/categories_settings_cubit.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace ravureda {
namespace {

using UnreadableJson = fake_platform::Json;
using test_support::waitUntil;

// One value the readers refuse, set on a product, and the value a row names.
struct UnreadableProductCase {
  // GoogleTest uses it as the last part of the test's name, so it has to be unique among the cases
  // and made of letters and digits.
  const char* name;
  // Changes one product record in place before the server gets it.
  std::function<void(UnreadableJson& product)> spoil;
  // Has to be the same text that spoil writes, because the test looks for it in the row's
  // accessible name and again in the explanation.
  const char* value;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a case
// would be printed as raw bytes.
void PrintTo(const UnreadableProductCase& c, std::ostream* out) { *out << c.name; }

// Serves the parameterised test and the plain TEST_F ones alike. GetParam() may be called only
// from the TEST_P body, as the others run without a parameter.
class UnreadableProductsTest : public test_support::FreshQuelvaTest,
                               public ::testing::WithParamInterface<UnreadableProductCase> {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    store = quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"))));
    // Copied before setProducts() replaces the collection, so a later call still starts from a
    // readable record. The reload at the end of the first test depends on that.
    sample = server().record(QStringLiteral("products"), QStringLiteral("prd_001"));
  }
  // The view goes first: it was built on the bloc and is a child of the window. Were the window
  // destroyed before it, Qt would delete the view as a child and the unique_ptr would then delete
  // it a second time.
  void TearDown() override {
    view.reset();
    bloc.reset();
    window.reset();
    FreshQuelvaTest::TearDown();
  }

  // Five products of the store; the second and the fourth spoiled.
  void setProducts(const std::function<void(UnreadableJson&)>& spoil) {
    UnreadableJson products = UnreadableJson::array();
    for (int i = 1; i <= 5; ++i) {
      // A fresh copy for each product, so spoiling p2 leaves p3 readable. Only the id and the name
      // are set anew; the other fields stay those of the sample.
      UnreadableJson product = sample;
      product["id"] = QStringLiteral("p%1").arg(i).toStdString();
      product["name"] = QStringLiteral("Product %1").arg(i).toStdString();
      if (i == 2 || i == 4) spoil(product);
      products.push_back(product);
    }
    server().setCollection(QStringLiteral("products"), std::move(products));
  }

  // Builds window, bloc and view, in that order because the view needs the other two, then loads
  // the store and waits for the rows. It asserts, so a caller has to check HasFatalFailure()
  // before using the view.
  void open() {
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1200, 900));
    bloc = std::make_unique<ProductsBloc>();
    ProductsViewSession session;
    session.currentStore = [this] { return std::optional(store); };
    view = std::make_unique<MerchantStoreProductsView>(*bloc, session, QVariant(), &window->window);
    view->resize(window->window.size());
    view->show();
    bloc->add(products_event::Open{QStringLiteral("sto_atlas01")});
    // Not loading is not enough on its own, since that can also describe a bloc that has read
    // nothing yet; the wait asks for products and settled rows too.
    ASSERT_TRUE(waitUntil([&] { return view->rowsSettled() && !bloc->state().isLoading() && bloc->state().products; }));
  }

  // Gives the first explanation that is still open, or null. A closed dialog can remain a child of
  // the window for a while, so finding one by name does not prove that it is showing.
  [[nodiscard]] IconDialog* explanation() const {
    for (auto* dialog : window->window.findChildren<IconDialog*>(QStringLiteral("unreadableRecordDialog")))
      if (!dialog->isClosed()) return dialog;
    return nullptr;
  }

  quelva::Store store;
  // The store's first product as the double holds it at start.
  UnreadableJson sample;
  // Null until a test makes it. The three pointers are declared so that reverse destruction also
  // drops the view, then the bloc, then the window.
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<ProductsBloc> bloc;
  std::unique_ptr<MerchantStoreProductsView> view;
};

TEST_P(UnreadableProductsTest, TheOthersShowAndEachGetsARowThatExplains) {
  setProducts(GetParam().spoil);
  open();
  // A failed ASSERT inside open() returns from open() alone, so the test has to stop here itself
  // before it touches the view.
  if (HasFatalFailure()) return;
  // Five products less the spoiled second and fourth leave Products 1, 3 and 5.
  EXPECT_EQ(view->listModel().rowCount(), 3);
  UnreadableRecordsView* rows = view->unreadableRows();
  ASSERT_TRUE(rows);
  ASSERT_TRUE(rows->isVisible());
  ASSERT_EQ(rows->records().size(), 2);
  const QString value = QString::fromUtf8(GetParam().value);
  // The rows follow the order of the products: row 0 is for Product 2 and row 1 for Product 4.
  for (int i = 0; i < 2; ++i) {
    auto* row = qobject_cast<QPushButton*>(rows->row(i));
    ASSERT_TRUE(row);
    const QString line = row->accessibleName();
    EXPECT_TRUE(line.contains(QStringLiteral("Product %1").arg(i == 0 ? 2 : 4))) << line.toStdString();
    EXPECT_TRUE(line.contains(value)) << line.toStdString();
  }

  QWidget* second = rows->row(1);
  QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
  IconDialog* dialog = nullptr;
  // The predicate stores what it finds, so dialog is set as soon as the wait succeeds.
  ASSERT_TRUE(waitUntil([&] { return (dialog = explanation()) != nullptr; }));
  auto* explained = dialog->findChild<QLabel*>(QStringLiteral("unreadableRecordExplanation"));
  ASSERT_TRUE(explained);
  EXPECT_TRUE(explained->text().contains(value)) << explained->text().toStdString();
  EXPECT_TRUE(explained->text().contains(QStringLiteral("nothing of it is changed"))) << explained->text().toStdString();
  auto* close = dialog->findChild<QPushButton*>(QStringLiteral("unreadableRecordClose"));
  ASSERT_TRUE(close);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return explanation() == nullptr; }));

  // Read again with every product readable, the rows go.
  setProducts([](UnreadableJson&) {});
  // setProducts() changes only what the server holds; the bloc has to read again before the view
  // can follow.
  bloc->add(products_event::Reload{});
  // Loading may not have begun right after add(), so the row count tells the two reads apart:
  // three rows before, five after.
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().isLoading() && view->listModel().rowCount() == 5; }))
      << view->listModel().rowCount() << " rows, " << bloc->state().unreadable.size() << " unreadable";
  EXPECT_TRUE(bloc->state().unreadable.isEmpty());
  // This pointer was fetched before the reload, so the check relies on the view keeping the widget
  // and hiding it rather than deleting it.
  EXPECT_FALSE(rows->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    EveryStrictReader, UnreadableProductsTest,
    ::testing::Values(
        UnreadableProductCase{"Status", [](UnreadableJson& p) { p["status"] = "archivedOnWeb"; }, "archivedOnWeb"},
        UnreadableProductCase{"PixelObjective",
                              [](UnreadableJson& p) {
                                // Gives {"metaPixelData":{"objective":"subscribe"}} and replaces
                                // the whole of the sample's integrationsData.
                                p["integrationsData"] = UnreadableJson{{"metaPixelData", {{"objective", "subscribe"}}}};
                              },
                              "subscribe"},
        UnreadableProductCase{"CustomFieldType",
                              [](UnreadableJson& p) {
                                // The field has an id and a label, which leaves its type as the
                                // value the row must name.
                                p["integrationsData"] = UnreadableJson::parse(R"({"customFieldsData": {"fields": [
                                    {"id": "f", "label": "Size", "type": "hologram"}]}})");
                              },
                              "hologram"}),
    [](const ::testing::TestParamInfo<UnreadableProductCase>& info) { return std::string(info.param.name); });

// The categories of the store settings: the one the reader refuses is named,
// the others are listed.
TEST_F(UnreadableProductsTest, ACategoryThatDoesNotReadHidesNoOther) {
  UnreadableJson categories = server().collection(QStringLiteral("categories"));
  qsizetype atlas = 0;
  // The && stops at categories of other stores, so atlas ends as the number of this store's
  // categories, while only the first of them gets a number for its name. With three, atlas is 3
  // and two stay readable.
  for (auto& category : categories)
    if (category["storeId"] == "sto_atlas01" && ++atlas == 1) category["name"] = 12;
  // With a single category nothing would be left to show that the others are still listed.
  ASSERT_GE(atlas, 2);
  server().setCollection(QStringLiteral("categories"), categories);
  CategoriesSettingsCubit holder(quelva::qv().categories(), QStringLiteral("sto_atlas01"));
  holder.add(categories_settings_event::Load{});
  ASSERT_TRUE(waitUntil([&] { return !holder.state().loading && holder.state().categories; }));
  EXPECT_EQ(holder.state().categories->size(), atlas - 1);
  ASSERT_EQ(holder.state().unreadable.size(), 1);
  EXPECT_EQ(holder.state().unreadable[0].path, QStringLiteral("Category.name"));
}

// A list over the records' own controller: the landing pages.
TEST_F(UnreadableProductsTest, ALandingPageThatDoesNotReadGetsItsRowOverTheOthers) {
  UnreadableJson pages = server().collection(QStringLiteral("product_landing_pages"));
  // Makes index 1 valid and leaves at least one readable page beside the spoiled one.
  ASSERT_GE(pages.size(), 2u);
  pages[1]["name"] = 5;
  server().setCollection(QStringLiteral("product_landing_pages"), pages);
  window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(900, 700));
  quelva::Json params = quelva::Json::object();
  params.set(QStringLiteral("store_id"), QStringLiteral("sto_atlas01"));
  ProductLandingPageResourceController controller(quelva::qv().productLandingPages(), params);
  ResourceViewConfig<ProductLandingPageResourceController, quelva::ProductLandingPage> config;
  ResourceView* list = makeResourceView(controller, std::move(config), &window->window);
  list->resize(window->window.size());
  list->show();
  ASSERT_TRUE(waitUntil([&] { return controller.state().status == ResourceStatus::success; }));
  // Holds only while every page in the collection belongs to the store asked for and comes with
  // the first load.
  EXPECT_EQ(controller.state().items->size(), static_cast<qsizetype>(pages.size()) - 1);
  ASSERT_TRUE(list->unreadableRows()->isVisible());
  ASSERT_EQ(list->unreadableRows()->records().size(), 1);
  EXPECT_EQ(list->unreadableRows()->records()[0].id, QString::fromStdString(pages[1]["id"].get<std::string>()));
  // The server's total counts it: the list asks for no further page.
  EXPECT_FALSE(controller.state().hasMore());
  // The window lives until TearDown, but the controller is a local of this test. Deleting the list
  // here keeps it from outliving the controller it was built on.
  delete list;
}

}  // namespace
}  // namespace ravureda
