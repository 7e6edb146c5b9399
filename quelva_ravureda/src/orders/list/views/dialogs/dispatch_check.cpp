/*
 * Turns what the dispatch ledger and a failed send say about an order into a yes or no, a text for
 * the merchant, or a dialog. The small functions read the ledger's standing anew on each call and
 * keep nothing, so their answers can change between two calls. checkUnknownDispatch is the one
 * that acts: it tries to settle the order, asks the merchant when no parcel is found, and records
 * consent in the ledger before it reports that the order may be sent again.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"

#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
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

// An exception_ptr shows its type only by being thrown again, hence the try block. Null is turned
// away first, as rethrowing it is undefined.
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

// Narrower than isDispatchOutcomeUnknown: true only for an unknown outcome whose kind is
// badResponse. Other unknown outcomes and other failures give false.
bool dispatchAnsweredUnclearly(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::DispatchOutcomeUnknown& unknown) {
    return unknown.kind() == quelva::HttpError::Kind::badResponse;
  } catch (...) {
  }
  return false;
}

QString dispatchOutcomeUnknownText() { return dispatchCheckTexts().outcomeUnknown(); }

QString dispatchRowOutcomeUnknownText() { return dispatchCheckTexts().rowOutcomeUnknown(); }

QString dispatchUnderWayText() { return dispatchCheckTexts().underWay(); }

// Gives a text only for the two failures that concern the ledger; nullopt leaves the wording of
// any other to the caller.
std::optional<QString> dispatchFailureText(const std::exception_ptr& failure) {
  if (!failure) return std::nullopt;
  if (isDispatchOutcomeUnknown(failure)) return dispatchOutcomeUnknownText();
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::DispatchBlockedError& held) {
    // The standing is read now, not when the error was thrown. A send still under way gets its own
    // text, because dispatchCheckFirstText has no branch for it and would call its outcome
    // unknown.
    if (quelva::DispatchLedger::current().standing(held.orderId()) == quelva::DispatchStanding::sending)
      return dispatchUnderWayText();
    return dispatchCheckFirstText(held.orderId());
  } catch (...) {
  }
  return std::nullopt;
}

QString dispatchJournalDamagedText() { return dispatchCheckTexts().journalDamaged(); }

// True only when the ledger names a carrier and it differs: kept for Yalidine and asked for
// Maystro is true, while the same carrier, an empty name or no entry is false.
bool dispatchIsElsewhere(const QString& orderId, const QString& carrier) {
  const std::optional<QString> kept = quelva::DispatchLedger::current().carrierOf(orderId);
  return kept && !kept->isEmpty() && *kept != carrier;
}

// Whether the merchant must be asked before this carrier sends the order. An unrecorded parcel
// asks only when another carrier has it; a send under way does not ask; a clear order asks if the
// ledger says so.
bool dispatchAsksFirst(const QString& orderId, const QString& carrier) {
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  switch (ledger.standing(orderId)) {
    case quelva::DispatchStanding::outcomeUnknown: return true;
    case quelva::DispatchStanding::unrecorded: return dispatchIsElsewhere(orderId, carrier);
    case quelva::DispatchStanding::sending: return false;
    case quelva::DispatchStanding::clear: return ledger.asksBeforeSending(orderId);
  }
  return false;
}

// An identifier missing from the table comes back unchanged, so a new carrier shows its raw word
// until it is added here.
QString carrierDisplayName(const QString& carrier) {
  namespace names = quelva::carrier_names;
  static const QList<std::pair<const char*, const char*>> kNames = {
      {names::kEcotrack, "Ecotrack"},  {names::kYalidine, "Yalidine"},    {names::kZrexpress, "ZR Express"},
      {names::kMaystro, "Maystro"},    {names::kNoest, "Noest"},          {names::kProcolis, "Procolis"},
      {names::kZimou, "Zimou Express"}, {names::kOrderdz, "OrderDZ"},     {names::kEcomanager, "Ecomanager"}};
  for (const auto& [word, name] : kNames)
    if (carrier == QLatin1String(word)) return QString::fromLatin1(name);
  return carrier;
}

// Picks the reason in the order parcel elsewhere, damaged journal, unknown outcome. The last is
// also the fallback for any other standing, so callers decide beforehand that a check is due.
QString dispatchCheckFirstText(const QString& orderId) {
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  if (ledger.standing(orderId) == quelva::DispatchStanding::unrecorded)
    return dispatchCheckTexts().parcelElsewhere(isolatedText(carrierDisplayName(ledger.carrierOf(orderId).value_or(QString()))));
  if (ledger.standing(orderId) == quelva::DispatchStanding::clear && ledger.asksBeforeSending(orderId))
    return dispatchJournalDamagedText();
  return dispatchOutcomeUnknownText();
}

// Asking comes first, so an unrecorded parcel that reaches the second test is not known to be at
// another carrier, and the caller's own text fits it.
std::optional<QString> dispatchStandingText(const QString& orderId, const QString& carrier,
                                            const std::optional<QString>& notRecorded) {
  if (dispatchAsksFirst(orderId, carrier)) return dispatchCheckFirstText(orderId);
  if (quelva::DispatchLedger::current().standing(orderId) == quelva::DispatchStanding::unrecorded) return notRecorded;
  return std::nullopt;
}

// The carrier's own text wins whenever it is set, even if empty; the general one names the
// carrier.
QString dispatchRowUnrecordedText(const QString& carrier, const std::optional<QString>& own) {
  if (own) return *own;
  return LocaleSettings::instance().currentTranslations().ordersView().dialogs().bulk().parcelNotRecorded(
      carrierDisplayName(carrier));
}

// Follows the same branches as dispatchCheckFirstText with the row texts; a change to the cases
// belongs in both.
QString dispatchRowCheckFirstText(const QString& orderId) {
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  if (ledger.standing(orderId) == quelva::DispatchStanding::unrecorded)
    return dispatchCheckTexts().rowParcelElsewhere(
        isolatedText(carrierDisplayName(ledger.carrierOf(orderId).value_or(QString()))));
  if (ledger.standing(orderId) == quelva::DispatchStanding::clear && ledger.asksBeforeSending(orderId))
    return dispatchCheckTexts().rowCheckFirst();
  return dispatchRowOutcomeUnknownText();
}

// Settles the order first and asks the merchant only if that finds nothing. The result is sent,
// sendAgain or keep, and both a failed check and a refusal give keep.
QCoro::Task<DispatchCheck> checkUnknownDispatch(QPointer<QWidget> context, QString orderId) {
  std::optional<quelva::Order> shown;
  std::exception_ptr failure;
  try {
    shown = co_await quelva::settleDispatchOf(orderId);
  } catch (...) {
    // Kept for later, so that the context is tested before the error is shown over it.
    failure = std::current_exception();
  }
  // With the widget gone nobody can be asked, but an order found sent is still reported so the
  // caller can mark it.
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
  {
    const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
    // Read after settling, which may have changed it. The question then matches the present
    // reason: a parcel elsewhere, a damaged journal or no answer.
    const quelva::DispatchStanding standing = ledger.standing(orderId);
    if (standing == quelva::DispatchStanding::unrecorded) {
      const QString carrier = isolatedText(carrierDisplayName(ledger.carrierOf(orderId).value_or(QString())));
      texts.title = dispatchCheckTexts().confirmElsewhereTitle();
      texts.text = dispatchCheckTexts().confirmElsewhereText(isolatedText(orderId), carrier);
      texts.confirm = dispatchCheckTexts().sendAnyway();
    } else if (standing == quelva::DispatchStanding::clear && ledger.asksBeforeSending(orderId)) {
      texts.title = dispatchCheckTexts().confirmDamagedTitle();
      texts.text = dispatchCheckTexts().confirmDamagedText(isolatedText(orderId));
      texts.confirm = dispatchCheckTexts().sendAnyway();
    } else {
      texts.title = dispatchCheckTexts().confirmTitle();
      texts.text = dispatchCheckTexts().confirmText(isolatedText(orderId));
      texts.confirm = dispatchCheckTexts().sendAgain();
    }
  }
  const bool again = co_await SnackbarContextX::confirm(context, texts);
  quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  // Another window may have begun a send of it meanwhile.
  if (!again || ledger.standing(orderId) == quelva::DispatchStanding::sending) co_return DispatchCheck::keep;
  // Reached only after the merchant agreed and no send is under way. The ledger learns of the
  // consent before the caller gets sendAgain and can act on it.
  ledger.confirmSendAgain(orderId);
  co_return DispatchCheck::sendAgain;
}

}  // namespace ravureda
