// The wallet's scanner fed with pictures: receive codes drawn by the app read
// back into payloads, one frame read at a time, the first of several codes,
// the read errors, the torch and the ways the sheet closes.

#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"

#include "quelva_ravureda/src/partner/widgets/qr_code_display_dialog.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::PendingTask;
using test_support::waitUntil;

// A frame source worked by hand: feed() and fail() emit what a camera would report, and start()
// announces itself at once, so the scanner runs without a device. The test keeps only a pointer to
// it, as the scanner owns it.
class QrFedFrames final : public QRFrameSource {
 public:
  void start() override {
    ++starts;
    emit started();
  }
  void stop() override { ++stops; }
  [[nodiscard]] bool isTorchSupported() const override { return torchSupported; }
  [[nodiscard]] bool isTorchOn() const override { return torch; }
  void setTorch(bool on) override {
    // The state changes before the signal, so a listener that asks isTorchOn() gets the new value.
    torch = on;
    emit torchChanged(on);
  }
  void feed(const QImage& frame) { emit frameReady(frame); }
  void fail(const QString& message) { emit errorOccurred(message); }

  bool torchSupported = false;
  bool torch = false;
  int starts = 0;
  int stops = 0;
};

// A camera frame of 1280 by 720 with the given codes side by side on white.
QImage qrCameraFrame(const QList<QString>& codes) {
  QImage frame(1280, 720, QImage::Format_RGB32);
  frame.fill(QColor(0xEE, 0xEE, 0xE8));
  QPainter painter(&frame);
  int x = 120;
  // The codes start at x = 120 and x = 680, each 320 wide on a white square of 340. A third would
  // start at 1240 and run over the edge at 1280, so two is the most that fit. An empty list gives
  // a frame with nothing to read.
  for (const QString& code : codes) {
    painter.fillRect(x - 10, 190, 340, 340, Qt::white);
    painter.drawImage(x, 200, qrCodeImage(code, 320, 16, Qt::black));
    x += 560;
  }
  return frame;
}

QImage qrOnWhite(const QImage& code) {
  // Adds 40 pixels of white on each side, because a QR code needs a light margin around it to be
  // found.
  QImage page(code.size() + QSize(80, 80), QImage::Format_RGB32);
  page.fill(Qt::white);
  // The temporary painter ends with this statement, before the page is returned.
  QPainter(&page).drawImage(40, 40, code);
  return page;
}

class QrScannerTest : public ::testing::Test {
 protected:
  // First: a test's windows come and go in any order; what they set is put
  // back once the last is gone.
  test_support::KeptGlobalStates kept_;

  // Opens the sheet over a window of `size`; fed() is its frame source.
  PendingTask<std::optional<QRCodePayload>> open(AppLocale locale = AppLocale::ar, QSize size = {400, 820},
                                                  std::function<QString(QWidget*)> pick = {}) {
    // One window at a time: a window puts the locale and look back as it goes.
    screen.reset();
    // The options are set up after the window, and the sheet is then shown over it; open() returns
    // only once the camera counts as running, so a test can feed frames straight away.
    screen = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    QRScannerOptions options;
    // The scanner calls this when it wants its source and then owns the result. `fed` is a
    // QPointer, so it turns null by itself when the source is deleted, which a test uses to see
    // the camera go.
    options.frameSource = [this] {
      auto source = std::make_unique<QrFedFrames>();
      // Copied when the source is made, so a test sets torchSupported before open().
      source->torchSupported = torchSupported;
      fed = source.get();
      return source;
    };
    options.pickPicture = std::move(pick);
    PendingTask<std::optional<QRCodePayload>> task(showQRScanner(&screen->window, std::move(options)));
    // `fed` stays null until the factory has run, so it is checked before it is used. This is
    // EXPECT and not ASSERT because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(waitUntil([&] { return fed && fed->starts == 1 && scanner() && scanner()->isCameraRunning(); }));
    return task;
  }
  [[nodiscard]] QRScannerWidget* scanner() const { return screen->window.findChild<QRScannerWidget*>(); }

  bool torchSupported = false;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  QPointer<QrFedFrames> fed;
};

TEST_F(QrScannerTest, TheReceiveCodeOfAbcReadsBackAsItsPayload) {
  common_views_test::CommonViewsWindow receive(AppLocale::ar, {400, 860});
  QRCodeDialog* dialog = showQRCodeDisplayDialog(&receive.window, QStringLiteral("abc"));
  EXPECT_EQ(static_cast<DataLabel*>(dialog->titleLabel())->dataText(), "رمز الاستلام");
  common_views_test::pressOnScreen(dialog->copyButton());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), R"({"version":1,"type":"uid","data":"abc"})");
  EXPECT_EQ(dialog->copyButton()->text(), "نسخ البيانات");
  EXPECT_EQ(common_views_test::shownSnackText(), "تم نسخ البيانات");
  test_support::keepScreenshot(receive.window.grab().toImage(), QStringLiteral("wallet_receive_code_ar_400"));
  // The picture is fetched while the dialog still exists, and gets the margin that the reader
  // needs.
  const QImage drawn = qrOnWhite(dialog->code());
  dialog->dismiss();

  auto scan = open();
  fed->feed(qrCameraFrame({}));  // nothing in view yet
  // "Not done" proves something only once the empty frame has been read to its end.
  ASSERT_TRUE(waitUntil([&] { return !scanner()->reader().isReading(); }));
  EXPECT_FALSE(scan.done());
  QImage frame(1280, 720, QImage::Format_RGB32);
  frame.fill(Qt::white);
  QPainter(&frame).drawImage(400, 50, drawn);
  fed->feed(frame);
  ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
  ASSERT_TRUE(scan.value());
  EXPECT_EQ(*scan.value(), (QRCodePayload{1, QStringLiteral("uid"), QStringLiteral("abc")}));
  EXPECT_TRUE(waitUntil([&] { return !fed; })) << "the camera goes with the sheet";
}

