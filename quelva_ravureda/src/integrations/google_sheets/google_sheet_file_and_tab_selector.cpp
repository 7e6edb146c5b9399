/*
 * Lets the user pick a spreadsheet and one of its tabs, or type either by hand, and tells the
 * owner of each choice through one callback. The constructor builds the two rows and starts
 * fetchFiles(); a file that is chosen or matched leads to fetchTabs(), whose result comes back
 * through applyTabs(). The optional files_ and tabs_, the chosen records and the loading and error
 * members are the shared state, and render() derives the look of both rows from them. Methods
 * therefore change the state first, then render, then report.
 */
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_google_sheets_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Asked anew at each use, so a text set after a change of language is in the new one.
const Translations& selectorTexts() { return LocaleSettings::instance().currentTranslations(); }

// Rows are told apart by the tab's id, while a tab is matched and reported by its title.
QString sheetTabKey(const quelva::GoogleSheetsTab& tab) { return QString::number(tab.id); }

QLabel* selectorLabel(const TextStyle& style) {
  auto* label = new QLabel;
  // Failure texts are shown in these labels too; as plain text, any markup in them appears as
  // typed characters.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(UiScale::instance().font(style));
  return label;
}

QToolButton* selectorIconButton(LineIcon icon, const QString& objectName) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, currentTheme().colorScheme.primary, 20));
  button->setIconSize(QSize(UiScale::instance().px(20), UiScale::instance().px(20)));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QProgressBar* selectorProgress(const QString& objectName) {
  auto* bar = new QProgressBar;
  bar->setObjectName(objectName);
  // A range of 0 to 0 makes the bar a busy indicator, since the length of a request is not known.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(UiScale::instance().px(4));
  return bar;
}

// The field's message line: the error in the error colour, else the
// explanatory line in the muted one.
void showSelectorMessage(QLabel* line, const std::optional<QString>& error, const QString& hint) {
  const Theme& theme = currentTheme();
  line->setText(error.value_or(hint));
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, error ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant);
  line->setPalette(palette);
}

// One request of a file's tabs; a failure becomes the load's error, so a
// numbered load always ends with a result.
QCoro::Task<GoogleSheetTabsLoad> loadGoogleSheetTabs(quelva::Actions* actions, QString storeId, QString fileId,
                                                     std::optional<QString> selectTab) {
  // The file id and the wanted tab travel with the result, so applyTabs() can tell which request
  // it belongs to even after the widget's own members have moved on. On failure tabs stays empty
  // and error is set.
  GoogleSheetTabsLoad load;
  load.fileId = fileId;
  load.selectTab = selectTab;
  try {
    auto request = actions->fetchGoogleSheetsTabsByFileId(storeId, fileId);
    load.tabs = co_await std::move(request);
  } catch (...) {
    qCWarning(lcApp).noquote() << "Google Sheets tabs:" << errorLogText(std::current_exception());
    load.error = failureReason(std::current_exception());
  }
  co_return load;
}

}  // namespace

// Titles are compared exactly. With the tabs Orders and Stock, "Stock" gives Stock, while "stock",
// or a title no longer there, gives Orders, the first. Only an empty list gives none.
std::optional<quelva::GoogleSheetsTab> chosenGoogleSheetTab(const QList<quelva::GoogleSheetsTab>& tabs,
                                                           const std::optional<QString>& selectTab) {
  if (tabs.isEmpty()) return std::nullopt;
  if (selectTab)
    for (const quelva::GoogleSheetsTab& tab : tabs)
      if (tab.title == *selectTab) return tab;
  return tabs.first();
}

