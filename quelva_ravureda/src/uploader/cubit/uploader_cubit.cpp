/*
 * Fills one picture slot by turning queued events into states. admit() sees an event as it arrives
 * and cancels the running upload when something other than an upload comes in; handle() then takes
 * the events in order. After the storage call, both upload paths drop their result if the run
 * ended or the token was cancelled, and otherwise finish in finishUpload(). revision_ rises with
 * each uploaded state, and uploads_ holds the token given to the next upload.
 */
#include "quelva_ravureda/src/uploader/cubit/uploader_cubit.h"

#include "quelva/core/quelva.h"
#include "quelva/files/storage_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/picture_decoder.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>

#include <exception>

namespace ravureda {

namespace {

// The holder's own failures, kept as their wording.
FailureReason uploaderOwnFailure(FailureWording wording) {
  return FailureReason{FailureKind::localized, 0, {}, std::make_shared<const FailureWording>(std::move(wording))};
}

QCoro::Task<std::optional<QString>> uploaderSystemPicker() {
  std::optional<QString> picked;
  // The dialog is modal and returns an empty path when dismissed, which becomes none.
  const QString path = QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                                    QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
  if (!path.isEmpty()) picked = path;
  co_return picked;
}

}  // namespace

std::optional<QString> imageMimeTypeFromBytes(const QByteArray& bytes) {
  const auto startsWith = [&](const char* magic, int length, int at = 0) {
    // The size test comes first, so a buffer too short for the magic is simply no match.
    return bytes.size() >= at + length && bytes.mid(at, length) == QByteArray(magic, length);
  };
  if (startsWith("\x89PNG\r\n\x1a\n", 8)) return QStringLiteral("image/png");
  if (startsWith("\xff\xd8\xff", 3)) return QStringLiteral("image/jpeg");
  if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return QStringLiteral("image/gif");
  // RIFF also opens other formats, so bytes 8 to 11 must read WEBP; the four between hold a
  // length. At least 12 bytes are needed.
  if (startsWith("RIFF", 4) && startsWith("WEBP", 4, 8)) return QStringLiteral("image/webp");
  return std::nullopt;
}

UploaderCubit::UploaderCubit(quelva::StorageService* storage, ImageFilePicker picker, QObject* parent)
    : Bloc(UploaderState::initial(), EventOrder::inOrder, parent),
      storage_(storage),
      picker_(picker ? std::move(picker) : ImageFilePicker(uploaderSystemPicker)) {}

UploaderCubit::~UploaderCubit() {
  // Cancelled first, so that the storage request is told to stop before the holder closes.
  uploads_.cancel();
  close();
}

bool UploaderCubit::admit(const UploaderEvent& event) {
  // A deletion, a cancel or a set address waits for no upload: the one under
  // way stops now, the event then takes its turn.
  if (!std::holds_alternative<uploader_event::Upload>(event) &&
      !std::holds_alternative<uploader_event::UploadBytes>(event)) {
    uploads_.cancel();
    // The running upload keeps the cancelled token; without a new one here, every later upload
    // would start cancelled.
    uploads_ = quelva::CancelToken();
  }
  return true;
}

void UploaderCubit::startWith(QStringList urls) {
  // Bypasses the event queue, and so admit() and handle(), yet still uses up a revision.
  guard().setState(UploaderState::uploaded(std::move(urls), nextRevision()));
}

QCoro::Task<void> UploaderCubit::handle(UploaderEvent event, Run run) {
  if (std::holds_alternative<uploader_event::Upload>(event)) {
    auto work = uploadPicked(run, uploads_);
    co_await std::move(work);
  } else if (auto* bytes = std::get_if<uploader_event::UploadBytes>(&event)) {
    auto work = uploadBytes(std::move(bytes->bytes), std::move(bytes->folder), run, uploads_);
    co_await std::move(work);
  } else if (auto* set = std::get_if<uploader_event::SetUploaded>(&event)) {
    run.setState(UploaderState::uploaded(std::move(set->urls), nextRevision()));
  } else {
    // Delete and cancel alike: admit() stopped the upload before them.
    run.setState(UploaderState::initial());
  }
}

// 256 of 1024 bytes gives 0.25. The callback holds its own copy of the run, so it does not refer
// to the caller's.
std::function<void(qint64, qint64)> UploaderCubit::progressReporter(const Run& run) {
  // Bytes sent over bytes to send, as computed: 0 of 0 is NaN.
  return [run](qint64 sent, qint64 total) { run.setState(UploaderState::uploading(double(sent) / double(total))); };
}

QCoro::Task<void> UploaderCubit::uploadPicked(Run run, quelva::CancelToken token) {
  // Taken before the uploading state replaces it, to be put back when the picker is closed without
  // a choice.
  const UploaderState before = state();
  run.setState(UploaderState::uploading(0));
  auto picking = picker_();
  const std::optional<QString> path = co_await std::move(picking);
  if (!run || token.isCancelled()) co_return;
  if (!path) {
    // Closing the picker changes nothing: the slot keeps what it showed.
    run.setState(before);
    co_return;
  }
  QFile file(*path);
  quelva::QuelvaUploadFile upload;
  upload.name = path->section(QLatin1Char('/'), -1);
  // A file that cannot be opened or is empty leaves no bytes: nothing is sent, url and failure
  // both stay empty, and finishUpload() shows the general message.
  if (file.open(QIODevice::ReadOnly)) upload.bytes = file.readAll();
  upload.size = upload.bytes.size();
  std::optional<QString> url;
  std::exception_ptr failure;
  if (!upload.bytes.isEmpty()) {
    quelva::StorageService::UploadOptions options;
    options.cancelToken = token;
    options.onProgress = progressReporter(run);
    try {
      // Inside the try, so that an exception from this check is reported like a failed upload.
      requirePictureUpload(upload.name, upload.bytes, true);
      quelva::StorageService& storage = storage_ ? *storage_ : quelva::qv().storage();
      auto sending = storage.upload(std::move(upload), std::move(options));
      const QString stored = co_await std::move(sending);
      url = stored;
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // Tested before reporting, so that a late result or the error of a cancelled request does not
  // overwrite a newer state.
  if (!run || token.isCancelled()) co_return;
  finishUpload(run, url, failure, QStringLiteral("The picture could not be uploaded:"));
}

QCoro::Task<void> UploaderCubit::uploadBytes(QByteArray bytes, std::optional<QString> folder, Run run,
                                             quelva::CancelToken token) {
  run.setState(UploaderState::uploading(0));
  const std::optional<QString> mime = imageMimeTypeFromBytes(bytes);
  if (!mime || !isUploadablePicture(bytes)) {
    // Nothing is sent for bytes that are no picture.
    run.setState(UploaderState::error(
        uploaderOwnFailure([](const Translations& texts) { return texts.app().failures().pictureUnreadable(); })));
    co_return;
  }
  // The subtype serves as the extension: "image/jpeg" gives "image.jpeg".
  const QString fileName = QStringLiteral("image.") + mime->section(QLatin1Char('/'), 1);
  std::optional<QString> url;
  std::exception_ptr failure;
  quelva::StorageService::UploadOptions options;
  options.cancelToken = token;
  options.onProgress = progressReporter(run);
  try {
    quelva::StorageService& storage = storage_ ? *storage_ : quelva::qv().storage();
    auto sending = storage.uploadBytes(std::move(bytes), fileName, std::move(folder), std::move(options));
    const QString stored = co_await std::move(sending);
    url = stored;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run || token.isCancelled()) co_return;
  finishUpload(run, url, failure, QStringLiteral("The edited picture could not be uploaded:"));
}

// Publishes exactly one state. An address wins; else a caught failure is logged and shown, and
// with neither the general text is used. A failed upload takes no revision.
void UploaderCubit::finishUpload(const Run& run, const std::optional<QString>& url, const std::exception_ptr& failure,
                                 const QString& logLine) {
  if (url) {
    run.setState(UploaderState::uploaded(QStringList{*url}, nextRevision()));
    return;
  }
  if (failure) qInfo().noquote() << logLine << errorLogText(failure);
  run.setState(UploaderState::error(failure ? failureReason(failure) : uploaderOwnFailure([](const Translations& texts) {
    return texts.app().media().browser().upload().uploadFailed();
  })));
}

}  // namespace ravureda

#include "moc_uploader_cubit.cpp"
