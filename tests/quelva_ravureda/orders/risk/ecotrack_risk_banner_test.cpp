#include "quelva_ravureda/src/orders/risk/ecotrack_risk_banner.h"

#include "quelva_ravureda/i18n/strings.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/support/async_helpers.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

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

// The first and last columns of the banner's ink (icon and text) painted in
// `direction` on white, as the window's painter gives it.
std::pair<int, int> bannerInk(Qt::LayoutDirection direction, const QRect& box) {
  const auto texts = test_support::runTask(buildTranslations(AppLocale::en));
  QImage shot(box.width() + 2 * box.left(), box.height() + 2 * box.top(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::white);
  {
    QPainter painter(&shot);
    painter.setLayoutDirection(direction);
    EcotrackRiskBanner banner;
    banner.level = Level::high;
    banner.returned = 3;
    banner.total = 10;
    paintEcotrackRiskBanner(painter, box, banner, *texts);
  }
  // The ground behind is a 10 % tint: ink is much darker than it.
  const int ground = qGray(shot.pixel(box.left() + 1, box.top() + 1));
  int first = shot.width();
  int last = -1;
  for (int x = box.left(); x <= box.right(); ++x)
    for (int y = box.top(); y <= box.bottom(); ++y)
      if (qGray(shot.pixel(x, y)) < ground - 60) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

// In right to left the icon and the text change sides and nothing else:
// the same text in the same box takes the mirrored place.
TEST(EcotrackRiskBannerTest, RightToLeftMirrorsTheIconAndTheText) {
  const QRect box(10, 4, 600, 24);
  const auto [ltrFirst, ltrLast] = bannerInk(Qt::LeftToRight, box);
  const auto [rtlFirst, rtlLast] = bannerInk(Qt::RightToLeft, box);
  ASSERT_GE(ltrLast, 0);
  ASSERT_GE(rtlLast, 0);
  EXPECT_NEAR(rtlLast - rtlFirst, ltrLast - ltrFirst, 1) << "rtl " << rtlFirst << ".." << rtlLast << ", ltr "
                                                         << ltrFirst << ".." << ltrLast;
  EXPECT_NEAR(box.right() - rtlLast, ltrFirst - box.left(), 1);
}

}  // namespace
}  // namespace ravureda
