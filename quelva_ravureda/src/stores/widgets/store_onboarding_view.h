#pragma once
// The onboarding panel's view: header with the step's icon, title, counter
// and progress, the step's body, and the action bar (Skip, Back, Next, Done,
// Get Started). Every write goes to the store record it was opened with.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class StoreLogoField;
class StoreOnboardingBloc;

// The logo of the branding step: the image field, saved at each change
// through the onboarding holder, which compares it with the logo of the
// record the panel was opened with. A removed logo is sent as null so that
// the server drops it too.
class BrandingStepContent final : public QWidget {
  Q_OBJECT

 public:
  // `holder` outlives the step.
  BrandingStepContent(StoreOnboardingBloc& holder, StoreShellContext& shell, QWidget* parent = nullptr);
  // The field reports an uploaded image (a URL) or that it is empty again.
  void setLogoUrl(std::optional<QString> url);
  [[nodiscard]] bool isSaving() const;
  [[nodiscard]] StoreLogoField* field() const { return field_; }

 private:
  void render();

  StoreOnboardingBloc& holder_;
  StoreLogoField* field_ = nullptr;
  QWidget* busy_ = nullptr;
  quint64 toldFailures_ = 0;
};

class StoreOnboardingView final : public QWidget {
  Q_OBJECT

 public:
  // `close` closes the panel.
  StoreOnboardingView(StoreShellContext& shell, quelva::Store store, std::function<void()> close,
                      QWidget* parent = nullptr);

  [[nodiscard]] OnboardingStep currentStep() const { return current_; }
  [[nodiscard]] QString counterText() const;
  [[nodiscard]] QPushButton* skipButton() const { return skip_; }
  [[nodiscard]] QPushButton* backButton() const { return back_; }
  [[nodiscard]] QPushButton* primaryButton() const { return primary_; }
  [[nodiscard]] QWidget* body() const { return body_; }
  [[nodiscard]] StoreOnboardingBloc& holder() const { return *holder_; }

  void nextStep();
  void previousStep();
  void skip();

 private:
  [[nodiscard]] QList<OnboardingStep> steps() const;
  [[nodiscard]] std::optional<OnboardingStep> following(OnboardingStep step) const;
  [[nodiscard]] std::optional<OnboardingStep> preceding(OnboardingStep step) const;
  void goTo(OnboardingStep step);
  void render();
  void renderTexts();
  [[nodiscard]] QWidget* buildBody(OnboardingStep step);

  StoreShellContext& shell_;
  const quelva::Store store_;
  StoreOnboardingBloc* holder_;
  std::function<void()> close_;
  OnboardingStep current_ = OnboardingStep::branding;
  QLabel* icon_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* counter_ = nullptr;
  QWidget* progress_ = nullptr;
  QVBoxLayout* bodyBox_ = nullptr;
  QPointer<QWidget> body_;
  QPushButton* skip_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* primary_ = nullptr;
  bool closing_ = false;
};

}  // namespace ravureda
