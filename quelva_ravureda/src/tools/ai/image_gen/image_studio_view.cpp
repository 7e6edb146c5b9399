#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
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

namespace {

namespace studioev = image_studio_event;

int studioPx(double logical) { return UiScale::instance().px(logical); }

// The texts of the current language: the screen is built before it joins
// the window's tree.
const Translations& studioTexts() { return LocaleSettings::instance().currentTranslations(); }

QToolButton* studioRoundButton(LineIcon icon, const QString& objectName, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(objectName);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, button->palette().color(QPalette::WindowText), studioPx(20)));
  button->setIconSize(QSize(studioPx(20), studioPx(20)));
  button->setFixedSize(studioPx(36), studioPx(36));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// `anchor` with a choice menu built afresh each time it opens; the menu
// shows the anchor in its place.
QWidget* studioChoiceMenu(QToolButton* anchor, std::function<QList<AiChoiceMenuElement>()> elements) {
  auto* controller = new MenuController(anchor);
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  QObject::connect(anchor, &QToolButton::clicked, controller, &MenuController::toggle);
  QObject::connect(controller, &MenuController::changed, holder, [holder, column, controller, elements = std::move(elements)] {
    if (!controller->isOpen()) return;
    qDeleteAll(holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    column->addWidget(buildAiChoiceMenuContent(elements(), controller));
    holder->adjustSize();
  });
  return new Menu(anchor, holder, controller, MenuAlignment::topLeft);
}

// A list rebuilt on every change keeps where the merchant had scrolled:
// `position` follows the bar and is put back once the new content is laid out.
void keepStudioScroll(QScrollArea* scroll, std::shared_ptr<int> position) {
  QScrollBar* bar = scroll->verticalScrollBar();
  auto restored = std::make_shared<bool>(*position == 0);
  QObject::connect(bar, &QScrollBar::rangeChanged, scroll, [bar, position, restored](int, int maximum) {
    if (*restored || maximum < *position) return;
    *restored = true;
    bar->setValue(*position);
  });
  QObject::connect(bar, &QScrollBar::valueChanged, scroll, [position, restored](int value) {
    if (*restored) *position = value;
  });
}

// The studio's lists have no search: the field and its label go.
void hideStudioListSearch(ResourceView* list) {
  QLineEdit* field = list->searchField();
  if (!field) return;
  field->hide();
  for (QLabel* label : list->findChildren<QLabel*>())
    if (label->buddy() == field) label->hide();
}

std::optional<quelva::AIModel> studioModelById(const QObject* context, const std::optional<QString>& id) {
  if (!id) return std::nullopt;
  for (const quelva::AIModel& model : landingPageImageModelsFromConfig(context))
    if (model.id == *id) return model;
  return std::nullopt;
}

}  // namespace

ImageStudioView::ImageStudioView(ImageStudioViewServices services, const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("imageStudio"));
  bloc_ = new ImageStudioBloc(services_.studio, this);
  generationRecords_ = std::make_unique<ImageGenerationRepository>(*services_.studio.generations);
  generations_ = new ImageGenerationResourceController(*generationRecords_, quelva::Json::object(), this);
  connect(bloc_, &ImageStudioBloc::generationsChanged, generations_, [this] { generations_->refresh(); });
  build();
  connect(bloc_, &BlocBase::stateChanged, this, &ImageStudioView::render);
  connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &ImageStudioView::render);
  const QString generationId = arguments.value(QStringLiteral("generationId")).toString().trimmed();
  const QByteArray initial = arguments.value(QStringLiteral("initialImage")).toByteArray();
  if (!generationId.isEmpty()) {
    bloc_->add(studioev::OpenGeneration{generationId, std::nullopt});
  } else if (!initial.isEmpty()) {
    bloc_->add(studioev::ShowImage{initial, std::nullopt});
  }
  render();
}

ImageStudioView::~ImageStudioView() {
  if (drawer_) drawer_->dismiss();
  // The lists' sources are members, gone before the child holders.
  bloc_->close();
  generations_->close();
  if (templates_) templates_->close();
}

bool ImageStudioView::isWide() const {
  const QWidget* w = window();
  return (w ? w->width() : width()) >= studioPx(kWideWidth);
}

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
  previewActions.pick = [this] { (void)pickImageFromLibrary(); };
  previewActions.clear = [this] { bloc_->add(studioev::ClearImage{}); };
  previewActions.edit = [this] { (void)openImageEditor(); };
  previewActions.dropped = [this](DroppedFile file) { onSourceImageDropped(std::move(file)); };
  preview_ = new ImageStudioPreviewPanel(std::move(previewActions), chat);
  preview_->setMinimumSize(studioPx(120), studioPx(120));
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
  QWidget* modelMenu = studioChoiceMenu(modelButton_, [this] {
    QList<AiChoiceMenuElement> items;
    for (const quelva::AIModel& model : landingPageImageModelsFromConfig(this)) {
      AiChoiceMenuElement item;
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
          if (auto size = imageOutputSizeFromValue(value)) bloc_->add(studioev::SetOutputSize{*size});
        },
        [this](const QString& value) {
          if (auto resolution = imageResolutionFromValue(value)) bloc_->add(studioev::SetReferenceResolution{*resolution});
        },
        imageResolutionValue(now.referenceResolution), resolutionCostsFromConfig(this), studioTexts());
  });

  generate_ = new QPushButton;
  generate_->setObjectName(QStringLiteral("imageStudioGenerate"));
  generate_->setMinimumHeight(studioPx(36));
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
  connect(generate_, &QPushButton::clicked, this, [this] { bloc_->add(studioev::Generate{}); });
  compactGenerate_ = studioRoundButton(LineIcon::sparkle, QStringLiteral("imageStudioGenerateCompact"), nullptr);
  connect(compactGenerate_, &QToolButton::clicked, this, [this] { bloc_->add(studioev::Generate{}); });
  auto* trailing = new QWidget;
  auto* trailingRow = new QHBoxLayout(trailing);
  trailingRow->setContentsMargins(0, 0, 0, 0);
  trailingRow->addWidget(generate_);
  trailingRow->addWidget(compactGenerate_);

  ComposerFieldCardOptions card;
  card.attachmentStrip = strip_;
  card.field.maxHeight = studioPx(120);
  card.field.contentPadding = QMargins(studioPx(12), studioPx(4), studioPx(12), studioPx(ComposerFieldCard::kActionsHeight + 8));
  card.field.onTapOutside = [this] {
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  };
  card.leadingActions = {templateButton_, pill, modelMenu, aspectMenu, outputMenu};
  card.trailingActions = {trailing};
  composer_ = new ComposerFieldCard(std::move(card), chat);
  composer_->setObjectName(QStringLiteral("imageStudioComposer"));
  connect(composer_->field()->editor(), &QPlainTextEdit::textChanged, this, [this] {
    const QString text = composer_->field()->editor()->toPlainText();
    if (text != bloc_->state().prompt) bloc_->add(studioev::SetPrompt{text});
  });
  column->addWidget(composer_);
  bodyRow->addWidget(chat, 1);
  outer->addWidget(body, 1);
}

