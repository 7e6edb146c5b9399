/*
 * Paints the entries of the media browser, either as rows of a list or as square tiles of a grid,
 * the layout being chosen once at construction. paintRecord sets the opacity and passes on to
 * paintTile or paintListRow; both take the selection number from selectionPosition and the picture
 * from preview. Pictures travel from the shared NetworkImageCache into a map of scaled copies, and
 * its prefetched signal updates the set of failed URLs and emits previewReady. The selection is a
 * snapshot, so setSelection has to be called again whenever it changes. The rectangles of the menu
 * button and the badge come from public methods that the painting uses too, so a hit test built on
 * them agrees with what is drawn.
 */
#include "quelva_ravureda/src/media/widgets/media_item_delegate.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/media/widgets/media_item_texts.h"
#include "quelva_ravureda/src/widgets/line_bands.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QCoro/QCoroCore>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace ravureda {

using quelva::FileObject;
using quelva::FileType;

namespace {

// Images have no case of their own and take the muted default, while documents do have a colour.
// mediaTypeIcon splits the types differently, so a new type needs a look at both switches.
QColor mediaTypeColor(const FileObject& file) {
  const Theme& theme = currentTheme();
  switch (file.fileType()) {
    case FileType::directory: return theme.colorScheme.primary;
    case FileType::video: return theme.roles.danger;
    case FileType::audio: return theme.roles.warning;
    case FileType::document: return theme.roles.info;
    default: return theme.roles.mutedText;
  }
}

// Documents share the plain file icon with unknown types; only their colour from mediaTypeColor
// tells them apart.
LineIcon mediaTypeIcon(const FileObject& file) {
  switch (file.fileType()) {
    case FileType::directory: return LineIcon::folder;
    case FileType::video: return LineIcon::video;
    case FileType::audio: return LineIcon::audio;
    case FileType::image: return LineIcon::image;
    default: return LineIcon::file;
  }
}

// The colour comes in by value, so the theme's own is left alone. The alpha is replaced, not
// multiplied with the one it had.
QColor mediaWithAlpha(QColor color, double alpha) {
  color.setAlphaF(float(alpha));
  return color;
}

// Draws `image` cropped to fill `box`, within rounded corners of `radius`.
void paintMediaCover(QPainter* painter, const QRect& box, const QImage& image, double radius) {
  // The scaled size covers the box on both axes, so at most one axis overflows, and `source` cuts
  // that overflow evenly from both ends. A 400x200 picture for a 100x100 box scales to 200x100,
  // and the cut starts at x = 50.
  const QSize scaled = image.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
  const QRect source((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2, box.width(),
                     box.height());
  painter->save();
  QPainterPath clip;
  clip.addRoundedRect(box, radius, radius);
  // Intersecting keeps the clip the painter already had; replacing it could let the picture spill
  // outside the area being repainted.
  painter->setClipPath(clip, Qt::IntersectClip);
  // `scaled` already carries the right proportions, so the ratio is ignored here to get exactly
  // that size, which `source` was computed from.
  const QImage fitted = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  painter->drawImage(box, fitted, source);
  painter->restore();
}

// The pill of a 1-based selection place (or an empty ring when 0).
void paintMediaBadge(QPainter* painter, const QRect& box, int position, const QFont& font) {
  const Theme& theme = currentTheme();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Half the height as radius turns both ends of the pill into half circles.
  const double radius = box.height() / 2.0;
  if (position > 0) {
    painter->setPen(QPen(theme.colorScheme.primary, 1));
    painter->setBrush(theme.colorScheme.primary);
    painter->drawRoundedRect(box, radius, radius);
    QFont bold = font;
    bold.setWeight(QFont::ExtraBold);
    // The digits take 55 percent of the height but at least 9 px: the 20 px badge of a tile gives
    // 11 px.
    bold.setPixelSize(qMax(9, box.height() * 11 / 20));
    painter->setFont(bold);
    // The pen still has the fill's colour from the outline, in which the number could not be seen.
    painter->setPen(theme.colorScheme.onPrimary);
    painter->drawText(box, Qt::AlignCenter, QString::number(position));
  } else {
    // Place 0 gets here from paintTile only for a hovered tile, as a hint that it can be ticked;
    // the fill lets a little of the picture through.
    painter->setPen(QPen(theme.colorScheme.outline, 1));
    painter->setBrush(mediaWithAlpha(theme.colorScheme.surface, 0.85));
    painter->drawRoundedRect(box, radius, radius);
    const int side = box.height() * 9 / 10;
    paintLineIcon(*painter, QRectF(box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side),
                  LineIcon::check, theme.roles.mutedText);
  }
  painter->restore();
}

}  // namespace

// The base is built before `layout_` is set, so its metrics have to be worked out from the
// parameter.
MediaItemDelegate::MediaItemDelegate(Layout layout, QObject* parent)
    : RecordCardDelegate(Metrics{layout == Layout::list ? 64.0 : 160.0, layout == Layout::list ? 4.0 : 0.0,
                                 layout == Layout::list ? 12.0 : 0.0},
                         parent),
      layout_(layout) {
  // A picture fetched ahead came, or did not: the view repaints.
  connect(&NetworkImageCache::instance(), &NetworkImageCache::prefetched, this, [this](const QUrl& url, bool kept) {
    // A later success takes the URL out of the failed set, so an entry that was broken once can
    // show its picture after a new fetch.
    if (kept) {
      failed_.remove(url.toString());
    } else {
      failed_.insert(url.toString());
    }
    // Emitted for a failure too, since the entry then changes from the waiting look to the broken
    // one.
    emit previewReady();
  });
}

// Places start at 1 because 0 stands for "not selected". If a path occurs twice the later place
// wins: a, b, a numbers a as 3. No signal is emitted, so the caller has to have the view
// repainted.
void MediaItemDelegate::setSelection(const QList<FileObject>& selected) {
  selection_.clear();
  selection_.reserve(selected.size());
  for (int i = 0; i < selected.size(); ++i) selection_.insert(selected[i].path, {i + 1, selected[i]});
}

// An entry with a known path but otherwise different values gives 0, so a record that changed
// after it was selected loses its badge until setSelection is called with the new value.
int MediaItemDelegate::selectionPosition(const FileObject& file) const {
  const auto found = selection_.constFind(file.path);
  if (found == selection_.constEnd() || !(found->second == file)) return 0;
  return found->first;
}

// Grid tiles are square whatever the option and index say; their side is the last value given to
// setTileSize, 160 before the first call.
QSize MediaItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (layout_ == Layout::grid) return {tileSide_, tileSide_};
  return RecordCardDelegate::sizeHint(option, index);
}

