#pragma once
// A small window with one fault of each kind planted in it, for the layout
// audit's first run: a cut label, a row that is not mirrored, a raw key, a
// text cut by the delegate that paints it, an amount in a wrong form, rows
// under a band or a floating button, faint labels enabled and disabled, a
// squeezed button and a shape left unpainted, beside widgets of the same
// kinds that are right. Built in the current language, which is to be Arabic.

#include <memory>

class QWidget;

namespace layout_audit {

[[nodiscard]] std::unique_ptr<QWidget> buildAuditFixture();

}  // namespace layout_audit
