/*
 * Builds shared layout, loading and scrolling widgets on top of Qt's own layouts and scroll areas.
 * State flows downwards: a table signals its rows to lay themselves out again, and a loading box
 * drives the dimming box inside it. The scrolling pieces work the other way, deriving fades,
 * arrows and gutters from the scroll bar's range and value whenever those change. UiScale turns
 * logical lengths into pixels and the current theme gives the colours. The stacking row takes all
 * its measurements through one width calculation, so the height it asks for and the arrangement it
 * makes agree.
 */
#include "quelva_ravureda/src/widgets/layout_kit.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ravureda {
namespace {

// Scrolling this far from an end makes its fade full.
constexpr double kFadeDistance = 80;

}  // namespace

FlexTable::FlexTable(QList<FlexTableItemConfig> columns, double spacing, QWidget* child, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), spacing_(spacing) {
  setObjectName(QStringLiteral("flexTable"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) layout->addWidget(child);
}

// The comparison comes before the move, so equal values emit nothing and cause no relayout. Both
// fields are set before changed() goes out, because the connected rows read columns() and
// spacing() back from the table while they handle it.
void FlexTable::setLayout(QList<FlexTableItemConfig> columns, double spacing) {
  if (columns == columns_ && spacing == spacing_) return;
  columns_ = std::move(columns);
  spacing_ = spacing;
  emit changed();
}

// The search starts at the parent, so a table passed as `view` finds the table around it and not
// itself. A null view gives null.
FlexTable* FlexTable::of(const QWidget* view) {
  for (QWidget* widget = view ? view->parentWidget() : nullptr; widget != nullptr; widget = widget->parentWidget())
    if (auto* table = qobject_cast<FlexTable*>(widget)) return table;
  return nullptr;
}

// The first relayout() runs here with whatever parent was given. A row built without one gets flex
// 1 cells and no gaps, and is laid out again when it receives a parent.
FlexTableItem::FlexTableItem(QList<QWidget*> cells, QWidget* parent)
    : QWidget(parent), cells_(std::move(cells)), row_(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("flexTableItem"));
  row_->setContentsMargins(0, 0, 0, 0);
  relayout();
}

// A cell past the table's last column falls back to flex 1 with no fixed size: with two columns,
// cell 2 takes the fallback. `cell` must not be negative, as only the upper end is checked.
FlexTableItemConfig FlexTableItem::configOf(int cell) const {
  const FlexTable* table = FlexTable::of(this);
  if (table != nullptr && cell < table->columns().size()) return table->columns()[cell];
  return FlexTableItemConfig{std::nullopt, std::nullopt, 1};
}

// Rebuilds the row from nothing: it finds the table, moves the signal connection over if the table
// is another one, empties the layout and adds the cells again. Deleting the taken layout items
// removes the spacers and the wrappers round the cells, while the cell widgets live on as children
// of the row.
void FlexTableItem::relayout() {
  FlexTable* table = FlexTable::of(this);
  if (table != table_) {
    // Without this the former table would go on laying out a row that has left it. table_ turns
    // null by itself when that table is destroyed, and then there is nothing to disconnect.
    if (table_) disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table_) connect(table_, &FlexTable::changed, this, &FlexTableItem::relayout);
  }
  while (row_->count() > 0) delete row_->takeAt(0);
  const UiScale& scale = UiScale::instance();
  const int gap = table_ ? scale.px(table_->spacing()) : 0;
  for (int i = 0; i < cells_.size(); ++i) {
    if (i > 0) row_->addSpacing(gap);
    const FlexTableItemConfig config = configOf(i);
    QWidget* cell = cells_[i];
    if (config.width) cell->setFixedWidth(scale.px(*config.width));
    if (config.height) cell->setFixedHeight(scale.px(*config.height));
    // A column that is configured without a flex counts as 0 here, unlike a cell without any
    // configuration, which gets 1 from configOf().
    const int flex = config.flex.value_or(0);
    // An ignored width policy takes the cell's own width hint out of the sum, so the flex values
    // alone share the room. Without gaps, flex 1 and 2 in 300 pixels get 100 and 200 whatever the
    // cells contain, and the columns line up from row to row.
    if (flex > 0) cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
    row_->addWidget(cell, flex);
  }
}

// Qt sends ParentChange to the widget whose own parent changed, not to its descendants. A row
// inside a container that is moved under a table therefore needs a direct call of relayout().
bool FlexTableItem::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) relayout();
  return QWidget::event(event);
}

