/*
 * Paints the product rows, the placeholder rows and the header titles, all laid out by
 * productCellRects, so cells line up when the columns and the width are the same. For a row, paint
 * takes the shared product from the model, asks the effects for its offset and opacity, lays the
 * ground and hands each cell to paintCell. cellRect, columnAt and lorChartRect answer from the
 * same rectangles, so a position is matched to what was drawn there. Pixel sizes go through
 * UiScale, which makes them follow the zoom.
 */
#include "quelva_ravureda/src/products/list/views/product_row_delegate.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/record_list_model_base.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/products/models/product_ref.h"
#include "quelva_ravureda/src/stores/views/widgets/product_lor_chart.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

const Translations& productRowTexts() { return LocaleSettings::instance().currentTranslations(); }

int productRowPx(double logical) { return UiScale::instance().px(logical); }

// Cells are first placed from left to right and then mirrored inside the inset row when the
// direction is right to left. In an inner width of 400, a first cell of 40 starts at 0, or at 360
// once mirrored. The rectangle at an index belongs to the column at that index, whatever the
// direction.
QList<QRect> productCellRects(const QList<ProductColumnSpec>& columns, const QRect& row,
                              Qt::LayoutDirection direction) {
  const int inset = productRowPx(ProductRowDelegate::kRowInset);
  const QRect inner = row.adjusted(inset, 0, -inset, 0);
  QList<ProductColumnSpec> scaled = columns;
  // The row's width is in scaled pixels, so fixed widths must be scaled before the row is divided.
  // Flex weights are mere proportions and stay as they are.
  for (ProductColumnSpec& spec : scaled)
    if (spec.size.width) spec.size.width = productRowPx(*spec.size.width);
  const QList<int> widths = productColumnWidths(scaled, inner.width());
  QList<QRect> rects;
  int x = inner.left();
  for (const int width : widths) {
    const QRect cell(x, row.top(), width, row.height());
    rects.append(QStyle::visualRect(direction, inner, cell));
    x += width;
  }
  return rects;
}

// Bounds the rows painted, the bar widths drawn at random and the height asked for, so the three
// stay in step.
constexpr int kProductPlaceholderRows = 20;

// The sparkline at the end side of the name cell, centred in its height.
QRect productLorBox(const QRect& cell, bool rtl) {
  const int width = productRowPx(ProductLorChart::kWidth);
  const int height = productRowPx(ProductLorChart::kHeight);
  const int space = productRowPx(ProductLorChart::kSpace);
  // QRect::right() is the last pixel inside, hence the + 1: a cell of 200 pixels from 0 has its
  // right at 199, and the chart ends one space before 200.
  const int x = rtl ? cell.left() + space : cell.right() + 1 - space - width;
  return {x, cell.center().y() - height / 2, width, height};
}

// The picture's 48 by 48 tile at the start of its cell.
QRect productPictureTile(const QRect& cell, bool rtl) {
  const int side = productRowPx(48);
  QRect tile(0, 0, side, side);
  // Centring sets the vertical place; the horizontal one is replaced by the next line, which moves
  // the tile to the start side.
  tile.moveCenter(cell.center());
  tile.moveLeft(rtl ? cell.right() - side + 1 : cell.left());
  return tile;
}

// Serves both the loading rows and products without a cover, so the two look alike and the tile
// does not move when the picture arrives.
void paintProductPicturePlaceholder(QPainter& painter, const QRect& cell, bool rtl) {
  const Theme& theme = currentTheme();
  const QRect tile = productPictureTile(cell, rtl);
  const int side = tile.width();
  QPainterPath shape;
  shape.addRoundedRect(tile, productRowPx(13), productRowPx(13));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(shape, theme.pictures.placeholder);
  // An inset of 28% on each side leaves the icon 44% of the tile, about 21 of 48 pixels.
  paintLineIcon(painter, QRectF(tile).adjusted(side * 0.28, side * 0.28, -side * 0.28, -side * 0.28), LineIcon::image,
                theme.pictures.onPlaceholder);
  painter.restore();
}

}  // namespace

