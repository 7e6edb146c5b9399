/*
 * Lays out a scrolling column with a variants card above two list panels, for offers and for
 * add-ons, on top of the product editor bloc. Control runs in a circle: switches, wizard edits and
 * AI replies become events on the bloc, its state change calls render(), and render() brings the
 * sections in line with the new state. The variants wizard is the one part that comes and goes,
 * depending on whether a tree exists and whether the modifiers revision moved. A helper at the end
 * opens the panel in a side panel route.
 */
#include "quelva_ravureda/src/stores/views/product/product_modifiers_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/product_variants_wizard.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {
namespace {

const Translations& modifiersPanelTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

ModifiersPanel::ModifiersPanel(ProductEditorBloc& editor, ModifiersPanelOptions options, QWidget* parent)
    : QWidget(parent), editor_(editor), options_(std::move(options)) {
  setObjectName(QStringLiteral("modifiersPanel"));
  const UiScale& scale = UiScale::instance();
  // Baseline for the comparison in render(). If the panel opens at revision 3 and the state later
  // shows 4, the two differ and the wizard is built again.
  shownRevision_ = editor_.state().modifiersRevision;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("modifiersPanelScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(scale.margins(12));
  column->setSpacing(scale.px(12));
  scroll->setWidget(content);

  auto* variants = new QuelvaCard(nullptr);
  variants->setObjectName(QStringLiteral("modifiersVariantsCard"));
  variantsColumn_ = variants->contentLayout();
  variantsColumn_->setSpacing(scale.px(8));
  // The Task returned by toggleVariants() is dropped here. A QCoro task starts at once and runs on
  // without its handle, so the confirmation question still completes.
  variantsHeader_ = new ModifierSectionTile(
      LineIcon::palette, QString(), editor_.state().values.variant.has_value(), [this](bool on) { toggleVariants(on); },
      aiButton(ModifierSection::variants));
  variantsHeader_->setObjectName(QStringLiteral("variantsSectionTile"));
  variantsColumn_->addWidget(variantsHeader_);
  column->addWidget(variants);

  ModifierListServices lists;
  lists.currencySymbol = options_.currencySymbol;
  offers_ = new ModifierListPanel(ModifierListPanel::Kind::offers, editor_, lists, aiButton(ModifierSection::offers));
  column->addWidget(offers_);
  // Filled in after the offers panel was constructed, so that constructor is handed the currency
  // symbol alone, while the add-ons also get the product id and the photo opener.
  lists.productId = options_.productId;
  lists.photos = options_.services.addonPhotos;
  addons_ = new ModifierListPanel(ModifierListPanel::Kind::addons, editor_, lists, aiButton(ModifierSection::addons));
  column->addWidget(addons_);
  column->addStretch(1);

  // The tile was built with an empty title; this callback fills it, reading the current
  // translations each time it runs.
  bindTexts(this, [this] {
    variantsHeader_->setTitle(modifiersPanelTexts().app().products().fields().variants().label());
  });
  // The panel is the connection's context object, so the connection ends with the panel although
  // the editor lives longer.
  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  if (options_.watchStores) options_.watchStores(this, [this] { render(); });
  // Has to come last: render() uses the header and both list panels without null checks. For a
  // product that already has variants, this call also builds the first wizard.
  render();
}

// Without a factory the result is null, and the section header is built without a button.
QWidget* ModifiersPanel::aiButton(ModifierSection section) {
  if (!options_.services.aiButton) return nullptr;
  ModifierAiButtonSetup setup;
  setup.section = section;
  ProductEditorBloc* editor = &editor_;
  // Reports whether there is a value, not the value itself. A variant tree counts as soon as it
  // exists, even an empty one, while an offers or add-ons list that exists but has no items gives
  // nullopt.
  setup.currentValue = [editor, section]() -> std::optional<QString> {
    const ProductEditorValues& values = editor->state().values;
    bool set = false;
    switch (section) {
      case ModifierSection::variants: set = values.variant.has_value(); break;
      case ModifierSection::offers: set = values.offers && !values.offers->isEmpty(); break;
      case ModifierSection::addons: set = values.addons && !values.addons->isEmpty(); break;
    }
    if (!set) return std::nullopt;
    return QStringLiteral("set");
  };
  setup.improvePrompt = modifierAiInstruction(section, true);
  setup.generatePrompt = modifierAiInstruction(section, false);
  // The holder outlives the panel: a reply that comes after the panel closed still counts.
  QPointer<ProductEditorBloc> holder(&editor_);
  // Captures the editor and not the panel. Once the editor is gone too, the pointer is null and
  // the reply is dropped.
  setup.onResult = [holder, section](const quelva::Json& product) {
    if (holder) holder->add(product_editor_event::ApplyModifiersReply{section, product});
  };
  return options_.services.aiButton(std::move(setup));
}

// Sends the same event as the button's own result handler, so both routes end in the same handling
// in the bloc.
void ModifiersPanel::applyAiResult(ModifierSection section, const quelva::Json& product) {
  editor_.add(product_editor_event::ApplyModifiersReply{section, product});
}

void ModifiersPanel::render() {
  const ProductEditorState& state = editor_.state();
  const std::optional<quelva::ProductVariant>& variant = state.values.variant;
  variantsHeader_->setEnabledValue(variant.has_value());
  const bool replaced = state.modifiersRevision != shownRevision_;
  shownRevision_ = state.modifiersRevision;
  // The wizard goes when the tree was removed or when the revision moved. It is hidden first
  // because deleteLater() waits for the event loop, and that delay lets wizard code still on the
  // call stack finish. Clearing the pointer lets the next block build a replacement in the same
  // pass.
  if (wizard_ != nullptr && (!variant || replaced)) {
    wizard_->hide();
    wizard_->deleteLater();
    wizard_ = nullptr;
  }
  // An edit made in the wizard comes back here as a state change while wizard_ is still set, so
  // with an unchanged revision the wizard stays in place under the user's hands.
  if (variant && wizard_ == nullptr) {
    ProductEditorBloc* editor = &editor_;
    wizard_ = new ProductVariantsWizard(*variant, options_.media,
                                        [editor](const std::optional<quelva::ProductVariant>& built) {
                                          // Without attributes the section stays on with an empty tree.
                                          const quelva::ProductVariant tree = built.value_or(quelva::ProductVariant{});
                                          // The tree is captured by value, so the event does not
                                          // depend on the reference the wizard passed to this
                                          // callback.
                                          editor->add(product_editor_event::Change{
                                              [tree](ProductEditorValues& values) { values.variant = tree; }});
                                        });
    variantsColumn_->addWidget(wizard_);
  }
  offers_->render();
  addons_->render();
}

QCoro::Task<void> ModifiersPanel::toggleVariants(bool on) {
  if (on) {
    editor_.add(product_editor_event::Change{[](ProductEditorValues& values) {
      // An existing tree is kept, so switching on twice does not wipe variants already entered.
      if (!values.variant) values.variant = quelva::ProductVariant{};
    }});
    co_return;
  }
  const Translations& texts = modifiersPanelTexts();
  const auto& variants = texts.app().products().fields().variants();
  SnackbarContextX::ConfirmTexts question{variants.label(), variants.addProductVariants(), texts.app().general().cancel(),
                                          texts.app().general().confirm()};
  // The panel can be destroyed while the question is open, so after the wait members are reached
  // through this pointer and only once it was checked.
  QPointer<ModifiersPanel> self(this);
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(question));
  if (!self || !confirmed) co_return;
  // Nothing is removed from the layout here; the resulting state change makes render() drop the
  // wizard.
  self->editor_.add(product_editor_event::Change{[](ProductEditorValues& values) { values.variant.reset(); }});
}

PanelRoute* showModifiersPanel(QWidget* context, ProductEditorBloc& editor, ModifiersPanelOptions options) {
  // The builder refers to this function's parameters and moves the options out, so it relies on
  // being run once, before this function returns.
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    // Each change goes to the product editor at once, which names its draft.
    route.holdsNoDraft();
    auto* panel = new ModifiersPanel(editor, std::move(options));
    return new StandardPanelContent(route, panel, StandardPanelContent::Options{});
  });
}

}  // namespace ravureda

#include "moc_product_modifiers_panel.cpp"
