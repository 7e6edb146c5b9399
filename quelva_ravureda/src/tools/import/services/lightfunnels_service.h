#pragma once
// Fetches one Lightfunnels product by its address through the platform's
// import action (the app never contacts the shop), and turns it into a
// product of the store.
#include "quelva_ravureda/src/tools/import/models/lightfunnels_product.h"

#include <QCoro/QCoroTask>

namespace quelva {
class Actions;
struct ProductCreate;
struct ProductOffer;
struct ProductVariant;
}  // namespace quelva

namespace ravureda {

class LightfunnelsService {
 public:
  explicit LightfunnelsService(quelva::Actions& actions) : actions_(actions) {}

  // Trimmed, and one trailing "/" dropped.
  [[nodiscard]] static QString extractProductUrl(const QString& text);

  // Every failure, of the request or of the reading, becomes one
  // LocalizedFailure "Failed to fetch product: " and the cause's text.
  QCoro::Task<LightfunnelsProduct> fetchProductByUrl(QString url);

 private:
  quelva::Actions& actions_;
};

// Whether a value names a colour: one of the known colour words anywhere in
// it, or "#" and 6 or 8 hexadecimal places.
[[nodiscard]] bool lightfunnelsIsColorValue(const QString& value);
// The ARGB value of a colour name: the exact name, else the first name of the
// table that the value holds.
[[nodiscard]] std::optional<qint64> lightfunnelsColorNameValue(const QString& value);
// The colour of `value` from the option's "options_types" (channels clamped
// to 0-255), else from its name.
[[nodiscard]] std::optional<qint64> lightfunnelsColorValue(const LightfunnelsProductOption& option,
                                                          const QString& value);

[[nodiscard]] std::optional<quelva::ProductVariant> lightfunnelsVariant(const LightfunnelsProduct& product);
[[nodiscard]] QList<quelva::ProductOffer> lightfunnelsOffers(const LightfunnelsProduct& product);
[[nodiscard]] quelva::ProductCreate lightfunnelsProductCreate(const LightfunnelsProduct& product,
                                                             const QString& storeId);

}  // namespace ravureda
