#include "quelva_ravureda/src/widgets/filter/filter_menu_button.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace ravureda {

namespace {

// Where the menu of a control opens: below it, from its start edge.
QPoint filterMenuButtonPoint(const QWidget* anchor) {
  const bool rtl = anchor->layoutDirection() == Qt::RightToLeft;
  return anchor->mapToGlobal(rtl ? anchor->rect().bottomRight() : anchor->rect().bottomLeft());
}

}  // namespace

FilterMenuButton::FilterMenuButton(const QIcon& icon, const QString& tooltip,
                                   std::function<QList<QAction*>(QMenu*)> entries, std::optional<Chip> activeChip,
                                   QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("orderFilterMenu"));
  menu_->setToolTipsVisible(true);
  if (activeChip) {
    chip_ = new ActiveFilterChip(activeChip->icon, activeChip->label, [this] { toggleMenu(); }, activeChip->onClear, this);
    chip_->setToolTip(tooltip);
    row->addWidget(chip_);
  } else {
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("orderFilterButton"));
    button_->setAutoRaise(true);
    button_->setIcon(icon);
    button_->setIconSize(UiScale::instance().size(20, 20));
    button_->setToolTip(tooltip);
    connect(button_, &QToolButton::clicked, this, &FilterMenuButton::toggleMenu);
    row->addWidget(button_);
  }
}

void FilterMenuButton::fillMenu() {
  menu_->clear();
  for (const QPointer<QObject>& entry : std::as_const(entryActions_)) delete entry.data();
  entryActions_.clear();
  if (!entries_) return;
  for (QAction* entry : entries_(menu_)) {
    menu_->addAction(entry);
    entryActions_.append(entry);
  }
}

void mirrorMenuColumns(QMenu& menu) {
  const QList<QAction*> actions = menu.actions();
  if (actions.size() < 2 || menu.layoutDirection() != Qt::RightToLeft) return;
  menu.adjustSize();  // lays the entries out
  const int firstColumn = menu.actionGeometry(actions.first()).x();
  qsizetype rows = 0;
  while (rows < actions.size() && menu.actionGeometry(actions[rows]).x() == firstColumn) ++rows;
  // One column, or columns that already run from the right.
  if (rows == actions.size() || menu.actionGeometry(actions[rows]).x() < firstColumn) return;
  const qsizetype columns = (actions.size() + rows - 1) / rows;
  // The blanks keep the rows' height: an icon like the entries', drawn clear.
  QPixmap clear(16, 16);
  clear.fill(Qt::transparent);
  QList<QAction*> order;
  for (qsizetype column = columns - 1; column >= 0; --column) {
    const qsizetype from = column * rows;
    const qsizetype to = std::min(actions.size(), from + rows);
    for (qsizetype at = from; at < to; ++at) order.append(actions[at]);
    // The last entries stand at the top of the leftmost column; blank rows
    // fill it so that the next column starts with the entries before them.
    for (qsizetype blank = to - from; blank < rows; ++blank) {
      auto* filler = new QAction(actions.first()->icon().isNull() ? QIcon() : QIcon(clear), QString(), &menu);
      filler->setEnabled(false);
      order.append(filler);
    }
  }
  for (QAction* action : actions) menu.removeAction(action);
  menu.addActions(order);
}

void FilterMenuButton::toggleMenu() {
  if (menu_->isVisible()) {
    menu_->close();
    return;
  }
  fillMenu();
  menu_->setLayoutDirection(layoutDirection());
  mirrorMenuColumns(*menu_);
  QWidget* anchor = chip_ ? static_cast<QWidget*>(chip_) : static_cast<QWidget*>(button_);
  menu_->popup(filterMenuButtonPoint(anchor));
}

}  // namespace ravureda

#include "moc_filter_menu_button.cpp"
