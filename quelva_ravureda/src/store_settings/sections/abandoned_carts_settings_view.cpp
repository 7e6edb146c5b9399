/*
 * Shows a single switch for a flag in the store's metadata and saves its opposite when pressed.
 * renderStore() reads the flag from the store it is given; a press restores the shown state and
 * hands saveReporting() a function that builds the update from a fresh store. Reading and writing
 * go through two free functions that share one key.
 */
#include "quelva_ravureda/src/store_settings/sections/abandoned_carts_settings_view.h"

#include "quelva/core/json_object.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const QString& abandonedCartsKey() {
  static const QString key = QStringLiteral("abandonedCartsRecoveryDisabled");
  return key;
}

const Translations& abandonedCartsTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

bool abandonedCartsRecoveryDisabled(const quelva::JsonObject& metadata) {
  const quelva::Json entry = metadata.value(abandonedCartsKey());
  // The type is checked first, so the text "true" or the number 1 does not count as disabled.
  return entry.isBool() && entry.toBool();
}

quelva::StoreUpdate abandonedCartsUpdate(const quelva::JsonObject& metadata, bool disabled) {
  // Copied whole so that the other entries travel with the update. Switching back on writes an
  // explicit false and does not remove the entry.
  quelva::JsonObject changed = metadata;
  changed.set(abandonedCartsKey(), quelva::Json(disabled));
  quelva::StoreUpdate update;
  update.metadata = std::move(changed);
  return update;
}

AbandonedCartsSettingsView::AbandonedCartsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return abandonedCartsTexts().settingsView().orders().disableAbandonedCarts(); }, parent) {
  setObjectName(QStringLiteral("AbandonedCartsSettingsView"));
  // Called here and not left to the base constructor, where a virtual call would not yet reach
  // this class's renderStore().
  render();
}

void AbandonedCartsSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const auto& texts = abandonedCartsTexts().settingsView().orders();
  const bool disabled = abandonedCartsRecoveryDisabled(store.metadata);
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(QStringLiteral("abandonedCartsSwitch"));
  toggle->setCheckable(true);
  toggle->setChecked(disabled);
  toggle->setAccessibleName(texts.disableAbandonedCarts());
  // The switch keeps showing the store until the saved one comes back.
  connect(toggle, &ToggleSwitch::clicked, this, [this, toggle, disabled] {
    // The press has already flipped the switch, so this puts the shown state back. Setting it from
    // code does not emit clicked, so the handler is not entered again.
    toggle->setChecked(disabled);
    // Taken from the state that was rendered: with the flag shown as false, a press asks for true.
    const bool wanted = !disabled;
    // Built from the store as it is when this save's turn comes, so a quick
    // second press or another screen's change of the metadata is kept.
    saveReporting([wanted](const quelva::Store& fresh) { return abandonedCartsUpdate(fresh.metadata, wanted); });
  });
  auto* title = new QLabel(texts.disableAbandonedCarts());
  title->setTextFormat(Qt::PlainText);
  // A click on the row is passed on as a click of the switch, so both take the same path to the
  // save.
  card.addWidget(settingsRow(settingsRowIcon(LineIcon::shoppingBag), title, texts.abandonedCartsNotSaved(), {toggle},
                             [toggle] { toggle->click(); }));
}

}  // namespace ravureda

#include "moc_abandoned_carts_settings_view.cpp"
