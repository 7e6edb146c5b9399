/*
 * Builds the date range panel and keeps its state: two optional days, two optional times and the
 * index of the marked preset. Each change goes into these fields first, and refresh() then redraws
 * the labels and preset buttons from them. Picking a day or time by hand stops there, while a
 * preset, Apply and Clear also report through onChanged_. Times are held to the minute, and
 * apply() adds the seconds when it makes the range. The preset ranges are computed apart from the
 * widget, from a "now" passed in by the caller.
 */
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"

#include "quelva/core/date_time.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/date_time_pickers.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& dateRangeTexts() { return LocaleSettings::instance().currentTranslations().filterBuilder().dateRange(); }

QString datePresetLabel(DatePresetKind kind) {
  const auto& t = dateRangeTexts();
  switch (kind) {
    case DatePresetKind::today: return t.today();
    case DatePresetKind::last2Hours: return t.last2Hours();
    case DatePresetKind::yesterday: return t.yesterday();
    // There is no shared text for this kind, and datePresetKinds() leaves it out. A host that
    // lists it gives its button a caption through presetLabel.
    case DatePresetKind::dayBeforeYesterday: return {};
    case DatePresetKind::last24Hours: return t.last24Hours();
    case DatePresetKind::last7Days: return t.last7Days();
    case DatePresetKind::thisWeek: return t.thisWeek();
    case DatePresetKind::thisMonth: return t.thisMonth();
  }
  return {};
}

QDateTime dayStart(QDate day) { return QDateTime(day, QTime(0, 0, 0)); }
// The end is the last whole second of the day, so it belongs to the range and is not the next
// midnight.
QDateTime dayEnd(QDate day) { return QDateTime(day, QTime(23, 59, 59)); }

