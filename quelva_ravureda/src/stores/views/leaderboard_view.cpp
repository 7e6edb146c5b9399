/*
 * Shows a store's ranking of confirmers for a chosen period, with a podium for the leaders and one
 * card per entry. Button presses become events for the LeaderboardBloc; its state changes call
 * render(), which styles the period chips and builds a new scroll body from the state: busy,
 * failed, ranked or empty. A filled list goes through buildRanking(), which makes one
 * LeaderboardCardStyle and shares it among the cards. Each card paints itself, and its size,
 * drawing and tooltips take their geometry from the same place() calculation. Theme, scale and
 * language are read while building, so a change in them shows only after a new render().
 */
#include "quelva_ravureda/src/stores/views/leaderboard_view.h"

#include "quelva/leaderboard/leaderboard.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_leaderboard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/leaderboard_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/painted_shape.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

namespace ravureda {
namespace {

// The two ends of a medal's gradient; `light` also serves alone, for a card's border and the line
// under the podium.
struct LeaderboardMedal {
  QColor light;
  QColor dark;
};

// Any place other than 1 and 2 gets the bronze pair, so a caller must first decide that a medal is
// due: place 7 would come back bronze too.
LeaderboardMedal leaderboardMedal(int place) {
  if (place == 1) return {QColor::fromRgba(0xFFFFD700), QColor::fromRgba(0xFFFFA500)};
  if (place == 2) return {QColor::fromRgba(0xFFC0C0C0), QColor::fromRgba(0xFF8C8C8C)};
  return {QColor::fromRgba(0xFFCD7F32), QColor::fromRgba(0xFF8B4513)};
}

// A box filled with a gradient from `start` to `end` (fractions of its
// size), its top corners rounded by `topRadius` and its bottom ones by
// `bottomRadius`, with `text` centred in its font and text colour.
class LeaderboardGradientBox final : public QWidget {
 public:
  // `start`, `end` and the radii are kept unscaled and resolved at each paint, so the same box
  // fits whatever size its layout gives it.
  LeaderboardGradientBox(QGradientStops stops, QPointF start, QPointF end, double topRadius, double bottomRadius,
                         QString text = {})
      : stops_(std::move(stops)),
        start_(start),
        end_(end),
        topRadius_(topRadius),
        bottomRadius_(bottomRadius),
        text_(std::move(text)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The gradient is laid in widget pixels: with start (0, 0) and end (0, 1), a box of 70 by 100
    // shades from (0, 0) to (0, 100), straight down.
    QLinearGradient fill(QPointF(box.width() * start_.x(), box.height() * start_.y()),
                         QPointF(box.width() * end_.x(), box.height() * end_.y()));
    fill.setStops(stops_);
    // A radius is cut to half the height so that the top and bottom arcs on one side cannot
    // overlap: 20 in a box 30 high becomes 15.
    const double top = std::min(UiScale::instance().scaled(topRadius_), box.height() / 2);
    const double bottom = std::min(UiScale::instance().scaled(bottomRadius_), box.height() / 2);
    // A corner of radius 0 is its point: an arc in an empty box adds nothing
    // to the path, and the shape would lose that side.
    QPainterPath shape;
    // Qt counts angles counter-clockwise from three o'clock, so a sweep of -90 runs clockwise. The
    // corners must therefore be added clockwise too; arcTo() and lineTo() both join on from the
    // last point, which draws the straight sides.
    const auto corner = [&shape](QPointF point, const QRectF& arc, double start, double radius) {
      if (radius > 0)
        shape.arcTo(arc, start, -90);
      else
        shape.lineTo(point);
    };
    // Starts at the lower end of the top left arc, where the 180 degree point of that corner lies,
    // so the first arc joins without a stray line.
    shape.moveTo(box.left(), box.top() + top);
    corner(box.topLeft(), QRectF(box.left(), box.top(), 2 * top, 2 * top), 180, top);
    corner(box.topRight(), QRectF(box.right() - 2 * top, box.top(), 2 * top, 2 * top), 90, top);
    corner(box.bottomRight(), QRectF(box.right() - 2 * bottom, box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0,
           bottom);
    corner(box.bottomLeft(), QRectF(box.left(), box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, bottom);
    shape.closeSubpath();
    painter.fillPath(shape, fill);
    if (text_.isEmpty()) return;
    // The text colour comes from the palette, so a user of the box sets WindowText to change it,
    // as the podium does for its white place number.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QGradientStops stops_;
  QPointF start_;
  QPointF end_;
  double topRadius_;
  double bottomRadius_;
  QString text_;
};

// `size` is in unscaled pixels. Without a `color` the default QColor is invalid and the label
// keeps the palette it would have anyway.
QLabel* leaderboardText(const QString& text, double size, int weight, const QColor& color = {}) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setPixelSize(UiScale::instance().px(size));
  font.setWeight(QFont::Weight(weight));
  label->setFont(font);
  // By palette, not a style sheet: a ranking holds hundreds of these, and a
  // style sheet each made building it many frames long.
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  return label;
}

// The picture is a square of twice the radius, so radius 36 gives a side of 72 before scaling. An
// item without an avatar passes an empty address, with the person icon as the fallback.
QWidget* leaderboardAvatar(const quelva::LeaderboardItem& item, double radius, double iconSize) {
  auto* fallback = new QLabel;
  fallback->setAlignment(Qt::AlignCenter);
  fallback->setPixmap(lineIcon(LineIcon::person, currentTheme().colorScheme.onSurfaceVariant, iconSize)
                          .pixmap(UiScale::instance().px(iconSize), UiScale::instance().px(iconSize)));
  const QString url = item.avatar.value_or(QString());
  auto* picture = new RemotePicture(url, radius * 2, radius, fallback);
  picture->setObjectName(QStringLiteral("leaderboardAvatar"));
  return picture;
}

// What every card of one ranking shares: its fonts, colours and texts, made
// once for the whole list.
struct LeaderboardCardStyle {
  QFont name;
  QFont stat;
  QFont xp;
  QFont unit;
  QFont rank;
  // Emoji sizes for ranks 1, 2 and 3, indexed by rank - 1.
  std::array<QFont, 3> medalFonts;
  QColor fill;
  QColor rankFill;
  QColor muted;
  QColor primary;
  // Tooltip words for the counts. The order success, failed, in review, in delivery must match
  // counts_, kLeaderboardStatKinds and Places::stats, since one index runs through them all.
  std::array<QString, 4> statLabels;
};

// Takes a snapshot of theme, scale and language. It is handed out as const because all cards of a
// ranking hold the same object, which lives until the last of them lets it go.
std::shared_ptr<const LeaderboardCardStyle> leaderboardCardStyle() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard().stats();
  auto style = std::make_shared<LeaderboardCardStyle>();
  // Starts from the application's font, not a widget's, since no card exists yet when the style is
  // made.
  const auto sized = [&](double size, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(scale.px(size));
    font.setWeight(weight);
    return font;
  };
  style->name = sized(16, QFont::Bold);
  style->stat = sized(12, QFont::DemiBold);
  style->xp = sized(18, QFont::Bold);
  style->unit = sized(12, QFont::Normal);
  style->rank = sized(14, QFont::Bold);
  style->medalFonts = {sized(24, QFont::Normal), sized(22, QFont::Normal), sized(20, QFont::Normal)};
  style->fill = theme.colorScheme.surfaceContainerLow;
  style->rankFill = theme.colorScheme.surfaceContainerHighest;
  style->muted = theme.colorScheme.onSurfaceVariant;
  style->primary = theme.colorScheme.primary;
  style->statLabels = {texts.success(), texts.failed(), texts.inReview(), texts.inDelivery()};
  return style;
}

struct LeaderboardStatKind {
  LineIcon glyph;
  QRgb color;
};
// One icon and colour per count, in the order of statLabels. The colours are opaque 0xAARRGGBB
// values; painting reuses each at low opacity for the background of its pill.
constexpr std::array<LeaderboardStatKind, 4> kLeaderboardStatKinds = {{{LineIcon::checkCircleOutline, 0xFF4CAF50},
                                                                       {LineIcon::close, 0xFFF44336},
                                                                       {LineIcon::eye, 0xFFFF9800},
                                                                       {LineIcon::truck, 0xFF673AB7}}};

// One confirmer's card, painted whole: a ranking holds a card per confirmer,
// and a dozen widgets each made building a long one many frames long. Rank
// badge, avatar, name over the four counts (wrapping when narrow), then XP
// at the end; mirrored in right-to-left languages.
class LeaderboardCard final : public QWidget {
 public:
  // Copies out what painting needs, with the numbers already turned into text, so the card does
  // not depend on the item staying alive.
  LeaderboardCard(const quelva::LeaderboardItem& item, std::shared_ptr<const LeaderboardCardStyle> style)
      : style_(std::move(style)),
        name_(item.name),
        rank_(item.rank),
        xp_(QString::number(item.xp)),
        counts_{QString::number(item.success), QString::number(item.failed), QString::number(item.inReview),
                QString::number(item.inDelivery)} {
    // For a rank of 4 or more border_ stays an invalid colour, and that is what later tells
    // paintEvent() to draw no outline.
    if (rank_ <= 3) border_ = leaderboardMedal(rank_ == 1 ? 1 : rank_ == 2 ? 2 : 3).light;
    setObjectName(QStringLiteral("leaderboardCard_") + item.id);
    // The card has no child labels to inspect, so what it paints is also published as properties.
    setProperty("medalBorder", border_.isValid());
    setProperty("medalColor", border_.isValid() ? border_.name() : QString());
    setProperty("rankText", rankText());
    // Painted text is invisible to a screen reader, so the card needs a name of its own, such as
    // "#5 Ann, 120 XP". Passing all three to one arg() call keeps a "%1" inside a name from being
    // replaced.
    setAccessibleName(QStringLiteral("%1 %2, %3 XP").arg(rankText(), name_, xp_));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lets the layout ask heightForWidth(): a narrower card wraps its counts into more rows and
    // must grow taller.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QString avatar = item.avatar.value_or(QString());
    // Without an address avatar_ stays null, and paintEvent() draws the person icon in its place.
    if (avatar.isEmpty()) return;
    // Only a repaint is needed when the image arrives: the avatar's disc has a fixed size, so the
    // card's layout does not change.
    NetworkImageCache::instance().loadFor(this, QUrl(avatar), [this](const QImage& image) {
      avatar_ = image;
      update();
    });
  }

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  // Uses the same place() as painting, so the height given to the layout is the height the painted
  // content needs.
  [[nodiscard]] int heightForWidth(int width) const override { return place(width).height; }
  [[nodiscard]] QSize sizeHint() const override {
    // The same 500 that render() sets as the widest body, so the hint describes a card at full
    // width.
    const int width = UiScale::instance().px(500);
    return {width, heightForWidth(width)};
  }
  [[nodiscard]] QSize minimumSizeHint() const override {
    const UiScale& scale = UiScale::instance();
    // Side margin, badge, gap, avatar, gap, gap and side margin add up to 164 before scaling, plus
    // the XP column. That leaves the middle no width of its own, the narrowest case place() lays
    // out. `end` does not depend on the width, so place(0) is enough to get it.
    const int width = scale.px(16 + 48 + 12 + 48 + 12 + 12 + 16) + place(0).end;
    return {width, heightForWidth(width)};
  }

