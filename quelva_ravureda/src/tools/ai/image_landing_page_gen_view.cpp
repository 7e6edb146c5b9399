#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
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

namespace {

namespace lgev = landing_gen_event;

int landingPx(double logical) { return UiScale::instance().px(logical); }

const Translations& landingTexts() { return LocaleSettings::instance().currentTranslations(); }

std::optional<QString> landingText(const QVariantMap& arguments, const char* key) {
  const QVariant value = arguments.value(QString::fromLatin1(key));
  if (!value.isValid() || value.isNull()) return std::nullopt;
  return value.toString();
}

QLabel* landingLabel(const QString& text, double scale, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  if (bold) font.setWeight(QFont::Bold);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

QString landingCss(const QColor& color) { return color.name(QColor::HexArgb); }

// The composer's template button shows its text while the leading row has
// room for it beside the settings button, else its icon alone, the text then
// in its tooltip. The text it should show is kept in this property.
constexpr const char* kLandingTemplateText = "landingTemplateText";

void fitLandingTemplateButton(QPushButton* button, const QScrollArea* row, const QWidget* beside) {
  const QString text = button->property(kLandingTemplateText).toString();
  button->setAccessibleName(text);
  button->setText(text);
  button->setMinimumWidth(0);
  button->setMaximumWidth(landingPx(140));
  const bool fits = !row->isVisible() || std::min(button->sizeHint().width(), button->maximumWidth()) <=
                                             row->width() - beside->width() - landingPx(6);
  button->setToolTip(fits ? QString() : text);
  if (fits) return;
  button->setText(QString());
  button->setFixedWidth(landingPx(40));
}

// Fits the template button again whenever the leading row changes width.
class LandingTemplateButtonFit final : public QObject {
 public:
  LandingTemplateButtonFit(QScrollArea* row, QPushButton* button, QWidget* beside)
      : QObject(button), row_(row), button_(button), beside_(beside) {
    row_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == row_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
      fitLandingTemplateButton(button_, row_, beside_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QScrollArea* row_;
  QPushButton* button_;
  QWidget* beside_;
};

const QString kImageLandingTaskRowPrefix = QStringLiteral("task:");
const QString kImageLandingGenerationRowPrefix = QStringLiteral("gen:");
// The last row while more pages follow.
const QString kImageLandingMoreRowId = QStringLiteral("more");

}  // namespace

ImageLandingPageGenStart imageLandingPageGenStartFrom(const QVariantMap& arguments) {
  ImageLandingPageGenStart start;
  start.initialText = landingText(arguments, "initialText");
  start.initialStoreId = landingText(arguments, "initialStoreId");
  start.initialProductId = landingText(arguments, "initialProductId");
  start.initialStoreName = landingText(arguments, "initialStoreName");
  start.initialProductName = landingText(arguments, "initialProductName");
  const QVariant urls = arguments.value(QStringLiteral("initialReferenceUrls"));
  if (urls.isValid() && !urls.isNull()) start.initialReferenceUrls = urls.toStringList();
  const QVariant labels = arguments.value(QStringLiteral("initialReferenceImageLabels"));
  if (labels.isValid() && !labels.isNull()) {
    QMap<QString, QString> map;
    const QVariantMap given = labels.toMap();
    for (auto it = given.begin(); it != given.end(); ++it) map.insert(it.key(), it.value().toString());
    start.initialReferenceImageLabels = std::move(map);
  }
  return start;
}

ImageLandingPageGenView::Layout ImageLandingPageGenView::layoutForWidth(double logicalWidth) {
  return forScreen<Layout>(logicalWidth, {Layout::mobile, Layout::tablet, Layout::desktop}).value_or(Layout::mobile);
}

ImageLandingPageGenView::ImageLandingPageGenView(ImageLandingPageGenViewServices services,
                                                 const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("imageLandingPageGen"));
  bloc_ = new ImageLandingPageGenBloc(services_.generator, imageLandingPageGenStartFrom(arguments), this);
  quelva::Json params = quelva::Json::object();
  params.set(QStringLiteral("tags"), QStringLiteral("image_landing_page"));
  if (services_.generations) {
    records_ = std::make_unique<ImageGenerationRepository>(*services_.generations);
    history_ = new ImageGenerationResourceController(*records_, params, this);
    history_->setLimit(10);
    connect(bloc_, &ImageLandingPageGenBloc::historyChanged, history_, [this] { history_->refresh(); });
    connect(history_, &BlocBase::stateChanged, this, &ImageLandingPageGenView::renderHistory);
  }
  if (services_.generator.files) uploads_ = new UploadBloc(*services_.generator.files, this);
  build();
  connect(bloc_, &BlocBase::stateChanged, this, &ImageLandingPageGenView::render);
  connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &ImageLandingPageGenView::render);
  // The cards' badges and ages follow the language.
  connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &ImageLandingPageGenView::renderHistory);
  if (history_) history_->load();
  render();
}

ImageLandingPageGenView::~ImageLandingPageGenView() {
  // The list's source is a member, gone before the child holders.
  bloc_->close();
  if (history_) history_->close();
}

void ImageLandingPageGenView::build() {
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
  // The chevron points to the end: mirrored, it points back on left-to-right screens.
  QPixmap backArrow = lineIcon(LineIcon::chevron, palette().color(QPalette::WindowText), landingPx(20))
                          .pixmap(landingPx(20), landingPx(20));
  if (QApplication::layoutDirection() == Qt::LeftToRight) backArrow = backArrow.transformed(QTransform().scale(-1, 1));
  back->setIcon(QIcon(backArrow));
  back->setIconSize(QSize(landingPx(20), landingPx(20)));
  back->setToolTip(t.app().general().back());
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
  barRow->addWidget(title, 1);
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
  stripOptions.onChanged = [this](QList<quelva::Attachment> attachments) {
    bloc_->add(lgev::SetAttachments{std::move(attachments)});
  };
  strip_ = new AttachmentStrip(std::move(stripOptions), services_.strip);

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
  auto* generateRow = new QHBoxLayout(generate_);
  generateRow->setContentsMargins(landingPx(14), 0, landingPx(14), 0);
  generateRow->setSpacing(landingPx(6));
  auto* icon = new QLabel(generate_);
  generateIcon_ = icon;
  auto* logo = new QuelvaAnimatedLogo(generate_);
  logo->setFixedSize(landingPx(18), landingPx(18));
  generateLogo_ = logo;
  generateLabelHolder_ = new QWidget(generate_);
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
  card.field.interceptPaste = true;
  card.field.onPaste = [this] { (void)handlePaste(); };
  card.field.onTapOutside = [this] { dismissKeyboard(); };
  card.leadingActions = {templateButton_, settingsButton_};
  card.trailingActions = {generate_};
  card.borderRadius = 28;
  composer_ = new ComposerFieldCard(std::move(card));
  composer_->setObjectName(QStringLiteral("imageLandingPageGenComposer"));
  new LandingTemplateButtonFit(composer_->leadingRow(), templateButton_, settingsButton_);
  // Room for both buttons as icons, taken from the generate button if need be.
  composer_->leadingRow()->setMinimumWidth(landingPx(40) * 2 + landingPx(6));
  connect(composer_->field()->editor(), &QPlainTextEdit::textChanged, this, [this] {
    const QString text = composer_->field()->editor()->toPlainText();
    if (text != bloc_->state().prompt) bloc_->add(lgev::SetPrompt{text});
  });

  // The drop zone around it: several pictures at once, uploaded one after
  // another into the references folder.
  UploadZone::Options zoneOptions;
  zoneOptions.allowMultiple = true;
  zoneOptions.autoUpload = false;
  zoneOptions.allowedMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                                  QStringLiteral("image/webp")};
  zoneOptions.maxWidth = 1600;
  zoneOptions.compress = true;
  zoneOptions.folder = QStringLiteral("/ai/refs");
  zoneOptions.uploads = uploads_;
  zoneOptions.onFilesDropped = [this](QList<DroppedFile> files) { return handleDroppedFiles(std::move(files)); };
  zone_ = new UploadZone(
      composer_,
      [](bool) -> QWidget* {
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
  historyView_->setSelectionMode(QAbstractItemView::NoSelection);
  historyView_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  thumbnails_ = new PosPictures(this);
  historyModel_ = new ImageLandingHistoryModel(historyView_);
  historyDelegate_ = new ImageLandingHistoryDelegate(*thumbnails_, historyView_);
  historyDelegate_->setState(&bloc_->state());
  historyView_->setModel(historyModel_);
  historyDelegate_->installOn(historyView_);
  // Task cards with a reason are taller than the others.
  historyView_->setUniformItemSizes(false);
  historyView_->viewport()->setAutoFillBackground(false);
  connect(thumbnails_, &PosPictures::arrived, historyView_->viewport(), qOverload<>(&QWidget::update));
  connect(historyDelegate_, &ImageLandingHistoryDelegate::cardTapped, this, [this](const QString& id) {
    if (const std::optional<ImageGeneration> generation = listedGeneration(id)) tapCard(*generation);
  });
  connect(historyDelegate_, &ImageLandingHistoryDelegate::menuPressed, this, &ImageLandingPageGenView::showCardMenu);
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
  connect(historyView_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadMore(); });
}

