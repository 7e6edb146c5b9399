#include "quelva_ravureda/src/orders/list/views/orders_smart_filter_bar.h"

#include "quelva/core/enum.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/widgets/filter/date_picker_sheet.h"
#include "quelva_ravureda/src/core/widgets/filter_builder/saved_filter_dialog.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QAction>
#include <map>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace ravureda {

namespace {

QIcon orderFilterDot(const QColor& color) {
  const int size = UiScale::instance().px(12);
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  return QIcon(pixmap);
}

QColor deliveryStatusColor(quelva::DeliveryStatus status) {
  switch (status) {
    case quelva::DeliveryStatus::pending: return QColor(0xFB, 0x8C, 0x00);
    case quelva::DeliveryStatus::delivering: return QColor(0x1E, 0x88, 0xE5);
    case quelva::DeliveryStatus::delivered: return QColor(0x43, 0xA0, 0x47);
    case quelva::DeliveryStatus::returned: return QColor(0xE5, 0x39, 0x35);
  }
  return {};
}

QColor paymentStatusColor(quelva::PaymentStatus status) {
  switch (status) {
    case quelva::PaymentStatus::unpaid: return QColor(0xE5, 0x39, 0x35);
    case quelva::PaymentStatus::paid: return QColor(0x43, 0xA0, 0x47);
    case quelva::PaymentStatus::received: return QColor(0x1E, 0x88, 0xE5);
  }
  return {};
}

// One submenu entry; `onChoose` runs after the menus have closed.
QAction* orderMenuEntry(QMenu* menu, const QIcon& icon, const QString& text, std::function<void()> onChoose) {
  auto* action = new QAction(icon, text, menu);
  if (onChoose) QObject::connect(action, &QAction::triggered, menu, [onChoose] { onChoose(); });
  return action;
}

QAction* orderNoticeEntry(QMenu* menu, const QString& text) {
  auto* action = new QAction(text, menu);
  action->setEnabled(false);
  return action;
}

}  // namespace

const QStringList& orderFilterKeys() {
  static const QStringList keys{"date",           "tag",    "member", "product", "shippingState", "deliveryService",
                                "deliveryStatus", "paymentStatus", "source", "status", "customStatus"};
  return keys;
}

bool orderFilterChecker(const QString& key, const OrderListFilters& f) {
  if (key == u"date") return f.createdAfter || f.createdBefore;
  if (key == u"tag") return f.tag || !f.tags.isEmpty();
  if (key == u"member") return f.member.has_value();
  if (key == u"product") return f.product.has_value();
  if (key == u"shippingState") return f.shippingState.has_value();
  if (key == u"deliveryService") return f.deliveryService.has_value();
  if (key == u"deliveryStatus") return f.deliveryStatus.has_value();
  if (key == u"paymentStatus") return f.paymentStatus.has_value();
  if (key == u"source") return f.source || !f.sources.isEmpty();
  if (key == u"status") return f.status.has_value();
  if (key == u"customStatus") return f.customStatus.has_value();
  return false;
}

