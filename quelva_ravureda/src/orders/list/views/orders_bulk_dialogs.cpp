/*
 * Builds the dialogs that delete, assign, dispatch or send pixel events for the selected orders,
 * or assign a single one, and words their outcomes. Each dialog function returns null when it has
 * nothing to act on, so callers must expect that. Where there is a choice to make, the dialog's
 * controls write it into a shared value that the submit handler reads at the press. The handler
 * adds an event to the holder through bulkSubmit and waits for a notice of the listed kinds. A
 * failed deletion is thrown back into its dialog; bulkNoticeText words the other outcomes.
 */
#include "quelva_ravureda/src/orders/list/views/orders_bulk_dialogs.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_dispatcher.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/orders_link_actions.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

using BulkKind = OrdersNotice::Kind;

const Translations& bulkTexts() { return LocaleSettings::instance().currentTranslations(); }

// Digits without the locale's grouping: 1200 gives "1200".
QString bulkCount(qsizetype count) { return QString::number(count); }

// Sends `event` and waits for the holder's notice of `kinds`; a failure of
// `keep` is thrown into the dialog, any other outcome closes it.
template <typename Event>
FormShell::Submit bulkSubmit(QPointer<OrdersBloc> bloc, Event event, QList<BulkKind> kinds,
                             std::optional<BulkKind> keep = std::nullopt) {
  // The captures live in this closure, not in the coroutine's frame, so the closure must outlive
  // the task it returns. showAssignDialog and showDispatchDialog hold it in a local for the length
  // of the await.
  return [bloc, event, kinds, keep]() -> QCoro::Task<QVariant> {
    // The holder may be gone by the press; the submit then ends normally with nothing sent.
    if (!bloc) co_return QVariant();
    // Read before the event is added: an action that finishes at once could otherwise have raised
    // the serial already, and the wait would start from its own notice and miss it.
    const quint64 before = bloc->state().notice.serial;
    bloc->add(event);
    const OrdersNotice notice = co_await awaitOrdersNotice(bloc, before, kinds);
    // rethrow_exception needs a non-null pointer, so a notice that carries no error ends the
    // submit normally.
    if (keep && notice.kind == *keep && notice.error) std::rethrow_exception(notice.error);
    co_return QVariant();
  };
}

// The side is worked out here from the application's direction; AlignAbsolute stops Qt from
// mirroring it a second time, which would put the right-to-left case back on the left.
QLabel* bulkGreyLine(const QString& text, QWidget* parent) {
  auto* line = new QLabel(text, parent);
  line->setTextFormat(Qt::PlainText);
  // A Latin word (a role's name) would otherwise stand at the left of a
  // right-to-left dialog.
  line->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                     (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
  QFont font = line->font();
  font.setPixelSize(12);
  line->setFont(font);
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, currentTheme().colorScheme.onSurfaceVariant);
  line->setPalette(palette);
  return line;
}

// A dialog's body: a column led by the wrapped `text`; the caller adds the rest.
QWidget* bulkBody(const QString& text, QVBoxLayout** column) {
  auto* body = new QWidget;
  *column = new QVBoxLayout(body);
  (*column)->setContentsMargins(0, 0, 0, 0);
  auto* lead = new QLabel(text, body);
  lead->setWordWrap(true);
  (*column)->addWidget(lead);
  return body;
}

}  // namespace

FormDialog* confirmDeleteSelected(QWidget* context, OrdersBloc& bloc) {
  const auto& bulk = bulkTexts().ordersView().bulkActions();
  const qsizetype count = bloc.state().selected.size();
  if (count == 0) return nullptr;
  // The failure kind is passed twice: in the list it ends the wait, and as `keep` it makes
  // bulkSubmit rethrow the error into the dialog. Without the second, a failed deletion would
  // close the dialog like a success.
  FormDialog* dialog = ordersConfirmDialog(
      context, QStringLiteral("ordersDeleteSelectedDialog"),
      fillTextMarkers(bulk.deleteOrders(), {{u"count", bulkCount(count)}}), bulk.deleteSelectedConfirm(),
      bulkTexts().ordersView().delete_(),
      bulkSubmit(QPointer<OrdersBloc>(&bloc), orders_event::DeleteSelected{},
                 {BulkKind::selectedDeleted, BulkKind::selectedDeleteFailed}, BulkKind::selectedDeleteFailed));
  dialog->shell().submitButton()->setIcon(lineIcon(LineIcon::trash, currentTheme().colorScheme.onError, 18));
  return dialog;
}