QString productStatusLabel(quelva::ProductStatus status) {
  const auto& texts = productRowTexts().productsView().filterOptions().status();
  switch (status) {
    case quelva::ProductStatus::draft:
      return texts.draft();
    case quelva::ProductStatus::published:
      return texts.published();
    case quelva::ProductStatus::archived:
      return texts.archived();
    case quelva::ProductStatus::unlisted:
      return texts.unlisted();
  }
  // A value outside the enumerators gets an empty label.
  return {};
}

ProductRowDelegate::ProductRowDelegate(RecordListEffects& effects, PosPictures& pictures, QObject* parent)
    : QStyledItemDelegate(parent), effects_(effects), pictures_(pictures) {}

QSize ProductRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const RecordListEffects::Look look = effects_.lookOf(index.data(RecordListModelBase::IdRole).toString());
  return {option.rect.width(), static_cast<int>(std::lround(productRowPx(kRowHeight) * look.height))};
}

// While an effect resizes rows, sizeHint may differ from row to row, and one height must not be
// taken for all.
bool ProductRowDelegate::rowsShareHeight() const { return !effects_.resizesRows(); }

// An empty rectangle means the column is not among those shown at this width, so callers have to
// check before using it.
QRect ProductRowDelegate::cellRect(const QRect& row, ProductColumn column, Qt::LayoutDirection direction) const {
  const QList<QRect> rects = productCellRects(columns_, row, direction);
  for (qsizetype i = 0; i < columns_.size(); ++i)
    if (columns_[i].column == column) return rects[i];
  return {};
}

// None for a point in the inset at either end of the row or outside it. The offset an effect gives
// a row in paint is not counted here: the cells are those of the row at rest.
std::optional<ProductColumn> ProductRowDelegate::columnAt(const QRect& row, const QPoint& pos,
                                                          Qt::LayoutDirection direction) const {
  const QList<QRect> rects = productCellRects(columns_, row, direction);
  for (qsizetype i = 0; i < columns_.size(); ++i)
    if (rects[i].contains(pos)) return columns_[i].column;
  return std::nullopt;
}

void ProductRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The role yields a pointer to the shared product, not the product itself. Both levels are
  // checked, since an index without a record gives a null pointer and the shared one may be empty.
  const auto* shared = index.data(RecordListModelBase::RecordRole).value<const ProductRef*>();
  if (!shared || !*shared) return;
  const quelva::Product* product = shared->get();
  const Theme& theme = currentTheme();
  const RecordListEffects::Look look = effects_.lookOf(product->id);
  painter->save();
  // The row's texts set at their start by the row's direction, whatever
  // painter paints it (one begun on a picture runs left to right).
  painter->setLayoutDirection(option.direction);
  // The ground and the texts are laid out for a full-height row even while its rectangle is
  // shorter; the clip cuts off what runs past it, so a growing row is uncovered instead of
  // squeezed.
  painter->setClipRect(option.rect);
  painter->setOpacity(look.opacity);
  const int full = productRowPx(kRowHeight);
  QRect row(option.rect.left(), option.rect.top(), option.rect.width(), full);
  // dropShare is a share of the full row height and dropPx a length in unscaled pixels. They are
  // added before the single rounding, so the movement does not gather two rounding errors.
  row.translate(0, static_cast<int>(std::lround(full * look.dropShare + UiScale::instance().scaled(look.dropPx))));
  // The row's own ground, if any, over the list's: the coloured texts are
  // taken readable on it.
  QColor ground = Qt::transparent;
  // Selection wins over the alternating tint. The tint goes by the row's position, so an insertion
  // above changes it, while the selection goes by the product's id.
  if (selected_.contains(product->id))
    ground = ThemeRoles::tint(theme.colorScheme.primary, 11);
  else if (index.row() % 2 == 1)
    ground = theme.roles.rowTint;
  if (ground.alpha() > 0) painter->fillRect(row, ground);
  const QList<QRect> rects = productCellRects(columns_, row, option.direction);
  for (qsizetype i = 0; i < columns_.size(); ++i)
    paintCell(*painter, rects[i], columns_[i].column, *product, option, ground);
  painter->restore();
}

