/*
 * Takes one order through its Procolis send: the store must have the integration, the dispatch
 * gate must let the order through, and then the service either records a kept reply or sends the
 * parcel. A gate that says checkFirst is settled by a check with the user's widget before it is
 * read a second time. Whatever the service throws is held until after the try block, so success
 * and failure are told in one place at the end.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/procolis_send.h"

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/core/http_client.h"
#include "quelva/integrations/procolis/procolis_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace ravureda {

QCoro::Task<void> showSendToProcolisDialog(QWidget* context, quelva::Order order, quelva::Store store,
                                           quelva::HttpClient& http) {
  // The widget may be destroyed during an await; the pointer then turns null, and it is tested
  // before each snack bar.
  const QPointer<QWidget> guard(context);
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().procolis();
  if (!store.integrations.procolis) {
    if (guard) SnackbarContextX::showErrorSnackBar(guard, texts.storeNotConnectedProcolis());
    co_return;
  }
  DispatchGate gate = dispatchGateOf(order.id, QString::fromLatin1(quelva::carrier_names::kProcolis));
  if (gate.stop && gate.stop->outcome == DispatchOutcome::checkFirst) {
    const QString orderId = order.id;
    const DispatchCheck check = co_await checkUnknownDispatch(guard, orderId);
    if (check != DispatchCheck::sendAgain) co_return;
    // The gate read before the check is out of date by now. A stop found this time, even another
    // checkFirst, ends in the snack bar below rather than in a second check.
    gate = dispatchGateOf(order.id, QString::fromLatin1(quelva::carrier_names::kProcolis));
  }
  if (gate.stop) {
    if (guard) SnackbarContextX::showErrorSnackBar(guard, gate.stop->snackText);
    co_return;
  }
  quelva::ProcolisDeliveryService service(*store.integrations.procolis, http);
  std::exception_ptr failure;
  try {
    if (gate.kept) {
      // The parcel exists at Procolis: record it, never send it again.
      const quelva::Json reply = gate.kept->reply;
      co_await service.recordParcel(order, reply);
    } else {
      const quelva::ProcolisSendResult result = co_await service.send(order);
      qDebug().noquote() << QStringLiteral("Procolis tracking: ") + result.tracking.value_or(QString());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // With the widget gone the outcome goes untold, a failure included; the send or the recording
  // has already run its course.
  if (!guard) co_return;
  // Fetched again instead of reusing `texts`, since the language may have changed during the
  // awaits.
  const Translations& shown = LocaleSettings::instance().currentTranslations();
  const auto& procolis = shown.app().orders().dialogs().procolis();
  if (failure)
    SnackbarContextX::showErrorSnackBar(
        guard, dispatchSnackTextOf(failure, procolis.error(), procolis.unknownError(),
                                   shown.ordersView().dialogs().bulk().parcelNotRecorded(QStringLiteral("Procolis"))));
  else
    SnackbarContextX::showSuccessSnackBar(guard, procolis.orderSentProcolisSuccessfully());
}

}  // namespace ravureda