namespace {

// The 38-pixel leading square of a sidebar entry: the generation's picture
// cropped to fill, else a placeholder with an image glyph; while the entry
// is in progress, a dark veil with a turning ring over it.
class StudioSidebarThumb final : public QWidget {
 public:
  StudioSidebarThumb(const QString& imageUrl, bool inProgress, QWidget* parent = nullptr) : QWidget(parent) {
    setFixedSize(studioPx(38), studioPx(38));
    if (inProgress) {
      auto* ring = new ProgressSpinner(studioPx(20), this);
      ring->setColor(currentTheme().colorScheme.onSurface);
      ring->move((width() - ring->width()) / 2, (height() - ring->height()) / 2);
    }
    inProgress_ = inProgress;
    if (imageUrl.isEmpty()) return;
    QPointer<StudioSidebarThumb> self(this);
    (void)[](QPointer<StudioSidebarThumb> thumb, QUrl url) -> QCoro::Task<void> {
      auto loading = NetworkImageCache::instance().load(url);
      const QImage image = co_await std::move(loading);
      if (!thumb || image.isNull()) co_return;
      thumb->image_ = image;
      thumb->update();
    }(self, QUrl(imageUrl));
  }
  [[nodiscard]] bool hasPicture() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = studioPx(6);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    if (!image_.isNull()) {
      const QRectF inner = QRectF(rect()).adjusted(studioPx(3), studioPx(3), -studioPx(3), -studioPx(3));
      QPainterPath clip;
      clip.addRoundedRect(inner, radius, radius);
      painter.setClipPath(clip);
      const QSize cover = image_.size().scaled(inner.size().toSize(), Qt::KeepAspectRatioByExpanding);
      painter.drawImage(QRectF(inner.center() - QPointF(cover.width() / 2.0, cover.height() / 2.0), QSizeF(cover)), image_);
      painter.setClipping(false);
    } else {
      const ColorScheme& scheme = currentTheme().colorScheme;
      painter.fillPath(shape, scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface);
      const QPixmap glyph = lineIcon(LineIcon::image, scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant
                                                                                        : scheme.onSurface,
                                     studioPx(18))
                                .pixmap(studioPx(18), studioPx(18));
      painter.drawPixmap((width() - glyph.width()) / 2, (height() - glyph.height()) / 2, glyph);
    }
    if (inProgress_) {
      const QColor scrim = currentTheme().colorScheme.scrim;
      painter.fillPath(shape, withOpacity(scrim.isValid() ? scrim : QColor(Qt::black), 40));
    }
  }

 private:
  QImage image_;
  bool inProgress_ = false;
};

}  // namespace

QWidget* ImageStudioView::buildSidebarList(QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  ResourceViewConfig<ImageGenerationResourceController, ImageGeneration> config;
  // A loaded but empty history shows nothing at all, not even "Create new".
  config.emptyState = [] { return new QWidget; };
  config.listBuilder = [this](const SharedRecordList<ImageGeneration>& items, ImageGenerationResourceController& controller) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("imageStudioSidebarEntries"));
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // The rows follow the conversation on show: rebuilt when it or its
        // live status changes.
        const auto fill = [this, content, rows, records = items,
                           controllerRef = QPointer<ImageGenerationResourceController>(&controller)] {
          while (QLayoutItem* item = rows->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
              widget->hide();
              widget->setObjectName(QString());
              widget->deleteLater();
            }
            delete item;
          }
          const ImageStudioState& now = bloc_->state();
          const auto& studio = studioTexts().app().aiImageStudio();
          auto* createNew = new HistoryItemWidget(nullptr, studio.sidebar().createNew(), !now.generationId.has_value(),
                                                  [this] {
                                                    bloc_->add(studioev::CreateNew{});
                                                    if (drawer_) drawer_->dismiss();
                                                  },
                                                  nullptr, content);
          createNew->setObjectName(QStringLiteral("imageStudioCreateNew"));
          rows->addWidget(createNew);
          int running = 0;
          const QList<ImageGeneration> ordered = sidebarGenerationOrder(records.toList(), now, &running);
          for (qsizetype i = 0; i < ordered.size(); ++i) {
            const ImageGeneration& record = ordered[i];
            auto* entry = new HistoryItemWidget(
                new StudioSidebarThumb(record.generatedImageUrl.value_or(QString()), i < running),
                record.displayTitle(), now.generationId == record.id,
                [this, id = record.id] {
                  bloc_->add(studioev::OpenGeneration{id, std::nullopt});
                  if (drawer_) drawer_->dismiss();
                },
                buildHistoryMenu(record.id, nullptr), content);
            entry->setObjectName(QStringLiteral("imageStudioGeneration_") + record.id);
            rows->addWidget(entry);
            if (i + 1 == running) rows->addSpacing(studioPx(4));
          }
          if (controllerRef && controllerRef->state().hasMore()) {
            rows->addSpacing(studioPx(8));
            auto* more = new QPushButton(content);
            more->setObjectName(QStringLiteral("imageStudioLoadMore"));
            more->setFlat(true);
            if (controllerRef->state().status == ResourceStatus::loading) {
              more->setEnabled(false);
              auto* line = new QHBoxLayout(more);
              line->setContentsMargins(studioPx(8), 0, studioPx(8), 0);
              line->addStretch(1);
              auto* ring = new ProgressSpinner(studioPx(16), more);
              line->addWidget(ring);
              line->addSpacing(studioPx(8));
              line->addWidget(new QLabel(studio.buttons().processing(), more));
              line->addStretch(1);
              more->setMinimumHeight(studioPx(32));
            } else {
              more->setText(studioTexts().app().loadMore());
              connect(more, &QPushButton::clicked, controllerRef, [controllerRef] {
                if (controllerRef) controllerRef->loadMore();
              });
            }
            rows->addWidget(more);
          }
          rows->addStretch(1);
        };
        fill();
        connect(bloc_, &BlocBase::stateChanged, content,
                [this, fill, shown = std::make_shared<std::pair<std::optional<QString>, std::optional<QString>>>(
                                  bloc_->state().generationId, bloc_->state().generationStatus)] {
                  const ImageStudioState& now = bloc_->state();
                  if (shown->first == now.generationId && shown->second == now.generationStatus) return;
                  *shown = {now.generationId, now.generationStatus};
                  fill();
                });
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(content);
        // The sidebar's or the drawer's own background shows through.
        scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        keepStudioScroll(scroll, sidebarScroll_);
        return scroll;
      };
  auto* list = makeResourceView<ImageGenerationResourceController, ImageGeneration>(*generations_, std::move(config), holder);
  hideStudioListSearch(list);
  column->addWidget(list, 1);
  return holder;
}