// A bordered box with a dimmed label over a value; a click anywhere on it
// opens its picker.
class DateTimeButton final : public QFrame {
 public:
  // `value` is a reference to the caller's pointer: the constructor stores its new label there, so
  // that the panel can rewrite the text later. The label stays empty until refresh() runs.
  DateTimeButton(const QString& label, QLabel*& value, std::function<void()> onTap, QWidget* parent)
      : QFrame(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("dateTimeButton"));
    setCursor(Qt::PointingHandCursor);
    const Theme theme = currentTheme();
    setStyleSheet(QStringLiteral("#dateTimeButton{border:1px solid %1;border-radius:%2px;}")
                      .arg(theme.dividerColor.name(QColor::HexArgb))
                      .arg(UiScale::instance().px(8)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(UiScale::instance().margins(10));
    auto* caption = new QLabel(label, this);
    QPalette dimmed = caption->palette();
    dimmed.setColor(QPalette::WindowText, withOpacity(theme.colorScheme.onSurface, 60));
    caption->setPalette(dimmed);
    caption->setFont(UiScale::instance().font(theme.textTheme.bodySmall));
    value = new QLabel(this);
    value->setMinimumWidth(UiScale::instance().px(40));
    value->setTextFormat(Qt::PlainText);
    column->addWidget(caption);
    column->addWidget(value);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acting on release, and only inside the box, lets the user call off a press by dragging away
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

const QList<DatePresetKind>& datePresetKinds() {
  static const QList<DatePresetKind> kinds{DatePresetKind::today,       DatePresetKind::last2Hours,
                                           DatePresetKind::yesterday,   DatePresetKind::last24Hours,
                                           DatePresetKind::last7Days,   DatePresetKind::thisWeek,
                                           DatePresetKind::thisMonth};
  return kinds;
}

QDateTime localNow() { return quelva::DateTime::now().toQDateTime().toLocalTime(); }

// Two sorts of range are made here. The "last" kinds count elapsed seconds back from `now` and
// keep its seconds, so last7Days at 10:30:45 starts at that instant 604800 seconds earlier, not at
// a midnight. The others start at a midnight. Today, yesterday and the day before run to 23:59:59,
// so today's range ends later than `now`, while week and month stop at `now`.
DateRange datePresetRange(DatePresetKind kind, const QDateTime& now) {
  const QDate today = now.date();
  switch (kind) {
    case DatePresetKind::today: return {dayStart(today), dayEnd(today)};
    case DatePresetKind::last2Hours: return {now.addSecs(-7200), now};
    case DatePresetKind::yesterday: return {dayStart(today.addDays(-1)), dayEnd(today.addDays(-1))};
    case DatePresetKind::dayBeforeYesterday: return {dayStart(today.addDays(-2)), dayEnd(today.addDays(-2))};
    case DatePresetKind::last24Hours: return {now.addSecs(-86400), now};
    case DatePresetKind::last7Days: return {now.addSecs(-604800), now};
    // dayOfWeek() is 1 on Monday and 7 on Sunday. On Wednesday the 15th it is 3, so two days are
    // taken off and the week starts on Monday the 13th; on a Monday nothing is taken off.
    case DatePresetKind::thisWeek: return {dayStart(today.addDays(-(today.dayOfWeek() - 1))), now};
    case DatePresetKind::thisMonth: return {dayStart(QDate(today.year(), today.month(), 1)), now};
  }
  return {now, now};
}

DateRangePickerContent::DateRangePickerContent(OnChanged onChanged, std::optional<QDateTime> initialStart,
                                               std::optional<QDateTime> initialEnd, QWidget* parent,
                                               DateRangePickerOptions options)
    : QWidget(parent), onChanged_(std::move(onChanged)), options_(std::move(options)) {
  // Unless the ends stand apart, half a range counts as no range: one given end is dropped too,
  // and the panel opens empty.
  if (!options_.endsApart && !(initialStart && initialEnd)) initialStart = initialEnd = std::nullopt;
  if (initialStart) {
    startDate_ = initialStart->date();
    // Seconds are cut because the panel neither shows nor edits them. A start of 08:15:40 becomes
    // 08:15 and is reported by apply() as 08:15:00; an end of 18:45:30 comes back as 18:45:59.
    startTime_ = QTime(initialStart->time().hour(), initialStart->time().minute());
  }
  if (initialEnd) {
    endDate_ = initialEnd->date();
    endTime_ = QTime(initialEnd->time().hour(), initialEnd->time().minute());
  }
  // build() has to come first, since refresh() writes through the label pointers and the button
  // list that build() fills.
  build();
  refresh();
}

void DateRangePickerContent::build() {
  const auto& t = dateRangeTexts();
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  // The height is capped, so the rows and presets sit in a scroll area. The button bar is added to
  // the outer layout instead and stays visible while they scroll.
  setMaximumHeight(scale.px(600));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(scale.margins(16));
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));

  // Makes one row, day box and time box at widths of 2 to 1. The label references let the boxes
  // fill the panel's members. The click handlers outlive this function, so they capture `start` by
  // value and nothing local by reference.
  const auto endRow = [&](const QString& dateLabel, QLabel*& dateValue, QLabel*& timeValue, bool start) {
    auto* row = new QHBoxLayout;
    row->setSpacing(scale.px(8));
    row->addWidget(new DateTimeButton(dateLabel, dateValue, [this, start] { pickDate(start); }, body), 2);
    row->addWidget(new DateTimeButton(options_.time.value_or(t.time()), timeValue, [this, start] { pickTime(start); }, body), 1);
    column->addLayout(row);
  };
  endRow(options_.fromDate.value_or(t.fromDate()), startDateValue_, startTimeValue_, true);
  endRow(options_.toDate.value_or(t.toDate()), endDateValue_, endTimeValue_, false);

  auto* divider = new QFrame(body);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  auto* title = new QLabel(options_.quickOptions.value_or(t.quickOptions()), body);
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.weight = 700;
  title->setFont(scale.font(titleStyle));
  column->addWidget(title);

  const auto& kinds = options_.presets;
  for (int i = 0; i < kinds.size(); ++i) {
    auto* button = new QPushButton(options_.presetLabel ? options_.presetLabel(kinds[i]) : datePresetLabel(kinds[i]), body);
    setThemeRole(button, ThemeRole::outlinedButton);
    button->setObjectName(QStringLiteral("datePreset%1").arg(i));
    // The index stands for the same preset in options_.presets and in presetButtons_, and
    // selectedPreset_ holds it too. The two lists must therefore keep the same order and length
    // after the build.
    connect(button, &QPushButton::clicked, this, [this, i] { selectPreset(i); });
    presetButtons_.append(button);
    column->addWidget(button);
  }
  column->addStretch(1);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);

