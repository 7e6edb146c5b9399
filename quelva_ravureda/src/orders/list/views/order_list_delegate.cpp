/*
 * Measures, paints and hit-tests the rows of the orders list, which are date separators or order
 * cards. An order becomes a shape (what its card holds), and the shape becomes a geometry (where
 * each part lies). Measuring, painting, hit-testing and tooltips go through these same two steps,
 * so a change in one place must reach the others. Heights are kept on the row items and stamped
 * with a generation, which rises when language, scale or window class may have changed them. Many
 * const methods fill caches as they run: laid out texts, text widths, card surfaces and row
 * heights.
 */
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"

#include "quelva/core/enum.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/risk/ecotrack_risk_banner.h"
#include "quelva_ravureda/src/orders/risk/return_risk_check.h"
#include "quelva_ravureda/src/orders/table/order_cell_texts.h"
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_mark.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/orders/list/views/order_swipe_row.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_bands.h"
#include "quelva_ravureda/src/core/paint_probe.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPaintEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ravureda {

namespace {

// These sizes are unscaled and go through UiScale at each use. The gap is part of a row's height
// and lies below its card, so code that starts from a row's rectangle takes it off first.
constexpr double kSeparatorHeight = 44;
constexpr double kOrderCardPadding = 12;
constexpr double kOrderCardGap = 8;
constexpr double kOrderRiskBannerHeight = 28;

// Gives a pointer to the model's own record, not a copy, and null when the role holds no such
// pointer. It goes through a QVariant, which rowItem avoids where it can.
const OrderListItem* itemOf(const QModelIndex& index) {
  return index.data(RecordListModelBase::RecordRole).value<const OrderListItem*>();
}

}  // namespace

void drawOrderCardRoundedRect(QPainter& painter, const QRectF& rect, qreal rx, qreal ry) {
  drawRoundedRectInLineBands(painter, rect, rx, ry);
}

namespace {

QList<quelva::CustomOrderTagHistory> tagEntriesOf(const quelva::Order& order) {
  try {
    return quelva::customOrderTagHistories(order);
  } catch (const std::exception&) {
    // A bad tag entry hides the chips, never the order.
    return {};
  }
}

// The given alpha replaces the colour's own, it does not multiply it.
QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(alpha);
  return color;
}

QFont pixelFont(const RecordCardPaint& card, double size, QFont::Weight weight = QFont::Normal) {
  QFont font = card.font;
  font.setPixelSize(card.px(size));
  font.setWeight(weight);
  return font;
}

// One line in `shown` (already placed for the view's direction), cut with an
// ellipsis; the stretches that match `query` on the search's yellow.
void drawMarkedLine(QPainter* painter, const RecordCardPaint& card, const QRect& shown, const QString& text,
                    const std::optional<QString>& query, OrderCardTexts& texts) {
  // With no search or no match the line takes the kept layouts of OrderCardTexts. The layout below
  // is built anew at each paint, which is borne for the matching lines of a search.
  const auto ranges = query ? matchedRanges(text, *query) : QList<QPair<qsizetype, qsizetype>>();
  if (ranges.isEmpty()) {
    texts.draw(*painter, shown, Qt::AlignLeading | Qt::AlignVCenter, text);
    return;
  }
  // Isolated as drawDataText would, so the marks move one place on.
  QTextLayout layout(isolatedText(text), painter->font());
  QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
  option.setTextDirection(card.direction);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  QList<QTextLayout::FormatRange> marks;
  for (const auto& [at, length] : ranges) {
    QTextLayout::FormatRange mark;
    // The isolating character in front moves each place by one: a match at 2 of length 3 is marked
    // from 3, still 3 long.
    mark.start = static_cast<int>(at) + 1;
    mark.length = static_cast<int>(length);
    mark.format.setBackground(QColor(0xFF, 0xEB, 0x3B));
    mark.format.setForeground(QColor(Qt::black));
    marks.append(mark);
  }
  layout.setFormats(marks);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(shown.width());
  layout.endLayout();
  painter->save();
  // On this path the text is not elided: NoWrap keeps it on one line, and the clip cuts what runs
  // past the box.
  painter->setClipRect(shown, Qt::IntersectClip);
  layout.draw(painter, QPointF(shown.left(), shown.top() + (shown.height() - line.height()) / 2.0));
  painter->restore();
}

// A rounded chip with its text (a cart line, a member's or status's name) centred.
void drawChip(QPainter* painter, const QRect& shown, const QColor& fill, const QColor& text, const QString& label,
              int radius, OrderCardTexts& texts) {
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  drawOrderCardRoundedRect(*painter, shown, radius, radius);
  painter->setPen(text);
  // Two pixels stay free at each end, so a cut label does not touch the chip's edge. The painter
  // keeps the label's colour as its pen afterwards, and callers set their own before they go on.
  texts.draw(*painter, shown.adjusted(2, 0, -2, 0), Qt::AlignCenter, label);
}

// The return-risk strip that heads a card whose order has one: its height
// comes before the card's own.
int orderRiskBannerHeight(const quelva::Order& order, const UiScale& scale) {
  // The same test decides whether paintOrder draws the strip. Every place that works out the
  // content's rectangle must add this height, or clicks and tooltips would miss the painted parts
  // by the strip's height.
  return ecotrackRiskBannerOf(order) ? scale.px(kOrderRiskBannerHeight) : 0;
}

// The marks that lead the status button's label (the carrier's, then the
// dispatch ledger's), each a square, and the label's box after them, in
// the content's coordinates.
struct StatusMarks {
  QRect carrier;
  QRect dispatch;
  QRect label;
};

// A mark that is absent leaves its rectangle null, and the dispatch mark then takes the first
// place. At scale 1 each mark takes a step of 16 + 4 = 20, so with both of them the label's box
// starts 40 further on, with one 20.
StatusMarks statusMarksOf(const QRect& status, bool carrier, bool dispatch, const UiScale& scale) {
  StatusMarks marks;
  const int side = scale.px(16);
  const int step = side + scale.px(4);
  // The added pixel makes up for QRect::center rounding down: in a button 24 high from 0 the
  // centre is 11, and 11 - 8 + 1 = 4 leaves 4 pixels above and 4 below the mark.
  QRect box(status.left() + scale.px(7), status.center().y() - side / 2 + 1, side, side);
  int lead = 0;
  if (carrier) {
    marks.carrier = box;
    box.translate(step, 0);
    lead += step;
  }
  if (dispatch) {
    marks.dispatch = box;
    lead += step;
  }
  marks.label = status.adjusted(lead, 0, 0, 0);
  return marks;
}

}  // namespace

namespace {

// The flags under which QPainter::drawText lays a text out as one plain
// line that a kept layout draws the same: alignment, one line, no clip.
constexpr int kOrderCardLineFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute |
                                    Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine |
                                    Qt::TextDontClip;

// `text` in `font`, laid out as drawText lays out one line of it without
// wrapping, or null where drawText would change the text or the line first
// (breaks, tabs, length variants, spaces at the end that a right-to-left
// line places apart) or adds decorations.
std::shared_ptr<const QTextLayout> layOutOrderCardLine(const QString& text, const QFont& font,
                                                       Qt::LayoutDirection direction) {
  if (text.isEmpty() || text.back().isSpace() || font.underline() || font.overline() || font.strikeOut()) return nullptr;
  for (const QChar c : text)
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9C)) return nullptr;
  auto layout = std::make_shared<QTextLayout>(text, font);
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);
  layout->setTextOption(option);
  // The layout is drawn again at later paints, so its shaping is kept instead of being worked out
  // at each draw.
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  // drawText's width for a line that must not wrap.
  line.setLineWidth(0x01000000);
  // The line stays at the origin and left aligned. drawOrderCardLine adds the box's place and the
  // alignment, so one kept layout serves boxes at different places.
  line.setPosition(QPointF(0, 0));
  // A second line means that the text holds a break the loop above did not look for, such as
  // U+2028. The caller then falls back to plain drawing.
  if (layout->createLine().isValid()) return nullptr;
  layout->endLayout();
  return layout;
}

// Whether `text` may be tried whole before it is cut: one line as it stands
// (the cut puts line breaks on one line first), at least two characters
// (a cut never shortens one).
bool mayBeShownWhole(const QString& text) {
  if (text.size() < 2) return false;
  for (const QChar c : text)
    if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) return false;
  return true;
}

