#pragma once
// The one-picture field of the forms: one of four cards (no picture,
// uploading, the picture, the failure) over its own upload holder. The
// merchant chooses a picture from the media library or drops a picture file
// on the field, edits the current one in the image editor (the edit is
// uploaded again) and removes it. Every change reaches the form through
// `uploaded` and `cleared`; the picture the field starts with reaches it
// through neither.
//
// Every text of the field follows the language: the card holds no input, so
// a language change builds the card of the state again (without the
// cross-fade), its failure worded anew from the holder's kept reason; the
// snack bars it shows word their texts while they show.

#include "quelva/files/file_object.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quelva {
class FileService;
class StorageService;
}  // namespace quelva

namespace ravureda {

class AnimationController;
class ImageEditorPage;
class UploadBloc;
class UploaderCubit;
class UploadZone;
struct MediaPickerOptions;

struct ImagePickerAndUploaderOptions {
  // Read once, when the field is made.
  std::optional<QString> initialUrl;
  // Where drops go and where the library opens; "uploads" when none.
  std::optional<QString> folder;
  std::optional<int> maxWidth;
  std::optional<int> maxHeight;
  bool allowCompression = false;
  int quality = 80;  // of drops, when compressing
  // Width over height of the empty, uploading and failed cards; 0 is not
  // passed to the library.
  double aspectRatio = 1;
  // Sent with the editor's AI edit ("21:9").
  std::optional<QString> aiAspectRatio;
};

// What the editor needs of the store open in the dashboard.
struct ImageFieldStore {
  QString id;  // empty: no store, and the editor does not open
  std::optional<QString> logoUrl;
  std::optional<QString> iconUrl;
};

struct ImagePickerAndUploaderServices {
  // Read each time the editor opens.
  std::function<ImageFieldStore()> currentStore;
  // The media library's picker; none: showMediaPicker over `files`.
  std::function<QCoro::Task<std::optional<QList<quelva::FileObject>>>(QWidget*, QString, MediaPickerOptions)> pick;
  // Edited pictures go up through `storage` (none: the uploader holder's
  // own), drops and the library through `files` (none: the installed file
  // storage of native_facilities.h). Both outlive the field.
  quelva::StorageService* storage = nullptr;
  quelva::FileService* files = nullptr;
};

class ImagePickerAndUploader final : public QWidget {
  Q_OBJECT

 public:
  ImagePickerAndUploader(ImagePickerAndUploaderOptions options, ImagePickerAndUploaderServices services,
                         QWidget* parent = nullptr);
  ~ImagePickerAndUploader() override;

  [[nodiscard]] UploaderCubit& holder() const { return *holder_; }
  // The card shown now and its key ("uploader-idle", "uploader-uploaded-<url>" ...).
  [[nodiscard]] QWidget* card() const { return card_; }
  [[nodiscard]] const QString& cardKey() const { return cardKey_; }
  [[nodiscard]] UploadZone* dropZone() const { return zone_; }

  // The library pick: without an editor the chosen picture becomes the
  // field's; with one it is laid on the picture being edited instead.
  QCoro::Task<void> handleImagePick(ImageEditorPage* editor = nullptr, std::optional<QString> initialPath = std::nullopt);
  // Opens the editor on `url`; the edited picture is uploaded as the
  // field's. Completes when the editor has closed.
  QCoro::Task<void> openEditor(QString url);

 signals:
  // The field holds a new picture (also the same one chosen again).
  void uploaded(const QString& url);
  // The field is empty again: the picture was removed or its upload cancelled.
  void cleared();

 private:
  // `fade`: a new card cross-fades from the old one.
  void render(bool fade = true);
  void react();
  QCoro::Task<void> addImageAsSticker(QString url, QPointer<ImageEditorPage> editor);
  QCoro::Task<void> takeDrop(QStringList urls);

  ImagePickerAndUploaderOptions options_;
  ImagePickerAndUploaderServices services_;
  std::unique_ptr<UploaderCubit> holder_;
  std::unique_ptr<UploadBloc> drops_;
  UploadZone* zone_ = nullptr;
  QWidget* stage_ = nullptr;
  QWidget* card_ = nullptr;
  QString cardKey_;
  QWidget* fading_ = nullptr;
  AnimationController* fade_ = nullptr;
  // The state the reactions last saw, and the revision last reported.
  int reportedRevision_ = 0;
  bool wasEmpty_ = true;
};

}  // namespace ravureda
