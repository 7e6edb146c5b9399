/*
 * Edits one product's Google Sheets export in a side panel and gives the caller the stored record,
 * or none. The launcher at the end wraps the caller's save so that a finished save also fills a
 * shared slot, opens the panel and reads the slot once it has closed. The switch and the selector
 * write into the edit state, the columns editor keeps its own list, and a change in one of them
 * calls render(), which redraws the header, errors and sync button but leaves the controls as
 * built. result() lays the choices over the record read, for saving and for spotting unsaved
 * changes.
 */
#include "quelva_ravureda/src/stores/views/dialogs/google_sheets_integration_data_edit_dialog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_google_sheets_view.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_columns_editor.h"
#include "quelva_ravureda/src/integrations/google_sheets/sync_google_sheets_headers.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QBoxLayout>
#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace ravureda {
namespace {

// The panel's foot: "Sync Headers" at the start and Cancel and Save at the
// end, on one line where they fit, else Cancel and Save on a line of their
// own under it, so no label is cut at the panel's edge.
class SheetsDialogFootRow final : public QWidget {
 public:
  SheetsDialogFootRow(QWidget* start, QList<QWidget*> end) : start_(start), end_(std::move(end)) {
    setObjectName(QStringLiteral("googleSheetsProductFoot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(8));
    // The width decides the lines, not the widest line.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    // Both lines exist from the start and the actions begin on the first, which is what oneLine_ =
    // true stands for. The two must agree, as arrange() moves nothing while its answer equals
    // oneLine_.
    first_ = new QHBoxLayout;
    second_ = new QHBoxLayout;
    first_->setSpacing(UiScale::instance().px(8));
    second_->setSpacing(UiScale::instance().px(8));
    column->addLayout(first_);
    column->addLayout(second_);
    first_->addWidget(start_);
    first_->addStretch(1);
    second_->addStretch(1);
    for (QWidget* action : end_) first_->addWidget(action);
  }

  // The narrowest width is that of the two-line form: with a start of 120, actions of 80 and 70
  // and a gap of 8 it is max(120, 158) = 158. Asking for the one-line width here would keep the
  // row from getting narrow enough to break.
  [[nodiscard]] QSize minimumSizeHint() const override {
    return {std::max(widthOf({start_}), widthOf(end_)), QWidget::minimumSizeHint().height()};
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    arrange();
  }
  // A shown or hidden action changes what fits.
  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) arrange();
    return handled;
  }

 private:
  void arrange() {
    QList<QWidget*> all{start_};
    all.append(end_);
    // With 120, 80 and 70 wide widgets and two gaps of 8 the line needs 286: a width of 286 still
    // holds it, 285 breaks it.
    const bool oneLine = width() >= widthOf(all);
    // Moving widgets between the layouts asks for a new layout pass, which comes back here through
    // event(). Returning on an unchanged answer ends that round.
    if (oneLine == oneLine_) return;
    oneLine_ = oneLine;
    for (QWidget* action : end_) {
      // The action sits in one of the two lines, and removing it from the other does nothing.
      // Adding them back in the order of end_, behind the stretch, keeps Cancel before Save.
      first_->removeWidget(action);
      second_->removeWidget(action);
      (oneLine ? first_ : second_)->addWidget(action);
    }
    updateGeometry();
  }

  // Hidden widgets take neither width nor a gap: widths of 80 and 70 give 158, one alone gives its
  // own width, and none gives 0 instead of a negative gap.
  [[nodiscard]] int widthOf(const QList<QWidget*>& widgets) const {
    int width = 0;
    int shown = 0;
    for (const QWidget* widget : widgets) {
      if (widget->isHidden()) continue;
      width += widget->sizeHint().width();
      ++shown;
    }
    return width + std::max(0, shown - 1) * first_->spacing();
  }

