#pragma once
// The page that signs the merchant out in three visible steps (push token,
// local sign-in data, the session itself) and then goes home. It starts the
// moment it is made. Cancel closes it after the step under way: no later step
// runs and nothing more happens; what is done stays done.

#include "quelva_ravureda/src/core/error_text.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class AuthBloc;
class PreferencesStore;

enum class LogoutStepStatus { pending, inProgress, complete, failed };

struct LogoutStep {
  QString title;
  LogoutStepStatus status = LogoutStepStatus::pending;
  // Why the step failed; worded when shown.
  std::optional<FailureReason> failure;
};

struct LogoutHooks {
  // Asks the push service to drop this device's token.
  std::function<void()> deletePushToken;
  // Goes to "/" once everything ran.
  std::function<void()> navigateHome;
  // Cancel: takes the page away.
  std::function<void()> close;
};

// Removes the preference keys that belong to the signed-in session (their
// names contain "auth", "token", "store" or "last_route"), then the
// navigation keys; every other key stays. Returns the keys removed.
QStringList clearSignedInPreferences(PreferencesStore& preferences);

class LogoutView final : public QWidget {
  Q_OBJECT

 public:
  // `auth` and `preferences` outlive the page.
  LogoutView(AuthBloc& auth, PreferencesStore& preferences, LogoutHooks hooks, QWidget* parent = nullptr);
  ~LogoutView() override;

  [[nodiscard]] const std::vector<LogoutStep>& steps() const { return steps_; }
  [[nodiscard]] int currentStep() const { return current_; }
  [[nodiscard]] bool isComplete() const { return complete_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  // Whether the row of `index` is drawn emphasised.
  [[nodiscard]] bool isEmphasised(int index) const;

 private:
  QCoro::Task<void> startLogoutProcess();
  QCoro::Task<void> executeStep(int index);
  void render();

  AuthBloc& auth_;
  PreferencesStore& preferences_;
  LogoutHooks hooks_;
  std::vector<LogoutStep> steps_;
  int current_ = 0;
  bool complete_ = false;
  bool cancelled_ = false;
  QLabel* heading_;
  QLabel* line_;
  QVBoxLayout* rows_;
  QPushButton* cancel_;
};

}  // namespace ravureda
