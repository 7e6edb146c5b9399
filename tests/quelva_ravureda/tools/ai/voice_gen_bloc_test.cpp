/*
 * Tests the voice-over generator from its bloc down to the files that hold its history. The bloc
 * tests send real HTTP requests to a fake server and keep their preferences in a temporary folder:
 * they add events, wait for the bloc to settle, then read its state. A finished voice-over is
 * first added as a line to a journal beside the stored array, and a fold later moves such lines
 * into the array, when a screen loads its history or a test calls stored(). The VoiceHistoryFold
 * tests work on those files without a bloc, and the last test covers the state a screen starts
 * with.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_preferences.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
namespace ev = voice_gen_event;
using test_support::waitUntil;

const QString kVoiceoverPath = QStringLiteral("/v1/actions/generateVoiceover");

// Builds the text of a stored array. The extra part is raw JSON, which lets a test plant elements
// that no entry could produce.
QString voiceStoredText(std::initializer_list<AiVoiceHistoryEntry> entries, const QString& extra = {}) {
  quelva::Json array = quelva::Json::array();
  for (const AiVoiceHistoryEntry& entry : entries) array.append(voiceHistoryEntryJson(entry));
  QString text = array.dumpString();
  // The closing bracket is cut off, extra is put in, after a comma if entries stand before it, and
  // the bracket is added again. With no entries, "[]" becomes "[", extra and "]".
  if (!extra.isEmpty()) text = text.left(text.size() - 1) + (entries.size() ? QStringLiteral(",") : QString()) + extra + u']';
  return text;
}

// Entries made here differ only in address and day, and all have the same text until a test
// changes it.
AiVoiceHistoryEntry voiceStoredEntry(const char* url, int day) {
  AiVoiceHistoryEntry entry;
  entry.audioUrl = QString::fromLatin1(url);
  entry.text = QStringLiteral("Stored");
  entry.createdAt = quelva::DateTime::local(2026, 1, day, 10, 0, 0);
  return entry;
}

// The history belongs to the fixture, and a bloc gets only a plain pointer to it. A test can
// therefore drop one screen and open another while the history lives on and still takes in a late
// reply.
class VoiceGenBlocTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    preferences_ = std::make_unique<PreferencesStore>(folder_.filePath(QStringLiteral("prefs.ini")));
    history_ = std::make_unique<VoiceOverHistory>(*actions_, preferences_.get());
  }
  void TearDown() override {
    // Taken down in the reverse of the order they were built in, since each was given the one that
    // goes after it. The bloc goes first because it points to history_.
    bloc_.reset();
    history_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }

  VoiceGenBloc& open(VoiceGenStart start = {}, bool loadHistory = true) {
    // The new bloc is built before the assignment destroys the old one, so for a moment both exist
    // on the same history. Tests that need the old screen gone first reset bloc_ themselves.
    bloc_ = std::make_unique<VoiceGenBloc>(VoiceGenServices{history_.get()}, start);
    if (loadHistory) add(ev::LoadHistory{});
    settle();
    return *bloc_;
  }
  const VoiceGenState& state() const { return bloc_->state(); }
  void add(VoiceGenEvent event) { bloc_->add(std::move(event)); }
  // Idle means that the events have been handled, not that a generation has ended: with a
  // held-back reply the bloc settles while isGenerating is still true. That is why
  // generateAndWait() waits for both.
  void settle() { ASSERT_TRUE(waitUntil([&] { return !bloc_->isBusy(); })); }
  void generateAndWait() {
    add(ev::Generate{});
    settle();
    ASSERT_TRUE(waitUntil([&] { return !state().isGenerating; }));
  }
  QList<fake_platform::Request> voiceoverRequests() { return server().requests("POST", kVoiceoverPath); }
  // The history's array as the next visit finds it: the journal folded in.
  std::optional<QString> stored() const {
    (void)foldVoiceHistory(voiceHistoryFiles(*preferences_));
    // The fold above has changed the files by now. A test that wants to see the journal, or the
    // array before the fold, must read them before it calls stored().
    return preferences_->get(voice_gen_preferences::kVoiceGenHistory);
  }
  // Empty when there is no journal, which is how a completed fold leaves things.
  std::optional<QString> journal() const { return preferences_->get(voice_gen_preferences::kVoiceGenHistoryJournal); }
  void store(const QString& text) { preferences_->set(voice_gen_preferences::kVoiceGenHistory, text); }

  // Declared before preferences_, so the folder is removed only after the store that writes into
  // it is gone.
  QTemporaryDir folder_;
  std::unique_ptr<quelva::HttpClient> client_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<PreferencesStore> preferences_;
  std::unique_ptr<VoiceOverHistory> history_;
  std::unique_ptr<VoiceGenBloc> bloc_;
};

TEST_F(VoiceGenBlocTest, TheRequestCarriesTheTrimmedScriptTheVoiceTheModelAndTheSwitch) {
  open();
  add(ev::SetScript{QStringLiteral("  Hello  ")});
  add(ev::SetModel{QStringLiteral("m1")});
  generateAndWait();
  ASSERT_EQ(voiceoverRequests().size(), 1);
  // The whole body is compared as text, so the order of the fields counts, and so does the absence
  // of an attachments field when there are none. The voice and the switch were not set here and
  // come from the defaults.
  EXPECT_EQ(voiceoverRequests().first().body, R"({"text":"Hello","voiceName":"Leda","model":"m1","enhanceScript":true})");

  // A blank script goes out empty beside an attachment.
  add(ev::SetScript{QStringLiteral("   ")});
  add(ev::SetAttachments{{quelva::UrlAttachment{QStringLiteral("https://shop.example"), std::nullopt, std::nullopt}}});
  add(ev::SetEnhanceScript{false});
  generateAndWait();
  ASSERT_EQ(voiceoverRequests().size(), 2);
  const quelva::Json body = quelva::Json::parse(voiceoverRequests().last().body);
  // The same blank script without an attachment would be refused, as the next test shows.
  EXPECT_EQ(body.value(QStringLiteral("text")).toString(), "");
  EXPECT_EQ(body.value(QStringLiteral("attachments")).size(), 1);
  EXPECT_FALSE(body.value(QStringLiteral("enhanceScript")).toBool());
}

TEST_F(VoiceGenBlocTest, NoScriptAndNoAttachmentAsksForTextAndSendsNothing) {
  open();
  // A line break between blanks still counts as no script.
  add(ev::SetScript{QStringLiteral(" \n ")});
  add(ev::Generate{});
  settle();
  EXPECT_EQ(state().notice.kind, VoiceGenNotice::Kind::error);
  EXPECT_EQ(state().notice.text, VoiceGenNotice::Text::noText);
  // Not even a failed task is listed, so the refusal comes before a generation begins.
  EXPECT_TRUE(state().tasks.isEmpty());
  EXPECT_TRUE(voiceoverRequests().isEmpty());
}

TEST_F(VoiceGenBlocTest, ASuccessListsTheVoiceOverClearsTheScriptKeepsTheAttachmentsAndStoresIt) {
  open();
  const quelva::Attachment link = quelva::UrlAttachment{QStringLiteral("https://shop.example"), std::nullopt, std::nullopt};
  add(ev::SetScript{QStringLiteral("Hello")});
  add(ev::SetAttachments{{link}});
  add(ev::SetVoice{QStringLiteral("Puck")});
  // The revision is read once the events above are handled, so a later rise can come only from the
  // generation, which empties the script.
  settle();
  const int revision = state().scriptRevision;
  generateAndWait();
  ASSERT_EQ(state().history.size(), 1);
  const AiVoiceHistoryEntry& entry = state().history.first();
  EXPECT_TRUE(entry.audioUrl.startsWith(hostUrl() + QStringLiteral("/storage/voiceovers/")));
  EXPECT_EQ(entry.text, "Hello");
  EXPECT_EQ(entry.voiceName, QStringLiteral("Puck"));
  EXPECT_TRUE(entry.enhancedScript);
  EXPECT_TRUE(state().script.isEmpty());
  EXPECT_GT(state().scriptRevision, revision);
  // Unlike the script, the attachments stay for the next voice-over.
  EXPECT_EQ(state().attachments, QList<quelva::Attachment>{link});
  EXPECT_EQ(state().tasks.first().status, VoiceGenerationTaskStatus::completed);
  EXPECT_FALSE(state().hasActiveTasks());
  EXPECT_EQ(state().notice.text, VoiceGenNotice::Text::generated);
  ASSERT_TRUE(stored());
  const quelva::Json array = quelva::Json::parse(*stored());
  ASSERT_EQ(array.size(), 1);
  // The stored element must read back as an equal entry, so no field may get lost on the way
  // through JSON.
  EXPECT_EQ(voiceHistoryEntryFromJson(array.at(0)), entry);

  // The address really serves the audio.
  quelva::HttpClient plain;
  // This client has no Authorization header, so the address must work without the merchant's
  // token. A WAV file begins with the letters RIFF.
  const quelva::HttpResponse audio = test_support::runTask(plain.get(entry.audioUrl));
  EXPECT_EQ(audio.statusCode(), 200);
  EXPECT_TRUE(audio.body().startsWith("RIFF"));
}

TEST_F(VoiceGenBlocTest, AFailedReplyMarksTheTaskFailedAndSaysWhy) {
  struct Case {
    const char* name;
    std::optional<fake_platform::Override> override;
    VoiceGenNotice::Text text;
    // Empty where the notice carries no detail. Null stands for the translated server error text,
    // which is looked up while the test runs.
    const char* detail;
  };
  // Status 200 alone is not a success: the reply must also say so and bring an address. Only the
  // last row fails by its status.
  const QList<Case> cases = {
      {"refused without text", fake_platform::Override::reply(200, fake_platform::Json{{"success", false}}),
       VoiceGenNotice::Text::generationFailed, ""},
      {"refused with text",
       fake_platform::Override::reply(200, fake_platform::Json{{"success", false}, {"error", "Not enough balance"}}),
       VoiceGenNotice::Text::message, "Not enough balance"},
      {"success without an address", fake_platform::Override::reply(200, fake_platform::Json{{"success", true}}),
       VoiceGenNotice::Text::generationFailed, ""},
      {"server error", fake_platform::Override::reply(500, fake_platform::Json{{"message", "boom"}}),
       VoiceGenNotice::Text::message, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().overrideRoute("POST", kVoiceoverPath, *c.override);
    open();
    add(ev::SetScript{QStringLiteral("Hello")});
    generateAndWait();
    // Each row opens a new bloc, so the failed tasks of earlier rows are not counted.
    ASSERT_EQ(state().tasks.size(), 1);
    EXPECT_EQ(state().tasks.first().status, VoiceGenerationTaskStatus::failed);
    EXPECT_EQ(state().notice.kind, VoiceGenNotice::Kind::error);
    EXPECT_EQ(state().notice.text, c.text);
    // A server fault is told in the interface language, not as a lost connection.
    EXPECT_EQ(state().notice.detail,
              c.detail ? QString::fromUtf8(c.detail)
                       : LocaleSettings::instance().currentTranslations().app().failures().serverError());
    EXPECT_TRUE(state().history.isEmpty());
    // A failure keeps the script, where a success empties it, and writes nothing to the history.
    EXPECT_EQ(state().script, "Hello");
    EXPECT_FALSE(stored().has_value());
  }
}

TEST_F(VoiceGenBlocTest, TheTaskCountsSecondsOnTheClockAndTwoQuickPressesSendOneRequest) {
  // Two clocks, so that each side can move alone: serverClock holds back the reply, and clock
  // drives the elapsed time on the screen. The second one is not passed to anything by name, and
  // it is made before open().
  timing::TestClock serverClock;
  server().setClock(serverClock);
  server().overrideRoute("POST", kVoiceoverPath, fake_platform::Override::delayed(5s));
  timing::TestClock clock;
  open();
  add(ev::SetScript{QStringLiteral("Hello")});
  add(ev::Generate{});
  // The first press is still waiting for its reply, so this one is dropped: one task and one
  // request remain.
  add(ev::Generate{});
  settle();
  ASSERT_TRUE(waitUntil([&] { return voiceoverRequests().size() == 1; }));
  EXPECT_TRUE(state().isGenerating);
  EXPECT_EQ(state().tasks.size(), 1);
  EXPECT_EQ(state().elapsed, 0ms);
  clock.advance(1s);
  EXPECT_EQ(state().elapsed, 1s);
  clock.advance(19s);
  // 1 and 19 seconds add up to 20, the value the progress function is then given.
  EXPECT_EQ(state().elapsed, 20s);
  EXPECT_DOUBLE_EQ(voiceGenProgressPercentage(state().elapsed), 0.475);

  // Only the server's clock moves here, which lets the reply go. The fall of elapsed from 20
  // seconds to zero is therefore the work of the ending generation, not of time.
  serverClock.advance(5s);
  ASSERT_TRUE(waitUntil([&] { return !state().isGenerating; }));
  EXPECT_EQ(state().elapsed, 0ms);
  EXPECT_FALSE(state().generationStartedAt.has_value());
  // Time that passes after the end must no longer be counted.
  clock.advance(3s);
  EXPECT_EQ(state().elapsed, 0ms);
  EXPECT_EQ(voiceoverRequests().size(), 1);
  // serverClock ends with this test while the server belongs to the fixture, so the server is put
  // back on the system clock first.
  server().setClock(timing::systemClock());
}

// The merchant has paid for it: a voice-over whose screen went before the
// reply still joins the history, with the choices it was sent with; a
// screen open meanwhile lists it beside its own without anything else
// changing there, and a screen opened later lists both.
TEST_F(VoiceGenBlocTest, AReplyAfterTheScreenWentIsKeptBesideAnotherScreensVoiceOver) {
  timing::TestClock serverClock;
  server().setClock(serverClock);
  // The delay covers the first request alone. The second screen gets its answer without the
  // server's clock being moved.
  server().overrideRoute("POST", kVoiceoverPath, fake_platform::Override::delayed(1s, 1));
  open();
  add(ev::SetScript{QStringLiteral("Gone before its reply")});
  add(ev::SetVoice{QStringLiteral("Puck")});
  add(ev::Generate{});
  // The screen may go only after its request has reached the server, or there would be no reply
  // left to keep.
  ASSERT_TRUE(waitUntil([&] { return voiceoverRequests().size() == 1; }));
  bloc_.reset();

  open();
  add(ev::SetScript{QStringLiteral("Other screen")});
  generateAndWait();
  ASSERT_EQ(state().history.size(), 1);
  const AiVoiceHistoryEntry other = state().history.first();
  add(ev::SetScript{QStringLiteral("Draft")});
  settle();
  // Noted, along with the draft script, to show later that the other voice-over arrives without a
  // new notice or a change to the draft.
  const int notices = state().notice.serial;

  serverClock.advance(1s);
  ASSERT_TRUE(waitUntil([&] { return state().history.size() == 2; }));
  // The late one is listed last although it was asked for first.
  const AiVoiceHistoryEntry kept = state().history.last();
  EXPECT_EQ(kept.text, "Gone before its reply");
  EXPECT_EQ(kept.voiceName, QStringLiteral("Puck"));
  EXPECT_TRUE(kept.audioUrl.startsWith(hostUrl() + QStringLiteral("/storage/voiceovers/")));
  EXPECT_EQ(state().script, "Draft");
  EXPECT_EQ(state().notice.serial, notices);
  // The one task is this screen's own. The other screen's generation joins the history without
  // appearing as a task here.
  EXPECT_EQ(state().tasks.size(), 1);

  const quelva::Json array = quelva::Json::parse(*stored());
  ASSERT_EQ(array.size(), 2);
  EXPECT_EQ(voiceHistoryEntryFromJson(array.at(0)), other);
  EXPECT_EQ(voiceHistoryEntryFromJson(array.at(1)), kept);
  open();
  EXPECT_EQ(state().history, (QList<AiVoiceHistoryEntry>{other, kept}));
  server().setClock(timing::systemClock());
}

TEST_F(VoiceGenBlocTest, AnUnreadableStoredEntryIsKeptAndWrittenBackInItsPlace) {
  const AiVoiceHistoryEntry first = voiceStoredEntry("https://cdn/1.wav", 1);
  const AiVoiceHistoryEntry third = voiceStoredEntry("https://cdn/3.wav", 3);
  // The helper puts a comma only before the extra part, so the comma between the broken element
  // and the third entry is written by hand. The broken one, with a null address, ends up at index
  // 1.
  store(voiceStoredText({first}, QStringLiteral(R"({"audioUrl": null, "text": "broken"},)") +
                                     voiceHistoryEntryJson(third).dumpString()));
  open();
  // The broken element is hidden from the list, yet it keeps its place in the store.
  EXPECT_EQ(state().history, (QList<AiVoiceHistoryEntry>{first, third}));
  add(ev::SetScript{QStringLiteral("Hello")});
  generateAndWait();
  const quelva::Json array = quelva::Json::parse(*stored());
  // Three elements were there and one is new. A store rewritten from the visible list would have
  // only three.
  ASSERT_EQ(array.size(), 4);
  EXPECT_EQ(array.at(1).value(QStringLiteral("text")).toString(), "broken");
  EXPECT_EQ(voiceHistoryEntryFromJson(array.at(2)), third);
  EXPECT_EQ(voiceHistoryEntryFromJson(array.at(3)).text, "Hello");
}

TEST_F(VoiceGenBlocTest, AReplyBeforeTheFirstReadNeitherShortensTheStoreNorIsWipedByTheRead) {
  const AiVoiceHistoryEntry first = voiceStoredEntry("https://cdn/1.wav", 1);
  const AiVoiceHistoryEntry second = voiceStoredEntry("https://cdn/2.wav", 2);
  store(voiceStoredText({first, second}));
  // The stored history is not read, so this screen knows nothing of the two entries already there.
  open({}, /*loadHistory=*/false);
  add(ev::SetScript{QStringLiteral("Hello")});
  generateAndWait();
  ASSERT_EQ(state().history.size(), 1);
  const AiVoiceHistoryEntry made = state().history.first();
  // Merged, oldest first.
  const quelva::Json array = quelva::Json::parse(*stored());
  // Storing adds to what is there and does not write the screen's own short list over it.
  ASSERT_EQ(array.size(), 3);
  EXPECT_EQ(voiceHistoryEntryFromJson(array.at(2)), made);

  add(ev::LoadHistory{});
  settle();
  // The new entry is now both in the state and in the store, and it must be listed once.
  EXPECT_EQ(state().history, (QList<AiVoiceHistoryEntry>{first, second, made}));
}

