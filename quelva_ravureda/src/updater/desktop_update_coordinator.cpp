#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "timing/clock.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QPointer>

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

void DesktopUpdateCoordinator::setError(const QString& error, const char* where) {
  lastError_ = error;
  qCDebug(lcApp).noquote() << QStringLiteral("DesktopUpdateCoordinator.%1: %2").arg(QLatin1String(where), error);
}

QCoro::Task<void> DesktopUpdateCoordinator::checkForRemoteUpdate() {
  QPointer<DesktopUpdateCoordinator> self(this);
  lastError_.reset();
  try {
    co_await facility_->checkManifest();
    if (!self) co_return;
    if (!facility_->updateNeeded()) lastError_ = QString::fromLatin1(kNoRemoteUpdate);
  } catch (const std::exception& error) {
    if (!self) co_return;
    const QString text = QString::fromUtf8(error.what());
    // A hash list that the service does not have is most often a manifest
    // item whose "url" ends in "/".
    if (text.contains(u"hashes.json") && text.contains(u"answered"))
      qCDebug(lcApp).noquote() << "DesktopUpdateCoordinator: the manifest item's \"url\" must not end with \"/\":"
                                  " \"/hashes.json\" is appended to it, and a doubled \"/\" is not found";
    setError(text, "checkForRemoteUpdate");
  }
  emit changed();
}

void DesktopUpdateCoordinator::forward() {
  if (pending_ && !pending_->settled && facility_->downloadFinished()) settle(std::nullopt);
  emit changed();
}

void DesktopUpdateCoordinator::settle(std::optional<QString> error) {
  if (!pending_ || pending_->settled) return;
  pending_->settled = true;
  pending_->error = std::move(error);
  emit downloadSettled();
}

QCoro::Task<void> DesktopUpdateCoordinator::runDownload(std::shared_ptr<Pending> pending) {
  QPointer<DesktopUpdateCoordinator> self(this);
  std::optional<QString> failure;
  try {
    co_await facility_->download();
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  // A download that returns unfinished goes on inside the facility, which
  // reports its end through a change notification.
  if (self && pending_ == pending && failure) settle(failure);
}

QCoro::Task<void> DesktopUpdateCoordinator::startDownload() {
  if (!facility_->updateNeeded()) co_return;
  QPointer<DesktopUpdateCoordinator> self(this);
  lastError_.reset();
  auto pending = std::make_shared<Pending>();
  pending_ = pending;

  // The facility settles the wait through its change notifications; its own
  // failure settles it too. Either may come before the wait begins.
  runDownload(pending);
  const timing::Timer limit = timing::clock().singleShot(kDownloadLimit, this, [this, pending] {
    if (pending_ == pending) settle(QStringLiteral("Desktop update download timed out"));
  });
  if (!pending->settled) co_await qCoro(this, &DesktopUpdateCoordinator::downloadSettled);
  if (!self) co_return;
  if (pending_ == pending) pending_.reset();
  if (pending->error) setError(*pending->error, "startDownload");
  emit changed();
}

void DesktopUpdateCoordinator::restartApp() {
  try {
    facility_->applyAndRestart();
  } catch (const std::exception& error) {
    setError(QString::fromUtf8(error.what()), "restartApp");
    emit changed();
  }
}

}  // namespace ravureda