void ImageLandingPageGenView::maybeLoadMore() {
  // The last row's loading animation sits over that row while it is in view.
  const int lastRow = historyModel_->rowCount() - 1;
  const bool footer = lastRow >= 0 && historyModel_->idAt(lastRow) == kImageLandingMoreRowId;
  const QRect footerRect = footer ? historyView_->visualRect(historyModel_->index(lastRow, 0)) : QRect();
  if (footer && historyStack_->currentWidget() == historyPage_ && footerRect.intersects(historyView_->viewport()->rect())) {
    if (!historyMore_) {
      auto* more = new QuelvaAnimatedLogo(historyView_->viewport());
      more->setObjectName(QStringLiteral("imageLandingPageGenMore"));
      more->setFixedSize(landingPx(30), landingPx(30));
      historyMore_ = more;
    }
    historyMore_->move(footerRect.center() - QPoint(historyMore_->width() / 2, historyMore_->height() / 2));
    historyMore_->show();
  } else if (historyMore_ && !footer) {
    delete historyMore_.data();
  } else if (historyMore_) {
    historyMore_->hide();
  }
  if (!history_ || pagingEnded_ || historyStack_->currentWidget() != historyPage_) return;
  const auto& list = history_->state();
  if (!list.items || !list.hasMore() || list.status == ResourceStatus::loading || history_->isBusy()) return;
  QScrollBar* bar = historyView_->verticalScrollBar();
  if (bar->maximum() - bar->value() >= landingPx(400)) return;
  itemsBeforeMore_ = list.items->size();
  history_->loadMore();
}

QWidget* ImageLandingPageGenView::buildEmptyState(QWidget* parent) {
  const auto& texts = landingTexts().imageLandingPageGen().emptyState();
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("imageLandingPageGenEmpty"));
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
  badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(landingCss(badgeFill)).arg(landingPx(48)));
  badge->setPixmap(lineIcon(LineIcon::image, theme.colorScheme.primary, landingPx(48)).pixmap(landingPx(48), landingPx(48)));
  column->addWidget(badge, 0, Qt::AlignHCenter);
  auto* title = landingLabel(texts.title(), 1.4, true, content);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* subtitle = landingLabel(texts.description(), 1.0, false, content);
  subtitle->setAlignment(Qt::AlignCenter);
  column->addWidget(subtitle);
  auto* tip = new QWidget(content);
  tip->setObjectName(QStringLiteral("imageLandingPageGenTip"));
  tip->setAttribute(Qt::WA_StyledBackground);
  QColor tipFill = theme.colorScheme.secondary;
  tipFill.setAlphaF(0.10);
  tip->setStyleSheet(QStringLiteral("#imageLandingPageGenTip { background: %1; border-radius: 12px; }").arg(landingCss(tipFill)));
  auto* tipRow = new QHBoxLayout(tip);
  auto* bulb = new QLabel(tip);
  bulb->setPixmap(lineIcon(LineIcon::infoOutline, theme.colorScheme.secondary, landingPx(20)).pixmap(landingPx(20), landingPx(20)));
  tipRow->addWidget(bulb, 0, Qt::AlignTop);
  auto* example = landingLabel(texts.tryPrefix() + u'"' + texts.example() + u'"', 0.95, false, tip);
  example->setObjectName(QStringLiteral("imageLandingPageGenExample"));
  QFont italic = example->font();
  italic.setItalic(true);
  example->setFont(italic);
  tipRow->addWidget(example, 1);
  column->addWidget(tip);
  column->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

void ImageLandingPageGenView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeLayout();
}

void ImageLandingPageGenView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!configWatched_) {
    if (ConfigProvider* provider = ConfigProvider::of(this)) {
      configWatched_ = true;
      connect(provider, &ConfigProvider::configChanged, this, &ImageLandingPageGenView::render);
    }
  }
  placeLayout();
  render();
}

void ImageLandingPageGenView::placeLayout() {
  // The body spans the screen's width; its width (not the window's) chooses.
  const Layout wanted = layoutForWidth(width() / UiScale::instance().zoom());
  if (placed_ && wanted == layout_) return;
  placed_ = true;
  layout_ = wanted;
  for (QWidget* part : {static_cast<QWidget*>(zone_), historyCard_, previewPanel_}) grid_->removeWidget(part);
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
      previewPanel_->hide();
      break;
  }
}

void ImageLandingPageGenView::dismissKeyboard() {
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
}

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
  auto listInputs = std::make_tuple(now.tasks, now.elapsed, now.selectedHistoryKey);
  if (shownListInputs_ != listInputs) {
    shownListInputs_ = std::move(listInputs);
    renderTasks();
  }
  if (now.notice.serial != seenNotice_) {
    seenNotice_ = now.notice.serial;
    showNotice(now.notice);
  }
  renderPreview();
}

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
  delete generateLabelHolder_->layout()->takeAt(0);
  qDeleteAll(generateLabelHolder_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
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
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  generateLabelHolder_->layout()->addWidget(label);
  generate_->setMinimumWidth(landingPx(14 + 18 + 6 + 14) + label->sizeHint().width());
}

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

