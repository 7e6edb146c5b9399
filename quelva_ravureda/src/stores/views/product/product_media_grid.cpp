/*
 * Lays out an add button followed by one tile per picture, and reports what the user asks for
 * through signals. It does not change the list itself: the new order or content appears when
 * setMedia() is called with it, which rebuilds the cells. Two numberings meet here: cells_ counts
 * the add button as 0, so picture 0 is cell 1. The tile buttons and menu report picture numbers,
 * while a drag works in cell numbers and moveRequested carries those. A drag runs from
 * eventFilter() through gesture_ to startDrag(), followPointer() and finishDrag(), with one
 * floating label as its image.
 */
#include "quelva_ravureda/src/stores/views/product/product_media_grid.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace ravureda {
namespace {

// Read anew at each call, so a picture that fails after a language switch gets its text in the new
// language.
const Translations& productMediaGridTexts() { return LocaleSettings::instance().currentTranslations(); }

// The dragged tile is drawn this much larger.
constexpr double kProductMediaDragScale = 1.05;

}  // namespace

ProductMediaGrid::ProductMediaGrid(QWidget* parent)
    : QWidget(parent),
      grid_(new QGridLayout(this)),
      gesture_(this, this,
               {[this] { startDrag(); }, [this](const QPoint& global) { followPointer(global); },
                [this](int from, const QPoint& global) { finishDrag(from, global); },
                // Pictures drag at once unless the window's shorter side is
                // below 600, where a long press starts the drag.
                [this] { return std::min(logicalWindowWidthOf(this), logicalWindowHeightOf(this)) >= 600; }}) {
  setObjectName(QStringLiteral("productMediaGrid"));
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(kSpacing);
  // The cells carry their texts and colours: built again after a switch.
  const auto rebuild = [this] {
    // No cells means that setMedia() has not run yet, so there is nothing to draw again.
    if (cells_.isEmpty()) return;
    const QStringList media = shown_;
    const int columns = columns_;
    // setMedia() returns early for the pictures and columns it already shows. The saved count is
    // at least 1, so 0 here differs from it and the cells are rebuilt.
    columns_ = 0;
    setMedia(media, columns);
  };
  onLanguageChange(this, rebuild);
  onThemeChanged(this, rebuild);
}

void ProductMediaGrid::setGeneratesWithAi(bool on) {
  if (on == generatesWithAi_) return;
  generatesWithAi_ = on;
  // Starts at 1 because the add cell has no such button. Tiles made later read the flag in
  // makeTile().
  for (int i = 1; i < cells_.size(); ++i)
    if (auto* ai = cells_[i]->findChild<QWidget*>(QStringLiteral("mediaTileAi"))) ai->setEnabled(on);
}

void ProductMediaGrid::setMedia(const QStringList& media, int columns) {
  // The test on cells_ lets a first call with no pictures through, as the add cell still has to be
  // made.
  if (media == shown_ && columns == columns_ && !cells_.isEmpty()) return;
  // A press or drag under way refers to a cell number that is about to change its meaning.
  gesture_.reset();
  if (ghost_ != nullptr) ghost_->hide();
  shown_ = media;
  columns_ = std::max(1, columns);
  for (QWidget* cell : cells_) {
    grid_->removeWidget(cell);
    cell->hide();
    // The call may come from a slot of one of these cells' own buttons, so the cell must outlive
    // the current event. It is hidden first because it stays a child of the grid until then.
    cell->deleteLater();
  }
  cells_.clear();
  // The stretch after the last column of the earlier layout goes.
  const int earlierColumns = grid_->columnCount();
  // A grid layout keeps its columns once made: going from 4 to 6 columns, the stretch left on
  // column 4 would widen a column that now holds tiles.
  for (int column = 0; column < earlierColumns; ++column) grid_->setColumnStretch(column, 0);
  cells_.append(makeAddCell());
  for (int index = 0; index < media.size(); ++index) cells_.append(makeTile(index, media[index]));
  // Cells fill row by row: with 3 columns, cell 4 (picture 3) goes to row 1, column 1. addWidget()
  // also makes the grid the parent of these cells, which were created without one.
  for (int cell = 0; cell < cells_.size(); ++cell) grid_->addWidget(cells_[cell], cell / columns_, cell % columns_);
  // The empty column after the last one takes the spare width, which keeps the tiles together at
  // the start side.
  grid_->setColumnStretch(columns_, 1);
}

namespace {

// The label under the add cell's icon, broken between words onto as many
// lines as the tile's width needs: a tool button does not wrap its text.
QString productMediaAddLabel(const QString& text, const QFontMetrics& metrics, int width) {
  // Each word joins the current line if the line with it still fits. A word wider than `width`
  // gets a line of its own and is not broken, and repeated spaces count as one.
  QStringList lines;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= width)
      lines.last() += u' ' + word;
    else
      lines.append(word);
  }
  return lines.join(u'\n');
}

}  // namespace

