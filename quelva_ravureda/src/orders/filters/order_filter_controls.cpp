/*
 * Builds the quick filter controls of the orders screen, one for each string key, from a context
 * holding the current filters, the store and the callbacks. The date and product keys get controls
 * of their own; the others get a menu button whose face and optional chip come from one function
 * and whose entries come from another. Nothing here edits shared state: a choice or a chip's clear
 * action copies the context's filters, changes the copy and hands it to onChange. A control
 * therefore goes on showing and editing the filters it was built with until a new one is built.
 */
#include "quelva_ravureda/src/orders/filters/order_filter_controls.h"

#include "quelva/core/date_time.h"
#include "quelva/core/enum.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/filters/order_date_filter.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"
#include "quelva_ravureda/src/widgets/filter/filter_menu_button.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

namespace ravureda {

namespace {

// Counted in QString units, before the dots are added.
constexpr int kFilterLabelLimit = 15;

const Translations& filterControlTexts() { return LocaleSettings::instance().currentTranslations(); }

QIcon filterControlDot(const QColor& color, double logical = 12) {
  const int size = UiScale::instance().px(logical);
  QPixmap pixmap(size, size);
  // A new pixmap has undefined contents, so it is cleared first; otherwise the corners around the
  // dot could show noise.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(Qt::NoPen);
  // The circle is inset by one pixel on each side so its smoothed edge is not cut off: a 12 pixel
  // pixmap holds a 10 pixel dot.
  painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  return QIcon(pixmap);
}

QIcon filterControlIcon(LineIcon glyph, const QColor& color, double logical = 16) {
  return lineIcon(glyph, color, UiScale::instance().px(logical));
}

QColor filterOnSurface() { return currentTheme().colorScheme.onSurface; }

// The status dots in the theme's meaning colours; the carrier and source
// dots in their brands' colours.
QColor filterNeutralColor() { return currentTheme().roles.neutral; }
QColor filterWarningColor() { return currentTheme().roles.warning; }
QColor filterSuccessColor() { return currentTheme().roles.success; }
QColor filterInfoColor() { return currentTheme().roles.info; }
QColor filterDangerColor() { return currentTheme().roles.danger; }
const QColor kFilterBlueGrey(material::blueGrey);

// The switch has no default, so a compiler can warn when a status is added; a value outside the
// listed ones falls through to the neutral colour.
QColor paymentFilterColor(quelva::PaymentStatus status) {
  switch (status) {
    case quelva::PaymentStatus::unpaid: return filterDangerColor();
    case quelva::PaymentStatus::paid: return filterSuccessColor();
    case quelva::PaymentStatus::received: return filterInfoColor();
  }
  return filterNeutralColor();
}

// Follows the same pattern as the payment colours: the neutral colour is kept for values that the
// switch does not list.
QColor deliveryFilterColor(quelva::DeliveryStatus status) {
  switch (status) {
    case quelva::DeliveryStatus::pending: return filterWarningColor();
    case quelva::DeliveryStatus::delivering: return filterInfoColor();
    case quelva::DeliveryStatus::delivered: return filterSuccessColor();
    case quelva::DeliveryStatus::returned: return filterDangerColor();
  }
  return filterNeutralColor();
}

struct CarrierFilterEntry {
  DeliveryServiceFilter value;
  QColor tint;
};

// The delivery service menu shows the carriers in the order of this list. A carrier added here
// also needs a case in carrierFilterName, or its entry has no text.
const QList<CarrierFilterEntry>& carrierFilterEntries() {
  static const QList<CarrierFilterEntry> entries{{DeliveryServiceFilter::yalidine, filterDangerColor()},
                                                 {DeliveryServiceFilter::ecotrack, filterInfoColor()},
                                                 {DeliveryServiceFilter::procolis, kFilterBlueGrey},
                                                 {DeliveryServiceFilter::noest, filterInfoColor()},
                                                 {DeliveryServiceFilter::orderdz, filterInfoColor()}};
  return entries;
}

QString carrierFilterName(DeliveryServiceFilter service) {
  const auto& names = filterControlTexts().ordersView().filters().deliveryServiceNames();
  switch (service) {
    case DeliveryServiceFilter::yalidine: return names.yalidine();
    case DeliveryServiceFilter::ecotrack: return names.ecotrack();
    case DeliveryServiceFilter::procolis: return names.procolis();
    case DeliveryServiceFilter::noest: return names.noest();
    case DeliveryServiceFilter::orderdz: return names.orderDz();
  }
  return {};
}

// `value` is what the filter stores and what lookups compare, while `name` is only for display, so
// changing a `value` stops filters already holding the old one from matching.
struct SourceFilterEntry {
  const char* value;
  const char* name;
  QColor tint;
};

// The order here is the order of the source menu. The name given for "direct" is not shown,
// because orderSourceDisplayName answers that value from the translations first.
const QList<SourceFilterEntry>& sourceFilterEntries() {
  static const QList<SourceFilterEntry> entries{{"meta", "Meta (Facebook)", filterInfoColor()},
                                                {"instagram", "Instagram", QColor(0xE1, 0x30, 0x6C)},
                                                {"tiktok", "TikTok", QColor(0x21, 0x21, 0x21)},
                                                {"google", "Google", filterInfoColor()},
                                                {"youtube", "YouTube", filterDangerColor()},
                                                {"direct", "Direct", kFilterBlueGrey}};
  return entries;
}

// The comparison is exact, including case. A source that is not in the table still gets an icon,
// the feedback glyph, so a chip for it is never left blank.
QIcon sourceFilterIcon(const QString& source) {
  for (const auto& entry : sourceFilterEntries())
    if (source == QLatin1String(entry.value)) return filterControlDot(entry.tint);
  return filterControlIcon(LineIcon::feedback, filterOnSurface());
}

// The menu is the action's parent and the connection's context, so both end with the menu. The
// action is not inserted into the menu here; the caller collects it in the returned list.
// `onChoose` is called without a check and must not be empty.
QAction* filterMenuEntry(QMenu* menu, const QIcon& icon, const QString& text, std::function<void()> onChoose) {
  auto* action = new QAction(icon, text, menu);
  QObject::connect(action, &QAction::triggered, menu, [onChoose = std::move(onChoose)] { onChoose(); });
  return action;
}

std::optional<quelva::Store> filterStore(const OrderFilterControlContext& context) { return context.store; }

// Stands in where a key has no control to offer: the caller gets a real widget that takes no room
// itself, and needs no null check.
QWidget* emptyFilterControl(QWidget* parent) {
  auto* empty = new QWidget(parent);
  empty->setObjectName(QStringLiteral("emptyFilterControl"));
  empty->setFixedSize(0, 0);
  return empty;
}

// The title, icon and chip of each menu control, from the current filters.
struct MenuControlFace {
  QString title;
  QIcon icon;
  std::optional<FilterMenuButton::Chip> chip;
};

// An empty result means that no button should be built, either because the store has no custom
// statuses or because the key is not a menu key. A face without a chip means that the filter is
// not set.
std::optional<MenuControlFace> menuControlFace(const QString& key, const OrderFilterControlContext& context) {
  const Translations& texts = filterControlTexts();
  const auto& f = texts.ordersView().filters();
  const OrderListFilters& filters = context.filters;
  const QColor tint = filterOnSurface();
  // Wraps a ready set of filters as a chip's clear action. With a status and a tag set, the status
  // chip's action carries a copy that has lost the status but still has the tag, so clearing one
  // filter leaves the others alone.
  const auto change = [context](OrderListFilters next) {
    return [context, next] {
      if (context.onChange) context.onChange(next);
    };
  };
  MenuControlFace face;
  if (key == u"status") {
    face = {f.orderStatusFilter(), filterControlIcon(LineIcon::checkCircleOutline, tint), std::nullopt};
    if (filters.status) {
      OrderListFilters next = filters;
      next.status.reset();
      face.chip = FilterMenuButton::Chip{filterControlDot(ordersScreenStatusColor(*filters.status)),
                                         orderStatusText(*filters.status, texts), change(next)};
    }
  } else if (key == u"customStatus") {
    const auto store = filterStore(context);
    // With no custom statuses there is nothing to choose, so the control is left out. The
    // emptiness test also guards the call to first() below, which needs at least one mapping.
    if (!store || !store->configs || store->configs->customStatusMappings.isEmpty()) return std::nullopt;
    face = {f.customStatusFilter(), filterControlIcon(LineIcon::edit, tint), std::nullopt};
    if (filters.customStatus) {
      const auto& mappings = store->configs->customStatusMappings;
      QString label = mappings.first().name;
      for (const auto& mapping : mappings)
        if (mapping.name == *filters.customStatus) {
          label = mapping.name;
          break;
        }
      OrderListFilters next = filters;
      next.customStatus.reset();
      face.chip = FilterMenuButton::Chip{filterControlIcon(LineIcon::edit, tint), label, change(next)};
    }
  } else if (key == u"source") {
    face = {texts.ordersView().filterBuilder().fields().source(), filterControlIcon(LineIcon::feedback, tint), std::nullopt};
    if (filters.source || !filters.sources.isEmpty()) {
      // The single source wins over the list. With no single source and a list of "tiktok" and
      // "google", the chip shows TikTok alone; the condition above makes sure that first() has an
      // element to return.
      const QString value = filters.source ? *filters.source : filters.sources.first();
      face.chip = FilterMenuButton::Chip{sourceFilterIcon(value), shortenedFilterLabel(orderSourceDisplayName(value)),
                                         change(filters.clearSource())};
    }
  } else if (key == u"paymentStatus") {
    face = {f.paymentStatusFilter(), filterControlIcon(LineIcon::lock, tint), std::nullopt};
    if (filters.paymentStatus) {
      OrderListFilters next = filters;
      next.paymentStatus.reset();
      face.chip = FilterMenuButton::Chip{filterControlDot(paymentFilterColor(*filters.paymentStatus)),
                                         orderPaymentStatusText(*filters.paymentStatus, texts), change(next)};
    }
  } else if (key == u"deliveryStatus") {
    face = {f.deliveryStatusFilter(), filterControlIcon(LineIcon::download, tint), std::nullopt};
    if (filters.deliveryStatus) {
      OrderListFilters next = filters;
      next.deliveryStatus.reset();
      face.chip = FilterMenuButton::Chip{filterControlDot(deliveryFilterColor(*filters.deliveryStatus)),
                                         orderDeliveryStatusText(*filters.deliveryStatus, texts), change(next)};
    }
  } else if (key == u"deliveryService") {
    face = {f.deliveryServiceFilter(), filterControlIcon(LineIcon::upload, tint), std::nullopt};
    if (filters.deliveryService)
      face.chip = FilterMenuButton::Chip{filterControlIcon(LineIcon::upload, tint),
                                         carrierFilterName(*filters.deliveryService),
                                         change(filters.clearDeliveryService())};
  } else if (key == u"shippingState") {
    face = {f.stateFilter(), filterControlIcon(LineIcon::infoOutline, tint), std::nullopt};
    if (filters.shippingState)
      face.chip = FilterMenuButton::Chip{filterControlIcon(LineIcon::infoOutline, tint),
                                         shortenedFilterLabel(wilayaFilterLabel(*filters.shippingState, texts)),
                                         change(filters.clearCustomerState())};
  } else if (key == u"member") {
    face = {f.confirmedByFilter(), filterControlIcon(LineIcon::checkCircleOutline, tint), std::nullopt};
    if (filters.member)
      face.chip = FilterMenuButton::Chip{filterControlIcon(LineIcon::checkCircleOutline, tint), filters.member->name,
                                         change(filters.clearMember())};
  } else if (key == u"tag") {
    face = {f.tagsFilter(), filterControlIcon(LineIcon::attachFile, tint), std::nullopt};
    if (filters.tag)
      face.chip = FilterMenuButton::Chip{filterControlDot(QColor::fromRgba(quint32(filters.tag->color)), 15),
                                         filters.tag->name, change(filters.clearTag())};
  } else {
    return std::nullopt;
  }
  return face;
}

// Products are picked through the context's chooser instead of a menu. The host widget holds
// either a chip, when a product is set, or a plain icon button, and both open the same chooser.
QWidget* productFilterControl(const OrderFilterControlContext& context, QWidget* parent) {
  const auto& f = filterControlTexts().ordersView().filters();
  const QColor tint = filterOnSurface();
  auto* host = new QWidget(parent);
  host->setObjectName(QStringLiteral("orderFilter_product"));
  auto* row = new QHBoxLayout(host);
  row->setContentsMargins(0, 0, 0, 0);
  // The chooser needs a widget to work from, and the host may be deleted while the action is still
  // held elsewhere. The guard then turns null and the action does nothing.
  QPointer<QWidget> guard(host);
  const auto open = [context, guard] {
    if (!guard || !context.chooseProduct) return;
    // The answer may come after this action has returned, so the callback holds its own copy of
    // the context. It does not touch the host, and a product picked after the control is gone is
    // still reported.
    const OrderFilterControlContext copy = context;
    context.chooseProduct(guard, [copy](const quelva::Product& product) {
      OrderListFilters next = copy.filters;
      next.product = product;
      if (copy.onChange) copy.onChange(next);
    });
  };
  if (context.filters.product) {
    const OrderFilterControlContext copy = context;
    row->addWidget(new ActiveFilterChip(filterControlIcon(LineIcon::file, tint),
                                        shortenedFilterLabel(context.filters.product->name), open, [copy] {
                                          if (copy.onChange) copy.onChange(copy.filters.clearProduct());
                                        },
                                        host));
  } else {
    auto* button = new QToolButton(host);
    button->setObjectName(QStringLiteral("orderFilterButton"));
    button->setAutoRaise(true);
    button->setIcon(filterControlIcon(LineIcon::file, tint, 20));
    button->setIconSize(UiScale::instance().size(20, 20));
    button->setToolTip(f.productFilter());
    // The host is the connection's context, so the connection ends when the host is deleted.
    QObject::connect(button, &QToolButton::clicked, host, open);
    row->addWidget(button);
  }
  return host;
}

}  // namespace

// A label of exactly 15 units is kept whole; one of 16 is cut to its first 15 and grows to 18 with
// the dots.
QString shortenedFilterLabel(const QString& label) {
  return label.size() > kFilterLabelLimit ? label.left(kFilterLabelLimit) + QStringLiteral("...") : label;
}

QString orderSourceDisplayName(const QString& source) {
  // The platforms' names are names; a direct visit is a word of the tables.
  if (source == u"direct") return filterControlTexts().ordersView().filterBuilder().sourceOptions().direct();
  for (const auto& entry : sourceFilterEntries())
    if (source == QLatin1String(entry.value)) return QString::fromLatin1(entry.name);
  // An unknown source is shown as stored, so the chip still says what is being filtered.
  return source;
}

// Accepts either a state number or free text. "16" and " 16 " both give names[15], since codes
// start at 1 and the list at 0; "0", "59" and plain words come back unchanged. The test against
// the list's size keeps a shorter translation table from being read past its end.
QString wilayaFilterLabel(const QString& stored, const Translations& texts) {
  bool number = false;
  const int code = stored.trimmed().toInt(&number);
  const QStringList names = texts.state().names();
  if (number && code >= 1 && code <= 58 && code <= names.size()) return names[code - 1];
  return stored;
}

// The entries have `menu` as their parent and are returned in display order. An unknown key gives
// an empty list, as do custom statuses and tags when there is no store.
QList<QAction*> orderFilterMenuEntries(const QString& key, const OrderFilterControlContext& context, QMenu* menu) {
  QList<QAction*> out;
  const Translations& texts = filterControlTexts();
  const OrderListFilters& filters = context.filters;
  // Turns a small edit into a complete menu action. The context is copied into it because the
  // action runs after this function has returned; the edit works on a fresh copy of the filters,
  // and onChange is called even if the edit changed nothing.
  const auto choose = [context](std::function<void(OrderListFilters&)> edit) {
    return [context, edit = std::move(edit)] {
      OrderListFilters next = context.filters;
      edit(next);
      if (context.onChange) context.onChange(next);
    };
  };
  const QColor tint = filterOnSurface();
  const auto store = filterStore(context);

  if (key == u"status") {
    for (const auto& text : quelva::enumTexts<quelva::OrderStatus>()) {
      // The optional is read without a check, which relies on enumFromText accepting each text
      // that enumTexts lists.
      const auto value = *quelva::enumFromText<quelva::OrderStatus>(text);
      out.append(filterMenuEntry(menu, filterControlDot(ordersScreenStatusColor(value)), orderStatusText(value, texts),
                                 choose([value](OrderListFilters& f) { f.status = value; })));
    }
  } else if (key == u"customStatus") {
    if (!store || !store->configs) return out;
    for (const auto& mapping : store->configs->customStatusMappings) {
      // An unset filter compares unequal to each name, so no entry is marked then.
      const bool chosen = filters.customStatus == mapping.name;
      const QIcon icon = mapping.color ? filterControlDot(QColor::fromRgba(quint32(*mapping.color)), 20)
                                       : filterControlIcon(LineIcon::edit, tint);
      // A menu entry holds one line: the code follows the name.
      QString text = mapping.name;
      if (mapping.code) text += QStringLiteral("  ·  ") + *mapping.code;
      // Choosing the active status again removes the filter: with "Packed" set, choosing "Packed"
      // clears it and choosing another name replaces it. The name is captured by value because
      // `mapping` refers into the local store copy, which is gone by the time the action runs.
      QAction* entry = filterMenuEntry(menu, icon, text, choose([name = mapping.name](OrderListFilters& f) {
                                         if (f.customStatus == name)
                                           f.customStatus.reset();
                                         else
                                           f.customStatus = name;
                                       }));
      // Only this menu marks its chosen entry.
      entry->setCheckable(true);
      // Setting the mark emits toggled and not triggered, so building the menu does not run the
      // choice.
      entry->setChecked(chosen);
      out.append(entry);
    }
  } else if (key == u"source") {
    for (const auto& entry : sourceFilterEntries()) {
      const QString value = QString::fromLatin1(entry.value);
      out.append(filterMenuEntry(menu, sourceFilterIcon(value), orderSourceDisplayName(value),
                                 choose([value](OrderListFilters& f) {
                                   f.source = value;
                                   // The single source and the list are two forms of the same
                                   // filter. The list is emptied so that sources chosen earlier do
                                   // not stay beside the new one.
                                   f.sources.clear();
                                 })));
    }
  } else if (key == u"paymentStatus") {
    for (const auto& text : quelva::enumTexts<quelva::PaymentStatus>()) {
      const auto value = *quelva::enumFromText<quelva::PaymentStatus>(text);
      out.append(filterMenuEntry(menu, filterControlDot(paymentFilterColor(value)), orderPaymentStatusText(value, texts),
                                 choose([value](OrderListFilters& f) { f.paymentStatus = value; })));
    }
  } else if (key == u"deliveryStatus") {
    for (const auto& text : quelva::enumTexts<quelva::DeliveryStatus>()) {
      const auto value = *quelva::enumFromText<quelva::DeliveryStatus>(text);
      out.append(filterMenuEntry(menu, filterControlDot(deliveryFilterColor(value)), orderDeliveryStatusText(value, texts),
                                 choose([value](OrderListFilters& f) { f.deliveryStatus = value; })));
    }
  } else if (key == u"deliveryService") {
    for (const auto& carrier : carrierFilterEntries())
      out.append(filterMenuEntry(menu, filterControlDot(carrier.tint), carrierFilterName(carrier.value),
                                 choose([value = carrier.value](OrderListFilters& f) { f.deliveryService = value; })));
  } else if (key == u"shippingState") {
    const QStringList names = texts.state().names();
    const QIcon icon = filterControlIcon(LineIcon::infoOutline, tint);
    // The upper bound is the smaller of 58 and the number of translated names, matching the range
    // that wilayaFilterLabel can turn back into a name.
    for (int code = 1; code <= std::min<int>(58, int(names.size())); ++code)
      out.append(filterMenuEntry(menu, icon, names[code - 1], choose([code](OrderListFilters& f) {
                                   // The number is stored, not the translated name, so the filter
                                   // does not depend on the language: the 16th entry stores "16",
                                   // and the label is looked up again when shown.
                                   f.shippingState = QString::number(code);
                                 })));
  } else if (key == u"member") {
    const QIcon icon = filterControlIcon(LineIcon::checkCircleOutline, tint);
    // The store is captured by value since the local copy ends with this function. The check
    // inside keeps the edit from reading an empty optional, even though the entry is disabled
    // without a store.
    QAction* admin = filterMenuEntry(menu, icon, QStringLiteral("[ADMIN]"), choose([store](OrderListFilters& f) {
                                       if (!store) return;
                                       // The owner is no member: this record stands for them.
                                       quelva::StoreMember owner;
                                       // The user id is what ties this record to the store's
                                       // owner. The name is what the member chip shows; the role,
                                       // time and inactive flag are filled in here and do not come
                                       // from the store.
                                       owner.userId = store->userId;
                                       owner.name = QStringLiteral("[Admin]");
                                       owner.role = quelva::StoreMemberRole::editor;
                                       owner.createdAt = quelva::DateTime::now();
                                       owner.active = false;
                                       f.member = owner;
                                     }));
    admin->setEnabled(store.has_value());
    out.append(admin);
    if (store)
      for (const auto& member : store->members)
        out.append(filterMenuEntry(menu, icon, member.name, choose([member](OrderListFilters& f) { f.member = member; })));
  } else if (key == u"tag") {
    if (store)
      for (const auto& tag : quelva::customOrderTags(store->metadata))
        out.append(filterMenuEntry(menu, filterControlDot(QColor::fromRgba(quint32(tag.color)), 15), tag.name,
                                   choose([tag](OrderListFilters& f) {
                                     f.tag = tag;
                                     // The tag is kept whole for the chip's name and colour, and
                                     // its name also replaces the list of tag names. Both are set
                                     // together so that they describe the same tag.
                                     f.tags = QStringList{tag.name};
                                   })));
  }
  return out;
}

// The key decides the control, and a widget is returned for unknown keys too. With a null `parent`
// the caller must take ownership of the result.
QWidget* buildOrderFilterControl(const QString& key, const OrderFilterControlContext& context, QWidget* parent) {
  if (key == u"date") return new OrderDateFilterControl(context, parent);
  if (key == u"product") return productFilterControl(context, parent);
  const auto face = menuControlFace(key, context);
  if (!face) return emptyFilterControl(parent);
  auto* control = new FilterMenuButton(
      face->icon, face->title, [key, context](QMenu* menu) { return orderFilterMenuEntries(key, context, menu); },
      face->chip, parent);
  control->setObjectName(QStringLiteral("orderFilter_") + key);
  return control;
}

}  // namespace ravureda

#include "moc_order_filter_controls.cpp"
