#include "quelva_ravureda/src/products/models/product_list_filters.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Json;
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
                          Json::parse(QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"draft"}]}})")));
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

}  // namespace
}  // namespace ravureda
