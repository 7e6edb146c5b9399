#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva/core/client_id.h"
#include "quelva/core/number.h"
#include "quelva/core/slugify.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_fields.h"
#include "quelva_ravureda/src/stores/views/product/product_media_grid.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/product/product_shipping_section.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

constexpr int kProductEditorWideFrom = 960;
constexpr int kProductEditorSideWidth = 350;
constexpr int kProductEditorContentWidth = 1000;

const Translations& productEditorTexts() { return LocaleSettings::instance().currentTranslations(); }

// A frame named `name` whose look `rule` writes from the theme (the body of
// its style rule), following a change of theme.
QFrame* productEditorFrame(const QString& name, std::function<QString(const Theme&)> rule) {
  auto* frame = new QFrame;
  frame->setObjectName(name);
  bindTheme(frame, [frame, name, rule = std::move(rule)] {
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { %2 }").arg(name, rule(currentTheme())));
  });
  return frame;
}

QFrame* productEditorCard() {
  return productEditorFrame(QStringLiteral("productEditorCard"), [](const Theme& theme) {
    return QStringLiteral("background: %1; border: 1px solid %2; border-radius: 14px;")
        .arg(theme.colorScheme.surfaceContainerLow.name(QColor::HexArgb),
             theme.colorScheme.outlineVariant.name(QColor::HexArgb));
  });
}

// The price less the discount, a whole number while both are whole.
quelva::Number productEditorFinalPrice(const quelva::Number& price, const std::optional<quelva::Number>& discount) {
  const quelva::Number off = discount.value_or(quelva::Number(0));
  if (price.isInteger() && off.isInteger()) return quelva::Number(price.toInt() - off.toInt());
  return quelva::Number(price.toDouble() - off.toDouble());
}

// Text at the reading start of the layout, whatever the direction of the
// text itself (an Arabic caption in an English layout stays on the left).
Qt::Alignment productEditorStart(const QWidget* widget) {
  return Qt::AlignAbsolute | Qt::AlignVCenter |
         (widget->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

void productEditorStartButton(QPushButton* button, const QString& objectName, bool framed) {
  // Qt mirrors "left" in a right-to-left layout: it is the start on both sides.
  const QString side = QStringLiteral("left");
  const Theme& theme = currentTheme();
  button->setStyleSheet(
      QStringLiteral("QPushButton#%1 { text-align: %2; padding: 6px 10px; border-radius: 10px; %3 }")
          .arg(objectName, side,
               framed ? QStringLiteral("border: 1px solid %1; background: %2;")
                            .arg(theme.colorScheme.outline.name(QColor::HexArgb),
                                 theme.colorScheme.surface.name(QColor::HexArgb))
                      : QStringLiteral("border: none; background: transparent; color: %1;")
                            .arg(theme.colorScheme.primary.name(QColor::HexArgb))));
}

QLabel* productEditorSmallLabel(QWidget* parent = nullptr) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  label->setFont(font);
  return label;
}

// The category's picture, `side` square and cropped to fill, handed to
// `show` once loaded; nothing when it has none or it does not load.
void loadCategoryPicture(const quelva::Category& category, int side, QObject* context,
                         std::function<void(const QIcon&)> show) {
  if (!category.photoUrl || category.photoUrl->isEmpty()) return;
  QCoro::connect(NetworkImageCache::instance().load(QUrl(*category.photoUrl)), context,
                 [side, show = std::move(show)](const QImage& image) {
                   if (image.isNull()) return;
                   show(QIcon(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatioByExpanding,
                                                              Qt::SmoothTransformation)
                                                     .copy(0, 0, side, side))));
                 });
}

// The request of the field buttons: none once the visit's AI holder has gone.
QCoro::Task<std::optional<quelva::Json>> productEditorAiFetch(QPointer<ProductAiBloc> ai, QString prompt,
                                                               std::optional<QList<quelva::Attachment>> attachments,
                                                               bool useSearchGrounding) {
  if (!ai) co_return std::nullopt;
  auto request = ai->fetchWithPrompt(std::move(prompt), std::move(attachments), useSearchGrounding);
  const std::optional<quelva::Json> product = co_await std::move(request);
  co_return product;
}

}  // namespace

int productMediaColumns(double width) {
  return forScreen(width, ScreenValues<int>{.sm = 3, .md = 4, .lg = 5}).value_or(3);
}

QStringList reorderProductMedia(const QStringList& media, int from, int to) {
  // The grid's cells: the add cell (locked at 0), then the media.
  if (from <= 0 || to <= 0 || from > media.size() || to > media.size() || from == to) return media;
  QStringList next = media;
  next.move(from - 1, to - 1);
  return next;
}

