#pragma once
// The writes of the store onboarding into the store it was opened for: the
// branding step's logo and the two flags, "onboardingPassed" and
// "onboardingSkipped". Every write goes through the store's one writer, so an
// onboarding write never undoes a save of another screen made meanwhile.
//
// Events are handled in order, so the writes reach the platform in the order
// the merchant made them.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QString>

#include <optional>
#include <variant>

namespace ravureda {

class IntegrationSaver;

struct StoreOnboardingState {
  // Logo saves under way.
  int logoSaves = 0;
  // Failed logo saves so far; the step tells each one once.
  quint64 logoFailures = 0;
  // The skip write was answered, stored or not: the panel may close.
  bool skipAnswered = false;
  friend bool operator==(const StoreOnboardingState&, const StoreOnboardingState&) = default;
};

namespace onboarding_event {
// The logo field's image (none: emptied). Saved only when it differs from
// the store's logo as last known (the opened record's, then the last saved);
// none is sent as null.
struct SaveLogo {
  std::optional<QString> url;
};
struct MarkPassed {};
struct Skip {};
}  // namespace onboarding_event

using StoreOnboardingEvent =
    std::variant<onboarding_event::SaveLogo, onboarding_event::MarkPassed, onboarding_event::Skip>;

class StoreOnboardingBloc final : public Bloc<StoreOnboardingState, StoreOnboardingEvent> {
  Q_OBJECT

 public:
  // `saver` outlives the holder; none: nothing is saved (and Skip is
  // answered at once).
  StoreOnboardingBloc(IntegrationSaver* saver, quelva::Store store, QObject* parent = nullptr);
  ~StoreOnboardingBloc() override;

  [[nodiscard]] const quelva::Store& store() const { return store_; }
  // The store's logo as last known: the opened record's, then the last saved.
  [[nodiscard]] const std::optional<QString>& savedLogo() const { return savedLogo_; }

 protected:
  QCoro::Task<void> handle(StoreOnboardingEvent event, Run run) override;

 private:
  QCoro::Task<void> saveLogo(Run run, std::optional<QString> url);
  // Sets `key` to true in the store's metadata; false when the write failed.
  QCoro::Task<bool> writeFlag(Run run, QString key);

  IntegrationSaver* saver_;
  const quelva::Store store_;
  std::optional<QString> savedLogo_;
};

}  // namespace ravureda
