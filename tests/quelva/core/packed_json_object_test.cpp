/*
 * Holds a packed JSON object to the answers of the same data kept as a tree. Text is parsed to
 * Json, wrapped in a JsonObject and packed from there, and the packed form must then dump, look
 * up, compare and hash as its source does. One test sends the object through a whole Order and
 * back before editing a copy of it. The last walks values in place with member, firstElement and
 * nextElement, where an absent value marks both the end of a list and a failed look-up.
 */
#include "quelva/core/packed_json_object.h"

#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// Nested lists and objects, a key met again inside a member, 20 against
// 20.0, texts holding brackets, quotes and escapes, non-ASCII keys and texts,
// keys in no sorted order.
constexpr const char* kMetadata =
    R"({"zimou":{"status":"sent","n":[1,2.0,{"zimou":"inner"}]},"real":20.0,"int":20,)"
    R"("text":"a \"quoted\" {[,]} \\ line\nend","ق":"قيمة","é":{"ü":[]},"empty":{},)"
    R"("big":18446744073709551615,"tiny":1e-07,"none":null,"yes":true,"no":false,"q\"k":[[],[[1]],""]})";

// The metadata is parsed on its own and put in last, so a test varies that one member while the
// rest of the order stays valid. The key fromAnotherClient stands beside it to show what happens
// to other members.
Json orderWithMetadata(const char* metadata) {
  Json json = Json::parse(QByteArrayLiteral(R"({
    "id": "ord_1", "createdAt": "2026-12-13T23:12:00.000Z", "updatedAt": "2026-12-14T18:00:00.000Z",
    "items": [], "subtotal": 100, "total": 100, "calculatedTotal": 100, "storeId": "st_1",
    "status": "pending", "fromAnotherClient": {"kept": 20.0}})"));
  json.raw()["metadata"] = Json::Raw::parse(metadata);
  return json;
}

TEST(PackedJsonObjectTest, AnOrdersMetadataComesBackAsItCameAndAChangeKeepsTheRest) {
  const Order order = Order::fromJson(orderWithMetadata(kMetadata));
  // The comparison is on text, not on data: 20.0 turned into 20, a changed exponent in 1e-07 or a
  // moved key would pass an equality check but fails here.
  EXPECT_EQ(order.metadata.dump().toStdString(), kMetadata);
  const Json written = order.toJson();
  EXPECT_EQ(written.raw()["metadata"].dump(), kMetadata);
  EXPECT_EQ(written.raw()["fromAnotherClient"].dump(), R"({"kept":20.0})");
  EXPECT_EQ(Order::fromJson(written), order);

  // A new key goes last, a key set again keeps its place, and the members
  // this program never touched keep their spelling.
  PackedJsonObject changed = order.metadata;
  changed.set(QStringLiteral("note"), QStringLiteral("ring twice"));
  changed.set(QStringLiteral("real"), 21);
  changed.remove(QStringLiteral("none"));
  std::string expected = kMetadata;
  // The lengths count the exact characters replaced: "real":20.0 is 11 long, and "none":null, is
  // 12 with the comma that has to go along with the member. The insertion at size() - 1 lands just
  // before the closing brace.
  expected.replace(expected.find(R"("real":20.0)"), 11, R"("real":21)");
  expected.replace(expected.find(R"("none":null,)"), 12, "");
  expected.insert(expected.size() - 1, R"(,"note":"ring twice")");
  EXPECT_EQ(changed.dump().toStdString(), expected);
  EXPECT_EQ(changed.object().dump().toStdString(), expected);

  // An empty object holds no text and still writes as one.
  const Order bare = Order::fromJson(orderWithMetadata("{}"));
  EXPECT_TRUE(bare.metadata.isEmpty());
  EXPECT_EQ(bare.toJson().raw()["metadata"].dump(), "{}");
  changed = bare.metadata;
  changed.set(QStringLiteral("a"), 1);
  // Taking out the only member must lead back to the empty state, not to a leftover pair of braces
  // that counts as content.
  changed.remove(QStringLiteral("a"));
  EXPECT_TRUE(changed.isEmpty());
  EXPECT_THROW((void)PackedJsonObject(Json::array()), TypeError);
}

// Every look-up on the text answers what the same object's tree answers.
TEST(PackedJsonObjectTest, LookUpsAnswerAsTheTreeDoes) {
  const char* const texts[] = {
      kMetadata,
      R"({"a":{"b":1,"c":[{"b":2}]},"b":"x","ba":"}","back\\slash":"\\\"","nl\n":{"\u0001":1}})",
      R"({"x":[[],{},[[1]],"",{"x":"]"}],"y":-0.5})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const JsonObject tree(Json::parse(QByteArray(text)));
    const PackedJsonObject packed(tree);
    EXPECT_EQ(packed.keys(), tree.keys());
    EXPECT_EQ(packed.size(), tree.size());
    QStringList asked = tree.keys();
    // Near misses are asked besides the real keys: a null string, another letter case, "bac"
    // beyond the stored "ba", and "a.b", which must not work as a path. In kMetadata "inner" is
    // only a value and "ü" only a nested key, so a plain search of the text would find both
    // wrongly.
    asked << QString() << QStringLiteral("zz") << QStringLiteral("B") << QStringLiteral("bac")
          << QStringLiteral("a.b") << QStringLiteral("inner") << QStringLiteral("ü");
    for (const QString& key : asked) {
      SCOPED_TRACE(key.toStdString());
      EXPECT_EQ(packed.contains(key), tree.contains(key));
      EXPECT_EQ(packed.value(key).dump(), tree.value(key).dump());
      EXPECT_EQ(packed.kindOf(key), tree.value(key).kind());
    }
  }
}

