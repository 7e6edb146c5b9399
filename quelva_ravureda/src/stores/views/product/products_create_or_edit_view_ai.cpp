/*
 * Connects the product editor to the AI helpers: buttons beside the name, description, price and
 * title, two assistant dialogs, and the AI dialog of the long body text. Requests go out through
 * the visit's ProductAiBloc. Answers come back through its apply() by default or, for the body,
 * through the view's change(). The callbacks that deliver answers hold QPointers, so one that
 * comes after its receiver has gone is dropped. Without ai_ the buttons and assistant dialogs are
 * left out, while the body dialog depends on the session's bodyAiDialog instead.
 */
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva/core/client_id.h"
#include "quelva/core/number.h"
#include "quelva/core/slugify.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/product/product_shipping_section.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"

#include <utility>

namespace ravureda {
namespace {

// The request of the field buttons: none once the visit's AI holder has gone.
QCoro::Task<std::optional<quelva::Json>> productEditorAiFetch(QPointer<ProductAiBloc> ai, QString prompt,
                                                               std::optional<QList<quelva::Attachment>> attachments,
                                                               bool useSearchGrounding) {
  // The parameters are taken by value, so they stay alive in the coroutine while it waits. The
  // holder is tested once, before the request, and nothing here touches it after the wait.
  if (!ai) co_return std::nullopt;
  auto request = ai->fetchWithPrompt(std::move(prompt), std::move(attachments), useSearchGrounding);
  const std::optional<quelva::Json> product = co_await std::move(request);
  co_return product;
}

}  // namespace

void ProductsCreateOrEditView::showBodyAiDialog() {
  if (!session_.bodyAiDialog) return;
  const QString body = editor_.state().values.body.value_or(QString());
  std::optional<QString> code;
  // An empty body is passed as no code at all, so the dialog gets nullopt for a missing and for an
  // empty text alike.
  if (!body.isEmpty()) code = body;
  QPointer<ProductsCreateOrEditView> self(this);
  QPointer<ProductEditorBloc> editor(&editor_);
  // The product goes with the request as it stands when the request is sent.
  BodyAiPromptBuilder buildPrompt = [editor](const QString& request) {
    // With the editor gone there is no product to describe, and the user's request goes out
    // unwrapped.
    if (!editor) return request;
    const ProductEditorState& state = editor->state();
    return productBodyAiPrompt(productAiRecordJson(state.values, state.id, state.storeId, state.isUpdate()), request);
  };
  session_.bodyAiDialog(
      this, QStringLiteral("markdown"), code,
      [self](QString text) {
        if (self) self->change([text](ProductEditorValues& values) { values.body = text; });
      },
      std::move(buildPrompt));
}

InhanceProductPropertyWithAiIconButton* ProductsCreateOrEditView::enhanceButton(
    ProductAiTarget target, QString improve, QString generate, std::function<std::optional<QString>()> currentValue,
    bool useSearchGrounding, bool promptOnTap, std::function<void(const quelva::Json&)> onResult) {
  EnhanceAiButtonOptions options;
  options.improvePrompt = std::move(improve);
  options.generatePrompt = std::move(generate);
  options.currentValue = std::move(currentValue);
  QPointer<ProductAiBloc> ai(ai_.get());
  // A handler given by the caller replaces the default one, which lets the AI holder apply the
  // answer to the field that target names. onResult is tested before the move empties it.
  options.onResult = onResult ? std::move(onResult) : [ai, target](const quelva::Json& product) {
    if (ai) ai->apply(target, product);
  };
  options.fetch = [ai](QString prompt, std::optional<QList<quelva::Attachment>> attachments, bool search) {
    return productEditorAiFetch(ai, std::move(prompt), std::move(attachments), search);
  };
  QPointer<ProductEditorBloc> editor(&editor_);
  // Read from the editor's state on each call, so pictures added after the button was made are
  // included; without an editor the list is empty.
  options.attachments = [editor]() -> QList<quelva::Attachment> {
    if (!editor) return {};
    return productMediaAsAttachments(editor->state().values);
  };
  options.useSearchGrounding = useSearchGrounding;
  options.promptOnTap = promptOnTap;
  options.composer = session_.aiComposer;
  return new InhanceProductPropertyWithAiIconButton(std::move(options));
}

void ProductsCreateOrEditView::addFieldAiButtons() {
  if (!ai_) return;
  nameAssistant_ = new EditProductPropertyWithAiIconButton([this] { showAIAssistPromptDialogForPropertyEdit(); });
  name_->addTrailing(nameAssistant_);
  const ProductEditorBloc* editor = &editor_;
  const ProductFieldAiPrompts namePrompts = productFieldAiPrompts(ProductAiTarget::name);
  const ProductFieldAiPrompts descriptionPrompts = productFieldAiPrompts(ProductAiTarget::description);
  const ProductFieldAiPrompts pricePrompts = productFieldAiPrompts(ProductAiTarget::price);
  // The two closing flags are useSearchGrounding and promptOnTap. onResult is left out, so the
  // answer goes to apply() with this target.
  name_->addTrailing(enhanceButton(
      ProductAiTarget::name, namePrompts.improve, namePrompts.generate,
      [editor]() -> std::optional<QString> { return editor->state().values.name; }, false, false));
  description_->addTrailing(enhanceButton(
      ProductAiTarget::description, descriptionPrompts.improve, descriptionPrompts.generate,
      [editor] { return editor->state().values.description; }, false, false));
  // The price is the one field here that asks with search grounding on.
  price_->addTrailing(enhanceButton(
      ProductAiTarget::price, pricePrompts.improve, pricePrompts.generate,
      [editor]() -> std::optional<QString> {
        const quelva::Number& price = editor->state().values.price;
        // A price of 0 counts as none: the AI suggests one from scratch.
        if (price == quelva::Number(0)) return std::nullopt;
        return price.toText();
      },
      true, false));
}

InhanceProductPropertyWithAiIconButton* ProductsCreateOrEditView::titleEnhanceButton() {
  if (!ai_) return nullptr;
  // The panel that holds the button may outlast this visit's holders.
  QPointer<ProductEditorBloc> editor(&editor_);
  const ProductFieldAiPrompts titlePrompts = productFieldAiPrompts(ProductAiTarget::title);
  // A gone editor and a product without a title both give nullopt, so the button sees no current
  // value in either case.
  return enhanceButton(
      ProductAiTarget::title, titlePrompts.improve, titlePrompts.generate,
      [editor]() -> std::optional<QString> { return editor ? editor->state().values.title : std::nullopt; }, false,
      false);
}

ProductAiAssistantDialog* ProductsCreateOrEditView::showAiAssistantDialog() {
  if (!ai_) return nullptr;
  ProductAiEditBoxOptions options;
  options.popOnSuccess = true;
  return new ProductAiAssistantDialog(this, *ai_, *aiPrompt_, session_.aiComposer, std::move(options));
}

// Works on the whole product although its button sits at the name: the answer is applied with
// ProductAiTarget::whole. The load callbacks send SetPropertyBusy to the AI holder, and renderAi()
// shows propertyBusy on nameAssistant_. popOnSuccess keeps its default here, unlike in
// showAiAssistantDialog().
ProductAiAssistantDialog* ProductsCreateOrEditView::showAIAssistPromptDialogForPropertyEdit() {
  if (!ai_) return nullptr;
  QPointer<ProductAiBloc> ai(ai_.get());
  ProductAiEditBoxOptions options;
  options.onStartLoad = [ai] {
    if (ai) ai->add(product_ai_event::SetPropertyBusy{true});
  };
  options.onEndLoad = [ai] {
    if (ai) ai->add(product_ai_event::SetPropertyBusy{false});
  };
  options.onResult = [ai](const quelva::Json& product) {
    if (ai) ai->apply(ProductAiTarget::whole, product);
  };
  return new ProductAiAssistantDialog(this, *ai_, *aiPrompt_, session_.aiComposer, std::move(options));
}

void ProductsCreateOrEditView::renderAi() {
  if (!ai_) return;
  const ProductAiState& state = ai_->state();
  if (nameAssistant_) nameAssistant_->setBusy(state.propertyBusy);
  // A render can find the same failure again, so the serial decides whether it is news: once
  // serial 3 has been told, further renders with 3 stay silent, and serial 4 shows again.
  if (state.failure && state.failure->serial != toldAiFailure_) {
    // The failure is copied into the text source below, which may be asked for its words after the
    // AI state has moved on.
    toldAiFailure_ = state.failure->serial;
    // Worded when shown, and again on a language switch while it shows.
    SnackbarContextX::showErrorSnackBar(this, SnackBarTextSource([failure = *state.failure] {
      return productAiFailureText(failure, LocaleSettings::instance().currentTranslations());
    }));
  }
}

}  // namespace ravureda
