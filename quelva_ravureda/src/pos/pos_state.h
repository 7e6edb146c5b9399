#pragma once
// What the counter-sale screen shows: the store's catalogue and the recent
// products, the search and category, the cart with the platform's price of
// each line, the customer, and the checkout and printing marks. Nothing of
// it is stored; it lives as long as the screen.

#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

// A failed calculation as the cart tells it, in the interface language of the moment.
[[nodiscard]] QString posPricingFailureText(const FailureReason& reason);
// The same in the tables `texts`.
[[nodiscard]] QString posPricingFailureText(const FailureReason& reason, const Translations& texts);

struct PosState {
  // What the platform priced cart lines at, by the line's calculation text.
  using LinePrices = QHash<QString, quelva::Number>;

  // None until the screen's store is known.
  std::optional<quelva::Store> store;
  QList<quelva::Product> products;
  bool loading = false;
  // Why the catalogue did not load, worded when shown.
  std::optional<FailureReason> loadError;
  QList<quelva::Product> recentProducts;
  QString search;
  // Grows when the holder empties the search (a scanned code was found):
  // the view empties its field only then.
  int searchRevision = 0;
  QString category;
  // One line per product id, in the order the products were first added.
  QList<quelva::OrderItem> cart;
  LinePrices linePrices;
  // Why the last calculation failed, worded when shown (posPricingFailureText);
  // none after one that succeeded.
  std::optional<FailureReason> pricingError;
  QString customerPhone;
  QString customerName;
  QString customerNote;
  // Grows when the customer fields are emptied by the holder (a sale went
  // out, the cart was cleared): the view empties its fields only then.
  int customerRevision = 0;
  bool skipPrintDialog = false;
  // A checkout runs.
  bool processing = false;
  // A ticket is being printed (or its print dialog is open).
  bool printing = false;

  // The platform's price of one line as it stands; none until calculated.
  [[nodiscard]] std::optional<quelva::Number> linePrice(const quelva::OrderItem& item) const;
  // Every line of the cart has the platform's price.
  [[nodiscard]] bool isPriced() const;
  // Sum over the lines of the platform's prices (addons included); a line
  // not priced yet counts as price times quantity until it is.
  [[nodiscard]] double subtotal() const;
  [[nodiscard]] bool inCart(const QString& productId) const;
  [[nodiscard]] QString currencySymbol() const;

  bool operator==(const PosState&) const = default;
};

// One line priced alone, collected in the store: the request's text names
// the line's price in LinePrices.
[[nodiscard]] quelva::OrderCalculation posLineCalculation(const quelva::OrderItem& item, const QString& storeId);
[[nodiscard]] QString posLineKey(const quelva::OrderItem& item, const QString& storeId);

}  // namespace ravureda
