/*
 * Builds the dialogs that send many orders at once to a delivery carrier, and waits for them to
 * close. Each opener checks the integration and the selection, makes that carrier's
 * CarrierBulkSend and fills a CarrierBulkDialogSpec with its texts and choices;
 * openCarrierBulkDialog then turns the two into one common dialog. The send holds all the state:
 * the view and the button row redraw from it whenever it emits changed, and presses and row taps
 * go back to it. Much of this runs in coroutines, so widgets and sends are held in QPointers and
 * tested again after a wait.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"

#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_edit_dialogs.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_summary.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_bulk_send.h"
#include "quelva_ravureda/src/widgets/flow_layout.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

// Fetched anew at each call, so texts built through it follow a language change; a stored copy
// would keep the old language.
const Translations& carrierBulkDialogTexts() { return LocaleSettings::instance().currentTranslations(); }

// Opens a row's edit over the dialog; when it gives a request the row keeps
// it and, for "Edit and resend", is sent alone at once.
using CarrierBulkRowEdit = std::function<QCoro::Task<void>(QPointer<QWidget> over, QPointer<CarrierBulkSend> send,
                                                           int row, bool resend)>;

}  // namespace

// What differs between the carriers' dialogs.
// (Not in the anonymous namespace: the openers' coroutine frames hold one.)
struct CarrierBulkDialogSpec {
  // The texts here are functions rather than strings, so they are looked up when asked for and not
  // when the spec is filled.
  std::function<QString()> title;
  // What the view shows: its count line, its sending line, and whether the progress bar and the
  // summary cards appear.
  CarrierBulkView::Parts parts;
  // The send button's line: the pending count, or the running count.
  std::function<QString(const CarrierBulkSend&)> sendLabel;
  // Maystro's send button goes once a run has ended with nothing pending
  // (its room stays); the others' stays, disabled.
  bool hidesSendWhenDone = false;
  // None: rows are not edited.
  CarrierBulkRowEdit edit;
  // The message shown after a row's tracking number has reached the clipboard.
  std::function<QString()> trackingCopied;
  // How many field messages a failed row lists.
  int fieldLines = 3;
  // False hides Retry and also takes away the cancelling of a run: the first button then reads
  // Close and closes, even while sending.
  bool retries = true;
};

namespace {

// The frame of a row's edit: "Save" and the edit title, or "Send" and the
// resend title.
DispatchEditFrame carrierBulkEditFrame(const CarrierBulkSend& send, int row, bool resend, FormText editTitle,
                                       FormText resendTitle) {
  // The icon is drawn once, in the theme's colour at the time the edit opens, while the button's
  // text is a function.
  const QIcon icon = lineIcon(resend ? LineIcon::upload : LineIcon::edit, currentTheme().colorScheme.onPrimary,
                              UiScale::instance().px(16));
  const FormText submit([resend] {
    const Translations& texts = carrierBulkDialogTexts();
    return resend ? texts.g().send() : texts.g().save();
  });
  // Just the title that resend picks goes into the frame. The row's refusal goes with it, and the
  // dataError text is handed over as a function for refusalOf to use.
  return DispatchEditFrame{icon, submit, resend ? std::move(resendTitle) : std::move(editTitle),
                           send.refusalOf(row, [] { return carrierBulkDialogTexts().g().dataError(); })};
}

// Edits one row's parcel in a form, stores the result in the send and, for a resend, sends that
// row. The parameters are taken by value because the coroutine outlives the tap that started it,
// and both pointers may turn null while the form is open.
QCoro::Task<void> editEcotrackBulkRow(QPointer<QWidget> over, QPointer<CarrierBulkSend> target, int row, bool resend) {
  // The cast gives null for a null target as well as for another carrier's send, so the one test
  // below covers both.
  const QPointer<EcotrackBulkSend> send(qobject_cast<EcotrackBulkSend*>(target.data()));
  if (!over || !send || row < 0 || row >= send->rows().size()) co_return;
  // The order, and further down the request and the store, are copied into the coroutine's frame.
  // They stay valid while the form is open, even if the send is destroyed or its rows change.
  const quelva::Order order = *send->rows().at(row).order;
  const QString id = isolatedText(order.id);
  const FormText editTitle([id] { return carrierBulkDialogTexts().ordersView().dialogs().ecotrack().editOrder(id); });
  const FormText resendTitle(
      [id] { return carrierBulkDialogTexts().ordersView().dialogs().ecotrack().editAndSendOrder(id); });
  const DispatchEditFrame frame = carrierBulkEditFrame(*send, row, resend, editTitle, resendTitle);
  const quelva::ParcelCreate request = send->request(row);
  const quelva::Store store = send->store();
  std::optional<quelva::ParcelCreate> edited =
      co_await showEditEcotrackOrder(over, frame, request, order, store, send->http());
  // No value means the form gave no request, and the row stays as it was. The send is tested again
  // because the dialog that owns it may have closed during the wait.
  if (!edited || !send) co_return;
  // The request is stored before the send, so that sendSingle works from the edited values.
  send->updateOrderRequest(row, *edited);
  if (resend) co_await send->sendSingle(row);
}

// Takes the same path as the Ecotrack edit with this carrier's own types. The order id is joined
// to the title after a space here, where Ecotrack's translations take it as an argument.
QCoro::Task<void> editZrexpressBulkRow(QPointer<QWidget> over, QPointer<CarrierBulkSend> target, int row, bool resend) {
  const QPointer<ZrexpressBulkSend> send(qobject_cast<ZrexpressBulkSend*>(target.data()));
  if (!over || !send || row < 0 || row >= send->rows().size()) co_return;
  const quelva::Order order = *send->rows().at(row).order;
  const QString id = isolatedText(order.id);
  const FormText editTitle([id] { return carrierBulkDialogTexts().zrexpress().bulkSend().editOrder() + u' ' + id; });
  const FormText resendTitle(
      [id] { return carrierBulkDialogTexts().zrexpress().bulkSend().editAndResend() + u' ' + id; });
  const DispatchEditFrame frame = carrierBulkEditFrame(*send, row, resend, editTitle, resendTitle);
  const quelva::ZrexpressParcelCreateRequest request = send->request(row);
  const quelva::Store store = send->store();
  std::optional<quelva::ZrexpressParcelCreateRequest> edited =
      co_await showEditZrexpressOrder(over, frame, request, order, store, send->http());
  if (!edited || !send) co_return;
  send->updateOrderRequest(row, *edited);
  if (resend) co_await send->sendSingle(row);
}

// The check of a row whose send had no answer; the dialog is its context.
QCoro::Task<void> checkCarrierBulkRow(QPointer<QWidget> over, QPointer<CarrierBulkSend> send, int row) {
  if (!over || !send || row < 0 || row >= send->rows().size()) co_return;
  // Copied before the wait, so the check does not lean on the rows while it is out.
  const QString orderId = send->rows().at(row).order->id;
  const DispatchCheck check = co_await checkUnknownDispatch(over, orderId);
  // The answer is dropped when the send went away during the check, as there is no row left to
  // apply it to.
  if (send) send->applyCheck(row, check);
}

// Makes a button without text or parent: follow() sets the text later, and the layout it is added
// to gives it its parent. The name becomes its object name.
QPushButton* carrierBulkButton(const char* name, bool filled) {
  auto* button = new QPushButton;
  button->setObjectName(QString::fromLatin1(name));
  setThemeRole(button, filled ? ThemeRole::filledButton : ThemeRole::textButton);
  return button;
}

// Shows the common dialog for any carrier. Ownership of the send moves in two steps: it is
// released here and becomes a child of the view in the builder below, so it dies with the view.
// Callers pass a send that is not null, since the view binds a reference to it.
QPointer<FormDialog> openCarrierBulkDialog(QWidget* context, std::unique_ptr<CarrierBulkSend> made,
                                           CarrierBulkDialogSpec spec) {
  CarrierBulkSend* send = made.release();
  const QPointer<QWidget> screen(context);
  FormDialog::Options options;
  options.fullscreenOnMobile = true;
  options.form.title = spec.title;
  // The form's own cancel is left out because the button row below brings one that can also stop a
  // run.
  options.form.showCancel = false;
  // The dialog stays open after a run, so that its results can be read and failed rows taken up
  // again.
  options.form.closeOnSuccess = false;
  options.form.builder = [send, spec](FormKey&) -> QWidget* {
    auto* view = new CarrierBulkView(*send, spec.parts);
    // From here the view owns the send.
    send->setParent(view);
    // The slots hold this guarded pointer instead of the raw one, and so do the coroutines they
    // start, which can still be waiting after the view has gone.
    const QPointer<CarrierBulkSend> target(send);
    view->rowList()->setFieldLineLimit(spec.fieldLines);
    const QPointer<QWidget> over(view);
    const auto edit = spec.edit;
    // A sent or skipped row is settled: a tap changes nothing.
    QObject::connect(view->rowList(), &DispatchBulkRowList::rowTapped, view, [target, over, edit](int row) {
      // An empty edit, as in Maystro's dialog, makes a tap do nothing. The row number is checked
      // against the rows of this moment before it is used as an index.
      if (!target || !edit || row < 0 || row >= target->rows().size()) return;
      const CarrierBulkStatus status = target->rows().at(row).status;
      if (status == CarrierBulkStatus::success || status == CarrierBulkStatus::skipped) return;
      // The task is not awaited: a QCoro coroutine starts at once and goes on after its handle is
      // dropped, so the slot returns while the form is open.
      edit(over, target, row, false);
    });
    // A parcel that exists unrecorded is recorded, never sent again; any
    // other failed row opens its edit and is sent alone once saved.
    QObject::connect(view->rowList(), &DispatchBulkRowList::resendTapped, view, [target, over, edit](int row) {
      if (!target || row < 0 || row >= target->rows().size()) return;
      // The unknown outcome is tested first, because sending such a row again could create a
      // second parcel when the first one did arrive. A row that is neither unknown nor unrecorded
      // needs an edit, so without one nothing happens.
      if (target->rows().at(row).outcomeUnknown)
        checkCarrierBulkRow(over, target, row);
      else if (target->rows().at(row).unrecorded)
        target->sendSingle(row);
      else if (edit)
        edit(over, target, row, true);
    });
    const auto copied = spec.trackingCopied;
    QObject::connect(view->rowList(), &DispatchBulkRowList::copyTapped, view, [target, over, copied](int row) {
      if (!target || !over || row < 0 || row >= target->rows().size()) return;
      // A reference into the rows is enough here, since nothing in this slot waits before the
      // number is copied.
      const std::optional<QString>& tracking = target->rows().at(row).trackingNumber;
      if (!tracking) return;
      // A failed copy shows its own error and returns, so the success message never appears for a
      // number that was not copied.
      if (!copyToClipboard(nativeClipboard(), *tracking)) {
        SnackbarContextX::showErrorSnackBar(over.data(), copyFailedText());
        return;
      }
      SnackbarContextX::showSnackBar(over.data(), copied(), std::nullopt, std::nullopt, std::chrono::seconds(1));
    });
    return view;
  };
  // The submit callback that the form passes in is not used. The send button calls
  // runCarrierBulkSend directly, so a run goes past the form's own submit handling.
  options.form.submitButtonBuilder = [send, screen, spec](std::function<void()>) -> QWidget* {
    auto* buttons = new QWidget;
    // Side by side while they fit; on a narrow window (a longer language,
    // Retry shown) the row goes on to a second line rather than cut a label.
    const int gap = UiScale::instance().px(8);
    auto* row = new FlowLayout(gap, gap, buttons);
    row->setContentsMargins(0, 0, 0, 0);
    auto* cancel = carrierBulkButton("carrierBulkCancel", false);
    auto* retry = carrierBulkButton("carrierBulkRetry", false);
    auto* sendButton = carrierBulkButton("carrierBulkSend", true);
    row->addWidget(cancel);
    row->addWidget(retry);
    row->addWidget(sendButton);
    // Once gone, the send button keeps its room, so that nothing slides
    // under the pointer that pressed it.
    QSizePolicy keepsRoom = sendButton->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    sendButton->setSizePolicy(keepsRoom);
    const QPointer<CarrierBulkSend> target(send);
    const bool retries = spec.retries;
    // Cancel while a run is out, else Close; Maystro's only closes.
    QObject::connect(cancel, &QPushButton::clicked, buttons, [target, buttons, retries] {
      if (!target) return;
      // A press during a run cancels it and leaves the dialog open; it takes another press, once
      // the run has ended, to close.
      if (retries && target->isProcessing()) return target->cancel();
      // The button row is built before it has a place in the dialog, so the dialog is looked for
      // at the time of the press, by walking up to the nearest FormDialog.
      for (QWidget* up = buttons; up; up = up->parentWidget())
        if (auto* dialog = qobject_cast<FormDialog*>(up)) return dialog->dismiss();
    });
    QObject::connect(retry, &QPushButton::clicked, buttons, [target] {
      if (target) target->retryAllFailed();
    });
    // The run gets the widget that the dialog was opened from, not the dialog, as a guarded
    // pointer that is null once that widget is gone.
    QObject::connect(sendButton, &QPushButton::clicked, buttons,
                     [screen, target] { runCarrierBulkSend(screen, target); });
    const auto sendLabel = spec.sendLabel;
    const bool hidesSend = spec.hidesSendWhenDone;
    // Sets every button from the send's present state, so it can run at any time and in any order.
    // The raw button pointers hold because the buttons are children of the widget that is the
    // context of the connection below.
    const auto follow = [target, cancel, retry, sendButton, sendLabel, retries, hidesSend] {
      if (!target) return;
      const auto& bulk = carrierBulkDialogTexts().zrexpress().bulkSend();
      cancel->setText(retries && target->isProcessing() ? bulk.cancel() : carrierBulkDialogTexts().app().general().close());
      // Only refused rows are sent again; the rows to check are not.
      const int refused = carrierBulkOutcomesOf(*target).refused;
      retry->setText(bulk.retryFailed(QString::number(refused)));
      retry->setVisible(retries && !target->isProcessing() && refused > 0);
      // The carrier chooses the text: Ecotrack and ZR Express show counts that change during a
      // run, Maystro a fixed line.
      sendButton->setText(sendLabel(*target));
      // A run holds the button in place, disabled: a second press lands on
      // it, never on Close beside it.
      sendButton->setVisible(!hidesSend || target->canSend() || target->isProcessing());
      sendButton->setEnabled(target->canSend());
    };
    QObject::connect(send, &CarrierBulkSend::changed, buttons, follow);
    onLanguageChange(buttons, follow);
    // Gives the buttons their first texts and states, before the send has emitted anything.
    follow();
    return buttons;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->show();
  // The guarded pointer turns null when the dialog is deleted, so callers can keep it across a
  // wait.
  return QPointer<FormDialog>(dialog);
}

}  // namespace

// The card may grow in width, so that a row of them shares the space, but keeps the height from
// sizeHint.
CarrierBulkSummaryCard::CarrierBulkSummaryCard(LineIcon icon, QColor color, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(std::move(color)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The view sets every card each time it renders, so an unchanged count returns here without a
// repaint.
void CarrierBulkSummaryCard::setCount(int count) {
  if (count == count_) return;
  count_ = count;
  update();
}

void CarrierBulkSummaryCard::setLabel(const QString& label) {
  if (label == label_) return;
  label_ = label;
  // A longer or shorter label changes the width in sizeHint, so the layout has to be told as well
  // as the paint.
  updateGeometry();
  update();
}

namespace {

// Takes the size before scaling. sizeHint and paintEvent both get their fonts here, which keeps
// measured and painted text alike.
QFont carrierBulkSummaryFont(const QFont& base, int pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(UiScale::instance().px(pixels));
  font.setBold(bold);
  return font;
}

}  // namespace

// Adds up the same steps that paintEvent walks down, so a change to one must be made in the other.
// At a scale where px(n) is n, the fixed part of the height is 8 + 18 + 2 + 8 = 36, and the
// heights of the two text lines come on top.
QSize CarrierBulkSummaryCard::sizeHint() const {
  const UiScale& scale = UiScale::instance();
  const QFontMetrics number(carrierBulkSummaryFont(font(), 18, true));
  const QFontMetrics caption(carrierBulkSummaryFont(font(), 11, false));
  const int width = std::max(number.horizontalAdvance(QString::number(count_)), caption.horizontalAdvance(label_));
  return {width + scale.px(12), scale.px(8) + scale.px(18) + scale.px(2) + number.height() + caption.height() + scale.px(8)};
}

void CarrierBulkSummaryCard::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side puts the one-pixel border wholly inside the widget; on the bare
  // rectangle half of the stroke would be clipped.
  const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(ThemeRoles::tint(color_, 30), 1));
  painter.setBrush(ThemeRoles::tint(color_, 10));
  painter.drawRoundedRect(card, scale.px(10), scale.px(10));
  int top = scale.px(8);
  const int side = scale.px(18);
  // Centres the icon: in a card 100 wide with an 18 icon, its left edge is at (100 - 18) / 2 = 41.
  paintLineIcon(painter, QRectF((width() - side) / 2.0, top, side, side), icon_, color_);
  top += side + scale.px(2);
  painter.setPen(color_);
  const QFont number = carrierBulkSummaryFont(font(), 18, true);
  painter.setFont(number);
  const int numberHeight = QFontMetrics(number).height();
  painter.drawText(QRect(0, top, width(), numberHeight), Qt::AlignCenter, QString::number(count_));
  // At a scale where px(n) is n the number starts at 8 + 18 + 2 = 28, and the caption right below
  // it.
  top += numberHeight;
  const QFont caption = carrierBulkSummaryFont(font(), 11, false);
  painter.setFont(caption);
  const QFontMetrics metrics(caption);
  // The caption keeps a small margin on both sides, and a label too long for what is left ends in
  // an ellipsis instead of running over the border.
  painter.drawText(QRect(scale.px(4), top, width() - scale.px(8), metrics.height()), Qt::AlignCenter,
                   metrics.elidedText(label_, Qt::ElideRight, width() - scale.px(8)));
}

// Lays out the column from top to bottom and leaves the changing content to render(). The send is
// held by reference and must live as long as the view, which openCarrierBulkDialog ensures by
// making it the view's child.
CarrierBulkView::CarrierBulkView(CarrierBulkSend& send, Parts parts, QWidget* parent)
    : QWidget(parent), send_(send), parts_(std::move(parts)) {
  setObjectName(QStringLiteral("carrierBulkView"));
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(10));
  counts_ = new QLabel;
  counts_->setObjectName(QStringLiteral("carrierBulkCounts"));
  counts_->setTextFormat(Qt::PlainText);
  // Maystro's line grows with the orders to check: it wraps, never widens
  // the dialog.
  counts_->setWordWrap(true);
  // The muted palette is made once and used again for the sending line.
  QPalette muted = counts_->palette();
  muted.setColor(QPalette::WindowText, theme.roles.mutedText);
  counts_->setPalette(muted);
  column->addWidget(counts_);
  progress_ = new QProgressBar;
  progress_->setTextVisible(false);
  progress_->setFixedHeight(scale.px(6));
  // QProgressBar counts in whole numbers, so the share from 0 to 1 is spread over 1000 steps to
  // let the animation move smoothly.
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  progress_->setVisible(parts_.showsProgress);
  column->addWidget(progress_);
  progressAnimation_ = new AnimationController(kProgressDuration, this);
  // The share is cut down to a whole step: 0.25 gives 250, and 0.3337 gives 333.
  connect(progressAnimation_, &AnimationController::valueChanged, this,
          [this](double value) { progress_->setValue(static_cast<int>(value * 1000)); });
  sendingRow_ = new QWidget;
  auto* sendingLine = new QHBoxLayout(sendingRow_);
  sendingLine->setContentsMargins(0, 0, 0, 0);
  sendingLine->setSpacing(scale.px(8));
  sending_ = new QLabel;
  sending_->setObjectName(QStringLiteral("carrierBulkSending"));
  sending_->setTextFormat(Qt::PlainText);
  sending_->setPalette(muted);
  // The stretches at both ends keep the spinner and its text centred.
  sendingLine->addStretch(1);
  sendingLine->addWidget(new ProgressSpinner(scale.px(14)));
  sendingLine->addWidget(sending_);
  sendingLine->addStretch(1);
  // Hidden until render() finds a run under way.
  sendingRow_->setVisible(false);
  column->addWidget(sendingRow_);
  if (parts_.showsSummary) {
    auto* cards = new QHBoxLayout;
    cards->setSpacing(scale.px(8));
    // The order of these entries is the order of the counters in render(), which pairs them by
    // index. Adding or moving one here calls for the same change there, and the last must stay the
    // rows to check, as render() hides that card on its own.
    const std::pair<LineIcon, QColor> kinds[] = {{LineIcon::infoOutline, theme.roles.neutral},
                                                 {LineIcon::checkCircleOutline, theme.roles.success},
                                                 {LineIcon::errorOutline, theme.roles.danger},
                                                 {LineIcon::redo, theme.roles.warning},
                                                 {LineIcon::infoOutline, theme.roles.warning}};
    for (const auto& [icon, color] : kinds) {
      auto* card = new CarrierBulkSummaryCard(icon, color);
      cards->addWidget(card, 1);
      summary_ << card;
    }
    column->addLayout(cards);
  }
  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("carrierBulkError"));
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  QPalette red = error_->palette();
  red.setColor(QPalette::WindowText, theme.roles.danger);
  error_->setPalette(red);
  column->addWidget(error_);
  // Made before it is added to the column, because the preparing widget above it takes the list in
  // its constructor.
  rows_ = new DispatchBulkRowList;
  column->addWidget(new CarrierBulkPreparing(send_, {rows_}));
  column->addWidget(rows_);
  column->addStretch(1);
  // The send's changes and a language change lead to the same render(), so neither needs to know
  // what the other altered.
  connect(&send_, &CarrierBulkSend::changed, this, [this] { render(); });
  bindTexts(this, [this] { render(); });
}

// Rebuilds everything shown from the send's present state and keeps no other record than the
// progress target, so extra calls do no harm.
void CarrierBulkView::render() {
  error_->setText(send_.globalError().value_or(QString()));
  error_->setVisible(send_.globalError().has_value());
  counts_->setText(parts_.countLine(send_));
  const bool running = send_.isProcessing();
  sendingRow_->setVisible(running && parts_.sendingLine);
  // Tested first because calling an empty std::function throws. Maystro's dialog sets no sending
  // line, so its row stays hidden.
  if (parts_.sendingLine) sending_->setText(parts_.sendingLine(send_));
  if (!summary_.isEmpty()) {
    // Failed counts the refused rows; the rows to check have their own
    // counter, shown while there are any.
    const auto& labels = carrierBulkDialogTexts().zrexpress().summary();
    const CarrierBulkOutcomes outcomes = carrierBulkOutcomesOf(send_);
    const std::pair<int, QString> counters[] = {
        {send_.count(CarrierBulkStatus::pending), labels.pending()},
        {send_.count(CarrierBulkStatus::success), labels.sent()},
        {outcomes.refused, labels.failed()},
        {send_.count(CarrierBulkStatus::skipped), labels.skipped()},
        {outcomes.toCheck, carrierBulkDialogTexts().ordersView().dialogs().bulk().toCheck()}};
    // Card i takes counter i; both lists hold five entries.
    for (int i = 0; i < summary_.size(); ++i) {
      summary_.at(i)->setCount(counters[i].first);
      summary_.at(i)->setLabel(counters[i].second);
    }
    summary_.last()->setVisible(outcomes.toCheck > 0);
  }
  // The bar moves to each new share over the same time, from wherever it
  // stands.
  const double progress = send_.progress();
  // Compared with the last target, not with where the bar stands. Without this test each change
  // that leaves the share alone would start the animation anew. If the target goes from 0.25 to
  // 0.5 while the bar is at 0.2, it runs on from 0.2.
  if (progress != progressTarget_) {
    progressTarget_ = progress;
    progressAnimation_->animateTo(progress, kProgressDuration);
  }
  rows_->setRows(send_.paintedRows());
}

namespace {

using CarrierBulkSendMaker =
    std::function<QCoro::Task<std::unique_ptr<CarrierBulkSend>>(QList<quelva::Order>, quelva::Store)>;

// Refuses an inactive integration (`notConnected`) and an empty selection
// (`noOrders`) in snack bars, then makes the carrier's send, whose failure
// reads in a snack bar too; none then, or when the screen went meanwhile.
QCoro::Task<std::unique_ptr<CarrierBulkSend>> makeCarrierBulkSend(QPointer<QWidget> screen, bool active,
                                                                   QString notConnected, QString noOrders,
                                                                   QList<quelva::Order> orders, quelva::Store store,
                                                                   CarrierBulkSendMaker make) {
  // The arguments are held by value, as they must last through the wait for the maker. Without a
  // screen there is nowhere to show a message, so this test comes before the others.
  if (!screen) co_return std::unique_ptr<CarrierBulkSend>();
  if (!active) {
    SnackbarContextX::showErrorSnackBar(screen, notConnected);
    co_return std::unique_ptr<CarrierBulkSend>();
  }
  if (orders.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(screen, noOrders);
    co_return std::unique_ptr<CarrierBulkSend>();
  }
  std::unique_ptr<CarrierBulkSend> made;
  // The error is kept until after the screen has been tested again, since showing it needs a
  // screen that may have gone during the wait.
  std::exception_ptr failure;
  try {
    made = co_await make(std::move(orders), std::move(store));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!screen) co_return std::unique_ptr<CarrierBulkSend>();
  if (failure) SnackbarContextX::showErrorSnackBar(screen, errorText(failure));
  // After a failure this is still null, so the caller needs just one test for a refusal, an error
  // or a lost screen.
  co_return made;
}

// Waits for nothing itself; it is a coroutine so that it fits the common maker type. The pointer
// is declared with the base type because that is what the task returns. The HTTP client is passed
// on by reference and must outlive the send.
QCoro::Task<std::unique_ptr<CarrierBulkSend>> makeEcotrackBulkSendOf(QList<quelva::Order> orders, quelva::Store store,
                                                                     quelva::HttpClient& http, QString userId) {
  // The parcels are built once the dialog shows.
  std::unique_ptr<CarrierBulkSend> made =
      std::make_unique<EcotrackBulkSend>(orders, std::move(store), http, std::move(userId));
  co_return made;
}

CarrierBulkSendMaker ecotrackBulkSendMaker(quelva::HttpClient& http, QString userId) {
  // An ordinary lambda that calls a named coroutine. Were the lambda a coroutine itself, its
  // captures would live in the lambda object and not in the frame, and could be gone when it
  // resumes.
  return [&http, userId](QList<quelva::Order> orders, quelva::Store store) {
    return makeEcotrackBulkSendOf(std::move(orders), std::move(store), http, userId);
  };
}

QCoro::Task<std::unique_ptr<CarrierBulkSend>> makeZrexpressBulkSendOf(QList<quelva::Order> orders, quelva::Store store,
                                                                      quelva::HttpClient& http) {
  std::unique_ptr<CarrierBulkSend> made = std::make_unique<ZrexpressBulkSend>(orders, std::move(store), http);
  co_return made;
}

CarrierBulkSendMaker zrexpressBulkSendMaker(quelva::HttpClient& http) {
  // Holds the client by reference, so the client must outlive this maker too.
  return [&http](QList<quelva::Order> orders, quelva::Store store) {
    return makeZrexpressBulkSendOf(std::move(orders), std::move(store), http);
  };
}

}  // namespace

// Refusals and errors are shown by makeCarrierBulkSend; here they come back as a null dialog
// pointer.
QCoro::Task<QPointer<FormDialog>> openBulkSendToEcotrackDialog(QWidget* context, QList<quelva::Order> orders,
                                                               quelva::Store store, quelva::HttpClient& http,
                                                               std::function<std::optional<QString>()> signedInUserId) {
  const QPointer<QWidget> screen(context);
  const auto& texts = carrierBulkDialogTexts().ordersView().dialogs().ecotrack();
  // Read before the store is moved away below. A store without the integration counts as not
  // active.
  const bool active = store.integrations.ecotrack && store.integrations.ecotrack->active;
  // A missing callback and a missing user both give an empty string. The id is taken once, before
  // the wait, and the send keeps using it.
  const QString userId = signedInUserId ? signedInUserId().value_or(QString()) : QString();
  std::unique_ptr<CarrierBulkSend> made = co_await makeCarrierBulkSend(
      screen, active, texts.storeNotConnected(), texts.noOrdersSelected(), std::move(orders), std::move(store),
      ecotrackBulkSendMaker(http, userId));
  // The screen is tested here as well, since the dialog is about to be opened over it.
  if (!made || !screen) co_return QPointer<FormDialog>();
  CarrierBulkDialogSpec spec;
  spec.title = [] { return carrierBulkDialogTexts().app().orders().dialogs().ecotrack().sendEcotrack(); };
  // None of the functions in the spec captures anything: each takes the send as an argument or
  // reads the texts when called, so they stay valid after this coroutine has ended.
  spec.parts.countLine = [](const CarrierBulkSend& send) {
    return carrierBulkDialogTexts().ordersView().dialogs().ecotrack().selectionCount(QString::number(send.rows().size()));
  };
  spec.parts.sendingLine = [](const CarrierBulkSend& send) {
    return carrierBulkDialogTexts().ordersView().dialogs().ecotrack().sendingPendingOrders(
        QString::number(send.count(CarrierBulkStatus::pending)));
  };
  spec.parts.showsSummary = true;
  spec.sendLabel = [](const CarrierBulkSend& send) {
    const auto& now = carrierBulkDialogTexts().ordersView().dialogs().ecotrack();
    // During a run the button shows how many rows are done out of all, such as 4 and 10 when four
    // of ten are processed; otherwise it shows how many are pending.
    if (send.isProcessing())
      return now.sendingProgress(QString::number(send.processedCount()), QString::number(send.rows().size()));
    return now.sendPending(QString::number(send.count(CarrierBulkStatus::pending)));
  };
  spec.edit = editEcotrackBulkRow;
  spec.trackingCopied = [] { return carrierBulkDialogTexts().ordersView().dialogs().ecotrack().trackingNumberCopied(); };
  // Failed rows list up to six field messages here, twice the default of three.
  spec.fieldLines = 6;
  co_return openCarrierBulkDialog(screen, std::move(made), spec);
}

QCoro::Task<QPointer<FormDialog>> openBulkSendToZrexpressDialog(QWidget* context, QList<quelva::Order> orders,
                                                                quelva::Store store, quelva::HttpClient& http) {
  const QPointer<QWidget> screen(context);
  const auto& texts = carrierBulkDialogTexts().zrexpress().bulkSend();
  // Taken before the move of the store, as in the Ecotrack opener.
  const bool active = store.integrations.zrexpress && store.integrations.zrexpress->active;
  std::unique_ptr<CarrierBulkSend> made = co_await makeCarrierBulkSend(
      screen, active, texts.notConnected(), texts.noOrdersSelected(), std::move(orders), std::move(store),
      zrexpressBulkSendMaker(http));
  // Null also after a refusal or a failed build, for which the user has already seen a snack bar.
  if (!made || !screen) co_return QPointer<FormDialog>();
  CarrierBulkDialogSpec spec;
  spec.title = [] { return carrierBulkDialogTexts().zrexpress().bulkSend().title(); };
  spec.parts.countLine = [](const CarrierBulkSend& send) {
    return carrierBulkDialogTexts().zrexpress().bulkSend().ordersCount(QString::number(send.rows().size()));
  };
  spec.parts.sendingLine = [](const CarrierBulkSend& send) {
    return carrierBulkDialogTexts().zrexpress().bulkSend().sendingPending(
        QString::number(send.count(CarrierBulkStatus::pending)));
  };
  spec.parts.showsSummary = true;
  // Follows the Ecotrack rule: processed and total during a run, pending otherwise.
  spec.sendLabel = [](const CarrierBulkSend& send) {
    const auto& now = carrierBulkDialogTexts().zrexpress().bulkSend();
    if (send.isProcessing())
      return now.sendingProgress(QString::number(send.processedCount()), QString::number(send.rows().size()));
    return now.sendPending(QString::number(send.count(CarrierBulkStatus::pending)));
  };
  spec.edit = editZrexpressBulkRow;
  spec.trackingCopied = [] { return carrierBulkDialogTexts().zrexpress().bulkSend().trackingNumberCopied(); };
  // Two field messages per failed row, fewer than the default.
  spec.fieldLines = 2;
  co_return openCarrierBulkDialog(screen, std::move(made), spec);
}

// Does not go through makeCarrierBulkSend, so an unusable store or an empty selection gives a null
// pointer without a message. Nothing is awaited in it, which is why the plain context pointer is
// enough and is tested just once.
QCoro::Task<QPointer<FormDialog>> openBulkSendToMaystroDialog(QWidget* context, QList<quelva::Order> orders,
                                                              quelva::Store store, quelva::HttpClient& http) {
  if (!context) co_return QPointer<FormDialog>();
  if (!store.integrations.maystroDelivery || !store.integrations.maystroDelivery->active || orders.isEmpty())
    co_return QPointer<FormDialog>();
  // The store is copied into the send here, not moved.
  auto made = std::make_unique<MaystroBulkSend>(orders, store, http);
  CarrierBulkDialogSpec spec;
  spec.title = [] { return carrierBulkDialogTexts().app().orders().dialogs().maystro().bulkSendMaystro(); };
  spec.parts.countLine = [](const CarrierBulkSend& send) {
    // The line gives the sent, refused and skipped counts, and the outcomes are handed on for the
    // rows still to check, so that those are not mixed in with the refused.
    const CarrierBulkOutcomes outcomes = carrierBulkOutcomesOf(send);
    return carrierBulkLineWithToCheck(
        carrierBulkDialogTexts().app().orders().dialogs().maystro().countLine(
            QString::number(send.count(CarrierBulkStatus::success)), QString::number(outcomes.refused),
            QString::number(send.count(CarrierBulkStatus::skipped))),
        outcomes);
  };
  // The label carries no count, so the send is not looked at.
  spec.sendLabel = [](const CarrierBulkSend&) {
    return carrierBulkDialogTexts().app().orders().dialogs().maystro().sendMaystro();
  };
  spec.hidesSendWhenDone = true;
  // Uses the Ecotrack text for a copied tracking number.
  spec.trackingCopied = [] { return carrierBulkDialogTexts().ordersView().dialogs().ecotrack().trackingNumberCopied(); };
  spec.parts.showsProgress = false;
  // With no edit set either, a failed row can be checked or recorded from the list but not
  // changed.
  spec.retries = false;
  co_return openCarrierBulkDialog(context, std::move(made), spec);
}

namespace {

// Returns at once for a null dialog, which is what a refused opening gives. The isClosed test
// matters because a signal emitted before the wait began would not be seen by it.
QCoro::Task<void> carrierBulkDialogClosed(QPointer<FormDialog> dialog) {
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
}

}  // namespace

// Opens the dialog and finishes when it has closed, so a caller can await the whole visit; after a
// refusal it finishes without waiting for any dialog.
QCoro::Task<void> showBulkSendToEcotrackDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                               quelva::HttpClient& http,
                                               std::function<std::optional<QString>()> signedInUserId) {
  QPointer<FormDialog> dialog =
      co_await openBulkSendToEcotrackDialog(context, std::move(orders), std::move(store), http, std::move(signedInUserId));
  co_await carrierBulkDialogClosed(dialog);
}

QCoro::Task<void> showBulkSendToZrexpressDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                                quelva::HttpClient& http) {
  QPointer<FormDialog> dialog = co_await openBulkSendToZrexpressDialog(context, std::move(orders), std::move(store), http);
  co_await carrierBulkDialogClosed(dialog);
}

// Finishes without a message when the Maystro opener refuses, as that opener shows none.
QCoro::Task<void> showBulkSendToMaystroDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                              quelva::HttpClient& http) {
  QPointer<FormDialog> dialog = co_await openBulkSendToMaystroDialog(context, std::move(orders), std::move(store), http);
  co_await carrierBulkDialogClosed(dialog);
}

}  // namespace ravureda

#include "moc_carrier_bulk_dialog.cpp"