// In the grid the button sits in the leading top corner, in the list at the trailing end, centred
// in height. QRect::right() is the last pixel inside, hence the + 1: for an item 160 px wide at 0,
// right to left gives 159 - 4 - 28 + 1 = 128, so the button covers 128 to 155 and leaves 4 px
// free.
QRect MediaItemDelegate::menuButtonRect(const QRect& itemRect, Qt::LayoutDirection direction) const {
  const int side = 28;
  const bool rtl = direction == Qt::RightToLeft;
  if (layout_ == Layout::grid) {
    const int x = rtl ? itemRect.right() - 4 - side + 1 : itemRect.left() + 4;
    return {x, itemRect.top() + 4, side, side};
  }
  const int x = rtl ? itemRect.left() + 12 : itemRect.right() - 12 - side + 1;
  return {x, itemRect.center().y() - side / 2, side, side};
}

// The badge takes the top corner across from the grid's menu button, in both directions, so the
// two can be shown together. On a 160 px tile at 0, left to right, it starts at 159 - 6 - 28 + 1 =
// 126.
QRect MediaItemDelegate::badgeRect(const QRect& itemRect, Qt::LayoutDirection direction) const {
  const int height = 20;
  const int width = 28;
  const bool rtl = direction == Qt::RightToLeft;
  const int x = rtl ? itemRect.left() + 6 : itemRect.right() - 6 - width + 1;
  return {x, itemRect.top() + 6, width, height};
}

