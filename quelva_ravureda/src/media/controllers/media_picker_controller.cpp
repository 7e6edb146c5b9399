/*
 * Keeps the media picker's selection and carries out its uploads, deletions and edited saves,
 * reporting outcomes through the notice signal. Files from the dialog, the gallery, drops and the
 * editor all reach the service through send(), after a progress row has been made for their name.
 * setSelection() is the one way the picker changes its own selection, because it also updates the
 * browser created on demand by browser(); changes made in that browser come back through its
 * stateChanged signal. uploadsRunning counts nested operations, each raising it at its start and
 * lowering it at its end.
 */
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"

#include "quelva/core/http_error.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "timing/clock.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>

namespace ravureda {

using quelva::FileObject;

namespace {

// Looked up at each call, not kept, so a notice is worded in the language in use when it is
// emitted.
const auto& mediaPickerControllerTexts() {
  return LocaleSettings::instance().currentTranslations().app().media().browser().upload();
}

// Both sides of a comparison pass through here, so "JPEG" and "jpg" match.
QString mediaPickerCanonicalExtension(QString extension) {
  extension = extension.toLower();
  return extension == u"jpeg" ? QStringLiteral("jpg") : extension;
}

}  // namespace

// Returns the given bytes unchanged whenever there is nothing to do or the picture can't be
// decoded or written, so the caller always has something to send. A rewritten picture keeps its
// own format.
QByteArray mediaGalleryImage(const QByteArray& bytes, std::optional<double> maxWidth, std::optional<double> maxHeight,
                             std::optional<int> quality) {
  // Upright, as a camera's pictures are seen.
  DecodedPicture decoded = decodePicture(bytes);
  const QByteArray format = decoded.kind;
  QImage image = std::move(decoded.image);
  if (image.isNull()) return bytes;
  // The smaller ratio wins, so both limits hold and the proportions stay. A 4000 x 3000 picture
  // with limits 1000 and 900 has ratios 0.25 and 0.3, and becomes 1000 x 750. The scale never
  // exceeds 1, so small pictures are not enlarged.
  double scale = 1;
  if (maxWidth && *maxWidth > 0 && image.width() > *maxWidth) scale = std::min(scale, *maxWidth / image.width());
  if (maxHeight && *maxHeight > 0 && image.height() > *maxHeight) scale = std::min(scale, *maxHeight / image.height());
  // Quality only means something to the lossy formats.
  const bool lossy = format == "jpeg" || format == "jpg" || format == "webp";
  // A lossy picture with a quality given is written again even at full size; others are rewritten
  // only to shrink them.
  if (scale >= 1 && !(quality && lossy)) return bytes;
  if (scale < 1) {
    // A very flat picture could round to nothing: 5000 x 2 at scale 0.2 gives a height of 0.4,
    // which is raised to 1.
    const QSize size(std::max(1, int(std::lround(image.width() * scale))),
                     std::max(1, int(std::lround(image.height() * scale))));
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QByteArray written;
  QBuffer target(&written);
  target.open(QIODevice::WriteOnly);
  QImageWriter writer(&target, format);
  if (!writer.canWrite()) return bytes;
  if (quality) writer.setQuality(*quality);
  if (!writer.write(image)) return bytes;
  return written;
}

// "photo.JPG" gives "jpg"; a name without a dot is returned whole, in lower case.
QString mediaFileExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

// No list allows everything, while an empty list allows nothing.
bool mediaExtensionAllowed(const QString& extension, const std::optional<QStringList>& allowed) {
  if (!allowed) return true;
  const QString wanted = mediaPickerCanonicalExtension(extension);
  return std::any_of(allowed->cbegin(), allowed->cend(),
                     [&](const QString& type) { return mediaPickerCanonicalExtension(type) == wanted; });
}

MediaPickerController::MediaPickerController(quelva::FileService& files, QString folder, MediaPickerOptions options,
                                             QObject* parent)
    : Bloc(MediaPickerState{}, EventOrder::inOrder, parent),
      service_(files),
      folder_(std::move(folder)),
      options_(std::move(options)) {}

MediaPickerController::~MediaPickerController() {
  // browser_ is a member and is destroyed only after this body. Cutting the connection first keeps
  // a late stateChanged from running the handler on a picker that is being torn down.
  if (browser_) disconnect(browser_.get(), nullptr, this, nullptr);
  // Closing the picker ends its uploads.
  rows_.cancelAll();
  close();
}

// The picker's operations are called directly, so events have no work to do.
QCoro::Task<void> MediaPickerController::handle(MediaPickerEvent, Run) { co_return; }

// Built at the first call and seeded with the selection made so far. It starts at the optional
// initial path, or else in the upload folder.
MediaBrowserController& MediaPickerController::browser() {
  if (!browser_) {
    browser_ = std::make_unique<MediaBrowserController>(service_, options_.initialPath.value_or(folder_),
                                                        state().selectedFiles);
    // The Browse tab's own changes (its Reset, its deletions) are the picker's too.
    connect(browser_.get(), &MediaBrowserController::stateChanged, this, [this] {
      // Ends the echo: when setSelection() passes a selection to the browser, the resulting signal
      // finds both lists equal and stops here.
      if (browser_->state().selectedFiles == state().selectedFiles) return;
      MediaPickerState next = state();
      next.selectedFiles = browser_->state().selectedFiles;
      guard().setState(std::move(next));
    });
  }
  return *browser_;
}

// The picker's state is published before the browser's, so the browser's signal finds nothing left
// to copy. The comparison spares the browser a needless change.
void MediaPickerController::setSelection(QList<FileObject> files) {
  MediaPickerState next = state();
  next.selectedFiles = std::move(files);
  guard().setState(next);
  if (browser_ && browser_->state().selectedFiles != next.selectedFiles) browser_->replaceSelection(next.selectedFiles);
}

// An empty call changes nothing, but files that all fail the type filter leave an empty selection.
// In single mode the last allowed file wins: of a.jpg, b.png and c.txt, with jpg and png allowed,
// b.png is selected.
void MediaPickerController::handleFilesSelected(const QList<FileObject>& files) {
  if (files.isEmpty()) return;
  QList<FileObject> kept;
  for (const FileObject& file : files)
    if (mediaExtensionAllowed(mediaFileExtension(file.name), options_.allowedFileTypes)) kept.append(file);
  if (!options_.allowMultiSelect && !kept.isEmpty()) kept = {kept.last()};
  setSelection(std::move(kept));
}

void MediaPickerController::toggleFileSelection(const FileObject& file) {
  QList<FileObject> next = state().selectedFiles;
  if (next.contains(file)) {
    next.removeAll(file);
  } else if (options_.allowMultiSelect) {
    next.append(file);
  } else {
    next = {file};
  }
  setSelection(std::move(next));
}

void MediaPickerController::addUploaded(const FileObject& file) {
  MediaPickerState next = state();
  next.uploadedFiles.append(file);
  // Published before the selection is changed, because setSelection() starts from state() and
  // would otherwise lose the new record.
  guard().setState(next);
  QList<FileObject> selection = state().selectedFiles;
  if (options_.allowMultiSelect) {
    selection.append(file);
  } else {
    selection = {file};
  }
  setSelection(std::move(selection));
}

// No fraction removes the row; a number updates it, or creates it when missing. Progress reports
// must therefore test hasRow() first, or they would bring a cancelled row back.
void MediaPickerController::setProgress(const QString& name, std::optional<double> fraction) {
  MediaPickerState next = state();
  if (!fraction) {
    rows_.remove(next.uploadProgress, name);
  } else if (!rows_.setFraction(next.uploadProgress, name, *fraction)) {
    rows_.add(next.uploadProgress, name);
    rows_.setFraction(next.uploadProgress, name, *fraction);
  }
  guard().setState(std::move(next));
}

bool MediaPickerController::hasRow(const QString& name) const {
  return MediaUploadRows::listed(state().uploadProgress, name);
}

void MediaPickerController::cancelUpload(const QString& name) {
  MediaPickerState next = state();
  if (!rows_.cancel(next.uploadProgress, name)) return;
  guard().setState(std::move(next));
}

// A count and not a flag, because operations nest: pickAndUpload() raises it to 1 and
// uploadPicked() to 2, and the uploading state ends only when both have lowered it. It never goes
// below 0.
void MediaPickerController::uploadsChanged(int delta) {
  MediaPickerState next = state();
  next.uploadsRunning = qMax(0, next.uploadsRunning + delta);
  guard().setState(std::move(next));
}

// Sends one file and throws on failure or cancellation. The callers here make the row first, since
// the cancel token is looked up by its name.
QCoro::Task<FileObject> MediaPickerController::send(QString name, QByteArray bytes) {
  const std::optional<QStringList>& allowed = options_.allowedFileTypes;
  // The empty list is excluded explicitly, as all_of is true for an empty range.
  const bool picturesOnly = allowed && !allowed->isEmpty() && std::all_of(allowed->cbegin(), allowed->cend(), [](const QString& type) {
    return namedAsPicture(u'.' + type);
  });
  requirePictureUpload(name, bytes, picturesOnly);
  quelva::QuelvaUploadFile file;
  file.name = name;
  file.size = bytes.size();
  file.bytes = bytes;
  quelva::FileService::UploadOptions options;
  // Fractions are cut off: a limit of 800.9 is sent as 800.
  if (options_.maxWidth) options.width = int(*options_.maxWidth);
  if (options_.maxHeight) options.height = int(*options_.maxHeight);
  if (options_.allowCompression) options.quality = 80;
  QPointer<MediaPickerController> self(this);
  // A row cancelled meanwhile is not brought back by a late report.
  options.onProgress = [self, name](qint64 sent, qint64 total) {
    if (self && total > 0 && self->hasRow(name)) self->setProgress(name, double(sent) / double(total));
  };
  options.cancelToken = rows_.token(name);
  const FileObject stored = co_await service_.upload(std::move(file), folder_, std::move(options));
  // The reply gives the path; the rest is what was sent.
  FileObject record;
  record.name = name;
  record.path = stored.path;
  record.size = bytes.size();
  record.lastModified = quelva::DateTime::now();
  co_return record;
}

// Turns the outcome into a value: a record when stored, a failure when it went wrong, and neither
// when cancelled. The row is removed in all three cases.
QCoro::Task<MediaPickerController::Sent> MediaPickerController::sendRow(QString name, QByteArray bytes) {
  const Run run = guard();
  Sent sent;
  try {
    sent.record = co_await send(name, bytes);
  } catch (const quelva::HttpError& error) {
    if (error.kind() != quelva::HttpError::Kind::cancel) sent.failure = std::current_exception();
  } catch (...) {
    sent.failure = std::current_exception();
  }
  if (run) setProgress(name, std::nullopt);
  co_return sent;
}

// An empty result means failed, cancelled or picker gone; only the failure is told, and it has
// been told by the time this returns.
QCoro::Task<std::optional<FileObject>> MediaPickerController::sendTelling(QString name, QByteArray bytes) {
  const Run run = guard();
  const Sent sent = co_await sendRow(name, bytes);
  if (!run) co_return std::nullopt;
  if (sent.failure) {
    emit notice({true, mediaPickerControllerTexts().uploadFailedNamed(name, errorText(sent.failure))});
    co_return std::nullopt;
  }
  const std::optional<FileObject> stored = sent.record;
  co_return stored;
}

// Files go one at a time. Unlike the browser's batch, a failed file does not stop the ones after
// it.
QCoro::Task<void> MediaPickerController::uploadPicked(QList<quelva::QuelvaUploadFile> files) {
  const Run run = guard();
  if (!run || files.isEmpty()) co_return;
  uploadsChanged(+1);
  // Every file gets its row up front, so one still waiting can be cancelled before its turn.
  for (const quelva::QuelvaUploadFile& file : files) setProgress(file.name, 0.0);
  for (const quelva::QuelvaUploadFile& file : files) {
    if (!run) co_return;
    const QString name = file.name;
    // Cancelled before its turn.
    if (!hasRow(name)) continue;
    if (file.bytes.isEmpty()) {
      setProgress(name, std::nullopt);
      continue;
    }
    const std::optional<FileObject> record = co_await sendTelling(name, file.bytes);
    if (!run) co_return;
    if (record) addUploaded(*record);
  }
  uploadsChanged(-1);
}

// An exception from the file dialog means it is unavailable and leads to the gallery; an empty
// result means the merchant chose nothing and ends the operation.
QCoro::Task<void> MediaPickerController::pickAndUpload(FilePick pickFiles, FilePick pickGallery) {
  const Run run = guard();
  if (!run) co_return;
  // The button reads "Uploading..." while the dialog is open.
  uploadsChanged(+1);
  QList<quelva::QuelvaUploadFile> picked;
  bool unavailable = false;
  try {
    // Called inside the try, so a picker that throws before returning a task is caught as well.
    auto picking = pickFiles();
    picked = co_await std::move(picking);
  } catch (...) {
    unavailable = true;
  }
  if (!run) co_return;
  if (unavailable && pickGallery) {
    QList<quelva::QuelvaUploadFile> images;
    std::exception_ptr failure;
    try {
      auto choosing = pickGallery();
      images = co_await std::move(choosing);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!run) co_return;
    if (failure) {
      emit notice({true, mediaPickerControllerTexts().galleryUploadFailed(errorText(failure))});
    } else {
      co_await uploadGallery(std::move(images));
    }
  } else if (!picked.isEmpty()) {
    co_await uploadPicked(std::move(picked));
  }
  if (!run) co_return;
  uploadsChanged(-1);
}

// Images are shrunk locally before sending. They join uploadedFiles one by one but are selected
// together at the end, so after a failure the earlier ones remain listed without being selected.
QCoro::Task<void> MediaPickerController::uploadGallery(QList<quelva::QuelvaUploadFile> images) {
  const Run run = guard();
  if (!run || images.isEmpty()) co_return;
  uploadsChanged(+1);
  const std::optional<int> quality = options_.allowCompression ? std::optional<int>(80) : std::nullopt;
  QList<FileObject> batch;
  for (const quelva::QuelvaUploadFile& image : images) {
    // Keeps what follows the last "/": "album/pic.jpg" becomes "pic.jpg". A name that is empty or
    // ends with "/" leaves nothing and gets one made from the time in milliseconds.
    QString name = image.name.section(u'/', -1);
    if (name.isEmpty()) {
      const qint64 now = timing::clock().wallNow().time_since_epoch() / std::chrono::milliseconds(1);
      name = QStringLiteral("gallery_%1.jpg").arg(now);
    }
    const QByteArray bytes = mediaGalleryImage(image.bytes, options_.maxWidth, options_.maxHeight, quality);
    setProgress(name, 0.0);
    const Sent sent = co_await sendRow(name, bytes);
    if (!run) co_return;
    if (sent.failure) {
      emit notice({true, mediaPickerControllerTexts().galleryUploadFailed(errorText(sent.failure))});
      uploadsChanged(-1);
      co_return;
    }
    // Neither record nor failure: this image was cancelled, and the others go on.
    if (!sent.record) continue;
    MediaPickerState next = state();
    next.uploadedFiles.append(*sent.record);
    run.setState(next);
    batch.append(*sent.record);
  }
  if (batch.isEmpty()) {
    uploadsChanged(-1);
    co_return;
  }
  QList<FileObject> selection = state().selectedFiles;
  if (options_.allowMultiSelect) {
    selection.append(batch);
  } else {
    selection = {batch.last()};
  }
  setSelection(std::move(selection));
  emit notice({false, batch.size() == 1 ? mediaPickerControllerTexts().uploadedNamed(batch.first().name)
                                        : mediaPickerControllerTexts().imagesUploaded(QString::number(batch.size()))});
  uploadsChanged(-1);
}

// At 5000 ms two png drops become "dropped_image_5000.png" and "dropped_image_5000_2.png". Names
// given out are remembered as long as the picker lives.
QString MediaPickerController::droppedFileName(const QString& extension) {
  const qint64 now = timing::clock().wallNow().time_since_epoch() / std::chrono::milliseconds(1);
  const QString stem = QStringLiteral("dropped_image_%1").arg(now);
  QString name = stem + u'.' + extension;
  // Two drops within one millisecond would otherwise overwrite each other.
  for (int n = 2; droppedNames_.contains(name); ++n) name = QStringLiteral("%1_%2.%3").arg(stem).arg(n).arg(extension);
  droppedNames_.insert(name);
  return name;
}

QCoro::Task<void> MediaPickerController::uploadDropped(QByteArray bytes, QString extension) {
  const Run run = guard();
  if (!run) co_return;
  const QString name = droppedFileName(extension);
  uploadsChanged(+1);
  setProgress(name, 0.0);
  const std::optional<FileObject> record = co_await sendTelling(name, bytes);
  if (!run) co_return;
  if (record) {
    addUploaded(*record);
    emit notice({false, mediaPickerControllerTexts().uploadedNamed(name)});
  }
  uploadsChanged(-1);
}

QCoro::Task<void> MediaPickerController::deleteUploaded(FileObject file) {
  const Run run = guard();
  // A second request for a path already being deleted is ignored.
  if (!run || state().deletingPaths.contains(file.path)) co_return;
  MediaPickerState marked = state();
  marked.deletingPaths.insert(file.path);
  run.setState(marked);
  std::exception_ptr failure;
  try {
    const QString path = file.path;
    co_await service_.remove(path);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  MediaPickerState next = state();
  // Unmarked on success and failure alike, so a failed deletion can be tried again.
  next.deletingPaths.remove(file.path);
  if (failure) {
    run.setState(next);
    emit notice({true, mediaPickerControllerTexts().deleteFailedNamed(file.name, errorText(failure))});
    co_return;
  }
  const std::function same = [&](const FileObject& entry) { return entry.path == file.path; };
  next.uploadedFiles.removeIf(same);
  // Published before the selection is read and set, so setSelection() builds on a state that
  // already lacks the file.
  run.setState(next);
  QList<FileObject> selection = state().selectedFiles;
  selection.removeIf(same);
  setSelection(std::move(selection));
  emit notice({false, mediaPickerControllerTexts().deletedNamed(file.name)});
}

// Stores an edited picture as a copy, "edited_" plus the original name, or as a replacement.
// record.path tells the outcomes apart: empty means the upload did not finish, while a path
// together with a failure means the new picture is stored but the old one could not be removed.
QCoro::Task<void> MediaPickerController::saveEdited(FileObject original, QByteArray bytes, bool replace) {
  const Run run = guard();
  if (!run) co_return;
  const QString name = replace ? original.name : QStringLiteral("edited_") + original.name;
  uploadsChanged(+1);
  setProgress(name, 0.0);
  std::exception_ptr failure;
  FileObject record;
  try {
    record = co_await send(name, bytes);
    // Only a stored replacement lets the original go; under the same path
    // the upload has already taken its place.
    if (replace && record.path != original.path) {
      const QString oldPath = original.path;
      co_await service_.remove(oldPath);
    }
  } catch (const quelva::HttpError& error) {
    // A cancellation is silent only during the upload; once the record has a path, it concerns the
    // removal and counts as a failure.
    if (error.kind() != quelva::HttpError::Kind::cancel || !record.path.isEmpty())
      failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  setProgress(name, std::nullopt);
  if (!failure && record.path.isEmpty()) {
    // Cancelled by the merchant: nothing stored, nothing to tell.
    uploadsChanged(-1);
    co_return;
  }
  if (failure && record.path.isEmpty()) {
    emit notice({true, mediaPickerControllerTexts().saveEditedFailed(errorText(failure))});
    uploadsChanged(-1);
    co_return;
  }
  if (!replace) {
    addUploaded(record);
    emit notice({false, mediaPickerControllerTexts().editedCopyUploaded()});
  } else {
    // The record takes the original's place in both lists, so their order stays. A list that
    // doesn't hold the original is left as it is.
    MediaPickerState next = state();
    for (FileObject& entry : next.uploadedFiles)
      if (entry.path == original.path) {
        entry = record;
        break;
      }
    run.setState(next);
    QList<FileObject> selection = state().selectedFiles;
    for (FileObject& entry : selection)
      if (entry.path == original.path) {
        entry = record;
        break;
      }
    setSelection(std::move(selection));
    // The new picture is stored; a failed removal of the old one leaves a
    // spare copy, which the merchant is told about.
    emit notice(failure ? MediaPickerNotice{true, mediaPickerControllerTexts().saveEditedFailed(errorText(failure))}
                        : MediaPickerNotice{false, mediaPickerControllerTexts().imageReplaced()});
  }
  uploadsChanged(-1);
}

}  // namespace ravureda

#include "moc_media_picker_controller.cpp"