// The kept line drawn in `box` where drawText places it: aligned in the
// painter's direction, clipped to the box when it does not fit, and the
// rectangle drawText gives back.
QRect drawOrderCardLine(QPainter& painter, const QRect& box, int flags, const QTextLayout& layout) {
  if (!painter.isActive() || painter.pen().style() == Qt::NoPen) return {};
  const QTextLine line = layout.lineAt(0);
  const QRectF r(box);
  // Leading alignment has the same value as left, and visualAlignment turns it into right for a
  // right-to-left painter unless AlignAbsolute is set. The tests below therefore look at the
  // visual side.
  const int alignment = static_cast<int>(QStyle::visualAlignment(painter.layoutDirection(), Qt::Alignment::fromInt(flags)));
  const qreal height = line.ascent() + line.descent();
  const qreal width = line.naturalTextWidth();
  qreal yoff = 0;
  if (alignment & Qt::AlignBottom)
    yoff = r.height() - height;
  else if (alignment & Qt::AlignVCenter)
    yoff = (r.height() - height) / 2;
  qreal xoff = 0;
  if (alignment & Qt::AlignRight)
    xoff = r.width() - width;
  else if (alignment & Qt::AlignHCenter)
    xoff = (r.width() - width) / 2;
  const QRectF bounds(r.x() + xoff, r.y() + yoff, width, height);
  // An empty box is measured, not drawn, as drawText does.
  if (r.isEmpty() && !(flags & Qt::TextDontClip)) return bounds.toAlignedRect();
  // The clip is set just for a line that overruns its box, which spares the save and restore for
  // the lines that fit.
  const bool clip = !(flags & Qt::TextDontClip) && !r.contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
  }
  // Two widths are in use: the natural text width gives the returned rectangle and the clip test,
  // the advance places the glyphs. They can differ, so the offset is worked out a second time.
  const qreal advance = line.horizontalAdvance();
  xoff = 0;
  if (alignment & Qt::AlignRight)
    xoff = r.width() - advance;
  else if (alignment & Qt::AlignHCenter)
    xoff = (r.width() - advance) / 2;
  line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
  if (clip) painter.restore();
  return bounds.toAlignedRect();
}

}  // namespace

// Gives the laid out line for a text, made on first use and then looked up. The key holds what
// changes the result: text, font, resolution, direction, and the width when the text may be cut.
// The reference points into the store, so it must be used up before the next call, which may clear
// the store.
const OrderCardTexts::Kept& OrderCardTexts::kept(QPainter& painter, const QString& text, int width, bool plain) {
  const QPaintDevice* device = painter.device();
  // A plain text is not cut, so its width is keyed as 0 and one entry serves boxes of all widths.
  Key key{text, painter.font(), plain ? 0 : width, device ? device->logicalDpiY() : 0, painter.layoutDirection(), plain};
  auto known = kept_.constFind(key);
  if (known != kept_.cend()) return *known;
  // A few screens of cards in a few fonts: a bound, not a policy.
  if (kept_.size() >= 4096) kept_.clear();
  Kept made;
  if (!plain && mayBeShownWhole(text)) {
    // A text that fits is shown whole: laid out once, not shaped a first
    // time only to find that nothing is cut.
    QString whole = isolatedText(text);
    // In a box 120 wide a text of 95 is kept whole here. One of 130 goes on to be elided below and
    // is laid out again as cut.
    auto line = layOutOrderCardLine(whole, painter.font(), painter.layoutDirection());
    if (line && line->lineAt(0).naturalTextWidth() <= std::max(width, 1)) {
      made.shown = std::move(whole);
      made.line = std::move(line);
      return *kept_.insert(std::move(key), std::move(made));
    }
  }
  made.shown = plain ? text : elidedDataText(text, painter.fontMetrics(), width);
  // The line may be null, for a text that cannot be kept as a layout. That answer is stored as
  // well, so it is not tried again at each paint, and the draw methods fall back to the painter
  // for it.
  made.line = layOutOrderCardLine(made.shown, painter.font(), painter.layoutDirection());
  return *kept_.insert(std::move(key), std::move(made));
}

// Draws a data text cut to its box. Word wrapping is dropped from the flags, since the cut text is
// one line, and flags the kept layout cannot honour send the call to drawCutDataText.
void OrderCardTexts::draw(QPainter& painter, const QRect& box, int flags, const QString& text) {
  const int lineFlags = (flags & ~Qt::TextWordWrap) | Qt::TextSingleLine;
  const Kept& cut = kept(painter, text, box.width(), false);
  if (!cut.line || (lineFlags & ~kOrderCardLineFlags)) {
    drawCutDataText(painter, box, flags, text, cut.shown);
    return;
  }
  drawOrderCardLine(painter, box, lineFlags, *cut.line);
  // The probe gets both the full text and the cut one, as the drawn line alone does not tell what
  // was left out.
  if (activePaintProbe) activePaintProbe->dataText(painter, box, flags, text, cut.shown);
}

// Gives a text's width in a font, with no painter needed. Measuring and painting both pass it to
// the card's layout, which decides from these widths whether the control line wraps.
int OrderCardTexts::advance(const QFont& font, const QString& text) {
  AdvanceKey key{text, font};
  const auto known = advances_.constFind(key);
  if (known != advances_.cend()) return *known;
  // As many as the laid out lines: a bound, not a policy.
  if (advances_.size() >= 4096) advances_.clear();
  const int measured = QFontMetrics(font).horizontalAdvance(text);
  advances_.insert(std::move(key), measured);
  return measured;
}

// Draws a text as it stands, neither isolated nor elided: what does not fit is clipped unless the
// flags say otherwise. The returned rectangle is where the text lies, as drawText reports it.
QRect OrderCardTexts::drawPlain(QPainter& painter, const QRect& box, int flags, const QString& text) {
  const Kept& laid = kept(painter, text, box.width(), true);
  if (!laid.line || (flags & ~kOrderCardLineFlags)) {
    QRect drawn;
    painter.drawText(box, flags, text, &drawn);
    return drawn;
  }
  return drawOrderCardLine(painter, box, flags, *laid.line);
}

// Takes a rectangle in the card's left-to-right coordinates. Content coordinates must be
// translated by the content's top left corner first, as the callers in paintCells do, and the
// mirroring happens here.
void OrderListDelegate::drawLine(QPainter* painter, const RecordCardPaint& card, const QRect& logical,
                                 const QString& text, Qt::Alignment alignment) const {
  cardTexts_.draw(*painter, card.visual(logical), static_cast<int>(alignment), text);
}

// The lists are fetched again when another Translations object comes in. The object's address is
// the key, so a language must have an object of its own for the names to follow it.
const OrderListDelegate::PlaceNames& OrderListDelegate::placeNames(const Translations& texts) const {
  if (placeNames_.texts != &texts) {
    placeNames_.texts = &texts;
    placeNames_.wilayas = texts.state().names();
    placeNames_.communes = texts.state().cities();
  }
  return placeNames_;
}

// The base gets the height of a card without a note in a wide window as its usual one. The real
// height of a row comes from naturalHeight.
OrderListDelegate::OrderListDelegate(OrderRowContext context, QObject* parent)
    : RecordCardDelegate<OrderListItem>(Metrics{orderCardContentHeight(false, false) + 2 * kOrderCardPadding,
                                                kOrderCardGap, kOrderCardPadding},
                                        parent),
      context_(std::move(context)) {
  // A font added or removed may shape the same text in another face.
  connect(qApp, &QGuiApplication::fontDatabaseChanged, this, [this] { cardTexts_.clear(); });
}

// Either source may be null, and each use below tests for that. Without them rows are painted
// still and at full height.
void OrderListDelegate::setMotionSources(const RecordListEffects* effects, const OrderSwipeRow* swipe) {
  effects_ = effects;
  swipe_ = swipe;
}

// Raising the generation makes the height kept on each row stale without visiting the rows. The
// room figures go with it, since they sum up the cards measured in the generation that ends; the
// largest int stands for no unwrapped card measured yet.
void OrderListDelegate::forgetRowHeights() {
  ++measureGeneration_;
  leastControlRoom_ = std::numeric_limits<int>::max();
  controlWrapped_ = false;
}

// Collects the widths of the control line's texts that depend on the language, so that
// followMeasureContext can compare two languages without measuring the orders again.
OrderListDelegate::ControlTextWidths OrderListDelegate::controlTextWidths(const Translations& texts) const {
  const UiScale& scale = UiScale::instance();
  ControlTextWidths widths;
  // The status button as the geometry sizes it, before its mark and its
  // least width (both the same in any language).
  const qsizetype statuses = quelva::enumTexts<quelva::OrderStatus>().size();
  // The status is made from its index, so the enum's values must run from 0 without gaps and match
  // the list of texts.
  for (qsizetype i = 0; i < statuses; ++i) {
    const QString label = orderStatusText(static_cast<quelva::OrderStatus>(i), texts);
    // The cap limits what a longer label can add. At scale 1 a label of 90 gives 110, while labels
    // of 130 and of 170 both give 140, so going from one to the other counts as no growth.
    widths.statuses.append(std::min(smallAdvance(label) + scale.px(20), scale.px(140)));
  }
  widths.addTag = smallAdvance(texts.ordersView().customTags().tag());
  // These are the two texts shapeOf can put in the state chip. A further chip text there has to be
  // added here too, or a language switch would underrate the growth and keep heights that no
  // longer hold.
  widths.chips = {smallAdvance(texts.ordersView().orderStatus().paymentReceived()),
                  smallAdvance(texts.ordersView().orderStatus().delivering())};
  return widths;
}

