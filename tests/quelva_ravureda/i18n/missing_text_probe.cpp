// Never built with the tests: the build of this file must fail, because it
// names a text that the tables do not hold (see tests/CMakeLists.txt).

#include "quelva_ravureda/i18n/strings_ar.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"

namespace ravureda {

QString textTheTablesLack(const Translations& t) { return t.ordersView().noSuchText(); }

}  // namespace ravureda