  QWidget* start_;
  QList<QWidget*> end_;
  QHBoxLayout* first_;
  QHBoxLayout* second_;
  bool oneLine_ = true;
};

const Translations& sheetsDataTexts() { return LocaleSettings::instance().currentTranslations(); }

const QColor kSheetsDataGreen(0x0F, 0x9D, 0x58);

QLabel* sheetsDataLabel(const TextStyle& style, bool bold = false) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = UiScale::instance().font(style);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

// A taken item belongs to the caller, but its widget does not go with it, so the two are disposed
// of apart. The widget is hidden at once because deleteLater() leaves it in place until the event
// loop runs. Widgets inside a nested layout are not reached, so the slots cleared here hold
// widgets directly.
void clearSheetsDataLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

// The arguments are taken by value, so they live in the coroutine while the caller's save runs. If
// that save throws, the exception passes on to the dialog's error handling and `saved` stays
// empty.
QCoro::Task<void> keepSavedSheetsData(ProductDataSave<quelva::GoogleSheetsData> onSave, quelva::GoogleSheetsData data,
                                      std::shared_ptr<std::optional<quelva::GoogleSheetsData>> saved) {
  co_await onSave(data);
  *saved = data;
}

}  // namespace

GoogleSheetsIntegrationDataEditDialog::GoogleSheetsIntegrationDataEditDialog(
    PanelRoute& route, QString storeId, std::optional<quelva::GoogleSheetsData> googleSheetsData,
    ProductDataSave<quelva::GoogleSheetsData> onSave, GoogleSheetFileAndTabSelector::Services services)
    : ProductIntegrationDataDialog(route, QStringLiteral("googleSheetsProductDialog")),
      storeId_(std::move(storeId)),
      actions_(services.actions),
      onSave_(std::move(onSave)),
      sync_(new QPushButton),
      syncLogo_(new QuelvaAnimatedLogo(sync_)) {
  read_ = googleSheetsData.value_or(quelva::GoogleSheetsData{});
  const quelva::GoogleSheetsData& initial = read_;
  enabled_ = initial.enabled;
  spreadsheetId_ = initial.spreadsheetId;
  sheetName_ = initial.sheetName;
  // The store's own columns are not consulted; an empty list stays empty.
  const QList<quelva::GoogleSheetsColumn> columns = initial.columns.value_or(quelva::defaultGoogleSheetsColumns());

  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  // The content is built once: the selector asks for the files when it
  // starts, and render() only redraws what follows the edit state.
  QVBoxLayout* column = clearedColumn();
  column->setContentsMargins(scale.margins(16));
  // The header and the errors get slots of their own, so they can be replaced while the selector
  // and the columns editor keep what the user has done in them.
  headerSlot_ = new QVBoxLayout;
  column->addLayout(headerSlot_);
  errorSlot_ = new QVBoxLayout;
  column->addLayout(errorSlot_);

  auto* exportRow = new QHBoxLayout;
  auto* exportTexts = new QVBoxLayout;
  exportTexts->setSpacing(0);
  QLabel* exportTitle = sheetsDataLabel(theme.textTheme.bodyLarge);
  QLabel* exportHint = sheetsDataLabel(theme.textTheme.bodySmall);
  exportHint->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  exportTexts->addWidget(exportTitle);
  exportTexts->addWidget(exportHint);
  exportRow->addLayout(exportTexts, 1);
  export_ = new ToggleSwitch;
  export_->setObjectName(QStringLiteral("googleSheetsProductExport"));
  // Set before the signal is connected: a toggle at this point would run render(), and canSync()
  // reads columns_, which is not built yet.
  export_->setChecked(enabled_);
  connect(export_, &ToggleSwitch::toggled, this, [this](bool on) {
    enabled_ = on;
    render();
  });
  exportRow->addWidget(export_, 0, Qt::AlignVCenter);
  column->addLayout(exportRow);

  // The selector takes a plain callback, which Qt does not disconnect when the dialog goes, so the
  // callback checks a guarded pointer first.
  const QPointer<GoogleSheetsIntegrationDataEditDialog> self(this);
  selector_ = new GoogleSheetFileAndTabSelector(
      spreadsheetId_, sheetName_,
      [self](const QString& spreadsheetId, const std::optional<QString>& sheetName) {
        if (!self) return;
        self->spreadsheetId_ = spreadsheetId;
        self->sheetName_ = sheetName;
        self->render();
      },
      storeId_, services);
  column->addWidget(selector_);

  QLabel* heading = sheetsDataLabel(theme.textTheme.titleMedium, true);
  column->addWidget(heading);
  // Gives the editor functions instead of finished texts, so that each call reads the language in
  // use at that time.
  const auto dialogText = [](QString (*read)(const Translations&)) {
    return [read] { return read(sheetsDataTexts()); };
  };
  GoogleSheetsColumnsEditor::Texts columnTexts{
      dialogText([](const Translations& t) { return t.googleSheetsView().dialog().columns(); }),
      dialogText([](const Translations& t) { return t.googleSheetsView().dialog().reorderHint(); }),
      dialogText([](const Translations& t) { return t.googleSheetsView().dialog().addColumn(); }),
      dialogText([](const Translations& t) { return t.googleSheetsView().dialog().deleteColumn(); })};
  columns_ = new GoogleSheetsColumnsEditor(columns, columnTexts);
  connect(columns_, &GoogleSheetsColumnsEditor::columnsChanged, this, [this] { render(); });
  column->addWidget(columns_);
  column->addStretch();

  sync_->setObjectName(QStringLiteral("googleSheetsProductSync"));
  sync_->setFlat(true);
  connect(sync_, &QPushButton::clicked, this, &GoogleSheetsIntegrationDataEditDialog::syncHeaders);
  syncLogo_->setObjectName(QStringLiteral("googleSheetsProductSyncing"));
  syncLogo_->setFixedSize(scale.px(16), scale.px(16));
  syncLogo_->hide();

  bindTexts(this, [this, exportTitle, exportHint, heading] {
    const auto& texts = sheetsDataTexts().googleSheetsView().dialog();
    exportTitle->setText(texts.enableExport());
    exportHint->setText(texts.enableExportDescription());
    heading->setText(texts.customizeColumns());
    sync_->setText(texts.syncHeaders());
    // Forgetting the badge makes renderHeader() build the header again in the new language; with
    // the same badge it would return early and keep the old texts.
    headerBadge_.reset();
    renderHeader();
  });
  render();
  // Taken from result(), not from read_: result() drops the sheet id and next row and writes out
  // default columns for a record without any, so an untouched dialog would otherwise count as
  // changed. It has to follow the building of columns_.
  opened_ = result();
}

