// The records of the Foorweb, Storeino and Lightfunnels replies: the lenient
// value readers, each record's defaults and failures, and what the writers
// give back.
#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "quelva_ravureda/src/tools/import/models/foorweb_product.h"
#include "quelva_ravureda/src/tools/import/models/lightfunnels_product.h"
#include "quelva_ravureda/src/tools/import/models/source_json_values.h"
#include "quelva_ravureda/src/tools/import/models/storeino_product.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using Raw = quelva::Json::Raw;

// The text is parsed as JSON, so a case carries its own quotes: "12" is a number here, and
// "\"12\"" is a string holding digits.
Raw sourceJson(const char* text) { return Raw::parse(text); }

// One input read by both whole-number readers: number is what importNumberFromJson has to give,
// review what importReviewFromJson has to give. The two differ only where the input holds no
// usable number, falling back to 0 and to 5.
struct WholeCase {
  const char* json;
  qint64 number;
  qint64 review;
};

TEST(SourceJsonValues, WholeNumbersTruncateAndFallBack) {
  // Fractions are cut toward zero, so 12.9 gives 12 and -12.9 gives -12. Text is trimmed and may
  // be hexadecimal, 0x1F being 31, but a space inside it, as in "12 000", makes it no number.
  // 1e300 is a number too large for 64 bits and is held at the largest qint64, while "Infinity" as
  // text takes the fallback.
  const WholeCase cases[] = {
      {"12", 12, 12},           {"12.9", 12, 12},       {"-12.9", -12, -12},  {"\"12\"", 12, 12},
      {"\" 12.9 \"", 12, 12},   {"\"0x1F\"", 31, 31},   {"\"abc\"", 0, 5},    {"null", 0, 5},
      {"true", 0, 5},           {"[]", 0, 5},           {"{}", 0, 5},         {"\"NaN\"", 0, 5},
      {"\"Infinity\"", 0, 5},   {"\"-Infinity\"", 0, 5}, {"\"\"", 0, 5},      {"1e300", 9223372036854775807, 9223372036854775807},
      {"\"12 000\"", 0, 5},
  };
  // The JSON text is streamed into each failure, since the rows have no names of their own.
  for (const WholeCase& c : cases) {
    EXPECT_EQ(importNumberFromJson(sourceJson(c.json)), c.number) << c.json;
    EXPECT_EQ(importReviewFromJson(sourceJson(c.json)), c.review) << c.json;
  }
}

TEST(SourceJsonValues, RealsFlagsAndIds) {
  // Text follows the same rules as for whole numbers, but the fraction stays: "1200.50" gives
  // 1200.5. A boolean is no number, so true reads as 0 and not as 1.
  const std::pair<const char*, double> reals[] = {{"1200.5", 1200.5}, {"7", 7},      {"\"1200.50\"", 1200.5},
                                                  {"\"0x10\"", 16},   {"true", 0},   {"\"12 000\"", 0},
                                                  {"null", 0},        {"\"NaN\"", 0}, {"[1]", 0}};
  for (const auto& [json, value] : reals) EXPECT_DOUBLE_EQ(importDoubleFromJson(sourceJson(json)), value) << json;

  // False comes only from false, a zero, the text "0" and the word "false" in any letter case. The
  // other values in the table read as true, among them null, an empty string, an empty array and
  // the word "no".
  const std::pair<const char*, bool> flags[] = {{"false", false},  {"true", true},      {"0", false},     {"0.0", false},
                                                {"2", true},       {"\"FALSE\"", false}, {"\"fAlSe\"", false},
                                                {"\"0\"", false},  {"\"no\"", true},    {"\"\"", true},   {"\"1\"", true},
                                                {"null", true},    {"[]", true}};
  for (const auto& [json, value] : flags) EXPECT_EQ(importBoolFromJson(sourceJson(json)), value) << json;

  EXPECT_EQ(importIdFromJson(sourceJson("42")), QStringLiteral("42"));
  // Blanks only decide whether an id is missing. One with other characters keeps its spaces, so "
  // a " is not trimmed.
  EXPECT_EQ(importIdFromJson(sourceJson("\" a \"")), QStringLiteral(" a "));
  for (const char* blank : {"null", "\"   \"", "\"\""}) {
    // A null or blank id is replaced by a new one of 24 characters, drawn at each read. Reading
    // the same value twice therefore gives two different ids, and a caller that needs a stable id
    // must keep the first.
    const QString first = importIdFromJson(sourceJson(blank));
    EXPECT_EQ(first.size(), 24) << blank;
    EXPECT_NE(first, importIdFromJson(sourceJson(blank))) << blank;
  }
}

