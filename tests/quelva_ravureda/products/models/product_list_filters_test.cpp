#include "quelva_ravureda/src/products/models/product_list_filters.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::ProductStatus;

quelva::Product sampleListProduct(const QString& id, const QString& name, ProductStatus status) {
  quelva::Product product;
  product.id = id;
  product.name = name;
  product.slug = name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
  product.status = status;
  return product;
}

TEST(ProductListFilters, QueryParams) {
  EXPECT_EQ(ProductListFilters().toQueryParams(std::nullopt).size(), 0);
  const auto published = ProductListFilters().copyWith({.statuses = QList<ProductStatus>{ProductStatus::published}});
  EXPECT_EQ(published.toQueryParams(QStringLiteral("Shoe")).dumpString(), QStringLiteral(R"({"status":"published","q":"Shoe"})"));
  const auto two = ProductListFilters().copyWith(
      {.statuses = QList<ProductStatus>{ProductStatus::draft, ProductStatus::archived}, .categoryId = QString()});
  EXPECT_EQ(two.toQueryParams(QString()).dumpString(), QStringLiteral(R"({"status":["draft","archived"]})"));
  const auto dated = ProductListFilters().copyWith({.createdAfter = quelva::DateTime::utc(2025, 3, 1, 23)});
  EXPECT_EQ(dated.toQueryParams(std::nullopt).dumpString(), QStringLiteral(R"({"createdAfter":"2025-03-01T23:00:00.000Z"})"));

  const SavedFilter saved(QStringLiteral("f"), QStringLiteral("Drafts"),
                          quelva::Json::parse(QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"draft"}]}})")));
  const auto withSaved = published.copyWith({.categoryId = QStringLiteral("cat_1"), .savedFilter = saved});
  EXPECT_EQ(withSaved.toQueryParams(QStringLiteral("x")).keys(), (QStringList{"filterator", "q"}));
  EXPECT_EQ(withSaved.toQueryParams(std::nullopt).value(QStringLiteral("filterator")).toString(), saved.queryText());
  EXPECT_EQ(withSaved.clearDates().savedFilter(), saved);
  EXPECT_FALSE(withSaved.copyWith({.savedFilter = saved, .resetSavedFilter = true}).savedFilter());
  EXPECT_FALSE(withSaved.clearCategories().categoryId());
  EXPECT_TRUE(withSaved.clearStatuses().statuses().isEmpty());
}

TEST(ProductListFilters, ClientSideMatchByStatusAndSearch) {
  const ProductList products = shareProducts({sampleListProduct("p1", "Red SHOES", ProductStatus::published),
                                              sampleListProduct("p2", "Blue shoe", ProductStatus::draft),
                                              sampleListProduct("p3", "Caftan", ProductStatus::published)});
  const auto published = ProductListFilters().copyWith({.statuses = QList<ProductStatus>{ProductStatus::published}});
  const auto kept = published.applyTo(products, QStringLiteral("Shoe"));
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept[0]->id, QStringLiteral("p1"));
  EXPECT_EQ(ProductListFilters().applyTo(products, QStringLiteral("P3")).size(), 1);
  EXPECT_EQ(published.applyTo(products, std::nullopt).size(), 2);
}

