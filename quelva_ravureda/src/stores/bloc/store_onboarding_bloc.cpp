#include "quelva_ravureda/src/stores/bloc/store_onboarding_bloc.h"

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"

#include <QDebug>

#include <exception>

namespace ravureda {

StoreOnboardingBloc::StoreOnboardingBloc(IntegrationSaver* saver, quelva::Store store, QObject* parent)
    : Bloc(StoreOnboardingState{}, EventOrder::inOrder, parent), saver_(saver), store_(std::move(store)), savedLogo_(store_.logoUrl) {}

StoreOnboardingBloc::~StoreOnboardingBloc() { close(); }

QCoro::Task<void> StoreOnboardingBloc::handle(StoreOnboardingEvent event, Run run) {
  if (auto* logo = std::get_if<onboarding_event::SaveLogo>(&event)) {
    co_await saveLogo(run, logo->url);
  } else if (std::holds_alternative<onboarding_event::MarkPassed>(event)) {
    co_await writeFlag(run, QStringLiteral("onboardingPassed"));
  } else {
    co_await writeFlag(run, QStringLiteral("onboardingSkipped"));
    StoreOnboardingState next = state();
    next.skipAnswered = true;
    run.setState(next);
  }
}

QCoro::Task<void> StoreOnboardingBloc::saveLogo(Run run, std::optional<QString> url) {
  // Against the logo the platform holds as far as this panel knows: the
  // opened record's, then the last one saved. Comparing with the opened
  // record alone would leave an uploaded logo on the store when the merchant
  // empties the field again.
  if (url == savedLogo_ || saver_ == nullptr) co_return;
  StoreOnboardingState saving = state();
  ++saving.logoSaves;
  run.setState(saving);
  bool saved = true;
  try {
    IntegrationSaver::UpdateBuilder build = [url](const quelva::Store&) {
      quelva::StoreUpdate update;
      if (url)
        update.logoUrl = url;
      else
        update.setToNull = {QStringLiteral("logoUrl")};
      return update;
    };
    auto saving = saver_->saveStore(store_.id, std::move(build));
    co_await std::move(saving);
    qInfo() << "images saved";
  } catch (const std::exception&) {
    qInfo().noquote() << QStringLiteral("The store logo could not be saved:") << errorLogText(std::current_exception());
    saved = false;
  }
  if (!run) co_return;
  if (saved) savedLogo_ = url;
  StoreOnboardingState next = state();
  --next.logoSaves;
  if (!saved) ++next.logoFailures;
  run.setState(next);
}

QCoro::Task<bool> StoreOnboardingBloc::writeFlag(Run run, QString key) {
  if (saver_ == nullptr) co_return false;
  const bool skipping = key == QLatin1String("onboardingSkipped");
  bool saved = true;
  try {
    // From the store as the platform holds it now, so that metadata another
    // screen wrote since the panel opened stays.
    IntegrationSaver::UpdateBuilder build = [key](const quelva::Store& fresh) {
      quelva::JsonObject metadata = fresh.metadata;
      metadata.set(key, quelva::Json(true));
      quelva::StoreUpdate update;
      update.metadata = metadata;
      return update;
    };
    auto saving = saver_->saveStore(store_.id, std::move(build));
    co_await std::move(saving);
    qInfo() << (skipping ? "onboarding skipped" : "onboarding passed");
  } catch (const std::exception&) {
    qInfo().noquote() << (skipping ? QStringLiteral("Failed to save onboarding skip status: ")
                                   : QStringLiteral("Failed to save onboarding passed status: ")) +
                             errorLogText(std::current_exception());
    saved = false;
  }
  if (!run) co_return false;
  co_return saved;
}

}  // namespace ravureda

#include "moc_store_onboarding_bloc.cpp"
