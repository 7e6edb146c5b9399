/*
 * Writes text to a clipboard, reads it back to learn whether the write took, and shows the outcome
 * as a snackbar over the caller's widget.
 */
#include "quelva_ravureda/src/widgets/copy_action.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QtDebug>

namespace ravureda {

bool copyToClipboard(ClipboardService& clipboard, const QString& text) {
  clipboard.setText(text);
  if (clipboard.text() == text) return true;
  qWarning().noquote() << "[Clipboard] the clipboard did not take the text; nothing copied";
  return false;
}

QString copyFailedText() { return LocaleSettings::instance().currentTranslations().g().copyFailed(); }

bool copyAndTell(QWidget* context, ClipboardService& clipboard, const QString& text, const QString& copiedText) {
  const bool copied = copyToClipboard(clipboard, text);
  // With no widget to show a message over, the caller learns the outcome from the return value
  // alone.
  if (context == nullptr) return copied;
  if (copied) {
    SnackbarContextX::showSuccessSnackBar(context, copiedText);
  } else {
    SnackbarContextX::showErrorSnackBar(context, copyFailedText());
  }
  return copied;
}

}  // namespace ravureda