FlexGrid::FlexGrid(int columns, double spacing, QList<QWidget*> children, std::optional<double> rowSpacing,
                   std::optional<double> columnSpacing, QWidget* parent)
    : QWidget(parent),
      children_(std::move(children)),
      columnSpacing_(UiScale::instance().px(columnSpacing.value_or(spacing))) {
  // A step of 0 would keep the loop in layRows() from ever ending. The throw comes before any
  // child is given a new parent, so the caller still owns the children.
  if (columns < 1) throw std::invalid_argument("FlexGrid needs at least one column");
  setObjectName(QStringLiteral("flexGrid"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(rowSpacing.value_or(spacing)));
  if (children_.isEmpty()) {
    setFixedSize(0, 0);
    return;
  }
  for (QWidget* child : children_) {
    child->setParent(this);
    // With the width hints ignored and a stretch of 1 for each cell, the columns come out equal
    // however wide the children would like to be.
    child->setSizePolicy(QSizePolicy::Ignored, child->sizePolicy().verticalPolicy());
  }
  layRows(columns);
}

// Deleting a row layout deletes its items but not the widgets in them, so the children keep their
// state. rows_ has to return to 0 because layRows() counts up from the value it finds.
void FlexGrid::setColumns(int columns) {
  if (columns < 1) throw std::invalid_argument("FlexGrid needs at least one column");
  if (columns == columns_ || children_.isEmpty()) return;
  auto* column = static_cast<QVBoxLayout*>(layout());
  // The rows go, the children stay: they only move to their new cells.
  while (QLayoutItem* row = column->takeAt(0)) delete row;
  rows_ = 0;
  layRows(columns);
}

// Chooses between swapping single cells and laying all rows again. From A, B, C to A, D, C with D
// new, just the middle cell changes; to B, A, C, children already in the grid change places, so
// the rows are rebuilt. Widgets that drop out stay children of the grid until the caller deletes
// them.
void FlexGrid::setChildren(QList<QWidget*> children) {
  // In place only when every changed cell takes a child new to the grid.
  bool inPlace = children.size() == children_.size() && !children_.isEmpty();
  for (qsizetype i = 0; i < children.size(); ++i) {
    QWidget* child = children[i];
    if (child->parentWidget() == this) {
      // inPlace is tested first and holds only while both lists are equally long, which keeps
      // children_[i] in range. The old pointer is compared but not followed, since its widget may
      // be gone.
      if (inPlace && child != children_[i]) inPlace = false;
      continue;
    }
    child->setParent(this);
    child->setSizePolicy(QSizePolicy::Ignored, child->sizePolicy().verticalPolicy());
  }
  auto* column = static_cast<QVBoxLayout*>(layout());
  if (inPlace) {
    // As many: each cell whose child changed takes the new one in place (at
    // its place in the row, when the one it replaces has left already).
    // The grid's list may name children deleted since: the row is asked.
    for (qsizetype i = 0; i < children.size(); ++i) {
      // Rows are filled in order, so child 4 of a three-column grid is in row 4 / 3 = 1 at place 4
      // % 3 = 1. The place in the row equals the column because gaps between children come from
      // the layout's spacing, and spacer items exist only after the last child.
      auto* cells = static_cast<QHBoxLayout*>(column->itemAt(int(i / columns_))->layout());
      if (cells->indexOf(children[i]) >= 0) continue;
      if (QLayoutItem* old = cells->replaceWidget(children_[i], children[i]))
        delete old;
      else
        cells->insertWidget(int(i % columns_), children[i], 1, Qt::AlignTop);
    }
    children_ = std::move(children);
    return;
  }
  while (column->count() > 0) delete column->takeAt(column->count() - 1);
  rows_ = 0;
  children_ = std::move(children);
  // Lifts the fixed 0 by 0 size that an empty grid carries; otherwise the new rows would have no
  // room to show in.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (children_.isEmpty()) {
    setFixedSize(0, 0);
    return;
  }
  layRows(std::max(columns_, 1));
}

