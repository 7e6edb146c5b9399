/*
 * Runs the actions of a voice row from end to end: the view talks to a fake platform server, while
 * sharing, clipboard and browser are replaced by recorders. A test opens the view, generates a
 * voice-over to get an address, runs one action on it, and then compares the recorded calls, the
 * snack text and the blocking loader. The view must be opened before anything is generated, since
 * generating goes through its bloc. Services and recorders belong to the fixture and not to the
 * view, so a test may open a second view with other settings over the same ones.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_view.h"

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/unwritable_folder.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QListView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
namespace ev = voice_gen_event;
using test_support::waitUntil;
using common_views_test::shownSnackText;

// The share step: keeps what it was handed and the bytes of the file then.
class VoiceShareRecorder final : public FileShareService {
 public:
  // Reads the file during the call, so the test compares what was on disk at the hand-over
  // whatever happens to the copy later. A file that cannot be opened leaves the bytes empty.
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    QFile read(file.path);
    bytes = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    shared.append(file);
    std::optional<QString> result;
    // A cancelled share is recorded too but returns no path; the missing path is how the caller
    // tells it from a written file.
    if (!cancel) result = QStringLiteral("/home/merchant/") + QFileInfo(file.path).fileName();
    co_return result;
  }
  void openContainingFolder(const QString&) override {}
  QList<SharedFile> shared;
  QByteArray bytes;
  bool cancel = false;
};

// Keeps the text in memory, so the tests neither read nor change the system's clipboard.
class VoiceClipboard final : public ClipboardService {
 public:
  void setText(const QString& value) override { text_ = value; }
  [[nodiscard]] QString text() const override { return text_; }

 private:
  QString text_;
};

// Records an address before answering, so the list counts attempts, including those refused when
// accept is false.
class VoiceLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened.append(url);
    return accept;
  }
  QList<QUrl> opened;
  bool accept = true;
};

class VoiceGenRowActionsTest : public test_support::FakePlatformTest {
 protected:
  // Each object is built on the one before it: the actions use the client, and the history uses
  // the actions and the preferences. Only this client carries the bearer header.
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    preferences_ = std::make_unique<PreferencesStore>(folder_.filePath(QStringLiteral("prefs.ini")));
    history_ = std::make_unique<VoiceOverHistory>(*actions_, preferences_.get());
  }
  // Takes things down in the reverse order of use: the view holds a plain pointer to the history,
  // the history works through the actions, and the actions hold a reference to the client. Another
  // order would leave a live object pointing at a destroyed one.
  void TearDown() override {
    screen_.reset();
    history_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  // Replaces any open window with a fresh view. The old window goes first and takes its view with
  // it, so pointers from an earlier call, such as the list, must not be used afterwards. The
  // default limit is 100 x 2^20 = 104857600 bytes.
  VoiceGenView* open(QSize size = QSize(1000, 800), AppLocale locale = AppLocale::en, qint64 maxBytes = 100LL << 20) {
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    auto* column = new QVBoxLayout(&screen_->window);
    column->setContentsMargins(0, 0, 0, 0);
    VoiceGenViewServices services;
    // The values are matched to the fields by position. The audio is fetched with plain_, which
    // has no bearer header, and not with the client the actions use.
    services.studio = {history_.get(), players_.factory(), &plain_, maxBytes};
    services.studio.shareFolder = shareFolder_;
    services.share = &share_;
    services.clipboard = &clipboard_;
    services.launcher = &launcher_;
    view_ = new VoiceGenView(std::move(services), {});
    // Adding the view to the layout makes the window its parent, so the window deletes it and
    // view_ stays a non-owning pointer.
    column->addWidget(view_);
    test_support::drainEvents();
    return view_;
  }
  // A voice-over made through the double; its address.
  QString generate(const QString& script = QStringLiteral("Hello, world!")) {
    view_->bloc().add(ev::SetScript{script});
    view_->bloc().add(ev::Generate{});
    // Both conditions are needed: the event queue must be empty and the generation itself over.
    // The newest entry is the last of the history; if nothing was made, the address comes back
    // empty.
    EXPECT_TRUE(waitUntil([&] { return !view_->bloc().isBusy() && !view_->bloc().state().isGenerating; }));
    return view_->bloc().state().history.isEmpty() ? QString() : view_->bloc().state().history.last().audioUrl;
  }
  // Polls, because a snack can appear after the action has returned. On a timeout the failure
  // prints the text that was on show instead.
  void expectSnack(const QString& text) { EXPECT_TRUE(waitUntil([&] { return shownSnackText() == text; })) << shownSnackText().toStdString(); }

  // Declared before its users, so the directory is removed after preferences_, whose file lies in
  // it, has been destroyed.
  QTemporaryDir folder_;
  // Where the copies handed over are written; empty: the system's.
  QString shareFolder_;
  std::unique_ptr<quelva::HttpClient> client_;
  quelva::HttpClient plain_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<PreferencesStore> preferences_;
  std::unique_ptr<VoiceOverHistory> history_;
  test::FakeAudioPlayers players_;
  VoiceShareRecorder share_;
  VoiceClipboard clipboard_;
  VoiceLauncher launcher_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  VoiceGenView* view_ = nullptr;
};

TEST_F(VoiceGenRowActionsTest, SaveWritesTheExactBytesUnderTheScriptsNameAndTheLoaderCloses) {
  open();
  const QString url = generate();
  ASSERT_FALSE(url.isEmpty());
  // Fetched apart from the view, as the reference the saved bytes are compared with.
  const QByteArray served = test_support::runTask(plain_.get(url)).body();
  (void)test_support::runTask(view_->downloadAudio(url, QStringLiteral("Hello, world!")));
  ASSERT_EQ(share_.shared.size(), 1);
  // The comma and the exclamation mark are dropped from the script to form the file name.
  EXPECT_EQ(QFileInfo(share_.shared.first().path).fileName(), "Hello world.wav");
  EXPECT_EQ(share_.shared.first().mimeType, "audio/wav");
  EXPECT_EQ(share_.bytes, served);
  expectSnack(QStringLiteral("✅ Saved"));
  EXPECT_EQ(view_->blockingLoader(), nullptr);
  // The request went without the platform's token.
  const auto fetched = server().lastRequest("GET", QUrl(url).path());
  // An assert, because the next line dereferences the request.
  ASSERT_TRUE(fetched);
  EXPECT_FALSE(fetched->hasHeader("Authorization"));
}

TEST_F(VoiceGenRowActionsTest, ShareSaysSoOnlyWhenAFileWasWrittenAndAnEmptyBodySharesTheAddress) {
  open();
  const QString url = generate();
  share_.cancel = true;
  // Emptied first: a snack left from generating would spoil the check that a cancelled share shows
  // none.
  SnackBarQueue::instance().clear();
  (void)test_support::runTask(view_->shareAudio(url, QStringLiteral("Promo")));
  ASSERT_EQ(share_.shared.size(), 1);
  EXPECT_EQ(share_.shared.first().subject, url);
  // Runs queued events before looking, so a snack that was merely late would still be caught.
  test_support::drainEvents();
  EXPECT_TRUE(shownSnackText().isEmpty());
  EXPECT_EQ(view_->blockingLoader(), nullptr);

  share_.cancel = false;
  (void)test_support::runTask(view_->shareAudio(url, QStringLiteral("Promo")));
  expectSnack(QStringLiteral("Shared successfully"));

  // A successful reply without content leaves nothing to write, so the address goes to the
  // clipboard. The recorder stays at 2: the cancelled share and the completed one.
  server().overrideRoute("GET", QUrl(url).path(), fake_platform::Override::reply(200, QByteArray()));
  (void)test_support::runTask(view_->shareAudio(url, QStringLiteral("Promo")));
  EXPECT_EQ(clipboard_.text(), url);
  EXPECT_EQ(share_.shared.size(), 2);
}

TEST_F(VoiceGenRowActionsTest, AMissingOrTooLargeAudioCannotBeLoaded) {
  open();
  const QString url = generate();
  // The reply has a body, so it is the status that must turn it down and not a lack of bytes.
  server().overrideRoute("GET", QUrl(url).path(), fake_platform::Override::reply(404, QByteArray("missing")));
  (void)test_support::runTask(view_->downloadAudio(url, QStringLiteral("x")));
  expectSnack(QStringLiteral("Failed to load audio"));
  (void)test_support::runTask(view_->shareAudio(url, QStringLiteral("x")));
  EXPECT_TRUE(share_.shared.isEmpty());
  EXPECT_EQ(view_->blockingLoader(), nullptr);
  // Restores the normal reply, so that the size limit is the only reason left for the next
  // failure.
  server().clearOverrides();

  // A limit below the served tone's size.
  open(QSize(1000, 800), AppLocale::en, 1000);
  (void)test_support::runTask(view_->downloadAudio(url, QStringLiteral("x")));
  EXPECT_TRUE(share_.shared.isEmpty());
  EXPECT_EQ(view_->blockingLoader(), nullptr);
}

// A copy that cannot be written is neither saved nor shared, and says so.
TEST_F(VoiceGenRowActionsTest, ACopyThatCannotBeWrittenIsToldAndNothingIsHandedOver) {
  // Has to be set before the view is opened, since open passes the folder on with the services.
  shareFolder_ = test_support::unwritableFolder(folder_.path());
  open();
  const QString url = generate();
  ASSERT_FALSE(url.isEmpty());
  (void)test_support::runTask(view_->downloadAudio(url, QStringLiteral("Hello")));
  expectSnack(QStringLiteral("Failed to load audio"));
  EXPECT_EQ(view_->blockingLoader(), nullptr);
  // Saving and sharing fail with the same text. Without this the snack of the save would satisfy
  // the wait for that of the share.
  SnackBarQueue::instance().clear();
  (void)test_support::runTask(view_->shareAudio(url, QStringLiteral("Hello")));
  expectSnack(QStringLiteral("Failed to load audio"));
  EXPECT_TRUE(share_.shared.isEmpty());
  EXPECT_EQ(view_->blockingLoader(), nullptr);
}

TEST_F(VoiceGenRowActionsTest, OpenGoesToTheBrowserOnlyForWebAddresses) {
  open();
  (void)test_support::runTask(view_->launchAudioUrl(QStringLiteral("https://cdn.example/a.wav")));
  ASSERT_EQ(launcher_.opened.size(), 1);
  (void)test_support::runTask(view_->launchAudioUrl(QStringLiteral("file:///etc/passwd")));
  // Still one: the file address was turned down before it reached the launcher, which would have
  // accepted it.
  EXPECT_EQ(launcher_.opened.size(), 1);
  expectSnack(QStringLiteral("Could not launch URL"));
}

TEST_F(VoiceGenRowActionsTest, ACompletedVoiceOverStopsWhatPlaysAndATapPutsTheScriptBack) {
  open();
  const QString first = generate(QStringLiteral("First script"));
  view_->bloc().add(ev::PlayAudio{first});
  // The first one must really be playing, or finding the player stopped later would prove nothing.
  ASSERT_TRUE(waitUntil([&] { return view_->bloc().state().isPlaying(first); }));
  generate(QStringLiteral("Second script"));
  EXPECT_EQ(view_->bloc().state().playerState, AudioPlayerState::stopped);

  // A tap on the older row (the second of the list) selects it.
  QListView* list = view_->list();
  ASSERT_EQ(list->model()->rowCount(), 2);
  const QRect row = list->visualRect(list->model()->index(1, 0));
  // Clicks 8 pixels below the row's top edge and not at its middle height, where the painted
  // buttons lie and would take the press.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.top() + 8));
  ASSERT_TRUE(waitUntil([&] { return view_->bloc().state().selectedHistoryAudioUrl == first; }));
  EXPECT_EQ(view_->bloc().state().script, "First script");
  // Selecting a row restores its script without starting its audio.
  EXPECT_FALSE(view_->bloc().state().isPlaying(first));
}

// The painted buttons answer a tooltip request over them, as real buttons do.
TEST_F(VoiceGenRowActionsTest, TheRowButtonsTellWhatTheyDo) {
  open();
  const QString url = generate();
  QListView* list = view_->list();
  auto* delegate = qobject_cast<VoiceGenRowDelegate*>(list->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  // partAt works from this option, so it gets the font and the rectangle the row has in the list;
  // other values would move the parts away from where they are painted.
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.font = list->font();
  option.rect = list->visualRect(list->model()->index(0, 0));
  // The first point of every part along the row's middle line.
  std::map<VoiceGenRowDelegate::Part, QPoint> points;
  // Steps by single pixels, so a narrow part is not skipped. try_emplace leaves an existing key
  // alone, which keeps the leftmost point of each part.
  for (int x = option.rect.left(); x <= option.rect.right(); ++x) {
    const QPoint point(x, option.rect.center().y());
    points.try_emplace(delegate->partAt(option, point), point);
  }
  const auto tipAt = [&](VoiceGenRowDelegate::Part part) {
    const auto found = points.find(part);
    // A part that was not found gives a text no button has, so the comparison fails readably
    // instead of dereferencing the end of the map.
    if (found == points.end()) return QStringLiteral("<no such part>");
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, found->second, list->viewport()->mapToGlobal(found->second));
    // sendEvent delivers at once, so the tip can be read on the next line without waiting.
    QApplication::sendEvent(list->viewport(), &help);
    return QToolTip::text();
  };
  using Part = VoiceGenRowDelegate::Part;
  EXPECT_EQ(tipAt(Part::play), "Play");
  EXPECT_EQ(tipAt(Part::share), "Share");
  EXPECT_EQ(tipAt(Part::save), "Save");
  EXPECT_EQ(tipAt(Part::open), "Open URL");
  view_->bloc().add(ev::PlayAudio{url});
  ASSERT_TRUE(waitUntil([&] { return view_->bloc().state().isPlaying(url); }));
  // The same point as before now answers with the other action: the tip follows the player state.
  EXPECT_EQ(tipAt(Part::play), "Pause");
  QToolTip::hideText();
}

// Pictures (QUELVA_SCREENSHOT_DIR): the list with a playing row.
TEST_F(VoiceGenRowActionsTest, LooksOfAPlayingRowInArabicAndEnglish) {
  // Both reading directions, each at a narrow and a wide width; the name becomes the end of the
  // picture's name.
  const struct {
    AppLocale locale;
    int width;
    const char* name;
  } looks[] = {{AppLocale::ar, 480, "ar_480"}, {AppLocale::en, 480, "en_480"},
               {AppLocale::ar, 1400, "ar_1400"}, {AppLocale::en, 1400, "en_1400"}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    open(QSize(look.width, 760), look.locale);
    const QString url = generate(look.locale == AppLocale::ar ? QStringLiteral("عرض خاص على العطور هذا الأسبوع")
                                                              : QStringLiteral("A special offer on perfumes this week"));
    // A later voice-over goes above the first, so the picture shows an idle row next to the
    // playing one.
    generate(QStringLiteral("Free delivery to all 58 wilayas"));
    view_->bloc().add(ev::PlayAudio{url});
    ASSERT_TRUE(waitUntil([&] { return view_->bloc().state().isPlaying(url); }));
    // The length is needed for the row to show progress at all; 23 of 65 seconds puts it at about
    // 35 percent.
    players_.last->reportDuration(65000);
    players_.last->reportPosition(23000);
    // Lets the reports reach the widgets before the window is grabbed.
    test_support::drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("voice_gen_playing_") + look.name);
  }
}

}  // namespace
}  // namespace ravureda
