/*
 * Drives HttpClient against a fake platform server and judges it both by what the caller gets and
 * by what the server logged. Most requests run to their end through runTask, or through failure()
 * when an HttpError is expected, while routes are added or overridden to delay, drop, redirect or
 * refuse. The fixtures build on one another: the base one starts the server and the client, and
 * the redirect one adds a second server as another origin. A route has to be in place before the
 * request it is meant for.
 */
#include "quelva/core/http_client.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

using fake_platform::Override;
using quelva::HttpClient;
using quelva::HttpError;
using quelva::HttpRequest;
using quelva::Json;
using Wire = nlohmann::ordered_json;
using test_support::runTask;

namespace {

class HttpClientTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The server has to be up first, since apiBaseUrl() is read on the next line to build the
    // client.
    FakePlatformTest::SetUp();
    client = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    client->setHeader("Accept", "application/json");
    client->setHeader("X-Requested-With", "XMLHttpRequest");
  }

  // Runs the request and gives the error it fails with.
  HttpError failure(QCoro::Task<quelva::HttpResponse> task) {
    try {
      // Only HttpError is caught here; an exception of another type leaves the helper and fails
      // the test by itself.
      runTask(std::move(task));
    } catch (const HttpError& error) {
      return error;
    }
    ADD_FAILURE() << "the request succeeded";
    // Reached only after the failure is recorded. The function must still return a value, and this
    // one lets the caller's own checks go on.
    return HttpError(HttpError::Kind::unknown, {}, {}, std::nullopt);
  }

  // Held by pointer, which lets a test destroy the client while its requests are still waiting.
  std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, DefaultHeadersAreOneSharedMapForLaterRequests) {
  runTask(client->get(QStringLiteral("/configs")));
  client->setHeader("Authorization", "Bearer t1");
  runTask(client->get(QStringLiteral("/configs")));
  // The name is in lower case here but was capitalised when set, so removal has to ignore case.
  client->removeHeader("authorization");
  runTask(client->get(QStringLiteral("/configs")));

  const auto log = server().requests("GET", QStringLiteral("/v1/configs"));
  ASSERT_EQ(log.size(), 3);
  for (const auto& request : log) {
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("X-Requested-With"), "XMLHttpRequest");
  }
  // The three logged requests match the three phases: before the token was set, while it was set,
  // and after its removal.
  EXPECT_FALSE(log[0].hasHeader("Authorization"));
  EXPECT_EQ(log[1].header("Authorization"), "Bearer t1");
  EXPECT_FALSE(log[2].hasHeader("Authorization"));
}

TEST_F(HttpClientTest, BearerTokenGoesOnlyToTheApiOrigin) {
  fake_platform::FakePlatform other;
  // Port 0 lets the system pick a free port, which cannot be the one the fixture's server already
  // holds.
  ASSERT_TRUE(other.start(0));
  client->setHeader("Authorization", "Bearer secret");

  runTask(client->get(other.apiBaseUrl() + QStringLiteral("/configs")));
  // Same host, same scheme, another port: another origin.
  const auto foreign = other.lastRequest("GET", QStringLiteral("/v1/configs"));
  ASSERT_TRUE(foreign);
  // Authorization is held back, while Accept, another default header of the same client, still
  // goes out.
  EXPECT_FALSE(foreign->hasHeader("Authorization"));
  EXPECT_EQ(foreign->header("Accept"), "application/json");

  // An absolute address of the API's own origin keeps it.
  runTask(client->get(apiBaseUrl() + QStringLiteral("/configs")));
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/configs"))->header("Authorization"), "Bearer secret");
}