// The search looks case-blind through the name, slug, id, SKU and
// description that each shared product folds once; a product made anew (an
// announced update) is searched by its own texts.
TEST(ProductListFilters, SearchIsCaseBlindOverEveryFieldOfEachSharedProduct) {
  quelva::Product full = sampleListProduct("prd_7", "Écouteurs SANS fil", ProductStatus::draft);
  full.sku = QStringLiteral("EC-ß42");
  full.description = QStringLiteral("Autonomie\n30 heures");
  const ProductList products = shareProducts({full, sampleListProduct("p2", "Robe kabyle", ProductStatus::published)});
  const struct {
    const char* search;
    int found;
  } cases[] = {{"écouteurs", 1}, {"ÉCOUTEURS sans", 1}, {"PRD_7", 1}, {"écouteurs-sans", 1},
               {"EC-ß42", 1},    {"autonomie\n30", 1},     {"KABYLE", 1}, {"fil robe", 0},         {"e", 2}};
  for (const auto& row : cases)
    EXPECT_EQ(ProductListFilters().applyTo(products, QString::fromUtf8(row.search)).size(), row.found) << row.search;
  // The texts are searched one by one: a search that runs from the end of
  // one into the start of the next (over the character that parts them in
  // the folded text) finds nothing.
  const QChar parting(SharedProduct::kSearchTextSeparator);
  EXPECT_EQ(ProductListFilters().applyTo(products, QStringLiteral("fil") + parting + QStringLiteral("écouteurs")).size(), 0);
  EXPECT_EQ(ProductListFilters().applyTo(products, parting + QStringLiteral("prd_7")).size(), 0);

  quelva::Product renamed = *products[1];
  renamed.name = QStringLiteral("Karakou");
  const ProductList updated{products[0], shareProduct(std::move(renamed))};
  EXPECT_EQ(ProductListFilters().applyTo(updated, QStringLiteral("kabyle")).size(), 1);  // its slug
  EXPECT_EQ(ProductListFilters().applyTo(updated, QStringLiteral("KARAKOU")).size(), 1);
  EXPECT_EQ(ProductListFilters().applyTo(products, QStringLiteral("karakou")).size(), 0);
}

// Texts kept for one list serve the lists that follow it: each search with
// them finds what the search without them finds, whether the next list is
// a copy, has a product replaced, moved, added or taken out, or is another
// list altogether.
TEST(ProductListFilters, KeptSearchTextsFollowTheListSearched) {
  const ProductList first = shareProducts({sampleListProduct("p1", "Robe kabyle", ProductStatus::published),
                                           sampleListProduct("p2", "Caftan brodé", ProductStatus::draft),
                                           sampleListProduct("p3", "Burnous", ProductStatus::published)});
  quelva::Product renamed = *first[1];
  renamed.name = QStringLiteral("Karakou");
  ProductList replaced = first;
  replaced[1] = shareProduct(std::move(renamed));
  const ProductList moved{first[2], first[0], first[1]};
  ProductList grown = replaced;
  grown.append(shareProduct(sampleListProduct("p4", "Caftan de soirée", ProductStatus::published)));
  const ProductList shrunk{first[0]};
  const ProductList other = shareProducts({sampleListProduct("q1", "Karakou", ProductStatus::published)});
  const ProductList copy = first;
  const ProductList lists[] = {first, copy, replaced, moved, grown, shrunk, {}, other, first};
  // Typed key by key, taken back, and typed anew over each list: the
  // searches kept over a list find what a search of the whole list finds.
  const QStringList searches{QStringLiteral("c"),      QStringLiteral("ca"),      QStringLiteral("caf"),
                             QStringLiteral("caftan"), QStringLiteral("caftanx"), QStringLiteral("caftan"),
                             QStringLiteral("ca"),     QStringLiteral("KARAKOU"), QStringLiteral("robe"),
                             QStringLiteral("p"),      QStringLiteral("p1"),      QStringLiteral("nothing"),
                             QStringLiteral("o"),      QStringLiteral("ro"),      QStringLiteral("rob"),
                             QStringLiteral("b"),      QStringLiteral("br"),      QStringLiteral("bro"),
                             QStringLiteral("c")};
  const auto published = ProductListFilters().copyWith({.statuses = QList<ProductStatus>{ProductStatus::published}});
  ProductSearchTexts texts;
  for (size_t l = 0; l < std::size(lists); ++l) {
    for (const QString& search : searches) {
      for (const ProductListFilters& filters : {ProductListFilters(), published}) {
        const ProductList expected = filters.applyTo(lists[l], search);
        const ProductList found = filters.applyTo(lists[l], search, &texts);
        EXPECT_TRUE(sameProducts(found, expected)) << "list " << l << " " << search.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace ravureda