FormDialog* showAssignDialog(QWidget* context, OrdersBloc& bloc, const std::optional<quelva::Store>& store,
                             OrderRef order) {
  const auto& bulk = bulkTexts().ordersView().bulkActions();
  if (!store || store->members.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(context, bulk.noMembersInStore());
    return nullptr;
  }
  const qsizetype count = bloc.state().selected.size();
  // A given `order` makes the selection irrelevant: with nothing selected the single assignment
  // still opens, the bulk one does not.
  if (!order && count == 0) return nullptr;
  // The chosen member, the first of the map's order at the start.
  auto chosen = std::make_shared<QString>(store->members.cbegin()->userId);
  const QList<quelva::StoreMember> members = store->members.values();
  FormDialog::Options options;
  options.form.title = order ? bulk.assignOrderToMember()
                             : fillTextMarkers(bulk.assignOrdersToMember(), {{u"count", bulkCount(count)}});
  const QString question = order ? bulk.selectMemberForOrder() : bulk.selectMemberForOrders();
  // The builder and onSubmit share `chosen`: the radio buttons write it, the submit reads it. It
  // lives as long as either closure or a row holds it.
  options.form.builder = [question, members, chosen](FormKey&) -> QWidget* {
    QVBoxLayout* column = nullptr;
    QWidget* body = bulkBody(question, &column);
    auto* group = new QButtonGroup(body);
    for (const quelva::StoreMember& member : members) {
      auto* entry = new QRadioButton(isolatedText(member.name), body);
      entry->setObjectName(QStringLiteral("ordersAssignMember_") + member.userId);
      entry->setChecked(member.userId == *chosen);
      group->addButton(entry);
      // toggled fires for the button switched off as well as for the one switched on. Going from A
      // to B, A's `false` is ignored and B's `true` stores B's id, whichever comes first.
      QObject::connect(entry, &QRadioButton::toggled, entry, [chosen, id = member.userId](bool on) {
        if (on) *chosen = id;
      });
      column->addWidget(entry);
      // The role under the name, past the radio mark on the reading side.
      auto* roleRow = new QHBoxLayout;
      roleRow->addSpacing(24);
      roleRow->addWidget(bulkGreyLine(quelva::enumText(member.role), body), 1);
      column->addLayout(roleRow);
    }
    return body;
  };
  options.form.submitLabel = bulkTexts().ordersView().ui().swipeActions().assign();
  QPointer<OrdersBloc> holder(&bloc);
  // No `keep` is passed on either path, so a failed assignment closes the dialog too and its error
  // is told through bulkNoticeText.
  options.form.onSubmit = [holder, chosen, order]() -> QCoro::Task<QVariant> {
    if (!holder || chosen->isEmpty()) co_return QVariant();
    const QString memberId = *chosen;
    // The order picks both the event and the pair of kinds to wait for. The two have to match,
    // since waiting for kinds that the event never yields would leave the dialog busy.
    if (order) {
      auto single = bulkSubmit(holder, orders_event::AssignOrder{order, memberId},
                               {BulkKind::orderAssigned, BulkKind::orderAssignFailed});
      QVariant value = co_await single();
      co_return value;
    }
    auto many = bulkSubmit(holder, orders_event::AssignSelected{memberId},
                           {BulkKind::selectedAssigned, BulkKind::selectedAssignFailed});
    QVariant value = co_await many();
    co_return value;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("ordersAssignDialog"));
  return dialog;
}

// The positions are a contract with showDispatchDialog, whose labels follow the same order and
// whose list index picks the strategy.
QList<quelva::OrdersDispatchStrategy> dispatchStrategyOptions(const quelva::Store& store) {
  // Empty both without a dispatcher and with a dispatcher that has no strategy set.
  const std::optional<quelva::OrdersDispatchStrategy> configured =
      store.integrations.dispatcher ? store.integrations.dispatcher->strategy : std::nullopt;
  // The type of `plain` is the kind looked for. With a configured round robin, the three calls
  // give a plain weighted random, the configured round robin and a plain priority. The return type
  // is spelled out because the two returns have different types.
  const auto configuredOr = [&](auto plain) -> quelva::OrdersDispatchStrategy {
    using Kind = decltype(plain);
    if (configured && std::holds_alternative<Kind>(*configured)) return *configured;
    return plain;
  };
  return {quelva::OrdersDispatchStrategyRandom{}, configuredOr(quelva::OrdersDispatchStrategyWeightedRandom{}),
          configuredOr(quelva::OrdersDispatchStrategyRoundRobin{}), configuredOr(quelva::OrdersDispatchStrategyPriority{})};
}

