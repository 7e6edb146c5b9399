/*
 * Drives LogoStudioBloc with events and checks the state it publishes, the requests that reach the
 * platform double and what the share step receives. A generation's outcome is set on the double
 * first and reaches the state only through a later reading, so the tests pair finish() with a move
 * of the test clock. Events are handled asynchronously, which is why expectations follow a wait on
 * a state change or on the notice serial. Route overrides with a count of 1 serve a single
 * request, after which the double answers normally again.
 */
#include "tests/quelva_ravureda/tools/ai/logo_studio/logo_studio_fixture.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "tests/support/unwritable_folder.h"

#include <QTemporaryDir>

namespace ravureda::logo_test {
namespace {

namespace ev = logo_studio_event;
using fake_platform::ImageGenerationOutcome;
using fake_platform::Json;
using fake_platform::Override;
using test_support::waitUntil;

TEST_F(LogoStudioTest, AStartSendsTheFormAndTheQualifyingAttachmentsThenReadsAtOnceAndEveryTwoSeconds) {
  const QString picture = hostUrl() + QStringLiteral("/storage/ai/ref.png");
  add(ev::SetAttachments{{quelva::ImageAttachment{picture, std::nullopt, std::nullopt},
                          quelva::UrlAttachment{QStringLiteral("https://shop.example"), std::nullopt, std::nullopt}}});
  // The spaces around both texts are there to be trimmed: the request below carries "Atlas" and
  // "shop".
  start(QStringLiteral(" Atlas "), QStringLiteral(" shop "));
  const auto sent = server().lastRequest("POST", kStartPath);
  ASSERT_TRUE(sent);
  // Colours travel as unsigned ARGB numbers: 4294901760 is 0xFFFF0000 (opaque red) and 4278190335
  // is 0xFF0000FF (opaque blue), both too large for a signed 32-bit integer. Of the two
  // attachments only the image is sent; the link is left out.
  EXPECT_EQ(sent->json, Json::parse(QStringLiteral(R"({"logoName":"Atlas","description":"shop","color1":4294901760,)"
                                                   R"("color2":4278190335,"aspectRatio":"1:1",)"
                                                   R"("attachments":[{"type":"image","value":"%1"}]})")
                                        .arg(picture)
                                        .toStdString()));
  ASSERT_TRUE(state().generationId);
  EXPECT_TRUE(state().generating);
  EXPECT_TRUE(state().showsProgress());
  EXPECT_EQ(state().notice.text, LogoStudioNotice::Text::started);
  // The first reading went at once; the next waits for the 2 s tick.
  EXPECT_EQ(readings_->sent, 1);
  // 1999 ms and then 1 ms pin the interval from both sides: nothing is sent before 2000 ms, and
  // one reading goes exactly then.
  clock_->advance(1999ms);
  EXPECT_EQ(readings_->sent, 1);
  const int before = readings_->sent;
  clock_->advance(1ms);
  EXPECT_EQ(readings_->sent, before + 1);
  ASSERT_TRUE(waitUntil([&] { return !bloc_->isReading(); }));

  // Published, with the picture only in its last attempt.
  ImageGenerationOutcome done;
  done.status = QStringLiteral("published");
  done.generatedImageUrl = QString();
  // With the top-level address empty, the result comes from the attempts. The first one has an
  // address too, so this also shows that the last attempt is taken, not the first with a picture.
  done.generations = Json::array({Json{{"imageUrl", ""}, {"generatedImageUrl", "https://cdn.example/first.png"}},
                                  Json{{"generatedImageUrl", logoUrl().toStdString()}}});
  finish(done);
  nextTick();
  EXPECT_EQ(state().resultUrl, logoUrl());
  EXPECT_FALSE(state().generating);
  EXPECT_FALSE(state().error);
  EXPECT_FALSE(bloc_->isPolling());
  EXPECT_TRUE(state().showsResult());
}

TEST_F(LogoStudioTest, AGenerationEndsOnlyWithAPictureOrAFailure) {
  start();
  // Finished, but no address anywhere yet: asked again.
  ImageGenerationOutcome empty;
  empty.status = QStringLiteral("completed");
  // This changes only the double; the holder learns of it from the reading that nextTick()
  // triggers.
  finish(empty);
  nextTick();
  EXPECT_TRUE(bloc_->isPolling());
  EXPECT_TRUE(state().generating);

  ImageGenerationOutcome failed;
  failed.status = QStringLiteral("failed");
  finish(failed);
  nextTick();
  // The outcome carries no error text, so the general wording is shown.
  EXPECT_EQ(shownError(), QStringLiteral("Generation failed"));
  EXPECT_FALSE(state().generating);
  EXPECT_FALSE(bloc_->isPolling());
  EXPECT_FALSE(state().showsProgress());

  // The platform's own words when it gives them.
  start();
  failed.error = QStringLiteral("The prompt was refused");
  finish(failed);
  nextTick();
  EXPECT_EQ(shownError(), QStringLiteral("The prompt was refused"));
}

TEST_F(LogoStudioTest, AReadingThatFailsSetsTheErrorAndPollingGoesOn) {
  server().overrideRoute("GET", QStringLiteral("/v1/image_generations/:id"),
                         Override::reply(400, Json{{"message", "Storage is down"}}, 1));
  // The reading sent right after the start takes the 400. The generation still counts as running,
  // so start() waits for that reply before it returns.
  start();
  EXPECT_EQ(shownError(), QStringLiteral("Storage is down"));
  EXPECT_TRUE(state().generating);
  EXPECT_TRUE(bloc_->isPolling());
  // Generating alone does not show the progress card: an error hides it while polling continues.
  EXPECT_FALSE(state().showsProgress());

  // A later reading that ends nothing leaves the error; one that ends the
  // generation with a picture clears it.
  nextTick();
  EXPECT_EQ(shownError(), QStringLiteral("Storage is down"));
  finishWithPicture();
  EXPECT_FALSE(state().error);
  EXPECT_FALSE(state().generating);
}

TEST_F(LogoStudioTest, ATickWhileAReadingIsUnderWayAsksNothing) {
  start();
  // The next reading is answered only after 5 s of the test clock.
  server().setClock(*clock_);
  server().overrideRoute("GET", QStringLiteral("/v1/image_generations/:id"), Override::delayed(5000ms, 1));
  clock_->advance(2s);
  EXPECT_EQ(readings_->sent, 2);
  const QString path = QStringLiteral("/v1/image_generations/") + *state().generationId;
  // The clock may move only once the slow request has arrived, or the 5 s delay could begin after
  // part of that time had passed. Two requests are expected: the one from start() and this one.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", path).size() == 2; }));
  // The ticks at 2 s and 4 s into the slow reading are skipped.
  clock_->advance(2s);
  clock_->advance(2s);
  EXPECT_EQ(readings_->sent, 2);
  EXPECT_TRUE(bloc_->isReading());
  clock_->advance(1s);
  ASSERT_TRUE(waitUntil([&] { return !bloc_->isReading(); }));
  // The tick after it asks again.
  clock_->advance(1s);
  EXPECT_EQ(readings_->sent, 3);
}

TEST_F(LogoStudioTest, AnEarlierGenerationsReadingNeitherHoldsBackNorChangesTheNextOne) {
  start();
  const QString first = *state().generationId;
  server().setClock(*clock_);
  server().overrideRoute("GET", QStringLiteral("/v1/image_generations/:id"), Override::delayed(5000ms, 1));
  clock_->advance(2s);
  ASSERT_TRUE(bloc_->isReading());
  // The merchant goes back to the form and asks again meanwhile.
  add(ev::ClearResult{});
  ASSERT_TRUE(waitUntil([&] { return !bloc_->isBusy() && !state().generating; }));
  const int before = readings_->sent;
  // The clock stands still inside start(), so the delayed answer cannot arrive there. start()
  // waits for isReading() to turn false and would time out if the abandoned reading still counted.
  start(QStringLiteral("Second"));
  ASSERT_TRUE(state().generationId);
  EXPECT_NE(*state().generationId, first);
  // Its first reading went at once, the earlier one's notwithstanding.
  EXPECT_GT(readings_->sent, before);
  ImageGenerationOutcome done;
  done.status = QStringLiteral("completed");
  done.generatedImageUrl = logoUrl("first.png");
  // The picture goes to the first id only, so a result in the state could come from nowhere but
  // the earlier generation.
  ASSERT_FALSE(fake_platform::setImageGenerationOutcome(server(), first, done).is_null());
  clock_->advance(5s);
  ASSERT_TRUE(waitUntil([&] { return !bloc_->isReading(); }));
  EXPECT_FALSE(state().resultUrl);
  EXPECT_TRUE(state().generating);
}

TEST_F(LogoStudioTest, ARefusedStartClearsTheEarlierGenerationSoNoProgressCardStays) {
  start();
  // Leaves a finished logo behind, so the first case below has an id and a result to clear.
  finishWithPicture();
  struct Case {
    const char* name;
    Override reply;
    LogoStudioNotice::Text text;
    QString detail;
  };
  const auto& failures = LocaleSettings::instance().currentTranslations().app().failures();
  // A 200 reply can be a refusal as well: success false brings its own reason, and success without
  // an id counts as a bad reply. For the 402 the translated low-balance text replaces the server's
  // message.
  const QList<Case> cases = {
      {"refused with its reason", Override::reply(200, Json{{"success", false}, {"error", "Not enough balance"}}, 1),
       LogoStudioNotice::Text::startFailed, QStringLiteral("Not enough balance")},
      {"accepted without an id", Override::reply(200, Json{{"success", true}}, 1), LogoStudioNotice::Text::startFailed,
       failures.badReply()},
      {"refused for a low balance", Override::reply(402, Json{{"message", "Insufficient balance"}}, 1),
       LogoStudioNotice::Text::startFailed, failures.lowBalance()},
      {"no connection", Override::drop(2), LogoStudioNotice::Text::startFailed, failures.connection()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().overrideRoute("POST", kStartPath, c.reply);
    start();
    EXPECT_FALSE(state().generating);
    EXPECT_FALSE(state().generationId);
    EXPECT_FALSE(state().resultUrl);
    EXPECT_FALSE(state().showsProgress());
    EXPECT_FALSE(bloc_->isPolling());
    EXPECT_EQ(state().notice.kind, LogoStudioNotice::Kind::error);
    EXPECT_EQ(state().notice.text, c.text);
    // Kept as its reason, worded when shown.
    ASSERT_TRUE(state().notice.reason);
    EXPECT_EQ(failureText(*state().notice.reason, LocaleSettings::instance().currentTranslations()), c.detail);
    // Keeps a reply that was not used up from answering the next case's start.
    server().clearOverrides();
  }
}

TEST_F(LogoStudioTest, ADownloadSavesThePngUnderTheLogosName) {
  start();
  finishWithPicture();
  // The name is trimmed and already ends in .png, so no second extension is added.
  add(ev::Download{QStringLiteral(" brand.png ")});
  ASSERT_TRUE(waitUntil([&] { return share_.shared == 1 && state().notice.text == LogoStudioNotice::Text::downloaded; }));
  EXPECT_EQ(share_.fileName, "brand.png");
  EXPECT_EQ(share_.mimeType, "image/png");
  EXPECT_TRUE(share_.bytes.startsWith("\x89PNG"));
  EXPECT_FALSE(state().downloading);
  // The picture came without the platform's headers.
  const auto fetched = server().lastRequest("GET", QStringLiteral("/storage/ai/logo_atlas.png"));
  ASSERT_TRUE(fetched);
  // The picture is fetched through services.images, a client of its own without the bearer token
  // that the platform client carries.
  EXPECT_FALSE(fetched->hasHeader("Authorization"));

  // The merchant closes the save dialog: nothing is said.
  share_.savedTo.reset();
  const int serial = state().notice.serial;
  add(ev::Download{QStringLiteral("brand.PNG")});
  // With no notice to wait for, the end of the download is seen from the share count, the
  // downloading flag and the idle holder together.
  ASSERT_TRUE(waitUntil([&] { return share_.shared == 2 && !state().downloading && !bloc_->isBusy(); }));
  // Only a lower-case .png counts as the extension, so brand.PNG gets another one.
  EXPECT_EQ(share_.fileName, "brand.PNG.png");
  EXPECT_EQ(state().notice.serial, serial);

  // A copy that could not be written is told by its text.
  share_.failure = QStringLiteral("disk full");
  add(ev::Download{QString()});
  // The share step counts the call before it throws, so the count reaches 3 although the copy
  // failed. An empty name falls back to logo.png.
  ASSERT_TRUE(waitUntil([&] { return share_.shared == 3 && state().notice.serial > serial; }));
  EXPECT_EQ(share_.fileName, "logo.png");
  EXPECT_EQ(state().notice.kind, LogoStudioNotice::Kind::error);
  EXPECT_EQ(state().notice.text, LogoStudioNotice::Text::failure);
}

TEST_F(LogoStudioTest, ACopyThatCannotBeWrittenIsToldAndNotHandedOver) {
  QTemporaryDir root;
  LogoStudioServices refusing = services();
  refusing.shareFolder = test_support::unwritableFolder(root.path());
  // The fixture's helpers go through bloc_, so start() and finishWithPicture() now drive this
  // holder with the refusing folder.
  bloc_ = std::make_unique<LogoStudioBloc>(refusing);
  start();
  finishWithPicture();
  const int serial = state().notice.serial;
  add(ev::Download{QStringLiteral("brand")});
  ASSERT_TRUE(waitUntil([&] { return state().notice.serial > serial && !bloc_->isBusy(); }));
  EXPECT_EQ(state().notice.kind, LogoStudioNotice::Kind::error);
  EXPECT_EQ(state().notice.text, LogoStudioNotice::Text::failure);
  EXPECT_FALSE(state().notice.detail.isEmpty());
  EXPECT_FALSE(state().downloading);
  // The failure comes before the share step, which is never called.
  EXPECT_EQ(share_.shared, 0);
}

TEST_F(LogoStudioTest, APictureThatIsNotThereOrEmptySavesNothing) {
  start();
  finishWithPicture();
  for (const Override& reply : {Override::reply(404, QByteArray("gone"), 1), Override::reply(200, QByteArray(), 1)}) {
    server().overrideRoute("GET", QStringLiteral("/storage/ai/logo_atlas.png"), reply);
    // Both replies end in the same notice text, so only a higher serial tells the second message
    // from the first.
    const int serial = state().notice.serial;
    add(ev::Download{QStringLiteral("brand")});
    ASSERT_TRUE(waitUntil([&] { return state().notice.serial > serial; }));
    EXPECT_EQ(state().notice.text, LogoStudioNotice::Text::failedLoadImage);
    EXPECT_FALSE(state().downloading);
  }
  EXPECT_EQ(share_.shared, 0);
  EXPECT_TRUE(state().showsResult());
}

TEST_F(LogoStudioTest, ApplyingSendsOnlyTheLogoAddressAndReloadsTheStores) {
  start();
  finishWithPicture();
  add(ev::ApplyToStore{QStringLiteral("sto_atlas01")});
  ASSERT_TRUE(waitUntil([&] { return state().notice.text == LogoStudioNotice::Text::applied; }));
  const auto put = server().lastRequest("PUT", QStringLiteral("/v1/stores/sto_atlas01"));
  ASSERT_TRUE(put);
  // The whole body is compared, so an extra store field in the request would fail the test.
  EXPECT_EQ(put->json, (Json{{"logoUrl", logoUrl().toStdString()}}));
  EXPECT_EQ(reloads_, 1);
  EXPECT_FALSE(state().applying);

  // A refusal is told and reloads nothing.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         Override::reply(403, Json{{"message", "You are not a member of this store"}}, 1));
  add(ev::ApplyToStore{QStringLiteral("sto_atlas01")});
  ASSERT_TRUE(waitUntil([&] { return state().notice.text == LogoStudioNotice::Text::failure; }));
  EXPECT_EQ(state().notice.detail, QStringLiteral("You are not a member of this store"));
  // Still the one reload from the successful apply above.
  EXPECT_EQ(reloads_, 1);
  EXPECT_TRUE(state().showsResult());
}

TEST_F(LogoStudioTest, BackToTheFormClearsTheResultAndKeepsTheChoices) {
  // Alpha 0x80 makes this a half-transparent green, which shows that the alpha part is kept and
  // not forced to opaque.
  add(ev::SetColor{2, 0x8000FF00u});
  add(ev::SetAspectRatio{QStringLiteral("16:9")});
  start();
  finishWithPicture();
  add(ev::ClearResult{});
  ASSERT_TRUE(waitUntil([&] { return !state().resultUrl; }));
  EXPECT_FALSE(state().generationId);
  EXPECT_FALSE(state().error);
  EXPECT_FALSE(state().showsProgress());
  // Never set in this test: this is the default red, the same value the first test sends as
  // 4294901760.
  EXPECT_EQ(state().color1, 0xFFFF0000u);
  EXPECT_EQ(state().color2, 0x8000FF00u);
  EXPECT_EQ(state().aspectRatio, QStringLiteral("16:9"));
  // An empty choice of shape stands for the square.
  add(ev::SetAspectRatio{QString()});
  ASSERT_TRUE(waitUntil([&] { return state().aspectRatio == QStringLiteral("1:1"); }));
}

}  // namespace
}  // namespace ravureda::logo_test
