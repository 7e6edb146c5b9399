/*
 * Shows the popups of the remote configuration on the screens they are meant for, and offers a
 * desktop update when a probe finds one. Popup checks follow configuration changes and navigation,
 * collect the popups that are due and show them one after another. The update check needs both the
 * configuration and the build number, and goes on through a probe to a single dialog. Both paths
 * wait for a navigator widget to open their dialogs on. Work is put off to the event loop and
 * crosses waits, so flags keep it from running twice and weak pointers notice when the handler is
 * gone.
 */
#include "quelva_ravureda/src/remote_config/config_handler.h"

#include "quelva/core/date_time.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/remote_config/popup_history.h"
#include "quelva_ravureda/src/remote_config/popup_rules.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"
#include "quelva_ravureda/src/updater/installed_program.h"
#include "quelva_ravureda/src/updater/merchant_desktop_update_dialog.h"
#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "quelva_ravureda/src/updater/update_manifest.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace ravureda {
namespace {


}  // namespace

ConfigHandler::ConfigHandler(ConfigProvider& provider, PreferencesStore& preferences, Router& router,
                             ConfigHandlerEnvironment environment, QObject* parent)
    : QObject(parent),
      provider_(provider),
      router_(router),
      env_(std::move(environment)),
      history_(std::make_unique<PopupHistory>(preferences)) {
  // Defaults fill in only the actions the environment left out, so each can be replaced on its
  // own.
  if (!env_.popupActions.openExternal) env_.popupActions.openExternal = [](const QUrl& url) {
    return nativeUrlLauncher().open(url);
  };
  if (!env_.popupActions.goTo) env_.popupActions.goTo = [this](const QString& location) { router_.go(location); };
  if (!env_.popupActions.loadImage) env_.popupActions.loadImage = [](QUrl url) {
    return NetworkImageCache::instance().load(std::move(url));
  };

  connect(&provider_, &ConfigProvider::configChanged, this, &ConfigHandler::onConfigChanged);
  // Every navigation shows another screen, whose popups may now be due.
  connect(&router_, &Router::locationChanged, this, &ConfigHandler::schedulePopupCheck);
  schedulePopupCheck();
  loadAppVersion();
}

ConfigHandler::~ConfigHandler() = default;

MerchantDesktopUpdateDialog* ConfigHandler::updateDialog() const { return updateDialog_.data(); }

std::shared_ptr<const quelva::AppConfig> ConfigHandler::config() const { return provider_.config(); }

// Several navigations in one turn of the event loop give one check. The flag is dropped before the
// check runs, so a navigation during it can schedule the next.
void ConfigHandler::schedulePopupCheck() {
  if (!config() || checkPending_) return;
  checkPending_ = true;
  QTimer::singleShot(0, this, [this] {
    checkPending_ = false;
    checkAndShowPopups();
  });
}

void ConfigHandler::onConfigChanged() {
  // A check already pending must not hold back the one for the new configuration.
  checkPending_ = false;
  QTimer::singleShot(0, this, [this] {
    schedulePopupCheck();
    checkForUpdate();
  });
}

