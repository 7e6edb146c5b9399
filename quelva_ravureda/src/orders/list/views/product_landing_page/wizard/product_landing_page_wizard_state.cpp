/*
 * Derives what the wizard shows and sends from a state value: the order of steps, the step at the
 * current index, the primary button's label and effect, the grid measures, and the attachments of
 * a request. The order is computed afresh from the way and the preset flag on each call, so
 * currentStepId, isGenerating and wizardPrimaryAction follow a change of either with nothing to
 * refresh. The functions read their arguments and change nothing; acting on a returned effect is
 * left to the holder.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_state.h"

#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_state.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"

#include <algorithm>

namespace ravureda {

namespace {

using WizardStep = ProductLandingPageWizardStepId;
using WizardType = ProductLandingPageWizardType;

// The text form of a record's member: a text as it is, a number or other
// value as JSON; none for a missing member or null.
std::optional<QString> wizardRecordText(const quelva::Json& record, const QString& key) {
  if (!record.isObject() || !record.contains(key)) return std::nullopt;
  const quelva::Json value = record.value(key);
  if (value.isNull()) return std::nullopt;
  QString text = value.isString() ? value.toString() : value.dumpString();
  // An empty text counts as missing, so a caller goes on to its next key instead of returning a
  // blank address or error.
  if (text.isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

QList<ProductLandingPageWizardStepId> stepsForType(ProductLandingPageWizardType type) {
  switch (type) {
    case WizardType::custom:
    case WizardType::empty: return {WizardStep::config};
    case WizardType::image: return {WizardStep::config, WizardStep::template_, WizardStep::confirm, WizardStep::generate};
    case WizardType::template_: return {WizardStep::config, WizardStep::template_};
    case WizardType::ai: return {WizardStep::config, WizardStep::aiConfirm, WizardStep::aiGenerate};
  }
  return {WizardStep::config};
}

QList<ProductLandingPageWizardStepId> landingPageWizardFlow(ProductLandingPageWizardType type, bool presetProduct) {
  QList<WizardStep> steps = stepsForType(type);
  // A preset product with the empty way leaves the type step alone in the flow; with the image way
  // it gives wizardType, template_, confirm, generate.
  if (presetProduct) steps.removeAll(WizardStep::config);
  steps.prepend(WizardStep::wizardType);
  return steps;
}

ProductLandingPageWizardStepId ProductLandingPageWizardState::currentStepId() const {
  const QList<WizardStep> steps = flow();
  if (steps.isEmpty()) return WizardStep::wizardType;
  // A change of way can leave the index past the end: index 4 of the image flow's five steps
  // becomes index 1, config, in the empty way's two.
  return steps.at(std::clamp(currentStepIndex, 0, int(steps.size()) - 1));
}

bool ProductLandingPageWizardState::canProceedFromConfig() const {
  return !name.trimmed().isEmpty() && selectedProduct.has_value() && wizardType != WizardType::custom;
}

bool ProductLandingPageWizardState::isGenerating() const {
  const WizardStep step = currentStepId();
  return (step == WizardStep::generate || step == WizardStep::aiGenerate) &&
         generationState == WizardGenerationState::generating;
}

std::optional<int> ProductLandingPageWizardState::imageTemplateIndex() const {
  if (selectedImageTemplateIndex < 0 || selectedImageTemplateIndex >= builtInLandingPageTemplates().size())
    return std::nullopt;
  return selectedImageTemplateIndex;
}

WizardPrimaryAction wizardPrimaryAction(const ProductLandingPageWizardState& state) {
  using Text = WizardPrimaryAction::Text;
  using Effect = WizardPrimaryAction::Effect;
  const WizardGenerationState generation = state.generationState;
  switch (state.currentStepId()) {
    case WizardStep::wizardType:
      // Without a config step nothing comes after the type step in these two ways, so the page is
      // created from here and the name and product are checked here instead. With no way chosen
      // yet the page is an empty one.
      if (state.hasPresetProduct && (state.wizardType == WizardType::empty || state.wizardType == WizardType::custom))
        return {Text::create, !state.name.trimmed().isEmpty() && state.selectedProduct.has_value(), Effect::createEmpty};
      return {Text::next, state.wizardType != WizardType::custom, Effect::next};
    case WizardStep::config:
      if (state.wizardType == WizardType::empty)
        return {Text::create, state.canProceedFromConfig(), Effect::createEmpty};
      return {Text::next, state.canProceedFromConfig(), Effect::next};
    case WizardStep::template_:
      // Two ways share this step. The template way ends here and needs a pick; the image way goes
      // on even with no template.
      if (state.wizardType == WizardType::template_)
        return {Text::create, state.selectedApiTemplate.has_value(), Effect::createFromTemplate};
      return {Text::next, true, Effect::next};
    case WizardStep::confirm: return {Text::generate, true, Effect::generateImage};
    case WizardStep::generate:
      if (generation == WizardGenerationState::completed) return {Text::done, true, Effect::createFromImage};
      if (generation == WizardGenerationState::failed) return {Text::retry, true, Effect::retryImage};
      // Idle and generating both give a disabled button, so a press cannot start a second
      // generation from here.
      return {Text::done, false, Effect::none};
    case WizardStep::aiConfirm: return {Text::generate, true, Effect::generateAi};
    case WizardStep::aiGenerate:
      if (generation == WizardGenerationState::completed) return {Text::openEditor, true, Effect::openAiPage};
      if (generation == WizardGenerationState::failed) return {Text::retry, true, Effect::retryAi};
      return {Text::done, false, Effect::none};
  }
  return {};
}

double wizardTypeGridMaxWidth(double windowWidth, double sideInsets) {
  // A 1440 window without insets gives 1416, cut to 900, plus 48: 948. A 300 one gives 276, raised
  // to 280: 328.
  return std::clamp(windowWidth - sideInsets - 24, 280.0, 900.0) + 48;
}

double wizardEaseOutCubic(double t) {
  const double u = 1.0 - std::clamp(t, 0.0, 1.0);
  return 1.0 - u * u * u;
}

// Card 0 is whole at v = 0.625; card 3 starts at 0.375 and is whole at exactly 1. Four cards fit
// the run; a fifth would stop at 0.8.
double wizardTypeCardProgress(double v, int index) { return std::clamp(1.6 * v - 0.2 * index, 0.0, 1.0); }

int wizardTemplateGridColumns(double width) {
  if (width < 500) return 2;
  if (width < 960) return 3;
  if (width < 1280) return 4;
  if (width < 1920) return 5;
  return 6;
}

std::optional<QString> wizardGeneratedImageUrl(const quelva::Json& record) {
  if (auto url = wizardRecordText(record, QStringLiteral("generatedImageUrl"))) return url;
  return wizardRecordText(record, QStringLiteral("generated_image_url"));
}

std::optional<QString> wizardGenerationError(const quelva::Json& record) {
  if (auto error = wizardRecordText(record, QStringLiteral("error"))) return error;
  const quelva::Json configs = record.isObject() ? record.value(QStringLiteral("configs")) : quelva::Json();
  if (configs.isObject()) return wizardRecordText(configs, QStringLiteral("error"));
  return std::nullopt;
}

QList<quelva::Attachment> wizardRequestAttachments(const quelva::Product& product,
                                                   const std::optional<QString>& storeName,
                                                   const QList<quelva::Attachment>& attachments, bool dropPending) {
  QList<quelva::Attachment> out;
  // Without a store name the store id serves as its label.
  out.append(quelva::StoreAttachment{product.storeId, storeName.value_or(product.storeId), std::nullopt});
  out.append(quelva::ProductAttachment{product.id, product.name, std::nullopt});
  for (const quelva::Attachment& attachment : attachments) {
    // A store or product among the merchant's references is left out, as the two entries above
    // already stand for the chosen product and its store.
    if (attachment.is<quelva::StoreAttachment>() || attachment.is<quelva::ProductAttachment>()) continue;
    // An upload that has not finished has no address the platform could read.
    if (dropPending && attachment.is<quelva::ImageAttachment>() && isPendingReferenceUrl(attachment.value())) continue;
    out.append(attachment);
  }
  return out;
}

}  // namespace ravureda
