/*
 * Decides which entries an order's row menu has, builds that menu and carries out what its entries
 * start. OrderRowMenuButton asks orderMenuEntries for the kinds in order, turns each into a line,
 * and ties the lines to one shared OrderRowActions, whose inputs supply the services and
 * callbacks. A click closes the menu through the controller and then runs the action, which opens
 * a dialog, launches an address, copies text or calls back into the screen. Optional inputs that
 * are not set make their action do nothing. Work that outlasts the click runs on copied texts and
 * guarded widget pointers.
 */
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"

#include "quelva/core/enum.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_payment_checkout.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/actions/order_menu_card.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "timing/clock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace ravureda {

namespace {

using namespace std::chrono_literals;

// Looked up anew at each call, so it follows the current language. Code that runs later should
// hold copies of the strings, not this reference.
const Translations& actionTexts() { return LocaleSettings::instance().currentTranslations(); }

// Needs a store, an active payment integration with at least one active method, and an order that
// is not yet paid. A null store answers false, as does an integration that is active but has every
// method switched off.
bool paymentLinkOffered(const quelva::Order& order, const quelva::Store* store) {
  if (!store || !store->integrations.payment || !store->integrations.payment->active) return false;
  const auto& methods = store->integrations.payment->methods;
  const bool anyActive = std::any_of(methods.cbegin(), methods.cend(), [](const auto& m) { return m.active; });
  return anyActive && order.paymentStatus != quelva::PaymentStatus::paid;
}

// Shared by the Meta and TikTok integrations, which both have an active flag and a list of pixels.
// An active integration with an empty list is not offered, since there would be no pixel to send
// to.
template <typename Pixel>
bool pixelOffered(const std::optional<Pixel>& integration) {
  return integration && integration->active && !integration->pixels.isEmpty();
}

// Gives the number itself, not a yes or no: an order without a phone yields an empty string, which
// callers test with isEmpty().
QString hasPhone(const quelva::Order& order) { return order.customerPhone.value_or(QString()); }

}  // namespace

// The list's order is the menu's order from top to bottom. The payment link and the pixel events
// depend on the order and the store; the rest is fixed. carrierSection is one placeholder that the
// menu button may expand into several widgets, or none. With a null store the three optional
// entries are left out.
QList<OrderMenuEntry> orderMenuEntries(const quelva::Order& order, const quelva::Store* store) {
  using E = OrderMenuEntry;
  QList<E> entries{E::sendSms, E::callCustomer, E::copyPhoneNumber, E::divider};
  if (paymentLinkOffered(order, store)) entries.append(E::createPaymentLink);
  if (store && pixelOffered(store->integrations.metaPixel)) entries.append(E::sendMetaPixelEvent);
  if (store && pixelOffered(store->integrations.tiktokPixel)) entries.append(E::sendTiktokPixelEvent);
  entries.append({E::divider, E::carrierSection, E::divider, E::edit, E::deleteOrder, E::divider, E::copyOrderNumber});
  return entries;
}

// The number is percent-encoded before it is parsed, so signs with a meaning in an address stay
// part of the number: "+213 555" becomes "tel:%2B213%20555", and a "#" cannot start a fragment.
QUrl telAddress(const QString& phone) {
  return QUrl::fromEncoded(QByteArrayLiteral("tel:") + QUrl::toPercentEncoding(phone), QUrl::StrictMode);
}

// Each recipient is encoded alone and the commas are added afterwards, so only the separators are
// bare commas. Recipients "055" and "066" with the body "a b" give "sms:055,066?body=a%20b". An
// "&" or "#" in the body is encoded too and cannot end it early.
QUrl smsAddress(const QStringList& recipients, const QString& body) {
  QByteArrayList encoded;
  for (const QString& recipient : recipients) encoded.append(QUrl::toPercentEncoding(recipient));
  // As a URI component: letters, digits and -_.!~*'() stay as they are.
  const QByteArray text = QUrl::toPercentEncoding(body, QByteArrayLiteral("!*'()"));
  return QUrl::fromEncoded(QByteArrayLiteral("sms:") + encoded.join(',') + QByteArrayLiteral("?body=") + text,
                           QUrl::StrictMode);
}

