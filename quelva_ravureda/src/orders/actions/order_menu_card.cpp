/*
 * Builds the card surface of a small menu and draws its lines by hand. orderMenuCard styles plain
 * buttons through a style sheet, while OrderMenuLine measures itself in sizeHint and paints itself
 * in paintEvent from the same padding, gap and icon constants. A change to one of these values has
 * to keep the sheet, the size and the painting in step.
 */
#include "quelva_ravureda/src/orders/actions/order_menu_card.h"

#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace ravureda {

namespace {

constexpr int kMenuEntryPadX = 12;
constexpr int kMenuEntryPadY = 7;
constexpr int kMenuEntryGap = 8;
constexpr int kMenuEntryIcon = 18;

}  // namespace

QWidget* orderMenuCard(QWidget* entries) {
  // Entries are lines of a list, not the raised buttons of a form.
  entries->setObjectName(QStringLiteral("orderMenuEntries"));
  entries->setStyleSheet(QStringLiteral(
      "#orderMenuEntries QPushButton{background:transparent;border:none;border-radius:6px;min-height:0;"
      "padding:7px 12px;font-weight:400;}"
      "#orderMenuEntries QPushButton:hover{background:rgba(0,0,0,0.06);}"));
  QuelvaCard::Options options;
  options.radius = 12;
  return new QuelvaCard(entries, options);
}

OrderMenuLine::OrderMenuLine(const QIcon& icon, const QString& text, QWidget* parent) : QPushButton(icon, text, parent) {
  setFlat(true);
  // Repaints the line when the mouse enters or leaves; paintEvent reads underMouse() to draw the
  // highlight.
  setAttribute(Qt::WA_Hover);
  setIconSize(QSize(kMenuEntryIcon, kMenuEntryIcon));
  setCursor(Qt::PointingHandCursor);
}

// An 18 px icon and a 60 px label give 24 + 26 + 60 = 110 wide; without an icon it is 84. The
// icon's height counts even when there is none, so mixed lines stay equally high.
QSize OrderMenuLine::sizeHint() const {
  const QFontMetrics metrics(font());
  const int iconWidth = icon().isNull() ? 0 : iconSize().width() + kMenuEntryGap;
  const int height = std::max(metrics.height(), iconSize().height()) + 2 * kMenuEntryPadY;
  return {2 * kMenuEntryPadX + iconWidth + metrics.horizontalAdvance(text()), height};
}

void OrderMenuLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (underMouse() || hasFocus()) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, QColor(0, 0, 0, 15));
  }
  const Qt::LayoutDirection direction = layoutDirection();
  const QRect inner = rect().adjusted(kMenuEntryPadX, 0, -kMenuEntryPadX, 0);
  int start = inner.left();
  if (!icon().isNull()) {
    const QRect iconBox(start, inner.center().y() - iconSize().height() / 2 + 1, iconSize().width(), iconSize().height());
    icon().paint(&painter, QStyle::visualRect(direction, inner, iconBox), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    start += iconSize().width() + kMenuEntryGap;
  }
  // Boxes are laid out left to right, and visualRect mirrors them for right-to-left. At width 110,
  // inner spans 12 to 97 and start is 38, so the label gets 97 - 38 + 1 = 60; QRect's right edge
  // is inclusive.
  const QRect textBox(start, inner.top(), inner.right() - start + 1, inner.height());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.setFont(font());
  painter.setLayoutDirection(direction);
  painter.drawText(QStyle::visualRect(direction, inner, textBox), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                   text());
}

}  // namespace ravureda

#include "moc_order_menu_card.cpp"
