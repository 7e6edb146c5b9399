/*
 * Shows the rates as a list in which only the rows inside the viewport own real input fields, with
 * CSV export, CSV import and a fill-all dialog working on the same model. Typing goes from a row's
 * field straight into the model, and the model's dataChanged signal comes back to the open rows as
 * refresh(). Scrolling, resizing and showing lead to syncVisibleEditors(), which opens and closes
 * row editors and records them in openRows_. Crossing the compact width closes all of them, so
 * applyLayoutClass() has to be followed by a sync.
 */
#include "quelva_ravureda/src/store_settings/shipping_rates_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_view_model.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/model_tile.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroCore>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Below this window width the rate fields stack, desk above home.
constexpr int kShippingRatesCompactBelow = 500;
// Used by both the header and the rows, which split their width into the same two equal parts; a
// different gap in one would shift the titles off their columns.
constexpr double kShippingRatesGap = 12;

const Translations& shippingRatesTexts() { return LocaleSettings::instance().currentTranslations(); }

// Rows count from 0, so row 0 is the first name. A list of names shorter than the table gives an
// empty name instead of an index out of range.
QString shippingRatesWilayaName(int row) {
  const QStringList names = shippingRatesTexts().state().names();
  return row < names.size() ? names.at(row) : QString();
}

// One rate field with its message line under it.
struct ShippingRateField {
  QLineEdit* edit = nullptr;
  QLabel* message = nullptr;
};