  auto* bar = new QHBoxLayout;
  auto* clearButton = new QPushButton(lineIcon(LineIcon::close, theme.colorScheme.error, scale.px(18)), options_.clear.value_or(t.clear()), this);
  setThemeRole(clearButton, ThemeRole::textButton);
  clearButton->setObjectName(QStringLiteral("dateRangeClear"));
  QPalette errorText = clearButton->palette();
  errorText.setColor(QPalette::ButtonText, theme.colorScheme.error);
  clearButton->setPalette(errorText);
  clearButton->setStyleSheet(QStringLiteral("color:%1;").arg(theme.colorScheme.error.name()));
  auto* applyButton = new QPushButton(options_.apply.value_or(t.apply()), this);
  setThemeRole(applyButton, ThemeRole::filledButton);
  applyButton->setObjectName(QStringLiteral("dateRangeApply"));
  connect(clearButton, &QPushButton::clicked, this, &DateRangePickerContent::clear);
  connect(applyButton, &QPushButton::clicked, this, &DateRangePickerContent::apply);
  bar->addWidget(clearButton);
  bar->addStretch(1);
  if (options_.cancel) {
    auto* cancelButton = new QPushButton(*options_.cancel, this);
    setThemeRole(cancelButton, ThemeRole::textButton);
    cancelButton->setObjectName(QStringLiteral("dateRangeCancel"));
    connect(cancelButton, &QPushButton::clicked, this, &DateRangePickerContent::cancel);
    bar->addWidget(cancelButton);
    bar->addSpacing(UiScale::instance().px(8));
  }
  bar->addWidget(applyButton);
  outer->addLayout(bar);
}

// Redraws everything from the fields and reports nothing, so it can run after any change and as
// often as needed. The constructor, selectPreset(), afterPick() and clear() rely on it.
void DateRangePickerContent::refresh() {
  const auto& t = dateRangeTexts();
  const QLocale locale;
  const auto showDay = [&](QLabel* label, const std::optional<QDate>& day) {
    label->setText(day ? day->toString(QStringLiteral("yyyy/MM/dd")) : options_.selectDate.value_or(t.selectDate()));
  };
  const auto showTime = [&](QLabel* label, const std::optional<QTime>& time) {
    // The day has a fixed pattern, but the time follows the default locale, so the same value may
    // show in 12-hour or 24-hour form.
    label->setText(time ? locale.toString(*time, QLocale::ShortFormat) : options_.time.value_or(t.time()));
  };
  showDay(startDateValue_, startDate_);
  showDay(endDateValue_, endDate_);
  showTime(startTimeValue_, startTime_);
  showTime(endTimeValue_, endTime_);

  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  for (int i = 0; i < presetButtons_.size(); ++i) {
    QPushButton* button = presetButtons_[i];
    const bool selected = i == selectedPreset_;
    button->setProperty("selected", selected);
    button->setIcon(selected ? lineIcon(LineIcon::check, theme.colorScheme.onPrimaryContainer, scale.px(16)) : QIcon());
    // An unmarked button gets an empty style sheet, which takes away the marked look left from an
    // earlier refresh.
    button->setStyleSheet(selected ? QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;}")
                                         .arg(withOpacity(theme.colorScheme.primaryContainer, 30).name(QColor::HexArgb),
                                              theme.colorScheme.onPrimaryContainer.name(), theme.colorScheme.primary.name())
                                   : QString());
  }
}

