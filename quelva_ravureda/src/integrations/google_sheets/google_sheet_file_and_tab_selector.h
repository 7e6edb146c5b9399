#pragma once
// The form fragment that names a target spreadsheet and a sheet (tab) in it:
// it lists the spreadsheets of the store's linked Google account, then the
// tabs of the chosen one, and always lets the merchant type the spreadsheet
// id and the sheet name by hand. Every change goes to the owner's
// `onChanged` as (spreadsheet id, sheet name or none).
//
// The file list is asked for once, at the start. Each file choice asks for
// its tabs; the loads are numbered, and a reply that is not the newest, or
// that is for a file no longer chosen, is dropped. Nothing is cancelled when
// the selector goes; the replies that come after are dropped.

#include "quelva/actions/actions.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/latest_calculation.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_file.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace ravureda {

class FormDialog;
class FormKey;
class UrlLauncher;

// What the tab request of one file gave: its tabs and the tab to choose, or
// why it failed (the list is then empty). Failures are kept as such and worded
// when the selector shows them, so a language switch words them again.
struct GoogleSheetTabsLoad {
  QString fileId;
  QList<quelva::GoogleSheetsTab> tabs;
  std::optional<QString> selectTab;
  std::optional<FailureReason> error;
};

// The tab that a load chooses: none of an empty list, the first one without
// `selectTab`, else the first titled `selectTab` or the first one.
[[nodiscard]] std::optional<quelva::GoogleSheetsTab> chosenGoogleSheetTab(const QList<quelva::GoogleSheetsTab>& tabs,
                                                                         const std::optional<QString>& selectTab);

struct GoogleSheetSelectorServices {
  // Both outlive the selector. The files and tabs are asked of `actions`
  // (required); no launcher: the desktop's.
  quelva::Actions* actions = nullptr;
  UrlLauncher* launcher = nullptr;
  // The owner's form, whose validation runs the two required checks; none:
  // the fields are not checked.
  FormKey* form = nullptr;
};

class GoogleSheetFileAndTabSelector final : public QWidget {
  Q_OBJECT

 public:
  using OnChanged = std::function<void(const QString& spreadsheetId, const std::optional<QString>& sheetName)>;

  using Services = GoogleSheetSelectorServices;

  GoogleSheetFileAndTabSelector(std::optional<QString> initialSpreadsheetId, std::optional<QString> initialSheetName,
                                OnChanged onChanged, QString storeId, Services services = {},
                                QWidget* parent = nullptr);
  ~GoogleSheetFileAndTabSelector() override;

  // ---- state ----
  [[nodiscard]] bool filesLoading() const { return filesLoading_; }
  [[nodiscard]] const std::optional<QList<GoogleSheetsFile>>& files() const { return files_; }
  [[nodiscard]] const std::optional<FailureReason>& fileError() const { return fileError_; }
  [[nodiscard]] bool tabsLoading() const { return tabsLoading_; }
  [[nodiscard]] const std::optional<QList<quelva::GoogleSheetsTab>>& tabs() const { return tabs_; }
  [[nodiscard]] const std::optional<FailureReason>& tabError() const { return tabError_; }
  [[nodiscard]] const std::optional<GoogleSheetsFile>& chosenFile() const { return chosenFile_; }
  [[nodiscard]] const std::optional<quelva::GoogleSheetsTab>& chosenTab() const { return chosenTab_; }
  // The chosen file's id, or else the text of the file field.
  [[nodiscard]] QString effectiveSpreadsheetId() const;

  // ---- what the merchant does ----
  void selectFile(int row);
  void selectTab(int row);
  // The "Manual Entry" dialogs; Confirm with a text that is not empty takes it.
  FormDialog* openSpreadsheetIdDialog();
  FormDialog* openSheetNameDialog();
  // "Open Sheet in Google": false when nothing was opened.
  bool openInGoogle();

  // ---- the fields, for tests and the screenshot tool ----
  [[nodiscard]] QComboBox* fileBox() const { return fileBox_; }
  [[nodiscard]] QLineEdit* fileEdit() const { return fileEdit_; }
  [[nodiscard]] QComboBox* tabBox() const { return tabBox_; }
  [[nodiscard]] QLineEdit* tabEdit() const { return tabEdit_; }
  [[nodiscard]] QLabel* fileMessage() const { return fileMessage_; }
  [[nodiscard]] QLabel* tabMessage() const { return tabMessage_; }
  [[nodiscard]] QToolButton* openButton() const { return open_; }
  [[nodiscard]] RecordListModel<GoogleSheetsFile>& fileModel() const { return *fileModel_; }
  [[nodiscard]] RecordListModel<quelva::GoogleSheetsTab>& tabModel() const { return *tabModel_; }

  // The lists as the replies would give them (the benchmark feeds them).
  void showFiles(QList<GoogleSheetsFile> files);
  void showTabs(QList<quelva::GoogleSheetsTab> tabs);

 private:
  static QCoro::Task<void> fetchFiles(QPointer<GoogleSheetFileAndTabSelector> self, quelva::Actions* actions,
                                      QString storeId, std::optional<QString> selectId);
  void filesArrived(QList<GoogleSheetsFile> files, const std::optional<QString>& selectId);
  void fetchTabs(const QString& fileId, std::optional<QString> selectTab);
  void applyTabs(const GoogleSheetTabsLoad& load);
  void report(const QString& spreadsheetId, const std::optional<QString>& sheetName);
  void render();
  void renderTexts();
  [[nodiscard]] bool fileFieldValid();
  [[nodiscard]] bool tabFieldValid();
  FormDialog* openManualDialog(const QString& title, const QString& hint, const QString& prefill, bool spreadsheet);
  void takeManualSpreadsheetId(const QString& id);
  void takeManualSheetName(const QString& name);

  std::optional<QString> initialSheetName_;
  OnChanged onChanged_;
  QString storeId_;
  quelva::Actions* actions_;
  UrlLauncher* launcher_;

  bool filesLoading_ = false;
  std::optional<QList<GoogleSheetsFile>> files_;
  std::optional<FailureReason> fileError_;
  bool tabsLoading_ = false;
  std::optional<QList<quelva::GoogleSheetsTab>> tabs_;
  std::optional<FailureReason> tabError_;
  std::optional<GoogleSheetsFile> chosenFile_;
  std::optional<quelva::GoogleSheetsTab> chosenTab_;
  // A required check ran and failed: its message stays until the field holds
  // a value again.
  bool fileChecked_ = false;
  bool tabChecked_ = false;
  // The file and tab of the next tab request.
  QString tabsFileId_;
  std::optional<QString> tabsSelect_;

  std::unique_ptr<RecordListModel<GoogleSheetsFile>> fileModel_;
  std::unique_ptr<RecordListModel<quelva::GoogleSheetsTab>> tabModel_;
  LatestCalculation<GoogleSheetTabsLoad> tabLoads_;

  QLabel* fileCaption_;
  QProgressBar* fileProgress_;
  QComboBox* fileBox_;
  QLineEdit* fileEdit_;
  QLabel* fileMessage_;
  QToolButton* fileManual_;
  QToolButton* open_;
  QLabel* tabCaption_;
  QProgressBar* tabProgress_;
  QComboBox* tabBox_;
  QLineEdit* tabEdit_;
  QLabel* tabMessage_;
  QToolButton* tabManual_;
};

}  // namespace ravureda
