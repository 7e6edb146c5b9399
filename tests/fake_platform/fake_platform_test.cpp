// The test double's REST surface, over real HTTP: lists, records, auth, the
// request log and overrides.

#include "quelva/core/http_client.h"
#include "testing/fake_platform/held_replies.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <gmock/gmock.h>

using fake_platform::Json;
using fake_platform::Override;
using fake_platform_test::send;
using namespace std::chrono_literals;

namespace {

// 25 widgets over two stores, ids w01..w25, in that order.
Json widgets() {
  // Odd numbers go to s1 and even ones to s2, which gives 13 and 12 widgets. The drafts are w01 to
  // w05, and three of them (w01, w03, w05) are in s1. The expected ids and totals in the list
  // tests rest on these figures, so a change here changes them too.
  Json records = Json::array();
  for (int i = 1; i <= 25; ++i) {
    // The number is padded to two digits, so 7 becomes w07 and sorting the ids as text gives the
    // same order as counting.
    records.push_back({{"id", QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
                       {"storeId", i % 2 ? "s1" : "s2"},
                       {"status", i <= 5 ? "draft" : "published"},
                       {"stock", i}});
  }
  return records;
}

// Keeps the order of the records, so a comparison with the result checks the sorting of a list as
// well as its content.
std::vector<std::string> ids(const Json& records) {
  std::vector<std::string> out;
  for (const Json& r : records) out.push_back(r["id"]);
  return out;
}

// Gives each test a freshly set collection of widgets and a signed-in merchant. Tests about
// missing, made-up or revoked tokens go round call() and use send() directly, since call() adds
// the merchant's bearer.
class FakePlatformRestTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, because the next lines already use its server and its
    // sample merchant.
    FakePlatformTest::SetUp();
    server().setCollection(QStringLiteral("widgets"), widgets());
    // Kept as a field because some tests need the header value itself: to build a pending request,
    // to write one by hand or to find it in the log.
    bearer = sampleMerchantBearer();
  }
  // A request of the signed-in sample merchant to the API.
  fake_platform_test::HttpResult call(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                                      QList<QPair<QByteArray, QByteArray>> headers = {}) {
    // The list was taken by value, so the caller's own headers stay as they were. The bearer goes
    // in after them.
    headers.append({"Authorization", bearer});
    return send(client, method, apiBaseUrl() + pathAndQuery, body, headers);
  }
  fake_platform_test::HttpResult get(const QString& pathAndQuery) { return call("GET", pathAndQuery); }
  quelva::HttpClient client;
  QByteArray bearer;
};

// One row of the list tests. The name ends up in the name of the generated test, so it has to be
// unique and made of letters, digits and underscores.
struct ListCase {
  std::string name;
  QString query;
  std::vector<std::string> expectedIds;
  // Counts the matches before paging, so it can be larger than expectedIds: ?store_id=s2&limit=3
  // returns three ids with a total of 12.
  int total;
  int currentPage;
  int perPage;
};

class ListQueryTest : public FakePlatformRestTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListQueryTest, PagesAndFiltersWithMeta) {
  const ListCase& c = GetParam();
  const auto reply = get(QStringLiteral("/widgets") + c.query);
  // Stops here on a refusal and prints the body, which carries the server's reason; the checks
  // below would only fail in a less telling way.
  ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
  const Json body = reply.json();
  ASSERT_TRUE(body.is_object());
  EXPECT_EQ(ids(body["data"]), c.expectedIds);
  // Compares the whole object, so an additional key in meta fails the test just as a wrong number
  // does.
  EXPECT_EQ(body["meta"], (Json{{"total", c.total}, {"currentPage", c.currentPage}, {"perPage", c.perPage}}));
}