// The load's step reads tabsFileId_ and tabsSelect_ when it runs, not now, so fetchTabs() must set
// both before it starts a load.
GoogleSheetFileAndTabSelector::GoogleSheetFileAndTabSelector(std::optional<QString> initialSpreadsheetId,
                                                             std::optional<QString> initialSheetName,
                                                             OnChanged onChanged, QString storeId, Services services,
                                                             QWidget* parent)
    : QWidget(parent),
      initialSheetName_(std::move(initialSheetName)),
      onChanged_(std::move(onChanged)),
      storeId_(std::move(storeId)),
      actions_(services.actions),
      launcher_(&launcherOrNative(services.launcher)),
      fileModel_(std::make_unique<RecordListModel<GoogleSheetsFile>>()),
      tabModel_(std::make_unique<RecordListModel<quelva::GoogleSheetsTab>>(&sheetTabKey)),
      tabLoads_(this, std::chrono::milliseconds(0),
                LatestCalculation<GoogleSheetTabsLoad>::Steps{
                    [this] { return loadGoogleSheetTabs(actions_, storeId_, tabsFileId_, tabsSelect_); },
                    [this](const GoogleSheetTabsLoad& load) { applyTabs(load); },
                    {},
                    {},
                    {}}) {
  setObjectName(QStringLiteral("googleSheetFileAndTabSelector"));
  fileModel_->setDisplayText([](const GoogleSheetsFile& file) { return file.name; });
  tabModel_->setDisplayText([](const quelva::GoogleSheetsTab& tab) { return tab.title; });
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(scale.px(12));

  // One row: the caption over the field and its message line, then the
  // row's buttons at the end.
  const auto fieldRow = [&](QLabel*& caption, QProgressBar* progress, QComboBox*& box, QLineEdit*& edit,
                            QLabel*& message, QList<QToolButton*> buttons, const QString& name) {
    auto* row = new QHBoxLayout;
    row->setSpacing(scale.px(4));
    auto* column = new QVBoxLayout;
    column->setSpacing(scale.px(4));
    caption = selectorLabel(theme.textTheme.labelMedium);
    column->addWidget(caption);
    column->addWidget(progress);
    box = new QComboBox;
    box->setObjectName(name + QStringLiteral("Box"));
    box->setMinimumHeight(scale.px(40));
    column->addWidget(box);
    edit = new QLineEdit;
    edit->setObjectName(name + QStringLiteral("Edit"));
    edit->setMinimumHeight(scale.px(40));
    column->addWidget(edit);
    message = selectorLabel(theme.textTheme.bodySmall);
    message->setObjectName(name + QStringLiteral("Message"));
    column->addWidget(message);
    row->addLayout(column, 1);
    for (QToolButton* button : buttons) row->addWidget(button, 0, Qt::AlignVCenter);
    layout->addLayout(row);
  };
  fileProgress_ = selectorProgress(QStringLiteral("googleSheetFileLoading"));
  fileManual_ = selectorIconButton(LineIcon::edit, QStringLiteral("googleSheetFileManual"));
  open_ = selectorIconButton(LineIcon::openInNew, QStringLiteral("googleSheetOpen"));
  fieldRow(fileCaption_, fileProgress_, fileBox_, fileEdit_, fileMessage_, {fileManual_, open_},
           QStringLiteral("googleSheetFile"));
  tabProgress_ = selectorProgress(QStringLiteral("googleSheetTabLoading"));
  tabManual_ = selectorIconButton(LineIcon::edit, QStringLiteral("googleSheetTabManual"));
  fieldRow(tabCaption_, tabProgress_, tabBox_, tabEdit_, tabMessage_, {tabManual_}, QStringLiteral("googleSheetTab"));
  fileBox_->setModel(fileModel_.get());
  tabBox_->setModel(tabModel_.get());

  // The stored values stand in the fields before any request, so effectiveSpreadsheetId() already
  // answers with the stored id while the files load. setText() does not emit textEdited, so the
  // owner hears nothing.
  fileEdit_->setText(initialSpreadsheetId.value_or(QString()));
  tabEdit_->setText(initialSheetName_.value_or(QString()));

  // activated comes only from the user. currentIndexChanged would also fire when render() sets the
  // row, and would run selectFile() and its tab load again.
  connect(fileBox_, qOverload<int>(&QComboBox::activated), this, &GoogleSheetFileAndTabSelector::selectFile);
  connect(tabBox_, qOverload<int>(&QComboBox::activated), this, &GoogleSheetFileAndTabSelector::selectTab);
  // Case 2 and 5: every keystroke.
  connect(fileEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    render();
    report(text, std::nullopt);
  });
  // Typing a tab name leaves the file as it is; typing in the file field above reports no tab,
  // since a name belongs to one spreadsheet.
  connect(tabEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    render();
    report(effectiveSpreadsheetId(), text);
  });
  connect(fileManual_, &QToolButton::clicked, this, [this] { openSpreadsheetIdDialog(); });
  connect(tabManual_, &QToolButton::clicked, this, [this] { openSheetNameDialog(); });
  connect(open_, &QToolButton::clicked, this, [this] { openInGoogle(); });

  if (services.form) {
    // The form may outlive this widget, hence the guarded pointer; a selector that is gone does
    // not block the form.
    services.form->addValidator([self = QPointer<GoogleSheetFileAndTabSelector>(this)] {
      if (!self) return true;
      // Both checks run before they are combined. Calling them inside the && would skip the second
      // after a failed first, and the tab row would not show its message.
      const bool file = self->fileFieldValid();
      const bool tab = self->tabFieldValid();
      self->render();
      return file && tab;
    });
  }
  bindTexts(this, [this] { renderTexts(); });
  render();
  // Comes last because the coroutine runs at once up to its first wait and calls render(), which
  // needs both rows built.
  fetchFiles(this, actions_, storeId_, initialSpreadsheetId);
}

