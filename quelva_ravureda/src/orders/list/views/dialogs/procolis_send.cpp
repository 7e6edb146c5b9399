#include "quelva_ravureda/src/orders/list/views/dialogs/procolis_send.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/procolis/procolis_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace ravureda {

QString procolisFailureText(const std::exception_ptr& failure) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().procolis();
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::ParcelRecordingError& recording) {
    // The parcel exists at Procolis; the cause is what the merchant can act on.
    if (recording.cause()) return procolisFailureText(recording.cause());
  } catch (const quelva::QuelvaValidationException& refused) {
    return texts.error() + QStringLiteral(": ") + refused.messages().join(QStringLiteral(", "));
  } catch (const quelva::HttpError& refused) {
    if (const std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(refused))
      return read->allMessages().join(u'\n');
    const QString message = refused.message().value_or(QString());
    return message.isEmpty() ? texts.unknownError() : message;
  } catch (...) {
  }
  qDebug().noquote() << QStringLiteral("Unexpected error: ") + errorLogText(failure);
  return texts.unknownError();
}

QCoro::Task<void> showSendToProcolisDialog(QWidget* context, quelva::Order order, quelva::Store store) {
  const QPointer<QWidget> guard(context);
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().procolis();
  if (!store.integrations.procolis) {
    if (guard) SnackbarContextX::showErrorSnackBar(guard, texts.storeNotConnectedProcolis());
    co_return;
  }
  quelva::ProcolisDeliveryService service(*store.integrations.procolis, quelva::qv().client());
  std::exception_ptr failure;
  try {
    const quelva::ProcolisSendResult result = co_await service.send(order);
    qDebug().noquote() << QStringLiteral("Procolis tracking: ") + result.tracking.value_or(QString());
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guard) co_return;
  const auto& shown = LocaleSettings::instance().currentTranslations().app().orders().dialogs().procolis();
  if (failure)
    SnackbarContextX::showErrorSnackBar(guard, procolisFailureText(failure));
  else
    SnackbarContextX::showSuccessSnackBar(guard, shown.orderSentProcolisSuccessfully());
}

}  // namespace ravureda
