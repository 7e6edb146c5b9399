/*
 * Exercises the attachment strip: its add menu, label editing, chip signs and audio playback, with
 * a fake server for downloads and fake players for sound. The strip reports a changed list through
 * its callback, and the fixture records that list and hands it back with setAttachments(), as an
 * owner would. A remote clip is played from a downloaded copy where one can be made, and several
 * tests follow that copy until it is deleted. Picks, dialogs and downloads end through the event
 * loop, so their effects are waited for. The tables at the end cover default labels and the type
 * and file name derived from an audio address.
 */
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/widgets/ai_sudio_edit_label_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/global_state_guard.h"

#include <QAction>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

// A kind whose pick the test completes by hand.
class HeldAttachmentType final : public AttachmentType {
 public:
  explicit HeldAttachmentType(QString id = QStringLiteral("image"))
      : AttachmentType(std::move(id), LineIcon::image, QStringLiteral("Held")) {}
  // Suspends on the gate's signal until complete() has stored an answer. The condition is tested
  // again after every trigger, and a pick begun after complete() returns without waiting.
  QCoro::Task<AttachmentPick> onPick(QWidget*, AttachmentPickServices) const override {
    ++picks;
    while (!answer) co_await qCoro(gate.get(), &QAction::triggered);
    AttachmentPick result = *answer;
    co_return result;
  }
  // The answer is stored before the trigger, because the resumed pick looks at it straight away
  // and would otherwise go back to waiting.
  void complete(AttachmentPick pick) {
    answer = std::move(pick);
    gate->trigger();
  }
  std::unique_ptr<QAction> gate = std::make_unique<QAction>();
  std::optional<AttachmentPick> answer;
  mutable int picks = 0;
};

// The default label is an optional holding an empty string, not an absent one; pass std::nullopt
// for that.
quelva::Attachment stripImage(const QString& url, std::optional<QString> label = QString()) {
  return quelva::ImageAttachment{url, std::move(label), std::nullopt};
}
quelva::Attachment stripAudio(const QString& url) { return quelva::AudioAttachment{url, QString(), std::nullopt}; }

class AttachmentStripTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1000, 500));
  }
  void TearDown() override {
    // The strip goes before its parent window, while the folder with its copies still exists. If
    // the test has already deleted it, the QPointer is null and this does nothing.
    delete strip_.data();
    screen_.reset();
    FakePlatformTest::TearDown();
  }

  // A strip that takes every list it reports back, as its caller would.
  AttachmentStrip* makeStrip(AttachmentTypes types, QList<quelva::Attachment> list, bool showRecord = false,
                             qint64 maxDownload = 50LL * 1024 * 1024) {
    AttachmentStripOptions options;
    options.types = std::move(types);
    options.attachments = std::move(list);
    options.showRecordButton = showRecord;
    // The order matters to the tests: the list is recorded, then the test's hook runs while the
    // strip still has its old list, and only then is the new list set. The QPointer check covers a
    // strip that is already gone.
    options.onChanged = [this](QList<quelva::Attachment> next) {
      reported_.append(next);
      if (onReport_) onReport_(next);
      if (strip_) strip_->setAttachments(next);
    };
    AttachmentStripServices services;
    services.players = players_.factory();
    services.maxAudioDownloadBytes = maxDownload;
    services.audioCopyFolder = copies_.path();
    // Without this factory the strip gets no record slot. The button is made without a parent and
    // takes the size the strip asks for.
    if (showRecord)
      services.recordButton = [](AttachmentStrip&, int size) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("testRecordButton"));
        button->setFixedSize(size, size);
        return button;
      };
    strip_ = new AttachmentStrip(std::move(options), std::move(services), &screen_->window);
    // tap() aims at rectangles inside the chips, so the strip needs a real size, wide enough for
    // its chips, and has to be shown.
    strip_->setGeometry(0, 0, 1000, 60);
    strip_->show();
    return strip_;
  }

  [[nodiscard]] QString sampleClip() const { return hostUrl() + QStringLiteral("/storage/ai/audio/sample_clip.wav"); }
  [[nodiscard]] QString missingClip() const { return hostUrl() + QStringLiteral("/storage/ai/audio/gone.mp3"); }

  // The sign, label and remove cross of a chip are areas of one widget, not child buttons, so a
  // part is clicked through the centre of its rectangle.
  static void tap(AttachmentChip* chip, const QRect& where) {
    QTest::mouseClick(chip, Qt::LeftButton, {}, where.center());
  }

  // Starts `index`'s audio and waits until it is the one playing.
  void play(int index) {
    // The strip names what is playing by the attachment's value and not by its index, so the value
    // is what the wait below compares.
    const QString value = strip_->attachments().at(index).value();
    tap(strip_->chips().at(index), strip_->chips().at(index)->leadingRect());
    // On a timeout this leaves only play(); the calling test records the failure and carries on.
    ASSERT_TRUE(waitUntil([&] { return strip_->audio().playingValue == value; }));
  }

  AiSudioEditLabelDialog* openLabelDialog() {
    return common_views_test::waitForOpenOverlay<AiSudioEditLabelDialog>(screen_->window);
  }

  // Copies made for playback have names that start with `play_`, so an empty list means that none
  // was left behind.
  [[nodiscard]] QStringList playFiles() const {
    return QDir(copies_.path()).entryList({QStringLiteral("play_*")}, QDir::Files);
  }

  QTemporaryDir copies_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  test::FakeAudioPlayers players_;
  // Clears itself when a test deletes the strip, which the callback and TearDown() rely on.
  QPointer<AttachmentStrip> strip_;
  QList<QList<quelva::Attachment>> reported_;
  std::function<void(const QList<quelva::Attachment>&)> onReport_;
  testing_orders::SnackBarTexts snacks_;
};