QWidget* ImageStudioView::buildHistoryMenu(const QString& generationId, QWidget* parent) {
  auto* anchor = studioRoundButton(LineIcon::moreVertical, QStringLiteral("imageStudioHistory_") + generationId, nullptr);
  anchor->setFixedSize(studioPx(28), studioPx(28));
  anchor->setToolTip(studioTexts().app().aiImageStudio().sidebar().history());
  auto* controller = new MenuController(anchor);
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(studioPx(4), studioPx(4), studioPx(4), studioPx(4));
  connect(anchor, &QToolButton::clicked, controller, &MenuController::toggle);
  // The conversation's versions, read afresh each time the menu opens; a
  // reply after it closed is dropped.
  connect(controller, &MenuController::changed, holder, [this, holder, column, controller, generationId] {
    if (!controller->isOpen()) return;
    qDeleteAll(holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* loading = new QLabel(studioTexts().app().aiImageStudio().history().loading(), holder);
    column->addWidget(loading);
    holder->adjustSize();
    (void)[](QPointer<ImageStudioView> view, QPointer<QWidget> box, QPointer<MenuController> menu, QVBoxLayout* rows,
             QString id) -> QCoro::Task<void> {
      QList<quelva::Json> entries;
      bool failed = false;
      try {
        auto finding = view->services_.studio.generations->find(id);
        const quelva::JsonObject reply = co_await std::move(finding);
        const quelva::Json list = reply.value(QStringLiteral("generations"));
        for (qsizetype i = 0; i < list.size(); ++i)
          if (list.at(i).isObject()) entries.append(list.at(i));
      } catch (...) {
        failed = true;
      }
      if (!view || !box || !menu || !menu->isOpen()) co_return;
      qDeleteAll(box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
      if (failed || entries.isEmpty()) {
        const auto& history = studioTexts().app().aiImageStudio().history();
        const QString text = failed ? history.failedToLoad() : history.noHistory();
        rows->addWidget(new QLabel(text, box));
      }
      for (const quelva::Json& entry : entries) {
        const quelva::Json configs = entry.value(QStringLiteral("configs"));
        QString label = configs.isObject() ? studioJsonText(configs.value(QStringLiteral("prompt"))).value_or(QString()).trimmed()
                                           : QString();
        if (label.isEmpty()) label = studioTexts().app().aiImageStudio().history().untitled();
        auto* item = new QPushButton(box);
        item->setFlat(true);
        item->setText(elidedDataText(label, item->fontMetrics(), UiScale::instance().px(220)));
        item->setIcon(lineIcon(LineIcon::image, item->palette().color(QPalette::WindowText), UiScale::instance().px(18)));
        item->setIconSize(QSize(UiScale::instance().px(32), UiScale::instance().px(32)));
        // The step's own picture in place of the glyph, once it has come.
        if (const std::optional<QString> thumb = studioJsonText(entry.value(QStringLiteral("generatedImageUrl")));
            thumb && !thumb->isEmpty()) {
          (void)[](QPointer<QPushButton> button, QUrl url) -> QCoro::Task<void> {
            auto loading = NetworkImageCache::instance().load(url);
            const QImage image = co_await std::move(loading);
            if (!button || image.isNull()) co_return;
            const int side = UiScale::instance().px(32);
            const QImage cover = image.scaled(QSize(side, side), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            button->setIcon(QIcon(QPixmap::fromImage(cover.copy((cover.width() - side) / 2, (cover.height() - side) / 2, side, side))));
          }(QPointer<QPushButton>(item), QUrl(*thumb));
        }
        const std::optional<QString> resultId = studioJsonText(entry.value(QStringLiteral("id")));
        QObject::connect(item, &QPushButton::clicked, view.data(), [view, menu, id, resultId] {
          if (menu) menu->close();
          if (!resultId || resultId->isEmpty()) return;
          view->bloc_->add(image_studio_event::OpenGeneration{id, resultId});
        });
        rows->addWidget(item);
      }
      box->adjustSize();
    }(QPointer<ImageStudioView>(this), QPointer<QWidget>(holder), QPointer<MenuController>(controller), column,
      generationId);
  });
  auto* menu = new Menu(anchor, holder, controller, MenuAlignment::bottomRight, parent);
  return menu;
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
    event->accept();
    if (onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

void ImageStudioView::openDrawer() {
  if (drawer_) return;
  // The drawer comes in along the leading edge at full height, over the
  // dimmed window.
  auto* drawer = new ModalOverlay(this, true);
  drawer_ = drawer;
  drawer->setObjectName(QStringLiteral("imageStudioDrawerOverlay"));
  drawer->setPlacement(ModalOverlay::Placement::fill);
  drawer->setPaintsCardSurface(false);
  auto* row = new QHBoxLayout(drawer->card());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* content = new QWidget(drawer->card());
  content->setObjectName(QStringLiteral("imageStudioDrawer"));
  content->setAutoFillBackground(true);
  content->setFixedWidth(std::min(studioPx(304), std::max(studioPx(200), width() - studioPx(56))));
  // Dark: the lowest surface container; light: a fixed pale grey.
  bindTheme(content, [content] {
    const Theme& theme = currentTheme();
    QColor fill = theme.brightness == Brightness::dark ? theme.colorScheme.surfaceContainerLowest
                                                       : QColor::fromRgba(0xFFF7F7F8);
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
    if (drawer_) drawer_->dismiss();
    if (services_.home) services_.home();
  });
  column->addWidget(home);
  column->addWidget(buildSidebarList(content), 1);
  row->addWidget(content);
  row->addWidget(new StudioDrawerScrim([drawer = QPointer<ModalOverlay>(drawer)] {
                   if (drawer) drawer->dismiss();
                 }),
                 1);
  drawer->show();
}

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
  if (now.busy()) return buttons.processing();
  return now.isEditing ? buttons.apply() : buttons.generate();
}

QString ImageStudioView::actionTooltip() const {
  const QString text = actionText();
  if (bloc_->state().busy()) return text;
  return imageStudioActionTooltip(text, estimatedCost(), studioTexts().app().wallet().dzd());
}

void ImageStudioView::render() {
  const ImageStudioState& now = bloc_->state();
  const auto& studio = studioTexts().app().aiImageStudio();
  title_->setDataText(studio.title());
  export_->setText(studio.exportSheet().export_());
  export_->setVisible(now.imageUrl().has_value());
  undo_->setVisible(!now.history.isEmpty());
  undo_->setEnabled(now.canUndo());
  undo_->setToolTip(studio.buttons().undo());

  if (now.promptRevision != seenPromptRevision_) {
    seenPromptRevision_ = now.promptRevision;
    auto* editor = composer_->field()->editor();
    if (editor->toPlainText() != now.prompt) {
      editor->setPlainText(now.prompt);
      editor->moveCursor(QTextCursor::End);
    }
  }
  if (strip_->attachments() != now.attachments) strip_->setAttachments(now.attachments);

  templateButton_->setToolTip(studioTexts().imagePromptWizard().templateStep().chooseTemplate());
  templateButton_->setVisible(services_.promptTemplates && !now.selectedTemplate);
  templatePill_->parentWidget()->setVisible(now.selectedTemplate.has_value());
  if (now.selectedTemplate) {
    templatePill_->setText(elidedDataText(now.selectedTemplate->name, templatePill_->fontMetrics(), studioPx(140)));
  }
  templateClear_->setToolTip(studioTexts().g().clear());
  const std::optional<quelva::AIModel> model = studioModelById(this, now.selectedModelId);
  modelButton_->setToolTip(model ? (model->name.isEmpty() ? model->id : model->name) : QString());
  aspectButton_->setToolTip(imageAspectRatioDisplayName(now.aspectRatio, studioTexts()));

  // The generate action.
  const QString text = actionText();
  const QColor onPrimary = generate_->palette().color(QPalette::ButtonText);
  const LineIcon icon = now.isEditing ? LineIcon::edit : LineIcon::sparkle;
  generateIcon_->setPixmap(lineIcon(icon, onPrimary, studioPx(18)).pixmap(studioPx(18), studioPx(18)));
  generateIcon_->setVisible(!now.busy());
  generateSpinner_->setVisible(now.busy());
  delete generateLabelHolder_->layout()->takeAt(0);
  qDeleteAll(generateLabelHolder_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  QWidget* label = nullptr;
  if (!now.busy() && model) {
    label = new AiGenerateLabelWithPrice(text, estimatedCost(), studioTexts().app().wallet().dzd(), false,
                                         AiPriceBadgeTone::onFilled, 8, generateLabelHolder_);
  } else {
    auto* plain = new QLabel(text, generateLabelHolder_);
    label = plain;
  }
  label->setObjectName(QStringLiteral("imageStudioGenerateLabel"));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  generateLabelHolder_->layout()->addWidget(label);
  generate_->setMinimumWidth(studioPx(14 + 18 + 6 + 14) + label->sizeHint().width());
  generate_->setToolTip(actionTooltip());
  generate_->setEnabled(!now.isSending);
  compactGenerate_->setToolTip(actionTooltip());
  compactGenerate_->setEnabled(!now.isSending);
  compactGenerate_->setIcon(lineIcon(now.busy() ? LineIcon::refresh : icon,
                                     compactGenerate_->palette().color(QPalette::WindowText), studioPx(20)));

  composer_->field()->setHintText(now.isEditing ? studio.prompt().editHint() : studio.prompt().describeHint());
  renderPreview();
  renderLayout();

  if (now.isOpening && !loader_) {
    loader_ = new ModalOverlay(this, false);
    loader_->setObjectName(QStringLiteral("imageStudioLoader"));
    auto* spinner = new ProgressSpinner(studioPx(32), loader_->card());
    auto* cardLayout = new QVBoxLayout(loader_->card());
    cardLayout->addWidget(spinner);
    loader_->show();
  } else if (!now.isOpening && loader_) {
    loader_->dismiss();
  }
  if (now.notice.serial != seenNotice_) {
    seenNotice_ = now.notice.serial;
    showNotice(now.notice);
  }
}

void ImageStudioView::renderPreview() { preview_->render(bloc_->state()); }

QCoro::Task<void> ImageStudioView::pickImageFromLibrary() {
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  if (!services_.strip.picks.mediaPicker) co_return;
  QPointer<ImageStudioView> self(this);
  MediaPickerRequest request;
  request.folder = QStringLiteral("/ai");
  request.allowMultiSelect = false;
  request.allowedFileTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                              QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif")};
  std::optional<QList<quelva::FileObject>> picked;
  try {
    auto picking = services_.strip.picks.mediaPicker(this, std::move(request));
    picked = co_await std::move(picking);
  } catch (...) {
    if (self) SnackbarContextX::showErrorSnackBar(this, errorText(std::current_exception()));
    co_return;
  }
  if (!self || !picked || picked->isEmpty()) co_return;
  bloc_->add(studioev::LoadImageFromUrl{picked->first().url()});
}

void ImageStudioView::onSourceImageDropped(DroppedFile file) {
  if (file.bytes.isEmpty()) {
    const QString reason = file.path.isEmpty() ? QString() : QStringLiteral(": ") + isolatedText(file.path);
    SnackbarContextX::showErrorSnackBar(this, studioTexts().app().aiImageStudio().errors().failedLoadImage() + reason);
    return;
  }
  bloc_->add(studioev::SetSourceImage{file.bytes, std::nullopt});
}

void ImageStudioView::renderLayout() {
  const bool wide = isWide();
  sidebar_->setVisible(wide);
  leading_->setToolTip(wide ? studioTexts().app().general().back() : studioTexts().app().aiImageStudio().sidebar().history());
  const QColor ink = leading_->palette().color(QPalette::WindowText);
  if (wide) {
    // The chevron points ahead; back is the other way.
    QImage back = lineIcon(LineIcon::chevron, ink, studioPx(20)).pixmap(studioPx(20), studioPx(20)).toImage();
    if (layoutDirection() == Qt::LeftToRight) back = back.mirrored(true, false);
    leading_->setIcon(QIcon(QPixmap::fromImage(back)));
  } else {
    leading_->setIcon(lineIcon(LineIcon::listBulleted, ink, studioPx(20)));
  }
  const QWidget* w = window();
  const bool full = (w ? w->width() : width()) >= studioPx(kFullButtonWidth);
  generate_->setVisible(full);
  compactGenerate_->setVisible(!full);
}

void ImageStudioView::showNotice(const ImageStudioNotice& notice) {
  const auto& studio = studioTexts().app().aiImageStudio();
  QString text;
  switch (notice.text) {
    case ImageStudioNotice::Text::none: return;
    case ImageStudioNotice::Text::requestSent: text = studio.success().requestSent(); break;
    case ImageStudioNotice::Text::enterPrompt: text = studio.errors().enterPromptSelectImage(); break;
    case ImageStudioNotice::Text::generated: text = studio.success().imageGeneratedSuccessfully(); break;
    case ImageStudioNotice::Text::generationFailed:
      text = notice.detail.isEmpty() ? studio.errors().failedGenerateImage() : notice.detail;
      break;
    case ImageStudioNotice::Text::failure: text = notice.detail; break;
    case ImageStudioNotice::Text::failedLoadImage:
      text = studio.errors().failedLoadImage();
      if (!notice.detail.isEmpty()) text += QStringLiteral(": ") + notice.detail;
      break;
  }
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
  render();
}

void ImageStudioView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  renderLayout();
}

void ImageStudioView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) render();
}

QCoro::Task<quelva::ListResponse<quelva::ImagePromptTemplate>> PromptTemplateSource::list(
    quelva::ListOptions options, std::optional<quelva::CancelToken> token) {
  if (!options.params.isObject()) options.params = quelva::Json::object();
  if (tag) options.params.set(QStringLiteral("tags"), *tag);
  auto listing = templates_->list(std::move(options), std::move(token));
  quelva::ListResponse<quelva::ImagePromptTemplate> page = co_await std::move(listing);
  co_return page;
}

template class ResourceController<PromptTemplateSource, quelva::ImagePromptTemplate>;

namespace {

// Columns of the template grids by the width they have.
int studioTemplateColumns(int width) {
  return forScreen(width / UiScale::instance().zoom(), ScreenValues<int>{2, 3, 4, 5, 6}).value_or(2);
}

}  // namespace

QCoro::Task<void> ImageStudioView::showPromptTemplatePicker() {
  if (!services_.promptTemplates) co_return;
  if (!templates_) {
    templateSource_ = std::make_unique<PromptTemplateSource>(*services_.promptTemplates);
    templates_ = new PromptTemplateResourceController(*templateSource_, quelva::Json::object(), this);
    templates_->setLimit(40);
  }
  QPointer<ImageStudioView> self(this);
  auto workingTag = std::make_shared<std::optional<QString>>(bloc_->state().selectedTemplateTag);
  const std::optional<QString> selectedId =
      bloc_->state().selectedTemplate ? std::optional<QString>(bloc_->state().selectedTemplate->id) : std::nullopt;
  auto chosen = std::make_shared<std::optional<quelva::ImagePromptTemplate>>();
  const bool widePanel = window()->width() >= studioPx(500);
  QPointer<PanelRoute> route = showPanel(
      this,
      [this, workingTag, selectedId, chosen, widePanel](PanelRoute& panel) -> QWidget* {
        const auto& texts = studioTexts().imagePromptWizard().templateStep();
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("imageStudioTemplatePicker"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(studioPx(16), studioPx(16), studioPx(16), studioPx(16));
        auto* title = new QLabel(texts.chooseTemplate(), body);
        QFont headline = title->font();
        headline = scaledFont(headline, 1.3);
        title->setFont(headline);
        column->addWidget(title);
        auto* subtitle = new QLabel(texts.chooseTemplateDescription(), body);
        subtitle->setWordWrap(true);
        column->addWidget(subtitle);
        column->addSpacing(studioPx(12));
        // The tags of the templates loaded so far, kept current as pages
        // arrive; a sideways row that starts with "All".
        auto* chipScroll = new QScrollArea(body);
        chipScroll->setObjectName(QStringLiteral("imageStudioTemplateTags"));
        chipScroll->setFrameShape(QFrame::NoFrame);
        chipScroll->setWidgetResizable(true);
        chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        column->addWidget(chipScroll);
        column->addSpacing(studioPx(12));
        const auto fillChips = [this, chipScroll, workingTag] {
          const QStringList tags =
              promptTemplateTags(templates_->state().items.value_or(SharedRecordList<quelva::ImagePromptTemplate>{}).toList());
          chipScroll->setVisible(!tags.isEmpty());
          auto* row = new QWidget;
          auto* chips = new QHBoxLayout(row);
          chips->setContentsMargins(0, 0, 0, 0);
          chips->setSpacing(studioPx(8));
          const auto addChip = [&](const QString& label, const std::optional<QString>& tag) {
            auto* chip = new QPushButton(label, row);
            chip->setObjectName(QStringLiteral("imageStudioTemplateTag_") + tag.value_or(QStringLiteral("all")));
            chip->setCheckable(true);
            chip->setChecked(*workingTag == tag);
            connect(chip, &QPushButton::clicked, templates_, [this, workingTag, tag] {
              *workingTag = tag;
              templateSource_->tag = tag;
              templates_->refresh();
            });
            chips->addWidget(chip);
          };
          addChip(studioTexts().app().all(), std::nullopt);
          for (const QString& tag : tags) addChip(isolatedText(tag), tag);
          chips->addStretch(1);
          chipScroll->setWidget(row);
          chipScroll->setFixedHeight(row->sizeHint().height() + studioPx(4));
        };
        fillChips();
        connect(templates_, &BlocBase::stateChanged, chipScroll, fillChips);
        const int gridWidth = (widePanel ? studioPx(720) : window()->width()) - studioPx(32);
        auto* list = makeResourceView<PromptTemplateResourceController, quelva::ImagePromptTemplate>(
            *templates_, QString(),
            [this, selectedId, chosen, gridWidth, route = &panel](
                const std::optional<QList<quelva::ImagePromptTemplate>>& items,
                PromptTemplateResourceController& controller) -> QWidget* {
              auto* grid = new QWidget;
              auto* cells = new QGridLayout(grid);
              cells->setSpacing(studioPx(12));
              const int columns = studioTemplateColumns(gridWidth);
              const int cardWidth = (gridWidth - (columns - 1) * studioPx(12)) / columns;
              int index = 0;
              for (const quelva::ImagePromptTemplate& promptTemplate : items.value_or(QList<quelva::ImagePromptTemplate>{})) {
                LandingPageTemplateCard::Options card;
                card.name = promptTemplate.name;
                card.previewImageUrl = promptTemplate.previewImageUrl.value_or(QString());
                card.selected = selectedId == promptTemplate.id;
                card.onTap = [chosen, promptTemplate, route] {
                  *chosen = promptTemplate;
                  route->dismiss();
                };
                auto* tile = new LandingPageTemplateCard(std::move(card), grid);
                tile->setObjectName(QStringLiteral("imageStudioTemplateCard_") + promptTemplate.id);
                tile->setFixedSize(cardWidth, int(cardWidth / 0.5625));
                cells->addWidget(tile, index / columns, index % columns);
                ++index;
              }
              // More to come: a ring under the grid while the next page loads.
              if (controller.state().hasMore() && controller.state().status == ResourceStatus::loading) {
                auto* ring = new ProgressSpinner(studioPx(24), grid);
                ring->setObjectName(QStringLiteral("imageStudioTemplatesMore"));
                cells->setRowMinimumHeight(index / columns + 1, studioPx(16));
                cells->addWidget(ring, index / columns + 2, 0, 1, columns, Qt::AlignHCenter);
              }
              cells->setRowStretch(cells->rowCount(), 1);
              auto* scroll = new QScrollArea;
              scroll->setObjectName(QStringLiteral("imageStudioTemplateScroll"));
              scroll->setWidgetResizable(true);
              scroll->setFrameShape(QFrame::NoFrame);
              scroll->setWidget(grid);
              keepStudioScroll(scroll, templateScroll_);
              // The next page once the merchant is within 300 pixels of the end.
              QPointer<PromptTemplateResourceController> paging(&controller);
              connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, [paging, bar = scroll->verticalScrollBar()](int value) {
                if (!paging) return;
                const auto& now = paging->state();
                if (!now.items || now.items->isEmpty() || !now.hasMore() || now.status == ResourceStatus::loading) return;
                if (value >= bar->maximum() - studioPx(300)) paging->loadMore();
              });
              auto* area = new QWidget;
              auto* stack = new QGridLayout(area);
              stack->setContentsMargins(0, 0, 0, 0);
              stack->addWidget(scroll, 0, 0);
              auto* fade = new ScrollGradientOverlay(scroll, 0.8, area);
              fade->setAttribute(Qt::WA_TransparentForMouseEvents);
              stack->addWidget(fade, 0, 0);
              return area;
            },
            std::nullopt, body);
        hideStudioListSearch(list);
        column->addWidget(list, 1);
        StandardPanelContent::Options options;
        if (widePanel) options.width = 720;
        return new StandardPanelContent(panel, body, std::move(options));
      },
      PanelMode::automatic);
  if (route) co_await qCoro(route.data(), &ModalOverlay::closed);
  if (!self) co_return;
  bloc_->add(studioev::SetTemplateTag{*workingTag});
  if (!*chosen) co_return;
  bloc_->add(studioev::ApplyTemplate{**chosen});
  if ((*chosen)->propsSchema.size() > 0) showTemplatePropsDialog(**chosen);
}

void ImageStudioView::showTemplatePropsDialog(const quelva::ImagePromptTemplate& promptTemplate) {
  if (!services_.templatePropsForm) return;
  auto* dialog = new ModalOverlay(this, true);
  dialog->setObjectName(QStringLiteral("imageStudioTemplateProps"));
  auto* column = new QVBoxLayout(dialog->card());
  auto* title = new QLabel(isolatedText(promptTemplate.name), dialog->card());
  column->addWidget(title);
  auto* scroll = new QScrollArea(dialog->card());
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(studioPx(480));
  column->addWidget(scroll, 1);
  // The form is built once, on the values as the template left them, and
  // keeps what the merchant types: building it again on every change would
  // take the caret out of the field being typed in.
  QWidget* form = services_.templatePropsForm(promptTemplate.propsSchema, bloc_->state().templateProps,
                                              [this](QString key, quelva::Json value) {
                                                bloc_->add(studioev::SetTemplateProp{std::move(key), std::move(value)});
                                              });
  scroll->setWidget(form);
  auto* close = new QPushButton(studioTexts().app().general().close(), dialog->card());
  close->setObjectName(QStringLiteral("imageStudioTemplatePropsClose"));
  connect(close, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  column->addWidget(close, 0, Qt::AlignRight);
  dialog->show();
}

QCoro::Task<std::optional<QByteArray>> ImageStudioView::exportBytes() {
  const ImageStudioState now = bloc_->state();
  if (now.imageBytes && !now.imageBytes->isEmpty()) co_return now.imageBytes;
  const std::optional<QString> url = now.imageUrl();
  if (!url) co_return std::nullopt;
  auto fetching = bloc_->fetchImageBytes(*url);
  std::optional<QByteArray> bytes = co_await std::move(fetching);
  co_return bytes;
}

QCoro::Task<void> ImageStudioView::exportDownload(QString fileName) {
  QPointer<ImageStudioView> self(this);
  const auto& errors = studioTexts().app().aiImageStudio().errors();
  const QString failedLoad = errors.failedLoadImage();
  std::optional<QByteArray> bytes;
  try {
    auto fetching = exportBytes();
    bytes = co_await std::move(fetching);
  } catch (...) {
    // No connection: the same message as a picture that is not there.
  }
  if (!self) co_return;
  if (!bytes || bytes->isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, failedLoad);
    co_return;
  }
  const qint64 nowMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  const ExportFileName name = splitExportFileName(exportDefaultFileName(fileName, nowMs));
  try {
    const QString path = saveExportedImageBytes(*bytes, mimeTypeForImageExtension(name.extension), name.extension,
                                                name.baseName, services_.downloadFolder);
    SnackbarContextX::showSuccessSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().saved());
    (void)path;
  } catch (...) {
    // A failed write says why (no access, a full disk...).
    const std::exception_ptr failure = std::current_exception();
    SnackbarContextX::showErrorSnackBar(this, imageSaveFailureText(failure).value_or(errorText(failure)));
  }
}

QCoro::Task<void> ImageStudioView::exportShare(QString fileName) {
  QPointer<ImageStudioView> self(this);
  const QString failedShare = studioTexts().app().aiImageStudio().errors().failedShareImage();
  const QString failedLoad = studioTexts().app().aiImageStudio().errors().failedLoadImage();
  const std::optional<QString> url = bloc_->state().imageUrl();
  std::optional<QByteArray> bytes;
  try {
    auto fetching = exportBytes();
    bytes = co_await std::move(fetching);
  } catch (...) {
    // The picture did not arrive at all (another status falls back to the link).
    if (self) SnackbarContextX::showErrorSnackBar(this, failedLoad);
    co_return;
  }
  if (!self) co_return;
  FileShareService& share = services_.share ? *services_.share : nativeFileShare();
  if (bytes && !bytes->isEmpty()) {
    const qint64 nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
    // The share step copies a file the program wrote: one in a folder of its own.
    auto folder = std::make_shared<QTemporaryDir>();
    const QString path = QDir(folder->path()).filePath(QFileInfo(exportDefaultFileName(fileName, nowMs)).fileName());
    QFile file(path);
    if (!folder->isValid() || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
      SnackbarContextX::showErrorSnackBar(this, failedShare);
      co_return;
    }
    file.close();
    try {
      auto sharing = share.share(SharedFile{path, QStringLiteral("image/png"), url.value_or(QString())});
      co_await std::move(sharing);
    } catch (...) {
      // Here sharing saves a copy where the merchant chose: a failed write says why.
      if (self) SnackbarContextX::showErrorSnackBar(this, imageSaveFailureText(std::current_exception()).value_or(failedShare));
    }
    co_return;
  }
  if (url) {
    // Without the picture, the link is what goes out.
    copyAndTell(this, nativeClipboard(), *url, studioTexts().app().aiImageStudio().success().imageLinkCopied());
    co_return;
  }
  SnackbarContextX::showErrorSnackBar(this, failedShare);
}

void ImageStudioView::exportCopyLink() {
  const std::optional<QString> url = bloc_->state().imageUrl();
  if (!url) return;
  copyAndTell(this, nativeClipboard(), *url, studioTexts().app().aiImageStudio().success().imageLinkCopied());
}

QCoro::Task<void> ImageStudioView::setPublished(bool published) {
  const std::optional<QString> id = bloc_->state().generationId;
  if (!id || id->isEmpty()) co_return;
  QPointer<ImageStudioView> self(this);
  try {
    auto publishing = services_.studio.generations->setPublished(*id, published);
    const quelva::JsonObject reply = co_await std::move(publishing);
    if (!self) co_return;
    bloc_->add(image_studio_event::SetGenerationStatus{studioJsonText(reply.value(QStringLiteral("status")))});
    if (published) {
      SnackbarContextX::showSuccessSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().published());
    } else {
      SnackbarContextX::showSuccessSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().unpublished());
    }
  } catch (...) {
    if (!self) co_return;
    SnackbarContextX::showErrorSnackBar(this, studioTexts().app().aiImageStudio().exportSheet().failed() +
                                imageStudioFailureText(std::current_exception()));
  }
}

