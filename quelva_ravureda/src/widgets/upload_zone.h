#pragma once
// Turns an area of a screen into a target for image and video files dragged
// from the desktop: a hint while a drag is over it, only the supported
// formats accepted (optionally narrowed), the dropped files handed to the
// owner and, when asked, uploaded one after the other to the platform's file
// storage by its upload holder, whose progress it shows with a cancel
// button. A failed upload stops the rest and tells the merchant in a snack
// bar.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;
class QProgressBar;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace ravureda {

class UploadBloc;

// One dropped file, read whole.
struct DroppedFile {
  // Empty for dropped data that came with no file behind it.
  QString path;
  QString mimeType;
  QByteArray bytes;
  bool operator==(const DroppedFile&) const = default;
};

struct UploadFormat {
  QString mimeType;
  QString extension;
};
// PNG, JPEG, GIF, WebP, WebM, in the order they are tried.
[[nodiscard]] const QList<UploadFormat>& uploadFormats();
// "bin" for a type outside the table.
[[nodiscard]] QString extensionForMimeType(const QString& mimeType);
// Among the supported formats and in `allowed` (compared without regard to
// case; an empty list allows every supported format).
[[nodiscard]] bool uploadFormatAllowed(const QString& mimeType, const QStringList& allowed);
// The name a file is uploaded under: the last segment of its path, or, for
// dropped data, "dropped_" and the time in milliseconds since the epoch with
// the extension of its type.
[[nodiscard]] QString uploadFileName(const DroppedFile& file, qint64 nowMs);

// The files a drop carries, in order, each in the first supported and
// allowed format it provides; at most one when `allowMultiple` is false
// (the first collected).
[[nodiscard]] QList<DroppedFile> collectDroppedFiles(const QMimeData& data, const QStringList& allowed,
                                                     bool allowMultiple);
// Whether a drag of `data` offers at least one file the zone would take.
[[nodiscard]] bool dragOffersUpload(const QMimeData& data, const QStringList& allowed);

class UploadZone final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::function<QCoro::Task<void>(QList<DroppedFile>)> onFilesDropped;
    std::function<QCoro::Task<void>(QStringList)> onUploaded;
    bool allowMultiple = true;
    bool autoUpload = true;
    QStringList allowedMimeTypes;
    std::optional<int> maxWidth;
    std::optional<int> maxHeight;
    bool compress = false;
    std::optional<int> quality;  // 80 when compressing without one
    QString folder;
    // Sends the files; needed for autoUpload (without one nothing is sent).
    // Outlives the zone.
    UploadBloc* uploads = nullptr;
  };

  // Takes `child`; `overlayBuilder` makes the hint shown over it while a drag
  // is over the zone (called with true).
  UploadZone(QWidget* child, std::function<QWidget*(bool dragging)> overlayBuilder, Options options,
             QWidget* parent = nullptr);
  ~UploadZone() override;

  [[nodiscard]] bool isDragging() const { return dragging_; }
  [[nodiscard]] bool isUploading() const;
  // Stops the running upload sequence; nothing more of it is uploaded.
  void cancelUpload();

  // Uploads `files` one after the other and gives their public URLs, in
  // order. Throws what the storage threw; the zone has told the merchant.
  QCoro::Task<QStringList> upload(QList<DroppedFile> files);

 signals:
  void draggingChanged(bool dragging);
  void uploadProgress(qint64 sent, qint64 total);
  // After onUploaded, with the URLs of one drop.
  void uploaded(QStringList urls);
  void uploadFailed();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<void> handleDrop(QPointer<UploadZone> self, QList<DroppedFile> files);
  void setDragging(bool dragging);
  // The progress layer, drawn from the holder's state.
  void renderProgress();
  void layOutLayers();

  std::function<QWidget*(bool)> overlayBuilder_;
  Options options_;
  QWidget* child_;
  QWidget* hint_ = nullptr;
  QWidget* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  bool dragging_ = false;
};

}  // namespace ravureda
