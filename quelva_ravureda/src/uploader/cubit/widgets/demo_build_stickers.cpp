#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"

#include <algorithm>
#include <random>

namespace ravureda {

namespace {

constexpr int kDemoStickerCategories = 8;
constexpr int kDemoStickersPerCategory = 6;

}  // namespace

QList<int> demoStickerIds() {
  std::mt19937 draws(7);
  QList<int> ids;
  for (int i = 0; i < kDemoStickerCategories * kDemoStickersPerCategory; ++i) ids.append(int(draws() % 200) + 20);
  return ids;
}

std::vector<StickerCategory> demoStickerCategories(const QString& photoService) {
  static const char* const names[kDemoStickerCategories] = {"Recent", "Favorites", "Shapes", "Funny",
                                                            "Boring", "Frog",      "Snow",   "More"};
  QString base = photoService;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QList<int> ids = demoStickerIds();
  std::vector<StickerCategory> categories;
  for (int c = 0; c < kDemoStickerCategories; ++c) {
    StickerCategory category;
    category.id = QStringLiteral("category-%1").arg(c);
    category.name = QString::fromLatin1(names[c]);
    for (int i = 0; i < kDemoStickersPerCategory; ++i)
      category.stickers << QStringLiteral("%1/id/%2/800/800").arg(base).arg(ids[c * kDemoStickersPerCategory + i]);
    categories.push_back(std::move(category));
  }
  return categories;
}

std::optional<QString> normalizeStickerUrl(const std::optional<QString>& url) {
  if (!url) return std::nullopt;
  const QString trimmed = url->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QStringList registerRecentSticker(QStringList recents, const QString& url) {
  const std::optional<QString> normal = normalizeStickerUrl(url);
  if (!normal) return recents;
  recents.removeAll(*normal);
  recents.prepend(*normal);
  while (recents.size() > kRecentStickerLimit) recents.removeLast();
  return recents;
}

QList<StickerQuickAccess> stickerQuickAccessEntries(const std::optional<QString>& photoUrl,
                                                    const std::optional<QString>& logoUrl,
                                                    const std::optional<QString>& iconUrl) {
  using Kind = StickerQuickAccess::Kind;
  QList<StickerQuickAccess> entries{{Kind::browseRecent, std::nullopt}};
  const auto photo = normalizeStickerUrl(photoUrl);
  const auto logo = normalizeStickerUrl(logoUrl);
  const auto icon = normalizeStickerUrl(iconUrl);
  if (photo) entries.append({Kind::accountPhoto, photo});
  if (logo) entries.append({Kind::storeLogo, logo});
  if (icon && icon != logo) entries.append({Kind::storeIcon, icon});
  return entries;
}

int stickerGridColumns(std::optional<double> width) {
  const double shown = std::min(width.value_or(800.0), 800.0);
  if (shown >= 560) return 3;
  if (shown >= 360) return 2;
  return 1;
}

}  // namespace ravureda
