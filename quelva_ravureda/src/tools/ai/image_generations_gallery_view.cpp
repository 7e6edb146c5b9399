/*
 * Shows the merchant's generated images as a searchable grid or feed, with a strip of stories and
 * a bottom sheet for one post. A bloc holds the loaded posts; its state changes, and each
 * keystroke, mode change or resize, run render, which filters the posts and hands them to two
 * painted widgets. These have no child widget per post: they compute rectangles, use the same ones
 * to paint and to find taps, and call back into the view. The view holds what they share, the
 * likes and the loaded pictures, and starts a picture's load when it is first asked for.
 */
#include "quelva_ravureda/src/tools/ai/image_generations_gallery_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_gallery.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/gallery/gallery_post.h"
#include "quelva_ravureda/src/tools/ai/gallery/gallery_shimmer.h"
#include "quelva_ravureda/src/tools/ai/gallery/image_generations_gallery_bloc.h"
#include "quelva_ravureda/src/widgets/floating_button.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/pull_to_refresh.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

namespace ravureda {

namespace {

int galleryPx(double logical) { return UiScale::instance().px(logical); }

const ColorScheme& galleryScheme() { return currentTheme().colorScheme; }

const Translations& galleryTexts() { return LocaleSettings::instance().currentTranslations(); }

QString galleryNameOr(const QString& name) { return name.isEmpty() ? galleryTexts().app().aiGallery().userFallback() : name; }

// `image` cropped to fill `box`.
void galleryDrawCover(QPainter& painter, const QRectF& box, const QImage& image) {
  // The image is scaled until it fills both sides, then centred, and the clip cuts the overhang. A
  // 200 x 100 image in a 50 x 50 box becomes 100 x 50 and loses 25 at each side.
  const QSizeF cover = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
  painter.save();
  // Intersecting keeps the clip a caller has set, such as the circle of an avatar or a story.
  painter.setClipRect(box, Qt::IntersectClip);
  painter.drawImage(QRectF(box.center() - QPointF(cover.width() / 2, cover.height() / 2), cover), image);
  painter.restore();
}

void galleryDrawIcon(QPainter& painter, const QRectF& box, LineIcon icon, const QColor& colour, int side) {
  const QPixmap glyph = lineIcon(icon, colour, galleryPx(side)).pixmap(galleryPx(side), galleryPx(side));
  painter.drawPixmap(QPointF(box.center().x() - glyph.width() / 2.0, box.center().y() - glyph.height() / 2.0), glyph);
}

// A round avatar: the photo, else a person glyph.
void galleryDrawAvatar(QPainter& painter, const QRectF& box, const QImage& photo, const QColor& glyphColour) {
  QPainterPath circle;
  circle.addEllipse(box);
  painter.save();
  painter.setClipPath(circle, Qt::IntersectClip);
  if (!photo.isNull()) {
    galleryDrawCover(painter, box, photo);
  } else {
    painter.fillPath(circle, QColor(0, 0, 0, 40));
    // The box is already in scaled pixels, so the division takes the zoom out before
    // galleryDrawIcon puts it back in; without it the zoom would count twice.
    galleryDrawIcon(painter, box, LineIcon::person, glyphColour, int(box.width() * 0.6 / UiScale::instance().zoom()));
  }
  painter.restore();
}

void galleryDrawHeart(QPainter& painter, const QRectF& box, bool liked, const QColor& outline) {
  const double w = box.width();
  const double h = box.height();
  // Two mirrored curves, from the bottom tip at 0.85 of the height up to the notch at 0.28 and
  // down again. Some control points lie outside the box, but the curves do not reach them:
  // halfway, the left one is at about 0.16 of the width.
  QPainterPath heart;
  heart.moveTo(box.left() + w / 2, box.top() + h * 0.85);
  heart.cubicTo(box.left() - w * 0.1, box.top() + h * 0.45, box.left() + w * 0.2, box.top() - h * 0.05,
                box.left() + w / 2, box.top() + h * 0.28);
  heart.cubicTo(box.left() + w * 0.8, box.top() - h * 0.05, box.left() + w * 1.1, box.top() + h * 0.45,
                box.left() + w / 2, box.top() + h * 0.85);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (liked) {
    painter.fillPath(heart, QColor(0xE5, 0x39, 0x35));
  } else {
    painter.setPen(QPen(outline, galleryPx(1.6)));
    painter.drawPath(heart);
  }
  painter.restore();
}

// Text laid out in at most `lines` lines of `width`, the last one elided.
void galleryDrawLines(QPainter& painter, const QRectF& box, const QString& text, int lines, Qt::Alignment align) {
  // The painter's font and pen must be set before the call. Of the box only the left, top and
  // width count: the number of lines bounds the height, and a text that runs out early leaves the
  // lines below unused.
  const QFontMetricsF metrics(painter.font());
  QStringList shown;
  QString rest = text;
  for (int i = 0; i < lines && !rest.isEmpty(); ++i) {
    // The last allowed line takes all the text that remains, so the elision mark appears only when
    // something is really left out.
    if (i == lines - 1) {
      shown.append(metrics.elidedText(rest, Qt::ElideRight, box.width()));
      break;
    }
    QTextLayout layout(rest, painter.font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(box.width());
    layout.endLayout();
    // At least one character is taken in each round, so the rest shrinks even when the width is
    // too narrow for the layout to place any.
    const int taken = std::max(1, line.textLength());
    shown.append(rest.left(taken).trimmed());
    rest = rest.mid(taken);
  }
  double y = box.top();
  for (const QString& line : shown) {
    painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()), int(align | Qt::AlignVCenter), isolatedText(line));
    y += metrics.height();
  }
}

// ---- the painted posts -----------------------------------------------------

// The grid or the feed of the filtered posts, painted; taps are found by
// their place.
class GalleryPostsCanvas final : public QWidget {
 public:
  // No parent is given here: the page's layout adopts the canvas. The fixed vertical policy leaves
  // the height to setFixedHeight, since it follows from the width and the posts.
  explicit GalleryPostsCanvas(ImageGenerationsGalleryView& view) : QWidget(nullptr), view_(view) {
    setObjectName(QStringLiteral("galleryPosts"));
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }

  void setPosts(QList<quelva::JsonObject> posts, ImageGenerationsGalleryView::Mode mode, int columns) {
    // The same shared list drawn the same way (a key that leaves the query
    // as it was) has nothing new to paint.
    const bool same = laidOut_ && mode == mode_ && columns == columns_ && posts.size() == posts_.size() &&
                      posts.constData() == posts_.constData();
    // The list is kept even when nothing changed. Holding it keeps its buffer alive, so a
    // different list cannot turn up at the same address and pass for this one in the comparison
    // above.
    posts_ = std::move(posts);
    mode_ = mode;
    columns_ = columns;
    if (same) return;
    laidOut_ = true;
    setFixedHeight(contentHeight(width()));
    update();
  }

  // Where each post sits, and its action spots.
  struct Spot {
    QRectF cell;
    QRectF image;
    QRectF heart;
    // This and the next two are set in the feed only. In the grid they stay null, and a null
    // rectangle contains no point, so a tap cannot hit them.
    QRectF remix;
    QRectF copy;
    QRectF open;
  };
  // Painting and tap finding both take their rectangles from here, so an action is tapped where it
  // is drawn. The result is in the canvas's own coordinates and already mirrored for
  // right-to-left.
  [[nodiscard]] Spot spotOf(qsizetype index) const {
    Spot spot;
    if (mode_ == ImageGenerationsGalleryView::Mode::grid) {
      const double gap = galleryPx(2);
      // The gaps between the columns come off the width first. 604 pixels with 3 columns and a gap
      // of 2 give tiles of 200, and post 4 lands in row 1, column 1, at 202, 202. The column count
      // must be at least 1.
      const double side = (width() - (columns_ - 1) * gap) / columns_;
      const qsizetype row = index / columns_;
      const qsizetype col = index % columns_;
      spot.cell = QRectF(col * (side + gap), row * (side + gap), side, side);
      spot.image = spot.cell;
      const double heart = galleryPx(18);
      spot.heart = QRectF(spot.cell.right() - heart - galleryPx(8), spot.cell.bottom() - heart - galleryPx(8), heart, heart);
    } else {
      const double cardWidth = std::min<double>(width(), galleryPx(560));
      const double left = (width() - cardWidth) / 2;
      double top = 0;
      // A card's top is the sum of the cards before it, as their heights differ with and without a
      // picture. The gap of 12 must match the one contentHeight adds, or the last card would be
      // cut or leave a blank below.
      for (qsizetype i = 0; i < index; ++i) top += feedCardHeight(i, cardWidth) + galleryPx(12);
      spot.cell = QRectF(left, top, cardWidth, feedCardHeight(index, cardWidth));
      const double header = galleryPx(52);
      spot.open = QRectF(spot.cell.right() - galleryPx(44), top + galleryPx(8), galleryPx(36), galleryPx(36));
      spot.image = QRectF(left, top + header, cardWidth, imageHeight(index, cardWidth));
      const double actions = spot.image.bottom();
      spot.heart = QRectF(left + galleryPx(8), actions + galleryPx(6), galleryPx(32), galleryPx(32));
      spot.remix = spot.heart.translated(galleryPx(40), 0);
      spot.copy = spot.remix.translated(galleryPx(40), 0);
    }
    // All the places above are worked out left to right and turned over together. In a width of
    // 600 a tile from 0 to 200 moves to 400 to 600; the vertical place stays.
    if (layoutDirection() == Qt::RightToLeft) {
      const auto flip = [this](QRectF& r) {
        if (!r.isNull()) r.moveLeft(width() - r.right());
      };
      flip(spot.cell);
      flip(spot.image);
      flip(spot.heart);
      flip(spot.remix);
      flip(spot.copy);
      flip(spot.open);
    }
    return spot;
  }

  [[nodiscard]] int contentHeight(int width) const {
    if (posts_.isEmpty() || width <= 0) return 0;
    if (mode_ == ImageGenerationsGalleryView::Mode::grid) {
      const double gap = galleryPx(2);
      const double side = (width - (columns_ - 1) * gap) / columns_;
      // Rounded up, so a part-filled last row counts: 7 posts in 3 columns make (7 + 2) / 3 = 3
      // rows.
      const qsizetype rows = (posts_.size() + columns_ - 1) / columns_;
      return int(std::ceil(rows * side + (rows - 1) * gap));
    }
    const double cardWidth = std::min<double>(width, galleryPx(560));
    double height = 0;
    for (qsizetype i = 0; i < posts_.size(); ++i) height += feedCardHeight(i, cardWidth) + (i ? galleryPx(12) : 0);
    return int(std::ceil(height));
  }

  [[nodiscard]] const QList<quelva::JsonObject>& posts() const { return posts_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const int wanted = contentHeight(width());
    // Setting the height causes another resize event; the comparison ends that chain, since the
    // height then already fits the width.
    if (height() != wanted) setFixedHeight(wanted);
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < posts_.size(); ++i) {
      const Spot spot = spotOf(i);
      // Skipping what lies outside the exposed area does more than save drawing: painting a post
      // asks for its pictures, and asking starts their load, so the canvas loads nothing for posts
      // that have not yet come into sight.
      if (!spot.cell.intersects(QRectF(event->rect()))) continue;
      if (mode_ == ImageGenerationsGalleryView::Mode::grid) {
        paintTile(painter, posts_.at(i), spot);
      } else {
        paintCard(painter, posts_.at(i), spot);
      }
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    for (qsizetype i = 0; i < posts_.size(); ++i) {
      const Spot spot = spotOf(i);
      if (!spot.cell.contains(at)) continue;
      const quelva::JsonObject post = posts_.at(i);
      // The heart is tested first because in the grid it lies on the tile, whose remaining area
      // opens the post. In the feed a tap beside the action spots does nothing.
      if (spot.heart.contains(at)) {
        view_.toggleLike(galleryPostId(post));
      } else if (mode_ == ImageGenerationsGalleryView::Mode::grid) {
        view_.openPost(post);
      } else if (spot.remix.contains(at)) {
        view_.openInEditor(post);
      } else if (spot.copy.contains(at)) {
        if (!galleryPostPrompt(post).isEmpty()) view_.copyPrompt(post, false);
      } else if (spot.open.contains(at)) {
        view_.openPost(post);
      }
      return;
    }
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Only the feed likes by double click. A single tap on a feed picture does nothing, so the
    // release events of the double click bring about no second action.
    if (mode_ != ImageGenerationsGalleryView::Mode::feed) return;
    for (qsizetype i = 0; i < posts_.size(); ++i) {
      const Spot spot = spotOf(i);
      if (spot.image.contains(event->position()) && !galleryPostImageUrl(posts_.at(i)).isEmpty()) {
        view_.toggleLike(galleryPostId(posts_.at(i)));
        return;
      }
    }
  }

