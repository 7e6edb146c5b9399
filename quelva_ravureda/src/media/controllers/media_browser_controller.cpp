/*
 * Lists a storage path page by page, keeps the selection, sends picked files one after the other
 * and deletes entries. An operation copies state(), changes the copy and publishes it whole
 * through the Run that guard() gives. A coroutine tests that Run again after a suspension and
 * reads state() afresh, because navigation, selection or cancels may have changed it meanwhile.
 * Navigation and mode switches go through relist(), which makes the running listing stale by
 * raising listing_ and then starts a new first page. Upload rows live in the state, while their
 * cancel tokens live in rows_.
 */
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva/core/quelva.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "timing/clock.h"

#include <QCoro/QCoroCore>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

namespace ravureda {

using quelva::FileObject;

namespace {

// Between marking entries and asking the server, so the tiles' exit
// animation (200 ms) has played.
constexpr std::chrono::milliseconds kMediaDeleteDelay{300};

// Empty parts are skipped, so "a//b/" gives [a, b] and "/" gives nothing; depth counts and root
// tests rely on this.
QStringList mediaPathSegments(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }

// The dialog blocks until it is closed, so this coroutine never suspends. A file that can't be
// opened still joins the list, with no bytes and size 0; uploadFiles() then drops its row without
// sending it.
QCoro::Task<QList<quelva::QuelvaUploadFile>> pickMediaFilesWithDialog() {
  const QStringList paths = QFileDialog::getOpenFileNames(nullptr);
  QList<quelva::QuelvaUploadFile> picked;
  for (const QString& path : paths) {
    QFile file(path);
    quelva::QuelvaUploadFile upload;
    upload.name = QFileInfo(path).fileName();
    if (file.open(QIODevice::ReadOnly)) upload.bytes = file.readAll();
    upload.size = upload.bytes.size();
    picked.append(upload);
  }
  co_return picked;
}

}  // namespace

// Listing and deletion failures carry no upload name and show the bare reason; an upload failure
// names its file in front of it.
QString mediaBrowserFailureText(const MediaBrowserFailure& failure) {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const QString why = failureText(failure.reason, texts);
  if (failure.uploadName.isEmpty()) return why;
  return texts.app().media().browser().upload().uploadFailedNamed(failure.uploadName, why);
}

QString mediaFolderPath(const QString& path) {
  // Tested by segments, not by isEmpty(), so that "//" counts as the root too.
  if (mediaPathSegments(path).isEmpty()) return {};
  return path.endsWith(u'/') ? path : path + u'/';
}

// Only these four fields are carried over; whatever else the object holds stays at FileObject's
// defaults.
FileObject flatMediaEntry(const FileObject& object) {
  FileObject entry;
  entry.name = object.name;
  entry.path = object.path;
  entry.size = object.size;
  entry.lastModified = object.lastModified;
  return entry;
}

QList<FileObject> groupMediaByPrefix(const QList<FileObject>& objects, const QString& currentPath,
                                     QSet<QString>& seenFolders) {
  // With currentPath "products/" the depth is 1. "products/a.jpg" leaves [a.jpg] and is kept as a
  // file; "products/shoes/x.jpg" leaves [shoes, x.jpg] and yields the folder "shoes/" at
  // "products/shoes/". An object with no segment below the path, such as "products/" itself, is
  // skipped.
  const qsizetype depth = mediaPathSegments(currentPath).size();
  QList<FileObject> entries;
  for (const FileObject& object : objects) {
    QStringList rest = mediaPathSegments(object.path);
    // The request already kept the reply to the current path, so the leading
    // segments are not compared again.
    if (rest.size() <= depth) continue;
    rest.remove(0, depth);
    if (rest.size() == 1) {
      entries.append(object);
      continue;
    }
    const QString& folder = rest.first();
    if (seenFolders.contains(folder)) continue;
    seenFolders.insert(folder);
    FileObject entry;
    entry.type = QString::fromLatin1(FileObject::kDirectory);
    entry.name = folder + u'/';
    // Plain joining works because currentPath is either empty or ends with "/".
    entry.path = currentPath + folder + u'/';
    entries.append(entry);
  }
  return entries;
}

// The first listing starts in the body, after all members are initialised, because loadPage() uses
// listing_, seenFolders_ and service_. QCoro tasks start eagerly, so it has already run to its
// first suspension when the constructor returns.
MediaBrowserController::MediaBrowserController(quelva::FileService& files, QString initialPath,
                                               QList<FileObject> initialSelection, QObject* parent)
    : Bloc([&] {
        MediaBrowserState initial;
        initial.currentPath = mediaFolderPath(initialPath);
        initial.selectedFiles = std::move(initialSelection);
        return initial;
      }(),
           EventOrder::inOrder, parent),
      service_(files),
      pickFiles_(pickMediaFilesWithDialog) {
  QCoro::connect(loadFiles(), this, [] {});
}

MediaBrowserController::MediaBrowserController(QString initialPath, QList<FileObject> initialSelection,
                                               QObject* parent)
    : MediaBrowserController(quelva::qv().files(), std::move(initialPath), std::move(initialSelection), parent) {}

MediaBrowserController::~MediaBrowserController() {
  // No progress list is passed: the uploads are ended, but no state is published for a holder that
  // is going away.
  rows_.cancelAll();
  close();
}

// A retry is a fresh first page. While a listing is running it does nothing, since loadPage()
// returns on isLoading.
QCoro::Task<void> MediaBrowserController::handle(MediaBrowserEvent event, Run run) {
  if (std::holds_alternative<MediaBrowserRetry>(event) && run) co_await loadFiles();
}

QCoro::Task<void> MediaBrowserController::loadFiles() { return loadPage(true); }
QCoro::Task<void> MediaBrowserController::loadMoreFiles() { return loadPage(false); }

QCoro::Task<void> MediaBrowserController::loadPage(bool first) {
  const Run run = guard();
  // isLoading serves as the lock that keeps listings to one at a time; relist() clears it to let a
  // new one in.
  if (!run || state().isLoading) co_return;
  if (!first && !state().paginationToken) co_return;
  if (first) {
    ++listing_;
    // Folders are remembered per listing; kept over a restart, they would be missing from the new
    // first page.
    seenFolders_.clear();
  }
  // The reply is applied only if listing_ still equals this copy. A stale reply returns without
  // clearing isLoading, because the flag then belongs to the newer listing.
  const quint64 listing = listing_;
  MediaBrowserState loading = state();
  loading.isLoading = true;
  if (first) loading.error.reset();
  run.setState(loading);

  // Path, mode and token are copied before the request, so the reply is interpreted by what was
  // asked for.
  const QString path = state().currentPath;
  const bool flat = state().objectsMode;
  const std::optional<QString> pathArgument = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
  const std::optional<QString> token = first ? std::nullopt : state().paginationToken;
  // The failure is kept and handled after the catch, so that the staleness test drops outdated
  // failures as well as outdated pages.
  std::exception_ptr failure;
  quelva::FileListResponse page;
  try {
    if (flat) {
      page = co_await service_.objects(pathArgument, token);
    } else {
      page = co_await service_.list(pathArgument, token);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // A navigation since then asked for another path or mode.
  if (!run || listing != listing_) co_return;
  // Read again after the wait: the selection and upload rows may have changed during the request.
  MediaBrowserState next = state();
  next.isLoading = false;
  if (failure) {
    // Entries and token stay as they were, so a failed further page loses nothing already listed.
    next.error = MediaBrowserFailure{failureReason(failure), {}};
    run.setState(next);
    co_return;
  }
  QList<FileObject> entries;
  if (flat) {
    for (const FileObject& object : page.objects) entries.append(flatMediaEntry(object));
  } else {
    entries = groupMediaByPrefix(page.objects, path, seenFolders_);
  }
  if (first) {
    next.files = entries;
    next.unreadable = page.unreadable;
    next.error.reset();
  } else {
    next.files.append(entries);
    next.unreadable.append(page.unreadable);
  }
  next.paginationToken = page.paginationToken;
  // The pictures' previews come ahead, so the tiles only draw what came.
  QList<QUrl> pictures;
  for (const FileObject& entry : entries)
    if (entry.isImage()) pictures.append(QUrl(entry.url()));
  NetworkImageCache::instance().prefetch(pictures);
  run.setState(next);
}

// The order matters: loadPage() takes path and mode from the published state and returns at once
// if isLoading is set, so both must be in place before loadFiles() is called.
void MediaBrowserController::relist(MediaBrowserState next) {
  next.files.clear();
  next.unreadable.clear();
  next.paginationToken.reset();
  // The running request, if any, is for the old path: its reply is dropped.
  next.isLoading = false;
  // loadPage(true) raises the number once more; gaps do no harm, since numbers are only compared
  // for equality.
  ++listing_;
  guard().setState(std::move(next));
  QCoro::connect(loadFiles(), this, [] {});
}

void MediaBrowserController::navigateToPath(const QString& path) {
  MediaBrowserState next = state();
  next.error.reset();
  next.currentPath = mediaFolderPath(path);
  relist(std::move(next));
}

void MediaBrowserController::navigateToFolder(const FileObject& entry) {
  if (!entry.isDirectory()) return;
  MediaBrowserState next = state();
  next.error.reset();
  next.currentPath = entry.path.endsWith(u'/') ? entry.path : entry.path + u'/';
  relist(std::move(next));
}

// "products/shoes/" becomes "products/", and "products/" becomes "". An old error is cleared by
// loadPage(true) when the new listing starts.
void MediaBrowserController::navigateUp() {
  QStringList segments = mediaPathSegments(state().currentPath);
  if (segments.isEmpty()) return;
  segments.removeLast();
  MediaBrowserState next = state();
  next.currentPath = segments.isEmpty() ? QString() : segments.join(u'/') + u'/';
  relist(std::move(next));
}

void MediaBrowserController::toggleMode() {
  MediaBrowserState next = state();
  next.objectsMode = !next.objectsMode;
  relist(std::move(next));
}

void MediaBrowserController::toggleSelection(const FileObject& file, bool multiple) {
  if (file.isDirectory()) return;
  MediaBrowserState next = state();
  // Matched with FileObject's own equality, whereas deletion matches entries by path.
  if (next.selectedFiles.contains(file)) {
    next.selectedFiles.removeAll(file);
  } else if (multiple) {
    // At the limit the oldest goes before the new one is added, so the count stays at the limit.
    if (next.selectedFiles.size() >= kMediaSelectionLimit) next.selectedFiles.removeFirst();
    next.selectedFiles.append(file);
  } else {
    next.selectedFiles = {file};
  }
  guard().setState(std::move(next));
}

void MediaBrowserController::clearSelection() {
  MediaBrowserState next = state();
  next.selectedFiles.clear();
  guard().setState(std::move(next));
}

// Taken as given: the folder test and the limit of toggleSelection() are not applied here.
void MediaBrowserController::replaceSelection(QList<FileObject> files) {
  MediaBrowserState next = state();
  next.selectedFiles = std::move(files);
  guard().setState(std::move(next));
}

void MediaBrowserController::cancelUpload(const QString& name) {
  MediaBrowserState next = state();
  // When no row was cancelled, no state is published.
  if (!rows_.cancel(next.uploadProgress, name)) return;
  guard().setState(std::move(next));
}

void MediaBrowserController::cancelUploads() {
  if (state().uploadProgress.isEmpty()) return;
  MediaBrowserState next = state();
  rows_.cancelAll(next.uploadProgress);
  guard().setState(std::move(next));
}

QCoro::Task<void> MediaBrowserController::uploadFiles() {
  const Run run = guard();
  if (!run) co_return;
  QList<quelva::QuelvaUploadFile> picked = co_await pickFiles_();
  if (!run || picked.isEmpty()) co_return;

  MediaBrowserState started = state();
  // All rows appear before the first file is sent, so a file still waiting can be cancelled too.
  for (const quelva::QuelvaUploadFile& file : picked) rows_.add(started.uploadProgress, file.name);
  run.setState(started);

  // Fixed for the whole batch: navigating during the upload does not redirect the remaining files.
  const QString folder = state().currentPath;
  bool stored = false;
  for (qsizetype i = 0; i < picked.size(); ++i) {
    quelva::QuelvaUploadFile& file = picked[i];
    const QString name = file.name;
    // Cancelled before its turn (alone or with the others).
    if (!MediaUploadRows::listed(state().uploadProgress, name)) continue;
    // Files of one name share their row until the last of them ends.
    const bool sharedOn = std::any_of(picked.cbegin() + i + 1, picked.cend(),
                                      [&](const quelva::QuelvaUploadFile& later) { return later.name == name; });
    if (file.bytes.isEmpty()) {
      // The row still stands for a later file of the same name, so it is left in place.
      if (sharedOn) continue;
      MediaBrowserState next = state();
      rows_.remove(next.uploadProgress, name);
      run.setState(next);
      continue;
    }
    quelva::FileService::UploadOptions options;
    options.cancelToken = rows_.token(name);
    // A progress report may arrive after the holder is gone; the guarded pointer is then null and
    // the report is ignored.
    QPointer<MediaBrowserController> self(this);
    // A row cancelled meanwhile is not brought back by a late report.
    options.onProgress = [self, name](qint64 sent, qint64 total) {
      if (!self || total <= 0) return;
      MediaBrowserState next = self->state();
      if (self->rows_.setFraction(next.uploadProgress, name, double(sent) / double(total)))
        self->guard().setState(next);
    };
    std::exception_ptr failure;
    try {
      // Inside the try, so a picture refused by an exception is shown like a failed upload and
      // stops the batch.
      requirePictureUpload(name, file.bytes, false);
      auto sending = service_.upload(std::move(file), folder, std::move(options));
      co_await std::move(sending);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!run) co_return;
    // Cancelled: its row went with the cancel; the others go on.
    if (failure && isCancellation(failure)) continue;
    MediaBrowserState next = state();
    if (failure) {
      // The rest of the batch is not sent, so its rows go with it (this
      // file's was moved into its request: its name is `name`).
      rows_.remove(next.uploadProgress, name);
      for (qsizetype rest = i + 1; rest < picked.size(); ++rest) rows_.remove(next.uploadProgress, picked[rest].name);
      next.error = MediaBrowserFailure{failureReason(failure), name};
      run.setState(next);
      // Leaves without the reload, which would clear the error just set.
      co_return;
    }
    stored = true;
    // For picks [a.jpg, b.jpg, a.jpg] the row "a.jpg" returns to 0 after the first file and is
    // removed only after the third.
    if (sharedOn) {
      rows_.setFraction(next.uploadProgress, name, 0.0);
    } else {
      rows_.remove(next.uploadProgress, name);
    }
    run.setState(next);
  }
  if (!run || !stored) co_return;
  co_await loadFiles();
}

// Entries are found by path and overwritten with the caller's copy. Paths no longer listed, for
// example after a navigation, are passed over.
void MediaBrowserController::setMarks(const QList<FileObject>& files, bool marked, MediaBrowserState& next) const {
  for (const FileObject& file : files) {
    for (FileObject& entry : next.files) {
      if (entry.path != file.path) continue;
      entry = file;
      entry.isBeingDeleted = marked;
      break;
    }
  }
}

// The file is taken by value, so the coroutine owns it across its suspensions.
QCoro::Task<void> MediaBrowserController::deleteFile(FileObject file) {
  QList<FileObject> one{file};
  co_await removeFiles(std::move(one), false);
}

QCoro::Task<void> MediaBrowserController::deleteFiles(QList<FileObject> files) {
  co_await removeFiles(std::move(files), true);
}

// Marks, waits, asks the server and then settles the state. The selection is touched only on
// success.
QCoro::Task<void> MediaBrowserController::removeFiles(QList<FileObject> files, bool bulk) {
  const Run run = guard();
  if (!run || files.isEmpty()) co_return;
  QStringList paths;
  for (const FileObject& file : files) paths.append(file.path);
  MediaBrowserState marked = state();
  setMarks(files, true, marked);
  run.setState(marked);
  co_await timing::clock().sleep(kMediaDeleteDelay);
  if (!run) co_return;

  std::exception_ptr failure;
  try {
    if (bulk) {
      co_await service_.deleteMany(paths);
    } else {
      const QString path = paths.first();
      co_await service_.remove(path);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) {
    // Even with no state left to update, the caller still learns of the failure.
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
  // The list may have been reloaded or replaced during the wait, so the result is applied to the
  // entries of now.
  MediaBrowserState next = state();
  if (failure) {
    setMarks(files, false, next);
    next.error = MediaBrowserFailure{failureReason(failure), {}};
    run.setState(next);
    // Thrown on only after the state is published, so the unmarked entries and the error are
    // already in place when the caller handles it.
    std::rethrow_exception(failure);
  }
  const std::function gone = [&](const FileObject& entry) { return paths.contains(entry.path); };
  next.files.removeIf(gone);
  next.selectedFiles.removeIf(gone);
  run.setState(next);
}

}  // namespace ravureda

#include "moc_media_browser_controller.cpp"