GoogleSheetsIntegrationDataEditDialog::~GoogleSheetsIntegrationDataEditDialog() = default;

QList<QWidget*> GoogleSheetsIntegrationDataEditDialog::footActions() const {
  // The sync button must stay first: the launcher puts the first widget at the start of the foot
  // row and the rest at its end.
  QList<QWidget*> row{sync_};
  row.append(actions());
  return row;
}

bool GoogleSheetsIntegrationDataEditDialog::canSync() const {
  return spreadsheetId_.has_value() && sheetName_.has_value() && !columns_->columns().isEmpty();
}

quelva::GoogleSheetsData GoogleSheetsIntegrationDataEditDialog::result() const {
  // Starting from the record read keeps the fields this dialog has no control for.
  quelva::GoogleSheetsData data = read_;
  // The tab's own id and the row the next order goes to are the platform's
  // to find again for the sheet saved.
  data.sheetId.reset();
  data.nextRow.reset();
  data.enabled = enabled_;
  data.spreadsheetId = spreadsheetId_;
  data.sheetName = sheetName_;
  data.columns = columns_->columns();
  return data;
}

std::function<QCoro::Task<void>()> GoogleSheetsIntegrationDataEditDialog::commit() const {
  // The closure holds copies and not the dialog, so what is saved is the state at the press of
  // Save, whatever is edited during the wait.
  ProductDataSave<quelva::GoogleSheetsData> onSave = onSave_;
  quelva::GoogleSheetsData data = result();
  return [onSave, data] { return onSave(data); };
}

void GoogleSheetsIntegrationDataEditDialog::syncHeaders() {
  // render() hides the button in this state, but the method is public and can be called without
  // it.
  if (!canSync()) {
    SnackbarContextX::showErrorSnackBar(this, sheetsDataTexts().googleSheetsView().dialog().selectFileAndSheet());
    return;
  }
  ++syncing_;
  render();
  runSync(this);
}