// Appends rows to the column layout, which must be empty with rows_ at 0, and records the column
// count that setChildren() uses to find a cell. Seven children in three columns start rows at 0, 3
// and 6, and the last row has one child and two empty cells.
void FlexGrid::layRows(int columns) {
  columns_ = columns;
  auto* column = static_cast<QVBoxLayout*>(layout());
  for (int start = 0; start < children_.size(); start += columns) {
    auto* row = new QHBoxLayout;
    row->setSpacing(columnSpacing_);
    for (int i = start; i < start + columns; ++i) {
      // An empty cell is a stretch as wide as a column, after the gap that
      // the row leaves out beside spacers. Not a widget: a widget new in a
      // shown grid is shown later, and each such show lays out every layout
      // up to the window again.
      if (QWidget* child = children_.value(i)) {
        // Top alignment leaves a short child at its own height instead of stretching it to the
        // tallest in its row; the width still fills the column.
        row->addWidget(child, 1, Qt::AlignTop);
      } else {
        row->addSpacing(columnSpacing_);
        row->addStretch(1);
      }
    }
    column->addLayout(row);
    ++rows_;
  }
}

DisabledBox::DisabledBox(bool enabled, QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("disabledBox"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_ != nullptr) layout->addWidget(child_);
  setBoxEnabled(enabled);
}

// Safe to call repeatedly with the same value: setGraphicsEffect() deletes the effect it replaces,
// so dimming twice leaves one effect. Without a child the state is just recorded.
void DisabledBox::setBoxEnabled(bool enabled) {
  enabled_ = enabled;
  if (child_ == nullptr) return;
  // The dimmed form exists only while disabled, so a switch shows at once.
  if (enabled) {
    child_->setGraphicsEffect(nullptr);
  } else {
    auto* dim = new QGraphicsOpacityEffect(child_);
    dim->setOpacity(0.2);
    child_->setGraphicsEffect(dim);
  }
  // The attribute covers the child's descendants too, so a press on a disabled child goes to the
  // widget beneath it. Focus and the enabled state are switched separately to shut out the
  // keyboard. Enabling sets StrongFocus whatever policy the child had before.
  child_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
  child_->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
  child_->setEnabled(enabled);
}

// The spinner is a child of this widget but not part of its layout, so it takes no room and floats
// over the box. Being outside the DisabledBox, it is not dimmed along with the content. The box
// gets its parent when the layout takes it.
LoadingBox::LoadingBox(QWidget* child, bool loading, QWidget* parent)
    : QWidget(parent), box_(new DisabledBox(!loading, child)), spinner_(new QuelvaAnimatedLogo(this)) {
  setObjectName(QStringLiteral("loadingBox"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box_);
  spinner_->setObjectName(QStringLiteral("loadingBoxSpinner"));
  spinner_->setFixedSize(UiScale::instance().size(24, 24));
  setLoading(loading);
}

void LoadingBox::setLoading(bool loading) {
  loading_ = loading;
  box_->setBoxEnabled(!loading);
  spinner_->setVisible(loading);
  if (loading) spinner_->raise();
}

// The layout does not manage the spinner, so it is centred by hand: 24 pixels wide in a box of
// 200, it starts at (200 - 24) / 2 = 88.
void LoadingBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

TextPlaceholder::TextPlaceholder(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("textPlaceholder")); }

// As wide as the widest bar and 4 taller than the bar, which leaves 2 above and 2 below it.
QSize TextPlaceholder::sizeHint() const { return UiScale::instance().size(90, 18); }

// generateDouble() gives 0 up to but not including 1, so 0 makes 45, 0.5 makes 67.5, and 90 itself
// is never reached.
double TextPlaceholder::randomBarWidth() { return 90 * (QRandomGenerator::global()->generateDouble() * 0.5 + 0.5); }

void TextPlaceholder::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  barWidth_ = randomBarWidth();
}

// Saves and restores the painter, so a caller painting a whole row keeps its own pen, brush and
// hints. A bar wider than the box is cut to the box's width.
void TextPlaceholder::paintBar(QPainter& painter, const QRect& box, double barWidth, Qt::LayoutDirection direction) {
  const UiScale& scale = UiScale::instance();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(currentTheme().roles.skeleton);
  const double barHeight = scale.scaled(14);
  const double width = std::min<double>(scale.scaled(barWidth), box.width());
  // QRect::right() is the last pixel inside the box, hence the + 1. For a box from 0 with width
  // 100 and a bar of 60, the left edge is 99 + 1 - 60 = 40 and the bar ends flush at 100.
  const double left = direction == Qt::RightToLeft ? box.right() + 1 - width : box.left();
  const QRectF bar(left, box.top() + (box.height() - barHeight) / 2, width, barHeight);
  painter.drawRoundedRect(bar, scale.scaled(8), scale.scaled(8));
  painter.restore();
}

