/*
 * Shows a bottom sheet with an emoji tab and a sticker tab and hands the pick on as an
 * EditorLayer. refill() turns the search text, or without one the recents and the groups, into
 * sections; the grid paints these as a single widget and works out from a click's position which
 * emoji was meant. Painting, clicks, jumps and the widget's height share one cell size and one
 * section height, so a change to the layout must reach them all. A pick from either tab ends in
 * choose(), which emits chosen and dismisses the sheet.
 */
#include "quelva_ravureda/src/image_editor/emoji_picker_page.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/emoji_catalogue.h"
#include "quelva_ravureda/src/image_editor/image_editor_texts.h"
#include "quelva_ravureda/i18n/bind_texts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

QStringList emojiPickerTexts(const std::vector<const EmojiEntry*>& entries) {
  QStringList texts;
  texts.reserve(qsizetype(entries.size()));
  for (const EmojiEntry* entry : entries) texts.append(entry->emoji);
  return texts;
}

// A section's title in the interface's language: 0 is the recents, then the
// catalogue's groups in their order (the Unicode groups without "Component").
QString emojiSectionTitle(int section) {
  const auto& groups = imageEditorTexts().emojiGroups();
  switch (section) {
    case 0: return imageEditorTexts().stickers().recents();
    case 1: return groups.smileysEmotion();
    case 2: return groups.peopleBody();
    case 3: return groups.animalsNature();
    case 4: return groups.foodDrink();
    case 5: return groups.travelPlaces();
    case 6: return groups.activities();
    case 7: return groups.objects();
    case 8: return groups.symbols();
    case 9: return groups.flags();
  }
  // A group a newer emoji table adds keeps its Unicode name until it is translated.
  const QStringList& names = EmojiCatalogue::instance().groupNames();
  // Section 10 would read names[9]. Past the last name the title is empty, and the grid then
  // leaves out the title's row.
  return section - 1 < names.size() ? names[section - 1] : QString();
}

}  // namespace

EmojiGridView::EmojiGridView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("emojiGrid"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag layouts do not ask heightForWidth() at all.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Replaces all content. The minimum height is what makes the surrounding scroll area scroll: it
// fits the grid to its view but not below that minimum.
void EmojiGridView::setSections(std::vector<Section> sections) {
  sections_ = std::move(sections);
  updateGeometry();
  setMinimumHeight(heightForWidth(width()));
  update();
}

int EmojiGridView::cellSize() const {
  // A cell is at least 1 px, since clicks divide by it and a grid not yet laid out may have no
  // width. Once kMaxCell is reached, further width goes to the margins at the sides.
  return std::min(UiScale::instance().px(kMaxCell), std::max(1, width() / kPerRow));
}

int EmojiGridView::titleHeight() const { return UiScale::instance().px(30); }

// Rows are rounded up: with 8 to a row, 17 emoji take (17 + 7) / 8 = 3. An empty section still
// takes one row, where its empty text is painted.
int EmojiGridView::sectionHeight(const Section& section, int cell) const {
  const int rows = section.emoji.isEmpty() ? 1 : int((section.emoji.size() + kPerRow - 1) / kPerRow);
  return (section.title.isEmpty() ? 0 : titleHeight()) + rows * cell;
}

int EmojiGridView::heightForWidth(int width) const {
  // The same rule as cellSize(), but for the width asked about, which need not be the widget's
  // own.
  const int cell = std::min(UiScale::instance().px(kMaxCell), std::max(1, width / kPerRow));
  int height = 0;
  for (const Section& section : sections_) height += sectionHeight(section, cell);
  return height;
}

QSize EmojiGridView::sizeHint() const { return {kPerRow * UiScale::instance().px(40), heightForWidth(width())}; }

// The y at which a section begins, its title included: the sum of the heights before it. An index
// past the end gives the full height.
int EmojiGridView::sectionTop(int section) const {
  int top = 0;
  const int cell = cellSize();
  for (int i = 0; i < section && i < int(sections_.size()); ++i) top += sectionHeight(sections_[size_t(i)], cell);
  return top;
}

// The section must exist; the index is not checked against its emoji. With cells of 40 and 8 to a
// row, index 10 is column 2 of row 1, so its centre lies 100 right of the left margin and 60 below
// the section's title.
QPoint EmojiGridView::cellCentre(int section, int index) const {
  const int cell = cellSize();
  const Section& s = sections_[size_t(section)];
  const int left = (width() - cell * kPerRow) / 2;
  const int top = sectionTop(section) + (s.title.isEmpty() ? 0 : titleHeight());
  return {left + (index % kPerRow) * cell + cell / 2, top + (index / kPerRow) * cell + cell / 2};
}

void EmojiGridView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The content's height depends on the width alone. Setting the minimum height can itself cause a
  // resize, and the test keeps that one from doing the work again.
  if (event->oldSize().width() != width()) setMinimumHeight(heightForWidth(width()));
}

