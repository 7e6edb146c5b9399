/*
 * Carries a Linux install from a published manifest to replaced files in three calls that must run
 * in order: checkManifest, download, applyAndRestart. The check compares the listed hashes with
 * the installed files and leaves the differing ones in pending_ and the build's base address in
 * itemUrl_. The download streams those files into a temporary folder and hands it to staging_ once
 * the last one has passed its checks. Applying needs both pending_ and staging_, swaps the files
 * in by renaming, and undoes the finished swaps if a later one fails. The coroutines hold a
 * QPointer to their object and stop after a wait if it was destroyed meanwhile.
 */
#include "quelva_ravureda/src/updater/linux_self_update_facility.h"

#include "quelva/core/record_codec.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/updater/update_paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace ravureda {
namespace {

// The manifest and the hash list are small; anything far bigger is not one.
constexpr qint64 kMaxListBytes = 8 * 1024 * 1024;

// Reads the file through the hash in a stream, so its size does not matter for memory. An
// unreadable file gives an empty array, which can never equal the 64-byte digests that
// checkManifest lets through.
QByteArray fileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Blake2b_512);
  if (!hash.addData(&file)) return {};
  return hash.result();
}

// The cheap tests come first, so a file of the wrong size is never hashed. isFile() follows links,
// hence the separate link test: a link to identical content still counts as different and gets
// replaced by a real file.
bool matchesInstalled(const QString& path, qint64 length, const QByteArray& digest) {
  const QFileInfo info(path);
  return info.isFile() && !info.isSymLink() && info.size() == length && fileDigest(path) == digest;
}

// A request of the update service: a redirect could lead off the allowed
// hosts, and the service answers directly, so none is followed.
quelva::HttpRequest updateRequest(const QUrl& url) {
  quelva::HttpRequest request;
  request.path = url.toString(QUrl::FullyEncoded);
  request.followRedirects = false;
  return request;
}

SelfUpdateError unexpectedStatus(const QString& what, int status) {
  return SelfUpdateError(QStringLiteral("%1: the update service answered %2").arg(what).arg(status));
}

// The failure of one fetch, named after what was fetched.
SelfUpdateError fetchError(const QString& what, const quelva::HttpError& error) {
  // An error that carries a response is worded by its status, like a plain reply other than 200;
  // only failures without a response use the client's own message.
  if (error.response()) return unexpectedStatus(what, error.statusCode());
  return SelfUpdateError(QStringLiteral("%1: %2").arg(what, error.message().value_or(error.toString())));
}

void defaultRestart(const InstalledProgram&) {
  // startDetached takes the program separately, so mid(1) drops the program name that arguments()
  // has in front; otherwise the new process would receive it as an extra argument.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
  QCoreApplication::quit();
}

}  // namespace

QString fileHashBase64(const QString& path) { return QString::fromLatin1(fileDigest(path).toBase64()); }

LinuxSelfUpdateFacility::LinuxSelfUpdateFacility(QUrl manifestUrl, InstalledProgram program, Restarter restart,
                                                 QObject* parent)
    : SelfUpdateFacility(parent),
      manifestUrl_(std::move(manifestUrl)),
      program_(std::move(program)),
      restart_(restart ? std::move(restart) : Restarter(defaultRestart)),
      client_(new quelva::HttpClient(this)) {}

// Defined here, where QTemporaryDir is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete staging_.
LinuxSelfUpdateFacility::~LinuxSelfUpdateFacility() = default;

QStringList LinuxSelfUpdateFacility::pendingPaths() const {
  QStringList paths;
  for (const PendingFile& file : pending_) paths.append(file.path);
  return paths;
}

QCoro::Task<QByteArray> LinuxSelfUpdateFacility::fetchSmall(QUrl url, QString what) {
  if (!isAllowedUpdateUrl(url))
    throw SelfUpdateError(QStringLiteral("%1: refused address %2 (https only)").arg(what, url.toDisplayString()));
  quelva::HttpRequest request = updateRequest(url);
  // The cap applies to the small lists alone; fetchFile bounds its body by the length listed for
  // that file.
  request.maxResponseBytes = kMaxListBytes;
  auto fetch = client_->send(std::move(request));
  QByteArray body;
  try {
    const quelva::HttpResponse reply = co_await std::move(fetch);
    if (reply.statusCode() != 200) throw unexpectedStatus(what, reply.statusCode());
    body = reply.body();
  } catch (const quelva::HttpError& error) {
    throw fetchError(what, error);
  }
  co_return body;
}