TEST_F(AttachmentStripTest, MenuFollowsThePresetAndTheRecordSlotAndTheTypeMapKeepsTheLastKind) {
  AttachmentStrip* strip = makeStrip(AttachmentPresets::productAssistant(), {});
  EXPECT_TRUE(strip->chips().isEmpty());
  EXPECT_EQ(strip->recordSlot(), nullptr);
  EXPECT_EQ(strip->addButton()->toolTip(), QStringLiteral("Add attachment"));
  QStringList labels;
  for (const auto& type : strip->menuTypes()) labels.append(type->label());
  EXPECT_EQ(labels, (QStringList{"Image", "Audio (File)", "Audio (URL)", "Record", "URL", "Store", "Product"}));
  // Three kinds share "audio"; the last, the recording, stays.
  const auto map = strip->typeMap();
  // Seven menu entries give five keys, since the two audio kinds and the recording share one.
  EXPECT_EQ(map.size(), 5);
  EXPECT_EQ(map.value(QStringLiteral("audio"))->label(), QStringLiteral("Record"));
  // The add button opens and closes its menu.
  common_views_test::pressOnScreen(strip->addButton());
  EXPECT_TRUE(strip->addMenu()->isOpen());
  // Again where it stands: the open menu's barrier takes the press.
  test_support::clickThroughWindow(strip->addButton());
  EXPECT_FALSE(strip->addMenu()->isOpen());
  // makeStrip() only overwrites `strip_`, so the old strip has to be deleted here or it would stay
  // in the window beside the new one.
  delete strip;

  strip = makeStrip(AttachmentPresets::imageGen(), {}, true);
  labels.clear();
  for (const auto& type : strip->menuTypes()) labels.append(type->label());
  // With a record slot in the strip the menu has no "Record" entry, and the file kind is called
  // just "Audio".
  EXPECT_EQ(labels, (QStringList{"Image", "Audio", "Audio (URL)", "URL", "Store", "Product"}));
  ASSERT_NE(strip->recordSlot(), nullptr);
  EXPECT_EQ(strip->recordSlot()->objectName(), QStringLiteral("testRecordButton"));
  // Both positions are mapped to the strip's coordinates before comparing, so it does not matter
  // which widget is the parent of either button.
  EXPECT_LT(strip->addButton()->mapTo(strip, QPoint()).x(), strip->recordSlot()->mapTo(strip, QPoint()).x());
}