PanelRoute* ImageLandingPageGenView::showGenerationOptionsPanel() {
  const ImageLandingPageGenState& now = bloc_->state();
  ImageLandingPageGenerationOptions options{now.aspectRatio, now.imageModelId, now.textModelId, now.outputSize,
                                            now.resolution};
  // Every choice is stored at once: the price follows while the panel is open.
  ImageLandingPageGenerationOptionsCallbacks callbacks;
  QPointer<ImageLandingPageGenBloc> bloc(bloc_);
  callbacks.onAspectRatioChanged = [bloc](ImageAspectRatio ratio) {
    if (bloc) bloc->add(lgev::SetAspectRatio{ratio});
  };
  callbacks.onImageModelChanged = [bloc](QString id) {
    if (bloc) bloc->add(lgev::SetImageModel{std::move(id)});
  };
  callbacks.onTextModelChanged = [bloc](QString id) {
    if (bloc) bloc->add(lgev::SetTextModel{std::move(id)});
  };
  callbacks.onOutputSizeChanged = [bloc](ImageOutputSize size) {
    if (bloc) bloc->add(lgev::SetOutputSize{size});
  };
  callbacks.onResolutionChanged = [bloc](ImageResolution resolution) {
    if (bloc) bloc->add(lgev::SetResolution{resolution});
  };
  const QList<quelva::AIModel> images = landingPageImageModelsFromConfig(this);
  const QList<quelva::AIModel> texts = landingPageTextModelsFromConfig(this);
  return showPanel(this, [=](PanelRoute& route) -> QWidget* {
    auto* panel = new ImageLandingPageGenerationOptionsPanel(options, images, texts, callbacks);
    StandardPanelContent::Options frame;
    frame.width = 460;
    return new StandardPanelContent(route, panel, frame);
  });
}

PanelRoute* ImageLandingPageGenView::showTemplatePanel() {
  const QString selected = bloc_->state().selectedTemplateName;
  QPointer<ImageLandingPageGenBloc> bloc(bloc_);
  return showPanel(this, [selected, bloc](PanelRoute& route) -> QWidget* {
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
      card.onTap = [bloc, route = QPointer<PanelRoute>(&route), name = design.name] {
        if (bloc) bloc->add(lgev::SetTemplate{name});
        if (route) route->dismiss();
      };
      cells->addWidget(new LandingPageTemplateCard(std::move(card), grid), int(i / 2), int(i % 2));
    }
    cells->setRowStretch(int((templates.size() + 1) / 2), 1);
    scroll->setWidget(grid);
    StandardPanelContent::Options frame;
    frame.width = 400;
    return new StandardPanelContent(route, scroll, frame);
  });
}

void ImageLandingPageGenView::generate() {
  dismissKeyboard();
  bloc_->add(lgev::Generate{landingPageImageModelsFromConfig(this), landingPageTextModelsFromConfig(this)});
}

QCoro::Task<void> ImageLandingPageGenView::handlePaste(const QMimeData* data) {
  QPointer<ImageLandingPageGenView> self(this);
  const QMimeData* source = data ? data : QApplication::clipboard()->mimeData();
  if (!source) co_return;
  // Only a PNG becomes a reference; anything else is tried as text.
  const QByteArray png = source->hasFormat(QStringLiteral("image/png")) ? source->data(QStringLiteral("image/png"))
                                                                         : QByteArray();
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
  const InsertedText inserted =
      insertTextAtSelection(editor->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), pasted);
  // One edit: the listeners see a single change, the caret follows it.
  cursor.beginEditBlock();
  cursor.insertText(pasted);
  cursor.endEditBlock();
  cursor.setPosition(inserted.caret);
  editor->setTextCursor(cursor);
}

QCoro::Task<void> ImageLandingPageGenView::handleDroppedFiles(QList<DroppedFile> files) {
  if (files.isEmpty()) co_return;
  QPointer<ImageLandingPageGenView> self(this);
  const QStringList placeholders = bloc_->addPendingReferencePlaceholders(int(files.size()));
  // The upload runs beside the zone's drop handling.
  [](QPointer<ImageLandingPageGenView> view, QList<DroppedFile> dropped, QStringList pending) -> QCoro::Task<void> {
    try {
      auto uploading = view->zone_->upload(std::move(dropped));
      const QStringList urls = co_await std::move(uploading);
      if (!view) co_return;
      view->bloc_->addReferenceUrls(urls);
    } catch (...) {
      // The zone told the merchant; the run's placeholders go.
      if (view) view->bloc_->dropPendingReferences(pending);
    }
  }(self, std::move(files), placeholders);
  co_return;
}

namespace {

// The preview's action buttons: with their texts while the row has room for
// all of them, else their icons alone, the texts then in their tooltips.
class LandingPreviewActionRow final : public QWidget {
 public:
  using QWidget::QWidget;
  void addButton(QPushButton* button) {
    buttons_.append({button, button->text(), button->sizeHint().width()});
    fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    fit();
  }

 private:
  struct Entry {
    QPushButton* button;
    QString text;
    int fullWidth;
  };
  void fit() {
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    int needed = margins.left() + margins.right();
    for (const Entry& entry : buttons_) needed += entry.fullWidth + (layout() ? layout()->spacing() : 0);
    const bool roomy = needed <= width();
    for (const Entry& entry : buttons_) {
      entry.button->setText(roomy ? entry.text : QString());
      entry.button->setToolTip(roomy ? QString() : entry.text);
    }
  }
  QList<Entry> buttons_;
};

// The previewed picture: kept whole and drawn as wide as the label is.
class LandingFitPicture final : public QLabel {
 public:
  using QLabel::QLabel;
  void setImage(QImage image) {
    image_ = std::move(image);
    fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) fit();
  }

 private:
  void fit() {
    if (image_.isNull()) return;
    const int width = std::max(1, contentsRect().width());
    setPixmap(QPixmap::fromImage(image_.scaledToWidth(width, Qt::SmoothTransformation)));
  }
  QImage image_;
};

}  // namespace

QList<ImageGeneration> ImageLandingPageGenView::visibleGenerations() const {
  QList<ImageGeneration> visible;
  if (!history_ || !history_->state().items) return visible;
  for (const ImageGeneration& g : *history_->state().items)
    if (g.isProcessing() || !g.generatedImageUrl.value_or(QString()).isEmpty()) visible.append(g);
  return visible;
}

bool ImageLandingPageGenView::sheetWindow() const {
  const QWidget* w = window();
  return (w ? w->width() : width()) / UiScale::instance().zoom() <= kSheetWindowWidth;
}

void ImageLandingPageGenView::tapCard(const ImageGeneration& generation) {
  if (generation.isProcessing()) return;
  const QString url = generation.generatedImageUrl.value_or(QString());
  const QString title = generation.displayTitle();
  const bool sheet = sheetWindow();
  std::optional<QString> preview;
  if (!url.isEmpty() && !sheet) preview = url;
  bloc_->add(lgev::SelectCard{url.isEmpty() ? generation.id : url, title, preview});
  if (!url.isEmpty() && sheet) showMobilePreviewSheet(url, title);
}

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

// ---- the history list -------------------------------------------------------

