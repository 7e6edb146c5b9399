/*
 * Builds one table of carriers and answers the screen's questions from it. Each row holds
 * functions rather than results, so the integrations, texts, store and clients are those given at
 * the call. The carrier section reads the table in the order it was filled, while the selection
 * bar gets the rows with a bulk send, sorted by rank. Which orders such a send receives is decided
 * separately, from the row's own settings and the current selection.
 */
#include "quelva_ravureda/src/orders/list/views/order_carrier_dispatch.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/procolis_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_sends.h"

namespace ravureda {

namespace {

// Works for any carrier's record that has an active flag; a store without the record counts as
// switched off.
template <typename Record>
bool carrierDispatchOn(const std::optional<Record>& record) {
  return record && record->active;
}

// The order of the appends is the order of the carrier section, and barRank alone sets the bar's.
// Each append copies the row, so a field set after it would not reach the list.
QList<CarrierDispatch> makeCarrierDispatches() {
  using Integrations = quelva::StoreIntegrations;
  using C = CarrierDispatchContext;
  QList<CarrierDispatch> all;

  CarrierDispatch yalidine;
  yalidine.service = QStringLiteral("yalidine");
  yalidine.entryName = QStringLiteral("sendToYalidine");
  yalidine.active = [](const Integrations& i) { return carrierDispatchOn(i.yalidine); };
  // A function and not a stored string: the table is built once, and a text kept in it would stay
  // in the language of that first call.
  yalidine.sendText = [](const Translations& t) { return t.ordersView().sendToYalidine(); };
  // The result is dropped, so the caller does not wait for the dialog and learns nothing of how
  // the send ended.
  yalidine.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToYalidineDialog(c.context, order, c.store, c.http);
  };
  // The lambda is no coroutine itself: it returns the dialog's task, and its own parameters end
  // with the call. The orders and the store are therefore moved on to the dialog, while the client
  // is a reference to an object that lives outside the context and must outlast the send.
  yalidine.sendMany = [](C c, QList<quelva::Order> orders) -> QCoro::Task<void> {
    return showBulkSendToYalidineDialog(c.context, std::move(orders), std::move(c.store), c.http);
  };
  yalidine.bulkClear = CarrierBulkClear::afterDialog;
  yalidine.barRank = 1;
  all << yalidine;

  CarrierDispatch ecotrack;
  ecotrack.service = QStringLiteral("ecotrack");
  ecotrack.entryName = QStringLiteral("sendToEcotrack");
  ecotrack.active = [](const Integrations& i) { return carrierDispatchOn(i.ecotrack); };
  ecotrack.sendText = [](const Translations& t) { return t.ordersView().sendToEcotrack(); };
  // The member is passed on as a function, not as an id already read.
  ecotrack.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToEcotrackDialog(c.context, order, c.store, c.http, c.signedInUserId);
  };
  // With this choice carrierBulkOrders() looks for the carrier's data under the service string, so
  // that string must stay the key the orders use. The selection can come out empty, which is why a
  // text for nothing to send goes with it.
  ecotrack.bulkOrders = CarrierBulkOrders::withoutOwnData;
  ecotrack.nothingToSend = [](const Translations& t) { return t.ordersView().deliveryServices().allAlreadySentToEcotrack(); };
  ecotrack.sendMany = [](C c, QList<quelva::Order> orders) -> QCoro::Task<void> {
    return showBulkSendToEcotrackDialog(c.context, std::move(orders), std::move(c.store), c.http, c.signedInUserId);
  };
  ecotrack.bulkClear = CarrierBulkClear::afterDialog;
  ecotrack.barRank = 2;
  all << ecotrack;

