/*
 * Builds the lists of checks for the editor's main fields, with price and discount sharing one
 * amount rule that differs only in how an empty field counts.
 */
#include "quelva_ravureda/src/stores/views/product/product_editor_fields.h"

namespace ravureda {
namespace {

constexpr qsizetype kProductEditorTextLimit = 255;
constexpr double kProductEditorPriceLimit = 1000000;

QList<FieldCheck> productEditorAmountChecks(EmptyValues empty) {
  // Order decides the message: "abc" stops at the number check, 1000001 at the maximum and -1 at
  // the minimum.
  return {numericCheck(empty), maxCheck(kProductEditorPriceLimit, empty), minCheck(0, empty)};
}

}  // namespace

QList<FieldCheck> productNameChecks() { return {requiredCheck(), maxLengthCheck(kProductEditorTextLimit)}; }

QList<FieldCheck> productDescriptionChecks() { return {maxLengthCheck(kProductEditorTextLimit, EmptyValues::pass)}; }

QList<FieldCheck> productPriceChecks() { return productEditorAmountChecks(EmptyValues::fail); }

QList<FieldCheck> productDiscountChecks() { return productEditorAmountChecks(EmptyValues::pass); }

}  // namespace ravureda
