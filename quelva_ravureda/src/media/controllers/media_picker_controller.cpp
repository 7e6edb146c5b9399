#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"

#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "timing/clock.h"

#include <QPointer>

#include <chrono>
#include <exception>

namespace ravureda {

using quelva::FileObject;

namespace {

const auto& mediaPickerControllerTexts() {
  return LocaleSettings::instance().currentTranslations().app().media().browser().upload();
}

QString mediaPickerCanonicalExtension(QString extension) {
  extension = extension.toLower();
  return extension == u"jpeg" ? QStringLiteral("jpg") : extension;
}

}  // namespace

QString mediaFileExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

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
  if (browser_) disconnect(browser_.get(), nullptr, this, nullptr);
  close();
}

QCoro::Task<void> MediaPickerController::handle(MediaPickerEvent, Run) { co_return; }

MediaBrowserController& MediaPickerController::browser() {
  if (!browser_) {
    browser_ = std::make_unique<MediaBrowserController>(service_, options_.initialPath.value_or(folder_),
                                                        state().selectedFiles);
    // The Browse tab's own changes (its Reset, its deletions) are the picker's too.
    connect(browser_.get(), &MediaBrowserController::stateChanged, this, [this] {
      if (browser_->state().selectedFiles == state().selectedFiles) return;
      MediaPickerState next = state();
      next.selectedFiles = browser_->state().selectedFiles;
      guard().setState(std::move(next));
    });
  }
  return *browser_;
}

void MediaPickerController::setSelection(QList<FileObject> files) {
  MediaPickerState next = state();
  next.selectedFiles = std::move(files);
  guard().setState(next);
  if (browser_ && browser_->state().selectedFiles != next.selectedFiles) browser_->replaceSelection(next.selectedFiles);
}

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
  guard().setState(next);
  QList<FileObject> selection = state().selectedFiles;
  if (options_.allowMultiSelect) {
    selection.append(file);
  } else {
    selection = {file};
  }
  setSelection(std::move(selection));
}

void MediaPickerController::setProgress(const QString& name, std::optional<double> fraction) {
  MediaPickerState next = state();
  auto found = std::find_if(next.uploadProgress.begin(), next.uploadProgress.end(),
                            [&](const auto& row) { return row.first == name; });
  if (!fraction) {
    if (found != next.uploadProgress.end()) next.uploadProgress.erase(found);
  } else if (found != next.uploadProgress.end()) {
    found->second = *fraction;
  } else {
    next.uploadProgress.append({name, *fraction});
  }
  guard().setState(std::move(next));
}

void MediaPickerController::uploadsChanged(int delta) {
  MediaPickerState next = state();
  next.uploadsRunning = qMax(0, next.uploadsRunning + delta);
  guard().setState(std::move(next));
}

QCoro::Task<FileObject> MediaPickerController::send(QString name, QByteArray bytes) {
  quelva::QuelvaUploadFile file;
  file.name = name;
  file.size = bytes.size();
  file.bytes = bytes;
  quelva::FileService::UploadOptions options;
  if (options_.maxWidth) options.width = int(*options_.maxWidth);
  if (options_.maxHeight) options.height = int(*options_.maxHeight);
  if (options_.allowCompression) options.quality = 80;
  QPointer<MediaPickerController> self(this);
  options.onProgress = [self, name](qint64 sent, qint64 total) {
    if (self && total > 0) self->setProgress(name, double(sent) / double(total));
  };
  const FileObject stored = co_await service_.upload(std::move(file), folder_, std::move(options));
  // The reply gives the path; the rest is what was sent.
  FileObject record;
  record.name = name;
  record.path = stored.path;
  record.size = bytes.size();
  record.lastModified = quelva::DateTime::now();
  co_return record;
}

QCoro::Task<std::optional<FileObject>> MediaPickerController::sendTelling(QString name, QByteArray bytes) {
  const Run run = guard();
  std::exception_ptr failure;
  FileObject record;
  try {
    record = co_await send(name, bytes);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return std::nullopt;
  setProgress(name, std::nullopt);
  if (failure) {
    emit notice({true, mediaPickerControllerTexts().uploadFailedNamed(name, errorText(failure))});
    co_return std::nullopt;
  }
  const std::optional<FileObject> stored = record;
  co_return stored;
}

QCoro::Task<void> MediaPickerController::uploadPicked(QList<quelva::QuelvaUploadFile> files) {
  const Run run = guard();
  if (!run || files.isEmpty()) co_return;
  uploadsChanged(+1);
  for (const quelva::QuelvaUploadFile& file : files) setProgress(file.name, 0.0);
  for (const quelva::QuelvaUploadFile& file : files) {
    if (!run) co_return;
    const QString name = file.name;
    if (file.bytes.isEmpty()) continue;
    const std::optional<FileObject> record = co_await sendTelling(name, file.bytes);
    if (!run) co_return;
    if (record) addUploaded(*record);
  }
  MediaPickerState done = state();
  done.uploadProgress.clear();
  done.uploadsRunning = qMax(0, done.uploadsRunning - 1);
  run.setState(done);
}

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
  next.deletingPaths.remove(file.path);
  if (failure) {
    run.setState(next);
    emit notice({true, mediaPickerControllerTexts().deleteFailedNamed(file.name, errorText(failure))});
    co_return;
  }
  const auto same = [&](const FileObject& entry) { return entry.path == file.path; };
  next.uploadedFiles.removeIf(same);
  run.setState(next);
  QList<FileObject> selection = state().selectedFiles;
  selection.removeIf(same);
  setSelection(std::move(selection));
  emit notice({false, mediaPickerControllerTexts().deletedNamed(file.name)});
}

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
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  setProgress(name, std::nullopt);
  if (failure && record.path.isEmpty()) {
    emit notice({true, mediaPickerControllerTexts().saveEditedFailed(errorText(failure))});
    uploadsChanged(-1);
    co_return;
  }
  if (!replace) {
    addUploaded(record);
    emit notice({false, mediaPickerControllerTexts().editedCopyUploaded()});
  } else {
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
