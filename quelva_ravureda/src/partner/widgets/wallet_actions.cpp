/*
 * Opens the wallet's dialogs as coroutines that finish when the dialog does. The scan path hands
 * the payload it read to the same send-money dialog that the plain path opens without one.
 */
#include "quelva_ravureda/src/partner/widgets/wallet_actions.h"

#include "quelva_ravureda/src/partner/widgets/qr_code_display_dialog.h"
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"
#include "quelva_ravureda/src/partner/widgets/send_money_dialog.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

namespace ravureda {

QCoro::Task<bool> openSendMoneyDialog(QWidget* context) {
  auto dialog = showSendMoneyDialog(context);
  co_return co_await std::move(dialog);
}

QCoro::Task<bool> scanAndSendMoney(QWidget* context,
                                   std::function<QCoro::Task<std::optional<QRCodePayload>>(QWidget* context)> scan) {
  QPointer<QWidget> caller(context);
  auto scanning = scan ? scan(context) : showQRScanner(context);
  const std::optional<QRCodePayload> payload = co_await std::move(scanning);
  // The caller can be destroyed while the scanner is open, so it is checked only after the wait.
  if (!caller || !payload || payload->data.isEmpty()) co_return false;
  auto dialog = showSendMoneyDialog(caller, payload);
  co_return co_await std::move(dialog);
}

QCoro::Task<void> showWalletReceiveQRCode(QWidget* context, QString userId) {
  QPointer<QRCodeDialog> dialog(showQRCodeDisplayDialog(context, userId));
  // Waiting on a dialog that has already closed could miss its signal, so that case returns at
  // once.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
}

}  // namespace ravureda