 private:
  [[nodiscard]] double imageHeight(qsizetype index, double cardWidth) const {
    // A picture gets a square of the card's width whatever its own proportions, and is cropped to
    // it. At a given width the height therefore depends only on whether there is an address, and
    // the feed does not shift when a picture arrives.
    return galleryPostImageUrl(posts_.at(index)).isEmpty() ? galleryPx(320) : cardWidth;
  }
  [[nodiscard]] double feedCardHeight(qsizetype index, double cardWidth) const {
    const QFontMetricsF metrics(font());
    // Header 52, picture, action row 44 (6 + 32 + 6), three text lines and 16 below. The lines are
    // reserved even for a short prompt. Unscaled, a card 560 wide with a picture takes 672 plus
    // the lines. The offsets in spotOf and paintCard rely on these same parts.
    return galleryPx(52) + imageHeight(index, cardWidth) + galleryPx(44) + metrics.height() * 3 + galleryPx(16);
  }

  void paintPicture(QPainter& painter, const QRectF& box, const QString& url) {
    painter.fillRect(box, galleryScheme().surfaceContainerHighest);
    // The call returns at once and starts the load if need be. Three outcomes follow: the picture,
    // a glyph when there is no address or the load failed, and the bare background while it is
    // still on its way.
    const QImage image = url.isEmpty() ? QImage() : view_.picture(url);
    if (!image.isNull()) {
      galleryDrawCover(painter, box, image);
    } else if (url.isEmpty() || view_.pictureFailed(url)) {
      galleryDrawIcon(painter, box, LineIcon::image, galleryScheme().onSurfaceVariant, 32);
    }
  }

  void paintTile(QPainter& painter, const quelva::JsonObject& post, const Spot& spot) {
    paintPicture(painter, spot.cell, galleryPostImageUrl(post));
    // The band along the bottom edge, darkening towards 55 % black.
    const QRectF band(spot.cell.left(), spot.cell.bottom() - std::min(spot.cell.height(), double(galleryPx(84))),
                      spot.cell.width(), std::min(spot.cell.height(), double(galleryPx(84))));
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 140));
    painter.fillRect(band, shade);
    painter.setPen(Qt::white);
    QFont small = font();
    small = scaledFont(small, 0.85);
    const double pad = galleryPx(8);
    const double avatar = galleryPx(18);
    const QRectF row(band.left() + pad, band.bottom() - pad - avatar, band.width() - 2 * pad, avatar);
    const QString prompt = galleryPostPrompt(post);
    if (!prompt.isEmpty()) {
      QFont bold = small;
      bold.setBold(true);
      painter.setFont(bold);
      const double lineHeight = QFontMetricsF(bold).height();
      // The two prompt lines end 4 above the name row. The box is two lines tall and filled from
      // its top, so a prompt of one line leaves the lower one blank.
      galleryDrawLines(painter, QRectF(row.left(), row.top() - galleryPx(4) - 2 * lineHeight, row.width(), 2 * lineHeight),
                       prompt, 2, Qt::AlignLeading);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF avatarBox(rtl ? row.right() - avatar : row.left(), row.top(), avatar, avatar);
    galleryDrawAvatar(painter, avatarBox, pictureOf(galleryPostUserPhoto(post)), Qt::white);
    painter.setFont(small);
    // The name gets what is left between avatar and heart. Unscaled, a tile 200 wide has a row of
    // 184; less 18, 18, 6 and 8 that is 134, from 32 to 166, and the heart begins at 174.
    const QRectF nameBox(rtl ? spot.heart.right() + pad : avatarBox.right() + galleryPx(6), row.top(),
                         row.width() - avatar - spot.heart.width() - galleryPx(6) - pad, avatar);
    painter.drawText(nameBox, int(Qt::AlignLeading | Qt::AlignVCenter),
                     QFontMetricsF(small).elidedText(isolatedText(galleryNameOr(galleryPostUserName(post))), Qt::ElideRight,
                                                     nameBox.width()));
    galleryDrawHeart(painter, spot.heart.adjusted(2, 2, -2, -2), view_.likedIds().contains(galleryPostId(post)), Qt::white);
  }

