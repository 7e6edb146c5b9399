// Order rows as the orders screen lays them out (cells, tag chips, the tag
// button and the row menu), grabbed in Arabic and English for a person to
// look at.

#include "quelva/core/http_client.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/table/orders_table_fields.h"
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"
#include "quelva_ravureda/src/orders/tags/order_tag_widgets.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace ravureda;
using namespace ravureda::testing_orders;

// Lays three sample orders out as bordered cards and saves one picture per language with the first
// card's row menu open. The table's own field list builds the cells, so the pass follows the same
// callbacks the context hands to the columns. One of those callbacks creates the menu buttons and
// remembers the first, which the test later opens. The client, store and orders are shared by both
// passes, while the window, recorders and context are built anew in each.
class OrdersRowsRenderTest : public test_support::FakePlatformTest {};

TEST_F(OrdersRowsRenderTest, RowsWithTagsAndTheRowMenuOpen) {
  quelva::HttpClient http{QUrl(apiBaseUrl())};
  quelva::OrderRepository orders{http};
  OrderTagWriter writer{orders};
  // The owner replaces the sample's "usr_owner" so that it equals the signed-in user given to the
  // table and the tag button below.
  const quelva::Store store = sampleStore(R"({"userId": "usr_merchant01", "configs": {"currencies": [{"code": "DZD", "symbol": "DA", "precision": 0, "rate": 1}], "selectedCurrency": "DZD"}, "metadata": {"customOrderTags": [
      {"name": "VIP", "color": 4294198070}, {"name": "Rappeler", "color": 4288585374}, {"name": "Fragile", "color": 4294961979}]}})");
  // Keys replace whole top-level values. The rows differ on purpose: one tag and two items, then
  // two tags and a fractional total of 2500.75 in a currency of precision 0, then no customer name
  // and no tags, with the sample's "pending" status kept.
  const QList<quelva::Order> rows{
      sampleOrder(R"({"id": "ord_0120", "customerName": "Yasmine Benali", "customerPhone": "0550123456",
          "internalNote": "Appeler avant 18h", "shippingState": "16", "shippingCity": "3", "shippingPrice": 600,
          "total": 5400, "items": [{"productId": "p1", "productName": "Chaussures", "variantPath": "42/Noir"},
                                   {"productId": "p2", "productName": "Sac"}],
          "metadata": {"customOrderTagHistories": [{"userId": "usr_merchant01", "tag": {"name": "VIP", "color": 4294198070},
              "createdAt": "2026-12-01T10:00:00"}]}})"),
      sampleOrder(R"({"id": "ord_0119", "customerName": "Karim Haddad", "customerPhone": "0661987654",
          "shippingState": "31", "shippingCity": "1", "shippingPrice": 450, "total": 2500.75, "status": "accepted",
          "metadata": {"customOrderTagHistories": [{"tag": {"name": "Rappeler", "color": 4288585374}, "createdAt": "2026-12-01T10:00:00"},
              {"tag": {"name": "Fragile", "color": 4294961979}, "createdAt": "2026-12-01T11:00:00"}]}})"),
      sampleOrder(R"({"id": "ord_0118", "customerPhone": "0770111222", "shippingState": "9", "total": 1800})"),
  };

  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    common_views_test::CommonViewsWindow screen(locale, {1000, 560});
    RecordingUrlLauncher launcher;
    RecordingClipboard clipboard;
    OrdersTableContext context;
    context.store = [&] { return &store; };
    context.signedInUserId = [] { return std::optional<QString>("usr_merchant01"); };
    context.firstWidth = 1000;
    context.windowWidth = [] { return 1000.0; };
    // Starts null in each pass, so it can't point at a button of the previous window.
    OrderRowMenuButton* firstMenu = nullptr;
    const OrderRowActionInputs inputs = sampleRowActionInputs(http, orders, launcher, clipboard, [&] { return &store; });
    // Runs when a cell is built, not here. Rows are built in order, so the button kept is that of
    // ord_0120.
    context.actionCell = [&](const quelva::Order* order, QWidget* parent) -> QWidget* {
      auto* menu = new OrderRowMenuButton(*order, OrderRowActions(&screen.window, inputs), parent);
      if (!firstMenu) firstMenu = menu;
      return menu;
    };
    const QList<OrderField> active = activeOrderFields(ordersTableFields(context), orderActionField(context), 1000);
    OrderTagInputs tagInputs{&writer, [&] { return &store; }, [] { return std::optional<QString>("usr_merchant01"); }, {}, {}};

    // The window owns the page, and the page its cards, so all of them go when the pass ends.
    auto* page = new QWidget(&screen.window);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (const quelva::Order& order : rows) {
      auto* card = new QFrame(page);
      card->setObjectName("orderCard");
      // The object name in the selector keeps the border off child frames, labels included, since
      // QLabel is a QFrame.
      card->setStyleSheet("QFrame#orderCard{border:1px solid #e0e0e0;border-radius:12px;}");
      auto* cardColumn = new QVBoxLayout(card);
      auto* cells = new QHBoxLayout;
      cells->setSpacing(16);
      for (const OrderField& field : active) {
        QWidget* cell = field.buildCell(&order, card);
        // A field that has a width must have a height too, as both are read here.
        if (field.layout().width) cell->setFixedSize(int(*field.layout().width), int(*field.layout().height));
        cells->addWidget(cell, field.layout().flex.value_or(0));
      }
      cardColumn->addLayout(cells);
      auto* controls = new QHBoxLayout;
      // The samples carry one, two and no tag entries.
      for (const auto& entry : quelva::customOrderTagHistories(order)) controls->addWidget(new OrderTagChip(entry.tag, card));
      controls->addWidget(new AddCustomTagMenu(order, storeCustomOrderTags(&store), tagInputs, 1000, card));
      controls->addStretch();
      cardColumn->addLayout(controls);
      column->addWidget(card);
    }
    column->addStretch();
    // No layout places the page in the window, so its size is set by hand.
    page->setGeometry(screen.window.rect());
    page->show();
    ASSERT_NE(firstMenu, nullptr);
    firstMenu->controller().open();
    // The grab must wait for the menu to show, and the events run next let pending layout and
    // painting finish.
    ASSERT_TRUE(test_support::waitUntil([&] { return firstMenu->menuContent()->isVisible(); }));
    QCoreApplication::processEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(),
                                 QStringLiteral("orders_rows_menu_") + languageCode(locale));
    // A widget counts as visible only when its ancestors are too, so this also needs the menu
    // open.
    EXPECT_TRUE(firstMenu->menuContent()->findChild<QPushButton*>("copyOrderNumber")->isVisible());
    firstMenu->controller().close();
  }
}

}  // namespace
