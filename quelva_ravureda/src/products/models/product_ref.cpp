#include "quelva_ravureda/src/products/models/product_ref.h"

#include "quelva_ravureda/src/core/record_list_sync.h"

#include <utility>

namespace ravureda {

const QStringList& SharedProduct::foldedSearchTexts() const {
  if (!folded_) {
    QStringList texts{name.toCaseFolded(), slug.toCaseFolded(), id.toCaseFolded()};
    if (sku) texts.append(sku->toCaseFolded());
    if (description) texts.append(description->toCaseFolded());
    folded_ = std::move(texts);
  }
  return *folded_;
}

ProductRef shareProduct(quelva::Product product) { return std::make_shared<const SharedProduct>(std::move(product)); }

ProductList shareProducts(QList<quelva::Product> products) {
  ProductList shared;
  shared.reserve(products.size());
  for (quelva::Product& product : products) shared.append(shareProduct(std::move(product)));
  return shared;
}

bool sameProduct(const ProductRef& a, const ProductRef& b) { return sameRecordListRow(a, b); }

bool sameProducts(const ProductList& a, const ProductList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!sameProduct(a[i], b[i])) return false;
  return true;
}

}  // namespace ravureda