QCoro::Task<void> ConfigHandler::checkAndShowPopups() {
  QPointer<ConfigHandler> self(this);
  const auto current = config();
  if (!current) {
    checkRetries_ = 0;
    emit popupCheckFinished();
    co_return;
  }
  QWidget* navigator = env_.navigator ? env_.navigator() : nullptr;
  const RouteMatch match = router_.currentMatch();
  if (!navigator || match.location.path.isEmpty()) {
    // The count lives in the handler because each retry is a new call of this method. After
    // kCheckRetries waits it is reset and the check ends without popups, still emitting its
    // signal.
    if (checkRetries_ >= kCheckRetries) {
      checkRetries_ = 0;
      emit popupCheckFinished();
      co_return;
    }
    ++checkRetries_;
    co_await timing::clock().sleep(kCheckRetryDelay);
    // The handler may have been destroyed during the wait; no member may be touched before this
    // test.
    if (!self) co_return;
    // Starting over reads the configuration and the route afresh, as both may have changed
    // meanwhile.
    co_await checkAndShowPopups();
    co_return;
  }
  checkRetries_ = 0;

  QList<quelva::PopupConfig> taken;
  try {
    const QString location = match.uri();
    const qint64 now = quelva::DateTime::now().millisecondsSinceEpoch();
    for (const quelva::PopupConfig& popup : current->popups) {
      // The image URL is a popup's identity. Two entries with one URL can both be taken here,
      // since queued_ is filled after the loop; showPopups then skips the second if the first was
      // shown.
      if (shownThisRun_.contains(popup.imageUrl) || queued_.contains(popup.imageUrl)) continue;
      const bool onThisScreen = std::any_of(popup.routes.begin(), popup.routes.end(), [&](const QString& pattern) {
        return matchesRoute(pattern, location, match.pathParameters);
      });
      if (!onThisScreen || !strategyAllows(popup.strategy, history_->record(popup.imageUrl), now)) continue;
      taken.append(popup);
    }
  } catch (const std::exception& error) {
    QUELVA_CO_DEBUG(lcApp).noquote() << "ConfigHandler: popup check failed:" << error.what();
    // One failing popup drops the whole batch, including those already accepted; a later check
    // starts again from the full list.
    taken.clear();
  }
  // Marked before showing starts, so that a check made during its waits does not take the same
  // popups again.
  for (const auto& popup : taken) queued_.insert(popup.imageUrl);
  // Not awaited: popupCheckFinished does not wait for the merchant to close the dialogs.
  if (!taken.isEmpty()) showPopups(taken, match.pathParameters);
  emit popupCheckFinished();
}

// The list and parameters are taken by value because the coroutine outlives the call that started
// it.
QCoro::Task<void> ConfigHandler::showPopups(QList<quelva::PopupConfig> popups, QMap<QString, QString> parameters) {
  QPointer<ConfigHandler> self(this);
  // Popups given up unshown leave the queue here, so a later check can take them again.
  const std::function release = [this, &popups](qsizetype from) {
    for (qsizetype i = from; i < popups.size(); ++i) queued_.remove(popups[i].imageUrl);
  };
  for (qsizetype index = 0; index < popups.size(); ++index) {
    const quelva::PopupConfig popup = popups[index];
    QWidget* navigator = nullptr;
    for (int retry = 0;; ++retry) {
      navigator = env_.navigator ? env_.navigator() : nullptr;
      if (navigator) break;
      // The navigator is asked for once more than kPopupRetries: with 2 retries, three looks and
      // two waits.
      if (retry >= kPopupRetries) {
        release(index);
        co_return;
      }
      co_await timing::clock().sleep(kPopupRetryDelay);
      if (!self) co_return;
    }
    queued_.remove(popup.imageUrl);
    if (shownThisRun_.contains(popup.imageUrl)) continue;
    // A popup is its picture: one that cannot be had is not shown (nor
    // counted as shown, so a later run tries again), rather than a broken
    // picture over the merchant's screen. The dialog finds it in the cache.
    if (env_.popupActions.loadImage) {
      const QUrl imageUrl(popup.imageUrl);
      const QImage picture = co_await env_.popupActions.loadImage(imageUrl);
      if (!self) co_return;
      if (picture.isNull()) {
        QUELVA_CO_INFO(lcApp).noquote() << "ConfigHandler: popup skipped, its picture could not be loaded:" << popup.imageUrl;
        continue;
      }
    }

    // Recorded only now that the dialog surely opens.
    shownThisRun_.insert(popup.imageUrl);
    // shownThisRun_ bars the popup until the program ends; the history keeps the time that
    // strategyAllows weighs in a check.
    history_->markShown(popup.imageUrl, quelva::DateTime::now().millisecondsSinceEpoch());
    const QString id = popup.imageUrl;
    auto* dialog = new PopupDialog(navigator, popup, parameters, env_.popupActions, [self, id] {
      if (!self) return;
      self->history_->markInteracted(id);
    });
    popup_ = dialog;
    dialog->open();
    // Waiting for the dialog to finish is what keeps the popups of a batch from lying on top of
    // each other.
    co_await qCoro(dialog, &QDialog::finished);
    const bool acted = dialog->chosenAction().has_value();
    dialog->deleteLater();
    if (!self) co_return;
    popup_.clear();
    // Choosing an action ends the batch: if the first of three is acted on, the second and third
    // are released unshown.
    if (acted) {
      release(index + 1);
      co_return;
    }
    if (index + 1 < popups.size()) {
      co_await timing::clock().sleep(kNextPopupDelay);
      if (!self) co_return;
    }
  }
}

