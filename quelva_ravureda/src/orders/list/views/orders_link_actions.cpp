/*
 * Builds the menu entries of a linked order, runs the confirmations that cancel links, and words
 * the notices that come back. A cancel entry opens a dialog whose submit notes the serial of the
 * holder's last notice, sends the event, and waits in awaitOrdersNotice for a newer notice of the
 * expected kinds. The label entries run a coroutine that asks the holder for an address and opens
 * it. Work that outlasts a click holds the context and the holder by QPointer and checks them
 * again before use.
 */
#include "quelva_ravureda/src/orders/list/views/orders_link_actions.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/orders/actions/order_menu_card.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <coroutine>

namespace ravureda {

namespace {

namespace link_names = quelva::carrier_names;
using LinkKind = OrdersNotice::Kind;

const Translations& linkTexts() { return LocaleSettings::instance().currentTranslations(); }

// The carrier's name as the merchant reads it in the bulk messages.
QString linkCarrierName(const QString& service) {
  if (service == QLatin1String(link_names::kZrexpress)) return QStringLiteral("ZR Express");
  if (service == QLatin1String(link_names::kMaystro)) return QStringLiteral("Maystro");
  // Any other service reads as Ecotrack, so a further carrier offered in the selection bar needs
  // its own line above.
  return QStringLiteral("Ecotrack");
}

struct LinkDialogTexts {
  QString title;
  QString body;
  // Empty: the form's own "Save".
  QString submit;
};

LinkDialogTexts linkDialogTexts(const QString& service) {
  const auto& view = linkTexts().ordersView();
  const auto& carriers = view.deliveryServices();
  if (service == QLatin1String(link_names::kYalidine))
    return {view.cancelLinkYalidine(), carriers.confirmCancelLink(), carriers.cancelSending()};
  if (service == QLatin1String(link_names::kEcotrack))
    return {view.cancelLinkEcotrack(), carriers.cancelLinkDeletesFromEcotrack(), carriers.cancelSending()};
  if (service == QLatin1String(link_names::kZrexpress))
    return {view.cancelLinkZrExpress(), carriers.cancelLinkDeletesFromZrExpress(), carriers.cancelSending()};
  if (service == QLatin1String(link_names::kMaystro))
    return {carriers.cancelLinkMaystro(), carriers.cancelLinkRemovesFromMaystro(), carriers.cancelSending()};
  if (service == QLatin1String(link_names::kProcolis))
    return {view.cancelLinkProcolis(), carriers.confirmCancelLink(), carriers.cancelSending()};
  // The empty last member leaves this dialog with the form's own submit label; confirmCancelLink
  // then sets no icon on the button either.
  if (service == QLatin1String(link_names::kNoest)) return {view.cancelLinkNoest(), carriers.cancelLinkDeletesFromNoest(), {}};
  // Taken for "ecomanager", which orderLinkEntries passes as the service, and for any name not
  // matched above.
  return {carriers.cancelEcomanagerLink(), carriers.ecomanagerLinkDataRemoved(), carriers.cancelLink()};
}

// Opens a web address from data; anything else is not handed on.
bool linkOpenWeb(UrlLauncher& launcher, const QUrl& url) { return isWebAddress(url) && launcher.open(url); }

// Takes the order and the service by value because the click handler returns while the request is
// still under way. The launcher is a plain pointer and has to outlive that request.
QCoro::Task<void> linkPrintLabel(QPointer<QWidget> context, QPointer<OrdersBloc> bloc, UrlLauncher* launcher,
                                 quelva::Order order, QString service) {
  const auto& labels = linkTexts().ordersView().labels();
  QString tracking;
  // Ecotrack's label is asked for with an empty tracking number; the other two stop with a message
  // when the order has none yet.
  if (service != QLatin1String(link_names::kEcotrack)) {
    tracking = (service == QLatin1String(link_names::kZrexpress) ? quelva::zrexpressTrackingNumber(order)
                                                                 : quelva::maystroTrackingNumber(order))
                   .value_or(QString());
    if (tracking.isEmpty()) {
      SnackbarContextX::showErrorSnackBar(context, service == QLatin1String(link_names::kZrexpress)
                                                       ? labels.noTrackingNumberYet()
                                                       : labels.noMaystroTrackingNumberYet());
      co_return;
    }
  }
  SnackbarContextX::showSuccessSnackBar(context, linkTexts().ordersView().loadingLabel());
  std::exception_ptr failure;
  QUrl address;
  try {
    if (!bloc) co_return;
    auto request = bloc->carrierLabelUrl(order, service, tracking);
    address = co_await std::move(request);
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  // With the context gone there is nowhere to report to, and the label is not opened either.
  if (!context) co_return;
  // The texts are looked up again rather than kept across the wait, during which the interface's
  // language can change.
  const auto& after = linkTexts().ordersView().labels();
  if (failure) {
    SnackbarContextX::showErrorSnackBar(context, fillTextMarkers(after.loadLabelError(), {{u"error", errorText(failure)}}));
  } else if (address.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(context, after.failedToCreateLabel());
  } else if (!linkOpenWeb(*launcher, address)) {
    SnackbarContextX::showErrorSnackBar(context, after.failedToOpenLabel());
  }
}

}  // namespace

// Waits for the holder's notice: every state is looked at as the holder
// emits it, so a notice followed at once by another is not missed, and the
// waiting coroutine goes on in a later turn of the event loop, never inside
// the holder's emission. The holder's end wakes it with no notice. (Not in
// an anonymous namespace: the waiting coroutine's frame, a type with linkage,
// holds it.)
struct OrdersNoticeAwaiter {
  // Lives in the frame of the waiting coroutine, and the connections made in await_suspend point
  // back to it, so it must stay at one address until it is resumed.
  QPointer<OrdersBloc> bloc;
  quint64 after = 0;
  QList<OrdersNotice::Kind> kinds;
  std::optional<OrdersNotice> found;
  QMetaObject::Connection changed;
  QMetaObject::Connection ended;

