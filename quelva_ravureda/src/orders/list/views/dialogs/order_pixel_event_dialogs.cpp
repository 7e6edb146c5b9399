/*
 * Builds a dialog of radio entries, one per conversion event, and sends the chosen event for one
 * order. The Meta and TikTok entry points each supply three things to a common builder: the
 * choices, the texts and a send function that takes an index. That index ties the parts together,
 * as the radio button's id, the position in the choices and the position in the event list, so
 * these must stay in the same order. The chosen index is shared between the form's builder and its
 * submit handler. After the request, the outcome is shown over the screen that opened the dialog.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/order_pixel_event_dialogs.h"

#include "quelva/actions/actions.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace ravureda {
namespace {

using MetaEvent = quelva::SendEventToMetaPixelActionEvents;
using TiktokEvent = quelva::SendEventToTiktokPixelActionEvents;

// The order of the dialogs' lists: "Purchase" first.
const QList<MetaEvent>& metaPixelDialogEvents() {
  // Index 0 is the entry chosen when the dialog opens. The send looks its event up here by index,
  // so a change of order must reach the choices too, which metaPixelEventChoices() ensures by
  // walking this same list.
  static const QList<MetaEvent> events{MetaEvent::purchase, MetaEvent::lead, MetaEvent::viewContent,
                                       MetaEvent::addToCart, MetaEvent::initiateCheckout};
  return events;
}

const QList<TiktokEvent>& tiktokPixelDialogEvents() {
  // Plays the same part for TikTok: the row a user picks is an index into this list, so row 1
  // sends placeAnOrder.
  static const QList<TiktokEvent> events{TiktokEvent::purchase,           TiktokEvent::placeAnOrder,
                                         TiktokEvent::viewContent,        TiktokEvent::addToWishlist,
                                         TiktokEvent::search,             TiktokEvent::addPaymentInfo,
                                         TiktokEvent::addToCart,          TiktokEvent::initiateCheckout,
                                         TiktokEvent::completeRegistration};
  return events;
}

// A template because each event's translation group may be a type of its own; it needs only name()
// and sendLabel(). The send label becomes the description under the radio button.
template <typename Group>
PixelEventChoice pixelEventChoice(QString wire, const Group& group) {
  return PixelEventChoice{std::move(wire), group.name(), group.sendLabel()};
}

using PixelEventSend = std::function<QCoro::Task<quelva::JsonObject>(int index, QString orderId, QString storeId)>;

struct PixelEventDialogTexts {
  QString title;
  QString send;
  QString sent;
  QString sendError;
};

// The send of a dialog: awaited under the dialog's busy state; then one
// snack bar over the screen, whether or not the dialog is still there.
QCoro::Task<QVariant> sendPixelEvent(QPointer<QWidget> screen, PixelEventSend send, int index, QString orderId,
                                     QString storeId, QString eventName, PixelEventDialogTexts texts) {
  // The coroutine takes its arguments by value, so they live in its frame while the request runs,
  // even if the dialog that held the send is destroyed. The failure is kept here so that both
  // outcomes are reported in one place after the wait.
  std::exception_ptr failure;
  try {
    // Called inside the try, so an exception thrown while the request is being made is reported
    // like one thrown while it runs.
    auto request = send(index, orderId, storeId);
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  // The screen may have been destroyed during the wait; the QPointer is then null and no snack bar
  // is shown.
  if (screen) {
    if (failure)
      SnackbarContextX::showErrorSnackBar(screen, fillTextMarkers(texts.sendError, {{u"error", errorText(failure)}}));
    else
      SnackbarContextX::showSuccessSnackBar(screen, fillTextMarkers(texts.sent, {{u"eventName", eventName}}));
  }
  // True for success, false for failure. The exception is not passed on, so the form receives a
  // plain value in both cases.
  QVariant done(!failure);
  co_return done;
}

FormDialog* showPixelEventDialog(QWidget* context, QList<PixelEventChoice> choices, PixelEventSend send,
                                 PixelEventDialogTexts texts, const QString& orderId, const QString& storeId,
                                 const QString& objectName) {
  // Shared by the builder and the submit handler, which are separate lambdas: a plain int captured
  // by value would leave each with its own copy, and a click would never reach the send.
  auto chosen = std::make_shared<int>(0);
  FormDialog::Options options;
  options.form.title = texts.title;
  options.form.submitLabel = texts.send;
  options.form.builder = [choices, chosen, objectName](FormKey&) -> QWidget* {
    auto* list = new QWidget;
    list->setObjectName(objectName);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(4));
    auto* group = new QButtonGroup(list);
    for (int index = 0; index < choices.size(); ++index) {
      auto* radio = new QRadioButton(choices.at(index).name);
      radio->setObjectName(QStringLiteral("pixelEvent_") + choices.at(index).wireName);
      // Compares with the shared choice and not with 0, so a list built again shows what was
      // picked before. Setting it from code does not emit idClicked.
      radio->setChecked(index == *chosen);
      // The id is the row's position, so idClicked delivers an index that fits the choices
      // directly.
      group->addButton(radio, index);
      column->addWidget(radio);
      auto* description = new QLabel(choices.at(index).description);
      // Keeps Qt from guessing at rich text, so markup characters in a translation appear as
      // written.
      description->setTextFormat(Qt::PlainText);
      description->setContentsMargins(UiScale::instance().margins(24, 0, 24, 6));
      QFont small = description->font();
      small.setPointSizeF(UiScale::instance().scaled(9));
      description->setFont(small);
      column->addWidget(description);
    }
    // With the list as context, the connection ends when the list is destroyed.
    QObject::connect(group, &QButtonGroup::idClicked, list, [chosen](int id) { *chosen = id; });
    return list;
  };
  // Held weakly, because the submit handler can outlast the screen.
  const QPointer<QWidget> screen(context);
  options.form.onSubmit = [screen, send, chosen, choices, texts, orderId, storeId]() {
    // Read when the form is submitted, not when the dialog is made, and fixed for this send: a
    // later click cannot change which event is reported.
    const int index = *chosen;
    return sendPixelEvent(screen, send, index, orderId, storeId, choices.at(index).name, texts);
  };
  return new FormDialog(context, std::move(options));
}

}  // namespace

// Makes one choice per listed event, in list order. The switch must have a case for every event in
// the list: without the one for lead, row 1 would show viewContent while index 1 still sent lead.
// The names are read in the language current at the call.
QList<PixelEventChoice> metaPixelEventChoices() {
  const auto& events = LocaleSettings::instance().currentTranslations().integrations().metaPixel().eventDialog().events();
  QList<PixelEventChoice> choices;
  for (MetaEvent event : metaPixelDialogEvents()) {
    const QString wire = quelva::pixelEventWireName(event);
    switch (event) {
      case MetaEvent::purchase: choices.append(pixelEventChoice(wire, events.purchase())); break;
      case MetaEvent::lead: choices.append(pixelEventChoice(wire, events.lead())); break;
      case MetaEvent::viewContent: choices.append(pixelEventChoice(wire, events.viewContent())); break;
      case MetaEvent::addToCart: choices.append(pixelEventChoice(wire, events.addToCart())); break;
      case MetaEvent::initiateCheckout: choices.append(pixelEventChoice(wire, events.initiateCheckout())); break;
    }
  }
  return choices;
}

// Follows the same rule as the Meta choices: each event in the TikTok list needs its case, or the
// rows after it would no longer match the events sent.
QList<PixelEventChoice> tiktokPixelEventChoices() {
  const auto& events = LocaleSettings::instance().currentTranslations().integrations().tiktokPixel().eventDialog().events();
  QList<PixelEventChoice> choices;
  for (TiktokEvent event : tiktokPixelDialogEvents()) {
    const QString wire = quelva::pixelEventWireName(event);
    switch (event) {
      case TiktokEvent::purchase: choices.append(pixelEventChoice(wire, events.purchase())); break;
      case TiktokEvent::placeAnOrder: choices.append(pixelEventChoice(wire, events.placeAnOrder())); break;
      case TiktokEvent::viewContent: choices.append(pixelEventChoice(wire, events.viewContent())); break;
      case TiktokEvent::addToWishlist: choices.append(pixelEventChoice(wire, events.addToWishlist())); break;
      case TiktokEvent::search: choices.append(pixelEventChoice(wire, events.search())); break;
      case TiktokEvent::addPaymentInfo: choices.append(pixelEventChoice(wire, events.addPaymentInfo())); break;
      case TiktokEvent::addToCart: choices.append(pixelEventChoice(wire, events.addToCart())); break;
      case TiktokEvent::initiateCheckout: choices.append(pixelEventChoice(wire, events.initiateCheckout())); break;
      case TiktokEvent::completeRegistration:
        choices.append(pixelEventChoice(wire, events.completeRegistration()));
        break;
    }
  }
  return choices;
}

FormDialog* showMetaPixelEventDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                     const quelva::Actions& actions) {
  const auto& t = LocaleSettings::instance().currentTranslations().integrations().metaPixel().eventDialog();
  // Copies the actions, since the send runs after this function has returned and the caller's
  // object may be gone by then. The lambda is mutable so that the call can use its copy as a
  // non-const object.
  PixelEventSend send = [actions = quelva::Actions(actions)](int index, QString orderId, QString storeId) mutable {
    return actions.sendEventToMetaPixel(metaPixelDialogEvents().at(index), std::move(orderId), std::move(storeId));
  };
  return showPixelEventDialog(context, metaPixelEventChoices(), std::move(send),
                              {t.selectEventType(), t.send(), t.sent(), t.sendError()}, order.id, store.id,
                              QStringLiteral("metaPixelEventDialog"));
}

FormDialog* showTiktokPixelEventDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                       const quelva::Actions& actions) {
  const auto& t = LocaleSettings::instance().currentTranslations().integrations().tiktokPixel().eventDialog();
  // Holds its own copy of the actions for the same reason, and finds the event in the TikTok list,
  // the one its choices were built from.
  PixelEventSend send = [actions = quelva::Actions(actions)](int index, QString orderId, QString storeId) mutable {
    return actions.sendEventToTiktokPixel(tiktokPixelDialogEvents().at(index), std::move(orderId), std::move(storeId));
  };
  return showPixelEventDialog(context, tiktokPixelEventChoices(), std::move(send),
                              {t.selectEventType(), t.send(), t.sent(), t.sendError()}, order.id, store.id,
                              QStringLiteral("tiktokPixelEventDialog"));
}

}  // namespace ravureda
