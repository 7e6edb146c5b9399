#pragma once
// What the image tools offer the merchant before a generation and what it
// will cost: the models of the remote configuration, the output size and the
// reference resolution with their menus, the shapes with theirs, and the
// price estimate in DZD. Shared by the image studio, the landing-page, the
// voice and the product-picture screens.
//
// Read once per configuration: the calculator and the image and text model
// lists of the configuration a view tree holds are read from it the first
// time they are asked for and kept until the provider holds another
// configuration object (a configuration never changes in place; a change is
// a new object, and views follow configChanged). A keystroke or a render
// that prices a run therefore does the pricing arithmetic only, never the
// reading of the model list. Main thread only. Every screen that prices a
// run asks through aiCalculatorFor and the model lists below, never through
// AiCalculatorConfig::fromAIModelsConfig.

#include "quelva/ai/ai_calculator.h"
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace quelva {
class Attachment;
struct AIModel;
struct AppConfig;
}  // namespace quelva

namespace ravureda {

class MenuController;
class Translations;

// ---- models ---------------------------------------------------------------

// Whether the output size counts in the model's price (the two size-tier
// image models); false without an id.
[[nodiscard]] bool imageModelSupportsOutputImageSizeTier(const std::optional<QString>& modelId);

// The configured models that are active and have `capability`, in the
// configuration's order; none without a configuration or AI section. The
// image and text lists read before when `config` is the one last read.
[[nodiscard]] QList<quelva::AIModel> activeAiModelsWith(const quelva::AppConfig* config, const QString& capability);
// The same over the configuration that `context`'s view tree holds (none
// while it is not loaded): image models, and text models.
[[nodiscard]] QList<quelva::AIModel> landingPageImageModelsFromConfig(const QObject* context);
[[nodiscard]] QList<quelva::AIModel> landingPageTextModelsFromConfig(const QObject* context);
// The active models with the "voice" or "audio" capability, in order.
[[nodiscard]] QList<quelva::AIModel> voiceModelsFromConfig(const QObject* context);

// The output settings once the merchant chose `modelId`: a model without
// size tiers resets them to 1K and low resolution, a size-tier model keeps
// them.
struct ImageOutputChoice {
  ImageOutputSize size = ImageOutputSize::k2;
  ImageResolution resolution = ImageResolution::high;
  bool operator==(const ImageOutputChoice&) const = default;
};
[[nodiscard]] ImageOutputChoice outputChoiceAfterModelChosen(const QString& modelId, ImageOutputChoice current);

// ---- price ----------------------------------------------------------------

// The extra DZD of each reference resolution that the configuration gives,
// as numbers with decimals; none when it gives none (the menu then shows the
// calculator's defaults).
[[nodiscard]] std::optional<QMap<QString, double>> resolutionCostsFromConfig(const quelva::AppConfig* config);
[[nodiscard]] std::optional<QMap<QString, double>> resolutionCostsFromConfig(const QObject* context);

// The calculator over the configuration's AI section, or over the
// calculator's defaults without one; the one read before when `config` is
// the configuration last read through a view tree.
[[nodiscard]] quelva::AiCalculator aiCalculatorFor(const quelva::AppConfig* config);
[[nodiscard]] quelva::AiCalculator aiCalculatorFor(const QObject* context);

// The pictures among `attachments` that go as reference images: images with
// a value, trimmed, that is neither empty nor an unfinished upload
// ("pending://...").
[[nodiscard]] int referenceImageCountForEstimate(const QList<quelva::Attachment>& attachments);

// The price in DZD of one image generation. The output size counts only for
// the size-tier models; the resolution value also sets how attachments are
// read ("low", "high", else "medium").
[[nodiscard]] double estimateImageGenerationUserCostDzd(const quelva::AiCalculator& calculator,
                                                        int billableAttachmentCount, const QString& outputSize,
                                                        const QString& resolution, const QString& modelId,
                                                        int referenceImageCount);

// ---- menus ----------------------------------------------------------------

// One line of a choice menu: a heading, a divider or an item that can be
// chosen. Items show their icon (or, for a shape, its outline) and their
// text, the selected one in the primary colour and bold.
struct AiChoiceMenuElement {
  enum class Kind { heading, item, divider };
  enum class Icon { none, image, highQuality, shape };
  Kind kind = Kind::item;
  QString text;
  Icon icon = Icon::none;
  // The shape drawn for Icon::shape.
  ImageAspectRatio shape = ImageAspectRatio::square;
  bool selected = false;
  std::function<void()> choose;
};

// The output-settings menu: the heading "Output size", the sizes 1K, 2K, 4K,
// a divider, the heading "Reference resolution" and the three resolutions
// with their extra cost ("Low (+0)", the bracket isolated in direction). A size or resolution value that is not
// one of the lists marks 2K, respectively high; without costs the defaults
// are shown. Choosing an item hands its value to the handler.
[[nodiscard]] QList<AiChoiceMenuElement> buildImageGenerationOutputSettingsMenuItems(
    const std::optional<QString>& outputSize, std::function<void(const QString&)> onOutputSize,
    std::function<void(const QString&)> onResolution, const std::optional<QString>& resolution,
    const std::optional<QMap<QString, double>>& resolutionCosts, const Translations& texts);

// The name the merchant sees for a shape, such as "Portrait (3:4)".
[[nodiscard]] QString imageAspectRatioDisplayName(ImageAspectRatio ratio, const Translations& texts);
// Every shape in declaration order, `current` selected; choosing one hands
// it to `onChosen`.
[[nodiscard]] QList<AiChoiceMenuElement> buildImageAspectRatioMenuItems(
    ImageAspectRatio current, std::function<void(ImageAspectRatio)> onChosen, const Translations& texts);

// The card content of a choice menu; choosing an item closes `controller`
// (when given) before its handler runs. The content follows the language:
// `elements` is asked again on every language change while the card lives
// and the rows are built anew from its answer, so it words its texts in the
// tables of the moment (never in tables it was handed once).
[[nodiscard]] QWidget* buildAiChoiceMenuContent(std::function<QList<AiChoiceMenuElement>()> elements,
                                                MenuController* controller, QWidget* parent = nullptr);

}  // namespace ravureda