QString initialSmsText(const quelva::Order& order, const QUrl& apiHost) {
  // Keeps the scheme, host and port only: the tracking page hangs off the root, so a path such as
  // "/v1" in the API address must not get in. Slashes left at the end are then cut, since
  // "/track/" brings its own.
  QString host = apiHost.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
  while (host.endsWith(QLatin1Char('/'))) host.chop(1);
  return QStringLiteral("شكرا على تسوقك في معنا\nحالة طلبك ") + quelva::enumText(order.status) + QLatin1Char(' ') + host +
         QStringLiteral("/track/") + order.id;
}

// Names the delivery integration that holds the order, but only beside the status the order has
// now; for another status the result is empty. The checks run in a fixed order and the first match
// wins, so an order with data from two integrations shows just the earlier one. The leading line
// break puts the name on a line of its own.
QString orderIntegrationSuffix(const quelva::Order& order, quelva::OrderStatus status) {
  if (status != order.status) return {};
  if (quelva::ecotrackData(order)) return QStringLiteral("\n(Ecotrack)");
  if (quelva::procolisData(order)) return QStringLiteral("\n(Procolis)");
  if (quelva::noestData(order)) return QStringLiteral("\n(Noest)");
  const quelva::Json orderdz = order.metadata.value(QStringLiteral("orderdz"));
  if (!orderdz.isNull()) return QStringLiteral("\n(OrderDZ)");
  return {};
}

// Sets the store and the status and leaves the other fields of the update as constructed.
quelva::OrderUpdate statusChangeUpdate(const quelva::Order& order, quelva::OrderStatus status) {
  quelva::OrderUpdate update;
  update.storeId = order.storeId;
  update.status = status;
  return update;
}

// The counterpart of statusChangeUpdate for a custom status: here status itself is not set.
quelva::OrderUpdate customStatusChangeUpdate(const quelva::Order& order, const QString& customStatus) {
  quelva::OrderUpdate update;
  update.storeId = order.storeId;
  update.customStatus = customStatus;
  return update;
}

OrderRowActions::OrderRowActions(QWidget* context, OrderRowActionInputs inputs)
    : context_(context), inputs_(std::move(inputs)) {}

// Without a phone number or a launcher nothing happens and nothing is said; the error message is
// for a launch that was tried and refused.
void OrderRowActions::callCustomer(const quelva::Order& order) const {
  const QString phone = hasPhone(order);
  if (phone.isEmpty() || !inputs_.launcher) return;
  if (!inputs_.launcher->open(telAddress(phone)))
    SnackbarContextX::showErrorSnackBar(context_, actionTexts().ordersView().rowActions().callFailed());
}

void OrderRowActions::copyPhoneNumber(const quelva::Order& order) const {
  const QString phone = hasPhone(order);
  if (phone.isEmpty() || !inputs_.clipboard) return;
  copyAndTell(context_, *inputs_.clipboard, phone, actionTexts().ordersView().phoneNumberCopied());
}

void OrderRowActions::copyOrderNumber(const quelva::Order& order) const {
  if (!inputs_.clipboard) return;
  // As stored: the menu shows it upper-cased, the copy is not.
  copyAndTell(context_, *inputs_.clipboard, order.id, actionTexts().ordersView().ui().orderNumberCopied());
}

