/*
 * Drives the recording dialog from idle through recording and stopped to an upload or a close,
 * checking its texts, buttons and result on the way. The microphone, the preview player and the
 * share service are doubles held by the fixture, while uploads go through a real HTTP client and
 * file service to the fake platform server. Tests press the buttons as a user would, then wait on
 * a condition, because stopping, sharing and uploading finish asynchronously. Texts shown in snack
 * bars are collected beside the dialog's own error label. A closed dialog deletes itself on a
 * later turn, so tests that close one hold it through a QPointer.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_dialog.h"

#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"
#include "testing/fake_platform/http_message.h"
#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QRegularExpression>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;

// Stands in for saving a copy: it notes each file handed over and replies with `answer`. Entry i
// of `shared` and entry i of `bytes` belong to the same call.
class RecordAudioShare final : public FileShareService {
 public:
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    shared.append(file);
    QFile in(file.path);
    // The content is read during the call because the dialog leaves no recording on disk
    // afterwards. A file that cannot be opened adds an empty array, which keeps the two lists in
    // step.
    bytes.append(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    std::optional<QString> result = answer;
    co_return result;
  }
  void openContainingFolder(const QString&) override {}
  QList<SharedFile> shared;
  QList<QByteArray> bytes;
  // Tests change this between calls. A path leads to the message "Saved to" with that path, an
  // empty string to "Recording saved."
  std::optional<QString> answer = QStringLiteral("/home/merchant/recording.wav");
};

// Holds the doubles that the dialog works with. The dialog is given plain pointers to them, so
// they must outlive it.
class RecordAudioDialogTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, before its server's address is asked for.
    FakePlatformTest::SetUp();
    http_.setBaseUrl(apiBaseUrl());
    http_.setHeader("Authorization", sampleMerchantBearer());
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1000, 700));
  }
  void TearDown() override {
    // The dialog goes before the window and the doubles it points to. The QPointer is null if the
    // dialog has already gone, and deleting null does nothing.
    delete dialog_.data();
    screen_.reset();
    FakePlatformTest::TearDown();
  }
  // Shows a new dialog wired to the fixture's doubles. `dialog_` follows the latest one, so a test
  // that opens several deletes the earlier ones itself.
  RecordAudioDialog* open() {
    RecordAudioDialogParams params;
    params.files = &files_;
    params.recorder = &recorder_;
    params.players = players_.factory();
    params.share = &share_;
    // The grant is looked up at each request and not when the dialog opens, so a test can refuse
    // the first press and allow the next on the same dialog.
    params.permission = [this]() -> QCoro::Task<bool> {
      ++permissionRequests_;
      const bool granted = granted_;
      co_return granted;
    };
    dialog_ = showRecordAudioDialog(&screen_->window, std::move(params));
    return dialog_;
  }
  // Records and stops; the dialog ends `stopped` unless the recording fails.
  RecordAudioDialog* recordOnce() {
    RecordAudioDialog* dialog = open();
    common_views_test::pressOnScreen(dialog->recordButton());
    EXPECT_EQ(dialog->state(), RecordAudioState::recording);
    common_views_test::pressOnScreen(dialog->recordButton());
    // The second press merely begins the stop. Reading, checking and converting the file come
    // later, so the state is waited for.
    EXPECT_TRUE(waitUntil([&] { return dialog->state() != RecordAudioState::recording; }));
    return dialog;
  }

  quelva::HttpClient http_{QUrl()};
  // Built from a reference to `http_`, which therefore has to be declared above it.
  quelva::FileService files_{http_};
  test::FakeAudioRecorder recorder_;
  test::FakeAudioPlayers players_;
  RecordAudioShare share_;
  bool granted_ = true;
  int permissionRequests_ = 0;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  // Becomes null by itself when a closed dialog is deleted.
  QPointer<RecordAudioDialog> dialog_;
  testing_orders::SnackBarTexts snacks_;
};

// A refusal leaves the dialog idle with nothing captured, and it is not remembered.
TEST_F(RecordAudioDialogTest, ARefusalIsShownInTheDialogAndAsASnackBarAndAskedAgainOnTheNextTap) {
  granted_ = false;
  RecordAudioDialog* dialog = open();
  common_views_test::pressOnScreen(dialog->recordButton());
  EXPECT_EQ(dialog->state(), RecordAudioState::idle);
  EXPECT_EQ(dialog->errorLabel()->text(), QStringLiteral("Microphone permission is required to record."));
  EXPECT_TRUE(dialog->errorLabel()->isVisibleTo(dialog));
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("Microphone permission is required to record."));
  EXPECT_FALSE(recorder_.capturing);
  common_views_test::pressOnScreen(dialog->recordButton());
  // One request for each press: the earlier refusal did not stop the second from asking.
  EXPECT_EQ(permissionRequests_, 2);
}

// The device's failure is named in the merchant's language too, and an
// error already shown follows a switch.
TEST_F(RecordAudioDialogTest, TextsAndTheErrorShownAreInTheMerchantsLanguageAndFollowASwitch) {
  // Replaces the fixture's English window, since this test begins in Arabic.
  screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::ar, QSize(1000, 700));
  recorder_.startError = AudioDeviceFailure::noMicrophone;
  RecordAudioDialog* dialog = open();
  auto* title = dialog->findChild<QLabel*>(QStringLiteral("recordAudioTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("تسجيل صوتي"));
  EXPECT_EQ(dialog->hintLabel()->text(), QStringLiteral("اضغط لبدء التسجيل"));
  EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("حفظ"));
  common_views_test::pressOnScreen(dialog->recordButton());
  ASSERT_TRUE(waitUntil([&] { return dialog->error().has_value(); }));
  EXPECT_EQ(dialog->errorLabel()->text(), QStringLiteral("تعذّر بدء التسجيل: لم يُعثر على أي ميكروفون"));
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_EQ(snacks_.texts.front(), dialog->errorLabel()->text());

  // A switch takes both calls, one for the stored setting and one for the application, and then a
  // drain so that the widgets receive the change.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  applyLocaleToApplication(AppLocale::fr);
  test_support::drainEvents();
  EXPECT_EQ(title->text(), QStringLiteral("Enregistrer un audio"));
  EXPECT_EQ(dialog->hintLabel()->text(), QStringLiteral("Appuyez pour démarrer l'enregistrement"));
  EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Enregistrer"));
  EXPECT_EQ(dialog->removeButton()->text(), QStringLiteral("Supprimer"));
  // Both halves of the message change language, the sentence and the device's reason, so the shown
  // error has to be built anew from the failure and not kept as finished text.
  EXPECT_EQ(dialog->errorLabel()->text(),
            QStringLiteral("Impossible de démarrer l'enregistrement : Aucun micro n'a été trouvé"));

  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
  EXPECT_EQ(dialog->errorLabel()->text(), QStringLiteral("Failed to start recording: No microphone was found"));
}

TEST_F(RecordAudioDialogTest, WhileRecordingTheTimeRunsAndNothingClosesTheDialog) {
  // With the clock under the test's control, the elapsed label can be compared exactly.
  timing::TestClock clock;
  RecordAudioDialog* dialog = open();
  common_views_test::pressOnScreen(dialog->recordButton());
  ASSERT_EQ(dialog->state(), RecordAudioState::recording);
  EXPECT_TRUE(recorder_.capturing);
  EXPECT_TRUE(recorder_.writing);
  EXPECT_TRUE(QFileInfo(recorder_.filePath).fileName().startsWith(QStringLiteral("recording_")));
  EXPECT_EQ(dialog->elapsedLabel()->text(), QStringLiteral("00:00"));
  EXPECT_EQ(dialog->hintLabel()->text(), QStringLiteral("Tap to stop"));
  EXPECT_FALSE(dialog->closeButton()->isVisibleTo(dialog));
  clock.advance(65s);
  EXPECT_EQ(dialog->elapsedLabel()->text(), QStringLiteral("01:05"));
  // 65 + 535 = 600 seconds in all, which is ten minutes.
  clock.advance(535s);
  EXPECT_EQ(dialog->elapsedLabel()->text(), QStringLiteral("10:00"));
  // Minutes run on past 59 without an hours part: 6000 / 60 = 100.
  EXPECT_EQ(recordAudioClockText(6000s), QStringLiteral("100:00"));

  // The close button is hidden while recording, so the other two ways out, Escape and cancel(),
  // are tried here. Both must leave the dialog open, or the running capture would be lost.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog, &escape);
  dialog->cancel();
  EXPECT_FALSE(dialog->isClosed());
}

// Follows a good recording from the stop to the preview: conversion, the copy that is saved
// without being asked for, removal of the recorder's file and loading of the player.
TEST_F(RecordAudioDialogTest, AStopKeepsTheSixteenBitWavSavesACopyAndLeavesNoRecordingBehind) {
  timing::TestClock clock;
  RecordAudioDialog* dialog = open();
  common_views_test::pressOnScreen(dialog->recordButton());
  clock.advance(3s);
  common_views_test::pressOnScreen(dialog->recordButton());
  // The snack bar reports the saved copy, so once it appears the recording has been prepared and
  // shared, and the checks below need no waits of their own.
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  ASSERT_EQ(dialog->state(), RecordAudioState::stopped);
  ASSERT_TRUE(dialog->recordedBytes());
  // The dialog keeps the converted bytes, not the recorder's raw output, and the shared copy and
  // the preview are both held to these same bytes.
  EXPECT_EQ(*dialog->recordedBytes(), *ensurePcm16WavBytes(*recorder_.recording));
  EXPECT_EQ(dialog->recordedDuration(), 3s);
  EXPECT_FALSE(recorder_.capturing);
  EXPECT_FALSE(QFile::exists(recorder_.filePath));
  ASSERT_EQ(share_.shared.size(), 1);
  EXPECT_EQ(share_.shared.front().mimeType, QStringLiteral("audio/wav"));
  EXPECT_EQ(share_.bytes.front(), *dialog->recordedBytes());
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("Saved to ") + isolatedText(QStringLiteral("/home/merchant/recording.wav")));
  // The preview player holds the WAV from memory.
  ASSERT_NE(players_.last, nullptr);
  ASSERT_EQ(players_.last->sources.size(), 1);
  EXPECT_EQ(players_.last->sources.front().bytes, *dialog->recordedBytes());
  EXPECT_TRUE(dialog->playButton()->isEnabled());
  // After the end, play starts from the beginning.
  players_.last->report(AudioPlayerState::completed);
  common_views_test::pressOnScreen(dialog->playButton());
  // A completed player stands at its end, so play has to seek to 0 first. The list holds one entry
  // because nothing has sought before.
  EXPECT_EQ(players_.last->seeks, QList<qint64>{0});
  EXPECT_EQ(players_.last->state(), AudioPlayerState::playing);
}

// Each case spoils a fresh recorder in its own way and expects the dialog back in idle with the
// matching message. `snack` marks the device failures, whose message must also appear in a snack
// bar.
TEST_F(RecordAudioDialogTest, FailuresOfStartAndStopReturnToIdleWithTheirMessage) {
  // The size check comes before the content check: 1,030 bytes of 'x' pass the limit of 1,024 and
  // fail later, in the preparation, which is why that case has another message than the short
  // file.
  const struct {
    const char* what;
    std::function<void(test::FakeAudioRecorder&)> arrange;
    QString message;
    bool snack;
  } cases[] = {
      {"no input device", [](auto& r) { r.startError = AudioDeviceFailure::noMicrophone; },
       QStringLiteral("Failed to start recording: No microphone was found"), true},
      {"no file", [](auto& r) { r.recording.reset(); }, QStringLiteral("Recording produced no file."), false},
      {"a file under 1,024 bytes", [](auto& r) { r.recording = test::floatWavOf(100); },
       QStringLiteral("Recording produced no file."), false},
      {"bytes that are no recording", [](auto& r) { r.recording = QByteArray(1030, 'x'); },
       QStringLiteral("Recording could not be prepared."), false},
      {"a write failure", [](auto& r) { r.stopError = AudioDeviceFailure::fileNotWritten; },
       QStringLiteral("Failed to stop recording: The recording file could not be written"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_ = test::FakeAudioRecorder();
    // Messages still queued or collected from the case before would otherwise be taken for this
    // one's, as the check below reads the first text.
    SnackBarQueue::instance().clear();
    snacks_.texts.clear();
    c.arrange(recorder_);
    RecordAudioDialog* dialog = open();
    common_views_test::pressOnScreen(dialog->recordButton());
    // When the start fails the dialog is already idle again, and a second press would begin a new
    // attempt instead of stopping one.
    if (dialog->state() == RecordAudioState::recording) common_views_test::pressOnScreen(dialog->recordButton());
    ASSERT_TRUE(waitUntil([&] { return dialog->error().has_value(); }));
    EXPECT_EQ(dialog->state(), RecordAudioState::idle);
    EXPECT_EQ(dialog->errorLabel()->text(), c.message);
    if (c.snack) {
      ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
      EXPECT_EQ(snacks_.texts.front(), c.message);
    }
    // A failed recording must not be offered as a saved copy.
    EXPECT_TRUE(share_.shared.isEmpty());
    delete dialog;
  }
}

// Checks the upload from both ends: the form that reached the server, and the attachment that the
// dialog gives back.
TEST_F(RecordAudioDialogTest, SaveUploadsTheWavToTheAudioFolderAndClosesWithOneAudioAttachment) {
  RecordAudioDialog* dialog = recordOnce();
  ASSERT_EQ(dialog->state(), RecordAudioState::stopped);
  // Copied now, because the dialog is gone by the time the upload's body is compared.
  const QByteArray wav = *dialog->recordedBytes();
  QPointer<RecordAudioDialog> watch(dialog);
  std::optional<QList<quelva::Attachment>> got;
  QObject::connect(dialog, &RecordAudioDialog::attached, [&](QList<quelva::Attachment> list) { got = list; });
  common_views_test::pressOnScreen(dialog->saveButton());
  // Checked straight after the press, with no wait between: the buttons have to be locked at once,
  // or a second press could start another upload.
  EXPECT_TRUE(dialog->uploading());
  EXPECT_FALSE(dialog->removeButton()->isEnabled());
  EXPECT_FALSE(dialog->downloadButton()->isEnabled());
  EXPECT_FALSE(dialog->saveButton()->isEnabled());
  // Ends on success, on the dialog's deletion or on a failed upload. Without the last two a
  // failure would show up as a bare timeout, while now the next line can print the dialog's error.
  ASSERT_TRUE(waitUntil([&] { return got.has_value() || watch.isNull() || !watch->uploading(); }));
  ASSERT_TRUE(got) << (watch ? watch->error().value_or(QString()).toStdString() : std::string());
  const QList<quelva::Attachment> attachments = *got;
  // Closed, with the attachments as its result.
  ASSERT_TRUE(waitUntil([&] { return watch.isNull(); }));

  const auto posts = server().requests("POST", QStringLiteral("/v1/services/files"));
  ASSERT_EQ(posts.size(), 1);
  const auto parts = fake_platform::parseMultipart(posts.front());
  ASSERT_TRUE(parts);
  QString folder;
  const fake_platform::FormPart* file = nullptr;
  // The parts are found by name, so their order in the form does not matter. `file` points into
  // `parts`, which lives to the end of the test.
  for (const auto& part : *parts) {
    if (part.name == QLatin1String("folder")) folder = QString::fromUtf8(part.body);
    if (part.name == QLatin1String("file")) file = &part;
  }
  EXPECT_EQ(folder, QStringLiteral("/ai/audio"));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->fileName);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^recording_\\d{13}\\.wav$")).match(*file->fileName).hasMatch());
  // The file service's type for the ".wav" name.
  EXPECT_EQ(file->contentType, QByteArray("audio/x-wav"));
  EXPECT_EQ(file->body, wav);

  ASSERT_EQ(attachments.size(), 1);
  EXPECT_TRUE(attachments.front().is<quelva::AudioAttachment>());
  // The address ends in the folder and the very file name that was uploaded, which ties the
  // attachment to this upload.
  EXPECT_TRUE(attachments.front().value().endsWith(QStringLiteral("/ai/audio/") + *file->fileName));
  // The label is present but empty, whereas the prompt is absent altogether.
  EXPECT_EQ(attachments.front().label(), std::optional<QString>(QString()));
  EXPECT_FALSE(attachments.front().prompt());
}

// After a failed upload the recording is kept and Save is enabled again, so the merchant can try
// once more without recording anew.
TEST_F(RecordAudioDialogTest, AFailedUploadStaysStoppedWithItsMessage) {
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message": "disk full"})")));
  RecordAudioDialog* dialog = recordOnce();
  snacks_.texts.clear();
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return !dialog->uploading(); }));
  EXPECT_EQ(dialog->state(), RecordAudioState::stopped);
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_TRUE(dialog->errorLabel()->text().startsWith(QStringLiteral("Upload failed: ")));
  EXPECT_TRUE(dialog->saveButton()->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_EQ(snacks_.texts.back(), dialog->errorLabel()->text());
  // No result is set, so a later close would not hand over an attachment from the failed try.
  EXPECT_FALSE(dialog->attachments());
}

// The server answers with an error, so the dialog stays open after the upload and the button can
// be checked once it is back to rest.
TEST_F(RecordAudioDialogTest, SaveShowsATurningSpinnerWhileTheUploadRunsAndNoneAfter) {
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message": "disk full"})")));
  timing::TestClock clock;
  RecordAudioDialog* dialog = recordOnce();
  ASSERT_EQ(dialog->state(), RecordAudioState::stopped);
  ProgressSpinner* spinner = dialog->saveSpinner();
  EXPECT_FALSE(spinner->isVisible());
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(dialog->uploading());
  EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("Uploading…"));
  ASSERT_TRUE(spinner->isVisible());
  EXPECT_TRUE(spinner->isSpinning());
  // Inside the button, where its icon would be.
  EXPECT_TRUE(dialog->saveButton()->rect().contains(spinner->geometry()));
  const double before = spinner->startAngle();
  clock.advance(300ms);
  EXPECT_NE(spinner->startAngle(), before);
  // It keeps turning past the end of one turn.
  clock.advance(1500ms);
  EXPECT_TRUE(spinner->isSpinning());
  ASSERT_TRUE(waitUntil([&] { return !dialog->uploading(); }));
  // Hidden and stopped are checked apart, as a hidden spinner could still be animating.
  EXPECT_FALSE(spinner->isVisible());
  EXPECT_FALSE(spinner->isSpinning());
  // The icon that made way for the spinner is back.
  EXPECT_FALSE(dialog->saveButton()->icon().isNull());
}

TEST_F(RecordAudioDialogTest, ClosingDuringTheUploadCancelsItAndAttachesNothing) {
  // The double answers long after the test is over.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"), fake_platform::Override::delayed(1h));
  // Notes the kind of each error that passes through the HTTP client, since the dialog itself
  // shows nothing about a cancelled upload.
  struct SeenErrors final : quelva::HttpInterceptor {
    void onError(const quelva::HttpError& error) override { kinds.append(error.kind()); }
    QList<quelva::HttpError::Kind> kinds;
  };
  const auto errors = std::make_shared<SeenErrors>();
  http_.addInterceptor(errors);
  RecordAudioDialog* dialog = recordOnce();
  ASSERT_EQ(dialog->state(), RecordAudioState::stopped);
  // The message about the saved copy has to arrive before the list is cleared. If it came later,
  // it would break the check at the end that no snack bar was shown.
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  snacks_.texts.clear();
  bool attached = false;
  QObject::connect(dialog, &RecordAudioDialog::attached, [&] { attached = true; });
  common_views_test::pressOnScreen(dialog->saveButton());
  // Waits until the server has the request, so that closing cancels an upload truly under way and
  // not one still to be sent.
  ASSERT_TRUE(waitUntil([&] { return !server().requests("POST", QStringLiteral("/v1/services/files")).isEmpty(); }));
  ASSERT_TRUE(dialog->uploading());
  // The close button stays usable while the upload runs.
  ASSERT_TRUE(dialog->closeButton()->isEnabled());
  const QPointer<RecordAudioDialog> shown(dialog);
  common_views_test::pressOnScreen(dialog->closeButton());
  // Closed once the press has gone through (once in a busy CI run it was
  // not yet at the first look, and closed a moment later); a closed dialog
  // goes on a later turn.
  EXPECT_TRUE(waitUntil([&] { return !shown || shown->isClosed(); }));
  ASSERT_TRUE(waitUntil([&] { return !errors->kinds.isEmpty(); }));
  // Exactly one error, of the cancel kind: the request was broken off, and neither failed in
  // another way nor was sent again.
  EXPECT_EQ(errors->kinds, QList<quelva::HttpError::Kind>{quelva::HttpError::Kind::cancel});
  // Gives a late signal or snack bar the chance to appear before the two checks that there is
  // none.
  test_support::drainEvents();
  EXPECT_FALSE(attached);
  EXPECT_TRUE(snacks_.texts.isEmpty());
}

// Download works on the recording already held and leaves the dialog open, while Remove closes it
// without an upload.
TEST_F(RecordAudioDialogTest, DownloadSavesAnotherCopyAndRemoveClosesWithNothing) {
  RecordAudioDialog* dialog = recordOnce();
  // The copy saved on stopping is waited for first, so that it cannot be mistaken for the one the
  // button makes.
  ASSERT_TRUE(waitUntil([&] { return share_.shared.size() == 1; }));
  share_.answer = QString();
  snacks_.texts.clear();
  common_views_test::pressOnScreen(dialog->downloadButton());
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  // One copy from the stop and one from the button.
  EXPECT_EQ(share_.shared.size(), 2);
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("Recording saved."));
  // What it closes with, read as it closes: a closed dialog goes soon after.
  std::optional<std::optional<QList<quelva::Attachment>>> closedWith;
  QObject::connect(dialog, &ModalOverlay::closed, [&] { closedWith = dialog->attachments(); });
  const QPointer<RecordAudioDialog> shown(dialog);
  common_views_test::pressOnScreen(dialog->removeButton());
  ASSERT_TRUE(closedWith.has_value()) << "remove closes the dialog";
  EXPECT_FALSE(closedWith->has_value());
  EXPECT_TRUE(waitUntil([&] { return !shown; }));
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/services/files")).isEmpty());
}

// Pictures of every state for a person to look at (QUELVA_SCREENSHOT_DIR).
TEST_F(RecordAudioDialogTest, LooksOfEveryStateInArabicAndEnglish) {
  const struct {
    AppLocale locale;
    int width;
    const char* name;
  } looks[] = {{AppLocale::ar, 400, "ar_400"},
               {AppLocale::en, 400, "en_400"},
               {AppLocale::ar, 1200, "ar_1200"},
               {AppLocale::en, 1200, "en_1200"}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(look.locale, QSize(look.width, 760));
    timing::TestClock clock;
    recorder_ = test::FakeAudioRecorder();
    // The first press is refused to get the error picture. The same dialog is then granted the
    // microphone and goes on to the recording and stopped pictures.
    granted_ = false;
    RecordAudioDialog* dialog = open();
    common_views_test::pressOnScreen(dialog->recordButton());
    test_support::drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("record_audio_error_") + look.name);
    granted_ = true;
    common_views_test::pressOnScreen(dialog->recordButton());
    // Just over a minute, so the picture shows a time with minutes in it.
    clock.advance(65'600ms);
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("record_audio_recording_") + look.name);
    common_views_test::pressOnScreen(dialog->recordButton());
    ASSERT_TRUE(waitUntil([&] { return dialog->state() == RecordAudioState::stopped; }));
    test_support::drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("record_audio_stopped_") + look.name);
    // The card must keep a usable width in the 400 wide window as well.
    EXPECT_GE(dialog->card()->width(), 200);
    // Gone before the next round replaces the window and the recorder it works with.
    delete dialog;
  }
}

}  // namespace
}  // namespace ravureda
