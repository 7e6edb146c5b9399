#pragma once
// What the counter-sale screen's views send to its holder.

#include "quelva/orders/order.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/pos/order_ticket.h"
#include "quelva_ravureda/src/pos/pos_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <variant>

namespace ravureda::pos_event {

// Every page of the catalogue again; ignored while a load runs.
struct Load {};
struct SetSearch {
  QString text;
};
// "" shows every category.
struct SelectCategory {
  QString name;
};
// One more of the product: a new line of one, or one more on its line.
struct Add {
  quelva::Product product;
};
// Enter in the search field: the product of that SKU or id is added.
struct Scan {
  QString code;
};
struct Remove {
  QString productId;
};
// A line's card handed back its line.
struct ChangeLine {
  quelva::OrderItem item;
};
// The cart and the customer are emptied.
struct ClearCart {};
struct SetCustomer {
  QString PosState::*member = nullptr;
  QString text;
};
struct SetSkipPrintDialog {
  bool skip = false;
};
// Creates the order at the platform's prices; refused while one runs.
struct Checkout {};
// Prints a created order's ticket; `context` is where the print dialog and
// a printing failure show.
struct Print {
  quelva::Order order;
  TicketLineTotals lineTotals;
  QPointer<QWidget> context;
};

}  // namespace ravureda::pos_event

namespace ravureda {

using PosEvent = std::variant<pos_event::Load, pos_event::SetSearch, pos_event::SelectCategory, pos_event::Add,
                              pos_event::Scan, pos_event::Remove, pos_event::ChangeLine, pos_event::ClearCart,
                              pos_event::SetCustomer, pos_event::SetSkipPrintDialog, pos_event::Checkout,
                              pos_event::Print>;

}  // namespace ravureda
