/*
 * Paints the rows of a settings card in one list view instead of building widgets for each row.
 * setRows fills the model, the delegate paints each record, and a click on a button travels from
 * editorEvent through onAction to the actionPressed signal with the row's position and the
 * action's name. Painting, clicks, tooltips and actionRect all take the button boxes from
 * settingsRowActionBoxes, so they agree on where a button is. Every row has the same height, which
 * lets the list report its full height and leave scrolling to the page.
 */
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace ravureda {

// Lengths in logical pixels, as the widget rows had them.
namespace {
// Used both for the delegate's rows and for rowsHeight; the two must agree or the list would be
// cut off or leave a gap.
constexpr double kSettingsRowHeight = 64;
constexpr double kSettingsRowStart = 16;
constexpr double kSettingsRowIcon = 24;
constexpr double kSettingsRowGap = 16;
constexpr double kSettingsRowEnd = 8;
// The height of every button, and the width of those without a label.
constexpr double kSettingsRowButton = 36;
constexpr double kSettingsRowButtonIcon = 20;
constexpr double kSettingsRowDividerIndent = 48;

// Shared by measuring and painting, so a label fits the box worked out for it.
QFont settingsRowActionFont(const UiScale& scale) { return scale.font(currentTheme().textTheme.labelLarge); }

// The buttons of a row laid out left to right in `row`, the last at the end.
QList<QRect> settingsRowActionBoxes(const QRect& row, const QList<SettingsRowAction>& actions, const UiScale& scale) {
  const int side = scale.px(kSettingsRowButton);
  const QFontMetrics metrics(settingsRowActionFont(scale));
  QList<QRect> boxes(actions.size());
  // QRect::right() is the last pixel inside, hence the + 1. At scale 1 in a row 500 wide and 64
  // high, two icon buttons start from 492: the last takes x 456, the one before it 420, both at y
  // 14.
  int right = row.right() + 1 - scale.px(kSettingsRowEnd);
  for (qsizetype i = actions.size() - 1; i >= 0; --i) {
    const QString& label = actions.at(i).label;
    // A labelled button is as wide as its text plus 24 in all; an icon button is square.
    const int width = label.isEmpty() ? side : metrics.horizontalAdvance(label) + scale.px(24);
    boxes[i] = QRect(right - width, row.top() + (row.height() - side) / 2, width, side);
    right -= width;
  }
  return boxes;
}
}  // namespace

class SettingsRowDelegate final : public RecordCardDelegate<SettingsListRow> {
 public:
  explicit SettingsRowDelegate(QObject* parent)
      : RecordCardDelegate<SettingsListRow>(Metrics{kSettingsRowHeight, 0, 0}, parent) {}

  std::function<void(int row, const QString& action)> onAction;
  // The row whose end is the list's last: it has no divider under it.
  int lastRow = -1;

  // The boxes as they appear on screen. Right to left mirrors them within the row: in a row 500
  // wide, a box at 456 that is 36 wide moves to 8.
  [[nodiscard]] static QList<QRect> actionRects(const QRect& row, Qt::LayoutDirection direction,
                                                const QList<SettingsRowAction>& actions) {
    QList<QRect> boxes = settingsRowActionBoxes(row, actions, UiScale::instance());
    for (QRect& box : boxes) box = QStyle::visualRect(direction, row, box);
    return boxes;
  }

 protected:
  [[nodiscard]] bool paintsSurface(const QModelIndex&) const override { return false; }

  // Positions are worked out left to right and mirrored by card.visual just before drawing. The
  // buttons are laid out in card.content here but in option.rect for clicks, so both must be the
  // same rectangle.
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const SettingsListRow& row) const override {
    const Theme& theme = currentTheme();
    const UiScale& scale = *card.scale;
    const QRect box = card.content;
    if (card.hovered) painter->fillRect(box, withOpacity(theme.colorScheme.onSurface, 4));
    painter->setRenderHint(QPainter::Antialiasing);
    const int start = card.px(kSettingsRowStart);
    const int icon = card.px(kSettingsRowIcon);
    paintLineIcon(*painter, card.visual(QRect(box.left() + start, box.top() + (box.height() - icon) / 2, icon, icon)),
                  row.icon, theme.colorScheme.onSurface);
    const QColor iconColor = theme.colorScheme.onSurface;
    const QList<QRect> buttons = settingsRowActionBoxes(box, row.actions, scale);
    int buttonsWidth = 0;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
      const QRect button = card.visual(buttons.at(i));
      buttonsWidth += button.width();
      const SettingsRowAction& action = row.actions.at(i);
      // A label replaces the icon; such an action is drawn as text only.
      if (!action.label.isEmpty()) {
        painter->setFont(settingsRowActionFont(scale));
        painter->setPen(theme.colorScheme.primary);
        painter->drawText(button, Qt::AlignCenter, action.label);
        continue;
      }
      const int side = card.px(kSettingsRowButtonIcon);
      // QRect::center() rounds down for an even width, and the + 1 makes up for it: a button at
      // 456, 36 wide, has its centre at 473, so an icon of 20 starts at 464 with 8 free on each
      // side.
      paintLineIcon(*painter, QRect(button.center().x() - side / 2 + 1, button.center().y() - side / 2 + 1, side, side),
                    action.icon, iconColor);
    }
    const int textStart = start + icon + card.px(kSettingsRowGap);
    const int textEnd = card.px(kSettingsRowEnd) + buttonsWidth + card.px(8);
    // With two icon buttons in a row 500 wide the text starts at 56, keeps 88 free at the end and
    // gets 356. A row too narrow for its buttons gives 0 rather than a negative width.
    const int width = std::max(0, box.width() - textStart - textEnd);
    const int middle = box.height() / 2;
    painter->setFont(scale.font(theme.textTheme.bodyLarge));
    painter->setPen(theme.colorScheme.onSurface);
    // Without a subtitle the title has the full height. With one, a row of 64 splits at 32: the
    // title takes 8 to 32, the subtitle 32 to 56.
    const QRect titleBox = row.subtitle.isEmpty()
                               ? QRect(box.left() + textStart, box.top(), width, box.height())
                               : QRect(box.left() + textStart, box.top() + card.px(8), width, middle - card.px(8));
    if (row.title.isEmpty()) paintEmptyFlag(painter, card, titleBox);
    else drawLine(painter, card, titleBox, row.title);
    if (!row.subtitle.isEmpty()) {
      painter->setFont(scale.font(theme.textTheme.bodyMedium));
      painter->setPen(theme.roles.mutedText);
      drawLine(painter, card, QRect(box.left() + textStart, box.top() + middle, width, middle - card.px(8)),
               row.subtitle);
    }
    // Compares ids, not positions, so it relies on each id being the row's position in decimal:
    // with three rows lastRow is 2 and the row with id "2" gets no line.
    if (row.id != QString::number(lastRow)) {
      const int indent = card.px(kSettingsRowDividerIndent);
      const QRect divider = card.visual(QRect(box.left() + indent, box.bottom(), box.width() - indent, 1));
      painter->fillRect(divider, theme.roles.divider);
    }
  }

  // The small "Empty" badge on the primary colour of an entry without a title.
  static void paintEmptyFlag(QPainter* painter, const RecordCardPaint& card, const QRect& logical) {
    const Theme& theme = currentTheme();
    TextStyle style = theme.textTheme.labelSmall;
    style.size = 11;
    const QFont font = card.scale->font(style);
    const QString text = LocaleSettings::instance().currentTranslations().app().general().empty();
    const int width = QFontMetrics(font).horizontalAdvance(text) + card.px(12);
    const int height = QFontMetrics(font).height() + card.px(4);
    const QRect badge = card.visual(QRect(logical.left(), logical.center().y() - height / 2, width, height));
    // The badge changes brush, pen and font; restoring them keeps the rest of the row unaffected.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.colorScheme.primary);
    // A radius of half the height makes the ends full half circles.
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setFont(font);
    painter->setPen(theme.colorScheme.onPrimary);
    painter->drawText(badge, Qt::AlignCenter, text);
    painter->restore();
  }

  // Acts on the release of the left button. True means a button took the click; everything else
  // returns false and is left to the view.
  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (event->type() != QEvent::MouseButtonRelease || !onAction) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const auto* row = index.data(RecordListModelBase::RecordRole).value<const SettingsListRow*>();
    if (!row) return false;
    const QList<QRect> boxes = actionRects(option.rect, option.direction, row->actions);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
      if (!boxes.at(i).contains(mouse->position().toPoint())) continue;
      onAction(index.row(), row->actions.at(i).name);
      return true;
    }
    return false;
  }

  // Only buttons have tooltips; elsewhere on the row nothing is shown.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    const auto* row = index.data(RecordListModelBase::RecordRole).value<const SettingsListRow*>();
    if (!row || event->type() != QEvent::ToolTip) return false;
    const QList<QRect> boxes = actionRects(option.rect, option.direction, row->actions);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
      if (!boxes.at(i).contains(event->pos())) continue;
      QToolTip::showText(event->globalPos(), row->actions.at(i).tooltip, view);
      return true;
    }
    return false;
  }
};

