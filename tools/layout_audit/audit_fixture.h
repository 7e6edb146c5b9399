#pragma once
// A small window with one fault of each kind planted in it, for the layout
// audit's first run: a cut label, a row that is not mirrored, a raw key, a
// text cut by the delegate that paints it, an amount in a wrong form, rows
// under a band or a floating button, faint labels enabled and disabled, a
// squeezed button, a shape left unpainted, a tab bar cut by its box, the seed
// green on a white card and on its tonal veil over a dark surface, and a faint
// snack bar, beside widgets of the same kinds that are right. Built in the
// current language, which is to be Arabic.

#include <memory>

class QWidget;

namespace layout_audit {

[[nodiscard]] std::unique_ptr<QWidget> buildAuditFixture();
// Planted once the fixture shows: a snack bar whose white text stands 2.4 to
// 1 on its green, seen at rest like any other text of the window.
void showFixtureSnackBar(QWidget& fixture);
// Planted once the fixture shows: a menu too long for one column, its
// columns left from left to right in the Arabic window.
void showFixtureColumnsMenu(QWidget& fixture);

}  // namespace layout_audit
