// The pictures the program ships are there, and the drawn marks of other
// companies come from one painter, whichever screen shows them.

#include "quelva_ravureda/src/core/helpers/assets.h"

#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <iterator>

namespace ravureda {
namespace {

TEST(ShippedPictures, EveryDeclaredPictureIsAmongTheResourcesAndDraws) {
  ASSERT_GT(std::size(assets::kAllSvgImages), 0U);
  for (const SvgGenImage* image : assets::kAllSvgImages) {
    SCOPED_TRACE(image->path.toStdString());
    ASSERT_TRUE(QFile::exists(image->resourcePath()));
    QSvgRenderer renderer(image->resourcePath());
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(renderer.defaultSize(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    // The brand green reaches the picture.
    bool green = false;
    for (int y = 0; y < drawn.height() && !green; y += 2)
      for (int x = 0; x < drawn.width() && !green; x += 2) green = drawn.pixelColor(x, y) == QColor(0x18, 0xAC, 0x18);
    EXPECT_TRUE(green);
  }
}

TEST(CompanyMarks, ImportCardsDrawTheCarrierCardsMark) {
  struct Case {
    ImportPlatform platform;
    const char* name;
    QRgb colour;
    const char* initials;
  };
  const Case cases[] = {{ImportPlatform::wooCommerce, "WooCommerce", 0xFF96588A, "Wo"},
                        {ImportPlatform::youCan, "YouCan", 0xFF6366F1, "Yo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(carrierMarkInitials(QString::fromLatin1(c.name)), QString::fromLatin1(c.initials));
    const QImage card = importPlatformMark(c.platform, 35).toImage();
    EXPECT_EQ(card, carrierMarkPixmap(QString::fromLatin1(c.name), QColor::fromRgba(c.colour), 35).toImage());
    // The square in the card's colour, with the letters over it.
    EXPECT_EQ(card.pixelColor(card.width() / 2, card.height() / 8), QColor::fromRgba(c.colour));
  }
  EXPECT_EQ(carrierMarkInitials(QStringLiteral("ZR Express")), QStringLiteral("ZE"));
}

}  // namespace
}  // namespace ravureda