  CarrierDispatch procolis;
  procolis.service = QStringLiteral("procolis");
  procolis.entryName = QStringLiteral("sendToProcolis");
  procolis.active = [](const Integrations& i) { return carrierDispatchOn(i.procolis); };
  procolis.sendText = [](const Translations& t) { return t.ordersView().sendToProcolis(); };
  procolis.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToProcolisDialog(c.context, order, c.store, c.http);
  };
  // With no sendMany this row stays out of the bar, so the ranks that do appear there have gaps;
  // only their order counts.
  procolis.barRank = 3;
  all << procolis;

  CarrierDispatch noest;
  noest.service = QStringLiteral("noest");
  noest.entryName = QStringLiteral("sendToNoest");
  noest.active = [](const Integrations& i) { return carrierDispatchOn(i.noest); };
  noest.sendText = [](const Translations& t) { return t.ordersView().sendToNoest(); };
  // The one row that passes plainHttp; the others hand over http.
  noest.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToNoestDialog(c.context, order, c.store, c.plainHttp);
  };
  noest.barRank = 4;
  all << noest;

  CarrierDispatch orderdz;
  orderdz.service = QStringLiteral("orderdz");
  orderdz.entryName = QStringLiteral("sendToOrderDz");
  orderdz.active = [](const Integrations& i) { return carrierDispatchOn(i.orderdz); };
  orderdz.sendText = [](const Translations& t) { return t.ordersView().sendToOrderDz(); };
  orderdz.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToOrderdzDialog(c.context, order, c.store, c.http);
  };
  orderdz.barRank = 5;
  all << orderdz;

  CarrierDispatch zimou;
  zimou.service = QStringLiteral("zimou");
  zimou.entryName = QStringLiteral("sendToZimou");
  zimou.active = [](const Integrations& i) { return carrierDispatchOn(i.zimou); };
  zimou.sendText = [](const Translations& t) { return t.ordersView().sendToZimou(); };
  // In silent mode the order goes without a form: that send is not offered
  // until it exists.
  zimou.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToZimouExpressDialog(c.context, order, c.store, c.http);
  };
  // bulkOrders and nothingToSend keep their defaults here: the send gets the visible copies, and
  // an empty pick has no text to show.
  zimou.bulkClear = CarrierBulkClear::afterDialog;
  zimou.sendMany = [](C c, QList<quelva::Order> orders) -> QCoro::Task<void> {
    return showBulkSendToZimouExpressDialog(c.context, std::move(orders), std::move(c.store), c.http);
  };
  zimou.barRank = 6;
  all << zimou;

  CarrierDispatch zrexpress;
  zrexpress.service = QStringLiteral("zrexpress");
  zrexpress.entryName = QStringLiteral("sendToZrExpress");
  zrexpress.active = [](const Integrations& i) { return carrierDispatchOn(i.zrexpress); };
  zrexpress.sendText = [](const Translations& t) { return t.ordersView().sendToZrExpress(); };
  zrexpress.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToZrexpressDialog(c.context, order, c.store, c.http);
  };
  zrexpress.bulkOrders = CarrierBulkOrders::withoutOwnData;
  zrexpress.nothingToSend = [](const Translations& t) {
    return t.ordersView().deliveryServices().allAlreadySentToZrExpress();
  };
  zrexpress.sendMany = [](C c, QList<quelva::Order> orders) -> QCoro::Task<void> {
    return showBulkSendToZrexpressDialog(c.context, std::move(orders), std::move(c.store), c.http);
  };
  zrexpress.bulkClear = CarrierBulkClear::afterDialog;
  // Ranked after Ecomanager's 7 although this row is appended before it.
  zrexpress.barRank = 8;
  all << zrexpress;

  CarrierDispatch maystro;
  // The service string differs from the name used in entryName. It is the key handed to
  // selectedWithoutCarrierData(), so shortening it to match would change which orders are filtered
  // out.
  maystro.service = QStringLiteral("maystroDelivery");
  maystro.entryName = QStringLiteral("sendToMaystro");
  maystro.active = [](const Integrations& i) { return carrierDispatchOn(i.maystroDelivery); };
  maystro.sendText = [](const Translations& t) { return t.ordersView().sendToMaystro(); };
  maystro.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToMaystroDialog(c.context, order, c.store, c.http);
  };
  maystro.bulkOrders = CarrierBulkOrders::withoutOwnData;
  maystro.nothingToSend = [](const Translations& t) { return t.ordersView().deliveryServices().allAlreadySentToMaystro(); };
  maystro.sendMany = [](C c, QList<quelva::Order> orders) -> QCoro::Task<void> {
    return showBulkSendToMaystroDialog(c.context, std::move(orders), std::move(c.store), c.http);
  };
  maystro.bulkClear = CarrierBulkClear::afterDialog;
  maystro.barRank = 9;
  all << maystro;

  // Last in the carrier section, yet fourth among the bar's bulk sends by its rank of 7.
  CarrierDispatch ecomanager;
  ecomanager.service = QStringLiteral("ecomanager");
  ecomanager.entryName = QStringLiteral("sendToEcomanager");
  ecomanager.active = [](const Integrations& i) { return carrierDispatchOn(i.ecomanager); };
  ecomanager.sendText = [](const Translations& t) { return t.ordersView().deliveryServices().sendToEcomanager(); };
  ecomanager.sendOne = [](const C& c, const quelva::Order& order) {
    (void)showSendToEcomanagerDialog(c.context, order, c.store, c.http);
  };
  ecomanager.sendMany = [](C c, QList<quelva::Order> orders) -> QCoro::Task<void> {
    return showBulkSendToEcomanagerDialog(c.context, std::move(orders), std::move(c.store), c.http);
  };
  ecomanager.bulkClear = CarrierBulkClear::afterDialog;
  ecomanager.barRank = 7;
  all << ecomanager;
  return all;
}

}  // namespace

