#pragma once
// The modal choosers of one day and of one time of day behind every date
// input of the filters. Each opens window-modal over `parent` and returns at
// once; `onPicked` runs only when the merchant confirms, never on a cancel,
// and never once `parent` is gone (the chooser goes with it).

#include <QDate>
#include <QTime>

#include <functional>

class QDialog;
class QWidget;

namespace ravureda {

// Days from `first` to `last` can be chosen; a double click on a day
// confirms it.
QDialog* openDayPicker(QWidget* parent, QDate selected, QDate first, QDate last, std::function<void(QDate)> onPicked);
// Hours and minutes, 24-hour.
QDialog* openTimePicker(QWidget* parent, QTime selected, std::function<void(QTime)> onPicked);

}  // namespace ravureda