// Builds the dialog with two lambdas that share the text field: the builder creates it, and
// onSubmit reads it. Texts, phone and pointers are copied into locals first, so neither lambda has
// to reach back into this object.
FormDialog* OrderRowActions::showSendSmsDialog(const quelva::Order& order) const {
  const auto& view = actionTexts().ordersView();
  const QString emptyText = view.pleaseEnterMessageText(), tooLongText = view.messageTooLong();
  const QString label = view.sendSms(), hint = view.ui().enterMessageText();
  // The field does not exist until the builder runs, so both lambdas hold this shared slot, which
  // the builder fills. The QPointer inside turns null if the field is destroyed, and onSubmit then
  // sees an empty text.
  auto field = std::make_shared<QPointer<QPlainTextEdit>>();
  QWidget* context = context_;
  UrlLauncher* launcher = inputs_.launcher;
  const QString initial = initialSmsText(order, inputs_.apiHost);
  const QString phone = hasPhone(order);

  FormDialog::Options options;
  options.form.title = view.sendSms();
  options.form.submitLabel = view.send();
  options.form.builder = [=](FormKey&) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(label, body));
    // The prepared text is cut as well, because the limit below is only connected after the field
    // has its first content.
    auto* edit = new QPlainTextEdit(initial.left(kSmsMaxLength), body);
    edit->setObjectName(QStringLiteral("smsText"));
    edit->setPlaceholderText(hint);
    // Room for four lines of text, plus 16 px for the frame and margins.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 16);
    auto* counter = new QLabel(body);
    counter->setAlignment(Qt::AlignTrailing);
    const auto limit = [edit, counter] {
      // The field stops at the limit: what goes over is cut as it is typed.
      if (edit->toPlainText().size() > kSmsMaxLength) {
        // setPlainText would emit textChanged and enter this lambda again. It also puts the cursor
        // at the start, hence the move to the end, where typing goes on.
        const QSignalBlocker block(edit);
        edit->setPlainText(edit->toPlainText().left(kSmsMaxLength));
        edit->moveCursor(QTextCursor::End);
      }
      counter->setText(QStringLiteral("%1/%2").arg(edit->toPlainText().size()).arg(kSmsMaxLength));
    };
    QObject::connect(edit, &QPlainTextEdit::textChanged, counter, limit);
    // Run once by hand: the initial text was set before the connection, so the counter would stay
    // blank until the first edit.
    limit();
    column->addWidget(edit);
    column->addWidget(counter);
    *field = edit;
    return body;
  };
  // The checks run in order: empty text and text over the limit each show a message and end the
  // submit, then a missing phone number is raised as an exception to whoever awaits the task. Only
  // after these is the address built and opened.
  options.form.onSubmit = [=]() -> QCoro::Task<QVariant> {
    const QString text = *field ? (*field)->toPlainText() : QString();
    if (text.isEmpty()) {
      SnackbarContextX::showErrorSnackBar(context, emptyText);
      co_return QVariant();
    }
    // The field already cuts its text to the limit; this check keeps the rule at the point of
    // sending, should the field's handling change.
    if (text.size() > kSmsMaxLength) {
      SnackbarContextX::showErrorSnackBar(context, tooLongText);
      co_return QVariant();
    }
    if (phone.isEmpty()) throw std::invalid_argument("the order has no phone number");
    // A failed launch of the messaging application is not reported.
    if (launcher) (void)launcher->open(smsAddress({phone}, text));
    co_return QVariant();
  };
  return new FormDialog(context_, std::move(options));
}

// Uses the bulk delete question with its count filled in as 1. As in the SMS dialog, onSubmit
// works on copies, here the order's id, the repository pointer and the success text.
FormDialog* OrderRowActions::showDeleteOrderDialog(const quelva::Order& order) const {
  const auto& view = actionTexts().ordersView();
  const QString question = view.bulkActions().deleteSelectedConfirm().replace(QStringLiteral("{count}"), QStringLiteral("1"));
  const QString deleted = view.ui().orderDeleted();
  quelva::OrderRepository* orders = inputs_.orders;
  const QString id = order.id;
  // onSubmit is handed over before the dialog exists, so it gets this slot, filled right after
  // construction. The weak pointer avoids the dialog owning itself through its own lambda, and it
  // is null if the dialog has gone by the time the removal ends.
  auto dialogRef = std::make_shared<QPointer<FormDialog>>();

  FormDialog::Options options;
  options.form.title = view.deleteOrder();
  options.form.submitLabel = view.delete_();
  options.form.builder = [question](FormKey&) {
    auto* text = new QLabel(question);
    text->setWordWrap(true);
    return text;
  };
  options.form.onSubmit = [=]() -> QCoro::Task<QVariant> {
    // The removal starts one second after the submit. If remove() throws, the success message
    // below is skipped and the exception leaves through the task.
    co_await timing::clock().sleep(1s);
    co_await orders->remove(id);
    if (QPointer<FormDialog> dialog = *dialogRef) SnackbarContextX::showSuccessSnackBar(dialog, deleted);
    co_return QVariant();
  };
  auto* dialog = new FormDialog(context_, std::move(options));
  *dialogRef = dialog;
  return dialog;
}