// Records how far the tag button is from what follows it on the line, as the least over the cards
// measured. One wrapped card is enough to set controlWrapped_, and then the next language has the
// cards measured again.
void OrderListDelegate::noteControlRoom(const OrderCardGeometry& g, int contentWidth) const {
  if (g.addTag.top() != g.checkbox.top()) {
    controlWrapped_ = true;
    return;
  }
  const int gap = UiScale::instance().px(3);
  int end = contentWidth;
  if (!g.stateChip.isNull()) end = g.stateChip.left() - gap;
  // The risk badge, when there is one, sets the end even if a state chip is present. With a chip
  // at 220 and a gap of 3 the line ends at 217, and a tag button from 120 that is 60 wide leaves
  // 37.
  if (!g.riskBadge.isNull()) end = g.riskBadge.left() - gap;
  leastControlRoom_ = std::min(leastControlRoom_, end - (g.addTag.left() + g.addTag.width()));
}

// Tells whether the kept heights survive the current language, scale and window width. Asking has
// an effect: the new context is taken over here, and the heights go stale if the answer is false.
bool OrderListDelegate::keepsHeightsInTexts() const {
  const quint32 before = measureGeneration_;
  followMeasureContext();
  return measureGeneration_ == before;
}

// The context is followed once for the whole layout. While inLayout_ is set, naturalHeight skips
// that check for each row.
void OrderListDelegate::layoutStarting() const {
  followMeasureContext();
  inLayout_ = true;
}

// Compares the context with the one the heights were measured in and makes them stale when they
// may differ. The context is the language, the small text's pixel size and whether the window is
// narrower than 500.
void OrderListDelegate::followMeasureContext() const {
  const Translations* texts = &context_.texts();
  const int smallPx = UiScale::instance().px(12);
  const bool narrow = context_.windowWidth && context_.windowWidth() < 500;
  if (texts == measuredTexts_ && smallPx == measuredSmallPx_ && narrow == measuredNarrow_) return;
  // The return above has let through a real change, so if size and window class are equal it was
  // the language. On the first call measuredTexts_ is null, and the widths are just taken down.
  const bool sameMeasures = measuredTexts_ && smallPx == measuredSmallPx_ && narrow == measuredNarrow_;
  measuredTexts_ = texts;
  // This must be set before controlTextWidths runs, because smallAdvance measures with it.
  measuredSmallPx_ = smallPx;
  measuredNarrow_ = narrow;
  if (sameMeasures) {
    // Another language: a card's height changes only if its control line
    // wraps otherwise. None does when none wrapped and each has room for
    // the most its texts can grow by: its status's, the tag button's and
    // its chip's growth, each at its largest.
    ControlTextWidths widths = controlTextWidths(*texts);
    // Gives the largest growth between entries at the same place in the two lists, and 0 when none
    // grew. Both lists must therefore be built in the same order.
    const auto mostGrowth = [](const QList<int>& now, const QList<int>& before) {
      int most = 0;
      for (qsizetype i = 0; i < now.size() && i < before.size(); ++i) most = std::max(most, now[i] - before[i]);
      return most;
    };
    // The three largest growths are added as if one card had them all, which is the worst case. A
    // status growing by 12, the button by 5 and no chip make 17: with a least room of 20 the
    // heights stay and 3 are left.
    const int growth = mostGrowth(widths.statuses, measuredWidths_.statuses) +
                       std::max(0, widths.addTag - measuredWidths_.addTag) + mostGrowth(widths.chips, measuredWidths_.chips);
    measuredWidths_ = std::move(widths);
    if (!controlWrapped_ && growth <= leastControlRoom_) {
      // The cards are not measured again, so the room they had is lowered by the most they can
      // have lost. A later language with shorter texts does not give it back, which can cost a
      // needless measuring but not a wrong height. The largest int is left alone, as it means that
      // nothing was measured.
      if (leastControlRoom_ != std::numeric_limits<int>::max()) leastControlRoom_ -= growth;
      return;
    }
  } else {
    measuredWidths_ = controlTextWidths(*texts);
  }
  // Reached when the scale or the window class changed, or when the new texts may wrap a card
  // otherwise. The room figures start over with the rows measured from here on.
  ++measureGeneration_;
  leastControlRoom_ = std::numeric_limits<int>::max();
  controlWrapped_ = false;
}

// Measures in the small text size taken over by followMeasureContext, which must have run before.
int OrderListDelegate::smallAdvance(const QString& text) const {
  QFont small;
  small.setPixelSize(measuredSmallPx_);
  return cardTexts_.advance(small, text);
}

// Works out a card's height from its full layout. The row passed to shapeOf keeps the answers
// about note, mark and tags, so measuring again at another width does not read them from the order
// again.
int OrderListDelegate::measureHeight(const order_list::OrderItem& row, int width) const {
  const quelva::Order& order = *row.order;
  const UiScale& scale = UiScale::instance();
  const int padding = scale.px(kOrderCardPadding);
  // The control line may wrap: the card is as high as its geometry.
  const quelva::Store* store = context_.store ? context_.store() : nullptr;
  const OrderCardGeometry g = layoutOrderCard(
      shapeOf(order, store, &row), width - 2 * padding, [this](const QString& text) { return smallAdvance(text); },
      scale);
  noteControlRoom(g, width - 2 * padding);
  // The row's height covers more than the content: at scale 1 a content of 100 gives 100 + 24 of
  // padding + 8 of gap = 132, and 160 with the risk strip.
  return g.height + 2 * padding + scale.px(kOrderCardGap) + orderRiskBannerHeight(order, scale);
}

// Reads a row straight from the list's model, without the QVariant that itemOf needs. It gives
// null for a missing model or a row out of range.
const OrderListItem* OrderListDelegate::rowItem(const QModelIndex& index) const {
  const QAbstractItemModel* model = index.model();
  if (!model) return nullptr;
  // The cast is done once per model and its result remembered, null included. A model of another
  // type, such as a proxy, then goes through the role at each read.
  if (readModel_.data() != model) {
    readModel_ = model;
    readRows_ = dynamic_cast<const RecordListModel<OrderListItem>*>(model);
  }
  if (!readRows_) return itemOf(index);
  if (index.row() < 0 || index.row() >= readRows_->rowCount()) return nullptr;
  return &readRows_->recordAt(index.row());
}

// Gives a row's height without effects: fixed for a separator, kept or newly measured for an
// order. Where measuring is not possible or not allowed yet it gives an estimate, and the estimate
// is not stored as a measure.
int OrderListDelegate::naturalHeight(const QModelIndex& index, int rowWidth) const {
  const UiScale& scale = UiScale::instance();
  const OrderListItem* item = rowItem(index);
  if (item && std::holds_alternative<order_list::DateSeparatorItem>(*item)) return scale.px(kSeparatorHeight);
  // An item that is no separator has to be an order row, since std::get throws on another
  // alternative.
  const order_list::OrderItem* entry = item ? &std::get<order_list::OrderItem>(*item) : nullptr;
  // Not copied: a copy's count change would touch every order's block on
  // each layout, where the fast path below reads the row alone.
  static const OrderRef noOrder;
  const OrderRef& order = entry ? entry->order : noOrder;
  const int padding = scale.px(kOrderCardPadding);
  // Without a row width the list's own width counts, and 0 stands for a width not known yet.
  const int width = rowWidth > 0 ? rowWidth : (context_.listWidth ? context_.listWidth() : 0);
  // With no order, or a width that leaves nothing between the paddings, there is nothing to lay
  // out. The usual height for the note and the window class stands in.
  if (!order || width <= 2 * padding) {
    const bool narrow = context_.windowWidth && context_.windowWidth() < 500;
    return scale.px(orderCardContentHeight(order && orderNote(*order).has_value(), narrow) + 2 * kOrderCardPadding +
                    kOrderCardGap);
  }
  if (!inLayout_) followMeasureContext();
  // A row keeps its height while it lives, and a search's narrowed rows
  // come back as they were: an order is measured once per width, and
  // again once it changed (a new row).
  if (entry->measuredGeneration == measureGeneration_ && entry->measuredWidth == width) return entry->measuredHeight;
  if (!mayMeasure()) {
    // Over this turn's allowance, a height measured at an earlier width or generation is a closer
    // guess than the usual one, so it is used until the row's turn comes.
    if (entry->measuredWidth > 0) return entry->measuredHeight;
    // The usual height, laid out again for each row while it waits: its
    // note is looked up once.
    if (entry->hasNote < 0) entry->hasNote = orderNote(*order).has_value() ? 1 : 0;
    return scale.px(orderCardContentHeight(entry->hasNote > 0, measuredNarrow_) + 2 * kOrderCardPadding + kOrderCardGap);
  }
  // Width, height and generation belong together: the height holds only while both others match.
  // They are written through a const item, as they are a cache and not part of the record.
  entry->measuredWidth = width;
  entry->measuredHeight = measureHeight(*entry, width);
  entry->measuredGeneration = measureGeneration_;
  return entry->measuredHeight;
}

