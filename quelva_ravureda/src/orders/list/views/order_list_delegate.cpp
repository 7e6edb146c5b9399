#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/list/views/order_list_effects.h"
#include "quelva_ravureda/src/orders/list/views/order_swipe_row.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ravureda {

namespace {

constexpr double kSeparatorHeight = 44;
constexpr double kOrderCardHeight = 104;
constexpr double kOrderCardGap = 8;
// Logical-pixel layout of the card's control line, from the content's top.
constexpr double kControlTop = 52;
constexpr double kControlHeight = 30;
constexpr double kCheckboxSize = 30;

const OrderListItem* itemOf(const QModelIndex& index) {
  return index.data(RecordListModelBase::RecordRole).value<const OrderListItem*>();
}

QString orderRowMoney(const quelva::Number& value, const Translations& texts) {
  return value.toText() + QLatin1Char(' ') + texts.app().general().selectedCurrency().symbol();
}

}  // namespace

OrderListDelegate::OrderListDelegate(OrderRowContext context, QObject* parent)
    : RecordCardDelegate<OrderListItem>(Metrics{kOrderCardHeight, kOrderCardGap, 12}, parent), context_(std::move(context)) {}

void OrderListDelegate::setMotionSources(const OrderListEffects* effects, const OrderSwipeRow* swipe) {
  effects_ = effects;
  swipe_ = swipe;
}

int OrderListDelegate::naturalHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const OrderListItem* item = itemOf(index);
  if (item && std::holds_alternative<order_list::DateSeparatorItem>(*item)) return UiScale::instance().px(kSeparatorHeight);
  return RecordCardDelegate<OrderListItem>::sizeHint(option, index).height();
}

QSize OrderListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int height = naturalHeight(option, index);
  // Asked for every row of long lists: effects run only on short ones.
  if (!effects_ || !effects_->isRunning()) return {0, height};
  const double share = effects_->lookOf(index.data(RecordListModelBase::IdRole).toString()).height;
  return {0, static_cast<int>(std::lround(height * share))};
}

RecordCardDelegateBase::RowMotion OrderListDelegate::rowMotion(const QModelIndex& index, const QRect& rowRect) const {
  RowMotion motion;
  const bool effects = effects_ && effects_->isRunning();
  const bool swiping = swipe_ && swipe_->isOpen();
  if (!effects && !swiping) return motion;
  const QString key = index.data(RecordListModelBase::IdRole).toString();
  if (swiping && key == swipe_->key()) motion.offset.setX(static_cast<int>(std::lround(swipe_->offset())));
  if (!effects) return motion;
  const OrderListEffects::Look look = effects_->lookOf(key);
  QStyleOptionViewItem plain;
  const int full = naturalHeight(plain, index);
  motion.opacity = look.opacity;
  motion.fullHeight = full != rowRect.height() ? full : 0;
  motion.offset.setY(static_cast<int>(std::lround(full * look.dropShare + UiScale::instance().scaled(look.dropPx))));
  return motion;
}

void OrderListDelegate::paintBehindRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index,
                                       const QStyleOptionViewItem& option) const {
  // Rows also move while they come and go; only the open row has actions.
  if (!swipe_ || !swipe_->isOpen() || index.data(RecordListModelBase::IdRole).toString() != swipe_->key()) return;
  swipe_->paintBehind(painter, rowRect.adjusted(0, 0, 0, -UiScale::instance().px(kOrderCardGap)), option);
}

bool OrderListDelegate::paintsSurface(const QModelIndex& index) const {
  const OrderListItem* item = itemOf(index);
  return !item || std::holds_alternative<order_list::OrderItem>(*item);
}

OrderCardPart OrderListDelegate::partAt(const QRect& rowRect, const QPoint& pos, Qt::LayoutDirection direction) const {
  const UiScale& scale = UiScale::instance();
  const QRect content = rowRect.adjusted(scale.px(12), scale.px(12), -scale.px(12), -scale.px(20));
  if (!content.contains(pos)) return rowRect.contains(pos) ? OrderCardPart::body : OrderCardPart::none;
  const int top = content.top() + scale.px(kControlTop);
  const QRect checkbox(content.left(), top, scale.px(kCheckboxSize), scale.px(kControlHeight));
  const QRect status(checkbox.right() + scale.px(3), top, scale.px(140), scale.px(kControlHeight));
  const QRect boxShown = QStyle::visualRect(direction, content, checkbox);
  const QRect statusShown = QStyle::visualRect(direction, content, status);
  if (boxShown.contains(pos)) return OrderCardPart::checkbox;
  if (statusShown.contains(pos)) return OrderCardPart::statusButton;
  return OrderCardPart::body;
}

void OrderListDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card, const OrderListItem& item) const {
  if (const auto* separator = std::get_if<order_list::DateSeparatorItem>(&item)) {
    paintSeparator(painter, card, separator->label);
    return;
  }
  if (const OrderRef& order = std::get<order_list::OrderItem>(item).order) paintOrder(painter, card, *order);
}

void OrderListDelegate::paintSeparator(QPainter* painter, const RecordCardPaint& card, const QString& label) const {
  const QColor onSurface = card.palette.color(QPalette::WindowText);
  QColor line = onSurface;
  line.setAlphaF(0.2);
  QFont font = card.font;
  font.setWeight(QFont::Medium);
  painter->setFont(font);
  const QFontMetrics metrics(font);
  const int pillWidth = metrics.horizontalAdvance(label) + card.px(16);
  const int pillHeight = metrics.height() + card.px(6);
  const QRect row = card.card.adjusted(card.px(16), 0, -card.px(16), 0);
  const QRect pill(row.center().x() - pillWidth / 2, row.center().y() - pillHeight / 2, pillWidth, pillHeight);
  QColor transparent = line;
  transparent.setAlpha(0);
  const auto fadeLine = [&](int from, int to) {
    QLinearGradient fade(from, 0, to, 0);
    fade.setColorAt(0, transparent);
    fade.setColorAt(1, line);
    painter->fillRect(QRect(QPoint(std::min(from, to), row.center().y()), QSize(std::abs(to - from), 1)), fade);
  };
  fadeLine(row.left(), pill.left() - card.px(8));
  fadeLine(row.right(), pill.right() + card.px(8));
  painter->setPen(QPen(line, 1));
  painter->setBrush(card.palette.color(QPalette::Base));
  painter->drawRoundedRect(pill, card.px(16), card.px(16));
  QColor text = onSurface;
  text.setAlphaF(0.7);
  painter->setPen(text);
  painter->drawText(pill, Qt::AlignCenter, label);
}

