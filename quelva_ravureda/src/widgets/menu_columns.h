#pragma once
// Qt lays a menu taller than its screen out in columns that run from left to
// right in either direction, so a right-to-left menu of the wilayas began in
// its leftmost column. The rule: every menu of the program that shows right
// to left runs its columns from the right. One filter on the application
// (installed by the application root) mirrors each such menu as it shows,
// whoever built it and however it opens (a button's own menu, a submenu, a
// control's popup); no menu needs a call of its own.

class QMenu;

namespace ravureda {

// Reorders a right-to-left menu's entries (with blank rows under the last
// ones) so that its first column stands at the right. A menu of one column,
// a left-to-right menu or one already mirrored is left as it is.
void mirrorMenuColumns(QMenu& menu);

// Installs the application-wide filter (once; later calls do nothing).
void mirrorColumnsOfEveryMenu();

}  // namespace ravureda