QCoro::Task<void> ImageStudioView::openImageEditor() {
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  const ImageStudioState now = bloc_->state();
  const auto& studio = studioTexts().app().aiImageStudio();
  if (!now.imageBytes && !now.imageUrl()) {
    SnackbarContextX::showErrorSnackBar(this, studio.errors().noImageEdit());
    co_return;
  }
  if (!services_.editImage) co_return;
  QPointer<ImageStudioView> self(this);
  const QString failed = studio.errors().failedOpenImageEditor();
  const QString saved = studio.success().editsSavedContinueEditing();
  std::optional<QByteArray> edited;
  try {
    auto editing = services_.editImage(this, now.imageBytes, now.imageBytes ? std::nullopt : now.imageUrl());
    edited = co_await std::move(editing);
  } catch (...) {
    if (self) SnackbarContextX::showErrorSnackBar(this, failed + QStringLiteral(": ") + errorText(std::current_exception()));
    co_return;
  }
  if (!self || !edited || edited->isEmpty()) co_return;
  bloc_->add(image_studio_event::EditedImage{*edited});
  SnackbarContextX::showSuccessSnackBar(this, saved);
}

void ImageStudioView::showExportSheet() {
  const ImageStudioState now = bloc_->state();
  const auto& words = studioTexts().app().aiImageStudio().exportSheet();
  const bool link = now.imageUrl().has_value() && !now.imageUrl()->isEmpty();
  const bool image = (now.imageBytes && !now.imageBytes->isEmpty()) || link;
  const bool canPublish = now.generationId && !now.generationId->isEmpty() && now.imageUrl() && !now.isProcessing;
  const bool published = now.generationStatus && now.generationStatus->toLower() == u"published";
  const std::optional<quelva::AIModel> model = studioModelById(this, now.selectedModelId);
  const QString modelName = model && !model->name.isEmpty() ? model->name
                            : now.selectedModelId           ? *now.selectedModelId
                                                            : words.unknownModel();
  const QString defaultBase = QString(exportDefaultFileName(QString(), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                           timing::clock().wallNow().time_since_epoch())
                                                                           .count()))
                                  .remove(QStringLiteral(".png"));

  auto* sheet = new ModalOverlay(this, true);
  sheet->setObjectName(QStringLiteral("imageStudioExportSheet"));
  sheet->setPlacement(ModalOverlay::Placement::bottom);
  auto* column = new QVBoxLayout(sheet->card());
  column->setContentsMargins(studioPx(16), studioPx(12), studioPx(16), studioPx(16));
  auto* header = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  auto* title = new QLabel(words.export_());
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  title->setFont(bold);
  titles->addWidget(title);
  titles->addWidget(new QLabel(words.subtitle()));
  header->addLayout(titles, 1);
  auto* close = studioRoundButton(LineIcon::close, QStringLiteral("imageStudioExportClose"), sheet->card());
  close->setToolTip(words.close());
  connect(close, &QToolButton::clicked, sheet, &ModalOverlay::dismiss);
  header->addWidget(close);
  column->addLayout(header);
  column->addWidget(new QLabel(words.fileName()));
  auto* nameRow = new QHBoxLayout;
  auto* nameField = new QLineEdit(defaultBase);
  nameField->setObjectName(QStringLiteral("imageStudioExportFileName"));
  nameRow->addWidget(nameField, 1);
  nameRow->addWidget(new QLabel(QStringLiteral(".png")));
  column->addLayout(nameRow);
  auto* grid = new QGridLayout;
  int tiles = 0;
  const auto addTile = [&](const QString& objectName, LineIcon icon, const QString& label, const QString& subtitle,
                           bool enabled, std::function<QCoro::Task<void>()> action) {
    auto* tile = new QPushButton(sheet->card());
    tile->setObjectName(objectName);
    tile->setIcon(lineIcon(icon, palette().color(QPalette::ButtonText), studioPx(20)));
    tile->setText(label + u'\n' + subtitle);
    tile->setMinimumHeight(studioPx(56));
    tile->setEnabled(enabled);
    QPointer<ModalOverlay> guard(sheet);
    connect(tile, &QPushButton::clicked, sheet, [guard, action] {
      (void)[](QPointer<ModalOverlay> sheet, std::function<QCoro::Task<void>()> run) -> QCoro::Task<void> {
        co_await run();
        if (sheet) sheet->dismiss();
      }(guard, action);
    });
    grid->addWidget(tile, tiles / 2, tiles % 2);
    ++tiles;
  };
  QPointer<ImageStudioView> self(this);
  addTile(QStringLiteral("imageStudioExportShare"), LineIcon::send, words.share(),
          words.shareHint(), image, [self, nameField]() -> QCoro::Task<void> {
            if (self) co_await self->exportShare(nameField->text().trimmed());
          });
  addTile(QStringLiteral("imageStudioExportDownload"), LineIcon::download, words.download(),
          words.downloadHint(), image, [self, nameField]() -> QCoro::Task<void> {
            if (self) co_await self->exportDownload(nameField->text().trimmed());
          });
  addTile(QStringLiteral("imageStudioExportCopyLink"), LineIcon::link, words.copyLink(),
          words.copyLinkHint(), link, [self]() -> QCoro::Task<void> {
            if (self) self->exportCopyLink();
            co_return;
          });
  addTile(QStringLiteral("imageStudioExportPublish"), LineIcon::globe,
          published ? words.unpublish() : words.publish(),
          published ? words.hideFromGallery() : words.showInGallery(),
          canPublish, [self, published]() -> QCoro::Task<void> {
            if (self) co_await self->setPublished(!published);
          });
  column->addLayout(grid);
  column->addWidget(new QLabel(words.details()));
  auto* modelLabel = new QLabel(words.model() + QStringLiteral(": ") + isolatedText(modelName));
  modelLabel->setObjectName(QStringLiteral("imageStudioExportModel"));
  column->addWidget(modelLabel);
  sheet->show();
}

void registerImageStudioPage(PageRegistry& pages, std::function<ImageStudioViewServices()> services) {
  pages.registerPage(QStringLiteral("ImageGenView"), [services = std::move(services)](const PageRequest& request) {
    return new ImageStudioView(services(), request.arguments);
  });
}

}  // namespace ravureda

#include "moc_image_studio_view.cpp"
