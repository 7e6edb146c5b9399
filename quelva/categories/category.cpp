/*
 * Emits the record code of the four category types, where record_codec.h is complete.
 */
#include "quelva/categories/category.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(EmbaddedCategory)
QUELVA_DEFINE_RECORD(Category)
QUELVA_DEFINE_RECORD(CategoryCreate)
QUELVA_DEFINE_RECORD(CategoryUpdate)

}  // namespace quelva