// The fields of one row while it is in view; it reads and writes the texts
// of the model, so closing it loses nothing.
class ShippingRatesRowEditor final : public QWidget {
 public:
  // The arrangement is fixed here from the view's compact state at this moment. An existing editor
  // never rearranges itself; the view closes it and opens a new one.
  ShippingRatesRowEditor(ShippingRatesView& view, int row, QWidget* parent) : QWidget(parent), view_(view), row_(row) {
    const UiScale& scale = UiScale::instance();
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(scale.margins(8, 4, 8, 4));
    line->setSpacing(scale.px(kShippingRatesGap));

    auto* wilaya = new QWidget;
    auto* wilayaLine = new QHBoxLayout(wilaya);
    wilayaLine->setContentsMargins(0, 0, 0, 0);
    // Two digits padded with zero: row 0 shows 01 and row 57 shows 58.
    badge_ = new QLabel(QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0')));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setFixedSize(scale.size(30, 30));
    name_ = new QLabel;
    name_->setMinimumWidth(0);
    wilayaLine->addWidget(badge_);
    wilayaLine->addWidget(name_, 1);

    auto* rates = new QWidget;
    auto* grid = new QGridLayout(rates);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(scale.px(8));
    grid->setVerticalSpacing(scale.px(2));
    for (int column = 0; column < 2; ++column) {
      ShippingRateField& field = fields_[column];
      field.edit = new QLineEdit;
      field.edit->setFrame(false);
      field.edit->setObjectName(column == 0 ? QStringLiteral("desk") : QStringLiteral("home"));
      field.edit->addAction(lineIcon(column == 0 ? LineIcon::store : LineIcon::box, currentTheme().roles.mutedText, 16),
                            QLineEdit::LeadingPosition);
      field.message = new QLabel;
      field.message->setWordWrap(true);
      field.message->hide();
      // Compact puts the desk field in grid row 0, its message in 1, the home field in 2 and its
      // message in 3. Otherwise both fields share row 0 and their messages row 1, so each message
      // stays directly under its field.
      if (view.compact()) {
        grid->addWidget(field.edit, column * 2, 0);
        grid->addWidget(field.message, column * 2 + 1, 0);
      } else {
        grid->addWidget(field.edit, 0, column);
        grid->addWidget(field.message, 1, column);
      }
      // textEdited fires for the user's typing but not for setText(), so refresh() can fill the
      // fields without marking them touched or writing back to the model.
      connect(field.edit, &QLineEdit::textEdited, this, [this, column](const QString& text) {
        // Marked before the model is written and the messages are refreshed, so the check of this
        // very keystroke already counts the field as touched.
        view_.markTouched(row_, column);
        if (column == 0) {
          view_.model().setDesk(row_, text);
        } else {
          view_.model().setHome(row_, text);
        }
        refreshMessages();
      });
    }
    line->addWidget(wilaya, 1);
    line->addWidget(rates, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ModelTile(content, {}, false, row % 2 == 1));

    bindTheme(this, [this] {
      const Theme& theme = currentTheme();
      // The radius of 15 is half of the badge's 30, both scaled, which turns the square label into
      // a circle.
      badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; }")
                                .arg(theme.colorScheme.primaryContainer.name(QColor::HexArgb),
                                     theme.colorScheme.onPrimaryContainer.name(QColor::HexArgb))
                                .arg(UiScale::instance().px(15)));
      for (const ShippingRateField& field : fields_)
        field.message->setStyleSheet(
            QStringLiteral("QLabel { color: %1; }").arg(theme.roles.danger.name(QColor::HexArgb)));
    });
    bindTexts(this, [this] {
      name_->setText(shippingRatesWilayaName(row_));
      const ShippingRatesViewTexts& texts = view_.texts();
      const auto& shipping = shippingRatesTexts().app().dashboard().sections().shipping();
      fields_[0].edit->setPlaceholderText(view_.compact() ? texts.shortDesk() : shipping.toDesk());
      fields_[1].edit->setPlaceholderText(view_.compact() ? texts.shortHome() : shipping.toHome());
      refreshMessages();
    });
    refresh();
  }

  // Column 0 is desk and 1 is home, the numbering shared by the model's errorText() and the view's
  // touched marks.
  [[nodiscard]] QLineEdit* field(int column) const { return fields_[column].edit; }

  // The model's texts, kept where the merchant's cursor is when unchanged.
  void refresh() {
    const ShippingRateTexts& texts = view_.model().row(row_);
    if (fields_[0].edit->text() != texts.desk) fields_[0].edit->setText(texts.desk);
    if (fields_[1].edit->text() != texts.home) fields_[1].edit->setText(texts.home);
    refreshMessages();
  }

 private:
  // The model's own error comes first and shows even on an untouched field. The numeric check runs
  // only where the model has none and the merchant has typed. The touched marks live in the view,
  // so a message returns when the row is scrolled away and back.
  void refreshMessages() {
    for (int column = 0; column < 2; ++column) {
      std::optional<QString> message = view_.model().errorText(row_, column);
      if (!message && view_.touched(row_, column))
        message = runFieldChecks({numericCheck()}, fields_[column].edit->text());
      fields_[column].message->setText(message.value_or(QString()));
      fields_[column].message->setVisible(message.has_value());
    }
  }

  ShippingRatesView& view_;
  int row_;
  QLabel* badge_ = nullptr;
  QLabel* name_ = nullptr;
  ShippingRateField fields_[2];
};

}  // namespace

// Turns each list row into a persistent editor. It draws nothing itself, so a row looks blank
// until syncVisibleEditors() has opened its editor.
class ShippingRatesRowDelegate final : public QStyledItemDelegate {
 public:
  explicit ShippingRatesRowDelegate(ShippingRatesView& view) : QStyledItemDelegate(&view), view_(view) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return new ShippingRatesRowEditor(view_, index.row(), parent);
  }
  // Qt calls this when it fills an editor; the index is not needed because the editor knows its
  // row and reads the model directly.
  void setEditorData(QWidget* editor, const QModelIndex&) const override {
    static_cast<ShippingRatesRowEditor*>(editor)->refresh();
  }
  // Empty because the fields write to the model at each keystroke, which leaves nothing to commit
  // when an editor closes.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }
  void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
  // Compact rows need the greater height for two stacked fields with their messages. The answer
  // depends on compact(), so the list has to be laid out again whenever that changes.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    const UiScale& scale = UiScale::instance();
    return {scale.px(300), scale.px(view_.compact() ? 96 : 60)};
  }

 private:
  ShippingRatesView& view_;
};