 protected:
  // The counts are painted, not widgets, so their tooltips have to be found by position. The boxes
  // are mirrored first, because the mouse position is in real widget coordinates.
  bool event(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    const Places spots = place(width());
    for (std::size_t stat = 0; stat < spots.stats.size(); ++stat) {
      if (!mirrored(spots.stats[stat]).contains(at)) continue;
      // Giving the pill's box makes Qt hide the tip once the pointer leaves that pill, so a
      // neighbour's label does not linger.
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), style_->statLabels[stat], this,
                         mirrored(spots.stats[stat]));
      return true;
    }
    // Between the pills an earlier tip is taken down, and the ignored event may go on to the
    // parent.
    QToolTip::hideText();
    event->ignore();
    return true;
  }

  void paintEvent(QPaintEvent*) override {
    const UiScale& scale = UiScale::instance();
    const LeaderboardCardStyle& style = *style_;
    const Places spots = place(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the rectangle is drawn in by half the line: a border of
    // 2 moves each side in by 1 and is not clipped at the widget's edge.
    const double line = border_.isValid() ? scale.scaled(2) : 0;
    painter.setPen(border_.isValid() ? QPen(border_, line) : Qt::NoPen);
    painter.setBrush(style.fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), scale.scaled(20),
                            scale.scaled(20));
    // The rank: a medal's gradient and emoji for the first three, else "#n" on a flat disc.
    const QRectF badge = mirrored(spots.badge);
    painter.setPen(Qt::NoPen);
    // The same range test as in rankText(), so gradient, font and emoji go together; it also keeps
    // the index rank_ - 1 within the three medal fonts.
    if (rank_ >= 1 && rank_ <= 3) {
      const LeaderboardMedal medal = leaderboardMedal(int(rank_));
      QLinearGradient shade(badge.topLeft(), badge.bottomRight());
      shade.setColorAt(0, medal.light);
      shade.setColorAt(1, medal.dark);
      painter.setBrush(shade);
      painter.drawEllipse(badge);
      // The medal's emoji brings its own colours, but text is drawn only with a pen.
      painter.setPen(palette().color(QPalette::WindowText));
      painter.setFont(style.medalFonts[std::size_t(rank_ - 1)]);
    } else {
      painter.setBrush(style.rankFill);
      painter.drawEllipse(badge);
      painter.setPen(style.muted);
      painter.setFont(style.rank);
    }
    painter.drawText(badge, Qt::AlignCenter, rankText());
    const QRect avatar = mirrored(spots.avatar);
    // Null both before the image has arrived and when the item has none; the icon stands in for
    // either.
    if (!avatar_.isNull()) {
      QPainterPath disc;
      disc.addEllipse(QRectF(avatar));
      paintCoverImage(painter, avatar_, disc);
    } else {
      const double glyph = scale.scaled(24);
      paintLineIcon(painter, QRectF(QPointF(avatar.center()) - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                    LineIcon::person, style.muted);
    }
    // The name at the start, XP at the end, on the card's sides.
    const Qt::Alignment start = startSide(*this);
    const Qt::Alignment end = endSide(*this);
    painter.setFont(style.name);
    painter.setPen(palette().color(QPalette::WindowText));
    drawDataText(painter, mirrored(spots.name), int(start | Qt::AlignVCenter), name_);
    painter.setFont(style.stat);
    const double glyph = scale.scaled(14);
    // Each pill is drawn in its own colour, with a tenth of that colour's opacity behind it, from
    // the box that place() worked out.
    for (std::size_t stat = 0; stat < spots.stats.size(); ++stat) {
      const QRectF box = mirrored(spots.stats[stat]);
      QColor color = QColor::fromRgba(kLeaderboardStatKinds[stat].color);
      QColor fill = color;
      fill.setAlphaF(0.1);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawRoundedRect(box, scale.scaled(8), scale.scaled(8));
      // Takes off the 8 of padding that place() counted on each side of the pill.
      const QRectF inner = box.adjusted(scale.px(8), 0, -scale.px(8), 0);
      const bool rtl = isRightToLeft();
      const QRectF icon(rtl ? inner.right() - glyph : inner.left(), inner.center().y() - glyph / 2, glyph, glyph);
      paintLineIcon(painter, icon, kLeaderboardStatKinds[stat].glyph, color);
      const double space = scale.scaled(4);
      // The count gets what the icon and its space leave over. Unscaled, a count 20 wide has a
      // pill of 54: less padding 38, less icon 14 and space 4, exactly 20. Changing a number here
      // means changing the sum in place() as well.
      const QRectF count = rtl ? QRectF(inner.left(), inner.top(), icon.left() - space - inner.left(), inner.height())
                               : QRectF(icon.right() + space, inner.top(), inner.right() - icon.right() - space,
                                        inner.height());
      painter.setPen(color);
      painter.drawText(count, Qt::AlignCenter, counts_[stat]);
    }
    // XP at the end, over its unit.
    painter.setPen(style.primary);
    painter.setFont(style.xp);
    // Number and unit share one column as wide as the wider of them, so aligning both to the end
    // side lines them up at the card's edge.
    painter.drawText(mirrored(spots.xp), end | Qt::AlignVCenter, xp_);
    painter.setPen(style.muted);
    painter.setFont(style.unit);
    painter.drawText(mirrored(spots.unit), end | Qt::AlignVCenter, QStringLiteral("XP"));
  }

 private:
  // Where things go at `width`, measured from the left as in left-to-right.
  struct Places {
    // Boxes are unmirrored; everything that draws or hit-tests with them passes them through
    // mirrored().
    QRect badge;
    QRect avatar;
    QRect name;
    std::array<QRect, 4> stats;
    QRect xp;
    QRect unit;
    // The width of the XP column, not a position.
    int end = 0;
    // The height of the whole card, with its top and bottom margins.
    int height = 0;
  };

  // Gives the medal emoji for ranks 1 to 3 and otherwise the number, such as "#12". It serves the
  // badge, the accessible name and the rankText property alike.
  [[nodiscard]] QString rankText() const {
    if (rank_ >= 1 && rank_ <= 3) {
      const char* medals[] = {"🥇", "🥈", "🥉"};
      return QString::fromUtf8(medals[rank_ - 1]);
    }
    return QStringLiteral("#") + QString::number(rank_);
  }

  [[nodiscard]] bool isRightToLeft() const { return layoutDirection() == Qt::RightToLeft; }

  // QRect::right() is the last pixel inside the box, hence the extra 1. In a card 500 wide, a box
  // at 16 with width 48 has right() 63 and moves to 436, ending 16 from the right edge.
  [[nodiscard]] QRect mirrored(const QRect& box) const {
    return isRightToLeft() ? QRect(width() - box.right() - 1, box.top(), box.width(), box.height()) : box;
  }

  // Works out all geometry from the width, the card's texts and the shared fonts, and changes
  // nothing. It runs for every size query, paint and tooltip, so it should stay cheap and free of
  // side effects.
  [[nodiscard]] Places place(int width) const {
    const UiScale& scale = UiScale::instance();
    const LeaderboardCardStyle& style = *style_;
    const QFontMetrics nameMetrics(style.name);
    const QFontMetrics statMetrics(style.stat);
    const QFontMetrics xpMetrics(style.xp);
    const QFontMetrics unitMetrics(style.unit);
    Places spots;
    spots.end = std::max(xpMetrics.horizontalAdvance(xp_), unitMetrics.horizontalAdvance(QStringLiteral("XP")));
    const int side = scale.px(16);
    const int gap = scale.px(12);
    const int disc = scale.px(48);
    // Where the name and counts begin, after margin, badge, gap, avatar and gap: 16 + 48 + 12 + 48
    // + 12 = 136 unscaled.
    const int middleLeft = side + disc + gap + disc + gap;
    // The lower bounds keep the middle from getting a negative width in a very narrow card.
    // Unscaled at width 500 with an XP column of 40, endLeft is 444 and middleRight 432, which
    // leaves 296 for the middle.
    const int endLeft = std::max(middleLeft, width - side - spots.end);
    const int middleRight = std::max(middleLeft, endLeft - gap);
    // The counts in rows, each starting a new row where it would not fit.
    const int statHeight = std::max(scale.px(14), statMetrics.height()) + scale.px(8);
    // Rows are laid out from y = 0 here, because the top of the middle block is known only once
    // the number of rows is.
    int x = middleLeft;
    int y = 0;
    for (std::size_t stat = 0; stat < counts_.size(); ++stat) {
      // Padding, icon, space and padding around the count's text; paintEvent() takes the same
      // parts off again.
      const int statWidth = scale.px(8 + 14 + 4 + 8) + statMetrics.horizontalAdvance(counts_[stat]);
      // The first pill of a row is never wrapped, so one wider than the middle still gets a place
      // and leaves no empty row. With pills 50 wide from 136 and a limit of 300, three start at
      // 136, 192 and 248; the fourth would end at 354 and opens a new row.
      if (x > middleLeft && x + statWidth > middleRight) {
        x = middleLeft;
        y += statHeight + scale.px(4);
      }
      spots.stats[stat] = QRect(x, y, statWidth, statHeight);
      x += statWidth + scale.px(6);
    }
    const int nameHeight = nameMetrics.height();
    // `y` is the top of the last row by now, so one more pill height completes the block.
    const int middleHeight = nameHeight + scale.px(4) + y + statHeight;
    const int endHeight = xpMetrics.height() + unitMetrics.height();
    // The tallest of disc, middle and XP column sets the height, and the others are centred
    // against it. With a middle of 70 and a disc of 48, the card is 94 high and the badge starts
    // at 12 + 11 = 23.
    const int content = std::max({disc, middleHeight, endHeight});
    const int top = scale.px(12);
    spots.height = content + 2 * top;
    spots.badge = QRect(side, top + (content - disc) / 2, disc, disc);
    spots.avatar = QRect(side + disc + gap, top + (content - disc) / 2, disc, disc);
    const int middleTop = top + (content - middleHeight) / 2;
    spots.name = QRect(middleLeft, middleTop, middleRight - middleLeft, nameHeight);
    // Moves the rows from their provisional origin to just below the name.
    for (QRect& stat : spots.stats) stat.translate(0, middleTop + nameHeight + scale.px(4));
    const int endTop = top + (content - endHeight) / 2;
    spots.xp = QRect(endLeft, endTop, spots.end, xpMetrics.height());
    spots.unit = QRect(endLeft, endTop + xpMetrics.height(), spots.end, unitMetrics.height());
    return spots;
  }

  std::shared_ptr<const LeaderboardCardStyle> style_;
  QString name_;
  // The rank the item carries, not its position in the list.
  qint64 rank_;
  QString xp_;
  std::array<QString, 4> counts_;
  // Invalid when the card has no medal border.
  QColor border_;
  QImage avatar_;
};

// `place` is given by the caller and decides crown, sizes and medal; the item's own rank is not
// looked at. `pedestal` is the unscaled height of the base.
QWidget* leaderboardPodiumSpot(const quelva::LeaderboardItem& item, int place, double pedestal) {
  const Theme theme = currentTheme();
  auto* spot = new QWidget;
  spot->setObjectName(QStringLiteral("podiumSpot_") + QString::number(place));
  spot->setProperty("itemId", item.id);
  auto* column = new QVBoxLayout(spot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (place == 1) {
    QLabel* crown = leaderboardText(QString::fromUtf8("👑"), 24, 400);
    crown->setAlignment(Qt::AlignCenter);
    column->addWidget(crown);
  }
  column->addWidget(leaderboardAvatar(item, place == 1 ? 36 : 28, place == 1 ? 32 : 24), 0, Qt::AlignHCenter);
  column->addSpacing(UiScale::instance().px(8));
  auto* name = new DataLabel(item.name);
  QFont nameFont = name->font();
  nameFont.setPixelSize(UiScale::instance().px(place == 1 ? 14 : 12));
  nameFont.setBold(true);
  name->setFont(nameFont);
  name->setAlignment(Qt::AlignCenter);
  // A limit on the name's width keeps a long one from pushing the three spots apart.
  name->setMaximumWidth(UiScale::instance().px(110));
  column->addWidget(name, 0, Qt::AlignHCenter);
  column->addSpacing(UiScale::instance().px(4));
  QLabel* xp = leaderboardText(QString::number(item.xp) + QStringLiteral(" XP"), 12, 600, theme.colorScheme.primary);
  xp->setAlignment(Qt::AlignCenter);
  column->addWidget(xp);
  column->addSpacing(UiScale::instance().px(8));
  const LeaderboardMedal medal = leaderboardMedal(place);
  // Rounded only at the top, so the pedestal stands flat on the line below it.
  auto* base =
      new LeaderboardGradientBox({{0, medal.light}, {1, medal.dark}}, {0, 0}, {0, 1}, 8, 0, QString::number(place));
  QFont baseFont = base->font();
  baseFont.setPixelSize(UiScale::instance().px(24));
  baseFont.setBold(true);
  base->setFont(baseFont);
  QPalette basePalette = base->palette();
  // LeaderboardGradientBox writes its text in WindowText, so this is what makes the place number
  // white.
  basePalette.setColor(QPalette::WindowText, Qt::white);
  base->setPalette(basePalette);
  base->setObjectName(QStringLiteral("podiumPedestal"));
  base->setFixedSize(UiScale::instance().size(70, pedestal));
  declarePaintedShape(*base);
  column->addWidget(base, 0, Qt::AlignHCenter);
  return spot;
}

// Needs at least three items, as it reads items[0] to items[2] unchecked; buildRanking() makes
// sure of that. The list must come with its leader first.
QWidget* leaderboardPodium(const QList<quelva::LeaderboardItem>& items) {
  const Theme theme = currentTheme();
  QColor from = theme.colorScheme.primaryContainer;
  from.setAlphaF(0.3);
  QColor to = theme.colorScheme.secondaryContainer;
  to.setAlphaF(0.3);
  auto* podium = new LeaderboardGradientBox({{0, from}, {1, to}}, {0, 0}, {1, 1}, 20, 20);
  podium->setObjectName(QStringLiteral("leaderboardPodium"));
  auto* column = new QVBoxLayout(podium);
  // No margin at the bottom: the pedestals have to reach down to the line under them.
  column->setContentsMargins(UiScale::instance().px(16), UiScale::instance().px(16), UiScale::instance().px(16), 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  // Second, first, third from left to right, whatever the language.
  podium->setLayoutDirection(Qt::LeftToRight);
  row->addStretch(1);
  // Bottom alignment puts the three bases on one level, so their heights of 80, 100 and 60 show
  // the order.
  row->addWidget(leaderboardPodiumSpot(items[1], 2, 80), 0, Qt::AlignBottom);
  row->addStretch(1);
  row->addWidget(leaderboardPodiumSpot(items[0], 1, 100), 0, Qt::AlignBottom);
  row->addStretch(1);
  row->addWidget(leaderboardPodiumSpot(items[2], 3, 60), 0, Qt::AlignBottom);
  row->addStretch(1);
  column->addLayout(row);
  // Fades in from the left through silver, gold and bronze and out again, the colours in the same
  // order as the spots above: second, first, third.
  auto* line = new LeaderboardGradientBox({{0, Qt::transparent},
                                           {0.25, leaderboardMedal(2).light},
                                           {0.5, leaderboardMedal(1).light},
                                           {0.75, leaderboardMedal(3).light},
                                           {1, Qt::transparent}},
                                          {0, 0}, {1, 0}, 0, 0);
  line->setObjectName(QStringLiteral("podiumLine"));
  line->setFixedHeight(3);
  declarePaintedShape(*line);
  column->addWidget(line);
  return podium;
}

// `all` leaves the switch and shares the final return, so the function has a result for every
// value while the switch, without a default, lets a compiler warn about a period added later.
QString leaderboardPeriodLabel(quelva::LeaderboardPeriod period) {
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard().period();
  switch (period) {
    case quelva::LeaderboardPeriod::today:
      return texts.today();
    case quelva::LeaderboardPeriod::week:
      return texts.week();
    case quelva::LeaderboardPeriod::month:
      return texts.month();
    case quelva::LeaderboardPeriod::all:
      break;
  }
  return texts.all();
}

LineIcon leaderboardPeriodIcon(quelva::LeaderboardPeriod period) {
  switch (period) {
    case quelva::LeaderboardPeriod::today:
      return LineIcon::star;
    case quelva::LeaderboardPeriod::week:
    case quelva::LeaderboardPeriod::month:
      return LineIcon::calendar;
    case quelva::LeaderboardPeriod::all:
      break;
  }
  return LineIcon::barChart;
}

}  // namespace

// Only a reference to the bloc is kept, so it has to live as long as the view uses it.
LeaderboardView::LeaderboardView(LeaderboardBloc& leaderboard, QWidget* parent)
    : QWidget(parent), leaderboard_(leaderboard) {
  setObjectName(QStringLiteral("LeaderboardView"));
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(UiScale::instance().px(12), UiScale::instance().px(8), UiScale::instance().px(12), 0);
  bar->addStretch(1);
  bar->addWidget(leaderboardText(QString::fromUtf8("🏆"), 24, 400));
  bar->addSpacing(UiScale::instance().px(8));
  QLabel* title = storesLabel(texts.title(), theme.textTheme.titleLarge, 700);
  title->setObjectName(QStringLiteral("leaderboardTitle"));
  bar->addWidget(title);
  bar->addStretch(1);
  auto* refresh = new QToolButton;
  refresh->setObjectName(QStringLiteral("leaderboardRefresh"));
  refresh->setAutoRaise(true);
  refresh->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.onSurface, 20));
  refresh->setToolTip(texts.refresh());
  connect(refresh, &QToolButton::clicked, this, [this] { leaderboard_.add(leaderboard_event::Load{}); });
  bar->addWidget(refresh);
  column->addLayout(bar);
  chips_ = new QWidget;
  chips_->setObjectName(QStringLiteral("leaderboardChips"));
  auto* chipRow = new QHBoxLayout(chips_);
  chipRow->setContentsMargins(UiScale::instance().px(12), 0, UiScale::instance().px(12), 0);
  chipRow->setSpacing(UiScale::instance().px(8));
  for (const auto period : {quelva::LeaderboardPeriod::today, quelva::LeaderboardPeriod::week,
                            quelva::LeaderboardPeriod::month, quelva::LeaderboardPeriod::all}) {
    QPushButton* chip = storesChipButton(leaderboardPeriodLabel(period));
    // The object name carries the period as text. render() and the language change read it back
    // from there, so the prefix must stay the same in all these places.
    chip->setObjectName(QStringLiteral("leaderboardChip_") + quelva::enumText(period));
    connect(chip, &QPushButton::clicked, this, [this, period] {
      leaderboard_.add(leaderboard_event::ChangePeriod{period});
      // Drawn at once as well, so the chips agree with the state again even if pressing the
      // current period leads to no state change.
      render();
    });
    chipRow->addWidget(chip);
  }
  chipRow->addStretch(1);
  // Sideways by its arrows when the chips do not fit: no scroll bar to take their height.
  auto* chipScroll = new ScrollableArea(chips_, Qt::Horizontal);
  column->addWidget(chipScroll);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("leaderboardBody"));
  // The page follows the viewport's width, and through it the cards get a new width and wrap their
  // counts again.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  column->addWidget(scroll_, 1);
  // Connected before the first Load is sent, so no change that it causes can be missed.
  connect(&leaderboard_, &BlocBase::stateChanged, this, &LeaderboardView::render);
  // A change of language while the page stays: the fixed texts follow, the
  // body is drawn again in the new words.
  onLanguageChange(this, [this, title, refresh] {
    const auto& now = LocaleSettings::instance().currentTranslations().leaderboard();
    title->setText(now.title());
    refresh->setToolTip(now.refresh());
    for (auto* chip : chips_->findChildren<QPushButton*>())
      if (const auto period = quelva::enumFromText<quelva::LeaderboardPeriod>(
              chip->objectName().mid(QStringLiteral("leaderboardChip_").size())))
        chip->setText(leaderboardPeriodLabel(*period));
    // Needed for the cards too: their tooltip words were copied into the shared style, and only a
    // newly built ranking gets new ones.
    render();
  });
  // The render() that follows draws whatever state the bloc has by then, so the page is not blank
  // until the first change is announced.
  leaderboard_.add(leaderboard_event::Load{});
  render();
  // As tall as the chips as render() styled them.
  chipScroll->setFixedHeight(chips_->sizeHint().height() + UiScale::instance().px(4));
}

