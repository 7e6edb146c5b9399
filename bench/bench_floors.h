#pragma once
// Floors that several benchmarks of screens share (bench_quiet.h gives the
// rule): the bare toolkit doing the same job as the screen; and the input
// their steps send.

#include "bench/bench_quiet.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace bench_support {

// The pointer moved to `at` on `widget`, no button held, handed to the
// widget itself: the toolkit's test move goes through the cursor, to
// whichever window lies under it, and the benchmarks' windows overlap.
inline void pointerMove(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

// A list of `count` checkable lines and a button that counts the ticked
// ones ("Add (N)", off while none is ticked), in a window of `size`: a
// click on a line ticks or unticks it, as a picker's row does.
struct FloorTickList {
  QWidget window;
  QListWidget* list = new QListWidget;
  QPushButton* add = new QPushButton;
  int ticked = 0;

  FloorTickList(int count, QSize size) {
    auto* column = new QVBoxLayout(&window);
    for (int i = 0; i < count; ++i) {
      auto* line = new QListWidgetItem(QStringLiteral("Pixel %1").arg(i), list);
      line->setCheckState(Qt::Unchecked);
    }
    // Lines of one height: the cheapest layout a bare list has.
    list->setUniformItemSizes(true);
    column->addWidget(list);
    column->addWidget(add);
    QObject::connect(list, &QListWidget::itemClicked, list, [this](QListWidgetItem* line) { tick(line); });
    add->setEnabled(false);
    window.resize(size);
    window.show();
  }
  // What a click on a line does: it is ticked or unticked, and counted.
  void tick(QListWidgetItem* line) {
    const bool on = line->checkState() != Qt::Checked;
    line->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    ticked += on ? 1 : -1;
    add->setText(QStringLiteral("Add (%1)").arg(ticked));
    add->setEnabled(ticked > 0);
  }
  // The middle of line `row`, scrolled into view, on the list's viewport.
  [[nodiscard]] QPoint lineAt(int row) {
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
  }
};

// Times clicks on the row at `at` of a picker's `rows` (its viewport),
// beside the same clicks on line `row` of a FloorTickList of `count` lines
// in a window of `size`.
template <typename State>
void timeTicksBesideFloor(State& state, QWidget* rows, QPoint at, int count, int row, QSize size) {
  FloorTickList floor(count, size);
  const QPoint floorAt = floor.lineAt(row);
  untilQuiet();
  const auto click = [](QWidget* on, QPoint place) {
    return [on, place] { QTest::mouseClick(on, Qt::LeftButton, {}, place); };
  };
  timeBesideFloor(state, {click(rows, at), {}, {}}, {click(floor.list->viewport(), floorAt), {}, {}});
}

// A scrolled column of `count` plain labels in a window of `size`; its
// step adds one at the end.
struct FloorLabelColumn {
  QWidget window;
  QWidget* column = new QWidget;
  QVBoxLayout* lines = new QVBoxLayout(column);

  FloorLabelColumn(int count, QSize size) {
    auto* outer = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    for (int i = 0; i < count; ++i) lines->addWidget(new QLabel(QStringLiteral("Pixel %1").arg(i)));
    scroll->setWidget(column);
    outer->addWidget(scroll);
    window.resize(size);
    window.show();
  }
  void addOne() { lines->addWidget(new QLabel(QStringLiteral("New pixel"))); }
  void removeLast() {
    QLayoutItem* last = lines->takeAt(lines->count() - 1);
    delete last->widget();
    delete last;
  }
};

// A widget of `size` that draws with `paint` at each of its paints: a
// screen's painting function, or a floor's bare drawing, on a window.
class FramePainter final : public QWidget {
 public:
  FramePainter(QSize size, std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {
    resize(size);
    show();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter);
  }

 private:
  std::function<void(QPainter&)> paint_;
};

// A window of `widgets` visible widgets (labels, buttons and fields in a
// grid) and a stack to show pages in, with `hidden` (the program's window)
// hidden while it lives.
class FloorWindow {
 public:
  explicit FloorWindow(int widgets, QWidget* hidden = nullptr) : hidden_(hidden) {
    if (hidden_) hidden_->hide();
    window_.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window_);
    stack_ = new QStackedWidget;
    layout->addWidget(stack_);
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    for (int i = 0; i < std::max(widgets - 3, 1); ++i) {
      QWidget* cell = nullptr;
      switch (i % 3) {
        case 0: cell = new QLabel(text(i, false)); break;
        case 1: cell = new QPushButton(text(i, false)); break;
        default: cell = new QLineEdit(text(i, false)); break;
      }
      cells->addWidget(cell, i / 12, i % 12);
    }
    stack_->addWidget(grid);
    window_.show();
    if (!QTest::qWaitForWindowExposed(&window_)) throw std::runtime_error("the floor window never showed");
    bench_support::untilQuiet();
  }
  ~FloorWindow() {
    window_.hide();
    if (hidden_) hidden_->show();
    bench_support::untilQuiet();
  }
  FloorWindow(const FloorWindow&) = delete;
  FloorWindow& operator=(const FloorWindow&) = delete;

  static QString text(int i, bool arabic) {
    return arabic ? QStringLiteral("المنتج %1").arg(i) : QStringLiteral("Product %1").arg(i);
  }

  QWidget& window() { return window_; }
  QStackedWidget& stack() { return *stack_; }

 private:
  QWidget window_;
  QStackedWidget* stack_ = nullptr;
  QWidget* hidden_ = nullptr;
};

}  // namespace bench_support
