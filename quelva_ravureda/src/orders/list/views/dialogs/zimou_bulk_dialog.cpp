/*
 * Shows the chosen orders as pending and sent rows and sends the pending ones to Zimou Express
 * together. The opener drops orders already sent, loads the wilayas and creates one bulk-send
 * session, which the view and the footer buttons share. The session's `changed` signal drives
 * both: the view repaints its counters, tabs and lists, and the buttons take new words and states.
 * A tap goes from a list position to a session row, then leaves the view as a signal that starts a
 * coroutine for editing or checking that row. These coroutines test their pointers again after
 * each wait, since the dialog may have closed.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

// Looked up at each call instead of being kept, so callers get the words of the current language.
const Translations& zimouBulkDialogTexts() { return LocaleSettings::instance().currentTranslations(); }

// One counter: the icon beside a small caption over the value.
QWidget* zimouBulkCounter(LineIcon icon, const QColor& color, QLabel*& caption, QLabel*& value) {
  const UiScale& scale = UiScale::instance();
  auto* chip = new QWidget;
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(8));
  row->addWidget(new LineIconWidget(icon, color, 16), 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  // Both labels go back to the caller through the reference parameters, still empty: the view sets
  // the caption with its texts and the value in each render.
  caption = new QLabel;
  placeDataTextAtStart(*caption);
  QFont small = caption->font();
  small.setPixelSize(scale.px(11));
  caption->setFont(small);
  QPalette muted = caption->palette();
  muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
  caption->setPalette(muted);
  value = new QLabel;
  // A count starts where its caption does.
  placeDataTextAtStart(*value);
  QFont big = value->font();
  big.setPixelSize(scale.px(16));
  big.setBold(true);
  value->setFont(big);
  QPalette tinted = value->palette();
  tinted.setColor(QPalette::WindowText, color);
  value->setPalette(tinted);
  column->addWidget(caption);
  column->addWidget(value);
  row->addLayout(column);
  return chip;
}

QLabel* zimouBulkEmptyLabel() {
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // Keeps the page from collapsing while its list is hidden.
  label->setMinimumHeight(UiScale::instance().px(160));
  QPalette muted = label->palette();
  muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
  label->setPalette(muted);
  return label;
}

// The single send panel over the dialog; once it has opened or refused, the
// row's package is built again. The row's state is the panel's business.
QCoro::Task<void> editZimouBulkRow(QPointer<QWidget> dialog, QPointer<ZimouBulkSend> send, int row) {
  if (!dialog || !send || row < 0 || row >= send->rows().size()) co_return;
  // A running send must not have a row edited under it, and a row already sent has nothing left to
  // edit.
  if (send->isProcessing() || send->rows().at(row).status == CarrierBulkStatus::success) co_return;
  // Copied before the wait, because the session and its rows may be gone or changed while the
  // panel opens.
  const quelva::Order order = *send->rows().at(row).order;
  const quelva::Store store = send->store();
  co_await showSendToZimouExpressDialog(dialog, order, store, send->http());
  if (dialog && send) send->rebuildPackage(row);
}

// The check of a row whose send had no answer; the dialog is its context.
QCoro::Task<void> checkZimouBulkRow(QPointer<QWidget> dialog, QPointer<ZimouBulkSend> send, int row) {
  if (!dialog || !send || row < 0 || row >= send->rows().size()) co_return;
  if (send->isProcessing()) co_return;
  // The id is copied for the wait; afterwards only the session is needed, so only `send` is tested
  // again.
  const QString orderId = send->rows().at(row).order->id;
  const DispatchCheck check = co_await checkUnknownDispatch(dialog, orderId);
  if (send) send->applyCheck(row, check);
}

}  // namespace

// The session is held by reference. The opener makes it a child of this view, so both have the
// same lifetime.
ZimouBulkView::ZimouBulkView(ZimouBulkSend& send, QWidget* parent) : QWidget(parent), send_(send) {
  setObjectName(QStringLiteral("zimouBulkView"));
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));

  auto* counters = new QWidget;
  auto* counterRow = new QHBoxLayout(counters);
  counterRow->setContentsMargins(0, 0, 0, 0);
  QList<QLabel*> captions;
  // The order is total, pending, sent. The captions and render() address the counters by these
  // positions, so a change here must be made there too.
  const std::pair<LineIcon, QColor> kinds[] = {{LineIcon::file, theme.roles.info},
                                               {LineIcon::infoOutline, theme.roles.warning},
                                               {LineIcon::checkCircleOutline, theme.roles.success}};
  for (const auto& [icon, color] : kinds) {
    QLabel* caption = nullptr;
    QLabel* value = nullptr;
    counterRow->addWidget(zimouBulkCounter(icon, color, caption, value), 1, Qt::AlignCenter);
    captions << caption;
    counters_ << value;
  }
  column->addWidget(new QuelvaCard(counters));

  tabs_ = new QTabBar;
  tabs_->setObjectName(QStringLiteral("zimouBulkTabs"));
  tabs_->setExpanding(true);
  tabs_->setDrawBase(false);
  // Tab 0 is pending and tab 1 is sent, the same order as the pages added below, because one index
  // selects both. The titles stay empty until render() writes them.
  tabs_->addTab(QString());
  tabs_->addTab(QString());
  column->addWidget(tabs_);

  pages_ = new QStackedWidget;
  // Builds one page with a row list and its empty label, and stores both in the members passed by
  // reference. render() shows one of the two at a time.
  const auto page = [&](DispatchBulkRowList*& list, QLabel*& empty) {
    auto* holder = new QWidget;
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    list = new DispatchBulkRowList;
    empty = zimouBulkEmptyLabel();
    inner->addWidget(list);
    inner->addWidget(empty);
    inner->addStretch(1);
    pages_->addWidget(holder);
  };
  page(pending_, emptyPending_);
  page(sent_, emptySent_);
  pending_->setObjectName(QStringLiteral("zimouBulkPending"));
  sent_->setObjectName(QStringLiteral("zimouBulkSent"));
  column->addWidget(new CarrierBulkPreparing(send_, {tabs_, pages_}));
  column->addWidget(pages_);
  column->addStretch(1);

  // Sent rows do not react to taps: the sent list never asks for an edit.
  const auto edit = [this](int shown) {
    // `shown` is a position in the pending list, not a session row. If rows 0, 2 and 5 are
    // pending, a tap at position 1 asks to edit row 2. The range test drops a tap on a position
    // the list no longer has.
    const QList<int> rows = send_.rowsOf(true);
    if (shown >= 0 && shown < rows.size()) emit editRequested(rows.at(shown));
  };
  connect(pending_, &DispatchBulkRowList::rowTapped, this, edit);
  connect(pending_, &DispatchBulkRowList::resendTapped, this, [this, edit](int shown) {
    const QList<int> rows = send_.rowsOf(true);
    if (shown < 0 || shown >= rows.size()) return;
    // A row whose send had no clear answer is checked first, since its parcel may already exist at
    // the carrier and sending it again could create a second one.
    if (send_.rows().at(rows.at(shown)).outcomeUnknown)
      emit checkRequested(rows.at(shown));
    else
      edit(shown);
  });
  // The chosen tab is kept in the session, and render() reads it back from there.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { send_.chooseTab(tab); });
  // Ends with render() because the tab titles mix words with counts and must be built again in the
  // new language.
  bindTexts(this, [this, captions] {
    const auto& texts = zimouBulkDialogTexts().ordersView().dialogs();
    captions.at(0)->setText(texts.zimou().total());
    captions.at(1)->setText(texts.bulk().pending());
    captions.at(2)->setText(texts.bulk().sent());
    emptyPending_->setText(texts.bulk().noPendingOrders());
    emptySent_->setText(texts.bulk().noOrdersSentYet());
    render();
  });
  connect(&send_, &CarrierBulkSend::changed, this, [this] { render(); });
}

// Rebuilds everything shown from the session and keeps no counts of its own, so it can run after
// any change.
void ZimouBulkView::render() {
  const auto& zimou = zimouBulkDialogTexts().ordersView().dialogs().zimou();
  const QList<int> pendingRows = send_.rowsOf(true);
  const QList<int> sentRows = send_.rowsOf(false);
  const qsizetype pending = pendingRows.size();
  const qsizetype sent = sentRows.size();
  counters_.at(0)->setText(QString::number(send_.rows().size()));
  counters_.at(1)->setText(QString::number(pending));
  counters_.at(2)->setText(QString::number(sent));
  // The pending tab counts apart the rows to check first (no clear answer,
  // or a parcel not recorded), as the other dialogs' counters do.
  const int toCheck = send_.toCheckCount();
  // With 7 pending rows of which 2 need a check, the title gets both numbers; with none to check
  // it gets only the 7.
  tabs_->setTabText(0, toCheck > 0 ? zimou.pendingTabToCheck(QString::number(pending), QString::number(toCheck))
                                   : zimou.pendingTab(QString::number(pending)));
  tabs_->setTabText(1, zimou.sentTab(QString::number(sent)));
  pending_->setRows(send_.paintedRows(pendingRows));
  sent_->setRows(send_.paintedRows(sentRows));
  pending_->setVisible(pending > 0);
  emptyPending_->setVisible(pending == 0);
  sent_->setVisible(sent > 0);
  emptySent_->setVisible(sent == 0);
  // Without the blocker, setting the index could emit `currentChanged`, which would call chooseTab
  // from inside a repaint. The page is therefore set by hand on the next line.
  const QSignalBlocker quiet(tabs_);
  tabs_->setCurrentIndex(send_.tab());
  pages_->setCurrentIndex(send_.tab());
}

// Completes once the dialog is shown, not when it closes. Each refusal gives a null pointer after
// a snack bar; a missing or vanished context gives one silently.
QCoro::Task<QPointer<FormDialog>> openBulkSendToZimouExpressDialog(QWidget* context, QList<quelva::Order> orders,
                                                                   quelva::Store store, quelva::HttpClient& http) {
  const QPointer<QWidget> screen(context);
  if (!context) co_return QPointer<FormDialog>();
  const Translations& texts = zimouBulkDialogTexts();
  const auto& zimou = texts.ordersView().dialogs().zimou();
  // The checks that need no network come first, so a store without an active integration or an
  // empty selection never starts the wilaya load.
  if (!store.integrations.zimou || !store.integrations.zimou->active) {
    SnackbarContextX::showErrorSnackBar(context, zimou.notConfigured());
    co_return QPointer<FormDialog>();
  }
  if (orders.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(context, texts.ordersView().dialogs().bulk().noOrdersSelected());
    co_return QPointer<FormDialog>();
  }
  QList<quelva::Order> pending;
  // An order marked sent ends what this machine kept of its send.
  for (const quelva::Order& order : std::as_const(orders)) {
    // Sent orders only settle their ledger entry; the others become the rows. For 5 orders of
    // which 2 are sent, the dialog opens with 3.
    if (zimouIsSent(order)) {
      quelva::DispatchLedger::current().settleFrom(order);
    } else {
      pending << order;
    }
  }
  if (pending.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(context, zimou.allAlreadySent());
    co_return QPointer<FormDialog>();
  }
  QList<quelva::places::ZimouState> wilayas;
  // The failure is kept and reported after the catch, because the screen that would show the snack
  // bar must first be found still alive.
  std::exception_ptr failure;
  try {
    wilayas = co_await loadZimouStates(store.id, http);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!screen) co_return QPointer<FormDialog>();
  if (failure) {
    SnackbarContextX::showErrorSnackBar(
        screen, zimouBulkDialogTexts().ordersView().dialogs().zimou().loadStatesFailed(errorText(failure)));
    co_return QPointer<FormDialog>();
  }

  // Created without a parent; the form builder below hands it to the view, which then deletes it
  // with itself.
  auto* session = new ZimouBulkSend(pending, std::move(wilayas), store, http);
  // The row handlers are described before the dialog exists, so they share this holder, which is
  // filled once the dialog is built. The inner QPointer turns null when the dialog is deleted.
  auto dialogPointer = std::make_shared<QPointer<FormDialog>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = true;
  options.form.title = [] { return zimouBulkDialogTexts().ordersView().dialogs().zimou().bulkSendTitle(); };
  options.form.showCancel = true;
  // The dialog stays open after a send, so the merchant can see the outcome of each row and deal
  // with those still pending.
  options.form.closeOnSuccess = false;
  options.form.builder = [session, dialogPointer](FormKey&) -> QWidget* {
    auto* view = new ZimouBulkView(*session);
    session->setParent(view);
    const QPointer<ZimouBulkSend> target(session);
    // The coroutine is started and not awaited; it checks both pointers and the row by itself.
    QObject::connect(view, &ZimouBulkView::editRequested, view, [dialogPointer, target](int row) {
      editZimouBulkRow(QPointer<QWidget>(dialogPointer->data()), target, row);
    });
    QObject::connect(view, &ZimouBulkView::checkRequested, view, [dialogPointer, target](int row) {
      checkZimouBulkRow(QPointer<QWidget>(dialogPointer->data()), target, row);
    });
    return view;
  };
  // The callback offered by the shell is ignored: the button runs the bulk send itself, with the
  // opening screen as context. Its label is empty until `follow` sets it.
  options.form.submitButtonBuilder = [session, screen](std::function<void()>) -> QWidget* {
    auto* key = new FormKey(session);
    const QPointer<CarrierBulkSend> target(session);
    auto* button =
        new DispatchSubmitButton(*key, QString(), lineIcon(LineIcon::upload, currentTheme().colorScheme.onPrimary,
                                                           UiScale::instance().px(16)),
                                 [screen, target]() { return runCarrierBulkSend(screen, target); });
    // The lookup after the dialog is built finds the button by this name, so the two strings must
    // stay equal.
    button->setObjectName(QStringLiteral("zimouBulkSend"));
    holdUntilPrepared(button, *session);
    return button;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  *dialogPointer = dialog;
  // The buttons follow the rows: Cancel becomes Close when nothing is left
  // to send, Send goes, and neither can be pressed while a send runs.
  FormShell& shell = dialog->shell();
  auto* send = shell.findChild<DispatchSubmitButton*>(QStringLiteral("zimouBulkSend"));
  QPushButton* cancel = shell.cancelButton();
  const QPointer<ZimouBulkSend> held(session);
  // With 5 pending rows of which 2 await a check, Send offers 3 and the other button still says
  // Cancel. If only those 2 remain, Send is hidden but Cancel stays, because Close needs no
  // pending rows at all.
  const std::function follow = [held, send, cancel] {
    if (!held) return;
    const auto& now = zimouBulkDialogTexts().ordersView().dialogs().zimou();
    const qsizetype pending = held->rowsOf(true).size();
    // Rows of unknown outcome wait for their check: Send leaves them out.
    const int sendable = held->sendableCount();
    if (send) {
      send->setVisible(sendable > 0);
      send->setText(held->isProcessing() ? now.sendingOrders() : now.sendOrders(QString::number(sendable)));
    }
    if (cancel) {
      cancel->setText(pending > 0 ? now.cancel() : now.close());
      cancel->setEnabled(!held->isProcessing());
    }
  };
  // The shell is the receiver, so the connection ends with it and `follow` never touches deleted
  // buttons through this signal.
  QObject::connect(session, &CarrierBulkSend::changed, &shell, follow);
  onLanguageChange(&shell, follow);
  // Sets the first words and states, since the session may not have emitted `changed` yet.
  follow();
  dialog->show();
  co_return QPointer<FormDialog>(dialog);
}

QCoro::Task<void> showBulkSendToZimouExpressDialog(QWidget* context, QList<quelva::Order> orders,
                                                   quelva::Store store, quelva::HttpClient& http) {
  QPointer<FormDialog> dialog =
      co_await openBulkSendToZimouExpressDialog(context, std::move(orders), std::move(store), http);
  // An already closed dialog is not awaited, because its `closed` signal has passed and the wait
  // could hang.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
}

}  // namespace ravureda

#include "moc_zimou_bulk_dialog.cpp"
