/*
 * Shows a store's contact methods as rows and changes them through dialogs that save the whole
 * list. The dialogs start from the store that openStore gives at that moment and keep a copy of
 * the entry as shown. On saving they hand over a function from the fresh store to a StoreUpdate,
 * so the new list is built from what the store holds then, not from the rows on screen. A row
 * action carries just a position, which both dialogs check against the current list before they
 * use it.
 */
#include "quelva_ravureda/src/store_settings/sections/contacts_settings_view.h"

#include "quelva/core/enum.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

const Translations& contactsTexts() { return LocaleSettings::instance().currentTranslations(); }

// Filled by the dialog's form builder and read by its submit handler. The pointers are null until
// the builder has run, and they do not own the widgets.
struct ContactDialogFields {
  FormTextField* name = nullptr;
  FormTextField* value = nullptr;
  QComboBox* type = nullptr;
};

// The entry the dialog saves: appended for a new one, else the row's entry
// with the dialog's fields written over it (what else it holds stays).
IntegrationSaver::UpdateBuilder contactDialogUpdate(std::optional<qsizetype> row,
                                                    std::optional<quelva::EmbaddedContact> shown,
                                                    quelva::EmbaddedContact made) {
  // Captures copies, since it runs after the call that opened the dialog has returned. Without a
  // row the made entry goes to the end of the fresh list. Otherwise editedRow gets the shown entry
  // as well as the position, because the list may have changed while the dialog was open.
  return [row, shown, made](const quelva::Store& fresh) {
    if (!row || !shown) return contactsUpdate(fresh.contacts + QList<quelva::EmbaddedContact>{made});
    return contactsUpdate(editedRow(fresh.contacts, *row, *shown, [&made](quelva::EmbaddedContact entry) {
      entry.name = made.name;
      entry.type = made.type;
      entry.value = made.value;
      return entry;
    }));
  };
}

}  // namespace

// The switch has no default, so a compiler can warn about an enumerator that was added without a
// name here. A value outside the cases gets its untranslated enum text instead of an empty label.
QString contactTypeName(quelva::EmbaddedContactType type, const Translations& texts) {
  using Type = quelva::EmbaddedContactType;
  const auto& names = texts.settingsView().contactTypes();
  switch (type) {
    case Type::phone: return names.phone();
    case Type::email: return names.email();
    case Type::facebook: return names.facebook();
    case Type::twitter: return names.twitter();
    case Type::instagram: return names.instagram();
    case Type::linkedin: return names.linkedin();
    case Type::website: return names.website();
    case Type::whatsapp: return names.whatsapp();
    case Type::telegram: return names.telegram();
    case Type::signal: return names.signal();
    case Type::viber: return names.viber();
    case Type::skype: return names.skype();
    case Type::zoom: return names.zoom();
    case Type::other: return names.other();
  }
  return quelva::enumText(type);
}

// The title is passed as a function, so it can be worded again after a change of language. render
// is called from this body because virtual calls made in the base constructor would not yet reach
// this class's overrides.
ContactsSettingsView::ContactsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsListPage(std::move(services), std::move(storeId),
                       [] { return contactsTexts().settingsView().contacts().contactMethods(); }, parent) {
  setObjectName(QStringLiteral("ContactsSettingsView"));
  render();
}

void ContactsSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const Translations& texts = contactsTexts();
  if (store.contacts.isEmpty()) {
    card.addWidget(settingsEmptyCard(LineIcon::send, texts.settingsView().contacts().noContactMethodsAdded()));
    return;
  }
  QList<SettingsListRow> rows;
  rows.reserve(store.contacts.size());
  const QList<SettingsRowAction> actions = entryActions(ActionOrder::editFirst);
  for (qsizetype i = 0; i < store.contacts.size(); ++i) {
    const quelva::EmbaddedContact& contact = store.contacts.at(i);
    // The row's id is its position as text, "0" for the first contact.
    rows.append(SettingsListRow{QString::number(i), LineIcon::send, contact.value, contactTypeName(contact.type, texts),
                                actions});
  }
  card.addWidget(entryRows(std::move(rows), QStringLiteral("contactRows")));
}