void OrderListDelegate::paintOrder(QPainter* painter, const RecordCardPaint& card, const quelva::Order& order) const {
  const Translations& texts = context_.texts();
  const auto mapping = customStatusMappingOf(context_.storeConfigs(), order);
  const QColor statusColor = orderButtonColor(order, mapping);

  // The row's tint towards its top end corner, in the status colour.
  QColor tint = statusColor;
  tint.setAlphaF(0.5);
  QColor clear = statusColor;
  clear.setAlpha(0);
  const QRect area = card.card;
  const QPoint end = card.rightToLeft() ? area.topLeft() : area.topRight();
  const QPoint start = card.rightToLeft() ? QPoint(area.right(), area.center().y()) : QPoint(area.left(), area.center().y());
  QLinearGradient wash(start, end);
  wash.setColorAt(0, clear);
  wash.setColorAt(0.66, clear);
  wash.setColorAt(1, tint);
  painter->fillRect(area, wash);
  if (context_.isFocused(order.id)) {
    painter->setPen(QPen(statusColor, card.px(2)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), card.px(12), card.px(12));
  }

  // The cells: the order's main columns until the table columns fill them.
  const QRect content = card.content;
  // Layout rectangles are relative to the content's top-left corner.
  const auto at = [&content](const QRect& logical) { return logical.translated(content.topLeft()); };
  QFont bold = card.font;
  bold.setBold(true);
  painter->setFont(bold);
  painter->setPen(card.palette.color(QPalette::Text));
  const int w = content.width();
  drawLine(painter, card, at(QRect(0, 0, w * 2 / 5, card.px(22))), order.customerName.value_or(texts.ordersView().ui().noName()));
  painter->setFont(card.font);
  drawLine(painter, card, at(QRect(w * 2 / 5, 0, w / 5, card.px(22))), order.customerPhone.value_or(QString()));
  drawLine(painter, card, at(QRect(w * 3 / 5, 0, w / 5, card.px(22))),
           order.shippingState.value_or(QString()) + (order.shippingCity ? QStringLiteral(" · ") + *order.shippingCity : QString()));
  drawLine(painter, card, at(QRect(w * 4 / 5, 0, w / 5, card.px(22))), orderRowMoney(order.total, texts),
           Qt::AlignTrailing | Qt::AlignVCenter);
  QColor faded = card.palette.color(QPalette::Text);
  faded.setAlphaF(0.6);
  painter->setPen(faded);
  drawLine(painter, card, at(QRect(0, card.px(24), w, card.px(20))),
           order.id + QStringLiteral(" · ") + order.createdAt.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));

  // The control line: selection box, status button, tag chips, state chip.
  const int top = card.px(kControlTop);
  const int height = card.px(kControlHeight);
  QRect box(0, top, card.px(kCheckboxSize), height);
  const QRect boxShown = card.visual(at(box)).adjusted(card.px(6), card.px(6), -card.px(6), -card.px(6));
  painter->setPen(QPen(card.palette.color(QPalette::Mid), 1.5));
  const bool selected = context_.isSelected(order.id);
  painter->setBrush(selected ? card.palette.color(QPalette::Highlight) : Qt::transparent);
  painter->drawRoundedRect(boxShown, card.px(3), card.px(3));
  if (selected) {
    painter->setPen(QPen(card.palette.color(QPalette::HighlightedText), card.px(2)));
    painter->drawLine(boxShown.left() + boxShown.width() / 4, boxShown.center().y(), boxShown.center().x(),
                      boxShown.bottom() - boxShown.height() / 4);
    painter->drawLine(boxShown.center().x(), boxShown.bottom() - boxShown.height() / 4,
                      boxShown.right() - boxShown.width() / 5, boxShown.top() + boxShown.height() / 4);
  }

  QFont small = card.font;
  small.setPixelSize(card.px(12));
  painter->setFont(small);
  const QFontMetrics metrics(small);
  const QString label = orderStatusLabel(order, mapping, texts);
  const int statusWidth = std::min(card.px(140), metrics.horizontalAdvance(label) + card.px(20));
  const QRect status = card.visual(at(QRect(box.right() + card.px(3), top, std::max(statusWidth, card.px(30)), height)));
  painter->setPen(Qt::NoPen);
  painter->setBrush(statusColor);
  painter->drawRoundedRect(status, height / 2.0, height / 2.0);
  painter->setPen(contrastForeground(statusColor));
  // Cut only when the label is wider than the longest button.
  const int room = card.px(140) - card.px(20);
  const QString shown = metrics.horizontalAdvance(label) <= room ? label : metrics.elidedText(label, Qt::ElideRight, room);
  painter->drawText(status, Qt::AlignCenter | Qt::TextSingleLine, shown);

  int x = box.right() + card.px(6) + statusWidth;
  QList<quelva::CustomOrderTagHistory> tags;
  try {
    tags = quelva::customOrderTagHistories(order);
  } catch (const std::exception&) {
    // A bad tag entry hides the chips, never the order.
  }
  for (const quelva::CustomOrderTagHistory& entry : tags) {
    const int chipWidth = metrics.horizontalAdvance(entry.tag.name) + card.px(22);
    if (x + chipWidth > w) break;
    const QRect chip = card.visual(at(QRect(x, top, chipWidth, height)));
    const QColor color = QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(entry.tag.color)));
    painter->setPen(QPen(color, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(chip, card.px(12), card.px(12));
    const QRect dot = card.visual(at(QRect(x + card.px(6), top + height / 2 - card.px(5), card.px(10), card.px(10))));
    painter->setBrush(color);
    painter->drawEllipse(dot);
    painter->setPen(color);
    painter->drawText(card.visual(at(QRect(x + card.px(18), top, chipWidth - card.px(20), height))),
                      Qt::AlignLeading | Qt::AlignVCenter, entry.tag.name);
    x += chipWidth + card.px(3);
  }
  QString stateChip;
  if (order.paymentStatus == quelva::PaymentStatus::received)
    stateChip = texts.ordersView().orderStatus().paymentReceived();
  else if (order.deliveryStatus == quelva::DeliveryStatus::delivering)
    stateChip = texts.ordersView().orderStatus().delivering();
  if (!stateChip.isEmpty()) {
    QColor chipText = card.palette.color(QPalette::Text);
    chipText.setAlphaF(0.6);
    painter->setPen(chipText);
    drawLine(painter, card, at(QRect(x + card.px(6), top, std::max(0, w - x - card.px(6)), height)), stateChip,
             Qt::AlignTrailing | Qt::AlignVCenter);
  }

  if (context_.isCovered(order)) {
    QColor washOver = card.palette.color(QPalette::Base);
    washOver.setAlphaF(0.85);
    painter->fillRect(card.card, washOver);
    const auto& competition = texts.ordersView().orderStatus().competition();
    paintCompetitionBadge(painter, card.card, 1.0, 0.3, competition.confirmedByAnotherMember(), competition.beFaster());
  }
}

