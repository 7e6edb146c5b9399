/*
 * Shows how many orders are selected and offers what can be done with them at once: print labels,
 * send to or unlink from carriers, change status, assign, dispatch, delete and send pixel events.
 * Each menu is built when its button is pressed, from the store and the holder's state at that
 * moment, and goes through popUp(), which keeps one menu open at a time. The entries read the
 * store or the selection again when they are triggered, as either may have changed since the menu
 * opened. Changes go to the holder as events or through a dialog, while label requests and carrier
 * sends run as coroutines that can outlive the bar and therefore check it after waiting.
 */
#include "quelva_ravureda/src/orders/list/views/orders_selection_bar.h"

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/orders_bulk_dialogs.h"
#include "quelva_ravureda/src/orders/list/views/orders_link_actions.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace ravureda {

namespace {

// Asked for at each use and not kept in a member, so a menu built after a language change has the
// new words.
const Translations& selectionBarTexts() { return LocaleSettings::instance().currentTranslations(); }

QToolButton* selectionBarButton(const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoRaise(true);
  button->setIconSize(QSize(20, 20));
  return button;
}

// A square of the status colour in front of its name.
QIcon selectionBarStatusIcon(const QColor& color) {
  // The circle is 12 wide in a pixmap of 14, which leaves a pixel on each side for its smoothed
  // edge. A new QPixmap holds undefined pixels, hence the transparent fill before painting.
  QPixmap swatch(14, 14);
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawEllipse(QRectF(1, 1, 12, 12));
  return QIcon(swatch);
}

// The merged label document opened once its request answers, or the
// reason it was not; only a web address is handed to the browser.
template <typename Address>
QCoro::Task<void> selectionBarOpenLabels(QPointer<QWidget> bar, UrlLauncher* launcher, QCoro::Task<Address> request) {
  // The exception is kept and reported further down, after the check that the bar still exists:
  // the catch block itself must not touch the bar.
  std::exception_ptr failure;
  QUrl address;
  try {
    // The request is a parameter by value, so it lives in the coroutine's frame until the answer
    // comes. The answer may be of any type a QUrl can be built from.
    const Address answered = co_await std::move(request);
    address = QUrl(answered);
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  // The bar may have been destroyed while the request ran; the QPointer is null then, and nothing
  // is opened or told.
  if (!bar) co_return;
  const auto& labels = selectionBarTexts().ordersView().labels();
  if (failure) {
    SnackbarContextX::showErrorSnackBar(bar, fillTextMarkers(labels.loadLabelsError(), {{u"error", errorText(failure)}}));
    co_return;
  }
  // The launcher is reached only for a web address, since the test before it ends the condition
  // otherwise. A refused address and a launcher that could not open it give the same message.
  if (!isWebAddress(address) || !launcher->open(address)) SnackbarContextX::showErrorSnackBar(bar, labels.failedToOpenLabels());
}

}  // namespace

// The bar keeps references to the holder and the launcher, so both must outlive it. The store and
// the user come as functions, asked at each use, so a switch of store needs no call here; an empty
// store function counts as no store.
OrdersSelectionBar::OrdersSelectionBar(OrdersBloc& bloc, std::function<std::optional<quelva::Store>()> store,
                                       std::function<std::optional<QString>()> signedInUserId, UrlLauncher& launcher,
                                       QWidget* parent)
    : QWidget(parent),
      bloc_(bloc),
      store_(std::move(store)),
      signedInUserId_(std::move(signedInUserId)),
      launcher_(launcher) {
  setObjectName(QStringLiteral("ordersSelectionBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  cancel_ = selectionBarButton("ordersCancelSelection", this);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("ordersSelectedCount"));
  labelButton_ = selectionBarButton("ordersLabelMenuButton", this);
  carrierButton_ = selectionBarButton("ordersCarrierMenuButton", this);
  moreButton_ = selectionBarButton("ordersMoreButton", this);
  row->addWidget(cancel_);
  row->addWidget(count_);
  row->addStretch(1);
  row->addWidget(labelButton_);
  row->addWidget(carrierButton_);
  row->addWidget(moreButton_);
  bindTheme(this, [this] {
    const ThemeRoles& roles = currentTheme().roles;
    const QColor ink = currentTheme().colorScheme.onSurface;
    cancel_->setIcon(lineIcon(LineIcon::close, ink, 20));
    labelButton_->setIcon(lineIcon(LineIcon::file, ink, 20));
    carrierButton_->setIcon(lineIcon(LineIcon::upload, roles.info, 20));
    moreButton_->setIcon(lineIcon(LineIcon::moreVertical, ink, 20));
  });
  // The tooltips do not hold the count, so render() is called as well to write it in the new
  // language.
  bindTexts(this, [this] {
    const auto& ui = selectionBarTexts().ordersView().ui();
    cancel_->setToolTip(ui.cancelSelection());
    labelButton_->setToolTip(ui.printLabels());
    carrierButton_->setToolTip(ui.sendToDelivery());
    moreButton_->setToolTip(ui.more());
    render();
  });
  // Cancelling only tells the holder to empty the selection; the bar changes nothing of its own
  // here.
  connect(cancel_, &QToolButton::clicked, this, [this] { bloc_.add(orders_event::SelectAll{false}); });
  connect(labelButton_, &QToolButton::clicked, this, &OrdersSelectionBar::showLabelMenu);
  connect(carrierButton_, &QToolButton::clicked, this, &OrdersSelectionBar::showCarrierMenu);
  connect(moreButton_, &QToolButton::clicked, this, &OrdersSelectionBar::showMoreMenu);
}

// The bar does not listen to the holder itself: the count stays as last written until render() is
// called, so it has to be called after each change of the selection.
void OrdersSelectionBar::render() {
  const qsizetype selected = bloc_.state().selected.size();
  count_->setText(fillTextMarkers(selectionBarTexts().ordersView().ui().selectedCount(),
                                  {{u"count", QString::number(selected)}}));
}

void OrdersSelectionBar::popUp(QMenu* menu, QToolButton* under) {
  // The button toggles its menu: a second press closes it.
  if (openMenu_) {
    // Which button the open menu belongs to is read before close(), because closing hands that
    // menu over to deletion.
    const bool same = openMenu_->property("ordersMenuOf").value<QObject*>() == under;
    openMenu_->close();
    if (same) return;
  }
  // A menu serves one opening and is deleted when it closes; the next press builds another from
  // the state of that time.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setProperty("ordersMenuOf", QVariant::fromValue<QObject*>(under));
  // A menu is a window of its own, and Qt does not pass a widget's layout direction on to child
  // windows, so it is set by hand.
  menu->setLayoutDirection(layoutDirection());
  openMenu_ = menu;
  // The buttons stand at the bar's end: the menu opens towards its start,
  // its end edge under the button's, so it stays inside the window.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Left to right, a button whose right edge is at 900 with a menu 220 wide opens it at 680, so
  // both end at 900. Right to left, the bar's end is on the left: the menu starts at the button's
  // left edge and grows to the right without a shift.
  QPoint at = under->mapToGlobal(rtl ? under->rect().bottomLeft() : under->rect().bottomRight());
  // The menu has not been laid out yet, so its width is taken from sizeHint() and the entries must
  // all be in it before popUp() is called.
  if (!rtl) at.rx() -= menu->sizeHint().width();
  menu->popup(at);
}

void OrdersSelectionBar::showLabelMenu() {
  const OrdersState& state = bloc_.state();
  const Translations& texts = selectionBarTexts();
  // The notice replaces the menu only when neither carrier has data in the selection. With ZR
  // Express orders alone the menu still opens with its Ecotrack entry, and printEcotrackLabels()
  // then answers that there is nothing to print.
  if (selectedWithCarrierData(state.selected, state.visible, QStringLiteral("ecotrack")).isEmpty() &&
      selectedWithCarrierData(state.selected, state.visible, QStringLiteral("zrexpress")).isEmpty()) {
    SnackbarContextX::showInfoSnackBar(this, texts.ordersView().labels().noLinkedOrdersForPrinting());
    return;
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ordersLabelMenu"));
  QAction* ecotrack = menu->addAction(lineIcon(LineIcon::file, currentTheme().roles.info, 18), texts.ordersView().ui().printLabels());
  ecotrack->setObjectName(QStringLiteral("ordersPrintEcotrackLabels"));
  connect(ecotrack, &QAction::triggered, this, &OrdersSelectionBar::printEcotrackLabels);
  const std::optional<quelva::Store> store = store_ ? store_() : std::nullopt;
  // The integration is optional and can be present but switched off, so both are tested before its
  // entry is added.
  if (store && store->integrations.zrexpress && store->integrations.zrexpress->active) {
    QAction* zr = menu->addAction(lineIcon(LineIcon::file, currentTheme().roles.info, 18), texts.ordersView().printZrExpressLabels());
    zr->setObjectName(QStringLiteral("ordersPrintZrExpressLabels"));
    connect(zr, &QAction::triggered, this, &OrdersSelectionBar::printZrexpressLabels);
  }
  popUp(menu, labelButton_);
}

// The store is checked here and not when the menu is built, so the entry can answer with a reason.
// The request needs the store's id, so a missing store or integration ends the method before the
// trackings are gathered. The coroutine's task is dropped on purpose: it runs on by itself and
// tells its own outcome.
void OrdersSelectionBar::printEcotrackLabels() {
  const Translations& texts = selectionBarTexts();
  const std::optional<quelva::Store> store = store_ ? store_() : std::nullopt;
  if (!store || !store->integrations.ecotrack) {
    SnackbarContextX::showErrorSnackBar(this, texts.ordersView().deliveryServices().ecotrackNotAvailable());
    return;
  }
  const OrdersState& state = bloc_.state();
  const QStringList trackings =
      distinctEcotrackTrackings(selectedWithCarrierData(state.selected, state.visible, QStringLiteral("ecotrack")));
  // Orders can carry Ecotrack data and still yield no tracking; no request is made for an empty
  // list.
  if (trackings.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(this, texts.ordersView().labels().noLinkedOrdersForPrinting());
    return;
  }
  (void)selectionBarOpenLabels(QPointer<QWidget>(this), &launcher_, bloc_.ecotrackLabelsUrl(store->id, trackings));
}

void OrdersSelectionBar::printZrexpressLabels() {
  const Translations& texts = selectionBarTexts();
  const OrdersState& state = bloc_.state();
  QStringList numbers;
  for (const OrderRef& order : selectedWithCarrierData(state.selected, state.visible, QStringLiteral("zrexpress"))) {
    const QString number = quelva::zrexpressTrackingNumber(*order).value_or(QString());
    // An order without a number is skipped and a repeated one is taken once, in the order of the
    // selection's list: A1, none, A1, B2 gives A1, B2.
    if (!number.isEmpty() && !numbers.contains(number)) numbers.append(number);
  }
  // The orders may be linked and still have no number, so this notice is about tracking numbers
  // and differs from that of showLabelMenu().
  if (numbers.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(this, texts.ordersView().noTrackingNumbersForPrinting());
    return;
  }
  (void)selectionBarOpenLabels(QPointer<QWidget>(this), &launcher_, bloc_.zrexpressLabelsUrl(numbers));
}

void OrdersSelectionBar::showCarrierMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ordersCarrierMenu"));
  const std::optional<quelva::Store> store = store_ ? store_() : std::nullopt;
  const Translations& texts = selectionBarTexts();
  if (store) {
    // The links of the carriers that delete their parcels in bulk:
    // Ecotrack's after its send, ZR Express's and Maystro's before theirs.
    const auto cancelEntry = [&](const QString& service, const QString& text, const char* name) {
      QAction* entry = menu->addAction(lineIcon(LineIcon::trash, currentTheme().colorScheme.error, 18), text);
      entry->setObjectName(QString::fromLatin1(name));
      // The service is copied into the handler, which runs long after this function and its
      // references are gone.
      connect(entry, &QAction::triggered, this, [this, service] { confirmCancelSelectedLinks(window(), bloc_, service); });
    };
    const auto& view = texts.ordersView();
    for (const CarrierDispatch* dispatch : carrierBulkDispatches()) {
      // A carrier that is not active for this store gets neither its send entry nor its cancel
      // entry.
      if (!dispatch->active(store->integrations)) continue;
      if (dispatch->service == u"zrexpress")
        cancelEntry(dispatch->service, view.cancelLinkZrExpressMenu(), "bulkCancelLinkZrExpress");
      if (dispatch->service == u"maystroDelivery")
        cancelEntry(dispatch->service, view.deliveryServices().cancelLinkMaystro(), "bulkCancelLinkMaystro");
      QAction* entry = menu->addAction(lineIcon(LineIcon::upload, currentTheme().roles.info, 18), dispatch->sendText(texts));
      entry->setObjectName(carrierBulkEntryName(*dispatch));
      // The handler keeps the pointer until the entry is pressed, so the dispatches must live
      // longer than the menu.
      connect(entry, &QAction::triggered, this, [this, dispatch] { sendMany(*dispatch); });
      if (dispatch->service == u"ecotrack")
        cancelEntry(dispatch->service, view.cancelLinkEcotrackMenu(), "bulkCancelLinkEcotrack");
    }
  }
  popUp(menu, carrierButton_);
}

void OrdersSelectionBar::sendMany(const CarrierDispatch& dispatch) {
  // Asked again at the press: the store may be gone since the menu was built, and then nothing is
  // sent.
  const std::optional<quelva::Store> store = store_ ? store_() : std::nullopt;
  if (!store) return;
  const OrdersState& state = bloc_.state();
  QList<quelva::Order> orders = carrierBulkOrders(dispatch, state.selected, state.visible);
  if (orders.isEmpty()) {
    // The notice is optional: a carrier without one lets the press end silently.
    if (dispatch.nothingToSend)
      SnackbarContextX::showInfoSnackBar(this, dispatch.nothingToSend(selectionBarTexts()));
    return;
  }
  CarrierDispatchContext context{window(), *store, signedInUserId_, bloc_.http(), bloc_.plainHttp()};
  // The orders were copied out above, so emptying the selection before the send does not take them
  // away. The state must not be read after this event, as it may already be the new one.
  if (dispatch.bulkClear == CarrierBulkClear::atOpen) {
    bloc_.add(orders_event::SelectAll{false});
    (void)dispatch.sendMany(std::move(context), std::move(orders));
    return;
  }
  // The selection stays until the dialog is done (the merchant sees what
  // goes), then empties, while the screen is still there.
  [](QPointer<OrdersSelectionBar> self, QPointer<OrdersBloc> bloc, CarrierSendMany send, CarrierDispatchContext context,
     QList<quelva::Order> orders) -> QCoro::Task<void> {
    // All that the coroutine needs comes in as parameters, which are kept in its frame. Captures
    // would belong to the lambda object, which is gone at the end of the statement while the send
    // still waits.
    co_await send(std::move(context), std::move(orders));
    // The screen or the holder may have been destroyed during the wait, so each is checked before
    // the selection is emptied.
    if (self && bloc) bloc->add(orders_event::SelectAll{false});
  }(QPointer<OrdersSelectionBar>(this), QPointer<OrdersBloc>(&bloc_), dispatch.sendMany, std::move(context),
    std::move(orders));
}

void OrdersSelectionBar::showMoreMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ordersMoreMenu"));
  const Translations& texts = selectionBarTexts();
  // The status entries sit in a submenu. Its own action is named too, apart from the menu, so that
  // either can be found by name.
  QMenu* statuses = menu->addMenu(texts.ordersView().ui().changeStatus());
  statuses->setObjectName(QStringLiteral("ordersChangeStatusMenu"));
  statuses->menuAction()->setObjectName(QStringLiteral("ordersChangeStatus"));
  using S = quelva::OrderStatus;
  for (const S status : {S::draft, S::pending, S::review, S::accepted, S::processing, S::completed, S::cancelled}) {
    QAction* entry = statuses->addAction(selectionBarStatusIcon(ordersScreenStatusColor(status)), orderStatusText(status, texts));
    entry->setObjectName(QStringLiteral("ordersStatusTo_") + quelva::enumText(status));
    // The status travels as an int, and confirmStatus() casts it back, so only values of
    // OrderStatus may be passed.
    connect(entry, &QAction::triggered, this, [this, status] { confirmStatus(static_cast<int>(status)); });
  }
  const auto& bulk = texts.ordersView().bulkActions();
  // The number is fixed in the entries' texts at this moment; the dialogs get the holder itself
  // and not this number.
  const QString count = QString::number(bloc_.state().selected.size());
  const QColor ink = currentTheme().colorScheme.onSurface;
  QAction* assign = menu->addAction(lineIcon(LineIcon::edit, ink, 18),
                                    fillTextMarkers(bulk.assignOrdersToMember(), {{u"count", count}}));
  assign->setObjectName(QStringLiteral("ordersAssignSelected"));
  // The store is asked for when the entry is pressed, not when the menu is built.
  connect(assign, &QAction::triggered, this, [this] { showAssignDialog(window(), bloc_, store_ ? store_() : std::nullopt); });
  QAction* dispatch = menu->addAction(lineIcon(LineIcon::upload, ink, 18),
                                      fillTextMarkers(bulk.dispatchOrders(), {{u"count", count}}));
  dispatch->setObjectName(QStringLiteral("ordersDispatchSelected"));
  connect(dispatch, &QAction::triggered, this, [this] { showDispatchDialog(window(), bloc_, store_ ? store_() : std::nullopt); });
  QAction* remove = menu->addAction(lineIcon(LineIcon::trash, currentTheme().colorScheme.error, 18),
                                    texts.ordersView().ui().deleteSelected());
  remove->setObjectName(QStringLiteral("ordersDeleteSelected"));
  connect(remove, &QAction::triggered, this, [this] { confirmDeleteSelected(window(), bloc_); });
  // Added before popUp(), which measures the finished menu to place it.
  addPixelMenus(*menu);
  popUp(menu, moreButton_);
}

// Each pixel platform is tested by itself, so the menu gains no submenu, one or both. Without a
// store it is left as it was.
void OrdersSelectionBar::addPixelMenus(QMenu& menu) {
  const std::optional<quelva::Store> store = store_ ? store_() : std::nullopt;
  if (!store) return;
  const auto& view = selectionBarTexts().ordersView();
  const auto& integrations = store->integrations;
  // Only a switched-on pixel integration with a pixel gets its events.
  if (integrations.metaPixel && integrations.metaPixel->active && !integrations.metaPixel->pixels.isEmpty()) {
    QMenu* meta = menu.addMenu(view.ui().sendMetaPixelEvents());
    meta->menuAction()->setObjectName(QStringLiteral("ordersMetaPixelEvents"));
    using E = quelva::SendEventToMetaPixelActionEvents;
    for (const E event : {E::purchase, E::lead, E::viewContent, E::addToCart, E::initiateCheckout}) {
      QAction* entry = meta->addAction(metaPixelEventName(event));
      entry->setObjectName(QStringLiteral("ordersMetaPixel_") + quelva::enumText(event));
      connect(entry, &QAction::triggered, this, [this, event] {
        // The flag tells which platform's enum the number belongs to: true for Meta, false for
        // TikTok. The two enums are separate types, so flag and number must be changed together.
        confirmPixelEvents(window(), bloc_, store_ ? store_() : std::nullopt, true, static_cast<int>(event));
      });
    }
  }
  if (integrations.tiktokPixel && integrations.tiktokPixel->active && !integrations.tiktokPixel->pixels.isEmpty()) {
    QMenu* tiktok = menu.addMenu(view.sendTiktokPixelEvent());
    tiktok->menuAction()->setObjectName(QStringLiteral("ordersTiktokPixelEvents"));
    using E = quelva::SendEventToTiktokPixelActionEvents;
    // This list is TikTok's own and longer than Meta's: it has nine events against five. A new
    // event needs a line here to be offered.
    for (const E event : {E::purchase, E::placeAnOrder, E::viewContent, E::addToWishlist, E::search, E::addPaymentInfo,
                          E::addToCart, E::initiateCheckout, E::completeRegistration}) {
      QAction* entry = tiktok->addAction(tiktokPixelEventName(event));
      entry->setObjectName(QStringLiteral("ordersTiktokPixel_") + quelva::enumText(event));
      connect(entry, &QAction::triggered, this, [this, event] {
        confirmPixelEvents(window(), bloc_, store_ ? store_() : std::nullopt, false, static_cast<int>(event));
      });
    }
  }
}

// The title counts the orders selected when the dialog opens, whereas the change itself is an
// event without a list of orders, which the holder applies to its own selection.
void OrdersSelectionBar::confirmStatus(int value) {
  const auto status = static_cast<quelva::OrderStatus>(value);
  const Translations& texts = selectionBarTexts();
  FormDialog::Options options;
  options.form.title = fillTextMarkers(texts.ordersView().ui().changeStatusForOrders(),
                                       {{u"count", QString::number(bloc_.state().selected.size())}});
  const QString question = texts.ordersView().ui().changeStatusQuestion(orderStatusText(status, texts));
  // The question is worded here and copied in, so the builder depends on neither the bar nor the
  // texts when the form calls it.
  options.form.builder = [question](FormKey&) -> QWidget* {
    auto* body = new QLabel(question);
    body->setObjectName(QStringLiteral("ordersChangeStatusQuestion"));
    body->setWordWrap(true);
    return body;
  };
  options.form.submitLabel = texts.ordersView().change();
  // The dialog hangs from the window and not from the bar, so it may still be open when the holder
  // is gone; submitting then changes nothing.
  QPointer<OrdersBloc> bloc(&bloc_);
  // The holder changes the orders one after another and tells the outcome.
  options.form.onSubmit = [bloc, status]() -> QCoro::Task<QVariant> {
    // The event is only handed over: the task ends at once with an empty value, so the dialog does
    // not wait for the orders to change.
    if (bloc) bloc->add(orders_event::ChangeSelectedStatus{status});
    co_return QVariant();
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("ordersChangeStatusDialog"));
}

}  // namespace ravureda

#include "moc_orders_selection_bar.cpp"