// Expects the painter to have the row's layout direction already, as paint sets it: the alignments
// below rely on it. `ground` is the colour under the cell, possibly transparent, and is used only
// to choose readable text colours.
void ProductRowDelegate::paintCell(QPainter& painter, const QRect& cell, ProductColumn column,
                                   const quelva::Product& product, const QStyleOptionViewItem& option,
                                   const QColor& ground) const {
  const Theme& theme = currentTheme();
  const bool rtl = option.direction == Qt::RightToLeft;
  // Leading: the painter, in the row's direction, sets it at the right in a right-to-left row.
  const int startAlign = Qt::AlignLeft;
  QFont font = option.font;
  // Font and pen are set afresh for each cell, because the cells share one painter and some leave
  // it changed: a discounted price ends with a small font and the danger colour.
  painter.setFont(font);
  painter.setPen(theme.colorScheme.onSurface);
  switch (column) {
    case ProductColumn::selection: {
      QStyleOptionButton box;
      box.rect = QRect(0, 0, productRowPx(18), productRowPx(18));
      box.rect.moveCenter(cell.center());
      // The tick mirrors the delegate's own selection. Without State_Enabled the style would draw
      // the box as disabled.
      box.state = QStyle::State_Enabled | (selected_.contains(product.id) ? QStyle::State_On : QStyle::State_Off);
      QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
      break;
    }
    case ProductColumn::picture: {
      const QRect tile = productPictureTile(cell, rtl);
      const int side = tile.width();
      QPainterPath shape;
      shape.addRoundedRect(tile, productRowPx(13), productRowPx(13));
      // Scaled once for the tile's size, not at each paint.
      const QImage cover = pictures_.cover(product.photoUrl, tile.size());
      // Without a cover the placeholder takes the same tile, so the cell is never blank.
      if (cover.isNull()) {
        paintProductPicturePlaceholder(painter, cell, rtl);
        break;
      }
      // The rounded clip must end with the picture; left in place, it would cut the cells painted
      // after this one.
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setClipPath(shape);
      // Takes the middle square of the cover: one of 64 by 48 for a tile of 48 is read from x 8, y
      // 0, losing 8 pixels on each side.
      const QRect source((cover.width() - side) / 2, (cover.height() - side) / 2, side, side);
      painter.drawImage(tile, cover, source);
      painter.restore();
      break;
    }
    case ProductColumn::name: {
      QRect box = cell.adjusted(productRowPx(4), productRowPx(8), -productRowPx(4), -productRowPx(8));
      if (lor_) {
        const QRect chart = productLorBox(cell, rtl);
        lor_->paint(painter, QRectF(chart), product.id);
        // The texts stop where the chart's room starts.
        const int room = chart.width() + 2 * productRowPx(ProductLorChart::kSpace);
        if (rtl)
          box.setLeft(box.left() + room);
        else
          box.setRight(box.right() - room);
      }
      // An empty code counts as none, so no caption is shown with nothing after it.
      const bool hasSku = product.sku && !product.sku->isEmpty();
      QFont nameFont = font;
      nameFont.setWeight(QFont::DemiBold);
      painter.setFont(nameFont);
      // Measured with the heavier name font, which has to be set first; the second line reuses
      // this height.
      const int lineHeight = painter.fontMetrics().height();
      // Without a second line the name has the whole box and is centred in the row; with one, it
      // is held to the top line.
      const QRect nameBox(box.left(), box.top(), box.width(), hasSku ? lineHeight : box.height());
      drawDataText(painter, nameBox, startAlign | Qt::AlignVCenter, product.name);
      if (hasSku) {
        painter.setFont(font);
        painter.setPen(theme.roles.mutedText);
        // bottom() is the name's last pixel row, so adding 2 leaves one free pixel between the
        // lines.
        const QRect skuBox(box.left(), nameBox.bottom() + 2, box.width(), lineHeight);
        const QString caption = productRowTexts().app().products().fields().sku().label() + QStringLiteral(": ");
        drawDataText(painter, skuBox, startAlign | Qt::AlignVCenter, caption + isolatedText(*product.sku));
      }
      break;
    }
    case ProductColumn::price: {
      const ProductPriceLines lines = productPriceLines(product, currency_);
      const QRect box = cell.adjusted(productRowPx(4), 0, -productRowPx(4), 0);
      painter.setPen(theme.roles.mutedText);
      const int lineHeight = painter.fontMetrics().height();
      // With no discount the price stands alone in the middle of the cell.
      if (!lines.discount) {
        painter.drawText(box, startAlign | Qt::AlignVCenter, isolatedText(lines.price));
        break;
      }
      // The two lines meet at the cell's middle: with the centre at 30 and lines of 16, the price
      // takes 14 to 29 and the discount 30 to 45.
      const QRect top(box.left(), box.center().y() - lineHeight, box.width(), lineHeight);
      painter.drawText(top, startAlign | Qt::AlignVCenter, isolatedText(lines.price));
      QFont small = font;
      // Set after the line height was measured, so the smaller discount still gets a line as high
      // as the price.
      small.setPixelSize(productRowPx(11));
      painter.setFont(small);
      // The danger colour is adjusted against this row's ground, as a selected row and a tinted
      // one differ.
      painter.setPen(theme.readable(theme.roles.danger, ground));
      // Always read left to right: "-200DA".
      const QString ltr = QStringLiteral("\u2066") + *lines.discount + QStringLiteral("\u2069");
      painter.drawText(QRect(box.left(), top.bottom() + 1, box.width(), lineHeight), startAlign | Qt::AlignVCenter, ltr);
      break;
    }
    case ProductColumn::stock: {
      const ProductStockLevel level = productStockLevel(product);
      QRect box = cell.adjusted(productRowPx(4), 0, -productRowPx(4), 0);
      // In a wide cell the text and bar stop growing and stay at the start side, which is the
      // right one in a right-to-left row.
      if (box.width() > productRowPx(120)) {
        if (rtl)
          box.setLeft(box.right() - productRowPx(120));
        else
          box.setWidth(productRowPx(120));
      }
      const int lineHeight = painter.fontMetrics().height();
      // The 8 added is the gap of 4 and the bar of 4 below the text, so text and bar are centred
      // as one block. Without a bar only the line is centred.
      const int top = box.center().y() - (level.hasBar ? (lineHeight + productRowPx(8)) / 2 : lineHeight / 2);
      // The level's colour, taken just far enough to read on the row.
      painter.setPen(level.colour ? theme.readable(*level.colour, ground) : theme.colorScheme.onSurface);
      // The pair of marks isolates the number as left-to-right text, which keeps a minus sign
      // before its digits in a right-to-left row.
      painter.drawText(QRect(box.left(), top, box.width(), lineHeight), startAlign | Qt::AlignVCenter,
                       QStringLiteral("\u2066") + level.text + QStringLiteral("\u2069"));
      if (level.hasBar) {
        const QRect bar(box.left(), top + lineHeight + productRowPx(4), box.width(), productRowPx(4));
        painter.fillRect(bar, theme.colorScheme.surfaceContainerHighest);
        if (level.ratio) {
          const int filled = static_cast<int>(std::lround(bar.width() * *level.ratio));
          // The filled part grows from the start side. In a right-to-left bar from 0 to 119, 30
          // filled pixels begin at 90.
          const QRect part = rtl ? QRect(bar.right() - filled + 1, bar.top(), filled, bar.height())
                                 : QRect(bar.left(), bar.top(), filled, bar.height());
          painter.fillRect(part, *level.colour);
        } else {
          // No level: the moving bar, drawn still here as a third of the track.
          painter.fillRect(QRect(bar.left() + bar.width() / 3, bar.top(), bar.width() / 3, bar.height()),
                           theme.colorScheme.primary);
        }
      }
      break;
    }
    case ProductColumn::status: {
      const QColor colour = productStatusColour(product.status);
      const QString label = productStatusLabel(product.status);
      const int height = productRowPx(28);
      const int dot = productRowPx(8);
      // The chip is as wide as its label needs, at least 50 and never wider than the cell less 4.
      // At normal scale a label of 40 gives 40 + 8 + 24 = 72; the text's insets of 14 + 8 and 6
      // then leave it 44, a little more than it needs.
      const int width = std::min(cell.width() - productRowPx(4),
                                 std::max(productRowPx(50), painter.fontMetrics().horizontalAdvance(label) + dot + productRowPx(24)));
      QRect chip(0, 0, width, height);
      chip.moveCenter(cell.center());
      if (rtl)
        chip.moveRight(cell.right() - productRowPx(2));
      else
        chip.moveLeft(cell.left() + productRowPx(2));
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      QColor fill = colour;
      // 36 of 255 is about 14% opacity, so the row's ground shows through the chip.
      fill.setAlpha(36);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawRoundedRect(chip, productRowPx(13), productRowPx(13));
      painter.setBrush(colour);
      const int dotX = rtl ? chip.right() - productRowPx(10) - dot : chip.left() + productRowPx(10);
      painter.drawEllipse(QRect(dotX, chip.center().y() - dot / 2, dot, dot));
      // Because the fill is translucent, the label is judged against the fill laid over the row's
      // ground, not against the fill alone.
      painter.setPen(theme.readable(colour, laidOver(fill, ground)));
      const QRect text = rtl ? chip.adjusted(productRowPx(6), 0, -productRowPx(14) - dot, 0)
                             : chip.adjusted(productRowPx(14) + dot, 0, -productRowPx(6), 0);
      painter.drawText(text, startAlign | Qt::AlignVCenter, label);
      painter.restore();
      break;
    }
    case ProductColumn::actions: {
      QRect icon(0, 0, productRowPx(20), productRowPx(20));
      icon.moveCenter(cell.center());
      paintLineIcon(painter, icon, LineIcon::moreVertical, theme.roles.mutedText);
      break;
    }
  }
}

