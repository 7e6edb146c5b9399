#include "quelva_ravureda/src/orders/risk/ecotrack_risk_banner.h"

#include "quelva_ravureda/i18n/strings.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using Level = EcotrackRiskLevel;

// The score is the share of earlier parcels that were delivered: a low one
// is a high return risk.
TEST(EcotrackRiskBannerTest, TheDeliveredShareGivesTheLevelAndTheReturnedCount) {
  struct Case {
    quelva::Json score;
    quelva::Json total;
    std::optional<EcotrackRiskBanner> banner;
  };
  const std::vector<Case> cases{
      {quelva::Json(0.1), quelva::Json(10), EcotrackRiskBanner{Level::veryHigh, 9, 10}},
      {quelva::Json(0.3), quelva::Json(10), EcotrackRiskBanner{Level::high, 7, 10}},
      {quelva::Json(0.7), quelva::Json(10), EcotrackRiskBanner{Level::medium, 3, 10}},
      {quelva::Json(0.71), quelva::Json(10), EcotrackRiskBanner{Level::low, 2, 10}},
      {quelva::Json(1), quelva::Json(5), EcotrackRiskBanner{Level::low, 0, 5}},
      {quelva::Json(0.5), quelva::Json(3), EcotrackRiskBanner{Level::medium, 1, 3}},
      {quelva::Json(QStringLiteral("0.5")), quelva::Json(QStringLiteral("3")), EcotrackRiskBanner{Level::medium, 1, 3}},
      {quelva::Json(QStringLiteral("abc")), quelva::Json(4), EcotrackRiskBanner{Level::veryHigh, 4, 4}},
      {quelva::Json(0.5), quelva::Json(QStringLiteral("abc")), std::nullopt},
      {quelva::Json(0.5), quelva::Json(QString()), std::nullopt},
      {quelva::Json(0.5), quelva::Json(0), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.score.dumpString() + QStringLiteral(" of ") + c.total.dumpString()).toStdString());
    EXPECT_EQ(ecotrackRiskBanner(c.score, c.total), c.banner);
  }
}

TEST(EcotrackRiskBannerTest, AnOrderShowsItOnlyWithBothValuesInItsOwnWords) {
  const quelva::Order scored = testing_orders::sampleOrder(
      R"({"metadata": {"riskOfReturnScoreInEcotrack": 0.1, "totalPreviousOrdersInEcotrack": 10}})");
  const auto banner = ecotrackRiskBannerOf(scored);
  ASSERT_TRUE(banner);
  const auto texts = test_support::runTask(buildTranslations(AppLocale::en));
  EXPECT_EQ(ecotrackRiskBannerText(*banner, *texts), QStringLiteral("Very high return risk, 9 of 10 orders returned"));
  EXPECT_FALSE(ecotrackRiskBannerOf(testing_orders::sampleOrder(R"({"metadata": {"riskOfReturnScoreInEcotrack": 0.1}})")));
}

}  // namespace
}  // namespace ravureda
