#pragma once
// The user's receive code: the wallet payload of their id as a QR code, the
// id under it, and copy buttons that copy the whole payload.

class QString;
class QWidget;

namespace ravureda {

class QRCodeDialog;

// Opens over `context` and returns at once; the dialog deletes itself when
// closed.
QRCodeDialog* showQRCodeDisplayDialog(QWidget* context, const QString& userId);

}  // namespace ravureda
