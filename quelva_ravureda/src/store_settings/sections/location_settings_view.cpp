/*
 * Draws one row with the store's country and an edit button, and runs the dialog in which another
 * country is chosen. The button leads to editAddress, which copies the open store into a
 * coroutine; that coroutine shows the dialog, waits for its answer and then hands the address on
 * to be saved. The page may be destroyed while the dialog is open, so the coroutine holds it
 * through a QPointer and tests it before saving. The dialog function needs no page of this class,
 * just a parent widget, so other callers can await it too.
 */
#include "quelva_ravureda/src/store_settings/sections/location_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QCoro/QCoroSignal>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

const Translations& locationTexts() { return LocaleSettings::instance().currentTranslations(); }

// Both arguments are taken by value because the coroutine outlives the call in editAddress, whose
// store is a local. It runs in two steps, the dialog and then the save.
QCoro::Task<void> editStoreAddress(QPointer<LocationSettingsView> page, quelva::Store store) {
  auto asking = showCreateOrEditEmbeddedAddressDialog(page, store.address, store);
  const std::optional<quelva::EmbaddedAddress> address = co_await std::move(asking);
  // No address means the dialog was closed without its save button. The page is tested here as
  // well, since it can have gone during the wait above.
  if (!address || !page) co_return;
  const quelva::EmbaddedAddress chosen = *address;
  // The change is built from the chosen address alone; the store handed to the function is not
  // used.
  auto saving = deleteSettingsRow(QPointer<SettingsPageFrame>(page.data()), [chosen](const quelva::Store&) { return addressUpdate(chosen); });
  co_await std::move(saving);
}

}  // namespace

// The title is passed as a function, so its text can be looked up again after the constructor.
// render() is called here and not left to the base constructor, because the override of
// renderStore can be reached only once this class is being constructed.
LocationSettingsView::LocationSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return locationTexts().settingsView().general().locationAddress(); }, parent) {
  setObjectName(QStringLiteral("LocationSettingsView"));
  render();
}

void LocationSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const Translations& texts = locationTexts();
  auto* title = new QLabel(texts.settingsView().general().locationAddress());
  title->setTextFormat(Qt::PlainText);
  QWidget* edit = settingsRowButton(LineIcon::edit, QStringLiteral("locationEdit"), texts.app().general().edit(),
                                    [this] { editAddress(); });
  card.addWidget(settingsRow(settingsRowIcon(LineIcon::globe), title, storeCountryName(store, texts), {edit}));
}

// Does nothing while no store is open. The task is not awaited, so this returns before the
// merchant has answered.
void LocationSettingsView::editAddress() {
  if (const std::optional<quelva::Store> store = openStore())
    editStoreAddress(QPointer<LocationSettingsView>(this), *store);
}

QCoro::Task<std::optional<quelva::EmbaddedAddress>> showCreateOrEditEmbeddedAddressDialog(
    QWidget* context, std::optional<quelva::EmbaddedAddress> address, quelva::Store store,
    std::function<void(IconDialog*)> opened) {
  const Translations& texts = locationTexts();
  // A store without configs gives an empty list, and the combo box then has no entry to show.
  const QList<quelva::StoreCountryConfig> countries = store.configs ? store.configs->countries
                                                                    : QList<quelva::StoreCountryConfig>{};
  // The prepared code stays when the merchant chooses nothing, also when the
  // list does not hold it.
  QString code = address && address->country ? *address->country
                 : store.configs && store.configs->selectedCountry ? *store.configs->selectedCountry
                                                                   : QStringLiteral("dz");
  auto* heading = new QLabel(address ? texts.app().general().edit() : texts.app().general().save());
  heading->setTextFormat(Qt::PlainText);
  QFont font = heading->font();
  font.setWeight(QFont::DemiBold);
  font = scaledFont(font, 1.2);
  heading->setFont(font);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(texts.settingsView().countries().country());
  caption->setTextFormat(Qt::PlainText);
  column->addWidget(caption);
  auto* line = new QHBoxLayout;
  line->addWidget(new LineIconWidget(LineIcon::globe, caption->palette().color(QPalette::WindowText), 20));
  auto* country = new QComboBox;
  country->setObjectName(QStringLiteral("addressCountry"));
  // The name is what the merchant sees and the code is the item's data, which findData and
  // currentData use below.
  for (const quelva::StoreCountryConfig& entry : countries) country->addItem(entry.nativeName, entry.code);
  const int start = country->findData(code);
  // A code the list lacks gives -1 from findData, and the first entry is shown instead; with an
  // empty list the index stays -1. With "fr" and "tn" listed and "dz" prepared, the box shows "fr"
  // while `code` is still "dz".
  country->setCurrentIndex(start >= 0 ? start : (countries.isEmpty() ? -1 : 0));
  line->addWidget(country, 1);
  column->addLayout(line);

  auto* cancel = new QPushButton(texts.app().general().cancel());
  cancel->setObjectName(QStringLiteral("addressCancel"));
  cancel->setFlat(true);
  auto* save = new QPushButton(address ? texts.app().general().update() : texts.app().general().save());
  save->setObjectName(QStringLiteral("addressSave"));
  save->setProperty("filled", true);

  auto* dialog = new IconDialog(context, heading, body, {cancel, save});
  dialog->setObjectName(QStringLiteral("addressDialog"));
  QPointer<IconDialog> open(dialog);
  // Stays empty until the merchant picks an entry, which lets the save button tell a real choice
  // from the entry shown at the start. It is shared because the handlers below run after this
  // statement's scope has been suspended.
  auto chosen = std::make_shared<std::optional<QString>>();
  // activated comes from the user's own picks, not from setCurrentIndex, so the starting entry
  // does not count as a choice.
  QObject::connect(country, &QComboBox::activated, dialog, [country, chosen] {
    *chosen = country->currentData().toString();
  });
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  auto outcome = std::make_shared<std::optional<quelva::EmbaddedAddress>>();
  // The outcome is written before dismiss(), because closing is what wakes the coroutine that
  // reads it. Cancelling leaves it empty.
  QObject::connect(save, &QPushButton::clicked, dialog, [dialog, chosen, code, address, outcome] {
    *outcome = addressToSave(address, chosen->value_or(code));
    dialog->dismiss();
  });
  dialog->show();
  if (opened) opened(dialog);
  // The dialog may already be closed, for instance by the `opened` callback. Waiting then for a
  // signal that has already been sent would leave the caller suspended.
  if (!open->isClosed()) co_await qCoro(dialog, &ModalOverlay::closed);
  const std::optional<quelva::EmbaddedAddress> saved = *outcome;
  co_return saved;
}

}  // namespace ravureda

#include "moc_location_settings_view.cpp"
