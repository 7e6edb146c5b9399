#pragma once
// The product editor screen of the sample store opened offscreen against the
// test double, signed in, in a 1400x900 window: the holders, the session and
// the view that the editor's screen tests share. A test adds its stand-ins
// to the session through `configure` before the view is built.

#include "quelva/categories/category_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/window_click.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ravureda::test_support_product {

inline const QString kEditorStore = QStringLiteral("sto_atlas01");
inline const QString kEditorProduct = QStringLiteral("prd_001");

class ProductEditorViewFixture : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    routes.session.signedIn = true;
    routes.session.stores[kEditorStore] = router_testing::TestStore{routes.session.user, {}};
    routes.session.current = kEditorStore;
    routes.go(QStringLiteral("/stores/sto_atlas01/orders"));
    store = quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), kEditorStore)));
    window.resize(1400, 900);
    window.show();
    SnackBarQueue::instance().clear();
  }
  void TearDown() override {
    view = nullptr;
    delete window.layout();
    // One at a time: the editor takes its open panels, children of the window too, with it.
    while (auto* child = window.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    categories.reset();
    editor.reset();
    SnackBarQueue::instance().clear();
    FreshQuelvaTest::TearDown();
  }
  // Builds the holders and the view for the product (none: a new one) and
  // waits until they have loaded.
  void open(std::optional<QString> productId) {
    editor = std::make_unique<ProductEditorBloc>(quelva::qv().products(), kEditorStore, std::move(productId));
    categories = std::make_unique<ProductCategoriesBloc>(quelva::qv().categories(), kEditorStore);
    ProductEditorSession session;
    session.products = &quelva::qv().products();
    session.categories = &quelva::qv().categories();
    session.currentStore = [this]() -> std::optional<quelva::Store> { return store; };
    configure(session);
    QWidget& host = editorHost();
    view = new ProductsCreateOrEditView(*editor, *categories, session, &routes.router, &host);
    view->resize(host.size());
    view->show();
    settle();
  }
  // Where the view is put: the fixture's window unless a test has another.
  virtual QWidget& editorHost() { return window; }
  // The test's stand-ins (pickers, openers) go into the session here.
  virtual void configure(ProductEditorSession& session) { (void)session; }
  void settle() {
    ASSERT_TRUE(test_support::waitUntil([&] { return !editor->isBusy() && !categories->isBusy(); }));
    test_support::drainEvents();
  }
  // Waits until every panel open over the editor has slid in to its place:
  // until then a panel's controls are not where they will be.
  // The entry runs on the test clock, one painted frame after another.
  void waitForPanels() {
    const auto entered = [&] { return common_views_test::panelsEntered(window); };
    for (int frame = 0; frame < 120 && !entered(); ++frame) {
      (void)window.grab();
      routes.clock.advance(std::chrono::milliseconds(16));
    }
    test_support::drainEvents();
    ASSERT_TRUE(entered());
  }
  // Presses `control` as a person does, once the panels have come in: a
  // folded section around it is opened by its header first, the control is
  // waited for until it takes presses, and the press, at its place on the
  // window, must reach it.
  void press(QWidget* control) {
    ASSERT_TRUE(control);
    waitForPanels();
    std::vector<ProductCollapsibleCard*> folded;
    for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget())
      if (auto* card = qobject_cast<ProductCollapsibleCard*>(up); card != nullptr && !card->isExpanded())
        folded.insert(folded.begin(), card);
    for (ProductCollapsibleCard* card : folded) {
      EXPECT_TRUE(test_support::clickReaches(card->header()));
      test_support::drainEvents();
    }
    common_views_test::pressOnScreen(control);
  }
  // Closes the open panels as a person does, by their close buttons, the
  // last one opened first.
  void closePanels() {
    for (int guard = 0; guard < 8; ++guard) {
      waitForPanels();
      PanelRoute* top = nullptr;
      for (PanelRoute* route : window.findChildren<PanelRoute*>())
        if (!route->isClosed() && route->isVisible()) top = route;
      if (top == nullptr) return;
      auto* content = top->findChild<StandardPanelContent*>();
      ASSERT_TRUE(content && content->closeButton());
      QPointer<PanelRoute> closing(top);
      press(content->closeButton());
      ASSERT_TRUE(test_support::waitUntil([&] { return !closing || closing->isClosed(); }));
      test_support::drainEvents();
    }
  }
  template <typename T>
  [[nodiscard]] T* find(const char* name) const {
    return window.findChild<T*>(QString::fromLatin1(name));
  }

  router_testing::RouterFixture routes;
  std::optional<quelva::Store> store;
  QWidget window;
  std::unique_ptr<ProductEditorBloc> editor;
  std::unique_ptr<ProductCategoriesBloc> categories;
  ProductsCreateOrEditView* view = nullptr;
};

}  // namespace ravureda::test_support_product
