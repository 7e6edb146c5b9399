#include "quelva_ravureda/src/widgets/ai_price_badge.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

TEST(FormatPriceDzd, WholeNumberHalfAwayFromZeroWithoutGroupingOrCurrency) {
  const struct {
    double price;
    const char* shown;
  } cases[] = {{12.5, "13"}, {12.4, "12"}, {1499.6, "1500"}, {250, "250"}, {0, "0"},
               {-3, "-3"},   {-2.5, "-3"}, {1234567, "1234567"}, {-0.4, "0"}};
  for (const auto& c : cases) EXPECT_EQ(formatPriceDzd(c.price), QString::fromLatin1(c.shown)) << c.price;
}

TEST(AiGenerateLabelWithPrice, BadgeShowsUnlessPriceUnknownOrFreeAndHidden) {
  const struct {
    std::optional<double> price;
    bool hideWhenFree;
    const char* badge;  // null: label alone
  } cases[] = {{0.0, false, "0"},      {0.0, true, nullptr}, {-3.0, true, nullptr}, {-3.0, false, "-3"},
               {std::nullopt, false, nullptr}, {std::nullopt, true, nullptr}, {12.5, true, "13"}};
  for (const auto& c : cases) {
    AiGenerateLabelWithPrice label(QStringLiteral("Generate"), c.price, QStringLiteral("DZD"), c.hideWhenFree);
    if (!c.badge) {
      EXPECT_EQ(label.badge(), nullptr);
      continue;
    }
    ASSERT_NE(label.badge(), nullptr);
    EXPECT_EQ(label.badge()->text(), QString::fromLatin1(c.badge));
    EXPECT_EQ(label.badge()->tone(), AiPriceBadgeTone::onFilled);
    // The currency word is kept, never drawn.
    EXPECT_EQ(label.badge()->currencyLabel(), QStringLiteral("DZD"));
    EXPECT_FALSE(label.badge()->text().contains(QStringLiteral("DZD")));
  }
}

TEST(AiGenerateLabelWithPrice, NarrowButtonCutsTheLabelAndKeepsTheBadgeWhole) {
  for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QPushButton button;
    button.setLayoutDirection(direction);
    auto* layout = new QHBoxLayout(&button);
    auto* label = new AiGenerateLabelWithPrice(QStringLiteral("Generate a landing page image now"), 1499.6,
                                               QStringLiteral("DZD"));
    layout->addWidget(label);
    button.resize(label->badge()->sizeHint().width() + 60, 40);
    button.show();
    layout->activate();
    EXPECT_EQ(label->badge()->size(), label->badge()->sizeHint());
    EXPECT_TRUE(label->shownLabel().endsWith(QStringLiteral("…"))) << label->shownLabel().toStdString();
    EXPECT_TRUE(label->rect().contains(label->badge()->geometry())) << direction;
    // Wide enough: nothing is cut.
    button.resize(label->sizeHint().width() + 40, 40);
    layout->activate();
    EXPECT_EQ(label->shownLabel(), label->label());
  }
}

}  // namespace
}  // namespace ravureda
