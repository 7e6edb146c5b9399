/*
 * Draws the rows of a bulk-send list on one view and turns clicks on them into signals. The layout
 * code places a row's parts in logical, left-to-right coordinates, and painting and hit-testing
 * both start from that placement and mirror it for the layout direction, so a click lands on what
 * was drawn. Row heights come from a second, cheaper calculation that repeats the same sums, so
 * the two have to be changed together. The list compares incoming rows with its model, copies in
 * only what differs when the orders are the same, and then fixes its own height to the sum of its
 * rows.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace ravureda {
namespace {

// Lengths in logical pixels.
constexpr double kBulkRowPadding = 12;
// The delegate's constructor hands this and the padding to the base class unscaled, while the code
// here scales them itself through UiScale::px.
constexpr double kBulkRowGap = 8;
// Height of a title, detail or result line. Field messages use 18 instead, written out in both
// layoutFor and rowHeight.
constexpr double kBulkRowLine = 20;
// Also the least height of a card's content, so the badge fits.
constexpr double kBulkRowBadge = 40;
constexpr double kBulkRowMark = 20;
// bulkButtonRect gives a button this height and rowHeight adds the same amount without building
// the button.
constexpr double kBulkRowButton = 32;

// Looked up on every call instead of being kept, so the next paint uses whatever language is
// current.
const Translations& bulkRowTexts() { return LocaleSettings::instance().currentTranslations(); }

// An empty list means the row has no message at all, and layoutFor and paintRecord then show the
// notice in its place. "a\n\nb" gives two lines, "a" and "b".
QStringList bulkStatusLines(const DispatchBulkRow& row) {
  if (!row.statusMessage) return {};
  QStringList lines = row.statusMessage->split(u'\n', Qt::SkipEmptyParts);
  // A message that is empty or only line breaks splits into nothing. One blank line keeps it apart
  // from a row without a message.
  if (lines.isEmpty()) lines << QString();
  return lines;
}

// How many lines bulkStatusLines gives, without making them: the list asks
// every row's height on each layout.
qsizetype bulkStatusLineCount(const DispatchBulkRow& row) {
  if (!row.statusMessage) return 0;
  qsizetype lines = 0;
  bool inLine = false;
  for (const QChar c : *row.statusMessage) {
    if (c == u'\n') {
      inLine = false;
    } else if (!inLine) {
      inLine = true;
      ++lines;
    }
  }
  return std::max<qsizetype>(lines, 1);
}

// "Edit and resend", or "Check" for a row whose send had no answer in time.
QString bulkResendLabel(const DispatchBulkRow& row) {
  const auto& dialogs = bulkRowTexts().ordersView().dialogs();
  return row.checkFirst ? dialogs.dispatchCheck().check() : dialogs.ecotrack().editAndResend();
}
QString bulkCopyLabel() { return bulkRowTexts().ordersView().dialogs().ecotrack().copyTrackingNumber(); }

QFont bulkBoldFont() {
  QFont bold;
  bold.setBold(true);
  return bold;
}

// The label's width plus 32 logical pixels, but never wider than the text column. At a scale of 1,
// a 120 pixel label gives a 152 pixel button in a 320 pixel column, and a 100 pixel button in a
// 100 pixel one.
QRect bulkButtonRect(int x, int y, int textWidth, const QString& label) {
  const UiScale& scale = UiScale::instance();
  QFont font;
  const int labelWidth = QFontMetrics(font).horizontalAdvance(label);
  return QRect(x, y, std::min(textWidth, labelWidth + scale.px(32)), scale.px(kBulkRowButton));
}

}  // namespace

// The literal "unknown" counts as no state, and the comparison is case-sensitive. The row's height
// depends on this, since a missing state or city turns the one-line hint into the taller warning
// box.
bool DispatchBulkRow::hasState() const {
  return !address.stateName.isEmpty() && address.stateName != QLatin1String("unknown");
}

bool DispatchBulkRow::hasCity() const { return !address.cityName.isEmpty(); }

// A displayId that is an empty string, or neither a string nor a number, falls through to the
// order id. Only the id is shortened: "ab12cd" gives "ab12", while a displayId of 1042913 is
// returned whole.
QString dispatchBulkBadge(const quelva::Order& order) {
  const quelva::Json shown = order.metadata.value(QStringLiteral("displayId"));
  QString text;
  if (shown.isString())
    text = shown.toString();
  else if (shown.isNumber())
    text = shown.dumpString();
  if (!text.isEmpty()) return text;
  return order.id.size() > 4 ? order.id.left(4) : order.id;
}

// rowHeight and contentButton count the same gap and padding on their own, so a change to these
// metrics has to reach both.
DispatchBulkRowDelegate::DispatchBulkRowDelegate(QObject* parent)
    : RecordCardDelegate<DispatchBulkRow>(Metrics{0, kBulkRowGap, kBulkRowPadding}, parent) {}

// Works down the card with y as the running top of the next part. At a scale of 1 and a width of
// 400, the text starts at 40 + 12 = 52 and is 400 - 52 - 20 - 8 = 320 wide, and the five lines
// fill 0 to 100. The coordinates are relative to the content's corner and not mirrored; callers
// translate and mirror them.
DispatchBulkCardLayout DispatchBulkRowDelegate::layoutFor(const DispatchBulkRow& row, int width) const {
  const UiScale& scale = UiScale::instance();
  const int line = scale.px(kBulkRowLine);
  const int badge = scale.px(kBulkRowBadge);
  const int mark = scale.px(kBulkRowMark);
  const int gap = scale.px(8);
  DispatchBulkCardLayout layout;
  layout.badge = QRect(0, 0, badge, badge);
  layout.mark = QRect(width - mark, (badge - mark) / 2, mark, mark);
  const int x = badge + scale.px(12);
  // A card narrower than its badge and mark gets a text width of 0, not a negative one.
  const int textWidth = std::max(0, width - x - mark - gap);
  int y = 0;
  // paintRecord reads these lines by the fixed indexes 0 to 4, and rowHeight counts them as 5, so
  // adding a line means changing all three places.
  for (int i = 0; i < 5; ++i) {
    layout.lines << QRect(x, y, textWidth, line);
    y += line;
  }
  if (row.total) {
    // The total keeps its whole width at the title line's end; the name is
    // cut before it.
    const int totalWidth = std::min(textWidth, QFontMetrics(bulkBoldFont()).horizontalAdvance(*row.total) + 1);
    // With a text width of 320 at x = 52 and a total 80 wide, the total starts at 292 and the
    // title keeps 320 - 80 - 8 = 232. A total as wide as the column leaves the title a width of 0.
    layout.total = QRect(x + textWidth - totalWidth, 0, totalWidth, line);
    layout.lines[0].setWidth(std::max(0, textWidth - totalWidth - gap));
  }
  y += scale.px(4);
  const QStringList status = bulkStatusLines(row);
  if (status.isEmpty()) {
    // The warning box is 8 logical pixels taller than the plain hint, which leaves room for its
    // border. rowHeight makes the same choice.
    const bool warning = !row.hasState() || !row.hasCity();
    layout.notice = QRect(x, y, textWidth, warning ? line + scale.px(8) : line);
    y += layout.notice.height();
  } else {
    for (qsizetype i = 0; i < status.size(); ++i) {
      layout.statusLines << QRect(x, y, textWidth, line);
      y += line;
    }
  }
  // One rectangle for each string fieldLines returns, so the limit set on the delegate bounds both
  // the drawing and the height.
  for (qsizetype i = 0; i < fieldLines(row).size(); ++i) {
    layout.fieldLines << QRect(x, y, textWidth, scale.px(18));
    y += scale.px(18);
  }
  // A failed row gets the resend button even when it also has a tracking, so a card has at most
  // one button. resendButtonIn and copyButtonIn apply the same precedence.
  if (row.failed()) {
    y += scale.px(6);
    layout.resendButton = bulkButtonRect(x, y, textWidth, bulkResendLabel(row));
    y += layout.resendButton.height();
  } else if (row.tracking) {
    y += scale.px(6);
    layout.copyButton = bulkButtonRect(x, y, textWidth, bulkCopyLabel());
    y += layout.copyButton.height();
  }
  layout.height = std::max(y, badge);
  return layout;
}

int DispatchBulkRowDelegate::rowHeight(const DispatchBulkRow& row) const {
  // The sum of layoutFor's heights without placing anything: the list asks
  // it of every row on each layout. It does not depend on the width, since
  // every line is cut to it.
  const UiScale& scale = UiScale::instance();
  // A row at a scale of 1 with no message and a full address comes to 100 + 4 + 20 = 124, plus 24
  // of padding and 8 of gap, 156 in all. A failed one with a one-line message and two field
  // messages is 104 + 20 + 36 + 6 + 32 = 198, or 230 with padding and gap.
  int content = 5 * scale.px(kBulkRowLine) + scale.px(4);
  // Testing the message itself is enough here, because bulkStatusLines never returns an empty list
  // for a message that is set.
  if (!row.statusMessage)
    content += row.hasState() && row.hasCity() ? scale.px(kBulkRowLine) : scale.px(kBulkRowLine) + scale.px(8);
  else
    content += static_cast<int>(bulkStatusLineCount(row)) * scale.px(kBulkRowLine);
  if (row.validationError)
    content += static_cast<int>(std::min<qsizetype>(fieldLineLimit_, row.validationError->errors().size())) *
               scale.px(18);
  if (row.failed() || row.tracking) content += scale.px(6) + scale.px(kBulkRowButton);
  content = std::max(content, scale.px(kBulkRowBadge));
  return content + 2 * scale.px(kBulkRowPadding) + scale.px(kBulkRowGap);
}

// The width is left at 0 because only the height is derived from the row. An index that carries no
// record takes no height.
QSize DispatchBulkRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const DispatchBulkRow* row = index.data(RecordListModelBase::RecordRole).value<const DispatchBulkRow*>();
  return {0, row ? rowHeight(*row) : 0};
}

// One bulleted line per field, its messages joined by commas; the field's name is not shown.
// Fields past the limit are dropped without a trace, and a limit of 0 lists none.
QStringList DispatchBulkRowDelegate::fieldLines(const DispatchBulkRow& row) const {
  QStringList lines;
  if (!row.validationError) return lines;
  for (const auto& [field, messages] : row.validationError->errors()) {
    if (lines.size() == fieldLineLimit_) break;
    lines << QStringLiteral("• ") + messages.join(QStringLiteral(", "));
  }
  return lines;
}

QRect DispatchBulkRowDelegate::resendButtonIn(const QRect& rowRect, Qt::LayoutDirection direction,
                                              const DispatchBulkRow& row) const {
  if (!row.failed()) return {};
  return contentButton(rowRect, direction, row, &DispatchBulkCardLayout::resendButton);
}

QRect DispatchBulkRowDelegate::copyButtonIn(const QRect& rowRect, Qt::LayoutDirection direction,
                                            const DispatchBulkRow& row) const {
  if (row.failed() || !row.tracking) return {};
  return contentButton(rowRect, direction, row, &DispatchBulkCardLayout::copyButton);
}

// The member pointer picks which button to return, so both buttons share one conversion from the
// row's rectangle to the content. Right-to-left layouts mirror the result inside the content: a
// 100 wide button at offset 52 of a 400 wide content moves to offset 248.
QRect DispatchBulkRowDelegate::contentButton(const QRect& rowRect, Qt::LayoutDirection direction,
                                             const DispatchBulkRow& row, QRect DispatchBulkCardLayout::*button) const {
  // The card's content as the base delegate places it.
  const UiScale& scale = UiScale::instance();
  const int padding = scale.px(kBulkRowPadding);
  // The gap between rows belongs to the bottom of the row's rectangle, so it is taken off there
  // together with the padding.
  const QRect content = rowRect.adjusted(padding, padding, -padding, -padding - scale.px(kBulkRowGap));
  const DispatchBulkCardLayout layout = layoutFor(row, content.width());
  return QStyle::visualRect(direction, content, (layout.*button).translated(content.topLeft()));
}

// Rebuilds the layout on each paint and keeps nothing between paints. The lists of status and
// field texts come from the same helpers layoutFor used, which is what makes indexing the
// rectangles by text number valid.
void DispatchBulkRowDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card,
                                          const DispatchBulkRow& row) const {
  const Theme& theme = currentTheme();
  const Translations& texts = bulkRowTexts();
  const auto& common = texts.ordersView().dialogs();
  const auto& ecotrack = common.ecotrack();
  const auto& yalidine = texts.yalidine().dialog();
  const DispatchBulkCardLayout layout = layoutFor(row, card.content.width());
  const QPoint origin = card.content.topLeft();
  // Moves a layout rectangle to the card's position and mirrors it if needed. Painting straight
  // into a layout rectangle would miss both steps.
  const auto place = [&](const QRect& rect) { return card.visual(rect.translated(origin)); };
  const QColor grey = theme.roles.mutedText;
  const QColor red = theme.roles.danger;
  const QColor green = theme.roles.success;
  QFont plain = card.font;
  QFont bold = card.font;
  bold.setBold(true);
  const QFont small = scaledFont(card.font, 0.9);

  // Leading: a spinner while sending, else the badge.
  const QRect badge = place(layout.badge);
  if (row.isSending) {
    painter->setPen(QPen(theme.colorScheme.primary, card.px(3), Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    const QRect ring = badge.adjusted(card.px(10), card.px(10), -card.px(10), -card.px(10));
    // Qt counts arcs in sixteenths of a degree, with positive angles counter-clockwise. This one
    // starts at the top and runs clockwise for three quarters of the circle. The angles are
    // constant, so the ring stands still.
    painter->drawArc(ring, 90 * 16, -270 * 16);
  } else {
    QColor fill = theme.colorScheme.surfaceVariant;
    QColor ink = theme.colorScheme.onSurfaceVariant;
    if (row.isSuccess) {
      fill = green;
      fill.setAlphaF(0.18);
      ink = theme.roles.successStrong;
    } else if (row.failed()) {
      fill = red;
      fill.setAlphaF(0.15);
      ink = red;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(badge);
    painter->setPen(ink);
    painter->setFont(small);
    drawDataText(*painter, badge, Qt::AlignCenter, dispatchBulkBadge(*row.order));
  }

  // The two branches take different rectangles: drawDataText gets the placed one, drawLine the
  // unmirrored one along with the card. The data flag is set for a customer's name, result lines
  // and field messages.
  const auto text = [&](const QRect& logical, const QString& shown, const QFont& font, const QColor& color,
                        bool data = false) {
    painter->setFont(font);
    painter->setPen(color);
    const QRect rect = place(logical);
    if (data)
      drawDataText(*painter, rect, Qt::AlignLeading | Qt::AlignVCenter, shown);
    else
      drawLine(painter, card, logical.translated(origin), shown);
  };
  const QColor ink = card.palette.color(QPalette::Text);
  const QString name = row.order->customerName.value_or(QString());
  if (name.isEmpty())
    text(layout.lines[0], ecotrack.customerWithoutName(), bold, ink);
  else
    text(layout.lines[0], name, bold, ink, true);
  if (row.total) text(layout.total, *row.total, bold, ink);
  text(layout.lines[1], ecotrack.orderNumber(isolatedText(row.order->id)), plain, grey);
  // A missing state or city is written in bold red on its own line, in addition to the warning box
  // that appears when there is no result message.
  const QString missing = yalidine.notSpecifiedRequired();
  // Names and ids that go inside a translated sentence pass through isolatedText, as their writing
  // direction may differ from that of the sentence.
  text(layout.lines[2],
       common.stateLabel() + u' ' + (row.hasState() ? isolatedText(row.address.stateName) : missing),
       row.hasState() ? plain : bold, row.hasState() ? grey : red);
  text(layout.lines[3],
       yalidine.city() + QStringLiteral(": ") + (row.hasCity() ? isolatedText(row.address.cityName) : missing),
       row.hasCity() ? plain : bold, row.hasCity() ? grey : red);
  text(layout.lines[4], row.address.stopDesk ? yalidine.deliveryTypePickup() : yalidine.deliveryTypeHome(), plain, grey);

  const QStringList status = bulkStatusLines(row);
  if (status.isEmpty()) {
    if (row.hasState() && row.hasCity()) {
      text(layout.notice, ecotrack.tapToEdit(), small, grey);
    } else {
      QColor tint = theme.roles.warning;
      tint.setAlphaF(0.12);
      const QRect box = place(layout.notice);
      painter->setPen(QPen(theme.roles.warning, 1));
      painter->setBrush(tint);
      // The half-pixel inset centres the one-pixel border on pixels, so it stays sharp and inside
      // the box. The buttons below do the same.
      painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), card.px(6), card.px(6));
      text(layout.notice.adjusted(card.px(8), 0, -card.px(8), 0), texts.yalidine().bulkSend().stateAndCityRequired(),
           small, theme.roles.warning);
    }
  } else {
    for (qsizetype i = 0; i < status.size(); ++i)
      text(layout.statusLines[i], status.at(i), plain, row.isSuccess ? theme.roles.successStrong : red, true);
  }
  const QStringList fields = fieldLines(row);
  for (qsizetype i = 0; i < fields.size(); ++i) text(layout.fieldLines[i], fields.at(i), small, red, true);

  // A row being sent has no mark, as the ring in the badge's place already tells its state.
  if (!row.isSending) {
    const QRect mark = place(layout.mark);
    if (row.isSuccess)
      paintLineIcon(*painter, mark, LineIcon::checkCircleOutline, green);
    else if (row.failed())
      paintLineIcon(*painter, mark, LineIcon::errorOutline, red);
    else
      paintLineIcon(*painter, mark, LineIcon::infoOutline, grey);
  }

  // layoutFor leaves the rectangle of a button the row lacks empty, so both calls below can be
  // made for every row. The paler outline of a sending row goes with editorEvent, which ignores
  // clicks on it.
  const auto outlinedButton = [&](const QRect& logical, const QString& label) {
    if (logical.isEmpty()) return;
    const QRect button = place(logical);
    QColor outline = theme.colorScheme.primary;
    if (row.isSending) outline.setAlphaF(0.4);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), card.px(8), card.px(8));
    painter->setFont(plain);
    painter->setPen(outline);
    painter->drawText(button, Qt::AlignCenter | Qt::TextSingleLine, label);
  };
  outlinedButton(layout.resendButton, bulkResendLabel(row));
  outlinedButton(layout.copyButton, bulkCopyLabel());
}

// Acts on the release of the left button alone; the press is not looked at. Returning true tells
// the view that the event was handled, and that holds even when the matching callback is not set.
bool DispatchBulkRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const DispatchBulkRow* row = index.data(RecordListModelBase::RecordRole).value<const DispatchBulkRow*>();
  // A row being sent takes no click.
  if (!row || row->isSending) return false;
  // Recomputed from the row's current state and rectangle, so nothing has to be remembered from
  // the last paint. The buttons are tested before onTap, or a click on one would open the row as
  // well.
  const QRect button = resendButtonIn(option.rect, option.direction, *row);
  if (!button.isEmpty() && button.contains(mouse->position().toPoint())) {
    if (onResend) onResend(index.row());
    return true;
  }
  const QRect copy = copyButtonIn(option.rect, option.direction, *row);
  if (!copy.isEmpty() && copy.contains(mouse->position().toPoint())) {
    if (onCopy) onCopy(index.row());
    return true;
  }
  if (onTap) onTap(index.row());
  return true;
}

// The model and the delegate have the list as their Qt parent, which deletes them, so the
// destructor has nothing to release. The model identifies a row by its order's id, and the
// callbacks pass on row numbers as signals.
DispatchBulkRowList::DispatchBulkRowList(QWidget* parent)
    : QListView(parent),
      model_(new RecordListModel<DispatchBulkRow>([](const DispatchBulkRow& row) { return row.order->id; }, this)),
      delegate_(new DispatchBulkRowDelegate(this)) {
  setObjectName(QStringLiteral("dispatchBulkRows"));
  // The text that stands for a row is the customer's name, or the order id when no name is set.
  model_->setDisplayText([](const DispatchBulkRow& row) { return row.order->customerName.value_or(row.order->id); });
  setModel(model_);
  delegate_->installOn(this);
  // Rows have the heights of their content.
  setUniformItemSizes(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  // fitHeight makes the list as tall as its rows, so it has nothing of its own to scroll.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  delegate_->onTap = [this](int row) { emit rowTapped(row); };
  delegate_->onResend = [this](int row) { emit resendTapped(row); };
  delegate_->onCopy = [this](int row) { emit copyTapped(row); };
  // Row heights are computed in scaled pixels, so a new zoom makes the fixed height out of date.
  connect(&UiScale::instance(), &UiScale::zoomChanged, this, &DispatchBulkRowList::fitHeight);
}

DispatchBulkRowList::~DispatchBulkRowList() = default;

// Ids are compared position by position, so the same orders in another sequence, or one order more
// or less, replace the whole list.
void DispatchBulkRowList::setRows(const QList<DispatchBulkRow>& rows) {
  bool same = rows.size() == model_->rowCount();
  for (int i = 0; same && i < rows.size(); ++i) same = model_->idAt(i) == rows.at(i).order->id;
  if (!same) {
    model_->setRecords(rows);
  } else {
    // The order of a row never changes: only rows whose shown part did are
    // copied, and announced together (a reply reaches thousands at once).
    QList<DispatchBulkRow> changed;
    for (int i = 0; i < rows.size(); ++i) {
      const DispatchBulkRow& now = rows.at(i);
      const DispatchBulkRow& shown = model_->recordAt(i);
      // The order is compared as a shared pointer, so a new object for the same order counts as a
      // change even if its contents are equal.
      if (now == shown) continue;
      changed.append(now);
    }
    model_->updateMany(std::move(changed));
    // Heights follow the content: the view lays its rows out again.
    emit delegate_->sizeHintChanged(QModelIndex());
  }
  fitHeight();
}

// Has to run after every change of rows, field limit or zoom, since the height is fixed and does
// not follow the content by itself. An empty list leaves only the frame.
void DispatchBulkRowList::fitHeight() {
  int height = 0;
  for (int i = 0; i < model_->rowCount(); ++i) height += delegate_->rowHeight(model_->recordAt(i));
  setFixedHeight(height + 2 * frameWidth());
}

QRect DispatchBulkRowList::resendButtonRect(int row) const {
  const QRect rect = visualRect(model_->index(row, 0));
  // A row number outside the model has no valid rectangle, and returning here keeps it from
  // reaching recordAt.
  if (!rect.isValid()) return {};
  return delegate_->resendButtonIn(rect, layoutDirection(), model_->recordAt(row));
}

QRect DispatchBulkRowList::copyButtonRect(int row) const {
  const QRect rect = visualRect(model_->index(row, 0));
  if (!rect.isValid()) return {};
  return delegate_->copyButtonIn(rect, layoutDirection(), model_->recordAt(row));
}

void DispatchBulkRowList::setFieldLineLimit(int limit) {
  // The delegate's setter only stores the number. The view has to be told to lay out again, and
  // the list's height refitted, or rows would keep their old heights.
  delegate_->setFieldLineLimit(limit);
  emit delegate_->sizeHintChanged(QModelIndex());
  fitHeight();
}

}  // namespace ravureda

#include "moc_dispatch_bulk_rows.cpp"
