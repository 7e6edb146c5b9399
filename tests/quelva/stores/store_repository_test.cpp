/*
 * Runs the store repository against the fake platform server: listing, reading, updating,
 * summaries, charts, members and custom domains. A test makes a call, then looks at the request
 * the server recorded, at the record read from the reply, or at the exception. Sample data answers
 * unless a test overrides a route or stores a changed record, and an override holds until it is
 * replaced or cleared. The failure checks keep apart replies that cannot be read, which give a
 * format error, 422 replies, which editing a member turns into validation errors, and other
 * refusals, which stay HTTP errors.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using fake_platform::Override;
using quelva::Json;
using quelva::StoreMemberRole;
using test_support::runTask;

const QString kAtlas = QStringLiteral("sto_atlas01");

class StoreRepositoryTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    client_.setHeader("Authorization", sampleMerchantBearer());
  }
  // Hands back the latest recorded request for the route. When there is none it records a failure
  // and returns an empty request, so the test goes on to its other checks without reading an
  // absent value.
  fake_platform::Request last(const QByteArray& method, const QString& path) {
    const auto request = server().lastRequest(method, path);
    EXPECT_TRUE(request.has_value()) << method.constData() << ' ' << path.toStdString();
    return request.value_or(fake_platform::Request{});
  }
  quelva::HttpClient client_{QUrl()};
  quelva::StoreRepository stores_{client_};
};

TEST_F(StoreRepositoryTest, ListSendsTheUserIdBareWhenNullAndLetsTheCallerReplaceIt) {
  // A null user id still sends the parameter, as a bare name without "=". The null Json adds no
  // parameters of its own.
  const auto mine = runTask(stores_.list(std::nullopt, Json()));
  EXPECT_EQ(mine.data.size(), 2);
  EXPECT_EQ(last("GET", "/v1/stores").rawQuery, "user_id");

  Json params = Json::object();
  // The same name as the repository's own parameter: the caller's value replaces usr_merchant01 in
  // place, so user_id appears once and limit follows it.
  params.set(QStringLiteral("user_id"), QStringLiteral("usr_confirmer01"));
  params.set(QStringLiteral("limit"), 5);
  const auto theirs = runTask(stores_.list(QStringLiteral("usr_merchant01"), params));
  EXPECT_EQ(last("GET", "/v1/stores").rawQuery, "user_id=usr_confirmer01&limit=5");
  ASSERT_EQ(theirs.data.size(), 1);  // the confirmer works in one store only
  EXPECT_EQ(theirs.data[0].members.value("usr_confirmer01").role, StoreMemberRole::confermer);
  EXPECT_EQ(theirs.data[0].members.value("usr_confirmer01").scopes, QStringList{"orders"});
}

TEST_F(StoreRepositoryTest, AStoreWithIntegrationsAsAnArrayReadsWithNone) {
  // An empty array stands where an object belongs. It is read as no integrations and does not fail
  // the store.
  Json store = Json(server().record("stores", kAtlas));
  store.set(QStringLiteral("integrations"), Json::array());
  server().overrideRoute("GET", "/v1/stores/:id", Override::reply(200, store.raw()));
  EXPECT_EQ(runTask(stores_.find(kAtlas)).integrations, quelva::StoreIntegrations{});
  // The proper object form through the same route, showing that the leniency towards arrays does
  // not drop real integrations.
  store.set(QStringLiteral("integrations"), Json::parse(QByteArray(R"({"sms": {"active": true}})")));
  server().overrideRoute("GET", "/v1/stores/:id", Override::reply(200, store.raw()));
  EXPECT_TRUE(runTask(stores_.find(kAtlas)).integrations.sms.contains("active"));
}

// `levels` JSON levels: objects nested in "nested", the innermost holding a
// member of another client's.
fake_platform::Json deepStoreTemplate(int levels) {
  // The innermost value already counts as two levels, an object within an object, which is why the
  // loop starts at 2. For 4 levels it wraps twice.
  fake_platform::Json value = {{"otherClient", {{"kept", true}}}};
  for (int level = 2; level < levels; ++level) value = fake_platform::Json{{"nested", std::move(value)}};
  return value;
}

// A store's metadata carries its storefront template, nested far deeper than
// records: the store, a page of stores and the update's reply are read whole
// to a template's depth, with another client's members kept; a store nested
// past that is refused, and the replies that carry no store keep the general
// limit.
TEST_F(StoreRepositoryTest, AStoreCarryingADeepTemplateIsReadWholeAndOnePastTheLimitIsRefused) {
  fake_platform::Json store = server().record(fake_platform::FakePlatform::kStores, kAtlas);
  // The template alone uses up the full depth allowed to templates. The store, its metadata and a
  // page of stores add levels around it and must still read.
  store["metadata"]["templateData"] = deepStoreTemplate(Json::kMaxTemplateNestingDepth);
  store["otherClientField"] = "kept";
  server().putRecord(fake_platform::FakePlatform::kStores, store);
  const Json expected(store["metadata"]["templateData"]);
  // Checks the template at full depth and also an unknown top-level field, so a read that kept one
  // but dropped the other would fail.
  const auto readWhole = [&](const quelva::Store& read) {
    EXPECT_EQ(read.metadata.value(QStringLiteral("templateData")), expected);
    EXPECT_EQ(read.toJson().value(QStringLiteral("otherClientField")), Json(QStringLiteral("kept")));
  };
  readWhole(runTask(stores_.find(kAtlas)));
  const auto page = runTask(stores_.list(std::nullopt, Json()));
  const auto listed = std::find_if(page.data.begin(), page.data.end(), [](const auto& s) { return s.id == kAtlas; });
  // The iterator is dereferenced next, so a store missing from the page must end the test here.
  ASSERT_NE(listed, page.data.end());
  readWhole(*listed);
  quelva::StoreUpdate update;
  update.name = QStringLiteral("Atlas Souk");
  const quelva::Store updated = runTask(stores_.update(update, kAtlas));
  EXPECT_EQ(updated.name, QStringLiteral("Atlas Souk"));
  readWhole(updated);
  // The update set only the name, so the template held by the server must be unchanged after it.
  EXPECT_EQ(Json(server().record(fake_platform::FakePlatform::kStores, kAtlas)["metadata"]["templateData"]), expected);

  // Here the template takes up the whole depth meant for its carrier, and the store and metadata
  // around it push the reply past the limit.
  store["metadata"]["templateData"] = deepStoreTemplate(Json::kMaxTemplateCarrierNestingDepth);
  server().putRecord(fake_platform::FakePlatform::kStores, store);
  EXPECT_THROW((void)runTask(stores_.find(kAtlas)), quelva::FormatException);
  EXPECT_THROW((void)runTask(stores_.list(std::nullopt, Json())), quelva::FormatException);

  // One object around a template of the general limit makes the reply one level too deep. A format
  // error is expected, so the depth is refused before the missing orders matter.
  const fake_platform::Json deepSummary = {{"deep", deepStoreTemplate(Json::kMaxNestingDepth)}};
  server().overrideRoute("GET", "/v1/stores/:id/summary", Override::reply(200, deepSummary));
  EXPECT_THROW((void)runTask(stores_.summary(kAtlas)), quelva::FormatException);
}

TEST_F(StoreRepositoryTest, SummarySendsOnlyTheGivenBoundsInPlatformText) {
  const auto all = runTask(stores_.summary(kAtlas));
  EXPECT_TRUE(last("GET", "/v1/stores/sto_atlas01/summary").query.isEmpty());
  EXPECT_GT(all.orders.total, 0);
  // The total is the sum of the seven states, so an order is counted in one state only.
  EXPECT_EQ(all.orders.total, all.orders.draft + all.orders.pending + all.orders.review + all.orders.processing +
                                  all.orders.accepted + all.orders.completed + all.orders.cancelled);

  const auto recent = runTask(stores_.summary(kAtlas, quelva::DateTime::utc(2030, 1, 2, 3, 4, 5, 6)));
  const auto request = last("GET", "/v1/stores/sto_atlas01/summary");
  // The platform's form has a space between date and time, three digits of milliseconds and a
  // closing Z. The bound that was not given is left out and not sent empty.
  EXPECT_EQ(request.queryValue("from"), "2030-01-02 03:04:05.006Z");
  EXPECT_FALSE(request.queryValue("to"));
  // The lower bound lies in 2030, after the sample orders, so nothing is counted.
  EXPECT_EQ(recent.orders.total, 0);
}

TEST_F(StoreRepositoryTest, ChartComesEarliestFirstWithCountsOfEitherSpelling) {
  // The days arrive latest first, and one count is text. The chart sorts by date and reads "7" as
  // 7, giving 0, 7, 4; a day with 0 keeps its entry.
  server().overrideRoute("GET", "/v1/stores/:id/chart",
                         Override::reply(200, fake_platform::Json::parse(
                                                  R"({"orders": {"2026-12-03": 4, "2026-12-02": "7", "2026-12-01": 0}})")));
  const auto chart = runTask(stores_.chart(kAtlas));
  ASSERT_EQ(chart.size(), 3);
  EXPECT_EQ(chart.firstKey(), quelva::DateTime::parse("2026-12-01"));
  EXPECT_EQ(chart.values(), (QList<qint64>{0, 7, 4}));

  server().overrideRoute("GET", "/v1/stores/:id/chart",
                         Override::reply(200, fake_platform::Json::parse(R"({"orders": {"2026-12-03": 1.5}})")));
  EXPECT_THROW(runTask(stores_.chart(kAtlas)), quelva::FormatException);
  // Until the override is cleared the route would go on answering with the faulty count, and the
  // sample orders would not be reached.
  server().clearOverrides();
  EXPECT_FALSE(runTask(stores_.chart(kAtlas)).isEmpty());  // the sample orders
}

// A store's whole history, thousands of days newest first as the platform
// sends them, is read on a worker: every day comes back in order, and a
// count that is no whole number fails the request as a short reply does.
TEST_F(StoreRepositoryTest, ALongChartIsReadWholeAndItsFaultsStillFailTheRequest) {
  const QDate first(2016, 1, 1);
  const int days = 4000;
  fake_platform::Json orders = fake_platform::Json::object();
  // Each day's count is its distance from the first day modulo 7, so the values in date order run
  // 0 to 6 and start again, which makes a misplaced day visible.
  for (int day = days - 1; day >= 0; --day) orders[first.addDays(day).toString(Qt::ISODate).toStdString()] = day % 7;
  server().overrideRoute("GET", "/v1/stores/:id/chart", Override::reply(200, fake_platform::Json{{"orders", orders}}));
  const auto chart = runTask(stores_.chart(kAtlas));
  ASSERT_EQ(chart.size(), days);
  EXPECT_EQ(chart.firstKey(), quelva::DateTime::parse("2016-01-01"));
  EXPECT_EQ(chart.lastKey(), quelva::DateTime::parse(first.addDays(days - 1).toString(Qt::ISODate)));
  EXPECT_EQ(chart.values().mid(0, 8), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 0}));

  // 1 June 2016 is 152 days after the first, so this replaces a good count among the 4000. A
  // single faulty day fails the whole chart.
  orders["2016-06-01"] = 2.5;
  server().overrideRoute("GET", "/v1/stores/:id/chart", Override::reply(200, fake_platform::Json{{"orders", orders}}));
  EXPECT_THROW(runTask(stores_.chart(kAtlas)), quelva::FormatException);
}

TEST_F(StoreRepositoryTest, EditMemberSendsWhatWasGivenAndTurns422IntoValidation) {
  runTask(stores_.editMember(QStringLiteral("usr_confirmer01"), QStringLiteral("Amina K."), StoreMemberRole::viewer,
                             {}, std::nullopt, kAtlas));
  EXPECT_EQ(Json(last("PUT", "/v1/stores/sto_atlas01/members/usr_confirmer01").json).dump(),
            R"({"name":"Amina K.","role":"viewer"})");

  // An absent name or scope list is left out of the body, but an empty scope list is sent as []
  // and takes the member's scopes away.
  const auto editor = runTask(stores_.editMember(QStringLiteral("usr_confirmer01"), std::nullopt,
                                                 StoreMemberRole::editor, {}, QStringList{}, kAtlas));
  EXPECT_EQ(Json(last("PUT", "/v1/stores/sto_atlas01/members/usr_confirmer01").json).dump(),
            R"({"role":"editor","scopes":[]})");
  EXPECT_EQ(editor.role, StoreMemberRole::editor);
  EXPECT_TRUE(editor.scopes.isEmpty());

  server().overrideRoute("PUT", "/v1/stores/:id/members/:user",
                         Override::validation(fake_platform::Json::array(
                             {fake_platform::violation("The name is too long", "maxLength", "name")})));
  try {
    // The reply is fixed by the override above, so the 300 characters only make the request
    // plausible and do not decide the result.
    runTask(stores_.editMember(QStringLiteral("usr_confirmer01"), QString(300, u'x'), StoreMemberRole::viewer, {},
                               std::nullopt, kAtlas));
    FAIL() << "a 422 passed as success";
  } catch (const quelva::QuelvaValidationException& error) {
    EXPECT_EQ(error.getFieldMessage("name"), "The name is too long");
  }
  runTask(stores_.removeMember(QStringLiteral("usr_confirmer01"), kAtlas));
  // The confirmer was the sample store's only member, so the map is now empty and removing the
  // same user again is refused.
  EXPECT_TRUE(runTask(stores_.find(kAtlas)).members.isEmpty());
  EXPECT_THROW(runTask(stores_.removeMember(QStringLiteral("usr_confirmer01"), kAtlas)), quelva::HttpError);
}

TEST_F(StoreRepositoryTest, CustomDomainRoundTrip) {
  const Json added = runTask(stores_.addCustomDomain(QStringLiteral("atlas-mode.dz"), kAtlas));
  // Domain calls return the reply as plain JSON, so the store inside it has to be read separately.
  EXPECT_EQ(quelva::Store::fromJson(added.value("store")).domain->name, "atlas-mode.dz");
  EXPECT_EQ(Json(last("POST", "/v1/stores/sto_atlas01/domain").json).dump(), R"({"name":"atlas-mode.dz"})");
  EXPECT_EQ(runTask(stores_.getCustomDomainStatus(kAtlas)).value("domain").value("name").toString(), "atlas-mode.dz");
  const Json checked = runTask(stores_.checkDnsRecords(QStringLiteral("CNAME"), kAtlas));
  // Comparing with Json(false) asks for a real false; a reply without the key would not pass.
  EXPECT_EQ(checked.value("allResolved"), Json(false));
  EXPECT_EQ(runTask(stores_.verifyCustomDomain(kAtlas)).value("verified"), Json(false));
  EXPECT_TRUE(last("POST", "/v1/stores/sto_atlas01/domain/verify").body.isEmpty());
  EXPECT_TRUE(runTask(stores_.removeCustomDomain(kAtlas)).value("store").value("domain").isNull());
  // Domain operations convert nothing: the client's error reaches the screen.
  EXPECT_THROW(runTask(stores_.addCustomDomain(QStringLiteral("nodot"), kAtlas)), quelva::HttpError);
}

}  // namespace
