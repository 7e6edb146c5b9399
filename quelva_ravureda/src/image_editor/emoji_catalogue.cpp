/*
 * Turns the static emoji table into Qt strings once, on first use, and answers lookups by group
 * and by text with pointers into that one list. The list is not changed after construction, so
 * those pointers stay valid. Next to it are a cache of drawn emoji and the list of recent ones,
 * both shared by the whole process.
 */
#include "quelva_ravureda/src/image_editor/emoji_catalogue.h"

#include "quelva_ravureda/src/image_editor/emoji_table.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace ravureda {

EmojiCatalogue::EmojiCatalogue() {
  for (const char* name : emojiGroupNames()) groupNames_ << QString::fromUtf8(name);
  const auto table = emojiTable();
  entries_.reserve(table.size());
  for (const EmojiTableRow& row : table) {
    // One entry per row, in the table's order: search() finds a match in row i and returns
    // entries_[i].
    entries_.push_back({QString::fromUtf8(row.emoji), QString::fromUtf8(row.name), row.group});
  }
}

const EmojiCatalogue& EmojiCatalogue::instance() {
  static const EmojiCatalogue catalogue;
  return catalogue;
}

std::vector<const EmojiEntry*> EmojiCatalogue::group(int index) const {
  std::vector<const EmojiEntry*> found;
  for (const auto& entry : entries_) {
    if (entry.group == index) found.push_back(&entry);
  }
  return found;
}

std::vector<const EmojiEntry*> EmojiCatalogue::search(const QString& query) const {
  std::vector<const EmojiEntry*> found;
  // The keys hold plain spaces only, single ones.
  QString plain = query;
  plain.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
  // Trims, joins runs of spaces and lower-cases: "  Red   HEART " becomes "red heart".
  const QByteArray wanted = plain.simplified().toLower().toUtf8();
  // strstr finds an empty text in every key, so without this a blank query would return the whole
  // catalogue.
  if (wanted.isEmpty()) return found;
  // The table's keys are lower-cased UTF-8 already: a byte search, no conversion per entry.
  const auto table = emojiTable();
  for (size_t i = 0; i < table.size(); ++i) {
    if (std::strstr(table[i].searchKey, wanted.constData()) != nullptr) found.push_back(&entries_[i]);
  }
  return found;
}

QFont emojiFont(int pixelSize) {
  QFont font(QStringLiteral("Noto Color Emoji"));
  font.setPixelSize(pixelSize);
  return font;
}

QPixmap emojiPicture(const QString& emoji, int pixelSize) {
  static std::map<std::tuple<QString, int, qreal>, QPixmap> kept;
  const qreal ratio = qGuiApp->devicePixelRatio();
  const auto key = std::make_tuple(emoji, pixelSize, ratio);
  if (const auto found = kept.find(key); found != kept.end()) return found->second;
  const QFont font = emojiFont(pixelSize);
  const QFontMetrics metrics(font);
  const QSize size(metrics.horizontalAdvance(emoji), metrics.height());
  // The size in real pixels: 30 by 36 at a ratio of 2 is a 60 by 72 picture, still drawn in
  // logical coordinates.
  QPixmap picture(size * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setFont(font);
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, emoji);
  painter.end();
  kept.emplace(key, picture);
  return picture;
}

EmojiRecents& EmojiRecents::shared() {
  static EmojiRecents recents;
  return recents;
}

// A repeated emoji moves to the front: C used on A, B, C gives C, A, B. Beyond kLimit the oldest
// drops off.
void EmojiRecents::use(const QString& emoji) {
  if (emoji.isEmpty()) return;
  list_.removeAll(emoji);
  list_.prepend(emoji);
  while (list_.size() > kLimit) list_.removeLast();
}

}  // namespace ravureda
