/*
 * Checks the return-risk feature from its arithmetic up to the panel on screen. The first tests
 * call the plain functions that turn delivered and failed counts into a percentage, a level and a
 * text, and that pick the phone numbers to ask about. The fixture tests then go through the HTTP
 * client to the platform double: one reads the scoring reply, one fills a panel by hand, and the
 * last runs the whole check. That last test depends on order, because the store is first without
 * Ecotrack, then connected, and has to be decoded again before the check can open the panel.
 */
#include "quelva_ravureda/src/orders/risk/return_risk_check.h"

#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "tests/support/sample_stores.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

using namespace ravureda;
using namespace ravureda::testing_orders;
using quelva::EcotrackScore;
using test_support::runTask;
using test_support::waitUntil;

TEST(ReturnRisk, PercentageAndLevel) {
  const test_support::KeptGlobalStates kept;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // The percentage is failed / (delivered + failed), rounded to a whole number. 49 of 200 is 24.5
  // and becomes 25, which is already medium, while 49 of 249 is about 19.7 and becomes 20, still
  // low. With no parcels at all the result is 0 rather than a division by zero.
  struct Row {
    EcotrackScore score;
    int percentage;
    QString text;
  };
  for (const Row& row : {Row{{3, 1}, 25, "Medium Risk"}, Row{{1, 1}, 50, "High Risk"}, Row{{0, 0}, 0, "Low Risk"},
                         Row{{151, 49}, 25, "Medium Risk"}, Row{{200, 49}, 20, "Low Risk"},
                         Row{{0, 3}, 100, "High Risk"}}) {
    const int percentage = returnRiskPercentage(row.score);
    EXPECT_EQ(percentage, row.percentage) << row.score.delivered << "/" << row.score.failed;
    EXPECT_EQ(returnRiskText(returnRiskLevel(percentage)), row.text) << row.score.delivered << "/" << row.score.failed;
  }
  EXPECT_EQ(returnRiskColor(ReturnRiskLevel::high), QColor(0xF4, 0x43, 0x36));
}

TEST(ReturnRisk, PhonesOfTheSelectionElseOfTheOrder) {
  // The menu's order carries a number of its own, so the first expectation shows that a selection
  // replaces it instead of adding to it. Of the four selected orders, the repeated number counts
  // once, and the empty and absent ones are left out.
  const quelva::Order menuOrder = sampleOrder(R"({"customerPhone": "0777"})");
  const QList<quelva::Order> selected{sampleOrder(R"({"customerPhone": "0555"})"), sampleOrder(R"({"customerPhone": "0555"})"),
                                      sampleOrder(R"({"customerPhone": ""})"), sampleOrder()};
  EXPECT_EQ(returnRiskPhones(menuOrder, selected), (QStringList{"0555"}));
  EXPECT_EQ(returnRiskPhones(menuOrder, {}), (QStringList{"0777"}));
  EXPECT_TRUE(returnRiskPhones(sampleOrder(), {}).isEmpty());
}

class ReturnRiskScoringTest : public OrdersScreenTest {
 protected:
  // Changes the stored record in the double. A Store decoded earlier keeps its old integrations,
  // so callers that pass one on must decode it again afterwards.
  void enableEcotrack(bool active) {
    quelva::Json::Raw store = server().record("stores", "sto_atlas01");
    store["integrations"]["ecotrack"] = {{"baseUrl", "https://ecotrack.example"}, {"token", "t"}, {"active", active}};
    server().putRecord("stores", store);
  }
  // The check's request as the orders holder binds it.
  EcotrackScoring atlasScoring() {
    // The lambda keeps `this` for http_, so it must not be run after the fixture is gone.
    return [this](QStringList phones) { return quelva::ecotrackScoring(http_, std::move(phones), QStringLiteral("sto_atlas01")); };
  }
};

TEST_F(ReturnRiskScoringTest, SixtyNumbersAskTheFirstFiftyAndEveryFailureIsEmpty) {
  enableEcotrack(true);
  QStringList phones;
  // Pads the index to eight digits, so 49 gives "0500000049". The numbers are distinct, and their
  // order shows where the request was cut.
  for (int i = 0; i < 60; ++i) phones.append(QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0')));
  // The reply mixes four cases: a full score, a null, a score with just "failed", and a number
  // beyond the first fifty. The third is read with 0 delivered, and the last is dropped although
  // the reply has a score for it.
  server().overrideRoute("POST", "/v1/stores/:storeId/integrations/ecotrack/scoring",
                         fake_platform::Override::reply(200, QByteArray(R"({"result": {"0500000000": {"delivered": 3, "failed": 1},
                             "0500000001": null, "0500000002": {"failed": 2}, "0500000059": {"delivered": 9}}})")));
  const auto scores = runTask(quelva::ecotrackScoring(http_, phones, "sto_atlas01"));
  const auto request = server().lastRequest("POST", "/v1/stores/sto_atlas01/integrations/ecotrack/scoring");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->json["phones"].size(), 50u);
  EXPECT_EQ(request->json["phones"][49], "0500000049");
  // Only asked numbers that the reply holds (not null) are in the map.
  EXPECT_EQ(scores, (QMap<QString, EcotrackScore>{{"0500000000", {3, 1}}, {"0500000002", {0, 2}}}));

  // A result of the wrong shape and a body that is not JSON both end as an empty map, so a caller
  // cannot tell them from a reply without scores.
  for (const QByteArray& bad : {QByteArray(R"({"result": [1]})"), QByteArray("not json")}) {
    server().overrideRoute("POST", "/v1/stores/:storeId/integrations/ecotrack/scoring",
                           fake_platform::Override::reply(200, bad));
    EXPECT_TRUE(runTask(quelva::ecotrackScoring(http_, phones, "sto_atlas01")).isEmpty()) << bad.constData();
  }
  // The override would otherwise go on answering, and the double's own refusal for an inactive
  // integration would not be reached.
  server().clearOverrides();
  enableEcotrack(false);  // the double answers 422
  EXPECT_TRUE(runTask(quelva::ecotrackScoring(http_, {"0555"}, "sto_atlas01")).isEmpty());
}