  void paintCard(QPainter& painter, const quelva::JsonObject& post, const Spot& spot) {
    const QColor ink = galleryScheme().onSurface;
    QPainterPath card;
    const double radius = galleryPx(16);
    // The half-pixel inset keeps the one-pixel outline, drawn half to either side of the path,
    // within the card's cell.
    card.addRoundedRect(spot.cell.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(card, currentTheme().cardColor);
    painter.save();
    painter.setClipPath(card);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double pad = galleryPx(12);
    const double avatar = galleryPx(32);
    const QRectF avatarBox(rtl ? spot.cell.right() - pad - avatar : spot.cell.left() + pad, spot.cell.top() + galleryPx(10),
                           avatar, avatar);
    galleryDrawAvatar(painter, avatarBox, pictureOf(galleryPostUserPhoto(post)), ink);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(ink);
    const QRectF nameBox(rtl ? spot.open.right() + galleryPx(8) : avatarBox.right() + galleryPx(10), avatarBox.top(),
                         spot.cell.width() - 2 * pad - avatar - spot.open.width() - galleryPx(18), avatar);
    painter.drawText(nameBox, int(Qt::AlignLeading | Qt::AlignVCenter),
                     QFontMetricsF(bold).elidedText(isolatedText(galleryNameOr(galleryPostUserName(post))), Qt::ElideRight,
                                                    nameBox.width()));
    galleryDrawIcon(painter, spot.open, LineIcon::openInNew, ink, 20);
    paintPicture(painter, spot.image, galleryPostImageUrl(post));
    galleryDrawHeart(painter, spot.heart.adjusted(galleryPx(6), galleryPx(6), -galleryPx(6), -galleryPx(6)),
                     view_.likedIds().contains(galleryPostId(post)), ink);
    galleryDrawIcon(painter, spot.remix, LineIcon::sparkle, ink, 20);
    const QString prompt = galleryPostPrompt(post);
    QColor copyInk = ink;
    if (prompt.isEmpty()) copyInk.setAlphaF(0.35);
    galleryDrawIcon(painter, spot.copy, LineIcon::copy, copyInk, 20);
    // Back from the bold font of the name. The lines must be measured in the widget's own font, as
    // feedCardHeight reserved their room with it.
    painter.setFont(font());
    painter.setPen(ink);
    const double lineHeight = QFontMetricsF(font()).height();
    galleryDrawLines(painter,
                     QRectF(spot.cell.left() + pad, spot.heart.bottom() + galleryPx(6), spot.cell.width() - 2 * pad,
                            3 * lineHeight),
                     prompt.isEmpty() ? QStringLiteral("—") : prompt, 3, Qt::AlignLeading);
    // The clip goes before the outline is drawn; otherwise it would cut off the outer half of the
    // line.
    painter.restore();
    painter.setPen(QPen(galleryScheme().outlineVariant, 1));
    painter.drawPath(card);
  }

  QImage pictureOf(const QString& url) { return url.isEmpty() ? QImage() : view_.picture(url); }

  ImageGenerationsGalleryView& view_;
  QList<quelva::JsonObject> posts_;
  ImageGenerationsGalleryView::Mode mode_ = ImageGenerationsGalleryView::Mode::grid;
  int columns_ = 2;
  // False until the first setPosts, so an empty first list that equals the defaults still gets its
  // height set.
  bool laidOut_ = false;
};

// The round stories of the first twelve filtered posts.
class GalleryStoriesStrip final : public QWidget {
 public:
  explicit GalleryStoriesStrip(ImageGenerationsGalleryView& view) : QWidget(nullptr), view_(view) {
    setObjectName(QStringLiteral("galleryStories"));
    setFixedHeight(galleryPx(110));
  }
  void setPosts(const QList<quelva::JsonObject>& posts) {
    // The same shared list has the same stories.
    if (from_ && posts.size() == from_->size() && posts.constData() == from_->constData()) return;
    from_ = posts;
    // The first twelve alone: cutting a shared list copies every post first.
    posts_ = posts.size() > 12 ? posts.first(12) : posts;
    // The minimum width is what makes the scrolling view around the strip scroll. Unscaled, twelve
    // stories need 12 * 76 = 912.
    setMinimumWidth(int(posts_.size() * stride()));
    update();
  }
  [[nodiscard]] qsizetype count() const { return posts_.size(); }
  [[nodiscard]] QRectF circleOf(qsizetype index) const {
    // Unscaled, story 2 starts at 8 + 2 * 76 = 160 and ends at 222. For right-to-left the row is
    // mirrored over the strip's full width, so the first story sits at the right end.
    QRectF circle(galleryPx(8) + index * stride(), galleryPx(10), galleryPx(62), galleryPx(62));
    if (layoutDirection() == Qt::RightToLeft) circle.moveLeft(width() - circle.right());
    return circle;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The strip is wider than its scrolling view: only the stories the view
    // shows are drawn, each cut where the view ends.
    const QRegion shown = visibleRegion();
    painter.setClipRegion(shown);
    const QColor primary = galleryScheme().primary;
    for (qsizetype i = 0; i < posts_.size(); ++i) {
      const QRectF circle = circleOf(i);
      // The 30 added below take in the name, which ends 24 under the circle. A skipped story does
      // not ask for its picture either, so the strip loads none before its story comes into view.
      if (!shown.boundingRect().intersects(circle.adjusted(0, 0, 0, galleryPx(30)).toAlignedRect())) continue;
      const QRectF inner = circle.adjusted(galleryPx(3), galleryPx(3), -galleryPx(3), -galleryPx(3));
      QPainterPath round;
      round.addEllipse(inner);
      painter.fillPath(round, galleryScheme().surfaceContainerHighest);
      const QString url = galleryPostImageUrl(posts_.at(i));
      if (!url.isEmpty()) {
        const QImage image = view_.picture(url);
        if (!image.isNull()) {
          painter.save();
          painter.setClipPath(round);
          galleryDrawCover(painter, inner, image);
          painter.restore();
        }
      }
      painter.setPen(QPen(primary, galleryPx(2)));
      painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
      painter.setPen(galleryScheme().onSurface);
      const QRectF name(circle.left(), circle.bottom() + galleryPx(6), circle.width(), galleryPx(18));
      painter.drawText(name, int(Qt::AlignHCenter | Qt::AlignVCenter),
                       fontMetrics().elidedText(isolatedText(galleryNameOr(galleryPostUserName(posts_.at(i)))),
                                                Qt::ElideRight, int(name.width())));
    }
  }
  // The square around the circle is tested, not the name below it. The squares are 62 wide and 76
  // apart, so at most one matches and the loop needs no early end.
  void mouseReleaseEvent(QMouseEvent* event) override {
    for (qsizetype i = 0; i < posts_.size(); ++i)
      if (circleOf(i).contains(event->position())) view_.openPost(posts_.at(i));
  }

 private:
  [[nodiscard]] double stride() const { return galleryPx(62 + 14); }
  ImageGenerationsGalleryView& view_;
  std::optional<QList<quelva::JsonObject>> from_;  // the list the stories were taken from
  QList<quelva::JsonObject> posts_;
};

// A placeholder shape the shimmer sweeps over: a rounded box, or a circle.
class GallerySkeletonShape final : public QWidget {
 public:
  GallerySkeletonShape(double radius, bool circle) : radius_(radius), circle_(circle) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (circle_) {
      shape.addEllipse(QRectF(rect()));
    } else {
      shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    }
    painter.fillPath(shape, galleryScheme().surfaceContainerHighest);
  }

 private:
  double radius_;
  bool circle_;
};

QWidget* galleryShimmerBox(double radius, bool circle = false) {
  return new GalleryShimmer(new GallerySkeletonShape(radius, circle));
}

}  // namespace

