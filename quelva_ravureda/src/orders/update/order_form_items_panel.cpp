/*
 * Shows the order's lines as cards with the sums below them, and turns clicks into events for the
 * bloc. Each render rewrites the summary and the pricing texts, but recreates the cards only when
 * a line or its error has changed. Nothing is altered locally: a card's edit, a picked product or
 * a typed total goes to the bloc and appears with a later render. The manual total is the one
 * value copied from the state, so that its dialog can open with it between renders. Picking a
 * product waits on the host, during which the panel may be destroyed.
 */
#include "quelva_ravureda/src/orders/update/order_form_items_panel.h"

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/modifiable_order_item_card.h"
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace form_ev = order_form_event;

// The cards get a holder of their own in the section's body, while the pricing area goes into the
// section's content layout. Clearing the cards therefore never touches the sums. The bloc is kept
// by reference and has to outlive the panel.
OrderFormItemsPanel::OrderFormItemsPanel(OrderFormBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(bloc) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* add = withOrderFormText(new QPushButton, [](const Translations& t) { return t.app().general().add(); });
  add->setObjectName(QStringLiteral("addItemButton"));
  setThemeRole(add, ThemeRole::textButton);
  // The task is not awaited here: the coroutine carries on by itself after the click has been
  // handled, which is why it checks for the panel again when it resumes.
  connect(add, &QPushButton::clicked, this, [this] { pickProduct(); });
  section_ = new OrderFormSection(
      QStringLiteral("itemsSection"), [](const Translations& t) { return t.app().orders().form().sections().orderItems(); },
      true, add);
  outer->addWidget(section_);
  auto* listHolder = new QWidget;
  itemsList_ = new QVBoxLayout(listHolder);
  itemsList_->setContentsMargins(0, 0, 0, 0);
  section_->body()->addWidget(listHolder);
  section_->contentLayout()->addWidget(buildPricing());
  // The summary and the totals' captions follow a language switch; the
  // item cards follow it themselves.
  onLanguageChange(this, [this] { render(bloc_.state()); });
}

// Runs once, from the constructor, and creates the labels and buttons that renderPricing later
// fills, so it has to come before the first render. Two tiles share a flexible row: the sums with
// the recalculate button, and the final amount with the buttons to remove or edit it.
QWidget* OrderFormItemsPanel::buildPricing() {
  const UiScale& scale = UiScale::instance();
  const Theme theme = orderFormTheme();
  auto* pricing = new QWidget;
  pricing->setObjectName(QStringLiteral("pricingArea"));
  auto* pricingOuter = new QVBoxLayout(pricing);
  pricingOuter->setContentsMargins(scale.margins(12, 8, 12, 12));
  auto* pricingFlex = new OrderFormFlexRow;
  pricingOuter->addWidget(pricingFlex);
  QBoxLayout* pricingRow = pricingFlex->box();
  auto* first = new QVBoxLayout;
  itemsTotalLabel_ = orderFormLabel(QString(), QStringLiteral("itemsTotal"));
  shippingLabel_ = orderFormLabel(QString(), QStringLiteral("shippingPrice"));
  discountLabel_ = orderFormLabel(QString(), QStringLiteral("discount"));
  first->addWidget(itemsTotalLabel_);
  first->addWidget(shippingLabel_);
  first->addWidget(discountLabel_);
  auto* firstRow = new QHBoxLayout;
  firstRow->addLayout(first, 1);
  recalculateButton_ = new QToolButton;
  recalculateButton_->setObjectName(QStringLiteral("recalculateButton"));
  recalculateButton_->setText(QStringLiteral("⟳"));
  // The tooltip is bound to the language by itself because renderPricing does not write it, unlike
  // the texts of the labels around it.
  bindTexts(recalculateButton_, [button = recalculateButton_] {
    button->setToolTip(orderFormTexts().createOrUpdateOrderForm().pricing().recalculatePrice());
  });
  setThemeRole(recalculateButton_, ThemeRole::iconButton);
  connect(recalculateButton_, &QToolButton::clicked, this, [this] { bloc_.add(form_ev::Recalculate{}); });
  firstRow->addWidget(recalculateButton_);
  pricingRow->addLayout(firstRow, 1);
  auto* second = new QVBoxLayout;
  finalAmountLabel_ = orderFormLabel(QString(), QStringLiteral("finalAmount"));
  TextStyle big = theme.textTheme.titleLarge;
  big.size = 20;
  big.weight = 700;
  finalAmountLabel_->setFont(scale.font(big));
  finalAmountLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.primary)));
  finalCaptionLabel_ = orderFormLabel(QString(), QStringLiteral("finalCaption"));
  // Without wrapping, the figure and its currency symbol stay together on one line.
  finalAmountLabel_->setWordWrap(false);
  second->addWidget(finalAmountLabel_);
  second->addWidget(finalCaptionLabel_);
  auto* secondRow = new QHBoxLayout;
  secondRow->addLayout(second, 1);
  removeTotalButton_ = new QToolButton;
  removeTotalButton_->setObjectName(QStringLiteral("removeManualTotal"));
  removeTotalButton_->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(18)));
  setThemeRole(removeTotalButton_, ThemeRole::iconButton);
  connect(removeTotalButton_, &QToolButton::clicked, this, [this] { removeManualTotal(); });
  auto* editTotal = new QToolButton;
  editTotal->setObjectName(QStringLiteral("editManualTotal"));
  editTotal->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.primary, scale.px(18)));
  setThemeRole(editTotal, ThemeRole::iconButton);
  connect(editTotal, &QToolButton::clicked, this, [this] { editManualTotal(); });
  secondRow->addWidget(removeTotalButton_);
  secondRow->addWidget(editTotal);
  pricingRow->addLayout(secondRow, 1);
  return pricing;
}

