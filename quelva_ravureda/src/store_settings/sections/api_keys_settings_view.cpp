/*
 * Shows the store's API key and its id as two rows, each with a copy button. The shown texts are
 * prepared for display when the card is rendered, while the buttons fetch the open store again and
 * copy the plain value. Both buttons end in copy(), which reports success or failure in a
 * snackbar.
 */
#include "quelva_ravureda/src/store_settings/sections/api_keys_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& apiKeysTexts() { return LocaleSettings::instance().currentTranslations(); }

// A key row's title: the name as it stands, left to right in every language.
QLabel* apiKeyRowTitle(const QString& text) {
  auto* title = new QLabel(isolatedText(text));
  // Keeps QLabel from guessing the format and reading a text that looks like markup as rich text.
  title->setTextFormat(Qt::PlainText);
  // Changes a copy of the label's font, so family and size stay as they are; it takes effect once
  // set back on the label.
  QFont font = title->font();
  font.setWeight(QFont::DemiBold);
  title->setFont(font);
  return title;
}

// The key has no blanks: a break chance after every 8 characters lets it
// wrap inside the column instead of widening the page.
QString apiKeyBreakable(const QString& key) {
  QString out;
  // A key of 20 characters gets a zero-width space before positions 8 and 16, giving groups of 8,
  // 8 and 4. The result is for display only: the added characters are invisible but would be
  // pasted along with a copied key.
  for (qsizetype i = 0; i < key.size(); ++i) {
    if (i > 0 && i % 8 == 0) out += QChar(0x200B);
    out += key.at(i);
  }
  return out;
}

}  // namespace

ApiKeysSettingsView::ApiKeysSettingsView(SettingsPageServices services, QString storeId, ClipboardService* clipboard,
                                         QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return apiKeysTexts().settingsView().apiKeys().title(); }, parent),
      clipboard_(clipboard) {
  setObjectName(QStringLiteral("ApiKeysSettingsView"));
  render();
}

void ApiKeysSettingsView::copy(const QString& text) {
  // The null test comes first because the call after it dereferences the pointer. Both failures
  // lead to the same message.
  if (!clipboard_ || !copyToClipboard(*clipboard_, text)) {
    SnackbarContextX::showErrorSnackBar(this, copyFailedText());
    return;
  }
  SnackbarContextX::showSuccessSnackBar(
      this, [] { return apiKeysTexts().settingsView().messages().codeCopiedSuccessfully(); });
}

void ApiKeysSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const auto& texts = apiKeysTexts().settingsView().apiKeys();
  // The key is made again from the store open when the button is pressed.
  QToolButton* copyKey = settingsRowButton(LineIcon::copy, QStringLiteral("apiKeyCopy"), texts.copy(), [this] {
    // Copies the key without the break characters and isolation used in the row. When no store is
    // open, the press does nothing and shows no message.
    if (const std::optional<quelva::Store> open = openStore()) copy(quelva::getApiKey(*open));
  });
  QToolButton* copyId = settingsRowButton(LineIcon::copy, QStringLiteral("storeIdCopy"), texts.copy(), [this] {
    // Takes the id straight from the open store, again without the isolation added for display.
    if (const std::optional<quelva::Store> open = openStore()) copy(open->id);
  });
  QWidget* key = settingsRow(settingsRowIcon(LineIcon::lock), apiKeyRowTitle(texts.storefrontApiKey()),
                             isolatedText(apiKeyBreakable(quelva::getApiKey(store))), {copyKey});
  key->setObjectName(QStringLiteral("apiKeyRow"));
  card.addWidget(key);
  card.addWidget(settingsRowDivider());
  QWidget* id = settingsRow(settingsRowIcon(LineIcon::lock), apiKeyRowTitle(texts.storeId()), isolatedText(store.id),
                            {copyId});
  id->setObjectName(QStringLiteral("storeIdRow"));
  card.addWidget(id);
}

}  // namespace ravureda

#include "moc_api_keys_settings_view.cpp"
