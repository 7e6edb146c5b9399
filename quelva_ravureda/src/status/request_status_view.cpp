/*
 * Lays out the request part of the bar as two sideways-scrolling groups: a leading one that takes
 * the free width, and a trailing one with the latest error and the report button. Counts are
 * polled from the monitor every five seconds, while failures arrive by signal and replace the one
 * shown before. When the labels do not fit, fitLabels() reduces items to icons, and what is still
 * too wide can be scrolled. Code that changes a label or the set of visible items has to fit the
 * labels again, since the poll does so only when its own count text changes.
 */
#include "quelva_ravureda/src/status/request_status_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_status_bar.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/feedback/screenshot_feedback_wrapper.h"
#include "quelva_ravureda/src/status/status_monitor.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

QToolButton* statusItem(LineIcon icon, const QColor& color, QWidget* parent) {
  auto* item = new QToolButton(parent);
  applyStatusItemLook(*item, icon, color);
  return item;
}

// One group of items in a row that scrolls sideways when the bar is too
// narrow for it, so that the bar never holds the window wide. It has no
// scroll bar (the strip is 24 pixels high); the wheel moves it either way.
class StatusItemGroup final : public QScrollArea {
 public:
  // The row is handed back through the reference, so the caller's pointer is set by constructing
  // the group and items can be added only afterwards.
  StatusItemGroup(QHBoxLayout*& row, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content grow with the viewport, which gives the stretch in the leading row room to
    // work.
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Made without a parent because setWidget() takes ownership of it.
    auto* content = new QWidget;
    row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(UiScale::instance().px(2));
    setWidget(content);
    // The strip's own surface shows through.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
  }

  // Asks for the content's whole width, so the layout grants the group all it needs whenever there
  // is room.
  [[nodiscard]] QSize sizeHint() const override {
    const QSize content = widget()->sizeHint();
    return {content.width(), content.height()};
  }
  // A minimum width of 0 lets the window shrink below the content, which then scrolls; the height
  // is kept so that items are not cut off.
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, widget()->minimumSizeHint().height()}; }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    const QPoint delta = event->angleDelta();
    // The axis with the larger movement wins, so an ordinary vertical wheel scrolls sideways as
    // well.
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    // A usual wheel notch of 120 moves three single steps, towards the start when positive.
    // Multiplying before dividing keeps small touchpad movements: with a step of 20, a delta of 8
    // gives 160 / 40 = 4, where dividing first would give 0. The scroll bar itself limits the
    // value to its range.
    bar->setValue(bar->value() - step * bar->singleStep() / 40);
    // Accepted even at either end, so the event does not travel on to the parent.
    event->accept();
  }
};

}  // namespace

// Sets the whole look in absolute values, so it can be applied repeatedly to the same item without
// sizes adding up. It also sets the cursor and the label style, so a caller that wants others must
// set them afterwards.
void applyStatusItemLook(QToolButton& item, LineIcon icon, const QColor& color) {
  item.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  item.setAutoRaise(true);
  item.setCursor(Qt::PointingHandCursor);
  const UiScale& scale = UiScale::instance();
  item.setIcon(lineIcon(icon, color, scale.px(14)));
  item.setIconSize(scale.size(14, 14));
  QFont small = item.font();
  small.setPixelSize(scale.px(12));
  item.setFont(small);
  // The colour is written with its alpha, so a translucent or fading colour reaches the text as
  // well as the icon.
  item.setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; border-radius: %2px; padding: 0 %3px; }"
                                    "QToolButton:hover { background: rgba(127, 127, 127, 40); }")
                         .arg(color.name(QColor::HexArgb))
                         .arg(scale.px(4))
                         .arg(scale.px(8)));
}

QFrame* statusDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFixedWidth(1);
  return line;
}

// Whole units are cut, not rounded: 59 seconds gives "59s ago", 119 gives "1m ago", 7199 gives "1h
// ago". From 86400 seconds on, the local day, month and time appear instead, such as "5/3 14:07".
QString formatNotificationAge(const quelva::DateTime& time, const quelva::DateTime& now) {
  const qint64 seconds = (now.microsecondsSinceEpoch() - time.microsecondsSinceEpoch()) / 1000000;
  if (seconds < 60) return QStringLiteral("%1s ago").arg(seconds);
  if (seconds < 3600) return QStringLiteral("%1m ago").arg(seconds / 60);
  if (seconds < 86400) return QStringLiteral("%1h ago").arg(seconds / 3600);
  const QDateTime local = time.toQDateTime().toLocalTime();
  return QStringLiteral("%1/%2 %3").arg(local.date().day()).arg(local.date().month()).arg(local.toString(u"HH:mm"));
}

