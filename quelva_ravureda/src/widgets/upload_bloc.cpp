#include "quelva_ravureda/src/widgets/upload_bloc.h"

#include "quelva/files/file_object.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "timing/clock.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace ravureda {

namespace {

constexpr int kUploadBlocDefaultQuality = 80;

}  // namespace

UploadBloc::UploadBloc(quelva::FileService& files, QObject* parent)
    : Bloc(UploadState{}, EventOrder::inOrder, parent), files_(files) {}

UploadBloc::~UploadBloc() {
  for (auto& [number, token] : running_) token.cancel();
}

QCoro::Task<void> UploadBloc::handle(UploadEvent, Run) {
  const auto running = running_;
  for (auto [number, token] : running) token.cancel();
  co_return;
}

QCoro::Task<QStringList> UploadBloc::upload(QList<DroppedFile> files, UploadSettings settings) {
  const Run own = guard();
  const quelva::CancelToken token;
  const quint64 number = ++sequences_;
  running_.append({number, token});
  UploadState started = state();
  ++started.running;
  own.setState(started);
  QStringList urls;
  std::exception_ptr failure;
  try {
    for (const DroppedFile& file : files) {
      if (!own || token.isCancelled()) break;
      quelva::QuelvaUploadFile payload;
      const qint64 nowMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
      payload.name = uploadFileName(file, nowMs);
      payload.size = file.bytes.size();
      payload.bytes = file.bytes;
      requirePictureUpload(payload.name, payload.bytes, file.mimeType.startsWith(u"image/"));
      quelva::FileService::UploadOptions options;
      options.width = settings.maxWidth;
      options.height = settings.maxHeight;
      if (settings.compress) options.quality = settings.quality.value_or(kUploadBlocDefaultQuality);
      options.cancelToken = token;
      options.onProgress = [this, own](qint64 sent, qint64 total) {
        if (!own) return;
        UploadState next = state();
        next.sent = sent;
        next.total = total;
        own.setState(next);
      };
      UploadState next = state();
      next.fileName = payload.name;
      next.sent = 0;
      next.total = 0;
      own.setState(next);
      auto sending = files_.upload(std::move(payload), settings.folder, std::move(options));
      const quelva::FileObject stored = co_await std::move(sending);
      urls.append(stored.url());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (own) {
    running_.removeIf([number](const auto& entry) { return entry.first == number; });
    UploadState ended = state();
    ended.running = std::max(0, ended.running - 1);
    if (ended.running == 0) ended = UploadState{};
    own.setState(ended);
  }
  if (token.isCancelled()) throw UploadCancelled();
  if (failure) std::rethrow_exception(failure);
  co_return urls;
}

}  // namespace ravureda

#include "moc_upload_bloc.cpp"
