/*
 * Fills in the options of the general QR code dialog for a user's receive code and hands the
 * opened dialog back to the caller.
 */
#include "quelva_ravureda/src/partner/widgets/qr_code_display_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_partners_program.h"
#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"

namespace ravureda {

QRCodeDialog* showQRCodeDisplayDialog(QWidget* context, const QString& userId) {
  const auto& texts = LocaleSettings::instance().currentTranslations().partnersProgram().receiveCode();
  QRCodeDialogOptions options;
  options.title = texts.title();
  options.subtitle = texts.subtitle();
  // The code holds the JSON text, while the visible value is the bare id.
  options.data = QRCodePayload::uid(userId).toJsonText();
  options.value = userId;
  options.valueIcon = LineIcon::wallet;
  options.copyButtonLabel = texts.copyData();
  options.copiedMessage = texts.dataCopied();
  return showQRCodeDialog(context, std::move(options));
}

}  // namespace ravureda
