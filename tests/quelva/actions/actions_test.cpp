/*
 * Drives Actions through a real HttpClient against the fixture's fake platform server, and checks
 * both the exact bytes sent and the values read back. A test sets a canned reply on a route if it
 * needs one, runs the call to its end with runTask, then looks at the result or at the last
 * request the server logged for that path. Failures arrive in two ways that the tests keep apart.
 * Generation calls turn bad arguments, refusals and lost connections into a result with success
 * false, while cancellation and calls that return plain data, such as a link or a list of tabs,
 * raise exceptions.
 */
#include "quelva/actions/actions.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class ActionsTest : public test_support::FakePlatformTest {
 protected:
  // GoogleTest runs only the most derived SetUp, so the base one has to be called by hand, and
  // before apiBaseUrl() and server() are used.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<Actions>(*http_);
  }
  // Request bodies are compared as raw text, so the order of the fields and the spacing count as
  // well as the values. The result of lastRequest is dereferenced unchecked: call this only after
  // a request to that path has been made.
  [[nodiscard]] QByteArray lastBody(const QString& path) { return server().lastRequest("*", path)->body; }
  [[nodiscard]] QByteArray lastQuery(const QString& path) { return server().lastRequest("*", path)->rawQuery; }
  // Puts a canned 200 reply on one route. It has to be in place before the call that should
  // receive it.
  void answer(const char* method, const QString& path, const char* body) {
    server().overrideRoute(method, path, fake_platform::Override::reply(200, QByteArray(body), 1));
  }
  // A client whose every request is refused at the socket.
  [[nodiscard]] static std::unique_ptr<Actions> unreachable(std::unique_ptr<HttpClient>& holder) {
    // The client is handed to the caller through holder because the Actions built on it keeps
    // using it; holder must outlive the returned object.
    holder = std::make_unique<HttpClient>(QUrl(QStringLiteral("http://127.0.0.1:1/v1")));
    return std::make_unique<Actions>(*holder);
  }
  // The two unset fields are left out when the image is written, so it goes out as type and value
  // alone.
  [[nodiscard]] static QList<Attachment> oneImage() {
    return {ImageAttachment{QStringLiteral("https://cdn.example/a.png"), std::nullopt, std::nullopt}};
  }

  const QString kStore = QStringLiteral("sto_atlas01");
  // Members are destroyed in reverse order, so actions_ goes before the client it works through.
  // Keep http_ declared first.
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Actions> actions_;
};

const QString kLogoPath = QStringLiteral("/v1/actions/generateLogo");
const QString kCodePath = QStringLiteral("/v1/actions/generateSimpleCode");

