#pragma once
// The editor's sticker page: an Emoji tab (search above, the emoji ten to a
// row, the category bar below, the recents first) and a Stickers tab that
// shows the caller's widget. It gives back one layer, or nothing when closed.

#include "quelva_ravureda/src/image_editor/image_document.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCache>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QPushButton;

namespace ravureda {

struct EmojiEntry;

// The emoji drawn as a grid of cells, sections with a title each; painted,
// not a widget per emoji (the catalogue holds thousands).
class EmojiGridView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPerRow = 10;
  static constexpr int kMaxCell = 64;

  explicit EmojiGridView(QWidget* parent = nullptr);

  struct Section {
    QString title;
    QStringList emoji;
    QString emptyText;  // shown when the section has none
  };
  void setSections(std::vector<Section> sections);
  [[nodiscard]] const std::vector<Section>& sections() const { return sections_; }
  // The top of a section, in the grid's coordinates; the centre of a cell.
  [[nodiscard]] int sectionTop(int section) const;
  [[nodiscard]] QPoint cellCentre(int section, int index) const;
  [[nodiscard]] int cellSize() const;

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;

 signals:
  void picked(const QString& emoji);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  [[nodiscard]] int titleHeight() const;
  [[nodiscard]] int sectionHeight(const Section& section, int cell) const;
  // An emoji drawn once at the cell's size: colour glyphs cost far more to
  // draw than a picture, and a search or a scroll shows the same ones again.
  [[nodiscard]] const QPixmap& glyph(const QString& emoji, int cell, const QFont& font);
  std::vector<Section> sections_;
  // Kept for the cell size they were drawn at; a few screens' worth.
  QCache<QString, QPixmap> glyphs_{600};
  int glyphCell_ = 0;
};

class StickerPage final : public ModalOverlay {
  Q_OBJECT

 public:
  explicit StickerPage(QWidget* context);

  using StickerTabFactory = std::function<QWidget*(std::function<void(EditorLayer)> addLayer, QScrollArea* sheet)>;
  void setStickerTab(const StickerTabFactory& factory);

  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  [[nodiscard]] EmojiGridView* grid() const { return grid_; }
  [[nodiscard]] QScrollArea* emojiScroll() const { return emojiScroll_; }
  [[nodiscard]] QScrollArea* stickerSheet() const { return stickerSheet_; }
  void showTab(int index);
  // Scrolls the grid to the group's section (0 is the recents).
  void jumpToCategory(int section);

 signals:
  // Emitted once, before the page closes.
  void chosen(EditorLayer layer);

 private:
  void refill();
  void choose(EditorLayer layer);

  QLineEdit* search_;
  EmojiGridView* grid_;
  QScrollArea* emojiScroll_;
  QScrollArea* stickerSheet_;
  QStackedWidget* tabs_;
  QList<QPushButton*> tabButtons_;
  QWidget* categoryBar_;
};

}  // namespace ravureda
