/*
 * Edits an ordered list of sheet columns through draggable rows, with a switch and a delete button
 * on each, and a menu of the default columns not yet in the list. The free functions work out a
 * new list from a copy; the editor's actions pass that list to editColumns, which drops it if
 * nothing changed. Otherwise setColumns stores it, draws the rows again and emits columnsChanged,
 * and the form is then marked as edited. Rows know their column by position, so they are rebuilt
 * after a change.
 */
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_columns_editor.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

// `from` is a row, while `to` is a gap between rows counted before the move, so `to` may equal the
// size (after the last row). Anything out of range, an empty list included, gives the list back
// unchanged.
QList<quelva::GoogleSheetsColumn> reorderedGoogleSheetsColumns(QList<quelva::GoogleSheetsColumn> columns, int from,
                                                               int to) {
  const int size = static_cast<int>(columns.size());
  if (from < 0 || from >= size || to < 0 || to > size) return columns;
  // Taking the row out shifts the later gaps down by one. With A B C D, from 0 and to 3: `to`
  // becomes 2, the rest is B C D, and the result is B C A D.
  if (from < to) --to;
  const quelva::GoogleSheetsColumn moved = columns.takeAt(from);
  columns.insert(to, moved);
  return columns;
}

// Compares by field alone, so a column that was switched off or carries another name still counts
// as present. The result keeps the order of the defaults.
QList<quelva::GoogleSheetsColumn> addableGoogleSheetsColumns(const QList<quelva::GoogleSheetsColumn>& columns) {
  QList<quelva::GoogleSheetsColumn> addable;
  for (const quelva::GoogleSheetsColumn& candidate : quelva::defaultGoogleSheetsColumns()) {
    const bool present = std::any_of(columns.cbegin(), columns.cend(), [&](const quelva::GoogleSheetsColumn& column) {
      return column.field == candidate.field;
    });
    if (!present) addable.append(candidate);
  }
  return addable;
}

QList<quelva::GoogleSheetsColumn> toggledGoogleSheetsColumn(QList<quelva::GoogleSheetsColumn> columns,
                                                            const quelva::GoogleSheetsColumn& column, bool enabled) {
  // Matches the whole column, not just its field. Without a match the list comes back as it was,
  // which editColumns then treats as no edit.
  const qsizetype at = columns.indexOf(column);
  if (at >= 0) columns[at].enabled = enabled;
  return columns;
}

QList<quelva::GoogleSheetsColumn> withoutGoogleSheetsColumn(QList<quelva::GoogleSheetsColumn> columns,
                                                            const quelva::GoogleSheetsColumn& column) {
  // `column` may refer into the caller's list: `columns` is a separate value that detaches before
  // it changes, so the reference stays good.
  columns.removeOne(column);
  return columns;
}

namespace {

QLabel* columnsEditorLabel(const TextStyle& style, const QColor& color) {
  auto* label = new QLabel;
  // Fixed to plain text, because a QLabel otherwise guesses and may render a text as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(UiScale::instance().font(style));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

QToolButton* columnsEditorIconButton(LineIcon icon, const QColor& color, const QString& objectName) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, color, 20));
  button->setIconSize(QSize(UiScale::instance().px(20), UiScale::instance().px(20)));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// menuColumn_ is built on menuContent_, so menuContent_ must stay declared before it in the class:
