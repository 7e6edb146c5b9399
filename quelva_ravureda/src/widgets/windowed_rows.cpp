#include "quelva_ravureda/src/widgets/windowed_rows.h"

#include "timing/turn_slices.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPoint>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <numeric>

namespace ravureda {

namespace {

// The height `widget` asks for at `width`, within its own bounds.
// A cell's height at a width, kept on the cell until its layout changes: a
// page that shows its list lays it out several times in one event (its
// show, its moves and resizes, the scroll area's), and each asked every
// cell's wrapped texts for their height again.
const char* const kAskedHeight = "windowedRowsAskedHeight";

// `rows` hears of the cell's layout requests (its event filter).
int askedHeight(QWidget& widget, int width, QObject& rows) {
  const QVariant kept = widget.property(kAskedHeight);
  if (kept.isValid() && kept.toPoint().x() == width) return kept.toPoint().y();
  if (!kept.isValid()) widget.installEventFilter(&rows);
  const int hint = widget.hasHeightForWidth() && width > 0 ? widget.heightForWidth(width) : widget.sizeHint().height();
  const int height =
      std::clamp(std::max(hint, widget.minimumSizeHint().height()), widget.minimumHeight(), widget.maximumHeight());
  widget.setProperty(kAskedHeight, QPoint(width, height));
  return height;
}

}  // namespace

WindowedRows::WindowedRows(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(0);
}

WindowedRows::~WindowedRows() {
  // The cells are children: they go with the list, not through the keyed
  // widgets' later deletion.
  keyAt_ = {};
  widgetsFor_ = {};
}

void WindowedRows::setColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  relayout();
}

void WindowedRows::setSpacing(int lineSpacing, int cellSpacing) {
  if (lineSpacing == lineSpacing_ && cellSpacing == cellSpacing_) return;
  lineSpacing_ = lineSpacing;
  cellSpacing_ = cellSpacing;
  heights_.clear();
  relayout();
}

void WindowedRows::setSource(qsizetype count, KeyAt keyAt, WidgetsFor widgetsFor) {
  count_ = std::max<qsizetype>(0, count);
  keyAt_ = std::move(keyAt);
  widgetsFor_ = std::move(widgetsFor);
  relayout();
}

void WindowedRows::clearSource() {
  if (widgetsFor_) widgetsFor_(0, 0);
  count_ = 0;
  keyAt_ = {};
  widgetsFor_ = {};
  relayout();
}

QRect WindowedRows::cellRect(qsizetype index) const {
  if (index < 0 || index >= count_ || lineTops_.size() < 2) return {};
  const qsizetype line = index / columns_;
  const int column = int(index % columns_);
  const int width = cellWidth();
  const QRect cell(column * (width + cellSpacing_), lineTops_[line], width,
                   lineTops_[line + 1] - lineTops_[line] - (line + 1 < lines() ? lineSpacing_ : 0));
  return QStyle::visualRect(layoutDirection(), rect(), cell);
}

int WindowedRows::cellWidth() const {
  return std::max(0, (width() - cellSpacing_ * (columns_ - 1)) / columns_);
}

bool WindowedRows::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
      followScrollArea();
      relayout();
      break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::LayoutDirectionChange:
      relayout();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool WindowedRows::eventFilter(QObject* watched, QEvent* event) {
  // A cell whose layout changed is measured again.
  if (event->type() == QEvent::LayoutRequest && watched->parent() == this) watched->setProperty(kAskedHeight, QVariant());
  if (scrollArea_ && watched == scrollArea_->viewport() && event->type() == QEvent::Resize) relayout();
  return QWidget::eventFilter(watched, event);
}

void WindowedRows::followScrollArea() {
  QAbstractScrollArea* area = nullptr;
  for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget()) area = qobject_cast<QAbstractScrollArea*>(up);
  if (area == scrollArea_) return;
  if (scrollArea_) {
    scrollArea_->viewport()->removeEventFilter(this);
    disconnect(scrollArea_->verticalScrollBar(), nullptr, this, nullptr);
  }
  scrollArea_ = area;
  if (!area) return;
  area->viewport()->installEventFilter(this);
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
}

