/*
 * Holds the editable draft of one Zimou parcel, keeps the commune list in step with the picked
 * wilaya, and posts the parcel before recording it on the order. Draft changes are followed by
 * changed(), which tells a listener to read draft(), communes() and communeFailure() again.
 * Sending builds its body from the draft and both place lists, and the reply is then reduced to
 * the entry that recordZimouParcel() takes. The reply's status is kept in lastStatus_ because
 * sendTexts() words the outcome from it.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_session.h"

#include "quelva/core/http_client.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QPointer>

namespace ravureda {
namespace {

const Translations& zimouSessionTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

ZimouSendSession::ZimouSendSession(quelva::Order order, quelva::Store store, QList<quelva::places::ZimouState> wilayas,
                                   quelva::HttpClient& http, QObject* parent)
    : CarrierSendSession(std::move(order), parent), store_(std::move(store)), http_(http), wilayas_(std::move(wilayas)) {
  const Translations& texts = zimouSessionTexts();
  // The order parameter has been moved into the base by now, so the draft must be read from
  // this->order(); the bare name would give the moved-from value.
  draft_ = zimouDraftOf(this->order(), texts.ordersView().dialogs().customer(),
                        texts.app().orders().dialogs().noest().orderStore());
}

std::optional<QString> ZimouSendSession::communeFailure() const {
  if (!communeFailure_) return std::nullopt;
  const Translations& texts = zimouSessionTexts();
  return texts.ordersView().dialogs().zimou().loadCitiesFailed(failureText(*communeFailure_, texts));
}

void ZimouSendSession::edit(const std::function<void(ZimouSendDraft&)>& change) {
  change(draft_);
  emit changed();
}

QCoro::Task<void> ZimouSendSession::pickWilaya(std::optional<qint64> id) {
  // The ticket is taken before the early return below, so clearing the wilaya also outdates a read
  // still in flight. With no id the draft goes to wilaya 16 and nothing is read.
  const int ticket = tickets_.take();
  draft_.wilayaId = id.value_or(16);
  draft_.communeId.reset();
  emit changed();
  if (!id) co_return;
  const QPointer<ZimouSendSession> self(this);
  const QString storeId = store_.id;
  const qint64 wilaya = *id;
  QList<quelva::places::ZimouCity> listed;
  std::exception_ptr failure;
  try {
    listed = co_await loadZimouCities(storeId, wilaya, http_);
  } catch (...) {
    failure = std::current_exception();
  }
  // The session may be destroyed while the read is awaited, so self is tested before tickets_, a
  // member, is touched. The check also comes before the failure is looked at, so an outdated read
  // reports neither communes nor an error.
  if (!self || !tickets_.isLatest(ticket)) co_return;
  if (failure) {
    // The list keeps what it held; the panel tells why.
    communeFailure_ = failureReason(failure);
    emit changed();
    // The failure can be read only while changed() is being emitted. Clearing it here keeps a
    // later changed(), such as one from edit(), from showing it again.
    communeFailure_.reset();
    co_return;
  }
  communes_ = listed;
  emit changed();
}

QString ZimouSendSession::sendingText() const { return zimouSessionTexts().ordersView().dialogs().zimou().sending(); }

QCoro::Task<void> ZimouSendSession::sendParcel() {
  // The orders screen no longer offers a marked order; a stale one is
  // refused here before anything is posted.
  if (zimouIsSent(order()))
    throw quelva::StateError(zimouSessionTexts().ordersView().dialogs().zimou().alreadySent());
  const quelva::Json body = zimouSendBody(draft_, wilayas_, communes_);
  const QString path = quelva::storeIntegrationPath(store_.id, QStringLiteral("zimou/send"));
  const QStringList sentIds{order().id};
  // Either form is enough: a "data" object, or a "tracking_code" text with no "data" at all.
  const quelva::CarrierReplyShape zimouReply = [](const quelva::Json& answer) {
    return quelva::carrierReplyWithObject("data")(answer) || quelva::carrierReplyWithText("tracking_code")(answer);
  };
  const quelva::CarrierParcelReader parcelReader = zimouParcelOf(order().id);
  const quelva::HttpResponse reply =
      co_await quelva::postCarrierSend(http_, store_.id, QString::fromLatin1(quelva::carrier_names::kZimou), path, body,
                                       sentIds, zimouReply, parcelReader);
  lastStatus_ = reply.statusCode();
  quelva::Json data;
  try {
    data = reply.data();
  } catch (const std::exception&) {
    // A body that is no JSON still leaves a parcel to mark.
  }
  const quelva::Json entry = zimouEntryOf(data);
  const quelva::Order order = this->order();
  const QString storeId = store_.id;
  co_await recordZimouParcel(storeId, order, entry, http_);
}

QCoro::Task<void> ZimouSendSession::recordKeptParcel(quelva::Json reply) {
  const quelva::Order order = this->order();
  const QString storeId = store_.id;
  co_await recordZimouParcel(storeId, order, reply, http_);
}

DispatchSendTexts ZimouSendSession::sendTexts() const {
  const Translations& texts = zimouSessionTexts();
  // Only a 200 reply is announced; any other success closes quietly.
  const QString sent = lastStatus_ == 200 ? texts.ordersView().dialogs().zimou().orderSent() : QString();
  return {sent, texts.ordersView().dialogs().ecomanager().sendErrorOccurred(), texts.ordersView().dialogs().zimou().parcelNotRecorded()};
}

}  // namespace ravureda

#include "moc_zimou_send_session.cpp"
