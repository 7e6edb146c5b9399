#pragma once
// The look of the orders screen's small menus (row actions, tags, columns):
// a card with flat entries, one per line.

class QPushButton;
class QWidget;

namespace ravureda {

// `entries` on the card surface, with the flat entry style applied to the
// buttons inside it. Takes `entries`.
[[nodiscard]] QWidget* orderMenuCard(QWidget* entries);

}  // namespace ravureda
