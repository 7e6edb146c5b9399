/*
 * Lets the user choose the product's category or create a new one. The card's button opens a menu
 * built from the loaded categories, and a choice goes through change() into the editor's
 * categoryId. renderCategories() reads that id and the categories state back into the button and
 * the line under it. The creation dialog shares its picture address and text fields between form
 * and submit through small shared boxes, and selects the new category in the product once it
 * exists. Pictures load in the background, so their callbacks check their target before setting an
 * icon.
 */
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva/core/client_id.h"
#include "quelva/core/number.h"
#include "quelva/core/slugify.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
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

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {
namespace {

// The category's picture, `side` square and cropped to fill, handed to
// `show` once loaded; nothing when it has none or it does not load.
void loadCategoryPicture(const quelva::Category& category, int side, QObject* context,
                         std::function<void(const QIcon&)> show) {
  if (!category.photoUrl || category.photoUrl->isEmpty()) return;
  // With context as the receiver, the callback is dropped if that object is destroyed before the
  // load ends.
  QCoro::connect(NetworkImageCache::instance().load(QUrl(*category.photoUrl)), context,
                 [side, show = std::move(show)](const QImage& image) {
                   if (image.isNull()) return;
                   // Expanding scales the shorter side to the wanted size, and the copy then cuts
                   // the overhang from the right or the bottom: a 400 by 200 picture at side 28
                   // becomes 56 by 28, of which the left 28 columns stay.
                   show(QIcon(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatioByExpanding,
                                                              Qt::SmoothTransformation)
                                                     .copy(0, 0, side, side))));
                 });
}

}  // namespace

// The category's name and the line below it are filled in by renderCategories(), which does
// nothing until this method has set categoryField_, so a render has to follow the build.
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
  // The prompt to choose stays when no category is set, and also when the chosen id is not in the
  // list, as can happen during a load.
  QString shown = texts.app().dashboard().sections().settings().store().selectCategory();
  const quelva::Category* chosenCategory = nullptr;
  if (chosen) {
    // The pointer found here leads into the state's own list, so it is used within this call
    // alone; the picture callback below gets a copy of the id instead.
    for (const quelva::Category& category : state.categories)
      if (category.id == *chosen) chosenCategory = &category;
  }
  if (chosenCategory) shown = isolatedText(chosenCategory->name);
  categoryField_->setText(shown);
  // Cleared first, so the picture of the category chosen before does not stay while the new one
  // loads, or when there is none to load.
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
  // A failure is told first, even when the list has entries. The help text covers a filled list or
  // a running load, and the hint about having none is kept for an empty list with no load running.
  if (state.failure) {
    categoryLine_->setText(fixed.categoriesFailed() + errorText(state.failure));
    categoryLine_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.error.name(QColor::HexArgb)));
  } else if (!state.categories.isEmpty() || state.loading) {
    categoryLine_->setText(texts.app().products().sections().descriptiveData().helpsCustomersFindProducts());
    // The empty style sheet takes away the colour that one of the other branches may have left.
    categoryLine_->setStyleSheet(QString());
  } else {
    categoryLine_->setText(fixed.noCategoriesHint());
    // HexArgb writes the alpha into the colour: 0.6 of 255 is 153, so the name begins with #99.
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
  // popup() returns at once, so the menu has to outlive this call. It is freed when it closes, and
  // the next tap builds a new one from the state of that moment.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu->addAction(texts.app().dashboard().sections().createMenu().createCategory()), &QAction::triggered, this,
          [this] { showCreateCategoryDialog(); });
  connect(menu->addAction(texts.app().dashboard().sections().settings().store().noCategory()), &QAction::triggered,
          this, [this] { change([](ProductEditorValues& values) { values.categoryId.reset(); }); });
  // Shown as a greyed line, and held back during a load, when an empty list does not yet mean that
  // there are none.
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
    // An unset categoryId equals no id, so in that case no category is ticked.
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
  // The field starts with the blank icon and the remove button hidden, which matches an address
  // box that is still empty when passed in. render is not run here, but after a pick or a removal.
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
    // Picking a picture takes number 1 and removing it number 2: if the load of number 1 ends
    // afterwards, 1 no longer equals the shared count and the image is ignored.
    const quint64 mine = ++*ticket;
    removeShown->setVisible(photoUrl->has_value());
    // The blank icon comes back before the load, so an image that fails or is slow does not leave
    // the earlier picture under the new address.
    shown->setIcon(empty);
    if (!*photoUrl) return;
    QCoro::connect(NetworkImageCache::instance().load(QUrl(**photoUrl)), shown.data(),
                   [shown, ticket, mine](const QImage& image) {
                     if (!shown || *ticket != mine || image.isNull()) return;
                     shown->setIcon(QIcon(addonPhotoCover(image, kSide - 8, 10)));
                   });
  };
  QObject::connect(square, &QToolButton::clicked, square, [shown, photoUrl, photos, render] {
    // Everything the coroutine needs comes in as parameters, which are copied into its frame.
    // Captures would live in the lambda object, a temporary that is gone once this statement ends,
    // while the picker may still be open.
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
  // The fields do not exist until the builder runs, so builder and submit share boxes that are
  // made empty here. The QPointers inside turn null if a field is deleted, and submit then reads
  // an empty text.
  auto nameField = std::make_shared<QPointer<FormTextField>>();
  auto descriptionField = std::make_shared<QPointer<FormTextField>>();
  auto photoUrl = std::make_shared<std::optional<QString>>();
  // The session may bring its own opener; otherwise the media library's is used. It is passed on
  // as a plain pointer and has to outlive the dialog.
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
  // Runs as a coroutine whose captures stay in this stored callback, so the callback has to live
  // until the request has ended. Its result is the new category's id, or an invalid QVariant when
  // the categories holder has gone and nothing was created.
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
    // Reached on success alone: an exception from the request leaves the product's category as it
    // was. If the view has closed meanwhile, the category has been created but is not selected.
    if (self) self->change([id](ProductEditorValues& values) { values.categoryId = id; });
    co_return QVariant(id);
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(QStringLiteral("createCategoryDialog"));
}

}  // namespace ravureda