QWidget* ProductMediaGrid::makeAddCell() {
  const Theme& theme = currentTheme();
  auto* add = new QToolButton;
  add->setObjectName(QStringLiteral("media-add"));
  // Inside the dashed border and the button's own margins.
  add->setText(productMediaAddLabel(productMediaGridTexts().app().products().fields().media().addMedia(),
                                    add->fontMetrics(), kTile - 16));
  add->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  add->setIcon(lineIcon(LineIcon::add, theme.colorScheme.primary, 28));
  add->setIconSize(QSize(28, 28));
  add->setFixedSize(kTile, kTile);
  add->setStyleSheet(QStringLiteral("QToolButton { border: 1.5px dashed %1; border-radius: 12px; color: %2; }")
                         .arg(cssColor(withOpacity(theme.colorScheme.outline, 60)), cssColor(theme.colorScheme.primary)));
  connect(add, &QToolButton::clicked, this, &ProductMediaGrid::addRequested);
  return add;
}

// `index` is the picture's place in the list and is captured by the tile's buttons when they are
// made, so a tile is valid only for the order it was built with.
QWidget* ProductMediaGrid::makeTile(int index, const QString& url) {
  const Theme& theme = currentTheme();
  const auto& texts = productMediaGridTexts();
  auto* tile = new QFrame;
  tile->setObjectName(QStringLiteral("media-%1-%2").arg(index).arg(url));
  tile->setFixedSize(kTile, kTile);
  tile->setCursor(Qt::OpenHandCursor);
  // QLabel is a QFrame too, so this rule also gives the picture label its background and round
  // corners.
  tile->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 12px; }")
                          .arg(cssColor(theme.colorScheme.surfaceContainerHighest)));
  auto* picture = new QLabel(tile);
  picture->setObjectName(QStringLiteral("mediaTilePicture"));
  picture->setGeometry(0, 0, kTile, kTile);
  picture->setAlignment(Qt::AlignCenter);
  picture->setTextFormat(Qt::PlainText);
  // A spinner while the picture loads; "No media" only once it failed.
  auto* loading = new ProgressSpinner(24, tile);
  loading->setObjectName(QStringLiteral("mediaTileLoading"));
  loading->setGeometry((kTile - 24) / 2, (kTile - 24) / 2, 24, 24);
  // The picture may arrive after setMedia() has dropped the tile. These pointers turn null when
  // the widgets are deleted, so the callback can tell.
  const QPointer<QLabel> shown(picture);
  const QPointer<ProgressSpinner> spinner(loading);
  QCoro::connect(NetworkImageCache::instance().load(QUrl(url)), picture, [shown, spinner](const QImage& image) {
    if (spinner) delete spinner.data();
    if (!shown) return;
    if (image.isNull()) {
      shown->setText(productMediaGridTexts().app().products().fields().media().noMedia());
      return;
    }
    // The picture is scaled to cover the tile and the centred label cuts off the rest: one twice
    // as wide as high becomes 2 * kTile by kTile and loses a quarter at each side.
    shown->setPixmap(
        QPixmap::fromImage(image.scaled(kTile, kTile, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
  });
  // Qt does not mirror geometry set by hand, so the sides are chosen here. In a right-to-left
  // language the 32 wide menu button starts at kTile - 36, which leaves 4 to the edge.
  const bool rtl = isRightToLeft();
  auto* more = new QToolButton(tile);
  more->setObjectName(QStringLiteral("mediaTileMore"));
  // At the tile's start corner.
  more->setGeometry(rtl ? kTile - 36 : 4, 4, 32, 32);
  more->setIcon(lineIcon(LineIcon::moreVertical, theme.colorScheme.onSurface, 18));
  more->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }")
                          .arg(cssColor(withOpacity(theme.colorScheme.surface, 90))));
  connect(more, &QToolButton::clicked, this, [this, more, index, url] { showTileMenu(more, index, url); });
  // At the bottom end corner: the menu's "Generate with AI" at one tap.
  auto* ai = new QToolButton;
  // setGeneratesWithAi() finds the button by this name.
  ai->setObjectName(QStringLiteral("mediaTileAi"));
  ai->setIcon(lineIcon(LineIcon::sparkle, theme.colorScheme.primary, 18));
  ai->setIconSize(QSize(18, 18));
  ai->setToolTip(texts.imagePromptWizard().generateWithAi());
  ai->setAutoRaise(true);
  ai->setEnabled(generatesWithAi_);
  connect(ai, &QToolButton::clicked, this, [this, index] { emit generateRequested(index); });
  auto* mask = new NiceMask(ai, tile);
  const QSize size = mask->sizeHint();
  mask->setGeometry(rtl ? 4 : kTile - 4 - size.width(), kTile - 4 - size.height(), size.width(), size.height());
  // The picture label passes mouse presses on to the tile, where this filter sees them; the
  // buttons keep the clicks made on them.
  tile->installEventFilter(this);
  return tile;
}

