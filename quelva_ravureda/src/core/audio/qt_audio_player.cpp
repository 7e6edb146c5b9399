/*
 * Plays one source through the media module's playback object. Bytes and web sources are first
 * written to a temporary file; every source then reaches load, which hands a URL to the backend
 * and waits for the settled signal. The backend's callbacks set loaded_ or error_ before they emit
 * it, and load returns or throws by those two. A new source cancels the download under way, whose
 * call then ends without loading anything.
 */
#include "quelva_ravureda/src/core/audio/qt_audio_player.h"

#include "modules/media/media_module.h"
#include "quelva/core/http_client.h"
#include "quelva/core/coroutine_log.h"
#include "quelva/core/http_error.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/on_demand_module.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTemporaryFile>

namespace ravureda {

namespace {
// A remote source longer than this is not played: the voice-overs' limit.
constexpr qint64 kQtAudioPlayerMaxDownloadBytes = 100LL * 1024 * 1024;

AudioPlayerError audioPlayerUnavailable() {
  return AudioPlayerError(QStringLiteral("ResourceError"),
                          QStringLiteral("sound cannot be played here (its module does not load)"));
}
}  // namespace

void chooseMediaBackend() {
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

quelva_modules::Media* systemMedia() {
  chooseMediaBackend();
  return onDemandModule<quelva_modules::Media>();
}

// If the module doesn't load, player_ stays null: the source calls throw, while pause, seek and
// stop do nothing.
QtAudioPlayer::QtAudioPlayer() {
  using quelva_modules::MediaPlayback;
  quelva_modules::Media* media = systemMedia();
  if (media == nullptr) return;
  MediaPlayback::Callbacks callbacks;
  // Before the source has loaded, a failure belongs to the waiting load, which throws it;
  // afterwards nobody waits, so it goes out as a signal.
  callbacks.failed = [this](const QString& code, const QString& text) {
    if (loaded_) {
      emit playbackFailed(code, text);
      return;
    }
    error_.emplace(code, text);
    emit settled();
  };
  callbacks.statusChanged = [this](MediaPlayback::Status status) {
    if (status == MediaPlayback::Status::loaded && !error_) {
      loaded_ = true;
      emit settled();
    } else if (status == MediaPlayback::Status::invalid) {
      // An error already reported by the failed callback is kept, since its code says more than
      // this general one.
      if (!error_) error_.emplace(QStringLiteral("FormatError"), QStringLiteral("the source can't be played"));
      emit settled();
    } else if (status == MediaPlayback::Status::ended) {
      setState(AudioPlayerState::completed);
    }
  };
  callbacks.stateChanged = [this](MediaPlayback::State state, bool atEnd) {
    if (state == MediaPlayback::State::playing) {
      setState(AudioPlayerState::playing);
    } else if (state == MediaPlayback::State::paused) {
      setState(AudioPlayerState::paused);
    } else {
      // The backend has one stopped state for both cases; atEnd tells a finished playback from a
      // stop. The ended status may report completed too, and setState drops the repeat.
      setState(atEnd ? AudioPlayerState::completed : AudioPlayerState::stopped);
    }
  };
  callbacks.positionChanged = [this](qint64 ms) { emit positionChanged(ms); };
  callbacks.durationChanged = [this](qint64 ms) {
    // Zero means the length isn't known yet, as in durationMs.
    if (ms > 0) emit durationChanged(ms);
  };
  player_ = media->newPlayback(std::move(callbacks));
}

QtAudioPlayer::~QtAudioPlayer() {
  // A download under way ends on a later turn, with its client still there.
  download_.cancel();
  if (http_) http_.release()->deleteLater();
  // Released in the destructor's body, while the members its callbacks use still exist.
  player_.reset();
}

void QtAudioPlayer::setState(AudioPlayerState state) {
  if (state_ == state) return;
  state_ = state;
  emit stateChanged(state);
}

// Both flags are cleared before setSource, so an outcome reported during that call counts. The
// loop tests them before it waits and so can't miss a signal sent earlier. It tests self first,
// because the player may be destroyed during the wait.
QCoro::Task<void> QtAudioPlayer::load(QUrl url) {
  QPointer<QtAudioPlayer> self(this);
  error_.reset();
  loaded_ = false;
  if (!player_) throw audioPlayerUnavailable();
  player_->stop();
  player_->setSource(url);
  while (self && !loaded_ && !error_) co_await qCoro(this, &QtAudioPlayer::settled);
  if (!self) co_return;
  if (error_) {
    const AudioPlayerError error = *error_;
    throw error;
  }
}

QCoro::Task<void> QtAudioPlayer::setSourceBytes(QByteArray bytes, QString mimeType) {
  Q_UNUSED(mimeType);
  download_.cancel();
  auto file = std::make_unique<QTemporaryFile>();
  // The flush puts every byte on disk before the backend opens the file by its name.
  if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
    throw AudioPlayerError(QStringLiteral("ResourceError"), QStringLiteral("the audio could not be buffered"));
  }
  file->close();
  const QUrl url = QUrl::fromLocalFile(file->fileName());
  // QTemporaryFile deletes its file when destroyed, so the member keeps it for as long as this
  // source may be played.
  bytesFile_ = std::move(file);
  co_await load(url);
}

QCoro::Task<void> QtAudioPlayer::setSourceFile(QString path, QString mimeType) {
  Q_UNUSED(mimeType);
  download_.cancel();
  const QUrl url = QUrl::fromLocalFile(path);
  co_await load(url);
}

QCoro::Task<void> QtAudioPlayer::setSourceUrl(QUrl url, QString mimeType) {
  Q_UNUSED(mimeType);
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
    co_await download(url);
  } else {
    download_.cancel();
    co_await load(url);
  }
}