// The owner is left out by the map's key, whatever the role: with owner A and member B both
// confermer and C in another role, the count is 1.
qsizetype storeConfirmerCount(const quelva::Store& store) {
  qsizetype count = 0;
  for (auto it = store.members.cbegin(); it != store.members.cend(); ++it)
    if (it.key() != store.userId && it->role == quelva::StoreMemberRole::confermer) ++count;
  return count;
}

// The checks run from silent to spoken: without a store or a selection nothing is said, and the
// message about missing confirmers comes only when there were orders to dispatch.
FormDialog* showDispatchDialog(QWidget* context, OrdersBloc& bloc, const std::optional<quelva::Store>& store) {
  if (!store) return nullptr;
  const qsizetype count = bloc.state().selected.size();
  if (count == 0) return nullptr;
  const Translations& texts = bulkTexts();
  if (storeConfirmerCount(*store) == 0) {
    SnackbarContextX::showErrorSnackBar(context, texts.dispatcher().params().noConfirmers());
    return nullptr;
  }
  const auto& bulk = texts.ordersView().bulkActions();
  const auto& names = texts.dispatcher().panel().strategies();
  const QList<quelva::OrdersDispatchStrategy> strategies = dispatchStrategyOptions(*store);
  const QStringList labels{names.random(), names.weightedRandom(), names.roundRobin(), names.priority()};
  auto chosen = std::make_shared<int>(0);
  FormDialog::Options options;
  options.form.title = fillTextMarkers(bulk.dispatchOrders(), {{u"count", bulkCount(count)}});
  options.form.builder = [bulk = &bulk, labels, chosen](FormKey&) -> QWidget* {
    QVBoxLayout* column = nullptr;
    QWidget* body = bulkBody(bulk->dispatchDescription(), &column);
    column->addWidget(new QLabel(bulk->selectDispatchStrategy(), body));
    auto* field = new QComboBox(body);
    field->setObjectName(QStringLiteral("ordersDispatchStrategy"));
    field->addItems(labels);
    // addItems has already made the first entry current, which matches the 0 in `chosen`;
    // connected after it, the slot hears only later changes.
    QObject::connect(field, &QComboBox::currentIndexChanged, field, [chosen](int index) {
      // Qt reports -1 when no entry is current; it is not stored, so `*chosen` stays a valid index
      // into `strategies`.
      if (index >= 0) *chosen = index;
    });
    column->addWidget(field);
    return body;
  };
  options.form.submitLabel = bulk.dispatch();
  QPointer<OrdersBloc> holder(&bloc);
  options.form.onSubmit = [holder, strategies, chosen]() -> QCoro::Task<QVariant> {
    auto send = bulkSubmit(holder, orders_event::DispatchSelected{strategies.value(*chosen)},
                           {BulkKind::selectedDispatched, BulkKind::selectedDispatchFailed});
    QVariant value = co_await send();
    co_return value;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("ordersDispatchDialog"));
  return dialog;
}

// Without a default branch the compiler can warn about an enumerator that has no case. A number
// outside the enumeration, possible as confirmPixelEvents casts a plain int, gives an empty name.
QString metaPixelEventName(quelva::SendEventToMetaPixelActionEvents event) {
  const auto& names = bulkTexts().ordersView().pixelEvents().metaPixel();
  using E = quelva::SendEventToMetaPixelActionEvents;
  switch (event) {
    case E::purchase: return names.purchase();
    case E::lead: return names.lead();
    case E::viewContent: return names.viewContent();
    case E::addToCart: return names.addToCart();
    case E::initiateCheckout: return names.initiateCheckout();
  }
  return {};
}

QString tiktokPixelEventName(quelva::SendEventToTiktokPixelActionEvents event) {
  const auto& names = bulkTexts().ordersView().pixelEvents().tiktokPixel();
  using E = quelva::SendEventToTiktokPixelActionEvents;
  switch (event) {
    case E::purchase: return names.purchase();
    case E::placeAnOrder: return names.placeAnOrder();
    case E::viewContent: return names.viewContent();
    case E::addToWishlist: return names.addToWishlist();
    case E::search: return names.search();
    case E::addPaymentInfo: return names.addPaymentInfo();
    case E::addToCart: return names.addToCart();
    case E::initiateCheckout: return names.initiateCheckout();
    case E::completeRegistration: return names.completeRegistration();
  }
  return {};
}

