#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"

#include "quelva/core/enum.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

using quelva::OrderStatus;

constexpr double kTabRadius = 14;
constexpr double kTabIcon = 18;
constexpr double kTabGap = 6;
constexpr double kTabPadding = 12;
constexpr double kTabBoxHeight = 36;
constexpr double kIndicatorHeight = 3;
constexpr double kIndicatorWidth = 50;
constexpr double kBadgeMin = 20;
constexpr auto kTabMotion = std::chrono::milliseconds(300);
constexpr auto kTabMotionFrame = std::chrono::milliseconds(16);

LineIcon statusTabGlyph(OrderStatus status) {
  switch (status) {
    case OrderStatus::draft: return LineIcon::edit;
    case OrderStatus::pending: return LineIcon::infoOutline;
    case OrderStatus::review: return LineIcon::feedback;
    case OrderStatus::accepted: return LineIcon::checkCircleOutline;
    case OrderStatus::processing: return LineIcon::upload;
    case OrderStatus::completed: return LineIcon::check;
    case OrderStatus::cancelled: return LineIcon::close;
  }
  return LineIcon::file;
}

qint64 summaryCountOf(const quelva::StoreOrdersSummary& orders, OrderStatus status) {
  switch (status) {
    case OrderStatus::draft: return orders.draft;
    case OrderStatus::pending: return orders.pending;
    case OrderStatus::review: return orders.review;
    case OrderStatus::accepted: return orders.accepted;
    case OrderStatus::processing: return orders.processing;
    case OrderStatus::completed: return orders.completed;
    case OrderStatus::cancelled: return orders.cancelled;
  }
  return 0;
}

QFont statusTabFont() { return UiScale::instance().font(currentTheme().textTheme.titleSmall); }

QFont statusBadgeFont() {
  TextStyle style = currentTheme().textTheme.labelSmall;
  style.size = 10;
  style.weight = 700;
  return UiScale::instance().font(style);
}

}  // namespace

QList<quelva::CustomStatusMapping> customStatusTabMappings(const std::optional<quelva::Store>& store) {
  QList<quelva::CustomStatusMapping> enabled;
  if (!store || !store->configs || !store->configs->customStatusEnabled) return enabled;
  for (const auto& mapping : store->configs->customStatusMappings)
    if (mapping.enabled) enabled.append(mapping);
  return enabled;
}

