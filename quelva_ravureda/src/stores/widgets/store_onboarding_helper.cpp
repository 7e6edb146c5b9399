/*
 * Decides which onboarding steps a store goes through, whether the tour opens by itself, and how
 * it is started over. The remote feature "onboarding" supplies the switches, and two flags in the
 * store's metadata record that the tour was passed or skipped. showIfNeeded() checks both and
 * hands over to showOnboardingManually(), which opens the tour without any checks.
 * resetOnboarding() removes the two flags again.
 */
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/store_roles.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_view.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QPointer>

namespace ravureda {

namespace {

// The result points into `config`, so it is valid only as long as the config is. Null stands for
// no config as well as for no such entry.
const quelva::FeatureConfig* onboardingFeature(const quelva::AppConfig* config) {
  if (!config) return nullptr;
  const auto it = config->features.constFind(QStringLiteral("onboarding"));
  return it == config->features.constEnd() ? nullptr : &it.value();
}

}  // namespace

QList<OnboardingStep> enabledOnboardingSteps(const quelva::AppConfig* config) {
  const quelva::FeatureConfig* feature = onboardingFeature(config);
  const std::optional<quelva::OnboardingConfig> switches = feature ? feature->onboarding : std::nullopt;
  // A step is on unless its switch is present and false.
  const auto on = [&](auto member) {
    if (!switches) return true;
    const auto& value = (*switches).*member;
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
      return value;
    else
      return value.value_or(true);
  };
  QList<OnboardingStep> steps;
  if (on(&quelva::OnboardingConfig::enableBranding)) steps.append(OnboardingStep::branding);
  if (on(&quelva::OnboardingConfig::enableLang)) steps.append(OnboardingStep::language);
  if (on(&quelva::OnboardingConfig::enableCountry)) steps.append(OnboardingStep::country);
  if (on(&quelva::OnboardingConfig::enableCurrency)) steps.append(OnboardingStep::currency);
  if (on(&quelva::OnboardingConfig::enableMembers)) steps.append(OnboardingStep::members);
  // These two have no switch, so the list is never empty and ends with `complete`.
  steps.append(OnboardingStep::deliveryService);
  steps.append(OnboardingStep::complete);
  return steps;
}

// Only a real JSON true counts; a missing key, the string "true" or the number 1 gives false.
bool onboardingFlag(const quelva::Store& store, const QString& key) {
  const quelva::Json value = store.metadata.value(key);
  return value.isBool() && value.toBool();
}

void StoreOnboardingHelper::showIfNeeded(QWidget* context, StoreShellContext& shell) {
  // Held until the end of the method, since `feature` points into it.
  const std::shared_ptr<const quelva::AppConfig> config = shell.remoteConfig ? shell.remoteConfig() : nullptr;
  const quelva::FeatureConfig* feature = onboardingFeature(config.get());
  // Only a feature that is present and inactive stops the tour; a missing config or entry lets it
  // go on.
  if (feature && !feature->active) return;
  const ReravuzaStoresState& state = shell.stores.state();
  if (state.status != ReravuzaStoresStatus::found || !state.store) return;
  const QString user = shell.userId ? shell.userId() : QString();
  if (!isStoreOwner(*state.store, user)) return;
  if (onboardingFlag(*state.store, QStringLiteral("onboardingPassed"))) return;
  if (onboardingFlag(*state.store, QStringLiteral("onboardingSkipped"))) return;
  showOnboardingManually(context, shell, *state.store);
}

void StoreOnboardingHelper::showOnboardingManually(QWidget* context, StoreShellContext& shell,
                                                   const quelva::Store& store) {
  const bool wide = context->window()->width() >= 500;
  showPanel(
      context,
      [&shell, store, wide](PanelRoute& route) -> QWidget* {
        // Each step's change is saved to the store at once.
        route.holdsNoDraft();
        // The view may call back once the panel is gone; the guarded pointer then makes the call
        // do nothing.
        QPointer<PanelRoute> panel(&route);
        auto* view = new StoreOnboardingView(shell, store, [panel] {
          if (panel) panel->dismiss();
        });
        if (wide) view->setFixedWidth(520);
        StandardPanelContent::Options options;
        options.showCloseButton = false;
        options.width = 520;
        return new StandardPanelContent(route, view, options);
      },
      wide ? PanelMode::panel : PanelMode::sheet, false);
}

// `saver` is held by reference and must live until the task ends. A failed save reaches whoever
// awaits the task, as nothing is caught here.
QCoro::Task<void> StoreOnboardingHelper::resetOnboarding(IntegrationSaver& saver, QString storeId) {
  // From the store as the platform holds it now, through its one writer.
  IntegrationSaver::UpdateBuilder build = [](const quelva::Store& fresh) {
    // Starts from a copy of all the metadata, so the store's other keys are kept in the update.
    quelva::JsonObject metadata = fresh.metadata;
    metadata.remove(QStringLiteral("onboardingSkipped"));
    metadata.remove(QStringLiteral("onboardingPassed"));
    quelva::StoreUpdate update;
    update.metadata = metadata;
    return update;
  };
  auto saving = saver.saveStore(std::move(storeId), std::move(build));
  co_await std::move(saving);
}

}  // namespace ravureda
