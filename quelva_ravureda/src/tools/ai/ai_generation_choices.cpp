/*
 * Reads the app configuration into what the AI tools offer and charge: lists of active models, a
 * cost calculator, an image cost estimate, and menus for size, resolution and shape. Models and
 * calculators asked for through a view come from one cache that holds the last configuration
 * weakly and is refilled when another object takes its place; those asked for by configuration use
 * the cache if it matches and read afresh otherwise. The cache has no lock, so its callers share
 * one thread. Menu builders return plain elements with callbacks, which buildAiChoiceMenuContent
 * turns into rows, again for each new language.
 */
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"

#include "quelva/attachments/attachment.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/tools/ai/widgets/aspect_ratio_icon_widget.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"

#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <optional>

namespace ravureda {

namespace {

// Null without a context, a provider or a configuration. The pointer does not keep the
// configuration alive, so it is for immediate use, not for keeping.
const quelva::AppConfig* aiChoicesConfigOf(const QObject* context) {
  const ConfigProvider* provider = context ? ConfigProvider::of(context) : nullptr;
  return provider ? provider->config().get() : nullptr;
}

// No configuration is treated like one without an AI section: the calculator gets nullopt and
// falls back to its own values.
quelva::AiCalculator aiChoicesCalculatorRead(const quelva::AppConfig* config) {
  if (!config) return quelva::AiCalculator(quelva::AiCalculatorConfig::fromAIModelsConfig(std::nullopt));
  return quelva::AiCalculator(quelva::AiCalculatorConfig::fromAIModelsConfig(config->aiModels));
}

// What the prices and the model lists need of one configuration.
struct AiChoicesOfConfig {
  quelva::AiCalculator calculator;
  QList<quelva::AIModel> imageModels;
  QList<quelva::AIModel> textModels;
  QList<quelva::AIModel> voiceModels;
};

// Calls activeAiModelsWith, which looks into the cache first, so a configuration must not be
// entered in the cache before it has been read here.
AiChoicesOfConfig aiChoicesRead(const quelva::AppConfig* config) {
  AiChoicesOfConfig choices{aiChoicesCalculatorRead(config), activeAiModelsWith(config, QStringLiteral("image")),
                            activeAiModelsWith(config, QStringLiteral("text")), {}};
  // One pass with either capability, not two lookups joined: a model with both "voice" and "audio"
  // is listed once, and the configured order is kept.
  if (config && config->aiModels)
    for (const quelva::AIModel& model : config->aiModels->models)
      if (model.active && (model.capabilities.contains(QStringLiteral("voice")) ||
                           model.capabilities.contains(QStringLiteral("audio"))))
        choices.voiceModels.append(model);
  return choices;
}

// The configuration last read, held weakly, and what was read of it.
struct AiChoicesCache {
  // Weak, so the cache does not keep a replaced configuration in memory.
  std::weak_ptr<const quelva::AppConfig> config;
  std::optional<AiChoicesOfConfig> choices;
};

AiChoicesCache& aiChoicesCache() {
  static AiChoicesCache cache;
  return cache;
}

// What was read of `config` when it is the live object last read, else
// null: a configuration that has gone never matches, even where a new one
// takes its address.
const AiChoicesOfConfig* aiChoicesCachedFor(const quelva::AppConfig* config) {
  // The result points into the cache and holds until another configuration is read into it; a
  // caller that needs it longer takes a copy. Null never matches.
  const AiChoicesCache& cache = aiChoicesCache();
  const std::shared_ptr<const quelva::AppConfig> held = cache.config.lock();
  return config && held.get() == config && cache.choices ? &*cache.choices : nullptr;
}

// The choices of the configuration `context`'s view tree holds, read once
// per configuration object; the defaults without one.
const AiChoicesOfConfig& aiChoicesOf(const QObject* context) {
  // Kept apart from the cache, so a view without a configuration does not push out what was read
  // for the others.
  static const AiChoicesOfConfig none = aiChoicesRead(nullptr);
  const ConfigProvider* provider = context ? ConfigProvider::of(context) : nullptr;
  if (!provider || !provider->config()) return none;
  const std::shared_ptr<const quelva::AppConfig>& config = provider->config();
  if (const AiChoicesOfConfig* cached = aiChoicesCachedFor(config.get())) return *cached;
  AiChoicesCache& cache = aiChoicesCache();
  // The choices come before the configuration. Were `cache.config` set first, the lookup inside
  // aiChoicesRead would match the new object against the old choices and copy the previous image
  // and text models into the new ones.
  cache.choices = aiChoicesRead(config.get());
  cache.config = config;
  return *cache.choices;
}

QString aiChoicesResolutionLabel(ImageResolution resolution, const Translations& texts) {
  const auto& t = texts.app().aiImageStudio().outputSettings();
  switch (resolution) {
    case ImageResolution::low: return t.low();
    case ImageResolution::medium: return t.medium();
    case ImageResolution::high: return t.high();
  }
  // Reached only by a value outside the enumeration; the label is then empty.
  return {};
}

}  // namespace

// Without a model there are no tiers.
bool imageModelSupportsOutputImageSizeTier(const std::optional<QString>& modelId) {
  return modelId && quelva::AiCalculator::hasOutputSizeTiers(*modelId);
}

// Only "image" and "text" are answered from the cache. "voice" is not, because the cached voice
// list also holds models that have just "audio"; it is searched for here under its exact name, as
// is any other capability.
QList<quelva::AIModel> activeAiModelsWith(const quelva::AppConfig* config, const QString& capability) {
  if (const AiChoicesOfConfig* cached = aiChoicesCachedFor(config)) {
    if (capability == QLatin1String("image")) return cached->imageModels;
    if (capability == QLatin1String("text")) return cached->textModels;
  }
  QList<quelva::AIModel> models;
  if (!config || !config->aiModels) return models;
  // Inactive models are left out, and the rest keep the configuration's order.
  for (const quelva::AIModel& model : config->aiModels->models)
    if (model.active && model.capabilities.contains(capability)) models.append(model);
  return models;
}

QList<quelva::AIModel> landingPageImageModelsFromConfig(const QObject* context) {
  return aiChoicesOf(context).imageModels;
}

QList<quelva::AIModel> landingPageTextModelsFromConfig(const QObject* context) {
  return aiChoicesOf(context).textModels;
}

// Wider than activeAiModelsWith(config, "voice"): models with "audio" alone count too.
QList<quelva::AIModel> voiceModelsFromConfig(const QObject* context) { return aiChoicesOf(context).voiceModels; }

// A model with size tiers keeps the choice; any other resets it, so {k4, high} becomes {k1, low}.
// The earlier choice is not remembered here, so going back to a tiered model does not bring it
// back.
ImageOutputChoice outputChoiceAfterModelChosen(const QString& modelId, ImageOutputChoice current) {
  if (imageModelSupportsOutputImageSizeTier(modelId)) return current;
  return {ImageOutputSize::k1, ImageResolution::low};
}

// Nullopt means that no costs are configured, which differs from an empty map: the output settings
// menu falls back to the default costs only for nullopt.
std::optional<QMap<QString, double>> resolutionCostsFromConfig(const quelva::AppConfig* config) {
  if (!config || !config->aiModels || !config->aiModels->resolutionCosts) return std::nullopt;
  return *config->aiModels->resolutionCosts;
}

// Reads the view's configuration directly; the costs are not part of the cached choices.
std::optional<QMap<QString, double>> resolutionCostsFromConfig(const QObject* context) {
  return resolutionCostsFromConfig(aiChoicesConfigOf(context));
}

// Returned by value, so the caller's calculator stays good after the cache moves on to another
// configuration.
quelva::AiCalculator aiCalculatorFor(const quelva::AppConfig* config) {
  if (const AiChoicesOfConfig* cached = aiChoicesCachedFor(config)) return cached->calculator;
  return aiChoicesCalculatorRead(config);
}

quelva::AiCalculator aiCalculatorFor(const QObject* context) { return aiChoicesOf(context).calculator; }

int referenceImageCountForEstimate(const QList<quelva::Attachment>& attachments) {
  int count = 0;
  for (const quelva::Attachment& attachment : attachments) {
    if (!attachment.is<quelva::ImageAttachment>()) continue;
    const QString value = attachment.value().trimmed();
    if (!value.isEmpty() && !value.startsWith(QLatin1String("pending://"))) ++count;
  }
  return count;
}

double estimateImageGenerationUserCostDzd(const quelva::AiCalculator& calculator, int billableAttachmentCount,
                                          const QString& outputSize, const QString& resolution,
                                          const QString& modelId, int referenceImageCount) {
  const bool tiered = imageModelSupportsOutputImageSizeTier(modelId);
  // Narrowed to three words for the reference images: a resolution that is neither the low nor the
  // high value, even an unknown or empty one, counts as "medium" here, while the calculator also
  // gets the original string unchanged.
  const QString attachmentResolution = resolution == imageResolutionValue(ImageResolution::low)    ? QStringLiteral("low")
                                       : resolution == imageResolutionValue(ImageResolution::high) ? QStringLiteral("high")
                                                                                                   : QStringLiteral("medium");
  // For a model without tiers the size is withheld, so a size left over from another model does
  // not enter the estimate.
  const std::optional<QString> size = tiered ? std::optional<QString>(outputSize) : std::nullopt;
  const quelva::AiCostEstimate estimate = calculator.estimateImageGeneration(
      billableAttachmentCount, size, resolution, modelId, referenceImageCount, attachmentResolution);
  return estimate.userCostDzd;
}

QList<AiChoiceMenuElement> buildImageGenerationOutputSettingsMenuItems(
    const std::optional<QString>& outputSize, std::function<void(const QString&)> onOutputSize,
    std::function<void(const QString&)> onResolution, const std::optional<QString>& resolution,
    const std::optional<QMap<QString, double>>& resolutionCosts, const Translations& texts) {
  using Element = AiChoiceMenuElement;
  // The defaults replace a missing map as a whole; they do not fill gaps in a configured one. A
  // resolution absent from a configured map shows a cost of 0 in its row below.
  const QMap<QString, double> costs = resolutionCosts.value_or(quelva::AiCalculatorConfig::defaultResolutionCosts());
  // An absent or unknown value marks a row all the same: k2 for the size here, high for the
  // resolution below. This only marks the row; no callback is called for it.
  const ImageOutputSize selectedSize =
      outputSize ? imageOutputSizeFromValue(*outputSize).value_or(ImageOutputSize::k2) : ImageOutputSize::k2;
  const ImageResolution selectedResolution =
      resolution ? imageResolutionFromValue(*resolution).value_or(ImageResolution::high) : ImageResolution::high;
  const auto& t = texts.app().aiImageStudio().outputSettings();

  QList<Element> elements;
  elements.append(Element{Element::Kind::heading, t.outputSize()});
  for (const ImageOutputSize size : allImageOutputSizes()) {
    Element item;
    item.text = imageOutputSizeValue(size);
    item.icon = size == ImageOutputSize::k4 ? Element::Icon::highQuality : Element::Icon::image;
    item.selected = size == selectedSize;
    // The element outlives this call, so it carries its own copies of the callback and the value.
    // The callback gets the stored value, not the translated label, and may be empty.
    item.choose = [onOutputSize, value = imageOutputSizeValue(size)] {
      if (onOutputSize) onOutputSize(value);
    };
    elements.append(std::move(item));
  }
  elements.append(Element{Element::Kind::divider});
  elements.append(Element{Element::Kind::heading, t.referenceResolution()});
  for (const ImageResolution option : allImageResolutions()) {
    // The same string is the key into the costs and the value handed to the callback.
    const QString value = imageResolutionValue(option);
    Element item;
    // The cost keeps its sign before the figure in right-to-left text too.
    item.text = aiChoicesResolutionLabel(option, texts) + u' ' +
                isolatedText(QStringLiteral("(+") + moneyText(MoneyForm::aiPrice, costs.value(value, 0)) + u')');
    item.icon = Element::Icon::highQuality;
    item.selected = option == selectedResolution;
    item.choose = [onResolution, value] {
      if (onResolution) onResolution(value);
    };
    elements.append(std::move(item));
  }
  return elements;
}

// Shapes that share a word are told apart by their ratio: portrait3x4 and portrait4x5 both read
// "portrait" in the merchant's language, each followed by its own value in brackets. Names used
// for one shape stand alone, and shapes without a name show just the value.
QString imageAspectRatioDisplayName(ImageAspectRatio ratio, const Translations& texts) {
  const auto& t = texts.app().aiImageStudio().aspectRatios();
  const QString suffix = QStringLiteral(" (") + imageAspectRatioValue(ratio) + u')';
  switch (ratio) {
    case ImageAspectRatio::automatic: return t.auto_();
    case ImageAspectRatio::square: return t.square();
    case ImageAspectRatio::portrait3x4:
    case ImageAspectRatio::portrait4x5: return t.portrait() + suffix;
    case ImageAspectRatio::story: return t.story();
    case ImageAspectRatio::portrait9x32:
    case ImageAspectRatio::landscape32x9:
    case ImageAspectRatio::landingPage1x6:
    case ImageAspectRatio::landingPage1x5: return imageAspectRatioValue(ratio);
    case ImageAspectRatio::landingPage:
    case ImageAspectRatio::landingPage8x1:
    case ImageAspectRatio::landingPage4x1:
    case ImageAspectRatio::landingPage1x4: return t.landingPage() + suffix;
    case ImageAspectRatio::landscape4x3:
    case ImageAspectRatio::landscape16x9: return t.landscape() + suffix;
  }
  // The switch has no default, so a compiler can warn when a new ratio is not handled; a value
  // outside the enumeration ends here.
  return imageAspectRatioValue(ratio);
}

QList<AiChoiceMenuElement> buildImageAspectRatioMenuItems(ImageAspectRatio current,
                                                          std::function<void(ImageAspectRatio)> onChosen,
                                                          const Translations& texts) {
  QList<AiChoiceMenuElement> elements;
  for (const ImageAspectRatio ratio : allImageAspectRatios()) {
    AiChoiceMenuElement item;
    item.text = imageAspectRatioDisplayName(ratio, texts);
    item.icon = AiChoiceMenuElement::Icon::shape;
    // Read only for Icon::shape, where the row draws this ratio's outline instead of a fixed icon.
    item.shape = ratio;
    item.selected = ratio == current;
    item.choose = [onChosen, ratio] {
      if (onChosen) onChosen(ratio);
    };
    elements.append(std::move(item));
  }
  return elements;
}

namespace {

// The rows of a choice menu's card, in `column`.
void fillAiChoiceMenu(QFrame* card, QVBoxLayout* column, const QList<AiChoiceMenuElement>& elements,
                      QPointer<MenuController> closer) {
  using Element = AiChoiceMenuElement;
  // The row bindings hold on to this reference and run again later, so the theme has to outlive
  // the card.
  const Theme& theme = currentTheme();
  // Dividers and headings end their turn with `continue`; whatever is left becomes a button that
  // can be chosen.
  for (const Element& element : elements) {
    if (element.kind == Element::Kind::divider) {
      auto* line = new QFrame(card);
      line->setObjectName(QStringLiteral("aiChoiceMenuDivider"));
      line->setFrameShape(QFrame::HLine);
      column->addWidget(line);
      bindTheme(line, [line, &theme] {
        line->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.outlineVariant)));
      });
      continue;
    }
    if (element.kind == Element::Kind::heading) {
      auto* heading = new QLabel(element.text, card);
      heading->setObjectName(QStringLiteral("aiChoiceMenuHeading"));
      heading->setTextFormat(Qt::PlainText);
      column->addWidget(heading);
      UiScale::instance().bind(heading, [heading, &theme] {
        const UiScale& scale = UiScale::instance();
        heading->setFont(scale.font(theme.textTheme.labelMedium));
        heading->setContentsMargins(scale.margins(12, 8, 12, 4));
        heading->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
      });
      continue;
    }
    auto* item = new QPushButton(element.text, card);
    item->setObjectName(QStringLiteral("aiChoiceMenuItem"));
    item->setProperty("selected", element.selected);
    setThemeRole(item, ThemeRole::textButton);
    // Copied out of the element, because the binding runs again on a change of scale, when the
    // list it came from is gone.
    const bool selected = element.selected;
    const Element::Icon icon = element.icon;
    const ImageAspectRatio shape = element.shape;
    UiScale::instance().bind(item, [item, selected, icon, shape, &theme] {
      const UiScale& scale = UiScale::instance();
      const QColor colour = selected ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant;
      QFont font = scale.font(theme.textTheme.bodyMedium);
      font.setPixelSize(scale.px(13));
      font.setBold(selected);
      item->setFont(font);
      // The theme's button rules set a weight of their own.
      item->setStyleSheet(QStringLiteral("text-align: left; padding: %1px %2px; color: %3; font-weight: %4;")
                              .arg(scale.px(8))
                              .arg(scale.px(12))
                              .arg(cssColor(colour))
                              .arg(selected ? 700 : 400));
      const int side = scale.px(icon == AiChoiceMenuElement::Icon::shape ? 20 : 18);
      item->setIconSize(QSize(side, side));
      if (icon == AiChoiceMenuElement::Icon::shape) {
        // A widget that is never shown, used only to paint the icon. No layout gives it a size, so
        // it takes its own hint.
        AspectRatioIconWidget outline(shape, selected);
        outline.resize(outline.sizeHint());
        // The outline alone, on nothing.
        QPixmap picture(outline.size() * item->devicePixelRatioF());
        // On a screen with ratio 2 an outline of 20 by 20 gets 40 by 40 real pixels; marking the
        // picture with the ratio keeps it 20 wide in the row, and sharp.
        picture.setDevicePixelRatio(item->devicePixelRatioF());
        picture.fill(Qt::transparent);
        // Passing DrawChildren alone leaves out the window background that render() paints by
        // default, so the transparent fill stays. The empty region stands for the whole widget.
        outline.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        item->setIcon(QIcon(picture));
      } else if (icon != AiChoiceMenuElement::Icon::none) {
        // Only Icon::image has a drawing of its own here; highQuality gets the star.
        const LineIcon drawn = icon == AiChoiceMenuElement::Icon::image ? LineIcon::image : LineIcon::star;
        item->setIcon(lineIcon(drawn, colour, side));
      }
    });
    // The menu is told to close before the choice is reported. Either part may be missing: a menu
    // without a controller, or one already gone, still reports the choice.
    QObject::connect(item, &QPushButton::clicked, item, [closer, choose = element.choose] {
      if (closer) closer->close();
      if (choose) choose();
    });
    column->addWidget(item);
  }
}

}  // namespace

