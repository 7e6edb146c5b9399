/*
 * Declares small records through the QUELVA_RECORD macros and checks the reading, writing,
 * comparing and printing that the macros give them. A record's field table drives it all: its
 * order is the order of the written keys, and the options on a field set its default, its other
 * key, its masking or its absence from the JSON. Most reading tests start from kMinimal and change
 * one member through minimalWith, so a failure belongs to that member. The last test follows keys
 * that no field declares, which are carried from reading to writing at each level.
 */
#include "quelva/core/record.h"
#include "quelva/core/record_codec.h"

#include <gtest/gtest.h>

namespace fixture {

// The enumerator names are also the JSON texts. A trailing underscore is dropped, so private_ and
// public_, which can't be spelled as the C++ keywords, read and write as "private" and "public".
QUELVA_ENUM(Status, draft, pending, cancelled)
QUELVA_ENUM(Policy, private_, public_)
QUELVA_ENUM(Kind, home, pickup)

Kind kindFromJson(const quelva::Json::Raw& value) {
  // The kind is tested first because get<std::string>() throws on anything but a text. Whatever
  // isn't exactly "pickup", a number or null included, becomes home.
  return value.is_string() && value.get<std::string>() == "pickup" ? Kind::pickup : Kind::home;
}
QUELVA_ENUM_TOLERANT(Kind, kindFromJson)

using quelva::DateTime;
using quelva::Json;
using quelva::JsonObject;
using quelva::Number;

struct Line {
  QString productId;
  Number quantity = 0;
  // The optional sits around the map, so an absent member stays distinct from an empty map and is
  // written as null.
  std::optional<QMap<QString, Number>> addons;

  QUELVA_RECORD(Line, QF(productId), QF(quantity).orDefault(), QF(addons))
};

struct Sample {
  QString id;
  std::optional<QString> note;
  int count = 0;
  qint64 big = 0;
  double ratio = 0;
  Number amount;
  bool active = true;
  DateTime createdAt;
  std::optional<DateTime> doneAt;
  // An initializer alone doesn't make a field optional in the JSON: status starts as draft but has
  // no orDefault() in the table, so leaving it out is an error. The field paid has orDefault() and
  // falls back to pending.
  Status status = Status::draft;
  Status paid = Status::pending;
  std::optional<Status> maybe;
  Kind kind = Kind::home;
  Json decoration;
  JsonObject metadata;
  QList<Line> lines;
  std::vector<QString> tags;
  QMap<QString, int> weights;
  // Absence is possible at three depths, the whole table, a row and a cell, so [null,[null,600]]
  // can be held and written back without loss.
  std::optional<QList<std::optional<QList<std::optional<Number>>>>> rates;
  std::optional<QString> previewImageUrl;
  std::optional<Line> extra;
  std::optional<int> fromText;
  QString lor;

  // The order of this list is the order of the written keys, and moving an entry changes the
  // output that the tests compare. The 22 entries besides lor each give one key, and lor gives
  // none.
  QUELVA_RECORD(Sample, QF(id), QF(note), QF(count).orDefault(), QF(big).orDefault(), QF(ratio).orDefault(),
                QF(amount), QF(active).orDefault(), QF(createdAt), QF(doneAt), QF(status), QF(paid).orDefault(),
                QF(maybe), QF(kind), QF(decoration), QF(metadata).orDefault(), QF(lines), QF(tags).orDefault(),
                QF(weights).orDefault(), QF(rates), QF(previewImageUrl).alt("preview_image_url"),
                QF(extra).emptyObjectAsNull(), QF(fromText).numbersFromText(), QF(lor).notInJson())
};

// Three credentials of different types, a text, an optional text and a map, plus one under another
// JSON key, cover the ways a masked field can be printed.
struct Carrier {
  QString id;
  QString token;
  std::optional<QString> secret;
  bool active = true;
  JsonObject metadata;
  std::optional<QString> accountName;
  std::optional<QString> apiKey;

