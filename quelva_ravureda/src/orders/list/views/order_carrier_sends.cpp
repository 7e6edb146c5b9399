#include "quelva_ravureda/src/orders/list/views/order_carrier_sends.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/orders/actions/order_menu_card.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_dispatch.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QPointer>
#include <QPushButton>

namespace ravureda {

bool orderHeldByCarrier(const quelva::Order& order) {
  // Kinds only: a bulk send asks it of every selected order, and reading
  // each dispatch tree costs more than the look.
  const quelva::PackedJsonObject& metadata = order.metadata;
  using Kind = quelva::Json::Kind;
  if (metadata.kindOf(QStringLiteral("delivery")) != Kind::Null ||
      metadata.kindOf(QStringLiteral("ecomanager")) != Kind::Null)
    return true;
  return metadata.kindOf(QStringLiteral("zimou")) == Kind::Object && zimouIsSent(order);
}

QList<QWidget*> carrierSendEntries(const CarrierDispatchContext& dispatchContext, const quelva::Order& order,
                                   std::function<void()> closeMenu,
                                   std::function<void(const quelva::Order&)> sendSilently) {
  if (orderHeldByCarrier(order)) return {};
  const quelva::Store& store = dispatchContext.store;
  const QPointer<QWidget> target(dispatchContext.context);
  QList<QWidget*> entries;
  // `open` runs by itself: the panel sends and closes on its own.
  const auto add = [&](const QString& name, const QString& text, std::function<void()> open) {
    // A line of the row menu, its icon at the start as every entry's.
    auto* entry = new OrderMenuLine(lineIcon(LineIcon::upload, currentTheme().roles.info, 18), text);
    entry->setObjectName(name);
    QObject::connect(entry, &QPushButton::clicked, entry, [closeMenu, open, target] {
      if (closeMenu) closeMenu();
      if (target) open();
    });
    entries << entry;
  };
  for (const CarrierDispatch& dispatch : carrierDispatches()) {
    if (!dispatch.sendOne || !dispatch.active(store.integrations)) continue;
    const QString text = dispatch.sendText(LocaleSettings::instance().currentTranslations());
    if (dispatch.service == QLatin1String("zimou") && store.integrations.zimou->silentMode) {
      if (sendSilently) add(dispatch.entryName, text, [sendSilently, order] { sendSilently(order); });
      continue;
    }
    add(dispatch.entryName, text,
        [send = dispatch.sendOne, dispatchContext, order] { send(dispatchContext, order); });
  }
  return entries;
}

}  // namespace ravureda
