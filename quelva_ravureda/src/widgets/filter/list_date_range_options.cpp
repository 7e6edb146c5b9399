/*
 * Assembles the settings of a date range panel: the presets it offers, the way a preset gets its
 * caption, and the fixed captions around them. The fixed captions are copied when the function
 * runs, while a preset's caption is looked up through a callback whenever one is asked for.
 */
#include "quelva_ravureda/src/widgets/filter/list_date_range_options.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_filters.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"

namespace ravureda {

DateRangePickerOptions listDateRangeOptions() {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const auto& panel = texts.ordersFilters().datePanel();
  DateRangePickerOptions options;
  options.presets = {DatePresetKind::today,       DatePresetKind::last2Hours, DatePresetKind::yesterday,
                     DatePresetKind::dayBeforeYesterday, DatePresetKind::last24Hours, DatePresetKind::last7Days,
                     DatePresetKind::thisWeek,    DatePresetKind::thisMonth};
  // The callback captures nothing and fetches the translations itself, so it stays usable after
  // this function returns and follows a change of language. The captions assigned below keep the
  // language of this call.
  options.presetLabel = [](DatePresetKind kind) -> QString {
    const auto& presets = LocaleSettings::instance().currentTranslations().ordersFilters().datePanel().presets();
    switch (kind) {
      case DatePresetKind::today: return presets.today();
      case DatePresetKind::last2Hours: return presets.last2Hours();
      case DatePresetKind::yesterday: return presets.yesterday();
      case DatePresetKind::dayBeforeYesterday: return presets.dayBeforeYesterday();
      case DatePresetKind::last24Hours: return presets.last24Hours();
      case DatePresetKind::last7Days: return presets.last7Days();
      case DatePresetKind::thisWeek: return presets.thisWeek();
      case DatePresetKind::thisMonth: return presets.thisMonth();
    }
    // Reached for a kind outside the eight above, which gets an empty caption.
    return {};
  };
  options.fromDate = panel.fromDate();
  options.toDate = panel.toDate();
  options.time = panel.time();
  options.selectDate = panel.selectDate();
  options.quickOptions = panel.quickOptions();
  options.clear = texts.ordersView().clear();
  options.apply = texts.ordersView().apply();
  options.endsApart = true;
  return options;
}

}  // namespace ravureda