QList<ImageLandingHistoryRow> imageLandingHistoryRows(const QList<AiImageLandingPageGenerationTaskEntry>& tasks,
                                                      const QList<ImageGeneration>& generations) {
  QList<ImageLandingHistoryRow> rows;
  rows.reserve(tasks.size() + generations.size() + 1);
  for (qsizetype i = tasks.size() - 1; i >= 0; --i)
    rows.append({kImageLandingTaskRowPrefix + tasks.at(i).id, tasks.at(i), {}});
  for (const ImageGeneration& g : generations) rows.append({kImageLandingGenerationRowPrefix + g.id, {}, g});
  return rows;
}

ImageLandingHistoryCardFace imageLandingHistoryCardFace(const ImageGeneration& generation,
                                                        const std::optional<QString>& selectedKey,
                                                        const quelva::DateTime& now, const Translations& texts) {
  ImageLandingHistoryCardFace face;
  const QString url = generation.generatedImageUrl.value_or(QString());
  const bool processing = generation.isProcessing();
  face.title = landingCutTitle(generation.displayTitle(), 60);
  if (processing) {
    face.badge = ImageLandingHistoryCardFace::Badge::running;
    face.badgeText = generation.status == QLatin1String("processing") ? texts.voiceGen().status().processing()
                                                                        : texts.imageLandingPageGen().status().pending();
  } else if (!url.isEmpty()) {
    face.badge = ImageLandingHistoryCardFace::Badge::ready;
    face.badgeText = texts.imageLandingPageGen().status().ready();
  }
  face.age = voiceGenFormatTimeAgo(generation.createdAt.value_or(now), now, texts);
  face.highlighted = selectedKey && ((!url.isEmpty() && *selectedKey == url) || *selectedKey == generation.id);
  face.menu = !processing && !url.isEmpty();
  face.tappable = !processing;
  return face;
}

ImageLandingTaskCardFace imageLandingTaskCardFace(const AiImageLandingPageGenerationTaskEntry& task,
                                                  std::chrono::milliseconds elapsed, const Translations& texts) {
  ImageLandingTaskCardFace face;
  face.failed = task.status == ImageLandingPageGenerationTaskStatus::failed;
  face.label = task.shortLabel(texts.imageLandingPageGen().screenTitle());
  face.badgeText = face.failed ? texts.voiceGen().status().failed() : texts.voiceGen().status().processing();
  if (!face.failed && elapsed >= std::chrono::seconds(1)) face.elapsed = voiceGenFormatDuration(elapsed);
  face.error = task.error.value_or(face.failed ? texts.imageLandingPageGen().errors().startFailedShort() : QString());
  face.progress = face.failed ? 0 : landingPageProgressPercentage(elapsed);
  return face;
}

ImageLandingHistoryModel::ImageLandingHistoryModel(QObject* parent)
    : RecordListModel<ImageLandingHistoryRow>(parent) {
  setDisplayText([](const ImageLandingHistoryRow& row) {
    if (row.task) return row.task->prompt;
    return row.generation ? row.generation->displayTitle() : QString();
  });
}

void ImageLandingHistoryModel::show(QList<ImageLandingHistoryRow> rows) {
  bool sameRows = rows.size() == rowCount();
  for (qsizetype i = 0; sameRows && i < rows.size(); ++i) sameRows = idAt(int(i)) == rows.at(i).id;
  if (!sameRows) {
    setRecords(std::move(rows));
    return;
  }
  QList<ImageLandingHistoryRow> changed;
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (!(recordAt(int(i)) == rows.at(i))) changed.append(std::move(rows[i]));
  if (!changed.isEmpty()) updateMany(std::move(changed));
}

namespace {

constexpr RecordCardDelegateBase::Metrics kImageLandingCardMetrics{96, 8, 8};
constexpr double kImageLandingButton = 36;
constexpr double kImageLandingThumb = 80;

// Where the parts of a card lie inside its content, as if left to right.
struct ImageLandingCardLayout {
  QRect picture;
  QRect button;
  QRect text;
};

ImageLandingCardLayout imageLandingCardLayout(const QRect& content, bool button) {
  const auto px = [](double logical) { return landingPx(logical); };
  ImageLandingCardLayout layout;
  layout.picture = QRect(content.left(), content.top(), px(kImageLandingThumb), px(kImageLandingThumb));
  if (button)
    layout.button = QRect(content.right() - px(kImageLandingButton) + 1, content.top(), px(kImageLandingButton),
                          px(kImageLandingButton));
  const int left = layout.picture.right() + 1 + px(12);
  const int right = button ? layout.button.left() - px(4) : content.right() + 1;
  layout.text = QRect(left, content.top(), std::max(0, right - left), content.height());
  return layout;
}

QFont imageLandingTitleFont(const QFont& base) {
  QFont font = base;
  font.setWeight(QFont::DemiBold);
  return font;
}

QFont imageLandingBadgeFont(const QFont& base) {
  QFont font = base;
  if (base.pixelSize() > 0) {
    font.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * 0.85))));
  } else {
    font.setPointSizeF(base.pointSizeF() * 0.85);
  }
  return font;
}

// A small pill at the start of `line` (a visual rectangle), its text from the
// texts' tables; gives its width.
int paintImageLandingBadge(QPainter* painter, const RecordCardPaint& card, const QRect& logical, const QString& text,
                           const QColor& fill, const QColor& ink) {
  painter->save();
  painter->setFont(imageLandingBadgeFont(card.font));
  const int width = painter->fontMetrics().horizontalAdvance(text) + card.px(16);
  const QRect pill = card.visual(QRect(logical.left(), logical.top(), std::min(width, logical.width()), logical.height()));
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawRoundedRect(pill, card.px(8), card.px(8));
  painter->setPen(ink);
  painter->drawText(pill, Qt::AlignCenter, text);
  painter->restore();
  return width;
}

// A progress circle: a faint track and the share done; none: a turning arc.
void paintImageLandingCircle(QPainter* painter, const QRectF& box, std::optional<double> fraction, const QColor& color) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const double stroke = std::max(2.0, box.width() / 10);
  const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  if (fraction) {
    painter->setPen(QPen(withOpacity(color, 20), stroke));
    painter->drawEllipse(ring);
    painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    painter->drawArc(ring, 90 * 16, -int(std::lround(*fraction * 360 * 16)));
  } else {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow().time_since_epoch());
    painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    painter->drawArc(ring, -int((ms.count() % 1000) * 360 / 1000) * 16, 270 * 16);
  }
  painter->restore();
}

QRect imageLandingCentred(const QRect& box, int side) {
  return QRect(box.center().x() - side / 2 + 1, box.center().y() - side / 2 + 1, side, side);
}

}  // namespace

ImageLandingHistoryDelegate::ImageLandingHistoryDelegate(PosPictures& thumbnails, QObject* parent)
    : RecordCardDelegate<ImageLandingHistoryRow>(kImageLandingCardMetrics, parent), thumbnails_(thumbnails) {}

std::optional<ImageLandingHistoryCardFace> ImageLandingHistoryDelegate::cardFace(const QModelIndex& index) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row || !row->generation) return std::nullopt;
  return imageLandingHistoryCardFace(*row->generation, state_ ? state_->selectedHistoryKey : std::nullopt,
                                     quelva::DateTime::now(), landingTexts());
}

std::optional<ImageLandingTaskCardFace> ImageLandingHistoryDelegate::taskFace(const QModelIndex& index) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row || !row->task) return std::nullopt;
  return imageLandingTaskCardFace(*row->task, state_ ? state_->elapsed : std::chrono::milliseconds(0), landingTexts());
}