TEST_F(ReturnRiskScoringTest, PanelShowsACardPerNumberWithZerosForTheMissing) {
  QStringList phones;
  for (int i = 0; i < 60; ++i) phones.append(QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0')));
  ReturnRiskPanelContent panel(phones, {}, window());
  EXPECT_FALSE(panel.hasResults());
  EXPECT_EQ(panel.findChild<QLabel*>("riskTitle")->text(), "Return Risk (60 number(s))");
  // Two of sixty numbers get a score: 1 failed of 4 is 25%, and 1 of 2 is 50%. The other cards
  // fall back to zeros, which read as 0% and low risk.
  panel.showScores({{"0500000000", {3, 1}}, {"0500000001", {1, 1}}});
  // No event loop runs here, so pending deleteLater calls are carried out by hand before the
  // children are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const auto cards = panel.findChildren<QFrame*>("riskCard");
  ASSERT_EQ(cards.size(), 60);
  // Indexes the cards by the position of their number in `phones`, which relies on the panel
  // adding them in that order.
  const auto badgeOf = [&](int i) { return cards[i]->findChild<QLabel*>("riskBadge")->text(); };
  EXPECT_EQ(badgeOf(0), "Medium Risk");
  EXPECT_EQ(badgeOf(1), "High Risk");
  EXPECT_EQ(badgeOf(59), "Low Risk");
  EXPECT_EQ(panel.findChild<QLabel*>("riskNoticeTitle")->text(), "Checked 60 phone number(s)");
}

TEST_F(ReturnRiskScoringTest, RefusalsAndThePanelFromTheDouble) {
  SnackBarTexts snacks;
  // The store before it connected Ecotrack.
  test_support::dropStoreIntegrations(server(), QStringLiteral("sto_atlas01"), {"ecotrack"});
  quelva::Store store = quelva::Store::fromJson(quelva::Json(server().record("stores", "sto_atlas01")));
  const quelva::Order withPhone = quelva::Order::fromJson(quelva::Json(server().record("orders", "ord_0120")));
  // This order has no phone and the store has no Ecotrack either, so the result also fixes which
  // refusal comes first.
  EXPECT_EQ(checkReturnRisk(window(), sampleOrder(), {}, &store, atlasScoring()), ReturnRiskStart::noPhoneNumbers);
  EXPECT_EQ(checkReturnRisk(window(), withPhone, {}, &store, atlasScoring()), ReturnRiskStart::ecotrackNotAvailable);
  ASSERT_TRUE(waitUntil([&] { return snacks.texts.size() >= 1; }));
  EXPECT_EQ(snacks.texts[0], "No phone numbers available to check return risk");
  EXPECT_TRUE(server().requests("POST", "/v1/stores/sto_atlas01/integrations/ecotrack/scoring").isEmpty());

  enableEcotrack(true);
  // Orders of that phone in the double: completed ones count as delivered, cancelled as failed.
  for (const char* id : {"ord_0119", "ord_0116"}) {
    quelva::Json::Raw order = server().record("orders", id);
    order["customerPhone"] = withPhone.customerPhone->toStdString();
    order["status"] = std::string(id) == "ord_0119" ? "cancelled" : "completed";
    server().putRecord("orders", order);
  }
  // The store decoded above still lacks the integration, and the check would refuse again with
  // that copy.
  store = quelva::Store::fromJson(quelva::Json(server().record("stores", "sto_atlas01")));
  EXPECT_EQ(checkReturnRisk(window(), withPhone, {}, &store, atlasScoring()), ReturnRiskStart::opened);
  ASSERT_TRUE(waitUntil([&] {
    auto* panel = window()->findChild<ReturnRiskPanelContent*>();
    return panel && panel->hasResults();
  }));
  auto* route = window()->findChild<PanelRoute*>();
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->findChild<QFrame*>("riskCard")->findChild<QLabel*>("riskBadge")->text(), "High Risk");
  // The panel slides in; the screenshot waits until it stands at its final place.
  ASSERT_TRUE(waitUntil([&] { return route->entryOffset() == 0.0; }));
  test_support::keepScreenshot(window()->grab().toImage(), "return_risk_panel");
  route->dismiss();
}

}  // namespace