// Built from the same box as the painted chart, so the two agree. Empty when there is no chart or
// the name column is not shown. Like cellRect, it takes the row at rest.
QRect ProductRowDelegate::lorChartRect(const QRect& row, Qt::LayoutDirection direction) const {
  if (!lor_) return {};
  const QRect cell = cellRect(row, ProductColumn::name, direction);
  if (cell.isEmpty()) return {};
  return productLorBox(cell, direction == Qt::RightToLeft);
}

void ProductRowDelegate::paintPlaceholderRow(QPainter& painter, const QRect& row, Qt::LayoutDirection direction,
                                             bool alternate, const std::array<double, 4>& barWidths) const {
  if (alternate) painter.fillRect(row, currentTheme().roles.rowTint);
  const QList<QRect> rects = productCellRects(columns_, row, direction);
  for (qsizetype i = 0; i < columns_.size(); ++i) {
    const QRect inner = rects[i].adjusted(productRowPx(4), 0, -productRowPx(4), 0);
    const ProductColumn column = columns_[i].column;
    if (column == ProductColumn::picture) {
      paintProductPicturePlaceholder(painter, rects[i], direction == Qt::RightToLeft);
      continue;
    }
    // The text columns, in the order of `barWidths`.
    constexpr std::array<ProductColumn, 4> texts{ProductColumn::name, ProductColumn::price, ProductColumn::stock,
                                                 ProductColumn::status};
    // The column's place in `texts` picks its width: stock is third and uses barWidths[2]. The
    // selection and actions columns are not in the list and stay blank.
    const auto bar = std::find(texts.begin(), texts.end(), column);
    if (bar != texts.end()) TextPlaceholder::paintBar(painter, inner, barWidths[size_t(bar - texts.begin())], direction);
  }
}