ImageGenerationsGalleryView::ImageGenerationsGalleryView(ImageGenerationsGalleryViewServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("imageGenerationsGallery"));
  // The bloc has to exist before build, since the signals wired there lead to render and onScroll,
  // which read its state. The generations service is dereferenced here and must not be null.
  bloc_ = new ImageGenerationsGalleryBloc(*services_.generations, this);
  build();
  // Connected only after build, so no state change can reach render before its widgets exist.
  connect(bloc_, &BlocBase::stateChanged, this, &ImageGenerationsGalleryView::render);
  connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &ImageGenerationsGalleryView::retranslate);
  bloc_->add(gallery_event::Load{true});
  render();
}

ImageGenerationsGalleryView::~ImageGenerationsGalleryView() {
  // The sheet's buttons call back into this view, so it is dismissed while the view is still
  // whole; the bloc is closed after it.
  if (sheet_) sheet_->dismiss();
  bloc_->close();
}

void ImageGenerationsGalleryView::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("galleryAppBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(galleryPx(8), galleryPx(6), galleryPx(8), galleryPx(6));
  backButton_ = new QToolButton(bar);
  backButton_->setObjectName(QStringLiteral("galleryBack"));
  backButton_->setAutoRaise(true);
  backButton_->setFixedSize(galleryPx(36), galleryPx(36));
  connect(backButton_, &QToolButton::clicked, this, [this] {
    if (services_.back) services_.back();
  });
  barRow->addWidget(backButton_);
  title_ = new QLabel(bar);
  QFont titleFont = title_->font();
  titleFont = scaledFont(titleFont, 1.25);
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  barRow->addWidget(title_, 1);
  create_ = new QPushButton(bar);
  create_->setObjectName(QStringLiteral("galleryCreate"));
  connect(create_, &QPushButton::clicked, this, [this] {
    if (services_.go) services_.go(QStringLiteral("/tools/imageGen"));
  });
  barRow->addWidget(create_);
  for (const auto& make : {services_.languageButton, services_.profileButton})
    if (make)
      if (QWidget* widget = make()) barRow->addWidget(widget);
  outer->addWidget(bar);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("galleryScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(galleryPx(12), galleryPx(8), galleryPx(12), galleryPx(24));
  column->setSpacing(galleryPx(10));

  explore_ = new QLabel(page);
  QFont heavy = explore_->font();
  heavy = scaledFont(heavy, 1.6);
  heavy.setWeight(QFont::ExtraBold);
  explore_->setFont(heavy);
  column->addWidget(explore_);
  search_ = new QLineEdit(page);
  search_->setObjectName(QStringLiteral("gallerySearch"));
  searchIcon_ = search_->addAction(QIcon(), QLineEdit::LeadingPosition);
  search_->setMinimumHeight(galleryPx(40));
  // Typing filters the posts already loaded; it sends no request.
  connect(search_, &QLineEdit::textChanged, this, &ImageGenerationsGalleryView::render);
  column->addWidget(search_);

  auto* storyScroll = new QScrollArea(page);
  storyScroll->setFrameShape(QFrame::NoFrame);
  storyScroll->setWidgetResizable(true);
  storyScroll->setFixedHeight(galleryPx(110) + galleryPx(12));
  storyScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* storyHolder = new QWidget;
  auto* storyRow = new QHBoxLayout(storyHolder);
  storyRow->setContentsMargins(0, 0, 0, 0);
  storySkeleton_ = new QWidget(storyHolder);
  auto* skeletonRow = new QHBoxLayout(storySkeleton_);
  skeletonRow->setContentsMargins(galleryPx(8), galleryPx(10), 0, 0);
  skeletonRow->setSpacing(galleryPx(14));
  // The placeholders repeat the strip's measures, circles of 62 with 14 between and the same
  // margins of 8 and 10, so the real stories appear where the placeholders were.
  for (int i = 0; i < 8; ++i) {
    auto* story = new QWidget(storySkeleton_);
    auto* storyColumn = new QVBoxLayout(story);
    storyColumn->setContentsMargins(0, 0, 0, 0);
    storyColumn->setSpacing(galleryPx(8));
    QWidget* circle = galleryShimmerBox(0, true);
    circle->setFixedSize(galleryPx(62), galleryPx(62));
    QWidget* line = galleryShimmerBox(galleryPx(5));
    line->setFixedSize(galleryPx(62), galleryPx(10));
    storyColumn->addWidget(circle);
    storyColumn->addWidget(line);
    storyColumn->addStretch(1);
    skeletonRow->addWidget(story);
  }
  skeletonRow->addStretch(1);
  storyRow->addWidget(storySkeleton_);
  stories_ = new GalleryStoriesStrip(*this);
  storyRow->addWidget(stories_, 1);
  storyScroll->setWidget(storyHolder);
  column->addWidget(storyScroll);

  auto* section = new QHBoxLayout;
  auto* sectionIcon = new QLabel(page);
  sectionIcon_ = sectionIcon;
  section->addWidget(new NiceMask(sectionIcon));
  sectionTitle_ = new QLabel;
  QFont sectionFont = sectionTitle_->font();
  sectionFont.setWeight(QFont::DemiBold);
  sectionTitle_->setFont(sectionFont);
  section->addWidget(new NiceMask(sectionTitle_));
  section->addStretch(1);
  gridButton_ = new QToolButton(page);
  gridButton_->setObjectName(QStringLiteral("galleryGridMode"));
  gridButton_->setCheckable(true);
  feedButton_ = new QToolButton(page);
  feedButton_->setObjectName(QStringLiteral("galleryFeedMode"));
  feedButton_->setCheckable(true);
  // A click on the button that is already checked would uncheck it; setMode ends in render, which
  // sets both buttons from the mode and so keeps exactly one checked.
  connect(gridButton_, &QToolButton::clicked, this, [this] { setMode(Mode::grid); });
  connect(feedButton_, &QToolButton::clicked, this, [this] { setMode(Mode::feed); });
  section->addWidget(gridButton_);
  section->addWidget(feedButton_);
  column->addLayout(section);

  skeleton_ = new QWidget(page);
  skeleton_->setObjectName(QStringLiteral("gallerySkeleton"));
  column->addWidget(skeleton_);
  canvas_ = new GalleryPostsCanvas(*this);
  column->addWidget(canvas_);
  moreSpinner_ = new ProgressSpinner(galleryPx(20), page);
  column->addWidget(moreSpinner_, 0, Qt::AlignHCenter);
  endMark_ = new QLabel(QStringLiteral("—"), page);
  endMark_->setObjectName(QStringLiteral("galleryEnd"));
  endMark_->setAlignment(Qt::AlignCenter);
  column->addWidget(endMark_);
  column->addStretch(1);
  scroll_->setWidget(page);
  outer->addWidget(scroll_, 1);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ImageGenerationsGalleryView::onScroll);
  // Pulling the page down past its top starts over from page 1.
  pull_ = new PullToRefresh(*scroll_, this);
  connect(pull_, &PullToRefresh::refreshRequested, this, &ImageGenerationsGalleryView::reload);
  scroll_->viewport()->installEventFilter(this);

  top_ = new QPushButton(this);
  top_->setObjectName(QStringLiteral("galleryTop"));
  // Back to the top in 450 ms, easing out.
  auto* glide = new AnimationController(std::chrono::milliseconds(450), this);
  auto glideFrom = std::make_shared<int>(0);
  connect(glide, &AnimationController::valueChanged, this, [this, glideFrom](double t) {
    // The position shrinks from the start to 0 as the curve goes from 0 to 1: from 900, a curve
    // value of 0.75 gives 225.
    scroll_->verticalScrollBar()->setValue(int(std::lround(*glideFrom * (1.0 - easeOutCubicCurve().valueForProgress(t)))));
  });
  connect(top_, &QPushButton::clicked, this, [this, glide, glideFrom] {
    *glideFrom = scroll_->verticalScrollBar()->value();
    // The start is stored before this reset; a change reported from it would otherwise move the
    // page to the start of the last glide.
    glide->setValue(0);
    glide->forward();
  });
  top_->hide();
  topPlace_ = new FloatingButton(*top_, *this, galleryPx(16));
  topPlace_->setList(scroll_, roomAsContentMargin(*scroll_, galleryPx(24)));
  // The glyphs are drawn in the theme's colours: again after a change of theme.
  bindTheme(this, [this] { retranslate(); });
}

