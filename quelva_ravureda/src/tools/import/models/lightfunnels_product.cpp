/*
 * Reads the whole numbers of a Lightfunnels product and supplies the definitions of its records.
 * The optional and list readers both hand their values to lightfunnelsInteger, so one rule decides
 * what counts as an integer. Failures travel as exceptions up to whoever reads the record.
 */
#include "quelva_ravureda/src/tools/import/models/lightfunnels_product.h"

#include "quelva/core/record_codec.h"

#include <cmath>
#include <limits>

namespace ravureda {

qint64 lightfunnelsInteger(const quelva::Json::Raw& value) {
  // Tested before is_number_integer, which is true for unsigned values too: 9223372036854775808 is
  // clamped to 9223372036854775807 here instead of wrapping to a negative.
  if (value.is_number_unsigned()) {
    const auto whole = value.get<quint64>();
    return whole > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(whole);
  }
  if (value.is_number_integer()) return value.get<qint64>();
  if (!value.is_number_float()) quelva::record::failKind(value, "a number");
  return quelva::Number(value.get<double>()).toInt();
}

std::optional<qint64> lightfunnelsOptionalInteger(const quelva::Json::Raw& value) {
  if (value.is_null()) return std::nullopt;
  return lightfunnelsInteger(value);
}

QList<qint64> lightfunnelsIntegers(const quelva::Json::Raw& value) {
  if (!value.is_array()) quelva::record::failKind(value, "an array");
  QList<qint64> out;
  out.reserve(static_cast<qsizetype>(value.size()));
  qsizetype index = 0;
  for (const quelva::Json::Raw& element : value) {
    try {
      out.append(lightfunnelsInteger(element));
    } catch (quelva::record::ReadFailure& failure) {
      // Puts the element's position in front of the failure's path, so [4, "x"] is reported at
      // index 1. The caught object is changed by reference and rethrown; no partial list is
      // returned.
      failure.path = quelva::record::joinPath(quelva::record::indexSegment(index), failure.path);
      throw;
    }
    ++index;
  }
  return out;
}

QUELVA_DEFINE_RECORD(LightfunnelsProductOption)
QUELVA_DEFINE_RECORD(LightfunnelsVariantOption)
QUELVA_DEFINE_RECORD(LightfunnelsVariant)
QUELVA_DEFINE_RECORD(LightfunnelsImage)
QUELVA_DEFINE_RECORD(LightfunnelsPriceBundle)
QUELVA_DEFINE_RECORD(LightfunnelsOrderBump)
QUELVA_DEFINE_RECORD(LightfunnelsCountdown)
QUELVA_DEFINE_RECORD(LightfunnelsFaq)
QUELVA_DEFINE_RECORD(LightfunnelsCustomOptionValue)
QUELVA_DEFINE_RECORD(LightfunnelsCustomOption)
QUELVA_DEFINE_RECORD(LightfunnelsTestimonial)
QUELVA_DEFINE_RECORD(LightfunnelsFeature)
QUELVA_DEFINE_RECORD(LightfunnelsReview)
QUELVA_DEFINE_RECORD(LightfunnelsProduct)

}  // namespace ravureda