int ImageLandingHistoryDelegate::taskCardHeight(const QFont& font, const ImageLandingTaskCardFace& face) const {
  // The label's two lines, the badge, then the bar or the reason's box.
  const int line = QFontMetrics(font).height();
  const int titleLine = QFontMetrics(imageLandingTitleFont(font)).height();
  const int badge = QFontMetrics(imageLandingBadgeFont(font)).height() + landingPx(4);
  int column = 2 * titleLine + landingPx(6) + badge;
  if (!face.failed) column += landingPx(6) + landingPx(4);
  if (!face.error.isEmpty()) column += landingPx(6) + 2 * line + landingPx(12);
  return std::max(column, landingPx(kImageLandingThumb));
}

QSize ImageLandingHistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (row && !row->task && !row->generation) return {0, landingPx(48)};
  const int frame = 2 * landingPx(kImageLandingCardMetrics.padding) + landingPx(kImageLandingCardMetrics.gap);
  if (!row || !row->task) {
    // The thumbnail, or the title's two lines over the state line.
    const int titleLine = QFontMetrics(imageLandingTitleFont(option.font)).height();
    const int badge = QFontMetrics(imageLandingBadgeFont(option.font)).height() + landingPx(4);
    return {0, std::max(landingPx(kImageLandingThumb), landingPx(2) + 2 * titleLine + landingPx(6) + badge) + frame};
  }
  const ImageLandingTaskCardFace face = imageLandingTaskCardFace(*row->task, std::chrono::milliseconds(0), landingTexts());
  return {0, taskCardHeight(option.font, face) + frame};
}

QRect ImageLandingHistoryDelegate::partRect(const QStyleOptionViewItem& option, const QModelIndex& index, Part part) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row || (!row->task && !row->generation) || part == Part::none) return {};
  const QRect card = option.rect.adjusted(0, 0, 0, -landingPx(kImageLandingCardMetrics.gap));
  if (part == Part::card) return card;
  const bool button = row->generation ? cardFace(index)->menu : taskFace(index)->failed;
  if (!button || (part == Part::menu) != bool(row->generation)) return {};
  const int padding = landingPx(kImageLandingCardMetrics.padding);
  const QRect content = card.adjusted(padding, padding, -padding, -padding);
  return QStyle::visualRect(option.direction, content, imageLandingCardLayout(content, true).button);
}

ImageLandingHistoryDelegate::Part ImageLandingHistoryDelegate::partAt(const QStyleOptionViewItem& option,
                                                                      const QModelIndex& index, const QPoint& point) const {
  for (const Part part : {Part::menu, Part::remove, Part::card})
    if (partRect(option, index, part).contains(point)) return part;
  return Part::none;
}

bool ImageLandingHistoryDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row) return false;
  const Part part = partAt(option, index, mouse->position().toPoint());
  if (row->task) {
    if (part == Part::remove) emit removePressed(row->task->id);
    return part != Part::none;
  }
  if (!row->generation) return false;
  if (part == Part::menu) {
    emit menuPressed(row->generation->id, partRect(option, index, Part::menu));
  } else if (part == Part::card && cardFace(index)->tappable) {
    emit cardTapped(row->generation->id);
  }
  return part != Part::none;
}

bool ImageLandingHistoryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return RecordCardDelegate::helpEvent(event, view, option, index);
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  QString tip;
  const Part part = partAt(option, index, event->pos());
  if (row && row->task && part == Part::remove) {
    tip = landingTexts().voiceGen().actions().remove();
  } else if (row && row->generation && part == Part::card) {
    // A title cut on the card shows whole.
    const QString title = row->generation->displayTitle();
    if (cardFace(index)->title != title) tip = dataToolTip(title);
  }
  return showPartToolTip(event, view, tip);
}

void ImageLandingHistoryDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card,
                                              const ImageLandingHistoryRow& row) const {
  if (row.task) paintTask(painter, card, *row.task);
  if (row.generation) paintGeneration(painter, card, *row.generation);
}

