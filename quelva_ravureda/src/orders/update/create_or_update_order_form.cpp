/*
 * Lays out the order form and keeps it in step with its bloc: each state change redraws the alert,
 * the four panels and the busy mark from the bloc's state. Saving goes the other way, as a Save
 * event sent once the fields pass their checks; its outcome returns as the bloc's saved signal or
 * as an error in the state. Three remembered values steer the drawing and the queries: the state
 * last saved, the error last shown and whether the form is drawn as busy.
 */
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/order_form_customer_panel.h"
#include "quelva_ravureda/src/orders/update/order_form_details_panel.h"
#include "quelva_ravureda/src/orders/update/order_form_items_panel.h"
#include "quelva_ravureda/src/orders/update/order_form_shipping_panel.h"
#include "quelva_ravureda/src/orders/update/order_form_widgets.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

// The bloc is created first because the other constructor builds the panels on it. It becomes a
// child of the form only in the body, and is then deleted with the form; a bloc passed in by a
// host is never reparented.
CreateOrUpdateOrderForm::CreateOrUpdateOrderForm(OrderFormServices services, Options options, QWidget* parent)
    : CreateOrUpdateOrderForm(*new OrderFormBloc(std::move(services), options.order), options, parent) {
  bloc_->setParent(this);
}

// The order matters: build() hands the bloc and the key to the panels, and render() needs the
// panels to exist.
CreateOrUpdateOrderForm::CreateOrUpdateOrderForm(OrderFormBloc& bloc, Options options, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), key_(new FormKey(this)) {
  setObjectName(QStringLiteral("createOrUpdateOrderForm"));
  build(options.leading, options.trailing);
  // The state at this moment is the baseline for unsaved edits, so text already in a host's bloc
  // does not count as an edit.
  saved_ = bloc.state();
  connect(&bloc, &BlocBase::stateChanged, this, [this] {
    render();
    emit stateChanged();
  });
  connect(&bloc, &OrderFormBloc::saved, this, [this](const quelva::Order& order, bool created) {
    // The baseline moves before saved() goes out, so a host that asks hasUnsavedEdits() in its
    // handler is compared with the order just saved. The message also comes first, since the host
    // may close the form on that signal.
    if (bloc_) saved_ = bloc_->state();
    SnackbarContextX::showSuccessSnackBar(this, SnackBarTextSource([created] {
                                            const auto& success = orderFormTexts().createOrUpdateOrderForm().success();
                                            return created ? success.orderCreated() : success.orderUpdated();
                                          }));
    emit saved(order, created);
  });
  // An order without a shipping price is reported with 0 for it. The figures go into the text as
  // subtotal, shipping, total.
  connect(&bloc, &OrderFormBloc::recalculated, this, [this](const quelva::OrderPricing& pricing) {
    const Translations& texts = orderFormTexts();
    const auto& pricingTexts = texts.createOrUpdateOrderForm().pricing();
    SnackbarContextX::showInfoSnackBar(
        this, pricingTexts.pricesUpdated() + u'\n' +
                  pricingTexts.recalculated(moneyText(MoneyForm::orderFormAmount, pricing.subtotal),
                                            moneyText(MoneyForm::orderFormAmount, pricing.shippingPrice.value_or(0)),
                                            moneyText(MoneyForm::orderFormAmount, pricing.calculatedTotal),
                                            texts.app().general().selectedCurrency().label()));
  });
  connect(&bloc, &OrderFormBloc::recalculationFailed, this,
          [this](const QString& message) { SnackbarContextX::showErrorSnackBar(this, message); });
  // The failure's words are the tables' too: the alert is written again.
  onLanguageChange(this, [this] {
    // Forgetting the shown error gets renderAlert() past its comparison, which would otherwise
    // skip an unchanged error. With no error in the state the two are equal again and nothing is
    // redrawn.
    shownError_.reset();
    if (bloc_) renderAlert(bloc_->state());
  });
  render();
}