  [[nodiscard]] bool matches() {
    // A holder that is gone counts as a match with nothing found, which await_resume turns into a
    // default notice.
    if (!bloc) return true;
    const OrdersNotice& notice = bloc->state().notice;
    // With `after` at 7, a notice of serial 7 is the old one and is passed over; serial 8 counts
    // if its kind is among those asked for.
    if (notice.serial <= after || !kinds.contains(notice.kind)) return false;
    // Copied at once, because the holder's state may carry another notice by the time the
    // coroutine goes on.
    found = notice;
    return true;
  }
  // Looks at the present state first, so an outcome that arrived between the event and the wait is
  // taken without suspending.
  bool await_ready() { return matches(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    const auto wake = [this, waiting] {
      // Both connections go before the resume is queued: a second matching state, or the holder's
      // end, would otherwise resume the same coroutine twice.
      QObject::disconnect(changed);
      QObject::disconnect(ended);
      // The timer has no context object, so it still fires when the holder is the one being
      // destroyed. It captures the handle alone.
      QTimer::singleShot(0, [waiting] { waiting.resume(); });
    };
    changed = QObject::connect(bloc.data(), &OrdersBloc::stateChanged, bloc.data(), [this, wake] {
      if (matches()) wake();
    });
    ended = QObject::connect(bloc.data(), &QObject::destroyed, [wake] { wake(); });
  }
  OrdersNotice await_resume() { return found.value_or(OrdersNotice{}); }
};

QCoro::Task<OrdersNotice> awaitOrdersNotice(QPointer<OrdersBloc> bloc, quint64 after, QList<OrdersNotice::Kind> kinds) {
  // A named local keeps the awaiter in this coroutine's frame for the whole wait.
  OrdersNoticeAwaiter waiter{bloc, after, std::move(kinds), std::nullopt, {}, {}};
  OrdersNotice notice = co_await waiter;
  co_return notice;
}

FormDialog* ordersConfirmDialog(QWidget* context, const QString& name, const QString& title, const QString& body,
                                const QString& submitLabel, std::function<QCoro::Task<QVariant>()> submit) {
  FormDialog::Options options;
  options.form.title = title;
  options.form.builder = [body](FormKey&) -> QWidget* {
    auto* text = new QLabel(body);
    text->setObjectName(QStringLiteral("ordersConfirmBody"));
    // Plain text shows any markup characters in the body as they are.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    return text;
  };
  if (!submitLabel.isEmpty()) options.form.submitLabel = submitLabel;
  options.form.onSubmit = std::move(submit);
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(name);
  return dialog;
}

bool orderIsLinked(const quelva::Order& order) {
  // Either key is enough. An order can hold both, and orderLinkEntries then lists the carrier's
  // entries before Ecomanager's.
  return !order.metadata.value(QStringLiteral("delivery")).isNull() ||
         !order.metadata.value(QStringLiteral("ecomanager")).isNull();
}

QList<QWidget*> orderLinkEntries(const quelva::Order& order, const OrderLinkEntryInputs& inputs) {
  const auto& view = linkTexts().ordersView();
  const QColor info = currentTheme().roles.info;
  const QPointer<QWidget> context(inputs.context);
  const QPointer<OrdersBloc> bloc(inputs.bloc);
  // Held as a plain pointer by the click handlers, which dereference it: it must be set and
  // outlive the entries. The store, in contrast, is read only while the entries are built.
  UrlLauncher* launcher = inputs.launcher;
  QList<QWidget*> entries;
  const auto add = [&](const char* name, LineIcon icon, const QColor& color, const QString& text,
                       std::function<void()> run) {
    // A line of the row menu, its icon at the start as every entry's.
    auto* entry = new OrderMenuLine(lineIcon(icon, color, 18), text);
    entry->setObjectName(QString::fromLatin1(name));
    // The menu closes first, and the action then runs only if the context is still there. The
    // handler owns copies of both functions, as `inputs` is gone by the time of the click.
    QObject::connect(entry, &QPushButton::clicked, entry, [close = inputs.closeMenu, run, context] {
      if (close) close();
      if (context) run();
    });
    entries << entry;
  };
  const auto label = [&](const char* name, const QString& text, const QString& service) {
    add(name, LineIcon::file, info, text, [context, bloc, launcher, order, service] {
      (void)linkPrintLabel(context, bloc, launcher, order, service);
    });
  };
  // The entry is added even when the address is empty or unusable; a click then closes the menu
  // and opens nothing, without a message.
  const auto open = [&](const char* name, const QString& text, const QUrl& address) {
    add(name, LineIcon::upload, info, text, [launcher, address] { (void)linkOpenWeb(*launcher, address); });
  };
  const auto cancel = [&](const char* name, const QString& text, const QString& service) {
    add(name, LineIcon::trash, currentTheme().colorScheme.error, text, [context, bloc, order, service] {
      if (bloc) confirmCancelLink(context, *bloc, order, service);
    });
  };
  const quelva::Store* store = inputs.store;
  const QString service = quelva::deliveryData(order)
                              ? quelva::deliveryData(order)->value(QStringLiteral("service")).toString()
                              : QString();
  if (service == QLatin1String(link_names::kYalidine)) {
    // The ticket's address is read from the order itself, so this label needs no request and no
    // coroutine.
    const QUrl ticket(quelva::yalidineTicket(order).value_or(QString()));
    open("printLabelYalidine", view.printLabelYalidine(), ticket);
    cancel("cancelLinkYalidine", view.cancelLinkYalidineMenu(), service);
  } else if (service == QLatin1String(link_names::kEcotrack)) {
    label("printLabelEcotrack", view.printLabelEcotrack(), service);
    // Without the store or its Ecotrack settings the base is empty, and the address is just
    // "/validation/orders": it has no scheme or host, so linkOpenWeb does not hand it on.
    const QString base = store && store->integrations.ecotrack ? store->integrations.ecotrack->baseUrl : QString();
    open("openEcotrack", view.openEcotrack(), QUrl(base + QStringLiteral("/validation/orders")));
    // Built without `add` because its action takes the order and comes from the caller; it runs
    // whether or not the context is still there.
    auto* risk = new OrderMenuLine(lineIcon(LineIcon::infoOutline, currentTheme().roles.warning, 18),
                                   view.returnRisk().returnRisk());
    risk->setObjectName(QStringLiteral("returnRisk"));
    QObject::connect(risk, &QPushButton::clicked, risk, [close = inputs.closeMenu, run = inputs.returnRisk, order] {
      if (close) close();
      if (run) run(order);
    });
    entries << risk;
    cancel("cancelLinkEcotrack", view.cancelLinkEcotrackMenu(), service);
  } else if (service == QLatin1String(link_names::kZrexpress) && quelva::zrexpressParcelId(order).value_or(QString()).size()) {
    // Needs a parcel id: a ZR Express order without one matches no later branch and gets no
    // carrier entries. The tracking number is a separate value, so linkPrintLabel can still find
    // it missing.
    label("printLabelZrExpress", view.printLabelZrExpress(), service);
    cancel("cancelLinkZrExpress", view.cancelLinkZrExpressMenu(), service);
  } else if (service == QLatin1String(link_names::kMaystro) &&
             quelva::maystroDeliveryOrderId(order).value_or(QString()).size()) {
    label("printLabelMaystro", view.printLabelMaystro(), service);
    cancel("cancelLinkMaystro", view.deliveryServices().cancelLinkMaystro(), service);
  } else if (service == QLatin1String(link_names::kProcolis)) {
    cancel("cancelLinkProcolis", view.cancelLinkProcolisMenu(), service);
  } else if (service == QLatin1String(link_names::kNoest)) {
    // Noest's label address is made without a request; without the
    // store's Noest settings or a tracking it opens nothing.
    const QUrl noestLabel = store && bloc ? bloc->noestLabelUrl(order, *store) : QUrl();
    open("printLabelNoest", view.printLabelNoest(), noestLabel);
    open("openNoest", view.openNoest(), noestValidationPage());
    cancel("cancelLinkNoest", view.cancelLinkNoestMenu(), service);
  }
  // Not part of the chain above, since an order can be linked to a carrier and to Ecomanager at
  // once.
  if (quelva::ecomanagerData(order)) {
    const QString base = store && store->integrations.ecomanager ? store->integrations.ecomanager->baseUrl : QString();
    open("openEcomanager", view.deliveryServices().openEcomanager(), QUrl(base + QStringLiteral("/orders")));
    cancel("cancelEcomanagerLink", view.deliveryServices().cancelEcomanagerLink(), QStringLiteral("ecomanager"));
  }
  return entries;
}

FormDialog* confirmCancelLink(QWidget* context, OrdersBloc& bloc, const quelva::Order& order, const QString& service) {
  const LinkDialogTexts texts = linkDialogTexts(service);
  QPointer<OrdersBloc> holder(&bloc);
  const OrderRef shared = shareOrder(order);
  FormDialog* dialog = ordersConfirmDialog(
      context, QStringLiteral("ordersCancelLinkDialog"), texts.title, texts.body, texts.submit,
      [holder, shared, service]() -> QCoro::Task<QVariant> {
        if (!holder) co_return QVariant();
        // Read before the event is sent. Read afterwards, it could already be the serial of the
        // outcome, and the wait would pass over the very notice it is for.
        const quint64 before = holder->state().notice.serial;
        holder->add(orders_event::CancelLink{shared, service});
        const QList<LinkKind> kinds{LinkKind::linkCancelled, LinkKind::linkCancelFailed};
        const OrdersNotice notice = co_await awaitOrdersNotice(holder, before, kinds);
        // The holder's own report closes the dialog; the rest stays in it.
        if (notice.kind == LinkKind::linkCancelFailed && notice.escapes) std::rethrow_exception(notice.error);
        // Reached on success, on a failure the holder reports itself, and when the holder is gone.
        // A failure with `escapes` set has been thrown to the form instead, and linkNoticeText
        // gives no text for it, so it is not told twice.
        co_return QVariant();
      });
  if (!texts.submit.isEmpty())
    dialog->shell().submitButton()->setIcon(lineIcon(LineIcon::trash, currentTheme().colorScheme.onError, 18));
  return dialog;
}

QString linkedOrdersCountText(qsizetype count) {
  // The count goes in twice: as a number to choose the plural form, and as the text put into it.
  return countedText(LocaleSettings::instance().currentLocale(),
                     linkTexts().ordersView().deliveryServices().linkedOrdersCount(), count, QString::number(count));
}

FormDialog* confirmCancelSelectedLinks(QWidget* context, OrdersBloc& bloc, const QString& service) {
  const OrdersState& state = bloc.state();
  // Counts the selected orders that hold this carrier's data, not the whole selection: with 5
  // selected and 3 of them linked, the body speaks of 3.
  const qsizetype linked = selectedWithCarrierData(state.selected, state.visible, service).size();
  const auto& carriers = linkTexts().ordersView().deliveryServices();
  if (linked == 0) {
    SnackbarContextX::showInfoSnackBar(context, carriers.noSelectedLinkedTo(linkCarrierName(service)));
    // Callers have to expect null here: no dialog was made.
    return nullptr;
  }
  const LinkDialogTexts texts = linkDialogTexts(service);
  const QString body = texts.body + QStringLiteral("\n\n") + linkedOrdersCountText(linked);
  QPointer<OrdersBloc> holder(&bloc);
  FormDialog* dialog = ordersConfirmDialog(
      context, QStringLiteral("ordersCancelSelectedLinksDialog"), texts.title, body, texts.submit,
      [holder, service]() -> QCoro::Task<QVariant> {
        if (!holder) co_return QVariant();
        const quint64 before = holder->state().notice.serial;
        // The event names just the carrier, not the orders counted above; the number in the body
        // is that of the moment the dialog was made.
        holder->add(orders_event::CancelSelectedLinks{service});
        const QList<LinkKind> kinds{LinkKind::selectedLinksCancelled, LinkKind::selectedLinksCancelFailed};
        (void)co_await awaitOrdersNotice(holder, before, kinds);
        // Both outcomes end the submit normally, a failure included; its message comes from
        // linkNoticeText.
        co_return QVariant();
      });
  dialog->shell().submitButton()->setIcon(lineIcon(LineIcon::trash, currentTheme().colorScheme.onError, 18));
  return dialog;
}

QString linkNoticeText(const OrdersNotice& notice, bool* isError) {
  const auto& carriers = linkTexts().ordersView().deliveryServices();
  *isError = false;
  const QString service = notice.service;
  switch (notice.kind) {
    case LinkKind::linkCancelled:
      if (service == QLatin1String(link_names::kZrexpress)) return carriers.zrExpressLinkCancelled();
      if (service == QLatin1String(link_names::kMaystro)) return carriers.maystroLinkCancelled();
      if (service == QLatin1String(link_names::kNoest)) return carriers.noestLinkCancelled();
      if (service == u"ecomanager") return carriers.ecomanagerLinkCancelled();
      // Yalidine, Ecotrack and Procolis share this general text.
      return carriers.linkCancelled();
    case LinkKind::linkCancelFailed: {
      // The dialog already shows this failure, so the text is empty and isError stays false.
      if (notice.escapes) return {};
      *isError = true;
      if (service == u"ecomanager")
        return fillTextMarkers(carriers.cancelLinkError(), {{u"error", errorText(notice.error)}});
      if (service == QLatin1String(link_names::kNoest)) {
        const auto& noest = linkTexts().app().orders().dialogs().noest();
        try {
          // Rethrown only to sort the failure by type: validation messages are joined with commas
          // after the error title, an HTTP error gives its own message or the unknown-error text,
          // and anything else falls through to errorText below.
          std::rethrow_exception(notice.error);
        } catch (const quelva::QuelvaValidationException& validation) {
          return noest.error() + QStringLiteral(": ") + validation.messages().join(QStringLiteral(", "));
        } catch (const quelva::HttpError& http) {
          const QString message = http.message().value_or(QString());
          return message.isEmpty() ? noest.unknownError() : message;
        } catch (...) {
        }
      }
      return errorText(notice.error);
    }
    case LinkKind::selectedLinksCancelled:
      // One failed order is enough to make the notice an error: a count of 3 with 2 failed gives
      // the partial text with 3 and 2, while 3 with none failed gives the plain text with 3.
      if (notice.failed > 0) {
        *isError = true;
        return fillTextMarkers(carriers.linkCancelledPartially(), {{u"successCount", QString::number(notice.count)},
                                                                   {u"failCount", QString::number(notice.failed)}});
      }
      return fillTextMarkers(carriers.linkCancelledForOrders(), {{u"count", QString::number(notice.count)}});
    case LinkKind::selectedLinksCancelFailed: *isError = true; return errorText(notice.error);
    // Notices of other kinds are not about links and get an empty text.
    default: return {};
  }
}

}  // namespace ravureda
