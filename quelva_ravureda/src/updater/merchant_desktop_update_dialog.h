#pragma once
// The update dialog: what's new, then check, download with progress and
// restart on the new build. A mandatory update cannot be left at all (no
// "Later", no barrier tap, no Escape). It owns its coordinator; the holder
// that opened it only learns of "Later" through the callback.

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/remote_config/window_overlay_dialog.h"
#include "quelva_ravureda/src/updater/desktop_update_services.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace ravureda {

class DesktopUpdateCoordinator;
class Translations;

// "46%", "46 %" or "46٪" for 0.456, as the texts' locale writes it; the
// fraction is held to 0 .. 1 first.
[[nodiscard]] QString downloadPercentText(const Translations& texts, double progress);

class MerchantDesktopUpdateDialog final : public WindowOverlayDialog {
  Q_OBJECT

 public:
  // Covers `window`; `later` runs after "Later" has closed the dialog.
  MerchantDesktopUpdateDialog(QWidget* window, quelva::UpdateConfig rule, bool mandatory, std::function<void()> later,
                              DesktopUpdateServices services);
  ~MerchantDesktopUpdateDialog() override;

  [[nodiscard]] bool isMandatory() const { return mandatory_; }
  [[nodiscard]] bool isChecking() const { return checking_; }
  [[nodiscard]] bool isDownloading() const { return downloading_; }
  [[nodiscard]] bool isReadyToRestart() const { return readyToRestart_; }
  // The error line shown, if any.
  // The failure shown, as it is worded now.
  [[nodiscard]] std::optional<QString> errorText() const;
  [[nodiscard]] bool saysNoUpdate() const { return noUpdate_; }
  [[nodiscard]] DesktopUpdateCoordinator& coordinator() const { return *coordinator_; }

  // The flow of the "Update" button; "Update" ignores presses while it runs.
  QCoro::Task<void> runUpdate();
  void openWebFallback();

 private:
  void render();
  void pressLater();
  void pressMain();
  // Puts the update in place and restarts, once the program may quit.
  QCoro::Task<void> restart();
  void showFailure(std::exception_ptr failure);

  const quelva::UpdateConfig rule_;
  const bool mandatory_;
  std::function<void()> later_;
  DesktopUpdateServices services_;
  std::unique_ptr<DesktopUpdateCoordinator> coordinator_;

  bool checking_ = false;
  bool downloading_ = false;
  bool readyToRestart_ = false;
  // The program's leave question shows, before a restart.
  bool askingToQuit_ = false;
  bool noUpdate_ = false;
  // Why the check or the download failed; worded when shown.
  std::optional<FailureReason> failure_;

  QWidget* card_ = nullptr;
  QLabel* icon_ = nullptr;
  QLabel* title_ = nullptr;
  QTextBrowser* whatsNew_ = nullptr;
  QWidget* progressArea_ = nullptr;
  QLabel* progressLabel_ = nullptr;
  QLabel* percent_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* website_ = nullptr;
  QPushButton* laterButton_ = nullptr;
  QPushButton* mainButton_ = nullptr;
};

}  // namespace ravureda