TEST_F(HttpClientTest, QueryAndPathSegmentsReachTheServerIntact) {
  QString seenId;
  server().addRoute("GET", QStringLiteral("/v1/echo/:id"),
                    [&seenId](const fake_platform::Request& request) {
                      seenId = request.param(QStringLiteral("id"));
                      return fake_platform::Reply::json(Wire{{"ok", true}});
                    },
                    fake_platform::Access::Public);
  // Each member shows one rule: a list repeats its key, a null leaves a bare key with no equals
  // sign, and the space and ampersand in q become %20 and %26, so the value cannot split into two
  // pairs.
  Json query = Json::parse(QByteArray(R"({"status":["a","b"],"q":"a b&c","trashed":null,"page":2})"));
  runTask(client->get(QStringLiteral("/echo/") + quelva::pathSegment(QStringLiteral("x/../y?z")), query));

  const auto request = server().lastRequest();
  ASSERT_TRUE(request);
  // The slashes inside the id stay encoded as %2F, so the route's :id matches them as one segment
  // and decodes it to the full text. Raw slashes would make several segments.
  EXPECT_EQ(request->rawPath, "/v1/echo/x%2F..%2Fy%3Fz");
  EXPECT_EQ(seenId, QStringLiteral("x/../y?z"));
  EXPECT_EQ(request->rawQuery, "status=a&status=b&q=a%20b%26c&trashed&page=2");
  EXPECT_EQ(request->queryValues(QStringLiteral("status")), (QStringList{"a", "b"}));
  EXPECT_EQ(request->queryValue(QStringLiteral("q")), QStringLiteral("a b&c"));
}

TEST_F(HttpClientTest, JsonAndMultipartBodiesCarryTheirContentTypes) {
  // The star stands for the method, which lets the POSTs and the PUT below share one route.
  server().addRoute("*", QStringLiteral("/v1/upload"),
                    [](const fake_platform::Request&) { return fake_platform::Reply::json(Wire{{"ok", true}}); },
                    fake_platform::Access::Public);

  runTask(client->post(QStringLiteral("/upload"), Json::parse(QByteArray(R"({"b":1,"a":null,"r":1.0})"))));
  auto request = server().lastRequest();
  EXPECT_EQ(request->header("Content-Type"), "application/json");
  // Member order, the null and the 1.0 come through unchanged, so the body equals the source text
  // byte for byte.
  EXPECT_EQ(request->body, R"({"b":1,"a":null,"r":1.0})");

  quelva::MultipartForm form;
  form.fields.append({QStringLiteral("folder"), QStringLiteral("media")});
  // The content has a zero byte in the middle, so its length is given: 4 for RIFF, 1 for the zero
  // and 4 for data make 9. A length taken from the C string would stop at 4.
  form.files.push_back({QStringLiteral("file"), QStringLiteral("voice.wav"), QByteArray("RIFF\0data", 9), "audio/wav"});
  qint64 lastSent = -1;
  HttpRequest upload;
  upload.method = "POST";
  upload.path = QStringLiteral("/upload");
  upload.body = form;
  upload.onSendProgress = [&](qint64 sent, qint64 total) { lastSent = sent; };
  runTask(client->send(upload));
  request = server().lastRequest();
  EXPECT_TRUE(request->header("Content-Type").startsWith("multipart/form-data; boundary="));
  EXPECT_TRUE(request->body.contains("Content-Disposition: form-data; name=\"folder\"\r\n\r\nmedia\r\n"));
  EXPECT_TRUE(request->body.contains("name=\"file\"; filename=\"voice.wav\""));
  EXPECT_TRUE(request->body.contains(QByteArray("RIFF\0data", 9)));
  // The last progress call counts the whole encoded body, boundaries and part headers included,
  // and not just the 9 bytes of the file.
  EXPECT_EQ(lastSent, request->body.size());

  // A content type the caller names wins.
  HttpRequest typed;
  typed.method = "PUT";
  typed.path = QStringLiteral("/upload");
  typed.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/merge-patch+json")));
  typed.body = Json::object();
  runTask(client->send(typed));
  EXPECT_EQ(server().lastRequest()->header("Content-Type"), "application/merge-patch+json");
}

TEST_F(HttpClientTest, ErrorStatusCarriesStatusAndDecodedBody) {
  server().overrideRoute("GET", QStringLiteral("/v1/orders/:id"),
                         Override::reply(404, Wire{{"message", "Order not found"}}));
  const HttpError notFound = failure(client->get(QStringLiteral("/orders/x")));
  EXPECT_EQ(notFound.kind(), HttpError::Kind::badResponse);
  EXPECT_EQ(notFound.statusCode(), 404);
  EXPECT_EQ(notFound.body().value(QStringLiteral("message")).toString(), QStringLiteral("Order not found"));

  // A body that is not JSON still reaches the caller, as text.
  server().overrideRoute("GET", QStringLiteral("/v1/orders/:id"), Override::reply(502, QByteArray("Bad gateway")));
  const HttpError gateway = failure(client->get(QStringLiteral("/orders/x")));
  EXPECT_EQ(gateway.statusCode(), 502);
  EXPECT_EQ(gateway.body().toString(), QStringLiteral("Bad gateway"));
}

