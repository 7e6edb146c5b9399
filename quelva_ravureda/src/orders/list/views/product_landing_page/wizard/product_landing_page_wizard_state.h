#pragma once
// What the landing-page wizard holds while it is open, and the pure rules
// over it: the steps of each way, the moves between them, what the primary
// button says and does, and how an image generation record reads. The
// holder (product_landing_page_wizard_bloc.h) changes the state; the steps
// draw it.

#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva/product_landing_page_templates/product_landing_page_template.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

// How the new page is made; `custom` stands for no way chosen yet.
enum class ProductLandingPageWizardType { custom, image, empty, template_, ai };
enum class ProductLandingPageWizardStepId { wizardType, config, template_, confirm, generate, aiConfirm, aiGenerate };
// One value serves the image generation and the AI job: a flow runs one of them.
enum class WizardGenerationState { idle, generating, completed, failed };

// The steps of a way after the type step.
[[nodiscard]] QList<ProductLandingPageWizardStepId> stepsForType(ProductLandingPageWizardType type);
// The type step, then the way's steps; a preset product leaves out `config`.
[[nodiscard]] QList<ProductLandingPageWizardStepId> landingPageWizardFlow(ProductLandingPageWizardType type,
                                                                         bool presetProduct);

// Why a generation failed, told in the merchant's language by the steps;
// `message` shows the platform's own text.
enum class WizardFailure { none, message, selectProduct, enterName, noModels, imageStartFailed, generationFailed };

struct ProductLandingPageWizardState {
  bool hasPresetProduct = false;
  QString name;
  std::optional<quelva::Product> selectedProduct;
  // The merchant's references; images still uploading hold a "pending://" value.
  QList<quelva::Attachment> attachments;
  QString prompt;
  ProductLandingPageWizardType wizardType = ProductLandingPageWizardType::custom;
  // Into landingPageImageTemplates; outside 0 to 15 counts as no template.
  int selectedImageTemplateIndex = 0;
  std::optional<quelva::ProductLandingPageTemplate> selectedApiTemplate;
  // The platform templates' list exists (made once the template way was
  // chosen while a store was current).
  bool hasTemplatesList = false;

  WizardGenerationState generationState = WizardGenerationState::idle;
  std::optional<QString> imageGenerationId;
  std::optional<QString> generatedImageUrl;
  WizardFailure failure = WizardFailure::none;
  // Why, for WizardFailure::message; worded when shown.
  FailureReason reason;
  bool isCreating = false;
  std::optional<QString> aiJobId;
  std::optional<QString> aiLandingPageId;
  std::optional<QString> aiStoreId;

  ImageAspectRatio aspectRatio = ImageAspectRatio::portrait9x32;
  std::optional<QString> imageModelId;
  std::optional<QString> textModelId;
  ImageOutputSize imageSize = ImageOutputSize::k2;
  ImageResolution mediaResolution = ImageResolution::high;

  int currentStepIndex = 0;
  int previousStepIndex = 0;

  [[nodiscard]] QList<ProductLandingPageWizardStepId> flow() const {
    return landingPageWizardFlow(wizardType, hasPresetProduct);
  }
  // The step at the current position, clamped into the flow.
  [[nodiscard]] ProductLandingPageWizardStepId currentStepId() const;
  // A non-blank name, a product and a way chosen.
  [[nodiscard]] bool canProceedFromConfig() const;
  // On a generation step while its generation runs.
  [[nodiscard]] bool isGenerating() const;
  // The bottom bar's back button may be pressed.
  [[nodiscard]] bool canGoBack() const { return currentStepIndex >= 1 && !isGenerating() && !isCreating; }
  // The built-in template chosen, or none.
  [[nodiscard]] std::optional<int> imageTemplateIndex() const;

  bool operator==(const ProductLandingPageWizardState&) const = default;
};

// What the primary button says, whether it can be pressed and what a press does.
struct WizardPrimaryAction {
  enum class Text { next, create, generate, done, retry, openEditor };
  enum class Effect {
    none,
    next,
    createEmpty,
    createFromTemplate,
    generateImage,
    retryImage,
    createFromImage,
    generateAi,
    retryAi,
    openAiPage
  };
  Text text = Text::next;
  bool enabled = false;
  Effect effect = Effect::none;
  bool operator==(const WizardPrimaryAction&) const = default;
};
[[nodiscard]] WizardPrimaryAction wizardPrimaryAction(const ProductLandingPageWizardState& state);

// The type cards' entrance: card `index` at eased value `v` (0 to 1) shows
// clamp(1.6 v - 0.2 index, 0, 1) of itself.
[[nodiscard]] double wizardTypeCardProgress(double v, int index);
// The ease-out-cubic curve of the entrance.
[[nodiscard]] double wizardEaseOutCubic(double t);
// The widest the type step's grid gets in a window `windowWidth` wide with
// `sideInsets` kept clear at its sides: clamp(W - insets - 24, 280, 900) +
// 48, so 948 at most.
[[nodiscard]] double wizardTypeGridMaxWidth(double windowWidth, double sideInsets = 0);
// Columns of the template grids for the width they have: 2 below 500, 3
// below 960, 4 below 1280, 5 below 1920, 6 from there.
[[nodiscard]] int wizardTemplateGridColumns(double width);

// The image of a generation record: "generatedImageUrl", else
// "generated_image_url", the first present and not empty.
[[nodiscard]] std::optional<QString> wizardGeneratedImageUrl(const quelva::Json& record);
// Why a record failed: "error", else "configs"."error", the first present
// and not empty; none leaves the general reason.
[[nodiscard]] std::optional<QString> wizardGenerationError(const quelva::Json& record);

// The attachments a generation request carries: the store (labelled with
// `storeName` when given), the product, then the merchant's other
// attachments in order. With `dropPending`, images still uploading stay out.
[[nodiscard]] QList<quelva::Attachment> wizardRequestAttachments(const quelva::Product& product,
                                                                 const std::optional<QString>& storeName,
                                                                 const QList<quelva::Attachment>& attachments,
                                                                 bool dropPending);

}  // namespace ravureda