// Page 2 with a limit of 10 skips w01 to w10 and starts at w11. Page 9 would skip 80 of 25
// records, and is still a 200 with an empty list and the full total. Without a limit a page holds
// 20. Values of a repeated key are alternatives, while different keys must all match: s1 and draft
// leave 3. A key that no widget has, such as search or with, filters nothing out instead of
// emptying the list.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListQueryTest,
    ::testing::Values(
        ListCase{"SecondPage", "?page=2&limit=10", {"w11", "w12", "w13", "w14", "w15", "w16", "w17", "w18", "w19", "w20"}, 25, 2, 10},
        ListCase{"LastPartialPage", "?page=3&limit=10", {"w21", "w22", "w23", "w24", "w25"}, 25, 3, 10},
        ListCase{"PastTheEnd", "?page=9&limit=10", {}, 25, 9, 10},
        ListCase{"SnakeStoreIdFilter", "?store_id=s2&limit=3", {"w02", "w04", "w06"}, 12, 1, 3},
        ListCase{"CamelStoreIdAndStatus", "?storeId=s1&status=draft", {"w01", "w03", "w05"}, 3, 1, 20},
        ListCase{"RepeatedKeyIsAnyOf", "?stock=2&stock=4&with=lor", {"w02", "w04"}, 2, 1, 20},
        ListCase{"NumberFieldMatchesText", "?stock=7", {"w07"}, 1, 1, 20},
        ListCase{"KeyNoRecordHasIsIgnored", "?search=lamp&in=1&store_id=s1&limit=2", {"w01", "w03"}, 13, 1, 2},
        ListCase{"FilteratorAndWithRange",
                 "?filterator=" + QUrl::toPercentEncoding(R"({"filtering":{"condition":"and","filters":[)"
                                                          R"({"field":"storeId","operation":"equals","value":"s2"},)"
                                                          R"({"field":"stock","operation":"greaterThan","value":18}]}})"),
                 {"w20", "w22", "w24"}, 3, 1, 20},
        ListCase{"FilteratorOrOfGroups",
                 "?filterator=" + QUrl::toPercentEncoding(R"({"filtering":{"condition":"or","groups":[)"
                                                          R"({"condition":"and","filters":[{"field":"id","operation":"inList","values":["w01","w02"]}]},)"
                                                          R"({"condition":"and","filters":[{"field":"id","operation":"endsWith","value":"5"}]}]}})"),
                 {"w01", "w02", "w05", "w15", "w25"}, 5, 1, 20}),
    [](const auto& info) { return info.param.name; });

TEST_F(FakePlatformRestTest, ListAnswersBareArrayWhenAsked) {
  // Changes the shape of the reply only: the filter still applies and leaves the 13 widgets of s1,
  // but there is no data or meta around them.
  server().setBareList(QStringLiteral("widgets"));
  const Json body = get(QStringLiteral("/widgets?store_id=s1")).json();
  ASSERT_TRUE(body.is_array());
  EXPECT_EQ(body.size(), 13u);
}

TEST_F(FakePlatformRestTest, ListRefusesFilteratorItCannotEvaluate) {
  // Encoded because the braces and quotes of the JSON can't stand in a URL as they are.
  const QString bad = QString::fromLatin1(QUrl::toPercentEncoding(
      R"({"filtering":{"condition":"and","filters":[{"field":"createdAt","operation":"datePart","value":"y"}]}})"));
  const auto reply = get("/widgets?filterator=" + bad);
  EXPECT_EQ(reply.status, 400);
  // The refusal has to name the operation, so that whoever sent the filter can tell which part was
  // not understood.
  EXPECT_THAT(reply.body.toStdString(), ::testing::HasSubstr("datePart"));
  // Decodes to {not, which is no JSON. It is refused as well, where ignoring it would return an
  // unfiltered list that looks like a valid answer.
  EXPECT_EQ(get(QStringLiteral("/widgets?filterator=%7Bnot")).status, 400);
}

