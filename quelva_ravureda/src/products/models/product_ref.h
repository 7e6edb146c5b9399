#pragma once
// Products held shared between the products holder's lists and the table's
// rows: a keystroke that narrows ten thousand loaded products, or one
// announced update among them, copies pointers, not products, and rows
// whose product is the same pointer are known unchanged without comparing
// their fields.

#include "quelva/products/product.h"

#include <QList>

#include <memory>

namespace ravureda {

using ProductRef = std::shared_ptr<const quelva::Product>;
using ProductList = QList<ProductRef>;

[[nodiscard]] ProductRef shareProduct(quelva::Product product);
[[nodiscard]] ProductList shareProducts(QList<quelva::Product> products);

// The same pointer, or equal products: a reload that brings the same values
// in new records still counts as the same.
[[nodiscard]] bool sameProduct(const ProductRef& a, const ProductRef& b);
[[nodiscard]] bool sameProducts(const ProductList& a, const ProductList& b);

}  // namespace ravureda
