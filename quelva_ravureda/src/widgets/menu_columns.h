#pragma once
// Qt lays a menu taller than its screen out in columns that run from left to
// right in either direction, so a right-to-left menu of the wilayas began in
// its leftmost column. The rule: every menu of the program that shows right
// to left runs its columns from the right. One filter on the application
// (installed by the application root) mirrors each such menu as it shows,
// whoever built it and however it opens (a button's own menu, a submenu, a
// control's popup); no menu needs a call of its own.
//
// A submenu opens beside its entry's column, so in a menu of several columns
// Qt lays it over the parent's next columns. The second rule: a submenu of a
// menu that runs in columns stands beside the whole parent menu, at its
// entry's height, on the side it reads towards (the left right to left, the
// right left to right), else on the other side where the screen has no room
// there. The same filter places it as it shows and again whenever Qt moves or
// resizes it while shown, since QMenu::popup decides the place before the
// menu shows.

#include <QRect>

class QMenu;

namespace ravureda {

// Reorders a right-to-left menu's entries (with blank rows under the last
// ones) so that its first column stands at the right. A menu of one column,
// a left-to-right menu or one already mirrored is left as it is.
void mirrorMenuColumns(QMenu& menu);

// Where `submenu`, shown from an entry of a menu that runs in columns,
// stands clear of every column; null when its place covers none of them or
// there is no such parent.
[[nodiscard]] QRect submenuPlaceBesideColumns(const QMenu& submenu);

// Installs the application-wide filter (once; later calls do nothing).
void mirrorColumnsOfEveryMenu();

}  // namespace ravureda
