/*
 * Turns a variant option's JSON value list, which may mix plain strings and objects, into one list
 * of records, and defines the product records. The variant option record names this conversion as
 * the reader of its values.
 */
#include "quelva_ravureda/src/tools/import/models/you_can_product.h"

#include "quelva/core/format_error.h"
#include "quelva/core/record_codec.h"

namespace ravureda {

QList<YouCanProductVariantOptionValue> youCanConvertValues(const quelva::Json::Raw& values) {
  if (!values.is_array()) quelva::record::failKind(values, "an array");
  QList<YouCanProductVariantOptionValue> out;
  out.reserve(static_cast<qsizetype>(values.size()));
  // The first element of another kind throws, so the caller gets a complete list or none.
  for (const quelva::Json::Raw& element : values) {
    if (element.is_string()) {
      // "Red" becomes value Red with no preview.
      out.append(YouCanProductVariantOptionValue{QString::fromStdString(element.get<std::string>()), std::nullopt});
    } else if (element.is_object()) {
      out.append(YouCanProductVariantOptionValue::quelvaRead(element));
    } else {
      throw quelva::ArgumentError(QStringLiteral("Invalid JSON format for variant option value: ") +
                                  quelva::Json(element).dumpString());
    }
  }
  return out;
}

QUELVA_DEFINE_RECORD(YouCanProductMeta)
QUELVA_DEFINE_RECORD(YouCanProductImageVariations)
QUELVA_DEFINE_RECORD(YouCanProductImage)
QUELVA_DEFINE_RECORD(YouCanProductVariantOptionValue)
QUELVA_DEFINE_RECORD(YouCanProductVariantOption)
QUELVA_DEFINE_RECORD(YouCanProduct)

}  // namespace ravureda