// Seconds must still fit once they are turned into milliseconds: 9223372036854775807 is a valid
// qint64 but overflows when multiplied by 1000, so it is refused like 1e300. Seconds given as
// text, or an array in place of the object, are refused as well; the lenient number rules do not
// apply here.
TEST(SourceJsonValues, TimestampsRoundHalfAwayAndRefuseWhatNoDateHolds) {
  // Dereferences the result unchecked, so it may be used only on input that yields a timestamp.
  const auto millis = [](const char* json) { return importTimestampFromJson(sourceJson(json))->millisecondsSinceEpoch(); };
  // 1 second is 1000 ms and 1500000 ns is 1.5 ms, which rounds to 2 and makes 1002. One nanosecond
  // less rounds down to 1001. Below zero the half goes away from zero too, so -1000 and -1.5 make
  // -1002.
  EXPECT_EQ(millis(R"({"_seconds": 1, "_nanoseconds": 1500000})"), 1002);
  EXPECT_EQ(millis(R"({"_seconds": 1, "_nanoseconds": 1499999})"), 1001);
  EXPECT_EQ(millis(R"({"_seconds": -1, "_nanoseconds": -1500000})"), -1002);
  // A part that is absent or null counts as zero, and the other part still stands.
  EXPECT_EQ(millis(R"({"_seconds": 1})"), 1000);
  EXPECT_EQ(millis(R"({"_seconds": null, "_nanoseconds": 2000000})"), 2);
  // Null means no timestamp at all, while an empty object still gives one, in local time and not
  // in UTC.
  EXPECT_FALSE(importTimestampFromJson(sourceJson("null")));
  EXPECT_FALSE(importTimestampFromJson(sourceJson("{}"))->isUtc());
  // Each of these is read only for its throw, hence the casts to void.
  for (const char* bad : {R"({"_seconds": 1e300})", R"({"_seconds": 9223372036854775807})",
                          R"({"_seconds": 18446744073709551615})", R"({"_seconds": "1"})", "[]"})
    EXPECT_THROW((void)importTimestampFromJson(sourceJson(bad)), quelva::record::ReadFailure) << bad;
}