QCoro::Task<void> GoogleSheetsIntegrationDataEditDialog::runSync(QPointer<GoogleSheetsIntegrationDataEditDialog> self) {
  // The values the sync needs are read before the wait, while the dialog is known to exist. During
  // the wait the panel may close and delete it, so `self` is tested before it is used again.
  const QList<quelva::GoogleSheetsColumn> columns = self->columns_->columns();
  const QString spreadsheetId = self->spreadsheetId_.value_or(QString());
  const QString sheetName = self->sheetName_.value_or(QString());
  auto sync = syncGoogleSheetsHeaders(self.data(), self->actions_, columns, spreadsheetId, sheetName, self->storeId_);
  co_await std::move(sync);
  if (!self) co_return;
  // Whichever sync ends first shows the button at rest again.
  self->syncing_ = 0;
  self->render();
}

void GoogleSheetsIntegrationDataEditDialog::renderHeader() {
  const bool badge = enabled_ && spreadsheetId_.has_value();
  // An empty headerBadge_ equals neither true nor false, so the first call builds the header;
  // later ones rebuild it when the badge flips, not on each edit of the columns.
  if (headerBadge_ == badge) return;
  headerBadge_ = badge;
  clearSheetsDataLayout(headerSlot_);
  const auto& texts = sheetsDataTexts().app().integrations().googleSheets();
  auto* header = new IntegrationHeader(new LineIconWidget(LineIcon::table, kSheetsDataGreen, 48), texts.googleSheets(),
                                       texts.exportOrdersCustomersData(), badge);
  header->setObjectName(QStringLiteral("googleSheetsProductHeader"));
  headerSlot_->addWidget(header);
}

void GoogleSheetsIntegrationDataEditDialog::render() {
  if (!headerSlot_) return;
  renderHeader();
  clearSheetsDataLayout(errorSlot_);
  addErrorCard(errorSlot_);
  // Hiding or showing the button changes the width the foot row needs, and the row's event() then
  // arranges its lines again.
  sync_->setVisible(canSync());
  syncLogo_->setVisible(isSyncing());
  // No layout places the logo inside the button, so it is centred by hand: a button 32 high and a
  // logo of 16 give y = 8. The refresh icon is taken away while the logo turns.
  syncLogo_->move(UiScale::instance().px(6), (sync_->height() - syncLogo_->height()) / 2);
  sync_->setIcon(isSyncing() ? QIcon() : lineIcon(LineIcon::refresh, currentTheme().colorScheme.primary, 16));
}

QCoro::Task<std::optional<quelva::GoogleSheetsData>> showGoogleSheetsIntegrationDataEditDialog(
    QWidget* context, std::optional<quelva::GoogleSheetsData> googleSheetsData,
    ProductDataSave<quelva::GoogleSheetsData> onSave, QString storeId, GoogleSheetFileAndTabSelector::Services services) {
  // Shared by the save closure and this coroutine, since the closure is held by the dialog and may
  // be used after this function has first suspended.
  auto saved = std::make_shared<std::optional<quelva::GoogleSheetsData>>();
  ProductDataSave<quelva::GoogleSheetsData> keep = [onSave, saved](quelva::GoogleSheetsData data) {
    return keepSavedSheetsData(onSave, std::move(data), saved);
  };
  PanelRoute* route = showPanel(context, [&](PanelRoute& r) -> QWidget* {
    auto* dialog = new GoogleSheetsIntegrationDataEditDialog(r, storeId, googleSheetsData, keep, services);
    StandardPanelContent::Options options;
    const QList<QWidget*> foot = dialog->footActions();
    options.actions = {new SheetsDialogFootRow(foot.first(), foot.mid(1))};
    return new StandardPanelContent(r, dialog, options);
  });
  const QPointer<PanelRoute> open(route);
  // Waits only for a panel that is still open: one already closed would not send the signal again,
  // and the wait would not end.
  if (open && !open->isClosed()) co_await qCoro(open.data(), &ModalOverlay::closed);
  std::optional<quelva::GoogleSheetsData> result = *saved;
  co_return result;
}

}  // namespace ravureda

#include "moc_google_sheets_integration_data_edit_dialog.cpp"
