#include "quelva_ravureda/src/products/models/product_ref.h"

#include "quelva_ravureda/src/core/record_list_sync.h"

#include <utility>

namespace ravureda {

const QString& SharedProduct::foldedSearchText() const {
  if (!folded_) {
    QString text = name.toCaseFolded();
    for (const QString* field : {&slug, &id, sku ? &*sku : nullptr, description ? &*description : nullptr}) {
      if (!field) continue;
      text += QChar(kSearchTextSeparator);
      text += field->toCaseFolded();
    }
    folded_ = std::move(text);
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