QString truncateStatusText(const QString& text) {
  // A text of 30 characters stays whole; one of 31 becomes 27 plus three dots, so the result never
  // exceeds 30.
  return text.size() > 30 ? text.left(27) + QStringLiteral("...") : text;
}

QString operationStatisticsLines(const OperationCounts& counts) {
  QStringList lines;
  for (const auto& [kind, count] : counts.entries()) lines << QStringLiteral("• %1: %2").arg(kind).arg(count);
  return lines.join(u'\n');
}

RequestStatusView::RequestStatusView(StatusMonitor& monitor, QWidget* parent)
    : QWidget(parent), monitor_(monitor) {
  setObjectName(QStringLiteral("requestStatusView"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The leading group takes the free width; the trailing one what it needs.
  leading_ = new StatusItemGroup(leadingRow_, this);
  leading_->setObjectName(QStringLiteral("statusLeadingGroup"));
  row->addWidget(leading_, 1);
  trailing_ = new StatusItemGroup(trailingRow_, this);
  trailing_->setObjectName(QStringLiteral("statusTrailingGroup"));
  row->addWidget(trailing_);
  environment_ = statusItem(LineIcon::checkCircleOutline, currentTheme().roles.success, this);
  environment_->setObjectName(QStringLiteral("environmentItem"));
  leadingRow_->addWidget(environment_);
  // Keeps the items at the start of the row. Later leading items are inserted at the front, so the
  // stretch stays last.
  leadingRow_->addStretch(1);
  errorDivider_ = statusDivider(this);
  trailingRow_->addWidget(errorDivider_);
  latestError_ = statusItem(LineIcon::errorOutline, currentTheme().roles.danger, this);
  latestError_->setObjectName(QStringLiteral("latestErrorItem"));
  trailingRow_->addWidget(latestError_);
  trailingRow_->addWidget(statusDivider(this));
  report_ = statusItem(LineIcon::feedback, currentTheme().colorScheme.onSurface, this);
  report_->setObjectName(QStringLiteral("reportIssueItem"));
  trailingRow_->addWidget(report_);
  // The error item and its divider stay hidden until the first notification, when they are shown
  // together.
  errorDivider_->hide();
  latestError_->hide();

  connect(&monitor_, &StatusMonitor::notifications, this, &RequestStatusView::showNotification);
  // The repetition also keeps the age in the error's tooltip moving while no new request is made.
  refresh_ = timing::clock().repeating(5s, this, [this] { refreshCounts(); });

  connect(environment_, &QToolButton::clicked, this, [this] {
    using namespace SnackbarContextX;
    const auto& texts = LocaleSettings::instance().currentTranslations().statusBar().snackbar();
    const OperationCounts counts = monitor_.operationCounts();
    if (counts.isEmpty()) {
      showSnackBar(this, texts.noOperationsPerformedYet(), std::nullopt, std::nullopt, 2s);
      return;
    }
    QStringList parts;
    for (const auto& [kind, count] : counts.entries()) parts << QStringLiteral("%1: %2").arg(kind).arg(count);
    showSnackBar(this, texts.ops(parts.join(QStringLiteral(" • "))), std::nullopt, std::nullopt, 4s);
  });
  connect(latestError_, &QToolButton::clicked, this, [this] {
    // The button's text may be cut, so the click shows the message in full.
    if (latest_) SnackbarContextX::showSnackBar(this, latest_->message(), std::nullopt, std::nullopt, 4s);
  });
  connect(report_, &QToolButton::clicked, this, [this] {
    // An action that has been set replaces the feedback dialog altogether.
    if (reportAction_) {
      reportAction_();
      return;
    }
    // The strip lies inside the feedback wrapper; the bar does not wait.
    [](QPointer<QWidget> from) -> QCoro::Task<void> {
      try {
        if (from) co_await ScreenshotFeedbackHelper::showFeedbackDialog(from);
      } catch (const std::exception& e) {
        qCWarning(lcApp).noquote() << QStringLiteral("[ERROR] ") + QString::fromUtf8(e.what());
      }
    }(this);
  });
  onLanguageChange(this, [this] { retranslate(); });
  // Fills in the texts for the first time; the items were created with only an icon and a colour.
  retranslate();
}

void RequestStatusView::insertBeforeReport(QWidget* item) {
  // The index is looked up because earlier insertions move the report item. At index 3, the new
  // item takes 3, its divider 4 and the report item ends at 5, so each later item lands nearest to
  // the report.
  const int at = trailingRow_->indexOf(report_);
  trailingRow_->insertWidget(at, item);
  trailingRow_->insertWidget(at + 1, statusDivider(this));
}

void RequestStatusView::insertLeading(QWidget* item) {
  // Both go in at 0, so they are inserted in reverse: the divider first, then the item in front of
  // it.
  leadingRow_->insertWidget(0, statusDivider(this));
  leadingRow_->insertWidget(0, item);
}

void RequestStatusView::changeEvent(QEvent* event) {
  // The report item takes the text colour of the installed theme.
  if (event->type() == QEvent::PaletteChange) {
    applyStatusItemLook(*report_, LineIcon::feedback, currentTheme().colorScheme.onSurface);
  }
  QWidget::changeEvent(event);
}

void RequestStatusView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitLabels();
}

void RequestStatusView::fitLabels() {
  // Changing a button's style can resize this widget and lead back here through resizeEvent(); the
  // flag stops that recursion.
  if (fitting_) return;
  fitting_ = true;
  QToolButton* const yielding[] = {report_, latestError_};
  // Labels are restored first, so the measurement starts from the full width and they come back
  // when the bar grows.
  for (QToolButton* item : yielding) item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Measures the contents rather than the groups, whose actual widths are already squeezed by the
  // layout.
  const auto needed = [this] { return leading_->widget()->sizeHint().width() + trailing_->widget()->sizeHint().width(); };
  // The report item gives up its label first, the latest error only if that was not enough. With a
  // width of 500 and a need of 560, a report label worth 80 brings it to 480 and the error keeps
  // its text.
  for (QToolButton* item : yielding) {
    if (needed() <= width()) break;
    item->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  // The groups are laid out by the widths they want, which may have changed.
  leading_->updateGeometry();
  trailing_->updateGeometry();
  fitting_ = false;
}

void RequestStatusView::retranslate() {
  const auto& texts = LocaleSettings::instance().currentTranslations().statusBar();
  report_->setText(texts.reportIssue());
  report_->setToolTip(texts.reportBugOrIssue());
  // Rewrites the count's tooltip in the new language. The count text itself is not translated, so
  // this call may not fit the labels, and the call below does it for the new report text.
  refreshCounts();
  fitLabels();
}

void RequestStatusView::refreshCounts() {
  const OperationCounts counts = monitor_.operationCounts();
  const QString shown = QStringLiteral("PROD (%1 ops)").arg(counts.total());
  // The poll runs every few seconds: while the count stays, the bar is
  // neither laid out nor painted again (the tooltips paint nothing).
  const bool changed = shown != environment_->text();
  environment_->setText(shown);
  const auto& env = LocaleSettings::instance().currentTranslations().statusBar().env();
  environment_->setToolTip(counts.isEmpty() ? env.noOperationsYet()
                                            : env.operationStatistics(operationStatisticsLines(counts)));
  if (latest_) {
    const QString message = latest_->message();
    latestError_->setText(truncateStatusText(message));
    latestError_->setToolTip(message + QStringLiteral("\n\nTime: ") + formatNotificationAge(latest_->time, quelva::DateTime::now()));
  }
  if (changed) fitLabels();
}

void RequestStatusView::showNotification(const SystemNotification& notification) {
  // Stored before refreshCounts(), which writes the error's text and tooltip from it.
  latest_ = notification;
  errorDivider_->show();
  latestError_->show();
  // The bar lays the groups out by the width they want, which just grew.
  trailing_->updateGeometry();
  refreshCounts();
  // Needed besides refreshCounts(), which skips the fitting when the number of operations is the
  // same as before.
  fitLabels();
}

}  // namespace ravureda

#include "moc_request_status_view.cpp"