SettingsRowList::SettingsRowList(QWidget* parent)
    : QListView(parent),
      model_(new RecordListModel<SettingsListRow>(this)),
      delegate_(new SettingsRowDelegate(this)) {
  setObjectName(QStringLiteral("settingsRowList"));
  model_->setDisplayText([](const SettingsListRow& row) { return row.title; });
  setModel(model_);
  // The card is the list's background.
  delegate_->installInPage(this);
  // The delegate is a child of the list, so the captured pointer stays valid for as long as the
  // delegate can call it.
  delegate_->onAction = [this](int row, const QString& action) { emit actionPressed(row, action); };
}

SettingsRowList::~SettingsRowList() = default;

// The size has to be read before the rows are moved into the model, and lastRow has to be right
// before the new rows are painted. An empty list gives -1.
void SettingsRowList::setRows(QList<SettingsListRow> rows) {
  delegate_->lastRow = static_cast<int>(rows.size()) - 1;
  model_->setRecords(std::move(rows));
}

// Rows of one height: the height is known without laying them out.
int SettingsRowList::rowsHeight() const {
  // Three rows at scale 1 give 192.
  return model_->rowCount() * UiScale::instance().px(kSettingsRowHeight);
}

QSize SettingsRowList::sizeHint() const { return {QListView::sizeHint().width(), rowsHeight()}; }