std::pair<int, int> WindowedRows::windowSpan() const {
  const int total = lineTops_.empty() ? 0 : lineTops_.back();
  if (!scrollArea_ || !scrollArea_->viewport()->isAncestorOf(this)) return {0, total};
  const QWidget* viewport = scrollArea_->viewport();
  const int top = mapFrom(viewport, QPoint(0, 0)).y();
  const int margin = margin_ == Margin::built ? viewport->height() / 2 : 0;
  return {top - margin, top + viewport->height() + margin};
}

void WindowedRows::measureLines() {
  const qsizetype lineCount = lines();
  int estimate = 0;
  if (!heights_.isEmpty())
    estimate = int(std::accumulate(heights_.cbegin(), heights_.cend(), qint64(0)) / heights_.size());
  else
    estimate = fontMetrics().height() * 3;
  lineTops_.assign(size_t(lineCount + 1), 0);
  int top = 0;
  for (qsizetype line = 0; line < lineCount; ++line) {
    lineTops_[size_t(line)] = top;
    int height = 0;
    const qsizetype end = std::min(count_, (line + 1) * columns_);
    for (qsizetype index = line * columns_; index < end; ++index)
      height = std::max(height, heights_.value(keyAt_(index), estimate));
    top += height + (line + 1 < lineCount ? lineSpacing_ : 0);
  }
  lineTops_[size_t(lineCount)] = top;
}

qsizetype WindowedRows::lineAt(int y) const {
  const qsizetype lineCount = lines();
  if (lineCount == 0) return 0;
  const auto after = std::upper_bound(lineTops_.begin(), lineTops_.begin() + lineCount, y);
  return std::clamp<qsizetype>(qsizetype(after - lineTops_.begin()) - 1, 0, lineCount - 1);
}

void WindowedRows::relayout() {
  if (laying_) return;
  laying_ = true;
  followScrollArea();
  if (width() != heightsWidth_) {
    heights_.clear();
    heightsWidth_ = width();
  }
  // A few rounds at most: the cells built are measured, which may move the
  // window, whose new cells are measured in turn.
  QList<QWidget*> widgets;
  qsizetype first = 0;
  for (int round = 0; round < 3; ++round) {
    measureLines();
    if (height() != lineTops_.back()) setFixedHeight(lineTops_.back());
    first = 0;
    qsizetype many = 0;
    // A list not shown has no cells: it is built as it shows.
    if (count_ > 0 && widgetsFor_ && isVisible()) {
      const auto [top, bottom] = windowSpan();
      first = lineAt(top) * columns_;
      many = std::min(count_, (lineAt(bottom) + 1) * columns_) - first;
      if (bottom < 0 || top > lineTops_.back()) many = 0;
    }
    widgets = widgetsFor_ ? widgetsFor_(first, many) : QList<QWidget*>{};
    bool moved = false;
    for (qsizetype i = 0; i < widgets.size() && keyAt_; ++i) {
      QWidget* cell = widgets[i];
      if (cell->parentWidget() != this) {
        cell->setParent(this);
        ++built_;
      }
      const QString key = keyAt_(first + i);
      const int height = askedHeight(*cell, cellWidth(), *this);
      if (heights_.value(key, -1) != height) {
        heights_.insert(key, height);
        moved = true;
      }
    }
    if (!moved) break;
  }
  const bool changed = first_ != first || shown_ != widgets;
  first_ = first;
  shown_ = widgets;
  measureLines();
  if (height() != lineTops_.back()) setFixedHeight(lineTops_.back());
  for (qsizetype i = 0; i < widgets.size(); ++i) {
    QWidget* cell = widgets[i];
    cell->setGeometry(cellRect(first + i));
    if (cell->isHidden()) cell->show();
  }
  laying_ = false;
  if (margin_ == Margin::none && !widgets.isEmpty() && scrollArea_) {
    // The cells in sight are up: the margin follows on the next turn.
    margin_ = Margin::queued;
    timing::queueTurnSlice([self = QPointer<WindowedRows>(this)] {
      if (self) {
        self->margin_ = Margin::built;
        self->relayout();
      }
      return true;
    });
  }
  if (changed) emit shownChanged();
}

}  // namespace ravureda

#include "moc_windowed_rows.cpp"