TEST_F(AttachmentStripTest, AddAppendsInPickOrderToTheListCurrentWhenThePickEnds) {
  auto held = std::make_shared<HeldAttachmentType>();
  AttachmentStrip* strip = makeStrip({held}, {stripImage("https://cdn/a.png")});
  // Returns while the pick is still suspended at the gate, which leaves room to change the list
  // before the pick ends.
  strip->add(held);
  // The caller changes its list while the picker is open.
  strip->setAttachments({stripImage("https://cdn/a.png"), stripImage("https://cdn/b.png")});
  // The two picks are added to the list as it stands now, a and b, which gives a, b, p1, p2. Had
  // the strip kept the list from the moment of add(), b would be lost.
  held->complete(QList<quelva::Attachment>{stripImage("https://cdn/p1.png"), stripImage("https://cdn/p2.png")});
  ASSERT_TRUE(waitUntil([&] { return !reported_.isEmpty(); }));
  // Two attachments from one pick make one report, not two.
  ASSERT_EQ(reported_.size(), 1);
  QStringList values;
  for (const auto& a : reported_.front()) values.append(a.value());
  EXPECT_EQ(values, (QStringList{"https://cdn/a.png", "https://cdn/b.png", "https://cdn/p1.png", "https://cdn/p2.png"}));
  EXPECT_EQ(strip->chips().size(), 4);

  // Nothing chosen: nothing reported.
  auto empty = std::make_shared<HeldAttachmentType>();
  strip->add(empty);
  empty->complete(std::nullopt);
  // There is no effect to wait for here, so the queued events are run to let the pick end before
  // checking that nothing was reported.
  test_support::drainEvents();
  EXPECT_EQ(reported_.size(), 1);
}

TEST_F(AttachmentStripTest, RelabelToEmptyFallsBackToTheDefaultAndCancelChangesNothing) {
  AttachmentStrip* strip = makeStrip(AttachmentPresets::imageGen(), {stripImage("https://cdn/a.png", "logo")});
  ASSERT_EQ(strip->chips().size(), 1);
  EXPECT_EQ(strip->chips().front()->label(), QStringLiteral("logo"));
  tap(strip->chips().front(), strip->chips().front()->labelRect());
  AiSudioEditLabelDialog* dialog = openLabelDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->field()->text(), QStringLiteral("logo"));
  common_views_test::pressOnScreen(dialog->cancelButton());
  test_support::drainEvents();
  EXPECT_TRUE(reported_.isEmpty());

  // Opens the same dialog by index that the tap on the label opened above.
  strip->editLabel(0);
  dialog = openLabelDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->field()->clear();
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return !reported_.isEmpty(); }));
  ASSERT_EQ(reported_.back().size(), 1);
  // Saving an empty text reports an empty label, not an absent one, and leaves the address as it
  // was. The chip then shows the default name of its kind, "Image".
  EXPECT_EQ(reported_.back().front().label(), std::optional<QString>(QString()));
  EXPECT_EQ(reported_.back().front().value(), QStringLiteral("https://cdn/a.png"));
  EXPECT_EQ(strip->chips().front()->label(), QStringLiteral("Image"));
}