ProductsCreateOrEditView::ProductsCreateOrEditView(ProductEditorBloc& editor, ProductCategoriesBloc& categories,
                                                   ProductEditorSession session, Router* router, QWidget* parent)
    : QWidget(parent), editor_(editor), categories_(categories), session_(std::move(session)), router_(router) {
  setObjectName(QStringLiteral("productsCreateOrEditView"));
  formKey_ = new FormKey(this);
  if (session_.actions) {
    ai_ = std::make_unique<ProductAiBloc>(*session_.actions, editor_);
    aiPrompt_ = new ProductAiPrompt(this);
    if (!session_.modifiers.aiButton) {
      // The modifiers panel opens over this view, which outlives its buttons'
      // making; the buttons themselves hold only the AI holder, guarded.
      session_.modifiers.aiButton = [this](ModifierAiButtonSetup setup) -> QWidget* {
        return enhanceButton(ProductAiTarget::whole, setup.improvePrompt, setup.generatePrompt, setup.currentValue,
                             false, true, setup.onResult);
      };
    }
  }
  panels_ = std::make_unique<ProductEditorPanels>(editor_, session_.panels, router_, session_.currentStore);
  if (ai_) {
    panels_->setTitleAiButton([this]() -> QWidget* { return titleEnhanceButton(); });
  }
  if (editor_.state().aiEdit) toldAiEdit_ = editor_.state().aiEdit->serial;
  savedValues_ = editor_.state().values;
  shownRevision_ = editor_.state().formRevision;
  shownModifiersRevision_ = editor_.state().modifiersRevision;

  if (router_ && !session_.landingPages.leave) {
    session_.landingPages.leave = [router = router_] {
      if (router && router->canPop()) router->pop();
    };
  }
  landing_ = std::make_unique<ProductEditorLandingPages>(session_.landingPages, editor_.state().productId);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  buildHeader(column);

  pages_ = new QStackedWidget;
  loadingPage_ = new QWidget;
  auto* loadingLayout = new QVBoxLayout(loadingPage_);
  loadingLayout->addWidget(new QuelvaAnimatedLogo, 0, Qt::AlignCenter);
  pages_->addWidget(loadingPage_);

  failedPage_ = new QWidget;
  failedPage_->setObjectName(QStringLiteral("productReadFailed"));
  auto* failedLayout = new QVBoxLayout(failedPage_);
  failedLayout->addStretch();
  failedText_ = new QLabel;
  failedText_->setTextFormat(Qt::PlainText);
  failedText_->setWordWrap(true);
  failedText_->setAlignment(Qt::AlignCenter);
  failedLayout->addWidget(failedText_);
  auto* retry = new QPushButton;
  retry->setObjectName(QStringLiteral("productReadRetry"));
  connect(retry, &QPushButton::clicked, this, [this] { editor_.add(product_editor_event::Read{}); });
  bindTexts(retry, [retry] { retry->setText(productEditorTexts().app().general().retry()); });
  failedLayout->addWidget(retry, 0, Qt::AlignCenter);
  failedLayout->addStretch();
  pages_->addWidget(failedPage_);

  formPage_ = wrapInDropZone(buildForm());
  pages_->addWidget(formPage_);
  landingBody_ = new ProductLandingPagesBody(*landing_, [this] { return editor_.state().product; });
  pages_->addWidget(landingBody_);
  connect(landing_.get(), &ProductEditorLandingPages::changed, this, [this] { render(); });
  connect(landing_.get(), &ProductEditorLandingPages::noticed, this, [this](bool success, const QString& text) {
    if (success)
      SnackbarContextX::showSuccessSnackBar(this, text);
    else
      SnackbarContextX::showErrorSnackBar(this, text);
  });
  landing_->load();
  column->addWidget(pages_, 1);

  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  connect(&categories_, &BlocBase::stateChanged, this, [this] { renderCategories(); });
  if (ai_) connect(ai_.get(), &BlocBase::stateChanged, this, [this] { renderAi(); });
  if (session_.watchStores) session_.watchStores(this, [this] { render(); });
  bindTexts(this, [this] {
    render();
    renderCategories();
  });

  if (router_) {
    router_->setLeaveGuard(this, [this] { return askToLeave(); });
  }
  syncFieldsFromValues();
}

ProductsCreateOrEditView::~ProductsCreateOrEditView() {
  if (router_) router_->clearLeaveGuard(this);
  // The panels lie over the window, not in the view: they go before the
  // view's own holders and the AI buttons they hold.
  panels_->closePanels();
}

bool ProductsCreateOrEditView::hasUnsavedEdits() const { return editor_.state().values != savedValues_; }

QCoro::Task<bool> ProductsCreateOrEditView::askToLeave() {
  // Nothing of this view is touched after the question: it may be gone.
  if (!hasUnsavedEdits()) co_return true;
  const auto& dialog = productEditorTexts().merchantStoreProductsCreateView().confirmDialog();
  SnackbarContextX::ConfirmTexts texts{dialog.sure(), dialog.changesMadeCancelled(), dialog.cancel(), dialog.confirm()};
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(texts));
  co_return confirmed;
}

void ProductsCreateOrEditView::buildHeader(QBoxLayout* column) {
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("productEditorHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(8, 4, 8, 4);
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("productEditorBack"));
  back->setFixedSize(36, 36);
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (router_ && router_->canPop()) router_->pop();
  });
  auto* tabs = new TabChipRow;
  row->addWidget(back);
  row->addWidget(tabs, 1);
  bindTexts(back, [back] {
    back->setToolTip(productEditorTexts().app().general().back());
    back->setText(back->layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
  });
  tabs->setObjectName(QStringLiteral("productEditorTabs"));
  const auto buildTabs = [this, tabs] { buildProductEditorTabs(*tabs, *landing_, this); };
  bindTexts(tabs, buildTabs);
  connect(landing_.get(), &ProductEditorLandingPages::changed, tabs, buildTabs);
  column->addWidget(header);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
}

QWidget* ProductsCreateOrEditView::buildForm() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("productEditorForm"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* holder = new QWidget;
  auto* centred = new QHBoxLayout(holder);
  centred->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget;
  content->setMaximumWidth(kProductEditorContentWidth);
  centred->addStretch();
  centred->addWidget(content, 100);
  centred->addStretch();

  columns_ = new QBoxLayout(QBoxLayout::TopToBottom, content);
  columns_->setContentsMargins(12, 12, 12, 12);
  columns_->setSpacing(16);

  auto* main = new QWidget;
  auto* mainLayout = new QVBoxLayout(main);
  mainLayout->setContentsMargins(6, 0, 6, 0);
  mainLayout->setSpacing(12);
  mainLayout->addWidget(buildPermalinkBar());
  mainLayout->addWidget(buildMediaSection());
  mainLayout->addWidget(buildFieldsCard());
  mainLayout->addWidget(buildBodyCard());
  mainLayout->addWidget(buildCategoryCard());
  mainEnd_ = new QWidget;
  mainEnd_->setFixedHeight(200);
  mainLayout->addWidget(mainEnd_);
  mainLayout->addStretch();

  sideColumn_ = buildSideColumn();
  columns_->addWidget(main, 1, Qt::AlignTop);
  columns_->addWidget(sideColumn_, 0, Qt::AlignTop);
  scroll->setWidget(holder);
  return scroll;
}

