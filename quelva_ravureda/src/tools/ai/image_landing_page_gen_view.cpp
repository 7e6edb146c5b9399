/*
 * Joins the widgets of the landing-page image screen to its state: choices made in the view go to
 * bloc_ as events, and its state changes come back through render(), which updates widgets by
 * comparing the state with what they already show. The history runs beside this on a paged
 * controller of its own, which exists only when a generations source was given. Pasted and dropped
 * files upload in coroutines, and a dropped file's upload can outlast the view. The constructor
 * has to create the holders and build the widgets before the first render(), and the destructor
 * closes the holders while their sources still exist.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"

#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/core/open_drafts.h"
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

// Turns the route's loosely typed arguments into the typed start values. A key that is absent or
// null leaves its field unset, which stays distinct from an empty list or map that was really
// passed.
ImageLandingPageGenStart imageLandingPageGenStartFrom(const QVariantMap& arguments) {
  ImageLandingPageGenStart start;
  start.initialText = landingText(arguments, "initialText");
  start.initialStoreId = landingText(arguments, "initialStoreId");
  start.initialProductId = landingText(arguments, "initialProductId");
  start.initialStoreName = landingText(arguments, "initialStoreName");
  start.initialProductName = landingText(arguments, "initialProductName");
  const QVariant urls = arguments.value(QStringLiteral("initialReferenceUrls"));
  // A missing key gives an invalid QVariant, and toStringList() would turn that into an empty
  // list, so the check comes first.
  if (urls.isValid() && !urls.isNull()) start.initialReferenceUrls = urls.toStringList();
  const QVariant labels = arguments.value(QStringLiteral("initialReferenceImageLabels"));
  if (labels.isValid() && !labels.isNull()) {
    QMap<QString, QString> map;
    const QVariantMap given = labels.toMap();
    // Labels are read as text; a value QVariant cannot convert becomes an empty label, and its key
    // is kept.
    for (auto it = given.begin(); it != given.end(); ++it) map.insert(it.key(), it.value().toString());
    start.initialReferenceImageLabels = std::move(map);
  }
  return start;
}

// Expects a width already divided by the zoom. When no choice comes back for a width, the mobile
// arrangement is used.
ImageLandingPageGenView::Layout ImageLandingPageGenView::layoutForWidth(double logicalWidth) {
  return forScreen<Layout>(logicalWidth, {Layout::mobile, Layout::tablet, Layout::desktop}).value_or(Layout::mobile);
}

ImageLandingPageGenView::ImageLandingPageGenView(ImageLandingPageGenViewServices services,
                                                 const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("imageLandingPageGen"));
  // What the merchant writes or chooses here is a draft until it goes into
  // a generation.
  OpenDrafts::instance().watch(this, this, [] {
    return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().aiStudio();
  });
  // The generator gets the view's own share service only when it was not given one; this has to
  // happen before the bloc is created from services_.generator.
  if (!services_.generator.share) services_.generator.share = services_.share;
  bloc_ = new ImageLandingPageGenBloc(services_.generator, imageLandingPageGenStartFrom(arguments), this);
  quelva::Json params = quelva::Json::object();
  params.set(QStringLiteral("tags"), QStringLiteral("image_landing_page"));
  // Without a generations source both records_ and history_ stay null, so code that reaches for
  // history_ has to check it first.
  if (services_.generations) {
    records_ = std::make_unique<ImageGenerationRepository>(*services_.generations);
    history_ = new ImageGenerationResourceController(*records_, params, this);
    history_->setLimit(10);
    // A change the bloc reports reloads the list through the controller, whose state change then
    // redraws the cards; the bloc never touches the list itself.
    connect(bloc_, &ImageLandingPageGenBloc::historyChanged, history_, [this] { history_->refresh(); });
    connect(history_, &BlocBase::stateChanged, this, &ImageLandingPageGenView::renderHistory);
  }
  if (services_.generator.files) uploads_ = new UploadBloc(*services_.generator.files, this);
  // The widgets must exist before render() is connected or called, because render() uses
  // composer_, strip_ and the buttons without a null check.
  build();
  connect(bloc_, &BlocBase::stateChanged, this, &ImageLandingPageGenView::render);
  // A new language: what render() words is worded again, the preview is
  // built anew whatever it shows, and the cards' badges and ages follow.
  onLanguageChange(this, [this] {
    shownPreviewKey_.reset();
    render();
    renderHistory();
  });
  // Loading starts only after stateChanged is connected, so that the first answer already reaches
  // renderHistory().
  if (history_) history_->load();
  render();
}

// C++ destroys the members before the QWidget base deletes its children, so records_ is gone while
// history_ still exists. Closing both holders in the body comes ahead of either step.
ImageLandingPageGenView::~ImageLandingPageGenView() {
  // The list's source is a member, gone before the child holders.
  bloc_->close();
  if (history_) history_->close();
}

// Does two jobs on each call: it places or hides the loading animation over the footer row, then
// asks for the next page when the list is scrolled near its end. The early returns further down
// therefore must not move above the animation part.
void ImageLandingPageGenView::maybeLoadMore() {
  // The last row's loading animation sits over that row while it is in view.
  const int lastRow = historyModel_->rowCount() - 1;
  // The footer is an ordinary model row known by its id. An empty model gives lastRow -1, and the
  // first test then keeps idAt() from being called.
  const bool footer = lastRow >= 0 && historyModel_->idAt(lastRow) == kImageLandingMoreRowId;
  const QRect footerRect = footer ? historyView_->visualRect(historyModel_->index(lastRow, 0)) : QRect();
  if (footer && historyStack_->currentWidget() == historyPage_ && footerRect.intersects(historyView_->viewport()->rect())) {
    if (!historyMore_) {
      auto* more = new QuelvaAnimatedLogo(historyView_->viewport());
      more->setObjectName(QStringLiteral("imageLandingPageGenMore"));
      more->setFixedSize(landingPx(30), landingPx(30));
      historyMore_ = more;
    }
    // move() sets the top left corner, so half the animation's size is taken off the row's centre.
    historyMore_->move(footerRect.center() - QPoint(historyMore_->width() / 2, historyMore_->height() / 2));
    historyMore_->show();
  } else if (historyMore_ && !footer) {
    // With the footer row gone the animation is deleted; while the row exists but is scrolled
    // away, or another page is shown, the animation is only hidden and used again later.
    delete historyMore_.data();
  } else if (historyMore_) {
    historyMore_->hide();
  }
  if (!history_ || pagingEnded_ || historyStack_->currentWidget() != historyPage_) return;
  const auto& list = history_->state();
  // Nothing is requested before the first page has arrived, when no more pages remain, or while a
  // request runs. Scrolling calls can therefore repeat without stacking up requests.
  if (!list.items || !list.hasMore() || list.status == ResourceStatus::loading || history_->isBusy()) return;
  QScrollBar* bar = historyView_->verticalScrollBar();
  // The distance left to scroll decides. With landingPx(400) at 400, a bar at 1500 of 2000 has 500
  // left and waits, while at 1650 only 350 are left and the next page is asked for. A list too
  // short to scroll has 0 left and loads at once.
  if (bar->maximum() - bar->value() >= landingPx(400)) return;
  // Read before loadMore(), because the list may already have grown once that call has run.
  itemsBeforeMore_ = list.items->size();
  history_->loadMore();
}

void ImageLandingPageGenView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeLayout();
}

void ImageLandingPageGenView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The configuration provider is looked up from the widget's place in the window, so the search
  // is repeated at each show until one is found. The flag keeps later shows from connecting a
  // second time, which would run render() twice per change.
  if (!configWatched_) {
    if (ConfigProvider* provider = ConfigProvider::of(this)) {
      configWatched_ = true;
      connect(provider, &ConfigProvider::configChanged, this, &ImageLandingPageGenView::render);
    }
  }
  placeLayout();
  render();
}

// Moves the same three parts between grid arrangements without rebuilding them, so their contents
// survive a resize.
void ImageLandingPageGenView::placeLayout() {
  // The body spans the screen's width; its width (not the window's) chooses.
  const Layout wanted = layoutForWidth(width() / UiScale::instance().zoom());
  // placed_ forces the first run through, since layout_ may happen to equal the wanted layout
  // before anything was placed.
  if (placed_ && wanted == layout_) return;
  placed_ = true;
  layout_ = wanted;
  // removeWidget() only takes a part out of the grid; it remains a child of its parent and can be
  // added again below.
  for (QWidget* part : {static_cast<QWidget*>(zone_), historyCard_, previewPanel_}) grid_->removeWidget(part);
  // A QGridLayout keeps its stretch factors after the widgets have left. Without this reset, the
  // second row of the tablet arrangement would go on claiming height in the desktop one.
  for (int i = 0; i < 3; ++i) {
    grid_->setColumnStretch(i, 0);
    grid_->setRowStretch(i, 0);
  }
  switch (layout_) {
    case Layout::desktop:
      grid_->addWidget(zone_, 0, 0, Qt::AlignTop);
      grid_->addWidget(historyCard_, 0, 1);
      grid_->addWidget(previewPanel_, 0, 2);
      for (int i = 0; i < 3; ++i) grid_->setColumnStretch(i, 1);
      grid_->setRowStretch(0, 1);
      previewPanel_->show();
      break;
    case Layout::tablet:
      grid_->addWidget(zone_, 0, 0);
      grid_->addWidget(historyCard_, 1, 0);
      // The preview spans both rows, beside the composer zone above and the history below.
      grid_->addWidget(previewPanel_, 0, 1, 2, 1);
      grid_->setColumnStretch(0, 1);
      grid_->setColumnStretch(1, 1);
      grid_->setRowStretch(1, 1);
      previewPanel_->show();
      break;
    case Layout::mobile:
      grid_->addWidget(historyCard_, 0, 0);
      grid_->addWidget(zone_, 1, 0);
      grid_->setColumnStretch(0, 1);
      grid_->setRowStretch(0, 1);
      // Here the preview is in no grid cell, so it has to be hidden or it would stay at its old
      // position over the other parts.
      previewPanel_->hide();
      break;
  }
}

// Takes the focus away only from a widget inside this view; a focused field elsewhere in the
// application keeps it.
void ImageLandingPageGenView::dismissKeyboard() {
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
}

// The price for the generate button, none while a generation is being started. With no image model
// configured it falls back to the calculator's general estimate; otherwise it uses the chosen or
// first model and counts reference images apart from the other attachments.
std::optional<double> ImageLandingPageGenView::shownPrice() const {
  const ImageLandingPageGenState& now = bloc_->state();
  if (now.isGenerating) return std::nullopt;
  const quelva::AiCalculator calculator = aiCalculatorFor(this);
  const std::optional<quelva::AIModel> model =
      chooseLandingPageModel(landingPageImageModelsFromConfig(this), now.imageModelId);
  if (!model) return calculator.estimateImageLandingPage().userCostDzd;
  return estimateImageGenerationUserCostDzd(calculator, billableNonImageAttachmentCount(now.attachments),
                                            imageOutputSizeValue(now.outputSize), imageResolutionValue(now.resolution),
                                            model->id, referenceImageCountForEstimate(now.attachments));
}

// Runs on each state change, and also after a configuration or language change or a show, so it
// must be harmless to repeat. The costlier parts are guarded by a record of what was last shown.
void ImageLandingPageGenView::render() {
  const ImageLandingPageGenState& now = bloc_->state();
  const Translations& t = landingTexts();
  // The first configured models, once the configuration is there.
  if (!modelsDefaulted_) {
    const QList<quelva::AIModel> images = landingPageImageModelsFromConfig(this);
    const QList<quelva::AIModel> texts = landingPageTextModelsFromConfig(this);
    if (!images.isEmpty() && !texts.isEmpty()) {
      modelsDefaulted_ = true;
      bloc_->add(lgev::DefaultModels{images.first().id, texts.first().id});
    }
  }
  if (now.promptRevision != seenPromptRevision_) {
    seenPromptRevision_ = now.promptRevision;
    ComposerTextEdit* editor = composer_->field()->editor();
    // setPlainText() clears the undo history and puts the caret at the start. It is therefore
    // skipped when the text already matches, and followed by a move to the end when it is not.
    if (editor->toPlainText() != now.prompt) {
      editor->setPlainText(now.prompt);
      editor->moveCursor(QTextCursor::End);
    }
  }
  if (strip_->attachments() != now.attachments) strip_->setAttachments(now.attachments);
  templateButton_->setProperty(kLandingTemplateText, now.selectedTemplateName.isEmpty()
                                                       ? t.imageLandingPageGen().templates().chooseTemplate()
                                                       : now.selectedTemplateName);
  fitLandingTemplateButton(templateButton_, composer_->leadingRow(), settingsButton_);
  settingsButton_->setToolTip(t.imageLandingPageGen().options().title());
  renderGenerateButton();
  // The elapsed time is part of the comparison, so the cards are also redrawn as a running task
  // progresses, not just when the tasks or the selection change.
  auto listInputs = std::make_tuple(now.tasks, now.elapsed, now.selectedHistoryKey);
  if (shownListInputs_ != listInputs) {
    shownListInputs_ = std::move(listInputs);
    renderTasks();
  }
  // Shows each notice once: after serial 3 has been shown, further renders with 3 stay silent, and
  // 4 is shown even if its words are the same. The serial is stored before the message goes out.
  if (now.notice.serial != seenNotice_) {
    seenNotice_ = now.notice.serial;
    showNotice(now.notice);
  }
  renderPreview();
}

// Words and colours the button from the current state, theme and language. The label is made anew
// each time, as a plain text while generating and as a text with the price otherwise.
void ImageLandingPageGenView::renderGenerateButton() {
  const ImageLandingPageGenState& now = bloc_->state();
  const Translations& t = landingTexts();
  const Theme& theme = currentTheme();
  generate_->setEnabled(!now.isGenerating);
  generate_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }"
                                          "QPushButton:disabled { background: %4; }")
                               .arg(landingCss(theme.colorScheme.primary), landingCss(theme.colorScheme.onPrimary))
                               .arg(landingPx(20))
                               .arg(landingCss(theme.colorScheme.primary.lighter(130))));
  auto* icon = static_cast<QLabel*>(generateIcon_);
  icon->setPixmap(lineIcon(LineIcon::sparkle, theme.colorScheme.onPrimary, landingPx(18)).pixmap(landingPx(18), landingPx(18)));
  icon->setVisible(!now.isGenerating);
  generateLogo_->setVisible(now.isGenerating);
  // generateLabel_ refers only to the label with a price, so it stays null for as long as the
  // plain one is shown.
  generateLabel_ = nullptr;
  QWidget* label = nullptr;
  if (now.isGenerating) {
    auto* plain = new QLabel(t.imageLandingPageGen().buttons().generating(), generateLabelHolder_);
    QPalette colours = plain->palette();
    colours.setColor(QPalette::WindowText, theme.colorScheme.onPrimary);
    plain->setPalette(colours);
    label = plain;
  } else {
    generateLabel_ = new AiGenerateLabelWithPrice(t.imageLandingPageGen().buttons().generate(), shownPrice(),
                                                  t.app().wallet().dzd(), false, AiPriceBadgeTone::onFilled, 8,
                                                  generateLabelHolder_);
    label = generateLabel_;
  }
  label->setObjectName(QStringLiteral("imageLandingPageGenGenerateLabel"));
  // The label lies over the button's area and must let presses through to what is beneath it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  showGenerateLabel(generateLabelHolder_, label);
}

// Words the notice at the moment it is shown, in the language then current. Any kind other than
// none and error appears as a success.
void ImageLandingPageGenView::showNotice(const ImageLandingPageGenNotice& notice) {
  if (notice.kind == ImageLandingPageGenNotice::Kind::none) return;
  const auto& t = landingTexts().imageLandingPageGen();
  using Text = ImageLandingPageGenNotice::Text;
  QString text;
  switch (notice.text) {
    case Text::noInput: text = t.errors().enterInformation(); break;
    case Text::noModels: text = t.options().noModels(); break;
    case Text::startFailed: text = t.errors().startFailed(); break;
    case Text::message: text = notice.detail; break;
    case Text::started: text = t.success().started(); break;
    case Text::startedWithCharge:
      text = t.success().startedWithCost(notice.detail, landingTexts().app().wallet().dzd());
      break;
  }
  if (notice.kind == ImageLandingPageGenNotice::Kind::error) {
    SnackbarContextX::showErrorSnackBar(this, text);
  } else {
    SnackbarContextX::showSuccessSnackBar(this, text);
  }
}

// Opens the options with a snapshot of the current choices. Changes do not come back as a result
// on closing; each one goes to the bloc through a callback as soon as it is made.
PanelRoute* ImageLandingPageGenView::showGenerationOptionsPanel() {
  const ImageLandingPageGenState& now = bloc_->state();
  ImageLandingPageGenerationOptions options{now.aspectRatio, now.imageModelId, now.textModelId, now.outputSize,
                                            now.resolution};
  // Every choice is stored at once: the price follows while the panel is open.
  // Each is the merchant's edit of the studio's draft, made out of its watch.
  ImageLandingPageGenerationOptionsCallbacks callbacks;
  // The callbacks are kept by the panel, whose lifetime is not tied to this function, so they hold
  // guarded pointers and do nothing for a bloc or view that is gone.
  QPointer<ImageLandingPageGenBloc> bloc(bloc_);
  const std::function<void()> edited = [view = QPointer<ImageLandingPageGenView>(this)] {
    if (view) markEdited(view);
  };
  callbacks.onAspectRatioChanged = [bloc, edited](ImageAspectRatio ratio) {
    if (bloc) bloc->add(lgev::SetAspectRatio{ratio});
    edited();
  };
  callbacks.onImageModelChanged = [bloc, edited](QString id) {
    if (bloc) bloc->add(lgev::SetImageModel{std::move(id)});
    edited();
  };
  callbacks.onTextModelChanged = [bloc, edited](QString id) {
    if (bloc) bloc->add(lgev::SetTextModel{std::move(id)});
    edited();
  };
  callbacks.onOutputSizeChanged = [bloc, edited](ImageOutputSize size) {
    if (bloc) bloc->add(lgev::SetOutputSize{size});
    edited();
  };
  callbacks.onResolutionChanged = [bloc, edited](ImageResolution resolution) {
    if (bloc) bloc->add(lgev::SetResolution{resolution});
    edited();
  };
  const QList<quelva::AIModel> images = landingPageImageModelsFromConfig(this);
  const QList<quelva::AIModel> texts = landingPageTextModelsFromConfig(this);
  // The capture is by value, so the builder has its own options, model lists and callbacks and
  // depends on no local of this function.
  return showPanel(this, [=](PanelRoute& route) -> QWidget* {
    // Each choice goes to the studio at once, as its own edit (above).
    route.holdsNoDraft();
    auto* panel = new ImageLandingPageGenerationOptionsPanel(options, images, texts, callbacks);
    StandardPanelContent::Options frame;
    frame.width = 460;
    return new StandardPanelContent(route, panel, frame);
  });
}

PanelRoute* ImageLandingPageGenView::showTemplatePanel() {
  // Taken once at opening. The mark need not follow a tap, since a tap closes the panel.
  const QString selected = bloc_->state().selectedTemplateName;
  QPointer<ImageLandingPageGenBloc> bloc(bloc_);
  QPointer<ImageLandingPageGenView> view(this);
  return showPanel(this, [selected, bloc, view](PanelRoute& route) -> QWidget* {
    // A template pressed goes to the studio at once, as its own edit.
    route.holdsNoDraft();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("imageLandingPageGenTemplates"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setSpacing(landingPx(12));
    const QList<LandingPageTemplate>& templates = builtInLandingPageTemplates();
    for (qsizetype i = 0; i < templates.size(); ++i) {
      const LandingPageTemplate& design = templates.at(i);
      LandingPageTemplateCard::Options card;
      card.name = design.name;
      card.previewImageUrl = design.previewImageUrl;
      card.selected = design.name == selected;
      card.aspectRatio = 0.5625;
      // The name is copied into the handler, and the three pointers are guarded and checked one by
      // one, so a tap still does whatever parts remain possible.
      card.onTap = [bloc, view, route = QPointer<PanelRoute>(&route), name = design.name] {
        if (bloc) bloc->add(lgev::SetTemplate{name});
        if (view) markEdited(view);
        if (route) route->dismiss();
      };
      // Two cards to a row: index 3 goes to row 1, column 1.
      cells->addWidget(new LandingPageTemplateCard(std::move(card), grid), int(i / 2), int(i % 2));
    }
    // The empty row after the last card takes the spare height, so the cards stay packed at the
    // top. Five templates fill rows 0 to 2 and the stretch goes to row 3; four fill rows 0 and 1
    // and it goes to row 2.
    cells->setRowStretch(int((templates.size() + 1) / 2), 1);
    scroll->setWidget(grid);
    StandardPanelContent::Options frame;
    frame.width = 400;
    return new StandardPanelContent(route, scroll, frame);
  });
}

// The model lists are read from the configuration at the press and travel with the event, so the
// bloc needs no access to the widget tree.
void ImageLandingPageGenView::generate() {
  dismissKeyboard();
  OpenDrafts::instance().remove(this);
  bloc_->add(lgev::Generate{landingPageImageModelsFromConfig(this), landingPageTextModelsFromConfig(this)});
}

// Takes a paste either as an image reference or as text, never both. The data is read before the
// coroutine first suspends, because the mime data belongs to the caller or the clipboard and may
// not last through an upload.
QCoro::Task<void> ImageLandingPageGenView::handlePaste(const QMimeData* data) {
  QPointer<ImageLandingPageGenView> self(this);
  const QMimeData* source = data ? data : QApplication::clipboard()->mimeData();
  if (!source) co_return;
  // Only a PNG becomes a reference; anything else is tried as text.
  const QByteArray png = source->hasFormat(QStringLiteral("image/png")) ? source->data(QStringLiteral("image/png"))
                                                                         : QByteArray();
  // An image wins over text offered with it: this branch returns even after a failed upload, so
  // the accompanying text is not inserted instead.
  if (!png.isEmpty()) {
    // A failed upload has taken its placeholder away; there is no message
    // of its own.
    try {
      auto uploading = bloc_->uploadReferenceBytes(png);
      co_await std::move(uploading);
    } catch (...) {
      qWarning().noquote() << "[ImageLandingPageGen] pasted image upload failed:"
                           << errorLogText(std::current_exception());
    }
    co_return;
  }
  if (!source->hasText()) co_return;
  const QString pasted = source->text();
  if (pasted.isEmpty()) co_return;
  ComposerTextEdit* editor = composer_->field()->editor();
  QTextCursor cursor = editor->textCursor();
  // The helper is used only for the caret position and must run before the insertion, while the
  // selection bounds still fit the text. Pasting "XYZ" over positions 2 to 4 of "abcdef" gives
  // "abXYZef" with the caret at 5.
  const InsertedText inserted =
      insertTextAtSelection(editor->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), pasted);
  // One edit: the listeners see a single change, the caret follows it.
  cursor.beginEditBlock();
  cursor.insertText(pasted);
  cursor.endEditBlock();
  cursor.setPosition(inserted.caret);
  editor->setTextCursor(cursor);
}

// Adds one placeholder per file first, so the references are visible at once, then starts the
// upload and finishes without waiting for it.
QCoro::Task<void> ImageLandingPageGenView::handleDroppedFiles(QList<DroppedFile> files) {
  if (files.isEmpty()) co_return;
  QPointer<ImageLandingPageGenView> self(this);
  const QStringList placeholders = bloc_->addPendingReferencePlaceholders(int(files.size()));
  // The upload runs beside the zone's drop handling.
  [](QPointer<ImageLandingPageGenView> view, QList<DroppedFile> dropped, QStringList pending) -> QCoro::Task<void> {
    try {
      auto uploading = view->zone_->upload(std::move(dropped));
      const QStringList urls = co_await std::move(uploading);
      // The view may have been closed during the upload; the finished addresses are then dropped.
      if (!view) co_return;
      view->bloc_->addReferenceUrls(urls);
    } catch (...) {
      // The zone told the merchant; the run's placeholders go.
      if (view) view->bloc_->dropPendingReferences(pending);
    }
  }(self, std::move(files), placeholders);
  co_return;
}

// The history entries worth a card: those still processing and those with an image. A finished
// entry with no image is left out, and a list not yet loaded gives an empty result.
QList<ImageGeneration> ImageLandingPageGenView::visibleGenerations() const {
  QList<ImageGeneration> visible;
  if (!history_ || !history_->state().items) return visible;
  for (const ImageGeneration& g : *history_->state().items)
    if (g.isProcessing() || !g.generatedImageUrl.value_or(QString()).isEmpty()) visible.append(g);
  return visible;
}

// Measures the whole window, unlike layoutForWidth(), which is given the view's own width; the two
// can therefore change over at different moments. Without a window the view's width stands in.
bool ImageLandingPageGenView::sheetWindow() const {
  const QWidget* w = window();
  return (w ? w->width() : width()) / UiScale::instance().zoom() <= kSheetWindowWidth;
}

// A tap selects the card and shows its image, in the side preview on a wide window and in a sheet
// on a narrow one. Cards still processing ignore it.
void ImageLandingPageGenView::tapCard(const ImageGeneration& generation) {
  if (generation.isProcessing()) return;
  const QString url = generation.generatedImageUrl.value_or(QString());
  const QString title = generation.displayTitle();
  const bool sheet = sheetWindow();
  std::optional<QString> preview;
  if (!url.isEmpty() && !sheet) preview = url;
  // The image address is the selection key, with the id in its place when there is no image. On a
  // narrow window the event carries no preview address, since the sheet opened below shows the
  // image.
  bloc_->add(lgev::SelectCard{url.isEmpty() ? generation.id : url, title, preview});
  if (!url.isEmpty() && sheet) showMobilePreviewSheet(url, title);
}

// Carries out the card menu's choice by its action name; an unknown name does nothing.
void ImageLandingPageGenView::runCardAction(const ImageGeneration& generation, const QString& action) {
  const QString url = generation.generatedImageUrl.value_or(QString());
  const QString title = generation.displayTitle();
  if (action == QLatin1String("preview")) {
    if (sheetWindow()) {
      showMobilePreviewSheet(url, title);
    } else {
      bloc_->add(lgev::SetPreview{url});
    }
  } else if (action == QLatin1String("edit")) {
    // The id goes into the query as one encoded value.
    if (services_.go)
      services_.go(QStringLiteral("/tools/imageGen?generationId=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(generation.id)));
  } else if (action == QLatin1String("download")) {
    (void)downloadImage(url, title);
  } else if (action == QLatin1String("share")) {
    (void)shareImage(url, title);
  } else if (action == QLatin1String("open")) {
    launchImageUrl(url);
  }
}

// The services are asked for again each time a page is created, so a view gets what is current at
// its opening and not what existed at registration. The factory is moved into the stored closure
// and lives as long as that does.
void registerImageLandingPageGenPage(PageRegistry& pages, std::function<ImageLandingPageGenViewServices()> services) {
  pages.registerPage(QStringLiteral("ImageLandingPageGenView"),
                     [services = std::move(services)](const PageRequest& request) {
                       return new ImageLandingPageGenView(services(), request.arguments, request.parent);
                     });
}

}  // namespace ravureda

#include "moc_image_landing_page_gen_view.cpp"