// Without an update environment the build number stays unset and checkForUpdate does nothing. A
// number that cannot be read is replaced by the fallback.
void ConfigHandler::loadAppVersion() {
  if (!env_.updates) return;
  const auto read = env_.updates->readBuildNumber ? env_.updates->readBuildNumber() : std::nullopt;
  buildNumber_ = read.value_or(QString::fromLatin1(kFallbackBuildNumber));
  QTimer::singleShot(0, this, &ConfigHandler::checkForUpdate);
}

void ConfigHandler::checkForUpdate() {
  const auto current = config();
  // The configuration and the build number arrive separately and each triggers this check; it
  // passes only once both are there.
  if (!env_.updates || updateDialogShowing_ || updateCheckStarted_ || !buildNumber_ || !current) return;
  const qint64 running = buildNumberValue(*buildNumber_);
  const qint64 force = current->update.force.value_or(0);
  // With a force value of 42, build 41 must update and build 42 need not. A missing force value
  // counts as 0.
  const bool mandatory = running < force;
  // Set before the probe is queued, so a second trigger in the same turn is dropped.
  updateCheckStarted_ = true;
  const quelva::UpdateConfig rule = current->update;
  QTimer::singleShot(0, this, [this, rule, mandatory] { runUpdateProbe(rule, mandatory); });
}

QCoro::Task<void> ConfigHandler::runUpdateProbe(quelva::UpdateConfig rule, bool mandatory) {
  QPointer<ConfigHandler> self(this);
  if (updateDialogShowing_) {
    updateCheckStarted_ = false;
    emit updateProbeFinished(false);
    co_return;
  }
  // The probe's coordinator lives for the probe only; the dialog makes its own.
  auto coordinator = std::make_unique<DesktopUpdateCoordinator>(env_.updates->makeFacility(env_.updates->manifestUrl));
  co_await coordinator->checkForRemoteUpdate();
  if (!self) co_return;
  const auto& error = coordinator->lastError();
  // Finding no newer version is an ordinary outcome and is not logged as a failure.
  if (error && *error != QLatin1String(DesktopUpdateCoordinator::kNoRemoteUpdate))
    QUELVA_CO_DEBUG(lcApp).noquote() << "Desktop manifest probe failed:" << *error;
  // The flag is read again because a dialog may have opened while the probe waited.
  const bool found = coordinator->hasRemoteUpdate() && !updateDialogShowing_;
  coordinator.reset();
  if (found) {
    // The check stays marked as started: one dialog per run.
    QTimer::singleShot(0, this, [this, rule, mandatory] { tryShowUpdateDialog(rule, mandatory); });
  } else {
    // With nothing found, the next configuration change may probe again.
    updateCheckStarted_ = false;
  }
  emit updateProbeFinished(found);
}

void ConfigHandler::tryShowUpdateDialog(quelva::UpdateConfig rule, bool mandatory) {
  if (updateDialogShowing_) return;
  QWidget* navigator = env_.navigator ? env_.navigator() : nullptr;
  if (!navigator) {
    // Polls until a navigator appears, with no limit on the tries, carrying the same rule and
    // mandatory flag along.
    navigatorPoll_ = timing::clock().singleShot(kNavigatorPollDelay, this,
                                                [this, rule, mandatory] { tryShowUpdateDialog(rule, mandatory); });
    return;
  }
  // Raised before the dialog is built and lowered by the callback handed to it, which checks that
  // the handler still exists.
  updateDialogShowing_ = true;
  QPointer<ConfigHandler> self(this);
  auto* dialog = new MerchantDesktopUpdateDialog(
      navigator, rule, mandatory,
      [self] {
        if (self) self->updateDialogShowing_ = false;
      },
      *env_.updates);
  updateDialog_ = dialog;
  connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
  dialog->open();
  emit updateDialogOpened();
}

}  // namespace ravureda

#include "moc_config_handler.cpp"
