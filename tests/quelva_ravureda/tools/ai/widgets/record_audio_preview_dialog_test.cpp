/*
 * Checks the dialog in which a finished recording is heard, saved as a copy, attached or declined,
 * with fake players and a fake share service in place of sound and disk. The fixture's open()
 * builds a small WAV, shows it over a test window and notes the answer at the moment the dialog
 * closes. The player loads its source after opening, so tests wait for ready() or drain the events
 * before they look at the controls. From there they report positions, states and errors through
 * the fake player and read the labels, buttons and seeks that follow.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_preview_dialog.h"

#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"
#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/window_click.h"
#include "tests/support/screenshots.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace ravureda {
namespace {

using test_support::waitUntil;

// Notes what it was asked to share and then answers with a set path or fails, as the test chooses.
class PreviewShare final : public FileShareService {
 public:
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    // Noted before the failure below, so a test can also check what a failed save tried to send.
    shared.append(file);
    // Thrown inside a coroutine, so it surfaces where the caller awaits the task.
    if (fail) throw std::runtime_error("disk full");
    std::optional<QString> result = answer;
    co_return result;
  }
  void openContainingFolder(const QString&) override {}
  QList<SharedFile> shared;
  std::optional<QString> answer = QStringLiteral("/home/merchant/audio_1700.wav");
  bool fail = false;
};

// Needs neither server nor test clock: what the dialog waits for comes from the fakes and the
// event loop.
class RecordAudioPreviewDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en); }
  void TearDown() override {
    // Deleted ahead of its parent window and while the fixture still lives, because the handler
    // for its closing writes to the fixture.
    delete dialog_.data();
    screen_.reset();
  }
  RecordAudioPreviewDialog* open(QString name = QStringLiteral("audio_1700.wav")) {
    // The first 44 bytes are the header of the float WAV; the bare samples behind it are wrapped
    // again as 16-bit PCM.
    const QByteArray wav = buildWavPcm16FromF32lePcm(test::floatWavOf(4410).mid(44));
    RecordAudioPreviewDialog* dialog =
        openRecordAudioPreviewDialog(&screen_->window, {name, wav.size(), wav}, {players_.factory(), &share_});
    dialog_ = dialog;
    // Forgets the previous dialog's answer, so that a check cannot pass on it. An empty outer
    // optional means not closed yet; an empty inner one means closed without an answer.
    closedWith_.reset();
    // Read as it closes: a closed dialog goes soon after.
    QObject::connect(dialog, &ModalOverlay::closed, [this, dialog] { closedWith_ = dialog->answer(); });
    return dialog;
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  test::FakeAudioPlayers players_;
  PreviewShare share_;
  QPointer<RecordAudioPreviewDialog> dialog_;
  // The answer of the last dialog opened, once it has closed.
  std::optional<std::optional<bool>> closedWith_;
  testing_orders::SnackBarTexts snacks_;
};

TEST_F(RecordAudioPreviewDialogTest, AFileWithoutBytesShowsNothingAndAnswersFalse) {
  // With no bytes there is nothing to play, so no dialog is made and the caller gets null.
  EXPECT_EQ(openRecordAudioPreviewDialog(&screen_->window, {QStringLiteral("a.wav"), 0, {}}), nullptr);
  const std::optional<bool> answer =
      test_support::runTask(showRecordAudioPreviewDialog(&screen_->window, {QStringLiteral("a.wav"), 0, {}}));
  // The awaiting form turns that null into a definite false, the same answer as declining.
  EXPECT_EQ(answer, std::optional<bool>(false));
  EXPECT_EQ(players_.made, 0);
}

TEST_F(RecordAudioPreviewDialogTest, PlaysATemporaryCopyThatGoesWithTheDialog) {
  RecordAudioPreviewDialog* dialog = open();
  ASSERT_TRUE(waitUntil([&] { return dialog->ready(); }));
  ASSERT_TRUE(dialog->previewPath());
  const QString path = *dialog->previewPath();
  EXPECT_TRUE(QFile::exists(path));
  ASSERT_EQ(players_.last->sources.size(), 1);
  EXPECT_EQ(players_.last->sources.front().kind, test::FakeAudioPlayer::SourceKind::file);
  EXPECT_EQ(players_.last->sources.front().where, path);
  EXPECT_EQ(players_.last->sources.front().mimeType, QStringLiteral("audio/wav"));
  EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("Tap play to listen"));
  // The length is unknown until the player reports it, so dashes stand in for it and the progress
  // bar stays hidden.
  EXPECT_EQ(dialog->timeLabel()->text(), QStringLiteral("00:00 / --:--"));
  EXPECT_TRUE(dialog->progressBar()->isHidden());
  EXPECT_FALSE(dialog->hint()->isVisibleTo(dialog));

  // A tap outside leaves it open.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // Sent straight to the dialog at a point near its corner, outside the card that holds the
  // controls.
  QCoreApplication::sendEvent(dialog, &press);
  EXPECT_FALSE(dialog->isClosed());

  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->attachButton()));
  EXPECT_EQ(closedWith_, std::optional<std::optional<bool>>(true));
  // Closing and deletion are separate steps, and the temporary file is promised gone only with the
  // deletion.
  ASSERT_TRUE(waitUntil([&] { return !dialog_; }));
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RecordAudioPreviewDialogTest, PlayStartsAgainFromTheBeginningAfterTheEndOrNearIt) {
  RecordAudioPreviewDialog* dialog = open();
  ASSERT_TRUE(waitUntil([&] { return dialog->ready(); }));
  test::FakeAudioPlayer& player = *players_.last;
  player.reportDuration(2000);
  player.reportPosition(500);
  // Times are cut to whole seconds, so 500 ms still reads 00:00.
  EXPECT_EQ(dialog->timeLabel()->text(), QStringLiteral("00:00 / 00:02"));
  EXPECT_FALSE(dialog->progressBar()->isHidden());
  // The bar counts in thousandths: 500 of 2000 ms gives 250.
  EXPECT_EQ(dialog->progressBar()->value(), 250);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->playButton()));
  // Starting from the middle carries on from there without a seek.
  EXPECT_TRUE(player.seeks.isEmpty());
  EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("Playing"));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->playButton()));
  EXPECT_EQ(player.state(), AudioPlayerState::paused);

  // Only 100 ms before the end, which counts as finished, so the next press goes back to the
  // start.
  player.reportPosition(1900);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->playButton()));
  EXPECT_EQ(player.seeks, QList<qint64>{0});
  player.report(AudioPlayerState::completed);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->playButton()));
  // One seek from the press near the end and one from the press after completion.
  EXPECT_EQ(player.seeks, (QList<qint64>{0, 0}));
}

TEST_F(RecordAudioPreviewDialogTest, ASourceThePlayerRefusesLeavesAttachAndSaveWorking) {
  const struct {
    const char* what;
    std::optional<QString> fileError;
    std::optional<QString> urlError;
    bool ready;
    // How many sources the player was offered: a second one, the file URL, is tried only after the
    // DarwinAudioError cases, while the other errors give up at once.
    int sources;
  } cases[] = {
      {"undecodable file", QStringLiteral("FormatError"), std::nullopt, false, 1},
      {"missing resource", QStringLiteral("ResourceError"), std::nullopt, false, 1},
      {"file refused, file URL taken", QStringLiteral("DarwinAudioError"), std::nullopt, true, 2},
      {"both refused", QStringLiteral("DarwinAudioError"), QStringLiteral("DarwinAudioError"), false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before opening, since the dialog offers its source to the player as part of opening.
    players_.fileError = c.fileError;
    players_.urlError = c.urlError;
    RecordAudioPreviewDialog* dialog = open();
    test_support::drainEvents();
    EXPECT_EQ(dialog->ready(), c.ready);
    ASSERT_EQ(players_.last->sources.size(), c.sources);
    if (c.sources == 2) {
      // The second try names the same temporary file, this time as a URL.
      EXPECT_EQ(players_.last->sources[1].where, QStringLiteral("file://") + *dialog->previewPath());
    }
    EXPECT_EQ(dialog->playButton()->isEnabled(), c.ready);
    EXPECT_EQ(dialog->hint()->isVisibleTo(dialog), !c.ready);
    if (!c.ready) {
      EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("Preview can't play on this device"));
      // Pressed where it stands: a disabled button takes the press and does nothing.
      test_support::clickThroughWindow(dialog->playButton());
      EXPECT_EQ(players_.last->resumes, 0);
    }
    EXPECT_TRUE(dialog->saveCopyButton()->isEnabled());
    EXPECT_TRUE(dialog->attachButton()->isEnabled());
    // Each pass closes its dialog, which also shows that declining works whether or not the sound
    // could be played.
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->notNowButton()));
    EXPECT_EQ(closedWith_, std::optional<std::optional<bool>>(false));
    // The dialog must be gone before the next pass opens another and points dialog_ at it.
    ASSERT_TRUE(waitUntil([&] { return !dialog_; }));
  }
}

TEST_F(RecordAudioPreviewDialogTest, SaveCopyGoesOutWithoutTheExtensionAndSaysWhereInTheCurrentLanguage) {
  RecordAudioPreviewDialog* dialog = open();
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->saveCopyButton()));
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  ASSERT_EQ(share_.shared.size(), 1);
  // Only the subject loses its extension; the shared file keeps it.
  EXPECT_EQ(share_.shared.front().subject, QStringLiteral("audio_1700"));
  EXPECT_EQ(QFileInfo(share_.shared.front().path).fileName(), QStringLiteral("audio_1700.wav"));
  EXPECT_EQ(share_.shared.front().mimeType, QStringLiteral("audio/wav"));
  EXPECT_EQ(snacks_.texts.front(), QStringLiteral("Saved to ") + isolatedText(QStringLiteral("/home/merchant/audio_1700.wav")));
  // Goes before its window does, as the window is replaced next to change the language.
  delete dialog_.data();

  screen_.reset();
  screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::ar);
  snacks_.texts.clear();
  share_.fail = true;
  // A name without an extension has nothing to cut, so the subject stays as it is.
  dialog = open(QStringLiteral("voice"));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->saveCopyButton()));
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  // The list still holds the first save, so the newest entry is the one to read.
  EXPECT_EQ(share_.shared.back().subject, QStringLiteral("voice"));
  EXPECT_TRUE(snacks_.texts.front().startsWith(QStringLiteral("تعذّر الحفظ: "))) << snacks_.texts.front().toStdString();
  // The buttons come up in Arabic too, and attaching is still offered after the failed save.
  EXPECT_EQ(dialog->attachButton()->text(), QStringLiteral("إرفاق"));
}

TEST_F(RecordAudioPreviewDialogTest, LooksReadyAndUnavailableInArabicAndEnglish) {
  const struct {
    AppLocale locale;
    int width;
    const char* name;
  } looks[] = {{AppLocale::ar, 420, "ar_420"}, {AppLocale::en, 1400, "en_1400"}};
  for (const auto& look : looks) {
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(look.locale, QSize(look.width, 760));
    for (const bool refused : {false, true}) {
      // Cleared again for the ready picture, because the fake players outlive each dialog.
      players_.fileError = refused ? std::optional<QString>(QStringLiteral("FormatError")) : std::nullopt;
      open();
      test_support::drainEvents();
      if (!refused) {
        players_.last->reportDuration(3000);
        // Puts the bar at 1200 / 3000, or 400 thousandths, so the picture shows it partly filled.
        players_.last->reportPosition(1200);
      }
      // Lets the reported times reach the labels and the layout before the picture is taken.
      test_support::drainEvents();
      test_support::keepScreenshot(screen_->window.grab().toImage(),
                                   QStringLiteral("record_audio_preview_") + (refused ? "unavailable_" : "ready_") +
                                       look.name);
      // The next dialog opens on the same window, so this one must not be left in its picture.
      delete dialog_.data();
    }
  }
}

}  // namespace
}  // namespace ravureda