QCoro::Task<void> LinuxSelfUpdateFacility::checkManifest() {
  QPointer<LinuxSelfUpdateFacility> self(this);
  const QString manifestName = QFileInfo(manifestUrl_.path()).fileName();
  const QByteArray manifestBody = co_await fetchSmall(manifestUrl_, manifestName);
  if (!self) co_return;
  const auto manifest = UpdateManifest::fromJson(quelva::Json::parse(manifestBody));
  const auto item = newestItem(manifest);
  const qint64 running = buildNumberValue(program_.buildNumberOrFallback());
  // Results of an earlier check are dropped before the builds are compared, so a folder staged for
  // the previous list can't be applied against this one.
  pending_.clear();
  staging_.reset();
  setDownloadFinished(false);
  // Only a strictly higher build counts: with build 120 running, an item of 120 or 119 ends here
  // and 121 goes on to the hash list.
  if (!item || item->shortVersion <= running) {
    itemUrl_.clear();
    setUpdateNeeded(false);
    co_return;
  }

  const QString hashesUrl = item->url + QStringLiteral("/hashes.json");
  const QByteArray hashesBody = co_await fetchSmall(QUrl(hashesUrl), QStringLiteral("hashes.json"));
  if (!self) co_return;
  QList<UpdateFileHash> hashes;
  try {
    hashes = quelva::record::read<QList<UpdateFileHash>>(quelva::Json::parse(hashesBody), "hashes.json");
  } catch (const std::exception&) {
    throw SelfUpdateError(QStringLiteral("hashes.json: %1").arg(errorLogText(std::current_exception())));
  }
  // Collected in a local list first: an entry refused halfway through throws and leaves pending_
  // empty rather than partly filled.
  std::vector<PendingFile> pending;
  for (const UpdateFileHash& entry : hashes) {
    const auto target = pathInside(program_.folder, entry.path);
    if (!target)
      throw SelfUpdateError(QStringLiteral("hashes.json: refused path outside the program's folder: %1").arg(entry.path));
    const QByteArray digest =
        QByteArray::fromBase64(entry.calculatedHash.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // 512 bits are 64 bytes, or 88 characters of Base64 with padding. Text that is not valid
    // Base64 decodes to an empty array and is refused here too.
    if (digest.size() != 64)
      throw SelfUpdateError(QStringLiteral("hashes.json: %1 has no 64-byte BLAKE2b digest").arg(entry.path));
    if (entry.length < 0) throw SelfUpdateError(QStringLiteral("hashes.json: %1 has a negative length").arg(entry.path));
    // Files already identical on disk are skipped, so the download and the swap touch only what
    // changed.
    if (matchesInstalled(*target, entry.length, digest)) continue;
    pending.push_back({*cleanRelativePath(entry.path), digest, entry.length});
  }
  pending_ = std::move(pending);
  itemUrl_ = item->url;
  setUpdateNeeded(true);
}

// Encodes each segment on its own so that the slashes between them stay separators: "lib/a b#1.so"
// becomes "lib/a%20b%231.so". Unencoded, the "#" would start a fragment and cut the name short.
QUrl LinuxSelfUpdateFacility::fileUrl(const QString& path) const {
  QStringList segments;
  for (const QString& segment : path.split(u'/'))
    segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
  return QUrl(itemUrl_ + u'/' + segments.join(u'/'), QUrl::StrictMode);
}

// What a file's stream shares with the fetch's frame, held by the stream's
// callback. (Not local to the fetch: its coroutine frame, a type with
// linkage, holds one.)
struct LinuxUpdateFileReceiving {
  QCryptographicHash hash{QCryptographicHash::Blake2b_512};
  qint64 received = 0;
  bool tooLong = false;
  bool writeFailed = false;
};

QCoro::Task<void> LinuxSelfUpdateFacility::fetchFile(const PendingFile& file, QString stagedPath, qint64 doneBefore,
                                                     qint64 total) {
  // The address is built from a listed path, so the finished URL is checked again before anything
  // is created on disk.
  const QUrl url = fileUrl(file.path);
  if (!isAllowedUpdateUrl(url))
    throw SelfUpdateError(QStringLiteral("%1: refused address %2 (https only)").arg(file.path, url.toDisplayString()));
  QDir().mkpath(QFileInfo(stagedPath).absolutePath());
  QFile out(stagedPath);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw SelfUpdateError(QStringLiteral("%1: cannot write %2").arg(file.path, stagedPath));

  auto receiving = std::make_shared<LinuxUpdateFileReceiving>();
  quelva::CancelToken stop;
  // Cancelling inside the reply's own signal would resume the waiting
  // coroutine there; the request stops on the next turn of the event loop.
  const std::function stopSoon = [stop] {
    // The lambda keeps its own copy of the token, so the queued call does not depend on this
    // coroutine's frame still existing when it runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [stop]() mutable { stop.cancel(); }, Qt::QueuedConnection);
  };
  quelva::HttpRequest request = updateRequest(url);
  request.cancelToken = stop;
  QPointer<LinuxSelfUpdateFacility> self(this);
  request.onReceive = [receiving, stopSoon, out = &out, self, length = file.length, doneBefore,
                       total](const QByteArray& bytes) {
    // More chunks can arrive before the queued cancel takes effect; they are ignored so that the
    // first reason for stopping stands.
    if (receiving->tooLong || receiving->writeFailed) return;
    // Counted before writing, so the excess never reaches the disk: with 100 bytes listed and 90
    // received, a chunk of 20 makes 110 and is dropped whole.
    receiving->received += bytes.size();
    // Stop at once on more bytes than listed: the file cannot pass anyway.
    if (receiving->received > length) {
      receiving->tooLong = true;
      stopSoon();
      return;
    }
    receiving->hash.addData(bytes);
    if (out->write(bytes) != bytes.size()) {
      receiving->writeFailed = true;
      stopSoon();
      return;
    }
    // Progress runs over the whole download: with 300 bytes done before, 50 of this file received
    // and a total of 1000, it is 0.35. The test of the total keeps the division from meeting a
    // zero.
    if (self && total > 0) self->setDownloadProgress(double(doneBefore + receiving->received) / double(total));
  };
  auto fetch = client_->send(std::move(request));
  // Kept instead of thrown at once, because a cancel from the callback can also surface as a fetch
  // error. The checks below put the callback's own reason first, so the message names the write
  // failure or the excess and not the cancel.
  std::optional<SelfUpdateError> failure;
  try {
    const quelva::HttpResponse reply = co_await std::move(fetch);
    if (reply.statusCode() != 200) failure = unexpectedStatus(file.path, reply.statusCode());
  } catch (const quelva::HttpError& error) {
    failure = fetchError(file.path, error);
  }
  out.close();

  if (receiving->writeFailed) throw SelfUpdateError(QStringLiteral("%1: cannot write %2").arg(file.path, stagedPath));
  if (receiving->tooLong)
    throw SelfUpdateError(QStringLiteral("%1: more than the listed %2 bytes").arg(file.path).arg(file.length));
  if (failure) throw *failure;
  // A body that ended early is reported by its size, before the less telling hash mismatch.
  if (receiving->received != file.length)
    throw SelfUpdateError(QStringLiteral("%1: %2 bytes instead of the listed %3")
                              .arg(file.path)
                              .arg(receiving->received)
                              .arg(file.length));
  if (receiving->hash.result() != file.digest)
    throw SelfUpdateError(QStringLiteral("%1: the file does not match its listed hash").arg(file.path));
}

QCoro::Task<void> LinuxSelfUpdateFacility::download() {
  if (!updateNeeded()) co_return;
  QPointer<LinuxSelfUpdateFacility> self(this);
  setDownloadFinished(false);
  setDownloadProgress(0);
  // The working folder sits inside the install folder, which normally keeps both on one file
  // system, so applyAndRestart can rename the files instead of copying them.
  auto staging = std::make_unique<QTemporaryDir>(program_.folder + u'/' + QLatin1String(kUpdateWorkPrefix) +
                                                 QStringLiteral("-XXXXXX"));
  if (!staging->isValid())
    throw SelfUpdateError(QStringLiteral("Cannot prepare the update in %1: %2").arg(program_.folder, staging->errorString()));
  qint64 total = 0;
  for (const PendingFile& file : pending_) total += file.length;
  // fetchFile holds its entry by reference while it waits, and a new check may clear pending_ in
  // that time. The copy lives in this frame and keeps the reference valid.
  const std::vector<PendingFile> files = pending_;
  qint64 done = 0;
  // A failure leaves through the exception; the working folder goes with
  // `staging`, and nothing installed has been touched.
  for (const PendingFile& file : files) {
    co_await fetchFile(file, staging->filePath(file.path), done, total);
    if (!self) co_return;
    // Adds the listed length, which fetchFile has just proved equal to the bytes received. After a
    // file of 300 out of 1000, the next one starts at 0.3.
    done += file.length;
  }
  // Handed over only after the last file passed, so a failed or abandoned download leaves no
  // folder behind for applyAndRestart to find.
  staging_ = std::move(staging);
  setDownloadProgress(1);
  setDownloadFinished(true);
}

void LinuxSelfUpdateFacility::applyAndRestart() {
  if (!downloadFinished() || !staging_) throw SelfUpdateError(QStringLiteral("No downloaded update to apply"));
  // Holds the replaced files until this function ends. Its destructor deletes them, so every
  // rollback has to happen before the function is left.
  QTemporaryDir backup(program_.folder + u'/' + QLatin1String(kUpdateWorkPrefix) + QStringLiteral("-backup-XXXXXX"));
  if (!backup.isValid())
    throw SelfUpdateError(QStringLiteral("Cannot prepare the update in %1: %2").arg(program_.folder, backup.errorString()));

  struct Moved {
    QString target;
    QString saved;  // empty: the file is new
  };
  std::vector<Moved> moved;
  // Undoes the recorded swaps, newest first. The new file must be removed before the old one
  // returns, since QFile::rename refuses to overwrite. An entry without a saved path was new, so
  // removing it is enough.
  const auto rollBack = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      QFile::remove(it->target);
      if (!it->saved.isEmpty()) QFile::rename(it->saved, it->target);
    }
  };
  for (const PendingFile& file : pending_) {
    const auto target = pathInside(program_.folder, file.path);
    const QString staged = staging_->filePath(file.path);
    if (!target) {
      rollBack();
      throw SelfUpdateError(QStringLiteral("refused path outside the program's folder: %1").arg(file.path));
    }
    QDir().mkpath(QFileInfo(*target).absolutePath());
    Moved step{*target, {}};
    // A new file gets rw-r--r--. A replaced file passes its own mode on, so an executable with
    // 0755 stays executable although its staged copy was created with ordinary permissions.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // exists() follows links and is false for a dangling one, so links are tested separately; a
    // leftover link would otherwise block the rename below.
    if (QFileInfo::exists(*target) || QFileInfo(*target).isSymLink()) {
      permissions = QFile::permissions(*target);
      step.saved = backup.filePath(file.path);
      QDir().mkpath(QFileInfo(step.saved).absolutePath());
      if (!QFile::rename(*target, step.saved)) {
        rollBack();
        throw SelfUpdateError(QStringLiteral("%1: cannot move the installed file aside").arg(file.path));
      }
    }
    if (!QFile::rename(staged, *target)) {
      // This step is not in `moved` yet, so rollBack would miss it; its old file is put back by
      // hand first.
      if (!step.saved.isEmpty()) QFile::rename(step.saved, *target);
      rollBack();
      throw SelfUpdateError(QStringLiteral("%1: cannot put the new file in place").arg(file.path));
    }
    QFile::setPermissions(*target, permissions);
    moved.push_back(step);
  }
  // State is cleared before the restart, so a second call finds no downloaded update and throws
  // instead of moving files again.
  staging_.reset();
  pending_.clear();
  setDownloadFinished(false);
  setUpdateNeeded(false);
  restart_(program_);
}

}  // namespace ravureda

#include "moc_linux_self_update_facility.cpp"
