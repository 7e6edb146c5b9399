#pragma once
// A button whose icon closes its label instead of leading it (a forward
// arrow after "Next"): laid out in the page's direction reversed, so that
// the icon stands at the end in either language. Declared, the layout audit
// expects it there and reports one that leads.

#include <QAbstractButton>
#include <QIcon>

namespace ravureda {

inline constexpr const char* kTrailingIconProperty = "trailingIcon";

// `page`: the direction of the page the button stands on.
inline void setTrailingIcon(QAbstractButton& button, const QIcon& icon, Qt::LayoutDirection page) {
  button.setIcon(icon);
  button.setLayoutDirection(page == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
  button.setProperty(kTrailingIconProperty, true);
}

}  // namespace ravureda