TEST_F(VoiceGenBlocTest, AStoredTextThatIsNoListIsKeptAsideBeforeANewListIsWritten) {
  // This is not valid JSON, so there is no array that new entries could join.
  store(QStringLiteral("{half written"));
  open();
  EXPECT_TRUE(state().history.isEmpty());
  add(ev::SetScript{QStringLiteral("Hello")});
  generateAndWait();
  // Untouched until the list is written, when the journal is folded in.
  EXPECT_EQ(preferences_->get(voice_gen_preferences::kVoiceGenHistory), QStringLiteral("{half written"));
  // stored() folds here, and that fold moves the old text to its own key, so the next check has to
  // come after this one.
  EXPECT_EQ(quelva::Json::parse(*stored()).size(), 1);
  EXPECT_EQ(preferences_->get(voice_gen_preferences::kVoiceGenHistoryUnreadable), QStringLiteral("{half written"));
}

TEST_F(VoiceGenBlocTest, AVoiceOverAddsALineToTheJournalAndTheNextVisitFoldsItIntoTheArray) {
  const AiVoiceHistoryEntry first = voiceStoredEntry("https://cdn/1.wav", 1);
  store(voiceStoredText({first}));
  // Kept as text, so that any rewriting of the array would show, even one with the same entries.
  const QString before = *preferences_->get(voice_gen_preferences::kVoiceGenHistory);
  open();
  add(ev::SetScript{QStringLiteral("Hello")});
  generateAndWait();
  const AiVoiceHistoryEntry made = state().history.last();
  // The array is not written again; the journal holds the one line.
  EXPECT_EQ(preferences_->get(voice_gen_preferences::kVoiceGenHistory), before);
  ASSERT_TRUE(journal());
  const VoiceHistoryJournal lines = readVoiceHistoryJournal(journal()->toUtf8());
  ASSERT_EQ(lines.elements.size(), 1);
  EXPECT_EQ(voiceHistoryEntryFromJson(lines.elements.first()), made);

  // Opening loads the history, and loading folds: the array grows to two entries and the journal
  // is removed, not just emptied.
  open();
  EXPECT_EQ(state().history, (QList<AiVoiceHistoryEntry>{first, made}));
  EXPECT_FALSE(journal().has_value());
  // Read straight from the preferences, because stored() would do a fold itself and hide whether
  // the visit had done it.
  const quelva::Json array = quelva::Json::parse(*preferences_->get(voice_gen_preferences::kVoiceGenHistory));
  ASSERT_EQ(array.size(), 2);
  EXPECT_EQ(voiceHistoryEntryFromJson(array.at(1)), made);
}

