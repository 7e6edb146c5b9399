#pragma once
// The holder of one media browser, over the platform's file service. The
// media screen, its tiles and rows and the picker's Browse tab read its state
// and call its operations; the picker owns it, so the selection outlives a
// switch of tab.
//
// Listings: one request at a time. A navigation or mode switch made while
// one runs drops that request's reply (it was for another path or mode) and
// asks for the new path at once.
#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva_upload_file.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/media/controllers/media_browser_state.h"
#include "quelva_ravureda/src/media/controllers/media_upload_rows.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <variant>

namespace quelva {
class FileService;
}

namespace ravureda {

// The screen's Retry.
struct MediaBrowserRetry {};
using MediaBrowserEvent = std::variant<MediaBrowserRetry>;

class MediaBrowserController final : public Bloc<MediaBrowserState, MediaBrowserEvent> {
  Q_OBJECT

 public:
  // Asks the merchant for files to upload, read whole; empty when cancelled.
  using FilePicker = std::function<QCoro::Task<QList<quelva::QuelvaUploadFile>>()>;

  // `files` outlives the holder. The first listing starts at once, flat, at
  // `initialPath` (kept as mediaFolderPath gives it).
  MediaBrowserController(quelva::FileService& files, QString initialPath = {},
                         QList<quelva::FileObject> initialSelection = {}, QObject* parent = nullptr);
  // The same over the platform client's file service.
  explicit MediaBrowserController(QString initialPath = {}, QList<quelva::FileObject> initialSelection = {},
                                  QObject* parent = nullptr);
  ~MediaBrowserController() override;

  // The system's file dialog by default.
  void setFilePicker(FilePicker picker) { pickFiles_ = std::move(picker); }

  // The first page of the current path; nothing while a listing for the
  // same path and mode runs. Never throws.
  QCoro::Task<void> loadFiles();
  // The next page, appended; nothing while loading or on the last page.
  QCoro::Task<void> loadMoreFiles();
  // Path segments joined by "/" (no "/" needed at the end), "" for the root.
  void navigateToPath(const QString& path);
  // Only for a folder entry.
  void navigateToFolder(const quelva::FileObject& entry);
  // One folder up; nothing at the root.
  void navigateUp();
  void toggleMode();
  // Folders are never selected. Without `multiple` the file becomes the only
  // one selected (or none, when it was the one).
  void toggleSelection(const quelva::FileObject& file, bool multiple);
  void clearSelection();
  // The selection as its owner (the picker) decided it.
  void replaceSelection(QList<quelva::FileObject> files);
  // Asks for files and sends them one after the other to the current path,
  // their rows beside those of a batch still under way; then reloads when
  // one was stored. A failure stops the batch, drops its remaining rows and
  // is shown through `error`; never throws.
  QCoro::Task<void> uploadFiles();
  // Ends the upload of that row (a row not yet started is not sent): its row
  // goes, no failure is told, and the other uploads go on.
  void cancelUpload(const QString& name);
  // Ends every upload under way: nothing more is sent, the rows go.
  void cancelUploads();
  // The entry is marked at once, the request goes 300 ms later (the tile's
  // exit animation); on success the entry and its selection go. A failure
  // unmarks it, sets `error` and is thrown on.
  QCoro::Task<void> deleteFile(quelva::FileObject file);
  // The same for the selection in one bulk request, whatever its count.
  QCoro::Task<void> deleteFiles(QList<quelva::FileObject> files);

 protected:
  QCoro::Task<void> handle(MediaBrowserEvent event, Run run) override;

 private:
  QCoro::Task<void> removeFiles(QList<quelva::FileObject> files, bool bulk);
  // Restarts the listing of the current path after a navigation.
  void relist(MediaBrowserState next);
  QCoro::Task<void> loadPage(bool first);
  void setMarks(const QList<quelva::FileObject>& files, bool marked, MediaBrowserState& next) const;

  quelva::FileService& service_;
  FilePicker pickFiles_;
  // Numbers listings: a reply whose number is no longer current is dropped.
  quint64 listing_ = 0;
  // Folders made so far by the pages of the current folder listing.
  QSet<QString> seenFolders_;
  // The rows' tokens: each cancelled with its row, all when the holder ends.
  MediaUploadRows rows_;
};

}  // namespace ravureda