GoogleSheetFileAndTabSelector::~GoogleSheetFileAndTabSelector() = default;

// With a chosen file the field shows its name, not its id: for the id "f1" and the name "Orders"
// the field reads Orders and this gives f1. Use this, not the field, wherever an id is needed.
QString GoogleSheetFileAndTabSelector::effectiveSpreadsheetId() const {
  return chosenFile_ ? chosenFile_->id : fileEdit_->text();
}

// Static, with a guarded pointer, because the widget may be deleted during the request. The
// actions and the ids are parameters, so nothing is read through the widget while waiting.
QCoro::Task<void> GoogleSheetFileAndTabSelector::fetchFiles(QPointer<GoogleSheetFileAndTabSelector> self,
                                                            quelva::Actions* actions, QString storeId,
                                                            std::optional<QString> selectId) {
  self->filesLoading_ = true;
  self->fileError_.reset();
  self->render();
  // The result and the error stay in locals until the widget is known to be alive. An exception
  // from reading the items is handled like a failed request.
  std::optional<QList<GoogleSheetsFile>> files;
  std::optional<FailureReason> error;
  try {
    auto request = actions->fetchGoogleSheetsFilesByStoreId(storeId);
    const QList<quelva::JsonObject> items = co_await std::move(request);
    files = readGoogleSheetsFiles(items);
  } catch (...) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Google Sheets files:" << errorLogText(std::current_exception());
    error = failureReason(std::current_exception());
  }
  // Must stay ahead of every use of self after the wait.
  if (!self) co_return;
  self->filesLoading_ = false;
  if (!files) {
    // The list keeps what it held (none after the start).
    self->fileError_ = error;
    self->render();
    co_return;
  }
  self->filesArrived(std::move(*files), selectId);
}

// Without an id to select, no file is chosen and no tabs are fetched.
void GoogleSheetFileAndTabSelector::showFiles(QList<GoogleSheetsFile> files) { filesArrived(std::move(files), {}); }

void GoogleSheetFileAndTabSelector::filesArrived(QList<GoogleSheetsFile> files,
                                                 const std::optional<QString>& selectId) {
  filesLoading_ = false;
  std::optional<GoogleSheetsFile> match;
  // A match also puts the file's name in the field and loads its tabs with the stored tab name.
  // Without one, the chosen file and the field stay, so a stored id that is not in the list
  // remains the effective id.
  if (selectId)
    for (const GoogleSheetsFile& file : files)
      if (file.id == *selectId) {
        match = file;
        break;
      }
  // The model gets its copy first, since the next line moves the list away.
  fileModel_->setUniqueRecords(files);
  files_ = std::move(files);
  if (match) {
    chosenFile_ = match;
    fileEdit_->setText(match->name);
  }
  render();
  // Nothing is reported here for a matched file; applyTabs() reports it together with its tab.
  if (match) fetchTabs(match->id, initialSheetName_);
}

