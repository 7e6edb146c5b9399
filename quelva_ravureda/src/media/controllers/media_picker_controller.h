#pragma once
// The holder of one media picker: the selection that Save returns, the files
// uploaded while it is open (picked, dropped or edited), their uploads under
// way and their deletions. It owns the Browse tab's browser holder, so the
// selection stays whole when the merchant switches tab, and keeps the two
// selections one.
#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva_upload_file.h"
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/media/controllers/media_upload_rows.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace quelva {
class FileService;
}

namespace ravureda {

class MediaBrowserController;

// What the caller asks of the picker.
struct MediaPickerOptions {
  // Uploads ask for quality 80.
  bool allowCompression = true;
  bool allowMultiSelect = false;
  // File extensions the picker may select, pick or take by drop; none: any.
  std::optional<QStringList> allowedFileTypes;
  // Accepted for the callers' sake; the picker does not crop.
  std::optional<double> aspectRatio;
  // Where Browse starts; the upload folder when none.
  std::optional<QString> initialPath;
  std::optional<double> maxWidth;
  std::optional<double> maxHeight;
};

// The extension of `name` (after its last ".", else the whole name), lower-cased.
[[nodiscard]] QString mediaFileExtension(const QString& name);
// Whether `extension` is among `allowed` (ignoring case; jpg and jpeg are one
// type). No list allows every extension.
[[nodiscard]] bool mediaExtensionAllowed(const QString& extension, const std::optional<QStringList>& allowed);

// A picture as the gallery hands it over: scaled down to fit within the
// bounds, its proportions kept, and with `quality` written again at that
// quality in its own format. Bytes that cannot be read or written again
// (HEIC, GIF) are kept as they are.
[[nodiscard]] QByteArray mediaGalleryImage(const QByteArray& bytes, std::optional<double> maxWidth,
                                           std::optional<double> maxHeight, std::optional<int> quality);

struct MediaPickerState {
  // In the order selected; Save returns it.
  QList<quelva::FileObject> selectedFiles;
  // Uploaded while the picker is open, in upload order.
  QList<quelva::FileObject> uploadedFiles;
  // File name and fraction sent, in the order the uploads started; each
  // row cancels alone (media_upload_rows.h).
  MediaUploadProgress uploadProgress;
  // Uploaded files whose deletion runs.
  QSet<QString> deletingPaths;
  // Upload operations under way (a pick, each drop, an edit's save): drops
  // run side by side, so one ending does not mean all have.
  int uploadsRunning = 0;

  [[nodiscard]] bool isUploading() const { return uploadsRunning > 0; }
  bool operator==(const MediaPickerState&) const = default;
};

// What the picker tells the merchant: a success or a failure text.
struct MediaPickerNotice {
  bool failure = false;
  QString text;
};

struct MediaPickerRefresh {};
using MediaPickerEvent = std::variant<MediaPickerRefresh>;

class MediaPickerController final : public Bloc<MediaPickerState, MediaPickerEvent> {
  Q_OBJECT

 public:
  // `files` outlives the holder; uploads go to `folder`.
  MediaPickerController(quelva::FileService& files, QString folder, MediaPickerOptions options,
                        QObject* parent = nullptr);
  ~MediaPickerController() override;

  [[nodiscard]] const MediaPickerOptions& options() const { return options_; }
  [[nodiscard]] const QString& folder() const { return folder_; }
  // The Browse tab's holder, made (and its first listing started) on the
  // first call.
  [[nodiscard]] MediaBrowserController& browser();
  [[nodiscard]] bool hasBrowser() const { return browser_ != nullptr; }

  // A selection reported by the Browse tab: only allowed files stay, and in
  // single selection only the last of them. An empty report changes nothing.
  void handleFilesSelected(const QList<quelva::FileObject>& files);
  // An uploaded file's tap or checkbox.
  void toggleFileSelection(const quelva::FileObject& file);
  // Files to upload, read whole; empty when none was chosen; throws when
  // the dialog cannot open.
  using FilePick = std::function<QCoro::Task<QList<quelva::QuelvaUploadFile>>()>;
  // The Upload button: uploading from the start, the files `pickFiles` gives
  // one after another; when it cannot open, the gallery's pictures instead.
  // The progress rows go at the end.
  QCoro::Task<void> pickAndUpload(FilePick pickFiles, FilePick pickGallery);
  // Picked files, one after another; a failed one is told and the next follows.
  QCoro::Task<void> uploadPicked(QList<quelva::QuelvaUploadFile> files);
  // Gallery pictures, prepared as mediaGalleryImage says and uploaded one
  // after another; the batch is selected and told at its end. A failure ends
  // the batch: what was uploaded stays listed, unselected.
  QCoro::Task<void> uploadGallery(QList<quelva::QuelvaUploadFile> images);
  // One dropped file of `extension`, under a name no other drop of this
  // picker has, also within one millisecond.
  QCoro::Task<void> uploadDropped(QByteArray bytes, QString extension);
  // Ends the upload of that progress row (a row not yet started is not
  // sent): its row goes, the upload ends without a failure notice, and the
  // other uploads go on.
  void cancelUpload(const QString& name);
  // Deletes an uploaded file from the storage (the caller has confirmed).
  QCoro::Task<void> deleteUploaded(quelva::FileObject file);
  // Uploads an edited picture: as "edited_" + name, or in place of
  // `original`, whose stored file goes only once the new one is stored (and
  // only when the new one has another path), so a failed upload loses nothing.
  QCoro::Task<void> saveEdited(quelva::FileObject original, QByteArray bytes, bool replace);

  // The name the next drop is uploaded under.
  [[nodiscard]] QString droppedFileName(const QString& extension);

 signals:
  void notice(const ravureda::MediaPickerNotice& notice);

 protected:
  QCoro::Task<void> handle(MediaPickerEvent event, Run run) override;

 private:
  // Uploads one file with the picker's options; the stored record as the tab lists it.
  QCoro::Task<quelva::FileObject> send(QString name, QByteArray bytes);
  // What one upload ended with: the record, the failure, or neither when
  // the merchant cancelled it.
  struct Sent {
    std::optional<quelva::FileObject> record;
    std::exception_ptr failure;
  };
  [[nodiscard]] bool hasRow(const QString& name) const;
  // The same, its row gone afterwards (unless the holder closed meanwhile).
  QCoro::Task<Sent> sendRow(QString name, QByteArray bytes);
  // The same; a failure is told ("Failed to upload") and gives none.
  QCoro::Task<std::optional<quelva::FileObject>> sendTelling(QString name, QByteArray bytes);
  void setProgress(const QString& name, std::optional<double> fraction);
  void uploadsChanged(int delta);
  // An upload finished: listed, and selected by the selection rule.
  void addUploaded(const quelva::FileObject& file);
  void setSelection(QList<quelva::FileObject> files);

  quelva::FileService& service_;
  QString folder_;
  MediaPickerOptions options_;
  std::unique_ptr<MediaBrowserController> browser_;
  QSet<QString> droppedNames_;
  // The progress rows' tokens: each cancelled with its row, all when the
  // picker closes.
  MediaUploadRows rows_;
};

}  // namespace ravureda
