#include "quelva_ravureda/src/widgets/menu_columns.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidgetAction>

#include <algorithm>
#include <optional>

namespace ravureda {

namespace {

// The entries of a menu as it was left mirrored: a menu shown again with the
// same entries keeps its order (Qt lays the first entry at the left in
// either direction, so the order alone does not tell a mirrored menu).
constexpr const char* kMirroredEntries = "quelvaMirroredColumns";

QVariantList entryKeys(const QList<QAction*>& actions) {
  QVariantList keys;
  keys.reserve(actions.size());
  for (const QAction* action : actions) keys.append(QVariant::fromValue(quintptr(action)));
  return keys;
}

// The shown menu that `menu` opened from: the one whose active entry is
// its menu's action; none for a menu of its own.
QMenu* openingMenu(const QMenu& menu) {
  const QAction* opener = menu.menuAction();
  for (QObject* shown : opener->associatedObjects())
    if (auto* parent = qobject_cast<QMenu*>(shown); parent && parent->isVisible() && parent->activeAction() == opener)
      return parent;
  return nullptr;
}

bool runsInColumns(const QMenu& menu) {
  std::optional<int> firstX;
  for (QAction* action : menu.actions()) {
    const QRect place = menu.actionGeometry(action);
    if (place.isEmpty()) continue;
    if (!firstX) firstX = place.x();
    else if (place.x() != *firstX) return true;
  }
  return false;
}

class MenuColumnsFilter final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    if (event->type() == QEvent::Show) {
      mirrorMenuColumns(*menu);
      placeBesideColumns(*menu);
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && menu->isVisible()) {
      // Qt may place a shown popup again (its size once its entries change,
      // a platform that moves it after showing): the place follows.
      placeBesideColumns(*menu);
    }
    return false;
  }

 private:
  bool placing_ = false;

  void placeBesideColumns(QMenu& menu) {
    if (placing_) return;
    const QRect place = submenuPlaceBesideColumns(menu);
    if (place.isNull() || place.topLeft() == menu.pos()) return;
    placing_ = true;
    menu.move(place.topLeft());
    placing_ = false;
  }
};

}  // namespace

void mirrorMenuColumns(QMenu& menu) {
  const QList<QAction*> actions = menu.actions();
  if (actions.size() < 2 || menu.layoutDirection() != Qt::RightToLeft) return;
  if (menu.property(kMirroredEntries).toList() == entryKeys(actions)) return;
  // Lays the entries out without resizing the menu (adjustSize() would hold
  // a shown menu to two thirds of its screen).
  (void)menu.sizeHint();
  // The columns as Qt laid them, from the left, each with its height: a
  // column starts where an entry stands higher than the one before it (the
  // entries of one column need not share their left edge: a separator or a
  // section's heading may be set in). An entry not shown takes no room and
  // stays with the one before it.
  QList<QList<QAction*>> columns;
  QList<int> heights;
  QRect previous;
  int columnX = 0;
  for (QAction* action : actions) {
    const QRect place = menu.actionGeometry(action);
    if (!place.isEmpty() && (columns.isEmpty() || place.y() < previous.y())) {
      if (!columns.isEmpty() && place.x() < columnX) return;  // they already run from the right
      columns.append(QList<QAction*>());
      heights.append(0);
      columnX = place.x();
    }
    if (!place.isEmpty()) previous = place;
    if (columns.isEmpty()) {
      columns.append(QList<QAction*>());
      heights.append(0);
    }
    columns.last().append(action);
    heights.last() += place.isEmpty() ? 0 : place.height();
  }
  if (columns.size() < 2) return;
  const int full = *std::max_element(heights.cbegin(), heights.cend());
  // The columns in the other order. Each but the last placed is filled to
  // the tallest one's height with a blank of the rest, so Qt breaks the
  // columns where they broke before: a shorter entry (a separator) leaves
  // no room for the next column's first entry.
  QList<QAction*> order;
  for (qsizetype column = columns.size() - 1; column >= 0; --column) {
    order.append(columns[column]);
    const int rest = full - heights[column];
    if (column == 0 || rest <= 0) continue;
    auto* blank = new QWidget;
    blank->setFixedSize(1, rest);
    auto* filler = new QWidgetAction(&menu);
    filler->setDefaultWidget(blank);
    filler->setEnabled(false);
    order.append(filler);
  }
  for (QAction* action : actions) menu.removeAction(action);
  menu.addActions(order);
  menu.setProperty(kMirroredEntries, entryKeys(order));
}

QRect submenuPlaceBesideColumns(const QMenu& submenu) {
  const QMenu* parent = openingMenu(submenu);
  if (!parent || !runsInColumns(*parent)) return {};
  const QRect around = parent->geometry();
  const QRect placed(submenu.pos(), submenu.size());
  // Qt's own place already clear of the columns (an entry of the column on
  // the reading side's edge) stays.
  bool covers = false;
  for (QAction* action : parent->actions()) {
    const QRect entry = parent->actionGeometry(action);
    if (!entry.isEmpty() && placed.intersects(QRect(parent->mapToGlobal(entry.topLeft()), entry.size()))) covers = true;
  }
  if (!covers) return {};
  const QScreen* screen = parent->screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  const int before = around.left() - placed.width();
  const int after = around.right() + 1;
  const bool rightToLeft = parent->layoutDirection() == Qt::RightToLeft;
  const bool fitsBefore = room.isNull() || before >= room.left();
  const bool fitsAfter = room.isNull() || after + placed.width() - 1 <= room.right();
  int x = 0;
  if (rightToLeft) {
    if (!fitsBefore && !fitsAfter) return {};
    x = fitsBefore ? before : after;
  } else {
    if (!fitsAfter && !fitsBefore) return {};
    x = fitsAfter ? after : before;
  }
  return QRect(QPoint(x, placed.y()), placed.size());
}

void mirrorColumnsOfEveryMenu() {
  static QPointer<QObject> installed;
  if (installed || !qApp) return;
  installed = new MenuColumnsFilter(qApp);
  qApp->installEventFilter(installed);
}

}  // namespace ravureda