QWidget* ProductsCreateOrEditView::buildPermalinkBar() {
  permalink_ = productEditorFrame(QStringLiteral("productPermalink"), [](const Theme& theme) {
    return QStringLiteral("background: %1; border-radius: 10px;")
        .arg(theme.colorScheme.primaryContainer.name(QColor::HexArgb));
  });
  auto* layout = new QHBoxLayout(permalink_);
  layout->setContentsMargins(8, 4, 8, 4);
  permalinkModes_ = new QStackedWidget;
  layout->addWidget(permalinkModes_);

  auto* readonly = new QWidget;
  auto* readRow = new QHBoxLayout(readonly);
  readRow->setContentsMargins(0, 0, 0, 0);
  addressButton_ = new QPushButton;
  addressButton_->setObjectName(QStringLiteral("productPermalinkAddress"));
  addressButton_->setFlat(true);
  addressButton_->setMinimumHeight(34);
  addressButton_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  bindTexts(addressButton_, [button = addressButton_] {
    productEditorStartButton(button, QStringLiteral("productPermalinkAddress"), false);
  });
  connect(addressButton_, &QPushButton::clicked, this, [this] { openPreview(); });
  auto* edit = new QPushButton;
  edit->setObjectName(QStringLiteral("productPermalinkEdit"));
  connect(edit, &QPushButton::clicked, this, [this] {
    slugEdit_->setText(editor_.state().values.slug);
    permalinkModes_->setCurrentIndex(1);
    slugEdit_->setFocus();
  });
  readRow->addWidget(addressButton_, 1);
  readRow->addWidget(edit);
  permalinkModes_->addWidget(readonly);

  auto* editing = new QWidget;
  auto* editRow = new QHBoxLayout(editing);
  editRow->setContentsMargins(0, 0, 0, 0);
  slugEdit_ = new QLineEdit;
  slugEdit_->setObjectName(QStringLiteral("productSlugEdit"));
  slugEdit_->setMinimumHeight(34);
  connect(slugEdit_, &QLineEdit::returnPressed, this, [this] { saveSlug(); });
  auto* cancel = new QPushButton;
  cancel->setObjectName(QStringLiteral("productSlugCancel"));
  cancel->setFlat(true);
  connect(cancel, &QPushButton::clicked, this, [this] {
    slugEdit_->setText(editor_.state().values.slug);
    permalinkModes_->setCurrentIndex(0);
  });
  auto* save = new QPushButton;
  save->setObjectName(QStringLiteral("productSlugSave"));
  connect(save, &QPushButton::clicked, this, [this] { saveSlug(); });
  editRow->addWidget(slugEdit_, 1);
  editRow->addWidget(cancel);
  editRow->addWidget(save);
  permalinkModes_->addWidget(editing);

  bindTexts(permalink_, [this, edit, cancel, save] {
    const auto& general = productEditorTexts().app().general();
    edit->setText(general.edit());
    cancel->setText(general.cancel());
    save->setText(general.save());
    slugEdit_->setPlaceholderText(productEditorTexts().merchantStoreProductsCreateView().fixedTexts().slugHint());
  });
  return permalink_;
}

void ProductsCreateOrEditView::saveSlug() {
  const QString text = slugEdit_->text();
  change([text](ProductEditorValues& values) { saveProductSlug(values, text); });
  permalinkModes_->setCurrentIndex(0);
}

