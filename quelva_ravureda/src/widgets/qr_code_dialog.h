#pragma once
// A text as a QR code in a modal dialog, with a readable form of the value
// under it and buttons that copy the encoded text (which may differ from the
// value shown: a wallet's JSON payload against its id).

#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace ravureda {

// The QR code of `data` (UTF-8, byte mode, smallest version, error
// correction M) as a `size`-pixel square with `quietZone` pixels of empty
// margin inside it, square modules in `color` on a transparent background.
// A null image when the text is too long for any version, or when codes
// cannot be made here (their module does not load).
[[nodiscard]] QImage qrCodeImage(const QString& data, int size, int quietZone, const QColor& color);

struct QRCodeDialogOptions {
  std::optional<LineIcon> valueIcon;
  QString value;
  QString data;
  QString subtitle;
  QString title;
  std::optional<QString> preInfoValue;
  std::optional<LineIcon> preInfoIcon;
  std::optional<QString> copyButtonLabel;
  std::optional<QString> copiedMessage;
};

class QRCodeDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  QRCodeDialog(QWidget* context, QRCodeDialogOptions options);

  // Puts `data` on the clipboard and confirms with a snack bar.
  void copy();

  [[nodiscard]] const QImage& code() const { return code_; }
  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  [[nodiscard]] QLabel* valueLabel() const { return value_; }
  [[nodiscard]] QWidget* preInfoBox() const { return preInfo_; }
  [[nodiscard]] QToolButton* copyIconButton() const { return copyIcon_; }
  [[nodiscard]] QPushButton* copyButton() const { return copyButton_; }
  [[nodiscard]] QPushButton* closeButton() const { return closeButton_; }

 private:
  QRCodeDialogOptions options_;
  QImage code_;
  QLabel* title_ = nullptr;
  QLabel* value_ = nullptr;
  QWidget* preInfo_ = nullptr;
  QToolButton* copyIcon_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

// Opens the dialog over the overlay layer of `context`; it deletes itself
// when closed.
QRCodeDialog* showQRCodeDialog(QWidget* context, QRCodeDialogOptions options);

}  // namespace ravureda
