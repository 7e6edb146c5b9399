/*
 * Builds the picture section of the product form and carries out what its buttons, its tiles and
 * files dropped on the form ask for. Edits are handed to change() as functions over
 * ProductEditorValues, while renderMedia() reads the list back from editor_ and decides between
 * the empty frame and the grid. Flows that wait for a dialog or picker are coroutines taking a
 * QPointer to the view, and they test it again after the wait. The image prompt, picture editor,
 * library picker and file service are optional parts of session_, and the flow that needs an
 * absent one does nothing. buildMediaSection() has to run before renderMedia(), which uses its
 * widgets unchecked.
 */
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_view_pieces.h"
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

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

// The empty frame and the grid both go into the column, and renderMedia() later shows exactly one
// of them. The returned widget has no parent yet, so the caller has to place it in a widget tree.
QWidget* ProductsCreateOrEditView::buildMediaSection() {
  mediaArea_ = new QWidget;
  mediaArea_->setObjectName(QStringLiteral("productMedia"));
  auto* column = new QVBoxLayout(mediaArea_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* title = new QLabel;
  // As plain text, a translated caption containing angle brackets is shown literally instead of
  // being read as markup.
  title->setTextFormat(Qt::PlainText);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the title all spare width, which keeps the generate button at the far
  // edge.
  header->addWidget(title, 1);
  auto* generate = new QPushButton;
  generate->setObjectName(QStringLiteral("productMediaGenerate"));
  setThemeRole(generate, ThemeRole::outlinedButton);
  // The mask paints the gradient over everything the button draws: without
  // a fill of its own the caption stands on the page's surface, which the
  // mask's legible colours are measured against (a faint tinted fill under
  // it would take the contrast below what body text needs).
  generate->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; }"));
  generate->setIcon(lineIcon(LineIcon::sparkle, currentTheme().colorScheme.primary, 16));
  // Without a prompt opener in the session the button stays visible but disabled; generateMedia()
  // tests the same member for itself.
  generate->setEnabled(static_cast<bool>(session_.imagePrompt));
  // nullopt says that no tile was pointed at, unlike the grid's generate request further down,
  // which passes its index.
  connect(generate, &QPushButton::clicked, this,
          [this] { generateMedia(QPointer<ProductsCreateOrEditView>(this), std::nullopt); });
  auto* generateMask = new NiceMask(generate);
  generateMask->setOverText(true);
  // The header takes the mask built around the button, not the button itself.
  header->addWidget(generateMask);
  column->addLayout(header);

  mediaEmpty_ = productEditorFrame(QStringLiteral("productMediaEmpty"), [](const Theme& theme) {
    // HexArgb writes the colour as #AARRGGBB, so a translucent outline keeps its alpha in the
    // style sheet.
    return QStringLiteral("border: 1.5px dashed %1; border-radius: 12px;")
        .arg(theme.colorScheme.outline.name(QColor::HexArgb));
  });
  auto* emptyLayout = new QVBoxLayout(mediaEmpty_);
  auto* emptyIcon = new QLabel;
  emptyIcon->setAlignment(Qt::AlignCenter);
  // A pixmap has its colour baked in, so the icon is drawn inside the theme binding rather than
  // once at construction.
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
  // Follows the same condition as the header button, so both entry points to generation agree.
  mediaGrid_->setGeneratesWithAi(static_cast<bool>(session_.imagePrompt));
  connect(mediaGrid_, &ProductMediaGrid::addRequested, this, [this] { addFromLibrary(); });
  // The positions are captured by value and applied to the list that change() hands over, not to a
  // copy taken when the signal arrived.
  connect(mediaGrid_, &ProductMediaGrid::moveRequested, this, [this](int from, int to) {
    change([from, to](ProductEditorValues& values) { values.media = reorderProductMedia(values.media, from, to); });
  });
  connect(mediaGrid_, &ProductMediaGrid::deleteRequested, this, [this](int index) {
    change([index](ProductEditorValues& values) {
      // An index past the end, as after the list has shrunk, leaves the list untouched.
      if (index < values.media.size()) values.media.removeAt(index);
    });
  });
  // The main image is stored by address, not by position, so reordering the tiles later doesn't
  // change which picture is the main one.
  connect(mediaGrid_, &ProductMediaGrid::setMainRequested, this, [this](int, const QString& url) {
    change([url](ProductEditorValues& values) { values.photoUrl = url; });
  });
  connect(mediaGrid_, &ProductMediaGrid::updateRequested, this, [this](int index, const QString& url) {
    updateMedia(QPointer<ProductsCreateOrEditView>(this), index, url);
  });
  connect(mediaGrid_, &ProductMediaGrid::generateRequested, this,
          [this](int index) { generateMedia(QPointer<ProductsCreateOrEditView>(this), index); });
  column->addWidget(mediaGrid_);

  // The captions are set here rather than where the widgets are made, so each has one place that
  // words it.
  bindTexts(mediaArea_, [title, emptyText, emptyAdd, generate] {
    const auto& media = productEditorTexts().app().products().fields().media();
    generate->setText(productEditorTexts().imagePromptWizard().generateWithAi());
    title->setText(media.label());
    emptyText->setText(media.noMedia());
    emptyAdd->setText(media.addMedia());
  });
  return mediaArea_;
}

