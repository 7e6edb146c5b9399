/*
 * Turns a remote audio address into a local file: the target name is worked out first, then the
 * body is fetched whole into memory, and only a 200 reply is written to disk. The public copy()
 * hands over to the static download(), and a failed fetch or write ends there as "no path". The
 * downloads of one object share a single HTTP client and a single cancel token, which the
 * destructor cancels.
 */
#include "quelva_ravureda/src/tools/ai/attachments/attachment_audio_copies.h"

#include "quelva/core/coroutine_log.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "timing/clock.h"

#include <QDir>
#include <QFile>

#include <chrono>

namespace ravureda {

namespace {

bool audioCopyIsRemote(const QString& value) {
  const QString lower = value.toLower();
  return lower.startsWith(u"http://") || lower.startsWith(u"https://");
}

}  // namespace

std::optional<QString> audioAttachmentLocalPath(const QString& value, qint64 nowMs, const QString& folder) {
  if (!audioCopyIsRemote(value)) return std::nullopt;
  const QString lower = value.toLower();
  // Searched anywhere in the address, so a query behind the ending does not hide it: "A.MP3?x=1"
  // gives "mp3".
  const QString extension = lower.contains(u".m4a")   ? QStringLiteral("m4a")
                            : lower.contains(u".mp3") ? QStringLiteral("mp3")
                            : lower.contains(u".wav") ? QStringLiteral("wav")
                                                      : QStringLiteral("audio");
  return folder + QStringLiteral("/play_") + QString::number(nowMs) + QLatin1Char('_') +
         QString::number(qHash(value)) + QLatin1Char('.') + extension;
}

AttachmentAudioCopies::AttachmentAudioCopies(QString folder, qint64 maxBytes, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? QDir::tempPath() : std::move(folder)), maxBytes_(maxBytes) {}

AttachmentAudioCopies::~AttachmentAudioCopies() { downloads_.cancel(); }

QCoro::Task<std::optional<QString>> AttachmentAudioCopies::copy(QString value) {
  auto downloading = download(QPointer<AttachmentAudioCopies>(this), std::move(value));
  std::optional<QString> path = co_await std::move(downloading);
  co_return path;
}

// The outcome is dropped, so a file that is already gone passes silently.
void AttachmentAudioCopies::remove(const QString& path) { QFile::remove(path); }

// Static, with `self` used only before the first co_await; after it the body works on locals
// alone, so the object may be destroyed while the request runs.
QCoro::Task<std::optional<QString>> AttachmentAudioCopies::download(QPointer<AttachmentAudioCopies> self,
                                                                    QString value) {
  const qint64 nowMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  const std::optional<QString> path = audioAttachmentLocalPath(value, nowMs, self->folder_);
  if (!path) co_return std::nullopt;
  if (!self->http_) self->http_ = new quelva::HttpClient(self);
  quelva::HttpRequest request;
  request.path = value;
  request.cancelToken = self->downloads_;
  // Outside input of unknown size: a bigger file plays from its address.
  request.maxResponseBytes = self->maxBytes_;
  auto fetching = self->http_->send(std::move(request));
  QByteArray bytes;
  try {
    const quelva::HttpResponse reply = co_await std::move(fetching);
    if (reply.statusCode() != 200) co_return std::nullopt;
    bytes = reply.body();
  } catch (...) {
    QUELVA_CO_WARNING(lcApp) << "audio copy not downloaded:" << errorLogText(std::current_exception());
    co_return std::nullopt;
  }
  QFile file(*path);
  // A short write, such as on a full disk, counts as a failure like a failed open. The removal
  // keeps a truncated copy from staying behind.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    file.remove();
    co_return std::nullopt;
  }
  // Closed before the path is handed out, because QFile buffers writes and a reader could
  // otherwise miss the last bytes.
  file.close();
  std::optional<QString> written = path;
  co_return written;
}

}  // namespace ravureda

#include "moc_attachment_audio_copies.cpp"
