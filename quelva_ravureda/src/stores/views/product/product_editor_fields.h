#pragma once
// The checks of the editor's main fields, as the form shows them under each
// field and runs them all at a save. The first failing check of a field wins.

#include "quelva_ravureda/src/core/helpers/validators.h"

#include <QList>

namespace ravureda {

// Required, at most 255 characters.
[[nodiscard]] QList<FieldCheck> productNameChecks();
// Empty allowed, at most 255 characters (only text set from outside the
// typing, a read product or an AI result, can be longer: typing stops there).
[[nodiscard]] QList<FieldCheck> productDescriptionChecks();
// Required, a number, 0 to 1000000.
[[nodiscard]] QList<FieldCheck> productPriceChecks();
// As the price, with an empty field allowed.
[[nodiscard]] QList<FieldCheck> productDiscountChecks();

}  // namespace ravureda
