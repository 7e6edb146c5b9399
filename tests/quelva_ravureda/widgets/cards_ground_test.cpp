#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

QuelvaCard* tile(QWidget* parent, const QColor& fill) {
  auto* card = new QuelvaCard(nullptr, QuelvaCard::Options{fill, {}, ClipBehavior::none, 10, QColor(Qt::transparent), 0});
  card->setParent(parent);
  return card;
}

// Tiles nested in tiles darken with each level: the ground a text sits on is
// every fill laid on the one below, down to the first opaque card, and a muted
// text made readable on it reads there however deep it is.
TEST(CardsGround, LaysTheFillsOfTheCardsThatHoldAWidgetOneOnTheOther) {
  const Theme& theme = currentTheme();
  const QColor shade = withAlpha(theme.colorScheme.onSurface, 51);
  QuelvaCard outer(nullptr, QuelvaCard::Options{QColor(Qt::white)});
  QWidget* inner = &outer;
  QColor expected = Qt::white;
  for (int depth = 1; depth <= 4; ++depth) {
    inner = tile(inner, shade);
    expected = laidOver(shade, expected);
    auto* label = new QLabel(inner);
    const QColor ground = cardsGround(label);
    SCOPED_TRACE(depth);
    EXPECT_EQ(ground.alpha(), 255);
    EXPECT_NEAR(ground.redF(), expected.redF(), 1.0 / 255);
    EXPECT_GE(contrastRatio(theme.readable(theme.roles.mutedText, ground), ground), kTextContrast);
  }
  // Four levels of shade: the muted text of the page no longer reads there.
  EXPECT_LT(contrastRatio(theme.roles.mutedText, cardsGround(inner)), kTextContrast);

  // With no opaque card below, the tint stays see-through, for the page,
  // card or surface under it.
  QWidget loose;
  auto* first = tile(&loose, shade);
  const QColor tint = cardsGround(tile(first, shade));
  EXPECT_GT(tint.alpha(), shade.alpha());
  EXPECT_LT(tint.alpha(), 255);
  EXPECT_EQ(cardsGround(&loose).alpha(), 0);
}

}  // namespace
}  // namespace ravureda