void TextPlaceholder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintBar(painter, rect(), barWidth_, layoutDirection());
}

// At position 40 of 200 the top fade is 40 / 80 = 0.5, and the bottom one is 160 / 80 = 2, limited
// to 1. The early return keeps a page that cannot scroll free of fades.
ScrollFades scrollFades(double position, double maxExtent) {
  if (maxExtent <= 0) return {0, 0};
  return {std::clamp(position / kFadeDistance, 0.0, 1.0), std::clamp((maxExtent - position) / kFadeDistance, 0.0, 1.0)};
}

std::array<int, 3> scrollFadeAlphas(double intensity) {
  return {0, int(intensity * 100), int(intensity * 255)};
}

// The overlay needs the same parent as the area because it copies the area's geometry, which is in
// the parent's coordinates. raise() puts it above the area, and the final measure() replaces the
// initial full fades with those of the current scroll position.
ScrollGradientOverlay::ScrollGradientOverlay(QAbstractScrollArea* area, double intensity, QWidget* parent)
    : QWidget(parent ? parent : area->parentWidget()), area_(area), watched_(area), intensity_(intensity) {
  setObjectName(QStringLiteral("scrollGradientOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  area->installEventFilter(this);
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollGradientOverlay::measure);
  connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollGradientOverlay::measure);
  setGeometry(area->geometry());
  raise();
  measure();
}

void ScrollGradientOverlay::measure() {
  if (!area_) return;
  const QScrollBar* bar = area_->verticalScrollBar();
  // Subtracting the bar's minimum makes the position count from 0, as scrollFades() expects.
  const ScrollFades next = scrollFades(bar->value() - bar->minimum(), bar->maximum() - bar->minimum());
  // Away from the ends both fades stay at 1: moving from 300 to 310 of 1000 changes nothing, so no
  // repaint is asked for.
  if (next == fades_) return;
  fades_ = next;
  update();
}

// Follows the area as it moves or resizes. The event is passed on to the base filter, so the area
// still handles it.
bool ScrollGradientOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    setGeometry(area_->geometry());
    measure();
  }
  return QWidget::eventFilter(watched, event);
}

void ScrollGradientOverlay::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  const QColor page = currentTheme().scaffoldBackgroundColor;
  const auto alphas = scrollFadeAlphas(intensity_);
  QPainter painter(this);
  // Paints one strip whose opaque end lies on the outer edge, the top for the upper strip and the
  // bottom for the lower. The painter's opacity multiplies the gradient's alpha: at intensity 0.8
  // and a fade of 0.5, the edge alpha of 204 acts like 102.
  const auto strip = [&](const QRectF& rect, bool opaqueAtTop, double opacity) {
    if (opacity <= 0) return;
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(opaqueAtTop ? 1 : 0, withAlpha(page, alphas[0]));
    gradient.setColorAt(0.5, withAlpha(page, alphas[1]));
    gradient.setColorAt(opaqueAtTop ? 0 : 1, withAlpha(page, alphas[2]));
    painter.setOpacity(opacity);
    painter.fillRect(rect, gradient);
  };
  strip(QRectF(0, 0, width(), scale.scaled(100)), true, fades_.top);
  strip(QRectF(0, height() - scale.scaled(200), width(), scale.scaled(200)), false, fades_.bottom);
}