TEST_F(FakePlatformRestTest, ListRejectsBadPageWith422Body) {
  // A bad page is a validation error with a 422 and a list of violations, unlike a filterator that
  // can't be evaluated, which gets a 400.
  const auto reply = get(QStringLiteral("/widgets?page=zero"));
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.json(), (Json{{"errors", Json::array({{{"message", "The page must be a positive number"},
                                                         {"rule", "number"},
                                                         {"field", "page"}}})}}));
}

TEST_F(FakePlatformRestTest, RecordsGoThroughCreateFindUpdateAndDelete) {
  // No id is sent, so the server has to make one. The createdAt of "x" is sent on purpose: the
  // server must replace it with its own time, which ends in Z.
  auto created = call("POST", "/widgets", R"({"name":"Lamp","storeId":"s1","createdAt":"x"})");
  ASSERT_EQ(created.status, 201);
  const Json record = created.json();
  const QString id = QString::fromStdString(record["id"]);
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(record["name"], "Lamp");
  EXPECT_TRUE(QString::fromStdString(record["createdAt"]).endsWith('Z')) << record.dump();
  // A new record goes to the front of its collection, ahead of w01.
  EXPECT_EQ(server().collection(QStringLiteral("widgets")).front()["id"], record["id"]);

  EXPECT_EQ(get("/widgets/" + id).json(), record);

  // PATCH touches the fields it names and leaves the others, so storeId is still s1 afterwards.
  const auto patched = call("PATCH", "/widgets/" + id, R"({"name":"Desk lamp","stock":null})");
  ASSERT_EQ(patched.status, 200);
  // A change made in the same millisecond as the creation still comes after it.
  EXPECT_GT(QString::fromStdString(patched.json()["updatedAt"]), QString::fromStdString(record["updatedAt"]));
  EXPECT_EQ(patched.json()["name"], "Desk lamp");
  EXPECT_TRUE(patched.json()["stock"].is_null());
  EXPECT_EQ(patched.json()["storeId"], "s1");
  EXPECT_EQ(server().record(QStringLiteral("widgets"), id)["name"], "Desk lamp");

  // Deleting works once. After the 204 the record is gone, so reading it and deleting it again
  // both give 404, as does a collection that was never set.
  EXPECT_EQ(call("DELETE", "/widgets/" + id).status, 204);
  EXPECT_EQ(get("/widgets/" + id).status, 404);
  EXPECT_EQ(call("DELETE", "/widgets/" + id).status, 404);
  EXPECT_EQ(get(QStringLiteral("/gadgets")).status, 404);
}

TEST_F(FakePlatformRestTest, CreateWithTakenIdIsRejected) {
  // w01 is among the seeded widgets, so the create must fail and point at the id field, not
  // overwrite the record.
  const auto reply = call("POST", "/widgets", R"({"id":"w01"})");
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.json()["errors"][0]["field"], "id");
}

TEST_F(FakePlatformRestTest, BodiesAreJsonOnlyWithAJsonContentType) {
  const QByteArray body = R"({"name":"Lamp","storeId":"s1"})";
  // The same bytes are accepted further down; the content type alone decides whether they are read
  // as JSON.
  EXPECT_EQ(call("POST", "/widgets", body, {{"Content-Type", "text/plain"}}).status, 400);
  // A refused request is logged too. Its json stays null because the body was not parsed.
  EXPECT_TRUE(server().lastRequest("POST", QStringLiteral("/v1/widgets"))->json.is_null());
  EXPECT_EQ(call("POST", "/widgets", body, {{"Content-Type", "application/x-www-form-urlencoded"}}).status, 400);
  // The media type is matched without regard to case and with its charset parameter set aside. The
  // next line adds that a type ending in +json counts as JSON as well.
  EXPECT_EQ(call("POST", "/widgets", body, {{"Content-Type", "Application/JSON; charset=utf-8"}}).status, 201);
  EXPECT_EQ(call("POST", "/widgets", body, {{"Content-Type", "application/merge-patch+json"}}).status, 201);
}