// A grid tile covers its whole item, so no card is drawn beneath it.
void MediaItemDelegate::paintSurface(QPainter* painter, const RecordCardPaint& card) const {
  if (layout_ == Layout::list) RecordCardDelegate::paintSurface(painter, card);
}

// Looks first among the scaled copies, then in the shared cache, and gives a null image when
// neither has the picture.
QImage MediaItemDelegate::preview(const FileObject& file, QSize side) const {
  // Painting only reads: the listing's holder fetches the pictures ahead.
  const QString url = file.url();
  const auto found = previews_.constFind(url);
  if (found != previews_.constEnd()) return *found;
  const QImage kept = NetworkImageCache::instance().held(QUrl(url));
  // The miss is not stored, so the next repaint asks the cache again and finds a picture that has
  // arrived meanwhile.
  if (kept.isNull()) return {};
  // Kept at the size drawn (twice, for dense screens), not as fetched.
  const QImage scaled = kept.scaled(side * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  // The map is mutable because painting is const. A 400x200 picture for a 40x40 box is kept as
  // 160x80, and paintMediaCover crops it when drawing.
  previews_.insert(url, scaled);
  return scaled;
}

// Serves both tiles and rows, so `box` and `iconSide` come in ready scaled. Folders get a
// container tint and a thin outline, other files a faint wash of their type's colour without one.
void MediaItemDelegate::paintTypeBox(QPainter* painter, const QRect& box, const FileObject& file,
                                     double iconSide) const {
  const Theme& theme = currentTheme();
  const QColor tint = file.isDirectory() ? mediaWithAlpha(theme.colorScheme.primaryContainer, 0.35)
                                         : mediaWithAlpha(mediaTypeColor(file), 0.12);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(file.isDirectory() ? QPen(theme.colorScheme.outlineVariant, 1) : Qt::NoPen);
  painter->setBrush(tint);
  // A tile's height of antialiased fill: in bands, as the cards draw it,
  // or the toolkit hands it to its thread pool and waits for it.
  drawRoundedRectInLineBands(*painter, box, 8, 8);
  const QRectF icon(box.center().x() - iconSide / 2, box.center().y() - iconSide / 2, iconSide, iconSide);
  paintLineIcon(*painter, icon, mediaTypeIcon(file), mediaTypeColor(file));
  painter->restore();
}

void MediaItemDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card, const FileObject& file) const {
  // The view draws its items with one painter, so the opacity, pen, font and hints set for this
  // entry must not reach the next.
  painter->save();
  // A marked entry is on its way out; the removal follows within 300 ms.
  if (file.isBeingDeleted) painter->setOpacity(0.35);
  if (layout_ == Layout::grid) {
    paintTile(painter, card, file);
  } else {
    paintListRow(painter, card, file);
  }
  painter->restore();
}

