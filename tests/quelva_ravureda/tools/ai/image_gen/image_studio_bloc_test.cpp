/*
 * Feeds events to the image studio's bloc and checks the form fields that reach a fake server and
 * the state that follows. A request is answered with a generation id and a run id, which go to a
 * new pending task and to the screen; the run's end arrives later, and its run id decides whether
 * it changes the screen or only a task. The tests therefore wait for the state after each step
 * instead of reading it at once. The last test is apart from the bloc and checks how picture sizes
 * are read from raw header bytes.
 */
#include "tests/quelva_ravureda/tools/ai/image_gen/image_studio_fixture.h"

#include "quelva/core/json_raw.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"

namespace ravureda::studio_test {
namespace {

namespace ev = image_studio_event;
using fake_platform::Json;
using fake_platform::Override;
using test_support::waitUntil;

QList<quelva::Attachment> mixedAttachments() {
  return {quelva::ImageAttachment{QStringLiteral("https://cdn.example/ref.png"), QStringLiteral("logo"), std::nullopt},
          quelva::ImageAttachment{QStringLiteral("pending://1718000000000_1"), std::nullopt, std::nullopt},
          quelva::UrlAttachment{QStringLiteral("https://shop.example"), std::nullopt, std::nullopt},
          quelva::AudioAttachment{QStringLiteral("https://cdn.example/voice.m4a"), std::nullopt, std::nullopt},
          quelva::StoreAttachment{QStringLiteral("  "), std::nullopt, std::nullopt}};
}

TEST_F(ImageStudioTest, AnAttachmentOnlyRequestSendsTheFixedFieldsAndOnlyTheSendableAttachments) {
  // No prompt is set, so this also shows that attachments alone are enough to send a request.
  add(ev::SetAttachments{mixedAttachments()});
  generate();
  ASSERT_EQ(generateRequests(), 1);
  const auto fields = lastGenerateFields();
  // Values that are not set are left out of the form altogether rather than sent empty.
  EXPECT_FALSE(fields.contains("prompt"));
  EXPECT_FALSE(fields.contains("storeId"));
  EXPECT_FALSE(fields.contains("id"));
  EXPECT_FALSE(fields.contains("imageFile"));
  EXPECT_EQ(fields.value("imageSize"), "2K");
  EXPECT_EQ(fields.value("resolution"), "MEDIA_RESOLUTION_HIGH");
  EXPECT_EQ(fields.value("aspectRatio"), "1:1");
  // Parsed before it is compared, so the order of keys does not matter but the order of
  // attachments does. The audio has no label, and its entry has no such key.
  const Json sent = Json::parse(fields.value("attachments").toStdString());
  EXPECT_EQ(sent, Json::parse(R"([{"type":"image","value":"https://cdn.example/ref.png","label":"logo"},
                                  {"type":"audio","value":"https://cdn.example/voice.m4a"}])"));

  // The reply makes the task and the conversation the new generation's.
  ASSERT_EQ(state().tasks.size(), 1);
  const ImageGenerationTask& task = state().tasks.front();
  ASSERT_TRUE(task.id.has_value());
  EXPECT_EQ(state().generationId, task.id);
  EXPECT_EQ(task.status, ImageGenerationTaskStatus::pending);
  EXPECT_TRUE(task.runId.has_value());
  EXPECT_EQ(state().runId, task.runId);
  // Two separate flags: isSending ends with the server's reply, while isProcessing lasts until the
  // run itself has ended.
  EXPECT_TRUE(state().isProcessing);
  EXPECT_FALSE(state().isSending);
  EXPECT_EQ(state().notice.text, ImageStudioNotice::Text::requestSent);
}

TEST_F(ImageStudioTest, AnEmptyComposerSendsNothingAndAsksForAPrompt) {
  // Spaces alone count as no prompt, and there is no attachment to send in its place.
  add(ev::SetPrompt{QStringLiteral("   ")});
  add(ev::Generate{});
  ASSERT_TRUE(settle());
  EXPECT_EQ(generateRequests(), 0);
  EXPECT_TRUE(state().tasks.isEmpty());
  EXPECT_EQ(state().notice.kind, ImageStudioNotice::Kind::error);
  EXPECT_EQ(state().notice.text, ImageStudioNotice::Text::enterPrompt);
}

TEST_F(ImageStudioTest, TheAutomaticShapeIsReadFromThePictureSent) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* ratio;
  };
  // 1920 x 1080 reduces to 16:9 and 800 x 600 to 4:3. The extended WebP header gives no size, as
  // the last test shows, so it falls back to 1:1 just like bytes that are no picture.
  const QList<Case> cases = {{"png", pngHeader(1920, 1080), "16:9"},
                             {"progressive jpeg", jpegHeader(0xC2, 800, 600), "4:3"},
                             {"extended webp", webpHeader('X'), "1:1"},
                             {"not a picture", QByteArray("hello, world, not an image at all"), "1:1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins a new conversation, so the picture and the run of the case before it play
    // no part.
    add(ev::CreateNew{});
    add(ev::SetAspectRatio{ImageAspectRatio::automatic});
    add(ev::ShowImage{c.bytes, std::nullopt});
    add(ev::SetPrompt{QStringLiteral("a brighter background")});
    generate();
    const auto fields = lastGenerateFields();
    EXPECT_EQ(fields.value("aspectRatio"), c.ratio);
    EXPECT_EQ(fields.value("imageFile"), "file:image/png");
    EXPECT_EQ(fields.value("prompt"), "a brighter background");
  }
}

TEST_F(ImageStudioTest, ATemplateComesBeforeTheTypedPromptAndAChosenShapeIsSentAsItIs) {
  quelva::ImagePromptTemplate promptTemplate;
  promptTemplate.id = QStringLiteral("tpl_1");
  promptTemplate.prompt = QStringLiteral("Studio photo of {product}");
  // The product is never filled in, so its default "a caftan" is what the template uses.
  promptTemplate.propsSchema = quelva::JsonObject(quelva::Json::parse(
      QByteArray(R"({"product": {"name": "Product", "placeholder": "{product}", "default": "a caftan"}})")));
  add(ev::ApplyTemplate{promptTemplate});
  add(ev::SetAspectRatio{ImageAspectRatio::story});
  // The spaces around the model's name are trimmed before it is sent.
  add(ev::SetModel{QStringLiteral("  gemini-3.1-flash-image-preview ")});
  generate();
  auto fields = lastGenerateFields();
  // The value goes in twice: in place of {product} in the text, and in a list below it under the
  // variable's name.
  EXPECT_EQ(fields.value("prompt").toStdString(),
            "Studio photo of a caftan\n\nTemplate variables\n- Product: a caftan");
  EXPECT_EQ(fields.value("aspectRatio"), "9:16");
  EXPECT_EQ(fields.value("model"), "gemini-3.1-flash-image-preview");

  // The typed text is trimmed and follows the template after a blank line; it does not replace it.
  add(ev::SetPrompt{QStringLiteral(" warm light ")});
  add(ev::Generate{});
  // The count alone would be met as soon as the request arrived, so the wait also covers the
  // handling of its reply.
  ASSERT_TRUE(waitUntil([&] { return generateRequests() == 2 && !state().isSending; }));
  fields = lastGenerateFields();
  EXPECT_EQ(fields.value("prompt").toStdString(),
            "Studio photo of a caftan\n\nTemplate variables\n- Product: a caftan\n\nwarm light");
}

TEST_F(ImageStudioTest, ABusyConversationIsNotContinuedUntilItsRunHasEnded) {
  add(ev::SetPrompt{QStringLiteral("a caftan on a chair")});
  generate();
  const QString first = state().generationId.value_or(QString());
  ASSERT_FALSE(first.isEmpty());

  // Still pending: the next request opens a new conversation.
  generate();
  // Without an id in the form, the server opens a new generation instead of adding a run to the
  // first.
  EXPECT_FALSE(lastGenerateFields().contains("id"));
  const QString second = state().generationId.value_or(QString());
  EXPECT_NE(second, first);

  // Once the second run has ended, it is continued.
  finishImageGeneration(server(), second, QStringLiteral("completed"), hostUrl() + "/storage/none.png");
  // The end of the run reaches the bloc after the server's record has changed, and a request sent
  // before that would open a third conversation.
  ASSERT_TRUE(waitUntil([&] { return !state().isProcessing; }));
  generate();
  EXPECT_EQ(lastGenerateFields().value("id"), second.toUtf8());
}

TEST_F(ImageStudioTest, AFailedRequestShowsTheBodysErrorElseItsMessageAndFailsItsTask) {
  // A refusal in the platform's own words ("error" before "message"); a low
  // balance and a server fault by their kind, whatever the body says, in the
  // interface language.
  const auto& failures = LocaleSettings::instance().currentTranslations().app().failures();
  struct Case {
    int status;
    QByteArray body;
    QString shown;
  };
  // The 403 carries both texts and shows its "error"; the 422 has only a "message". The 402 shows
  // the translated low-balance text despite its own "error", and the body of the 500 is not even
  // JSON.
  const QList<Case> cases = {
      {403, R"({"error": "Not allowed in this store", "message": "Forbidden"})", QStringLiteral("Not allowed in this store")},
      {422, R"({"message": "Prompt refused"})", QStringLiteral("Prompt refused")},
      {402, R"({"error": "Insufficient balance", "message": "Payment required"})", failures.lowBalance()},
      {500, "upstream down", failures.serverError()},
  };
  add(ev::SetPrompt{QStringLiteral("a caftan")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The override answers once, so each case meets its own reply.
    server().overrideRoute("POST", kGeneratePath, Override::reply(c.status, c.body, 1));
    generate();
    EXPECT_EQ(state().notice.kind, ImageStudioNotice::Kind::error);
    // An ASSERT, because the next line dereferences the reason.
    ASSERT_TRUE(state().notice.reason);
    EXPECT_EQ(failureText(*state().notice.reason, LocaleSettings::instance().currentTranslations()), c.shown);
    // Each attempt adds a task, so the last one belongs to this case.
    EXPECT_EQ(state().tasks.last().status, ImageGenerationTaskStatus::failed);
    EXPECT_FALSE(state().isSending);
    // A failure leaves the prompt in place, which is why setting it once before the loop is
    // enough.
    EXPECT_EQ(state().prompt, "a caftan");
  }
}

// Adds a started run to the studio fixture, for the tests about what arrives after the server's
// reply.
class ImageStudioRealtimeTest : public ImageStudioTest {
 protected:
  // A generation of the merchant's, opened on the screen, with one run made.
  QString startRun() {
    add(ev::SetPrompt{QStringLiteral("a caftan")});
    generate();
    return state().generationId.value_or(QString());
  }
  // Counts generationsChanged, in the test that connects to it.
  int changes_ = 0;
};

TEST_F(ImageStudioRealtimeTest, ACompletedCurrentRunShowsItsPictureAndPointsTheHistoryAtIt) {
  // Connected before the run starts, so the single signal expected at the end also shows that
  // starting a run emits none.
  QObject::connect(bloc_.get(), &ImageStudioBloc::generationsChanged, [this] { ++changes_; });
  const QString id = startRun();
  const QString url = hostUrl() + "/storage/generated/result.png";
  finishImageGeneration(server(), id, QStringLiteral("completed"), url);
  ASSERT_TRUE(waitUntil([&] { return state().generatedImageUrl == url; }));
  EXPECT_FALSE(state().isProcessing);
  EXPECT_TRUE(state().isEditing);
  // With a picture on the screen the studio moves to editing, and the history index points at the
  // new entry.
  EXPECT_EQ(state().mode, AiStudioMode::edit);
  ASSERT_EQ(state().history.size(), 1);
  EXPECT_EQ(state().historyIndex, 0);
  EXPECT_EQ(state().history[0].prompt, "a caftan");
  EXPECT_EQ(state().tasks.last().status, ImageGenerationTaskStatus::completed);
  EXPECT_EQ(state().notice.text, ImageStudioNotice::Text::generated);
  EXPECT_EQ(changes_, 1);
}

TEST_F(ImageStudioRealtimeTest, ACompletedOlderRunUpdatesOnlyItsTask) {
  const QString id = startRun();
  const QString olderRun = state().runId.value_or(QString());
  // The first run has to end before the conversation can go on; while it was pending, the next
  // request would open another one.
  finishImageGeneration(server(), id, QStringLiteral("failed"), std::nullopt, QStringLiteral("busy"));
  ASSERT_TRUE(waitUntil([&] { return !state().isProcessing; }));
  // The conversation goes on with a second run.
  generate();
  ASSERT_EQ(lastGenerateFields().value("id"), id.toUtf8());
  ASSERT_NE(state().runId, olderRun);
  ASSERT_TRUE(state().isProcessing);

  // Takes the stored record of the conversation, now on its second run, and rewrites it as a late
  // success of the first.
  Json raw = server().record(QStringLiteral("image_generations"), id);
  raw["status"] = "completed";
  raw["generatedImageUrl"] = "https://cdn.example/older.png";
  raw["configs"]["runId"] = olderRun.toStdString();
  // The message is given to the bloc directly, so the server's own record stays as it was.
  add(ev::RealtimeMessage{quelva::Json(raw)});
  ASSERT_TRUE(settle());
  ASSERT_EQ(state().tasks.size(), 2);
  // The older task goes from failed to completed, while the picture and the processing flag remain
  // the second run's.
  EXPECT_EQ(state().tasks[0].status, ImageGenerationTaskStatus::completed);
  EXPECT_EQ(state().tasks[1].status, ImageGenerationTaskStatus::pending);
  EXPECT_FALSE(state().generatedImageUrl.has_value());
  EXPECT_TRUE(state().isProcessing);
}

TEST_F(ImageStudioRealtimeTest, AMessageWithoutRunIdCountsAsTheCurrentRunAndAFailureSaysWhy) {
  const QString id = startRun();
  Json raw = server().record(QStringLiteral("image_generations"), id);
  raw["status"] = "failed";
  // Replacing the whole of configs also drops its runId, leaving the message with no run to name.
  raw["configs"] = Json{{"error", "The picture could not be made"}};
  add(ev::RealtimeMessage{quelva::Json(raw)});
  ASSERT_TRUE(settle());
  EXPECT_FALSE(state().isProcessing);
  EXPECT_EQ(state().notice.text, ImageStudioNotice::Text::generationFailed);
  EXPECT_EQ(state().notice.detail, "The picture could not be made");
  EXPECT_EQ(state().tasks.last().status, ImageGenerationTaskStatus::failed);

  // "completed" without a picture leaves processing as it was.
  raw["status"] = "processing";
  // Turns processing on again after the failure, so that the "completed" that follows has
  // something to leave unchanged.
  add(ev::RealtimeMessage{quelva::Json(raw)});
  raw["status"] = "completed";
  add(ev::RealtimeMessage{quelva::Json(raw)});
  ASSERT_TRUE(settle());
  EXPECT_TRUE(state().isProcessing);
  EXPECT_FALSE(state().generatedImageUrl.has_value());
}

TEST_F(ImageStudioRealtimeTest, RepeatedResultIdsAppendNothing) {
  const QString id = startRun();
  finishImageGeneration(server(), id, QStringLiteral("completed"), QStringLiteral("https://cdn.example/one.png"));
  ASSERT_TRUE(waitUntil([&] { return state().history.size() == 1; }));
  // A copy, to compare with after the message has been handled.
  const ImageStudioState before = state();
  Json raw = server().record(QStringLiteral("image_generations"), id);
  // The result keeps its id and changes only its address. Results are merged by id, so the new
  // address is not taken up either.
  raw["generations"][0]["generatedImageUrl"] = "https://cdn.example/changed.png";
  // Pending and from another run, so the message cannot count as the end of the current one and
  // any change to the history would come from merging.
  raw["status"] = "pending";
  raw["configs"]["runId"] = "run_other";
  add(ev::RealtimeMessage{quelva::Json(raw)});
  ASSERT_TRUE(settle());
  EXPECT_EQ(state().history, before.history);
  EXPECT_EQ(state().mergedGenerationIds, before.mergedGenerationIds);
}

TEST(ImageDimensions, HeadersCutShortOrLyingGiveNone) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<ImageDimensions> size;
  };
  // Width and height are stored less one and packed into bits from byte 21 on. 0x3F and 0x01 give
  // 0x13F, or 319, so the width is 320; the height's bits stay zero, which means 1.
  QByteArray lossless = webpHeader('L');
  lossless[21] = char(0x3F);  // width - 1 = 0x3F | (0x01 << 8)
  lossless[22] = char(0x01);
  // A size comes back only when the header is whole and its numbers make sense. The PNG cut to 24
  // bytes still holds both its dimensions and is refused all the same, and the JPEG segment that
  // claims 0xFFFF bytes is not followed past the end of the data.
  const QList<Case> cases = {
      {"png", pngHeader(1920, 1080), ImageDimensions{1920, 1080}},
      {"png cut short", pngHeader(1920, 1080).left(24), std::nullopt},
      {"png of zero width", pngHeader(0, 1080), std::nullopt},
      {"png beyond any size", pngHeader(0xFFFFFFFF, 10), std::nullopt},
      {"baseline jpeg", jpegHeader(0xC0, 640, 480), ImageDimensions{640, 480}},
      {"progressive jpeg", jpegHeader(0xC2, 800, 600), ImageDimensions{800, 600}},
      {"jpeg cut in its frame", jpegHeader(0xC2, 800, 600).left(26), std::nullopt},
      {"jpeg whose segment runs past the end", QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF", 6) + QByteArray(20, '\0'),
       std::nullopt},
      {"lossy webp", [] {
         // Built in a lambda called on the spot, because the header needs its bytes patched inside
         // the list.
         QByteArray b = webpHeader(' ');
         // Two little-endian numbers: 0x80 and 0x07 make 0x0780, or 1920, and 0x38 and 0x04 make
         // 0x0438, or 1080.
         b[26] = char(0x80); b[27] = char(0x07); b[28] = char(0x38); b[29] = char(0x04);
         return b;
       }(), ImageDimensions{1920, 1080}},
      {"lossless webp", lossless, ImageDimensions{0x13F + 1, 1}},
      {"extended webp", webpHeader('X'), std::nullopt},
      {"webp cut short", webpHeader(' ').left(30), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares optionals, so a size found where none is expected fails as a wrong size does.
    EXPECT_EQ(decodeImageDimensions(c.bytes), c.size);
  }
}

}  // namespace
}  // namespace ravureda::studio_test
