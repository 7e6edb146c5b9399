#pragma once
// What the AI image studio knows, as one value: the composer's content, the
// output choices, the image on show, the open conversation with its history,
// and every generate request made on the screen (its tasks). Beside it the
// pure steps the holder and its views apply to it: reading image sizes,
// merging a conversation's results into the history, rendering the applied
// prompt template, the export file names.

#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva/files/file_object.h"
#include "quelva/image_prompt_templates/image_prompt_template.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace ravureda {

// One generate request of the screen. Tasks are never removed; they serve
// the busy test and the realtime lookups.
struct ImageGenerationTask {
  // When the request was made, microseconds since the epoch in decimal;
  // unique on the screen.
  QString localId;
  // The conversation: at first the one continued (none for a new one), then
  // the reply's id.
  std::optional<QString> id;
  std::optional<QString> runId;
  ImageGenerationTaskStatus status = ImageGenerationTaskStatus::sending;
  bool operator==(const ImageGenerationTask&) const = default;
};

// One persisted result of a conversation.
struct AiImageHistoryEntry {
  QString generatedImageUrl;
  QString id;
  // Trimmed; "Generate" (Arabic "إنشاء") when the run had none.
  QString prompt;
  std::optional<QString> model;
  ImageAspectRatio aspectRatio = ImageAspectRatio::square;
  ImageResolution resolution = ImageResolution::high;
  QList<quelva::FileObject> referenceFiles;
  // Keyed by the picture's full public address.
  QMap<QString, QString> referenceImageLabels;
  bool operator==(const AiImageHistoryEntry&) const = default;
};

// A message for the merchant; `serial` grows with every new one, so that the
// same message twice is shown twice.
struct ImageStudioNotice {
  enum class Kind { none, success, error };
  enum class Text {
    none,
    requestSent,         // the fixed Arabic confirmation of a sent request
    enterPrompt,         // "Please enter a prompt or select an image to edit"
    generated,           // "Image generated successfully"
    generationFailed,    // `detail`, else "Failed to generate image"
    failure,             // `reason` worded when shown, else `detail` as it stands (a request's error)
    failedLoadImage,     // "Failed to load image", with ": " and `detail` when given
  };
  Kind kind = Kind::none;
  Text text = Text::none;
  QString detail;
  // Why a generation request failed, kept to be worded when shown.
  std::optional<FailureReason> reason;
  int serial = 0;
  bool operator==(const ImageStudioNotice&) const = default;
};

struct ImageStudioState {
  // The composer's prompt as typed. `promptRevision` grows when the holder
  // itself replaces it (a restored entry, "Create new"), so the field
  // follows only then.
  QString prompt;
  int promptRevision = 0;
  QList<quelva::Attachment> attachments;
  std::optional<quelva::ImagePromptTemplate> selectedTemplate;
  quelva::Json templateProps = quelva::Json::object();
  std::optional<QString> selectedTemplateTag;

  bool isSending = false;
  // The open conversation's last known server status is "pending" or "processing".
  bool isProcessing = false;
  bool isEditing = false;
  AiStudioMode mode = AiStudioMode::generate;
  std::optional<QString> generatedImageUrl;
  std::optional<QByteArray> imageBytes;
  std::optional<QString> imageSourceUrl;

  ImageAspectRatio aspectRatio = ImageAspectRatio::automatic;
  ImageOutputSize outputSize = ImageOutputSize::k2;
  ImageResolution referenceResolution = ImageResolution::high;
  std::optional<QString> selectedModelId;

  QList<AiImageHistoryEntry> history;
  int historyIndex = -1;
  QSet<QString> mergedGenerationIds;
  QList<ImageGenerationTask> tasks;

  std::optional<QString> generationId;
  std::optional<QString> generationStatus;
  std::optional<QString> runId;

  // A conversation is being opened: the screen shows its blocking loader.
  bool isOpening = false;
  ImageStudioNotice notice;

  // The image URL of export and editing: the generated one, else the source.
  [[nodiscard]] std::optional<QString> imageUrl() const { return generatedImageUrl ? generatedImageUrl : imageSourceUrl; }
  [[nodiscard]] bool busy() const { return isSending || isProcessing; }
  [[nodiscard]] bool canUndo() const { return historyIndex > 0 && historyIndex < history.size(); }

  bool operator==(const ImageStudioState&) const = default;
};

// ---- values of the platform ------------------------------------------------

// A JSON value as text: a text as it is, a number or other value in its
// compact JSON form; none for null or a missing value.
[[nodiscard]] std::optional<QString> studioJsonText(const quelva::Json& value);
// "processing"; "published" and "completed"; "failed"; anything else pending.
[[nodiscard]] ImageGenerationTaskStatus taskStatusFromServer(const std::optional<QString>& status);
[[nodiscard]] bool isRunningServerStatus(const std::optional<QString>& status);

// ---- requests and tasks ----------------------------------------------------

