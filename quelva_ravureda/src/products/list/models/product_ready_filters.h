#pragma once
// The fourteen ready-made filters of the products screen: saved filters the
// screen puts into the merchant's list whenever one is missing. Their stored
// names are Arabic in every language; shownSavedFilterName gives the one
// shown. Once in the list they are ordinary saved filters: the merchant may
// edit or remove them, and the stored copy (with the date bound of the day it
// was added) is the one used from then on.

#include "quelva_ravureda/src/core/resource/saved_filter.h"

#include <QList>

namespace ravureda {

class ProductReadyFilters {
 public:
  // Made anew at each call: the date bounds are those of the call, read
  // from the process clock in local time.
  [[nodiscard]] static QList<SavedFilter> getAll();

  [[nodiscard]] static SavedFilter publishedProducts();
  [[nodiscard]] static SavedFilter draftProducts();
  [[nodiscard]] static SavedFilter outOfStockProducts();
  [[nodiscard]] static SavedFilter lowStockProducts();
  [[nodiscard]] static SavedFilter inStockProducts();
  [[nodiscard]] static SavedFilter bestSellers();
  [[nodiscard]] static SavedFilter recentlyAdded();
  [[nodiscard]] static SavedFilter recentlyUpdated();
  [[nodiscard]] static SavedFilter productsWithMedia();
  [[nodiscard]] static SavedFilter productsWithVariants();
  [[nodiscard]] static SavedFilter physicalProducts();
  [[nodiscard]] static SavedFilter digitalProducts();
  [[nodiscard]] static SavedFilter serviceProducts();
  [[nodiscard]] static SavedFilter productsWithoutMedia();
};

// The stored list with the ready-made filters it lacks put in front, in
// their order; none when it lacks none (nothing to write back).
[[nodiscard]] std::optional<QList<SavedFilter>> withMissingReadyFilters(const QList<SavedFilter>& stored);

// The name a products saved filter shows: a ready-made filter under its
// stored name shows that name in the current language; a renamed one, and
// any filter of the merchant's own, shows its name as stored.
[[nodiscard]] QString shownSavedFilterName(const SavedFilter& filter);

}  // namespace ravureda