void GoogleSheetFileAndTabSelector::showTabs(QList<quelva::GoogleSheetsTab> tabs) {
  // An empty list is stored as none, here as in applyTabs(), so tabs_ having a value means there
  // is at least one tab. render() and tabFieldValid() rely on that.
  tabs_ = tabs.isEmpty() ? std::nullopt : std::optional(tabs);
  tabModel_->setUniqueRecords(std::move(tabs));
  render();
}

void GoogleSheetFileAndTabSelector::selectFile(int row) {
  if (!files_ || row < 0 || row >= files_->size()) return;
  // A copy, so the id used after report() stays valid whatever the owner's callback does to
  // files_.
  const GoogleSheetsFile file = files_->at(row);
  chosenFile_ = file;
  fileEdit_->setText(file.name);
  chosenTab_.reset();
  tabEdit_->clear();
  tabs_.reset();
  tabModel_->setUniqueRecords({});
  render();
  // The owner hears twice: now the file without a tab, and again from applyTabs() once the tabs
  // are there. For a file "f1" with a first tab Orders that is (f1, none), then (f1, Orders).
  report(file.id, std::nullopt);
  fetchTabs(file.id, std::nullopt);
}

// The old tabs go before the request starts, so the tabs of one file are never offered under
// another while loading.
void GoogleSheetFileAndTabSelector::fetchTabs(const QString& fileId, std::optional<QString> selectTab) {
  tabsLoading_ = true;
  tabError_.reset();
  tabs_.reset();
  tabModel_->setUniqueRecords({});
  render();
  tabsFileId_ = fileId;
  tabsSelect_ = std::move(selectTab);
  // Its failures are the load's error, so nothing waits for the task.
  tabLoads_.runNow();
}

void GoogleSheetFileAndTabSelector::applyTabs(const GoogleSheetTabsLoad& load) {
  // A newer choice (another file, a typed id) has dropped this file's tabs.
  if (!chosenFile_ || chosenFile_->id != load.fileId) return;
  // Cleared only past the check above: a result for "f1" that comes after "f2" was picked must not
  // end the busy state of the load for "f2".
  tabsLoading_ = false;
  tabs_ = load.tabs.isEmpty() ? std::nullopt : std::optional(load.tabs);
  tabModel_->setUniqueRecords(load.tabs);
  // A failed load passes here as well. Its tabs are empty, so no tab is chosen, the row turns into
  // a text field with the error under it, and the file is reported without a tab.
  chosenTab_ = chosenGoogleSheetTab(load.tabs, load.selectTab);
  tabEdit_->setText(chosenTab_ ? chosenTab_->title : QString());
  tabError_ = load.error;
  render();
  report(chosenFile_->id, chosenTab_ ? std::optional(chosenTab_->title) : std::nullopt);
}

void GoogleSheetFileAndTabSelector::selectTab(int row) {
  // The row comes from the box, whose model holds the same list; the check covers a list dropped
  // in the meantime.
  if (!tabs_ || row < 0 || row >= tabs_->size()) return;
  chosenTab_ = tabs_->at(row);
  tabEdit_->setText(chosenTab_->title);
  render();
  if (chosenFile_) report(chosenFile_->id, chosenTab_->title);
}

// The dialog starts with the chosen file's id, not with the field's text, which would be the
// file's name. Without a chosen file it starts empty.
FormDialog* GoogleSheetFileAndTabSelector::openSpreadsheetIdDialog() {
  const auto& texts = selectorTexts().googleSheetsView().fileSelector();
  return openManualDialog(texts.enterSpreadsheetIdManually(), texts.manualSpreadsheetIdHint(),
                          chosenFile_ ? chosenFile_->id : QString(), true);
}