void OrderFormItemsPanel::render(const OrderFormState& state) {
  const Translations& texts = orderFormTexts();
  if (state.items.isEmpty()) {
    section_->setSummary(texts.app().general().noInformationAvailable(), true);
  } else {
    qint64 count = 0;
    // Counts pieces and not lines: two lines with quantities of 2 and 3 give 5 in the summary.
    for (const quelva::OrderItem& item : state.items) count += item.quantity.toInt();
    section_->setSummary(texts.createOrUpdateOrderForm()
                             .items()
                             .summary()
                             .productsTotal(formatInteger(LocaleSettings::instance().currentLocale(), count),
                                            isolatedText(moneyText(MoneyForm::orderFormItemsTotal, state.itemsTotal())),
                                            texts.app().general().selectedCurrency().label()),
                         false);
  }
  renderItems(state);
  renderPricing(state);
}

// Cards are not updated in place: one changed line or error replaces them all. This keeps the
// position each card was built with equal to its line's index in the state.
void OrderFormItemsPanel::renderItems(const OrderFormState& state) {
  const auto errorOf = [&](const quelva::OrderItem& item) {
    // The path goes by product and not by position: for the product "p1" it is
    // "items.p1.productId". Two lines of the same product thus show the same message.
    return state.errorMessageOf(QStringLiteral("items.") + item.productId + QStringLiteral(".productId"));
  };
  QString builtFrom;
  for (const quelva::OrderItem& item : state.items) builtFrom += item.toString() + errorOf(item).value_or(QString());
  // An order without lines gives an empty text, which equals the initial value of itemsBuiltFrom_.
  // The count test makes the first render go on and place the "empty" label.
  if (itemsList_->count() > 0 && builtFrom == itemsBuiltFrom_) return;
  itemsBuiltFrom_ = builtFrom;
  clearOrderFormList(itemsList_);
  if (state.items.isEmpty()) {
    itemsList_->addWidget(
        orderFormLabel([](const Translations& t) { return t.app().general().empty(); }, QStringLiteral("itemsEmpty")));
    return;
  }
  for (int i = 0; i < state.items.size(); ++i) {
    const quelva::OrderItem& item = state.items[i];
    auto* card = new ModifiableOrderItemCard(
        item, [bloc = QPointer<OrderFormBloc>(&bloc_)](QString id) {
          // The card keeps this function and may call it when the bloc has already been destroyed.
          // The QPointer is null by then, and the exception tells the caller so in place of a call
          // on a dead object.
          if (!bloc) throw std::runtime_error("the order form has closed");
          return bloc->product(std::move(id));
        },
        errorOf(item));
    // By position: of two equal lines, the one tapped is the one changed.
    connect(card, &ModifiableOrderItemCard::changed, this,
            [this, i](const quelva::OrderItem& next) { bloc_.add(form_ev::ReplaceItem{i, next}); });
    connect(card, &ModifiableOrderItemCard::removeRequested, this, [this, i] { bloc_.add(form_ev::RemoveItem{i}); });
    itemsList_->addWidget(card);
  }
}

