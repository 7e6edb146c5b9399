/*
 * Shows a store's branch addresses as rows and lets them be added, edited and deleted through
 * dialogs. renderStore names each row by its position in the address list, and that position comes
 * back as `row` when an entry dialog or a delete confirmation opens. Both copy the entry they show
 * out of the current store, so a later save has the position and the entry to go by. The update
 * itself is built from the fresh store handed in at save time, and holds the whole address list
 * rather than the one changed entry.
 */
#include "quelva_ravureda/src/store_settings/sections/branches_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPointer>
#include <QToolButton>

#include <memory>

namespace ravureda {

namespace {

const Translations& branchesTexts() { return LocaleSettings::instance().currentTranslations(); }

// Shared by the dialog's builder, which fills the pointers, and its onSubmit, which reads them.
// They are null until the builder has run, and the struct does not own the widgets.
struct BranchDialogFields {
  FormTextField* street = nullptr;
  SettingsChoiceField* wilaya = nullptr;
  SettingsChoiceField* commune = nullptr;
};

// "<code>  <name>": the number before the name, as the drop-downs show it.
QString branchChoiceText(const QString& code, const QString& name) { return code + QStringLiteral("  ") + name; }

void fillCommunes(QComboBox* communes, const QString& wilaya, const QString& chosen) {
  // Clearing and refilling would otherwise emit currentIndexChanged for states the user never
  // chose.
  const QSignalBlocker quiet(communes);
  communes->clear();
  for (const Commune& commune : getCitiesByStateCode(wilaya))
    communes->addItem(branchChoiceText(commune.code, commune.name), commune.code);
  // A QComboBox selects its first item when it is filled from empty, so the index has to be set
  // even when nothing is chosen. findData also gives -1 for a code outside this wilaya, which
  // leaves the field without a choice instead of on a wrong commune.
  communes->setCurrentIndex(chosen.isEmpty() ? -1 : communes->findData(chosen));
}

// A new branch goes at the end; an edit changes the row's entry alone.
IntegrationSaver::UpdateBuilder branchDialogUpdate(std::optional<qsizetype> row,
                                                   std::optional<quelva::EmbaddedAddress> shown, QString street,
                                                   QString state, QString city, quelva::JsonObject metadata) {
  // Everything is captured by value because the builder runs after this function has returned.
  // `metadata` goes into a new branch only; an edit passes on just the street, state and city.
  return [row, shown, street, state, city, metadata](const quelva::Store& fresh) {
    if (!row || !shown)
      return addressesUpdate(fresh.addresses + QList<quelva::EmbaddedAddress>{newBranch(street, state, city, metadata)});
    // The position was counted in the list the dialog was opened on, and `fresh` may be ordered
    // differently, so the entry as shown goes along with it.
    return addressesUpdate(editedRow(fresh.addresses, *row, *shown, [&](quelva::EmbaddedAddress entry) {
      return editedBranch(std::move(entry), street, state, city);
    }));
  };
}

}  // namespace

BranchesSettingsView::BranchesSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsListPage(std::move(services), std::move(storeId),
                       [] { return branchesTexts().settingsView().branches().addressesBranches(); }, parent) {
  setObjectName(QStringLiteral("BranchesSettingsView"));
  // Called here because a virtual call made while the base is being constructed would not reach
  // this class's renderStore.
  render();
}

void BranchesSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const Translations& texts = branchesTexts();
  if (store.addresses.isEmpty()) {
    card.addWidget(settingsEmptyCard(LineIcon::store, texts.settingsView().branches().noBranchesAdded()));
    return;
  }
  QList<SettingsListRow> rows;
  rows.reserve(store.addresses.size());
  const QList<SettingsRowAction> actions = entryActions(ActionOrder::deleteFirst);
  for (qsizetype i = 0; i < store.addresses.size(); ++i) {
    const quelva::EmbaddedAddress& branch = store.addresses.at(i);
    rows.append(SettingsListRow{QString::number(i), LineIcon::store, branch.street.value_or(QString()),
                                branchPlaceText(branch, texts), actions});
  }
  card.addWidget(entryRows(std::move(rows), QStringLiteral("branchRows")));
}

