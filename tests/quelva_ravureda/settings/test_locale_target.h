#pragma once
// A text and formatting target for the settings holder that switches
// nothing, for views that only follow the holder's state.

#include "quelva_ravureda/src/settings/settings_bloc.h"

namespace ravureda::settings_testing {

class NoLocaleSwitch final : public SettingsLocaleTarget {
 public:
  QCoro::Task<void> switchTexts(QString) override { co_return; }
  QCoro::Task<void> switchFormatting(QString) override { co_return; }
};

}  // namespace ravureda::settings_testing