// Width and height of a PNG, JPEG or WebP from its header; none for any other
// data, and for a header that is cut short or names sizes beyond its bytes.
struct ImageDimensions {
  int width = 0;
  int height = 0;
  bool operator==(const ImageDimensions&) const = default;
};
[[nodiscard]] std::optional<ImageDimensions> decodeImageDimensions(const QByteArray& bytes);

// The rendered template prompt and the typed prompt (trimmed), joined by a
// blank line; either alone when the other is empty.
[[nodiscard]] QString buildEffectivePrompt(const QString& renderedTemplate, const QString& prompt);
// The attachments that go with a request: a trimmed value, not an unfinished
// upload, of kind image, store, product or audio (links never go).
[[nodiscard]] QList<quelva::Attachment> sendableAttachments(const QList<quelva::Attachment>& attachments);
// Store, product and audio attachments with a value: the ones billed apart
// from reference pictures.
[[nodiscard]] int billableNonImageAttachmentCount(const QList<quelva::Attachment>& attachments);
// Newest first: a task of `id` still sending, pending or processing.
[[nodiscard]] bool isGenerationIdBusy(const QList<ImageGenerationTask>& tasks, const std::optional<QString>& id);
// Newest first: the task of `id` (and of `runId` when given); -1 for none.
[[nodiscard]] int findTaskIndex(const QList<ImageGenerationTask>& tasks, const std::optional<QString>& id,
                                const std::optional<QString>& runId);

// ---- history ---------------------------------------------------------------

// Appends the results of a conversation's "generations" list that are new
// (objects with an id and an image address, ids not merged before); gives
// whether any was appended. `untitledPrompt` is the label of a result
// without prompt.
bool mergePersistedGenerations(ImageStudioState& state, const quelva::Json& generations,
                               const QString& untitledPrompt);
// Points the history at the generation's last result: by its id, else the
// last entry with its image address; unchanged when neither is found.
void setHistoryPointerToLatestGeneration(ImageStudioState& state, const quelva::Json& generation);
// Puts history entry `index` on show: its image, prompt, settings and
// references; the template and its values are cleared.
void restoreHistoryEntry(ImageStudioState& state, int index);

// The effects of one realtime message besides the state change.
struct ImageStudioRealtimeOutcome {
  bool handled = false;       // the message had an id
  bool loadImageBytes = false;
};
// Applies a generation object of the user's channel to `state`.
ImageStudioRealtimeOutcome applyImageGenerationRealtime(ImageStudioState& state, const quelva::Json& generation,
                                                        const QString& untitledPrompt);

// ---- templates -------------------------------------------------------------

// The template's preset values with each missing or null one set to its
// schema's "default".
[[nodiscard]] quelva::Json templatePropsWithDefaults(const quelva::ImagePromptTemplate& promptTemplate);
// The template's prompt with the placeholders of the variables that have a
// value replaced, followed by `heading` and one "- Label: value" line each;
// empty without a template.
[[nodiscard]] QString renderTemplatePrompt(const std::optional<quelva::ImagePromptTemplate>& promptTemplate,
                                           const quelva::Json& props, const QString& heading);
// One template's tags: trimmed, blank ones dropped, repeats dropped (the
// first keeps its place).
[[nodiscard]] QStringList extractTemplateTags(const quelva::ImagePromptTemplate& promptTemplate);
// The template's tags over all of `templates`: trimmed, blank ones dropped,
// no duplicates, in ascending order.
[[nodiscard]] QStringList promptTemplateTags(const QList<quelva::ImagePromptTemplate>& templates);

// ---- screen ----------------------------------------------------------------

// A sidebar entry shows progress: its record is still running, or it is the
// conversation on show and the live status is "pending" or "processing".
[[nodiscard]] bool isGenerationInProgress(const ImageGeneration& record, const ImageStudioState& state);
// The sidebar's order: the entries in progress first, then the others, each
// in the list's order; `inProgressCount` receives how many lead.
[[nodiscard]] QList<ImageGeneration> sidebarGenerationOrder(const QList<ImageGeneration>& records,
                                                            const ImageStudioState& state, int* inProgressCount);

// The generate action's tooltip: the action text, and with an estimate
// " · ", the estimate to the nearest whole number and the currency.
[[nodiscard]] QString imageStudioActionTooltip(const QString& action, std::optional<double> costDzd,
                                               const QString& currency);

// ---- export ----------------------------------------------------------------

// `preferredBaseName` trimmed, or "quelva_ai_<ms>" when empty, ending in
// ".png" (an own ".png" of any case kept as it is).
[[nodiscard]] QString exportDefaultFileName(const QString& preferredBaseName, qint64 nowMs);
// The base name and extension a download saves under.
struct ExportFileName {
  QString baseName;
  QString extension;
  bool operator==(const ExportFileName&) const = default;
};
[[nodiscard]] ExportFileName splitExportFileName(const QString& fileName);

}  // namespace ravureda
