#pragma once
// The bridges between the settings holder and the text machinery, and the
// client configuration of the app.

#include "quelva/core/quelva_storage.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"

#include <QMap>

namespace ravureda {

// Switches the translation tree and the formatting locale for the settings
// holder.
class LocaleSettingsTarget final : public SettingsLocaleTarget {
 public:
  QCoro::Task<void> switchTexts(QString textLocale) override;
  QCoro::Task<void> switchFormatting(QString textLocale) override;
};

// The app's client configuration: it carries nothing.
class RavuredaQuelvaConfig final : public quelva::QuelvaConfig {};

}  // namespace ravureda
