#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/line_bands.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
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

// A card around a long list is thousands of lines tall: it paints the lines
// asked of it in bands, only those, and they read as the same card painted
// whole (no seam between bands, none missing at the edges of the part).
TEST(CardsGround, ATallCardPaintsThePartAskedInBandsThatReadAsTheWholeCard) {
  QuelvaCard card(nullptr, QuelvaCard::Options{QColor(0x20, 0x60, 0xA0, 200), {}, ClipBehavior::none, 12,
                                               QColor(0x10, 0x10, 0x10, 160), 1.5});
  card.resize(300, 6000);
  QImage whole(card.size(), QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::transparent);
  card.render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
  for (const QRect& part : {QRect(0, 2990, 300, 413), QRect(0, 0, 300, 37), QRect(0, 5970, 300, 30)}) {
    QImage shown(card.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    card.render(&shown, part.topLeft(), QRegion(part), QWidget::DrawChildren);
    const QImage expected = whole.copy(part);
    const QImage got = shown.copy(QRect(part.topLeft(), part.size()));
    EXPECT_EQ(got, expected) << part.y();
  }

  // The bands drawn are those of the lines asked, not of the whole shape.
  QImage canvas(300, 6000, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  int draws = 0;
  paintInLineBands(painter, QRectF(0.5, 0.5, 299, 5999), [&] {
    ++draws;
    painter.drawRoundedRect(QRectF(0.5, 0.5, 299, 5999), 12, 12);
  }, QRect(0, 3000, 300, 160));
  EXPECT_LE(draws, 160 / 16 + 1);
  EXPECT_GE(draws, 160 / 16);
}

}  // namespace
}  // namespace ravureda