// Returns the emoji's picture from the cache, drawing it on first use. The reference points into
// the cache, so use it before the next call, which may clear it.
const QPixmap& EmojiGridView::glyph(const QString& emoji, int cell, const QFont& font) {
  // The pictures are stored by emoji alone, so those of another cell size have to go. The font
  // needs no check of its own, as paintEvent() derives its size from the cell.
  if (cell != glyphCell_) {
    glyphs_.clear();
    glyphCell_ = cell;
  }
  if (const QPixmap* kept = glyphs_.object(emoji)) return *kept;
  const qreal ratio = devicePixelRatioF();
  auto* drawn = new QPixmap(QSize(cell, cell) * ratio);
  drawn->setDevicePixelRatio(ratio);
  drawn->fill(Qt::transparent);
  QPainter painter(drawn);
  painter.setFont(font);
  // A glyph the colour font lacks falls back to a plain one, drawn light on the dark sheet.
  painter.setPen(darkSurfacePalette().onSurface);
  painter.drawText(QRect(0, 0, cell, cell), Qt::AlignCenter, emoji);
  painter.end();
  // The cache takes ownership of the picture.
  glyphs_.insert(emoji, drawn);
  return *glyphs_.object(emoji);
}

void EmojiGridView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The sheet reads left to right whatever the application's language.
  painter.setLayoutDirection(Qt::LeftToRight);
  const SurfacePalette dark = darkSurfacePalette();
  const int cell = cellSize();
  const int left = (width() - cell * kPerRow) / 2;
  // A little smaller than the cell, to leave air around the glyph: a cell of 40 gives 30 - 4 = 26
  // px. Tiny cells stop at 8, as a pixel size must stay above zero.
  const QFont emoji = emojiFont(std::max(8, cell * 3 / 4 - 4));
  QFont title = font();
  title.setBold(true);
  const QRect visible = event->rect();
  int top = 0;
  for (const Section& section : sections_) {
    // Computed for skipped sections too, because top has to move past them.
    const int height = sectionHeight(section, cell);
    // Only the sections that cross the exposed area are drawn: the whole
    // catalogue is thousands of glyphs.
    if (top + height >= visible.top() && top <= visible.bottom()) {
      int y = top;
      if (!section.title.isEmpty()) {
        painter.setFont(title);
        painter.setPen(dark.onSurface);
        painter.drawText(QRect(left + 4, y, width() - 2 * left, titleHeight()), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
                         section.title);
        y += titleHeight();
      }
      if (section.emoji.isEmpty()) {
        painter.setFont(font());
        painter.setPen(QColor(dark.onSurface.red(), dark.onSurface.green(), dark.onSurface.blue(), 150));
        painter.drawText(QRect(left, y, cell * kPerRow, cell), Qt::AlignCenter, section.emptyText);
      } else {
        for (int i = 0; i < section.emoji.size(); ++i) {
          const QRect box(left + (i % kPerRow) * cell, y + (i / kPerRow) * cell, cell, cell);
          // A group can be far taller than the view, so its rows are tested one by one as well;
          // without this one visible row would draw the whole group.
          if (box.bottom() < visible.top() || box.top() > visible.bottom()) continue;
          painter.drawPixmap(box.topLeft(), glyph(section.emoji[i], cell, emoji));
        }
      }
    }
    top += height;
  }
}

// Finds the emoji under the pointer by walking the sections just as paintEvent() lays them out. A
// release on a title, beside the columns or on an empty cell picks nothing.
void EmojiGridView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const int cell = cellSize();
  const int left = (width() - cell * kPerRow) / 2;
  int top = 0;
  for (const Section& section : sections_) {
    const int height = sectionHeight(section, cell);
    if (at.y() >= top && at.y() < top + height) {
      // Counted from the first row of cells; negative on the title.
      const int y = at.y() - top - (section.title.isEmpty() ? 0 : titleHeight());
      const int column = (at.x() - left) / cell;
      // The left margin needs its own test: integer division rounds towards zero, so a point 5 px
      // left of the grid would otherwise count as column 0.
      if (y < 0 || at.x() < left || column >= kPerRow) return;
      // With cells of 40 and 8 to a row, a point 90 right and 50 down is column 2 of row 1, which
      // is index 10.
      const int index = (y / cell) * kPerRow + column;
      // The last row may be partly filled, and an empty section has a row without any emoji.
      if (index < section.emoji.size()) emit picked(section.emoji[index]);
      return;
    }
    top += height;
  }
}