// members are initialised in declaration order, not in the order written here. The widgets made
// here start without a parent and get one as they are placed below.
GoogleSheetsColumnsEditor::GoogleSheetsColumnsEditor(QList<quelva::GoogleSheetsColumn> columns, Texts texts,
                                                     QWidget* parent)
    : QWidget(parent),
      columns_(std::move(columns)),
      texts_(std::move(texts)),
      menu_(new MenuController(this)),
      menuContent_(new QWidget),
      menuColumn_(new QVBoxLayout(menuContent_)),
      add_(new QPushButton),
      list_(new ReorderableCardList) {
  setObjectName(QStringLiteral("googleSheetsColumnsEditor"));
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(scale.px(8));

  // The list tile: the title over the hint, "Add Column" at the end.
  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  auto* headTexts = new QVBoxLayout;
  headTexts->setSpacing(0);
  QLabel* title = columnsEditorLabel(theme.textTheme.titleSmall, theme.colorScheme.onSurface);
  QLabel* hint = columnsEditorLabel(theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
  headTexts->addWidget(title);
  headTexts->addWidget(hint);
  headRow->addLayout(headTexts, 1);
  add_->setObjectName(QStringLiteral("googleSheetsAddColumn"));
  add_->setFlat(true);
  add_->setIcon(lineIcon(LineIcon::add, theme.colorScheme.primary, 22));
  add_->setIconSize(QSize(scale.px(22), scale.px(22)));
  add_->setCursor(Qt::PointingHandCursor);
  connect(add_, &QPushButton::clicked, this, &GoogleSheetsColumnsEditor::toggleAddMenu);
  menuContent_->setObjectName(QStringLiteral("googleSheetsAddColumnMenu"));
  menuColumn_->setContentsMargins(scale.margins(4));
  menuColumn_->setSpacing(0);
  // Twenty-two names are taller than a small window: the menu scrolls.
  auto* menuScroll = new QScrollArea;
  menuScroll->setFrameShape(QFrame::NoFrame);
  menuScroll->setWidgetResizable(true);
  menuScroll->setWidget(menuContent_);
  menuScroll->setMinimumWidth(scale.px(220));
  menuScroll->setMaximumHeight(scale.px(360));
  auto* menu = new Menu(add_, menuScroll, menu_, MenuAlignment::bottomRight);
  headRow->addWidget(menu, 0, Qt::AlignVCenter);
  // The entries are made on opening, from the columns of that moment. The open check matters on
  // closing: an entry closes the menu from its own click, and a rebuild then would delete that
  // entry while its handler still runs.
  connect(menu_, &MenuController::changed, this, [this] {
    if (menu_->isOpen()) renderMenu();
  });
  layout->addWidget(head);

  list_->setObjectName(QStringLiteral("googleSheetsColumnsList"));
  list_->setDivider(ReorderableCardList::Divider{40, 0, 60});
  list_->onMove = [this](int from, int to) { moveColumn(from, to); };
  layout->addWidget(list_);

  // The rows are drawn here too because their delete buttons take a translated tooltip when built.
  // It is also the constructor's one route to renderRows, so list_ has to be set up before it.
  bindTexts(this, [this, title, hint] {
    title->setText(texts_.title());
    hint->setText(texts_.hint());
    add_->setToolTip(texts_.addColumn());
    add_->setAccessibleName(texts_.addColumn());
    renderRows();
  });
}

GoogleSheetsColumnsEditor::~GoogleSheetsColumnsEditor() = default;

// Replaces the list without marking the form as edited, which suits loading a saved list. An equal
// list stops here, so a listener that sets the same columns back causes no endless round of
// signals. The new list is stored before the signal, so listeners read it.
void GoogleSheetsColumnsEditor::setColumns(QList<quelva::GoogleSheetsColumn> columns) {
  if (columns == columns_) return;
  columns_ = std::move(columns);
  renderRows();
  emit columnsChanged();
}

void GoogleSheetsColumnsEditor::editColumns(QList<quelva::GoogleSheetsColumn> columns) {
  // Tested here as well as in setColumns, which does not tell whether it changed anything;
  // otherwise an action without effect would mark the form as edited.
  if (columns == columns_) return;
  setColumns(std::move(columns));
  markEdited(this);
}

void GoogleSheetsColumnsEditor::moveColumn(int from, int to) {
  // Dropping row 1 at gap 1 or gap 2 yields the same order, so neither counts as an edit.
  editColumns(reorderedGoogleSheetsColumns(columns_, from, to));
}

void GoogleSheetsColumnsEditor::toggleColumn(int row, bool enabled) {
  // The row comes from a queued call, so the list may have become shorter since the click;
  // QList::at needs a valid index.
  if (row < 0 || row >= columns_.size()) return;
  editColumns(toggledGoogleSheetsColumn(columns_, columns_.at(row), enabled));
}

void GoogleSheetsColumnsEditor::removeColumn(int row) {
  if (row < 0 || row >= columns_.size()) return;
  editColumns(withoutGoogleSheetsColumn(columns_, columns_.at(row)));
}

// Puts the column last and does not look for duplicates itself; the menu offers only columns whose
// field is absent.
void GoogleSheetsColumnsEditor::addColumn(const quelva::GoogleSheetsColumn& column) {
  QList<quelva::GoogleSheetsColumn> next = columns_;
  next.append(column);
  editColumns(std::move(next));
}

void GoogleSheetsColumnsEditor::toggleAddMenu() { menu_->toggle(); }

QList<QPushButton*> GoogleSheetsColumnsEditor::addMenuEntries() const {
  // The entries of the last opening stay alive after the menu closes, so without this check they
  // would still be returned.
  if (!menu_->isOpen()) return {};
  return menuContent_->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void GoogleSheetsColumnsEditor::renderMenu() {
  while (QLayoutItem* item = menuColumn_->takeAt(0)) {
    // takeAt hands over the layout item but leaves its widget alive under menuContent_, so both
    // are deleted. Deleting at once, not later, keeps addMenuEntries from finding old entries
    // beside the new ones.
    if (QWidget* widget = item->widget()) delete widget;
    delete item;
  }
  const Theme& theme = currentTheme();
  const QList<quelva::GoogleSheetsColumn> addable = addableGoogleSheetsColumns(columns_);
  for (const quelva::GoogleSheetsColumn& column : addable) {
    auto* entry = new QPushButton(menuContent_);
    entry->setObjectName(QStringLiteral("googleSheetsAddColumn_") + column.field.value_or(QString()));
    entry->setText(dataMenuText(column.name, entry->fontMetrics(), UiScale::instance().px(300)));
    entry->setFlat(true);
    // The side is chosen as the entry is built, so a change of layout direction shows at the next
    // opening.
    entry->setStyleSheet(QStringLiteral("QPushButton { text-align: %1; padding: 8px 12px; color: %2; }")
                             .arg(layoutDirection() == Qt::RightToLeft ? QStringLiteral("right") : QStringLiteral("left"),
                                  theme.colorScheme.onSurface.name()));
    // A copy for the handler, because `addable` is gone by the time of the click.
    const quelva::GoogleSheetsColumn picked = column;
    connect(entry, &QPushButton::clicked, this, [this, picked] {
      menu_->close();
      addColumn(picked);
    });
    menuColumn_->addWidget(entry);
  }
  menuContent_->adjustSize();
}

// `row` is fixed in the object names and handlers, so a card is right only until the list changes.
// After row 0 is deleted, the old row 1 needs a new card that says 0.
QWidget* GoogleSheetsColumnsEditor::columnRow(const quelva::GoogleSheetsColumn& column, int row) {
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("googleSheetsColumn_%1").arg(row));
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(scale.px(4), scale.px(6), scale.px(4), scale.px(6));
  line->setSpacing(scale.px(8));
  line->addWidget(new LineIconWidget(LineIcon::dragHandle, theme.colorScheme.onSurfaceVariant, 20));
  auto* name = new DataLabel(column.name);
  name->setFont(scale.font(theme.textTheme.bodyMedium));
  line->addWidget(name, 1);
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(QStringLiteral("googleSheetsColumnSwitch_%1").arg(row));
  // Set before the signal is connected, so showing the stored state is not taken for a click.
  toggle->setChecked(column.enabled);
  toggle->setAccessibleName(column.name);
  // Drawn again after the switch has finished its own click.
  connect(toggle, &ToggleSwitch::toggled, this, [this, row](bool on) {
    QMetaObject::invokeMethod(this, [this, row, on] { toggleColumn(row, on); }, Qt::QueuedConnection);
  });
  line->addWidget(toggle);
  QToolButton* remove = columnsEditorIconButton(LineIcon::trash, theme.colorScheme.error,
                                                QStringLiteral("googleSheetsColumnDelete_%1").arg(row));
  remove->setToolTip(texts_.deleteColumn());
  remove->setAccessibleName(texts_.deleteColumn());
  connect(remove, &QToolButton::clicked, this, [this, row] {
    // Queued like the switch: removing the column replaces the rows, this button among them, while
    // its click is still being handled. With the editor as context, the call is dropped if the
    // editor goes first.
    QMetaObject::invokeMethod(this, [this, row] { removeColumn(row); }, Qt::QueuedConnection);
  });
  line->addWidget(remove);
  return card;
}

// Builds all cards afresh from columns_, which keeps their row numbers in step with the list; an
// empty list hands over no cards.
void GoogleSheetsColumnsEditor::renderRows() {
  QList<QWidget*> rows;
  rows.reserve(columns_.size());
  for (int row = 0; row < columns_.size(); ++row) rows.append(columnRow(columns_.at(row), row));
  list_->setCards(rows);
}

}  // namespace ravureda

#include "moc_google_sheets_columns_editor.cpp"
