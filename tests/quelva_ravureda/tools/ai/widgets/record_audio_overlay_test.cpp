/*
 * Drives the recording circle from permission through recording, stop, preview and upload to the
 * completion that ends it, with faked audio devices, a fake HTTP server and a test clock. The
 * fixture opens the overlay, holds it in a QPointer because it disappears by itself after ending,
 * and gathers the completion count, the result and the snack bar texts for the tests to compare.
 * Timed steps move when a test advances its clock, so the clock is created before the overlay
 * opens. File and network work takes real time and is awaited with waitUntil. What has to be left
 * behind in the end is checked as well: no temporary file, no running capture and no unwanted
 * upload.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_overlay.h"

#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/tools/ai/widgets/anchored_record_button.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_preview_dialog.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"
#include "testing/fake_platform/http_message.h"
#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::drainEvents;
using test_support::waitUntil;

// The cases fit a straight line from -60 dB to 0 dB: -30 gives (-30 + 60) / 60 = 0.5. Readings
// beyond either end are held at 0 or 1, and a reading that is not a number counts as silence.
TEST(RecordOverlayLevels, DecibelsBecomeAmplitudes) {
  const struct {
    double db;
    double amplitude;
  } cases[] = {{-70, 0}, {-60, 0}, {-30, 0.5}, {0, 1}, {3, 1}, {-160, 0}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db);
    EXPECT_DOUBLE_EQ(normalizeAmplitude(c.db), c.amplitude);
  }
}

TEST(RecordOverlayLevels, TheWaveRingClosesAndSwingsWithTheLevel) {
  const struct {
    double amplitude;
    double swing;
  } cases[] = {{0, 4.2}, {1, 14}, {0.5, 9.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amplitude);
    for (double phase : {0.0, 0.3}) {
      const QPolygonF ring = wavePoints(c.amplitude, phase);
      // Eighty steps round the circle plus the first point repeated at the end, which closes the
      // outline.
      ASSERT_EQ(ring.size(), 81);
      EXPECT_NEAR(ring.front().x(), ring.back().x(), 1e-9);
      EXPECT_NEAR(ring.front().y(), ring.back().y(), 1e-9);
      // Both start beyond any possible radius, so the first point replaces them.
      double low = 1e9;
      double high = 0;
      for (const QPointF& p : ring) {
        // The ring is centred on (48, 48), so this is the point's radius.
        const double r = std::hypot(p.x() - 48, p.y() - 48);
        low = std::min(low, r);
        high = std::max(high, r);
      }
      // Eighty points round five bulges reach their crests within a hair.
      EXPECT_NEAR(high, 34 + c.swing, 0.05);
      // At full level the radius runs from 34 - 14 = 20 to 34 + 14 = 48, so the crests reach just
      // as far as the zero edges of the box and are not cut off.
      EXPECT_NEAR(low, 34 - c.swing, 0.05);
    }
  }
  // The phase turns the bulges: at a quarter of a turn the first point
  // stands at the crest.
  EXPECT_NEAR(wavePoints(0, 0.25).front().x(), 48 + 34 + 4.2, 1e-9);
}

// Gives the preview a share service that answers with no path and touches no disk; saving a copy
// is not exercised by the overlay tests.
class RecordOverlayShare final : public FileShareService {
 public:
  QCoro::Task<std::optional<QString>> share(SharedFile) override {
    std::optional<QString> none;
    co_return none;
  }
  void openContainingFolder(const QString&) override {}
};

// The overlay is handed raw pointers to the fixture's file service, recorder and share service, so
// it has to be gone before those members are destroyed. Tests set the switches such as withFiles_
// and permissionWait_ before they call open().
class RecordOverlayTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_.setBaseUrl(apiBaseUrl());
    http_.setHeader("Authorization", sampleMerchantBearer());
    makeScreen(AppLocale::en, QSize(900, 600));
  }
  void TearDown() override {
    // The pointer is null when the overlay has already ended, and deleting null does nothing. A
    // live overlay goes before the window that is its parent.
    delete overlay_.data();
    screen_.reset();
    FakePlatformTest::TearDown();
  }
  void makeScreen(AppLocale locale, QSize size) {
    // The old window is destroyed before the new one is built, so two never exist together. Its
    // child widgets go with it, and below_ and anchor_ must not be used until they are set again.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    auto* column = new QVBoxLayout(&screen_->window);
    below_ = new QLineEdit;
    below_->setObjectName(QStringLiteral("belowTheOverlay"));
    column->addWidget(below_);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    // Equal stretches on both sides and above and below keep the anchor in the middle, well away
    // from the line edit at the top.
    row->addStretch(1);
    anchor_ = new QWidget;
    anchor_->setObjectName(QStringLiteral("recordAnchor"));
    anchor_->setFixedSize(40, 40);
    row->addWidget(anchor_);
    row->addStretch(1);
    // The row had no parent widget while the anchor was added to it; joining the column is what
    // makes the anchor a child of the window.
    column->addLayout(row);
    column->addStretch(1);
    // Lets the layout settle, since the overlay places itself by the anchor's geometry.
    drainEvents();
  }
  RecordOverlayParams params() {
    RecordOverlayParams p;
    // Read when the parameters are built, unlike the permission settings below, which are read
    // when the overlay asks.
    p.files = withFiles_ ? &files_ : nullptr;
    p.recorder = &recorder_;
    p.permission = [this]() -> QCoro::Task<bool> {
      ++permissionRequests_;
      // Without a wait set the answer comes without suspending, so recording can start during
      // open() with no clock advance.
      if (permissionWait_ > timing::Duration{0}) co_await timing::clock().sleep(permissionWait_);
      const bool granted = granted_;
      co_return granted;
    };
    p.preview = {players_.factory(), &share_};
    return p;
  }
  RecordAudioOverlay* open() {
    // Counts each call as well as keeping the result, so a second completion shows up even if it
    // carries the same value.
    overlay_ = showRecordOverlay(anchor_, QSize(40, 40), [this](RecordOverlayResult result) {
      ++completions_;
      result_ = std::move(result);
    }, params());
    // Runs the opening steps as far as they go without the clock: into recording, into the
    // permission wait, or right to the end on a refusal.
    drainEvents();
    // Null when the overlay has ended and been deleted during the drain.
    return overlay_;
  }
  // The default point is null and stands for the centre, so the corner (0, 0) cannot be asked for.
  void tapCircle(QPoint at = {}) {
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(overlay_);
    const QPoint where = at.isNull() ? overlay_->rect().center() : at;
    QTest::mousePress(overlay_, Qt::LeftButton, Qt::NoModifier, where);
    // The press may already have ended the overlay, so the pointer is looked at again before the
    // release is sent.
    if (overlay_) QTest::mouseRelease(overlay_, Qt::LeftButton, Qt::NoModifier, where);
  }
  // Records, stops and waits for the preview; the overlay is then in it.
  RecordAudioPreviewDialog* recordUntilPreview(timing::TestClock& clock) {
    RecordAudioOverlay* overlay = open();
    EXPECT_TRUE(overlay->recording());
    clock.advance(240ms);
    tapCircle();
    EXPECT_TRUE(overlay->uploading());
    // Carries the clock past the pause that follows a stop, during which the overlay already
    // counts as uploading.
    clock.advance(600ms);
    drainEvents();
    // On a loaded machine a step may arm its wait on the test clock only
    // after the advance above: keep the clock moving while waiting.
    EXPECT_TRUE(waitUntil([&] {
      // The clock stands still once the preview is there, so the caller starts from a settled
      // state.
      if (!overlay_.isNull() && overlay_->preview() == nullptr) clock.advance(20ms);
      return overlay_.isNull() || overlay_->preview() != nullptr;
    }));
    // Null if the overlay ended instead of showing its preview; callers assert on it before using
    // it.
    return overlay_ ? overlay_->preview() : nullptr;
  }
  // Counts the upload requests that have reached the fake server since they were last cleared.
  [[nodiscard]] qsizetype uploads() { return server().requests("POST", QStringLiteral("/v1/services/files")).size(); }

  // Declared ahead of files_, which is built from it. The address is empty until SetUp fills it
  // in.
  quelva::HttpClient http_{QUrl()};
  quelva::FileService files_{http_};
  test::FakeAudioRecorder recorder_;
  test::FakeAudioPlayers players_;
  RecordOverlayShare share_;
  bool granted_ = true;
  // Whether the overlay is handed the file service to upload through.
  bool withFiles_ = true;
  timing::Duration permissionWait_{0};
  int permissionRequests_ = 0;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  QLineEdit* below_ = nullptr;
  QWidget* anchor_ = nullptr;
  // Turns null by itself when the overlay is deleted, which is how the tests notice that it has
  // gone.
  QPointer<RecordAudioOverlay> overlay_;
  int completions_ = 0;
  // Empty when a recording ended without an attachment, but also before any completion, so an
  // empty result says something only together with completions_.
  RecordOverlayResult result_;
  testing_orders::SnackBarTexts snacks_;
};

TEST_F(RecordOverlayTest, TheCircleSitsOnItsButtonRecordsAndFollowsTheLevel) {
  timing::TestClock clock;
  RecordAudioOverlay* overlay = open();
  // The overlay belongs to the window and not to the anchor, so it can be larger than the 40 by 40
  // button it is centred on.
  EXPECT_EQ(overlay->parentWidget(), &screen_->window);
  EXPECT_EQ(overlay->geometry().center(), anchor_->geometry().center());
  ASSERT_TRUE(overlay->recording());
  EXPECT_TRUE(recorder_.capturing);
  EXPECT_TRUE(recorder_.writing);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("recording_\\d{13}_\\d+_\\d+\\.wav$")).match(recorder_.filePath).hasMatch());
  // Zero until the first level reading, which comes with the clock.
  EXPECT_EQ(overlay->amplitude(), 0);
  clock.advance(80ms);
  // The fake recorder's untouched level shows as 0.5, the amplitude that -30 dB maps to.
  EXPECT_DOUBLE_EQ(overlay->amplitude(), 0.5);
  recorder_.level = -70;
  clock.advance(80ms);
  EXPECT_EQ(overlay->amplitude(), 0);
  // The button moves: the circle follows within a frame.
  anchor_->parentWidget()->layout()->setContentsMargins(0, 0, 200, 0);
  // The new margin moves the anchor only once the layout request has been handled, so this comes
  // before the frame in which the circle follows.
  drainEvents();
  clock.advance(20ms);
  EXPECT_EQ(overlay->geometry().center(), anchor_->mapTo(&screen_->window, anchor_->rect().center()));
}

TEST_F(RecordOverlayTest, PressesOutsideTheCircleReachTheScreenBelowAndLeaveTheRecordingRunning) {
  timing::TestClock clock;
  RecordAudioOverlay* overlay = open();
  ASSERT_TRUE(overlay->recording());
  // The line edit lies under the window's top; the circle covers none of it.
  const QPoint onField = below_->mapTo(&screen_->window, below_->rect().center());
  // The window itself finds the field at this point, which shows that no part of the overlay lies
  // over it.
  EXPECT_EQ(screen_->window.childAt(onField), below_);
  QTest::mouseClick(&screen_->window, Qt::LeftButton, Qt::NoModifier, onField);
  EXPECT_TRUE(overlay->recording());
  // The ring shows while recording: its whole box takes presses.
  EXPECT_EQ(overlay->hitBox(), overlay->rect());
}

TEST_F(RecordOverlayTest, APressBeforeTheRecordingRunsIsIgnoredAndOneBegunOnTheCircleStopsWhereverReleased) {
  timing::TestClock clock;
  // Set before opening, so that the overlay is still waiting for its permission when the first tap
  // comes.
  permissionWait_ = 1s;
  RecordAudioOverlay* overlay = open();
  ASSERT_FALSE(overlay->recording());
  // This tap must not be remembered: recording still has to start when the permission arrives, and
  // not stop at once.
  tapCircle();
  clock.advance(1s);
  drainEvents();
  ASSERT_TRUE(overlay->recording());
  QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, overlay->rect().center());
  // Released far away, over the field: the circle keeps the press.
  QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(-300, -200));
  EXPECT_FALSE(overlay->recording());
  EXPECT_TRUE(overlay->uploading());
  EXPECT_FALSE(recorder_.capturing);
}

TEST_F(RecordOverlayTest, ARefusedMicrophoneEndsWithItsMessageAndTheButtonAsksAgain) {
  granted_ = false;
  RecordAudioOverlay* overlay = open();
  (void)overlay;
  // Ended and deleted are two separate moments, and either may be seen here.
  EXPECT_TRUE(overlay_.isNull() || overlay_->ended());
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(result_);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("Microphone permission is required to record."));
  EXPECT_FALSE(recorder_.capturing);
  ASSERT_TRUE(waitUntil([&] { return overlay_.isNull(); }));

  // A record button opens a new overlay, which asks again.
  int buttonResults = 0;
  AnchoredRecordButtonOptions options;
  options.onRecorded = [&](RecordOverlayResult) { ++buttonResults; };
  // The same permission function is handed over, so the button's request brings the shared count
  // to two.
  options.overlay = params();
  auto* button = new AnchoredRecordButton(std::move(options), &screen_->window);
  button->show();
  EXPECT_EQ(button->toolTip(), QStringLiteral("Hold to record"));
  EXPECT_EQ(button->size(), QSize(40, 40));
  common_views_test::pressOnScreen(button);
  drainEvents();
  EXPECT_EQ(permissionRequests_, 2);
  // A refusal reaches the button's owner as well, as one call with an empty result.
  EXPECT_EQ(buttonResults, 1);
}

// An input device that won't open: its source gives no stream.
TEST_F(RecordOverlayTest, NoInputDeviceEndsWithFailedToStart) {
  // The permission is granted here; it is the recorder's own start that fails.
  recorder_.startError = AudioDeviceFailure::microphoneUnavailable;
  open();
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(result_);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_TRUE(snacks_.texts.front().startsWith(QStringLiteral("Failed to start: "))) << snacks_.texts.front().toStdString();
  // Some reason must follow the prefix, whatever its wording.
  EXPECT_GT(snacks_.texts.front().size(), QStringLiteral("Failed to start: ").size());
  EXPECT_FALSE(recorder_.capturing);
}

TEST_F(RecordOverlayTest, ARecordingUnder1024BytesIsTooShortUploadsNothingAndLeavesNoFile) {
  timing::TestClock clock;
  // One byte short of the 1024 that a recording needs to be accepted.
  recorder_.recording = QByteArray(1023, '\0');
  open();
  clock.advance(240ms);
  tapCircle();
  const QString path = recorder_.filePath;
  // The file is still there right after the stop, so its absence further down proves that it was
  // deleted and not merely never written.
  EXPECT_TRUE(QFile::exists(path));
  clock.advance(600ms);
  drainEvents();
  ASSERT_TRUE(waitUntil([&] {
    if (completions_ == 0) clock.advance(20ms);
    return completions_ == 1;
  }));
  EXPECT_FALSE(result_);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("Recording too short or failed. Try again."));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(uploads(), 0);
}

TEST_F(RecordOverlayTest, AttachUploadsOnceAndGivesOneAudioAttachmentWhateverIsPressedMeanwhile) {
  timing::TestClock clock;
  RecordAudioPreviewDialog* preview = recordUntilPreview(clock);
  ASSERT_NE(preview, nullptr);
  // The recording's file is already gone when the preview shows; the preview works from the bytes
  // it was given.
  EXPECT_FALSE(QFile::exists(recorder_.filePath));
  EXPECT_FALSE(overlay_->uploading());
  // Releases during the preview do nothing.
  tapCircle();
  tapCircle();
  // The double holds its answer a moment, so the upload is still under way
  // when the circle is pressed again, however quickly this machine runs.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(400), 1));
  common_views_test::pressOnScreen(preview->attachButton());
  // A vanished overlay ends the wait too, so the assertion after it fails at once and not after a
  // timeout.
  ASSERT_TRUE(waitUntil([&] { return overlay_.isNull() || overlay_->uploading(); }));
  ASSERT_TRUE(overlay_);
  // A tap during the upload must neither cancel it nor begin another.
  tapCircle();
  ASSERT_TRUE(waitUntil([&] { return completions_ > 0; }));
  // Gives a stray second completion the chance to arrive before the count is checked.
  drainEvents();
  EXPECT_EQ(completions_, 1);
  ASSERT_TRUE(result_);
  ASSERT_EQ(uploads(), 1);

  const auto posts = server().requests("POST", QStringLiteral("/v1/services/files"));
  const auto parts = fake_platform::parseMultipart(posts.front());
  ASSERT_TRUE(parts);
  QString folder;
  const fake_platform::FormPart* file = nullptr;
  for (const auto& part : *parts) {
    if (part.name == QLatin1String("folder")) folder = QString::fromUtf8(part.body);
    if (part.name == QLatin1String("file")) file = &part;
  }
  EXPECT_EQ(folder, QStringLiteral("/ai/audio"));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->fileName);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^audio_\\d{13}\\.wav$")).match(*file->fileName).hasMatch());
  EXPECT_EQ(file->contentType, QByteArray("audio/x-wav"));
  // The samples go out converted to 16-bit PCM, not in the floating-point form in which they were
  // recorded.
  EXPECT_EQ(file->body, *ensurePcm16WavBytes(test::floatWavOf(4410)));
  ASSERT_EQ(result_->size(), 1);
  EXPECT_TRUE(result_->front().is<quelva::AudioAttachment>());
  EXPECT_TRUE(result_->front().value().endsWith(QStringLiteral("/ai/audio/") + *file->fileName));
  // The label is present but empty, which is not the same as having none.
  EXPECT_EQ(result_->front().label(), std::optional<QString>(QString()));
  ASSERT_TRUE(waitUntil([&] { return overlay_.isNull(); }));
  EXPECT_TRUE(snacks_.texts.isEmpty());
}

TEST_F(RecordOverlayTest, NotNowGivesNothingUploadsNothingAndLeavesNoFile) {
  timing::TestClock clock;
  RecordAudioPreviewDialog* preview = recordUntilPreview(clock);
  ASSERT_NE(preview, nullptr);
  common_views_test::pressOnScreen(preview->notNowButton());
  // Declining involves no network, so draining the events is enough and no wait is needed.
  drainEvents();
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(result_);
  EXPECT_FALSE(QFile::exists(recorder_.filePath));
  EXPECT_EQ(uploads(), 0);
  EXPECT_TRUE(snacks_.texts.isEmpty());
}

TEST_F(RecordOverlayTest, AFailedUploadEndsWithItsMessage) {
  // In place before anything is recorded, so the first upload already meets the error.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message": "disk full"})")));
  timing::TestClock clock;
  RecordAudioPreviewDialog* preview = recordUntilPreview(clock);
  ASSERT_NE(preview, nullptr);
  common_views_test::pressOnScreen(preview->attachButton());
  ASSERT_TRUE(waitUntil([&] { return completions_ > 0; }));
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(result_);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_TRUE(snacks_.texts.front().startsWith(QStringLiteral("Upload failed: "))) << snacks_.texts.front().toStdString();
}

// Without a file service handed down nothing is uploaded: the recording
// ends as a failed upload, told, never through the global client.
TEST_F(RecordOverlayTest, WithoutAFileServiceTheUploadFailsAndSaysSo) {
  // Has to come before the overlay opens, because params() picks the file service at that moment.
  withFiles_ = false;
  timing::TestClock clock;
  RecordAudioPreviewDialog* preview = recordUntilPreview(clock);
  ASSERT_NE(preview, nullptr);
  common_views_test::pressOnScreen(preview->attachButton());
  ASSERT_TRUE(waitUntil([&] { return completions_ > 0; }));
  EXPECT_FALSE(result_);
  EXPECT_EQ(uploads(), 0);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_TRUE(snacks_.texts.front().startsWith(QStringLiteral("Upload failed: "))) << snacks_.texts.front().toStdString();
}

TEST_F(RecordOverlayTest, AFailedStopEndsWithItsMessageAndLeavesNoFile) {
  timing::TestClock clock;
  recorder_.stopError = AudioDeviceFailure::fileNotWritten;
  open();
  const QString path = recorder_.filePath;
  // Puts a file at the recording's path, so the last check proves that a failed stop cleans up
  // after itself.
  QFile(path).open(QIODevice::WriteOnly);
  tapCircle();
  drainEvents();
  EXPECT_EQ(completions_, 1);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_TRUE(snacks_.texts.front().startsWith(QStringLiteral("Stop failed: "))) << snacks_.texts.front().toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

// The overlay torn down with its screen while a step is awaited: nothing
// is reported, nothing attached, nothing left behind.
TEST_F(RecordOverlayTest, AnOverlayGoneDuringAnyStepReportsNothing) {
  enum class Stage { permission, stopWait, preview, upload };
  for (Stage stage : {Stage::permission, Stage::stopWait, Stage::preview, Stage::upload}) {
    SCOPED_TRACE(static_cast<int>(stage));
    timing::TestClock clock;
    // A fresh fake clears the path and flags of the previous pass; the overlay that pointed at it
    // has been deleted by then.
    recorder_ = test::FakeAudioRecorder();
    snacks_.texts.clear();
    completions_ = 0;
    // An hour is far more than the pass lasts, so the upload stays unanswered while the overlay is
    // torn down.
    server().overrideRoute("POST", QStringLiteral("/v1/services/files"), fake_platform::Override::delayed(1h));
    permissionWait_ = stage == Stage::permission ? 1s : 0s;
    if (stage == Stage::permission) {
      open();
    } else if (stage == Stage::stopWait) {
      open();
      // With no clock advance after the tap, the overlay stays in the pause after its stop.
      tapCircle();
    } else {
      RecordAudioPreviewDialog* preview = recordUntilPreview(clock);
      ASSERT_NE(preview, nullptr);
      if (stage == Stage::upload) {
        common_views_test::pressOnScreen(preview->attachButton());
        // The request has reached the server, so the deletion hits an upload that is truly under
        // way.
        ASSERT_TRUE(waitUntil([&] { return uploads() > 0; }));
      }
    }
    ASSERT_TRUE(overlay_);
    // Taken before the deletion, after which the overlay can no longer be asked. It is null in the
    // two stages that come before the preview.
    QPointer<RecordAudioPreviewDialog> preview = overlay_->preview();
    delete overlay_.data();
    // Longer than the one-second permission wait and the pause after a stop, so any step that
    // would still wake up does so before the checks.
    clock.advance(2s);
    drainEvents();
    EXPECT_EQ(completions_, 0);
    EXPECT_TRUE(snacks_.texts.isEmpty());
    EXPECT_FALSE(recorder_.capturing);
    EXPECT_FALSE(recorder_.writing);
    if (!recorder_.filePath.isEmpty()) { EXPECT_FALSE(QFile::exists(recorder_.filePath)); }
    EXPECT_TRUE(preview.isNull() || preview->isClosed());
    // The next pass counts its uploads from zero.
    server().clearRequests();
  }
}

// Pictures of the circle while recording (QUELVA_SCREENSHOT_DIR).
TEST_F(RecordOverlayTest, LooksWhileRecordingInArabicAndEnglish) {
  const struct {
    AppLocale locale;
    int width;
    const char* name;
  } looks[] = {{AppLocale::ar, 480, "ar_480"}, {AppLocale::en, 480, "en_480"},
               {AppLocale::ar, 1400, "ar_1400"}, {AppLocale::en, 1400, "en_1400"}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    timing::TestClock clock;
    makeScreen(look.locale, QSize(look.width, 400));
    recorder_ = test::FakeAudioRecorder();
    // Maps to (-18 + 60) / 60 = 0.7, a swing of 4.2 + 0.7 * 9.8 = 11.06, so the bulges are plain
    // to see in the picture.
    recorder_.level = -18;
    open();
    // Time for level readings to arrive; before the first one the ring would be drawn as in
    // silence.
    clock.advance(520ms);
    drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("record_overlay_") + look.name);
    // Removed while its window still exists, since the next pass replaces the window.
    delete overlay_.data();
  }
}

}  // namespace
}  // namespace ravureda