// The arrows are children of the area itself and not of its viewport, so they stay put while the
// content moves beneath them.
ScrollableArea::ScrollableArea(QWidget* child, Qt::Orientation axis, QWidget* parent)
    : QScrollArea(parent), axis_(axis), backward_(new QToolButton(this)), forward_(new QToolButton(this)) {
  setObjectName(QStringLiteral("scrollableArea"));
  setWidget(child);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (auto [button, step] : {std::pair{backward_, -1}, std::pair{forward_, 1}}) {
    button->setObjectName(step < 0 ? QStringLiteral("scrollBackward") : QStringLiteral("scrollForward"));
    setThemeRole(button, ThemeRole::iconButton);
    connect(button, &QToolButton::clicked, this, [this, step = step] {
      // The visible length is read at the time of the click, so it follows later resizes. With 300
      // visible, a click moves the bar by 150, and setValue() keeps the result within the range.
      const int visible = axis_ == Qt::Horizontal ? viewport()->width() : viewport()->height();
      bar()->setValue(bar()->value() + step * visible / 2);
    });
  }
  pointArrows();
  // Runs for changes of scale and of theme. It ends in refresh() because the gutters and arrow
  // positions are computed from the button sizes set here.
  const auto style = [this] {
    for (QToolButton* button : {backward_, forward_}) {
      button->setFixedSize(UiScale::instance().size(32, 32));
      button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: %2px; }")
                                .arg(cssColor(currentTheme().cardColor))
                                .arg(UiScale::instance().px(16)));
    }
    refresh();
  };
  UiScale::instance().bind(this, style);
  onThemeChanged(this, style);
  connect(bar(), &QScrollBar::valueChanged, this, &ScrollableArea::refresh);
  connect(bar(), &QScrollBar::rangeChanged, this, &ScrollableArea::refresh);
  refresh();
}

void ScrollableArea::pointArrows() {
  // Arrows that point the way they scroll, mirrored with the text.
  const bool horizontal = axis_ == Qt::Horizontal;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Forward means right unless the text runs right to left: step 1 with rtl true compares equal
  // and gives the left arrow. Vertical arrows ignore the text direction.
  for (auto [button, step] : {std::pair{backward_, -1}, std::pair{forward_, 1}})
    button->setArrowType(horizontal ? ((step > 0) != rtl ? Qt::RightArrow : Qt::LeftArrow)
                                    : (step > 0 ? Qt::DownArrow : Qt::UpArrow));
}

void ScrollableArea::changeEvent(QEvent* event) {
  QScrollArea::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) {
    pointArrows();
    refresh();
  }
}

QScrollBar* ScrollableArea::bar() const {
  return axis_ == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
}

// Brings gutters, arrow visibility and arrow positions up to date, in that order, since the
// gutters change the viewport and with it the scroll range that decides which arrows show. It can
// be called at any time and does no layout work when the margins are already right.
void ScrollableArea::refresh() {
  const QScrollBar* scroll = bar();
  const bool horizontal = axis_ == Qt::Horizontal;
  const int inset = UiScale::instance().px(10);
  // While the content overflows the whole area, each end keeps a gutter for
  // its arrow, so an arrow never lies over the content it scrolls (a card's
  // figure, the last row). Both ends keep theirs, so the content does not
  // jump as the backward arrow comes and goes. Whether it overflows is read
  // from the content's own least size, which the gutters do not change (the
  // scroll range does, and would turn them on and off in turn).
  bool overflows = false;
  if (const QWidget* content = widget()) {
    // The larger of the content's hinted and its explicitly set minimum counts. Along the vertical
    // axis, content whose height depends on its width is measured at the full width of the area
    // instead.
    const QSize least = content->minimumSizeHint().expandedTo(content->minimumSize());
    overflows = horizontal ? least.width() > width()
                           : (content->hasHeightForWidth() ? content->heightForWidth(width()) : least.height()) > height();
  }
  // At a scale of 1 the gutter is 32 for the button, 10 between it and the edge and 4 between it
  // and the content, 46 in all.
  const int gutter = overflows ? (horizontal ? backward_->width() : backward_->height()) + inset + UiScale::instance().px(4) : 0;
  const QMargins wanted = horizontal ? QMargins(gutter, 0, gutter, 0) : QMargins(0, gutter, 0, gutter);
  // Setting margins can change the scroll range, whose signal leads back into refresh(). The
  // comparison lets that inner call pass without setting them again, which ends the recursion.
  if (wanted != viewportMargins()) {
    setViewportMargins(wanted);
    // The area sizes its content to the viewport only when it lays itself
    // out, which new margins alone do not ask for.
    QEvent request(QEvent::LayoutRequest);
    // Sent and not posted, so the area has laid itself out by the time the call returns and the
    // scroll range read below belongs to the new viewport.
    QCoreApplication::sendEvent(this, &request);
  }
  const bool scrollable = scroll->maximum() > scroll->minimum();
  backward_->setVisible(scrollable && scroll->value() > scroll->minimum());
  forward_->setVisible(scrollable && scroll->value() < scroll->maximum());
  if (horizontal) {
    // Backward sits at the start edge: the left in left-to-right text.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int y = (height() - backward_->height()) / 2;
    const int start = inset;
    // Counted from the far edge: in an area 400 wide, with an inset of 10 and a button of 32, the
    // end arrow starts at 358.
    const int end = width() - inset - forward_->width();
    backward_->move(rtl ? end : start, y);
    forward_->move(rtl ? start : end, y);
  } else {
    const int x = (width() - backward_->width()) / 2;
    backward_->move(x, inset);
    forward_->move(x, height() - inset - forward_->height());
  }
  backward_->raise();
  forward_->raise();
}

