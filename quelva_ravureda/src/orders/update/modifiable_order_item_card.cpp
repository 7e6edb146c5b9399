/*
 * Shows one order line as a card and lets the user change its quantity, remove it, or edit its
 * variant, offer and addons in a dialog. The card's own line stays as constructed: each action
 * emits a signal with a line, and the new state appears once the owner builds a card from it. The
 * dialog keeps a working copy, loads the product in the background and then fills its body with
 * selectors. Each choice updates the working copy and rebuilds the selectors, and Save hands that
 * copy back through the card.
 */
#include "quelva_ravureda/src/orders/update/modifiable_order_item_card.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/product_selectors.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ravureda {

using quelva::OrderItem;

namespace {

const Translations& itemCardTexts() { return LocaleSettings::instance().currentTranslations(); }

QToolButton* itemCardButton(const QString& text, const QString& name) {
  auto* button = new QToolButton;
  button->setText(text);
  button->setObjectName(name);
  setThemeRole(button, ThemeRole::iconButton);
  return button;
}

// Runs detached, with no caller awaiting it, so failures have to be caught here to reach the user.
// The parameters are taken by value because the coroutine frame must keep them, the loader
// included, alive across the wait.
QCoro::Task<void> loadEditorProduct(QPointer<OrderItemEditorDialog> dialog,
                                    ModifiableOrderItemCard::ProductLoader loader, QString productId) {
  try {
    const quelva::Product product = co_await loader(productId);
    // The user may have closed the dialog while the product was loading; the guarded pointer is
    // null then and the result is dropped.
    if (dialog) dialog->setProduct(product);
  } catch (const std::exception&) {
    // The exception being handled can be fetched only inside the catch block, so it is turned into
    // text right here.
    if (dialog) dialog->showFailure(errorText(std::current_exception()));
  }
}

// The line's photo in place of the placeholder once it has come.
QCoro::Task<void> loadItemCardPhoto(QPointer<QLabel> label, QString url, int side) {
  const QImage picture = co_await NetworkImageCache::instance().load(QUrl(url));
  // A failed load gives a null image and leaves the placeholder in place. The label is checked
  // because the card may have been replaced during the wait.
  if (label && !picture.isNull()) label->setPixmap(roundPicture(picture, side));
}

}  // namespace

// Empty choices are left out, so a plain line gives an empty list. All addons share one text:
// cheese twice and olives once give the single entry "cheese(2) ,olives(1)", and therefore one
// chip on the card.
QStringList orderItemChoiceTexts(const OrderItem& item) {
  QStringList texts;
  if (item.variantPath && !item.variantPath->isEmpty()) texts << *item.variantPath;
  if (item.offerName && !item.offerName->isEmpty()) texts << *item.offerName;
  if (item.addons && !item.addons->isEmpty()) {
    QStringList addons;
    for (auto it = item.addons->cbegin(); it != item.addons->cend(); ++it)
      addons << it.key() + u'(' + it.value().toText() + u')';
    texts << addons.join(QStringLiteral(" ,"));
  }
  return texts;
}

