/*
 * Tests the logic behind the landing page generator, first as plain functions and then as a bloc
 * talking to a fake platform. The plain tests cover labels, progress, placeholders, file names,
 * pasted text and the first state. The bloc tests send events with add(), wait until these have
 * been handled, and then read the state, the notice and the requests the server received. A start
 * creates a task, sends one request and either clears the prompt or leaves a failed task. Live
 * updates need joinRealtime() before makeBloc(), because the bloc takes its event stream when it
 * is made.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva/configs/app_config.h"
#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"
#include "testing/fake_platform/image_generation_control.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"
#include "timing/test_clock.h"
#include "transmit_client/transmit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
namespace lgev = landing_gen_event;
using test_support::waitUntil;

const QString kLandingStartPath = QStringLiteral("/v1/actions/generateImageLandingPage");

// Uses one text for both id and name; the other fields keep their defaults.
quelva::AIModel landingModel(const char* id) {
  quelva::AIModel model;
  model.id = QString::fromLatin1(id);
  model.name = model.id;
  return model;
}

TEST(ImageLandingPageGenLogic, LabelsProgressAndDurations) {
  AiImageLandingPageGenerationTaskEntry task;
  const QString title = QStringLiteral("Image Landing Page Generator");
  // Exactly the longest label that is shown whole. A 51st character cuts it back to these 50 and
  // adds "...", and a blank prompt gives the title passed in.
  const QString fifty(50, u'a');
  struct LabelCase {
    QString prompt;
    QString label;
  };
  for (const LabelCase& c : QList<LabelCase>{{fifty, fifty},
                                             {fifty + u'b', fifty + QStringLiteral("...")},
                                             {QStringLiteral("  "), title},
                                             {QStringLiteral("  Sneakers "), QStringLiteral("Sneakers")}}) {
    task.prompt = c.prompt;
    EXPECT_EQ(task.shortLabel(title), c.label) << c.prompt.toStdString();
  }
  struct ProgressCase {
    std::chrono::milliseconds elapsed;
    double progress;
  };
  // The bar grows evenly to 0.95 over 60 seconds and stays there, so it never looks finished
  // before the answer is in. Whole seconds count: 30'999 ms is taken as 30 s, and 30 / 60 * 0.95 =
  // 0.475.
  for (const ProgressCase& c : QList<ProgressCase>{{0ms, 0.0}, {30s, 0.475}, {30'999ms, 0.475}, {60s, 0.95}, {10min, 0.95}})
    EXPECT_DOUBLE_EQ(landingPageProgressPercentage(c.elapsed), c.progress) << c.elapsed.count();
  EXPECT_EQ(voiceGenFormatDuration(59s), "59s");
  EXPECT_EQ(voiceGenFormatDuration(60s), "1m 0s");
}

TEST(ImageLandingPageGenLogic, PlaceholdersCountsAndWhatIsSent) {
  QList<quelva::Attachment> list{quelva::StoreAttachment{QStringLiteral("sto_1"), QStringLiteral("Shop"), {}}};
  // Two placeholders made at one clock time still differ.
  const QStringList pending = addPendingReferencePlaceholders(list, 2, 1000);
  ASSERT_EQ(pending.size(), 2);
  // The name is made of the given clock time and a number starting at 1, which keeps placeholders
  // of one call apart.
  EXPECT_EQ(pending.at(0), "pending://1000_1");
  EXPECT_EQ(pending.at(1), "pending://1000_2");
  EXPECT_TRUE(isPendingReferenceUrl(pending.at(0)));
  // The prefix must stand at the very start; a leading space already makes it an ordinary address.
  EXPECT_FALSE(isPendingReferenceUrl(QStringLiteral(" pending://1")));
  list.append(quelva::ProductAttachment{QStringLiteral("prd_1"), QStringLiteral("Shoe"), {}});
  list.append(quelva::UrlAttachment{QStringLiteral("https://shop.example"), {}, {}});
  // The list now holds five entries: a store, two placeholders, a product and a link. Three of
  // them are not images, yet two are billed, and a placeholder does not count as a reference image
  // until its upload has filled it.
  EXPECT_EQ(billableNonImageAttachmentCount(list), 2);
  EXPECT_EQ(referenceImageCountForEstimate(list), 0);

  // Uploaded addresses fill the oldest placeholders in place; one more is appended.
  replacePendingWithUploadedUrls(list, {QStringLiteral("https://cdn/a.png")});
  EXPECT_EQ(list.at(1).value(), "https://cdn/a.png");
  EXPECT_EQ(list.at(2).value(), pending.at(1));
  EXPECT_EQ(referenceImageCountForEstimate(list), 1);
  // Two addresses for the one placeholder left: the first takes its place at index 2, the second
  // goes to the end, after the product and the link.
  replacePendingWithUploadedUrls(list, {QStringLiteral("https://cdn/b.png"), QStringLiteral("https://cdn/c.png")});
  EXPECT_EQ(list.at(2).value(), "https://cdn/b.png");
  EXPECT_EQ(list.last().value(), "https://cdn/c.png");

  // A failed run leaves nothing behind.
  const QStringList more = addPendingReferencePlaceholders(list, 1, 2000);
  // Removal goes by the names returned when the placeholders were added, so other entries stay.
  // The six left are the five from before and the appended picture.
  removePendingReferences(list, more);
  EXPECT_EQ(list.size(), 6);

  // The placeholder and the website link are left out and the others keep their order.
  const QList<quelva::Attachment> sent = landingPageSentAttachments(
      {quelva::ImageAttachment{QStringLiteral("https://cdn/a.png"), {}, {}},
       quelva::ImageAttachment{QStringLiteral("pending://1_1"), {}, {}}, quelva::UrlAttachment{QStringLiteral("https://x"), {}, {}},
       quelva::StoreAttachment{QStringLiteral("sto_1"), {}, {}}, quelva::ProductAttachment{QStringLiteral("prd_1"), {}, {}}});
  QStringList values;
  for (const quelva::Attachment& a : sent) values.append(a.value());
  EXPECT_EQ(values, (QStringList{"https://cdn/a.png", "sto_1", "prd_1"}));
}

TEST(ImageLandingPageGenLogic, FileNamesTitlesAndAges) {
  // Serves as the file name's number when the title leaves nothing usable.
  const qint64 ms = 1718000000000;
  EXPECT_EQ(landingFileBaseName(QStringLiteral("Summer sale: 50% off!"), ms), "Summer sale 50 off");
  // Cut to 30 characters before the cleaning: the "!" past them never counts.
  EXPECT_EQ(landingFileBaseName(QStringLiteral("  abcdefghij-abcdefghij_abcdefghijXYZ "), ms), "abcdefghij-abcdefghij_abcdefgh");
  // No Arabic letter survives the cleaning, so the name falls back to the fixed prefix and the
  // time. The blank title below ends the same way.
  EXPECT_EQ(landingFileBaseName(QStringLiteral("حذاء رياضي"), ms), "quelva_landing_page_1718000000000");
  EXPECT_EQ(landingFileBaseName(QStringLiteral("   "), ms), "quelva_landing_page_1718000000000");
  const QString forty(40, u'x');
  EXPECT_EQ(landingCutTitle(forty, 40), forty);
  // The limit counts the title's own characters, without the dots: 41 characters become 40 and
  // "...", which is 43 in all.
  EXPECT_EQ(landingCutTitle(forty + u'y', 40), forty + QStringLiteral("..."));
  EXPECT_EQ(landingCutTitle(QString(60, u'x'), 60), QString(60, u'x'));
  EXPECT_EQ(landingCutTitle(QString(61, u'x'), 60), QString(60, u'x') + QStringLiteral("..."));

  // Ages are the voice-over list's (its tests hold the table).
}

TEST(ImageLandingPageGenLogic, PastedTextReplacesTheSelection) {
  // The start and end are positions in the text; -1 for both means that there is no selection.
  struct Case {
    const char* text;
    int start;
    int end;
    const char* result;
    int caret;
  };
  // In the first row positions 6 to 11 hold "world"; "there" replaces it and the caret lands
  // behind it, at 6 + 5 = 11. An empty selection inserts at its position, and without one the text
  // goes to the end.
  for (const Case& c : QList<Case>{{"Hello world", 6, 11, "Hello there", 11},
                                   {"Hello", 5, 5, "Hellothere", 10},
                                   {"", -1, -1, "there", 5},
                                   {"ab", -1, -1, "abthere", 7}}) {
    EXPECT_EQ(insertTextAtSelection(QString::fromUtf8(c.text), c.start, c.end, QStringLiteral("there")),
              (InsertedText{QString::fromUtf8(c.result), c.caret}))
        << c.text;
  }
}

TEST(ImageLandingPageGenLogic, TheStartArgumentsGiveTheFirstAttachments) {
  ImageLandingPageGenStart start;
  start.initialText = QStringLiteral("Caftan");
  start.initialReferenceUrls = QStringList{QStringLiteral("https://a"), QStringLiteral("https://b")};
  // Labels are looked up by address, so the second reference, which has no entry here, gets no
  // label at all rather than an empty one.
  start.initialReferenceImageLabels = QMap<QString, QString>{{QStringLiteral("https://a"), QStringLiteral("Front")}};
  ImageLandingPageGenState state = initialImageLandingPageGenState(start);
  EXPECT_EQ(state.prompt, "Caftan");
  ASSERT_EQ(state.attachments.size(), 2);
  EXPECT_EQ(state.attachments.at(0).label(), QStringLiteral("Front"));
  EXPECT_FALSE(state.attachments.at(1).label().has_value());
  // A product (and a store) replace the references.
  start.initialProductId = QStringLiteral("prd_1");
  start.initialProductName = QStringLiteral("Shoe");
  start.initialStoreId = QStringLiteral("sto_1");
  start.initialStoreName = QStringLiteral("Shop");
  // The two references are gone, which is why the size is 2 and not 4. The store comes before the
  // product, although the product was set first.
  state = initialImageLandingPageGenState(start);
  ASSERT_EQ(state.attachments.size(), 2);
  EXPECT_STREQ(state.attachments.at(0).typeId(), "store");
  EXPECT_EQ(state.attachments.at(0).label(), QStringLiteral("Shop"));
  EXPECT_STREQ(state.attachments.at(1).typeId(), "product");
  EXPECT_EQ(state.attachments.at(1).label(), QStringLiteral("Shoe"));
  EXPECT_EQ(state.selectedTemplateName, "custom");
  EXPECT_EQ(state.aspectRatio, ImageAspectRatio::portrait9x32);
}

TEST(ImageLandingPageGenLogic, RealtimeEventsCountOnlyForTaggedGenerationsWithAnId) {
  // The tag must be an element of an array: a plain text with the same words does not count, nor
  // does a tagged event without an id.
  const auto event = [](const char* json) { return quelva::Json::parse(QByteArray(json)); };
  EXPECT_TRUE(isLandingPageGenerationEvent(event(R"({"id": "g1", "tags": ["x", "image_landing_page"]})")));
  EXPECT_FALSE(isLandingPageGenerationEvent(event(R"({"id": "g1", "tags": ["image_studio"]})")));
  EXPECT_FALSE(isLandingPageGenerationEvent(event(R"({"id": "g1", "tags": "image_landing_page"})")));
  EXPECT_FALSE(isLandingPageGenerationEvent(event(R"({"tags": ["image_landing_page"]})")));
}

// Gives each test a client signed in as the sample merchant and the services built on it. The bloc
// and the realtime connection are made by the tests that need them.
class ImageLandingPageGenBlocTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    files_ = std::make_unique<quelva::FileService>(*client_);
  }
  // Goes from the user to the used: the bloc holds plain pointers to the services, and these were
  // built on the client. The base part comes last, after everything that talks to its server.
  void TearDown() override {
    bloc_.reset();
    events_.reset();
    realtime_.reset();
    files_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  // Replaces the pauses with a few milliseconds to keep the test quick, and returns once the
  // channel is joined, so that an update sent right afterwards is not missed.
  void joinRealtime() {
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    options.uidGenerator = [] { return QStringLiteral("u0landingpagegentest0001"); };
    quelva::useHttpClients(options, *client_, streams_);
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime_ = std::make_unique<quelva::Realtime>(std::make_unique<transmit::Transmit>(options));
    events_ = realtime_->userImageGenerationEvents(kSampleMerchantId);
    ASSERT_TRUE(waitUntil([&] { return events_->isJoined(); }, 10s));
  }
  // The services are passed as plain pointers and stay owned by the fixture. Without
  // joinRealtime() the event stream is null and the bloc works without live updates.
  std::unique_ptr<ImageLandingPageGenBloc> makeBloc(ImageLandingPageGenStart start = {}) {
    ImageLandingPageGenServices services;
    services.actions = actions_.get();
    services.files = files_.get();
    services.events = events_;
    return std::make_unique<ImageLandingPageGenBloc>(std::move(services), start);
  }
  const ImageLandingPageGenState& state() const { return bloc_->state(); }
  void add(ImageLandingPageGenEvent event) { bloc_->add(std::move(event)); }
  // Presses generate with the models "img1" and "txt1" and waits for the answer.
  void generate(QList<quelva::AIModel> images = {landingModel("img1")},
                QList<quelva::AIModel> texts = {landingModel("txt1")}) {
    // The serial taken before the press tells a new notice from an old one with the same text.
    // Waiting for an idle bloc alone could end before the press has been handled.
    const int serial = state().notice.serial;
    add(lgev::Generate{std::move(images), std::move(texts)});
    ASSERT_TRUE(waitUntil([&] { return !bloc_->isBusy() && !state().isGenerating && state().notice.serial > serial; }));
  }
  int startRequests() { return int(server().requests("POST", kLandingStartPath).size()); }

  std::unique_ptr<quelva::HttpClient> client_;
  // Not reset in TearDown, so it outlives the realtime connection that was set up with it.
  quelva::HttpClient streams_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<quelva::FileService> files_;
  std::unique_ptr<quelva::Realtime> realtime_;
  std::shared_ptr<quelva::UserImageGenerationEvents> events_;
  std::unique_ptr<ImageLandingPageGenBloc> bloc_;
};

TEST_F(ImageLandingPageGenBlocTest, TheStartSendsTheOptionsInOrderAndLeavesPlaceholdersAndLinksHome) {
  ImageLandingPageGenStart start;
  start.initialStoreId = QStringLiteral("sto_1");
  start.initialProductId = QStringLiteral("prd_1");
  bloc_ = makeBloc(start);
  add(lgev::SetPrompt{QStringLiteral("  Sneakers  ")});
  // The picture is put in front of the store and product from the start arguments, which fixes the
  // order expected in the request.
  QList<quelva::Attachment> attachments{quelva::ImageAttachment{QStringLiteral("https://cdn.example/ref.png"), {}, {}}};
  attachments.append(state().attachments);
  attachments.append(quelva::UrlAttachment{QStringLiteral("https://shop.example"), {}, {}});
  add(lgev::SetAttachments{attachments});
  // The list must be in place before the placeholder is added, since setting the attachments
  // afterwards could drop it.
  ASSERT_TRUE(waitUntil([&] { return state().attachments.size() == 4; }));
  ASSERT_EQ(bloc_->addPendingReferencePlaceholders(1).size(), 1);
  generate();
  const auto request = server().lastRequest("POST", kLandingStartPath);
  ASSERT_TRUE(request);
  // Compared as one text, so the order of the keys counts as well. The state holds five
  // attachments at this point, of which three are sent, and the prompt's outer spaces are gone.
  EXPECT_EQ(QByteArray::fromStdString(request->json.dump()),
            R"({"text":"Sneakers","attachments":[{"type":"image","value":"https://cdn.example/ref.png"},)"
            R"({"type":"store","value":"sto_1"},{"type":"product","value":"prd_1"}],"aspectRatio":"9:32",)"
            R"("imageModel":"img1","textModel":"txt1","mediaResolution":"MEDIA_RESOLUTION_HIGH","imageSize":"2K"})");
  // Started: the task is gone, the prompt cleared, the double tagged and kept the run.
  EXPECT_TRUE(state().tasks.isEmpty());
  EXPECT_TRUE(state().prompt.isEmpty());
  EXPECT_EQ(state().notice.text, ImageLandingPageGenNotice::Text::started);
  // The new run is the first record of the collection.
  const fake_platform::Json stored = server().collection(QStringLiteral("image_generations")).front();
  EXPECT_EQ(stored["tags"], fake_platform::Json::array({"image_landing_page"}));
  EXPECT_EQ(stored["configs"]["aspectRatio"], "9:32");
  EXPECT_EQ(stored["configs"]["imageModel"], "img1");
}

TEST_F(ImageLandingPageGenBlocTest, ChecksBeforeTheRequestAndThePlatformsRefusals) {
  bloc_ = makeBloc();
  // With neither prompt nor attachments the check for input stops the start; with a prompt but no
  // text model the check for models does. Both end before a task or a request exists.
  generate();
  EXPECT_EQ(state().notice.text, ImageLandingPageGenNotice::Text::noInput);
  add(lgev::SetPrompt{QStringLiteral("Caftan")});
  generate({landingModel("img1")}, {});
  EXPECT_EQ(state().notice.text, ImageLandingPageGenNotice::Text::noModels);
  EXPECT_EQ(startRequests(), 0);
  EXPECT_TRUE(state().tasks.isEmpty());

  // Only a website: the client refuses to send an empty text.
  add(lgev::SetPrompt{QString()});
  // A link is enough to pass the check for input, but it is not among the attachments that are
  // sent.
  add(lgev::SetAttachments{{quelva::UrlAttachment{QStringLiteral("https://shop.example"), {}, {}}}});
  generate();
  // The refusal comes after the task was made, so a failed task is left although no request went
  // out.
  EXPECT_EQ(startRequests(), 0);
  ASSERT_EQ(state().tasks.size(), 1);
  EXPECT_EQ(state().tasks.at(0).status, ImageLandingPageGenerationTaskStatus::failed);
  // Told through the tables, in the interface language.
  const auto& failures = LocaleSettings::instance().currentTranslations().app().failures();
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  EXPECT_EQ(state().tasks.at(0).failureWords(texts), failures.invalidValue());

  add(lgev::SetPrompt{QStringLiteral("Caftan")});
  struct Case {
    const char* name;
    fake_platform::Override reply;
    // Empty when the reply gave no reason: the task then has no words of its own and the notice
    // says startFailed.
    std::optional<QString> taskError;
    ImageLandingPageGenNotice::Text notice;
  };
  const QList<Case> cases = {
      {"refused with a reason",
       fake_platform::Override::reply(200, fake_platform::Json{{"success", false}, {"error", "Wallet empty"}}),
       QStringLiteral("Wallet empty"), ImageLandingPageGenNotice::Text::message},
      {"refused without one", fake_platform::Override::reply(200, fake_platform::Json{{"success", false}}), std::nullopt,
       ImageLandingPageGenNotice::Text::startFailed},
      // The client already takes a success without an id for a failure: a reply it cannot follow.
      {"success without an id", fake_platform::Override::reply(200, fake_platform::Json{{"success", true}}),
       failures.badReply(), ImageLandingPageGenNotice::Text::message},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().overrideRoute("POST", kLandingStartPath, c.reply);
    generate();
    // Failed tasks pile up from round to round, so the latest is read from the end.
    const AiImageLandingPageGenerationTaskEntry& task = state().tasks.last();
    EXPECT_EQ(task.status, ImageLandingPageGenerationTaskStatus::failed);
    EXPECT_EQ(task.failureWords(texts), c.taskError);
    EXPECT_EQ(state().notice.kind, ImageLandingPageGenNotice::Kind::error);
    EXPECT_EQ(state().notice.text, c.notice);
    // The prompt stays for another try.
    EXPECT_EQ(state().prompt, "Caftan");
  }
  // A server failure: the card and the message carry the client's reason.
  server().overrideRoute("POST", kLandingStartPath, fake_platform::Override::reply(500, fake_platform::Json{{"message", "boom"}}));
  generate();
  EXPECT_EQ(state().tasks.last().status, ImageLandingPageGenerationTaskStatus::failed);
  // The merchant reads the translated server error, not the "boom" of the reply.
  EXPECT_EQ(state().tasks.last().failureWords(texts), failures.serverError());
  EXPECT_EQ(state().prompt, "Caftan");
  EXPECT_EQ(state().notice.kind, ImageLandingPageGenNotice::Kind::error);
  EXPECT_FALSE(state().isGenerating);

  // Failed cards are removed one by one, newest last in the list.
  const QString newest = state().tasks.last().id;
  // The removal is handled later, as an event, so the test waits for the list to become one
  // shorter.
  const qsizetype before = state().tasks.size();
  add(lgev::RemoveTask{newest});
  ASSERT_TRUE(waitUntil([&] { return state().tasks.size() == before - 1; }));
}

TEST_F(ImageLandingPageGenBlocTest, TheQuotedChargeShowsWithThreeDecimals) {
  bloc_ = makeBloc();
  add(lgev::SetPrompt{QStringLiteral("Caftan")});
  struct Case {
    fake_platform::Json metadata;
    ImageLandingPageGenNotice::Text text;
    const char* detail;
  };
  // A number is written with three decimals, whole or not: 12.5 gives "12.500" and 12 gives
  // "12.000". The text "12" is not taken for a number, so the plain notice appears with an empty
  // detail.
  for (const Case& c : QList<Case>{{fake_platform::Json{{"quotedUserCostDzd", 12.5}}, ImageLandingPageGenNotice::Text::startedWithCharge, "12.500"},
                                   {fake_platform::Json{{"quotedUserCostDzd", 12}}, ImageLandingPageGenNotice::Text::startedWithCharge, "12.000"},
                                   {fake_platform::Json{{"quotedUserCostDzd", "12"}}, ImageLandingPageGenNotice::Text::started, ""}}) {
    server().overrideRoute("POST", kLandingStartPath,
                           fake_platform::Override::reply(
                               200, fake_platform::Json{{"success", true}, {"id", "gen_x"}, {"metadata", c.metadata}}));
    // A new spy for each round starts its count at zero.
    QSignalSpy reloads(bloc_.get(), &ImageLandingPageGenBloc::historyChanged);
    // A successful start clears the prompt, so each round has to type it again.
    add(lgev::SetPrompt{QStringLiteral("Caftan")});
    generate();
    EXPECT_EQ(state().notice.kind, ImageLandingPageGenNotice::Kind::success);
    EXPECT_EQ(state().notice.text, c.text);
    EXPECT_EQ(state().notice.detail, c.detail);
    EXPECT_EQ(reloads.count(), 1);
  }
}

TEST_F(ImageLandingPageGenBlocTest, TwoQuickPressesSendOneRequestAndAGoneScreenChangesNothing) {
  // Two clocks, because they move apart: the server holds its reply for 5 s of its own time, while
  // the bloc's time is moved by 30 s below. One shared clock would let the reply out too early.
  timing::TestClock serverClock;
  server().setClock(serverClock);
  server().overrideRoute("POST", kLandingStartPath, fake_platform::Override::delayed(5s));
  timing::TestClock clock;
  bloc_ = makeBloc();
  add(lgev::SetPrompt{QStringLiteral("Caftan")});
  add(lgev::Generate{{landingModel("img1")}, {landingModel("txt1")}});
  add(lgev::Generate{{landingModel("img1")}, {landingModel("txt1")}});
  // The bloc is idle again while its request still runs, so both presses have been handled by now;
  // the second found a run going on and added neither a request nor a task.
  ASSERT_TRUE(waitUntil([&] { return startRequests() == 1 && !bloc_->isBusy(); }));
  EXPECT_TRUE(state().isGenerating);
  EXPECT_EQ(state().tasks.size(), 1);
  // The elapsed time follows the clock, a second at a time.
  clock.advance(30s);
  EXPECT_EQ(state().elapsed, 30s);
  EXPECT_DOUBLE_EQ(landingPageProgressPercentage(state().elapsed), 0.475);
  // The screen goes while the request runs: its answer changes nothing.
  bloc_->close();
  // A copy, because state() returns a reference that would follow later changes and make the
  // comparison below pass by itself.
  const ImageLandingPageGenState frozen = state();
  // Lets the held reply out and gives it time to arrive. The 2 s that follow check that the
  // elapsed time has stopped too.
  serverClock.advance(5s);
  test_support::drainEvents(50);
  clock.advance(2s);
  EXPECT_EQ(state(), frozen);
  EXPECT_EQ(startRequests(), 1);
  // The server must let go of the local clock before the end of the test destroys it.
  server().setClock(timing::systemClock());
}

TEST_F(ImageLandingPageGenBlocTest, APastedPictureUploadsIntoItsPlaceholderAndAFailureTakesItAway) {
  bloc_ = makeBloc();
  // A QCoro task runs at once up to its first wait, so the placeholder is already in the state
  // here, before runTask() carries the upload to its end.
  QCoro::Task<void> uploading = bloc_->uploadReferenceBytes(test_support::pngBytes(Qt::red));
  ASSERT_EQ(state().attachments.size(), 1);
  EXPECT_TRUE(isPendingReferenceUrl(state().attachments.at(0).value()));
  test_support::runTask(std::move(uploading));
  ASSERT_EQ(state().attachments.size(), 1);
  EXPECT_FALSE(isPendingReferenceUrl(state().attachments.at(0).value()));
  EXPECT_FALSE(state().attachments.at(0).value().isEmpty());
  const auto upload = server().lastRequest("POST", QStringLiteral("/v1/services/files"));
  ASSERT_TRUE(upload);
  const QByteArray body = upload->body;
  // The folder, the 1600 and the start of the file name are searched for in the raw form data.
  EXPECT_TRUE(body.contains("/ai/refs"));
  EXPECT_TRUE(body.contains("1600"));
  EXPECT_TRUE(body.contains("filename=\"pasted_"));

  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "full"}}));
  bool threw = false;
  // A failed upload is passed on to the caller as an exception, besides taking its placeholder
  // away. The one attachment left is the picture uploaded before.
  try {
    test_support::runTask(bloc_->uploadReferenceBytes(test_support::pngBytes(Qt::red)));
  } catch (...) {
    threw = true;
  }
  EXPECT_TRUE(threw);
  EXPECT_EQ(state().attachments.size(), 1);
}

TEST_F(ImageLandingPageGenBlocTest, LiveUpdatesReachEveryScreenUntilTheLastLeaves) {
  joinRealtime();
  bloc_ = makeBloc();
  // Another screen (the image studio) follows the same stream and leaves first.
  std::unique_ptr<ImageLandingPageGenBloc> other = makeBloc();
  QSignalSpy reloads(bloc_.get(), &ImageLandingPageGenBloc::historyChanged);
  // Its departure must not end the stream that the remaining bloc still listens to.
  other.reset();
  add(lgev::SetPrompt{QStringLiteral("Caftan")});
  generate();
  // This first reload comes from the start itself; the live update below brings the second.
  ASSERT_EQ(reloads.count(), 1);
  const QString id = QString::fromStdString(server().collection(QStringLiteral("image_generations")).front()["id"].get<std::string>());
  fake_platform::finishImageGeneration(server(), id, QStringLiteral("completed"), QStringLiteral("https://cdn.example/lp.png"));
  ASSERT_TRUE(waitUntil([&] { return reloads.count() == 2; }, 10s));

  // A generation of the studio, without the landing-page tag, is not ours.
  fake_platform::Json studio = server().putRecord(
      QStringLiteral("image_generations"),
      fake_platform::Json{{"userId", kSampleMerchantId.toStdString()}, {"status", "pending"}, {"tags", fake_platform::Json::array()}});
  fake_platform::finishImageGeneration(server(), QString::fromStdString(studio["id"].get<std::string>()),
                                       QStringLiteral("completed"), QStringLiteral("https://cdn.example/s.png"));
  // Finishing the tagged run after the studio's gives the test something to wait for, as an update
  // that is ignored leaves no trace.
  fake_platform::finishImageGeneration(server(), id, QStringLiteral("completed"), QStringLiteral("https://cdn.example/lp2.png"));
  ASSERT_TRUE(waitUntil([&] { return reloads.count() >= 3; }, 10s));
  // Leaves time for a late reload: if the studio's run had counted, there would be four.
  test_support::drainEvents(20);
  EXPECT_EQ(reloads.count(), 3);
}

}  // namespace
}  // namespace ravureda