ProductPlaceholderRows::ProductPlaceholderRows(const ProductRowDelegate& delegate, QWidget* parent)
    : QWidget(parent), delegate_(delegate) {
  setObjectName(QStringLiteral("productPlaceholderRows"));
  // Lets the mouse through to whatever lies beneath, so the placeholders never take a click or a
  // hover.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

int ProductPlaceholderRows::rowCount() const {
  const int row = productRowPx(ProductRowDelegate::kRowHeight);
  // Division rounded up, so a row cut by the lower edge is painted too: a height of 150 with rows
  // of 60 gives (150 + 59) / 60 = 3. A height of 0 gives none.
  return std::min(kProductPlaceholderRows, (height() + row - 1) / row);
}

int ProductPlaceholderRows::heightForRows(int rows) {
  // A negative count gives 0 and one above the limit gives the limit's height, since no further
  // rows would be painted.
  return std::clamp(rows, 0, kProductPlaceholderRows) * productRowPx(ProductRowDelegate::kRowHeight);
}

void ProductPlaceholderRows::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The widths are drawn anew each time the widget is shown and then kept. Drawing them while
  // painting would make the bars jump at every repaint.
  widths_.clear();
  for (int i = 0; i < kProductPlaceholderRows; ++i)
    widths_.append({TextPlaceholder::randomBarWidth(), TextPlaceholder::randomBarWidth(),
                    TextPlaceholder::randomBarWidth(), TextPlaceholder::randomBarWidth()});
}