  QUELVA_RECORD(Carrier, QF(id), QF(token).credential(), QF(secret).credential(), QF(active).orDefault(),
                QF(metadata).orDefault().credential(), QFK("account_name", accountName),
                QFK("api_key", apiKey).credential())
};

// Each field is optional, so an unset one can be left out of an update. A field to be cleared is
// named in setToNull, since an unset optional alone can't tell "leave it" from "make it null".
struct Patch {
  std::optional<QString> name;
  std::optional<QString> phone;
  std::optional<Status> status;
  QStringList setToNull;

  QUELVA_RECORD(Patch, QF(name), QF(phone), QF(status), QF(setToNull).notInJson())
};

// The tag is an ordinary field with a default, so a record built in code already carries the right
// one. With notInValue() it is written to the JSON but not repeated in the text form, where the
// alternative's name says the same.
struct RoundRobin {
  std::optional<QString> lastAssignedConfirmerId;
  QString sortBy = "name";
  QString type = "roundRobin";
  QUELVA_UNION_RECORD(RoundRobin, "Strategy", "type", "roundRobin", QF(lastAssignedConfirmerId),
                      QF(sortBy).orDefault(), QF(type).orDefault().notInValue())
};
struct Random {
  QString type = "random";
  QUELVA_UNION_RECORD(Random, "Strategy", "type", "random", QF(type).orDefault().notInValue())
};
using Strategy = std::variant<RoundRobin, Random>;

QUELVA_DEFINE_RECORD(Line)
QUELVA_DEFINE_RECORD(Sample)
QUELVA_DEFINE_RECORD(Carrier)
QUELVA_DEFINE_RECORD(Patch)
QUELVA_DEFINE_RECORD(RoundRobin)
QUELVA_DEFINE_RECORD(Random)

}  // namespace fixture

