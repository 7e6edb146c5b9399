/*
 * Exercises the functions behind the product variants wizard: how text such as "Red|#FF0000"
 * becomes a name and a value, how a list of attributes becomes a tree of variant levels, and how
 * that tree is read back, edited and rebuilt. Table-driven suites pin the text rules first,
 * because the tree tests lean on them for their expected values. The rebuild tests feed an earlier
 * tree back into buildVariantFromAttributes and check what survives on matching paths. Nothing is
 * shared between tests; each makes its own data, and the tests that look at SKUs pass in their own
 * seeded generator.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Number;
using quelva::ProductVariant;
using quelva::ProductVariantOption;
using quelva::VariantOptionType;

// One text and the colour it must give. The number is ARGB with alpha in the top byte, so
// 0x80FF0000 is red at about half opacity. An empty argb means that the text must be refused.
struct VariantsColorRow {
  const char* name;
  const char* text;
  std::optional<quint32> argb;
};

class VariantsColorRuleTest : public ::testing::TestWithParam<VariantsColorRow> {};

// Sends the same row through colorValueToInt and parseColor, so the two cannot drift apart in what
// they accept or in the number they give.
TEST_P(VariantsColorRuleTest, ReadsTheColourText) {
  const QString text = QString::fromUtf8(GetParam().text);
  EXPECT_EQ(colorValueToInt(text), GetParam().argb);
  const std::optional<QColor> color = parseColor(text);
  // This has to stop the test on a mismatch: the next line looks only at color before it
  // dereferences argb too, which would be empty if parseColor accepted a text that the row
  // refuses.
  ASSERT_EQ(color.has_value(), GetParam().argb.has_value());
  if (color) { EXPECT_EQ(color->rgba(), *GetParam().argb); }
}

// 4294901760 is 0xFFFF0000 in decimal, so the first six rows are six spellings of one opaque red;
// six hex digits get alpha FF. The decimal reading of 12345678 is 0x00BC614E, whose alpha is 0.
// 4294967296 is one above the largest 32-bit value and must be refused, as must -1, instead of
// wrapping round. The row names become test names, so gtest needs them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, VariantsColorRuleTest,
    ::testing::Values(VariantsColorRow{"Decimal", "4294901760", 0xFFFF0000u},
                      VariantsColorRow{"DecimalWithBlanks", "  4294901760 \t", 0xFFFF0000u},
                      VariantsColorRow{"DecimalWithPlus", "+4294901760", 0xFFFF0000u},
                      VariantsColorRow{"HexAfter0x", "0xFFFF0000", 0xFFFF0000u},
                      VariantsColorRow{"HashSixDigits", "#FF0000", 0xFFFF0000u},
                      VariantsColorRow{"SixDigits", "FF0000", 0xFFFF0000u},
                      VariantsColorRow{"EightDigitsHalfTransparent", "80FF0000", 0x80FF0000u},
                      // Digits alone are read as a decimal number first.
                      VariantsColorRow{"EightDecimalDigitsAreDecimal", "12345678", 12345678u},
                      VariantsColorRow{"Negative", "-1", std::nullopt},
                      VariantsColorRow{"AboveFFFFFFFF", "4294967296", std::nullopt},
                      VariantsColorRow{"Name", "red", std::nullopt},
                      VariantsColorRow{"HashThreeDigits", "#F00", std::nullopt},
                      VariantsColorRow{"SixNonHex", "GGGGGG", std::nullopt},
                      VariantsColorRow{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// valueJson holds the dumped JSON and not the bare value, so a row also fixes the JSON type: "b"
// in quotes is a string, 2164195328 without quotes is a number.
struct VariantsParseRow {
  const char* name;
  VariantOptionType type;
  const char* text;
  const char* optionName;
  const char* valueJson;
};

class VariantsParseValueTest : public ::testing::TestWithParam<VariantsParseRow> {};

// The part before the first "|" is expected as the name and the part after it as the value. A text
// with no "|" serves as both.
TEST_P(VariantsParseValueTest, GivesNameAndValue) {
  const AttributeOptionValue parsed = parseAttributeValue(GetParam().type, QString::fromUtf8(GetParam().text));
  EXPECT_EQ(parsed.name, QString::fromUtf8(GetParam().optionName));
  EXPECT_EQ(parsed.value.dumpString(), QString::fromUtf8(GetParam().valueJson));
}

// 2164195328 is 0x80FF0000, so a readable colour is stored as a number whether or not it is
// written with 0x. A colour that cannot be read, such as "red" or "-1", keeps its text instead of
// failing. Blanks are kept as well: a payload of one blank stays one blank, and " S " is not
// trimmed in the name or in the value.
INSTANTIATE_TEST_SUITE_P(
    Rows, VariantsParseValueTest,
    ::testing::Values(VariantsParseRow{"ThirdPartDropped", VariantOptionType::text, "a|b|c", "a", R"("b")"},
                      VariantsParseRow{"ColourNameStaysText", VariantOptionType::color, "Red|red", "Red", R"("red")"},
                      VariantsParseRow{"ColourEightDigits", VariantOptionType::color, "Red|80FF0000", "Red",
                                       "2164195328"},
                      VariantsParseRow{"ColourHexAfter0x", VariantOptionType::color, "Red|0x80FF0000", "Red",
                                       "2164195328"},
                      VariantsParseRow{"ColourNegativeStaysText", VariantOptionType::color, "Red|-1", "Red",
                                       R"("-1")"},
                      VariantsParseRow{"ColourBlankPayloadKept", VariantOptionType::color, "Red| ", "Red", R"(" ")"},
                      VariantsParseRow{"BareImageName", VariantOptionType::image, "Front", "Front", R"("Front")"},
                      VariantsParseRow{"BareNameUntrimmed", VariantOptionType::text, " S ", " S ", R"(" S ")"}),
    [](const auto& info) { return std::string(info.param.name); });

struct VariantsUrlRow {
  const char* name;
  const char* text;
  bool passes;
};

class VariantsLooksLikeUrlTest : public ::testing::TestWithParam<VariantsUrlRow> {};

TEST_P(VariantsLooksLikeUrlTest, Decides) {
  EXPECT_EQ(looksLikeUrl(QString::fromUtf8(GetParam().text)), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(Rows, VariantsLooksLikeUrlTest,
                         ::testing::Values(VariantsUrlRow{"RootPath", "/media/a", true},
                                           VariantsUrlRow{"FileName", "a.png", true},
                                           VariantsUrlRow{"ShortHttp", "http://", true},
                                           VariantsUrlRow{"FourCharacters", "a.pn", false},
                                           VariantsUrlRow{"NoDot", "image", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Spells one colour with "#" and one without, so that trees built from it cover both forms. The
// closing false ends up as the required flag of the level.
VariantAttribute variantsColourAttribute() {
  return {QStringLiteral("Colour"), VariantOptionType::color,
          {QStringLiteral("Red|#FF0000"), QStringLiteral("Blue|0000FF")}, false};
}
// Bare names, so each size is expected to have its own name as its value.
VariantAttribute variantsSizeAttribute() {
  return {QStringLiteral("Size"), VariantOptionType::text,
          {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}, false};
}

// Returns a reference into the given level, so the level has to outlive the result; the callers
// pass parts of named local trees. An unknown name throws, which gtest reports as a failed test,
// so no check can run against a wrong option.
const ProductVariantOption& variantsOptionNamed(const ProductVariant& level, const QString& name) {
  for (const ProductVariantOption& option : level.options)
    if (option.name == name) return option;
  throw std::runtime_error("no such option");
}

TEST(VariantsBuildTree, ColourTimesSizeGivesItsOwnBranchPerOption) {
  // A fixed seed makes the random part of the SKUs the same on each run.
  QRandomGenerator random(7);
  // nullopt means that there is no earlier tree to keep anything from. The first attribute becomes
  // the root level, and the second is repeated below each of its options.
  const std::optional<ProductVariant> tree =
      buildVariantFromAttributes({variantsColourAttribute(), variantsSizeAttribute()}, std::nullopt, random);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->name, u"Colour");
  EXPECT_EQ(tree->view, quelva::ProductVariantView::chips);
  EXPECT_FALSE(tree->required);
  ASSERT_EQ(tree->options.size(), 2);
  // The cast to qint64 matters: 0xFFFF0000 does not fit a signed 32-bit integer, and the expected
  // JSON is the positive number 4294901760.
  EXPECT_EQ(tree->options[0].value, quelva::Json(qint64{0xFFFF0000}));
  EXPECT_EQ(tree->options[1].value, quelva::Json(qint64{0xFF0000FF}));
  // Holds the SKUs of the colours and of the leaves together. Two colours plus 2 x 3 sizes make 8,
  // and a repeated SKU would collapse in the set and lower the count.
  QSet<QString> skus;
  for (const ProductVariantOption& colour : tree->options) {
    EXPECT_EQ(colour.type, VariantOptionType::color);
    ASSERT_TRUE(colour.sku);
    skus.insert(*colour.sku);
    ASSERT_TRUE(colour.child);
    EXPECT_EQ(colour.child->name, u"Size");
    ASSERT_EQ(colour.child->options.size(), 3);
    for (const ProductVariantOption& size : colour.child->options) {
      EXPECT_EQ(size.value, quelva::Json(size.name));
      // Tests for presence and not for zero: a new leaf has no price, discount, stock or sold
      // count at all.
      EXPECT_FALSE(size.price || size.discount || size.stock || size.sold);
      EXPECT_FALSE(size.child);
      ASSERT_TRUE(size.sku);
      EXPECT_TRUE(size.sku->startsWith(u"P-"));
      // The prefix "P-" and eight more characters.
      EXPECT_EQ(size.sku->size(), 10);
      skus.insert(*size.sku);
    }
  }
  EXPECT_EQ(skus.size(), 8) << "two colours and six leaves, each with its own SKU";
  // With no attributes there is no tree, even when an earlier one is handed in.
  EXPECT_FALSE(buildVariantFromAttributes({}, tree, random));
}

// A path is the chain of option names from the root, such as Red then M. Settings made on a path
// must come through a rebuild as long as the attributes still produce that path.
TEST(VariantsBuildTree, RebuildKeepsWhatWasSetOnSurvivingPaths) {
  QRandomGenerator random(11);
  QList<VariantAttribute> attributes{variantsColourAttribute(), variantsSizeAttribute()};
  ProductVariant tree = *buildVariantFromAttributes(attributes, std::nullopt, random);
  // The merchant prices Red / M, hides Blue and lists the sizes under Red.
  ProductVariant redSizes = *tree.options[0].child;
  // redSizes is a copy of the level under Red, so these edits reach the tree only when it is
  // assigned back below. Index 1 is M, since the sizes run S, M, L.
  redSizes.view = quelva::ProductVariantView::list;
  redSizes.options[1].price = Number(1500);
  redSizes.options[1].stock = Number(4);
  tree.options[0].child = redSizes;
  tree.options[1].hidden = true;
  // Both SKUs are noted before any rebuild, to compare with later.
  const QString redMSku = *redSizes.options[1].sku;
  const QString blueSku = *tree.options[1].sku;

  // What another client stored on a level or an option stays on its path.
  quelva::Json::Raw raw = tree.toJson().raw();
  raw["webExtra"] = "level";
  raw["options"][0]["webBadge"] = "new";
  raw["options"][0]["child"]["options"][1]["webPhoto"] = "m.webp";
  // The extra keys make a full round here: fromJson, a rebuild from the same attributes, and
  // toJson. They have to come out on the level, on Red and on Red / M, where they were put.
  quelva::Json::Raw rebuilt =
      buildVariantFromAttributes(attributes, ProductVariant::fromJson(quelva::Json(raw)), random)->toJson().raw();
  EXPECT_EQ(rebuilt.value("webExtra", ""), "level");
  EXPECT_EQ(rebuilt["options"][0].value("webBadge", ""), "new");
  EXPECT_EQ(rebuilt["options"][0]["child"]["options"][1].value("webPhoto", ""), "m.webp");

  // From here on the rebuild starts from tree again and not from the JSON round above. The new
  // size adds two paths, Red / XL and Blue / XL, and leaves the six others in place.
  attributes[1].values.append(QStringLiteral("XL"));
  const ProductVariant grown = *buildVariantFromAttributes(attributes, tree, random);
  // Points into grown, which therefore has to stay alive until the last check that uses it.
  const ProductVariant& grownRed = *variantsOptionNamed(grown, QStringLiteral("Red")).child;
  EXPECT_EQ(grownRed.view, quelva::ProductVariantView::list);
  const ProductVariantOption& redM = variantsOptionNamed(grownRed, QStringLiteral("M"));
  EXPECT_EQ(redM.price, Number(1500));
  EXPECT_EQ(redM.stock, Number(4));
  EXPECT_EQ(redM.sku, redMSku);
  EXPECT_TRUE(variantsOptionNamed(grown, QStringLiteral("Blue")).hidden);
  EXPECT_EQ(variantsOptionNamed(grown, QStringLiteral("Blue")).sku, blueSku);
  // Blue / M has the same leaf name as Red / M. Matching on that name alone would copy the 1500
  // over.
  const ProductVariantOption& blueM =
      variantsOptionNamed(*variantsOptionNamed(grown, QStringLiteral("Blue")).child, QStringLiteral("M"));
  EXPECT_FALSE(blueM.price) << "Red's price does not leak to Blue";
  // A path that is new in this rebuild has nothing to take over, so it needs a fresh SKU.
  const ProductVariantOption& redXl = variantsOptionNamed(grownRed, QStringLiteral("XL"));
  ASSERT_TRUE(redXl.sku);
  EXPECT_NE(redXl.sku, redMSku);

  // Removing M drops its two paths and nothing else.
  attributes[1].values.removeAll(QStringLiteral("M"));
  // Built from grown and not from tree, because only grown knows the SKU of Red / XL that the last
  // check expects to find again.
  const ProductVariant shrunk = *buildVariantFromAttributes(attributes, grown, random);
  for (const ProductVariantOption& colour : shrunk.options) {
    QStringList names;
    for (const ProductVariantOption& size : colour.child->options) names.append(size.name);
    // The order counts too: taking M out must leave the others in the order in which the attribute
    // lists them.
    EXPECT_EQ(names, (QStringList{"S", "L", "XL"}));
  }
  EXPECT_EQ(variantsOptionNamed(*shrunk.options[0].child, QStringLiteral("XL")).sku, redXl.sku);
}

// Goes from a hand-made tree to attributes and back to a tree, to show what the attribute text
// carries and what it loses.
TEST(VariantsReadTree, ReadsAttributesBackFromATree) {
  ProductVariant sizes;
  sizes.name = QStringLiteral("Size");
  ProductVariantOption small;
  small.name = QStringLiteral("S");
  // Differs from the name on purpose. A text option is read back as its bare name, so "small" is
  // gone from the attribute, and the rebuilt option below has "S" as its value.
  small.value = quelva::Json(QStringLiteral("small"));
  sizes.options = {small};

  ProductVariant root;
  root.name = QStringLiteral("Finish");
  root.required = true;
  ProductVariantOption matte;  // no child: the second option's child is read
  matte.name = QStringLiteral("Matte");
  matte.type = VariantOptionType::color;
  matte.value = quelva::Json(qint64{4294901760});
  ProductVariantOption gloss;
  gloss.name = QStringLiteral("Gloss");
  gloss.type = VariantOptionType::image;
  gloss.value = quelva::Json(QString());
  gloss.child = sizes;
  root.options = {matte, gloss};

  const QList<VariantAttribute> attributes = loadAttributesRecursively(root);
  ASSERT_EQ(attributes.size(), 2);
  // A colour option is written as name, "|" and decimal number. The level holds one colour and one
  // image option, so there is no single type to report and text is used.
  EXPECT_EQ(attributes[0], (VariantAttribute{QStringLiteral("Finish"), VariantOptionType::text,
                                             {QStringLiteral("Matte|4294901760"), QStringLiteral("Gloss")}, true}))
      << "mixed types read as text; an empty image value gives the bare name";
  EXPECT_EQ(attributes[1], (VariantAttribute{QStringLiteral("Size"), VariantOptionType::text, {QStringLiteral("S")},
                                             false}));
  const ProductVariant rebuilt = *buildVariantFromAttributes(attributes, std::nullopt);
  EXPECT_EQ(rebuilt.options[1].child->options[0].value, quelva::Json(QStringLiteral("S")));
  // A level without options gives an empty list, not one attribute with no values.
  EXPECT_TRUE(loadAttributesRecursively(ProductVariant{}).isEmpty());
}

TEST(VariantsMoves, CountTheDropInTheListBeforeTheMove) {
  QStringList letters{"A", "B", "C", "D"};
  // The target index counts with the moved entry still in its place. Dropping A at 3 means before
  // D, and once A is taken out that slot is index 2, which gives B, C, A, D.
  moveReorderedEntry(letters, 0, 3);
  EXPECT_EQ(letters, (QStringList{"B", "C", "A", "D"}));
  // Moving towards the front needs no such shift, since removing the entry does not move the slots
  // before it.
  moveReorderedEntry(letters, 2, 0);
  EXPECT_EQ(letters, (QStringList{"A", "B", "C", "D"}));
  QStringList values{"v0", "v1", "v2"};
  moveReorderedEntry(values, 0, 2);
  EXPECT_EQ(values, (QStringList{"v1", "v0", "v2"}));
}

TEST(VariantsPanelValues, OpenAndSaveByTheValueTextRules) {
  // The second field holds the colour text and the third the image; the one that does not belong
  // to the type stays empty.
  EXPECT_EQ(variantValueFromText(VariantOptionType::image, QStringLiteral("Front|/a.png")),
            (VariantValue{QStringLiteral("Front"), std::nullopt, QStringLiteral("/a.png")}));
  // With no "|" the name also fills the colour field, even though "Red" cannot be read as a
  // colour.
  EXPECT_EQ(variantValueFromText(VariantOptionType::color, QStringLiteral("Red")),
            (VariantValue{QStringLiteral("Red"), QStringLiteral("Red"), std::nullopt}));
  // Under the text type the panel keeps the whole entry, unlike parseAttributeValue, which splits
  // a text value at "|".
  EXPECT_EQ(variantValueFromText(VariantOptionType::text, QStringLiteral("a|b")).text, u"a|b");
  // "Red" gives no colour, so the picker has to open on its fallback, 0xFF2196F3.
  EXPECT_EQ(valuePickerStartColor(variantValueFromText(VariantOptionType::color, QStringLiteral("Red"))).rgba(),
            0xFF2196F3u);

  // A picture chosen under the image type survives a switch to text.
  const VariantValue front{QStringLiteral("Front"), std::nullopt, QStringLiteral("/a.png")};
  const std::optional<VariantAttribute> saved =
      attributeFromPanel(QStringLiteral("  Side "), VariantOptionType::text, {front, {}}, true);
  ASSERT_TRUE(saved);
  // The name is trimmed, and the empty second value is kept as an empty entry, so the list still
  // has two.
  EXPECT_EQ(*saved, (VariantAttribute{QStringLiteral("Side"), VariantOptionType::text,
                                      {QStringLiteral("Front|/a.png"), QString()}, true}));
  // A blank name or an empty list of values gives no attribute at all, not a half-filled one.
  EXPECT_FALSE(attributeFromPanel(QStringLiteral("   "), VariantOptionType::text, {front}, false));
  EXPECT_FALSE(attributeFromPanel(QStringLiteral("Side"), VariantOptionType::text, {}, false));
  EXPECT_EQ(front.copyWith(std::nullopt, std::nullopt, std::nullopt), front) << "none clears nothing";
}

struct VariantsUntouchedRow {
  const char* name;
  VariantOptionType type;
  const char* valueJson;  // empty: no value
  const char* savedJson;
};

class VariantsOptionSaveTest : public ::testing::TestWithParam<VariantsUntouchedRow> {};

// The draft goes straight back to saveOptionSettings without an edit, so whatever differs
// afterwards comes from opening and saving alone. Blanks round the name and SKU go; price, sold
// count and mustSelectChild stay as they were.
TEST_P(VariantsOptionSaveTest, UntouchedOptionOnlyNormalises) {
  ProductVariantOption shown;
  shown.name = QStringLiteral(" Red ");
  shown.type = GetParam().type;
  if (*GetParam().valueJson) shown.value = quelva::Json::parse(QByteArray(GetParam().valueJson));
  shown.sku = QStringLiteral(" P-AB12CD34 ");
  shown.price = Number(1500);
  shown.sold = Number(3);
  shown.mustSelectChild = true;
  const ProductVariantOption saved = saveOptionSettings(shown, optionSettingsDraftFrom(shown));
  EXPECT_EQ(saved.value.dumpString(), QString::fromUtf8(GetParam().savedJson));
  EXPECT_EQ(saved.name, u"Red");
  EXPECT_EQ(saved.sku, u"P-AB12CD34");
  EXPECT_EQ(saved.price, Number(1500));
  EXPECT_EQ(saved.sold, Number(3));
  EXPECT_TRUE(saved.mustSelectChild);
}

// The type decides what happens to the value. Text is trimmed, and the number 12 turns into the
// string "12". An image keeps its leading blank. A colour given as decimal text turns into a
// number, while "#FF0000" stays a string although parseColor can read it.
INSTANTIATE_TEST_SUITE_P(
    Rows, VariantsOptionSaveTest,
    ::testing::Values(VariantsUntouchedRow{"TextTrimmed", VariantOptionType::text, R"(" small ")", R"("small")"},
                      VariantsUntouchedRow{"TextFromNumber", VariantOptionType::text, "12", R"("12")"},
                      VariantsUntouchedRow{"ImageTextForm", VariantOptionType::image, R"(" /a.png")", R"(" /a.png")"},
                      VariantsUntouchedRow{"ColourInteger", VariantOptionType::color, "4294901760", "4294901760"},
                      VariantsUntouchedRow{"ColourNumberAsText", VariantOptionType::color, R"("4294901760")",
                                           "4294901760"},
                      VariantsUntouchedRow{"ColourHashStaysText", VariantOptionType::color, R"("#FF0000")",
                                           R"("#FF0000")"},
                      VariantsUntouchedRow{"MissingValue", VariantOptionType::color, "", R"("")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariantsOptionSettings, EditsThroughTheDraft) {
  ProductVariantOption shown;
  shown.name = QStringLiteral("Red");
  shown.value = quelva::Json(QStringLiteral("Red"));
  shown.sku = QStringLiteral("P-AB12CD34");
  shown.price = Number(10);

  // Blue does not look like a URL: the image URL still holds the opening value.
  OptionSettingsDraft draft = optionSettingsDraftFrom(shown);
  draft.valueText = QStringLiteral("Blue");
  switchOptionType(draft, VariantOptionType::image);
  EXPECT_EQ(saveOptionSettings(shown, draft).value, quelva::Json(QStringLiteral("Red")));

  // A colour written with "#" stays a text.
  draft = optionSettingsDraftFrom(shown);
  // The draft was taken afresh from shown, so the image switch above has no effect here.
  draft.valueText = QStringLiteral("#00FF00");
  switchOptionType(draft, VariantOptionType::color);
  // Switching to colour carries the typed text over into colorValue. It can be dereferenced
  // directly because "#" with six hex digits is a form that parseColor reads.
  EXPECT_EQ(parseColor(draft.colorValue)->rgba(), 0xFF00FF00u);
  EXPECT_EQ(saveOptionSettings(shown, draft).value, quelva::Json(QStringLiteral("#00FF00")));

  // What is typed into the colour field is what Save stores.
  draft = optionSettingsDraftFrom(shown);
  switchOptionType(draft, VariantOptionType::color);
  // 4278255360 is 0xFF00FF00, opaque green.
  typeColorValue(draft, QStringLiteral("4278255360"));
  EXPECT_EQ(saveOptionSettings(shown, draft).value, quelva::Json(qint64{4278255360}));

  // The picker's green, and its answer on Cancel over an unreadable colour.
  pickOptionColor(draft, QColor::fromRgba(0xFF00FF00));
  // Continues with the draft from the step above, which is already of the colour type. A pick
  // replaces the text as well, in decimal, so the field and the saved value agree.
  EXPECT_EQ(draft.valueText, u"4278255360");
  EXPECT_EQ(saveOptionSettings(shown, draft).value, quelva::Json(qint64{4278255360}));
  // parseColor refuses "red", so value_or supplies the default picker colour. Its 0xFF2196F3 is
  // the 4280391411 expected next.
  pickOptionColor(draft, parseColor(QStringLiteral("red")).value_or(variantsDefaultPickerColor()));
  EXPECT_EQ(draft.valueText, u"4280391411");

  draft = optionSettingsDraftFrom(shown);
  // Blank fields do not share one rule. An empty name or SKU falls back to what the option had,
  // but a price that cannot be read is cleared and does not return to the old 10.
  draft.name = QStringLiteral("   ");
  draft.sku = QString();
  draft.price = QStringLiteral("12,5");
  draft.quantity = QStringLiteral(" 7 ");
  draft.discount = QStringLiteral("2.5");
  const ProductVariantOption saved = saveOptionSettings(shown, draft);
  EXPECT_EQ(saved.name, u"Red");
  EXPECT_EQ(saved.sku, u"P-AB12CD34");
  EXPECT_FALSE(saved.price) << "a comma is no decimal point";
  EXPECT_EQ(saved.stock, Number(7));
  // Tells the integer 7 from a floating-point 7, which would change how the number is stored.
  EXPECT_TRUE(saved.stock->isInteger());
  EXPECT_EQ(saved.discount, Number(2.5));
}

TEST(VariantsTreeEdits, PriceFieldAndSettings) {
  ProductVariantOption option = newVariantOption(QStringLiteral("New"));
  // A new option starts with an empty value, unlike one built from a bare attribute name, which
  // has its name as value.
  EXPECT_EQ(option.value, quelva::Json(QString()));
  EXPECT_EQ(optionWithPriceText(option, QStringLiteral("12")).price, Number(12));
  // Text that is no number removes the price, and a price that is not set shows as an empty field.
  EXPECT_FALSE(optionWithPriceText(option, QStringLiteral("abc")).price);
  EXPECT_EQ(optionPriceText(optionWithPriceText(option, QStringLiteral("abc")).price), QString());

  ProductVariant level;
  level.name = QStringLiteral("Size");
  level.options = {option};
  // A blank name keeps the old one, so a level cannot lose its name here; any other name is
  // trimmed. The options pass through unchanged.
  const ProductVariant saved =
      variantSettingsResult(level, QStringLiteral("   "), quelva::ProductVariantView::dropdown, true);
  EXPECT_EQ(saved.name, u"Size");
  EXPECT_EQ(saved.options, level.options);
  EXPECT_EQ(variantSettingsResult(level, QStringLiteral(" Taille "), level.view, false).name, u"Taille");
}

}  // namespace
}  // namespace ravureda
