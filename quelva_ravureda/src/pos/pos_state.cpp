/*
 * Prices the cart's lines and answers questions about the cart. Each line is turned into a
 * calculation for the store, and that calculation's JSON text is the key under which linePrices
 * holds its price. The subtotal and the check for complete pricing both go through this lookup.
 */
#include "quelva_ravureda/src/pos/pos_state.h"

#include "quelva/core/json.h"
#include "quelva/orders/order_repository.h"
#include "quelva/stores/store_extensions.h"

#include <algorithm>

namespace ravureda {

quelva::OrderCalculation posLineCalculation(const quelva::OrderItem& item, const QString& storeId) {
  quelva::OrderCalculation calculation;
  calculation.items = {item};
  calculation.shippingType = quelva::ShippingType::store;
  calculation.storeId = storeId;
  return calculation;
}

// A change to the line or the store that shows in the JSON gives another key, so a price found for
// the earlier content is no longer used.
QString posLineKey(const quelva::OrderItem& item, const QString& storeId) {
  return posLineCalculation(item, storeId).toJson().dumpString();
}

std::optional<quelva::Number> PosState::linePrice(const quelva::OrderItem& item) const {
  if (!store) return std::nullopt;
  const auto found = linePrices.constFind(posLineKey(item, store->id));
  if (found == linePrices.constEnd()) return std::nullopt;
  return *found;
}

// True for an empty cart; with lines in the cart but no store it is false.
bool PosState::isPriced() const {
  return std::all_of(cart.cbegin(), cart.cend(), [this](const quelva::OrderItem& item) { return linePrice(item).has_value(); });
}

double PosState::subtotal() const {
  double sum = 0.0;
  for (const quelva::OrderItem& item : cart) {
    const std::optional<quelva::Number> priced = linePrice(item);
    // A found price covers the whole line and is not multiplied. Without one, 3 pieces at 2.50
    // count as 7.50 for the time being.
    sum += priced ? priced->toDouble() : item.price.toDouble() * item.quantity.toDouble();
  }
  return sum;
}

bool PosState::inCart(const QString& productId) const {
  return std::any_of(cart.cbegin(), cart.cend(), [&](const quelva::OrderItem& item) { return item.productId == productId; });
}

QString PosState::currencySymbol() const { return store ? quelva::getCurrencySymbol(*store) : QString(); }

}  // namespace ravureda
