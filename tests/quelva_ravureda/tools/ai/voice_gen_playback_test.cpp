/*
 * Checks playback at three levels: plain text helpers, row order and progress rules worked out
 * from a hand-built state, and a live bloc driven through a fake audio player. In the live tests
 * an event goes in through add, the bloc is left to finish, and then its state is compared
 * together with the sources, seeks and stops the fake recorded. Reports travel the other way: the
 * test makes the fake report a position, length, state or failure and reads what the bloc made of
 * it. The fake is created by the bloc through the factory, so it can be used only once the bloc
 * exists.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_bloc.h"

#include "modules/media/media_module.h"
#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"
#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
namespace ev = voice_gen_event;
using test_support::waitUntil;

TEST(VoiceGenPlaybackFormat, PositionsAreMinutesAndSecondsWithoutWrappingTheMinutes) {
  EXPECT_EQ(voiceGenFormatPosition(0ms), "00:00");
  EXPECT_EQ(voiceGenFormatPosition(65s), "01:05");
  // 65999 ms holds 65 whole seconds; the rest is dropped, not rounded up to 01:06.
  EXPECT_EQ(voiceGenFormatPosition(65999ms), "01:05");
  // 3725 = 62 x 60 + 5. There is no hours field, so the minutes run past 59.
  EXPECT_EQ(voiceGenFormatPosition(3725s), "62:05");
}

TEST(VoiceGenPlaybackFormat, FileNamesKeepAsciiLettersDigitsAndBlanksOfTheFirstThirtyCharacters) {
  struct Case {
    const char* text;
    const char* name;
  };
  // A text with nothing usable left falls back to a fixed prefix and the number passed in, so the
  // name is not empty. Underscores and hyphens are kept as well, and blanks at both ends go: the
  // last case loses its brackets and its outer blanks.
  const QList<Case> cases = {
      {"Hello, world!", "Hello world"},
      {"تخفيضات كبيرة", "quelva_voice_1700000000000"},
      {"   ", "quelva_voice_1700000000000"},
      // Cut at 30 first: ",,,,,,,,,,,,,,,,,,,,,,,,,,,,ab" keeps "ab" only.
      {",,,,,,,,,,,,,,,,,,,,,,,,,,,,abcdef", "ab"},
      {"  my_voice-2 (final)  ", "my_voice-2 final"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(voiceFileBaseName(QString::fromUtf8(c.text), 1700000000000), QString::fromUtf8(c.name));
  }
}

TEST(VoiceGenPlaybackFormat, AgesInEnglish) {
  // LocaleSettings is one shared instance, so the guard has to exist before the locale is changed.
  const test_support::KeptGlobalStates kept;
  (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  const quelva::DateTime now = quelva::DateTime::local(2026, 6, 1, 12, 0, 0);
  // Both times derive from one fixed moment, so the result does not depend on the clock. A
  // negative argument gives a time ahead of now.
  const auto ago = [&](qint64 seconds) {
    return voiceGenFormatTimeAgo(now.addMicroseconds(-seconds * 1'000'000), now,
                                 LocaleSettings::instance().currentTranslations());
  };
  constexpr qint64 minute = 60, hour = 3600, day = 86400;
  EXPECT_EQ(ago(59), "now");
  EXPECT_EQ(ago(minute), "1m");
  EXPECT_EQ(ago(59 * minute), "59m");
  EXPECT_EQ(ago(hour), "1h");
  EXPECT_EQ(ago(23 * hour), "23h");
  EXPECT_EQ(ago(day), "1d");
  EXPECT_EQ(ago(6 * day), "6d");
  EXPECT_EQ(ago(7 * day), "1w");
  // 29 / 7 gives 4 whole weeks; one day later the months take over with 30 / 30 = 1.
  EXPECT_EQ(ago(29 * day), "4w");
  EXPECT_EQ(ago(30 * day), "1mo");
  // 365 / 30 gives 12 whole months; no year unit replaces them at this age.
  EXPECT_EQ(ago(365 * day), "12mo");
  // A time three hours ahead reads as "now" instead of as a negative age.
  EXPECT_EQ(ago(-3 * hour), "now");
}

TEST(VoiceGenPlaybackList, ActiveTasksComeFirstNewestFirstThenTheEntriesNewestFirst) {
  VoiceGenState state;
  state.tasks = {{QStringLiteral("1"), VoiceGenerationTaskStatus::sending, QStringLiteral("first")},
                 {QStringLiteral("2"), VoiceGenerationTaskStatus::failed, QStringLiteral("failed")},
                 {QStringLiteral("3"), VoiceGenerationTaskStatus::sending, QStringLiteral("later")}};
  for (int i = 0; i < 3; ++i) {
    AiVoiceHistoryEntry entry;
    entry.audioUrl = QStringLiteral("https://cdn/%1.wav").arg(i);
    state.history.append(entry);
  }
  const QList<VoiceGenListRow> rows = voiceGenListRows(state);
  // Two sending tasks and three entries; the failed task gets no row. This is an assert because
  // the lines below index into the list.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows.at(0).task->text, "later");
  EXPECT_EQ(rows.at(1).task->text, "first");
  // The history is appended oldest first, so the rows walk it backwards and the entry added last
  // follows the tasks directly.
  EXPECT_EQ(rows.at(2).entry->audioUrl, "https://cdn/2.wav");
  EXPECT_EQ(rows.at(4).entry->audioUrl, "https://cdn/0.wav");
}

TEST(VoiceGenPlaybackList, OnlyTheCurrentRowWithAKnownLengthShowsItsProgress) {
  VoiceGenState state;
  const QString a = QStringLiteral("https://cdn/a.wav");
  const QString b = QStringLiteral("https://cdn/b.wav");
  state.currentAudioUrl = a;
  state.playerState = AudioPlayerState::playing;
  EXPECT_FALSE(state.showsProgress(a));  // no length yet
  // Zero counts as no length: progress needs a duration above zero, not merely one that is set.
  state.durationMs = 0;
  EXPECT_FALSE(state.showsProgress(a));
  state.durationMs = 1000;
  EXPECT_TRUE(state.showsProgress(a));
  EXPECT_FALSE(state.showsProgress(b));
  state.playerState = AudioPlayerState::paused;
  EXPECT_TRUE(state.showsProgress(a));
  // A pause keeps the progress on show, a stop hides it even though the address and the length are
  // still set.
  state.playerState = AudioPlayerState::stopped;
  EXPECT_FALSE(state.showsProgress(a));
}

// Runs a bloc with only the player factory filled in, which is all that playback needs. players_
// is declared before bloc_, so the bloc is destroyed first, while the fakes it plays through still
// exist.
class VoiceGenPlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VoiceGenServices services;
    services.players = players_.factory();
    bloc_ = std::make_unique<VoiceGenBloc>(std::move(services), VoiceGenStart{});
  }
  test::FakeAudioPlayer& player() { return *players_.last; }
  const VoiceGenState& state() const { return bloc_->state(); }
  // Stands for a press on a row. The same event starts, pauses or resumes, depending on the state
  // it meets.
  void play(const QString& url) {
    bloc_->add(ev::PlayAudio{url});
    settle();
  }
  // Waits for the bloc to finish and then runs queued events, so the state can be read right
  // after. A failed ASSERT in here leaves only this helper: the test is marked failed but goes on.
  void settle() { ASSERT_TRUE(waitUntil([&] { return !bloc_->isBusy(); })); test_support::drainEvents(); }

  test::FakeAudioPlayers players_;
  std::unique_ptr<VoiceGenBloc> bloc_;
  const QString a_ = QStringLiteral("https://cdn.example/a.wav");
  const QString b_ = QStringLiteral("https://cdn.example/b.wav");
};

TEST_F(VoiceGenPlaybackTest, APressOnThePlayingOnePausesItAndAnotherResumesWhereItWas) {
  EXPECT_EQ(players_.made, 1);
  play(a_);
  EXPECT_EQ(state().currentAudioUrl, a_);
  EXPECT_TRUE(state().isPlaying(a_));
  EXPECT_FALSE(state().isBuffering);
  // The report reaches the state before the call returns, so no settle is needed.
  player().reportPosition(1500);
  EXPECT_EQ(state().positionMs, 1500);
  play(a_);
  EXPECT_TRUE(state().isPaused(a_));
  // Counted after the pause: resuming may neither load the source again nor seek, or the position
  // of 1500 would be lost.
  const int sources = int(player().sources.size());
  const int seeks = int(player().seeks.size());
  play(a_);
  EXPECT_TRUE(state().isPlaying(a_));
  EXPECT_EQ(player().sources.size(), sources);
  EXPECT_EQ(player().seeks.size(), seeks);
  EXPECT_EQ(state().positionMs, 1500);
}

TEST_F(VoiceGenPlaybackTest, AfterTheEndItPlaysFromTheStartAndAnotherRowTakesOver) {
  play(a_);
  player().reportPosition(900);
  // Completion is shown as stopped at position 0, the same state a row has before it plays.
  player().report(AudioPlayerState::completed);
  EXPECT_EQ(state().playerState, AudioPlayerState::stopped);
  EXPECT_EQ(state().positionMs, 0);
  // A report the back end queued before the end arrives after it.
  player().reportPosition(980);
  EXPECT_EQ(state().positionMs, 0);
  // Emptied so that the comparison below sees only the seek made by the replay, which has to go
  // back to 0 explicitly.
  player().seeks.clear();
  play(a_);
  EXPECT_EQ(player().seeks, QList<qint64>{0});
  EXPECT_TRUE(state().isPlaying(a_));
  // Playing again reopens the way for position reports; the 980 above was dropped because the
  // audio had ended.
  player().reportPosition(300);
  EXPECT_EQ(state().positionMs, 300);

  play(b_);
  EXPECT_EQ(state().currentAudioUrl, b_);
  EXPECT_TRUE(state().isPlaying(b_));
  EXPECT_FALSE(state().isPlaying(a_));
  EXPECT_EQ(player().sources.last().where, b_);
  EXPECT_GE(player().stops, 2);
}

TEST_F(VoiceGenPlaybackTest, ASeededLengthOfZeroIsIgnoredAndAStreamedOneIsTaken) {
  // Reported before a row is current, so it must not end up as the length of the audio played
  // next.
  player().reportDuration(0);
  play(a_);
  EXPECT_FALSE(state().durationMs.has_value());
  player().reportDuration(0);
  // With a current source the zero is stored as reported; showsProgress is what keeps such a row
  // from showing progress.
  EXPECT_EQ(state().durationMs, 0);
  player().reportDuration(4200);
  EXPECT_EQ(state().durationMs, 4200);
  bloc_->add(ev::SeekAudio{2100});
  settle();
  EXPECT_EQ(player().seeks.last(), 2100);
  // The state follows the seek by itself, without a position report from the player.
  EXPECT_EQ(state().positionMs, 2100);
}

TEST_F(VoiceGenPlaybackTest, QuickPressesOnTwoRowsEndWithThePlayerAndTheCurrentAddressAgreeing) {
  // Both presses are queued before the bloc gets to settle, so the second can arrive while the
  // first is still being handled. State and player must both end on the second address.
  bloc_->add(ev::PlayAudio{a_});
  bloc_->add(ev::PlayAudio{b_});
  settle();
  EXPECT_EQ(state().currentAudioUrl, b_);
  EXPECT_EQ(player().sources.last().where, b_);
  EXPECT_TRUE(state().isPlaying(b_));
}

TEST_F(VoiceGenPlaybackTest, ASourceThatCannotBeReadSaysSoAndNothingStaysLoading) {
  play(a_);
  player().urlError = QStringLiteral("ResourceError");
  play(b_);
  EXPECT_FALSE(state().isBuffering);
  // The refused address does not become the current one; the state still names the source loaded
  // before it.
  EXPECT_EQ(state().currentAudioUrl, a_);
  EXPECT_EQ(state().notice.text, VoiceGenNotice::Text::playback);
  EXPECT_EQ(state().notice.detail, "source refused");
  // A loaded source that breaks off while playing.
  player().urlError.reset();
  play(b_);
  // The message becomes the detail of the notice, while the code decides its text, as the missing
  // sound output below shows.
  player().reportFailure(QStringLiteral("NetworkError"), QStringLiteral("stream ended"));
  EXPECT_EQ(state().notice.detail, "stream ended");
  EXPECT_FALSE(state().isBuffering);

  // A machine without a sound output: said in the merchant's words.
  player().reportFailure(QString::fromLatin1(quelva_modules::kNoAudioOutputCode), QStringLiteral("no output"));
  EXPECT_EQ(state().notice.text, VoiceGenNotice::Text::noSound);
  EXPECT_FALSE(state().isBuffering);
}

}  // namespace
}  // namespace ravureda
