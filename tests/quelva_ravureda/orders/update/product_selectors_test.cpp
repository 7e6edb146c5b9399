/*
 * Exercises the selection rules of the product pickers without a widget: the present choice and
 * one action go in, the next choice comes out. A variant choice is a list of option names, one for
 * each level of the nested variant, and add-on quantities are keyed by title. Colour option values
 * are turned into ARGB integers.
 */
#include "quelva_ravureda/src/orders/update/product_selectors.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Number;

// Each size has the same colours below it, so a colour can be carried from one size to another.
// "M" is there twice, at 0 and 2, to tell taps by index from matches by name.
quelva::ProductVariant sizes() {
  quelva::ProductVariant colour;
  colour.name = QStringLiteral("Colour");
  for (const char* name : {"Red", "Blue"}) {
    quelva::ProductVariantOption option;
    option.name = QString::fromLatin1(name);
    colour.options << option;
  }
  quelva::ProductVariant size;
  size.name = QStringLiteral("Size");
  for (const char* name : {"M", "L", "M"}) {
    quelva::ProductVariantOption option;
    option.name = QString::fromLatin1(name);
    option.child = colour;
    size.options << option;
  }
  return size;
}

TEST(ProductSelectorsTest, VariantTapsCarryTheDeeperChoiceAndTappingTheChosenOneClears) {
  const quelva::ProductVariant variant = sizes();
  const QStringList chosen{QStringLiteral("M"), QStringLiteral("Red")};
  EXPECT_EQ(variantPathAfterTap(variant, chosen, 1), (QStringList{QStringLiteral("L"), QStringLiteral("Red")}));
  EXPECT_EQ(variantPathAfterTap(variant, chosen, 0), QStringList{});
  // Of two options named alike only the first is the chosen one.
  EXPECT_EQ(variantPathAfterTap(variant, chosen, 2), chosen);
  // "XL" is no option, so nothing counts as chosen and the tap on 0 selects M where it cleared
  // before.
  EXPECT_EQ(variantPathAfterTap(variant, {QStringLiteral("XL"), QStringLiteral("Red")}, 0),
            (QStringList{QStringLiteral("M"), QStringLiteral("Red")}));
}

TEST(ProductSelectorsTest, AddonQuantitiesStayWithinMinAndMax) {
  quelva::ProductAddon box;
  box.title = QStringLiteral("Gift box");
  box.min = 2;
  box.max = 3;
  QMap<QString, Number> addons{{QStringLiteral("Card"), Number(1)}};
  // A quantity of 1 is raised to the minimum 2, and 5 is lowered to the maximum 3.
  EXPECT_EQ(addonsAfterQuantity(addons, box, 1).value(box.title), Number(2));
  EXPECT_EQ(addonsAfterQuantity(addons, box, 5).value(box.title), Number(3));
  addons.insert(box.title, Number(3));
  // Zero is not raised to the minimum; it removes the entry.
  const auto removed = addonsAfterQuantity(addons, box, 0);
  EXPECT_FALSE(removed.contains(box.title));
  EXPECT_TRUE(removed.contains(QStringLiteral("Card")));
}

TEST(ProductSelectorsTest, ColourOptionValues) {
  // 4294901760 is 0xFFFF0000 in decimal, too large for a signed 32-bit integer.
  EXPECT_EQ(variantOptionArgb(quelva::Json(qint64(4294901760))), 0xFFFF0000u);
  EXPECT_EQ(variantOptionArgb(quelva::Json(QStringLiteral("0xFFFF0000"))), 0xFFFF0000u);
  EXPECT_EQ(variantOptionArgb(quelva::Json(QStringLiteral("4294901760"))), 0xFFFF0000u);
  EXPECT_EQ(variantOptionArgb(quelva::Json(QStringLiteral("red"))), 0u);
}

}  // namespace
}  // namespace ravureda