FormDialog* confirmPixelEvents(QWidget* context, OrdersBloc& bloc, const std::optional<quelva::Store>& store, bool meta,
                               int event) {
  const qsizetype count = bloc.state().selected.size();
  if (!store || count == 0) return nullptr;
  const auto& view = bulkTexts().ordersView();
  const auto& pixels = view.pixelEvents();
  // Fixed as the dialog opens, for its texts and the outcome's.
  const QString eventName = meta ? metaPixelEventName(static_cast<quelva::SendEventToMetaPixelActionEvents>(event))
                                 : tiktokPixelEventName(static_cast<quelva::SendEventToTiktokPixelActionEvents>(event));
  qsizetype pixelCount = 0;
  if (meta && store->integrations.metaPixel) pixelCount = store->integrations.metaPixel->pixels.size();
  if (!meta && store->integrations.tiktokPixel) pixelCount = store->integrations.tiktokPixel->pixels.size();
  FormDialog::Options options;
  options.form.title =
      fillTextMarkers(pixels.sendEventsForOrders(), {{u"eventName", eventName}, {u"count", bulkCount(count)}});
  const QString question = fillTextMarkers(
      pixels.confirmSend(), {{u"eventName", eventName}, {u"pixelType", meta ? view.metaPixel() : view.tiktokPixel()}});
  // For 3 orders and 2 pixels the line receives 3 and 2 as separate numbers; they are not
  // multiplied.
  const QString line = fillTextMarkers(pixels.eventsWillBeSent(),
                                       {{u"count", bulkCount(count)}, {u"pixelCount", bulkCount(pixelCount)}});
  options.form.builder = [question, line](FormKey&) -> QWidget* {
    QVBoxLayout* column = nullptr;
    QWidget* body = bulkBody(question, &column);
    column->addWidget(bulkGreyLine(line, body));
    return body;
  };
  options.form.submitLabel = pixels.sendEvents();
  options.form.onSubmit = bulkSubmit(QPointer<OrdersBloc>(&bloc),
                                     orders_event::SendSelectedPixelEvents{meta, event, eventName},
                                     {BulkKind::pixelEventsSent, BulkKind::pixelEventsFailed});
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("ordersPixelEventsDialog"));
  return dialog;
}

// `isError` must point to a bool: it is written on each call, false at first, and made true by a
// failure or by a partial pixel send.
QString bulkNoticeText(const OrdersNotice& notice, bool* isError) {
  const auto& view = bulkTexts().ordersView();
  const auto& bulk = view.bulkActions();
  const auto& pixels = view.pixelEvents();
  const auto failure = [&](const QString& text) {
    *isError = true;
    return fillTextMarkers(text, {{u"error", errorText(notice.error)}, {u"eventName", notice.eventName}});
  };
  *isError = false;
  switch (notice.kind) {
    case BulkKind::selectedDeleted: return bulk.selectedOrdersDeleted();
    case BulkKind::selectedAssigned: return fillTextMarkers(bulk.assignedSuccessfully(), {{u"count", bulkCount(notice.count)}});
    case BulkKind::selectedAssignFailed: return failure(bulk.assignOrdersError());
    case BulkKind::orderAssigned: return bulk.orderAssigned();
    case BulkKind::orderAssignFailed: return failure(bulk.assignOrderError());
    case BulkKind::selectedDispatched:
      return fillTextMarkers(bulk.dispatchedSuccessfully(), {{u"count", bulkCount(notice.count)}});
    case BulkKind::selectedDispatchFailed: return failure(bulk.dispatchError());
    case BulkKind::pixelEventsSent:
      // A partial send arrives under the success kind: with 5 sent and 1 failed, the partial text
      // is returned and the result is flagged as an error.
      if (notice.failed > 0) {
        *isError = true;
        return fillTextMarkers(pixels.sentPartially(), {{u"successfulEvents", bulkCount(notice.count)},
                                                        {u"failedEvents", bulkCount(notice.failed)},
                                                        {u"totalOrders", bulkCount(notice.total)}});
      }
      return fillTextMarkers(pixels.sentForAllOrders(),
                             {{u"eventName", notice.eventName}, {u"successfulEvents", bulkCount(notice.count)}});
    case BulkKind::pixelEventsFailed: return failure(pixels.sendError());
    // selectedDeleteFailed ends here too, since bulkSubmit throws its error into the deletion
    // dialog.
    default: return {};
  }
}

}  // namespace ravureda
