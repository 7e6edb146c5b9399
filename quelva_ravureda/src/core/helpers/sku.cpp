/*
 * Draws a short random product code from the caller's generator.
 */
#include "quelva_ravureda/src/core/helpers/sku.h"

namespace ravureda {

QString skug(QRandomGenerator& random) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr int kLength = 8;
  QString sku = QStringLiteral("P-");
  for (int i = 0; i < kLength; ++i) {
    // sizeof counts the closing null, so 37 - 1 = 36 choices.
    sku += QLatin1Char(kAlphabet[random.bounded(static_cast<int>(sizeof(kAlphabet) - 1))]);
  }
  return sku;
}

}  // namespace ravureda
