/*
 * Shows a shop's products as painted tiles in an icon-mode list view and turns presses on them
 * into choices in the provider. setTiles() fills the model, layTiles() works out columns and tile
 * size from the view's width, and the delegate paints with that size. Whether a tile is chosen or
 * imported is not kept in the model: the delegate asks the provider on each paint, so the
 * provider's changed signal needs just a repaint. The same signal runs followRun(), which makes
 * one animated logo when a run starts and drops it when the run ends.
 */
#include "quelva_ravureda/src/tools/import/views/import_product_grid.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include <QBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

namespace ravureda {

// Paints a tile from back to front: shadow, ground, picture, shade, button, texts, then badge and
// progress cover. The texts are placed from the bottom edge upwards, so a missing line moves the
// ones above it down.
class ImportTileDelegate final : public RecordCardDelegate<ImportTile> {
 public:
  ImportTileDelegate(ProductImportProvider& provider, PosPictures& pictures, QObject* parent)
      : RecordCardDelegate<ImportTile>(Metrics{0, 0, 0}, parent), provider_(provider), pictures_(pictures) {}

  void setBadges(bool badges) { badges_ = badges; }
  // The logo whose frame the covers of products still to come show; none
  // outside a run.
  void setCoverLogo(const QuelvaAnimatedLogo* logo) { coverLogo_ = logo; }

  // layTiles() comes here on every resize, so an unchanged size returns early; without that, each
  // resize would make the view lay out all its items again. The empty index in the signal stands
  // for the whole grid, as all tiles share one size.
  void setTileSize(QSize size, int gap, bool narrow) {
    if (size == tileSize_ && gap == gap_ && narrow == narrow_) return;
    tileSize_ = size;
    gap_ = gap;
    narrow_ = narrow;
    emit sizeHintChanged({});
  }
  // The size includes the gap around the tile, which paintRecord() takes off again.
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return tileSize_; }
  [[nodiscard]] int gap() const { return gap_; }

 protected:
  // Empty because paintRecord() draws the ground itself, in a rounded shape set in by the gap.
  void paintSurface(QPainter*, const RecordCardPaint&) const override {}

