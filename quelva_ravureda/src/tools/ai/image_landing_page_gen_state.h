#pragma once
// What the landing-page image generator holds for one visit: the prompt and
// its attachments (with the placeholders of references still uploading), the
// options of the next generation, the start requests of the visit, and the
// pure helpers the screen computes its labels, counts and request from.

#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"
#include "timing/clock.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace quelva {
struct AIModel;
}

namespace ravureda {

// ---- references -----------------------------------------------------------

// The address of a reference whose upload still runs: "pending://", the
// time in microseconds since the epoch, "_" and the number of attachments
// the list held when it was made.
[[nodiscard]] QString createPendingReferenceUrl(qint64 nowMicros, qsizetype attachmentCount);
// Starts with "pending://" (exactly, on the untrimmed text).
[[nodiscard]] bool isPendingReferenceUrl(const QString& address);

// Appends `count` placeholders, each with an address of its own (the count
// part is the list's length at that moment). Gives their addresses.
QStringList addPendingReferencePlaceholders(QList<quelva::Attachment>& attachments, int count, qint64 nowMicros);
// Each address in turn takes the place of the first image placeholder left,
// keeping its label; with none left it is appended as a new image.
void replacePendingWithUploadedUrls(QList<quelva::Attachment>& attachments, const QStringList& addresses);
// The image placeholder of exactly `pendingAddress` becomes the image at
// `address`, in place, keeping its label; false when it is gone.
bool replacePendingReference(QList<quelva::Attachment>& attachments, const QString& pendingAddress,
                             const QString& address);
// Drops every image attachment whose address is one of `pendingAddresses`.
void removePendingReferences(QList<quelva::Attachment>& attachments, const QStringList& pendingAddresses);

// What a start request sends, in list order: images whose address is set
// and not a placeholder, stores and products. Links and audio stay home.
[[nodiscard]] QList<quelva::Attachment> landingPageSentAttachments(const QList<quelva::Attachment>& attachments);

// A paste into the prompt: `pasted` replaces the selection (or goes to the
// end when there is none, a negative bound), and the caret follows it.
struct InsertedText {
  QString text;
  int caret = 0;
  bool operator==(const InsertedText&) const = default;
};
[[nodiscard]] InsertedText insertTextAtSelection(const QString& text, int selectionStart, int selectionEnd,
                                                 const QString& pasted);

// ---- start requests -------------------------------------------------------

enum class ImageLandingPageGenerationTaskStatus { sending, completed, failed };

// One press of generate that passed the checks.
struct AiImageLandingPageGenerationTaskEntry {
  // The press as microseconds since the epoch.
  QString id;
  ImageLandingPageGenerationTaskStatus status = ImageLandingPageGenerationTaskStatus::sending;
  // Why the start failed, worded when shown; none for a failure without a
  // reason (the card then gives the general one).
  std::optional<FailureReason> failure;
  // The prompt as sent (trimmed).
  QString prompt;
  // The prompt, cut after 50 characters with "..."; `title` for an empty one.
  [[nodiscard]] QString shortLabel(const QString& title) const;
  // The failure in the language of `texts`; none without a reason.
  [[nodiscard]] std::optional<QString> failureWords(const Translations& texts) const;
  bool operator==(const AiImageLandingPageGenerationTaskEntry&) const = default;
};

// The task card's progress: the whole seconds over 60, times 0.95, held
// between 0 and 0.95.
[[nodiscard]] double landingPageProgressPercentage(std::chrono::milliseconds elapsed);

// The model with `id` among `models`, else the first; none for an empty list.
[[nodiscard]] std::optional<quelva::AIModel> chooseLandingPageModel(const QList<quelva::AIModel>& models,
                                                                    const std::optional<QString>& id);

// The file name (without extension) of a downloaded or shared image: the
// title's first 30 characters (trimmed) with everything but ASCII letters,
// digits, "_", white space and "-" removed, trimmed again; when nothing is
// left, "quelva_landing_page_" and the milliseconds.
[[nodiscard]] QString landingFileBaseName(const QString& title, qint64 nowMs);

// `title` whole up to `limit` characters, else its first `limit` and "..."
// (history cards: 60, the preview sheet: 40).
[[nodiscard]] QString landingCutTitle(const QString& title, int limit);

// ---- the screen's state ---------------------------------------------------

// The route's extra values.
struct ImageLandingPageGenStart {
  std::optional<QString> initialText;
  std::optional<QStringList> initialReferenceUrls;
  std::optional<QMap<QString, QString>> initialReferenceImageLabels;
  std::optional<QString> initialStoreId;
  std::optional<QString> initialProductId;
  std::optional<QString> initialStoreName;
  std::optional<QString> initialProductName;
};

// A message for the merchant; the serial tells two equal ones apart.
struct ImageLandingPageGenNotice {
  enum class Kind { none, error, success };
  enum class Text { noInput, noModels, startFailed, message, started, startedWithCharge };
  Kind kind = Kind::none;
  Text text = Text::message;
  // The message for Text::message; the charge for startedWithCharge.
  QString detail;
  int serial = 0;
  bool operator==(const ImageLandingPageGenNotice&) const = default;
};

struct ImageLandingPageGenState {
  QString prompt;
  // Moves when the holder changes the prompt (start, a success, a tap on a
  // card), so that the field takes it; typing does not move it.
  int promptRevision = 0;
  QList<quelva::Attachment> attachments;
  bool isGenerating = false;
  QString selectedTemplateName = QStringLiteral("custom");
  ImageAspectRatio aspectRatio = ImageAspectRatio::portrait9x32;
  ImageOutputSize outputSize = ImageOutputSize::k2;
  ImageResolution resolution = ImageResolution::high;
  std::optional<QString> imageModelId;
  std::optional<QString> textModelId;
  // The image address (or the id of a generation without image) of the
  // card tapped last, and the image the preview shows.
  std::optional<QString> selectedHistoryKey;
  std::optional<QString> previewImageUrl;
  // In the order started.
  QList<AiImageLandingPageGenerationTaskEntry> tasks;
  std::optional<timing::SteadyTime> generationStartedAt;
  std::chrono::milliseconds elapsed{0};
  ImageLandingPageGenNotice notice;
  bool operator==(const ImageLandingPageGenState&) const = default;
};

// The state at the start of a visit: the text, the reference images with
// their labels, or, when a store or a product is given, those two instead.
[[nodiscard]] ImageLandingPageGenState initialImageLandingPageGenState(const ImageLandingPageGenStart& start);

}  // namespace ravureda