StickerPage::StickerPage(QWidget* context) : ModalOverlay(context, true) {
  setObjectName(QStringLiteral("stickerPage"));
  // A sticker picked goes onto the picture at once; its search is no draft.
  holdsNoDraft();
  setPlacement(Placement::bottom);
  setPaintsCardSurface(false);
  setLayoutDirection(Qt::LeftToRight);
  const SurfacePalette dark = darkSurfacePalette();
  const UiScale& scale = UiScale::instance();
  // The sheet draws its own dark surface, not the overlay's card.
  auto* surface = new QWidget(card());
  surface->setObjectName(QStringLiteral("stickerPageCard"));
  surface->setAttribute(Qt::WA_StyledBackground);
  auto* cardColumn = new QVBoxLayout(card());
  cardColumn->setContentsMargins(0, 0, 0, 0);
  cardColumn->addWidget(surface);
  // The two names fill %1 and %2 in one call, then each arg() takes the lowest number left: 16 the
  // corner radius, 6 and 10 the paddings, and last the translucent white behind the checked tab
  // and the search field. A new placeholder has to keep this order.
  surface->setStyleSheet(
      QStringLiteral("QWidget#stickerPageCard { background: %1; border-top-left-radius: %3px;"
                     "  border-top-right-radius: %3px; }"
                     "QWidget#stickerPageCard QPushButton { color: %2; background: transparent; border: none;"
                     "  padding: %4px %5px; border-radius: %4px; min-width: 0; min-height: 0; }"
                     "QWidget#stickerPageCard QPushButton:checked { background: %6; }"
                     "QWidget#stickerPageCard QLineEdit { color: %2; background: %6; border: none;"
                     "  padding: %4px; border-radius: %4px; }"
                     "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }")
          .arg(dark.surface.name(), dark.onSurface.name())
          .arg(scale.px(16))
          .arg(scale.px(6))
          .arg(scale.px(10))
          .arg(QColor(255, 255, 255, 40).name(QColor::HexArgb)));
  // Three fifths of the context's height, but not under 360: a context of 800 gives 480, one of
  // 500 gives 360 instead of 300. Without a context the 360 stand alone.
  card()->setMinimumHeight(std::max(scale.px(360), context ? context->height() * 3 / 5 : 0));

  auto* column = new QVBoxLayout(surface);
  column->setContentsMargins(scale.margins(12, 8, 12, 8));
  auto* tabRow = new QHBoxLayout;
  // A button group is exclusive by default, so checking one tab unchecks the other.
  auto* tabGroup = new QButtonGroup(surface);
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton;
    bindTexts(button, [button, i] {
      const auto& texts = imageEditorTexts().stickers();
      button->setText(i == 0 ? texts.emojiTab() : texts.stickersTab());
    });
    button->setObjectName(QStringLiteral("stickerPageTab%1").arg(i));
    button->setCheckable(true);
    button->setChecked(i == 0);
    tabGroup->addButton(button);
    connect(button, &QPushButton::clicked, this, [this, i] { showTab(i); });
    tabButtons_.append(button);
    tabRow->addWidget(button);
  }
  tabRow->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("✕"));
  close->setObjectName(QStringLiteral("stickerPageClose"));
  connect(close, &QPushButton::clicked, this, &ModalOverlay::dismiss);
  tabRow->addWidget(close);
  column->addLayout(tabRow);

  tabs_ = new QStackedWidget;
  column->addWidget(tabs_, 1);

  auto* emojiTab = new QWidget;
  auto* emojiColumn = new QVBoxLayout(emojiTab);
  emojiColumn->setContentsMargins(0, 0, 0, 0);
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("emojiSearch"));
  bindTexts(search_, [this] { search_->setPlaceholderText(imageEditorTexts().stickers().search()); });
  search_->setClearButtonEnabled(true);
  // Left like the section headings: the sheet reads left to right in every
  // language, and an Arabic hint would otherwise take the right.
  search_->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  emojiColumn->addWidget(search_);
  emojiScroll_ = new QScrollArea;
  emojiScroll_->setFrameShape(QFrame::NoFrame);
  emojiScroll_->setWidgetResizable(true);
  emojiScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_ = new EmojiGridView;
  emojiScroll_->setWidget(grid_);
  emojiColumn->addWidget(emojiScroll_, 1);
  categoryBar_ = new QWidget;
  auto* categories = new QHBoxLayout(categoryBar_);
  categories->setContentsMargins(0, 0, 0, 0);
  categories->setSpacing(0);
  const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
  // The recents, then each group, shown by its first emoji.
  for (int section = 0; section <= catalogue.groupNames().size(); ++section) {
    QString face = QStringLiteral("🕘");
    if (section > 0) {
      // The button's number is one ahead of the group's because the recents come first. An empty
      // group still gets a button, without a face, so that the numbers keep matching the sections.
      const auto entries = catalogue.group(section - 1);
      face = entries.empty() ? QString() : entries.front()->emoji;
    }
    auto* button = new QPushButton(face);
    button->setObjectName(QStringLiteral("emojiCategory%1").arg(section));
    bindTexts(button, [button, section] { button->setToolTip(emojiSectionTitle(section)); });
    button->setFont(emojiFont(scale.px(18)));
    connect(button, &QPushButton::clicked, this, [this, section] { jumpToCategory(section); });
    categories->addWidget(button);
  }
  emojiColumn->addWidget(categoryBar_);
  tabs_->addWidget(emojiTab);

  stickerSheet_ = new QScrollArea;
  stickerSheet_->setObjectName(QStringLiteral("stickerSheet"));
  stickerSheet_->setFrameShape(QFrame::NoFrame);
  stickerSheet_->setWidgetResizable(true);
  tabs_->addWidget(stickerSheet_);

  // Comes after the widgets are built: refill() uses the grid, its scroll area and the category
  // bar.
  connect(search_, &QLineEdit::textChanged, this, &StickerPage::refill);
  connect(grid_, &EmojiGridView::picked, this, [this](const QString& emoji) {
    // Noted before the sheet is dismissed. The grid is not refilled here; the recents are read
    // again at the next refill().
    EmojiRecents::shared().use(emoji);
    EditorLayer layer;
    layer.kind = LayerKind::emoji;
    layer.text.text = emoji;
    choose(std::move(layer));
  });
  // The section titles and empty texts are painted from the sections.
  bindTexts(this, [this] { refill(); });
  search_->setFocus();
}