TEST_F(HttpClientTest, NoReplyIsAConnectionError) {
  // Read while the server is still up, since the address belongs to the running server.
  const QString deadBase = apiBaseUrl();
  FakePlatformTest::TearDown();  // nothing listens on that port any more
  HttpClient offline{QUrl(deadBase)};
  const HttpError error = failure(offline.get(QStringLiteral("/configs")));
  EXPECT_EQ(error.kind(), HttpError::Kind::connectionError);
  EXPECT_FALSE(error.response());
  // Without a reply there is no status, and statusCode() gives 0 in its place.
  EXPECT_EQ(error.statusCode(), 0);
  // Sets the fixture up again, because the framework runs TearDown once more after the test and
  // expects something to tear down.
  FakePlatformTest::SetUp();
}

// A connection that closes once the request is in, before any answer: the
// network layer sends an idempotent request again by itself, and never one
// that creates or charges (which fails as a lost connection, sent once).
TEST_F(HttpClientTest, ARequestThatCreatesIsNeverSentTwiceByTheNetworkLayer) {
  struct Row {
    QByteArray method;
    quelva::HttpBody body;
    // How many times the server should log the request: 1 when the lost connection is final, 2
    // when the network layer repeats it after the drop.
    qsizetype sends;
  };
  const QString path = QStringLiteral("/v1/widgets");
  // The single-send rows cover a JSON, an empty, a raw and a multipart body, as the rule must hold
  // for each way a body is sent. The PUT row has a JSON body and is still repeated, so it is the
  // method that decides.
  const Row rows[] = {{"POST", Json::parse(QByteArray(R"({"parcel":1})")), 1},
                      {"POST", {}, 1},
                      {"PATCH", quelva::RawBody{"x=1", "text/plain"}, 1},
                      {"POST", quelva::MultipartForm{{{QStringLiteral("prompt"), QStringLiteral("a cat")}}, {}, false}, 1},
                      {"GET", {}, 2},
                      {"PUT", Json::parse(QByteArray(R"({"a":1})")), 2}};
  for (const Row& row : rows) {
    // Empties the log so that the count at the end of the loop covers this row alone.
    server().clearRequests();
    server().overrideRoute(row.method, path, Override::drop(1));
    // A kept-alive connection, as the program's connections are: the
    // request goes out on it.
    try {
      // Only the connection it leaves open matters, so its result and an HttpError are both
      // ignored.
      runTask(client->get(QStringLiteral("/configs")));
    } catch (const HttpError&) {
    }
    HttpRequest request;
    request.method = row.method;
    request.path = QStringLiteral("/widgets");
    request.body = row.body;
    try {
      runTask(client->send(std::move(request)));
    } catch (const HttpError& error) {
      // The kind is checked only for the rows sent once. For GET and PUT the logged count alone
      // decides, whatever the second attempt brought.
      if (row.sends == 1) {
        EXPECT_EQ(error.kind(), HttpError::Kind::connectionError) << row.method.constData();
      }
    }
    EXPECT_EQ(server().requests(row.method, path).size(), row.sends) << row.method.constData();
  }
}

struct BadBody {
  const char* name;
  QByteArray body;
};

// Takes its parameter through WithParamInterface, because TestWithParam would bring in
// testing::Test a second time beside the fixture's own.
class HttpReplyNotJson : public HttpClientTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(HttpReplyNotJson, GivesAFormatErrorNamingTheRequest) {
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), Override::reply(200, GetParam().body));
  // The request itself succeeds, as its status is 200. The body is decoded when data() is called,
  // so the format error appears there and not here.
  const auto reply = runTask(client->get(QStringLiteral("/configs"), Json::parse(QByteArray(R"({"token":"x"})"))));
  try {
    (void)reply.data();
    FAIL() << "the body was read as JSON";
  } catch (const quelva::FormatException& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("The reply to GET ") + apiBaseUrl() + "/configs is not valid JSON"))
        << e.message().toStdString();
    // The query can hold what users typed; it stays out of the message.
    EXPECT_FALSE(e.message().contains(QStringLiteral("token")));
  }
}

