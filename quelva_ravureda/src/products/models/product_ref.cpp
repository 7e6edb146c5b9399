/*
 * Wraps products in shared pointers and keeps the case-folded text that searches read. The text is
 * built once per product on first use, then lined up per list in ProductSearchTexts, whose
 * positionsHolding brings the lined-up texts up to date before it searches them.
 */
#include "quelva_ravureda/src/products/models/product_ref.h"

#include "quelva_ravureda/src/core/record_list_sync.h"

#include <algorithm>
#include <utility>

namespace ravureda {

const QString& SharedProduct::foldedSearchText() const {
  if (!folded_) {
    QString text = name.toCaseFolded();
    // A missing SKU or description adds neither text nor separator: name "Mug", slug "mug" and id
    // "P7" alone give "mug", "mug" and "p7" with two separators.
    for (const QString* field : {&slug, &id, sku ? &*sku : nullptr, description ? &*description : nullptr}) {
      if (!field) continue;
      text += QChar(kSearchTextSeparator);
      text += field->toCaseFolded();
    }
    folded_ = std::move(text);
  }
  return *folded_;
}

const QStringList& ProductSearchTexts::of(const ProductList& products) {
  // The same list again (a copy shares its items): nothing to read.
  if (products_.constData() == products.constData() && products_.size() == products.size()) return texts_;
  // Only places present in both lists can keep their text. Going from [A, B, C] to [A, D, C, E],
  // places 1 and 3 are read again and 0 and 2 stay.
  const qsizetype kept = std::min(products_.size(), products.size());
  texts_.resize(products.size());
  for (qsizetype i = 0; i < products.size(); ++i)
    if (i >= kept || products_.at(i) != products.at(i)) texts_[i] = products.at(i)->foldedSearchText();
  // Replaced only after the loop, which compares against the old list.
  products_ = products;
  return texts_;
}

const std::vector<qsizetype>& ProductSearchTexts::positionsHolding(const ProductList& products, const QString& folded) {
  return searches_.positionsHolding(of(products), folded);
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
  // Order counts: the same products in another order are not the same list.
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!sameProduct(a[i], b[i])) return false;
  return true;
}

}  // namespace ravureda
