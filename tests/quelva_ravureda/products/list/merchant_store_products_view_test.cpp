// The products screen offscreen against the test double: rows and footer as
// pages come, the row menu and what its entries do, the picker use, the
// status chip's notice and the delete dialog's wait.

#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>

namespace ravureda {
namespace {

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

  void open(QVariant extra = {}) {
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1400, 900));
    bloc = std::make_unique<ProductsBloc>();
    ProductsViewSession session;
    session.currentStore = [this] { return std::optional(store); };
    session.go = [this](const QString& location, const QVariant& extra) { went.append({location, extra}); };
    session.closeWithResult = [this](const QVariant& result) { result_ = result; };
    session.clipboard = &clipboard;
    view = std::make_unique<MerchantStoreProductsView>(*bloc, session, QStringLiteral("/stores/sto_atlas01/products"),
                                                       std::move(extra), &window->window);
    view->resize(window->window.size());
    view->show();
    bloc->add(products_event::Open{QStringLiteral("sto_atlas01")});
    ASSERT_TRUE(waitUntil([&] { return view->rowsSettled() && !bloc->state().isLoading(); }));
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
  view->loadMoreButton()->click();
  ASSERT_TRUE(waitUntil([&] { return view->rowsSettled() && view->listModel().rowCount() == 39; }));
  // One sync per change of the list (the load's start, its reply): the rows
  // settle and ask for no more.
  const int syncsAfter = view->rows().syncCount();
  EXPECT_LE(syncsAfter - syncsBefore, 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->rows().syncCount(), syncsAfter);

  view->loadMoreButton()->click();
  // Page 3 of the double holds p41 to p45.
  ASSERT_TRUE(waitUntil([&] { return !bloc->state().isLoading() && view->listModel().rowCount() == 44; }));
  EXPECT_FALSE(view->loadMoreButton()->isVisible());
  EXPECT_TRUE(view->footerBand()->isVisible());
}

TEST_F(ProductsViewTest, TheRowMenuOffersItsEntriesInOrderAndEachLeadsWhereItSays) {
  open();
  const quelva::Product product = view->listModel().recordAt(0);
  QMenu* menu = view->openRowMenu(product, QPoint(10, 10));
  QStringList keys;
  for (QAction* action : menu->actions()) keys.append(action->isSeparator() ? QStringLiteral("-") : action->data().toString());
  EXPECT_EQ(keys, (QStringList{"openProductPage", "copyProductLink", "-", "copyProduct", "copyEmbedCode", "-",
                               "createImageLandingPage", "createVoiceOver", "-", "edit", "delete"}));
  EXPECT_EQ(entry(menu, QStringLiteral("edit"))->text(), QStringLiteral("Edit"));

  entry(menu, QStringLiteral("copyProductLink"))->trigger();
  EXPECT_EQ(clipboard.text(), productPageUrl(store, product));
  EXPECT_TRUE(clipboard.text().endsWith(QStringLiteral("/p/") + product.slug));
  EXPECT_EQ(snackText(), QStringLiteral("Product link copied"));

  entry(menu, QStringLiteral("createVoiceOver"))->trigger();
  entry(menu, QStringLiteral("edit"))->trigger();
  ASSERT_EQ(went.size(), 2);
  EXPECT_EQ(went[0].first, QStringLiteral("/tools/voiceGen"));
  EXPECT_EQ(went[0].second.toMap().value(QStringLiteral("initialPrompt")).toString(), productVoiceOverPrompt());
  EXPECT_EQ(went[0].second.toMap().value(QStringLiteral("initialStoreName")).toString(), store.name);
  EXPECT_EQ(went[1].first, QStringLiteral("/stores/sto_atlas01/products/prd_001"));
}

TEST_F(ProductsViewTest, OpenedAsAPickerATapReturnsTheProduct) {
  open(QVariantMap{{QStringLiteral("mode"), QStringLiteral("select")}, {QStringLiteral("multiple"), true}});
  view->tapRow(view->listModel().recordAt(2));
  EXPECT_TRUE(went.isEmpty());
  ASSERT_TRUE(result_.canConvert<quelva::Product>());
  EXPECT_EQ(result_.value<quelva::Product>().id, QStringLiteral("prd_003"));
}

TEST_F(ProductsViewTest, AStatusChangeSaysItsNewStatusWhenTheRowHasIt) {
  open();
  const quelva::Product product = view->listModel().recordAt(1);
  QMenu* menu = view->openStatusMenu(product, QPoint(10, 10));
  ASSERT_EQ(menu->actions().size(), 4);
  entry(menu, QStringLiteral("archived"))->trigger();
  ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Status updated to archived"); }));
  ASSERT_TRUE(waitUntil([&] { return view->listModel().recordAt(1).status == quelva::ProductStatus::archived; }));
}

TEST_F(ProductsViewTest, CancellingTheDeleteDuringItsWaitSendsNothing) {
  open();
  timing::TestClock clock;
  const quelva::Product product = view->listModel().recordAt(0);
  FormDialog* dialog = view->openDeleteDialog(product);
  dialog->shell().submitButton()->click();
  clock.advance(std::chrono::milliseconds(500));
  dialog->shell().cancelButton()->click();
  clock.advance(std::chrono::milliseconds(1500));
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).isEmpty());
  EXPECT_EQ(view->listModel().recordAt(0).id, QStringLiteral("prd_001"));

  FormDialog* again = view->openDeleteDialog(product);
  again->shell().submitButton()->click();
  clock.advance(std::chrono::milliseconds(1000));
  ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Product \"Caftan brodé\" deleted successfully"); }));
  EXPECT_EQ(server().requests("DELETE", QStringLiteral("/v1/products/prd_001")).size(), 1);
  ASSERT_TRUE(waitUntil([&] {
    clock.advance(std::chrono::milliseconds(50));
    return view->listModel().rowCount() == 9;
  }));
}

}  // namespace
}  // namespace ravureda