FormDialog* GoogleSheetFileAndTabSelector::openSheetNameDialog() {
  const auto& texts = selectorTexts().googleSheetsView().fileSelector();
  return openManualDialog(texts.enterSheetNameManually(), texts.manualSheetNameHint(),
                          chosenTab_ ? chosenTab_->title : QString(), false);
}

FormDialog* GoogleSheetFileAndTabSelector::openManualDialog(const QString& title, const QString& hint,
                                                            const QString& prefill, bool spreadsheet) {
  // The builder makes the text field and onSubmit reads it, both possibly after this method has
  // returned, so they share this holder. The inner pointer turns null if the field is deleted, and
  // the submitted text is then empty.
  auto field = std::make_shared<QPointer<FormTextField>>();
  FormDialog::Options options;
  options.form.title = title;
  options.form.submitLabel = selectorTexts().app().general().confirm();
  options.form.builder = [field, hint, prefill](FormKey& key) -> QWidget* {
    auto* text = new FormTextField(key, QString(), QStringLiteral("manualEntry"));
    text->setObjectName(QStringLiteral("googleSheetManualField"));
    text->edit()->setPlaceholderText(hint);
    text->edit()->setText(prefill);
    *field = text;
    return text;
  };
  options.form.onSubmit = [field]() -> QCoro::Task<QVariant> {
    QVariant value(*field ? (*field)->text() : QString());
    co_return value;
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(spreadsheet ? QStringLiteral("googleSheetManualFileDialog")
                                    : QStringLiteral("googleSheetManualTabDialog"));
  const QPointer<GoogleSheetFileAndTabSelector> self(this);
  connect(dialog, &ModalOverlay::closed, this, [self, dialog, spreadsheet] {
    // No result means the dialog was closed without being confirmed. That, like an empty text,
    // changes nothing and reports nothing.
    if (!self || !dialog->result()) return;
    const QString text = dialog->result()->toString();
    if (text.isEmpty()) return;
    if (spreadsheet)
      self->takeManualSpreadsheetId(text);
    else
      self->takeManualSheetName(text);
  });
  return dialog;
}

void GoogleSheetFileAndTabSelector::takeManualSpreadsheetId(const QString& id) {
  // With no chosen file, effectiveSpreadsheetId() reads the typed id from the field. A tab result
  // still on its way is then turned away by applyTabs(), which is why the loading flag has to be
  // cleared in this method.
  chosenFile_.reset();
  fileEdit_->setText(id);
  tabs_.reset();
  tabModel_->setUniqueRecords({});
  // A tab load under way is for a file no longer chosen.
  tabsLoading_ = false;
  chosenTab_.reset();
  tabEdit_->clear();
  render();
  report(id, std::nullopt);
}

// Replaces only the tab; the file, chosen or typed, is reported with it unchanged.
void GoogleSheetFileAndTabSelector::takeManualSheetName(const QString& name) {
  chosenTab_.reset();
  tabEdit_->setText(name);
  render();
  report(effectiveSpreadsheetId(), name);
}

// Gives false without calling the launcher when there is no id, else what the launcher answers.
bool GoogleSheetFileAndTabSelector::openInGoogle() {
  const QString id = effectiveSpreadsheetId();
  if (id.isEmpty()) return false;
  return launcher_->open(googleSheetsOpenUrl(id));
}

void GoogleSheetFileAndTabSelector::report(const QString& spreadsheetId, const std::optional<QString>& sheetName) {
  if (onChanged_) onChanged_(spreadsheetId, sheetName);
}

// What counts depends on the control in use: a list needs a chosen file, a text field needs more
// than blanks, so "  " fails. fileChecked_ records a failed check, and render() shows the required
// message from it.
bool GoogleSheetFileAndTabSelector::fileFieldValid() {
  const bool dropDown = files_ && !files_->isEmpty();
  const bool valid = dropDown ? chosenFile_.has_value() : !fileEdit_->text().trimmed().isEmpty();
  fileChecked_ = !valid;
  return valid;
}

bool GoogleSheetFileAndTabSelector::tabFieldValid() {
  const bool dropDown = tabs_.has_value();
  const bool valid = dropDown ? chosenTab_.has_value() : !tabEdit_->text().trimmed().isEmpty();
  tabChecked_ = !valid;
  return valid;
}

void GoogleSheetFileAndTabSelector::renderTexts() {
  const auto& texts = selectorTexts().googleSheetsView().fileSelector();
  // The buttons carry only an icon, so the same text serves as tooltip and as name for screen
  // readers.
  fileManual_->setToolTip(texts.manualEntry());
  fileManual_->setAccessibleName(texts.manualEntry());
  tabManual_->setToolTip(texts.manualEntry());
  tabManual_->setAccessibleName(texts.manualEntry());
  open_->setToolTip(texts.openInGoogle());
  open_->setAccessibleName(texts.openInGoogle());
  render();
}

// Works from the state alone and never reports, so it may be called at any time and repeatedly. In
// each row exactly one of the busy bar, the list and the text field is visible: the bar while
// loading, else the list if it has entries, else the field.
void GoogleSheetFileAndTabSelector::render() {
  const Translations& all = selectorTexts();
  const auto& texts = all.googleSheetsView().fileSelector();
  // The check is run on an empty text just to get its message, so the wording matches that of
  // other required fields using it.
  const QString required = requiredCheck()(QString(), all).value_or(QString());

  const bool fileDropDown = !filesLoading_ && files_ && !files_->isEmpty();
  fileProgress_->setVisible(filesLoading_);
  fileBox_->setVisible(fileDropDown);
  fileEdit_->setVisible(!filesLoading_ && !fileDropDown);
  fileCaption_->setText(fileDropDown ? texts.file() : texts.spreadsheetId());
  // Found by id in the current list; -1 leaves the box with no row selected, as when nothing is
  // chosen.
  int fileRow = -1;
  if (chosenFile_)
    for (int row = 0; files_ && row < files_->size(); ++row)
      if (files_->at(row).id == chosenFile_->id) fileRow = row;
  fileBox_->setCurrentIndex(fileRow);
  // The required message shows after a failed check until a value is there.
  if (fileChecked_) fileChecked_ = fileDropDown ? !chosenFile_ : fileEdit_->text().trimmed().isEmpty();
  // A load failure takes precedence over the required message, and either one replaces the hint.
  std::optional<QString> fileProblem;
  if (fileError_) fileProblem = failureText(*fileError_, all);
  if (!fileProblem && fileChecked_) fileProblem = required;
  showSelectorMessage(fileMessage_, fileProblem, fileDropDown ? texts.fileHint() : texts.spreadsheetIdHint());
  fileMessage_->setVisible(!filesLoading_);
  // Follows the effective id, so a typed id can be opened as well as a chosen file.
  open_->setVisible(!effectiveSpreadsheetId().isEmpty());

  const bool tabDropDown = !tabsLoading_ && tabs_.has_value();
  tabProgress_->setVisible(tabsLoading_);
  tabBox_->setVisible(tabDropDown);
  tabEdit_->setVisible(!tabsLoading_ && !tabDropDown);
  tabCaption_->setText(texts.sheetName());
  // The row is looked up by tab id, so two tabs with the same title would still be told apart.
  int tabRow = -1;
  if (chosenTab_)
    for (int row = 0; tabs_ && row < tabs_->size(); ++row)
      if (tabs_->at(row).id == chosenTab_->id) tabRow = row;
  tabBox_->setCurrentIndex(tabRow);
  // Can only turn the flag off: once a tab is chosen or a name typed the message goes, and it
  // returns only after another failed tabFieldValid().
  if (tabChecked_) tabChecked_ = tabDropDown ? !chosenTab_ : tabEdit_->text().trimmed().isEmpty();
  std::optional<QString> tabProblem;
  if (tabError_) tabProblem = failureText(*tabError_, all);
  if (!tabProblem && tabChecked_) tabProblem = required;
  showSelectorMessage(tabMessage_, tabProblem, tabDropDown ? texts.sheetHint() : texts.sheetNameHint());
  tabMessage_->setVisible(!tabsLoading_);
}

}  // namespace ravureda

#include "moc_google_sheet_file_and_tab_selector.cpp"