TEST(FoorwebRecords, ReadDefaultsKeepKeysAndWriteIsoTimes) {
  const FoorwebProduct bare = FoorwebProduct::fromJson(quelva::Json::parse(QByteArrayLiteral(
      R"({"name": "Robe", "sku": "R", "price": "2500", "image": "a.jpg", "gallery": [],
          "options": [{"title": "Couleur", "colorOption": [{"option": "Rouge"}]}]})")));
  // With no id in the reply the record draws one, of the same length as the id reader gives for a
  // blank.
  EXPECT_EQ(bare.id.size(), 24);
  EXPECT_TRUE(bare.offers.isEmpty());
  EXPECT_EQ(bare.review, 5);
  EXPECT_TRUE(bare.delevery);
  EXPECT_EQ(bare.show, QStringLiteral("0"));
  // The two colours differ when missing: that of an option falls back to the text "0", that of a
  // colorOption entry stays unset. Code that shows them has to tell these cases apart.
  EXPECT_EQ(bare.options.first().color, QStringLiteral("0"));
  EXPECT_FALSE(bare.options.first().colorOption.first().color);

  // The same fields with values that need converting: a numeric id becomes text, "12.9" is cut to
  // 12, and "FALSE" turns off a flag whose default is true. The review "abc" is present but no
  // number, and ends at 5 just as an absent one does.
  const FoorwebProduct full = FoorwebProduct::fromJson(quelva::Json::parse(QByteArrayLiteral(
      R"({"id": 1234, "name": "Robe", "sku": "R", "price": "2500", "image": "a.jpg", "gallery": ["b.jpg"],
          "short": "Courte", "category_id": "c1", "numbreOrders": "12.9", "review": "abc", "delevery": "FALSE",
          "offers": [{"title": "Duo", "price": 4500, "qty": "2", "deleveryoffre": true}],
          "timeStamp": {"_seconds": 1, "_nanoseconds": 1500000}})")));
  EXPECT_EQ(full.id, QStringLiteral("1234"));
  EXPECT_EQ(full.numbreOrders, 12);
  EXPECT_EQ(full.review, 5);
  EXPECT_FALSE(full.delevery);
  const quelva::Json written = full.toJson();
  // The time came as an object of seconds and nanoseconds and is written as text. It is parsed
  // back and compared in milliseconds, where 1 s and 1.5 ms round to 1002.
  EXPECT_EQ(quelva::DateTime::parse(QString::fromStdString(written.raw()["timeStamp"].get<std::string>()))
                .millisecondsSinceEpoch(),
            1002);
  // Keys must be written letter for letter as they were read. Respelling numbreOrders or
  // deleveryoffre on one side only would lose the value without an error.
  EXPECT_TRUE(written.raw().contains("numbreOrders"));
  EXPECT_TRUE(written.raw()["offers"][0].contains("deleveryoffre"));
  EXPECT_EQ(written.raw()["short"], "Courte");
  EXPECT_NE(full.toString().indexOf(QStringLiteral("category_id: c1")), -1);
  // The text form uses the JSON key, although short is a C++ keyword and cannot be the name of a
  // member.
  EXPECT_NE(full.toString().indexOf(QStringLiteral("short: Courte")), -1);
  const FoorwebProductColorOption red{QStringLiteral("Red"), QStringLiteral("#FF0000")};
  EXPECT_EQ(red.toString(), QStringLiteral("FoorwebProductColorOption(option: Red, color: #FF0000)"));

  // The product's price has to be text, so the number 2500 fails, whereas the offer above has a
  // numeric price. The other cases lack the image, hold a number in the gallery, or give the time
  // as text. A single bad entry fails the whole record.
  for (const char* bad : {R"({"name": "R", "sku": "R", "price": 2500, "image": "a", "gallery": []})",
                          R"({"name": "R", "sku": "R", "price": "1", "gallery": []})",
                          R"({"name": "R", "sku": "R", "price": "1", "image": "a", "gallery": [1]})",
                          R"({"name": "R", "sku": "R", "price": "1", "image": "a", "gallery": [], "timeStamp": "now"})"})
    EXPECT_THROW((void)FoorwebProduct::fromJson(quelva::Json::parse(QByteArray(bad))), quelva::TypeError) << bad;
}

TEST(StoreinoRecords, ReadDefaultsAndFailures) {
  // Mixes the lenient cases in one product: an id and numbers of the wrong kind, a null list, and
  // a second variant with nearly all its keys absent.
  const StoreinoProduct product = StoreinoProduct::fromJson(quelva::Json::parse(QByteArrayLiteral(
      R"({"_id": 17, "name": "Caftan", "price": {"salePrice": "1200.50"}, "quantity": {"instock": "7.9", "max": "x"},
          "seo": {"hide": "FALSE"}, "tags": null,
          "variants": [{"name": "M", "unavailable": "1", "option1": null}, {"name": "L"}]})")));
  EXPECT_EQ(product.id, QStringLiteral("17"));
  EXPECT_DOUBLE_EQ(product.price->salePrice, 1200.5);
  EXPECT_DOUBLE_EQ(product.price->comparePrice, 0);
  // A value that is present but unreadable gives 0, while an absent one takes the field's own
  // default. So max is 0 here but 10000 in the empty quantity further down, and the absent min is
  // 1.
  EXPECT_EQ(product.quantity->instock, 7);
  EXPECT_EQ(product.quantity->max, 0);  // present but no number
  EXPECT_EQ(product.quantity->min, 1);
  EXPECT_FALSE(product.seo->hide);
  EXPECT_TRUE(product.tags.isEmpty());
  EXPECT_TRUE(product.variants[0].unavailable);
  // An absent flag is false here, though the flag reader turns a null into true.
  EXPECT_FALSE(product.variants[1].unavailable);
  EXPECT_FALSE(product.variants[0].option1);
  // A variant without an image id gets a generated one, like a product without an id.
  EXPECT_EQ(product.variants[1].imageId.size(), 24);

  const StoreinoQuantity empty = StoreinoQuantity::fromJson(quelva::Json::object());
  // The member is printed as default_ because default is a C++ keyword; the JSON key keeps the
  // plain spelling, which the next check holds the writer to.
  EXPECT_EQ(empty.toString(), QStringLiteral("StoreinoQuantity(instock: 0, transporting: 0, unit: null, increment: 1, "
                                             "default_: 1, min: 1, max: 10000)"));
  EXPECT_EQ(empty.toJson().raw()["default"], 1);
  // Read twice, a product without an id is two products.
  const quelva::Json noId = quelva::Json::parse(QByteArrayLiteral(R"({"name": "A", "_id": "  "})"));
  EXPECT_NE(StoreinoProduct::fromJson(noId), StoreinoProduct::fromJson(noId));
  // A generated id, such as the variants' imageId, has to be written out, or the second read would
  // draw a new one and the products would differ.
  const StoreinoProduct again = StoreinoProduct::fromJson(product.toJson());
  EXPECT_EQ(again, product);
  // Equal records must hash alike, or QHash and QSet would fail to find them.
  EXPECT_EQ(qHash(again), qHash(product));

  // Leniency ends at the wrong kind: null tags are read as empty, but a number among them fails,
  // and option1 may be null but not text. An image or a collection that lacks a key it needs fails
  // the product around it.
  for (const char* bad : {R"({})", R"({"name": null})", R"({"name": "A", "tags": [1]})", R"({"name": "A", "images": {}})",
                          R"({"name": "A", "images": [{"title": "x"}]})", R"({"name": "A", "variants": [{"name": "M", "option1": "x"}]})",
                          R"({"name": "A", "slug": 5})", R"({"name": "A", "collections": [{"_id": "c"}]})"})
    EXPECT_THROW((void)StoreinoProduct::fromJson(quelva::Json::parse(QByteArray(bad))), quelva::TypeError) << bad;
}

TEST(LightfunnelsRecords, ReadDefaultsEqualityAndFailures) {
  // The base for the whole test, altered afterwards key by key. Numbers differ by field: the id
  // 12.9 is cut to 12, the price 12.9 keeps its fraction.
  const char* minimal =
      R"({"id": 12.9, "uid": "u", "title": "T", "slug": "s", "description": "", "price": 12.9, "product_type": "p"})";
  const LightfunnelsProduct product = LightfunnelsProduct::fromJson(quelva::Json::parse(QByteArray(minimal)));
  EXPECT_EQ(product.id, 12);
  EXPECT_EQ(product.price.toDouble(), 12.9);
  EXPECT_TRUE(product.options.isEmpty() && product.variants.isEmpty() && product.tags.isEmpty());
  EXPECT_EQ(product.sku, QString());
  EXPECT_FALSE(product.enable_custom_options);
  EXPECT_EQ(product.review_score, QStringLiteral("0"));
  EXPECT_EQ(product.review_count, QStringLiteral("0"));
  EXPECT_FALSE(product.order_bump || product.countdown || product.thumbnail || product.default_variant_id);

  quelva::Json richer = quelva::Json::parse(QByteArray(minimal));
  richer.raw()["order_bump"] = Raw{{"id", "ob"}};
  // Shipping entries may be of any kind and are held as they came, so the null counts as the third
  // entry and is not dropped.
  richer.raw()["shipping"] = Raw::parse(R"([1, "two", null])");
  richer.raw()["tags"] = Raw::parse(R"(["a", "b"])");
  richer.raw()["options"] = Raw::parse(R"([{"id": "o", "label": "Colour"}])");
  richer.raw()["variants_ids"] = Raw::parse("[1.5, 2]");
  const LightfunnelsProduct rich = LightfunnelsProduct::fromJson(richer);
  EXPECT_EQ(rich.order_bump->price.toDouble(), 0);
  EXPECT_FALSE(rich.order_bump->enabled);
  EXPECT_EQ(rich.shipping.size(), 3);
  EXPECT_TRUE(rich.shipping[2].isNull());
  EXPECT_EQ(rich.options[0].type, QString());
  // Each id in the list is cut like the product's own, so 1.5 becomes 1.
  EXPECT_EQ(rich.variants_ids, (QList<qint64>{1, 2}));
  // Two reads of one reply are equal, since the id is taken from the reply and nothing is drawn at
  // random.
  EXPECT_EQ(LightfunnelsProduct::fromJson(richer), rich);
  EXPECT_EQ(qHash(LightfunnelsProduct::fromJson(richer)), qHash(rich));
  EXPECT_EQ(LightfunnelsProduct::fromJson(rich.toJson()), rich);
  // The same tags in another order make another product, as equality compares lists by position.
  richer.raw()["tags"] = Raw::parse(R"(["b", "a"])");
  EXPECT_NE(LightfunnelsProduct::fromJson(richer), rich);

  const LightfunnelsVariantOption option{QStringLiteral("o1"), QStringLiteral("Colour"), QStringLiteral("Red")};
  EXPECT_EQ(option.toString(), QStringLiteral("LightfunnelsVariantOption(id: o1, label: Colour, value: Red)"));

  // Complete but for its picture, so that the picture is the only reason for the failure it is
  // used for.
  const char* variant = R"({"product_title": "T", "id": 1, "uid": "v", "price": 1, "product_id": 1,
                            "product_uid": "p", "title": "V", "product_type": "p"})";
  // A variant without its picture fails the whole product.
  const std::string noImage = std::string("[") + variant + "]";
  // Numbers given as text are refused here, in price as in variants_ids, though the Storeino
  // record accepts a price of "1200.50". The table keeps a pointer into noImage, so that string
  // must live until the loop ends.
  const std::pair<const char*, const char*> broken[] = {
      {"price", "\"12\""}, {"tags", "[1]"}, {"variants", "[1]"}, {"order_bump", "[]"},
      {"variants", noImage.c_str()}, {"uid", "null"}, {"variants_ids", "[\"1\"]"}};
  for (const auto& [key, value] : broken) {
    // The base is parsed anew for every case, so one broken key cannot cause the failure of the
    // next.
    quelva::Json object = quelva::Json::parse(QByteArray(minimal));
    object.raw()[key] = Raw::parse(value);
    EXPECT_THROW((void)LightfunnelsProduct::fromJson(object), quelva::TypeError) << key << " " << value;
  }
}

}  // namespace
}  // namespace ravureda