OrderStatusTab::OrderStatusTab(QString name, QColor color, QIcon icon, bool selected, std::optional<qint64> count,
                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      color_(std::move(color)),
      icon_(std::move(icon)),
      selected_(selected),
      count_(count),
      onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("orderStatusTab"));
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(name_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OrderStatusTab::tap() {
  if (onTap_) onTap_();
}

QSize OrderStatusTab::sizeHint() const {
  const UiScale& scale = UiScale::instance();
  int width = scale.px(kTabPadding * 2 + kTabIcon + kTabGap) + QFontMetrics(statusTabFont()).horizontalAdvance(name_);
  if (count_)
    width += scale.px(kTabGap) +
             std::max(scale.px(kBadgeMin), QFontMetrics(statusBadgeFont()).horizontalAdvance(QString::number(*count_)) +
                                               scale.px(10));
  return {width, scale.px(kTabBoxHeight + kIndicatorHeight + 2)};
}

double OrderStatusTab::targetIndicatorWidth() const {
  return selected_ ? UiScale::instance().px(kIndicatorWidth) : 0;
}

double OrderStatusTab::targetBadgeWidth() const {
  if (!count_) return 0;
  const UiScale& scale = UiScale::instance();
  return std::max(scale.px(kBadgeMin),
                  QFontMetrics(statusBadgeFont()).horizontalAdvance(QString::number(*count_)) + scale.px(10));
}

double OrderStatusTab::progress() const {
  if (progress_ >= 1) return 1;
  // Read from the clock, not from the last frame: what is shown is where
  // the move stands now.
  const auto passed = std::chrono::duration<double>(timing::clock().steadyNow() - movedFrom_);
  return std::clamp(passed / std::chrono::duration<double>(kTabMotion), 0.0, 1.0);
}

double OrderStatusTab::indicatorWidth() const {
  return indicatorFrom_ + (targetIndicatorWidth() - indicatorFrom_) * progress();
}

double OrderStatusTab::badgeWidth() const {
  return badgeFrom_ + (targetBadgeWidth() - badgeFrom_) * progress();
}

void OrderStatusTab::continueFrom(const OrderStatusTab& earlier, timing::SteadyTime now) {
  const auto same = [](double a, double b) { return std::abs(a - b) < 0.5; };
  if (same(earlier.targetIndicatorWidth(), targetIndicatorWidth()) && same(earlier.targetBadgeWidth(), targetBadgeWidth())) {
    indicatorFrom_ = earlier.indicatorFrom_;
    badgeFrom_ = earlier.badgeFrom_;
    movedFrom_ = earlier.movedFrom_;
    progress_ = earlier.progress_;
  } else {
    indicatorFrom_ = earlier.indicatorWidth();
    badgeFrom_ = earlier.badgeWidth();
    movedFrom_ = now;
    progress_ = 0;
  }
  advance(now);
}

bool OrderStatusTab::advance(timing::SteadyTime now) {
  if (progress_ >= 1) return false;
  const auto passed = std::chrono::duration<double>(now - movedFrom_);
  progress_ = std::clamp(passed / std::chrono::duration<double>(kTabMotion), 0.0, 1.0);
  update();
  return progress_ < 1;
}

QRect OrderStatusTab::boxRect() const {
  return QRect(0, 0, width(), UiScale::instance().px(kTabBoxHeight));
}

void OrderStatusTab::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect box = boxRect();
  QColor background = Qt::transparent;
  if (selected_)
    background = color_;
  else if (hovered_)
    background = withOpacity(color_, 8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background);
  painter.drawRoundedRect(box, scale.px(kTabRadius), scale.px(kTabRadius));

  const QColor ink = selected_ ? contrastForeground(color_) : color_;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int iconSize = scale.px(kTabIcon);
  const int gap = scale.px(kTabGap);
  const QFontMetrics metrics(statusTabFont());
  const int labelWidth = metrics.horizontalAdvance(name_);
  // Laid out from the start edge; mirrored in right-to-left text.
  int x = scale.px(kTabPadding);
  const auto place = [&](int w) {
    const QRect r(rtl ? box.width() - x - w : x, 0, w, box.height());
    x += w;
    return r;
  };
  const QRect iconSlot = place(iconSize);
  painter.drawPixmap(QRect(iconSlot.x(), (box.height() - iconSize) / 2, iconSize, iconSize),
                     icon_.pixmap(iconSize, iconSize));
  x += gap;
  painter.setFont(statusTabFont());
  painter.setPen(ink);
  painter.drawText(place(labelWidth), Qt::AlignVCenter | Qt::AlignHCenter, name_);
  if (count_) {
    x += gap;
    const QString text = QString::number(*count_);
    // The slot has the badge's final width; while it grows or shrinks the
    // badge keeps to the slot's start.
    const QRect slot = place(static_cast<int>(targetBadgeWidth()));
    const int shownWidth = static_cast<int>(std::lround(badgeWidth()));
    const QRect badge(rtl ? slot.right() + 1 - shownWidth : slot.x(), (box.height() - scale.px(kBadgeMin)) / 2,
                      shownWidth, scale.px(kBadgeMin));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color_, 20));
    painter.drawRoundedRect(badge, scale.px(10), scale.px(10));
    painter.setPen(ink);
    painter.setFont(statusBadgeFont());
    painter.drawText(badge, Qt::AlignCenter, text);
  }
  if (const double w = indicatorWidth(); w > 0.5) {
    const int h = scale.px(kIndicatorHeight);
    const QRectF bar((width() - w) / 2.0, box.bottom() + 1, w, h);
    QPainterPath path;
    const double r = scale.px(4);
    path.moveTo(bar.bottomLeft());
    path.lineTo(bar.left(), bar.top() + r);
    path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
    path.lineTo(bar.right() - r, bar.top());
    path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
    path.lineTo(bar.bottomRight());
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawPath(path);
  }
}

void OrderStatusTab::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void OrderStatusTab::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

void OrderStatusTab::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && boxRect().contains(event->position().toPoint())) tap();
  QWidget::mouseReleaseEvent(event);
}

OrdersStatusTabBar::OrdersStatusTabBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ordersStatusTabBar"));
  const UiScale& scale = UiScale::instance();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(scale.px(8), scale.px(4), scale.px(8), 0);
  layout->setSpacing(scale.px(4));
  back_ = new QToolButton(this);
  back_->setObjectName(QStringLiteral("ordersStatusBack"));
  back_->setAutoRaise(true);
  // An arrow alone beside the tabs reads as one more tab: the control says
  // what it does.
  back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back_->setMinimumHeight(scale.px(36));
  back_->setIconSize(scale.size(16, 16));
  back_->setCursor(Qt::PointingHandCursor);
  connect(back_, &QToolButton::clicked, this, [this] {
    if (input_.onBack) input_.onBack();
  });
  layout->addWidget(back_, 0, Qt::AlignTop);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setFixedHeight(scale.px(kTabBoxHeight + kIndicatorHeight + 2) + scroll_->horizontalScrollBar()->sizeHint().height());
  scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
  layout->addWidget(scroll_, 1);
  row_ = new QWidget;
  row_->setObjectName(QStringLiteral("ordersStatusTabs"));
  auto* tabs = new QHBoxLayout(row_);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(scale.px(4));
  tabs->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  scroll_->setWidget(row_);
  // The tabs' names and the back control follow the language at once.
  onLanguageChange(this, [this] { rebuild(); });
  rebuild();
}

void OrdersStatusTabBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The back arrow points to the start edge.
  if (event->type() == QEvent::LayoutDirectionChange) back_->setArrowType(layoutDirection() == Qt::RightToLeft ? Qt::RightArrow : Qt::LeftArrow);
}

void OrdersStatusTabBar::setInput(OrdersStatusTabsInput input) {
  input_ = std::move(input);
  rebuild();
}