// Needs mediaEmpty_ and mediaGrid_ to exist already. An empty list hides the grid without passing
// the list on to it; only a list with entries reaches setMedia().
void ProductsCreateOrEditView::renderMedia() {
  const QStringList& media = editor_.state().values.media;
  // The column count comes from the width of the whole window, not from the width this view
  // happens to have inside it.
  mediaColumns_ = productMediaColumns(window() ? window()->width() : width());
  mediaEmpty_->setVisible(media.isEmpty());
  mediaGrid_->setVisible(!media.isEmpty());
  if (!media.isEmpty()) mediaGrid_->setMedia(media, mediaColumns_);
}

void ProductsCreateOrEditView::appendNewMedia(const QStringList& urls) {
  // Returning here keeps an upload without results from reaching change() as an edit that alters
  // nothing.
  if (urls.isEmpty()) return;
  // The test runs against the list as it grows, so repeats within urls are dropped too: [a] with
  // [b, a, b] becomes [a, b].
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
  // The QPointer and the address are parameters by value, so they live in the coroutine frame
  // across the wait. The pointer turns null if the view is destroyed meanwhile, hence a second
  // test after the await.
  if (!self || !self->session_.bodyImageEdit) co_return;
  // A product with id p7 gets the folder products/p7. It is worked out before the wait, while the
  // view is known to exist.
  const QString folder = QStringLiteral("products/") + self->editor_.state().id;
  auto editing = self->session_.bodyImageEdit(self.data(), url, folder);
  const std::optional<QString> edited = co_await std::move(editing);
  // nullopt ends the flow with nothing changed, whereas an empty string passes on and means that
  // the picture was removed.
  if (!self || !edited) co_return;
  const QString replacement = *edited;
  // The entry as it was when the tile was built: a list changed meanwhile
  // keeps what now stands there.
  self->change([index, url, replacement](ProductEditorValues& values) {
    // Take [a, b, c] with the tile for b at index 1. If a is deleted during the edit, index 1
    // holds c, which differs from b, so nothing is written; b is not looked for at its new place.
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
  // This reference into the editor's state is read only before the await. The request carries what
  // the dialog needs, and the result is applied to the values change() supplies afterwards.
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
    // With media [a], no main image and a result g, the list becomes [a, g] and g also becomes the
    // main image. A main image that is already set stays.
    if (!values.media.contains(image)) values.media.append(image);
    if (!values.photoUrl) values.photoUrl = image;
  });
  SnackbarContextX::showSuccessSnackBar(self.data(), productEditorTexts().imagePromptWizard().success().applied());
}

QWidget* ProductsCreateOrEditView::wrapInDropZone(QWidget* form) {
  // Without a file service the form comes back unwrapped and no UploadBloc is made, so the caller
  // must use the returned widget rather than assume a zone.
  if (!session_.files) return form;
  uploads_ = new UploadBloc(*session_.files, this);
  UploadZone::Options options;
  options.allowMultiple = true;
  options.autoUpload = true;
  options.allowedMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp")};
  options.uploads = uploads_;
  QPointer<ProductsCreateOrEditView> self(this);
  // The captured self lives in the closure, not in the coroutine frame. It is read before any
  // suspension; an await placed ahead of it would require the closure to outlive the wait.
  options.onUploaded = [self](QStringList urls) -> QCoro::Task<void> {
    if (self) self->appendNewMedia(urls);
    co_return;
  };
  auto* zone = new UploadZone(
      form,
      [](bool) -> QWidget* {
        // Texts, font and colours are read when the hint is made, without the bindings that the
        // media section uses.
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
      // In the pages from the start: the form joins its tree once (buildForm()).
      std::move(options), pages_);
  zone->setObjectName(QStringLiteral("productDropZone"));
  return zone;
}

void ProductsCreateOrEditView::addFromLibrary() {
  // Serves both the empty frame's button and the grid's add request; without a picker the click
  // has no effect.
  if (!session_.mediaPicker) return;
  pickMedia(QPointer<ProductsCreateOrEditView>(this), session_.mediaPicker);
}

QCoro::Task<void> ProductsCreateOrEditView::pickMedia(QPointer<ProductsCreateOrEditView> self,
                                                      ProductMediaPicker* picker) {
  auto request = picker->pickImages(self.data());
  const std::optional<QStringList> picked = co_await std::move(request);
  // A dismissed picker (nullopt) and an empty choice both end here, before change() is called.
  if (!self || !picked || picked->isEmpty()) co_return;
  const QStringList urls = *picked;
  // Picking a file already in the list adds it again: the merchant chose it.
  self->change([urls](ProductEditorValues& values) { values.media.append(urls); });
}

}  // namespace ravureda