TEST(PackedJsonObjectTest, EqualityAndHashFollowTheDataNotItsSpelling) {
  const PackedJsonObject packed(JsonObject(Json::parse(QByteArrayLiteral(R"({"a":20,"b":{"c":[1,2.5],"d":"x"}})"))));
  // Key order and 20 against 20.0 make no difference, while the order inside a list does. The
  // member "e":null counts as data, so an object that has it differs from one that lacks it.
  const struct {
    const char* text;
    bool equal;
  } cases[] = {
      {R"({"a":20,"b":{"c":[1,2.5],"d":"x"}})", true},
      {R"({"b":{"d":"x","c":[1,2.5]},"a":20.0})", true},
      {R"({"a":20,"b":{"c":[2.5,1],"d":"x"}})", false},
      {R"({"a":20.5,"b":{"c":[1,2.5],"d":"x"}})", false},
      {R"({"a":20,"b":{"c":[1,2.5],"d":"x"},"e":null})", false},
      {R"({})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonObject tree(Json::parse(QByteArray(c.text)));
    const PackedJsonObject other(tree);
    EXPECT_EQ(packed == other, c.equal);
    EXPECT_EQ(other == packed, c.equal);
    EXPECT_EQ(packed == tree, c.equal);
    // Hashes are compared for equal objects alone, since unequal ones may collide.
    if (c.equal) {
      EXPECT_EQ(qHash(other), qHash(packed));
    }
  }
  EXPECT_EQ(PackedJsonObject(), PackedJsonObject(JsonObject()));
  EXPECT_EQ(qHash(PackedJsonObject()), qHash(JsonObject()));
}

TEST(PackedJsonObjectTest, ValuesAreReadWhereTheyLie) {
  const PackedJsonObject packed(JsonObject(Json::parse(QByteArray(
      R"({"history":[{"userId":"usr_1"},{"userId":"usr_\"2\""},{"userId":"أمين"},7,[]],)"
      R"("delivery":{"service":"noest","payload":{"tracking":"NST-1","n":3}}})"))));
  const PackedJsonValue history = packed.member("history");
  ASSERT_EQ(history.kind(), Json::Kind::Array);
  QStringList seen;
  // The list itself is asked for the successor of an entry, and the loop ends on absence, not on
  // kind, so the number 7 and the empty list are visited too.
  for (auto entry = history.firstElement(); !entry.isAbsent(); entry = history.nextElement(entry))
    seen << QString::fromUtf8(entry.read().dump());
  EXPECT_EQ(seen, (QStringList{R"({"userId":"usr_1"})", R"({"userId":"usr_\"2\""})", R"({"userId":"أمين"})", "7", "[]"}));

  EXPECT_TRUE(history.firstElement().member("userId").isText(u"usr_1"));
  const PackedJsonValue second = history.nextElement(history.firstElement());
  // The stored text spells the quotes with backslashes, yet isText and text both work on the
  // decoded characters.
  EXPECT_TRUE(second.member("userId").isText(u"usr_\"2\""));
  EXPECT_EQ(second.member("userId").text(), "usr_\"2\"");
  EXPECT_TRUE(history.nextElement(second).member("userId").isText(QStringLiteral("أمين")));
  EXPECT_FALSE(history.firstElement().member("userId").isText(u"usr_"));

  const PackedJsonValue payload = packed.member("delivery").member("payload");
  EXPECT_EQ(payload.member("tracking").text(), "NST-1");
  EXPECT_EQ(payload.member("n").kind(), Json::Kind::Number);
  // A number never matches as text, even with the same digits, and its text() is empty instead of
  // "3".
  EXPECT_FALSE(payload.member("n").isText(u"3"));
  EXPECT_EQ(payload.member("n").text(), "");
  // Whatever is absent or of another kind reads as absent further down.
  EXPECT_TRUE(packed.member("none").member("payload").isAbsent());
  EXPECT_TRUE(history.member("userId").isAbsent());
  EXPECT_TRUE(payload.firstElement().isAbsent());
  EXPECT_TRUE(packed.member("tracking").isAbsent());  // only a member of the whole object
  EXPECT_TRUE(PackedJsonObject().member("history").isAbsent());
  // Kind alone can't prove absence: a default value reports Null, just as a JSON null does.
  EXPECT_EQ(PackedJsonValue().kind(), Json::Kind::Null);
  EXPECT_TRUE(PackedJsonValue().read().isNull());
}

}  // namespace