// A coroutine that takes the order by value, because a caller's reference may be gone once the
// request suspends it. What it needs from this object is likewise read before the co_await;
// afterwards it uses only locals. It asks for a checkout address, then shows it in a dialog with
// copy and open buttons.
QCoro::Task<void> OrderRowActions::createPaymentLink(quelva::Order order) const {
  // Texts copied now: the language may change while the request runs.
  const auto& group = actionTexts().ordersView().paymentLink();
  const QString failed = group.createFailed(), errorOccurred = group.errorOccurred();
  const QString readyText = group.ready(), linkText = group.paymentLink(), copyText = group.copy();
  const QString openText = group.openLink(), copied = group.linkCopied(), closeText = actionTexts().ordersView().close();
  if (!inputs_.http) co_return;
  // The row can disappear while the request runs, for instance when the list is rebuilt. Every
  // message and the dialog after the wait depend on this pointer still being set.
  QPointer<QWidget> context(context_);
  UrlLauncher* launcher = inputs_.launcher;
  ClipboardService* clipboard = inputs_.clipboard;
  SnackbarContextX::showLoadingSnackBar(context_, group.creating());
  std::optional<QString> address;
  try {
    address = co_await quelva::createPaymentCheckout(*inputs_.http, order.id);
  } catch (...) {
    // The exception's text takes the place of the {error} marker in the message. If the widget is
    // gone, the failure ends here silently.
    const QString error = errorText(std::current_exception());
    if (context) SnackbarContextX::showErrorSnackBar(context, fillTextMarkers(errorOccurred, {{u"error", error}}));
    co_return;
  }
  if (!context) co_return;
  // The address comes from the platform's reply: only a web page is opened.
  if (!address || !isWebAddress(QUrl(*address))) {
    SnackbarContextX::showErrorSnackBar(context, failed);
    co_return;
  }
  // From here on the address is present and a web address; both buttons' lambdas copy it.
  const QString url = *address;
  const QColor green(0x4C, 0xAF, 0x50);
  const Theme theme = currentTheme();

  auto* title = new QWidget;
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(12);
  titleRow->addWidget(new LineIconWidget(LineIcon::checkCircleOutline, green, 28, title));
  auto* heading = new QLabel(readyText, title);
  heading->setStyleSheet(QStringLiteral("font-size:20px;"));
  titleRow->addWidget(heading, 1);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  auto* box = new QFrame(content);
  box->setObjectName(QStringLiteral("paymentLinkBox"));
  box->setStyleSheet(QStringLiteral("QFrame#paymentLinkBox{background:%1;border:1px solid %2;border-radius:12px;}")
                         .arg(withOpacity(theme.colorScheme.surfaceVariant, 30).name(QColor::HexArgb),
                              withOpacity(theme.colorScheme.outline, 20).name(QColor::HexArgb)));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(16, 16, 16, 16);
  boxColumn->setSpacing(12);
  auto* boxTitle = new QLabel(linkText, box);
  boxTitle->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(theme.colorScheme.primary.name()));
  boxColumn->addWidget(boxTitle);
  auto* link = new QLabel(url, box);
  link->setObjectName(QStringLiteral("paymentLinkAddress"));
  // Lets the merchant mark and copy the address by hand, also when no clipboard service was given.
  link->setTextInteractionFlags(Qt::TextSelectableByMouse);
  link->setStyleSheet(QStringLiteral("font-family:monospace;font-size:12px;"));
  link->setWordWrap(true);
  boxColumn->addWidget(link);
  column->addWidget(box);
  column->addSpacing(20);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  auto* copy = new QPushButton(lineIcon(LineIcon::copy, theme.colorScheme.primary, 18), copyText, content);
  copy->setObjectName(QStringLiteral("copyPaymentLink"));
  auto* open = new QPushButton(openText, content);
  open->setObjectName(QStringLiteral("openPaymentLink"));
  open->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border-radius:8px;padding:12px;}")
                          .arg(theme.colorScheme.primary.name(), theme.colorScheme.onPrimary.name()));
  buttons->addWidget(copy, 1);
  buttons->addWidget(open, 1);
  column->addLayout(buttons);

  auto* close = new QPushButton(closeText);
  close->setFlat(true);
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, title, content, {close});
  // The handlers hold the dialog weakly, since it may already be closed or destroyed when one of
  // them runs.
  QPointer<IconDialog> shown(dialog);
  QObject::connect(close, &QPushButton::clicked, dialog, [shown] {
    if (shown) shown->dismiss();
  });
  // Copies first, so the result is known before the dialog goes. The parent is read before
  // dismiss() because the message appears on it, not on the closing dialog. A missing clipboard
  // service counts as a failed copy.
  QObject::connect(copy, &QPushButton::clicked, dialog, [shown, clipboard, url, copied] {
    const bool done = clipboard && copyToClipboard(*clipboard, url);
    if (!shown) return;
    QWidget* where = shown->parentWidget();
    shown->dismiss();
    if (!where) return;
    if (done) {
      SnackbarContextX::showSuccessSnackBar(where, copied);
    } else {
      SnackbarContextX::showErrorSnackBar(where, copyFailedText());
    }
  });
  // Closes the dialog before handing the address to the launcher; whether the launch succeeded is
  // not reported.
  QObject::connect(open, &QPushButton::clicked, dialog, [shown, launcher, url] {
    if (shown) shown->dismiss();
    if (launcher) (void)launcher->open(QUrl(url));
  });
}