QWidget* ProductsCreateOrEditView::buildMediaSection() {
  mediaArea_ = new QWidget;
  mediaArea_->setObjectName(QStringLiteral("productMedia"));
  auto* column = new QVBoxLayout(mediaArea_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* title = new QLabel;
  title->setTextFormat(Qt::PlainText);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->addWidget(title, 1);
  auto* generate = new QPushButton;
  generate->setObjectName(QStringLiteral("productMediaGenerate"));
  setThemeRole(generate, ThemeRole::outlinedButton);
  generate->setIcon(lineIcon(LineIcon::sparkle, currentTheme().colorScheme.primary, 16));
  generate->setEnabled(static_cast<bool>(session_.imagePrompt));
  connect(generate, &QPushButton::clicked, this,
          [this] { generateMedia(QPointer<ProductsCreateOrEditView>(this), std::nullopt); });
  auto* generateMask = new NiceMask(generate);
  generateMask->setOverText(true);
  header->addWidget(generateMask);
  column->addLayout(header);

  mediaEmpty_ = productEditorFrame(QStringLiteral("productMediaEmpty"), [](const Theme& theme) {
    return QStringLiteral("border: 1.5px dashed %1; border-radius: 12px;")
        .arg(theme.colorScheme.outline.name(QColor::HexArgb));
  });
  auto* emptyLayout = new QVBoxLayout(mediaEmpty_);
  auto* emptyIcon = new QLabel;
  emptyIcon->setAlignment(Qt::AlignCenter);
  bindTheme(emptyIcon, [emptyIcon] {
    emptyIcon->setPixmap(lineIcon(LineIcon::image, currentTheme().colorScheme.outline, 40).pixmap(40, 40));
  });
  auto* emptyText = new QLabel;
  emptyText->setAlignment(Qt::AlignCenter);
  auto* emptyAdd = new QPushButton;
  emptyAdd->setObjectName(QStringLiteral("productMediaEmptyAdd"));
  connect(emptyAdd, &QPushButton::clicked, this, [this] { addFromLibrary(); });
  emptyLayout->addWidget(emptyIcon);
  emptyLayout->addWidget(emptyText);
  emptyLayout->addWidget(emptyAdd, 0, Qt::AlignCenter);
  column->addWidget(mediaEmpty_);

  mediaGrid_ = new ProductMediaGrid;
  mediaGrid_->setGeneratesWithAi(static_cast<bool>(session_.imagePrompt));
  connect(mediaGrid_, &ProductMediaGrid::addRequested, this, [this] { addFromLibrary(); });
  connect(mediaGrid_, &ProductMediaGrid::moveRequested, this, [this](int from, int to) {
    change([from, to](ProductEditorValues& values) { values.media = reorderProductMedia(values.media, from, to); });
  });
  connect(mediaGrid_, &ProductMediaGrid::deleteRequested, this, [this](int index) {
    change([index](ProductEditorValues& values) {
      if (index < values.media.size()) values.media.removeAt(index);
    });
  });
  connect(mediaGrid_, &ProductMediaGrid::setMainRequested, this, [this](int, const QString& url) {
    change([url](ProductEditorValues& values) { values.photoUrl = url; });
  });
  connect(mediaGrid_, &ProductMediaGrid::updateRequested, this, [this](int index, const QString& url) {
    updateMedia(QPointer<ProductsCreateOrEditView>(this), index, url);
  });
  connect(mediaGrid_, &ProductMediaGrid::generateRequested, this,
          [this](int index) { generateMedia(QPointer<ProductsCreateOrEditView>(this), index); });
  column->addWidget(mediaGrid_);

  bindTexts(mediaArea_, [title, emptyText, emptyAdd, generate] {
    const auto& media = productEditorTexts().app().products().fields().media();
    generate->setText(productEditorTexts().imagePromptWizard().generateWithAi());
    title->setText(media.label());
    emptyText->setText(media.noMedia());
    emptyAdd->setText(media.addMedia());
  });
  return mediaArea_;
}

void ProductsCreateOrEditView::renderMedia() {
  const QStringList& media = editor_.state().values.media;
  mediaColumns_ = productMediaColumns(window() ? window()->width() : width());
  mediaEmpty_->setVisible(media.isEmpty());
  mediaGrid_->setVisible(!media.isEmpty());
  if (!media.isEmpty()) mediaGrid_->setMedia(media, mediaColumns_);
}

void ProductsCreateOrEditView::appendNewMedia(const QStringList& urls) {
  if (urls.isEmpty()) return;
  change([urls](ProductEditorValues& values) {
    for (const QString& url : urls)
      if (!values.media.contains(url)) values.media.append(url);
  });
}

// The tile's picture through the image field's editor, stored again into the
// product's folder: a new address replaces the entry in place, a removed
// picture removes it; the main image is left as it was.
QCoro::Task<void> ProductsCreateOrEditView::updateMedia(QPointer<ProductsCreateOrEditView> self, int index,
                                                        QString url) {
  if (!self || !self->session_.bodyImageEdit) co_return;
  const QString folder = QStringLiteral("products/") + self->editor_.state().id;
  auto editing = self->session_.bodyImageEdit(self.data(), url, folder);
  const std::optional<QString> edited = co_await std::move(editing);
  if (!self || !edited) co_return;
  const QString replacement = *edited;
  // The entry as it was when the tile was built: a list changed meanwhile
  // keeps what now stands there.
  self->change([index, url, replacement](ProductEditorValues& values) {
    if (index < 0 || index >= values.media.size() || values.media[index] != url) return;
    if (replacement.isEmpty()) {
      values.media.removeAt(index);
    } else {
      values.media[index] = replacement;
    }
  });
}

QCoro::Task<void> ProductsCreateOrEditView::generateMedia(QPointer<ProductsCreateOrEditView> self,
                                                          std::optional<int> index) {
  if (!self || !self->session_.imagePrompt) co_return;
  const ProductEditorState& state = self->editor_.state();
  ProductImagePromptRequest request;
  request.mainImage = getPhotoUrl(state.values);
  request.media = state.values.media;
  request.productId = state.id;
  request.storeId = state.storeId;
  request.initialSelectedMediaIndex = index;
  auto opening = self->session_.imagePrompt(self.data(), std::move(request));
  const std::optional<ProductImagePromptResult> result = co_await std::move(opening);
  if (!self || !result) co_return;
  const QString image = result->imageUrl;
  self->change([image](ProductEditorValues& values) {
    if (!values.media.contains(image)) values.media.append(image);
    if (!values.photoUrl) values.photoUrl = image;
  });
  SnackbarContextX::showSuccessSnackBar(self.data(), productEditorTexts().imagePromptWizard().success().applied());
}

QWidget* ProductsCreateOrEditView::wrapInDropZone(QWidget* form) {
  if (!session_.files) return form;
  uploads_ = new UploadBloc(*session_.files, this);
  UploadZone::Options options;
  options.allowMultiple = true;
  options.autoUpload = true;
  options.allowedMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp")};
  options.uploads = uploads_;
  QPointer<ProductsCreateOrEditView> self(this);
  options.onUploaded = [self](QStringList urls) -> QCoro::Task<void> {
    if (self) self->appendNewMedia(urls);
    co_return;
  };
  auto* zone = new UploadZone(
      form,
      [](bool) -> QWidget* {
        auto* hint = new QLabel;
        hint->setObjectName(QStringLiteral("productDropHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setTextFormat(Qt::PlainText);
        hint->setText(productEditorTexts().app().media().browser().dragDropFilesHere());
        QFont font = UiScale::instance().font(currentTheme().textTheme.titleMedium);
        hint->setFont(font);
        hint->setStyleSheet(QStringLiteral("QLabel { background: %1; }")
                                .arg(cssColor(withOpacity(currentTheme().colorScheme.primaryContainer, 50))));
        return hint;
      },
      std::move(options));
  zone->setObjectName(QStringLiteral("productDropZone"));
  return zone;
}

void ProductsCreateOrEditView::addFromLibrary() {
  if (!session_.mediaPicker) return;
  pickMedia(QPointer<ProductsCreateOrEditView>(this), session_.mediaPicker);
}

QCoro::Task<void> ProductsCreateOrEditView::pickMedia(QPointer<ProductsCreateOrEditView> self,
                                                      ProductMediaPicker* picker) {
  auto request = picker->pickImages(self.data());
  const std::optional<QStringList> picked = co_await std::move(request);
  if (!self || !picked || picked->isEmpty()) co_return;
  const QStringList urls = *picked;
  // Picking a file already in the list adds it again: the merchant chose it.
  self->change([urls](ProductEditorValues& values) { values.media.append(urls); });
}

QWidget* ProductsCreateOrEditView::buildFieldsCard() {
  auto* card = productEditorCard();
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);
  name_ = new FormTextField(*formKey_, QString(), QStringLiteral("name"), fieldValidator(productNameChecks()));
  description_ = new FormTextField(*formKey_, QString(), QStringLiteral("description"),
                                   fieldValidator(productDescriptionChecks()));
  description_->edit()->setMaxLength(255);
  price_ = new FormTextField(*formKey_, QString(), QStringLiteral("price"), fieldValidator(productPriceChecks()));
  discount_ =
      new FormTextField(*formKey_, QString(), QStringLiteral("discount"), fieldValidator(productDiscountChecks()));
  layout->addWidget(name_);
  layout->addWidget(description_);
  auto* amounts = new QHBoxLayout;
  amounts->setSpacing(12);
  amounts->addWidget(price_, 1);
  amounts->addWidget(discount_, 1);
  layout->addLayout(amounts);

  auto* priceRow = new QHBoxLayout;
  finalPrice_ = new QLabel;
  finalPrice_->setObjectName(QStringLiteral("productFinalPrice"));
  finalPrice_->setTextFormat(Qt::PlainText);
  QFont bold = finalPrice_->font();
  bold.setBold(true);
  finalPrice_->setFont(bold);
  finalPriceFormula_ = productEditorSmallLabel();
  finalPriceFormula_->setWordWrap(false);
  priceRow->addWidget(finalPrice_);
  priceRow->addStretch();
  priceRow->addWidget(finalPriceFormula_);
  layout->addLayout(priceRow);
  addFieldAiButtons();

  connect(name_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    name_->check();
    change([text](ProductEditorValues& values) { changeProductName(values, text); });
  });
  connect(description_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    description_->check();
    change([text](ProductEditorValues& values) { values.description = text; });
  });
  connect(price_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    price_->check();
    const quelva::Number price = readFieldNumber(text).value_or(quelva::Number(0));
    change([price](ProductEditorValues& values) { values.price = price; });
  });
  connect(discount_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    discount_->check();
    const std::optional<quelva::Number> discount = readFieldNumber(text);
    change([discount](ProductEditorValues& values) { values.discount = discount; });
  });
  bindTexts(card, [this] {
    const auto& fields = productEditorTexts().app().products().fields();
    name_->setLabel(fields.name().label());
    name_->edit()->setPlaceholderText(fields.name().hint());
    description_->setLabel(fields.description().label());
    description_->edit()->setPlaceholderText(fields.description().hint());
    price_->setLabel(fields.price().label());
    price_->edit()->setPlaceholderText(fields.price().hint());
    discount_->setLabel(fields.discount().label());
    discount_->edit()->setPlaceholderText(fields.discount().hint());
    finalPriceFormula_->setText(QStringLiteral("= ") + fields.price().label() + QStringLiteral(" - ") +
                                fields.discount().label());
  });
  return card;
}