// Sets texts and icons together, because the back arrow depends on the layout direction and the
// glyphs on the theme. It builds each value from the current settings, so it can run any number of
// times.
void ImageGenerationsGalleryView::retranslate() {
  const auto& texts = galleryTexts().app().aiGallery();
  backButton_->setToolTip(texts.back());
  QImage back = lineIcon(LineIcon::chevron, galleryScheme().onSurface, galleryPx(20))
                    .pixmap(galleryPx(20), galleryPx(20))
                    .toImage();
  // The chevron points ahead; back is the other way.
  if (layoutDirection() == Qt::LeftToRight) back = back.mirrored(true, false);
  backButton_->setIcon(QIcon(QPixmap::fromImage(back)));
  const ColorScheme& scheme = galleryScheme();
  create_->setIcon(lineIcon(LineIcon::sparkle, scheme.onSurface, galleryPx(18)));
  searchIcon_->setIcon(lineIcon(LineIcon::search, scheme.onSurfaceVariant, galleryPx(18)));
  sectionIcon_->setPixmap(lineIcon(LineIcon::image, scheme.primary, galleryPx(20)).pixmap(galleryPx(20), galleryPx(20)));
  gridButton_->setIcon(lineIcon(LineIcon::apps, scheme.onSurface, galleryPx(18)));
  feedButton_->setIcon(lineIcon(LineIcon::listBulleted, scheme.onSurface, galleryPx(18)));
  top_->setIcon(lineIcon(LineIcon::arrowUp, scheme.onSurface, galleryPx(18)));
  title_->setText(texts.title());
  create_->setText(texts.create());
  explore_->setText(texts.explore());
  search_->setPlaceholderText(texts.searchHint());
  sectionTitle_->setText(galleryTexts().app().stores().views().aiTools().myImageGallery());
  gridButton_->setToolTip(texts.gridView());
  feedButton_->setToolTip(texts.feedView());
  top_->setText(texts.top());
  top_->adjustSize();
  placeTopButton();
}

// The last result is kept with the query and the list it came from. The posts are compared by
// buffer address and size, which is quick and holds because shown_ keeps that buffer alive.
// Returning the same shared list is what lets the canvas and the strip see that nothing changed
// and skip their work.
QList<quelva::JsonObject> ImageGenerationsGalleryView::filteredPosts() const {
  const ImageGenerationsGalleryState& now = bloc_->state();
  const QString query = search_->text().trimmed();
  if (query != shown_.query || now.posts.constData() != shown_.of.constData() || now.posts.size() != shown_.of.size())
    shown_ = {query, now.posts, filterGalleryPosts(now.posts, now.searchTexts, query, searches_)};
  return shown_.posts;
}

int ImageGenerationsGalleryView::columnCount() const {
  // The window's width decides, not the view's own, and the zoom is taken out: 1500 pixels at a
  // zoom of 1.5 count as 1000.
  const QWidget* w = window();
  return galleryColumnCount(int((w ? w->width() : width()) / UiScale::instance().zoom()));
}

void ImageGenerationsGalleryView::setMode(Mode mode) {
  mode_ = mode;
  render();
}