void CreateOrUpdateOrderForm::build(QWidget* leading, QWidget* trailing) {
  const UiScale& scale = UiScale::instance();
  const Theme theme = orderFormTheme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("orderFormContent"));
  scroll_->setWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(scale.margins(16, 0, 16, 16));
  column->setSpacing(scale.px(8));

  // The title bar scrolls away with the content.
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("orderFormTitleBar"));
  bar->setFixedHeight(scale.px(56));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(0, 0, 0, 0);
  if (leading) barRow->addWidget(leading);
  auto* title = orderFormLabel(
      [updates = bloc_->givenOrder().has_value()](const Translations& t) {
        return updates ? t.app().orders().updateOrder() : t.app().orders().createNewOrder();
      },
      QStringLiteral("orderFormTitle"));
  title->setFont(scale.font(theme.textTheme.titleMedium));
  barRow->addWidget(title, 1);
  auto* saveIcon = new QToolButton;
  saveIcon->setObjectName(QStringLiteral("orderFormSaveIcon"));
  saveIcon->setIcon(lineIcon(LineIcon::check, theme.colorScheme.primary, scale.px(20)));
  bindTexts(saveIcon, [saveIcon] { saveIcon->setToolTip(orderFormTexts().app().orders().form().actions().saveOrder()); });
  setThemeRole(saveIcon, ThemeRole::iconButton);
  connect(saveIcon, &QToolButton::clicked, this, &CreateOrUpdateOrderForm::save);
  barRow->addWidget(saveIcon);
  if (trailing) barRow->addWidget(trailing);
  column->addWidget(bar);

  // An empty holder that keeps the alert's place between the title bar and the first card;
  // renderAlert() fills and clears it.
  auto* alertHolder = new QWidget;
  alertSlot_ = new QVBoxLayout(alertHolder);
  alertSlot_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(alertHolder);

  // Three panels get the key, on which save() runs the checks and renderAlert() sets the server's
  // messages; the items panel works with the bloc alone.
  customer_ = new OrderFormCustomerPanel(*bloc_, *key_);
  column->addWidget(customer_);
  shipping_ = new OrderFormShippingPanel(*bloc_, *key_);
  column->addWidget(shipping_);
  items_ = new OrderFormItemsPanel(*bloc_);
  column->addWidget(items_);
  details_ = new OrderFormDetailsPanel(*bloc_, *key_);
  column->addWidget(details_);

  auto* saveButton = withOrderFormText(
      new QPushButton, [](const Translations& t) { return t.app().orders().form().actions().saveOrder(); });
  saveButton->setObjectName(QStringLiteral("saveOrderButton"));
  saveButton->setIcon(lineIcon(LineIcon::check, filledButtonForeground(theme), scale.px(18)));
  setThemeRole(saveButton, ThemeRole::filledButton);
  connect(saveButton, &QPushButton::clicked, this, &CreateOrUpdateOrderForm::save);
  column->addWidget(saveButton);
  column->addStretch(1);

  // A child of the form and not of the content, so it neither fades nor scrolls with it. No layout
  // holds it, which is why renderSaving() has to place it.
  busyMark_ = new QuelvaAnimatedLogo(this);
  busyMark_->setObjectName(QStringLiteral("orderFormSaving"));
  busyMark_->setFixedSize(scale.size(40, 40));
  busyMark_->hide();
}

// The bloc is tested first because saveStatus() dereferences it. A second call during a save is
// dropped, and failed checks send no event, so the state stays as it was.
void CreateOrUpdateOrderForm::save() {
  if (!bloc_ || saveStatus() == FutureStatus::inProgress) return;
  if (!key_->validate()) return;
  bloc_->add(order_form_event::Save{});
}

