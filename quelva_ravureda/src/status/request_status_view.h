#pragma once
// The request items of the status strip: the environment with the number of
// answered API requests, the latest failed request and the issue report.
// They read the StatusMonitor they are given.

#include "quelva/core/date_time.h"
#include "quelva_ravureda/src/status/status_monitor.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "timing/clock.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

namespace ravureda {

class StatusMonitor;
class OperationCounts;

// "12s ago", "5m ago", "3h ago", else "5/3 09:07" (day/month hour:minute).
[[nodiscard]] QString formatNotificationAge(const quelva::DateTime& time, const quelva::DateTime& now);
// More than 30 characters: the first 27 and "...".
[[nodiscard]] QString truncateStatusText(const QString& text);
// "• order: 2\n• store: 1", in the counts' order.
[[nodiscard]] QString operationStatisticsLines(const OperationCounts& counts);

// The look every item of the status bar shares: a 14-pixel icon and the label
// in `color`, 8 pixels of space either side, a highlight of radius 4 on hover.
void applyStatusItemLook(QToolButton& item, LineIcon icon, const QColor& color);
// The vertical line between two items.
[[nodiscard]] QFrame* statusDivider(QWidget* parent);

class RequestStatusView final : public QWidget {
  Q_OBJECT

 public:
  explicit RequestStatusView(StatusMonitor& monitor, QWidget* parent = nullptr);

  // Runs instead of opening the feedback dialog (tests).
  void setReportAction(std::function<void()> action) { reportAction_ = std::move(action); }

  [[nodiscard]] QToolButton* environmentItem() const { return environment_; }
  [[nodiscard]] QToolButton* latestErrorItem() const { return latestError_; }
  [[nodiscard]] QToolButton* reportItem() const { return report_; }

  // Puts `item` and a divider between the latest error and the report item,
  // as the bar shows its version there.
  void insertBeforeReport(QWidget* item);
  // Puts `item` and a divider in front of the environment item, as the bar
  // shows its realtime item there.
  void insertLeading(QWidget* item);

  // The two groups, each scrolling sideways when the strip is too narrow:
  // the leading one (environment) takes the free width, the trailing one
  // (latest error, report) the width it needs.
  [[nodiscard]] QScrollArea* leadingGroup() const { return leading_; }
  [[nodiscard]] QScrollArea* trailingGroup() const { return trailing_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Where the strip cannot hold every label, the report item and then the
  // latest failure show their icons alone (their words stay in the
  // tooltips), before anything scrolls out of sight.
  void fitLabels();
  void refreshCounts();
  void showNotification(const SystemNotification& notification);
  void retranslate();

  StatusMonitor& monitor_;
  // Every 5 s the counts and the age of the latest failure are read again.
  timing::Timer refresh_;
  QScrollArea* leading_;
  QScrollArea* trailing_;
  QHBoxLayout* leadingRow_ = nullptr;
  QHBoxLayout* trailingRow_ = nullptr;
  QToolButton* environment_;
  QWidget* errorDivider_;
  QToolButton* latestError_;
  QToolButton* report_;
  // The last failure, worded each time it is shown.
  std::optional<SystemNotification> latest_;
  std::function<void()> reportAction_;
  bool fitting_ = false;
};

}  // namespace ravureda