void ProductMediaGrid::showTileMenu(QWidget* anchor, int index, const QString& url) {
  const auto& texts = productMediaGridTexts();
  const auto& media = texts.app().products().fields().media();
  // One menu is open at a time. WA_DeleteOnClose below makes closing a menu delete it as well.
  if (menu_) menu_->close();
  // As a child of the tile's button, the menu goes with the tile when the cells are rebuilt.
  auto* menu = new QMenu(anchor);
  menu->setObjectName(QStringLiteral("mediaTileMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto entry = [menu](const QString& text, const char* name) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  connect(entry(texts.app().general().delete_(), "mediaTileDelete"), &QAction::triggered, this,
          [this, index] { emit deleteRequested(index); });
  connect(entry(media.setMainImage(), "mediaTileSetMain"), &QAction::triggered, this,
          [this, index, url] { emit setMainRequested(index, url); });
  connect(entry(media.update(), "mediaTileUpdate"), &QAction::triggered, this,
          [this, index, url] { emit updateRequested(index, url); });
  QAction* generate = entry(texts.imagePromptWizard().generateWithAi(), "mediaTileGenerate");
  generate->setEnabled(generatesWithAi_);
  connect(generate, &QAction::triggered, this, [this, index] { emit generateRequested(index); });
  menu_ = menu;
  // popup() returns at once, so the choice arrives later through the connections above.
  menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

bool ProductMediaGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* tile = qobject_cast<QWidget*>(watched);
  // A tile that setMedia() has dropped but that is not yet deleted is no longer in cells_: it
  // gives -1 and its events pass through untouched.
  const int index = tile ? int(cells_.indexOf(tile)) : -1;
  // The add cell is a plain button and never a drag.
  if (index >= 1 && gesture_.handle(index, tile, event)) return true;
  return QWidget::eventFilter(watched, event);
}

void ProductMediaGrid::startDrag() {
  const int pressed = gesture_.pressed();
  if (pressed < 1 || pressed >= cells_.size()) return;
  QWidget* tile = cells_[pressed];
  // The floating label is made at the first drag and reused. It lies outside the layout, so it can
  // be moved freely, and it lets mouse events through to what is below.
  if (ghost_ == nullptr) {
    ghost_ = new QLabel(this);
    ghost_->setObjectName(QStringLiteral("mediaDragPicture"));
    ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* opacity = new QGraphicsOpacityEffect(ghost_);
    opacity->setOpacity(0.9);
    ghost_->setGraphicsEffect(opacity);
  }
  const QSize larger = (QSizeF(tile->size()) * kProductMediaDragScale).toSize();
  ghost_->setPixmap(tile->grab().scaled(larger, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  ghost_->resize(larger);
  ghost_->show();
  // Cells built since the label was made are stacked above it.
  ghost_->raise();
  // Places the picture at the press point, without waiting for the next move.
  followPointer(gesture_.pressAt());
}

void ProductMediaGrid::followPointer(const QPoint& global) {
  if (ghost_ == nullptr) return;
  const QPoint local = mapFromGlobal(global);
  // The offset grows with the picture, so the point that was grabbed stays under the pointer:
  // pressed 40 from the edge, it is 42 from the edge of the larger picture.
  const QPoint offset = (QPointF(gesture_.pressOffset()) * kProductMediaDragScale).toPoint();
  ghost_->move(local - offset);
}

void ProductMediaGrid::finishDrag(int from, const QPoint& global) {
  const int to = dropCellAt(global);
  if (ghost_ != nullptr) ghost_->hide();
  // A drop nearest to the tile's own place changes nothing and is not reported.
  if (from < 1 || to == from) return;
  emit moveRequested(from, to);
}

// Gives the tile whose centre is nearest, so a drop between tiles, on the add cell or outside the
// grid still finds a place. On a tie the earlier cell wins; with no tiles the result is -1.
int ProductMediaGrid::dropCellAt(const QPoint& global) const {
  const QPoint at = mapFromGlobal(global);
  int nearest = -1;
  qint64 best = std::numeric_limits<qint64>::max();
  for (int cell = 1; cell < cells_.size(); ++cell) {
    const QPoint delta = cells_[cell]->geometry().center() - at;
    // Squares compare like the distances themselves, so no root is needed. They are taken in 64
    // bits, as a delta of 50000 already gives 2500000000, too much for a 32-bit int.
    const qint64 distance = qint64(delta.x()) * delta.x() + qint64(delta.y()) * delta.y();
    if (distance < best) {
      best = distance;
      nearest = cell;
    }
  }
  return nearest;
}

}  // namespace ravureda

#include "moc_product_media_grid.cpp"