// Truncated stops after a key that has no value. TrailingGarbage is a complete object followed by
// one stray character, which has to count as invalid too.
INSTANTIATE_TEST_SUITE_P(Bodies, HttpReplyNotJson,
                         ::testing::Values(BadBody{"Html", "<html>oops</html>"}, BadBody{"Truncated", R"({"data":[{"id")"},
                                           BadBody{"TrailingGarbage", R"({"a":1}x)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, CancelTokenAbortsItsRequests) {
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), Override::delayed(std::chrono::seconds(5)));
  quelva::CancelToken token;
  // Cancels from the server's own log signal, so the request has arrived and is waiting for the
  // delayed reply when the token fires.
  QObject::connect(&server(), &fake_platform::FakePlatform::requestLogged, &server(),
                   [&](const fake_platform::Request&) { token.cancel(); });
  const HttpError cancelled = failure(client->get(QStringLiteral("/configs"), {}, token));
  EXPECT_EQ(cancelled.kind(), HttpError::Kind::cancel);

  // A cancelled token stays cancelled: later requests fail without being sent.
  const auto sent = server().requests().size();
  EXPECT_EQ(failure(client->get(QStringLiteral("/configs"), {}, token)).kind(), HttpError::Kind::cancel);
  EXPECT_EQ(server().requests().size(), sent);
}

// A client deleted while its requests still wait (one cancelled, whose end
// the event loop has not handed over yet, and one the server holds) ends
// them there, as cancellations: no later turn of the loop is needed, and
// none of their frames is left behind.
TEST_F(HttpClientTest, DeletingTheClientEndsTheRequestsItStillHas) {
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), Override::delayed(std::chrono::seconds(5)));
  // Awaits one request and stores how it ended. The result goes through a reference because the
  // returned tasks are dropped by the caller, so held and cancelled must outlive these coroutines.
  // A request that succeeds is stored as unknown, which the checks below do not accept.
  const auto watch = [](QCoro::Task<quelva::HttpResponse> task,
                        std::optional<HttpError::Kind>& end) -> QCoro::Task<void> {
    try {
      co_await std::move(task);
      end = HttpError::Kind::unknown;
    } catch (const HttpError& error) {
      end = error.kind();
    }
  };
  quelva::CancelToken token;
  // Empty until the coroutine has finished, so a request left hanging shows up as a mismatch in
  // the last two checks.
  std::optional<HttpError::Kind> held;
  std::optional<HttpError::Kind> cancelled;
  watch(client->get(QStringLiteral("/configs")), held);
  watch(client->get(QStringLiteral("/configs"), {}, token), cancelled);
  // Both requests must have reached the server before the client goes, or the test would not cover
  // requests in flight.
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return server().requests("GET", QStringLiteral("/v1/configs")).size() == 2; }));
  token.cancel();
  client.reset();
  EXPECT_EQ(held, HttpError::Kind::cancel);
  EXPECT_EQ(cancelled, HttpError::Kind::cancel);
}

TEST_F(HttpClientTest, CallerTimeoutEndsASilentRequest) {
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), Override::delayed(std::chrono::seconds(5)));
  HttpRequest request;
  request.path = QStringLiteral("/configs");
  // Runs out long before the 5 seconds the server waits. The kind has to be timeout and not
  // cancel, though both end a request early.
  request.timeout = std::chrono::milliseconds(50);
  EXPECT_EQ(failure(client->send(request)).kind(), HttpError::Kind::timeout);
}

// Writes one line per callback, so that order and number of calls can be compared as a plain list
// of strings.
class Recorder : public quelva::HttpInterceptor {
 public:
  void onRequest(const HttpRequest& request, const QUrl& url) override {
    // Takes only the path from the address, so the expected lines need not know the server's port.
    events << QStringLiteral("request %1 %2").arg(QString::fromLatin1(request.method), url.path());
  }
  void onResponse(const quelva::HttpResponse& response) override {
    events << QStringLiteral("reply %1").arg(response.statusCode());
  }
  void onError(const HttpError& error) override { events << QStringLiteral("error %1").arg(error.statusCode()); }
  QStringList events;
};

