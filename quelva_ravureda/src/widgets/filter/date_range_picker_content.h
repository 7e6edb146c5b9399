#pragma once
// The panel with which a filter bar asks for a date-time range: a start day
// and time, an end day and time, seven ready-made ranges and the buttons
// "Clear" and "Apply". Every decision goes to one callback; the panel never
// closes itself (its host's sheet does).
//
// Times are the machine's local time. "Now" comes from the process clock, so
// the presets follow a test clock.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

using DateRange = std::pair<QDateTime, QDateTime>;

enum class DatePresetKind { today, last2Hours, yesterday, dayBeforeYesterday, last24Hours, last7Days, thisWeek, thisMonth };

// The seven presets that a panel shows unless told otherwise, in its order.
[[nodiscard]] const QList<DatePresetKind>& datePresetKinds();
// The range of `kind` at the local instant `now`: midnight is 00:00:00 and
// end of day 23:59:59 of the day named; the week starts on Monday.
[[nodiscard]] DateRange datePresetRange(DatePresetKind kind, const QDateTime& now);
// The local "now" of the process clock.
[[nodiscard]] QDateTime localNow();

// What a host may change of the panel; the defaults are the shared panel.
struct DateRangePickerOptions {
  QList<DatePresetKind> presets = datePresetKinds();
  // The presets' names; none: the shared names of the current language.
  std::function<QString(DatePresetKind)> presetLabel;
  // The captions of the day and time boxes and of the presets; none: the
  // shared texts of the current language.
  std::optional<QString> fromDate, toDate, time, selectDate, quickOptions;
  // Clear and Apply; none: the shared texts.
  std::optional<QString> clear, apply;
  // Given: a Cancel button with this text before Apply; it reports nothing
  // and asks the host to close its surface (setOnCancel).
  std::optional<QString> cancel;
  // true: each end opens on its own given value; false: the given range
  // shows only when both ends are given.
  bool endsApart = false;
};

class DateRangePickerContent final : public QWidget {
  Q_OBJECT

 public:
  // Called with a range after a preset and after Apply with both days set;
  // with none after Apply without both days and after Clear.
  using OnChanged = std::function<void(std::optional<DateRange>)>;

  // The panel opens on the given range when both ends are given: their days
  // and times are shown, with the preset mark left off.
  DateRangePickerContent(OnChanged onChanged, std::optional<QDateTime> initialStart = std::nullopt,
                         std::optional<QDateTime> initialEnd = std::nullopt, QWidget* parent = nullptr,
                         DateRangePickerOptions options = {});

  [[nodiscard]] std::optional<QDate> startDate() const { return startDate_; }
  [[nodiscard]] std::optional<QDate> endDate() const { return endDate_; }
  [[nodiscard]] std::optional<QTime> startTime() const { return startTime_; }
  [[nodiscard]] std::optional<QTime> endTime() const { return endTime_; }
  [[nodiscard]] int selectedPresetIndex() const { return selectedPreset_; }

  // What the buttons do, reachable for the hosts' tests.
  void selectPreset(int index);
  // A picked day or time drops the preset mark and reports nothing.
  void setStartDate(QDate day);
  void setEndDate(QDate day);
  void setStartTime(QTime time);
  void setEndTime(QTime time);
  // Start at its time (00:00 when none) second 0, end at its time (23:59
  // when none) second 59; the ends are not compared.
  void apply();
  void clear();
  // Cancel: no report, the state kept; the host closes what holds the panel.
  void cancel();
  void setOnCancel(std::function<void()> onCancel) { onCancel_ = std::move(onCancel); }

 private:
  void build();
  void refresh();
  // A day or time was picked by hand: the preset mark goes.
  void afterPick();
  void pickDate(bool start);
  void pickTime(bool start);

  OnChanged onChanged_;
  std::function<void()> onCancel_;
  DateRangePickerOptions options_;
  std::optional<QDate> startDate_, endDate_;
  std::optional<QTime> startTime_, endTime_;
  int selectedPreset_ = -1;

  QLabel* startDateValue_ = nullptr;
  QLabel* startTimeValue_ = nullptr;
  QLabel* endDateValue_ = nullptr;
  QLabel* endTimeValue_ = nullptr;
  QList<QPushButton*> presetButtons_;
};

}  // namespace ravureda
