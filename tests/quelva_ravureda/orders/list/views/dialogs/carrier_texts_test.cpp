// The carrier dialogs' pure pieces: the validation-reply record, Yalidine's
// wilaya names and text matching, the Ecomanager payload and ZR Express's
// texts. No request is made.

#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/services/yalidine_states.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_error_texts.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <optional>

namespace ravureda {
namespace {


// Builds the failure of a request that did get an answer: the kind is badResponse and the reply
// carries the status, the body and its Content-Type. The type is JSON unless a test passes
// another, as the HTML gateway page does. The URL is plain data here; nothing connects to it.
quelva::HttpError refusalWithBody(int status, const QByteArray& body,
                                  const QByteArray& type = QByteArrayLiteral("application/json")) {
  const QUrl url(QStringLiteral("http://127.0.0.1/v1/stores/s/integrations/zrexpress/send"));
  quelva::HttpResponse reply("POST", url, status, {{"Content-Type", type}}, body);
  return quelva::HttpError(quelva::HttpError::Kind::badResponse, "POST", url, QStringLiteral("refused"), reply);
}

// ---- validation replies ------------------------------------------------------

struct RefusalCase {
  const char* name;
  int status;
  QByteArray body;
  std::optional<QString> message;  // none: no record
  QStringList all;                 // allMessages of the record
  // How many log lines with the parsing prefix the reading must write. The default of 0 is checked
  // as well, so a body that is turned down quietly must stay quiet; the two cases with 1 are those
  // where "errors" is present but a value has a kind that cannot be read.
  int logLines = 0;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalReadingTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalReadingTest, ReadsTheBodyOfAnyRefusal) {
  const RefusalCase& c = GetParam();
  // Stands before the reading so that the lines logged by fromRequestError are among those counted
  // below.
  test_support::LogCapture log;
  const std::optional<LaravelValidationError> read =
      LaravelValidationError::fromRequestError(refusalWithBody(c.status, c.body));
  // Stops the test when one side has a record and the other has none. After it, a record that was
  // read guarantees that c.message holds a value, which the dereference below relies on.
  ASSERT_EQ(read.has_value(), c.message.has_value());
  if (read) {
    EXPECT_EQ(read->message(), *c.message);
    EXPECT_EQ(read->allMessages(), c.all);
  }
  // Counts just the lines with this prefix, so other logging during the reading does not disturb
  // the number. On a mismatch the whole captured log is printed, not the filtered part.
  const QStringList lines = log.texts().filter(QStringLiteral("Error parsing Laravel validation error: "));
  EXPECT_EQ(lines.size(), c.logLines) << log.texts().join(u'\n').toStdString();
}

// The rows pin how a missing, a null and a wrongly typed "message" differ. Missing gives "Error!",
// with or without "errors". Null gives a record only when "errors" is there, titled "Validation
// failed". The number 5 gives no record, and is logged only beside "errors". The status plays no
// part: the 500 reply is read like a 422, and its list [3,null] becomes the texts "3" and "null".
INSTANTIATE_TEST_SUITE_P(
    Bodies, RefusalReadingTest,
    ::testing::Values(
        RefusalCase{"empty_object", 422, "{}", QStringLiteral("Error!"), {QStringLiteral("Error!")}},
        RefusalCase{"errors_without_message", 422, R"({"errors":{"a":["x"]}})", QStringLiteral("Error!"),
                    {QStringLiteral("Error!"), QStringLiteral("x")}},
        RefusalCase{"null_message_without_errors", 422, R"({"message":null})", std::nullopt, {}},
        RefusalCase{"null_message_with_errors", 422, R"({"message":null,"errors":{"a":"x"}})",
                    QStringLiteral("Validation failed"), {QStringLiteral("Validation failed"), QStringLiteral("x")}},
        RefusalCase{"numeric_message_without_errors", 422, R"({"message":5})", std::nullopt, {}},
        RefusalCase{"numeric_message_with_errors", 422, R"({"message":5,"errors":{}})", std::nullopt, {}, 1},
        RefusalCase{"server_error_read_like_422", 500, R"({"message":"Down","errors":{"a":[3,null]}})",
                    QStringLiteral("Down"), {QStringLiteral("Down"), QStringLiteral("3"), QStringLiteral("null")}},
        RefusalCase{"json_list", 422, "[1]", std::nullopt, {}},
        RefusalCase{"list_item_field_of_another_kind", 422, R"({"message":"m","errors":[{"field":1}]})",
                    std::nullopt, {}, 1}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Two failures that must give no record: one with no reply at all, and one whose reply is a web
// page rather than JSON.
TEST(LaravelValidationErrorTest, NoReplyOrATextBodyIsNoValidationReply) {
  const QUrl url(QStringLiteral("http://127.0.0.1/v1/x"));
  EXPECT_FALSE(LaravelValidationError::fromRequestError(
      quelva::HttpError(quelva::HttpError::Kind::connectionError, "GET", url, QStringLiteral("refused"))));
  EXPECT_FALSE(LaravelValidationError::fromRequestError(
      refusalWithBody(502, "<html>Bad gateway</html>", QByteArrayLiteral("text/html"))));
}

TEST(LaravelValidationErrorTest, BothShapesOfErrorsGatherByFieldInReplyOrder) {
  // "phone" comes before "name" in the reply, so a container sorted by key would fail the order
  // checked below. Of the four fields two remain: the number under "x" and the object under "y"
  // hold no texts and are dropped, while the bare string "required" counts as a list of one.
  const LaravelValidationError object = LaravelValidationError::fromJson(quelva::Json::parse(QByteArrayLiteral(
      R"({"message":"Invalid","errors":{"phone":["too short","digits only"],"name":"required","x":5,"y":{}}})")));
  EXPECT_EQ(object.message(), QStringLiteral("Invalid"));
  ASSERT_EQ(object.errors().size(), 2);
  EXPECT_EQ(object.getFieldError(QStringLiteral("phone")), QStringLiteral("too short"));
  EXPECT_EQ(object.allMessages(), (QStringList{QStringLiteral("Invalid"), QStringLiteral("too short"),
                                              QStringLiteral("digits only"), QStringLiteral("required")}));
  EXPECT_FALSE(object.hasFieldError(QStringLiteral("x")));

  // In the list shape the two "a" items stand apart, yet they gather under one field in the place
  // of the first: "one", then "two". What names no field makes a single further group, "unknown".
  // With no "message" the title is "Validation failed" here, not the "Error!" that
  // fromRequestError gives for a missing one.
  const LaravelValidationError list = LaravelValidationError::fromJson(quelva::Json::parse(QByteArrayLiteral(
      R"({"errors":[{"field":"a","message":"one"},"bare",{"message":"other"},{"field":"a","message":"two"}]})")));
  EXPECT_EQ(list.message(), QStringLiteral("Validation failed"));
  ASSERT_EQ(list.errors().size(), 2);
  EXPECT_EQ(list.errors()[0].first, QStringLiteral("a"));
  EXPECT_EQ(list.errors()[0].second, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
  EXPECT_EQ(list.errors()[1].first, QStringLiteral("unknown"));

  // A field may be present with no texts. Then hasFieldError is false and getFieldError gives
  // nothing, but getFieldErrors still points to the empty list; its null pointer must not be
  // confused with "no texts".
  const LaravelValidationError built(QStringLiteral("m"), {{QStringLiteral("empty"), {}}});
  EXPECT_FALSE(built.hasFieldError(QStringLiteral("empty")));
  EXPECT_EQ(built.getFieldError(QStringLiteral("empty")), std::nullopt);
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(built.getFieldErrors(QStringLiteral("empty")), nullptr);
  EXPECT_TRUE(built.getFieldErrors(QStringLiteral("empty"))->isEmpty());
}

// The record's own message becomes the first violation, without a field, and the field texts
// follow in field order with their field's name: 1 + 1 + 1 = 3.
TEST(LaravelValidationErrorTest, TwoFieldsGiveThreeViolations) {
  const LaravelValidationError error(QStringLiteral("Invalid"), {{QStringLiteral("a"), {QStringLiteral("x")}},
                                                                 {QStringLiteral("b"), {QStringLiteral("y")}}});
  const quelva::QuelvaValidationException exception = error.toQuelvaValidationException();
  ASSERT_EQ(exception.errors().size(), 3);
  EXPECT_EQ(exception.errors()[0], (quelva::QuelvaViolation{QStringLiteral("Invalid"), std::nullopt, std::nullopt}));
  EXPECT_EQ(exception.errors()[1], (quelva::QuelvaViolation{QStringLiteral("x"), std::nullopt, QStringLiteral("a")}));
  EXPECT_EQ(exception.errors()[2], (quelva::QuelvaViolation{QStringLiteral("y"), std::nullopt, QStringLiteral("b")}));
}

// ---- Yalidine names and matching --------------------------------------------

TEST(YalidineStatesTest, FortyEightRowsByNumber) {
  EXPECT_EQ(yalidineStates().size(), 48);
  // An ASSERT, because the next line dereferences the result. The lookups go by wilaya number from
  // 1 to 48, not by list index, so 0 and 49 on either side of the range must find nothing.
  ASSERT_TRUE(getYalidineStateById(16));
  EXPECT_EQ(getYalidineStateById(16)->name, QStringLiteral("Alger"));
  EXPECT_EQ(getYalidineStateById(26)->name, QStringLiteral("Médéa"));
  EXPECT_EQ(getYalidineStateById(48)->name, QStringLiteral("Relizane"));
  EXPECT_FALSE(getYalidineStateById(49));
  EXPECT_FALSE(getYalidineStateById(0));
}

struct SimilarityCase {
  const char* name;
  QString a;
  QString b;
  double score;
};

void PrintTo(const SimilarityCase& c, std::ostream* os) { *os << c.name; }

class SimilarityTest : public ::testing::TestWithParam<SimilarityCase> {};

TEST_P(SimilarityTest, Scores) {
  // The scores are fractions such as 8/9, so they are compared within a thousandth rather than
  // exactly.
  EXPECT_NEAR(calculateSimilarity(GetParam().a, GetParam().b), GetParam().score, 1e-3);
}

// Row one: "bou farik" and "boufarik" differ by one edit over the longer length 9, and the 3
// common first letters add 0.1 * 3/8, about 0.926 in all. When one text holds the other, the score
// is 0.9 * shorter / longer instead: 0.9 * 7/10 = 0.63 for "harrach". That rule takes precedence
// and is no maximum, since the edit formula would give 0.7 there. It also keeps "Ouled" at about
// 0.41, under the 0.5 a commune match needs, where edits would give about 0.55.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SimilarityTest,
    ::testing::Values(SimilarityCase{"one_blank_and_common_start", QStringLiteral("Bou Farik"),
                                     QStringLiteral("Boufarik"), 1.0 - 1.0 / 9 + 0.1 * 3 / 8},
                      SimilarityCase{"one_holds_the_other", QStringLiteral("El Harrach"), QStringLiteral("Harrach"),
                                     0.63},
                      SimilarityCase{"first_word_only", QStringLiteral("Ouled Yaich"), QStringLiteral("Ouled"),
                                     0.9 * 5 / 11},
                      SimilarityCase{"accents_fold", QStringLiteral("Bejaia"), QStringLiteral("Béjaïa"), 1.0},
                      SimilarityCase{"arabic_kept", QStringLiteral("البليدة"), QStringLiteral("البويرة"),
                                     1.0 - 2.0 / 7 + 0.1 * 3 / 7}),
    [](const ::testing::TestParamInfo<SimilarityCase>& info) { return std::string(info.param.name); });

TEST(YalidineMatchingTest, NormalFormKeepsLettersOfEveryScript) {
  // Outer blanks go, inner runs of blanks shrink to one, case and accents fold. The hyphen is
  // removed, not turned into a blank, so "Bel-Abbès" becomes "belabbes" and has another normal
  // form than "Bel Abbès".
  EXPECT_EQ(normalizeString(QStringLiteral("  Sidi  Bel-Abbès ")), QStringLiteral("sidi belabbes"));
  EXPECT_EQ(normalizeString(QStringLiteral("البليدة")), QStringLiteral("البليدة"));
}

// Makes an entry whose city carries the same name as the entry itself; the third member stays
// empty because the matching tests here set nothing for it.
YalidineCommune communeEntry(const QString& id, const QString& name) {
  quelva::places::City city;
  city.name = name;
  return YalidineCommune{id, name, {}, city};
}

TEST(YalidineMatchingTest, BestCommuneByIdNameOrSimilarity) {
  const QList<YalidineCommune> communes{communeEntry(QStringLiteral("0"), QStringLiteral("Ouled Yaich")),
                                        communeEntry(QStringLiteral("1"), QStringLiteral("Boufarik")),
                                        communeEntry(QStringLiteral("12"), QStringLiteral("Chrea"))};
  // No normal form is equal here, since the blank in "bou farik" remains; the match comes from the
  // score of about 0.926.
  EXPECT_EQ(findBestMatchingCommune(QStringLiteral("Bou Farik"), communes)->id, QStringLiteral("1"));
  // "Ouled" begins "Ouled Yaich" but scores 0.9 * 5/11, about 0.41. A first word alone must not
  // pick a commune, as several may share it.
  EXPECT_FALSE(findBestMatchingCommune(QStringLiteral("Ouled"), communes));
  // An exact id wins over an earlier entry whose name is close to the text.
  const QList<YalidineCommune> numbered{communeEntry(QStringLiteral("3"), QStringLiteral("12 a")),
                                        communeEntry(QStringLiteral("12"), QStringLiteral("Chrea"))};
  EXPECT_EQ(findBestMatchingCommune(QStringLiteral("12"), numbered)->name, QStringLiteral("Chrea"));
  EXPECT_FALSE(findBestMatchingCommune(std::nullopt, communes));
}

// The rule of a commune match as a plain walk down the list, each name
// folded where it is met: what the table must answer for every text.
std::optional<YalidineCommune> walkedBestCommune(const QString& name, const QList<YalidineCommune>& communes) {
  // Leaves before anything is compared, so an empty text can never equal an empty id or name.
  if (name.isEmpty()) return std::nullopt;
  // The typed text is folded once, before the loop, while the names are folded as they are met.
  const QString wanted = normalizeString(name);
  std::optional<YalidineCommune> best;
  double bestScore = 0;
  for (const YalidineCommune& commune : communes) {
    // The id is compared with the text exactly as typed, the name by normal form. Either one ends
    // the walk at once, whatever score an earlier entry had. Between two exact matches the earlier
    // entry wins, even when the later one matches by id and the earlier by name.
    if (commune.id == name || normalizeString(commune.name) == wanted) return commune;
    const double score = calculateSimilarity(name, commune.name);
    // The strict comparison keeps the first of several entries with the same score, so list order
    // settles ties. As bestScore starts at 0, an entry that scores 0 is never taken as best.
    if (score > bestScore) {
      best = commune;
      bestScore = score;
    }
  }
  // The limit itself still counts as a match. best is set whenever bestScore is above 0, so it
  // holds a value here.
  if (bestScore >= 0.5) return best;
  return std::nullopt;
}

// A commune name of French and Arabic pieces, with accents, hyphens,
// apostrophes, doubled blanks and mixed case, so that lists hold near
// names, same normal forms and names that one contains.
QString generatedCommuneName() {
  // "12" is among the pieces because the property draws ids from 0 to 14: a commune may then be
  // named like the id of another, which sets the id rule against the name rule.
  static const QStringList pieces{
      QStringLiteral("Sidi"),    QStringLiteral("Bel"),    QStringLiteral("Abbès"),  QStringLiteral("Ouled"),
      QStringLiteral("Yaïch"),   QStringLiteral("Boufarik"), QStringLiteral("Chréa"), QStringLiteral("El"),
      QStringLiteral("Harrach"), QStringLiteral("Aïn"),    QStringLiteral("Bénian"), QStringLiteral("Hydra"),
      QStringLiteral("سيدي"),    QStringLiteral("بلعباس"), QStringLiteral("أولاد"),  QStringLiteral("يعيش"),
      QStringLiteral("بوفاريك"), QStringLiteral("الحراش"), QStringLiteral("عين"),    QStringLiteral("12")};
  // The joins decide which names fold together. "El Harrach" with one blank or two has one normal
  // form, while with the hyphen, or with nothing between, it becomes "elharrach".
  static const QStringList joins{QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("  "), QStringLiteral("'"),
                                 QString()};
  // Dereferencing a generator draws a value and works only while a rapidcheck property runs, so
  // this helper cannot be called from a plain TEST. The upper bound of inRange is excluded, which
  // makes the list size a valid limit for an index.
  QString name = pieces[*rc::gen::inRange(0, int(pieces.size()))];
  // Adds none, one or two pieces, so a name has one to three.
  for (int n = *rc::gen::inRange(0, 3); n > 0; --n)
    name += joins[*rc::gen::inRange(0, int(joins.size()))] + pieces[*rc::gen::inRange(0, int(pieces.size()))];
  // Values 2 and 3 both reach the default, so about half of the names keep their mixed case.
  switch (*rc::gen::inRange(0, 4)) {
    case 0: return name.toUpper();
    case 1: return name.toLower();
    default: return name;
  }
}

// What a merchant may have typed for `name`: it as it stands, in another
// case, with a blank or a hyphen put in, a letter dropped, or dots around.
QString typedCommuneName(QString name) {
  // The position always points at an existing character. For an empty name the range from 0 to 0
  // would hold no value to draw, hence the fixed 0.
  const int at = name.isEmpty() ? 0 : *rc::gen::inRange(0, int(name.size()));
  // Works on its own copy of the name, so the commune in the list is not changed. The value 5
  // takes the default and leaves the text as it is, which keeps exact matches among the queries.
  switch (*rc::gen::inRange(0, 6)) {
    case 0: return name.toUpper();
    case 1: return name.insert(at, u' ');
    case 2: return name.insert(at, u'-');
    case 3: return name.isEmpty() ? name : name.remove(at, 1);
    case 4: return QStringLiteral(". ") + name + QStringLiteral(" .");
    default: return name;
  }
}

RC_GTEST_PROP(YalidineCommuneTableProperty, AnswersAsAWalkDownTheList, ()) {
  QList<YalidineCommune> communes;
  // Makes 1 to 11 communes. The list must not be empty, because a query below picks one of its
  // entries by index. Ids come from just 15 values, so duplicate ids are common and test that the
  // first entry wins.
  for (int n = *rc::gen::inRange(1, 12); n > 0; --n)
    communes << communeEntry(QString::number(*rc::gen::inRange(0, 15)), generatedCommuneName());
  // Built once and asked eight times, so an answer that depended on an earlier question would show
  // up too.
  const YalidineCommuneTable table(communes);
  for (int n = 0; n < 8; ++n) {
    // Three kinds of query: 0 alters the name of a listed commune and mostly lands near or on a
    // match, 1 asks for a number that may or may not be an id in the list, 2 alters a fresh name
    // that need not be related to the list.
    const int kind = *rc::gen::inRange(0, 3);
    const QString name = kind == 0   ? typedCommuneName(communes[*rc::gen::inRange(0, int(communes.size()))].name)
                         : kind == 1 ? QString::number(*rc::gen::inRange(0, 15))
                                     : typedCommuneName(generatedCommuneName());
    // Compares the whole optional entry, not just its id. With duplicate ids, an answer from the
    // wrong entry would otherwise pass unnoticed.
    RC_ASSERT(table.bestMatch(name) == walkedBestCommune(name, communes));
  }
}

struct StateTextCase {
  const char* name;
  QString text;
  // The wilaya code as two-digit text, with its leading zero; nullopt when the text must match no
  // wilaya.
  std::optional<QString> code;
};

void PrintTo(const StateTextCase& c, std::ostream* os) { *os << c.name; }

class BestStateTest : public ::testing::TestWithParam<StateTextCase> {};

TEST_P(BestStateTest, FindsTheWilaya) { EXPECT_EQ(findBestMatchingState(GetParam().text), GetParam().code); }

// A code matches only in its padded form: "09" is found, "9" is not. Names are looked up in
// Arabic, so "البليدة" gives "09" while the Latin "Blida" gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, BestStateTest,
    ::testing::Values(StateTextCase{"code", QStringLiteral("09"), QStringLiteral("09")},
                      StateTextCase{"unpadded_code", QStringLiteral("9"), std::nullopt},
                      StateTextCase{"latin_name", QStringLiteral("Blida"), std::nullopt},
                      StateTextCase{"arabic_blida", QStringLiteral("البليدة"), QStringLiteral("09")},
                      StateTextCase{"arabic_algiers", QStringLiteral("الجزائر"), QStringLiteral("16")},
                      StateTextCase{"arabic_two_words", QStringLiteral("تيزي وزو"), QStringLiteral("15")}),
    [](const ::testing::TestParamInfo<StateTextCase>& info) { return std::string(info.param.name); });

// ---- Ecomanager ----------------------------------------------------------------

quelva::Order ecomanagerOrder() {
  // Customer name, phone, shipping price and discount are left unset on purpose of the payload
  // test, which checks what stands in for them or which keys disappear.
  quelva::Order order;
  order.id = QStringLiteral("ord_1");
  order.shippingState = QStringLiteral("5");
  order.shippingCity = QStringLiteral("Oran");
  quelva::OrderItem item;
  item.productId = QStringLiteral("p1");
  // Quantity and price both end in a half, so the payload shows the direction of rounding: 2.5
  // becomes 3 and 1999.5 becomes 2000. Cutting the fraction off would give 2 and 1999.
  item.quantity = quelva::Number(2.5);
  item.price = quelva::Number(1999.5);
  order.items = {item};
  // Stored as a number, while the payload must carry the text "555".
  order.metadata.set(QStringLiteral("customerPhone2"), 555);
  return order;
}

TEST(EcomanagerPayloadTest, DefaultPayloadRoundsAndPadsPlaces) {
  const quelva::Json payload = buildDefaultEcomanagerPayload(ecomanagerOrder());
  // Comparing the dumped text also fixes the order of the keys and proves which are absent: there
  // is no total_shipping or total_discount for amounts never set. The missing name turns into
  // "unknown", the missing phone into an empty text, and the order's id serves as both source id
  // and source number.
  EXPECT_EQ(payload.dump(),
            QByteArrayLiteral(R"({"full_name":"unknown","telephone":"","products":[{"sku":"p1","quantity":3,)"
                              R"("price":2000}],"is_stopdesk":false,"source_order_id":"ord_1",)"
                              R"("source_order_number":"ord_1","telephone_2":"555","wilaya":"05","commune":"Oran"})"));
  // The state is read as a number and padded, so "+5" gives "05" just like "5"; the city "-3" is
  // kept as text. A shipping price of 0 that was set is sent as 0, unlike an unset one, while the
  // unset discount still adds no key. The trailing underscore is needed because "signed" is a C++
  // keyword.
  quelva::Order signed_ = ecomanagerOrder();
  signed_.shippingState = QStringLiteral("+5");
  signed_.shippingCity = QStringLiteral("-3");
  signed_.shippingPrice = quelva::Number(0);
  const quelva::Json other = buildDefaultEcomanagerPayload(signed_);
  EXPECT_EQ(other.value(QStringLiteral("wilaya")), quelva::Json("05"));
  EXPECT_EQ(other.value(QStringLiteral("commune")), quelva::Json("-3"));
  EXPECT_EQ(other.value(QStringLiteral("total_shipping")), quelva::Json(0));
  EXPECT_FALSE(other.contains(QStringLiteral("total_discount")));
}

TEST(EcomanagerPayloadTest, EditedRecordAlwaysCarriesBothTotals) {
  EcomanagerOrder edited;
  edited.fullName = QStringLiteral("Amina");
  // Both texts are set to null, yet they are treated differently: the second phone loses its key,
  // the e-mail is sent as an empty text. The shipping total is never set on this record and still
  // appears as 0, where the default payload would leave it out.
  edited.telephone2 = QString();
  edited.email = QString();
  const quelva::Json payload = edited.toPayload();
  EXPECT_EQ(payload.value(QStringLiteral("total_shipping")), quelva::Json(0));
  EXPECT_FALSE(payload.contains(QStringLiteral("telephone_2")));
  EXPECT_EQ(payload.value(QStringLiteral("email")), quelva::Json(""));
}

TEST(EcomanagerPayloadTest, ErrorKeysLoseTheirBatchPrefixes) {
  // Both "orders.<n>.payload." and a bare "payload." are cut from the front. An index further
  // inside stays, so "orders.3.payload.products.1.sku" becomes "products.1.sku" and still tells
  // which product is meant.
  const auto mapped = mapEcomanagerValidationErrors(quelva::Json::parse(QByteArrayLiteral(
      R"({"orders.3.payload.products.1.sku":["bad"],"payload.telephone":"short","orders.0.payload.note":null})")));
  ASSERT_EQ(mapped.size(), 3);
  EXPECT_EQ(mapped[0], (std::pair{QStringLiteral("products.1.sku"), QStringList{QStringLiteral("bad")}}));
  EXPECT_EQ(mapped[1], (std::pair{QStringLiteral("telephone"), QStringList{QStringLiteral("short")}}));
  // A null value keeps its field, with no texts, instead of dropping it; a bare string, as for
  // "telephone", becomes a list of one.
  EXPECT_EQ(mapped[2], (std::pair{QStringLiteral("note"), QStringList{}}));
  // Valid JSON that is not an object gives an empty result rather than an exception.
  EXPECT_TRUE(mapEcomanagerValidationErrors(quelva::Json::parse(QByteArrayLiteral("[1]"))).isEmpty());
}

// ---- ZR Express texts -----------------------------------------------------------

struct PhoneCase {
  const char* name;
  std::optional<QString> phone;
  QString formatted;
};

void PrintTo(const PhoneCase& c, std::ostream* os) { *os << c.name; }

class ZrexpressPhoneTest : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(ZrexpressPhoneTest, International) { EXPECT_EQ(formatZrexpressPhone(GetParam().phone), GetParam().formatted); }

// Blanks are removed, and one leading zero gives way to "+213": "0550 12 34 56" becomes
// "+213550123456", the same as "550123456" without the zero. A number that begins with "+" keeps
// its own country code, so "+33 6 12" becomes "+33612". No phone gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Phones, ZrexpressPhoneTest,
    ::testing::Values(PhoneCase{"local_with_blanks", QStringLiteral("0550 12 34 56"), QStringLiteral("+213550123456")},
                      PhoneCase{"without_zero", QStringLiteral("550123456"), QStringLiteral("+213550123456")},
                      PhoneCase{"foreign", QStringLiteral("+33 6 12"), QStringLiteral("+33612")},
                      PhoneCase{"double_zero_prefix", QStringLiteral("00213550"), QStringLiteral("+2130213550")},
                      PhoneCase{"none", std::nullopt, QString()}),
    [](const ::testing::TestParamInfo<PhoneCase>& info) { return std::string(info.param.name); });

TEST(ZrexpressTextsTest, ServerTextsAndFieldPathsReadAsLabels) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const auto fr = test_support::runTask(buildTranslations(AppLocale::fr));
  // Takes the message out of each braced part and drops rule, field and the bullet between them.
  // The path "customer.name" inside the text turns into its label "Customer Name", and the two
  // messages are joined by a blank.
  EXPECT_EQ(formatZrexpressErrorMessage(
                QStringLiteral("{message: customer.name is required, rule: required, field: parcels.0.customer.name}"
                               " • {message: invalid, rule: x, field: amount}"),
                *en),
            QStringLiteral("Customer Name is required invalid"));
  // "{}" holds no message, so nothing is left to show and the locale's own failure text is used,
  // as for an empty input below.
  EXPECT_EQ(formatZrexpressErrorMessage(QStringLiteral("{}"), *fr), QStringLiteral("Échec de l'envoi"));
  EXPECT_EQ(formatZrexpressErrorMessage(QString(), *en), QStringLiteral("Failed to send"));
  EXPECT_EQ(translateZrexpressFieldName(QStringLiteral("parcels.3.deliveryAddress.city"), *fr),
            QStringLiteral("Ville"));
  // A path without a label comes back unchanged, so the user still sees which field was refused.
  EXPECT_EQ(translateZrexpressFieldName(QStringLiteral("weight"), *en), QStringLiteral("weight"));
  // The rules are made from the English texts directly, so this test does not depend on the
  // current locale of LocaleSettings.
  const CarrierFailureRules rules = zrexpressFailureRules(*en);
  const auto zrexpressHttpErrorMessage = [&rules](const quelva::HttpError& error) {
    return readCarrierFailure(std::make_exception_ptr(error), rules).text;
  };
  // Only the first text of the field is shown: "x" is left out. The path is replaced by its label
  // and the text gets a capital, which gives "Phone Number: Must be valid".
  EXPECT_EQ(zrexpressHttpErrorMessage(
                refusalWithBody(422, R"({"errors":{"customer.phone.number1":["must be valid","x"]}})")),
            QStringLiteral("Phone Number: Must be valid"));
  const QUrl url(QStringLiteral("http://127.0.0.1/v1/x"));
  // With neither a reply nor a message, the text is chosen by the kind of failure alone.
  EXPECT_EQ(zrexpressHttpErrorMessage(
                quelva::HttpError(quelva::HttpError::Kind::timeout, "POST", url, std::nullopt)),
            QStringLiteral("Connection timeout"));
  EXPECT_EQ(zrexpressHttpErrorMessage(
                quelva::HttpError(quelva::HttpError::Kind::unknown, "POST", url, std::nullopt)),
            QStringLiteral("Server connection error"));
}

// ---- one reading of a carrier's failure, each carrier's rules --------------

enum class FailureRulesOf { ecotrack, zrexpressRow, zrexpressRun, maystroRun, maystroRow, singleSend, dispatchBulk };

struct FailureReadingCase {
  const char* name;
  FailureRulesOf rules;
  // A factory, so that the exception is created inside the running test and not at registration.
  std::function<std::exception_ptr()> failure;
  QString text;
  // A case that leaves out this member and the next still checks them: no fields may be reported
  // and the failure must not be correctable.
  LaravelValidationError::FieldErrors fields = {};
  bool correctable = false;
};

// The switch has no default, so a compiler can warn when an enumerator is added without its rules.
// The return after it only closes the path for a value outside the enum.
CarrierFailureRules failureRulesOf(FailureRulesOf of) {
  switch (of) {
    case FailureRulesOf::ecotrack: return ecotrackBulkFailureRules();
    case FailureRulesOf::zrexpressRow: return zrexpressFailureRules(LocaleSettings::instance().currentTranslations());
    case FailureRulesOf::zrexpressRun: return zrexpressBulkRunFailureRules();
    case FailureRulesOf::maystroRun: return maystroBulkFailureRules(CarrierBulkSend::FailureOf::run);
    case FailureRulesOf::maystroRow: return maystroBulkFailureRules(CarrierBulkSend::FailureOf::single);
    // The two texts are arbitrary markers: the first must appear when the failure has no text fit
    // to show, the second when the parcel was sent but not recorded.
    case FailureRulesOf::singleSend: return carrierSendFailureRules(QStringLiteral("Unexpected"), QStringLiteral("Not recorded"));
    case FailureRulesOf::dispatchBulk: return dispatchBulkFailureRules();
  }
  return {};
}

std::function<std::exception_ptr()> refusedWith(int status, const char* body) {
  // The lambda copies the pointer, not the characters, so the body must outlive it. The callers
  // pass string literals or kFieldBody, which last as long as the program.
  return [=] { return std::make_exception_ptr(refusalWithBody(status, QByteArray(body))); };
}

// Without a message the optional stays empty, and the rules must fall back on a text for the kind;
// with one, as in "TLS handshake failed", the rules for a ZR Express row and a single send show
// it.
std::function<std::exception_ptr()> failedRequest(quelva::HttpError::Kind kind, std::optional<QString> message = {}) {
  return [=] {
    return std::make_exception_ptr(
        quelva::HttpError(kind, "POST", QUrl(QStringLiteral("http://127.0.0.1/v1/x")), message));
  };
}

// Sent whole, then no answer in time.
std::exception_ptr answerTooLate() {
  // The inner error has the same kind as a failed connection attempt. It is the
  // DispatchOutcomeUnknown around it, with the ids of the orders concerned, that makes the rules
  // speak of receiving and not of connecting.
  const quelva::HttpError waited(quelva::HttpError::Kind::timeout, "POST", QUrl(QStringLiteral("http://127.0.0.1/v1/x")),
                                 std::nullopt);
  return std::make_exception_ptr(quelva::DispatchOutcomeUnknown(waited, {QStringLiteral("ord_1")}));
}

// Two violations name the same field, which shows how rules gather them: Ecotrack and ZR Express
// rows keep both texts, the single send keeps the last. The text shown is the first violation in
// either case.
std::exception_ptr platformRefusal() {
  return std::make_exception_ptr(quelva::QuelvaValidationException(
      {{QStringLiteral("Phone is invalid"), std::nullopt, QStringLiteral("telephone")},
       {QStringLiteral("Too short"), std::nullopt, QStringLiteral("telephone")}}));
}

// Failure cannot be deduced from the argument and is named at each use. The exception pointer must
// hold that very type, since the reading tells failures apart by it, and the type must be
// constructible from a QString.
template <typename Failure>
std::function<std::exception_ptr()> thrown(const char* message) {
  return [=] { return std::make_exception_ptr(Failure(QString::fromUtf8(message))); };
}

// A carrier's own exception that names a field. It is used both directly and as the cause inside a
// ParcelRecordingError.
std::exception_ptr yalidineFieldRefusal() {
  return std::make_exception_ptr(quelva::YalidineApiException(
      QStringLiteral("Invalid data"), std::nullopt, {{QStringLiteral("contact_phone"), {QStringLiteral("Invalid phone")}}}));
}

// Carries a general message and a field error together, so it shows which one a set of rules
// prefers: Ecotrack gives "telephone: too long", the single send gives the general message and
// hands the field to the form.
const char* const kFieldBody = R"({"message": "The given data was invalid.", "errors": {"telephone": ["too long"]}})";
const LaravelValidationError::FieldErrors kPhoneTwice{
    {QStringLiteral("telephone"), {QStringLiteral("Phone is invalid"), QStringLiteral("Too short")}}};
const LaravelValidationError::FieldErrors kPhoneLast{{QStringLiteral("telephone"), {QStringLiteral("Too short")}}};

class CarrierFailureReadingTest : public ::testing::TestWithParam<FailureReadingCase> {
 protected:
  // The expected texts are English, and the locale is a setting shared by the whole process, so it
  // is set before each case and not left to whatever ran earlier.
  void SetUp() override { test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en)); }
  // As a member it is constructed before SetUp and destroyed after the test body, so it spans the
  // change of locale.
  test_support::KeptGlobalStates kept_;
};

