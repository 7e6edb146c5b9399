#pragma once
// Render tests of the filter views: the light theme of the brand colour and
// the locale of the test's parameter, both put back afterwards.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <QApplication>
#include <QStyle>
#include <gtest/gtest.h>

namespace ravureda {

class FilterRenderTest : public ::testing::TestWithParam<AppLocale> {
 protected:
  void SetUp() override {
    themes_.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    test_support::runTask(LocaleSettings::instance().setLocale(GetParam()));
    applyLocaleToApplication(GetParam());
  }
  [[nodiscard]] QString shotName(const char* view) const {
    return QStringLiteral("%1_%2").arg(QLatin1String(view), languageCode(GetParam()));
  }
  // First: what the test sets is put back once its theme is gone.
  test_support::KeptGlobalStates kept_;
  ThemeController themes_{UiScale::instance()};
};

inline std::string filterRenderLocaleName(const ::testing::TestParamInfo<AppLocale>& info) {
  return languageCode(info.param).toStdString();
}

}  // namespace ravureda
