#pragma once
// New SKUs for products and variants.

#include <QRandomGenerator>
#include <QString>

namespace ravureda {

// "P-" and 8 characters drawn independently from A-Z and 0-9. Not checked
// against existing products and not meant to be secret.
[[nodiscard]] QString skug(QRandomGenerator& random = *QRandomGenerator::global());

}  // namespace ravureda
