#pragma once
// The holder of one opening of the product image prompt wizard: the chosen
// template and its variables, the pictures and their labels, the output
// settings, the step, and the generation with its poll, share and download.
//
// Generation: each pass from the customize step to the apply step, and
// Retry, starts a new one; a newer one supersedes the one under way (latest
// wins). The platform's reply carries the picture or a generation id, which
// is then read at once and every 2 seconds on the process clock, at most 30
// times. Closing the holder (the wizard goes away) cancels the request under
// way and ends the poll: no read is made after it.
//
// Share and download run one at a time and never during a generation; a
// press while one runs does nothing. Their outcome is told through
// `notice`.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_logic.h"
#include "quelva/image_prompt_templates/image_prompt_template.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quelva {
class HttpClient;
class ImageGenerationsRepository;
}  // namespace quelva

namespace ravureda {

class FileShareService;
class GeneratedFileSaver;

// What the wizard is opened with; fixed for its life.
struct ProductImagePromptWizardInputs {
  std::optional<QString> mainImageUrl;
  QStringList mediaUrls;
  // Names the library folder of the picks ("products/<id>").
  QString productId;
  // Sent with the generation request.
  QString storeId;
  std::optional<int> initialSelectedMediaIndex;
};

struct ProductImagePromptWizardState {
  ProductImagePromptStep step = ProductImagePromptStep::templateStep;
  // The index of the step shown before the last change; the view plays the
  // transition backwards when the new step's index is lower.
  int previousStepIndex = 0;
  std::optional<quelva::ImagePromptTemplate> selectedTemplate;
  // Library picks in front of the product's own pictures.
  QList<ProductImagePromptSource> sources;
  // In the order the pictures go to the AI.
  QList<ProductImagePromptSource> selectedSources;
  quelva::Json props = quelva::Json::object();
  // The merchant's labels by source id.
  QMap<QString, QString> labels;
  QString aspectRatio = QStringLiteral("1:1");
  QString outputImageSize = QStringLiteral("2K");
  QString referenceResolution = QStringLiteral("MEDIA_RESOLUTION_HIGH");
  bool showAdvanced = false;
  bool isGenerating = false;
  bool isExporting = false;
  // Why the last generation failed; worded when shown.
  std::optional<PromptGenerationFailure> generationFailure;
  std::optional<QString> generatedImageUrl;
  QString customPrompt;

  [[nodiscard]] bool isSelected(const QString& sourceId) const;
  [[nodiscard]] ProductImagePromptNextFacts nextFacts() const;
  // The failure in the language of the moment.
  [[nodiscard]] std::optional<QString> errorMessage() const;
  friend bool operator==(const ProductImagePromptWizardState&, const ProductImagePromptWizardState&) = default;
};

namespace product_image_prompt_event {
struct GeneratePreview {};
}  // namespace product_image_prompt_event
using ProductImagePromptWizardEvent = std::variant<product_image_prompt_event::GeneratePreview>;

// The aspect ratios offered, in this order.
[[nodiscard]] const QStringList& productImagePromptAspectRatios();

// How the wizard leaves, when a press closes it.
struct ProductImagePromptExit {
  // None: closed without a picture.
  std::optional<ProductImagePromptWizardResult> result;
};

class ProductImagePromptWizardBloc final : public Bloc<ProductImagePromptWizardState, ProductImagePromptWizardEvent> {
  Q_OBJECT

 public:
  struct Services {
    quelva::ImageGenerationsRepository* generations = nullptr;
    // Fetches the generated picture without the platform's headers.
    quelva::HttpClient* plainClient = nullptr;
    FileShareService* share = nullptr;
    // Where downloads go; the user's downloads folder when empty.
    QString downloadFolder;
    // The local time that names a download; the process clock's when absent.
    std::function<QDateTime()> now;
  };

  // The holder's services outlive it. Builds the sources and the initial
  // selection in the current interface language.
  ProductImagePromptWizardBloc(ProductImagePromptWizardInputs inputs, Services services, QObject* parent = nullptr);
  ~ProductImagePromptWizardBloc() override;

  [[nodiscard]] const ProductImagePromptWizardInputs& inputs() const { return inputs_; }

  // ---- steps ------------------------------------------------------------
  [[nodiscard]] bool canGoNext() const { return _canGoNext(state().step, state().nextFacts()); }
  // Template: on to customize; customize: on to apply and a new generation;
  // apply: the exit with the picture and its source.
  std::optional<ProductImagePromptExit> handleNext();
  // Nothing while generating; back one step; from the template step, the
  // exit without a result. Everything chosen and generated is kept.
  std::optional<ProductImagePromptExit> handleBack();

  // ---- template ---------------------------------------------------------
  // Its variables from its values and its schema's defaults; the picture
  // and the error go.
  void selectTemplate(const quelva::ImagePromptTemplate& promptTemplate);

  // ---- customize (each clears the picture and the error) ----------------
  void toggleSource(const QString& sourceId);
  // A text blank after trimming brings the default label back.
  void setLabel(const QString& sourceId, const QString& text);
  // The picks in front of the sources and of the selection (the last pick
  // first); none left after dropping known addresses changes nothing.
  void addLibraryPicks(const QList<quelva::FileObject>& files, qint64 stampMs);
  void setCustomPrompt(const QString& text);
  void setAspectRatio(const QString& ratio);
  void setOutputImageSize(const QString& size);
  void setReferenceResolution(const QString& resolution);
  void setProp(const QString& key, const quelva::Json& value);
  // Only the switch: the picture stays.
  void setShowAdvanced(bool on);

  // ---- generation -------------------------------------------------------
  [[nodiscard]] QString renderedPrompt() const;
  [[nodiscard]] QList<quelva::Attachment> attachments() const;
  // Queues a generation (Retry); nothing without a template or a selection.
  void generatePreview();

  // ---- result actions ---------------------------------------------------
  QCoro::Task<void> shareGeneratedImage();
  QCoro::Task<void> downloadGeneratedImage();

 signals:
  // A snack bar's text for the merchant.
  void notice(bool isError, const QString& text);

 protected:
  QCoro::Task<void> handle(ProductImagePromptWizardEvent event, Run run) override;

 private:
  // The state with the picture and the error cleared.
  [[nodiscard]] ProductImagePromptWizardState changed() const;
  void moveTo(ProductImagePromptStep step);
  QCoro::Task<QString> pollForGeneratedImage(QString generationId, Run run);
  // The picture's bytes, none for a reply other than 200; a failed request
  // is passed on.
  QCoro::Task<std::optional<QByteArray>> generatedImageBytes(quelva::CancelToken token);
  [[nodiscard]] bool exportBlocked() const;
  void setExporting(bool on);

  ProductImagePromptWizardInputs inputs_;
  Services services_;
  // Writes the picture shared or downloaded; its copies last as long as the holder.
  std::unique_ptr<GeneratedFileSaver> saver_;
};

}  // namespace ravureda