void paintCompetitionBadge(QPainter* painter, const QRect& area, double pulse, double glow, const QString& title,
                           const QString& subtitle) {
  const UiScale& scale = UiScale::instance();
  const QColor light = QColor::fromRgba(0xFFFFA726);
  const QColor dark = QColor::fromRgba(0xFFFB8C00);
  const QRect inner = area.adjusted(scale.px(24), scale.px(10), -scale.px(24), -scale.px(10));
  const int mark = scale.px(38);
  const QPointF centre(painter->layoutDirection() == Qt::RightToLeft ? inner.right() - mark / 2.0 : inner.left() + mark / 2.0,
                       inner.center().y());
  const double radius = mark / 2.0 * pulse;
  QRadialGradient fill(centre, radius);
  QColor inside = light;
  inside.setAlphaF(glow);
  QColor edge = dark;
  edge.setAlphaF(0.3);
  fill.setColorAt(0, inside);
  fill.setColorAt(1, edge);
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawEllipse(centre, radius, radius);
  painter->setPen(QPen(dark, scale.px(2.5)));
  painter->drawLine(QPointF(centre.x() - radius * 0.35, centre.y()), QPointF(centre.x() - radius * 0.05, centre.y() + radius * 0.3));
  painter->drawLine(QPointF(centre.x() - radius * 0.05, centre.y() + radius * 0.3), QPointF(centre.x() + radius * 0.4, centre.y() - radius * 0.3));

  const QRect text = QStyle::visualRect(painter->layoutDirection(), inner,
                                        QRect(inner.left() + mark + scale.px(12), inner.top(),
                                              inner.width() - mark - scale.px(40), inner.height()));
  QFont titleFont = painter->font();
  titleFont.setPixelSize(scale.px(13));
  titleFont.setWeight(QFont::ExtraBold);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
  QFont lineFont = painter->font();
  lineFont.setPixelSize(scale.px(11.5));
  lineFont.setWeight(QFont::DemiBold);
  const QFontMetrics titleMetrics(titleFont);
  const QFontMetrics lineMetrics(lineFont);
  const int block = titleMetrics.height() + scale.px(4) + lineMetrics.height() * 2;
  const QRect titleRect(text.left(), text.center().y() - block / 2, text.width(), titleMetrics.height());
  painter->setFont(titleFont);
  painter->setPen(dark);
  painter->drawText(titleRect, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                    titleMetrics.elidedText(title, Qt::ElideRight, titleRect.width()));
  QColor lineColour = dark;
  lineColour.setAlphaF(0.85);
  painter->setFont(lineFont);
  painter->setPen(lineColour);
  const QRect lineRect(text.left(), titleRect.bottom() + scale.px(4), text.width(), lineMetrics.height() * 2);
  // At most two lines: the second is cut with an ellipsis.
  QString shown = subtitle;
  if (lineMetrics.horizontalAdvance(subtitle) > lineRect.width() * 2)
    shown = lineMetrics.elidedText(subtitle, Qt::ElideRight, lineRect.width() * 2 - scale.px(8));
  painter->drawText(lineRect, Qt::AlignLeading | Qt::AlignTop | Qt::TextWordWrap, shown);
}

}  // namespace ravureda