FormDialog* BranchesSettingsView::openEntryDialog(std::optional<qsizetype> row) {
  const std::optional<quelva::Store> store = openStore();
  if (!store) return nullptr;
  std::optional<quelva::EmbaddedAddress> shown;
  if (row) {
    // The list may have shrunk since the row was drawn: row 2 of a list that now has two entries
    // opens no dialog. Without a row the dialog adds a branch, and `shown` stays empty.
    if (*row < 0 || *row >= store->addresses.size()) return nullptr;
    shown = store->addresses.at(*row);
  }
  // Made once per dialog and not per submit, so saving again after a failure sends the same
  // metadata.
  const quelva::JsonObject metadata = newEntryMetadata();
  const auto& texts = branchesTexts().settingsView().branches();
  auto fields = std::make_shared<BranchDialogFields>();
  // Side by side from 500 wide on; always in the edit dialog.
  const bool sideBySide = shown || window()->width() >= 500;

  FormDialog::Options options;
  options.form.title = shown ? texts.editBranch() : texts.addBranch();
  options.form.builder = [fields, shown, sideBySide](FormKey& key) {
    const auto& labels = branchesTexts().settingsView().branches();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    fields->street = settingsTextField(key, labels.street(), QStringLiteral("shippingAddress"), {maxLengthCheck(100)},
                                       shown ? shown->street.value_or(QString()) : QString());
    fields->street->setObjectName(QStringLiteral("branchStreet"));
    column->addWidget(fields->street);

    fields->wilaya = settingsChoiceField(key, labels.wilaya(), QStringLiteral("shippingState"), true);
    fields->wilaya->setObjectName(QStringLiteral("branchWilaya"));
    for (const Wilaya& wilaya : getAllStates()) fields->wilaya->combo()->addItem(branchChoiceText(wilaya.code, wilaya.name), wilaya.code);
    const QString state = shown && shown->state ? *shown->state : QString::fromLatin1(kNewBranchState);
    const std::optional<Wilaya> start = getStateByCode(state);
    fields->wilaya->combo()->setCurrentIndex(start ? fields->wilaya->combo()->findData(start->code) : -1);

    fields->commune = settingsChoiceField(key, labels.commune(), QStringLiteral("city"), true);
    fields->commune->setObjectName(QStringLiteral("branchCommune"));
    // Has to follow the choice of the wilaya, whose value selects the list of communes. The change
    // handler is connected only afterwards, so setting the starting wilaya cannot wipe the stored
    // commune.
    fillCommunes(fields->commune->combo(), fields->wilaya->value(),
                 shown && shown->city ? *shown->city : QString::fromLatin1(kNewBranchCity));
    // Another wilaya: its communes, none chosen yet.
    QObject::connect(fields->wilaya->combo(), &QComboBox::currentIndexChanged, fields->commune,
                     [wilaya = fields->wilaya, commune = fields->commune] {
                       fillCommunes(commune->combo(), wilaya->value(), QString());
                     });

    // The direction was settled when the dialog was opened; resizing the window later does not
    // turn it.
    auto* places = new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    places->setSpacing(16);
    places->addWidget(fields->wilaya, 1);
    places->addWidget(fields->commune, 1);
    column->addLayout(places);
    return box;
  };
  // The page is held by a QPointer, which turns null if the page is destroyed while the dialog is
  // open. The field values are read at the submit, not when the dialog opens.
  options.form.onSubmit = [page = QPointer<BranchesSettingsView>(this), fields, row, shown, metadata] {
    return saveSettingsDialog(QPointer<SettingsPageFrame>(page.data()),
                              branchDialogUpdate(row, shown, fields->street->text(), fields->wilaya->value(),
                                                 fields->commune->value(), metadata));
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("branchDialog"));
  dialog->show();
  return dialog;
}

void BranchesSettingsView::confirmEntryDeletion(qsizetype row) {
  const std::optional<quelva::Store> store = openStore();
  if (!store || row < 0 || row >= store->addresses.size()) return;
  // A copy, since `store` is local and the confirmation is answered after this function has
  // returned.
  const quelva::EmbaddedAddress shown = store->addresses.at(row);
  const auto& texts = branchesTexts().settingsView().branches();
  confirmSettingsDeletion(window(), texts.deleteBranch(), texts.wantDeleteBranch(),
                          [page = QPointer<BranchesSettingsView>(this), row, shown]() -> QCoro::Task<bool> {
                            return deleteSettingsRow(QPointer<SettingsPageFrame>(page.data()), [row, shown](const quelva::Store& fresh) {
                              return addressesUpdate(removedRow(fresh.addresses, row, shown));
                            });
                          });
}

}  // namespace ravureda

#include "moc_branches_settings_view.cpp"
