/*
 * Builds the editor's page: the header with its tabs, the permalink bar, the cards of the main
 * column, and the side column that ends in the save and preview buttons. Edits go from a widget's
 * signal through change() into the editor's values, and the render methods read those values back
 * out into the final price and the body card. Most labels are set inside bindTexts callbacks, so
 * the widgets are largely made without text. The builders fill member pointers that later steps
 * use, so their order matters.
 */
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva/core/client_id.h"
#include "quelva/core/number.h"
#include "quelva/core/slugify.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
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
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_fields.h"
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

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace ravureda {
namespace {

constexpr int kProductEditorContentWidth = 1000;

// The price less the discount, a whole number while both are whole.
quelva::Number productEditorFinalPrice(const quelva::Number& price, const std::optional<quelva::Number>& discount) {
  // A discount is an amount in the price's own unit and not a percentage; a missing one takes off
  // 0.
  const quelva::Number off = discount.value_or(quelva::Number(0));
  // 20 less 5 stays the whole number 15, while 19.5 less 5 is worked out in doubles as 14.5.
  if (price.isInteger() && off.isInteger()) return quelva::Number(price.toInt() - off.toInt());
  return quelva::Number(price.toDouble() - off.toDouble());
}

// Calls `resized` after each resize of the watched widget: the address is
// elided to the button's own width, which its layout sets after the view's.
class ProductPermalinkResizeWatch final : public QObject {
 public:
  // The watch is a child of the widget it watches, so it needs no other owner and goes when the
  // widget goes.
  ProductPermalinkResizeWatch(QWidget* watched, std::function<void()> resized)
      : QObject(watched), resized_(std::move(resized)) {
    watched->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && resized_) resized_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> resized_;
};

}  // namespace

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
    // When there is no router, or it has nothing to pop, the tap does nothing.
    if (router_ && router_->canPop()) router_->pop();
  });
  auto* tabs = new TabChipRow;
  row->addWidget(back);
  row->addWidget(tabs, 1);
  bindTexts(back, [back] {
    back->setToolTip(productEditorTexts().app().general().back());
    // The arrow points against the reading direction, so it is chosen again along with the texts.
    back->setText(back->layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
  });
  tabs->setObjectName(QStringLiteral("productEditorTabs"));
  // One function serves both the texts and the changed signal of landing_, so the tabs are built
  // the same way in either case. landing_ has to exist before the header is built.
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
  // The content takes the width first because of its stretch of 100 against 0 for the spacers.
  // Once it is at its maximum, the spacers share the rest: of 1400 pixels it gets 1000 and each
  // side 200.
  centred->addWidget(content, 100);
  centred->addStretch();

  columns_ = new QBoxLayout(QBoxLayout::TopToBottom, content);
  columns_->setContentsMargins(12, 12, 12, 12);
  columns_->setSpacing(16);

  // Built from the top down: each part joins a tree that is already whole,
  // once. Under the application's style sheet every widget of a part that
  // joins a new parent is styled again, so the same parts built from the
  // bottom up were styled once a level (most of opening a product).
  scroll->setWidget(holder);
  auto* main = new QWidget;
  auto* mainLayout = new QVBoxLayout(main);
  mainLayout->setContentsMargins(6, 0, 6, 0);
  mainLayout->setSpacing(12);
  // The stretch of 1, against 0 for the side column, gives the main column the spare room along
  // columns_. AlignTop keeps a column at its own height at the top when the two stand side by
  // side.
  columns_->addWidget(main, 1, Qt::AlignTop);
  mainLayout->addWidget(buildPermalinkBar());
  mainLayout->addWidget(buildMediaSection());
  mainLayout->addWidget(buildFieldsCard());
  mainLayout->addWidget(buildBodyCard());
  mainLayout->addWidget(buildCategoryCard());
  // An empty strip of 200 pixels leaves room to scroll past the last card; the stretch after it
  // takes up the height left over.
  mainEnd_ = new QWidget;
  mainEnd_->setFixedHeight(200);
  mainLayout->addWidget(mainEnd_);
  mainLayout->addStretch();

  sideColumn_ = buildSideColumn();
  columns_->addWidget(sideColumn_, 0, Qt::AlignTop);
  return scroll;
}

