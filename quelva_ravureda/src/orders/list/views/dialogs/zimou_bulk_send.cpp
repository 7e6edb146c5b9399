/*
 * Turns each order into a Zimou package and supplies what the inherited bulk run needs to post
 * packages, read replies and word results. packages_ runs parallel to the rows: buildRequest fills
 * it, rebuildPackage replaces one entry, and addressOf, sendMany and sendOne read it by row index.
 * Many rows go out through sendMany, whose reply is returned as it came, while sendOne turns the
 * reply for its one order into a tracking text or an exception. Fallback wording is mostly held in
 * lambdas, so it follows the language current when it is shown.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_send.h"

#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"

#include <QSet>

namespace ravureda {
namespace {

const Translations& zimouBulkTexts() { return LocaleSettings::instance().currentTranslations(); }

// A row's refusal, read again when shown: the carrier's line as the row keeps
// it (worded when shown), else ours.
KeptRefusal zimouRowRefusal(std::optional<CarrierLine> message, LaravelValidationError::FieldErrors fields) {
  // The lambda owns the message and the field errors, so the refusal stays readable after the
  // reply it came from is gone.
  return KeptRefusal::wordedBy([message = std::move(message), fields = std::move(fields)] {
    return std::optional<LaravelValidationError>(LaravelValidationError(
        message ? message->text() : zimouBulkTexts().ordersView().dialogs().bulk().sendFailed(), fields));
  });
}

}  // namespace

ZimouBulkSend::ZimouBulkSend(const QList<quelva::Order>& orders, QList<quelva::places::ZimouState> wilayas,
                             quelva::Store store, quelva::HttpClient& http, QObject* parent)
    : CarrierBulkSend(orders, std::move(store), QStringLiteral("ZimouBulkSend"), http, parent),
      wilayas_(std::move(wilayas)) {
  // Only capacity is set aside here; the packages are appended by buildRequest.
  packages_.reserve(orders.size());
  // Earlier sends of unknown outcome wait for their check; parcels whose
  // mark failed are marked by the next Send.
  startFromLedger();
}

ZimouBulkSend::~ZimouBulkSend() = default;

bool ZimouBulkSend::buildRequest(int row) {
  // The package is appended, not stored at `row`, so the calls must come once per row, in
  // ascending order from 0, for packages_.at(row) to match the row. No order is turned down at
  // this step.
  packages_.append(packageOf(orderOf(row)));
  return true;
}

quelva::Json ZimouBulkSend::packageOf(const quelva::Order& order) const {
  const Translations& texts = zimouBulkTexts();
  return buildZimouPayload(order, wilayas_, texts.ordersView().dialogs().customer(),
                           texts.app().orders().dialogs().noest().orderStore());
}

// Pending means every status but success, so failed rows count as pending too. With statuses
// success, failed, success, rowsOf(true) gives 1 and rowsOf(false) gives 0 and 2.
QList<int> ZimouBulkSend::rowsOf(bool pending) const {
  QList<int> found;
  for (int i = 0; i < rows().size(); ++i)
    if ((rows().at(i).status != CarrierBulkStatus::success) == pending) found << i;
  return found;
}

QString ZimouBulkSend::statusMessage(const CarrierBulkRow& row) const {
  if (row.status != CarrierBulkStatus::failed) return {};
  return row.errorMessage().value_or(zimouBulkTexts().ordersView().dialogs().unknownError());
}

void ZimouBulkSend::chooseTab(int tab) {
  if (tab_ == tab) return;
  tab_ = tab;
  emit changed();
}

// The new package takes the old one's slot, which keeps the indexes aligned. The address has to be
// announced as changed because addressOf reads it out of the package, not out of the order.
void ZimouBulkSend::rebuildPackage(int row) {
  if (row < 0 || row >= packages_.size()) return;
  packages_[row] = packageOf(orderOf(row));
  addressChanged(row);
}

std::optional<QString> ZimouBulkSend::rowTotal(const CarrierBulkRow& row) const {
  return moneyText(MoneyForm::zimouBulkRowTotal, row.order->total,
                   zimouBulkTexts().app().general().selectedCurrency().symbol());
}

DispatchBulkAddress ZimouBulkSend::addressOf(int row) const {
  // The package names the wilaya in both places: Zimou places the parcel by
  // its wilaya alone.
  const QString wilaya = packages_.at(row).value(QStringLiteral("wilaya")).toString();
  return DispatchBulkAddress{wilaya, wilaya, false};
}

QCoro::Task<quelva::DeliveryBulkSendApiResult> ZimouBulkSend::sendMany(QList<int> rows) {
  // The packages are copied in the order of `rows`, the same list that ordersOf receives. `rows`
  // is taken by value, so the coroutine keeps its own list while it waits.
  QList<quelva::Json> packages;
  for (const int row : std::as_const(rows)) packages << packages_.at(row);
  quelva::DeliveryBulkSendApiResult read = co_await sendZimouPackages(
      store().id, ordersOf(rows), std::move(packages), zimouBulkTexts().ordersView().dialogs().bulk().sendFailed(),
      http());
  co_return read;
}

QCoro::Task<std::optional<QString>> ZimouBulkSend::sendOne(int row) {
  // The reply is matched by order id, not by position, so the id is copied before the wait.
  const QString orderId = orderOf(row).id;
  const QList<quelva::Order> orders{orderOf(row)};
  const QList<quelva::Json> packages{packages_.at(row)};
  const quelva::DeliveryBulkSendApiResult read =
      co_await sendZimouPackages(store().id, orders, packages, zimouBulkTexts().ordersView().dialogs().bulk().sendFailed(),
                                 http());
  // Unrecorded parcels are looked at before the created ones: an order named in both lists has its
  // parcel but not its mark, and must surface as a recording error instead of a plain success.
  for (const quelva::UnrecordedParcel& parcel : read.unrecorded)
    if (parcel.orderId == orderId) throw quelva::ParcelRecordingError(parcel, nullptr);
  for (const quelva::JsonObject& entry : read.created)
    if (carrierBulkReplyKey(entry) == orderId) co_return carrierBulkReplyText(entry.value(QStringLiteral("tracking")));
  // The first entry with this order's id decides. Its message and field errors travel in the
  // exception, and absent field errors become an empty set.
  for (const quelva::JsonObject& entry : read.failed) {
    if (carrierBulkReplyKey(entry) != orderId) continue;
    const RowFailure refused = refusalEntry(entry, CarrierLine());
    throw CarrierRefusal(zimouRowRefusal(refused.message, refused.fieldErrors.value_or(LaravelValidationError::FieldErrors{})));
  }
  // Named in neither list: nothing is known of the parcel.
  throw CarrierRefusal(zimouRowRefusal(std::nullopt, {}));
}

// Posts no package: the parcel exists already, so only its mark is written, from the reply kept
// with it. The tracking text comes from that same reply and is returned only once the mark has
// gone through, since a failure leaves by exception at the co_await.
QCoro::Task<std::optional<QString>> ZimouBulkSend::recordOne(int row, quelva::UnrecordedParcel parcel) {
  co_await recordZimouParcel(store().id, orderOf(row), parcel.reply, http());
  co_return zimouTrackingOf(parcel.reply);
}

CarrierBulkSend::RowFailure ZimouBulkSend::failedEntry(const quelva::JsonObject& entry) const {
  return refusalEntry(entry, CarrierLine::wordedBy([] { return zimouBulkTexts().ordersView().dialogs().bulk().sendFailed(); }));
}

CarrierFailureRules ZimouBulkSend::zimouBulkFailureRules() {
  CarrierFailureRules rules;
  rules.noMessage = [] { return zimouBulkTexts().ordersView().dialogs().bulk().sendFailed(); };
  rules.requestLine = [](const QString& text) {
    return zimouBulkTexts().ordersView().dialogs().bulk().errorWithMessage(text);
  };
  // This copies the rule just assigned, so it has to come after requestLine is set; both kinds of
  // failure then read alike.
  rules.otherLine = rules.requestLine;
  return rules;
}

CarrierFailureRules ZimouBulkSend::failureRules(FailureOf) const { return zimouBulkFailureRules(); }

// The returned reader captures nothing, so it does not depend on this object staying alive.
CarrierBulkSend::RunFailureReader ZimouBulkSend::runFailureReader() const {
  // A failed send changes no row (one without an answer in time leaves its
  // rows of unknown outcome); the message says why.
  return [](const std::exception_ptr& failure) {
    RunFailure read;
    const auto& bulk = zimouBulkTexts().ordersView().dialogs();
    // Tested before the general reading, so that a send of unknown outcome is not worded as an
    // ordinary failure, which would suggest that no parcel was created.
    if (isDispatchOutcomeUnknown(failure)) {
      read.notice = DispatchBulkNotice{DispatchBulkNotice::Kind::error, bulk.dispatchCheck().outcomeUnknown()};
      return read;
    }
    const CarrierFailure shown = readCarrierFailure(failure, zimouBulkFailureRules());
    // A correctable failure shows all its messages, one per line, so two messages make a two-line
    // notice; any other failure shows its single text.
    const QString text = shown.correctable ? shown.asError().allMessages().join(u'\n') : shown.text;
    read.notice = DispatchBulkNotice{DispatchBulkNotice::Kind::error, text};
    return read;
  };
}

CarrierBulkSummaryWords ZimouBulkSend::summaryWords() const {
  CarrierBulkSummaryWords words;
  words.counts = CarrierBulkSummaryWords::Counts::run;
  words.refusalsKind = DispatchBulkNotice::Kind::info;
  words.nothingSent = [] { return zimouBulkTexts().ordersView().dialogs().bulk().noOrdersRemaining(); };
  words.allSent = [](const CarrierBulkOutcomes& run) {
    return zimouBulkTexts().ordersView().dialogs().zimou().allSent(QString::number(run.sent));
  };
  // The arguments go in as sent, total, refused: a run of 5 with 3 sent and 2 refused passes 3, 5,
  // 2.
  words.withRefusals = [](const CarrierBulkOutcomes& run) {
    return zimouBulkTexts().ordersView().dialogs().zimou().partiallySent(
        QString::number(run.sent), QString::number(run.total), QString::number(run.refused));
  };
  return words;
}

// The tab is assigned directly, so unlike chooseTab this emits nothing itself. A run without
// failures leaves the merchant on the tab already open.
void ZimouBulkSend::runEnded(const CarrierBulkRunTally& run) {
  // A failed order brings the Pending tab back.
  if (run.failed > 0) tab_ = 0;
}

}  // namespace ravureda

#include "moc_zimou_bulk_send.cpp"