// The order of drawing is the order of the layers: picture or type box, selection tint, name or
// pill, and last the badge and the menu button, which have to stay visible above the rest.
void MediaItemDelegate::paintTile(QPainter* painter, const RecordCardPaint& card, const FileObject& file) const {
  const Theme& theme = currentTheme();
  // The tile fills its item: the grid keeps the 2 px between tiles.
  const QRect tile = card.card;
  const int position = selectionPosition(file);
  painter->setRenderHint(QPainter::Antialiasing);
  if (file.isImage()) {
    const QImage picture = preview(file, tile.size());
    if (!picture.isNull()) {
      paintMediaCover(painter, tile, picture, card.px(10));
    } else {
      // A missing picture has two looks: a large broken icon on the error colour when the fetch
      // failed, a smaller muted one while it is still awaited.
      const bool failed = previewFailed(file);
      painter->setPen(Qt::NoPen);
      painter->setBrush(failed ? theme.colorScheme.errorContainer : mediaWithAlpha(theme.colorScheme.surfaceVariant, 0.6));
      drawRoundedRectInLineBands(*painter, tile, card.px(10), card.px(10));
      const double side = card.px(failed ? 48 : 32);
      paintLineIcon(*painter, QRectF(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side),
                    failed ? LineIcon::brokenImage : LineIcon::image,
                    failed ? theme.colorScheme.onErrorContainer : theme.roles.mutedText);
    }
  } else {
    paintTypeBox(painter, tile, file, card.px(56));
  }
  // The tint goes over the picture, not under it, where a picture would hide it; its low alpha
  // keeps the picture recognisable.
  if (position > 0) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(mediaWithAlpha(theme.colorScheme.primaryContainer, 0.18));
    drawRoundedRectInLineBands(*painter, tile, card.px(10), card.px(10));
  }
  if (file.isDirectory()) {
    // The folder's name under its icon, as text from data.
    const QRect name(tile.left() + card.px(8), tile.bottom() - card.px(30), tile.width() - card.px(16), card.px(24));
    painter->setPen(theme.colorScheme.onSurface);
    drawLine(painter, card, name, file.niceName(), Qt::AlignCenter);
    // A folder's tile ends here, without pill, badge or menu button; when selected it shows the
    // tint alone.
    return;
  }
  if (!file.isImage()) {
    // The pill: a video mark, or the extension of anything else.
    const QString text = file.isVideo() ? QString() : mediaExtensionBadge(file.name);
    QFont bold = card.font;
    bold.setWeight(QFont::ExtraBold);
    bold.setPixelSize(card.px(10));
    bold.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    // The text is measured with the very font it is drawn in, plus 12 for the two round ends.
    const int width = file.isVideo() ? card.px(26) : QFontMetrics(bold).horizontalAdvance(text) + card.px(12);
    const QRect pill = card.visual(QRect(tile.left() + card.px(6), tile.bottom() - card.px(26),
                                         qMin(width, tile.width() - card.px(12)), card.px(20)));
    painter->setPen(Qt::NoPen);
    painter->setBrush(mediaWithAlpha(theme.colorScheme.scrim, 0.55));
    painter->drawRoundedRect(pill, card.px(10), card.px(10));
    if (file.isVideo()) {
      const double side = card.px(16);
      paintLineIcon(*painter, QRectF(pill.center().x() - side / 2, pill.center().y() - side / 2, side, side),
                    LineIcon::video, theme.roles.onAccent);
    } else {
      painter->setFont(bold);
      painter->setPen(theme.roles.onAccent);
      // A name without a "." arrives here whole and can be wider than the capped pill, so it is
      // shortened with an ellipsis.
      painter->drawText(pill, Qt::AlignCenter, QFontMetrics(bold).elidedText(text, Qt::ElideRight, pill.width()));
    }
  }
  if (position > 0 || card.hovered) paintMediaBadge(painter, badgeRect(card.card, card.direction), position, card.font);
  // menuButtonRect and badgeRect turn with the direction themselves; passing their result through
  // card.visual as well would mirror it twice.
  const QRect menu = menuButtonRect(card.card, card.direction);
  painter->setPen(Qt::NoPen);
  painter->setBrush(mediaWithAlpha(theme.colorScheme.scrim, 0.35));
  painter->drawEllipse(menu);
  const double side = card.px(18);
  // The integer centre of an even-sized box lies up and left of its middle: a 28 px button at 4
  // reports 17, not 18. The half pixel brings the icon closer.
  paintLineIcon(*painter, QRectF(menu.center().x() - side / 2 + 0.5, menu.center().y() - side / 2 + 0.5, side, side),
                LineIcon::moreVertical, theme.roles.onAccent);
}

