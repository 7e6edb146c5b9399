#pragma once
// Products held shared between the products holder's lists and the table's
// rows: a keystroke that narrows ten thousand loaded products, or one
// announced update among them, copies pointers, not products, and rows
// whose product is the same pointer are known unchanged without comparing
// their fields.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/kept_searches.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ravureda {

// A product as the lists share it. Shared products are never changed (an
// update makes a new one), so what is worked out of one for the lists is
// worked out once and kept with it.
class SharedProduct final : public quelva::Product {
 public:
  explicit SharedProduct(quelva::Product product) : quelva::Product(std::move(product)) {}

  // The texts the search box looks through (name, slug, id, SKU,
  // description), case-folded, in one text with kSearchTextSeparator
  // between them, at the first search that reads them: a keystroke over ten
  // thousand products then reads one text of each. Only the thread that
  // owns the lists reads it.
  [[nodiscard]] const QString& foldedSearchText() const;
  static constexpr char16_t kSearchTextSeparator = u'\0';

 private:
  mutable std::optional<QString> folded_;
};

using ProductRef = std::shared_ptr<const SharedProduct>;
using ProductList = QList<ProductRef>;

// The folded search texts of the list last searched, side by side in its
// order: a keystroke over ten thousand products reads them as one run
// instead of visiting each product where it lies. The list is held, so a
// product is never freed while its text is kept, and a list that differs
// from the last one takes again only the texts of the products that
// changed place or were replaced. Its last searches are kept (KeptSearches):
// the next key typed looks among the finds of the one before. Only the
// thread that owns the lists uses it.
class ProductSearchTexts {
 public:
  [[nodiscard]] const QStringList& of(const ProductList& products);
  // The positions in `products`, in their order, of those whose folded
  // texts hold `folded` (a folded search without the separator).
  [[nodiscard]] const std::vector<qsizetype>& positionsHolding(const ProductList& products, const QString& folded);

 private:
  ProductList products_;
  QStringList texts_;
  KeptSearches searches_;
};

[[nodiscard]] ProductRef shareProduct(quelva::Product product);
[[nodiscard]] ProductList shareProducts(QList<quelva::Product> products);

// The same pointer, or equal products: a reload that brings the same values
// in new records still counts as the same.
[[nodiscard]] bool sameProduct(const ProductRef& a, const ProductRef& b);
[[nodiscard]] bool sameProducts(const ProductList& a, const ProductList& b);

}  // namespace ravureda
