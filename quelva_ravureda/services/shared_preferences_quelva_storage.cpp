/*
 * Runs each read, write and delete as a keychain job awaited on the event loop, and moves to an
 * in-memory store when a job fails in a way that counts as no store. The move is one-way: the flag
 * is only ever set, and each call tests it before building a job. The call that meets the failure
 * repeats its own operation in memory, so its caller still gets a result.
 */
#include "quelva_ravureda/services/shared_preferences_quelva_storage.h"

#include "quelva_ravureda/src/core/app_log.h"

#include <QCoroSignal>
#include <QDebug>

#include <qt6keychain/keychain.h>

#include <stdexcept>

namespace quelva_ravureda {

namespace {

bool storeUnavailable(QKeychain::Error error) {
  return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
         error == QKeychain::AccessDeniedByUser || error == QKeychain::AccessDenied ||
         error == QKeychain::OtherError;
}

template <typename J>
QCoro::Task<void> run(J& job) {
  // A keychain job deletes itself after finishing by default. These jobs are locals of the calling
  // coroutine, which still reads error() and the text afterwards.
  job.setAutoDelete(false);
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
}

}  // namespace

SharedPreferencesQuelvaStorage::SharedPreferencesQuelvaStorage(QString service) : service_(std::move(service)) {}

void SharedPreferencesQuelvaStorage::fallBack(const QString& reason) {
  // Keeps the warning to one per object. Nothing already stored is copied into fallback_.
  if (processOnly_) return;
  processOnly_ = true;
  qCWarning(ravureda::lcApp).noquote() << "[SessionStorage] the credential store does not answer (" + reason +
                                              "); the session is kept for this run only";
}

QCoro::Task<std::optional<QString>> SharedPreferencesQuelvaStorage::get(QString key) {
  if (processOnly_) co_return co_await fallback_.get(key);
  QKeychain::ReadPasswordJob job(service_);
  job.setKey(key);
  co_await run(job);
  if (job.error() == QKeychain::NoError) co_return job.textData();
  // A missing entry is an ordinary answer and must not trigger the fallback.
  if (job.error() == QKeychain::EntryNotFound) co_return std::nullopt;
  fallBack(job.errorString());
  co_return co_await fallback_.get(key);
}

QCoro::Task<void> SharedPreferencesQuelvaStorage::set(QString key, QString value) {
  if (processOnly_) co_return co_await fallback_.set(key, value);
  QKeychain::WritePasswordJob job(service_);
  job.setKey(key);
  job.setTextData(value);
  co_await run(job);
  if (job.error() == QKeychain::NoError) co_return;
  // An error outside storeUnavailable reaches the caller as an exception and leaves processOnly_
  // unchanged.
  if (!storeUnavailable(job.error())) throw std::runtime_error(job.errorString().toStdString());
  fallBack(job.errorString());
  co_await fallback_.set(key, value);
}

QCoro::Task<void> SharedPreferencesQuelvaStorage::remove(QString key) {
  if (processOnly_) co_return co_await fallback_.remove(key);
  QKeychain::DeletePasswordJob job(service_);
  job.setKey(key);
  co_await run(job);
  // Removing an absent key counts as success.
  if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) co_return;
  fallBack(job.errorString());
  co_await fallback_.remove(key);
}

}  // namespace quelva_ravureda
