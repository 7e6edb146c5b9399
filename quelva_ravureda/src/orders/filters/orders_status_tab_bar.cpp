#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"

#include "quelva/core/enum.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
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

constexpr double kTabIcon = 18;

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

}  // namespace

QList<quelva::CustomStatusMapping> customStatusTabMappings(const std::optional<quelva::Store>& store) {
  QList<quelva::CustomStatusMapping> enabled;
  if (!store || !store->configs || !store->configs->customStatusEnabled) return enabled;
  for (const auto& mapping : store->configs->customStatusMappings)
    if (mapping.enabled) enabled.append(mapping);
  return enabled;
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
  row_ = new TabChipRow(this);
  row_->widget()->setObjectName(QStringLiteral("ordersStatusTabs"));
  layout->addWidget(row_, 1);
  // The tabs' names and the back control follow the language at once.
  onLanguageChange(this, [this] { rebuild(); });
  // Their colours and icons follow the theme as well.
  onThemeChanged(this, [this] { rebuild(); });
  rebuild();
}

void OrdersStatusTabBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The back arrow points to the start edge.
  if (event->type() == QEvent::LayoutDirectionChange) back_->setArrowType(layoutDirection() == Qt::RightToLeft ? Qt::RightArrow : Qt::LeftArrow);
}

void OrdersStatusTabBar::setInput(OrdersStatusTabsInput input) {
  // The same tabs, chosen the same way: only their counts moved (a realtime
  // change's), shown on the chips in place.
  const bool countsOnly = !row_->chips().isEmpty() && input.filters == input_.filters &&
                          customStatusTabMappings(input.store) == customStatusTabMappings(input_.store);
  input_ = std::move(input);
  if (!countsOnly) return rebuild();
  const QList<OrderStatusTab*> shown = row_->chips();
  const QList<std::optional<qint64>> counts = tabCounts();
  if (counts.size() != shown.size()) return rebuild();
  const timing::SteadyTime now = timing::clock().steadyNow();
  for (qsizetype at = 0; at < shown.size(); ++at) shown[at]->setCount(counts[at], now);
  row_->setChips(shown);
}

QList<std::optional<qint64>> OrdersStatusTabBar::tabCounts() const {
  QList<std::optional<qint64>> counts{input_.total};
  // Custom statuses carry no count.
  if (!customStatusTabMappings(input_.store).isEmpty()) {
    counts.resize(1 + customStatusTabMappings(input_.store).size());
    return counts;
  }
  for (const auto& text : quelva::enumTexts<OrderStatus>()) {
    std::optional<qint64> count;
    if (input_.summary) count = summaryCountOf(input_.summary->orders, *quelva::enumFromText<OrderStatus>(text));
    counts.append(count);
  }
  return counts;
}

QList<OrderStatusTab*> OrdersStatusTabBar::tabs() const { return row_->chips(); }

void OrdersStatusTabBar::rebuild() {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  back_->setText(texts.app().general().back());
  back_->setToolTip(texts.app().general().back());
  back_->setAccessibleName(texts.app().general().back());
  // Back points to the start edge.
  back_->setArrowType(layoutDirection() == Qt::RightToLeft ? Qt::RightArrow : Qt::LeftArrow);

  QList<OrderStatusTab*> built;
  const OrderListFilters filters = input_.filters;
  const auto change = [this](OrderListFilters next) {
    if (input_.onChange) input_.onChange(next);
  };
  const QList<quelva::CustomStatusMapping> mappings = customStatusTabMappings(input_.store);
  const bool customMode = !mappings.isEmpty();
  const QList<std::optional<qint64>> counts = tabCounts();
  const auto iconOf = [&](LineIcon glyph, const QColor& color, bool selected) {
    return lineIcon(glyph, selected ? contrastForeground(color) : color, scale.px(kTabIcon));
  };

  const QColor allColor = theme.colorScheme.onSurface;
  const bool allSelected = customMode ? !filters.customStatus : !filters.status;
  auto* all = new OrderStatusTab(texts.app().general().all(), allColor, iconOf(LineIcon::file, allColor, allSelected),
                                 allSelected, counts.first(), [change, filters] {
                                   OrderListFilters next = filters;
                                   next.status.reset();
                                   next.customStatus.reset();
                                   change(next);
                                 });
  all->setObjectName(QStringLiteral("orderStatusTab_all"));
  built.append(all);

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
      built.append(tab);
    }
  } else {
    for (const auto& text : quelva::enumTexts<OrderStatus>()) {
      const OrderStatus status = *quelva::enumFromText<OrderStatus>(text);
      const QColor color = ordersScreenStatusColor(status);
      const bool selected = filters.status == status;
      auto* tab = new OrderStatusTab(orderStatusText(status, texts), color, iconOf(statusTabGlyph(status), color, selected),
                                     selected, counts.value(built.size()), [change, filters, status] {
                                       OrderListFilters next = filters;
                                       next.status = status;
                                       change(next);
                                     });
      tab->setObjectName(QStringLiteral("orderStatusTab_") + text);
      built.append(tab);
    }
  }
  row_->setChips(built);
}

}  // namespace ravureda

#include "moc_orders_status_tab_bar.cpp"
