#pragma once
// QR codes read from pictures (zxing) and made from bytes (libqrencode), in
// a module loaded when the scanner reads or a code is first shown.

#include <QByteArray>
#include <QStringList>

namespace quelva_modules {

class QrCodes {
 public:
  static constexpr const char* kModuleName = "quelva_qr_codes";
  static constexpr int kVersion = 1;

  // A code's modules, row by row: `width` rows of `width`, 1 for dark.
  struct Matrix {
    int width = 0;
    QByteArray dark;
  };

  virtual ~QrCodes() = default;
  // The texts of the QR codes in a greyscale picture (one byte a pixel, rows
  // `bytesPerLine` apart), in the decoder's reading order; byte mode's
  // payload is read as UTF-8. Safe on any thread.
  virtual QStringList read(const uchar* pixels, int width, int height, int bytesPerLine) = 0;
  // The code of `bytes` in byte mode at the smallest version, error
  // correction M; width 0 when they fit in none.
  virtual Matrix encode(const QByteArray& bytes) = 0;
};

}  // namespace quelva_modules
