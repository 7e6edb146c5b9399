/*
 * Shows a store's address on the platform as a row that opens it, with a button for a dialog that
 * changes the slug behind it. The frame supplies the store and the card to draw in; the dialog
 * takes the slug from its field on submit and hands it to the frame's shared save path as an
 * update. Nothing here changes the shown row after a save.
 */
#include "quelva_ravureda/src/store_settings/sections/subdomain_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

// Looked up at each use, not kept, so that text made after a language change is in the new
// language.
const Translations& subdomainTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

SubdomainSettingsView::SubdomainSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return subdomainTexts().settingsView().subdomain().subdomain(); }, parent) {
  setObjectName(QStringLiteral("SubdomainSettingsView"));
  // Called from this constructor's body because a virtual call made while the base is being
  // constructed would not reach this class's renderStore().
  render();
}

// Without a slug the address is empty: the title then falls back to the subdomain placeholder, and
// a click on the row ends in the error snack bar, as it does when there is no launcher or the
// launcher returns false.
void SubdomainSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const Translations& texts = subdomainTexts();
  // The platform's address, also when a custom domain is attached.
  const QString address = !store.slug.isEmpty() ? quelva::getPublicUrl(store, true) : QString();
  QWidget* edit = settingsRowButton(LineIcon::edit, QStringLiteral("slugEdit"), texts.app().general().edit(),
                                    [this] { openSlugDialog(); });
  const auto open = [this, address] {
    UrlLauncher* urls = services().urls;
    if (address.isEmpty() || !urls || !urls->open(QUrl(address)))
      SnackbarContextX::showErrorSnackBar(this, subdomainTexts().settingsView().domain().errorOpeningLink());
  };
  QWidget* row = settingsRow(settingsRowIcon(LineIcon::link),
                             textOrFlag(address, texts.settingsView().subdomain().subdomainName()),
                             texts.settingsView().subdomain().subdomain(), {edit}, open);
  row->setObjectName(QStringLiteral("subdomainRow"));
  card.addWidget(row);
}

FormDialog* SubdomainSettingsView::openSlugDialog() {
  const std::optional<quelva::Store> store = openStore();
  if (!store) return nullptr;
  const QString start = store->slug;
  // The submit handler is set up before the builder has made the input, so both share this slot:
  // the builder fills it and the handler reads it. The handler must not run before the builder
  // has.
  auto field = std::make_shared<FormTextField*>(nullptr);
  FormDialog::Options options;
  options.form.showHeader = false;
  options.form.submitLabel = subdomainTexts().app().general().save();
  options.form.builder = [field, start](FormKey& key) {
    FormTextField* input = settingsTextField(key, subdomainTexts().settingsView().subdomain().subdomainTitle(),
                                             QStringLiteral("slug"), {requiredCheck(), slugCheck()}, start);
    input->setObjectName(QStringLiteral("slugField"));
    *field = input;
    return input;
  };
  // The dialog hangs on the window, not on this page, and can still be open when the page is gone.
  // The QPointer then yields null, which is what saveSettingsDialog() receives. The slug is read
  // from the field before the save starts, so the update doesn't depend on the dialog's widgets.
  options.form.onSubmit = [page = QPointer<SubdomainSettingsView>(this), field] {
    const QString slug = (*field)->text();
    return saveSettingsDialog(QPointer<SettingsPageFrame>(page.data()),
                              [slug](const quelva::Store&) { return slugUpdate(slug); });
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("slugDialog"));
  dialog->show();
  return dialog;
}

}  // namespace ravureda

#include "moc_subdomain_settings_view.cpp"