TEST_F(AttachmentStripTest, LeadingElementsByKindAndAddress) {
  AttachmentStrip* strip = makeStrip(
      AttachmentPresets::imageGen(),
      {stripImage("pending://1735689600000000_0"), quelva::UrlAttachment{hostUrl() + "/about.html", QString(), {}},
       quelva::StoreAttachment{"sto_1", "Atlas", {}}, quelva::ProductAttachment{"prd_1", "Kaftan", {}},
       quelva::UrlAttachment{"mailto:a@b.c", QString(), {}}, stripAudio("voice.wav")});
  const auto chips = strip->chips();
  ASSERT_EQ(chips.size(), 6);
  // Only the http address has to be tried over the network before it turns out not to be a
  // picture, so its sign is waited for. The mailto: address is a URL attachment as well but gets
  // the link sign.
  ASSERT_TRUE(waitUntil([&] { return chips.at(1)->leading() == AttachmentChip::Leading::brokenPicture; }));
  EXPECT_EQ(chips.at(0)->leading(), AttachmentChip::Leading::brokenPicture);
  EXPECT_EQ(chips.at(2)->leading(), AttachmentChip::Leading::store);
  EXPECT_EQ(chips.at(3)->leading(), AttachmentChip::Leading::product);
  EXPECT_EQ(chips.at(4)->leading(), AttachmentChip::Leading::link);
  EXPECT_TRUE(chips.at(5)->isAudio());
  EXPECT_EQ(chips.at(5)->leading(), AttachmentChip::Leading::play);
  EXPECT_EQ(chips.at(2)->label(), QStringLiteral("Atlas"));
  // The URL attachment was given an empty label, so its chip shows the name of the kind, whereas
  // the store chip shows its own name.
  EXPECT_EQ(chips.at(1)->label(), QStringLiteral("Link"));
}

TEST_F(AttachmentStripTest, PlaysARemoteClipFromAFreshCopyPausesResumesAndKeepsTheLengthAfterTheEnd) {
  AttachmentStrip* strip = makeStrip(AttachmentPresets::voiceGen(), {stripAudio(sampleClip())});
  play(0);
  test::FakeAudioPlayer* player = players_.last;
  ASSERT_EQ(player, strip->player());
  ASSERT_EQ(player->sources.size(), 1);
  // The player gets the local copy and not the address, while the type still follows from the
  // address's .wav ending.
  EXPECT_EQ(player->sources.front().kind, test::FakeAudioPlayer::SourceKind::file);
  EXPECT_EQ(player->sources.front().mimeType, QStringLiteral("audio/wav"));
  const QString copy = player->sources.front().where;
  EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("play_")));
  EXPECT_TRUE(copy.endsWith(QStringLiteral(".wav")));
  QFile file(copy);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A WAV file begins with "RIFF", so this shows that the copy holds the clip and is not an empty
  // file or an error page.
  EXPECT_TRUE(file.readAll().startsWith("RIFF"));
  AttachmentChip* chip = strip->chips().front();
  EXPECT_EQ(chip->leading(), AttachmentChip::Leading::pause);

  player->reportDuration(2000);
  player->reportPosition(500);
  // 500 of 2000 ms is a quarter.
  EXPECT_DOUBLE_EQ(chip->progress(), 0.25);
  // Pause and resume keep the chip active, from the same place.
  tap(chip, chip->leadingRect());
  EXPECT_EQ(player->state(), AudioPlayerState::paused);
  EXPECT_EQ(strip->audio().playingValue, sampleClip());
  // The pause sign marks the active chip, even while its sound is paused; the play sign returns
  // only when the clip is no longer the current one.
  EXPECT_EQ(chip->leading(), AttachmentChip::Leading::pause);
  tap(chip, chip->leadingRect());
  EXPECT_EQ(player->state(), AudioPlayerState::playing);
  // Resuming continues in the same player without a seek, so the position is not touched.
  EXPECT_TRUE(player->seeks.isEmpty());

  player->report(AudioPlayerState::completed);
  // The end of the clip clears what is playing and the position, but the known length of 2000 ms
  // stays. Progress is then 0 again.
  EXPECT_FALSE(strip->audio().playingValue);
  EXPECT_EQ(strip->audio().positionMs, 0);
  EXPECT_EQ(strip->audio().durationMs, std::optional<qint64>(2000));
  EXPECT_EQ(chip->progress(), 0);
  EXPECT_EQ(chip->leading(), AttachmentChip::Leading::play);
}

TEST_F(AttachmentStripTest, APositionStreamErrorResetsAndShowsPlaybackError) {
  AttachmentStrip* strip = makeStrip(AttachmentPresets::voiceGen(), {stripAudio(sampleClip())});
  play(0);
  players_.last->reportFailure(QStringLiteral("NetworkError"), QStringLiteral("stream lost"));
  // The reset has already happened when the report returns, whereas the message is shown later and
  // has to be waited for.
  EXPECT_FALSE(strip->audio().playingValue);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_TRUE(snacks_.texts.back().startsWith(QStringLiteral("Playback error: "))) << snacks_.texts.back().toStdString();
}