TEST_F(QrScannerTest, OneFrameIsReadAtATimeAndNoneWhileACodeIsHandled) {
  auto source = std::make_unique<QrFedFrames>();
  // Ownership moves to the scanner in a moment, so the pointer for feeding is taken first.
  QrFedFrames* frames = source.get();
  common_views_test::CommonViewsWindow window(AppLocale::en, {600, 800});
  // Built without the sheet, so that nothing closes it after the first code and its flags can be
  // looked at. It is declared after the window and therefore destroyed before it; otherwise the
  // parent would delete an object on the stack.
  QRScannerWidget widget(std::move(source), {}, &window.window);
  QSignalSpy scanned(&widget, &QRScannerWidget::scanned);
  const QImage code = qrCameraFrame({QRCodePayload::uid(QStringLiteral("usr_confirmer01")).toJsonText()});
  // No events run between the three frames, so the first is still being read when the others
  // arrive. They are dropped and not queued: taken() stays at 1.
  for (int i = 0; i < 3; ++i) frames->feed(code);
  EXPECT_EQ(widget.reader().taken(), 1) << "frames that come while one is read are dropped";
  ASSERT_TRUE(waitUntil([&] { return scanned.size() == 1; }));
  EXPECT_EQ(scanned.at(0).at(0).value<QRCodePayload>().data, "usr_confirmer01");
  // Nobody takes the code any further here, so the scanner stays in the processing state and the
  // next frame must be ignored.
  EXPECT_TRUE(widget.isProcessing());
  frames->feed(code);
  test_support::drainEvents();
  EXPECT_EQ(widget.reader().taken(), 1) << "no frame is read while the code is handled";
  EXPECT_EQ(scanned.size(), 1);
}

TEST_F(QrScannerTest, ACaptureOfTwoCodesUsesTheFirst) {
  const QImage frame = qrCameraFrame({QRCodePayload::uid(QStringLiteral("left")).toJsonText(),
                                    QRCodePayload::store(QStringLiteral("right")).toJsonText()});
  const QStringList codes = readQRCodes(frame);
  ASSERT_EQ(codes.size(), 2);
  auto scan = open(AppLocale::en, {1280, 800});
  fed->feed(frame);
  ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
  ASSERT_TRUE(scan.value());
  // Compared with the first code in the reader's own order, which need not be the left one in the
  // picture.
  EXPECT_EQ(*scan.value(), QRCodePayload::fromJsonString(codes.first()));
}

TEST_F(QrScannerTest, CodesThatAreNoPayloadShowTheReadErrorAndScanningGoesOn) {
  auto scan = open();
  struct Case {
    const char* raw;
    const char* shown;
  };
  // The message depends on how far the text gets: an empty object, a missing version and a plain
  // link are all reported as a wrong format, while a version given as a string is reported with
  // the name of the field and the types.
  for (const Case c :
       {Case{"{}", "خطأ في قراءة الرمز: تنسيق غير صحيح"},
        Case{R"({"type":"uid","data":"abc"})", "خطأ في قراءة الرمز: تنسيق غير صحيح"},
        Case{R"({"version":"1","type":"uid","data":"abc"})",
             "خطأ في قراءة الرمز: QRCodePayload.version: expected a number, got a string"},
        Case{"https://pay.example/abc", "خطأ في قراءة الرمز: تنسيق غير صحيح"},
        Case{" {} ", "خطأ في قراءة الرمز: تنسيق غير صحيح"}}) {
    // A snack bar shows while the one before it slides away.
    test_support::drainEvents();
    // Several cases expect the same text, so a message left from the case before could satisfy the
    // wait below.
    SnackBarQueue::instance().clear();
    // Hands the text over directly and skips the reading of pictures, which is tested elsewhere.
    scanner()->handleDetect({QString::fromUtf8(c.raw)});
    // The flag has to be down again when the call returns, or the captures that follow would be
    // ignored.
    EXPECT_FALSE(scanner()->isProcessing()) << c.raw;
    EXPECT_TRUE(waitUntil([&] { return common_views_test::shownSnackText() == QString::fromUtf8(c.shown); }))
        << c.raw << " shows " << common_views_test::shownSnackText().toStdString();
  }
  // A JSON syntax error is read with the parser's words (ours call it invalid).
  SnackBarQueue::instance().clear();
  scanner()->handleDetect({QStringLiteral("{oops}")});
  ASSERT_TRUE(waitUntil([&] { return !common_views_test::shownSnackText().isEmpty(); }));
  EXPECT_TRUE(common_views_test::shownSnackText().startsWith(QStringLiteral("خطأ في قراءة الرمز: ")));
  EXPECT_FALSE(scanner()->isProcessing());
  // Empty captures are no captures.
  scanner()->handleDetect({});
  scanner()->handleDetect({QString()});
  EXPECT_FALSE(scanner()->isProcessing());
  // The camera's own failures read the same way.
  SnackBarQueue::instance().clear();
  // The source's own words are shown behind the same prefix as the read errors.
  fed->fail(QStringLiteral("The camera is in use"));
  EXPECT_TRUE(waitUntil([&] { return common_views_test::shownSnackText() == "خطأ في قراءة الرمز: The camera is in use"; }));
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("wallet_scanner_error_ar_400"));
  // Still scanning: a valid payload after all that is taken.
  scanner()->handleDetect({QRCodePayload::store(QStringLiteral("sto_atlas01")).toJsonText()});
  ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
  EXPECT_EQ(scan.value()->type, "store");
}

