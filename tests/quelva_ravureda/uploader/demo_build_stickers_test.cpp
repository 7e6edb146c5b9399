#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace ravureda {
namespace {

TEST(DemoBuildStickers, EightCategoriesOfSixFixedPictures) {
  const QList<int> ids = demoStickerIds();
  ASSERT_EQ(ids.size(), 48);
  for (const int id : ids) {
    EXPECT_GE(id, 20);
    EXPECT_LE(id, 219);
  }
  // The standard fixes the generator's raw draws: 7's first is 327741615.
  EXPECT_EQ(ids.front(), int(327741615u % 200) + 20);
  EXPECT_EQ(demoStickerIds(), ids);
  const auto categories = demoStickerCategories(QStringLiteral("https://photos.example/"));
  ASSERT_EQ(categories.size(), 8u);
  QStringList names;
  for (const auto& category : categories) {
    names << category.name;
    EXPECT_EQ(category.stickers.size(), 6);
  }
  EXPECT_EQ(names, QStringList({"Recent", "Favorites", "Shapes", "Funny", "Boring", "Frog", "Snow", "More"}));
  EXPECT_EQ(categories[3].id, QStringLiteral("category-3"));
  EXPECT_EQ(categories[1].stickers[2], QStringLiteral("https://photos.example/id/%1/800/800").arg(ids[8]));
}

TEST(DemoBuildStickers, RecentsNewestFirstWithoutDuplicatesAndAtMostTen) {
  QStringList recents;
  for (int i = 0; i < 11; ++i) recents = registerRecentSticker(recents, QStringLiteral("u%1").arg(i));
  ASSERT_EQ(recents.size(), 10);
  EXPECT_EQ(recents.front(), QStringLiteral("u10"));
  EXPECT_FALSE(recents.contains(QStringLiteral("u0")));
  recents = registerRecentSticker(recents, QStringLiteral("  u5 "));
  EXPECT_EQ(recents.size(), 10);
  EXPECT_EQ(recents.front(), QStringLiteral("u5"));
  EXPECT_EQ(recents.count(QStringLiteral("u5")), 1);
  EXPECT_EQ(registerRecentSticker(recents, QStringLiteral("   ")), recents);
}

TEST(DemoBuildStickers, QuickAccessShowsWhatIsThereAndTheIconOnlyBesideADifferentLogo) {
  using Kind = StickerQuickAccess::Kind;
  const auto kinds = [](const QList<StickerQuickAccess>& entries) {
    QList<Kind> found;
    for (const auto& entry : entries) found << entry.kind;
    return found;
  };
  EXPECT_EQ(kinds(stickerQuickAccessEntries(std::nullopt, std::nullopt, std::nullopt)), QList<Kind>{Kind::browseRecent});
  EXPECT_EQ(kinds(stickerQuickAccessEntries(QStringLiteral("  "), QStringLiteral(" logo "), QStringLiteral("logo"))),
            (QList<Kind>{Kind::browseRecent, Kind::storeLogo}));
  const auto all = stickerQuickAccessEntries(QStringLiteral("me"), QStringLiteral("logo"), QStringLiteral("icon"));
  EXPECT_EQ(kinds(all), (QList<Kind>{Kind::browseRecent, Kind::accountPhoto, Kind::storeLogo, Kind::storeIcon}));
  EXPECT_EQ(all[2].imageUrl, QStringLiteral("logo"));
}

TEST(DemoBuildStickers, GridColumnsByWidth) {
  const struct {
    std::optional<double> width;
    int columns;
  } cases[] = {{1200, 3}, {560, 3}, {559.5, 2}, {500, 2}, {360, 2}, {300, 1}, {std::nullopt, 3}};
  for (const auto& c : cases) EXPECT_EQ(stickerGridColumns(c.width), c.columns) << c.width.value_or(-1);
}

}  // namespace
}  // namespace ravureda
