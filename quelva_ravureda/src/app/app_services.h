#pragma once
// Stand-ins the application root uses until the sign-in and stores holders
// exist, and the bridges between the settings holder and the text machinery.

#include "quelva/core/quelva_storage.h"
#include "quelva_ravureda/src/router/router_session.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"

#include <QMap>

namespace ravureda {

// Nobody is signed in: every guarded route leads to the sign-in screen.
class SignedOutSession final : public RouterSession {
  Q_OBJECT
 public:
  using RouterSession::RouterSession;
  [[nodiscard]] bool isSignedIn() const override { return false; }
  [[nodiscard]] QString userId() const override { return {}; }
  [[nodiscard]] bool isStoreKnown(const QString&) const override { return false; }
  [[nodiscard]] bool ownsStore(const QString&) const override { return false; }
  [[nodiscard]] bool hasStoreScope(const QString&, const QString&) const override { return false; }
  [[nodiscard]] std::optional<QString> currentStoreId() const override { return std::nullopt; }
  [[nodiscard]] std::optional<QString> currentStorePublicUrl() const override { return std::nullopt; }
  [[nodiscard]] bool currentStoreHasShippingCountry() const override { return false; }
};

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
