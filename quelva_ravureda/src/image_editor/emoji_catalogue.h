#pragma once
// The emoji the picker offers, by group, with a search over their names, and
// the emoji used last. Drawn in "Noto Color Emoji".

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <vector>

namespace ravureda {

struct EmojiEntry {
  QString emoji;
  QString name;
  int group = 0;
};

class EmojiCatalogue {
 public:
  static const EmojiCatalogue& instance();

  [[nodiscard]] const QStringList& groupNames() const { return groupNames_; }
  [[nodiscard]] const std::vector<EmojiEntry>& entries() const { return entries_; }
  [[nodiscard]] std::vector<const EmojiEntry*> group(int index) const;
  // Entries whose name, or one of their names and keywords in English,
  // Arabic or French, holds the query (case does not matter), in the
  // catalogue's order; an empty query finds nothing.
  [[nodiscard]] std::vector<const EmojiEntry*> search(const QString& query) const;

 private:
  EmojiCatalogue();
  QStringList groupNames_;
  std::vector<EmojiEntry> entries_;
};

// The font the emoji are drawn in, colour glyphs offscreen too.
[[nodiscard]] QFont emojiFont(int pixelSize);

// `emoji` drawn once in emojiFont(pixelSize), as wide as its advance and as
// tall as the font's line, at the screen's pixel ratio, and kept for the run
// (UI thread only). A colour glyph's bitmap is decoded again at each layout
// and each paint of its text; a label that shows the same emoji at the same
// size shows this picture instead.
[[nodiscard]] QPixmap emojiPicture(const QString& emoji, int pixelSize);

// The most recently used emoji, newest first, without duplicates, kept for the
// process (the picker opens anew each time, its recents do not).
class EmojiRecents {
 public:
  static constexpr int kLimit = 40;
  static EmojiRecents& shared();

  void use(const QString& emoji);
  [[nodiscard]] const QStringList& list() const { return list_; }
  void clear() { list_.clear(); }

 private:
  QStringList list_;
};

}  // namespace ravureda
