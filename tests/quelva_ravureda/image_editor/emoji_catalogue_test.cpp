/*
 * Checks the emoji data, its search, the recents list and the two drawing helpers against real
 * text and pixels. The catalogue is reached through one shared instance and only read here, so its
 * tests don't depend on each other's order, and search results are pointers to its entries. The
 * recents test builds its own list, fed with emoji from the catalogue. The drawing tests paint
 * offscreen and compare colours, sizes and cache keys.
 */
#include "quelva_ravureda/src/image_editor/emoji_catalogue.h"

#include <algorithm>

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace ravureda;

namespace {

TEST(EmojiCatalogue, NineGroupsWithoutComponentsOrSkinTones) {
  const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
  EXPECT_EQ(catalogue.groupNames(),
            QStringList({"Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink", "Travel & Places",
                         "Activities", "Objects", "Symbols", "Flags"}));
  for (int g = 0; g < 9; ++g) EXPECT_FALSE(catalogue.group(g).empty()) << g;
  EXPECT_GT(catalogue.entries().size(), 1500u);
  for (const auto& entry : catalogue.entries()) {
    // toUcs4 joins surrogate pairs into whole code points; read as 16-bit units, no value could
    // fall in the skin tone range 0x1F3FB to 0x1F3FF and the check would pass on anything.
    for (const char32_t point : entry.emoji.toUcs4()) {
      ASSERT_FALSE(point >= 0x1F3FB && point <= 0x1F3FF) << entry.name.toStdString();
    }
  }
  EXPECT_EQ(catalogue.entries().front().emoji, QString::fromUtf8("😀"));
}

TEST(EmojiCatalogue, SearchFindsByNameWhateverTheCase) {
  const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
  const auto grinning = catalogue.search("grinning");
  // Fatal, because front() on an empty result would be undefined behaviour.
  ASSERT_FALSE(grinning.empty());
  EXPECT_EQ(grinning.front()->emoji, QString::fromUtf8("😀"));
  EXPECT_EQ(grinning.front()->name, "grinning face");
  // Outer spaces and letter case must not change the result.
  EXPECT_EQ(catalogue.search("  GRINNING ").size(), grinning.size());
  const auto algeria = catalogue.search("flag: Algeria");
  ASSERT_EQ(algeria.size(), 1u);
  EXPECT_EQ(algeria.front()->emoji, QString::fromUtf8("🇩🇿"));
  // Groups count from 0, so 8 is "Flags", the last of the nine names.
  EXPECT_EQ(algeria.front()->group, 8);
  EXPECT_TRUE(catalogue.search("").empty());
  EXPECT_TRUE(catalogue.search("no such emoji name").empty());
}

TEST(EmojiCatalogue, SearchFindsByKeywordInEachLanguage) {
  const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
  const auto holds = [&](const char* query, const char* emoji) {
    const auto found = catalogue.search(QString::fromUtf8(query));
    return std::any_of(found.begin(), found.end(),
                       [&](const EmojiEntry* entry) { return entry->emoji == QString::fromUtf8(emoji); });
  };
  // A keyword that is not in the English name, then the Arabic and French words.
  EXPECT_TRUE(holds("smile", "😃"));
  EXPECT_TRUE(holds("قلب", "❤️"));
  // Case has to be folded beyond ASCII: the capital Œ must match its small form.
  EXPECT_TRUE(holds("CŒUR", "❤️"));
  EXPECT_TRUE(holds("الجزائر", "🇩🇿"));
  EXPECT_TRUE(holds("drapeau : algérie", "🇩🇿"));
  // Words are matched one by one, never across the join of two.
  EXPECT_TRUE(catalogue.search("face face").empty());
}

TEST(EmojiRecents, FortyNewestFirstAndAReusedOneMovesToTheFront) {
  EmojiRecents recents;
  const auto& entries = EmojiCatalogue::instance().entries();
  // Entries 0 to 44 are used in turn; a limit of 40 leaves 44 down to 5.
  for (int i = 0; i < 45; ++i) recents.use(entries[size_t(i)].emoji);
  ASSERT_EQ(recents.list().size(), 40);
  EXPECT_EQ(recents.list().front(), entries[44].emoji);
  EXPECT_EQ(recents.list().back(), entries[5].emoji);  // the five oldest are gone
  // Entry 20 is still among the 40 kept, so using it again reorders the list and pushes nothing
  // out; 44 drops to second place.
  recents.use(entries[20].emoji);
  EXPECT_EQ(recents.list().size(), 40);
  EXPECT_EQ(recents.list().front(), entries[20].emoji);
  EXPECT_EQ(recents.list().count(entries[20].emoji), 1);
  EXPECT_EQ(recents.list()[1], entries[44].emoji);
}

TEST(EmojiCatalogue, DrawnInColourOffscreen) {
  const QFont font = emojiFont(64);
  // QFontInfo tells which font was really matched, so a silent fallback to another family fails
  // here.
  EXPECT_EQ(QFontInfo(font).family(), "Noto Color Emoji");
  QImage picture(96, 96, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::fromUtf8("😀"));
  }
  // A colour glyph: some pixels are far from grey (the face is yellow).
  int coloured = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c(picture.pixel(x, y));
      // The white ground has blue at 255 and greys have three equal channels, so neither can pass
      // this test.
      if (c.red() > 180 && c.green() > 120 && c.blue() < 90) ++coloured;
    }
  }
  EXPECT_GT(coloured, 200);
}

// The kept picture of an emoji is its text as drawn, made once for each size.
TEST(EmojiCatalogue, APictureOfAnEmojiIsItsTextDrawnOnceForEachSize) {
  const QString flag = QString::fromUtf8("🇩🇿");
  const QPixmap picture = emojiPicture(flag, 24);
  const QFontMetrics metrics(emojiFont(24));
  ASSERT_EQ(picture.deviceIndependentSize().toSize(), QSize(metrics.horizontalAdvance(flag), metrics.height()));
  QImage drawn(picture.size(), QImage::Format_ARGB32_Premultiplied);
  // Set before painting, so that the painter works in the same logical units as the kept picture
  // on a scaled screen.
  drawn.setDevicePixelRatio(picture.devicePixelRatio());
  drawn.fill(Qt::transparent);
  {
    QPainter painter(&drawn);
    painter.setFont(emojiFont(24));
    painter.drawText(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()), Qt::AlignLeft | Qt::AlignVCenter,
                     flag);
  }
  EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
  // Equal cache keys mean the same pixmap came back, not merely one with equal pixels.
  EXPECT_EQ(emojiPicture(flag, 24).cacheKey(), picture.cacheKey());
  EXPECT_NE(emojiPicture(flag, 32).cacheKey(), picture.cacheKey());
}

}  // namespace