QList<OrderStatusTab*> OrdersStatusTabBar::tabs() const {
  QList<OrderStatusTab*> out;
  auto* layout = row_->layout();
  for (int i = 0; i < layout->count(); ++i)
    if (auto* tab = qobject_cast<OrderStatusTab*>(layout->itemAt(i)->widget())) out.append(tab);
  return out;
}

void OrdersStatusTabBar::rebuild() {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  back_->setText(texts.app().general().back());
  back_->setToolTip(texts.app().general().back());
  back_->setAccessibleName(texts.app().general().back());
  // Back points to the start edge.
  back_->setArrowType(layoutDirection() == Qt::RightToLeft ? Qt::RightArrow : Qt::LeftArrow);

  auto* layout = static_cast<QHBoxLayout*>(row_->layout());
  // The last build's tabs by name: the new ones carry on their moves.
  QHash<QString, const OrderStatusTab*> earlier;
  for (const OrderStatusTab* tab : tabs()) earlier.insert(tab->name(), tab);
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // A tab's own tap may be what led here: it goes once the loop turns.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const OrderListFilters filters = input_.filters;
  const auto change = [this](OrderListFilters next) {
    if (input_.onChange) input_.onChange(next);
  };
  const QList<quelva::CustomStatusMapping> mappings = customStatusTabMappings(input_.store);
  const bool customMode = !mappings.isEmpty();
  const auto iconOf = [&](LineIcon glyph, const QColor& color, bool selected) {
    return lineIcon(glyph, selected ? contrastForeground(color) : color, scale.px(kTabIcon));
  };

  const QColor allColor = theme.colorScheme.onSurface;
  const bool allSelected = customMode ? !filters.customStatus : !filters.status;
  auto* all = new OrderStatusTab(texts.app().general().all(), allColor, iconOf(LineIcon::file, allColor, allSelected),
                                 allSelected, input_.total, [change, filters] {
                                   OrderListFilters next = filters;
                                   next.status.reset();
                                   next.customStatus.reset();
                                   change(next);
                                 });
  all->setObjectName(QStringLiteral("orderStatusTab_all"));
  layout->addWidget(all, 0, Qt::AlignTop);

  if (customMode) {
    for (const auto& mapping : mappings) {
      QColor color = theme.colorScheme.primary;
      if (mapping.color)
        color = QColor::fromRgba(quint32(*mapping.color));
      else if (mapping.status)
        color = ordersScreenStatusColor(*mapping.status);
      const LineIcon glyph = mapping.status ? statusTabGlyph(*mapping.status) : LineIcon::edit;
      const bool selected = filters.customStatus == mapping.name;
      auto* tab = new OrderStatusTab(mapping.name, color, iconOf(glyph, color, selected), selected, std::nullopt,
                                     [change, filters, selected, name = mapping.name] {
                                       OrderListFilters next = filters;
                                       if (selected) {
                                         if (next.customStatus != name) return;
                                         next.customStatus.reset();
                                       } else {
                                         next.customStatus = name;
                                         next.status.reset();
                                       }
                                       change(next);
                                     });
      layout->addWidget(tab, 0, Qt::AlignTop);
    }
  } else {
    for (const auto& text : quelva::enumTexts<OrderStatus>()) {
      const OrderStatus status = *quelva::enumFromText<OrderStatus>(text);
      const QColor color = ordersScreenStatusColor(status);
      const bool selected = filters.status == status;
      std::optional<qint64> count;
      if (input_.summary) count = summaryCountOf(input_.summary->orders, status);
      auto* tab = new OrderStatusTab(orderStatusText(status, texts), color, iconOf(statusTabGlyph(status), color, selected),
                                     selected, count, [change, filters, status] {
                                       OrderListFilters next = filters;
                                       next.status = status;
                                       change(next);
                                     });
      tab->setObjectName(QStringLiteral("orderStatusTab_") + text);
      layout->addWidget(tab, 0, Qt::AlignTop);
    }
  }
  layout->addStretch(1);

  // A tab seen in the last build moves on from its look there; a new one
  // shows its own at once. (The old tabs go only once the loop turns.)
  const timing::SteadyTime now = timing::clock().steadyNow();
  bool moving = false;
  for (OrderStatusTab* tab : tabs()) {
    if (const OrderStatusTab* before = earlier.value(tab->name())) {
      tab->continueFrom(*before, now);
      moving = moving || tab->indicatorWidth() != tab->targetIndicatorWidth() ||
               tab->badgeWidth() != tab->targetBadgeWidth();
    }
  }
  if (!moving) motionTicker_.cancel();
  else if (!motionTicker_.isActive())
    motionTicker_ = timing::clock().repeating(kTabMotionFrame, this, [this] { stepMotion(); });
}

void OrdersStatusTabBar::stepMotion() {
  const timing::SteadyTime now = timing::clock().steadyNow();
  bool moving = false;
  for (OrderStatusTab* tab : tabs()) moving = tab->advance(now) || moving;
  if (!moving) motionTicker_.cancel();
}

}  // namespace ravureda
