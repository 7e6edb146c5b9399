// What a newcomer meets on the sample platform of scripts/run: no update
// unless one is offered, AI runs that end by themselves when told to (the
// double's tests and the client tests keep them running until they end
// them), and the sample records' pictures served by the double itself.

#include "testing/fake_platform/image_generation_control.h"
#include "testing/fake_platform/update_feed_control.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <QImage>

#include <gtest/gtest.h>

using fake_platform::AiRunEnding;
using fake_platform::Json;
using fake_platform_test::send;
using namespace std::chrono_literals;

namespace {

class SampleRunsTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // From here on the server's time is the test's: planned endings come due when clock_ is
    // advanced, not while the test waits.
    server().setClock(clock_);
  }

  // A null body sends no bytes at all, as the GET calls need; an empty object would still go out
  // as "{}".
  fake_platform_test::HttpResult call(const QByteArray& method, const QString& path, const Json& body = nullptr) {
    const QByteArray bytes = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    return send(client_, method, apiBaseUrl() + path, bytes, {{"Authorization", sampleMerchantBearer()}});
  }
  // A studio run, a landing-page image and a logo, each started as the
  // screens start them; their generation ids.
  QStringList startThreeRuns() {
    // The order is relied on by the tests: ids[0] is the studio run, ids[1] the landing-page
    // image, ids[2] the logo. A reply object without an id adds an empty string, so the positions
    // hold.
    QStringList ids;
    // The studio route takes a multipart form, which call() cannot send because it writes JSON.
    // The body stays empty here and the form is set on the request afterwards.
    quelva::HttpRequest studio = fake_platform_test::httpRequest("POST", apiBaseUrl() + "/image_generations/generate", {},
                                                                 {{"Authorization", sampleMerchantBearer()}});
    quelva::MultipartForm form;
    for (const auto& [name, value] : {std::pair{"prompt", "A red caftan"}, std::pair{"aspectRatio", "1:1"},
                                      std::pair{"resolution", "1K"}})
      form.fields.append({QString::fromLatin1(name), QString::fromUtf8(value)});
    studio.body = form;
    const fake_platform_test::HttpResult started = test_support::runTask(fake_platform_test::resultOf(client_, studio));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot leave a function that
    // returns a value.
    EXPECT_EQ(started.status, 201) << started.body.toStdString();
    ids.append(QString::fromStdString(started.json().value("id", "")));
    ids.append(QString::fromStdString(
        call("POST", "/actions/generateImageLandingPage", Json{{"text", "Caftan page"}}).json().value("id", "")));
    ids.append(QString::fromStdString(
        call("POST", "/actions/generateLogo", Json{{"logoName", "Atlas"}, {"color1", 1}, {"color2", 2}}).json().value("id", "")));
    return ids;
  }
  // Reads the stored record, not a route's reply, so looking at a run sends no request.
  Json generation(const QString& id) { return server().record(QStringLiteral("image_generations"), id); }

  timing::TestClock clock_;
  quelva::HttpClient client_;
};

TEST_F(SampleRunsTest, TheUpdateFeedListsItsBuildsOnlyOnceOffered) {
  // Fetches the feed anew on each call, so the same address can be compared before and after the
  // offer.
  const auto manifest = [&] {
    return send(client_, "GET", hostUrl() + "/ravureda/app-archive.json").json();
  };
  const Json none = manifest();
  EXPECT_EQ(none["appName"], "quelva ravureda");
  // With nothing offered the list is present and empty, not left out.
  EXPECT_EQ(none["items"], Json::array());
  fake_platform::setUpdateOffered(server());
  const Json offered = manifest();
  ASSERT_EQ(offered["items"].size(), 3u);
  EXPECT_EQ(offered["items"][1]["url"], hostUrl().toStdString() + "/ravureda/builds/125");
}

TEST_F(SampleRunsTest, HeldRunsWaitForTheirTest) {
  EXPECT_EQ(fake_platform::aiRunEnding(server()), AiRunEnding::held);
  const QStringList ids = startThreeRuns();
  // Far longer than the three-second pause of the other tests. Draining the events then lets
  // anything queued by the advance run, so an ending planned by mistake would be seen.
  clock_.advance(1min);
  test_support::drainEvents();
  for (const QString& id : ids) EXPECT_EQ(generation(id)["status"], "pending") << id.toStdString();
}

TEST_F(SampleRunsTest, FinishedRunsEndWithADrawnPictureAfterThePause) {
  // Chosen before the runs start, so that it applies to all three.
  fake_platform::setAiRunEnding(server(), AiRunEnding::finished, 3s);
  const QStringList ids = startThreeRuns();
  // Brackets the pause: at 2.9 s the runs must still be pending, and the further 100 ms reach
  // exactly 3 s, when they must have ended.
  clock_.advance(2900ms);
  for (const QString& id : ids) EXPECT_EQ(generation(id)["status"], "pending") << id.toStdString();
  clock_.advance(100ms);
  for (const QString& id : ids) {
    SCOPED_TRACE(id.toStdString());
    const Json done = generation(id);
    EXPECT_EQ(done["status"], "completed");
    const std::string url = done.value("generatedImageUrl", "");
    // rfind with position 0 can match only at the start, so this is a prefix check. It comes
    // before the fetch, which keeps the request on the double's own host.
    ASSERT_EQ(url.rfind(hostUrl().toStdString() + "/storage/ai/", 0), 0u) << url;
    const fake_platform_test::HttpResult picture = send(client_, "GET", QString::fromStdString(url));
    EXPECT_EQ(picture.status, 200);
    // The first four bytes of the PNG signature.
    EXPECT_TRUE(picture.body.startsWith("\x89PNG"));
  }
  // The studios follow their runs on the owner's channel: the studio's and
  // the landing page's were announced, with the picture among the results.
  EXPECT_EQ(generation(ids[0])["generations"].size(), 1u);
  EXPECT_EQ(generation(ids[1])["generations"].size(), 1u);
  // A voice-over answers with its sound at once, as before.
  const Json voice = call("POST", "/actions/generateVoiceover", Json{{"text", "Salam"}, {"enhanceScript", false}}).json();
  EXPECT_EQ(voice["success"], true);
}

