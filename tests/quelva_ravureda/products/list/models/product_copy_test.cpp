// The copy of a product for another store, as its create payload goes out.

#include "quelva_ravureda/src/products/list/models/product_copy.h"

#include "quelva/core/date_time.h"
#include "quelva/products/product.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace ravureda {
namespace {

// Builds one published product and checks what productCopy makes of it for another store: which
// values carry over, which are reset and which are left out. The results are read mostly through
// toJson, where a member written as null can be told from one that is absent. The source sets a
// shipping price and a category id so that their clearing shows, and it leaves offers and addons
// unset, which a later test fills in. The last test covers copySlugSuffix, whose form matches the
// suffix the other tests pass in by hand.
quelva::Product publishedSource() {
  quelva::Product source;
  source.id = QStringLiteral("prd_001");
  source.storeId = QStringLiteral("sto_atlas01");
  source.name = QStringLiteral("Caftan brodé");
  source.slug = QStringLiteral("caftan-brode");
  source.photoUrl = QStringLiteral("https://cdn.example.dz/p.webp");
  source.media = {QStringLiteral("https://cdn.example.dz/p.webp")};
  source.shippingMethodId = QStringLiteral("shm_1");
  source.shippingPriceId = QStringLiteral("shp_1");
  source.categoryId = QStringLiteral("cat_robes");
  source.category = quelva::EmbaddedCategory{};
  source.category->name = QStringLiteral("Robes");
  source.description = QStringLiteral("Brodé main");
  source.sku = QStringLiteral("SKU-0001");
  source.price = quelva::Number(12500);
  source.cost = quelva::Number(7800);
  source.status = quelva::ProductStatus::published;
  source.type = quelva::ProductType::physical;
  source.metadata.set(QStringLiteral("initialStock"), quelva::Json(12));
  return source;
}

TEST(ProductCopyTest, DraftInTheTargetStoreWithANewSlugAndItsOrigin) {
  const quelva::Product source = publishedSource();
  // The time and the suffix are passed in, so the slug and the copiedAt text can be compared with
  // fixed values.
  const quelva::DateTime at = quelva::DateTime::local(2026, 12, 16, 9, 30, 5);
  const quelva::ProductCreate copy = productCopy(source, QStringLiteral("sto_sahel02"), QStringLiteral("k3x9a0bq"), at);
  const quelva::Json json = copy.toJson();

  EXPECT_EQ(json.value(QStringLiteral("status")), quelva::Json("draft"));
  EXPECT_EQ(json.value(QStringLiteral("storeId")), quelva::Json("sto_sahel02"));
  // The new slug is the source's slug, a hyphen and the suffix: "caftan-brode" and "k3x9a0bq" give
  // "caftan-brode-k3x9a0bq".
  EXPECT_EQ(json.value(QStringLiteral("slug")), quelva::Json("caftan-brode-k3x9a0bq"));
  for (const char* unset : {"id", "shippingPriceId", "categoryId", "offers", "addons"}) {
    // The key has to be written and its value has to be null, so both are checked. The id,
    // shippingPriceId and categoryId are set on the source and cleared by the copy, while offers
    // and addons are null because the source has none.
    EXPECT_TRUE(json.contains(QString::fromLatin1(unset))) << unset;
    EXPECT_TRUE(json.value(QString::fromLatin1(unset)).isNull()) << unset;
  }
  EXPECT_EQ(json.value(QStringLiteral("name")), quelva::Json("Caftan brodé"));
  // The shipping method stays although the price that went with it is cleared.
  EXPECT_EQ(json.value(QStringLiteral("shippingMethodId")), quelva::Json("shm_1"));
  EXPECT_EQ(json.value(QStringLiteral("sku")), quelva::Json("SKU-0001"));
  EXPECT_EQ(copy.price, source.price);
  EXPECT_EQ(copy.cost, source.cost);
  // The embedded category is kept even though categoryId is null in the payload, so the two do not
  // go together.
  EXPECT_EQ(copy.category, source.category);
  EXPECT_EQ(copy.media, source.media);

  const quelva::Json metadata = json.value(QStringLiteral("metadata"));
  // The copy adds its two origin entries to the source's metadata and does not replace it, so
  // initialStock is still 12.
  EXPECT_EQ(metadata.value(QStringLiteral("initialStock")), quelva::Json(12));
  EXPECT_EQ(metadata.value(QStringLiteral("copiedFrom")), quelva::Json("prd_001"));
  const QString copiedAt = metadata.value(QStringLiteral("copiedAt")).toString();
  // Only the beginning is compared, because a fraction of a second may follow. The two checks
  // after it want a local text with neither a UTC mark nor a plus offset.
  EXPECT_TRUE(copiedAt.startsWith(QStringLiteral("2026-12-16T09:30:05"))) << copiedAt.toStdString();
  EXPECT_FALSE(copiedAt.endsWith(u'Z'));
  EXPECT_FALSE(copiedAt.contains(u'+'));
  // The source keeps its own metadata.
  EXPECT_FALSE(source.metadata.contains(QStringLiteral("copiedFrom")));
}

TEST(ProductCopyTest, OffersAndAddonsComeAlongWhenTheSourceHasThem) {
  quelva::Product source = publishedSource();
  quelva::ProductOffer offer;
  offer.code = QStringLiteral("2x");
  offer.title = QStringLiteral("Deux pièces");
  source.offers = QList<quelva::ProductOffer>{offer};
  // An empty list is not the same as an unset one: here the copy must hold a list with nothing in
  // it, where an unset source gives null.
  source.addons = QList<quelva::ProductAddon>{};
  // Suffix and time are left to their defaults, since nothing checked here depends on them.
  const quelva::ProductCreate copy = productCopy(source, QStringLiteral("sto_sahel02"));
  EXPECT_EQ(copy.offers, source.offers);
  ASSERT_TRUE(copy.addons.has_value());
  EXPECT_TRUE(copy.addons->isEmpty());
}

// The product as the platform gave it, with what another client stored on
// it: members of its own at the top and inside its parts.
TEST(ProductCopyTest, TheCopyCarriesWhatAnotherClientStoredOnTheProduct) {
  // Reading the source with fromJson is what brings in members the product type has no field for.
  // A product filled field by field, as in publishedSource, would have none to lose.
  const quelva::Product source = quelva::Product::fromJson(quelva::Json(quelva::Json::Raw::parse(R"({
    "id": "prd_001", "createdAt": "2026-11-02T10:00:00.000Z", "updatedAt": "2026-12-01T10:00:00.000Z",
    "slug": "caftan-brode", "name": "Caftan brodé", "storeId": "sto_atlas01", "price": 12500, "sold": 14, "media": [],
    "views": 320, "likes": 9, "dislikes": 1, "verifiedAt": "2026-11-03T10:00:00.000Z",
    "status": "published", "metadata": {"initialStock": 12},
    "variant": {"name": "Couleur", "options": [{"name": "Bordeaux", "webSwatch": "#7a1f3d"}]},
    "offers": [{"code": "2x", "title": "Deux pièces", "webBadge": "Best"}],
    "seoScore": 71, "translations": {"ar": {"name": "قفطان مطرز"}}, "webUnknownKey": [1, 2]})")));
  // Not const: a member missing reads as null and fails the check.
  quelva::Json::Raw copy =
      productCopy(source, QStringLiteral("sto_sahel02"), QStringLiteral("k3x9a0bq"), quelva::DateTime::now())
          .toJson()
          .raw();

  EXPECT_EQ(copy["seoScore"], 71);
  EXPECT_EQ(copy["translations"]["ar"]["name"], "قفطان مطرز");
  EXPECT_EQ(copy["webUnknownKey"], quelva::Json::Raw::parse("[1, 2]"));
  // The extra members must survive at each depth: at the top, inside an option of the variant and
  // inside an offer.
  EXPECT_EQ(copy["variant"]["options"][0]["webSwatch"], "#7a1f3d");
  EXPECT_EQ(copy["offers"][0]["webBadge"], "Best");
  // The product's own times, counters and checks stay with it.
  for (const char* own : {"createdAt", "updatedAt", "sold", "views", "likes", "dislikes", "verifiedAt"})
    EXPECT_FALSE(copy.contains(own)) << own;
  // Carrying the unknown members over must not bring back the source's values: the parsed product
  // says "published", "sto_atlas01" and "prd_001".
  EXPECT_EQ(copy["status"], "draft");
  EXPECT_EQ(copy["storeId"], "sto_sahel02");
  EXPECT_TRUE(copy["id"].is_null());
}

// Every member a product has is either one the copy's record takes or one
// the copy leaves on purpose: a member added to the product must be sorted.
TEST(ProductCopyTest, EveryMemberOfAProductIsCopiedOrLeftOnPurpose) {
  quelva::Product source = publishedSource();
  // toJson also writes members that are unset, such as blockedAt, so this plain source is enough
  // to list the product's keys.
  const quelva::Json::Raw product = source.toJson().raw();
  const quelva::Json::Raw create = productCopy(source, QStringLiteral("sto_sahel02")).toJson().raw();
  QStringList left;
  // Only keys are compared. A member the copy writes as null, such as id, counts as taken.
  for (auto it = product.begin(); it != product.end(); ++it)
    if (!create.contains(it.key())) left.append(QString::fromStdString(it.key()));
  left.sort();
  // A new product member that the create payload lacks turns up in this list and fails the test
  // until it is either added to the payload or named here. The names stay in sorted order to match
  // the sort above.
  EXPECT_EQ(left, QStringList({"blockedAt", "categoryRelation", "createdAt", "dislikes", "likes", "sold", "updatedAt",
                               "verifiedAt", "views"}));
}

TEST(ProductCopyTest, SuffixesAreLowerCaseLettersAndDigitsBeginningWithALetter) {
  // One letter and seven letters or digits make eight characters, as in "k3x9a0bq".
  const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9]{7}$"));
  QSet<QString> seen;
  for (int i = 0; i < 200; ++i) {
    const QString suffix = copySlugSuffix();
    EXPECT_TRUE(form.match(suffix).hasMatch()) << suffix.toStdString();
    seen.insert(suffix);
  }
  // The set drops repeats, so a size of 200 means that no two of the 200 suffixes were equal. With
  // 26 first letters and 36 choices for each of the other seven places, a chance repeat is very
  // unlikely.
  EXPECT_EQ(seen.size(), 200);
}

}  // namespace
}  // namespace ravureda