void ProductPlaceholderRows::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int height = productRowPx(ProductRowDelegate::kRowHeight);
  // The second bound covers a paint before the widths are filled. Odd rows are tinted, as in
  // paint, so the stripes do not shift when real rows take over.
  for (int i = 0; i < rowCount() && i < widths_.size(); ++i)
    delegate_.paintPlaceholderRow(painter, QRect(0, i * height, width(), height), layoutDirection(), i % 2 == 1,
                                  widths_[i]);
}

ProductHeaderRow::ProductHeaderRow(QWidget* parent) : QWidget(parent) {
  setFixedHeight(UiScale::instance().px(20));
  // A fixed height is in real pixels and does not follow the zoom by itself. Naming `this` as the
  // context ends the connection with the widget.
  connect(&UiScale::instance(), &UiScale::zoomChanged, this, [this] { setFixedHeight(UiScale::instance().px(20)); });
}

// The titles line up with the rows only if the delegate has the same columns, in the same order.
// The repaint is asked for here because nothing else tells the widget of the change.
void ProductHeaderRow::setColumns(QList<ProductColumnSpec> columns) {
  columns_ = std::move(columns);
  update();
}

// An empty title is meaningful: paintEvent skips such a column and lets the title before it run on
// over its cell. Selection, name and actions are the untitled ones.
QString ProductHeaderRow::title(ProductColumn column) {
  const Translations& texts = productRowTexts();
  switch (column) {
    case ProductColumn::picture:
      return texts.app().dashboard().sections().products().product();
    case ProductColumn::price:
      return texts.app().dashboard().sections().products().price();
    case ProductColumn::stock:
      return texts.app().products().fields().stock().label();
    case ProductColumn::status:
      return texts.app().products().fields().status().label();
    default:
      return {};
  }
}

void ProductHeaderRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // At half opacity, taken just far enough to read on the page.
  const Theme& theme = currentTheme();
  painter.setPen(theme.readable(withOpacity(theme.colorScheme.onSurface, 50)));
  const QList<QRect> rects = productCellRects(columns_, rect(), layoutDirection());
  for (qsizetype i = 0; i < columns_.size(); ++i) {
    const QString text = title(columns_[i].column);
    if (text.isEmpty()) continue;
    // A title may run on over the untitled column after it ("Product" over
    // the picture and the name).
    QRect box = rects[i];
    // Only the one following cell is added. united works in both directions, as that cell lies to
    // the left in a right-to-left row. A title just before the actions column gains that cell in
    // the same way.
    if (i + 1 < columns_.size() && title(columns_[i + 1].column).isEmpty()) box = box.united(rects[i + 1]);
    painter.drawText(box.adjusted(productRowPx(4), 0, -productRowPx(4), 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
}

}  // namespace ravureda

#include "moc_product_row_delegate.cpp"
