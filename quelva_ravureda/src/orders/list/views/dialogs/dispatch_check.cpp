#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"

#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QWidget>

#include <exception>
#include <optional>

namespace ravureda {

namespace {

const auto& dispatchCheckTexts() {
  return LocaleSettings::instance().currentTranslations().ordersView().dialogs().dispatchCheck();
}

}  // namespace

bool isDispatchOutcomeUnknown(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::DispatchOutcomeUnknown&) {
    return true;
  } catch (...) {
  }
  return false;
}

QString dispatchOutcomeUnknownText() { return dispatchCheckTexts().outcomeUnknown(); }

QString dispatchRowOutcomeUnknownText() { return dispatchCheckTexts().rowOutcomeUnknown(); }

QString dispatchUnderWayText() { return dispatchCheckTexts().underWay(); }

QCoro::Task<DispatchCheck> checkUnknownDispatch(QPointer<QWidget> context, QString orderId) {
  std::optional<quelva::Order> shown;
  std::exception_ptr failure;
  try {
    shown = co_await quelva::settleDispatchOf(orderId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!context) co_return shown ? DispatchCheck::sent : DispatchCheck::keep;
  if (failure) {
    SnackbarContextX::showErrorSnackBar(context, dispatchCheckTexts().checkFailed(errorText(failure)));
    co_return DispatchCheck::keep;
  }
  if (shown) {
    SnackbarContextX::showSuccessSnackBar(context, dispatchCheckTexts().foundSent());
    co_return DispatchCheck::sent;
  }
  SnackbarContextX::ConfirmTexts texts;
  texts.title = dispatchCheckTexts().confirmTitle();
  texts.text = dispatchCheckTexts().confirmText(isolatedText(orderId));
  texts.confirm = dispatchCheckTexts().sendAgain();
  const bool again = co_await SnackbarContextX::confirm(context, texts);
  quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  // Another window may have settled it meanwhile; only an order still
  // unknown is let go.
  if (!again || ledger.standing(orderId) != quelva::DispatchStanding::outcomeUnknown) co_return DispatchCheck::keep;
  ledger.clear(orderId);
  co_return DispatchCheck::sendAgain;
}

}  // namespace ravureda