// Tells whether the row's height is a real measure for the list's present width and not an
// estimate. Separators and rows without an order count as measured, since there is nothing to wait
// for.
bool OrderListDelegate::rowMeasured(const QModelIndex& index) const {
  const OrderListItem* item = rowItem(index);
  const auto* entry = item ? std::get_if<order_list::OrderItem>(item) : nullptr;
  if (!entry || !entry->order) return true;
  const int width = context_.listWidth ? context_.listWidth() : 0;
  return entry->measuredGeneration == measureGeneration_ && entry->measuredWidth == width;
}

// Spreads the measuring of a long list over several turns of the event loop. With an allowance of
// 200, a list of 500 rows takes three turns of 200, 200 and 100, and the rows still waiting show
// estimates.
bool OrderListDelegate::mayMeasure() const {
  if (measuredInTurn_ == 0) {
    // The turn's count starts over on the next turn, which lays the rows
    // out again if some were left.
    auto* self = const_cast<OrderListDelegate*>(this);
    QTimer::singleShot(0, self, [self] {
      // The count is reset before the signal goes out, because a layout the signal starts at once
      // needs the fresh allowance. The flag is cleared before the signal for the same reason: that
      // layout may set it again.
      self->measuredInTurn_ = 0;
      if (std::exchange(self->measuresLeft_, false)) emit self->sizeHintChanged({});
    });
  }
  if (measuredInTurn_ >= measuresPerTurn_) {
    // Noting that rows were left makes the timer ask for another layout. Without it they would
    // keep their estimates.
    measuresLeft_ = true;
    return false;
  }
  ++measuredInTurn_;
  return true;
}

// Tells whether an order that replaced another in its row needs a new layout. A row with no
// measure to compare with counts as changed.
bool OrderListDelegate::rowHeightChanged(const QModelIndex& index) const {
  const OrderListItem* item = rowItem(index);
  if (!item || !std::holds_alternative<order_list::OrderItem>(*item)) return false;
  const order_list::OrderItem& entry = std::get<order_list::OrderItem>(*item);
  if (!entry.order) return false;
  // The height the row it replaced was last measured at, if it was.
  if (entry.measuredWidth == 0) return true;
  // The old height is read first, since naturalHeight may overwrite it in the same entry.
  const int before = entry.measuredHeight;
  return naturalHeight(index) != before;
}

// Gives the row's height, shrunk while an effect brings the row in or takes it out. The width is
// left at 0.
QSize OrderListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int height = naturalHeight(index);
  // Asked for every row of long lists: effects run only on short ones.
  if (!effects_ || !effects_->isRunning()) return {0, height};
  const double share = effects_->lookOf(index.data(RecordListModelBase::IdRole).toString()).height;
  // A row of 132 at a share of 0.25 is 33 high at that moment.
  return {0, static_cast<int>(std::lround(height * share))};
}

// Combines two motions that may run at once: the swipe moves the open row sideways, the effects
// fade rows and move them up or down. A list at rest leaves before the row's id is read.
RecordCardDelegateBase::RowMotion OrderListDelegate::rowMotion(const QModelIndex& index, const QRect& rowRect) const {
  RowMotion motion;
  const bool effects = effects_ && effects_->isRunning();
  const bool swiping = swipe_ && swipe_->isOpen();
  if (!effects && !swiping) return motion;
  const QString key = index.data(RecordListModelBase::IdRole).toString();
  if (swiping && key == swipe_->key()) motion.offset.setX(static_cast<int>(std::lround(swipe_->offset())));
  if (!effects) return motion;
  const RecordListEffects::Look look = effects_->lookOf(key);
  const int full = naturalHeight(index, rowRect.width());
  motion.opacity = look.opacity;
  // Zero stands for a row at its natural height. Otherwise the full height goes along, so that the
  // card need not be taken for as low as its shrunken row.
  motion.fullHeight = full != rowRect.height() ? full : 0;
  // The drop adds a share of the row's own height and a fixed distance: 132 high with a share of
  // -0.5 and 10 pixels moves by -66 + 10 = -56 at scale 1.
  motion.offset.setY(static_cast<int>(std::lround(full * look.dropShare + UiScale::instance().scaled(look.dropPx))));
  return motion;
}

void OrderListDelegate::paintBehindRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index,
                                       const QStyleOptionViewItem& option) const {
  // Rows also move while they come and go; only the open row has actions.
  if (!swipe_ || !swipe_->isOpen() || index.data(RecordListModelBase::IdRole).toString() != swipe_->key()) return;
  // The gap under the card is left out, so the actions lie behind the card's height alone.
  swipe_->paintBehind(painter, rowRect.adjusted(0, 0, 0, -UiScale::instance().px(kOrderCardGap)), option);
}

void OrderListDelegate::paintSurface(QPainter* painter, const RecordCardPaint& card) const {
  // A copy is the same pixels only where the base would paint onto the
  // list's own plain background, at whole pixels, fully opaque: rows that
  // move or fade, a scaled or high-density painter and a patterned
  // background are painted as the base paints them.
  const QBrush& background = card.palette.brush(QPalette::Window);
  const QTransform& device = painter->deviceTransform();
  const QPaintDevice* target = painter->paintEngine() ? painter->paintEngine()->paintDevice() : nullptr;
  // A kept surface is made for an image target. With another paint device behind the painter this
  // stays null, and the base paints.
  const QImage* backing = target && target->devType() == QInternal::Image ? static_cast<const QImage*>(target) : nullptr;
  const bool still = !(effects_ && effects_->isRunning()) && !(swipe_ && swipe_->isOpen());
  if (!still || !backing || backing->devicePixelRatio() != 1.0 || painter->opacity() < 1.0 ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver || device.type() > QTransform::TxTranslate ||
      device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy()) ||
      background.style() != Qt::SolidPattern || background.color().alpha() != 255 || card.card.isEmpty()) {
    RecordCardDelegate<OrderListItem>::paintSurface(painter, card);
    return;
  }
  // Lists what a kept surface depends on: size, state, palette colours, scale and pixel format.
  // Something new that the base's surface drawing reads must be added here, or cards would get the
  // copy of another look.
  const SurfaceLook look{card.card.size(),
                         card.selected,
                         card.hovered,
                         card.palette.color(QPalette::Base).rgba(),
                         card.palette.color(QPalette::AlternateBase).rgba(),
                         card.palette.color(QPalette::Midlight).rgba(),
                         card.palette.color(QPalette::Highlight).rgba(),
                         background.color().rgba(),
                         card.scale->scaled(1),
                         backing->format()};
  const QImage* image = nullptr;
  for (const auto& [kept, surface] : std::as_const(surfaces_))
    if (kept == look) image = &surface;
  if (!image) {
    // Cards differ in height by their notes, banners and control lines: a
    // handful of looks at a time.
    if (surfaces_.size() >= 12) surfaces_.clear();
    QImage surface(look.size, look.format);
    // The surface is filled with the list's background first, so the pixels outside the card's
    // rounded corners match the list when the whole rectangle is copied over it.
    surface.fill(background.color());
    QPainter inside(&surface);
    inside.setRenderHints(painter->renderHints());
    RecordCardPaint at = card;
    // The card is moved to the surface's origin, and the next line moves the content by the same
    // distance: for a card at (10, 300) that is (-10, -300). The card has to be moved first, as
    // that distance is read from its new place.
    at.card.moveTopLeft(QPoint(0, 0));
    at.content.translate(at.card.topLeft() - card.card.topLeft());
    RecordCardDelegate<OrderListItem>::paintSurface(&inside, at);
    // Painting has to end before the image is moved into the list.
    inside.end();
    surfaces_.append({look, std::move(surface)});
    image = &surfaces_.last().second;
  }
  painter->drawImage(card.card.topLeft(), *image);
}

// Separators get no card surface. A row whose item cannot be read counts as a card.
bool OrderListDelegate::paintsSurface(const QModelIndex& index) const {
  const OrderListItem* item = itemOf(index);
  return !item || std::holds_alternative<order_list::OrderItem>(*item);
}

