#pragma once
// The wallet's three small operations, shared by the wallet card, the
// wallet sheet and the partner portal. Each completes once what it opened
// has closed.

#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"

#include <functional>
#include <optional>

class QString;
class QWidget;

namespace QCoro {
template <typename T>
class Task;
}

namespace ravureda {

// The send-money dialog without a payload; true after a transfer.
QCoro::Task<bool> openSendMoneyDialog(QWidget* context);
// Reads a code with the scanner (`scan`, else showQRScanner) and, when its
// data is not empty, opens the send-money dialog with it whatever its type;
// true after a transfer.
QCoro::Task<bool> scanAndSendMoney(
    QWidget* context,
    std::function<QCoro::Task<std::optional<QRCodePayload>>(QWidget* context)> scan = {});
// The receive code of `userId`.
QCoro::Task<void> showWalletReceiveQRCode(QWidget* context, QString userId);

}  // namespace ravureda