TEST_F(AttachmentStripTest, AFailedStartResetsAndShowsPlaybackFailed) {
  players_.urlError = QStringLiteral("FormatError");
  AttachmentStrip* strip = makeStrip(AttachmentPresets::voiceGen(), {stripAudio("voice.ogg")});
  // play() cannot be used here: it waits for the clip to become the playing one, and a failed
  // start takes that back.
  tap(strip->chips().front(), strip->chips().front()->leadingRect());
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_TRUE(snacks_.texts.back().startsWith(QStringLiteral("Playback failed: ")));
  EXPECT_FALSE(strip->audio().playingValue);
  // Not an http(s) address: handed over as it is, without a type.
  ASSERT_EQ(players_.last->sources.size(), 1);
  EXPECT_EQ(players_.last->sources.front().kind, test::FakeAudioPlayer::SourceKind::url);
  EXPECT_EQ(players_.last->sources.front().where, QStringLiteral("voice.ogg"));
  EXPECT_EQ(players_.last->sources.front().mimeType, QString());
}

TEST_F(AttachmentStripTest, RemovingThePlayingChipStopsTheSoundBeforeTheListIsReported) {
  AttachmentStrip* strip =
      makeStrip(AttachmentPresets::voiceGen(), {stripImage("https://cdn/a.png"), stripAudio(sampleClip())});
  play(1);
  test::FakeAudioPlayer* player = players_.last;
  std::optional<AudioPlayerState> stateWhenReported;
  // Captures the player's state at the moment of the report. A check after the tap could not tell
  // whether the sound stopped before or after the list went out.
  onReport_ = [&](const QList<quelva::Attachment>&) { stateWhenReported = player->state(); };
  tap(strip->chips().at(1), strip->chips().at(1)->removeRect());
  // No wait is needed: the removal is reported within the click itself.
  ASSERT_TRUE(stateWhenReported);
  EXPECT_NE(*stateWhenReported, AudioPlayerState::playing);
  EXPECT_FALSE(strip->audio().playingValue);
  ASSERT_EQ(reported_.back().size(), 1);
  EXPECT_EQ(reported_.back().front().value(), QStringLiteral("https://cdn/a.png"));
}

TEST_F(AttachmentStripTest, CopiesOfRemoteAudioAreDeletedOnSwitchAndWhenTheStripGoes) {
  // The query makes a second address for the same clip. The name of a copy contains a hash of the
  // address, so the two copies get different files.
  AttachmentStrip* strip = makeStrip(AttachmentPresets::voiceGen(), {stripAudio(sampleClip()), stripAudio(sampleClip() + "?v=2")});
  play(0);
  const QString first = *strip->localAudioCopy();
  EXPECT_TRUE(QFile::exists(first));
  play(1);
  const QString second = *strip->localAudioCopy();
  EXPECT_NE(first, second);
  // Switching to the second clip deletes the copy of the first; the second copy stays until the
  // strip itself is deleted below.
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_TRUE(QFile::exists(second));
  delete strip;
  EXPECT_FALSE(QFile::exists(second));
  EXPECT_TRUE(playFiles().isEmpty());
}

TEST_F(AttachmentStripTest, AMissingOrTooLargeDownloadPlaysFromTheAddress) {
  AttachmentStrip* strip = makeStrip(AttachmentPresets::voiceGen(), {stripAudio(missingClip())});
  play(0);
  // One source in all: the failed download leads straight to the address, and the player is never
  // offered a file first.
  ASSERT_EQ(players_.last->sources.size(), 1);
  EXPECT_EQ(players_.last->sources.front().kind, test::FakeAudioPlayer::SourceKind::url);
  EXPECT_EQ(players_.last->sources.front().mimeType, QStringLiteral("audio/mpeg"));
  EXPECT_FALSE(strip->localAudioCopy());
  delete strip;

  // The sample clip is 1,644 bytes; a limit below it keeps no copy.
  strip = makeStrip(AttachmentPresets::voiceGen(), {stripAudio(sampleClip())}, false, 1000);
  play(0);
  ASSERT_EQ(players_.last->sources.size(), 1);
  // With a limit of 1000 bytes the 1,644-byte clip is refused as a copy but still plays, from its
  // address.
  EXPECT_EQ(players_.last->sources.front().kind, test::FakeAudioPlayer::SourceKind::url);
  EXPECT_EQ(players_.last->sources.front().where, sampleClip());
  EXPECT_FALSE(strip->localAudioCopy());
  // The refused download leaves no partial file in the folder either.
  EXPECT_TRUE(playFiles().isEmpty());
}

