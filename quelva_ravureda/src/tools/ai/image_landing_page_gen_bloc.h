#pragma once
// The state holder of the landing-page image generator: the prompt and its
// attachments, the placeholders of references that are still uploading, the
// options of the next generation, the start request with its task and
// one-second progress, and the user's generation changes on the realtime
// channel (landing-page ones only). The screen renders its state, adds its
// events and reloads its history list on historyChanged().
//
// One start request runs at a time: a press meanwhile is ignored. Requests
// and uploads run beside the events; each change they make is one state
// change, and none is made once the holder has closed.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/tools/ai/generated_file_saver.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_state.h"

#include <QByteArray>
#include <QMetaObject>

#include <memory>
#include <variant>

namespace quelva {
class Actions;
class FileService;
class HttpClient;
class UserImageGenerationEvents;
}  // namespace quelva

namespace ravureda {

class FileShareService;

struct ImageLandingPageGenServices {
  quelva::Actions* actions = nullptr;
  // Where pasted references are uploaded.
  quelva::FileService* files = nullptr;
  // The user's generation changes, shared with the other screens that
  // follow them; none without a signed-in user.
  std::shared_ptr<quelva::UserImageGenerationEvents> events;
  // A plain client (no platform headers) for the generated pictures' bytes.
  quelva::HttpClient* images = nullptr;
  // A picture's download that grows beyond this is abandoned.
  qint64 maxImageBytes = 50LL * 1024 * 1024;
  // Where downloaded and shared pictures are handed over; none: the system's.
  FileShareService* share = nullptr;
  // Where the files handed over are written first; empty: the system's
  // temporary folder.
  QString shareFolder;
};

namespace landing_gen_event {
struct SetPrompt { QString text; };
struct SetAttachments { QList<quelva::Attachment> attachments; };
struct SetAspectRatio { ImageAspectRatio ratio; };
struct SetOutputSize { ImageOutputSize size; };
struct SetResolution { ImageResolution resolution; };
struct SetImageModel { QString id; };
struct SetTextModel { QString id; };
// The first configured models, each taken only while none is chosen.
struct DefaultModels { QString imageModelId; QString textModelId; };
struct SetTemplate { QString name; };
// The configuration's models when generate was pressed.
struct Generate { QList<quelva::AIModel> imageModels; QList<quelva::AIModel> textModels; };
struct RemoveTask { QString id; };
// A tap on a history card: it is marked, its title goes into the prompt
// and, when given, its image into the preview.
struct SelectCard { QString key; QString title; std::optional<QString> previewImageUrl; };
struct SetPreview { std::optional<QString> url; };
}  // namespace landing_gen_event

using ImageLandingPageGenEvent =
    std::variant<landing_gen_event::SetPrompt, landing_gen_event::SetAttachments, landing_gen_event::SetAspectRatio,
                 landing_gen_event::SetOutputSize, landing_gen_event::SetResolution, landing_gen_event::SetImageModel,
                 landing_gen_event::SetTextModel, landing_gen_event::DefaultModels, landing_gen_event::SetTemplate,
                 landing_gen_event::Generate, landing_gen_event::RemoveTask, landing_gen_event::SelectCard,
                 landing_gen_event::SetPreview>;

// A pasted picture as the landing-page screens upload it: "pasted_<ms>.png"
// into "/ai/refs", 1600 wide at quality 80. Gives the stored file's address;
// failures are thrown.
QCoro::Task<QString> uploadPastedLandingReference(quelva::FileService& files, QByteArray bytes, qint64 nowMs);

// Whether a generation object of the user's channel is a landing-page one
// with an id (its "tags" list holds "image_landing_page").
[[nodiscard]] bool isLandingPageGenerationEvent(const quelva::Json& generation);

class ImageLandingPageGenBloc final : public Bloc<ImageLandingPageGenState, ImageLandingPageGenEvent> {
  Q_OBJECT

 public:
  ImageLandingPageGenBloc(ImageLandingPageGenServices services, const ImageLandingPageGenStart& start,
                          QObject* parent = nullptr);
  ~ImageLandingPageGenBloc() override;

  // Placeholders for `count` files whose upload starts now; gives their
  // addresses.
  QStringList addPendingReferencePlaceholders(int count);
  // Uploaded addresses take the places of the oldest placeholders.
  void addReferenceUrls(const QStringList& addresses);
  // The placeholders of an upload that failed go.
  void dropPendingReferences(const QStringList& pendingAddresses);
  // A pasted picture: a placeholder at once, uploaded as "pasted_<ms>.png"
  // into "/ai/refs" (width 1600, quality 80), then the stored address in
  // its place. A failure removes the placeholder and is thrown.
  QCoro::Task<void> uploadReferenceBytes(QByteArray bytes);
  // A generated picture by a plain GET: its bytes on status 200, none on
  // any other status or past the size limit; other failures are thrown.
  QCoro::Task<std::optional<QByteArray>> fetchImageBytes(QString url);
  // Hands a picture to the merchant as a PNG named for its title (the save
  // dialog on the desktop): where it went, or none when the merchant gave
  // up. A file that could not be written throws FileSaveException.
  QCoro::Task<std::optional<QString>> handOverImage(QByteArray bytes, QString title);

 signals:
  // A start went through or a landing-page generation changed: the history
  // reloads from its first page.
  void historyChanged();

 protected:
  QCoro::Task<void> handle(ImageLandingPageGenEvent event, Run run) override;

 private:
  void apply(ImageLandingPageGenState next) { guard().setState(std::move(next)); }
  void startGenerate(const landing_gen_event::Generate& press);
  QCoro::Task<void> sendGenerate(QString taskId, quelva::Actions* actions, QString text,
                                 QList<quelva::Attachment> attachments, std::optional<quelva::Json> templateData,
                                 QString aspectRatio, QString imageModel, QString textModel, QString resolution,
                                 QString imageSize);
  void onTick();
  void onRealtime(const quelva::Json& generation);

  ImageLandingPageGenServices services_;
  GeneratedFileSaver files_;
  timing::Timer progress_;
  QMetaObject::Connection realtime_;
};

}  // namespace ravureda
