/*
 * Draws QR codes, reads them back with ZXing and compares the decoded text with the text that went
 * in, so a code is judged by what a scanner gets from it. The same decoder then serves the dialog
 * test, which shows a dialog once per locale, presses both of its copy controls and its close
 * button, and checks the clipboard after each copy.
 */
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"

#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

// The text and level as UTF-8, the form the library moves to.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace ravureda {
namespace {

// What a phone's camera would read: the code on white, as grey levels.
struct DecodedQr {
  QString text;
  std::string ecLevel;
};
// Returns an empty text and level when no code is found, so a failed read shows up as a mismatch
// in the caller's comparison.
DecodedQr decodeQr(const QImage& code) {
  QImage page(code.size(), QImage::Format_ARGB32);
  page.fill(Qt::white);
  // The painter is a temporary, so it has finished with the page before the page is converted.
  QPainter(&page).drawImage(0, 0, code);
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  // The view only points into the grey image, which must outlive this call. QImage pads its rows
  // to four bytes, so a 250 pixel row takes 252 bytes and the stride has to be passed.
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
      hints);
  if (!result.isValid()) return {};
  // The raw bytes of the code: byte mode carries the UTF-8 unchanged.
  const ZXing::ByteArray& bytes = result.bytes();
  return {QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), result.ecLevel()};
}

TEST(CommonViewsQrCode, DrawnCodesDecodeToTheirText) {
  const QString wallet = QStringLiteral(R"({"type":"wallet","id":"usr_merchant01","name":"متجر الأطلس"})");
  for (const QString& data : {QStringLiteral("https://atlas.ravureda.store"), wallet, QStringLiteral("x")}) {
    const QImage code = qrCodeImage(data, 250, 10, QColor(0x1C, 0x1B, 0x1F));
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.size(), QSize(250, 250));
    EXPECT_EQ(code.pixelColor(2, 2).alpha(), 0) << "the quiet zone stays transparent";
    const DecodedQr decoded = decodeQr(code);
    EXPECT_EQ(decoded.text, data);
    EXPECT_EQ(decoded.ecLevel, "M");
  }
  // Even the largest QR code holds fewer than 3000 bytes, so 8000 letters give a null image.
  EXPECT_TRUE(qrCodeImage(QString(8000, u'a'), 250, 10, Qt::black).isNull());
}

class QrCodeDialogTest : public ::testing::TestWithParam<AppLocale> {};

TEST_P(QrCodeDialogTest, CopiesTheDataNotTheValueShown) {
  common_views_test::CommonViewsWindow screen(GetParam(), {700, 860});
  const QString payload = QStringLiteral(R"({"type":"wallet","id":"usr_merchant01"})");
  QRCodeDialogOptions options;
  options.valueIcon = LineIcon::infoOutline;
  // The value shown differs from the data, so the clipboard tells which of the two was copied.
  options.value = QStringLiteral("usr_merchant01");
  options.data = payload;
  options.title = GetParam() == AppLocale::ar ? QStringLiteral("رمز الاستلام") : QStringLiteral("Receive code");
  options.subtitle = GetParam() == AppLocale::ar ? QStringLiteral("امسح الرمز لإرسال الرصيد")
                                                 : QStringLiteral("Scan to send balance");
  // The QPointer turns null when the dialog is destroyed, which the wait at the end relies on.
  const QPointer<QRCodeDialog> dialog = showQRCodeDialog(&screen.window, options);
  EXPECT_EQ(dialog->preInfoBox(), nullptr);
  EXPECT_EQ(decodeQr(dialog->code()).text, payload);
  QApplication::processEvents();
  test_support::keepScreenshot(screen.window.grab().toImage(),
                               QStringLiteral("qr_dialog_") + (GetParam() == AppLocale::ar ? "ar" : "en"));

  QGuiApplication::clipboard()->clear();
  common_views_test::pressOnScreen(dialog->copyButton());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), payload);
  // Without this clear, the text left by the first button would satisfy the check of the second.
  QGuiApplication::clipboard()->clear();
  common_views_test::pressOnScreen(dialog->copyIconButton());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), payload);
  EXPECT_EQ(dialog->copyButton()->text(), GetParam() == AppLocale::ar ? QStringLiteral("نسخ") : QStringLiteral("Copy"));
  common_views_test::pressOnScreen(dialog->closeButton());
  EXPECT_TRUE(test_support::waitUntil([&] { return !dialog; })) << "a closed dialog goes";
}

INSTANTIATE_TEST_SUITE_P(CommonViews, QrCodeDialogTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         [](const auto& info) { return info.param == AppLocale::ar ? "ar" : "en"; });

}  // namespace
}  // namespace ravureda