TEST_F(AttachmentStripTest, OfTwoQuickTapsTheLastWinsAndThePlayerAgrees) {
  // The first download is held back until after the second tap.
  server().overrideRoute("GET", QStringLiteral("/storage/ai/audio/sample_clip.wav"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(400), 1));
  AttachmentStrip* strip =
      makeStrip(AttachmentPresets::voiceGen(), {stripAudio(sampleClip()), stripAudio("voice-two.mp3")});
  // This clip has to be downloaded and its answer is held for 400 ms. The second value is not an
  // http address and needs no download, so it starts while the first is still on its way.
  tap(strip->chips().at(0), strip->chips().at(0)->leadingRect());
  tap(strip->chips().at(1), strip->chips().at(1)->leadingRect());
  // Until the first download has come back and its switch has given up.
  ASSERT_TRUE(waitUntil([&] { return strip->pendingAudioSwitches() == 0; }));
  // The copy it made is gone with it.
  EXPECT_TRUE(playFiles().isEmpty());
  // The clip now playing was never downloaded, so the strip has no copy to name.
  EXPECT_FALSE(strip->localAudioCopy());
  EXPECT_EQ(strip->audio().playingValue, std::optional<QString>(QStringLiteral("voice-two.mp3")));
  test::FakeAudioPlayer* player = players_.last;
  EXPECT_EQ(strip->player(), player);
  // The late first clip was never handed to the player; otherwise there would be two sources here.
  ASSERT_EQ(player->sources.size(), 1);
  EXPECT_EQ(player->sources.front().where, QStringLiteral("voice-two.mp3"));
  EXPECT_EQ(player->state(), AudioPlayerState::playing);
  EXPECT_EQ(strip->chips().at(0)->leading(), AttachmentChip::Leading::play);
  EXPECT_EQ(strip->chips().at(1)->leading(), AttachmentChip::Leading::pause);
}

// `name` becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
struct ChipLabelCase {
  const char* name;
  quelva::Attachment attachment;
  const char* expected;
};

class AttachmentChipLabelTable : public ::testing::TestWithParam<ChipLabelCase> {};

TEST_P(AttachmentChipLabelTable, LabelOrTheTypesDefaultName) {
  // The language is set before the label is asked for, because the default names expected in the
  // table are the Arabic ones.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  EXPECT_EQ(attachmentChipLabel(GetParam().attachment), QString::fromUtf8(GetParam().expected));
}

TEST(AttachmentChipLabel, TheTypesNameFollowsTheLanguage) {
  // The language belongs to one shared settings object, so a change made here would otherwise
  // reach the tests that run later.
  const test_support::KeptGlobalStates kept;
  // With an empty label only the default name is left to show, and the same attachment gives a
  // different one after each change of language: the name is looked up on each call, not stored.
  const quelva::Attachment store = quelva::StoreAttachment{"s", QString(), {}};
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  EXPECT_EQ(attachmentChipLabel(store), QStringLiteral("Store"));
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  EXPECT_EQ(attachmentChipLabel(store), QStringLiteral("Boutique"));
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  EXPECT_EQ(attachmentChipLabel(store), QStringLiteral("متجر"));
}