// The fields take the range cut to minutes, but the report carries it in full. With last2Hours at
// 10:30:45 the boxes show 08:30 and 10:30 and the report runs from 08:30:45 to 10:30:45; pressing
// Apply afterwards would report 08:30:00 to 10:30:59. An index outside the list changes nothing.
void DateRangePickerContent::selectPreset(int index) {
  const auto& kinds = options_.presets;
  if (index < 0 || index >= kinds.size()) return;
  const DateRange range = datePresetRange(kinds[index], localNow());
  selectedPreset_ = index;
  startDate_ = range.first.date();
  endDate_ = range.second.date();
  startTime_ = QTime(range.first.time().hour(), range.first.time().minute());
  endTime_ = QTime(range.second.time().hour(), range.second.time().minute());
  refresh();
  // The report comes last because the host may close the surface holding the panel in response;
  // the fields and widgets are already up to date by then.
  if (onChanged_) onChanged_(range);
}

void DateRangePickerContent::setStartDate(QDate day) {
  startDate_ = day;
  afterPick();
}

void DateRangePickerContent::setEndDate(QDate day) {
  endDate_ = day;
  afterPick();
}

void DateRangePickerContent::setStartTime(QTime time) {
  startTime_ = time;
  afterPick();
}

void DateRangePickerContent::setEndTime(QTime time) {
  endTime_ = time;
  afterPick();
}

void DateRangePickerContent::afterPick() {
  // -1 equals no button index, so refresh() clears the mark from whichever preset had it.
  selectedPreset_ = -1;
  refresh();
}

void DateRangePickerContent::apply() {
  // Both days are required. If one is missing, the report is none, even when the other day or the
  // times are set, and the fields stay as they are.
  if (!startDate_ || !endDate_) {
    if (onChanged_) onChanged_(std::nullopt);
    return;
  }
  const QTime from = startTime_.value_or(QTime(0, 0));
  // 23:59 together with the fixed second 59 below makes an end day without a time count in full.
  const QTime to = endTime_.value_or(QTime(23, 59));
  const DateRange range{QDateTime(*startDate_, QTime(from.hour(), from.minute(), 0)),
                        QDateTime(*endDate_, QTime(to.hour(), to.minute(), 59))};
  if (onChanged_) onChanged_(range);
}

void DateRangePickerContent::cancel() {
  if (onCancel_) onCancel_();
}

// Empties the fields before reporting none. In the sheet that report also closes the dialog, just
// as a range does.
void DateRangePickerContent::clear() {
  startDate_.reset();
  endDate_.reset();
  startTime_.reset();
  endTime_.reset();
  selectedPreset_ = -1;
  refresh();
  if (onChanged_) onChanged_(std::nullopt);
}

void DateRangePickerContent::pickDate(bool start) {
  // An end without a day opens on today. The upper bound moves with the clock, 365 days past
  // today, so coming days can be chosen as well.
  const QDate today = localNow().date();
  openDayPicker(this, (start ? startDate_ : endDate_).value_or(today), QDate(2020, 1, 1), today.addDays(365),
                [this, start](QDate day) { start ? setStartDate(day) : setEndDate(day); });
}

void DateRangePickerContent::pickTime(bool start) {
  const QTime nowTime = localNow().time();
  // An unset time starts from the current one, cut to the minute like the values held in the
  // fields.
  openTimePicker(this, (start ? startTime_ : endTime_).value_or(QTime(nowTime.hour(), nowTime.minute())),
                 [this, start](QTime time) { start ? setStartTime(time) : setEndTime(time); });
}

}  // namespace ravureda

#include "moc_date_range_picker_content.cpp"