const QList<CarrierDispatch>& carrierDispatches() {
  // Built on the first call and constant from then on, so addresses of its rows stay valid until
  // the program ends. carrierBulkDispatches() relies on that.
  static const QList<CarrierDispatch> all = makeCarrierDispatches();
  return all;
}

// With the rows above this gives Yalidine 1, Ecotrack 2, Zimou 6, Ecomanager 7, ZR Express 8,
// Maystro 9. The pointers belong to the static table and must not be deleted. The loop has to go
// by reference: the address of a copy would dangle after each round.
QList<const CarrierDispatch*> carrierBulkDispatches() {
  QList<const CarrierDispatch*> bulk;
  for (const CarrierDispatch& dispatch : carrierDispatches())
    if (dispatch.sendMany) bulk.append(&dispatch);
  // Stable, so rows of equal rank would keep the table's order.
  std::stable_sort(bulk.begin(), bulk.end(),
                   [](const CarrierDispatch* a, const CarrierDispatch* b) { return a->barRank < b->barRank; });
  return bulk;
}

QString carrierBulkEntryName(const CarrierDispatch& dispatch) {
  QString name = dispatch.entryName;
  // "sendToZimou" becomes "bulkSendToZimou"; the test keeps an empty name from being indexed,
  // which then gives plain "bulk".
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return QStringLiteral("bulk") + name;
}

// Filters in two steps: the row's bulkOrders picks from the selection, then orders held by a
// carrier are dropped whichever way they were picked. The result may be empty, and the caller has
// to handle that before opening a dialog.
QList<quelva::Order> carrierBulkOrders(const CarrierDispatch& dispatch, const OrderList& selected,
                                       const std::optional<OrderList>& visible) {
  const OrderList picked = dispatch.bulkOrders == CarrierBulkOrders::visibleCopies
                               ? visibleSelection(selected, visible)
                               : selectedWithoutCarrierData(selected, visible, dispatch.service);
  QList<quelva::Order> orders;
  // The orders are copied out of their references, so the dialog works on its own values: of five
  // picked with two held, three copies go on, in the order picked. Each reference must point to an
  // order, as it is read without a test.
  for (const OrderRef& order : picked)
    if (!orderHeldByCarrier(*order)) orders.append(*order);
  return orders;
}

}  // namespace ravureda