TEST_F(HttpClientTest, InterceptorsSeeRequestsRepliesAndErrorsInOrder) {
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<Recorder>();
  client->addInterceptor(first);
  client->addInterceptor(second);
  runTask(client->get(QStringLiteral("/configs")));
  server().overrideRoute("GET", QStringLiteral("/v1/missing"), Override::reply(404, Wire::object()));
  (void)failure(client->get(QStringLiteral("/missing")));
  // The 404 gives onError and no onResponse, so each request adds exactly two lines.
  const QStringList expected{"request GET /v1/configs", "reply 200", "request GET /v1/missing", "error 404"};
  EXPECT_EQ(first->events, expected);
  EXPECT_EQ(second->events, expected);

  client->removeInterceptor(first);
  runTask(client->get(QStringLiteral("/configs")));
  // The removed recorder keeps its four lines, while the other one gains two for the third
  // request: 4 + 2 = 6.
  EXPECT_EQ(first->events.size(), 4);
  EXPECT_EQ(second->events.size(), 6);
}

}  // namespace

namespace {

// Builds a 302 with no body; the Location header alone decides where it leads.
fake_platform::Reply redirectTo(const QString& location) {
  fake_platform::Reply reply;
  reply.status = 302;
  reply.headers.append({"Location", location.toUtf8()});
  return reply;
}

// A second double on another port: another origin.
class HttpRedirectTest : public HttpClientTest {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    ASSERT_TRUE(other.start(0));
    other.setAuthRequired(false);
    // The token is what keeps this client from leaving its origin. The plain client in a later
    // test carries none and does follow.
    client->setHeader("Authorization", "Bearer secret");
  }
  // Has to be called before the request to /moved. The target is captured by value, because the
  // handler runs after this call has returned.
  void moveTo(const QString& location) {
    server().addRoute("GET", QStringLiteral("/v1/moved"),
                      [location](const fake_platform::Request&) { return redirectTo(location); },
                      fake_platform::Access::Public);
  }

  fake_platform::FakePlatform other;
};

TEST_F(HttpRedirectTest, TheBearerTokenNeverFollowsARedirectToAnotherOrigin) {
  moveTo(other.apiBaseUrl() + QStringLiteral("/configs"));
  // The redirect is not followed, and its own 302 comes back as the status of the error.
  const HttpError refused = failure(client->get(QStringLiteral("/moved")));
  EXPECT_EQ(refused.statusCode(), 302);
  for (const auto& request : other.requests())
    EXPECT_FALSE(request.hasHeader("Authorization")) << request.path.toStdString();
  // The rule: a request that carries the token is not redirected off its origin.
  EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(HttpRedirectTest, ASameOriginRedirectKeepsTheToken) {
  moveTo(apiBaseUrl() + QStringLiteral("/configs"));
  runTask(client->get(QStringLiteral("/moved")));
  const auto followed = server().lastRequest("GET", QStringLiteral("/v1/configs"));
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->header("Authorization"), "Bearer secret");
}

TEST_F(HttpRedirectTest, APlainClientFollowsAnotherOriginUnlessTold) {
  moveTo(other.apiBaseUrl() + QStringLiteral("/configs"));
  // Has no base address, so it is given full addresses, and no default headers, so there is no
  // token to hold back.
  HttpClient plain;
  const QString moved = apiBaseUrl() + QStringLiteral("/moved");
  EXPECT_EQ(runTask(plain.get(moved)).statusCode(), 200);
  EXPECT_EQ(other.requests("GET", QStringLiteral("/v1/configs")).size(), 1);

  HttpRequest manual;
  manual.path = moved;
  // With this off, the 302 ends as an error that still holds the response, so the caller can read
  // Location and decide.
  manual.followRedirects = false;
  const HttpError redirect = failure(plain.send(manual));
  EXPECT_EQ(redirect.statusCode(), 302);
  EXPECT_EQ(redirect.response()->header("Location"), (other.apiBaseUrl() + QStringLiteral("/configs")).toUtf8());
  // Still 1 from the first request, so the second one did not go on to the other server.
  EXPECT_EQ(other.requests("GET", QStringLiteral("/v1/configs")).size(), 1);
}