ModifiableOrderItemCard::ModifiableOrderItemCard(OrderItem item, ProductLoader loadProduct,
                                                 std::optional<QString> error, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), loadProduct_(std::move(loadProduct)) {
  setObjectName(QStringLiteral("modifiableOrderItemCard"));
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(scale.margins(12, 8, 12, 8));
  auto* column = new QVBoxLayout;
  // The name is the product's own text, so the quantity stands beside it
  // rather than inside it; it starts at the reading side whatever its script.
  auto* title = new DataLabel;
  title->setDataParts({item_.productName});
  title->setObjectName(QStringLiteral("itemTitle"));
  auto* quantity = new QLabel(QStringLiteral("x") + item_.quantity.toText());
  quantity->setObjectName(QStringLiteral("itemQuantity"));
  auto* head = new QHBoxLayout;
  head->setSpacing(scale.px(8));
  auto* photo = new QLabel;
  photo->setObjectName(QStringLiteral("itemPhoto"));
  const int side = scale.px(36);
  photo->setFixedSize(side, side);
  // The placeholder is set before loading starts, and the size is fixed, so the row does not move
  // when the picture arrives.
  photo->setPixmap(roundPicture({}, side));
  if (item_.productPhotoUrl && !item_.productPhotoUrl->isEmpty()) loadItemCardPhoto(photo, *item_.productPhotoUrl, side);
  head->addWidget(photo, 0, Qt::AlignTop);
  head->addWidget(title, 1);
  head->addWidget(quantity, 0, Qt::AlignTop);
  column->addLayout(head);
  auto* chips = new QHBoxLayout;
  chips->setSpacing(scale.px(6));
  // This chip is present even when the line has no choices yet; without it there would be no way
  // into the editor from such a card.
  auto* edit = itemCardButton(QString(), QStringLiteral("itemEditChip"));
  edit->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.primary, scale.px(16)));
  connect(edit, &QToolButton::clicked, this, &ModifiableOrderItemCard::openEditor);
  chips->addWidget(edit);
  for (const QString& text : orderItemChoiceTexts(item_)) {
    auto* chip = itemCardButton(QString(), QStringLiteral("itemChoiceChip"));
    // Variant, offer and add-on names come from the product.
    chip->setText(dataMenuText(text, chip->fontMetrics(), scale.px(160)));
    connect(chip, &QToolButton::clicked, this, &ModifiableOrderItemCard::openEditor);
    chips->addWidget(chip);
  }
  chips->addStretch(1);
  column->addLayout(chips);
  if (error) {
    auto* message = new QLabel(*error);
    message->setObjectName(QStringLiteral("itemError"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.error)));
    column->addWidget(message);
  }
  row->addLayout(column, 1);
  auto* buttons = new QVBoxLayout;
  auto* plus = itemCardButton(QStringLiteral("+"), QStringLiteral("itemIncrease"));
  auto* minus = itemCardButton(QString(), QStringLiteral("itemDecrease"));
  // The icon follows the same test as decrease(): at exactly 1 the button leads to removal, so it
  // shows a trash can. Keep the two conditions the same.
  if (item_.quantity == quelva::Number(1))
    minus->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(16)));
  else
    minus->setText(QStringLiteral("−"));
  connect(plus, &QToolButton::clicked, this, &ModifiableOrderItemCard::increase);
  connect(minus, &QToolButton::clicked, this, &ModifiableOrderItemCard::decrease);
  buttons->addWidget(plus);
  buttons->addWidget(minus);
  row->addLayout(buttons);
}

void ModifiableOrderItemCard::increase() {
  OrderItem next = item_;
  // Whole quantities stay integers, 2 becoming 3, while a fractional 1.5 goes through double and
  // becomes 2.5.
  next.quantity = next.quantity.isInteger() ? quelva::Number(next.quantity.toInt() + 1)
                                            : quelva::Number(next.quantity.toDouble() + 1);
  // The draft is marked before the signal goes out, because the owner may replace this card while
  // handling it. Nothing here uses the card after the emit.
  markEdited(this);
  emit changed(next);
}

void ModifiableOrderItemCard::decrease() {
  // Quantity 1 never turns into 0 here. The line is left as it is, and removal is requested only
  // once the user confirms in the dialog.
  if (item_.quantity == quelva::Number(1)) {
    const Translations& texts = itemCardTexts();
    auto* title = new QLabel(texts.app().general().delete_());
    auto* question = new QLabel(LocaleSettings::instance().currentTranslations().createOrUpdateOrderForm().items().removeQuestion());
    auto* cancel = new QPushButton(texts.app().general().cancel());
    auto* remove = new QPushButton(texts.app().general().delete_());
    remove->setObjectName(QStringLiteral("confirmRemoveItem"));
    IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, question, {cancel, remove});
    connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
    // The card is the context, so a confirmation that comes after the card is gone does nothing.
    connect(remove, &QPushButton::clicked, this, [this, dialog] {
      dialog->dismiss();
      emit removeRequested(item_);
    });
    return;
  }
  OrderItem next = item_;
  next.quantity = next.quantity.isInteger() ? quelva::Number(next.quantity.toInt() - 1)
                                            : quelva::Number(next.quantity.toDouble() - 1);
  markEdited(this);
  emit changed(next);
}

// The editor gets its own copy of the line, so cancelling needs no undo: the dialog is dismissed
// and nothing is emitted.
void ModifiableOrderItemCard::openEditor() {
  const Translations& texts = itemCardTexts();
  auto* editor = new OrderItemEditorDialog(item_, loadProduct_);
  auto* cancel = new QPushButton(texts.app().general().cancel());
  auto* save = new QPushButton(texts.app().general().save());
  save->setObjectName(QStringLiteral("itemEditorSave"));
  auto* title = new DataLabel(item_.productName);
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, editor, {cancel, save});
  dialog->setObjectName(QStringLiteral("itemEditorDialog"));
  connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  connect(save, &QPushButton::clicked, this, [this, dialog, editor] {
    // workingItem() returns a reference into the editor shown in the dialog, so the line is copied
    // before the dialog is dismissed. Saving before the product has loaded reports the line with
    // its choices unchanged.
    const OrderItem edited = editor->workingItem();
    dialog->dismiss();
    markEdited(this);
    emit changed(edited);
  });
}