TEST_P(CarrierFailureReadingTest, ReadsTheFailureByTheCarriersRules) {
  const FailureReadingCase& c = GetParam();
  const CarrierFailure read = readCarrierFailure(c.failure(), failureRulesOf(c.rules));
  EXPECT_EQ(read.text, c.text);
  EXPECT_EQ(read.fields, c.fields);
  EXPECT_EQ(read.correctable, c.correctable);
}

using Kind = quelva::HttpError::Kind;
using FailureOf = FailureRulesOf;

// The same kind of failure appears under several rules so that their differences stand side by
// side. A DeliveryException("Quota") reads "Unexpected error: Quota" for Ecotrack and plain
// "Quota" for a ZR Express run or a dispatch row, while Maystro keeps the "Exception: " in front
// of the quoted text. A refusal with a reply is correctable even where no fields are handed on;
// failures of the connection are not.
INSTANTIATE_TEST_SUITE_P(
    Carriers, CarrierFailureReadingTest,
    testing::Values(
        // Ecotrack: the first field error, "message", "error", then the kind of failure.
        FailureReadingCase{"ecotrack_first_field", FailureOf::ecotrack, refusedWith(422, kFieldBody),
                           QStringLiteral("telephone: too long"), {}, true},
        FailureReadingCase{"ecotrack_message", FailureOf::ecotrack, refusedWith(400, R"({"message": "Quota exceeded"})"),
                           QStringLiteral("Quota exceeded"), {}, true},
        FailureReadingCase{"ecotrack_error", FailureOf::ecotrack, refusedWith(400, R"({"error": "Bad key"})"),
                           QStringLiteral("Bad key"), {}, true},
        FailureReadingCase{"ecotrack_answer_too_late", FailureOf::ecotrack, answerTooLate,
                           QStringLiteral("Receiving data from the server timed out")},
        FailureReadingCase{"ecotrack_connection_timeout", FailureOf::ecotrack, failedRequest(Kind::timeout),
                           QStringLiteral("The connection to the server timed out")},
        FailureReadingCase{"ecotrack_no_connection", FailureOf::ecotrack, failedRequest(Kind::connectionError),
                           QStringLiteral("Connection error - check your internet")},
        FailureReadingCase{"ecotrack_no_message", FailureOf::ecotrack, failedRequest(Kind::unknown),
                           QStringLiteral("Could not connect to the server")},
        FailureReadingCase{"ecotrack_platform_refusal", FailureOf::ecotrack, platformRefusal,
                           QStringLiteral("Phone is invalid"), kPhoneTwice, true},
        FailureReadingCase{"ecotrack_state", FailureOf::ecotrack, thrown<quelva::StateError>("Order already sent"),
                           QStringLiteral("Order already sent")},
        FailureReadingCase{"ecotrack_other", FailureOf::ecotrack, thrown<quelva::DeliveryException>("Quota"),
                           QStringLiteral("Unexpected error: Quota")},
        // ZR Express, a row: field labels and the carrier's texts cleaned; one line for each time-out.
        FailureReadingCase{"zrexpress_first_field", FailureOf::zrexpressRow,
                           refusedWith(422, R"({"errors": {"customer.phone.number1": ["must be valid"]}})"),
                           QStringLiteral("Phone Number: Must be valid"), {}, true},
        FailureReadingCase{"zrexpress_message", FailureOf::zrexpressRow,
                           refusedWith(400, R"({"message": "{message: quota exceeded, rule: max}"})"),
                           QStringLiteral("Quota exceeded"), {}, true},
        FailureReadingCase{"zrexpress_answer_too_late", FailureOf::zrexpressRow, answerTooLate,
                           QStringLiteral("Receive timeout")},
        FailureReadingCase{"zrexpress_connection_timeout", FailureOf::zrexpressRow, failedRequest(Kind::timeout),
                           QStringLiteral("Connection timeout")},
        FailureReadingCase{"zrexpress_no_connection", FailureOf::zrexpressRow, failedRequest(Kind::connectionError),
                           QStringLiteral("Connection error - check your internet")},
        FailureReadingCase{"zrexpress_client_message", FailureOf::zrexpressRow,
                           failedRequest(Kind::unknown, QStringLiteral("TLS handshake failed")),
                           QStringLiteral("TLS handshake failed")},
        FailureReadingCase{"zrexpress_no_message", FailureOf::zrexpressRow, failedRequest(Kind::unknown),
                           QStringLiteral("Server connection error")},
        FailureReadingCase{"zrexpress_platform_refusal", FailureOf::zrexpressRow, platformRefusal,
                           QStringLiteral("Phone is invalid"), kPhoneTwice, true},
        FailureReadingCase{"zrexpress_other", FailureOf::zrexpressRow,
                           thrown<quelva::DeliveryException>("Order has a parcel"),
                           QStringLiteral("Unexpected error: Exception: Order has a parcel")},
        // ZR Express, a run: whatever failed, quoted, without "Exception: ".
        FailureReadingCase{"zrexpress_run_carrier", FailureOf::zrexpressRun, thrown<quelva::DeliveryException>("Quota"),
                           QStringLiteral("Quota")},
        FailureReadingCase{"zrexpress_run_state", FailureOf::zrexpressRun, thrown<quelva::StateError>("Closed"),
                           QStringLiteral("Bad state: Closed")},
        // Maystro: "Unexpected error: " and the failure quoted, whatever its kind.
        FailureReadingCase{"maystro_run", FailureOf::maystroRun, thrown<quelva::DeliveryException>("Quota exceeded"),
                           QStringLiteral("Unexpected error: Exception: Quota exceeded")},
        FailureReadingCase{"maystro_row_state", FailureOf::maystroRow, thrown<quelva::StateError>("Sent before"),
                           QStringLiteral("Unexpected error: Bad state: Sent before")},
        // The single send dialogs: what names its fields goes to the form.
        FailureReadingCase{"single_body", FailureOf::singleSend, refusedWith(422, kFieldBody),
                           QStringLiteral("The given data was invalid."),
                           {{QStringLiteral("telephone"), {QStringLiteral("too long")}}}, true},
        FailureReadingCase{"single_platform_refusal", FailureOf::singleSend, platformRefusal,
                           QStringLiteral("Phone is invalid"), kPhoneLast, true},
        FailureReadingCase{"single_client_message", FailureOf::singleSend,
                           failedRequest(Kind::connectionError, QStringLiteral("Host unreachable")),
                           QStringLiteral("Host unreachable")},
        FailureReadingCase{"single_no_message", FailureOf::singleSend, failedRequest(Kind::unknown),
                           QStringLiteral("Unexpected")},
        FailureReadingCase{"single_carrier_fields", FailureOf::singleSend, yalidineFieldRefusal,
                           QStringLiteral("Invalid data"), {{QStringLiteral("contact_phone"), {QStringLiteral("Invalid phone")}}},
                           true},
        FailureReadingCase{"single_carrier_without_fields", FailureOf::singleSend,
                           [] { return std::make_exception_ptr(quelva::YalidineApiException(QStringLiteral("Down"))); },
                           QStringLiteral("Unexpected")},
        FailureReadingCase{"single_not_recorded", FailureOf::singleSend,
                           [] {
                             // Two layers are read here. The text comes from the rules' own line
                             // for an unrecorded parcel, not from the cause's "Invalid data",
                             // while the fields and the correctable flag are taken from the cause.
                             return std::make_exception_ptr(quelva::ParcelRecordingError(
                                 quelva::UnrecordedParcel{QStringLiteral("ord_1"), quelva::Json::object(), QStringLiteral("x")},
                                 yalidineFieldRefusal()));
                           },
                           QStringLiteral("Not recorded"), {{QStringLiteral("contact_phone"), {QStringLiteral("Invalid phone")}}},
                           true},
        FailureReadingCase{"single_other", FailureOf::singleSend, thrown<quelva::StateError>("Closed"),
                           QStringLiteral("Unexpected")},
        // Yalidine's and Ecomanager's bulk rows.
        FailureReadingCase{"bulk_no_message", FailureOf::dispatchBulk, failedRequest(Kind::unknown),
                           QStringLiteral("Network error")},
        FailureReadingCase{"bulk_other", FailureOf::dispatchBulk, thrown<quelva::DeliveryException>("Quota"),
                           QStringLiteral("Quota")}),
    [](const testing::TestParamInfo<FailureReadingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
