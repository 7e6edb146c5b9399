/*
 * Shows one control, a chip or an icon button chosen once at construction, and a menu that it
 * opens and closes. A click on either lands in toggleMenu, which refills the menu before each
 * opening, so the entries reflect the state at that moment. The actions of an opening are
 * remembered so that the next refill can delete them.
 */
#include "quelva_ravureda/src/widgets/filter/filter_menu_button.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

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
  // Exactly one of chip_ and button_ is set here; isActive and the choice of anchor in toggleMenu
  // rest on that.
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
  // Clearing the menu deletes the actions it owns, which turns their QPointers null, and deleting
  // null does nothing. An action with another owner survives the clearing and is freed by this
  // loop.
  for (const QPointer<QObject>& entry : std::as_const(entryActions_)) delete entry.data();
  entryActions_.clear();
  if (!entries_) return;
  for (QAction* entry : entries_(menu_)) {
    menu_->addAction(entry);
    entryActions_.append(entry);
  }
}

void FilterMenuButton::toggleMenu() {
  if (menu_->isVisible()) {
    menu_->close();
    return;
  }
  fillMenu();
  menu_->setLayoutDirection(layoutDirection());
  QWidget* anchor = chip_ ? static_cast<QWidget*>(chip_) : static_cast<QWidget*>(button_);
  menu_->popup(filterMenuButtonPoint(anchor));
}

}  // namespace ravureda

#include "moc_filter_menu_button.cpp"
