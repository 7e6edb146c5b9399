#include "quelva_ravureda/src/orders/list/views/order_carrier_sends.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/procolis_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QPointer>
#include <QPushButton>

namespace ravureda {

bool orderHeldByCarrier(const quelva::Order& order) {
  const auto held = [&](const char* key) {
    const quelva::Json value = order.metadata.value(QString::fromLatin1(key));
    return !value.isNull();
  };
  return held("delivery") || held("ecomanager") || zimouIsSent(order);
}

QList<QWidget*> carrierSendEntries(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                   std::function<void()> closeMenu,
                                   std::function<std::optional<QString>()> signedInUserId) {
  if (orderHeldByCarrier(order)) return {};
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersView();
  const QPointer<QWidget> target(context);
  QList<QWidget*> entries;
  // `open` runs by itself: the panel sends and closes on its own.
  const auto add = [&](const QString& name, const QString& text, std::function<void()> open) {
    auto* entry = new QPushButton(lineIcon(LineIcon::upload, QColor(0x21, 0x96, 0xF3), 18), text);
    entry->setObjectName(name);
    entry->setFlat(true);
    QObject::connect(entry, &QPushButton::clicked, entry, [closeMenu, open, target] {
      if (closeMenu) closeMenu();
      if (target) open();
    });
    entries << entry;
  };
  const auto& integrations = store.integrations;
  if (integrations.yalidine)
    add(QStringLiteral("sendToYalidine"), texts.sendToYalidine(),
        [target, order, store] { (void)showSendToYalidineDialog(target, order, store); });
  if (integrations.ecotrack && integrations.ecotrack->active)
    add(QStringLiteral("sendToEcotrack"), texts.sendToEcotrack(), [target, order, store, signedInUserId] {
      (void)showSendToEcotrackDialog(target, order, store, signedInUserId);
    });
  if (integrations.zrexpress && integrations.zrexpress->active)
    add(QStringLiteral("sendToZrExpress"), texts.sendToZrExpress(),
        [target, order, store] { (void)showSendToZrexpressDialog(target, order, store); });
  if (integrations.maystroDelivery && integrations.maystroDelivery->active)
    add(QStringLiteral("sendToMaystro"), texts.sendToMaystro(),
        [target, order, store] { (void)showSendToMaystroDialog(target, order, store); });
  if (integrations.zimou && integrations.zimou->active && !integrations.zimou->silentMode)
    add(QStringLiteral("sendToZimou"), texts.sendToZimou(),
        [target, order, store] { (void)showSendToZimouExpressDialog(target, order, store); });
  if (integrations.ecomanager && integrations.ecomanager->active)
    add(QStringLiteral("sendToEcomanager"), texts.deliveryServices().sendToEcomanager(),
        [target, order, store] { (void)showSendToEcomanagerDialog(target, order, store); });
  if (integrations.noest && integrations.noest->active)
    add(QStringLiteral("sendToNoest"), texts.sendToNoest(),
        [target, order, store] { (void)showSendToNoestDialog(target, order, store); });
  if (integrations.procolis && integrations.procolis->active)
    add(QStringLiteral("sendToProcolis"), texts.sendToProcolis(),
        [target, order, store] { (void)showSendToProcolisDialog(target, order, store); });
  if (integrations.orderdz && integrations.orderdz->active)
    add(QStringLiteral("sendToOrderDz"), texts.sendToOrderDz(),
        [target, order, store] { (void)showSendToOrderdzDialog(target, order, store); });
  return entries;
}

}  // namespace ravureda
