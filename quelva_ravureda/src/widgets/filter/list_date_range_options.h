#pragma once
// The date range panel as the list screens open it (orders, products): its
// eight presets and their captions, with Clear and Apply. A screen adds what
// it shows besides (the products' Cancel).

#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"

namespace ravureda {

[[nodiscard]] DateRangePickerOptions listDateRangeOptions();

}  // namespace ravureda