QString orderSourceName(const QString& source) {
  static const QList<std::pair<const char*, const char*>> names{{"meta", "Meta"},     {"instagram", "Instagram"},
                                                                {"tiktok", "TikTok"}, {"google", "Google"},
                                                                {"youtube", "YouTube"}, {"direct", "Direct"}};
  for (const auto& [key, shown] : names)
    if (source.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return QString::fromLatin1(shown);
  return source;
}

const FilterConfigProvider& orderFilterConfigProvider() {
  // One provider per interface language, so the names follow a change of
  // language at once instead of staying in the language of the first use.
  static std::map<AppLocale, FilterConfigProvider> providers;
  const AppLocale locale = LocaleSettings::instance().currentLocale();
  if (const auto it = providers.find(locale); it != providers.end()) return it->second;
  const FilterConfigProvider provider = [] {
    const auto& texts = LocaleSettings::instance().currentTranslations();
    const auto& f = texts.ordersView().filters();
    const QColor tint = SnackBarQueue::instance().theme().colorScheme.primary;
    const auto icon = [&](LineIcon glyph) { return lineIcon(glyph, tint, UiScale::instance().px(16)); };
    QMap<QString, FilterConfig> configs{
        {"date", {f.dateFilter(), icon(LineIcon::systemUpdate)}},
        {"tag", {f.tagsFilter(), icon(LineIcon::attachFile)}},
        {"member", {f.confirmedByFilter(), icon(LineIcon::checkCircleOutline)}},
        {"product", {f.productFilter(), icon(LineIcon::file)}},
        {"shippingState", {f.stateFilter(), icon(LineIcon::infoOutline)}},
        {"deliveryService", {f.deliveryServiceFilter(), icon(LineIcon::download)}},
        {"deliveryStatus", {f.deliveryStatusFilter(), icon(LineIcon::download)}},
        {"paymentStatus", {f.paymentStatusFilter(), icon(LineIcon::lock)}},
        {"source", {texts.g().source(), icon(LineIcon::feedback)}},
        {"status", {f.orderStatusFilter(), icon(LineIcon::check)}},
        {"customStatus", {f.customStatusFilter(), icon(LineIcon::edit)}},
    };
    return FilterConfigProvider(configs, {"meta", "instagram", "tiktok", "google", "youtube", "direct"});
  }();
  return providers.emplace(locale, provider).first->second;
}

OrdersSmartFilterBar::OrdersSmartFilterBar(OrdersSmartFilterBarParams params, PinnedFiltersService pins, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
  setObjectName(QStringLiteral("ordersSmartFilterBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bar_ = new SmartFilterBar(barConfig(), pins, this);
  layout->addWidget(bar_);
}

void OrdersSmartFilterBar::setParams(OrdersSmartFilterBarParams params) {
  params_ = std::move(params);
  bar_->setConfig(barConfig());
}

void OrdersSmartFilterBar::change(const std::function<void(OrderListFilters&)>& edit) {
  OrderListFilters next = params_.filters;
  edit(next);
  if (params_.onFiltersChanged) params_.onFiltersChanged(next);
}

SmartFilterBarConfig OrdersSmartFilterBar::barConfig() {
  SmartFilterBarConfig config;
  config.configProvider = orderFilterConfigProvider();
  config.filterKeys = orderFilterKeys();
  config.isFilterActive = [filters = params_.filters](const QString& key) { return orderFilterChecker(key, filters); };
  config.buildFilter = [this](const QString& key) -> QWidget* {
    return params_.buildFilter ? params_.buildFilter(key) : defaultChip(key);
  };
  applySmartFilterHostParams(config, params_);
  config.onOpenDateFilter = [this](QWidget* context) { openDateFilter(context); };
  config.onOpenProductFilter = [this](QWidget* context) {
    if (!params_.store || !params_.chooseProduct) return;
    QPointer<OrdersSmartFilterBar> self(this);
    const auto product = params_.chooseProduct(context);
    if (!self || !product) return;
    change([&](OrderListFilters& f) { f.product = *product; });
  };
  config.buildSubmenuItems = [this](const QString& key, QMenu* menu) {
    return params_.buildSubmenuItems ? params_.buildSubmenuItems(key, menu) : submenuItems(key, menu);
  };
  config.activeSavedFilterId = params_.activeSavedFilterId;
  config.onSavedFilterToggled = params_.onSavedFilterToggled;
  return config;
}

QWidget* OrdersSmartFilterBar::defaultChip(const QString& key) {
  const Theme theme = SnackBarQueue::instance().theme();
  auto* chip = new QPushButton(orderFilterConfigProvider().getIcon(key), orderFilterConfigProvider().getDisplayName(key));
  chip->setObjectName(QStringLiteral("orderFilterChip_") + key);
  const bool active = orderFilterChecker(key, params_.filters);
  setThemeRole(chip, ThemeRole::outlinedButton);
  if (active)
    chip->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;}")
                            .arg(theme.colorScheme.primaryContainer.name(), theme.colorScheme.onPrimaryContainer.name()));
  auto* menu = new QMenu(chip);
  const QList<QAction*> entries = submenuItems(key, menu);
  if (!entries.isEmpty()) {
    for (QAction* entry : entries) menu->addAction(entry);
    chip->setMenu(menu);
  } else if (key == u"date") {
    connect(chip, &QPushButton::clicked, this, [this, chip] { openDateFilter(chip); });
  }
  return chip;
}

void OrdersSmartFilterBar::openDateFilter(QWidget* context) {
  const auto toLocal = [](const std::optional<quelva::DateTime>& value) -> std::optional<QDateTime> {
    if (!value) return std::nullopt;
    return value->toQDateTime().toLocalTime();
  };
  QPointer<OrdersSmartFilterBar> self(this);
  DatePickerSheet::open(context, toLocal(params_.filters.createdAfter), toLocal(params_.filters.createdBefore),
                        [self](std::optional<DateRange> range) {
                          if (!self) return;
                          self->change([&](OrderListFilters& f) {
                            if (range) {
                              f.createdAfter = quelva::DateTime::fromQDateTime(range->first);
                              f.createdBefore = quelva::DateTime::fromQDateTime(range->second);
                            } else {
                              f.createdAfter.reset();
                              f.createdBefore.reset();
                            }
                          });
                        });
}

QList<QAction*> OrdersSmartFilterBar::submenuItems(const QString& key, QMenu* menu) {
  QList<QAction*> out;
  if (!params_.store) return out;
  const quelva::Store& store = *params_.store;
  const auto& bar = LocaleSettings::instance().currentTranslations().filterBuilder().smartBar();
  const Theme theme = SnackBarQueue::instance().theme();
  QPointer<OrdersSmartFilterBar> self(this);
  const auto choose = [self](std::function<void(OrderListFilters&)> edit) {
    return [self, edit] {
      if (self) self->change(edit);
    };
  };
  const auto check = [&](QColor color) { return lineIcon(LineIcon::check, color, UiScale::instance().px(16)); };

  if (key == u"tag") {
    for (const auto& tag : quelva::customOrderTags(store.metadata))
      out.append(orderMenuEntry(menu, orderFilterDot(QColor::fromRgba(quint32(tag.color))), tag.name, choose([tag](OrderListFilters& f) {
                                  f.tag = tag;
                                  f.tags = QStringList{tag.name};
                                })));
  } else if (key == u"member") {
    out.append(orderMenuEntry(menu, QIcon(), bar.admin(), choose([owner = store.userId](OrderListFilters& f) {
                                quelva::StoreMember admin;
                                admin.userId = owner;
                                admin.name = QStringLiteral("[Admin]");
                                admin.role = quelva::StoreMemberRole::editor;
                                admin.createdAt = quelva::DateTime::now();
                                f.member = admin;
                              })));
    for (const auto& member : store.members)
      out.append(orderMenuEntry(menu, QIcon(), member.name, choose([member](OrderListFilters& f) { f.member = member; })));
  } else if (key == u"shippingState") {
    if (params_.loadingStates) {
      out.append(orderNoticeEntry(menu, bar.loadingStates()));
    } else if (!params_.states || params_.states->isEmpty()) {
      out.append(orderNoticeEntry(menu, bar.noStates()));
    } else {
      for (const auto& state : *params_.states)
        out.append(orderMenuEntry(menu, QIcon(), state.name,
                                  choose([code = state.code](OrderListFilters& f) { f.shippingState = code; })));
    }
  } else if (key == u"deliveryService") {
    const QList<std::pair<DeliveryServiceFilter, const char*>> services{{DeliveryServiceFilter::yalidine, "Yalidine"},
                                                                        {DeliveryServiceFilter::ecotrack, "Ecotrack"},
                                                                        {DeliveryServiceFilter::procolis, "Procolis"},
                                                                        {DeliveryServiceFilter::noest, "Noest"},
                                                                        {DeliveryServiceFilter::orderdz, "OrderDZ"}};
    for (const auto& [service, name] : services)
      out.append(orderMenuEntry(menu, QIcon(), QString::fromLatin1(name),
                                choose([service = service](OrderListFilters& f) { f.deliveryService = service; })));
  } else if (key == u"deliveryStatus") {
    for (const auto& text : quelva::enumTexts<quelva::DeliveryStatus>()) {
      const auto value = *quelva::enumFromText<quelva::DeliveryStatus>(text);
      out.append(orderMenuEntry(menu, orderFilterDot(deliveryStatusColor(value)), text,
                                choose([value](OrderListFilters& f) { f.deliveryStatus = value; })));
    }
  } else if (key == u"paymentStatus") {
    for (const auto& text : quelva::enumTexts<quelva::PaymentStatus>()) {
      const auto value = *quelva::enumFromText<quelva::PaymentStatus>(text);
      out.append(orderMenuEntry(menu, orderFilterDot(paymentStatusColor(value)), text,
                                choose([value](OrderListFilters& f) { f.paymentStatus = value; })));
    }
  } else if (key == u"source") {
    for (const auto& source : orderFilterConfigProvider().sources())
      out.append(orderMenuEntry(menu, QIcon(), orderSourceName(source), choose([source](OrderListFilters& f) {
                                  f.source = source;
                                  f.sources = QStringList{source};
                                })));
  } else if (key == u"status") {
    for (const auto& text : quelva::enumTexts<quelva::OrderStatus>()) {
      const auto value = *quelva::enumFromText<quelva::OrderStatus>(text);
      const QColor color = ordersScreenStatusColor(value);
      out.append(orderMenuEntry(menu, params_.filters.status == value ? check(color) : orderFilterDot(color), text,
                                choose([value](OrderListFilters& f) {
                                  // The status in force is the one toggle of the menu.
                                  if (f.status == value)
                                    f.status.reset();
                                  else
                                    f.status = value;
                                })));
    }
  } else if (key == u"customStatus") {
    QList<quelva::CustomStatusMapping> enabled;
    if (store.configs)
      for (const auto& mapping : store.configs->customStatusMappings)
        if (mapping.enabled) enabled.append(mapping);
    if (enabled.isEmpty()) out.append(orderNoticeEntry(menu, bar.noCustomStatuses()));
    for (const auto& mapping : enabled) {
      const QColor color = mapping.color ? QColor::fromRgba(quint32(*mapping.color)) : theme.colorScheme.outline;
      const QString text = mapping.code ? mapping.name + QStringLiteral("  ·  ") + *mapping.code : mapping.name;
      out.append(orderMenuEntry(menu, params_.filters.customStatus == mapping.name ? check(color) : orderFilterDot(color),
                                text, choose([name = mapping.name](OrderListFilters& f) {
                                  if (f.customStatus == name)
                                    f.customStatus.reset();
                                  else
                                    f.customStatus = name;
                                })));
    }
  }
  return out;
}

}  // namespace ravureda