void ImageLandingHistoryDelegate::paintGeneration(QPainter* painter, const RecordCardPaint& card,
                                                  const ImageGeneration& generation) const {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  const ImageLandingHistoryCardFace face = imageLandingHistoryCardFace(
      generation, state_ ? state_->selectedHistoryKey : std::nullopt, quelva::DateTime::now(), landingTexts());
  // The surface: tinted and outlined while highlighted.
  const QRectF surface = QRectF(card.card).adjusted(0.5, 0.5, -0.5, -0.5);
  painter->setPen(face.highlighted ? QPen(colors.primary, 1) : Qt::NoPen);
  painter->setBrush(face.highlighted ? withOpacity(colors.primaryContainer, 30) : colors.surfaceContainerLow);
  painter->drawRoundedRect(surface, card.px(12), card.px(12));

  const ImageLandingCardLayout layout = imageLandingCardLayout(card.content, face.menu);
  // The thumbnail, cropped to fill; the picture icon while there is none.
  const QRect picture = card.visual(layout.picture);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(picture), card.px(10), card.px(10));
  painter->fillPath(tile, theme.pictures.placeholder);
  const QString url = generation.generatedImageUrl.value_or(QString());
  const QImage image = generation.isProcessing() || url.isEmpty() ? QImage() : thumbnails_.picture(url);
  if (generation.isProcessing()) {
    paintImageLandingCircle(painter, imageLandingCentred(picture, card.px(24)), std::nullopt, colors.primary);
  } else if (!image.isNull()) {
    const qint64 key = image.cacheKey() ^ (qint64(picture.width()) << 48);
    auto found = scaledThumbnails_.constFind(key);
    if (found == scaledThumbnails_.constEnd()) {
      if (scaledThumbnails_.size() > 256) scaledThumbnails_.clear();
      found = scaledThumbnails_.insert(
          key, image.scaled(picture.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }
    const QImage& filled = *found;
    painter->save();
    painter->setClipPath(tile, Qt::IntersectClip);
    painter->drawImage(picture, filled,
                       QRect((filled.width() - picture.width()) / 2, (filled.height() - picture.height()) / 2,
                             picture.width(), picture.height()));
    painter->restore();
  } else {
    paintLineIcon(*painter, imageLandingCentred(picture, card.px(28)), LineIcon::image, colors.onSurfaceVariant);
  }

  // The title on two lines at most, then the state line.
  painter->setFont(imageLandingTitleFont(card.font));
  painter->setPen(colors.onSurface);
  const int titleLine = painter->fontMetrics().height();
  const QRect titleBox(layout.text.left(), layout.text.top() + card.px(2), layout.text.width(), 2 * titleLine);
  const int lines = drawTwoLines(painter, card.visual(titleBox), face.title);
  const int badgeHeight = QFontMetrics(imageLandingBadgeFont(card.font)).height() + card.px(4);
  const QRect state(layout.text.left(), titleBox.top() + std::max(1, lines) * titleLine + card.px(6), layout.text.width(),
                    badgeHeight);
  int used = 0;
  if (face.badge == ImageLandingHistoryCardFace::Badge::running) {
    used = paintImageLandingBadge(painter, card, state, face.badgeText, colors.primaryContainer, colors.onPrimaryContainer);
  } else if (face.badge == ImageLandingHistoryCardFace::Badge::ready) {
    used = paintImageLandingBadge(painter, card, state, face.badgeText, colors.tertiaryContainer, colors.onTertiaryContainer);
  }
  if (used > 0) used += card.px(8);
  painter->setFont(card.font);
  painter->setPen(theme.roles.mutedText);
  const QRect age(state.left() + used, state.top(), std::max(0, state.width() - used), state.height());
  painter->drawText(card.visual(age), int(Qt::AlignLeading | Qt::AlignVCenter), face.age);

  if (face.menu) {
    const QRect button = card.visual(layout.button);
    paintLineIcon(*painter, imageLandingCentred(button, card.px(20)), LineIcon::moreVertical, colors.onSurfaceVariant);
  }
}

void ImageLandingHistoryDelegate::paintTask(QPainter* painter, const RecordCardPaint& card,
                                            const AiImageLandingPageGenerationTaskEntry& task) const {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  const ImageLandingTaskCardFace face =
      imageLandingTaskCardFace(task, state_ ? state_->elapsed : std::chrono::milliseconds(0), landingTexts());
  const QColor family = face.failed ? colors.error : colors.primary;
  painter->setPen(Qt::NoPen);
  painter->setBrush(withOpacity(face.failed ? colors.errorContainer : colors.primaryContainer, 30));
  painter->drawRoundedRect(QRectF(card.card), card.px(12), card.px(12));

  const ImageLandingCardLayout layout = imageLandingCardLayout(card.content, face.failed);
  // The tile: a diagonal gradient in the card's colours, the progress circle
  // or the error mark in its middle.
  const QRect tile = card.visual(layout.picture);
  QLinearGradient shade(tile.topLeft(), tile.bottomRight());
  shade.setColorAt(0, withOpacity(family, 25));
  shade.setColorAt(1, withOpacity(family, 8));
  painter->setBrush(shade);
  painter->drawRoundedRect(QRectF(tile), card.px(12), card.px(12));
  if (face.failed) {
    paintLineIcon(*painter, imageLandingCentred(tile, card.px(32)), LineIcon::errorOutline, family);
  } else {
    paintImageLandingCircle(painter, imageLandingCentred(tile, card.px(36)), face.progress, family);
  }

  painter->setFont(imageLandingTitleFont(card.font));
  painter->setPen(colors.onSurface);
  const int titleLine = painter->fontMetrics().height();
  const QRect labelBox(layout.text.left(), layout.text.top(), layout.text.width(), 2 * titleLine);
  const int lines = std::max(1, drawTwoLines(painter, card.visual(labelBox), face.label));
  const int badgeHeight = QFontMetrics(imageLandingBadgeFont(card.font)).height() + card.px(4);
  const QRect state(layout.text.left(), labelBox.top() + lines * titleLine + card.px(6), layout.text.width(), badgeHeight);
  const int badge = paintImageLandingBadge(painter, card, state, face.badgeText, withOpacity(family, 15), family);
  if (!face.elapsed.isEmpty()) {
    QFont bold = card.font;
    bold.setWeight(QFont::Bold);
    painter->setFont(bold);
    painter->setPen(colors.primary);
    const QRect time(state.left() + badge + card.px(10), state.top(), std::max(0, state.width() - badge - card.px(10)),
                     state.height());
    painter->drawText(card.visual(time), int(Qt::AlignLeading | Qt::AlignVCenter), face.elapsed);
  }
  int next = state.bottom() + 1;
  if (!face.failed) {
    // The bar, with the same value as the circle.
    const QRect track(state.left(), next + card.px(6), state.width(), card.px(4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(family, 20));
    painter->drawRoundedRect(card.visual(track), card.px(2), card.px(2));
    painter->setBrush(family);
    painter->drawRoundedRect(card.visual(QRect(track.left(), track.top(), int(std::lround(face.progress * track.width())),
                                               track.height())),
                             card.px(2), card.px(2));
    next = track.bottom() + 1;
  }
  if (!face.error.isEmpty()) {
    painter->setFont(card.font);
    const int line = painter->fontMetrics().height();
    const QRect box(state.left(), next + card.px(6), state.width(), 2 * line + card.px(12));
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(colors.error, 8));
    painter->drawRoundedRect(card.visual(box), card.px(8), card.px(8));
    const int icon = card.px(16);
    paintLineIcon(*painter, card.visual(QRect(box.left() + card.px(8), box.top() + card.px(6) + (line - icon) / 2, icon, icon)),
                  LineIcon::errorOutline, colors.error);
    const int textLeft = box.left() + card.px(8) + icon + card.px(8);
    QRect text(textLeft, box.top() + card.px(6), std::max(0, box.right() - card.px(8) - textLeft), 2 * line);
    painter->setPen(colors.onSurface);
    // One line sits in the box's middle.
    if (painter->fontMetrics().horizontalAdvance(face.error.simplified()) <= text.width())
      text = QRect(text.left(), box.top() + (box.height() - line) / 2, text.width(), line);
    drawTwoLines(painter, card.visual(text), face.error);
  }
  if (face.failed) {
    const QRect button = card.visual(layout.button);
    paintLineIcon(*painter, imageLandingCentred(button, card.px(18)), LineIcon::close, family);
  }
}

void ImageLandingPageGenView::showCardMenu(const QString& generationId, const QRect& button) {
  const std::optional<ImageGeneration> generation = listedGeneration(generationId);
  if (!generation) return;
  const Theme& theme = currentTheme();
  const auto& a = landingTexts().imageLandingPageGen().actions();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("imageLandingPageGenCardMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QList<std::tuple<QString, LineIcon, QString>> entries = {
      {QStringLiteral("preview"), LineIcon::eye, a.preview()},        {QStringLiteral("edit"), LineIcon::edit, a.edit()},
      {QStringLiteral("download"), LineIcon::download, a.download()}, {QStringLiteral("share"), LineIcon::upload, a.share()},
      {QStringLiteral("open"), LineIcon::openInNew, a.openUrl()}};
  for (const auto& [key, glyph, text] : entries) {
    QAction* entry = menu->addAction(lineIcon(glyph, theme.colorScheme.onSurface, landingPx(18)), text);
    entry->setData(key);
    connect(entry, &QAction::triggered, this, [this, g = *generation, key = key] { runCardAction(g, key); });
  }
  // Under the button, from its leading edge.
  const QPoint corner = isRightToLeft() ? button.bottomRight() : button.bottomLeft();
  menu->popup(historyView_->viewport()->mapToGlobal(corner));
}

std::optional<ImageGeneration> ImageLandingPageGenView::listedGeneration(const QString& id) const {
  const ImageLandingHistoryRow* row = historyModel_->recordById(kImageLandingGenerationRowPrefix + id);
  if (!row || !row->generation) return std::nullopt;
  return row->generation;
}

QWidget* ImageLandingPageGenView::buildPreviewImage(const QString& url, int bottomInset, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("imageLandingPageGenPreviewImage"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setAlignment(Qt::AlignCenter);
  auto* picture = new LandingFitPicture;
  picture->setObjectName(QStringLiteral("imageLandingPageGenPreviewPicture"));
  picture->setMinimumWidth(1);
  picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  picture->setContentsMargins(0, 0, 0, bottomInset);
  scroll->setWidget(picture);
  [](QPointer<LandingFitPicture> label, QPointer<QScrollArea> area, QString address) -> QCoro::Task<void> {
    auto loading = NetworkImageCache::instance().load(QUrl(address));
    const QImage image = co_await std::move(loading);
    if (!label || !area) co_return;
    const Theme& theme = currentTheme();
    if (image.isNull()) {
      label->setAlignment(Qt::AlignCenter);
      label->setStyleSheet(QStringLiteral("color: %1;").arg(landingCss(theme.colorScheme.error)));
      label->setText(landingTexts().imageLandingPageGen().preview().loadFailed());
      label->setObjectName(QStringLiteral("imageLandingPageGenPreviewFailed"));
      co_return;
    }
    // Whole and as wide as the view; a tall picture scrolls.
    label->setImage(image);
  }(picture, scroll, url);
  return scroll;
}

QWidget* ImageLandingPageGenView::buildPreviewActions(const QString& url, const QString& title, QWidget* parent) {
  const auto& a = landingTexts().imageLandingPageGen().actions();
  const Theme& theme = currentTheme();
  auto* row = new LandingPreviewActionRow(parent);
  row->setObjectName(QStringLiteral("imageLandingPageGenPreviewActions"));
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(landingPx(12), landingPx(8), landingPx(12), landingPx(12));
  const QList<std::tuple<QString, LineIcon, QString>> entries = {{QStringLiteral("share"), LineIcon::upload, a.share()},
                                                                 {QStringLiteral("download"), LineIcon::download, a.download()},
                                                                 {QStringLiteral("open"), LineIcon::openInNew, a.openUrl()}};
  for (const auto& [key, glyph, text] : entries) {
    auto* button = new QPushButton(lineIcon(glyph, theme.colorScheme.primary, landingPx(18)), text, row);
    button->setObjectName(QStringLiteral("imageLandingPageGenPreview_") + key);
    connect(button, &QPushButton::clicked, this, [this, key = key, url, title] {
      if (key == QLatin1String("share")) {
        (void)shareImage(url, title);
      } else if (key == QLatin1String("download")) {
        (void)downloadImage(url, title);
      } else {
        launchImageUrl(url);
      }
    });
    buttons->addWidget(button, 1);
    row->addButton(button);
  }
  return row;
}

void ImageLandingPageGenView::renderPreview() {
  const ImageLandingPageGenState& now = bloc_->state();
  const auto& p = landingTexts().imageLandingPageGen().preview();
  const Theme& theme = currentTheme();
  // What the panel shows: a key for each case, so an unchanged case keeps
  // its picture.
  std::optional<ImageGeneration> found;
  if (now.previewImageUrl && history_ && history_->state().items)
    for (const ImageGeneration& g : *history_->state().items)
      if (g.generatedImageUrl == now.previewImageUrl || g.id == *now.previewImageUrl) {
        found = g;
        break;
      }
  QString key;
  if (!now.previewImageUrl) {
    key = QStringLiteral("placeholder");
  } else if (!found) {
    key = QStringLiteral("notAvailable");
  } else if (!found->generatedImageUrl.value_or(QString()).isEmpty()) {
    key = QStringLiteral("image:") + *found->generatedImageUrl + (found->isProcessing() ? u'1' : u'0') +
          found->displayTitle();
  } else {
    key = found->isProcessing() ? QStringLiteral("generating") : QStringLiteral("notAvailable");
  }
  if (shownPreviewKey_ == key) return;
  shownPreviewKey_ = key;
  while (QLayoutItem* item = previewColumn_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const auto centred = [&](QWidget* top, const QString& text, const QString& hint) {
    auto* holder = new QWidget(previewPanel_);
    holder->setObjectName(QStringLiteral("imageLandingPageGenPreview_") + key);
    auto* column = new QVBoxLayout(holder);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(top, 0, Qt::AlignHCenter);
    auto* label = landingLabel(text, 1.05, false, holder);
    label->setObjectName(QStringLiteral("imageLandingPageGenPreviewText"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    if (!hint.isEmpty()) {
      auto* small = landingLabel(hint, 0.9, false, holder);
      small->setAlignment(Qt::AlignCenter);
      small->setStyleSheet(QStringLiteral("color: %1;").arg(landingCss(theme.roles.mutedText)));
      column->addWidget(small);
    }
    previewColumn_->addWidget(holder, 1);
  };
  const auto icon = [&] {
    auto* glyph = new QLabel;
    glyph->setPixmap(lineIcon(LineIcon::image, theme.roles.mutedText, landingPx(64)).pixmap(landingPx(64), landingPx(64)));
    return glyph;
  };
  if (key == QLatin1String("placeholder")) {
    centred(icon(), p.placeholder(), p.clickToPreview());
  } else if (key == QLatin1String("notAvailable")) {
    centred(icon(), p.notAvailable(), QString());
  } else if (key == QLatin1String("generating")) {
    centred(new ProgressSpinner(landingPx(48)), p.generating(), QString());
  } else {
    const QString url = *found->generatedImageUrl;
    previewColumn_->addWidget(buildPreviewImage(url, 0, previewPanel_), 1);
    if (!found->isProcessing()) previewColumn_->addWidget(buildPreviewActions(url, found->displayTitle(), previewPanel_));
  }
}

PanelRoute* ImageLandingPageGenView::showMobilePreviewSheet(const QString& url, const QString& title) {
  quelva::DateTime created = quelva::DateTime::now();
  if (history_ && history_->state().items)
    for (const ImageGeneration& g : *history_->state().items)
      if (g.generatedImageUrl == url) {
        if (g.createdAt) created = *g.createdAt;
        break;
      }
  const int sheetHeight = int((window() ? window()->height() : this->height()) * 0.9);
  return showPanel(
      this,
      [this, url, title, created, sheetHeight](PanelRoute& route) -> QWidget* {
        const Translations& t = landingTexts();
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("imageLandingPageGenSheet"));
        sheet->setMinimumHeight(sheetHeight);
        auto* column = new QVBoxLayout(sheet);
        auto* header = new QHBoxLayout;
        auto* close = new QToolButton(sheet);
        close->setObjectName(QStringLiteral("imageLandingPageGenSheetClose"));
        close->setAutoRaise(true);
        close->setIcon(lineIcon(LineIcon::close, palette().color(QPalette::WindowText), landingPx(20)));
        close->setToolTip(t.app().general().close());
        connect(close, &QToolButton::clicked, &route, [route = &route] { route->dismiss(); });
        header->addWidget(close);
        auto* name = new DataLabel(landingCutTitle(title, 40), 1, sheet);
        name->setObjectName(QStringLiteral("imageLandingPageGenSheetTitle"));
        QFont bold = name->font();
        bold.setWeight(QFont::Bold);
        name->setFont(bold);
        header->addWidget(name, 1);
        header->addWidget(new QLabel(voiceGenFormatTimeAgo(created, quelva::DateTime::now(), t), sheet));
        column->addLayout(header);
        column->addWidget(buildPreviewImage(url, landingPx(100), sheet), 1);
        return sheet;
      },
      PanelMode::sheet);
}

void ImageLandingPageGenView::launchImageUrl(const QString& url) {
  UrlLauncher& launcher = services_.launcher ? *services_.launcher : nativeUrlLauncher();
  const QUrl address(url);
  // Only web addresses leave the program.
  const QString scheme = address.scheme().toLower();
  const bool web = address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
  if (!web || !launcher.open(address))
    SnackbarContextX::showErrorSnackBar(this, landingTexts().imageLandingPageGen().errors().openUrlFailed());
}

QCoro::Task<void> ImageLandingPageGenView::withBlockingLoader(std::function<QCoro::Task<void>()> action) {
  QPointer<ImageLandingPageGenView> self(this);
  QPointer<ModalOverlay> loader = new ModalOverlay(this, false);
  loader->setObjectName(QStringLiteral("imageLandingPageGenLoader"));
  auto* cardLayout = new QVBoxLayout(loader->card());
  cardLayout->addWidget(new ProgressSpinner(landingPx(32), loader->card()));
  loader->show();
  std::exception_ptr failure;
  try {
    auto running = action();
    co_await std::move(running);
  } catch (...) {
    failure = std::current_exception();
  }
  if (loader) loader->dismiss();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<std::optional<QString>> ImageLandingPageGenView::handOver(QByteArray bytes, QString title) {
  // The picture is written under its name in a folder of its own, then
  // handed to the merchant (the save dialog on the desktop).
  auto folder = std::make_shared<QTemporaryDir>();
  const QString name = landingFileBaseName(title, quelva::DateTime::now().millisecondsSinceEpoch());
  const QString path = saveExportedImageBytes(bytes, mimeTypeForImageExtension(QStringLiteral("png")),
                                              QStringLiteral("png"), name, folder->path());
  FileShareService& share = services_.share ? *services_.share : nativeFileShare();
  auto sharing = share.share(SharedFile{path, QStringLiteral("image/png"), name});
  std::optional<QString> place = co_await std::move(sharing);
  co_return place;
}

QCoro::Task<void> ImageLandingPageGenView::downloadImage(QString url, QString title) {
  QPointer<ImageLandingPageGenView> self(this);
  const auto& t = landingTexts().imageLandingPageGen();
  try {
    auto running = withBlockingLoader([self, url, title]() -> QCoro::Task<void> {
      auto fetching = self->bloc_->fetchImageBytes(url);
      const std::optional<QByteArray> bytes = co_await std::move(fetching);
      if (!self) co_return;
      const auto& texts = landingTexts().imageLandingPageGen();
      if (!bytes) {
        SnackbarContextX::showErrorSnackBar(self, texts.errors().loadFailed());
        co_return;
      }
      auto saving = self->handOver(*bytes, title);
      const std::optional<QString> place = co_await std::move(saving);
      if (!self) co_return;
      if (place) {
        SnackbarContextX::showSuccessSnackBar(self, texts.success().saved());
      } else {
        SnackbarContextX::showErrorSnackBar(self, texts.errors().saveFailed());
      }
    });
    co_await std::move(running);
  } catch (...) {
    // A failed save says why by its kind; any other failure as an error.
    const std::exception_ptr failure = std::current_exception();
    if (self)
      SnackbarContextX::showErrorSnackBar(
          self, imageSaveFailureText(failure).value_or(t.errors().errorPrefix() + errorText(failure)));
  }
}

QCoro::Task<void> ImageLandingPageGenView::shareImage(QString url, QString title) {
  QPointer<ImageLandingPageGenView> self(this);
  const auto& t = landingTexts().imageLandingPageGen();
  try {
    auto running = withBlockingLoader([self, url, title]() -> QCoro::Task<void> {
      auto fetching = self->bloc_->fetchImageBytes(url);
      const std::optional<QByteArray> bytes = co_await std::move(fetching);
      if (!self) co_return;
      const auto& texts = landingTexts().imageLandingPageGen();
      if (!bytes) {
        SnackbarContextX::showErrorSnackBar(self, texts.errors().loadFailed());
        co_return;
      }
      // Nothing to hand over without bytes: the address is put on the clipboard.
      if (bytes->isEmpty()) {
        copyAndTell(self, nativeClipboard(), url, texts.success().shared());
        co_return;
      }
      auto sharing = self->handOver(*bytes, title);
      const std::optional<QString> place = co_await std::move(sharing);
      // Only a share that went somewhere is reported as done.
      if (self && place) SnackbarContextX::showSuccessSnackBar(self, texts.success().shared());
    });
    co_await std::move(running);
  } catch (...) {
    if (self) SnackbarContextX::showErrorSnackBar(self, t.errors().errorPrefix() + errorText(std::current_exception()));
  }
}

void ImageLandingPageGenView::renderTasks() { renderHistory(); }

void ImageLandingPageGenView::renderHistory() {
  const ImageLandingPageGenState& now = bloc_->state();
  const bool loaded = history_ && history_->state().items.has_value();
  if (history_) {
    const auto& list = history_->state();
    // A next page that added nothing ends the paging, whatever the total
    // says; a reload from the first page starts it again.
    if (!list.items || list.items->isEmpty()) {
      pagingEnded_ = false;
      itemsBeforeMore_ = -1;
    } else if (itemsBeforeMore_ >= 0 && list.status != ResourceStatus::loading && !history_->isBusy()) {
      if (list.items->size() <= itemsBeforeMore_) pagingEnded_ = true;
      itemsBeforeMore_ = -1;
    }
  }
  const QList<ImageGeneration> visible = visibleGenerations();
  // Task cards show from the first press, also while nothing is loaded.
  if (now.tasks.isEmpty() && visible.isEmpty()) {
    historyStack_->setCurrentWidget(loaded || !history_ ? emptyState_ : historyLoading_);
    historyModel_->show({});
    spinnerFrames_.cancel();
    maybeLoadMore();
    return;
  }
  historyStack_->setCurrentWidget(historyPage_);
  QList<ImageLandingHistoryRow> rows = imageLandingHistoryRows(now.tasks, visible);
  // While more pages follow, one last row shows the loading animation.
  if (history_ && history_->state().hasMore() && !pagingEnded_) rows.append({kImageLandingMoreRowId, {}, {}});
  historyModel_->show(std::move(rows));
  // The highlight, the ages, the elapsed time and the language are read
  // while painting.
  historyView_->viewport()->update();
  const bool running = std::any_of(visible.begin(), visible.end(), [](const ImageGeneration& g) { return g.isProcessing(); });
  if (running && !spinnerFrames_.isActive()) {
    spinnerFrames_ = timing::clock().repeating(std::chrono::milliseconds(50), this, [this] { historyView_->viewport()->update(); });
  } else if (!running) {
    spinnerFrames_.cancel();
  }
  renderPreview();
  QTimer::singleShot(0, this, &ImageLandingPageGenView::maybeLoadMore);
}

void registerImageLandingPageGenPage(PageRegistry& pages, std::function<ImageLandingPageGenViewServices()> services) {
  pages.registerPage(QStringLiteral("ImageLandingPageGenView"),
                     [services = std::move(services)](const PageRequest& request) {
                       return new ImageLandingPageGenView(services(), request.arguments);
                     });
}

}  // namespace ravureda

#include "moc_image_landing_page_gen_view.cpp"