// The base class goes first, so that refresh() works from the updated viewport and range.
void ScrollableArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  refresh();
}

SidewaysScrollArea::SidewaysScrollArea(double notchStep, QWidget* parent) : QScrollArea(parent), notchStep_(notchStep) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Turns mostly vertical wheel movement into horizontal scrolling. With a scaled step of 50, a
// delta of -120 adds 50 to the bar's value and -60 adds 25.
void SidewaysScrollArea::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = horizontalScrollBar();
  const QPoint delta = event->angleDelta();
  // Content that fits, and gestures that are mainly sideways, are left to the normal handling of
  // QScrollArea.
  if (bar->maximum() > bar->minimum() && delta.y() != 0 && std::abs(delta.y()) > std::abs(delta.x())) {
    // Down moves on towards the end side (the bar's value grows in both
    // directions of text).
    bar->setValue(bar->value() - delta.y() * UiScale::instance().px(notchStep_) / 120);
    // Accepting keeps the same wheel turn from also scrolling a page around this row, even when
    // the bar already stands at its end.
    event->accept();
    return;
  }
  QScrollArea::wheelEvent(event);
}

FittingScrollArea::FittingScrollArea(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// QScrollArea takes ownership of the body and deletes one set earlier. The filter is what lets
// eventFilter() notice later changes in the body's layout.
void FittingScrollArea::setBody(QWidget* body) {
  setWidget(body);
  body->installEventFilter(this);
}

// The scroll bar's width is included whether or not it shows, so its appearance does not squeeze
// the content below its hinted width.
QSize FittingScrollArea::sizeHint() const {
  if (widget() == nullptr) return QScrollArea::sizeHint();
  const QSize content = widget()->sizeHint();
  // One pixel more than the content, so a body that fits shows no scroll bar.
  return {content.width() + verticalScrollBar()->sizeHint().width(), content.height() + 1};
}

// A LayoutRequest reaches the body when something inside it changes size. updateGeometry() then
// makes the layout around this area ask for sizeHint() again, and without it the box would keep
// its old height.
bool FittingScrollArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

// With 1000 pixels inside the margins and a maxWidth of 600, the column gets 600 and the spacers
// 200 each; with 400 the column takes everything. `body` has no parent yet, so it belongs to the
// caller until it is placed.
CentredColumn centredColumn(int maxWidth, const QMargins& margins) {
  auto* body = new QWidget;
  auto* bodyRow = new QHBoxLayout(body);
  bodyRow->setContentsMargins(margins);
  auto* centre = new QWidget;
  centre->setMaximumWidth(maxWidth);
  auto* content = new QVBoxLayout(centre);
  content->setContentsMargins(0, 0, 0, 0);
  // Stretch only on the column: once it is at its widest the spacers share the rest.
  bodyRow->addStretch(0);
  bodyRow->addWidget(centre, 1, Qt::AlignTop);
  bodyRow->addStretch(0);
  return {body, content};
}

QStringList linesWithin(const QString& given, const QFont& font, double width, int maxLines) {
  QStringList lines;
  // A line break of the text breaks the line there, as a label shows it.
  QString text = given;
  // One character replaces one character, so the offsets reported by the layout still fit `text`.
  text.replace(u'\n', QChar::LineSeparator);
  QTextLayout layout(text, font);
  layout.beginLayout();
  // These two record where the last line began and how far the lines reach. If text is left over
  // when maxLines is used up, the last line is rebuilt from lastStart to the end of the text and
  // elided. A maxLines of 0 yields an empty list.
  int lastStart = 0;
  int consumed = 0;
  for (int i = 0; i < maxLines; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    lastStart = line.textStart();
    consumed = line.textStart() + line.textLength();
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  // More than that: the last line runs on to the text's end, cut.
  if (consumed < text.size() && !lines.isEmpty())
    lines.last() = QFontMetricsF(font).elidedText(text.mid(lastStart).simplified(), Qt::ElideRight, width);
  return lines;
}

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setWordWrap(true);
  // The array starts out as pairs of 0, which a question for width 0 would take for a remembered
  // height. Filling it with -1 marks the entries as empty.
  forgetHeights();
}

int WrappedLabel::heightForWidth(int width) const {
  // Unwrapped, the height does not follow the width: nothing to remember.
  if (!wordWrap()) return QLabel::heightForWidth(width);
  // The text is compared here on each call because setText() is not virtual and so cannot be
  // overridden to drop the remembered heights.
  if (measuredText_ != text()) {
    forgetHeights();
    measuredText_ = text();
  }
  for (const auto& [measuredWidth, height] : heights_)
    if (measuredWidth == width) return height;
  const int height = QLabel::heightForWidth(width);
  // The four entries are used in a ring: a fifth different width overwrites the oldest one.
  heights_[static_cast<std::size_t>(nextHeight_)] = {width, height};
  nextHeight_ = (nextHeight_ + 1) % static_cast<int>(heights_.size());
  return height;
}

// The heights are dropped before QLabel handles the change, so a measurement made during that
// handling is already a fresh one.
void WrappedLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
      forgetHeights();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}

