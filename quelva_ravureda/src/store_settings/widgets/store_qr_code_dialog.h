#pragma once
// The store's receive code, which another merchant's wallet scanner reads to
// send money to the store.

#include <QString>

class QWidget;

namespace ravureda {

class QRCodeDialog;

// The QR code of the store's payload (its JSON text is what the copy
// buttons put on the clipboard), the store's name above it (also when
// empty) and its id under it.
QRCodeDialog* showStoreQRCodeDisplayDialog(QWidget* context, const QString& storeId, const QString& storeName);

}  // namespace ravureda