// Brings the widgets in line with the bloc's state, the query, the mode and the width. It needs
// the widgets build makes, but asks for no pages and adds no event to the bloc, so any change may
// simply call it again.
void ImageGenerationsGalleryView::render() {
  const ImageGenerationsGalleryState& now = bloc_->state();
  // Placeholders show only while the first load has nothing yet; posts still in the state during a
  // reload stay on view.
  const bool skeletons = now.isFirstLoading && now.posts.isEmpty();
  const QList<quelva::JsonObject> shown = filteredPosts();
  const int columns = columnCount();

  storySkeleton_->setVisible(skeletons);
  stories_->setVisible(!skeletons);
  // The cast holds because build made stories_ a GalleryStoriesStrip. While hidden, the strip is
  // given an empty list and so keeps no earlier stories.
  static_cast<GalleryStoriesStrip*>(stories_)->setPosts(skeletons ? QList<quelva::JsonObject>{} : shown);

  skeleton_->setVisible(skeletons);
  if (skeletons && skeletonColumns_ != columns) {
    // 24 shimmering squares in the grid's column count.
    skeletonColumns_ = columns;
    // Only the cells themselves are listed. A recursive search would also return the shapes inside
    // them, which die with their cell, and they would be deleted twice.
    qDeleteAll(skeleton_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete skeleton_->layout();
    auto* cells = new QGridLayout(skeleton_);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(galleryPx(10));
    for (int i = 0; i < 24; ++i) {
      QWidget* cell = galleryShimmerBox(galleryPx(14));
      cell->setParent(skeleton_);
      cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      cells->addWidget(cell, i / columns, i % columns);
    }
  }
  if (skeletons) {
    // The width left after the page margins of 12 on either side and the gaps of 10, shared out so
    // that the cells are about square. Unscaled, 624 with 3 columns gives (624 - 24 - 20) / 3 =
    // 193. The height is set at each render because the viewport may have changed.
    const int side = (scroll_->viewport()->width() - galleryPx(24) - (columns - 1) * galleryPx(10)) / std::max(1, columns);
    for (QWidget* cell : skeleton_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      cell->setFixedHeight(std::max(galleryPx(40), side));
  }

  auto* canvas = static_cast<GalleryPostsCanvas*>(canvas_);
  canvas->setVisible(!skeletons);
  canvas->setPosts(skeletons ? QList<quelva::JsonObject>{} : shown, mode_, columns);

  gridButton_->setChecked(mode_ == Mode::grid);
  feedButton_->setChecked(mode_ == Mode::feed);
  moreSpinner_->setVisible(now.isLoadingMore);
  endMark_->setVisible(!now.isLoadingMore && !now.hasMore && !now.isFirstLoading);
  top_->setVisible(mode_ == Mode::feed);
  placeTopButton();
}

void ImageGenerationsGalleryView::onScroll() {
  const ImageGenerationsGalleryState& now = bloc_->state();
  // One page at a time: while a load runs, further scrolling asks for nothing.
  if (!now.hasMore || now.isFirstLoading || now.isLoadingMore) return;
  // Called on scrolls only: a page that does not fill the window waits
  // for the merchant to scroll.
  QScrollBar* bar = scroll_->verticalScrollBar();
  const int left = std::max(0, bar->maximum() - bar->value());
  if (left < galleryPx(kPagingDistance)) bloc_->add(gallery_event::Load{false});
}

void ImageGenerationsGalleryView::reload() { bloc_->add(gallery_event::Load{true}); }

// The like is kept in this set and not sent anywhere from here. Repainting the canvas is enough
// for the grid and the feed; the sheet repaints its own heart after calling this.
void ImageGenerationsGalleryView::toggleLike(const QString& id) {
  if (liked_.contains(id)) {
    liked_.remove(id);
  } else {
    liked_.insert(id);
  }
  canvas_->update();
}

void ImageGenerationsGalleryView::openInEditor(const quelva::JsonObject& post) {
  const QString id = galleryPostId(post);
  if (id.isEmpty() || !services_.go) return;
  services_.go(galleryRemixLocation(id));
}

void ImageGenerationsGalleryView::copyPrompt(const quelva::JsonObject& post, bool fromSheet) {
  const QString prompt = galleryPostPrompt(post);
  if (prompt.isEmpty()) return;
  ClipboardService& clipboard = clipboardOrNative(services_.clipboard);
  copyAndTell(fromSheet && sheet_ ? this : nullptr, clipboard, prompt, galleryTexts().app().aiGallery().copied());
}

// Called while painting, so it has to answer at once: the picture if it has arrived, else a null
// image. Addresses under way and addresses that failed are remembered, so repeated paints start no
// second load and do not try a failed one again.
QImage ImageGenerationsGalleryView::picture(const QString& url) {
  if (const auto found = pictures_.constFind(url); found != pictures_.constEnd()) return *found;
  if (loadingPictures_.contains(url) || failedPictures_.contains(url)) return {};
  loadingPictures_.insert(url);
  (void)[](QPointer<ImageGenerationsGalleryView> self, QString address) -> QCoro::Task<void> {
    // The lambda captures nothing, because the closure is gone at the end of the statement while
    // the coroutine may still wait. The view pointer and the address are parameters, which live in
    // the coroutine's own frame.
    auto loading = NetworkImageCache::instance().load(QUrl(address));
    const QImage image = co_await std::move(loading);
    // The view may have been destroyed during the wait; from here on its members are used.
    if (!self) co_return;
    self->loadingPictures_.remove(address);
    if (image.isNull()) {
      self->failedPictures_.insert(address);
    } else {
      self->pictures_.insert(address, image);
    }
    // Either widget may have asked for the picture, so both repaint; their paint calls picture
    // again and now finds the answer.
    self->canvas_->update();
    self->stories_->update();
  }(QPointer<ImageGenerationsGalleryView>(this), url);
  return {};
}

bool ImageGenerationsGalleryView::openPost(const quelva::JsonObject& post) {
  const QString url = galleryPostImageUrl(post);
  if (url.isEmpty()) return false;
  if (sheet_) sheet_->dismiss();
  const auto& texts = galleryTexts().app().aiGallery();
  auto* sheet = new ModalOverlay(this, true);
  sheet_ = sheet;
  sheet->setObjectName(QStringLiteral("galleryPostSheet"));
  // A picture made by another, to look at.
  sheet->holdsNoDraft();
  sheet->setPlacement(ModalOverlay::Placement::bottom);
  QWidget* card = sheet->card();
  card->setMaximumHeight(int(window()->height() * 0.92));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(galleryPx(16), galleryPx(8), galleryPx(16), galleryPx(16));
  auto* handle = new QWidget(card);
  handle->setFixedSize(galleryPx(40), galleryPx(4));
  handle->setAttribute(Qt::WA_StyledBackground);
  handle->setStyleSheet(QStringLiteral("background: rgba(128, 128, 128, 120); border-radius: 2px;"));
  column->addWidget(handle, 0, Qt::AlignHCenter);

  auto* header = new QHBoxLayout;
  auto* avatar = new QLabel(card);
  avatar->setFixedSize(galleryPx(36), galleryPx(36));
  {
    // The image is made in device pixels and marked with their ratio: a 36 pixel avatar on a
    // screen with ratio 2 is drawn as 72 x 72 and stays sharp.
    QImage face(avatar->size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(devicePixelRatioF());
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString photo = galleryPostUserPhoto(post);
    galleryDrawAvatar(painter, QRectF(0, 0, avatar->width(), avatar->height()), photo.isEmpty() ? QImage() : picture(photo),
                      galleryScheme().onSurface);
    painter.end();
    avatar->setPixmap(QPixmap::fromImage(face));
  }
  header->addWidget(avatar);
  auto* name = new QLabel(isolatedText(galleryNameOr(galleryPostUserName(post))), card);
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  header->addWidget(name, 1);
  auto* close = new QToolButton(card);
  close->setObjectName(QStringLiteral("galleryPostClose"));
  close->setAutoRaise(true);
  close->setToolTip(texts.close());
  close->setIcon(lineIcon(LineIcon::close, galleryScheme().onSurface, galleryPx(20)));
  connect(close, &QToolButton::clicked, sheet, &ModalOverlay::dismiss);
  header->addWidget(close);
  column->addLayout(header);

  auto* image = new QLabel(card);
  image->setObjectName(QStringLiteral("galleryPostImage"));
  image->setAlignment(Qt::AlignCenter);
  const int side = std::min(galleryPx(520), int(window()->height() * 0.45));
  image->setFixedSize(side, side);
  const auto showImage = [this, image, url, side] {
    const QImage loaded = picture(url);
    if (loaded.isNull()) {
      image->setPixmap(lineIcon(LineIcon::image, galleryScheme().onSurfaceVariant, galleryPx(48))
                           .pixmap(galleryPx(48), galleryPx(48)));
      return;
    }
    // Scaled to cover the square, then cut from the middle: 800 x 400 with a side of 450 becomes
    // 900 x 450, and the cut starts at 225.
    const QImage cover = loaded.scaled(QSize(side, side), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    image->setPixmap(QPixmap::fromImage(cover.copy((cover.width() - side) / 2, (cover.height() - side) / 2, side, side)));
  };
  showImage();
  column->addWidget(image, 0, Qt::AlignHCenter);

  auto* actions = new QHBoxLayout;
  auto* heart = new QToolButton(card);
  heart->setObjectName(QStringLiteral("galleryPostLike"));
  heart->setAutoRaise(true);
  heart->setToolTip(texts.like());
  const QString id = galleryPostId(post);
  const auto paintHeart = [this, heart, id] {
    QImage mark(QSize(galleryPx(24), galleryPx(24)) * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    mark.setDevicePixelRatio(devicePixelRatioF());
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    galleryDrawHeart(painter, QRectF(2, 3, galleryPx(20), galleryPx(19)), liked_.contains(id),
                     galleryScheme().onSurface);
    painter.end();
    heart->setIcon(QIcon(QPixmap::fromImage(mark)));
  };
  paintHeart();
  connect(heart, &QToolButton::clicked, this, [this, id, paintHeart] {
    // The like changes first, since paintHeart reads the new state from liked_.
    toggleLike(id);
    paintHeart();
  });
  actions->addWidget(heart);
  auto* copy = new QToolButton(card);
  copy->setObjectName(QStringLiteral("galleryPostCopy"));
  copy->setAutoRaise(true);
  copy->setToolTip(texts.copyPrompt());
  copy->setIcon(lineIcon(LineIcon::copy, galleryScheme().onSurface, galleryPx(20)));
  const QString prompt = galleryPostPrompt(post);
  copy->setEnabled(!prompt.isEmpty());
  connect(copy, &QToolButton::clicked, this, [this, post] { copyPrompt(post, true); });
  actions->addWidget(copy);
  actions->addStretch(1);
  auto* remix = new QPushButton(texts.remix(), card);
  remix->setObjectName(QStringLiteral("galleryPostRemix"));
  remix->setIcon(lineIcon(LineIcon::sparkle, galleryScheme().onSurface, galleryPx(18)));
  // The sheet is dismissed before the page changes. A guarded pointer is used, as the sheet may be
  // gone.
  connect(remix, &QPushButton::clicked, this, [this, post, sheet = QPointer<ModalOverlay>(sheet)] {
    if (sheet) sheet->dismiss();
    openInEditor(post);
  });
  actions->addWidget(remix);
  column->addLayout(actions);

  auto* heading = new QLabel(texts.prompt(), card);
  heading->setFont(bold);
  column->addWidget(heading);
  auto* promptText = new QLabel(isolatedText(prompt.isEmpty() ? QStringLiteral("—") : prompt), card);
  promptText->setObjectName(QStringLiteral("galleryPostPrompt"));
  promptText->setWordWrap(true);
  promptText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(promptText);
  sheet->show();
  return true;
}

void ImageGenerationsGalleryView::placeTopButton() {
  if (!top_) return;
  top_->adjustSize();
  if (topPlace_) topPlace_->setMargin(galleryPx(16));
}

void ImageGenerationsGalleryView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The column count and the height of the placeholder cells follow from the width, so a resize
  // renders again; with the same posts and columns the canvas only adjusts its height.
  render();
}

void ImageGenerationsGalleryView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
}

bool ImageGenerationsGalleryView::eventFilter(QObject* watched, QEvent* event) {
  // The pull gesture sees the viewport's events first. When it takes one, returning true keeps the
  // event from reaching the viewport as well.
  if (pull_ && watched == scroll_->viewport() && pull_->handleViewportEvent(event)) return true;
  return QWidget::eventFilter(watched, event);
}

void registerImageGenerationsGalleryPage(PageRegistry& pages,
                                         std::function<ImageGenerationsGalleryViewServices()> services) {
  // The services are asked for at each opening of the page, not once at registration, so each page
  // gets what is current then.
  pages.registerPage(QStringLiteral("ImageGenerationsGalleryView"), [services = std::move(services)](const PageRequest& request) {
    return new ImageGenerationsGalleryView(services(), request.parent);
  });
}

}  // namespace ravureda

#include "moc_image_generations_gallery_view.cpp"