  void paintRecord(QPainter* painter, const RecordCardPaint& card, const ImportTile& tile) const override {
    const Theme& theme = currentTheme();
    const ColorScheme& colors = theme.colorScheme;
    const bool chosen = provider_.isSelected(tile.id);
    // Half the gap is left free on each side, so two neighbours make up a whole one: with a gap of
    // 16, 8 from each.
    const QRect box = card.card.adjusted(gap_ / 2, gap_ / 2, -gap_ / 2, -gap_ / 2);
    const int radius = card.px(16);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box), radius, radius);
    if (chosen) {
      // Raised: a soft shadow under the tinted tile.
      QPainterPath shadow;
      shadow.addRoundedRect(QRectF(box).translated(0, card.px(3)), radius, radius);
      painter->fillPath(shadow, withOpacity(theme.roles.shadow, 25));
    }
    painter->fillPath(shape, chosen ? colors.primaryContainer : theme.cardColor);
    // Picture, placeholder and shade are filled as plain rectangles; the clip rounds their
    // corners. The restore further down ends it before the badge and the progress cover are
    // painted.
    painter->save();
    painter->setClipPath(shape);
    // A null picture is not an error here: the placeholder below stands in, and the grid repaints
    // once PosPictures reports an arrival.
    const QImage photo = pictures_.picture(tile.pictureUrl.isEmpty() ? std::nullopt : std::optional(tile.pictureUrl));
    if (!photo.isNull()) {
      paintCover(painter, photo, box);
    } else if (!tile.pictureUrl.isEmpty() || badges_) {
      // Loading, or a picture that cannot be loaded; the shops of the badge
      // tiles show the symbol for a product without a picture too.
      painter->fillRect(box, theme.pictures.placeholder);
      // A quarter of the shorter side, centred at 30% of the height, where the shade from below
      // has faded out or nearly so.
      const int side = std::min(box.width(), box.height()) / 4;
      paintLineIcon(*painter, QRectF(box.center().x() - side / 2.0, box.top() + box.height() * 0.3 - side / 2.0, side, side),
                    LineIcon::brokenImage, theme.pictures.onPlaceholder);
    }
    const int pad = card.px(narrow_ ? 8 : 12);
    const QRect inner = box.adjusted(pad, pad, -pad, -pad);
    QFont font = card.font;
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    int bottom = inner.bottom();
    // Price row at the bottom: the prices and, at its end, the toggle button.
    const int button = card.px(36);
    // QRect's right() and bottom() are the last pixels inside, hence the + 1 to keep the full
    // button width within the padding.
    const QRect buttonBox(inner.right() - button + 1, bottom - button + 1, button, button);
    // Decides both how far the shade reaches and whether the subtitle is drawn, so the two cannot
    // disagree.
    const bool subtitled = !narrow_ && !tile.subtitle.isEmpty();

    // The white shade that rises from the bottom, under the texts: nearly
    // opaque up to the name's top, so that no picture shows through them.
    const double shadeTop = box.top() + box.height() * 0.35;
    // Works out in advance where the name will start, with the same steps that move `bottom` while
    // the texts are drawn below. A change to the spacing there has to be made here too, or the
    // name leaves the firm part of the shade.
    int textsTop = bottom - (tile.struckPrice ? line : 0);
    textsTop = (badges_ ? textsTop - line : std::min(textsTop - line, buttonBox.top())) - card.px(4);
    textsTop -= (subtitled ? 2 * line + card.px(2) : 0) + 2 * line;
    // The share of the shade, counted from the bottom, that stays nearly opaque. For a box 320
    // high from 0, with lines of 16, a button and a subtitle, textsTop is 202 and shadeTop 112,
    // which gives (319 - 202) / (319 - 112), about 0.57. Without the subtitle it would be 0.40 and
    // is raised to 0.55.
    const double firm = std::clamp((box.bottom() - textsTop) / std::max(1.0, box.bottom() - shadeTop), 0.55, 0.9);
    // The gradient runs upwards: position 0 is the bottom edge and position 1 is shadeTop.
    QLinearGradient shade(box.bottomLeft(), QPointF(box.left(), shadeTop));
    QColor base = chosen ? colors.primaryContainer : theme.cardColor;
    shade.setColorAt(0, base);
    shade.setColorAt(firm, withOpacity(base, 92));
    shade.setColorAt(1, withOpacity(base, 0));
    painter->fillRect(box, shade);
    // Texts read on the shade over the brightest (or darkest) picture: a
    // chosen tile's ground is tinted.
    const QColor ground = laidOver(withOpacity(base, 92), theme.brightness == Brightness::dark ? Qt::white : Qt::black);
    // Both text colours are adjusted against the worst ground the shade can leave, not against the
    // picture that is really there.
    const QColor muted = theme.readable(theme.roles.mutedText, ground);
    const QColor ink = theme.readable(colors.onSurface, ground);
    // All boxes are worked out for left to right and mirrored just before drawing, so the sums
    // above need no second version.
    const QRect visualButton = card.rightToLeft() ? mirrored(buttonBox, box) : buttonBox;
    painter->setRenderHint(QPainter::Antialiasing);
    if (badges_) {
      // No button: the badge at the top shows the state.
    } else if (chosen) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(colors.primary);
      painter->drawEllipse(visualButton);
      paintLineIcon(*painter, QRectF(visualButton).adjusted(button * 0.25, button * 0.25, -button * 0.25, -button * 0.25),
                    LineIcon::trash, colors.onPrimary);
    } else {
      painter->setPen(QPen(colors.outline, 1));
      painter->setBrush(theme.cardColor);
      painter->drawEllipse(QRectF(visualButton).adjusted(0.5, 0.5, -0.5, -0.5));
      paintLineIcon(*painter, QRectF(visualButton).adjusted(button * 0.25, button * 0.25, -button * 0.25, -button * 0.25),
                    LineIcon::plus, colors.primary);
    }
    // Beside a button the price gives up the button's width and a space of 8; with badges there is
    // no button and it gets the whole line.
    const int priceWidth = badges_ ? inner.width() : inner.width() - button - card.px(8);
    // The struck price takes the lowest line and the current price the one above it; without a
    // struck price the current one moves down to the bottom.
    if (tile.struckPrice) {
      QFont struck = font;
      struck.setStrikeOut(true);
      painter->setFont(struck);
      painter->setPen(muted);
      paintPrice(painter, placed(card, box, QRect(inner.left(), bottom - line + 1, priceWidth, line)), *tile.struckPrice);
      bottom -= line;
    }
    QFont bold = font;
    bold.setBold(true);
    painter->setFont(bold);
    // The price in the primary colour; on a chosen tile's tint, taken just
    // far enough to read there.
    painter->setPen(chosen ? theme.readable(colors.primary, ground) : colors.primary);
    paintPrice(painter, placed(card, box, QRect(inner.left(), bottom - line + 1, priceWidth, line)), tile.price);
    // The next text starts above the price or the button, whichever reaches higher. With an inner
    // bottom of 307, one price line of 16 ends at 291 but the button's top is 272, so the texts
    // continue from 268.
    bottom = (badges_ ? bottom - line : std::min(bottom - line, buttonBox.top())) - card.px(4);
    painter->setFont(font);
    if (subtitled) {
      painter->setPen(muted);
      const QRect sub(inner.left(), bottom - 2 * line + 1, inner.width(), 2 * line);
      drawTwoLines(painter, placed(card, box, sub), tile.subtitle, /*bottomWhenOneLine=*/true);
      bottom -= 2 * line + card.px(2);
    }
    QFont title = font;
    title.setWeight(QFont::DemiBold);
    painter->setFont(title);
    painter->setPen(ink);
    drawTwoLines(painter, placed(card, box, QRect(inner.left(), bottom - 2 * line + 1, inner.width(), 2 * line)),
                 tile.name, /*bottomWhenOneLine=*/true);
    painter->restore();

    // Imported wins over chosen: a tile that is both gets the "imported" badge.
    const bool imported = provider_.isImported(tile.id);
    if (badges_ && (imported || chosen)) paintBadge(painter, card, box, imported);
    // Just the chosen tiles are covered during a run, as they are the ones being imported; those
    // already done show a check instead of the logo.
    if (provider_.isImporting() && chosen) paintProgressCover(painter, card, box, shape, provider_.isImported(tile.id));
  }

 private:
  // Swaps the distances to the left and right edges of `within` and keeps the size. In a box from
  // 0 to 299, a button from 252 to 287 moves to 0 + 299 - 287 = 12.
  static QRect mirrored(const QRect& rect, const QRect& within) {
    return QRect(within.left() + within.right() - rect.right(), rect.top(), rect.width(), rect.height());
  }
  static QRect placed(const RecordCardPaint& card, const QRect& box, const QRect& logical) {
    return card.rightToLeft() ? mirrored(logical, box) : logical;
  }

  // An amount and its currency sign read in the page's direction (the
  // amount first in English, as in Arabic), not in the sign's own.
  static void paintPrice(QPainter* painter, const QRect& box, const QString& price) {
    // A price too long for its box ends in dots rather than running under the button.
    const QString shown = QFontMetrics(painter->font()).elidedText(price, Qt::ElideRight, box.width());
    painter->drawText(box, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }

  // Fills the box with the picture, cropped evenly at its sides or at top and bottom. A 600x400
  // photo in a 300x320 box is scaled to 480x320, and the middle 300 pixels are drawn from x = 90.
  void paintCover(QPainter* painter, const QImage& photo, const QRect& box) const {
    // The key holds the picture's identity and the box size, so a resized tile gets a freshly
    // scaled picture and not one stretched from the old size.
    const QString key = QStringLiteral("%1/%2x%3").arg(photo.cacheKey()).arg(box.width()).arg(box.height());
    auto found = scaled_.find(key);
    if (found == scaled_.end()) {
      // Old sizes pile up while a window is being resized, so the cache is emptied whole once it
      // has grown past 256 entries; what is on view is scaled again at the next paint.
      if (scaled_.size() > 256) scaled_.clear();
      found = scaled_.insert(key, photo.scaled(box.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }
    const QImage& filled = *found;
    const QRect source((filled.width() - box.width()) / 2, (filled.height() - box.height()) / 2, box.width(),
                       box.height());
    painter->drawImage(box, filled, source);
  }

  // At the tile's top right corner: a check and "imported" on green, or a
  // cart and "selected" on the primary colour.
  void paintBadge(QPainter* painter, const RecordCardPaint& card, const QRect& box, bool imported) const {
    const Theme& theme = currentTheme();
    const auto& texts = LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts();
    const QString label = imported ? texts.imported() : texts.selected();
    QFont font = card.font;
    // A pixel size must be above zero for QFont, hence the floor of 1 at very small scales.
    font.setPixelSize(std::max(1, card.px(12)));
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int icon = card.px(14);
    const int padX = card.px(8);
    const int height = std::max(metrics.height(), icon) + card.px(8);
    // Padding, icon, a space of 4, text and padding: the text boxes further down subtract the same
    // parts, so they have to change together.
    const int width = padX + icon + card.px(4) + metrics.horizontalAdvance(label) + padX;
    const int inset = card.px(8);
    const QRect badge(box.right() - inset - width + 1, box.top() + inset, width, height);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(imported ? theme.roles.success : theme.colorScheme.primary);
    painter->drawRoundedRect(QRectF(badge), height / 2.0, height / 2.0);
    const bool rtl = card.rightToLeft();
    const int iconLeft = rtl ? badge.right() - padX - icon + 1 : badge.left() + padX;
    paintLineIcon(*painter, QRectF(iconLeft, badge.center().y() - icon / 2.0 + 0.5, icon, icon),
                  imported ? LineIcon::check : LineIcon::shoppingBag, Qt::white);
    painter->setFont(font);
    painter->setPen(Qt::white);
    const QRect text = rtl ? QRect(badge.left() + padX, badge.top(), width - 2 * padX - icon - card.px(4), height)
                           : QRect(iconLeft + icon + card.px(4), badge.top(), width - 2 * padX - icon - card.px(4), height);
    painter->drawText(text, Qt::AlignCenter, label);
    painter->restore();
  }

  // The tinted cover over a chosen tile during a run, with a symbol above the middle and a word
  // below it. It is painted after the clip has been lifted, so it fills the tile's rounded shape
  // itself.
  void paintProgressCover(QPainter* painter, const RecordCardPaint& card, const QRect& box, const QPainterPath& shape,
                          bool imported) const {
    const ColorScheme& colors = currentTheme().colorScheme;
    const auto& texts = LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts();
    painter->fillPath(shape, withOpacity(colors.primary, 80));
    const int side = card.px(40);
    const QRectF icon(box.center().x() - side / 2.0, box.center().y() - side, side, side);
    // The download icon stands in when there is no logo yet, as when the grid is made in the
    // middle of a run and the provider has not signalled since.
    if (!imported && coverLogo_) {
      // The shared logo's box starts at its own corner, so it is moved to this tile's icon square;
      // every cover thus shows the same frame.
      const QRectF logo = coverLogo_->logoBox().translated(icon.topLeft());
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      coverLogo_->trackLogo().paint(*painter, logo);
      coverLogo_->movingLogo().paint(*painter, logo);
      painter->restore();
    } else {
      paintLineIcon(*painter, icon, imported ? LineIcon::checkCircleOutline : LineIcon::download, Qt::white);
    }
    QFont bold = card.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Qt::white);
    painter->drawText(QRect(box.left(), box.center().y() + card.px(6), box.width(), QFontMetrics(bold).height()),
                      Qt::AlignCenter, imported ? texts.imported() : texts.importing());
  }

  ProductImportProvider& provider_;
  PosPictures& pictures_;
  // Stands until the first layTiles() sets the real size.
  QSize tileSize_{300, 320};
  int gap_ = 16;
  bool narrow_ = false;
  bool badges_ = false;
  // Owned by the grid, which sets this back to null before it deletes the logo.
  const QuelvaAnimatedLogo* coverLogo_ = nullptr;
  // Mutable because the paint methods are const but fill this cache.
  mutable QHash<QString, QImage> scaled_;
};

// Builds the parts in the order they need each other: the delegate takes the pictures, and the
// view takes model and delegate. Presses and viewport resizes reach the grid through the event
// filter on the viewport, not through the view's own signals.
ImportProductGrid::ImportProductGrid(ProductImportProvider& provider, QWidget* parent)
    : QWidget(parent), provider_(provider) {
  setObjectName(QStringLiteral("importProductGrid"));
  pictures_ = new PosPictures(this);
  model_ = new RecordListModel<ImportTile>([](const ImportTile& tile) { return tile.id; }, this);
  model_->setDisplayText([](const ImportTile& tile) { return tile.name; });
  delegate_ = new ImportTileDelegate(provider_, *pictures_, this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  view_ = new QListView;
  view_->setObjectName(QStringLiteral("importProductGridView"));
  view_->setModel(model_);
  delegate_->installOn(view_);
  view_->setViewMode(QListView::IconMode);
  view_->setFlow(QListView::LeftToRight);
  view_->setWrapping(true);
  view_->setResizeMode(QListView::Adjust);
  view_->setMovement(QListView::Static);
  // The gap is already part of each tile's size; spacing on top of it would upset the column sums
  // in layTiles().
  view_->setSpacing(0);
  // The choice lives in the provider, so the view keeps no selection of its own that could differ
  // from it.
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setFrameShape(QFrame::NoFrame);
  view_->viewport()->installEventFilter(this);
  column->addWidget(view_);
  connect(pictures_, &PosPictures::arrived, view_->viewport(), qOverload<>(&QWidget::update));
  connect(&provider_, &ProductImportProvider::changed, view_->viewport(), qOverload<>(&QWidget::update));
  connect(&provider_, &ProductImportProvider::changed, this, [this] { followRun(); });
}

// Brings the logo into step with the provider. The logo's existence marks that a run is being
// followed, so the many changes signalled during one run return at the first line.
void ImportProductGrid::followRun() {
  if (provider_.isImporting() == (coverLogo_ != nullptr)) return;
  if (!provider_.isImporting()) {
    // The delegate lets go of the logo before it is deleted, as it paints through this pointer.
    delegate_->setCoverLogo(nullptr);
    delete coverFrames_;
    delete coverLogo_;
    coverFrames_ = nullptr;
    coverLogo_ = nullptr;
    return;
  }
  // Never shown: its strokes are painted on the covers, each frame.
  coverLogo_ = new QuelvaAnimatedLogo(this);
  coverLogo_->setObjectName(QStringLiteral("importCoverLogo"));
  coverLogo_->hide();
  coverLogo_->setColor(QColor(Qt::white));
  coverLogo_->setTrackColor(QColor(255, 255, 255, 90));
  // The same 40 by 40 as the icon square in paintProgressCover().
  coverLogo_->resize(UiScale::instance().size(40, 40));
  delegate_->setCoverLogo(coverLogo_);
  coverFrames_ = new AnimationController(std::chrono::milliseconds(1000), this);
  // The controller's value is not read; each change of it just asks for a repaint, which draws the
  // logo's strokes of that moment.
  connect(coverFrames_, &AnimationController::valueChanged, view_->viewport(), qOverload<>(&QWidget::update));
  coverFrames_->repeat();
}

ImportProductGrid::~ImportProductGrid() = default;

void ImportProductGrid::setTiles(const QList<ImportTile>& tiles) {
  // Compares every field of every tile in order, so a changed price counts as a new list. An equal
  // list leaves the model alone and keeps the scroll position.
  if (tiles == tiles_) {
    view_->viewport()->update();
    return;
  }
  tiles_ = tiles;
  model_->setUniqueRecords(tiles);
  fitHeight();
}

// Kept in two places: the delegate needs it for painting, and eventFilter() needs it to refuse
// presses on imported tiles.
void ImportProductGrid::setBadges(bool badges) {
  badges_ = badges;
  delegate_->setBadges(badges);
  view_->viewport()->update();
}

void ImportProductGrid::setGrowsWithContent(bool grows) {
  grows_ = grows;
  view_->setVerticalScrollBarPolicy(grows ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // Undoes the fixed height that fitHeight() has set; otherwise the view would keep its last
  // height and not follow its layout.
  if (!grows) {
    view_->setMinimumHeight(0);
    view_->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  fitHeight();
}

void ImportProductGrid::fitHeight() {
  if (!grows_) return;
  const int count = model_->rowCount();
  // Rounds up: 7 tiles in 3 columns make (7 + 2) / 3 = 3 rows, and no tiles make none. columns_
  // starts at 1 and layTiles() keeps it there or above, so there is no division by zero.
  const int rows = (count + columns_ - 1) / columns_;
  const int tile = delegate_->sizeHint({}, {}).height();
  view_->setFixedHeight(rows * tile + 2 * view_->frameWidth() + (rows > 0 ? 2 : 0));
}

void ImportProductGrid::setNarrow(bool narrow) {
  if (narrow == narrow_) return;
  narrow_ = narrow;
  layTiles();
}

// The rectangle is the whole item with its share of the gap, so the painted tile lies half a gap
// inside it.
QRect ImportProductGrid::tileRect(const QString& id) const {
  const int row = model_->rowOfId(id);
  if (row < 0) return {};
  return view_->visualRect(model_->index(row, 0));
}

void ImportProductGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layTiles();
}

// Divides the view's width into equal columns. At scale 1, a wide grid of 1000 with a 16 pixel
// scroll bar has 1000 - 16 - 2 = 982 usable, which gives (982 + 315) / 316 = 4 columns of 245
// each, gap included.
void ImportProductGrid::layTiles() {
  const UiScale& scale = UiScale::instance();
  const int gap = scale.px(narrow_ ? 8 : 16);
  const int maxWidth = scale.px(narrow_ ? 200 : 300);
  const int height = scale.px(narrow_ ? 280 : 320);
  // The room beside a scroll bar, whether it shows yet or not: the bar that
  // comes with a second row must not push a tile of the first row down.
  const int bar = grows_ ? 0 : view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
  // The lower bound keeps the width positive while the view has not been given its real size yet.
  const int usable = std::max(maxWidth / 2, view_->width() - 2 * view_->frameWidth() - bar - 2);
  // As many columns as tiles of at most the maximum width fill the row.
  const int columns = std::max(1, (usable + maxWidth + gap - 1) / (maxWidth + gap));
  // Rounded down, so the columns together are never wider than the row and the last tile is not
  // wrapped to the next one.
  const int width = usable / columns;
  columns_ = columns;
  delegate_->setTileSize(QSize(width, height + gap), gap, narrow_);
  // Comes last, as the height depends on both the new column count and the new tile size.
  fitHeight();
}

// Watches the viewport. A left release on a tile is used up here, even when an imported tile
// ignores it; a release on empty ground and all other events go on to the view.
bool ImportProductGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const QModelIndex index = view_->indexAt(mouse->position().toPoint());
      if (index.isValid()) {
        // The button and the rest of the tile do the same; with badges an
        // imported tile stays as it is.
        const QString id = model_->recordAt(index.row()).id;
        if (!(badges_ && provider_.isImported(id))) provider_.toggleProductSelection(id);
        return true;
      }
    }
  }
  // The viewport can change size without the grid doing so, for example when a scroll bar appears.
  if (watched == view_->viewport() && event->type() == QEvent::Resize) layTiles();
  return QWidget::eventFilter(watched, event);
}

}  // namespace ravureda

#include "moc_import_product_grid.cpp"