namespace {

using namespace fixture;
using quelva::ArgumentError;
using quelva::TypeError;

Json recordJson(const char* text) { return Json::parse(QByteArray(text)); }

// Holds just the five members that Sample can't do without: id, amount, createdAt, status and
// lines. Taking any of them away makes the reading fail.
constexpr const char* kMinimal = R"({"id":"s1","amount":5,"createdAt":"2024-03-01T10:00:00Z","status":"pending","lines":[]})";

Json minimalWith(const char* key, const Json& value) {
  Json j = recordJson(kMinimal);
  // A leading dash removes the member, and key + 1 skips the dash to get its name: "-id" removes
  // id. A null value under a plain key is set as null instead, which keeps "missing" and "null"
  // apart as cases.
  if (value.isNull() && QByteArray(key).startsWith('-'))
    j.remove(QString::fromLatin1(key + 1));
  else
    j.set(QString::fromLatin1(key), value);
  return j;
}

TEST(Record, ReadsMinimalObjectWithDefaults) {
  const Sample s = Sample::fromJson(recordJson(kMinimal));
  EXPECT_EQ(s.id, "s1");
  EXPECT_FALSE(s.note);
  EXPECT_EQ(s.count, 0);
  EXPECT_TRUE(s.active);
  EXPECT_EQ(s.createdAt, DateTime::utc(2024, 3, 1, 10));
  EXPECT_EQ(s.status, Status::pending);
  EXPECT_EQ(s.paid, Status::pending);
  EXPECT_FALSE(s.maybe);
  // The kind has no orDefault(), yet its absence is no error, because the tolerant reader turns
  // anything it doesn't know into home.
  EXPECT_EQ(s.kind, Kind::home);
  EXPECT_TRUE(s.decoration.isNull());
  EXPECT_EQ(s.metadata.size(), 0);
  EXPECT_FALSE(s.rates);
  EXPECT_FALSE(s.extra);
}

struct ReadCase {
  const char* name;
  const char* key;  // "-key" removes it
  Json value;
  // Either the expected TypeError message, or empty with a check of the result.
  const char* error;
  // Left empty for the cases that expect an error. Calling an empty std::function throws, so a
  // case with no error text must supply one.
  std::function<void(const Sample&)> check;
};

class RecordReading : public testing::TestWithParam<ReadCase> {};

TEST_P(RecordReading, FollowsTheReaderRules) {
  const auto& c = GetParam();
  const Json input = minimalWith(c.key, c.value);
  // The pointer is tested before it is read, so a null error counts like an empty one and leads to
  // the check.
  if (c.error && *c.error) {
    try {
      (void)Sample::fromJson(input);
      ADD_FAILURE() << "read " << input.dump().toStdString();
    } catch (const TypeError& e) {
      EXPECT_EQ(e.message().toStdString(), c.error);
    }
  } else {
    c.check(Sample::fromJson(input));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReading,
    testing::Values(
        ReadCase{"MissingRequiredText", "-id", nullptr, "Sample.id: a value is required", {}},
        ReadCase{"NullRequiredText", "id", nullptr, "Sample.id: a value is required", {}},
        ReadCase{"TextOfWrongKind", "id", Json(7), "Sample.id: expected a string, got an integer", {}},
        ReadCase{"NumberFromTextRefused", "amount", Json("5"), "Sample.amount: expected a number, got a string", {}},
        ReadCase{"IntegerTruncatesReal", "count", Json(-2.7), "", [](const Sample& s) { EXPECT_EQ(s.count, -2); }},
        ReadCase{"IntegerOutOfRange", "count", Json(1e12), "Sample.count: the number 1000000000000.0 is out of range", {}},
        ReadCase{"NumberKeepsReal", "amount", Json(5.0), "",
                 [](const Sample& s) {
                   // Number remembers whether it was read as a real, which is why 5.0 is written
                   // as 5.0 and the integer 5 as 5.
                   EXPECT_TRUE(s.amount.isReal());
                   EXPECT_EQ(s.toJson().value("amount").dump(), "5.0");
                 }},
        ReadCase{"NumberKeepsInteger", "amount", Json(5), "",
                 [](const Sample& s) { EXPECT_EQ(s.toJson().value("amount").dump(), "5"); }},
        ReadCase{"BooleanNullTakesDefault", "active", nullptr, "", [](const Sample& s) { EXPECT_TRUE(s.active); }},
        ReadCase{"BooleanOfWrongKind", "active", Json("true"), "Sample.active: expected a boolean, got a string", {}},
        ReadCase{"BadDateTime", "createdAt", Json("yesterday"),
                 R"(Sample.createdAt: not an ISO 8601 date-time: "yesterday")", {}},
        ReadCase{"NestedPathInList", "lines", Json::parse(QByteArray(R"([{"productId":"p"},{"productId":"q","quantity":"2"}])")),
                 "Sample.lines[1].quantity: expected a number, got a string", {}},
        ReadCase{"NestedMapValue", "lines", Json::parse(QByteArray(R"([{"productId":"p","addons":{"gift":true}}])")),
                 "Sample.lines[0].addons.gift: expected a number, got a boolean", {}},
        ReadCase{"ListOfWrongKind", "lines", Json::object(), "Sample.lines: expected an array, got an object", {}},
        ReadCase{"MapOfWrongKind", "metadata", Json::array(), "Sample.metadata: expected an object, got an array", {}},
        ReadCase{"AnyJsonKeptAsIs", "decoration", Json::parse(QByteArray(R"([1,"a",{"b":null}])")), "",
                 [](const Sample& s) { EXPECT_EQ(s.decoration.dump(), R"([1,"a",{"b":null}])"); }},
        ReadCase{"NullableCellsInNestedLists", "rates", Json::parse(QByteArray("[null,[null,600],[400.5]]")), "",
                 [](const Sample& s) {
                   // The assertion stops the case here if the outer optional is empty, before the
                   // written form is compared.
                   ASSERT_TRUE(s.rates);
                   EXPECT_EQ(s.toJson().value("rates").dump(), "[null,[null,600],[400.5]]");
                 }},
        ReadCase{"EmptyListStaysEmpty", "rates", Json::array(), "",
                 [](const Sample& s) { EXPECT_TRUE(s.rates && s.rates->isEmpty()); }},
        ReadCase{"AlternativeKey", "preview_image_url", Json("u"), "",
                 [](const Sample& s) {
                   // The other key is for reading only: the value lands in the same field and goes
                   // out under previewImageUrl.
                   EXPECT_EQ(s.previewImageUrl, "u");
                   EXPECT_FALSE(s.toJson().contains("preview_image_url"));
                 }},
        ReadCase{"EmptyObjectAsAbsent", "extra", Json::object(), "", [](const Sample& s) { EXPECT_FALSE(s.extra); }},
        ReadCase{"NestedRecordRequiredKey", "extra", Json::parse(QByteArray(R"({"quantity":1})")),
                 "Sample.extra.productId: a value is required", {}},
        ReadCase{"NumberFromTextWhenAllowed", "fromText", Json("42"), "", [](const Sample& s) { EXPECT_EQ(s.fromText, 42); }},
        ReadCase{"NoNumberInText", "fromText", Json("4x"), "Sample.fromText: expected a number, got a text that holds none", {}},
        ReadCase{"TolerantEnumAcceptsAnything", "kind", Json(7), "", [](const Sample& s) { EXPECT_EQ(s.kind, Kind::home); }},
        ReadCase{"NotInJsonKeyIgnored", "lor", Json("x"), "", [](const Sample& s) { EXPECT_TRUE(s.lor.isEmpty()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader looks for each field from where it found the last one: members
// in another order than the field table's, nested records between them, and
// alternative keys must read the same record.
TEST(Record, MembersInAnyOrderReadTheSameRecord) {
  // Besides the five minimal members this adds five more, and the nested records list their own
  // members in an order unlike their tables.
  Json full = recordJson(kMinimal);
  full.set("note", "n");
  full.set("count", 3);
  full.set("extra", recordJson(R"({"quantity":2,"productId":"e"})"));
  full.set("lines", recordJson(R"([{"addons":{"gift":1},"productId":"p"},{"productId":"q"}])"));
  full.set("preview_image_url", "u");
  full.set("tags", recordJson(R"(["a","b"])"));
  const Sample expected = Sample::fromJson(full);
  // The expected record comes from the same reader as the others, so a value lost in each reading
  // would still compare equal. These two assertions make sure that the values were read at all.
  ASSERT_EQ(expected.previewImageUrl, "u");
  ASSERT_EQ(expected.extra->productId, "e");

  const QStringList keys = full.keys();
  for (const bool reversed : {false, true}) {
    for (qsizetype rotation = 0; rotation < keys.size(); ++rotation) {
      Json moved = Json::object();
      for (qsizetype i = 0; i < keys.size(); ++i) {
        // Forward, the keys start at rotation and wrap around: with 10 keys and rotation 3, i = 8
        // gives 11 % 10, the key at 1. Reversed, they run from the last to the first, i = 0 giving
        // the key at 9.
        const QString& key = keys[(reversed ? keys.size() - 1 - i : i + rotation) % keys.size()];
        moved.set(key, full.value(key));
      }
      const Sample read = Sample::fromJson(moved);
      EXPECT_EQ(read, expected) << moved.dump().toStdString();
      EXPECT_EQ(read.extra, expected.extra);
      EXPECT_EQ(read.lines, expected.lines);
    }
  }
}

TEST(Record, RecordOfWrongKindNamesTheRecord) {
  try {
    (void)Sample::fromJson(Json::array());
    ADD_FAILURE();
  } catch (const TypeError& e) {
    EXPECT_EQ(e.message(), "Sample: expected an object, got an array");
  }
}

// Comparison is exact, so "Pending" and "canceled" are refused. A missing status and a null one
// give the same message, and a value of another kind is quoted as its JSON text, as `3` shows.
TEST(Record, EnumerationsFailWithTheExactMessages) {
  const struct {
    const char* key;
    Json value;
    const char* message;
  } cases[] = {
      {"status", Json("Pending"), "`Pending` is not one of the supported values: draft, pending, cancelled"},
      {"-status", nullptr, "A value must be provided. Supported values: draft, pending, cancelled"},
      {"status", nullptr, "A value must be provided. Supported values: draft, pending, cancelled"},
      {"paid", Json("canceled"), "`canceled` is not one of the supported values: draft, pending, cancelled"},
      {"maybe", Json(3), "`3` is not one of the supported values: draft, pending, cancelled"},
  };
  for (const auto& c : cases) {
    try {
      (void)Sample::fromJson(minimalWith(c.key, c.value));
      ADD_FAILURE() << c.key;
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.message().toStdString(), c.message);
      // Here the path is kept beside the message, unlike a TypeError, whose message begins with
      // it. The dash that marks a removal isn't part of the field's name and is skipped.
      EXPECT_EQ(e.path().toStdString(), std::string("Sample.") + (c.key[0] == '-' ? c.key + 1 : c.key));
    }
  }
  EXPECT_EQ(quelva::enumTexts<Policy>(), QStringList({"private", "public"}));
  EXPECT_EQ(quelva::enumDisplay(Policy::private_), "Policy.private");
}

TEST(Record, WritesEveryKeyInDeclarationOrderWithNulls) {
  const Sample s = Sample::fromJson(recordJson(kMinimal));
  // Absent optionals are written as null instead of being left out. The values also take their
  // written form: the time gains its milliseconds, the double 0 becomes 0.0, and the integer
  // amount stays 5.
  EXPECT_EQ(s.toJson().dump(),
            R"({"id":"s1","note":null,"count":0,"big":0,"ratio":0.0,"amount":5,"active":true,)"
            R"("createdAt":"2024-03-01T10:00:00.000Z","doneAt":null,"status":"pending","paid":"pending",)"
            R"("maybe":null,"kind":"home","decoration":null,"metadata":{},"lines":[],"tags":[],"weights":{},)"
            R"("rates":null,"previewImageUrl":null,"extra":null,"fromText":null})");
  EXPECT_EQ(Sample::fromJson(s.toJson()), s);
}

TEST(Record, EqualityAndHashFollowValues) {
  const Json base = recordJson(R"({"id":"s1","amount":2,"createdAt":"2024-03-01T10:00:00Z","status":"pending",)"
                          R"("lines":[{"productId":"p","quantity":1}],"metadata":{"a":1,"b":[1,2]}})");
  const Sample a = Sample::fromJson(base);
  // The same data spelled another way: 2 as 2.0, also inside the list and the metadata, and the
  // metadata keys swapped. The hashes must agree too, or equal records would be lost in a hash
  // table.
  Json reordered = recordJson(R"({"id":"s1","amount":2.0,"createdAt":"2024-03-01T10:00:00Z","status":"pending",)"
                         R"("lines":[{"productId":"p","quantity":1.0}],"metadata":{"b":[1,2],"a":1.0}})");
  const Sample b = Sample::fromJson(reordered);
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));

  Sample local = a;
  // The instant is unchanged and only its time zone form differs, yet the records count as
  // different.
  local.createdAt = a.createdAt.toLocal();
  EXPECT_NE(local, a);
  Sample otherList = a;
  otherList.tags = {"x"};
  EXPECT_NE(otherList, a);
  Sample notInJson = a;
  notInJson.lor = "kept apart";
  EXPECT_NE(notInJson, a);  // not in JSON, but still part of the value
}

TEST(Record, TextFormListsFieldsAndMasksCredentials) {
  const Carrier c = Carrier::fromJson(recordJson(R"({"id":"acc","token":"t0ps3cret","secret":"s","metadata":{"webhook_secret":"w"}})"));
  const QString text = c.toString();
  EXPECT_EQ(text, "Carrier(id: acc, token: ****, secret: ****, active: true, metadata: ****, accountName: null, "
                  "apiKey: null)");
  // Masking belongs to the text form alone. A masked token in the JSON would overwrite the real
  // one wherever the record is sent.
  EXPECT_EQ(c.toJson().value("token").toString(), "t0ps3cret");  // the wire keeps it
  // An absent credential shows as null; a map credential is masked even when empty.
  EXPECT_EQ(Carrier::fromJson(recordJson(R"({"id":"acc","token":"t"})")).toString(),
            "Carrier(id: acc, token: ****, secret: null, active: true, metadata: ****, accountName: null, "
            "apiKey: null)");
  // A field under another JSON key is named by its member, and stays masked.
  const Carrier keyed = Carrier::fromJson(recordJson(R"({"id":"acc","token":"t","account_name":"Sahel","api_key":"k3y"})"));
  // An absent secret shows as null and a present apiKey as stars, so the text tells whether a
  // credential is set without showing it.
  EXPECT_EQ(keyed.toString(), "Carrier(id: acc, token: ****, secret: null, active: true, metadata: ****, "
                              "accountName: Sahel, apiKey: ****)");
  EXPECT_EQ(keyed.toJson().value("api_key").toString(), "k3y");

  const Line line = Line::fromJson(recordJson(R"({"productId":"p","quantity":2.0,"addons":{"b":1,"a":0.5}})"));
  // The map is a QMap and lists its keys in sorted order, so a comes before b although the JSON
  // had b first. The quantity keeps its 2.0.
  EXPECT_EQ(line.toString(), "Line(productId: p, quantity: 2.0, addons: {a: 0.5, b: 1})");
}

TEST(Record, UpdateJsonSendsSetFieldsAndClearedKeys) {
  Patch p;
  p.status = Status::cancelled;
  EXPECT_EQ(p.toUpdateJson().dump(), R"({"status":"cancelled"})");
  // Only phone has an effect. The name "unknown" belongs to no field, and setToNull is itself kept
  // out of the JSON, so neither adds a key. The null takes its place in table order, before
  // status.
  p.setToNull = {"phone", "unknown", "setToNull"};
  EXPECT_EQ(p.toUpdateJson().dump(), R"({"phone":null,"status":"cancelled"})");
  // The optional is engaged although the QString inside is null, so the name is sent as "" and not
  // left out or sent as null.
  p.name = QString();  // an empty text is a value
  EXPECT_EQ(p.toUpdateJson().dump(), R"({"name":"","phone":null,"status":"cancelled"})");
  // The full form writes a null for each unset field. With name and status set and phone cleared,
  // the update has no key left to omit, so both forms give the same text.
  EXPECT_EQ(p.toJson().dump(), R"({"name":"","phone":null,"status":"cancelled"})");
}

TEST(Record, ClosedUnionPicksTheAlternativeByItsTag) {
  const auto read = [](const char* text) { return quelva::record::read<Strategy>(recordJson(text), "Strategy"); };
  const Strategy rr = read(R"({"type":"roundRobin"})");
  ASSERT_TRUE(std::holds_alternative<RoundRobin>(rr));
  // The defaults are written out as well, so the short input comes back with all three keys. The
  // text form below leaves the tag out of its field list.
  EXPECT_EQ(quelva::record::write(rr).dump(), R"({"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"})");
  EXPECT_EQ(quelva::record::text(rr), "Strategy.roundRobin(lastAssignedConfirmerId: null, sortBy: name)");
  EXPECT_EQ(quelva::record::text(read(R"({"type":"random"})")), "Strategy.random()");
  EXPECT_EQ(rr, read(R"({"sortBy":"name","type":"roundRobin"})"));

  // The tag must match exactly and has no default when a union is read, even though the struct
  // gives type one. Without it the alternative isn't known.
  for (const char* bad : {R"({"type":"Random"})", "{}", R"({"type":null})"}) {
    try {
      (void)read(bad);
      ADD_FAILURE() << bad;
    } catch (const TypeError& e) {
      EXPECT_TRUE(e.message().startsWith("Strategy.type: Invalid union type \"")) << e.message().toStdString();
    }
  }
  try {
    (void)read("{}");
  } catch (const TypeError& e) {
    // An absent tag is reported with the word null in the message.
    EXPECT_EQ(e.message(), R"(Strategy.type: Invalid union type "null"!)");
  }
}

TEST(Record, KeepsTheMembersItDoesNotReadAtEveryLevel) {
  // Another client's keys at the top, in a nested record, in list elements,
  // in a union alternative and beside an alternative key. The key of a field
  // kept out of the JSON is the record's own, and stays out.
  const Json stored = recordJson(
      R"({"id":"s1","newTop":{"deep":[1,2]},"amount":5,"createdAt":"2024-03-01T10:00:00Z","status":"pending",)"
      R"("lines":[{"productId":"p","colour":"red","quantity":1},{"productId":"q"}],)"
      R"("weights":{"a":1},"preview_image_url":"x.png","extra":{"productId":"e","sort":3},"lor":"theirs",)"
      R"("zLast":null})");
  const Sample s = Sample::fromJson(stored);
  const Json written = s.toJson();
  // The declared keys first, in their order, then the others in theirs.
  EXPECT_EQ(written.keys().mid(0, 22), Sample::fromJson(recordJson(kMinimal)).toJson().keys());
  // The 22 declared keys fill positions 0 to 21, so everything from 22 on was carried over. Two
  // foreign keys remain at this level: lor and preview_image_url are known to the table and don't
  // count as foreign.
  EXPECT_EQ(written.keys().mid(22), QStringList({"newTop", "zLast"}));
  // An alternative key is the record's own: its value is written under the main key.
  EXPECT_EQ(written.value("previewImageUrl"), Json("x.png"));
  EXPECT_EQ(written.value("newTop"), stored.value("newTop"));
  // A kept member stays with its own list element: colour follows the declared keys of the first
  // line, and the second line gains nothing.
  EXPECT_EQ(written.value("lines").at(0).dump(), R"({"productId":"p","quantity":1,"addons":null,"colour":"red"})");
  EXPECT_EQ(written.value("lines").at(1).dump(), R"({"productId":"q","quantity":0,"addons":null})");
  EXPECT_EQ(written.value("extra").value("sort"), Json(3));
  EXPECT_FALSE(written.contains("lor"));
  // A null member is carried along like any other, since dropping it would change the other
  // client's data.
  EXPECT_TRUE(written.contains("zLast"));
  // Read again, nothing is lost or doubled.
  EXPECT_EQ(Sample::fromJson(written).toJson().dump(), written.dump());

  const auto strategy = quelva::record::read<Strategy>(recordJson(R"({"type":"random","weight":2})"), "Strategy");
  // The kept member survives the passage through the variant, although Random declares nothing but
  // its tag.
  EXPECT_EQ(quelva::record::write(strategy).dump(), R"({"type":"random","weight":2})");

  // A written field wins over a kept member of the same key: an edit is sent.
  Sample edited = s;
  edited.note = "mine";
  EXPECT_EQ(edited.toJson().value("note"), Json("mine"));
  // Equality, hash and the text form look at the declared fields alone.
  const Sample plain = Sample::fromJson(recordJson(
      R"({"id":"s1","amount":5,"createdAt":"2024-03-01T10:00:00Z","status":"pending",)"
      R"("lines":[{"productId":"p","quantity":1},{"productId":"q"}],"weights":{"a":1},"previewImageUrl":"x.png",)"
      R"("extra":{"productId":"e"}})"));
  // Here s holds newTop, colour and sort while plain has none of them and spells the image key
  // differently, yet the two are equal.
  EXPECT_EQ(s, plain);
  EXPECT_EQ(qHash(s), qHash(plain));
  EXPECT_EQ(s.toString(), plain.toString());
  EXPECT_FALSE(s.toString().contains("deep"));
  // A record built from scratch has none; an update built from a read
  // record sends them with its set fields.
  EXPECT_TRUE(Sample{}.unknownMembers.empty());
  Patch patch = Patch::fromJson(recordJson(R"({"name":"n","their":{"x":1}})"));
  patch.setToNull = {"phone"};
  // The kept member comes after the set and cleared fields, and it needs no entry in setToNull or
  // the field table to be sent.
  EXPECT_EQ(patch.toUpdateJson().dump(), R"({"name":"n","phone":null,"their":{"x":1}})");
}

}  // namespace