FormDialog* ContactsSettingsView::openEntryDialog(std::optional<qsizetype> row) {
  const std::optional<quelva::Store> store = openStore();
  if (!store) return nullptr;
  std::optional<quelva::EmbaddedContact> shown;
  if (row) {
    if (*row < 0 || *row >= store->contacts.size()) return nullptr;
    shown = store->contacts.at(*row);
  }
  // Made when the dialog opens: a save repeated after a failure keeps the id.
  const quelva::JsonObject metadata = newEntryMetadata();
  const auto& texts = contactsTexts().settingsView().contacts();
  // Shared by the builder and the submit handler, which both run after this function's locals may
  // be gone.
  auto fields = std::make_shared<ContactDialogFields>();

  FormDialog::Options options;
  options.form.title = shown ? texts.editContactMethod() : texts.addContactMethod();
  options.form.builder = [fields, shown](FormKey& key) {
    const auto& labels = contactsTexts().settingsView().contacts();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The name is optional: its check lets an empty text pass, and an entry stored without a name
    // opens with an empty field.
    fields->name = settingsTextField(key, labels.name(), QStringLiteral("name"),
                                     {maxLengthCheck(100, EmptyValues::pass)}, shown ? shown->name.value_or(QString()) : QString());
    fields->name->setObjectName(QStringLiteral("contactName"));
    fields->value = settingsTextField(key, labels.value(), QStringLiteral("value"), {maxLengthCheck(100)},
                                      shown ? shown->value : QString());
    fields->value->setObjectName(QStringLiteral("contactValue"));
    SettingsChoiceField* type = settingsChoiceField(key, labels.type(), QStringLiteral("type"));
    for (const QString& name : quelva::enumTexts<quelva::EmbaddedContactType>()) {
      // The item shows the translated name but carries the enum text as its data. The submit
      // handler reads that data back, so the saved type does not depend on the language.
      const auto value = quelva::enumFromText<quelva::EmbaddedContactType>(name);
      type->combo()->addItem(value ? contactTypeName(*value, contactsTexts()) : name, name);
    }
    // Uses the enumerator's number as the item index, so the items must stand in enumerator order:
    // a type numbered 2 selects the third item. A new contact starts as a phone.
    type->combo()->setCurrentIndex(int(shown ? shown->type : quelva::EmbaddedContactType::phone));
    type->setObjectName(QStringLiteral("contactType"));
    fields->type = type->combo();
    column->addWidget(fields->name);
    column->addWidget(fields->value);
    column->addWidget(type);
    return box;
  };
  // The guarded pointer becomes null if the page is destroyed while the dialog is still open,
  // where a plain this would dangle.
  options.form.onSubmit = [page = QPointer<ContactsSettingsView>(this), fields, row, shown, metadata] {
    const auto type = quelva::enumFromText<quelva::EmbaddedContactType>(fields->type->currentData().toString());
    quelva::EmbaddedContact made = contactFromDialog(fields->name->text(), type.value_or(quelva::EmbaddedContactType::phone),
                                                     fields->value->text(), metadata);
    return saveSettingsDialog(QPointer<SettingsPageFrame>(page.data()), contactDialogUpdate(row, shown, made));
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("contactDialog"));
  dialog->show();
  return dialog;
}

void ContactsSettingsView::confirmEntryDeletion(qsizetype row) {
  const std::optional<quelva::Store> store = openStore();
  if (!store || row < 0 || row >= store->contacts.size()) return;
  // The copy travels with the position into the removal, which runs later on a fresh list where
  // that position may hold another contact.
  const quelva::EmbaddedContact shown = store->contacts.at(row);
  const auto& texts = contactsTexts().settingsView().contacts();
  confirmSettingsDeletion(window(), texts.deleteContactMethod(), texts.wantDeleteContactMethod(),
                          [page = QPointer<ContactsSettingsView>(this), row, shown]() -> QCoro::Task<bool> {
                            return deleteSettingsRow(QPointer<SettingsPageFrame>(page.data()), [row, shown](const quelva::Store& fresh) {
                              return contactsUpdate(removedRow(fresh.contacts, row, shown));
                            });
                          });
}

}  // namespace ravureda

#include "moc_contacts_settings_view.cpp"