// A crash between the journal's line and the array's write, or in the midst
// of either, loses no entry and lists none twice.
TEST(VoiceHistoryFold, AWriteOrFoldCutShortReadsEveryEntryOnce) {
  const AiVoiceHistoryEntry a = voiceStoredEntry("https://cdn/a.wav", 1);
  const AiVoiceHistoryEntry b = voiceStoredEntry("https://cdn/b.wav", 2);
  const AiVoiceHistoryEntry c = voiceStoredEntry("https://cdn/c.wav", 3);
  // Half a line: it begins with its newline and stops inside the address, with no closing quote or
  // brace. The row that uses it puts a whole line straight after it.
  const QByteArray cutShort = QByteArrayLiteral("\n{\"audioUrl\":\"https://cdn/x.wa");
  struct Case {
    const char* name;
    std::optional<QString> array;
    QByteArray journal;
    QList<AiVoiceHistoryEntry> read;
    // What stays in the journal after the fold.
    std::optional<QByteArray> left;
  };
  // In the second row c stands in both the array and the journal and must be read once. An empty
  // last field means that no journal file is left after the fold. Only the cut line stays behind,
  // byte for byte, while the whole line after it is taken into the array.
  const QList<Case> cases{
      {"the line written, the array not", voiceStoredText({a, b}), voiceHistoryJournalLines({c}), {a, b, c}, {}},
      {"the array written, the line not taken out", voiceStoredText({a, b, c}), voiceHistoryJournalLines({c}),
       {a, b, c}, {}},
      {"no array yet", std::nullopt, voiceHistoryJournalLines({b, c}), {b, c}, {}},
      {"a line cut short, and one after it", voiceStoredText({a}), cutShort + voiceHistoryJournalLines({c}), {a, c},
       cutShort},
      {"the same line twice", voiceStoredText({a}), voiceHistoryJournalLines({b, b}), {a, b}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QTemporaryDir folder;
    PreferencesStore preferences(folder.filePath(QStringLiteral("prefs.ini")));
    if (row.array) preferences.set(voice_gen_preferences::kVoiceGenHistory, *row.array);
    const VoiceHistoryFiles files = voiceHistoryFiles(preferences);
    // Written directly as a file, to get exactly the bytes that an interrupted run would leave.
    PreferencesStore::writeDocumentFile(files.journal, row.journal);
    const StoredVoiceHistory folded = foldVoiceHistory(files);
    EXPECT_EQ(visibleVoiceHistory(folded, {}), row.read);
    EXPECT_EQ(PreferencesStore::readDocumentFile(files.journal), row.left);
    // Read again from the files alone, the same.
    EXPECT_EQ(visibleVoiceHistory(foldVoiceHistory(files), {}), row.read);
    // The array alone must now hold every entry, without any help from the journal.
    EXPECT_EQ(visibleVoiceHistory(readVoiceHistory(preferences.get(voice_gen_preferences::kVoiceGenHistory)), {}),
              row.read);
  }
}

// Lines added on this thread while another folds are neither lost nor
// folded twice.
TEST(VoiceHistoryFold, LinesAddedDuringAFoldStayForTheNext) {
  QTemporaryDir folder;
  PreferencesStore preferences(folder.filePath(QStringLiteral("prefs.ini")));
  QList<AiVoiceHistoryEntry> stored;
  for (int i = 0; i < 300; ++i) stored.append(voiceStoredEntry("https://cdn/stored.wav", 1 + i % 28));
  // The entries share one address, and their days repeat, so entries 0 and 28 both fall on day 1.
  // The text is what tells them apart, and none may be dropped as a double.
  for (int i = 0; i < 300; ++i) stored[i].text = QStringLiteral("Stored %1").arg(i);
  quelva::Json array = quelva::Json::array();
  for (const AiVoiceHistoryEntry& entry : stored) array.append(voiceHistoryEntryJson(entry));
  preferences.set(voice_gen_preferences::kVoiceGenHistory, array.dumpString());
  const VoiceHistoryFiles files = voiceHistoryFiles(preferences);

  // Both are used by the two threads at once, so they are atomic.
  std::atomic<bool> done = false;
  std::atomic<int> folds = 0;
  // Folds again and again until told to stop. It uses the test's local variables by reference, so
  // it has to be joined before they go.
  std::thread folding([&] {
    while (!done) {
      (void)foldVoiceHistory(files);
      ++folds;
    }
  });
  QList<AiVoiceHistoryEntry> added;
  for (int i = 0; i < 120; ++i) {
    AiVoiceHistoryEntry entry = voiceStoredEntry("https://cdn/new.wav", 1);
    entry.text = QStringLiteral("New %1").arg(i);
    added.append(entry);
    appendVoiceHistory(files, {entry});
    // Some folds run between the lines.
    if (i % 20 == 0) {
      ASSERT_TRUE(waitUntil([&, seen = folds.load()] { return folds > seen; }));
    }
  }
  // The other thread is stopped and joined first, so the last fold runs alone and must pick up
  // whatever is left in the journal.
  done = true;
  folding.join();
  // All 420 entries must be there once, the stored ones first and the new ones in the order they
  // were added.
  EXPECT_EQ(visibleVoiceHistory(foldVoiceHistory(files), {}), stored + added);
  EXPECT_FALSE(QFile::exists(files.journal));
}

TEST(VoiceGenStartTest, ThePromptIsTrimmedAndTheStoreAndProductBecomeAttachments) {
  VoiceGenStart blank;
  blank.initialPrompt = QStringLiteral("   ");
  // A prompt of blanks is the same as no prompt.
  EXPECT_TRUE(initialVoiceGenState(blank).script.isEmpty());
  VoiceGenStart start;
  start.initialPrompt = QStringLiteral("  Promo  ");
  start.initialProductId = QStringLiteral("prd_1");
  const VoiceGenState state = initialVoiceGenState(start);
  EXPECT_EQ(state.script, "Promo");
  ASSERT_EQ(state.attachments.size(), 1);
  EXPECT_TRUE(state.attachments.first().is<quelva::ProductAttachment>());
  // No product name was given, so the label is empty and the id is not shown in its place.
  EXPECT_EQ(state.attachments.first().label(), QString());
  start.initialStoreId = QStringLiteral("st_1");
  start.initialStoreName = QStringLiteral("Shop");
  const VoiceGenState both = initialVoiceGenState(start);
  ASSERT_EQ(both.attachments.size(), 2);
  // The store comes before the product, even though its id was filled in later.
  EXPECT_TRUE(both.attachments.first().is<quelva::StoreAttachment>());
  EXPECT_EQ(both.attachments.first().label(), QStringLiteral("Shop"));
  EXPECT_EQ(both.selectedVoice, "Leda");
  EXPECT_TRUE(both.enhanceScript);
}

}  // namespace
}  // namespace ravureda
