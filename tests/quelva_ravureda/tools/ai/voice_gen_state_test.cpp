/*
 * Pins the plain functions behind the voice generator: progress and labels, the voice table, the
 * stored history with its journal, and the geometry of the sound wave. They are called directly
 * with fixed input, without a bloc, a server or a window. The history tests follow the data full
 * circle: an entry becomes JSON, a list text becomes a stored history, journal lines are folded
 * into it, and the written text is parsed again. The samples host is shared by the whole process,
 * so the test that changes it sets it again at its end.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"

#include "quelva_ravureda/src/tools/ai/voice_gen_view.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

TEST(VoiceGenProgress, GrowsBy2375ThousandthsASecondUpTo95Hundredths) {
  struct Case {
    std::chrono::milliseconds elapsed;
    double progress;
  };
  // Only whole seconds count, so 1999 ms gives the same as 1 s. 40 x 0.02375 reaches 0.95 exactly;
  // 120 s would give 2.85 and is held at that limit.
  for (const Case& c : QList<Case>{{0ms, 0}, {1s, 0.02375}, {1999ms, 0.02375}, {20s, 0.475}, {40s, 0.95}, {120s, 0.95}}) {
    SCOPED_TRACE(c.elapsed.count());
    EXPECT_DOUBLE_EQ(voiceGenProgressPercentage(c.elapsed), c.progress);
  }
}

TEST(VoiceGenProgress, ElapsedTimeIsWrittenInSecondsThenMinutesAndSeconds) {
  struct Case {
    std::chrono::milliseconds elapsed;
    const char* text;
  };
  // Fractions are dropped, so 59999 ms stays below the minute. 750 = 12 x 60 + 30, and a full
  // minute still shows its "0s".
  for (const Case& c : QList<Case>{{7s, "7s"}, {59999ms, "59s"}, {65s, "1m 5s"}, {750s, "12m 30s"}, {120s, "2m 0s"}}) {
    EXPECT_EQ(voiceGenFormatDuration(c.elapsed), c.text);
  }
}

TEST(VoiceGenLabels, FiftyCharactersStayWholeLongerOnesAreCutABlankOneIsVoice) {
  const QString fifty(50, u'a');
  EXPECT_EQ(voiceGenShortLabel(fifty), fifty);
  // Blanks at both ends go before the length is measured: 55 characters become 51, one too many,
  // so 50 are kept and three dots follow.
  EXPECT_EQ(voiceGenShortLabel(QStringLiteral("  ") + fifty + u'b' + QStringLiteral("  ")), fifty + QStringLiteral("..."));
  EXPECT_EQ(voiceGenShortLabel(QStringLiteral("   ")), "Voice");
  // A task with an empty text goes by the same fallback as a blank label.
  EXPECT_EQ((AiVoiceGenerationTaskEntry{QStringLiteral("1"), VoiceGenerationTaskStatus::sending, QString()}.shortLabel()),
            "Voice");
}

TEST(VoiceGenVoices, ThirtyVoicesAoedeHasItsOwnStemAndTheSameArabicNameKeepsClipsApart) {
  ASSERT_EQ(voiceGenVoices().size(), 30U);
  // The host ends in a slash here, yet the addresses below hold just one at that place.
  setVoiceSamplesHost(QStringLiteral("https://samples.example/"));
  // The stem ends in "aoeda", so lower-casing the name would miss this clip; for Leda the
  // lower-cased name is enough.
  EXPECT_EQ(voiceGenDemoUrl(QStringLiteral("Aoede")),
            "https://samples.example/static/text-to-speech/docs/audio/chirp3-hd-aoeda.wav");
  EXPECT_EQ(voiceGenDemoUrl(QStringLiteral("Leda")),
            "https://samples.example/static/text-to-speech/docs/audio/chirp3-hd-leda.wav");
  const VoiceGenVoice& leda = voiceGenVoiceNamed(QStringLiteral("Leda"));
  const VoiceGenVoice& laomedeia = voiceGenVoiceNamed(QStringLiteral("Laomedeia"));
  // Two voices share one Arabic name, so the shown name cannot identify a voice; the clip address
  // has to come from the stored name.
  EXPECT_EQ(voiceGenShownName(leda, true), voiceGenShownName(laomedeia, true));
  EXPECT_EQ(voiceGenShownName(leda, false), "Leda");
  EXPECT_NE(voiceGenDemoUrl(QStringLiteral("Leda")), voiceGenDemoUrl(QStringLiteral("Laomedeia")));
  // An unknown name picks the first voice.
  EXPECT_STREQ(voiceGenVoiceNamed(QStringLiteral("Nobody")).name, "Achernar");
  EXPECT_TRUE(voiceGenVoiceNamed(QStringLiteral("Puck")).isMale());
  EXPECT_FALSE(voiceGenVoiceNamed(QStringLiteral("Kore")).isMale());
  // The setting outlives the test, so the host used above must not stay behind for later ones.
  setVoiceSamplesHost(QStringLiteral("https://cloud.google.com"));
}

// Fills all six stored fields, the optional ones too, so that a round trip would show the loss of
// any of them. Only the time and the address vary between callers.
AiVoiceHistoryEntry voiceEntryAt(const quelva::DateTime& at, const char* url = "https://cdn/a.wav") {
  AiVoiceHistoryEntry entry;
  entry.audioUrl = QString::fromLatin1(url);
  entry.text = QStringLiteral("Hello");
  entry.modelId = QStringLiteral("m1");
  entry.voiceName = QStringLiteral("Leda");
  entry.enhancedScript = true;
  entry.createdAt = at;
  return entry;
}

TEST(VoiceGenHistoryStore, EntriesAreWrittenInTheStoredOrderWithLocalDatesAndReadBack) {
  struct Case {
    quelva::DateTime at;
    const char* stored;
  };
  // Whole milliseconds are written with three digits; microseconds beyond them make it six, so 6
  // ms and 7 µs become .006007.
  const QList<Case> cases = {
      {quelva::DateTime::local(2026, 1, 2, 3, 4, 5, 6), "2026-01-02T03:04:05.006"},
      {quelva::DateTime::local(2026, 1, 2, 3, 4, 5, 6, 7), "2026-01-02T03:04:05.006007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const AiVoiceHistoryEntry entry = voiceEntryAt(c.at);
    const quelva::Json json = voiceHistoryEntryJson(entry);
    // Compares a list, so the order of the keys counts as well as their presence.
    EXPECT_EQ(json.keys(), (QStringList{"audioUrl", "text", "modelId", "voiceName", "enhancedScript", "createdAt"}));
    EXPECT_EQ(json.value(QStringLiteral("createdAt")).toString(), c.stored);
    EXPECT_EQ(voiceHistoryEntryFromJson(json), entry);
  }
  // Missing optional keys read as none and false.
  const quelva::Json bare = quelva::Json::parse(
      QByteArray(R"({"audioUrl": "u", "text": "t", "createdAt": "2026-01-02T03:04:05.006"})"));
  const AiVoiceHistoryEntry read = voiceHistoryEntryFromJson(bare);
  EXPECT_FALSE(read.modelId.has_value());
  EXPECT_FALSE(read.voiceName.has_value());
  EXPECT_FALSE(read.enhancedScript);
}

TEST(VoiceGenHistoryStore, AnUnreadableElementIsKeptInItsPlaceAndTheArrayNeverShrinks) {
  const QString good = voiceHistoryEntryJson(voiceEntryAt(quelva::DateTime::local(2026, 1, 1))).dumpString();
  const QString later = voiceHistoryEntryJson(voiceEntryAt(quelva::DateTime::local(2026, 1, 3), "https://cdn/c.wav")).dumpString();
  // The middle element is valid JSON but no entry, since its address is a number. The list as a
  // whole can therefore still be read.
  const QString stored = u'[' + good + QStringLiteral(R"(, {"audioUrl": 5, "text": "bad"}, )") + later + u']';
  const StoredVoiceHistory history = readVoiceHistory(stored);
  // All three elements are kept, and the one that failed is counted as an error besides.
  ASSERT_EQ(history.elements.size(), 3);
  EXPECT_EQ(history.errors.size(), 1);
  // Both readable ones show, the one after the bad element too.
  const AiVoiceHistoryEntry added = voiceEntryAt(quelva::DateTime::local(2026, 1, 4), "https://cdn/d.wav");
  const QList<AiVoiceHistoryEntry> shown = visibleVoiceHistory(history, {added});
  // Two readable stored entries plus the one passed in; the bad element is passed over.
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown.at(1).audioUrl, "https://cdn/c.wav");
  EXPECT_EQ(shown.at(2), added);

  // The journal's line folded in extends the array behind the bad element.
  StoredVoiceHistory folded = history;
  const VoiceHistoryJournal journal = readVoiceHistoryJournal(voiceHistoryJournalLines({added}));
  // True means that the journal brought something new and the text was extended.
  ASSERT_TRUE(addVoiceHistoryJournal(folded, journal));
  const quelva::Json written = quelva::Json::parse(folded.text);
  ASSERT_EQ(written.size(), 4);
  // The element that could not be read is still second and unchanged, so rewriting the list does
  // not lose it.
  EXPECT_EQ(written.at(1), quelva::Json::parse(QByteArray(R"({"audioUrl": 5, "text": "bad"})")));
  // An entry shows the same whether it is passed in separately or already folded into the text.
  EXPECT_EQ(visibleVoiceHistory(folded, {}), shown);
  // Folding the same line again adds nothing twice.
  StoredVoiceHistory again = readVoiceHistory(folded.text);
  // False tells that there was nothing to add, so folding a journal in twice leaves the 4 elements
  // as they are.
  EXPECT_FALSE(addVoiceHistoryJournal(again, journal));
  EXPECT_EQ(quelva::Json::parse(again.text).size(), 4);
}

TEST(VoiceGenHistoryStore, TextThatIsNoListIsMarkedUnreadableAndNothingIsStoredReadsEmpty) {
  // One text is broken JSON, the other is valid but an object instead of an array. Both keep their
  // original text, so it is still at hand.
  for (const char* text : {"{not json", R"({"audioUrl": "u"})"}) {
    SCOPED_TRACE(text);
    const StoredVoiceHistory history = readVoiceHistory(QString::fromLatin1(text));
    EXPECT_TRUE(history.unreadable);
    EXPECT_EQ(history.unreadableText, text);
  }
  const StoredVoiceHistory none = readVoiceHistory(std::nullopt);
  // Nothing stored is a normal start and is kept apart from text that cannot be read.
  EXPECT_FALSE(none.unreadable);
  EXPECT_TRUE(none.elements.isEmpty());
}

TEST(VoiceGenSoundWave, FiveMovingBarsThenStillOnesUpToTheMargin) {
  const QList<double> values = {1, 0.3, 0.5, 0.7, 0.9};
  const QList<QRectF> wide = soundWaveBars(1000, 400, values);
  // A tenth of the width stays free on each side and a bar comes every 12: (1000 - 200) / 12 =
  // 66.67, so 66 bars. The last starts at 100 + 65 x 12 = 880.
  ASSERT_EQ(wide.size(), 66);
  EXPECT_DOUBLE_EQ(wide.first().left(), 100);
  EXPECT_DOUBLE_EQ(wide.first().height(), 60);  // s = 0.15 x 400
  // The second value scales the full height of 60: 0.3 x 60 = 18.
  EXPECT_DOUBLE_EQ(wide.at(1).height(), 18);
  EXPECT_DOUBLE_EQ(wide.last().left(), 880);
  for (const QRectF& bar : wide) {
    EXPECT_DOUBLE_EQ(bar.width(), 4);
    EXPECT_DOUBLE_EQ(bar.center().y(), 200);
  }
  // From the sixth bar on the heights stay between half and three quarters of 60. The tiny slack
  // only absorbs rounding.
  for (qsizetype i = 5; i < wide.size(); ++i) {
    EXPECT_GE(wide.at(i).height(), 30 - 1e-9);
    EXPECT_LE(wide.at(i).height(), 45 + 1e-9);
  }
  // Still bars depend on their place only.
  EXPECT_EQ(soundWaveBars(1000, 400, {0.3, 0.3, 0.3, 0.3, 0.3}).mid(5), wide.mid(5));
  // (75 - 15) / 12 = 5: no still bar.
  EXPECT_EQ(soundWaveBars(75, 100, values).size(), 5);
}

}  // namespace
}  // namespace ravureda
