#include "quelva_ravureda/src/products/models/product_ref.h"

#include "quelva_ravureda/src/core/record_list_sync.h"

#include <algorithm>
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

const QStringList& ProductSearchTexts::of(const ProductList& products) {
  // The same list again (a copy shares its items): nothing to read.
  if (products_.constData() == products.constData() && products_.size() == products.size()) return texts_;
  searches_.clear();
  const qsizetype kept = std::min(products_.size(), products.size());
  texts_.resize(products.size());
  for (qsizetype i = 0; i < products.size(); ++i)
    if (i >= kept || products_.at(i) != products.at(i)) texts_[i] = products.at(i)->foldedSearchText();
  products_ = products;
  return texts_;
}

const std::vector<qsizetype>& ProductSearchTexts::positionsHolding(const ProductList& products, const QString& folded) {
  const QStringList& texts = of(products);
  for (auto search = searches_.begin(); search != searches_.end(); ++search) {
    if (search->folded != folded) continue;
    // The newest again: the last to be forgotten.
    std::rotate(search, search + 1, searches_.end());
    return searches_.back().positions;
  }
  // The fewest finds of a search this one narrows.
  const Search* narrowed = nullptr;
  for (const Search& search : searches_)
    if (folded.contains(search.folded) && (!narrowed || search.positions.size() < narrowed->positions.size()))
      narrowed = &search;
  Search found{folded, {}};
  if (narrowed) {
    for (const qsizetype i : narrowed->positions)
      if (texts[i].contains(folded)) found.positions.push_back(i);
  } else {
    for (qsizetype i = 0; i < texts.size(); ++i)
      if (texts[i].contains(folded)) found.positions.push_back(i);
  }
  if (searches_.size() == kSearchesKept) searches_.erase(searches_.begin());
  searches_.push_back(std::move(found));
  return searches_.back().positions;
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