// Sums up what the card's layout has to know about an order. With `row` given, the answers that
// come from the order's own data are kept on it. Without it they are read anew, as painting and
// hit-testing do.
OrderCardShape OrderListDelegate::shapeOf(const quelva::Order& order, const quelva::Store* store,
                                         const order_list::OrderItem* row) const {
  const Translations& texts = context_.texts();
  OrderCardShape shape;
  if (context_.columns) shape.columns = context_.columns();
  // The kept flags have three values: below 0 not looked up yet, 0 no, 1 yes.
  if (row && row->hasNote < 0) row->hasNote = orderNote(order).has_value() ? 1 : 0;
  shape.hasNote = row ? row->hasNote > 0 : orderNote(order).has_value();
  // Without a window width the card takes its wide form. Below 500 the summary is narrow, and the
  // tag button has no text and shows just its "#".
  const double width = context_.windowWidth ? context_.windowWidth() : 1000;
  shape.narrowSummary = width < 500;
  const auto mapping = customStatusMappingOf(store ? store->configs : std::nullopt, order);
  shape.statusLabel = orderStatusLabel(order, mapping, texts);
  if (row && row->hasCarrierMark < 0) row->hasCarrierMark = carrierMarkOf(order).has_value() ? 1 : 0;
  shape.carrierMark = row ? row->hasCarrierMark > 0 : carrierMarkOf(order).has_value();
  // This answer is not kept on the row: it depends on the ledger's standing, which is not part of
  // the order, so it is asked for each time.
  shape.dispatchMark = dispatchMarkFor(order).has_value();
  // An order without tags keeps an empty list, which is different from a list not read yet, so its
  // tags are not read again either.
  if (row && row->tagNames) {
    shape.tagNames = *row->tagNames;
  } else {
    for (const quelva::CustomOrderTagHistory& entry : tagEntriesOf(order)) shape.tagNames.append(entry.tag.name);
    if (row) row->tagNames = shape.tagNames;
  }
  if (width >= 500) shape.addTagText = texts.ordersView().customTags().tag();
  // A card has at most one state chip, and a received payment goes before a delivery under way.
  if (order.paymentStatus == quelva::PaymentStatus::received)
    shape.stateChip = texts.ordersView().orderStatus().paymentReceived();
  else if (order.deliveryStatus == quelva::DeliveryStatus::delivering)
    shape.stateChip = texts.ordersView().orderStatus().delivering();
  return shape;
}

// Finds where a part of the card was painted, for clicks and popups. It lays the card out again
// from the row's rectangle, so it needs the direction and font the view paints with. `tag` matters
// for tag chips alone, and an index out of range gives an empty rectangle.
QRect OrderListDelegate::partRect(const QRect& rowRect, OrderCardPart part, Qt::LayoutDirection direction,
                                  const quelva::Order& order, const QFont& font, int tag) const {
  const UiScale& scale = UiScale::instance();
  const QRect card = rowRect.adjusted(0, 0, 0, -scale.px(kOrderCardGap));
  const int padding = scale.px(kOrderCardPadding);
  // The content starts below the risk strip and inside the padding, as in paintOrder.
  const QRect content = card.adjusted(padding, padding + orderRiskBannerHeight(order, scale), -padding, -padding);
  QFont small = font;
  small.setPixelSize(scale.px(12));
  const quelva::Store* store = context_.store ? context_.store() : nullptr;
  const OrderCardGeometry g = layoutOrderCard(
      shapeOf(order, store), content.width(), [&](const QString& text) { return cardTexts_.advance(small, text); }, scale);
  QRect logical;
  switch (part) {
    case OrderCardPart::checkbox: logical = g.checkbox; break;
    case OrderCardPart::statusButton: logical = g.status; break;
    case OrderCardPart::tagChip: logical = tag >= 0 && tag < g.tags.size() ? g.tags[tag] : QRect(); break;
    case OrderCardPart::addTag: logical = g.addTag; break;
    case OrderCardPart::rowMenu: logical = g.rowMenu; break;
    case OrderCardPart::body: return card;
    case OrderCardPart::none: return {};
  }
  // A part this card does not have must stay empty, or the translation below would give it a
  // place.
  if (logical.isNull()) return {};
  // The layout is made left to right and mirrored within the content at the end: in a content 300
  // wide, a part from 0 to 28 starts at 272 in a right-to-left view.
  return QStyle::visualRect(direction, content, logical.translated(content.topLeft()));
}

// Without access to a ledger there is no mark. Otherwise the order itself has the last word,
// through dispatchMarkOf.
std::optional<quelva::DispatchStanding> OrderListDelegate::dispatchMarkFor(const quelva::Order& order) const {
  if (!context_.dispatchStanding) return std::nullopt;
  return dispatchMarkOf(order, context_.dispatchStanding(order.id));
}

// Finds the dispatch mark inside the status button for its tooltip, and gives an empty rectangle
// when the order has none. The steps must match those of paintOrder, or the tooltip would appear
// beside the mark.
QRect OrderListDelegate::dispatchMarkRect(const QRect& rowRect, Qt::LayoutDirection direction,
                                          const quelva::Order& order, const QFont& font) const {
  const UiScale& scale = UiScale::instance();
  const quelva::Store* store = context_.store ? context_.store() : nullptr;
  const OrderCardShape shape = shapeOf(order, store);
  if (!shape.dispatchMark) return {};
  const QRect card = rowRect.adjusted(0, 0, 0, -scale.px(kOrderCardGap));
  const int padding = scale.px(kOrderCardPadding);
  const QRect content = card.adjusted(padding, padding + orderRiskBannerHeight(order, scale), -padding, -padding);
  QFont small = font;
  small.setPixelSize(scale.px(12));
  const OrderCardGeometry g = layoutOrderCard(
      shape, content.width(), [&](const QString& text) { return cardTexts_.advance(small, text); }, scale);
  // The dispatch mark is known to be there at this point. Whether a carrier mark stands before it
  // still matters, since that moves it on by one step.
  const QRect mark = statusMarksOf(g.status, shape.carrierMark, true, scale).dispatch;
  return QStyle::visualRect(direction, content, mark.translated(content.topLeft()));
}

bool OrderListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
  if (!event || !view || event->type() != QEvent::ToolTip)
    return RecordCardDelegate<OrderListItem>::helpEvent(event, view, option, index);
  const OrderListItem* item = rowItem(index);
  const auto* entry = item ? std::get_if<order_list::OrderItem>(item) : nullptr;
  QString tip;
  if (entry && entry->order) {
    const auto standing = dispatchMarkFor(*entry->order);
    const QRect mark = standing ? dispatchMarkRect(option.rect, view->layoutDirection(), *entry->order, view->font())
                                : QRect();
    // An empty rectangle contains no point, so the standing is read only when there is one.
    if (mark.contains(event->pos())) tip = dispatchMarkText(*standing, context_.texts());
  }
  // An empty tip is passed on as well, when the pointer is not on the mark.
  return showPartToolTip(event, view, tip);
}

// Finds the part under a point by trying each part's rectangle: the fixed controls first, then the
// tag chips, then the body. Each try lays out the card, which suits a single click or hover but
// not a call for each row.
OrderCardHit OrderListDelegate::partAt(const QRect& rowRect, const QPoint& pos, Qt::LayoutDirection direction,
                                       const quelva::Order& order, const QFont& font) const {
  const auto hit = [&](OrderCardPart part, int tag = -1) -> std::optional<OrderCardHit> {
    const QRect rect = partRect(rowRect, part, direction, order, font, tag);
    if (!rect.contains(pos)) return std::nullopt;
    return OrderCardHit{part, tag, rect};
  };
  for (const OrderCardPart part : {OrderCardPart::checkbox, OrderCardPart::statusButton, OrderCardPart::addTag,
                                   OrderCardPart::rowMenu})
    if (const auto found = hit(part)) return *found;
  // The count comes from the order and may exceed the chips the layout placed. The extra ones have
  // empty rectangles and cannot be hit.
  const qsizetype tags = tagEntriesOf(order).size();
  for (int tag = 0; tag < tags; ++tag)
    if (const auto found = hit(OrderCardPart::tagChip, tag)) return *found;
  // The whole row counts as body here, including the gap below the card. The rectangle handed back
  // is the row's, while partRect gives the card's for the same part.
  if (rowRect.contains(pos)) return {OrderCardPart::body, -1, rowRect};
  return {};
}

void OrderListDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card, const OrderListItem& item) const {
  if (const auto* separator = std::get_if<order_list::DateSeparatorItem>(&item)) {
    paintSeparator(painter, card, separator->label);
    return;
  }
  // A row without an order is left empty.
  if (const OrderRef& order = std::get<order_list::OrderItem>(item).order) paintOrder(painter, card, *order);
}