// Builds the whole menu once, up front, from the order as given. Later changes to the order or to
// the store's integrations do not add or remove entries; that takes a new button.
OrderRowMenuButton::OrderRowMenuButton(const quelva::Order& order, OrderRowActions actions, QWidget* parent)
    : QWidget(parent), controller_(new MenuController(this)) {
  auto* entries = new QWidget;
  const auto& view = actionTexts().ordersView();
  // Has to be read before actions is moved into shared below. The pointer serves only to choose
  // the entries and is not kept by the click handlers.
  const quelva::Store* store = actions.inputs().store ? actions.inputs().store() : nullptr;
  const QColor onSurface = currentTheme().colorScheme.onSurface;
  auto* rows = new QVBoxLayout(entries);
  rows->setContentsMargins(4, 6, 4, 6);
  rows->setSpacing(0);
  // One instance for all handlers: it lives as long as any of them, so it is still there when an
  // entry is clicked long after this constructor has returned.
  auto shared = std::make_shared<OrderRowActions>(std::move(actions));
  // Adds one clickable line. The menu is closed before run, so the action's dialog or message
  // comes after the menu was told to close. The handler copies run, since this helper and its
  // arguments last only as long as the constructor.
  const auto entry = [&](const QString& name, LineIcon icon, const QString& text, std::function<void()> run) {
    auto* button = new OrderMenuLine(lineIcon(icon, onSurface, 18), text, entries);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, this, [this, run] {
      controller_->close();
      run();
    });
    rows->addWidget(button);
  };
  for (const OrderMenuEntry kind : orderMenuEntries(order, store)) {
    switch (kind) {
      case OrderMenuEntry::sendSms:
        entry("sendSms", LineIcon::feedback, view.sendSms(), [shared, order] { (void)shared->showSendSmsDialog(order); });
        break;
      case OrderMenuEntry::callCustomer:
        entry("callCustomer", LineIcon::infoOutline, view.callCustomer(), [shared, order] { shared->callCustomer(order); });
        break;
      case OrderMenuEntry::copyPhoneNumber:
        entry("copyPhoneNumber", LineIcon::copy, view.copyPhoneNumber(), [shared, order] { shared->copyPhoneNumber(order); });
        break;
      case OrderMenuEntry::divider: {
        auto* line = new QFrame(entries);
        line->setObjectName(QStringLiteral("divider"));
        line->setFrameShape(QFrame::HLine);
        rows->addWidget(line);
        break;
      }
      case OrderMenuEntry::createPaymentLink:
        // The returned task is dropped. A QCoro task starts at once and runs on without anyone
        // awaiting it, which is why createPaymentLink handles its own errors.
        entry("createPaymentLink", LineIcon::qrCode, view.paymentLink().createPaymentLink(),
              [shared, order] { shared->createPaymentLink(order); });
        break;
      case OrderMenuEntry::sendMetaPixelEvent:
        entry("sendMetaPixelEvent", LineIcon::upload, view.sendMetaPixelEvent(), [shared, order] {
          // Asks for the store again at the click, as the one used to build the menu may have been
          // replaced or be gone. With no store or no callback the click only closes the menu.
          const quelva::Store* current = shared->inputs().store ? shared->inputs().store() : nullptr;
          if (current && shared->inputs().sendMetaPixelEvent) shared->inputs().sendMetaPixelEvent(shared->context(), order, *current);
        });
        break;
      case OrderMenuEntry::sendTiktokPixelEvent:
        entry("sendTiktokPixelEvent", LineIcon::upload, view.sendTiktokPixelEvent(), [shared, order] {
          const quelva::Store* current = shared->inputs().store ? shared->inputs().store() : nullptr;
          if (current && shared->inputs().sendTiktokPixelEvent) shared->inputs().sendTiktokPixelEvent(shared->context(), order, *current);
        });
        break;
      case OrderMenuEntry::carrierSection:
        // The callback supplies ready-made widgets and gets a function to close this menu, as
        // their clicks do not pass through entry. Reparenting puts them under entries, so the
        // card's button style reaches them and they are destroyed with it.
        if (shared->inputs().carrierSection)
          for (QWidget* carrierEntry : shared->inputs().carrierSection(order, [this] { controller_->close(); })) {
            carrierEntry->setParent(entries);
            rows->addWidget(carrierEntry);
          }
        break;
      case OrderMenuEntry::edit:
        entry("edit", LineIcon::edit, view.edit(), [shared, order] {
          if (shared->inputs().editOrder) shared->inputs().editOrder(order.id);
        });
        break;
      case OrderMenuEntry::deleteOrder:
        entry("deleteOrder", LineIcon::trash, view.delete_(), [shared, order] { (void)shared->showDeleteOrderDialog(order); });
        break;
      // Built by hand instead of through entry, since the row pairs the number with its button.
      // The 12 px left margin equals the side padding of the other lines. The upper-case form is
      // for display only.
      case OrderMenuEntry::copyOrderNumber: {
        auto* row = new QWidget(entries);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 0, 0);
        line->setSpacing(0);
        auto* mark = new QLabel(order.id.toUpper(), row);
        mark->setObjectName(QStringLiteral("orderNumberMark"));
        mark->setStyleSheet(QStringLiteral("font-size:12px;color:%1;").arg(withOpacity(onSurface, 60).name(QColor::HexArgb)));
        auto* button = new QPushButton(view.copyOrderNumber(), row);
        button->setObjectName(QStringLiteral("copyOrderNumber"));
        button->setFlat(true);
        QObject::connect(button, &QPushButton::clicked, this, [this, shared, order] {
          controller_->close();
          shared->copyOrderNumber(order);
        });
        line->addWidget(mark);
        line->addWidget(button, 1);
        rows->addWidget(row);
        break;
      }
    }
  }
  content_ = orderMenuCard(entries);
  auto* anchor = new QToolButton;
  anchor->setObjectName(QStringLiteral("orderMenuButton"));
  anchor->setAutoRaise(true);
  anchor->setText(QStringLiteral("\u22EE"));
  anchor->setFixedSize(40, 40);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The menu, the anchor's click and the entries' handlers share controller_: the anchor toggles
  // it, the entries close it.
  layout->addWidget(new Menu(anchor, content_, controller_, MenuAlignment::bottomRight, this));
  connect(anchor, &QToolButton::clicked, controller_, &MenuController::toggle);
}

OrderRowMenuButton::~OrderRowMenuButton() = default;

}  // namespace ravureda

#include "moc_order_row_actions.cpp"