// The model is kept by reference and not owned, so it must outlive the view.
ShippingRatesView::ShippingRatesView(ShippingRatesModel& model, ShippingRatesViewTexts texts, QWidget* parent)
    : QWidget(parent), model_(model), texts_(std::move(texts)) {
  const UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("shippingRatesHeader"));
  header->setFixedHeight(scale.px(40));
  // A plain child widget does not paint its own background; without this the surface colour put
  // into the palette below would not show.
  header->setAutoFillBackground(true);
  buildHeader(header);
  layout->addWidget(header);
  divider_ = new QFrame;
  divider_->setFixedHeight(1);
  layout->addWidget(divider_);
  progress_ = new QProgressBar;
  // A range from 0 to 0 makes Qt show a busy indicator without a percentage, as a save reports no
  // partial progress.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(scale.px(2));
  progress_->hide();
  layout->addWidget(progress_);

  // The guidelines with the file buttons and the screen's fill-all control.
  auto* guidelineText = new QLabel;
  guidelineText->setWordWrap(true);
  auto* actions = new QWidget;
  auto* actionsLine = new QHBoxLayout(actions);
  actionsLine->setContentsMargins(0, 0, 0, 0);
  export_ = new QPushButton;
  export_->setIcon(lineIcon(LineIcon::download, currentTheme().colorScheme.primary, 16));
  import_ = new QPushButton;
  import_->setIcon(lineIcon(LineIcon::upload, currentTheme().colorScheme.primary, 16));
  actionsLine->addWidget(export_);
  actionsLine->addWidget(import_);
  actionsLine->addStretch(1);
  fillAllSlot_ = new QWidget;
  auto* slotLine = new QHBoxLayout(fillAllSlot_);
  slotLine->setContentsMargins(0, 0, 0, 0);
  actionsLine->addWidget(fillAllSlot_);
  auto* guidelineBody = new QWidget;
  auto* guidelineColumn = new QVBoxLayout(guidelineBody);
  guidelineColumn->setContentsMargins(0, 0, 0, 0);
  guidelineColumn->addWidget(guidelineText);
  guidelineColumn->addWidget(actions);
  auto* guidelines = new AlertCard(new LineIconWidget(LineIcon::infoOutline, currentTheme().colorScheme.primary, 20),
                                   currentTheme().colorScheme.primary,
                                   shippingRatesTexts().app().dashboard().sections().shipping().note().pricingGuidelines(),
                                   guidelineBody);
  auto* guidelinesBox = new QWidget;
  auto* guidelinesBoxLine = new QVBoxLayout(guidelinesBox);
  guidelinesBoxLine->setContentsMargins(scale.margins(0, 8, 0, 8));
  guidelinesBoxLine->addWidget(guidelines);
  layout->addWidget(guidelinesBox);

  rows_ = new QListView;
  rows_->setObjectName(QStringLiteral("shippingRatesRows"));
  rows_->setFrameShape(QFrame::NoFrame);
  rows_->setSelectionMode(QAbstractItemView::NoSelection);
  // Clicks and keys never open an editor; syncVisibleEditors() alone decides which rows have one,
  // so openRows_ stays in step with the list.
  rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rows_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Lets the list measure one row and use that height for all, which holds because sizeHint()
  // ignores the index.
  rows_->setUniformItemSizes(true);
  delegate_ = new ShippingRatesRowDelegate(*this);
  rows_->setItemDelegate(delegate_);
  rows_->setModel(&model_);
  layout->addWidget(rows_, 1);
  // Scrolling changes which rows are in the viewport, so the editors are matched to it at each
  // move of the bar.
  connect(rows_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncVisibleEditors(); });
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    // A change may span the whole table, as from row 0 to 57, while few rows are open. Closed rows
    // are skipped, since they read the model when they open. The cast relies on the delegate
    // creating no other editor type.
    for (int row = from.row(); row <= to.row(); ++row)
      if (openRows_.contains(row))
        if (auto* editor = static_cast<ShippingRatesRowEditor*>(rows_->indexWidget(model_.index(row))))
          editor->refresh();
  });

  // The returned task is dropped and the coroutine runs on after the click handler returns, so it
  // has to watch for the view's destruction itself.
  connect(export_, &QPushButton::clicked, this, [this] { exportCsv(); });
  connect(import_, &QPushButton::clicked, this, [this] { importCsv(); });

  bindTheme(this, [this, header] {
    const Theme& theme = currentTheme();
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.surface);
    header->setPalette(palette);
    divider_->setStyleSheet(QStringLiteral("QFrame { background: %1; }").arg(theme.roles.divider.name(QColor::HexArgb)));
  });
  bindTexts(this, [this, guidelines, guidelineText] {
    const auto& note = shippingRatesTexts().app().dashboard().sections().shipping().note();
    guidelines->titleLabel()->setText(note.pricingGuidelines());
    guidelineText->setText(note.leavingFieldEmptyMeans());
    export_->setText(shippingRatesTexts().app().general().export_());
    export_->setToolTip(texts_.exportTip());
    import_->setText(shippingRatesTexts().app().general().import().importProducts());
    import_->setToolTip(texts_.importTip());
  });
}