void OrderListDelegate::paintSeparator(QPainter* painter, const RecordCardPaint& card, const QString& label) const {
  const QColor onSurface = card.palette.color(QPalette::WindowText);
  QColor line = onSurface;
  line.setAlphaF(0.2);
  QFont font = card.font;
  font.setWeight(QFont::Medium);
  painter->setFont(font);
  const int pillWidth = cardTexts_.advance(font, label) + card.px(16);
  const int pillHeight = QFontMetrics(font).height() + card.px(6);
  const QRect row = card.card.adjusted(card.px(16), 0, -card.px(16), 0);
  const QRect pill(row.center().x() - pillWidth / 2, row.center().y() - pillHeight / 2, pillWidth, pillHeight);
  QColor transparent = line;
  transparent.setAlpha(0);
  // Draws a line one pixel high that is transparent at `from` and full at `to`. `from` may lie to
  // the right of `to`: the gradient keeps that direction while the rectangle is put in order, so
  // one function draws both sides fading outwards.
  const auto fadeLine = [&](int from, int to) {
    QLinearGradient fade(from, 0, to, 0);
    fade.setColorAt(0, transparent);
    fade.setColorAt(1, line);
    painter->fillRect(QRect(QPoint(std::min(from, to), row.center().y()), QSize(std::abs(to - from), 1)), fade);
  };
  fadeLine(row.left(), pill.left() - card.px(8));
  fadeLine(row.right(), pill.right() + card.px(8));
  painter->setPen(QPen(line, 1));
  painter->setBrush(card.palette.color(QPalette::Base));
  drawOrderCardRoundedRect(*painter, pill, card.px(16), card.px(16));
  QColor text = onSurface;
  text.setAlphaF(0.7);
  painter->setPen(text);
  cardTexts_.drawPlain(*painter, pill, Qt::AlignCenter, label);
}

// Paints in layers: risk strip, status tint, focus ring, cells, control line and, last, the cover
// of an order another member holds. The geometry comes from the same shape and layout as the
// measured height, so the parts fit the row.
void OrderListDelegate::paintOrder(QPainter* painter, const RecordCardPaint& whole, const quelva::Order& order) const {
  const Translations& texts = context_.texts();
  // The return-risk strip heads the card and the content starts below it.
  RecordCardPaint card = whole;
  if (const auto banner = ecotrackRiskBannerOf(order)) {
    const int height = orderRiskBannerHeight(order, *whole.scale);
    const int inset = whole.px(4);
    paintEcotrackRiskBanner(*painter, QRect(whole.card.left() + inset, whole.card.top() + inset,
                                            whole.card.width() - 2 * inset, height - inset),
                            *banner, texts);
    // Moving the top alone keeps the content's bottom and width. The width decides the wrapping,
    // so the strip does not change the layout below it.
    card.content.setTop(card.content.top() + height);
  }
  const quelva::Store* store = context_.store ? context_.store() : nullptr;
  const auto mapping = customStatusMappingOf(store ? store->configs : std::nullopt, order);
  const QColor statusColor = orderButtonColor(order, mapping);

  // The row's tint towards its top end corner, in the status colour.
  const QRect area = card.card;
  const QPoint end = card.rightToLeft() ? area.topLeft() : area.topRight();
  const QPoint start = card.rightToLeft() ? QPoint(area.right(), area.center().y()) : QPoint(area.left(), area.center().y());
  QLinearGradient wash(start, end);
  wash.setColorAt(0, withAlpha(statusColor, 0));
  // The tint starts at two thirds of the way and reaches half strength at the corner. Texts near
  // that end are checked for contrast against the half-strength colour.
  wash.setColorAt(0.66, withAlpha(statusColor, 0));
  wash.setColorAt(1, withAlpha(statusColor, 0.5));
  fillRectInLineBands(*painter, area, wash);
  if (context_.isFocused(order.id)) {
    painter->setPen(QPen(statusColor, card.px(2)));
    painter->setBrush(Qt::NoBrush);
    // The ring is drawn one pixel inside, so that a pen of 2 does not reach past the card.
    painter->drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), card.px(12), card.px(12));
  }

  const QRect content = card.content;
  // Turns a rectangle of the layout, relative to the content, into its place on screen, mirrored
  // where the view is right to left.
  const auto shown = [&](const QRect& logical) { return card.visual(logical.translated(content.topLeft())); };
  const QFont small = pixelFont(card, 12);
  const OrderCardShape shape = shapeOf(order, store);
  const OrderCardGeometry g = layoutOrderCard(
      shape, content.width(), [&](const QString& text) { return cardTexts_.advance(small, text); }, *card.scale);
  paintCells(painter, card, order, g, store);

  // The row menu's button ends the cells.
  painter->setFont(pixelFont(card, 18, QFont::Bold));
  // At the row's end, where its status tint is strongest.
  painter->setPen(currentTheme().readable(withAlpha(card.palette.color(QPalette::Text), 0.7), withAlpha(statusColor, 0.5)));
  cardTexts_.drawPlain(*painter, shown(g.rowMenu), Qt::AlignCenter, QStringLiteral("\u22EE"));

  // The control line: selection box, status button, tag chips, tag button, state chip.
  const QRect boxShown = shown(g.checkbox).adjusted(card.px(6), card.px(6), -card.px(6), -card.px(6));
  painter->setPen(QPen(card.palette.color(QPalette::Mid), 1.5));
  const bool selected = context_.isSelected(order.id);
  painter->setBrush(selected ? card.palette.color(QPalette::Highlight) : Qt::transparent);
  painter->drawRoundedRect(boxShown, card.px(3), card.px(3));
  if (selected) {
    painter->setPen(QPen(card.palette.color(QPalette::HighlightedText), card.px(2)));
    painter->drawLine(boxShown.left() + boxShown.width() / 4, boxShown.center().y(), boxShown.center().x(),
                      boxShown.bottom() - boxShown.height() / 4);
    painter->drawLine(boxShown.center().x(), boxShown.bottom() - boxShown.height() / 4,
                      boxShown.right() - boxShown.width() / 5, boxShown.top() + boxShown.height() / 4);
  }

  painter->setFont(small);
  const QColor statusText = contrastForeground(statusColor);
  // The shape tells only that there is a mark; the initials and the standing are read here for the
  // painting.
  const auto mark = shape.carrierMark ? carrierMarkOf(order) : std::nullopt;
  const auto dispatch = shape.dispatchMark ? dispatchMarkFor(order) : std::nullopt;
  if (mark || dispatch) {
    // The marks lead the label, inside the button's start.
    const StatusMarks marks = statusMarksOf(g.status, mark.has_value(), dispatch.has_value(), *card.scale);
    // The chip is drawn without its label, since the marks take the button's start and the label
    // is centred in what remains. Centred in the whole chip, it could run under the marks.
    drawChip(painter, shown(g.status), statusColor, statusText, QString(), g.status.height() / 2, cardTexts_);
    if (mark) paintCarrierMark(*painter, shown(marks.carrier), *mark, statusText, statusColor);
    if (dispatch) paintDispatchMark(*painter, shown(marks.dispatch), *dispatch, statusText, statusColor);
    painter->setFont(small);
    painter->setPen(statusText);
    cardTexts_.draw(*painter, shown(marks.label).adjusted(2, 0, -2, 0), Qt::AlignCenter, shape.statusLabel);
  } else {
    drawChip(painter, shown(g.status), statusColor, statusText, shape.statusLabel, g.status.height() / 2, cardTexts_);
  }

  const QList<quelva::CustomOrderTagHistory> entries = tagEntriesOf(order);
  const QList<quelva::CustomOrderTag> storeTags = storeCustomOrderTags(store);
  const bool dark = card.palette.color(QPalette::Window).lightness() < 128;
  const QColor neutral = dark ? QColor(Qt::white) : QColor(0, 0, 0, 138);
  // Chips and entries come from the same list in the same order, so the index serves both. The
  // double bound covers the case of fewer chips than entries.
  for (qsizetype i = 0; i < g.tags.size() && i < entries.size(); ++i) {
    const quelva::CustomOrderTagHistory& entry = entries[i];
    // The store's colour wins over the one copied into the entry, so a tag
    // recoloured in the settings shows its new colour.
    QColor color = neutral;
    // Tags with a drawn glyph keep the neutral plate and ignore the stored colour.
    if (!hasSourceTagGlyph(entry.tag.name)) {
      qint64 argb = entry.tag.color;
      for (const quelva::CustomOrderTag& tag : storeTags)
        if (tag.name == entry.tag.name) {
          argb = tag.color;
          break;
        }
      // The colour is stored as a signed 64-bit number whose low 32 bits are read as ARGB. A
      // stored -1 becomes 0xFFFFFFFF, an opaque white.
      color = QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(argb)));
    }
    const QRect chip = shown(g.tags[i]);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    drawOrderCardRoundedRect(*painter, chip, card.px(12), card.px(12));
    const QColor text = contrastForeground(color);
    if (hasSourceTagGlyph(entry.tag.name)) {
      // The glyph takes 4 to 16 from the chip's start and the dot of other tags 6 to 14, both
      // ahead of the label, which begins at 19.
      const QRect glyph(g.tags[i].left() + card.px(4), g.tags[i].center().y() - card.px(6), card.px(12), card.px(12));
      paintSourceTagGlyph(*painter, shown(glyph), entry.tag.name, text);
    } else {
      const QRect dot(0, 0, card.px(8), card.px(8));
      const QRect dotShown = shown(dot.translated(g.tags[i].left() + card.px(6), g.tags[i].center().y() - card.px(4)));
      painter->setBrush(text);
      painter->drawEllipse(dotShown);
    }
    painter->setPen(text);
    cardTexts_.draw(*painter, shown(g.tags[i].adjusted(card.px(19), 0, -card.px(4), 0)), Qt::AlignLeading | Qt::AlignVCenter,
                 entry.tag.name);
  }

  // The theme's primary, whatever group the view's palette paints in.
  const QColor primary = currentTheme().colorScheme.primary;
  const QRect addShown = shown(g.addTag);
  painter->setPen(QPen(primary, 1));
  painter->setBrush(Qt::NoBrush);
  // Half a pixel inwards puts the one pixel outline on whole pixels, where it is drawn sharp.
  drawOrderCardRoundedRect(*painter, QRectF(addShown).adjusted(0.5, 0.5, -0.5, -0.5), addShown.height() / 2.0,
                           addShown.height() / 2.0);
  painter->setPen(primary);
  if (shape.addTagText.isEmpty()) {
    cardTexts_.drawPlain(*painter, addShown, Qt::AlignCenter, QStringLiteral("#"));
  } else {
    cardTexts_.drawPlain(*painter, shown(QRect(g.addTag.left() + card.px(5), g.addTag.top(), card.px(18), g.addTag.height())),
                         Qt::AlignCenter, QStringLiteral("#"));
    // The text starts at 5 + 18 + 4 = 27: the start margin, the box of the "#" and a space. The 18
    // is the width of the box above, and the two must change together.
    cardTexts_.drawPlain(*painter, shown(g.addTag.adjusted(card.px(5 + 18 + 4), 0, -card.px(8), 0)),
                         Qt::AlignLeading | Qt::AlignVCenter, shape.addTagText);
  }

  if (!shape.stateChip.isEmpty()) {
    painter->setPen(currentTheme().readable(withAlpha(card.palette.color(QPalette::Text), 0.6), withAlpha(statusColor, 0.5)));
    cardTexts_.drawPlain(*painter, shown(g.stateChip), Qt::AlignCenter | Qt::TextSingleLine, shape.stateChip);
  }

  // This comes last, because the veil has to lie over everything painted before. The badge gets
  // fixed values for pulse and glow, so it stands still on the card.
  if (context_.isCovered(order)) {
    painter->fillRect(card.card, withAlpha(card.palette.color(QPalette::Base), 0.85));
    const auto& competition = texts.ordersView().orderStatus().competition();
    paintCompetitionBadge(painter, card.card, 1.0, 0.3, competition.confirmedByAnotherMember(), competition.beFaster());
  }
}

