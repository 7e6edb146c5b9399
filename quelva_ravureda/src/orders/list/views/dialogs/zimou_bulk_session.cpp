/*
 * Holds the rows of the bulk dialog and runs at most one send over them at a time. The constructor
 * builds a package per order and asks the dispatch ledger whether an earlier send is still of
 * unknown outcome. sendOrders works on a copy of the rows, takes over the rows the report brings
 * back and returns the notice to show. state_.rows and shared_ are parallel lists, so a row's
 * index must mean the same order in both for the session's whole life.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_session.h"

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"

#include <QPointer>

namespace ravureda {
namespace {

const Translations& zimouBulkTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// Counts failed rows and rows of unknown outcome as well, and sentCount is derived from it: of 5
// rows with 2 sent, 3 are pending whatever state those 3 are in.
qsizetype ZimouBulkState::pendingCount() const {
  qsizetype count = 0;
  for (const ZimouBulkRow& row : rows)
    if (!row.isSent) ++count;
  return count;
}

// Uses the same goesInSend test by which shownRows marks rows as sending, so the rows shown as
// under way are the ones counted here.
qsizetype ZimouBulkState::sendableCount() const {
  qsizetype count = 0;
  for (const ZimouBulkRow& row : rows)
    if (row.goesInSend()) ++count;
  return count;
}

ZimouBulkSession::ZimouBulkSession(const QList<quelva::Order>& orders, QList<quelva::places::ZimouState> wilayas,
                                   quelva::Store store, QObject* parent)
    : QObject(parent), wilayas_(std::move(wilayas)), store_(std::move(store)) {
  state_.rows.reserve(orders.size());
  shared_.reserve(orders.size());
  for (const quelva::Order& order : orders) {
    ZimouBulkRow row;
    row.order = order;
    row.payload = payloadOf(order);
    // An earlier send of the order that had no answer in time.
    row.outcomeUnknown =
        quelva::DispatchLedger::current().standing(order.id) == quelva::DispatchStanding::outcomeUnknown;
    // Both lists are appended to in the same pass, which is what aligns their indexes.
    state_.rows.append(std::move(row));
    shared_.append(std::make_shared<const quelva::Order>(order));
  }
}

ZimouBulkSession::~ZimouBulkSession() = default;

quelva::Json ZimouBulkSession::payloadOf(const quelva::Order& order) const {
  const Translations& texts = zimouBulkTexts();
  return buildZimouPayload(order, wilayas_, texts.ordersView().dialogs().customer(),
                           texts.app().orders().dialogs().noest().orderStore());
}

// A row is taken when isSent differs from `pending`, so one comparison serves both tabs: true
// collects the unsent rows, false the sent ones.
QList<int> ZimouBulkSession::rowsOf(bool pending) const {
  QList<int> found;
  for (int i = 0; i < state_.rows.size(); ++i)
    if (state_.rows.at(i).isSent != pending) found << i;
  return found;
}

QList<DispatchBulkRow> ZimouBulkSession::shownRows(bool pending) const {
  const auto& texts = zimouBulkTexts().ordersView().dialogs();
  QList<DispatchBulkRow> shown;
  for (const int i : rowsOf(pending)) {
    const ZimouBulkRow& row = state_.rows.at(i);
    DispatchBulkRow painted;
    painted.order = shared_.at(i);
    // The package names the wilaya in both places: Zimou places the parcel
    // by its wilaya alone.
    const QString wilaya = row.payload.value(QStringLiteral("wilaya")).toString();
    painted.address = DispatchBulkAddress{wilaya, wilaya, false};
    painted.isSuccess = row.isSent;
    painted.isSending = state_.isSending && row.goesInSend();
    // An unknown outcome comes before any stored error, so the row asks for a check first and does
    // not show an older message. The sent test keeps this off rows on the Sent tab.
    if (row.outcomeUnknown && !row.isSent) {
      const QString unknown = texts.dispatchCheck().rowOutcomeUnknown();
      painted.statusMessage = unknown;
      painted.validationError = LaravelValidationError(unknown, {});
      painted.checkFirst = true;
    } else if (row.hasError()) {
      // The row's own error message wins over the validation error's. The generic text is used
      // only when there is no mark error either, since that one explains itself.
      QString message;
      if (row.errorMessage)
        message = *row.errorMessage;
      else if (row.validationError)
        message = row.validationError->message();
      else if (!row.markError)
        message = texts.unknownError();
      // A mark error goes on its own line below another message, or stands alone: "A" with mark
      // error "B" gives two lines, no message with "B" gives just "B".
      if (row.markError) message = message.isEmpty() ? *row.markError : message + u'\n' + *row.markError;
      painted.statusMessage = message;
      // A sent row whose mark failed is no failure of the send: it offers
      // no resend.
      if (!row.isSent) painted.validationError = row.validationError.value_or(LaravelValidationError(message, {}));
    }
    shown.append(std::move(painted));
  }
  return shown;
}

void ZimouBulkSession::chooseTab(int tab) {
  if (state_.tab == tab) return;
  state_.tab = tab;
  emit changed();
}

void ZimouBulkSession::rebuildPayload(int row) {
  if (row < 0 || row >= state_.rows.size()) return;
  // Only the package is replaced; the sent flag, the unknown outcome and the errors stay.
  state_.rows[row].payload = payloadOf(state_.rows.at(row).order);
  emit changed();
}

QCoro::Task<DispatchBulkNotice> ZimouBulkSession::sendOrders() {
  // A second call during a send posts nothing and gets a default notice, which keeps the same rows
  // from going out twice.
  if (state_.isSending) co_return DispatchBulkNotice{};
  const Translations& texts = zimouBulkTexts();
  const auto& bulk = texts.ordersView().dialogs().bulk();
  // Checked before isSending is set, so this early return has no state to undo.
  if (state_.sendableCount() == 0)
    co_return DispatchBulkNotice{DispatchBulkNotice::Kind::info, bulk.noOrdersRemaining()};
  state_.isSending = true;
  emit changed();

  ZimouBulkTexts sendTexts{bulk.sendFailed(), texts.ordersView().dialogs().dispatchCheck().outcomeUnknown(),
                           [](const QString& error) {
                             return zimouBulkTexts().ordersView().dialogs().zimou().markFailed(error);
                           },
                           [](const QString& error) {
                             return zimouBulkTexts().ordersView().dialogs().bulk().errorWithMessage(error);
                           }};
  // The session may be destroyed during the wait. The store id and the rows are therefore local
  // copies, and no member is touched after the co_await until `self` has been tested.
  const QPointer<ZimouBulkSession> self(this);
  const QString storeId = store_.id;
  const QList<ZimouBulkRow> rows = state_.rows;
  const ZimouBulkSendReport report = co_await sendZimouBulk(storeId, rows, std::move(sendTexts));
  // The texts are fetched again because the language may have changed during the wait.
  const auto& now = zimouBulkTexts().ordersView().dialogs();
  DispatchBulkNotice notice;
  // A failure of the whole send outranks the counts. Otherwise 5 packages with 3 created and 2
  // failed give the partial notice with 3, 5, 2.
  if (report.failure) {
    notice = DispatchBulkNotice{DispatchBulkNotice::Kind::error, *report.failure};
  } else if (report.outcome.failed > 0) {
    notice = DispatchBulkNotice{DispatchBulkNotice::Kind::info,
                                now.zimou().partiallySent(QString::number(report.outcome.created),
                                                          QString::number(report.packages),
                                                          QString::number(report.outcome.failed))};
  } else {
    notice = DispatchBulkNotice{DispatchBulkNotice::Kind::success,
                                now.zimou().allSent(QString::number(report.outcome.created))};
  }
  // A closed dialog drops the rows; the marks were written all the same.
  if (!self) co_return notice;
  state_.isSending = false;
  // The rows as the send left them: a failure changed none of their fates
  // but may have found their outcome unknown, and kept parcels were marked.
  state_.rows = report.rows;
  // Only refused orders switch to the Pending tab; a failure of the whole send leaves the tab
  // alone.
  if (!report.failure && report.outcome.failed > 0) state_.tab = 0;
  emit changed();
  co_return notice;
}

// Keep returns before anything changes, so no redraw is signalled. Any other answer clears the
// unknown flag, and unless the row was found sent, that alone puts it back among the pending rows
// without the check. Found sent, it also loses its send errors, and with 3 rows pending before,
// pendingCount falls to 2.
void ZimouBulkSession::applyCheck(int row, DispatchCheck check) {
  if (row < 0 || row >= state_.rows.size() || check == DispatchCheck::keep) return;
  ZimouBulkRow& checked = state_.rows[row];
  checked.outcomeUnknown = false;
  if (check == DispatchCheck::sent) {
    checked.isSent = true;
    checked.validationError.reset();
    checked.errorMessage.reset();
  }
  emit changed();
}

}  // namespace ravureda

#include "moc_zimou_bulk_session.cpp"