QCoro::Task<void> QtAudioPlayer::download(QUrl url) {
  QPointer<QtAudioPlayer> self(this);
  // The earlier source, playing or still on its way, ends here.
  download_.cancel();
  // A cancelled token would stop the new request as well, so each download gets a fresh one. The
  // copy in this frame still tells this call that it was replaced after download_ holds a later
  // token.
  download_ = quelva::CancelToken();
  const quelva::CancelToken token = download_;
  error_.reset();
  loaded_ = false;
  if (!player_) throw audioPlayerUnavailable();
  player_->stop();
  auto file = std::make_unique<QTemporaryFile>();
  if (!file->open()) {
    throw AudioPlayerError(QStringLiteral("ResourceError"), QStringLiteral("the audio could not be buffered"));
  }
  if (!http_) http_ = std::make_unique<quelva::HttpClient>();
  quelva::HttpRequest request;
  request.path = url.toString();
  request.cancelToken = token;
  request.maxResponseBytes = kQtAudioPlayerMaxDownloadBytes;
  // Both live in this frame until the request has ended.
  QTemporaryFile* target = file.get();
  bool written = true;
  // After one short write the later blocks are skipped, so the file can't have a gap in its
  // middle; the failure is thrown once the request has ended.
  request.onReceive = [target, &written](const QByteArray& bytes) {
    if (written && target->write(bytes) != bytes.size()) written = false;
  };
  bool failed = false;
  try {
    auto sending = http_->send(std::move(request));
    co_await std::move(sending);
  } catch (const quelva::HttpError&) {
    if (!token.isCancelled()) QUELVA_CO_WARNING(lcApp) << "audio source not downloaded:" << errorLogText(std::current_exception());
    failed = true;
  }
  // Comes before any use of a member, as the player may be gone. A cancelled call returns quietly,
  // even if its request failed, and leaves the newer source alone.
  if (!self || token.isCancelled()) co_return;
  if (failed) {
    throw AudioPlayerError(QStringLiteral("ResourceError"), QStringLiteral("the audio could not be downloaded"));
  }
  if (!written || !file->flush()) {
    throw AudioPlayerError(QStringLiteral("ResourceError"), QStringLiteral("the audio could not be buffered"));
  }
  file->close();
  const QUrl local = QUrl::fromLocalFile(file->fileName());
  // The earlier temporary file is replaced at this point, after the download has fully succeeded.
  bytesFile_ = std::move(file);
  co_await load(local);
}

void QtAudioPlayer::resume() {
  // loaded_ is set by the playback object's own callback, so player_ exists whenever it is true.
  // Before that, resume does nothing.
  if (loaded_) player_->play();
}

void QtAudioPlayer::pause() {
  if (player_) player_->pause();
}

void QtAudioPlayer::seek(qint64 positionMs) {
  if (player_) player_->setPosition(positionMs);
}

// Uses the backend's own stop in place of the base class's pause and seek.
void QtAudioPlayer::stop() {
  if (player_) player_->stop();
}

qint64 QtAudioPlayer::positionMs() const { return player_ ? player_->position() : 0; }

std::optional<qint64> QtAudioPlayer::durationMs() const {
  const qint64 ms = player_ ? player_->duration() : 0;
  if (ms <= 0) return std::nullopt;
  return ms;
}

std::unique_ptr<AudioPlayer> makeSystemAudioPlayer() { return std::make_unique<QtAudioPlayer>(); }

}  // namespace ravureda

#include "moc_qt_audio_player.cpp"
