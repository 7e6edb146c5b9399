/*
 * Shows pixels as painted check rows and turns a click or key press on one into a request to
 * change its tick. The delegate draws straight from the model's records and passes an accepted
 * press to its callback, which marks the list as edited and emits `toggled`. That path leaves the
 * record alone: the tick on screen moves once `setTicked` or `setRows` changes the model. Heights
 * are worked out from the current row count, so `fitHeight` belongs after `setRows`.
 */
#include "quelva_ravureda/src/stores/views/dialogs/product_pixel_rows.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <functional>

namespace ravureda {

// Lengths in logical pixels.
namespace {
constexpr double kPixelRowHeight = 48;
constexpr double kPixelRowPadding = 4;
// The name's line; the id's takes the rest.
constexpr double kPixelRowTitle = 22;
constexpr double kPixelRowBox = 18;
const QColor kPixelRowKeyGreen(0x2E, 0x7D, 0x32);
}  // namespace

// The rows are no cards: they sit inside the dialog's card, one under the
// other, a faint tint under the pointer.
class ProductPixelRowDelegate final : public RecordCardDelegate<ProductPixelRow> {
 public:
  explicit ProductPixelRowDelegate(QObject* parent)
      : RecordCardDelegate<ProductPixelRow>(Metrics{kPixelRowHeight, 0, kPixelRowPadding}, parent) {}

  // While this is unset, `editorEvent` declines its events and the rows are display only.
  std::function<void(const ProductPixelRow& row)> onToggle;

 protected:
  [[nodiscard]] bool paintsSurface(const QModelIndex&) const override { return false; }

  void paintRecord(QPainter* painter, const RecordCardPaint& card, const ProductPixelRow& row) const override {
    const Theme& theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    if (card.hovered) painter->fillRect(card.card, withOpacity(theme.colorScheme.onSurface, 6));
    const int box = card.px(kPixelRowBox);
    const int height = card.content.height();
    QStyleOptionButton check;
    check.rect = card.visual(QRect(card.px(2), (height - box) / 2, box, box).translated(card.content.topLeft()));
    // A locked row is drawn disabled and ticked, whatever its own `ticked` says.
    check.state = (row.locked ? QStyle::State_None : QStyle::State_Enabled) |
                  (row.ticked || row.locked ? QStyle::State_On : QStyle::State_Off);
    check.palette = card.palette;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter);

    // The box starts 2 in and the text 14 past the box's width: unscaled, the box covers 2 to 20
    // and the text begins at 32.
    const int x = box + card.px(14);
    const int width = std::max(0, card.content.width() - x);
    const int title = std::min(height, card.px(kPixelRowTitle));
    const QPoint origin = card.content.topLeft();
    painter->setFont(scale.font(theme.textTheme.bodyMedium));
    painter->setPen(row.locked ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.onSurface);
    // A row with a key shortens its name so that long text can't run under the lock. With an
    // unscaled width of 200, the name gets 182 and the 14 wide mark starts at 186.
    const int key = row.hasKey ? card.px(18) : 0;
    drawLine(painter, card, QRect(x, 0, std::max(0, width - key), title).translated(origin), row.name);
    if (row.hasKey) {
      const int side = card.px(14);
      const QRect mark = card.visual(QRect(x + width - side, (title - side) / 2, side, side).translated(origin));
      paintLineIcon(*painter, mark, LineIcon::lock, kPixelRowKeyGreen);
    }
    painter->setFont(scale.font(theme.textTheme.bodySmall));
    painter->setPen(theme.colorScheme.onSurfaceVariant);
    // `title` was capped at `height`, so the height left for this second line can't go negative.
    drawLine(painter, card, QRect(x, title, width, height - title).translated(origin),
             row.subtitle.isEmpty() ? row.id : row.subtitle);
  }

  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const auto* row = index.data(RecordListModelBase::RecordRole).value<const ProductPixelRow*>();
    if (!row || !onToggle || row->locked) return false;
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The whole row takes the click, not just the box, but the release must still be inside it.
      if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) return false;
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
    } else {
      return false;
    }
    onToggle(*row);
    return true;
  }
};

ProductPixelRowList::ProductPixelRowList(QWidget* parent)
    : QListView(parent),
      model_(new RecordListModel<ProductPixelRow>(this)),
      delegate_(new ProductPixelRowDelegate(this)) {
  setObjectName(QStringLiteral("productPixelRows"));
  model_->setDisplayText([](const ProductPixelRow& row) { return row.name; });
  setModel(model_);
  delegate_->installOn(this);
  // The dialog's card is the list's background.
  viewport()->setBackgroundRole(QPalette::Base);
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Base, currentTheme().colorScheme.surface);
  viewport()->setPalette(palette);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The signal carries the wanted state, not the present one: a ticked row emits its id with
  // false.
  delegate_->onToggle = [this](const ProductPixelRow& row) {
    markEdited(this);
    emit toggled(row.id, !row.ticked);
  };
}

ProductPixelRowList::~ProductPixelRowList() = default;

// Works on a copy, so the caller's rows keep their empty names. With `idForUnnamed`, a row that
// has neither name nor subtitle shows its id on both lines.
void ProductPixelRowList::setRows(const QList<ProductPixelRow>& rows, bool idForUnnamed) {
  QList<ProductPixelRow> shown = rows;
  if (idForUnnamed)
    for (ProductPixelRow& row : shown)
      if (row.name.isEmpty()) row.name = row.id;
  model_->setRecords(std::move(shown));
}

// An unknown id or an unchanged state does nothing. No `toggled` is emitted from here, so a
// handler of that signal can call this without looping.
void ProductPixelRowList::setTicked(const QString& id, bool ticked) {
  const ProductPixelRow* row = model_->recordById(id);
  if (!row || row->ticked == ticked) return;
  ProductPixelRow changed = *row;
  changed.ticked = ticked;
  model_->update(std::move(changed));
}

// A `maximum` of zero or less shows all rows without scrolling and ignores `minimum`. Otherwise
// `minimum` must not exceed `maximum`, as `std::clamp` requires. Unscaled and frameless, with
// limits 100 and 240, no rows give 100, three give 144, and ten need 480 but get 240 and scroll.
void ProductPixelRowList::fitHeight(double minimum, double maximum) {
  const UiScale& scale = UiScale::instance();
  // Uses the same row height the delegate is built with; if the two differed, rows would be cut
  // off or leave a gap.
  const int all = model_->rowCount() * scale.px(kPixelRowHeight) + 2 * frameWidth();
  if (maximum <= 0) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(all);
    return;
  }
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFixedHeight(std::clamp(all, scale.px(minimum), scale.px(maximum)));
}

// The rectangle is in viewport coordinates, so it shifts as the list scrolls; an unknown id gives
// a null one.
QRect ProductPixelRowList::rowRect(const QString& id) const {
  const int row = model_->rowOfId(id);
  if (row < 0) return {};
  return visualRect(model_->index(row, 0));
}

}  // namespace ravureda

#include "moc_product_pixel_rows.cpp"