// Empty, blank and absent labels all give the default name, and tabs and line breaks count as
// blank. The test for blanks does not alter the label: " logo " is shown with its spaces.
INSTANTIATE_TEST_SUITE_P(
    Labels, AttachmentChipLabelTable,
    ::testing::Values(ChipLabelCase{"imageEmpty", quelva::ImageAttachment{"u", QString(), {}}, "صورة"},
                      ChipLabelCase{"imageBlank", quelva::ImageAttachment{"u", " \t", {}}, "صورة"},
                      ChipLabelCase{"imageNone", quelva::ImageAttachment{"u", std::nullopt, {}}, "صورة"},
                      ChipLabelCase{"imageShownAsItIs", quelva::ImageAttachment{"u", " logo ", {}}, " logo "},
                      ChipLabelCase{"audioEmpty", quelva::AudioAttachment{"u", QString(), {}}, "صوت"},
                      ChipLabelCase{"audioBlank", quelva::AudioAttachment{"u", "  ", {}}, "صوت"},
                      ChipLabelCase{"productEmpty", quelva::ProductAttachment{"p", QString(), {}}, "منتج"},
                      ChipLabelCase{"productBlank", quelva::ProductAttachment{"p", " ", {}}, "منتج"},
                      ChipLabelCase{"storeEmpty", quelva::StoreAttachment{"s", QString(), {}}, "متجر"},
                      ChipLabelCase{"storeBlank", quelva::StoreAttachment{"s", " ", {}}, "متجر"},
                      ChipLabelCase{"urlEmpty", quelva::UrlAttachment{"u", QString(), {}}, "رابط"},
                      ChipLabelCase{"urlBlank", quelva::UrlAttachment{"u", "\n", {}}, "رابط"}),
    [](const ::testing::TestParamInfo<ChipLabelCase>& info) { return std::string(info.param.name); });

// No `mime` means that the type stays unknown. No `extension` means that no copy path is made at
// all, which is the case for an address that is not remote.
struct AudioUrlCase {
  const char* name;
  const char* value;
  std::optional<const char*> mime;
  std::optional<const char*> extension;
};

class AudioAttachmentUrlTable : public ::testing::TestWithParam<AudioUrlCase> {};

TEST_P(AudioAttachmentUrlTable, MimeTypeAndCopyExtensionTestTheirEndingsInTheirOwnOrder) {
  const QString value = QString::fromUtf8(GetParam().value);
  const std::optional<QString> mime = audioAttachmentMimeType(value);
  EXPECT_EQ(mime, GetParam().mime ? std::optional(QString::fromUtf8(*GetParam().mime)) : std::nullopt);
  const std::optional<QString> path = audioAttachmentLocalPath(value, 1735689600123, QStringLiteral("/tmp"));
  if (!GetParam().extension) {
    EXPECT_FALSE(path);
    return;
  }
  ASSERT_TRUE(path);
  // The expected name is put together from the number passed in, the hash of the whole address and
  // the extension, so it changes with either the number or the address.
  EXPECT_EQ(*path, QStringLiteral("/tmp/play_1735689600123_%1.%2").arg(qHash(value)).arg(QString::fromUtf8(*GetParam().extension)));
}

// For `a.wav.mp3` the type search finds .wav first, though it is not at the end, and gives
// audio/wav, while the copy gets mp3. Upper case in the scheme or the ending makes no difference.
// An unknown ending such as .ogg has no type but still gets a copy, with the extension "audio"; a
// local path has a type but no copy.
INSTANTIATE_TEST_SUITE_P(
    Urls, AudioAttachmentUrlTable,
    ::testing::Values(AudioUrlCase{"wavBeforeMp3ForTheType", "https://cdn/a.wav.mp3", "audio/wav", "mp3"},
                      AudioUrlCase{"m4a", "HTTPS://cdn/VOICE.M4A", "audio/mp4", "m4a"},
                      AudioUrlCase{"wav", "http://cdn/a.wav", "audio/wav", "wav"},
                      AudioUrlCase{"unknownEnding", "https://cdn/a.ogg", std::nullopt, "audio"},
                      AudioUrlCase{"notRemote", "/storage/a.mp3", "audio/mpeg", std::nullopt}),
    [](const ::testing::TestParamInfo<AudioUrlCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
