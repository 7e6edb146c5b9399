/*
 * Puts live menus over the order cards in the list, and supplies the handlers of the swipe and of
 * the row menu's entries. handleCardEvent finds the order under a position and the part that was
 * hit, then opens the menu or tag edit or runs the callback for it. The row and tag menus are real
 * widgets in the list's viewport, one at a time, tracked by cardMenu_ and removed when their
 * controller closes. Status changes and direct sends to Zimou go to the orders holder as events.
 * The store is asked for anew at each use, so it may differ between opening a menu and pressing an
 * entry.
 */
#include "quelva_ravureda/src/orders/list/views/orders_card_menus.h"

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/order_pixel_event_dialogs.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_sends.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/core/record_list_model_base.h"
#include "quelva_ravureda/src/orders/list/views/orders_link_actions.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/risk/return_risk_check.h"
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"
#include "quelva_ravureda/src/orders/tags/order_tag_widgets.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QListView>
#include <QMenu>
#include <QPushButton>

namespace ravureda {

namespace {

const Translations& cardMenuTexts() { return LocaleSettings::instance().currentTranslations(); }

// The direct send of an order to Zimou Express: asked first, as every send
// is, when the send journal does not let it go without a question.
QCoro::Task<void> sendToZimouSilently(QPointer<QWidget> context, QString orderId, std::function<void()> send) {
  // The parameters are taken by value, as the coroutine may stay suspended at the question long
  // after the caller has returned. Any answer but sendAgain ends it with nothing sent.
  if (dispatchAsksFirst(orderId, QString::fromLatin1(quelva::carrier_names::kZimou))) {
    const DispatchCheck check = co_await checkUnknownDispatch(context, orderId);
    if (check != DispatchCheck::sendAgain) co_return;
  }
  // The widget may have been destroyed during the question; then neither the notice is shown nor
  // the send made.
  if (!context) co_return;
  SnackbarContextX::showInfoSnackBar(context, cardMenuTexts().ordersView().deliveryServices().sending());
  send();
}

}  // namespace

OrdersCardMenus::OrdersCardMenus(OrdersBloc& bloc, const OrdersSession& session, QListView& list, QWidget* context,
                                 std::function<const quelva::Store*()> heldStore)
    : bloc_(bloc), session_(session), list_(list), context_(context), heldStore_(std::move(heldStore)) {}

// The menu is a child of the list's viewport, not of this object, so it would otherwise stay on
// the list.
OrdersCardMenus::~OrdersCardMenus() { closeCardMenu(); }

// The handlers capture the context, the launcher and the holder as plain pointers, not this
// object; those three have to outlive the handlers.
OrderSwipeHandlers OrdersCardMenus::swipeHandlers(std::function<void(const OrderRef&)> assign) {
  OrderSwipeHandlers handlers;
  UrlLauncher* launcher = &launcherOrNative(session_.launcher);
  QWidget* context = context_;
  handlers.call = [context, launcher](const quelva::Order& order) {
    OrderRowActionInputs inputs;
    inputs.launcher = launcher;
    OrderRowActions(context, std::move(inputs)).callCustomer(order);
  };
  handlers.sms = [context, launcher](const quelva::Order& order) {
    if (!order.customerPhone || order.customerPhone->isEmpty()) return;
    // Percent-encoding keeps characters of the number from being read as URL syntax: "+12 34"
    // becomes "sms:%2B12%2034".
    const QUrl address = QUrl::fromEncoded(QByteArrayLiteral("sms:") + QUrl::toPercentEncoding(*order.customerPhone),
                                           QUrl::StrictMode);
    if (!launcher->open(address))
      SnackbarContextX::showErrorSnackBar(context, cardMenuTexts().ordersView().swipeRow().smsFailed());
  };
  handlers.assign = [assign](const quelva::Order& order) {
    if (assign) assign(shareOrder(order));
  };
  OrdersBloc* bloc = &bloc_;
  handlers.moveStatus = [bloc](const quelva::Order& order, quelva::OrderStatus status) {
    bloc->add(orders_event::ChangeStatus{shareOrder(order), status});
  };
  return handlers;
}

// Asks the supplier anew, so the pointer is the store of this moment; null is a possible answer,
// which carrierSection and showStatusMenu provide for.
const quelva::Store* OrdersCardMenus::heldStore() { return heldStore_(); }
OrderTagInputs OrdersCardMenus::tagInputs() {
  OrderTagInputs inputs;
  inputs.writer = &bloc_.tagWriter();
  inputs.store = [this] { return heldStore(); };
  inputs.signedInUserId = session_.signedInUserId;
  inputs.addNewTag = session_.addNewTag;
  inputs.deleteStoreTag = session_.deleteStoreTag;
  return inputs;
}

OrderRowActionInputs OrdersCardMenus::rowActionInputs() {
  OrderRowActionInputs inputs;
  inputs.orders = &bloc_.repository();
  inputs.http = &bloc_.http();
  inputs.launcher = &launcherOrNative(session_.launcher);
  inputs.clipboard = &clipboardOrNative(session_.clipboard);
  inputs.apiHost = bloc_.http().baseUrl();
  inputs.store = [this] { return heldStore(); };
  inputs.editOrder = session_.editOrder;
  inputs.sendMetaPixelEvent = [actions = bloc_.actions()](QWidget* context, const quelva::Order& order,
                                                          const quelva::Store& store) {
    showMetaPixelEventDialog(context, order, store, actions);
  };
  inputs.sendTiktokPixelEvent = [actions = bloc_.actions()](QWidget* context, const quelva::Order& order,
                                                            const quelva::Store& store) {
    showTiktokPixelEventDialog(context, order, store, actions);
  };
  // The closures below can be called once this object is gone; the guarded pointer then makes them
  // return without doing anything.
  QPointer<OrdersCardMenus> self(this);
  // The carrier section: the sends of the store's carriers for an order no
  // carrier holds; for a linked order, its carriers' labels, pages and
  // cancelled links (and for Ecotrack the return-risk check).
  inputs.carrierSection = [self](const quelva::Order& order, std::function<void()> closeMenu) -> QList<QWidget*> {
    if (!self) return {};
    const quelva::Store* store = self->heldStore();
    // Linked orders come before the null check: their entries are given the store pointer as it
    // is, while the sends below dereference it and so yield no entry without a store.
    if (orderIsLinked(order)) {
      OrderLinkEntryInputs links;
      links.context = self->context_;
      links.bloc = &self->bloc_;
      links.launcher = &launcherOrNative(self->session_.launcher);
      links.store = store;
      links.closeMenu = closeMenu;
      links.returnRisk = [self](const quelva::Order& linked) {
        if (!self) return;
        QList<quelva::Order> selected;
        for (const OrderRef& ref : self->bloc_.state().selected) selected.append(*ref);
        // The store as it is now: an integration switched off since the
        // menu was built refuses the check.
        const quelva::Store* now = self->heldStore();
        (void)checkReturnRisk(self->context_, linked, selected, now,
                              self->bloc_.returnRiskScoring(now ? now->id : self->bloc_.state().storeId));
      };
      return orderLinkEntries(order, links);
    }
    if (!store) return {};
    const auto silently = [self](const quelva::Order& unsent) {
      if (!self) return;
      // The order is shared into the closure because `unsent` is only borrowed for this call, and
      // `self` is tested again because a question may come in between.
      std::function<void()> send = [self, shared = shareOrder(unsent)] {
        if (self) self->bloc_.add(orders_event::SendToZimou{shared, cardMenuTexts().ordersView().ui().noName()});
      };
      (void)sendToZimouSilently(self->context_, unsent.id, std::move(send));
    };
    const CarrierDispatchContext dispatch{self->context_, *store, self->session_.signedInUserId, self->bloc_.http(),
                                          self->bloc_.plainHttp()};
    return carrierSendEntries(dispatch, order, closeMenu, silently);
  };
  return inputs;
}

void OrdersCardMenus::closeCardMenu() {
  if (QWidget* menu = cardMenu_) {
    // Cleared before hide(), so a nested call from the handler in placeCardMenu finds no menu and
    // ends at once.
    cardMenu_ = nullptr;
    menu->hide();
    // Deferred, since this can run inside a signal of the menu's own controller, which must not be
    // destroyed while it is emitting.
    menu->deleteLater();
  }
}

void OrdersCardMenus::placeCardMenu(QWidget* menu, MenuController& controller, const QRect& at) {
  closeCardMenu();
  cardMenu_ = menu;
  // The live button sits over the painted one while its menu is open; it
  // goes when the menu closes.
  menu->setGeometry(at);
  menu->show();
  QPointer<QWidget> shown(menu);
  // The test against cardMenu_ keeps a late signal of a replaced menu from closing its successor:
  // with A replaced by B, A's signal finds `shown` = A and cardMenu_ = B and does nothing.
  connect(&controller, &MenuController::changed, this, [this, controller = &controller, shown] {
    if (!controller->isOpen() && shown && shown == cardMenu_) closeCardMenu();
  });
  controller.open();
}

void OrdersCardMenus::showRowMenu(const OrderRef& order, const QRect& at) {
  // `at` is in viewport coordinates, so the viewport is the menu's parent.
  auto* menu = new OrderRowMenuButton(*order, OrderRowActions(context_, rowActionInputs()), list_.viewport());
  menu->setObjectName(QStringLiteral("ordersRowMenu"));
  placeCardMenu(menu, menu->controller(), at);
}

void OrdersCardMenus::showTagMenu(const OrderRef& order, const QRect& at) {
  auto* menu = new AddCustomTagMenu(*order, storeCustomOrderTags(heldStore()), tagInputs(), context_->window()->width(), list_.viewport());
  menu->setObjectName(QStringLiteral("ordersTagMenu"));
  placeCardMenu(menu, menu->controller(), at);
}

// `entry` is the tag's index as the delegate reported it: with two histories 0 and 1 pass, while
// -1 or 2 does nothing. Histories that cannot be read end the same way.
void OrdersCardMenus::editTag(const OrderRef& order, int entry) {
  QList<quelva::CustomOrderTagHistory> entries;
  try {
    entries = quelva::customOrderTagHistories(*order);
  } catch (const std::exception&) {
    return;
  }
  if (entry < 0 || entry >= entries.size()) return;
  (void)editCustomOrderTagsHistories(context_, *order, entries[entry].tag.name, tagInputs());
}

void OrdersCardMenus::showStatusMenu(const OrderRef& order, const QPoint& at) {
  auto* menu = new QMenu(context_);
  // popup() returns at once, so nothing here can delete the menu after use; it deletes itself on
  // closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const quelva::Store* store = heldStore();
  // Filled before the choice of menu, so custom statuses that are switched on but have no enabled
  // mapping still lead to the standard list. With three mappings and one enabled, the menu has
  // that one entry.
  QList<quelva::CustomStatusMapping> mappings;
  if (store && store->configs && store->configs->customStatusEnabled)
    for (const auto& mapping : store->configs->customStatusMappings)
      if (mapping.enabled) mappings.append(mapping);
  if (!mappings.isEmpty()) {
    for (const auto& mapping : mappings)
      menu->addAction(mapping.name, this, [this, order, name = mapping.name] {
        bloc_.add(orders_event::ChangeCustomStatus{order, name});
      });
  } else {
    using S = quelva::OrderStatus;
    for (const S status : {S::draft, S::pending, S::review, S::accepted, S::processing, S::completed, S::cancelled}) {
      QAction* action = menu->addAction(orderStatusText(status, cardMenuTexts()) + orderIntegrationSuffix(*order, status), this, [this, order, status] {
        bloc_.add(orders_event::ChangeStatus{order, status});
      });
      action->setEnabled(status != order->status);
    }
  }
  menu->popup(at);
}

// `pos` is in viewport coordinates. False means that no order row lies there and the event is left
// to the caller; true means it is dealt with, even when nothing was done.
bool OrdersCardMenus::handleCardEvent(const QPoint& pos, bool context, const OrderListDelegate& delegate,
                                      const std::function<void(const OrderRef&)>& select,
                                      const std::function<void(const OrderRef&)>& focus) {
  const QModelIndex index = list_.indexAt(pos);
  const auto* item = index.data(RecordListModelBase::RecordRole).value<const OrderListItem*>();
  if (!item || !std::holds_alternative<order_list::OrderItem>(*item)) return false;
  const OrderRef order = std::get<order_list::OrderItem>(*item).order;
  // A covered order swallows the event: no menu opens and no callback runs, yet the caller is told
  // it was handled.
  if (!order || bloc_.isCovered(*order)) return true;
  const QRect rowRect = list_.visualRect(index);
  if (context) {
    // The row's menu, as from its button at the end of the cells.
    showRowMenu(order, delegate.partRect(rowRect, OrderCardPart::rowMenu, list_.layoutDirection(), *order, list_.font()));
    return true;
  }
  const OrderCardHit hit = delegate.partAt(rowRect, pos, list_.layoutDirection(), *order, list_.font());
  switch (hit.part) {
    case OrderCardPart::checkbox: select(order); break;
    case OrderCardPart::statusButton:
      // popup() needs global coordinates, unlike the row and tag menus, which are placed inside
      // the viewport.
      showStatusMenu(order, list_.viewport()->mapToGlobal(hit.rect.bottomLeft()));
      break;
    case OrderCardPart::tagChip: editTag(order, hit.tag); break;
    case OrderCardPart::addTag: showTagMenu(order, hit.rect); break;
    case OrderCardPart::rowMenu: showRowMenu(order, hit.rect); break;
    case OrderCardPart::body: focus(order); break;
    case OrderCardPart::none: break;
  }
  return true;
}

}  // namespace ravureda

#include "moc_orders_card_menus.cpp"