// Positions are worked out as if left to right and turned by card.visual just before drawing.
// Unlike on tiles, selected folders show their number here.
void MediaItemDelegate::paintListRow(QPainter* painter, const RecordCardPaint& card, const FileObject& file) const {
  const Theme& theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().app().media().browser();
  const int position = selectionPosition(file);
  painter->setRenderHint(QPainter::Antialiasing);
  if (position > 0) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(mediaWithAlpha(theme.colorScheme.primaryContainer, 0.12));
    painter->drawRoundedRect(card.card, card.px(12), card.px(12));
  }
  const int lead = card.px(40);
  // Both versions are needed: the text and the number's circle are placed from `leadLogical`,
  // while `leading` is where the box really appears.
  const QRect leadLogical(card.content.left(), card.content.center().y() - lead / 2, lead, lead);
  const QRect leading = card.visual(leadLogical);
  if (file.isImage()) {
    const QImage picture = preview(file, leading.size());
    if (!picture.isNull()) {
      paintMediaCover(painter, leading, picture, card.px(8));
    } else {
      const double side = card.px(24);
      paintLineIcon(*painter, QRectF(leading.center().x() - side / 2, leading.center().y() - side / 2, side, side),
                    previewFailed(file) ? LineIcon::brokenImage : LineIcon::image, theme.colorScheme.secondary);
    }
    painter->setPen(QPen(theme.colorScheme.outlineVariant, 1));
    // Without this the brush of the selection tint could still be set, and the outline would fill
    // over the picture.
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(leading, card.px(8), card.px(8));
  } else {
    paintTypeBox(painter, leading, file, card.px(24));
  }
  if (position > 0) {
    const int dot = card.px(18);
    // The circle hangs 4 px over the box's top trailing corner. With the box ending at 51 and no
    // scaling, it starts at 51 + 4 - 18 + 1 = 38 and ends at 55.
    const QRect circle = card.visual(QRect(leadLogical.right() + card.px(4) - dot + 1, leadLogical.top() - card.px(4), dot, dot));
    // A pen in the surface colour leaves a gap between the circle and the picture.
    painter->setPen(QPen(theme.colorScheme.surface, 2));
    painter->setBrush(theme.colorScheme.primary);
    painter->drawEllipse(circle);
    QFont small = card.font;
    small.setWeight(QFont::Bold);
    small.setPixelSize(card.px(10));
    painter->setFont(small);
    painter->setPen(theme.colorScheme.onPrimary);
    painter->drawText(circle, Qt::AlignCenter, QString::number(position));
  }
  const int textLeft = leadLogical.right() + card.px(12);
  // The 40 taken off at the end keep long names out from under the chevron or the menu icon.
  const int textWidth = card.content.right() - card.px(40) - textLeft;
  QFont title = card.font;
  title.setWeight(file.isDirectory() ? QFont::Bold : QFont::DemiBold);
  painter->setFont(title);
  painter->setPen(theme.colorScheme.onSurface);
  drawLine(painter, card, QRect(textLeft, card.content.top(), textWidth, card.content.height() / 2), file.niceName());
  QFont subtitle = card.font;
  // pixelSize() is -1 for a font set in points, which then falls back to 12. Otherwise the line is
  // 2 px smaller than the title, but not below 10: 13 gives 11, and 11 gives 10.
  subtitle.setPixelSize(qMax(10, card.font.pixelSize() > 0 ? card.font.pixelSize() - 2 : card.px(12)));
  painter->setFont(subtitle);
  painter->setPen(theme.roles.mutedText);
  const QString detail =
      file.isDirectory() ? texts.folder()
                         : QStringList{file.mimeType().value_or(QString()), mediaSizeText(file.size),
                                       mediaDateText(file.lastModified)}
                               .join(QStringLiteral(" • "));
  drawLine(painter, card, QRect(textLeft, card.content.center().y(), textWidth, card.content.height() / 2), detail);
  const QRect trailing = menuButtonRect(card.card, card.direction);
  const double side = card.px(20);
  const QRectF icon(trailing.center().x() - side / 2, trailing.center().y() - side / 2, side, side);
  if (file.isDirectory()) {
    painter->save();
    if (card.rightToLeft()) {
      // The chevron points ahead, which is to the left in right to left.
      painter->translate(icon.center());
      // Scaling by -1 mirrors about the painter's origin, so the origin is moved to the icon's
      // centre first and back afterwards; otherwise the chevron would land outside the row.
      painter->scale(-1, 1);
      painter->translate(-icon.center());
    }
    paintLineIcon(*painter, icon, LineIcon::chevron, theme.roles.mutedText);
    painter->restore();
  } else {
    paintLineIcon(*painter, icon, LineIcon::moreVertical, theme.roles.mutedText);
  }
}

}  // namespace ravureda

#include "moc_media_item_delegate.cpp"
