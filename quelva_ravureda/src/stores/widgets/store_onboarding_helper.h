#pragma once
// The store's guided first set-up: a panel that walks the owner through the
// logo, languages, countries, currencies, members and delivery service, and
// records in the store's metadata that it was finished or skipped.

#include "quelva/stores/store.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class QWidget;

namespace quelva {
struct AppConfig;
}  // namespace quelva

namespace ravureda {

struct StoreShellContext;

class IntegrationSaver;

enum class OnboardingStep { branding, language, country, currency, members, deliveryService, complete };

// The steps of the walk that the remote configuration leaves on, in order;
// `complete` always among them.
[[nodiscard]] QList<OnboardingStep> enabledOnboardingSteps(const quelva::AppConfig* config);
// A metadata flag counts only when it is the boolean true.
[[nodiscard]] bool onboardingFlag(const quelva::Store& store, const QString& key);

class StoreOnboardingHelper {
 public:
  // Opens the onboarding for the current store when the configuration allows
  // it, the store is found and owned by the user, and neither flag is set.
  // Returns at once.
  static void showIfNeeded(QWidget* context, StoreShellContext& shell);
  // Opens the panel for `store` without conditions.
  static void showOnboardingManually(QWidget* context, StoreShellContext& shell, const quelva::Store& store);
  // Removes both flags from the store's metadata and saves it; a failure
  // reaches the caller.
  static QCoro::Task<void> resetOnboarding(IntegrationSaver& saver, QString storeId);
};

}  // namespace ravureda