// Colours travel as unsigned decimal numbers: 0xFF112233 becomes 4279312947, which would turn
// negative in a signed 32-bit integer. The name and the description are trimmed, and an empty
// aspect ratio or attachment list is left out of the body.
TEST_F(ActionsTest, LogoSendsOnlyWhatIsSetAndFollowsTheGeneration) {
  const auto started = runTask(actions_->generateLogo(QStringLiteral(" Atlas "), QStringLiteral(" shoes "), 0xFF112233u,
                                                      0xFFFFFFFFu, QString(), QList<Attachment>{}));
  EXPECT_EQ(lastBody(kLogoPath), R"({"logoName":"Atlas","description":"shoes","color1":4279312947,"color2":4294967295})");
  EXPECT_TRUE(started.success);
  ASSERT_TRUE(started.id);
  // The returned id has to lead to a record on the server, since that record is what a caller
  // follows afterwards.
  EXPECT_FALSE(server().record(QStringLiteral("image_generations"), *started.id).is_null());

  (void)runTask(actions_->generateLogo(QStringLiteral("A"), QString(), 1, 2, QStringLiteral("1:1"), oneImage()));
  // An empty description is still sent as "", unlike the optional fields, which disappear when
  // empty.
  EXPECT_EQ(lastBody(kLogoPath), R"({"logoName":"A","description":"","color1":1,"color2":2,"aspectRatio":"1:1",)"
                                 R"("attachments":[{"type":"image","value":"https://cdn.example/a.png"}]})");
}

// One canned reply and the result expected from it. An unset error means that the result must
// carry no error at all, which is not the same as an empty one.
struct LogoReplyCase {
  const char* name;
  const char* reply;
  bool success;
  const char* message;
  std::optional<const char*> error;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class LogoReply : public ActionsTest, public testing::WithParamInterface<LogoReplyCase> {};

TEST_P(LogoReply, IsReadWithItsDefaults) {
  answer("POST", kLogoPath, GetParam().reply);
  const auto r = runTask(actions_->generateLogo(QStringLiteral("A"), QString(), 1, 2, QString(), std::nullopt));
  EXPECT_EQ(r.success, GetParam().success);
  EXPECT_EQ(r.message, QString::fromUtf8(GetParam().message));
  EXPECT_EQ(r.error, GetParam().error ? std::optional(QString::fromUtf8(*GetParam().error)) : std::nullopt);
}

// The first case also carries a metadata list and no message: the call still succeeds, with a
// stand-by text as its message. A refusal keeps the server's own message and error, while a reply
// that is not an object gets fixed texts for both. Case names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, LogoReply,
    testing::Values(
        LogoReplyCase{"NoMessage", R"({"success":true,"id":"g1","metadata":[1]})", true, "Unknown response", std::nullopt},
        LogoReplyCase{"RefusedAsItCame", R"({"success":false,"message":"No credit","error":"balance"})", false,
                      "No credit", "balance"},
        // Success without a generation to follow is no success.
        LogoReplyCase{"SuccessWithoutId", R"({"success":true,"message":"ok"})", false, "ok",
                      "The server accepted the request but named no generation."},
        LogoReplyCase{"NotAnObject", R"([1])", false, "Failed to generate logo",
                      "An unexpected error occurred. Please try again."}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionsTest, SimpleCodeChecksItsArgumentsAndNeverThrows) {
  // Both the store and the input are blank here, and the store's error is the one reported, so the
  // store is checked first.
  const auto noStore = runTask(actions_->generateSimpleCode(QStringLiteral("  "), GenerateSimpleCodeLanguage::html,
                                                            AICodeGenerationMode::create, QString()));
  EXPECT_EQ(noStore.error, QStringLiteral("Store ID cannot be empty"));
  const auto blank = runTask(actions_->generateSimpleCode(QStringLiteral("  "), GenerateSimpleCodeLanguage::html,
                                                          AICodeGenerationMode::create, kStore));
  EXPECT_FALSE(blank.success);
  EXPECT_EQ(blank.message, QStringLiteral("Failed to generate code"));
  EXPECT_EQ(blank.error, QStringLiteral("Input description cannot be empty"));
  // Both refusals were made before anything was sent. This check has to stay ahead of the first
  // valid call below, which does reach the route.
  EXPECT_TRUE(server().requests("POST", kCodePath).isEmpty());

  const auto made = runTask(actions_->generateSimpleCode(QStringLiteral(" a title "), GenerateSimpleCodeLanguage::markdown,
                                                         AICodeGenerationMode::edit, kStore));
  EXPECT_EQ(lastBody(kCodePath), R"({"storeId":"sto_atlas01","language":"markdown","input":"a title","mode":"edit"})");
  EXPECT_TRUE(made.hasData());

  // Success with an empty data string counts as having no data, so callers should ask hasData()
  // and not rely on success alone.
  answer("POST", kCodePath, R"({"success":true,"data":""})");
  EXPECT_FALSE(runTask(actions_->generateSimpleCode(QStringLiteral("x"), GenerateSimpleCodeLanguage::html,
                                                    AICodeGenerationMode::create, kStore))
                   .hasData());

  std::unique_ptr<HttpClient> holder;
  // The temporary Actions lives until the end of the full expression, so it is still there while
  // runTask waits for the call.
  const auto offline = runTask(unreachable(holder)->generateSimpleCode(
      QStringLiteral("x"), GenerateSimpleCodeLanguage::html, AICodeGenerationMode::create, kStore));
  EXPECT_FALSE(offline.success);
  EXPECT_EQ(offline.message, QStringLiteral("Network error occurred"));
  EXPECT_EQ(offline.error, QStringLiteral("Failed to connect to the server. Please check your internet connection."));
  // The failure itself is kept for the screens to word: here the client's
  // connection error; for a refusal, the reply's status.
  ASSERT_TRUE(offline.failure);
  EXPECT_THROW(std::rethrow_exception(offline.failure), HttpError);
  server().overrideRoute("POST", kCodePath, fake_platform::Override::reply(402, QByteArray("{}"), 1));
  const auto refused = runTask(actions_->generateSimpleCode(QStringLiteral("x"), GenerateSimpleCodeLanguage::html,
                                                            AICodeGenerationMode::create, kStore));
  ASSERT_TRUE(refused.failure);
  // rethrow_exception never returns normally, so no failure line is needed after it. An exception
  // of another type would escape the catch and fail the test.
  try {
    std::rethrow_exception(refused.failure);
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 402);
  }
}

// Cancelling is the one outcome here that does not become a result: it leaves generateLogo as an
// HttpError of kind cancel, so a caller who gave up cannot mistake it for a failed generation.
TEST_F(ActionsTest, AGenerationWhoseCallerGaveUpEndsCancelledNotWithAResult) {
  // The reply is held back so that the cancellation arrives while the request is still waiting for
  // it.
  server().overrideRoute("POST", kLogoPath, fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  CancelToken token;
  // Cancelling from the server's own signal ensures that the request has reached it. A token
  // cancelled before the call would test a different path.
  QObject::connect(&server(), &fake_platform::FakePlatform::requestLogged, &server(),
                   [&](const fake_platform::Request&) { token.cancel(); });
  try {
    (void)runTask(actions_->generateLogo(QStringLiteral("A"), QString(), 1, 2, QString(), std::nullopt, token));
    FAIL() << "a result came back";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpError::Kind::cancel);
  }
}

TEST_F(ActionsTest, SpreadsheetConsentAndHeaders) {
  const QString url = runTask(actions_->getGoogleSheetsAuthUrl(QStringLiteral("sto_atlas01")));
  EXPECT_TRUE(url.startsWith(QStringLiteral("https://accounts.google.com/")));
  // Reserved characters stay inside the one parameter.
  EXPECT_THROW((void)runTask(actions_->getGoogleSheetsAuthUrl(QStringLiteral("sto_atlas01&admin=1"))), HttpError);
  // The "&" and "=" of the store id arrive as %26 and %3D, so "admin" does not become a parameter
  // of its own. The request is in the log even though the call threw.
  EXPECT_EQ(lastQuery(QStringLiteral("/v1/oauth2/google/sheets/auth-url")), "storeId=sto_atlas01%26admin%3D1");

  const QList<Json> columns = {Json::parse(QByteArray(R"({"field":"id","name":"ID","enabled":true})"))};
  const auto synced = runTask(actions_->syncHeaders(columns, QStringLiteral("exp1"), QStringLiteral("Orders"), kStore));
  // The store goes into the path and not into the body, and the columns are passed on as they were
  // given.
  EXPECT_EQ(lastBody(QStringLiteral("/v1/stores/sto_atlas01/integrations/google-sheets/sync-headers")),
            R"({"sheetId":"exp1","sheetName":"Orders","columns":[{"field":"id","name":"ID","enabled":true}]})");
  EXPECT_EQ(synced.value(QStringLiteral("headers")).toInt(), 1);

  // Changing the header on http_ affects the existing actions_, because both use the same client.
  // The stranger's token stays set from here on, so calls that need the merchant belong above this
  // line.
  http_->setHeader("Authorization", "Bearer " + server().issueToken(QStringLiteral("usr_stranger")).toUtf8());
  EXPECT_THROW((void)runTask(actions_->syncHeaders(columns, QStringLiteral("e"), QStringLiteral("n"), kStore)), HttpError);
}

// The same page request is used twice: first with blank text and no attachments, which is refused,
// then with an image, which makes the blank text acceptable.
TEST_F(ActionsTest, LandingPagesVoiceAndImageGenerations) {
  Actions::ImageLandingPageRequest page;
  page.text = QStringLiteral("  ");
  page.aspectRatio = QStringLiteral(" 9:16 ");
  page.imageModel = QStringLiteral(" ");
  auto refused = runTask(actions_->generateImageLandingPage(page));
  EXPECT_EQ(refused.error, QStringLiteral("Text cannot be empty"));
  EXPECT_EQ(refused.message, QStringLiteral("Failed to generate image landing page"));
  page.attachments = oneImage();
  EXPECT_TRUE(runTask(actions_->generateImageLandingPage(page)).success);
  // Blank text is sent as "", the ratio loses its spaces, and the blank image model is left out
  // altogether.
  EXPECT_EQ(lastBody(QStringLiteral("/v1/actions/generateImageLandingPage")),
            R"({"text":"","attachments":[{"type":"image","value":"https://cdn.example/a.png"}],"aspectRatio":"9:16"})");

  const auto job = runTask(actions_->generateAiLandingPage(std::nullopt, QStringLiteral("Summer"), QStringLiteral("prd_001"),
                                                           QString(), kStore));
  // Stops the test here on a failure, before the job id is dereferenced below.
  ASSERT_TRUE(job.success) << job.error.value_or(QString()).toStdString();
  const auto status = runTask(actions_->getAiLandingPageJobStatus(*job.jobId));
  EXPECT_EQ(status.status, QStringLiteral("completed"));
  EXPECT_TRUE(status.landingPageId);
  // An empty job id gives status "pending" together with an error. A caller that polls on the
  // status alone would keep waiting, so the error has to be looked at too.
  const auto noJob = runTask(actions_->getAiLandingPageJobStatus(QString()));
  EXPECT_EQ(noJob.status, QStringLiteral("pending"));
  EXPECT_EQ(noJob.error, QStringLiteral("jobId is required"));

  const auto voice = runTask(actions_->generateVoiceover(std::nullopt, true, QStringLiteral(" "), QStringLiteral(" hello "),
                                                         QStringLiteral("Kore")));
  // The blank third argument and the unset first one leave no trace in the body, and the text is
  // trimmed.
  EXPECT_EQ(lastBody(QStringLiteral("/v1/actions/generateVoiceover")),
            R"({"text":"hello","voiceName":"Kore","enhanceScript":true})");
  EXPECT_TRUE(voice.audioUrl);

  // The image is passed as bare bytes, with no file name or type. The length is given explicitly,
  // so the array holds exactly the four bytes 0x89, P, N and G.
  const auto image = runTask(actions_->editOrGenerateSimpleImage(QByteArray("\x89PNG", 4), QString(), kStore));
  EXPECT_TRUE(image.success);
  const auto parts = fake_platform::parseMultipart(
      *server().lastRequest("POST", QStringLiteral("/v1/actions/editOrGenerateSimpleImage")));
  ASSERT_TRUE(parts);
  QStringList names;
  for (const auto& part : *parts) names << part.name;
  // The empty prompt adds no part to the form. The resolution is present although the caller gave
  // none, so it has a default.
  EXPECT_EQ(names, (QStringList{"storeId", "resolution", "imageFile"}));
  EXPECT_EQ(parts->at(1).body, "MEDIA_RESOLUTION_MEDIUM");
  EXPECT_EQ(parts->at(2).contentType, "image/png");
  EXPECT_TRUE(parts->at(2).fileName->startsWith(QStringLiteral("image_")));
  EXPECT_EQ(runTask(actions_->editOrGenerateSimpleImage(std::nullopt, QStringLiteral(" "), kStore)).error,
            QStringLiteral("Either prompt or image bytes must be provided"));
}

// Three outcomes are compared: a creation, a refusal by the server and a missing store. Only the
// refusal carries validation errors and the raw reply.
TEST_F(ActionsTest, ProductUpdateKeepsTheRefusalBody) {
  const auto created = runTask(actions_->updateProductUsingAi(std::nullopt, QStringLiteral(" Caftan "),
                                                              QStringLiteral("create"), std::nullopt, kStore, true));
  EXPECT_EQ(lastBody(QStringLiteral("/v1/actions/updateProductUsingAi")),
            R"({"storeId":"sto_atlas01","input":"Caftan","mode":"create","useSearchGrounding":true})");
  EXPECT_TRUE(created.product);

  // An update without a product id is not stopped on the client; the server refuses it and names
  // productId in its validation errors.
  const auto refused = runTask(actions_->updateProductUsingAi(std::nullopt, QStringLiteral("x"), QStringLiteral("update"),
                                                              std::nullopt, kStore));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.message, QStringLiteral("AI product request failed"));
  // The call asked for "update", yet the refused result says "create". The mode of a refusal is
  // therefore no record of what was requested.
  EXPECT_EQ(refused.mode, QStringLiteral("create"));
  ASSERT_TRUE(refused.validationErrors);
  EXPECT_TRUE(refused.validationErrors->contains(QStringLiteral("productId")));
  EXPECT_TRUE(refused.raw && refused.raw->contains(QStringLiteral("validationErrors")));

  // The product id is given this time, so the empty store is the only thing missing. The error is
  // a general text that does not name the store, and the requested mode is kept.
  const auto noStore = runTask(actions_->updateProductUsingAi(std::nullopt, QStringLiteral("x"), QStringLiteral("update"),
                                                              QStringLiteral("prd_1"), QString()));
  EXPECT_EQ(noStore.error, QStringLiteral("An unexpected error occurred. Please try again."));
  EXPECT_EQ(noStore.message, QStringLiteral("Unexpected error"));
  EXPECT_EQ(noStore.mode, QStringLiteral("update"));
}

// The slots are held as a list of name and items pairs, which can keep the reply's order where a
// sorted map could not. A slot without items stays in the list, as "extra" shows.
TEST_F(ActionsTest, CustomComponentPayload) {
  Actions::CustomComponentRequest request;
  request.input = QStringLiteral("hero");
  request.storeId = kStore;
  const auto made = runTask(actions_->generateCustomComponentCode(request));
  EXPECT_TRUE(made.hasPayload());
  // The slots keep the reply's order ("items" before "extra"), not an alphabetical one.
  ASSERT_TRUE(made.slotLists);
  ASSERT_EQ(made.slotLists->size(), 2);
  EXPECT_EQ(made.slotLists->at(0).first, QStringLiteral("items"));
  EXPECT_EQ(made.slotLists->at(0).second.size(), 1);
  EXPECT_EQ(made.slotLists->at(1).first, QStringLiteral("extra"));
  EXPECT_TRUE(made.slotLists->at(1).second.isEmpty());

  // Success and some code are not enough for a payload: this reply has both, with an empty props
  // schema, and hasPayload() is false.
  answer("POST", QStringLiteral("/v1/actions/generateCustomComponentCode"), R"({"success":true,"code":"x","propsSchema":{}})");
  EXPECT_FALSE(runTask(actions_->generateCustomComponentCode(request)).hasPayload());
}

// The enum values are written in the platforms' spelling, so addToCart goes out as "AddToCart".
// The first call takes a list of orders and sends orderIds, while the second takes a single order
// and sends orderId.
TEST_F(ActionsTest, PixelEventsGoOutUnderTheirWireNames) {
  (void)runTask(actions_->sendEventsToMetaPixel(SendEventToMetaPixelActionEvents::addToCart,
                                                {QStringLiteral("o1"), QStringLiteral("o2")}, kStore));
  EXPECT_EQ(lastBody(QStringLiteral("/v1/actions/sendEventsToMetaPixel")),
            R"({"event":"AddToCart","storeId":"sto_atlas01","orderIds":["o1","o2"]})");
  const auto sent = runTask(actions_->sendEventToTiktokPixel(SendEventToTiktokPixelActionEvents::placeAnOrder,
                                                             QStringLiteral("o1"), kStore));
  EXPECT_EQ(lastBody(QStringLiteral("/v1/actions/sendEventToTiktokPixel")),
            R"({"event":"PlaceAnOrder","storeId":"sto_atlas01","orderId":"o1"})");
  EXPECT_TRUE(sent.value(QStringLiteral("success")).toBool());

  TiktokPixel pixel;
  pixel.id = QStringLiteral("px1");
  (void)runTask(actions_->sendTiktokPixelTestEvent(pixel, QStringLiteral("TEST1")));
  // An unset access token is written as null here instead of being left out, unlike the optional
  // fields of the generation requests.
  EXPECT_EQ(lastBody(QStringLiteral("/v1/actions/sendTiktokPixelTestEvent")),
            R"({"id":"px1","accessToken":null,"testCode":"TEST1"})");

  // An empty order id ends in an exception, not in a result with success false, so callers of the
  // pixel events need a handler.
  EXPECT_THROW((void)runTask(actions_->sendEventToMetaPixel(SendEventToMetaPixelActionEvents::lead, QString(), kStore)),
               HttpError);
}

TEST_F(ActionsTest, IntegrationRepliesAreReadOrRefused) {
  const auto tabs = runTask(actions_->fetchGoogleSheetsTabsByFileId(kStore, QStringLiteral("f/1?x")));
  EXPECT_EQ(lastQuery(QStringLiteral("/v1/actions/fetchGoogleSheetsTabsByFileId")), "storeId=sto_atlas01&fileId=f%2F1%3Fx");
  ASSERT_EQ(tabs.size(), 2);
  // The title holds the file id as it was before encoding, so "/" and "?" survived the trip
  // through the query as %2F and %3F.
  EXPECT_EQ(tabs[1].title, QStringLiteral("f/1?x"));
  // A list whose entries do not fit a tab raises TypeError; the bad entry is not skipped.
  answer("GET", QStringLiteral("/v1/actions/fetchGoogleSheetsTabsByFileId"), R"([{"id":1,"title":"A"}])");
  EXPECT_THROW((void)runTask(actions_->fetchGoogleSheetsTabsByFileId(kStore, QStringLiteral("f"))), TypeError);

  EXPECT_EQ(runTask(actions_->fetchYoucanProductsByHost(QStringLiteral("shop.example"))).size(), 3);  // the sample reply of data/import/youcan.json
  // A single object is refused where a list is expected, and is not taken as a list of one.
  answer("GET", QStringLiteral("/v1/actions/fetchYoucanProductsByHost"), R"({"title":"one"})");
  EXPECT_THROW((void)runTask(actions_->fetchYoucanProductsByHost(QStringLiteral("shop.example"))), TypeError);

  const auto token = runTask(actions_->createTokenForEcotrackByEmailAndPassword(
      QStringLiteral("https://atlas.ecotrack.example"), QStringLiteral("depot@ecotrack.example"),
      QStringLiteral("carrier-pass")));
  EXPECT_TRUE(token.success);
  EXPECT_TRUE(token.profile);
  // A 200 with an empty body is read as a failure with an empty message and no token. Nothing is
  // thrown, so callers must check success.
  server().overrideRoute("POST", QStringLiteral("/v1/actions/createTokenForEcotrackByEmailAndPassword"),
                         fake_platform::Override::reply(200, QByteArray(), 1));
  const auto empty = runTask(actions_->createTokenForEcotrackByEmailAndPassword(QStringLiteral("h"), QString(), QString()));
  EXPECT_FALSE(empty.success);
  EXPECT_TRUE(empty.message.isEmpty());
  EXPECT_FALSE(empty.apiToken);

  const auto feed = runTask(actions_->generateCatalogCsv(QStringLiteral("both"), kStore));
  EXPECT_TRUE(feed.value(QStringLiteral("downloadUrl")).toString().endsWith(QStringLiteral(".csv")));
  runTask(actions_->syncEcotrackOrders(QStringLiteral("id"), Json::parse(QByteArray(R"({"ord_1":"delivered"})")), kStore));
  EXPECT_EQ(lastBody(QStringLiteral("/v1/actions/syncEcotrackOrders")),
            R"({"storeId":"sto_atlas01","data":{"ord_1":"delivered"},"by":"id"})");
  // Here "phone" with an empty set of orders ends in HttpError, while "id" with one order is
  // accepted above.
  EXPECT_THROW(runTask(actions_->syncEcotrackOrders(QStringLiteral("phone"), Json::object(), kStore)), HttpError);
}

}  // namespace