// The least height is the full height, so a layout cannot squeeze the list into scrolling by
// itself; the width may shrink to nothing.
QSize SettingsRowList::minimumSizeHint() const { return {0, rowsHeight()}; }

// Tells the surrounding layout when the height has changed, through new rows or another scale. The
// remembered height stops a loop, since updateGeometry can cause a new layout that leads back
// here.
void SettingsRowList::updateGeometries() {
  QListView::updateGeometries();
  if (rowsHeight() == laidOutHeight_) return;
  laidOutHeight_ = rowsHeight();
  updateGeometry();
}

int SettingsRowList::rowCount() const { return model_->rowCount(); }

// The position is passed on unchecked; callers keep it from 0 to rowCount() - 1.
const SettingsListRow& SettingsRowList::rowAt(int row) const { return model_->recordAt(row); }

// The box is in viewport coordinates, mirrored as painted. An unknown row or action name gives an
// empty rectangle.
QRect SettingsRowList::actionRect(int row, const QString& action) const {
  if (row < 0 || row >= model_->rowCount()) return {};
  const SettingsListRow& shown = model_->recordAt(row);
  const QList<QRect> boxes =
      SettingsRowDelegate::actionRects(visualRect(model_->index(row, 0)), layoutDirection(), shown.actions);
  for (qsizetype i = 0; i < boxes.size(); ++i)
    if (shown.actions.at(i).name == action) return boxes.at(i);
  return {};
}

}  // namespace ravureda

#include "moc_settings_row_list.cpp"