// Fills the cells the layout placed, each by its key. A cell whose key is not tested here stays
// empty, so a new column needs a branch of its own.
void OrderListDelegate::paintCells(QPainter* painter, const RecordCardPaint& card, const quelva::Order& order,
                                   const OrderCardGeometry& geometry, const quelva::Store* store) const {
  const Translations& texts = context_.texts();
  const auto shown = [&](const QRect& logical) { return card.visual(logical.translated(card.content.topLeft())); };
  const QColor text = card.palette.color(QPalette::Text);
  // Muted texts read where the row's status tint is strongest.
  const QColor statusColor = orderButtonColor(order, customStatusMappingOf(store ? store->configs : std::nullopt, order));
  const QColor muted = currentTheme().readable(withAlpha(text, 0.6), withAlpha(statusColor, 0.5));
  const QString symbol = currencySymbolOf(store, texts.app().general().selectedCurrency().symbol());
  const std::optional<QString> query = searchQueryOf(context_.searchText ? context_.searchText() : QString());
  const int inset = card.px(4);

  // Chips of the cart's items, side by side inside `box`. The chip that
  // meets the box's end is narrowed to what is left, its label cut with an
  // ellipsis; a chip with too little room for that is left out.
  const auto paintCartChips = [&](const QRect& box) {
    // The save holds the caller's font and clip, both of which change for the chips.
    painter->save();
    painter->setClipRect(shown(box), Qt::IntersectClip);
    const QFont chipFont = pixelFont(card, 10);
    painter->setFont(chipFont);
    int x = box.left();
    const int height = std::min(box.height(), card.px(22));
    for (const quelva::OrderItem& item : order.items) {
      const QString label = cartChipText(item);
      // QRect::right is the last pixel inside, hence the 1: a box from 0 that is 100 wide has a
      // right of 99 and room for 100.
      const int room = box.right() + 1 - x;
      const int natural = cardTexts_.advance(chipFont, label) + card.px(12);
      const int width = std::min(natural, room);
      // With an ellipsis 10 wide a cut chip needs 12 + 2 * 10 = 32: a chip of 70 is narrowed to a
      // room of 40 but left out at 30. The loop ends there, so a shorter item further on does not
      // slip in.
      if (room <= 0 ||
          (width < natural && width < card.px(12) + 2 * cardTexts_.advance(chipFont, QString(QChar(0x2026)))))
        break;
      drawChip(painter, shown(QRect(x, box.center().y() - height / 2, width, height)), withAlpha(text, 0.05), muted, label,
               card.px(11), cardTexts_);
      x += width + card.px(8);
    }
    painter->restore();
  };
  // Two lines stacked from the cell's top, 22 high for the main one and 18 for the muted one. An
  // empty first text leaves its line blank, and the second stays in place.
  const auto twoLines = [&](const QRect& cell, const QString& first, const QString& second, const QFont& firstFont) {
    const QRect inner = cell.adjusted(inset, 0, -inset, 0);
    painter->setFont(firstFont);
    painter->setPen(text);
    drawLine(painter, card, QRect(inner.left(), inner.top(), inner.width(), card.px(22)).translated(card.content.topLeft()), first);
    painter->setFont(pixelFont(card, 12));
    painter->setPen(muted);
    drawLine(painter, card, QRect(inner.left(), inner.top() + card.px(22), inner.width(), card.px(18)).translated(card.content.topLeft()),
             second);
  };

  for (const auto& [key, cell] : geometry.cells) {
    // A cell no wider than its two insets has no room for content.
    if (cell.width() <= 2 * inset) continue;
    if (key == QLatin1String("order")) {
      const QRect inner = cell.adjusted(inset, 0, -inset, 0);
      int y = inner.top();
      if (const auto note = orderNote(order)) {
        painter->setFont(pixelFont(card, 10));
        painter->setPen(currentTheme().roles.warning);
        drawMarkedLine(painter, card, shown(QRect(inner.left(), y, inner.width(), card.px(14))), *note, query, cardTexts_);
        // The note pushes the lines below it down by its height. The layout reserves that room
        // through the shape's hasNote, which asks the same orderNote.
        y += card.px(14);
      }
      // The name line: the name takes what the wilaya label and the phone leave.
      const QFont tiny = pixelFont(card, 10);
      const QString phone = order.customerPhone.value_or(QString());
      // This is the end of the free room on the name line, and each element placed from the end
      // moves it back. In a width of 200 a phone of 80 makes a pill of 92, and the name loses 100
      // with the space before it.
      int right = inner.right() + 1;
      if (!phone.isEmpty()) {
        const int width = std::min(inner.width() / 2, cardTexts_.advance(tiny, phone) + card.px(12));
        const QRect pill(right - width, y + card.px(3), width, card.px(16));
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(text, 0.05));
        painter->drawRoundedRect(shown(pill), card.px(8), card.px(8));
        painter->setFont(tiny);
        painter->setPen(muted);
        drawMarkedLine(painter, card, shown(pill.adjusted(card.px(6), 0, -card.px(4), 0)), phone, query, cardTexts_);
        right = pill.left() - card.px(8);
      }
      const double firstWidth = context_.firstWidth ? context_.firstWidth() : 1000;
      // This depends on firstWidth, not on the window's width that decides the narrow summary, so
      // the two can differ.
      if (firstWidth < 500 && order.shippingState) {
        const QString label = wilayaLabel(order, store, placeNames(texts).wilayas);
        const int width = std::min(inner.width() / 3, cardTexts_.advance(tiny, label) + card.px(2));
        painter->setFont(tiny);
        painter->setPen(muted);
        drawLine(painter, card, QRect(right - width, y, width, card.px(22)).translated(card.content.topLeft()), label);
        right -= width + card.px(4);
      }
      painter->setFont(pixelFont(card, 13, QFont::Bold));
      painter->setPen(text);
      drawLine(painter, card, QRect(inner.left(), y, std::max(0, right - inner.left()), card.px(22)).translated(card.content.topLeft()),
               customerNameText(order));
      y += card.px(22);

      // The subtitle: who confirmed it, then its age.
      int x = inner.left();
      if (order.confirmerId) {
        // "You" for the member signed in, not for the store's owner: an owner
        // looking at a member's confirmation sees the member's name.
        const QString name = memberNameOf(*order.confirmerId, context_.signedInUserId ? context_.signedInUserId() : std::nullopt,
                                          store ? store->members : quelva::KeepingMap<quelva::StoreMember>{},
                                          texts.app().general().you());
        const QFont chipFont = pixelFont(card, 10, QFont::Medium);
        painter->setFont(chipFont);
        const QString label = QStringLiteral("\u263A ") + name;
        // The name may take half the line at most, so that the age after it keeps some room.
        const int width = std::min(inner.width() / 2, cardTexts_.advance(chipFont, label) + card.px(12));
        // The link colour's tint, and its word taken just far enough to read on it.
        const QColor secondary = card.palette.color(QPalette::Link);
        const QColor tint = withAlpha(secondary, 0.1);
        drawChip(painter, shown(QRect(x, y + card.px(1), width, card.px(16))), tint,
                 currentTheme().readable(secondary, tint), label, card.px(8), cardTexts_);
        x += width + card.px(8);
      }
      painter->setFont(pixelFont(card, 11));
      painter->setPen(muted);
      drawLine(painter, card, QRect(x, y, std::max(0, inner.right() - x), card.px(18)).translated(card.content.topLeft()),
               orderAgeText(order.createdAt));

      // Narrow windows: the cart and the exact total under the tile.
      const double liveWidth = context_.windowWidth ? context_.windowWidth() : 1000;
      if (liveWidth < 500) {
        // The row takes the last 30 of the cell, with 1 added because QRect::bottom is the last
        // pixel inside.
        const QRect row(cell.left() + card.px(8), cell.bottom() + 1 - card.px(30), cell.width() - card.px(16), card.px(30));
        const QString total = moneyText(MoneyForm::ordersTableAmount, order.total, symbol);
        const QFont bold = pixelFont(card, 12, QFont::Bold);
        const int totalWidth = cardTexts_.advance(bold, total) + card.px(4);
        // The total takes its width first, as it must be readable in full, and the chips get the
        // rest: in a row of 280 a total of 64 and a space of 8 leave 208.
        paintCartChips(QRect(row.left(), row.top(), std::max(0, row.width() - totalWidth - card.px(8)), row.height()));
        painter->setFont(bold);
        painter->setPen(text);
        drawLine(painter, card, QRect(row.right() + 1 - totalWidth, row.top(), totalWidth, row.height()).translated(card.content.topLeft()),
                 total, Qt::AlignTrailing | Qt::AlignVCenter);
      }
    } else if (key == QLatin1String("cart")) {
      const QRect inner = cell.adjusted(inset, 0, -inset, 0);
      // The chips keep to 100 here even if the column is wider.
      paintCartChips(QRect(inner.left(), inner.top(), std::min(inner.width(), card.px(100)), card.px(30)));
    } else if (key == QLatin1String("total")) {
      painter->setFont(pixelFont(card, 13, QFont::Bold));
      painter->setPen(text);
      drawLine(painter, card,
               QRect(cell.left() + card.px(8), cell.top(), cell.width() - card.px(16), card.px(22)).translated(card.content.topLeft()),
               moneyText(MoneyForm::ordersTableTotal, order.total, symbol));
    } else if (key == QLatin1String("shipping")) {
      // A missing price gives an empty first line, which is not the same as a price of zero.
      const QString price =
          order.shippingPrice ? moneyText(MoneyForm::ordersTableAmount, *order.shippingPrice, symbol) : QString();
      const PlaceNames& places = placeNames(texts);
      twoLines(cell, price, shippingPlaceText(order, store, places.wilayas, places.communes).joined(), pixelFont(card, 13));
    } else if (key == QLatin1String("date")) {
      twoLines(cell, orderAgeText(order.createdAt), orderTimeText(order.createdAt), pixelFont(card, 13));
    }
  }
}