// The bar has two pages in a stack: page 0 shows the address, page 1 edits the slug. The numbers
// come from the order of the two addWidget() calls on permalinkModes_, so swapping those would
// turn the mode changes round. Resizes of the address button lead to renderPermalink().
QWidget* ProductsCreateOrEditView::buildPermalinkBar() {
  // The bar stands on the ground of the editor's cards: the address is in
  // the primary colour on the ground the theme gives it (a tint of the
  // primary behind it left the link faint).
  permalink_ = productEditorFrame(QStringLiteral("productPermalink"), [](const Theme& theme) {
    return QStringLiteral("background: %1; border: 1px solid %2; border-radius: 10px;")
        .arg(theme.colorScheme.surfaceContainerLow.name(QColor::HexArgb),
             theme.colorScheme.outlineVariant.name(QColor::HexArgb));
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
  // With the Ignored policy the address text has no say in the width, so a long address cannot
  // widen the form; the button takes what the layout gives it, and the text is elided to that.
  addressButton_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  bindTexts(addressButton_, [button = addressButton_] {
    productEditorStartButton(button, QStringLiteral("productPermalinkAddress"), false);
  });
  connect(addressButton_, &QPushButton::clicked, this, [this] { openPreview(); });
  new ProductPermalinkResizeWatch(addressButton_, [this] { renderPermalink(); });
  auto* edit = new QPushButton;
  edit->setObjectName(QStringLiteral("productPermalinkEdit"));
  connect(edit, &QPushButton::clicked, this, [this] {
    // Filled from the stored slug at each opening, so text left by an earlier, unsaved edit does
    // not come back.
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

// Enter and the save button both end here. The typed text goes through saveProductSlug(), which
// works on the editor's values, and the bar returns to the address page whatever was typed.
void ProductsCreateOrEditView::saveSlug() {
  const QString text = slugEdit_->text();
  change([text](ProductEditorValues& values) { saveProductSlug(values, text); });
  permalinkModes_->setCurrentIndex(0);
}

QWidget* ProductsCreateOrEditView::buildFieldsCard() {
  auto* card = productEditorCard();
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);
  // The labels are left empty here and set in the bindTexts callback below. formKey_ has to exist
  // already, as the fields are built on it.
  name_ = new FormTextField(*formKey_, QString(), QStringLiteral("name"), fieldValidator(productNameChecks()));
  description_ = new FormTextField(*formKey_, QString(), QStringLiteral("description"),
                                   fieldValidator(productDescriptionChecks()));
  // Typing and pasting stop at 255 characters in the input itself, apart from the validator's
  // checks.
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
  // Has to follow the fields, since it adds its buttons to name_, description_ and price_.
  addFieldAiButtons();

  // textEdited comes from the user's typing and not from setText(), so a value written into the
  // field by the program does not come back as an edit. The check runs first, but its outcome does
  // not hold the value back: a name that fails is stored too.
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
    // An empty or unreadable price is stored as 0, which the price's AI button counts as no price.
    const quelva::Number price = readFieldNumber(text).value_or(quelva::Number(0));
    change([price](ProductEditorValues& values) { values.price = price; });
  });
  connect(discount_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    discount_->check();
    // Unlike the price, an empty or unreadable discount stays unset; the final price then takes
    // off 0.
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
  // Both the function and the store it returns may be missing; the symbol then stays empty and the
  // amount still goes to moneyText().
  if (session_.currentStore)
    if (const auto store = session_.currentStore()) symbol = quelva::getCurrencySymbol(*store);
  finalPrice_->setText(moneyText(MoneyForm::productEditorFinalPrice, final, symbol));
}

QWidget* ProductsCreateOrEditView::buildSideColumn() {
  auto* side = new QWidget;
  side->setObjectName(QStringLiteral("productEditorSide"));
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->setSpacing(12);
  // Without AI the column starts with the shipping card, and aiCard_ is not set here.
  if (ai_) {
    aiCard_ = new ProductAiAssistantCard(*ai_, *aiPrompt_, session_.aiComposer);
    layout->addWidget(aiCard_);
  }
  shippingCard_ = panels_->makeShippingCard();
  layout->addWidget(shippingCard_);
  // Makes a card with an empty title and subtitle and hands back the two labels, so that the one
  // bindTexts callback below can fill both cards.
  const auto addSlot = [layout](const QString& objectName, std::function<void()> onTap = {}) {
    QuelvaCard::Options options;
    options.radius = 14;
    options.onTap = std::move(onTap);
    // options is passed without a move, so its onTap can still be tested below for the hand
    // cursor.
    auto* card = new QuelvaCard(nullptr, options);
    card->setObjectName(QStringLiteral("productEditorCard"));
    // The cards made here share one object name, and the slot property tells them apart.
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
    // An existing product gets the word for update, a new one the word for save; the choice is
    // made when the callback runs.
    saveButton_->setText(editor_.state().isUpdate() ? texts.app().general().update() : texts.app().general().save());
    preview->setText(texts.app().general().preview());
  });
  return side;
}

QWidget* ProductsCreateOrEditView::buildBodyCard() {
  bodyCard_ = new ProductBodyCard;
  // The view is handed over as a QPointer because the editing coroutine can go on after this click
  // has returned. Its result and that of the AI dialog below both reach values.body through
  // change().
  connect(bodyCard_, &ProductBodyCard::editRequested, this,
          [this] { showProductBodyEditor(QPointer<ProductsCreateOrEditView>(this)); });
  connect(bodyCard_, &ProductBodyCard::aiRequested, this, [this] { showBodyAiDialog(); });
  return bodyCard_;
}

void ProductsCreateOrEditView::renderBody() {
  // Before buildBodyCard() has run there is no card to fill.
  if (bodyCard_) bodyCard_->setBody(editor_.state().values.body);
}

QCoro::Task<void> ProductsCreateOrEditView::showProductBodyEditor(QPointer<ProductsCreateOrEditView> self) {
  if (!self) co_return;
  // The body may have a media picker of its own; without one it shares the product's.
  ProductMediaPicker* pictures = self->session_.bodyMediaPicker ? self->session_.bodyMediaPicker : self->session_.mediaPicker;
  ProductBodyEditorServices services{self->session_.bodyAiDialog, pictures, self->session_.bodyImageEdit};
  const QString body = self->editor_.state().values.body.value_or(QString());
  // The namespace is needed: inside the class the plain name finds this method and hides the free
  // function.
  const std::optional<QString> result = co_await ravureda::showProductBodyEditor(self, body, std::move(services));
  // The view may have closed while the editor was open, so self is tested again before use. No
  // result means that the body stays as it was, whereas an empty text is stored.
  if (!self || !result) co_return;
  const QString text = *result;
  self->change([text](ProductEditorValues& values) { values.body = text; });
}

}  // namespace ravureda