TEST_F(FakePlatformRestTest, ProtectedRoutesNeedAnIssuedBearerToken) {
  const QString url = apiBaseUrl() + "/widgets";
  // A missing header and a token the server never issued are treated alike.
  EXPECT_EQ(send(client, "GET", url).status, 401);
  EXPECT_EQ(send(client, "GET", url, {}, {{"Authorization", "Bearer made-up"}}).status, 401);

  const QString token = server().issueToken(QStringLiteral("u1"));
  EXPECT_EQ(send(client, "GET", url, {}, {{"Authorization", "Bearer " + token.toUtf8()}}).status, 200);
  // Sent without a token: the configs route is open, so the check belongs to the route and not to
  // the whole API.
  EXPECT_EQ(send(client, "GET", apiBaseUrl() + "/configs").status, 200);

  // The token that was accepted above is refused from the next request on.
  server().revokeToken(token);
  EXPECT_EQ(send(client, "GET", url, {}, {{"Authorization", "Bearer " + token.toUtf8()}}).status, 401);
}

TEST_F(FakePlatformRestTest, LogKeepsRequestsAsSent) {
  server().clearRequests();
  call("POST", "/widgets?z=1&a=two%20words&flag&z=3", R"({"b":1,"a":2})",
       {{"X-Requested-With", "XMLHttpRequest"}});
  const auto logged = server().lastRequest("POST", QStringLiteral("/v1/widgets"));
  ASSERT_TRUE(logged.has_value());
  // The log keeps the query twice: here byte for byte, and below as decoded pairs. In the pairs
  // %20 is a space, flag without a value gets an empty text, and both z entries stay, in the order
  // sent.
  EXPECT_EQ(logged->rawQuery, "z=1&a=two%20words&flag&z=3");
  const fake_platform::QueryList expected{{"z", "1"}, {"a", "two words"}, {"flag", ""}, {"z", "3"}};
  EXPECT_EQ(logged->query, expected);
  // Header names are looked up without regard to case.
  EXPECT_EQ(logged->header("x-requested-with"), "XMLHttpRequest");
  EXPECT_EQ(logged->body, R"({"b":1,"a":2})");
  // The parsed body keeps the order of its keys: b was sent first and comes first, although a
  // sorts before it.
  EXPECT_EQ(logged->json.begin().key(), "b");
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/widgets")).size(), 0);
}

// A program that runs the double in a process of its own reads what a
// client sent from the log, from an index on, to send it again as sent.
TEST_F(FakePlatformRestTest, LogIsReadOverHttpFromAnIndexOn) {
  // Emptying the log makes the indexes below predictable: the GET is 0, the PUT is 1 and the read
  // of the log is 2, so next is 3.
  server().clearRequests();
  get("/widgets?storeId=s1");
  call("PUT", "/widgets/w01", R"({"stock":7})");
  // The log sits at the host's root, outside /v1, and is read without a bearer.
  const Json all = send(client, "GET", hostUrl() + "/__requests?from=0").json();
  ASSERT_TRUE(all.is_object());
  ASSERT_EQ(all["requests"].size(), 3u);  // the log's own read is logged too
  EXPECT_EQ(all["next"], 3);
  const Json& put = all["requests"][1];
  EXPECT_EQ(put["method"], "PUT");
  EXPECT_EQ(put["target"], "/v1/widgets/w01");
  // The body travels as base64, which lets bytes that are no valid text pass through the JSON
  // reply unchanged.
  EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(put["body"].get<std::string>())), R"({"stock":7})");
  bool bearerKept = false;
  for (const Json& header : put["headers"])
    bearerKept = bearerKept || (header[0] == "Authorization" && header[1] == bearer.toStdString());
  EXPECT_TRUE(bearerKept);
  EXPECT_EQ(all["requests"][0]["target"], "/v1/widgets?storeId=s1");

  // Continuing from the next of the first reply skips what was already read. The one entry left is
  // this very request, logged before it is answered.
  const Json later = send(client, "GET", hostUrl() + "/__requests?from=3").json();
  ASSERT_EQ(later["requests"].size(), 1u);
  EXPECT_EQ(later["requests"][0]["target"], "/__requests?from=3");
}

