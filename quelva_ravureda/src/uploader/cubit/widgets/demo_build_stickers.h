#pragma once
// What the sticker library offers: eight ready-made categories of six
// pictures from the placeholder-photo service (the same pictures at every
// opening), the quick-access entries of the signed-in merchant and the store,
// the stickers used last, and the grid's column count by width.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ravureda {

struct StickerCategory {
  QString id;  // "category-0" ... "category-7"
  QString name;
  QStringList stickers;  // picture addresses
};

// The 48 picture ids, in category order: raw draws of a Mersenne Twister
// seeded with 7, each taken modulo 200 plus 20 (so 20 to 219). The raw draws
// are fixed by the standard, so every toolchain gives the same ids.
[[nodiscard]] QList<int> demoStickerIds();
// "Recent", "Favorites", "Shapes", "Funny", "Boring", "Frog", "Snow", "More",
// six pictures each at `photoService` + "/id/<n>/800/800".
[[nodiscard]] std::vector<StickerCategory> demoStickerCategories(const QString& photoService);

// The address without surrounding white space; none when absent or blank.
[[nodiscard]] std::optional<QString> normalizeStickerUrl(const std::optional<QString>& url);

// The recents with `url` in front, once, at most ten, newest first; a blank
// address changes nothing.
inline constexpr int kRecentStickerLimit = 10;
[[nodiscard]] QStringList registerRecentSticker(QStringList recents, const QString& url);

struct StickerQuickAccess {
  enum class Kind { browseRecent, accountPhoto, storeLogo, storeIcon };
  Kind kind;
  std::optional<QString> imageUrl;  // shown as a round avatar
};
// Browsing the recent images always; the account photo, the store's logo and
// its icon when present (after normalising), the icon only when it differs
// from the logo.
[[nodiscard]] QList<StickerQuickAccess> stickerQuickAccessEntries(const std::optional<QString>& photoUrl,
                                                                  const std::optional<QString>& logoUrl,
                                                                  const std::optional<QString>& iconUrl);

// Columns of a category grid for the width the library is given (capped at
// 800; none counts as 800): 3 from 560, 2 from 360, else 1.
[[nodiscard]] int stickerGridColumns(std::optional<double> width);

}  // namespace ravureda