void WrappedLabel::forgetHeights() const {
  heights_.fill({-1, -1});
  nextHeight_ = 0;
}

// A filter on the application sees events for all its objects, so presses outside the watched
// widget arrive here too. `watched` is also the parent, which ties this object's life to it and
// keeps watched_ valid while events come in.
PressOutsideWatcher::PressOutsideWatcher(QWidget* watched, std::function<void()> onPressOutside)
    : QObject(watched), watched_(watched), onPressOutside_(std::move(onPressOutside)) {
  qApp->installEventFilter(this);
}

PressOutsideWatcher::~PressOutsideWatcher() { qApp->removeEventFilter(this); }

// Observes without consuming: the press goes on to the widget it was meant for, whether or not the
// callback ran.
bool PressOutsideWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress || !onPressOutside_) return QObject::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  const auto* press = static_cast<QMouseEvent*>(event);
  // Qt also delivers the press to the window object, which is not a widget; the cast gives null
  // for it and it is passed over.
  if (widget != nullptr && (event != lastPress_ || press->timestamp() != lastPressTime_)) {
    lastPress_ = event;
    lastPressTime_ = press->timestamp();
    // The first widget offered the press is the one it landed on.
    if (widget != watched_ && !watched_->isAncestorOf(widget)) onPressOutside_();
  }
  return QObject::eventFilter(watched, event);
}