TEST_F(FakePlatformRestTest, OverrideAnswersForItsCountThenTheRouteReturns) {
  // The :id in the pattern matches w01. The final 1 is the number of requests the override
  // answers, so the first PUT gets the 422 and the second reaches the real route.
  server().overrideRoute("PUT", QStringLiteral("/v1/widgets/:id"),
                         Override::validation(Json::array({fake_platform::violation("Name is required",
                                                                                    QStringLiteral("required"),
                                                                                    QStringLiteral("name"))}),
                                              1));
  const QString path = QStringLiteral("/widgets/w01");
  const auto rejected = call("PUT", path, R"({"name":""})");
  EXPECT_EQ(rejected.status, 422);
  EXPECT_EQ(rejected.json()["errors"][0], (Json{{"message", "Name is required"}, {"rule", "required"}, {"field", "name"}}));
  EXPECT_EQ(call("PUT", path, R"({"name":"ok"})").status, 200);

  // The star stands for any method, and an override also answers on a path that has no route. Once
  // overrides are cleared, the path is unknown again.
  server().overrideRoute("*", QStringLiteral("/v1/nowhere"), Override::reply(503, QByteArray("busy")));
  EXPECT_EQ(call("GET", "/nowhere").body, "busy");
  server().clearOverrides();
  EXPECT_EQ(call("GET", "/nowhere").status, 404);
}

TEST_F(FakePlatformRestTest, DelayedRouteAnswersAfterLaterRequests) {
  // Time moves only when the test advances this clock, so the 300 ms delay needs no real waiting
  // and its edge can be checked exactly.
  timing::TestClock clock;
  server().setClock(clock);
  server().overrideRoute("GET", QStringLiteral("/v1/widgets/w01"), Override::delayed(300ms));
  // Sent without waiting for the reply, because get() would not return until the delayed answer
  // had come.
  fake_platform_test::PendingRequest slow(
      client, fake_platform_test::httpRequest("GET", apiBaseUrl() + "/widgets/w01", {}, {{"Authorization", bearer}}));
  // The clock must not move before the server has the request. Otherwise the delay would start
  // after the advance, and 299 + 1 ms would not be enough to end it.
  ASSERT_TRUE(test_support::waitUntil([&] { return server().lastRequest("GET", QStringLiteral("/v1/widgets/w01")).has_value(); }));
  EXPECT_EQ(get(QStringLiteral("/widgets/w02")).status, 200);
  clock.advance(299ms);
  // Lets a reply that was sent too early arrive; without this the check below could pass merely
  // because events were still waiting.
  test_support::drainEvents();
  EXPECT_FALSE(slow.done());
  clock.advance(1ms);
  const auto late = slow.wait();
  EXPECT_EQ(late.status, 200);
  EXPECT_EQ(late.json()["id"], "w01");
}

// A held reply is made at the release; one held answered is made when the
// request came, and a change made meanwhile is not in it.
TEST_F(FakePlatformRestTest, HeldRepliesAreMadeAtTheReleaseOrWhenAsked) {
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "held answered" : "held");
    // Read anew in each round, because the round before has changed the stock.
    const int before = get(QStringLiteral("/widgets/w01")).json()["stock"].get<int>();
    // A count of 1 is used up by the held request, so the second round's first read of w01 is
    // answered at once.
    server().overrideRoute("GET", QStringLiteral("/v1/widgets/w01"),
                           answered ? Override::holdAnswered(1) : Override::hold(1));
    fake_platform_test::PendingRequest held(
        client, fake_platform_test::httpRequest("GET", apiBaseUrl() + "/widgets/w01", {}, {{"Authorization", bearer}}));
    // The GET must have reached the server before the PATCH goes out, or the answered mode could
    // already contain the change.
    ASSERT_TRUE(test_support::waitUntil([&] { return fake_platform::heldReplies(server()) == 1; }));
    const int changed = before + 100;
    ASSERT_EQ(call("PATCH", "/widgets/w01", QByteArray::fromStdString(Json{{"stock", changed}}.dump())).status, 200);
    test_support::drainEvents();
    EXPECT_FALSE(held.done());
    server().releaseHeldReplies();
    // The first round starts at 1 and patches to 101; the held reply is made at the release and
    // says 101. The second starts at 101 and patches to 201; its reply was made on arrival and
    // still says 101.
    EXPECT_EQ(held.wait().json()["stock"], answered ? before : changed);
  }
}

