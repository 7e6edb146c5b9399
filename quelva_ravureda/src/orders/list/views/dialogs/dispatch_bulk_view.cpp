/*
 * Draws the body of a bulk-send dialog from a CarrierBulkSend and holds small helpers for dialogs
 * of that kind. The view keeps no copy of the rows or counts: a changed() signal or a language
 * switch leads to render(), which reads the send again and rewrites the labels, bar, row list and
 * error card. Taps travel the other way, as signals of the view, except a resend tap on a row of
 * unknown outcome, which starts a check whose answer goes back through applyCheck(). The views
 * hold the send by reference, so it has to outlive them.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_summary.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// The error lines the card lists before it counts the rest.
constexpr int kBulkShownErrorLines = 5;

const Translations& bulkViewTexts() { return LocaleSettings::instance().currentTranslations(); }

// Plain text is set because these labels show error lines and amounts: QLabel's automatic format
// could read a "<" in such a line as markup.
QLabel* bulkPlainLabel(QWidget* parent = nullptr) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The check of a row whose send had no answer; the dialog's body is its
// context.
QCoro::Task<void> checkDispatchBulkRow(QPointer<QWidget> over, QPointer<CarrierBulkSend> send, int row) {
  // The arguments are QPointers taken by value, since the coroutine goes on after the tap handler
  // has returned and the dialog may close during the wait.
  if (!over || !send || row < 0 || row >= send->rows().size()) co_return;
  // The id is copied before the wait, as the reference from rows() need not hold once the
  // coroutine is suspended.
  const QString orderId = send->rows().at(row).order->id;
  const DispatchCheck check = co_await checkUnknownDispatch(over, orderId);
  // Only the send is tested here. The check can answer even when its widget is gone, and a parcel
  // found sent must still reach the row.
  if (send) send->applyCheck(row, check);
}

}  // namespace

// A null screen shows nothing, so a caller may pass one that closed during a run. The switch has
// no default, which lets compilers that warn about unhandled enumerators point here when Kind
// grows.
void showDispatchBulkNotice(QWidget* screen, const DispatchBulkNotice& notice) {
  if (screen == nullptr) return;
  switch (notice.kind) {
    case DispatchBulkNotice::Kind::info:
      SnackbarContextX::showInfoSnackBar(screen, notice.text);
      break;
    case DispatchBulkNotice::Kind::success:
      SnackbarContextX::showSuccessSnackBar(screen, notice.text);
      break;
    case DispatchBulkNotice::Kind::error:
      SnackbarContextX::showErrorSnackBar(screen, notice.text);
      break;
    case DispatchBulkNotice::Kind::none:
      break;
  }
}

CarrierBulkPreparing::CarrierBulkPreparing(const CarrierBulkSend& send, QList<QWidget*> rows, QWidget* parent)
    : QWidget(parent), send_(send) {
  setObjectName(QStringLiteral("carrierBulkPreparing"));
  // Held weakly, because the row widgets belong to the dialog and may be destroyed before this
  // one; follow() skips those that are gone.
  for (QWidget* row : rows) rows_ << QPointer<QWidget>(row);
  const UiScale& scale = UiScale::instance();
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, scale.px(24), 0, scale.px(24));
  line->setSpacing(scale.px(8));
  line_ = bulkPlainLabel();
  line_->setWordWrap(false);
  QPalette muted = line_->palette();
  muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
  line_->setPalette(muted);
  line->addStretch(1);
  line->addWidget(new ProgressSpinner(scale.px(16)));
  line->addWidget(line_);
  line->addStretch(1);
  connect(&send_, &CarrierBulkSend::changed, this, &CarrierBulkPreparing::follow);
  bindTexts(this, [this] { line_->setText(bulkViewTexts().ordersView().dialogs().ecotrack().preparing()); });
  // changed() tells only of later changes, so the state at construction has to be applied by hand.
  follow();
}

void CarrierBulkPreparing::follow() {
  // A widget shown before it is placed would stand as a window of its own:
  // one without a parent is only ever hidden here (it shows with its parent).
  const auto showIf = [](QWidget* widget, bool shown) {
    // Hiding works with or without a parent, but showing waits for one. In DispatchBulkView the
    // row list is passed in before the layout adopts it, so the first follow() leaves it alone
    // when nothing is being prepared.
    if (!shown)
      widget->hide();
    else if (widget->parentWidget() != nullptr)
      widget->show();
  };
  const bool preparing = send_.isPreparing();
  showIf(this, preparing);
  // The spinner and the rows take opposite states from one flag, so both are never asked to show
  // at the same time.
  for (const QPointer<QWidget>& row : std::as_const(rows_))
    if (row) showIf(row, !preparing);
}

void holdUntilPrepared(QWidget* send, const CarrierBulkSend& from) {
  const auto follow = [send, &from] { send->setEnabled(from.isPrepared()); };
  // The button is the connection's context object, so the lambda and its raw pointer are dropped
  // with the button.
  QObject::connect(&from, &CarrierBulkSend::changed, send, follow);
  follow();
}

// Builds the widgets from top to bottom, then connects and draws them. render() writes to nearly
// all of them without a null test, so it may run only once the last one exists.
DispatchBulkView::DispatchBulkView(CarrierBulkSend& send, std::function<QString()> forcedBanner, QWidget* parent)
    : QWidget(parent), send_(send) {
  setObjectName(QStringLiteral("dispatchBulkView"));
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const auto& texts = bulkViewTexts().ordersView().dialogs().ecotrack();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));

  banner_ = new AlertCard(new LineIconWidget(LineIcon::infoOutline, theme.colorScheme.primary, 22),
                          theme.colorScheme.primary, forcedBanner());
  banner_->setObjectName(QStringLiteral("dispatchBulkBanner"));
  // Visibility is settled here once; a language switch renews the banner's text but does not show
  // or hide it.
  banner_->setVisible(!forcedBanner().isEmpty());
  column->addWidget(banner_);

  summary_ = bulkPlainLabel();
  summary_->setObjectName(QStringLiteral("dispatchBulkSummary"));
  column->addWidget(dispatchSectionCard(texts.ordersSummary(), summary_));

  progress_ = new QWidget;
  progress_->setObjectName(QStringLiteral("dispatchBulkProgress"));
  auto* progressRow = new QHBoxLayout(progress_);
  progressRow->setContentsMargins(0, 0, 0, 0);
  progressRow->setSpacing(scale.px(12));
  auto* logo = new QuelvaAnimatedLogo;
  logo->setFixedSize(scale.px(28), scale.px(28));
  progressRow->addWidget(logo);
  auto* progressColumn = new QVBoxLayout;
  progressText_ = bulkPlainLabel();
  progressText_->setObjectName(QStringLiteral("dispatchBulkProgressText"));
  progressBar_ = new QProgressBar;
  progressBar_->setTextVisible(false);
  // The bar counts in thousandths of the run, so its steps stay fine whatever the number of
  // orders.
  progressBar_->setRange(0, 1000);
  progressColumn->addWidget(progressText_);
  progressColumn->addWidget(progressBar_);
  progressRow->addLayout(progressColumn, 1);
  column->addWidget(progress_);

  rows_ = new DispatchBulkRowList;
  connect(rows_, &DispatchBulkRowList::rowTapped, this, &DispatchBulkView::rowTapped);
  // A row whose send had no answer is checked, not edited and resent.
  connect(rows_, &DispatchBulkRowList::resendTapped, this, [this](int row) {
    // The index is tested before the row is read. Rows with a known outcome go out as resendTapped
    // for the carrier's dialog to handle.
    if (row >= 0 && row < send_.rows().size() && send_.rows().at(row).outcomeUnknown)
      checkDispatchBulkRow(this, &send_, row);
    else
      emit resendTapped(row);
  });
  column->addWidget(new CarrierBulkPreparing(send_, {rows_}));
  column->addWidget(rows_);

  errorLines_ = bulkPlainLabel();
  errorLines_->setObjectName(QStringLiteral("dispatchBulkErrorLines"));
  QPalette errorInk = errorLines_->palette();
  errorInk.setColor(QPalette::WindowText, theme.colorScheme.error);
  errorLines_->setPalette(errorInk);
  errors_ = dispatchSectionCard(texts.errors(), errorLines_);
  column->addWidget(errors_);
  column->addStretch(1);

  connect(&send_, &CarrierBulkSend::changed, this, &DispatchBulkView::render);
  render();
  // The banner and the card headings are set once; the rest is drawn by
  // render.
  QWidget* summaryCard = summary_->parentWidget();
  // Takes forcedBanner by copy and calls it again on each switch, so the text comes in the new
  // language. The headings are looked up by object name, which must match the name
  // dispatchSectionCard gives them.
  onLanguageChange(this, [this, summaryCard, forcedBanner] {
    // A carrier that never forces free shipping gives no banner text, and
    // the card then has no title.
    if (QLabel* title = banner_->titleLabel()) title->setText(forcedBanner());
    const auto& now = bulkViewTexts().ordersView().dialogs().ecotrack();
    if (auto* heading = summaryCard->findChild<QLabel*>(QStringLiteral("dispatchSectionHeading")))
      heading->setText(now.ordersSummary());
    if (auto* heading = errors_->findChild<QLabel*>(QStringLiteral("dispatchSectionHeading")))
      heading->setText(now.errors());
    // Counts, amounts and progress are translated sentences too, so they are drawn again even
    // though the send has not changed.
    render();
  });
}

DispatchBulkView::~DispatchBulkView() = default;

QWidget* DispatchBulkView::banner() const { return banner_; }

// Redraws everything that depends on the send, from scratch on each call, so it can run at any
// time and any number of times.
void DispatchBulkView::render() {
  const Translations& texts = bulkViewTexts();
  const auto& common = texts.ordersView().dialogs();
  const auto& ecotrack = common.ecotrack();
  const int total = static_cast<int>(send_.rows().size());
  const CarrierBulkOutcomes outcomes = carrierBulkOutcomesOf(send_);
  const int sent = outcomes.sent;
  // Rows waiting for a check count as failed for the progress, since their send is over. With 10
  // rows, 4 sent, 2 refused and 1 to check, failed is 3, done is 7 and the bar stands at 700.
  const int failed = outcomes.refused + outcomes.toCheck;

  double amount = 0;
  for (const CarrierBulkRow& row : send_.rows()) amount += row.order->total.toDouble();
  QStringList summary{ecotrack.ordersCount() + u' ' + QString::number(total),
                      common.totalAmountLabel() + u' ' +
                          moneyText(MoneyForm::carrierDialogTotal, amount, quelva::getCurrencySymbol(send_.store()))};
  // The result lines stay away until a row has an outcome. The failed line shows the refused rows
  // alone, and rows to check get their own line, so no row is counted twice.
  if (sent > 0 || failed > 0) {
    summary << common.sentSuccessfullyLabel() + u' ' + QString::number(sent);
    summary << common.sendFailedLabel() + u' ' + QString::number(outcomes.refused);
    if (outcomes.toCheck > 0) summary << common.bulk().toCheckLabel() + u' ' + QString::number(outcomes.toCheck);
  }
  summary_->setText(summary.join(u'\n'));

  progress_->setVisible(send_.isProcessing());
  const int done = sent + failed;
  progressText_->setText(ecotrack.sendingProgress(done, total));
  // An empty list would divide by zero, so it gives 0. The product comes first because done /
  // total alone is 0 in whole numbers until the end: 3 of 8 gives 3000 / 8 = 375.
  progressBar_->setValue(total == 0 ? 0 : done * 1000 / total);

  rows_->setRows(send_.paintedRows());

  const QStringList errorLines = send_.errorLines();
  errors_->setVisible(!errorLines.isEmpty());
  QStringList lines;
  // The type is spelled out because the constant is an int and size() a qsizetype, which std::min
  // cannot deduce together.
  for (qsizetype i = 0; i < std::min<qsizetype>(kBulkShownErrorLines, errorLines.size()); ++i)
    lines << QStringLiteral("• ") + isolatedText(errorLines.at(i));
  // Seven errors give five lines and a count of 2; exactly five give no count.
  if (errorLines.size() > kBulkShownErrorLines)
    lines << ecotrack.moreErrors(static_cast<int>(errorLines.size() - kBulkShownErrorLines));
  errorLines_->setText(lines.join(u'\n'));
}

// The screen pointer is read after the run, not before, so a screen closed meanwhile has become
// null and the notice is dropped.
QCoro::Task<void> runCarrierBulkSend(QPointer<QWidget> screen, QPointer<CarrierBulkSend> send) {
  if (!send) co_return;
  const DispatchBulkNotice notice = co_await send->sendOrders();
  showDispatchBulkNotice(screen, notice);
}

// Unwraps the pointer for the overload above, which does the null test.
void showDispatchBulkNotice(const QPointer<QWidget>& screen, const DispatchBulkNotice& notice) {
  showDispatchBulkNotice(screen.data(), notice);
}

}  // namespace ravureda

#include "moc_dispatch_bulk_view.cpp"