TEST_F(SampleRunsTest, FailedRunsEndWithAFailureAndVoiceOversAndLandingPagesFailToo) {
  fake_platform::setAiRunEnding(server(), AiRunEnding::failed, 3s);
  const QStringList ids = startThreeRuns();
  clock_.advance(3s);
  // The two kinds of run keep their error text in different places: the studio run inside configs,
  // the logo at the top level of the record.
  EXPECT_EQ(generation(ids[0])["status"], "failed");
  EXPECT_FALSE(generation(ids[0])["configs"].value("error", "").empty());
  EXPECT_EQ(generation(ids[2])["status"], "failed");
  EXPECT_FALSE(generation(ids[2]).value("error", "").empty());
  // A voice-over has no run to wait for: the failure and its message are in the reply itself.
  const Json voice = call("POST", "/actions/generateVoiceover", Json{{"text", "Salam"}, {"enhanceScript", false}}).json();
  EXPECT_EQ(voice["success"], false);
  EXPECT_FALSE(voice.value("message", "").empty());
  const Json job = call("POST", "/actions/generateAiLandingPage",
                        Json{{"storeId", "sto_atlas01"}, {"productId", "prd_001"}}).json();
  // The clock is not advanced after the job was started, so the first status request must already
  // report the failure.
  const Json status =
      call("GET", "/actions/getAiLandingPageJobStatus?jobId=" + QString::fromStdString(job.value("jobId", ""))).json();
  EXPECT_EQ(status["status"], "failed");
}

TEST_F(SampleRunsTest, ALandingPageRunIsTitledByItsPromptAndTheSampleRunStillGoingEnds) {
  fake_platform::setAiRunEnding(server(), AiRunEnding::finished, 3s);
  const QStringList ids = startThreeRuns();
  // Where the screens read a landing-page run's title.
  EXPECT_EQ(generation(ids[1])["configs"]["prompt"], "Caftan page");
  EXPECT_FALSE(generation(ids[1]).contains("prompt"));
  // The sample data holds one run still going: the sample platform ends it
  // with the others, announced on its owner's channel.
  ASSERT_EQ(generation(QStringLiteral("lpg_001"))["status"], "processing");
  // lpg_001 came with the sample data and was not started by a request, so its ending is planned
  // by this call. The clock has not moved since the three runs started, so one advance of 3 s
  // brings all four to their end.
  fake_platform::endRunningGenerationsAsPlanned(server());
  clock_.advance(3s);
  const Json ended = generation(QStringLiteral("lpg_001"));
  EXPECT_EQ(ended["status"], "completed");
  EXPECT_EQ(ended["generations"][0]["configs"]["prompt"], ended["configs"]["prompt"]);
  // Goes through the whole collection, so any other sample run still processing would be caught as
  // well.
  for (const Json& g : server().collection(QStringLiteral("image_generations")))
    EXPECT_NE(g.value("status", ""), "processing") << g.value("id", "");
}

TEST_F(SampleRunsTest, TheSampleRecordsPicturesAreServedByTheDouble) {
  const Json product = server().record(QStringLiteral("products"), QStringLiteral("prd_001"));
  const Json gallery = server().record(QStringLiteral("image_generations"), QStringLiteral("gen_001"));
  const Json order = server().collection(QStringLiteral("orders"))[0];
  const std::string host = hostUrl().toStdString();
  // A missing photo becomes an empty string, which then fails the prefix check below with its
  // trace. The second media entry is taken so that more than the main photo is covered.
  std::vector<std::string> urls{product.value("photoUrl", ""), product["media"][1].get<std::string>(),
                                gallery.value("generatedImageUrl", "")};
  for (const Json& item : order.value("items", Json::array())) urls.push_back(item.value("productPhotoUrl", ""));
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    // Ends the test before a request could go to a host other than the double.
    ASSERT_EQ(url.rfind(host + "/storage/", 0), 0u);
    const fake_platform_test::HttpResult picture = send(client_, "GET", QString::fromStdString(url));
    EXPECT_EQ(picture.status, 200);
    // A 200 alone could carry any bytes; the image is null unless Qt can decode them.
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());
  }
  // Nothing of the data names a host the double does not answer at.
  for (const QString& resource : {QStringLiteral("products"), QStringLiteral("orders"),
                                  QStringLiteral("image_generations"), QStringLiteral("image_prompt_templates")})
    EXPECT_EQ(server().collection(resource).dump().find("cdn.example"), std::string::npos) << resource.toStdString();
}

}  // namespace