TEST_F(FakePlatformRestTest, DroppedConnectionGivesNoReply) {
  // Qt sends a GET again once when a reused connection closes without a
  // reply, so a single drop would go unnoticed by the client.
  server().overrideRoute("GET", QStringLiteral("/v1/widgets"), Override::drop());
  const auto dropped = get(QStringLiteral("/widgets"));
  // Status 0 means that no HTTP reply came at all; the kind of failure tells why.
  EXPECT_EQ(dropped.status, 0);
  EXPECT_EQ(dropped.failure, quelva::HttpError::Kind::connectionError);
  server().clearOverride("GET", QStringLiteral("/v1/widgets"));
  EXPECT_EQ(get(QStringLiteral("/widgets")).status, 200);
}

TEST_F(FakePlatformRestTest, AddedRouteTakesPrecedenceAndSeesItsParams) {
  server().addRoute("GET", QStringLiteral("/v1/widgets/:id/price"), [](const fake_platform::Request& r) {
    return fake_platform::Reply::json({{"id", r.param(QStringLiteral("id")).toStdString()},
                                       {"currency", r.queryValue(QStringLiteral("currency")).value_or("DZD").toStdString()}});
  });
  // The %2F is decoded only after the path is split, so it stays inside one segment and the
  // parameter reads w/1. No currency is given, so the handler falls back to DZD.
  EXPECT_EQ(get(QStringLiteral("/widgets/w%2F1/price")).json(), (Json{{"id", "w/1"}, {"currency", "DZD"}}));
  // The path exists for GET only, which makes this a 405 and not a 404.
  EXPECT_EQ(call("POST", "/widgets/w01/price", "{}").status, 405);
}

TEST_F(FakePlatformRestTest, KeepAliveConnectionServesPipelinedRequests) {
  // A raw connection lets the test write three requests at once, before any reply has come.
  fake_platform_test::RawConnection connection(server().port());
  ASSERT_TRUE(connection.connected());
  const QByteArray head = "Host: x\r\nAuthorization: " + bearer + "\r\n";
  // The middle request gets a 405, to show that an error neither ends the connection nor upsets
  // the reading of what follows. Content-Length must match the body exactly: {"stock":1000} is 14
  // bytes.
  connection.write("GET /v1/widgets/w01 HTTP/1.1\r\n" + head + "\r\n" +
                   "POST /v1/widgets/w02 HTTP/1.1\r\n" + head + "Content-Length: 0\r\n\r\n" +
                   "PUT /v1/widgets/w03 HTTP/1.1\r\n" + head +
                   "Content-Type: application/json\r\nContent-Length: 14\r\n\r\n{\"stock\":1000}");
  // Three status lines alone could be seen before the last body is complete, so the closing brace
  // is awaited as well.
  const QByteArray received = connection.readUntil(
      [](const QByteArray& bytes) { return bytes.count("HTTP/1.1 ") == 3 && bytes.endsWith("}"); });
  EXPECT_EQ(received.count("HTTP/1.1 200 OK"), 2) << received.toStdString();
  EXPECT_EQ(received.count("HTTP/1.1 405"), 1);
  EXPECT_THAT(received.toStdString(), ::testing::HasSubstr("\"stock\":1000"));
  EXPECT_TRUE(connection.connected());
}

}  // namespace