TEST_F(QrScannerTest, APictureFileIsReadLikeACapture) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("code.png"));
  ASSERT_TRUE(qrCameraFrame({QRCodePayload::uid(QStringLiteral("from_file")).toJsonText()}).save(path));
  const QString blank = folder.filePath(QStringLiteral("blank.png"));
  ASSERT_TRUE(qrCameraFrame({}).save(blank));
  // The picker below captures this variable by reference, so one open sheet can be given the blank
  // picture first and the real one later.
  QString next = blank;
  auto scan = open(AppLocale::en, {400, 820}, [&](QWidget*) { return next; });
  common_views_test::pressOnScreen(scanner()->pictureButton());
  // A picture without a code ends in a message, not in a closed sheet, so the button can be
  // pressed again.
  EXPECT_TRUE(waitUntil(
      [&] { return common_views_test::shownSnackText() == "Error reading the code: No code found in the picture"; }));
  next = path;
  common_views_test::pressOnScreen(scanner()->pictureButton());
  ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
  EXPECT_EQ(scan.value()->data, "from_file");
}

TEST_F(QrScannerTest, TheTorchFollowsTheSourceAndIsOffWhereThereIsNone) {
  auto scan = open();
  EXPECT_FALSE(scanner()->torchButton()->isEnabled());
  common_views_test::pressOnScreen(scanner()->closeButton());
  ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
  // Closing by the button finishes the task with an empty result, which the caller can tell from a
  // payload.
  EXPECT_FALSE(scan.value());

  // The factory in open() copies the flag, so it takes effect only for the sheet opened next.
  torchSupported = true;
  auto lit = open();
  QToolButton* torch = scanner()->torchButton();
  EXPECT_TRUE(torch->isEnabled());
  EXPECT_EQ(torch->toolTip(), "تشغيل الضوء");
  common_views_test::pressOnScreen(torch);
  // The press goes through setTorch() of the source, and the tip then names the opposite action.
  EXPECT_TRUE(fed->torch);
  EXPECT_EQ(torch->toolTip(), "إطفاء الضوء");
  // The key goes to the overlay around the sheet; Escape ends the task with an empty result, as
  // the close button does.
  QTest::keyClick(screen->window.findChild<ModalOverlay*>(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return lit.done(); }));
  EXPECT_FALSE(lit.value());
}

TEST_F(QrScannerTest, DraggingTheHandleDownCloses) {
  auto scan = open(AppLocale::en);
  QRScannerWidget* widget = scanner();
  // The press lands 10 pixels below the top and the release 110 pixels further down. No move is
  // sent in between, so the release alone must be enough to close the sheet.
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, 10));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, 120));
  ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
  EXPECT_FALSE(scan.value());
}

TEST_F(QrScannerTest, Pictures) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const QSize size : {QSize(400, 820), QSize(1280, 820)}) {
      auto scan = open(locale, size);
      // A code that is readable but no payload keeps the sheet open with its error message, so the
      // picture shows both.
      fed->feed(qrCameraFrame({QStringLiteral("not a payload at all")}));
      ASSERT_TRUE(waitUntil([&] { return !common_views_test::shownSnackText().isEmpty(); }));
      // Gives for example "wallet_scanner_ar_400", so the four combinations do not overwrite one
      // another.
      const QString name = QStringLiteral("wallet_scanner_%1_%2")
                               .arg(locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en"))
                               .arg(size.width());
      test_support::keepScreenshot(screen->window.grab().toImage(), name);
      // A valid payload closes the sheet, so that its task is finished before the next round
      // replaces the window.
      scanner()->handleDetect({QRCodePayload::uid(QStringLiteral("x")).toJsonText()});
      ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
    }
  }
}

}  // namespace
}  // namespace ravureda
