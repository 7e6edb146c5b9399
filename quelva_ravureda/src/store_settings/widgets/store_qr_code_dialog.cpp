/*
 * Fills the shared QR dialog's options from one store's id and name and the current translations,
 * then opens the dialog and returns what it gives back.
 */
#include "quelva_ravureda/src/store_settings/widgets/store_qr_code_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"

namespace ravureda {

QRCodeDialog* showStoreQRCodeDisplayDialog(QWidget* context, const QString& storeId, const QString& storeName) {
  const auto& texts = LocaleSettings::instance().currentTranslations().settingsView().qrCode();
  QRCodeDialogOptions options;
  options.title = texts.receiveCode();
  options.subtitle = texts.showCodeReceiveMoney();
  options.preInfoValue = storeName;
  options.preInfoIcon = LineIcon::store;
  // The encoded data is the JSON text of the payload built from the id, while the value set next
  // is the bare id.
  options.data = QRCodePayload::store(storeId).toJsonText();
  options.value = storeId;
  options.valueIcon = LineIcon::qrCode;
  options.copyButtonLabel = texts.copyData();
  options.copiedMessage = texts.dataCopied();
  return showQRCodeDialog(context, std::move(options));
}

}  // namespace ravureda
