#pragma once
// The state holder of the AI image studio: it owns the studio's state, sends
// the generate requests, follows the user's generations on the realtime
// channel, opens conversations and downloads the pictures on show. The
// studio's views render its state and add its events.
//
// Generate requests, openings and downloads run beside the events (a request
// in flight holds back neither typing nor the realtime messages); each
// change they make is one state change, and none is made once the holder has
// closed.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/tools/ai/generated_file_saver.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <variant>

namespace quelva {
class HttpClient;
class ImageGenerationsRepository;
class UserImageGenerationEvents;
}  // namespace quelva

namespace ravureda {

class FileShareService;

struct ImageStudioServices {
  quelva::ImageGenerationsRepository* generations = nullptr;
  // A plain client (no platform headers) for the pictures' bytes.
  quelva::HttpClient* images = nullptr;
  // The user's generation changes; none without a signed-in user.
  std::shared_ptr<quelva::UserImageGenerationEvents> events;
  // The label of results without a prompt, and the heading of a rendered
  // template's variables; both read when needed. Defaults: those of the
  // application's current language.
  std::function<QString()> untitledPrompt;
  std::function<QString()> templateVariablesHeading;
  // A picture's download that grows beyond this is abandoned.
  qint64 maxImageBytes = 50 * 1024 * 1024;
  // Where an exported picture is handed over (the share of the export
  // sheet); none: the system's.
  FileShareService* share = nullptr;
  // Where the files handed over are written first; empty: the system's
  // temporary folder.
  QString shareFolder;
};

namespace image_studio_event {
struct SetPrompt { QString text; };
struct SetAttachments { QList<quelva::Attachment> attachments; };
struct SetAspectRatio { ImageAspectRatio ratio; };
struct SetOutputSize { ImageOutputSize size; };
struct SetReferenceResolution { ImageResolution resolution; };
struct SetModel { std::optional<QString> modelId; };
// Applies the template with its variables' defaults.
struct ApplyTemplate { quelva::ImagePromptTemplate promptTemplate; };
struct SetTemplateProp { QString key; quelva::Json value; };
struct ClearTemplate {};
struct SetTemplateTag { std::optional<QString> tag; };
struct Generate {};
// A generation object of the user's channel.
struct RealtimeMessage { quelva::Json generation; };
// Opens the conversation and shows its latest result; then, with
// `thenRestoreId`, the result of that id.
struct OpenGeneration { QString id; std::optional<QString> thenRestoreId; };
struct RestoreEntry { int index = -1; };
struct Undo {};
struct CreateNew {};
struct ClearImage {};
// A picture to work on: loaded, dropped, picked or passed in (`sourceUrl`
// when it came from an address).
struct ShowImage { QByteArray bytes; std::optional<QString> sourceUrl; };
// A source picture brought to the open conversation (picked or dropped):
// it becomes the picture to edit; the generation on show stays open.
struct SetSourceImage { QByteArray bytes; std::optional<QString> sourceUrl; };
// Fetches the picture at `url` (plain GET, bounded) as the source picture:
// status 200 sets it, another status changes nothing, a failed request
// says "Failed to load image" with the reason.
struct LoadImageFromUrl { QString url; };
// The image editor's finished picture.
struct EditedImage { QByteArray bytes; };
// The generation's status after a publish change.
struct SetGenerationStatus { std::optional<QString> status; };
}  // namespace image_studio_event

using ImageStudioEvent =
    std::variant<image_studio_event::SetPrompt, image_studio_event::SetAttachments, image_studio_event::SetAspectRatio,
                 image_studio_event::SetOutputSize, image_studio_event::SetReferenceResolution,
                 image_studio_event::SetModel, image_studio_event::ApplyTemplate, image_studio_event::SetTemplateProp,
                 image_studio_event::ClearTemplate, image_studio_event::SetTemplateTag, image_studio_event::Generate,
                 image_studio_event::RealtimeMessage, image_studio_event::OpenGeneration,
                 image_studio_event::RestoreEntry, image_studio_event::Undo, image_studio_event::CreateNew,
                 image_studio_event::ClearImage, image_studio_event::ShowImage, image_studio_event::SetSourceImage,
                 image_studio_event::LoadImageFromUrl, image_studio_event::EditedImage,
                 image_studio_event::SetGenerationStatus>;

// Why a request of the studio failed: a refusal (4xx) in the reply body's
// own words, its "error", else its "message"; else the failure as every
// failure is read (error_text.h), so that a low balance (402) and a server
// fault are told by their kind in the interface language.
[[nodiscard]] FailureReason imageStudioFailureReason(std::exception_ptr error);
// Its words in the interface language of the moment.
[[nodiscard]] QString imageStudioFailureText(std::exception_ptr error);

class ImageStudioBloc final : public Bloc<ImageStudioState, ImageStudioEvent> {
  Q_OBJECT

 public:
  explicit ImageStudioBloc(ImageStudioServices services, QObject* parent = nullptr);
  ~ImageStudioBloc() override;

  // The prompt a request would send now.
  [[nodiscard]] QString effectivePrompt() const;

  // Downloads of a picture by address (plain GET, bounded): its bytes on
  // status 200, none on any other status. Failures are thrown.
  QCoro::Task<std::optional<QByteArray>> fetchImageBytes(QString url);
  // The picture shown: its bytes when they are here, else downloaded from
  // its address; none without a picture or on another status.
  QCoro::Task<std::optional<QByteArray>> exportBytes();
  // Writes the picture as `baseName`.`extension` into `folder` (empty: the
  // downloads folder); the path. Throws FileSaveException.
  [[nodiscard]] QString saveImageInto(const QByteArray& bytes, const QString& baseName, const QString& extension,
                                      const QString& folder) const;
  // Hands the picture over as `fileName` (the share of the export sheet).
  QCoro::Task<GeneratedFileHandOver> handOverImage(QByteArray bytes, QString fileName, QString subject);

 signals:
  // The user's generations changed: the sidebar's list reloads.
  void generationsChanged();

 protected:
  QCoro::Task<void> handle(ImageStudioEvent event, Run run) override;

 private:
  void apply(ImageStudioState next) { guard().setState(std::move(next)); }
  void startGenerate();
  QCoro::Task<void> sendGenerate(QString localId, std::optional<QString> target, QString prompt,
                                 QList<quelva::Attachment> attachments, std::optional<QByteArray> imageBytes);
  QCoro::Task<void> openGeneration(QString id, std::optional<QString> thenRestoreId);
  QCoro::Task<void> loadGeneratedImageBytes();
  QCoro::Task<void> loadSourceImage(QString url);
  void restore(ImageStudioState& next, int index);

  ImageStudioServices services_;
  GeneratedFileSaver files_;
  QMetaObject::Connection realtime_;
};

}  // namespace ravureda
