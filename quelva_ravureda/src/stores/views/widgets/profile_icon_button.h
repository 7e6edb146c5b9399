#pragma once
// The signed-in user's avatar with the menu of personal settings: language,
// theme and zoom (through the settings holder), the profile screen, feedback
// and sign-out. The zoom rows follow every new settings state.

#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;
class QLabel;

namespace ravureda {

class MenuController;
struct StoreShellContext;

// The zoom row's rules: steps of 0.1 kept within 0.6 .. 1.5; the buttons test
// against 0.6001 and 1.4999 so that the remainder of repeated steps does not
// leave them enabled at the limit.
[[nodiscard]] double zoomAfterStep(double zoom, double step);
[[nodiscard]] bool canDecreaseZoom(double zoom);
[[nodiscard]] bool canIncreaseZoom(double zoom);
// "110%".
[[nodiscard]] QString zoomPercentText(double zoom);

class ProfileIconButton final : public QWidget {
  Q_OBJECT

 public:
  explicit ProfileIconButton(StoreShellContext& context, QWidget* parent = nullptr);

  [[nodiscard]] MenuController* menu() const { return controller_; }
  // Null without a settings holder.
  [[nodiscard]] QToolButton* zoomOutButton() const;
  [[nodiscard]] QToolButton* zoomInButton() const;
  [[nodiscard]] QToolButton* zoomResetButton() const;

 private:
  [[nodiscard]] QWidget* buildMenu();
  void renderSettings();

  StoreShellContext& context_;
  MenuController* controller_;
  QPointer<QToolButton> zoomOut_;
  QPointer<QToolButton> zoomIn_;
  QPointer<QToolButton> zoomReset_;
  QPointer<QToolButton> themeLabel_;
};

}  // namespace ravureda
