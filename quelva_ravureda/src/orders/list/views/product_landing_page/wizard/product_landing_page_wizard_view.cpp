/*
 * Hosts the landing-page wizard: it shows one step at a time in a scroll area, with a close button
 * and a floating bottom bar above it. The state lives in bloc_; steps, panels and the bar send it
 * events, and its stateChanged signal leads back to render(). There a key built from the state is
 * compared with stepKey_: a different key makes rebuildStep() create new step widgets, while the
 * same key updates the shown step in place. When a page has been made, or has failed, the view
 * hands over to the embedding's callbacks if it has them and otherwise to the route functions pop
 * and push. made_ and startName_ decide whether unsavedDraft() still reports work that would be
 * lost.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_templates.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_product_landing_page_wizard.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_template_resource_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_state.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_generation_options_panel.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

namespace wzev = wizard_event;
using WizardStep = ProductLandingPageWizardStepId;

int wizardViewPx(double logical) { return UiScale::instance().px(logical); }

const Translations& wizardViewTexts() { return LocaleSettings::instance().currentTranslations(); }

// The part of a step's key before the first "|", which render() compares to tell a move from a
// redraw. The template step has two names because its two ways show different widgets:
// "template_api" for the platform templates and "template" for the built-in designs.
QString wizardStepKey(WizardStep step, ProductLandingPageWizardType type) {
  switch (step) {
    case WizardStep::wizardType: return QStringLiteral("wizardType");
    case WizardStep::config: return QStringLiteral("config");
    case WizardStep::template_:
      return type == ProductLandingPageWizardType::template_ ? QStringLiteral("template_api") : QStringLiteral("template");
    case WizardStep::confirm: return QStringLiteral("confirm");
    case WizardStep::generate: return QStringLiteral("generate");
    case WizardStep::aiConfirm: return QStringLiteral("aiConfirm");
    case WizardStep::aiGenerate: return QStringLiteral("aiGenerate");
  }
  // Reached only by a value outside the enumeration, since each step returns above; the empty key
  // then stands for no step.
  return {};
}

// Turns the abstract text chosen by wizardPrimaryAction() into words. The same action is worded by
// the step it stands on: "next" differs between the type step and later ones, and "generate" and
// "retry" differ between the AI steps and the image steps.
QString wizardPrimaryLabel(const ProductLandingPageWizardState& state, WizardPrimaryAction::Text text) {
  const auto& t = wizardViewTexts().productLandingPageWizard();
  const bool ai = state.currentStepId() == WizardStep::aiGenerate || state.currentStepId() == WizardStep::aiConfirm;
  using Text = WizardPrimaryAction::Text;
  switch (text) {
    case Text::next: return state.currentStepId() == WizardStep::wizardType ? t.step0().next() : t.step1().next();
    case Text::create: return t.step1().create();
    case Text::generate: return ai ? t.stepAiConfirm().generate() : t.step2Confirm().generate();
    case Text::done: return t.step3().done();
    case Text::retry: return ai ? t.stepAiGenerate().retry() : t.step3().retry();
    case Text::openEditor: return t.stepAiGenerate().openEditor();
  }
  return {};
}

// What the generation steps are drawn from: another value rebuilds them.
QString wizardGenerationSignature(const ProductLandingPageWizardState& state) {
  // The fields are joined with "|", and a missing image URL counts as empty text. State 2 with no
  // URL, failure 0, reason kind 0 and no own text gives "2||0|0|". A field newly drawn by the
  // generation step has to be added here, or a change of it alone leaves the old widget on screen.
  return QString::number(int(state.generationState)) + QLatin1Char('|') + state.generatedImageUrl.value_or(QString()) +
         QLatin1Char('|') + QString::number(int(state.failure)) + QLatin1Char('|') +
         QString::number(int(state.reason.kind)) + QLatin1Char('|') + state.reason.ownText;
}

}  // namespace

// The order matters: the config source is filled in before the bloc receives the wizard services,
// and the scroll area, top bar and bottom bar exist before the closing render(), which places and
// fills them.
ProductLandingPageWizardView::ProductLandingPageWizardView(ProductLandingPageWizardViewServices services,
                                                           Embedding embedding, QWidget* parent)
    : QWidget(parent), DraftHolder(this), services_(std::move(services)), embedding_(std::move(embedding)) {
  setObjectName(QStringLiteral("productLandingPageWizardView"));
  // A plain QWidget subclass paints its style sheet background only with this attribute. The
  // selector below uses the object name, so the colour stays on this widget and is not inherited
  // by the steps.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#productLandingPageWizardView { background: %1; }")
                    .arg(currentTheme().scaffoldBackgroundColor.name()));
  // Used only when the caller gave no config source. The provider is looked up from this view on
  // each call, so a config that arrives later is found; without a provider or a config the result
  // is null. The pointer is borrowed from the provider, so it is not for keeping.
  if (!services_.wizard.config)
    services_.wizard.config = [this]() -> const quelva::AppConfig* {
      const ConfigProvider* provider = ConfigProvider::of(this);
      return provider && provider->config() ? provider->config().get() : nullptr;
    };
  const QString name = startNameText();
  bloc_ = new ProductLandingPageWizardBloc(services_.wizard, embedding_.product, name, this);
  // Remembers the name the wizard itself proposed. While the state still holds this text the
  // merchant has not named the page, which both the language change below and unsavedDraft() rely
  // on.
  startName_ = name;
  connect(bloc_, &ProductLandingPageWizardBloc::stateChanged, this, &ProductLandingPageWizardView::render);
  connect(bloc_, &ProductLandingPageWizardBloc::pageCreated, this, &ProductLandingPageWizardView::onPageCreated);
  connect(bloc_, &ProductLandingPageWizardBloc::creationFailed, this, [this](const QString& message) {
    SnackbarContextX::showErrorSnackBar(this, wizardViewTexts().productLandingPageWizard().step3().createFailed(message));
  });
  connect(bloc_, &ProductLandingPageWizardBloc::aiPageReady, this, &ProductLandingPageWizardView::onAiPageReady);
  connect(bloc_, &ProductLandingPageWizardBloc::aiPageFailed, this, &ProductLandingPageWizardView::onAiPageFailed);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("wizardStepArea"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  fades_ = new ScrollGradientOverlay(scroll_, 0.8, this);

  topBar_ = new QWidget(this);
  topBar_->setObjectName(QStringLiteral("wizardTopBar"));
  topBar_->setAttribute(Qt::WA_StyledBackground);
  topBar_->setStyleSheet(QStringLiteral("#wizardTopBar { background: %1; border: 1px solid %2; border-radius: %3px; }")
                             .arg(currentTheme().cardColor.name(), currentTheme().colorScheme.outlineVariant.name())
                             .arg(wizardViewPx(10)));
  auto* topRow = new QHBoxLayout(topBar_);
  topRow->setContentsMargins(0, 0, 0, 0);
  close_ = new QToolButton(topBar_);
  close_->setObjectName(QStringLiteral("wizardClose"));
  close_->setAutoRaise(true);
  showReadingChevron(close_, ReadingWay::back, currentTheme().colorScheme.onSurface, wizardViewPx(20));
  close_->setIconSize(QSize(wizardViewPx(20), wizardViewPx(20)));
  close_->setFixedSize(wizardViewPx(40), wizardViewPx(40));
  connect(close_, &QToolButton::clicked, this, &ProductLandingPageWizardView::leave);
  topRow->addWidget(close_);

  bar_ = new WizardBottomBar(this);
  // The bar is as wide as its buttons' labels: placed again whenever they
  // change size (a new label, the price, the theme's fonts once polished).
  bar_->installEventFilter(this);
  connect(bar_, &WizardBottomBar::previousPressed, this, [this] { bloc_->add(wzev::Previous{}); });
  connect(bar_, &WizardBottomBar::primaryPressed, this, [this] {
    // Takes the focus out of a field of the wizard before the step may change. A focused widget
    // elsewhere in the window keeps its focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    bloc_->add(wzev::Primary{});
  });
  bindTexts(close_, [this] { close_->setToolTip(wizardViewTexts().productLandingPageWizard().previous()); });
  // A step is worded when it is built: a new language builds the shown step
  // again from the state (what the merchant typed or chose stays), and the
  // name the wizard proposed, still untouched, is proposed in the new words.
  onLanguageChange(this, [this] {
    // The key does not contain the language, so this flag is what makes the next render() rebuild
    // the step although its key is unchanged.
    rewordStep_ = true;
    const QString proposed = startNameText();
    if (bloc_->state().name == startName_ && proposed != startName_) {
      // The step is built again once the state holds the new name.
      startName_ = proposed;
      bloc_->add(wzev::SetName{proposed});
      return;
    }
    render();
  });
  // Builds the first step. step_ is still null here, so it appears without sliding in.
  render();
}

// With a product given by the embedding the proposal carries the product's name; otherwise it is
// the general text for a new landing page. A product picked later in the wizard does not alter it.
QString ProductLandingPageWizardView::startNameText() const {
  const Translations& t = wizardViewTexts();
  return embedding_.product ? t.productLandingPageWizard().step1().productPageName(embedding_.product->name)
                            : t.productLandingPage().stepper().newLandingPage();
}

ProductLandingPageWizardView::~ProductLandingPageWizardView() = default;

// Static, so the location can be built without a live view; the handlers below compute it before
// they leave the route.
QString ProductLandingPageWizardView::editorLocation(const QString& storeId, const QString& pageId) {
  return storeLocation(storeId, {QStringLiteral("productLandingPages"), pageId});
}

void ProductLandingPageWizardView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing can happen many times, for example after coming back from the editor. The flag keeps
  // the request for default models, and above all the connection, to the first show; otherwise
  // each return would add another connection and repeat the event.
  if (!modelsAsked_) {
    modelsAsked_ = true;
    bloc_->add(wzev::DefaultModels{});
    if (ConfigProvider* provider = ConfigProvider::of(this))
      connect(provider, &ConfigProvider::configChanged, bloc_, [bloc = bloc_] { bloc->add(wzev::DefaultModels{}); });
  }
  placeBars();
}

void ProductLandingPageWizardView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBars();
}

bool ProductLandingPageWizardView::eventFilter(QObject* watched, QEvent* event) {
  // Only watches: the event goes on to the base class, so the bar still handles its own layout
  // request.
  if (watched == bar_ && event->type() == QEvent::LayoutRequest) placeBars();
  return QWidget::eventFilter(watched, event);
}

// Places the overlapping children by hand, as no layout holds them. The calls to raise() set the
// stacking from the bottom up: scroll area, fades, top bar, bottom bar. Without them the fades
// could cover the buttons.
void ProductLandingPageWizardView::placeBars() {
  scroll_->setGeometry(rect());
  fades_->setGeometry(rect());
  fades_->raise();
  const int margin = wizardViewPx(12);
  // The leading corner: the top right in right-to-left.
  const int side = wizardViewPx(40);
  // With a width of 600 and a scale of 1, the button stands at x = 12 from left to right and at x
  // = 600 - 12 - 40 = 548 from right to left.
  topBar_->setGeometry(layoutDirection() == Qt::RightToLeft ? width() - margin - side : margin, margin, side, side);
  topBar_->raise();
  bar_->adjustSize();
  // The bar takes the size it asks for, limited to the width inside both margins and to a scaled
  // height of 80. In a 600 by 600 view at scale 1, a hint of 300 by 56 gives x = 150 and y = 600 -
  // 56 - 12 = 532.
  const QSize bar = bar_->sizeHint().boundedTo(QSize(width() - 2 * margin, wizardViewPx(80)));
  bar_->setGeometry((width() - bar.width()) / 2, height() - bar.height() - margin, bar.width(), bar.height());
  bar_->raise();
}

// Brings the widgets in line with the state after every change. What is part of the key costs a
// rebuild of the step, with its focus and cursor; everything else has to be followed by one of the
// branches below.
void ProductLandingPageWizardView::render() {
  const ProductLandingPageWizardState& now = bloc_->state();
  const WizardStep step = now.currentStepId();
  QString key = wizardStepKey(step, now.wizardType);
  // Choosing, replacing or clearing the product rebuilds the config step. The name is left out on
  // purpose of the key: it changes while the merchant types, and a rebuild would replace the field
  // under the cursor.
  if (step == WizardStep::config) key += QLatin1Char('|') + (now.selectedProduct ? now.selectedProduct->id : QString());
  // The arrival of the template list changes the key from "template_api" to "template_api|list",
  // so the step is built again once there is a list to show.
  if (step == WizardStep::template_ && now.wizardType == ProductLandingPageWizardType::template_)
    key += now.hasTemplatesList ? QStringLiteral("|list") : QString();
  if (step == WizardStep::generate || step == WizardStep::aiGenerate) key += QLatin1Char('|') + wizardGenerationSignature(now);
  if (key != stepKey_ || rewordStep_) {
    // Only a move to another step slides; a new look of the same step, or
    // its new words, does not.
    const bool moved = key.section(QLatin1Char('|'), 0, 0) != stepKey_.section(QLatin1Char('|'), 0, 0);
    stepKey_ = key;
    rewordStep_ = false;
    // The check of step_ keeps the very first step from sliding in, as there is nothing it could
    // follow.
    rebuildStep(moved && !stepKey_.isEmpty() && step_ != nullptr);
  } else if (auto* type = qobject_cast<WizardTypeStep*>(step_)) {
    type->setSelected(now.wizardType);
  } else if (auto* grid = qobject_cast<WizardImageTemplateGrid*>(step_)) {
    grid->setSelected(now.selectedImageTemplateIndex);
  } else if (auto* api = qobject_cast<WizardApiTemplateGrid*>(step_)) {
    api->setSelected(now.selectedApiTemplate ? std::optional<QString>(now.selectedApiTemplate->id) : std::nullopt);
  } else if (auto* confirm = qobject_cast<WizardConfirmStep*>(step_)) {
    confirm->render(now);
  } else if (auto* aiConfirm = qobject_cast<WizardAiConfirmStep*>(step_)) {
    aiConfirm->render(now);
  }
  const WizardPrimaryAction action = wizardPrimaryAction(now);
  // In the order of WizardBottomBar::Shown: previous enabled, primary enabled, label, price, busy.
  // The bar is placed again afterwards, because a new label or price can change its width.
  bar_->render({now.canGoBack(), action.enabled, wizardPrimaryLabel(now, action.text), bloc_->estimatedPriceDzd(),
                now.isCreating});
  placeBars();
}

// Creates the widget of the current step and replaces the old one. It reads the state afresh, so
// what was typed or chosen earlier is passed back in through the constructors.
void ProductLandingPageWizardView::rebuildStep(bool slide) {
  const ProductLandingPageWizardState& now = bloc_->state();
  // The callbacks below are stored in the steps, so those that talk to the bloc hold a guarded
  // pointer and do nothing once it is gone.
  QPointer<ProductLandingPageWizardBloc> bloc(bloc_);
  const auto setPrompt = [bloc](QString text) {
    // Text equal to the stored prompt is not sent, so a composer reporting what the state already
    // holds starts no further event.
    if (bloc && bloc->state().prompt != text) bloc->add(wzev::SetPrompt{std::move(text)});
  };
  const auto setAttachments = [bloc](QList<quelva::Attachment> attachments) {
    if (bloc) bloc->add(wzev::SetAttachments{std::move(attachments)});
  };
  QWidget* made = nullptr;
  switch (now.currentStepId()) {
    case WizardStep::wizardType:
      made = new WizardTypeStep(now.wizardType, [bloc](ProductLandingPageWizardType type) {
        if (bloc) bloc->add(wzev::ChooseType{type});
      });
      break;
    case WizardStep::config:
      made = new WizardConfigStep(
          now.name, now.selectedProduct,
          [bloc](QString name) {
            if (bloc) bloc->add(wzev::SetName{std::move(name)});
          },
          [this] { (void)pickProduct(); },
          [bloc] {
            if (bloc) bloc->add(wzev::SetProduct{std::nullopt});
          });
      break;
    case WizardStep::template_:
      if (now.wizardType == ProductLandingPageWizardType::template_) {
        made = new WizardApiTemplateGrid(bloc_->templates(), now.selectedApiTemplate,
                                         [bloc](quelva::ProductLandingPageTemplate tapped) {
                                           if (!bloc) return;
                                           // The chosen one again clears the choice.
                                           const auto& chosen = bloc->state().selectedApiTemplate;
                                           if (chosen && chosen->id == tapped.id) {
                                             bloc->add(wzev::SelectApiTemplate{std::nullopt});
                                           } else {
                                             bloc->add(wzev::SelectApiTemplate{std::move(tapped)});
                                           }
                                         });
      } else {
        made = new WizardImageTemplateGrid(now.selectedImageTemplateIndex, [bloc](int index) {
          if (bloc) bloc->add(wzev::SelectImageTemplate{index});
        });
      }
      break;
    case WizardStep::confirm: {
      WizardConfirmCallbacks callbacks;
      callbacks.onAttachments = setAttachments;
      callbacks.onPrompt = setPrompt;
      callbacks.onTemplatePanel = [this] { showTemplatePanel(); };
      callbacks.onSettingsPanel = [this] { showGenerationOptionsPanel(); };
      callbacks.onPaste = [this] { (void)handlePaste(); };
      made = new WizardConfirmStep(now, services_.strip, std::move(callbacks));
      break;
    }
    case WizardStep::generate: made = new WizardGenerationStep(now, false); break;
    case WizardStep::aiConfirm: made = new WizardAiConfirmStep(now, services_.strip, setAttachments, setPrompt); break;
    case WizardStep::aiGenerate: made = new WizardGenerationStep(now, true); break;
  }
  // Room for the top bar, and for the floating bar below the later steps.
  auto* frame = new QWidget;
  frame->setObjectName(QStringLiteral("wizardStepFrame"));
  auto* column = new QVBoxLayout(frame);
  const bool early = now.currentStepId() == WizardStep::wizardType || now.currentStepId() == WizardStep::config;
  column->setContentsMargins(0, wizardViewPx(56), 0, early ? 0 : wizardViewPx(80));
  column->addWidget(made);
  column->addStretch(1);
  // Must be set before setWidget(), which deletes the previous frame together with the old step.
  // From here on render() casts the new step rather than a deleted one.
  step_ = made;
  scroll_->setWidget(frame);
  // The new step comes in from the side it lies on, from the other side
  // when going back.
  if (slide) playStepEntrance(made, column, now.currentStepIndex < now.previousStepIndex);
}

// Returns the words for what would be lost, or an empty string when nothing would be. There is no
// draft once made_ is set or while a page is being created.
QString ProductLandingPageWizardView::unsavedDraft() const {
  if (made_ || !bloc_) return QString();
  const ProductLandingPageWizardState& state = bloc_->state();
  if (state.isCreating) return QString();
  // A changed name, a prompt that is more than spaces, an attachment or a picked product each
  // count alone. A product preset by the embedding does not, since the merchant did not choose it
  // here. Chosen type, template and generation options are not counted either.
  const bool chosen = state.name != startName_ || !state.prompt.trimmed().isEmpty() ||
                      !state.attachments.isEmpty() || (state.selectedProduct && !state.hasPresetProduct);
  return chosen ? LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().landingPageWizard()
                : QString();
}

// An embedding that handles cancelling decides alone what happens, and the route is left
// untouched; pop is used only without such a callback.
void ProductLandingPageWizardView::leave() {
  if (embedding_.onCancel) {
    embedding_.onCancel();
    return;
  }
  if (services_.pop) services_.pop();
}

void ProductLandingPageWizardView::onPageCreated(const quelva::ProductLandingPage& page, WizardCreation creation) {
  // Set first: from now on unsavedDraft() is empty, so leaving the route below reports no unsaved
  // work.
  made_ = true;
  SnackbarContextX::showSuccessSnackBar(this, wizardViewTexts().productLandingPageWizard().step3().created());
  // The embedding takes over completely here, and no editor is opened. This differs from
  // onAiPageReady(), which also opens the editor after the callback.
  if (embedding_.onCreated) {
    embedding_.onCreated(page);
    return;
  }
  // Copies: leaving the route may take this view with it.
  const auto pop = services_.pop;
  const auto push = services_.push;
  const QString location = editorLocation(page.storeId, page.id);
  // A page from the generated image opens above the wizard; coming back
  // finds its button still busy, so the image makes one page only.
  if (creation != WizardCreation::fromImage && pop) pop();
  if (push) push(location, QVariant::fromValue(page));
}

// The AI page is ready. The store id comes with the signal and is used for the location in place
// of the page's own.
void ProductLandingPageWizardView::onAiPageReady(const quelva::ProductLandingPage& page, const QString& storeId) {
  made_ = true;
  // Everything needed later is copied before the callback or pop runs, since either may delete
  // this view and its members with it.
  const auto pop = services_.pop;
  const auto push = services_.push;
  const QString location = editorLocation(storeId, page.id);
  if (embedding_.onCreated) {
    QPointer<ProductLandingPageWizardView> self(this);
    embedding_.onCreated(page);
    // The editor is opened only if the view outlived the callback; an embedding that closed the
    // wizard gets no push on top.
    if (self && push) push(location, QVariant::fromValue(page));
    return;
  }
  if (pop) pop();
  if (push) push(location, QVariant::fromValue(page));
}

void ProductLandingPageWizardView::onAiPageFailed() {
  made_ = true;
  SnackbarContextX::showErrorSnackBar(this, wizardViewTexts().productLandingPageWizard().stepAiGenerate().failed());
  // The message is shown before pop, while the view is still there to show it. A wizard embedded
  // with onCreated stays open, as its route is not its own to leave.
  if (!embedding_.onCreated && services_.pop) services_.pop();
}

// Opens the picker and waits for its result without blocking. Without a current store the picker
// is given no store id.
QCoro::Task<void> ProductLandingPageWizardView::pickProduct() {
  QPointer<ProductLandingPageWizardView> self(this);
  std::optional<QString> storeId;
  if (services_.wizard.currentStore)
    if (const std::optional<quelva::Store> store = services_.wizard.currentStore()) storeId = store->id;
  auto picking = showProductPicker(this, services_.pickers, storeId);
  const std::optional<quelva::Product> product = co_await std::move(picking);
  // Dismissed without a choice: the product stays.
  if (!self || !product) co_return;
  bloc_->add(wzev::SetProduct{product});
}

// Pastes an image as a reference or text into the composer. Without data given it reads the
// clipboard. An image wins when both are offered; a PNG format that yields no bytes falls through
// to the text.
QCoro::Task<void> ProductLandingPageWizardView::handlePaste(const QMimeData* data) {
  QPointer<ProductLandingPageWizardView> self(this);
  const QMimeData* source = data ? data : QApplication::clipboard()->mimeData();
  if (!source) co_return;
  // On this system the clipboard offers "image/png" and text where other
  // systems name their own pasteboard types.
  const QByteArray png = source->hasFormat(QStringLiteral("image/png")) ? source->data(QStringLiteral("image/png"))
                                                                         : QByteArray();
  if (!png.isEmpty()) {
    try {
      auto uploading = bloc_->uploadReferenceBytes(png);
      co_await std::move(uploading);
    } catch (...) {
      // The placeholder is gone; the merchant learns why.
      if (self) SnackbarContextX::showErrorSnackBar(this, errorText(std::current_exception()));
    }
    co_return;
  }
  if (!source->hasText()) co_return;
  const QString pasted = source->text();
  // Text has a place to go only in the confirm step of the image way; in any other step the paste
  // is ignored.
  auto* confirm = qobject_cast<WizardConfirmStep*>(step_);
  if (pasted.isEmpty() || !confirm) co_return;
  ComposerTextEdit* editor = confirm->composer()->field()->editor();
  QTextCursor cursor = editor->textCursor();
  // Worked out before the edit, because it needs the old text and the old selection, which
  // insertText() replaces.
  const InsertedText inserted =
      insertTextAtSelection(editor->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), pasted);
  cursor.beginEditBlock();
  cursor.insertText(pasted);
  cursor.endEditBlock();
  cursor.setPosition(inserted.caret);
  editor->setTextCursor(cursor);
}

// Opens the generation options with the values and models of this moment. They are copied into the
// builder, which therefore needs neither the config nor the view's members; changes go back
// through the callbacks.
PanelRoute* ProductLandingPageWizardView::showGenerationOptionsPanel() {
  const ProductLandingPageWizardState& now = bloc_->state();
  const quelva::AppConfig* config = services_.wizard.config ? services_.wizard.config() : nullptr;
  const QList<quelva::AIModel> images = activeAiModelsWith(config, QStringLiteral("image"));
  const QList<quelva::AIModel> texts = activeAiModelsWith(config, QStringLiteral("text"));
  ImageLandingPageGenerationOptions options{now.aspectRatio, now.imageModelId, now.textModelId, now.imageSize,
                                            now.mediaResolution};
  // Every choice is stored at once: the price follows while the panel is open.
  QPointer<ProductLandingPageWizardBloc> bloc(bloc_);
  ImageLandingPageGenerationOptionsCallbacks callbacks;
  callbacks.onAspectRatioChanged = [bloc](ImageAspectRatio ratio) {
    if (bloc) bloc->add(wzev::SetAspectRatio{ratio});
  };
  callbacks.onImageModelChanged = [bloc](QString id) {
    if (bloc) bloc->add(wzev::SetImageModel{std::move(id)});
  };
  callbacks.onTextModelChanged = [bloc](QString id) {
    if (bloc) bloc->add(wzev::SetTextModel{std::move(id)});
  };
  callbacks.onOutputSizeChanged = [bloc](ImageOutputSize size) {
    if (bloc) bloc->add(wzev::SetImageSize{size});
  };
  callbacks.onResolutionChanged = [bloc](ImageResolution resolution) {
    if (bloc) bloc->add(wzev::SetMediaResolution{resolution});
  };
  // Captures by copy, since the local lists, options and callbacks end with this method while the
  // builder may be run or kept by the panel.
  return showPanel(this, [=](PanelRoute& route) -> QWidget* {
    // Each choice goes to the wizard at once, which names its draft.
    route.holdsNoDraft();
    auto* panel = new ImageLandingPageGenerationOptionsPanel(options, images, texts, callbacks);
    panel->setObjectName(QStringLiteral("wizardOptionsPanel"));
    StandardPanelContent::Options frame;
    frame.width = 460;
    return new StandardPanelContent(route, panel, frame);
  });
}

// Shows the built-in designs beside the wizard. The marked card is the one selected at opening;
// that is enough, because pressing a card also closes the panel.
PanelRoute* ProductLandingPageWizardView::showTemplatePanel() {
  const int selected = bloc_->state().selectedImageTemplateIndex;
  QPointer<ProductLandingPageWizardBloc> bloc(bloc_);
  return showPanel(this, [selected, bloc](PanelRoute& route) -> QWidget* {
    // A template pressed goes to the wizard at once, which names its draft.
    route.holdsNoDraft();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("wizardTemplatePanel"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(wizardViewPx(16), wizardViewPx(16), wizardViewPx(16), wizardViewPx(16));
    cells->setSpacing(wizardViewPx(12));
    const QList<LandingPageTemplate>& rows = builtInLandingPageTemplates();
    for (int i = 0; i < rows.size(); ++i) {
      LandingPageTemplateCard::Options card;
      card.name = rows.at(i).name;
      card.previewImageUrl = rows.at(i).previewImageUrl;
      card.selected = i == selected;
      card.aspectRatio = 9.0 / 16.0;
      // The route is guarded because the card keeps this function. The choice is sent before
      // dismissing, which may take down the card and the function with it.
      card.onTap = [bloc, route = QPointer<PanelRoute>(&route), i] {
        if (bloc) bloc->add(wzev::SelectImageTemplate{i});
        if (route) route->dismiss();
      };
      // Two columns: card 0 goes to row 0, column 0, and card 3 to row 1, column 1.
      cells->addWidget(new LandingPageTemplateCard(std::move(card), grid), i / 2, i % 2);
    }
    // Gives the spare height to the row after the last card, so the cards stay at the top. Five
    // cards fill rows 0 to 2 and the stretch goes to (5 + 1) / 2 = 3; four fill rows 0 and 1 and
    // it goes to 2.
    cells->setRowStretch(int((rows.size() + 1) / 2), 1);
    scroll->setWidget(grid);
    StandardPanelContent::Options frame;
    frame.width = 400;
    return new StandardPanelContent(route, scroll, frame);
  });
}

// Makes the wizard available as a routed page. The services are asked for anew on each request, so
// a page gets those current when it opens.
void registerProductLandingPageWizardPage(PageRegistry& pages,
                                          std::function<ProductLandingPageWizardViewServices()> services) {
  pages.registerPage(QStringLiteral("ProductLandingPageWizardView"), [services](const PageRequest& request) -> QWidget* {
    ProductLandingPageWizardViewServices made = services();
    // With a router in the request, its pop and push replace those from the services. They hold it
    // guarded, as the view may still call them after the router has gone.
    if (Router* router = request.router) {
      QPointer<Router> guarded(router);
      made.pop = [guarded] {
        if (guarded) guarded->pop();
      };
      made.push = [guarded](const QString& location, const QVariant& extra) {
        if (guarded) guarded->push(location, extra);
      };
    }
    // The empty embedding means no preset product and no callbacks, so this wizard leaves and
    // opens the editor through pop and push.
    return new ProductLandingPageWizardView(std::move(made), {}, request.parent);
  });
}

}  // namespace ravureda

#include "moc_product_landing_page_wizard_view.cpp"