ShippingRatesView::~ShippingRatesView() = default;

// Builds the wide and the compact captions once; applyLayoutClass() later swaps them by
// visibility. Both sets get their texts in the same binding, so the hidden one is up to date when
// it appears.
void ShippingRatesView::buildHeader(QWidget* header) {
  const UiScale& scale = UiScale::instance();
  auto* line = new QHBoxLayout(header);
  line->setContentsMargins(scale.margins(8, 0, 8, 0));
  line->setSpacing(scale.px(kShippingRatesGap));
  auto* state = new QLabel;
  line->addWidget(state, 1);
  auto* rates = new QWidget;
  auto* ratesLine = new QHBoxLayout(rates);
  ratesLine->setContentsMargins(0, 0, 0, 0);
  line->addWidget(rates, 1);

  headerWide_ = new QWidget;
  auto* wideLine = new QHBoxLayout(headerWide_);
  wideLine->setContentsMargins(0, 0, 0, 0);
  auto* wideDesk = new QLabel;
  auto* wideHome = new QLabel;
  wideLine->addWidget(wideDesk, 1);
  wideLine->addWidget(wideHome, 1);
  headerCompact_ = new QWidget;
  auto* compactLine = new QHBoxLayout(headerCompact_);
  compactLine->setContentsMargins(0, 0, 0, 0);
  auto* compactDesk = new QLabel;
  auto* compactHome = new QLabel;
  compactLine->addWidget(compactDesk);
  compactLine->addWidget(new LineIconWidget(LineIcon::apps, currentTheme().roles.mutedText, 12));
  compactLine->addWidget(compactHome);
  compactLine->addStretch(1);
  ratesLine->addWidget(headerWide_);
  ratesLine->addWidget(headerCompact_);
  headerCompact_->hide();
  bindTexts(header, [state, wideDesk, wideHome, compactDesk, compactHome] {
    const auto& shipping = shippingRatesTexts().app().dashboard().sections().shipping();
    state->setText(shipping.state());
    wideDesk->setText(shipping.toDesk());
    wideHome->setText(shipping.toHome());
    compactDesk->setText(shipping.toDesk());
    compactHome->setText(shipping.toHome());
  });
}

// The layout gives the control a parent in the slot, so the view owns it from then on. The
// previous control is deleted at once: callers must drop their pointers to it and not call this
// from one of its own signals. Null just empties the slot.
void ShippingRatesView::setFillAllControl(QWidget* control) {
  auto* slotLine = static_cast<QHBoxLayout*>(fillAllSlot_->layout());
  while (QLayoutItem* item = slotLine->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (control) slotLine->addWidget(control);
}

// Applies the stored saving flag again, so turning the option on during a save shows the bar
// immediately.
void ShippingRatesView::setShowsSaveProgress(bool shows) {
  showsSaveProgress_ = shows;
  setSaving(saving_);
}

// The bar and the divider take turns under the header: one is hidden whenever the other shows. The
// flag is stored even while the bar is switched off, for setShowsSaveProgress() to use.
void ShippingRatesView::setSaving(bool saving) {
  saving_ = saving;
  const bool bar = showsSaveProgress_ && saving_;
  progress_->setVisible(bar);
  divider_->setVisible(!bar);
}

// The save dialog stays the caller's and must live as long as the view may export. Null makes the
// next export create the system dialog, and an empty chooser makes importCsv() use Qt's file
// dialog.
void ShippingRatesView::setFileDialogs(FileSaveDialog* save, ImportFileChooser chooseImport) {
  saveDialog_ = save;
  chooseImport_ = std::move(chooseImport);
}

// Null for a row without an open editor, such as row 40 while rows 0 to 8 are in view. The column
// must be 0 or 1, as it indexes the field array unchecked.
QLineEdit* ShippingRatesView::rateField(int row, int column) const {
  auto* editor = static_cast<ShippingRatesRowEditor*>(rows_->indexWidget(model_.index(row)));
  return openRows_.contains(row) && editor ? editor->field(column) : nullptr;
}

// The layout class comes first because it may close every editor and change the row height;
// syncing before it would leave the rows blank until the next scroll.
void ShippingRatesView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayoutClass();
  syncVisibleEditors();
}

