/*
 * Shows an order's details for confirmation and opens the panel that sends it to OrderDZ.
 * showSendToOrderdzDialog() checks that the send is possible, makes an OrderdzSendSession and
 * hands it to the common carrier panel with a function that builds the form. The form only reads
 * the order; what changes on it is the session's validation error, refreshed by the session's
 * signal. The send itself belongs to the session.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ravureda {
namespace {

const Translations& orderdzTexts() { return LocaleSettings::instance().currentTranslations(); }

// Plain text matters here, as the lines carry customer and product data: a name containing "<b>"
// is shown as typed and not as formatting.
QLabel* orderdzLine(const QString& text, const QString& objectName) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setObjectName(objectName);
  // Product names and addresses are often Latin: the lines still start at
  // the reading side, as the labels in them do.
  placeDataTextAtStart(*label);
  return label;
}

}  // namespace

OrderdzSendForm::OrderdzSendForm(FormKey& key, OrderdzSendSession& session, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("orderdzSendForm"));
  auto* form = new DispatchForm(key, this);
  const auto& dialogs = orderdzTexts().ordersView().dialogs();
  const quelva::Order& order = session.order();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));
  column->addWidget(new DispatchErrorSlot(*form));
  // What the journal knows of the order's send, as the panel opens.
  form->setServerError(session.validationError());
  // The signal reports later changes only, which is why the error is also set once beforehand.
  // With the form as context, the connection ends when the form is destroyed.
  connect(&session, &CarrierSendSession::changed, form, [form, &session] { form->setServerError(session.validationError()); });
  column->addWidget(orderdzLine(dialogs.orderdz().willBeSent(), QStringLiteral("orderdzIntro")));

  auto* card = new QWidget;
  auto* lines = new QVBoxLayout(card);
  lines->setContentsMargins(0, 0, 0, 0);
  // Only an unset value reads as not specified; a value that is present goes through
  // isolatedText(), even when empty.
  const auto valueOr = [&](const std::optional<QString>& value) {
    return value ? isolatedText(*value) : dialogs.notSpecified();
  };
  const QList<QPair<QString, std::optional<QString>>> rows{{dialogs.customerLabel(), order.customerName},
                                                           {dialogs.phoneLabel(), order.customerPhone},
                                                           {dialogs.addressLabel(), order.shippingAddress},
                                                           {dialogs.cityLabel(), order.shippingCity},
                                                           {dialogs.stateLabel(), order.shippingState}};
  // Numbers the object names in row order, from orderdzLine0 for the customer to orderdzLine4 for
  // the state; a row inserted above others renumbers them.
  int index = 0;
  for (const auto& [label, value] : rows)
    lines->addWidget(orderdzLine(label + u' ' + valueOr(value), QStringLiteral("orderdzLine%1").arg(index++)));
  lines->addWidget(orderdzLine(dialogs.orderTotal(moneyText(MoneyForm::carrierDialogTotal, order.total),
                                                  quelva::getCurrencySymbol(session.store())),
                               QStringLiteral("orderdzTotal")));
  lines->addWidget(dispatchSectionHeading(dialogs.productsLabel()));
  // Every product line has the same object name, so a lookup by that name can find several. An
  // order without items leaves just the heading.
  for (const quelva::OrderItem& item : order.items)
    lines->addWidget(orderdzLine(QStringLiteral("• ") + isolatedText(item.productName) + QStringLiteral(" (") +
                                     item.quantity.toText() + u')',
                                 QStringLiteral("orderdzItem")));
  column->addWidget(dispatchSectionCard(dialogs.orderdz().orderDetails(), card));
  // Takes up the spare height, so the content stays at the top.
  column->addStretch(1);
}

// The checks run in order and the first that fails ends the call with nullptr, so a caller must
// expect no panel.
CarrierSendPanel* showSendToOrderdzDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                          quelva::HttpClient& http) {
  // Without a widget there is nothing to show a snack bar over, so this case ends silently.
  if (!context) return nullptr;
  const auto& texts = orderdzTexts().ordersView().dialogs().orderdz();
  // The presence test must come first, as the integration is optional and reading "active" from an
  // unset one is undefined.
  if (!store.integrations.orderdz || !store.integrations.orderdz->active) {
    SnackbarContextX::showErrorSnackBar(context, texts.notConfigured());
    return nullptr;
  }
  if (orderdzIsSent(order)) {
    // What this machine kept of its send ends here.
    quelva::DispatchLedger::current().settleFrom(order);
    SnackbarContextX::showInfoSnackBar(context, texts.alreadySent());
    return nullptr;
  }
  // The session gets its own order and store but keeps only a reference to the client, which must
  // therefore outlive it.
  auto* session = new OrderdzSendSession(order, store, http);
  // The button's text is passed as a function, so it is read from the current translations each
  // time it is asked for.
  return openCarrierSendPanel(context, session, QStringLiteral("orderdzSendPanel"),
                              [] { return orderdzTexts().ordersView().dialogs().orderdz().sendOrder(); },
                              [session](FormKey& key) -> QWidget* { return new OrderdzSendForm(key, *session); });
}

}  // namespace ravureda

#include "moc_orderdz_send_panel.cpp"