StackingRow::StackingRow(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// The items belong to this layout, and the QLayout base does not delete them. The widgets they
// wrap belong to the parent widget and are left alone.
StackingRow::~StackingRow() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

// addChildWidget() gives the widget its parent; the QWidgetItem made here is owned by the layout
// until takeAt() hands it out.
void StackingRow::addWidget(QWidget* widget, int stretch) {
  addChildWidget(widget);
  slots_.append({new QWidgetItem(widget), stretch});
  invalidate();
}

void StackingRow::addItem(QLayoutItem* item) {
  slots_.append({item, 0});
  invalidate();
}

int StackingRow::count() const { return int(slots_.size()); }

// Qt walks a layout by raising the index until it gets null, so an index out of range must return
// null and not fail.
QLayoutItem* StackingRow::itemAt(int index) const {
  return index >= 0 && index < slots_.size() ? slots_[index].item : nullptr;
}

QLayoutItem* StackingRow::takeAt(int index) {
  if (index < 0 || index >= slots_.size()) return nullptr;
  QLayoutItem* item = slots_.takeAt(index).item;
  invalidate();
  return item;
}

// Hidden widgets count as empty items, so they take neither room nor a gap. The pointers lead into
// slots_ and hold only until that list changes. Widths computed from this list match it index by
// index.
QList<const StackingRow::Slot*> StackingRow::shown() const {
  QList<const Slot*> shown;
  for (const Slot& slot : slots_)
    if (!slot.item->isEmpty()) shown.append(&slot);
  return shown;
}

// QLayout::spacing() can be negative when no spacing is set, which would make items overlap.
int StackingRow::gap() const { return std::max(0, spacing()); }

int StackingRow::itemHeight(const QLayoutItem& item, int width) {
  return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

// Takes gaps and fixed items off the width and splits the rest by stretch. Take a gap of 10, a
// fixed item of 80 and two items of stretch 1 with hints 100 and 120: a width of 300 leaves 200,
// or 100 each, too little for the second, so the result is none. At 340 each gets 120 and all fit.
// The division is reached only by an item with a stretch, so the total is not 0 there.
std::optional<QList<int>> StackingRow::sideBySideWidths(int width) const {
  const QList<const Slot*> items = shown();
  int room = width - gap() * std::max(0, int(items.size()) - 1);
  int stretch = 0;
  for (const Slot* slot : items) {
    if (slot->stretch == 0) room -= slot->item->sizeHint().width();
    stretch += slot->stretch;
  }
  if (room < 0) return std::nullopt;
  QList<int> widths;
  for (const Slot* slot : items) {
    const int hint = slot->item->sizeHint().width();
    const int share = slot->stretch == 0 ? hint : room * slot->stretch / stretch;
    if (share < hint) return std::nullopt;
    widths.append(share);
  }
  return widths;
}

QSize StackingRow::sizeHint() const {
  // Side by side, the stretched items at their shares' widest need.
  const QList<const Slot*> items = shown();
  int width = gap() * std::max(0, int(items.size()) - 1);
  int height = 0;
  int stretch = 0;
  double perStretch = 0;
  for (const Slot* slot : items) {
    const QSize hint = slot->item->sizeHint();
    if (slot->stretch == 0) width += hint.width();
    else perStretch = std::max(perStretch, double(hint.width()) / slot->stretch);
    stretch += slot->stretch;
    height = std::max(height, hint.height());
  }
  // The neediest item sets the width per unit of stretch, so that all shares suffice. With hints
  // 100 and 120 at stretch 1 that is 120 * 2 = 240, and a fixed 80 and two gaps of 10 bring it to
  // 340, the width at which sideBySideWidths() first succeeds. Rounding up keeps a fraction from
  // leaving a share one pixel short.
  width += int(std::ceil(perStretch * stretch));
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

// Because the row can stack, its least width is that of one item and not the sum of them; the
// least height is the sum with the gaps between.
QSize StackingRow::minimumSize() const {
  // Stacked: as narrow as the widest item's least width.
  const QList<const Slot*> items = shown();
  int width = 0;
  int height = gap() * std::max(0, int(items.size()) - 1);
  for (const Slot* slot : items) {
    width = std::max(width, slot->item->minimumSize().width());
    height += slot->item->minimumSize().height();
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

// Decides between the two arrangements by the same sideBySideWidths() call as setGeometry(). Side
// by side the tallest item counts, stacked the heights and gaps add up.
int StackingRow::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const int inner = width - margins.left() - margins.right();
  const QList<const Slot*> items = shown();
  int height = 0;
  if (const std::optional<QList<int>> widths = sideBySideWidths(inner)) {
    for (qsizetype i = 0; i < items.size(); ++i) height = std::max(height, itemHeight(*items[i]->item, (*widths)[i]));
  } else {
    height = gap() * std::max(0, int(items.size()) - 1);
    for (const Slot* slot : items) height += itemHeight(*slot->item, inner);
  }
  return height + margins.top() + margins.bottom();
}

void StackingRow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inner = rect.marginsRemoved(contentsMargins());
  const QList<const Slot*> items = shown();
  const std::optional<QList<int>> widths = sideBySideWidths(inner.width());
  // Updated only here, so isStacked() answers for the geometry last set and not for widths merely
  // asked about through heightForWidth().
  stacked_ = !widths;
  const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
  if (stacked_) {
    // An item narrower than the row at most (a picture) starts at the reading side.
    int y = inner.top();
    for (const Slot* slot : items) {
      const int width = std::min(inner.width(), slot->item->maximumSize().width());
      const int height = itemHeight(*slot->item, width);
      // Positions are worked out from left to right, and visualRect() mirrors them for
      // right-to-left text: an item 100 wide at 0 in a row of 300 lands at 200.
      slot->item->setGeometry(QStyle::visualRect(direction, inner, QRect(inner.left(), y, width, height)));
      y += height + gap();
    }
    return;
  }
  int x = inner.left();
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QRect cell(x, inner.top(), (*widths)[i], inner.height());
    items[i]->item->setGeometry(QStyle::visualRect(direction, inner, cell));
    x += (*widths)[i] + gap();
  }
}

}  // namespace ravureda

#include "moc_layout_kit.cpp"
