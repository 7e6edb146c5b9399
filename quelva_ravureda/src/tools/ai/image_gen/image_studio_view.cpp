/*
 * Builds the AI image studio's screen and keeps it in step with the bloc's state. Control runs in
 * a circle: widgets add events to the bloc, the bloc reports a changed state, and `render` brings
 * the widgets in line with it. Values that could echo back, such as the prompt text and the
 * attachments, are compared before they are written or sent. What depends on the window's width is
 * kept apart in `renderLayout`, so a resize runs just that part. Pickers, drawer and dialogs are
 * opened from here over the view, and their results return as events.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"

#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view_parts.h"
#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_preview.h"
#include "quelva_ravureda/src/tools/ai/widgets/history_item_widget.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "timing/clock.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

using namespace studio_view_parts;

// The order matters. The bloc and the list controller come first, because the widgets' callbacks
// reach them; `build` comes before `render` is connected, because `render` touches the widgets
// without testing them.
ImageStudioView::ImageStudioView(ImageStudioViewServices services, const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("imageStudio"));
  // What the merchant writes or chooses here is a draft until it goes into
  // a generation.
  OpenDrafts::instance().watch(this, this, [] {
    // Looked up at each call, so the wording follows the language in force at that time.
    return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().aiStudio();
  });
  // A share service set for the studio itself wins; otherwise the view's own is passed on. This
  // has to happen before the bloc is built from `services_.studio`.
  if (!services_.studio.share) services_.studio.share = services_.share;
  bloc_ = new ImageStudioBloc(services_.studio, this);
  // `generations` is dereferenced here, so the caller must supply it, unlike `promptTemplates`,
  // which may be null.
  generationRecords_ = std::make_unique<ImageGenerationRepository>(*services_.studio.generations);
  generations_ = new ImageGenerationResourceController(*generationRecords_, quelva::Json::object(), this);
  // Reloads the sidebar's list when the bloc reports that the conversations have changed.
  connect(bloc_, &ImageStudioBloc::generationsChanged, generations_, [this] { generations_->refresh(); });
  build();
  connect(bloc_, &BlocBase::stateChanged, this, &ImageStudioView::render);
  connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &ImageStudioView::render);
  const QString generationId = arguments.value(QStringLiteral("generationId")).toString().trimmed();
  const QByteArray initial = arguments.value(QStringLiteral("initialImage")).toByteArray();
  // A conversation id wins over an initial image when both are given. An id of blanks counts as
  // none, since it was trimmed.
  if (!generationId.isEmpty()) {
    bloc_->add(studioev::OpenGeneration{generationId, std::nullopt});
  } else if (!initial.isEmpty()) {
    bloc_->add(studioev::ShowImage{initial, std::nullopt});
  }
  // The first drawing is asked for here: `stateChanged` reports changes only, and a view opened
  // without arguments need not have any yet.
  render();
}

ImageStudioView::~ImageStudioView() {
  if (drawer_) drawer_->dismiss();
  // The lists' sources are members, gone before the child holders.
  bloc_->close();
  generations_->close();
  // This controller exists only once the template picker has been opened.
  if (templates_) templates_->close();
}

// Judged by the window, not by the view. A wide window shows the sidebar and a back button; a
// narrower one shows a button that opens the drawer.
bool ImageStudioView::isWide() const {
  const QWidget* w = window();
  return (w ? w->width() : width()) >= studioPx(kWideWidth);
}

// Creates the widgets once. Texts, icons and visibility that depend on the state, the language or
// the width are set later by `render`, so a new widget needs its part there as well.
void ImageStudioView::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // App bar.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("imageStudioAppBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(studioPx(8), studioPx(6), studioPx(8), studioPx(6));
  leading_ = studioRoundButton(LineIcon::chevron, QStringLiteral("imageStudioLeading"), bar);
  // What the button does is decided at the press, by the same `isWide` test that picks its icon
  // and tooltip in `renderLayout`.
  connect(leading_, &QToolButton::clicked, this, [this] {
    if (!isWide()) {
      openDrawer();
    } else if (services_.back) {
      services_.back();
    }
  });
  barRow->addWidget(leading_);
  title_ = new DataLabel(QString(), 1, bar);
  title_->setObjectName(QStringLiteral("imageStudioTitle"));
  QFont titleFont = title_->font();
  titleFont = scaledFont(titleFont, 1.25);
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  // The title takes the spare width and so pushes the actions to the trailing end.
  barRow->addWidget(title_, 1);
  export_ = new QPushButton(bar);
  export_->setObjectName(QStringLiteral("imageStudioExport"));
  export_->setIcon(lineIcon(LineIcon::upload, palette().color(QPalette::ButtonText), studioPx(18)));
  connect(export_, &QPushButton::clicked, this, &ImageStudioView::showExportSheet);
  barRow->addWidget(export_);
  undo_ = studioRoundButton(LineIcon::undo, QStringLiteral("imageStudioUndo"), bar);
  connect(undo_, &QToolButton::clicked, this, [this] { bloc_->add(studioev::Undo{}); });
  barRow->addWidget(undo_);
  barRow->addSpacing(studioPx(8));
  // Each of these is optional twice over: the factory may be unset, and it may return no widget.
  for (const auto& make : {services_.walletBadge, services_.languageButton, services_.profileButton})
    if (make)
      if (QWidget* widget = make()) barRow->addWidget(widget);
  outer->addWidget(bar);

  // Body: the sidebar and the chat column.
  auto* body = new QWidget(this);
  auto* bodyRow = new QHBoxLayout(body);
  bodyRow->setContentsMargins(studioPx(12), 0, studioPx(12), studioPx(24));
  bodyRow->setSpacing(studioPx(12));
  sidebar_ = buildSidebarList(body);
  sidebar_->setObjectName(QStringLiteral("imageStudioSidebar"));
  sidebar_->setFixedWidth(studioPx(250));
  bodyRow->addWidget(sidebar_);

  auto* chat = new QWidget(body);
  auto* column = new QVBoxLayout(chat);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(studioPx(12));
  ImageStudioPreviewActions previewActions;
  // Picking and editing are coroutines whose tasks are dropped here, so they have to handle their
  // own errors and the end of the view.
  previewActions.pick = [this] { (void)pickImageFromLibrary(); };
  previewActions.clear = [this] { bloc_->add(studioev::ClearImage{}); };
  previewActions.edit = [this] { (void)openImageEditor(); };
  previewActions.dropped = [this](DroppedFile file) { onSourceImageDropped(std::move(file)); };
  preview_ = new ImageStudioPreviewPanel(std::move(previewActions), chat);
  preview_->setMinimumSize(studioPx(120), studioPx(120));
  // The preview takes the height the composer leaves.
  column->addWidget(preview_, 1);

  // Composer.
  AttachmentStripOptions stripOptions;
  stripOptions.types = AttachmentPresets::imageGen();
  stripOptions.showRecordButton = true;
  stripOptions.onChanged = [this](QList<quelva::Attachment> attachments) {
    bloc_->add(studioev::SetAttachments{std::move(attachments)});
  };
  strip_ = new AttachmentStrip(std::move(stripOptions), services_.strip);

  templateButton_ = studioRoundButton(LineIcon::sparkle, QStringLiteral("imageStudioTemplate"), nullptr);
  templateButton_->setVisible(services_.promptTemplates != nullptr);
  connect(templateButton_, &QToolButton::clicked, this, [this] { (void)showPromptTemplatePicker(); });
  // Holds the template's name and its clear button, so that `render` shows or hides both through
  // this one parent.
  auto* pill = new QWidget;
  auto* pillRow = new QHBoxLayout(pill);
  pillRow->setContentsMargins(0, 0, 0, 0);
  pillRow->setSpacing(0);
  templatePill_ = new QPushButton(pill);
  templatePill_->setObjectName(QStringLiteral("imageStudioTemplatePill"));
  templatePill_->setIcon(lineIcon(LineIcon::sparkle, palette().color(QPalette::ButtonText), studioPx(16)));
  templatePill_->setMaximumWidth(studioPx(180));
  connect(templatePill_, &QPushButton::clicked, this, [this] { (void)showPromptTemplatePicker(); });
  templateClear_ = studioRoundButton(LineIcon::close, QStringLiteral("imageStudioTemplateClear"), pill);
  connect(templateClear_, &QToolButton::clicked, this, [this] { bloc_->add(studioev::ClearTemplate{}); });
  pillRow->addWidget(templatePill_);
  pillRow->addWidget(templateClear_);

  modelButton_ = studioRoundButton(LineIcon::apps, QStringLiteral("imageStudioModel"), nullptr);
  // The callback reads the models and the state when it is called, so the marked item is the one
  // selected at that time.
  QWidget* modelMenu = studioChoiceMenu(modelButton_, [this] {
    QList<AiChoiceMenuElement> items;
    for (const quelva::AIModel& model : landingPageImageModelsFromConfig(this)) {
      AiChoiceMenuElement item;
      // A model without a name is listed by its id; the button's tooltip in `render` follows the
      // same rule.
      item.text = model.name.isEmpty() ? model.id : model.name;
      item.icon = AiChoiceMenuElement::Icon::image;
      item.selected = bloc_->state().selectedModelId == model.id;
      item.choose = [this, id = model.id] { bloc_->add(studioev::SetModel{id}); };
      items.append(std::move(item));
    }
    return items;
  });
  aspectButton_ = studioRoundButton(LineIcon::cropRotate, QStringLiteral("imageStudioAspect"), nullptr);
  QWidget* aspectMenu = studioChoiceMenu(aspectButton_, [this] {
    return buildImageAspectRatioMenuItems(
        bloc_->state().aspectRatio, [this](ImageAspectRatio ratio) { bloc_->add(studioev::SetAspectRatio{ratio}); },
        studioTexts());
  });
  outputButton_ = studioRoundButton(LineIcon::tune, QStringLiteral("imageStudioOutput"), nullptr);
  QWidget* outputMenu = studioChoiceMenu(outputButton_, [this] {
    const ImageStudioState& now = bloc_->state();
    return buildImageGenerationOutputSettingsMenuItems(
        imageOutputSizeValue(now.outputSize),
        [this](const QString& value) {
          // The menu hands back text; a value that names no known size is dropped without an
          // event. The resolution below is treated alike.
          if (auto size = imageOutputSizeFromValue(value)) bloc_->add(studioev::SetOutputSize{*size});
        },
        [this](const QString& value) {
          if (auto resolution = imageResolutionFromValue(value)) bloc_->add(studioev::SetReferenceResolution{*resolution});
        },
        imageResolutionValue(now.referenceResolution), resolutionCostsFromConfig(this), studioTexts());
  });

  // A filled button: its label and price are drawn in the on-primary colour.
  generate_ = new QPushButton;
  generate_->setObjectName(QStringLiteral("imageStudioGenerate"));
  setThemeRole(generate_, ThemeRole::filledButton);
  generate_->setMinimumHeight(studioPx(36));
  // The button has no text of its own: icon, spinner and label are children laid out inside it,
  // and `render` shows either the icon or the spinner.
  auto* generateRow = new QHBoxLayout(generate_);
  generateRow->setContentsMargins(studioPx(14), 0, studioPx(14), 0);
  generateRow->setSpacing(studioPx(6));
  generateIcon_ = new QLabel(generate_);
  generateSpinner_ = new ProgressSpinner(studioPx(16), generate_);
  generateLabelHolder_ = new QWidget(generate_);
  auto* holderRow = new QHBoxLayout(generateLabelHolder_);
  holderRow->setContentsMargins(0, 0, 0, 0);
  generateRow->addWidget(generateIcon_);
  generateRow->addWidget(generateSpinner_);
  generateRow->addWidget(generateLabelHolder_, 1);
  connect(generate_, &QPushButton::clicked, this, [this] {
    // The draft ends with the press, before the event goes out. The compact button has to do the
    // same.
    OpenDrafts::instance().remove(this);
    bloc_->add(studioev::Generate{});
  });
  // The narrow window's round generate button is filled as the full one is,
  // its glyph in the on-primary colour (render draws it).
  compactGenerate_ = studioRoundButton(LineIcon::sparkle, QStringLiteral("imageStudioGenerateCompact"), nullptr);
  compactGenerate_->setAutoRaise(false);
  // The colours and the radius are written into the style sheet as text, so a theme change has to
  // run this again. Half the button's height makes it round: a height of 36 gives a radius of 18.
  const auto fillCompact = [button = compactGenerate_] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }"
                                         "QToolButton:disabled { background: %3; }")
                              .arg(cssColor(scheme.primary))
                              .arg(button->height() / 2)
                              .arg(cssColor(withOpacity(scheme.onSurface, 12))));
  };
  fillCompact();
  // The glyphs of both generate buttons follow the theme's on-primary colour.
  onThemeChanged(compactGenerate_, [this, fillCompact] {
    fillCompact();
    render();
  });
  connect(compactGenerate_, &QToolButton::clicked, this, [this] {
    OpenDrafts::instance().remove(this);
    bloc_->add(studioev::Generate{});
  });
  // Both generate buttons share this one slot, and `renderLayout` leaves exactly one of them
  // visible.
  auto* trailing = new QWidget;
  auto* trailingRow = new QHBoxLayout(trailing);
  trailingRow->setContentsMargins(0, 0, 0, 0);
  trailingRow->addWidget(generate_);
  trailingRow->addWidget(compactGenerate_);

  ComposerFieldCardOptions card;
  card.attachmentStrip = strip_;
  // The text stays above the card's fade (which the actions bar sits in), as
  // on the other AI screens; 68 logical pixels of it show before it scrolls.
  card.field.maxHeight = studioPx(ComposerFieldCard::kFadeHeight + 80);
  // Must stay in step with the maximum height above: of the fade height plus 80, the top padding
  // takes 4 and the bottom padding takes the fade height plus 8, which leaves the 68 pixels for
  // text.
  card.field.contentPadding =
      QMargins(studioPx(12), studioPx(4), studioPx(12), studioPx(ComposerFieldCard::kFadeHeight + 8));
  card.field.onTapOutside = [this] {
    // Focus is taken away only from a widget inside this view; a field elsewhere in the window
    // keeps it.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  };
  card.leadingActions = {templateButton_, pill, modelMenu, aspectMenu, outputMenu};
  card.trailingActions = {trailing};
  composer_ = new ComposerFieldCard(std::move(card), chat);
  composer_->setObjectName(QStringLiteral("imageStudioComposer"));
  connect(composer_->field()->editor(), &QPlainTextEdit::textChanged, this, [this] {
    const QString text = composer_->field()->editor()->toPlainText();
    // Stops the echo: when `render` puts the state's prompt into the editor, `textChanged` fires
    // with the same text and no event is added.
    if (text != bloc_->state().prompt) bloc_->add(studioev::SetPrompt{text});
  });
  column->addWidget(composer_);
  bodyRow->addWidget(chat, 1);
  outer->addWidget(body, 1);
}

namespace {

// The window beside the open drawer: a tap there closes it.
class StudioDrawerScrim final : public QWidget {
 public:
  explicit StudioDrawerScrim(std::function<void()> onTap) : onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("imageStudioDrawerScrim"));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Accepted, so the press ends here and is not passed on to the widget's parent.
    event->accept();
    if (onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

void ImageStudioView::openDrawer() {
  // One drawer at a time: a further call while it is there does nothing.
  if (drawer_) return;
  // The drawer comes in along the leading edge at full height, over the
  // dimmed window.
  auto* drawer = new ModalOverlay(this, true);
  drawer_ = drawer;
  drawer->setObjectName(QStringLiteral("imageStudioDrawerOverlay"));
  // The studio's places to go: nothing to change.
  drawer->holdsNoDraft();
  drawer->setPlacement(ModalOverlay::Placement::fill);
  // The overlay paints no card of its own, so the drawer's content fills its own background below
  // and the strip beside it stays see-through.
  drawer->setPaintsCardSurface(false);
  auto* row = new QHBoxLayout(drawer->card());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* content = new QWidget(drawer->card());
  content->setObjectName(QStringLiteral("imageStudioDrawer"));
  content->setAutoFillBackground(true);
  // Leaves a strip of 56 pixels for the tap that closes the drawer, within limits of 200 and 304.
  // Unscaled, a view 400 wide gives 304, one 320 wide gives 264, and one 220 wide gives 200, where
  // the lower limit cuts into the strip.
  content->setFixedWidth(std::min(studioPx(304), std::max(studioPx(200), width() - studioPx(56))));
  // Dark: the lowest surface container; light: a fixed pale grey.
  bindTheme(content, [content] {
    const Theme& theme = currentTheme();
    QColor fill = theme.brightness == Brightness::dark ? theme.colorScheme.surfaceContainerLowest
                                                       : QColor::fromRgba(0xFFF7F7F8);
    // A scheme that does not set the container colour gives an invalid one; the plain surface
    // colour stands in for it.
    if (!fill.isValid()) fill = theme.colorScheme.surface;
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, fill);
    content->setPalette(palette);
  });
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(studioPx(14), studioPx(14), studioPx(14), studioPx(14));
  auto* home = new QPushButton(studioTexts().app().aiImageStudio().title(), content);
  home->setObjectName(QStringLiteral("imageStudioDrawerHome"));
  home->setIcon(lineIcon(LineIcon::sparkle, currentTheme().colorScheme.onSurface, studioPx(18)));
  home->setFlat(true);
  connect(home, &QPushButton::clicked, this, [this] {
    // The drawer is dismissed before the screen is left through `home`.
    if (drawer_) drawer_->dismiss();
    if (services_.home) services_.home();
  });
  column->addWidget(home);
  // A second list, separate from `sidebar_`, which `renderLayout` hides in a narrow window.
  column->addWidget(buildSidebarList(content), 1);
  row->addWidget(content);
  // Takes the width beside the content. The pointer is a weak one, so a press that comes after the
  // overlay is gone does nothing.
  row->addWidget(new StudioDrawerScrim([drawer = QPointer<ModalOverlay>(drawer)] {
                   if (drawer) drawer->dismiss();
                 }),
                 1);
  drawer->show();
}

// Worked out afresh at each call from the composer's attachments and the chosen output settings.
// Gives none when the selected model is not found, and then no price is shown.
std::optional<double> ImageStudioView::estimatedCost() const {
  const ImageStudioState& now = bloc_->state();
  const std::optional<quelva::AIModel> model = studioModelById(this, now.selectedModelId);
  if (!model) return std::nullopt;
  return estimateImageGenerationUserCostDzd(aiCalculatorFor(this), billableNonImageAttachmentCount(now.attachments),
                                            imageOutputSizeValue(now.outputSize),
                                            imageResolutionValue(now.referenceResolution), model->id,
                                            referenceImageCountForEstimate(now.attachments));
}

QString ImageStudioView::actionText() const {
  const auto& buttons = studioTexts().app().aiImageStudio().buttons();
  const ImageStudioState& now = bloc_->state();
  // Busy is tested first, so a running request hides the choice between "apply" and "generate".
  if (now.busy()) return buttons.processing();
  return now.isEditing ? buttons.apply() : buttons.generate();
}

QString ImageStudioView::actionTooltip() const {
  const QString text = actionText();
  // No estimate while a request runs: the text then tells of progress and not of an action with a
  // price.
  if (bloc_->state().busy()) return text;
  return imageStudioActionTooltip(text, estimatedCost(), studioTexts().app().wallet().dzd());
}

// Can be run at any time and any number of times: it also runs on language and theme changes and
// when the view is shown. Steps that must happen once per change, the prompt replacement and the
// notice, are therefore guarded by the last revision or serial seen.
void ImageStudioView::render() {
  const ImageStudioState& now = bloc_->state();
  const auto& studio = studioTexts().app().aiImageStudio();
  title_->setDataText(studio.title());
  export_->setText(studio.exportSheet().export_());
  export_->setVisible(now.imageUrl().has_value());
  undo_->setVisible(!now.history.isEmpty());
  // With a single history entry at index 0 the button is visible but disabled; from index 1 on it
  // can be pressed.
  undo_->setEnabled(now.canUndo());
  undo_->setToolTip(studio.buttons().undo());

  // Typing changes the state's prompt but not its revision, so the field is left alone while the
  // merchant writes in it.
  if (now.promptRevision != seenPromptRevision_) {
    seenPromptRevision_ = now.promptRevision;
    auto* editor = composer_->field()->editor();
    // `setPlainText` resets the caret and the editor's own undo steps, so a field that already
    // holds the text is not written again.
    if (editor->toPlainText() != now.prompt) {
      editor->setPlainText(now.prompt);
      editor->moveCursor(QTextCursor::End);
    }
  }
  // Writing only a differing list keeps the strip undisturbed by unrelated state changes, and
  // keeps its own `onChanged` report from being written straight back to it.
  if (strip_->attachments() != now.attachments) strip_->setAttachments(now.attachments);

  templateButton_->setToolTip(studioTexts().imagePromptWizard().templateStep().chooseTemplate());
  templateButton_->setVisible(services_.promptTemplates && !now.selectedTemplate);
  templatePill_->parentWidget()->setVisible(now.selectedTemplate.has_value());
  if (now.selectedTemplate) {
    // The name is cut to 140 pixels while the pill may grow to 180, which leaves room for the icon
    // and the button's padding.
    templatePill_->setText(elidedDataText(now.selectedTemplate->name, templatePill_->fontMetrics(), studioPx(140)));
  }
  templateClear_->setToolTip(studioTexts().g().clear());
  const std::optional<quelva::AIModel> model = studioModelById(this, now.selectedModelId);
  modelButton_->setToolTip(model ? (model->name.isEmpty() ? model->id : model->name) : QString());
  aspectButton_->setToolTip(imageAspectRatioDisplayName(now.aspectRatio, studioTexts()));

  // The generate action.
  const QString text = actionText();
  const QColor onPrimary = filledButtonForeground(currentTheme());
  const LineIcon icon = now.isEditing ? LineIcon::edit : LineIcon::sparkle;
  generateIcon_->setPixmap(lineIcon(icon, onPrimary, studioPx(18)).pixmap(studioPx(18), studioPx(18)));
  generateIcon_->setVisible(!now.busy());
  generateSpinner_->setVisible(now.busy());
  QWidget* label = nullptr;
  // The label with a price needs a known model and an idle studio; in the other cases a plain
  // label serves.
  if (!now.busy() && model) {
    label = new AiGenerateLabelWithPrice(text, estimatedCost(), studioTexts().app().wallet().dzd(), false,
                                         AiPriceBadgeTone::onFilled, 8, generateLabelHolder_);
  } else {
    auto* plain = new QLabel(text, generateLabelHolder_);
    QPalette ink = plain->palette();
    // The disabled colour group is not set, so a disabled label keeps the palette's own colour for
    // that state.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      ink.setColor(group, QPalette::WindowText, onPrimary);
    plain->setPalette(ink);
    label = plain;
  }
  label->setObjectName(QStringLiteral("imageStudioGenerateLabel"));
  // Presses on the label pass through to the button beneath it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  showGenerateLabel(generateLabelHolder_, label);
  generate_->setToolTip(actionTooltip());
  // Only sending disables the button. While the server is still processing, it shows the spinner
  // and the progress text but stays enabled; the compact button follows the same rule.
  generate_->setEnabled(!now.isSending);
  compactGenerate_->setToolTip(actionTooltip());
  compactGenerate_->setEnabled(!now.isSending);
  compactGenerate_->setIcon(lineIcon(now.busy() ? LineIcon::refresh : icon, onPrimary, studioPx(20)));

  composer_->field()->setHintText(now.isEditing ? studio.prompt().editHint() : studio.prompt().describeHint());
  renderPreview();
  renderLayout();

  // The test of `loader_` keeps the many renders during one opening from stacking a loader each.
  if (now.isOpening && !loader_) {
    loader_ = new ModalOverlay(this, false);
    loader_->setObjectName(QStringLiteral("imageStudioLoader"));
    loader_->holdsNoDraft();
    auto* spinner = new ProgressSpinner(studioPx(32), loader_->card());
    auto* cardLayout = new QVBoxLayout(loader_->card());
    cardLayout->addWidget(spinner);
    loader_->show();
  } else if (!now.isOpening && loader_) {
    loader_->dismiss();
  }
  if (now.notice.serial != seenNotice_) {
    // Stored before the notice is shown, so that a later render, or one set off by showing it,
    // does not show the same notice again.
    seenNotice_ = now.notice.serial;
    showNotice(now.notice);
  }
}

void ImageStudioView::renderPreview() { preview_->render(bloc_->state()); }

// Lets the merchant pick one picture from the media library and passes its address to the bloc,
// which does the loading. Without a picker service it ends quietly, and so it does when nothing is
// picked; a failure is shown as an error.
QCoro::Task<void> ImageStudioView::pickImageFromLibrary() {
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  if (!services_.strip.picks.mediaPicker) co_return;
  QPointer<ImageStudioView> self(this);
  MediaPickerRequest request;
  request.folder = QStringLiteral("/ai");
  // One picture at most is asked for, which is why only the first of the result is used below.
  request.allowMultiSelect = false;
  request.allowedFileTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                              QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif")};
  std::optional<QList<quelva::FileObject>> picked;
  // Both the call and the wait are inside the block, so an error thrown at either point reaches
  // the handler.
  try {
    auto picking = services_.strip.picks.mediaPicker(this, std::move(request));
    picked = co_await std::move(picking);
  } catch (...) {
    // The view may have gone during the wait, so the failure path needs the test of `self` as
    // well.
    if (self) SnackbarContextX::showErrorSnackBar(this, errorText(std::current_exception()));
    co_return;
  }
  if (!self || !picked || picked->isEmpty()) co_return;
  bloc_->add(studioev::LoadImageFromUrl{picked->first().url()});
}

// A drop without bytes is answered with an error and leaves the studio's state as it was.
void ImageStudioView::onSourceImageDropped(DroppedFile file) {
  if (file.bytes.isEmpty()) {
    // Names the file when its path is known, as in "message: path"; otherwise the message stands
    // alone.
    const QString reason = file.path.isEmpty() ? QString() : QStringLiteral(": ") + isolatedText(file.path);
    SnackbarContextX::showErrorSnackBar(this, studioTexts().app().aiImageStudio().errors().failedLoadImage() + reason);
    return;
  }
  bloc_->add(studioev::SetSourceImage{file.bytes, std::nullopt});
}

// The part of `render` that depends on the window's width. `resizeEvent` calls it alone, which
// spares rebuilding the price label and the preview at each step of a resize.
void ImageStudioView::renderLayout() {
  const bool wide = isWide();
  sidebar_->setVisible(wide);
  leading_->setToolTip(wide ? studioTexts().app().general().back() : studioTexts().app().aiImageStudio().sidebar().history());
  const QColor ink = leading_->palette().color(QPalette::WindowText);
  if (wide) {
    // The chevron points ahead; back is the other way.
    QImage back = lineIcon(LineIcon::chevron, ink, studioPx(20)).pixmap(studioPx(20), studioPx(20)).toImage();
    // Flips the picture left to right. In a right-to-left layout the unflipped chevron already
    // points back.
    if (layoutDirection() == Qt::LeftToRight) back = back.mirrored(true, false);
    leading_->setIcon(QIcon(QPixmap::fromImage(back)));
  } else {
    leading_->setIcon(lineIcon(LineIcon::listBulleted, ink, studioPx(20)));
  }
  const QWidget* w = window();
  // A threshold of its own, separate from `isWide`: it decides only between the full generate
  // button and the round one.
  const bool full = (w ? w->width() : width()) >= studioPx(kFullButtonWidth);
  generate_->setVisible(full);
  compactGenerate_->setVisible(!full);
}

// Called by `render` once for each new serial. Turns the notice into text in the current language
// and shows it as an error or a success bar.
void ImageStudioView::showNotice(const ImageStudioNotice& notice) {
  const auto& studio = studioTexts().app().aiImageStudio();
  QString text;
  switch (notice.text) {
    case ImageStudioNotice::Text::none: return;
    case ImageStudioNotice::Text::requestSent: text = studio.success().requestSent(); break;
    case ImageStudioNotice::Text::enterPrompt: text = studio.errors().enterPromptSelectImage(); break;
    case ImageStudioNotice::Text::generated: text = studio.success().imageGeneratedSuccessfully(); break;
    case ImageStudioNotice::Text::generationFailed:
      // A detail that came with the failure takes the place of the general sentence, whereas a
      // failed image load below appends its detail to it.
      text = notice.detail.isEmpty() ? studio.errors().failedGenerateImage() : notice.detail;
      break;
    case ImageStudioNotice::Text::failure:
      // A reason is handed over as a callback and not as finished text, so this case shows its bar
      // itself and returns. Without one, `detail` goes through the common end of the method.
      if (notice.reason) {
        // Worded when shown, and again on a language switch while it shows.
        SnackbarContextX::showErrorSnackBar(this, SnackBarTextSource([reason = *notice.reason] {
          return failureText(reason, LocaleSettings::instance().currentTranslations());
        }));
        return;
      }
      text = notice.detail;
      break;
    case ImageStudioNotice::Text::failedLoadImage:
      text = studio.errors().failedLoadImage();
      if (!notice.detail.isEmpty()) text += QStringLiteral(": ") + notice.detail;
      break;
  }
  // Whatever is not marked as an error is shown as a success.
  if (notice.kind == ImageStudioNotice::Kind::error) {
    SnackbarContextX::showErrorSnackBar(this, text);
  } else {
    SnackbarContextX::showSuccessSnackBar(this, text);
  }
}

void ImageStudioView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first image model, once the view tree gives the configuration.
  if (!bloc_->state().selectedModelId) {
    if (const auto models = landingPageImageModelsFromConfig(this); !models.isEmpty())
      bloc_->add(studioev::SetModel{models.first().id});
  }
  // Model names and prices come from the configuration too, so what the constructor drew before
  // the view had its place in the tree is drawn again.
  render();
}

void ImageStudioView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  renderLayout();
}

void ImageStudioView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Qt sends this event when a translator is installed or removed; it is a second way to a redraw
  // beside the `localeChanged` connection.
  if (event->type() == QEvent::LanguageChange) render();
}

void registerImageStudioPage(PageRegistry& pages, std::function<ImageStudioViewServices()> services) {
  // The factory is called for each request, so every page starts from freshly supplied services.
  // The view is created under the request's parent, which as a Qt parent deletes it with itself.
  pages.registerPage(QStringLiteral("ImageGenView"), [services = std::move(services)](const PageRequest& request) {
    return new ImageStudioView(services(), request.arguments, request.parent);
  });
}

}  // namespace ravureda

#include "moc_image_studio_view.cpp"
