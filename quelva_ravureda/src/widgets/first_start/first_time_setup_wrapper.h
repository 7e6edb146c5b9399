#pragma once
// Covers the application content until an interface language has been
// chosen once: a loading page while the choice is read, then either the
// first-start language page or the content. The language page leads to the
// content once; from the next start on the content comes at once.

#include <QWidget>

class QStackedLayout;

namespace ravureda {

class AnimationController;
class FirstTimeLanguageDialog;
class PreferencesStore;
class SettingsBloc;

class FirstTimeSetupWrapper final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child` (the content) as its own. `settings` and `preferences`
  // must outlive the wrapper.
  FirstTimeSetupWrapper(QWidget* child, SettingsBloc& settings, PreferencesStore& preferences,
                        QWidget* parent = nullptr);

  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] bool hasSeenLanguageSelection() const { return seen_; }
  // A page transition is under way.
  [[nodiscard]] bool isSwitching() const;
  // The language page while it is shown, else null.
  [[nodiscard]] FirstTimeLanguageDialog* languagePage() const { return languagePage_; }
  [[nodiscard]] QWidget* content() const { return child_; }

 signals:
  // The loading page gave way to the language page or the content.
  void ready();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void load();
  void showSeen();
  // Fades the current page out to the page background and `next` in
  // (350 ms, the switch at the half).
  void switchTo(QWidget* next);

  SettingsBloc& settings_;
  PreferencesStore& preferences_;
  QWidget* child_;
  QStackedLayout* pages_;
  QWidget* loadingPage_;
  FirstTimeLanguageDialog* languagePage_ = nullptr;
  // The veil of the page background drawn over the switch.
  QWidget* veil_;
  AnimationController* transition_;
  QWidget* next_ = nullptr;
  bool loading_ = true;
  bool seen_ = false;
};

}  // namespace ravureda