TEST_F(HttpClientTest, APlainClientSendsNoPlatformHeaders) {
  // Default headers belong to one client: those set on the fixture's client must not show up on
  // this one.
  HttpClient plain;
  runTask(plain.get(apiBaseUrl() + QStringLiteral("/configs")));
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/configs"));
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->hasHeader("X-Requested-With"));
  EXPECT_FALSE(request->hasHeader("Authorization"));
}

struct RefusedAddress {
  const char* name;
  const char* address;
};

class HttpRefusedAddress : public HttpClientTest, public ::testing::WithParamInterface<RefusedAddress> {};

// Qt Network would read a local file or a data: address; data never opens one.
TEST_P(HttpRefusedAddress, FailsWithoutTouchingIt) {
  HttpClient plain;
  const HttpError error = failure(plain.get(QString::fromLatin1(GetParam().address)));
  // A refused address is reported as unknown and not as connectionError, with the same fixed
  // message for each row.
  EXPECT_EQ(error.kind(), HttpError::Kind::unknown);
  EXPECT_EQ(error.message(), QStringLiteral("Only http and https addresses can be requested"));
  EXPECT_FALSE(error.response());
}

// The Relative row is refused because this client has no base address to resolve it against; the
// same path works on the fixture's client.
INSTANTIATE_TEST_SUITE_P(Addresses, HttpRefusedAddress,
                         ::testing::Values(RefusedAddress{"LocalFile", "file:///etc/hostname"},
                                           RefusedAddress{"Data", "data:text/plain,hello"},
                                           RefusedAddress{"Resource", "qrc:/anything"},
                                           RefusedAddress{"Relative", "/configs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The double's event stream gives a 200 whose body goes on until closed.
class HttpStreamTest : public HttpClientTest {
 protected:
  // Goes into the address and is then used to find the same stream on the server for sending and
  // closing.
  static constexpr const char* kUid = "h0httpclientstreamtest01";
  [[nodiscard]] QString streamUrl() const {
    return hostUrl() + QStringLiteral("/__transmit/events?uid=") + QString::fromLatin1(kUid);
  }
  HttpClient plain;
};

TEST_F(HttpStreamTest, AStreamedBodyArrivesInPiecesAndStaysOutOfTheReply) {
  HttpRequest request;
  request.path = streamUrl();
  // Stays empty until the head arrives, which lets onReceive notice a body piece that comes too
  // early.
  std::optional<int> started;
  QByteArray received;
  qint64 progress = 0;
  request.onResponseStarted = [&](int status, const auto&) { started = status; };
  request.onReceive = [&](const QByteArray& bytes) {
    EXPECT_TRUE(started) << "a piece before the head";
    received += bytes;
  };
  request.onReceiveProgress = [&](qint64 done, qint64) { progress = done; };
  // Started but not awaited yet, since the body has no end until the server closes the stream
  // further down. Awaiting it here would never return.
  auto stream = plain.send(request);
  // sendRaw needs an open stream under this id, so the test waits until the server counts one.
  ASSERT_TRUE(test_support::waitUntil([&] { return server().openStreamCount(QString::fromLatin1(kUid)) == 1; }));
  server().sendRaw(QString::fromLatin1(kUid), {"data: one\n\n"});
  // Seeing the first piece before the second is sent shows that bytes are handed on as they arrive
  // and not saved up for the end.
  ASSERT_TRUE(test_support::waitUntil([&] { return received.contains("data: one\n\n"); }));
  EXPECT_EQ(started, 200);
  server().sendRaw(QString::fromLatin1(kUid), {"data: two\n\n"});
  ASSERT_TRUE(test_support::waitUntil([&] { return received.contains("data: two\n\n"); }));
  server().closeStream(QString::fromLatin1(kUid));
  const quelva::HttpResponse reply = runTask(std::move(stream));
  EXPECT_EQ(reply.statusCode(), 200);
  // With onReceive set, the bytes go to the callback and the reply keeps none of them.
  EXPECT_TRUE(reply.body().isEmpty());
  // Progress is a running total, so its last value equals all bytes received and not the size of
  // the last piece.
  EXPECT_EQ(progress, received.size());
}

TEST_F(HttpStreamTest, CancellingDuringTheBodyIsACancellationNotAShortReply) {
  quelva::CancelToken token;
  HttpRequest request;
  request.path = streamUrl();
  request.cancelToken = token;
  // Fires once the 200 has arrived. From then on, ending with the bytes read so far would look
  // like a complete reply.
  request.onResponseStarted = [&](int, const auto&) { token.cancel(); };
  EXPECT_EQ(failure(plain.send(request)).kind(), HttpError::Kind::cancel);
}

struct LongBody {
  const char* name;
  // Whether onReceive is set, which hands the bytes on instead of keeping them for the reply. The
  // limit must hold either way.
  bool streamed;
};

class HttpLongBody : public HttpClientTest, public ::testing::WithParamInterface<LongBody> {};

TEST_P(HttpLongBody, IsAbandonedPastTheLimit) {
  server().addRoute("GET", QStringLiteral("/v1/big"),
                    [](const fake_platform::Request&) {
                      fake_platform::Reply reply;
                      reply.body = QByteArray(300000, 'x');
                      return reply;
                    },
                    fake_platform::Access::Public);
  HttpRequest request;
  request.path = QStringLiteral("/big");
  request.maxResponseBytes = 1000;
  qint64 handed = 0;
  if (GetParam().streamed) request.onReceive = [&](const QByteArray& bytes) { handed += bytes.size(); };
  const HttpError error = failure(client->send(request));
  EXPECT_EQ(error.message(), QStringLiteral("The reply is longer than 1000 bytes"));
  // Caps what the callback may get before the request is abandoned. In the buffered row no
  // callback is set and this stays 0.
  EXPECT_LE(handed, 1000);

  // Exactly the size of the body: the limit is inclusive, so 300000 bytes under a limit of 300000
  // succeed.
  request.maxResponseBytes = 300000;
  runTask(client->send(request));
  // The counter is not reset between the two requests, so this total holds only if the abandoned
  // one handed on nothing.
  if (GetParam().streamed) { EXPECT_EQ(handed, 300000); }
}

// A body of megabytes comes in many pieces, read as they arrive: the reply
// holds every byte, in order, for a success and for a refusal alike.
TEST_F(HttpClientTest, AManyPieceBodyComesWholeAndInOrder) {
  QByteArray text;
  // Counting upwards past 5 MiB makes each stretch of the text different, so swapped pieces change
  // the body. A run of one letter would hide a swap.
  for (int i = 0; text.size() < 5 * 1024 * 1024; ++i) text += QByteArray::number(i) + ',';
  const QByteArray body = "{\"data\":\"" + text + "\"}";
  // 200 ends as a reply and 422 as an error, and the whole body has to be there in both.
  for (const int status : {200, 422}) {
    const QString path = QStringLiteral("/long%1").arg(status);
    // The handler borrows body, which outlives both requests, but copies status, whose loop
    // variable ends with each pass.
    server().addRoute("GET", QStringLiteral("/v1") + path,
                      [&body, status](const fake_platform::Request&) {
                        fake_platform::Reply reply;
                        reply.status = status;
                        reply.body = body;
                        return reply;
                      },
                      fake_platform::Access::Public);
    HttpRequest request;
    request.path = path;
    if (status == 200) {
      const quelva::HttpResponse reply = runTask(client->send(request));
      // Compares inside EXPECT_TRUE and reports sizes only, so a mismatch does not print megabytes
      // of text.
      EXPECT_TRUE(reply.body() == body) << "got " << reply.body().size() << " of " << body.size() << " bytes";
    } else {
      const HttpError error = failure(client->send(request));
      ASSERT_TRUE(error.response());
      EXPECT_EQ(error.response()->statusCode(), 422);
      EXPECT_TRUE(error.response()->body() == body) << "got " << error.response()->body().size() << " bytes";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, HttpLongBody,
                         ::testing::Values(LongBody{"Buffered", false}, LongBody{"Streamed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
