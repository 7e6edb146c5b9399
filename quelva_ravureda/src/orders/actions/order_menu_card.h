#pragma once
// The look of the orders screen's small menus (row actions, tags, columns):
// a card with flat entries, one per line.

#include <QPushButton>

class QWidget;

namespace ravureda {

// `entries` on the card surface, with the flat entry style applied to the
// buttons inside it. Takes `entries`.
[[nodiscard]] QWidget* orderMenuCard(QWidget* entries);

// One line of such a menu: the icon at the start edge and the label after
// it, both from the start in either direction (a style sheet's text-align
// puts a button's icon at the wrong end in right-to-left), never narrower
// than its label.
class OrderMenuLine final : public QPushButton {
  Q_OBJECT

 public:
  OrderMenuLine(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ravureda
