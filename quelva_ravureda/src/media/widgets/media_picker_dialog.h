#pragma once
// The media picker's view: the Browse tab (the media browser, built when it
// is first shown) and the Upload File tab (the system's file dialog, drops
// from the desktop, the uploaded files with their progress, preview, edit,
// delete, selection and drag-out), over a footer with the selection's count,
// Cancel and Save. All data is the MediaPickerController's; the view closes
// with the selection (Save) or without (Cancel).
#include "quelva/core/quelva_upload_file.h"
#include "quelva/files/file_object.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace quelva {
class FileService;
}

namespace ravureda {

class MediaBrowserView;
class MediaPickerController;
class UrlLauncher;
struct MediaPickerState;
enum class LineIcon;

enum class MediaPickerPresentation { dialog, bottomSheet };

// What the file dialog offers: any file, images, videos or the allowed extensions.
enum class MediaPickerFileKind { any, image, video, custom };
[[nodiscard]] MediaPickerFileKind mediaPickerFileKind(const std::optional<QStringList>& allowedFileTypes);
// The file dialog's filter ("" for any file).
[[nodiscard]] QString mediaPickerNameFilter(MediaPickerFileKind kind, const QStringList& allowedFileTypes);
// The icon of an uploaded file by its extension: image, video, audio,
// document, else the generic file.
[[nodiscard]] LineIcon mediaPickerTypeIcon(const quelva::FileObject& file);
// Sizes of the Upload File tab: whole bytes, else one decimal up to GB
// ("1023 B", "1.0 KB", "1024.0 GB"); none gives "Unknown size".
[[nodiscard]] QString mediaPickerSizeText(std::optional<qint64> bytes);
// The MIME types of the drop formats whose extension is allowed; every
// format when no list is given.
[[nodiscard]] QStringList mediaPickerDropTypes(const std::optional<QStringList>& allowedFileTypes);
// Whether the tab takes a drag of `data`: an allowed file, or text (whose web
// address is answered with a message).
[[nodiscard]] bool mediaPickerAcceptsDrag(const QMimeData& data, const std::optional<QStringList>& allowedFileTypes);
// What dragging an uploaded file out of the window carries: its public
// address as text and link, its name as the suggested file name.
[[nodiscard]] QMimeData* mediaPickerDragData(const quelva::FileObject& file);

// The outside parts the picker uses; defaults are the system's.
struct MediaPickerServices {
  // The platform's when null.
  quelva::FileService* files = nullptr;
  // Files to upload, read whole; empty when none was chosen.
  std::function<QCoro::Task<QList<quelva::QuelvaUploadFile>>(QWidget* context, MediaPickerFileKind kind,
                                                               QStringList extensions, bool multiple)>
      pickFiles;
  // The gallery, when the file dialog cannot open: pictures read whole
  // (the desktop's image file dialog).
  std::function<QCoro::Task<QList<quelva::QuelvaUploadFile>>(QWidget* context, bool multiple)> pickGallery;
  // The edited picture's bytes, or none when the merchant left the editor.
  std::function<QCoro::Task<std::optional<QByteArray>>(QWidget* context, QByteArray bytes)> editImage;
  UrlLauncher* launcher = nullptr;
};
[[nodiscard]] MediaPickerServices defaultMediaPickerServices();

class MediaPickerDialog final : public QWidget {
  Q_OBJECT

 public:
  // `controller` outlives the view; `onClose` gets the selection on Save and
  // none on Cancel.
  MediaPickerDialog(MediaPickerController& controller, MediaPickerPresentation presentation,
                    MediaPickerServices services,
                    std::function<void(std::optional<QList<quelva::FileObject>>)> onClose, QWidget* parent = nullptr);
  ~MediaPickerDialog() override;

  [[nodiscard]] QTabBar* tabs() const { return tabs_; }
  // Null until the Browse tab was first shown.
  [[nodiscard]] MediaBrowserView* browseView() const { return browse_; }
  [[nodiscard]] QWidget* uploadTab() const { return uploadTab_; }
  [[nodiscard]] bool isDragOver() const { return dragOver_; }

  // The Upload button: the file dialog, then the chosen files one after another.
  void pickAndUpload();
  // The steps of a drag over the Upload File tab.
  bool dragEntered(const QMimeData& data);
  void dragLeft();
  void dropped(const QMimeData& data);
  // The uploaded file's buttons.
  void confirmDeleteUploaded(const quelva::FileObject& file);
  void editUploaded(const quelva::FileObject& file);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTab(int index);
  void render();
  void renderUploadTab(const MediaPickerState& state);
  void close(std::optional<QList<quelva::FileObject>> result);

  MediaPickerController& controller_;
  MediaPickerServices services_;
  std::function<void(std::optional<QList<quelva::FileObject>>)> onClose_;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QWidget* browsePage_ = nullptr;
  MediaBrowserView* browse_ = nullptr;
  QWidget* uploadTab_ = nullptr;
  QWidget* dropBox_ = nullptr;
  QLabel* dropIcon_ = nullptr;
  QLabel* dropTitle_ = nullptr;
  QPushButton* uploadButton_ = nullptr;
  QWidget* filesCard_ = nullptr;
  QVBoxLayout* fileRows_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* save_ = nullptr;
  bool dragOver_ = false;
  bool closed_ = false;
};

}  // namespace ravureda