void ProductsCreateOrEditView::renderFinalPrice() {
  const ProductEditorValues& values = editor_.state().values;
  const quelva::Number final = productEditorFinalPrice(values.price, values.discount);
  QString symbol;
  if (session_.currentStore)
    if (const auto store = session_.currentStore()) symbol = quelva::getCurrencySymbol(*store);
  finalPrice_->setText(moneyText(MoneyForm::productEditorFinalPrice, final, symbol));
}

QWidget* ProductsCreateOrEditView::buildCategoryCard() {
  auto* card = productEditorCard();
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  auto* label = productEditorSmallLabel();
  categoryField_ = new QPushButton;
  categoryField_->setObjectName(QStringLiteral("productCategoryField"));
  categoryField_->setMinimumHeight(40);
  bindTexts(categoryField_, [field = categoryField_] {
    productEditorStartButton(field, QStringLiteral("productCategoryField"), true);
  });
  connect(categoryField_, &QPushButton::clicked, this, [this] { showCategoryMenu(); });
  categoryLine_ = productEditorSmallLabel();
  categoryLine_->setObjectName(QStringLiteral("productCategoryLine"));
  layout->addWidget(label);
  layout->addWidget(categoryField_);
  layout->addWidget(categoryLine_);
  bindTexts(label, [label] {
    label->setText(productEditorTexts().merchantStoreProductsCreateView().fixedTexts().category());
    label->setAlignment(productEditorStart(label));
  });
  return card;
}

void ProductsCreateOrEditView::renderCategories() {
  if (!categoryField_) return;
  const ProductCategoriesState& state = categories_.state();
  const auto& texts = productEditorTexts();
  const auto& fixed = texts.merchantStoreProductsCreateView().fixedTexts();
  const std::optional<QString>& chosen = editor_.state().values.categoryId;
  QString shown = texts.app().dashboard().sections().settings().store().selectCategory();
  const quelva::Category* chosenCategory = nullptr;
  if (chosen) {
    for (const quelva::Category& category : state.categories)
      if (category.id == *chosen) chosenCategory = &category;
  }
  if (chosenCategory) shown = isolatedText(chosenCategory->name);
  categoryField_->setText(shown);
  categoryField_->setIcon(QIcon());
  if (chosenCategory) {
    const QPointer<QPushButton> field(categoryField_);
    const QString id = chosenCategory->id;
    categoryField_->setIconSize(QSize(28, 28));
    loadCategoryPicture(*chosenCategory, 28, categoryField_, [this, field, id](const QIcon& picture) {
      // Only while the same category is still the chosen one.
      if (field && editor_.state().values.categoryId == id) field->setIcon(picture);
    });
  }
  categoryField_->setEnabled(!state.loading);
  const Theme& theme = currentTheme();
  if (state.failure) {
    categoryLine_->setText(fixed.categoriesFailed() + errorText(state.failure));
    categoryLine_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.error.name(QColor::HexArgb)));
  } else if (!state.categories.isEmpty() || state.loading) {
    categoryLine_->setText(texts.app().products().sections().descriptiveData().helpsCustomersFindProducts());
    categoryLine_->setStyleSheet(QString());
  } else {
    categoryLine_->setText(fixed.noCategoriesHint());
    QColor faded = theme.colorScheme.onSurface;
    faded.setAlphaF(0.6);
    categoryLine_->setStyleSheet(QStringLiteral("color: %1;").arg(faded.name(QColor::HexArgb)));
  }
}

