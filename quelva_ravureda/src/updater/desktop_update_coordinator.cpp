/*
 * Runs the check, the download and the restart of a self-update facility and turns their
 * exceptions into the last error. A download is started without being awaited; startDownload()
 * then waits for downloadSettled, which a change notification, an exception or the time limit can
 * bring, and the first of them wins. Each download has its own shared Pending, and comparing it
 * with pending_ keeps a late result of an old download away from a newer one.
 */
#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "timing/clock.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QPointer>

#include <stdexcept>

namespace ravureda {

DesktopUpdateCoordinator::DesktopUpdateCoordinator(std::unique_ptr<SelfUpdateFacility> facility, QObject* parent)
    : QObject(parent), facility_(std::move(facility)) {
  connect(facility_.get(), &SelfUpdateFacility::changed, this, &DesktopUpdateCoordinator::forward);
}

DesktopUpdateCoordinator::~DesktopUpdateCoordinator() {
  // Stop forwarding before the facility goes.
  if (facility_) facility_->disconnect(this);
}

bool DesktopUpdateCoordinator::hasRemoteUpdate() const { return facility_->updateNeeded(); }

double DesktopUpdateCoordinator::downloadProgress() const { return facility_->downloadProgress(); }

void DesktopUpdateCoordinator::setError(std::exception_ptr failure, const char* where) {
  lastFailure_ = failure;
  lastError_ = errorLogText(failure);
  qCDebug(lcApp).noquote() << QStringLiteral("DesktopUpdateCoordinator.%1: %2").arg(QLatin1String(where), *lastError_);
}

QCoro::Task<void> DesktopUpdateCoordinator::checkForRemoteUpdate() {
  QPointer<DesktopUpdateCoordinator> self(this);
  lastError_.reset();
  lastFailure_ = nullptr;
  try {
    co_await facility_->checkManifest();
    if (!self) co_return;
    // Only the text is set here. lastFailure_ stays null, which tells "no newer build" from a
    // check that failed.
    if (!facility_->updateNeeded()) lastError_ = QString::fromLatin1(kNoRemoteUpdate);
  } catch (...) {
    if (!self) co_return;
    const std::exception_ptr failure = std::current_exception();
    const QString text = errorLogText(failure);
    // A hash list that the service does not have is most often a manifest
    // item whose "url" ends in "/".
    if (text.contains(u"hashes.json") && text.contains(u"answered"))
      QUELVA_CO_DEBUG(lcApp).noquote() << "DesktopUpdateCoordinator: the manifest item's \"url\" must not end with \"/\":"
                                  " \"/hashes.json\" is appended to it, and a doubled \"/\" is not found";
    setError(failure, "checkForRemoteUpdate");
  }
  emit changed();
}

// The facility's notifications do not say what changed, so each one is tested for a finished
// download before it is passed on.
void DesktopUpdateCoordinator::forward() {
  if (pending_ && !pending_->settled && facility_->downloadFinished()) settle(nullptr);
  emit changed();
}

// A null failure means success. Later calls for the same download do nothing, and the result is
// stored before the signal because the woken startDownload() reads it.
void DesktopUpdateCoordinator::settle(std::exception_ptr failure) {
  if (!pending_ || pending_->settled) return;
  pending_->settled = true;
  pending_->failure = failure;
  emit downloadSettled();
}

QCoro::Task<void> DesktopUpdateCoordinator::runDownload(std::shared_ptr<Pending> pending) {
  QPointer<DesktopUpdateCoordinator> self(this);
  std::exception_ptr failure;
  try {
    co_await facility_->download();
  } catch (...) {
    failure = std::current_exception();
  }
  // A download that returns unfinished goes on inside the facility, which
  // reports its end through a change notification.
  if (self && pending_ == pending && failure) settle(failure);
}

QCoro::Task<void> DesktopUpdateCoordinator::startDownload() {
  if (!facility_->updateNeeded()) co_return;
  QPointer<DesktopUpdateCoordinator> self(this);
  lastError_.reset();
  lastFailure_ = nullptr;
  auto pending = std::make_shared<Pending>();
  pending_ = pending;

  // The facility settles the wait through its change notifications; its own
  // failure settles it too. Either may come before the wait begins.
  runDownload(pending);
  // The limit, 1800 seconds or 30 minutes, counts from the start of the download; progress does
  // not extend it.
  const timing::Timer limit = timing::clock().singleShot(kDownloadLimit, this, [this, pending] {
    if (pending_ == pending)
      settle(std::make_exception_ptr(std::runtime_error("Desktop update download timed out")));
  });
  // The signal may already have been emitted, and waiting for it then would miss it.
  if (!pending->settled) co_await qCoro(this, &DesktopUpdateCoordinator::downloadSettled);
  if (!self) co_return;
  // A newer download may have taken pending_ over and must keep it. The failure is read from the
  // local pointer, which still holds this download's result.
  if (pending_ == pending) pending_.reset();
  if (pending->failure) setError(pending->failure, "startDownload");
  emit changed();
}

void DesktopUpdateCoordinator::restartApp() {
  try {
    facility_->applyAndRestart();
  } catch (...) {
    setError(std::current_exception(), "restartApp");
    emit changed();
  }
}

}  // namespace ravureda

#include "moc_desktop_update_coordinator.cpp"