// The view may have been placed in another window since it was built, so the width is judged again
// and the first rows are opened here.
void ShippingRatesView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  applyLayoutClass();
  syncVisibleEditors();
}

void ShippingRatesView::applyLayoutClass() {
  const QWidget* top = window();
  // The width of the whole window counts, not that of this view, so a narrow view in a wide window
  // keeps fields side by side. The comparison is strict: where the scaled limit is 500, a width of
  // 499 is compact and 500 is not.
  const bool compact = (top ? top->width() : width()) < UiScale::instance().px(kShippingRatesCompactBelow);
  if (compact == compact_) return;
  compact_ = compact;
  headerWide_->setVisible(!compact_);
  headerCompact_->setVisible(compact_);
  // Fields are laid out for one class: rebuild the open rows for the other.
  for (const int row : std::as_const(openRows_)) rows_->closePersistentEditor(model_.index(row));
  // Emptied so that the sync that follows treats every visible row as closed and opens it in the
  // new arrangement.
  openRows_.clear();
  // Applies the new row height now; the next sync asks indexAt() for rows and would otherwise get
  // positions from the old height.
  rows_->doItemsLayout();
}

// Finds the rows at the top and bottom edges of the viewport and opens those between. With rows 60
// high, a viewport 300 high and a scroll of 120, the edges fall at 120 and 419, which gives rows 2
// to 6.
void ShippingRatesView::syncVisibleEditors() {
  if (!rows_ || model_.rowCount() == 0) return;
  const QRect area = rows_->viewport()->rect();
  QModelIndex first = rows_->indexAt(area.topLeft());
  QModelIndex last = rows_->indexAt(QPoint(area.left(), area.bottom()));
  if (!first.isValid()) first = model_.index(0);
  // No row lies at the bottom edge when the list is shorter than the viewport; the last row of the
  // model then ends the range.
  if (!last.isValid()) last = model_.index(model_.rowCount() - 1);
  QSet<int> wanted;
  for (int row = first.row(); row <= last.row(); ++row) wanted.insert(row);
  for (const int row : std::as_const(openRows_))
    if (!wanted.contains(row)) rows_->closePersistentEditor(model_.index(row));
  // Rows that stay in view keep their editor, and with it focus and cursor. openRows_ is replaced
  // only after both loops, since both compare with the former set.
  for (const int row : std::as_const(wanted))
    if (!openRows_.contains(row)) rows_->openPersistentEditor(model_.index(row));
  openRows_ = wanted;
}

QCoro::Task<void> ShippingRatesView::exportCsv() {
  // The view can be destroyed while the file dialog is open. The pointer turns null then, and it
  // is tested before any member is used after the await.
  QPointer<ShippingRatesView> self(this);
  if (!saveDialog_) {
    // Held in a member, since the dialog object has to survive the await; later exports use it
    // again.
    ownSaveDialog_ = std::make_unique<SystemFileSaveDialog>(this);
    saveDialog_ = ownSaveDialog_.get();
  }
  // Taken before the dialog opens, so the file holds the texts as they were at the click.
  const QList<QStringList> rows = model_.csvRows();
  try {
    const std::optional<QString> path = co_await saveCsvFile(*saveDialog_, rows);
    if (!self || !path) co_return;
    SnackbarContextX::showSnackBar(this, texts_.fileSaved(*path));
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (self) SnackbarContextX::showErrorSnackBar(this, errorText(failure));
  }
}