// Takes a function and not a list, so that each rebuild asks for the elements again and gets
// current words and marks. The rows become children of the card, and the card belongs to `parent`.
QWidget* buildAiChoiceMenuContent(std::function<QList<AiChoiceMenuElement>()> elements, MenuController* controller,
                                  QWidget* parent) {
  const Theme& theme = currentTheme();
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("aiChoiceMenu"));
  auto* column = new QVBoxLayout(card);
  column->setSpacing(0);
  const QPointer<MenuController> closer(controller);
  // Rows hold no input: a new language builds them again from the
  // elements, worded anew. The old rows go once the change has reached
  // them (the change is still on its way through the card's children).
  bindTexts(card, [card, column, closer, elements = std::move(elements)] {
    // Direct children only: these are the rows, while anything inside a row goes with it. The
    // layout is no widget and stays for the new rows.
    for (QWidget* row : card->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      column->removeWidget(row);
      // Deletion waits for the event loop, so without this the old rows would stay visible beside
      // the new ones until then.
      row->hide();
      row->deleteLater();
    }
    fillAiChoiceMenu(card, column, elements(), closer);
  });
  // The rule names the card's object name, so the background and the round corners do not pass
  // down to the rows; the two names have to stay equal.
  bindTheme(card, [card, &theme] {
    card->setStyleSheet(QStringLiteral("QFrame#aiChoiceMenu { background: %1; border-radius: 12px; }")
                            .arg(cssColor(theme.colorScheme.surfaceContainer)));
  });
  UiScale::instance().bind(card, [column] { column->setContentsMargins(UiScale::instance().margins(4, 6, 4, 6)); });
  return card;
}

}  // namespace ravureda
