#pragma once
// Shows what the remote configuration asks for over the program's window:
// its image popups, on the screens their route patterns name and as often as
// their strategies allow, and, once per run, the update dialog when the
// update service has a newer build.
//
// Checks run when the configuration arrives and after every navigation; one
// check is pending at a time. A popup counts as shown only once its dialog
// has opened: until then it may still be taken by a later check.

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/src/remote_config/popup_dialog.h"
#include "quelva_ravureda/src/updater/desktop_update_services.h"
#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ravureda {

class ConfigProvider;
class PopupHistory;
class PreferencesStore;
class Router;
class MerchantDesktopUpdateDialog;

struct ConfigHandlerEnvironment {
  // The window the dialogs cover; null while there is none to show them on.
  std::function<QWidget*()> navigator;
  PopupDialogActions popupActions;
  // No update check at all when absent.
  std::optional<DesktopUpdateServices> updates;
};

class ConfigHandler final : public QObject {
  Q_OBJECT

 public:
  // A check that finds no window or no screen yet looks again.
  static constexpr std::chrono::milliseconds kCheckRetryDelay{500};
  static constexpr int kCheckRetries = 10;
  // A popup that finds no window waits for one.
  static constexpr std::chrono::milliseconds kPopupRetryDelay{100};
  static constexpr int kPopupRetries = 5;
  // After a popup closed without its action, before the next one.
  static constexpr std::chrono::milliseconds kNextPopupDelay{300};
  // The update dialog waits for a window in these steps.
  static constexpr std::chrono::milliseconds kNavigatorPollDelay{100};

  // `provider`, `preferences` and `router` outlive the handler. Missing parts
  // of `environment` get the program's defaults (default browser, router
  // navigation, the network image cache).
  ConfigHandler(ConfigProvider& provider, PreferencesStore& preferences, Router& router,
                ConfigHandlerEnvironment environment, QObject* parent = nullptr);
  ~ConfigHandler() override;

  [[nodiscard]] const QSet<QString>& shownThisRun() const { return shownThisRun_; }
  [[nodiscard]] const PopupHistory& history() const { return *history_; }
  [[nodiscard]] PopupDialog* currentPopup() const { return popup_; }
  // The update dialog opened in this run, while it is open.
  [[nodiscard]] MerchantDesktopUpdateDialog* updateDialog() const;
  [[nodiscard]] const std::optional<QString>& buildNumber() const { return buildNumber_; }
  [[nodiscard]] bool updateCheckStarted() const { return updateCheckStarted_; }
  [[nodiscard]] bool updateDialogShowing() const { return updateDialogShowing_; }

  // After the current turn of the event loop, unless one is pending.
  void schedulePopupCheck();

 signals:
  // A popup check ended (shown, nothing to show, or given up).
  void popupCheckFinished();
  // The update probe ended; `found` when a dialog was scheduled.
  void updateProbeFinished(bool found);
  void updateDialogOpened();

 private:
  QCoro::Task<void> checkAndShowPopups();
  QCoro::Task<void> showPopups(QList<quelva::PopupConfig> popups, QMap<QString, QString> parameters);
  void onConfigChanged();
  void loadAppVersion();
  void checkForUpdate();
  QCoro::Task<void> runUpdateProbe(quelva::UpdateConfig rule, bool mandatory);
  void tryShowUpdateDialog(quelva::UpdateConfig rule, bool mandatory);
  [[nodiscard]] std::shared_ptr<const quelva::AppConfig> config() const;

  ConfigProvider& provider_;
  Router& router_;
  ConfigHandlerEnvironment env_;
  std::unique_ptr<PopupHistory> history_;

  QSet<QString> shownThisRun_;
  // Taken by a check and waiting in a running sequence: no other check takes
  // them meanwhile.
  QSet<QString> queued_;
  bool checkPending_ = false;
  int checkRetries_ = 0;
  QPointer<PopupDialog> popup_;

  std::optional<QString> buildNumber_;
  bool updateCheckStarted_ = false;
  bool updateDialogShowing_ = false;
  QPointer<MerchantDesktopUpdateDialog> updateDialog_;
  timing::Timer navigatorPoll_;
};

}  // namespace ravureda