QCoro::Task<void> ShippingRatesView::importCsv() {
  QPointer<ShippingRatesView> self(this);
  std::optional<QString> path;
  if (chooseImport_) {
    path = co_await chooseImport_();
  } else {
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("CSV (*.csv)"));
    if (!chosen.isEmpty()) path = chosen;
  }
  // Covers both ways of choosing: the built-in dialog also runs an event loop in which the view
  // could go away. No path ends the import without a message.
  if (!self || !path) co_return;
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The file's own error text is wrapped in an exception so that errorText() can word it like
    // the other failures.
    const std::exception_ptr failure =
        std::make_exception_ptr(FileSaveException(file.errorString().toStdString()));
    SnackbarContextX::showErrorSnackBar(this, errorText(failure));
    co_return;
  }
  const QByteArray bytes = file.readAll();
  model_.importCsv(bytes);
  SnackbarContextX::showSuccessSnackBar(this, texts_.imported());
}

// Builds a dialog that belongs to the view and deletes itself on closing, so each call starts with
// two empty fields. Nothing reaches the model unless the save button is pressed.
void ShippingRatesView::openFillAllDialog() {
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("shippingRatesFillAll"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* column = new QVBoxLayout(dialog);
  auto* infoText = new QLabel;
  infoText->setWordWrap(true);
  auto* info = new AlertCard(new LineIconWidget(LineIcon::infoOutline, currentTheme().roles.info, 20),
                             currentTheme().roles.info, texts_.fillAllInfoTitle(), infoText);
  column->addWidget(info);
  QLineEdit* fields[2];
  QLabel* messages[2];
  for (int i = 0; i < 2; ++i) {
    fields[i] = new QLineEdit;
    fields[i]->setObjectName(i == 0 ? QStringLiteral("desk") : QStringLiteral("home"));
    messages[i] = new QLabel;
    messages[i]->setStyleSheet(
        QStringLiteral("QLabel { color: %1; }").arg(currentTheme().roles.danger.name(QColor::HexArgb)));
    messages[i]->hide();
    // Copied out because `messages` is a local array, gone by the time the user types; the label
    // itself lives on in the dialog.
    QLabel* message = messages[i];
    connect(fields[i], &QLineEdit::textEdited, message, [message](const QString& text) {
      const std::optional<QString> problem = runFieldChecks({numericCheck()}, text);
      message->setText(problem.value_or(QString()));
      message->setVisible(problem.has_value());
    });
    column->addWidget(fields[i]);
    column->addWidget(messages[i]);
  }
  auto* buttons = new QDialogButtonBox;
  // Created without text; the binding below names both buttons.
  QPushButton* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  QPushButton* save = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  save->setObjectName(QStringLiteral("save"));
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  QLineEdit* desk = fields[0];
  QLineEdit* home = fields[1];
  // The texts go to the model as typed, empty ones included, in one call for all rows.
  connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, desk, home] {
    model_.fillAll(desk->text(), home->text());
    dialog->accept();
  });
  bindTexts(dialog, [this, dialog, info, infoText, desk, home, cancel, save] {
    const Translations& texts = shippingRatesTexts();
    dialog->setWindowTitle(texts_.fillAllTitle());
    info->titleLabel()->setText(texts_.fillAllInfoTitle());
    infoText->setText(texts_.fillAllInfoText());
    desk->setPlaceholderText(texts.app().dashboard().sections().shipping().toDesk());
    home->setPlaceholderText(texts.app().dashboard().sections().shipping().toHome());
    cancel->setText(texts.app().general().cancel());
    save->setText(texts.app().general().save());
  });
  // Shows the dialog as window modal and returns at once, which is why the handlers above capture
  // pointers by value and no local by reference.
  dialog->open();
}

}  // namespace ravureda

#include "moc_shipping_rates_view.cpp"
