// Reading wallet QR codes from camera frames: the scanner's path from one
// 1280 by 720 frame (30 frames a second leave 33 ms each) to the texts found,
// with a code in view and without one (most frames while the camera is
// aimed), and the reader's round trip through the thread pool back to the UI
// thread. The floor is the decoder alone on a frame already in grey levels.

#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <benchmark/benchmark.h>

namespace {

QImage qrBenchFrame(bool withCode) {
  QImage frame(1280, 720, QImage::Format_RGB32);
  frame.fill(QColor(0x9A, 0x94, 0x88));
  QPainter painter(&frame);
  // Something besides the code, as a desk behind a phone would show.
  for (int i = 0; i < 40; ++i) painter.fillRect((i * 97) % 1200, (i * 53) % 680, 60, 30, QColor::fromHsv(i * 9, 60, 140));
  if (withCode) {
    const QString payload = ravureda::QRCodePayload::uid(QStringLiteral("usr_merchant01")).toJsonText();
    painter.fillRect(470, 190, 340, 340, Qt::white);
    painter.drawImage(480, 200, ravureda::qrCodeImage(payload, 320, 16, Qt::black));
  }
  return frame;
}

void BM_ReadQRCodes_FrameWithCode(benchmark::State& state) {
  const QImage frame = qrBenchFrame(true);
  for (auto _ : state) {
    const QStringList codes = ravureda::readQRCodes(frame);
    if (codes.size() != 1) state.SkipWithError("the code was not read");
    benchmark::DoNotOptimize(codes);
  }
}
BENCHMARK(BM_ReadQRCodes_FrameWithCode)->Unit(benchmark::kMillisecond);

void BM_ReadQRCodes_FrameWithoutCode(benchmark::State& state) {
  const QImage frame = qrBenchFrame(false);
  for (auto _ : state) benchmark::DoNotOptimize(ravureda::readQRCodes(frame));
}
BENCHMARK(BM_ReadQRCodes_FrameWithoutCode)->Unit(benchmark::kMillisecond);

// From offer() on the UI thread to the read signal there.
void BM_QRCodeReader_RoundTrip(benchmark::State& state) {
  const QImage frame = qrBenchFrame(true);
  ravureda::QRCodeReader reader;
  QEventLoop loop;
  QObject::connect(&reader, &ravureda::QRCodeReader::read, &loop, &QEventLoop::quit);
  for (auto _ : state) {
    if (!reader.offer(frame)) state.SkipWithError("the reader was busy");
    loop.exec();
  }
}
BENCHMARK(BM_QRCodeReader_RoundTrip)->Unit(benchmark::kMillisecond);

// Floor: the decoder on grey levels, with no conversion and no thread.
void BM_Floor_ZXingOnGreyFrame(benchmark::State& state) {
  const QImage grey = qrBenchFrame(true).convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                              int(grey.bytesPerLine()));
  for (auto _ : state) benchmark::DoNotOptimize(ZXing::ReadBarcodes(view, hints));
}
BENCHMARK(BM_Floor_ZXingOnGreyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
