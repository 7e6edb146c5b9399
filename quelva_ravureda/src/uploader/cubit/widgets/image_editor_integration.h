#pragma once
// The image editor as the image field and the AI tools open it: the frosted
// action bar and the AI prompt bar over the picture, the brush in free style,
// red, 5 wide, and an AI edit that sends the current picture with the prompt
// and makes the answer the new background, one step to undo. Beside it, how
// the AI tools save a finished picture into the downloads folder.

#include "quelva_ravureda/src/uploader/cubit/ai_image_edit_cubit.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QWidget;

namespace ravureda {

class AiImageToolbarWidget;
class ImageEditorPage;
class ObservableFlag;

struct ImageEditorOpenOptions {
  std::optional<QString> aspectRatio;
  // Gets the exported PNG when the merchant finishes.
  std::function<void(QByteArray)> onImageEdited;
  // The picture action: the caller lets the merchant choose a library
  // picture and puts it on `editor` as a layer.
  std::function<void(ImageEditorPage* editor)> onPickImage;
  QString storeId;
  AiImageEditCall aiEdit;  // none: the platform's
  // What the sticker page's library shows besides its own pictures.
  StickerLibrarySources stickers;
};

// The sticker page's Stickers tab: the library, with what `sources` adds.
[[nodiscard]] std::function<QWidget*(std::function<void(EditorLayer)>, QScrollArea*)> stickerLibraryTab(
    StickerLibrarySources sources = {});

// The editor on `bytes` with the sticker library and nothing else of the AI
// tools: for pictures that are no store's (a feedback screenshot, a file
// about to be uploaded).
QCoro::Task<std::optional<QByteArray>> editImageWithStickers(QWidget* context, QByteArray bytes);

// What one opening of the editor owns until its page closes: the AI edit's
// holder and busy flag, the prompt bar's place and the prompt. The prompt
// bar fades in and out over 220 ms as it comes and goes.
class ImageEditorOpener final : public QObject {
  Q_OBJECT

 public:
  ImageEditorOpener(ImageEditorPage* page, ImageEditorOpenOptions options);
  ~ImageEditorOpener() override;

  [[nodiscard]] ObservableFlag* busy() const { return busy_; }
  [[nodiscard]] ObservableFlag* atTop() const { return atTop_; }
  [[nodiscard]] AiImageToolbarWidget* promptBar() const { return promptBar_; }
  static constexpr std::chrono::milliseconds kPromptBarFade{220};

  // Sends the picture as it stands with the trimmed prompt; nothing for a
  // blank prompt or while an edit runs. A new picture becomes the
  // background as one step and clears the prompt; a refusal or a failure
  // keeps the prompt and the picture and says why.
  void generateBackgroundImage();

 private:
  void render();

  QPointer<ImageEditorPage> page_;
  ImageEditorOpenOptions options_;
  AiImageEditCubit* edits_;
  ObservableFlag* busy_;
  ObservableFlag* atTop_;
  AiImageToolbarWidget* promptBar_ = nullptr;
  int seenEdits_ = 0;
};

// Opens the editor over `context` on the picture at `pictureUrl` and
// completes when its page has closed.
QCoro::Task<void> openImageEditor(QWidget* context, QString pictureUrl, ImageEditorOpenOptions options);
// The same on a picture's bytes; throws LocalizedFailure when they are no
// picture the editor reads.
QCoro::Task<void> openImageEditorOnBytes(QWidget* context, QByteArray bytes, ImageEditorOpenOptions options);

// The picture at `url` edited and stored again: the editor opens on it with
// the store's AI edit, and the finished PNG goes up into `folder` ("" for
// none). Gives the new address, or none when the merchant left the editor or
// the upload failed (which it says).
QCoro::Task<std::optional<QString>> editAndStoreImage(QWidget* context, QString url, QString folder, QString storeId);

// "jpg" and "jpeg" (in any case) give "image/jpeg", "webp" gives
// "image/webp", anything else "image/png"; a leading dot is not removed.
[[nodiscard]] QString mimeTypeForImageExtension(const QString& extension);

// Writes the bytes as `fileName`.`extension` (one leading dot of the
// extension dropped) into `folder`, by default the downloads folder, and
// gives the written file's path. Only the name's last path segment is used,
// without leading dots, so a name can never leave the folder; a name already
// taken gets " (2)", " (3)"... rather than replacing the file. Throws
// FileSaveException when the folder is missing or cannot be written.
QString saveExportedImageBytes(const QByteArray& bytes, const QString& mimeType, const QString& extension,
                               const QString& fileName, const QString& folder = {});

// The message for a picture save that failed (FileSaveException) by its kind:
// access denied, no space, unsupported format, anything else; in the
// interface language. None when `error` is not a failed save.
[[nodiscard]] std::optional<QString> imageSaveFailureText(std::exception_ptr error);

}  // namespace ravureda
