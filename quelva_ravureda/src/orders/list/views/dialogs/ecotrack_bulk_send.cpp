/*
 * Supplies the Ecotrack side of a bulk send to CarrierBulkSend: it builds a parcel per row, checks
 * it, converts it to the carrier's request, sends it and words the outcome. The parcels sit in
 * `requests_`, where the position is the row number, so preparation has to append exactly one per
 * row and in row order. A parcel comes from the local table if that suffices, else from the
 * platform. Checks, addresses and sends each convert the stored parcel afresh, so an edit made
 * through updateOrderRequest reaches them. Texts are looked up when needed and so follow the
 * language.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_service.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_session.h"

#include <QPointer>

namespace ravureda {
namespace {

const Translations& ecotrackBulkTexts() { return LocaleSettings::instance().currentTranslations(); }

// Appends without looking for the key. A key still appears once at most, because the rules sharing
// one exclude each other: a name cannot be both empty and longer than 100. A new rule for an
// existing key has to keep to that, or add its message to the entry.
void ecotrackBulkRule(LaravelValidationError::FieldErrors& errors, bool fails, const QString& key,
                      const QString& message) {
  if (fails) errors.append({key, {message}});
}

}  // namespace

// Hands the object out only after whenPrepared has completed; a failure there destroys it and
// reaches the caller.
QCoro::Task<std::unique_ptr<EcotrackBulkSend>> EcotrackBulkSend::create(QList<quelva::Order> orders,
                                                                         quelva::Store store, quelva::HttpClient& http,
                                                                         QString userId) {
  auto made = std::make_unique<EcotrackBulkSend>(orders, std::move(store), http, std::move(userId));
  co_await made->whenPrepared();
  co_return made;
}

EcotrackBulkSend::EcotrackBulkSend(const QList<quelva::Order>& orders, quelva::Store store, quelva::HttpClient& http,
                                   QString userId)
    : CarrierBulkSend(orders, std::move(store), QStringLiteral("EcotrackBulkSend"), http), userId_(std::move(userId)) {
  requests_.reserve(orders.size());
  // Orders that already carry a tracking id are skipped with that id as the reason; an empty id
  // counts as none. The id is captured by value because the wording function outlives the loop.
  for (int i = 0; i < orders.size(); ++i)
    if (const std::optional<QString> tracking = quelva::ecotrackTrackingId(orders.at(i)); tracking && !tracking->isEmpty())
      startSkipped(i, [sent = *tracking] {
        return ecotrackBulkTexts().ordersView().dialogs().ecotrack().bulkErrors().alreadySent(sent);
      });
  startFromLedger();
  log(QStringLiteral("Initialized with %1 orders").arg(orders.size()));
}

// On false nothing has been appended, which leaves the row's one append to
// buildRequestFromPlatform. `row` does not choose the position: row 3 must be the fourth parcel
// appended, or requests_.at(3) would later give another order's parcel.
bool EcotrackBulkSend::buildRequest(int row) {
  std::optional<quelva::ParcelCreate> known = defaultParcelCreateRequestFromTable(orderOf(row), store());
  if (!known) return false;
  requests_.append(std::move(*known));
  return true;
}

QCoro::Task<void> EcotrackBulkSend::buildRequestFromPlatform(int row) {
  // Copies: the send may go while the platform answers.
  const QPointer<EcotrackBulkSend> self(this);
  // The order, the store and the client are fetched before the wait. After it, members may be
  // reached only through `self`, since this object can be gone by then.
  const quelva::Order order = orderOf(row);
  const quelva::Store shop = store();
  quelva::ParcelCreate built = co_await buildDefaultParcelCreateRequest(order, shop, http());
  // Without the test, an answer arriving after the send was dropped would write into a destroyed
  // object.
  if (self) self->requests_.append(std::move(built));
}

// The check, the address and the outgoing request take the name from here, so they agree on it. A
// name of spaces alone becomes empty.
QString EcotrackBulkSend::shopName() const { return store().name.trimmed(); }

QString EcotrackBulkSend::statusMessage(const CarrierBulkRow& row) const {
  const auto& status = ecotrackBulkTexts().ordersView().dialogs().ecotrack().bulkStatus();
  return carrierBulkStatusLine(row, status, status.success(), CarrierBulkSkipLine::generic);
}

// The rules look at the converted request and not at the parcel, so the keys are the request's own
// field names. Each rule runs even if an earlier one failed, so one pass reports every failing
// field; an empty result means the row may go.
LaravelValidationError::FieldErrors EcotrackBulkSend::checkParcel(const quelva::ParcelCreate& parcel) const {
  const quelva::EcotrackOrderCreateRequest r = quelva::ecotrackOrderFromParcelCreateRequest(parcel, shopName());
  const auto& checks = ecotrackBulkTexts().ordersView().dialogs().ecotrack().bulkChecks();
  LaravelValidationError::FieldErrors errors;
  ecotrackBulkRule(errors, r.nomClient.isEmpty(), QStringLiteral("nom_client"), checks.customerNameRequired());
  // The limits are inclusive: 100 passes and 101 fails. The lengths are QString sizes, which count
  // UTF-16 units, so a character outside the basic plane counts as two.
  ecotrackBulkRule(errors, r.nomClient.size() > 100, QStringLiteral("nom_client"),
                   checks.customerNameTooLong());
  ecotrackBulkRule(errors, r.telephone.isEmpty(), QStringLiteral("telephone"), checks.phoneRequired());
  ecotrackBulkRule(errors, r.telephone.size() > 20, QStringLiteral("telephone"),
                   checks.phoneTooLong());
  // The presence test comes first because the second phone is optional: an absent one passes and
  // is not dereferenced. The note and the shop name below are guarded in the same way.
  ecotrackBulkRule(errors, r.telephone2 && r.telephone2->size() > 20, QStringLiteral("telephone_2"),
                   checks.secondPhoneTooLong());
  ecotrackBulkRule(errors, r.adresse.isEmpty(), QStringLiteral("adresse"), checks.addressRequired());
  ecotrackBulkRule(errors, r.adresse.size() > 200, QStringLiteral("adresse"),
                   checks.addressTooLong());
  ecotrackBulkRule(errors, r.commune.isEmpty(), QStringLiteral("commune"), checks.communeRequired());
  ecotrackBulkRule(errors, r.commune.size() > 100, QStringLiteral("commune"),
                   checks.communeTooLong());
  // 1 and 58 are the outermost codes accepted; 0 and 59 both fail, with the same "required"
  // message.
  ecotrackBulkRule(errors, r.codeWilaya < 1 || r.codeWilaya > 58, QStringLiteral("code_wilaya"),
                   checks.wilayaRequired());
  // Zero passes, so a parcel with nothing to collect is accepted.
  ecotrackBulkRule(errors, r.montant < 0, QStringLiteral("montant"),
                   checks.amountNotNegative());
  ecotrackBulkRule(errors, r.remarque && r.remarque->size() > 500, QStringLiteral("remarque"),
                   checks.noteTooLong());
  ecotrackBulkRule(errors, r.produit.size() > 500, QStringLiteral("produit"),
                   checks.productTooLong());
  ecotrackBulkRule(errors, r.boutique && r.boutique->size() > 100, QStringLiteral("boutique"),
                   checks.storeNameTooLong());
  ecotrackBulkRule(errors, r.type < 0 || r.type > 10, QStringLiteral("type"), checks.typeInvalid());
  if (!errors.isEmpty()) {
    // Only the keys are joined, so the customer's name, phone and address stay out of the log
    // line.
    QStringList keys;
    for (const auto& [key, messages] : errors) keys << key;
    log(QStringLiteral("Validation errors for order %1: %2").arg(parcel.orderId, keys.join(QStringLiteral(", "))));
  }
  return errors;
}

// The row must have been prepared: at() does not accept a position past the end.
LaravelValidationError::FieldErrors EcotrackBulkSend::validate(int row) const { return checkParcel(requests_.at(row)); }

std::optional<QString> EcotrackBulkSend::rowTotal(const CarrierBulkRow& row) const {
  // The currency symbol comes from the current translation tables and not from the order.
  return moneyText(MoneyForm::carrierBulkRowTotal, row.order->total,
                   ecotrackBulkTexts().app().general().selectedCurrency().symbol());
}

DispatchBulkAddress EcotrackBulkSend::addressOf(int row) const {
  // Taken from the converted request, so the address shown is the one the carrier would get.
  const quelva::EcotrackOrderCreateRequest r = quelva::ecotrackOrderFromParcelCreateRequest(requests_.at(row), shopName());
  // A code below 1 stands for no wilaya and gives an empty text, not "0"; 16 gives "16".
  return DispatchBulkAddress{r.codeWilaya >= 1 ? QString::number(r.codeWilaya) : QString(), r.commune, r.stopDesk == 1};
}

quelva::EcotrackOrderCreateRequest EcotrackBulkSend::outgoing(int row) const {
  // copyWith leaves the stored parcel untouched. Writing the tagged note back into `requests_`
  // would add the tag again on a retry.
  const quelva::ParcelCreate& parcel = requests_.at(row);
  // The row keeps the note as typed, so each send tags it once.
  return quelva::ecotrackOrderFromParcelCreateRequest(parcel.copyWith(ecotrackTaggedNote(parcel.note, userId_)),
                                                      shopName());
}

void EcotrackBulkSend::updateOrderRequest(int row, quelva::ParcelCreate request) {
  // Only the parcel is replaced. No converted request is kept, so the next check or send sees the
  // change by itself.
  replaceRequest(requests_, row, std::move(request), QStringLiteral("Updating parcel for order "));
}

QCoro::Task<quelva::DeliveryBulkSendApiResult> EcotrackBulkSend::sendMany(QList<int> rows) {
  const QList<quelva::Order> orders = ordersOf(rows);
  QList<quelva::EcotrackOrderCreateRequest> requests;
  // One request per entry of `rows`, in that order, because the service gets orders and requests
  // as two separate lists: rows 4 and 1 give the request of row 4, then that of row 1. as_const
  // keeps the loop from detaching the list.
  for (const int row : std::as_const(rows)) requests << outgoing(row);
  log(QStringLiteral("Sending %1 orders to Ecotrack").arg(orders.size()));
  // A store without Ecotrack settings gets default ones here, so the service is still created. It
  // is a local of the coroutine and thus lives until the awaited send is done.
  quelva::EcotrackDeliveryService service(store().integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          http(), store().id);
  quelva::DeliveryBulkSendApiResult result = co_await service.sendMany(orders, requests);
  co_return result;
}

QCoro::Task<std::optional<QString>> EcotrackBulkSend::sendOne(int row) {
  const quelva::Order order = orderOf(row);
  // Built before the wait, so an edit of the row during the send does not alter what goes out.
  const quelva::EcotrackOrderCreateRequest request = outgoing(row);
  quelva::EcotrackDeliveryService service(store().integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          http(), store().id);
  const quelva::EcotrackSendResult sent = co_await service.send(order, request);
  std::optional<QString> tracking;
  // An empty tracking text becomes none, so the caller has one case to test for a send without a
  // tracking id.
  if (!sent.tracking.isEmpty()) tracking = sent.tracking;
  co_return tracking;
}

QCoro::Task<std::optional<QString>> EcotrackBulkSend::recordOne(int row, quelva::UnrecordedParcel parcel) {
  const quelva::Order order = orderOf(row);
  quelva::EcotrackDeliveryService service(store().integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          http(), store().id);
  // Works from the reply kept in `parcel` and does not call send, so the parcel is not created a
  // second time. The tracking id is then read from that same reply.
  co_await service.recordParcel(order, parcel.reply);
  std::optional<QString> tracking = carrierBulkReplyText(parcel.reply.value(QStringLiteral("tracking")));
  co_return tracking;
}

QString EcotrackBulkSend::skippedReason() const {
  return ecotrackBulkTexts().ordersView().dialogs().ecotrack().bulkErrors().skippedByCarrier();
}

QString EcotrackBulkSend::noReplyText() const {
  return ecotrackBulkTexts().ordersView().dialogs().ecotrack().bulkErrors().noResponse();
}

CarrierFailureRules ecotrackBulkFailureRules() {
  // Worded at each reading, from the tables of that moment.
  const auto lines = []() -> const auto& { return ecotrackBulkTexts().ordersView().dialogs().ecotrack().bulkErrors(); };
  CarrierFailureRules rules;
  // A refused request: its first field's first message, its "message", its
  // "error", else the kind of failure.
  rules.bodyKeys = {CarrierFailureRules::BodyKey::firstFieldError, CarrierFailureRules::BodyKey::message,
                    CarrierFailureRules::BodyKey::error};
  // The rules are functions and not texts: a text stored here would stay in the language in use
  // when the rules were made.
  rules.receiveTimeout = [lines] { return lines().receiveTimeout(); };
  rules.connectionTimeout = [lines] { return lines().connectionTimeout(); };
  rules.connectionError = [lines] { return lines().connectionError(); };
  rules.noMessage = [lines] { return lines().serverConnection(); };
  rules.everyFieldMessage = true;
  rules.stateAsText = true;
  rules.unexpected = [lines] { return lines().unexpected(); };
  rules.otherLine = [](const QString& text) {
    return ecotrackBulkTexts().ordersView().dialogs().ecotrack().bulkErrors().unexpectedWithError(text);
  };
  return rules;
}

// The argument is unnamed because the same rules serve every kind of failure.
CarrierFailureRules EcotrackBulkSend::failureRules(FailureOf) const { return ecotrackBulkFailureRules(); }

CarrierBulkSummaryWords EcotrackBulkSend::summaryWords() const {
  // Two wordings, one for a run without failures that takes the sent count, and one that takes the
  // sent and the failed counts. Both arrive as text already, so they are placed in the sentence as
  // they are.
  return carrierBulkCountWords([](const QString& sent) { return ecotrackBulkTexts().ordersView().dialogs().ecotrack().allSent(sent); },
                                [](const QString& sent, const QString& failed) {
                                  return ecotrackBulkTexts().ordersView().dialogs().ecotrack().sentWithFailures(sent, failed);
                                });
}

}  // namespace ravureda

#include "moc_ecotrack_bulk_send.cpp"
