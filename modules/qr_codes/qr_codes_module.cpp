#include "modules/qr_codes/qr_codes_module.h"

#include "modules/module_entry.h"

#include <QString>

#include <qrencode.h>

// The text and level as UTF-8, the form the library moves to.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <memory>

namespace quelva_modules {

namespace {

class LibraryQrCodes final : public QrCodes {
 public:
  QStringList read(const uchar* pixels, int width, int height, int bytesPerLine) override {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, bytesPerLine);
    QStringList texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
      if (!result.isValid()) continue;
      // Byte mode carries the payload's UTF-8 unchanged.
      const ZXing::ByteArray& bytes = result.bytes();
      texts.append(QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    return texts;
  }

  Matrix encode(const QByteArray& bytes) override {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) return {};
    Matrix matrix{code->width, QByteArray(qsizetype(code->width) * code->width, '\0')};
    // The lowest bit of each byte is the module's colour.
    for (qsizetype i = 0; i < matrix.dark.size(); ++i) matrix.dark[i] = char(code->data[i] & 1);
    return matrix;
  }
};

}  // namespace

}  // namespace quelva_modules

QUELVA_MODULE_ENTRY(quelva_modules::QrCodes, quelva_modules::LibraryQrCodes)