// Lets the caller fill the second tab. The content gets a callback into choose(), so a sticker
// closes the sheet just as an emoji does. The scroll area owns the widget it is given and deletes
// the one it replaces; a null result leaves the sheet as it was.
void StickerPage::setStickerTab(const StickerTabFactory& factory) {
  QWidget* content = factory([this](EditorLayer layer) { choose(std::move(layer)); }, stickerSheet_);
  if (content) stickerSheet_->setWidget(content);
}

void StickerPage::showTab(int index) {
  tabs_->setCurrentIndex(index);
  // For calls that do not come from a click on the tab. setChecked() does not emit clicked, so
  // this does not call itself again. The index must be 0 or 1.
  tabButtons_[index]->setChecked(true);
}

// Rebuilds the grid from the search text and the current language. Text made of spaces counts as
// no search.
void StickerPage::refill() {
  const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
  const QString query = search_->text().trimmed();
  std::vector<EmojiGridView::Section> sections;
  if (!query.isEmpty()) {
    // A search gives one section without a title, so the results start at the very top.
    sections.push_back({{}, emojiPickerTexts(catalogue.search(query)), imageEditorTexts().stickers().noEmojiFound()});
  } else {
    // Recents first, then the groups: section n is group n - 1. The category buttons and
    // emojiSectionTitle() count the same way, so the three must stay in step.
    sections.push_back({emojiSectionTitle(0), EmojiRecents::shared().list(), imageEditorTexts().stickers().noRecents()});
    for (int group = 0; group < catalogue.groupNames().size(); ++group)
      sections.push_back({emojiSectionTitle(group + 1), emojiPickerTexts(catalogue.group(group)), {}});
  }
  grid_->setSections(std::move(sections));
  // The buttons stand for sections that a search result does not have.
  categoryBar_->setVisible(query.isEmpty());
  // Different content starts at its top; the old position would point somewhere arbitrary in it.
  emojiScroll_->verticalScrollBar()->setValue(0);
}

void StickerPage::jumpToCategory(int section) {
  // Tested without trimming, since the bar stays visible while the field holds nothing but spaces.
  // Clearing runs refill() at once through textChanged, which brings the sections back and scrolls
  // to 0, so it has to come before the jump.
  if (!search_->text().isEmpty()) search_->clear();
  emojiScroll_->verticalScrollBar()->setValue(grid_->sectionTop(section));
}

// The one way out for a pick from either tab. The test at its start keeps a second tap on a sheet
// already closed from emitting chosen again.
void StickerPage::choose(EditorLayer layer) {
  if (isClosed()) return;
  emit chosen(std::move(layer));
  dismiss();
}

}  // namespace ravureda

#include "moc_emoji_picker_page.cpp"