// Draws everything from the bloc's state and keeps nothing of the earlier body, so it may be
// called at any time and any number of times once the chips and scroll area exist.
void LeaderboardView::render() {
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  const LeaderboardState& state = leaderboard_.state();
  for (auto* chip : chips_->findChildren<QPushButton*>()) {
    const bool selected = chip->objectName() == QStringLiteral("leaderboardChip_") + quelva::enumText(state.period);
    chip->setChecked(selected);
    QFont font = chip->font();
    font.setBold(selected);
    chip->setFont(font);
    // The result is dereferenced without a check, which holds because every chip was named from
    // enumText(). Any other push button placed inside chips_ would need such a name too.
    chip->setIcon(lineIcon(leaderboardPeriodIcon(*quelva::enumFromText<quelva::LeaderboardPeriod>(
                               chip->objectName().mid(QStringLiteral("leaderboardChip_").size()))),
                           selected ? Qt::white : theme.colorScheme.onSurface, 16));
    chip->setStyleSheet(selected ? QStringLiteral("QPushButton{background:%1;color:white;border-radius:8px;padding:6px 12px;}")
                                       .arg(theme.colorScheme.primary.name())
                                 : QStringLiteral("QPushButton{border:1px solid %1;border-radius:8px;padding:6px 12px;color:%2;}")
                                       .arg(theme.colorScheme.outlineVariant.name(), theme.colorScheme.onSurface.name()));
  }
  auto* page = new QWidget;
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(UiScale::instance().px(8), 0, UiScale::instance().px(8), 0);
  auto* body = new QWidget;
  // Keeps the ranking at a readable width on a wide window; the alignment below centres it.
  body->setMaximumWidth(UiScale::instance().px(500));
  outer->addWidget(body, 1, Qt::AlignTop | Qt::AlignHCenter);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  // The order of the cases matters: loading hides an earlier error or list, and an error hides the
  // items.
  if (state.loading) {
    auto* busy = new QProgressBar;
    busy->setObjectName(QStringLiteral("leaderboardLoading"));
    // A range of 0 to 0 makes Qt show a moving busy bar, as the progress is not known.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(UiScale::instance().px(120));
    column->addSpacing(UiScale::instance().px(48));
    column->addWidget(busy, 0, Qt::AlignHCenter);
  } else if (state.error) {
    column->addSpacing(UiScale::instance().px(48));
    auto* icon = new QLabel;
    icon->setPixmap(lineIcon(LineIcon::errorOutline, QColor(Qt::red), 48).pixmap(UiScale::instance().size(48, 48)));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(UiScale::instance().px(12));
    // The translated sentence holds a {error} mark, which lets each language put the reason where
    // its grammar wants it.
    QLabel* message =
        storesLabel(QString(texts.error())
                                     .replace(QStringLiteral("{error}"),
                                              failureText(*state.error, LocaleSettings::instance().currentTranslations())), theme.textTheme.bodyMedium);
    message->setObjectName(QStringLiteral("leaderboardError"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    column->addSpacing(UiScale::instance().px(12));
    QPushButton* retry = storesFilledButton(LocaleSettings::instance().currentTranslations().app().general().retry());
    retry->setObjectName(QStringLiteral("leaderboardRetry"));
    retry->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.onPrimary, 18));
    connect(retry, &QPushButton::clicked, this, [this] { leaderboard_.add(leaderboard_event::Load{}); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
  } else if (!state.items.isEmpty()) {
    column->addWidget(buildRanking(state.items));
  } else {
    column->addSpacing(UiScale::instance().px(48));
    QLabel* trophy = leaderboardText(QString::fromUtf8("🏆"), 64, 400);
    trophy->setAlignment(Qt::AlignCenter);
    column->addWidget(trophy);
    column->addSpacing(UiScale::instance().px(12));
    QLabel* none = storesLabel(texts.noData(), theme.textTheme.titleMedium, 600);
    none->setObjectName(QStringLiteral("leaderboardEmpty"));
    none->setAlignment(Qt::AlignCenter);
    column->addWidget(none);
    QLabel* hint = storesLabel(texts.startConfirming(), theme.textTheme.bodyMedium, 0, 0, 0.7);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
  }
  column->addStretch(1);
  // The scroll area takes ownership of the new page and deletes the one before it, so no pointer
  // to a widget inside the body may be kept between renders.
  scroll_->setWidget(page);
}

// The caller has already ruled out an empty list. Cards follow the order of the list, and those on
// the podium are listed again below it.
QWidget* LeaderboardView::buildRanking(const QList<quelva::LeaderboardItem>& items) {
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  auto* ranking = new QWidget;
  ranking->setObjectName(QStringLiteral("leaderboardRanking"));
  auto* column = new QVBoxLayout(ranking);
  column->setContentsMargins(0, 0, 0, UiScale::instance().px(20));
  column->setSpacing(UiScale::instance().px(8));
  // The podium has three fixed spots, so one or two items get only their cards.
  if (items.size() >= 3) {
    auto* podium = leaderboardPodium(items);
    auto* margin = new QVBoxLayout;
    margin->setContentsMargins(UiScale::instance().margins(12));
    margin->addWidget(podium);
    column->addLayout(margin);
  }
  QLabel* heading = storesLabel(texts.fullRanking(), currentTheme().textTheme.titleMedium, 700);
  heading->setContentsMargins(UiScale::instance().px(12), 0, UiScale::instance().px(12), 0);
  column->addWidget(heading);
  // Made once outside the loop: fonts, colours and words are then worked out a single time,
  // however many cards there are.
  const std::shared_ptr<const LeaderboardCardStyle> style = leaderboardCardStyle();
  for (const quelva::LeaderboardItem& item : items) column->addWidget(new LeaderboardCard(item, style));
  return ranking;
}

void registerLeaderboardPage(PageRegistry& pages, quelva::HttpClient& client) {
  // The factory keeps a pointer to the client and runs each time the page is opened, so the client
  // must outlive the registry's use of it.
  pages.registerPage(QStringLiteral("LeaderboardView"), [client = &client](const PageRequest& request) -> QWidget* {
    // Created without a parent, since the view needs the bloc in its constructor and does not
    // exist yet. A request without storeId gives an empty string here.
    auto* holder = new LeaderboardBloc(*client, request.arguments.value(QStringLiteral("storeId")).toString());
    auto* view = new LeaderboardView(*holder, request.parent);
    // From here on the view owns its bloc, and closing the page deletes both.
    holder->setParent(view);
    return view;
  });
}

}  // namespace ravureda

#include "moc_leaderboard_view.cpp"