void OrderFormItemsPanel::renderPricing(const OrderFormState& state) {
  const Translations& texts = orderFormTexts();
  const QString symbol = quelva::getCurrencySymbol(bloc_.services().store);
  // Kept for editManualTotal, which opens from a click and has no state at hand.
  manualTotal_ = state.manualTotal;
  // The sums of the first tile are figures alone; the final amount carries
  // the store's symbol, as one run so that it keeps its place after the
  // figure in a right-to-left line.
  itemsTotalLabel_->setText(texts.app().general().total() + QStringLiteral(": ") +
                            isolatedText(moneyText(MoneyForm::orderFormItemsTotal, state.itemsTotal())));
  shippingLabel_->setText(texts.app().general().shipping() + QStringLiteral(": ") +
                          isolatedText(moneyText(MoneyForm::orderFormAmount, state.shippingShown())));
  // The discount is read from the order the host gave, not from the working copy. A form without
  // such an order, or with a discount of zero, hides the label.
  const std::optional<quelva::Order>& given = bloc_.givenOrder();
  const bool discount = given && given->discount.toDouble() > 0;
  discountLabel_->setVisible(discount);
  // discount is true only when there is an order, so reading given here can't hit an empty
  // optional.
  if (discount)
    discountLabel_->setText(texts.app().orders().fields().discount().label() + QStringLiteral(": ") +
                            isolatedText(moneyText(MoneyForm::orderFormAmount, given->discount)));
  // What the merchant typed stands as typed, even when it is not a number.
  finalAmountLabel_->setText(isolatedText(moneyTextAsGiven(MoneyForm::orderFormAmount, state.totalShown(), symbol)));
  // The amount reads left to right, and a label places such text by its own
  // direction: it is put at the start of the form's direction, under its
  // caption's edge.
  finalAmountLabel_->setAlignment(startSide(*this) | Qt::AlignVCenter);
  // Marks a total set by hand: with the words "Total" and "Edit" the caption reads "Total
  // (Edit*)". The mark and the remove button depend on the same test and so appear and vanish
  // together.
  finalCaptionLabel_->setText(texts.app().orders().fields().total().label() +
                              (state.manualTotal.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" (") + texts.app().general().edit() + QStringLiteral("*)")));
  removeTotalButton_->setVisible(!state.manualTotal.isEmpty());
  // While prices are being worked out the button can't start another run; the render that follows
  // the end of it enables the button again.
  recalculateButton_->setEnabled(!state.recalculating);
}

QCoro::Task<void> OrderFormItemsPanel::pickProduct() {
  // The picker is supplied by the host; when there is none, the click does nothing.
  const auto& pick = bloc_.services().pickProduct;
  if (!pick) co_return;
  // Taken before the wait because the form can be closed while the picker is open. After it, self
  // must be tested before any member is used, since bloc_ is reached through the panel.
  QPointer<OrderFormItemsPanel> self(this);
  const std::optional<quelva::Product> product = co_await pick(this);
  // An empty product means that nothing was picked, which leaves the order unchanged.
  if (!self || !product) co_return;
  bloc_.add(form_ev::AddProduct{*product});
}

// Opens with the total last rendered and sends the typed text on when saved. The final amount
// changes with the render that follows, not from here.
void OrderFormItemsPanel::editManualTotal() {
  const Translations& texts = orderFormTexts();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->addWidget(orderFormLabel(texts.createOrUpdateOrderForm().pricing().finalAmount()));
  auto* edit = new QLineEdit(manualTotal_);
  edit->setObjectName(QStringLiteral("finalAmountEdit"));
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  column->addWidget(edit);
  auto* problem = orderFormLabel(QString(), QStringLiteral("finalAmountMessage"));
  problem->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(orderFormTheme().colorScheme.error)));
  column->addWidget(problem);
  // The check only shows a message and does not hold back the save. The text is trimmed and read
  // with a point as the decimal mark, whatever the language: " 12.5 " passes, "12,5" and "12a" do
  // not. An empty field is fine, as it stands for no manual total, but spaces alone are reported.
  const auto check = [problem](const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    const bool bad = !text.isEmpty() && !ok;
    problem->setVisible(bad);
    problem->setText(bad ? orderFormTexts().createOrUpdateOrderForm().validation().mustBeNumeric() : QString());
  };
  // textChanged does not fire for the text the field starts with, so the first check is made by
  // hand. It hides the message for a valid total and shows it at once for one saved earlier that
  // is not a number.
  check(edit->text());
  connect(edit, &QLineEdit::textChanged, problem, check);
  auto* cancel = new QPushButton(texts.app().general().cancel());
  auto* save = new QPushButton(texts.app().general().save());
  save->setObjectName(QStringLiteral("finalAmountSave"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(
      this, orderFormLabel(texts.createOrUpdateOrderForm().pricing().editFinalAmount()), content, {cancel, save});
  connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  connect(save, &QPushButton::clicked, this, [this, dialog, edit] {
    // Copied before the dialog is dismissed, because the field is part of the dialog's content and
    // may go with it.
    const QString text = edit->text();
    dialog->dismiss();
    bloc_.add(form_ev::SetManualTotal{text});
  });
}

// Asks first, because the typed figure is not kept anywhere to bring it back. Cancelling just
// closes the dialog and sends nothing.
void OrderFormItemsPanel::removeManualTotal() {
  const Translations& texts = orderFormTexts();
  auto* cancel = new QPushButton(texts.app().general().cancel());
  auto* remove = new QPushButton(texts.app().general().delete_());
  remove->setObjectName(QStringLiteral("confirmRemoveTotal"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(
      this, orderFormLabel(texts.createOrUpdateOrderForm().pricing().confirmDelete()),
      orderFormLabel(texts.createOrUpdateOrderForm().pricing().finalAmountRemoved()), {cancel, remove});
  connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  connect(remove, &QPushButton::clicked, this, [this, dialog] {
    dialog->dismiss();
    // The same event as saving an empty field in editManualTotal, so both ways of dropping the
    // total take one path through the bloc.
    bloc_.add(form_ev::SetManualTotal{QString()});
  });
}

}  // namespace ravureda