namespace {

// Whether the merchant's fields of `now` differ from those of `then`; the
// platform's figures, the lists offered and the save's progress are not
// the merchant's.
bool typedDiffers(const OrderFormState& now, const OrderFormState& then) {
  // A field the merchant can edit has to be listed here or in the comparison below, or changing it
  // will not count as an unsaved edit. Values are compared, not keystrokes: "Ana" changed to
  // "Anna" differs, and changing it back does not.
  const auto texts = [](const OrderFormState& s) {
    return QStringList{s.customerName,  s.customerPhone, s.customerEmail, s.customerNote,
                       s.shippingAddress, s.shippingCity, s.shippingState, s.shippingCountry,
                       s.shippingNote,  s.internalNote,  s.manualTotal};
  };
  return texts(now) != texts(then) || now.orderStatus != then.orderStatus || now.paymentStatus != then.paymentStatus ||
         now.deliveryStatus != then.deliveryStatus || now.shippingType != then.shippingType ||
         now.items != then.items || now.customFields != then.customFields;
}

}  // namespace

// False while a save is running, even though the typed text still differs from the baseline; if
// the save fails, the same difference counts again.
bool CreateOrUpdateOrderForm::hasUnsavedEdits() const {
  return bloc_ && bloc_->state().saveStatus != FutureStatus::inProgress && typedDiffers(bloc_->state(), saved_);
}

QString CreateOrUpdateOrderForm::unsavedDraft() const {
  return hasUnsavedEdits() ? orderFormTexts().app().desktopUpdate().unsavedOnQuit().order() : QString();
}

void CreateOrUpdateOrderForm::render() {
  if (!bloc_) return;
  const OrderFormState& state = bloc_->state();
  renderAlert(state);
  customer_->render(state);
  shipping_->render(state);
  items_->render(state);
  details_->render(state);
  renderSaving(state.saveStatus == FutureStatus::inProgress);
}

void CreateOrUpdateOrderForm::renderAlert(const OrderFormState& state) {
  // State changes come far more often than new errors, so an equal error leaves the alert and the
  // fields' messages untouched.
  if (state.saveError == shownError_) return;
  shownError_ = state.saveError;
  // takeAt() gives up the layout item but not the widget in it, so both are deleted; it returns
  // null once the layout is empty.
  while (QLayoutItem* item = alertSlot_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Null when there is no error or when it is of another kind. Both cases clear the fields'
  // messages below, and another kind of error still gets its alert card.
  const auto* validation = state.saveError ? std::get_if<quelva::QuelvaValidationException>(&*state.saveError) : nullptr;
  // The fields show the server's messages at once; checking them again here
  // would put their own (passing) checks in place of those messages.
  key_->setError(validation ? std::optional(*validation) : std::nullopt);
  if (!state.saveError) return;
  const Theme theme = orderFormTheme();
  auto* alert = new AlertCard(new LineIconWidget(LineIcon::warning, theme.colorScheme.error, 24), theme.colorScheme.error,
                              state.saveErrorText());
  alert->setObjectName(QStringLiteral("orderFormError"));
  alert->titleLabel()->setWordWrap(true);
  alertSlot_->addWidget(alert);
}

void CreateOrUpdateOrderForm::renderSaving(bool busy) {
  // Without this check each state change during a save would install a fresh effect.
  if (busy == busy_) return;
  busy_ = busy;
  // While saving everything fades and takes no input, the save controls too.
  content_->setEnabled(!busy);
  if (busy) {
    // The widget takes ownership of the effect, and setting null later deletes it, so it needs no
    // field of its own.
    auto* fade = new QGraphicsOpacityEffect;
    fade->setOpacity(0.2);
    content_->setGraphicsEffect(fade);
  } else {
    content_->setGraphicsEffect(nullptr);
  }
  busyMark_->setVisible(busy);
  if (busy) {
    // Centred on the form and not on the scrolled content, so it is in view at any scroll
    // position: a form 640 wide with a mark 40 wide puts it at x = 300.
    busyMark_->move((width() - busyMark_->width()) / 2, (height() - busyMark_->height()) / 2);
    busyMark_->raise();
  }
}

}  // namespace ravureda

#include "moc_create_or_update_order_form.cpp"
