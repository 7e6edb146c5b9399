/*
 * Runs a small repository over HTTP against a fake platform server and checks what it sends,
 * returns and announces on its streams. NoteRepository takes its operations from
 * ResourceRepository and adds the record reader; the fixture fills the notes collection, then
 * builds the client and the repository on top of it. A typical test follows the streams first,
 * runs an operation to its end with runTask, then looks at the server's last request and at the
 * events collected. The parameterised suite at the end gives the operations malformed replies and
 * expects format errors and no events.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/resource_repository.h"
#include "quelva/core/model_repository_impl.h"

#include "quelva/core/format_error.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using fake_platform::Override;
using quelva::HttpError;
using quelva::Json;
using Wire = nlohmann::ordered_json;
using quelva::QuelvaValidationException;
using test_support::runTask;

// A small record family, so the tests go through the same templates that the
// real records use. The record itself is outside the anonymous namespace: the
// frames of the coroutines that carry it (runTask's), types with linkage,
// hold it.
namespace model_repository_fixture {

struct Note {
  QString id;
  QString name;
  std::optional<QString> phone;
  // Lets whole lists of notes be compared at once. An unset phone and an empty one count as
  // different.
  bool operator==(const Note&) const = default;

  static Note fromJson(const Json& json) {
    // The id is the one member a note must have, and it must be text. The RecordRejected case
    // depends on {"name":"no id"} being refused here.
    if (!json.isObject() || !json.value("id").isString()) throw quelva::FormatException(QStringLiteral("bad note"));
    // A phone that is null, missing or not text reads as nullopt, so the test data's "phone":null
    // gives an unset phone.
    const Json phone = json.value("phone");
    return {json.value("id").toString(), json.value("name").toString(),
            phone.isString() ? std::optional(phone.toString()) : std::nullopt};
  }
};

}  // namespace model_repository_fixture

namespace {

using model_repository_fixture::Note;

struct NoteCreate {
  QString name;
  QString storeId;
  Json toJson() const {
    Json json = Json::object();
    // The create test compares the request's body byte for byte, so the order of these two calls
    // is part of what it expects.
    json.set("name", name);
    json.set("storeId", storeId);
    return json;
  }
};

struct NoteUpdate {
  std::optional<QString> name;
  std::optional<QString> phone;
  QStringList nullKeys;
  Json toJson() const {
    Json json = Json::object();
    // An unset member is written as null, and the repository's update leaves such nulls out unless
    // setToNull lists their key. With nothing set and "phone" listed, this gives
    // {"name":null,"phone":null}, and the body sent is {"phone":null}.
    json.set("name", name ? Json(*name) : Json());
    json.set("phone", phone ? Json(*phone) : Json());
    return json;
  }
  QStringList setToNull() const { return nullKeys; }
};

class NoteRepository : public quelva::ResourceRepository<Note, NoteCreate, NoteUpdate> {
 public:
  using ResourceRepository::ResourceRepository;
  // When this throws, the operation that was reading the reply fails with the same exception and
  // no event goes out.
  Note modelFromJson(const Json& json) const override { return Note::fromJson(json); }
};

// Collects what the repository's streams announce.
struct Announcements {
  QStringList events;
  // The handlers capture this object's address, so it must stay alive and in place for as long as
  // the repository may announce something. Call it before the operation under test, as events
  // announced earlier are not replayed.
  void follow(NoteRepository& repository, QObject* context, bool includeFind) {
    repository.modelCreateStream().listen(context, [this](const Note& n) { events << "created " + n.id; });
    repository.modelUpdateStream().listen(context, [this](const auto& e) { events << "updated " + e.id; });
    repository.modelDeleteStream().listen(context, [this](const QString& id) { events << "deleted " + id; });
    // With includeFind false the find stream is not even asked for, which is the state that the
    // first half of FindAnnouncesOnlyOnceTheStreamWasAskedFor needs.
    if (includeFind)
      repository.modelFindStream().listen(context, [this](const Note& n) { events << "found " + n.id; });
  }
};

class ModelRepositoryTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base class is set up first, before its server and address are used below.
    FakePlatformTest::SetUp();
    server().setCollection(QStringLiteral("notes"), Json::parse(QByteArray(R"([
      {"id":"n1","name":"First","phone":"0550"},
      {"id":"n2","name":"Second","phone":null}])")).raw());
    client = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client->setHeader("Authorization", sampleMerchantBearer());
    notes = std::make_unique<NoteRepository>(QStringLiteral("notes"), *client);
  }

  // Declared before notes because members are destroyed in reverse order: the repository goes
  // before the client it was built on.
  std::unique_ptr<quelva::HttpClient> client;
  std::unique_ptr<NoteRepository> notes;
  QObject context;
};

TEST_F(ModelRepositoryTest, ListWithoutArgumentsSendsNoQuery) {
  const auto page = runTask(notes->list());
  EXPECT_EQ(page.data, (QList<Note>{{"n1", "First", "0550"}, {"n2", "Second", std::nullopt}}));
  EXPECT_EQ(page.total, 2);
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/notes"));
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->rawQuery.isEmpty());
}

TEST_F(ModelRepositoryTest, ListParamsReplacePageAndLimitInPlace) {
  Json params = Json::object();
  params.set("status", "open");
  params.set("page", 5);
  runTask(notes->list({.page = 2, .limit = 10, .params = params}));
  // The page from params replaces the 2 but keeps its place at the front, and limit stays as
  // given. The key status is new, so it goes to the end although params holds it first.
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/notes"))->rawQuery, "page=5&limit=10&status=open");
}

TEST_F(ModelRepositoryTest, CreateMergesParamsOverThePayloadAndAnnounces) {
  Announcements seen;
  seen.follow(*notes, &context, true);
  Json params = Json::object();
  params.set("storeId", "s2");
  const Note created = runTask(notes->create({"Third", "s1"}, params));
  EXPECT_EQ(created.name, QStringLiteral("Third"));
  // The s2 from params takes the place of the payload's s1, and the member is sent once.
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/notes"))->body, R"({"name":"Third","storeId":"s2"})");
  // The server chooses the new id, so the event is checked against the record returned. The find
  // stream is followed as well, which shows that a create announces nothing there.
  EXPECT_EQ(seen.events, QStringList{"created " + created.id});
}

TEST_F(ModelRepositoryTest, UpdateSendsSetMembersAndListedNullsThenAnnounces) {
  Announcements seen;
  seen.follow(*notes, &context, true);
  const Note updated = runTask(notes->update({std::nullopt, std::nullopt, {"phone"}}, QStringLiteral("n1")));
  EXPECT_EQ(server().lastRequest("PUT", QStringLiteral("/v1/notes/n1"))->body, R"({"phone":null})");
  // The name was not in the request, so the stored one stays; only the phone is cleared.
  EXPECT_EQ(updated, (Note{"n1", "First", std::nullopt}));
  // The pair first, then the stored record on the find stream.
  EXPECT_EQ(seen.events, (QStringList{"updated n1", "found n1"}));
}

TEST_F(ModelRepositoryTest, FindAnnouncesOnlyOnceTheStreamWasAskedFor) {
  Announcements seen;
  seen.follow(*notes, &context, false);
  runTask(notes->find(QStringLiteral("n1")));
  runTask(notes->update({QStringLiteral("Renamed"), std::nullopt, {}}, QStringLiteral("n1")));
  EXPECT_EQ(seen.events, QStringList{"updated n1"});

  QStringList found;
  notes->modelFindStream().listen(&context, [&](const Note& n) { found << n.id; });
  runTask(notes->find(QStringLiteral("n2")));
  runTask(notes->update({QStringLiteral("Renamed"), std::nullopt, {}}, QStringLiteral("n1")));
  // The n2 comes from the find and the n1 from the update, whose stored record goes to the find
  // stream too. The earlier find and update of n1 came before the stream was asked for and leave
  // no entry.
  EXPECT_EQ(found, (QStringList{"n2", "n1"}));
}

// Two callers of the same operation: one gives up, the other still gets its
// record; the repository keeps no token that the first could have spoilt.
TEST_F(ModelRepositoryTest, CancellingOneCallLeavesTheOtherCalls) {
  // With its reply held back for five seconds, the find of n1 cannot simply succeed before the
  // cancel reaches it.
  server().overrideRoute("GET", QStringLiteral("/v1/notes/n1"), Override::delayed(std::chrono::seconds(5)));
  quelva::CancelToken leaving;
  // Cancelling from the server's request log makes sure that the request has already arrived, so
  // this covers a call given up on its way. A token cancelled before the call is the next test's
  // subject.
  QObject::connect(&server(), &fake_platform::FakePlatform::requestLogged, &context,
                   [&](const fake_platform::Request& request) {
                     if (request.path == QLatin1String("/v1/notes/n1")) leaving.cancel();
                   });
  auto abandoned = notes->find(QStringLiteral("n1"), leaving);
  // This call has a token of its own, which nobody cancels.
  auto kept = notes->find(QStringLiteral("n2"), quelva::CancelToken());
  EXPECT_EQ(runTask(std::move(kept)).id, QStringLiteral("n2"));
  try {
    runTask(std::move(abandoned));
    FAIL() << "the cancelled find succeeded";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::cancel);
  }
  EXPECT_EQ(runTask(notes->find(QStringLiteral("n2"))).id, QStringLiteral("n2"));
}

// Every generic operation hands its caller's token to its request: a
// cancelled one fails the call before anything is sent, and the same call
// without it goes through.
TEST_F(ModelRepositoryTest, EachOperationSendsUnderItsCallersToken) {
  quelva::CancelToken cancelled;
  cancelled.cancel();
  // Each entry wraps one operation so that the same call can be made with a cancelled token and
  // then with none. The second call does change the server's data: remove takes n2, which leaves
  // n1 for find and update.
  const std::vector<std::pair<const char*, std::function<void(std::optional<quelva::CancelToken>)>>> calls{
      {"create", [&](auto token) { (void)runTask(notes->create({"Third", "s1"}, {}, token)); }},
      {"find", [&](auto token) { (void)runTask(notes->find(QStringLiteral("n1"), token)); }},
      {"list", [&](auto token) { (void)runTask(notes->list({}, token)); }},
      {"update", [&](auto token) { (void)runTask(notes->update({QStringLiteral("x"), std::nullopt, {}}, "n1", {}, token)); }},
      {"remove", [&](auto token) { runTask(notes->remove(QStringLiteral("n2"), token)); }},
  };
  for (const auto& [name, call] : calls) {
    // Counted anew for each operation, because the successful calls of earlier rounds have left
    // requests in the log.
    const auto sent = server().requests().size();
    try {
      call(cancelled);
      ADD_FAILURE() << name << " went through a cancelled token";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::cancel) << name;
    }
    EXPECT_EQ(server().requests().size(), sent) << name;
    EXPECT_NO_THROW(call(std::nullopt)) << name;
  }
}

TEST_F(ModelRepositoryTest, IdsStayOneSegment) {
  server().overrideRoute("GET", QStringLiteral("/v1/notes/:id"), Override::reply(200, Wire{{"id", "x"}, {"name", "X"}}));
  runTask(notes->find(QStringLiteral("../stores/s1")));
  // The slashes inside the id are sent as %2F, which keeps it one segment. Sent as they are, they
  // would make the path /v1/notes/../stores/s1, which resolves to /v1/stores/s1, a record of
  // another collection.
  EXPECT_EQ(server().lastRequest()->rawPath, "/v1/notes/..%2Fstores%2Fs1");
}

TEST_F(ModelRepositoryTest, DeleteAnnouncesTheIdItWasGiven) {
  Announcements seen;
  seen.follow(*notes, &context, true);
  runTask(notes->remove(QStringLiteral("n2")));
  EXPECT_EQ(seen.events, QStringList{"deleted n2"});
  EXPECT_TRUE(server().record(QStringLiteral("notes"), QStringLiteral("n2")).is_null());
}

TEST_F(ModelRepositoryTest, DeleteErrorsReachTheCallerAndAnnounceNothing) {
  Announcements seen;
  seen.follow(*notes, &context, true);

  try {
    runTask(notes->remove(QStringLiteral("missing")));
    FAIL() << "deleting a missing note succeeded";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.statusCode(), 404);
  }

  // The note n1 does exist, so the 422 below comes from this override and not from a missing
  // record.
  server().overrideRoute("DELETE", QStringLiteral("/v1/notes/:id"),
                         Override::validation(Json::parse(QByteArray(
                             R"([{"message":"Note is in use","rule":"inUse","field":null}])")).raw()));
  try {
    runTask(notes->remove(QStringLiteral("n1")));
    FAIL() << "a 422 reply succeeded";
  } catch (const QuelvaValidationException& e) {
    EXPECT_EQ(e.messages(), QStringList{"Note is in use"});
  }
  // The streams were followed before the first delete, so this covers the 404 and the 422
  // together.
  EXPECT_TRUE(seen.events.isEmpty());
}

TEST_F(ModelRepositoryTest, CreateAndUpdateTurn422IntoValidationErrors) {
  // The pattern has no id, so it answers the create; the updates below go to /v1/notes/:id and get
  // overrides of their own.
  server().overrideRoute("*", QStringLiteral("/v1/notes"),
                         Override::validation(Json::parse(QByteArray(
                             R"([{"message":"Name is required","rule":"required","field":"name"}])")).raw()));
  try {
    runTask(notes->create({"", "s1"}));
    FAIL() << "a 422 reply succeeded";
  } catch (const QuelvaValidationException& e) {
    EXPECT_EQ(e.getFieldMessage("name"), QStringLiteral("Name is required"));
  }
  // An empty list is still a list of errors, so the reply becomes a validation error even with no
  // message in it.
  server().overrideRoute("PUT", QStringLiteral("/v1/notes/:id"), Override::reply(422, Wire{{"errors", Wire::array()}}));
  EXPECT_THROW(runTask(notes->update({QStringLiteral("x"), std::nullopt, {}}, QStringLiteral("n1"))),
               QuelvaValidationException);
  // A refusal in the Laravel form stays the HTTP error, its body kept for the form's reader.
  const QByteArray laravel = R"({"message":"The given data was invalid.","errors":{"name":["Name is required"]}})";
  // The shape of "errors" decides the exception. A list gives QuelvaValidationException, an object
  // keyed by field, as here, stays an HttpError, and plain text is a FormatException, as the
  // ValidationErrorsNotList case shows.
  server().overrideRoute("PUT", QStringLiteral("/v1/notes/:id"), Override::reply(422, laravel));
  try {
    runTask(notes->update({QStringLiteral("x"), std::nullopt, {}}, QStringLiteral("n1")));
    FAIL() << "a 422 reply succeeded";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.statusCode(), 422);
    EXPECT_EQ(e.body().value(QStringLiteral("errors")).value(QStringLiteral("name")).at(0).toString(),
              QStringLiteral("Name is required"));
  }
  // Other statuses stay HTTP errors.
  server().overrideRoute("PUT", QStringLiteral("/v1/notes/:id"), Override::reply(409, Wire::object()));
  EXPECT_THROW(runTask(notes->update({QStringLiteral("x"), std::nullopt, {}}, QStringLiteral("n1"))), HttpError);
}

struct Malformed {
  const char* name;
  QByteArray method;
  // A route in the server's form, where :id stands for one segment. Together with the method it
  // also picks the operation that the test runs.
  QString pattern;
  int status;
  QByteArray body;
};

// The parameter comes in through WithParamInterface because the fixture already is a gtest test
// class; TestWithParam would bring in a second Test base.
class ModelRepositoryMalformedReply : public ModelRepositoryTest, public ::testing::WithParamInterface<Malformed> {};

// A reply of the wrong shape fails with a format error in place of the HTTP
// error or the record, and nothing is announced.
TEST_P(ModelRepositoryMalformedReply, FailsWithAFormatErrorAndAnnouncesNothing) {
  const auto& c = GetParam();
  Announcements seen;
  seen.follow(*notes, &context, true);
  server().overrideRoute(c.method, c.pattern, Override::reply(c.status, c.body));
  // The method picks the operation. GET serves two of them, told apart by the end of the pattern:
  // /v1/notes/:id runs find and /v1/notes runs list. The casts to void drop the records, since all
  // returns of a lambda without a declared return type must agree.
  const auto run = [&]() {
    if (c.method == "POST") return (void)runTask(notes->create({"x", "s1"}));
    if (c.method == "PUT") return (void)runTask(notes->update({QStringLiteral("x"), std::nullopt, {}}, "n1"));
    if (c.method == "DELETE") return runTask(notes->remove("n1"));
    if (c.pattern.endsWith(":id")) return (void)runTask(notes->find("n1"));
    (void)runTask(notes->list());
  };
  EXPECT_THROW(run(), quelva::FormatException);
  EXPECT_TRUE(seen.events.isEmpty());
}

// The replies go wrong at different stages: a 422 whose body cannot be read as validation errors,
// a record cut short, and sound JSON that lacks what the operation needs, such as an id or meta. A
// good status is not enough: RecordRejected comes with a 201, and still no created event may go
// out.
INSTANTIATE_TEST_SUITE_P(
    Replies, ModelRepositoryMalformedReply,
    ::testing::Values(
        Malformed{"ValidationBodyNotJson", "POST", "/v1/notes", 422, "<html>Unprocessable</html>"},
        Malformed{"ValidationBodyWithoutErrors", "DELETE", "/v1/notes/:id", 422, R"({"code":"invalid"})"},
        Malformed{"ValidationErrorsNotList", "PUT", "/v1/notes/:id", 422, R"({"errors":"name required"})"},
        Malformed{"UpdateReplyNotObject", "PUT", "/v1/notes/:id", 200, R"([{"id":"n1"}])"},
        Malformed{"TruncatedRecord", "GET", "/v1/notes/:id", 200, R"({"id":"n1","na)"},
        Malformed{"RecordRejected", "POST", "/v1/notes", 201, R"({"name":"no id"})"},
        Malformed{"ListWithoutMeta", "GET", "/v1/notes", 200, R"({"data":[]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
