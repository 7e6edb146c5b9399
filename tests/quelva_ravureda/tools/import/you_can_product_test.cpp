// YouCan product records read from the sample reply of the test double: nulls,
// truncated whole numbers, option values as texts or objects, failures.
#include "quelva_ravureda/src/tools/import/models/you_can_product.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

#include <QFile>

namespace ravureda {
namespace {

// Reads the file anew and returns a copy of one record, so a test can erase or replace keys
// without touching the next one. An index past the end throws from at().
quelva::Json youCanSample(int index) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/import/youcan.json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return quelva::Json(quelva::Json::parse(file.readAll()).raw().at(static_cast<std::size_t>(index)));
}

TEST(YouCanProductRecord, ReadsNullsWholeNumbersAndOptionValues) {
  const quelva::Json json = youCanSample(0);
  const YouCanProduct product = YouCanProduct::fromJson(json);
  // Cut, not rounded: 2.9 gives 2, where rounding would give 3.
  EXPECT_EQ(product.variantsCount, 2);  // 2.9
  EXPECT_EQ(product.images[0].order, 1);  // 1.0
  ASSERT_EQ(product.variantOptions.size(), 2);
  // A plain text value has no preview, and is written back as an object.
  EXPECT_EQ(product.variantOptions[0].values[0], (YouCanProductVariantOptionValue{QStringLiteral("S"), std::nullopt}));
  EXPECT_EQ(product.variantOptions[1].values[1],
            (YouCanProductVariantOptionValue{QStringLiteral("Blue"), QStringLiteral("#0000FF")}));
  const quelva::Json written = product.toJson();
  // Comparing the text also fixes the key order and shows that an absent preview is written as
  // null, not left out.
  EXPECT_EQ(written.raw().at("variant_options").at(0).at("values").at(0).dump(), R"({"value":"S","preview":null})");
  // The text "S" went out as an object, yet reads back as the same record: both forms lead to one
  // value.
  EXPECT_EQ(YouCanProduct::fromJson(written), product);
  // Equal records need equal hashes, or lookups in a QHash or QSet would miss them.
  EXPECT_EQ(qHash(YouCanProduct::fromJson(json)), qHash(product));
  EXPECT_TRUE(product.toString().startsWith(QStringLiteral("YouCanProduct(id: yc-1, name: Sac en cuir, ")));
  EXPECT_TRUE(product.variantOptions[0].values[0].toString() ==
              QStringLiteral("YouCanProductVariantOptionValue(value: S, preview: null)"));

  quelva::Json nulls = json;
  // One key is removed and the other set to null; both read as no value and both are written back
  // as null.
  nulls.raw().erase("compare_at_price");
  nulls.raw()["description"] = nullptr;
  const YouCanProduct bare = YouCanProduct::fromJson(nulls);
  EXPECT_FALSE(bare.compareAtPrice.has_value());
  EXPECT_FALSE(bare.description.has_value());
  EXPECT_TRUE(bare.toJson().raw().at("compare_at_price").is_null());
  EXPECT_TRUE(bare.toJson().raw().at("description").is_null());

  quelva::Json swapped = json;
  // Same images in another sequence: the position in the list counts for equality.
  std::swap(swapped.raw()["images"][0], swapped.raw()["images"][1]);
  EXPECT_NE(YouCanProduct::fromJson(swapped), product);
}

TEST(YouCanProductRecord, AValueOfAnotherKindFailsWithItsMessage) {
  quelva::Json json = youCanSample(0);
  // The first value is fine and the second is not, so the message has to name the 5.
  json.raw()["variant_options"][0]["values"] = quelva::Json::parse(QByteArray("[\"Red\", 5]")).raw();
  try {
    (void)YouCanProduct::fromJson(json);
    // Reached only when nothing was thrown; without it the test would pass, as the catch block
    // would never run.
    FAIL() << "read";
  } catch (const quelva::ArgumentError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Invalid JSON format for variant option value: 5"));
  }
}

TEST(YouCanProductRecord, RequiredKeysFailTheProduct) {
  for (const char* key : {"slug", "meta", "price", "images"}) {
    // A fresh sample for each key, so exactly one is missing in each round.
    quelva::Json json = youCanSample(0);
    json.raw().erase(key);
    EXPECT_THROW((void)YouCanProduct::fromJson(json), quelva::TypeError) << key;
  }
  quelva::Json json = youCanSample(0);
  // A required key that is present but null fails too, unlike the description above.
  json.raw()["thumbnail"] = nullptr;
  EXPECT_THROW((void)YouCanProduct::fromJson(json), quelva::TypeError);
  json = youCanSample(0);
  // A plain text is accepted for an option's value but not for the option itself.
  json.raw()["variant_options"][0] = "Size";
  EXPECT_THROW((void)YouCanProduct::fromJson(json), quelva::TypeError);
}

}  // namespace
}  // namespace ravureda