OrderItemEditorDialog::OrderItemEditorDialog(OrderItem item, ModifiableOrderItemCard::ProductLoader loadProduct,
                                             QWidget* parent)
    : QWidget(parent), working_(std::move(item)) {
  setObjectName(QStringLiteral("orderItemEditor"));
  setMaximumWidth(UiScale::instance().px(500));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  body_ = new QWidget;
  // The layout installs itself on body_ and belongs to it, so no pointer is kept; later code
  // reaches it through body_->layout().
  new QVBoxLayout(body_);
  body_->layout()->addWidget(new QuelvaAnimatedLogo);
  column->addWidget(body_);
  // Comes last because the task starts running at once and may call setProduct(), which needs
  // body_ and its layout. Without a loader the logo stays until someone calls setProduct() from
  // outside.
  if (loadProduct) loadEditorProduct(this, std::move(loadProduct), working_.productId);
}

void OrderItemEditorDialog::setProduct(const quelva::Product& product) {
  product_ = product;
  renderSelectors();
}

void OrderItemEditorDialog::showFailure(const QString& text) {
  QLayoutItem* child = nullptr;
  // takeAt() gives up the layout item but leaves its widget alive under body_, so both have to be
  // deleted. This clears the loading logo before the message takes its place.
  while ((child = body_->layout()->takeAt(0)) != nullptr) {
    delete child->widget();
    delete child;
  }
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("itemEditorFailure"));
  label->setWordWrap(true);
  body_->layout()->addWidget(label);
}

void OrderItemEditorDialog::updateLocalItem(const OrderItem& item) {
  // The working copy changes at once and only the redraw waits, so a Save pressed in between
  // already includes the choice. The queued call is dropped if the dialog is destroyed first.
  working_ = item;
  // Rebuilt after the chooser that reported has finished its own handler.
  QMetaObject::invokeMethod(this, [this] { renderSelectors(); }, Qt::QueuedConnection);
}

// Rebuilds the whole body from product_ and working_, so the selectors always start from the
// current choices. Parts the product does not offer get no selector.
void OrderItemEditorDialog::renderSelectors() {
  QLayoutItem* child = nullptr;
  while ((child = body_->layout()->takeAt(0)) != nullptr) {
    // Deletion is left to the event loop, so a selector still on the call stack is not destroyed
    // under its own handler.
    if (QWidget* widget = child->widget()) widget->deleteLater();
    delete child;
  }
  if (!product_) return;
  auto* layout = body_->layout();
  if (product_->variant) {
    // The path is stored as one text, "red/large" for the steps red and large. An empty path needs
    // its own case, since splitting an empty string gives a list with one empty step instead of no
    // steps.
    const QStringList path = working_.variantPath && !working_.variantPath->isEmpty()
                                 ? working_.variantPath->split(u'/')
                                 : QStringList{};
    layout->addWidget(new ProductVariantSelector(*product_->variant, path, [this](QStringList next) {
      // The copy is taken from working_ when the choice is made, not when the selector was built,
      // so choices made in the other selectors are kept.
      OrderItem item = working_;
      item.variantPath = next.join(u'/');
      updateLocalItem(item);
    }));
  }
  if (product_->offers && !product_->offers->isEmpty()) {
    std::optional<quelva::ProductOffer> selected;
    // The chosen offer is found by its code, and the first match wins. If the line has no code, or
    // one the product no longer lists, nothing is preselected.
    for (const quelva::ProductOffer& offer : *product_->offers)
      if (working_.offerCode && offer.code == *working_.offerCode) {
        selected = offer;
        break;
      }
    layout->addWidget(new ProductOfferSelector(*product_->offers, selected, [this](quelva::ProductOffer offer) {
      OrderItem item = working_;
      // Code and name are set together: the code finds the offer again here, and the name is what
      // orderItemChoiceTexts() puts on the chip.
      item.offerCode = offer.code;
      item.offerName = offer.title;
      updateLocalItem(item);
    }));
  }
  if (product_->addons && !product_->addons->isEmpty()) {
    layout->addWidget(new ProductAddonSelector(*product_->addons, working_.addons,
                                               [this](QMap<QString, quelva::Number> addons) {
                                                 OrderItem item = working_;
                                                 // The selector reports the complete map, so it
                                                 // replaces the old one instead of being merged into
                                                 // it; addons missing from it are dropped from the
                                                 // line.
                                                 item.addons = addons;
                                                 updateLocalItem(item);
                                               }));
  }
}

}  // namespace ravureda

#include "moc_modifiable_order_item_card.cpp"
