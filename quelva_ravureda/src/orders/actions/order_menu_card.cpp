#include "quelva_ravureda/src/orders/actions/order_menu_card.h"

#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

QWidget* orderMenuCard(QWidget* entries) {
  // Entries are lines of a list, not the raised buttons of a form.
  entries->setObjectName(QStringLiteral("orderMenuEntries"));
  // Style sheets align absolutely: the start is the right edge in Arabic.
  const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
  entries->setStyleSheet(QStringLiteral(
      "#orderMenuEntries QPushButton{background:transparent;border:none;border-radius:6px;min-height:0;"
      "padding:7px 12px;text-align:%1;font-weight:400;}"
      "#orderMenuEntries QPushButton:hover{background:rgba(0,0,0,0.06);}").arg(rightToLeft ? "right" : "left"));
  QuelvaCard::Options options;
  options.radius = 12;
  return new QuelvaCard(entries, options);
}

}  // namespace ravureda
