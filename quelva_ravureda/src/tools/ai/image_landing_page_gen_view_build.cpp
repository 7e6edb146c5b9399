/*
 * Assembles the landing-page generator's screen and wires it to the holder. What the merchant does
 * leaves here as events to `bloc_` or as calls to the view's own methods. The composer is nested
 * from the inside out: strip and buttons go into the card, the card into the drop zone, so they
 * are made in that order. Drop zone, history card and preview panel get `body_` as their parent
 * but no cell of `grid_` yet. `bloc_` and `uploads_` have to be set before `build()` runs, because
 * it reads the first and hands on the second.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"

#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view_parts.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_templates.h"
#include "quelva_ravureda/i18n/strings_voice_gen.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_generation_options_panel.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QPushButton>
#include <QResizeEvent>
#include <QEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using namespace landing_view_parts;

// The screen's widgets, made once: the bar, the composer, the history and
// the preview's places.

void ImageLandingPageGenView::build() {
  // Serves the first texts only. The language callbacks below call `landingTexts()` again instead
  // of capturing this reference, so they read the language of the moment they run.
  const Translations& t = landingTexts();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // App bar: back, the title, then language, wallet and profile.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("imageLandingPageGenAppBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(landingPx(8), landingPx(6), landingPx(8), landingPx(6));
  auto* back = new QToolButton(bar);
  back->setObjectName(QStringLiteral("imageLandingPageGenBack"));
  back->setAutoRaise(true);
  // The chevron points to the end: mirrored, it points back on left-to-right
  // screens; drawn again, with its tip, in a new language and direction.
  bindTexts(back, [this, back] {
    showReadingChevron(back, ReadingWay::back, palette().color(QPalette::WindowText), landingPx(20));
    back->setIconSize(QSize(landingPx(20), landingPx(20)));
    back->setToolTip(landingTexts().app().general().back());
  });
  // `home` is tested at the click, not here: calling an empty `std::function` would throw, so
  // without one the button does nothing.
  connect(back, &QToolButton::clicked, this, [this] {
    if (services_.home) services_.home();
  });
  barRow->addWidget(back);
  // One line, cut with an ellipsis where the bar is narrow.
  auto* title = new DataLabel(t.imageLandingPageGen().screenTitle(), 1, bar);
  QFont titleFont = scaledFont(title->font(), 1.25);
  titleFont.setWeight(QFont::Bold);
  title->setFont(titleFont);
  title->setObjectName(QStringLiteral("imageLandingPageGenTitle"));
  onLanguageChange(title, [title] { title->setDataText(landingTexts().imageLandingPageGen().screenTitle()); });
  // The stretch of 1 gives the title the bar's spare width, which pushes the widgets added after
  // it to the end.
  barRow->addWidget(title, 1);
  // The order of this list is the order in the bar. Both a missing maker and a maker that returns
  // null are skipped without leaving a gap. `addWidget` makes `bar` the parent of each widget, so
  // the bar deletes it.
  for (const auto& make : {services_.languageButton, services_.walletBadge, services_.profileButton})
    if (make)
      if (QWidget* widget = make()) barRow->addWidget(widget);
  outer->addWidget(bar);

  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("imageLandingPageGenBody"));
  grid_ = new QGridLayout(body_);
  grid_->setContentsMargins(landingPx(12), landingPx(8), landingPx(12), landingPx(12));
  grid_->setSpacing(landingPx(12));
  outer->addWidget(body_, 1);

  // The composer: attachments, the template and settings buttons, generate.
  AttachmentStripOptions stripOptions;
  stripOptions.types = AttachmentPresets::landingPage();
  stripOptions.attachments = bloc_->state().attachments;
  stripOptions.itemSize = 36;
  stripOptions.padding = QMargins(8, 8, 8, 8);
  // Each change sends the whole list, not the difference, so the event replaces what the holder
  // had.
  stripOptions.onChanged = [this](QList<quelva::Attachment> attachments) {
    bloc_->add(lgev::SetAttachments{std::move(attachments)});
  };
  strip_ = new AttachmentStrip(std::move(stripOptions), services_.strip);

  // Made without a parent, like the strip and the other two buttons; the card options below pass
  // them to the composer.
  templateButton_ = new QPushButton;
  templateButton_->setObjectName(QStringLiteral("imageLandingPageGenTemplate"));
  templateButton_->setIcon(lineIcon(LineIcon::apps, palette().color(QPalette::ButtonText), landingPx(18)));
  templateButton_->setMinimumHeight(landingPx(40));
  settingsButton_ = new QToolButton;
  settingsButton_->setObjectName(QStringLiteral("imageLandingPageGenSettings"));
  settingsButton_->setIcon(lineIcon(LineIcon::settings, palette().color(QPalette::ButtonText), landingPx(20)));
  settingsButton_->setFixedSize(landingPx(40), landingPx(40));
  setThemeRole(settingsButton_, ThemeRole::iconButton);

  generate_ = new QPushButton;
  generate_->setObjectName(QStringLiteral("imageLandingPageGenGenerate"));
  generate_->setMinimumHeight(landingPx(40));
  // The button's face is a row of child widgets instead of its own icon and text: an icon, a logo
  // and a holder for the label, so each can be shown, hidden or exchanged alone.
  auto* generateRow = new QHBoxLayout(generate_);
  generateRow->setContentsMargins(landingPx(14), 0, landingPx(14), 0);
  generateRow->setSpacing(landingPx(6));
  auto* icon = new QLabel(generate_);
  generateIcon_ = icon;
  auto* logo = new QuelvaAnimatedLogo(generate_);
  logo->setFixedSize(landingPx(18), landingPx(18));
  generateLogo_ = logo;
  generateLabelHolder_ = new QWidget(generate_);
  // Takes the holder and whatever is put into it out of mouse handling, so that a press on the
  // label lands on the button beneath.
  generateLabelHolder_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* holderRow = new QHBoxLayout(generateLabelHolder_);
  holderRow->setContentsMargins(0, 0, 0, 0);
  generateRow->addWidget(generateIcon_);
  generateRow->addWidget(generateLogo_);
  generateRow->addWidget(generateLabelHolder_, 1);
  connect(generate_, &QPushButton::clicked, this, &ImageLandingPageGenView::generate);
  connect(templateButton_, &QPushButton::clicked, this, [this] { showTemplatePanel(); });
  connect(settingsButton_, &QToolButton::clicked, this, [this] { showGenerationOptionsPanel(); });

  ComposerFieldCardOptions card;
  card.attachmentStrip = strip_;
  card.field.hintText = t.imageLandingPageGen().input().hint();
  card.field.maxHeight = landingPx(180);
  card.field.padding = QMargins(landingPx(12), landingPx(12), landingPx(12), 0);
  card.field.scrollPadding = landingPx(56);
  card.field.contentPadding = QMargins(0, 0, 0, landingPx(100));
  // Keeps a paste from going straight into the text: `handlePaste` decides first whether it is a
  // picture or text.
  card.field.interceptPaste = true;
  // Without an argument `handlePaste` uses the clipboard. Dropping the returned task does not
  // cancel it: a QCoro coroutine starts at once and goes on after its `Task` is gone.
  card.field.onPaste = [this] { (void)handlePaste(); };
  card.field.onTapOutside = [this] { dismissKeyboard(); };
  card.leadingActions = {templateButton_, settingsButton_};
  card.trailingActions = {generate_};
  card.borderRadius = 28;
  // The move empties the options, not the widgets: `strip_` and the button pointers stay valid and
  // are used further on.
  composer_ = new ComposerFieldCard(std::move(card));
  onLanguageChange(composer_, [this] {
    composer_->field()->setHintText(landingTexts().imageLandingPageGen().input().hint());
  });
  composer_->setObjectName(QStringLiteral("imageLandingPageGenComposer"));
  // Has to follow the card's construction, since the leading row belongs to the card.
  new LandingTemplateButtonFit(composer_->leadingRow(), templateButton_, settingsButton_);
  // Room for both buttons as icons, taken from the generate button if need be.
  composer_->leadingRow()->setMinimumWidth(landingPx(40) * 2 + landingPx(6));
  // `textChanged` also fires when the program sets the text, so the comparison stops an echo. If
  // the holder's prompt is "sale" and the editor is set to "sale", nothing is sent; when the
  // merchant types on to "sales", `SetPrompt` goes out.
  connect(composer_->field()->editor(), &QPlainTextEdit::textChanged, this, [this] {
    const QString text = composer_->field()->editor()->toPlainText();
    if (text != bloc_->state().prompt) bloc_->add(lgev::SetPrompt{text});
  });

  // The drop zone around it: several pictures at once, uploaded one after
  // another into the references folder.
  UploadZone::Options zoneOptions;
  zoneOptions.allowMultiple = true;
  // The zone leaves the uploading to `handleDroppedFiles`, which has to put its placeholders into
  // the strip before the first upload starts.
  zoneOptions.autoUpload = false;
  zoneOptions.allowedMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                                  QStringLiteral("image/webp")};
  zoneOptions.maxWidth = 1600;
  zoneOptions.compress = true;
  zoneOptions.folder = QStringLiteral("/ai/refs");
  zoneOptions.uploads = uploads_;
  // The task is returned rather than dropped as for a paste, so the caller can tell when the files
  // are done.
  zoneOptions.onFilesDropped = [this](QList<DroppedFile> files) { return handleDroppedFiles(std::move(files)); };
  zone_ = new UploadZone(
      composer_,
      [](bool) -> QWidget* {
        // A new label for each call, so it has the language and theme of that moment. Its radius
        // of 28 is the composer card's, which lets the tint follow the card's corners.
        auto* hint = new QLabel(landingTexts().imageLandingPageGen().input().dropHint());
        hint->setObjectName(QStringLiteral("imageLandingPageGenDropHint"));
        hint->setAlignment(Qt::AlignCenter);
        const Theme& theme = currentTheme();
        QColor tint = theme.colorScheme.primary;
        tint.setAlphaF(0.12);
        hint->setStyleSheet(QStringLiteral("background: %1; border-radius: 28px; color: %2;")
                                .arg(landingCss(tint), landingCss(theme.colorScheme.primary)));
        return hint;
      },
      std::move(zoneOptions), body_);

  // The history card: loading, the empty state, or the cards.
  historyCard_ = new QWidget(body_);
  historyCard_->setObjectName(QStringLiteral("imageLandingPageGenHistory"));
  historyCard_->setAttribute(Qt::WA_StyledBackground);
  auto* historyColumn = new QVBoxLayout(historyCard_);
  historyColumn->setContentsMargins(landingPx(8), landingPx(8), landingPx(8), landingPx(8));
  historyStack_ = new QStackedWidget(historyCard_);
  historyColumn->addWidget(historyStack_);
  historyLoading_ = new QuelvaAnimatedLogo(historyStack_);
  // A stacked widget shows the first page added to it, so the loading logo is what appears until
  // another page is chosen.
  historyStack_->addWidget(historyLoading_);
  emptyState_ = buildEmptyState(historyStack_);
  historyStack_->addWidget(emptyState_);
  // The cards: one painted list for the tasks and the generations.
  historyPage_ = new QWidget(historyStack_);
  auto* pageColumn = new QVBoxLayout(historyPage_);
  pageColumn->setContentsMargins(0, 0, 0, 0);
  historyView_ = new QListView(historyPage_);
  historyView_->setObjectName(QStringLiteral("imageLandingPageGenHistoryList"));
  historyView_->setFrameShape(QFrame::NoFrame);
  historyView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Taps are handled by the delegate and the highlight comes from the holder's state; a selection
  // of the view's own would be a second, competing mark.
  historyView_->setSelectionMode(QAbstractItemView::NoSelection);
  historyView_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  // The delegate keeps a reference to this, so it must live at least as long as the delegate does.
  thumbnails_ = new PosPictures(this);
  historyModel_ = new ImageLandingHistoryModel(historyView_);
  historyDelegate_ = new ImageLandingHistoryDelegate(*thumbnails_, historyView_);
  // The address is taken once. It holds as long as `state()` keeps referring to the same object
  // and `bloc_` outlives the delegate.
  historyDelegate_->setState(&bloc_->state());
  historyView_->setModel(historyModel_);
  historyDelegate_->installOn(historyView_);
  // Task cards with a reason are taller than the others.
  historyView_->setUniformItemSizes(false);
  // Together with the transparent style above, this lets the history card's own background show
  // between the painted cards.
  historyView_->viewport()->setAutoFillBackground(false);
  // A picture that arrives late repaints the whole visible part, not one row. `update()` merely
  // schedules the paint, so several arrivals close together can share one. `qOverload<>` picks the
  // variant without arguments.
  connect(thumbnails_, &PosPictures::arrived, historyView_->viewport(), qOverload<>(&QWidget::update));
  // The signal carries just an id, so the generation is looked up at the tap. If it has left the
  // list by then, the tap does nothing.
  connect(historyDelegate_, &ImageLandingHistoryDelegate::cardTapped, this, [this](const QString& id) {
    if (const std::optional<ImageGeneration> generation = listedGeneration(id)) tapCard(*generation);
  });
  connect(historyDelegate_, &ImageLandingHistoryDelegate::menuPressed, this, &ImageLandingPageGenView::showCardMenu);
  // The row is not taken out of the model here; it goes when the list is drawn again from the
  // holder's changed tasks.
  connect(historyDelegate_, &ImageLandingHistoryDelegate::removePressed, this,
          [this](const QString& id) { bloc_->add(lgev::RemoveTask{id}); });
  pageColumn->addWidget(historyView_);
  historyStack_->addWidget(historyPage_);

  // The preview panel.
  previewPanel_ = new QWidget(body_);
  previewPanel_->setObjectName(QStringLiteral("imageLandingPageGenPreview"));
  previewPanel_->setAttribute(Qt::WA_StyledBackground);
  previewColumn_ = new QVBoxLayout(previewPanel_);
  previewColumn_->setContentsMargins(0, 0, 0, 0);
  // Paging near the end of the list.
  connect(historyView_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
  // The range can change while the scroll position stays, as when the window grows taller or rows
  // are taken away. Listening to the position alone would miss that the end has come near.
  connect(historyView_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadMore(); });
}

// Returns the page inside a scroll area, so a window too low for badge, texts and tip scrolls
// instead of squeezing them. The area belongs to `parent`.
QWidget* ImageLandingPageGenView::buildEmptyState(QWidget* parent) {
  const auto& texts = landingTexts().imageLandingPageGen().emptyState();
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("imageLandingPageGenEmpty"));
  // Stretches the content to the viewport's size. Without it the content would keep its preferred
  // height, and the two stretches would have no spare room to centre with.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  // Centred by stretches, not by the layout's alignment: an aligned item gets
  // its preferred size, and the wrapped texts would lose their last lines.
  column->setSpacing(landingPx(12));
  column->addStretch(1);
  const Theme& theme = currentTheme();
  auto* badge = new QLabel(content);
  badge->setFixedSize(landingPx(96), landingPx(96));
  badge->setAlignment(Qt::AlignCenter);
  QColor badgeFill = theme.colorScheme.primary;
  badgeFill.setAlphaF(0.12);
  // A radius of 48 is half the side of 96, which turns the square label into a circle.
  badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(landingCss(badgeFill)).arg(landingPx(48)));
  badge->setPixmap(lineIcon(LineIcon::image, theme.colorScheme.primary, landingPx(48)).pixmap(landingPx(48), landingPx(48)));
  // Aligning is harmless here, unlike for the texts, because the badge has a fixed size.
  column->addWidget(badge, 0, Qt::AlignHCenter);
  // Returns a reference, not a copy, and captures nothing, so the language callbacks can keep it
  // by value after this method has returned.
  const auto emptyTexts = []() -> const auto& { return landingTexts().imageLandingPageGen().emptyState(); };
  auto* title = landingLabel(texts.title(), 1.4, true, content);
  onLanguageChange(title, [title, emptyTexts] { title->setText(emptyTexts().title()); });
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* subtitle = landingLabel(texts.description(), 1.0, false, content);
  onLanguageChange(subtitle, [subtitle, emptyTexts] { subtitle->setText(emptyTexts().description()); });
  subtitle->setAlignment(Qt::AlignCenter);
  column->addWidget(subtitle);
  auto* tip = new QWidget(content);
  tip->setObjectName(QStringLiteral("imageLandingPageGenTip"));
  tip->setAttribute(Qt::WA_StyledBackground);
  QColor tipFill = theme.colorScheme.secondary;
  tipFill.setAlphaF(0.10);
  // The id selector confines the fill to the tip. A rule without a selector would pass to the icon
  // and the example inside and tint them a second time.
  tip->setStyleSheet(QStringLiteral("#imageLandingPageGenTip { background: %1; border-radius: 12px; }").arg(landingCss(tipFill)));
  auto* tipRow = new QHBoxLayout(tip);
  auto* bulb = new QLabel(tip);
  bulb->setPixmap(lineIcon(LineIcon::infoOutline, theme.colorScheme.secondary, landingPx(20)).pixmap(landingPx(20), landingPx(20)));
  // Keeps the icon beside the first line when the example wraps onto several.
  tipRow->addWidget(bulb, 0, Qt::AlignTop);
  auto* example = landingLabel(texts.tryPrefix() + u'"' + texts.example() + u'"', 0.95, false, tip);
  example->setObjectName(QStringLiteral("imageLandingPageGenExample"));
  // Has to join the parts just as the first text does: a prefix "Try: " and an example "red shoes"
  // give Try: "red shoes".
  onLanguageChange(example, [example, emptyTexts] {
    example->setText(emptyTexts().tryPrefix() + u'"' + emptyTexts().example() + u'"');
  });
  // Starts from the label's own font, so the size of 0.95 it was made with is kept.
  QFont italic = example->font();
  italic.setItalic(true);
  example->setFont(italic);
  tipRow->addWidget(example, 1);
  column->addWidget(tip);
  column->addStretch(1);
  // Comes last because Qt wants the content's layout in place before `setWidget`, which also hands
  // the content to the scroll area.
  scroll->setWidget(content);
  return scroll;
}


}  // namespace ravureda