void ProductsCreateOrEditView::showCategoryMenu() {
  const ProductCategoriesState& state = categories_.state();
  const auto& texts = productEditorTexts();
  auto* menu = new QMenu(categoryField_);
  menu->setObjectName(QStringLiteral("productCategoryMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu->addAction(texts.app().dashboard().sections().createMenu().createCategory()), &QAction::triggered, this,
          [this] { showCreateCategoryDialog(); });
  connect(menu->addAction(texts.app().dashboard().sections().settings().store().noCategory()), &QAction::triggered,
          this, [this] { change([](ProductEditorValues& values) { values.categoryId.reset(); }); });
  if (state.categories.isEmpty() && !state.loading) {
    menu->addAction(texts.merchantStoreProductsCreateView().fixedTexts().noCategories())->setEnabled(false);
  }
  for (const quelva::Category& category : state.categories) {
    const QString id = category.id;
    QAction* entry = menu->addAction(dataMenuText(category.name, menu->fontMetrics(), 320));
    entry->setIcon(lineIcon(LineIcon::category, currentTheme().colorScheme.onSurfaceVariant, 24));
    const QPointer<QAction> shownEntry(entry);
    loadCategoryPicture(category, 24, menu, [shownEntry](const QIcon& picture) {
      if (shownEntry) shownEntry->setIcon(picture);
    });
    entry->setCheckable(true);
    entry->setChecked(editor_.state().values.categoryId == id);
    connect(entry, &QAction::triggered, this, [this, id] {
      change([id](ProductEditorValues& values) { values.categoryId = id; });
    });
  }
  menu->popup(categoryField_->mapToGlobal(QPoint(0, categoryField_->height())));
}

namespace {

// The category's picture in the creation dialog: a 150 square that picks
// one square picture from the media library (or uploads it there) when
// tapped, and a button that takes it away again. `photoUrl` follows.
QWidget* categoryPhotoField(std::shared_ptr<std::optional<QString>> photoUrl, AddonPhotoOpener* photos) {
  constexpr int kSide = 150;
  const auto& texts = productEditorTexts();
  auto* field = new QWidget;
  field->setObjectName(QStringLiteral("categoryPhotoField"));
  auto* column = new QVBoxLayout(field);
  column->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(texts.app().dashboard().sections().settings().store().categoryImage());
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
  auto* square = new QToolButton;
  square->setObjectName(QStringLiteral("categoryPhotoPick"));
  square->setFixedSize(kSide, kSide);
  square->setIconSize(QSize(kSide - 8, kSide - 8));
  square->setToolTip(label->text());
  const Theme& theme = currentTheme();
  square->setStyleSheet(QStringLiteral("QToolButton { border: 1.5px dashed %1; border-radius: 12px; }")
                            .arg(cssColor(withOpacity(theme.colorScheme.outline, 60))));
  const QIcon empty = lineIcon(LineIcon::image, theme.colorScheme.onSurfaceVariant, 36);
  square->setIcon(empty);
  column->addWidget(square, 0, Qt::AlignHCenter);
  auto* remove = new QPushButton(texts.app().general().delete_());
  remove->setObjectName(QStringLiteral("categoryPhotoRemove"));
  setThemeRole(remove, ThemeRole::textButton);
  remove->setVisible(false);
  column->addWidget(remove, 0, Qt::AlignHCenter);
  const QPointer<QToolButton> shown(square);
  const QPointer<QPushButton> removeShown(remove);
  // Each picture shown is numbered: a slow load of an earlier one is dropped.
  auto ticket = std::make_shared<quint64>(0);
  const auto render = [shown, removeShown, photoUrl, empty, ticket] {
    if (!shown || !removeShown) return;
    const quint64 mine = ++*ticket;
    removeShown->setVisible(photoUrl->has_value());
    shown->setIcon(empty);
    if (!*photoUrl) return;
    QCoro::connect(NetworkImageCache::instance().load(QUrl(**photoUrl)), shown.data(),
                   [shown, ticket, mine](const QImage& image) {
                     if (!shown || *ticket != mine || image.isNull()) return;
                     shown->setIcon(QIcon(addonPhotoCover(image, kSide - 8, 10)));
                   });
  };
  QObject::connect(square, &QToolButton::clicked, square, [shown, photoUrl, photos, render] {
    [](QPointer<QToolButton> over, std::shared_ptr<std::optional<QString>> url, AddonPhotoOpener* opener,
       std::function<void()> show) -> QCoro::Task<void> {
      auto picking = opener->pickPhoto(over.data(), QString());
      const std::optional<QString> picked = co_await std::move(picking);
      // A closed picker keeps the picture as it was.
      if (!over || !picked) co_return;
      *url = *picked;
      show();
    }(shown, photoUrl, photos, render);
  });
  QObject::connect(remove, &QPushButton::clicked, remove, [photoUrl, render] {
    photoUrl->reset();
    render();
  });
  return field;
}

}  // namespace

void ProductsCreateOrEditView::showCreateCategoryDialog() {
  const auto& texts = productEditorTexts();
  const auto& fixed = texts.merchantStoreProductsCreateView().fixedTexts();
  // Made per opening: the category's own id in its metadata.
  const QString metadataId = quelva::makeClientId(8);
  auto nameField = std::make_shared<QPointer<FormTextField>>();
  auto descriptionField = std::make_shared<QPointer<FormTextField>>();
  auto photoUrl = std::make_shared<std::optional<QString>>();
  AddonPhotoOpener* photos = session_.modifiers.addonPhotos ? session_.modifiers.addonPhotos : &mediaLibraryAddonPhotoOpener();
  FormDialog::Options options;
  options.form.title = texts.settingsView().categories().addCategory();
  const QString nameLabel = fixed.categoryName();
  const QString descriptionLabel = fixed.categoryDescription();
  options.form.builder = [nameField, descriptionField, nameLabel, descriptionLabel, photoUrl,
                          photos](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(categoryPhotoField(photoUrl, photos), 0, Qt::AlignHCenter);
    auto* name = new FormTextField(key, nameLabel, QStringLiteral("name"),
                                   fieldValidator({requiredCheck(), maxLengthCheck(32)}));
    name->setObjectName(QStringLiteral("categoryNameField"));
    auto* description = new FormTextField(key, descriptionLabel, QStringLiteral("description"));
    description->setObjectName(QStringLiteral("categoryDescriptionField"));
    layout->addWidget(name);
    layout->addWidget(description);
    *nameField = name;
    *descriptionField = description;
    return body;
  };
  QPointer<ProductsCreateOrEditView> self(this);
  QPointer<ProductCategoriesBloc> categories(&categories_);
  options.form.onSubmit = [self, categories, nameField, descriptionField, metadataId,
                           photoUrl]() -> QCoro::Task<QVariant> {
    quelva::CategoryCreate create;
    create.name = *nameField ? (*nameField)->text() : QString();
    create.photoUrl = *photoUrl;
    const QString description = *descriptionField ? (*descriptionField)->text() : QString();
    if (!description.isEmpty()) create.description = description;
    create.metadata.set(QStringLiteral("id"), quelva::Json(metadataId));
    if (!categories) co_return QVariant();
    // A failure reaches the dialog, which stays open with it and the input.
    auto request = categories->create(std::move(create));
    const quelva::Category created = co_await std::move(request);
    const QString id = created.id;
    if (self) self->change([id](ProductEditorValues& values) { values.categoryId = id; });
    co_return QVariant(id);
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(QStringLiteral("createCategoryDialog"));
}

QWidget* ProductsCreateOrEditView::buildSideColumn() {
  auto* side = new QWidget;
  side->setObjectName(QStringLiteral("productEditorSide"));
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->setSpacing(12);
  if (ai_) {
    aiCard_ = new ProductAiAssistantCard(*ai_, *aiPrompt_, session_.aiComposer);
    layout->addWidget(aiCard_);
  }
  shippingCard_ = panels_->makeShippingCard();
  layout->addWidget(shippingCard_);
  const auto addSlot = [layout](const QString& objectName, std::function<void()> onTap = {}) {
    QuelvaCard::Options options;
    options.radius = 14;
    options.onTap = std::move(onTap);
    auto* card = new QuelvaCard(nullptr, options);
    card->setObjectName(QStringLiteral("productEditorCard"));
    card->setProperty("slot", objectName);
    if (options.onTap) card->setCursor(Qt::PointingHandCursor);
    QVBoxLayout* cardLayout = card->contentLayout();
    cardLayout->setContentsMargins(11, 11, 11, 11);
    auto* title = new QLabel;
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* subtitle = productEditorSmallLabel();
    cardLayout->addWidget(title);
    cardLayout->addWidget(subtitle);
    layout->addWidget(card);
    return std::pair{title, subtitle};
  };
  const auto [modifiersTitle, modifiersSubtitle] =
      addSlot(QStringLiteral("modifiers"), [this] { showModifiersPanel(); });
  const auto [advancedTitle, advancedSubtitle] =
      addSlot(QStringLiteral("advancedSettings"), [this] { showAdvancedSettingsPanel(); });

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  saveButton_ = new QPushButton;
  saveButton_->setObjectName(QStringLiteral("productEditorSave"));
  saveButton_->setDefault(true);
  connect(saveButton_, &QPushButton::clicked, this, [this] { submit(); });
  auto* preview = new QPushButton;
  preview->setObjectName(QStringLiteral("productEditorPreview"));
  preview->setFlat(true);
  connect(preview, &QPushButton::clicked, this, [this] { openPreview(); });
  actions->addWidget(saveButton_, 1);
  actions->addWidget(preview, 1);
  layout->addLayout(actions);

  bindTexts(side, [this, preview, modifiersTitle, modifiersSubtitle, advancedTitle, advancedSubtitle] {
    const auto& texts = productEditorTexts();
    const auto& sections = texts.merchantStoreProductsCreateView().sections();
    modifiersTitle->setText(sections.modifiers());
    modifiersSubtitle->setText(sections.colorsOffersAddons());
    advancedTitle->setText(texts.app().products().sections().advancedSettings().advancedSettings());
    advancedSubtitle->setText(sections.templateLinkShippingMore());
    saveButton_->setText(editor_.state().isUpdate() ? texts.app().general().update() : texts.app().general().save());
    preview->setText(texts.app().general().preview());
  });
  return side;
}

PanelRoute* ProductsCreateOrEditView::showModifiersPanel() {
  ModifiersPanelOptions options;
  options.media = editor_.state().values.media;
  options.productId = editor_.state().productId;
  const auto currentStore = session_.currentStore;
  options.currencySymbol = [currentStore] {
    const std::optional<quelva::Store> store = currentStore ? currentStore() : std::nullopt;
    return store ? quelva::getCurrencySymbol(*store) : QString();
  };
  options.watchStores = session_.watchStores;
  options.services = session_.modifiers;
  return panels_->keep(ravureda::showModifiersPanel(this, editor_, std::move(options)));
}

PanelRoute* ProductsCreateOrEditView::showAdvancedSettingsPanel() { return panels_->showAdvancedSettings(this); }

std::optional<QString> ProductsCreateOrEditView::publicAddress() const {
  if (!session_.currentStore) return std::nullopt;
  const auto store = session_.currentStore();
  if (!store) return std::nullopt;
  return quelva::getPublicUrl(*store, false, QStringLiteral("/p/") + editor_.state().values.slug);
}

void ProductsCreateOrEditView::openPreview() {
  const auto address = publicAddress();
  if (!address) return;
  // What opening gave is not shown: a page that does not open tells nothing.
  const QUrl url(*address);
  if (!isWebAddress(url)) return;
  UrlLauncher& launcher = session_.launcher ? *session_.launcher : nativeUrlLauncher();
  static_cast<void>(launcher.open(url));
}

void ProductsCreateOrEditView::submit() {
  if (!editor_.state().canSave()) return;
  if (!formKey_->validate()) {
    SnackbarContextX::showWarningSnackBar(
        this, productEditorTexts().merchantStoreProductsCreateView().validation().fillRequiredFields(), 6s);
    return;
  }
  editor_.add(product_editor_event::Save{});
}

void ProductsCreateOrEditView::change(std::function<void(ProductEditorValues&)> apply) {
  editor_.add(product_editor_event::Change{std::move(apply)});
}

void ProductsCreateOrEditView::syncFieldsFromValues() {
  const ProductEditorValues& values = editor_.state().values;
  name_->edit()->setText(values.name);
  description_->edit()->setText(values.description.value_or(QString()));
  price_->edit()->setText(values.price.toText());
  discount_->edit()->setText(values.discount ? values.discount->toText() : QString());
  slugEdit_->setText(values.slug);
}

QWidget* ProductsCreateOrEditView::buildBodyCard() {
  bodyCard_ = new ProductBodyCard;
  connect(bodyCard_, &ProductBodyCard::editRequested, this,
          [this] { showProductBodyEditor(QPointer<ProductsCreateOrEditView>(this)); });
  connect(bodyCard_, &ProductBodyCard::aiRequested, this, [this] { showBodyAiDialog(); });
  return bodyCard_;
}

void ProductsCreateOrEditView::renderBody() {
  if (bodyCard_) bodyCard_->setBody(editor_.state().values.body);
}

QCoro::Task<void> ProductsCreateOrEditView::showProductBodyEditor(QPointer<ProductsCreateOrEditView> self) {
  if (!self) co_return;
  ProductMediaPicker* pictures = self->session_.bodyMediaPicker ? self->session_.bodyMediaPicker : self->session_.mediaPicker;
  ProductBodyEditorServices services{self->session_.bodyAiDialog, pictures, self->session_.bodyImageEdit};
  const QString body = self->editor_.state().values.body.value_or(QString());
  const std::optional<QString> result = co_await ravureda::showProductBodyEditor(self, body, std::move(services));
  if (!self || !result) co_return;
  const QString text = *result;
  self->change([text](ProductEditorValues& values) { values.body = text; });
}

void ProductsCreateOrEditView::showBodyAiDialog() {
  if (!session_.bodyAiDialog) return;
  const QString body = editor_.state().values.body.value_or(QString());
  std::optional<QString> code;
  if (!body.isEmpty()) code = body;
  QPointer<ProductsCreateOrEditView> self(this);
  QPointer<ProductEditorBloc> editor(&editor_);
  // The product goes with the request as it stands when the request is sent.
  BodyAiPromptBuilder buildPrompt = [editor](const QString& request) {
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
  options.onResult = onResult ? std::move(onResult) : [ai, target](const quelva::Json& product) {
    if (ai) ai->apply(target, product);
  };
  options.fetch = [ai](QString prompt, std::optional<QList<quelva::Attachment>> attachments, bool search) {
    return productEditorAiFetch(ai, std::move(prompt), std::move(attachments), search);
  };
  QPointer<ProductEditorBloc> editor(&editor_);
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
  name_->addTrailing(enhanceButton(
      ProductAiTarget::name,
      QStringLiteral("Improve and enhance the product name only. Keep it short and appealing. Do not change any other "
                     "field."),
      QStringLiteral("Generate a product name based on the product data and attachments. Keep it short and appealing. "
                     "Do not change any other field."),
      [editor]() -> std::optional<QString> { return editor->state().values.name; }, false, false));
  description_->addTrailing(enhanceButton(
      ProductAiTarget::description,
      QStringLiteral("Improve and enhance the product description only. Keep it concise and marketing-friendly. Do "
                     "not change any other field."),
      QStringLiteral("Generate a product description based on the product data and attachments. Keep it concise and "
                     "marketing-friendly. Do not change any other field."),
      [editor] { return editor->state().values.description; }, false, false));
  price_->addTrailing(enhanceButton(
      ProductAiTarget::price,
      QStringLiteral("Suggest a competitive price for this product. If you have access to web search, search Google "
                     "(or the web) for comparable product prices to inform your suggestion; otherwise use product "
                     "data and attachments. Update only the price field (number, in minor currency units). Do not "
                     "change any other field."),
      QStringLiteral("Suggest a price for this product based on product data and attachments. If you have access to "
                     "web search, search Google for similar product prices to inform your suggestion; otherwise "
                     "estimate from name, description, and category. Return only the product JSON with the price "
                     "field set (number, in minor currency units). Do not change any other field."),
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
  return enhanceButton(
      ProductAiTarget::title,
      QStringLiteral("Improve and enhance the product title only. Keep it short and appealing. Do not change any other "
                     "field."),
      QStringLiteral("Generate a product title based on the product data and attachments. Keep it short and "
                     "appealing. Do not change any other field."),
      [editor]() -> std::optional<QString> { return editor ? editor->state().values.title : std::nullopt; }, false,
      false);
}

ProductAiAssistantDialog* ProductsCreateOrEditView::showAiAssistantDialog() {
  if (!ai_) return nullptr;
  ProductAiEditBoxOptions options;
  options.popOnSuccess = true;
  return new ProductAiAssistantDialog(this, *ai_, *aiPrompt_, session_.aiComposer, std::move(options));
}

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
  if (state.failure && state.failure->serial != toldAiFailure_) {
    toldAiFailure_ = state.failure->serial;
    SnackbarContextX::showErrorSnackBar(this, state.failure->text);
  }
}

void ProductsCreateOrEditView::renderPermalink() {
  const auto address = publicAddress();
  permalink_->setVisible(address.has_value());
  if (!address) return;
  const QString shown = isolatedText(*address);
  addressButton_->setText(addressButton_->fontMetrics().elidedText(shown, Qt::ElideRight, addressButton_->width() - 32));
  addressButton_->setToolTip(dataToolTip(*address));
}

void ProductsCreateOrEditView::render() {
  const ProductEditorState& state = editor_.state();
  switch (state.phase) {
    case ProductEditorState::Phase::reading:
    case ProductEditorState::Phase::saving:
      pages_->setCurrentWidget(loadingPage_);
      break;
    case ProductEditorState::Phase::readFailed:
      failedText_->setText(errorText(state.readFailure));
      pages_->setCurrentWidget(failedPage_);
      break;
    case ProductEditorState::Phase::editing:
      pages_->setCurrentWidget(landing_->view().selectedTab != 0 ? landingBody_ : formPage_);
      landingBody_->render();
      break;
  }
  const bool aiModifiers = state.modifiersRevision != shownModifiersRevision_;
  const bool aiEdited = state.aiEdit && state.aiEdit->serial != toldAiEdit_;
  if (state.formRevision != shownRevision_) {
    // After the read the values are the saved ones; an AI reply changed them
    // without saving. The fields show them either way.
    shownRevision_ = state.formRevision;
    if (!aiModifiers && !aiEdited) savedValues_ = state.values;
    syncFieldsFromValues();
  }
  if (aiEdited) {
    toldAiEdit_ = state.aiEdit->serial;
    const auto& texts = productEditorTexts().merchantStoreProductsCreateView().aiAssistant();
    if (state.aiEdit->refusedKey)
      SnackbarContextX::showErrorSnackBar(this, texts.aiReplyNotApplied(*state.aiEdit->refusedKey));
    else
      SnackbarContextX::showSuccessSnackBar(this, texts.aiEditsApplied());
  }
  if (aiModifiers) {
    shownModifiersRevision_ = state.modifiersRevision;
    SnackbarContextX::showSuccessSnackBar(
        this, productEditorTexts().merchantStoreProductsCreateView().aiAssistant().aiEditsApplied());
  }
  if (state.saved && state.saved->serial != toldSave_) {
    toldSave_ = state.saved->serial;
    // The messages read their words when shown: a switch retranslates them.
    const auto success = []() -> const auto& { return productEditorTexts().merchantStoreProductsCreateView().success(); };
    switch (state.saved->kind) {
      case ProductEditorSaveOutcome::Kind::updated:
        savedValues_ = state.values;
        SnackbarContextX::showSuccessSnackBar(this, SnackBarTextSource([success] { return success().productUpdatedSuccessfully(); }));
        break;
      case ProductEditorSaveOutcome::Kind::created: {
        savedValues_ = state.values;
        SnackbarContextX::showSuccessSnackBar(this, SnackBarTextSource([success] { return success().productCreatedSuccessfully(); }));
        const QString location = QStringLiteral("/stores/") +
                                 QString::fromLatin1(QUrl::toPercentEncoding(state.storeId)) +
                                 QStringLiteral("/products/") +
                                 QString::fromLatin1(QUrl::toPercentEncoding(state.saved->productId));
        if (router_) router_->goPastLeaveGuard(location);
        break;
      }
      case ProductEditorSaveOutcome::Kind::failed:
        SnackbarContextX::showErrorSnackBar(this, errorText(state.saved->failure));
        break;
    }
  }
  if (shippingCard_) shippingCard_->render();
  renderPermalink();
  renderMedia();
  renderFinalPrice();
  renderCategories();
  renderBody();
  arrange();
}

void ProductsCreateOrEditView::arrange() {
  const int windowWidth = window() ? window()->width() : width();
  const bool wide = windowWidth >= kProductEditorWideFrom;
  if (wide != wide_ || sideColumn_->maximumWidth() == QWIDGETSIZE_MAX) {
    wide_ = wide;
    columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) {
      sideColumn_->setFixedWidth(kProductEditorSideWidth);
    } else {
      sideColumn_->setMinimumWidth(0);
      sideColumn_->setMaximumWidth(QWIDGETSIZE_MAX - 1);
    }
    mainEnd_->setVisible(wide);
  }
}

void ProductsCreateOrEditView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
  renderMedia();
  renderPermalink();
}

namespace {

// The visit's holders live with the page that shows them.
class ProductsCreateOrEditPage final : public QWidget {
 public:
  ProductsCreateOrEditPage(const ProductEditorSession& session, const PageRequest& request) {
    const QString storeId = request.match.pathParameter(QStringLiteral("storeId"));
    std::optional<QString> productId;
    if (request.arguments.contains(QStringLiteral("productId")))
      productId = request.arguments.value(QStringLiteral("productId")).toString();
    editor_ = std::make_unique<ProductEditorBloc>(*session.products, storeId, productId);
    categories_ = std::make_unique<ProductCategoriesBloc>(*session.categories, storeId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new ProductsCreateOrEditView(*editor_, *categories_, session, request.router);
    layout->addWidget(view);
    // The assistant asked for by the route opens once the editor has shown.
    if (request.match.queryParameter(QStringLiteral("showAiAssistantDialog"))) {
      QTimer::singleShot(0, view, [view] { view->showAiAssistantDialog(); });
    }
  }
  ~ProductsCreateOrEditPage() override {
    // The view goes before the holders it draws.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  }

 private:
  std::unique_ptr<ProductEditorBloc> editor_;
  std::unique_ptr<ProductCategoriesBloc> categories_;
};

}  // namespace

void registerProductEditorPage(PageRegistry& pages, ProductEditorSession session) {
  pages.registerPage(QStringLiteral("ProductsCreateOrEditView"), [session](const PageRequest& request) -> QWidget* {
    return new ProductsCreateOrEditPage(session, request);
  });
}

}  // namespace ravureda

#include "moc_products_create_or_edit_view.cpp"