// Draws a round tick mark with a title and up to two lines beside it, centred in `area`. `pulse`
// scales the disc and its tick, and `glow` is the opacity at the disc's centre, so a caller can
// animate them. The font's family and the direction come from the painter, whose pen, brush and
// font are changed and not restored.
void paintCompetitionBadge(QPainter* painter, const QRect& area, double pulse, double glow, const QString& title,
                           const QString& subtitle) {
  const UiScale& scale = UiScale::instance();
  const QColor light = QColor::fromRgba(0xFFFFA726);
  const QColor dark = QColor::fromRgba(0xFFFB8C00);
  const QRect inner = area.adjusted(scale.px(24), scale.px(10), -scale.px(24), -scale.px(10));
  // The text is placed by this fixed size and not by the pulsing radius, so it stays still while
  // the disc grows.
  const int mark = scale.px(38);
  const QPointF centre(painter->layoutDirection() == Qt::RightToLeft ? inner.right() - mark / 2.0 : inner.left() + mark / 2.0,
                       inner.center().y());
  const double radius = mark / 2.0 * pulse;
  QRadialGradient fill(centre, radius);
  QColor inside = light;
  inside.setAlphaF(glow);
  QColor edge = dark;
  edge.setAlphaF(0.3);
  fill.setColorAt(0, inside);
  fill.setColorAt(1, edge);
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawEllipse(centre, radius, radius);
  painter->setPen(QPen(dark, scale.px(2.5)));
  painter->drawLine(QPointF(centre.x() - radius * 0.35, centre.y()), QPointF(centre.x() - radius * 0.05, centre.y() + radius * 0.3));
  painter->drawLine(QPointF(centre.x() - radius * 0.05, centre.y() + radius * 0.3), QPointF(centre.x() + radius * 0.4, centre.y() - radius * 0.3));

  // The text starts 12 after the mark and ends 28 before the inner edge: with a width of 400 and a
  // mark of 38 it runs from 50 to 372. The rectangle is mirrored for a right-to-left painter, as
  // the disc's centre is.
  const QRect text = QStyle::visualRect(painter->layoutDirection(), inner,
                                        QRect(inner.left() + mark + scale.px(12), inner.top(),
                                              inner.width() - mark - scale.px(40), inner.height()));
  QFont titleFont = painter->font();
  titleFont.setPixelSize(scale.px(13));
  titleFont.setWeight(QFont::ExtraBold);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
  QFont lineFont = painter->font();
  lineFont.setPixelSize(scale.px(11.5));
  lineFont.setWeight(QFont::DemiBold);
  const QFontMetrics titleMetrics(titleFont);
  const QFontMetrics lineMetrics(lineFont);
  // Room for two subtitle lines is counted even when one is enough, so the title's height on the
  // card does not depend on the length of the text below it.
  const int block = titleMetrics.height() + scale.px(4) + lineMetrics.height() * 2;
  const QRect titleRect(text.left(), text.center().y() - block / 2, text.width(), titleMetrics.height());
  painter->setFont(titleFont);
  painter->setPen(dark);
  painter->drawText(titleRect, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                    titleMetrics.elidedText(title, Qt::ElideRight, titleRect.width()));
  QColor lineColour = dark;
  lineColour.setAlphaF(0.85);
  painter->setFont(lineFont);
  painter->setPen(lineColour);
  const QRect lineRect(text.left(), titleRect.bottom() + scale.px(4), text.width(), lineMetrics.height() * 2);
  // At most two lines: the second is cut with an ellipsis.
  QString shown = subtitle;
  // The limit is twice the line's width: at 322 a subtitle longer than 644 is cut to 636. The 8
  // held back make up for some of the room that wrapping at words leaves at the end of the first
  // line.
  if (lineMetrics.horizontalAdvance(subtitle) > lineRect.width() * 2)
    shown = lineMetrics.elidedText(subtitle, Qt::ElideRight, lineRect.width() * 2 - scale.px(8));
  painter->drawText(lineRect, Qt::AlignLeading | Qt::AlignTop | Qt::TextWordWrap, shown);
}

}  // namespace ravureda
